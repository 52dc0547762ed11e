/*
 * Turns the JSON reply about the units' situations into what a table view needs: the periods to
 * choose from, the query for a table, header cells, cell texts, filtered rows and totals. A
 * period's `valoare` finds a remembered choice again and enters the table's identity, while its
 * `parametri` go into the request. Column maps steer the rest: "k" names the row value, "t" the
 * title, "g" the group, "w" the width, and "tip" marks amounts. The table class leaves its rows
 * untouched; a search rebuilds the list of visible row indexes first and then the totals from it.
 */
#include "core/contabilitate/situatii_logic.h"

#include "core/contabilitate/proiecte_logic.h"
#include "foundation/json_util.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace contabilitate {

QString lei(double suma)
{
    // Rounding happens once, on the whole amount in hundredths, so a carry reaches the integer
    // part: 1.999 becomes 200 and prints "2,00".
    const long long bani = std::llround(std::abs(suma) * 100.0);
    QString intreg = QString::number(bani / 100);
    // Going from the right keeps the positions still to visit valid after an insert: "1234567"
    // gets its dots at 4 and then at 1.
    for (qsizetype i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, u'.');
    QString text = intreg + u',' + u"%1"_s.arg(bani % 100, 2, 10, QChar(u'0'));
    // A sum that rounds to nothing carries no sign.
    if (suma < 0 && bani != 0)
        text.prepend(QChar(0x2212));
    return text;
}

const QList<Fel> &feluri()
{
    static const QList<Fel> lista{{u"trimestru"_s, u"Estimare trimestrială"_s},
                                  {u"luna_estimare"_s, u"Estimare lunară"_s},
                                  {u"luna_executie"_s, u"Execuție lunară"_s},
                                  {u"executii_an"_s, u"Execuții pe lunile anului"_s}};
    return lista;
}

// A kind outside the four handled here gives an empty list, which `perioadaAleasa` turns into
// none.
QList<Perioada> perioade(const QJsonObject &raspuns, const QString &fel)
{
    QList<Perioada> rezultat;
    if (fel == u"trimestru") {
        for (const QJsonObject &t : mapuri(raspuns.value(u"trimestre"_s))) {
            const QString an = json::text(t, u"anul");
            const QString tr = json::text(t, u"trimestru");
            rezultat.append({an + u'-' + tr, u"Trimestrul "_s + tr + u" / "_s + an,
                             net::Query{{u"anul"_s, an}, {u"trimestru"_s, tr}}});
        }
    } else if (fel == u"luna_estimare" || fel == u"luna_executie") {
        for (const QJsonObject &l : mapuri(raspuns.value(u"luni"_s))) {
            const QString an = json::text(l, u"anul");
            const QString luna = json::text(l, u"luna");
            rezultat.append({an + u'-' + luna, json::text(l, u"nume") + u' ' + an,
                             net::Query{{u"anul"_s, an}, {u"luna"_s, luna}}});
        }
    } else if (fel == u"executii_an") {
        for (const QJsonValue &v : raspuns.value(u"ani_executii"_s).toArray()) {
            const QString an = json::textForm(v);
            rezultat.append({an, u"Anul "_s + an, net::Query{{u"anul"_s, an}}});
        }
    }
    return rezultat;
}

std::optional<Perioada> perioadaAleasa(const QList<Perioada> &lista, const std::optional<QString> &retinuta)
{
    if (lista.isEmpty())
        return std::nullopt;
    if (retinuta) {
        for (const Perioada &p : lista) {
            if (p.valoare == *retinuta)
                return p;
        }
    }
    return lista.first();
}

net::Query parametriTabel(const QString &fel, const Perioada &perioada)
{
    net::Query q{{u"tip"_s, fel}};
    q.merge(perioada.parametri);
    return q;
}

QString identitateTabel(const QString &fel, const Perioada &perioada)
{
    // A quarter and a month can share a value such as "2024-3", so the kind in front keeps their
    // tables apart.
    return fel + u'|' + perioada.valoare;
}

int latimeColoana(const QJsonObject &coloana)
{
    const QJsonValue w = coloana.value(u"w"_s);
    // Only a JSON number counts, cut to a whole; a width sent as text falls back to 120.
    return w.isDouble() ? static_cast<int>(w.toDouble()) : 120;
}

QList<CelulaCap> _cap(const QList<QJsonObject> &coloane)
{
    QList<CelulaCap> celule{{u"Nr."_s, 0, 0, kLatimeNr, kInaltimeCap}};
    const int jumatate = kInaltimeCap / 2;
    int x = kLatimeNr;
    // There is no step in the loop header because a group consumes several columns at once.
    for (qsizetype i = 0; i < coloane.size();) {
        const QString grup = json::text(coloane.at(i), u"g");
        if (grup.isEmpty()) {
            const int w = latimeColoana(coloane.at(i));
            celule.append({json::text(coloane.at(i), u"t"), x, 0, w, kInaltimeCap});
            x += w;
            ++i;
            continue;
        }
        const int start = x;
        qsizetype j = i;
        // Column `i` itself matches, so `j` ends past it and the outer loop always advances. Only
        // neighbours join: the same "g" further on starts a new group cell.
        for (; j < coloane.size() && json::text(coloane.at(j), u"g") == grup; ++j) {
            const int w = latimeColoana(coloane.at(j));
            celule.append({json::text(coloane.at(j), u"t"), x, jumatate, w, jumatate});
            x += w;
        }
        // The group's width is known only after its columns are placed. With widths 100 and 80
        // starting at x 50, the lower cells sit at 50 and 150 and this one spans 180 above them.
        celule.append({grup, start, 0, x - start, jumatate});
        i = j;
    }
    return celule;
}

int latimeTabel(const QList<QJsonObject> &coloane)
{
    int w = kLatimeNr;
    for (const QJsonObject &c : coloane)
        w += latimeColoana(c);
    return w;
}

bool esteSuma(const QJsonObject &coloana)
{
    return json::text(coloana, u"tip") == u"nr";
}

QString textCelula(const QJsonObject &coloana, const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return {};
    // An amount column with a value that is no number shows the value as it came.
    if (esteSuma(coloana) && valoare.isDouble())
        return lei(valoare.toDouble());
    return json::textForm(valoare);
}

TabelSituatieDate::TabelSituatieDate(const QJsonObject &raspuns)
    : m_coloane(mapuri(raspuns.value(u"coloane"_s))), m_randuri(mapuri(raspuns.value(u"randuri"_s)))
{
    QStringList chei;
    for (const QJsonObject &c : m_coloane) {
        if (!esteSuma(c))
            chei.append(json::text(c, u"k"));
    }
    m_text.reserve(m_randuri.size());
    for (const QJsonObject &r : m_randuri) {
        QStringList valori;
        for (const QString &k : chei)
            valori.append(json::textForm(r.value(k)));
        m_text.append(valori.join(u' ').toLower());
    }
    // The empty search shows all rows and fills the totals, which `textTotal` indexes by column.
    cauta({});
}

void TabelSituatieDate::cauta(const QString &text)
{
    const QString q = text.trimmed().toLower();
    m_vizibile.clear();
    for (qsizetype i = 0; i < m_randuri.size(); ++i) {
        // `m_text` runs parallel to `m_randuri`, so one index serves both.
        if (q.isEmpty() || m_text.at(i).contains(q))
            m_vizibile.append(static_cast<int>(i));
    }
    m_totaluri.clear();
    for (const QJsonObject &c : m_coloane) {
        if (!esteSuma(c)) {
            // The empty entry keeps `m_totaluri` aligned with the columns.
            m_totaluri.append(std::nullopt);
            continue;
        }
        const QString k = json::text(c, u"k");
        double suma = 0;
        for (int i : std::as_const(m_vizibile))
            suma += m_randuri.at(i).value(k).toDouble();
        m_totaluri.append(suma);
    }
}

QString TabelSituatieDate::textTotal(int coloana) const
{
    if (coloana < 0 || coloana >= m_coloane.size())
        return {};
    // A sum of zero is still a set value and shows as "0,00".
    if (const std::optional<double> &t = m_totaluri.at(coloana))
        return lei(*t);
    return json::text(m_coloane.at(coloana), u"k") == u"unitate" ? u"TOTAL"_s : QString();
}

QString TabelSituatieDate::textNumar() const
{
    return QString::number(m_vizibile.size()) + u" din "_s + QString::number(m_randuri.size()) + u" rânduri"_s;
}

QString numeFisierSituatie(const QString &titlu)
{
    static const QString romanesti = u"ĂÂÎȘȚăâîșț"_s;
    QString nume;
    for (const QChar c : titlu) {
        // Explicit ranges, because `isLetter` would also admit letters of other alphabets. "Plăți
        // 2024/T1" becomes "Plăți_2024T1.xlsx".
        const bool ascii = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (ascii || romanesti.contains(c) || c == u'_' || c == u'-')
            nume.append(c);
        else if (c == u' ')
            nume.append(u'_');
    }
    // Nothing left to name the file by.
    if (nume.isEmpty())
        nume = u"Situatie"_s;
    return nume + u".xlsx"_s;
}

} // namespace contabilitate
