/*
 * Checks which paths may be opened or shown in the file manager, and what is then handed to the
 * system. Nothing is really launched: a URL opener set for the whole run records each address in
 * m_opened, and one test also sets a program starter that records the command. While no starter is
 * set, showing a file goes through the URL opener.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"

using namespace Qt::StringLiterals;

// Opening and showing take only a file the program wrote: an existing local file.
class TestDesktopOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    // Filled by the opener set in initTestCase() and emptied by init() before each test or data
    // row, so a test sees only its own calls.
    QList<QUrl> m_opened;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_file = m_dir.filePath(u"Adeverinta Pop.pdf"_s);
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4") > 0);
        QVERIFY(QDir(m_dir.path()).mkdir(u"sub"_s));
        // The opener captures this, so cleanupTestCase() removes it before the object goes away.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init() { m_opened.clear(); }

    void ownFileIsOpenedAndShown()
    {
        QVERIFY(platform::openFileWithDefaultHandler(m_file));
        QVERIFY(platform::showInFolder(m_file));
        // Opening passes the file itself, while showing passes the folder that holds it.
        QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(m_file), QUrl::fromLocalFile(m_dir.path())}));
    }

    void anythingElseIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing file") << m_dir.filePath(u"nu_exista.pdf"_s);
        QTest::newRow("a folder") << m_dir.filePath(u"sub"_s);
        // This is the name of the file made in initTestCase(), but without its folder, so it's
        // refused.
        QTest::newRow("relative name") << u"Adeverinta Pop.pdf"_s;
        QTest::newRow("a link") << u"https://exemplu.ro/raport.pdf"_s;
        QTest::newRow("a file link") << QUrl::fromLocalFile(m_file).toString();
        QTest::newRow("a command") << u"cmd.exe /c del *"_s;
    }
    void anythingElseIsRefused()
    {
        QFETCH(QString, path);
        QVERIFY(!platform::openFileWithDefaultHandler(path));
        QVERIFY(!platform::showInFolder(path));
        // A false result isn't enough: nothing may have reached the opener either.
        QVERIFY(m_opened.isEmpty());
    }

    // Explorer reads "/select," and the path as two arguments; a blank in the path stays inside it.
    void explorerGetsTwoArguments()
    {
        const QStringList args = platform::explorerSelectArguments(m_file);
        QCOMPARE(args.size(), 2);
        QCOMPARE(args[0], u"/select,"_s);
        QCOMPARE(args[1], QDir::toNativeSeparators(m_file));
    }

    // The file manager starts by its absolute path under the system folder, never by name.
    void fileManagerByAbsolutePath()
    {
        const QByteArray inainte = qgetenv("SystemRoot");
        qputenv("SystemRoot", "D:\\Win");
        QCOMPARE(platform::explorerSelectCommand(m_file).program, QDir::toNativeSeparators(u"D:/Win/explorer.exe"_s));
        // A SystemRoot that isn't absolute is ignored and C:/Windows takes its place.
        qputenv("SystemRoot", "relativ");
        QCOMPARE(platform::explorerSelectCommand(m_file).program, QDir::toNativeSeparators(u"C:/Windows/explorer.exe"_s));
        // A null value means the variable was not set, which differs from set but empty, so it is
        // unset again.
        if (inainte.isNull())
            qunsetenv("SystemRoot");
        else
            qputenv("SystemRoot", inainte);

        QString program;
        QStringList argumente;
        platform::setProgramStarterForTests([&](const QString &p, const QStringList &a) {
            program = p;
            argumente = a;
            return true;
        });
        QVERIFY(platform::showInFolder(m_file));
        QVERIFY(program.endsWith(u"explorer.exe"_s));
        QCOMPARE(argumente, platform::explorerSelectArguments(m_file));
        // Cleared so that a name left from the call above can't hide a start for the missing file.
        program.clear();
        QVERIFY(!platform::showInFolder(m_file + u".lipsa"_s)); // only a file that is there
        QVERIFY(program.isEmpty());
        // The starter refers to local variables of this test and must be gone before they are.
        platform::setProgramStarterForTests({});
    }
};

QTEST_MAIN(TestDesktopOpener)
#include "tst_desktop_opener.moc"
