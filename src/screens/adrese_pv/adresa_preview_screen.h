#pragma once

#include "core/adrese_pv/adrese_pv_text.h"
#include "models/contracte_models.h"
#include "screens/contracte/preview_document_screen.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// "Vizionare adresă": the letter's recipient and number, its subject, the modules as editable
// blocks and the signer's function and name at the right.
class AdresaPreviewScreen final : public PreviewDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdresaPreviewScreen)
public:
    AdresaPreviewScreen(Adresa adresa, QList<QJsonObject> moduleAtasate, std::optional<Client> client,
                        QWidget *parent = nullptr);

    const Adresa &adresa() const { return m_adresa; }
    // The PDF as it would be printed now.
    contracte::DocumentPdfAdresaPv documentPdf() const;
    QString _formatData() const { return contracte::formatDataAdresa(m_adresa); }

private:
    contracte::CheiSemnatari cheiSemnatari() const override { return contracte::kCheiSemnatariAdresa; }
    QString completeaza(const QString &text) const override;
    std::function<QCoro::Task<QJsonObject>()> actualizare(bool aplicaSemnatura) const override;
    void actualizat(bool aplicaSemnatura) override;
    QString textActualizareEsuata() const override { return contracte::kPrefixActualizareAdresa; }
    QByteArray documentPdfBytes() const override;
    QByteArray documentWordBytes() const override;
    std::pair<QString, QString> numeFisier() const override;

    Adresa m_adresa;
    std::optional<Client> m_client;
};
