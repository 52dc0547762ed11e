/*
 * Checks how LimiteData reads typed dates, holds a date inside its first and last day, and judges
 * a pair of dates. Both data-driven slots use the school year that starts in 2025, so their
 * results do not depend on the day of the run. Error messages are compared in full, so rewording
 * one fails here; an empty message stands for an accepted input.
 */
#include "core/limite_data.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLimiteData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row expects either a date with no message or a message with no date. The messages
    // separate four cases: nothing typed, wrong form, right form but no such day, and a real day
    // outside the limits.
    void readsTypedDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDate>>("data");
        QTest::addColumn<QString>("eroare");
        const QString inAfara = u"Alegeți o dată între 01.09.2025 și 31.08.2026."_s;
        const QString forma = u"Data trebuie scrisă ca zz.ll.aaaa, de exemplu 15.09.2025."_s;
        QTest::newRow("inside") << u"15.09.2025"_s << std::optional(QDate(2025, 9, 15)) << QString();
        QTest::newRow("one-digit day and month") << u"3.2.2026"_s << std::optional(QDate(2026, 2, 3)) << QString();
        QTest::newRow("blanks around") << u"  01.10.2025 "_s << std::optional(QDate(2025, 10, 1)) << QString();
        QTest::newRow("first day") << u"01.09.2025"_s << std::optional(QDate(2025, 9, 1)) << QString();
        QTest::newRow("last day") << u"31.08.2026"_s << std::optional(QDate(2026, 8, 31)) << QString();
        // Together with the two rows above, this one and the next show that both limits are
        // inclusive: 01.09.2025 is accepted and 31.08.2025 is not.
        QTest::newRow("day before") << u"31.08.2025"_s << std::optional<QDate>() << inAfara;
        QTest::newRow("day after") << u"01.09.2026"_s << std::optional<QDate>() << inAfara;
        // The form is right but the calendar has no such day, so the message repeats the typed
        // text instead of naming the limits.
        QTest::newRow("no such day") << u"30.02.2026"_s << std::optional<QDate>()
                                     << u"Data 30.02.2026 nu există în calendar."_s;
        QTest::newRow("month 13") << u"01.13.2025"_s << std::optional<QDate>()
                                  << u"Data 01.13.2025 nu există în calendar."_s;
        QTest::newRow("ISO form") << u"2025-09-15"_s << std::optional<QDate>() << forma;
        // Day and month may have one digit, as in 3.2.2026, but the year needs four, so no century
        // has to be guessed.
        QTest::newRow("two-digit year") << u"15.09.25"_s << std::optional<QDate>() << forma;
        QTest::newRow("slashes") << u"15/09/2025"_s << std::optional<QDate>() << forma;
        QTest::newRow("letters") << u"azi"_s << std::optional<QDate>() << forma;
        QTest::newRow("trailing text") << u"15.09.2025x"_s << std::optional<QDate>() << forma;
        QTest::newRow("empty") << QString() << std::optional<QDate>() << u"Introduceți data (zz.ll.aaaa)."_s;
    }
    void readsTypedDates()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QDate>, data);
        QFETCH(QString, eroare);
        const LimiteData::Citire c = LimiteData::anScolar(2025).citeste(text);
        QCOMPARE(c.data, data);
        QCOMPARE(c.eroare, eroare);
    }

    void schoolYearAndDefaultLimits()
    {
        // School year n runs from 1 September of n to 31 August of n + 1.
        const LimiteData an = LimiteData::anScolar(2025);
        QCOMPARE(an.prima(), QDate(2025, 9, 1));
        QCOMPARE(an.ultima(), QDate(2026, 8, 31));
        const LimiteData implicite = LimiteData::implicite();
        QCOMPARE(implicite.prima(), QDate(2015, 1, 1));
        QCOMPARE(implicite.ultima(), QDate(2100, 1, 1));
        // A leap day inside a school year is a real day.
        QCOMPARE(LimiteData::anScolar(2027).citeste(u"29.02.2028"_s).data, std::optional(QDate(2028, 2, 29)));
        // February 2027 falls inside school year 2026, but 2027 is not a leap year, so the
        // calendar refuses the day, not the limits.
        QVERIFY(!LimiteData::anScolar(2026).citeste(u"29.02.2027"_s).data);
    }

    void clampsAndSwapsLimits()
    {
        const LimiteData l(QDate(2026, 6, 30), QDate(2026, 1, 1));   // given the wrong way round
        QCOMPARE(l.prima(), QDate(2026, 1, 1));
        QCOMPARE(l.ultima(), QDate(2026, 6, 30));
        QCOMPARE(l.limiteaza(QDate(2025, 12, 31)), QDate(2026, 1, 1));
        QCOMPARE(l.limiteaza(QDate(2026, 7, 1)), QDate(2026, 6, 30));
        QCOMPARE(l.limiteaza(QDate(2026, 3, 3)), QDate(2026, 3, 3));
        // An invalid date is moved to the first limit, so the result is a usable date, although
        // contine() does not count an invalid date as inside.
        QCOMPARE(l.limiteaza(QDate()), QDate(2026, 1, 1));
        QVERIFY(!l.contine(QDate()));
    }

    void checksRanges_data()
    {
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("pana");
        QTest::addColumn<QString>("eroare");
        const QString inAfara = u"Alegeți o dată între 01.09.2025 și 31.08.2026."_s;
        QTest::newRow("ordered") << QDate(2025, 9, 15) << QDate(2025, 12, 20) << QString();
        QTest::newRow("one day") << QDate(2025, 10, 1) << QDate(2025, 10, 1) << QString();
        // Both ends lie inside the school year, so only their order can be at fault. Equal ends,
        // as in the row above, are accepted.
        QTest::newRow("reversed") << QDate(2025, 12, 20) << QDate(2025, 9, 15)
                                  << u"Data de început nu poate fi după data de sfârșit."_s;
        QTest::newRow("start outside") << QDate(2025, 8, 31) << QDate(2025, 9, 15) << inAfara;
        QTest::newRow("end outside") << QDate(2025, 9, 15) << QDate(2026, 9, 1) << inAfara;
        // An invalid QDate gets the same message as a date outside the limits.
        QTest::newRow("missing end") << QDate(2025, 9, 15) << QDate() << inAfara;
    }
    void checksRanges()
    {
        QFETCH(QDate, de);
        QFETCH(QDate, pana);
        QFETCH(QString, eroare);
        QCOMPARE(LimiteData::anScolar(2025).verificaInterval(de, pana), eroare);
    }
};

// The slots only compute dates and texts, so a QCoreApplication without a GUI platform is enough.
QTEST_GUILESS_MAIN(TestLimiteData)
#include "tst_limite_data.moc"
