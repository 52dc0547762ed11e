#pragma once

#include "core/ceas.h"
#include "demo_server/demo_server.h"
#include "platform/net/http_client.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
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

namespace test_fixture {

// "Today" fixed for the client and the stand-in until the end of the scope, so that a case
// reads the same on any day and across midnight.
class AziFixat
{
public:
    AziFixat(const QDateTime &acum, demo::DemoServer &server) : m_server(server)
    {
        ceas::setAcumPentruTeste(acum);
        m_server.store().setAzi(acum.date());
    }
    ~AziFixat()
    {
        ceas::setAcumPentruTeste(std::nullopt);
        m_server.store().setAzi(std::nullopt);
    }
    AziFixat(const AziFixat &) = delete;
    AziFixat &operator=(const AziFixat &) = delete;

private:
    demo::DemoServer &m_server;
};

// A canned answer of the stand-in: this status and body, after `stallMs`.
inline demo::Fault fault(int status, const QByteArray &body, int stallMs = 0)
{
    demo::Fault f;
    f.status = status;
    f.body = body;
    f.stallMs = stallMs;
    return f;
}

// A canned answer that declares its own content type.
inline demo::Fault fault(int status, const QByteArray &body, const QByteArray &contentType)
{
    demo::Fault f = fault(status, body);
    f.contentType = contentType;
    return f;
}

// The stand-in's own answer to the next request of an action, held back `stallMs`: a slow
// server that still does what was asked.
inline demo::Fault raspunsLent(int stallMs)
{
    demo::Fault f;
    f.handler = true;
    f.stallMs = stallMs;
    return f;
}

// A signed-in school account of the stand-in for a unit, in a working mode; gives its token.
inline QString sesiuneUnitate(demo::DemoServer &server, int idUnitate, const QString &judet = QStringLiteral("dd"),
                              const QString &mod = QStringLiteral("secretar"))
{
    demo::Session session;
    session.judet = judet;
    session.tip = QStringLiteral("veridan3");
    session.mod = mod;
    session.idUnitate = idUnitate;
    return server.openSession(session).token;
}

// Waits until the client is idle in a way the test sees: no request in flight in its HTTP
// layer, nothing left in the event queue and the stand-in's log (when given) unchanged, over
// several passes in a row. Then a negative check ("nothing was sent", "nothing opened") tests
// something however loaded the machine is: what the action sent has arrived and been answered,
// what it posted has run. A timer still counting down (a search's pause) is not waited for.
// False when the client did not settle within `ms`.
[[nodiscard]] bool clientInactiv(const demo::DemoServer &server, int ms = 10000);
[[nodiscard]] bool clientInactiv(int ms = 10000);
// For a fake's own pause (a timer of that length started by the action): a timer twice as long,
// started after it, fires after it whatever the load; then waits for the client to be idle.
[[nodiscard]] bool dupaPauza(std::chrono::milliseconds pauza);

} // namespace test_fixture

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

// In a test function: waits until a late reply has come and gone, that is, the stand-in has
// received every stalled request, sent its reply, and the client has read it. Waited for,
// never slept for: a loaded machine only makes it take longer.
#define VERIDAN_AWAIT_LATE_REPLIES(server)                            \
    do {                                                              \
        QTRY_VERIFY_WITH_TIMEOUT((server).stallsOver(), 10000);       \
        QTRY_COMPARE_WITH_TIMEOUT(net::HttpClient::requestsInFlight(), 0, 10000); \
    } while (false)
