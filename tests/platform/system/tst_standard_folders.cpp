#include <QStandardPaths>
#include <QTest>

#include <QTemporaryDir>

#include "platform/system/standard_folders.h"

using namespace Qt::StringLiterals;

class TestStandardFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void existingFoldersAsTheSystemNamesThem();
    void missingFoldersFallBackToHome();
    void applicationDataIsCreated();
    void profileFromTheEnvironment();

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

void TestStandardFolders::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Without a user-dirs file, Qt names ~/Documents, ~/Downloads and ~/Desktop.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u".config"_s)));
}

void TestStandardFolders::cleanupTestCase()
{
    qputenv("HOME", m_oldHome);
    if (m_oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void TestStandardFolders::existingFoldersAsTheSystemNamesThem()
{
    QDir home(m_home.path());
    QVERIFY(home.mkpath(u"Documents"_s) && home.mkpath(u"Downloads"_s) && home.mkpath(u"Desktop"_s));
    QCOMPARE(platform::documentsFolder(), m_home.filePath(u"Documents"_s));
    QCOMPARE(platform::downloadsFolder(), m_home.filePath(u"Downloads"_s));
    QCOMPARE(platform::desktopFolder(), m_home.filePath(u"Desktop"_s));
    QVERIFY(QFileInfo(platform::temporaryFolder()).isDir());
    home.rmdir(u"Documents"_s);
    home.rmdir(u"Downloads"_s);
    home.rmdir(u"Desktop"_s);
}

void TestStandardFolders::missingFoldersFallBackToHome()
{
    QCOMPARE(platform::documentsFolder(), m_home.path());
    QCOMPARE(platform::downloadsFolder(), m_home.path());
    QCOMPARE(platform::desktopFolder(), m_home.path());
}

void TestStandardFolders::applicationDataIsCreated()
{
    const QString path = platform::applicationDataFolder();
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QFileInfo(path).isWritable());
}

void TestStandardFolders::profileFromTheEnvironment()
{
    QCOMPARE(platform::userProfileFolder(), m_home.path());
    const QString other = m_home.filePath(u"alt profil"_s);
    QVERIFY(QDir().mkpath(other));
    qputenv("HOME", QFile::encodeName(other));
    QCOMPARE(platform::userProfileFolder(), other);
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

QTEST_GUILESS_MAIN(TestStandardFolders)
#include "tst_standard_folders.moc"
