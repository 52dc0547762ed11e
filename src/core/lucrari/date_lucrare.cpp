/*
 * Turns the server's reply for a work into a searchable grid and the texts around it. seteaza
 * stores the reply's rows, and _filtreaza lists the positions of those that match the search. The
 * grid's row numbers count in that list, while the cell and search texts are kept by position in
 * the reply, so data translates one into the other. Both kinds of text are made only when first
 * needed and dropped when a new reply arrives.
 */
#include "core/lucrari/date_lucrare.h"

#include "foundation/json_util.h"
#include "platform/system/plain_text.h"
#include "core/lucrari/lucrari_texte.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

namespace lucrari {

int latimeColoana(const QString &tip)
{
    static const QHash<QString, int> latimi{{u"Text"_s, 200}, {u"Numeric"_s, 95}, {u"CNP"_s, 125},
                                            {u"Data_calendaristica"_s, 105}, {u"Lista"_s, 165},
                                            {u"Cont_Bancar"_s, 215}};
    return latimi.value(tip, 160);
}

int latimeGrila(const QJsonArray &coloane)
{
    int total = kLatimeUnitate + kLatimeTrimis;
    for (const QJsonValue &c : coloane)
        total += latimeColoana(c.toObject().value(u"tip"_s).toString());
    return total;
}

QStringList cuvinteCautare(const QString &text)
{
    // Folded with the same function as the rows' search text, so that both sides compare alike.
    return _fara(text).split(u' ', Qt::SkipEmptyParts);
}

QString totalDate(const QJsonObject &date)
{
    return QString::number(intLucrare(date.value(u"total_randuri"_s))) + u" rânduri trimise de "_s
        + QString::number(intLucrare(date.value(u"total_unitati"_s))) + u" unități"_s;
}

std::optional<QString> bandaLimita(const QJsonObject &date)
{
    const int total = intLucrare(date.value(u"total_randuri"_s));
    // The band appears only when rows were left out: 1000 rows received of a total of 5000 show
    // it, 5000 of 5000 do not.
    if (date.value(u"randuri"_s).toArray().size() >= total)
        return std::nullopt;
    return u"Pe ecran sunt primele "_s + QString::number(intLucrare(date.value(u"limita"_s)))
        + u" de rânduri (în ordinea unităților); fișierul Excel le cuprinde pe toate cele "_s
        + QString::number(total) + u"."_s;
}

QString numeFisierDate(int idLucrare, const QString &titlu)
{
    return u"Lucrare_"_s + QString::number(idLucrare) + u'_' + _numeFisier(titlu) + u".xlsx"_s;
}

DateLucrareModel::DateLucrareModel(QObject *parent) : QAbstractTableModel(parent) {}

DateLucrareModel::~DateLucrareModel() = default;

// The search words are kept, so a new reply is shown already filtered by the current search. The
// rows must be in place and the old search texts cleared before _filtreaza runs, or it would match
// the new rows against the old texts.
void DateLucrareModel::seteaza(const QJsonObject &date)
{
    beginResetModel();
    m_coloane.clear();
    m_chei.clear();
    for (const QJsonValue &c : date.value(u"coloane"_s).toArray()) {
        m_coloane.append(c.toObject());
        m_chei.append(m_coloane.constLast().value(u"k"_s).toString());
    }
    m_randuri = date.value(u"randuri"_s).toArray();
    m_celule.clear();
    m_celule.resize(m_randuri.size());
    m_cautabil.clear();
    _filtreaza();
    endResetModel();
}

// The row is a position in the reply, not in the grid. An empty list means the row has not been
// read yet; a list once made holds at least the two front texts, so no row is read twice.
const QStringList &DateLucrareModel::_celule(int rand) const
{
    QStringList &celule = m_celule[rand];
    if (!celule.isEmpty())
        return celule;
    const QJsonObject r = m_randuri.at(rand).toObject();
    celule.reserve(m_chei.size() + PrimaColoanaLucrare);
    celule << json::textForm(r.value(u"unitate"_s)) << _dataOra(r.value(u"trimis"_s));
    for (const QString &cheie : m_chei)
        celule << json::textForm(r.value(cheie));
    return celule;
}

void DateLucrareModel::cauta(const QString &text)
{
    const QStringList cuvinte = cuvinteCautare(text);
    // The words are compared, not the raw text, so typing one more space does not reset the grid
    // and lose its selection.
    if (cuvinte == m_cuvinte)
        return;
    beginResetModel();
    m_cuvinte = cuvinte;
    _filtreaza();
    endResetModel();
}

void DateLucrareModel::_filtreaza()
{
    m_afisate.clear();
    m_afisate.reserve(m_randuri.size());
    if (m_cuvinte.isEmpty()) {
        for (int i = 0; i < m_randuri.size(); ++i)
            m_afisate.append(i);
        return;
    }
    // Empty search texts beside existing rows mean they have not been made for this reply. Later
    // searches use them again without reading the JSON.
    if (m_cautabil.isEmpty() && !m_randuri.isEmpty()) {
        m_cautabil.reserve(m_randuri.size());
        for (const QJsonValue &v : std::as_const(m_randuri)) {
            const QJsonObject r = v.toObject();
            // The spaces keep a word from matching across two values: cells "12" and "34" are not
            // found by "1234".
            QString cautabil = json::textForm(r.value(u"unitate"_s)) + u' ' + json::textForm(r.value(u"siiir"_s));
            for (const QString &cheie : std::as_const(m_chei))
                cautabil += u' ' + json::textForm(r.value(cheie));
            m_cautabil.append(_fara(cautabil));
        }
    }
    for (int i = 0; i < m_cautabil.size(); ++i) {
        const QString &text = m_cautabil.at(i);
        // The words may stand in any order and inside longer words, but each one has to be found.
        const bool potrivit = std::all_of(m_cuvinte.cbegin(), m_cuvinte.cend(),
                                          [&](const QString &c) { return text.contains(c); });
        if (potrivit)
            m_afisate.append(i);
    }
}

int DateLucrareModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_afisate.size());
}

int DateLucrareModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_coloane.size()) + PrimaColoanaLucrare;
}

QVariant DateLucrareModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_afisate.size())
        return {};
    // The grid's row is first turned into the reply's row; a column past the texts gives an empty
    // one.
    if (role == Qt::DisplayRole)
        return _celule(m_afisate.at(index.row())).value(index.column());
    // Stripes follow the row's place in the grid, so they still alternate when a search hides
    // rows.
    if (role == Qt::BackgroundRole)
        return QBrush(index.row() % 2 == 1 ? QColor(0xF5, 0xF7, 0xFA) : QColor(Qt::white));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant DateLucrareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        if (section == Unitate)
            return u"Unitatea"_s;
        if (section == Trimis)
            return u"Trimis la"_s;
        // Two columns stand in front, so section 2 is the work's column 0. A section out of range
        // reads an empty object and gives an empty title.
        return json::textForm(m_coloane.value(section - PrimaColoanaLucrare).value(u"t"_s));
    }
    if (role == Qt::ToolTipRole && section >= PrimaColoanaLucrare)
        return platform::plainTooltip(json::textForm(m_coloane.value(section - PrimaColoanaLucrare).value(u"t"_s)));
    return {};
}

// Positions shift by two as in the headers; a column without a known type gets the default width
// of latimeColoana.
int DateLucrareModel::latime(int coloana) const
{
    if (coloana == Unitate)
        return kLatimeUnitate;
    if (coloana == Trimis)
        return kLatimeTrimis;
    return latimeColoana(m_coloane.value(coloana - PrimaColoanaLucrare).value(u"tip"_s).toString());
}

} // namespace lucrari
