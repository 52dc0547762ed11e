#pragma once

#include "platform/system/app_error.h"
#include "platform/system/background_worker.h"

#include <QPromise>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>

namespace platform {

namespace detail {

template<typename Result>
struct BackgroundOutcome
{
    std::optional<Result> value;
    QString error;
};

template<typename Result>
QCoro::Task<Result> awaitOutcome(QFuture<BackgroundOutcome<Result>> future)
{
    BackgroundOutcome<Result> outcome = co_await qCoro(future).waitForFinished();
    if (!outcome.value)
        throw AppError(outcome.error);
    co_return std::move(*outcome.value);
}

// What a worker's job left: set by its callbacks, read once the future ends.
template<typename Result>
QCoro::Task<Result> awaitWorkerOutcome(QFuture<void> future, std::shared_ptr<BackgroundOutcome<Result>> outcome)
{
    co_await qCoro(future).waitForFinished();
    if (!outcome->value)
        throw AppError(outcome->error.isEmpty() ? QStringLiteral("Prelucrarea a fost oprită.") : outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace detail

// The background worker's form for coroutines: runs `job()` on a pool thread and completes
// on the caller's thread with its result. The job must own what it uses (plain records, no
// QObjects). A job that throws `AppError` rethrows its message here; any other failure
// becomes a generic one. The caller checks its screen after the co_await, as after a request.
// (Not a coroutine itself: GCC 12 mishandles lambdas taken by value as coroutine parameters.)
template<typename Job>
QCoro::Task<std::invoke_result_t<Job &>> inBackground(Job job)
{
    using Result = std::invoke_result_t<Job &>;
    using Outcome = detail::BackgroundOutcome<Result>;
    QFuture<Outcome> future = QtConcurrent::run([job = std::move(job)]() mutable -> Outcome {
        try {
            return {job(), QString()};
        } catch (const AppError &error) {
            return {std::nullopt, error.message()};
        } catch (...) {
            return {std::nullopt, QStringLiteral("Prelucrarea datelor nu a reușit.")};
        }
    });
    return detail::awaitOutcome<Result>(std::move(future));
}

// The same on a screen's `BackgroundWorker`: a worker gone with its screen, or cancelled,
// ends the task with an error instead of leaving it waiting (its callbacks hold the promise).
template<typename Job>
QCoro::Task<std::invoke_result_t<Job &>> inWorker(BackgroundWorker &worker, Job job)
{
    using Result = std::invoke_result_t<Job &>;
    auto outcome = std::make_shared<detail::BackgroundOutcome<Result>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    worker.run([job = std::move(job)](const CancelToken &) mutable { return job(); },
               [promise, outcome](Result result) {
                   outcome->value = std::move(result);
                   promise->finish();
               },
               [promise, outcome](const QString &message) {
                   outcome->error = message;
                   promise->finish();
               });
    promise.reset();
    return detail::awaitWorkerOutcome<Result>(std::move(future), std::move(outcome));
}

} // namespace platform
