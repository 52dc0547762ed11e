/*
 * Shows the register of funded projects and carries out its changes. The panel loads the register,
 * holds it, and hands it to two tabs, one for units with their projects and contracts, the other
 * for the lists of values. A tab never edits its copy of the register: it sends a change, asks the
 * panel to reload through the callback it was given, and is redrawn from the new data. Widgets are
 * rebuilt on a redraw, so handlers capture ids and records by value. A screen part may be
 * destroyed during a wait, hence the QPointer checks after co_await.
 */
#include "screens/contabilitate/proiecte_panou.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "screens/contabilitate/proiecte_situatii.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/dialog_salvare.h"
#include "widgets/flow_layout.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"
#include "widgets/prima_afisare.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruProiecte(0x15, 0x65, 0xC0);
const QColor kRosuProiecte(0xB7, 0x1C, 0x1C);
const QColor kVerdeProiecte(0x2E, 0x7D, 0x32);
const QColor kGriProiecte(0x9E, 0x9E, 0x9E);

// `rand`: the record the button acts on, so that the user's place is found again after a
// redraw; a delete is drawn as destructive.
QToolButton *butonIconProiecte(const QString &nume, const QString &icon, const QString &sfat, bool activ,
                               QWidget *parinte, const QString &rand = {})
{
    auto *b = new QToolButton(parinte);
    b->setObjectName(nume);
    b->setAutoRaise(true);
    b->setIcon(kit::pictograma(icon, activ ? QColor(u"#455A64"_s) : kGriProiecte, 20));
    if (icon == u"delete")
        kit::varianta(b, kit::Varianta::pericolText);
    b->setToolTip(sfat);
    b->setEnabled(activ);
    // The redraw destroys the button, so focus cannot be kept by pointer; this text identifies its
    // successor. Button "stergeProiect" on record 7 gets "stergeProiect-7", which its replacement
    // receives again. Without a record no mark is set.
    if (!rand.isEmpty())
        b->setProperty("locFocus", QString(nume + u'-' + rand));
    return b;
}

QProgressBar *baraOcupat(QWidget *parinte)
{
    auto *b = new QProgressBar(parinte);
    b->setObjectName(u"ocupat"_s);
    // Equal minimum and maximum make Qt show a moving bar with no percentage, as the length of the
    // wait is unknown.
    b->setRange(0, 0);
    b->setTextVisible(false);
    b->setFixedHeight(3);
    return b;
}

// A scrolling column whose content is rebuilt.
QVBoxLayout *coloanaProiecte(QWidget *parinte, QLayout *in, const QString &nume)
{
    auto *scroll = new QScrollArea(parinte);
    scroll->setObjectName(nume);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    l->setAlignment(Qt::AlignTop);
    scroll->setWidget(pagina);
    in->addWidget(scroll);
    // The returned layout sits on the scrolled page, so its parentWidget() is the right parent for
    // whatever is put into it; the redraws below rely on this.
    return l;
}

// The refusal that a dialog shows; a change outside one shows it in the status line.
QCoro::Task<> schimbareProiecte(QString tip, QJsonObject corp, bool salvare)
{
    // The arguments are taken by value: the coroutine outlives the lambda call that creates it, so
    // references to that lambda's captures could dangle. A failure is not caught here and travels
    // to schimbaSiReincarca().
    if (salvare)
        co_await ApiService::instance().contabilitateProiecteSalveaza(std::move(tip), std::move(corp));
    else
        co_await ApiService::instance().contabilitateProiecteSterge(std::move(tip), std::move(corp));
}

// A change, then the register's reload when it went through; gives the refusal, if any.
struct RefuzSchimbare
{
    // Null when the change went through. The refusal is handed back as an ordinary result, apart
    // from an exception of the task itself, so that the caller can first clear its busy state and
    // then decide where to show it.
    std::exception_ptr refuz;
};
QCoro::Task<RefuzSchimbare> schimbaSiReincarca(std::function<QCoro::Task<>()> schimbare, IncarcareRegistru incarca)
{
    RefuzSchimbare r;
    // The exception is stored and dealt with below because C++ does not allow co_await inside a
    // catch block. After a refusal the reload is skipped: nothing was changed through this call,
    // and the register on screen stays as it is.
    try {
        co_await schimbare();
    } catch (...) {
        r.refuz = std::current_exception();
    }
    // The load keeps its own failure; it never throws.
    if (!r.refuz)
        co_await incarca();
    co_return r;
}

} // namespace

// ---- units tab

_UnitatiProiecte::_UnitatiProiecte(IncarcareRegistru incarca, QWidget *parent)
    : QWidget(parent), m_incarca(std::move(incarca)), m_loc(this, [this]() -> QWidget * { return m_cautare; })
{
    // The function given to m_loc reads m_cautare when it is called, not while the member list
    // runs, at which point the search field does not exist yet. The field is a fitting fallback
    // because, unlike the detail's buttons, it survives the redraws.
    setObjectName(u"unitatiProiecte"_s);
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    auto *stanga = new QWidget(this);
    stanga->setFixedWidth(360);
    stanga->setObjectName(u"stangaUnitati"_s);
    kit::suprafata(stanga, kit::Suprafata::pagina);
    auto *sl = new QVBoxLayout(stanga);
    auto *sus = new QHBoxLayout;
    m_cautare = new QLineEdit(stanga);
    m_cautare->setObjectName(u"cautaUnitatea"_s);
    m_cautare->setPlaceholderText(u"Caută unitatea"_s);
    m_cautare->setClearButtonEnabled(true);
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _redeseneaza();
    });
    sus->addWidget(m_cautare, 1);
    m_unitateNoua = mru_lucrari::butonPlin(u"Unitate"_s, u"add"_s, kAlbastruProiecte, stanga);
    m_unitateNoua->setObjectName(u"pro_unitate_noua"_s);
    connect(m_unitateNoua, &QPushButton::clicked, this, [this] { _adaugaUnitate(); });
    sus->addWidget(m_unitateNoua);
    sl->addLayout(sus);
    m_sumar = kit::textSimplu({}, stanga, u"color:#616161;font-size:9pt;"_s);
    m_sumar->setObjectName(u"sumarUnitati"_s);
    sl->addWidget(m_sumar);
    m_lista = new kit::ListaCarduri(stanga);
    m_lista->setObjectName(u"listaUnitati"_s);
    m_lista->setAccessibleName(u"Unități"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // A unit without a readable id is still listed, but its row carries an invalid QVariant.
        // Opening such a row clears the choice and brings back the hint to choose a unit, instead
        // of looking up id 0.
        const QVariant id = m_lista->model()->rand(rand).id;
        alegeUnitatea(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt);
    });
    sl->addWidget(m_lista, 1);
    rand->addWidget(stanga);
    m_detaliu = coloanaProiecte(this, rand, u"detaliuUnitate"_s);
}

void _UnitatiProiecte::seteazaRegistru(const QJsonObject &registru)
{
    m_registru = registru;
    _redeseneaza();
}

void _UnitatiProiecte::alegeUnitatea(std::optional<int> idUnitSc)
{
    m_stare.ales = idUnitSc;
    // The message speaks of the unit that was shown before, so it must not appear under the newly
    // chosen one.
    m_stare.mesaj.reset();
    _redeseneaza();
}

void _UnitatiProiecte::_redeseneaza()
{
    // The place is noted before the widgets go and sought again among the new ones, so these three
    // calls must keep their order. dupa() is told whether a change is running because the action
    // buttons are disabled then.
    m_loc.inainte();
    _deseneaza();
    m_loc.dupa(m_stare.ocupat);
}

void _UnitatiProiecte::_deseneaza()
{
    m_unitateNoua->setEnabled(!m_stare.ocupat);
    m_sumar->setText(contabilitate::textSumar(contabilitate::sumar(m_registru)));
    QList<kit::RandCard> randuri;
    int ales = -1;
    for (const QJsonObject &u : contabilitate::unitatiGasite(m_registru, m_stare.cautare)) {
        const std::optional<int> id = contabilitate::idDin(u.value(u"id_unit_sc"_s));
        const bool valid = contabilitate::_da(u.value(u"valid"_s));
        kit::RandCard r;
        if (id)
            r.id = *id;
        if (id && id == m_stare.ales)
            ales = static_cast<int>(randuri.size());
        r.icon = u"school"_s;
        r.culoareIcon = valid ? kAlbastruProiecte : kGriProiecte;
        r.titlu = json::text(u, u"unitate");
        r.titluBold = valid;
        if (!valid)
            r.culoareTitlu = QColor(0xFF9E9E9E);
        r.subtitlu = contabilitate::linieUnitate(u);
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    // The unit shown in the detail is the list's chosen row.
    if (ales >= 0 && m_lista->randCurent() != ales)
        m_lista->setRandCurent(ales);
    kit::goleste(m_detaliu);
    QWidget *detaliu = m_detaliu->parentWidget();
    // The lookup goes through the whole register and not the filtered rows, so typing in the
    // search does not take the open unit's detail away. It also picks up the unit's fresh data
    // after a reload, since m_stare keeps the id and not the record.
    const std::optional<QJsonObject> unitate = contabilitate::unitateAleasa(m_registru, m_stare.ales);
    if (!unitate) {
        auto *gol =
            kit::textSimplu(u"Alegeți o unitate din listă sau adăugați una nouă."_s, detaliu, u"color:#757575;"_s);
        gol->setObjectName(u"faraUnitate"_s);
        gol->setAlignment(Qt::AlignCenter);
        m_detaliu->addWidget(gol);
        return;
    }
    m_detaliu->addWidget(_detaliu(*unitate, detaliu));
}

QWidget *_UnitatiProiecte::_detaliu(const QJsonObject &unitate, QWidget *parinte)
{
    auto *w = new QWidget(parinte);
    auto *l = new QVBoxLayout(w);
    const bool ocupat = m_stare.ocupat;
    // Two ids are in play: `id` is that of the unit's entry in this register and serves for
    // removing it or switching its validity, while `id_unit_sc` names the unit itself and goes
    // with a new project. They must not be swapped.
    const int id = json::looseInt(unitate.value(u"id"_s));
    const int idUnitSc = json::looseInt(unitate.value(u"id_unit_sc"_s));
    auto *nume = kit::textSimplu(json::text(unitate, u"unitate"), w, u"font-size:16pt;font-weight:bold;"_s);
    nume->setObjectName(u"numeUnitate"_s);
    l->addWidget(nume);
    auto *actiuni = new QHBoxLayout;
    const bool valid = contabilitate::_da(unitate.value(u"valid"_s));
    auto *comutator = new QCheckBox(valid ? u"Validă"_s : u"Invalidă"_s, w);
    comutator->setObjectName(u"pro_unitate_valid"_s);
    comutator->setChecked(valid);
    comutator->setEnabled(!ocupat);
    // clicked comes from the user, not from setChecked(). The click flips the box at once, but
    // _fa() redraws it from the register, so it shows the stored state while the request runs and
    // still does so if the change is refused.
    connect(comutator, &QCheckBox::clicked, this, [this, id](bool v) { _comutaValid(id, v); });
    actiuni->addWidget(comutator);
    // A unit with projects cannot be removed, just made invalid; the tooltip gives the reason for
    // the disabled button.
    const bool areProiecte = !unitate.value(u"proiecte"_s).toArray().isEmpty();
    auto *scoate = new QPushButton(kit::pictograma(u"remove_circle_outline"_s, kRosuProiecte, 18), u"Scoate din listă"_s, w);
    kit::varianta(scoate, kit::Varianta::pericolContur);
    scoate->setObjectName(u"pro_unitate_scoate"_s);
    scoate->setEnabled(!ocupat && !areProiecte);
    if (areProiecte)
        scoate->setToolTip(u"Unitatea are proiecte: se poate doar face invalidă."_s);
    const QString numeUnitate = json::text(unitate, u"unitate");
    connect(scoate, &QPushButton::clicked, this, [this, id, numeUnitate] {
        _sterge(u"unitate"_s, id, u"Șterge unitatea"_s,
                u"Scoateți „"_s + numeUnitate + u"” din lista unităților cu proiecte?"_s,
                u"Unitatea a fost scoasă din listă."_s);
    });
    actiuni->addWidget(scoate);
    actiuni->addStretch(1);
    auto *proiectNou = mru_lucrari::butonPlin(u"Proiect nou"_s, u"add"_s, kAlbastruProiecte, w);
    proiectNou->setObjectName(u"pro_proiect_nou"_s);
    proiectNou->setEnabled(!ocupat);
    connect(proiectNou, &QPushButton::clicked, this, [this, idUnitSc] { _formularProiect(std::nullopt, idUnitSc); });
    actiuni->addWidget(proiectNou);
    l->addLayout(actiuni);
    if (ocupat)
        l->addWidget(baraOcupat(w));
    if (m_stare.mesaj)
        l->addWidget(linieMesaj(*m_stare.mesaj, w));
    const QList<QJsonObject> proiecte = contabilitate::mapuri(unitate.value(u"proiecte"_s));
    if (proiecte.isEmpty()) {
        auto *gol = kit::textSimplu(u"Unitatea nu are încă proiecte."_s, w, u"color:#757575;"_s);
        gol->setObjectName(u"faraProiecte"_s);
        l->addWidget(gol);
    }
    for (const QJsonObject &p : proiecte)
        l->addWidget(_cardProiect(unitate, p, w));
    l->addStretch(1);
    return w;
}

QWidget *_UnitatiProiecte::_cardProiect(const QJsonObject &unitate, const QJsonObject &proiect, QWidget *parinte)
{
    // While a change runs, the buttons of the card are disabled, so a second change cannot be
    // started from it before the first has been answered and the register reloaded.
    const bool ocupat = m_stare.ocupat;
    const bool valid = contabilitate::_da(proiect.value(u"valid"_s));
    auto *card = new QFrame(parinte);
    card->setObjectName(u"proiect_"_s + json::text(proiect, u"id"));
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QVBoxLayout(card);
    auto *sus = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(u"folder"_s, valid ? kAlbastruProiecte : kGriProiecte, 22));
    sus->addWidget(icon, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    auto *nume = kit::textSimplu(json::text(proiect, u"denumire"), card,
                                 valid ? u"font-weight:600;"_s : u"font-weight:600;color:#9E9E9E;"_s);
    nume->setObjectName(u"numeProiect"_s);
    col->addWidget(nume);
    auto *cipuri = new QHBoxLayout;
    const QString perioada = contabilitate::_perioada(proiect);
    if (!perioada.isEmpty())
        cipuri->addWidget(_eticheta(perioada, kAlbastruProiecte, card));
    if (!valid)
        cipuri->addWidget(_eticheta(u"invalid"_s, kRosuProiecte, card));
    cipuri->addStretch(1);
    col->addLayout(cipuri);
    sus->addLayout(col, 1);
    const QString idProiectText = json::text(proiect, u"id");
    auto *modifica = new QPushButton(kit::pictograma(u"edit"_s, kAlbastruProiecte, 18), u"Modifică"_s, card);
    kit::conturInCuloare(modifica, kAlbastruProiecte);
    modifica->setObjectName(u"modificaProiect"_s);
    modifica->setProperty("locFocus", QString(u"modificaProiect-"_s + idProiectText));
    modifica->setEnabled(!ocupat);
    const int idUnitSc = json::looseInt(unitate.value(u"id_unit_sc"_s));
    // The handler keeps its own copy of the project, because the reference passed in belongs to a
    // list that _detaliu() drops when it returns.
    connect(modifica, &QPushButton::clicked, this, [this, proiect, idUnitSc] { _formularProiect(proiect, idUnitSc); });
    sus->addWidget(modifica, 0, Qt::AlignTop);
    // The delete button depends on the contracts still attached: with none it is enabled, with one
    // or more it is disabled and its tooltip says that the project can only be made invalid.
    const qsizetype nrContracte = proiect.value(u"contracte"_s).toArray().size();
    auto *sterge = butonIconProiecte(u"stergeProiect"_s, u"delete"_s,
                                     nrContracte == 0 ? u"Șterge proiectul"_s
                                                      : u"Proiectul are contracte: se poate doar face invalid."_s,
                                     !ocupat && nrContracte == 0, card, idProiectText);
    const int idProiect = json::looseInt(proiect.value(u"id"_s));
    const QString numeProiect = json::text(proiect, u"denumire");
    connect(sterge, &QToolButton::clicked, this, [this, idProiect, numeProiect] {
        _sterge(u"proiect"_s, idProiect, u"Șterge proiectul"_s, u"Ștergeți proiectul „"_s + numeProiect + u"”?"_s,
                u"Proiectul a fost șters."_s);
    });
    if (nrContracte != 0)
        sterge->setEnabled(false);
    sus->addWidget(sterge, 0, Qt::AlignTop);
    l->addLayout(sus);
    auto *linie = kit::linieSeparare(card);
    l->addWidget(linie);
    auto *cap = new QHBoxLayout;
    cap->addWidget(kit::textSimplu(u"Contracte de finanțare"_s, card, u"font-weight:600;color:#37474F;"_s), 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, kAlbastruProiecte, 18), u"Contract nou"_s, card);
    kit::conturInCuloare(nou, kAlbastruProiecte);
    nou->setObjectName(u"contractNou"_s);
    nou->setProperty("locFocus", QString(u"contractNou-"_s + idProiectText));
    nou->setEnabled(!ocupat);
    connect(nou, &QPushButton::clicked, this, [this, proiect] { _formularContract(proiect, std::nullopt); });
    cap->addWidget(nou);
    l->addLayout(cap);
    const QList<QJsonObject> contracte = contabilitate::mapuri(proiect.value(u"contracte"_s));
    if (contracte.isEmpty())
        l->addWidget(kit::textSimplu(u"Niciun contract de finanțare."_s, card, u"color:#757575;font-size:9pt;"_s));
    for (const QJsonObject &c : contracte) {
        QWidget *rand = _randContract(c, card);
        // _randContract() does not know the project, which the contract's form needs, so the edit
        // button is wired here. It is found by its object name: renaming it in _randContract()
        // without changing this line would yield null and leave the button without effect.
        auto *modificaContract = rand->findChild<QToolButton *>(u"modificaContract"_s);
        connect(modificaContract, &QToolButton::clicked, this, [this, proiect, c] { _formularContract(proiect, c); });
        l->addWidget(rand);
    }
    return card;
}

QWidget *_UnitatiProiecte::_randContract(const QJsonObject &contract, QWidget *parinte)
{
    const bool ocupat = m_stare.ocupat;
    const bool valid = contabilitate::_da(contract.value(u"valid"_s));
    // Once the unit has entered sums on the contract, the row shows a green label and the contract
    // can no longer be deleted, though it can still be edited and made invalid.
    const bool areSume = contabilitate::_da(contract.value(u"are_sume"_s));
    auto *rand = new QFrame(parinte);
    rand->setObjectName(u"contract_"_s + json::text(contract, u"id"));
    // The rule names this one frame, for example QFrame#contract_12. A plain QFrame rule would
    // also match the labels inside it, since QLabel derives from QFrame, and would draw a border
    // around each of them.
    rand->setStyleSheet(u"QFrame#%1{border:1px solid #E0E0E0;border-radius:6px;background:%2;}"_s.arg(
        rand->objectName(), valid ? u"rgba(21,101,192,10)"_s : u"#F5F5F5"_s));
    auto *l = new QHBoxLayout(rand);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *sus = new QHBoxLayout;
    auto *nr = kit::textSimplu(u"Contract "_s + json::text(contract, u"contract"), rand,
                               valid ? u"font-weight:600;"_s : u"font-weight:600;color:#9E9E9E;"_s);
    nr->setObjectName(u"numarContract"_s);
    nr->setWordWrap(false);
    sus->addWidget(nr);
    const QString cod = json::text(contract, u"cod_proiect");
    if (!cod.isEmpty())
        sus->addWidget(kit::textSimplu(u"cod "_s + cod, rand, u"color:#616161;font-size:8.5pt;"_s));
    if (areSume)
        sus->addWidget(_eticheta(u"are sume introduse"_s, kVerdeProiecte, rand));
    if (!valid)
        sus->addWidget(_eticheta(u"invalid"_s, kRosuProiecte, rand));
    sus->addStretch(1);
    col->addLayout(sus);
    const QString linie = contabilitate::linieContract(m_registru, contract);
    if (!linie.isEmpty()) {
        auto *doi = kit::textSimplu(linie, rand, u"color:#757575;font-size:8.5pt;"_s);
        doi->setObjectName(u"linieContract"_s);
        col->addWidget(doi);
    }
    l->addLayout(col, 1);
    const QString idContract = json::text(contract, u"id");
    l->addWidget(butonIconProiecte(u"modificaContract"_s, u"edit"_s, u"Modifică contractul"_s, !ocupat, rand, idContract));
    auto *sterge = butonIconProiecte(
        u"stergeContract"_s, u"delete"_s,
        areSume ? u"Unitatea a introdus sume pe acest contract: se poate doar face invalid."_s : u"Șterge contractul"_s,
        !ocupat && !areSume, rand, idContract);
    const int id = json::looseInt(contract.value(u"id"_s));
    const QString numar = json::text(contract, u"contract");
    connect(sterge, &QToolButton::clicked, this, [this, id, numar] {
        _sterge(u"contract"_s, id, u"Șterge contractul"_s, u"Ștergeți contractul „"_s + numar + u"”?"_s,
                u"Contractul a fost șters."_s);
    });
    l->addWidget(sterge);
    return rand;
}

// Runs one change from start to end: mark the tab busy, clear the old message, redraw, send,
// reload, then show the outcome. `dinDialog` decides who reports a refusal. With false it becomes
// the red line in the detail; with true it is thrown again, so that the dialog, still open, can
// show it beside the user's input.
QCoro::Task<> _UnitatiProiecte::_fa(std::function<QCoro::Task<>()> schimbare, QString succes, bool dinDialog)
{
    QPointer<_UnitatiProiecte> self(this);
    m_stare.ocupat = true;
    m_stare.mesaj.reset();
    _redeseneaza();
    // A successful change reloads the register within this wait, so seteazaRegistru() redraws the
    // tab with `ocupat` still true. The buttons thus stay disabled until the redraw further down.
    const std::exception_ptr refuz = (co_await schimbaSiReincarca(std::move(schimbare), m_incarca)).refuz;
    // A reload that fails makes the panel schedule this tab for deletion, so the object may be
    // gone here even though the change itself succeeded.
    if (!self)
        co_return;
    if (!refuz)
        m_stare.mesaj = _MesajLinie{u"unitate"_s, true, succes};
    else if (!dinDialog)
        m_stare.mesaj = _MesajLinie{u"unitate"_s, false, isj_admin::mesaj(refuz)};
    // The busy state has to be cleared and drawn before the rethrow below; otherwise a refusal
    // shown in a dialog would leave the tab behind it disabled for good.
    m_stare.ocupat = false;
    _redeseneaza();
    if (refuz && dinDialog)
        std::rethrow_exception(refuz);
}

QCoro::Task<> _UnitatiProiecte::_sterge(QString tip, int id, QString titlu, QString intrebare, QString succes)
{
    QPointer<_UnitatiProiecte> self(this);
    const bool da = co_await kit::confirmaActiune(this, titlu, intrebare, u"Șterge"_s, true);
    // The question may be answered after the tab has been destroyed, so `self` is tested before
    // `this` is used again.
    if (!self || !da)
        co_return;
    auto sarcina =
        _fa([tip, id] { return schimbareProiecte(tip, contabilitate::corpSterge(id), false); }, succes, false);
    co_await std::move(sarcina);
}

QCoro::Task<> _UnitatiProiecte::_comutaValid(int id, bool valid)
{
    // Making a unit invalid is sent as a save of its entry, not as a delete, and its projects stay
    // in the register. The lambda is no coroutine itself: it passes its captures on by value and
    // returns the task.
    auto sarcina = _fa([id, valid] { return schimbareProiecte(u"unitate"_s, contabilitate::corpUnitateValid(id, valid), true); },
                 valid ? u"Unitatea este din nou validă."_s : u"Unitatea este acum invalidă (proiectele ei rămân)."_s,
                 false);
    co_await std::move(sarcina);
}

QCoro::Task<> _UnitatiProiecte::_adaugaUnitate()
{
    QPointer<_UnitatiProiecte> self(this);
    auto *dialog = new _DialogUnitate(m_registru, this);
    // The dialog deletes itself on closing, so its choice is copied out while accepted is being
    // emitted. The shared_ptr keeps that copy alive for both the handler and this coroutine,
    // whichever ends last.
    auto ales = std::make_shared<std::optional<int>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, ales] { *ales = dialog->ales(); });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted || !*ales)
        co_return;
    const int idUnitSc = **ales;
    // The unit is chosen before it is saved, so that the reload inside _fa() finds it in the new
    // register and opens its detail. The success message is drawn in that detail and asks for the
    // unit's first project.
    m_stare.ales = idUnitSc;
    auto sarcina = _fa([idUnitSc] { return schimbareProiecte(u"unitate"_s, contabilitate::corpUnitateNoua(idUnitSc), true); },
                 u"Unitatea a fost adăugată în lista de proiecte. Adăugați proiectul ei."_s, false);
    co_await std::move(sarcina);
}

QCoro::Task<> _UnitatiProiecte::_deschideDialog(QDialog *dialog)
{
    // The dialog's answer is ignored: a save has already run through `salveaza` while it was open,
    // and a cancelled dialog changes nothing.
    co_await kit::raspunsDialog(dialog);
}

QCoro::Task<> _UnitatiProiecte::_formularProiect(std::optional<QJsonObject> proiect, int idUnitSc)
{
    QPointer<_UnitatiProiecte> self(this);
    // 0 stands for a project that does not exist yet; an existing one passes its own id to
    // corpProiect().
    const int idProiect = proiect ? json::looseInt(proiect->value(u"id"_s)) : 0;
    const QString succes = proiect ? u"Proiectul a fost salvat."_s
                                   : u"Proiectul a fost adăugat. Adăugați contractul de finanțare."_s;
    // The dialog calls this at every press of "Salvează", so a refused save can be corrected and
    // sent again. If the tab is gone, it returns a task that has already finished instead of
    // reaching into a dead object. Passing true to _fa() makes a refusal come back as an
    // exception, which keeps the dialog open with the reason on it.
    SalvareDialog salveaza = [self, idProiect, idUnitSc, succes](QJsonObject rezultat) -> QCoro::Task<> {
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        const QJsonObject corp = contabilitate::corpProiect(std::move(rezultat), idProiect, idUnitSc);
        return self->_fa([corp] { return schimbareProiecte(u"proiect"_s, corp, true); }, succes, true);
    };
    co_await _deschideDialog(_DialogProiect(proiect, std::move(salveaza), this));
}

QCoro::Task<> _UnitatiProiecte::_formularContract(QJsonObject proiect, std::optional<QJsonObject> contract)
{
    QPointer<_UnitatiProiecte> self(this);
    // As with projects, 0 marks a new contract, while the parent project's id is sent in both
    // cases.
    const int idContract = contract ? json::looseInt(contract->value(u"id"_s)) : 0;
    const int idProiect = json::looseInt(proiect.value(u"id"_s));
    const QString succes =
        contract ? u"Contractul de finanțare a fost salvat."_s : u"Contractul de finanțare a fost adăugat."_s;
    SalvareDialog salveaza = [self, idContract, idProiect, succes](QJsonObject rezultat) -> QCoro::Task<> {
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        const QJsonObject corp = contabilitate::corpContract(std::move(rezultat), idContract, idProiect);
        return self->_fa([corp] { return schimbareProiecte(u"contract"_s, corp, true); }, succes, true);
    };
    co_await _deschideDialog(_DialogContract(contract, m_registru, std::move(salveaza), this));
}

// ---- nomenclatures tab

_Nomenclatoare::_Nomenclatoare(IncarcareRegistru incarca, QWidget *parent)
    : QWidget(parent), m_incarca(std::move(incarca)), m_loc(this, [this]() -> QWidget * {
          // The first list's "Adaugă".
          for (QToolButton *b : findChildren<QToolButton *>())
              if (b->objectName().startsWith(u"nom_nou_"_s) && b->isVisible())
                  return b;
          // With no visible "Adaugă" button, for instance while the tab is in the background,
          // there is no fallback to offer.
          return nullptr;
      })
{
    setObjectName(u"nomenclatoare"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    m_layout = coloanaProiecte(this, exterior, u"derulareNomenclatoare"_s);
}

void _Nomenclatoare::seteazaRegistru(const QJsonObject &registru, const QStringList &ordine)
{
    // The order of the lists is handed over separately because QJsonObject keeps its keys sorted
    // and does not remember the sequence in which they arrived.
    m_registru = registru;
    m_ordine = ordine;
    _redeseneaza();
}

void _Nomenclatoare::_redeseneaza()
{
    m_loc.inainte();
    _deseneaza();
    // m_ocupata holds the key of the list being changed and is empty when idle, so has_value() is
    // this tab's busy flag.
    m_loc.dupa(m_ocupata.has_value());
}

void _Nomenclatoare::_deseneaza()
{
    kit::goleste(m_layout);
    QWidget *pagina = m_layout->parentWidget();
    m_layout->addWidget(
        kit::textSimplu(u"Listele din care se aleg valorile contractelor de finanțare. O valoare folosită în "
                        "contracte nu se poate șterge."_s,
                        pagina, u"color:#757575;font-size:9pt;"_s));
    m_carduri = new QWidget(pagina);
    auto *flux = new kit::FlowLayout(m_carduri, 12);
    for (const contabilitate::Nomenclator &n : contabilitate::nomenclatoare(m_registru, m_ordine)) {
        QWidget *card = _card(n, m_carduri);
        flux->addWidget(card);
        flux->setAlignment(card, Qt::AlignTop); // cards of one row start level
    }
    m_layout->addWidget(m_carduri);
    m_layout->addStretch(1);
}

QWidget *_Nomenclatoare::_card(const contabilitate::Nomenclator &n, QWidget *parinte)
{
    // One running change disables the buttons of every card, not just its own, while the progress
    // bar appears only in the card whose key equals m_ocupata. An empty m_ocupata equals no key,
    // so no bar is drawn when idle.
    const bool ocupat = m_ocupata.has_value();
    auto *card = new QFrame(parinte);
    card->setObjectName(u"lista_"_s + n.cheie);
    card->setFixedWidth(340);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QVBoxLayout(card);
    auto *cap = new QHBoxLayout;
    cap->addWidget(kit::textSimplu(json::text(n.descriere, u"titlu"), card, u"font-weight:bold;font-size:11pt;"_s), 1);
    auto *adauga = butonIconProiecte(u"nom_nou_"_s + n.cheie, u"add"_s, u"Adaugă"_s, !ocupat, card);
    // `n` is captured by value: the list it comes from is a temporary of the loop in _deseneaza()
    // and is gone before a click can arrive.
    connect(adauga, &QToolButton::clicked, this, [this, n] { _formular(n.cheie, n.descriere, std::nullopt); });
    cap->addWidget(adauga);
    l->addLayout(cap);
    if (m_ocupata == n.cheie)
        l->addWidget(baraOcupat(card));
    for (const QJsonObject &v : contabilitate::mapuri(n.descriere.value(u"valori"_s))) {
        const bool valid = contabilitate::_da(v.value(u"valid"_s));
        // The number of uses decides on deletion: at 0 the button is enabled, from 1 on it is
        // disabled with the reason as its tooltip. Editing stays possible either way.
        const int folosit = json::looseInt(v.value(u"folosit"_s));
        auto *rand = new QWidget(card);
        rand->setObjectName(u"valoare_"_s + json::text(v, u"id"));
        auto *rl = new QHBoxLayout(rand);
        rl->setContentsMargins(0, 2, 0, 2);
        auto *col = new QVBoxLayout;
        col->setSpacing(0);
        auto *nume = kit::textSimplu(json::text(v, u"denumire"), rand, valid ? QString() : u"color:#9E9E9E;"_s);
        nume->setObjectName(u"numeValoare"_s);
        col->addWidget(nume);
        auto *folosire = kit::textSimplu(contabilitate::textFolosire(v), rand, u"color:#757575;font-size:8.5pt;"_s);
        folosire->setObjectName(u"folosire"_s);
        col->addWidget(folosire);
        rl->addLayout(col, 1);
        // The list's key goes into the mark because the button names repeat in the other cards and
        // an id need not be unique across lists. Value 7 is marked with "-7" after its key, which
        // tells it from a value 7 elsewhere.
        const QString idValoare = n.cheie + u'-' + json::text(v, u"id");
        auto *modifica = butonIconProiecte(u"modificaValoare"_s, u"edit"_s, u"Modifică"_s, !ocupat, rand, idValoare);
        connect(modifica, &QToolButton::clicked, this, [this, n, v] { _formular(n.cheie, n.descriere, v); });
        rl->addWidget(modifica);
        auto *sterge = butonIconProiecte(u"stergeValoare"_s, u"delete"_s,
                                         folosit == 0 ? u"Șterge"_s : u"Folosită în contracte: nu se poate șterge."_s,
                                         !ocupat && folosit == 0, rand, idValoare);
        connect(sterge, &QToolButton::clicked, this, [this, n, v] { _sterge(n.cheie, v); });
        rl->addWidget(sterge);
        l->addWidget(rand);
    }
    // There is one message for the whole tab, and its `zona` holds the key of the list it belongs
    // to, so it is drawn in that card alone.
    if (m_mesaj && m_mesaj->zona == n.cheie)
        l->addWidget(linieMesaj(*m_mesaj, card));
    l->addStretch(1);
    return card;
}

// Works like its counterpart in the units tab, with the list's key as the busy mark and as the
// message's place. Starting a change clears the message of the previous one, even if that was in
// another list. A refusal goes to the card, or back to the dialog when `dinDialog` is set, after
// the busy mark has been dropped.
QCoro::Task<> _Nomenclatoare::_fa(QString cheie, std::function<QCoro::Task<>()> schimbare, QString succes, bool dinDialog)
{
    QPointer<_Nomenclatoare> self(this);
    m_ocupata = cheie;
    m_mesaj.reset();
    _redeseneaza();
    const std::exception_ptr refuz = (co_await schimbaSiReincarca(std::move(schimbare), m_incarca)).refuz;
    if (!self)
        co_return;
    if (!refuz)
        m_mesaj = _MesajLinie{cheie, true, succes};
    else if (!dinDialog)
        m_mesaj = _MesajLinie{cheie, false, isj_admin::mesaj(refuz)};
    m_ocupata.reset();
    _redeseneaza();
    if (refuz && dinDialog)
        std::rethrow_exception(refuz);
}

QCoro::Task<> _Nomenclatoare::_sterge(QString cheie, QJsonObject valoare)
{
    QPointer<_Nomenclatoare> self(this);
    const bool da = co_await kit::confirmaActiune(this, u"Șterge valoarea"_s,
                                                  u"Ștergeți „"_s + json::text(valoare, u"denumire") + u"”?"_s,
                                                  u"Șterge"_s, true);
    if (!self || !da)
        co_return;
    // The body carries the list's key beside the value's id, since the change type "nomenclator"
    // is the same for all lists.
    const QJsonObject corp = contabilitate::corpStergeValoare(cheie, json::looseInt(valoare.value(u"id"_s)));
    auto sarcina = _fa(cheie, [corp] { return schimbareProiecte(u"nomenclator"_s, corp, false); },
                 u"Valoarea a fost ștearsă."_s, false);
    co_await std::move(sarcina);
}

QCoro::Task<> _Nomenclatoare::_formular(QString cheie, QJsonObject descriere, std::optional<QJsonObject> valoare)
{
    QPointer<_Nomenclatoare> self(this);
    const int id = valoare ? json::looseInt(valoare->value(u"id"_s)) : 0;
    const QString succes = valoare ? u"Valoarea a fost salvată."_s : u"Valoarea a fost adăugată."_s;
    SalvareDialog salveaza = [self, cheie, id, succes](QJsonObject rezultat) -> QCoro::Task<> {
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        const QJsonObject corp = contabilitate::corpValoare(std::move(rezultat), cheie, id);
        return self->_fa(cheie, [corp] { return schimbareProiecte(u"nomenclator"_s, corp, true); }, succes, true);
    };
    // The list's own description decides whether the dialog offers "Valid"; a list without
    // `are_valid` gets the name field alone.
    kit::DialogSalvare *d = _DialogNomenclator(json::text(descriere, u"titlu"),
                                               contabilitate::_da(descriere.value(u"are_valid"_s)), valoare,
                                               std::move(salveaza), this);
    co_await kit::raspunsDialog(d);
}

// ---- panel

ProiectePanou::ProiectePanou(QWidget *parent) : QWidget(parent)
{
    // The first load waits for the first showing, and the zero timer pushes it to the next turn of
    // the event loop, so the show event finishes first. Having the panel as context, the timer
    // does nothing if the panel is destroyed before it fires.
    kit::laPrimaAfisare(this, [this] { QTimer::singleShot(0, this, [this] { _incarca(); }); });
    // Shown again (the accounting screen's other tab and back), it loads again.
    kit::laReafisare(this, [this] { _incarca(); });
    setObjectName(u"proiectePanou"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
    m_taburi->setObjectName(u"taburiProiecte"_s);

    // Makes a tab whose page is an empty layout. _cuDate() later swaps the loading page, the error
    // page or the real content inside it, so the tab itself and the user's current tab stay put.
    const auto loc = [this](const QString &nume, const QString &eticheta) {
        auto *pagina = new QWidget(m_taburi);
        pagina->setObjectName(nume);
        auto *pl = new QVBoxLayout(pagina);
        pl->setContentsMargins(0, 0, 0, 0);
        m_taburi->addTab(pagina, eticheta);
        return pl;
    };
    m_loc1 = loc(u"tabUnitati"_s, u"Unități și proiecte"_s);
    // This tab takes no part in _cuDate(): it stays usable while the register is loading or has
    // failed to load.
    m_situatii = new ProiecteSituatii(m_taburi);
    m_taburi->addTab(m_situatii, u"Situații trimise de unități"_s);
    m_loc3 = loc(u"tabNomenclatoare"_s, u"Nomenclatoare"_s);
    l->addWidget(m_taburi);
    _redeseneaza();
}

ProiectePanou::~ProiectePanou() = default;

QCoro::Task<> ProiectePanou::_incarca()
{
    // A change's reload and a showing's may cross: the newest one's reply is the register.
    QPointer<ProiectePanou> self(this);
    // A good reply replaces the register and the order of the lists together and clears an earlier
    // error. A failure sets just the error; as _redeseneaza() tests the error first, the old
    // register is then no longer shown.
    const auto gata = [this](RegistruProiecte registru) {
        m_registru = std::move(registru.date);
        m_ordineNomenclatoare = std::move(registru.ordineNomenclatoare);
        m_eroare.reset();
    };
    const auto esec = [this](const QString &mesaj) { m_eroare = faraExceptie(mesaj); };
    QCoro::Task<RegistruProiecte> cerere = ApiService::instance().contabilitateProiecte();
    QCoro::Task<bool> raspuns = m_incarcari.asteapta(this, std::move(cerere), gata, esec);
    const bool ultima = co_await std::move(raspuns);
    // A reply that has been overtaken by a newer load draws nothing, because the newer one will
    // redraw when it ends.
    if (self && ultima)
        _redeseneaza();
}

void ProiectePanou::_cuDate(QVBoxLayout *loc, QWidget *&pagina, QWidget *tab)
{
    // Picks what one tab place shows: the error page if there is an error, else the loading page
    // if there is no register yet, else `tab`. `pagina` is a reference to m_pagina1 or m_pagina3,
    // which remembers the choice for the next call. A first load goes from the loading page to the
    // real tab.
    QWidget *nou = tab;
    if (m_eroare) {
        const kit::PaginaEroare e = kit::paginaEroare(this, 0, [this] { _incarca(); });
        nou = e.pagina;
        nou->setObjectName(u"eroareRegistru"_s);
        e.text->setText(*m_eroare);
        e.text->setStyleSheet(u"color:#B71C1C;"_s);
        e.reincearca->setObjectName(u"reincearcaRegistru"_s);
        e.reincearca->setIcon(kit::pictograma(u"refresh"_s, kAlbastruProiecte, 18));
    } else if (!m_registru) {
        nou = kit::paginaIncarcare(this);
    }
    // After an ordinary reload the tab is already in place, so it is left untouched, with its
    // scroll position and focus.
    if (pagina == nou)
        return;
    // The loading and error pages are made for one use and deleted when replaced, whereas a tab
    // still held by m_unitati or m_nomenclatoare must not be. After an error those members are
    // already null, so the old tab takes this branch as well; calling deleteLater() twice on one
    // object is harmless in Qt.
    if (pagina && pagina != m_unitati && pagina != m_nomenclatoare)
        pagina->deleteLater();
    else if (pagina)
        pagina->hide();
    loc->addWidget(nou);
    nou->show();
    pagina = nou;
}

void ProiectePanou::_redeseneaza()
{
    QPointer<ProiectePanou> self(this);
    // The tabs keep this callback and may call it after a long wait, so it holds a QPointer to the
    // panel. With the panel gone it returns a finished task, and the awaiting code simply carries
    // on to its own check.
    const IncarcareRegistru incarca = [self]() -> QCoro::Task<> {
        if (!self)
            return []() -> QCoro::Task<> { co_return; }();
        return self->_incarca();
    };
    if (m_eroare || !m_registru) {
        // An error drops the tabs' own state: a retry starts them afresh.
        if (m_eroare) {
            // Deletion is deferred because the reload that failed may have been started by this
            // very tab, whose _fa() is still suspended and resumes after this redraw.
            if (m_unitati)
                m_unitati->deleteLater();
            if (m_nomenclatoare)
                m_nomenclatoare->deleteLater();
            m_unitati = nullptr;
            m_nomenclatoare = nullptr;
        }
        _cuDate(m_loc1, m_pagina1, nullptr);
        _cuDate(m_loc3, m_pagina3, nullptr);
        return;
    }
    // The tabs are created once and then kept, so the search text, the chosen unit and the last
    // message survive a reload.
    if (!m_unitati)
        m_unitati = new _UnitatiProiecte(incarca, this);
    if (!m_nomenclatoare)
        m_nomenclatoare = new _Nomenclatoare(incarca, this);
    // The data goes in before _cuDate() puts the tabs on screen, so they are not shown empty
    // first.
    m_unitati->seteazaRegistru(*m_registru);
    m_nomenclatoare->seteazaRegistru(*m_registru, m_ordineNomenclatoare);
    _cuDate(m_loc1, m_pagina1, m_unitati);
    _cuDate(m_loc3, m_pagina3, m_nomenclatoare);
}
