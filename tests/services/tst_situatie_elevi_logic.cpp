/*
 * Checks how observations about pupils are turned into one row of counts per pupil, through
 * periods, columns, filters and ordering. Small builders make pupils, periods and moments in 2026,
 * and clasaPatruElevi joins them into a class that several tests share. agregaSituatie takes such
 * data with a FiltruSituatie, and the tests read its rows back; the periods and columns that a
 * filter can name are tested on their own first. The data is held in memory, so no test depends on
 * today's date.
 */
#include "core/diriginte/situatie_elevi_logic.h"
#include "observatii_fixtura.h"

#include <QStandardPaths>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;


namespace {

using observatii_fixtura::obs;

// The hour defaults to 10:00 for tests where only the day counts. Two calls with the same day give
// the same moment, which observatiiNouaIntai uses for its tie.
QDateTime laData(int luna, int zi, int ora = 10, int minut = 0)
{
    return QDateTime(QDate(2026, luna, zi), QTime(ora, minut));
}

ObsElev elevClasa(const QString &cnp, const QString &nume, bool activ = true)
{
    return ObsElev{cnp, nume, u"a VII-a A"_s, activ};
}

// No start and no stop means no limit, and this is also the one kind of period that accepts an
// observation without a date.
Perioada totAnul() { return Perioada(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt); }

// Both ends belong to the period, so 1 and 31 March are inside it.
Perioada modulMartie() { return Perioada(u"modul3"_s, u"Modulul 3"_s, QDate(2026, 3, 1), QDate(2026, 3, 31)); }

// Reduces the rows to names in their order, so that one comparison checks both which pupils are
// left and how they are sorted.
QStringList numeRanduri(const QList<RandSituatie> &randuri)
{
    QStringList out;
    for (const RandSituatie &r : randuri)
        out.append(r.elev.nume);
    return out;
}

// Four pupils (the third has left the class) and an observation for nobody of them.
SituatieDate clasaPatruElevi()
{
    // Each pupil stands for a case: Ana has mixed types in two columns, Bogdan has nothing, Carmen
    // is inactive but still has a negative, and Dan's only observation is undated. The last
    // observation belongs to "9", who is not in the list. Entries that name no discipline fall
    // under "Matematică", which the expected columns rely on.
    SituatieDate d;
    d.elevi = {elevClasa(u"1"_s, u"Ana"_s), elevClasa(u"2"_s, u"Bogdan"_s), elevClasa(u"3"_s, u"Carmen"_s, false), elevClasa(u"4"_s, u"Dan"_s)};
    d.observatii = {
        obs(u"1"_s, u"negativ"_s, laData(3, 2)),
        obs(u"1"_s, u"negativ"_s, laData(3, 3), {}, {}, u"Istorie"_s, u"Pop Ion"_s),
        obs(u"1"_s, u"pozitiv"_s, laData(3, 4)),
        obs(u"3"_s, u"negativ"_s, laData(3, 5)),
        obs(u"4"_s, u"mesaj"_s, std::nullopt),
        obs(u"9"_s, u"negativ"_s, laData(3, 6), {}, {}, u"Fizică"_s),
    };
    return d;
}

} // namespace

class TestSituatieEleviLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void autorSiColoana_data()
    {
        QTest::addColumn<QString>("disciplina");
        QTest::addColumn<QString>("profesor");
        QTest::addColumn<QString>("coloana");
        QTest::addColumn<QString>("autor");
        // The column is the discipline or, without one, "Prof. " and the teacher's name. With
        // neither, the prefix is left alone with its trailing space, while the author's text is
        // simply empty.
        QTest::newRow("discipline") << u"Matematică"_s << u"Ionescu Maria"_s << u"Matematică"_s << u"Matematică · Ionescu Maria"_s;
        QTest::newRow("teacher only") << QString() << u"Ionescu Maria"_s << u"Prof. Ionescu Maria"_s << u"Ionescu Maria"_s;
        QTest::newRow("neither") << QString() << QString() << u"Prof. "_s << QString();
    }

    void autorSiColoana()
    {
        QFETCH(QString, disciplina);
        QFETCH(QString, profesor);
        QFETCH(QString, coloana);
        QFETCH(QString, autor);
        const ObsSituatie o = obs(u"1"_s, u"mesaj"_s, std::nullopt, {}, {}, disciplina, profesor);
        QCOMPARE(o.coloana(), coloana);
        QCOMPARE(o.autor(), autor);
    }

    void numarare()
    {
        Numarare n;
        // The empty type counts as a message too, so the three messages are "mesaj", "altceva" and
        // the empty string. The total of 6 proves that none of the inputs was skipped.
        for (const QString &tip : {u"pozitiv"_s, u"negativ"_s, u"negativ"_s, u"mesaj"_s, u"altceva"_s, QString()})
            n.adauga(obs(u"1"_s, tip, std::nullopt));
        QCOMPARE(n.pozitive, 1);
        QCOMPARE(n.negative, 2);
        QCOMPARE(n.mesaje, 3); // an unexpected type counts as a message
        QCOMPARE(n.total(), 6);
    }

    void perioade()
    {
        const QList<ModulPerioada> module{{1, QDate(2025, 9, 8), QDate(2025, 10, 24)}, {2, QDate(2025, 11, 3), QDate(2026, 2, 6)}};
        // The current moment is passed in, so the week and the month can be checked against fixed
        // dates.
        const QList<Perioada> p = perioadeSituatie(module, laData(3, 12, 9)); // a Thursday
        QStringList chei;
        QStringList etichete;
        for (const Perioada &x : p) {
            chei.append(x.cheie());
            etichete.append(x.eticheta());
        }
        // The order is part of the contract: week, month, the modules as given, then the whole
        // year. contine picks its periods by these positions.
        QCOMPARE(chei, (QStringList{u"saptamana"_s, u"luna"_s, u"modul1"_s, u"modul2"_s, u"an"_s}));
        QCOMPARE(etichete, (QStringList{u"Săptămâna aceasta"_s, u"Luna aceasta"_s, u"Modulul 1"_s, u"Modulul 2"_s, u"Tot anul"_s}));
        // The week runs from Monday to today and not to Sunday: for Thursday 12 March it is 9 to
        // 12 March.
        QCOMPARE(p[0].start(), QDate(2026, 3, 9));
        QCOMPARE(p[0].stop(), QDate(2026, 3, 12));
        QCOMPARE(p[1].start(), QDate(2026, 3, 1));
        QCOMPARE(p[2].start(), QDate(2025, 9, 8));
        QCOMPARE(p[2].stop(), QDate(2025, 10, 24));
        QVERIFY(!p[4].start() && !p[4].stop());
    }

    // Which periods hold an observation made at `data` when today is `azi`.
    void contine_data()
    {
        QTest::addColumn<QDateTime>("azi");
        QTest::addColumn<std::optional<QDateTime>>("data");
        QTest::addColumn<bool>("saptamana");
        QTest::addColumn<bool>("luna");
        QTest::addColumn<bool>("modul");
        QTest::addColumn<bool>("an");
        // On a Monday the week has shrunk to one day, so yesterday is already outside it but still
        // in the month, which runs from 1 to 16 March.
        const QDateTime luni = laData(3, 16, 15); // Monday 16 March
        // On the 1st it is the other way round: the month is a single day, while the week began on
        // Monday 30 March. 31 March is therefore in the week but not in the month.
        const QDateTime intai = laData(4, 1, 15); // Wednesday 1 April
        QTest::newRow("Monday: earlier today") << luni << std::optional(laData(3, 16, 8)) << true << true << true << true;
        QTest::newRow("Monday: yesterday") << luni << std::optional(laData(3, 15, 23, 59)) << false << true << true << true;
        QTest::newRow("Monday: tomorrow") << luni << std::optional(laData(3, 17, 8)) << false << false << true << true;
        QTest::newRow("the 1st: earlier today") << intai << std::optional(laData(4, 1, 0, 1)) << true << true << false << true;
        QTest::newRow("the 1st: yesterday") << intai << std::optional(laData(3, 31, 12)) << true << false << true << true;
        QTest::newRow("the 1st: tomorrow") << intai << std::optional(laData(4, 2, 8)) << false << false << false << true;
        // Limits are compared by day, not by moment: 23:59 on the last day is still inside the
        // module, and 00:00 on the first day already is.
        QTest::newRow("module's last day, late") << luni << std::optional(laData(3, 31, 23, 59)) << false << false << true << true;
        QTest::newRow("module's first day, early") << luni << std::optional(laData(3, 1, 0, 0)) << false << true << true << true;
        QTest::newRow("before the module") << luni << std::optional(laData(2, 28, 23, 59)) << false << false << false << true;
        // An observation without a date cannot be placed in a bounded period, so only the whole
        // year holds it.
        QTest::newRow("undated") << luni << std::optional<QDateTime>() << false << false << false << true;
    }

    void contine()
    {
        QFETCH(QDateTime, azi);
        QFETCH(std::optional<QDateTime>, data);
        QFETCH(bool, saptamana);
        QFETCH(bool, luna);
        QFETCH(bool, modul);
        QFETCH(bool, an);
        // One module gives four periods, at the positions 0 week, 1 month, 2 module and 3 year.
        // The size is checked before they are indexed.
        const QList<Perioada> p = perioadeSituatie({{3, QDate(2026, 3, 1), QDate(2026, 3, 31)}}, azi);
        QCOMPARE(p.size(), 4);
        QCOMPARE(p[0].contine(data), saptamana);
        QCOMPARE(p[1].contine(data), luna);
        QCOMPARE(p[2].contine(data), modul);
        QCOMPARE(p[3].contine(data), an);
    }

    void coloane()
    {
        SituatieDate d = clasaPatruElevi();
        // A different case and a trailing space make this a column of its own: names are kept as
        // written, not trimmed or merged.
        d.observatii.append(obs(u"1"_s, u"mesaj"_s, laData(4, 2), {}, {}, u"matematică "_s));
        // Added before Tudor on purpose, so the expected order can only come from sorting. These
        // additions are dated in April, which also keeps them out of the March module checked
        // last.
        d.observatii.append(obs(u"1"_s, u"mesaj"_s, laData(4, 3), {}, {}, QString(), u"Țurcanu Ion"_s));
        d.observatii.append(obs(u"1"_s, u"mesaj"_s, laData(4, 3), {}, {}, QString(), u"Tudor Ana"_s));
        // Equal under Romanian order: kept both, first met first; Ț after every T.
        QCOMPARE(coloaneSituatie(d, std::nullopt),
                 (QStringList{u"Fizică"_s, u"Istorie"_s, u"Matematică"_s, u"matematică "_s, u"Prof. Tudor Ana"_s,
                              u"Prof. Țurcanu Ion"_s}));
        // The unknown pupil's observation still gives its column.
        QCOMPARE(coloaneSituatie(d, modulMartie()), (QStringList{u"Fizică"_s, u"Istorie"_s, u"Matematică"_s}));
    }

    void toateRandurile()
    {
        // With only a period given, the filter keeps all types and columns, asks for no minimum
        // and leaves the pupils in the data's order. Sorting by negatives would have put Carmen,
        // with 1, before Bogdan, with 0.
        const QList<RandSituatie> r = agregaSituatie(clasaPatruElevi(), FiltruSituatie{totAnul()});
        QCOMPARE(numeRanduri(r), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Carmen"_s, u"Dan"_s}));
        QCOMPARE(r[0].total.total(), 3);
        QCOMPARE(r[0].negative, 2);
        QCOMPARE(r[1].total.total(), 0);
        // A pupil without observations still gets a row, with zero counts and no columns.
        QVERIFY(r[1].peColoane.isEmpty());
        QVERIFY(!r[2].elev.activ);
        QCOMPARE(r[2].negative, 1);
        QCOMPARE(r[3].total.mesaje, 1); // undated, under the whole year
        // Fizică belongs to nobody's row.
        for (const RandSituatie &x : r)
            QCOMPARE(x.peColoana(u"Fizică"_s).total(), 0);
        // Columns in the order first met.
        QCOMPARE(r[0].peColoane.size(), 2);
        // Order of meeting, not alphabetical order, which would put "Istorie" first. This differs
        // from coloaneSituatie, whose list is sorted.
        QCOMPARE(r[0].peColoane[0].first, u"Matematică"_s);
        QCOMPARE(r[0].peColoane[0].second.negative, 1);
        QCOMPARE(r[0].peColoane[0].second.pozitive, 1);
        QCOMPARE(r[0].peColoana(u"Istorie"_s).negative, 1);
    }

    void undatedOnlyUnderTheYear()
    {
        // Dan's only observation has no date, so the module leaves him with nothing to count; his
        // row remains all the same.
        const QList<RandSituatie> r = agregaSituatie(clasaPatruElevi(), FiltruSituatie{modulMartie()});
        QCOMPARE(r[3].total.total(), 0);
        QVERIFY(r[3].observatii.isEmpty());
    }

    void filtre_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<std::optional<QString>>("coloana");
        QTest::addColumn<int>("minim");
        QTest::addColumn<QStringList>("elevi");
        QTest::addColumn<QList<int>>("negative");     // each row's `negative`
        QTest::addColumn<QList<int>>("totalNegative"); // each row's counted negatives
        QTest::addColumn<QList<int>>("total");
        // An empty optional stands for all columns. It is typed as std::optional<QString> because
        // a value streamed into a row must match its column's type exactly.
        const std::optional<QString> toate;
        // The minimum is held against all of a pupil's negatives, not just those that pass the
        // type filter. Ana's two negatives keep her in, although only her one positive is counted
        // and listed.
        QTest::newRow("positives, at least 2 negatives")
            << u"pozitiv"_s << toate << 2 << QStringList{u"Ana"_s} << QList<int>{2} << QList<int>{0} << QList<int>{1};
        // The column filter, unlike the type, does narrow the negatives: Ana has 2 in all but 1
        // under "Istorie", and that 1 is what the minimum is compared with.
        QTest::newRow("negatives of one column")
            << u"toate"_s << std::optional(u"Istorie"_s) << 1 << QStringList{u"Ana"_s} << QList<int>{1} << QList<int>{1}
            << QList<int>{1};
        QTest::newRow("column, every pupil")
            << u"negativ"_s << std::optional(u"Matematică"_s) << 0
            << QStringList{u"Ana"_s, u"Bogdan"_s, u"Carmen"_s, u"Dan"_s} << QList<int>{1, 0, 1, 0} << QList<int>{1, 0, 1, 0}
            << QList<int>{1, 0, 1, 0};
        // Ana and Carmen have enough negatives but no messages, so their rows stay with empty
        // counts. Dan has a message but no negative, and drops out.
        QTest::newRow("messages, at least 1 negative")
            << u"mesaj"_s << toate << 1 << QStringList{u"Ana"_s, u"Carmen"_s} << QList<int>{2, 1} << QList<int>{0, 0}
            << QList<int>{0, 0};
    }

    void filtre()
    {
        QFETCH(QString, tip);
        QFETCH(std::optional<QString>, coloana);
        QFETCH(int, minim);
        QFETCH(QStringList, elevi);
        QFETCH(QList<int>, negative);
        QFETCH(QList<int>, totalNegative);
        QFETCH(QList<int>, total);
        const QList<RandSituatie> r = agregaSituatie(clasaPatruElevi(), FiltruSituatie{totAnul(), tip, coloana, minim, false});
        QCOMPARE(numeRanduri(r), elevi);
        // The names were compared first, so the rows and the expected lists have the same length
        // here. The list of observations must also agree with the counted total, which ties the
        // two results together.
        for (qsizetype i = 0; i < r.size(); ++i) {
            QCOMPARE(r[i].negative, negative[i]);
            QCOMPARE(r[i].total.negative, totalNegative[i]);
            QCOMPARE(r[i].total.total(), total[i]);
            QCOMPARE(r[i].observatii.size(), total[i]);
        }
    }

    // 3, 0, 3 and 1 negatives in the data's order: the two threes in that order, then 1, then 0.
    void sortareNegative()
    {
        SituatieDate d;
        d.elevi = {elevClasa(u"a"_s, u"A"_s), elevClasa(u"b"_s, u"B"_s), elevClasa(u"c"_s, u"C"_s), elevClasa(u"d"_s, u"D"_s)};
        // Gives A and C three negatives each and D one; B gets none. The pairs name the pupils by
        // key, so the order of the observations does not decide the order of the rows.
        for (const auto &[cnp, n] : {std::pair(u"a"_s, 3), std::pair(u"c"_s, 3), std::pair(u"d"_s, 1)})
            for (int i = 0; i < n; ++i)
                d.observatii.append(obs(cnp, u"negativ"_s, laData(3, 2 + i)));
        // The last field turns on sorting by negatives. A and C tie at 3, so the sort has to be
        // stable to keep A first.
        QCOMPARE(numeRanduri(agregaSituatie(d, FiltruSituatie{totAnul(), u"toate"_s, std::nullopt, 0, true})),
                 (QStringList{u"A"_s, u"C"_s, u"D"_s, u"B"_s}));
        QCOMPARE(numeRanduri(agregaSituatie(d, FiltruSituatie{totAnul(), u"toate"_s, std::nullopt, 0, false})),
                 (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    }

    // Newest first, undated last, and the same moment in the data's order.
    void observatiiNouaIntai()
    {
        SituatieDate d;
        d.elevi = {elevClasa(u"1"_s, u"Ana"_s)};
        // The input is deliberately out of order, with the undated one first and the older before
        // the newer. The category serves only as a mark to recognise each observation by.
        d.observatii = {obs(u"1"_s, u"mesaj"_s, std::nullopt, u"fara data"_s),
                        obs(u"1"_s, u"mesaj"_s, laData(3, 2), u"veche"_s),
                        obs(u"1"_s, u"mesaj"_s, laData(3, 5), u"prima"_s),
                        obs(u"1"_s, u"mesaj"_s, laData(3, 5), u"a doua"_s)};
        QStringList ordine;
        const QList<RandSituatie> r = agregaSituatie(d, FiltruSituatie{totAnul()});
        for (const ObsSituatie &o : r.first().observatii)
            ordine.append(o.categorie);
        QCOMPARE(ordine, (QStringList{u"prima"_s, u"a doua"_s, u"veche"_s, u"fara data"_s}));
    }

    // A pupil listed twice: the later record, in the earlier place, with both records' observations.
    void cnpDublat()
    {
        SituatieDate d;
        // Observations are joined to pupils by the first field, so the repeated "1" must give one
        // row and not two that each count the same negative. The later record also brings its
        // inactive flag.
        d.elevi = {elevClasa(u"1"_s, u"Ana veche"_s), elevClasa(u"2"_s, u"Bogdan"_s), elevClasa(u"1"_s, u"Ana nouă"_s, false)};
        d.observatii = {obs(u"1"_s, u"negativ"_s, laData(3, 2))};
        const QList<RandSituatie> r = agregaSituatie(d, FiltruSituatie{totAnul()});
        QCOMPARE(numeRanduri(r), (QStringList{u"Ana nouă"_s, u"Bogdan"_s}));
        QVERIFY(!r[0].elev.activ);
        QCOMPARE(r[0].negative, 1);
    }

    // Every call starts from zero: nothing carries over between calls.
    void apeluriIndependente()
    {
        const SituatieDate d = clasaPatruElevi();
        const FiltruSituatie f{totAnul()};
        const QList<RandSituatie> a = agregaSituatie(d, f);
        const QList<RandSituatie> b = agregaSituatie(d, f);
        QCOMPARE(a[0].total.total(), b[0].total.total());
        // Comparing the two calls with each other is not enough, so the number itself is checked:
        // counts carried over from the first call would make this 4.
        QCOMPARE(b[0].negative, 2);
    }
};

QTEST_MAIN(TestSituatieEleviLogic)
#include "tst_situatie_elevi_logic.moc"
