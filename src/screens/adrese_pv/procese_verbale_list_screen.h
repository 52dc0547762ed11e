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
    QList<ProcesVerbal> afisate() const { return _afisate(m_toate); }

    QCoro::Task<> _sterge(int rand) override;
    QCoro::Task<> _duplica(int rand) override;
    QCoro::Task<> _nou() override;
    QCoro::Task<> _deschide(int rand) override;

protected:
    QCoro::Task<QString> _citeste(std::optional<QString> *refuz) override;
    void _refiltreaza() override;

private:
    QList<ProcesVerbal> m_toate;
};
