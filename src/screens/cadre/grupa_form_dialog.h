#pragma once

#include "core/cadre/grupe_virtuale_logic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The work group's form: takes the form's state and gives it back when accepted.
// The save button works only with a name that is not blank.
class GrupaFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrupaFormDialog)
public:
    GrupaFormDialog(grupe_logic::FormularGrupa formular, QWidget *parent = nullptr);

    const grupe_logic::FormularGrupa &formular() const { return m_formular; }

private:
    void _actualizeaza();

    grupe_logic::FormularGrupa m_formular;
    QLineEdit *m_nume = nullptr;
    QComboBox *m_disciplina = nullptr;
    QCheckBox *m_simultan = nullptr;
    QPushButton *m_salveaza = nullptr;
};
