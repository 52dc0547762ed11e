#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"

#include <QDir>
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

    // Each place a file is written to, named as its user knows it, never by its path.
    void placesInWords_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("temporary");
        QTest::newRow("downloads") << u"Downloads/Stocuri.pdf"_s << u"Descărcări"_s
                                   << u"Salvat în Descărcări: Stocuri.pdf"_s << false;
        QTest::newRow("documents sub-folder")
            << u"Documents/Rapoarte/carnet.pdf"_s << u"Documente › Rapoarte"_s
            << u"Salvat în Documente › Rapoarte: carnet.pdf"_s << false;
        QTest::newRow("two levels") << u"Documents/Registru/2026/a.pdf"_s << u"Documente › Registru › 2026"_s
                                    << u"Salvat în Documente › Registru › 2026: a.pdf"_s << false;
        QTest::newRow("desktop") << u"Desktop/raport.xlsx"_s << u"Desktop"_s << u"Salvat în Desktop: raport.xlsx"_s
                                 << false;
        QTest::newRow("home") << u"lista.xlsx"_s << u"folderul personal"_s
                              << u"Salvat în folderul personal: lista.xlsx"_s << false;
        QTest::newRow("folder of the user's own") << u"Arhiva/raport.xlsx"_s << u"folderul Arhiva"_s
                                                  << u"Salvat în folderul Arhiva: raport.xlsx"_s << false;
        QTest::newRow("private temporary") << u"tmp/VERIDAN/carnet.pdf"_s << u"un folder temporar"_s
                                           << u"Salvat într-un folder temporar: carnet.pdf"_s << true;
        QTest::newRow("temporary") << u"tmp/raport.xlsx"_s << u"un folder temporar"_s
                                   << u"Salvat într-un folder temporar: raport.xlsx"_s << true;
    }
    void placesInWords()
    {
        QFETCH(QString, relative);
        QFETCH(QString, words);
        QFETCH(QString, message);
        QFETCH(bool, temporary);
        QTemporaryDir root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath(u"Documents"_s) && dir.mkpath(u"Downloads"_s) && dir.mkpath(u"Desktop"_s));
        platform::setUserFoldersRootForTests(root.path());
        const QString path = root.filePath(relative);
        QCOMPARE(platform::folderInWords(path), words);
        QCOMPARE(platform::savedFileMessage(path), message);
        QCOMPARE(platform::isInTemporaryFolder(path), temporary);
        QVERIFY(!platform::savedFileMessage(path).contains(root.path()));
        QCOMPARE(platform::savedFileMessage(path, u"Exportat"_s), u"Exportat"_s + message.mid(6));
        // The place alone, with its preposition: what the message says before the name.
        QCOMPARE(platform::inFolderInWords(path), message.mid(7, message.lastIndexOf(u": "_s) - 7));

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
