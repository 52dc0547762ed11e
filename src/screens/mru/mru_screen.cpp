/*
 * Runs a county-level staffing screen: a rail of five sections, a school-year box, and a content
 * area rebuilt from the state held in m_stare. Actions change that state and then call
 * _redeseneaza, which discards the current content and builds the chosen section's page from
 * scratch. A change of year or section and a refresh go through _dupaGarda first, so unsaved edits
 * can hold them back. Years are fetched once after the first show, then _incarca computes the
 * results that section 0 draws and downloads depend on. Coroutines that touch the screen after an
 * await check a QPointer to it first.
 */
#include "screens/mru/mru_screen.h"

#include "widgets/banda_an.h"
#include "widgets/inel_progres.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "core/mru/taburi_judet.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/mru_sectiuni.h"
#include "screens/mru/mru_ui.h"
#include "widgets/banda_an.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/pagini_stare.h"
#include "widgets/prima_afisare.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

const QString kIntroJudet =
    u"Cifrele sunt calculate din încadrarea și personalul unităților DE STAT ale județului. „Copiază” pune rândul (sau "
    "blocul de rânduri) în clipboard — lipiți-l în foaia ministerului, începând cu celula indicată. Varianta sigură: "
    "„Descarcă .xlsx” — chiar macheta MEC, completată, cu formulele ministerului păstrate. Câmpurile „de completat” nu "
    "există în bază și rămân goale.\n\nClic dreapta pe o celulă (în orice machetă) → din ce unități și cadre didactice "
    "vine cifra, cu numele lor. TOTAL 2/3/4: clic dreapta pe rând → tot rândul; TOTAL 4 are în plus verificarea cu "
    "încadrarea de acum. Totalurile de jos ale fiecărei machete (calculate cu formulele MEC) sunt primele, la vedere."_s;

// One rail entry. The members are plain UTF-16 literals so that the table below can be constexpr;
// the constructor turns them into QString when it fills the rail.
struct SectiuneMru
{
    const char16_t *eticheta;
    const char16_t *icon;
};
// The position in this table is the section number used throughout: the rail's row, the index in
// titluSectiune and the branches of _continutSectiune. Reordering or inserting an entry means
// changing those together. The line break inside a label splits it over two lines in the narrow
// rail.
constexpr SectiuneMru kSectiuniMru[] = {
    {u"Rapoarte\nMinister", u"table_chart"}, {u"Încadrări\nunități", u"badge"}, {u"Blocare și\nverificare", u"lock"},
    {u"Rapoarte\ndiverse", u"bar_chart"},   {u"Lucrări\npersonale", u"assignment"},
};

// A folded card's names, one a line in a single text (a county lists hundreds).
QWidget *corpLiniiMru(const QStringList &linii, QWidget *parent)
{
    auto *corp = new QWidget(parent);
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(16, 0, 12, 10);
    QLabel *text = mru_ui::text(linii.join(u'\n'), corp, {}, u"liniiUnitati"_s);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    c->addWidget(text);
    return corp;
}

} // namespace

// Delegates with empty Deps, which makes the main constructor create the system file dialogs
// itself.
MruScreen::MruScreen(QWidget *parent) : MruScreen(Deps{}, parent) {}

// Builds the fixed frame (title bar, rail, year bar, warning band) and an empty content column,
// then draws the initial state once. No request is sent from here; loading waits for the first
// show.
MruScreen::MruScreen(Deps deps, QWidget *parent) : QWidget(parent), m_deps(deps)
{
    setObjectName(u"mruScreen"_s);
    // The zero timer lets the event handling of the first show finish before the request starts.
    // Having the screen as its context object, the timer does nothing if the screen is destroyed
    // in between.
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_incarcaAni()); }); });
    setProperty("role", u"page"_s);
    // m_deps.dialoguri is a plain pointer: a caller that passes its own dialogs must keep them
    // alive as long as the screen. Otherwise m_dialoguriSistem owns the instance and the pointer
    // merely refers to it.
    if (!m_deps.dialoguri) {
        m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
        m_deps.dialoguri = m_dialoguriSistem.get();
    }
    m_ui = std::make_unique<MacheteUi>(*this, this, kIntroJudet);

    m_bara = new VeridanAppBar(titluSectiune(0) + u" — serviciul MRU"_s, this);
    auto *outer = kit::coloanaCuBara(this, m_bara);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(0);
    outer->addLayout(rand, 1);
    QList<std::pair<QString, QString>> sectiuni;
    for (const SectiuneMru &s : kSectiuniMru)
        sectiuni.append({QString::fromUtf16(s.icon), QString::fromUtf16(s.eticheta)});
    m_rail = rapoarte_ui::rail(sectiuni, this);
    m_rail->setMinimumWidth(96);
    m_rail->setMaximumWidth(130);
    // Connected after the rail is filled, so the initial selection of the first row does not
    // trigger a section change. Qt reports row -1 when no item is current, hence the check.
    connect(m_rail, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            schimbaSectiunea(r);
    });
    rand->addWidget(m_rail);
    auto *corp = new QVBoxLayout;
    corp->setSpacing(0);
    rand->addLayout(corp, 1);

    const mru_ui::BaraAn banda = mru_ui::baraAn(u"baraAni"_s, this);
    QWidget *sus = banda.bara;
    QHBoxLayout *rs = banda.rand;
    rs->addWidget(new QLabel(u"Anul școlar: "_s, sus));
    m_ani = new QComboBox(sus);
    m_ani->setObjectName(u"ani"_s);
    m_ani->setMinimumWidth(140);
    // QComboBox::activated fires on a user's choice, not on changes made from code. That is what
    // lets _redeseneaza clear and refill the box without starting a year change.
    connect(m_ani, &QComboBox::activated, this, [this](int i) { alegeAnul(m_ani->itemData(i).toInt()); });
    rs->addWidget(m_ani);
    m_reincarca = new QToolButton(sus);
    m_reincarca->setObjectName(u"reincarca"_s);
    // The same bare blue refresh as the reports' "Recalculează".
    m_reincarca->setAutoRaise(true);
    m_reincarca->setIcon(mru_ui::icon(u"refresh"_s, QColor(rapoarte_ui::kAlbastru), 20));
    // A refresh replaces the section's content too, so it passes through the same guard as a
    // change of year or section.
    connect(m_reincarca, &QToolButton::clicked, this,
            [this] { _dupaGarda([this] { kit::ruleazaFundal(_incarca()); }); });
    rs->addWidget(m_reincarca);
    rs->addStretch();
    m_zip = new QPushButton(u"Descarcă toate machetele (.zip)"_s, sus);
    m_zip->setObjectName(u"descarcaZip"_s);
    m_zip->setProperty("role", u"primary"_s);
    // The empty key stands for the whole archive. For that key descarca builds the suggested name
    // again, so the one passed here does not reach the dialog.
    connect(m_zip, &QPushButton::clicked, this, [this] {
        kit::ruleazaFundal(descarca(QString(), u"Machete_normare_"_s + anEticheta() + u"_completate.zip"_s));
    });
    rs->addWidget(m_zip);
    corp->addWidget(sus);

    m_avertisment = new kit::BandaAvertisment(this);
    corp->addWidget(m_avertisment);

    m_continut = new QVBoxLayout;
    corp->addLayout(m_continut, 1);
    _redeseneaza();
}

// Defined here, where the types held by unique_ptr are complete, as their deletion requires.
MruScreen::~MruScreen() = default;

QString MruScreen::titluSectiune(int sectiune)
{
    // Same order as kSectiuniMru. QStringList::value gives an empty string for an index out of
    // range instead of asserting.
    static const QStringList titluri{u"Rapoarte Minister"_s, u"Încadrările unităților"_s, u"Blocare și verificare"_s,
                                     u"Rapoarte diverse"_s, u"Lucrări personale"_s};
    return titluri.value(sectiune);
}

// Falls back to the m_gol member, so the tabs can look up keys without testing for a reply. The
// result is a reference into the state: do not keep it past a change of m_stare.rezultate.
const QJsonObject &MruScreen::rezultate() const
{
    return m_stare.rezultate ? *m_stare.rezultate : m_gol;
}

// Hands over both the chosen id and the an_scolar text of the held reply, which is empty while no
// reply is held, and leaves the choice of label to m_stare.ani.
QString MruScreen::anEticheta() const
{
    const QString dinRaspuns = m_stare.rezultate ? json::text(*m_stare.rezultate, u"an_scolar") : QString();
    return m_stare.ani.eticheta(m_stare.idAles, dinRaspuns);
}

// Loads the list of years, picks the starting one and continues straight into _incarca. On failure
// it clears the loading flag before redrawing, otherwise the page would stay on its progress
// message with refresh disabled.
QCoro::Task<> MruScreen::_incarcaAni()
{
    QPointer<MruScreen> eu(this);
    QList<QJsonObject> ani;
    auto citire = ApiService::instance().mruAni();
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(citire), &ani);
    if (!eu)
        co_return;
    if (eroare) {
        m_stare.incarcare = false;
        m_stare.eroare = *eroare;
        _redeseneaza();
        co_return;
    }
    m_stare.ani = AniInspectorat(ani);
    m_stare.idAles = m_stare.ani.idStart();
    co_await _incarca();
}

// Reloads whatever the current section shows. Section 0 asks the server for a new computation; the
// other sections get a redraw, which creates their panel again.
QCoro::Task<> MruScreen::_incarca()
{
    QPointer<MruScreen> eu(this);
    if (m_stare.sectiune != 0) {
        // Another section's refresh also drops the held computation, so going back to section 0
        // afterwards computes it anew. The raised generatie ends up as a property on the new
        // panel.
        m_stare.rezultate.reset();
        m_stare.incarcare = false;
        ++m_stare.generatie;
        _redeseneaza();
        co_return;
    }
    if (!m_stare.idAles) {
        m_stare.incarcare = false;
        _redeseneaza();
        co_return;
    }
    const int idAn = *m_stare.idAles;
    // Numbers the computations so that the newest wins. With two refreshes in a row, the first
    // holds 1 and the second 2; when the first reply arrives, m_cerere is already 2 and the reply
    // is ignored, leaving the loading state to the second.
    const int cerere = ++m_cerere;
    m_stare.incarcare = true;
    m_stare.eroare.clear();
    _redeseneaza();
    QJsonObject rez;
    auto calcul = ApiService::instance().mruRezultate(idAn);
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(calcul), &rez);
    // A reply for a year no longer chosen (or overtaken by a newer computation) is dropped:
    // the shown reply, its label and the downloads belong to one year.
    if (!eu || cerere != m_cerere || m_stare.idAles != idAn)
        co_return;
    // Reached by the newest request alone. On failure m_stare.rezultate is left untouched: a
    // recomputation of the same year that fails keeps the earlier reply beside the error.
    m_stare.incarcare = false;
    if (eroare)
        m_stare.eroare = *eroare;
    else
        m_stare.rezultate = rez;
    _redeseneaza();
}

// Runs `pas` immediately, before returning, when nothing is unsaved; otherwise _garda runs it
// later or not at all. Callers therefore put the whole state change inside `pas` and do nothing
// after the call.
void MruScreen::_dupaGarda(std::function<void()> pas)
{
    // The section goes with what it holds unsaved (the works' columns ask their own question).
    if (!kit::gardiModificate({this}).isEmpty()) {
        kit::ruleazaFundal(_garda(std::move(pas)));
        return;
    }
    pas();
}

QCoro::Task<> MruScreen::_garda(std::function<void()> pas)
{
    QPointer<MruScreen> eu(this);
    // Remembers which works panel the question was about. If a redraw replaced it while the
    // question was open, the answer no longer applies to what is on screen, and the step is
    // dropped as if the user had stayed.
    QPointer<MruLucrariPanel> panou = m_lucrari;
    const bool poate = co_await kit::intreabaPlecareDin(this);
    if (!eu)
        co_return;
    if (!poate || panou != m_lucrari) {
        // Staying: the rail and the year box show the works' year and section again.
        const QSignalBlocker b(m_rail);
        // The click has already moved the rail, while m_stare.sectiune still holds the old
        // section. Signals are blocked because moving the row back would otherwise call
        // schimbaSectiunea again.
        m_rail->setCurrentRow(m_stare.sectiune);
        const QSignalBlocker c(m_ani);
        m_ani->setCurrentIndex(m_stare.idAles ? m_ani->findData(*m_stare.idAles) : -1);
        co_return;
    }
    pas();
}

void MruScreen::alegeAnul(int idAn)
{
    _dupaGarda([this, idAn] { _alegeAnul(idAn); });
}

void MruScreen::_alegeAnul(int idAn)
{
    m_stare.idAles = idAn;
    // The preselected work belonged to the previous year, so it must not be carried into the new
    // one.
    m_stare.lucrarePreselectata.reset();
    if (m_stare.sectiune == 0) {
        // The held reply is another year's: never shown or downloaded under this one.
        m_stare.rezultate.reset();
    }
    kit::ruleazaFundal(_incarca());
}

void MruScreen::schimbaSectiunea(int sectiune)
{
    // Choosing the current section again does nothing, except for section 1: there
    // _schimbaSectiunea clears the preselected unit and redraws, which leads from a unit opened by
    // deschideUnitatea back to the unfiltered start of the panel.
    if (sectiune == m_stare.sectiune && sectiune != 1)
        return;
    _dupaGarda([this, sectiune] { _schimbaSectiunea(sectiune); });
}

void MruScreen::_schimbaSectiunea(int sectiune)
{
    m_stare.sectiune = sectiune;
    m_stare.unitatePreselectata.reset();
    // The row differs when the change comes from code and not from a click on the rail.
    if (m_rail->currentRow() != sectiune) {
        const QSignalBlocker b(m_rail);
        m_rail->setCurrentRow(sectiune);
    }
    // Returning to section 0 reuses a held reply: going from 0 to 3 and back computes nothing.
    // Without one, and with no computation running, _incarca takes over and does its own redraws,
    // hence the early return.
    if (sectiune == 0 && !m_stare.rezultate && !m_stare.incarcare) {
        kit::ruleazaFundal(_incarca());
        return;
    }
    _redeseneaza();
}

// Jumps to section 1 with a unit already chosen; the reports panel calls it through the callback
// set in _continutSectiune.
void MruScreen::deschideUnitatea(int idUnitSc)
{
    m_stare.unitatePreselectata = idUnitSc;
    m_stare.sectiune = 1;
    ++m_stare.generatie;
    {
        // Without the blocker the row change would reach _schimbaSectiunea, which resets
        // unitatePreselectata and so would lose the unit just set.
        const QSignalBlocker b(m_rail);
        m_rail->setCurrentRow(1);
    }
    _redeseneaza();
}

// The cell is taken by value so that the coroutine owns it while the request runs. The year is
// read at the call, so a later change of year does not alter this request.
QCoro::Task<QJsonObject> MruScreen::incarcaCelula(CelulaMacheta celula)
{
    const int idAn = m_stare.idAles.value_or(0);
    co_return co_await ApiService::instance().mruCelulaDetaliu(idAn, std::move(celula));
}

QCoro::Task<QJsonObject> MruScreen::incarcaT4(int rand)
{
    const int idAn = m_stare.idAles.value_or(0);
    co_return co_await ApiService::instance().mruT4Detaliu(idAn, rand);
}

// Makes a download button for one file and records it in m_butoaneFisier, through which
// _actualizeazaButoane finds it later. A button created while a download is running starts
// disabled.
QWidget *MruScreen::butonFisier(const QString &cheie, const QString &fisier, QWidget *parent)
{
    auto *b = new QPushButton(mru_ui::icon(u"download"_s), u"Descarcă .xlsx"_s, parent);
    b->setObjectName(u"descarca_"_s + cheie);
    // The server's name is made a bare, safe name before it reaches the save dialog.
    const QString nume = platform::safeServerFileName(fisier, u"Macheta_"_s + platform::cleanNamePart(cheie) + u".xlsx"_s);
    connect(b, &QPushButton::clicked, this, [this, cheie, nume] { kit::ruleazaFundal(descarca(cheie, nume)); });
    m_butoaneFisier.append({cheie, b});
    b->setEnabled(!m_stare.descarcare);
    return b;
}

// Derives the look of the download buttons from m_stare.descarcare, which has three cases: unset
// means idle, an empty string means the archive, other text is the key of one file. With the empty
// string, all buttons are disabled and the progress ring goes on m_zip; with a file's key, it goes
// on the button registered under that key.
void MruScreen::_actualizeazaButoane()
{
    const bool liber = !m_stare.descarcare;
    for (const auto &[cheie, b] : m_butoaneFisier) {
        if (!b)
            continue;
        b->setEnabled(liber);
        const bool aceasta = m_stare.descarcare && *m_stare.descarcare == cheie;
        kit::inelInButon(b, aceasta, 14, QColor(0x15, 0x65, 0xC0));
        // The icon is set again once the ring is off, and left alone while the ring occupies the
        // button.
        if (!aceasta)
            b->setIcon(mru_ui::icon(u"download"_s));
        b->setProperty("descarca", aceasta);
    }
    // The archive also needs a held reply, so it stays disabled during a year's first computation
    // even when no download is running.
    m_zip->setEnabled(liber && m_stare.rezultate.has_value());
    const bool zip = m_stare.descarcare && m_stare.descarcare->isEmpty();
    kit::inelInButon(m_zip, zip, 14, Qt::white);
    if (!zip)
        m_zip->setIcon(mru_ui::icon(u"download"_s, Qt::white));
    m_zip->setProperty("descarca", zip);
}

// Fetches the file, asks where to save it and writes it. One download runs at a time:
// m_stare.descarcare is set before the first await, and a second call returns at once while it is
// set. Both strings are taken by value because the coroutine outlives the caller's arguments.
QCoro::Task<> MruScreen::descarca(QString cheie, QString numeSugerat)
{
    QPointer<MruScreen> eu(this);
    if (m_stare.descarcare || !m_stare.idAles)
        co_return;
    const int idAn = *m_stare.idAles;
    m_stare.descarcare = cheie;
    _actualizeazaButoane();
    const QString ext = cheie.isEmpty() ? u"zip"_s : u"xlsx"_s;
    // The year's label is kept as written; a "/" in it must not make a folder.
    if (cheie.isEmpty()) {
        // A label such as 2025/2026 becomes 2025_2026, giving
        // Machete_normare_2025_2026_completate.zip.
        QString an = anEticheta();
        an.replace(u'/', u'_').replace(u'\\', u'_');
        numeSugerat = platform::serverFileNameAsSent(u"Machete_normare_"_s + an + u"_completate.zip"_s,
                                                     u"Machete_normare_completate.zip"_s);
    }
    QString cale;
    QString eroare;
    // One try covers the request, the dialog and the write, so that a failure in any of them still
    // reaches the reset of m_stare.descarcare below; otherwise the buttons would stay disabled.
    // C++ does not allow co_await inside a handler, and this one just stores the message.
    try {
        const QByteArray octeti = co_await ApiService::instance().mruDescarca(idAn, cheie);
        if (!eu)
            co_return;
        const QStringList filtre{(cheie.isEmpty() ? u"Arhivă ZIP (*.zip)"_s : u"Registru Excel (*.xlsx)"_s)};
        cale = co_await m_deps.dialoguri->saveAsAsync(this, u"Salvează"_s, numeSugerat, filtre);
        if (!eu)
            co_return;
        // An empty path means the dialog was cancelled: nothing is written, and with both strings
        // empty no message follows.
        if (!cale.isEmpty()) {
            // The comparison ignores case: "macheta" becomes "macheta.xlsx", while "macheta.XLSX"
            // stays as typed.
            if (!cale.endsWith(u'.' + ext, Qt::CaseInsensitive))
                cale += u'.' + ext;
            platform::saveToFile(cale, octeti);
        }
    } catch (...) {
        eroare = mru_ui::mesajExceptie(std::current_exception());
    }
    if (!eu)
        co_return;
    m_stare.descarcare.reset();
    _actualizeazaButoane();
    if (!eroare.isEmpty()) {
        kit::snack(this, u"Descărcarea nu a reușit: "_s + eroare, mru_ui::kRosu, 5000);
    } else if (!cale.isEmpty()) {
        // "Deschide" opens only the path just written.
        kit::anuntaSalvat(this, cale, {.ms = kit::SnackBar::kPersistent});
    }
}

// Brings the whole screen in line with m_stare. It replaces the content widget, so anything a
// panel holds only in its own fields is lost; what must survive, such as the preselected unit,
// report and work, lives in m_stare.
void MruScreen::_redeseneaza()
{
    m_bara->setTitlu(titluSectiune(m_stare.sectiune) + u" — serviciul MRU"_s);
    {
        const QSignalBlocker b(m_ani);
        m_ani->clear();
        for (const QJsonObject &an : m_stare.ani.ani()) {
            // A year without a usable id is left out, since its id is the data by which alegeAnul
            // and findData identify it.
            if (const auto id = AniInspectorat::id(an))
                m_ani->addItem(json::text(an, u"an_scolar"), *id);
        }
        m_ani->setCurrentIndex(m_stare.idAles ? m_ani->findData(*m_stare.idAles) : -1);
    }
    m_reincarca->setToolTip(m_stare.sectiune == 0 ? u"Recalculează"_s : u"Reîncarcă lista"_s);
    m_reincarca->setEnabled(!m_stare.incarcare);
    m_zip->setVisible(m_stare.sectiune == 0);
    const QString avert = m_stare.ani.avertisment(m_stare.idAles);
    m_avertisment->setText(avert);

    kit::goleste(m_continut);
    // Both members refer to the content just removed, so they are cleared before _continutSectiune
    // runs: building the new page is what fills them again.
    m_butoaneFisier.clear();
    m_lucrari = nullptr;
    m_continut->addWidget(_continutSectiune(this), 1);
    // Comes after the new page exists, so that a download still in progress gets its ring back on
    // the newly created button.
    _actualizeazaButoane();
}

QWidget *MruScreen::_continutSectiune(QWidget *parent)
{
    const int s = m_stare.sectiune;
    // Without a chosen year there is nothing to ask a panel for, so whichever section is chosen
    // shows the tabs page with its loading, error or no-years message.
    if (s == 0 || !m_stare.idAles)
        return _taburi(parent);
    const int idAn = *m_stare.idAles;
    const bool anterior = m_stare.ani.anterior(m_stare.idAles);
    QWidget *panou = nullptr;
    if (s == 1) {
        panou = mru_sectiuni::panouIncadrari({idAn, m_stare.unitatePreselectata, anterior}, parent);
    } else if (s == 2) {
        panou = mru_sectiuni::panouBlocare(idAn, anterior, parent);
    } else if (s == 3) {
        QPointer<MruScreen> eu(this);
        mru_sectiuni::ParamRapoarte p{idAn, m_stare.raportPreselectat,
                                      [eu](const QString &cheie) {
                                          // Stores the choice without a redraw. It is passed back
                                          // as the preselected report the next time the panel is
                                          // built.
                                          if (eu)
                                              eu->m_stare.raportPreselectat = cheie;
                                      },
                                      anEticheta(),
                                      [eu](int id) {
                                          if (eu)
                                              eu->deschideUnitatea(id);
                                      }};
        panou = mru_sectiuni::panouRapoarte(p, parent);
    } else {
        QPointer<MruScreen> eu(this);
        mru_sectiuni::ParamLucrari p{idAn,
                                     anEticheta(),
                                     anterior,
                                     m_stare.ani.idCurent(),
                                     m_stare.ani.etichetaCurent(),
                                     m_stare.lucrarePreselectata,
                                     [eu](int an, int lucrare) {
                                         if (!eu)
                                             return;
                                         // Moves to another year and one of its works in a single
                                         // redraw. The state is set directly because _alegeAnul
                                         // would clear lucrarePreselectata; the held results are
                                         // dropped here for the same reason as there, being
                                         // another year's.
                                         eu->m_stare.idAles = an;
                                         eu->m_stare.lucrarePreselectata = lucrare;
                                         eu->m_stare.rezultate.reset();
                                         ++eu->m_stare.generatie;
                                         eu->_redeseneaza();
                                     }};
        panou = mru_sectiuni::panouLucrari(p, parent);
        // Kept so that _garda can tell whether the panel was replaced while its question was open.
        m_lucrari = qobject_cast<MruLucrariPanel *>(panou);
    }
    panou->setProperty("generatie", m_stare.generatie);
    return panou;
}

QWidget *MruScreen::_taburi(QWidget *parent)
{
    auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, parent);
    taburi->setObjectName(u"taburiMachete"_s);

    const QStringList nume{u"Machete"_s, u"Controale"_s, u"Lipsuri"_s, u"Unități private (excluse)"_s,
                           u"Unități și finanțator"_s, u"Explicații"_s};
    // Builds the page for a state without results: the message sits in the first tab and the other
    // five are empty and disabled, so the tab bar looks the same before and after loading.
    const auto stare = [&](QWidget *w) {
        for (const QString &n : nume)
            taburi->addTab(n == nume.first() ? w : new QWidget(taburi), n);
        for (int i = 1; i < nume.size(); ++i)
            taburi->setTabEnabled(i, false);
        return taburi;
    };
    // The order matters. A recomputation may run while an older reply is still held, and a failed
    // one leaves that reply in place, so loading and error are tested before the results are used.
    if (m_stare.incarcare)
        return stare(kit::paginaIncarcare(taburi, u"Se calculează machetele…"_s));
    if (!m_stare.eroare.isEmpty()) {
        auto *l = mru_ui::text(m_stare.eroare, taburi, u"color: #B71C1C;"_s, u"eroare"_s);
        l->setAlignment(Qt::AlignCenter);
        return stare(l);
    }
    if (!m_stare.rezultate) {
        auto *l = mru_ui::text(u"Nu există ani școlari disponibili."_s, taburi, {}, u"faraAni"_s);
        l->setAlignment(Qt::AlignCenter);
        return stare(l);
    }
    taburi->addTab(m_ui->tabMachete(taburi), nume.at(0));
    taburi->addTab(m_ui->tabControale(taburi), nume.at(1));
    taburi->addTab(_tabLipsuri(taburi), nume.at(2));
    taburi->addTab(_tabPrivate(taburi), nume.at(3));
    taburi->addTab(_tabUnitati(taburi), nume.at(4));
    taburi->addTab(m_ui->tabExplicatii(taburi), nume.at(5));
    return taburi;
}

QWidget *MruScreen::_tabLipsuri(QWidget *parent)
{
    QWidget *tab = nullptr;
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabLipsuri"_s);
    QWidget *pagina = col->parentWidget();
    col->addWidget(mru_ui::cardInfo(
        u"Unități de stat cu personal didactic încadrat, dar fără personal didactic auxiliar / nedidactic introdus "
        "pentru anul ales. Cereți secretariatelor completarea (VERIDAN3 → personalul unității) înainte de a trimite "
        "machetele — altfel foile .1 și TOTAL 5 ies incomplete."_s,
        QColor(0xFF, 0xEC, 0xB3), pagina));
    const QJsonObject lipsuri = rezultate().value(u"lipsuri"_s).toObject();
    // Makes one folding card whose title carries the count, for example "(3)". An empty list gets
    // "(0)", a single "Nicio unitate." line and no copy button. The names are captured by value
    // because the click handler runs long after this lambda has returned.
    const auto lista = [this, pagina](const QString &titlu, const QStringList &intrari, const QString &nume) {
        auto *card = new kit::CardPliabil(titlu + u" ("_s + QString::number(intrari.size()) + u")"_s, QString(),
                                          [intrari](QWidget *p) {
            return corpLiniiMru(intrari.isEmpty() ? QStringList{u"Nicio unitate."_s} : intrari, p);
        }, taburi_judet::listaDeschisa(intrari.size()), pagina);
        card->setObjectName(nume);
        if (!intrari.isEmpty()) {
            auto *b = new QPushButton(mru_ui::icon(u"content_copy"_s), u"Copiază lista"_s);
            b->setObjectName(u"copiazaLista"_s);
            b->setFlat(true);
            connect(b, &QPushButton::clicked, this, [this, intrari] {
                platform::copyTextToClipboard(intrari.join(u'\n'));
                kit::snack(this, u"Lista a fost copiată."_s, QColor(), 5000);
            });
            card->setCapat(b);
        }
        return card;
    };
    col->addWidget(lista(u"Fără personal didactic auxiliar"_s, taburi_judet::nume(lipsuri.value(u"fara_auxiliar"_s)),
                         u"faraAuxiliar"_s));
    col->addWidget(lista(u"Fără personal nedidactic"_s, taburi_judet::nume(lipsuri.value(u"fara_nedidactic"_s)),
                         u"faraNedidactic"_s));
    return tab;
}

QWidget *MruScreen::_tabPrivate(QWidget *parent)
{
    QWidget *tab = nullptr;
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabPrivate"_s);
    QWidget *pagina = col->parentWidget();
    col->addWidget(mru_ui::cardInfo(
        u"Machetele MEC privesc DOAR învățământul de stat. Unitățile de mai jos sunt PRIVATE: normele, persoanele și "
        "personalul lor NU sunt adunate nicăieri în TOTAL 1–5. Lista e doar informativă — ca să vedeți ce s-a exclus. "
        "Exemplu: dacă o grădiniță particulară are 10 norme, ele nu apar nici în CL.2, nici în TOTAL 2 sau TOTAL 4. "
        "(Unitățile finanțate de ME — ISJ, CCD, palate, cluburi sportive, CEX — NU sunt aici: ele intră în foile ME.)"_s,
        QColor(0xE3, 0xF2, 0xFD), pagina));
    // The warning is left out just when the server sends a literal true; a missing key, null or
    // false shows it.
    if (rezultate().value(u"private_norme_disponibile"_s) != QJsonValue(true))
        col->addWidget(mru_ui::cardInfo(
            u"Normele unităților private (și ale celor ME) nu pot fi calculate până nu se creează view-ul "
            "TOTAL_4_MACHETA_SPECIALITATI_NORME_v1_fin2 (SQL-ul MRU din 30 sept 2026)."_s,
            QColor(0xFF, 0xCD, 0xD2), pagina, u"normeIndisponibile"_s));
    const QList<QJsonObject> priv = machete::mapuri(rezultate().value(u"private"_s));
    auto *model = new QStandardItemModel(0, 4, pagina);
    model->setHorizontalHeaderLabels(
        {u"Unitatea privată"_s, u"Norme didactice"_s, u"Persoane didactice"_s, u"Auxiliar + nedidactic"_s});
    for (const QJsonObject &p : priv) {
        // An empty figure becomes a dash, so that it reads as not available and not as a forgotten
        // cell.
        const QString norme = machete::nr(p.value(u"norme"_s));
        QList<QStandardItem *> r{new QStandardItem(json::text(p, u"unitate")),
                                 new QStandardItem(norme.isEmpty() ? u"—"_s : norme),
                                 new QStandardItem(machete::nr(p.value(u"persoane_didactice"_s))),
                                 new QStandardItem(machete::nr(p.value(u"auxiliar_nedidactic"_s)))};
        for (int k = 1; k < 4; ++k)
            r.at(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow(r);
    }
    auto *tabel = new QTableView(pagina);
    tabel->setObjectName(u"tabelPrivate"_s);
    tabel->setModel(model);
    tabel->verticalHeader()->hide();
    tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabel->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Reserves 40 pixels plus 32 for each row, counting at least one: an empty list gives 72, five
    // units give 200.
    tabel->setMinimumHeight(40 + 32 * int(std::max<qsizetype>(priv.size(), 1)));
    col->addWidget(tabel);
    return tab;
}

QWidget *MruScreen::_tabUnitati(QWidget *parent)
{
    QWidget *tab = nullptr;
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabUnitati"_s);
    QWidget *pagina = col->parentWidget();
    col->addWidget(mru_ui::cardInfo(
        u"Foaia (CL / CJ / ME) în care intră fiecare unitate de stat se stabilește după denumire. Dacă o unitate e în "
        "grupul greșit, spuneți-ne — regula se corectează pe server, fără versiune nouă."_s,
        QColor(0xE3, 0xF2, 0xFD), pagina));
    for (const taburi_judet::GrupFinantator &g : taburi_judet::grupuri(machete::mapuri(rezultate().value(u"unitati"_s)))) {
        // A copy for the card's body builder, which must not refer to the loop's group once the
        // loop has moved on.
        const QStringList linii = g.linii;
        auto *card = new kit::CardPliabil(g.titlu(), QString(), [linii](QWidget *p) {
            return corpLiniiMru(linii, p);
        }, g.deschis, pagina);
        card->setObjectName(u"grup_"_s + g.cod);
        col->addWidget(card);
    }
    return tab;
}
