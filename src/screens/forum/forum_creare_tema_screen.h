/*
 * Declares a form widget built around one state struct that outsiders can read but not replace.
 * Two coroutines, one to load and one to save, work beside a drawing method and a form builder.
 */
#pragma once

#include "models/cadre_models.h"
#include "models/forum_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The teacher's form for a new topic of one class; closes with true once the topic exists.
class ForumCreareTemaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumCreareTemaScreen)
public:
    struct Stare
    {
        // True from construction, so a reader of the state never takes empty lists for a finished
        // load.
        bool loading = true;
        std::optional<QString> eroare;
        QList<ForumCategorie> categorii;
        QList<ClassRoom> clase;
        std::optional<int> clasaSelectata;     // index in `clase`
        std::optional<int> categorieSelectata;
        bool seSalveaza = false;
    };

    explicit ForumCreareTemaScreen(QWidget *parent = nullptr);
    // Returns a reference into the widget: don't keep it past the widget's life, and expect it to
    // change.
    const Stare &stare() const { return m_stare; }

private:
    QCoro::Task<> _loadData();
    QCoro::Task<> _salveaza();
    void _deseneaza();
    QWidget *_formular();

    Stare m_stare;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QComboBox *m_clasa = nullptr;
    QComboBox *m_categorie = nullptr;
    QLineEdit *m_titlu = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_deschide = nullptr;
    QString m_titluScris;
    QString m_textScris;
};
