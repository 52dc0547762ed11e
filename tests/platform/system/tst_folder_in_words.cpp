#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFolderInWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { platform::setUserFoldersRootForTests(std::nullopt); }

    // Each place a file is written to, named as its user knows it; the notice names the file
    // by its full path wherever it is, a temporary folder included.
    void placesInWords_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("temporary");
        QTest::newRow("downloads") << u"Downloads/Stocuri.pdf"_s << u"Descărcări"_s << false;
        QTest::newRow("documents sub-folder") << u"Documents/Rapoarte/carnet.pdf"_s << u"Documente › Rapoarte"_s
                                              << false;
        QTest::newRow("two levels") << u"Documents/Registru/2026/a.pdf"_s << u"Documente › Registru › 2026"_s << false;
        QTest::newRow("desktop") << u"Desktop/raport.xlsx"_s << u"Desktop"_s << false;
        QTest::newRow("home") << u"lista.xlsx"_s << u"folderul personal"_s << false;
        QTest::newRow("folder of the user's own") << u"Arhiva/raport.xlsx"_s << u"folderul Arhiva"_s << false;
        QTest::newRow("private temporary") << u"tmp/VERIDAN/carnet.pdf"_s << u"un folder temporar"_s << true;
        QTest::newRow("temporary") << u"tmp/raport.xlsx"_s << u"un folder temporar"_s << true;
    }
    void placesInWords()
    {
        QFETCH(QString, relative);
        QFETCH(QString, words);
        QFETCH(bool, temporary);
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath(u"Documents"_s) && dir.mkpath(u"Downloads"_s) && dir.mkpath(u"Desktop"_s));
        platform::setUserFoldersRootForTests(root.path());
        const QString path = root.filePath(relative);
        QCOMPARE(platform::folderInWords(path), words);
        QCOMPARE(platform::isInTemporaryFolder(path), temporary);
        const QString native = QDir::toNativeSeparators(path);
        QCOMPARE(platform::savedFileMessage(path), u"Salvat: "_s + native);
        QCOMPARE(platform::savedFileMessage(path, u"Excel salvat"_s), u"Excel salvat: "_s + native);
        QCOMPARE(platform::notOpenedMessage(path), u"Salvat: "_s + native + u"\nNiciun program nu l-a deschis."_s);
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        QCOMPARE(platform::nativeFolderPath(path), folder);
        // "Descărcări" only while the file is there; anywhere else the folder's path.
        QCOMPARE(platform::savedInFolderMessage(path, u"Excel salvat"_s),
                 u"Excel salvat în "_s + (words == u"Descărcări" ? words : folder) + u": "_s + QFileInfo(path).fileName());
    }

    // A path as a screen built it ("a/../b", a relative one) is named as the file really lies.
    void messageNamesTheCleanAbsolutePath()
    {
        QTemporaryDir root;
        const QString clean = root.filePath(u"Downloads/raport.pdf"_s);
        QCOMPARE(platform::nativeFilePath(root.filePath(u"Downloads/x/../raport.pdf"_s)), QDir::toNativeSeparators(clean));
        QCOMPARE(platform::nativeFilePath(u"raport.pdf"_s),
                 QDir::toNativeSeparators(QDir::current().absoluteFilePath(u"raport.pdf"_s)));
    }

    // A user folder the system does not name is the home folder: a file there is in the home,
    // not in "Documente".
    void missingUserFoldersAreNotNamed()
    {
        QTemporaryDir root;
        platform::setUserFoldersRootForTests(root.path());
        QCOMPARE(platform::folderInWords(root.filePath(u"a.pdf"_s)), u"folderul personal"_s);
    }

    // The system's own temporary folder, outside any user folder.
    void systemTemporaryFolder()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(root.path());
        QTemporaryDir outside;
        const QString path = outside.filePath(u"x.pdf"_s);
        if (!path.startsWith(QDir::tempPath()))
            QSKIP("the temporary folder is not the system's");
        QCOMPARE(platform::folderInWords(path), u"un folder temporar"_s);
    }
};

QTEST_MAIN(TestFolderInWords)
#include "tst_folder_in_words.moc"
