/*
 * Prepares the pupils of the own base for a paged table: the pager's numbers and texts, the dates
 * turned between stored and shown order, and a table model over one list of records. The free
 * functions keep no state, and the model calls some of them for its cells. The model is filled
 * through `setElevi`, which replaces the whole list. It knows nothing of pages, so the total and
 * the current page are handed to the pager functions by their caller.
 */
#include "core/foi_matricole/baza_proprie_logica.h"

#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace baza_proprie {

int numarPagini(int total)
{
    // Adding `kPerPage` - 1 rounds the division up, so `kPerPage` + 1 pupils make 2 pages. A
    // negative total counts as 0, and the clamp below still gives an empty base one page.
    const int pagini = (std::max(total, 0) + kPerPage - 1) / kPerPage;
    return std::clamp(pagini, 1, 9999);
}

bool arataPager(int total)
{
    return total > kPerPage;
}

QString textPager(int total, int pagina)
{
    return u"Total: "_s + QString::number(total) + u" elevi  ·  pagina "_s + QString::number(pagina) + u" din "_s
           + QString::number(numarPagini(total));
}

QString formatDataAfisare(const std::optional<QString> &data)
{
    if (!data || data->isEmpty())
        return u"-"_s;
    // The parts are only turned round, not checked as a date: "2010-05-03" becomes "03.05.2010".
    QStringList parti = data->split(u'-');
    if (parti.size() != 3)
        return *data;
    std::reverse(parti.begin(), parti.end());
    return parti.join(u'.');
}

QString dataPentruDialog(const std::optional<QString> &data)
{
    // A stored text that is not three "-" parts opens empty, so it is never sent back as a date.
    if (!data)
        return {};
    QStringList parti = data->split(u'-');
    if (parti.size() != 3)
        return {};
    std::reverse(parti.begin(), parti.end());
    return parti.join(u'-');
}

// Reads the day-first form that `dataPentruDialog` gives: "03-05-2010" becomes 3 May 2010.
std::optional<QDate> dataDinCamp(const QString &text)
{
    const QStringList parti = text.split(u'-');
    if (parti.size() != 3)
        return std::nullopt;
    bool okZi = false;
    bool okLuna = false;
    bool okAn = false;
    const QDate d(parti.at(2).toInt(&okAn), parti.at(1).toInt(&okLuna), parti.at(0).toInt(&okZi));
    // The flags catch parts that are not numbers, and `isValid` catches days that do not exist,
    // such as 31-02-2010.
    if (!okZi || !okLuna || !okAn || !d.isValid())
        return std::nullopt;
    return d;
}

QString prenume(const BazaProprieElev &elev)
{
    QStringList parti{elev.prenume1, elev.prenume2.value_or(QString()), elev.prenume3.value_or(QString())};
    // A null `QString` equals an empty one, so this removes every empty part and no double space
    // is left: "Ana", "" and "Maria" give "Ana Maria".
    parti.removeAll(QString());
    return parti.join(u' ');
}

QString textGol(const std::optional<QString> &cautare)
{
    return cautare ? u"Niciun elev găsit pentru „"_s + *cautare + u"\""_s : u"Nu există elevi în baza proprie"_s;
}

QString textConfirmareStergere(const BazaProprieElev &elev)
{
    return u"Ștergi elevul „"_s + elev.numeComplet() + u"\" (CNP "_s + QString::number(elev.cnp)
           + u") din baza proprie?\n\nAcțiunea NU șterge documentele FM/AS deja generate pentru acest elev."_s;
}

} // namespace baza_proprie

BazaProprieModel::BazaProprieModel(QObject *parent) : QAbstractTableModel(parent) {}

void BazaProprieModel::setElevi(QList<BazaProprieElev> elevi)
{
    // The list may change only between the two reset calls. Views drop their indexes and selection
    // on a reset, so an index kept from before must not be used afterwards.
    beginResetModel();
    m_elevi = std::move(elevi);
    endResetModel();
}

int BazaProprieModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_elevi.size());
}

int BazaProprieModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NB_COLOANE;
}

Qt::ItemFlags BazaProprieModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This flag is what lets a view open an editor on the CNP cells.
    return index.isValid() && index.column() == Cnp ? f | Qt::ItemIsEditable : f;
}

QVariant BazaProprieModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the present list, since an index made before a reset may point
    // past the end of a shorter one.
    if (!index.isValid() || index.row() >= m_elevi.size())
        return {};
    const BazaProprieElev &e = m_elevi.at(index.row());
    if (role == Qt::FontRole && (index.column() == Cnp || index.column() == Matricol)) {
        // Views ask for the font again for each cell they paint, so it is looked up once and kept.
        if (!m_fontFix.isValid())
            m_fontFix = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return m_fontFix;
    }
    if (role != Qt::DisplayRole)
        return {};
    // Only a missing value becomes "-"; an empty stored text is shown empty.
    const auto sauLiniuta = [](const std::optional<QString> &t) { return t.value_or(u"-"_s); };
    switch (index.column()) {
    case Cnp:
        return QString::number(e.cnp);
    case Nume:
        return e.nume;
    case Tata:
        return sauLiniuta(e.initialaTatalui);
    case Prenume:
        return baza_proprie::prenume(e);
    case DataNasterii:
        return baza_proprie::formatDataAfisare(e.dataNasterii);
    case LocNasterii:
        return sauLiniuta(e.localitateNasterii);
    case Nationalitate:
        return sauLiniuta(e.nationalitate);
    case Matricol: {
        const QString m = e.matricolFormatat();
        return m.isEmpty() ? u"-"_s : m;
    }
    default:
        return {};
    }
}

QVariant BazaProprieModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by column number, so the titles must stay in the order of the column constants; a
    // new column needs its title at the same place.
    static const QStringList titluri{u"Acțiuni"_s, u"CNP"_s,    u"Nume"_s, u"Tată"_s,       u"Prenume"_s,
                                     u"Data nașt."_s, u"Loc nașt."_s, u"Naț."_s, u"Vol/Nr/Pag"_s};
    return section >= 0 && section < titluri.size() ? titluri.at(section) : QVariant();
}
