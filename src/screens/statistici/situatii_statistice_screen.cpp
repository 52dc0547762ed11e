/*
 * Shows the statistical forms as tabs of chapter cards and fills the cards whose chapter has a
 * data key. The constructor builds the widgets, and the first draw of a key queues its load.
 * _incarca then numbers the request and picks a loader by table type; the loader hands its server
 * task to _asteapta, and _reusit or _esuat stores the outcome in m_stare and redraws the cards
 * with that key. A new choice of structure clears this state, so late replies no longer match.
 * Export works from the stored replies.
 */
#include "screens/statistici/situatii_statistice_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "core/statistici/export_capitol.h"
#include "core/statistici/tabele_capitole.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "screens/statistici/statistici_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace statistici;

namespace {

const QColor kVerdeExportStat(0xFF4CAF50);
constexpr int kMesajExportMs = 4000;

// Replaces the alpha of the colour with the given opacity, from 0 to 1, written on the 0 to 255
// scale: 0.15 gives 38.25, rounded to 38.
QString rgbaStat(const QColor &c, double opacitate)
{
    return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(opacitate * 255));
}

QFrame *linieStat(QWidget *parent)
{
    auto *linie = kit::linieSeparare(parent);
    return linie;
}

} // namespace

// The order matters: _legenda creates m_an and the structure row, and _tabFormular fills
// m_corpuri, before the queued _loadStructuri and _redeseneaza use them.
SituatiiStatisticeScreen::SituatiiStatisticeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"situatiiStatisticeScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    // m_dialogeSistem owns the system dialogs, while m_dialogs points at the ones in use.
    // setFileDialogs changes the raw pointer alone, so a replacement stays owned by its caller.
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();

    auto *radacina = kit::coloanaCuBara(this, new VeridanAppBar(u"Statistici la sfârșit de an școlar"_s, this));
    radacina->addWidget(_legenda());

    auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
    taburi->setObjectName(u"taburiFormulare"_s);

    // Every page is built now, so every table starts its load after the first frame.
    for (const _Form &form : formulare())
        taburi->addTab(_tabFormular(form), form.eticheta());
    radacina->addWidget(taburi, 1);

    // The text repeats the one set in _legenda, so a change of wording has to be made in both
    // places.
    anScolarProvider().watch(this, [this](const AnScolarState &stare) {
        m_an->setText(u"An școlar selectat: "_s + stare.labelSelectat()
                      + u"  ·  Formularele oficiale NU se completează aici — tabelele sunt pentru inspirație."_s);
    });
    // Runs once control is back in the event loop, so the constructor itself starts no request.
    // With this as the context, Qt drops the call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        _loadStructuri();
        _redeseneaza();
    });
}

// Defined here because the header only forward-declares platform::FileDialogs, and the unique_ptr
// needs the full type to delete it.
SituatiiStatisticeScreen::~SituatiiStatisticeScreen() = default;

// ---- the band, the pages and the cards

QWidget *SituatiiStatisticeScreen::_legenda()
{
    const auto [banda, layout] =
        statistici_ui::casetaTenta(u"legenda"_s, kit::Suprafata::info, QMargins(14, 10, 14, 10), this);
    layout->setSpacing(6);
    m_an = kit::textSimplu(QString(), banda, u"font-size:12pt;font-weight:600;"_s);
    m_an->setObjectName(u"anSelectat"_s);
    m_an->setText(u"An școlar selectat: "_s + anScolarProvider().state().labelSelectat()
                  + u"  ·  Formularele oficiale NU se completează aici — tabelele sunt pentru inspirație."_s);
    layout->addWidget(m_an);

    auto *rand = new QHBoxLayout;
    rand->setSpacing(14);
    // The legend wraps onto more lines in a narrow window: in one row it made the screen wider
    // than the window and squeezed the import buttons below their text.
    auto *legenda = new QWidget(banda);
    legenda->setObjectName(u"legendaSurse"_s);
    auto *fluxLegenda = new kit::FlowLayout(legenda, 14);
    for (const _Sursa sursa : toateSursele()) {
        const InfoSursa &info = infoSursa(sursa);
        auto *element = new QWidget(legenda);
        auto *el = new QHBoxLayout(element);
        el->setContentsMargins(0, 0, 0, 0);
        el->setSpacing(8);
        auto *patrat = new QLabel(element);
        patrat->setFixedSize(12, 12);
        patrat->setStyleSheet(u"background:%1;border-radius:2px;"_s.arg(info.culoare.name()));
        el->addWidget(patrat);
        auto *text = kit::textSimplu(info.legenda, element, u"font-size:11pt;"_s);
        text->setObjectName(u"legendaSursa"_s);
        // Each entry keeps to one line, so the flow layout moves whole entries instead of breaking
        // their text.
        text->setWordWrap(false);
        el->addWidget(text);
        fluxLegenda->addWidget(element);
    }
    rand->addWidget(legenda, 1);
    auto *import400 = statistici_ui::butonContur(u"Import raport 400"_s, u"upload"_s, QColor(0xFF00897B), banda);
    import400->setObjectName(u"importRaport400"_s);
    connect(import400, &QPushButton::clicked, this, [] { routerProvider().push(u"/import-stat400"_s); });
    rand->addWidget(import400);
    auto *importBac = statistici_ui::butonContur(u"Import bac"_s, u"school"_s, QColor(0xFF3949AB), banda);
    importBac->setObjectName(u"importBac"_s);
    connect(importBac, &QPushButton::clicked, this, [] { routerProvider().push(u"/import-bac"_s); });
    rand->addWidget(importBac);
    layout->addLayout(rand);

    m_randStructura = new QWidget(banda);
    m_randStructura->setObjectName(u"randStructura"_s);
    auto *rs = new QHBoxLayout(m_randStructura);
    rs->setContentsMargins(0, 0, 0, 0);
    auto *cladire = new QLabel(m_randStructura);
    cladire->setPixmap(kit::pixmapPictograma(u"apartment"_s, QColor(0xFF5E35B1), 20));
    rs->addWidget(cladire);
    rs->addWidget(new QLabel(u"Structura: "_s, m_randStructura));
    m_structuri = new QComboBox(m_randStructura);
    m_structuri->setObjectName(u"structura"_s);
    // Sized for about 20 characters rather than for the longest item, so a long structure name
    // cannot widen the screen.
    m_structuri->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_structuri->setMinimumContentsLength(20);
    // activated fires on the user's choice, not on setCurrentIndex, so _arataStructuri can select
    // an item without starting a reload. Item 0 is the whole unit and gives nullopt; item 3 gives
    // _structuri[2].
    connect(m_structuri, &QComboBox::activated, this, [this](int index) {
        _schimbaStructura(index <= 0 ? std::nullopt : std::optional<QString>(m_stare._structuri.value(index - 1)));
    });
    rs->addWidget(m_structuri, 1);
    m_randStructura->hide();
    layout->addWidget(m_randStructura);
    return banda;
}

QWidget *SituatiiStatisticeScreen::_tabFormular(const _Form &form)
{
    auto *zona = new QScrollArea;
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    // The page does not scroll sideways, so a wide table has to scroll inside itself, as
    // TabelCapitolView does.
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(zona);
    pagina->setObjectName(u"paginaFormular"_s);
    auto *coloana = new QVBoxLayout(pagina);
    coloana->setContentsMargins(16, 12, 16, 16);
    coloana->setSpacing(10);
    auto *titlu = kit::textSimplu(form.cod + u" — "_s + form.nivel, pagina, u"font-size:16pt;font-weight:bold;"_s);
    titlu->setObjectName(u"titluFormular"_s);
    coloana->addWidget(titlu);
    coloana->addWidget(
        kit::textSimplu(form.isced + u" · "_s + form.moment, pagina, u"font-size:12pt;color:#757575;"_s));
    for (const _Cap &cap : form.capitole)
        coloana->addWidget(_cardCapitol(form, cap, pagina));
    coloana->addStretch();
    zona->setWidget(pagina);
    return zona;
}

QWidget *SituatiiStatisticeScreen::_cardCapitol(const _Form &form, const _Cap &cap, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardCapitol"_s);
    card->setProperty("capitol", QString(form.cod + u' ' + cap.cod));
    kit::suprafata(card, kit::Suprafata::card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    auto *antet = new QHBoxLayout;
    auto *titlu = kit::textSimplu(cap.cod + u"  "_s + cap.titlu, card, u"font-weight:bold;font-size:12pt;"_s);
    titlu->setObjectName(u"titluCapitol"_s);
    antet->addWidget(titlu, 1);
    for (const _Sursa sursa : cap.surse) {
        const InfoSursa &info = infoSursa(sursa);
        auto *chip = kit::textSimplu(info.legenda, card,
                                     u"font-size:10pt;color:%1;background:%2;border-radius:10px;"
                                     u"padding:2px 8px;"_s.arg(info.culoare.name(), rgbaStat(info.culoare, 0.15)));
        chip->setObjectName(u"chipSursa"_s);
        chip->setWordWrap(false);
        antet->addWidget(chip, 0, Qt::AlignTop);
    }
    layout->addLayout(antet);
    auto *descriere = kit::textSimplu(cap.descriere, card, u"font-size:12.5pt;color:#424242;"_s);
    descriere->setObjectName(u"descriereCapitol"_s);
    layout->addWidget(descriere);

    const QString cheie = cheieDate(form, cap);
    // Without a data key there is nothing to load: the card ends with the source hints, gets no
    // export button and stays out of m_corpuri, so the load cycle does not touch it.
    if (cheie.isEmpty()) {
        layout->addWidget(_stareSurse(cap.surse, card));
        return card;
    }
    layout->addWidget(linieStat(card));
    auto *corp = new QWidget(card);
    corp->setObjectName(u"corpCapitol"_s);
    corp->setProperty("cheie", cheie);
    auto *corpLayout = new QVBoxLayout(corp);
    corpLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(corp);
    // The addresses of the form and the chapter are kept here and in the export button's lambda,
    // so the definitions from formulare() must stay in place as long as the screen lives. The body
    // is still empty; _deseneaza fills it.
    m_corpuri.append({cheie, &form, &cap, corpLayout});
    auto *rand = new QHBoxLayout;
    rand->addStretch();
    rand->addWidget(_btnExport([this, &form, &cap] { _exportChapter(form, cap); }, card));
    layout->addLayout(rand);
    return card;
}

QWidget *SituatiiStatisticeScreen::_stareSurse(const QList<_Sursa> &surse, QWidget *parent)
{
    const auto [cutie, layout] =
        statistici_ui::casetaTenta(u"stareSurse"_s, kit::Suprafata::avertisment, QMargins(10, 8, 10, 8), parent);
    layout->setSpacing(3);
    layout->addWidget(
        kit::textSimplu(u"Necompletat. Ca să apară date:"_s, cutie, u"font-size:11pt;font-weight:600;"_s));
    // The hints come from infoSursa, one line per source in the chapter's own order, so a new
    // source needs its indiciu there.
    for (const _Sursa sursa : surse) {
        auto *hint = kit::textSimplu(infoSursa(sursa).indiciu, cutie, u"font-size:11pt;"_s);
        hint->setObjectName(u"indiciuSursa"_s);
        layout->addWidget(hint);
    }
    return cutie;
}

QPushButton *SituatiiStatisticeScreen::_btnExport(std::function<void()> actiune, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"download"_s, QColor(0xFF1565C0), 18), u"Export Excel"_s, parent);
    b->setObjectName(u"exportExcel"_s);
    b->setProperty("role", u"flat"_s);
    connect(b, &QPushButton::clicked, this, std::move(actiune));
    return b;
}

// ---- structures

QCoro::Task<> SituatiiStatisticeScreen::_loadStructuri()
{
    // The screen can be destroyed while the request is pending. The pointer is then null, and the
    // coroutine ends before it touches a member.
    QPointer<SituatiiStatisticeScreen> self(this);
    try {
        const QStringList structuri =
            co_await ApiService::instance().getStatStructuri(anScolarProvider().state().idSelectat);
        if (!self)
            co_return;
        m_stare._structuri = structuri;
        _arataStructuri();
    } catch (...) {
        // Silent: without the row every table counts the whole unit.
    }
}

void SituatiiStatisticeScreen::_arataStructuri()
{
    m_structuri->clear();
    m_structuri->addItem(u"Toate structurile (PJ)"_s);
    for (const QString &nume : m_stare._structuri)
        m_structuri->addItem(nume);
    // The whole unit takes item 0, so positions shift by one: _structuri[1] is item 2. A structure
    // that is not in the list gives -1, and -1 + 1 selects item 0.
    m_structuri->setCurrentIndex(m_stare._structura ? static_cast<int>(m_stare._structuri.indexOf(*m_stare._structura)) + 1
                                                    : 0);
    // With no structure or a single one there is nothing to choose between, so the row stays
    // hidden.
    m_randStructura->setVisible(m_stare._structuri.size() >= 2);
}

void SituatiiStatisticeScreen::_schimbaStructura(std::optional<QString> structura)
{
    // Replies depend on the structure, so all that was held for the old one goes. Clearing _cerute
    // lets the redraw queue new loads, clearing m_cereri outdates the replies still on their way,
    // and raising m_alegere cancels loads queued but not started. m_contor is not reset, because a
    // reused number would let an old reply match a new request.
    m_stare._structura = std::move(structura);
    m_stare._cerute.clear();
    m_stare._date.clear();
    m_stare._erori.clear();
    m_cereri.clear();
    ++m_alegere;
    _arataStructuri();
    // Comes after the clearing, or _deseneaza would draw the old tables again and queue nothing.
    _redeseneaza();
}

// ---- the load cycle

void SituatiiStatisticeScreen::_redeseneaza()
{
    for (const Corp &corp : m_corpuri)
        _deseneaza(corp);
}

// Cards may share a key, and then one reply fills them all, so they are redrawn together.
void SituatiiStatisticeScreen::_deseneazaCheie(const QString &cheie)
{
    for (const Corp &corp : m_corpuri)
        if (corp.cheie == cheie)
            _deseneaza(corp);
}

// Rebuilds one card's body from the state of its key: an error box, a progress bar while there is
// neither error nor data, or the table.
void SituatiiStatisticeScreen::_deseneaza(const Corp &corp)
{
    const QString &cheie = corp.cheie;
    if (!m_stare._cerute.contains(cheie)) {
        // Marked now rather than when the timer fires, so a second card with the same key does not
        // queue a second load.
        m_stare._cerute.insert(cheie);
        const int alegere = m_alegere;
        // A change of structure before the timer fires makes this load outdated: queued while
        // m_alegere was 3, it does nothing once the value is 4. The redraw after the change has
        // queued its own.
        QTimer::singleShot(0, this, [this, cheie, alegere] {
            if (alegere == m_alegere)
                _incarca(cheie);
        });
    }
    // The old content goes first, or each redraw would add another widget below the last.
    kit::goleste(corp.layout);
    QWidget *parinte = corp.layout->parentWidget();
    const TipTabel tip = tipTabel(*corp.cap);
    // _incarca removes both the error and the data when a request starts, so a key found in
    // neither is still waiting for its reply.
    if (m_stare._erori.contains(cheie)) {
        // A failed Cap1 table is drawn as an error in red, the other types as a warning in orange.
        const bool rosu = tip == TipTabel::Cap1;
        auto *cutie = new QWidget(parinte);
        cutie->setObjectName(u"eroareCapitol"_s);
        cutie->setAttribute(Qt::WA_StyledBackground);
        kit::suprafata(cutie, rosu ? kit::Suprafata::eroare : kit::Suprafata::avertisment);
        auto *r = new QHBoxLayout(cutie);
        r->setContentsMargins(10, 6, 10, 6);
        auto *icon = new QLabel(cutie);
        icon->setPixmap(kit::pixmapPictograma(u"info_outline"_s, rosu ? QColor(0xFFD32F2F) : QColor(0xFFFF9800), 20));
        r->addWidget(icon, 0, Qt::AlignTop);
        auto *text = kit::textSimplu(m_stare._erori.value(cheie), cutie,
                                     rosu ? u"font-size:12pt;color:#C62828;"_s : u"font-size:12pt;"_s);
        text->setObjectName(u"textEroareCapitol"_s);
        r->addWidget(text, 1);
        auto *reincarca = new QPushButton(u"Reîncarcă"_s, cutie);
        reincarca->setObjectName(u"reincarca"_s);
        reincarca->setProperty("role", u"flat"_s);
        connect(reincarca, &QPushButton::clicked, this, [this, cheie] { _incarca(cheie); });
        r->addWidget(reincarca, 0, Qt::AlignVCenter);
        corp.layout->addWidget(cutie);
        cutie->show();
    } else if (!m_stare._date.contains(cheie)) {
        auto *bara = new QProgressBar(parinte);
        bara->setObjectName(u"progresCapitol"_s);
        // A range of 0 to 0 makes the bar move without a percentage, as there is no measure of how
        // far the request has come.
        bara->setRange(0, 0);
        bara->setTextVisible(false);
        bara->setFixedSize(160, 6);
        corp.layout->addWidget(bara, 0, Qt::AlignCenter);
        bara->show();
    } else {
        // _exportChapter reads the same stored reply, so the exported rows and the table shown
        // come from the same data.
        QWidget *tabel = statistici_ui::tabelCapitol(tabelCapitol(tip, m_stare._date.value(cheie)), parinte);
        corp.layout->addWidget(tabel);
        // Shown at once, not on the next turn of the loop, so the new table is there when drawn.
        tabel->show();
    }
}

// Starts or repeats the request of one key, for the queued first load and for the reload button.
// When cards share the key, the last one registered supplies the form and chapter, so equal keys
// must mean equal requests.
void SituatiiStatisticeScreen::_incarca(const QString &cheie)
{
    const Corp *gasit = nullptr;
    for (const Corp &corp : m_corpuri)
        if (corp.cheie == cheie)
            gasit = &corp;
    if (!gasit)
        return;
    const _Form &form = *gasit->form;
    const _Cap &cap = *gasit->cap;
    // Identifies this request: once 7 is stored, a reply still due from request 4 is dropped. It
    // is stored before the loader starts because a loader can fail at once, as _load does without
    // a session, and _esuat already compares it.
    const int cerere = ++m_contor;
    m_cereri.insert(cheie, cerere);
    m_stare._cerute.insert(cheie);
    m_stare._erori.remove(cheie);
    m_stare._date.remove(cheie);
    // With error and data removed this draws the progress bar. _cerute must hold the key by now,
    // or the redraw would queue another load.
    _deseneazaCheie(cheie);
    // The tasks returned are not kept: a QCoro task runs on without its handle, and the outcome
    // comes back through _reusit or _esuat.
    switch (tipTabel(cap)) {
    case TipTabel::Cap1:
        _load(cheie, cerere, cap.raport, _momentForm(form));
        break;
    case TipTabel::Dim:
        _loadDim(cheie, cerere, cap.dim, codNivel(form), _momentForm(form));
        break;
    case TipTabel::VarsteNivel:
        _loadVarsteNivel(cheie, cerere, codNivel(form), _momentForm(form));
        break;
    case TipTabel::BacDim:
        _loadBacDim(cheie, cerere, cap.bacDim);
        break;
    case TipTabel::BacCap5:
        _loadBacCap5(cheie, cerere);
        break;
    case TipTabel::Niciunul:
        break;
    }
}

bool SituatiiStatisticeScreen::_esteCurenta(const QString &cheie, int cerere) const
{
    // A key without an entry gives 0, while m_contor hands out numbers from 1, so no request
    // matches after m_cereri has been cleared.
    return m_cereri.value(cheie) == cerere;
}

void SituatiiStatisticeScreen::_reusit(const QString &cheie, int cerere, const QJsonObject &raspuns)
{
    if (!_esteCurenta(cheie, cerere))
        return;
    m_stare._date.insert(cheie, raspuns);
    _deseneazaCheie(cheie);
}

void SituatiiStatisticeScreen::_esuat(const QString &cheie, int cerere, const QString &text)
{
    // An outdated failure is dropped like an outdated reply, so it cannot put an error over a
    // newer request's table.
    if (!_esteCurenta(cheie, cerere))
        return;
    m_stare._erori.insert(cheie, faraExceptie(text));
    _deseneazaCheie(cheie);
}

// The common end of the loaders. The key is taken by value because the coroutine outlives the
// caller's own string.
QCoro::Task<> SituatiiStatisticeScreen::_asteapta(QString cheie, int cerere, QCoro::Task<QJsonObject> cerereServer)
{
    QPointer<SituatiiStatisticeScreen> self(this);
    // The outcome waits in locals until after the try block, so a single check of self covers
    // success and failure alike.
    QJsonObject raspuns;
    QString eroare;
    bool reusit = false;
    try {
        raspuns = co_await std::move(cerereServer);
        reusit = true;
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"Eroare necunoscută."_s;
    }
    if (!self)
        co_return;
    if (reusit)
        _reusit(cheie, cerere, raspuns);
    else
        _esuat(cheie, cerere, eroare);
}

// Makes two requests in turn: the classes of the year, then the table counted for those classes.
QCoro::Task<> SituatiiStatisticeScreen::_load(QString cheie, int cerere, QString raport, QString moment)
{
    QPointer<SituatiiStatisticeScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    // The second request needs idJudet and idUnitate from the session, so without one the key
    // fails before the server is asked.
    if (!sesiune) {
        _esuat(cheie, cerere, u"Sesiune expirată."_s);
        co_return;
    }
    // Year and structure are copied before the first await, so both requests use the same values
    // even if the selection changes in between.
    const int idAn = anScolarProvider().state().idSelectat;
    const QString structura = m_stare._structura.value_or(QString());
    QStringList clase;
    try {
        const QJsonArray primite = co_await ApiService::instance().getClase(idAn);
        for (const QJsonValue &v : primite) {
            // A class without its SIIIR id is left out rather than sent as "null".
            const QJsonValue id = v.toObject().value(u"id_clasa_siiir"_s);
            if (!json::isAbsent(id) && !json::textForm(id).isEmpty())
                clase.append(json::textForm(id));
        }
    } catch (const std::exception &e) {
        if (self)
            _esuat(cheie, cerere, mesajEroare(e));
        co_return;
    }
    if (!self)
        co_return;
    // The list is also empty when classes came back but none had a usable id. The table request is
    // not sent in that case.
    if (clase.isEmpty()) {
        _esuat(cheie, cerere,
               u"Nu există clase pentru anul selectat. Selectează anul TRECUT (sfârșit de an), iar catalogul acelui an "
               u"trebuie să existe în VERIDAN."_s);
        co_return;
    }
    co_await _asteapta(cheie, cerere,
                       ApiService::instance().getStatCap1(clase, structura, idAn, sesiune->idJudet, sesiune->idUnitate,
                                                          moment, raport));
}

// Structure and year are read while the arguments are built, before the first suspension, and no
// member is used after the await. That is why this loader and the three below hold no QPointer of
// their own; _asteapta has one.
QCoro::Task<> SituatiiStatisticeScreen::_loadDim(QString cheie, int cerere, QString dim, QString nivel, QString moment)
{
    co_await _asteapta(cheie, cerere,
                       ApiService::instance().getStatDim(dim, m_stare._structura.value_or(QString()),
                                                         anScolarProvider().state().idSelectat, moment, nivel));
}

QCoro::Task<> SituatiiStatisticeScreen::_loadVarsteNivel(QString cheie, int cerere, QString nivel, QString moment)
{
    co_await _asteapta(cheie, cerere,
                       ApiService::instance().getStatVarsteNivel(m_stare._structura.value_or(QString()),
                                                                 anScolarProvider().state().idSelectat, moment, nivel));
}

QCoro::Task<> SituatiiStatisticeScreen::_loadBacDim(QString cheie, int cerere, QString dim)
{
    co_await _asteapta(cheie, cerere,
                       ApiService::instance().getStatBacDim(dim, m_stare._structura.value_or(QString()),
                                                            anScolarProvider().state().idSelectat));
}

QCoro::Task<> SituatiiStatisticeScreen::_loadBacCap5(QString cheie, int cerere)
{
    // The year comes first and the structure second here, the reverse of getStatBacDim.
    co_await _asteapta(cheie, cerere,
                       ApiService::instance().getStatBacCap5(anScolarProvider().state().idSelectat,
                                                             m_stare._structura.value_or(QString())));
}

// ---- export

void SituatiiStatisticeScreen::_exportChapter(const _Form &form, const _Cap &cap)
{
    // Exports the reply already held, without a new request. A chapter with no key, or whose reply
    // is pending or failed, has no entry in _date, and the call ends silently.
    const QString cheie = cheieDate(form, cap);
    const auto it = m_stare._date.constFind(cheie);
    if (cheie.isEmpty() || it == m_stare._date.cend())
        return;
    const TabelExport tabel = tabelExport(tipTabel(cap), *it);
    // At least two rows are needed: a table of one row or none brings the message instead of the
    // save dialog.
    if (tabel.size() < 2) {
        kit::snack(this, u"Nu sunt date de exportat (încarcă întâi tabelul)."_s, {}, kMesajExportMs);
        return;
    }
    _exportExcel(numeFisierExport(form, cap), tabel);
}

void SituatiiStatisticeScreen::_exportExcel(const QString &numeFisier, const QList<QList<QVariant>> &tabel)
{
    try {
        // The workbook is built in memory before the dialog opens, so a failure to build it shows
        // before the user has picked a name.
        const QByteArray continut = scrieTabelXlsx(tabel);
        if (continut.isEmpty())
            return;
        const QString ales = m_dialogs->saveAs(this, u"Salvează „"_s + numeFisier + u'"', numeFisier + u".xlsx"_s,
                                               {u"Registre de calcul (*.xlsx)"_s});
        if (ales.isEmpty())
            return;
        const QString cale = cuExtensieXlsx(ales);
        QSaveFile fisier(cale);
        // The checks stop at the first failure, so a short write is not committed. QSaveFile
        // replaces the target at commit, which leaves an existing file as it was until then.
        if (!fisier.open(QIODevice::WriteOnly) || fisier.write(continut) != continut.size() || !fisier.commit())
            throw AppError(u"Fișierul nu a putut fi scris: "_s + cale);
        kit::anuntaSalvat(this, cale, {.text = platform::savedFileMessage(cale, u"Exportat"_s), .fond = kVerdeExportStat});
    } catch (const std::exception &e) {
        if (isVisible())
            kit::snack(this, u"Eroare export: "_s + faraExceptie(mesajEroare(e)), statistici_ui::kRosuEroare);
    }
}
