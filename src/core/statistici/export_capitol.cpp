/*
 * Turns the JSON reply behind a statistics chapter into rows of cells, and those rows into
 * workbook bytes. `tabelExport` picks one builder by table kind; each builder puts its heading row
 * first and reads counts through `_v`, so a missing or non-numeric count comes out as 0. The rows
 * are all that `scrieTabelXlsx` gets, so it needs no knowledge of chapters.
 */
#include "core/statistici/export_capitol.h"

#include "core/cheie_eticheta.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace statistici {

namespace {

// Each key is a stem: `exportCap1` reads "inceput" from "inceput_t" and "inceput_f". Headings and
// data rows both walk this array, so its order sets the columns for both.
constexpr CheieEticheta kColoaneCap1Export[] = {
    {u"inceput", u"Înscriși la început"}, {u"veniti", u"Veniți prin transfer"}, {u"transf", u"Transferați"},
    {u"aband", u"Abandon"},              {u"alte", u"Alte situații"},           {u"prom", u"Promovați"},
    {u"rep", u"Repetenți"},
};

const QList<QVariant> kAntetBacExport{u"Prezentați (T)"_s, u"Prezentați (f)"_s, u"Reușiți (T)"_s, u"Reușiți (f)"_s};

// The keys must come in the order of `kAntetBacExport`, since values meet their headings by
// position alone.
QList<QVariant> patruExport(QString eticheta, const QJsonObject &o, const char16_t *a, const char16_t *b,
                            const char16_t *c, const char16_t *d)
{
    return {std::move(eticheta), _v(o, a), _v(o, b), _v(o, c), _v(o, d)};
}

// An absent `celula` arrives as an empty object and gives two zeros, not two blanks.
void tfExport(QList<QVariant> &rand, const QJsonObject &celula)
{
    rand << _v(celula, u"t") << _v(celula, u"f");
}

// One pair per column name, as on screen: a short list leaves empty cells, a long one is cut.
void tfColoane(QList<QVariant> &rand, const QJsonArray &celule, qsizetype coloane)
{
    // The padding keeps the total pair, appended afterwards, under its own headings: with 3
    // columns and 2 cells, the third pair stays blank instead of taking the totals.
    for (qsizetype i = 0; i < coloane; ++i) {
        if (i < celule.size())
            tfExport(rand, celule.at(i).toObject());
        else
            rand << QVariant() << QVariant();
    }
}

TabelExport exportCap1(const QJsonObject &r)
{
    QList<QVariant> antet{u"Clasa"_s};
    for (const CheieEticheta &c : kColoaneCap1Export)
        antet << QString(QString::fromUtf16(c.eticheta) + u" (T)"_s) << QString(QString::fromUtf16(c.eticheta) + u" (f)"_s);
    TabelExport t{antet};
    for (const QJsonValue &v : r.value(u"randuri"_s).toArray()) {
        const QJsonObject o = v.toObject();
        QList<QVariant> rand{json::text(o, u"clasa")};
        for (const CheieEticheta &c : kColoaneCap1Export) {
            const QString cheie = QString::fromUtf16(c.cheie);
            rand << _v(o, QString(cheie + u"_t"_s)) << _v(o, QString(cheie + u"_f"_s));
        }
        t.append(rand);
    }
    return t;
}

TabelExport exportBacCap5(const QJsonObject &r)
{
    TabelExport t{QList<QVariant>{QString()} + kAntetBacExport};
    const QJsonObject p = r.value(u"prezentati"_s).toObject();
    const QJsonObject s = r.value(u"reusiti"_s).toObject();
    t.append({u"TOTAL"_s, _v(p, u"total"), _v(p, u"feminin"), _v(s, u"total"), _v(s, u"feminin")});
    const QJsonObject pc = r.value(u"prezentati_curent"_s).toObject();
    const QJsonObject sc = r.value(u"reusiti_curent"_s).toObject();
    t.append({u"din care: din anul curent"_s, _v(pc, u"total"), _v(pc, u"feminin"), _v(sc, u"total"),
              _v(sc, u"feminin")});
    return t;
}

TabelExport exportBacDim(const QJsonObject &r)
{
    TabelExport t{QList<QVariant>{u"Valoare"_s} + kAntetBacExport};
    t.append(patruExport(u"TOTAL"_s, r.value(u"total"_s).toObject(), u"prezentati_t", u"prezentati_f", u"reusiti_t",
                         u"reusiti_f"));
    for (const QJsonValue &v : r.value(u"randuri"_s).toArray()) {
        const QJsonObject o = v.toObject();
        t.append(patruExport(json::text(o, u"valoare"), o, u"prezentati_t", u"prezentati_f", u"reusiti_t", u"reusiti_f"));
    }
    return t;
}

// Cells are matched to `coloane` by position, not by name. Five names make every row 13 cells
// wide: the label, five pairs and the total pair.
TabelExport exportVarste(const QJsonObject &r)
{
    QList<QVariant> antet{u"Vârstă"_s};
    const QJsonArray coloane = r.value(u"coloane"_s).toArray();
    for (const QJsonValue &c : coloane)
        antet << QString(json::textForm(c) + u" (T)"_s) << QString(json::textForm(c) + u" (f)"_s);
    antet << u"Total (T)"_s << u"Total (f)"_s;
    TabelExport t{antet};
    for (const QJsonValue &v : r.value(u"randuri"_s).toArray()) {
        const QJsonObject o = v.toObject();
        QList<QVariant> rand{QString(json::text(o, u"varsta") + u" ani"_s)};
        tfColoane(rand, o.value(u"celule"_s).toArray(), coloane.size());
        tfExport(rand, o.value(u"total"_s).toObject());
        t.append(rand);
    }
    // The totals are taken from the reply; nothing is summed here.
    QList<QVariant> total{u"TOTAL"_s};
    tfColoane(total, r.value(u"total_col"_s).toArray(), coloane.size());
    tfExport(total, r.value(u"total_general"_s).toObject());
    t.append(total);
    return t;
}

TabelExport exportDim(const QJsonObject &r)
{
    TabelExport t{{u"Valoare"_s, u"Total"_s, u"din care feminin"_s}};
    const QJsonObject total = r.value(u"total"_s).toObject();
    t.append({u"TOTAL"_s, _v(total, u"total"), _v(total, u"feminin")});
    for (const QJsonValue &v : r.value(u"randuri"_s).toArray()) {
        const QJsonObject o = v.toObject();
        t.append({json::text(o, u"valoare"), _v(o, u"total"), _v(o, u"feminin")});
    }
    return t;
}

} // namespace

// `Niciunul` gives a table without even a heading row.
TabelExport tabelExport(TipTabel tip, const QJsonObject &raspuns)
{
    switch (tip) {
    case TipTabel::Cap1:
        return exportCap1(raspuns);
    case TipTabel::BacCap5:
        return exportBacCap5(raspuns);
    case TipTabel::BacDim:
        return exportBacDim(raspuns);
    case TipTabel::VarsteNivel:
        return exportVarste(raspuns);
    case TipTabel::Dim:
        return exportDim(raspuns);
    case TipTabel::Niciunul:
        break;
    }
    return {};
}

// Letters with diacritics are replaced, not reduced to their base letter: "Sc.4.2", "Cap.1" and
// "Elevi după situația școlară" give "Sc42_Cap1_Elevi_dup_situa_ia_colar_". The joining "_" is not
// part of a replaced run, so a chapter code of "—" leaves three in a row. No extension is added
// here.
QString numeFisierExport(const _Form &form, const _Cap &cap)
{
    static const QRegularExpression altele(u"[^A-Za-z0-9_]+"_s);
    QString nume = QString(form.cod).remove(u'.') + u'_' + QString(cap.cod).remove(u'.') + u'_' + cap.titlu;
    nume.replace(altele, u"_"_s);
    // Only ASCII is left by now, so the cut cannot split a surrogate pair.
    return nume.left(80);
}

QString cuExtensieXlsx(const QString &cale)
{
    return cale.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? cale : cale + u".xlsx"_s;
}

QByteArray scrieTabelXlsx(const TabelExport &tabel)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet foaie = writer.addSheet(u"Sheet1"_s);
    for (qsizetype r = 0; r < tabel.size(); ++r) {
        const QList<QVariant> &rand = tabel.at(r);
        for (qsizetype c = 0; c < rand.size(); ++c) {
            const QVariant &valoare = rand.at(c);
            const int ri = static_cast<int>(r);
            const int ci = static_cast<int>(c);
            // Blank cells are told apart from a count of 0, which is a valid value and is written
            // as a number.
            if (!valoare.isValid() || valoare.isNull())
                foaie.writeText(ri, ci, QString());
            else
                foaie.write(ri, ci, valoare);
        }
    }
    return writer.toBytes();
}

} // namespace statistici
