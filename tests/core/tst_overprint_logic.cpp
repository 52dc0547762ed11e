/*
 * Checks the logic behind the overprint layout editor and its printing: sample values taken from a
 * record, field positions and sizes, the JSON that is saved, printer offsets, export names and the
 * print switches. Most slots call a function on literal input and compare the result, with tables
 * of rows where many cases share one check. The settings are the one state shared between slots.
 * They are pointed at a file in a temporary directory before the first test, and the slot for the
 * print switches counts on that file holding no switches yet.
 */
#include "core/overprint/diplome_prefs.h"
#include "core/overprint/overprint_layout.h"
#include "core/overprint/overprint_tiparire.h"
#include "core/overprint/valori_exemplu.h"
#include "platform/system/app_settings.h"
#include "support/json_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstOverprintLogic : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test calls this once before the other slots. Without it the print switch test would read
    // and change the real settings of whoever runs it.
    void initTestCase() { platform::setAppSettingsFile(m_dir.filePath(u"setari.ini"_s)); }
    void cleanupTestCase() { platform::setAppSettingsFile(QString()); }

    void sampleValues_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("value");
        // One session text feeds three fields: the month part "iunie-iulie", the full year "2024"
        // and its last two digits "24". The outer spaces must not reach any of them.
        const QByteArray sesiune = R"({"sesiunea":" iunie-iulie 2024 "})";
        QTest::newRow("an_examen") << sesiune << u"an_examen"_s << u"24"_s;
        QTest::newRow("sesiune_an") << sesiune << u"sesiune_an"_s << u"2024"_s;
        QTest::newRow("sesiune_luna") << sesiune << u"sesiune_luna"_s << u"iunie-iulie"_s;
        // With no year in the session the exam year stays empty, while the month field takes the
        // whole text, as the next row shows.
        QTest::newRow("session without a year") << QByteArray(R"({"sesiunea":"august"})") << u"an_examen"_s << QString();
        QTest::newRow("session month alone") << QByteArray(R"({"sesiunea":" august "})") << u"sesiune_luna"_s << u"august"_s;
        // Day and month keep their leading zero, so July gives "07" as digits and "iulie" in
        // words.
        const QByteArray iso = R"({"data_eliberarii":"2024-07-05"})";
        QTest::newRow("data_zi") << iso << u"data_zi"_s << u"05"_s;
        QTest::newRow("data_luna") << iso << u"data_luna"_s << u"07"_s;
        QTest::newRow("data_an") << iso << u"data_an"_s << u"2024"_s;
        QTest::newRow("data_an2") << iso << u"data_an2"_s << u"24"_s;
        QTest::newRow("data_luna_text") << iso << u"data_luna_text"_s << u"iulie"_s;
        // Dates are split in ISO form only; a dotted date gives nothing for all five parts, not a
        // part cut from the wrong place.
        const QByteArray ro = R"({"data_eliberarii":"05.07.2024"})";
        for (const char *camp : {"data_zi", "data_luna", "data_an", "data_an2", "data_luna_text"})
            QTest::addRow("dotted date: %s", camp) << ro << QString::fromLatin1(camp) << QString();
        QTest::newRow("month 13 in words") << QByteArray(R"({"data_eliberarii":"2024-13-01"})") << u"data_luna_text"_s << QString();
        // The digits are taken from the text without checking the calendar, so month 13 comes out
        // as "13", but there is no month name for it in the row above.
        QTest::newRow("month 13 as digits") << QByteArray(R"({"data_eliberarii":"2024-13-01"})") << u"data_luna"_s << u"13"_s;
        // The code is filled with hyphens on the left up to ten characters: seven digits get three
        // hyphens, and a code of ten stays as it is.
        QTest::newRow("cif padded") << QByteArray(R"({"cif":"1234567"})") << u"cif"_s << u"---1234567"_s;
        QTest::newRow("cif_cotor padded") << QByteArray(R"({"cif":1234567})") << u"cif_cotor"_s << u"---1234567"_s;
        QTest::newRow("cif of 10") << QByteArray(R"({"cif":"RO12345678"})") << u"cif"_s << u"RO12345678"_s;
        // An empty code stays empty and does not turn into ten hyphens.
        QTest::newRow("empty cif") << QByteArray(R"({"cif":""})") << u"cif"_s << QString();
        QTest::newRow("average in words") << QByteArray(R"({"media_generala":"9.45","media_litere":"nouă 45"})")
                                          << u"media_compusa"_s << u"9.45 (nouă 45)"_s;
        QTest::newRow("average alone") << QByteArray(R"({"media_generala":9.45})") << u"media_compusa"_s << u"9.45"_s;
        // The words depend on the figure: without media_generala nothing is shown, even if
        // media_litere is filled.
        QTest::newRow("no average") << QByteArray(R"({"media_litere":"nouă"})") << u"media_compusa"_s << QString();
        QTest::newRow("place alone") << QByteArray(R"({"loc_nastere":"Iași","judet_nastere":""})") << u"loc_judet"_s
                                     << u"Iași"_s;
        // The " / " separator appears when both parts are present, so a place or a county alone
        // stands without it.
        QTest::newRow("county alone") << QByteArray(R"({"judet_nastere":"Iași"})") << u"loc_judet"_s << u"Iași"_s;
        QTest::newRow("place and county") << QByteArray(R"({"loc_nastere":"Pașcani","judet_nastere":"Iași"})")
                                          << u"loc_judet"_s << u"Pașcani / Iași"_s;
        // Each part is trimmed and empty ones are skipped, so a missing initial does not leave two
        // spaces in the middle of the name.
        QTest::newRow("name, one blank") << QByteArray(R"({"nume":"Pop","initiala":"","prenume":" Ion"})") << u"nume"_s
                                         << u"Pop Ion"_s;
        // When the separate name parts are missing, the joined name in nume_prenume is used.
        QTest::newRow("name from the workbook") << QByteArray(R"({"nume_prenume":"POP ION"})") << u"nume"_s << u"POP ION"_s;
        QTest::newRow("cnp_cotor") << QByteArray(R"({"cnp":"5010101010101"})") << u"cnp_cotor"_s << u"5010101010101"_s;
        // The sex field wins over the CNP: a first digit of 5 means male, as two rows below, yet
        // "f" gives the female ending. The letter may be lower case.
        QTest::newRow("female by sex") << QByteArray(R"({"sex":"f","cnp":"5"})") << u"titlu"_s << u"-rei"_s;
        QTest::newRow("female by CNP") << QByteArray(R"({"cnp":"6090315047891"})") << u"gen_absolvent"_s << u"ă"_s;
        QTest::newRow("male by CNP") << QByteArray(R"({"cnp":"5090315047891"})") << u"titlu"_s << u"-lui"_s;
        // With neither sex nor CNP no ending is guessed.
        QTest::newRow("neither") << QByteArray("{}") << u"gen_absolvent"_s << QString();
        QTest::newRow("any other key") << QByteArray(R"({"serie_diploma":" AB "})") << u"serie_diploma"_s << u"AB"_s;
        QTest::newRow("missing key") << QByteArray("{}") << u"numar_diploma"_s << QString();
    }
    void sampleValues()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, camp);
        QFETCH(QString, value);
        QCOMPARE(overprint::valoareCurenta(test_fixture::obj(record.constData()), camp), value);
    }

    void numberReaders_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("d");
        QTest::addColumn<int>("i");
        // A JSON number is cut to its whole part, 12.7 to 12, but the text in the next row is not:
        // " 3.5 " reads as 3.5 for the double and 0 for the integer.
        QTest::newRow("number") << QJsonValue(12.7) << 12.7 << 12;
        QTest::newRow("text") << QJsonValue(u" 3.5 "_s) << 3.5 << 0;
        QTest::newRow("text one") << QJsonValue(u"1"_s) << 1.0 << 1;
        // A JSON true reads as 0, not 1. The saved flags below depend on this.
        QTest::newRow("true") << QJsonValue(true) << 0.0 << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0.0 << 0;
        QTest::newRow("garbage") << QJsonValue(u"abc"_s) << 0.0 << 0;
    }
    void numberReaders()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, d);
        QFETCH(int, i);
        QCOMPARE(overprint::citesteD(value), d);
        QCOMPARE(overprint::citesteI(value), i);
    }

    void movesStayOnThePage_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("xAfter");
        QTest::addColumn<double>("yAfter");
        QTest::newRow("past the left and top") << 1.0 << 2.0 << -5.0 << -9.0 << 0.0 << 0.0;
        // Each axis is held to the page on its own: 296 + 5 stops at 297 and 209 + 3 at 210, the
        // size in millimetres of a landscape A4 sheet.
        QTest::newRow("past the right and bottom") << 296.0 << 209.0 << 5.0 << 3.0 << 297.0 << 210.0;
        QTest::newRow("nudge at the edge") << 297.0 << 0.0 << 0.5 << -0.5 << 297.0 << 0.0;
        // Positions are rounded to a tenth of a millimetre after each move, so 100.04 falls back
        // to 100.0 and ten such moves still add up to nothing.
        QTest::newRow("under half a tenth is lost") << 100.0 << 50.0 << 0.04 << -0.049 << 100.0 << 50.0;
        QTest::newRow("a tenth") << 100.0 << 50.0 << 0.06 << 0.5 << 100.1 << 50.5;
    }
    void movesStayOnThePage()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, xAfter);
        QFETCH(double, yAfter);
        QJsonObject camp{{u"xl"_s, x}, {u"yl"_s, y}};
        // A step under 0.05 is repeated in all ten passes, while a larger one is applied in the
        // first pass and followed by zeros. If rounding were left out, ten steps of 0.04 would
        // move the field by 0.4 and the row would fail.
        for (int i = 0; i < 10; ++i) // many small drag events each rounded on their own
            overprint::muta(camp, i == 0 ? dx : (std::abs(dx) < 0.05 ? dx : 0), i == 0 ? dy : (std::abs(dy) < 0.05 ? dy : 0));
        QCOMPARE(camp.value(u"xl"_s).toDouble(), xAfter);
        QCOMPARE(camp.value(u"yl"_s).toDouble(), yAfter);
    }

    void pixelsAndMillimetres()
    {
        // The conversion is a plain proportion: 100 of 594 pixels across a width of 297 mm is 50
        // mm.
        QCOMPARE(overprint::pxInMm(100, 594, overprint::kLatimeMm), 50.0);
        QCOMPARE(overprint::mmInPx(105, 420, overprint::kInaltimeMm), 210.0);
        // A preview not yet laid out can have width 0; the result is then 0 instead of a division
        // by zero.
        QCOMPARE(overprint::pxInMm(5, 0, overprint::kLatimeMm), 0.0);
    }

    void newFieldDefaults_data()
    {
        QTest::addColumn<QByteArray>("tip");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("maxw");
        // The size may arrive as text, and "9" is read as 9.
        QTest::newRow("given") << QByteArray(R"({"camp":"cnp","size":"9","maxw":40,"pitch":5})") << 9.0 << 40.0;
        // Zero, missing and unreadable sizes all become 11, since text of size 0 could not be seen
        // or picked up on the page. A missing maxw stays 0.
        QTest::newRow("size 0") << QByteArray(R"({"camp":"cnp","size":0})") << 11.0 << 0.0;
        QTest::newRow("size missing") << QByteArray(R"({"camp":"cnp"})") << 11.0 << 0.0;
        QTest::newRow("size not a number") << QByteArray(R"({"camp":"cnp","size":"mare"})") << 11.0 << 0.0;
    }
    void newFieldDefaults()
    {
        QFETCH(QByteArray, tip);
        QFETCH(double, size);
        QFETCH(double, maxw);
        const QJsonObject camp = overprint::campNou(test_fixture::obj(tip.constData()));
        // A new field starts near the middle of the 297 by 210 page, so it is in view wherever the
        // others are.
        QCOMPARE(camp.value(u"xl"_s).toDouble(), 150.0);
        QCOMPARE(camp.value(u"yl"_s).toDouble(), 105.0);
        QCOMPARE(camp.value(u"size"_s).toDouble(), size);
        QCOMPARE(camp.value(u"maxw"_s).toDouble(), maxw);
        // The sum is 0 when no flag is set; a flag that is left out also reads as 0.
        QCOMPARE(camp.value(u"bold"_s).toInt() + camp.value(u"italic"_s).toInt() + camp.value(u"wrap"_s).toInt(), 0);
    }

    void saveSendsExactlyTheStoredKeys()
    {
        // The input carries keys that must not be sent (eticheta, tip, id), and numbers written as
        // text that must go out as numbers.
        const QList<JsonOrdonat> sent = overprint::deSalvat(
            {test_fixture::obj(R"({"camp":"nume","eticheta":"Nume","tip":"text","xl":"10.5","yl":20,"size":11,)"
                               R"("bold":true,"italic":"1","maxw":0,"pitch":0,"wrap":1,"id":7})"),
             test_fixture::obj(R"({"camp":7})")});
        QCOMPARE(sent.size(), 2);
        // Comparing the bytes also checks the order of the keys and the number format: lengths
        // keep a decimal, as in 20.0, while flags are whole. The flag bold was true and is sent as
        // 0, while italic was "1" and is sent as 1.
        QCOMPARE(sent.first().scrie(), QByteArray(R"({"camp":"nume","xl":10.5,"yl":20.0,"size":11.0,"bold":0,)"
                                                  R"("italic":1,"maxw":0.0,"pitch":0.0,"wrap":1})"));
        // A numeric camp is sent as text, and each missing number or flag is filled with 0, so
        // both objects have the same nine keys.
        QCOMPARE(sent.last().scrie(), QByteArray(R"({"camp":"7","xl":0.0,"yl":0.0,"size":0.0,"bold":0,)"
                                                 R"("italic":0,"maxw":0.0,"pitch":0.0,"wrap":0})"));
        QVERIFY(overprint::deSalvat({}).isEmpty());
    }

    void sliders()
    {
        using overprint::kGlisorMarime, overprint::kGlisorPas, overprint::kGlisorLatime;
        // treapta() turns a value into a slider step and valoare() does the reverse. A size above
        // the range stops at the last step: 30 lands on step 16, which reads back as 22.
        QCOMPARE(kGlisorMarime.treapta(30), 16);          // size 30 stands at 22
        QCOMPARE(kGlisorMarime.valoare(16), 22.0);
        QCOMPARE(kGlisorMarime.valoare(5), 11.0);
        // A pitch of 0 is shown as 6, so the slider has a place to stand. Each step is 0.2, which
        // puts 6 at step 15 and 6.2 at step 16.
        QCOMPARE(kGlisorPas.treapta(overprint::pasAfisat(0)), 15); // pitch 0 stands at 6
        QCOMPARE(kGlisorPas.valoare(16), 6.2);
        QCOMPARE(kGlisorPas.valoare(45), 12.0);
        QCOMPARE(kGlisorLatime.valoare(1), 2.0);
        // A negative width is held at step 0.
        QCOMPARE(kGlisorLatime.treapta(-3), 0);
    }

    void padActsOnTheTurnedPreview()
    {
        // The first two numbers belong to face 1 and the last two to face 2; the start values
        // differ so that a change to the wrong face would show.
        CalibrareOverprint c{1, 1, 0, 0};
        // One press moves by 0.5, so five presses of Jos on face 2 give 2.5 in the first number of
        // its pair, and face 1 stays at 1, 1.
        for (int i = 0; i < 5; ++i)
            overprint::adaugaLaFata(c, 2, overprint::pasPad(overprint::SageataPad::Jos));
        QCOMPARE(c, (CalibrareOverprint{1, 1, 2.5, 0}));
        // The arrows act across the axes because the preview is turned: Stanga adds 0.5 to the
        // second number of the pair, Sus takes 0.5 from the first and Dreapta takes 0.5 from the
        // second.
        overprint::adaugaLaFata(c, 2, overprint::pasPad(overprint::SageataPad::Stanga));
        overprint::adaugaLaFata(c, 1, overprint::pasPad(overprint::SageataPad::Sus));
        overprint::adaugaLaFata(c, 1, overprint::pasPad(overprint::SageataPad::Dreapta));
        QCOMPARE(c, (CalibrareOverprint{0.5, 0.5, 2.5, 0.5}));
        QCOMPARE(overprint::perecheFata(c, 2), std::pair(2.5, 0.5));
    }

    void exportNames_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("implicit");
        QTest::addColumn<int>("fata");
        QTest::addColumn<bool>("fundal");
        QTest::addColumn<QString>("nume");
        // The hyphen becomes an underscore, and the space together with Ș gives a single one, so
        // "Ionescu Ștefan" turns into "Ionescu_tefan".
        QTest::newRow("hyphen and Ș") << QByteArray(R"({"nume":"Pop-Ionescu Ștefan"})") << u"diploma"_s << u"diploma"_s
                                      << 2 << false << u"diploma_Pop_Ionescu_tefan_fata2_real-093005.pdf"_s;
        // Without a name the implicit word takes its place, which is why "atestat" appears twice.
        // Printing with the background changes "real" to "TEST_cu_fundal".
        QTest::newRow("no name") << QByteArray("{}") << u"atestat"_s << u"atestat"_s << 1 << true
                                 << u"atestat_atestat_fata1_TEST_cu_fundal-093005.pdf"_s;
    }
    void exportNames()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, prefix);
        QFETCH(QString, implicit);
        QFETCH(int, fata);
        QFETCH(bool, fundal);
        QFETCH(QString, nume);
        // The time is passed in, so 9:30:05 gives a fixed "093005" and the name can be compared
        // exactly.
        QCOMPARE(overprint::numeExport(prefix, implicit, test_fixture::obj(record.constData()), fata, fundal,
                                       QTime(9, 30, 5)),
                 nume);
    }

    void exportNeverOverwrites()
    {
        // A directory of its own keeps the numbering from being affected by files that other slots
        // leave behind.
        QTemporaryDir dir;
        const QString nume = u"diploma_Pop_fata1_real-093005.pdf"_s;
        QCOMPARE(overprint::caleNeocupata(dir.path(), nume), dir.filePath(nume));
        // The temporary QFile closes at the end of the statement and leaves an empty file on disk,
        // which is enough to make the name taken.
        QFile(dir.filePath(nume)).open(QIODevice::WriteOnly);
        QCOMPARE(overprint::caleNeocupata(dir.path(), nume), dir.filePath(u"diploma_Pop_fata1_real-093005-2.pdf"_s));
        QFile(dir.filePath(u"diploma_Pop_fata1_real-093005-2.pdf"_s)).open(QIODevice::WriteOnly);
        // The counter starts at 2, goes before the extension and climbs until a free name is
        // found.
        QCOMPARE(overprint::caleNeocupata(dir.path(), nume), dir.filePath(u"diploma_Pop_fata1_real-093005-3.pdf"_s));
    }

    void recordIdAndStaleRequests()
    {
        QCOMPARE(overprint::idInregistrare(test_fixture::obj(R"({"id":"12"})")), 12);
        QCOMPARE(overprint::idInregistrare(test_fixture::obj(R"({"id":12})")), 12);
        // A record without an id gives 0, while an id sent as text or as a number gives the same
        // integer.
        QCOMPARE(overprint::idInregistrare(test_fixture::obj("{}")), 0);
        overprint::ContorCereri contor;
        // Each request takes a new number, and asking for the second makes the first out of date.
        // An answer that arrives late can be recognised this way and dropped.
        const int prima = contor.urmatoarea();
        const int aDoua = contor.urmatoarea();
        QVERIFY(!contor.esteUltima(prima));
        QVERIFY(contor.esteUltima(aDoua));
    }

    void printSwitchesDefaultsAndSharing()
    {
        // These two lines check the defaults, so no earlier slot may write the switches to the
        // shared settings file.
        QVERIFY(DiplomePrefs::getCaroiaj());
        QVERIFY(!DiplomePrefs::getMajuscule());
        // Both are set to the opposite of their defaults; otherwise a setter that stored nothing
        // would still pass.
        DiplomePrefs::setCaroiaj(false);
        DiplomePrefs::setMajuscule(true);
        QVERIFY(!DiplomePrefs::getCaroiaj());
        QVERIFY(DiplomePrefs::getMajuscule());
        // Puts the defaults back, since the settings file outlives this slot.
        DiplomePrefs::setCaroiaj(true);
        DiplomePrefs::setMajuscule(false);
    }
};

// Builds a main() without a GUI, as these functions need no window.
QTEST_GUILESS_MAIN(TstOverprintLogic)
#include "tst_overprint_logic.moc"
