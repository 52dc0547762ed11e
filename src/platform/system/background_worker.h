#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

// Handed to a background job so that it can stop early once nobody waits for its result.
class CancelToken
{
public:
    bool isCancelled() const { return m_flag->load(std::memory_order_relaxed); }

private:
    friend class BackgroundWorker;
    explicit CancelToken(std::shared_ptr<std::atomic_bool> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<std::atomic_bool> m_flag;
};

// Runs one job at a time off the UI thread and hands its result (plain records: no
// QObjects, nothing shared with the screen) back on the UI thread. Make it a child of the
// screen: when the screen goes, the worker goes, the job is cancelled and no callback runs.
// Starting a new job cancels the one running.
class BackgroundWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundWorker)

public:
    using ErrorHandler = std::function<void(const QString &message)>;

    explicit BackgroundWorker(QObject *owner);
    ~BackgroundWorker() override;

    // `job(const CancelToken &)` runs on a pool thread and must only use what it owns;
    // `onDone(result)` and `onError(message)` run on this object's thread. A job that
    // throws `AppError` reports its message; any other failure a generic one.
    template<typename Job, typename Done>
    void run(Job job, Done onDone, ErrorHandler onError = {})
    {
        using Result = std::invoke_result_t<Job &, const CancelToken &>;
        start([job = std::move(job)](const CancelToken &token) mutable { return std::any(job(token)); },
              [onDone = std::move(onDone)](std::any &value) mutable { onDone(std::any_cast<Result>(std::move(value))); },
              std::move(onError));
    }

    void cancel();
    bool isRunning() const;

private:
    void start(std::function<std::any(const CancelToken &)> job, std::function<void(std::any &)> onDone,
               ErrorHandler onError);

    std::shared_ptr<std::atomic_bool> m_cancelled;
    QPointer<QObject> m_watcher;
};

} // namespace platform
