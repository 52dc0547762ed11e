#pragma once

#include "models/contracte_models.h"
#include "screens/adrese_pv/lista_documente_screen.h"

// The dashboard's "Adrese": the letters, their duplicates with a new number and the
// deletion of drafts.
class AdreseListScreen final : public ListaDocumenteScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdreseListScreen)
public:
    explicit AdreseListScreen(QWidget *parent = nullptr);
    ~AdreseListScreen() override;

    const QList<Adresa> &toate() const { return m_toate; }
    QList<Adresa> afisate() const { return _afisate(m_toate); }

    QCoro::Task<> _sterge(int rand) override;
    QCoro::Task<> _duplica(int rand) override;
    QCoro::Task<> _nou() override;
    QCoro::Task<> _deschide(int rand) override;

protected:
    QCoro::Task<QString> _citeste(std::optional<QString> *refuz) override;
    void _refiltreaza() override;

private:
    QList<Adresa> m_toate;
};
