/*
 * Drives the library client against a demo server that is reached through a real base URL, so each
 * call passes through the request, the server's rules and the parsing of the reply. Before every
 * test init() builds a new fixture, sets the day and opens a session, so records made by one test
 * never reach the next. The tests then act through api(), block in await() until the reply is
 * there, and look at the JSON that comes back. A refusal arrives as an AppError, which
 * refuzBiblio() turns into text that can be compared. Tests about ownership open a second client
 * for unit 102 on the same server and try its ids from unit 101.
 */
#include "core/api/api_biblioteca.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// ApiCore is initialised here directly, which the language allows because it is a virtual base:
// the most derived class has to construct it, and an initialiser in ApiBiblioteca would be
// ignored.
class ApiBiblioDemo final : public ApiBiblioteca
{
public:
    explicit ApiBiblioDemo(QString base) : ApiCore(std::move(base)) {}
};

// Opens the session on the server object itself and hands back its token, so no login call is
// needed. The token carries the unit and the mode, which is how a test picks whose records it may
// touch.
QString sesiuneBiblio(demo::DemoServer &server, int idUnitate, const QString &mod = u"biblioteca"_s)
{
    demo::Session s;
    s.judet = u"dd"_s;
    s.tip = u"veridan3"_s;
    s.mod = mod;
    s.idUnitate = idUnitate;
    return server.openSession(s).token;
}

// Returns the message of the AppError that the call throws. A call that goes through gives a fixed
// marker instead, so a missing refusal fails the comparison with a readable text. Other exception
// types are not caught here and end the test.
QString refuzBiblio(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &error) {
        return error.message();
    }
    return u"<fără eșec>"_s;
}

// The demo unit's copies: "Moara cu noroc" has one copy (105), the maths textbook three.
constexpr int kAna = 1;
// A teacher, while kAna is a pupil; the loan period depends on it, 30 days against 14.
constexpr int kPopa = 3;
// With a single copy, lending 105 is enough to leave this title with nothing free.
constexpr int kTitluMoara = 3;
// Its copies are 109, 110 and 111, so it still has free ones after a loan or two.
constexpr int kTitluManual = 6;

} // namespace

using ApelBiblioDemo = std::function<void(ApiBiblioDemo &)>;
// Lets QTest keep the std::function in a data column and QFETCH read it back. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ApelBiblioDemo)

class TstBibliotecaDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoFixture> m_demo;
    // Declared after the fixture, so it is destroyed before it when the test object goes: the
    // client never outlives the server it talks to at that point.
    std::unique_ptr<ApiBiblioDemo> m_api;

    demo::DemoServer &server() { return m_demo->server; }
    ApiBiblioDemo &api() { return *m_api; }

    // The newest loan of a copy.
    QJsonObject imprumutDupaInventar(int inventar)
    {
        // The loop does not stop at the first match, so the last row with this inventory number
        // wins; a copy that was returned and lent again gives its later loan. With no match the
        // object stays empty and its values read as 0 or an empty string.
        QJsonObject gasit;
        for (const QJsonObject &l : await(api().biblioImprumuturi(u"toate"_s)))
            if (l.value(u"inventar"_s).toInt() == inventar)
                gasit = l;
        return gasit;
    }

private Q_SLOTS:
    // Every case starts from the demo records and a fixed day.
    void init()
    {
        m_demo = std::make_unique<DemoFixture>();
        // Due dates and days late are computed from this day, so the dates expected below hold
        // whatever the machine's clock says.
        server().store().setAzi(QDate(2026, 1, 10));
        m_api = std::make_unique<ApiBiblioDemo>(m_demo->baseUrl());
        // The fixture must exist by now, because both the base URL and the session token come from
        // its server.
        m_api->setAuth(sesiuneBiblio(server(), 101), u"dd"_s, UserType::veridan3);
    }

    // Another unit's readers, titles, loans, sets and reservations are refused with 403.
    void otherUnitsIdsRefused_data()
    {
        // The column holds the call itself, so one test body can check seven different actions.
        // The second column is the action name that the server is expected to have received.
        QTest::addColumn<ApelBiblioDemo>("apel");
        QTest::addColumn<QString>("action");
        // Id 9001 exists, but in unit 102. Asking for that reader's loans must be refused, not
        // answered with an empty list.
        QTest::newRow("loans of reader") << ApelBiblioDemo([](ApiBiblioDemo &a) { await(a.biblioImprumuturi(u"toate"_s, 9001)); }) << u"biblio_imprumuturi"_s;
        QTest::newRow("lend to reader") << ApelBiblioDemo([](ApiBiblioDemo &a) { await(a.biblioImprumutNou(9001, 100)); }) << u"biblio_imprumut_nou"_s;
        QTest::newRow("title") << ApelBiblioDemo([](ApiBiblioDemo &a) { await(a.biblioTitluGet(9001)); }) << u"biblio_titlu_get"_s;
        QTest::newRow("reserve title") << ApelBiblioDemo([](ApiBiblioDemo &a) { await(a.biblioRezervareNou(kAna, 9001)); }) << u"biblio_rezervare_nou"_s;
        QTest::newRow("set with title") << ApelBiblioDemo([](ApiBiblioDemo &a) {
            // Title 1 is paired with a foreign one: a single foreign id is enough to refuse the
            // whole set.
            QJsonObject set{{u"nume"_s, u"X"_s}, {u"titluri"_s, QJsonArray{1, 9001}}};
            await(a.biblioSetSave(set));
        }) << u"biblio_set_save"_s;
        QTest::newRow("labels of title") << ApelBiblioDemo([](ApiBiblioDemo &a) { await(a.biblioExemplareEtichete(9001)); }) << u"biblio_exemplare_etichete"_s;
        QTest::newRow("edit reader") << ApelBiblioDemo([](ApiBiblioDemo &a) {
            // The id makes this an edit of an existing reader, so ownership has to be checked
            // before the name is changed.
            QJsonObject c{{u"id_client"_s, 9001}, {u"nume"_s, u"Dinu"_s}};
            await(a.biblioClientSave(c));
        }) << u"biblio_client_save"_s;
    }
    void otherUnitsIdsRefused()
    {
        QFETCH(ApelBiblioDemo, apel);
        QFETCH(QString, action);
        QCOMPARE(refuzBiblio([&] { apel(api()); }), u"Înregistrarea aparține altei unități."_s);
        // Finding the action on the server shows that the request got there and that the refusal
        // is not a check made in the client.
        QCOMPARE(server().last(action).action, action);
    }

    // Loans, sets and reservations of another unit, made there first.
    void otherUnitsRecordsRefused()
    {
        // Both clients talk to one server and so to one store; only the session's unit keeps their
        // records apart.
        ApiBiblioDemo alta(m_demo->baseUrl());
        alta.setAuth(sesiuneBiblio(server(), 102), u"dd"_s, UserType::veridan3);
        // Inventory number 100 exists in unit 101 too, so a number identifies a copy only within
        // its unit.
        await(alta.biblioImprumutNou(9001, 100));
        // The loan's id is read from the list. first() needs a row to be there, which the loan
        // just made ensures.
        const int idImprumut = await(alta.biblioImprumuturi(QString())).first().value(u"id_imprumut"_s).toInt();
        QJsonObject set{{u"nume"_s, u"Povești"_s}, {u"titluri"_s, QJsonArray{9001}}};
        const int idSet = await(alta.biblioSetSave(set));
        const int idRezervare = await(alta.biblioRezervareNou(9001, 9001));
        const QString refuz = u"Înregistrarea aparține altei unități."_s;
        QCOMPARE(refuzBiblio([&] { awaitVoid(api().biblioPrelungire(idImprumut)); }), refuz);
        QCOMPARE(refuzBiblio([&] { await(api().biblioRetur(idImprumut)); }), refuz);
        QCOMPARE(refuzBiblio([&] { awaitVoid(api().biblioImprumutSterge(idImprumut)); }), refuz);
        QCOMPARE(refuzBiblio([&] { await(api().biblioSetGet(idSet)); }), refuz);
        // The reader is this unit's own, so only the foreign set can be the reason for the
        // refusal.
        QCOMPARE(refuzBiblio([&] { await(api().biblioImprumutSet(idSet, kAna)); }), refuz);
        QCOMPARE(refuzBiblio([&] { awaitVoid(api().biblioRezervareAnuleaza(idRezervare)); }), refuz);
        // This unit sees none of them: only its own seeded loan.
        const QList<QJsonObject> aleUnitatii = await(api().biblioImprumuturi(u"toate"_s));
        QCOMPARE(aleUnitatii.size(), 1);
        // The count alone would also hold if the foreign loan were listed in place of the unit's
        // own, so the id is compared as well.
        QVERIFY(aleUnitatii.first().value(u"id_imprumut"_s).toInt() != idImprumut);
        QVERIFY(await(api().biblioRezervari(u"toate"_s)).isEmpty());
    }

    // Outside the library mode the actions are refused.
    void otherModeRefused()
    {
        // Replaces the token from init() with one for the same unit in another mode, so the mode
        // is all that differs. A list, a report and a write are tried.
        m_api->setAuth(sesiuneBiblio(server(), 101, u"secretar"_s), u"dd"_s, UserType::veridan3);
        QVERIFY(refuzBiblio([&] { await(api().biblioTitluri(QString())); }).contains(u"modul bibliotecă"_s));
        QVERIFY(refuzBiblio([&] { await(api().biblioRaport(net::Query{{u"tip"_s, u"cititori"_s}})); })
                    .contains(u"modul bibliotecă"_s));
        QVERIFY(refuzBiblio([&] { awaitVoid(api().biblioSetariSet(QJsonObject{{u"zile_imprumut_elev"_s, 1}})); })
                    .contains(u"modul bibliotecă"_s));
    }

    // Settings are kept per unit.
    void settingsKept()
    {
        // Only two settings are sent. The teacher's period must still read 30 afterwards, so
        // saving merges the keys into what is stored and does not replace the whole object.
        awaitVoid(api().biblioSetariSet(QJsonObject{{u"zile_imprumut_elev"_s, 21}, {u"nume_bibliotecar"_s, u"Ana"_s}}));
        const QJsonObject s = await(api().biblioSetari());
        QCOMPARE(s.value(u"zile_imprumut_elev"_s).toInt(), 21);
        QCOMPARE(s.value(u"zile_imprumut_cadru"_s).toInt(), 30);
        QCOMPARE(s.value(u"nume_bibliotecar"_s).toString(), u"Ana"_s);
        ApiBiblioDemo alta(m_demo->baseUrl());
        alta.setAuth(sesiuneBiblio(server(), 102), u"dd"_s, UserType::veridan3);
        // Unit 102 still has 14 days after unit 101 moved to 21.
        QCOMPARE(await(alta.biblioSetari()).value(u"zile_imprumut_elev"_s).toInt(), 14);
    }

    // The copies of a title, or of an inventory range (one bound alone), in inventory order.
    void labelCopies()
    {
        // Keeps the order of the rows, so the comparisons below check the sorting as well as the
        // selection.
        const auto inventare = [](const QList<QJsonObject> &l) {
            QList<int> out;
            for (const QJsonObject &e : l)
                out.append(e.value(u"inventar"_s).toInt());
            return out;
        };
        const QList<QJsonObject> manual = await(api().biblioExemplareEtichete(kTitluManual));
        QCOMPARE(inventare(manual), (QList<int>{109, 110, 111}));
        QCOMPARE(manual.first().value(u"titlu"_s).toString(), u"Manual de matematică clasa a V-a"_s);
        // The arguments are title, lower bound and upper bound. From 112 upward gives 112 to 114,
        // and up to 101 gives 100 and 101, so both bounds are inclusive.
        QCOMPARE(inventare(await(api().biblioExemplareEtichete(std::nullopt, 112))), (QList<int>{112, 113, 114}));
        QCOMPARE(inventare(await(api().biblioExemplareEtichete(std::nullopt, std::nullopt, 101))), (QList<int>{100, 101}));
        // With neither a title nor a bound the call is refused, so it cannot return every copy by
        // accident.
        QVERIFY(refuzBiblio([&] { await(api().biblioExemplareEtichete()); }).contains(u"interval"_s));
    }

    // Each kind filters and sorts from the store; the columns name the rows' keys.
    void reports()
    {
        // Takes the query by value and moves it on, so each call can pass a temporary. A refusal
        // leaves the lambda as an exception, which the last check relies on.
        const auto raport = [this](net::Query q) { return await(api().biblioRaport(std::move(q))); };
        const QJsonObject fond = raport(net::Query{{u"tip"_s, u"fond_gestiune"_s}});
        QCOMPARE(fond.value(u"titlu_raport"_s).toString(), u"Fond pe gestiune (valoare)"_s);
        QCOMPARE(fond.value(u"randuri"_s).toArray().first().toObject().value(u"nr_exemplare"_s).toInt(), 15);
        // The classification filter and the author sort are combined: seven rows remain, and the
        // first one shows that the sort was applied.
        const QJsonObject registru =
            raport(net::Query{{u"tip"_s, u"registru_inventar"_s}, {u"czu"_s, u"821"_s}, {u"sort"_s, u"autor"_s}});
        const QJsonArray randuri = registru.value(u"randuri"_s).toArray();
        QCOMPARE(randuri.size(), 7);
        QCOMPARE(randuri.first().toObject().value(u"autorul"_s).toString(), u"George Călinescu"_s);
        // A column whose key "k" is not in the row would have no value to show. Only the first row
        // is looked at.
        for (const QJsonValue &c : registru.value(u"coloane"_s).toArray())
            QVERIFY(randuri.first().toObject().contains(c.toObject().value(u"k"_s).toString()));
        // Equal bounds select exactly one copy, so first() is the card of copy 103.
        const QJsonObject fise = raport(net::Query{{u"tip"_s, u"fise_catalog"_s}, {u"dela"_s, u"103"_s}, {u"pana_la"_s, u"103"_s}});
        const QJsonObject fisa = fise.value(u"randuri"_s).toArray().first().toObject();
        QCOMPARE(fisa.value(u"cota_denumire"_s).toString(), u"Literatură română"_s);
        QCOMPARE(fisa.value(u"gestiune"_s).toString(), u"Fond general"_s);
        // The location is one text joined from three parts, and the separators are part of what is
        // checked.
        QCOMPARE(fisa.value(u"locatie"_s).toString(), u"Sala 12 · 3 · A"_s);
        const QJsonObject cadre = raport(net::Query{{u"tip"_s, u"cititori"_s}, {u"tip_client"_s, u"cadru"_s}});
        QCOMPARE(cadre.value(u"randuri"_s).toArray().size(), 1);
        QVERIFY(refuzBiblio([&] { raport(net::Query{{u"tip"_s, u"altceva"_s}}); }).contains(u"necunoscut"_s));
    }

    // The copy and the reader decide; each refusal names why.
    void loanRefusals_data()
    {
        // Each copy fails for a different reason, and the full message is compared, so a refusal
        // for the wrong reason fails too.
        QTest::addColumn<int>("inventar");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("reading room") << 102 << u"Exemplarul 102 se consultă doar în sala de lectură."_s;
        QTest::newRow("written off") << 104 << u"Exemplarul 104 este casat."_s;
        QTest::newRow("lent") << 106 << u"Exemplarul 106 nu este disponibil (imprumutat)."_s;
        QTest::newRow("missing") << 999 << u"Nu există exemplarul cu nr. de inventar 999."_s;
    }
    void loanRefusals()
    {
        QFETCH(int, inventar);
        QFETCH(QString, mesaj);
        QCOMPARE(refuzBiblio([&] { await(api().biblioImprumutNou(kAna, inventar)); }), mesaj);
        // A refused loan must leave nothing behind. The check works because this reader starts
        // without loans, returned ones included.
        QVERIFY(await(api().biblioImprumuturi(u"toate"_s, kAna)).isEmpty());
    }

    // Three loans fill a pupil's limit and the fourth is refused, until one of them comes back.
    void pupilsLimit()
    {
        for (int inv : {100, 103, 105})
            await(api().biblioImprumutNou(kAna, inv));
        QCOMPARE(refuzBiblio([&] { await(api().biblioImprumutNou(kAna, 109)); }),
                 u"Cititorul a atins limita de 3 împrumuturi active."_s);
        // A return frees a place.
        await(api().biblioRetur(std::nullopt, 100));
        // The same copy that was refused above now goes out, so the limit was the cause and not
        // the copy itself.
        await(api().biblioImprumutNou(kAna, 109));
        // Four loans were made and one returned; the empty state filter leaves the returned one
        // out, which gives 3.
        QCOMPARE(await(api().biblioImprumuturi(QString(), kAna)).size(), 3);
    }

    // Due dates follow the settings' periods and the clock; a late loan is "intarziat".
    void dueDatesAndOverdueDays()
    {
        // Two copies of the same title go out on the same day, so only the kind of reader can move
        // the due date: 10 January plus 14 days is 24 January, plus 30 days is 9 February.
        await(api().biblioImprumutNou(kAna, 109));
        await(api().biblioImprumutNou(kPopa, 110));
        QCOMPARE(imprumutDupaInventar(109).value(u"data_scadenta"_s).toString(), u"2026-01-24"_s);
        QCOMPARE(imprumutDupaInventar(110).value(u"data_scadenta"_s).toString(), u"2026-02-09"_s);
        // Only the clock moves and no loan is written, so the late state has to be worked out when
        // the loans are read. 30 January is 6 days past 24 January, while the teacher's loan still
        // has time.
        server().store().setAzi(QDate(2026, 1, 30));
        const QJsonObject tarziu = imprumutDupaInventar(109);
        QCOMPARE(tarziu.value(u"stare_efectiva"_s).toString(), u"intarziat"_s);
        QCOMPARE(tarziu.value(u"zile_diferenta"_s).toInt(), 6);
        QCOMPARE(imprumutDupaInventar(110).value(u"stare_efectiva"_s).toString(), u"activ"_s);
        // The filter goes by the worked-out state as well, otherwise this loan would not be found.
        const QList<QJsonObject> intarziate = await(api().biblioImprumuturi(u"intarziat"_s));
        QCOMPARE(intarziate.size(), 1);
        QCOMPARE(intarziate.first().value(u"inventar"_s).toInt(), 109);
        // An extension counts from today when the loan is late already.
        awaitVoid(api().biblioPrelungire(tarziu.value(u"id_imprumut"_s).toInt()));
        // Seven days from 30 January give 6 February. Counted from the old due date they would
        // give 31 January.
        QCOMPARE(imprumutDupaInventar(109).value(u"data_scadenta"_s).toString(), u"2026-02-06"_s);
        QCOMPARE(imprumutDupaInventar(109).value(u"stare_efectiva"_s).toString(), u"activ"_s);
    }

    // A return wakes the title's waiting reservation, which then can be honoured.
    void returnWakesReservation()
    {
        // Lends the title's only copy, so the reservation below has to wait with 0 copies
        // available.
        await(api().biblioImprumutNou(kAna, 105));
        const int idRezervare = await(api().biblioRezervareNou(kPopa, kTitluMoara));
        QJsonObject rez = await(api().biblioRezervari(QString())).first();
        QCOMPARE(rez.value(u"stare"_s).toString(), u"activa"_s);
        QCOMPARE(rez.value(u"disp"_s).toInt(), 0);
        // Any refusal will do here; the check is only that the call does not go through while no
        // copy is free.
        QVERIFY(refuzBiblio([&] { await(api().biblioRezervareOnoreaza(idRezervare)); }) != u"<fără eșec>");

        // The loan is found by inventory number, since no loan id is passed. The reply names the
        // reservation that was woken.
        const QJsonObject retur = await(api().biblioRetur(std::nullopt, 105));
        QCOMPARE(retur.value(u"rezervare_trezita"_s).toObject().value(u"id_rezervare"_s).toInt(), idRezervare);
        // The list is read again because the earlier object is a snapshot and does not follow the
        // server.
        rez = await(api().biblioRezervari(QString())).first();
        QCOMPARE(rez.value(u"stare"_s).toString(), u"disponibila"_s);
        QCOMPARE(rez.value(u"disp"_s).toInt(), 1);

        await(api().biblioRezervareOnoreaza(idRezervare));
        // Honouring lends the copy to the reader who reserved it. Copy 105 has two loans by now,
        // and the helper returns the later one.
        QCOMPARE(imprumutDupaInventar(105).value(u"id_client"_s).toInt(), kPopa);
        // The default list drops an honoured reservation, but it is kept and still shows under
        // "toate".
        QVERIFY(await(api().biblioRezervari(QString())).isEmpty());
        QCOMPARE(await(api().biblioRezervari(u"toate"_s)).first().value(u"stare"_s).toString(), u"onorata"_s);
        // A return with nothing waiting carries no reservation.
        QVERIFY(await(api().biblioRetur(std::nullopt, 105)).value(u"rezervare_trezita"_s).isNull());
    }

    // A set whose title has no free copy is lent in part.
    void setLentInPart()
    {
        // Takes the first title's only copy away before the set is lent, while the textbook keeps
        // its free ones.
        await(api().biblioImprumutNou(kAna, 105));
        QJsonObject set{{u"nume"_s, u"Clasa a V-a"_s}, {u"titluri"_s, QJsonArray{kTitluMoara, kTitluManual}}};
        const int idSet = await(api().biblioSetSave(set));
        QCOMPARE(await(api().biblioSeturi()).first().value(u"nr_titluri"_s).toInt(), 2);
        const QJsonObject r = await(api().biblioImprumutSet(idSet, kPopa));
        QCOMPARE(r.value(u"imprumutate"_s).toInt(), 1);
        // What could not be lent comes back as titles, not ids, so it can be shown to the user as
        // it is.
        QCOMPARE(r.value(u"lipsa"_s).toArray(), QJsonArray{u"Moara cu noroc"_s});
        QCOMPARE(await(api().biblioImprumuturi(QString(), kPopa)).size(), 1);
    }

    // The roster of a year marks who reads already; enrolment makes the reader.
    void rosterAndEnrolment()
    {
        const QList<QJsonObject> roster = await(api().biblioRosterCauta(u"elev"_s, QString(), 5));
        QStringList inrolati;
        QString deInrolat;
        // Collects those who are readers already and picks the first person who is not, so the
        // enrolment below does not depend on one particular pupil.
        for (const QJsonObject &p : roster) {
            if (p.value(u"inrolat"_s).toInt() > 0)
                inrolati << p.value(u"cnp"_s).toString();
            else if (deInrolat.isEmpty())
                deInrolat = p.value(u"cnp"_s).toString();
        }
        QVERIFY(inrolati.contains(u"6090315047891"_s));
        QVERIFY(!deInrolat.isEmpty());
        awaitVoid(api().biblioClientInroleaza(u"elev"_s, deInrolat, 5));
        QCOMPARE(await(api().biblioClienti(deInrolat)).size(), 1);
        // Enrolling the same person again is refused, so no second reader is made for one CNP.
        QCOMPARE(refuzBiblio([&] { awaitVoid(api().biblioClientInroleaza(u"elev"_s, deInrolat, 5)); }),
                 u"Persoana este deja cititor al bibliotecii."_s);
        // A school year without a roster gives an empty list and no error.
        QVERIFY(await(api().biblioRosterCauta(u"elev"_s, QString(), 99)).isEmpty());
        QVERIFY(!await(api().biblioRosterCauta(u"cadru"_s, u"popa"_s, 5)).isEmpty());
    }

    // "q" looks through titles, authors, ISBNs, reader names and CNPs, without diacritics.
    void searches()
    {
        QCOMPARE(await(api().biblioTitluri(u"creanga"_s)).size(), 1);
        QCOMPARE(await(api().biblioTitluri(u"9789731234002"_s)).size(), 1);
        QCOMPARE(await(api().biblioClienti(u"turcanu"_s)).size(), 1);
        QCOMPARE(await(api().biblioClienti(u"1750314041014"_s)).size(), 1);
        // An empty search text does not restrict anything, so only the kind of reader filters
        // here.
        QCOMPARE(await(api().biblioClienti(QString(), u"cadru"_s)).size(), 1);
        // The search over loans needs one to find: it is matched by a word of the title and then
        // by the reader's name.
        await(api().biblioImprumutNou(kAna, 100));
        QCOMPARE(await(api().biblioImprumuturi(QString(), std::nullopt, u"amintiri"_s)).size(), 1);
        QCOMPARE(await(api().biblioImprumuturi(QString(), std::nullopt, u"georgescu"_s)).size(), 1);
        // This reader exists but has no loan, so the text is matched against loans and not against
        // the list of readers.
        QVERIFY(await(api().biblioImprumuturi(QString(), std::nullopt, u"popa"_s)).isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included after
// it, or the link fails.
QTEST_MAIN(TstBibliotecaDemo)
#include "tst_biblioteca_demo.moc"
