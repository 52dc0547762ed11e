/*
 * Turns the server's reply for one chapter into a plain table description and serves that
 * description to Qt views. `tabelCapitol` picks a builder by table kind; the builder reads the
 * JSON and composes headings and rows from the small cell helpers, and `ModelTabelCapitol` then
 * takes the result over and only reads it. The heading list fixes the number of columns, so a
 * builder has to append a row's cells in the order of its headings. Totals are taken from the
 * reply, not added up here.
 */
#include "core/statistici/tabele_capitole.h"

#include "core/cheie_eticheta.h"
#include "foundation/json_util.h"

#include <QFont>
#include <QJsonArray>
#include <QPoint>

using namespace Qt::StringLiterals;

namespace statistici {

namespace {

// Headings and cells both walk this list, so its order is the column order. A key is only a stem:
// "inceput" is read as "inceput_t" and "inceput_f". Each entry therefore makes two columns, and
// the seven here plus the class name give 15.
constexpr CheieEticheta kColoaneCap1Ecran[] = {
    {u"inceput", u"Înscriși\nla început"}, {u"veniti", u"Veniți prin\ntransfer"}, {u"transf", u"Transferați"},
    {u"aband", u"Abandon"},               {u"alte", u"Alte\nsituații"},           {u"prom", u"Promovați"},
    {u"rep", u"Repetenți"},
};

// Alignment and colour keep the struct's defaults, left and not pink; the other helpers start from
// this cell and change them.
CelulaTabel celulaText(QString text, bool bold = false, int puncte = 12)
{
    CelulaTabel c;
    c.text = std::move(text);
    c.bold = bold;
    c.puncte = puncte;
    return c;
}

// Numbers are centred and keep the default 12 points; `roz` marks a count of girls.
CelulaTabel celulaNumar(int n, bool bold = false, bool roz = false)
{
    CelulaTabel c = celulaText(QString::number(n), bold);
    c.roz = roz;
    c.centrat = true;
    return c;
}

// The three flags are easy to swap at a call: bold, pink, then, after the point size, centred.
CelulaTabel celulaAntet(QString text, bool bold, bool roz, int puncte, bool centrat)
{
    CelulaTabel c = celulaText(std::move(text), bold, puncte);
    c.roz = roz;
    c.centrat = centrat;
    return c;
}

// A missing key or a value that is no array gives an empty list, which the builders treat as a
// reply without data.
QJsonArray listaTabel(const QJsonObject &o, QStringView key)
{
    return o.value(key).toArray();
}

// A missing key or a value that is no object gives an empty object, whose counts then read 0.
QJsonObject obiectTabel(const QJsonObject &o, QStringView key)
{
    return o.value(key).toObject();
}

// The same four BAC counts, the label and the totals bold when asked.
RandTabel randBac(QString eticheta, const QJsonObject &o, const char16_t *const chei[4], bool total)
{
    RandTabel rand;
    rand.total = total;
    rand.celule.append(celulaText(std::move(eticheta), total));
    for (int i = 0; i < 4; ++i) {
        // The keys have to alternate total, girls, total, girls: the odd places 1 and 3 are drawn
        // pink and stay light even in a total row.
        const bool fete = i % 2 == 1;
        rand.celule.append(celulaNumar(_v(o, chei[i]), total && !fete, fete));
    }
    return rand;
}

// Same order as the four count headings of `tabelBacDim`: presented, girls presented, passed,
// girls passed.
constexpr const char16_t *kCheiBacDim[4] = {u"prezentati_t", u"prezentati_f", u"reusiti_t", u"reusiti_f"};

// Carries the two counts twice: 12 with 5 girls gives the text "12\n5" for a plain view and the
// pair (12, 5) for one that draws the lines apart.
CelulaTabel celulaVarsta(const QJsonObject &celula, bool bold)
{
    CelulaTabel c;
    c.centrat = true;
    c.bold = bold;
    const int t = _v(celula, u"t");
    const int f = _v(celula, u"f");
    c.text = QString::number(t) + u'\n' + QString::number(f);
    c.totalFete = std::make_pair(t, f);
    return c;
}

// One cell per column name; a short list leaves the rest empty, a long one is cut.
void celuleVarsta(RandTabel &rand, const QJsonArray &celule, qsizetype coloane, bool bold)
{
    // The loop runs over the columns, not over the cells received, so the total appended after it
    // lands under its own heading. With 3 columns and 2 cells, the third cell is added without
    // text.
    for (qsizetype i = 0; i < coloane; ++i) {
        if (i < celule.size())
            rand.celule.append(celulaVarsta(celule.at(i).toObject(), bold));
        else
            rand.celule.append(CelulaTabel{});
    }
}

// Shown instead of a table when the reply has nothing to draw.
ContinutTabel tabelCapitolGol(const QString &text)
{
    ContinutTabel t;
    t.textGol = text;
    return t;
}

// Three plain integers in this order: heading height, row height, spacing.
ContinutTabel tabelCapitolCu(int antet, int rand, int spatiere)
{
    ContinutTabel t;
    t.inaltimeAntet = antet;
    t.inaltimeRand = rand;
    t.spatiere = spatiere;
    return t;
}

} // namespace

// One row per class, with a total and a girls column for each entry of `kColoaneCap1Ecran`.
ContinutTabel tabelCap1(const QJsonObject &raspuns)
{
    const QJsonArray randuri = listaTabel(raspuns, u"randuri");
    if (randuri.isEmpty())
        return tabelCapitolGol(u"Nu sunt date."_s);
    ContinutTabel t = tabelCapitolCu(50, 34, 14);
    t.antet.append(celulaAntet(u"Clasa"_s, true, false, 12, false));
    for (const CheieEticheta &col : kColoaneCap1Ecran) {
        // The label may already hold a line break; the "T" or "f" added below becomes its last
        // line.
        const QString eticheta = QString::fromUtf16(col.eticheta);
        t.antet.append(celulaAntet(eticheta + u"\nT"_s, true, false, 10, true));
        t.antet.append(celulaAntet(eticheta + u"\nf"_s, false, true, 10, true));
    }
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        RandTabel rand;
        // The row with code 1 is the total one. A row without a code reads 0 and stays plain.
        rand.total = _v(r, u"cod") == 1;
        rand.celule.append(celulaText(json::text(r, u"clasa"), rand.total));
        for (const CheieEticheta &col : kColoaneCap1Ecran) {
            // The stem and its suffix are joined into a real QString, since `_v` takes a view and
            // needs text that lives through the call.
            const QString cheie = QString::fromUtf16(col.cheie);
            rand.celule.append(celulaNumar(_v(r, QString(cheie + u"_t"_s)), rand.total));
            const int fete = _v(r, QString(cheie + u"_f"_s));
            CelulaTabel f = celulaNumar(fete, false, true);
            // Zero girls show as a dot, while a zero in the total column stays "0".
            if (fete == 0)
                f.text = u"·"_s;
            rand.celule.append(f);
        }
        t.randuri.append(rand);
    }
    return t;
}

// Three columns, with the total row put first and the values below it in the order received.
ContinutTabel tabelDim(const QJsonObject &raspuns)
{
    const QJsonArray randuri = listaTabel(raspuns, u"randuri");
    if (randuri.isEmpty())
        return tabelCapitolGol(u"Nu sunt date importate pe acest nivel."_s);
    ContinutTabel t = tabelCapitolCu(36, 33, 28);
    t.antet = {celulaAntet(u"Valoare"_s, true, false, 12, false), celulaAntet(u"Total"_s, true, false, 12, true),
               celulaAntet(u"din care: F"_s, true, false, 12, true)};
    // The total is its own object in the reply. If it is missing, the row is still drawn, with
    // zeros.
    const QJsonObject total = obiectTabel(raspuns, u"total");
    t.randuri.append(RandTabel{{celulaText(u"TOTAL"_s, true), celulaNumar(_v(total, u"total"), true),
                                celulaNumar(_v(total, u"feminin"), true, true)},
                               true});
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        t.randuri.append(RandTabel{{celulaText(json::text(r, u"valoare")), celulaNumar(_v(r, u"total")),
                                    celulaNumar(_v(r, u"feminin"), false, true)},
                                   false});
    }
    return t;
}

// The only table whose width comes from the reply: the age, one column per name in "coloane", then
// the total. Four names make six columns.
ContinutTabel tabelVarsteNivel(const QJsonObject &raspuns)
{
    const QJsonArray randuri = listaTabel(raspuns, u"randuri");
    if (randuri.isEmpty())
        return tabelCapitolGol(u"Nu sunt date importate."_s);
    ContinutTabel t = tabelCapitolCu(32, 42, 16);
    t.nota = u"Sus = total, jos (roz) = din care feminin."_s;
    const QJsonArray coloane = listaTabel(raspuns, u"coloane");
    t.antet.append(celulaAntet(u"Vârstă"_s, true, false, 11, false));
    // These names fix how many cells every row gets below, whatever the length of its own list.
    for (const QJsonValue &c : coloane)
        t.antet.append(celulaAntet(json::textForm(c), true, false, 11, true));
    t.antet.append(celulaAntet(u"Total"_s, true, false, 11, true));
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        RandTabel rand;
        rand.celule.append(celulaText(json::text(r, u"varsta") + u" ani"_s));
        // Cells are matched to columns by position alone, and the row's total must follow them.
        celuleVarsta(rand, listaTabel(r, u"celule"), coloane.size(), false);
        rand.celule.append(celulaVarsta(obiectTabel(r, u"total"), true));
        t.randuri.append(rand);
    }
    // The total row closes this table, unlike the other kinds that add their own at the top. Its
    // cells come from "total_col" and its corner from "total_general".
    RandTabel total;
    total.total = true;
    total.celule.append(celulaText(u"TOTAL"_s, true));
    celuleVarsta(total, listaTabel(raspuns, u"total_col"), coloane.size(), true);
    total.celule.append(celulaVarsta(obiectTabel(raspuns, u"total_general"), true));
    t.randuri.append(total);
    return t;
}

// The total object and each row use the same four keys, so `randBac` reads both directly.
ContinutTabel tabelBacDim(const QJsonObject &raspuns)
{
    const QJsonArray randuri = listaTabel(raspuns, u"randuri");
    if (randuri.isEmpty())
        return tabelCapitolGol(u"Nu sunt date bac importate."_s);
    ContinutTabel t = tabelCapitolCu(46, 34, 20);
    // Five headings for the label and the four counts of `kCheiBacDim`; a change in one order
    // needs the same change in the other.
    t.antet = {celulaAntet(u"Valoare"_s, true, false, 12, false), celulaAntet(u"Prez.\nTotal"_s, true, false, 11, true),
               celulaAntet(u"Prez.\nF"_s, false, false, 11, true), celulaAntet(u"Reuș.\nTotal"_s, true, false, 11, true),
               celulaAntet(u"Reuș.\nF"_s, false, false, 11, true)};
    t.randuri.append(randBac(u"TOTAL"_s, obiectTabel(raspuns, u"total"), kCheiBacDim, true));
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        t.randuri.append(randBac(json::text(r, u"valoare"), r, kCheiBacDim, false));
    }
    return t;
}

// Has two fixed rows and no list to test for emptiness, so a reply without these objects gives a
// table of zeros rather than a message.
ContinutTabel tabelBacCap5(const QJsonObject &raspuns)
{
    ContinutTabel t = tabelCapitolCu(46, 34, 22);
    t.antet = {celulaAntet(QString(), true, false, 12, false),
               celulaAntet(u"Prezentați\nTotal"_s, true, false, 11, true),
               celulaAntet(u"Prez.\nF"_s, false, false, 11, true),
               celulaAntet(u"Reușiți\nTotal"_s, true, false, 11, true),
               celulaAntet(u"Reuș.\nF"_s, false, false, 11, true)};
    // Here the presented and the passed counts sit in two objects, while `randBac` reads one, so
    // the four values are first gathered under keys of its own. Presented 40 with 22 girls and
    // passed 30 with 18 give the cells 40, 22, 30, 18.
    const auto rand = [&raspuns](QString eticheta, const char16_t *prez, const char16_t *reus, bool total) {
        const QJsonObject p = obiectTabel(raspuns, prez);
        const QJsonObject r = obiectTabel(raspuns, reus);
        // A value absent from the reply still ends as 0, because `_v` reads it so.
        const QJsonObject patru{{u"a"_s, p.value(u"total"_s)}, {u"b"_s, p.value(u"feminin"_s)},
                                {u"c"_s, r.value(u"total"_s)}, {u"d"_s, r.value(u"feminin"_s)}};
        static constexpr const char16_t *chei[4] = {u"a", u"b", u"c", u"d"};
        return randBac(std::move(eticheta), patru, chei, total);
    };
    t.randuri.append(rand(u"TOTAL"_s, u"prezentati", u"reusiti", true));
    t.randuri.append(rand(u"din care: din anul curent"_s, u"prezentati_curent", u"reusiti_curent", false));
    return t;
}

// The reply has to be of the kind `tip` names, since the builders look up different keys.
ContinutTabel tabelCapitol(TipTabel tip, const QJsonObject &raspuns)
{
    switch (tip) {
    case TipTabel::Cap1:
        return tabelCap1(raspuns);
    case TipTabel::Dim:
        return tabelDim(raspuns);
    case TipTabel::VarsteNivel:
        return tabelVarsteNivel(raspuns);
    case TipTabel::BacDim:
        return tabelBacDim(raspuns);
    case TipTabel::BacCap5:
        return tabelBacCap5(raspuns);
    // Gives content without headings, rows or message, which the model shows as 0 by 0.
    case TipTabel::Niciunul:
        break;
    }
    return {};
}

// ---- the model

ModelTabelCapitol::ModelTabelCapitol(ContinutTabel continut, QObject *parent)
    : QAbstractTableModel(parent), m_continut(std::move(continut))
{
}

// A table's cells have no children, so Qt expects 0 under a valid parent.
int ModelTabelCapitol::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_continut.randuri.size());
}

// Counts the headings, not the cells of a row; `data` copes with rows that are shorter.
int ModelTabelCapitol::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_continut.antet.size());
}

// Shared by `data` and `headerData`, so cells and headings take their style in the same way.
QVariant ModelTabelCapitol::_rol(const CelulaTabel &celula, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return celula.text;
    case Qt::FontRole: {
        QFont font;
        font.setPointSize(celula.puncte);
        font.setBold(celula.bold);
        return font;
    }
    case Qt::ForegroundRole:
        // An empty value leaves the text colour to the view.
        return celula.roz ? QVariant(kRozFete) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (celula.centrat ? Qt::AlignHCenter : Qt::AlignLeft));
    case RolTotalFete:
        // The pair travels as a point, the total in x and the girls in y: 12 and 5 arrive as
        // QPoint(12, 5).
        return celula.totalFete ? QVariant(QPoint(celula.totalFete->first, celula.totalFete->second)) : QVariant();
    default:
        return {};
    }
}

QVariant ModelTabelCapitol::data(const QModelIndex &index, int role) const
{
    // Also turns away an index of another model or one outside the current rows and columns, which
    // makes the row lookup below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RandTabel &rand = m_continut.randuri.at(index.row());
    // Answered from the row before its cells are looked at, so the amber band also covers columns
    // for which a total row has no cell.
    if (role == Qt::BackgroundRole)
        return rand.total ? QVariant(kFondTotal) : QVariant();
    if (index.column() >= rand.celule.size())
        return {};
    return _rol(rand.celule.at(index.column()), role);
}

QVariant ModelTabelCapitol::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the column headings exist; a vertical header gets nothing from here.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_continut.antet.size())
        return {};
    // A heading without a colour of its own is near-black on its grey band, whatever the
    // theme gives a header's text.
    if (role == Qt::ForegroundRole && !m_continut.antet.at(section).roz)
        return QColor(0xFF212121);
    return _rol(m_continut.antet.at(section), role);
}

} // namespace statistici
