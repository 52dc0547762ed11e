/*
 * Keeps all loaded rows in one list and copies those that pass the filters into a second, which is
 * the one the view sees. New rows or filters rebuild the second list inside a model reset, so row
 * numbers are positions among the shown rows only. Ticks live apart, in a set of ids, and changing
 * them touches neither list. Each change of ticks is announced by bifateSchimbate, after the
 * affected cells have been reported.
 */
#include "core/burse/burse_intro_model.h"

#include "foundation/json_util.h"

#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

BurseIntroModel::BurseIntroModel(QObject *parent) : QAbstractTableModel(parent) {}

int BurseIntroModel::idRand(const QJsonObject &rand)
{
    return burse::intText(rand, u"id_burse_scolare"_s);
}

void BurseIntroModel::setRanduri(QList<QJsonObject> randuri)
{
    beginResetModel();
    m_randuri = std::move(randuri);
    // The ticks belong to the old rows' ids and go with them, while the filters stay and are
    // applied to the new rows at once.
    m_bifate.clear();
    _filtreaza();
    endResetModel();
    // Sent after the reset has ended, so that a listener who asks for ticks or totals finds the
    // new rows in place.
    Q_EMIT bifateSchimbate();
}

void BurseIntroModel::setFiltre(burse::FiltreIntro filtre)
{
    beginResetModel();
    m_filtre = std::move(filtre);
    // The ticks are left alone and bifateSchimbate is not sent, although stareAfisate may now
    // answer differently.
    _filtreaza();
    endResetModel();
}

// Replaces the shown rows, so it has to run between beginResetModel and endResetModel. The loaded
// order is kept.
void BurseIntroModel::_filtreaza()
{
    m_afisate.clear();
    for (const QJsonObject &rand : m_randuri)
        if (burse::randVizibil(rand, m_filtre))
            m_afisate << rand;
}

double BurseIntroModel::totalAfisat() const
{
    double total = 0;
    for (const QJsonObject &rand : m_afisate)
        total += burse::realText(rand, u"valoare"_s);
    return total;
}

QList<int> BurseIntroModel::idsBifate() const
{
    QList<int> ids;
    QSet<int> puse;
    // Goes through all loaded rows, so ticked rows hidden by a filter are included. The second set
    // drops repeats: ids 7, 9, 7 with both ticked give 7, 9.
    for (const QJsonObject &rand : m_randuri) {
        const int id = idRand(rand);
        if (m_bifate.contains(id) && !puse.contains(id)) {
            ids << id;
            puse.insert(id);
        }
    }
    return ids;
}

void BurseIntroModel::golesteBifate()
{
    if (m_bifate.isEmpty())
        return;
    m_bifate.clear();
    // With no row shown the last index would be row -1, so the cells are reported only when there
    // are some; the ticks of hidden rows may still have been cleared.
    if (!m_afisate.isEmpty())
        Q_EMIT dataChanged(index(0, Nr), index(int(m_afisate.size()) - 1, Nr), {Qt::CheckStateRole});
    Q_EMIT bifateSchimbate();
}

void BurseIntroModel::comuta(int rand)
{
    if (rand < 0 || rand >= m_afisate.size())
        return;
    const int id = idRand(m_afisate.at(rand));
    // remove() returns false when the id was not ticked, and only then is it inserted, which makes
    // the pair a toggle.
    if (!m_bifate.remove(id))
        m_bifate.insert(id);
    // Rows that share an id share the tick.
    Q_EMIT dataChanged(index(0, Nr), index(int(m_afisate.size()) - 1, Nr), {Qt::CheckStateRole});
    Q_EMIT bifateSchimbate();
}

void BurseIntroModel::comutaAfisate()
{
    if (m_afisate.isEmpty())
        return;
    // The decision is taken over all shown rows before any tick changes. With rows 3, 4, 5 and
    // only 3 ticked, the first call ticks all three and the next unticks them. Ticks of hidden
    // rows stay.
    bool toate = true;
    for (const QJsonObject &rand : m_afisate)
        toate = toate && m_bifate.contains(idRand(rand));
    for (const QJsonObject &rand : m_afisate) {
        if (toate)
            m_bifate.remove(idRand(rand));
        else
            m_bifate.insert(idRand(rand));
    }
    Q_EMIT dataChanged(index(0, Nr), index(int(m_afisate.size()) - 1, Nr), {Qt::CheckStateRole});
    Q_EMIT bifateSchimbate();
}

int BurseIntroModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_afisate.size());
}

int BurseIntroModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumarColoane;
}

QVariant BurseIntroModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_afisate.size())
        return {};
    const QJsonObject &rand = m_afisate.at(index.row());
    const bool manual = burse::esteManual(rand);
    if (role == Qt::CheckStateRole && index.column() == Nr)
        return m_bifate.contains(idRand(rand)) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole) {
        const auto text = [&rand](const QString &cheie, const QString &lipsa) -> QString {
            const QJsonValue v = rand.value(cheie);
            return json::isAbsent(v) ? lipsa : json::textForm(v);
        };
        switch (index.column()) {
        case Nr: return index.row() + 1;
        case Nume: return burse::elevNume(rand);
        case Cnp: return text(u"cnp"_s, QString());
        case Clasa: return burse::eticheta(rand);
        case Tip: return text(u"tip_bursa"_s, u"—"_s);
        case Zile: return text(u"numar_zile"_s, u"-"_s);
        case Valoare: {
            const QString suma = QString::number(burse::realText(rand, u"valoare"_s), 'f', 2);
            return manual ? suma + u"  (m)"_s : suma;
        }
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Zile || index.column() == Valoare))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && (index.column() == Nume || index.column() == Valoare)) {
        QFont font;
        font.setWeight(index.column() == Valoare ? QFont::Bold : QFont::DemiBold);
        return font;
    }
    if (role == Qt::ForegroundRole && index.column() == Valoare)
        return manual ? QColor(0xFFEF6C00) : QColor(0xFF2E7D32);
    return {};
}

bool BurseIntroModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != Nr || index.row() >= m_afisate.size())
        return false;
    const bool bifat = m_bifate.contains(idRand(m_afisate.at(index.row())));
    // comuta only flips, so it is called just when the wanted state differs. Anything but Checked
    // counts as unticked, and a request that changes nothing still succeeds.
    if (bifat != (value.toInt() == Qt::Checked))
        comuta(index.row());
    return true;
}

Qt::ItemFlags BurseIntroModel::flags(const QModelIndex &index) const
{
    // The tick shows in "Nr." but is not the view's to toggle: a click anywhere on the row
    // toggles it once, the box included.
    return QAbstractTableModel::flags(index);
}

Qt::CheckState BurseIntroModel::stareAfisate() const
{
    qsizetype bifate = 0;
    for (const QJsonObject &rand : m_afisate)
        bifate += m_bifate.contains(idRand(rand)) ? 1 : 0;
    // Has to come before the comparison with the size: with no rows shown both numbers are 0, and
    // the heading would otherwise appear ticked.
    if (bifate == 0)
        return Qt::Unchecked;
    return bifate == m_afisate.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant BurseIntroModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == Nr && role == Qt::CheckStateRole)
        return stareAfisate();
    if (orientation == Qt::Horizontal && section == Nr && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Coloana values, so a new column needs its title at the
    // same place.
    static const QStringList titluri{u"Nr."_s, u"Nume și prenume"_s, u"CNP"_s,          u"Clasă"_s,
                                     u"Tip bursă"_s, u"Zile"_s,       u"Valoare (lei)"_s};
    return titluri.value(section);
}
