/*
 * Shows one page of transcript documents as a read-only table and builds the texts and the editor
 * path that go with the list. setRanduri swaps the whole page at once; data then formats each cell
 * from the stored rows whenever the view asks. The fm_lista functions keep no state and work from
 * their arguments alone, so they can be called in any order.
 */
#include "core/foi_matricole/fm_documente_model.h"

#include <QColor>
#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// Only a missing text becomes the dash; one that is present but empty is returned as it is and
// leaves the cell blank.
QString sauLinie(const std::optional<QString> &text)
{
    return text ? *text : u"-"_s;
}

} // namespace

FmDocumenteModel::FmDocumenteModel(QObject *parent) : QAbstractTableModel(parent) {}

void FmDocumenteModel::setRanduri(QList<DocumentMaster> randuri)
{
    // The swap must stay between the begin and end calls: views then drop their old indexes and
    // read the row count again.
    beginResetModel();
    m_randuri = std::move(randuri);
    endResetModel();
}

int FmDocumenteModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_randuri.size());
}

int FmDocumenteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NB_COLUMNS;
}

QString FmDocumenteModel::textData(const std::optional<QString> &dataRegistru)
{
    if (!dataRegistru)
        return {};
    const QString t = dataRegistru->trimmed();
    // The word "null" in any case and zero dates count as missing.
    if (t.isEmpty() || t.compare(u"null"_s, Qt::CaseInsensitive) == 0 || t.startsWith(u"0000-00-00"_s))
        return {};
    // Only the first ten characters are parsed, so "2024-06-15 08:30:00" gives "15.06.2024", while
    // "2024-02-30" is no calendar date and gives an empty text.
    const QDate d = QDate::fromString(t.left(10), u"yyyy-MM-dd"_s);
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
}

QVariant FmDocumenteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_randuri.size())
        return {};
    const DocumentMaster &m = m_randuri.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Nr:
            return m.nrRegistru ? QString::number(*m.nrRegistru) : u"-"_s;
        case Data:
            return textData(m.dataRegistru);
        case TipDocument:
            // Here an empty type gets the dash too, unlike the name and the mentions.
            return m.adeveMatrico && !m.adeveMatrico->isEmpty() ? *m.adeveMatrico : u"-"_s;
        case Nume:
            return sauLinie(m.numelePrenumele);
        case Cnp:
            return QString::number(m.cnp);
        case Tata:
            return m.tata ? m.tata->trimmed() : u"-"_s;
        case Mama:
            return m.mama ? m.mama->trimmed() : u"-"_s;
        case Mentiuni:
            return sauLinie(m.mentiuni);
        default:
            return {};
        }
    }
    // The same condition as for the displayed type, so a cell showing the dash stays uncoloured.
    if (index.column() == TipDocument && m.adeveMatrico && !m.adeveMatrico->isEmpty()) {
        // The match is exact, diacritics included; any other non-empty type takes the green pair
        // instead of the blue one.
        const bool foaie = *m.adeveMatrico == u"FOAIE MATRICOLĂ"_s;
        if (role == Qt::BackgroundRole)
            return foaie ? QColor(0xE3, 0xF2, 0xFD) : QColor(0xE8, 0xF5, 0xE9);
        if (role == Qt::ForegroundRole)
            return foaie ? QColor(0x0D, 0x47, 0xA1) : QColor(0x1B, 0x5E, 0x20);
    }
    if (role == Qt::TextAlignmentRole && index.column() != Nume && index.column() != Mentiuni)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant FmDocumenteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles must follow the order of the Column enum, because the section number is the index
    // into this list.
    static const QStringList titluri{u"Acțiuni"_s, u"Nr."_s,  u"Data"_s, u"Tip document"_s, u"Numele și prenumele"_s,
                                     u"CNP"_s,     u"Tatăl"_s, u"Mama"_s, u"Mențiuni"_s};
    return section >= 0 && section < titluri.size() ? titluri.at(section) : QVariant();
}

namespace fm_lista {

QString eticheta(NivelFM nivel)
{
    switch (nivel) {
    case NivelFM::primar:
        return u"Primar"_s;
    case NivelFM::gim:
        return u"Gimnazial"_s;
    case NivelFM::lic:
        return u"Liceal"_s;
    case NivelFM::combinat:
        return u"I-VIII (combinat)"_s;
    }
    return {};
}

QString interval(const FmListaState &s)
{
    // Pages count from 1: page 6 with 20 per page and 20 rows of 120 starts at 100 and gives
    // "101-120 din 120". With no rows on page 1 and a total of 0, the clamp turns 1 into 0 and
    // gives "0-0 din 0".
    const int baza = (s.page - 1) * s.perPage;
    const int primul = std::clamp(baza + 1, 0, s.total);
    const int ultimul = std::clamp(baza + static_cast<int>(s.rows.size()), 0, s.total);
    return QString::number(primul) + u'-' + QString::number(ultimul) + u" din "_s + QString::number(s.total);
}

QString textPagina(const FmListaState &s)
{
    return u"Pagina "_s + QString::number(s.page) + u" / "_s + QString::number(s.numarPagini());
}

QString textGol(const FmListaState &s)
{
    if (!s.query.isEmpty())
        return u"Niciun document nu corespunde căutării."_s;
    return u"Nu există documente pentru nivelul "_s + eticheta(s.nivel).toLower() + u'.';
}

QString indiciuGol(const FmListaState &s)
{
    if (!s.query.isEmpty())
        return {};
    // A combined row needs a document at both levels, so the hint sends the user to those two
    // tabs.
    if (s.nivel == NivelFM::combinat)
        return u"Aici apar elevii care au foaie matricolă (sau adeverință) ÎN AMBELE niveluri primar + gimnazial. "
               u"Pentru a apărea aici, creează documentul în taburile Primar și Gimnazial."_s;
    return u"Apasă „Adaugă document\" pentru a crea unul."_s;
}

QString caleEditor(int id, NivelFM nivel, bool pdf, bool faraXIII)
{
    QString cale = u"/foi-matricole/"_s + QString::number(id) + u"?nivel="_s + nivel.nume();
    if (pdf)
        cale += u"&pdf=1"_s;
    // faraXIII counts only together with pdf: both end the path in "&pdf=1&xiii=0", and faraXIII
    // alone adds nothing.
    if (pdf && faraXIII)
        cale += u"&xiii=0"_s;
    return cale;
}

} // namespace fm_lista
