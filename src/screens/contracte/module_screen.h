#pragma once

#include "models/contracte_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QListView;
class QStackedWidget;
namespace kit {
class DialogSalvare;
} // namespace kit

// The shown modules; a drag moves a row here only (the back office keeps its order).
class ModelModule final : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setModule(QList<ModulContract> module);
    const QList<ModulContract> &module() const { return m_module; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                  int destinationChild) override;

private:
    QList<ModulContract> m_module;
};

// The dashboard's "Module contracte": the contract clauses with their placeholders, their
// form and deletion.
class ModuleScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModuleScreen)
public:
    explicit ModuleScreen(QWidget *parent = nullptr);
    ~ModuleScreen() override;

    struct Stare
    {
        QList<ModulContract> module;
        bool loading = true;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }
    // The rows as shown now, a drag included.
    const QList<ModulContract> &afisate() const { return m_model->module(); }
    QListView *lista() const { return m_lista; }

    QCoro::Task<> _incarca();
    kit::DialogSalvare *_formular(std::optional<ModulContract> modul);
    QCoro::Task<> _sterge(ModulContract modul);
    // A drop: the row `de` put before the row `la` of the list as it was.
    void _muta(int de, int la);

private:
    void _arata();

    Stare m_stare;
    int m_cerere = 0;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_eroare = nullptr;
    class QLabel *m_textEroare = nullptr;
    QWidget *m_gol = nullptr;
    QListView *m_lista = nullptr;
    ModelModule *m_model = nullptr;
};
