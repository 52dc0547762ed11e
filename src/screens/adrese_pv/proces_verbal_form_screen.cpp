/*
 * Runs the form for minutes from loading to saving. The constructor starts a background load,
 * which fills m_f and then builds the widgets from it. Client, contract and category live in m_f
 * while the user edits; the other values stay in their widgets until formular() merges both.
 * Saving validates that merged form, shows its errors or sends the record to the service.
 */
#include "screens/adrese_pv/proces_verbal_form_screen.h"

#include "core/adrese_pv/adrese_pv_service.h"
#include "core/ceas.h"
#include "core/contracte/contract_form_logic.h"
#include "core/contracte/liste_documente.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/camp_cautare.h"
#include "widgets/campuri_formular.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The base is initialised first, so it can still test pv before pv is moved into m_editat. m_f
// starts as a blank form dated today, which gives formular() something to return until the load
// ends.
ProcesVerbalFormScreen::ProcesVerbalFormScreen(std::optional<ProcesVerbal> pv, QWidget *parent)
    : FormularDocumentScreen(pv ? u"Editează proces verbal"_s : u"Proces verbal nou"_s, u"procesVerbalFormScreen"_s,
                             pv.has_value(), parent),
      m_editat(std::move(pv)), m_f(contracte::FormularPv::din(std::nullopt, {}, {}, {}, ceas::azi()))
{
    // A constructor can't co_await, so the load runs in the background.
    kit::ruleazaFundal(_incarcaDate());
}

ProcesVerbalFormScreen::~ProcesVerbalFormScreen() = default;

QCoro::Task<> ProcesVerbalFormScreen::_incarcaDate()
{
    // The page may be closed while the reads are pending; the guarded pointer then turns null, and
    // no member may be touched after that.
    QPointer<ProcesVerbalFormScreen> self(this);
    // Both reads are created before either is awaited, so the contracts don't have to wait for the
    // clients and categories.
    auto liste = contracte_ui::citesteListeFormular();
    auto contracte = contracte_ui::citesteLista(&contracte::ContracteService::getContracte);
    const contracte_ui::ListeFormular l = co_await std::move(liste);
    const contracte_ui::CitireLista<Contract> t = co_await std::move(contracte);
    if (!self)
        co_return;
    l.pastreaza(m_clienti, m_categorii);
    // A failed read has no list, and m_contracte then stays as it was.
    if (t.lista)
        m_contracte = t.lista->items;
    // The form can be filled only now, because the edited record is matched against the loaded
    // lists. The flags tell an empty list that was read from one that could not be read.
    m_f = contracte::FormularPv::din(
        m_editat, m_clienti, m_categorii, m_contracte, ceas::azi(),
        {.clienti = l.clienti.citita(), .categorii = l.categorii.citita(), .contracte = t.citita()});
    // One failure is announced at most: that of the clients and categories comes before that of
    // the contracts. The form is built even after a failure.
    contracte_ui::arataEroareIncarcare(this, !l.exceptie().isEmpty() ? l.exceptie() : t.exceptie);
    _construieste();
    _gataIncarcarea();
}

// Must run after m_f is filled, since each widget takes its starting value from it. Widgets are
// added in the order they appear on the page.
void ProcesVerbalFormScreen::_construieste()
{
    const contracte::FormularPv &f = m_f;
    QVBoxLayout *l = _pagina(u"formularPv"_s);
    QWidget *pagina = l->parentWidget();
    l->addWidget(_titluSectiune(u"Date generale"_s, pagina));
    m_numar = new QLineEdit(f.numar, pagina);
    m_numar->setObjectName(u"numar"_s);
    m_titlu = _textLung(u"titlu"_s, 4, f.titlu, pagina);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Nr. PV *"_s, m_numar, u"numar"_s, pagina), -150},
                                           {_camp(u"Titlu *"_s, m_titlu, u"titlu"_s, pagina), 1}}));
    _laNivel({m_numar, m_titlu});

    QWidget *cutieClient = nullptr;
    // The last argument is null because the client is required, so no clear button is asked for.
    m_client = _alegatorClient(u"clientPv"_s, f.client, pagina, &cutieClient, nullptr);
    connect(m_client, &kit::CampCautare::ales, this, [this](int i) {
        // The signal carries a position in the clients last offered; one outside that list is
        // ignored.
        if (i >= 0 && i < m_oferiteClienti.size())
            alegeClient(m_oferiteClienti.at(i));
    });
    l->addWidget(_camp(u"Client (beneficiar) *"_s, cutieClient, u"client_id"_s, pagina));

    QWidget *cutieContract = nullptr;
    // Fills m_stergeContract as well, which the connection and the visibility call below rely on.
    m_contract = _alegator(u"contractPv"_s, u"description"_s, pagina, &cutieContract, &m_stergeContract);
    m_contract->setText(f.contract ? contracte::etichetaContractPv(*f.contract) : QString());
    // Runs for a query and reads m_f.client at that moment, so a newly picked client narrows the
    // next offer without rewiring. The offered contracts are kept in the same order as their
    // labels, because the chooser reports a pick only by its position.
    m_contract->setSursa([this](const QString &q) {
        const std::optional<qint64> client = m_f.client ? m_f.client->id : std::nullopt;
        m_oferiteContracte = contracte::contracteOferitePv(m_contracte, client, q);
        QStringList out;
        for (const Contract &c : std::as_const(m_oferiteContracte))
            out.append(contracte::etichetaContractPv(c));
        return out;
    });
    connect(m_contract, &kit::CampCautare::ales, this, [this](int i) { alegeContract(m_oferiteContracte.value(i)); });
    connect(m_stergeContract, &QToolButton::clicked, this, [this] { alegeContract(std::nullopt); });
    // The clear button shows only while there is a contract to clear; alegeContract() keeps this
    // up afterwards.
    m_stergeContract->setVisible(f.contract.has_value());
    l->addWidget(_camp(u"Contract de referință (opțional)"_s, cutieContract, u"contract_id"_s, pagina));

    // Takes the address of the category inside m_f, so formular() has no category widget to read.
    l->addWidget(_campCategorie(u"categoriePv"_s, &m_f.categorie, pagina));

    l->addWidget(_titluSectiune(u"Data & perioadă de referință"_s, pagina));
    m_data = _campData(u"dataPv"_s, f.data, pagina);
    // Each entry pairs a label with the value formular() reads back. "0" stands for no month: an
    // unset month selects the dash, while March selects "3".
    QList<std::pair<QString, QString>> luni{{u"—"_s, u"0"_s}};
    for (int i = 1; i <= 12; ++i)
        luni.append({contracte::numeLuna(i), QString::number(i)});
    m_luna = _combo(u"lunaPv"_s, luni, QString::number(f.luna.value_or(0)), pagina);
    m_an = new QLineEdit(f.an, pagina);
    m_an->setObjectName(u"anPv"_s);
    // Only a hint to input methods, not a validator; the year goes on as text.
    m_an->setInputMethodHints(Qt::ImhDigitsOnly);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Data PV *"_s, m_data, u"data"_s, pagina), 1},
                                           {_camp(u"Luna referință"_s, m_luna, u"luna"_s, pagina), 1},
                                           {_camp(u"Anul ref."_s, m_an, u"an"_s, pagina), -120}}));
    _laNivel({m_data, m_luna, m_an});

    l->addWidget(_titluSectiune(u"Valoare"_s, pagina));
    m_valoare = new QLineEdit(f.valoare, pagina);
    m_valoare->setObjectName(u"valoarePv"_s);
    m_valoare->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_moneda = _combo(u"monedaPv"_s, {{u"RON"_s, u"RON"_s}, {u"EUR"_s, u"EUR"_s}, {u"USD"_s, u"USD"_s}}, f.moneda, pagina);
    m_status = _combo(u"statusPv"_s,
                      {{u"Ciornă"_s, u"draft"_s}, {u"Finalizat"_s, u"finalizat"_s}, {u"Trimis"_s, u"trimis"_s}}, f.status,
                      pagina);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Valoare totală"_s, m_valoare, u"valoare_totala"_s, pagina), 1},
                                           {_camp(u"Moneda"_s, m_moneda, u"moneda"_s, pagina), -120},
                                           {_camp(u"Status"_s, m_status, u"status"_s, pagina), -160}}));
    _laNivel({m_valoare, m_moneda, m_status});
    m_observatii = _observatiiSiSalvare(l, f.observatii, m_editare ? u"Salvează modificările"_s : u"Creează PV"_s);
}

// Starts from a copy of m_f, which already holds the client, contract and category, and overwrites
// the rest from the widgets. m_f itself isn't changed.
contracte::FormularPv ProcesVerbalFormScreen::formular() const
{
    contracte::FormularPv f = m_f;
    // Before the page is built the widgets are null, so the form is returned as it stands.
    if (!m_numar)
        return f;
    f.numar = m_numar->text();
    f.titlu = m_titlu->text();
    f.an = m_an->text();
    f.valoare = m_valoare->text();
    f.observatii = m_observatii->toPlainText();
    // If the field yields no date, the one in m_f is kept.
    f.data = m_data->data().value_or(f.data);
    const int luna = m_luna->currentData().toInt();
    // The dash gives 0 and so no month; 1 to 12 are kept, so "3" becomes 3.
    f.luna = luna >= 1 && luna <= 12 ? std::optional<qint64>(luna) : std::nullopt;
    f.moneda = m_moneda->currentData().toString();
    f.status = m_status->currentData().toString();
    return f;
}

void ProcesVerbalFormScreen::alegeClient(const Client &client)
{
    // Does nothing until the page is built, as m_f would be replaced by the end of the load
    // anyway.
    if (!m_client)
        return;
    // The chosen contract stays, even one of another client.
    m_f.client = client;
    m_client->setText(contracte::etichetaClientContract(client));
}

// Sets the contract or, given nullopt, clears it. The stored value, the text and the clear button
// change together, so the field always shows what will be saved.
void ProcesVerbalFormScreen::alegeContract(std::optional<Contract> contract)
{
    if (!m_contract)
        return;
    m_f.contract = std::move(contract);
    m_contract->setText(m_f.contract ? contracte::etichetaContractPv(*m_f.contract) : QString());
    m_stergeContract->setVisible(m_f.contract.has_value());
}

// Validates the merged form and sends it only when a complete record comes out of it.
QCoro::Task<> ProcesVerbalFormScreen::_salveaza()
{
    // Ignores a save while the lists are still loading or an earlier save is running, which keeps
    // a double click from creating the minutes twice.
    if (loading() || saving())
        co_return;
    const contracte::CorpPv corp = contracte::corpPv(formular());
    // Called before the branch, so a valid form passes its error set on too.
    _aratErori(corp.erori);
    if (!corp.pv) {
        // Only a client missing from an otherwise sound form is announced as well.
        if (corp.erori.size() == 1 && corp.erori.contains(QString::fromUtf16(contracte::camp_document::client)))
            kit::snack(this, u"Selectați un client"_s, contracte_ui::kPortocaliu);
        co_return;
    }
    // Copies, so that what is sent doesn't depend on later edits or on this page.
    const ProcesVerbal p = *corp.pv;
    const bool editare = m_editare;
    // The captures of a coroutine lambda live in the closure, not in the coroutine's frame, so the
    // std::function must stay alive until its task has finished.
    std::function<QCoro::Task<QJsonObject>()> trimitere = [p, editare]() -> QCoro::Task<QJsonObject> {
        if (editare)
            co_return co_await contracte::ProceseVerbaleService::updateProcesVerbal(p);
        co_return co_await contracte::ProceseVerbaleService::addProcesVerbal(p);
    };
    const QString succes = editare ? u"PV actualizat"_s : u"PV creat"_s;
    co_await _trimite(std::move(trimitere), succes);
}
