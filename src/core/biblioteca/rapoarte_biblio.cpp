/*
 * Describes the library's reports, builds the query for the chosen one and turns the reply into
 * rows, captions and file names; it also holds the measures and texts of labels and the settings
 * form. A report's key drives the first part: feluriRaport lists the keys, the _show functions map
 * each to its filter groups, and _params sends only those groups. The settings work alike, with
 * one table that names the fields and decides how corpSetari writes them.
 */
#include "core/biblioteca/rapoarte_biblio.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace biblioteca {

namespace {

// A value that is not an array gives an empty list. An element that is not an object becomes an
// empty one instead of being skipped, so the row count still matches the reply.
QList<QJsonObject> obiecteRaport(const QJsonValue &v)
{
    QList<QJsonObject> out;
    for (const QJsonValue &x : v.toArray())
        out.append(x.toObject());
    return out;
}

// Typed text is trimmed and left out when blank, so an untouched field adds no filter to the
// query.
void textDacaAre(net::Query &q, const QString &cheie, const QString &text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        q.set({cheie, t});
}

// For values picked from a list, which go as they are; both no choice and an empty one leave the
// key out.
void alesDacaAre(net::Query &q, const QString &cheie, const std::optional<QString> &ales)
{
    if (ales && !ales->isEmpty())
        q.set({cheie, *ales});
}

} // namespace

const QList<FelRaport> &feluriRaport()
{
    const OptiuneRaport inv{u"inventar"_s, u"Nr. inventar"_s};
    const OptiuneRaport autor{u"autor"_s, u"Autor"_s};
    const OptiuneRaport titlu{u"titlu"_s, u"Titlu"_s};
    const OptiuneRaport czu{u"cota"_s, u"CZU"_s};
    const OptiuneRaport intrare{u"data"_s, u"Data intrării"_s};
    // Each entry holds the key sent as "tip", the label and the sort orders offered, in display
    // order. A new key needs a place in the _show functions too, or it will have no filters.
    static const QList<FelRaport> feluri{
        {kFise, u"Fișe de catalog (A5, 2/A4)"_s, {inv, autor, czu}},
        {u"registru_inventar"_s, u"Registru inventar (RMF)"_s, {inv, autor, titlu, czu, intrare}},
        {u"catalog_autor"_s, u"Catalog alfabetic pe autor"_s, {autor, titlu, czu}},
        {u"catalog_domenii"_s, u"Catalog pe domenii (CZU)"_s, {czu, autor, titlu}},
        {u"imprumuturi"_s, u"Împrumuturi / Restanțieri"_s,
         {{u"scadenta"_s, u"Scadență"_s}, {u"cititor"_s, u"Cititor"_s}, {u"data"_s, u"Data împrumutului"_s}}},
        {u"top_imprumutate"_s, u"Top împrumutate"_s, {}},
        {u"necirculate"_s, u"Cărți necirculate"_s, {inv, autor, intrare}},
        {u"cititori"_s, u"Cititori"_s, {{u"nume"_s, u"Nume"_s}, {u"clasa"_s, u"Clasă"_s}}},
        {u"fond_gestiune"_s, u"Fond pe gestiune (valoare)"_s, {}},
    };
    return feluri;
}

// An unknown key gives the same empty list as a report that has no sort orders.
QList<OptiuneRaport> sortariRaport(const QString &tip)
{
    for (const FelRaport &f : feluriRaport())
        if (f.cheie == tip)
            return f.sortari;
    return {};
}

bool _showEx(const QString &tip)
{
    return tip == kFise || tip == u"registru_inventar" || tip == u"necirculate";
}
bool _showTitlu(const QString &tip)
{
    return tip == u"catalog_autor" || tip == u"catalog_domenii";
}
bool _showStare(const QString &tip)
{
    return tip == u"imprumuturi";
}
// Loans have both this group and the state one; the top of loaned titles has only the dates.
bool _showData(const QString &tip)
{
    return tip == u"imprumuturi" || tip == u"top_imprumutate";
}
bool _showTipClient(const QString &tip)
{
    return tip == u"cititori";
}
bool _eFise(const QString &tip)
{
    return tip == kFise;
}
// Of the reports listed, only "fond_gestiune" has none.
bool _areFiltre(const QString &tip)
{
    return _showEx(tip) || _showTitlu(tip) || _showStare(tip) || _showData(tip) || _showTipClient(tip);
}

const QList<OptiuneRaport> &materialeRaport()
{
    static const QList<OptiuneRaport> l{{u"carte"_s, u"Carte"_s},   {u"periodic"_s, u"Periodic"_s},
                                        {u"multimedia"_s, u"Multimedia"_s}, {u"pdf"_s, u"PDF"_s},
                                        {u"ebook"_s, u"eBook"_s},   {u"audio"_s, u"Audio"_s},
                                        {u"video"_s, u"Video"_s}};
    return l;
}

const QList<OptiuneRaport> &stariRaport()
{
    static const QList<OptiuneRaport> l{{u"activ"_s, u"Active"_s},
                                        {u"intarziat"_s, u"Întârziate (restanțieri)"_s},
                                        {u"returnat"_s, u"Returnate"_s}};
    return l;
}

const QList<OptiuneRaport> &cititoriRaport()
{
    static const QList<OptiuneRaport> l{{u"elev"_s, u"Elevi"_s}, {u"cadru"_s, u"Cadre"_s}, {u"extern"_s, u"Externi"_s}};
    return l;
}

// The choice may still hold values typed for another report; testing a.tip before each group keeps
// them out of the query. The sort alone depends on no group.
net::Query _params(const AlegereRaport &a)
{
    net::Query q{{u"tip"_s, a.tip}};
    alesDacaAre(q, u"sort"_s, a.sort);
    if (_showEx(a.tip)) {
        if (a.gestiune)
            q.set({u"gestiune"_s, *a.gestiune});
        if (a.locatie)
            q.set({u"locatie"_s, *a.locatie});
        textDacaAre(q, u"czu"_s, a.czu);
        alesDacaAre(q, u"tip_material"_s, a.tipMaterial);
        textDacaAre(q, u"dela"_s, a.dela);
        textDacaAre(q, u"pana_la"_s, a.panaLa);
    }
    // Shares its two keys with the copies group above; no report belongs to both, so each key is
    // set once.
    if (_showTitlu(a.tip)) {
        textDacaAre(q, u"czu"_s, a.czu);
        alesDacaAre(q, u"tip_material"_s, a.tipMaterial);
    }
    if (_showStare(a.tip))
        alesDacaAre(q, u"stare"_s, a.stare);
    if (_showData(a.tip)) {
        textDacaAre(q, u"data_de"_s, a.dataDe);
        textDacaAre(q, u"data_la"_s, a.dataLa);
    }
    if (_showTipClient(a.tip))
        alesDacaAre(q, u"tip_client"_s, a.tipClient);
    return q;
}

Raport raportDin(const QJsonObject &data)
{
    return {obiecteRaport(data.value(u"coloane")), obiecteRaport(data.value(u"randuri")),
            json::text(data, u"titlu_raport")};
}

QString linieRaport(const Raport &r)
{
    QString linie = r.titlu + u" — "_s + QString::number(r.randuri.size()) + u" înregistrări"_s;
    // The count before it is of all rows; the note is added only above the limit, not at it. The
    // 100 is fixed in the text, so it has to change together with kRanduriPreview.
    if (r.randuri.size() > kRanduriPreview)
        linie += u" (preview: primele 100)"_s;
    return linie;
}

QString textFise(int n)
{
    return QString::number(n)
        + u" fișe de catalog pregătite (A5, câte 2 pe o coală A4). Apasă „Tipărește fișele (PDF)\" pentru "
          u"previzualizare și tipărire."_s;
}

QString subtitluRaport(int n)
{
    return u"Generat din VERIDAN3 · "_s + QString::number(n) + u" înregistrări"_s;
}

// The milliseconds tell apart files of the same report, while numeXlsxRaport gives one name per
// report and day.
QString numePdfRaport(const QString &tip, qint64 ms)
{
    return tip + u'_' + QString::number(ms) + u".pdf"_s;
}

QString numeXlsxRaport(const QString &tip, const QDate &zi)
{
    return tip + u'_' + zi.toString(u"yyyy-MM-dd"_s) + u".xlsx"_s;
}

QString cuExtensieXlsx(const QString &cale)
{
    // "lista.XLSX" is kept as typed; "lista.xls" becomes "lista.xls.xlsx".
    return cale.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? cale : cale + u".xlsx"_s;
}

// ---- labels

double latimeEticheta(int coloane)
{
    // Zero or a negative count is taken as one column, which also keeps the division below from
    // dividing by zero.
    const int c = std::max(1, coloane);
    // The gaps of 2.5 lie only between columns: three columns have two gaps, so (194 - 5) / 3
    // gives 63 each, and one column gets the full 194.
    return (194.0 - (c - 1) * 2.5) / c;
}

double inaltimeEticheta(bool cuTitlu)
{
    return cuTitlu ? 18.0 : 14.0;
}

// The barcode comes first; one made only of blanks counts as missing and the inventory number
// takes its place. With neither, the result is empty.
QString codEticheta(const QJsonObject &exemplar)
{
    const QString cod = json::text(exemplar, u"cod_bare").trimmed();
    return cod.isEmpty() ? json::text(exemplar, u"inventar").trimmed() : cod;
}

QString titluEticheta(const QString &titlu)
{
    // A title of 22 characters stays whole; one of 23 is cut to 21 and the ellipsis, so the result
    // never exceeds 22.
    return titlu.size() > 22 ? titlu.left(21) + QChar(0x2026) : titlu;
}

// ---- settings

const QList<CampSetare> &campuriSetari()
{
    using F = CampSetare::Fel;
    // The kind of each field decides its JSON type in corpSetari: Numar goes as a number, Text and
    // Sablon both as trimmed text.
    static const QList<CampSetare> campuri{
        {u"zile_imprumut_elev"_s, u"Zile împrumut elev"_s, F::Numar},
        {u"zile_imprumut_cadru"_s, u"Zile împrumut cadru"_s, F::Numar},
        {u"max_imprumuturi_elev"_s, u"Max. împrumuturi elev"_s, F::Numar},
        {u"max_imprumuturi_cadru"_s, u"Max. împrumuturi cadru"_s, F::Numar},
        {u"zile_valabilitate_rezervare"_s, u"Zile valabilitate rezervare"_s, F::Numar},
        {u"zile_preaviz_scadenta"_s, u"Zile preaviz scadență"_s, F::Numar},
        {u"nume_bibliotecar"_s, u"Nume bibliotecar"_s, F::Text},
        {u"email_bibliotecar"_s, u"Email bibliotecar"_s, F::Text},
        {u"sablon_email_scadenta"_s, u"Șablon email — preaviz scadență"_s, F::Sablon},
        {u"sablon_email_intarziere"_s, u"Șablon email — retur întârziat"_s, F::Sablon},
    };
    return campuri;
}

// A blank or unreadable text becomes 0, so the field is still sent as a number.
int numarSetare(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Asks the callback once for each key of campuriSetari and puts every key in the body, empty texts
// included. The callback therefore has to answer for all of them.
QJsonObject corpSetari(const std::function<QString(const QString &)> &text)
{
    QJsonObject corp;
    for (const CampSetare &c : campuriSetari()) {
        const QString t = text(c.cheie);
        if (c.fel == CampSetare::Fel::Numar)
            corp.insert(c.cheie, numarSetare(t));
        else
            corp.insert(c.cheie, t.trimmed());
    }
    return corp;
}

} // namespace biblioteca
