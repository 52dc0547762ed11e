/*
 * Presents the selected class's pupils as checkable rows on top of a shared AlegereMembri, held by
 * reference, which must outlive the model's use. The pupils are a copy taken by reincarca, while
 * the ticks are read live from the shared object. A change of class or a newly arrived list
 * therefore needs reincarca, and a changed set needs only actualizeazaBife. A user's tick travels
 * through setData into the shared object and is then announced with alegereSchimbata.
 */
#include "core/cadre/grupa_elevi_model.h"

#include "core/cadre/grupa_membri_logic.h"

#include <QFont>

using namespace Qt::StringLiterals;

GrupaEleviModel::GrupaEleviModel(AlegereMembri &alegere, QObject *parent)
    : QAbstractListModel(parent), m_alegere(alegere)
{
}

void GrupaEleviModel::reincarca()
{
    beginResetModel();
    m_elevi = m_alegere.eleviClasa();
    endResetModel();
}

void GrupaEleviModel::actualizeazaBife()
{
    // With no rows the last index would be row -1, which is invalid, so an empty list emits
    // nothing.
    if (!m_elevi.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int GrupaEleviModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_elevi.size());
}

QVariant GrupaEleviModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_elevi.size())
        return {};
    const Student &elev = m_elevi.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString(QString::number(index.row() + 1) + u". "_s + elev.displayName());
    case Qt::CheckStateRole:
        return m_alegere.esteAles(elev.id_elevi_siiir) ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
        if (elev.blocat) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        return elev.blocat ? QVariant(u"Blocat de administrator"_s) : QVariant();
    case BlocatRole:
        return elev.blocat;
    case IdRole:
        return elev.id_elevi_siiir;
    case NumeRole:
        return elev.displayName();
    default:
        return {};
    }
}

Qt::ItemFlags GrupaEleviModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_elevi.size())
        return Qt::NoItemFlags;
    // Leaving out ItemIsUserCheckable also makes setData refuse the row, since it asks these flags
    // first.
    if (m_elevi.at(index.row()).blocat)
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

bool GrupaEleviModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags gives no checkable bit for an invalid index or a row past the end, so the at() below
    // stays in range.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    m_alegere.comuta(m_elevi.at(index.row()), value.toInt() == Qt::Checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT alegereSchimbata();
    return true;
}
