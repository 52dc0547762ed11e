// The scholarships stand-in keeps each unit's months, rows and scholars, and refuses
// every id that is not the token's unit's.
#include "core/api/api_burse.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// ApiCore is a virtual base, so the most derived class must construct it. That is why the base URL
// goes straight to ApiCore and not through ApiBurse.
class ApiBurseDemo final : public ApiBurse
{
public:
    explicit ApiBurseDemo(QString base) : ApiCore(std::move(base)) {}
};

// Used both as the session's county and as the county sent with requests, so the two agree by
// default. The refusal test sends 8 to break that match.
constexpr int kJudetDemoBs = 7;

// A fresh unit of its own for each case: the stand-in's state is per unit.
struct UnitateBs
{
    // Sole ownership makes the struct move-only. It can be returned from unitate(), but the
    // helpers and lambdas take it by reference.
    std::unique_ptr<ApiBurseDemo> api;
    int id = 0;

    // Builds the identifying fields common to the posts. A luna of 0 leaves the month key out
    // altogether, which suits actions that address rows by id or a whole year.
    QJsonObject cheie(int an = 2025, int luna = 0) const
    {
        QJsonObject o{{u"id_unitate"_s, id}, {u"id_judet"_s, kJudetDemoBs}, {u"id_anul"_s, an}};
        if (luna > 0)
            o.insert(u"id_luna_anul"_s, luna);
        return o;
    }
    // The caller's fields are laid over the default keys, and insert() replaces a key already
    // there. So an_add with id_anul 2026 sends 2026 and not 2025, and a test can put another
    // unit's id or county in the body.
    QJsonObject post(const QString &action, QJsonObject campuri, int an = 2025, int luna = 0)
    {
        QJsonObject corp = cheie(an, luna);
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            corp.insert(it.key(), it.value());
        return await(api->bursePost(action, corp));
    }
    QJsonObject lista(int an, int luna)
    {
        // The initializer is positional: unit, county, year, month, then four more. The tests
        // below use the seventh for a CNP and the eighth for a pupil id, so reordering the fields
        // of ArgBurse would silently change these requests.
        ArgBurse args{id, kJudetDemoBs, an, luna, {}, {}, {}, {}};
        return await(api->getBurse(u"lista"_s, args));
    }
    // Ids come back in the order of the list, and the tests pick rows by index. The service sends
    // this id as a string, hence toString().toInt(); calling toInt() directly on a JSON string
    // would give 0.
    QList<int> ids(int an, int luna)
    {
        QList<int> ids;
        for (const QJsonValue &v : lista(an, luna).value(u"burse"_s).toArray())
            ids << v.toObject().value(u"id_burse_scolare"_s).toString().toInt();
        return ids;
    }
};

// Turns a failure into text that QCOMPARE can check: the status for a transport error ("403"), the
// message for an AppError. Other exceptions pass through.
QString refuzBs(const std::function<void()> &call)
{
    try {
        call();
    } catch (const net::TransportError &error) {
        return u"%1"_s.arg(error.status());
    } catch (const AppError &error) {
        return error.message();
    }
    // A call that succeeds yields this marker, which matches none of the expected texts, so a
    // missing refusal fails the comparison and shows why.
    return u"<fără eșec>"_s;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them on one instance, so the
// server fixture and the unit counter are shared by all cases. The cases stay independent because
// each opens its own units.
class TstBurseDemo : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Incremented before use, so the first unit is 301. It must not be reset between cases, or a
    // later case would meet the state an earlier one left.
    int m_urmatoareUnitate = 300;

    // Opens a session on the demo server for a new unit, then gives its token to a new client.
    // Only the session takes tip; the client is set to veridan3 in every case, so a request under
    // another tip still goes out and is judged by the server.
    UnitateBs unitate(const QString &tip = u"veridan3"_s)
    {
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = tip;
        session.mod = u"secretar"_s;
        session.idUnitate = ++m_urmatoareUnitate;
        session.cont = {{u"judet_id"_s, kJudetDemoBs}};
        UnitateBs u{std::make_unique<ApiBurseDemo>(m_demo.baseUrl()), session.idUnitate};
        u.api->setAuth(m_demo.server.openSession(session).token, u"dd"_s, UserType::veridan3);
        return u;
    }

private Q_SLOTS:
    // A year, then months opened once: each copies the previous one; September promotes.
    void monthsCopyAndPromote()
    {
        UnitateBs u = unitate();
        // Posted twice on purpose: the list below must hold 2026 once, and before 2025.
        u.post(u"an_add"_s, {{u"id_anul"_s, 2026}});
        u.post(u"an_add"_s, {{u"id_anul"_s, 2026}});
        ArgBurse args{u.id, kJudetDemoBs, {}, {}, {}, {}, {}, {}};
        const QJsonArray ani = await(u.api->getBurse(u"ani_luni"_s, args)).value(u"ani"_s).toArray();
        QCOMPARE(ani, (QJsonArray{QJsonObject{{u"id_anul"_s, 2026}}, QJsonObject{{u"id_anul"_s, 2025}}}));

        // A fresh unit starts with January and February 2025 open, so March is the first month to
        // add. Each opening copies the four grants of the month before.
        for (int luna = 3; luna <= 8; ++luna)
            QCOMPARE(u.post(u"luna_deschide"_s, {{u"zile_lucratoare"_s, 20}}, 2025, luna).value(u"copiati"_s), QJsonValue(4));
        QCOMPARE(refuzBs([&] { u.post(u"luna_deschide"_s, {{u"zile_lucratoare"_s, 20}}, 2025, 8); }),
                 u"Luna este deja deschisă."_s);
        // Of the four rows, 5 A, 5 B and 10 A move up to 6 A, 6 B and 11 A. The 8 A pupil counts
        // as a graduate and is not copied, which gives copiati 3, promovati 3 and absolventi 1.
        const QJsonObject sept = u.post(u"luna_deschide"_s, {{u"zile_lucratoare"_s, 16}}, 2025, 9);
        QCOMPARE(sept.value(u"copiati"_s), QJsonValue(3));
        QCOMPARE(sept.value(u"promovare"_s).toObject(),
                 (QJsonObject{{u"promovati"_s, 3}, {u"absolventi"_s, 1}}));
        const QJsonObject lista = u.lista(2025, 9);
        QCOMPARE(lista.value(u"zile_lucratoare"_s), QJsonValue(16));
        QCOMPARE(lista.value(u"ultima_deschisa"_s), QJsonValue(true));
        QStringList clase;
        for (const QJsonValue &v : lista.value(u"burse"_s).toArray())
            clase << v.toObject().value(u"clasa_eticheta"_s).toString();
        QCOMPARE(clase, (QStringList{u"6 A"_s, u"6 B"_s, u"11 A"_s}));
        // Opening September takes the last-month mark from August. October was never opened, which
        // shows as a missing day count and not as a zero.
        QVERIFY(!u.lista(2025, 8).value(u"ultima_deschisa"_s).toBool());
        QVERIFY(!u.lista(2025, 10).contains(u"zile_lucratoare"_s));
    }

    // The dry run changes nothing; only the last opened month can be cancelled.
    void cancelLastMonthOnly()
    {
        UnitateBs u = unitate();
        u.post(u"luna_deschide"_s, {{u"zile_lucratoare"_s, 21}}, 2025, 3);
        // With March open, February is refused even as a simulation, so the check on the last
        // month applies to the dry run too.
        QCOMPARE(refuzBs([&] { u.post(u"luna_anuleaza"_s, {{u"simulare"_s, 1}}, 2025, 2); }),
                 u"Se poate anula doar ultima lună deschisă."_s);
        // The dry run reports what would go: four grants, four pupils and their summed value. The
        // row count after it shows that March is still whole.
        const QJsonObject sim = u.post(u"luna_anuleaza"_s, {{u"simulare"_s, 1}}, 2025, 3);
        QCOMPARE(sim.value(u"burse"_s), QJsonValue(4));
        QCOMPARE(sim.value(u"elevi"_s), QJsonValue(4));
        QCOMPARE(sim.value(u"total"_s), QJsonValue(1525.0));
        QCOMPARE(u.ids(2025, 3).size(), 4);
        // Without the simulare field the cancellation is real. March then reads like a month never
        // opened, and February is the last open one again.
        QCOMPARE(u.post(u"luna_anuleaza"_s, {}, 2025, 3).value(u"burse_sterse"_s), QJsonValue(4));
        QVERIFY(u.ids(2025, 3).isEmpty());
        QVERIFY(!u.lista(2025, 3).contains(u"zile_lucratoare"_s));
        QCOMPARE(u.lista(2025, 2).value(u"ultima_deschisa"_s), QJsonValue(true));
    }

    // Manual values survive both recalculations; pupils with the whole month take the new days.
    void valuesDaysAndRecalculation()
    {
        UnitateBs u = unitate();
        const QList<int> ids = u.ids(2025, 2);   // merit 5 A, merit 5 B, social 8 A, study 10 A; 20 days
        // These two edits send no month, because the row ids alone identify the grants.
        u.post(u"burse_set_valoare"_s, {{u"ids"_s, QJsonArray{ids.at(0)}}, {u"valoare"_s, 123.5}});
        u.post(u"burse_set_zile"_s, {{u"ids"_s, QJsonArray{ids.at(1)}}, {u"zile"_s, 10}});
        QJsonArray burse = u.lista(2025, 2).value(u"burse"_s).toArray();
        QCOMPARE(burse.at(0).toObject().value(u"valid_corectie_manuala"_s), QJsonValue(u"1"_s));
        // Ten of 20 working days give 250.00, so the full monthly value behind this row is 500.
        QCOMPARE(burse.at(1).toObject().value(u"valoare"_s), QJsonValue(u"250.00"_s));

        // Three of the four rows are recalculated and the manual one is skipped. Only the ten-day
        // row changes value: 500 × 10 / 25 = 200. The full-month rows go from 20 days to 25 and
        // are still paid in full, so they don't count in schimbate.
        const QJsonObject r = u.post(u"luna_recalc"_s, {{u"zile_lucratoare"_s, 25}}, 2025, 2);
        QCOMPARE(r.value(u"zile_vechi"_s), QJsonValue(20));
        QCOMPARE(r.value(u"zile_nou"_s), QJsonValue(25));
        QCOMPARE(r.value(u"manuale"_s), QJsonValue(1));
        QCOMPARE(r.value(u"recalculate"_s), QJsonValue(3));
        QCOMPARE(r.value(u"schimbate"_s), QJsonValue(1));   // 10 of 25 days now
        burse = u.lista(2025, 2).value(u"burse"_s).toArray();
        QCOMPARE(burse.at(0).toObject().value(u"valoare"_s), QJsonValue(u"123.50"_s));
        // A row with fewer days than the month keeps its own 10 days; only the divisor changes.
        // The row checked after it had all 20 days and so follows the month to 25.
        QCOMPARE(burse.at(1).toObject().value(u"numar_zile"_s), QJsonValue(10));
        QCOMPARE(burse.at(1).toObject().value(u"valoare"_s), QJsonValue(u"200.00"_s));
        QCOMPARE(burse.at(2).toObject().value(u"numar_zile"_s), QJsonValue(25));
        QCOMPARE(u.lista(2025, 2).value(u"zile_lucratoare"_s), QJsonValue(25));
        // Recalculating again with the same day count finds each value already right, so nothing
        // is reported as changed.
        QCOMPARE(u.post(u"luna_recalc_valori"_s, {}, 2025, 2).value(u"schimbate"_s), QJsonValue(0));

        u.post(u"burse_sterge"_s, {{u"ids"_s, QJsonArray{ids.at(3)}}});
        QCOMPARE(u.ids(2025, 2).size(), 3);
    }

    // A move after the dry run, into later open months only when asked.
    void classMoves()
    {
        UnitateBs u = unitate();
        const QList<int> ianuarie = u.ids(2025, 1);
        // The simulation gives the current class and, for each later open month, how many grants a
        // move would also touch. Here that is one row in February. The check after it confirms
        // that January still says 5 A.
        const QJsonObject sim = u.post(u"clasa_muta"_s, {{u"ids"_s, QJsonArray{ianuarie.at(0)}}, {u"simulare"_s, 1}}, 2025, 1);
        QCOMPARE(sim.value(u"elevi"_s), QJsonValue(1));
        QCOMPARE(sim.value(u"clase_vechi"_s), QJsonValue(QJsonArray{u"5 A"_s}));
        QCOMPARE(sim.value(u"luni_urmatoare"_s),
                 QJsonValue(QJsonArray{QJsonObject{{u"luna"_s, 2}, {u"burse"_s, 1}}}));
        QCOMPARE(u.lista(2025, 1).value(u"burse"_s).toArray().at(0).toObject().value(u"clasa_eticheta"_s),
                 QJsonValue(u"5 A"_s));
        // The lower-case letter is stored in upper case, giving 5 C. With urmatoare false, the
        // same pupil's February row must stay in 5 A.
        const QJsonObject mutat = u.post(u"clasa_muta"_s,
                                         {{u"ids"_s, QJsonArray{ianuarie.at(0)}}, {u"clasa"_s, u""_s},
                                          {u"litera"_s, u"c"_s}, {u"urmatoare"_s, false}}, 2025, 1);
        QCOMPARE(mutat.value(u"modificate"_s), QJsonValue(1));
        QCOMPARE(mutat.value(u"clasa_noua"_s), QJsonValue(u"5 C"_s));
        QCOMPARE(u.lista(2025, 2).value(u"burse"_s).toArray().at(0).toObject().value(u"clasa_eticheta"_s),
                 QJsonValue(u"5 A"_s));
        // Renaming 5 B from January on, later months included.
        const QJsonObject redenumit = u.post(u"clasa_muta"_s,
                                             {{u"ids"_s, QJsonArray{ianuarie.at(1)}}, {u"clasa"_s, u"5"_s},
                                              {u"litera"_s, u"D"_s}, {u"urmatoare"_s, true}}, 2025, 1);
        // Two rows changed, one in January and one in February, since those are the only open
        // months of a fresh unit.
        QCOMPARE(redenumit.value(u"modificate"_s), QJsonValue(2));
        QCOMPARE(redenumit.value(u"luni"_s).toArray().size(), 2);
        QCOMPARE(u.lista(2025, 2).value(u"burse"_s).toArray().at(1).toObject().value(u"clasa_eticheta"_s),
                 QJsonValue(u"5 D"_s));
    }

    // A new scholar, found by CNP in the unit's own register, and one grant of a type a month.
    void scholarsAndGrants()
    {
        UnitateBs u = unitate();
        UnitateBs alta = unitate();
        const QString cnp = u"6010203400021"_s;
        // Takes the unit as a parameter so that the same CNP can be looked up in both registers. A
        // CNP that is not found is a normal answer with gasit false, not an error.
        const auto cauta = [&](UnitateBs &x) {
            ArgBurse args{x.id, kJudetDemoBs, {}, {}, {}, {}, cnp, {}};
            return await(x.api->getBurse(u"bursier_cauta"_s, args));
        };
        QCOMPARE(cauta(u).value(u"gasit"_s), QJsonValue(false));
        u.post(u"bursier_add"_s, {{u"numele"_s, u"Nou"_s}, {u"prenumele1"_s, u"Ana"_s}, {u"cnp"_s, cnp}});
        // The CNP alone decides a duplicate: this second post has no name, and it is still refused
        // with the duplicate message.
        QCOMPARE(refuzBs([&] { u.post(u"bursier_add"_s, {{u"cnp"_s, cnp}}); }), u"Există deja un bursier cu acest CNP."_s);
        const QJsonObject gasit = cauta(u);
        QCOMPARE(gasit.value(u"gasit"_s), QJsonValue(true));
        QCOMPARE(gasit.value(u"elev"_s).toObject().value(u"nume_complet"_s), QJsonValue(u"Nou Ana"_s));
        QCOMPARE(cauta(alta).value(u"gasit"_s), QJsonValue(false));

        // This id arrives as a JSON number, unlike id_burse_scolare, so it is read with toInt()
        // directly. If it were sent as a string, elev would be 0 and the grants below would name
        // no pupil.
        const int elev = gasit.value(u"elev"_s).toObject().value(u"id_elevi_bursieri"_s).toInt();
        const QJsonObject grant{{u"id_elev_bursier"_s, elev}, {u"id_tip_bursa"_s, 3}, {u"clasa"_s, u"7"_s},
                                {u"litera"_s, u"b"_s}, {u"numar_zile"_s, u""_s}};
        u.post(u"acorda"_s, grant, 2025, 2);
        QCOMPARE(refuzBs([&] { u.post(u"acorda"_s, grant, 2025, 2); }),
                 u"Elevul are deja o bursă de acest tip în luna aleasă."_s);
        // The test relies on the new grant being listed last. Its letter is again raised to upper
        // case, and its 20 days equal February's working days.
        const QJsonObject rand = u.lista(2025, 2).value(u"burse"_s).toArray().last().toObject();
        QCOMPARE(rand.value(u"clasa_eticheta"_s), QJsonValue(u"7 B"_s));
        QCOMPARE(rand.value(u"numar_zile"_s), QJsonValue(20));
        QCOMPARE(rand.value(u"numele"_s), QJsonValue(u"Nou"_s));
        // The other unit cannot grant this unit's scholar.
        QCOMPARE(refuzBs([&] { alta.post(u"acorda"_s, grant, 2025, 2); }), u"403"_s);
    }

    // Another unit's ids, county or rows, and a teacher's token: 403 with a message.
    void otherUnitsRefused()
    {
        UnitateBs u = unitate();
        UnitateBs alta = unitate();
        const int randAlt = alta.ids(2025, 1).first();
        const QString inainte = QString::number(alta.ids(2025, 1).size());
        // The body carries the caller's own unit and county, and only the row id is foreign. The
        // 403 therefore shows that the owner of each row is checked, not just the keys.
        QCOMPARE(refuzBs([&] { u.post(u"burse_sterge"_s, {{u"ids"_s, QJsonArray{randAlt}}}); }), u"403"_s);
        QCOMPARE(refuzBs([&] { u.post(u"burse_set_valoare"_s, {{u"ids"_s, QJsonArray{randAlt}}, {u"valoare"_s, 1}}); }),
                 u"403"_s);
        // The field given here replaces the unit id set by cheie(), so the body claims a unit that
        // the token does not belong to. The next line does the same with the county.
        QCOMPARE(refuzBs([&] { u.post(u"an_add"_s, {{u"id_unitate"_s, alta.id}, {u"id_anul"_s, 2030}}); }), u"403"_s);
        QCOMPARE(refuzBs([&] { u.post(u"an_add"_s, {{u"id_judet"_s, 8}, {u"id_anul"_s, 2030}}); }), u"403"_s);
        // The count is compared before and after, so a delete that answered 403 but still removed
        // the row would be caught.
        QCOMPARE(QString::number(alta.ids(2025, 1).size()), inainte);

        ArgBurse altaUnitate{alta.id, kJudetDemoBs, 2025, 1, {}, {}, {}, {}};
        QCOMPARE(refuzBs([&] { await(u.api->getBurse(u"lista"_s, altaUnitate)); }), u"403"_s);
        // This session asks about nothing foreign: the cadre type alone is enough for the refusal,
        // even for the lookups.
        UnitateBs profesor = unitate(u"cadre"_s);
        QCOMPARE(refuzBs([&] { await(profesor.api->getBurse(u"lookups"_s)); }), u"403"_s);
        // The refusal carries its message in the body.
        try {
            // Repeated without refuzBs, which keeps only the status, because the reply's JSON body
            // is needed here.
            u.post(u"burse_sterge"_s, {{u"ids"_s, QJsonArray{randAlt}}});
        } catch (const net::TransportError &error) {
            QVERIFY(error.reply()->isObject());
            QVERIFY(error.reply()->object().value(u"message"_s).toString().startsWith(u"Acces interzis"_s));
        }
    }

    // Documents name pupils only by CNP: one the unit does not hold for that month is refused,
    // and a month without rows gives no bytes.
    void documentsTakeOnlyTheUnitsPupils()
    {
        UnitateBs u = unitate();
        UnitateBs alta = unitate();
        ArgBurse args{u.id, kJudetDemoBs, 2025, 1, {}, {}, {}, {}};
        // The rows read here are sent back as the content of the document, so the test goes
        // through the same round trip as a real caller.
        const QJsonArray stat = await(u.api->getBurse(u"stat_plata"_s, args)).value(u"rows"_s).toArray();
        QCOMPARE(stat.size(), 4);
        ArgBurse argsAlta{alta.id, kJudetDemoBs, 2025, 1, {}, {}, {}, {}};
        const QJsonArray statAlta = await(alta.api->getBurse(u"stat_plata"_s, argsAlta)).value(u"rows"_s).toArray();

        ArgBurseDocument doc;
        doc.idLunaAnul = 1;
        // Two of the four rows in reverse order: a document may hold a subset, in an order chosen
        // by the caller.
        doc.stat = QJsonArray{stat.at(1), stat.at(0)};
        // A PDF starts with "%PDF". An xlsx file is a ZIP archive and so starts with "PK". The
        // contents are not checked further.
        QVERIFY(await(u.api->getBurseBytes(u"pdf"_s, 2025, kJudetDemoBs, u.id, u"stat_plata"_s, doc)).startsWith("%PDF"));
        QVERIFY(await(u.api->getBurseBytes(u"xlsx"_s, 2025, kJudetDemoBs, u.id, u"stat_plata"_s, doc)).startsWith("PK"));
        // Another unit's pupil, even with this unit's amount, is not printed.
        QJsonObject strain = statAlta.at(0).toObject();
        strain.insert(u"valoare"_s, u"9999"_s);
        // One valid row next to a foreign one: the whole document is refused, rather than printed
        // without the foreign pupil.
        doc.stat = QJsonArray{stat.at(0), strain};
        QCOMPARE(refuzBs([&] { await(u.api->getBurseBytes(u"pdf"_s, 2025, kJudetDemoBs, u.id, u"stat_plata"_s, doc)); }),
                 u"403"_s);
        ArgBurseDocument burse;
        burse.burse = QJsonArray{strain};
        QCOMPARE(refuzBs([&] { await(u.api->getBurseBytes(u"pdf"_s, 2025, kJudetDemoBs, u.id, u"burse"_s, burse)); }),
                 u"403"_s);
        // May is not open in a fresh unit. An empty result is a success with zero bytes, so a
        // caller must check the size before saving a file.
        ArgBurseDocument gol;
        gol.idLunaAnul = 5;
        gol.stat = QJsonArray{};
        QVERIFY(await(u.api->getBurseBytes(u"pdf"_s, 2025, kJudetDemoBs, u.id, u"stat_plata"_s, gol)).isEmpty());
        QVERIFY(await(u.api->getBurseBytes(u"xlsx"_s, 2025, kJudetDemoBs, u.id, u"xml"_s, gol)).isEmpty());
        // No document is passed, so the foreign unit id in the request is what gets refused.
        QCOMPARE(refuzBs([&] { await(u.api->getBurseBytes(u"pdf"_s, 2025, kJudetDemoBs, alta.id, u"verificare"_s)); }),
                 u"403"_s);
    }

    // One file a month: generated under a number, fetched as well-formed XML whatever the names
    // hold, refused a second time until deleted; the suggested number moves on.
    void treasuryFileLifecycle()
    {
        UnitateBs u = unitate();
        ArgBurse elevi{u.id, kJudetDemoBs, 2025, {}, {}, {}, {}, {}};
        const QJsonObject primul = await(u.api->getBurse(u"elevi_bursieri"_s, elevi)).value(u"elevi"_s).toArray().at(0).toObject();
        // The characters &, < and > must be escaped in XML, and the Romanian letters and quotes
        // must survive the encoding. The test later looks for this exact text among the
        // beneficiaries.
        const QString nume = u"Șerban & <Fiii> „Ăî”"_s;
        // The first name is cleared so that the beneficiary's full name is exactly nume, with
        // nothing added to it.
        await(finishedTask(u.api->burseElevUpdate({{u"numele"_s, nume}, {u"prenumele1"_s, QString()}},
                                                  primul.value(u"id_elevi_bursieri"_s).toInt(), kJudetDemoBs, u.id)));
        u.post(u"trez_config_save"_s, {{u"xml_nume_ip"_s, u"  Școala <1> & Co  "_s}, {u"xml_obs"_s, QString()}});
        // 46 characters is one over the limit of 45, so this checks the boundary itself.
        QCOMPARE(refuzBs([&] { u.post(u"trez_config_save"_s, {{u"xml_obs"_s, QString(46, u'x')}}); }),
                 u"Explicațiile au cel mult 45 de caractere."_s);
        ArgBurse luna{u.id, kJudetDemoBs, 2025, 2, {}, {}, {}, {}};
        // Before generation the status request answers normally with exista false, while fetching
        // the file itself gives 404.
        QCOMPARE(await(u.api->getBurse(u"xml_status"_s, luna)).value(u"exista"_s), QJsonValue(false));
        QCOMPARE(refuzBs([&] { await(u.api->getBurseXmlBytes(2025, kJudetDemoBs, u.id, 2)); }), u"404"_s);
        QCOMPARE(refuzBs([&] { u.post(u"xml_genereaza"_s, {{u"nr_document"_s, 0}}, 2025, 2); }), u"Număr document invalid."_s);
        const QJsonObject generat = u.post(u"xml_genereaza"_s, {{u"nr_document"_s, 7}}, 2025, 2);
        // numar is the count of February's grants, not the document number, which is 7. It is 4
        // again after the file is regenerated under number 8.
        QCOMPARE(generat.value(u"numar"_s), QJsonValue(4));
        // Only the first 20 characters of the message are compared; the rest of its text is left
        // open.
        QCOMPARE(refuzBs([&] { u.post(u"xml_genereaza"_s, {{u"nr_document"_s, 8}}, 2025, 2); }).left(20),
                 u"Fișierul XML al luni"_s);
        const QJsonObject status = await(u.api->getBurse(u"xml_status"_s, luna));
        QCOMPARE(status.value(u"exista"_s), QJsonValue(true));
        // The refused attempt with number 8 must not overwrite the stored 7. The suggestion is the
        // stored number plus one.
        QCOMPARE(status.value(u"info"_s).toObject().value(u"xml_nr_document"_s), QJsonValue(7));
        QCOMPARE(status.value(u"urmator_nr"_s), QJsonValue(8));

        const QByteArray xml = await(u.api->getBurseXmlBytes(2025, kJudetDemoBs, u.id, 2));
        QVERIFY(xml.startsWith("<?xml"));
        QXmlStreamReader cititor(xml);
        QStringList beneficiari;
        QString platitor;
        // atEnd() also becomes true on a parse error, so the loop ends on malformed XML as well.
        // The hasError() check after it is what tells the two endings apart.
        while (!cititor.atEnd()) {
            cititor.readNext();
            if (cititor.isStartElement() && cititor.name() == u"beneficiar")
                beneficiari << cititor.readElementText();
            else if (cititor.isStartElement() && cititor.name() == u"nume_ip")
                platitor = cititor.readElementText();
        }
        QVERIFY2(!cititor.hasError(), qPrintable(cititor.errorString()));
        QVERIFY(beneficiari.contains(nume));
        // The spaces around the saved name are trimmed, while its markup characters come back
        // unchanged after parsing.
        QCOMPARE(platitor, u"Școala <1> & Co"_s);

        // Deleting frees the month. A second delete is refused because nothing is left, and
        // generation then works again under number 8.
        u.post(u"xml_sterge"_s, {}, 2025, 2);
        QCOMPARE(refuzBs([&] { u.post(u"xml_sterge"_s, {}, 2025, 2); }), u"Nu există fișier XML pentru luna aleasă."_s);
        QCOMPARE(u.post(u"xml_genereaza"_s, {{u"nr_document"_s, 8}}, 2025, 2).value(u"numar"_s), QJsonValue(4));
    }

    // Local values and pupils' records are the unit's own: another unit's ids are refused.
    void valuesAndRecordsStayInTheUnit()
    {
        UnitateBs u = unitate();
        UnitateBs alta = unitate();
        // An id_valoare of 0 adds a new value; a non-zero id, as used further down, addresses an
        // existing one.
        alta.post(u"valoare_cl_save"_s, {{u"id_valoare"_s, 0}, {u"id_tip_bursa"_s, 1}, {u"valoare"_s, 150.5},
                                         {u"luna_start"_s, 1}, {u"luna_stop"_s, 6}});
        ArgBurse an{alta.id, kJudetDemoBs, 2025, {}, {}, {}, {}, {}};
        const QJsonObject valori = await(alta.api->getBurse(u"valori_lista"_s, an));
        QCOMPARE(valori.value(u"nationale"_s).toArray().size(), 3);
        const QJsonArray locale = valori.value(u"locale"_s).toArray();
        QCOMPARE(locale.size(), 1);
        // Amounts come back as text with two decimals, so 150.5 is compared as "150.50".
        QCOMPARE(locale.at(0).toObject().value(u"valoare"_s), QJsonValue(u"150.50"_s));
        const int idValoare = locale.at(0).toObject().value(u"id_burse_valori_cl"_s).toString().toInt();
        QCOMPARE(refuzBs([&] { u.post(u"valoare_cl_delete"_s, {{u"id_valoare"_s, idValoare}}); }), u"403"_s);
        // With an existing id this would be an edit. It is refused because the value belongs to
        // the other unit, although the body carries the caller's own keys.
        QCOMPARE(refuzBs([&] {
                     u.post(u"valoare_cl_save"_s, {{u"id_valoare"_s, idValoare}, {u"id_tip_bursa"_s, 1}, {u"valoare"_s, 1},
                                                   {u"luna_start"_s, 1}, {u"luna_stop"_s, 12}});
                 }),
                 u"403"_s);
        // The owner can still delete the value, so the refusals above were about ownership and not
        // about a bad id.
        alta.post(u"valoare_cl_delete"_s, {{u"id_valoare"_s, idValoare}});
        QVERIFY(await(alta.api->getBurse(u"valori_lista"_s, an)).value(u"locale"_s).toArray().isEmpty());

        const int elevAlt = await(alta.api->getBurse(u"elevi_bursieri"_s, an))
                                .value(u"elevi"_s).toArray().at(0).toObject().value(u"id_elevi_bursieri"_s).toInt();
        QCOMPARE(refuzBs([&] { await(finishedTask(u.api->burseElevUpdate({{u"cont_bancar"_s, QString()}}, elevAlt, kJudetDemoBs, u.id))); }),
                 u"403"_s);
        ArgBurse detalii{u.id, kJudetDemoBs, 2025, {}, {}, {}, {}, elevAlt};
        // Reading a foreign pupil's details gives 404, while the update above gives 403.
        QCOMPARE(refuzBs([&] { await(u.api->getBurse(u"elev_detalii"_s, detalii)); }), u"404"_s);
    }

    // The lookups need no unit, year or month in the request. The list of facilities must include
    // clasa_muta, the same name as the action that classMoves posts.
    void lookupsList()
    {
        UnitateBs u = unitate();
        const QJsonObject l = await(u.api->getBurse(u"lookups"_s));
        QCOMPARE(l.value(u"tip_burse"_s).toArray().size(), 3);
        QCOMPARE(l.value(u"banci"_s).toArray().size(), 3);
        QVERIFY(l.value(u"facilitati"_s).toArray().contains(u"clasa_muta"_s));
    }
};

// The test class is declared in a source file, so the moc output has to be included at the end,
// after the class is complete. Without it the meta-object code would be missing at link time.
QTEST_MAIN(TstBurseDemo)
#include "tst_burse_demo.moc"
