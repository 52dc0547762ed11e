/*
 * Exercises the services for letters (Adresa) and minutes (ProcesVerbal) against the fixture's
 * demo server, then the plain functions that filter, duplicate and turn forms into request bodies.
 * One login serves the whole run, and the stored "adrese_pv" document is put back before each
 * test, so tests may write freely and in any order. Service tests look at both sides: the answer
 * the call gave, and the request the server last recorded for an action. The rule tests call
 * functions directly and pass them a fixed "today", so expected dates don't move with the clock.
 */
#include "core/adrese_pv/adrese_pv_logic.h"
#include "core/adrese_pv/adrese_pv_service.h"
#include "foundation/api_errors.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/liste_documente.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using contracte::AdreseService;
using contracte::ProceseVerbaleService;
using test_fixture::fault;
using test_fixture::obj;

namespace {

// Sets only the fields the list rules look at and leaves the id unset. The subject is derived from
// the number, so "AB-9" gets "Subiect AB-9", and the search in filterAndOrder counts on that.
Adresa adresaAp(const QString &numar, const QString &data, const QString &status = u"draft"_s)
{
    Adresa a;
    a.numarAdresa = numar;
    a.dataAdresa = data;
    a.status = status;
    a.subiect = u"Subiect "_s + numar;
    return a;
}

// Reduces a result to its numbers, so that one comparison covers both which letters came back and
// in what order.
QStringList numereAdreseAp(const QList<Adresa> &l)
{
    QStringList out;
    for (const Adresa &a : l)
        out.append(a.numarAdresa);
    return out;
}

// An empty optional for the month or year stands for a period that was not filled in. Client 2 is
// set because a form made from such a record needs a client before it gives a body; minutesBody
// pairs it with a client and a contract of the same id.
ProcesVerbal pvAp(std::optional<qint64> luna, std::optional<qint64> an, const QString &data)
{
    ProcesVerbal p;
    p.clientId = 2;
    p.perioadaReferintaLuna = luna;
    p.perioadaReferintaAn = an;
    p.dataPv = data;
    return p;
}

} // namespace

// The letters' and minutes' services against the stand-in, and their list, duplicate and
// form rules on a fixed day.
class TstAdresePv final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Copy of the whole stored document, taken before any test has written to it.
    QJsonObject m_initial;
    // The fixed "today". Its day, the 15th, shows up wherever a stored date can't be used, as in
    // 2026-06-15 below.
    const QDate m_azi{2026, 3, 15};

private Q_SLOTS:
    // The order matters: the snapshot comes first, then the login, and the admin session last
    // because it is opened with the first session's token and judetCod.
    void initTestCase()
    {
        m_initial = m_demo.server.store().document(u"adrese_pv"_s);
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        // QVERIFY leaves the function when the login fails, so the session is dereferenced only
        // after a successful one.
        const UserSession &s = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(s.token, s.judetCod));
    }

    // Qt Test runs this before each test function, and before each row of a data-driven one.
    // Clearing the recorded requests keeps last() from answering with a request made by an earlier
    // test.
    void init()
    {
        m_demo.server.store().setDocument(u"adrese_pv"_s, m_initial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // Only the subscriber's records, with the joined names.
    void listsAreTheSubscribers()
    {
        const contracte::Lista<Adresa> adrese = await(AdreseService::getAdrese());
        QVERIFY(!adrese.eroare);
        // Five out of six: otherSubscriberRefused counts six letters in the store, and letter 6 is
        // the one refused there.
        QCOMPARE(adrese.items.size(), 5);
        const contracte::Lista<ProcesVerbal> pv = await(ProceseVerbaleService::getProceseVerbale());
        QCOMPARE(pv.items.size(), 3);
        QCOMPARE(pv.items.at(0).contractNumar.value_or(QString()), u"1/2026"_s);
        QCOMPARE(pv.items.at(0).valoareTotala.value_or(0), 1500.5);
        // The recorder is asked by action name alone, and both services use "list". Only the path
        // tells them apart, so this has to follow the minutes' read before another list request
        // takes its place.
        QCOMPARE(m_demo.server.last(u"list"_s).path, u"/contracte_admin/api/procese_verbale.php"_s);
        QCOMPARE(await(AdreseService::getModule()).items.size(), 2);
        QCOMPARE(await(ProceseVerbaleService::getModule()).items.size(), 2);
    }

    // A refusal is the list's error; a minutes record without a client fails the whole read.
    void listFailures()
    {
        // The refusal comes with HTTP status 200, so it has to be read from the body. It ends up
        // in eroare and nothing is thrown.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":false,"message":"Refuzat"})"));
        QCOMPARE(await(AdreseService::getAdrese()).eroare.value_or(QString()), u"Refuzat"_s);
        // The first record is good and the second has no client_id. The read throws instead of
        // returning the one good record.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"client_id":1},{"titlu":"x"}]})"));
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, await(ProceseVerbaleService::getProceseVerbale()));
        // The same answer with both clients present passes. It also shows that client_id may be a
        // number or a numeric string, and that the other fields of a record may be missing.
        m_demo.server.injectFault(u"list"_s, fault(200, R"({"success":true,"data":[{"client_id":1},{"client_id":"2"}]})"));
        QCOMPARE(await(ProceseVerbaleService::getProceseVerbale()).items.size(), 2);
    }

    // Writes: the action in the query, the body's keys, the document keyed by its own name.
    void writesAsTheStandInGotThem()
    {
        Adresa a = adresaAp(u"N-1"_s, u"2026-03-15"_s);
        const QJsonObject adaugat = await(AdreseService::addAdresa(a));
        QCOMPARE(adaugat.value(u"success"_s), QJsonValue(true));
        const demo::RecordedRequest add = m_demo.server.last(u"add"_s);
        QCOMPARE(add.query.queryItemValue(u"action"_s), u"add"_s);
        // A new letter has no id to send, and the client's name is joined in by the server on
        // reading, so neither key belongs in the body.
        QVERIFY(!add.json.toObject().contains(u"id"_s));
        QVERIFY(!add.json.toObject().contains(u"client_denumire"_s));
        // Takes the new id out of the add answer. The check below must hold before *id is used in
        // the calls that follow.
        const std::optional<qint64> id = contracte::idContractNou(adaugat);
        QVERIFY(id);

        // The ids run against the order (2 first, then 1), so a list sorted by modul_id would not
        // pass for one kept by "ordine".
        const QList<QJsonObject> module{obj(R"({"modul_id":2,"ordine":1})"), obj(R"({"modul_id":1,"ordine":2})")};
        QCOMPARE(await(AdreseService::setAdresaModule(*id, module)).value(u"success"_s), QJsonValue(true));
        // Compares the whole body, so an extra key would fail too. JSON objects compare without
        // regard to key order, but the module array must match entry by entry.
        QCOMPARE(m_demo.server.last(u"set_module"_s).json.toObject(),
                 obj(QByteArray(R"({"adresa_id":)" + QByteArray::number(*id)
                                + R"(,"module":[{"modul_id":2,"ordine":1},{"modul_id":1,"ordine":2}]})")
                         .constData()));
        // Only ids and positions were sent, so a title in the answer shows that the server looked
        // the module up in the library.
        const QJsonObject citite = await(AdreseService::getAdresaModule(*id));
        QCOMPARE(m_demo.server.last(u"get_module"_s).query.queryItemValue(u"adresa_id"_s), QString::number(*id));
        QCOMPARE(citite.value(u"data"_s).toArray().at(0).toObject().value(u"titlu"_s), QJsonValue(u"Formulă de încheiere"_s));

        // Content: nothing until saved; then the entries as sent.
        QVERIFY(!await(ProceseVerbaleService::getPvContent(1)));
        QCOMPARE(m_demo.server.last(u"get_content"_s).query.queryItemValue(u"pv_id"_s), u"1"_s);
        // Chapters and the signers' entry travel in one list; the "_semnatari" mark is what tells
        // the second kind from the first.
        const QList<QJsonObject> continut{obj(R"({"titlu":"T","continut":"C","modul_id":1})"),
                                          obj(R"({"_semnatari":true,"prestator":"P","aplica_semnatura":false})")};
        await(ProceseVerbaleService::savePvContent(1, continut));
        // QJsonObject::keys() returns the keys sorted, hence "continut" before "pv_id" whatever
        // the order they were inserted in.
        QCOMPARE(m_demo.server.last(u"save_content"_s).json.toObject().keys(), (QStringList{u"continut"_s, u"pv_id"_s}));
        // List equality depends on order, so the entries must come back in the sequence they were
        // saved.
        QVERIFY(*await(ProceseVerbaleService::getPvContent(1)) == continut);

        // Minutes 3 is among the three listed for this subscriber, so the list drops to two. The
        // next init() brings it back.
        await(ProceseVerbaleService::deleteProcesVerbal(3));
        QCOMPARE(m_demo.server.last(u"delete"_s).json.toObject(), obj(R"({"id":3})"));
        QCOMPARE(await(ProceseVerbaleService::getProceseVerbale()).items.size(), 2);
    }

    // Another subscriber's record is refused, not touched.
    void otherSubscriberRefused()
    {
        // Letter 6 is stored but not listed for this session. The refusal comes back as an object
        // with "success" false, not as an exception.
        const QJsonObject r = await(AdreseService::deleteAdresa(6));
        QCOMPARE(r.value(u"success"_s), QJsonValue(false));
        // For content, a refusal gives an empty optional, the same result as content that was
        // never saved.
        QVERIFY(!await(AdreseService::getAdresaContent(6)));
        const QJsonObject m = await(ProceseVerbaleService::getPvModule(4));
        QCOMPARE(m.value(u"success"_s), QJsonValue(false));
        // Reads the store directly, around the service, since the service's own list would hide
        // letter 6 either way.
        QCOMPARE(m_demo.server.store().list(u"adrese_pv"_s, u"adrese"_s).size(), 6);
    }

    // "success" true with "data" null gives nothing, not an empty list.
    void contentNullIsNothing()
    {
        m_demo.server.injectFault(u"get_content"_s, fault(200, R"({"success":true,"data":null})"));
        QVERIFY(!await(AdreseService::getAdresaContent(1)));
        // An empty array is a different answer from null: the content exists and has no entries,
        // so the optional is set and the list in it is empty.
        m_demo.server.injectFault(u"get_content"_s, fault(200, R"({"success":true,"data":[]})"));
        const std::optional<QList<QJsonObject>> vid = await(AdreseService::getAdresaContent(1));
        QVERIFY(vid && vid->isEmpty());
    }

    // Library modules: an edit keeps its category and id, a new one goes without an id.
    void libraryBodies()
    {
        ModulContract m;
        m.id = 2;
        m.categorieId = 3;
        m.titlu = u"T"_s;
        await(AdreseService::updateModul(m));
        const demo::RecordedRequest r = m_demo.server.last(u"update"_s);
        // Letters and minutes keep separate module libraries. The path is the only thing that
        // picks one, as the "add" to module_pv.php further down shows.
        QCOMPARE(r.path, u"/contracte_admin/api/module_adresa.php"_s);
        QCOMPARE(r.json.toObject().value(u"categorie_id"_s), QJsonValue(3));
        // Dropping the id turns the same object into a new module; the other fields stay as they
        // were.
        m.id.reset();
        await(ProceseVerbaleService::addModul(m));
        QCOMPARE(m_demo.server.last(u"add"_s).path, u"/contracte_admin/api/module_pv.php"_s);
        QVERIFY(!m_demo.server.last(u"add"_s).json.toObject().contains(u"id"_s));
    }

    // Status, search (trimmed, no diacritic folding) and the order.
    void filterAndOrder()
    {
        // The number gives a plain subject, replaced here by one with diacritics, so that "scoala"
        // can be shown not to find "Școală".
        Adresa diacritic = adresaAp(u"3"_s, u"2025-01-01"_s);
        diacritic.subiect = u"Școală"_s;
        Adresa trimisa = adresaAp(u"4"_s, u"2025-01-01"_s, u"trimisa"_s);
        trimisa.destinatar = u"Primăria"_s;
        // The input is not in the expected order: 9 comes before 10, letter 3 before 4, and the
        // undated one sits in the middle.
        const QList<Adresa> toate{adresaAp(u"9"_s, u"2025-03-10"_s), adresaAp(u"10"_s, u"2025-03-10"_s),
                                  adresaAp(u"AB-9"_s, u"2025-02-20"_s), adresaAp(u"AB-10"_s, u"2025-02-20"_s),
                                  adresaAp(u"2024/7"_s, QString()), diacritic, trimisa};
        // The newest date comes first and a letter without a date goes last. Within one day plain
        // numbers compare by value, the larger first (10 before 9), but a prefix stops that: AB-9
        // comes before AB-10. Letters 3 and 4 share a day and come out as 4, 3.
        QCOMPARE(numereAdreseAp(contracte::adreseFiltrate(toate, u"toate"_s, {})),
                 (QStringList{u"10"_s, u"9"_s, u"AB-9"_s, u"AB-10"_s, u"4"_s, u"3"_s, u"2024/7"_s}));
        // The trailing blank must be trimmed: "subiect ab " is not part of "Subiect AB-9", where a
        // hyphen follows "AB", while "subiect ab" is, once case is ignored.
        QCOMPARE(numereAdreseAp(contracte::adreseFiltrate(toate, u"draft"_s, u"subiect ab "_s)),
                 (QStringList{u"AB-9"_s, u"AB-10"_s}));
        QCOMPARE(numereAdreseAp(contracte::adreseFiltrate(toate, u"toate"_s, u"scoala"_s)), QStringList());
        // Case is folded for letters with diacritics too, so "PRIMĂ" matches "Primăria". The match
        // is in the recipient, as this letter's subject is only "Subiect 4".
        QCOMPARE(numereAdreseAp(contracte::adreseFiltrate(toate, u"toate"_s, u"PRIMĂ"_s)), QStringList{u"4"_s});
        QCOMPARE(numereAdreseAp(contracte::adreseFiltrate(toate, u"arhivata"_s, {})), QStringList());

        ProcesVerbal cuContract = pvAp(1, 2025, u"2025-01-31"_s);
        cuContract.contractNumar = u"CTR-15"_s;
        // The search also covers the contract number and takes a part of it: "ctr-1" is found in
        // "CTR-15". The other record has no contract and no date, and is simply not matched.
        QCOMPARE(contracte::proceseVerbaleFiltrate({pvAp(1, 2025, {}), cuContract}, u"toate"_s, u"ctr-1"_s).size(), 1);
        QCOMPARE(contracte::linie3Pv(cuContract), u"31/01/2025 • Contract CTR-15"_s);
    }

    // The card's lines: a letter's client, else its recipient; an empty name stays empty.
    void cardLines()
    {
        Adresa a = adresaAp(u"7"_s, u"2025-02-03"_s);
        a.destinatar = u"Primăria"_s;
        QCOMPARE(contracte::linie2Adresa(a), u"7 • 03/02/2025"_s);
        QCOMPARE(contracte::linie3Adresa(a), u"Primăria"_s);
        // Assigning an empty string still sets the optional. The recipient stands in only when the
        // name is absent, so the line becomes empty here instead of "Primăria".
        a.clientDenumire = QString();
        QCOMPARE(contracte::linie3Adresa(a), QString());
        // The colours carry their alpha byte (FF, opaque), which takes part in the comparison.
        QCOMPARE(contracte::culoareStatusPv(u"trimis"_s), QRgb(0xFF2196F3));
        QCOMPARE(contracte::culoareStatusAdresa(u"arhivata"_s), QRgb(0xFF9E9E9E));
    }

    // The minutes' next period and date; a day the new month lacks runs on into the next.
    void minutesPeriod_data()
    {
        QTest::addColumn<int>("luna");   // 0: none
        QTest::addColumn<int>("an");     // 0: none
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("lunaNoua");
        QTest::addColumn<int>("anNou");
        QTest::addColumn<QDate>("propusa");
        QTest::addColumn<QString>("nota");
        // Month 12 wraps to 1 and takes the year with it, 2024 to 2025. The 15th exists in the new
        // month and is kept.
        QTest::newRow("december") << 12 << 2024 << u"2024-12-15"_s << 1 << 2025 << QDate(2025, 1, 15)
                                  << u"Perioadă referință: luna 1 / 2025 (auto-incrementat)"_s;
        // February 2025 has 28 days, so day 31 runs 3 days past its end and lands on 3 March. The
        // period still says month 2; only the proposed date moves on.
        QTest::newRow("31 january") << 1 << 2025 << u"2025-01-31"_s << 2 << 2025 << QDate(2025, 3, 3)
                                    << u"Perioadă referință: luna 2 / 2025 (auto-incrementat)"_s;
        // In the leap year 2028 February has 29 days, so 31 runs over by 2, to 2 March. An empty
        // note means the text is not compared for that row.
        QTest::newRow("31 january, leap") << 1 << 2028 << u"2028-01-31"_s << 2 << 2028 << QDate(2028, 3, 2) << QString();
        QTest::newRow("31 march") << 3 << 2026 << u"2026-03-31"_s << 4 << 2026 << QDate(2026, 5, 1) << QString();
        QTest::newRow("30 january") << 1 << 2025 << u"2025-01-30"_s << 2 << 2025 << QDate(2025, 3, 2) << QString();
        QTest::newRow("28 january") << 1 << 2025 << u"2025-01-28"_s << 2 << 2025 << QDate(2025, 2, 28) << QString();
        // The new period comes from the stored month and year, here June 2026; only the day is
        // taken from today, the 15th.
        QTest::newRow("date unreadable: today's day") << 5 << 2026 << u"x"_s << 6 << 2026 << QDate(2026, 6, 15) << QString();
        // Without both month and year nothing is advanced: the half that is there stays as it was
        // and the proposed date is today, not one derived from the stored date.
        QTest::newRow("no year") << 2 << 0 << u"2025-02-05"_s << 2 << 0 << QDate(2026, 3, 15) << QString();
        QTest::newRow("no month") << 0 << 2025 << u"2025-02-05"_s << 0 << 2025 << QDate(2026, 3, 15) << QString();
    }
    void minutesPeriod()
    {
        QFETCH(int, luna);
        QFETCH(int, an);
        QFETCH(QString, data);
        QFETCH(int, lunaNoua);
        QFETCH(int, anNou);
        QFETCH(QDate, propusa);
        QFETCH(QString, nota);
        // Test columns can't hold "none" as a plain int, so 0 plays that part and becomes an empty
        // optional here.
        const auto opt = [](int v) { return v ? std::optional<qint64>(v) : std::nullopt; };
        const contracte::PerioadaDuplicatPv p = contracte::propunePerioadaPv(pvAp(opt(luna), opt(an), data), m_azi);
        QCOMPARE(p.luna.value_or(0), qint64(lunaNoua));
        QCOMPARE(p.an.value_or(0), qint64(anNou));
        QCOMPARE(p.data, propusa);
        // The flag is true only when both parts were there to advance. The text shown to the user
        // depends on it and must be empty otherwise.
        QCOMPARE(p.incrementata, luna && an);
        if (!nota.isEmpty())
            QCOMPARE(contracte::textPerioadaPv(p), nota);
        if (!p.incrementata)
            QVERIFY(contracte::textPerioadaPv(p).isEmpty());
    }

    // A duplicate is a draft without signature or id, whatever the source.
    void duplicateBodies()
    {
        // The source is filled with values that must not carry over (id, final status, signature)
        // next to ones that must (contract, currency).
        ProcesVerbal s = pvAp(12, 2024, u"2024-12-15"_s);
        s.id = 1;
        s.contractId = 5;
        s.status = u"finalizat"_s;
        s.aplicaSemnatura = true;
        s.valoareTotala = 1500.5;
        s.moneda = u"EUR"_s;
        s.numarPv = u"12"_s;
        // From 12/2024 and 15 December this gives 1/2025 and 2025-01-15, the values checked in the
        // body below.
        const contracte::PerioadaDuplicatPv per = contracte::propunePerioadaPv(s, m_azi);
        // The number is passed with blanks around it, as a user may type it, and must reach the
        // body as "13".
        const ProcesVerbal d = contracte::corpDuplicatPv(s, u" 13 "_s, per.data, per);
        const QJsonObject j = d.toJson().toJsonValue().toObject();
        QVERIFY(!j.contains(u"id"_s));
        QCOMPARE(j.value(u"numar_pv"_s), QJsonValue(u"13"_s));
        QCOMPARE(j.value(u"status"_s), QJsonValue(u"draft"_s));
        QCOMPARE(j.value(u"aplica_semnatura"_s), QJsonValue(false));
        QCOMPARE(j.value(u"perioada_referinta_luna"_s), QJsonValue(1));
        QCOMPARE(j.value(u"perioada_referinta_an"_s), QJsonValue(2025));
        QCOMPARE(j.value(u"data_pv"_s), QJsonValue(u"2025-01-15"_s));
        QCOMPARE(j.value(u"contract_id"_s), QJsonValue(5));
        QCOMPARE(j.value(u"moneda"_s), QJsonValue(u"EUR"_s));

        Adresa a = adresaAp(u"AB-15"_s, u"2025-01-01"_s, u"trimisa"_s);
        a.id = 4;
        a.aplicaSemnatura = true;
        a.destinatar = u"Primăria"_s;
        // The suggested number raises the digits at the end and keeps the prefix: AB-15 becomes
        // AB-16. Unlike the minutes, a letter's copy takes the day it is given, not one worked out
        // from the source's date.
        const Adresa da = contracte::corpDuplicatAdresa(a, contracte::_sugestNumarUrmator(a.numarAdresa), m_azi);
        QCOMPARE(da.numarAdresa, u"AB-16"_s);
        QCOMPARE(da.status, u"draft"_s);
        QVERIFY(!da.aplicaSemnatura && !da.id);
        QCOMPARE(da.destinatar.value_or(QString()), u"Primăria"_s);
        QCOMPARE(da.dataAdresa, u"2026-03-15"_s);
    }

    // The letter form's body.
    void letterBody()
    {
        contracte::FormularAdresa f = contracte::FormularAdresa::din(std::nullopt, {}, {}, m_azi);
        // A new form lacks only these two. The subject's error is filed under "titlu", not
        // "subiect", so a form must look for it by that key.
        QCOMPARE(contracte::corpAdresa(f).erori.keys(), (QStringList{u"numar"_s, u"titlu"_s}));
        f.numar = u" 15 "_s;
        f.subiect = u"  "_s;   // blanks pass and go trimmed
        const QJsonObject j = contracte::corpAdresa(f).adresa->toJson().toJsonValue().toObject();
        // The whole body is compared: a new letter has no "id" key at all, while client and
        // category are present as null. The date is the fixed day and the status starts as draft.
        QCOMPARE(j, obj(R"({"client_id":null,"categorie_id":null,"numar_adresa":"15","subiect":"","data_adresa":"2026-03-15",
                           "destinatar":"","status":"draft","observatii":"","aplica_semnatura":false})"));

        // Picking a client fills an empty recipient once.
        Client c1;
        c1.id = 2;
        c1.denumire = u"Demo Consult SRL"_s;
        Client c2 = c1;
        c2.id = 3;
        c2.denumire = u"Alta"_s;
        contracte::alegeClientAdresa(f, c1);
        // The second pick changes the client but not the recipient, because the first pick already
        // filled it. Text in that field is never replaced by this step.
        contracte::alegeClientAdresa(f, c2);
        QCOMPARE(f.destinatar, u"Demo Consult SRL"_s);
        QCOMPARE(f.client->id.value_or(0), 3);

        // An edited letter keeps its id and signature flag; its gone client is none.
        Adresa stocata = adresaAp(u"9"_s, u"nu-e-data"_s, u"expediata"_s);
        stocata.id = 7;
        // Client 99 is not in the list handed to the form below, which stands for a client that
        // has since been removed.
        stocata.clientId = 99;
        stocata.aplicaSemnatura = true;
        // The client list counts as read here, so an id missing from it is dropped, and saving
        // sends no client. The unreadable date falls back to today.
        const contracte::FormularAdresa e = contracte::FormularAdresa::din(stocata, {c1}, {}, m_azi);
        QVERIFY(!e.client);
        QCOMPARE(e.data, m_azi);
        const Adresa trimisa = *contracte::corpAdresa(e).adresa;
        QCOMPARE(trimisa.id.value_or(0), 7);
        QVERIFY(trimisa.aplicaSemnatura);
        QCOMPARE(trimisa.status, u"expediata"_s);
        QVERIFY(!trimisa.clientId);

        // Lists that could not be read keep the stored links, named as the server joined them.
        stocata.clientDenumire = u"Primăria Veche"_s;
        stocata.categorieId = 4;
        stocata.categorieTip = u"Servicii"_s;
        // The flags say that the empty lists were not read, as opposed to read and found empty.
        // Without them the stored ids would be dropped, and saving after a failed load would cut
        // the letter's links.
        const contracte::FormularAdresa necitita =
            contracte::FormularAdresa::din(stocata, {}, {}, m_azi, {.clienti = false, .categorii = false});
        QCOMPARE(necitita.client->denumire, u"Primăria Veche"_s);
        QCOMPARE(necitita.categorie->toString(), u"Servicii"_s);
        const Adresa pastrata = *contracte::corpAdresa(necitita).adresa;
        QCOMPARE(pastrata.clientId, std::optional<qint64>(99));
        QCOMPARE(pastrata.categorieId, std::optional<qint64>(4));
        // Only the list that failed: the read one still drops a gone category.
        const contracte::FormularAdresa doarClienti =
            contracte::FormularAdresa::din(stocata, {}, {}, m_azi, {.clienti = false});
        QCOMPARE(doarClienti.client->id, std::optional<qint64>(99));
        QVERIFY(!doarClienti.categorie);
        // The joined client name is still set on this copy, but without a stored id there is no
        // link to keep, so no client is made up from the name.
        Adresa faraClient = stocata;
        faraClient.clientId.reset();
        QVERIFY(!contracte::FormularAdresa::din(faraClient, {}, {}, m_azi, {.clienti = false}).client);
    }

    // The minutes' value: a point or a comma; anything else is a message and nothing is sent.
    void minutesValue_data()
    {
        QTest::addColumn<QString>("text");
        // A sentinel for the column only: value_or(-1) at the end of the test turns a null value
        // into the same number.
        QTest::addColumn<double>("valoare");   // -1: null
        QTest::addColumn<bool>("valid");
        QTest::newRow("point") << u"1500.50"_s << 1500.5 << true;
        QTest::newRow("comma") << u"1500,50"_s << 1500.5 << true;
        QTest::newRow("blanks around") << u" 20 "_s << 20.0 << true;
        QTest::newRow("empty") << QString() << -1.0 << true;
        QTest::newRow("letters") << u"abc"_s << -1.0 << false;
    }
    void minutesValue()
    {
        QFETCH(QString, text);
        QFETCH(double, valoare);
        QFETCH(bool, valid);
        Client c;
        c.id = 2;
        // Number, title and client are filled in, so the value is the one field that can fail.
        contracte::FormularPv f = contracte::FormularPv::din(std::nullopt, {}, {}, {}, m_azi);
        f.numar = u"1"_s;
        f.titlu = u"PV"_s;
        f.client = c;
        f.valoare = text;
        const contracte::CorpPv corp = contracte::corpPv(f);
        QCOMPARE(corp.pv.has_value(), valid);
        // An invalid value leaves no body to look into, so the row ends once its message has been
        // checked.
        if (!valid) {
            QCOMPARE(corp.erori.value(u"valoare_totala"_s), u"Număr invalid"_s);
            return;
        }
        QCOMPARE(corp.pv->valoareTotala.value_or(-1), valoare);
    }

    // The minutes' client is required; month and year as chosen or null.
    void minutesBody()
    {
        contracte::FormularPv f = contracte::FormularPv::din(std::nullopt, {}, {}, {}, m_azi);
        f.numar = u"1"_s;
        f.titlu = u"PV"_s;
        QCOMPARE(contracte::corpPv(f).erori.value(u"client_id"_s), u"Selectați un client"_s);
        Client c;
        c.id = 2;
        f.client = c;
        // A year with a letter among its digits is a typo that stops the save; a word is no year.
        f.an = u"20x5"_s;
        QCOMPARE(contracte::corpPv(f).erori.value(u"an"_s), u"Număr invalid"_s);
        QVERIFY(!contracte::corpPv(f).pv);
        f.an = u"anul curent"_s;
        QVERIFY(contracte::corpPv(f).pv);
        const QJsonObject j = contracte::corpPv(f).pv->toJson().toJsonValue().toObject();
        // A missing key would read as Undefined, which is not equal to Null, so this also proves
        // that the key is sent.
        QCOMPARE(j.value(u"perioada_referinta_luna"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(j.value(u"perioada_referinta_an"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(j.value(u"client_id"_s), QJsonValue(2));
        QCOMPARE(j.value(u"aplica_semnatura"_s), QJsonValue(false));
        f.an = u"2025"_s;
        f.luna = 12;
        QCOMPARE(contracte::corpPv(f).pv->perioadaReferintaAn.value_or(0), 2025);

        // Editing: a whole value with one decimal zero; the contract chooser follows the client.
        ProcesVerbal stocat = pvAp(1, 2025, u"2025-01-31"_s);
        // A double without a fraction is shown as "1500.0" in the form, not "1500".
        stocat.valoareTotala = 1500;
        stocat.contractId = 9;
        Contract k1;
        k1.id = 9;
        k1.clientId = 2;
        k1.numarContract = u"CTR-15"_s;
        k1.titlu = u"Mentenanță"_s;
        // A copy under another client with the same title, so that the client filter and the text
        // search can be told apart below.
        Contract k2 = k1;
        k2.id = 10;
        k2.clientId = 1;
        const contracte::FormularPv e = contracte::FormularPv::din(stocat, {c}, {}, {k1, k2}, m_azi);
        QCOMPARE(e.valoare, u"1500.0"_s);
        QCOMPARE(e.contract->id.value_or(0), 9);
        QCOMPARE(e.an, u"2025"_s);
        // With client 2 only k1 is offered. Without a client both are, and "mentenan" finds the
        // two of them by their shared title; text that matches nothing gives an empty list.
        QCOMPARE(contracte::contracteOferitePv({k1, k2}, 2, {}).size(), 1);
        QCOMPARE(contracte::contracteOferitePv({k1, k2}, std::nullopt, u"mentenan"_s).size(), 2);
        QCOMPARE(contracte::contracteOferitePv({k1, k2}, 2, u"zzz"_s).size(), 0);
        // Lists that could not be read: the stored client and contract stay, so the minutes can be saved.
        stocat.contractNumar = u"CTR-15"_s;
        // pvAp leaves number and title empty, and corpPv would report those. They are set so that
        // an empty error map speaks for the client and the contract alone.
        stocat.numarPv = u"4"_s;
        stocat.titlu = u"Recepție"_s;
        const contracte::FormularPv necitit =
            contracte::FormularPv::din(stocat, {}, {}, {}, m_azi, {.clienti = false, .contracte = false});
        const contracte::CorpPv corpNecitit = contracte::corpPv(necitit);
        QVERIFY(corpNecitit.erori.isEmpty());
        QCOMPARE(corpNecitit.pv->clientId, stocat.clientId);
        QCOMPARE(corpNecitit.pv->contractId, std::optional<qint64>(9));
        // The contract is rebuilt from the stored id and number only. Its title is unknown, so the
        // label ends after the dash, unlike the one for k1.
        QCOMPARE(contracte::etichetaContractPv(*necitit.contract), u"CTR-15 — "_s);
        QCOMPARE(contracte::etichetaContractPv(k1), u"CTR-15 — Mentenanță"_s);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the generated .moc has to be included after it;
// without that its meta-object would not be linked.
QTEST_MAIN(TstAdresePv)
#include "tst_adrese_pv.moc"
