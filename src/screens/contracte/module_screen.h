#pragma once

#include "core/contracte/contracte_service.h"
#include "models/contracte_models.h"
#include "widgets/cereri_noi.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QListView;
namespace kit {
class DialogSalvare;
class PaginiStare;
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

// One back-office module library: its texts and its four operations.
struct BibliotecaModule
{
    QString gol;            // the empty list's text
    QString titluNou;       // the dialog's title for a new module
    QString titluEditare;   // and for an existing one
    QString titluSterge;    // the delete question's title
    QCoro::Task<contracte::Lista<ModulContract>> (*citeste)();
    QCoro::Task<QJsonObject> (*adauga)(ModulContract);
    QCoro::Task<QJsonObject> (*modifica)(ModulContract);
    QCoro::Task<QJsonObject> (*sterge)(qint64);

    static BibliotecaModule pentruContracte();
    // A document kind's own library, through its service's four module operations.
    template<typename Serviciu>
    static BibliotecaModule aServiciului(QString gol, QString titluNou, QString titluEditare, QString titluSterge)
    {
        return {std::move(gol), std::move(titluNou), std::move(titluEditare), std::move(titluSterge),
                &Serviciu::getModule, &Serviciu::addModul, &Serviciu::updateModul, &Serviciu::deleteModul};
    }
};

// The dashboard's "Module contracte" (and, given their library, the letters' and minutes'
// ones): the text modules with their placeholders, their form and deletion.
class ModuleScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModuleScreen)
public:
    explicit ModuleScreen(QWidget *parent = nullptr);
    ModuleScreen(BibliotecaModule biblioteca, QWidget *parent);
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
    // Where a row's pencil (or bin) is painted, in the list's viewport.
    QRect zonaButon(int rand, bool stergere) const;

    QCoro::Task<> _incarca();
    kit::DialogSalvare *_formular(std::optional<ModulContract> modul);
    QCoro::Task<> _sterge(ModulContract modul);
    // A drop: the row `de` put before the row `la` of the list as it was.
    void _muta(int de, int la);

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override;

private:
    void _arata();

    BibliotecaModule m_biblioteca;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    kit::PaginiStare *m_pagini = nullptr;
    QListView *m_lista = nullptr;
    ModelModule *m_model = nullptr;
};
