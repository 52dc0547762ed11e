/*
 * Holds the root view on one of three faces, starting with a progress page. The constructor builds
 * that page and starts _checkVersion, which turns the server's answer, or its failure, into a
 * Veridan3AppState. setState is where the state is stored and the progress page gives way to the
 * final face. Both m_state and the stacked layout must exist before the question is asked.
 */
#include "app/veridan3_app.h"

#include "app/router_face.h"
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_constants.h"
#include "core/app_theme.h"
#include "foundation/json_util.h"
#include "screens/update/update_screen.h"
#include "widgets/inel_progres.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

Veridan3AppState Veridan3AppState::fromVersionReply(const QJsonObject &data)
{
    Veridan3AppState state;
    state.checking = false;
    const QJsonValue version = data.value(u"versiune_server"_s);
    if (!json::isAbsent(version)) {
        // JSON numbers arrive as doubles, so a whole value is recognised by its floor: 12.0
        // passes, while 12.5 and the text "12" throw. An absent value skips this test and leaves
        // 0.
        if (!version.isDouble() || std::floor(version.toDouble()) != version.toDouble())
            throw ApiRaspunsInvalid(u"\"versiune_server\" nu este un număr întreg"_s);
        state.serverVersion = version.toInt();
    }
    const QJsonValue needs = data.value(u"needs_update"_s);
    state.needsUpdate = needs.isBool() && needs.toBool();
    state.serverMessage = json::textForm(data.value(u"mesaj"_s));
    return state;
}

Veridan3App::Veridan3App(QWidget *parent, VersionCheck check)
    : QWidget(parent), m_check(check ? std::move(check) : VersionCheck([](int build) {
          return ApiService::checkVersiune(build);
      })),
      m_faces(new QStackedLayout(this))
{
    setObjectName(u"veridan3App"_s);

    m_checkingPage = new QWidget(this);
    m_checkingPage->setProperty("role", u"page"_s);
    m_checkingPage->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(m_checkingPage);
    layout->addStretch();
    layout->addWidget(new kit::InelProgres(36, AppTheme::primary, m_checkingPage), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto *text = new QLabel(u"Se verifică versiunea..."_s, m_checkingPage);
    text->setStyleSheet(u"color:#757575; font-size:13px;"_s);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_faces->addWidget(m_checkingPage);

    // Comes last because the coroutine runs at once up to its first suspension. A check that is
    // already finished reaches setState inside this constructor, and faceChanged is then emitted
    // before a caller can connect, so callers should also read face().
    _checkVersion();
}

Veridan3App::~Veridan3App() = default;

QString Veridan3App::face() const
{
    if (m_state.checking)
        return u"checking"_s;
    return m_state.needsUpdate ? u"update"_s : u"router"_s;
}

QCoro::Task<> Veridan3App::_checkVersion()
{
    // The view may be destroyed while the reply is awaited; the guarded pointer is then null and
    // the result is dropped.
    QPointer<Veridan3App> self(this);
    Veridan3AppState next;
    try {
        const QJsonObject data = co_await m_check(AppConstants::buildNumber);
        next = Veridan3AppState::fromVersionReply(data);
    } catch (...) {
        // Any failure of the question counts as no update being needed.
        next = Veridan3AppState{};
        // A default state still says checking, which would keep the progress page up for good.
        next.checking = false;
    }
    if (self)
        setState(next);
}

void Veridan3App::setState(Veridan3AppState state)
{
    m_state = std::move(state);
    if (!m_state.checking && !m_face) {
        // The question is asked once per start: the chosen face stays for the process.
        m_face = m_state.needsUpdate
            ? static_cast<QWidget *>(new UpdateScreen(m_state.serverVersion, m_state.serverMessage,
                                                       UpdateScreen::defaultDeps(), this))
            : createRouterFace(this);
        m_faces->addWidget(m_face);
        m_faces->setCurrentWidget(m_face);
        // Removing a page from the layout does not delete it, so it is also scheduled for
        // deletion.
        m_faces->removeWidget(m_checkingPage);
        m_checkingPage->deleteLater();
        m_checkingPage = nullptr;
    }
    emit faceChanged();
}
