/*
 * Fills the shared document preview with one contract. The constructor lays the sheet out from top
 * to bottom, then hands the base the initial signatory data and the functions that load and save
 * the text. The overrides supply what is specific to a contract: placeholder values, the update
 * request, the PDF and Word bytes and the file name. They read the same m_contract, which is
 * replaced when an update is applied.
 */
#include "screens/contracte/contract_preview_screen.h"

#include "core/contracte/contracte_service.h"
#include "services/docx_generator.h"


using namespace Qt::StringLiterals;

// The arguments are moved into the base and the members, so the body must read m_contract and
// m_client. Building the sheet here rather than in the base constructor means that virtual calls
// reach this class's overrides, with both members already set.
ContractPreviewScreen::ContractPreviewScreen(Contract contract, QList<QJsonObject> moduleAtasate,
                                             std::optional<Client> client, QWidget *parent)
    : PreviewDocumentScreen({u"contractPreviewScreen"_s, u"Vizionare contract"_s, u"Vizionare contract"_s,
                             u"Editează contractul"_s},
                            std::move(moduleAtasate), parent),
      m_contract(std::move(contract)), m_client(std::move(client))
{
    textFoaie(u"Contract prestări servicii informatice"_s, u"titluFoaie"_s, u"font-size:17pt;font-weight:bold;"_s,
              Qt::AlignCenter);
    textFoaie(u"NR: "_s + m_contract.numarContract + u" din "_s + contracte::dataDocument(m_contract, u"dd-MM-yyyy"_s),
              u"numarFoaie"_s, u"font-size:11pt;font-weight:bold;"_s, Qt::AlignCenter);
    foaie()->addSpacing(16);
    adaugaBlocuri();
    adaugaColoaneSemnatari(16);
    contracte::Semnatari initiale;
    // Without a client the beneficiary's name stays empty.
    initiale.beneficiar = m_client ? m_client->denumire : QString();
    initiale.aplicaSemnatura = m_contract.aplicaSemnatura;
    initiale.aplicaStampila = m_contract.aplicaSemnatura;
    porneste(initiale, {m_contract.id, &contracte::ContracteService::getContractContent,
                        &contracte::ContracteService::saveContractContent});
}

QString ContractPreviewScreen::completeaza(const QString &text) const
{
    return contracte::inlocuiestePlaceholdere(text, m_contract, m_client);
}

std::function<QCoro::Task<QJsonObject>()> ContractPreviewScreen::actualizare(bool aplicaSemnatura) const
{
    // The lambda captures its own copy of the changed contract, so m_contract keeps its old state
    // until actualizat runs.
    const Contract actualizat = contracte::contractDupaSalvare(m_contract, aplicaSemnatura);
    return [actualizat] { return contracte::ContracteService::updateContract(actualizat); };
}

void ContractPreviewScreen::actualizat(bool aplicaSemnatura)
{
    // Repeats the change that actualizare put in its request, so the two must go on using the same
    // function.
    m_contract = contracte::contractDupaSalvare(m_contract, aplicaSemnatura);
}

QString ContractPreviewScreen::textActualizareEsuata() const
{
    return contracte::kPrefixActualizareEsuata;
}

contracte::DocumentPdf ContractPreviewScreen::documentPdf() const
{
    contracte::DocumentPdf d;
    d.numar = m_contract.numarContract;
    // The PDF writes the date with dots, the sheet and the Word file with dashes: 05.03.2024
    // against 05-03-2024.
    d.data = contracte::dataDocument(m_contract, u"dd.MM.yyyy"_s);
    return cuContinut(d);
}

QByteArray ContractPreviewScreen::documentPdfBytes() const
{
    // Built anew at each call, so the bytes follow the current contract and content.
    return contracte::genereazaPdf(documentPdf());
}

QByteArray ContractPreviewScreen::documentWordBytes() const
{
    return DocxGenerator::genereaza(m_client ? m_client->denumire : QString(),
                                    contracte::dataDocument(m_contract, u"dd-MM-yyyy"_s), moduleWord(),
                                    m_contract.numarContract);
}

std::pair<QString, QString> ContractPreviewScreen::numeFisier() const
{
    return {u"Contract_"_s, m_contract.numarContract};
}
