/*
 * Lets the user mark units as blocked or verified, singly through the table's ticks or for the
 * whole filtered list through the buttons above it. m_stare holds the units, the filters and the
 * requests under way; _redeseneaza brings the widgets in line with it, and _lista redoes only the
 * part a filter changes. Both kinds of change are sent by _trimite: a single one then updates its
 * unit in place, a bulk one loads the units again. The coroutines check a QPointer after each
 * wait, since the panel may be destroyed meanwhile.
 */
#include "screens/mru/mru_blocare_panel.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/semnatari_card.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/card_pliabil.h"
#include "widgets/confirma_actiune.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kPortocaliuBlocare{0xE6, 0x51, 0x00};
const QColor kVerdeBlocare{0x2E, 0x7D, 0x32};
constexpr int kLatimeCodBlocare = 110;
constexpr int kLatimeCatedreBlocare = 80;
// As wide as "Verificat" in the heading's bold 12 points with its padding (at 80 it was cut).
constexpr int kLatimeBifaBlocare = 104;

// Position, from 0, of "Blocat" in the column list the constructor gives to m_tabel. The tick
// handler takes any other column as "verificat", so moving or adding a tick column means changing
// both.
constexpr int kColoanaBlocatMru = 3;

// One bulk button: its label and icon, and the field and value it sends. `plin` is the fill
// colour; without it the button is only outlined.
struct ActiuneBlocare
{
    const char16_t *eticheta;
    const char16_t *camp;
    bool valoare;
    const char16_t *icon;
    std::optional<QColor> plin;
};

} // namespace

MruBlocarePanel::MruBlocarePanel(int idAn, bool doarCitire, QWidget *parent)
    : PanouUnitati(idAn, parent), m_doarCitire(doarCitire)
{
    setObjectName(u"panouBlocare"_s);

    auto *continut = new QWidget(m_stiva);
    auto *col = new QVBoxLayout(continut);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_cutieSemnatari = new QScrollArea(continut);
    m_cutieSemnatari->setObjectName(u"cutieSemnatari"_s);
    m_cutieSemnatari->setWidgetResizable(true);
    m_cutieSemnatari->setFrameShape(QFrame::NoFrame);
    m_semnatari = new SemnatariCard(idAn, doarCitire, m_cutieSemnatari);
    // Both the outer widget and the card inside it are watched, as a change in either can alter
    // the height the box needs.
    m_semnatari->installEventFilter(this);
    m_semnatari->card()->installEventFilter(this);
    m_cutieSemnatari->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cutieSemnatari->setWidget(m_semnatari);
    col->addWidget(m_cutieSemnatari);
    // Where the card scrolls inside its box, a line marks the box's end, so the cut row reads
    // as scrolled rather than as covered by the filter bar.
    auto *capat = new QFrame(continut);
    capat->setObjectName(u"capatSemnatari"_s);
    capat->setFrameShape(QFrame::HLine);
    kit::ton(capat, kit::Ton::linie);
    col->addWidget(capat);

    auto *bara = new QWidget(continut);
    bara->setObjectName(u"baraBlocare"_s);
    bara->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(bara, kit::Suprafata::alb);
    auto *flux = new kit::FlowLayout(bara, 10);
    flux->setContentsMargins(12, 8, 12, 8);
    // The filter controls write to m_stare and then call _lista, not _redeseneaza, so typing does
    // not redraw the signatories' card or the counts.
    m_cauta = mru_ui::cautareUnitati(bara, [this](const QString &t) {
        m_stare.cautare = t;
        _lista();
    });
    m_cauta->setFixedWidth(280);
    flux->addWidget(m_cauta);
    m_filtru = new QComboBox(bara);
    m_filtru->setObjectName(u"filtru"_s);
    // The enum value travels as item data, so the handler and _redeseneaza do not depend on the
    // order of the entries.
    for (const unitati_mru::Filtru f : unitati_mru::kFiltre)
        m_filtru->addItem(unitati_mru::eticheta(f), int(f));
    // `activated` fires only on the user's choice, so setCurrentIndex in _redeseneaza does not
    // come back here. The check box below uses `toggled`, which also fires from code, and needs a
    // signal blocker there.
    connect(m_filtru, &QComboBox::activated, this, [this](int i) {
        m_stare.filtru = unitati_mru::Filtru(m_filtru->itemData(i).toInt());
        _lista();
    });
    flux->addWidget(m_filtru);
    m_inactive = new QCheckBox(u"și unitățile inactive"_s, bara);
    m_inactive->setObjectName(u"inactive"_s);
    connect(m_inactive, &QCheckBox::toggled, this, [this](bool b) {
        m_stare.inactive = b;
        _lista();
    });
    flux->addWidget(m_inactive);
    m_numaratori = new QLabel(bara);
    m_numaratori->setObjectName(u"numaratori"_s);
    kit::ton(m_numaratori, kit::Ton::secundar);
    m_numaratori->setMinimumHeight(m_cauta->sizeHint().height());
    m_numaratori->setMinimumWidth(280);
    flux->addWidget(m_numaratori);
    col->addWidget(bara);

    auto *banda = new QWidget(continut);
    banda->setObjectName(u"bandaBlocare"_s);
    banda->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(banda, kit::Suprafata::pagina);
    m_bandaLoc = new QVBoxLayout(banda);
    m_bandaLoc->setContentsMargins(12, 6, 12, 6);
    col->addWidget(banda);
    _construiesteBanda();

    m_tabel = new kit::TabelBife(
        {{u"Unitatea PJ"_s, 0, Qt::AlignLeft},
         {u"Cod SIIIR"_s, kLatimeCodBlocare, Qt::AlignLeft},
         {u"Catedre"_s, kLatimeCatedreBlocare, Qt::AlignRight},
         {u"Blocat"_s, kLatimeBifaBlocare, Qt::AlignHCenter, true, kPortocaliuBlocare},
         {u"Verificat"_s, kLatimeBifaBlocare, Qt::AlignHCenter, true, kVerdeBlocare}},
        continut);
    m_tabel->setObjectName(u"tabelBlocare"_s);
    m_tabel->setAccessibleName(u"Unități"_s);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:12pt;padding:8px 12px;"_s));
    // The row is a position in m_randuriAratate, the list last put in the table, and not in
    // m_stare.unitati, which also holds the units filtered out.
    connect(m_tabel, &kit::TabelBife::bifaCeruta, this, [this](int rand, int coloana, bool bifat) {
        if (rand < m_randuriAratate.size())
            kit::ruleazaFundal(seteazaUna(m_randuriAratate.at(rand),
                                          coloana == kColoanaBlocatMru ? u"blocat"_s : u"verificat"_s, bifat));
    });
    col->addWidget(m_tabel, 1);
    m_faraUnitati = mru_ui::text(u"Nicio unitate pentru filtrul ales."_s, continut, u"color:#9E9E9E;padding:24px;"_s,
                                 u"faraUnitati"_s);
    m_faraUnitati->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_faraUnitati->hide();
    // Shares the place and the stretch of the table; _randuri shows one or the other.
    col->addWidget(m_faraUnitati, 1);
    m_stiva->addWidget(continut);
    _redeseneaza();
}

MruBlocarePanel::~MruBlocarePanel() = default;

void MruBlocarePanel::showEvent(QShowEvent *event)
{
    PanouUnitati::showEvent(event);
    _inaltimeSemnatari();
}

void MruBlocarePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _inaltimeSemnatari();
}

bool MruBlocarePanel::eventFilter(QObject *obj, QEvent *event)
{
    // A filter runs before the watched object handles the event, so the height is read on the next
    // turn of the event loop, once the card has updated its layout. With `this` as context, the
    // call is dropped if the panel is destroyed first.
    if ((obj == m_semnatari || obj == m_semnatari->card()) && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, [this] { _inaltimeSemnatari(); });
    return QWidget::eventFilter(obj, event);
}

// The card's own height, at most half the window: a long card scrolls inside its box.
void MruBlocarePanel::_inaltimeSemnatari()
{
    // In a window 900 high the limit is 450: a card asking for 300 gets 300, one asking for 700
    // gets 450 and scrolls. In a window 200 high the limit is 120, not 100.
    const int jumatate = std::max(120, window()->height() / 2);
    m_cutieSemnatari->setFixedHeight(std::min(m_semnatari->sizeHint().height(), jumatate));
}

// Both the table and the bulk actions take their units from here, so a bulk action covers what the
// filters let through.
QList<QJsonObject> MruBlocarePanel::vizibile() const
{
    return unitati_mru::listaBlocare(m_stare.unitati, m_chei, m_stare.inactive, m_stare.filtru, m_stare.cautare);
}

// A failure shows as a red notice; false then.
QCoro::Task<bool> MruBlocarePanel::_trimite(QString camp, bool valoare, QList<int> ids)
{
    QPointer<MruBlocarePanel> eu(this);
    std::exception_ptr eroare;
    try {
        co_await ApiService::instance().mruBlocareSeteaza(m_idAn, camp, valoare, ids);
    } catch (...) {
        eroare = std::current_exception();
    }
    if (eroare && eu)
        kit::snack(this, mru_ui::mesajExceptie(eroare), mru_ui::kRosu);
    co_return !eroare;
}

// Sends one tick. The parameters are taken by value because the coroutine goes on after the
// caller's own variables are gone.
QCoro::Task<> MruBlocarePanel::seteazaUna(QJsonObject unitate, QString camp, bool valoare)
{
    QPointer<MruBlocarePanel> eu(this);
    const int id = unitati_mru::idUnitate(unitate);
    const QString cheie = QString::number(id) + u':' + camp;
    // The key joins unit and field, such as "42:blocat": a second click on the same tick is
    // ignored while the first is under way, but the unit's other tick can still be sent.
    if (m_stare.inLucru.contains(cheie))
        co_return;
    m_stare.inLucru.insert(cheie);
    // Draws the tick as busy before the wait starts.
    _redeseneaza();
    const QList<int> ids{id};
    const bool trimis = co_await _trimite(camp, valoare, ids);
    if (!eu)
        co_return;
    if (trimis) {
        // The unit is looked up again by its id, because the list may have been loaded anew during
        // the wait and `unitate` is only a copy. After a failure nothing is changed here, and the
        // redraw below shows the old value again.
        for (QJsonObject &u : m_stare.unitati) {
            if (unitati_mru::idUnitate(u) == id)
                u.insert(camp, valoare ? 1 : 0);
        }
    }
    m_stare.inLucru.remove(cheie);
    _redeseneaza();
}

// Sends one field for all the units listed, after a confirmation. The ids are gathered before the
// question, so the number in the question, the units sent and the number in the notice agree.
QCoro::Task<> MruBlocarePanel::seteazaToate(QString camp, bool valoare)
{
    QPointer<MruBlocarePanel> eu(this);
    if (m_stare.toateInLucru)
        co_return;
    // The units asked about are the ones sent, whatever the list shows once answered.
    const QList<QJsonObject> vizibileAcum = vizibile();
    if (vizibileAcum.isEmpty())
        co_return;
    QList<int> ids;
    for (const QJsonObject &u : vizibileAcum)
        ids.append(unitati_mru::idUnitate(u));
    const QString titlu = u"Confirmare"_s;
    const QString text = unitati_mru::intrebare(camp, valoare, ids.size());
    const QString buton = u"Da, aplică"_s;
    const bool da = co_await kit::confirmaActiune(this, titlu, text, buton);
    if (!eu || !da)
        co_return;
    // Set only after the user agrees, so a refusal leaves nothing to undo. From here the bulk
    // buttons are disabled and _randuri locks every tick.
    m_stare.toateInLucru = true;
    _redeseneaza();
    const bool trimis = co_await _trimite(camp, valoare, ids);
    if (!eu)
        co_return;
    if (trimis) {
        kit::snack(this, u"Aplicat pe "_s + QString::number(ids.size()) + u" unități."_s, kVerdeBlocare);
        // The flag stays set during the reload, so nothing can be changed on rows about to be
        // replaced. After a failure there is no reload, as _trimite has already shown the error.
        co_await incarca();
        if (!eu)
            co_return;
    }
    m_stare.toateInLucru = false;
    _redeseneaza();
}

void MruBlocarePanel::_redeseneaza()
{
    if (!_aratFata())
        return;
    m_semnatari->redeseneaza();
    {
        // Without the blocker, setChecked would run the `toggled` handler and build the list once
        // more than needed.
        const QSignalBlocker b(m_inactive);
        m_inactive->setChecked(m_stare.inactive);
    }
    m_filtru->setCurrentIndex(m_filtru->findData(int(m_stare.filtru)));
    m_numaratori->setText(unitati_mru::numaratori(m_stare.unitati));
    _lista();
}

// What a search or filter changes: the bulk actions' count and the rows.
void MruBlocarePanel::_lista()
{
    // Another page of the stack is in front, so filtering would be wasted; the filters are already
    // in m_stare and apply when _redeseneaza next gets here.
    if (m_stiva->currentIndex() != 2)
        return;
    const QList<QJsonObject> lista = vizibile();
    _banda(lista.size());
    _randuri(lista);
}

// The bulk actions' band, built once: a search or a reply changes only its count and states.
void MruBlocarePanel::_construiesteBanda()
{
    QWidget *banda = m_bandaLoc->parentWidget();
    // A read-only panel gets just this text: m_peToate and m_inelToate stay null, which is why
    // _banda returns early in the same case.
    if (m_doarCitire) {
        m_bandaLoc->addWidget(mru_ui::text(u"An școlar anterior: blocarea și verificarea unităților se pot doar "
                                           "consulta."_s,
                                           banda, u"color:#616161;"_s, u"anAnterior"_s));
        return;
    }
    auto *rand = new QWidget(banda);
    auto *flux = new kit::FlowLayout(rand, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    m_peToate = new QLabel(rand);
    m_peToate->setObjectName(u"peToate"_s);
    m_peToate->setMinimumHeight(32);
    flux->addWidget(m_peToate);
    static const ActiuneBlocare actiuni[] = {
        {u"Blochează", u"blocat", true, u"lock", kPortocaliuBlocare},
        {u"Deblochează", u"blocat", false, u"lock_open", std::nullopt},
        {u"Marchează verificate", u"verificat", true, u"verified", kVerdeBlocare},
        {u"Scoate „verificată”", u"verificat", false, u"remove_done", std::nullopt},
    };
    for (const ActiuneBlocare &a : actiuni) {
        auto *b = new QPushButton(QString::fromUtf16(a.eticheta), rand);
        // The name joins field and value, such as "toate_blocat_1" for blocking and
        // "toate_blocat_0" for unblocking, so the four stay distinct.
        b->setObjectName(u"toate_"_s + QString::fromUtf16(a.camp) + u'_' + QString::number(a.valoare ? 1 : 0));
        if (a.plin) {
            b->setIcon(mru_ui::icon(QString::fromUtf16(a.icon), Qt::white));
            kit::butonInCuloare(b, QColor(a.plin->name()));
        } else {
            b->setIcon(mru_ui::icon(QString::fromUtf16(a.icon)));
            kit::varianta(b, kit::Varianta::contur);
        }
        const QString camp = QString::fromUtf16(a.camp);
        const bool valoare = a.valoare;
        connect(b, &QPushButton::clicked, this, [this, camp, valoare] { kit::ruleazaFundal(seteazaToate(camp, valoare)); });
        m_butoaneToate.append(b);
        flux->addWidget(b);
    }
    m_inelToate = new kit::InelProgres(18, QColor(0x15, 0x65, 0xC0), rand);
    m_inelToate->hide();
    flux->addWidget(m_inelToate);
    m_bandaLoc->addWidget(rand);
}

// `afisate` is the number of units after filtering, the same ones seteazaToate would send if
// pressed now. While a bulk request runs, the ring shows and all the buttons are disabled.
void MruBlocarePanel::_banda(qsizetype afisate)
{
    if (m_doarCitire)
        return;
    m_peToate->setText(u"Pe toate cele "_s + QString::number(afisate) + u" unități afișate:"_s);
    for (QPushButton *b : std::as_const(m_butoaneToate))
        b->setEnabled(!m_stare.toateInLucru);
    m_inelToate->setVisible(m_stare.toateInLucru);
}

void MruBlocarePanel::_randuri(const QList<QJsonObject> &lista)
{
    // Must be the same list, in the same order, as the rows built below, since the tick handler
    // finds the unit by its row number.
    m_randuriAratate = lista;
    m_faraUnitati->setVisible(lista.isEmpty());
    m_tabel->setVisible(!lista.isEmpty());
    QList<kit::RandBife> randuri;
    randuri.reserve(lista.size());
    // A bulk request or a read-only year locks the ticks of all rows; a single request marks only
    // its own cell, through `inLucru`.
    const bool blocate = m_stare.toateInLucru || m_doarCitire;
    for (const QJsonObject &u : lista) {
        const int id = unitati_mru::idUnitate(u);
        const QString nume = json::text(u, u"unitate").trimmed();
        const auto bifa = [&](const QString &camp) {
            kit::CelulaBife c;
            c.bifat = unitati_mru::flag(u, camp);
            c.blocata = blocate;
            // The key must be built exactly as in seteazaUna, or the busy mark would not show.
            c.inLucru = m_stare.inLucru.contains(QString::number(id) + u':' + camp);
            return c;
        };
        kit::RandBife r;
        r.id = id;
        r.celule = {{nume, false, false, false, nume},
                    {json::text(u, u"siiir")},
                    {QString::number(unitati_mru::catedre(u))},
                    bifa(u"blocat"_s),
                    bifa(u"verificat"_s)};
        // Units without the "valid" flag stay in the list with grey text, and their ticks work
        // like the others.
        if (!unitati_mru::flag(u, u"valid"))
            r.culoareText = QColor(0x9E, 0x9E, 0x9E);
        randuri.append(std::move(r));
    }
    m_tabel->setRanduri(std::move(randuri));
}
