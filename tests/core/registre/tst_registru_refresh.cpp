/*
 * Tests the run that takes register entries, fetches archives by CNP, turns them into a JSON text
 * of averages and uploads it, while counting the entries as written, skipped or failed.
 * ServerRefresh plays both ends: a test fills its sets and archives, gets a RefreshRegistru wired
 * to them, awaits proceseaza, then compares the counts with what the fake recorded. The summary
 * text and the CNP reader are called directly, with rows from the matching _data slot.
 */
#include "core/registre/registru_refresh.h"
#include "platform/system/app_error.h"
#include "services/date_servicii.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// A fake catalogue and register: archives by CNP, what was sent, the answers of the upload.
struct ServerRefresh
{
    // Filled before the run. A CNP that has no key here makes the fetch throw, which is how the
    // "no archive" case comes about.
    QMap<qint64, QJsonObject> arhive;
    QList<qint64> cerute;
    QList<std::pair<int, QString>> trimise;
    QSet<int> refuzate; // answered "skip"
    QSet<int> esuate;   // the upload fails

    // Both lambdas capture this, so the ServerRefresh has to outlive the returned object. The
    // tests declare it first, and it is therefore destroyed last.
    RefreshRegistru refresh(const NivelRegistru &nivel)
    {
        return RefreshRegistru(
            nivel,
            [this](qint64 cnp) -> QCoro::Task<QJsonObject> {
                // Recorded before the lookup, so cerute also shows the requests that end in an
                // exception.
                cerute.append(cnp);
                if (!arhive.contains(cnp))
                    throw AppError(u"Elevul nu are date în arhiva catalogului."_s);
                co_return arhive.value(cnp);
            },
            [this](int id, QString text) -> QCoro::Task<bool> {
                // The throw comes before the append: in countsEveryKindOfEntry id 6 fails and
                // leaves nothing in trimise, while id 5 is recorded and then answered false.
                if (esuate.contains(id))
                    throw AppError(u"Eroare."_s);
                trimise.append({id, text});
                co_return !refuzate.contains(id);
            });
    }
};

// The CNP goes in as text. The name is built from the id, so id 1 shows up as Elev1 in the
// progress text.
QJsonObject intrareRf(int id, const QString &cnp, int blocat = 0)
{
    return {{u"id"_s, id}, {u"cnp"_s, cnp}, {u"blocat"_s, blocat}, {u"nume"_s, QString(u"Elev"_s + QString::number(id))}};
}

constexpr qint64 kCnpRf = 5110314405017;

} // namespace

class TstRegistruRefresh final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ten entries, each ending in exactly one count: 1 written + 3 skipped + 6 errors = 10. An
    // error in one entry must not end the run, because the entries after it still have to be
    // counted.
    void countsEveryKindOfEntry()
    {
        ServerRefresh s;
        const QJsonObject brut = fixture(u"fm_brute_gim.json"_s);
        s.arhive.insert(kCnpRf, brut);
        s.arhive.insert(5110314405018, obj(R"({"cnp":5110314405018})"));  // no discipline
        s.arhive.insert(5110314405019, obj(R"({"arhiva":"stricat"})"));   // malformed
        s.arhive.insert(5110314405020, brut);                              // saved by hand: "skip"
        s.arhive.insert(5110314405021, brut);                              // the upload fails
        s.refuzate.insert(5);
        s.esuate.insert(6);
        const QList<QJsonObject> intrari{
            intrareRf(1, QString::number(kCnpRf)),
            intrareRf(2, QString::number(kCnpRf), 1),        // locked: skipped, nothing fetched
            intrareRf(3, u"5110314405018"_s),
            intrareRf(4, u"5110314405019"_s),
            intrareRf(5, u"5110314405020"_s),
            intrareRf(6, u"5110314405021"_s),
            intrareRf(7, u" 51103144 05022"_s),              // inner blank: an error, no request
            intrareRf(8, QString()),
            intrareRf(0, QString::number(kCnpRf)),           // no id
            intrareRf(9, u"5110314405099"_s),                 // no archive
        };
        RefreshRegistru r = s.refresh(NivelRegistru::pentruGimnazial());
        QStringList progres;
        r.laProgres = [&progres](const QString &t) { progres.append(t); };
        const RefreshRegistru::Contoare c = await(r.proceseaza(intrari));
        QCOMPARE(c.scrise, 1);
        QCOMPARE(c.sarite, 3);  // locked, no discipline, "skip"
        QCOMPARE(c.erori, 6);   // malformed, failed upload, bad CNP twice, no id, no archive
        // The order is compared too. kCnpRf stands in the entries with ids 1, 2 and 0 but is
        // requested once, so a locked entry and one without an id are settled without a request.
        QCOMPARE(s.cerute, (QList<qint64>{kCnpRf, 5110314405018, 5110314405019, 5110314405020, 5110314405021,
                                          5110314405099}));
        // Ids 1 and 5 reached the upload; 5 was answered false and so counts as skipped, not as
        // written.
        QCOMPARE(s.trimise.size(), 2);
        QCOMPARE(s.trimise.first().first, 1);
        // The expected text comes from the two helpers applied to the same archive, so this line
        // only ties the sent text to their result. The literal layout is pinned in
        // upperRegisterSendsItsOwnKeys.
        QCOMPARE(s.trimise.first().second, sitJson(randuriDinBrute(brut, NivelRegistru::pentruGimnazial()),
                                                    NivelRegistru::pentruGimnazial().chei));
        QVERIFY(s.trimise.first().second.startsWith(u"{\"discipline\":[{\"disc\":"_s));
        // The total is the length of the whole list, 10, although only six progress texts appear,
        // as many as there were requests.
        QCOMPARE(progres.first(), u"Se aduc mediile: 1/10 — Elev1"_s);
        QCOMPARE(progres.size(), 6);
    }

    void upperRegisterSendsItsOwnKeys()
    {
        ServerRefresh s;
        s.arhive.insert(kCnpRf, fixture(u"fm_brute_gim.json"_s)); // lower classes only: nothing for this register
        // The key 9|2020|22|901 joins id_unit_sc, id_an_scol, id_judetul and id_clasa_s in that
        // order; it ties the discipline list to its archive row.
        s.arhive.insert(5110314405018, obj(R"({"cnp":5110314405018,
            "arhiva":[{"id_unit_sc":9,"id_an_scol":2020,"id_judetul":22,"id_clasa_s":901,"media1":"9","media25":"10"}],
            "discipline_per_arh":{"9|2020|22|901":[{"ordine":1,"clasa_fm":"9","disciplina":"Fizică"}]}})"));
        RefreshRegistru r = s.refresh(NivelRegistru::pentruLiceal());
        const RefreshRegistru::Contoare c = await(
            r.proceseaza({intrareRf(1, QString::number(kCnpRf)), intrareRf(2, u"5110314405018"_s)}));
        QCOMPARE(c.sarite, 1);
        QCOMPARE(c.scrise, 1);
        QCOMPARE(s.trimise.size(), 1);
        // The discipline with ordine 1 takes media1, 9; media25, 10, comes out under PURTAREA; the
        // general average is (9 + 10) / 2 = 9.50. Class 9 fills its own column and the others stay
        // empty strings. Comparing text and not parsed JSON also fixes the key order, which a
        // QJsonObject would not keep.
        QCOMPARE(s.trimise.first().second,
                 uR"({"discipline":[{"disc":"FIZICĂ","9":"9","10":"","11":"","12":"","13":"","dif":""},)"
                 uR"({"disc":"PURTAREA","9":"10","10":"","11":"","12":"","13":"","dif":""},)"
                 uR"({"disc":"MEDIA GENERALĂ","9":"9.50","10":"","11":"","12":"","13":"","dif":""}]})"_s);
    }

    void stopsBeforeTheNextEntryWhenAskedTo()
    {
        ServerRefresh s;
        s.arhive.insert(kCnpRf, fixture(u"fm_brute_gim.json"_s));
        RefreshRegistru r = s.refresh(NivelRegistru::pentruGimnazial());
        int intrebari = 0;
        // Answers true to the first question and false to the second, so the run ends with entry 1
        // written and entry 2 not fetched.
        r.continua = [&intrebari] { return ++intrebari < 2; };
        const RefreshRegistru::Contoare c = await(
            r.proceseaza({intrareRf(1, QString::number(kCnpRf)), intrareRf(2, QString::number(kCnpRf))}));
        QCOMPARE(c.scrise, 1);
        QCOMPARE(s.cerute.size(), 1);
    }

    void summary_data()
    {
        QTest::addColumn<QJsonObject>("server");
        QTest::addColumn<int>("scrise");
        QTest::addColumn<int>("sarite");
        QTest::addColumn<int>("erori");
        QTest::addColumn<QString>("text");
        // Added and updated are printed even when the server gave no counts; departures, locked
        // entries and errors are left out when absent or zero.
        QTest::newRow("nothing") << QJsonObject{} << 0 << 0 << 0
                                 << u"Împrospătare: 0 adăugați, 0 actualizați · medii: 0 scrise, 0 sărite."_s;
        // actualizati comes as the string "230" here and must read like a number.
        QTest::newRow("every count")
            << obj(R"({"inserati":12,"actualizati":"230","plecati":3,"blocati":2})") << 225 << 17 << 1
            << u"Împrospătare: 12 adăugați, 230 actualizați, 3 plecați, 2 blocați (neatinși) · medii: 225 scrise, 17 sărite, 1 erori."_s;
        QTest::newRow("no one left")
            << obj(R"({"inserati":1,"actualizati":0,"plecati":0})") << 1 << 0 << 0
            << u"Împrospătare: 1 adăugați, 0 actualizați · medii: 1 scrise, 0 sărite."_s;
    }
    void summary()
    {
        QFETCH(QJsonObject, server);
        QFETCH(int, scrise);
        QFETCH(int, sarite);
        QFETCH(int, erori);
        QFETCH(QString, text);
        QCOMPARE(RefreshRegistru::rezumat(server, {scrise, sarite, erori}), text);
    }

    void cnpReading_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<qint64>("cnp"); // -1: none
        // Qt Test wants values of exactly the column's type, hence the explicit QJsonValue and
        // qint64 in these rows.
        QTest::newRow("digits") << QJsonValue(u"5110314405017"_s) << qint64(5110314405017);
        QTest::newRow("blanks around") << QJsonValue(u" 5110314405017 "_s) << qint64(5110314405017);
        // Thirteen digits stay below 2^53, so a double holds the CNP exactly.
        QTest::newRow("a number") << QJsonValue(5110314405017.0) << qint64(5110314405017);
        QTest::newRow("inner blank") << QJsonValue(u"511 0314405017"_s) << qint64(-1);
        QTest::newRow("letters") << QJsonValue(u"51103144O5017"_s) << qint64(-1);
        // If the sign were accepted, the result would be -5 and not the -1 that marks no value, so
        // this row cannot pass by accident.
        QTest::newRow("sign") << QJsonValue(u"-5"_s) << qint64(-1);
        QTest::newRow("empty") << QJsonValue(QString()) << qint64(-1);
        QTest::newRow("missing") << QJsonValue() << qint64(-1);
    }
    void cnpReading()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(qint64, cnp);
        const std::optional<qint64> citit = cnpIntreg(valoare);
        QCOMPARE(citit.value_or(-1), cnp);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstRegistruRefresh)
#include "tst_registru_refresh.moc"
