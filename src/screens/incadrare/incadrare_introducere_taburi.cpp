// The detail's three tabs of the allocation entry screen: the chair's TC and CDS
// disciplines with their classes, and its post remarks; every change goes through `_scrie`.
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/incadrare/incadrare_ui.h"

#include "core/api_service.h"
#include "core/incadrare/incadrare_clasa.h"
#include "foundation/json_util.h"
#include "screens/incadrare/incadrare_clasa_dialog.h"
#include "widgets/flow_layout.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace {

// Turns the chair's JSON into tab widgets and runs the coroutines behind their buttons. A
// discipline list becomes cards, and a card nests one row per class; the remarks tab is built from
// a single optional object. The builders read the screen's state just once, so a button stays
// enabled or disabled until the tab is built again. A click starts its coroutine through
// `kit::ruleazaFundal`, with copies of the JSON the widget was drawn from. Add and edit dialogs
// write while they are open and then pass the reply to `_dupaScriere`, while deletions go through
// `_scrie`.
constexpr quint32 kAlbastruTab = 0xFF1565C0;
// The colours are 0xAARRGGBB, the order `QColor::fromRgba` reads: 0xFF42A5F5 is alpha 255, red 66,
// green 165, blue 245. The leading FF is needed, since a value without it has alpha 0 and would be
// fully transparent.
constexpr quint32 kBleuTab = 0xFF42A5F5;
constexpr quint32 kRosuTab = 0xFFB71C1C;
constexpr quint32 kVerdeTab = 0xFF2E7D32;

// The caller decides `activ` at build time and nothing here follows later changes of the lock or
// of a running write. The caller also sets the object name and connects the click.
QToolButton *butonIconTab(const QString &icon, const QString &tooltip, quint32 culoare, bool activ, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(kit::pictograma(icon, QColor::fromRgba(culoare), 18));
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setEnabled(activ);
    return b;
}

// Word wrap lets a long note grow in height instead of forcing the tab wider.
QLabel *textGriTab(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::secundar);
    return l;
}

} // namespace

// Serves both discipline tabs: `cds` picks the texts and object name here and is passed on to the
// cards and dialogs, where it also picks the id key and the API call. The returned widget belongs
// to `parent`.
QWidget *IncadrareIntroducereScreen::_tabDiscipline(const QJsonArray &lista, bool cds, QWidget *parent)
{
    // Two conditions must hold for the write buttons: the allocation can be edited, and no write
    // is running. This only greys the buttons; the refusal itself happens when the write is
    // attempted.
    const bool scrie = _editabil() && !m_stare.ocupat;
    auto *w = new QWidget(parent);
    w->setObjectName(cds ? u"tabCds"_s : u"tabTc"_s);
    auto *col = new QVBoxLayout(w);
    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(cds ? u"Discipline opţionale / CDS"_s : u"Discipline de trunchi comun"_s, w);
    titlu->setStyleSheet(u"font-weight: bold;"_s);
    antet->addWidget(titlu, 1);
    auto *adauga = incadrare_ui::butonIntro(u"add"_s, cds ? u"Adaugă CDS"_s : u"Adaugă disciplină"_s, kAlbastruTab, w);
    adauga->setObjectName(u"adaugaDisciplina"_s);
    adauga->setEnabled(scrie);
    // `std::nullopt` tells the dialog coroutine that this is a new discipline; the edit button on
    // a card passes the existing object instead.
    connect(adauga, &QPushButton::clicked, this, [this, cds] { kit::ruleazaFundal(_dialogDisciplina(std::nullopt, cds)); });
    antet->addWidget(adauga);
    col->addLayout(antet);
    // An empty list ends here with a centred hint that takes the remaining height, so no scroll
    // area is created. The add button above is already in place, which lets the first discipline
    // be entered.
    if (lista.isEmpty()) {
        auto *gol = textGriTab(cds ? u"Niciun CDS."_s : u"Nicio disciplină de trunchi comun."_s, w);
        gol->setObjectName(u"faraDiscipline"_s);
        gol->setAlignment(Qt::AlignCenter);
        col->addWidget(gol, 1);
        return w;
    }
    auto *zona = new QScrollArea(w);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(zona);
    auto *cc = new QVBoxLayout(continut);
    cc->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue &v : lista)
        cc->addWidget(_cardDisciplina(v.toObject(), cds, continut));
    // The stretch takes the spare height, so a few short cards stay at the top instead of being
    // spread over the tab.
    cc->addStretch(1);
    // The scroll area takes ownership of `continut`. It is handed over after its layout is set,
    // because Qt does not show a content widget whose layout is added later.
    zona->setWidget(continut);
    col->addWidget(zona, 1);
    return w;
}

// Builds one card from top to bottom: the heading with its edit and delete buttons, a separator,
// the class rows in the order of `clase_lista`, then the button that adds a class. A missing or
// non-array `clase_lista` simply gives no rows.
QWidget *IncadrareIntroducereScreen::_cardDisciplina(const QJsonObject &disciplina, bool cds, QWidget *parent)
{
    const bool scrie = _editabil() && !m_stare.ocupat;
    auto *card = new QFrame(parent);
    // Object names repeat from card to card, as do those of the rows inside them, so a child has
    // to be looked up from its own card; a search by name from the tab can return one from another
    // card.
    card->setObjectName(u"cardDisciplina"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *col = new QVBoxLayout(card);
    auto *r = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(cds ? u"auto_awesome"_s : u"menu_book"_s,
                                          QColor::fromRgba(cds ? kBleuTab : kAlbastruTab), 22));
    r->addWidget(icon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    auto *rt = new QHBoxLayout;
    const QString nume = json::textForm(disciplina.value(u"disciplina"_s));
    auto *titlu = new QLabel(nume.isEmpty() ? u"—"_s : nume, card);
    titlu->setObjectName(u"numeDisciplina"_s);
    // A QLabel guesses by default whether its text is rich text. Plain text is forced because the
    // name comes from data, and something like "<b>" in it must be shown as typed.
    titlu->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(titlu, 13, kit::Greutate::bold);
    rt->addWidget(titlu);
    // The badge needs the value to be exactly 1; a missing value, 0 or another number leaves it
    // out.
    if (intSauNul(disciplina.value(u"tit"_s)) == 1)
        rt->addWidget(incadrare_ui::pastila(u"titular"_s, kVerdeTab, card, 20, 10, 4));
    rt->addStretch(1);
    texte->addLayout(rt);
    auto *sub = textGriTab(incadrare::subtitluDisciplina(disciplina, cds), card);
    sub->setObjectName(u"subtitluDisciplina"_s);
    texte->addWidget(sub);
    r->addLayout(texte, 1);
    auto *ed = butonIconTab(u"edit"_s, u"Editează disciplina"_s, kAlbastruTab, scrie, card);
    ed->setObjectName(u"editeazaDisciplina"_s);
    // The lambda keeps its own copy of `disciplina`, since the parameter is a reference that is no
    // longer valid when the click comes. The screen is the connection's context object, so the
    // lambda is not called after the screen is destroyed.
    connect(ed, &QToolButton::clicked, this,
            [this, disciplina, cds] { kit::ruleazaFundal(_dialogDisciplina(disciplina, cds)); });
    auto *st = butonIconTab(u"delete"_s, u"Şterge disciplina"_s, kRosuTab, scrie, card);
    st->setObjectName(u"stergeDisciplina"_s);
    connect(st, &QToolButton::clicked, this,
            [this, disciplina, cds] { kit::ruleazaFundal(_stergeDisciplina(disciplina, cds)); });
    r->addWidget(ed, 0, Qt::AlignTop);
    r->addWidget(st, 0, Qt::AlignTop);
    col->addLayout(r);
    auto *linie = kit::linieSeparare(card);
    col->addWidget(linie);
    // The two kinds of discipline keep their id under different keys, `id_cds` and `id_curs`. The
    // value, or 0 when there is no integer, ties the class rows and the add button to this
    // discipline.
    const int id = intSauNul(disciplina.value(cds ? u"id_cds"_s : u"id_curs"_s)).value_or(0);
    for (const QJsonValue &v : disciplina.value(u"clase_lista"_s).toArray())
        col->addWidget(_randClasa(v.toObject(), cds, id, card));
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor::fromRgba(kAlbastruTab), 16), u"Adaugă clasă"_s, card);
    adauga->setObjectName(u"adaugaClasa"_s);
    kit::varianta(adauga, kit::Varianta::text);
    adauga->setEnabled(scrie);
    connect(adauga, &QPushButton::clicked, this,
            [this, cds, id] { kit::ruleazaFundal(_dialogClasa(std::nullopt, cds, id)); });
    col->addWidget(adauga, 0, Qt::AlignLeft);
    return card;
}

// Draws one class as a line of fixed-width name and hours, flexible details and three buttons. The
// fixed 120 and 70 pixel columns keep the rows of a card aligned whatever their texts are.
QWidget *IncadrareIntroducereScreen::_randClasa(const QJsonObject &clasa, bool cds, int idDisciplina, QWidget *parent)
{
    const bool scrie = _editabil() && !m_stare.ocupat;
    auto *w = new QWidget(parent);
    w->setObjectName(u"randClasa"_s);
    // The class id travels on the widget as a dynamic property, so code that holds only the row
    // can tell which class it shows.
    w->setProperty("id_clase", clasa.value(u"id_clase"_s).toVariant());
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(32, 0, 0, 0);
    const QString litera = json::textForm(clasa.value(u"litera"_s));
    auto *nume = new QLabel(litera.isEmpty() ? u"—"_s : litera, w);
    nume->setObjectName(u"numeClasa"_s);
    nume->setTextFormat(Qt::PlainText);
    nume->setFixedWidth(120);
    kit::fontLaMarime(nume, 12.5);
    r->addWidget(nume);
    auto *ore = new QLabel(incadrare::fmt(clasa.value(u"ore_tc"_s)) + u" ore"_s, w);
    ore->setTextFormat(Qt::PlainText);
    ore->setObjectName(u"oreClasa"_s);
    ore->setFixedWidth(70);
    r->addWidget(ore);
    auto *detalii = new QLabel(w);
    detalii->setObjectName(u"detaliiClasa"_s);
    kit::ton(detalii, kit::Ton::secundar);
    detalii->setMinimumWidth(40);
    // Ignoring the horizontal size hint stops a long text from widening the row. The label takes
    // what the other columns leave, through its stretch of 1, but not less than 40 pixels.
    detalii->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString text = incadrare::detaliiClasa(clasa);
    // The text is cut at a fixed 360 pixels because the label has no final width until the layout
    // runs. A longer text ends in an ellipsis and can be read whole in the tooltip.
    detalii->setText(detalii->fontMetrics().elidedText(text, Qt::ElideRight, 360));
    detalii->setToolTip(kit::tooltipSimplu(text));
    r->addWidget(detalii, 1);
    const int cod = intSauNul(clasa.value(u"siiir"_s)).value_or(0);
    // This button is enabled even while the allocation is locked or a write is running, because
    // viewing the plan changes nothing. The two after it follow `scrie`.
    auto *plan = butonIconTab(u"table_chart"_s, u"Planul-cadru pentru această clasă"_s, kAlbastruTab, true, w);
    plan->setObjectName(u"planClasa"_s);
    connect(plan, &QToolButton::clicked, this, [this, litera, cod] { kit::ruleazaFundal(_deschidePlanCadru(litera, cod)); });
    auto *ed = butonIconTab(u"edit"_s, u"Editează clasa"_s, kAlbastruTab, scrie, w);
    ed->setObjectName(u"editeazaClasa"_s);
    connect(ed, &QToolButton::clicked, this,
            [this, clasa, cds, idDisciplina] { kit::ruleazaFundal(_dialogClasa(clasa, cds, idDisciplina)); });
    auto *st = butonIconTab(u"close"_s, u"Şterge clasa"_s, kRosuTab, scrie, w);
    st->setObjectName(u"stergeClasa"_s);
    connect(st, &QToolButton::clicked, this, [this, clasa] { kit::ruleazaFundal(_stergeClasa(clasa)); });
    r->addWidget(plan);
    r->addWidget(ed);
    r->addWidget(st);
    return w;
}

// `obs` decides the shape of the tab. Without it there are the add button, the warning if one is
// due and a hint; with it the button edits, a delete button appears and a card shows the fields.
QWidget *IncadrareIntroducereScreen::_tabObsPost(const std::optional<QJsonObject> &obs, QWidget *parent)
{
    const bool scrie = _editabil() && !m_stare.ocupat;
    auto *zona = new QScrollArea(parent);
    zona->setObjectName(u"tabObsPost"_s);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *w = new QWidget(zona);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(u"Observaţii post"_s, w);
    kit::fontLaMarime(titlu, 13, kit::Greutate::bold);
    antet->addWidget(titlu, 1);
    auto *deschide = incadrare_ui::butonIntro(obs ? u"edit"_s : u"add"_s, obs ? u"Modifică"_s : u"Completează"_s,
                                              kAlbastruTab, w);
    deschide->setObjectName(u"completeazaObs"_s);
    deschide->setEnabled(scrie);
    connect(deschide, &QPushButton::clicked, this, [this, obs] { kit::ruleazaFundal(_dialogObsPost(obs)); });
    antet->addWidget(deschide);
    if (obs) {
        auto *st = incadrare_ui::butonIntro(u"delete"_s, u"Şterge"_s, kRosuTab, w);
        st->setObjectName(u"stergeObs"_s);
        st->setFlat(true);
        kit::varianta(st, kit::Varianta::pericolText);
        st->setEnabled(scrie);
        connect(st, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_stergeObsPost()); });
        antet->addWidget(st);
    }
    col->addLayout(antet);
    // The check takes the optional itself, so it covers both a chair with no remarks and remarks
    // with gaps. The text then tells the two apart and names the button label that is shown in
    // that case.
    if (incadrare::obsIncomplet(obs)) {
        auto *caseta = new QFrame(w);
        caseta->setObjectName(u"avertizareObs"_s);
        kit::suprafata(caseta, kit::Suprafata::eroare);
        auto *r = new QHBoxLayout(caseta);
        auto *icon = new QLabel(caseta);
        icon->setPixmap(kit::pixmapPictograma(u"error"_s, QColor::fromRgba(kRosuTab), 18));
        r->addWidget(icon, 0, Qt::AlignTop);
        auto *t = new QLabel(obs ? u"Lipsesc statutul postului sau viabilitatea — sunt obligatorii în fişa de încadrare. "
                                   u"Apăsaţi „Modifică\"."_s
                                 : u"Catedra nu are observaţii de post. Statutul postului şi viabilitatea sunt obligatorii "
                                   u"— fără ele catedra apare cu roşu în fişa de încadrare. Apăsaţi „Completează\"."_s,
                             caseta);
        t->setObjectName(u"textAvertizareObs"_s);
        t->setWordWrap(true);
        kit::ton(t, kit::Ton::eroare);
        t->setStyleSheet(u"font-weight: bold;"_s);
        r->addWidget(t, 1);
        col->addWidget(caseta);
    }
    // Returning here is what makes the dereference of `obs` below valid; the card code relies on a
    // value being present.
    if (!obs) {
        col->addWidget(textGriTab(u"Celelalte câmpuri — avizele, proba practică, perioada rezervării — se completează "
                                  u"pentru posturile care se publică vacante sau rezervate."_s,
                                  w));
        col->addStretch(1);
        zona->setWidget(w);
        return zona;
    }
    const QJsonObject &o = *obs;
    auto *card = new QFrame(w);
    card->setObjectName(u"cardObs"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cc = new QVBoxLayout(card);
    // Each call adds a new host widget to the card and returns its flow layout, so the fields wrap
    // within their own group. The order of the calls is the order on the card: the separator and
    // the heading must be added between the two.
    const auto flux = [card, cc] {
        auto *f = new QWidget(card);
        auto *fl = new kit::FlowLayout(f, 14);
        cc->addWidget(f);
        return fl;
    };
    // True only for an integer above 0; a missing value, a non-integer and 0 all count as not
    // chosen. Its negation is passed to `info` for the two mandatory fields, while the optional
    // ones pass a plain false.
    const auto peste0 = [&o](const char16_t *k) { return intSauNul(o.value(QString::fromUtf16(k))).value_or(0) > 0; };
    kit::FlowLayout *f1 = flux();
    f1->addWidget(incadrare_ui::info(u"Statut"_s, o.value(u"statut_text"_s), !peste0(u"id_statut"), card));
    const QJsonValue ani = o.value(u"viabilitate_ani"_s);
    // The unit is added only to a value that exists: 3 becomes "3 ani", while an absent value
    // gives an empty string rather than a lone " ani".
    f1->addWidget(incadrare_ui::info(u"Viabilitate"_s, json::isAbsent(ani) ? QJsonValue(u""_s)
                                                                          : QJsonValue(json::textForm(ani) + u" ani"_s),
                                     !peste0(u"viabilitate"), card));
    f1->addWidget(incadrare_ui::info(u"Ore TC"_s, incadrare::fmt(o.value(u"ore_tc"_s)), false, card));
    f1->addWidget(incadrare_ui::info(u"Ore opţionale"_s, incadrare::fmt(o.value(u"ore_opt"_s)), false, card));
    const QList<incadrare::CheieObsPost> &chei = incadrare::cheiObsPost();
    // The position in `cheiObsPost` decides the group: entries 0 to 4 go here and the rest under
    // the "Avize" heading, so reordering the list moves fields between groups. The list must hold
    // at least five entries. The practical test is slotted in after index 2, giving the order 0,
    // 1, 2, test, 3, 4.
    for (qsizetype i = 0; i < 5; ++i) {
        f1->addWidget(incadrare_ui::info(chei.at(i).etichetaTab, o.value(chei.at(i).cheie), false, card));
        if (i == 2)
            f1->addWidget(incadrare_ui::info(u"Probă practică"_s, o.value(u"proba_pract"_s), false, card));
    }
    auto *linie = kit::linieSeparare(card);
    cc->addWidget(linie);
    auto *avize = new QLabel(u"Avize"_s, card);
    kit::ton(avize, kit::Ton::secundar);
    avize->setStyleSheet(u"font-weight: bold;font-size: 10px;"_s);
    cc->addWidget(avize);
    kit::FlowLayout *f2 = flux();
    for (qsizetype i = 5; i < chei.size(); ++i)
        f2->addWidget(incadrare_ui::info(chei.at(i).etichetaTab, o.value(chei.at(i).cheie), false, card));
    const QString detalii = json::textForm(o.value(u"detalii"_s));
    // Trimming is used only for the test, so a text of blanks adds neither separator nor field,
    // while a real text is shown with its own spacing.
    if (!detalii.trimmed().isEmpty()) {
        auto *l2 = kit::linieSeparare(card);
        cc->addWidget(l2);
        auto *d = incadrare_ui::info(u"Observaţii"_s, detalii, false, card);
        d->setWordWrap(true);
        cc->addWidget(d);
    }
    const QString perioada = json::textForm(o.value(u"perioada"_s));
    if (!perioada.trimmed().isEmpty())
        cc->addWidget(incadrare_ui::info(u"Perioada rezervării/degrevării"_s, perioada, false, card));
    col->addWidget(card);
    col->addStretch(1);
    zona->setWidget(w);
    return zona;
}

// ---- the tabs' actions
// Each passes `_scrie` a named operation and text: temporaries of a co_await expression
// were destroyed twice under GCC 12.

QCoro::Task<> IncadrareIntroducereScreen::_dialogDisciplina(std::optional<QJsonObject> disciplina, bool cds)
{
    // The screen can be destroyed while the coroutine is suspended. The QPointer then becomes
    // null, which a raw `this` would not reveal.
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::_DialogDisciplina(disciplina, cds, m_stare.lookups, this);
    QPointer<incadrare_ui::_DialogDisciplina> dp(d);
    // The year is read once, before the wait, so the save goes to the year the dialog was opened
    // for.
    const int an = _idAn();
    // Shared between this coroutine and the dialog's save function, because the reply is produced
    // inside the dialog and read here after it closes.
    auto raspunsSalvare = std::make_shared<QJsonObject>();
    d->setSalvare(_scrieDinDialog(
        [self, dp, disciplina, cds, an]() -> std::optional<Actiune> {
            // An empty result means there is nothing to send: the screen or dialog is gone, no
            // discipline has been picked, or no chair is selected. The tests run in this order
            // because the later ones dereference the pointers checked first.
            if (!self || !dp || !dp->stare().idDisciplina || !self->m_stare.selectat)
                return std::nullopt;
            const QJsonObject corp = incadrare::corpDisciplina(dp->stare(), disciplina, cds, *self->m_stare.selectat);
            // This lambda is itself a coroutine, so its captures live in the function object and
            // not in the coroutine frame. Whoever runs the action must keep it alive until the
            // task ends, or `an`, `corp` and `cds` would dangle.
            return Actiune([an, corp, cds]() -> QCoro::Task<QJsonObject> {
                if (cds)
                    co_return co_await ApiService::instance().incadrareCdsSalveaza(an, corp);
                co_return co_await ApiService::instance().incadrareCursSalveaza(an, corp);
            });
        },
        raspunsSalvare));
    const int raspuns = co_await kit::raspunsDialog(d);
    // The dialog is a child of the screen and is destroyed with it, so `d` must not be touched
    // once `self` is null. This check therefore has to come before `deleteLater`.
    if (!self)
        co_return;
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    // The write has already taken place in the dialog, so the reply goes straight to
    // `_dupaScriere`; going through `_scrie` would send it again.
    co_await _dupaScriere(*raspunsSalvare, disciplina ? u"Actualizat."_s : u"Adăugat."_s);
}

QCoro::Task<> IncadrareIntroducereScreen::_stergeDisciplina(QJsonObject disciplina, bool cds)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    const bool da = co_await _confirma(u"Ştergere"_s, incadrare::intrebareStergereDisciplina(disciplina, cds));
    // `self` is tested first because the screen may have gone while the question was open;
    // `_idAn()` and `_scrie` below both need it.
    if (!self || !da)
        co_return;
    const int id = intSauNul(disciplina.value(cds ? u"id_cds"_s : u"id_curs"_s)).value_or(0);
    const int an = _idAn();
    // The operation is a named local that stays in this coroutine's frame while `_scrie` is
    // awaited, which keeps the captures of the inner coroutine alive for the whole request.
    const Actiune sterge = [an, id, cds]() -> QCoro::Task<QJsonObject> {
        if (cds)
            co_return co_await ApiService::instance().incadrareCdsSterge(an, id);
        co_return co_await ApiService::instance().incadrareCursSterge(an, id);
    };
    const QString succes = u"Şters."_s;
    co_await _scrie(sterge, succes);
}

// Follows the same course as `_dialogDisciplina`, but the dialog assembles the body itself.
// `idDisciplina` and `cds` tell it which discipline the class belongs to, and the lookup lists are
// passed in from the screen's state.
QCoro::Task<> IncadrareIntroducereScreen::_dialogClasa(std::optional<QJsonObject> clasa, bool cds, int idDisciplina)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::_DialogClasa(clasa, idDisciplina, cds, incadrare::lk(m_stare.lookups, u"structuri"_s),
                                             incadrare::lk(m_stare.lookups, u"limbi_predare"_s), m_stare.formatiuni,
                                             incadrare::lk(m_stare.lookups, u"ani_studiu"_s), _idAn(), this);
    QPointer<incadrare_ui::_DialogClasa> dp(d);
    const int an = _idAn();
    auto raspunsSalvare = std::make_shared<QJsonObject>();
    d->setSalvare(_scrieDinDialog(
        [dp, an]() -> std::optional<Actiune> {
            // `rezultat()` is asked when save is pressed, so it reflects the fields at that
            // moment. A destroyed dialog and an empty result are treated alike: no action is made.
            // The screen is not used here, so only the dialog is guarded.
            const std::optional<QJsonObject> harta = dp ? dp->rezultat() : std::nullopt;
            if (!harta)
                return std::nullopt;
            const QJsonObject h = *harta;
            // Unlike the discipline's action, this lambda is not a coroutine: it only calls the
            // service and returns the task it gets.
            return Actiune([an, h]() { return ApiService::instance().incadrareClasaSalveaza(an, h); });
        },
        raspunsSalvare));
    const int raspuns = co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    co_await _dupaScriere(*raspunsSalvare, clasa ? u"Clasă actualizată."_s : u"Clasă adăugată."_s);
}

// Nothing is awaited before the write gate and no member is used after it, so this coroutine needs
// no QPointer guard of its own.
QCoro::Task<> IncadrareIntroducereScreen::_stergeClasa(QJsonObject clasa)
{
    const int an = _idAn();
    const int id = intSauNul(clasa.value(u"id_clase"_s)).value_or(0);
    const Actiune sterge = [an, id]() { return ApiService::instance().incadrareClasaSterge(an, id); };
    const QString succes = u"Clasă ştearsă."_s;
    co_await _scrie(sterge, succes);
}

// A view only: the dialog's result is ignored and nothing is read again afterwards. The guard is
// still needed, since the dialog is deleted with the screen if that goes first.
QCoro::Task<> IncadrareIntroducereScreen::_deschidePlanCadru(QString clasa, int cod)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::_DialogPlanCadru(clasa, cod, _idAn(), this);
    co_await kit::raspunsDialog(d);
    if (self)
        d->deleteLater();
}

// A chair must be selected, because its id is given to the dialog when it is created. An `obs`
// without a value starts new remarks; saving and showing the reply then run as for a class.
QCoro::Task<> IncadrareIntroducereScreen::_dialogObsPost(std::optional<QJsonObject> obs)
{
    if (!m_stare.selectat)
        co_return;
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::_DialogObsPost(obs, *m_stare.selectat, incadrare::lk(m_stare.lookups, u"statut_post"_s),
                                               incadrare::lk(m_stare.lookups, u"viabilitate_ani"_s),
                                               incadrare::notaCompletare(m_stare.lookups, u"obs_post"_s), this);
    QPointer<incadrare_ui::_DialogObsPost> dp(d);
    const int an = _idAn();
    auto raspunsSalvare = std::make_shared<QJsonObject>();
    d->setSalvare(_scrieDinDialog(
        [dp, an]() -> std::optional<Actiune> {
            const std::optional<QJsonObject> harta = dp ? dp->rezultat() : std::nullopt;
            if (!harta)
                return std::nullopt;
            const QJsonObject h = *harta;
            return Actiune([an, h]() { return ApiService::instance().incadrareObsPostSalveaza(an, h); });
        },
        raspunsSalvare));
    const int raspuns = co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    co_await _dupaScriere(*raspunsSalvare, u"Observaţii post salvate."_s);
}

QCoro::Task<> IncadrareIntroducereScreen::_stergeObsPost()
{
    if (!m_stare.selectat)
        co_return;
    QPointer<IncadrareIntroducereScreen> self(this);
    const bool da = co_await _confirma(u"Ştergere observaţii post"_s,
                                       u"Ştergeţi observaţiile de post ale acestei catedre?\n\nStatutul postului şi "
                                       u"viabilitatea sunt obligatorii în fişa de încadrare — până le completaţi din "
                                       u"nou, catedra apare acolo cu roşu."_s);
    // The selection is tested again because it may have been cleared while the question was open,
    // and reading an empty optional is undefined behaviour.
    if (!self || !da || !m_stare.selectat)
        co_return;
    const int an = _idAn();
    // Remarks are deleted by the chair's id, not by an id of their own, so nothing from the
    // displayed object is needed.
    const int id = *m_stare.selectat;
    const Actiune sterge = [an, id]() { return ApiService::instance().incadrareObsPostSterge(an, id); };
    const QString succes = u"Observaţii şterse."_s;
    co_await _scrie(sterge, succes);
}
