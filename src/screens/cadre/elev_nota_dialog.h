#pragma once

#include "models/cadre_models.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;
namespace kit {
class SelectorData;
}

// Adds a grade (discipline, value, date) or changes one (value and date; the discipline
// stays). The dialog only collects: the caller saves on `confirmat`, closes it on success
// and keeps it open, input intact, when the save fails.
class ElevNotaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElevNotaDialog)
public:
    struct Valoare
    {
        std::optional<Subject> subiect;   // add only
        std::optional<int> idNota;
        QDate data;
    };

    // `valori` are the values offered (already filtered for the pupil's mode).
    static ElevNotaDialog *adauga(const QList<Subject> &subjects, const QList<GradeValue> &valori,
                                  std::optional<Subject> implicit, bool calificative, const QDate &azi,
                                  QWidget *parent);
    static ElevNotaDialog *editeaza(const Grade &nota, const QList<GradeValue> &valori, bool calificative,
                                    const QDate &azi, QWidget *parent);

    Valoare valoare() const;
    bool esteEditare() const { return m_editare; }

Q_SIGNALS:
    void confirmat();

private:
    ElevNotaDialog(bool editare, bool calificative, QWidget *parent);
    void _construieste(const QList<GradeValue> &valori, const QDate &azi, const QDate &start);
    void _actualizeaza();
    // Once filled: Esc or the close box with a changed choice asks first.
    void _pazeste();

    bool m_editare;
    bool m_calificative;
    QList<Subject> m_subjects;
    QList<GradeValue> m_valori;
    QComboBox *m_disciplina = nullptr;
    QComboBox *m_nota = nullptr;
    kit::SelectorData *m_data = nullptr;
    QPushButton *m_ok = nullptr;
};
