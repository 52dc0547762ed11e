/*
 * Builds the canteen's start page, a scrolling column of tiles, and the two module screens that
 * are just tabs around other widgets. The tiles come from the table in `module()`, where each
 * entry carries the closure its card runs on a click, and navigation goes through the router. The
 * bar title is computed by `titlu()` from the session and set again whenever the auth provider
 * notifies. The cash and stock screens differ only in title, page surface and tab list, and share
 * `construiesteTaburiCantina()`.
 */
#include "screens/cantina/cantina_hub_screen.h"

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cantina/cantina_casa_screen.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_meniu_screen.h"
#include "screens/cantina/cantina_propuneri_screen.h"
#include "screens/cantina/cantina_rapoarte_screen.h"
#include "screens/cantina/cantina_stoc_screen.h"
#include "screens/cantina/cantina_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/garda_modificari.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitluHubCantina = u"Administrator cantină"_s;

// A tile whose screen a later build brings.
template<typename Ecran>
std::function<void()> deschideCantina()
{
    // Nothing is built until the tile is clicked; the router then receives a factory and supplies
    // the parent. The closure captures nothing, so it does not depend on the hub or on the list it
    // came from.
    return [] { routerProvider().pushPage([](QWidget *parent) { return new Ecran(parent); }); };
}

// `modul` belongs to the temporary list of `module()`, which is gone once the hub's constructor
// loop ends. The card must therefore keep copies, the `deschide` closure included, and no
// reference to it.
QWidget *cardModulCantina(const _CantinaModul &modul, QWidget *parent)
{
    auto *card = new kit::CardClic(parent);
    card->setObjectName(u"tile"_s);
    // The tiles share the object name "tile"; this property is what tells one from another.
    card->setProperty("titlu", modul.titlu);
    card->setCursor(Qt::PointingHandCursor);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(16, 10, 12, 10);
    l->setSpacing(16);
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(modul.icon, cantina_ui::kAlbastruTile, 28));
    l->addWidget(icon);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(kit::textSimplu(modul.titlu, card, u"font-size:12pt;font-weight:bold;border:none;"_s,
                                          u"titluTile"_s));
    texte->addWidget(kit::textSimplu(modul.subtitlu, card, u"color:#616161;border:none;"_s, u"subtitluTile"_s));
    // The stretch gives the texts the spare width and keeps the chevron at the right edge.
    l->addLayout(texte, 1);
    auto *chevron = new QLabel(card);
    chevron->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, QColor(0x75, 0x75, 0x75), 24));
    l->addWidget(chevron);
    card->onClick = modul.deschide;
    return card;
}

// A page of tabs, each built by its factory, under the screen's bar.
void construiesteTaburiCantina(QWidget *ecran, const QString &titlu, const QList<CantinaCasaScreen::Tab> &taburi)
{
    auto *root = kit::coloanaCuBara(ecran, kit::baraEcran(titlu, ecran).bara);
    auto *tab = new kit::PaginiTaburi(kit::LocTaburi::bara, ecran);
    tab->setObjectName(u"taburi"_s);
    // Unlike the tiles, the tabs are not deferred: each factory runs here, so opening the screen
    // constructs all its pages, in the order of the list.
    for (const CantinaCasaScreen::Tab &t : taburi)
        tab->addTab(t.construieste(tab), kit::pictograma(t.icon, QColor(0x42, 0x42, 0x42), 18), t.titlu);
    root->addWidget(tab, 1);
}

} // namespace

CantinaHubScreen::CantinaHubScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaHubScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(titlu(), this);
    bara.inapoi->hide();   // the canteen's root page: nothing lies below it
    m_titlu = bara.titlu;
    m_titlu->setObjectName(u"titluHub"_s);
    // The title can contain the unit's name, which is data; as plain text, a "<" in it is shown
    // and not read as markup.
    m_titlu->setTextFormat(Qt::PlainText);
    QToolButton *iesire = kit::butonBaraPictograma(u"logout"_s, u"Ieșire"_s, u"iesire"_s, bara.bara);
    bara.layout->addWidget(iesire);
    // The logout is handed over as a continuation instead of being started here, so it begins only
    // when `dupaPlecare` calls it.
    connect(iesire, &QToolButton::clicked, this, [this] { kit::dupaPlecare([this] { kit::ruleazaFundal(_iesire()); }); });
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // The state passed in is ignored because `titlu()` reads the provider itself; the first title
    // and later ones thus follow one rule.
    authProvider().watch(this, [this](const AuthState &) { m_titlu->setText(titlu()); });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *continut = new QWidget(scroll);
    continut->setObjectName(u"continutHub"_s);
    kit::suprafata(continut, kit::Suprafata::pagina);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);
    auto *intro = new QFrame(continut);
    intro->setObjectName(u"introHub"_s);
    kit::suprafata(intro, kit::Suprafata::succes);
    auto *li = new QHBoxLayout(intro);
    li->setContentsMargins(16, 14, 16, 14);
    auto *icon = new QLabel(intro);
    icon->setPixmap(kit::pixmapPictograma(u"restaurant"_s, QColor(0x2E, 0x7D, 0x32), 32));
    li->addWidget(icon);
    li->addWidget(kit::textSimplu(u"Administrator cantină — clienți, facturare cu e-Factura, încasări și registru "
                                       u"de casă, meniu și prețuri, stoc și rețetar."_s,
                                       intro, u"font-size:13pt;"_s, u"introText"_s),
                  1);
    l->addWidget(intro);
    l->addSpacing(12);
    for (const _CantinaModul &modul : module())
        l->addWidget(cardModulCantina(modul, continut));
    // Takes up the spare height, so the tiles stay at the top in a tall window.
    l->addStretch(1);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);
}

QString CantinaHubScreen::titlu()
{
    // The name is added only when there is a session and its name is not empty: "Cantina 1" gives
    // "Administrator cantină — Cantina 1", otherwise the base title stands alone.
    const AuthState &auth = authProvider().state();
    if (auth.session && !auth.session->unitateNume.isEmpty())
        return kTitluHubCantina + u" — "_s + auth.session->unitateNume;
    return kTitluHubCantina;
}

QList<_CantinaModul> CantinaHubScreen::module()
{
    // Tiles appear in this order, each as title, subtitle, icon and action. "Contul meu" is the
    // one entry that goes to a named route; the others push a newly constructed screen.
    return {
        {u"Clienți"_s, u"Persoane fizice & juridice (plătitori)"_s, u"people"_s, deschideCantina<CantinaClientiScreen>()},
        {u"Facturi & e-Factura"_s, u"XML UBL / CIUS-RO, SPV ANAF"_s, u"receipt_long"_s, deschideCantina<CantinaFacturiScreen>()},
        {u"Încasări & registru casă"_s, u"Bancă / numerar, chitanțe, sold"_s, u"point_of_sale"_s,
         deschideCantina<CantinaCasaScreen>()},
        {u"Meniu & avizier"_s, u"Componente, istoric preț, avizier PDF"_s, u"restaurant_menu"_s,
         deschideCantina<CantinaMeniuScreen>()},
        {u"Rapoarte"_s, u"Registru de casă (14-4-7A), facturi & încasări"_s, u"bar_chart"_s, deschideCantina<CantinaRapoarteScreen>()},
        {u"Propuneri & observații"_s, u"Trimite pe email (bancă lipsă, sugestii)"_s, u"mark_email_unread"_s,
         deschideCantina<CantinaPropuneriScreen>()},
        {u"Contul meu"_s, u"Parolă & email recuperare"_s, u"account_circle"_s,
         [] { routerProvider().push(u"/parole-acces"_s); }},
        {u"Furnizori"_s, u"Nomenclator furnizori materie primă (PF/PJ)"_s, u"local_shipping"_s,
         deschideCantina<CantinaFurnizoriScreen>()},
        {u"Cheltuieli & rețetar"_s, u"Materie primă (stoc), intrări/cheltuieli, rețete (food cost)"_s, u"kitchen"_s,
         deschideCantina<CantinaStocScreen>()},
    };
}

QCoro::Task<> CantinaHubScreen::_iesire()
{
    // The hub may be destroyed while the logout is awaited; in that case the page is already gone
    // and the jump to the login route is skipped.
    QPointer<CantinaHubScreen> self(this);
    co_await authProvider().logout();
    if (self)
        routerProvider().go(u"/login"_s);
}

CantinaCasaScreen::CantinaCasaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaCasaScreen"_s);
    construiesteTaburiCantina(this, u"Casă & încasări"_s, taburi());
}

QList<CantinaCasaScreen::Tab> CantinaCasaScreen::taburi()
{
    // The return type is spelled out so that the factories share one signature; without it each
    // lambda would return its own tab type.
    return {{u"Încasări"_s, u"payments"_s, [](QWidget *p) -> QWidget * { return new _IncasariTab(p); }},
            {u"Registru de casă"_s, u"account_balance_wallet"_s,
             [](QWidget *p) -> QWidget * { return new _RegistruTab(p); }}};
}

CantinaStocScreen::CantinaStocScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaStocScreen"_s);
    kit::suprafata(this, kit::Suprafata::pagina);

    // The helper takes a list of `CantinaCasaScreen::Tab`, and a QList does not convert to a QList
    // of another element type. `CantinaStocScreen::Tab` must therefore stay the same type under
    // another name, not become a struct of its own.
    construiesteTaburiCantina(this, u"Stoc & rețetar"_s, taburi());
}

QList<CantinaStocScreen::Tab> CantinaStocScreen::taburi()
{
    // The order here is the order of the tabs, and the first one added is the page shown at the
    // start.
    return {{u"Ingrediente"_s, u"inventory_2"_s, [](QWidget *p) -> QWidget * { return new _IngredienteTab(p); }},
            {u"Intrări"_s, u"local_shipping"_s, [](QWidget *p) -> QWidget * { return new _IntrariTab(p); }},
            {u"Rețete"_s, u"menu_book"_s, [](QWidget *p) -> QWidget * { return new _ReteteTab(p); }}};
}
