/*
 * Turns a change of a switch cell into a call to the owner's callback and stores nothing itself,
 * so the row changes only once its data does.
 */
#include "widgets/model_comutator.h"

namespace kit {

ModelComutator::ModelComutator(QStringList capete, int coloanaComutator, std::function<void(int, bool)> comuta,
                               QObject *parent)
    : QAbstractTableModel(parent), m_capete(std::move(capete)), m_coloana(coloanaComutator), m_comuta(std::move(comuta))
{
}

int ModelComutator::columnCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no columns under them.
    return parent.isValid() ? 0 : int(m_capete.size());
}

QVariant ModelComutator::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_capete.size())
        return m_capete.at(section);
    return {};
}

bool ModelComutator::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags come from the model's row, so a switch that cannot be turned never reaches the
    // callback.
    if (role != Qt::CheckStateRole || index.column() != m_coloana || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    m_comuta(index.row(), value.toInt() == Qt::Checked);
    // False even after the callback ran, because the model took no value.
    return false;
}

void DelegatComutator::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        option->state &= ~QStyle::State_Enabled;
}

} // namespace kit
