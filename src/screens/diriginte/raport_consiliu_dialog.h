#pragma once

#include "core/diriginte/situatie_raport.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
namespace kit {
class SelectorData;
}

// The council report's options: period, dates, the council, what goes in, the column, the
// minimum of negatives, the order and the detail. Takes the defaults and gives the values;
// "Generează PDF" stays disabled while no kind of observation is ticked.
class RaportConsiliuDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RaportConsiliuDialog)
public:
    RaportConsiliuDialog(situatie_raport::OptiuniDialog implicite, QList<Perioada> perioade, SituatieDate date,
                         QStringList coloane, QWidget *parent);

    const situatie_raport::OptiuniDialog &optiuni() const { return m_optiuni; }

private:
    void _actualizeaza();

    situatie_raport::OptiuniDialog m_optiuni;
    QList<Perioada> m_perioade;
    SituatieDate m_date;
    kit::SelectorData *m_de = nullptr;
    kit::SelectorData *m_panaLa = nullptr;
    QComboBox *m_prezentata = nullptr;
    QCheckBox *m_negative = nullptr;
    QCheckBox *m_pozitive = nullptr;
    QCheckBox *m_mesaje = nullptr;
    QComboBox *m_coloana = nullptr;
    QComboBox *m_minim = nullptr;
    QComboBox *m_ordine = nullptr;
    QCheckBox *m_detaliere = nullptr;
    QCheckBox *m_paginaNoua = nullptr;
    QPushButton *m_genereaza = nullptr;
};
