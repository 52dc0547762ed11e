/*
 * Shows one work as a header over four tabs and runs the steps that move it from draft to open,
 * blocked and archived. LucrareDetaliu holds the current record and builds a tab's page when that
 * tab is first opened; an archived work gets a notice in place of its two data tabs. TabLucrarea
 * edits the name and message and sends the state changes through _ruleaza, which marks the tab
 * busy and reports errors. After a successful step it calls back to the owner, and a new record
 * returns through actualizeaza. Coroutines here test a QPointer after an await, since the screen
 * may be gone by then.
 */
#include "screens/mru/mru_lucrari_detaliu.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "foundation/json_util.h"
#include "core/lucrari/lucrari_texte.h"
#include "screens/mru/mru_lucrari_coloane.h"
#include "screens/mru/mru_lucrari_date.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_lucrari_unitati.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace lucrari;

namespace {

QString titluDetaliu(const QJsonObject &l)
{
    return json::textForm(l.value(u"lucrare"_s));
}

// Visibility is tested first, so a work marked blocked but not visible still gets the draft hint.
// An archived work has no sentence of its own here and falls under whichever test it meets.
QString indiciuDetaliu(const QJsonObject &l)
{
    if (!esteUnu(l.value(u"vizibil"_s)))
        return u"Unitățile nu o văd încă. Construiți coloanele, apoi faceți-o vizibilă (fila „Lucrarea”)."_s;
    if (esteUnu(l.value(u"blocat"_s)))
        return u"Unitățile își văd datele, dar nu le mai pot modifica."_s;
    return u"Unitățile o văd în VERIDAN III, la „Lucrări”, și o pot completa."_s;
}

// A card of the work's tab: a blue icon and a bold title over its content.
QVBoxLayout *cardDetaliu(QVBoxLayout *in, const QString &pictograma, const QString &titlu, QLabel **icon = nullptr)
{
    // The card takes its parent from the layout, so the layout passed in must already be installed
    // on a widget.
    auto *card = new QFrame(in->parentWidget());
    card->setObjectName(u"cardLucrare"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *v = new QVBoxLayout(card);
    auto *cap = new QHBoxLayout;
    auto *ic = new QLabel(card);
    ic->setPixmap(kit::pixmapPictograma(pictograma, AppTheme::primary, 22));
    cap->addWidget(ic);
    auto *t = new QLabel(titlu, card);
    t->setStyleSheet(u"font-weight:bold;"_s);
    cap->addWidget(t, 1);
    v->addLayout(cap);
    in->addWidget(card);
    // Lets the caller keep the icon's label. The state card needs it, because its picture changes
    // with the work's state; the other cards leave it out.
    if (icon)
        *icon = ic;
    return v;
}

} // namespace

// Fetches the archive from the server, then offers it for saving under a name made from the id and
// the title. The title is taken by value because the coroutine still needs it after its caller has
// returned. The widget is followed through a QPointer, so a screen closed during the download ends
// the work quietly.
QCoro::Task<> descarcaArhivaLucrare(QWidget *ecran, int idLucrare, QString titlu)
{
    QPointer<QWidget> p(ecran);
    try {
        const QByteArray zip = co_await ApiService::instance().mruLucrareArhiva(idLucrare);
        if (!p)
            co_return;
        co_await mru_lucrari::_salveazaFisier(p, zip, numeFisierArhiva(idLucrare, titlu), u"zip"_s);
        if (!p)
            co_return;
    } catch (const std::exception &e) {
        // The error stops here and is not thrown on, so callers can start this in the background;
        // with the screen gone there is nowhere to show it.
        if (p)
            mru_lucrari::_snack(p, u"Arhiva: "_s + mru_lucrari::_mesaj(e), kRosu);
    }
}

// ---- the detail

LucrareDetaliu::LucrareDetaliu(QJsonObject lucrare, int totalUnitati, int tab, ActiuniDetaliu actiuni,
                               QWidget *parent)
    : QWidget(parent), m_lucrare(std::move(lucrare)), m_totalUnitati(totalUnitati), m_actiuni(std::move(actiuni)),
      m_continut(NrTaburi, nullptr)
{
    setObjectName(u"lucrareDetaliu"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *antet = new QFrame(this);
    kit::suprafata(antet, kit::Suprafata::alb);
    auto *va = new QVBoxLayout(antet);
    m_titlu = new QLabel(antet);
    m_titlu->setObjectName(u"titluDetaliu"_s);
    m_titlu->setTextFormat(Qt::PlainText);
    m_titlu->setWordWrap(true);
    m_titlu->setStyleSheet(u"font-weight:bold;font-size:16pt;"_s);
    va->addWidget(m_titlu);
    // Holds the state label and the hint. _antet empties and refills its layout, so nothing else
    // should be placed in it.
    m_stareRand = new QWidget(antet);
    auto *hs = new QHBoxLayout(m_stareRand);
    hs->setContentsMargins(0, 0, 0, 0);
    va->addWidget(m_stareRand);
    v->addWidget(antet);
    // The page's tab row draws the thin rule under it.
    m_bara = new kit::BaraTaburi(kit::LocTaburi::pagina, this);
    m_bara->setObjectName(u"taburiLucrare"_s);
    m_bara->addTab(kit::pictograma(u"description"_s, AppTheme::primary, 18), u"Lucrarea"_s);
    // Added without a caption: _antet writes it together with the number of columns, and therefore
    // has to run after the tabs exist.
    m_bara->addTab(kit::pictograma(u"view_column"_s, AppTheme::primary, 18), QString());
    m_bara->addTab(kit::pictograma(u"table_rows"_s, AppTheme::primary, 18), u"Date colectate"_s);
    m_bara->addTab(kit::pictograma(u"checklist"_s, AppTheme::primary, 18), u"Cine nu a completat"_s);
    v->addWidget(m_bara);

    // One blank page per tab keeps the stack's indexes equal to the bar's from the start.
    // _creeazaTab later swaps a blank page for the real one at the same index.
    m_stiva = new QStackedWidget(this);
    for (int i = 0; i < NrTaburi; ++i)
        m_stiva->addWidget(new QWidget(m_stiva));
    v->addWidget(m_stiva, 1);
    _antet();
    // Out-of-range requests are pulled to the nearest tab: -1 opens the first one, a number past
    // the end opens the last.
    const int inceput = std::clamp(tab, 0, NrTaburi - 1);
    m_bara->setCurrentIndex(inceput);
    _creeazaTab(inceput);
    m_stiva->setCurrentIndex(inceput);
    // Connected last, so choosing the opening tab above does not run _laTab and report tabAratat
    // while the object is still being built. That is why the first page is created by hand.
    connect(m_bara, &QTabBar::currentChanged, this, &LucrareDetaliu::_laTab);
}

LucrareDetaliu::~LucrareDetaliu() = default;

void LucrareDetaliu::_antet()
{
    m_titlu->setText(titluDetaliu(m_lucrare));
    kit::goleste(m_stareRand->layout());
    // The cast relies on the constructor having given m_stareRand a QHBoxLayout; changing that
    // layout's type means changing this line too.
    auto *hs = static_cast<QHBoxLayout *>(m_stareRand->layout());
    hs->addWidget(mru_lucrari::_eticheta(_stare(m_lucrare), 12, m_stareRand));
    m_indiciu = mru_lucrari::textGri(indiciuDetaliu(m_lucrare), m_stareRand);
    m_indiciu->setObjectName(u"indiciuDetaliu"_s);
    hs->addWidget(m_indiciu, 1);
    // With nr_coloane at 5 the caption reads "Coloane (5)".
    m_bara->setTabText(TabColoaneIdx, u"Coloane ("_s + json::textForm(m_lucrare.value(u"nr_coloane"_s)) + u")"_s);
}

// Takes a new record without rebuilding the pages. The work's tab is refreshed in place if it has
// been built, as qobject_cast gives null for an empty slot; the other built pages stay as they
// are, and a page built later reads the new record.
void LucrareDetaliu::actualizeaza(const QJsonObject &lucrare, int totalUnitati)
{
    m_lucrare = lucrare;
    m_totalUnitati = totalUnitati;
    _antet();
    if (auto *t = qobject_cast<TabLucrarea *>(m_continut.at(TabLucrare)))
        t->actualizeaza(lucrare, totalUnitati);
}

int LucrareDetaliu::tabCurent() const
{
    return m_bara->currentIndex();
}

void LucrareDetaliu::aratTab(int tab)
{
    // Goes through the bar, so its currentChanged signal makes _laTab build and show the page.
    // Asking for the tab already open emits nothing.
    m_bara->setCurrentIndex(std::clamp(tab, 0, NrTaburi - 1));
}

void LucrareDetaliu::_laTab(int tab)
{
    // The page must exist before it is made current, because building it removes the widget that
    // stood at this index. The owner is told last, when the page is already in view.
    _creeazaTab(tab);
    m_stiva->setCurrentIndex(tab);
    if (m_actiuni.tabAratat)
        m_actiuni.tabAratat(tab);
}

// Builds the page of a tab once. A second call finds m_continut filled and returns, so a page
// keeps its unsaved edits while the user moves between tabs. The range test also covers the -1
// that a tab bar can report for no current tab.
void LucrareDetaliu::_creeazaTab(int tab)
{
    if (tab < 0 || tab >= NrTaburi || m_continut.at(tab))
        return;
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    const QString titlu = titluDetaliu(m_lucrare);
    const bool arhivata = m_lucrare.value(u"arhiva"_s).isObject();
    QWidget *w = nullptr;
    if (tab == TabLucrare) {
        TabLucrarea::Actiuni a;
        a.lucrareSchimbata = m_actiuni.lucrareSchimbata;
        a.lucrareStearsa = m_actiuni.lucrareStearsa;
        a.murdar = m_actiuni.murdar;
        a.aratColoane = [this] { aratTab(TabColoaneIdx); };
        a.duplica = m_actiuni.duplica;
        w = new TabLucrarea(m_lucrare, m_totalUnitati, std::move(a), m_stiva);
    } else if (tab == TabColoaneIdx) {
        // A save of the columns is reported as an ordinary change, with the same false that saving
        // the text uses.
        auto salvat = [this] {
            if (m_actiuni.lucrareSchimbata)
                m_actiuni.lucrareSchimbata(false);
        };
        w = new TabColoane(id, m_actiuni.setMurdar, salvat, m_stiva);
    } else if (arhivata) {
        // Reached after the first two tabs have been ruled out, so an archived work keeps its own
        // tab and its columns, while both data tabs show this notice.
        w = new TabArhivata(id, titlu, m_lucrare.value(u"arhiva"_s).toObject(), m_stiva);
    } else if (tab == TabDateIdx) {
        w = new TabDate(id, titlu, m_stiva);
    } else {
        w = new TabUnitati(id, titlu, m_stiva);
    }
    // removeWidget takes the page out of the stack but does not delete it, hence deleteLater.
    // Pages after it slide down by one until insertWidget puts the new page at the same index;
    // without that the stack and the bar would no longer match.
    QWidget *vechi = m_stiva->widget(tab);
    m_stiva->removeWidget(vechi);
    vechi->deleteLater();
    m_stiva->insertWidget(tab, w);
    m_continut[tab] = w;
}

// ---- the work's tab

TabLucrarea::TabLucrarea(QJsonObject lucrare, int totalUnitati, Actiuni actiuni, QWidget *parent)
    : QWidget(parent), m_lucrare(std::move(lucrare)), m_totalUnitati(totalUnitati), m_actiuni(std::move(actiuni)),
      m_locFocus(this, [this]() -> QWidget * { return m_nume; })
{
    setObjectName(u"tabLucrarea"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    // The column of cards is centred: its stretch of 100 against 1 on either side gives it nearly
    // the whole width until it reaches 900 px, after which the sides share the rest. A 1300 px
    // view leaves about 200 px on each side.
    interior->setMaximumWidth(900);
    auto *centru = new QWidget(scroll);
    auto *hc = new QHBoxLayout(centru);
    hc->addStretch(1);
    hc->addWidget(interior, 100);
    hc->addStretch(1);
    auto *v = new QVBoxLayout(interior);
    v->setSpacing(12);

    QVBoxLayout *stare = cardDetaliu(v, _stare(m_lucrare).pictograma, u"Starea lucrării"_s, &m_pictogramaStare);
    m_frazaStare = new QLabel(interior);
    m_frazaStare->setObjectName(u"frazaStare"_s);
    m_frazaStare->setWordWrap(true);
    stare->addWidget(m_frazaStare);
    m_notaMov = new QLabel(
        u"Arhivați lucrările încheiate: serverul răspunde mai repede, iar datele trimise de unități rămân păstrate "
        "într-un fișier Excel (arhivă) pe care îl descărcați oricând — cu aceleași informații."_s,
        interior);
    m_notaMov->setObjectName(u"notaMov"_s);
    m_notaMov->setWordWrap(true);
    kit::textInCuloare(m_notaMov, kMov);
    stare->addWidget(m_notaMov);
    m_notaGri = mru_lucrari::textGri(
        u"Arhivarea se poate face doar după ce lucrarea e blocată. La arhivare, datele colectate se salvează pe server "
        "într-un fișier Excel arhivat (.zip) — o foaie cu datele trimise de unități și una cu cine a completat și cine "
        "nu — apoi se șterg din baza de date. Le regăsiți oricând, întocmai, în acest Excel („Descarcă arhiva”)."_s,
        interior);
    m_notaGri->setObjectName(u"notaGri"_s);
    stare->addWidget(m_notaGri);
    // An empty place in the card that _butoane clears and fills again whenever the tab is redrawn.
    m_butoaneLoc = new QVBoxLayout;
    stare->addLayout(m_butoaneLoc);

    QVBoxLayout *text = cardDetaliu(v, u"edit"_s, u"Denumire și mesaj pentru unități"_s);
    text->addWidget(new QLabel(u"Denumirea lucrării"_s, interior));
    // The record's name and message are put into the fields here and not again: actualizeaza
    // leaves the fields alone, so a refresh does not wipe what the user is typing.
    m_nume = new QLineEdit(json::textForm(m_lucrare.value(u"lucrare"_s)), interior);
    m_nume->setObjectName(u"numeLucrare"_s);
    m_nume->setMaxLength(kMaxDenumire);
    text->addWidget(m_nume);
    m_contor = mru_lucrari::textGri({}, interior);
    m_contor->setAlignment(Qt::AlignRight);
    text->addWidget(m_contor);
    text->addWidget(new QLabel(u"Mesaj pentru unități"_s, interior));
    m_mesaj = new QPlainTextEdit(mesajLucrare(m_lucrare), interior);
    m_mesaj->setObjectName(u"mesajLucrare"_s);
    m_mesaj->setPlaceholderText(u"Instrucțiuni, termen, adresa la care se trimit documentele…"_s);
    // The message box grows between 4 and 12 lines of its own font, plus 12 px. At a line spacing
    // of 16 px that is 76 to 204 px.
    const int linie = m_mesaj->fontMetrics().lineSpacing();
    m_mesaj->setMinimumHeight(linie * 4 + 12);
    m_mesaj->setMaximumHeight(linie * 12 + 12);
    text->addWidget(m_mesaj);
    m_salveaza = mru_lucrari::butonPlin(u"Salvează"_s, u"save"_s, AppTheme::primary, interior);
    m_salveaza->setObjectName(u"salveazaLucrarea"_s);
    text->addWidget(m_salveaza, 0, Qt::AlignRight);
    // Connected after the fields have their first text. From here on a keystroke redraws the whole
    // tab, which updates the counter and the save button.
    connect(m_nume, &QLineEdit::textChanged, this, &TabLucrarea::_redeseneaza);
    connect(m_mesaj, &QPlainTextEdit::textChanged, this, &TabLucrarea::_redeseneaza);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });

    QVBoxLayout *scurt = cardDetaliu(v, u"info"_s, u"Pe scurt"_s);
    m_pescurtLoc = new QVBoxLayout;
    scurt->addLayout(m_pescurtLoc);
    v->addStretch(1);
    scroll->setWidget(centru);
    exterior->addWidget(scroll);
    // Comes after the cards are built, since it writes to the icon, the notes, the counter and
    // both refillable layouts.
    _redeseneaza();
    QPointer<TabLucrarea> self(this);
    auto *garda = new kit::GardaModificari(this, [self] { return self && self->textNesalvat(); });
    // Tells the guard whether the save worked. _ruleaza catches a failed request and shows it, so
    // no exception arrives here; the answer comes from asking textNesalvat again. A tab destroyed
    // meanwhile counts as not saved.
    garda->setSalvare([self]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_await self->_salveaza();
        co_return self && !self->textNesalvat();
    });
}

TabLucrarea::~TabLucrarea() = default;

// Text is unsaved when it differs from the record and also from the pair last sent. After "A" is
// changed to "B" and saved, m_lucrare still holds "A" until a refresh, but m_trimis holds "B", so
// nothing is pending; typing "C" makes it unsaved again.
bool TabLucrarea::textNesalvat() const
{
    const QString nume = m_nume->text();
    const QString mesaj = m_mesaj->toPlainText();
    return textSchimbat(m_lucrare, nume, mesaj) && m_trimis != std::pair<QString, QString>{nume, mesaj};
}

void TabLucrarea::actualizeaza(const QJsonObject &lucrare, int totalUnitati)
{
    m_lucrare = lucrare;
    m_totalUnitati = totalUnitati;
    _redeseneaza();
}

void TabLucrarea::_redeseneaza()
{
    // The buttons are replaced further down, so the focus is handled in a pair of calls around the
    // rebuild: inainte before anything changes, dupa once the new widgets stand. Keep new redraw
    // steps between the two.
    m_locFocus.inainte();
    const StareLucrare s = _stare(m_lucrare);
    m_pictogramaStare->setPixmap(kit::pixmapPictograma(s.pictograma, AppTheme::primary, 22));
    switch (s.tip) {
    case StareLucrare::Tip::Arhivata:
        m_frazaStare->setText(u"Arhivată: datele trimise de unități sunt în arhiva de pe server (Excel). Lucrarea "
                              "rămâne blocată."_s);
        break;
    case StareLucrare::Tip::Blocata:
        m_frazaStare->setText(u"Blocată: unitățile își văd datele, dar nu le mai pot modifica."_s);
        break;
    case StareLucrare::Tip::Deschisa:
        m_frazaStare->setText(u"Deschisă: unitățile o văd și o pot completa. Când termenul a trecut, blocați-o."_s);
        break;
    case StareLucrare::Tip::Ciorna:
        m_frazaStare->setText(u"Ciornă: unitățile nu o văd încă. Când coloanele sunt gata, faceți-o vizibilă."_s);
        break;
    }
    const bool deArhivat = _deArhivat(m_lucrare);
    m_notaMov->setVisible(deArhivat);
    // Also shown while the work is open, to explain that it has to be blocked before it can be
    // archived.
    m_notaGri->setVisible(s.tip == StareLucrare::Tip::Deschisa || deArhivat);
    m_contor->setText(QString::number(m_nume->text().size()) + u"/"_s + QString::number(kMaxDenumire));
    // Compares with the record alone, not with m_trimis as textNesalvat does. The busy flag keeps
    // a second save from starting while a step is running.
    m_salveaza->setEnabled(!m_ocupat && textSchimbat(m_lucrare, m_nume->text(), m_mesaj->toPlainText()));
    _butoane();
    _pescurt();
    m_locFocus.dupa(m_ocupat);
}

// Rebuilds the button row from the work's state. A draft offers publishing and deletion, an open
// work blocking, a blocked one unblocking and, if _deArhivat agrees, archiving; an archived one
// offers its download. Duplicating is offered in every state. The checks here are what keeps a
// step from being started in the wrong state, as the steps themselves do not test it.
void TabLucrarea::_butoane()
{
    kit::goleste(m_butoaneLoc);
    auto *rand = new QHBoxLayout;
    m_butoaneLoc->addLayout(rand);
    QWidget *p = m_frazaStare->parentWidget();
    const StareLucrare s = _stare(m_lucrare);
    using T = StareLucrare::Tip;
    // Shared by the buttons that start a step and by the duplicate button. Reading m_ocupat here
    // is enough, because _ruleaza redraws the row both when it sets the flag and when it clears
    // it.
    auto adauga = [&](QPushButton *b, const QString &nume, std::function<void()> fn) {
        b->setObjectName(nume);
        b->setEnabled(!m_ocupat);
        connect(b, &QPushButton::clicked, this, std::move(fn));
        rand->addWidget(b);
    };
    if (s.tip == T::Ciorna)
        adauga(mru_lucrari::butonPlin(u"Fă vizibilă unităților"_s, u"visibility"_s, AppTheme::primary, p),
               u"faVizibila"_s, [this] { kit::ruleazaFundal(_faVizibila()); });
    if (s.tip == T::Deschisa)
        adauga(mru_lucrari::butonPlin(u"Blochează completarea"_s, u"lock"_s, kPortocaliu, p), u"blocheaza"_s,
               [this] { kit::ruleazaFundal(_blocare(true)); });
    if (s.tip == T::Blocata && _deArhivat(m_lucrare))
        adauga(mru_lucrari::butonPlin(u"Arhivează lucrarea"_s, u"inventory_2"_s, kMov, p), u"arhiveaza"_s,
               [this] { kit::ruleazaFundal(_arhiveaza()); });
    if (s.tip == T::Blocata)
        adauga(mru_lucrari::butonContur(u"Deblochează"_s, u"lock_open"_s, AppTheme::primary, p), u"deblocheaza"_s,
               [this] { kit::ruleazaFundal(_blocare(false)); });
    if (s.tip == T::Arhivata) {
        // Copied into the click handler, so the download uses the id and title that were current
        // when the button was made.
        const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
        const QString titlu = json::textForm(m_lucrare.value(u"lucrare"_s));
        // Not a state change, so not run through them; only disabled with the others while one runs.
        auto *b = mru_lucrari::butonPlin(u"Descarcă arhiva"_s, u"download"_s, kMov, p);
        b->setObjectName(u"descarcaArhiva"_s);
        b->setEnabled(!m_ocupat);
        connect(b, &QPushButton::clicked, this, [this, id, titlu] { kit::ruleazaFundal(descarcaArhivaLucrare(this, id, titlu)); });
        rand->addWidget(b);
    }
    if (s.tip == T::Ciorna) {
        auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, kRosu, 18), u"Șterge lucrarea"_s, p);
        kit::varianta(sterge, kit::Varianta::pericolContur);
        adauga(sterge, u"stergeLucrarea"_s, [this] { kit::ruleazaFundal(_sterge()); });
    }
    adauga(mru_lucrari::butonContur(u"Duplică lucrarea"_s, u"content_copy"_s, AppTheme::primary, p),
           u"duplicaLucrarea"_s, [this] {
               if (m_actiuni.duplica)
                   m_actiuni.duplica();
           });
    if (m_ocupat) {
        auto *inel = new QProgressBar(p);
        inel->setObjectName(u"ocupatLucrare"_s);
        // A range of 0 to 0 makes a Qt progress bar run without an end, as the length of the
        // request is not known.
        inel->setRange(0, 0);
        inel->setTextVisible(false);
        inel->setFixedSize(60, 8);
        rand->addWidget(inel);
    }
    rand->addStretch(1);
}

void TabLucrarea::_pescurt()
{
    kit::goleste(m_pescurtLoc);
    // This is the state card, used just as a first parent: adding the row to m_pescurtLoc moves
    // its labels to the summary card that owns the layout.
    QWidget *p = m_frazaStare->parentWidget();
    auto rand = [&](const QString &eticheta, const QString &valoare) {
        auto *h = new QHBoxLayout;
        auto *e = mru_lucrari::textGri(eticheta, p);
        e->setFixedWidth(190);
        h->addWidget(e);
        auto *v = new QLabel(valoare, p);
        v->setObjectName(u"pescurt"_s);
        v->setTextFormat(Qt::PlainText);
        // The value labels share one object name, so this property is what tells them apart.
        v->setProperty("eticheta", eticheta);
        h->addWidget(v, 1);
        m_pescurtLoc->addLayout(h);
    };
    const bool vizibil = esteUnu(m_lucrare.value(u"vizibil"_s));
    const QJsonValue arhiva = m_lucrare.value(u"arhiva"_s);
    const bool arhivata = !json::isAbsent(arhiva);
    rand(u"Creată la"_s, _dataOra(m_lucrare.value(u"creata"_s)));
    // Rows whose value would mean nothing are left out: a draft shows no publication date, even if
    // the record has something in that field.
    if (vizibil && !json::isAbsent(m_lucrare.value(u"data"_s)))
        rand(u"Publicată la"_s, _dataOra(m_lucrare.value(u"data"_s)));
    rand(u"Coloane"_s, json::textForm(m_lucrare.value(u"nr_coloane"_s)));
    // With 12 in completat and 40 units in total the row reads "12 din 40 unități". An archived
    // work skips it.
    if (vizibil && !arhivata)
        rand(u"Au completat"_s, json::textForm(m_lucrare.value(u"completat"_s)) + u" din "_s
                                   + QString::number(m_totalUnitati) + u" unități"_s);
    if (vizibil && !json::isAbsent(m_lucrare.value(u"ultima"_s)))
        rand(u"Ultima trimitere"_s, _dataOra(m_lucrare.value(u"ultima"_s)));
    if (arhivata) {
        rand(u"Arhivată la"_s, _dataOra(arhiva.toObject().value(u"data"_s)));
        rand(u"Arhiva"_s, QString::number(marimeKb(arhiva.toObject())) + u" KB (Excel, .zip)"_s);
    }
}

// Runs one server step with the tab marked busy, and is shared by saving, publishing, blocking,
// archiving and deleting. The action is taken by value on purpose: a coroutine lambda keeps its
// captures in the lambda object, so that object has to live in this frame until the awaited action
// is done. A reference to a caller's temporary could leave the captures dangling.
QCoro::Task<> TabLucrarea::_ruleaza(std::function<QCoro::Task<>()> actiune)
{
    QPointer<TabLucrarea> self(this);
    m_ocupat = true;
    _redeseneaza();
    try {
        co_await actiune();
    } catch (const std::exception &e) {
        if (self)
            mru_lucrari::_snack(this, mru_lucrari::_mesaj(e), kRosu);
    }
    // The step may have led the owner to close this tab, for example after a deletion, so the flag
    // and the redraw come after this test.
    if (!self)
        co_return;
    m_ocupat = false;
    _redeseneaza();
}

QCoro::Task<> TabLucrarea::_salveaza()
{
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    QPointer<TabLucrarea> self(this);
    std::function<QCoro::Task<>()> pas = [this, self, id]() -> QCoro::Task<> {
        // The texts are read once, before the request. The user can go on typing while it runs,
        // and m_trimis must then hold what was sent, not what the fields contain at the end.
        const std::pair<QString, QString> texte{m_nume->text(), m_mesaj->toPlainText()};
        QJsonObject corp{{u"id_lucrare"_s, id}, {u"lucrare"_s, texte.first}, {u"mesaj"_s, texte.second}};
        co_await ApiService::instance().mruLucrareSalveaza(corp);
        if (!self)
            co_return;
        // Set before the owner is told, so whatever the callback triggers already finds the sent
        // text counted as saved. A failed request throws before this line and leaves the text
        // unsaved.
        m_trimis = texte;
        mru_lucrari::_snack(this, u"Lucrarea a fost salvată."_s, kVerde);
        if (m_actiuni.lucrareSchimbata)
            m_actiuni.lucrareSchimbata(false);
    };
    co_await _ruleaza(std::move(pas));
}

// Publishing cannot be undone, so three conditions are checked before the question: no unsaved
// columns, at least one column, and no unsaved name or message. The first two send the user to the
// columns tab. The first failing check ends the call, so one message appears at a time.
QCoro::Task<> TabLucrarea::_faVizibila()
{
    if (m_actiuni.murdar && m_actiuni.murdar()) {
        mru_lucrari::_snack(this, u"Salvați întâi coloanele (fila „Coloane”)."_s, kPortocaliu);
        if (m_actiuni.aratColoane)
            m_actiuni.aratColoane();
        co_return;
    }
    if (intLucrare(m_lucrare.value(u"nr_coloane"_s)) == 0) {
        mru_lucrari::_snack(this, u"Adăugați întâi coloanele lucrării."_s, kPortocaliu);
        if (m_actiuni.aratColoane)
            m_actiuni.aratColoane();
        co_return;
    }
    if (textSchimbat(m_lucrare, m_nume->text(), m_mesaj->toPlainText())) {
        mru_lucrari::_snack(this, u"Salvați întâi denumirea și mesajul."_s, kPortocaliu);
        co_return;
    }
    QPointer<TabLucrarea> self(this);
    const QString intrebareTitlu = u"Faceți lucrarea vizibilă unităților?"_s;
    const QString intrebareText = u"După acest pas:\n• unitățile o găsesc în VERIDAN III, la „Lucrări”, și încep să o completeze;\n• coloanele "
        "nu se mai pot modifica (în listele de valori se mai pot doar adăuga valori);\n• lucrarea nu mai poate fi "
        "ascunsă sau ștearsă — doar blocată și deblocată."_s;
    const QString intrebareButon = u"Da, fă-o vizibilă"_s;
    const bool da = co_await kit::confirmaActiune(this, intrebareTitlu, intrebareText, intrebareButon);
    // self is tested before anything else because the tab may have been destroyed while the
    // question was open. A refusal leaves the work untouched.
    if (!self || !da)
        co_return;
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    std::function<QCoro::Task<>()> pas = [this, self, id]() -> QCoro::Task<> {
        const QString camp = u"vizibil"_s;
        co_await ApiService::instance().mruLucrareStare(id, camp, true);
        if (!self)
            co_return;
        mru_lucrari::_snack(this, u"Lucrarea este acum vizibilă unităților."_s, kVerde);
        // Publishing and archiving report true, while saving and blocking or unblocking report
        // false; the owner can tell the two kinds of change apart by this flag.
        if (m_actiuni.lucrareSchimbata)
            m_actiuni.lucrareSchimbata(true);
    };
    co_await _ruleaza(std::move(pas));
}

// Serves both directions with one request, the flag going to the server as the new value. Blocking
// asks first; unblocking skips the dialog and goes straight to the request.
QCoro::Task<> TabLucrarea::_blocare(bool blocat)
{
    QPointer<TabLucrarea> self(this);
    if (blocat) {
        const QString intrebareTitlu = u"Blocați completarea?"_s;
        const QString intrebareText = u"Unitățile își vor vedea datele, dar nu le vor mai putea modifica. Puteți debloca oricând."_s;
        const QString intrebareButon = u"Blochează"_s;
        const bool da = co_await kit::confirmaActiune(this, intrebareTitlu, intrebareText, intrebareButon);
        if (!self || !da)
            co_return;
    }
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    std::function<QCoro::Task<>()> pas = [this, self, id, blocat]() -> QCoro::Task<> {
        const QString camp = u"blocat"_s;
        co_await ApiService::instance().mruLucrareStare(id, camp, blocat);
        if (!self)
            co_return;
        mru_lucrari::_snack(this,
                            blocat ? u"Lucrarea a fost blocată."_s
                                   : u"Lucrarea a fost deblocată: unitățile pot completa din nou."_s,
                            kVerde);
        if (m_actiuni.lucrareSchimbata)
            m_actiuni.lucrareSchimbata(false);
    };
    co_await _ruleaza(std::move(pas));
}

// The server does the work in one request, and its reply supplies the text of the success message.
// The button that leads here appears just for a blocked work that _deArhivat accepts.
QCoro::Task<> TabLucrarea::_arhiveaza()
{
    QPointer<TabLucrarea> self(this);
    const QString intrebareTitlu = u"Arhivați lucrarea?"_s;
    const QString intrebareText = u"Datele trimise de unități se salvează pe server într-un fișier Excel (o foaie cu datele colectate și una cu "
        "situația unităților — cine a completat și cine nu), arhivat .zip. Abia după ce arhiva e scrisă și verificată, "
        "rândurile unităților se șterg din baza de date, ca serverul să lucreze mai repede.\n\nDupă arhivare:\n• datele "
        "le vedeți descărcând arhiva (fila „Lucrarea” → „Descarcă arhiva”);\n• lucrarea rămâne blocată și nu mai poate "
        "fi deblocată — pentru o colectare nouă folosiți „Duplică lucrarea”."_s;
    const QString intrebareButon = u"Da, arhivează"_s;
    const bool da = co_await kit::confirmaActiune(this, intrebareTitlu, intrebareText, intrebareButon);
    if (!self || !da)
        co_return;
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    std::function<QCoro::Task<>()> pas = [this, self, id]() -> QCoro::Task<> {
        const QJsonObject r = co_await ApiService::instance().mruLucrareArhiveaza(id);
        if (!self)
            co_return;
        mru_lucrari::_snack(this, mesajArhivata(r), kVerde);
        if (m_actiuni.lucrareSchimbata)
            m_actiuni.lucrareSchimbata(true);
    };
    co_await _ruleaza(std::move(pas));
}

QCoro::Task<> TabLucrarea::_sterge()
{
    QPointer<TabLucrarea> self(this);
    const QString intrebareTitlu = u"Ștergeți lucrarea?"_s;
    const QString intrebareText = u"„"_s + json::textForm(m_lucrare.value(u"lucrare"_s))
            + u"” va fi ștearsă împreună cu coloanele și listele ei. Operația nu se poate anula."_s;
    const QString intrebareButon = u"Șterge"_s;
    const bool da = co_await kit::confirmaActiune(this, intrebareTitlu, intrebareText, intrebareButon, true);
    if (!self || !da)
        co_return;
    // Read after the answer, from the record as it stands then, and copied into the action so the
    // request needs nothing from the tab.
    const int id = intLucrare(m_lucrare.value(u"id_lucrari0"_s));
    std::function<QCoro::Task<>()> pas = [this, self, id]() -> QCoro::Task<> {
        co_await ApiService::instance().mruLucrareSterge(id);
        if (!self)
            co_return;
        mru_lucrari::_snack(this, u"Lucrarea a fost ștearsă."_s);
        // A deleted work has no record to refresh, so this calls lucrareStearsa and not
        // lucrareSchimbata. The owner may drop this tab in response, which _ruleaza allows for.
        if (m_actiuni.lucrareStearsa)
            m_actiuni.lucrareStearsa();
    };
    co_await _ruleaza(std::move(pas));
}

// ---- the archived notice

TabArhivata::TabArhivata(int idLucrare, QString titlu, QJsonObject arhiva, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"tabArhivata"_s);
    auto *exterior = new QHBoxLayout(this);
    auto *w = new QWidget(this);
    // Centred in the same way as the work's tab, with a narrower limit of 560 px.
    w->setMaximumWidth(560);
    exterior->addStretch(1);
    exterior->addWidget(w, 100);
    exterior->addStretch(1);
    auto *v = new QVBoxLayout(w);
    v->addStretch(1);
    auto *ic = new QLabel(w);
    ic->setPixmap(kit::pixmapPictograma(u"inventory_2"_s, kMov, 64));
    v->addWidget(ic, 0, Qt::AlignHCenter);
    auto *t = new QLabel(u"Lucrarea este arhivată"_s, w);
    t->setStyleSheet(u"font-weight:bold;font-size:15pt;"_s);
    v->addWidget(t, 0, Qt::AlignHCenter);
    QString text = u"Datele trimise de unități și situația unităților (cine a completat și cine nu) sunt în arhiva de "
                   "pe server, un fișier Excel cu două foi"_s;
    // The archive's date is added when the record has one. The full stop is put on afterwards, so
    // the sentence ends properly in both cases.
    if (!json::isAbsent(arhiva.value(u"data"_s)))
        text += u", făcută la "_s + _dataOra(arhiva.value(u"data"_s));
    auto *corp = new QLabel(text + u"."_s, w);
    corp->setObjectName(u"textArhivata"_s);
    corp->setTextFormat(Qt::PlainText);
    corp->setWordWrap(true);
    corp->setAlignment(Qt::AlignCenter);
    v->addWidget(corp);
    auto *b = mru_lucrari::butonPlin(u"Descarcă arhiva"_s, u"download"_s, kMov, w);
    b->setObjectName(u"descarcaArhiva"_s);
    // The id and title live on as copies in the handler; the archive object itself is used just
    // while the notice is built.
    connect(b, &QPushButton::clicked, this,
            [this, idLucrare, titlu] { kit::ruleazaFundal(descarcaArhivaLucrare(this, idLucrare, titlu)); });
    v->addWidget(b, 0, Qt::AlignHCenter);
    v->addStretch(1);
}

TabArhivata::~TabArhivata() = default;
