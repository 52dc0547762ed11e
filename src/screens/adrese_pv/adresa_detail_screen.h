#pragma once

#include "models/contracte_models.h"
#include "screens/adrese_pv/detaliu_document_screen.h"

// One letter's page: its rows and its attached modules, the preview and the edit form.
class AdresaDetailScreen final : public DetaliuDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdresaDetailScreen)
public:
    explicit AdresaDetailScreen(Adresa adresa, QWidget *parent = nullptr);

    const Adresa &adresa() const { return m_adresa; }

private:
    std::optional<qint64> clientCautat() const override { return m_adresa.clientId; }
    std::function<QWidget *(QWidget *)> fabricaPreview(QList<QJsonObject> module,
                                                       std::optional<Client> client) const override;
    std::function<FormularDocumentScreen *(QWidget *)> fabricaFormular() const override;

    Adresa m_adresa;
};
