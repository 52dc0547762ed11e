/*
 * Declares the page with its state kept apart from its widgets. Stare holds the choices made, the
 * records loaded, the drafts and the flags of running requests, and _deseneaza carries it over to
 * the widgets behind the pointers. The title and the topic are not part of it: they are read from
 * their line edits when needed.
 */
#pragma once

#include "models/teste_models.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The "Creare" tab: a new knowledge test or satisfaction questionnaire, saved empty (manual)
// or with the questions the server's AI drafted. A save closes the page that holds it.
class TesteCreareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TesteCreareScreen)
public:
    // `inTaburi`: shown inside the questionnaires screen (nothing depends on it).
    explicit TesteCreareScreen(bool inTaburi, QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> discipline;
        QList<QJsonObject> capitole;
        // Copies of the chosen records, empty until the user picks one; choosing a discipline
        // empties the chapter.
        std::optional<QJsonObject> disciplina;
        std::optional<QJsonObject> capitol;
        QString nivel;
        int nrIntrebari = 10;
        QString tipIntrebare = QStringLiteral("mix");
        QString tipChestionar = QString::fromUtf16(kTipTest);
        bool modAi = false;
        // True from the start, so the first redraw shows the loading page before any reply.
        bool loading = true;
        bool loadingCapitole = false;
        bool generating = false;
        bool saving = false;
        QList<IntrebareAI> intrebari;
    };
    // Read-only view; the reference is valid as long as the page is.
    const Stare &stare() const { return m_stare; }

private:
    QCoro::Task<> _loadDiscipline();
    QCoro::Task<> _onDisciplinaChanged(int id);
    QCoro::Task<> _genereazaCuAI();
    QCoro::Task<> _salveaza();
    void _showError(const QString &text);
    void _onFieldChanged();
    void _construiesteFormular(QWidget *continut);
    void _deseneaza();
    void _deseneazaIntrebari();
    QWidget *_intrebareCard(int index, const IntrebareAI &intrebare, QWidget *parent);

    Stare m_stare;
    // Its asteapta result tells _onDisciplinaChanged whether to go on after the wait.
    kit::CereriNoi m_cereriCapitole;
    // The widgets belong to their Qt parents, so these pointers are not deleted by the class.
    QStackedWidget *m_stack = nullptr;
    QScrollArea *m_formular = nullptr;
    QFrame *m_cardTip = nullptr;
    QPushButton *m_tipEvaluare = nullptr;
    QPushButton *m_tipSatisfactie = nullptr;
    QPushButton *m_modManual = nullptr;
    QPushButton *m_modAi = nullptr;
    QComboBox *m_disciplina = nullptr;
    QComboBox *m_capitol = nullptr;
    QWidget *m_capitoleSeIncarca = nullptr;
    QLineEdit *m_titlu = nullptr;
    QFrame *m_infoManual = nullptr;
    QFrame *m_panouAi = nullptr;
    QLineEdit *m_tema = nullptr;
    QComboBox *m_nivel = nullptr;
    QList<QPushButton *> m_butoaneNr;
    QWidget *m_randTipIntrebare = nullptr;
    QList<QPushButton *> m_butoaneTip;
    QPushButton *m_genereaza = nullptr;
    QWidget *m_previzualizare = nullptr;
    QLabel *m_numarGenerate = nullptr;
    QPushButton *m_regenereaza = nullptr;
    QVBoxLayout *m_carduri = nullptr;
    QPushButton *m_salveaza = nullptr;
};
