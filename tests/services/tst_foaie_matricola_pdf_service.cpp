/*
 * Checks how a finished transcript becomes a PDF: number, date and box formatting, the loop that
 * rebuilds at smaller scales until the document has two pages, and the choice of output folder. It
 * also covers the comparison of computed averages with archived ones and the merging of primary
 * and lower secondary data into one document. Most cases call static methods of
 * FoaieMatricolaPdfService on small documents built by the helpers. The cases that write files
 * also use a probe screen, which records what was opened and which messages were shown.
 */
#include "services/foaie_matricola_pdf_service.h"
#include "services/date_servicii.h"
#include "services/ecran_proba.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"
#include "support/sample_file.h"

#include <QStandardPaths>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Goes through fromJson instead of filling the fields, so the averages are read by level just as
// in a stored record. Keys in valori are those of the JSON, such as 5_media_numeric, and a
// repeated key keeps its last value.
RandDisciplina disciplina(NivelFM nivel, const QString &nume, const QList<std::pair<QString, QString>> &valori,
                          int ordine = 0)
{
    QJsonObject o{{u"disciplina"_s, nume}, {u"ordine"_s, ordine}};
    for (const auto &[k, v] : valori)
        o.insert(k, v);
    return RandDisciplina::fromJson(o, nivel);
}

// Each discipline has 9 in class IX and 10 in class XIII and nothing between, which registerBlock
// relies on for its general average. The discipline count drives the length of page 2, and the
// flag that of page 1.
DocumentComplet documentLic(int discipline, bool paginaUnuLunga = false)
{
    DocumentComplet d;
    d.nivel = NivelFM::lic;
    d.master.numelePrenumele = u"Ionescu Maria Elena"_s;
    d.master.cnp = 6140212400453;
    d.master.adeveMatrico = u"FOAIE MATRICOLĂ"_s;
    // Sixty rows are meant to overflow page 1 at any scale the fit loop tries; five leave plenty
    // of room.
    for (int i = 0; i < (paginaUnuLunga ? 60 : 5); ++i) {
        RandPag1 r;
        r.ordine = i + 1;
        r.anulScolar = u"2020-2021"_s;
        d.pag1.append(r);
    }
    for (int i = 0; i < discipline; ++i)
        d.discipline.append(disciplina(NivelFM::lic, u"Disciplina %1"_s.arg(i),
                                       {{u"9_media_numeric"_s, u"9"_s}, {u"13_media_numeric"_s, u"10"_s}}, i));
    return d;
}

} // namespace

class TestFoaieMatricola : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void formats_data()
    {
        QTest::addColumn<double>("numar");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("litere");
        QTest::newRow("9") << 9.0 << u"9,00"_s << u"nouă"_s;
        QTest::newRow("9.5") << 9.5 << u"9,50"_s << u"nouă 50%"_s;
        QTest::newRow("8.57") << 8.57 << u"8,57"_s << u"opt 57%"_s;
        // The fraction is read as a number of hundredths, so 8.05 gives 5% and not 05%.
        QTest::newRow("8.05") << 8.05 << u"8,05"_s << u"opt 5%"_s;
        QTest::newRow("10") << 10.0 << u"10,00"_s << u"zece"_s;
        // Rounding to two decimals comes before the split into whole and fraction. Taken the other
        // way round, the whole part would be 6 and the words would disagree with the digits 7,00.
        QTest::newRow("6.999") << 6.999 << u"7,00"_s << u"șapte"_s;
    }
    void formats()
    {
        QFETCH(double, numar);
        QFETCH(QString, cifre);
        QFETCH(QString, litere);
        QCOMPARE(FoaieMatricolaPdfService::_formatRO(numar), cifre);
        QCOMPARE(FoaieMatricolaPdfService::_inLitere(numar), litere);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << u"2025-06-30"_s << u"30.06.2025"_s;
        // The time is dropped. Whatever cannot be read as a real date, the text NULL and the zero
        // date included, prints as a dash and not as an error.
        QTest::newRow("date and time") << u"2025-06-30 10:15:00"_s << u"30.06.2025"_s;
        QTest::newRow("zero date") << u"0000-00-00"_s << u"-"_s;
        QTest::newRow("null") << u"NULL"_s << u"-"_s;
        QTest::newRow("blank") << u"  "_s << u"-"_s;
        QTest::newRow("not a date") << u"ieri"_s << u"-"_s;
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FoaieMatricolaPdfService::_formatDate(text), expected);
    }

    void boxes()
    {
        // The text is right-aligned in eight places with the RO prefix removed: seven digits get
        // one leading blank, six get two, and a missing value is eight blanks.
        QCOMPARE(FoaieMatricolaPdfService::textCif(u"RO 4541580"_s), u" 4541580"_s);
        QCOMPARE(FoaieMatricolaPdfService::textCif(u"123456"_s), u"  123456"_s);
        QCOMPARE(FoaieMatricolaPdfService::textCif(std::nullopt), QString(8, u' '));
        QCOMPARE(FoaieMatricolaPdfService::textCnp(6140212400453), u"6140212400453"_s);
        // A CNP is padded on the left with zeros to thirteen digits: 412345 has six, so seven
        // zeros go in front. Zero itself becomes a full row of zeros.
        QCOMPARE(FoaieMatricolaPdfService::textCnp(412345), u"0000000412345"_s);
        QCOMPARE(FoaieMatricolaPdfService::textCnp(0), u"0000000000000"_s);
    }

    void fitLoop_data()
    {
        QTest::addColumn<int>("discipline");
        QTest::addColumn<bool>("paginaUnuLunga");
        QTest::addColumn<int>("constructii");
        QTest::addColumn<bool>("douaPagini");
        QTest::newRow("fits at once") << 12 << false << 1 << true;
        // Shrinking cannot save this document, so the loop goes through all its attempts and still
        // returns the last PDF, with a page count other than two.
        QTest::newRow("page 1 spills: seven builds") << 5 << true << 7 << false;
    }
    void fitLoop()
    {
        QFETCH(int, discipline);
        QFETCH(bool, paginaUnuLunga);
        QFETCH(int, constructii);
        QFETCH(bool, douaPagini);
        const auto p = FoaieMatricolaPdfService::genereazaPotrivit(documentLic(discipline, paginaUnuLunga));
        QCOMPARE(p.constructii, constructii);
        // Both sides are booleans, so the spilling row must really miss two pages; a result that
        // fits by chance fails the test.
        QCOMPARE(p.pagini == 2, douaPagini);
        QVERIFY(p.pdf.startsWith("%PDF"));
        // To look at the pages: VERIDAN_SCREENSHOTS=folder.
        if (constructii == 1)
            saveSample(u"veridan_foaie_matricola.pdf"_s, p.pdf);
        // After the seventh build the scale stands at its lower limit, the same limit that
        // fitLoopShrinksPageTwo checks against.
        if (constructii == 7)
            QCOMPARE(p.scala, 0.62);
    }

    void fitLoopShrinksPageTwo()
    {
        // Enough disciplines to spill at the full scale but not at a tighter one.
        FoaieMatricolaPdfService::Potrivire p;
        // Searches for the first count that needs a second build instead of fixing one, so small
        // layout changes do not break the test. If none of the counts from 30 to 57 spills, the
        // check after the loop fails.
        for (int n = 30; n < 60; n += 3) {
            p = FoaieMatricolaPdfService::genereazaPotrivit(documentLic(n));
            if (p.constructii > 1)
                break;
        }
        QVERIFY(p.constructii > 1);
        // More than one build must end in success here, unlike the long page 1 case: two pages at
        // a scale below 1.
        QCOMPARE(p.pagini, 2);
        QVERIFY(p.scala < 1.0 && p.scala >= 0.62);
    }

    // A class is listed when its computed average, rounded to two decimals, differs from the
    // archived one by more than 0.01. Only classes of the document's level are compared, whatever
    // else mediiRef holds.
    void verificaDiferente()
    {
        DocumentComplet d;
        d.nivel = NivelFM::gim;
        d.discipline = {disciplina(NivelFM::gim, u"A"_s, {{u"5_media_numeric"_s, u"8,456"_s}, {u"6_media_numeric"_s, u"9"_s},
                                                          {u"7_media_numeric"_s, u"7"_s}})};
        d.mediiRef[4] = {1, u"x"_s};              // not a class of the check
        d.mediiRef[5] = {8.45, u"PROMOVAT 8.45"_s}; // 8.46 against 8.45: within 0.01
        d.mediiRef[6] = {8.44, u"PROMOVAT 8.44"_s}; // listed
        d.mediiRef[7] = {0, QString()};             // no readable reference: listed
        d.mediiRef[9] = {3, QString()};             // not in the level
        const QList<DiferentaMedie> l = FoaieMatricolaPdfService::verificaDiferenteMedii(d);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].clasa, u"VI"_s);
        QCOMPARE(l[0].mediaCalculata, 9.0);
        QCOMPARE(l[1].clasa, u"VII"_s);
        // The numbers are printed with a decimal comma, while the archived text in brackets stays
        // as it was received, with its point.
        QCOMPARE(FoaieMatricolaPdfService::linieDiferenta(l[0]),
                 u"• Clasa VI: calculat = 9,00, arhivă = 8,44 (PROMOVAT 8.44)"_s);
        d.discipline = {disciplina(NivelFM::gim, u"A"_s, {{u"5_media_numeric"_s, u"8,456"_s}})};
        // Without these two entries class V is the only one of the level left with a reference.
        // Its 8,456 rounds to 8.46, which is 0.02 from 8.44 and so is listed.
        d.mediiRef.erase(6);
        d.mediiRef.erase(7);
        d.mediiRef[5] = {8.44, QString()};
        QCOMPARE(FoaieMatricolaPdfService::verificaDiferenteMedii(d).size(), 1);
    }

    void combinedTranscript()
    {
        const DocumentComplet d =
            FoaieMatricolaPdfService::construiesteDocumentCombinatPublic(fixture(u"fm_combinat.json"_s));
        QCOMPARE(int(d.nivel), int(NivelFM::combinat));
        QCOMPARE(d.master.cnp, 5120503400787LL);
        QCOMPARE(d.pag1.size(), 4);
        QCOMPARE(d.pag1[0].anulScolar.value_or(QString()), u"2019-2020"_s); // sorted by order
        QCOMPARE(d.pag1[2].ordine.value_or(0), 3);
        QCOMPARE(d.pag1[2].anulScolar.value_or(QString()), u"2023-2024"_s);
        QCOMPARE(d.discipline.size(), 3);
        const RandDisciplina &romana = d.discipline[0];
        QCOMPARE(romana.disciplina.value_or(QString()), u"LIMBA ȘI LITERATURA ROMÂNĂ"_s);
        QCOMPARE(romana.ordine.value_or(-1), 2); // the later primary row's order
        QCOMPARE(medieDin(romana.medii, u"1_media"_s).value_or(QString()), u"FB"_s);
        QCOMPARE(medieDin(romana.medii, u"5_media_numeric"_s).value_or(QString()), u"9,50"_s);
        QCOMPARE(romana.cnp, 5120503400787LL);
        QCOMPARE(d.discipline[1].disciplina.value_or(QString()), u"— OPȚIONAL"_s); // carries a value: kept
        QCOMPARE(d.discipline[2].disciplina.value_or(QString()), u"FIZICĂ"_s);
        QCOMPARE(d.discipline[2].ordine.value_or(-1), 103);
        QCOMPARE(d.mediiRef.size(), size_t(2));
        // An empty object is a valid input and gives an empty document, but a master of the wrong
        // JSON type must throw.
        const auto empty = FoaieMatricolaPdfService::construiesteDocumentCombinatPublic({});
        QVERIFY(empty.pag1.isEmpty() && empty.discipline.isEmpty());
        QVERIFY_THROWS_EXCEPTION(AppError, FoaieMatricolaPdfService::construiesteDocumentCombinatPublic(
                                               QJsonObject{{u"master"_s, QJsonArray()}}));
    }

    void writesBesideTheProgramAndOpens_data()
    {
        QTest::addColumn<bool>("afisat");
        QTest::addColumn<int>("deschise");
        // The file is written and its path returned in both rows; just the opening depends on the
        // screen still being shown.
        QTest::newRow("screen shown") << true << 1;
        QTest::newRow("screen closed") << false << 0;
    }
    void writesBesideTheProgramAndOpens()
    {
        QFETCH(bool, afisat);
        QFETCH(int, deschise);
        EcranProba ecran;
        ecran.afisat = afisat;
        const QString cale = FoaieMatricolaPdfService::genereazaSiPreview(&ecran, documentLic(3), false);
        QVERIFY(QFile::exists(cale));
        // In test mode the test's home stands for the program's folder.
        const QString folder = platform::programFolder() + u"/veridan3_foi_matricole"_s;
        // Blanks in the title and in the pupil's name become underscores in the file name. Only
        // the start is compared, since the name goes on after the last underscore.
        QVERIFY2(cale.startsWith(folder + u"/FOAIE_MATRICOLĂ_Ionescu_Maria_Elena_"_s), qPrintable(cale));
        // The folder is probed by writing a test file, which must be gone afterwards. Names
        // starting with a dot are hidden on Unix, hence the Hidden filter.
        QCOMPARE(QDir(folder).entryList({u".write_test_*"_s}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ecran.deschise.size(), deschise);
        // The probe screen has no application to open a PDF with, so one attempt leaves exactly
        // one message; with the screen closed there is neither.
        QCOMPARE(ecran.mesaje, deschise ? QStringList{u"Nu s-a putut deschide PDF: nicio aplicație"_s} : QStringList());
        QFile::remove(cale);
    }

    // A folder beside the program that cannot be made sends the file to the documents folder;
    // when that cannot take it either, the write fails and says so, and nothing is opened.
    void unwritableProgramFolder()
    {
        const QString langaProgram = platform::programFolder() + u"/veridan3_foi_matricole"_s;
        const QString documente = platform::documentsFolder() + u"/veridan3_foi_matricole"_s;
        // Puts a plain file where the folder should be, after deleting the folder and its
        // contents. A directory cannot be created over a file, so this blocks the path without
        // relying on permissions, which differ between systems and users.
        const auto inLocDeFolder = [](const QString &cale) {
            QDir(cale).removeRecursively();
            QFile f(cale);
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
        };
        QVERIFY(inLocDeFolder(langaProgram));
        QCOMPARE(FoaieMatricolaPdfService::_folderTemporar(), documente);
        EcranProba ecran;
        const QString cale = FoaieMatricolaPdfService::genereazaSiPreview(&ecran, documentLic(3), false);
        QVERIFY2(cale.startsWith(documente + u'/'), qPrintable(cale));
        QVERIFY(QFile::exists(cale));
        QFile::remove(cale);

        QVERIFY(inLocDeFolder(documente));
        // Forgets what the successful call above recorded, so the later check speaks only of the
        // failed write.
        ecran.deschise.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, FoaieMatricolaPdfService::genereazaSiPreview(&ecran, documentLic(3), false));
        QVERIFY(ecran.deschise.isEmpty());
        // Both blocking files must go, or the folders could not be created again by later calls.
        QFile::remove(documente);
        QFile::remove(langaProgram);
        // The folder beside the program is preferred again at once, so the choice is made on each
        // call and the earlier fallback is not remembered.
        QCOMPARE(FoaieMatricolaPdfService::_folderTemporar(), langaProgram);
    }

    void registerBlock()
    {
        DocumentComplet d = documentLic(3);
        d.master.cnp = 0;
        // The block is laid out alone on a landscape page. Recording the items is what makes the
        // page's text available to pageText, with no need to read a finished PDF.
        pdf::Document doc;
        doc.addFlow(pdf::PageSetup::a4Landscape(20)).add(
            FoaieMatricolaPdfService::registruIntrare(d, u"ÎNVĂȚĂMÂNT LICEAL"_s, true));
        const QString text = doc.layout(pdf::Document::Record::Items).pageText(1);
        QVERIFY(text.contains(u"ÎNVĂȚĂMÂNT LICEAL"_s));
        QVERIFY(text.contains(u"—"_s)); // no mentions
        QVERIFY(text.contains(QString(34, u'.')));
        QVERIFY2(text.contains(u"CNP 0000000000000"_s), qPrintable(text)); // a missing CNP is padded, not dotted
        // Class IX averages 9 and class XIII 10, so the mean is (9 + 10) / 2 = 9,50. The classes
        // between have no marks and do not pull it down.
        QVERIFY(text.contains(u"9,50"_s)); // general average of the years of study (9 and 10)
    }
};

QTEST_MAIN(TestFoaieMatricola)
#include "tst_foaie_matricola_pdf_service.moc"
