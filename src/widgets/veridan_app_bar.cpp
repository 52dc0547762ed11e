/*
 * Fills and drives the title bar shared by the module screens. The bar keeps no session data of
 * its own: `_reconstruieste` reads the session, the selected year and the router afresh whenever
 * one of them reports a change. The buttons act through the router, and sign-out runs as a
 * background coroutine that may outlive the bar.
 */
#include "widgets/veridan_app_bar.h"

#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/bara_ecran.h"
#include "widgets/garda_modificari.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/pictograme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The menu of school-unit accounts; a teacher's or a pupil's screen that carries this bar
// leads to that account's own home instead (their sessions have no school-unit menu).
QString tintaMeniu()
{
    const std::optional<UserSession> &session = authProvider().state().session;
    // Without a session the school-unit menu is the target too, so callers get a usable route in
    // each case.
    if (session && session->userType != UserType::veridan3)
        return AuthNotifier::homePath(*session);
    return u"/meniu"_s;
}

// In these modes the second line carries no school year.
bool esteInspectorat(Veridan3Mod mod)
{
    return mod == Veridan3Mod::mru || mod == Veridan3Mod::curriculum || mod == Veridan3Mod::contabilitate
        || mod == Veridan3Mod::isjAdmin;
}

} // namespace

VeridanAppBar::VeridanAppBar(const QString &titlu, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"veridanAppBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kit::kInaltimeBara);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(kit::stilBara(u"#veridanAppBar"_s, AppTheme::primary));

    m_inapoi = kit::butonInapoi(AppTheme::primary, u"Înapoi"_s, u"appBarInapoi"_s, this);
    m_meniu = kit::butonBara(QString(), u"Meniu"_s, u"appBarMeniu"_s, this);
    m_meniu->setIcon(kit::pictograma(u"home"_s, Qt::white, 24));
    m_meniu->setIconSize(QSize(24, 24));
    m_iesire = kit::butonBara(QString(), u"Ieșire"_s, u"iesire"_s, this);
    m_iesire->setIcon(kit::pictograma(u"logout"_s, Qt::white, 24));
    m_iesire->setIconSize(QSize(24, 24));
    m_iesire->setObjectName(u"iesire"_s);
    m_titlu = new kit::TitluBara(titlu, this);
    m_titlu->setObjectName(u"titlu"_s);
    QFont font = m_titlu->font();
    font.setPointSizeF(kit::kPuncteTitluBara);
    font.setBold(true);
    m_titlu->setFont(font);
    m_subtitlu = new kit::TitluBara(QString(), this);
    m_subtitlu->setObjectName(u"subtitlu"_s);
    // The same font object is changed and reused, so bold has to be switched off for the second
    // line.
    font.setPointSizeF(11);
    font.setBold(false);
    m_subtitlu->setFont(font);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch();
    texts->addWidget(m_titlu);
    texts->addWidget(m_subtitlu);
    texts->addStretch();
    auto *row = new QHBoxLayout(this);
    m_rand = row;
    row->setContentsMargins(4, 0, 8, 0);
    row->addWidget(m_inapoi);
    row->addLayout(texts, 1);
    row->addWidget(m_meniu);
    row->addWidget(m_iesire);

    connect(m_inapoi, &QToolButton::clicked, this, &VeridanAppBar::_inapoi);
    // The target is worked out at the click, so it follows the session of that moment and not the
    // one at construction.
    connect(m_meniu, &QToolButton::clicked, this, [] { routerProvider().go(tintaMeniu()); });
    connect(m_iesire, &QToolButton::clicked, this, &VeridanAppBar::_iesire);
    // These three sources cover what the bar shows: the session gives the mode and the name, the
    // year provider the label, and the router whether there is a page to go back to.
    authProvider().watch(this, [this](const AuthState &) { _reconstruieste(); });
    anScolarProvider().watch(this, [this](const AnScolarState &) { _reconstruieste(); });
    connect(&routerProvider(), &Router::changed, this, [this] { _reconstruieste(); });
    _reconstruieste();
}

void VeridanAppBar::adaugaActiune(QWidget *actiune)
{
    actiune->setParent(this);
    // The menu button's index is looked up at each call, so actions keep the order in which they
    // are added. The back button and the texts hold 0 and 1: the first action takes 2 and pushes
    // the menu to 3, where the second one then goes.
    m_rand->insertWidget(m_rand->indexOf(m_meniu), actiune);
}

QSize VeridanAppBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kit::kInaltimeBara};
}

QString VeridanAppBar::subtitlu() const
{
    return m_subtitlu->text();
}

void VeridanAppBar::_reconstruieste()
{
    const std::optional<UserSession> &session = authProvider().state().session;
    // With no session the mode falls back to `secretar`, which leaves the back and menu buttons
    // visible.
    const Veridan3Mod mod = session ? session->mod : Veridan3Mod::secretar;
    const bool secretariat = mod == Veridan3Mod::secretar || mod == Veridan3Mod::cantina;
    // In the two secretariat modes back is shown even with no page to pop, because `mergiInapoi`
    // then leads to the menu. In other modes it appears only when there is a page to return to.
    m_inapoi->setVisible(secretariat || routerProvider().canPop());
    m_meniu->setVisible(secretariat);
    if (!session) {
        m_subtitlu->clear();
        m_subtitlu->hide();
        return;
    }
    // The year part brings its own leading bar and trailing space, so leaving it out keeps the
    // separators right: county X, year Y and name N give "X | Y | N | v…", and without the year "X
    // | N | v…".
    const QString an = esteInspectorat(mod) ? QString() : u"| "_s + anScolarProvider().state().labelSelectat() + u' ';
    m_subtitlu->setText(session->judetDenumire.toUpper() + u' ' + an + u"| "_s + session->numePrenume + u" | v"_s
                        + AppConstants::version);
    m_subtitlu->show();
}

// A handler set by the screen replaces the default completely; it can call the static
// `mergiInapoi` itself to go on leaving.
void VeridanAppBar::_inapoi()
{
    if (m_inapoiPropriu)
        m_inapoiPropriu();
    else
        mergiInapoi();
}

void VeridanAppBar::mergiInapoi()
{
    Router &router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(tintaMeniu());
}

void VeridanAppBar::_iesire()
{
    // The bar may be gone by the time the callback runs, hence the guarded pointer instead of
    // `this`.
    QPointer<VeridanAppBar> self(this);
    kit::dupaPlecare([self] {
        // Fire and forget: the continuation checks that the bar is still shown.
        kit::ruleazaFundal([](QPointer<VeridanAppBar> bar) -> QCoro::Task<> {
            try {
                co_await authProvider().logout();
            } catch (...) {
            }
            if (bar)
                routerProvider().go(u"/login"_s);
        }(self));
    });
}

void VeridanAppBar::setTitlu(const QString &titlu)
{
    m_titlu->setText(titlu);
}

QString VeridanAppBar::titlu() const
{
    return m_titlu->text();
}
