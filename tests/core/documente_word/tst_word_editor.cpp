/*
 * Tests WordEditor from the making of a temporary .docx copy through its opening to its later
 * removal. Cases that write go through writeTempFile, with the target folder set beforehand by
 * setTempDirForTests; the opening case passes the returned path to openBest, while the removal
 * cases lay down their own files with chosen times. Program lookup, program start and URL opening
 * are replaced by platform hooks that apply to the whole process, so no real application is
 * needed. That shared state is why cleanup() resets the hooks after each case.
 */
#include "core/documente_word/word_editor.h"

#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/system/standard_folders.h"
#include "platform/system/word_processors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kStamp = 1700000000000;   // the files' own time stamp
constexpr qint64 kMinute = 60'000;
constexpr qint64 kDay = 24 * 60 * kMinute;

// The programs "installed" for a case and what was started.
struct SistemFalsWordEditor
{
    // The probe compares whole paths as strings, so entries must be spelled exactly as in the
    // platform's program lists.
    QStringList instalate;
    QStringList pornesteGresit;   // installed but failing to start
    // What the fake URL opener answers; false stands for a system where no default application
    // takes the file.
    bool implicitaAccepta = true;
    QList<std::pair<QString, QStringList>> pornite;
    QList<QUrl> deschise;

    // The lambdas capture this, so the object must stay alive and in place while openBest may
    // still call the hooks.
    void instaleaza()
    {
        platform::setProgramProbeForTests([this](const QString &p) { return instalate.contains(p); });
        platform::setProgramStarterForTests([this](const QString &p, const QStringList &a) {
            // Recorded before the outcome is decided, so a failed start also leaves an entry and
            // the last entry is the last program tried.
            pornite.append({p, a});
            return !pornesteGresit.contains(p);
        });
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            deschise.append(u);
            return implicitaAccepta;
        });
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration and feeds each one from the slot of the
// same name ending in _data, once per row. initTestCase() and cleanup() are called by the
// framework because of their names.
class TstWordEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first case, so Qt's writable standard locations point to test
    // directories instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void removesOnlyUnchangedOldCopies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("modifiedAfterStamp");
        QTest::addColumn<qint64>("ageDays");   // now minus the modification, in days
        QTest::addColumn<qint64>("extraMs");
        QTest::addColumn<bool>("deleted");
        const QString stamped = u"Decizie_t42_"_s + QString::number(kStamp) + u".docx"_s;
        // The age limit is inclusive: exactly 7 days is removed, and the next row, one hour
        // younger, stays.
        QTest::newRow("unchanged, 7 days") << stamped << 0LL << 7LL << 0LL << true;
        QTest::newRow("unchanged, 6 days 23 h") << stamped << 0LL << 6LL << 23 * 60 * kMinute << false;
        // A file counts as unchanged while its modification is less than 3 minutes after the stamp
        // in its name: 179,000 ms is still removed, 180,000 ms in the next row is kept as edited.
        QTest::newRow("changed 2:59 after") << stamped << 2 * kMinute + 59'000 << 10LL << 0LL << true;
        QTest::newRow("changed 3:00 after") << stamped << 3 * kMinute << 10LL << 0LL << false;
        // A negative difference, here -300,000 ms, also counts as unchanged.
        QTest::newRow("modified before the stamp") << stamped << -5 * kMinute << 10LL << 0LL << true;
        // Word puts such "~$" files beside an open document. Age and ending would fit here, so the
        // prefix alone must keep the file.
        QTest::newRow("lock file") << u"~$"_s + stamped << 0LL << 10LL << 0LL << false;
        QTest::newRow("other name") << u"raport.docx"_s << 0LL << 10LL << 0LL << false;
        // Both the "_t" part and the extension are matched without regard to case.
        QTest::newRow("capitals") << u"RAPORT_T42_"_s + QString::number(kStamp) + u".DOCX"_s << 0LL << 8LL << 0LL
                                  << true;
        QTest::newRow("12-digit stamp") << u"x_t1_170000000000.docx"_s << 0LL << 10LL << 0LL << false;
        QTest::newRow("not docx") << u"x_t1_"_s + QString::number(kStamp) + u".pdf"_s << 0LL << 10LL << 0LL << false;
    }
    void removesOnlyUnchangedOldCopies()
    {
        QFETCH(QString, name);
        QFETCH(qint64, modifiedAfterStamp);
        QFETCH(qint64, ageDays);
        QFETCH(qint64, extraMs);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(kStamp + modifiedAfterStamp);
        // The time is set while the file is open, as Qt requires, and nothing is written
        // afterwards that would move it again.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // The clock is derived from the file's own time, so the age is exact and does not depend
        // on when the test runs.
        const QDateTime now = modified.addMSecs(ageDays * kDay + extraMs);
        // The return value is the number of files removed, so with one file in the folder it is 1
        // or 0.
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.path(), now), deleted ? 1 : 0);
        QCOMPARE(QFile::exists(path), !deleted);
    }

    // Without a folder of its own, a test writes inside its process's home, never beside
    // the test program.
    void testRunsWriteInsideTheirHome()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());
        // An empty folder setting leaves the choice to WordEditor's default, which is what this
        // case examines.
        WordEditor::setTempDirForTests({});
        const QString cale = WordEditor::writeTempFile(7, u"Plan"_s, "PK");
        // Reset before the checks, because a failing QCOMPARE returns at once and cleanup() does
        // not reset this root.
        platform::setUserFoldersRootForTests(std::nullopt);
        QCOMPARE(QFileInfo(cale).absolutePath(), QDir(acasa.path()).filePath(u"veridan3_scim_temp"_s));
        QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/veridan3_scim_temp/"_s
                                   + QFileInfo(cale).fileName()));
    }

    // Runs after each case and each data row, also after a failed one, so no fake or folder
    // setting reaches the next.
    void cleanup()
    {
        platform::setProgramProbeForTests({});
        platform::setProgramStarterForTests({});
        platform::setUrlOpenerForTests({});
        WordEditor::setTempDirForTests({});
    }

    void namesCleanedAndStamped_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("fisier");
        // Each forbidden character becomes its own underscore and a run of white space becomes
        // one, so ": " gives two.
        QTest::newRow("colon and blank") << u"Decizie comisie: 2025"_s << u"Decizie_comisie__2025_t42_1700000000000.docx"_s;
        QTest::newRow("slash, colon, question mark")
            << u"a/b: c?"_s << u"a_b__c__t42_1700000000000.docx"_s;
        // Nine characters give nine underscores; the tenth is the separator before "t42".
        QTest::newRow("all nine") << u"\\/:*?\"<>|"_s << u"__________t42_1700000000000.docx"_s;
        // The end is not trimmed: the final newline becomes an underscore, followed by the
        // separator.
        QTest::newRow("runs of white space") << u"Plan \t  anual\n"_s << u"Plan_anual__t42_1700000000000.docx"_s;
        QTest::newRow("case kept, diacritics kept") << u"Decizie Ședință"_s << u"Decizie_Ședință_t42_1700000000000.docx"_s;
        QTest::newRow("empty") << QString() << u"_t42_1700000000000.docx"_s;
    }
    void namesCleanedAndStamped()
    {
        QFETCH(QString, nume);
        QFETCH(QString, fisier);
        QCOMPARE(WordEditor::numeFisierTemporar(42, nume, kStamp), fisier);
    }

    void writesIntoItsFolder()
    {
        QTemporaryDir dir;
        WordEditor::setTempDirForTests(dir.filePath(u"veridan3_scim_temp"_s));
        // Taken before the write, so the stamp in the file name can't be smaller.
        const qint64 inainte = QDateTime::currentMSecsSinceEpoch();
        // The literal is split because a hex escape takes every hex digit that follows, and the
        // "d" of "doc" would join \x04.
        const QString cale = WordEditor::writeTempFile(7, u"Plan anual"_s, "PK\x03\x04" "doc");
        const QFileInfo info(cale);
        QCOMPARE(info.absolutePath(), QFileInfo(dir.filePath(u"veridan3_scim_temp"_s)).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(u"Plan_anual_t7_"_s));
        QVERIFY(info.fileName().endsWith(u".docx"_s));
        // The last section is the stamp with ".docx", and chopping 5 characters leaves the digits.
        QVERIFY(info.fileName().section(u'_', -1).chopped(5).toLongLong() >= inainte);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("PK\x03\x04" "doc"));
        // A folder that cannot be made fails towards the caller.
        QFile blocaj(dir.filePath(u"fisier"_s));
        // A plain file now holds the name "fisier", so no folder can be created beneath it.
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        WordEditor::setTempDirForTests(dir.filePath(u"fisier/sub"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, WordEditor::writeTempFile(7, u"x"_s, "PK"));
    }

    // The name comes from the server: whatever it holds, the copy lands in the folder itself.
    void serverNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::newRow("parent folders") << u"../../evil"_s;
        QTest::newRow("backslashes") << u"..\\..\\evil"_s;
        QTest::newRow("absolute path") << u"/tmp/evil"_s;
        QTest::newRow("drive") << u"C:\\Windows\\evil"_s;
        QTest::newRow("dots only") << u".."_s;
    }
    void serverNamesStayInTheFolder()
    {
        QFETCH(QString, nume);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"veridan3_scim_temp"_s);
        WordEditor::setTempDirForTests(folder);
        const QString cale = WordEditor::writeTempFile(3, nume, "PK");
        QCOMPARE(QFileInfo(cale).absolutePath(), QFileInfo(folder).absoluteFilePath());
        // Hidden files are listed too, so a name with leading dots can't escape the count.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"veridan3_scim_temp"_s});
    }

    void programPaths()
    {
        // The rows of opensWithTheBestProgram index into these lists, so a change of size or order
        // affects them too.
        QCOMPARE(platform::wordExecutables().size(), 6);
        QCOMPARE(platform::wordExecutables().constLast(),
                 u"C:\\Program Files (x86)\\Microsoft Office\\Office15\\WINWORD.EXE"_s);
        QCOMPARE(platform::libreOfficeExecutables(),
                 (QStringList{u"C:\\Program Files\\LibreOffice\\program\\soffice.exe"_s,
                              u"C:\\Program Files (x86)\\LibreOffice\\program\\soffice.exe"_s}));
    }

    // Which program takes the file, what it was started with, and the name told to the user.
    void opensWithTheBestProgram_data()
    {
        QTest::addColumn<QStringList>("instalate");
        QTest::addColumn<QStringList>("gresite");
        QTest::addColumn<bool>("implicita");
        QTest::addColumn<QString>("aplicatie");   // empty: none
        QTest::addColumn<QString>("pornit");
        QTest::addColumn<QStringList>("argumente");
        const QStringList &word = platform::wordExecutables();
        const QStringList &lo = platform::libreOfficeExecutables();
        QTest::newRow("Word 2013 32-bit") << QStringList{word[5]} << QStringList() << true << u"Microsoft Word"_s
                                          << word[5] << QStringList{u"NATIV"_s};
        // Installed in reverse order on purpose: the order of wordExecutables() decides, not that
        // of the installed list.
        QTest::newRow("first Word wins") << QStringList{word[3], word[0]} << QStringList() << true
                                         << u"Microsoft Word"_s << word[0] << QStringList{u"NATIV"_s};
        QTest::newRow("LibreOffice 32-bit") << QStringList{lo[1]} << QStringList() << true << u"LibreOffice"_s << lo[1]
                                            << QStringList{u"--writer"_s, u"NATIV"_s};
        QTest::newRow("Word fails, LibreOffice") << QStringList{word[2], lo[0]} << QStringList{word[2]} << true
                                                 << u"LibreOffice"_s << lo[0] << QStringList{u"--writer"_s, u"NATIV"_s};
        // The failed Word start is the last one recorded, so it is expected here although the
        // default application takes the file.
        QTest::newRow("Word fails, no LibreOffice") << QStringList{word[0]} << QStringList{word[0]} << true
                                                    << u"aplicația implicită"_s << word[0] << QStringList{u"NATIV"_s};
        QTest::newRow("nothing opens it") << QStringList() << QStringList() << false << QString() << QString()
                                          << QStringList();
    }
    void opensWithTheBestProgram()
    {
        QFETCH(QStringList, instalate);
        QFETCH(QStringList, gresite);
        QFETCH(bool, implicita);
        QFETCH(QString, aplicatie);
        QFETCH(QString, pornit);
        QFETCH(QStringList, argumente);
        SistemFalsWordEditor sistem{instalate, gresite, implicita, {}, {}};
        sistem.instaleaza();
        QTemporaryDir dir;
        WordEditor::setTempDirForTests(dir.path());
        const QString cale = WordEditor::writeTempFile(3, u"Decizie"_s, "PK");
        const std::optional<QString> rezultat = WordEditor::openBest(cale);
        QCOMPARE(rezultat.value_or(QString()), aplicatie);
        if (pornit.isEmpty()) {
            QVERIFY(sistem.pornite.isEmpty());
        } else {
            QCOMPARE(sistem.pornite.constLast().first, pornit);
            // "NATIV" holds the place of the path, which is known only once the copy is written;
            // programs receive it with native separators.
            argumente.replaceInStrings(u"NATIV"_s, QDir::toNativeSeparators(cale));
            QCOMPARE(sistem.pornite.constLast().second, argumente);
        }
        // The default application is asked only when no program took the file.
        const bool cuImplicita = aplicatie.isEmpty() || aplicatie == u"aplicația implicită";
        QCOMPARE(sistem.deschise.size(), cuImplicita ? 1 : 0);
        if (cuImplicita)
            QCOMPARE(sistem.deschise.constFirst(), QUrl::fromLocalFile(cale));
    }

    void subfoldersAndMissingFolders()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
        const QString inner = dir.filePath(u"sub/Decizie_t42_"_s + QString::number(kStamp) + u".docx"_s);
        QFile file(inner);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(kStamp), QFileDevice::FileModificationTime));
        file.close();
        // Name and age (30 days) both qualify for removal, so the 0 shows that subfolders are not
        // searched.
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.path(), QDateTime::fromMSecsSinceEpoch(kStamp + 30 * kDay)), 0);
        QVERIFY(QFile::exists(inner));
        // A missing folder gives 0 rather than an error.
        QCOMPARE(WordEditor::cleanupOldDocxFiles(dir.filePath(u"lipsa"_s), QDateTime::currentDateTime()), 0);
    }
};

// Creates a QCoreApplication only, so no display is needed. The moc include after it is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstWordEditor)
#include "tst_word_editor.moc"
