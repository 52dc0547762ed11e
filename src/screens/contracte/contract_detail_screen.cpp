/*
 * Shows one stored contract in three tabs, details, attached modules and documents, with bar
 * buttons for generation, preview and editing. The constructor builds the tabs and then starts
 * _incarcaTot(), which loads documents and modules side by side. The documents live in m_documente
 * and reach the screen only through _aratDocumente(), so a successful addition, deletion or
 * generation ends in a fresh _incarcaDocumente(). The module methods pass straight to
 * PanouModuleAtasate. Coroutines that need the page after an await hold a QPointer to it, since it
 * may be closed meanwhile.
 */
#include "screens/contracte/contract_detail_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/module_servicii_logic.h"
#include "core/contracte/raspuns_acceptat.h"
#include "core/router.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contract_preview_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/panou_module_atasate.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One kind of document as three UTF-16 literals: the value kept in DocumentConex::tipDocument, the
// label of the drop-down and the icon's name. Plain pointers let the table below be constexpr.
struct TipDocumentDetaliu
{
    const char16_t *valoare;
    const char16_t *eticheta;
    const char16_t *icon;
};

// _adaugaDocument() fills its drop-down in this order, so the first row is the kind a new document
// starts with. A row added here brings both the entry and the card's icon.
constexpr TipDocumentDetaliu kTipuriDocumentDetaliu[] = {
    {u"proces_verbal", u"Proces verbal", u"checklist"},
    {u"act_aditional", u"Act adițional", u"note_add"},
    {u"declaratie", u"Declarație", u"article"},
    {u"anexa", u"Anexă", u"attach_file"},
    {u"alt_document", u"Alt document", u"description"},
};

// Looks the stored kind up in the table: "anexa" gives "attach_file", while a value the table
// lacks falls back to the icon that "alt_document" also uses.
QString iconDocumentDetaliu(const QString &tip)
{
    for (const TipDocumentDetaliu &t : kTipuriDocumentDetaliu)
        if (tip == t.valoare)
            return QString::fromUtf16(t.icon);
    return u"description"_s;
}

// The generation from a template opens here; its screen is not built yet.
quint64 deschideGenereazaDocument(const Contract &contract)
{
    // The builder owns a copy of the contract, so it does not depend on the page that asked for
    // it. The returned key is what the caller awaits the result with.
    return routerProvider().pushPage([contract](QWidget *parinte) -> QWidget * {
        return new GenereazaDocumentScreen(contract, parinte);
    });
}

QLabel *etichetaGriDetaliu(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Left to itself a QLabel guesses the format; plain text shows a stored "<b>" as typed instead
    // of as markup.
    l->setTextFormat(Qt::PlainText);
    kit::ton(l, kit::Ton::secundar);
    return l;
}

} // namespace

ContractDetailScreen::ContractDetailScreen(Contract contract, QWidget *parent)
    : QWidget(parent), m_contract(std::move(contract))
{
    setObjectName(u"contractDetailScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(m_contract.titlu, this, contracte_ui::kIndigo);
    auto *genereaza = contracte_ui::butonIcon(u"auto_awesome"_s, u"Generează document din template"_s,
                                              u"genereazaDinTemplate"_s, bara.bara);
    bara.layout->addWidget(genereaza);
    auto *vizionare = contracte_ui::butonIcon(u"visibility"_s, u"Vizionare contract"_s, u"vizionareContract"_s, bara.bara);
    bara.layout->addWidget(vizionare);
    auto *editeaza = contracte_ui::butonIcon(u"edit"_s, u"Editează"_s, u"editeazaContract"_s, bara.bara);
    bara.layout->addWidget(editeaza);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // A click handler cannot await, so each button hands its coroutine to ruleazaFundal.
    connect(genereaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaDocument()); });
    connect(vizionare, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_previzualizeaza()); });
    connect(editeaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_editeaza()); });

    m_taburi = detalii_ui::taburiDocument(this);
    m_taburi->setObjectName(u"taburiContract"_s);

    m_taburi->addTab(_buildDetalii(), u"Detalii"_s);
    SursaModuleAtasate sursa;
    // The callbacks copy the id and so never reach back into this page. A contract without an id
    // would be asked for as 0.
    const qint64 id = m_contract.id.value_or(0);
    sursa.citeste = [id] { return contracte::ContracteService::getContractModule(id); };
    sursa.scrie = [id](QList<QJsonObject> lista) { return contracte::ContracteService::setContractModule(id, lista); };
    sursa.biblioteca = [] { return contracte::ContracteService::getModule(); };
    sursa.textGol = u"Adaugă module din biblioteca de capitole."_s;
    m_module = new PanouModuleAtasate(std::move(sursa), this, m_taburi);
    m_taburi->addTab(m_module, u"Module"_s);
    m_taburi->addTab(_buildDocumente(), u"Documente"_s);
    root->addWidget(m_taburi, 1);
    // Comes last because the tasks start running at once: _incarcaDocumente() writes to the
    // documents tab before its first await, and _incarcaModule() needs m_module.
    kit::ruleazaFundal(_incarcaTot());
}

// Fills the rows once from m_contract. Nothing here refreshes them later; a saved edit is
// announced through contractSalvat() instead.
QWidget *ContractDetailScreen::_buildDetalii()
{
    const Contract &c = m_contract;
    // With type A and object B the row reads "A — B"; with neither it is a lone dash.
    QString categorie = c.categorieTip.value_or(u"-"_s);
    if (c.categorieObiect)
        categorie += u" — "_s + *c.categorieObiect;
    const QString valoare = c.valoareTotala ? contracte::textPret(*c.valoareTotala) + u' ' + c.moneda : u"-"_s;
    QList<std::pair<QString, QString>> randuri{
        {u"Număr contract"_s, c.numarContract},
        {u"Client"_s, c.clientDenumire.value_or(u"-"_s)},
        {u"Categorie"_s, categorie},
        {u"Status"_s, c.statusLabel()},
        {u"Periodicitate"_s, c.tipPeriodicitate},
        {u"Regenerare automată"_s, c.regenerareAutomata ? u"Da"_s : u"Nu"_s},
        {u"Data înregistrare"_s, c.dataInregistrare.value_or(u"-"_s)},
        {u"Data început"_s, c.dataInceput},
        {u"Data sfârșit"_s, c.dataSfarsit.value_or(u"-"_s)},
        {u"Valoare"_s, valoare},
    };
    // An absent or empty note adds no row, unlike the optional fields above, which keep theirs
    // with a dash.
    if (c.observatii && !c.observatii->isEmpty())
        randuri.append({u"Observații"_s, *c.observatii});
    return detalii_ui::paginaDetalii(u"detaliiContract"_s, randuri, this);
}

QWidget *ContractDetailScreen::_buildDocumente()
{
    auto *pagina = new QWidget(this);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 0);
    auto *antet = new QHBoxLayout;
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă document"_s, pagina);
    adauga->setObjectName(u"adaugaDocument"_s);
    kit::butonInCuloare(adauga, QColor(0x3F51B5));
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaDocument()); });
    antet->addWidget(adauga);
    antet->addStretch(1);
    m_numarDocumente = etichetaGriDetaliu({}, pagina);
    m_numarDocumente->setObjectName(u"numarDocumente"_s);
    antet->addWidget(m_numarDocumente);
    l->addLayout(antet);
    m_paginiDocumente = new QStackedWidget(pagina);
    m_paginiDocumente->setObjectName(u"paginiDocumente"_s);
    // _aratDocumente() picks these pages by index, so the order of the addWidget calls is fixed: 0
    // is loading, 1 the empty text, 2 the scrolled cards.
    m_paginiDocumente->addWidget(kit::paginaIncarcare(m_paginiDocumente));
    auto *gol = new QLabel(u"Niciun document conex"_s, m_paginiDocumente);
    gol->setObjectName(u"golDocumente"_s);
    gol->setAlignment(Qt::AlignCenter);
    kit::ton(gol, kit::Ton::secundar);
    m_paginiDocumente->addWidget(gol);
    auto *scroll = new QScrollArea(m_paginiDocumente);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    m_randuriDocumente = new QVBoxLayout(interior);
    m_randuriDocumente->setContentsMargins(0, 8, 0, 8);
    scroll->setWidget(interior);
    m_paginiDocumente->addWidget(scroll);
    l->addWidget(m_paginiDocumente, 1);
    return pagina;
}

// Redraws the documents tab from m_documente and m_incarcaDocumente. While loading it only
// switches to page 0 and leaves the old cards in place; otherwise it picks page 1 or 2 and
// rebuilds the cards from nothing.
void ContractDetailScreen::_aratDocumente()
{
    m_numarDocumente->setText(m_documente.isEmpty() ? QString()
                                                    : QString::number(m_documente.size()) + u" documente"_s);
    if (m_incarcaDocumente) {
        m_paginiDocumente->setCurrentIndex(0);
        return;
    }
    m_paginiDocumente->setCurrentIndex(m_documente.isEmpty() ? 1 : 2);
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. The closing stretch has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem *it = m_randuriDocumente->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    QWidget *interior = m_randuriDocumente->parentWidget();
    for (const DocumentConex &d : m_documente) {
        auto *card = new QFrame(interior);
        card->setObjectName(u"cardDocument"_s);
        kit::suprafata(card, kit::Suprafata::card);
        auto *r = new QHBoxLayout(card);
        r->setContentsMargins(12, 8, 8, 8);
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(iconDocumentDetaliu(d.tipDocument), contracte_ui::kIndigo, 26));
        r->addWidget(icon);
        auto *texte = new QVBoxLayout;
        auto *titlu = new QLabel(d.titlu, card);
        titlu->setObjectName(u"titluDocument"_s);
        titlu->setTextFormat(Qt::PlainText);
        titlu->setStyleSheet(u"font-weight:bold;"_s);
        texte->addWidget(titlu);
        auto *sub = etichetaGriDetaliu(d.tipLabel() + u" • "_s + d.numarDocument.value_or(QString()) + u" • "_s
                                           + d.dataDocument.value_or(QString()),
                                       card);
        sub->setObjectName(u"subtitluDocument"_s);
        texte->addWidget(sub);
        r->addLayout(texte, 1);
        // Only the exact value "finalizat" counts as finished; any other status, including the
        // "draft" set by _adaugaDocument(), shows as "Ciornă".
        const bool final = d.status == u"finalizat";
        auto *chip = new QLabel(final ? u"Finalizat"_s : u"Ciornă"_s, card);
        chip->setObjectName(u"statusDocument"_s);
        kit::insigna(chip, final ? kit::Ton::succes : kit::Ton::avertisment);
        chip->setFixedHeight(20);
        r->addWidget(chip, 0, Qt::AlignVCenter);
        auto *sterge = new QToolButton(card);
        sterge->setObjectName(u"stergeDocument"_s);
        sterge->setIcon(kit::pictograma(u"delete_outline"_s, contracte_ui::kRosu, 20));
        sterge->setToolTip(u"Șterge"_s);
        sterge->setAutoRaise(true);
        // The lambda keeps its own copy of the document: m_documente is replaced by each
        // successful load, so a reference or a position could point at another entry or at none.
        connect(sterge, &QToolButton::clicked, this, [this, d] { kit::ruleazaFundal(_stergeDocument(d)); });
        r->addWidget(sterge);
        m_randuriDocumente->addWidget(card);
    }
    // Keeps a few cards at the top instead of spreading them over the whole height.
    m_randuriDocumente->addStretch(1);
}

QCoro::Task<> ContractDetailScreen::_incarcaTot()
{
    // Both start before either is awaited.
    QCoro::Task<> documente = _incarcaDocumente();
    QCoro::Task<> module = _incarcaModule();
    co_await documente;
    co_await module;
}

// Reads the contract's documents and redraws twice, first as loading and then with the outcome. An
// exception leaves m_documente as it was, so the previous content comes back once the flag is
// cleared.
QCoro::Task<> ContractDetailScreen::_incarcaDocumente()
{
    QPointer<ContractDetailScreen> self(this);
    m_incarcaDocumente = true;
    _aratDocumente();
    const qint64 id = m_contract.id.value_or(0);
    try {
        const contracte::Lista<DocumentConex> documente = co_await contracte::ContracteService::getDocumente(id);
        // The page may have been destroyed during the request; past this point members are
        // written.
        if (!self)
            co_return;
        m_documente = documente.items;
    } catch (const std::exception &) {
    }
    // Tested again because the catch path gets here without passing the check inside the try.
    if (!self)
        co_return;
    m_incarcaDocumente = false;
    _aratDocumente();
}

const QList<QJsonObject> &ContractDetailScreen::moduleAtasate() const
{
    return m_module->moduleAtasate();
}

const QList<ModulContract> &ContractDetailScreen::biblioteca() const
{
    return m_module->biblioteca();
}

bool ContractDetailScreen::incarcaModule() const
{
    return m_module->incarca();
}

QListWidget *ContractDetailScreen::listaModule() const
{
    return m_module->lista();
}

// Returns the panel's own task without being a coroutine itself, so no second frame is made; the
// module forwards below do the same.
QCoro::Task<> ContractDetailScreen::_incarcaModule()
{
    return m_module->_incarcaModule();
}

QCoro::Task<> ContractDetailScreen::_reordoneazaModule(int de, int la)
{
    return m_module->_reordoneazaModule(de, la);
}

QCoro::Task<> ContractDetailScreen::_stergeModul(int pozitie)
{
    return m_module->_stergeModul(pozitie);
}

QCoro::Task<> ContractDetailScreen::_adaugaModul()
{
    return m_module->_adaugaModul();
}

QCoro::Task<> ContractDetailScreen::_atasazaModul(ModulContract modul)
{
    return m_module->_atasazaModul(std::move(modul));
}

// Asks for a new document in a dialog and reloads the list when it closes accepted. The request
// runs inside the dialog's save callback, not after the dialog.
QCoro::Task<> ContractDetailScreen::_adaugaDocument()
{
    QPointer<ContractDetailScreen> self(this);
    auto *dialog = new kit::DialogSalvare(u"Document conex nou"_s, 400, this);
    dialog->setObjectName(u"dialogDocumentNou"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTextSalveaza(u"Adaugă"_s);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(kit::titluInDialog(dialog->windowTitle(), dialog));
    l->addWidget(etichetaGriDetaliu(u"Tip document"_s, dialog));
    auto *tip = new QComboBox(dialog);
    tip->setObjectName(u"tipDocument"_s);
    for (const TipDocumentDetaliu &t : kTipuriDocumentDetaliu)
        tip->addItem(QString::fromUtf16(t.eticheta), QString::fromUtf16(t.valoare));
    l->addWidget(tip);
    auto *titlu = new QLineEdit(dialog);
    titlu->setObjectName(u"titluDocumentNou"_s);
    titlu->setPlaceholderText(u"Titlu *"_s);
    l->addWidget(titlu);
    auto *numar = new QLineEdit(dialog);
    numar->setObjectName(u"numarDocumentNou"_s);
    numar->setPlaceholderText(u"Număr document"_s);
    l->addWidget(numar);
    QPushButton *adauga = dialog->butonSalveaza();
    // Enables the button only for a title with something besides spaces. It is called once by hand
    // because an untouched field emits no textChanged.
    const auto potAdauga = [adauga, titlu] { adauga->setEnabled(!titlu->text().trimmed().isEmpty()); };
    potAdauga();
    connect(titlu, &QLineEdit::textChanged, adauga, potAdauga);
    // A refused save turns the button back on: the title may have been cleared while it ran.
    connect(dialog, &kit::DialogSalvare::eroareAfisata, adauga, potAdauga);
    const qint64 contractId = m_contract.id.value_or(0);
    // Works from the copied contract id and the dialog's fields, without this page. An empty title
    // leaves by exception before any request is made.
    dialog->setSalvare([contractId, tip, titlu, numar]() -> QCoro::Task<> {
        if (titlu->text().trimmed().isEmpty())
            throw kit::SalvareOprita{};
        DocumentConex d;
        d.contractId = contractId;
        d.tipDocument = tip->currentData().toString();
        // Trimmed as in the check above, so "  PV 1 " becomes "PV 1". A number left blank is
        // stored as an empty text, not as a missing value.
        d.titlu = titlu->text().trimmed();
        d.numarDocument = numar->text().trimmed();
        d.dataDocument = ceas::acum().date().toString(u"yyyy-MM-dd"_s);
        d.status = u"draft"_s;
        const QJsonObject raspuns = co_await contracte::ContracteService::addDocument(d);
        contracte::cereAcceptat(raspuns);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(adauga);
    // With WA_DeleteOnClose the dialog and its fields may be gone after this await, so only the
    // result code is used from here on.
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (self && rezultat == QDialog::Accepted)
        co_await _incarcaDocumente();
}

QCoro::Task<> ContractDetailScreen::_stergeDocument(DocumentConex document)
{
    QPointer<ContractDetailScreen> self(this);
    // The deletion callback needs only the id. The document is a by-value parameter, so it stays
    // valid in the coroutine's frame across the awaits.
    const std::optional<qint64> id = document.id;
    const QString nume = u"confirmaStergeDocument"_s;
    const QString titlu = u"Șterge document"_s;
    const QString intrebare = u"Sigur doriți să ștergeți \"%1\"?"_s.arg(document.titlu);
    // The list reloading without it is the answer.
    const QString succes;
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id]() -> QCoro::Task<QJsonObject> {
        // Without an id no request is made: an answer with success false and a message is built on
        // the spot, so this case goes through the same handling as a server's reply.
        if (!id)
            co_return QJsonObject{{u"success"_s, false}, {u"message"_s, u"Documentul nu are id"_s}};
        co_return co_await contracte::ContracteService::deleteDocument(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, intrebare, succes, sterge);
    if (self && sters)
        co_await _incarcaDocumente();
}

// Opens the preview on copies of the contract, its modules and its client. The client is found by
// reading the client list and comparing ids; if the read fails or no id matches, the preview opens
// without one.
QCoro::Task<> ContractDetailScreen::_previzualizeaza()
{
    QPointer<ContractDetailScreen> self(this);
    // Without attached modules no request is made and no page opens, only the notice appears.
    if (moduleAtasate().isEmpty()) {
        kit::snack(this, u"Adăugați module pentru a previzualiza contractul"_s, contracte_ui::kPortocaliu);
        co_return;
    }
    std::optional<Client> client;
    try {
        const contracte::Lista<Client> clienti = co_await contracte::ContracteService::getClienti();
        if (!self)
            co_return;
        for (const Client &c : clienti.items)
            if (c.id && *c.id == m_contract.clientId) {
                client = c;
                break;
            }
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    const Contract contract = m_contract;
    // Taken after the await, so modules attached or removed while the clients were being read are
    // reflected.
    const QList<QJsonObject> module = moduleAtasate();
    routerProvider().pushPage([contract, module, client](QWidget *parinte) -> QWidget * {
        return new ContractPreviewScreen(contract, module, client, parinte);
    });
}

QCoro::Task<> ContractDetailScreen::_editeaza()
{
    QPointer<ContractDetailScreen> self(this);
    Router &router = routerProvider();
    // The form's handler needs the page's key, which pushPage() returns only after it has been
    // given the builder. The shared number is filled by the assignment below and read when salvat
    // fires, so the handler sees the real key and not 0.
    auto cheie = std::make_shared<quint64>(0);
    const Contract contract = m_contract;
    *cheie = router.pushPage([cheie, contract](QWidget *parinte) -> QWidget * {
        auto *form = new ContractFormScreen(contract, parinte);
        QObject::connect(form, &ContractFormScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    // Resumes when the form's page has closed. A saved form yields true through popWith(); an
    // empty or false result announces nothing.
    const PageResult r = co_await router.resultOf(*cheie);
    if (self && r && r->toBool())
        Q_EMIT contractSalvat();
}

QCoro::Task<> ContractDetailScreen::_genereazaDocument()
{
    QPointer<ContractDetailScreen> self(this);
    const quint64 cheie = deschideGenereazaDocument(m_contract);
    const PageResult inchis = co_await routerProvider().resultOf(cheie);
    // A generated document may be listed among the contract's own.
    if (self && inchis && inchis->toBool())
        co_await _incarcaDocumente();
}
