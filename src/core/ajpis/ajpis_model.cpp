/*
 * Shows an AjpisLista as a table with two editable count columns. m_lista holds all the rows and
 * their edits, while m_afisate holds the rows that pass the search, and a model row is a position
 * in the latter. Loading and searching rebuild m_afisate inside a model reset; edits go to m_lista
 * by row id and are then announced with dataChanged and editat. Texts, colours and errors are
 * worked out in data() on each request, so they follow an edit with nothing else to update.
 */
#include "core/ajpis/ajpis_model.h"

#include "foundation/json_util.h"

#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

// In order: background of a locked row, background of a modified row, state text when open, state
// text when locked.
const QColor kGriBlocatAjpis(0xEE, 0xEE, 0xEE);
const QColor kChihlimbarAjpis(0xFF, 0xF3, 0xC4);
const QColor kVerdeAjpis(0x2E, 0x7D, 0x32);
const QColor kRosuAjpis(0xC6, 0x28, 0x28);

} // namespace

AjpisModel::AjpisModel(QObject *parent) : QAbstractTableModel(parent) {}

void AjpisModel::setRanduri(const QJsonArray &randuri)
{
    beginResetModel();
    ++m_umpleri;
    m_lista.setRanduri(randuri);
    // The current search survives a reload. m_afisate holds copies of the rows, so it must be
    // filtered again here or it would go on showing the previous ones.
    m_afisate = m_lista.filtrate(m_cautare);
    endResetModel();
}

void AjpisModel::setCautare(const QString &cautare)
{
    // A reset makes views drop their selection and open editor, so it is avoided when the search
    // has not changed.
    if (cautare == m_cautare)
        return;
    beginResetModel();
    m_cautare = cautare;
    m_afisate = m_lista.filtrate(m_cautare);
    endResetModel();
}

int AjpisModel::aplicaCatalog(const QJsonArray &randuriCatalog)
{
    const int n = m_lista.aplicaCatalog(randuriCatalog);
    // The catalogue alters only edits, never the fields searched, so the same rows stay visible
    // and a reset is not needed. With no visible rows there is no valid index range to announce.
    if (!m_afisate.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_afisate.size()) - 1, NumarColoane - 1));
    Q_EMIT editat();
    return n;
}

// The date comes in through this call because flags() does not make its column editable.
void AjpisModel::setDataAbandon(int id, const QString &data)
{
    m_lista.setDataAbandon(id, data);
    _randSchimbat(id);
}

void AjpisModel::_randSchimbat(int id)
{
    // The whole row is announced, since one edit can change its background and the error mark on
    // both counts. A row hidden by the search has nothing to repaint, but editat is still emitted
    // for it.
    for (int i = 0; i < m_afisate.size(); ++i)
        if (AjpisLista::id(m_afisate.at(i)) == id)
            Q_EMIT dataChanged(index(i, 0), index(i, NumarColoane - 1));
    Q_EMIT editat();
}

int AjpisModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_afisate.size());
}

int AjpisModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumarColoane;
}

QVariant AjpisModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_afisate.size())
        return {};
    const QJsonObject &r = m_afisate.at(index.row());
    const bool blocat = AjpisLista::blocat(r);
    const AjpisLista::Editare e = m_lista.editare(AjpisLista::id(r));
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (col) {
        case Nr: return QString::number(index.row() + 1);
        case Stare: return blocat ? u"Blocat"_s : u"Deschis"_s;
        // An open row shows the text as typed, even when it is invalid, so it can be corrected; a
        // locked row shows the stored count.
        case Total: return blocat ? QString::number(AjpisLista::numar(r, u"total"_s)) : e.total;
        case Nemotivate: return blocat ? QString::number(AjpisLista::numar(r, u"nemotivate"_s)) : e.nemotivate;
        case DataAbandon: return ajpisDataRo(blocat ? AjpisLista::dataStocata(r) : e.dataAbandon);
        case Formatiune: return json::text(r, u"formatiune");
        case Clasa: return json::text(r, u"clasa");
        case Nume: return json::text(r, u"nume");
        case Prenume: return json::text(r, u"prenume");
        case Cnp: return json::text(r, u"cnp");
        case Titular:
            // Trimming removes the joining space when either name is missing.
            return QString(json::text(r, u"nume_titular") + u' ' + json::text(r, u"prenume_titular")).trimmed();
        case CnpTitular: return json::text(r, u"cnp_titular");
        default: return {};
        }
        return {};
    case Qt::BackgroundRole:
        if (blocat)
            return kGriBlocatAjpis;
        // Typing the stored value back clears this colour, because the comparison is made anew
        // each time.
        if (m_lista.modificat(r))
            return kChihlimbarAjpis;
        return {};
    case Qt::ForegroundRole:
        if (col == Stare)
            return blocat ? kRosuAjpis : kVerdeAjpis;
        return {};
    case Qt::DecorationRole:
        if (col == Stare && blocat && !m_lacat.isNull())
            return m_lacat;
        return {};
    case Qt::FontRole:
        if (col == Nume) {
            QFont f;
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Depends on the order of the column enum: everything up to DataAbandon is centred, the
        // columns after it are left-aligned.
        if (col <= DataAbandon)
            return int(Qt::AlignCenter);
        return int(Qt::AlignVCenter | Qt::AlignLeft);
    case Qt::ToolTipRole:
        // Why a marked count is refused, where it is marked.
        if (!blocat && (col == Total || col == Nemotivate))
            return ajpisVerifica(e.total, e.nemotivate).value_or(QString());
        return {};
    case EroareRole:
        // The check covers the pair, so total 3 with unexcused 5 marks both cells.
        return !blocat && (col == Total || col == Nemotivate) && ajpisVerifica(e.total, e.nemotivate).has_value();
    case BlocatRole:
        return blocat;
    case IdRole:
        return AjpisLista::id(r);
    default:
        return {};
    }
}

bool AjpisModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() refuses invalid indexes, locked rows and other columns. That makes the row lookup
    // below valid and leaves Nemotivate as the only column for the else branch.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int id = AjpisLista::id(m_afisate.at(index.row()));
    if (index.column() == Total)
        m_lista.setTotal(id, value.toString());
    else
        m_lista.setNemotivate(id, value.toString());
    // The text is stored unchecked and true is returned even for a bad count; EroareRole then
    // marks it.
    _randSchimbat(id);
    return true;
}

Qt::ItemFlags AjpisModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_afisate.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if ((index.column() == Total || index.column() == Nemotivate) && !AjpisLista::blocat(m_afisate.at(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant AjpisModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles must stay in the order of the column enum, which indexes them. A section outside
    // the list gives an empty title.
    static const QStringList titluri{u"Nr."_s,
                                     u"Stare"_s,
                                     u"Total absențe\nîn lună"_s,
                                     u"Absențe nemotivate\nîn lună"_s,
                                     u"Data abandonării\nfrecventării cursurilor"_s,
                                     u"Formațiune"_s,
                                     u"Clasa"_s,
                                     u"Numele copilului"_s,
                                     u"Prenumele copilului"_s,
                                     u"CNP copil"_s,
                                     u"Titularul dreptului"_s,
                                     u"CNP titular"_s};
    return titluri.value(section);
}
