/*
 * Shows forum topics as cards, on pages the school tab bar asks for, to a teacher or a pupil.
 * _load fetches topics and categories into m_stare, then _deseneaza rebuilds the view from it and
 * each page groups and filters the topics it needs. The category and pupil filters go with the
 * request, so they need a new load; year, class, order and search text work on the topics already
 * held. Page rows point into m_stare.teme, so that list may change only when the pages go too.
 */
#include "screens/forum/forum_screen.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "core/forum/forum_api_provider.h"
#include "screens/forum/forum_creare_tema_screen.h"
#include "screens/forum/forum_tema_detail_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/deschide_pagina.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/taburi_scoli.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace forum_lista;

namespace {

QLabel *etichetaListaForum(const QString &text, const QString &stil, QWidget *parent, const QString &nume = {})
{
    auto *l = kit::textSimplu(text, parent, stil, nume);
    l->setWordWrap(false);
    return l;
}

// An empty count leaves the right side blank. The count is passed in apart from the heading's data
// because a search changes it while the heading itself stays the same.
kit::RandCard cardAntetForum(const AntetGrupData &antet, std::optional<int> numar)
{
    kit::RandCard titlu;
    titlu.titluSectiune = true;
    titlu.titlu = antet.text();
    titlu.culoareTitlu = QColor(0x61, 0x61, 0x61);
    if (numar)
        titlu.dreapta = QString::number(*numar);
    titlu.culoareDreapta = QColor(0x75, 0x75, 0x75);
    return titlu;
}

} // namespace

// Strings that many cards have in common, made once and then shared. An instance lives for one
// filling of a page's cards, so its entries can't outlive the topics and filters they were made
// from.
struct ForumScreen::TexteComune
{
    // The detail line's parts: class, category, school year.
    struct Detalii
    {
        QString clasa;
        QString categorie;
        QString an;
        // Equality and the hash below must cover the same three fields, since the struct is a key
        // in `detalii`: a field left out of both would give two different detail lines the same
        // text.
        bool operator==(const Detalii &) const = default;
        friend size_t qHash(const Detalii &d, size_t seed) { return qHashMulti(seed, d.clasa, d.categorie, d.an); }
    };
    QHash<int, QString> clase;   // by class id
    QHash<int, QString> ani;
    QHash<Detalii, QString> detalii;
    QHash<int, QString> raspunsuri;   // "N răsp." by N
};

// Builds the fixed parts once, then starts the first load. That call must stay last: it draws at
// once, and the drawing uses the reload button, the order menu and m_corp.
ForumScreen::ForumScreen(bool modElev, bool incorporat, QWidget *parent)
    : QWidget(parent), m_modElev(modElev), m_incorporat(incorporat)
{
    setObjectName(u"forumScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Restored before the first load, so the first list already has the saved order, year view and
    // class.
    const SetariForum setari = citesteSetari();
    m_stare.filtre.aniTrecuti = setari.aniTrecuti;
    m_stare.filtre.filtruClasa = setari.filtruClasa;
    m_stare.filtre.ordonare = setari.ordonare;

    m_reincarca = new QToolButton(this);
    m_reincarca->setObjectName(u"reincarca"_s);
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAccessibleName(u"Reîncarcă"_s);
    m_reincarca->setAutoRaise(true);
    connect(m_reincarca, &QToolButton::clicked, this, &ForumScreen::reincarca);
    m_ordonare = new QToolButton(this);
    m_ordonare->setObjectName(u"ordonare"_s);
    m_ordonare->setToolTip(u"Ordonare"_s);
    m_ordonare->setAccessibleName(u"Ordonare"_s);
    m_ordonare->setAutoRaise(true);
    m_ordonare->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new QMenu(m_ordonare);
    meniu->setObjectName(u"meniuOrdonare"_s);
    auto *grup = new QActionGroup(meniu);
    for (const auto &pereche : {std::pair{QString::fromUtf16(kOrdonareActivitate), u"După ultima activitate"_s},
                                std::pair{QString::fromUtf16(kOrdonareCreare), u"După data creării"_s}}) {
        const QString cheie = pereche.first;
        QAction *a = meniu->addAction(pereche.second);
        a->setCheckable(true);
        // _deseneaza compares this key with the order in force to decide which entry is ticked.
        a->setData(cheie);
        grup->addAction(a);
        connect(a, &QAction::triggered, this, [this, cheie] { _seteazaOrdonare(cheie); });
    }
    m_ordonare->setMenu(meniu);

    const QColor albastru(0x15, 0x65, 0xC0);
    if (!m_incorporat) {
        kit::BaraEcran bara = kit::baraEcran(u"Forum Discuții"_s, this, albastru);
        if (!m_modElev) {
            m_cautaElev = new QToolButton(bara.bara);
            m_cautaElev->setObjectName(u"cautaElev"_s);
            m_cautaElev->setToolTip(u"Caută după elev"_s);
            m_cautaElev->setAccessibleName(u"Caută după elev"_s);
            m_cautaElev->setAutoRaise(true);
            connect(m_cautaElev, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_cautaDupaElev()); });
            bara.layout->addWidget(m_cautaElev);
        }
        m_ordonare->setParent(bara.bara);
        m_reincarca->setParent(bara.bara);
        m_ordonare->setIcon(kit::pictograma(u"sort"_s, Qt::white, 22));
        m_reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 22));
        bara.layout->addWidget(m_ordonare);
        bara.layout->addWidget(m_reincarca);
        root->addWidget(bara.bara);
    } else {
        m_ordonare->setIcon(kit::pictograma(u"sort"_s, albastru, 22));
        m_reincarca->setIcon(kit::pictograma(u"refresh"_s, albastru, 22));
        // When embedded there is no title bar, so these two stay hidden and serve as the source of
        // the icons and the menu that _buildBaraFiltre gives to the buttons on its pages.
        m_ordonare->hide();
        m_reincarca->hide();
    }
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);

    if (!m_modElev && !m_incorporat) {
        // Belongs to no layout: it floats over the list, and resizeEvent alone gives it its place.
        m_temaNoua = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 20), u"Temă nouă"_s, this);
        m_temaNoua->setObjectName(u"temaNoua"_s);
        kit::varianta(m_temaNoua, kit::Varianta::plin);
        m_temaNoua->setCursor(Qt::PointingHandCursor);
        connect(m_temaNoua, &QPushButton::clicked, this, &ForumScreen::_temaNoua);
    }
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, &ForumScreen::reincarca);

    reincarca();
}

ForumScreen::~ForumScreen() = default;

// Keeps the floating button 20 pixels from the right and bottom edges. The size is settled first
// because the position depends on it: in an 800 by 600 screen a 120 by 40 button lands at 660,
// 540.
void ForumScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_temaNoua) {
        m_temaNoua->adjustSize();
        m_temaNoua->move(width() - m_temaNoua->width() - 20, height() - m_temaNoua->height() - 20);
        m_temaNoua->raise();
    }
}

void ForumScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

// Runs up to its first wait inside the caller, so the loading page shows at once. The category and
// pupil filter are read when the request is made; changing either later has no effect until
// another load.
QCoro::Task<> ForumScreen::_load()
{
    // The screen may be destroyed during a wait. This pointer lives in the coroutine's frame and
    // turns null then, so it must be tested before a member is touched again.
    QPointer<ForumScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    const std::shared_ptr<ForumApiService> api = forumApiProvider();
    QList<ForumCategorie> categorii;
    QList<ForumTema> teme;
    // The teacher's classes give the current year and the schools' tabs: asked beside the
    // topics rather than after them, so the list waits for one round trip, not two.
    std::optional<QCoro::Task<QList<ClassRoom>>> cereClase;
    // Asked only while the year is unknown. Once a load has found it, later loads keep that year
    // and the schools and skip this request.
    if (!m_stare.filtre.anCurent && !m_modElev)
        cereClase.emplace(cadreApiProvider()->getClasses());
    bool esuat = false;
    try {
        // Both leave at once; the load waits for the pair.
        auto cereCategorii = api->getCategorii();
        auto cereTeme = api->getTeme(m_stare.cautareElev, m_stare.filtruCategorie);
        categorii = co_await std::move(cereCategorii);
        teme = co_await std::move(cereTeme);
    } catch (...) {
        // Only noted here, because co_await isn't allowed inside a handler and the classes request
        // may still be running. The error is drawn after that one has been waited for as well.
        esuat = true;
    }
    std::optional<QList<ClassRoom>> clase;
    if (cereClase) {
        try {
            clase = co_await std::move(*cereClase);
        } catch (...) {
            // Silent: the year and the tabs then come from the topics.
        }
    }
    if (!self)
        co_return;
    // Topics and categories from an earlier load stay in m_stare, but the error page hides them.
    // The filters stay too, so a retry asks the same question.
    if (esuat) {
        m_stare.loading = false;
        m_stare.eroare = u"Nu s-au putut încărca temele. Verificați conexiunea la internet."_s;
        _deseneaza();
        co_return;
    }
    std::optional<int> an = m_stare.filtre.anCurent;
    // The newest year among the classes counts as the current one, and a class without a year
    // counts as 0: years 2023, 2024 and none give 2024. No classes at all, or none with a year,
    // give 0, which the next step treats as unknown.
    if (!an && !m_modElev && clase) {
        int maxim = 0;
        for (const ClassRoom &c : *clase)
            maxim = std::max(maxim, c.anull.value_or(0));
        an = maxim;
        m_stare.scoli = scoliDin<ClassRoom>(
            *clase, [](const ClassRoom &c) { return c.id_unit_sc; },
            [](const ClassRoom &c) { return std::optional<QString>(c.nume_unitate); });
    }
    // Falls back to the newest year among the topics. If that gives nothing either, the year stays
    // empty rather than 0, so the next load tries the classes again.
    if (!an || *an == 0) {
        int maxim = 0;
        for (const ForumTema &t : teme)
            maxim = std::max(maxim, t.anull);
        an = maxim > 0 ? std::optional<int>(maxim) : std::nullopt;
    }
    m_stare.categorii = categorii;
    // Rows of existing pages point into the list replaced here. Clearing the card key just below
    // makes _deseneaza drop such pages without reading their rows.
    m_stare.teme = teme;
    m_cheieCarduri.clear();   // new topics: no card of before is taken again
    // Makes the next _umpleLista work out m_dateTeme again; otherwise the new topics would be
    // grouped with the dates of the old reply.
    m_ordonareDate.reset();
    m_stare.filtre.anCurent = an;
    m_stare.loading = false;
    _deseneaza();
}

// Joins the schools of the classes with those of the topics. m_stare.scoli is filled only when the
// classes request succeeds, so without it the topics alone supply the tabs. A pupil gets no school
// tabs.
QList<ScoalaTab> ForumScreen::_taburi() const
{
    if (m_modElev)
        return {};
    return unesteScoli(m_stare.scoli,
                       scoliDin<ForumTema>(
                           m_stare.teme, [](const ForumTema &t) { return std::optional<int>(t.idUnitSc); },
                           [](const ForumTema &t) { return t.numeUnitate; }));
}

// Brings the screen in line with m_stare, so a handler changes the state first and calls this
// afterwards. Loading and error hide the tabs and put a single page in m_continut. Otherwise the
// tab bar is made or rebuilt, and its calls to _paginaScoala fill m_pagini again.
void ForumScreen::_deseneaza()
{
    // The cards of the pages shown until now serve the new pages while they are built, when
    // neither the topics nor the order and year choice changed since.
    const QString cheie = m_stare.filtre.ordonare + (m_stare.filtre.aniTrecuti ? u"|t"_s : u"|c"_s);
    if (cheie == m_cheieCarduri)
        m_paginiVechi = std::exchange(m_pagini, {});
    m_pagini.clear();
    m_cheieCarduri = cheie;
    m_carduriVechi.clear();
    for (qsizetype p = 0; p < m_paginiVechi.size(); ++p) {
        const PaginaForum &vechi = m_paginiVechi.at(p);
        if (!vechi.grupate)
            continue;
        // Maps a topic id to its page and row. The row also indexes that page's `carduri`, which
        // runs parallel to `grupate`. A topic found on two pages keeps the later entry, and either
        // card would do.
        for (qsizetype i = 0; i < vechi.grupate->size(); ++i)
            if (const auto *rand = std::get_if<RandTema>(&vechi.grupate->at(i)))
                m_carduriVechi.insert(rand->tema->idTema, {p, i});
    }
    // Runs on every way out, after the tab bar has had its chance to take the old cards. A page
    // made later finds the map empty and simply makes its cards anew.
    const auto uita = qScopeGuard([this] {
        m_carduriVechi.clear();
        m_paginiVechi.clear();
    });
    if (m_continut) {
        m_continut->hide();
        // Deferred, since the redraw can be running inside a click on this very page, such as a
        // retry from the error page; deleting it at once would destroy the button while it is
        // still sending its signal.
        m_continut->deleteLater();
        m_continut = nullptr;
    }
    m_reincarca->setEnabled(!m_stare.loading);
    // Amber instead of white shows that a pupil filter is in force.
    if (m_cautaElev)
        m_cautaElev->setIcon(kit::pictograma(u"person_search"_s,
                                             m_stare.cautareElev.isEmpty() ? Qt::white : QColor(0xFF, 0xC1, 0x07), 22));
    const QString ordonare = m_stare.filtre.ordonare;
    // Ticks the entry from the state, which also covers the order restored at start. setChecked
    // doesn't emit triggered, so this can't call _seteazaOrdonare again.
    for (QAction *a : m_ordonare->menu()->actions())
        a->setChecked(a->data().toString() == ordonare);
    if (m_stare.loading || m_stare.eroare) {
        if (m_taburi)
            m_taburi->hide();
        if (m_stare.loading) {
            m_continut = kit::paginaIncarcare(this);
        } else {
            kit::PaginaEroare e = kit::paginaEroare(this, 56, [this] { reincarca(); });
            e.text->setText(*m_stare.eroare);
            m_continut = e.pagina;
        }
        m_corp->addWidget(m_continut);
        m_continut->show();   // at once, not when the event loop next runs
    } else if (!m_taburi) {
        // One tab bar for the screen's life, so a redraw keeps the school chosen.
        m_taburi = new TaburiScoli(_taburi(), [this](std::optional<int> scoala, QWidget *parent) {
            return _paginaScoala(scoala, parent);
        }, std::nullopt, this);
        m_corp->addWidget(m_taburi);
        m_taburi->show();
    } else {
        m_taburi->reconstruieste(_taburi());
        m_taburi->show();
    }
    if (m_temaNoua)
        m_temaNoua->raise();
}

// Makes one tab's page and its record in m_pagini. The filter bar comes first because it sets the
// record's search field and count label, which _umpleLista and the search handler use.
QWidget *ForumScreen::_paginaScoala(std::optional<int> scoala, QWidget *parent)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(u"paginaForum"_s);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    PaginaForum p{scoala, nullptr, nullptr, nullptr, std::nullopt, {}, false};
    l->addWidget(_buildBaraFiltre(p, pagina));
    p.lista = new kit::ListaCarduri(pagina);
    p.lista->setObjectName(u"listaTeme"_s);
    p.lista->setAccessibleName(u"Teme"_s);
    p.lista->setContentsMargins(12, 4, 12, m_temaNoua ? 80 : 0);   // room under the last card for the floating button
    // Captures the list pointer by value, as `p` is a local that is gone when the signal comes.
    // The row is checked against the model's current size, and a heading opens nothing.
    connect(p.lista, &kit::ListaCarduri::deschide, this, [this, lista = p.lista](int rand) {
        if (rand >= 0 && rand < lista->model()->rowCount() && !lista->model()->esteTitlu(rand))
            _deschideTema(lista->model()->rand(rand).id.toInt());
    });
    l->addWidget(p.lista, 1);
    m_pagini.append(p);
    // Fills the stored record, not the local `p`: the rows and cards cached there must be found
    // again when the search text changes.
    _umpleLista(m_pagini.last());
    return pagina;
}

// A click flips a checkable button by itself, even the one already chosen. Each chip's handler
// therefore ends in a redraw or a reload, so that the chips are made again from the state.
QPushButton *ForumScreen::_chip(const QString &text, bool ales, const QString &nume, QWidget *parent)
{
    auto *chip = new QPushButton(text, parent);
    chip->setObjectName(nume);
    chip->setCheckable(true);
    chip->setChecked(ales);
    chip->setCursor(Qt::PointingHandCursor);
    kit::varianta(chip, kit::Varianta::cip);
    return chip;
}

// Builds the filters above one page's list and stores the search field and the count label in
// `pagina`. The bar is made from m_stare as it is now, so a change of filter shows through a
// redraw, not by editing the chips.
QWidget *ForumScreen::_buildBaraFiltre(PaginaForum &pagina, QWidget *parent)
{
    auto *bara = new QWidget(parent);
    bara->setObjectName(u"baraFiltre"_s);
    auto *l = new QVBoxLayout(bara);
    l->setContentsMargins(12, 8, 12, 4);
    const std::optional<int> scoala = pagina.scoala;

    auto *randCautare = new QHBoxLayout;
    // The text is given before the signal is connected, so building a page doesn't start a search.
    pagina.cautare = new QLineEdit(m_stare.filtre.cautare, bara);
    pagina.cautare->setObjectName(u"cautare"_s);
    pagina.cautare->setPlaceholderText(u"Caută în titlu, clasă, elev…"_s);
    pagina.cautare->setClearButtonEnabled(true);
    // One search text serves all the tabs: typing in one page copies it to the others and refills
    // their lists. It doesn't call _deseneaza, which would replace the field being typed in.
    connect(pagina.cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.filtre.cautare = text;
        for (PaginaForum &p : m_pagini) {
            if (p.cautare->text() != text) {
                // Without the blocker, setText would emit textChanged on the other page and run
                // this handler again from inside its own loop.
                const QSignalBlocker blocat(p.cautare);
                p.cautare->setText(text);
            }
            _umpleLista(p);
        }
    });
    randCautare->addWidget(pagina.cautare, 1);
    if (m_incorporat) {
        auto *ordonare = new QToolButton(bara);
        ordonare->setObjectName(u"ordonare"_s);
        ordonare->setToolTip(u"Ordonare"_s);
        ordonare->setIcon(m_ordonare->icon());
        ordonare->setMenu(m_ordonare->menu());
        ordonare->setPopupMode(QToolButton::InstantPopup);
        ordonare->setAutoRaise(true);
        auto *reincarca = new QToolButton(bara);
        reincarca->setObjectName(u"reincarca"_s);
        reincarca->setToolTip(u"Reîncarcă"_s);
        reincarca->setIcon(m_reincarca->icon());
        reincarca->setAutoRaise(true);
        connect(reincarca, &QToolButton::clicked, this, &ForumScreen::reincarca);
        randCautare->addWidget(ordonare);
        randCautare->addWidget(reincarca);
    }
    l->addLayout(randCautare);

    auto *ani = new QWidget(bara);
    auto *fa = new kit::FlowLayout(ani, 6);
    // The click handlers copy this lambda, since the local is gone by the time they run. Switching
    // the view also forgets the chosen past year, so the past years open with all of them shown.
    // Only a redraw follows, because the topics are already here.
    auto seteazaAni = [this](bool trecuti) {
        m_stare.filtre.aniTrecuti = trecuti;
        m_stare.filtre.anTrecutSelectat.reset();
        _scrieSetari();
        _deseneaza();
    };
    QPushButton *curent = _chip(u"Anul curent"_s, !m_stare.filtre.aniTrecuti, u"chipAnCurent"_s, ani);
    connect(curent, &QPushButton::clicked, this, [seteazaAni] { seteazaAni(false); });
    fa->addWidget(curent);
    QPushButton *trecuti = _chip(u"Anii trecuți"_s, m_stare.filtre.aniTrecuti, u"chipAniTrecuti"_s, ani);
    connect(trecuti, &QPushButton::clicked, this, [seteazaAni] { seteazaAni(true); });
    fa->addWidget(trecuti);
    const QList<int> disponibili = aniTrecutiDisponibili(m_stare.teme, m_stare.filtre.anCurent);
    // Picking a year makes sense only with two or more to pick from: 2022 and 2023 add three
    // chips, one for all and one for each year, while 2023 alone adds none.
    if (m_stare.filtre.aniTrecuti && disponibili.size() >= 2) {
        QPushButton *toti = _chip(u"Toți"_s, !m_stare.filtre.anTrecutSelectat, u"chipAnToti"_s, ani);
        connect(toti, &QPushButton::clicked, this, [this] {
            m_stare.filtre.anTrecutSelectat.reset();
            _deseneaza();
        });
        fa->addWidget(toti);
        for (int an : disponibili) {
            QPushButton *chip = _chip(numeAn(m_stare.teme, an), m_stare.filtre.anTrecutSelectat == an, u"chipAn"_s, ani);
            connect(chip, &QPushButton::clicked, this, [this, an] {
                m_stare.filtre.anTrecutSelectat = an;
                _deseneaza();
            });
            fa->addWidget(chip);
        }
    }
    l->addWidget(ani);

    const QList<ClasaForum> clase = claseDinAn(m_stare.teme, scoala, m_stare.filtre);
    // With fewer than two classes the row would offer no choice, so it is left out.
    if (clase.size() >= 2) {
        auto *randClase = new QWidget(bara);
        auto *fc = new kit::FlowLayout(randClase, 6);
        // The ticked chip follows the filter that is active for this school and year, not the
        // saved class id as such; _umpleLista asks the same function.
        const std::optional<int> activ = filtruClasaActiv(m_stare.teme, scoala, m_stare.filtre);
        QPushButton *toate = _chip(u"Toate clasele"_s, !activ, u"chipToateClasele"_s, randClase);
        connect(toate, &QPushButton::clicked, this, [this] {
            m_stare.filtre.filtruClasa.reset();
            _scrieSetari();
            _deseneaza();
        });
        fc->addWidget(toate);
        for (const ClasaForum &c : clase) {
            QPushButton *chip = _chip(c.nume, activ == c.id, u"chipClasa"_s, randClase);
            // The id is copied because `c` refers to an element of a local list that is gone
            // before the click.
            connect(chip, &QPushButton::clicked, this, [this, id = c.id] {
                m_stare.filtre.filtruClasa = id;
                _scrieSetari();
                _deseneaza();
            });
            fc->addWidget(chip);
        }
        l->addWidget(randClase);
    }

    if (!m_stare.categorii.isEmpty()) {
        auto *randCategorii = new QWidget(bara);
        auto *fk = new kit::FlowLayout(randCategorii, 6);
        QPushButton *toate = _chip(u"Toate categoriile"_s, !m_stare.filtruCategorie, u"chipToateCategoriile"_s, randCategorii);
        // The category is a parameter of getTeme, so m_stare.teme holds only the category asked
        // for. A redraw alone couldn't bring back the other topics, hence the reload here and in
        // the chips below.
        connect(toate, &QPushButton::clicked, this, [this] {
            m_stare.filtruCategorie.reset();
            reincarca();
        });
        fk->addWidget(toate);
        for (const ForumCategorie &c : std::as_const(m_stare.categorii)) {
            QPushButton *chip = _chip(c.denumire, m_stare.filtruCategorie == c.idCategorie, u"chipCategorie"_s, randCategorii);
            connect(chip, &QPushButton::clicked, this, [this, id = c.idCategorie] {
                m_stare.filtruCategorie = id;
                reincarca();
            });
            fk->addWidget(chip);
        }
        l->addWidget(randCategorii);
    }

    auto *ultim = new QHBoxLayout;
    // Shows the pupil filter in force and removes it on click. The name is sent with the request,
    // so removing it needs a reload too.
    if (!m_stare.cautareElev.isEmpty()) {
        auto *elev = new QPushButton(kit::pictograma(u"person"_s, QColor(0x00, 0x69, 0x5C), 16),
                                     u"Elev: "_s + m_stare.cautareElev + u"  ✕"_s, bara);
        elev->setObjectName(u"chipElev"_s);
        elev->setToolTip(u"Șterge filtrul"_s);
        connect(elev, &QPushButton::clicked, this, [this] {
            m_stare.cautareElev.clear();
            reincarca();
        });
        ultim->addWidget(elev);
    }
    ultim->addStretch(1);
    // Empty for now: _umpleLista writes the count once the rows are known.
    pagina.numar = etichetaListaForum({}, u"color:grey;"_s, bara, u"numarTeme"_s);
    ultim->addWidget(pagina.numar);
    l->addLayout(ultim);
    return bara;
}

// Works in two stages. The first, run once per page record, groups the topics without the search
// and caches a card for each row; the second picks the rows that match the search. Typing repeats
// only the second.
void ForumScreen::_umpleLista(PaginaForum &pagina)
{
    if (!pagina.grupate) {
        // The search is taken out of a copy of the filters, so the cached rows still include
        // topics that the present text hides and a shorter text brings back.
        FiltreForum faraCautare = m_stare.filtre;
        faraCautare.cautare.clear();
        // The pages share m_dateTeme, so the first page filled after a load or a change of order
        // computes it and the rest reuse it. An empty m_ordonareDate differs from any order and
        // forces the work.
        if (m_ordonareDate != m_stare.filtre.ordonare) {
            m_dateTeme = dateTeme(m_stare.teme, m_stare.filtre.ordonare, ceas::acum());
            m_ordonareDate = m_stare.filtre.ordonare;
        }
        // The rows refer to the topics of the reply, which stay until the next one rebuilds the pages.
        pagina.grupate = randuri(temeFiltrateDin(std::as_const(m_stare.teme), pagina.scoala, faraCautare, {}), m_dateTeme);
        pagina.carduri.clear();
        pagina.carduri.reserve(pagina.grupate->size());
        TexteComune comune;
        // An empty card holds the place of each heading, so that a position in `grupate` is valid
        // in `carduri` too. A heading and two topics give one blank and two cards, and the loop
        // below fills the blank.
        for (const RandGrupat<RandTema> &r : std::as_const(*pagina.grupate))
            pagina.carduri.append(std::holds_alternative<RandTema>(r)
                                      ? _randTemaPastrat(*std::get<RandTema>(r).tema, comune)
                                      : kit::RandCard());
        // The headings with their counts when nothing is searched: a search that keeps every
        // row then shows these cards as they are, shared instead of copied one by one.
        // The search texts wait for the first search: a list nobody searches never makes them.
        pagina.texte.clear();
        pagina.teme = 0;
        for (const RandPastrat &p : randuriCautate(*pagina.grupate, QString(), pagina.texte)) {
            if (const auto *antet = std::get_if<AntetGrupData>(&pagina.grupate->at(p.pozitie)))
                pagina.carduri[p.pozitie] = cardAntetForum(*antet, p.numar);
            else
                ++pagina.teme;
        }
        // Kept in the record for the empty list's message. It depends on the year, class and
        // school, and a change of those makes new pages.
        pagina.filtruClasa = filtruClasaActiv(m_stare.teme, pagina.scoala, m_stare.filtre).has_value();
    }
    const QList<RandGrupat<RandTema>> &grupate = *pagina.grupate;
    // The sizes differ only while the texts are unmade, as they were cleared with the rows. A
    // blank search doesn't need them, and an empty page has none to make.
    if (!m_stare.filtre.cautare.trimmed().isEmpty() && pagina.texte.size() != grupate.size())
        pagina.texte = texteGrupate(grupate, {});
    const QList<RandPastrat> pastrate = randuriCautate(grupate, m_stare.filtre.cautare, pagina.texte);
    QList<kit::RandCard> carduri;
    int teme = 0;
    // Equal sizes mean that no row was dropped, so the cached headings and topic count still hold.
    // Otherwise the headings are made again with the count of this search, while the topic cards
    // are reused.
    if (pastrate.size() == grupate.size()) {
        carduri = pagina.carduri;
        teme = pagina.teme;
    } else {
        carduri.reserve(pastrate.size());
        for (const RandPastrat &p : pastrate) {
            if (const auto *antet = std::get_if<AntetGrupData>(&grupate.at(p.pozitie))) {
                carduri.append(cardAntetForum(*antet, p.numar));
            } else {
                carduri.append(pagina.carduri.at(p.pozitie));
                ++teme;
            }
        }
    }
    // Counts topics without headings: two headings and seven topics read as "7 teme".
    pagina.numar->setText(QString::number(teme) + u" teme"_s);
    pagina.lista->setRanduri(std::move(carduri));
    pagina.lista->arataRanduri(textListaGoala(m_stare.filtre, m_stare.cautareElev, m_stare.filtruCategorie,
                                              pagina.filtruClasa, m_modElev));
}

// The cards, which neither the search nor the tab changes, are made once per reply, order
// and year choice: a redraw takes them from the pages it replaces.
kit::RandCard ForumScreen::_randTemaPastrat(const ForumTema &tema, TexteComune &comune)
{
    if (const auto it = m_carduriVechi.constFind(tema.idTema); it != m_carduriVechi.constEnd())
        return m_paginiVechi.at(it->first).carduri.at(it->second);
    return _randTema(tema, comune);
}


// Turns one topic into a card. It reads the state but changes only `comune`. What it reads from
// the filters, the order and the year view, is what the key in _deseneaza holds; a card that came
// to depend on another filter would need that filter in the key.
kit::RandCard ForumScreen::_randTema(const ForumTema &tema, TexteComune &comune) const
{
    kit::RandCard r;
    r.id = tema.idTema;
    // A pupil never sees reports: with 0 here both the warning line and the highlight are skipped.
    const int raportari = m_modElev ? 0 : tema.nrRaportariNoi;
    const bool cuElev = tema.elevNume && !tema.elevNume->isEmpty();
    r.icon = u"forum"_s;
    r.culoareIcon = QColor(0x15, 0x65, 0xC0);
    r.fondIcon = QColor(0xBB, 0xDE, 0xFB);
    // The icon goes by pinned, then locked, then pupil, but the colours below ignore pinned. A
    // topic both pinned and locked thus shows the pin in red, and both facts stay visible.
    if (tema.fixat)
        r.icon = u"push_pin"_s;
    else if (tema.blocat)
        r.icon = u"lock"_s;
    else if (cuElev)
        r.icon = u"person"_s;
    if (tema.blocat) {
        r.culoareIcon = QColor(0xC6, 0x28, 0x28);
        r.fondIcon = QColor(0xFF, 0xCD, 0xD2);
    } else if (cuElev) {
        r.culoareIcon = QColor(0x00, 0x89, 0x7B);
        r.fondIcon = QColor(0xE0, 0xF2, 0xF1);
    }
    r.titlu = tema.titlu;
    r.titluSemiBold = true;
    r.tooltip = tema.titlu;
    // The pupil, the details, the time and the reports: made at their size, not grown line by line.
    r.linii.reserve(2 + (cuElev ? 1 : 0) + (raportari > 0 ? 1 : 0));
    if (cuElev)
        r.linii.append({*tema.elevNume, QColor(0x00, 0x69, 0x5C)});
    TexteComune::Detalii parti;
    // Without an id of at least 1 the label is taken from the topic itself. It isn't stored in
    // `comune`, where such topics would share one key though their labels may differ.
    if (tema.idClasa < 1) {
        parti.clasa = etichetaClasa(m_stare.teme, tema);
    } else {
        auto clasa = comune.clase.constFind(tema.idClasa);
        if (clasa == comune.clase.cend())
            clasa = comune.clase.insert(tema.idClasa, numeClasa(m_stare.teme, tema.idClasa));
        parti.clasa = *clasa;
    }
    parti.categorie = tema.categorieDenumire.value_or(QString());
    // The year appears only in the past years view, which is why a card made for one view can't
    // serve the other.
    if (m_stare.filtre.aniTrecuti && tema.anull > 0) {
        auto an = comune.ani.constFind(tema.anull);
        if (an == comune.ani.cend())
            an = comune.ani.insert(tema.anull, numeAn(m_stare.teme, tema.anull));
        parti.an = *an;
    }
    // Empty parts are dropped before joining, so no separator is left hanging: class "9A", no
    // category and no year give "9A", and with category "Teme" it is "9A • Teme".
    auto detalii = comune.detalii.constFind(parti);
    if (detalii == comune.detalii.cend()) {
        QStringList nevide;
        for (const QString &d : {parti.clasa, parti.categorie, parti.an})
            if (!d.isEmpty())
                nevide.append(d);
        detalii = comune.detalii.insert(parti, nevide.join(u" • "_s));
    }
    if (!detalii->isEmpty())
        r.linii.append({*detalii, QColor(0xFF808080)});
    // The time line normally comes from the dates worked out for the whole list with one reading
    // of the clock; a topic missing there gets its line on the spot.
    const auto data = m_dateTeme.constFind(tema.idTema);
    r.linii.append({data != m_dateTeme.cend() ? data->timp : liniaTimp(tema, m_stare.filtre.ordonare, ceas::acum()),
                    QColor(0xFF808080)});
    if (raportari > 0) {
        kit::LinieCard linie{textRaportari(raportari), QColor(0xEF, 0x6C, 0x00)};
        linie.icon = u"flag"_s;
        r.linii.append(linie);
        r.fond = QColor(0xFFFFF3E0);   // the reported topic stands out
        r.contur = QColor(0xFF, 0xA7, 0x26);
    }
    auto raspunsuri = comune.raspunsuri.constFind(tema.nrRaspunsuri);
    if (raspunsuri == comune.raspunsuri.cend())
        raspunsuri = comune.raspunsuri.insert(tema.nrRaspunsuri, QString::number(tema.nrRaspunsuri) + u"\nrăsp."_s);
    // The count in bold over its word, on the card's own fill.
    r.pastile = true;
    // Must come after the report step, since the badge copies r.fond: on a reported topic it takes
    // the highlight colour and doesn't stand out as a patch.
    r.insigne = {{*raspunsuri, r.fond, QColor(0x21, 0x21, 0x21)}};
    return r;
}

// Saves the three choices that the constructor restores. The search text, category, pupil and
// chosen past year are not written and end with the screen.
void ForumScreen::_scrieSetari()
{
    scrieSetari({m_stare.filtre.aniTrecuti, m_stare.filtre.filtruClasa, m_stare.filtre.ordonare});
}

// No reload is needed, as the topics are the same. The new order changes the card key and no
// longer matches m_ordonareDate, so the redraw makes fresh cards and dates.
void ForumScreen::_seteazaOrdonare(const QString &ordonare)
{
    m_stare.filtre.ordonare = ordonare;
    _scrieSetari();
    _deseneaza();
}

// Reloads whatever the topic's page returns, so that replies added or reports dealt with there
// show in the list.
void ForumScreen::_deschideTema(int idTema)
{
    const bool modElev = m_modElev;
    kit::deschide([idTema, modElev](QWidget *parent) { return new ForumTemaDetailScreen(idTema, modElev, parent); },
                       this, [this](const std::optional<QVariant> &) { reincarca(); });
}

// Reloads only on a result of true, the form's sign that the topic exists. Closing it without a
// result leaves the list and its filters untouched.
void ForumScreen::_temaNoua()
{
    kit::deschide([](QWidget *parent) { return new ForumCreareTemaScreen(parent); }, this,
                       [this](const std::optional<QVariant> &rezultat) {
                           if (rezultat && rezultat->toBool())
                               reincarca();
                       });
}

// Asks for a pupil's name and reloads with it. The answer has three cases: none when the dialog is
// dismissed, which changes nothing; an empty string, which removes the filter; and a text, which
// becomes the new filter.
QCoro::Task<> ForumScreen::_cautaDupaElev()
{
    QPointer<ForumScreen> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogCautaElev"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Caută după elev"_s);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(new QLabel(u"Numele elevului (sau o parte)"_s, dialog));
    auto *camp = new QLineEdit(m_stare.cautareElev, dialog);
    camp->setObjectName(u"numeElev"_s);
    camp->setPlaceholderText(u"ex. Popescu"_s);
    l->addWidget(camp);
    auto *butoane = kit::subsolDialog(dialog);
    std::optional<QString> raspuns;
    if (!m_stare.cautareElev.isEmpty()) {
        QPushButton *sterge = butoane->addButton(u"Șterge filtrul"_s, QDialogButtonBox::ResetRole);
        sterge->setObjectName(u"stergeFiltrul"_s);
        connect(sterge, &QPushButton::clicked, dialog, [dialog, &raspuns] {
            raspuns = QString();
            dialog->accept();
        });
    }
    QPushButton *renunt = butoane->addButton(u"Renunț"_s, QDialogButtonBox::RejectRole);
    renunt->setObjectName(u"renunt"_s);
    connect(renunt, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *cauta = butoane->addButton(u"Caută"_s, QDialogButtonBox::AcceptRole);
    cauta->setObjectName(u"cauta"_s);
    cauta->setDefault(true);
    // The text is copied before accept(), because closing ends the wait and, with
    // WA_DeleteOnClose, the dialog takes its field with it.
    auto accepta = [dialog, camp, &raspuns] {
        raspuns = camp->text();
        dialog->accept();
    };
    connect(cauta, &QPushButton::clicked, dialog, accepta);
    connect(camp, &QLineEdit::returnPressed, dialog, accepta);
    l->addWidget(butoane);
    camp->setFocus();
    // `raspuns` lives in this frame until the dialog has answered.
    co_await kit::raspunsDialog(dialog);
    // The screen is tested first, as it may have gone while the dialog was open.
    if (!self || !raspuns)
        co_return;
    // Trimmed, so "  Pop " searches for "Pop" and a field of spaces alone removes the filter.
    m_stare.cautareElev = raspuns->trimmed();
    reincarca();
}
