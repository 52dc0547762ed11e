/*
 * Checks the school certificate: the education level derived from the class name, the printed
 * text, and where the file is saved. Most tests call _genereaza with a record from the helper and
 * pass the returned PDF bytes to pdftotext, then search the text with its blanks collapsed. The
 * last two call genereazaSiPreview, which writes a real file, so they share the folders on disk
 * and remove what they wrote. The optional date and number and the texts left empty decide whether
 * a value or a line of underscores is printed.
 */
#include "services/pdf_secretariat_adeverinta_service.h"
#include "support/sample_file.h"
#include "services/foaie_matricola_pdf_service.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"
#include "support/outside_tool.h"

#include <QStandardPaths>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Wraps a pupil in the surrounding record. The unit has no minister key, so tests that do not add
// one get the default ministry heading.
QJsonObject record(const QJsonObject &elev)
{
    return QJsonObject{{u"elev"_s, elev},
                       {u"unitate"_s, QJsonObject{{u"cif"_s, u"RO 4541580"_s}, {u"director"_s, u"Ionescu Elena"_s}}},
                       {u"an_scolar_label"_s, u"2025-2026"_s}};
}

// A caller that is not on screen: opening reports success without doing anything and messages are
// dropped. This lets genereazaSiPreview run to its end with no window or viewer.
class EcranInchis : public EcranApelant
{
public:
    bool esteAfisat() const override { return false; }
    bool deschide(const QString &, QString *) override { return true; }
    void arataMesaj(const QString &) override {}
};

} // namespace

class TestAdeverinta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The level comes from a Roman numeral standing as a word of its own: IX to XIII give liceal,
    // V to VIII gimnazial, and IV primar, as do CP and the preparatory class. A name with none of
    // these gives "zi".
    void nivel_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("XII B") << u"XII B"_s << u"liceal"_s;
        QTest::newRow("a XI-a A") << u"a XI-a A"_s << u"liceal"_s;
        QTest::newRow("a IX-a B") << u"a IX-a B"_s << u"liceal"_s;
        QTest::newRow("XIII") << u"XIII seral"_s << u"liceal"_s;
        QTest::newRow("VIII A") << u"VIII A"_s << u"gimnazial"_s;
        QTest::newRow("a V-a C") << u"a V-a C"_s << u"gimnazial"_s;
        QTest::newRow("VI is not V or I") << u"VI"_s << u"gimnazial"_s;
        QTest::newRow("IV") << u"IV"_s << u"primar"_s;
        QTest::newRow("CP") << u"CP"_s << u"primar"_s;
        QTest::newRow("Pregătitoare") << u"Pregătitoare A"_s << u"primar"_s;
        // Neither the missing diacritic nor the lower case may change the level.
        QTest::newRow("Pregatitoare") << u"pregatitoare"_s << u"primar"_s;
        QTest::newRow("Grupa mare") << u"Grupa mare"_s << u"zi"_s;
        QTest::newRow("empty") << QString() << u"zi"_s;
        // Begins with VI, but the numeral is part of a longer word and must not count.
        QTest::newRow("roman inside a word") << u"VIP"_s << u"zi"_s;
    }
    void nivel()
    {
        QFETCH(QString, clasa);
        QFETCH(QString, nivel);
        QCOMPARE(PdfSecretariatAdeverintaService::_detecteazaNivel(clasa), nivel);
    }

    void page()
    {
        // The class name has blanks at both ends and must still be recognised as high school.
        // Attendance is asked for, yet its text and the purpose are left empty, so both must turn
        // into lines to fill in by hand.
        const QByteArray pdf = PdfSecretariatAdeverintaService::_genereaza(
            QDate(2026, 3, 15), record({{u"nume_prenume"_s, u"Pop Ana"_s}, {u"cnp"_s, u"6140212400453"_s},
                                        {u"nume_clasa"_s, u" a IX-a B "_s}}),
            true, QString(), 42, QString());
        saveSample(u"veridan_adeverinta.pdf"_s, pdf);
        // The two dashes make pdftotext read the PDF from standard input and write the text to
        // standard output, so no file is needed.
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        const QString t = brut.simplified();
        // All blanks are removed before the match, so the title is found even if its letters come
        // out spaced apart.
        QVERIFY(QString(t).remove(u' ').contains(u"ADEVERINȚĂElev/a"_s));
        QVERIFY(t.contains(u"Nr. 42"_s));
        QVERIFY(t.contains(u"Data: 15.03.2026"_s));
        QVERIFY(t.contains(u"POP ANA"_s));
        QVERIFY(t.contains(u"6140212400453"_s));
        QVERIFY(t.contains(u"în învățământul de liceal."_s));
        // An empty purpose prints 24 underscores and an empty attendance text 40; the lengths tell
        // the two lines apart.
        QVERIFY(t.contains(u"la "_s + QString(24, u'_') + u'.'));
        QVERIFY(t.contains(u"cursurile "_s + QString(40, u'_') + u'.'));
        QVERIFY(t.contains(u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s));
    }

    // A missing or null ministry prints the default; an empty one stays empty.
    void ministry_data()
    {
        QTest::addColumn<QJsonValue>("minister");
        QTest::addColumn<bool>("implicit");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("empty") << QJsonValue(QString()) << false;
        QTest::newRow("given") << QJsonValue(u"MINISTERUL EDUCAȚIEI"_s) << false;
    }
    void ministry()
    {
        QFETCH(QJsonValue, minister);
        QFETCH(bool, implicit);
        QJsonObject r = record({});
        // toObject returns a copy, so the changed unit has to be inserted back into the record
        // below or the ministry would never reach the page.
        QJsonObject unitate = r.value(u"unitate"_s).toObject();
        unitate.insert(u"minister"_s, minister);
        r.insert(u"unitate"_s, unitate);
        const QByteArray pdf =
            PdfSecretariatAdeverintaService::_genereaza(std::nullopt, r, false, QString(), std::nullopt, QString());
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        QCOMPARE(brut.simplified().contains(u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s), implicit);
    }

    // The number does not fit in 32 bits: cut to that size, 9000000007 would print as 410065415.
    void registrationNumberBeyond32Bits()
    {
        const QByteArray pdf = PdfSecretariatAdeverintaService::_genereaza(std::nullopt, record({}), false, QString(),
                                                                           9000000007LL, QString());
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        QVERIFY(brut.simplified().contains(u"Nr. 9000000007"_s));
    }

    void blanks()
    {
        // No date, number, pupil data or attendance; the purpose is the one value given. With no
        // class name the level falls back to "zi", and with the flag off the attendance sentence
        // is left out altogether.
        const QByteArray pdf = PdfSecretariatAdeverintaService::_genereaza(std::nullopt, record({}), false, QString(),
                                                                           std::nullopt, u"bursă"_s);
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        const QString t = brut.simplified();
        QVERIFY(t.contains(u"Nr. ________"_s));
        QVERIFY(t.contains(u"Data: "_s + QString(16, u'_')));
        QVERIFY(t.contains(u"CNP: 0000000000000 este"_s));
        QVERIFY(!t.contains(u"frecventează"_s));
        QVERIFY(t.contains(u"în învățământul de zi."_s));
    }

    // The CNP as written, padded on the left with zeros to 13; one written in groups prints as written.
    void cnp_data()
    {
        QTest::addColumn<QJsonObject>("elev");
        QTest::addColumn<QString>("tiparit");
        QTest::newRow("written with blanks")
            << QJsonObject{{u"cnp_formatat"_s, u"1 850101 123456"_s}} << u"CNP: 1 850101 123456 este"_s;
        QTest::newRow("written with hyphens")
            << QJsonObject{{u"cnp_formatat"_s, u"1-850101-123456"_s}} << u"CNP: 1-850101-123456 este"_s;
        QTest::newRow("short, padded with zeros") << QJsonObject{{u"cnp"_s, u"12345"_s}} << u"CNP: 0000000012345 este"_s;
        // JSON numbers are doubles, so this one must be printed in full, with no exponent and no
        // decimal part.
        QTest::newRow("as a number") << QJsonObject{{u"cnp"_s, 1850101123456.0}} << u"CNP: 1850101123456 este"_s;
        QTest::newRow("formatted wins over plain")
            << QJsonObject{{u"cnp_formatat"_s, u"2 900101 000011"_s}, {u"cnp"_s, u"2900101000011"_s}}
            << u"CNP: 2 900101 000011 este"_s;
        // Padding counts characters and not digits: twelve zeros and the hyphen make 13.
        QTest::newRow("no digit, padded as it is")
            << QJsonObject{{u"cnp_formatat"_s, u"-"_s}} << u"CNP: 000000000000- este"_s;
        // Together with the next row this separates empty from null: an empty formatted value is
        // still used and padded to thirteen zeros, while null passes the choice on to the plain
        // one.
        QTest::newRow("an empty formatted one hides the plain one")
            << QJsonObject{{u"cnp_formatat"_s, QString()}, {u"cnp"_s, u"2900101000011"_s}}
            << u"CNP: 0000000000000 este"_s;
        QTest::newRow("a null formatted one gives way to the plain one")
            << QJsonObject{{u"cnp_formatat"_s, QJsonValue::Null}, {u"cnp"_s, u"2900101000011"_s}}
            << u"CNP: 2900101000011 este"_s;
        // Fourteen characters: 13 is the least width and not a limit, so nothing is cut off.
        QTest::newRow("longer, printed whole")
            << QJsonObject{{u"cnp"_s, u"29001010000119"_s}} << u"CNP: 29001010000119 este"_s;
        QTest::newRow("absent") << QJsonObject{} << u"CNP: 0000000000000 este"_s;
    }
    void cnp()
    {
        QFETCH(QJsonObject, elev);
        QFETCH(QString, tiparit);
        const QByteArray pdf =
            PdfSecretariatAdeverintaService::_genereaza(std::nullopt, record(elev), false, QString(), std::nullopt, QString());
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
        const QString t = brut.simplified();
        QVERIFY2(t.contains(tiparit), qPrintable(t));
    }

    void fileBesideTheProgram()
    {
        EcranInchis ecran;
        // The name has two blanks in a row, and the file name must hold one underscore in their
        // place and keep the hyphen. The blanks around the attendance and purpose texts must not
        // reach the page.
        const QString cale = PdfSecretariatAdeverintaService::genereazaSiPreview(
            &ecran, QDate(2026, 3, 15), record({{u"nume_prenume"_s, u"Pop  Ana-Maria"_s}}), true, u"  zilnic "_s,
            std::nullopt, u"  medic  "_s);
        // In tests "program" inside the test's home stands for the program's folder.
        const QString folder = QDir(platform::programFolder()).filePath(u"veridan3_secretariat"_s);
        QCOMPARE(QFileInfo(cale).absolutePath(), folder);
        QVERIFY(QFileInfo(cale).fileName().startsWith(u"ADEVERINTA_Pop_Ana-Maria_"_s));
        // The folder must hold this one file and nothing else, hidden files included. The test
        // therefore relies on starting with no files there, which is why the file is deleted at
        // the end.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(cale).fileName()});
        QFile scris(cale);
        QVERIFY(scris.open(QIODevice::ReadOnly));
        VERIDAN_TOOL_TEXT(brut, u"pdftotext"_s, {u"-"_s, u"-"_s}, scris.readAll());
        const QString t = brut.simplified();
        QVERIFY2(t.contains(u"susnumitului/ei la medic."_s), qPrintable(t));   // typed with blanks, printed trimmed
        QVERIFY(t.contains(u"frecventează cursurile zilnic."_s));
        QFile::remove(cale);
    }

    // Blocks the first choice of folder and expects both the folder lookup and the complete
    // preview call to use the documents folder instead.
    void folderUnusableBesideTheProgramFallsBackToDocuments()
    {
        const QString langaProgram = QDir(platform::programFolder()).filePath(u"veridan3_secretariat"_s);
        const QString inDocumente = QDir(platform::documentsFolder()).filePath(u"veridan3_secretariat"_s);
        QVERIFY(langaProgram != inDocumente);
        // Clears any folder left from an earlier test, since a file cannot be created under a name
        // that a directory holds.
        QDir(langaProgram).removeRecursively();
        // A file where the folder should be: it cannot be made there.
        QVERIFY(QDir().mkpath(platform::programFolder()));
        QFile inCale(langaProgram);
        QVERIFY(inCale.open(QIODevice::WriteOnly));
        inCale.close();
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard removes the
        // blocking file then too, so that it cannot stop the folder from being made in a later
        // run.
        const auto curata = qScopeGuard([&] { QFile::remove(langaProgram); });
        QCOMPARE(PdfSecretariatAdeverintaService::_folderTemporar(), inDocumente);
        // A path alone is not enough: the fallback folder has to exist by the time it is returned.
        QVERIFY(QFileInfo(inDocumente).isDir());
        EcranInchis ecran;
        const QString cale = PdfSecretariatAdeverintaService::genereazaSiPreview(
            &ecran, std::nullopt, record({}), false, QString(), std::nullopt, QString());
        QCOMPARE(QFileInfo(cale).absolutePath(), inDocumente);
        // With no pupil name the file name uses the word elev.
        QVERIFY(QFileInfo(cale).fileName().startsWith(u"ADEVERINTA_elev_"_s));
        QVERIFY(QFile::exists(cale));
        QFile::remove(cale);
    }
};

QTEST_MAIN(TestAdeverinta)
#include "tst_pdf_secretariat_adeverinta_service.moc"
