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

#include <QEvent>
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
    if (session && session->userType != UserType::veridan3)
        return AuthNotifier::homePath(*session);
    return u"/meniu"_s;
}

} // namespace

namespace kit {

QString subtitluSesiune(const UserSession &session, const QString &an)
{
    const QString parteAn = modInspectorat(session.mod) ? QString() : u"| "_s + an + u' ';
    return session.judetDenumire.toUpper() + u' ' + parteAn + u"| "_s + session.numePrenume + u" | v"_s
        + AppConstants::version;
}

BaraEcran baraComuna(const QString &titlu, QWidget *parent)
{
    auto *bara = new VeridanAppBar(titlu, parent);
    return {bara, bara->actiuni(), bara->eticheta(), bara->inapoi()};
}

} // namespace kit

VeridanAppBar::VeridanAppBar(const QString &titlu, QWidget *parent) : QFrame(parent)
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
    font.setPointSizeF(11);
    font.setBold(false);
    m_subtitlu->setFont(font);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch();
    texts->addWidget(m_titlu);
    texts->addWidget(m_subtitlu);
    texts->addStretch();
    m_rand = new QHBoxLayout(this);
    m_rand->setContentsMargins(4, 0, 8, 0);
    m_rand->addWidget(m_inapoi);
    m_rand->addLayout(texts, 1);
    m_actiuni = new QHBoxLayout;
    m_actiuni->setSpacing(m_rand->spacing());
    m_rand->addLayout(m_actiuni);
    m_rand->addWidget(m_meniu);
    m_rand->addWidget(m_iesire);
    kit::titluDupaInapoi(m_rand, m_inapoi);

    connect(m_inapoi, &QToolButton::clicked, this, &VeridanAppBar::_inapoi);
    connect(m_meniu, &QToolButton::clicked, this, [] { routerProvider().go(tintaMeniu()); });
    connect(m_iesire, &QToolButton::clicked, this, &VeridanAppBar::_iesire);
    authProvider().watch(this, [this](const AuthState &) { _reconstruieste(); });
    anScolarProvider().watch(this, [this](const AnScolarState &) { _reconstruieste(); });
    connect(&routerProvider(), &Router::changed, this, [this] { _reconstruieste(); });
    _reconstruieste();
}

QSize VeridanAppBar::sizeHint() const
{
    return {QFrame::sizeHint().width(), kit::kInaltimeBara};
}

QString VeridanAppBar::subtitlu() const
{
    return m_subtitlu->text();
}

void VeridanAppBar::_reconstruieste()
{
    const std::optional<UserSession> &session = authProvider().state().session;
    const Veridan3Mod mod = session ? session->mod : Veridan3Mod::secretar;
    const bool secretariat = mod == Veridan3Mod::secretar || mod == Veridan3Mod::cantina;
    m_inapoi->setVisible(secretariat || routerProvider().canPop());
    m_meniu->setVisible(secretariat);
    if (!session) {
        m_subtitlu->clear();
        m_subtitlu->hide();
        return;
    }
    m_subtitlu->setText(kit::subtitluSesiune(*session, anScolarProvider().state().labelSelectat()));
    m_subtitlu->show();
}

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

void VeridanAppBar::adaugaActiune(QWidget *actiune)
{
    m_actiuni->addWidget(actiune);
}

bool VeridanAppBar::event(QEvent *event)
{
    const bool r = QFrame::event(event);
    if (event->type() == QEvent::LayoutRequest)
        _ordineTab();
    return r;
}

// The screen's actions are made after the bar's own buttons and would follow "Ieșire" in
// the Tab order: Tab goes as the bar reads, left to right.
void VeridanAppBar::_ordineTab()
{
    QWidget *inainte = m_inapoi;
    for (int i = 0; i < m_actiuni->count(); ++i) {
        QWidget *w = m_actiuni->itemAt(i)->widget();
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(inainte, w);
        inainte = w;
    }
    QWidget::setTabOrder(inainte, m_meniu);
    QWidget::setTabOrder(m_meniu, m_iesire);
}

void VeridanAppBar::setTitlu(const QString &titlu)
{
    m_titlu->setText(titlu);
}

QString VeridanAppBar::titlu() const
{
    return m_titlu->text();
}
