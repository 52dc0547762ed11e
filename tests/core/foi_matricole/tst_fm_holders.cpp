/*
 * Checks the objects that hold server data for the screens: the paged document list, the pupil
 * search, and the provider families that keep one shared holder per argument. They run against a
 * demo server reached through the shared ApiService, which initTestCase signs in once. Tests
 * change a holder, wait for it to settle, and compare its state with the requests the server
 * recorded. Injected replies play refusals, odd types and slow answers. Request counts matter as
 * much as results, so init clears the recorded requests and the faults before each test.
 */
#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/foi_matricole/cautare_elevi_notifier.h"
#include "core/foi_matricole/fm_familii.h"
#include "core/foi_matricole/fm_lista_notifier.h"
#include "foundation/json_util.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"
#include "support/pauza_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;
using test_fixture::obj;

} // namespace

// The demo server and the session are shared by all tests, while notifiers are mostly made fresh
// inside a test. What a test may assume about the server is therefore limited to what init resets.
class TstFmHolders final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo; // before anything reaches ApiService::instance()

    demo::DemoServer &server() { return m_demo.server; }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests. The holders are given no session of their own, so this
        // sign-in on the shared service has to come first.
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        // Without this, counts such as "no request sent" would include the requests of earlier
        // tests, and a fault nobody used up could hit the wrong one.
        server().clearRequests();
        server().clearFaults();
    }

    void newListStartsAtGimPageOneAndLoads()
    {
        FmListaNotifier lista;
        QCOMPARE(int(lista.state().nivel), int(NivelFM::gim));
        QCOMPARE(lista.state().page, 1);
        QVERIFY(!lista.state().tipFiltru);
        QVERIFY(lista.state().query.isEmpty());
        // The constructor has already started the first load, and the reply cannot arrive before
        // the event loop runs, so the loading state is certain to be seen here.
        QVERIFY(lista.state().loading);
        QTRY_VERIFY(!lista.state().loading);
        QCOMPARE(lista.state().total, 60);
        // The demo data holds 60 gim documents and a page takes 50 of them, so the other 10 are on
        // page 2.
        QCOMPARE(lista.state().rows.size(), 50);
        QVERIFY(lista.state().rows.first().id > 0);
        const demo::RecordedRequest sent = server().last(u"fm_lista"_s);
        QCOMPARE(sent.query.queryItemValue(u"nivel"_s), u"gim"_s);
        // Empty filters are left out of the query altogether rather than sent as empty values.
        QVERIFY(!sent.query.hasQueryItem(u"q"_s));
        QVERIFY(!sent.query.hasQueryItem(u"tip"_s));
    }

    void pageCount_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pagini");
        // An empty list still has one page, so the page number 1 stays valid. Otherwise the total
        // is divided by 50 and rounded up: 51 gives 2 and 120 gives 3.
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("51") << 51 << 2;
        QTest::newRow("120") << 120 << 3;
    }
    void pageCount()
    {
        QFETCH(int, total);
        QFETCH(int, pagini);
        FmListaState s;
        s.total = total;
        QCOMPARE(s.numarPagini(), pagini);
    }

    void setPageStaysInsideThePages()
    {
        FmListaNotifier lista;
        QTRY_VERIFY(!lista.state().loading);
        const int inainte = server().count(u"fm_lista"_s);
        // With 60 documents there are two pages, so 3 is just as much out of range as 0 and -1.
        // Such calls change nothing and send nothing.
        for (int p : {0, -1, 3}) {
            lista.setPage(p);
            QCOMPARE(lista.state().page, 1);
        }
        QCOMPARE(server().count(u"fm_lista"_s), inainte);
        lista.setPage(1); // the same page loads again
        QTRY_VERIFY(!lista.state().loading);
        QCOMPARE(server().count(u"fm_lista"_s), inainte + 1);
        lista.setPage(2);
        QTRY_VERIFY(!lista.state().loading);
        // Page 2 holds what is left of the 60 documents after the first 50.
        QCOMPARE(lista.state().rows.size(), 10);
        QCOMPARE(server().last(u"fm_lista"_s).query.queryItemValue(u"page"_s), u"2"_s);
    }

    void searchWaitsForTheLastKeystroke()
    {
        FmListaNotifier lista;
        QTRY_VERIFY(!lista.state().loading);
        // The search starts from page 2, so the return to page 1 checked below can be seen.
        lista.setPage(2);
        QTRY_VERIFY(!lista.state().loading);
        const int inainte = server().count(u"fm_lista"_s);
        lista.setQuery(u"av"_s);
        lista.setQuery(u" ava "_s);
        // Watches the notifier's pause before sending. While it runs, neither keystroke may have
        // produced a request.
        const test_fixture::Pauza pauza(&lista, FmListaNotifier::kDebounceMs);
        QVERIFY(pauza.ruleaza());
        QCOMPARE(server().count(u"fm_lista"_s), inainte);
        QTRY_COMPARE(server().count(u"fm_lista"_s), inainte + 1);
        // The request must not leave before the full pause has passed. The measured time is
        // printed if it does.
        QVERIFY2(pauza.aTrecut(), qPrintable(QString::number(pauza.trecut())));
        QTRY_VERIFY(!lista.state().loading);
        // The text is trimmed before it is stored and sent, so " ava " searches for "ava".
        QCOMPARE(lista.state().query, u"ava"_s);
        QCOMPARE(lista.state().page, 1);
        QCOMPARE(server().last(u"fm_lista"_s).query.queryItemValue(u"q"_s), u"ava"_s);
        QVERIFY(!pauza.ruleaza()); // the first keystroke's pause was replaced, not added
        QCOMPARE(server().count(u"fm_lista"_s), inainte + 1);
    }

    void levelSwitchKeepsTheKindFilter()
    {
        FmListaNotifier lista;
        QTRY_VERIFY(!lista.state().loading);
        lista.setNivel(NivelFM::lic);
        lista.setTipFiltru(u"ADEVERINȚĂ DE STUDII"_s);
        lista.setQuery(u"zz"_s);
        // The query reaches the state only after the pause, so the test has to wait for it before
        // it waits for the load to end.
        QTRY_COMPARE(lista.state().query, u"zz"_s);
        QTRY_VERIFY(!lista.state().loading);
        lista.setNivel(NivelFM::combinat);
        // These checks run before the new reply can arrive. The switch itself must clear the
        // search, the rows and the page, so that rows of the old level are not shown under the new
        // one.
        QCOMPARE(lista.state().tipFiltru, std::optional<QString>(u"ADEVERINȚĂ DE STUDII"_s));
        QVERIFY(lista.state().query.isEmpty());
        QVERIFY(lista.state().rows.isEmpty());
        QCOMPARE(lista.state().page, 1);
        QTRY_VERIFY(!lista.state().loading);
        // Level combinat is served by an endpoint of its own, so the requests have to be looked
        // for under this name.
        const demo::RecordedRequest sent = server().last(u"fm_lista_combinata"_s);
        QCOMPARE(sent.query.queryItemValue(u"page"_s), u"1"_s);
        // The value has a blank and letters outside ASCII, which are percent-encoded in the
        // address. Full decoding is needed to compare it with the plain text.
        QCOMPARE(sent.query.queryItemValue(u"tip"_s, QUrl::FullyDecoded), u"ADEVERINȚĂ DE STUDII"_s);
        for (const DocumentMaster &m : lista.state().rows)
            QVERIFY(m.id > 0); // read from "id_gim"
        const int inainte = server().count(u"fm_lista_combinata"_s);
        // Setting the level or the kind it already has sends nothing. This differs from setPage,
        // where the current page loads again.
        lista.setNivel(NivelFM::combinat);
        lista.setTipFiltru(u"ADEVERINȚĂ DE STUDII"_s);
        QCOMPARE(server().count(u"fm_lista_combinata"_s), inainte);
    }

    void totalMustBeANumber_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("eroare");
        // A total sent as text is an error here, although a missing one counts as 0. The own base
        // list accepts a text total, as ownBaseFamilies shows.
        QTest::newRow("text total fails") << QByteArray(R"({"data":{"rows":[],"total":"12"}})") << 0 << true;
        QTest::newRow("missing total is 0") << QByteArray(R"({"data":{"rows":[]}})") << 0 << false;
        QTest::newRow("missing data is empty") << QByteArray(R"({"success":true})") << 0 << false;
        QTest::newRow("rows not a list") << QByteArray(R"({"data":{"rows":{}}})") << 0 << true;
        // A reply can fail with HTTP 200: the success flag decides, and the message from the body
        // becomes the error text.
        QTest::newRow("refused with 200") << QByteArray(R"({"success":false,"message":"Interzis."})") << 0 << true;
    }
    void totalMustBeANumber()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, total);
        QFETCH(bool, eroare);
        FmListaNotifier lista;
        QTRY_VERIFY(!lista.state().loading);
        // The fault is set after the first load has ended, so it hits the explicit reload and
        // leaves a good page in place to compare with.
        server().injectFault(u"fm_lista"_s, fault(200, body));
        awaitVoid(lista.incarca());
        QCOMPARE(lista.state().error.has_value(), eroare);
        QVERIFY(!lista.state().loading);
        if (eroare) {
            QCOMPARE(lista.state().total, 60); // the previous page stays
            QCOMPARE(lista.state().rows.size(), 50);
        } else {
            QCOMPARE(lista.state().total, total);
        }
        if (body.contains("Interzis"))
            QCOMPARE(*lista.state().error, u"Interzis."_s);
        // The injected reply has been used up, so this load succeeds, and it must also remove the
        // old error.
        awaitVoid(lista.incarca());
        QVERIFY(!lista.state().error);
    }

    void olderListReplyIsDropped()
    {
        FmListaNotifier lista;
        QTRY_VERIFY(!lista.state().loading);
        // the first reply is slow and would say 999 documents
        server().injectFault(u"fm_lista"_s, fault(200, R"({"data":{"rows":[],"total":999}})", 500));
        // This request gets the slow reply. The short wait lets it go out before the level
        // changes, so that two replies are really under way.
        lista.setPage(2);
        QTest::qWait(50);
        lista.setNivel(NivelFM::primar);
        QTRY_VERIFY(!lista.state().loading);
        QCOMPARE(lista.state().total, 8);
        // Waits until the slow reply has come in as well. Checking the total again then shows that
        // it was dropped and did not replace the 8 primar documents with 999.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(lista.state().total, 8);
        QCOMPARE(int(lista.state().nivel), int(NivelFM::primar));
        QVERIFY(lista.state().rows.first().id > 0); // read with the primary id key
    }

    void searchResultReadsItsFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("nivel"); // -1: none
        // Classes up to 4 belong to primar, and values of 0 and below are put there too. Numeric
        // text is accepted. From 14 up, or without a number, no level is detected.
        QTest::newRow("class 0 is CP") << QByteArray(R"({"clasa_fm":0})") << int(NivelFM::primar);
        QTest::newRow("negative") << QByteArray(R"({"clasa_fm":-1})") << int(NivelFM::primar);
        QTest::newRow("text 7") << QByteArray(R"({"clasa_fm":"7"})") << int(NivelFM::gim);
        QTest::newRow("13") << QByteArray(R"({"clasa_fm":13})") << int(NivelFM::lic);
        QTest::newRow("14") << QByteArray(R"({"clasa_fm":14})") << -1;
        QTest::newRow("missing") << QByteArray(R"({})") << -1;
        QTest::newRow("not a number") << QByteArray(R"({"clasa_fm":"VII"})") << -1;
    }
    void searchResultReadsItsFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, nivel);
        const ElevSearchResult e = ElevSearchResult::fromJson(obj(json.constData()));
        QCOMPARE(e.nivel ? int(*e.nivel) : -1, nivel);
    }

    void searchResultClassesPerLevel()
    {
        // The lists hold odd entries on purpose. From gim, 5 and the text "6" are kept while "x"
        // and -1 are dropped, and primar is a text instead of a list, so it counts as having no
        // classes.
        const ElevSearchResult e = ElevSearchResult::fromJson(obj(R"({"cnp":"5090101401001","nume":"POP",
            "initiala_tatalui":"T.","prenume1":"ANA","prenume2":"","prenume3":"IOANA",
            "clase_per_nivel":{"gim":[5,"6","x",-1],"lic":[9,10,11,12],"primar":"0,1"}})"));
        QCOMPARE(e.cnp, 5090101401001LL);
        // The initial already ends in a point and still gets another, hence "T..". The empty
        // second first name leaves no double blank.
        QCOMPARE(e.numeComplet(), u"POP T.. ANA IOANA"_s); // the point is always added
        QCOMPARE(e.clasePerNivel.at(NivelFM::gim), (QList<int>{5, 6}));
        QVERIFY(e.estePartialPentru(NivelFM::gim));
        QVERIFY(e.nuAreLa(NivelFM::primar));
        // A level without history is not partial, as that needs at least one class to be present.
        // nuAreLa covers the empty case.
        QVERIFY(!e.estePartialPentru(NivelFM::primar));
        // Classes 9 to 12 are enough for lic, so a missing class 13 does not make the history
        // partial.
        QVERIFY(!e.estePartialPentru(NivelFM::lic));
        const ElevSearchResult p = ElevSearchResult::fromJson(obj(R"({"clase_per_nivel":{"primar":[0,1,2,3]}})"));
        QVERIFY(p.estePartialPentru(NivelFM::primar));
        // Classes sent as a list instead of an object give an empty map, not an error.
        QVERIFY(ElevSearchResult::fromJson(obj(R"({"clase_per_nivel":[1]})")).clasePerNivel.empty());
    }

    // Of two keys naming one level the one written later wins, whichever sorts first.
    void searchResultLaterKeyOfALevelWins_data()
    {
        // The JSON is kept as raw bytes because QJsonObject sorts its keys and would lose the
        // written order that decides the outcome.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<int>>("gim");
        QTest::newRow("lower case first") << QByteArray(R"({"clase_per_nivel":{"gim":[5],"GIM":[7,8]}})")
                                          << QList<int>{7, 8};
        QTest::newRow("upper case first") << QByteArray(R"({"clase_per_nivel":{"GIM":[7,8],"gim":[5]}})")
                                          << QList<int>{5};
        // The later value is a text, not a list, so it does not replace the classes already read.
        QTest::newRow("a later non-list is skipped")
            << QByteArray(R"({"clase_per_nivel":{"GIM":[7],"gim":"5"}})") << QList<int>{7};
    }
    void searchResultLaterKeyOfALevelWins()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, gim);
        // Parsed with JsonOrdonat, which keeps the keys in the order they were written.
        const std::optional<JsonOrdonat> citit = JsonOrdonat::citeste(json);
        QVERIFY(citit);
        QCOMPARE(ElevSearchResult::fromJson(*citit).clasePerNivel.at(NivelFM::gim), gim);
    }

    void pupilSearchKeepsTheServersKeyOrder()
    {
        CautareEleviNotifier cautare;
        // Both pupils name the level twice, in opposite order. The first ends with class 5 alone
        // and the second with all four, so a reply read with sorted keys would get at least one of
        // them wrong.
        server().injectFault(u"fm_cauta_elev"_s,
                             fault(200, R"({"success":true,"data":[{"nume":"POP","clase_per_nivel":)"
                                        R"({"gim":[5,6,7,8],"GIM":[5]}},{"nume":"ION","clase_per_nivel":)"
                                        R"({"Gim":[5],"gim":[5,6,7,8]}}]})"));
        cautare.cauta(u"po"_s);
        // The value is an empty list from the start, so waiting for it to exist is not enough; the
        // test waits until it holds pupils.
        QTRY_VERIFY(cautare.state().valoare && !cautare.state().valoare->isEmpty());
        const QList<ElevSearchResult> gasiti = *cautare.state().valoare;
        QCOMPARE(gasiti.size(), 2);
        QVERIFY(gasiti.at(0).estePartialPentru(NivelFM::gim));
        QVERIFY(!gasiti.at(1).estePartialPentru(NivelFM::gim));
    }

    void pupilSearchDebouncesAndTrims()
    {
        CautareEleviNotifier cautare;
        QVERIFY(!cautare.state().loading);
        QVERIFY(cautare.state().valoare->isEmpty());
        // One letter is left after trimming, which is too short to search, so the answer is an
        // empty list at once. Two letters, as in the next call, are enough.
        cautare.cauta(u" s "_s);
        QVERIFY(cautare.state().valoare && cautare.state().valoare->isEmpty());
        cautare.cauta(u"  st "_s);
        const test_fixture::Pauza pauza(&cautare, CautareEleviNotifier::kDebounceMs);
        QVERIFY(pauza.ruleaza());
        // Still zero: the single letter sent nothing, and the second text is waiting for its pause
        // to end.
        QCOMPARE(server().count(u"fm_cauta_elev"_s), 0);
        QTRY_COMPARE(server().count(u"fm_cauta_elev"_s), 1);
        QVERIFY2(pauza.aTrecut(), qPrintable(QString::number(pauza.trecut())));
        QTRY_VERIFY(cautare.state().valoare && !cautare.state().valoare->isEmpty());
        QCOMPARE(server().last(u"fm_cauta_elev"_s).query.queryItemValue(u"q"_s), u"st"_s);
        QCOMPARE(server().count(u"fm_cauta_elev"_s), 1);
        // Clearing brings back the empty list right away, without a request or a wait.
        cautare.clear();
        QVERIFY(cautare.state().valoare->isEmpty());
    }

    void pupilSearchDropsOlderReplies()
    {
        CautareEleviNotifier cautare;
        server().injectFault(u"fm_cauta_elev"_s, fault(200, R"({"data":[{"nume":"VECHI"}]})", 500));
        cautare.cauta(u"vechi"_s);
        // The first search must really have been sent. Otherwise the second call would just
        // replace it during the pause, and there would be no older reply to drop.
        QTRY_COMPARE(server().count(u"fm_cauta_elev"_s), 1);
        cautare.cauta(u"STOICA"_s);
        QTRY_VERIFY(cautare.state().valoare && !cautare.state().valoare->isEmpty());
        // The delayed reply with VECHI arrives during this wait and must not replace the newer
        // result.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(cautare.state().valoare->first().nume, u"STOICA"_s);
    }

    void pupilSearchCarriesItsFailure()
    {
        CautareEleviNotifier cautare;
        // The reply has status 200 but says that it failed, so it has to end as an error with the
        // server's text and not as an empty result.
        server().injectFault(u"fm_cauta_elev"_s, fault(200, R"({"success":false,"message":"Căutare refuzată."})"));
        cautare.cauta(u"ab"_s);
        QTRY_VERIFY(cautare.state().eroare);
        QCOMPARE(*cautare.state().eroare, u"Căutare refuzată."_s);
    }

    void familiesLoadOncePerArgumentAndReload()
    {
        auto doc = documentCompletProvider().watch({801, NivelFM::gim});
        QTRY_VERIFY(!doc->state().loading);
        QVERIFY(doc->state().valoare);
        QCOMPARE(doc->state().valoare->master.id, 801);
        // The same id and level give the very same holder, so two screens share one load, and the
        // count stays at 1.
        auto acelasi = documentCompletProvider().watch({801, NivelFM::gim});
        QCOMPARE(acelasi.get(), doc.get());
        QCOMPARE(server().count(u"fm_obtine"_s), 1);
        // A holder in use loads again on invalidate without being asked for anew, which is why the
        // old pointer can still be checked afterwards.
        documentCompletProvider().invalidate({801, NivelFM::gim});
        QTRY_COMPARE(server().count(u"fm_obtine"_s), 2);
        QTRY_VERIFY(!doc->state().loading);

        // The demo server has no document with this id, so the holder ends with an error instead
        // of a value.
        auto lipsa = documentCompletProvider().watch({875, NivelFM::gim});
        QTRY_VERIFY(lipsa->state().eroare);
    }

    void ownBaseFamilies()
    {
        // The argument is the page and the search text. With 100 rows to a page, the second page
        // of 120 pupils holds the last 20.
        auto pagina = bazaProprieListaProvider().watch({2, QString()});
        QTRY_VERIFY(!pagina->state().loading);
        QCOMPARE(pagina->state().valoare->total, 120); // sent as text
        QCOMPARE(pagina->state().valoare->elevi.size(), 20);
        QVERIFY(!server().last(u"fm_baza_lista"_s).query.hasQueryItem(u"q"_s));

        // After trimming one letter is left, too short to search, so the holder settles on an
        // empty list and the server is not asked.
        auto scurt = bazaProprieCautaProvider().watch(u" a "_s);
        QTRY_VERIFY(!scurt->state().loading);
        QVERIFY(scurt->state().valoare->isEmpty());
        QCOMPARE(server().count(u"fm_baza_cauta"_s), 0);

        // The entry 3 is not an object and is skipped, while the pupil before it is kept. A
        // missing total reads as 0 even though there is a row.
        server().injectFault(u"fm_baza_lista"_s, fault(200, R"({"data":{"rows":[{"id_baza":1},3]}})"));
        auto fara = bazaProprieListaProvider().watch({9, u"x"_s});
        QTRY_VERIFY(!fara->state().loading);
        QCOMPARE(fara->state().valoare->total, 0);
        QCOMPARE(fara->state().valoare->elevi.size(), 1);
    }

    // A page's rows as the server may type them: numbers as text, nulls, missing keys, blanks
    // and untrimmed texts (the rows are read in place, a key at a time).
    void ownBasePageReadsLooselyTypedRows()
    {
        // The first row mixes types within one record, the second sends numbers as text, the third
        // holds values that fit no field, and the last is empty. All four must come back as
        // pupils.
        const QByteArray randuri = R"([
            {"id_baza":7,"cnp":5010203040506,"nume":"Pop ","initiala_tatalui":" I ","prenume1":"Ana",
             "prenume2":"  ","prenume3":null,"data_nasterii":"2010-03-04","localitate_nasterii":" Cluj ",
             "nationalitate":"română","volumul":"II","numarul":12,"pagina":"7","filiera":true,
             "profil":"","specializare_calificare":1.5,"domeniu":"x"},
            {"id_baza":"8","cnp":" 6010203040507 ","nume":null,"prenume1":3},
            {"id_baza":2.5,"cnp":"abc","nume":["a"],"prenume1":{"k":1},"volumul":false},
            {}
        ])";
        server().injectFault(u"fm_baza_lista"_s, fault(200, R"({"data":{"total":4,"rows":)" + randuri + "}}"));
        // This page and text are used nowhere else in the class, so the holder has to load and
        // meets the injected reply.
        auto pagina = bazaProprieListaProvider().watch({3, u"citire"_s});
        QTRY_VERIFY(!pagina->state().loading);
        QVERIFY(pagina->state().valoare);
        const QList<BazaProprieElev> &elevi = pagina->state().valoare->elevi;
        QCOMPARE(elevi.size(), 4);
        using Text = std::optional<QString>;
        const BazaProprieElev &a = elevi.at(0);
        QCOMPARE(a.idBaza, 7);
        QCOMPARE(a.cnp, 5010203040506);
        QCOMPARE(a.nume, u"Pop "_s);   // the name as typed, the optional texts trimmed
        QCOMPARE(a.initialaTatalui, Text(u"I"_s));
        QCOMPARE(a.prenume1, u"Ana"_s);
        // Blanks alone, null and an empty text all read as absent in an optional field, so callers
        // have one case to handle.
        QCOMPARE(a.prenume2, Text());
        QCOMPARE(a.prenume3, Text());
        QCOMPARE(a.dataNasterii, Text(u"2010-03-04"_s));
        QCOMPARE(a.localitateNasterii, Text(u"Cluj"_s));
        QCOMPARE(a.nationalitate, Text(u"română"_s));
        QCOMPARE(a.volumul, Text(u"II"_s));
        QCOMPARE(a.numarul, Text(u"12"_s));
        QCOMPARE(a.pagina, Text(u"7"_s));
        // The expected text comes from the same helper as elsewhere in the JSON code, so the check
        // is that the value passes through it, whatever its wording for true is.
        QCOMPARE(a.filiera, Text(json::textForm(QJsonValue(true))));
        QCOMPARE(a.profil, Text());
        QCOMPARE(a.specializareCalificare, Text(u"1.5"_s));
        QCOMPARE(a.domeniu, Text(u"x"_s));

        const BazaProprieElev &b = elevi.at(1);
        QCOMPARE(b.idBaza, 8);
        // The CNP is text with blanks around it and still reads as a number.
        QCOMPARE(b.cnp, 6010203040507);
        QVERIFY(b.nume.isEmpty());
        QCOMPARE(b.prenume1, u"3"_s);
        QCOMPARE(b.initialaTatalui, Text());

        const BazaProprieElev &c = elevi.at(2);
        QCOMPARE(c.idBaza, 0);   // neither a whole number nor a numeric text
        QCOMPARE(c.cnp, 0);
        // A list or an object in a name field does not make the row fail; its text form becomes
        // the name.
        QCOMPARE(c.nume, json::textForm(QJsonValue(QJsonArray{u"a"_s})));
        QCOMPARE(c.prenume1, json::textForm(QJsonValue(QJsonObject{{u"k"_s, 1}})));
        QCOMPARE(c.volumul, Text(json::textForm(QJsonValue(false))));

        const BazaProprieElev &d = elevi.at(3);
        // Missing numbers read as 0 and missing names as null texts, so an empty object still
        // gives a usable pupil.
        QCOMPARE(d.idBaza, 0);
        QCOMPARE(d.cnp, 0);
        QVERIFY(d.nume.isNull());
        QVERIFY(d.prenume1.isNull());
        QCOMPARE(d.domeniu, Text());
    }

    void templateFamilies()
    {
        // No level means templates of all levels. Each argument has its own holder, so the lic
        // list below is loaded separately and does not filter this one.
        auto toate = fmTemplateListaProvider().watch(std::nullopt);
        QTRY_VERIFY(!toate->state().loading);
        QCOMPARE(toate->state().valoare->size(), 3);
        auto lic = fmTemplateListaProvider().watch(NivelFM::lic);
        QTRY_VERIFY(!lic->state().loading);
        QCOMPARE(lic->state().valoare->size(), 1);
        auto unul = fmTemplateObtineProvider().watch(1);
        QTRY_VERIFY(!unul->state().loading);
        QCOMPARE(unul->state().valoare->discipline.size(), 7);
    }
};

// The holders need an event loop for timers and replies but no windows, so the main without a GUI
// application is enough.
QTEST_GUILESS_MAIN(TstFmHolders)
#include "tst_fm_holders.moc"
