/*
 * Hosts the register's screen and decides from the session what it shows: a wait indicator when
 * nobody is signed in, a forced password change, or the work area with its rail of sections. The
 * session's changed signal and a choice in the rail both lead to _redraw, which picks the page,
 * refills the rail and builds the section's view when another one is due. Without a profile, a
 * deferred check sends the user to the login route. Sections are filtered by the profile's rights,
 * so a position in the rail is meaningful only together with the current list.
 */
#include "screens/registru/registru_screen.h"

#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "core/router.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_panou.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct SectiuneRegistru
{
    const char16_t *eticheta;
    const char16_t *icoana;
    bool doarAdmin;
};

// The order here is the order in the rail. _construiesteVederea compares the labels, so a renamed
// label must be changed there as well, or it falls through to the account view.
const SectiuneRegistru kSectiuniRegistru[] = {{u"Registru", u"menu_book", false},
                                              {u"Conturi", u"manage_accounts", true},
                                              {u"Liste", u"list", true},
                                              {u"Ani", u"calendar_month", true},
                                              {u"Contul meu", u"person", false}};

} // namespace

// Uses the application's session and router; the other constructor accepts both from outside, so
// the screen can run with different ones.
RegistruScreen::RegistruScreen(QWidget *parent)
    : RegistruScreen(registruProvider(), [](const QString &path) { routerProvider().go(path); }, parent)
{
}

RegistruScreen::RegistruScreen(RegistruSesiune &sesiune, std::function<void(const QString &)> navigate,
                               QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune), m_navigate(std::move(navigate))
{
    setObjectName(u"registruScreen"_s);
    setProperty("role", u"page"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    m_stari = new QStackedWidget(this);
    exterior->addWidget(m_stari);

    // 0: signed out, a progress indicator for one frame.
    auto *asteptare = new QWidget(m_stari);
    auto *al = new QVBoxLayout(asteptare);
    auto *inel = new QProgressBar(asteptare);
    inel->setObjectName(u"asteptareRegistru"_s);
    // A range from 0 to 0 makes the bar show activity without a percentage.
    inel->setRange(0, 0);
    inel->setMaximumWidth(160);
    inel->setTextVisible(false);
    al->addWidget(inel, 0, Qt::AlignCenter);
    m_stari->addWidget(asteptare);

    // 1: a new password demanded; the forced screen is built for each demand.
    m_parolaNoua = new QWidget(m_stari);
    m_parolaNoua->setObjectName(u"locParolaNoua"_s);
    auto *pl = new QVBoxLayout(m_parolaNoua);
    pl->setContentsMargins(0, 0, 0, 0);
    m_stari->addWidget(m_parolaNoua);

    // 2: the registry.
    auto *lucru = new QWidget(m_stari);
    const kit::BaraAcasa bara = kit::baraAcasa(u"Registru de intrare-ieșire"_s, QString(), lucru, 14, 11);
    QFrame *antet = bara.bara;
    QHBoxLayout *hl = bara.layout;
    m_subtitlu = bara.subtitlu;
    m_subtitlu->setObjectName(u"subtitluRegistru"_s);
    auto *butonIesire = new QToolButton(antet);
    butonIesire->setObjectName(u"iesireButton"_s);
    butonIesire->setToolTip(u"Ieșire"_s);
    butonIesire->setAccessibleName(u"Ieșire"_s);
    butonIesire->setAutoRaise(true);
    butonIesire->setIcon(kit::pictograma(u"logout"_s, Qt::white, 22));
    connect(butonIesire, &QToolButton::clicked, this, [this] { iesire(); });
    hl->addWidget(butonIesire);
    QVBoxLayout *ll = kit::coloanaCuBara(lucru, antet);
    auto *corp = new QHBoxLayout;
    corp->setSpacing(0);
    m_rail = new QListWidget(lucru);
    m_rail->setObjectName(u"railRegistru"_s);
    m_rail->setFixedWidth(120);
    m_rail->setViewMode(QListView::IconMode);
    m_rail->setFlow(QListView::TopToBottom);
    m_rail->setMovement(QListView::Static);
    m_rail->setIconSize(QSize(24, 24));
    m_rail->setGridSize(QSize(110, 64));
    kit::suprafata(m_rail, kit::Suprafata::pagina);
    // The chosen section is the whole tile, icon and label, as in the other rails.
    m_rail->setStyleSheet(u"QListWidget::item { border-radius: 8px; color: #212121; }"
                          "QListWidget::item:selected { background: #E3F2FD; color: #1565C0; font-weight: bold; }"_s);
    connect(m_rail, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, which is not a choice.
        if (row >= 0)
            alegeSectiune(row);
    });
    corp->addWidget(m_rail);
    auto *linie = new QFrame(lucru);
    linie->setFrameShape(QFrame::VLine);
    kit::ton(linie, kit::Ton::linie);
    corp->addWidget(linie);
    m_loc = new QVBoxLayout;
    m_loc->setContentsMargins(0, 0, 0, 0);
    corp->addLayout(m_loc, 1);
    ll->addLayout(corp, 1);
    m_stari->addWidget(lucru);

    // Further session changes arrive by this signal; the call after it draws the state that exists
    // already.
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

QStringList RegistruScreen::sectiuni() const
{
    // A missing profile counts as no administration right, so the list can be asked for when
    // signed out.
    const bool admin = m_sesiune.profil() && m_sesiune.profil()->drepturi.administreaza;
    QStringList out;
    for (const SectiuneRegistru &s : kSectiuniRegistru)
        if (!s.doarAdmin || admin)
            out.append(QString::fromUtf16(s.eticheta));
    return out;
}

// Keeps the index valid when rights shrink: an administrator at 4 of five sections who loses the
// right has two left, so 4 becomes 1, "Contul meu". Two sections are open to everybody, so the
// upper bound is never below 0.
int RegistruScreen::sectiuneAleasa() const
{
    return std::clamp(m_index, 0, int(sectiuni().size()) - 1);
}

void RegistruScreen::alegeSectiune(int index)
{
    // A position among the visible sections, not in kSectiuniRegistru: 1 is "Conturi" for an
    // administrator and "Contul meu" for others.
    m_index = index;
    _redraw();
}

// Safe to repeat with unchanged state: the forced screen and the section's view are kept if they
// still apply, along with what was typed in them.
void RegistruScreen::_redraw()
{
    const std::optional<Profil> &profil = m_sesiune.profil();
    // The forced screen's fields go with its demand.
    if (!(profil && m_sesiune.trebuieParolaNoua()))
        if (auto *fortat = m_parolaNoua->findChild<RegistruParolaNouaScreen *>()) {
            // Hidden first, since a widget without a parent is a window of its own. Detached at
            // once because deleteLater acts later, and until then findChild would take the old
            // screen for that of a new demand.
            fortat->hide();
            fortat->setParent(nullptr);
            fortat->deleteLater();
        }
    if (!profil) {
        m_stari->setCurrentIndex(0);
        // The view and its label go together, so the next sign-in builds a fresh view instead of
        // showing the previous user's.
        m_sectiuneAratata.clear();
        if (m_vedere) {
            m_vedere->deleteLater();
            m_vedere = nullptr;
        }
        // Once the frame is drawn, and only while the screen is still shown.
        QTimer::singleShot(0, this, [this] {
            if (!m_sesiune.profil() && isVisible())
                m_navigate(u"/login"_s);
        });
        return;
    }
    if (m_sesiune.trebuieParolaNoua()) {
        // A screen already there is kept, so a change signal doesn't wipe a half-typed password.
        if (!m_parolaNoua->findChild<RegistruParolaNouaScreen *>())
            m_parolaNoua->layout()->addWidget(new RegistruParolaNouaScreen(m_sesiune, m_parolaNoua));
        m_stari->setCurrentIndex(1);
        return;
    }
    m_stari->setCurrentIndex(2);
    m_subtitlu->setText(profil->unitate.denumire + u" | "_s + profil->numeComplet() + u" — "_s + profil->rolNume
                        + u" | v"_s + AppConstants::version);
    const QStringList nume = sectiuni();
    const int ales = sectiuneAleasa();
    {
        // Without the blocker, setCurrentRow would call alegeSectiune and through it this method
        // again, while the rail is still being refilled.
        const QSignalBlocker blocat(m_rail);
        m_rail->clear();
        for (const SectiuneRegistru &s : kSectiuniRegistru) {
            if (!nume.contains(QString::fromUtf16(s.eticheta)))
                continue;
            auto *item = new QListWidgetItem(kit::pictograma(QString::fromUtf16(s.icoana), AppTheme::primary, 24),
                                             QString::fromUtf16(s.eticheta), m_rail);
            item->setTextAlignment(Qt::AlignCenter);
            // As wide as the column, so that icon and label are centred in it.
            item->setSizeHint(m_rail->gridSize() - QSize(4, 4));
        }
        m_rail->setCurrentRow(ales);
    }
    // Compares labels rather than indexes, because the same index can mean another section once
    // rights change. An equal label leaves the view alone, so a session signal doesn't reset its
    // state.
    if (m_sectiuneAratata != nume.at(ales) || !m_vedere)
        _construiesteVederea();
}

void RegistruScreen::_construiesteVederea()
{
    const QString sectiune = sectiuni().at(sectiuneAleasa());
    if (m_vedere)
        m_vedere->deleteLater();
    // The administration labels can occur only if sectiuni() let them through, so no right is
    // tested again here.
    if (sectiune == u"Registru")
        m_vedere = new _PanouRegistru(m_sesiune, this);
    else if (sectiune == u"Conturi")
        m_vedere = new RegistruConturiPanou(m_sesiune, this);
    else if (sectiune == u"Liste")
        m_vedere = new RegistruListePanou(m_sesiune, this);
    else if (sectiune == u"Ani")
        m_vedere = new RegistruAniPanou(m_sesiune, this);
    else
        m_vedere = new RegistruContPanou(m_sesiune, this);
    m_sectiuneAratata = sectiune;
    m_loc->addWidget(m_vedere);
}

void RegistruScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The check scheduled by _redraw does nothing if the screen is hidden when it fires, so
    // showing the screen later schedules another.
    if (!m_sesiune.profil())
        QTimer::singleShot(0, this, [this] {
            if (!m_sesiune.profil() && isVisible())
                m_navigate(u"/login"_s);
        });
}

void RegistruScreen::iesire()
{
    _iesire();
}

QCoro::Task<void> RegistruScreen::_iesire()
{
    const QPointer<RegistruScreen> self(this);
    const bool da = co_await confirmaRegistru(this, u"Ieșire"_s, u"Ieșiți din registru?"_s, u"Ieșire"_s);
    // The screen may be destroyed while the question is open, so self is tested before m_sesiune
    // is reached. Navigation is left to _redraw, which handles a session without a profile.
    if (self && da)
        m_sesiune.iesire();
}
