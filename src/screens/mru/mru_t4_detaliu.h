#pragma once

#include "screens/mru/mru_dialog_unitati.h"

class QPushButton;
class QVBoxLayout;

// The TOTAL 4 check of one template row: every contributing unit with its template figure
// and the allocation recalculated now, the differences beyond 0.005 marked, the sums over
// all units and per category, a search, a filter and the copied list.
class MruT4Detaliu final : public MruDialogUnitati
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruT4Detaliu)
public:
    MruT4Detaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza, DeschideUnitatea deschideUnitatea);
    ~MruT4Detaliu() override;

    // The listed units' copied text (both filters applied).
    QString tsv() const override;
    QPushButton *filtru() const { return m_filtru; }

protected:
    void _continut(QVBoxLayout *col) override;

private:
    void _listeaza() override;
    QWidget *_corp(const QJsonObject &u, QWidget *parent);

    bool m_doarDiferente = false;
    QPushButton *m_filtru = nullptr;
};
