/*
 * Sets up and prints the paper books of the selected school year, for a period the user picks. The
 * constructor builds the fixed part (period, duplex, binding margin, director's name) and starts
 * _incarca, which fetches the print options and lets _deseneaza build one card for teachers and
 * two for other staff. The user's choices live in m_stare: handlers write them there, and the two
 * _actualizeaza methods carry texts, counts and enabled states back to the widgets. Cards are
 * thrown away and rebuilt after a load, so a choice kept only in a card's widget would be lost.
 * _genereaza turns m_stare into a single request and opens the returned PDF in a preview, one
 * print at a time.
 */
#include "screens/condica/condica_print_screen.h"

#include "core/api_service.h"
#include "core/condica/condica_logica.h"
#include "core/condica/condica_prefs.h"
#include "core/sesiune/an_scolar_provider.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_ui.h"
#include "widgets/linie_separare.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/flow_layout.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One colour per card (teachers, educators, auxiliary staff), shared by its badge and its generate
// button; the last one colours the message shown while a print is being made.
const QColor kIndigoPr{0x3F, 0x51, 0xB5};
const QColor kMovPr{0x8E, 0x24, 0xAA};
const QColor kMaroPr{0x79, 0x55, 0x48};
const QColor kAlbastruPr{0x15, 0x65, 0xC0};

// The fixed texts and keys that tell the two staff cards apart, so that _cardPersonal can build
// both. The texts are pointers to UTF-16 literals, turned into QString where they are used.
struct CardPersonalPr
{
    const char16_t *litera;
    QColor culoare;
    const char16_t *titlu;
    const char16_t *descriere;
    // The staff categories the card covers: a structure appears on the card when _coduriCu returns
    // it for these, and _nrLa counts its persons over the same list.
    QStringList categorii;
    // The single category passed to CondicaPersonalScreen. The auxiliary card covers two
    // categories but opens that screen with "auxiliar".
    const char16_t *categoriePersonal;
    // The print type handed to _genereaza, which also picks the card's selection list by comparing
    // it with "educatori".
    const char16_t *tip;
    const char16_t *titluPrint;
    // Suffix of the card's object names, for example "chipEducatori" and "genereazaEducatori",
    // which keeps the two cards' widgets distinguishable.
    const char16_t *nume;
};

// `fel` is 0 for educators and 1 for auxiliary staff, and must be one of these because it indexes
// the array directly. The same numbering selects the ticked list in m_stare and the slot in
// m_genPersonal.
const CardPersonalPr &cardPersonalPr(int fel)
{
    static const CardPersonalPr carduri[2] = {
        {u"B", kMovPr, u"Educatori — nivel preșcolar",
         u"Același format ca la cadrele didactice (ORA · GRUPA · ACTIVITATEA · NUME · SEMNĂTURA), cu DIRECTOR și "
         u"PROFESOR DE SERVICIU. Câte o condică pe fiecare structură.",
         {u"educator"_s}, u"educator", u"educatori", u"Condică educatori", u"Educatori"},
        {u"C", kMaroPr, u"Personal didactic auxiliar și nedidactic",
         u"O pagină pe zi: Nr. · Nume · Funcția · Ora venirii · Semnătura · Ora plecării · Semnătura. Orele le scrie "
         u"fiecare cu pixul, zilnic. Fără profesor de serviciu — semnează doar directorul.",
         {u"auxiliar"_s, u"nedidactic"_s}, u"auxiliar", u"auxiliar", u"Condică auxiliar și nedidactic", u"Auxiliar"}};
    return carduri[fel];
}

QFrame *cardPr(QWidget *parent, const QString &nume)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume);
    kit::suprafata(card, kit::Suprafata::card);
    return card;
}

// The badge with the card's letter, its title and its grey description.
QWidget *antetCardPr(const QString &litera, const QColor &culoare, const QString &titlu, const QString &descriere,
                     QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *insigna = new QLabel(litera, w);
    insigna->setFixedSize(32, 32);
    insigna->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(insigna, culoare, 32);
    // Aligned to the top so that the badge stays beside the title when the description wraps over
    // several lines.
    l->addWidget(insigna, 0, Qt::AlignTop);
    auto *t = new QVBoxLayout;
    t->addWidget(kit::textSimplu(titlu, w, u"font-weight:bold;font-size:15px;"_s));
    t->addWidget(kit::textSimplu(descriere, w, u"color:#757575;"_s));
    l->addLayout(t, 1);
    return w;
}

// A switch row as built by comutatorPr: `rand` goes into a layout and can be hidden as a whole,
// `buton` carries the toggled signal, and `sub` is the grey explanation under it.
struct ComutatorPr
{
    QWidget *rand;
    QCheckBox *buton;
    QLabel *sub;
};

// The starting value is set before the caller can connect to the box, so building a card never
// triggers a change handler. The explanation starts empty: the caller fills it once if it is
// fixed, or _actualizeazaComutatoare does if it depends on the state.
ComutatorPr comutatorPr(const QString &text, const QString &nume, bool valoare, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(0);
    auto *c = new QCheckBox(text, w);
    c->setObjectName(nume);
    c->setChecked(valoare);
    l->addWidget(c);
    auto *sub = kit::textSimplu(QString(), w, u"color:#757575;margin-left:24px;"_s, nume + u"Sub"_s);
    l->addWidget(sub);
    return {w, c, sub};
}

// Created without text, because the label contains the number of selected books;
// _actualizeazaButoane writes it once the cards exist.
QPushButton *butonGenereazaPr(const QColor &culoare, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), QString(), parent);
    b->setObjectName(nume);
    kit::butonInCuloare(b, QColor(culoare));
    return b;
}

// The printed period as it appears in the preview's title.
QString textPerioadaPr(const QDate &de, const QDate &pana)
{
    return condica_admin::fmtRo(de) + u" – "_s + condica_admin::fmtRo(pana);
}

} // namespace

// Only the parts that do not depend on server data are built here. The dates are stored in m_stare
// first, since that is where _genereaza reads them, not from the period button.
CondicaPrintScreen::CondicaPrintScreen(QDate dStart, QDate dStop, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"condicaPrintScreen"_s);
    m_stare.dStart = dStart;
    m_stare.dStop = dStop;
    auto bara = kit::baraComuna(u"Printare condică — structuri și niveluri"_s, this);
    QToolButton *reincarca = kit::butonBara(QString(), u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 20));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    // The order of the pages is fixed: 0 is loading, 1 the error, 2 the content. _deseneaza
    // switches between them by these numbers.
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = condica_ui::eticheta(QString(), m_pagini, u"eroare"_s, u"color:#B71C1C;"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    m_pagini->addWidget(m_eroare);

    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *continut = new QWidget(scroll);
    continut->setObjectName(u"continutPrint"_s);
    // In a wide window the column stops at 860 pixels and the scroll area's alignment centres it
    // at the top.
    continut->setMaximumWidth(860);
    auto *col = new QVBoxLayout(continut);
    col->setSpacing(12);
    scroll->setWidget(continut);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);

    // The period.
    auto *perioada = cardPr(continut, u"cardPerioada"_s);
    auto *pl = new QHBoxLayout(perioada);
    auto *ic = new QLabel(perioada);
    ic->setPixmap(kit::pixmapPictograma(u"print"_s, AppTheme::primary, 22));
    pl->addWidget(ic);
    pl->addWidget(kit::textSimplu(u"An școlar "_s + anScolarProvider().state().labelSelectat()
                                           + u" • perioada de printat"_s,
                                       perioada, u"font-weight:bold;"_s),
                  1);
    m_perioada = new kit::ButonInterval(
        condica_ui::limite(), std::pair{dStart, dStop},
        {.titlu = u"Perioada de printat"_s, .forma = condica_admin::fmtRo, .pictograma = u"date_range"_s}, perioada);
    m_perioada->setObjectName(u"perioada"_s);
    // A new period goes into the state for the next print and into CondicaPrefs as well. Nothing
    // is reloaded, because the request in _incarca depends only on the school year.
    connect(m_perioada, &kit::ButonInterval::ales, this, [this](QDate de, QDate pana) {
        m_stare.dStart = de;
        m_stare.dStop = pana;
        CondicaPrefs::setPerioada(std::pair{de, pana});
    });
    pl->addWidget(m_perioada);
    col->addWidget(perioada);

    // Printing and binding, for every book below.
    auto *legare = cardPr(continut, u"cardIndosariere"_s);
    auto *ll = new QVBoxLayout(legare);
    auto *antet = new QHBoxLayout;
    auto *icl = new QLabel(legare);
    icl->setPixmap(kit::pixmapPictograma(u"folder"_s, QColor(0xF5, 0x7C, 0x00), 22));
    antet->addWidget(icl);
    antet->addWidget(kit::textSimplu(u"Tipărire și îndosariere — pentru toate condicile de mai jos"_s, legare,
                                          u"font-weight:bold;"_s),
                     1);
    ll->addLayout(antet);
    // Set to true without going through the handler, so the default of `fataVerso` in the switches
    // must agree with it. The explanation below is filled by _actualizeazaComutatoare.
    const ComutatorPr fv = comutatorPr(u"Tipărire față-verso"_s, u"fataVerso"_s, true, legare);
    m_fataVerso = fv.buton;
    m_fataVersoSub = fv.sub;
    connect(m_fataVerso, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.comutatoare.fataVerso = on;
        _actualizeazaComutatoare();
    });
    ll->addWidget(fv.rand);
    auto *margine = new QHBoxLayout;
    margine->addWidget(condica_ui::eticheta(u"Marginea de îndosariere (la cotor)"_s, legare));
    m_legare = new QComboBox(legare);
    m_legare->setObjectName(u"legare"_s);
    for (int mm : {20, 25, 30, 35, 40})
        m_legare->addItem(QString::number(mm) + u" mm"_s, mm);
    // Index 2 is 30 mm. The signal is connected only afterwards, so this choice does not reach
    // m_stare and the default of `legare` there must be 30 too. The handler also falls back to 30
    // when no entry is selected.
    m_legare->setCurrentIndex(2);
    connect(m_legare, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_stare.comutatoare.legare = i < 0 ? 30 : m_legare->itemData(i).toInt();
    });
    margine->addWidget(m_legare);
    margine->addStretch(1);
    ll->addLayout(margine);
    ll->addWidget(condica_ui::eticheta(u"Numele directorului (tipărit sub „DIRECTOR\")"_s, legare));
    m_director = new QLineEdit(legare);
    m_director->setObjectName(u"director"_s);
    // textEdited comes only from the user's own edits, so the setText below does not call this
    // handler again. setText moves the cursor to the end; putting it back lets the user correct a
    // letter in the middle of the name.
    connect(m_director, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int poz = m_director->cursorPosition();
        m_director->setText(t.toUpper());
        m_director->setCursorPosition(poz);
    });
    // textChanged, unlike textEdited, also fires for setText, so the name filled in by _incarca
    // reaches the state by the same path as a typed one.
    connect(m_director, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.comutatoare.director = t; });
    ll->addWidget(m_director);
    ll->addWidget(condica_ui::eticheta(u"Completat automat din datele unității. Gol = rămâne linie de completat cu pixul."_s,
                                       legare, {}, u"color:#757575;"_s));
    col->addWidget(legare);

    // An empty container for the cards. _deseneaza clears and refills only this layout, so the
    // period, the margin and the director's name above it survive a reload.
    auto *carduri = new QWidget(continut);
    m_carduri = new QVBoxLayout(carduri);
    m_carduri->setContentsMargins(0, 0, 0, 0);
    m_carduri->setSpacing(12);
    col->addWidget(carduri);
    col->addStretch(1);

    // Runs before any card exists, which is why the method checks the card pointers for null; the
    // duplex explanation is the one label it needs already built.
    _actualizeazaComutatoare();
    kit::ruleazaFundal(_incarca());
}

CondicaPrintScreen::~CondicaPrintScreen() = default;

// Loads the options of the selected school year and redraws twice: at once, to show the loading
// page, and again when the answer is in. The callbacks only store data or the error text, and the
// final _deseneaza decides which page follows from them.
QCoro::Task<> CondicaPrintScreen::_incarca()
{
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().condicaSecPrintOptiuni(anScolarProvider().state().idSelectat),
        [this](const QJsonObject &data) {
            m_stare.optiuni = condica_print::citesteOptiuni(data);
            // Copied into the switches because cererePrint receives those and not the loaded
            // options.
            m_stare.comutatoare.directorCunoscut = m_stare.optiuni.directorCunoscut;
            // A name the user typed stays across reloads.
            if (m_director->text().trimmed().isEmpty())
                m_director->setText(m_stare.optiuni.director);
            // Each successful load replaces the selections with the defaults: the sections given
            // by sectiuniCuOrar and every structure that has staff. Ticks changed by the user
            // before a reload are therefore not kept, unlike the switches and a typed director's
            // name.
            m_stare.sectiuniAlese = condica_print::sectiuniCuOrar(m_stare.optiuni.combinatii);
            m_stare.educatoriAlese = condica_print::_coduriCu(m_stare.optiuni, cardPersonalPr(0).categorii);
            m_stare.auxiliarAlese = condica_print::_coduriCu(m_stare.optiuni, cardPersonalPr(1).categorii);
        },
        [this](const QString &text) { m_stare.eroare = text; });
    // With a false result the coroutine ends without touching the state or the widgets.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarcare = false;
    _deseneaza();
}

// Shows the page that matches m_stare: loading comes before an error, and an error before the
// cards. In the first two cases the old cards are left in place, just not visible.
void CondicaPrintScreen::_deseneaza()
{
    if (m_stare.incarcare) {
        m_pagini->setCurrentIndex(0);
        return;
    }
    if (m_stare.eroare) {
        m_eroare->setText(*m_stare.eroare);
        m_pagini->setCurrentIndex(1);
        return;
    }
    kit::goleste(m_carduri);
    // The list is filled by appending while the cards are built, so it must be emptied with them;
    // otherwise _actualizeazaComutatoare would go through check boxes of the discarded cards. The
    // single pointers need no reset, as the builders overwrite them.
    m_alfabetic.clear();
    m_alfabeticSub.clear();
    QWidget *p = m_carduri->parentWidget();
    m_carduri->addWidget(_cardCadre(p));
    m_carduri->addWidget(_cardPersonal(p, 0));
    m_carduri->addWidget(_cardPersonal(p, 1));
    // Both updates must follow all three cards: once m_genCadre is set, _actualizeazaButoane also
    // writes to both staff buttons without checking them.
    _actualizeazaComutatoare();
    _actualizeazaButoane();
    m_pagini->setCurrentIndex(2);
}

// Builds the teachers' card from the loaded sections and the current switches. With no sections it
// shows a message in place of the list, but the switches and the button are still made; the button
// stays disabled because its count is 0.
QWidget *CondicaPrintScreen::_cardCadre(QWidget *parent)
{
    auto *card = cardPr(parent, u"cardCadre"_s);
    auto *l = new QVBoxLayout(card);
    l->addWidget(antetCardPr(
        u"A"_s, kIndigoPr, u"Cadre didactice — primar, gimnazial, liceal, postliceal"_s,
        u"Din orarul condicii. Pentru fiecare rând bifat iese o condică separată (o pagină pe zi, cu DIRECTOR și PROFESOR "
        u"DE SERVICIU), toate într-un singur PDF. În zilele de vacanță (în afara modulelor de curs) pagina zilei are un "
        u"rând pentru fiecare cadru din condică, pentru activitatea desfășurată în școală."_s,
        card));
    const QList<QJsonObject> &sectiuni = m_stare.optiuni.combinatii;
    if (sectiuni.isEmpty()) {
        l->addWidget(kit::textSimplu(u"Nu am găsit clase (primar–postliceal) în baza de elevi pentru acest an școlar."_s,
                                          card, u"color:#757575;"_s, u"faraClase"_s));
    } else {
        auto *butoane = new QHBoxLayout;
        auto *tot = new QPushButton(u"Bifează tot"_s, card);
        tot->setObjectName(u"bifeazaTot"_s);
        auto *nimic = new QPushButton(u"Debifează tot"_s, card);
        nimic->setObjectName(u"debifeazaTot"_s);
        butoane->addWidget(tot);
        butoane->addWidget(nimic);
        butoane->addStretch(1);
        l->addLayout(butoane);
        QList<QCheckBox *> casute;
        for (const QJsonObject &s : sectiuni) {
            const QString cheie = condica_print::_cheieSectiune(s);
            auto *c = new QCheckBox(condica_print::titluSectiune(s), card);
            c->setObjectName(u"sectiune"_s);
            c->setProperty("cheie", cheie);
            c->setChecked(m_stare.sectiuniAlese.contains(cheie));
            // Removing the key before adding it keeps it in the list at most once. The list ends
            // up in the order of the clicks, which does no harm because the readers go through the
            // sections and only ask whether a key is in it.
            connect(c, &QCheckBox::toggled, this, [this, cheie](bool on) {
                m_stare.sectiuniAlese.removeAll(cheie);
                if (on)
                    m_stare.sectiuniAlese.append(cheie);
                _actualizeazaButoane();
            });
            l->addWidget(c);
            // A section with no class in the timetable gets its subtitle in red instead of grey,
            // but it can still be ticked.
            const bool cuOrar = condica_print::_int(s.value(u"nr_clase_cu_orar"_s)) > 0;
            l->addWidget(kit::textSimplu(condica_print::subtitluSectiune(s), card,
                                              cuOrar ? u"color:#757575;margin-left:24px;"_s
                                                     : u"color:#D32F2F;margin-left:24px;"_s,
                                              u"subtitluSectiune"_s));
            casute.append(c);
        }
        // Each box that really changes emits toggled, so the handlers above update the selection
        // and the count, and boxes already ticked do nothing. The copied pointers stay valid as
        // long as the button, since both belong to the same card.
        connect(tot, &QPushButton::clicked, this, [casute] {
            for (QCheckBox *c : casute)
                c->setChecked(true);
        });
        connect(nimic, &QPushButton::clicked, this, [casute] {
            for (QCheckBox *c : casute)
                c->setChecked(false);
        });
    }
    if (!m_stare.optiuni.neincadrate.isEmpty())
        l->addWidget(kit::textSimplu(condica_print::avertismentNeincadrate(m_stare.optiuni.neincadrate), card,
                                          u"color:#E65100;"_s, u"neincadrate"_s));
    l->addWidget(kit::linieSeparare(card));
    const ComutatorPr pix = comutatorPr(u"Pentru semnare cu stiloul"_s, u"pix"_s, m_stare.comutatoare.pix, card);
    m_pixSub = pix.sub;
    connect(pix.buton, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.comutatoare.pix = on;
        _actualizeazaComutatoare();
    });
    l->addWidget(pix.rand);
    const ComutatorPr vac = comutatorPr(u"În zilele de vacanță scrie automat „Activitate în școală”"_s, u"vacantaText"_s,
                                        m_stare.comutatoare.vacantaText, card);
    vac.buton->setIcon(kit::pictograma(u"beach_access"_s, QColor(0x00, 0x89, 0x7B), 18));
    // The whole row is remembered, not just the box, because the holiday option is shown only
    // while signing by pen is on.
    m_randVacanta = vac.rand;
    m_vacantaSub = vac.sub;
    connect(vac.buton, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.comutatoare.vacantaText = on;
        _actualizeazaComutatoare();
    });
    l->addWidget(vac.rand);
    m_genCadre = butonGenereazaPr(kIndigoPr, u"genereazaCadre"_s, card);
    connect(m_genCadre, &QPushButton::clicked, this,
            [this] { kit::ruleazaFundal(_genereaza(u"cadre"_s, u"Condică cadre didactice"_s)); });
    l->addWidget(m_genCadre, 0, Qt::AlignRight);
    return card;
}

// Builds one of the two staff cards. It has three forms: a message when the staff table is
// missing, chips when at least one structure has persons, or a hint to add some. The two buttons
// at the bottom exist in each form.
QWidget *CondicaPrintScreen::_cardPersonal(QWidget *parent, int fel)
{
    const CardPersonalPr &d = cardPersonalPr(fel);
    const QString nume = QString::fromUtf16(d.nume);
    auto *card = cardPr(parent, u"card"_s + nume);
    auto *l = new QVBoxLayout(card);
    l->addWidget(antetCardPr(QString::fromUtf16(d.litera), d.culoare, QString::fromUtf16(d.titlu),
                             QString::fromUtf16(d.descriere), card));
    const bool tabela = m_stare.optiuni.arePersonal;
    const QStringList coduri = condica_print::_coduriCu(m_stare.optiuni, d.categorii);
    QStringList &alese = fel == 0 ? m_stare.educatoriAlese : m_stare.auxiliarAlese;
    if (!tabela) {
        l->addWidget(kit::textSimplu(
            u"Tabela condica_personal nu există încă în baza județului — rulați _SQL_06_condica_personal.sql, apoi "
            u"reîncărcați."_s,
            card, u"color:#D32F2F;"_s, u"faraTabela"_s));
    } else if (!coduri.isEmpty()) {
        // One checkable chip per structure, with its number of persons over the card's categories:
        // 3 auxiliary and 2 non-teaching persons show as "(5)".
        auto *chips = new QWidget(card);
        auto *flux = new kit::FlowLayout(chips, 8);
        for (const QString &cod : coduri) {
            auto *chip = new QPushButton(condica_print::_numeStructura(m_stare.optiuni.structuri, cod) + u"  ("_s
                                             + QString::number(condica_print::_nrLa(m_stare.optiuni.numar, d.categorii, cod))
                                             + u")"_s,
                                         chips);
            chip->setObjectName(u"chip"_s + nume);
            chip->setProperty("cod", cod);
            chip->setCheckable(true);
            chip->setChecked(alese.contains(cod));
            // A single argument fills both places marked %1, so background and border match; for
            // educators the colour name is "#8e24aa".
            chip->setStyleSheet(u"QPushButton{border:1px solid #BDBDBD;border-radius:14px;padding:4px 12px;background:white;color:#212121;}"
                                u"QPushButton:checked{background:%1;color:white;border-color:%1;}"_s.arg(d.culoare.name()));
            // The list is chosen from `fel` when the signal arrives, so the lambda holds no
            // reference to a local variable of this method.
            connect(chip, &QPushButton::toggled, this, [this, fel, cod](bool on) {
                QStringList &lista = fel == 0 ? m_stare.educatoriAlese : m_stare.auxiliarAlese;
                lista.removeAll(cod);
                if (on)
                    lista.append(cod);
                _actualizeazaButoane();
            });
            flux->addWidget(chip);
        }
        l->addWidget(chips);
    } else {
        l->addWidget(kit::textSimplu(u"Nu este introdusă nicio persoană. Apăsați „Personal…\" ca să le adăugați."_s,
                                          card, u"color:#757575;"_s, u"faraPersoane"_s));
    }
    // Without persons there is nothing to order or to split by hours, so the switches are left
    // out; their values remain in m_stare.
    if (tabela && !coduri.isEmpty()) {
        if (fel == 0) {
            const ComutatorPr ore =
                comutatorPr(u"Un rând pentru fiecare oră"_s, u"peOre"_s, m_stare.comutatoare.peOre, card);
            ore.sub->setText(u"Oprit = un singur rând pe zi pentru fiecare educator, cu intervalul (ex. 8–13)"_s);
            // Only the state changes here, because the explanation under this switch is the same
            // for on and off.
            connect(ore.buton, &QCheckBox::toggled, this, [this](bool on) { m_stare.comutatoare.peOre = on; });
            l->addWidget(ore.rand);
        }
        const ComutatorPr alf = comutatorPr(u"Ordonare alfabetică după nume"_s, u"alfabetic"_s + nume,
                                            m_stare.comutatoare.alfabetic, card);
        alf.sub->setText(u"Oprit = ordinea în care au fost așezate persoanele la „Personal…”"_s);
        // The choice is common to both staff cards, so after storing it the update also sets the
        // box on the other card.
        connect(alf.buton, &QCheckBox::toggled, this, [this](bool on) {
            m_stare.comutatoare.alfabetic = on;
            _actualizeazaComutatoare();
        });
        m_alfabetic.append(alf.buton);
        l->addWidget(alf.rand);
    }
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    auto *personal = new QPushButton(kit::pictograma(u"people"_s, d.culoare, 18), u"Personal…"_s, card);
    personal->setObjectName(u"personal"_s + nume);
    // Enabled even when there are no persons yet, since this is the way to add the first ones;
    // only a missing table blocks it.
    personal->setEnabled(tabela);
    const QString categorie = QString::fromUtf16(d.categoriePersonal);
    connect(personal, &QPushButton::clicked, this, [this, categorie] { _deschidePersonal(categorie); });
    jos->addWidget(personal);
    QPushButton *gen = butonGenereazaPr(d.culoare, u"genereaza"_s + nume, card);
    const QString tip = QString::fromUtf16(d.tip);
    const QString titlu = QString::fromUtf16(d.titluPrint);
    connect(gen, &QPushButton::clicked, this, [this, tip, titlu] { kit::ruleazaFundal(_genereaza(tip, titlu)); });
    m_genPersonal[fel] = gen;
    jos->addWidget(gen);
    l->addLayout(jos);
    return card;
}

// Brings the explanations, the holiday row and the alphabetical boxes in line with the switches.
// It may be called at any time after the duplex label exists, and calling it again changes
// nothing.
void CondicaPrintScreen::_actualizeazaComutatoare()
{
    const condica_print::Comutatoare &c = m_stare.comutatoare;
    m_fataVersoSub->setText(c.fataVerso ? u"Marginea lată e mereu la cotor: în stânga pe față, în dreapta pe verso. "
                                          u"Fiecare condică începe pe o foaie nouă."_s
                                        : u"Tipărire pe o singură față: marginea lată e în stânga pe toate paginile."_s);
    if (m_pixSub)
        m_pixSub->setText(c.pix ? u"Coloana SEMNĂTURA rămâne goală (fără cod QR)"_s
                                : u"Cu semnăturile digitale din aplicație (cod QR de verificare)"_s);
    // Hiding the row does not change `vacantaText`, so the user finds the earlier choice when pen
    // signing is turned on again.
    if (m_randVacanta)
        m_randVacanta->setVisible(c.pix);
    if (m_vacantaSub)
        m_vacantaSub->setText(c.vacantaText
                                  ? u"Pe rândul fiecărui cadru apare „Activitate în școală”; cadrul prezent doar semnează."_s
                                  : u"Coloana activității rămâne goală: cadrul prezent scrie cu pixul ce a lucrat, apoi semnează."_s);
    // Both cards show the one alphabetical choice.
    for (QCheckBox *a : std::as_const(m_alfabetic)) {
        // Without the blocker, setting the other card's box would emit toggled and enter this
        // method again from within the loop.
        const QSignalBlocker blocat(a);
        a->setChecked(c.alfabetic);
    }
}

// Writes the number of selected books on the three buttons and enables those that can print. While
// a print is running all three stay disabled, including buttons rebuilt by a reload in the
// meantime, because the flag is read from m_stare.
void CondicaPrintScreen::_actualizeazaButoane()
{
    if (!m_genCadre)
        return;
    const bool liber = !m_stare.genereaza;
    // Counts the offered sections that are ticked, not the length of the selection list, using the
    // same test as _genereaza. With 5 sections offered and 2 of them ticked the button shows
    // "Generează (2)", and 2 keys are sent.
    int nrSectiuni = 0;
    for (const QJsonObject &s : std::as_const(m_stare.optiuni.combinatii))
        nrSectiuni += m_stare.sectiuniAlese.contains(condica_print::_cheieSectiune(s)) ? 1 : 0;
    m_genCadre->setText(u"Generează ("_s + QString::number(nrSectiuni) + u")"_s);
    m_genCadre->setEnabled(liber && nrSectiuni > 0);
    for (int fel = 0; fel < 2; ++fel) {
        const QStringList coduri = condica_print::_coduriCu(m_stare.optiuni, cardPersonalPr(fel).categorii);
        const QStringList &alese = fel == 0 ? m_stare.educatoriAlese : m_stare.auxiliarAlese;
        int n = 0;
        for (const QString &c : coduri)
            n += alese.contains(c) ? 1 : 0;
        m_genPersonal[fel]->setText(u"Generează ("_s + QString::number(n) + u")"_s);
        m_genPersonal[fel]->setEnabled(liber && m_stare.optiuni.arePersonal && n > 0);
    }
}

// Opens the staff screen for one category. The callback loads the options again, so structures and
// counts follow what was edited there; the ticks return to their defaults with it.
void CondicaPrintScreen::_deschidePersonal(const QString &categorie)
{
    kit::deschide([categorie](QWidget *parent) { return new CondicaPersonalScreen(categorie, parent); }, this,
                       [this] { kit::ruleazaFundal(_incarca()); });
}

// Requests the PDF for one type of book and opens the preview. The parameters are taken by value
// because the coroutine outlives the button's click handler, and references could be dangling
// after the wait.
QCoro::Task<> CondicaPrintScreen::_genereaza(QString tip, QString titlu)
{
    if (m_stare.genereaza)
        co_return;
    // Set before the first suspension, so that a second click finds it already true and returns
    // above.
    m_stare.genereaza = true;
    _actualizeazaButoane();
    kit::snack(this, u"Se generează condica…"_s, kAlbastruPr);
    // The screen can be closed while the server works. After the co_await, members may be used
    // only when this pointer is still set.
    QPointer<CondicaPrintScreen> self(this);
    // Going through the loaded options puts the keys in the order of the cards, not of the clicks:
    // with P, G, L offered and L ticked before P, the result is P, L. Keys that are no longer
    // offered drop out.
    QStringList sectiuni;
    for (const QJsonObject &s : std::as_const(m_stare.optiuni.combinatii))
        if (m_stare.sectiuniAlese.contains(condica_print::_cheieSectiune(s)))
            sectiuni.append(condica_print::_cheieSectiune(s));
    QStringList structuri;
    // Every type other than "educatori" gives 1, "cadre" included; cererePrint receives the type
    // together with both lists.
    const int fel = tip == u"educatori" ? 0 : 1;
    const QStringList &alese = fel == 0 ? m_stare.educatoriAlese : m_stare.auxiliarAlese;
    for (const QString &c : condica_print::_coduriCu(m_stare.optiuni, cardPersonalPr(fel).categorii))
        if (alese.contains(c))
            structuri.append(c);
    const condica_print::CererePrint cerere = condica_print::cererePrint(tip, m_stare.comutatoare, sectiuni, structuri);
    // Copied before the wait, since the period button stays usable; the preview's title must name
    // the period that was printed, not one picked later.
    const QDate de = m_stare.dStart;
    const QDate pana = m_stare.dStop;
    try {
        QCoro::Task<QByteArray> tiparire = ApiService::instance().condicaSecPdfBytes(
            condica_admin::fmtApi(de), condica_admin::fmtApi(pana), anScolarProvider().state().idSelectat, cerere.pix,
            cerere.optiuni);
        QByteArray pdf = co_await std::move(tiparire);
        if (self) {
            const QString t = titlu + u' ' + textPerioadaPr(de, pana);
            // The bytes and the title are captured by value, so the preview does not depend on
            // this coroutine's frame.
            kit::deschide([pdf, t](QWidget *parent) { return new CondicaPdfPreview(pdf, t, parent); });
        }
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), kit::kRosu);
    }
    if (!self)
        co_return;
    // Reached after success and after an error alike, so a failed print does not leave the buttons
    // disabled.
    m_stare.genereaza = false;
    _actualizeazaButoane();
}
