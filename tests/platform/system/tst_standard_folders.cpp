#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <QTemporaryDir>

#include "platform/system/credential_store.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"

using namespace Qt::StringLiterals;

class TestStandardFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { platform::setUserFoldersRootForTests(std::nullopt); }

    void testModeKeepsOffTheUsersFolders();
    void existingFoldersInsideTheRoot();
    void missingFoldersFallBackToTheRoot();
    void personalFoldersAreMadeInsideTheRoot();
    void savedFilesFolderInTheUsersWords();
    void blockedSubfolderStaysWhereItBelongs_data();
    void blockedSubfolderStaysWhereItBelongs();
    void besideTheProgramWhenWritable();
    void besideTheProgramFallsBackToDocuments_data();
    void besideTheProgramFallsBackToDocuments();
    void systemFoldersAsTheSystemNamesThem();
    void applicationDataIsCreated();
    void privateTemporaryFolderIsTheOwnersOnly();
    void profileFromTheEnvironment();
    void testModeKeepsSecretsInMemory();
};

// Without being told, a test process gets a temporary home of its own.
void TestStandardFolders::testModeKeepsOffTheUsersFolders()
{
    const QString inside = QDir::cleanPath(QDir::tempPath()) + u"/veridan3-test-home-"_s;
    // The temporary folders too: a test's files and fallbacks never land in the shared one.
    for (const QString &folder : {platform::documentsFolder(), platform::downloadsFolder(), platform::desktopFolder(),
                                  platform::userProfileFolder(), platform::temporaryFolder(),
                                  platform::privateTemporaryFolder()}) {
        QVERIFY2(folder.startsWith(inside), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
    }
    QCOMPARE(QFileInfo(platform::documentsFolder()).fileName(), u"Documents"_s);
    QCOMPARE(QFileInfo(platform::downloadsFolder()).fileName(), u"Downloads"_s);
    QCOMPARE(platform::downloadsOrTemporaryFolder(), platform::downloadsFolder());
}

void TestStandardFolders::existingFoldersInsideTheRoot()
{
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"Documents"_s) && dir.mkpath(u"Downloads"_s) && dir.mkpath(u"Desktop"_s));
    platform::setUserFoldersRootForTests(root.path());
    QCOMPARE(platform::documentsFolder(), root.filePath(u"Documents"_s));
    QCOMPARE(platform::downloadsFolder(), root.filePath(u"Downloads"_s));
    QCOMPARE(platform::desktopFolder(), root.filePath(u"Desktop"_s));
    QCOMPARE(platform::userProfileFolder(), root.path());
    QCOMPARE(platform::downloadsOrTemporaryFolder(), root.filePath(u"Downloads"_s));
}

// The rule "the folder when it exists, else the home" holds inside the root too.
void TestStandardFolders::missingFoldersFallBackToTheRoot()
{
    QTemporaryDir root;
    platform::setUserFoldersRootForTests(root.path());
    QCOMPARE(platform::documentsFolder(), root.path());
    QCOMPARE(platform::downloadsFolder(), root.path());
    QCOMPARE(platform::desktopFolder(), root.path());
    // A download never lands loose in the profile nor in the shared temporary folder: without a
    // downloads folder it goes to the owner-only one, which for a test is inside its root.
    QCOMPARE(platform::temporaryFolder(), root.filePath(u"tmp"_s));
    QCOMPARE(platform::privateTemporaryFolder(), root.filePath(u"tmp/VERIDAN"_s));
    QCOMPARE(platform::downloadsOrTemporaryFolder(), platform::privateTemporaryFolder());
}

// A message names the user's own folders; the temporary one, and the home that stands in for a
// missing folder, are no place the user keeps files.
void TestStandardFolders::savedFilesFolderInTheUsersWords()
{
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"Documents"_s) && dir.mkpath(u"Downloads"_s) && dir.mkpath(u"Desktop"_s));
    platform::setUserFoldersRootForTests(root.path());
    QCOMPARE(platform::folderInWords(platform::saveToDownloads(u"a.pdf"_s, "x")), u"Descărcări"_s);
    QCOMPARE(platform::folderInWords(root.filePath(u"Documents/a.pdf"_s)), u"Documente"_s);
    QCOMPARE(platform::folderInWords(root.filePath(u"Desktop/a.pdf"_s)), u"Desktop"_s);
    QCOMPARE(platform::folderInWords(root.filePath(u"Documents/sub/a.pdf"_s)), u"Documente › sub"_s);
    QVERIFY(!platform::isInTemporaryFolder(root.filePath(u"Downloads/a.pdf"_s)));

    QTemporaryDir gol;
    platform::setUserFoldersRootForTests(gol.path());
    const QString cale = platform::saveToDownloads(u"a.pdf"_s, "x");
    QVERIFY2(cale.startsWith(platform::privateTemporaryFolder()), qPrintable(cale));
    QVERIFY(platform::isInTemporaryFolder(cale));
    QCOMPARE(platform::folderInWords(gol.filePath(u"a.pdf"_s)), u"folderul personal"_s);
}

void TestStandardFolders::personalFoldersAreMadeInsideTheRoot()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(u"Documents"_s));
    platform::setUserFoldersRootForTests(root.path());
    const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"veridan3_secretariat"_s);
    QCOMPARE(folder, root.filePath(u"Documents/veridan3_secretariat"_s));
    QVERIFY(QFileInfo(folder).isDir());
}

// A sub-folder that cannot be made (a file holds its name) is still named where it belongs, so
// that the save fails there; a document never moves to the temporary folder as if saved.
void TestStandardFolders::blockedSubfolderStaysWhereItBelongs_data()
{
    QTest::addColumn<int>("folder");
    QTest::addColumn<QString>("parent");
    QTest::newRow("documents") << int(platform::PersonalFolder::Documents) << u"Documents"_s;
    QTest::newRow("downloads") << int(platform::PersonalFolder::Downloads) << u"Downloads"_s;
}

void TestStandardFolders::blockedSubfolderStaysWhereItBelongs()
{
    QFETCH(int, folder);
    QFETCH(QString, parent);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(parent));
    QFile blocker(QDir(root.filePath(parent)).filePath(u"Rapoarte"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::setUserFoldersRootForTests(root.path());
    const QString path = platform::personalDocumentFolder(platform::PersonalFolder(folder), u"Rapoarte"_s);
    QCOMPARE(path, QDir(root.filePath(parent)).filePath(u"Rapoarte"_s));
    QVERIFY(!QFileInfo(path).isDir());
    QVERIFY(!QFileInfo::exists(QDir(platform::temporaryFolder()).filePath(u"Rapoarte"_s)));
    // A temporary sub-folder may still fall back to the temporary folder itself.
    QFile tmpBlocker(QDir(platform::temporaryFolder()).filePath(u"lucru"_s));
    QVERIFY(QDir().mkpath(platform::temporaryFolder()) && tmpBlocker.open(QIODevice::WriteOnly));
    tmpBlocker.close();
    QCOMPARE(platform::personalDocumentFolder(platform::PersonalFolder::Temporary, u"lucru"_s), platform::temporaryFolder());
}

// The folder beside the program is taken once a probe was written and removed there.
void TestStandardFolders::besideTheProgramWhenWritable()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(u"Documents"_s));
    platform::setUserFoldersRootForTests(root.path());
    bool beside = false;
    const QString folder = platform::programOrDocumentsSubfolder(u"veridan3_secretariat"_s, &beside);
    QCOMPARE(folder, root.filePath(u"program/veridan3_secretariat"_s));
    QVERIFY(beside);
    QVERIFY(QFileInfo(folder).isDir());
    // No probe is left behind, and nothing was made under Documents.
    QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFileInfo::exists(root.filePath(u"Documents/veridan3_secretariat"_s)));
}

// A folder beside the program that cannot be made falls back to the documents folder's own
// sub-folder, made there.
void TestStandardFolders::besideTheProgramFallsBackToDocuments_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("the sub-folder is a file") << u"program/veridan3_secretariat"_s;
    QTest::newRow("the program folder is a file") << u"program"_s;
}

void TestStandardFolders::besideTheProgramFallsBackToDocuments()
{
    QFETCH(QString, blocked);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(u"Documents"_s) && QDir(root.path()).mkpath(u"program"_s));
    if (blocked == u"program"_s)
        QVERIFY(QDir(root.path()).rmdir(u"program"_s));
    QFile blocker(root.filePath(blocked));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::setUserFoldersRootForTests(root.path());
    bool beside = true;
    const QString folder = platform::programOrDocumentsSubfolder(u"veridan3_secretariat"_s, &beside);
    QCOMPARE(folder, root.filePath(u"Documents/veridan3_secretariat"_s));
    QVERIFY(!beside);
    QVERIFY(QFileInfo(folder).isDir());
}

// How the system names the folders, with the home pointed at a temporary folder.
void TestStandardFolders::systemFoldersAsTheSystemNamesThem()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Without a user-dirs file, Qt names ~/Documents, ~/Downloads and ~/Desktop.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    platform::setUserFoldersRootForTests(QString());
    QCOMPARE(platform::documentsFolder(), home.path());
    QVERIFY(QDir(home.path()).mkpath(u"Documents"_s) && QDir(home.path()).mkpath(u"Downloads"_s));
    QCOMPARE(platform::documentsFolder(), home.filePath(u"Documents"_s));
    QCOMPARE(platform::downloadsFolder(), home.filePath(u"Downloads"_s));
    QCOMPARE(platform::desktopFolder(), home.path());
    QCOMPARE(platform::userProfileFolder(), home.path());
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

void TestStandardFolders::applicationDataIsCreated()
{
    const QString path = platform::applicationDataFolder();
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QFileInfo(path).isWritable());
}

void TestStandardFolders::privateTemporaryFolderIsTheOwnersOnly()
{
    QTemporaryDir temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    platform::setUserFoldersRootForTests(QString());   // the system's temporary folder
    const auto doarProprietarul = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto altii = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                       | QFileDevice::WriteOther | QFileDevice::ExeOther;

    // Made when missing, inside the temporary folder, closed to the others.
    const QString folder = platform::privateTemporaryFolder();
    QCOMPARE(folder, QDir(temp.path()).filePath(u"VERIDAN"_s));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFile::permissions(folder) & altii, QFileDevice::Permissions());
    QCOMPARE(QFile::permissions(folder) & doarProprietarul, doarProprietarul);

    // One left open by an earlier run is closed again.
    QVERIFY(QFile::setPermissions(folder, doarProprietarul | altii));
    QCOMPARE(platform::privateTemporaryFolder(), folder);
    QCOMPARE(QFile::permissions(folder) & altii, QFileDevice::Permissions());
    qputenv("TMPDIR", oldTmp);
}

void TestStandardFolders::profileFromTheEnvironment()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    platform::setUserFoldersRootForTests(QString());
    const QString other = home.filePath(u"alt profil"_s);
    QVERIFY(QDir().mkpath(other));
    qputenv("HOME", QFile::encodeName(other));
    QCOMPARE(platform::userProfileFolder(), other);
    qputenv("HOME", oldHome);
}

void TestStandardFolders::testModeKeepsSecretsInMemory()
{
    platform::CredentialStore &store = platform::credentialStore();
    QVERIFY(dynamic_cast<platform::MemoryCredentialStore *>(&store) != nullptr);
}

QTEST_GUILESS_MAIN(TestStandardFolders)
#include "tst_standard_folders.moc"
