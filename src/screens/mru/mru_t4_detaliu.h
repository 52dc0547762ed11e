#pragma once

#include "screens/mru/mru_dialog.h"
#include "screens/mru/mru_ui.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The TOTAL 4 check of one template row: every contributing unit with its template figure
// and the allocation recalculated now, the differences beyond 0.005 marked, the sums over
// all units and per category, a search, a filter and the copied list.
class MruT4Detaliu final : public MruDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruT4Detaliu)
public:
    MruT4Detaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza, DeschideUnitatea deschideUnitatea);
    ~MruT4Detaliu() override;

    // The listed units' copied text (both filters applied).
    QString tsv() const;
    QLineEdit *cautare() const { return m_cautare; }
    QPushButton *filtru() const { return m_filtru; }
    mru_ui::UnitatiCuCorp *unitati() const { return m_unitati; }

protected:
    void _continut(QVBoxLayout *col) override;

private:
    void _listeaza();
    QWidget *_corp(const QJsonObject &u, QWidget *parent);

    Copiaza m_copiaza;
    DeschideUnitatea m_deschide;
    bool m_doarDiferente = false;
    QString m_text;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_filtru = nullptr;
    mru_ui::UnitatiCuCorp *m_unitati = nullptr;
};
