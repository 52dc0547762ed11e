#pragma once

#include "demo_server/demo_server.h"

#include <QEventLoop>
#include <QTemporaryDir>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

// The stand-in started in-process on a free port, with the settings file in a temporary
// folder pointing the client's base address at it. One per test case class is enough.
class DemoFixture
{
public:
    DemoFixture();
    ~DemoFixture();

    demo::DemoServer server;
    QString baseUrl() const { return server.baseUrl(); }
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
};

// Runs a task to its end on a local event loop and rethrows what it threw
// (tests only: screens never block). QCoro::waitFor would hang on an exception.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// `await` for tasks without a result.
inline QCoro::Task<bool> finishedTask(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

inline void awaitVoid(QCoro::Task<> &&task)
{
    await(finishedTask(std::move(task)));
}
