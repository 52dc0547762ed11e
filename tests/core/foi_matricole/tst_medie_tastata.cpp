/*
 * Checks the two validators for a typed average, which return a reason as text, or an empty text
 * when the cell is accepted. medie_fm::motiv is the strict one and takes a number in range, a
 * listed qualifier, a dash or nothing. medie_fm::motivCifra lets words through and refuses
 * mistyped figures, so "fb" fails the first and passes the second.
 */
#include "core/foi_matricole/medie_tastata.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A grade cell takes every form a transcript or a register holds (numbers with a comma or a
// point, the primary qualifiers, "-", nothing); a typo is named with its text.
class TstMedieTastata final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsAveragesAndQualifiers_data()
    {
        QTest::addColumn<QString>("text");
        // The brackets keep blanks visible in the row names and give the empty text a name too.
        // "7," shows that a comma with nothing after it is accepted.
        for (const QString &t : {u""_s, u"   "_s, u"-"_s, u" - "_s, u"9"_s, u"9,50"_s, u"9.50"_s, u" 10 "_s,
                                 u"10,00"_s, u"7,"_s, u"FB"_s, u"B"_s, u"S"_s, u"I"_s, u" FB "_s})
            QTest::newRow(qPrintable(u"[" + t + u"]")) << t;
    }
    void acceptsAveragesAndQualifiers()
    {
        QFETCH(QString, text);
        QCOMPARE(medie_fm::motiv(text), QString());
    }

    void namesATypo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        // %1 takes the trimmed text: " 8x " is quoted as „8x”.
        const QString niciuna = u"„%1” nu este o medie (ex. 9,50) și nici un calificativ (FB, B, S, I)."_s;
        QTest::newRow("letter O for a zero") << u"1O"_s << niciuna.arg(u"1O"_s);
        QTest::newRow("two commas") << u"9,5,0"_s << niciuna.arg(u"9,5,0"_s);
        QTest::newRow("qualifier in lower case") << u"fb"_s << niciuna.arg(u"fb"_s);
        QTest::newRow("a word") << u"Admis"_s << niciuna.arg(u"Admis"_s);
        QTest::newRow("trimmed in the text") << u" 8x "_s << niciuna.arg(u"8x"_s);
        QTest::newRow("zero") << u"0"_s << u"„0” nu este o medie: o medie e mai mare decât 0."_s;
        QTest::newRow("negative") << u"-7"_s << u"„-7” nu este o medie: o medie e mai mare decât 0."_s;
        // A text that reads as a number gets a reason about its range instead, quoted with the
        // comma or point as typed.
        QTest::newRow("above the scale") << u"10,33"_s << u"„10,33” nu este o medie: o medie e cel mult 10."_s;
        QTest::newRow("a hair above ten") << u"10.01"_s << u"„10.01” nu este o medie: o medie e cel mult 10."_s;
    }
    void namesATypo()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(medie_fm::motiv(text), motiv);
    }

    // A transcript's cell is free text; only a figure typed wrong is refused.
    void transcriptCellRefusesOnlyAMistypedFigure_data()
    {
        // The refused texts here open with a digit: "1O" fails, while "scutit" passes though it is
        // no average either.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refuzat");
        QTest::newRow("a word") << u"scutit"_s << false;
        QTest::newRow("a lower-case qualifier") << u"fb"_s << false;
        QTest::newRow("a dash") << u"-"_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("an average") << u" 9,50 "_s << false;
        QTest::newRow("letter O for a zero") << u"1O"_s << true;
        QTest::newRow("a letter after the figure") << u"9,5x"_s << true;
        QTest::newRow("two commas") << u"9,5,0"_s << true;
        QTest::newRow("zero") << u"0"_s << true;
    }
    void transcriptCellRefusesOnlyAMistypedFigure()
    {
        QFETCH(QString, text);
        QFETCH(bool, refuzat);
        const QString motiv = medie_fm::motivCifra(text);
        QCOMPARE(!motiv.isEmpty(), refuzat);
        // The wording is left free here; the reason must just quote the trimmed text.
        if (refuzat)
            QVERIFY2(motiv.contains(text.trimmed()), qPrintable(motiv));
    }
};

// The checks handle strings alone, so no GUI application is started.
QTEST_GUILESS_MAIN(TstMedieTastata)
#include "tst_medie_tastata.moc"
