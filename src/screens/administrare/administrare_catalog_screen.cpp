/*
 * Hosts the administration tabs under a header with the school year, the class choice and the bell
 * indicator. Opening makes sure the years are loaded, then fetches the classes of the selected
 * year. Choosing a class, changing the year or turning to another tab goes through _recreeazaTab,
 * which compares a text key and replaces the tab widget only when the key differs. Tabs receive
 * their class and year once, at creation, so a new context means a new widget. Pages, services and
 * some tabs come from m_deps, with defaults filled in by the constructor.
 */
#include "screens/administrare/administrare_catalog_screen.h"

#include "screens/condica/condica_locatii_screen.h"

#include "core/administrare/administrare_logic.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/administrare/administrare_aplicatie_tab.h"
#include "screens/administrare/administrare_mailuri_tab.h"
#include "screens/administrare/administrare_ui.h"
#include "screens/administrare/clopotel_screen.h"
#include "screens/administrare/tab_miscari.h"
#include "services/clopotel_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"

#include "widgets/pagina_in_lucru.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct TitluTabAdmin
{
    QString titlu;
    QString icon;
};

// The position in this array is the tab's index in the bar, and cheieTab and _creeazaTab switch on
// that index. Entries therefore have to stay in the order of the tab constants.
const TitluTabAdmin kTaburiAdmin[] = {
    {u"Blocaj elevi"_s, u"lock_outline"_s},
    {u"Mișcări elevi"_s, u"swap_horiz"_s},
    {u"Date personale"_s, u"badge_outlined"_s},
    {u"Restricții absențe"_s, u"event_busy"_s},
    {u"Locații GPS"_s, u"location_on"_s},
    {u"Emailuri către părinți"_s, u"mark_email_read_outlined"_s},
    {u"Aplicația elevi / părinți"_s, u"phone_android"_s},
};

// A tab whose module is not built yet: says so in the tab itself, without a bar.
QWidget *tabInLucruAdmin(const QString &titlu, QWidget *parent)
{
    QLabel *l = admin_ui::centrat(kit::PaginaInLucru::mesajModul(titlu), parent, u"tabInLucru"_s);
    return l;
}

} // namespace

AdministrareCatalogScreen::AdministrareCatalogScreen(QWidget *parent) : AdministrareCatalogScreen(Deps{}, parent) {}

// The initialisers of m_ani and m_clopotel read m_deps, not the moved-from parameter, so m_deps
// has to be declared before them in the class.
AdministrareCatalogScreen::AdministrareCatalogScreen(Deps deps, QWidget *parent)
    : QWidget(parent), m_deps(std::move(deps)), m_ani(m_deps.ani ? *m_deps.ani : anScolarProvider()),
      m_clopotel(m_deps.clopotel ? *m_deps.clopotel : ClopotelService::instanta())
{
    setObjectName(u"administrareCatalogScreen"_s);
    // Empty functions get their defaults here, so the later calls need no check; calling an empty
    // std::function would throw. The GPS page is the exception and is decided in _creeazaTab.
    if (!m_deps.pushPage)
        m_deps.pushPage = [](std::function<QWidget *(QWidget *)> build) { routerProvider().pushPage(std::move(build)); };
    if (!m_deps.push)
        m_deps.push = [](const QString &cale) { routerProvider().push(cale); };
    if (!m_deps.mailuri)
        m_deps.mailuri = [](const ContextTab &c, QWidget *p) -> QWidget * { return new AdminMailuriTab(c, p); };
    if (!m_deps.aplicatie)
        m_deps.aplicatie = [](const ContextTab &c, QWidget *p) -> QWidget * { return new AdminAplicatieTab(c, p); };
    if (!m_deps.clopotelEcran)
        m_deps.clopotelEcran = [](QWidget *p) -> QWidget * { return new ClopotelScreen(p); };

    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Administrare catalog"_s, this));

    auto *antet = new QWidget(this);
    antet->setObjectName(u"antetAdministrare"_s);
    // The band's own light grey, a shade apart from the page's.
    antet->setAttribute(Qt::WA_StyledBackground);
    antet->setStyleSheet(u"#antetAdministrare{background:#F5F5F5;}"_s);
    auto *a = new QHBoxLayout(antet);
    a->setContentsMargins(12, 8, 12, 8);
    auto *scoala = new QLabel(antet);
    scoala->setPixmap(kit::pixmapPictograma(u"school"_s, QColor(0x15, 0x65, 0xC0), 22));
    a->addWidget(scoala);
    a->addWidget(kit::textSimplu(u"An: "_s, antet));
    m_an = kit::textSimplu(QString(), antet, u"font-weight:600;"_s, u"anSelectat"_s);
    m_an->setWordWrap(false);
    a->addWidget(m_an);
    a->addSpacing(16);
    a->addWidget(kit::textSimplu(u"Clasa: "_s, antet));
    m_clase = new QComboBox(antet);
    m_clase->setObjectName(u"clase"_s);
    m_clase->setPlaceholderText(u"Alege clasa…"_s);
    m_clase->setMinimumWidth(220);
    // The activated signal comes only from the user's choice. _redrawAntet clears and refills the
    // box on each redraw, and a signal for index changes would call alegeClasa from there.
    connect(m_clase, &QComboBox::activated, this, &AdministrareCatalogScreen::alegeClasa);
    a->addWidget(m_clase, 1);
    m_progres = new QProgressBar(antet);
    m_progres->setObjectName(u"progresClase"_s);
    // An empty range makes the bar a busy indicator with no percentage. It takes the combo box's
    // place while classes load.
    m_progres->setRange(0, 0);
    m_progres->setTextVisible(false);
    m_progres->setFixedHeight(4);
    a->addWidget(m_progres, 1);
    m_clopotelButon = new QToolButton(antet);
    m_clopotelButon->setObjectName(u"indicatorClopotel"_s);
    m_clopotelButon->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clopotelButon->setCursor(Qt::PointingHandCursor);
    connect(m_clopotelButon, &QToolButton::clicked, this, [this] { m_deps.pushPage(m_deps.clopotelEcran); });
    a->addWidget(m_clopotelButon);
    auto *cont = new QToolButton(antet);
    cont->setObjectName(u"contulMeu"_s);
    cont->setIcon(kit::pictograma(u"account_circle"_s, QColor(0x15, 0x65, 0xC0), 26));
    cont->setIconSize(QSize(26, 26));
    cont->setAutoRaise(true);
    cont->setToolTip(u"Contul meu (parolă & recuperare)"_s);
    cont->setAccessibleName(cont->toolTip());
    connect(cont, &QToolButton::clicked, this, [this] { m_deps.push(u"/parole-acces"_s); });
    a->addWidget(cont);
    root->addWidget(antet);

    // The administration's own tab colours: the others in black at 54 %.
    kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::pagina);
    aspect.alte = QColor(0, 0, 0, 138);
    m_bara = new kit::BaraTaburi(aspect, this);
    m_bara->setObjectName(u"taburiAdministrare"_s);
    // The tabs are added before the signal is connected. QTabBar reports a current change for the
    // first tab added, which would build a tab before its area m_zonaTab exists.
    for (const TitluTabAdmin &t : kTaburiAdmin)
        m_bara->addTab(kit::pictograma(t.icon, QColor(0x61, 0x61, 0x61), 18), t.titlu);
    // Turning to a tab always makes it anew.
    connect(m_bara, &QTabBar::currentChanged, this, [this] {
        // cheieTab cannot return this value, so the comparison in _recreeazaTab is sure to fail.
        // Without it, going from the restrictions to the GPS tab would keep the old widget, as
        // both have an empty key.
        m_cheieTab = u"\x01"_s;
        _recreeazaTab();
    });
    root->addWidget(m_bara);

    m_zonaTab = new QWidget(this);
    auto *z = new QVBoxLayout(m_zonaTab);
    z->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_zonaTab, 1);

    connect(&m_clopotel, &ClopotelService::schimbat, this, [this] { _redrawClopotel(); });
    m_ani.watch(this, [this](const AnScolarState &ani) {
        // Set by _deschide when it found a load of the years under way. The flag is cleared first,
        // so one finished load opens the screen once, and the zero timer starts that only after
        // the current notification has returned.
        if (m_asteaptaAni && !ani.isLoading) {
            m_asteaptaAni = false;
            QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_deschide()); });
        }
        _redrawAntet();
        _recreeazaTab();   // the year is part of the e-mail and app tabs' identity
    });
    _redrawAntet();
    _redrawClopotel();
    _recreeazaTab();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_deschide()); });
}

AdministrareCatalogScreen::~AdministrareCatalogScreen() = default;

int AdministrareCatalogScreen::_idAn() const
{
    return m_ani.state().idSelectat;
}

// The years come before the classes, because the class request carries the selected year's id.
// Years already held are not loaded again.
QCoro::Task<> AdministrareCatalogScreen::_deschide()
{
    // The screen may be closed while the coroutine is suspended, so the pointer is checked before
    // any member is used after an await.
    QPointer self(this);
    if (m_ani.state().ani.isEmpty()) {
        // A load already under way (the sign-in's) is waited for, not overtaken: the
        // holder's watch opens again once it has finished.
        if (m_ani.state().isLoading) {
            m_asteaptaAni = true;
            co_return;
        }
        co_await m_ani.load();
        if (!self)
            co_return;
    }
    co_await _loadClase();
}

// Fetches the classes of the selected year and refreshes the header. The open tab is not rebuilt,
// so a tab can ask for this reload without being replaced. After a failure the former list stays,
// a message is shown and claseIncarcate is still emitted.
QCoro::Task<> AdministrareCatalogScreen::_loadClase()
{
    // A newer load supersedes an older one, whichever answers last: an older answer
    // arriving after it would put back stale pupil counts.
    const quint64 cerere = ++m_cerereClase;
    m_stare.loading = true;
    _redrawAntet();
    QPointer self(this);
    try {
        const QList<QJsonObject> clase = co_await ApiService::instance().adminClase(_idAn());
        // With requests 1 and 2 under way the counter stands at 2, so the answer to 1 is dropped,
        // and the loading flag is left to request 2. The pointer is tested first, since the
        // counter is a member of the screen.
        if (!self || cerere != m_cerereClase)
            co_return;
        m_stare.clase = clase;
        m_stare.loading = false;
    } catch (const std::exception &e) {
        if (!self || cerere != m_cerereClase)
            co_return;
        m_stare.loading = false;
        _snack(u"Eroare încărcare clase: "_s + mesajEroare(e));
    }
    _redrawAntet();
    Q_EMIT claseIncarcate();
}

// The combo box lists the classes in the order of m_stare.clase, so its index is used directly; -1
// and positions past the end are ignored.
void AdministrareCatalogScreen::alegeClasa(int index)
{
    if (index < 0 || index >= m_stare.clase.size())
        return;
    // A copy of the record, so the choice survives a reload that replaces the list.
    m_stare.clasaAleasa = m_stare.clase[index];
    _redrawAntet();
    _recreeazaTab();
}

// Names what a tab was built for: class 12 in year 3 gives "bloc-12" for the blocking tab and
// "app-12-3" for the application tab, and with no class chosen "app-null-3". Tabs that take
// neither class nor year have an empty key, so a change of class leaves them alone.
QString AdministrareCatalogScreen::cheieTab(int tab) const
{
    const std::optional<int> id = m_stare.clasaAleasa ? administrare::idClasa(*m_stare.clasaAleasa) : std::nullopt;
    const QString clasa = id ? QString::number(*id) : u"null"_s;
    switch (tab) {
    case Blocaj: return u"bloc-"_s + clasa;
    case Miscari: return u"misc-"_s + clasa;
    case DatePersonale: return u"date-"_s + clasa;
    case Mailuri: return u"mail-"_s + clasa + u"-"_s + QString::number(_idAn());
    case Aplicatie: return u"app-"_s + clasa + u"-"_s + QString::number(_idAn());
    default: break;
    }
    return {};
}

// Refills the class box from the stored list and selects the chosen class again, since clearing it
// loses the selection.
void AdministrareCatalogScreen::_redrawAntet()
{
    m_an->setText(m_ani.state().labelSelectat());
    m_clase->setVisible(!m_stare.loading);
    m_progres->setVisible(m_stare.loading);
    m_clase->clear();
    int aleasa = -1;
    const std::optional<int> idAles = m_stare.clasaAleasa ? administrare::idClasa(*m_stare.clasaAleasa) : std::nullopt;
    for (int i = 0; i < m_stare.clase.size(); ++i) {
        const QJsonObject &c = m_stare.clase[i];
        m_clase->addItem(administrare::etichetaClasa(c));
        // The id decides when the chosen record has one, because other fields, such as the pupil
        // counts, may differ after a reload. Without an id the whole record has to be equal. The
        // first match wins: with ids 11, 12, 12 and 12 chosen, the index is 1. No match leaves -1,
        // which shows the placeholder.
        if (m_stare.clasaAleasa && aleasa < 0
            && (idAles ? administrare::idClasa(c) == idAles : c == *m_stare.clasaAleasa))
            aleasa = i;
    }
    m_clase->setCurrentIndex(aleasa);
}

void AdministrareCatalogScreen::_redrawClopotel()
{
    const bool activ = m_clopotel.setari.activ;
    const QColor culoare = activ ? QColor(0x2E, 0x7D, 0x32) : QColor(0x15, 0x65, 0xC0);
    m_clopotelButon->setIcon(kit::pictograma(activ ? u"notifications_active"_s : u"notifications_none"_s, culoare, 20));
    m_clopotelButon->setText(activ ? u"Clopoțel: pornit"_s : u"Clopoțel"_s);
    m_clopotelButon->setStyleSheet(u"QToolButton{color:%1;border:1px solid %2;border-radius:4px;padding:4px 10px;"
                                   u"background:white;}"_s.arg(culoare.name(), activ ? u"#388E3C"_s : culoare.name()));
    m_clopotelButon->setProperty("activ", activ);
}

// Replaces the tab when its key has changed and does nothing otherwise, so choosing the same class
// again keeps the open tab and what was entered in it. tabRecreat is emitted only after a real
// replacement.
void AdministrareCatalogScreen::_recreeazaTab()
{
    const int tab = m_bara->currentIndex();
    const QString cheie = cheieTab(tab);
    if (m_tab && cheie == m_cheieTab)
        return;
    m_cheieTab = cheie;
    if (m_tab) {
        // Hidden at once, so that old and new are not shown together, but deleted later: the call
        // may come from a signal handler still running inside the old tab.
        m_tab->hide();
        m_tab->deleteLater();
    }
    ContextTab context;
    context.idAn = _idAn();
    // With no class chosen the id stays empty, and the tab itself decides what to show.
    if (m_stare.clasaAleasa) {
        context.idClasa = administrare::idClasa(*m_stare.clasaAleasa);
        context.numeClasa = administrare::denumireClasa(*m_stare.clasaAleasa);
    }
    m_tab = _creeazaTab(tab, context);
    m_zonaTab->layout()->addWidget(m_tab);
    m_tab->show();
    Q_EMIT tabRecreat(tab);
}

QWidget *AdministrareCatalogScreen::_creeazaTab(int tab, const ContextTab &context)
{
    switch (tab) {
    case Blocaj: return new TabBlocaj(context, m_zonaTab);
    case Miscari: {
        QPointer self(this);
        // The tab calls this back when the class list has to be read again. The guarded pointer
        // turns the call into nothing if the screen is already gone.
        return new TabMiscari(context, [self] {
            if (self)
                kit::ruleazaFundal(self->_loadClase());
        }, m_zonaTab);
    }
    case DatePersonale: return new TabDatePersonale(context, m_zonaTab);
    case Restrictii: return new TabRestrictii(m_zonaTab);
    case LocatiiGps:
        return m_deps.locatiiGps ? m_deps.locatiiGps(m_zonaTab) : new CondicaLocatiiScreen(true, m_zonaTab);
    case Mailuri:
        return m_deps.mailuri(context, m_zonaTab);
    case Aplicatie:
        return m_deps.aplicatie(context, m_zonaTab);
    default: break;
    }
    return tabInLucruAdmin(QString(), m_zonaTab);
}

void AdministrareCatalogScreen::_snack(const QString &text)
{
    kit::snack(this, text, admin_ui::kRosu);
}
