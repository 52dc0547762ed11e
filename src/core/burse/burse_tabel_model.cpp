/*
 * Turns JSON rows into table cells by handing each row to the column definitions given at
 * construction, so columns can differ between tables without changes here. View requests arrive in
 * data, which fetches cell text through the bounds-checked text method and takes alignment, weight
 * and colour from the column. The rows themselves come from the base class.
 */
#include "core/burse/burse_tabel_model.h"

#include "platform/system/plain_text.h"

#include <QFont>

BurseTabelModel::BurseTabelModel(QList<Coloana> coloane, QObject *parent)
    : ModelRanduriJson(parent), m_coloane(std::move(coloane))
{
}

QString BurseTabelModel::text(int rand, int coloana) const
{
    if (rand < 0 || rand >= randuri().size() || coloana < 0 || coloana >= m_coloane.size())
        return {};
    // The column's function receives a running number counted from 1, so row 0 is passed as 1.
    return m_coloane.at(coloana).text(randuri().at(rand), rand + 1);
}

int BurseTabelModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_coloane.size());
}

QVariant BurseTabelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Coloana &c = m_coloane.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        return platform::plainTooltip(text(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (c.numeric ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        if (c.greutate != QFont::Normal) {
            QFont font;
            font.setWeight(c.greutate);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        // Colour is decided per row; an unset function or an empty result leaves the view's
        // default text colour.
        if (c.culoare)
            if (const std::optional<QColor> culoare = c.culoare(randuri().at(index.row())))
                return *culoare;
        return {};
    default:
        return {};
    }
}

QVariant BurseTabelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_coloane.size())
        return m_coloane.at(section).titlu;
    return QAbstractTableModel::headerData(section, orientation, role);
}
