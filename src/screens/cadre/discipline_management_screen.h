#pragma once

#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include "widgets/loc_focus.h"

#include <functional>

#include <qcoro/qcorotask.h>

class QDialog;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The teacher's own list of disciplines: add, rename, delete, and switch between active
// (offered when grading) and inactive. The server holds the list.
class DisciplineManagementScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisciplineManagementScreen)
public:
    // `onChanged`, when given, runs after every successful change, right after the reload starts.
    explicit DisciplineManagementScreen(std::function<void()> onChanged = {}, QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> discipline;   // as the server sends them
        bool loading = true;
    };
    const Stare &stare() const { return m_stare; }

    void reincarca();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _load();
    void _addDisciplina();
    void _editDisciplina(const QJsonObject &disciplina);
    void _deleteDisciplina(const QJsonObject &disciplina);
    void _toggleValid(const QJsonObject &disciplina);
    // A change on the server; on success the message, the reload and `onChanged`.
    QCoro::Task<> _scrie(QCoro::Task<> cerere, QString mesajSucces);
    // A name dialog that stays open with its text when the save is refused.
    QDialog *_dialogDenumire(const QString &titlu, const QString &hint, const QString &text,
                             const QString &buton, bool avertisment,
                             std::function<QCoro::Task<>(QString)> salveaza, QString mesajSucces);
    void _succes(const QString &mesaj);
    void _msg(const QString &text, bool error = false);
    void _deseneaza();
    QWidget *_card(const QJsonObject &disciplina);
    QWidget *_primulComutator() const;

    std::function<void()> m_onChanged;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QPushButton *m_adauga = nullptr;
    // The card control the teacher was on, given back once a reload has redrawn the cards.
    kit::LocFocus m_loc{this, [this] { return _primulComutator(); }};
    bool m_locNotat = false;
};
