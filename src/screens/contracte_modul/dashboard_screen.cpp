/*
 * Shows one section of the contracts module at a time, under a bar of actions. The whole view
 * follows m_selectata, an index into nav::sectiuni(): selecteaza changes it, and _reimprospateaza
 * then rebuilds the title, the rail, the bottom bar and the body. The rail and the bottom bar
 * offer navigation for wide and narrow windows; both are kept built, and the width decides which
 * one is visible. The constructor has to create every container before the first refresh, because
 * the builders fill them without checking.
 */
#include "screens/contracte_modul/dashboard_screen.h"

#include "core/contracte/auth_service.h"
#include "core/contracte/dashboard_nav.h"
#include "core/router.h"
#include "platform/ui/file_dialogs.h"
#include "screens/adrese_pv/adrese_list_screen.h"
#include "screens/adrese_pv/module_adresa_pv_screen.h"
#include "screens/adrese_pv/procese_verbale_list_screen.h"
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contracte_help_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/date_unitate_screen.h"
#include "screens/contracte/module_screen.h"
#include "screens/contracte/semnatura_stampila_dialog.h"
#include "screens/contracte/servicii_screen.h"
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/documente_mele_screen.h"
#include "screens/documente_word/template_library_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/pagina_in_lucru.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/garda_modificari.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace nav = contracte::dashboard_nav;

namespace {

const QColor kIndigoDash(0x3F, 0x51, 0xB5);
const QColor kIndigoInchisDash(0x30, 0x3F, 0x9F);
const QColor kIndigoTitluGrupDash(0x39, 0x49, 0xAB);
// Used both for the scroll area's fixed width and for the room left to a label in
// _construiesteRail, so the two stay in step.
constexpr int kLatimeRail = 108;
// The rail's thin scroll bar, which takes its width from the items while it shows.
constexpr int kBaraRail = 6;

QWidget *paginaInLucruDash(const QString &titlu, QWidget *parent)
{
    return new kit::PaginaInLucru(titlu, kit::PaginaInLucru::mesajModul(titlu), kit::PaginaInLucru::Bara::Niciuna,
                                  parent);
}

// The section's screen, or the pending page of one that later builds bring.
QWidget *corpSectiuneDash(int pozitie, QWidget *parent)
{
    // A section without a case here falls through to the pending page under its own label. The
    // position must be a valid index, because at() does not accept one out of range.
    switch (pozitie) {
    case nav::kPozitieClienti:
        return new ClientiScreen(parent);
    case nav::kPozitieCategorii:
        return new CategoriiScreen(parent);
    case nav::kPozitieBiblioteca:
        return new TemplateLibraryScreen(parent);
    case nav::kPozitieBibliotecaMea:
        return new BibliotecaMeaScreen(parent);
    case nav::kPozitieDocumenteMele:
        return new DocumenteMeleScreen(parent);
    case nav::kPozitieContracte:
        return new ContracteListScreen(parent);
    case nav::kPozitieServicii:
        return new ServiciiScreen(parent);
    case nav::kPozitieModuleContracte:
        return new ModuleScreen(parent);
    case nav::kPozitieProceseVerbale:
        return new ProceseVerbaleListScreen(parent);
    case nav::kPozitieAdrese:
        return new AdreseListScreen(parent);
    case nav::kPozitieModulePv:
        return new ModulePvScreen(parent);
    case nav::kPozitieModuleAdrese:
        return new ModuleAdresaScreen(parent);
    default:
        return paginaInLucruDash(nav::sectiuni().at(pozitie).label, parent);
    }
}

QToolButton *butonActiuneDash(const QString &icon, const QString &tooltip, const QString &name, QWidget *parent)
{
    QToolButton *b = kit::butonBara(QString(), tooltip, name, parent);
    b->setIcon(kit::pictograma(icon, Qt::white, 22));
    b->setIconSize(QSize(22, 22));
    return b;
}

} // namespace

DashboardScreen::DashboardScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"dashboardContracte"_s);
    // A school unit starts where it may be: nothing of a hidden section is built or asked for.
    m_selectata = nav::pozitieStart(_eScoala(), 0);

    // The title starts empty because _reimprospateaza fills it from the selected section.
    kit::BaraEcran bara = kit::baraEcran(QString(), this, kIndigoDash);
    bara.inapoi->hide();   // leaving is its own action, which also ends the back-office session
    m_titlu = bara.titlu;
    m_titlu->setObjectName(u"titluDashboard"_s);
    m_abonat = new QLabel(bara.bara);
    m_abonat->setObjectName(u"abonatDashboard"_s);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    m_abonat->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(m_abonat, 13);
    // This maximum is also the width at which _reimprospateaza shortens the name.
    m_abonat->setMaximumWidth(320);
    bara.layout->addWidget(m_abonat);
    QToolButton *ajutor = butonActiuneDash(u"help_outline"_s, u"Ajutor — ce conține modulul"_s, u"ajutorDash"_s, this);
    connect(ajutor, &QToolButton::clicked, this, [this] { _showHelp(); });
    QToolButton *unitate = butonActiuneDash(u"school"_s, u"Date unitate (denumire, CIF, adresă, director, etc.)"_s,
                                            u"dateUnitateDash"_s, this);
    connect(unitate, &QToolButton::clicked, this, [] {
        // The router receives a factory instead of a finished widget, so the screen is created
        // with the parent handed to the factory.
        routerProvider().pushPage([](QWidget *parent) { return new DateUnitateScreen(parent); });
    });
    QToolButton *semnatura = butonActiuneDash(u"draw"_s, u"Semnătură & Ștampilă"_s, u"semnaturaDash"_s, this);
    connect(semnatura, &QToolButton::clicked, this, [this] { _arataSemnaturaStampila(); });
    QToolButton *iesire = butonActiuneDash(u"arrow_back"_s, u"Înapoi la meniu VERIDAN3"_s, u"iesireDash"_s, this);
    // The sign-out is passed on as a callback, so it is dupaPlecare that decides when it runs;
    // calling _logout directly would bypass that step.
    connect(iesire, &QToolButton::clicked, this, [this] { kit::dupaPlecare([this] { kit::ruleazaFundal(_logout()); }); });
    // The order of this list is the order of the buttons in the bar, with leaving last.
    for (QToolButton *b : {ajutor, unitate, semnatura, iesire})
        bara.layout->addWidget(b);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    auto *mijloc = new QHBoxLayout;
    mijloc->setContentsMargins(0, 0, 0, 0);
    mijloc->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"railScroll"_s);
    scroll->setFixedWidth(kLatimeRail);
    // The column follows the viewport's width, and its height too unless a minimum stops it.
    // _construiesteRail sets that minimum, which is what makes the rail scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollBar:vertical{width:%1px;background:#E8EAF6;}"
                          u"QScrollBar::handle:vertical{background:#C5CAE9;border-radius:3px;}"
                          u"QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"_s.arg(kBaraRail));
    m_rail = new QFrame(scroll);
    m_rail->setObjectName(u"railContracte"_s);
    // The rail keeps the module's indigo shades whatever the theme's surfaces are; its texts
    // take the darker indigos, which read on the rail's fills (4.5:1 at least).
    m_rail->setStyleSheet(
        u"QFrame#railContracte{background:#E8EAF6;border:none;border-right:1px solid #C5CAE9;}"
        u"QLabel#titluGrupRail{color:#5C6BC0;font-size:9px;font-weight:bold;letter-spacing:0.4px;}"
        u"QFrame#itemRail{background:transparent;border:none;}"
        u"QFrame#itemRail[ales=\"true\"]{background:#9FA8DA;border-radius:8px;}"
        u"QLabel#textItemRail{color:#1A237E;font-size:11px;font-weight:600;background:transparent;}"
        u"QFrame#itemRail[ales=\"true\"] QLabel#textItemRail{color:#3F51B5;font-weight:bold;}"_s);
    m_railLayout = new QVBoxLayout(m_rail);
    m_railLayout->setContentsMargins(4, 8, 4, 12);
    m_railLayout->setSpacing(2);
    scroll->setWidget(m_rail);
    mijloc->addWidget(scroll);
    m_zonaCorp = new QWidget(this);
    m_corpLayout = new QVBoxLayout(m_zonaCorp);
    m_corpLayout->setContentsMargins(0, 0, 0, 0);
    mijloc->addWidget(m_zonaCorp, 1);
    root->addLayout(mijloc, 1);

    m_baraJos = new QFrame(this);
    m_baraJos->setObjectName(u"baraJosContracte"_s);
    kit::suprafata(m_baraJos, kit::Suprafata::alb);
    // No pointer to this layout is kept; _construiesteBaraJos reaches it through
    // m_baraJos->layout().
    auto *lj = new QHBoxLayout(m_baraJos);
    lj->setContentsMargins(4, 2, 4, 2);
    root->addWidget(m_baraJos);

    // Must come after all the containers above exist, since it fills the rail, the bottom bar and
    // the body in one go.
    _reimprospateaza();
    // Makes a first choice between rail and bottom bar from the initial width; resizeEvent repeats
    // it whenever the size changes.
    _aplicaLatimea();
}

DashboardScreen::~DashboardScreen() = default;

// Without a subscriber the answer is false. The value is read afresh on each call, so a refresh
// picks up a change of subscriber.
bool DashboardScreen::_eScoala() const
{
    const std::optional<Abonat> abonat = contracte::AuthService::abonat();
    return abonat && abonat->esteUnitateScolara;
}

// An index outside the list is ignored and the current section stays. Choosing the section already
// shown still refreshes, so its screen is replaced by a new one and whatever state the old widget
// held goes with it.
void DashboardScreen::selecteaza(int pozitie)
{
    if (pozitie < 0 || pozitie >= nav::sectiuni().size())
        return;
    m_selectata = pozitie;
    _reimprospateaza();
}

void DashboardScreen::_reimprospateaza()
{
    m_titlu->setText(nav::sectiuni().at(m_selectata).label);
    const std::optional<Abonat> abonat = contracte::AuthService::abonat();
    const QString nume = abonat ? abonat->denumire : QString();
    // The name is cut with an ellipsis at 320 pixels, the label's maximum width, and the tooltip
    // carries it in full.
    m_abonat->setText(m_abonat->fontMetrics().elidedText(nume, Qt::ElideRight, m_abonat->maximumWidth()));
    m_abonat->setToolTip(kit::tooltipSimplu(nume));
    // With no subscriber the label is hidden altogether, not left as an empty gap in the bar.
    m_abonat->setVisible(abonat.has_value());
    _construiesteRail();
    _construiesteBaraJos();
    _construiesteCorp();
}

// Rebuilds the rail from nothing: for each group a small heading and a line, then one clickable
// item per section. Nothing is updated in place, so the selected look is decided while each item
// is being made.
void DashboardScreen::_construiesteRail()
{
    kit::goleste(m_railLayout);
    for (const contracte::GrupDashboard &grup : nav::grupuri(_eScoala())) {
        auto *antet = new QWidget(m_rail);
        antet->setObjectName(u"grupRail"_s);
        auto *la = new QHBoxLayout(antet);
        la->setContentsMargins(0, 8, 0, 2);
        la->setSpacing(3);
        la->addStretch(1);
        auto *icon = new QLabel(antet);
        icon->setPixmap(kit::pixmapPictograma(grup.icon, kIndigoTitluGrupDash, 11));
        la->addWidget(icon);
        auto *text = new QLabel(grup.label, antet);
        text->setObjectName(u"titluGrupRail"_s);
        la->addWidget(text);
        la->addStretch(1);
        m_railLayout->addWidget(antet);
        auto *linie = new QFrame(m_rail);
        linie->setFixedHeight(1);
        linie->setStyleSheet(u"background:#C5CAE9;"_s);
        m_railLayout->addWidget(linie);
        for (int pozitie : grup.pozitii) {
            const contracte::SectiuneDashboard &s = nav::sectiuni().at(pozitie);
            const bool ales = pozitie == m_selectata;
            auto *item = new kit::CardClic(m_rail);
            item->setObjectName(u"itemRail"_s);
            item->setProperty("pozitie", pozitie);
            item->setCursor(Qt::PointingHandCursor);
            // Set before the item is first styled. Style sheets do not re-evaluate a property
            // selector by themselves when the property changes, so changing it later on a living
            // item would also need a re-polish.
            item->setProperty("ales", ales);
            auto *li = new QVBoxLayout(item);
            li->setContentsMargins(2, 6, 2, 6);
            li->setSpacing(2);
            auto *icon = new QLabel(item);
            // The selected section gets a slightly larger icon, 26 pixels against 24, in the
            // lighter indigo.
            icon->setPixmap(kit::pixmapPictograma(s.icon, ales ? kIndigoDash : kIndigoInchisDash, ales ? 26 : 24));
            icon->setAlignment(Qt::AlignCenter);
            li->addWidget(icon);
            auto *text = new QLabel(s.label, item);
            text->setObjectName(u"textItemRail"_s);
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);   // at most two lines: the longest labels are two words
            // This copy of the font serves only for measuring and is not set on the label. It
            // repeats the 11 pixels of the rail's style sheet, and bold, the heavier of the two
            // weights used there, so selecting an item does not change its height. A change of
            // size in the style sheet has to be made here too.
            QFont litera = text->font();
            litera.setPixelSize(11);
            litera.setBold(true);
            // The rail's layout does not ask wrapped labels for their height: a label too wide for
            // the column gets two lines, the others one, so that the items keep one rhythm.
            const QFontMetrics masura(litera);
            // The room for text is the rail less its scroll bar and both pairs of side margins:
            // 108 - 6 - 4 - 4 - 2 - 2 = 90 pixels. Reading the margins from the layouts keeps this
            // right when they change.
            const int latimeText = kLatimeRail - kBaraRail - m_railLayout->contentsMargins().left()
                                   - m_railLayout->contentsMargins().right() - li->contentsMargins().left()
                                   - li->contentsMargins().right();
            // A label measuring 90 pixels stays on one line, while one of 91 gets room for two.
            // With a line spacing of 13, for example, the minimum height becomes 13 * 2 + 2 = 28
            // pixels.
            if (masura.horizontalAdvance(s.label) > latimeText)
                text->setMinimumHeight(masura.lineSpacing() * 2 + 2);
            li->addWidget(text);
            // The position is captured by value, because the loop variable is gone by the time of
            // the click.
            item->onClick = [this, pozitie] { selecteaza(pozitie); };
            m_railLayout->addWidget(item);
        }
    }
    // Takes up the spare height in a tall window, so the items stay together at the top.
    m_railLayout->addStretch(1);
    // The scroll area keeps the column at its full height, so that its items never overlap.
    m_railLayout->activate();
    // Recomputed on each rebuild, since the groups depend on whether the subscriber is a school
    // and the needed height changes with them.
    m_rail->setMinimumHeight(m_railLayout->sizeHint().height());
}

// Rebuilds the bottom bar with one button per section visible to this subscriber. Unlike the rail
// it has no groups, but its buttons also lead to selecteaza.
void DashboardScreen::_construiesteBaraJos()
{
    kit::goleste(m_baraJos->layout());
    // The list points at the buttons just removed from the layout, so it is emptied together with
    // it.
    m_destinatii.clear();
    const bool eScoala = _eScoala();
    const QList<int> vizibile = nav::pozitiiVizibile(eScoala);
    // This is compared with the loop index, so it counts within vizibile and is not a section
    // position. If the visible positions were 0, 2 and 5, index 1 would stand for section 2.
    const int activa = nav::destinatie(eScoala, m_selectata);
    for (int i = 0; i < vizibile.size(); ++i) {
        const contracte::SectiuneDashboard &s = nav::sectiuni().at(vizibile.at(i));
        auto *b = new QToolButton(m_baraJos);
        b->setObjectName(u"destinatieJos"_s);
        b->setText(s.label);
        b->setToolTip(s.label);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(kit::pictograma(s.icon, i == activa ? kIndigoDash : QColor(0x75, 0x75, 0x75), 22));
        b->setCheckable(true);
        // A click toggles a checkable button by itself, but the refresh that follows rebuilds the
        // bar and checks the button from activa again.
        b->setChecked(i == activa);
        // Expanding horizontally lets the buttons share the full width of the bar, however many
        // there are.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        kit::varianta(b, kit::Varianta::text);
        b->setStyleSheet(u"QToolButton{font-size:10px;}"_s);
        // Copied out for the handler, since vizibile and the index no longer exist when the button
        // is clicked.
        const int pozitie = vizibile.at(i);
        connect(b, &QToolButton::clicked, this, [this, pozitie] { selecteaza(pozitie); });
        m_baraJos->layout()->addWidget(b);
        m_destinatii.append(b);
    }
}

// Replaces the section's screen with a new one, so only the selected section has a live screen and
// going back to an earlier one builds it again.
void DashboardScreen::_construiesteCorp()
{
    if (m_corp) {
        // Deletion waits for the event loop, so the old screen is hidden at once; otherwise both
        // would share the body until then. The delay also lets a screen finish a handler of its
        // own that led here.
        m_corp->hide();
        m_corp->deleteLater();
    }
    m_corp = corpSectiuneDash(m_selectata, m_zonaCorp);
    // Records on the widget which section it belongs to, under the same property name as the
    // rail's items.
    m_corp->setProperty("pozitie", m_selectata);
    m_corpLayout->addWidget(m_corp);
}

void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _aplicaLatimea();
}

// Exactly one of the two navigations is shown at any width. Both are already built and up to date,
// so crossing the limit only changes visibility and leaves the body and its state alone.
void DashboardScreen::_aplicaLatimea()
{
    const bool rail = nav::cuRail(width());
    // The result is used without a null check, so the object name must stay the same as the one
    // set in the constructor.
    findChild<QScrollArea *>(u"railScroll"_s)->setVisible(rail);
    m_baraJos->setVisible(!rail);
}

// A set m_dialoguri takes precedence. Otherwise the system dialogs are created on first use and
// kept in m_dialoguriSistem, so later calls return the same object. The caller gets a reference
// and does not own it.
platform::FileDialogs &DashboardScreen::_dialoguriFisiere()
{
    if (m_dialoguri)
        return *m_dialoguri;
    if (!m_dialoguriSistem)
        m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
    return *m_dialoguriSistem;
}

ContracteHelpScreen *DashboardScreen::_showHelp()
{
    return ContracteHelpScreen::deschide(this);
}

void DashboardScreen::_arataSemnaturaStampila()
{
    // Lives on the heap because open() returns at once, while the dialog is still on screen;
    // WA_DeleteOnClose frees it when the user closes it.
    auto *dialog = new SemnaturaStampilaDialog(_dialoguriFisiere(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> DashboardScreen::_logout()
{
    // Ends the back-office session first, whether or not the navigation below takes place.
    contracte::AuthService::logout();
    // The main session stays; the menu replaces the whole stack.
    if (isVisible())
        routerProvider().go(u"/meniu"_s);
    // The only coroutine keyword in the body: without it the function would be an ordinary one
    // that returns no task.
    co_return;
}
