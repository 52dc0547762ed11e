/*
 * Checks three text helpers: one finds a school level in free text and gives it as a Roman
 * numeral, one decides whether a search failure may be shown as it stands, and one strips an
 * exception prefix. The first two run over tables of rows, the third on two direct examples. The
 * helpers take a string and return a string, so the tests need no setup and no order.
 */
#include "core/cadre/programa_picker_logic.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstProgramaPickerLogic final : public QObject
{
    Q_OBJECT
private slots:
    void clasaDinText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("cifra") << u"9"_s << u"IX"_s;
        QTest::newRow("roman in cuvinte") << u"a IX-a"_s << u"IX"_s;
        QTest::newRow("cifra in cuvinte") << u"Clasa a 5-a"_s << u"V"_s;
        QTest::newRow("cifra si litera") << u"10B"_s << u"X"_s;
        QTest::newRow("13") << u"13"_s << u"XIII"_s;
        // Levels end at 13, so 14 gives an empty result. It does not stop the search: in "14 IX"
        // further down the Roman numeral is still found.
        QTest::newRow("14") << u"14"_s << QString();
        QTest::newRow("cifra inainte de roman") << u"9 (IX)"_s << u"IX"_s;
        QTest::newRow("numar prea mare, roman") << u"14 IX"_s << u"IX"_s;
        // A numeral must be read whole. XIV is not cut down to XI or X, just as "100" is not read
        // as 10.
        QTest::newRow("XIV") << u"XIV"_s << QString();
        QTest::newRow("XII nu XI") << u"a XII-a B"_s << u"XII"_s;
        // The letters "Vi" at the start of a word are not taken for the numeral VI, so the digit 7
        // decides.
        QTest::newRow("roman in cuvant") << u"Vivace 7"_s << u"VII"_s;
        QTest::newRow("roman inainte de cifra") << u"IX 7"_s << u"IX"_s;
        QTest::newRow("pregatitoare") << u"Pregătitoare A"_s << u"P"_s;
        QTest::newRow("cp") << u"cp"_s << u"P"_s;
        QTest::newRow("cp in cuvant") << u"CPU"_s << QString();
        QTest::newRow("grupa") << u"Grupa mare"_s << QString();
        QTest::newRow("gol") << QString() << QString();
        QTest::newRow("zero") << u"0"_s << QString();
        QTest::newRow("100 nu e 10") << u"100"_s << QString();
    }
    void clasaDinText()
    {
        QFETCH(QString, text);
        QFETCH(QString, nivel);
        QCOMPARE(programa_picker::_clasaDinText(text), nivel);
    }

    // A short plain failure is shown as it is; a long or technical one gives way to the
    // generic message.
    void mesajCautareEsuata_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inlocuit");
        // The limit is inclusive: 170 characters pass and 171 are replaced. The text has no
        // technical word, so length alone decides.
        QTest::newRow("170 simple") << u"a"_s.repeated(170) << false;
        QTest::newRow("171 simple") << u"a"_s.repeated(171) << true;
        QTest::newRow("scurt") << u"Clasa nu este validă."_s << false;
        // From here on the texts are short and are replaced for a word they contain. The words
        // come in mixed letter case, such as "Json", "TIMEOUT" and "REȚEA".
        QTest::newRow("json") << u"Răspuns server invalid (NU e Json)"_s << true;
        QTest::newRow("http") << u"Eroare http 502: x"_s << true;
        QTest::newRow("timeout") << u"Connexiune eșuată (TIMEOUT)."_s << true;
        QTest::newRow("retea") << u"Eroare REȚEA: x"_s << true;
        QTest::newRow("null") << u"valoare NULL"_s << true;
        QTest::newRow("exception") << u"exception la server"_s << true;
        QTest::newRow("transport") << u"TransportError: x"_s << true;
    }
    void mesajCautareEsuata()
    {
        QFETCH(QString, text);
        QFETCH(bool, inlocuit);
        const QString generic = u"Lista programelor nu a putut fi adusă acum. Reîncearcă sau încarcă PDF-ul programei."_s;
        // A message that passes must come back unchanged, so the input itself is the expected
        // value.
        QCOMPARE(programa_picker::mesajCautareEsuata(text), inlocuit ? generic : text);
    }

    void faraPrefixExceptie()
    {
        // Only the prefix at the very start is removed, and once. The second "Exception: " belongs
        // to the message and stays.
        QCOMPARE(programa_picker::faraPrefixExceptie(u"Exception: Nu. Exception: Da."_s), u"Nu. Exception: Da."_s);
        QCOMPARE(programa_picker::faraPrefixExceptie(u"Nu."_s), u"Nu."_s);
    }
};

// Only strings are handled here, so a core application without a GUI is enough and the test can
// run without a display.
QTEST_GUILESS_MAIN(TstProgramaPickerLogic)
#include "tst_programa_picker_logic.moc"
