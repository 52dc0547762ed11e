/*
 * Drives the update screen through a download with every outside effect replaced by a fake: the
 * bytes, the verification, the opening of the file and the request to quit. A test sets up a
 * World, builds the screen from its deps(), clicks the download button, then waits on the screen's
 * state or on its done dialog while the event loop runs. The World then shows which paths were
 * opened and how often quitting was asked. The lambdas in deps() point back into the World, so it
 * must outlive the screen; the tests declare it first for that reason.
 */
#include "screens/update/update_screen.h"
#include "app/startup.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A world of fakes: what was opened, whether the program was asked to quit.
struct World
{
    // Removed with its contents when the World is destroyed, which is why folders made read-only
    // are given their rights back before a test ends.
    QTemporaryDir dir;
    std::optional<QByteArray> download = QByteArray("MZ installer");
    std::optional<QString> verifyFailure;
    bool openSucceeds = true;
    QStringList opened;
    int quits = 0;

    // Both folders are paths alone; nothing here creates them. A test that needs one on disk makes
    // it itself, and otherwise the screen has to.
    QString program() const { return dir.filePath(u"program"_s); }
    QString userData() const { return dir.filePath(u"date"_s); }

    // Each lambda captures this and reads the members when it is called, not when the screen is
    // built. Changing the World between two clicks therefore changes what the next attempt meets,
    // and failures() relies on it.
    UpdateScreen::Deps deps()
    {
        UpdateScreen::Deps d;
        d.download = [this]() -> QCoro::Task<std::optional<QByteArray>> { co_return download; };
        d.verify = [this](const QString &) { return verifyFailure; };
        d.open = [this](const QString &path) {
            opened << path;
            return openSucceeds;
        };
        d.quit = [this] { ++quits; };
        d.folder = program();
        d.fallbackFolder = userData();
        // Short enough to keep the tests quick, yet not zero: the test that deletes the screen
        // needs a moment between the click and the opening.
        d.pauseBeforeOpen = 10ms;
        return d;
    }
};

// Makes `folder` refuse new files: read-only, and where permissions do not bind (a root run),
// a plain file in its place.
void blockWrites(const QString &folder)
{
    // A failed QVERIFY marks the test as failed but returns from this helper alone; the caller
    // carries on.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permissions are tried out rather than trusted: if the probe cannot be created, the folder
    // already refuses writes and nothing more is needed.
    QFile probe(QDir(folder).filePath(u"proba"_s));
    if (!probe.open(QIODevice::WriteOnly))
        return;
    probe.close();
    // The probe file now lies in the folder, and write permission is put back first so that the
    // folder can be removed with it.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QDir(folder).removeRecursively());
    // With a plain file at this path, no file can be created beneath it and mkpath cannot turn it
    // into a folder, whatever the rights of the user running the test.
    QFile plain(folder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
}

// Undoes the permissions set by blockWrites so the temporary folder can be cleaned up. Where a
// plain file took the folder's place, it just sets that file's permissions.
void allowWrites(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Finds the label by the start of its text and returns the whole text, prefix included, or an
// empty string when no label matches. The done dialog must already exist, since it is dereferenced
// unchecked.
QString shownFile(UpdateScreen &screen)
{
    for (QLabel *l : screen.doneDialog()->findChildren<QLabel *>())
        if (l->text().startsWith(u"Fișier: "_s))
            return l->text();
    return {};
}

// The tests do not show the screen, so isVisible() would be false here; isVisibleTo(&screen) tells
// whether the button would appear if the screen were shown.
void clickDownload(UpdateScreen &screen)
{
    auto *button = screen.findChild<QPushButton *>(u"downloadButton"_s);
    QVERIFY(button && button->isVisibleTo(&screen));
    QTest::mouseClick(button, Qt::LeftButton);
}

// An absent error reads as an empty string, so it can be compared directly with a text column.
QString errorText(UpdateScreen &screen)
{
    return screen.state().errorText.value_or(QString());
}

} // namespace

class TestUpdateScreen : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots. Test mode points QStandardPaths at separate locations,
    // away from the user's real settings and data.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    // 0.99 still reads as saving: the completed text is expected at 1.0 and not just before it.
    // The rows leave open where between 0.2 and 0.7 the first text gives way to the second.
    void progressTexts_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::newRow("downloading") << 0.2 << u"Se descarcă actualizarea..."_s;
        QTest::newRow("saving") << 0.7 << u"Se salvează fișierul..."_s;
        QTest::newRow("almost") << 0.99 << u"Se salvează fișierul..."_s;
        QTest::newRow("done") << 1.0 << u"Descărcare completă!"_s;
    }
    void progressTexts()
    {
        QFETCH(double, progress);
        QTEST(UpdateScreen::progressText(progress), "text");
    }

    // Version 0 goes into the name like any other number instead of being treated as missing.
    void installerIsNamedAfterTheServerVersion()
    {
        QCOMPARE(UpdateScreen::installerPath(u"/u/a"_s, 0), u"/u/a/veridan3_update_v0.exe"_s);
        QCOMPARE(UpdateScreen::installerPath(u"/u/a"_s, 41), u"/u/a/veridan3_update_v41.exe"_s);
    }

    // With an empty message the label must not exist at all; a hidden one would still be found by
    // findChild and fail the test.
    void messageBlockOnlyWithAMessage()
    {
        World world;
        UpdateScreen without(40, QString(), world.deps());
        QVERIFY(!without.findChild<QLabel *>(u"serverMessage"_s));
        UpdateScreen with(40, u"Nou"_s, world.deps());
        QCOMPARE(with.findChild<QLabel *>(u"serverMessage"_s)->text(), u"Nou"_s);
    }

    void successfulDownloadOpensTheVerifiedFile()
    {
        World world;
        // An installer left by an earlier attempt is overwritten.
        const QString path = UpdateScreen::installerPath(world.program(), 40);
        QVERIFY(QDir().mkpath(world.program()));
        QFile old(path);
        // The old content is longer than the 12 bytes of the new one, so writing over it without
        // truncating would leave a tail that the readAll() comparison further down catches.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("vechi, mai lung decât noul") > 0);
        old.close();
        UpdateScreen screen(40, u"Versiune nouă"_s, world.deps());
        screen.resize(900, 700);
        clickDownload(screen);
        // The download and the pause finish in the event loop, so the dialog is polled for rather
        // than expected right after the click.
        QTRY_VERIFY(screen.doneDialog() != nullptr);
        QCOMPARE(screen.state().progress, 1.0);
        // After a success downloading stays true, and the button stays hidden with it; it drops
        // back to false after a failure.
        QVERIFY(screen.state().downloading);
        QVERIFY(!screen.state().errorText);
        // Beside the program, where the user is told to look; nothing in the user's data.
        QCOMPARE(world.opened, QStringList{path});
        QCOMPARE(shownFile(screen), u"Fișier: "_s + QDir::toNativeSeparators(path));
        QVERIFY(!QFileInfo::exists(world.userData()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("MZ installer"));
        QVERIFY(!screen.findChild<QPushButton *>(u"downloadButton"_s)->isVisibleTo(&screen));
        saveScreenshot(screen.doneDialog(), u"update_done_dialog"_s);

        // Reopening verifies and opens again and keeps the dialog; closing asks to quit.
        QTest::mouseClick(screen.doneDialog()->findChild<QPushButton *>(u"reopenButton"_s), Qt::LeftButton);
        // Checked straight after the click, without polling: reopening has to reach open before
        // the click returns, with no pause in front.
        QCOMPARE(world.opened.size(), 2);
        QVERIFY(screen.doneDialog()->isVisible());
        // Escape closes an ordinary QDialog; this one must stay until the user picks one of its
        // buttons.
        QTest::keyClick(screen.doneDialog(), Qt::Key_Escape);
        QVERIFY(screen.doneDialog()->isVisible());
        QTest::mouseClick(screen.doneDialog()->findChild<QPushButton *>(u"quitButton"_s), Qt::LeftButton);
        QCOMPARE(world.quits, 1);
    }

    // Each row breaks one step and leaves the others working. An empty verifyFailure column means
    // that verification passes.
    void failures_data()
    {
        QTest::addColumn<bool>("noBytes");
        QTest::addColumn<bool>("emptyBytes");
        QTest::addColumn<QString>("verifyFailure");
        QTest::addColumn<bool>("openSucceeds");
        QTest::addColumn<QString>("error");
        const QString connection = u"Nu s-a putut descărca actualizarea.\nVerificați conexiunea la internet."_s;
        QTest::newRow("download failed") << true << false << QString() << true << connection;
        // A download that arrives with no bytes must give the same message as one that did not
        // arrive.
        QTest::newRow("zero bytes") << false << true << QString() << true << connection;
        QTest::newRow("bad signature") << false << false << u"Semnătură invalidă."_s << true
                                       << u"Eroare la descărcare:\nSemnătură invalidă."_s;
        QTest::newRow("cannot open") << false << false << QString() << false
                                     << u"Eroare la descărcare:\nFișierul nu a putut fi deschis."_s;
    }
    void failures()
    {
        QFETCH(bool, noBytes);
        QFETCH(bool, emptyBytes);
        QFETCH(QString, verifyFailure);
        QFETCH(bool, openSucceeds);
        World world;
        // The two flags differ in the optional: reset() leaves no value, while the empty
        // QByteArray is a value of length zero.
        if (noBytes)
            world.download.reset();
        if (emptyBytes)
            world.download = QByteArray();
        if (!verifyFailure.isEmpty())
            world.verifyFailure = verifyFailure;
        world.openSucceeds = openSucceeds;
        UpdateScreen screen(40, QString(), world.deps());
        clickDownload(screen);
        QTRY_VERIFY(!screen.state().downloading);
        QTEST(errorText(screen), "error");
        QVERIFY(!screen.doneDialog());
        if (!verifyFailure.isEmpty())
            QVERIFY(world.opened.isEmpty()); // an unverified file is never opened
        if (noBytes || emptyBytes)
            QVERIFY(!QFile::exists(UpdateScreen::installerPath(world.program(), 40)));
        // The button is back and a new attempt clears the red block.
        world.download = QByteArray("MZ");
        // The same screen is used again; its lambdas read these members at the next click, so the
        // second attempt succeeds.
        world.verifyFailure.reset();
        world.openSucceeds = true;
        clickDownload(screen);
        // Not polled: the old error has to be gone as soon as the new attempt starts, before its
        // result is known.
        QVERIFY(!screen.state().errorText);
        QTRY_VERIFY(screen.doneDialog() != nullptr);
    }

    // An installed copy's folder is read-only for a user: the installer goes to the user's data,
    // and that is the file verified, opened and named in the dialog.
    void aReadOnlyProgramFolderFallsBackToTheUserData()
    {
        World world;
        // Only the program folder is blocked. The user's data folder does not exist yet, so the
        // screen has to create it as well as write into it.
        blockWrites(world.program());
        UpdateScreen screen(40, QString(), world.deps());
        clickDownload(screen);
        QTRY_VERIFY(screen.doneDialog() != nullptr);
        // Rights come back before the comparisons, because a failing one returns from the test and
        // would leave a read-only folder for the clean-up.
        allowWrites(world.program());
        const QString path = UpdateScreen::installerPath(world.userData(), 40);
        QCOMPARE(world.opened, QStringList{path});
        QCOMPARE(shownFile(screen), u"Fișier: "_s + QDir::toNativeSeparators(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("MZ installer"));
        QVERIFY(!QFile::exists(UpdateScreen::installerPath(world.program(), 40)));
        QTest::mouseClick(screen.doneDialog()->findChild<QPushButton *>(u"reopenButton"_s), Qt::LeftButton);
        // Reopening must use the path chosen at the download, not work out the program folder's
        // path again.
        QCOMPARE(world.opened, (QStringList{path, path}));
    }

    // Neither folder can be written: the red block names the failure,
    // nothing is verified or opened, and the button offers a new attempt.
    void unwritableFolderShowsTheWriteFailure()
    {
        World world;
        blockWrites(world.program());
        blockWrites(world.userData());
        UpdateScreen::Deps deps = world.deps();
        // World's own verify keeps no record of its calls, so it is replaced by one that counts
        // them and would pass the file.
        int verificate = 0;
        deps.verify = [&verificate](const QString &) -> std::optional<QString> {
            ++verificate;
            return std::nullopt;
        };
        UpdateScreen screen(40, QString(), std::move(deps));
        clickDownload(screen);
        QTRY_VERIFY(!screen.state().downloading);
        // Only the start is compared; the reason that follows the colon is not pinned by this
        // test.
        QVERIFY(errorText(screen).startsWith(u"Eroare la descărcare:\nFișierul nu a putut fi scris: "_s));
        QVERIFY(screen.findChild<QLabel *>(u"errorBlock"_s)->isVisibleTo(&screen));
        QVERIFY(screen.findChild<QPushButton *>(u"downloadButton"_s)->isVisibleTo(&screen));
        QCOMPARE(verificate, 0);
        QVERIFY(world.opened.isEmpty());
        QVERIFY(!screen.doneDialog());
        allowWrites(world.program());
        allowWrites(world.userData());
    }

    void aScreenClosedDuringTheDownloadIsLeftAlone()
    {
        World world;
        auto *screen = new UpdateScreen(40, QString(), world.deps());
        clickDownload(*screen);
        delete screen; // the pause before opening is still running
        // Waits as long as the screen's own pause, so a continuation that survived the deletion
        // would have run by now and left a path in world.opened. The World is still alive to
        // record it.
        QVERIFY(test_fixture::dupaPauza(std::chrono::milliseconds(10)));
        QVERIFY(world.opened.isEmpty());
    }
};

QTEST_MAIN(TestUpdateScreen)
#include "tst_update_screen.moc"
