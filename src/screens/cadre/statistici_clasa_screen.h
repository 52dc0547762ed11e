#pragma once

#include "core/cadre/statistici_clasa_logic.h"
#include "models/cadre_models.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class DisciplineStatisticiModel;
class ElevStatisticiModel;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

// The statistics of one class in one discipline the teacher chooses: each pupil's marks,
// average and absences as the server computes them, narrowed by two filters on the screen.
class StatisticiClasaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticiClasaScreen)
public:
    // The class and the teacher's disciplines, in the order the class detail holds them.
    StatisticiClasaScreen(ClassRoom clasa, QList<Subject> discipline, QWidget *parent = nullptr);
    ~StatisticiClasaScreen() override;

    const StatisticiClasaStare &stare() const { return m_stare; }
    QString titlu() const;

private:
    enum Pagina { Discipline, FaraDiscipline, Incarcare, Eroare, Statistici };

    void _alegeDisciplina(const Subject &disciplina);
    QCoro::Task<> _loadStatistici(Subject disciplina);
    void _inapoiLaDiscipline();
    void _showFiltreDialog();
    void _deseneaza();
    QWidget *_buildDisciplineList();
    // The pupils' cards are painted by `ElevCardDelegate` as they scroll into view.
    QWidget *_buildStatistici();

    ClassRoom m_clasa;
    QList<Subject> m_discipline;
    StatisticiClasaStare m_stare;

    QLabel *m_titlu = nullptr;
    QToolButton *m_filtre = nullptr;
    QToolButton *m_inapoiDiscipline = nullptr;
    QToolButton *m_inapoiEcran = nullptr;   // the bar's own arrow, which closes the screen
    QStackedWidget *m_stack = nullptr;
    QWidget *m_banda = nullptr;
    QLabel *m_textBanda = nullptr;
    QLabel *m_numarare = nullptr;
    QListView *m_listaElevi = nullptr;
    QLabel *m_niciunElev = nullptr;
    DisciplineStatisticiModel *m_modelDiscipline = nullptr;
    ElevStatisticiModel *m_modelElevi = nullptr;
};
