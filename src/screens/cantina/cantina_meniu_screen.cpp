/*
 * Draws the canteen's menu pages and drives their server calls: the menu list with its
 * notice-board PDF, the form for one menu, and the price list of one component. The list opens the
 * form by id alone. The form loads the menu itself, and its component cards open the price page;
 * each page is handed a callback that reloads the one beneath it. Server calls are coroutines
 * started through kit::ruleazaFundal, and a page may be destroyed while one is suspended, so code
 * that uses the page after a wait first checks a QPointer to it. Widgets are redrawn from the
 * state held in m_stare, so a handler changes the state first and then redraws.
 */
#include "screens/cantina/cantina_meniu_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "platform/system/document_names.h"
#include "platform/ui/file_dialogs.h"
#include "services/cantina_avizier_pdf.h"
#include "widgets/alege_fisier.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_data.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kPortocaliuMeniu(0xEF, 0x6C, 0x00);
const QColor kVerdePret(0x2E, 0x7D, 0x32);
const QColor kGriMeniu(0x75, 0x75, 0x75);
// Kept as text, not as a QColor like its neighbours, so the one place that uses it converts it
// with QString::fromLatin1.
constexpr char kFundalBifat[] = "#E0F2F1";
// A saved file goes to its program without a word: no notice, none when nothing opens it.
const kit::AnuntFisier kDeschideFaraAnunt{.spuneNedeschis = false, .cand = kit::AnuntFisier::Cand::Niciodata};

// The prices list of a component, out of its reply.
QCoro::Task<QJsonArray> preturiDinServerMeniu(int idComponenta)
{
    // A reply without "preturi", or with something other than an array there, gives an empty
    // array, so the page shows its empty text and no error.
    const QJsonObject raspuns = co_await apiServiceProvider().cantinaComponentaPreturi(idComponenta);
    co_return raspuns.value(u"preturi"_s).toArray();
}

} // namespace

// ---------------------------------------------------------------------------------------
// The notice board

_AvizierButton::_AvizierButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(u"avizier"_s);
    setToolTip(u"Avizier PDF (azi)"_s);
    setAccessibleName(toolTip());
    setAutoRaise(true);
    setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 22));
    connect(this, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_ruleaza()); });
}

// Runs its requests strictly one after another and builds the PDF only once every detail has
// arrived, so one failed request means no file at all. Locals live in the coroutine frame and
// survive the button; members do not, which is why nothing after the first wait goes through
// `this`.
QCoro::Task<> _AvizierButton::_ruleaza()
{
    // The board is made and opened even when its screen is left meanwhile; only the red
    // notice and `terminat` need the button.
    QPointer<_AvizierButton> self(this);
    // The window is tracked apart from the button because either can go first. Notices prefer the
    // window and fall back on the button.
    QPointer<QWidget> ecran(window());
    const QString azi = cantina::_azi();
    QString cale;
    try {
        // Both ends of the interval are today, so the list covers a single day. They are separate
        // strings because each is moved into the call, while `azi` is still needed for the PDF and
        // the file name.
        QString deLa = azi;
        QString panaLa = azi;
        const QJsonArray meniuri = co_await apiServiceProvider().cantinaMeniuri(std::move(deLa), std::move(panaLa));
        const QJsonObject antet = co_await apiServiceProvider().cantinaAntet();
        const QJsonObject setari = co_await apiServiceProvider().cantinaSetari();
        QList<QJsonObject> detalii;
        for (const QJsonValue &v : meniuri) {
            // An id that cannot be read becomes 0 and is still requested; the server's answer then
            // decides whether the run goes on.
            const int id = cantina::idIntreg(v.toObject().value(u"id_meniu"_s)).value_or(0);
            // Waiting inside the loop keeps the details in the same order as the menus, and so in
            // the order the PDF generator receives them.
            detalii.append(co_await apiServiceProvider().cantinaMeniuGet(id));
        }
        const QByteArray pdf = CantinaAvizierPdf::genereaza(azi, detalii, cantina::antetCuSetari(antet, setari));
        cale = cantina::salveazaInDescarcari(pdf, u"Avizier_"_s + azi + u".pdf"_s);
        // Handed to its program with no notice, whether one opens it or not.
        kit::deschideSiAnunta(ecran ? ecran.data() : self.data(), cale, kDeschideFaraAnunt);
    } catch (...) {
        // With the button gone there is nobody to receive the signal, so the failure ends here
        // without a notice.
        if (!self)
            co_return;
        // The path may already be set if the failure came after the file was written. Clearing it
        // keeps the rule that a failure reports an empty path.
        cale.clear();
        cantina_ui::snack(ecran ? ecran.data() : self.data(), mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    if (self)
        Q_EMIT self->terminat(cale);
}

// ---------------------------------------------------------------------------------------
// The menus

_MeniuriTab::_MeniuriTab(QWidget *parent) : cantina_ui::TabRanduri(parent)
{
    setObjectName(u"meniuriTab"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Meniuri & avizier"_s, this);
    m_avizier = new _AvizierButton(bara.bara);
    bara.layout->addWidget(m_avizier);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    auto *corp = new QWidget(this);
    corp->setObjectName(u"listaMeniuri"_s);
    root->addWidget(corp, 1);
    // This call receives the address of m_progres, and _redraw uses both it and m_lista, so the
    // frame must be built before the first redraw.
    m_lista = cantina_ui::cadruListaCarduri(corp, u"carduriMeniuri"_s, u"Meniu"_s, u"meniuNou"_s, &m_progres,
                                            [this] { _form(std::nullopt); });
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _form(inregistrare(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });
    // The first redraw shows the starting state; the load then redraws through its own callback
    // when its state changes.
    _redraw();
    kit::ruleazaFundal(_load());
}

// Not a coroutine itself: it hands back the task of incarcaRanduri, so a caller may either wait
// for it or let it run in the background.
QCoro::Task<> _MeniuriTab::_load()
{
    auto cerere = [] { return apiServiceProvider().cantinaMeniuri(); };
    return incarcaRanduri(cerere, [this] { _redraw(); });
}

void _MeniuriTab::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Niciun meniu."_s, [](const QJsonObject &meniu) {
        const cantina::RandMeniu rand = cantina::randMeniu(meniu);
        kit::RandCard r = cantina_ui::cardLista(u"restaurant_menu"_s, kPortocaliuMeniu, rand, u"stergeMeniu"_s);
        r.dreapta = rand.total;
        r.culoareDreapta = QColor();
        return r;
    });
}

// Only the id passes to the form, never the listed record, so the form works on what the server
// holds when it opens and not on a row that may have aged. Without a record the id stays empty and
// the form starts a new menu.
void _MeniuriTab::_form(std::optional<QJsonObject> meniu)
{
    std::optional<int> id;
    if (meniu)
        id = cantina::idIntreg(meniu->value(u"id_meniu"_s));
    cantina_ui::deschideForm([id](QWidget *parent) { return new CantinaMeniuForm(id, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

// The record is taken by value because the coroutine outlives the click that started it, and the
// list may be reloaded while the question is on screen.
QCoro::Task<> _MeniuriTab::_sterge(QJsonObject meniu)
{
    QPointer<_MeniuriTab> self(this);
    QString text = cantina::textStergereMeniu(meniu);
    // A definitive deletion carries the red warning sign.
    auto intrebare = cantina_ui::confirmaPericol(this, u"confirmaStergere"_s, u"ȘTERGERE MENIU — DEFINITIVĂ"_s,
                                                 std::move(text), u"Șterge definitiv"_s, u"Renunță"_s,
                                                 kit::pixmapPictograma(u"warning"_s, cantina_ui::kRosu, 48));
    const bool da = co_await std::move(intrebare);
    // The tab can be closed while the question waits for its answer; from here on its members may
    // be used only if it still exists.
    if (!self)
        co_return;
    // A refusal sends nothing to the server but still emits the signal, so whoever waits for the
    // operation to end is not left waiting.
    if (!da) {
        Q_EMIT operatieTerminata();
        co_return;
    }
    const int id = cantina::idIntreg(meniu.value(u"id_meniu"_s)).value_or(0);
    auto cerere = [id] { return apiServiceProvider().cantinaMeniuSterge(id); };
    co_await cantina_ui::trimiteSiReincarca(this, cerere);
}

CantinaMeniuScreen::CantinaMeniuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaMeniuScreen"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_tab = new _MeniuriTab(this);
    l->addWidget(m_tab);
}

// ---------------------------------------------------------------------------------------
// The menu form

CantinaMeniuForm::CantinaMeniuForm(std::optional<int> idMeniu, QWidget *parent)
    : QWidget(parent), m_id(idMeniu), m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>())
{
    setObjectName(u"cantinaMeniuForm"_s);
    // m_dialogs is a plain pointer that owns nothing. It starts on the system dialogs held by
    // m_dialoguriSistem, and whatever setFileDialogs puts in its place must outlive its use here.
    m_dialogs = m_dialoguriSistem.get();
    // Gives a new menu today's date. _init replaces the form only for a stored menu, so this value
    // stays for a new one.
    m_stare.form.data = cantina::_azi();
    // A subclass of QWidget does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    QVBoxLayout *root = nullptr;
    cantina_ui::baraForm(this, m_id ? u"Meniu"_s : u"Meniu nou"_s, &root);
    // The callback handed over here is the same _init that does the first load, so _init must be
    // able to run more than once on the same widgets.
    const cantina_ui::PaginiForm pagini = cantina_ui::paginiForm(this, root, [this] { kit::ruleazaFundal(_init()); });
    m_pagini = pagini.pagini;
    m_eroare = pagini.eroare;
    QVBoxLayout *l = pagini.campuri;
    QWidget *p = pagini.continut->widget();

    m_titlu = cantina_ui::campEtichetat(l, p, u"Titlu meniu (ex: Meniul zilei)"_s, u"titlu"_s);
    // textChanged fires for setText as well as for typing, so this handler also runs while _init
    // fills the fields.
    connect(m_titlu, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.form.titlu = t; });
    m_data = cantina_ui::butonDataEtichetat(l, p, u"Data"_s, u"data"_s, u"Data meniului"_s);
    connect(m_data, &kit::ButonData::aleasa, this, [this](QDate zi) { _dupaData(false, zi); });

    auto *hotarare = new QHBoxLayout;
    hotarare->setSpacing(12);
    auto *stanga = new QVBoxLayout;
    m_caNr = cantina_ui::campEtichetat(stanga, p, u"Nr. hotărâre CA"_s, u"caNr"_s);
    connect(m_caNr, &QLineEdit::textChanged, this, [this](const QString &t) { m_stare.form.caNr = t; });
    auto *dreapta = new QVBoxLayout;
    m_caData = cantina_ui::butonDataEtichetat(dreapta, p, u"Data hotărârii CA"_s, u"caData"_s, u"Data hotărârii CA"_s);
    connect(m_caData, &kit::ButonData::aleasa, this, [this](QDate zi) { _dupaData(true, zi); });
    hotarare->addLayout(stanga, 1);
    hotarare->addLayout(dreapta, 1);
    l->addLayout(hotarare);

    auto *linieAct = new QHBoxLayout;
    m_act = new QPushButton(kit::pictograma(u"upload_file"_s, AppTheme::primary, 18), QString(), p);
    m_act->setObjectName(u"act"_s);
    kit::varianta(m_act, kit::Varianta::contur);
    m_act->setStyleSheet(u"QPushButton{text-align:left;}"_s);
    connect(m_act, &QPushButton::clicked, this, &CantinaMeniuForm::_alegeAct);
    linieAct->addWidget(m_act, 1);
    m_veziAct = new QToolButton(p);
    m_veziAct->setObjectName(u"veziAct"_s);
    m_veziAct->setToolTip(u"Vezi ACT"_s);
    m_veziAct->setAutoRaise(true);
    m_veziAct->setIcon(kit::pictograma(u"visibility"_s, AppTheme::primary, 22));
    connect(m_veziAct, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_descarcaAct()); });
    linieAct->addWidget(m_veziAct);
    l->addLayout(linieAct);

    auto *antetComponente = new QHBoxLayout;
    antetComponente->addWidget(cantina_ui::titluSectiune(u"Componente (bifează):"_s, p), 1);
    QPushButton *noua = cantina_ui::butonText(u"Componentă nouă"_s, p);
    noua->setObjectName(u"componentaNoua"_s);
    connect(noua, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaComponenta()); });
    antetComponente->addWidget(noua);
    l->addLayout(antetComponente);
    m_catalog = new kit::ListaCarduri(p);
    m_catalog->setObjectName(u"listaComponente"_s);
    m_catalog->setAccessibleName(u"Componente"_s);
    m_catalog->setInaltimeDupaRanduri(true);
    // A click on the row, Enter or its check box ticks the component; the clock opens its prices.
    const auto comuta = [this](int rand) {
        // The card number is used directly as an index into the catalogue, so both must keep the
        // same order. A number outside the array, or a component whose id cannot be read, is
        // ignored.
        if (rand < 0 || rand >= m_stare.catalog.size())
            return;
        if (const std::optional<int> id = cantina::idIntreg(m_stare.catalog.at(rand).toObject().value(u"id_componenta"_s)))
            _comuta(*id);
    };
    connect(m_catalog, &kit::ListaCarduri::deschide, this, comuta);
    // The box's new value is dropped on purpose: the tick set in the form is the truth, it is
    // flipped there, and the redraw then sets the box from it.
    connect(m_catalog, &kit::ListaCarduri::bifaComutata, this, [comuta](int rand, bool) { comuta(rand); });
    connect(m_catalog, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        if (rand >= 0 && rand < m_stare.catalog.size())
            _istoricPret(m_stare.catalog.at(rand).toObject());
    });
    l->addWidget(m_catalog);
    l->addStretch(1);

    auto *jos = new QFrame(pagini.continut);
    jos->setObjectName(u"baraTotal"_s);
    kit::suprafata(jos, kit::Suprafata::alb);
    auto *lj = new QHBoxLayout(jos);
    lj->setContentsMargins(16, 10, 16, 10);
    m_total = kit::textSimplu(QString(), jos, u"font-size:16pt;font-weight:bold;"_s, u"total"_s);
    m_total->setWordWrap(false);
    lj->addWidget(m_total, 1);
    m_salveaza = cantina_ui::butonSalvare(u"Salvează"_s, jos);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    lj->addWidget(m_salveaza);
    // The bar goes into the root layout, outside the scrolled fields, so the total and the save
    // button stay in view. Switching pages therefore does not hide it, and _arata does that
    // separately.
    root->addWidget(jos);

    // Must stay last: a QCoro task starts running at once, so _init reaches _arata, which needs
    // the pages and the total bar, before this constructor returns.
    kit::ruleazaFundal(_init());
}

// Defined here and not in the header because the unique_ptr must see the complete
// platform::FileDialogs to delete it, and the header only declares that class.
CantinaMeniuForm::~CantinaMeniuForm() = default;

QString CantinaMeniuForm::textTotal() const
{
    return m_total->text();
}

// Nothing is cached: the sum is worked out anew from the catalogue's prices and the ticks, so it
// follows a change in either.
Zecimal CantinaMeniuForm::_total() const
{
    return cantina::totalMeniu(m_stare.catalog, m_stare.form.bife);
}

void CantinaMeniuForm::_err(const std::exception_ptr &eroare)
{
    cantina_ui::snack(this, mesajEroare(eroare), cantina_ui::kRosu);
}

void CantinaMeniuForm::_arata()
{
    cantina_ui::arataPagina(m_pagini, m_stare.loading, m_stare.incarcareEsuata);
    // The bar shows only when the load has ended and not failed: loading=false with
    // incarcareEsuata=true hides it, and so does loading=true whatever the other flag says.
    if (QWidget *jos = findChild<QWidget *>(u"baraTotal"_s))
        jos->setVisible(!m_stare.loading && !m_stare.incarcareEsuata);
}

// Serves both the first load and a retry. The catalogue is stored as soon as it arrives, before
// the menu is asked for, so a failure of the second request leaves the new catalogue beside the
// old form.
QCoro::Task<> CantinaMeniuForm::_init()
{
    QPointer<CantinaMeniuForm> self(this);
    m_stare.loading = true;
    _arata();
    try {
        QJsonArray catalog = co_await apiServiceProvider().cantinaComponente();
        if (!self)
            co_return;
        m_stare.catalog = std::move(catalog);
        if (m_id) {
            const QJsonObject raspuns = co_await apiServiceProvider().cantinaMeniuGet(*m_id);
            if (!self)
                co_return;
            m_stare.form = cantina::meniuDinRaspuns(raspuns, cantina::_azi());
        }
        // Needed after a retry: a flag left from the earlier failure would keep the error page up
        // and saving blocked.
        m_stare.incarcareEsuata = false;
    } catch (...) {
        if (!self)
            co_return;
        // A new menu has nothing stored to lose; a stored one would lose its links.
        m_stare.incarcareEsuata = m_id.has_value();
        cantina_ui::esecIncarcare(this, m_eroare, std::current_exception());
    }
    m_stare.loading = false;
    // A copy, not a reference: the two setText calls below trigger handlers that write into
    // m_stare.form. Assigning the copy back afterwards makes the state exactly what was loaded,
    // whatever the fields reported.
    const cantina::MeniuForm form = m_stare.form;
    m_titlu->setText(form.titlu);
    m_caNr->setText(form.caNr);
    m_stare.form = form;
    _redraw();
    _arata();
    // Emitted after success and failure alike; only a form destroyed during the load stays silent.
    Q_EMIT initTerminat();
}

void CantinaMeniuForm::_redraw()
{
    cantina_ui::arataData(m_data, m_stare.form.data);
    cantina_ui::arataData(m_caData, m_stare.form.caData);
    const QString act = cantina::etichetaAct(m_stare.form);
    // The label is cut at 420 pixels with an ellipsis so that a long file name does not widen the
    // form; the tooltip keeps it whole.
    m_act->setText(m_act->fontMetrics().elidedText(act, Qt::ElideRight, 420));
    m_act->setToolTip(kit::tooltipSimplu(act));
    // The stored document is requested by menu id, so a menu not yet saved has nothing to show,
    // even with a file already chosen.
    m_veziAct->setVisible(m_id.has_value() && cantina::arataVeziAct(m_stare.form));
    _redrawCatalog();
}

void CantinaMeniuForm::_redrawCatalog()
{
    // A ticked component is bold on a light teal row.
    cantina_ui::randuriCarduri(m_catalog, m_stare.catalog,
                               u"Nicio componentă. Apasă „Componentă nouă\" pentru a adăuga și bifa."_s,
                               [this](const QJsonObject &c) {
                                   const std::optional<int> id = cantina::idIntreg(c.value(u"id_componenta"_s));
                                   // A component without a readable id is never shown as ticked,
                                   // since ticks are kept by id.
                                   const bool bifat = id && m_stare.form.bife.contine(*id);
                                   kit::RandCard r;
                                   r.id = c.value(u"id_componenta"_s).toVariant();
                                   r.bifa = bifat;
                                   r.titlu = cantina::denumireComponenta(c);
                                   r.titluSemiBold = bifat;
                                   r.fond = bifat ? QColor(QString::fromLatin1(kFundalBifat)) : QColor(Qt::white);
                                   r.dreapta = _bani(c.value(u"pret_curent"_s)) + u" Lei"_s;
                                   r.culoareDreapta = QColor();
                                   r.actiuni = {{u"istoricPret"_s, u"history"_s, u"Istoric preț"_s, kGriMeniu}};
                                   return r;
                               });
    // The total is rewritten with the cards because both depend on the same ticks and prices;
    // updating one alone would let them disagree.
    m_total->setText(u"Total meniu: "_s + _bani(_total()) + u" Lei"_s);
    // Tested here because a tick can arrive during a save: without `saving` in the condition, that
    // redraw would enable the button again and allow a second save.
    m_salveaza->setEnabled(!m_stare.saving && !m_stare.incarcareEsuata);
}

void CantinaMeniuForm::_comuta(int idComponenta)
{
    // Changes only the form in memory; the server learns of the tick when the menu is saved.
    m_stare.form.bife.comuta(idComponenta);
    _redrawCatalog();
}

// The flag picks the field: true writes the date of the board decision, false the date of the
// menu. The conditional yields a reference, so the assignment lands in the form itself.
void CantinaMeniuForm::_dupaData(bool hotarare, QDate zi)
{
    (hotarare ? m_stare.form.caData : m_stare.form.data) = cantina::_iso(zi);
    _redraw();
}

void CantinaMeniuForm::_alegeAct()
{
    // Three outcomes follow: a refusal text is shown in red, no file leaves the earlier choice as
    // it was, and a chosen file replaces it.
    QString refuz;
    const std::optional<kit::FisierAles> ales = kit::alegeFisier(
        this, *m_dialogs, u"Alege ACT-ul (PDF, max 2MB)"_s, {u"PDF (*.pdf)"_s},
        [](const QString &, qint64 marime) { return cantina::refuzMarimeAct(marime); }, {}, &refuz);
    if (!refuz.isEmpty())
        cantina_ui::snack(this, refuz, cantina_ui::kRosu);
    if (!ales)
        return;
    // The file is held in memory as base64 and nothing is sent yet. Base64 takes four characters
    // for three bytes, so a 3,000-byte file becomes 4,000 characters.
    m_stare.form.act = cantina::ActAles{ales->nume, QString::fromLatin1(ales->bytes.toBase64())};
    _redraw();
}

QCoro::Task<> CantinaMeniuForm::_descarcaAct()
{
    // A new menu has no id to ask with, so the call ends without a request and without
    // actDescarcat.
    if (!m_id)
        co_return;
    QPointer<CantinaMeniuForm> self(this);
    const int id = *m_id;
    QString cale;
    try {
        const QJsonObject raspuns = co_await apiServiceProvider().cantinaMeniuAct(id);
        if (!self)
            co_return;
        const cantina::ActDescarcat act = cantina::actDinRaspuns(raspuns);
        // The reply can arrive and still carry an error text. That is shown like a failure,
        // nothing is written, and the path stays empty.
        if (!act.eroare.isEmpty()) {
            cantina_ui::snack(this, act.eroare, cantina_ui::kRosu);
        } else {
            cale = cantina::salveazaInDescarcari(act.bytes, act.fisier);
            // A name that would run as a program is written but never opened.
            if (platform::isOpenableDocument(cale))
                kit::deschideSiAnunta(this, cale, kDeschideFaraAnunt);
        }
    } catch (...) {
        if (!self)
            co_return;
        _err(std::current_exception());
    }
    // Reached after success, refusal and failure while the form lives. The path is empty when no
    // file was written, and it is filled in also when the file was saved but not opened.
    Q_EMIT actDescarcat(cale);
}

QCoro::Task<> CantinaMeniuForm::_adaugaComponenta()
{
    QPointer<CantinaMeniuForm> self(this);
    auto *d = cantina_ui::dialogEditare(u"dialogComponenta"_s, u"Componentă nouă"_s, this);
    d->setTextSalveaza(u"Adaugă"_s);
    QLineEdit *denumire = cantina_ui::campEtichetat(d->continut(), d, u"Denumire (ex: Supă de legume)"_s, u"denumire"_s);
    QLineEdit *um = cantina_ui::campEtichetat(d->continut(), d, u"Unitate de măsură (porție/buc)"_s, u"um"_s);
    QLineEdit *pret = cantina_ui::campEtichetat(d->continut(), d, u"Preț (Lei)"_s, u"pret"_s);
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    cantina_ui::gardaDialog(d, d->butonSalveaza());
    // The component is saved once: a price refused after it retries only the price.
    auto id = std::make_shared<int>(0);
    // This lambda is a coroutine: its captures live in the closure, not in the coroutine frame, so
    // the closure and the dialog's fields must stay alive until the save ends.
    d->setSalvare([denumire, um, pret, id]() -> QCoro::Task<> {
        const QString textDenumire = denumire->text();
        if (textDenumire.trimmed().isEmpty())
            throw ApiMesajError(u"Denumirea e obligatorie."_s);
        // The price is read before anything is sent, so an error raised while reading it leaves no
        // component behind.
        const Zecimal valoare = cantina::pretTastat(pret->text());
        if (*id <= 0) {
            QJsonObject corp = cantina::corpComponenta(textDenumire, um->text());
            *id = co_await apiServiceProvider().cantinaComponentaSave(std::move(corp));
        }
        // A value not above the default Zecimal() sends no price record; the component is then
        // saved alone.
        if (valoare > Zecimal()) {
            QJsonObject corpPret{{u"id_componenta"_s, *id}, {u"pret"_s, valoare.json()}, {u"data_aplicare"_s, cantina::_azi()}};
            co_await apiServiceProvider().cantinaComponentaPretSave(std::move(corpPret));
        }
    });
    const int r = co_await kit::raspunsDialog(d);
    // The dialog was created with this form as its parent, so once the form is gone the dialog
    // must not be touched either.
    if (!self)
        co_return;
    d->deleteLater();
    // Cancelling does not always mean nothing happened. If the component was stored as id 7 and
    // its price was then refused, a cancel still goes on to reload and tick 7; with id 0 nothing
    // was stored and the method ends.
    if (r != QDialog::Accepted && *id <= 0)
        co_return;
    co_await _reincarcaCatalog(*id);
}

void CantinaMeniuForm::_istoricPret(const QJsonObject &componenta)
{
    // The id and the name are copied out because the reference points at a temporary made from the
    // catalogue row, while the page factory gets its own values. The reload on return brings
    // changed prices into the cards and the total.
    const int id = cantina::idIntreg(componenta.value(u"id_componenta"_s)).value_or(0);
    const QString denumire = json::text(componenta, u"denumire");
    kit::deschide([id, denumire](QWidget *parent) { return new CantinaComponentaPreturiScreen(id, denumire, parent); },
                       this, [this] { kit::ruleazaFundal(_reincarcaCatalog()); });
}

// Replaces only the catalogue; the title, dates and ticks being edited stay. On a failed read the
// old catalogue stays too, and the signal is emitted in both cases.
QCoro::Task<> CantinaMeniuForm::_reincarcaCatalog(int bifeaza)
{
    QPointer<CantinaMeniuForm> self(this);
    try {
        QJsonArray catalog = co_await apiServiceProvider().cantinaComponente();
        if (!self)
            co_return;
        m_stare.catalog = std::move(catalog);
        // Zero, the default, means there is nothing to tick. The tick is set and not flipped, so a
        // component already ticked stays ticked.
        if (bifeaza > 0)
            m_stare.form.bife.bifeaza(bifeaza);
        _redrawCatalog();
    } catch (...) {
        if (self)
            _err(std::current_exception());
    }
    if (self)
        Q_EMIT catalogReincarcat();
}

QCoro::Task<> CantinaMeniuForm::_salveaza()
{
    // Backs up the disabled button, since the method is public. Saving after a failed load would
    // send a form that lacks the stored links.
    if (m_stare.saving || m_stare.loading || m_stare.incarcareEsuata)
        co_return;
    // Set before the first wait, so a second call made while the request is under way stops at the
    // check above.
    m_stare.saving = true;
    m_salveaza->setEnabled(false);
    kit::inelInButon(m_salveaza, true, 16, Qt::white);
    // The body is built from the form as it stands now; edits made while the request runs are not
    // part of it.
    QJsonObject body = cantina::corpMeniu(m_id, m_stare.form);
    auto sarcina = cantina_ui::trimiteForm(
        this, m_stare.saving, apiServiceProvider().cantinaMeniuSave(std::move(body)),
        [this](int) { Q_EMIT salvareTerminata(); }, [this](const std::exception_ptr &e) { _err(e); });
    // Only a true result goes on to restore the button; a false one ends here without touching the
    // form again.
    if (!co_await std::move(sarcina))
        co_return;
    // Must be cleared before _redrawCatalog, which works out from it whether the button is
    // enabled.
    m_stare.saving = false;
    kit::inelInButon(m_salveaza, false, 16, Qt::white);
    _redrawCatalog();
    Q_EMIT salvareTerminata();
}

// ---------------------------------------------------------------------------------------
// A component's prices

CantinaComponentaPreturiScreen::CantinaComponentaPreturiScreen(int idComponenta, const QString &denumire, QWidget *parent)
    : cantina_ui::TabRanduri(parent), m_idComponenta(idComponenta)
{
    setObjectName(u"cantinaComponentaPreturi"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Preț: "_s + denumire, this);
    bara.titlu->setObjectName(u"titluPreturi"_s);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    auto *corp = new QWidget(this);
    corp->setObjectName(u"listaPreturi"_s);
    root->addWidget(corp, 1);
    m_lista = cantina_ui::cadruListaCarduri(corp, u"carduriPreturi"_s, u"Preț nou"_s, u"pretNou"_s, &m_progres,
                                            [this] { kit::ruleazaFundal(_form(std::nullopt)); });
    // The cast is unchecked and relies on the frame built just above giving `corp` a vertical
    // layout. Index 1 makes the hint the second item in it.
    static_cast<QVBoxLayout *>(corp->layout())
        ->insertWidget(1, kit::textSimplu(u"Prețul curent = ultimul calendaristic. Dovada (hotărâre CA) se "
                                          u"atașează la MENIU."_s,
                                          corp, u"color:#757575;font-size:12px;padding:8px 16px 0 16px;"_s,
                                          u"indiciuPret"_s));
    connect(m_lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_form(inregistrare(rand))); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });
    _redraw();
    kit::ruleazaFundal(_load());
}

QCoro::Task<> CantinaComponentaPreturiScreen::_load()
{
    // The id is copied into the request, so the request itself does not depend on the page; only
    // the redraw callback does.
    auto cerere = [id = m_idComponenta] { return preturiDinServerMeniu(id); };
    return incarcaRanduri(cerere, [this] { _redraw(); });
}

void CantinaComponentaPreturiScreen::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    // Counts the records as the cards are built. With three prices the indexes are 0, 1 and 2: the
    // first gets the green price icon, the other two the grey history icon. This holds only while
    // records are visited once each and in server order. The counter is captured by reference, so
    // the lambda must not outlive this call.
    int index = 0;
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Niciun preț. Adaugă primul."_s,
                               [&index](const QJsonObject &pret) {
        const bool curent = index++ == 0;
        kit::RandCard r = cantina_ui::cardLista(curent ? u"sell"_s : u"history"_s, curent ? kVerdePret : kGriMeniu,
                                                cantina::textPret(pret, curent), QString(), u"stergePret"_s);
        r.id = pret.value(u"id_cpret"_s).toVariant();
        return r;
    });
}

QCoro::Task<> CantinaComponentaPreturiScreen::_form(std::optional<QJsonObject> pret)
{
    // A new price works on an empty object, so the same code serves both cases: the price field
    // starts empty and the date starts at today.
    const QJsonObject inregistrare = pret.value_or(QJsonObject());
    auto *d = cantina_ui::dialogEditare(u"dialogPret"_s, pret ? u"Editează preț"_s : u"Preț nou"_s, this);
    QLineEdit *campPret =
        cantina_ui::campEtichetat(d->continut(), d, u"Preț (Lei)"_s, u"pret"_s, json::text(inregistrare, u"pret"));
    campPret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A record without the key starts at today; one whose date is empty stays empty.
    auto data = std::make_shared<QString>(inregistrare.contains(u"data_aplicare"_s) ? json::text(inregistrare, u"data_aplicare")
                                                                                   : cantina::_azi());
    kit::ButonData *campData = cantina_ui::butonDataEtichetat(d->continut(), d, u"Valabil de la"_s, u"dataAplicare"_s,
                                                              u"Valabil de la"_s);
    cantina_ui::arataData(campData, *data);
    // Writes through the shared string, so the guard and the save both see the newly chosen day.
    connect(campData, &kit::ButonData::aleasa, d, [data](QDate zi) { *data = cantina::_iso(zi); });
    // The day is chosen on a button, not typed: the guard looks at it beside the price.
    const QString pretDeschis = campPret->text();
    // A copy of the text and not of the pointer; comparing through the pointer would never show a
    // difference.
    const QString dataDeschisa = *data;
    // Compares with the values at opening, not with whether anything was touched: a price changed
    // from 12 to 13 counts as an edit, and typing 12 again with the same day does not.
    cantina_ui::gardaDialog(d, d->butonSalveaza(), [campPret, data, pretDeschis, dataDeschisa] {
        return campPret->text() != pretDeschis || *data != dataDeschisa;
    });
    // Copied to a local so that the save closure captures no `this` and does not depend on the
    // page.
    const int idComponenta = m_idComponenta;
    d->setSalvare([idComponenta, inregistrare, campPret, data]() -> QCoro::Task<> {
        QJsonObject corp = cantina::corpPret(idComponenta, inregistrare, campPret->text(), *data);
        co_await apiServiceProvider().cantinaComponentaPretSave(std::move(corp));
    });
    co_await cantina_ui::reincarcaDupaDialog(this, d);
}

QCoro::Task<> CantinaComponentaPreturiScreen::_sterge(QJsonObject pret)
{
    // The key is the price record's own id, not the component's, so only this one entry of the
    // history is named for deletion.
    const int id = cantina::idIntreg(pret.value(u"id_cpret"_s)).value_or(0);
    auto cerere = [id] { return apiServiceProvider().cantinaComponentaPretSterge(id); };
    co_await cantina_ui::trimiteSiReincarca(this, cerere);
}
