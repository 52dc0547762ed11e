#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace kit {

// A table's rows with one switch column, painted by the item delegate (no widget per row): the
// cell's check state is the switch, a click on it or Space asks `comuta(rand, bifat)`, and the
// row shows the flag of the list that the change reloads, never a local guess. A switch that
// cannot be turned keeps its cell enabled without `Qt::ItemIsUserCheckable`; `DelegatComutator`
// greys it.
class ModelComutator : public QAbstractTableModel
{
public:
    ModelComutator(QStringList capete, int coloanaComutator, std::function<void(int rand, bool bifat)> comuta,
                   QObject *parent);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

protected:
    int coloanaComutator() const { return m_coloana; }

private:
    QStringList m_capete;
    int m_coloana;
    std::function<void(int, bool)> m_comuta;
};

// Paints a switch that cannot be turned now greyed, while its cell stays enabled so that the
// keyboard can still stand on it.
class DelegatComutator final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace kit
