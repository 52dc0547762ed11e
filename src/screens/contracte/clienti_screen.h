#pragma once

#include "models/contracte_models.h"
#include "widgets/cereri_noi.h"

#include <QAbstractListModel>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;
namespace kit {
class PaginiStare;
}
class ClientFormDialog;

// The shown clients, one card a row (painted by `DelegatClienti`): positions into the clients
// read, so that a keystroke copies none of them.
class ModelClienti final : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Rol { RolSubtitlu = Qt::UserRole + 1, RolPf };
    using QAbstractListModel::QAbstractListModel;
    // `alese`: the positions in `toti` shown, in their order.
    void setClienti(QList<Client> toti, QList<int> alese);
    // The shown row's client; an empty one outside the rows.
    Client clientLa(int rand) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Client> m_toti;
    QList<int> m_alese;
};

// Brings the school's staff from the school server and has the back office add the missing
// ones as natural persons; `laSucces` runs after a sync the back office accepted.
class RefreshCadreButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RefreshCadreButton)
public:
    RefreshCadreButton(std::function<void()> laSucces, QWidget *parent);
    bool busy() const { return m_busy; }
    QCoro::Task<> _sync();

private:
    void _seteazaBusy(bool busy);
    void _showResultDialog(const QString &titlu, const QString &text, int icon);

    std::function<void()> m_laSucces;
    bool m_busy = false;
};

// The dashboard's "Clienți": every client loaded once, filtered here by kind and by a search
// at each keystroke, with the refresh of the staff, the client form and deletion.
class ClientiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientiScreen)
public:
    explicit ClientiScreen(QWidget *parent = nullptr);
    ~ClientiScreen() override;

    struct Stare
    {
        QList<Client> toti;
        QList<int> afisati;   // the positions in `toti` shown, in their order
        std::optional<TipPersoana> filtru;
        bool loading = true;
        std::optional<QString> eroare;   // a failed load, shown with "Reîncearcă"
    };
    const Stare &stare() const { return m_stare; }
    QListView *lista() const { return m_lista; }

    QCoro::Task<> _incarca();
    void _filtreaza();
    void setFiltru(std::optional<TipPersoana> filtru);
    ClientFormDialog *_deschideFormular(std::optional<Client> client);
    QCoro::Task<> _sterge(Client client);

private:
    void _arata();

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QLineEdit *m_cautare = nullptr;
    QList<QToolButton *> m_chips;
    kit::PaginiStare *m_pagini = nullptr;
    QLabel *m_textGol = nullptr;
    QListView *m_lista = nullptr;
    ModelClienti *m_model = nullptr;
};
