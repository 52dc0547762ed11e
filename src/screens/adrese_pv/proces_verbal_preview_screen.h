#pragma once

#include "core/adrese_pv/adrese_pv_text.h"
#include "models/contracte_models.h"
#include "screens/contracte/preview_document_screen.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// "Vizionare proces verbal": the minutes' title and number, the modules as editable blocks,
// then the provider's and the beneficiary's columns. Saving a draft makes it "finalizat".
class ProcesVerbalPreviewScreen final : public PreviewDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcesVerbalPreviewScreen)
public:
    ProcesVerbalPreviewScreen(ProcesVerbal pv, QList<QJsonObject> moduleAtasate, std::optional<Client> client,
                              QWidget *parent = nullptr);

    const ProcesVerbal &procesVerbal() const { return m_pv; }
    contracte::DocumentPdfAdresaPv documentPdf() const;
    QString _formatData() const { return contracte::formatDataPv(m_pv); }

private:
    QString completeaza(const QString &text) const override;
    std::function<QCoro::Task<QJsonObject>()> actualizare(bool aplicaSemnatura) const override;
    void actualizat(bool aplicaSemnatura) override;
    QString textActualizareEsuata() const override { return contracte::kPrefixActualizarePv; }
    QByteArray documentPdfBytes() const override;
    QByteArray documentWordBytes() const override;
    std::pair<QString, QString> numeFisier() const override;

    ProcesVerbal m_pv;
    std::optional<Client> m_client;
};
