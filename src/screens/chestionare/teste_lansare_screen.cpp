/*
 * Lists a teacher's questionnaire launches in one tab per school, with search, filters and
 * sorting, and lets them be created, edited, extended, deleted or opened for results. Data flows
 * one way: `_load` fills `m_stare` from the service, `_applyFilters` derives the visible list from
 * the full one, and `_deseneaza` picks the page and rebuilds the tabs, whose bodies come from
 * `_corp`, `_randuri` and `_rand`. The filter controls change `m_stare.filtre` and run that path
 * again without a request. Changes made on the server end in a fresh `_load`. Dialogs are
 * coroutines, so after each wait they check that the screen still exists.
 */
#include "screens/chestionare/teste_lansare_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/grupare_date.h"
#include "platform/system/app_settings.h"
#include "screens/chestionare/creare_lansare_screen.h"
#include "screens/chestionare/rezultate_lansare_screen.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "widgets/camp_lupa.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Page indices of `m_stack`. They rest on the order in the constructor:
// `kit::paginiIncarcareEroare` runs first and the content is added after it, so it lands at index
// 2. Adding a page between them would shift `Continut`.
struct PaginaLansari
{
    enum : int { Incarcare, Eroare, Continut };
};

const QColor kBandaLansari(0xF3, 0xE5, 0xF5);
const QColor kGriLansari(0x9E, 0x9E, 0x9E);
// Keys of the two choices kept in the settings. With another string the stored choice is no longer
// found and `porneste` falls back to its defaults.
const QString kCheieAniTrecuti = u"lansari_anii_trecuti"_s;
const QString kCheieOrdonare = u"lansari_ordonare"_s;

// Used by both the card and the delete question, so the question names the launch as the list
// does.
QString titluCardLansare(const Trimitere &t)
{
    return teste::titluAfisat(t);
}

} // namespace

// Builds the widgets only and asks nothing of the service; the first load waits for `showEvent`.
// The stack is left on the loading page, so the empty tabs are not seen before data arrives.
TesteLansareScreen::TesteLansareScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"testeLansareScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    // The callback loads again from the error page. The returned text label is kept because
    // `_deseneaza` hands it over with the message to show.
    m_eroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { kit::ruleazaFundal(_load()); }).text;

    auto *continut = new QWidget(m_stack);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    // One search field for every school view: it stays in place while the views are rebuilt.
    auto *sus = new QHBoxLayout;
    sus->setContentsMargins(12, 8, 12, 4);
    m_cautare = kit::campCuLupa(continut, u"cautare"_s, u"Caută după titlu, chestionar, clasă..."_s);
    m_cautare->setClearButtonEnabled(true);
    // `textChanged` also fires when code changes the text, which is why `porneste` blocks signals
    // while it clears the field.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.filtre.cautare = t;
        _applyFilters();
    });
    sus->addWidget(m_cautare, 1);
    auto *reincarca = new QToolButton(continut);
    reincarca->setObjectName(u"reincarca"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, QColor(0x42, 0x42, 0x42), 22));
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setAutoRaise(true);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    sus->addWidget(reincarca);
    cl->addLayout(sus);
    // Starts with no schools; the tabs come with the first `reconstruieste`. The builder calls
    // `_corp` for a tab's content, so whatever must outlast a rebuild belongs in members of the
    // screen, not in the tab's widgets.
    m_taburi = new TaburiScoli({}, [this](std::optional<int> scoala, QWidget *p) { return _corp(scoala, p); },
                               kBandaLansari, continut);
    cl->addWidget(m_taburi, 1);
    auto *lanseaza = new QPushButton(kit::pictograma(u"send"_s, Qt::white, 20), u"Lansează chestionar"_s, continut);
    lanseaza->setObjectName(u"lanseazaChestionar"_s);
    lanseaza->setCursor(Qt::PointingHandCursor);
    kit::varianta(lanseaza, kit::Varianta::succes);
    connect(lanseaza, &QPushButton::clicked, this, &TesteLansareScreen::_creazaLansare);
    cl->addWidget(lanseaza);
    m_stack->addWidget(continut);
    m_stack->setCurrentIndex(PaginaLansari::Incarcare);
}

// A widget gets a show event each time it reappears, so `m_pornit` limits the automatic start to
// the first one. Later shows keep the list and filters as they were.
void TesteLansareScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_pornit)
        porneste();
}

// Resets the filters to their defaults, then lays the two saved preferences over them, and loads
// last. The search text, class and state therefore begin afresh, while the year choice and the
// ordering are restored.
void TesteLansareScreen::porneste()
{
    m_pornit = true;
    m_stare.filtre = teste::FiltreLansari{};
    {
        // Without the blocker, clearing a filled field would run `_applyFilters` and draw before
        // the preferences are read. The inner scope lets signals through again right after.
        const QSignalBlocker blocat(m_cautare);
        m_cautare->clear();
    }
    QSettings &setari = platform::appSettings();
    m_stare.filtre.aniiTrecuti = setari.value(kCheieAniTrecuti, false).toBool();
    // The value is one of the keys offered by the sort menu in `_corp`. An unknown stored value
    // leaves no menu entry ticked, and `_randuri` groups by date for anything other than
    // `lucrari`.
    m_stare.filtre.ordonare = setari.value(kCheieOrdonare, u"creare"_s).toString();
    kit::ruleazaFundal(_load());
}

// Called by the year chips and the sort menu, the two controls whose choice outlives the screen.
// The class and state chips skip it.
void TesteLansareScreen::_salveazaPrefs()
{
    QSettings &setari = platform::appSettings();
    setari.setValue(kCheieAniTrecuti, m_stare.filtre.aniiTrecuti);
    setari.setValue(kCheieOrdonare, m_stare.filtre.ordonare);
}

// Shows the loading page, fetches the launches, then the schools if still unknown, and redraws.
// When either awaited request yields false the coroutine ends at once, without touching the
// screen's members again.
QCoro::Task<> TesteLansareScreen::_load()
{
    m_stare.loading = true;
    _deseneaza();
    // Held in a local so both requests of this load use the same service, and it stays alive while
    // the coroutine is suspended.
    const std::shared_ptr<ChestionareApiService> api = chestionareApiProvider();
    std::optional<QString> eroare;
    QList<Trimitere> toate;
    // The result goes into a local list first, so a failed reload leaves `m_stare.toate` as it
    // was. The lambdas may refer to `toate` and `eroare` because both live in the coroutine frame
    // across the wait.
    auto lansari = m_cereri.asteapta(this, api->getTrimiteri(), [&toate](QList<Trimitere> primite) {
        toate = std::move(primite);
    }, [&eroare](const QString &text) { eroare = text; });
    if (!co_await std::move(lansari))
        co_return;
    // Asked only after the launches arrived and only while no school is known, so later reloads
    // usually make one request. An empty answer leaves the list empty, and the next load asks once
    // more.
    if (!eroare && m_stare.scoliClase.isEmpty()) {
        // A failure leaves the tabs of the launches; the next load asks again.
        auto clase = m_cereri.asteapta(this, api->getClaseLansare(), [this](const QList<ClasaLansare> &primite) {
            m_stare.scoliClase = scoliDin<ClasaLansare>(
                primite, [](const ClasaLansare &c) { return std::optional<int>(c.id_unit_sc); },
                [](const ClasaLansare &c) { return std::optional<QString>(c.nume_unitate); });
        }, [](const QString &) {});
        if (!co_await std::move(clase))
            co_return;
    }
    // Must be cleared before either draw below; otherwise `_deseneaza` would stay on the loading
    // page.
    m_stare.loading = false;
    if (eroare) {
        // A failure never shows as an empty list: the first load gets the error page.
        if (!m_stare.incarcat)
            m_stare.eroare = eroare;
        else
            kit::snack(this, u"Eroare: "_s + *eroare, kit::kRosu);
        _deseneaza();
        co_return;
    }
    m_stare.incarcat = true;
    m_stare.eroare.reset();
    m_stare.toate = std::move(toate);
    // Computed from the new list, so it has to follow the move above. `_corp` uses it to tell this
    // year's classes from those of past years.
    m_stare.an = teste::anCurent(m_stare.toate);
    _applyFilters();
}

// Starts from the complete list each time, so loosening a filter brings launches back without a
// request. The ordering travels in the same filter structure, hence a sort change comes through
// here too. The school is not applied here: `_corp` narrows the result for its own tab.
void TesteLansareScreen::_applyFilters()
{
    teste::FiltreLansari f = m_stare.filtre;
    m_stare.filtrate = teste::aplicaFiltre(m_stare.toate, f);
    _deseneaza();
}

// Joins the schools of the teacher's classes with those named by the launches. A launch with
// several schools offers only its first id here: ids 4 and 9 give 4, and an empty list gives no
// id.
QList<ScoalaTab> TesteLansareScreen::_scoli() const
{
    const QList<ScoalaTab> dinLansari = scoliDin<Trimitere>(
        m_stare.toate,
        [](const Trimitere &t) { return t.unitati_ids.isEmpty() ? std::nullopt : std::optional<int>(t.unitati_ids.first()); },
        [](const Trimitere &t) { return std::optional<QString>(t.unitati_nume); });
    return unesteScoli(m_stare.scoliClase, dinLansari);
}

// The helper returns true when it has put up the loading or error page, and then the tabs are left
// alone. Otherwise the content page is shown and all tabs are rebuilt from `m_stare`, so the state
// must be up to date before this call.
void TesteLansareScreen::_deseneaza()
{
    if (kit::incarcareSauEroare(m_stack, m_stare.loading, teste_lansare_ui::eroareAfisata(m_stare.eroare), m_eroare))
        return;
    m_stack->setCurrentIndex(PaginaLansari::Continut);
    m_taburi->reconstruieste(_scoli(), kBandaLansari);
}

// Builds one tab from the current state: year chips, class chips, state chips with the count and
// sort menu, then the list or an empty message. Chips take their checked look from
// `m_stare.filtre` at build time; a click changes the state and rebuilds them.
QWidget *TesteLansareScreen::_corp(std::optional<int> scoala, QWidget *parent)
{
    // A tab without a school id passes 0 on to the class and launch filters.
    const int idScoala = scoala.value_or(0);
    auto *corp = new QWidget(parent);
    corp->setObjectName(u"corpLansari"_s);
    auto *l = new QVBoxLayout(corp);
    l->setContentsMargins(12, 4, 12, 0);

    auto *ani = new QHBoxLayout;
    for (const bool trecuti : {false, true}) {
        QPushButton *chip = teste_lansare_ui::chipAlegere(trecuti ? u"Anii trecuți"_s : u"Anul curent"_s,
                                                          m_stare.filtre.aniiTrecuti == trecuti, corp,
                                                          trecuti ? u"aniiTrecuti"_s : u"anulCurent"_s);
        chip->setIcon(kit::pictograma(trecuti ? u"history"_s : u"today"_s, QColor(0x42, 0x42, 0x42), 16));
        // The class is cleared because the class chips depend on the year. A class kept from the
        // other year could go on filtering the list with no chip to show it.
        connect(chip, &QPushButton::clicked, this, [this, trecuti] {
            m_stare.filtre.aniiTrecuti = trecuti;
            m_stare.filtre.clasa.clear();
            _salveazaPrefs();
            _applyFilters();
        });
        ani->addWidget(chip);
    }
    ani->addStretch(1);
    l->addLayout(ani);

    // Taken from all launches, not the filtered ones, so choosing a class does not make the other
    // chips vanish. With fewer than two classes there is nothing to choose and the row is left
    // out.
    const QStringList clase = teste::claseDinAn(m_stare.toate, m_stare.an, m_stare.filtre.aniiTrecuti, idScoala);
    if (clase.size() >= 2) {
        // Wrapped, not scrolled: a row of chips under a scroll bar reads as cut.
        auto *w = new QWidget(corp);
        w->setObjectName(u"chipsClase"_s);
        auto *cl = new kit::FlowLayout(w, 6);
        cl->setContentsMargins(0, 2, 0, 2);
        QPushButton *toate = teste_lansare_ui::chipAlegere(u"Toate clasele"_s, m_stare.filtre.clasa.isEmpty(), w);
        connect(toate, &QPushButton::clicked, this, [this] {
            m_stare.filtre.clasa.clear();
            _applyFilters();
        });
        cl->addWidget(toate);
        for (const QString &c : clase) {
            QPushButton *chip = teste_lansare_ui::chipAlegere(c, m_stare.filtre.clasa == c, w);
            // `c` is captured by value: the loop variable refers into a local list that is gone by
            // the time of a click.
            connect(chip, &QPushButton::clicked, this, [this, c] {
                m_stare.filtre.clasa = c;
                _applyFilters();
            });
            cl->addWidget(chip);
        }
        l->addWidget(w);
    }

    // The count and the rows both come from this list, so the number covers launches only, not
    // date headings.
    const QList<Trimitere> aici = teste::filtrateUnit(m_stare.filtrate, idScoala);
    auto *stari = new QHBoxLayout;
    const std::pair<teste::StareFiltru, QString> optiuni[] = {{teste::StareFiltru::Toate, u"Toate"_s},
                                                               {teste::StareFiltru::Active, u"Active"_s},
                                                               {teste::StareFiltru::Expirate, u"Expirate"_s}};
    for (const auto &[stare, text] : optiuni) {
        QPushButton *chip = teste_lansare_ui::chipAlegere(text, m_stare.filtre.stare == stare, corp, u"chipStare"_s);
        connect(chip, &QPushButton::clicked, this, [this, stare] {
            m_stare.filtre.stare = stare;
            _applyFilters();
        });
        stari->addWidget(chip);
    }
    stari->addStretch(1);
    QLabel *numar = kit::textSimplu(QString::number(aici.size()) + u" lansări"_s, corp, u"color:#757575;"_s,
                                         u"numar"_s);
    numar->setWordWrap(false);
    stari->addWidget(numar);
    auto *sortare = new QToolButton(corp);
    sortare->setObjectName(u"ordonare"_s);
    sortare->setIcon(kit::pictograma(u"sort"_s, QColor(0x42, 0x42, 0x42), 22));
    sortare->setToolTip(u"Ordonare"_s);
    sortare->setAutoRaise(true);
    sortare->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new QMenu(sortare);
    const std::pair<QString, QString> ordini[] = {{u"creare"_s, u"După data lansării"_s},
                                                  {u"expira"_s, u"După expirare"_s},
                                                  {u"lucrari"_s, u"După lucrări primite"_s}};
    // The key is copied into the slot because the array ends with this call. The actions need no
    // exclusive group, since a choice rebuilds the tab and its menu with a single tick.
    for (const auto &[cheie, text] : ordini) {
        QAction *a = meniu->addAction(text);
        a->setCheckable(true);
        a->setChecked(m_stare.filtre.ordonare == cheie);
        connect(a, &QAction::triggered, this, [this, cheie] {
            m_stare.filtre.ordonare = cheie;
            _salveazaPrefs();
            _applyFilters();
        });
    }
    sortare->setMenu(meniu);
    stari->addWidget(sortare);
    l->addLayout(stari);

    // `toate` covers all schools, so the hint to launch something appears only when the teacher
    // has no launches at all. A school or filter without matches, while others exist, gets the
    // "none found" text.
    if (aici.isEmpty()) {
        const QString text = m_stare.toate.isEmpty()
                                 ? u"Nicio lansare.\nApasă „Lansează\" pentru a trimite un chestionar."_s
                                 : u"Nicio lansare găsită."_s;
        QLabel *gol = kit::textSimplu(text, corp, u"color:#9E9E9E;font-size:14px;"_s, u"gol"_s);
        gol->setAlignment(Qt::AlignCenter);
        l->addWidget(gol, 1);
        return corp;
    }
    // One row per launch (under its date group's heading unless ordered by works): a click or
    // Enter opens its results, its buttons edit, extend or delete it, its menu shows the
    // password or opens the witness PDF.
    auto *lista = new kit::ListaCarduri(corp);
    lista->setObjectName(u"listaLansari"_s);
    lista->setAccessibleName(u"Lansări"_s);
    // Maps a row index to its launch, with an empty entry for a date heading. It is shared because
    // the slots below use it long after this method has returned.
    auto harta = std::make_shared<QList<std::optional<Trimitere>>>();
    // Fills the rows and the map in one pass, so their indices agree. It keeps its own copy of
    // `aici`, which allows a refill without rebuilding the tab.
    const auto umple = [this, lista, harta, aici] { lista->setRanduri(_randuri(aici, harta.get())); };
    umple();
    lista->arataRanduri();
    // A heading has no launch in the map, so activating one does nothing, as does an index out of
    // range.
    connect(lista, &kit::ListaCarduri::deschide, this, [this, harta](int rand) {
        if (rand >= 0 && rand < harta->size() && harta->at(rand))
            _deschideRezultate(*harta->at(rand));
    });
    connect(lista, &kit::ListaCarduri::actiune, this, [this, harta, umple](int rand, const QString &cheie) {
        if (rand < 0 || rand >= harta->size() || !harta->at(rand))
            return;
        const Trimitere t = *harta->at(rand);
        if (cheie == u"editeaza")
            kit::ruleazaFundal(_editeazaTriimitere(t));
        else if (cheie == u"prelungeste")
            kit::ruleazaFundal(_prelungeste(t));
        else if (cheie == u"sterge")
            kit::ruleazaFundal(_stergeTriimitere(t));
        else if (cheie == u"pdfMartor" && t.pdf_martor)
            teste_lansare_ui::deschideLinkPdf(this, *t.pdf_martor);
        else if (cheie == u"parola") {
            // `remove` reports whether the id was present, which makes this a toggle. On the first
            // click it returns false, the id is inserted and the password shows; on the second the
            // id is removed and the dots return.
            if (!m_paroleAratate.remove(t.id))
                m_paroleAratate.insert(t.id);
            // Refills this list alone, since neither the filters nor the other controls have
            // changed.
            umple();
        }
    });
    l->addWidget(lista, 1);
    return corp;
}

// Turns the launches into rows and fills `harta` alongside. Each row appended needs exactly one
// entry appended to the map, headings included; a missed one would make clicks below it act on the
// wrong launch.
QList<kit::RandCard> TesteLansareScreen::_randuri(const QList<Trimitere> &aici, QList<std::optional<Trimitere>> *harta) const
{
    QList<kit::RandCard> randuri;
    harta->clear();
    if (m_stare.filtre.ordonare == u"lucrari"_s) {
        for (const Trimitere &t : aici) {
            randuri.append(_rand(t));
            harta->append(t);
        }
        return randuri;
    }
    const QString ordonare = m_stare.filtre.ordonare;
    // The date a launch is grouped under depends on the ordering, so the same launch may fall
    // under another heading when sorted by expiry. The second function returns the launch
    // unchanged, and the current time comes from `ceas`.
    const auto grupate = listaGrupataPeDate<Trimitere, Trimitere>(
        aici, [ordonare](const Trimitere &t) { return teste::dataGrupare(t, ordonare); },
        [](const Trimitere &t, const std::optional<QDateTime> &) { return t; }, ceas::acum());
    for (const RandGrupat<Trimitere> &rand : grupate) {
        // A row holds either a heading or a launch. `std::get` in the other branch throws for a
        // third kind, so a new alternative would need its own case here.
        if (const auto *antet = std::get_if<AntetGrupData>(&rand)) {
            kit::RandCard titlu;
            titlu.titluSectiune = true;
            titlu.titlu = antet->text();
            if (antet->numar)
                titlu.dreapta = QString::number(*antet->numar);
            randuri.append(std::move(titlu));
            harta->append(std::nullopt);
        } else {
            randuri.append(_rand(std::get<Trimitere>(rand)));
            harta->append(std::get<Trimitere>(rand));
        }
    }
    return randuri;
}

// Describes one launch as a card. Besides the launch it reads the year filter and
// `m_paroleAratate`, so a change to either shows only once the rows are made again.
kit::RandCard TesteLansareScreen::_rand(const Trimitere &t) const
{
    kit::RandCard r;
    r.id = t.id;
    r.icon = t.este_activa ? u"play_circle"_s : u"stop_circle"_s;
    r.culoareIcon = t.este_activa ? kit::kVerde : kGriLansari;
    r.fond = t.este_activa ? QColor(0xE8, 0xF5, 0xE9) : QColor(Qt::white);
    r.titlu = titluCardLansare(t);
    r.titluBold = true;
    r.subtitlu = u"Chestionar: "_s + t.chestionar_titlu;
    r.culoareSubtitlu = QColor(0x61, 0x61, 0x61);
    if (t.clase && !t.clase->isEmpty()) {
        QString clase = u"Clase: "_s + *t.clase;
        // Past years may mix several school years in one list, so the year is named there; a
        // launch whose `anull` is 0 or less gets no year.
        if (m_stare.filtre.aniiTrecuti && t.anull > 0)
            clase += u" • "_s + teste::numeAn(m_stare.toate, t.anull);
        r.linii.append({clase, QColor(0x30, 0x3F, 0x9F)});
    }
    kit::LinieCard fereastra{teste::fmtDt(t.incepe_la) + u" — "_s + teste::fmtDt(t.expira_la), QColor(0x61, 0x61, 0x61)};
    fereastra.icon = u"schedule"_s;
    r.linii.append(std::move(fereastra));
    // Small chips that wrap: each an icon and a text in its colour on that colour at 10 %.
    r.insigneInfasurate = true;
    // The fill is a copy of the colour, so the text and icon stay opaque. Only the PDF chip passes
    // a key, the same as that of its menu entry.
    const auto cip = [&r](const QString &text, const QColor &culoare, const QString &icon, const QString &cheie = {}) {
        kit::InsignaCard c;
        c.text = text;
        QColor fond = culoare;
        fond.setAlphaF(0.10f);
        c.fond = fond;
        c.culoare = culoare;
        c.icon = icon;
        c.cheie = cheie;
        r.insigne.append(std::move(c));
    };
    cip(QString::number(t.nr_destinatari) + u" elevi"_s, QColor(0x21, 0x96, 0xF3), u"people"_s);
    cip(QString::number(t.nr_lucrari_trimise) + u" lucrări"_s, kit::kVerde, u"assignment_turned_in"_s);
    // These keys, and those of the menu entries below, must match the strings compared in the
    // action slot of `_corp`; a key unknown there does nothing.
    r.actiuni = {{u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0x21, 0x96, 0xF3)}};
    // Extending is offered only while the launch is active; editing and deleting are always there.
    if (t.este_activa)
        r.actiuni.append({u"prelungeste"_s, u"timer"_s, u"Prelungește"_s, kit::kVerde});
    r.actiuni.append({u"sterge"_s, u"delete"_s, u"Șterge"_s, kit::kRosu});
    if (t.parola && !t.parola->isEmpty()) {
        // Hidden until asked for: the list may be on a projected screen.
        const bool aratata = m_paroleAratate.contains(t.id);
        // The mask is four dots whatever the password, so it does not give away its length.
        cip(u"Parolă: "_s + (aratata ? *t.parola : u"••••"_s), QColor(0xFF, 0x98, 0x00), u"lock"_s);
        r.actiuniMeniu.append({u"parola"_s, u"lock"_s, aratata ? u"Ascunde parola"_s : u"Arată parola"_s,
                               QColor(0xFF, 0x98, 0x00)});
    }
    if (t.pdf_martor && !t.pdf_martor->isEmpty()) {
        cip(u"PDF martor"_s, kit::kRosu, u"picture_as_pdf"_s, u"pdfMartor"_s);
        r.actiuniMeniu.append({u"pdfMartor"_s, u"picture_as_pdf"_s, u"PDF martor"_s, kit::kRosu});
    }
    return r;
}

// Reloads only when the page closes with a true result. Closing it without a result, or with
// false, leaves the list untouched.
void TesteLansareScreen::_creazaLansare()
{
    kit::deschide([](QWidget *parent) { return new CreareLansareScreen(parent); }, this,
                       [this](const std::optional<QVariant> &rezultat) {
                           if (rezultat && rezultat->toBool())
                               kit::ruleazaFundal(_load());
                       });
}

// The page factory gets its own copy, as `t` refers into the row map, which a redraw replaces. No
// result callback is given, so coming back does not reload.
void TesteLansareScreen::_deschideRezultate(const Trimitere &t)
{
    kit::deschide([t](QWidget *parent) { return new RezultateLansareScreen(t, parent); });
}

// Common end of the delete, extend and edit actions. An error shows in red and the list stays;
// success shows in green and reloads, so the cards show what the server now holds. Only deletion
// passes an error, because the two dialogs keep their failures to themselves.
void TesteLansareScreen::_rezultatActiune(const QString &ok, const std::optional<QString> &eroare)
{
    if (eroare) {
        kit::snack(this, *eroare, kit::kRosu);
        return;
    }
    kit::snack(this, ok, kit::kVerde);
    kit::ruleazaFundal(_load());
}

// The launch is taken by value: the coroutine runs on after its caller has returned, and a
// reference into the row map could be gone by then.
QCoro::Task<> TesteLansareScreen::_stergeTriimitere(Trimitere t)
{
    QPointer<TesteLansareScreen> self(this);
    const QString text = u"Lansarea „"_s + titluCardLansare(t)
                         + u"\" va fi ștearsă definitiv, împreună cu toate lucrările elevilor și fișierele PDF asociate."_s;
    const bool da = co_await kit::confirma(this, u"confirmaStergereLansare"_s, u"Șterge lansarea?"_s, text,
                                           u"Șterge"_s, u"Anulează"_s, kit::kRosu);
    // The screen may have been destroyed while the question was open, so `self` is tested before
    // anything else.
    if (!self || !da)
        co_return;
    std::optional<QString> eroare;
    try {
        co_await chestionareApiProvider()->deleteTriimitere(t.id);
    } catch (...) {
        // The exception is available only inside the handler, so it becomes text here and is
        // reported afterwards together with the success case.
        eroare = mesajEroare(std::current_exception());
    }
    // If the screen went away during the request, the deletion still stands on the server and only
    // the message and reload are skipped.
    if (self)
        _rezultatActiune(u"Lansare ștearsă"_s, eroare);
}

// Asks for a number of minutes, works out the new expiry and sends it while the dialog is open.
// Only an accepted dialog leads to the message and reload.
QCoro::Task<> TesteLansareScreen::_prelungeste(Trimitere t)
{
    QPointer<TesteLansareScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogPrelungire"_s);
    d->setWindowTitle(u"Prelungeste timpul"_s);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Prelungeste timpul"_s, d, u"font-weight:bold;font-size:15px;"_s));
    l->addWidget(kit::textSimplu(u"Expira la: "_s + teste::fmtDt(t.expira_la), d, {}, u"expiraLa"_s));
    l->addWidget(new QLabel(u"Adauga minute:"_s, d));
    auto *chips = new QWidget(d);
    auto *fl = new kit::FlowLayout(chips, 6);
    auto *grup = new QButtonGroup(d);
    grup->setExclusive(true);
    // Each chip's button id is its number of minutes, so `checkedId()` gives the choice directly:
    // a chip reading "+30 min" has id 30. The default must be among the offered values, or no chip
    // starts checked and the group reports -1.
    for (const int m : teste::minutePrelungire()) {
        QPushButton *chip = teste_lansare_ui::chipAlegere(u"+%1 min"_s.arg(m), m == teste::kMinuteImplicite, chips,
                                                          u"minute%1"_s.arg(m));
        grup->addButton(chip, m);
        fl->addWidget(chip);
    }
    l->addWidget(chips);
    QLabel *eroare = kit::eroareSalvare(d);
    l->addWidget(eroare);
    QPushButton *da = teste_lansare_ui::butoaneDialog(d, l, u"Anuleaza"_s, u"Prelungeste"_s, u"confirma"_s);
    da->setDefault(true);
    // Shared because the slot writes it and the success message reads it after the dialog has
    // closed.
    auto minute = std::make_shared<int>(teste::kMinuteImplicite);
    connect(da, &QPushButton::clicked, d, [this, d, da, eroare, grup, minute, t] {
        *minute = grup->checkedId();
        // No result means the stored expiry could not be read. The dialog is then rejected without
        // a request, and the code after the wait stays silent.
        const std::optional<QString> expira = teste::expirarePrelungita(t.expira_la, *minute);
        if (!expira) {
            kit::snack(this, u"Data de expirare nu poate fi citită: "_s + t.expira_la, kit::kRosu);
            d->reject();
            return;
        }
        // Saved with the dialog open: a refusal stays in it with the minutes chosen.
        kit::ruleazaFundal(kit::salveazaDeschis(d, da, eroare, [id = t.id, e = *expira]() -> QCoro::Task<> {
            co_await chestionareApiProvider()->prelungesteTriimitere(id, e);
        }));
    });
    // The dialog is a child of the screen, so closing the screen destroys it too. The guarded
    // pointer keeps `deleteLater` from being called on a dialog already gone.
    QPointer<QDialog> dialog(d);
    const int raspuns = co_await kit::raspunsDialog(d);
    if (dialog)
        dialog->deleteLater();
    if (self && raspuns == QDialog::Accepted)
        _rezultatActiune(u"Prelungit cu %1 minute"_s.arg(*minute), std::nullopt);
}

// Edits a copy of the launch's fields held in `e`, which the slots and the date picker share. The
// fields are read, checked and sent on save, and the list is reloaded only after the dialog is
// accepted.
QCoro::Task<> TesteLansareScreen::_editeazaTriimitere(Trimitere t)
{
    QPointer<TesteLansareScreen> self(this);
    // "Started" is decided once, as the dialog opens.
    const QDateTime acum = ceas::acum();
    auto e = std::make_shared<teste::EditareLansare>();
    e->titlu = t.titlu_afisat;
    e->nota = t.nota_profesor.value_or(QString());
    e->parola = t.parola.value_or(QString());
    e->inceputa = teste::aInceput(t.incepe_la, acum);
    // Dates that cannot be read fall back to now for the start and seven days later for the end,
    // so the pickers have a valid moment to open on.
    e->inceput = parseazaData(t.incepe_la).value_or(acum);
    e->sfarsit = parseazaData(t.expira_la).value_or(acum.addDays(7));

    auto *d = new QDialog(this);
    d->setObjectName(u"dialogEditareLansare"_s);
    d->setWindowTitle(u"Editează lansarea"_s);
    d->setMinimumWidth(420);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Editează lansarea"_s, d, u"font-weight:bold;font-size:15px;"_s));
    l->addWidget(new QLabel(u"Titlu afișat"_s, d));
    auto *titlu = new QLineEdit(e->titlu, d);
    titlu->setObjectName(u"titlu"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Notă profesor"_s, d));
    auto *nota = new QPlainTextEdit(e->nota, d);
    nota->setObjectName(u"nota"_s);
    nota->setFixedHeight(nota->fontMetrics().lineSpacing() * 2 + 16);
    l->addWidget(nota);
    l->addWidget(new QLabel(u"Parolă"_s, d));
    QLineEdit *parola = teste_lansare_ui::campParola(e->parola, d);
    l->addWidget(parola);
    // The window can be moved only before the launch starts. After that the dialog offers just the
    // title, note and password.
    if (!e->inceputa) {
        auto *date = new QHBoxLayout;
        auto *inceput = new QPushButton(d);
        inceput->setObjectName(u"inceput"_s);
        auto *sfarsit = new QPushButton(d);
        sfarsit->setObjectName(u"sfarsit"_s);
        // Holds plain pointers to the two buttons, so it may be called only while the dialog
        // exists.
        const auto arata = [e, inceput, sfarsit] {
            inceput->setText(u"Început: "_s + e->inceput.toString(u"dd.MM HH:mm"_s));
            sfarsit->setText(u"Expiră: "_s + e->sfarsit.toString(u"dd.MM HH:mm"_s));
        };
        arata();
        QPointer<QDialog> dialog(d);
        for (QPushButton *buton : {inceput, sfarsit}) {
            const bool start = buton == inceput;
            connect(buton, &QPushButton::clicked, d, [dialog, e, start, arata] {
                // This coroutine lambda captures nothing and takes all it needs as parameters.
                // Parameters are copied into the coroutine frame, while captures would belong to
                // the temporary lambda object, which is gone when the coroutine resumes after the
                // picker.
                kit::ruleazaFundal([](QPointer<QDialog> dialog, std::shared_ptr<teste::EditareLansare> e, bool start,
                                      std::function<void()> arata) -> QCoro::Task<> {
                    // Read from `e` at each click, so reopening the picker starts from the last
                    // date chosen, not from the launch's original one.
                    const QDateTime curent = start ? e->inceput : e->sfarsit;
                    const QDate azi = ceas::acum().date();
                    const std::optional<QDateTime> ales = co_await teste_lansare_ui::alegeDataOra(dialog, curent, azi);
                    // The edit dialog may have been destroyed while the picker was open. A
                    // cancelled picker leaves the date as it was.
                    if (!dialog || !ales)
                        co_return;
                    (start ? e->inceput : e->sfarsit) = *ales;
                    arata();
                }(dialog, e, start, arata));
            });
            date->addWidget(buton);
        }
        l->addLayout(date);
    }
    auto *eroareText = kit::textSimplu({}, d, u"color:#F44336;"_s, u"eroare"_s);
    eroareText->hide();
    l->addWidget(eroareText);
    QPushButton *da = teste_lansare_ui::butoaneDialog(d, l, u"Anulează"_s, u"Salvează"_s, u"salveaza"_s);
    da->setDefault(true);
    const int id = t.id;
    // The text fields are copied into `e` only here, whereas the pickers have already written
    // their dates. A refused check leaves the dialog open with its reason and sends nothing.
    connect(da, &QPushButton::clicked, d, [d, e, titlu, nota, parola, eroareText, da, id] {
        e->titlu = titlu->text();
        e->nota = nota->toPlainText();
        e->parola = parola->text();
        // An end before the start would leave a window no pupil can use.
        if (const std::optional<QString> refuz = teste::verificaEditare(*e)) {
            eroareText->setText(*refuz);
            eroareText->show();
            return;
        }
        // Saved with the dialog open: a refusal stays in it under what was typed.
        const JsonOrdonat campuri = teste::campuriEditare(*e);
        kit::ruleazaFundal(kit::salveazaDeschis(d, da, eroareText, [id, campuri]() -> QCoro::Task<> {
            co_await chestionareApiProvider()->editTriimitere(id, campuri);
        }));
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(da);
    QPointer<QDialog> dialog(d);
    const int raspuns = co_await kit::raspunsDialog(d);
    if (dialog)
        dialog->deleteLater();
    // A failed save does not reach this point as an error, since it is shown inside the dialog. A
    // cancelled dialog ends without a message or reload.
    if (self && raspuns == QDialog::Accepted)
        _rezultatActiune(u"Lansare actualizată"_s, std::nullopt);
}
