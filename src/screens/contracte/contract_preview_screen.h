#pragma once

#include "core/contracte/contract_pdf.h"
#include "models/contracte_models.h"
#include "screens/contracte/preview_document_screen.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// "Vizionare contract": the contract's text as editable blocks, one per module, then the
// signature block; saves the text and writes the PDF and the Word document.
class ContractPreviewScreen final : public PreviewDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContractPreviewScreen)
public:
    ContractPreviewScreen(Contract contract, QList<QJsonObject> moduleAtasate, std::optional<Client> client,
                          QWidget *parent = nullptr);

    const Contract &contract() const { return m_contract; }
    // The PDF as it would be printed now.
    contracte::DocumentPdf documentPdf() const;

private:
    QString completeaza(const QString &text) const override;
    std::function<QCoro::Task<QJsonObject>()> actualizare(bool aplicaSemnatura) const override;
    void actualizat(bool aplicaSemnatura) override;
    QString textActualizareEsuata() const override;
    QByteArray documentPdfBytes() const override;
    QByteArray documentWordBytes() const override;
    std::pair<QString, QString> numeFisier() const override;

    Contract m_contract;
    std::optional<Client> m_client;
};
