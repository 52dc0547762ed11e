#include "support/demo_fixture.h"

#include "demo_server/volum/volum.h"
#include "platform/system/app_settings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

DemoFixture::DemoFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    // VERIDAN_DEMO_VOLUM=N runs against the volume mode's records (the demo walk at a real size).
    if (const int n = qEnvironmentVariableIntValue("VERIDAN_DEMO_VOLUM"); n > 0)
        demo::seedVolum(server.store(), n);
    server.start(0);
    platform::setAppSettingsFile(settingsFile());
    platform::appSettings().setValue(QStringLiteral("server_base_url"), server.baseUrl());
}

DemoFixture::~DemoFixture()
{
    platform::setAppSettingsFile({});
}

QString DemoFixture::settingsFile() const
{
    return m_dir.filePath(QStringLiteral("veridan3.ini"));
}

namespace {

bool inactiv(const demo::DemoServer *server, int ms)
{
    // Three quiet passes: a reply's end posts the coroutine's resumption, which may post more.
    constexpr int trecuteLinistite = 3;
    const QDeadlineTimer limita(ms);
    QAbstractEventDispatcher *dispecer = QAbstractEventDispatcher::instance();
    const auto primite = [server] { return server ? server->requests().size() : 0; };
    qsizetype vazute = primite();
    int linistite = 0;
    while (!limita.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool aLucrat = dispecer->processEvents(QEventLoop::AllEvents);
        const qsizetype acum = primite();
        const bool inZbor = net::HttpClient::requestsInFlight() > 0;
        if (!aLucrat && !inZbor && acum == vazute) {
            if (++linistite >= trecuteLinistite)
                return true;
            continue;
        }
        linistite = 0;
        vazute = acum;
        if (inZbor && !aLucrat)
            QThread::msleep(1);   // the reply comes from the network thread
    }
    return false;
}

} // namespace

bool test_fixture::clientInactiv(const demo::DemoServer &server, int ms)
{
    return inactiv(&server, ms);
}

bool test_fixture::clientInactiv(int ms)
{
    return inactiv(nullptr, ms);
}

bool test_fixture::dupaPauza(std::chrono::milliseconds pauza)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool trecut = false;
    QObject::connect(&timer, &QTimer::timeout, [&trecut] { trecut = true; });
    timer.start(2 * pauza);
    return QTest::qWaitFor([&trecut] { return trecut; }, 10000 + 2 * static_cast<int>(pauza.count()))
           && clientInactiv();
}
