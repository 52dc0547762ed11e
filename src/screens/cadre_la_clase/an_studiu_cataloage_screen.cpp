/*
 * Shows the classes of the selected school year as cards, and lets the secretariat create, open,
 * lock and give a study year to their catalogues, singly or in bulk. Clicks start coroutines
 * through _porneste. A write goes to the server, shows a message and then runs _load, which
 * refills m_stare; _deseneaza builds the page from that state, so no write patches a row locally.
 * The screen can be destroyed while a coroutine is suspended, so after an await members are
 * touched behind a QPointer check or once kit::raspunsPentru has given a value. The dialog gathers
 * the ticked header fields, and _uniformizeaza supplies the function that saves them while it is
 * still open.
 */
#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/cadre_la_clase/catalog_ordine_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/raspuns_ecran.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/lista_carduri.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
namespace co = catalog_ordine;
using namespace catalog_ordine_ui;

namespace {

const QColor kPortocaliuInchis(0xEF, 0x6C, 0x00);
const QColor kPortocaliuDeschis(0xFF, 0xF3, 0xE0);
const QColor kRosuInchis(0xD3, 0x2F, 0x2F);
const QColor kVerdeInchis(0x2E, 0x7D, 0x32);

} // namespace

// ---- the uniformising dialog

DialogUniformizare::DialogUniformizare(const QJsonObject &campuri, int nrCataloage, QWidget *parent)
    : kit::DialogSalvabil(parent)
{
    // The dialog makes no server call of its own: its owner passes the survey in and installs the
    // saving function. nrCataloage serves just the title and the button text.
    setObjectName(u"dialogUniformizare"_s);
    setWindowTitle(u"Uniformizează antetele ("_s + QString::number(nrCataloage) + u" cataloage)"_s);
    setMinimumWidth(620);
    auto *root = new QVBoxLayout(this);
    auto *titlu = new QHBoxLayout;
    auto *ic = new QLabel(this);
    ic->setPixmap(kit::pixmapPictograma(u"content_copy"_s, kIndigoCo, 22));
    titlu->addWidget(ic);
    titlu->addWidget(kit::textSimplu(windowTitle(), this, u"font-weight:bold;font-size:13pt;"_s, u"titluUniformizare"_s), 1);
    root->addLayout(titlu);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    QLabel *explicatie = kit::textSimplu(u"Bifează câmpurile pe care vrei să le faci IDENTICE în toate cataloagele unității și "
                                         u"pune valoarea dorită (precompletată cu cea majoritară). Câmpurile nebifate nu sunt "
                                         u"atinse."_s,
                                         pagina, {}, u"explicatieUniformizare"_s);
    kit::fontLaMarime(explicatie, 13);
    l->addWidget(explicatie);
    // One row per uniform field: tick box, edit prefilled with the majority value, and a line on
    // the variants found. The edit's object name is the bare key, while the box and the variants
    // line carry prefixes, so the three stay distinguishable under one key.
    for (const co::CampUniform &c : co::campuriUniforme()) {
        auto *rand = new QHBoxLayout;
        auto *bifa = new QCheckBox(pagina);
        bifa->setObjectName(u"bifa_"_s + c.cheie);
        bifa->setAccessibleName(c.eticheta);
        rand->addWidget(bifa, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        v->addWidget(new QLabel(c.eticheta, pagina));
        auto *text = new QLineEdit(co::majoritar(campuri, c.cheie), pagina);
        text->setObjectName(c.cheie);
        // Matches the unticked box at the start; from then on _actualizeaza keeps the two in step.
        text->setReadOnly(true);
        text->installEventFilter(this);
        v->addWidget(text);
        const co::LinieVariante linie = co::linieVariante(campuri, c.cheie);
        QLabel *variante = kit::textSimplu(linie.text, pagina, linie.avertisment ? u"color:#EF6C00;"_s : u"color:#388E3C;"_s,
                                           u"variante_"_s + c.cheie);
        kit::fontLaMarime(variante, 11);
        v->addWidget(variante);
        rand->addLayout(v, 1);
        l->addLayout(rand);
        m_randuri.append({c.cheie, bifa, text});
        // The slot uses m_aplica, which is created after this loop, so no box may change state
        // before the button exists.
        connect(bifa, &QCheckBox::toggled, this, &DialogUniformizare::_actualizeaza);
    }
    scroll->setWidget(pagina);
    root->addWidget(scroll, 1);
    QLabel *eroare = kit::eroareSalvare(this);
    root->addWidget(eroare);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunț"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunt"_s);
    m_aplica = butoane->addButton(u"Aplică pe toate cele "_s + QString::number(nrCataloage) + u" cataloage"_s,
                                  QDialogButtonBox::AcceptRole);
    m_aplica->setObjectName(u"aplica"_s);
    m_aplica->setIcon(kit::pictograma(u"content_copy"_s, kIndigoCo, 18));
    setLocSalvare(m_aplica, eroare);
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(butoane);
    // No box has been toggled yet, so the first state is set by hand: with all ticks clear, the
    // apply button starts disabled.
    _actualizeaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_aplica);
}

bool DialogUniformizare::eventFilter(QObject *obj, QEvent *event)
{
    // A tap on an unticked field ticks it, which makes it editable.
    if (event->type() == QEvent::MouseButtonPress)
        for (const Rand &r : std::as_const(m_randuri))
            if (r.text == obj && !r.bifa->isChecked())
                r.bifa->setChecked(true);
    // The press is not swallowed. setChecked has already run _actualizeaza through the toggled
    // signal, so by the time the same press reaches the edit it is writable and the cursor can
    // land where the user clicked.
    return QDialog::eventFilter(obj, event);
}

// Goes through setChecked, so the edit's lock and the apply button follow by signal just as for a
// click. An unknown key changes nothing, and setting the state a box already has emits nothing.
void DialogUniformizare::bifeaza(const QString &cheie, bool bifat)
{
    for (const Rand &r : std::as_const(m_randuri))
        if (r.cheie == cheie)
            r.bifa->setChecked(bifat);
}

// Returns the edit still owned by the dialog's page, or nullptr for an unknown key, which the
// caller must check.
QLineEdit *DialogUniformizare::camp(const QString &cheie) const
{
    for (const Rand &r : m_randuri)
        if (r.cheie == cheie)
            return r.text;
    return nullptr;
}

// Recomputes everything from the boxes instead of counting changes: with two ticks, clearing one
// leaves the button on and clearing the second turns it off. Unticking does not reset the text, so
// a typed value is there again when the box is ticked once more.
void DialogUniformizare::_actualizeaza()
{
    bool oricare = false;
    for (const Rand &r : std::as_const(m_randuri)) {
        r.text->setReadOnly(!r.bifa->isChecked());
        oricare = oricare || r.bifa->isChecked();
    }
    m_aplica->setEnabled(oricare);
}

// Each row is passed on, ticked or not. An unticked row becomes nullopt, while a ticked row with
// an emptied edit becomes a present but empty string, so co::valoriUniforme can tell a field to
// leave alone from one that was cleared.
QJsonObject DialogUniformizare::valori() const
{
    QList<std::pair<QString, std::optional<QString>>> campuri;
    for (const Rand &r : m_randuri)
        campuri.append({r.cheie, r.bifa->isChecked() ? std::optional<QString>(r.text->text()) : std::nullopt});
    return co::valoriUniforme(campuri);
}

// ---- the screen

AnStudiuCataloageScreen::AnStudiuCataloageScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"anStudiuCataloageScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titlu = bara.titlu;
    m_reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 20));
    connect(m_reincarca, &QToolButton::clicked, this, [this] { _porneste(_load()); });
    bara.layout->addStretch();
    bara.layout->addWidget(m_reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // This label and m_pagina share the column, and _deseneaza shows exactly one of them,
    // depending on whether a year is selected.
    m_faraAn = kit::textSimplu(u"Selectează întâi anul școlar din meniu."_s, this, {}, u"faraAn"_s);
    m_faraAn->setAlignment(Qt::AlignCenter);
    root->addWidget(m_faraAn, 1);
    m_pagina = new QWidget(this);
    auto *l = new QVBoxLayout(m_pagina);
    l->setContentsMargins(16, 16, 16, 16);
    _buildBenzi(l);
    m_progres = new QProgressBar(m_pagina);
    m_progres->setObjectName(u"seIncarca"_s);
    // A range of 0 to 0 turns the bar into a busy indicator, as a single request has no progress
    // to measure.
    m_progres->setRange(0, 0);
    m_progres->setMaximumHeight(4);
    m_progres->setTextVisible(false);
    l->addWidget(m_progres);
    m_faraClase = kit::textSimplu(u"Nicio clasă pe anul selectat (verifică importul SIIIR)."_s, m_pagina, {}, u"faraClase"_s);
    l->addWidget(m_faraClase);
    m_lista = new kit::ListaCarduri(m_pagina);
    m_lista->setObjectName(u"listaCataloageAn"_s);
    m_lista->setAccessibleName(u"Cataloagele claselor"_s);
    l->addWidget(m_lista, 1);
    root->addWidget(m_pagina, 1);
    connect(m_lista, &kit::ListaCarduri::actiune, this, &AnStudiuCataloageScreen::_actiune);
    // A click or Enter on a class opens its editor (or generates the missing catalogue).
    connect(m_lista, &kit::ListaCarduri::deschide, this, &AnStudiuCataloageScreen::_deschideRand);
    anScolarProvider().watch(this, [this](const AnScolarState &) {
        _titlu();
        _deseneaza();
    });
    _titlu();
    _deseneaza();
    // The first load waits for the event loop, so it starts after construction has finished, and
    // the year is checked at that moment. With the screen as context object, the timer is dropped
    // if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (_idAn() > 0)
            _porneste(_load());
    });
}

// Read afresh from the provider on each call; zero or less means that no year is selected. A task
// that needs the same year on both sides of a suspension must keep a copy, as _uniformizeaza does.
int AnStudiuCataloageScreen::_idAn() const
{
    return anScolarProvider().state().idSelectat;
}

// The bridge from signals, which cannot await, to coroutines. A QCoro task starts eagerly, so its
// body has already run up to the first suspension when it arrives here; _load, for instance, has
// already shown the busy bar. Tasks called from other tasks are awaited directly instead.
void AnStudiuCataloageScreen::_porneste(QCoro::Task<> task)
{
    kit::ruleazaFundal(std::move(task));
}

void AnStudiuCataloageScreen::_titlu()
{
    const AnScolarState &an = anScolarProvider().state();
    m_titlu->setText(an.idSelectat > 0 ? u"Cataloagele claselor (secretar)   ·   anul "_s + an.labelSelectat() + u" (id "_s
                                             + QString::number(an.idSelectat) + u')'
                                       : u"Cataloagele claselor (secretar)"_s);
    m_reincarca->setEnabled(an.idSelectat > 0);
}

// A screen that is not visible stays silent: neither the message nor the signal goes out. Both
// successes and errors pass through here.
void AnStudiuCataloageScreen::_msg(const co::Mesaj &mesaj)
{
    if (!isVisible())
        return;
    arata(this, mesaj);
    // The parameter has the same name as the signal and hides it, hence the explicit this.
    Q_EMIT this->mesaj(mesaj.text);
}

void AnStudiuCataloageScreen::_eroare(const std::exception &e)
{
    _msg({mesajEroare(e), co::Mesaj::Ton::Rosu});
}

// Fetches the whole list and swaps it in once the reply has come, so a failed request leaves the
// earlier rows and flags in place. Without a selected year it returns before touching any state.
QCoro::Task<> AnStudiuCataloageScreen::_load()
{
    const int idAn = _idAn();
    if (idAn <= 0)
        co_return;
    QPointer<AnStudiuCataloageScreen> self(this);
    // Numbers the requests so that the latest wins. If a reload takes number 5 and another takes 6
    // before the first reply, the reply to 5 finds m_cerere at 6 and gives up, leaving the rows
    // and the busy bar to request 6.
    const quint64 cerere = ++m_cerere;
    m_stare.loading = true;
    _deseneaza();
    try {
        const QJsonObject date = co_await ApiService::instance().catOrdineLista(idAn);
        // self has to be tested first, because the comparison after it already reads a member of
        // the screen.
        if (!self || cerere != m_cerere)
            co_return;
        m_stare.randuri.clear();
        for (const QJsonValue &v : date.value(u"clase"_s).toArray())
            m_stare.randuri.append(v.toObject());
        m_stare.nivelScriibil = co::flagDa(date.value(u"has_nivel"_s));
        m_stare.blocareDisponibila = co::flagDa(date.value(u"has_blocare"_s));
    } catch (const std::exception &e) {
        // The error of an overtaken request is dropped, since a newer one will report its own
        // outcome.
        if (self && cerere == m_cerere)
            _eroare(e);
    }
    // Tested again because the failure path falls through to here, where a dead screen or an
    // overtaken request must not switch off the busy bar.
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    _deseneaza();
    // Sent after a failed load as well as a successful one, so it means that loading has ended,
    // not that the rows are new.
    Q_EMIT incarcat();
}

// Rebuilds the whole page from m_stare and can be called at any time. Cards are appended in the
// order of m_stare.randuri, so card number i is row number i; _actiune and _deschideRand depend on
// that when they turn a card's index into a row.
void AnStudiuCataloageScreen::_deseneaza()
{
    const bool cuAn = _idAn() > 0;
    m_faraAn->setVisible(!cuAn);
    m_pagina->setVisible(cuAn);
    if (!cuAn)
        return;
    _arataBenzi();
    // The rows stay in view while a reload runs, so that the keyboard keeps its place.
    m_progres->setVisible(m_stare.loading);
    // While loading with no rows, just the busy bar shows; the empty-year text waits until loading
    // has ended, so it does not flash up before the first reply.
    m_faraClase->setVisible(!m_stare.loading && m_stare.randuri.isEmpty());
    m_lista->setVisible(!m_stare.randuri.isEmpty());
    QList<kit::RandCard> carduri;
    carduri.reserve(m_stare.randuri.size());
    for (const QJsonObject &r : std::as_const(m_stare.randuri))
        carduri.append(_card(r));
    m_lista->setRanduri(std::move(carduri));
    m_lista->arataRanduri();
}

// Creates the bands once; their enabled states, counts and colours are set later by _arataBenzi on
// each redraw. The widgets that change there are kept as members, the others stay local.
void AnStudiuCataloageScreen::_buildBenzi(QVBoxLayout *l)
{
    auto *banda = new QFrame(m_pagina);
    banda->setObjectName(u"bandaExplicativa"_s);
    kit::suprafataInCuloare(banda, kIndigoDeschisCo);
    auto *bl = new QVBoxLayout(banda);
    bl->addWidget(kit::textSimplu(u"Aici faci TOT ce ar face dirigintele, clasă cu clasă: „Generează catalogul\" la clasele portocalii "
                           u"(fără catalog), apoi ✎ repartizezi profesorii pe coloane și completezi antetul. Tot aici setezi "
                           u"„anul de studiu\" (foaia matricolă) — se propagă în discipline."_s,
                           banda));
    auto *bb = new QHBoxLayout;
    auto *uniform = new QPushButton(kit::pictograma(u"content_copy"_s, Qt::white, 18), u"Uniformizează antetele"_s, banda);
    uniform->setObjectName(u"uniformizeaza"_s);
    kit::butonInCuloare(uniform, QColor(0x3F51B5));
    uniform->setToolTip(u"Fă IDENTICE în toate cataloagele câmpurile care se repetă\n(ministerul, unitatea, directorul, "
                        u"secretarul…) — bifezi ce vrei,\npui valoarea pe moment, se aplică peste tot. Opțional."_s);
    connect(uniform, &QPushButton::clicked, this, [this] { _porneste(_uniformizeaza()); });
    bb->addWidget(uniform);
    m_auto = new QPushButton(kit::pictograma(u"auto_fix_high"_s, Qt::white, 18), u"Auto-completează din denumire"_s, banda);
    m_auto->setObjectName(u"autoCompleteaza"_s);
    connect(m_auto, &QPushButton::clicked, this, [this] { _porneste(_auto()); });
    bb->addWidget(m_auto);
    bb->addStretch();
    bl->addLayout(bb);
    l->addWidget(banda);
    m_faraNivel = kit::textSimplu(u"⚠️ Coloana nivel_studiu nu există pe acest județ — funcția nu poate scrie."_s, m_pagina, u"color:#D32F2F;"_s, u"faraNivel"_s);
    l->addWidget(m_faraNivel);

    m_bandaBlocare = new QFrame(m_pagina);
    m_bandaBlocare->setObjectName(u"bandaBlocare"_s);
    auto *bk = new QHBoxLayout(m_bandaBlocare);
    m_iconBlocare = new QLabel(m_bandaBlocare);
    bk->addWidget(m_iconBlocare);
    m_textBlocare = kit::textSimplu(QString(), m_bandaBlocare, {}, u"textBlocare"_s);
    bk->addWidget(m_textBlocare, 1);
    m_blocheaza = new QPushButton(kit::pictograma(u"lock"_s, kPortocaliuAdancInchisCo, 18), u"Blochează toate"_s, m_bandaBlocare);
    m_blocheaza->setObjectName(u"blocheazaToate"_s);
    kit::varianta(m_blocheaza, kit::Varianta::text);
    kit::textInCuloare(m_blocheaza, kPortocaliuAdancInchisCo);
    m_blocheaza->setIcon(kit::pictograma(u"lock"_s, kPortocaliuAdancInchisCo, 18));
    connect(m_blocheaza, &QPushButton::clicked, this, [this] { _porneste(_blocareToate(true)); });
    m_deblocheaza = new QPushButton(kit::pictograma(u"lock_open"_s, Qt::white, 18), u"Deblochează toate"_s, m_bandaBlocare);
    m_deblocheaza->setObjectName(u"deblocheazaToate"_s);
    connect(m_deblocheaza, &QPushButton::clicked, this, [this] { _porneste(_blocareToate(false)); });
    bk->addWidget(m_blocheaza);
    bk->addWidget(m_deblocheaza);
    l->addWidget(m_bandaBlocare);
}

// Refreshes the bands from the rows and the two capability flags. A class without a catalogue
// counts in neither number: of 12 classes, 10 with a catalogue and 3 of those locked, the text
// reads 3 out of 10.
void AnStudiuCataloageScreen::_arataBenzi()
{
    m_auto->setEnabled(m_stare.nivelScriibil);
    m_faraNivel->setVisible(!m_stare.nivelScriibil);
    int cuCatalog = 0;
    int blocate = 0;
    for (const QJsonObject &r : std::as_const(m_stare.randuri))
        if (co::areCatalog(r)) {
            ++cuCatalog;
            blocate += co::eBlocat(r) ? 1 : 0;
        }
    m_bandaBlocare->setProperty("blocate", blocate);
    // The frame is reused between redraws, so the neutral surface must be put back explicitly when
    // the last lock goes.
    if (blocate > 0)
        kit::suprafataInCuloare(m_bandaBlocare, kPortocaliuAdancDeschisCo);
    else
        kit::suprafata(m_bandaBlocare, kit::Suprafata::neutru);
    m_iconBlocare->setPixmap(kit::pixmapPictograma(blocate > 0 ? u"lock"_s : u"lock_open"_s,
                                                   blocate > 0 ? QColor(0xD8, 0x43, 0x15) : QColor(0x42, 0x42, 0x42), 22));
    if (m_stare.blocareDisponibila) {
        m_textBlocare->setText(u"Editarea de către DIRIGINȚI (aplicația smartphone): "_s + QString::number(blocate) + u" din "_s
                               + QString::number(cuCatalog)
                               + u" cataloage sunt blocate — la cele blocate dirigintele doar vizualizează, editează "
                                 u"numai secretariatul. Bifa 🔒 de pe fiecare rând decide per clasă."_s);
        kit::ton(m_textBlocare, kit::Ton::normal);
    } else {
        m_textBlocare->setText(u"⚠️ Coloana editare_diriginte_blocata nu există pe acest județ — rulează "
                               u"catord_blocare_diriginte.sql."_s);
        kit::ton(m_textBlocare, kit::Ton::eroare);
    }
    // Both buttons depend on whether locking is available, not on the count, so locking all can be
    // repeated when everything is already locked.
    m_blocheaza->setEnabled(m_stare.blocareDisponibila);
    m_deblocheaza->setEnabled(m_stare.blocareDisponibila);
}

// Turns one row into a card without changing the screen. A class without a catalogue leaves early
// with a single action, so everything after that return may assume a catalogue. The keys given to
// the actions are the strings that _actiune compares.
kit::RandCard AnStudiuCataloageScreen::_card(const QJsonObject &rand) const
{
    const QString nume = co::text(rand, u"denumire_clasa"_s);
    kit::RandCard r;
    // Code and name together form the id, so two rows that share one of them still get different
    // ids.
    r.id = QString(co::text(rand, u"cod_clasa_siiir"_s) + u'|' + nume);
    r.titlu = nume;
    r.titluBold = true;
    if (!co::areCatalog(rand)) {
        const QString dir = co::text(rand, u"diriginte_nume"_s);
        r.fond = kPortocaliuDeschis;
        r.icon = u"book"_s;
        r.culoareIcon = kPortocaliuInchis;
        kit::LinieCard stare{u"FĂRĂ CATALOG · "_s + QString::number(co::ai(rand.value(u"nr_elevi"_s))) + u" elevi"_s
                                 + (dir.isEmpty() ? u" · fără diriginte asociat"_s : u" · diriginte: "_s + dir),
                             QColor(0xE6, 0x51, 0x00)};
        stare.puncte = 9;   // 12 px
        stare.greutate = QFont::DemiBold;
        r.linii = {stare};
        kit::ActiuneRand genereaza{u"genereaza"_s, u"note_add"_s, u"Generează catalogul"_s, Qt::white};
        genereaza.forma = kit::ActiuneRand::Forma::Buton;
        genereaza.eticheta = u"Generează catalogul"_s;
        genereaza.fond = kPortocaliuInchis;
        genereaza.culoareText = Qt::white;
        r.actiuni = {genereaza};
        return r;
    }
    QString info = co::text(rand, u"nivel_inv"_s) + u"  ·  cod "_s + co::text(rand, u"cod_clasa_siiir"_s);
    if (const QString dir = co::text(rand, u"diriginte_nume"_s); !dir.isEmpty())
        info += u"  ·  dir. "_s + dir;
    r.subtitlu = info;
    r.marimeSubtitlu = 11;
    // The disciplines' count under its mark whole ("12/12 discipline").
    r.latimeActiune = 100;
    // Three outcomes: a red warning when there is text about empty columns, a green tick when
    // there is none and at least one column was checked, and no line at all when nothing was
    // checked. The last case keeps a class with zero checked columns from looking complete.
    if (const std::optional<QString> goale = co::textColoaneGoale(rand)) {
        kit::LinieCard l{*goale, kRosuInchis};
        l.greutate = QFont::DemiBold;
        l.icon = u"warning"_s;
        l.culoareIcon = QColor(0xF4, 0x43, 0x36);
        r.linii.append(l);
    } else if (co::ai(rand.value(u"nr_coloane_verif"_s)) > 0) {
        r.linii.append({u"✓ toate coloanele au note/absențe"_s, kVerdeInchis});
    }

    const std::optional<int> an = co::anAfisat(rand);
    const std::optional<int> sugerat = co::anSugerat(rand);
    kit::ActiuneRand anStudiu{u"anStudiu"_s, u"arrow_drop_down"_s, u"An de studiu"_s, QColor(0xFF616161)};
    anStudiu.forma = kit::ActiuneRand::Forma::Buton;
    anStudiu.deasupra = u"An de studiu"_s;
    // A stored year without a known label gives an empty button text instead of failing. It still
    // counts as set, so neither the orange background nor the suggestion appears.
    anStudiu.eticheta = an ? co::etichetaAn(*an).value_or(QString()) : QString();
    anStudiu.inactiva = !m_stare.nivelScriibil;
    if (!an) {
        anStudiu.fond = kPortocaliuDeschis;
        if (sugerat) {
            // The label is dereferenced without a test, so co::anSugerat must yield only years
            // that co::etichetaAn knows. The same holds for the button below that applies the
            // suggestion.
            anStudiu.dedesubt = u"Sugerat: "_s + *co::etichetaAn(sugerat);
            anStudiu.culoareSub = kPortocaliuInchis;
        }
    }
    r.actiuni.append(anStudiu);

    const bool complete = co::disciplineComplete(rand);
    // A mark that shows state: _actiune has no branch for this key, so choosing it does nothing.
    // The padlock further down works the same way.
    kit::ActiuneRand discipline{u"discipline"_s, complete ? u"check_circle"_s : u"error"_s, co::textDiscipline(rand),
                                complete ? QColor(0xFF4CAF50) : QColor(0xFFF44336)};
    discipline.semn = true;
    discipline.eticheta = co::textDiscipline(rand);
    discipline.culoareEticheta = complete ? kVerdeInchis : kRosuInchis;
    r.actiuni.append(discipline);

    // One-click use of the suggestion, offered when the class has no year, a suggestion exists and
    // the column can be written. _actiune repeats the same three tests before it saves.
    if (!an && sugerat && m_stare.nivelScriibil) {
        const QString eticheta = u"Pune „"_s + *co::etichetaAn(sugerat) + u'"';
        kit::ActiuneRand pune{u"pune"_s, QString(), eticheta, kPortocaliuInchis};
        pune.forma = kit::ActiuneRand::Forma::Buton;
        pune.eticheta = eticheta;
        pune.culoareText = kPortocaliuInchis;
        r.actiuni.append(pune);
    }

    const bool blocat = co::eBlocat(rand);
    const QString tooltip = blocat ? u"BLOCAT: dirigintele doar vizualizează catalogul în aplicația smartphone;\neditează "
                                     u"numai secretariatul. Apasă pentru a-i permite din nou editarea."_s
                                   : u"Dirigintele poate edita catalogul din aplicația smartphone.\nApasă pentru a prelua "
                                     u"editarea (dirigintele doar vizualizează)."_s;
    kit::ActiuneRand lacat{u"lacat"_s, blocat ? u"lock"_s : u"lock_open"_s, tooltip,
                           blocat ? QColor(0xD8, 0x43, 0x15) : QColor(0x9E, 0x9E, 0x9E)};
    lacat.semn = true;
    r.actiuni.append(lacat);
    kit::ActiuneRand comutator{u"blocare"_s, QString(), tooltip, QColor(0xD8, 0x43, 0x15)};
    comutator.forma = kit::ActiuneRand::Forma::Comutator;
    // On means locked, that is, the class teacher can just view the catalogue. The padlock beside
    // it is drawn from the same value, so the two cannot disagree.
    comutator.pornit = blocat;
    comutator.inactiva = !m_stare.blocareDisponibila;
    r.actiuni.append(comutator);
    r.actiuni.append({u"editeaza"_s, u"edit"_s, u"Editează catalogul (header + discipline)"_s, QColor(0xFF1565C0)});
    return r;
}

// Dispatches a card's action by its key; an index outside the rows or an unknown key is ignored.
// The capability flags are tested again here, so a write does not depend on the card having been
// drawn inactive.
void AnStudiuCataloageScreen::_actiune(int rand, const QString &cheie)
{
    if (rand < 0 || rand >= m_stare.randuri.size())
        return;
    // A copy, not a reference: the tasks started below take the row by value, as a reload can
    // replace m_stare.randuri while they are suspended.
    const QJsonObject r = m_stare.randuri.at(rand);
    if (cheie == u"genereaza") {
        _porneste(_genereaza(r));
    } else if (cheie == u"anStudiu") {
        if (m_stare.nivelScriibil)
            _alegeAn(rand);
    } else if (cheie == u"pune") {
        const std::optional<int> sugerat = co::anSugerat(r);
        if (!co::anAfisat(r) && sugerat && m_stare.nivelScriibil)
            _porneste(_setNivel(r, *sugerat));
    } else if (cheie == u"blocare") {
        // The target is the opposite of what the row holds, not a value read from the switch: a
        // locked row sends false, an unlocked one true.
        if (m_stare.blocareDisponibila)
            _porneste(_setBlocare(r, !co::eBlocat(r)));
    } else if (cheie == u"editeaza") {
        _deschideRand(rand);
    }
}

// Expects an index already checked by _actiune, as at() requires. popup returns at once, so the
// menu lives on the heap and deletes itself on closing.
void AnStudiuCataloageScreen::_alegeAn(int rand)
{
    const QJsonObject r = m_stare.randuri.at(rand);
    const std::optional<int> an = co::anAfisat(r);
    auto *meniu = new QMenu(this);
    meniu->setObjectName(u"meniuAnStudiu"_s);
    meniu->setAttribute(Qt::WA_DeleteOnClose);
    for (const co::AnStudiu &a : co::aniStudiu()) {
        QAction *act = meniu->addAction(a.eticheta);
        act->setCheckable(true);
        // Comparing an empty optional with a number gives false, so a class without a year opens a
        // menu with nothing ticked.
        act->setChecked(an == a.valoare);
        const int nivel = a.valoare;
        // The action holds the row itself, not its index. If a reload reorders the list while the
        // menu is open, the choice still goes to the class it was opened for.
        connect(act, &QAction::triggered, this, [this, r, nivel] { _porneste(_setNivel(r, nivel)); });
    }
    // At the card's field, also when the choice was reached by keys.
    const QRect camp = m_lista->zonaActiunii(rand, u"anStudiu"_s);
    // If the field has no valid rectangle, the menu opens at the list's top left corner.
    meniu->popup(camp.isValid() ? camp.bottomLeft() : m_lista->mapToGlobal(QPoint()));
}

// Shared by a click, Enter and the edit action. Without a catalogue there is no id to open, so it
// goes to _genereaza, which asks before creating anything.
void AnStudiuCataloageScreen::_deschideRand(int rand)
{
    if (rand < 0 || rand >= m_stare.randuri.size())
        return;
    const QJsonObject r = m_stare.randuri.at(rand);
    if (!co::areCatalog(r))
        _porneste(_genereaza(r));
    else
        _porneste(_deschideEditor(co::ai(r.value(u"id"_s)), co::text(r, u"denumire_clasa"_s)));
}

// Opens the editor and waits until that route gives its result. The result itself is ignored and
// the list is reloaded whatever it was. The title is taken by value, since a reference could
// dangle once the coroutine is suspended.
QCoro::Task<> AnStudiuCataloageScreen::_deschideEditor(int id, QString titlu)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    Router &router = routerProvider();
    const quint64 cheie = router.push(u"/catalog-editor"_s, QVariantMap{{u"id"_s, id}, {u"titlu"_s, titlu}});
    co_await router.resultOf(cheie);
    if (self)
        co_await _load();
}

// Saves the study year of one catalogue. A failure shows the error and ends there, with the rows
// unchanged; after a success the new year reaches the card through the reload.
QCoro::Task<> AnStudiuCataloageScreen::_setNivel(QJsonObject rand, int nivel)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    try {
        co_await ApiService::instance().catOrdineSetNivel(co::ai(rand.value(u"id"_s)), nivel);
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (!self)
        co_return;
    // Shown before the reload, so the user learns of the save at once, and an error in the reload
    // appears after it as a separate message.
    _msg({u"Salvat + propagat în discipline."_s, co::Mesaj::Ton::Verde});
    co_await _load();
}

// Locks or unlocks one catalogue. The switch may already show the new position when the request
// fails, while m_stare still holds the old one, which is why the error handler redraws as well as
// reports.
QCoro::Task<> AnStudiuCataloageScreen::_setBlocare(QJsonObject rand, bool blocat)
{
    auto cerere = ApiService::instance().catOrdineSetBlocare(co::ai(rand.value(u"id"_s)), blocat);
    auto cerereEcran = kit::raspunsPentru(this, std::move(cerere), [this](const std::exception &e) {
        _eroare(e);
        _deseneaza();   // the switch goes back to what the server holds
    });
    const std::optional<QJsonObject> raspuns = co_await std::move(cerereEcran);
    // Without a reply there is nothing to announce or reload, and the screen must not be touched
    // from here on.
    if (!raspuns)
        co_return;
    _msg(co::mesajBlocare(*raspuns, blocat));
    co_await _load();
}

// Locks or unlocks all catalogues of the year after a question. The texts start as those for
// unlocking and are replaced for locking; culoareDa stays an invalid QColor when unlocking, so
// just the locking question passes a colour of its own.
QCoro::Task<> AnStudiuCataloageScreen::_blocareToate(bool blocat)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    QString titlu = u"Diriginții pot edita din nou?"_s;
    QString text = u"Toate cataloagele anului redevin editabile de către diriginți din aplicația smartphone."_s;
    QString buton = u"Deblochează toate"_s;
    QColor culoareDa;
    if (blocat) {
        titlu = u"Diriginții doar vizualizează cataloagele?"_s;
        text = u"Toate cataloagele anului devin editabile DOAR de secretariat (din acest ecran). Diriginții le văd în "
               u"aplicația smartphone, dar orice salvare le e refuzată cu un mesaj. Pentru clasele fără catalog se creează "
               u"acum antetul, ca dirigintele să nu-l poată genera el."_s;
        buton = u"Blochează toate"_s;
        culoareDa = kPortocaliuAdancCo;
    }
    const bool da = co_await confirma(this, u"confirmaBlocareToate"_s, titlu, text, buton, culoareDa);
    // Both a closed screen and a refusal end the task before any request is sent.
    if (!self || !da)
        co_return;
    auto cerereEcran = kit::raspunsPentru(
        this, ApiService::instance().catOrdineBlocareToate(_idAn(), blocat), [this](const std::exception &e) { _eroare(e); });
    const std::optional<QJsonObject> raspuns = co_await std::move(cerereEcran);
    if (!raspuns)
        co_return;
    _msg(co::mesajBlocareToate(*raspuns, blocat));
    co_await _load();
}

// Creates the catalogue of one class after a question and goes straight on to its editor. The row
// comes by value because it is read again after the question has been answered.
QCoro::Task<> AnStudiuCataloageScreen::_genereaza(QJsonObject rand)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    const QString nume = co::text(rand, u"denumire_clasa"_s);
    const QString dir = co::text(rand, u"diriginte_nume"_s);
    const QString titlu = u"Generez catalogul pentru "_s + nume + u'?';
    QString text = u"Se creează antetul catalogului (precompletat din cataloagele existente ale unității"_s;
    // The bracket opened above is closed further down in both cases, so the sentence stays whole
    // with or without a class teacher.
    if (!dir.isEmpty())
        text += u" + dirigintele "_s + dir;
    text += u"), apoi repartizezi profesorii pe coloane — exact ce ar fi făcut dirigintele."_s;
    const bool da = co_await confirma(this, u"confirmaGenerare"_s, titlu, text, u"Generează"_s);
    if (!self || !da)
        co_return;
    try {
        const QJsonObject raspuns =
            co_await ApiService::instance().catOrdineCreaza(_idAn(), co::ai(rand.value(u"cod_clasa_siiir"_s)));
        if (!self)
            co_return;
        // Finding an existing catalogue counts as success: the message differs, but the id in the
        // reply is used in the same way.
        _msg({co::ai(raspuns.value(u"existent"_s)) == 1 ? u"Catalogul exista deja — îl deschid."_s : u"Catalog generat."_s,
              co::Mesaj::Ton::Verde});
        const int id = co::ai(raspuns.value(u"id"_s));
        // An id below 1 opens no editor; the task then falls through to the reload at the end, so
        // the new catalogue still shows up in the list.
        if (id >= 1) {
            co_await _deschideEditor(id, nume);   // reloads when the editor closes
            co_return;
        }
    } catch (const std::exception &e) {
        // The rows and flags stay as they were.
        if (self)
            _eroare(e);
        co_return;
    }
    if (self)
        co_await _load();
}

// The year is deduced on the server; this task asks, sends the request for the selected year,
// shows the summary and reloads. The button that starts it is disabled while the column cannot be
// written.
QCoro::Task<> AnStudiuCataloageScreen::_auto()
{
    QPointer<AnStudiuCataloageScreen> self(this);
    const bool da = co_await confirma(
        this, u"confirmaAuto"_s, u"Auto-completează an de studiu?"_s,
        u"Pentru clasele fără an de studiu, îl deduce din denumire (PREGĂTITOARE → pregătitoare, „a V-a\" → clasa a V-a, "
        u"„XI\" → a XI-a…) și propagă în toate disciplinele. Clasele care au deja an de studiu doar se re-propagă (repară "
        u"clasa_fm gol lăsat de diriginte)."_s,
        u"Rulează"_s);
    if (!self || !da)
        co_return;
    auto cerereEcran = kit::raspunsPentru(
        this, ApiService::instance().catOrdineAuto(_idAn()), [this](const std::exception &e) { _eroare(e); });
    const std::optional<QJsonObject> raspuns = co_await std::move(cerereEcran);
    if (!raspuns)
        co_return;
    _msg({co::mesajAuto(*raspuns), co::Mesaj::Ton::Verde});
    co_await _load();
}

// Works in three steps: reads the header values in use, lets the user choose in the dialog, then
// reports what was written. The write itself happens in the function given to setSalvare, before
// the dialog closes.
QCoro::Task<> AnStudiuCataloageScreen::_uniformizeaza()
{
    QPointer<AnStudiuCataloageScreen> self(this);
    // Kept for the whole task, so the values are written to the year they were read from, even if
    // the selection changes while the dialog is open.
    const int idAn = _idAn();
    auto cerereEcran = kit::raspunsPentru(
        this, ApiService::instance().catOrdineAntetValori(idAn), [this](const std::exception &e) { _eroare(e); });
    const std::optional<QJsonObject> raspuns = co_await std::move(cerereEcran);
    if (!raspuns)
        co_return;
    const QJsonObject &survey = *raspuns;
    const int nr = co::ai(survey.value(u"nr_cataloage"_s));
    // With no catalogues there are no values to compare, so the dialog is not opened.
    if (nr == 0) {
        _msg({u"Nu există încă niciun catalog de uniformizat."_s, co::Mesaj::Ton::Portocaliu});
        co_return;
    }
    auto *d = new DialogUniformizare(survey.value(u"campuri"_s).toObject(), nr, this);
    // The dialog is a child of the screen and can be destroyed with it, so everything that runs
    // later reaches it through this pointer.
    QPointer<DialogUniformizare> dp(d);
    // Written with the dialog open: a refusal shows inside it with the ticks and values kept.
    struct Scris
    {
        QJsonObject raspuns;
        int campuri = 0;
    };
    // Carries the outcome from the saving function to the code after the dialog. An empty optional
    // means that nothing was written; the shared pointer keeps the slot valid for whichever side
    // finishes last.
    auto scris = std::make_shared<std::optional<Scris>>();
    // The captures live in the stored function, not in the coroutine's frame, and scris is read
    // after the await, so that function must stay alive until the save has ended.
    d->setSalvare([dp, idAn, scris]() -> QCoro::Task<> {
        const QJsonObject valori = dp ? dp->valori() : QJsonObject();
        // Nothing to write: no request goes out and scris stays empty, which the check after the
        // dialog recognises.
        if (valori.isEmpty())
            co_return;
        const QJsonObject raspuns = co_await ApiService::instance().catOrdineAntetUniformizeaza(idAn, valori);
        scris->emplace(Scris{raspuns, int(valori.size())});
    });
    const int r = co_await kit::raspunsDialog(d);
    if (!self || !dp)
        co_return;
    // Runs for a cancelled dialog as well as an accepted one. Deletion is deferred because this
    // coroutine may be resumed from inside one of the dialog's own signals.
    dp->deleteLater();
    // Accepted alone is not enough, since the saving function may have returned without writing.
    // With 3 fields sent, scris holds the reply and 3, and the message names both the fields and
    // the nr catalogues.
    if (r != QDialog::Accepted || !scris->has_value())
        co_return;
    _msg({co::mesajUniformizare((*scris)->raspuns, (*scris)->campuri, nr), co::Mesaj::Ton::Verde});
    co_await _load();
}
