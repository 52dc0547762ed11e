/*
 * Declares the page that shows one record of minutes on top of the shared document page, which it
 * serves through three private overrides.
 */
#pragma once

#include "models/contracte_models.h"
#include "screens/adrese_pv/detaliu_document_screen.h"

// One minutes' page: its rows and its attached modules, the preview and the edit form.
class ProcesVerbalDetailScreen final : public DetaliuDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcesVerbalDetailScreen)
public:
    explicit ProcesVerbalDetailScreen(ProcesVerbal pv, QWidget *parent = nullptr);

    const ProcesVerbal &procesVerbal() const { return m_pv; }

private:
    // Minutes without a client id give nullopt here.
    std::optional<qint64> clientCautat() const override { return m_pv.clientId; }
    std::function<QWidget *(QWidget *)> fabricaPreview(QList<QJsonObject> module,
                                                       std::optional<Client> client) const override;
    std::function<FormularDocumentScreen *(QWidget *)> fabricaFormular() const override;

    // Set once by the constructor; the factories copy it and nothing here changes it.
    ProcesVerbal m_pv;
};
