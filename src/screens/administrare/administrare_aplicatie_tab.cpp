/*
 * Shows, per pupil and per class, how far a class or the whole unit uses the pupil application.
 * One reply fills m_stare with pupils, classes and state descriptions, and both tables, the state
 * chips and the legend are drawn from that struct. A handler changes m_stare first, then calls
 * _redraw for the whole tab or _actualizeazaVederea for the visible table alone. Only the scope
 * switch and the refresh paths send a new query; views, chips, search and sorting work on the data
 * already held. The two builders have to finish before the first redraw, which touches the widgets
 * they create.
 */
#include "screens/administrare/administrare_aplicatie_tab.h"

#include "core/administrare/admin_rapoarte_logic.h"
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/statistici/formulare_statistice.h"
#include "platform/ui/file_dialogs.h"
#include "screens/administrare/admin_tabel.h"
#include "screens/administrare/administrare_ui.h"
#include "screens/administrare/celule_admin.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QButtonGroup>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using admin_rapoarte::_n;
using admin_tabel::Coloana;
namespace app = admin_rapoarte::app;

namespace {

// The mark beside a last activity that came through the web.
constexpr int kLaturaIconWeb = 14;
// The cell and the early drawing in _incarca share this helper, so glyph, colour and size stay the
// same in both places.
QIcon iconWeb()
{
    return kit::pictograma(u"public"_s, QColor(0x75, 0x75, 0x75), kLaturaIconWeb);
}

// A zero count gives an empty cell, so that the non-zero ones stand out: 3 gives "3", 0 gives "".
QString numarSauGolApp(int n)
{
    return n > 0 ? QString::number(n) : QString();
}

} // namespace

// With no dialogs passed in, the tab creates the system ones and owns them; a passed pointer is
// only borrowed and has to outlive the tab. m_dialoguri is valid in both cases, so _excel needs no
// check.
AdminAplicatieTab::AdminAplicatieTab(ContextTab context, QWidget *parent, platform::FileDialogs *dialoguri)
    : TabAdmin(std::move(context), parent), m_dialoguri(dialoguri)
{
    setObjectName(u"tabAplicatie"_s);
    if (!m_dialoguri) {
        m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
        m_dialoguri = m_dialoguriSistem.get();
    }
    // A context without a class can only show the whole unit. _alegeScop guards the same rule
    // later on.
    m_stare.toataUnitatea = !m_context.idClasa.has_value();
    _construiesteBare();
    m_layout->addWidget(_construiesteCorp(), 1);
    // Draws the empty state before any data is there; the load is started last, once each widget
    // it redraws exists.
    _redraw();
    admin_tabel::incarcaLaPornire(this, [this] { return _incarca(); });
}

// Defined here and not in the header because the header only forward-declares
// platform::FileDialogs, and the unique_ptr needs the complete type to delete it.
AdminAplicatieTab::~AdminAplicatieTab() = default;

// A class id of 0 asks for the whole unit. With class 12 in the context and the unit scope off,
// the query carries id_clasa=12; with the scope on it carries 0. The table load and the Excel
// export both use this query, so they cover the same pupils.
net::Query AdminAplicatieTab::_filtre() const
{
    return net::Query{{u"id_an_scolar"_s, m_context.idAn},
                      {u"id_clasa"_s, m_stare.toataUnitatea ? 0 : m_context.idClasa.value_or(0)}};
}

// Creates the scope switch and buttons, then the view switch with the summary, and last the class
// filter and the search. It only creates and connects; _redraw gives the widgets their content.
void AdminAplicatieTab::_construiesteBare()
{
    auto *bara = new QWidget(this);
    kit::FlowLayout *b = admin_tabel::fluxBara(bara);
    m_scop = admin_tabel::comutatorScop(m_context.idClasa ? m_context.numeClasa : QString(), bara,
                                        [this](bool unitate) { _alegeScop(unitate); });
    b->addWidget(m_scop.widget);
    m_butoane = admin_tabel::adaugaButoaneBara(
        b, bara,
        {[this] { kit::ruleazaFundal(_excel()); }, [this] { kit::ruleazaFundal(_incarca()); }, [this] { _legenda(); }});
    m_layout->addWidget(bara);

    const admin_tabel::SubBara sub = admin_tabel::subBara(m_layout, this, m_vederi, {u"vedereElevi"_s, u"vedereClase"_s},
                                                          [this](int i) { _alegeVederea(i); });
    m_rezumat = sub.rezumat;
    m_progres = sub.progres;
    // The summary and its state chips are made and styled once; a redraw only sets their texts,
    // checks and visibility.
    m_rezumatText = kit::textSimplu(QString(), m_rezumat, u"font-weight:600;"_s, u"rezumatText"_s);
    // One line: in the flowing row a wrapped label takes the narrowest width and breaks in two.
    m_rezumatText->setWordWrap(false);
    m_rezumat->layout()->addWidget(m_rezumatText);
    // Chips are appended in the order of kCoduri, and _redraw pairs m_chipuri[i] with kCoduri[i],
    // so no code may be skipped here.
    for (const QString &cod : app::kCoduri) {
        auto *chip = new QToolButton(m_rezumat);
        chip->setObjectName(u"chipStare"_s);
        chip->setProperty("cod", cod);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        kit::cipInCuloare(chip, app::_culoare(cod));
        // The code is captured by value, since the click comes long after the loop has ended.
        connect(chip, &QToolButton::clicked, this, [this, cod] { _comutaStare(cod); });
        m_rezumat->layout()->addWidget(chip);
        // Styled now, not when the first reply shows the chip.
        chip->ensurePolished();
        m_chipuri.append(chip);
    }
    QWidget *bara2 = sub.bara;
    QHBoxLayout *v = sub.layout;
    v->addSpacing(12);
    const admin_tabel::FiltruAles filtru =
        admin_tabel::filtruAles(u"filtruClasa"_s, u"Toate clasele"_s, u"toateClasele"_s, [this] {
            // Clearing the class filter leaves the chosen states, the search and the sort order in
            // force.
            m_stare.clasa.reset();
            _redraw();
        }, bara2);
    m_filtruClasa = filtru.widget;
    m_filtruClasaText = filtru.text;
    v->addWidget(m_filtruClasa);
    v->addStretch(1);
    m_cautare = admin_tabel::cautare(u"Caută elevul, CNP, clasa, telefon"_s, [this](const QString &text) {
        // Typing refreshes only the table. Counts, chips and titles do not depend on the search
        // text, so a full redraw would change nothing else.
        m_stare.cautare = text;
        _actualizeazaVederea();
    }, bara2);
    v->addWidget(m_cautare);
    m_layout->addWidget(bara2);
}

// Describes the columns of both tables, then builds one page for each view. Each cell function
// gets the record, the row and the item role, and answers an empty value for roles it does not
// handle. Nothing is filled in here: _actualizeazaVederea gives the models their rows.
QWidget *AdminAplicatieTab::_construiesteCorp()
{
    m_corp = admin_tabel::corpVederi(this, [this] { kit::ruleazaFundal(_incarca()); });

    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignVCenter;
    // Makes the cell function for a column that shows one text field as it is. The key is kept as
    // a bare pointer, so pass string literals only: they live as long as the program, while a
    // temporary's buffer would be gone by the first paint.
    const auto simplu = [](const char16_t *cheie) {
        return [cheie](const QJsonObject &r, int, int rol) {
            return celule_admin::text(rol, [&] { return json::text(r, cheie); });
        };
    };
    // Alpha 0x73 is 115 of 255, about 45 % black.
    const QColor gri(0, 0, 0, 0x73);
    const QFont gros = celule_admin::greutate(QFont::Bold);
    const QFont semigros = celule_admin::greutate(QFont::DemiBold);
    QList<Coloana> elevi{
        {u"Nr."_s, {}, 44, 0, stanga,
         [gri](const QJsonObject &, int rand, int rol) {
             // Rows count from 0, so the first one reads "1.". The explicit QString gives the
             // lambda a real string as its return type even where Qt is built to make + return a
             // string-builder proxy.
             return celule_admin::text(rol, [rand] { return QString(QString::number(rand + 1) + u'.'); }, gri);
         }},
        {u"Elev"_s, u"nume"_s, 0, 3, stanga, simplu(u"nume")},
        {u"CNP"_s, {}, 118, 0, stanga, simplu(u"cnp")},
        {u"Clasa"_s, u"clasa"_s, 130, 0, stanga, simplu(u"clasa")},
        {u"Starea"_s, u"stare"_s, 180, 0, stanga,
         [this](const QJsonObject &r, int, int rol) -> QVariant {
             // The label comes from the server's state map and the colour from the code, so a
             // label can change on the server without touching the colours.
             if (rol == Qt::DisplayRole)
                 return app::_eticheta(m_stare.stari, app::stare(r));
             if (rol == admin_tabel::kRolPastila)
                 return app::_culoare(app::stare(r));
             if (rol == Qt::ToolTipRole) // plain: the table's delayed tooltip shows it literally
                 return app::tooltipStare(r, m_stare.stari);
             return {};
         }},
        {u"Telefoane active"_s, {}, 84, 0, dreapta,
         [gros](const QJsonObject &r, int, int rol) {
             return celule_admin::text(rol, [&] { return numarSauGolApp(_n(r, u"telefoane_active")); }, {}, &gros);
         }},
        {u"Ultima activitate"_s, u"ultima"_s, 150, 0, stanga,
         [](const QJsonObject &r, int, int rol) -> QVariant {
             // Dates are read only for the roles that show them: a paint asks for a dozen.
             if (rol == Qt::ToolTipRole)
                 return app::tooltipUltima(r, ceas::azi());
             // The mark appears only when the web sign-in field holds a readable day; otherwise
             // the role falls through to the empty value at the end.
             if (rol == Qt::DecorationRole && admin_rapoarte::ziServer(r.value(u"ultima_logare_web"_s)))
                 return iconWeb();
             if (rol == Qt::DisplayRole)
                 return app::textUltima(r, ceas::azi());
             // Orange for the inactive state alone; other states keep the table's own text colour.
             if (rol == Qt::ForegroundRole && app::stare(r) == u"inactiv")
                 return QColor(0xFF, 0x6F, 0x00);
             return {};
         }},
        {u"Intrări"_s, {}, 58, 0, dreapta,
         [](const QJsonObject &r, int, int rol) {
             return celule_admin::text(rol, [&] { return numarSauGolApp(_n(r, u"nr_logari")); });
         }},
        {u"Telefon părinte"_s, {}, 110, 0, stanga, simplu(u"telefon")},
        {u"Email părinte"_s, {}, 0, 2, stanga, simplu(u"email")},
    };
    // The fixed columns come first, at positions 0 and 1, and the state columns follow from
    // position 2. _redraw relies on that offset when it renames the headers, so a column added
    // before them has to change it too.
    QList<Coloana> clase{
        {u"Clasa"_s, {}, 0, 2, stanga,
         [semigros](const QJsonObject &r, int, int rol) {
             return celule_admin::text(rol, [&] { return json::text(r, u"clasa"); }, {}, &semigros);
         }},
        {u"Elevi"_s, {}, 60, 0, dreapta,
         [](const QJsonObject &r, int, int rol) {
             return celule_admin::text(rol, [&] { return QString::number(_n(r, u"elevi")); });
         }},
    };
    for (const QString &cod : app::kCoduri) {
        // Code, colour and font are copied into the function because it runs at paint time, after
        // the loop variables are gone. The state code is also the name of the count field in the
        // class record.
        const auto numar = [cod, culoare = app::_culoare(cod), semigros](const QJsonObject &r, int, int rol) {
            return celule_admin::text(rol, [&] { return numarSauGolApp(_n(r, cod)); }, culoare, &semigros);
        };
        // The raw code is only a provisional title; _redraw replaces it with the label from the
        // server's states.
        clase.append({cod, {}, 110, 0, dreapta, numar});
    }
    // The share is a fraction for the bar role and a rounded percentage for the text: 7 active of
    // 25 pupils give 0.28 and "28%". A class with no pupils gives 0 and "0%" instead of dividing
    // by zero. The cast matters, as 7 / 25 in integers would be 0.
    clase.append({u"Folosesc aplicația"_s, {}, 0, 2, stanga, [](const QJsonObject &r, int, int rol) -> QVariant {
                      if (rol != admin_tabel::kRolBara && rol != Qt::DisplayRole)
                          return {};
                      const int total = _n(r, u"elevi");
                      const double parte = total > 0 ? _n(r, u"activ") / static_cast<double>(total) : 0.0;
                      if (rol == admin_tabel::kRolBara)
                          return parte;
                      if (rol == Qt::DisplayRole)
                          return QString(QString::number(std::lround(parte * 100)) + u'%');
                      return {};
                  }});
    clase.append({QString(), {}, 36, 0, Qt::AlignCenter, [](const QJsonObject &, int, int rol) -> QVariant {
                      if (rol == Qt::DecorationRole)
                          return kit::pictograma(u"chevron_right"_s, QColor(0x9E, 0x9E, 0x9E), 18);
                      return {};
                  }});

    // These arrays and the member arrays are indexed by Vedere: pupils at 0, classes at 1. The
    // pages are also added to the stack in that order, so the entries have to move together.
    const QList<Coloana> coloane[] = {elevi, clase};
    const QString numeTabele[] = {u"tabelElevi"_s, u"tabelClase"_s};
    const int inaltimi[] = {38, 40};
    const QString goale[] = {u"Niciun elev activ pentru alegerea făcută."_s, u"Nicio clasă pentru alegerea făcută."_s};
    for (int i = 0; i < 2; ++i) {
        auto *pagina = new QWidget(m_corp.stiva);
        auto *pv = new QVBoxLayout(pagina);
        pv->setContentsMargins(0, 0, 0, 0);
        m_modele[i] = new admin_tabel::ModelRecorduri(coloane[i], this);
        m_tabele[i] = admin_tabel::tabel(m_modele[i], inaltimi[i], 400, numeTabele[i], pagina);
        // The hand cursor tells that a class row can be opened; pupil rows lead nowhere.
        m_tabele[i]->setCursor(i == PeClase ? Qt::PointingHandCursor : Qt::ArrowCursor);
        pv->addWidget(m_tabele[i], 1);
        // Only the pupil page has filters, so only it needs a notice that differs from the plain
        // empty message.
        if (i == PeElevi) {
            m_niciunFiltrat = kit::textSimplu(u"Niciun elev pentru filtrele alese."_s, pagina,
                                             u"color:rgba(0,0,0,0.54);padding:16px;"_s, u"niciunFiltrat"_s);
            m_niciunFiltrat->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            pv->addWidget(m_niciunFiltrat);
        }
        m_gol[i] = kit::textSimplu(goale[i], pagina, u"color:rgba(0,0,0,0.54);"_s, u"gol"_s);
        m_gol[i]->setAlignment(Qt::AlignCenter);
        pv->addWidget(m_gol[i], 1);
        m_corp.stiva->addWidget(pagina);
    }
    // The header starts with the sort held in m_stare, the same values that _actualizeazaVederea
    // passes on when it orders the rows.
    m_modele[PeElevi]->setSortare(m_stare.sortare, m_stare.descrescator);
    admin_tabel::sorteazaLaClicAntet(m_tabele[PeElevi], m_modele[PeElevi], this,
                                     [this](const QString &cheie) { _sorteaza(cheie); });
    // Opening a class row leads to its pupils. The class is handed over by name, the form in which
    // the class filter keeps it.
    admin_tabel::laRandDeschis(m_tabele[PeClase], this,
                               [this](int rand) { _alegeClasa(json::text(m_modele[PeClase]->record(rand), u"clasa")); });
    return m_corp.stiva;
}

// Brings each widget in line with m_stare and ends by refreshing the visible table. It reads the
// state without changing it, so it can be called at any moment after construction, before the
// first reply and during a load as well.
void AdminAplicatieTab::_redraw()
{
    const Stare &s = m_stare;
    m_scop.arata(s.loading, m_context.idClasa.has_value(), s.toataUnitatea);
    admin_tabel::arataButoaneBara(m_butoane, s.loading, s.exporting, !s.elevi.isEmpty(), !s.stari.isEmpty());

    m_rezumatText->setText(u"Elevi activi: "_s + QString::number(s.elevi.size()) + u" · folosesc aplicația: "_s
                           + QString::number(s.index.procentActivi()) + u'%');
    m_rezumatText->show();
    for (int i = 0; i < app::kCoduri.size(); ++i) {
        const QString &cod = app::kCoduri[i];
        QToolButton *chip = m_chipuri[i];
        const int n = s.index.numar(cod);
        // Two states stay visible even at zero; the others appear only when they have pupils. With
        // 0 active and 0 inactive pupils, the "activ" chip shows a 0 and the "inactiv" one is
        // hidden.
        const bool arata = n > 0 || cod == u"activ" || cod == u"neactivat";
        if (arata) {
            const QString eticheta = app::_eticheta(s.stari, cod);
            chip->setText(eticheta + u": "_s + QString::number(n));
            // The check follows the chosen set and not the button's own toggling, so chip and
            // filter agree after each click.
            chip->setChecked(s.stariAlese.contains(cod));
            chip->setToolTip(kit::tooltipSimplu(u"Arată doar elevii cu starea „"_s + eticheta + u"”"_s));
        }
        chip->setVisible(arata);
    }
    m_progres->setVisible(s.loading);
    m_vederi[PeElevi]->setText(u"Pe elevi ("_s + QString::number(s.elevi.size()) + u')');
    m_vederi[PeClase]->setText(u"Pe clase ("_s + QString::number(s.clase.size()) + u')');
    m_vederi[PeElevi]->setChecked(s.vedere == PeElevi);
    m_vederi[PeClase]->setChecked(s.vedere == PeClase);
    // The class filter applies to pupils only, so its label is hidden in the class view although
    // the chosen class is kept for the return.
    m_filtruClasa->setVisible(s.vedere == PeElevi && s.clasa.has_value());
    m_filtruClasaText->setText(u"Doar "_s + s.clasa.value_or(QString()));
    m_cautare->setVisible(s.vedere == PeElevi);
    // State columns start at 2, after the class name and the pupil count, so code 0 renames column
    // 2 and code 1 column 3. It is repeated on each redraw because the labels arrive with the
    // reply.
    for (int i = 0; i < app::kCoduri.size(); ++i)
        m_modele[PeClase]->setTitlu(2 + i, app::_eticheta(s.stari, app::kCoduri[i]));
    _actualizeazaVederea();
}

// Fills only the table in view. The other one may hold older rows until its view is chosen, which
// goes through _redraw and so comes back here.
void AdminAplicatieTab::_actualizeazaVederea()
{
    const Stare &s = m_stare;
    // A false answer means the views are not to be filled now, and the tables keep the rows they
    // had.
    if (!m_corp.arata(s.eroare, s.vedere))
        return;
    if (s.vedere == PeElevi) {
        // The result holds positions in the pupil list, already filtered and sorted. Model and
        // index must therefore come from the same list, which _incarca ensures by replacing both
        // together.
        const QList<int> randuri = app::peElevi(s.index, s.clasa, s.stariAlese, s.cautare, s.sortare, s.descrescator);
        m_modele[PeElevi]->setRanduri(s.elevi, randuri);
        // An empty list counts as "none" only once no load is running, so the empty message does
        // not flash before the reply.
        const bool nimic = s.elevi.isEmpty() && !s.loading;
        m_gol[PeElevi]->setVisible(nimic);
        m_tabele[PeElevi]->setVisible(!nimic);
        // Only loaded pupils can fail the filters: before the first ones come the notice would
        // read as no pupil.
        m_niciunFiltrat->setVisible(!s.elevi.isEmpty() && randuri.isEmpty());
        // With no matching rows the table shrinks to 42 pixels, which lets the notice sit close
        // beneath it; QWIDGETSIZE_MAX takes the limit off again when rows return.
        m_tabele[PeElevi]->setMaximumHeight(randuri.isEmpty() ? 42 : QWIDGETSIZE_MAX);
        return;
    }
    // Classes are neither filtered nor sorted here: three classes give the positions 0, 1, 2, in
    // the order in which they were received.
    QList<int> toate;
    for (int i = 0; i < s.clase.size(); ++i)
        toate.append(i);
    m_modele[PeClase]->setRanduri(s.clase, toate);
    const bool nimic = s.clase.isEmpty() && !s.loading;
    m_gol[PeClase]->setVisible(nimic);
    m_tabele[PeClase]->setVisible(!nimic);
}

// Loads pupils, classes and states for the current scope. The query is built when the call is
// made, so a scope changed afterwards does not alter a request under way. The shared helper gets
// the loading flag, the error and the redraw; the last function here only moves the reply into
// m_stare.
QCoro::Task<> AdminAplicatieTab::_incarca()
{
    // Without a school year there is nothing to ask for, so the tab stays as it is and no error is
    // shown.
    if (m_context.idAn <= 0)
        co_return;
    auto sarcina = admin_tabel::incarca(this, m_cereri, m_stare.loading, m_stare.eroare, [this] { _redraw(); },
                                        ApiService::instance().adminAplicatie(_filtre()), [this](const QJsonObject &date) {
                                            m_stare.elevi = json::looseObjects(date.value(u"elevi"_s));
                                            // Built from the list stored just above, so it has to
                                            // come after it; an index left from the previous list
                                            // would point at the wrong pupils.
                                            m_stare.index = app::indexElevi(m_stare.elevi);
                                            m_stare.clase = json::looseObjects(date.value(u"clase"_s));
                                            m_stare.stari = app::hartaStari(json::looseObjects(date.value(u"stari"_s)));
                                            m_stare.pragZile = app::pragZile(date);
                                            // A reload drops the class filter, while the chosen
                                            // states, the search and the sort order carry on.
                                            m_stare.clasa.reset();
                                        });
    // While the request runs: the web mark's glyph is drawn from the icon font, first used here.
    iconWeb().pixmap(QSize(kLaturaIconWeb, kLaturaIconWeb));
    co_await std::move(sarcina);
}

// Exports the current scope as a workbook through the file dialogs. The chips, the class filter
// and the search are not part of the query, so they do not narrow the file.
QCoro::Task<> AdminAplicatieTab::_excel()
{
    // Read once and copied into the request function, so a scope switched while the export is
    // under way cannot change what is asked for.
    const net::Query filtre = _filtre();
    auto cerere = [filtre]() { return ApiService::instance().adminAplicatieXlsx(filtre); };
    // The name follows the scope of the query sent, even if the scope changes meanwhile.
    auto nume = [propus = app::numeFisier(m_stare.toataUnitatea)]() { return propus; };
    // Only the exporting flag changes, separate from the loading one, so an export does not show
    // the load's progress bar.
    auto ocupat = [this](bool da) {
        m_stare.exporting = da;
        _redraw();
    };
    co_await admin_tabel::salveazaXlsx(this, m_dialoguri, ocupat, cerere, nume);
}

// Explains the states in the order of kCoduri, since the hash holding them has no order of its
// own. Codes the server sent no description for are left out, so before the first reply the list
// is empty.
void AdminAplicatieTab::_legenda()
{
    QList<admin_tabel::RandLegenda> randuri;
    for (const QString &cod : app::kCoduri) {
        const auto it = m_stare.stari.constFind(cod);
        if (it == m_stare.stari.cend())
            continue;
        randuri.append({QString(), app::_eticheta(m_stare.stari, cod), app::_culoare(cod), json::text(*it, u"explicatie")});
    }
    admin_tabel::legenda(
        u"Ce înseamnă starea"_s,
        u"Elevul și părintele intră în aplicație cu același cont (CNP-ul elevului și parola lui), deci nu se pot "
        u"deosebi. „Telefoane active” = telefoanele pe care aplicația a fost deschisă în ultimele "_s
            + QString::number(m_stare.pragZile)
            + u" de zile (de obicei elevul și / sau părintele). Se văd doar telefoanele care au permis notificările "
              u"aplicației. Intrările în cont (din aplicație sau de pe web) se înregistrează din 6 octombrie 2026; "
              u"„Ultima activitate” = cea mai recentă dintre deschiderea aplicației și intrarea în cont."_s,
        randuri, this);
}

void AdminAplicatieTab::_alegeScop(bool toataUnitatea)
{
    // The class scope needs a class; without one the request is ignored and the unit scope stays.
    if (!toataUnitatea && !m_context.idClasa)
        return;
    m_stare.toataUnitatea = toataUnitatea;
    // The switch moves at once, while the rows of the former scope stay until the reply replaces
    // them.
    _redraw();
    kit::ruleazaFundal(_incarca());
}

// No request is needed, because one reply carries both the pupils and the classes.
void AdminAplicatieTab::_alegeVederea(int vedere)
{
    m_stare.vedere = vedere;
    _redraw();
}

void AdminAplicatieTab::_comutaStare(const QString &cod)
{
    // QSet::remove tells whether the code was there: the first click on a state finds nothing and
    // inserts it, the second removes it.
    if (!m_stare.stariAlese.remove(cod))
        m_stare.stariAlese.insert(cod);
    // The states filter pupils only, so a chip clicked in the class view also turns to the pupil
    // view, where its effect can be seen.
    m_stare.vedere = PeElevi;
    _redraw();
}

// Sets the class filter and turns to the pupils. States chosen earlier and the search text stay in
// force, so the list may be shorter than the class.
void AdminAplicatieTab::_alegeClasa(const QString &clasa)
{
    m_stare.clasa = clasa;
    m_stare.vedere = PeElevi;
    _redraw();
}

// The helper updates the sort key and direction in m_stare through references. The header mark and
// the row order are then refreshed from them, each by its own call, and both are needed to stay in
// agreement.
void AdminAplicatieTab::_sorteaza(const QString &coloana)
{
    admin_tabel::sorteaza(m_stare.sortare, m_stare.descrescator, coloana, coloana == u"ultima");
    m_modele[PeElevi]->setSortare(m_stare.sortare, m_stare.descrescator);
    _actualizeazaVederea();
}
