#pragma once

#include "models/contracte_models.h"
#include "screens/adrese_pv/lista_documente_screen.h"

// The dashboard's "Procese verbale": the minutes, their duplicates onto the next reference month and the
// deletion of drafts.
class ProceseVerbaleListScreen final : public ListaDocumenteScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProceseVerbaleListScreen)
public:
    explicit ProceseVerbaleListScreen(QWidget *parent = nullptr);
    ~ProceseVerbaleListScreen() override;

    const QList<ProcesVerbal> &toate() const { return m_toate; }
    const QList<ProcesVerbal> &afisate() const { return m_afisate; }

    QCoro::Task<> _sterge(int rand) override;
    QCoro::Task<> _duplica(int rand) override;
    QCoro::Task<> _nou() override;
    QCoro::Task<> _deschide(int rand) override;

protected:
    QCoro::Task<QString> _citeste(std::optional<QString> *refuz) override;
    QList<CardDocument> _refiltreaza() override;

private:
    QList<ProcesVerbal> m_toate;
    QList<ProcesVerbal> m_afisate;
};
