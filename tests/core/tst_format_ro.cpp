/*
 * Pins down how dates, amounts, quantities and counted nouns are written in Romanian form, and how
 * the server's ISO days are read. The functions under test take plain values and return a text, a
 * date or a flag, so the tests need no setup of their own and no order. Input that cannot be read
 * must come back unchanged, as an empty text or as an invalid QDate, depending on the function.
 */
#include "core/format_ro.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// QTest runs a slot once for each row of the slot with the same name and "_data"; a column must be
// fetched with the type it was added with.
class TestFormatRo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afisat");
        QTest::newRow("ISO day") << u"2026-01-26"_s << u"26.01.2026"_s;
        // Seconds are cut off, not rounded: 19:53:08 gives 19:53.
        QTest::newRow("ISO with seconds") << u"2026-12-16 19:53:08"_s << u"16.12.2026 19:53"_s;
        // The zone is not applied; 08:05 in UTC is shown as 08:05 whatever the machine's own zone.
        QTest::newRow("ISO with T and zone") << u"2026-03-12T08:05:00Z"_s << u"12.03.2026 08:05"_s;
        QTest::newRow("slashes") << u"20/02/2025"_s << u"20.02.2025"_s;
        // Outside the ISO form the day comes first, so 05-02 is 5 February and not 2 May.
        QTest::newRow("dashes") << u"05-02-2025"_s << u"05.02.2025"_s;
        QTest::newRow("already Romanian") << u"12.03.2026"_s << u"12.03.2026"_s;
        QTest::newRow("no such day stays") << u"2026-02-30"_s << u"2026-02-30"_s;
        QTest::newRow("other text stays") << u"-------"_s << u"-------"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void date()
    {
        QFETCH(QString, text);
        QFETCH(QString, afisat);
        QCOMPARE(format_ro::dataDinText(text), afisat);
    }

    // The server's day read by hand, as lists read it: the shape, then whether the day exists.
    void ziIso_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forma");
        QTest::addColumn<QDate>("zi");
        QTest::newRow("a day") << u"2026-01-20"_s << true << QDate(2026, 1, 20);
        // Only the first ten characters matter here, so whatever follows the day does not spoil
        // it.
        QTest::newRow("with a time") << u"2026-01-20 08:30:00"_s << true << QDate(2026, 1, 20);
        QTest::newRow("leap day") << u"2024-02-29"_s << true << QDate(2024, 2, 29);
        // The two answers part here: the shape is that of a day, but the date is invalid. A caller
        // that tests only the shape may still get no date.
        QTest::newRow("no such day") << u"2026-02-30"_s << true << QDate();
        QTest::newRow("month 13") << u"2026-13-01"_s << true << QDate();
        QTest::newRow("a letter in the day") << u"2026-01-2x"_s << false << QDate();
        // A number parser could take "+1" as 1, so each place must hold a digit.
        QTest::newRow("a sign in the month") << u"2026-+1-20"_s << false << QDate();
        QTest::newRow("slashes") << u"2026/01/20"_s << false << QDate();
        QTest::newRow("cut short") << u"2026-01-2"_s << false << QDate();
        // These are Arabic-Indic digits, which QChar::isDigit accepts; only 0 to 9 may count.
        QTest::newRow("non-ASCII digits") << u"\u0662\u0660\u0662\u0666-01-20"_s << false << QDate();
        QTest::newRow("empty") << QString() << false << QDate();
    }
    void ziIso()
    {
        QFETCH(QString, text);
        QFETCH(bool, forma);
        QFETCH(QDate, zi);
        QCOMPARE(format_ro::incepeCuZiIso(text), forma);
        QCOMPARE(format_ro::ziIso(text), zi);
    }

    // A day alone or with a time of the day is read by hand; any other text is left to the clock.
    void ziIsoCuOra_data()
    {
        // An invalid date here means that the text is not one to be read by hand, not that it
        // names no moment.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("zi");
        QTest::newRow("a day") << u"2026-01-20"_s << QDate(2026, 1, 20);
        QTest::newRow("hours and minutes") << u"2026-01-20T23:59"_s << QDate(2026, 1, 20);
        QTest::newRow("and seconds") << u"2026-01-20T00:00:00"_s << QDate(2026, 1, 20);
        // Reading only the first ten characters would give 20 January, while the moment belongs to
        // the 21st, so the hour has to be checked as well.
        QTest::newRow("24:00 is the next day's") << u"2026-01-20T24:00:00"_s << QDate();
        QTest::newRow("minute 60") << u"2026-01-20T10:60"_s << QDate();
        QTest::newRow("second 60") << u"2026-01-20T10:00:60"_s << QDate();
        // Stricter than ziIso, which takes the same day with a blank before the time.
        QTest::newRow("a blank for T") << u"2026-01-20 10:00:00"_s << QDate();
        QTest::newRow("a zone") << u"2026-01-20T10:00:00Z"_s << QDate();
        QTest::newRow("a fraction") << u"2026-01-20T10:00:00.5"_s << QDate();
        QTest::newRow("one-digit hour") << u"2026-01-20T1:00:00"_s << QDate();
        QTest::newRow("no such day") << u"2026-02-30T10:00"_s << QDate();
    }
    void ziIsoCuOra()
    {
        QFETCH(QString, text);
        QFETCH(QDate, zi);
        QCOMPARE(format_ro::ziIsoCuOra(text), zi);
    }

    // Written by hand as QDate writes "dd.MM.yyyy" (or with another separator), short years padded.
    void ziScrisa()
    {
        // QDate::toString serves as the reference, so the rare years are covered without expected
        // texts: year 999 must come out as 0999, and a year before our era must keep its sign.
        for (const QDate &zi : {QDate(2026, 1, 5), QDate(999, 12, 31), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(-44, 3, 15)}) {
            QCOMPARE(format_ro::data(zi), zi.toString(u"dd.MM.yyyy"_s));
            QCOMPARE(format_ro::data(zi, u'/'), zi.toString(u"dd/MM/yyyy"_s));
        }
        QCOMPARE(format_ro::data(QDate()), QString());
    }

    void zileSiMomente()
    {
        QCOMPARE(format_ro::data(QDate(2026, 3, 12)), u"12.03.2026"_s);
        QCOMPARE(format_ro::data(QDate()), QString());
        // The 41 seconds are dropped, and the hour 9 is padded to 09.
        QCOMPARE(format_ro::dataOra(QDateTime(QDate(2026, 3, 12), QTime(9, 5, 41))), u"12.03.2026 09:05"_s);
    }

    void sume_data()
    {
        QTest::addColumn<double>("valoare");
        QTest::addColumn<QString>("bani");
        QTest::newRow("thousands") << 3050.0 << u"3.050,00 lei"_s;
        QTest::newRow("under a thousand") << 272.5 << u"272,50 lei"_s;
        QTest::newRow("millions") << 1234567.891 << u"1.234.567,89 lei"_s;
        QTest::newRow("zero") << 0.0 << u"0,00 lei"_s;
        QTest::newRow("negative") << -1525.0 << u"-1.525,00 lei"_s;
        // The sign is decided after rounding: -0.001 becomes 0,00, without a minus.
        QTest::newRow("negative that rounds to zero") << -0.001 << u"0,00 lei"_s;
        // 0.125 is held exactly in binary, so it is a true half; rounding half to even would give
        // 0,12.
        QTest::newRow("rounds half up at cents") << 0.125 << u"0,13 lei"_s;
    }
    void sume()
    {
        QFETCH(double, valoare);
        QFETCH(QString, bani);
        QCOMPARE(format_ro::bani(valoare), bani);
    }

    void cantitati()
    {
        // Zeros after the comma are dropped, so 25.0 shows as 25, while 1250.125 below keeps its
        // three decimals.
        QCOMPARE(format_ro::cantitate(25.0, u"kg"_s), u"25 kg"_s);
        QCOMPARE(format_ro::cantitate(0.5, u"l"_s), u"0,5 l"_s);
        QCOMPARE(format_ro::cantitate(-0.5, u"l"_s), u"-0,5 l"_s);
        // Without a unit no blank may be left at the end.
        QCOMPARE(format_ro::cantitate(1250.125), u"1.250,125"_s);
        QCOMPARE(format_ro::numar(1500, 0), u"1.500"_s);
        // Not a number gives an empty text, so "nan" does not reach the screen.
        QCOMPARE(format_ro::numar(std::nan(""), 2), QString());
    }

    // The last two digits decide on "de": 1 to 19 go without it, 0 and 20 to 99 take it. So 119
    // gives "119 elevi" and 120 "120 de elevi", while 0 itself has no "de".
    void plurale_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0 elevi"_s;
        QTest::newRow("1") << qint64(1) << u"1 elev"_s;
        QTest::newRow("2") << qint64(2) << u"2 elevi"_s;
        QTest::newRow("19") << qint64(19) << u"19 elevi"_s;
        QTest::newRow("20") << qint64(20) << u"20 de elevi"_s;
        // The singular is for 1 alone; 101 ends in 01 but takes the plural.
        QTest::newRow("101") << qint64(101) << u"101 elevi"_s;
        QTest::newRow("119") << qint64(119) << u"119 elevi"_s;
        QTest::newRow("120") << qint64(120) << u"120 de elevi"_s;
        QTest::newRow("200") << qint64(200) << u"200 de elevi"_s;
        // 1500 ends in 00, so it takes "de", and the number is grouped with a dot as in the
        // amounts.
        QTest::newRow("1500") << qint64(1500) << u"1.500 de elevi"_s;
    }
    void plurale()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(format_ro::plural(n, u"elev"_s, u"elevi"_s), text);
    }
};

QTEST_MAIN(TestFormatRo)
#include "tst_format_ro.moc"
