/*
 * Checks the text helpers behind a curriculum picker: reading a class level out of free text,
 * choosing which failure message to show, building a PDF file name and assembling the record for
 * the chosen row. Tests with a matching "_data" slot run once per row, fetching columns by name
 * and comparing the helper's result with the expected one. The others compare literals directly.
 * No state is shared between tests, so their order does not matter.
 */
#include "core/portofoliu/programa_picker_logic.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class TstProgramaPickerLogic final : public QObject
{
    Q_OBJECT
private slots:
    // An empty "nivel" means no class is recognised. When a text holds several candidates, the
    // rows fix which wins: "IX 7" gives IX, so the Roman numeral beats the digit.
    void clasaDinText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("cifra") << u"9"_s << u"IX"_s;
        QTest::newRow("roman in cuvinte") << u"a IX-a"_s << u"IX"_s;
        QTest::newRow("cifra in cuvinte") << u"Clasa a 5-a"_s << u"V"_s;
        QTest::newRow("cifra si litera") << u"10B"_s << u"X"_s;
        QTest::newRow("13") << u"13"_s << u"XIII"_s;
        // Levels stop at XIII, so 14 yields nothing instead of being cut down to 1 or 4.
        QTest::newRow("14") << u"14"_s << QString();
        QTest::newRow("cifra inainte de roman") << u"9 (IX)"_s << u"IX"_s;
        // An out-of-range number does not end the search: 14 is passed over and IX is still found.
        QTest::newRow("numar prea mare, roman") << u"14 IX"_s << u"IX"_s;
        QTest::newRow("XIV") << u"XIV"_s << QString();
        QTest::newRow("XII nu XI") << u"a XII-a B"_s << u"XII"_s;
        // The "Viv" inside the word must not count as a Roman numeral, so the level comes from the
        // digit 7.
        QTest::newRow("roman in cuvant") << u"Vivace 7"_s << u"VII"_s;
        QTest::newRow("roman inainte de cifra") << u"IX 7"_s << u"IX"_s;
        QTest::newRow("pregatitoare") << u"Pregătitoare A"_s << u"P"_s;
        QTest::newRow("cp") << u"cp"_s << u"P"_s;
        // "cp" counts as a separate word, not as the start of a longer one.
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
        // 170 characters is the longest text shown as it is; one more switches to the generic
        // message.
        QTest::newRow("170 simple") << u"a"_s.repeated(170) << false;
        QTest::newRow("171 simple") << u"a"_s.repeated(171) << true;
        QTest::newRow("scurt") << u"Clasa nu este validă."_s << false;
        // From here on the texts are short, so it is their technical wording, not their length,
        // that gets them replaced.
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
        QCOMPARE(programa_picker::mesajCautareEsuata(text), inlocuit ? generic : text);
    }

    void faraPrefixExceptie()
    {
        // Just the leading prefix goes; a second "Exception: " further on is part of the message
        // and stays.
        QCOMPARE(programa_picker::faraPrefixExceptie(u"Exception: Nu. Exception: Da."_s), u"Nu. Exception: Da."_s);
        QCOMPARE(programa_picker::faraPrefixExceptie(u"Nu."_s), u"Nu."_s);
    }

    // The name a library PDF is written under: one file in our folder, its dots kept, always ".pdf".
    void numeFisierPdf_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("scris");
        QTest::newRow("colon and slash") << u"Mate: IX/X"_s << u"Mate_ IX_X.pdf"_s;
        QTest::newRow("capital extension kept") << u"Programa.PDF"_s << u"Programa.PDF"_s;
        // The C++ literal stands for ..\..\evil. Each backslash becomes "_", so the dots no longer
        // name parent folders and one file name is left.
        QTest::newRow("backslash and leading dots kept") << u"..\\..\\evil"_s << u".._.._evil.pdf"_s;
        QTest::newRow("every refused sign") << u"a*b?c\"d<e>f|g"_s << u"a_b_c_d_e_f_g.pdf"_s;
        QTest::newRow("hidden name kept") << u".programa"_s << u".programa.pdf"_s;
        QTest::newRow("no name") << QString() << u"programa.pdf"_s;
        // A foreign extension is kept and ".pdf" is added after it, not put in its place.
        QTest::newRow("other extension") << u"programa.exe"_s << u"programa.exe.pdf"_s;
    }
    void numeFisierPdf()
    {
        QFETCH(QString, nume);
        QFETCH(QString, scris);
        QCOMPARE(programa_picker::numeFisierPdf(nume), scris);
    }

    void pdfPreaMareCuOZecimala()
    {
        // 12582913 is 12 * 1048576 + 1, one byte over the limit, so the rounded size still reads
        // 12.0.
        QCOMPARE(programa_picker::mesajPdfPreaMare(12582913),
                 u"Fișierul e prea mare (12.0 MB). Programa poate avea cel mult 12 MB."_s);
        // 104858 bytes is a tenth of 1048576 rounded up, which gives 20.1.
        QCOMPARE(programa_picker::mesajPdfPreaMare(20 * 1048576 + 104858),
                 u"Fișierul e prea mare (20.1 MB). Programa poate avea cel mult 12 MB."_s);
    }

    // The record handed to the wizard: the label falls back to the title, then a fixed text.
    void inregistrareAleasa_data()
    {
        QTest::addColumn<QJsonObject>("rand");
        QTest::addColumn<QJsonObject>("ales");
        // "id" comes out as "programa_id", while "titlu" and "clase" are not carried over.
        QTest::newRow("full row") << QJsonObject{{u"id"_s, 7}, {u"eticheta"_s, u"Mate"_s}, {u"titlu"_s, u"T"_s},
                                                 {u"act"_s, u"OMEN"_s}, {u"url"_s, u"http://x/p.pdf"_s},
                                                 {u"are_pdf"_s, true}, {u"clase"_s, QJsonArray{u"IX"_s}}}
                                  << QJsonObject{{u"programa_id"_s, 7}, {u"eticheta"_s, u"Mate"_s}, {u"act"_s, u"OMEN"_s},
                                                 {u"url"_s, u"http://x/p.pdf"_s}, {u"are_pdf"_s, true}};
        QTest::newRow("title only") << QJsonObject{{u"id"_s, 8}, {u"titlu"_s, u"Titlu"_s}}
                                    << QJsonObject{{u"programa_id"_s, 8}, {u"eticheta"_s, u"Titlu"_s}, {u"act"_s, u""_s},
                                                   {u"url"_s, u""_s}, {u"are_pdf"_s, false}};
        // "are_pdf" is the string "true" here, not a JSON boolean, so it counts as false.
        QTest::newRow("nothing") << QJsonObject{{u"id"_s, 9}, {u"are_pdf"_s, u"true"_s}}
                                 << QJsonObject{{u"programa_id"_s, 9}, {u"eticheta"_s, u"Programa aleasă"_s},
                                                {u"act"_s, u""_s}, {u"url"_s, u""_s}, {u"are_pdf"_s, false}};
    }
    void inregistrareAleasa()
    {
        QFETCH(QJsonObject, rand);
        QFETCH(QJsonObject, ales);
        QCOMPARE(programa_picker::inregistrareAleasa(rand), ales);
        // The first comparison also proves that "mesaj" is absent without a note, since
        // QJsonObject equality covers the keys; the key is added just for the second call.
        ales.insert(u"mesaj"_s, u"Notă"_s);
        QCOMPARE(programa_picker::inregistrareAleasa(rand, u"Notă"_s), ales);
    }
};

QTEST_GUILESS_MAIN(TstProgramaPickerLogic)
#include "tst_programa_picker_logic.moc"
