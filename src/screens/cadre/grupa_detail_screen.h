/*
 * Keeps one group together with the outcome of its latest load, which starts as soon as the screen
 * is constructed. Other code may read that state, ask for a reload or open the editor, and learns
 * of the results through the signals.
 */
#pragma once

#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;

namespace kit {
class ListaCarduri;
struct RandCard;
}

// One work group's pupils grouped by their classes; opens a pupil with the group's
// default discipline, shows all of a pupil's grades, and opens the members editor.
class GrupaDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrupaDetailScreen)
public:
    explicit GrupaDetailScreen(GrupaVirtuala grupa, QWidget *parent = nullptr);

    struct Stare
    {
        QList<GrupaMembru> membri;
        QList<Subject> discipline;
        QList<GradeValue> note;
        // Starts true, so that a fresh state reads as busy and not as a group without pupils.
        bool loading = true;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }
    const GrupaVirtuala &grupa() const { return m_grupa; }
    kit::ListaCarduri *lista() const { return m_lista; }

    void reincarca();
    void editeazaMembri();

Q_SIGNALS:
    // Sent after a failed load too; stare().eroare tells the two apart.
    void incarcat();
    void elevDeschis(const Student &elev, const ClassRoom &clasa, std::optional<int> idDisciplina);
    void sumarAfisat(const QString &text);

private:
    QCoro::Task<> _loadData();
    QCoro::Task<> _showStudentAllGrades(Student elev);
    void _deseneaza();
    kit::RandCard _rand(const GrupaMembru &membru, int numar);
    void _deschideElev(const GrupaMembru &membru);

    GrupaVirtuala m_grupa;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_linieSus = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    // Valid only for the `membri` it was built from, so _deseneaza refills it along with the rows.
    QList<int> m_membruRand;
};
