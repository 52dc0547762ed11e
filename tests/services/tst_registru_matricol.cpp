/*
 * Checks the helpers that complete register rows, read conduct marks out of raw archive JSON and
 * list the years on offer, then the service that prints pupils to a PDF. A row is a map whose
 * "disc" key holds the label and whose class numbers hold the marks; the completing helper changes
 * such rows in place. Qt Test runs each _data() slot first and then its namesake once per table
 * row. The printed pages are checked through the text that pdftotext extracts from them. cleanup()
 * undoes the redirected user folders after each run.
 */
#include "core/registre/registru_matricol_helpers.h"
#include "support/sample_file.h"
#include "services/registru_matricol_pdf_service.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"

#include <QStandardPaths>
#include <QTest>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QJsonDocument>

#include "pdf_pagini.h"

using namespace Qt::StringLiterals;

using Randuri = QList<QMap<QString, QString>>;
using PurtarePeClasa = QMap<int, QString>;

namespace {

// Works on a copy of the marks and writes the label last, so a "disc" key already among them would
// be replaced.
QMap<QString, QString> rand(const QString &disc, const QMap<QString, QString> &valori)
{
    QMap<QString, QString> r = valori;
    r.insert(u"disc"_s, disc);
    return r;
}

// An unknown cycle falls through to the gim level, while e.ciclu keeps the raw string. A pupil of
// cycle "postliceal" therefore has a valid level but an unknown cycle, which bulkOrderAndPages()
// relies on.
RegistruElevPdf elevPdf(const QString &nume, const QString &ciclu)
{
    RegistruElevPdf e;
    e.document.nivel = ciclu == u"lic"_s ? NivelFM::lic : ciclu == u"primar"_s ? NivelFM::primar : NivelFM::gim;
    e.document.master.numelePrenumele = nume;
    e.ciclu = ciclu;
    return e;
}

} // namespace

// Lets the row list travel through QTest::addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Randuri)

class TestRegistruMatricol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test function and each data row, also when a check has failed and returned
    // early, so a redirected root cannot reach the next test.
    void cleanup() { platform::setUserFoldersRootForTests(std::nullopt); }

    void completeaza_data()
    {
        QTest::addColumn<Randuri>("randuri");
        QTest::addColumn<QString>("purtare5");
        QTest::addColumn<QString>("medie5");
        QTest::addColumn<QString>("medie4");
        const QMap<QString, QString> gol{{u"4"_s, QString()}, {u"5"_s, QString()}};
        // The conduct mark counts in the average and a decimal comma is read like a point: (9.50 +
        // 7.25 + 10) / 3 = 8.9167, shown as 8.92.
        QTest::newRow("conduct from the archive, average with it")
            << Randuri{rand(u"Română"_s, {{u"4"_s, u"FB"_s}, {u"5"_s, u"9,50"_s}}), rand(u"Matematică"_s, {{u"5"_s, u"7.25"_s}}),
                       rand(u"Purtarea"_s, gol), rand(u"Media generală"_s, gol)}
            << u"10"_s << u"8.92"_s << QString();
        // The archive offers 10 for class 5 here, yet the 8 and the 5.00 already in the cells win.
        QTest::newRow("cells already filled stay")
            << Randuri{rand(u"Română"_s, {{u"5"_s, u"9"_s}}), rand(u"PURTAREA"_s, {{u"5"_s, u"8"_s}}),
                       rand(u"MEDIA GENERALĂ"_s, {{u"5"_s, u"5.00"_s}})}
            << u"8"_s << u"5.00"_s << QString();
        // "FB" is not a number and adds nothing, so the average is the conduct mark on its own: 10
        // / 1 = 10.00.
        QTest::newRow("qualifiers only: the conduct alone")
            << Randuri{rand(u"Religie"_s, {{u"5"_s, u"FB"_s}}), rand(u"PURTAREA"_s, gol), rand(u"MEDIA GENERALĂ"_s, gol)}
            << u"10"_s << u"10.00"_s << QString();
        QTest::newRow("ties round up")
            << Randuri{rand(u"A"_s, {{u"5"_s, u"8"_s}}), rand(u"B"_s, {{u"5"_s, u"8.25"_s}}), rand(u"C"_s, {{u"5"_s, u"8.25"_s}}),
                       rand(u"D"_s, {{u"5"_s, u"8"_s}}), rand(u"MEDIA GENERALĂ"_s, gol)}
            << u"<none>"_s << u"8.13"_s << QString();
        // The 9 fills the main conduct cell and counts once: (8 + 9) / 2 = 8.50. Counted from both
        // rows it would give 26 / 3 = 8.67.
        QTest::newRow("secondary conduct line stands in")
            << Randuri{rand(u"A"_s, {{u"5"_s, u"8"_s}}), rand(u"Purtare sem. II"_s, {{u"5"_s, u"9"_s}}),
                       rand(u"PURTAREA"_s, {{u"5"_s, QString()}}), rand(u"MEDIA GENERALĂ"_s, gol)}
            << u"9"_s << u"8.50"_s << QString();
    }
    void completeaza()
    {
        QFETCH(Randuri, randuri);
        QFETCH(QString, purtare5);
        QFETCH(QString, medie5);
        QFETCH(QString, medie4);
        // The expected value also picks the input: a table row expecting "9" runs with an empty
        // archive, the others with 10 for class 5. A new case expecting 9 from the archive would
        // need its own column.
        const QMap<int, QString> purtare = purtare5 == u"9"_s ? QMap<int, QString>() : QMap<int, QString>{{5, u"10"_s}};
        completeazaPurtareSiMediaGenerala(randuri, {u"4"_s, u"5"_s}, purtare);
        for (const auto &r : randuri) {
            // Upper case brings "Purtarea" and "PURTAREA" together. "Purtare sem. II" does not
            // match, so the secondary line is a source here and is not checked as a target.
            const QString eticheta = r.value(u"disc"_s).toUpper();
            if (eticheta == u"PURTAREA"_s)
                QCOMPARE(r.value(u"5"_s), purtare5);
            // The label is matched without its last letter, which carries a diacritic.
            if (eticheta.contains(u"MEDIA GENERAL"_s)) {
                QCOMPARE(r.value(u"5"_s), medie5);
                QCOMPARE(r.value(u"4"_s), medie4); // classes I to IV get no general average
            }
        }
        // With no rows to fill, none may be added.
        Randuri gol;
        completeazaPurtareSiMediaGenerala(gol, {u"5"_s}, {});
        QVERIFY(gol.isEmpty());
    }

    // An archive entry finds its disciplines under the key unit|year|county|class id, where a
    // missing id is written "null". The class comes from the first usable clasa_fm there, not from
    // id_clasa_s: the first entry has id 3, skips "x" and lands on class 5.
    void purtareDinBrute()
    {
        const QJsonObject brut = QJsonDocument::fromJson(R"({"arhiva": [
            {"id_unit_sc": 1, "id_an_scol": 2020, "id_judetul": 2, "id_clasa_s": 3, "corigent25": "", "media25": " 10 "},
            {"id_unit_sc": 1, "id_an_scol": 2021, "id_judetul": 2, "id_clasa_s": 4, "corigent25": "7", "media25": "6"},
            {"id_unit_sc": 1, "id_an_scol": 2022, "id_judetul": 2, "id_clasa_s": 5, "media25": "9"},
            {"id_unit_sc": 1, "id_an_scol": 2023, "id_clasa_s": 6, "media25": "8"}],
            "discipline_per_arh": {
              "1|2020|2|3": [{"clasa_fm": "x"}, {"clasa_fm": "5"}],
              "1|2021|2|4": [{"clasa_fm": 6}],
              "1|2022|2|5": [{"clasa_fm": "VII"}],
              "1|2023|null|6": [{"clasa_fm": "8"}]}})")
                                   .object();
        // Class 5 falls back to the trimmed " 10 " because corigent25 is empty, and class 6 takes
        // the 7 of corigent25 over the 6 of media25. "VII" gives no class number, so that entry
        // drops out. The extra parentheses keep the commas from splitting the macro's arguments.
        QCOMPARE(purtarePerClasaDinBrute(brut), (QMap<int, QString>{{5, u"10"_s}, {6, u"7"_s}, {8, u"8"_s}}));
        QVERIFY(purtarePerClasaDinBrute({}).isEmpty());
        // A missing archive gives an empty map, but one of the wrong JSON type is an error.
        QVERIFY_THROWS_EXCEPTION(AppError, purtarePerClasaDinBrute(QJsonObject{{u"arhiva"_s, QJsonObject()}}));
    }

    // An earlier row labelled exactly "PURTAREA" is a conduct line: a source of the conduct
    // mark, never a discipline counted into the average.
    void purtareaRepetata_data()
    {
        QTest::addColumn<PurtarePeClasa>("arhiva");
        QTest::addColumn<QString>("purtare");
        QTest::addColumn<QString>("medie");
        // (8 + 10) / 2 = 9.00; with the earlier row's 7 counted as a discipline it would be 25 / 3
        // = 8.33.
        QTest::newRow("mark from the archive") << PurtarePeClasa{{5, u"10"_s}} << u"10"_s << u"9.00"_s;
        // With an empty archive the 7 is copied into the later row and counted once: (8 + 7) / 2 =
        // 7.50.
        QTest::newRow("mark from the earlier row") << PurtarePeClasa() << u"7"_s << u"7.50"_s;
    }
    void purtareaRepetata()
    {
        QFETCH(PurtarePeClasa, arhiva);
        QFETCH(QString, purtare);
        QFETCH(QString, medie);
        Randuri r{rand(u"Română"_s, {{u"5"_s, u"8"_s}}), rand(u"PURTAREA"_s, {{u"5"_s, u"7"_s}}),
                  rand(u"Purtarea"_s, {{u"5"_s, QString()}}), rand(u"MEDIA GENERALĂ"_s, {{u"5"_s, QString()}})};
        completeazaPurtareSiMediaGenerala(r, {u"5"_s}, arhiva);
        // The earlier row keeps its own mark even when the archive says 10.
        QCOMPARE(r[1].value(u"5"_s), u"7"_s);
        QCOMPARE(r[2].value(u"5"_s), purtare);
        QCOMPARE(r[3].value(u"5"_s), medie);
    }

    // Years run down from 2035 to the current one, joined with the given years, without repeats.
    // In the first case 2019 is given twice and 2026 is also in the run, yet each appears once.
    void generatii_data()
    {
        QTest::addColumn<QList<int>>("date");
        QTest::addColumn<int>("anCurent");
        QTest::addColumn<QList<int>>("oferite");
        QTest::newRow("2026")
            << QList<int>{2019, 2026, 2019} << 2026
            << QList<int>{2035, 2034, 2033, 2032, 2031, 2030, 2029, 2028, 2027, 2026, 2019};
        QTest::newRow("2035: the last year on its own") << QList<int>{2030} << 2035 << QList<int>{2035, 2030};
        QTest::newRow("2036 on: only the given ones") << QList<int>{2019, 2040} << 2036 << QList<int>{2040, 2019};
        QTest::newRow("nothing given, after 2035") << QList<int>{} << 2040 << QList<int>{};
    }
    void generatii()
    {
        QFETCH(QList<int>, date);
        QFETCH(int, anCurent);
        QFETCH(QList<int>, oferite);
        QCOMPARE(generatiiDropdown(date, anCurent), oferite);
    }

    // Pupils go in as lic, primar, gim and must come out as primar, gim, lic. The fourth has the
    // gim level but an unknown cycle, so it gets no page.
    void bulkOrderAndPages()
    {
        int pagini = 0;
        const QByteArray pdf = RegistruMatricolPdfService::documentPdf(
            u"2025/2026"_s, {elevPdf(u"Liceanu Ana"_s, u"lic"_s), elevPdf(u"Primaru Dan"_s, u"primar"_s),
                             elevPdf(u"Gimnazistu Ion"_s, u"gim"_s), elevPdf(u"Altul"_s, u"postliceal"_s)},
            u"LICEUL TEORETIC"_s, &pagini);
        QCOMPARE(pagini, 3);
        saveSample(u"veridan_registru_matricol_bulk.pdf"_s, pdf);
        // The two dashes make pdftotext read the PDF from standard input and write its text to
        // standard output.
        VERIDAN_TOOL_TEXT(text, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        const qsizetype p = text.indexOf(u"Primaru Dan"_s);
        const qsizetype g = text.indexOf(u"Gimnazistu Ion"_s);
        const qsizetype l = text.indexOf(u"Liceanu Ana"_s);
        // indexOf() gives -1 for a missing name, so p >= 0 together with the rising order also
        // proves that the other two were found.
        QVERIFY(p >= 0 && p < g && g < l);
        QVERIFY(!text.contains(u"Altul"_s));
        // The title is expected once for the whole document, not on each of the three pages.
        QCOMPARE(text.count(u"REGISTRU MATRICOL"_s), 1);
        QVERIFY(text.contains(u"Pagina 3 / 3"_s));
    }

    // A list holding only pupils of an unknown cycle still has to give one page, with a message in
    // place of the pupils.
    void bulkEmpty()
    {
        int pagini = 0;
        const QByteArray pdf = RegistruMatricolPdfService::documentPdf(u"2025/2026"_s, {elevPdf(u"X"_s, u"altceva"_s)},
                                                                       u"ȘCOALA"_s, &pagini);
        VERIDAN_TOOL_TEXT(text, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        QCOMPARE(pagini, 1);
        QVERIFY(text.contains(u"Niciun elev în domeniul selectat."_s));
        QVERIFY(text.contains(u"Anul școlar 2025/2026"_s));
    }

    void fileNameIsMadeSafe()
    {
        // Has to exist before the service is called and until the end, as it supplies the
        // downloads folder the path is compared with.
        const pdf_pagini::AcasaCuDescarcari acasa;
        // The directory parts of the requested name must be dropped, leaving "Registru.pdf". The
        // pupil list is empty, and a file is still expected.
        const QString cale = RegistruMatricolPdfService::genereaza(u"2025/2026"_s, {}, u"../../alt/Registru.pdf"_s,
                                                                   u"ȘCOALA"_s);
        QCOMPARE(QFileInfo(cale).fileName(), u"Registru.pdf"_s);
        QVERIFY(!cale.contains(u".."_s));
        QCOMPARE(QFileInfo(cale).absolutePath(), acasa.descarcari());
        QVERIFY(QFile::exists(cale));
        QFile::remove(cale);
    }

    // Without a downloads folder the register goes to the temporary one; a file that cannot
    // be written there is an error, not a path.
    void bulkFolderAndRefusedWrite()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());
        const QString cale = RegistruMatricolPdfService::genereaza(u"2025/2026"_s, {}, u"Registru.pdf"_s, u"ȘCOALA"_s);
        QVERIFY2(cale.startsWith(platform::temporaryFolder() + u'/'), qPrintable(cale));
        // The file has to go first, because mkpath() cannot make a folder where a file of that
        // name stands.
        QVERIFY(QFile::remove(cale));
        QVERIFY(QDir().mkpath(cale)); // a folder holds the file's name
        QVERIFY_THROWS_EXCEPTION(AppError, RegistruMatricolPdfService::genereaza(u"2025/2026"_s, {}, u"Registru.pdf"_s,
                                                                                 u"ȘCOALA"_s));
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(TestRegistruMatricol)
#include "tst_registru_matricol.moc"
