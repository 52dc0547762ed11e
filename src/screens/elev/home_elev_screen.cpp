/*
 * Draws a pupil's home: a bar with the signed-in name over three tabs, for the day, the school
 * years and the forum. The first two tabs share one path: _load() asks the service, waits in
 * citeste(), stores the answer in m_stare, rebuilds the page from it in _deseneaza() and then
 * emits incarcat. The home screen follows the session for the name on its bar, and its account
 * dialogs report their outcome through _arata().
 */
#include "screens/elev/home_elev_screen.h"

#include "foundation/api_errors.h"
#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/elev/elev_api_provider.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/elev/an_scolar_detail_screen.h"
#include "screens/forum/forum_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/butoane_inchide.h"
#include "widgets/card_clic.h"
#include "widgets/cereri_cont.h"
#include "widgets/dialoguri_cont.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace elev_ui;

// ---- the day

SituatieAziTab::SituatieAziTab(QWidget *parent) : TabElev(parent)
{
    setObjectName(u"situatieAziTab"_s);
}

QCoro::Task<> SituatieAziTab::_load()
{
    // The coroutine's frame holds this shared pointer, so the service lives until the answer
    // arrives, even if the provider lets go of it meanwhile.
    const std::shared_ptr<ElevApiService> api = elevApiProvider();
    QCoro::Task<QJsonObject> apel = api->getSituatieAzi();
    std::optional<QJsonObject> citit = co_await citeste(m_stare, apel);
    // An empty result has one correct answer, leaving at once: the error page is already up, a
    // newer load owns the page, or the tab is gone and m_stare with it.
    if (!citit)
        co_return;
    // Replaced only after a good read, so a failed reload keeps the earlier day in the state
    // behind the error page.
    m_stare.zi = std::move(*citit);
    _deseneaza();
    // Emitted last, so a listener finds both the state and the page already updated.
    Q_EMIT incarcat();
}

// Builds the page anew from the raw JSON at each load. Each discipline gives a title and then one
// card per mark or absence: three marks and one absence in two disciplines make one header, two
// titles and four cards.
void SituatieAziTab::_deseneaza()
{
    const elev_vedere::Ziua ziua = elev_vedere::grupeazaZiua(m_stare.zi);
    if (ziua.goala()) {
        // The last argument keeps the reload on offer for the empty page too, since its text tells
        // the pupil to use it.
        paginaGoala(u"check_circle"_s, kVerde, u"Nu ai primit note sau absențe astăzi"_s,
                    u"Apasă F5 sau butonul de reîncărcare pentru a reîmprospăta"_s, true);
        return;
    }
    QVBoxLayout *l = paginaLista(true);
    QWidget *p = paginaContinut();
    auto *antet = new QFrame(p);
    antet->setObjectName(u"antetAzi"_s);
    // The #antetAzi selector keeps the background and the radius on the frame itself; without it,
    // the labels inside would take them as well, because a style sheet passes down to child
    // widgets.
    antet->setStyleSheet(u"#antetAzi{background:%1;border-radius:12px;} #antetAzi QLabel{color:white;}"_s
                             .arg(AppTheme::primary.name()));
    auto *al = new QHBoxLayout(antet);
    auto *semn = new QLabel(antet);
    semn->setPixmap(kit::pixmapPictograma(u"today"_s, Qt::white, 32));
    al->addWidget(semn);
    auto *texte = new QVBoxLayout;
    texte->addWidget(textElev(u"Astăzi"_s, antet, 18, true));
    QLabel *rezumat = textElev(ziua.antet(), antet, 12);
    rezumat->setObjectName(u"rezumatAzi"_s);
    texte->addWidget(rezumat);
    al->addLayout(texte, 1);
    l->addWidget(antet);
    for (const elev_vedere::GrupZi &g : ziua.grupuri) {
        QLabel *titlu = textElev(g.disciplina, p, 16, true);
        titlu->setObjectName(u"grupDisciplina"_s);
        l->addSpacing(8);
        l->addWidget(titlu);
        for (const elev_vedere::ElementZi &e : g.elemente) {
            auto *card = new QFrame(p);
            card->setObjectName(e.esteNota ? u"cardNota"_s : u"cardAbsenta"_s);
            card->setFrameShape(QFrame::StyledPanel);
            auto *cl = new QHBoxLayout(card);
            if (e.esteNota) {
                cl->addWidget(insignaText(e.nota, AppTheme::primary, card));
            } else {
                // An absence has no mark to print, so the badge starts with an empty text and the
                // pixmap becomes its content.
                QLabel *b = insignaText(QString(), kPortocaliu, card);
                b->setPixmap(kit::pixmapPictograma(u"schedule"_s, Qt::white, 22));
                cl->addWidget(b);
            }
            auto *ct = new QVBoxLayout;
            QLabel *t = textElev(e.esteNota ? u"Nota "_s + e.nota : u"Absență"_s, card, 12, true);
            t->setObjectName(u"titluElement"_s);
            ct->addWidget(t);
            ct->addWidget(textElev(e.data, card, 10, false, kGri.name()));
            cl->addLayout(ct, 1);
            l->addWidget(card);
        }
    }
    // Takes the spare height, so a short list stays at the top instead of spreading its cards.
    l->addStretch(1);
}

// ---- the school years

AniScolariTab::AniScolariTab(QWidget *parent) : TabElev(parent)
{
    setObjectName(u"aniScolariTab"_s);
}

// An empty list is a successful read, so it is stored and goes on to _deseneaza(), which has a
// page for it; only a missing result ends the load early.
QCoro::Task<> AniScolariTab::_load()
{
    const std::shared_ptr<ElevApiService> api = elevApiProvider();
    QCoro::Task<QList<AnScolar>> apel = api->getAniScolari();
    std::optional<QList<AnScolar>> citit = co_await citeste(m_stare, apel);
    if (!citit)
        co_return;
    m_stare.ani = std::move(*citit);
    _deseneaza();
    Q_EMIT incarcat();
}

void AniScolariTab::_deseneaza()
{
    if (m_stare.ani.isEmpty()) {
        // cuReincarcare stays at its default of false, so unlike the day's empty page this one
        // offers no reload.
        paginaGoala(u"school"_s, kGri, u"Nu există ani școlari disponibili"_s);
        return;
    }
    QVBoxLayout *l = paginaLista(true);
    QWidget *p = paginaContinut();
    for (const AnScolar &an : m_stare.ani) {
        auto *card = new kit::CardClic(p);
        card->setObjectName(u"cardAn"_s);
        // Ties the card to its year by id, so it can be recognised without reading the title text.
        card->setProperty("idAnScolar", an.idAnScolar);
        card->setFrameShape(QFrame::StyledPanel);
        card->setCursor(Qt::PointingHandCursor);
        auto *cl = new QHBoxLayout(card);
        cl->addWidget(insignaText(elev_vedere::insignaAn(an), AppTheme::primary, card));
        auto *ct = new QVBoxLayout;
        QLabel *t = textElev(u"Anul școlar "_s + an.displayName(), card, 12, true);
        t->setObjectName(u"titluAn"_s);
        ct->addWidget(t);
        ct->addWidget(textElev(u"Note, absențe, carnet"_s, card, 10, false, kGri.name()));
        cl->addLayout(ct, 1);
        auto *sageata = new QLabel(card);
        sageata->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, kGri, 24));
        cl->addWidget(sageata);
        // The year is copied into the handler because the loop's reference points into
        // m_stare.ani, which a reload replaces, and copied again into the page factory, which then
        // does not depend on the handler's lifetime.
        card->onClick = [an] {
            routerProvider().pushPage([an](QWidget *parent) { return new AnScolarDetailScreen(an, parent); });
        };
        l->addWidget(card);
    }
    l->addStretch(1);
}

// ---- the home

HomeElevScreen::HomeElevScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"homeElevScreen"_s);

    const kit::BaraAcasa bara = kit::baraAcasa(u"Lumora Elev"_s, QString(), this, 16, 12);
    // The bar's subtitle is created empty and filled by _numeSesiune(), so it must be kept here
    // before that is first called.
    m_nume = bara.subtitlu;
    m_nume->setObjectName(u"numeElev"_s);
    QToolButton *despre = bara.actiune(u"info_outline"_s, u"Despre"_s, u"despre"_s);
    connect(despre, &QToolButton::clicked, this, &HomeElevScreen::showAboutDialog);
    connect(bara.actiune(u"logout"_s, u"Deconectare"_s, u"deconectare"_s), &QToolButton::clicked, this,
            &HomeElevScreen::confirmLogout);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_taburi = taburiElev(this);
    m_taburi->setObjectName(u"taburiElev"_s);

    m_azi = new SituatieAziTab(m_taburi);
    m_ani = new AniScolariTab(m_taburi);
    m_forum = new ForumScreen(true, true, m_taburi);
    m_taburi->addTab(m_azi, kit::pictograma(u"today"_s, Qt::white, 18), u"Situație azi"_s);
    m_taburi->addTab(m_ani, kit::pictograma(u"calendar_month"_s, Qt::white, 18), u"Ani școlari"_s);
    m_taburi->addTab(m_forum, kit::pictograma(u"forum"_s, Qt::white, 18), u"Forum"_s);
    root->addWidget(m_taburi, 1);
    // The about button's index is passed as the place for the refresh, so that button must already
    // be in the bar's layout.
    reincarcareTaburi(m_taburi, bara.bara, bara.layout, bara.layout->indexOf(despre));

    // The direct call fills the name at once; the watch below repeats it when the sign-in state
    // changes.
    _numeSesiune();
    authProvider().watch(this, [this](const AuthState &) { _numeSesiune(); });
}

HomeElevScreen::~HomeElevScreen() = default;

void HomeElevScreen::_numeSesiune()
{
    const std::optional<UserSession> &session = authProvider().state().session;
    // Without a session the plain word replaces the name, so no earlier pupil's name stays on the
    // bar.
    m_nume->setText(session ? session->numePrenume : u"Elev"_s);
}

void HomeElevScreen::_arata(const QString &text, bool ok)
{
    kit::snack(this, text, ok ? kVerde : kRosu);
    Q_EMIT mesajAfisat(text, ok);
}

void HomeElevScreen::showAboutDialog()
{
    // The session may be missing; the county line then shows a dash.
    const std::optional<UserSession> session = authProvider().state().session;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"despreDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Despre aplicație"_s);
    auto *l = new QVBoxLayout(dialog);
    auto *titlu = new QHBoxLayout;
    auto *semn = new QLabel(dialog);
    semn->setPixmap(kit::pixmapPictograma(u"school"_s, AppTheme::primary, 24));
    titlu->addWidget(semn);
    titlu->addWidget(textElev(u"Despre aplicație"_s, dialog, 14, true), 1);
    l->addLayout(titlu);
    l->addWidget(textElev(u"Lumora Elev"_s, dialog, 0, true));
    QLabel *judet = textElev(u"Județ: "_s + (session ? session->judetDenumire : u"-"_s), dialog);
    judet->setObjectName(u"judetDespre"_s);
    l->addWidget(judet);
    l->addWidget(textElev(u"Versiune: "_s + AppConstants::version, dialog));
    l->addWidget(linie(dialog));
    l->addWidget(textElev(u"Cont"_s, dialog, 14, true));
    const auto rand = [this, dialog, l](const QString &name, const QString &text, const QString &icon,
                                        const QColor &culoare, void (HomeElevScreen::*slot)()) {
        auto *b = new QPushButton(kit::pictograma(icon, culoare, 20), text, dialog);
        b->setObjectName(name);
        b->setFlat(true);
        b->setStyleSheet(u"text-align:left;"_s);
        connect(b, &QPushButton::clicked, this, [this, dialog, slot] {
            // Closing first keeps the next dialog from opening on top of this one.
            // WA_DeleteOnClose deletes later, through the event loop, so the button and this
            // handler still exist when the slot is called.
            dialog->close();
            (this->*slot)();
        });
        l->addWidget(b);
    };
    rand(u"randEmail"_s, u"Email recuperare parolă"_s, u"email"_s, AppTheme::primary, &HomeElevScreen::showEditEmailDialog);
    rand(u"randParola"_s, u"Schimbă parola"_s, u"lock_reset"_s, kPortocaliu, &HomeElevScreen::showChangePasswordDialog);
    kit::butoaneInchide(dialog, l);
    // open() returns at once, which is why the dialog lives on the heap and deletes itself on
    // close.
    dialog->open();
}

void HomeElevScreen::showChangePasswordDialog()
{
    kit::schimbaParolaCont(this, kit::cereriCont(elevApiProvider()),
                           [this](const QString &text, bool ok) { _arata(text, ok); },
                           kit::pictograma(u"lock_reset"_s, kPortocaliu, 24));
}

void HomeElevScreen::showEditEmailDialog()
{
    kit::emailRecuperareCont(this, kit::cereriCont(elevApiProvider()),
                             [this](const QString &text, bool ok) { _arata(text, ok); },
                             kit::pictograma(u"email"_s, AppTheme::primary, 24));
}

void HomeElevScreen::confirmLogout()
{
    kit::dialogDeconectare(this);
}
