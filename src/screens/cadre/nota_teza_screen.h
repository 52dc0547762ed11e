#pragma once

#include "core/cadre/alegere_examen.h"
#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
namespace kit {
struct RandCard;
}
namespace examene_ui {
struct Schelet;
}

// Each pupil's annual exam (thesis) mark in one of the teacher's disciplines, with the
// day the exam was held: one per pupil, year and discipline, classes V–XII only. Pupils
// whose catalogue the administration has locked take no mark here.
class NotaTezaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotaTezaScreen)
public:
    explicit NotaTezaScreen(QWidget *parent = nullptr);
    ~NotaTezaScreen() override;

    struct Stare
    {
        bool loading = true;
        std::optional<QString> error;
        QList<ClassRoom> clase;
        QList<Subject> disciplineCadru;
        QList<GradeValue> valoriNota;   // the marks 2 to 11 of the scale, in scale order
        std::optional<ClassRoom> clasaSelectata;
        std::optional<Subject> disciplinaSelectata;
        bool loadingElevi = false;
        std::optional<QString> eroareElevi;
        QList<QJsonObject> randuriElevi;
    };
    const Stare &stare() const { return m_stare; }

    void loadInit();
    void loadElevi();

private:
    // The class and discipline that the rows on show belong to.
    struct Afisat
    {
        ClassRoom clasa;
        Subject disciplina;
    };

    QCoro::Task<> _loadInit();
    QCoro::Task<> _loadElevi(quint64 bilet);
    void _onClassChanged(int index);
    void _onSubjectChanged(int index);
    void _showGradePicker(const QJsonObject &elev);
    void _saveTeza(const Afisat &unde, int idElev, int idNota, const QDate &data);
    void _deleteTeza(const Afisat &unde, int idElev);
    void _deseneaza();
    kit::RandCard _rand(const QJsonObject &elev) const;

    Stare m_stare;
    AlegereExamen m_alegere;
    kit::CereriNoi m_cereriInit;
    std::optional<Afisat> m_afisat;

    std::unique_ptr<examene_ui::Schelet> m_schelet;
    QComboBox *m_clase = nullptr;
    QComboBox *m_discipline = nullptr;
};
