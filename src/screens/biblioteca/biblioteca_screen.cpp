/*
 * Lays out the hub page of the library mode: a bar with the title and a sign-out button above a
 * centred, scrolling flow of tiles. The constructor builds it all once from a local table, and a
 * click on a tile runs that entry's action, which hands the router either a page builder or, for
 * the account tile, a route. The title follows the auth state through titluPentru, both at
 * construction and from the watcher. Sign-out runs as a coroutine that may outlive the page, so it
 * holds the page by QPointer.
 */
#include "screens/biblioteca/biblioteca_screen.h"

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_circulatie_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/biblioteca/biblio_etichete_screen.h"
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/biblioteca/biblio_rapoarte_screen.h"
#include "screens/biblioteca/biblio_setari_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/flow_layout.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/zona_derulata.h"
#include "widgets/garda_modificari.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {

// Pairs what a card shows with what its click does, so one entry in the constructor's table is
// enough to add a tile.
struct TileBib
{
    _BibCard::Date date;
    std::function<void()> actiune;
};

} // namespace

// The fixed 220 px width and the 14 px side margins also enter the subtitle's elision width below,
// so they have to change together.
_BibCard::_BibCard(const Date &date, QWidget *parent) : kit::CardClic(parent)
{
    setObjectName(date.nume);
    setProperty("titluTile", date.titlu);
    setFixedSize(220, 118);
    setCursor(Qt::PointingHandCursor);
    kit::suprafata(this, kit::Suprafata::card);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(date.icon, date.culoare, 30));
    // A border rule reaching this label from a parent's style sheet would draw a box round the
    // icon.
    icon->setStyleSheet(u"border:none;"_s);
    l->addWidget(icon);
    auto *titlu = new QLabel(date.titlu, this);
    titlu->setObjectName(u"titluTile"_s);
    kit::textInCuloare(titlu, QColor(date.culoare));
    titlu->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    l->addWidget(titlu);
    auto *sub = new QLabel(this);
    sub->setObjectName(u"subtitluTile"_s);
    sub->setWordWrap(true);
    kit::ton(sub, kit::Ton::secundar);
    sub->setStyleSheet(u"font-size:9pt;"_s);
    // The subtitle is elided as one run before it wraps: two lines of 220 - 28 = 192 px, less 8 px
    // of slack, give 376 px.
    const QFontMetrics fm(sub->font());
    // Two lines at most, the rest cut with an ellipsis.
    sub->setText(fm.elidedText(date.subtitlu, Qt::ElideRight, 2 * (220 - 28) - 8));
    // Carries the whole subtitle, since the label may show only part of it.
    sub->setToolTip(kit::tooltipSimplu(date.subtitlu));
    l->addWidget(sub);
    l->addStretch(1);
}

BibliotecaScreen::BibliotecaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"bibliotecaScreen"_s);
    // Without this attribute a QWidget subclass does not paint a background that comes from a
    // style sheet.
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);

    // A plain home bar (not the modules' common one): the kit's, as on the other homes.
    const kit::BaraAcasa baraAcasa = kit::baraAcasa(QString(), QString(), this);
    QFrame *bara = baraAcasa.bara;
    m_titlu = baraAcasa.titlu;
    m_titlu->setObjectName(u"titluBiblioteca"_s);
    // The title includes the unit's name, which must appear literally even if it contains
    // something that looks like markup.
    m_titlu->setTextFormat(Qt::PlainText);
    baraAcasa.subtitlu->hide();   // the hub's bar has one line
    connect(baraAcasa.actiune(u"logout"_s, u"Ieșire"_s, u"iesire"_s), &QToolButton::clicked, this,
            &BibliotecaScreen::_iesire);
    auto *root = kit::coloanaCuBara(this, bara);

    auto *scroll = kit::zonaDerulata(this);
    auto *continut = new QWidget(scroll);
    continut->setObjectName(u"continutBiblioteca"_s);
    auto *centru = new QHBoxLayout(continut);
    centru->setContentsMargins(16, 24, 16, 24);
    auto *coloana = new QWidget(continut);
    // With cards 220 px wide, 760 px leaves room for three in a row (660 px plus gaps) but not for
    // four (880 px).
    coloana->setMaximumWidth(760);
    auto *flux = new kit::FlowLayout(coloana, 16);
    flux->setCentrat(true);

    // Tiles appear in the order of this list. The actions capture nothing and reach the static
    // _push, so they do not depend on this screen or on the list, which is gone when the
    // constructor returns. A page is created only when the router runs its builder, not here.
    const QList<TileBib> tiles{
        {{u"Catalog"_s, u"Titluri, exemplare, coduri de bare"_s, u"menu_book"_s, QColor(0xFF1565C0), u"tileCatalog"_s},
         [] { _push([](QWidget *p) { return new BiblioCatalogScreen(p); }); }},
        {{u"Circulație"_s, u"Împrumut / retur / seturi / rezervări"_s, u"swap_horiz"_s, QColor(0xFF2E7D32),
          u"tileCirculatie"_s},
         [] { _push([](QWidget *p) { return new BiblioCirculatieScreen(p); }); }},
        {{u"Clienți"_s, u"Elevi și cadre (cititori)"_s, u"people"_s, QColor(0xFF00897B), u"tileClienti"_s},
         [] { _push([](QWidget *p) { return new BiblioClientiScreen(p); }); }},
        {{u"Gestiuni"_s, u"Fonduri / proveniență"_s, u"inventory_2"_s, QColor(0xFF6D4C41), u"tileGestiuni"_s},
         [] { _push([](QWidget *p) { return new BiblioGestiuniScreen(p); }); }},
        {{u"Locații"_s, u"Cameră / raft / poliță / față"_s, u"place"_s, QColor(0xFFC62828), u"tileLocatii"_s},
         [] { _push([](QWidget *p) { return new BiblioLocatiiScreen(p); }); }},
        {{u"Etichete"_s, u"Coduri de bare de tipărit"_s, u"qr_code_2"_s, QColor(0xFF5E35B1), u"tileEtichete"_s},
         [] { _push([](QWidget *p) { return new BiblioEticheteScreen(p); }); }},
        {{u"Rapoarte"_s, u"Fișe catalog A5 + rapoarte PDF/Excel"_s, u"bar_chart"_s, QColor(0xFFEF6C00),
          u"tileRapoarte"_s},
         [] { _push([](QWidget *p) { return new BiblioRapoarteScreen(p); }); }},
        {{u"Setări"_s, u"Termene, praguri, bibliotecar"_s, u"settings"_s, QColor(0xFF546E7A), u"tileSetari"_s},
         [] { _push([](QWidget *p) { return new BiblioSetariScreen(p); }); }},
        {{u"Contul meu"_s, u"Parolă & email recuperare"_s, u"account_circle"_s, QColor(0xFF283593),
          u"tileContulMeu"_s},
         [] { routerProvider().push(u"/parole-acces"_s); }},
    };
    for (const TileBib &t : tiles) {
        auto *card = new _BibCard(t.date, coloana);
        card->onClick = t.actiune;
        flux->addWidget(card);
    }
    // The 1:100:1 stretch gives the column nearly all the width until it reaches its maximum; the
    // rest then goes to the sides. With 1000 px available the column stops at 760 and about 120 px
    // is left on each side.
    centru->addStretch(1);
    centru->addWidget(coloana, 100);
    centru->addStretch(1);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);

    // Shows the state already in force, without relying on the watcher to report it first.
    m_titlu->setText(titluPentru(authProvider().state()));
    authProvider().watch(this, [this](const AuthState &s) { m_titlu->setText(titluPentru(s)); });
}

QString BibliotecaScreen::titlu() const
{
    return m_titlu->text();
}

// Depends only on the state passed in. No session, or a session with an empty unit name, gives the
// bare word with no dangling dash; a unit named "X" gives "Bibliotecă — X".
QString BibliotecaScreen::titluPentru(const AuthState &state)
{
    if (state.session && !state.session->unitateNume.isEmpty())
        return u"Bibliotecă — "_s + state.session->unitateNume;
    return u"Bibliotecă"_s;
}

void BibliotecaScreen::_push(std::function<QWidget *(QWidget *)> build)
{
    routerProvider().pushPage(std::move(build));
}

void BibliotecaScreen::_iesire()
{
    QPointer<BibliotecaScreen> ecran(this);
    // The coroutine receives the pointer as a parameter, not as a capture: parameters are copied
    // into the coroutine's frame, while captures would stay in the temporary lambda, which is
    // destroyed once the call returns at the first suspension.
    kit::dupaPlecare([ecran] {
        // Sign-out always finishes; only the navigation needs the hub still shown.
        [](QPointer<BibliotecaScreen> self) -> QCoro::Task<> {
            // A failed logout is swallowed so that the move to the login page still happens.
            try {
                co_await authProvider().logout();
            } catch (...) {
            }
            if (self)
                routerProvider().go(u"/login"_s);
        }(ecran);
    });
}
