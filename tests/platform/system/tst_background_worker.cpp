/*
 * Runs jobs through BackgroundWorker and checks where and whether their results come back. A job
 * runs on another thread, and its result or error message reaches a callback through the owner's
 * event loop, so the tests must let events run before they judge. Tests of cancelling hold the job
 * at a Gate, act on the worker while the job waits, then let it go. They then drain the thread
 * pool and the event queue, so a result that wrongly got through would be seen.
 */
#include <QStandardPaths>
#include <QTest>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include "platform/system/app_error.h"
#include "platform/system/background_worker.h"

using namespace Qt::StringLiterals;
using platform::BackgroundWorker;
using platform::CancelToken;

namespace {

// A plain struct of the test's own, to show that a job can return a list of any such type and not
// just built-in ones.
struct Record
{
    QString nume;
    int clasa = 0;
};

// Blocks a job until the test lets it go, so cancellation happens while it runs.
struct Gate
{
    // Released by the job once it runs; the test waits on it before it cancels or replaces the
    // job.
    QSemaphore started;
    // Released by the test; the job waits on it, so forgetting it would leave the job blocked and
    // waitForDone() hanging.
    QSemaphore release;
};

} // namespace

class TestBackgroundWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after every test, so a job left in the global pool cannot run on into the next one.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void handsRecordsBackOnTheOwnersThread();
    void reportsFailures_data();
    void reportsFailures();
    void cancelDropsTheResult();
    void closingTheScreenCancels();
    void aNewJobReplacesTheRunningOne();
};

void TestBackgroundWorker::handsRecordsBackOnTheOwnersThread()
{
    QObject screen;
    // The worker is a child of screen, which deletes it at the end of the test.
    auto *worker = new BackgroundWorker(&screen);
    QThread *jobThread = nullptr;
    QThread *doneThread = nullptr;
    QList<Record> received;
    worker->run(
        [&jobThread](const CancelToken &) {
            jobThread = QThread::currentThread();
            return QList<Record>{{u"Ana"_s, 9}, {u"Ștefan"_s, 10}};
        },
        [&](QList<Record> records) {
            doneThread = QThread::currentThread();
            received = std::move(records);
        });
    // Still true even if the job has already ended, because the result is handed over by the event
    // loop, which has not run since run().
    QVERIFY(worker->isRunning());
    // Runs the event loop until the callback has filled the list.
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[1].nume, u"Ștefan"_s);
    QCOMPARE(doneThread, QThread::currentThread());
    QVERIFY(jobThread != QThread::currentThread());
    QVERIFY(!worker->isRunning());
}

void TestBackgroundWorker::reportsFailures_data()
{
    QTest::addColumn<bool>("ownError");
    QTest::addColumn<QString>("message");
    QTest::newRow("our error keeps its message") << true << u"Fișierul nu este un registru de calcul .xlsx valid."_s;
    // An exception that is not an AppError gives a general message; its own text, here "boom", is
    // not shown to the user.
    QTest::newRow("anything else") << false << u"Prelucrarea datelor nu a reușit."_s;
}

void TestBackgroundWorker::reportsFailures()
{
    QFETCH(bool, ownError);
    QFETCH(QString, message);

    BackgroundWorker worker(nullptr);
    QString reported;
    bool done = false;
    // The job's return type is written out because its body just throws, and it would otherwise be
    // deduced as void and not fit the int callback.
    worker.run(
        [ownError](const CancelToken &) -> int {
            if (ownError)
                throw AppError(u"Fișierul nu este un registru de calcul .xlsx valid."_s);
            throw std::runtime_error("boom");
        },
        [&](int) { done = true; }, [&](const QString &text) { reported = text; });
    QTRY_COMPARE(reported, message);
    QVERIFY(!done);
}

void TestBackgroundWorker::cancelDropsTheResult()
{
    BackgroundWorker worker(nullptr);
    // Shared with the job, which keeps its own reference, so the semaphores last as long as either
    // side needs them.
    auto gate = std::make_shared<Gate>();
    auto sawCancel = std::make_shared<std::atomic_bool>(false);
    bool done = false;
    worker.run(
        [gate, sawCancel](const CancelToken &token) {
            gate->started.release();
            gate->release.acquire();
            // Read after the gate opens, so it sees a cancel made while the job was already
            // running.
            sawCancel->store(token.isCancelled());
            return 1;
        },
        [&](int) { done = true; });
    gate->started.acquire();
    worker.cancel();
    // The worker counts as idle as soon as it is cancelled, though the job is still held at the
    // gate.
    QVERIFY(!worker.isRunning());
    gate->release.release();
    QThreadPool::globalInstance()->waitForDone();
    // Delivers whatever the job may have queued. Without this, done would stay false just because
    // no event had run.
    QCoreApplication::processEvents();
    QVERIFY(sawCancel->load());
    QVERIFY(!done);
}

void TestBackgroundWorker::closingTheScreenCancels()
{
    auto screen = std::make_unique<QObject>();
    auto *worker = new BackgroundWorker(screen.get());
    auto gate = std::make_shared<Gate>();
    auto sawCancel = std::make_shared<std::atomic_bool>(false);
    bool done = false;
    worker->run(
        [gate, sawCancel](const CancelToken &token) {
            gate->started.release();
            gate->release.acquire();
            sawCancel->store(token.isCancelled());
            return QStringList{u"rând"_s};
        },
        [&done](QStringList) { done = true; });
    gate->started.acquire();
    // Deletes the worker with its parent while the job is still blocked. The deletion must not
    // wait for the job, since the gate opens on the next line, and the token must stay readable
    // afterwards.
    screen.reset();
    gate->release.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(sawCancel->load());
    QVERIFY(!done);
}

void TestBackgroundWorker::aNewJobReplacesTheRunningOne()
{
    BackgroundWorker worker(nullptr);
    auto gate = std::make_shared<Gate>();
    QList<int> results;
    worker.run(
        [gate](const CancelToken &) {
            gate->started.release();
            gate->release.acquire();
            return 1;
        },
        [&](int value) { results.append(value); });
    gate->started.acquire();
    // Started while the first job is held at the gate, so its result 1 must be dropped when it
    // ends later.
    worker.run([](const CancelToken &) { return 2; }, [&](int value) { results.append(value); });
    gate->release.release();
    QTRY_COMPARE(results, QList<int>{2});
    // The list may match before the first job ends, so the pool and the events are drained and the
    // list compared again to catch a late 1.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(results, QList<int>{2});
}

QTEST_GUILESS_MAIN(TestBackgroundWorker)
#include "tst_background_worker.moc"
