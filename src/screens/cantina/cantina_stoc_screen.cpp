/*
 * Shows the canteen's ingredients, stock entries and recipes as lists, and edits them in a dialog
 * or in full-page forms. A tab loads its rows when first shown, and the closing of a form or
 * dialog leads back to the tab's own reload. In the forms the line list in `m_stare.form` is the
 * source of truth: the line cards are rebuilt from it, and typing writes back into it by index.
 * The forms share one order: fill the fields, take a snapshot of them, then let the leaving guard
 * compare against it. Coroutines that outlive a request watch their form through a QPointer before
 * touching it again.
 */
#include "screens/cantina/cantina_stoc_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/cantina_validators.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/prima_afisare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/verificare_camp.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QColor kMaroStoc(0x79, 0x55, 0x48);
const QColor kTealStoc(0x00, 0x89, 0x7B);
const QColor kMovStoc(0x5E, 0x35, 0xB1);
const QColor kGriStoc(0x75, 0x75, 0x75);

QPushButton *butonIngredientStoc(const QString &denumire, const QString &um, QWidget *parent)
{
    // The label is cut with an ellipsis at 300 pixels, so a long ingredient name can't widen the
    // line's card; the tooltip keeps the whole text.
    auto *b = new QPushButton(parent);
    b->setObjectName(u"alegeIngredient"_s);
    const QString text = cantina::etichetaIngredient(denumire, um);
    b->setText(b->fontMetrics().elidedText(text, Qt::ElideRight, 300));
    b->setToolTip(kit::tooltipSimplu(text));
    kit::ton(b, kit::Ton::secundar);
    b->setStyleSheet(u"QPushButton{text-align:left;}"_s);
    return b;
}

// The ingredient picker over a form: the chosen ingredient, or nothing.
QCoro::Task<std::optional<QJsonObject>> alegeIngredientStoc(QWidget *form)
{
    // The picker is created with the form as its parent, and `alegeDin` hands back its choice, or
    // nullopt when there is none.
    return cantina_ui::alegeDin(form, new _IngredientPicker(form));
}

// Fills a form's line with the picked ingredient and redraws, while the form lives and the
// line is still there.
template<typename Form, typename Linie>
QCoro::Task<> alegeIngredientInLinie(Form *form, QList<Linie> &linii, int index, void (Form::*redraw)())
{
    // `linii` is a reference into the form, so it dies with the form. After the picker closes,
    // `self` has to be tested first, before `linii.size()` is read. The index was taken when the
    // button was clicked and the list may have shrunk since: index 2 with only two lines left ends
    // here and changes nothing.
    QPointer<Form> self(form);
    const std::optional<QJsonObject> ales = co_await alegeIngredientStoc(form);
    if (!self || !ales || index >= linii.size())
        co_return;
    // The ingredient is written into the line first and the cards are rebuilt after, because the
    // redraw reads the button's text from the line.
    cantina::alegeIngredient(linii[index], *ales);
    (form->*redraw)();
}

// A form keeps at least one line: false when nothing was removed.
template<typename Linie>
bool stergeLinieDin(QList<Linie> &linii, int index)
{
    // With two lines, removing index 1 leaves one; a second call then finds a size of 1 and
    // returns false. An index outside the list is refused the same way, so callers can pass a
    // card's index unchecked.
    if (linii.size() < 2 || index < 0 || index >= linii.size())
        return false;
    linii.removeAt(index);
    return true;
}

// A line's quantity or price in its column of `rand` (a mistyped figure's reason under it),
// named with its line's number (`linie` from 0). `titlu` stands above the field, so that a
// filled line still says which figure is which.
QLineEdit *campLinieStoc(QWidget *card, QBoxLayout *rand, const QString &nume, const QString &text,
                         const QString &eticheta, const QString &titlu, int linie)
{
    auto *coloana = new QVBoxLayout;
    coloana->setSpacing(2);
    QLabel *sus = kit::etichetaCamp(titlu, card);
    // The title gets its field's object name with a suffix, such as "cantitateTitlu", so the two
    // can be found apart.
    sus->setObjectName(nume + u"Titlu"_s);
    coloana->addWidget(sus);
    auto *camp = new QLineEdit(text, card);
    camp->setObjectName(nume);
    camp->setToolTip(eticheta);
    camp->setAccessibleName(eticheta);
    camp->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    coloana->addWidget(camp);
    // Stretch 1 lets several such columns in one row share its width equally.
    rand->addLayout(coloana, 1);
    // The check carries the line's number as people count it: `linie` 0 with the label "Cantitate"
    // is named "Linia 1, Cantitate". Lines must therefore be rebuilt when their positions change,
    // or the name would point to the wrong one.
    cantina_ui::verifica(camp, u"Linia %1, "_s.arg(linie + 1) + eticheta, &CantinaValidators::cifra);
    return camp;
}

// A line's delete icon, enabled from two lines.
QToolButton *stergeLinieStoc(QWidget *card, bool activ)
{
    // The icon turns grey together with the disabled state. The caller works out `activ` from the
    // number of lines, by the same limit of two that `stergeLinieDin` applies.
    auto *sterge = new QToolButton(card);
    sterge->setObjectName(u"stergeLinie"_s);
    sterge->setAutoRaise(true);
    sterge->setToolTip(u"Șterge linia"_s);
    sterge->setIcon(kit::pictograma(u"delete_outline"_s, activ ? cantina_ui::kRosu : QColor(0xBD, 0xBD, 0xBD), 20));
    sterge->setEnabled(activ);
    return sterge;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Ingredients

_IngredienteTab::_IngredienteTab(QWidget *parent) : cantina_ui::TabRanduri(parent)
{
    setObjectName(u"ingredienteTab"_s);
    // `cadruListaCarduri` fills in `m_progres` through the pointer it receives and returns the
    // list, so both exist before the first `_redraw` uses them. Its last argument is the action
    // for adding: a form without a record.
    m_lista = cantina_ui::cadruListaCarduri(this, u"listaIngrediente"_s, u"Ingredient"_s, u"ingredientNou"_s, &m_progres,
                                            [this] { kit::ruleazaFundal(_form(std::nullopt)); });
    // The list reports row numbers only; `inregistrare` turns a row into its record at the moment
    // of the click, and the coroutine gets its own copy.
    connect(m_lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_form(inregistrare(rand))); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });
    // The first draw comes before any data, so the tab has its empty look and progress state in
    // place; the request waits for `laPrimaAfisare` instead of starting with construction.
    _redraw();
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
}

QCoro::Task<> _IngredienteTab::_load()
{
    // The shared `incarcaRanduri` gets two pieces, the request to make and the redraw to run, and
    // its task is returned as it is, so a caller can await the reload.
    return incarcaRanduri([] { return apiServiceProvider().cantinaIngrediente(); }, [this] { _redraw(); });
}

void _IngredienteTab::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Niciun ingredient."_s, [](const QJsonObject &ingredient) {
        // The row's texts are computed once and also choose the icon's colour: a negative stock
        // turns it red, otherwise it is brown.
        const cantina::RandIngredient rand = cantina::randIngredient(ingredient);
        return cantina_ui::cardLista(u"inventory_2"_s, rand.stocNegativ ? cantina_ui::kRosu : kMaroStoc, rand,
                                     u"stergeIngredient"_s);
    });
}

QCoro::Task<> _IngredienteTab::_form(std::optional<QJsonObject> ingredient)
{
    // A new ingredient works from an empty object, so the fields below read the same way in both
    // cases and simply come out blank or at their defaults.
    const QJsonObject inregistrare = ingredient.value_or(QJsonObject());
    auto *d = cantina_ui::dialogEditare(u"dialogIngredient"_s, ingredient ? u"Editează ingredient"_s : u"Ingredient nou"_s,
                                        this);
    QLineEdit *denumire =
        cantina_ui::campEtichetat(d->continut(), d, u"Denumire"_s, u"denumire"_s, json::text(inregistrare, u"denumire"));
    // An empty unit is offered as "kg", both for a new ingredient and for a stored one that has
    // none; saving then sends "kg" unless it is changed.
    const QString um = json::text(inregistrare, u"um");
    QLineEdit *campUm = cantina_ui::campEtichetat(d->continut(), d, u"UM (kg/l/buc)"_s, u"um"_s, um.isEmpty() ? u"kg"_s : um);
    QLineEdit *pret = cantina_ui::campEtichetat(d->continut(), d, u"Preț per 1 UM (lei)"_s, u"pret"_s,
                                                _num(inregistrare.value(u"pret_referinta"_s)));
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    d->continut()->addWidget(kit::textSimplu(u"ex. lei/kg, lei/l, lei/buc"_s, d, u"color:#757575;font-size:9pt;"_s));
    // The opening stock is asked for only when the ingredient is created. On editing, `stoc` stays
    // null and the save lambda has to test it, sending an empty text in its place.
    QLineEdit *stoc = nullptr;
    if (!ingredient) {
        stoc = cantina_ui::campEtichetat(d->continut(), d, u"Stoc inițial"_s, u"stoc"_s, u"0"_s);
        stoc->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    cantina_ui::gardaDialog(d, d->butonSalveaza());
    // The lambda reads the fields when saving runs, not when it is made, and builds the body
    // before its first suspension. It catches nothing, so a failed request leaves it as an
    // exception for whoever awaits the task.
    d->setSalvare([inregistrare, denumire, campUm, pret, stoc]() -> QCoro::Task<> {
        QJsonObject corp = cantina::corpIngredient(inregistrare, denumire->text(), campUm->text(), pret->text(),
                                                   stoc ? stoc->text() : QString());
        co_await apiServiceProvider().cantinaIngredientSave(std::move(corp));
    });
    co_await cantina_ui::reincarcaDupaDialog(this, d);
}

QCoro::Task<> _IngredienteTab::_sterge(QJsonObject ingredient)
{
    // The record came in by value and the id is read before the request starts, so a reload that
    // replaces the rows meanwhile has no effect on what is deleted.
    const int id = cantina::idIntreg(ingredient.value(u"id_ingredient"_s)).value_or(0);
    auto cerere = [id] { return apiServiceProvider().cantinaIngredientSterge(id); };
    co_await cantina_ui::trimiteSiReincarca(this, cerere);
}

// ---------------------------------------------------------------------------------------
// Entries

_IntrariTab::_IntrariTab(QWidget *parent) : cantina_ui::TabRanduri(parent)
{
    setObjectName(u"intrariTab"_s);
    // Unlike the ingredient dialog, the form here is a page of its own, opened by a plain function
    // call, so no coroutine is started for adding or opening.
    m_lista = cantina_ui::cadruListaCarduri(this, u"listaIntrari"_s, u"Intrare"_s, u"intrareNoua"_s, &m_progres,
                                            [this] { _form(std::nullopt); });
    // Only the entry's id goes to the form, which fetches the whole entry itself; the row in the
    // list serves just for display.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        _form(cantina::idIntreg(inregistrare(rand).value(u"id_intrare"_s)));
    });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });
    _redraw();
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
}

QCoro::Task<> _IntrariTab::_load()
{
    return incarcaRanduri([] { return apiServiceProvider().cantinaIntrari(); }, [this] { _redraw(); });
}

void _IntrariTab::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Nicio intrare."_s, [](const QJsonObject &intrare) {
        return cantina_ui::cardLista(u"local_shipping"_s, kTealStoc, cantina::randIntrare(intrare), u"stergeIntrare"_s);
    });
}

void _IntrariTab::_form(std::optional<int> idIntrare)
{
    // `deschideForm` receives a factory, so the form is built with the parent it is given, and a
    // callback that reloads this tab. The id is captured by value because the factory may run
    // after this function's argument is gone.
    cantina_ui::deschideForm([idIntrare](QWidget *parent) { return new CantinaIntrareForm(idIntrare, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

QCoro::Task<> _IntrariTab::_sterge(QJsonObject intrare)
{
    const int id = cantina::idIntreg(intrare.value(u"id_intrare"_s)).value_or(0);
    // The request is wrapped in a lambda, so that `trimiteSiReincarca` decides when it is sent and
    // can follow it with the reload.
    auto cerere = [id] { return apiServiceProvider().cantinaIntrareSterge(id); };
    co_await cantina_ui::trimiteSiReincarca(this, cerere);
}

// ---------------------------------------------------------------------------------------
// The supplier sheet

_FurnizorPickerSheet::_FurnizorPickerSheet(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    // The sheet closes with one of three outcomes the caller must tell apart: a supplier's record,
    // an empty object for "Fără furnizor", or no choice at all.
    setObjectName(u"furnizorPicker"_s);
    setWindowTitle(u"Alege furnizorul"_s);
    setInaltimi(70, 92);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 20, 16, 8);
    auto *sus = new QHBoxLayout;
    sus->setSpacing(8);
    m_cautare = cantina_ui::campCautare(this, u"cautare"_s, u"Caută furnizor…"_s, kGriStoc);
    // Each change of the text starts a new load without waiting for the one before, so several may
    // be under way at once. The query is stored first because `_load` takes it from the state.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.query = text;
        kit::ruleazaFundal(_load());
    });
    sus->addWidget(m_cautare, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Nou"_s, this);
    nou->setObjectName(u"furnizorNou"_s);
    kit::varianta(nou, kit::Varianta::plin);
    connect(nou, &QPushButton::clicked, this, [this] {
        // The supplier form keeps this callback for later and the sheet may be closed by then,
        // hence the QPointer in place of `this`.
        QPointer<_FurnizorPickerSheet> self(this);
        FurnizorForm::deschide(std::nullopt, [self] {
            if (self)
                kit::ruleazaFundal(self->_load());
        }, this);
    });
    sus->addWidget(nou);
    cantina_ui::butonInchidePicker(this, sus, kGriStoc);
    l->addLayout(sus);
    m_progres = kit::baraSubtire(this, u"progres"_s, true);
    l->addWidget(m_progres);
    auto *fara = new kit::CardClic(this);
    fara->setObjectName(u"faraFurnizor"_s);
    fara->setCursor(Qt::PointingHandCursor);
    auto *lf = new QHBoxLayout(fara);
    lf->setContentsMargins(8, 4, 8, 4);
    lf->setSpacing(12);
    auto *icon = new QLabel(fara);
    icon->setPixmap(kit::pixmapPictograma(u"block"_s, kGriStoc, 20));
    lf->addWidget(icon);
    lf->addWidget(kit::textSimplu(u"Fără furnizor"_s, fara), 1);
    fara->onClick = [this] {
        // An empty object means "no supplier" and is still an accepted choice; `_alegeFurnizor`
        // clears the supplier on it, whereas a closed sheet leaves the supplier as it was.
        m_ales = QJsonObject();
        accept();
    };
    l->addWidget(fara);
    l->addWidget(cantina_ui::despartitor(this));
    m_lista = cantina_ui::listaPicker(this, u"listaFurnizoriPicker"_s, u"Furnizori"_s, [this](int rand) {
        // The rows are replaced by every search, so a row number is checked against the present
        // list before it is used.
        if (rand < 0 || rand >= m_stare.furnizori.size())
            return;
        m_ales = m_stare.furnizori.at(rand).toObject();
        accept();
    });
    l->addWidget(m_lista, 1);
    m_cautare->setFocus();
    // Everything `_redraw` touches has been created by now; the first load then runs with the
    // query still unset, before anything is typed.
    _redraw();
    kit::ruleazaFundal(_load());
}

QCoro::Task<> _FurnizorPickerSheet::_load()
{
    // The query is copied into the closure when the load starts, so typing on doesn't alter a
    // request already prepared. `mutable` allows the copy to be moved into the call, which makes
    // the closure good for one use.
    auto cerere = [q = m_stare.query]() mutable { return apiServiceProvider().cantinaFurnizori(std::move(q)); };
    return cantina_ui::incarcaLista(this, m_stare.furnizori, m_stare.loading, m_cereri, m_progres, std::move(cerere),
                                    [this] { _redraw(); Q_EMIT incarcat(); }, cantina_ui::EsecLista::tacut);
}

void _FurnizorPickerSheet::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.furnizori, QString(), [](const QJsonObject &furnizor) {
        return cantina_ui::cardFurnizor(furnizor, cantina::subtitluFurnizorPicker(furnizor));
    });
}

// ---------------------------------------------------------------------------------------
// The entry form

CantinaIntrareForm::CantinaIntrareForm(std::optional<int> idIntrare, QWidget *parent) : QWidget(parent), m_id(idIntrare)
{
    setObjectName(u"cantinaIntrareForm"_s);
    // The date is put into the state, not into the field: `_init` copies the state into the
    // fields, and for a new entry nothing else would supply today's date.
    m_stare.form.data = cantina::_azi();
    QVBoxLayout *root = nullptr;
    cantina_ui::baraForm(this, m_id ? u"Intrare"_s : u"Intrare nouă"_s, &root);
    // `_init` is handed over as the load's callback, so a failed load can be run again without
    // rebuilding the form.
    const cantina_ui::PaginiForm pagini = cantina_ui::paginiForm(this, root, [this] { kit::ruleazaFundal(_init()); });
    m_pagini = pagini.pagini;
    m_eroare = pagini.eroare;
    QVBoxLayout *l = pagini.campuri;
    QWidget *p = pagini.continut->widget();
    m_data = cantina_ui::campDataEtichetat(l, p, u"Data (AAAA-LL-ZZ)"_s, u"data"_s);
    // The date and the document are mirrored into `m_stare.form` at every change. Saving and the
    // snapshot read that state and never the fields themselves.
    connect(m_data, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.form.data = t; });
    l->addWidget(kit::textSimplu(u"Furnizor (nomenclator)"_s, p, u"color:#424242;"_s));
    m_furnizor = new QPushButton(p);
    m_furnizor->setObjectName(u"furnizor"_s);
    kit::varianta(m_furnizor, kit::Varianta::camp);
    m_furnizor->setIcon(kit::pictograma(u"arrow_drop_down"_s, kGriStoc, 20));
    // The reversed direction puts the arrow icon to the right of the text, as on a drop-down
    // field.
    m_furnizor->setLayoutDirection(Qt::RightToLeft);
    connect(m_furnizor, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeFurnizor()); });
    l->addWidget(m_furnizor);
    m_document = cantina_ui::campEtichetat(l, p, u"Document (factură / bon)"_s, u"document"_s);
    connect(m_document, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.form.document = t; });
    l->addWidget(cantina_ui::titluSectiune(u"Produse"_s, p));
    // This layout stays empty here; `_redrawLinii` fills it and empties it again at each rebuild,
    // so nothing else should be added to it.
    m_linii = new QVBoxLayout;
    m_linii->setSpacing(6);
    l->addLayout(m_linii);
    QPushButton *adauga = cantina_ui::butonText(u"Adaugă produs"_s, p);
    connect(adauga, &QPushButton::clicked, this, &CantinaIntrareForm::_adaugaLinie);
    l->addWidget(adauga, 0, Qt::AlignLeft);
    l->addWidget(cantina_ui::despartitor(p));
    m_total = kit::textSimplu(QString(), p, u"font-size:16pt;font-weight:bold;"_s, u"total"_s);
    m_total->setAlignment(Qt::AlignRight);
    l->addWidget(m_total);
    m_salveaza = cantina_ui::butonSalvare(u"Salvează (intră în stoc)"_s, p);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addWidget(m_salveaza);
    l->addStretch(1);

    // The snapshot has to exist before the guard can compare with it. It is only provisional:
    // `_init` takes a new one once the fields are filled.
    m_deschis = _instantaneu();
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_deschis; }, [this] { return _salveaza(); });
    // QCoro tasks start at once. For a new entry no await is reached, so `_init` runs through,
    // `initTerminat` included, while the constructor is still running; with an id it stops at the
    // request and ends later.
    kit::ruleazaFundal(_init());
}

QString CantinaIntrareForm::textTotal() const
{
    return m_total->text();
}

void CantinaIntrareForm::_arata()
{
    // Which page shows depends on these two flags alone, so this must be called after either of
    // them changes.
    cantina_ui::arataPagina(m_pagini, m_stare.loading, m_stare.incarcareEsuata);
}

QCoro::Task<> CantinaIntrareForm::_init()
{
    // A new entry starts with one blank line, which keeps the rule of at least one line from the
    // start, and makes no request.
    if (!m_id) {
        m_stare.form.linii = {cantina::_LinieIntrare{}};
    } else {
        QPointer<CantinaIntrareForm> self(this);
        m_stare.loading = true;
        _arata();
        try {
            const QJsonObject raspuns = co_await apiServiceProvider().cantinaIntrareGet(*m_id);
            // The form can be closed while the request is under way. Both the normal return and
            // the exception resume after that wait, so each path tests `self` before it touches a
            // member.
            if (!self)
                co_return;
            m_stare.form = cantina::intrareDinRaspuns(raspuns, cantina::_azi());
            m_stare.incarcareEsuata = false;
        } catch (...) {
            if (!self)
                co_return;
            // After a failure the form keeps its earlier contents and the code goes on below, but
            // the flag makes `_salveaza` refuse and keeps the save button disabled until a later
            // load succeeds.
            m_stare.incarcareEsuata = true;
            cantina_ui::esecIncarcare(this, m_eroare, std::current_exception());
        }
        m_stare.loading = false;
    }
    // `setText` runs the `textChanged` handlers, which write into `m_stare.form`. Filling from a
    // copy and then putting the copy back leaves the state exactly as it was loaded, whatever the
    // handlers wrote in between.
    const cantina::IntrareForm form = m_stare.form;
    m_data->setText(form.data);
    m_document->setText(form.document);
    m_stare.form = form;
    _redrawFurnizor();
    _redrawLinii();
    _arata();
    // Taken after everything is filled, so an entry that was only opened and looked at equals its
    // snapshot and the guard sees no change.
    m_deschis = _instantaneu();
    Q_EMIT initTerminat();
}

void CantinaIntrareForm::_redrawFurnizor()
{
    // Without a name the button shows the prompt and gets the hint look; the test is on the name,
    // not on the supplier's id.
    const QString nume = m_stare.form.furnizorNume;
    m_furnizor->setText(nume.isEmpty() ? u"Alege / adaugă furnizor…"_s : nume);
    kit::indiciuCamp(m_furnizor, nume.isEmpty());
}

void CantinaIntrareForm::_redrawLinii()
{
    // The focus stays with its line, never on the next line's delete icon.
    const cantina_ui::LocFocus focus = cantina_ui::locFocus(m_linii);
    kit::goleste(m_linii);
    QWidget *p = m_linii->parentWidget();
    // The same limit as in `stergeLinieDin`, so the icon is enabled just when a removal would
    // succeed.
    const bool stergere = m_stare.form.linii.size() >= 2;
    for (int i = 0; i < m_stare.form.linii.size(); ++i) {
        const cantina::_LinieIntrare &linie = m_stare.form.linii.at(i);
        auto *card = new QFrame(p);
        card->setObjectName(u"linieIntrare"_s);
        kit::suprafata(card, kit::Suprafata::card);
        auto *v = new QVBoxLayout(card);
        v->setContentsMargins(10, 8, 6, 8);
        auto *sus = new QHBoxLayout;
        QPushButton *alege = butonIngredientStoc(linie.denumire, linie.um, card);
        connect(alege, &QPushButton::clicked, this, [this, i] { kit::ruleazaFundal(_alegeIngredient(i)); });
        sus->addWidget(alege, 1);
        QToolButton *sterge = stergeLinieStoc(card, stergere);
        connect(sterge, &QToolButton::clicked, this, [this, i] { _stergeLinie(i); });
        sus->addWidget(sterge);
        v->addLayout(sus);
        auto *jos = new QHBoxLayout;
        jos->setSpacing(8);
        v->addLayout(jos);
        QLineEdit *cant = campLinieStoc(card, jos, u"cantitate"_s, linie.cantitate, u"Cantitate"_s, u"Cantitate"_s, i);
        QLineEdit *pret = campLinieStoc(card, jos, u"pretUnitar"_s, linie.pretUnitar, u"Preț unitar"_s, u"Preț unitar"_s, i);
        // Connected after the field got its text, so building the card doesn't fire it. Typing
        // updates the line and the total only: a full rebuild here would destroy the field being
        // typed in.
        connect(cant, &QLineEdit::textChanged, this, [this, i](const QString &t) {
            m_stare.form.linii[i].cantitate = t;
            _redrawTotal();
        });
        connect(pret, &QLineEdit::textChanged, this, [this, i](const QString &t) {
            m_stare.form.linii[i].pretUnitar = t;
            _redrawTotal();
        });
        m_linii->addWidget(card);
    }
    // The cards that held the focus are gone, so it is given to their replacements, found by the
    // object names of the quantity field and the delete icon.
    cantina_ui::refaFocus(m_linii, focus, u"cantitate"_s, u"stergeLinie"_s);
    _redrawTotal();
}

void CantinaIntrareForm::_redrawTotal()
{
    m_total->setText(u"Total: "_s + _bani(cantina::_total(m_stare.form.linii)) + u" RON"_s);
    // The button's state is set here as well, so typing during a save recomputes the total without
    // enabling the button again.
    m_salveaza->setEnabled(!m_stare.saving && !m_stare.incarcareEsuata);
}

void CantinaIntrareForm::_adaugaLinie()
{
    m_stare.form.linii.append(cantina::_LinieIntrare{});
    _redrawLinii();
}

void CantinaIntrareForm::_stergeLinie(int index)
{
    // When nothing was removed the cards stay as they are, and so do the cursor and the focus.
    if (stergeLinieDin(m_stare.form.linii, index))
        _redrawLinii();
}

QStringList CantinaIntrareForm::_instantaneu() const
{
    // Four texts for the entry and three for each line: one line gives 7, two give 10. A blank
    // line just added therefore already counts as a change. A missing id is written as -1, which
    // keeps the positions fixed. The ingredient's name and unit are left out, as its id stands for
    // them.
    const cantina::IntrareForm &f = m_stare.form;
    QStringList texte{f.data, QString::number(f.idFurnizor.value_or(-1)), f.furnizorNume, f.document};
    for (const cantina::_LinieIntrare &l : f.linii)
        texte << QString::number(l.idIngredient.value_or(-1)) << l.cantitate << l.pretUnitar;
    return texte;
}

QCoro::Task<> CantinaIntrareForm::_alegeIngredient(int index)
{
    return alegeIngredientInLinie(this, m_stare.form.linii, index, &CantinaIntrareForm::_redrawLinii);
}

QCoro::Task<> CantinaIntrareForm::_alegeFurnizor()
{
    const std::optional<QJsonObject> ales = co_await cantina_ui::alegeDin(this, new _FurnizorPickerSheet(this));
    if (!ales)
        co_return;
    // An empty object is the explicit choice of no supplier, so the id and the name are cleared
    // together; leaving one behind would show or send a supplier that wasn't chosen.
    if (ales->isEmpty()) {
        m_stare.form.idFurnizor.reset();
        m_stare.form.furnizorNume.clear();
    } else {
        m_stare.form.idFurnizor = cantina::idIntreg(ales->value(u"id_furnizor"_s));
        m_stare.form.furnizorNume = json::text(*ales, u"denumire");
    }
    _redrawFurnizor();
}

QCoro::Task<> CantinaIntrareForm::_salveaza()
{
    // A save already running, a load not finished or a failed load all stop here without a signal;
    // the refusals further down do emit `salvareTerminata`. The failed-load test keeps a form that
    // was never filled from overwriting the stored entry.
    if (m_stare.saving || m_stare.loading || m_stare.incarcareEsuata)
        co_return;
    // A mistyped quantity or price would put its line in stock at 0.
    if (kit::opresteLaGreseala(this)) {
        Q_EMIT salvareTerminata();
        co_return;
    }
    // `corpIntrare` gives nothing when the form has no line worth sending; the message tells what
    // is needed and the form stays open as it was.
    std::optional<QJsonObject> corp = cantina::corpIntrare(m_id, m_stare.form);
    if (!corp) {
        cantina_ui::snack(this, u"Adaugă cel puțin o linie cu ingredient și cantitate."_s, cantina_ui::kRosu);
        Q_EMIT salvareTerminata();
        co_return;
    }
    // Set before the request starts, so a second click, or the guard's own save, returns at the
    // first test of this method.
    m_stare.saving = true;
    m_salveaza->setEnabled(false);
    kit::inelInButon(m_salveaza, true, 16, Qt::white);
    QJsonObject body = *corp;
    // The request starts while these arguments are evaluated, after the flag and the button are
    // set. `trimiteForm` takes the saving flag too and reports through the two callbacks: success
    // emits the signal, failure shows its message.
    auto sarcina = cantina_ui::trimiteForm(
        this, m_stare.saving, apiServiceProvider().cantinaIntrareSave(std::move(body)),
        [this](int) { Q_EMIT salvareTerminata(); },
        [this](const std::exception_ptr &e) { cantina_ui::snack(this, mesajEroare(e), cantina_ui::kRosu); });
    // On false the coroutine ends without touching the form again. Only on true is the button
    // restored below, so that saving can be tried once more.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.saving = false;
    kit::inelInButon(m_salveaza, false, 16, Qt::white);
    // The ring took the place of the button's icon, so the icon is set again by hand.
    m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    // This enables the save button again, which works only because `saving` was cleared just
    // above.
    _redrawTotal();
    Q_EMIT salvareTerminata();
}

// ---------------------------------------------------------------------------------------
// Recipes

_ReteteTab::_ReteteTab(QWidget *parent) : cantina_ui::TabRanduri(parent)
{
    setObjectName(u"reteteTab"_s);
    // No delete action is connected for recipes, and their cards are made without a delete icon.
    m_lista = cantina_ui::cadruListaCarduri(this, u"listaRetete"_s, u"Rețetă"_s, u"retetaNoua"_s, &m_progres,
                                            [this] { _form(std::nullopt); });
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        _form(cantina::idIntreg(inregistrare(rand).value(u"id_reteta"_s)));
    });
    _redraw();
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
}

QCoro::Task<> _ReteteTab::_load()
{
    return incarcaRanduri([] { return apiServiceProvider().cantinaRetete(); }, [this] { _redraw(); });
}

void _ReteteTab::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Nicio rețetă."_s, [](const QJsonObject &reteta) {
        return cantina_ui::cardLista(u"menu_book"_s, kMovStoc, cantina::randReteta(reteta));
    });
}

void _ReteteTab::_form(std::optional<int> idReteta)
{
    // As with the entries, the form gets just the id and loads the recipe itself, and the callback
    // reloads the list.
    cantina_ui::deschideForm([idReteta](QWidget *parent) { return new CantinaRetetaForm(idReteta, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

CantinaRetetaForm::CantinaRetetaForm(std::optional<int> idReteta, QWidget *parent) : QWidget(parent), m_id(idReteta)
{
    setObjectName(u"cantinaRetetaForm"_s);
    QVBoxLayout *root = nullptr;
    const kit::BaraEcran bara = cantina_ui::baraForm(this, m_id ? u"Rețetă"_s : u"Rețetă nouă"_s, &root);
    // Production needs the id of a stored recipe, so a new one has no such button; `_arata` tests
    // the pointer for that reason.
    if (m_id) {
        m_productie = kit::butonBara(QString(), u"Producție (consum stoc)"_s, u"productie"_s, this);
        m_productie->setIcon(kit::pictograma(u"outdoor_grill"_s, Qt::white, 22));
        connect(m_productie, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_produc()); });
        bara.layout->addWidget(m_productie);
    }
    const cantina_ui::PaginiForm pagini = cantina_ui::paginiForm(this, root, [this] { kit::ruleazaFundal(_init()); });
    m_pagini = pagini.pagini;
    m_eroare = pagini.eroare;
    QVBoxLayout *l = pagini.campuri;
    QWidget *p = pagini.continut->widget();
    // The name, the portions and the notes aren't mirrored into the state, unlike the entry form's
    // fields: the snapshot and the save read these widgets directly. Only the ingredient lines
    // live in `m_stare.form`.
    m_denumire = cantina_ui::campEtichetat(l, p, u"Denumire rețetă"_s, u"denumire"_s);
    m_portii = cantina_ui::campEtichetat(l, p, u"Porții de bază (randament)"_s, u"portiiBaza"_s);
    m_portii->setInputMethodHints(Qt::ImhDigitsOnly);
    cantina_ui::verifica(m_portii, u"Porții de bază (randament)"_s, &CantinaValidators::cifra);
    l->addWidget(cantina_ui::titluSectiune(u"Ingrediente (cantități pt porțiile de bază)"_s, p));
    m_linii = new QVBoxLayout;
    m_linii->setSpacing(6);
    l->addLayout(m_linii);
    QPushButton *adauga = cantina_ui::butonText(u"Adaugă ingredient"_s, p);
    connect(adauga, &QPushButton::clicked, this, &CantinaRetetaForm::_adaugaLinie);
    l->addWidget(adauga, 0, Qt::AlignLeft);
    l->addWidget(kit::textSimplu(u"Mod de preparare / observații"_s, p, u"color:#424242;"_s));
    m_observatii = new QPlainTextEdit(p);
    m_observatii->setObjectName(u"observatii"_s);
    // Room for two lines of text plus 16 pixels: with a line spacing of 18 the height is 52.
    m_observatii->setFixedHeight(m_observatii->fontMetrics().lineSpacing() * 2 + 16);
    l->addWidget(m_observatii);
    m_blocCost = new QWidget(p);
    auto *c = new QVBoxLayout(m_blocCost);
    c->setContentsMargins(0, 4, 0, 4);
    c->addWidget(cantina_ui::despartitor(m_blocCost));
    m_foodCost = kit::textSimplu(QString(), m_blocCost, u"font-weight:bold;"_s, u"foodCost"_s);
    c->addWidget(m_foodCost);
    c->addWidget(kit::textSimplu(u"(recalculat la salvare)"_s, m_blocCost, u"color:#757575;font-size:9pt;"_s));
    // The cost is shown for a stored recipe only; a new one has none loaded yet.
    m_blocCost->setVisible(m_id.has_value());
    l->addWidget(m_blocCost);
    m_salveaza = cantina_ui::butonSalvare(u"Salvează"_s, p);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveazaSiInchide()); });
    l->addWidget(m_salveaza);
    l->addStretch(1);

    m_deschis = _instantaneu();
    // The guard saves by the same route as the button, so either way the page closes only after a
    // successful save.
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_deschis; }, [this] { return _salveazaSiInchide(); });
    kit::ruleazaFundal(_init());
}

QCoro::Task<> CantinaRetetaForm::_salveazaSiInchide()
{
    QPointer<CantinaRetetaForm> self(this);
    // `_salveaza` returns an id only when the request succeeded. A refusal or a failure gives
    // nullopt and the page stays open with its contents; `self` covers a form closed during the
    // wait.
    const std::optional<int> id = co_await _salveaza();
    if (id && self)
        kit::inchidePagina(self, true);
}

QStringList CantinaRetetaForm::_instantaneu() const
{
    // Three texts from the widgets and two from each line in the state: two lines give 7. Since
    // the widgets are read, the snapshot is right only once they have been filled.
    QStringList texte{m_denumire->text(), m_portii->text(), m_observatii->toPlainText()};
    for (const cantina::_LinieReteta &l : m_stare.form.linii)
        texte << QString::number(l.idIngredient.value_or(-1)) << l.cantitate;
    return texte;
}

void CantinaRetetaForm::_arata()
{
    cantina_ui::arataPagina(m_pagini, m_stare.loading, m_stare.incarcareEsuata);
    // The buttons follow the same flags as the page, so this one call after a change of state is
    // enough. Production also waits for the load to end, but a save in progress doesn't disable
    // it.
    m_salveaza->setEnabled(!m_stare.saving && !m_stare.incarcareEsuata);
    if (m_productie)
        m_productie->setEnabled(!m_stare.loading && !m_stare.incarcareEsuata);
}

QCoro::Task<> CantinaRetetaForm::_init()
{
    if (!m_id) {
        // One blank line and no request, so for a new recipe `_init` completes without suspending.
        m_stare.form.linii = {cantina::_LinieReteta{}};
    } else {
        QPointer<CantinaRetetaForm> self(this);
        m_stare.loading = true;
        _arata();
        try {
            const QJsonObject raspuns = co_await apiServiceProvider().cantinaRetetaGet(*m_id);
            if (!self)
                co_return;
            m_stare.form = cantina::retetaDinRaspuns(raspuns);
            m_stare.incarcareEsuata = false;
        } catch (...) {
            if (!self)
                co_return;
            // The widgets below are then filled from the state as it was before, and the flag
            // keeps saving and production disabled until a load succeeds.
            m_stare.incarcareEsuata = true;
            cantina_ui::esecIncarcare(this, m_eroare, std::current_exception());
        }
        m_stare.loading = false;
    }
    // No handler writes these fields back to the state, so they can be filled from it directly,
    // without the copy the entry form needs.
    m_denumire->setText(m_stare.form.denumire);
    m_portii->setText(m_stare.form.portiiBaza);
    m_observatii->setPlainText(m_stare.form.observatii);
    m_foodCost->setText(cantina::linieFoodCost(m_stare.form.costPortie, m_stare.form.costTotal));
    _redrawLinii();
    _arata();
    // Last, because the snapshot reads the widgets filled above; taken earlier, the loaded texts
    // would look like the user's changes.
    m_deschis = _instantaneu();
    Q_EMIT initTerminat();
}

void CantinaRetetaForm::_redrawLinii()
{
    const cantina_ui::LocFocus focus = cantina_ui::locFocus(m_linii);
    // The handlers below capture the line's index, so any change in the number or order of the
    // lines needs this full rebuild.
    kit::goleste(m_linii);
    QWidget *p = m_linii->parentWidget();
    const bool stergere = m_stare.form.linii.size() >= 2;
    for (int i = 0; i < m_stare.form.linii.size(); ++i) {
        const cantina::_LinieReteta &linie = m_stare.form.linii.at(i);
        auto *card = new QFrame(p);
        card->setObjectName(u"linieReteta"_s);
        kit::suprafata(card, kit::Suprafata::card);
        auto *h = new QHBoxLayout(card);
        h->setContentsMargins(10, 6, 6, 6);
        h->setSpacing(8);
        QPushButton *alege = butonIngredientStoc(linie.denumire, linie.um, card);
        connect(alege, &QPushButton::clicked, this, [this, i] { kit::ruleazaFundal(_alegeIngredient(i)); });
        // The quantity has a title above it, which makes its column the taller one; aligned to the
        // bottom, the ingredient button stands level with the field and not with the title.
        h->addWidget(alege, 1, Qt::AlignBottom);
        QLineEdit *cant = campLinieStoc(card, h, u"cantitate"_s, linie.cantitate, u"Cantitate"_s, u"Cant."_s, i);
        cant->setFixedWidth(90);
        // The line alone is updated: the cost shown belongs to the last load, so there is nothing
        // to recompute while typing.
        connect(cant, &QLineEdit::textChanged, this, [this, i](const QString &t) { m_stare.form.linii[i].cantitate = t; });
        QToolButton *sterge = stergeLinieStoc(card, stergere);
        connect(sterge, &QToolButton::clicked, this, [this, i] { _stergeLinie(i); });
        h->addWidget(sterge, 0, Qt::AlignTop);
        m_linii->addWidget(card);
    }
    cantina_ui::refaFocus(m_linii, focus, u"cantitate"_s, u"stergeLinie"_s);
}

void CantinaRetetaForm::_adaugaLinie()
{
    m_stare.form.linii.append(cantina::_LinieReteta{});
    _redrawLinii();
}

void CantinaRetetaForm::_stergeLinie(int index)
{
    if (stergeLinieDin(m_stare.form.linii, index))
        _redrawLinii();
}

QCoro::Task<> CantinaRetetaForm::_alegeIngredient(int index)
{
    // The list is passed by reference and used again after the picker closes; the helper checks
    // that the form is still alive before it does so.
    return alegeIngredientInLinie(this, m_stare.form.linii, index, &CantinaRetetaForm::_redrawLinii);
}

QCoro::Task<std::optional<int>> CantinaRetetaForm::_salveaza()
{
    if (m_stare.saving || m_stare.loading || m_stare.incarcareEsuata)
        co_return std::nullopt;
    // The name is checked first, so an empty one gives its own message before any mistyped figure
    // is looked for. A name of spaces only counts as empty.
    if (m_denumire->text().trimmed().isEmpty()) {
        cantina_ui::snack(this, u"Denumirea rețetei e obligatorie."_s, cantina_ui::kRosu);
        Q_EMIT salvareTerminata();
        co_return std::nullopt;
    }
    // A mistyped figure would leave its line at 0, or make the recipe one portion.
    if (kit::opresteLaGreseala(this)) {
        Q_EMIT salvareTerminata();
        co_return std::nullopt;
    }
    QPointer<CantinaRetetaForm> self(this);
    // The body is complete before the request starts, so what is typed during the wait isn't part
    // of this save.
    QJsonObject corp = cantina::corpReteta(m_id, m_denumire->text(), m_portii->text(), m_observatii->toPlainText(),
                                           m_stare.form.linii);
    m_stare.saving = true;
    _arata();
    // It stays empty if the request throws, and that is how the caller learns of a failure, since
    // the exception itself ends here as a message.
    std::optional<int> id;
    try {
        id = co_await apiServiceProvider().cantinaRetetaSave(std::move(corp));
        if (!self)
            co_return std::nullopt;
    } catch (...) {
        if (!self)
            co_return std::nullopt;
        cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Success and failure both pass through here: the flag is cleared and the buttons refreshed
    // before the signal, so a listener finds the form ready for another save.
    m_stare.saving = false;
    _arata();
    Q_EMIT salvareTerminata();
    co_return id;
}

QCoro::Task<> CantinaRetetaForm::_produc()
{
    // Production works on the recipe as stored: the request carries its id, the portions and the
    // date, and nothing of the edits still unsaved in this form.
    if (!m_id)
        co_return;
    auto *d = new kit::DialogSimplu(u"dialogProductie"_s, u"Producție — consum stoc"_s, this, 380);
    // Closing must not destroy the dialog by itself, because the awaited `dialogAcceptat` below is
    // still working with it.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    QLineEdit *portii = cantina_ui::campEtichetat(d->continut(), d, u"Număr porții"_s, u"portii"_s);
    portii->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit *data = cantina_ui::campEtichetat(d->continut(), d, u"Data"_s, u"data"_s, cantina::_azi());
    cantina_ui::verifica(portii, u"Număr porții"_s, &CantinaValidators::cifra);
    QLabel *eroare = kit::eroareSalvare(d);
    d->continut()->addWidget(eroare);
    d->buton(u"Anulează"_s, u"anuleaza"_s, QDialog::Rejected);
    QPushButton *produc = d->buton(u"Produc"_s, u"produc"_s, QDialog::Accepted, true);
    // The stock is consumed with the dialog open: a refusal shows inside it with the portions kept.
    produc->disconnect(d);
    const int idReteta = *m_id;
    // The answer is written by the task in the click handler and read here after the dialog ends.
    // Shared ownership keeps it alive for whichever of the two finishes last.
    auto raspuns = std::make_shared<QJsonObject>();
    QPointer<QDialog> pd(d);
    connect(produc, &QPushButton::clicked, d, [pd, produc, eroare, portii, data, idReteta, raspuns] {
        // The fields are read at each click, so a second try after a refusal sends the corrected
        // values. Text that isn't a whole number becomes 0 here; the check inside the task is what
        // stops a mistyped one.
        const int nrPortii = cantina::intregSau(portii->text(), 0);
        const QString ziua = data->text().trimmed();
        // `raspuns` is read from this closure after the request returns, so the closure has to
        // live until then. That is why it is moved into `salveazaDeschis` and not left as a local
        // of the click handler.
        std::function<QCoro::Task<>()> produce = [pd, idReteta, nrPortii, ziua, raspuns]() -> QCoro::Task<> {
            // A mistyped count would take the stock out for 0 portions.
            if (pd)
                cantina_ui::refuzaLaGreseala(pd);
            *raspuns = co_await apiServiceProvider().cantinaRetetaProduce(idReteta, nrPortii, ziua);
        };
        kit::ruleazaFundal(kit::salveazaDeschis(pd, produc, eroare, std::move(produce)));
    });
    // A cancelled dialog ends here with no message and no signal. Past this point the dialog was
    // accepted, so the message can be built from the answer.
    if (!co_await cantina_ui::dialogAcceptat(this, d))
        co_return;
    cantina_ui::snack(this, cantina::mesajProductie(*raspuns), cantina_ui::kVerde);
    Q_EMIT productieTerminata();
}
