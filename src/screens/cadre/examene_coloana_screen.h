#pragma once

#include "core/cadre/alegere_examen.h"
#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class CadreApiService;
namespace kit {
struct RandCard;
}
class QComboBox;
class QLabel;
class QProgressBar;
namespace examene_ui {
struct Schelet;
}

// What the re-examination and primary-average screens share: the classes offered by the
// script of every school the teacher teaches in, a class and then one of its catalogue
// columns ("ordine") chosen, and the pupils of that column. A reply to an earlier choice
// of class or column is dropped, and a mark is written against the class and column that
// the rows on show were fetched for.
class ExamenColoanaScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamenColoanaScreen)
public:
    ~ExamenColoanaScreen() override;

    struct Stare
    {
        bool loading = true;
        std::optional<QString> error;
        QList<ClassRoom> clase;
        std::optional<ClassRoom> clasaSelectata;
        bool loadingDiscipline = false;
        std::optional<QString> mesajClasa;
        QList<QJsonObject> disciplineClasa;
        bool clasaValida = false;   // eligible for re-examinations, or a primary class
        std::optional<int> ordineSelectata;
        QString numeDisciplinaAleasa;
        bool loadingElevi = false;
        std::optional<QString> eroareElevi;
        QList<QJsonObject> randuriElevi;
        QList<QJsonObject> calificative;   // the qualifier choices of the column
    };
    const Stare &stare() const { return m_stare; }

    // The class and column that the rows on show belong to.
    struct Afisat
    {
        ClassRoom clasa;
        int ordine = 0;
    };

    void loadInit();
    void loadElevi();

    // What tells the two screens apart.
    struct Texte
    {
        QString titlu;
        QColor culoare;
        QColor bandaInchis;
        QColor bandaDeschis;
        QString banda;
        QString faraClase;
        QString eroareClase;
        QString cheieValida;           // "is_eligibil" or "is_primar"
        QString mesajInvalida;
        QString mesajFaraDiscipline;
        QString etichetaDisciplina;
        bool disciplineDoarValida = false;   // the drop-down needs a valid class too
        QString alegetiClasa;
        QString alegetiDisciplina;
        QString faraElevi;
        QString cheieCalificative;     // "corig_calif" or "calificative_lookup"
        // The screen's own fetches: the classes of one school, a class's columns, a column's rows.
        QCoro::Task<QList<QJsonObject>> (CadreApiService::*cereClase)(int anull, int idUnitSc) = nullptr;
        QCoro::Task<QJsonObject> (CadreApiService::*cereDiscipline)(ClassRoom clasa) = nullptr;
        QCoro::Task<QJsonObject> (CadreApiService::*cereLista)(ClassRoom clasa, int ordine) = nullptr;
    };

protected:
    ExamenColoanaScreen(Texte texte, QWidget *parent);
    // Builds the screen and starts loading; the subclass calls it once it is constructed.
    void _porneste();

    // The screen's own keys of a rows reply.
    virtual void _aplicaLista(const QJsonObject &data) = 0;
    virtual QString _etichetaDisciplina(const QJsonObject &disciplina) const = 0;
    virtual QWidget *_antetLista(QWidget *) { return nullptr; }
    virtual kit::RandCard _rand(const QJsonObject &elev) const = 0;
    // A click, Enter or the row's sign on a pupil.
    virtual void _deschide(const QJsonObject &elev) = 0;

    const std::optional<Afisat> &afisat() const { return m_afisat; }

    // One save or delete against the class and column that the rows were fetched for.
    using Scriere = std::function<QCoro::Task<QString>(CadreApiService &api, ClassRoom clasa, int ordine)>;
    void _scrie(Afisat unde, Scriere scriere, bool stergere);

private:
    QCoro::Task<> _loadInit();
    QCoro::Task<> _onClassChanged(ClassRoom clasa);
    void _onOrdineChanged(std::optional<int> ordine);
    QCoro::Task<> _loadElevi(quint64 bilet);
    void _deseneaza();

    Texte m_texte;
    Stare m_stare;
    AlegereExamen m_alegere;
    kit::CereriNoi m_cereriInit;
    std::optional<Afisat> m_afisat;

    std::unique_ptr<examene_ui::Schelet> m_schelet;
    QComboBox *m_clase = nullptr;
    QProgressBar *m_progresDiscipline = nullptr;
    QLabel *m_mesajClasa = nullptr;
    QWidget *m_selectorDiscipline = nullptr;
    QComboBox *m_discipline = nullptr;
};
