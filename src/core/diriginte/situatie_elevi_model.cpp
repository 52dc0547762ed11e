/*
 * Presents the report's rows as a flat table: fixed columns for the number, the pupil and the
 * total, then one per name in `m_coloane`. seteaza replaces rows and columns together, and data()
 * and headerData() subtract NrColoaneFixe from a column's index to find its name. Counters leave
 * the model as numbers through RolCifre and as words for tooltips and accessibility.
 */
#include "core/diriginte/situatie_elevi_model.h"

#include <QColor>
#include <QFont>

#include <algorithm>

using namespace Qt::StringLiterals;

void SituatieEleviModel::seteaza(QList<RandSituatie> randuri, QStringList coloane)
{
    // Both lists change inside one reset, so views never see new rows with old columns.
    beginResetModel();
    m_randuri = std::move(randuri);
    m_coloane = std::move(coloane);
    endResetModel();
}

int SituatieEleviModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_randuri.size());
}

int SituatieEleviModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NrColoaneFixe + int(m_coloane.size());
}

QVariantList SituatieEleviModel::cifre(const Numarare &n)
{
    // An empty list marks a cell without observations; otherwise the three numbers come in the
    // order textCifra expects for `fel`.
    if (n.total() == 0)
        return {};
    return {n.pozitive, n.negative, n.mesaje};
}

QString SituatieEleviModel::textCifra(int fel, int numar)
{
    static const QString sufixe[3]{u" pozitive"_s, u" negative"_s, u" mesaje"_s};
    // A `fel` outside the array is clamped: -1 reads as 0 and 5 as 2.
    return QString::number(numar) + sufixe[std::clamp(fel, 0, 2)];
}

QString SituatieEleviModel::textCifre(const Numarare &n)
{
    QStringList parti;
    // Zero counters are left out: 2, 0 and 1 give "2 pozitive, 1 mesaje".
    if (n.pozitive > 0)
        parti.append(QString::number(n.pozitive) + u" pozitive"_s);
    if (n.negative > 0)
        parti.append(QString::number(n.negative) + u" negative"_s);
    if (n.mesaje > 0)
        parti.append(QString::number(n.mesaje) + u" mesaje"_s);
    return parti.join(u", "_s);
}

QVariant SituatieEleviModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are out of range or belong to another model, which the at() calls below
    // rely on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RandSituatie &rand = m_randuri.at(index.row());
    const int col = index.column();
    if (col == ColNr)
        return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
    if (col == ColElev) {
        switch (role) {
        case Qt::DisplayRole: return rand.elev.nume;
        case RolSubLinie:
        case Qt::AccessibleDescriptionRole: {
            QStringList sub;
            if (!rand.elev.clasa.isEmpty())
                sub.append(rand.elev.clasa);
            if (!rand.elev.activ)
                sub.append(u"ieșit din clasă"_s);
            return sub.join(u" · "_s);
        }
        case Qt::ForegroundRole:
            return rand.elev.activ ? QVariant() : QVariant(QColor(0x9E, 0x9E, 0x9E));
        case Qt::FontRole: {
            QFont f;
            f.setWeight(QFont::Medium);
            f.setStrikeOut(!rand.elev.activ);
            return f;
        }
        default:
            return {};
        }
    }
    // Looked up by name, because a row holds only the columns its pupil has observations in, in
    // its own order.
    const Numarare n = col == ColTotal ? rand.total : rand.peColoana(m_coloane.at(col - NrColoaneFixe));
    switch (role) {
    case RolCifre: return cifre(n);
    case Qt::ToolTipRole: return n.total() ? QVariant(textCifre(n)) : QVariant();
    case Qt::AccessibleTextRole: return textCifre(n);
    default: return {};
    }
}

QVariant SituatieEleviModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    switch (section) {
    case ColNr: return u"Nr."_s;
    case ColElev: return u"Elev"_s;
    case ColTotal: return u"Total"_s;
    default: return m_coloane.at(section - NrColoaneFixe);
    }
}
