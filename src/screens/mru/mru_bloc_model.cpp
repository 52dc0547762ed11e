/*
 * Serves a block's rows, kept as JSON objects, as a read-only table for the two views of MruBloc.
 * Cells are read from the JSON on request, and both the values and the headings rely on
 * categorieColoana to turn a column into a category and an area. setRanduri replaces everything in
 * a reset, while setActiv repaints just the rows whose tint changes.
 */
#include "screens/mru/mru_bloc_model.h"

#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "widgets/tooltip_intarziat.h"

#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

MruBlocModel::MruBlocModel(QStringList categorii, QObject *parent)
    : QAbstractTableModel(parent), m_categorii(std::move(categorii))
{
}

void MruBlocModel::setRanduri(QList<QJsonObject> randuri)
{
    beginResetModel();
    m_randuri = std::move(randuri);
    // The position pointed into the old rows and would tint an unrelated new one.
    m_activ.reset();
    endResetModel();
}

void MruBlocModel::setActiv(std::optional<int> pozitie)
{
    // `entered` fires for each cell, so moving along one row ends here without a repaint.
    if (pozitie == m_activ)
        return;
    const std::optional<int> vechi = m_activ;
    m_activ = pozitie;
    // The row left and the row reached are both announced, across all columns, so both views
    // repaint them; an empty or outdated position is skipped.
    for (const std::optional<int> &r : {vechi, pozitie}) {
        if (r && *r >= 0 && *r < m_randuri.size())
            Q_EMIT dataChanged(index(*r, 0), index(*r, columnCount() - 1), {Qt::BackgroundRole});
    }
}

std::optional<std::pair<int, int>> MruBlocModel::categorieColoana(int coloana)
{
    if (coloana < NB_FIXE)
        return std::nullopt;
    // With three fixed columns, column 3 gives k = 0, category 1 urban; column 6 gives k = 3, so 3
    // / 2 + 1 = 2 and 3 % 2 + 1 = 2, category 2 rural.
    const int k = coloana - NB_FIXE;
    return std::pair{k / 2 + 1, k % 2 + 1};
}

int MruBlocModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_randuri.size());
}

int MruBlocModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NB_FIXE + 2 * int(m_categorii.size());
}

QVariant MruBlocModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_randuri.size())
        return {};
    const QJsonObject &r = m_randuri.at(index.row());
    const bool final = r.value(u"final"_s).toBool();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (c == ColRand)
            return json::text(r, u"rand");
        if (c == ColEticheta)
            return json::text(r, u"eticheta");
        if (c == ColTotal)
            return machete::nr(r.value(u"total"_s));
        {
            // The fixed columns have returned above, so the optional holds a value here; cat - 1
            // turns the category into an index from 0.
            const auto [cat, mediu] = *categorieColoana(c);
            return machete::textValoare(r, mediu == 1 ? u"urban"_s : u"rural"_s, cat - 1);
        }
    case Qt::TextAlignmentRole:
        if (c == ColEticheta)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        if (c == ColRand)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole: {
        QFont f;
        f.setPointSizeF(c == ColTotal && !final ? 12 : 11.5);
        f.setBold(c == ColTotal || final);
        return f;
    }
    case Qt::BackgroundRole:
        // The order decides which colour wins: the row under the pointer, then a "final" row, then
        // the alternating stripes.
        if (m_activ && *m_activ == index.row())
            return QColor(0xFF, 0xEC, 0xB3);
        if (final)
            return QColor(0xFF, 0xE0, 0x82);
        return index.row() % 2 ? QColor(0xF5, 0xF7, 0xFA) : QColor(Qt::white);
    case Qt::ToolTipRole:
        return c == ColEticheta ? QVariant(kit::tooltipSimplu(json::text(r, u"eticheta"))) : QVariant();
    default:
        return {};
    }
}

QVariant MruBlocModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        if (section == ColRand)
            return u"Rând"_s;
        if (section == ColEticheta)
            return u"Specialitate / nivel — limba"_s;
        if (section == ColTotal)
            return u"Total"_s;
        const auto cm = categorieColoana(section);
        if (!cm || cm->first > m_categorii.size())
            return {};
        const QString zona = cm->second == 1 ? u"urban"_s : u"rural"_s;
        return QString(QString::number(cm->first) + u". "_s + m_categorii.at(cm->first - 1) + u"\n"_s + zona);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
