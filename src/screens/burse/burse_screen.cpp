/*
 * Drives the scholarships page from one state struct: handlers and loaders write `m_stare`, and
 * the widgets are thrown away and rebuilt from it. The constructor starts `_initData`, which reads
 * the years, selects the first one, rebuilds the page and then starts the lookups and the granted
 * list. Choosing a year, month or tab changes the state first and then redraws or loads. Long
 * operations go through `_ruleazaLung`, which covers the page with a busy layer and turns a
 * failure into a red message. Coroutines here that touch members after a server reply first check
 * through a `QPointer` that the screen still exists.
 */
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/burse/burse_intro_model.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "screens/burse/burse_dialoguri.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/confirmare.h"
#include "widgets/iesire_pagina.h"
#include "widgets/pagini_stare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/trimite_mesaj_dialog.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

BurseScreen::BurseScreen(QWidget *parent) : QWidget(parent), m_model(new BurseIntroModel(this))
{
    setObjectName(u"burseScreen"_s);
    m_stare.lunaIntro = ceas::azi().month();
    m_stare.lunaStat = ceas::azi().month();
    m_stare.lunaXml = ceas::azi().month();
    // The absence interval starts as the current month so far: opened on 17 March, it runs from 1
    // March to 17 March.
    m_stare.absDe = QDate(ceas::azi().year(), ceas::azi().month(), 1);
    m_stare.absPana = ceas::azi();
    _creeazaModele();
    auto *layout = kit::coloanaCuBara(this, new VeridanAppBar(u"Burse școlare"_s, this));
    m_corpWidget = new QWidget(this);
    m_corp = new QVBoxLayout(m_corpWidget);
    m_corp->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_corpWidget, 1);

    // The busy layer lies over the top bar, the tabs and their content, never the app bar.
    m_strat = new QWidget(m_corpWidget);
    // The layer is a child of the body but in none of its layouts, so its size and stacking order
    // are kept by hand in `_asazaStrat`.
    m_strat->setObjectName(u"burseOcupat"_s);
    m_strat->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_strat, kit::Suprafata::voal);
    auto *stratCol = new QVBoxLayout(m_strat);
    m_stratCard = new QWidget(m_strat);
    m_stratCard->setObjectName(u"burseOcupatCard"_s);
    m_stratCard->setAttribute(Qt::WA_StyledBackground);
    m_stratCard->setMaximumWidth(420);
    auto *cardCol = new QVBoxLayout(m_stratCard);
    auto *spinner = new QProgressBar(m_stratCard);
    // An empty range makes Qt draw a moving bar with no percentage, since the length of the work
    // is unknown.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 8);
    cardCol->addWidget(spinner, 0, Qt::AlignHCenter);
    m_stratText = new QLabel(m_stratCard);
    m_stratText->setObjectName(u"burseOcupatText"_s);
    m_stratText->setTextFormat(Qt::PlainText);
    m_stratText->setAlignment(Qt::AlignCenter);
    m_stratText->setWordWrap(true);
    cardCol->addWidget(m_stratText);
    stratCol->addWidget(m_stratCard, 0, Qt::AlignCenter);
    m_strat->hide();
    // Installed once the layer exists, because `eventFilter` answers each resize by using
    // `m_strat`.
    m_corpWidget->installEventFilter(this);

    connect(m_model, &BurseIntroModel::bifateSchimbate, this, &BurseScreen::_reconstruiesteUnelte);
    // `incarca` starts as true, so this first build shows the loading page until `_initData` has
    // an answer.
    _reconstruieste();
    // The school years' holder is loaded when the main menu left it empty.
    AnScolarNotifier &ani = anScolarProvider();
    if (ani.state().ani.isEmpty() && !ani.state().isLoading)
        kit::ruleazaFundal(ani.load());
    // A constructor cannot await, so the first read runs in the background and redraws the page
    // itself.
    kit::ruleazaFundal(_initData());
}

BurseScreen::~BurseScreen() = default;

QStringList BurseScreen::etichetaTaburi()
{
    // The order must match `enum Tab`: the tab bar's index is stored in `m_stare.tab` and compared
    // with the enum values, so label 3, "Introducere date", has to be `TabIntro`.
    return {u"Burse acordate"_s, u"Absențe (catalog)"_s, u"Date personale"_s, u"Introducere date"_s,
            u"Valori burse"_s,   u"XML Trezorerie"_s,    u"Stat plată"_s,     u"Verificare"_s};
}

bool BurseScreen::eventFilter(QObject *obj, QEvent *event)
{
    // The resize is observed and not consumed; the body still handles it and lays out its own
    // children.
    if (obj == m_corpWidget && event->type() == QEvent::Resize)
        _asazaStrat();
    return QWidget::eventFilter(obj, event);
}

void BurseScreen::_asazaStrat()
{
    // `rect()` is in the body's own coordinates, which are the ones its child layer is placed in.
    m_strat->setGeometry(m_corpWidget->rect());
    m_strat->raise();
}

void BurseScreen::_setOcupat(bool ocupat, const QString &text)
{
    m_stare.ocupat = ocupat;
    // Work without a text shows the bare spinner: the label is hidden and the card turns
    // transparent. Leaving the busy state also clears the text, so an old one cannot return with
    // the next plain spinner.
    m_stare.textOcupat = ocupat ? text : QString();
    m_stratText->setText(m_stare.textOcupat);
    m_stratText->setVisible(!m_stare.textOcupat.isEmpty());
    kit::suprafata(m_stratCard, m_stare.textOcupat.isEmpty() ? kit::Suprafata::transparent : kit::Suprafata::card);
    // Disabled underneath too, so that no key reaches a button the layer covers.
    if (m_continut)
        m_continut->setEnabled(!ocupat);
    m_strat->setVisible(ocupat);
    if (ocupat)
        _asazaStrat();
}

void BurseScreen::_snack(const QString &text, bool ok)
{
    // Work that ends after the user has left the page reports nothing, since the message would
    // belong to a page no longer on view.
    if (!isVisible())
        return;
    kit::snack(this, text, ok ? QColor(0xFF2E7D32) : QColor(0xFFD32F2F));
}

QCoro::Task<bool> BurseScreen::_confirm(QString text)
{
    // These strings live in the coroutine's frame, so they outlast the wait for the user's answer.
    const QString nume = u"burseConfirm"_s;
    const QString titlu = u"Confirmare"_s;
    const QString da = u"Da"_s;
    const QString nu = u"Nu"_s;
    const bool raspuns = co_await kit::confirma(this, nume, titlu, text, da, nu);
    co_return raspuns;
}

// Runs `op` under the busy layer and gives its reply, or nothing when it failed or the screen was
// destroyed meanwhile. A failure has already been shown in red, so the caller need not report it
// again. `op` is taken by value because a lambda coroutine reads its captures from the closure,
// which must stay alive until the task ends.
QCoro::Task<std::optional<QJsonObject>> BurseScreen::_ruleazaLung(QString textOcupat,
                                                                  std::function<QCoro::Task<QJsonObject>()> op)
{
    QPointer self(this);
    _setOcupat(true, textOcupat);
    std::optional<QJsonObject> raspuns;
    QString eroare;
    try {
        auto task = op();
        raspuns = co_await std::move(task);
    } catch (...) {
        // The handler just keeps the text; the message is shown further down, after the check that
        // the screen still exists and after the layer is lifted.
        eroare = burse::mesajEroare(std::current_exception());
    }
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return std::nullopt;
    _setOcupat(false);
    if (!raspuns)
        _snack(eroare);
    co_return raspuns;
}

void BurseScreen::_arataRezultat(const QString &titlu, const QStringList &linii)
{
    if (isVisible())
        burse_ui::arataRezultat(this, titlu, linii);
}

void BurseScreen::_invalideazaAlteTaburi()
{
    if (!isVisible())
        return;
    // The marks for absences and values stay as they are. The granted list has no mark of its own,
    // so it is read again at once, while the four tabs below wait until they are next chosen.
    m_stare.incarcate.elevi = false;
    m_stare.incarcate.stat = false;
    m_stare.incarcate.xml = false;
    m_stare.incarcate.verif = false;
    kit::ruleazaFundal(_loadBurse());
}

QCoro::Task<> BurseScreen::_mesajAdministrator()
{
    TrimiteMesajDialog::Options optiuni;
    optiuni.mesaj = u"Solicitare privind valorile naționale de burse (an, tip bursă, cuantum): "_s;
    auto *dialog = new TrimiteMesajDialog(optiuni, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    co_await kit::raspunsDialog(dialog);
}

void BurseScreen::_saveSiDeschide(const QByteArray &bytes, const QString &nume)
{
    // A file that cannot be written throws to the export, which names it as its failure.
    const QString cale = platform::saveToDownloads(nume, bytes);
    // The file is already written here; a hidden screen skips just the opening and the
    // announcement.
    if (!isVisible())
        return;
    const QColor verde(0xFF2E7D32);
    kit::deschideSiAnunta(this, cale,
                          {.text = u"Salvat: "_s + nume,
                           .fond = verde,
                           .nedeschis = u"Salvat în "_s + platform::nativeFolderPath(cale) + u" — deschide-l manual."_s,
                           .fondNedeschis = verde});
}

std::optional<QJsonObject> BurseScreen::_corpLuna() const
{
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        return std::nullopt;
    // The month sent is the data-entry tab's own `lunaIntro`, not `lunaSelectata` from the top
    // bar, which may be 0 for all months.
    return QJsonObject{{u"id_unitate"_s, sesiune->idUnitate},
                       {u"id_judet"_s, sesiune->idJudet},
                       {u"id_anul"_s, *m_stare.anSelectat},
                       {u"id_luna_anul"_s, m_stare.lunaIntro}};
}

std::optional<BurseScreen::LunaDeschisa> BurseScreen::_lunaDeschisa() const
{
    std::optional<QJsonObject> campuri = _corpLuna();
    if (!campuri || !m_stare.zileLuna)
        return std::nullopt;
    // Year and month are copied beside the body, so a caller that waits on the server still knows
    // which month it began with, even if the user has since chosen another. `anSelectat` holds a
    // value here because `_corpLuna` gives nothing without one.
    return LunaDeschisa{std::move(*campuri), *m_stare.anSelectat, m_stare.lunaIntro};
}

// Turns a thrown failure into a value, so callers can await the write and then test `data` without
// a try block of their own. That also lets them await further work after a failure, which C++
// forbids inside a catch handler.
QCoro::Task<BurseScreen::RaspunsScriere> BurseScreen::_scrie(QString actiune, QJsonObject campuri,
                                                             std::optional<std::chrono::milliseconds> asteptare)
{
    try {
        QJsonObject data = co_await ApiService::instance().bursePost(actiune, campuri, asteptare);
        co_return RaspunsScriere{std::move(data), {}};
    } catch (...) {
        co_return RaspunsScriere{std::nullopt, burse::mesajEroare(std::current_exception())};
    }
}

QCoro::Task<> BurseScreen::_initData()
{
    QPointer self(this);
    // This also serves as the retry from the error page, so the old error is cleared and the
    // loading page shown again.
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _reconstruieste();
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune) {
        // `_reconstruieste` tests `incarca` before `eroare`, so the flag must go off or the error
        // would stay hidden behind the loading page.
        m_stare.incarca = false;
        m_stare.eroare = u"Sesiune expirată."_s;
        _reconstruieste();
        co_return;
    }
    try {
        ArgBurse args{sesiune->idUnitate, sesiune->idJudet, {}, {}, {}, {}, {}, {}};
        const QJsonObject data = co_await ApiService::instance().getBurse(u"ani_luni"_s, args);
        if (!self)
            co_return;
        m_stare.ani = json::asObjects(data.value(u"ani"_s));
        // The first year in the server's order becomes the chosen one. An empty list leaves no
        // year, and then the granted list is not requested below.
        m_stare.anSelectat = m_stare.ani.isEmpty()
            ? std::nullopt
            : std::optional<int>(m_stare.ani.first().value(u"id_anul"_s).toInt());
        m_stare.incarca = false;
    } catch (...) {
        if (!self)
            co_return;
        m_stare.incarca = false;
        m_stare.eroare = burse::mesajEroare(std::current_exception());
        _reconstruieste();
        co_return;
    }
    // The page is built before the two reads start, so the year, the month and the tabs are usable
    // while their data is still on the way.
    _reconstruieste();
    kit::ruleazaFundal(_loadLookups());
    if (m_stare.anSelectat)
        kit::ruleazaFundal(_loadBurse());
}

QCoro::Task<> BurseScreen::_loadLookups()
{
    QPointer self(this);
    try {
        const QJsonObject data = co_await ApiService::instance().getBurse(u"lookups"_s);
        if (!self)
            co_return;
        m_stare.banci = json::asObjects(data.value(u"banci"_s));
        m_stare.tipuri = json::asObjects(data.value(u"tip_burse"_s));
        // Emptied first because `insert` adds to the set, and a retry would otherwise keep
        // facilities from the earlier reply.
        m_stare.facilitati.clear();
        // Numbers and strings both end up as text keys: 3 and "3" give the same entry.
        for (const QJsonValue &v : data.value(u"facilitati"_s).toArray())
            m_stare.facilitati.insert(v.toVariant().toString());
        // The optional controls of the data-entry tab follow the facilities.
        if (m_stare.tab == TabIntro)
            _reconstruiesteTab();
    } catch (...) {
        // Without lookups the optional controls stay hidden; nothing to tell the user.
    }
}

QCoro::Task<> BurseScreen::_loadBurse()
{
    // Not a coroutine itself: it hands on the task of `_citesteTab`. The counter and the loading
    // flag go by reference, so that the shared reader updates this screen's members. A reply
    // without `total_valoare` gives a total of 0.
    return _citesteTab(TabAcordate, u"lista"_s, {.idLunaAnul = m_stare.lunaSelectata}, m_cerereAcordate,
                       m_stare.incarcaAcordate, u"Eroare burse: "_s, [this](const QJsonObject &data) {
                           m_stare.burseAcordate = json::asObjects(data.value(u"burse"_s));
                           m_stare.totalAcordate = data.value(u"total_valoare"_s).toDouble();
                       });
}

void BurseScreen::alegeAn(int an)
{
    // One step: every tab emptied, only the granted list loaded again.
    m_stare.anSelectat = an;
    m_stare.lunaSelectata = 0;
    m_stare.burseAcordate.clear();
    m_stare.totalAcordate = 0;
    m_stare.incarcate = {};
    // Raising the counter makes a data-entry reply still on its way count as outdated, so the old
    // year's rows cannot land in the new one.
    ++m_cerereIntro;
    // Cleared by hand because `alegeTab` starts no data-entry load while this flag is on.
    m_stare.incarcaIntro = false;
    // With no day count the month is closed, so `_lunaDeschisa` gives nothing until one is opened
    // for the new year.
    m_stare.zileLuna.reset();
    m_stare.ultimaDeschisa = false;
    m_stare.campZile.clear();
    m_model->setFiltre({});
    // The empty rows are also the sign by which `alegeTab` knows that the data-entry tab must load
    // again.
    m_model->setRanduri({});
    _golesteTaburiAn();
    _reconstruieste();
    kit::ruleazaFundal(_loadBurse());
}

void BurseScreen::alegeLuna(int luna)
{
    m_stare.lunaSelectata = luna;
    // The newly chosen month may have no grants in the class picked before, and the old filter
    // would then show an empty list.
    m_stare.filtreAcordate.clasa.reset();
    kit::ruleazaFundal(_loadBurse());
}

void BurseScreen::alegeTab(int tab)
{
    // Stored before the bar is moved: `setCurrentIndex` emits `currentChanged` at once, and its
    // handler calls back here unless the index already equals `m_stare.tab`.
    m_stare.tab = tab;
    if (m_taburi && m_taburi->currentIndex() != tab)
        m_taburi->setCurrentIndex(tab);
    _reconstruiesteTab();
    // The data-entry tab has no mark in `Incarcate`; having no rows stands in for one. A month
    // that really is empty is therefore read again each time the tab is chosen.
    if (tab == TabIntro && m_model->randuri().isEmpty() && !m_stare.incarcaIntro)
        kit::ruleazaFundal(_loadIntro());
    _incarcaLaAlegere(tab);
}

QWidget *BurseScreen::_info(const QString &text, QWidget *parinte)
{
    auto *info = new QLabel(text, parinte);
    info->setObjectName(u"burseInfo"_s);
    // Plain text keeps Qt from reading markup into the message.
    info->setTextFormat(Qt::PlainText);
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
    kit::ton(info, kit::Ton::secundar);
    info->setStyleSheet(u"margin: 32px;"_s);
    return info;
}

QWidget *BurseScreen::_bara()
{
    auto *bara = new QWidget(this);
    auto *rand = new QHBoxLayout(bara);
    rand->addWidget(new QLabel(u"An:"_s, bara));
    m_ani = new QComboBox(bara);
    m_ani->setObjectName(u"burseAn"_s);
    if (m_stare.ani.isEmpty())
        m_ani->addItem(u"—"_s);
    for (const QJsonObject &an : m_stare.ani)
        m_ani->addItem(QString::number(an.value(u"id_anul"_s).toInt()), an.value(u"id_anul"_s).toInt());
    // `findData` gives -1 for a year that is not in the list, and the first entry is then shown
    // instead of a blank box.
    if (m_stare.anSelectat)
        m_ani->setCurrentIndex(std::max(0, m_ani->findData(*m_stare.anSelectat)));
    // `activated` reports the user's choices but not `setCurrentIndex`, so restoring the selection
    // during a rebuild loads nothing.
    connect(m_ani, &QComboBox::activated, this, [this](int index) {
        const QVariant an = m_ani->itemData(index);
        // The dash shown when there are no years carries no data, so picking it does nothing.
        if (an.isValid())
            alegeAn(an.toInt());
    });
    rand->addWidget(m_ani);
    rand->addWidget(new QLabel(u"Luna:"_s, bara));
    m_luni = new QComboBox(bara);
    m_luni->setObjectName(u"burseLuna"_s);
    m_luni->addItem(u"Toate"_s, 0);
    for (int luna = 1; luna <= 12; ++luna)
        m_luni->addItem(burse::numeLuna(luna), luna);
    // Index and month number agree because "Toate" takes index 0 and the months follow in order:
    // March is index 3 with data 3.
    m_luni->setCurrentIndex(m_stare.lunaSelectata);
    connect(m_luni, &QComboBox::activated, this, [this](int index) { alegeLuna(m_luni->itemData(index).toInt()); });
    rand->addWidget(m_luni);
    rand->addStretch(1);
    auto *iesire = new QPushButton(u"Ieșire"_s, bara);
    iesire->setObjectName(u"burseIesire"_s);
    kit::laIesire(iesire);
    rand->addWidget(iesire);
    return bara;
}

void BurseScreen::_reconstruiesteTab()
{
    // The loading and error pages have no place for a tab; the next full build draws the tab from
    // the state.
    if (!m_tabLoc)
        return;
    if (m_tabContinut) {
        m_tabContinut->hide();
        // Deleted later, not at once, because the call may come from a signal of a widget inside
        // the old tab. Hiding it first keeps the old and new content from showing together.
        m_tabContinut->deleteLater();
    }
    // These pointers lead into the tab being discarded, so they are dropped before the new tab's
    // builder runs and `_improspateaza` looks at them.
    m_unelte = nullptr;
    m_rezumat = nullptr;
    m_rezumatTab = nullptr;
    m_golTab = nullptr;
    m_tabelTab = nullptr;
    m_butoaneRanduri.clear();
    QWidget *parinte = m_continut;
    switch (m_stare.tab) {
    case TabAcordate:
        m_tabContinut = _tabBurse(parinte);
        break;
    case TabAbsente:
        m_tabContinut = _tabAbsente(parinte);
        break;
    case TabElevi:
        m_tabContinut = _tabDatePersonale(parinte);
        break;
    case TabIntro:
        m_tabContinut = m_stare.anSelectat ? _tabIntroducere(parinte) : _info(u"Nu există ani configurați."_s, parinte);
        break;
    case TabValori:
        m_tabContinut = _tabValori(parinte);
        break;
    case TabXml:
        m_tabContinut = _tabXml(parinte);
        break;
    case TabStat:
        m_tabContinut = _tabStatPlata(parinte);
        break;
    default:
        m_tabContinut = _tabVerificare(parinte);
        break;
    }
    m_tabLoc->addWidget(m_tabContinut, 1);
    _improspateaza();
}

void BurseScreen::_reconstruieste()
{
    if (m_continut) {
        m_continut->hide();
        // Choosing a year gets here from inside the year box's own signal, and that box belongs to
        // the old page; deleting it immediately would destroy the sender while it is still
        // emitting.
        m_continut->deleteLater();
    }
    m_ani = nullptr;
    m_luni = nullptr;
    m_taburi = nullptr;
    m_tabLoc = nullptr;
    // The old tab goes with its parent page. Left set, the pointer would lead `_reconstruiesteTab`
    // to a widget that may already be gone.
    m_tabContinut = nullptr;
    m_unelte = nullptr;
    m_rezumat = nullptr;
    if (m_stare.incarca) {
        m_continut = kit::paginaIncarcare(m_corpWidget);
    } else if (!m_stare.eroare.isEmpty()) {
        kit::PaginaEroare eroare = kit::paginaEroare(m_corpWidget, 48, [this] { kit::ruleazaFundal(_initData()); });
        eroare.text->setText(m_stare.eroare);
        m_continut = eroare.pagina;
    } else {
        m_continut = new QWidget(m_corpWidget);
        auto *col = new QVBoxLayout(m_continut);
        col->addWidget(_bara());
        m_taburi = new kit::BaraTaburi(kit::LocTaburi::pagina, m_continut);
        m_taburi->setObjectName(u"burseTaburi"_s);

        for (const QString &eticheta : etichetaTaburi())
            m_taburi->addTab(eticheta);
        // Set before the signal is connected, so showing the remembered tab again does not count
        // as a choice and start its loads.
        m_taburi->setCurrentIndex(m_stare.tab);
        connect(m_taburi, &QTabBar::currentChanged, this, [this](int tab) {
            // Qt reports -1 when a tab bar has no current tab, which is no tab to open.
            if (tab >= 0 && tab != m_stare.tab)
                alegeTab(tab);
        });
        col->addWidget(m_taburi);
        // Must be set before `_reconstruiesteTab`, which returns without building anything while
        // it is null.
        m_tabLoc = new QVBoxLayout;
        col->addLayout(m_tabLoc, 1);
        _reconstruiesteTab();
    }
    m_corp->addWidget(m_continut);
    // A new page starts enabled, so a rebuild during long work has to disable it again.
    m_continut->setEnabled(!m_stare.ocupat);
    // The new page is a later sibling and would otherwise lie above the busy layer.
    m_strat->raise();
}
