#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ChestionareApiService;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The teacher's disciplines and their chapters for questionnaires: add, rename, delete.
// Cards keep their expanded state across reloads; the service is the one of the moment
// the screen opened.
class TesteDisciplineScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TesteDisciplineScreen)
public:
    explicit TesteDisciplineScreen(QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> discipline;           // in the server's order
        QHash<int, QList<QJsonObject>> capitole;   // by discipline id
        QHash<int, bool> expandate;
        bool loading = true;
    };
    const Stare &stare() const { return m_stare; }

    // The pull-down reload.
    void reincarca();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _load();
    QWidget *_buildDisciplinaCard(const QJsonObject &disciplina);
    QWidget *_buildCapitolTile(const QJsonObject &capitol, QWidget *parent);
    QCoro::Task<> _addDisciplina();
    QCoro::Task<> _editDisciplina(QJsonObject disciplina);
    QCoro::Task<> _deleteDisciplina(QJsonObject disciplina);
    QCoro::Task<> _addCapitol(QJsonObject disciplina);
    QCoro::Task<> _editCapitol(QJsonObject capitol);
    QCoro::Task<> _deleteCapitol(QJsonObject capitol);
    static int _discId(const QJsonObject &disciplina);
    static int _capId(const QJsonObject &capitol);

    // A name dialog: the trimmed text, or nothing when cancelled.
    QCoro::Task<std::optional<QString>> _cereNume(QString titlu, QString hint, QString text, QString buton);
    QCoro::Task<bool> _confirmaStergere(QString titlu, QString text);
    // The change on the server, then the reload and the green message; a failure in red.
    QCoro::Task<> _schimba(QCoro::Task<> cerere, QString mesaj);
    // Asks the new name of what is named `vechi`; a changed one goes to `schimba`.
    QCoro::Task<> _redenumeste(QString titlu, QString vechi, std::function<QCoro::Task<>(QString)> schimba,
                               QString succes);
    // Asks whether to delete; on yes the delete `sterge` starts goes to `_schimba`.
    QCoro::Task<> _stergeConfirmat(QString titlu, QString text, std::function<QCoro::Task<>()> sterge, QString succes);
    void _deseneaza();

    std::shared_ptr<ChestionareApiService> m_api;
    Stare m_stare;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QPushButton *m_adauga = nullptr;
};
