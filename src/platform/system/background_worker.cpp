/*
 * Runs a job on a pool thread and delivers its outcome through a QFutureWatcher living on the
 * worker's thread. Exceptions become an Outcome inside the job, so none reaches the watcher. Each
 * start cancels the previous job by raising its flag and deleting its watcher.
 */
#include "platform/system/background_worker.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

namespace platform {
namespace {

struct Outcome
{
    std::any value;
    bool failed = false;
    QString error;
};

} // namespace

BackgroundWorker::BackgroundWorker(QObject *owner) : QObject(owner) {}

BackgroundWorker::~BackgroundWorker()
{
    // The job may still run; it owns what it uses and its result is dropped.
    cancel();
}

void BackgroundWorker::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
    // Without its watcher the old job can still run to its end, but no callback follows. The
    // QPointer becomes null by itself.
    delete m_watcher.data();
}

bool BackgroundWorker::isRunning() const
{
    return !m_watcher.isNull();
}

void BackgroundWorker::start(std::function<std::any(const CancelToken &)> job, std::function<void(std::any &)> onDone,
                             ErrorHandler onError)
{
    cancel();
    // Each job gets its own flag, so a new start cannot clear the cancellation of an older job.
    auto flag = std::make_shared<std::atomic_bool>(false);
    m_cancelled = flag;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, flag, onDone = std::move(onDone), onError = std::move(onError)]() mutable {
                Outcome outcome = watcher->result();
                watcher->deleteLater();
                // Cleared before the callbacks, so one may start a new job without cancel()
                // deleting the watcher whose signal is being handled.
                m_watcher.clear();
                m_cancelled.reset();
                if (flag->load())
                    return;
                if (!outcome.failed)
                    onDone(outcome.value);
                else if (onError)
                    onError(outcome.error);
            });
    watcher->setFuture(QtConcurrent::run([job = std::move(job), token = CancelToken(flag)]() -> Outcome {
        try {
            return {job(token), false, QString()};
        } catch (const AppError &error) {
            return {{}, true, error.message()};
        } catch (...) {
            return {{}, true, u"Prelucrarea datelor nu a reușit."_s};
        }
    }));
}

} // namespace platform
