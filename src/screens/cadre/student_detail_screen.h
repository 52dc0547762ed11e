#pragma once

#include "core/cadre/student_detail_logic.h"
#include "models/cadre_models.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class CadreApiService;
class ObservatiiTab;
class ProgresTab;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace kit {
class ListaCarduri;
}

// One pupil's catalogue page as a teacher sees it: grades (or qualifiers), absences,
// observations and progress sheets in four tabs. Opened from a class with the class's
// subjects and grading scale; a work group also gives its discipline as the default.
class StudentDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentDetailScreen)
public:
    StudentDetailScreen(Student student, ClassRoom clasa, QList<Subject> subjects, QList<GradeValue> gradeValues,
                        std::optional<int> idDisciplinaImplicita = std::nullopt, QWidget *parent = nullptr);
    ~StudentDetailScreen() override;

    enum Tab { TabNote, TabAbsente, TabObservatii, TabProgres };

    const elev_detaliu::StudentDetailState &stare() const { return m_stare; }
    const Student &student() const { return m_student; }
    bool cuCalificative() const { return m_student.cuCalificative(); }

    void reincarca();
    void reincarcaObservatii();
    // The change callback of the discipline management.
    void reincarcaDiscipline();
    // Where the previews save their sheets (tests); empty: "Rapoarte" in the documents folder.
    void setFolderFise(QString folder) { m_folderFise = std::move(folder); }

    void _showAddGradeDialog();
    void _showEditGradeDialog(const Grade &nota);
    void _confirmDeleteGrade(const Grade &nota);
    void _showAddAbsenceDialog();
    void _confirmDeleteAbsence(const Absence &absenta);
    void _showAllGrades();
    void _showDisciplineManagement();

Q_SIGNALS:
    void sumarAfisat(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Operatie = std::function<QCoro::Task<>(std::shared_ptr<CadreApiService>)>;
    struct Scriere
    {
        Operatie op;
        QString succes;
        int ms = 4000;
        bool observatie = false;   // observations reload their own list and show the message bare
        std::function<void()> dupaSucces;
    };

    QCoro::Task<> _loadData();
    QCoro::Task<> _loadObservatii();
    QCoro::Task<> _loadDiscipline();
    // Saves; on success closes the dialog, reloads and shows the green message, on failure
    // shows the red one over the dialog, which keeps its input.
    QCoro::Task<> _scrie(Scriere scriere, QPointer<QDialog> dialog);
    void _porneste(Scriere scriere, QDialog *dialog);
    QCoro::Task<> _showAllGradesTask();
    QCoro::Task<> _generateProgressPdf(int idDisciplina, QString nume);

    void _sendObservatie(int index);
    void _sendObservatieCuMesaj(int index);
    void _sendObservatieText();
    void _confirmDeleteObservatie(const Observatie &observatie);

    void _deseneaza();
    void _deseneazaNote();
    void _deseneazaAbsente();
    void _actualizeazaFab();
    QList<GradeValue> _filteredGradeValues() const;
    std::optional<Subject> _subiectImplicit() const;

    const Student m_student;
    const ClassRoom m_clasa;
    const QList<Subject> m_subjects;
    const QList<GradeValue> m_gradeValues;
    const std::optional<int> m_idDisciplinaImplicita;
    elev_detaliu::StudentDetailState m_stare;
    QString m_folderFise;

    QWidget *m_corp = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QTabWidget *m_tabs = nullptr;
    kit::ListaCarduri *m_listaNote = nullptr;
    kit::ListaCarduri *m_listaAbsente = nullptr;
    ObservatiiTab *m_observatii = nullptr;
    ProgresTab *m_progres = nullptr;
    QPushButton *m_fab = nullptr;
};
