/*
 * Holds the widget-free logic behind the scholarship tabs: it filters rows, formats totals and
 * captions, builds export rows and file names, and checks the bytes of a document before they are
 * kept. Rows flow one way: a filter copies the matching ones in their original order, and the same
 * kind of list then feeds the sums, the choices and the export builders. An unset or empty filter
 * lets rows through, and the filters that are set must all match. The functions keep no state
 * between calls, apart from one constant list of treasury fields.
 */
#include "core/burse/burse_taburi.h"

#include "foundation/json_util.h"
#include "platform/system/document_names.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace burse {

namespace {

QString textTaburi(const QJsonObject &rand, const QString &cheie)
{
    return json::textForm(rand.value(cheie));
}

// The caller passes the name because row kinds store it differently: granted rows build it with
// elevNume, absence rows read "nume". The query is not trimmed, so a space typed at its end must
// match too.
bool contineCautare(const QJsonObject &rand, const QString &nume, const QString &cautare)
{
    const QString q = cautare.toLower();
    return nume.toLower().contains(q) || textTaburi(rand, u"cnp"_s).toLower().contains(q);
}

// An unset class accepts each row, while a set but empty one accepts only rows whose text is
// empty. The key is a parameter because payroll rows use "clasa" and the others "clasa_eticheta".
bool clasaPotrivita(const QJsonObject &rand, const QString &cheie, const std::optional<QString> &clasa)
{
    return !clasa || textTaburi(rand, cheie) == *clasa;
}

QString cifre2Taburi(double suma)
{
    return QString::number(suma, 'f', 2);
}

} // namespace

// ---- granted list

QList<QJsonObject> burseFiltrate(const QList<QJsonObject> &randuri, const FiltreAcordate &filtre)
{
    QList<QJsonObject> afisate;
    for (const QJsonObject &rand : randuri) {
        // Two optionals are compared here, so a row without a numeric type id never equals a
        // chosen type and is dropped.
        if (filtre.tip && intTextOpt(rand, u"id_tip_bursa"_s) != filtre.tip)
            continue;
        if (!clasaPotrivita(rand, u"clasa_eticheta"_s, filtre.clasa))
            continue;
        if (!filtre.cautare.isEmpty() && !contineCautare(rand, elevNume(rand), filtre.cautare))
            continue;
        afisate << rand;
    }
    return afisate;
}

QList<AlegereTip> alegeriTipAcordate(const QList<QJsonObject> &randuri)
{
    QList<AlegereTip> alegeri;
    for (const QJsonObject &rand : randuri) {
        const std::optional<int> id = intTextOpt(rand, u"id_tip_bursa"_s);
        if (!id)
            continue;
        const QJsonValue v = rand.value(u"tip_bursa"_s);
        const QString denumire = json::isAbsent(v) ? u"—"_s : json::textForm(v);
        // The search keeps first-occurrence order while a later row renames its type: ids 3, 1, 3
        // give the choices 3 and 1, with 3 carrying the name from the last row.
        auto it = std::find_if(alegeri.begin(), alegeri.end(), [&](const AlegereTip &a) { return a.id == *id; });
        if (it == alegeri.end())
            alegeri.append({*id, denumire});
        else
            it->denumire = denumire;
    }
    return alegeri;
}

QString rezumatAcordate(int afisate, int incarcate, double totalFiltrat, double totalAn)
{
    // Both sums are worked out by the caller; they get two decimals here, so 250 reads "250.00".
    return QString::number(afisate) + u" din "_s + QString::number(incarcate) + u" burse  •  Total filtrat: "_s
        + cifre2Taburi(totalFiltrat) + u" lei  (total an: "_s + cifre2Taburi(totalAn)
        + u")  •  dublu-clic pe un elev = date personale"_s;
}

QString subtitluAcordat(const QJsonObject &rand)
{
    // Gives a placeholder when the key is absent, so the caption keeps its shape; the month below
    // is read without one.
    const auto sau = [&rand](const QString &cheie, const QString &lipsa) -> QString {
        const QJsonValue v = rand.value(cheie);
        return json::isAbsent(v) ? lipsa : json::textForm(v);
    };
    QString text = sau(u"tip_bursa"_s, u"—"_s) + u"  •  clasa "_s + sau(u"clasa_eticheta"_s, u"-"_s) + u"  •  luna "_s
        + textTaburi(rand, u"id_luna_anul"_s) + u"  •  "_s + sau(u"numar_zile"_s, u"-"_s) + u" zile"_s;
    if (esteManual(rand))
        text += u"  •  corecție manuală"_s;
    return text;
}

// ---- catalogue absences

int intreg(const QJsonValue &valoare)
{
    // Truncation goes towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
    if (valoare.isDouble())
        return int(std::trunc(valoare.toDouble()));
    bool ok = false;
    const double d = json::textForm(valoare).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? int(std::trunc(d)) : 0;
}

QList<QJsonObject> absenteFiltrate(const QList<QJsonObject> &randuri, const FiltreAbsente &filtre)
{
    QList<QJsonObject> afisate;
    for (const QJsonObject &rand : randuri) {
        const int nemotivate = intreg(rand.value(u"nemotivate"_s));
        // The two limits add up to the stricter one: with this flag and a minimum of 3, a row with
        // 2 passes here and fails below. A minimum of 0 switches the second test off.
        if (filtre.doarNemotivate && nemotivate < 1)
            continue;
        if (filtre.minimNemotivate > 0 && nemotivate < filtre.minimNemotivate)
            continue;
        if (!clasaPotrivita(rand, u"clasa_eticheta"_s, filtre.clasa))
            continue;
        if (!filtre.cautare.isEmpty() && !contineCautare(rand, textTaburi(rand, u"nume"_s), filtre.cautare))
            continue;
        afisate << rand;
    }
    return afisate;
}

TotaluriAbsente totaluriAbsente(const QJsonObject &totaluri)
{
    // The values are placed by position, so their order must follow the fields of TotaluriAbsente.
    // A missing total counts as 0.
    return {intreg(totaluri.value(u"total"_s)), intreg(totaluri.value(u"motivate"_s)),
            intreg(totaluri.value(u"nemotivate"_s))};
}

QString rezumatAbsente(int afisate, const TotaluriAbsente &t, QDate de, QDate pana)
{
    return QString::number(afisate) + u" elevi  •  Total absențe: "_s + QString::number(t.total) + u"  •  motivate: "_s
        + QString::number(t.motivate) + u"  •  nemotivate: "_s + QString::number(t.nemotivate) + u"   (interval "_s
        + fmtRo(de) + u" – "_s + fmtRo(pana) + u")  •  dublu-clic = date personale"_s;
}

QList<std::pair<QString, int>> optiuniMinimNemotivate()
{
    // Each pair is the shown label and the value for minimNemotivate; 0 behind "orice" means no
    // limit in absenteFiltrate.
    return {{u"orice"_s, 0}, {u"1"_s, 1}, {u"3"_s, 3}, {u"5"_s, 5}, {u"10"_s, 10}, {u"20"_s, 20}, {u"40"_s, 40}};
}

// ---- personal data

QString prenume(const QJsonObject &rand)
{
    QStringList parti;
    // Blank parts are skipped before joining, so "Ana", "" and "Maria" give "Ana Maria" with a
    // single space.
    for (const QString &cheie : {u"prenumele1"_s, u"prenumele2"_s, u"prenumele3"_s}) {
        const QJsonValue v = rand.value(cheie);
        if (!json::isAbsent(v) && !json::textForm(v).trimmed().isEmpty())
            parti << json::textForm(v);
    }
    return parti.join(u' ');
}

QList<QJsonObject> eleviFiltrate(const QList<QJsonObject> &randuri, const FiltreElevi &filtre)
{
    QList<QJsonObject> afisate;
    for (const QJsonObject &rand : randuri) {
        if (!clasaPotrivita(rand, u"clasa_eticheta"_s, filtre.clasa))
            continue;
        if (!filtre.nume.isEmpty() && !textTaburi(rand, u"numele"_s).toLower().contains(filtre.nume.toLower()))
            continue;
        // The match runs on the joined first names, so a query may span two of them, as "ana mar"
        // does in "Ana Maria".
        if (!filtre.prenume.isEmpty() && !prenume(rand).toLower().contains(filtre.prenume.toLower()))
            continue;
        if (!filtre.cnp.isEmpty() && !textTaburi(rand, u"cnp"_s).contains(filtre.cnp))
            continue;
        afisate << rand;
    }
    return afisate;
}

QString titluFisa(const QJsonObject &elev)
{
    // Falls back in steps: the complete name, then surname plus first names, then a generic word,
    // so the title is never empty.
    const QString complet = textTaburi(elev, u"nume_complet"_s).trimmed();
    if (!complet.isEmpty())
        return complet;
    const QString nume = QString(textTaburi(elev, u"numele"_s) + u' ' + prenume(elev)).trimmed();
    return nume.isEmpty() ? u"Bursier"_s : nume;
}

QString lunaFisa(const QJsonValue &luna)
{
    // An unreadable month shows as "0", and one outside 1..12 as its bare number, so 13 stays
    // "13".
    const int n = intValoare(luna).value_or(0);
    return n >= 1 && n <= 12 ? numeLuna(n) : QString::number(n);
}

// ---- payroll

QList<QJsonObject> statFiltrat(const QList<QJsonObject> &randuri, const FiltreStat &filtre)
{
    QList<QJsonObject> afisate;
    for (const QJsonObject &rand : randuri) {
        if (!clasaPotrivita(rand, u"clasa"_s, filtre.clasa))
            continue;
        if (!filtre.cautare.isEmpty()) {
            const QString q = filtre.cautare.toLower();
            if (!textTaburi(rand, u"nume_prenume"_s).toLower().contains(q) && !textTaburi(rand, u"cnp"_s).contains(q))
                continue;
        }
        afisate << rand;
    }
    return afisate;
}

QStringList valoriDistincte(const QList<QJsonObject> &randuri, const QString &cheie)
{
    QStringList valori;
    for (const QJsonObject &rand : randuri) {
        const QString v = textTaburi(rand, cheie);
        if (!v.isEmpty() && !valori.contains(v))
            valori << v;
    }
    // Sorting compares character codes, not school order, so "10A" comes before "9A"; comparaClase
    // is not used here.
    std::sort(valori.begin(), valori.end());
    return valori;
}

double totalReal(const QList<QJsonObject> &randuri, const QString &cheie)
{
    double total = 0;
    // An unreadable amount adds 0, so one bad row does not spoil the sum.
    for (const QJsonObject &rand : randuri)
        total += realText(rand, cheie);
    return total;
}

// ---- exports

QJsonArray randuriExport(const QList<QJsonObject> &randuri, const QStringList &chei)
{
    QJsonArray lista;
    for (const QJsonObject &rand : randuri) {
        QJsonObject o;
        // A missing key is written as null so that each exported row has the same columns. The
        // contains test matters: value() would return undefined, and inserting that removes the
        // key instead.
        for (const QString &cheie : chei)
            o.insert(cheie, rand.contains(cheie) ? rand.value(cheie) : QJsonValue());
        lista << o;
    }
    return lista;
}

QJsonArray randuriExportAbsente(const QList<QJsonObject> &randuri)
{
    return randuriExport(randuri, {u"nume"_s, u"cnp"_s, u"clasa_eticheta"_s, u"an_studiu"_s, u"total_absente"_s,
                                   u"motivate"_s, u"nemotivate"_s});
}

QJsonArray randuriExportBurse(const QList<QJsonObject> &randuri)
{
    QJsonArray lista = randuriExport(randuri, {u"cnp"_s, u"clasa_eticheta"_s, u"tip_bursa"_s, u"id_luna_anul"_s,
                                               u"numar_zile"_s, u"valoare"_s, u"valid_corectie_manuala"_s});
    // The name is composed from several fields, so it cannot be copied by key. Index i fits both
    // lists because randuriExport yields one entry per row, in order.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        QJsonObject o = lista.at(i).toObject();
        o.insert(u"nume"_s, elevNume(randuri.at(i)));
        // toObject returned a copy, so the changed object must be stored back.
        lista[i] = o;
    }
    return lista;
}

QJsonArray randuriExportStat(const QList<QJsonObject> &randuri)
{
    return randuriExport(randuri, {u"nume_prenume"_s, u"clasa"_s, u"cnp"_s, u"descriere"_s, u"valoare"_s});
}

QString extensie(const QString &format)
{
    // Anything but "pdf" counts as xlsx; felFormat applies the same rule, which keeps the file
    // name and the content check in agreement.
    return format == u"pdf" ? u"pdf"_s : u"xlsx"_s;
}

QString numeExportAbsente(int an, QDate de, QDate pana, const QString &format)
{
    return u"Burse_absente_"_s + QString::number(an) + u'_' + fmtApi(de) + u'_' + fmtApi(pana) + u'.' + extensie(format);
}

QString numeExportBurse(int an, int luna, const QString &format)
{
    QString nume = u"Burse_acordate_"_s + QString::number(an);
    // A month outside 1..12 leaves the month part out: 2025 with 3 gives
    // "Burse_acordate_2025_luna3.pdf", with 0 "Burse_acordate_2025.pdf".
    if (luna >= 1 && luna <= 12)
        nume += u"_luna"_s + QString::number(luna);
    return nume + u'.' + extensie(format);
}

QString numeExportLuna(const QString &prefix, int an, int luna, const QString &format)
{
    return prefix + QString::number(an) + u"_luna"_s + QString::number(luna) + u'.' + extensie(format);
}

QString numeExportVerificare(int an, const QString &format)
{
    return u"Burse_verificare_"_s + QString::number(an) + u'.' + extensie(format);
}

QString numeXmlPropus(const QJsonValue &denumire, int an, int luna)
{
    // The month is padded to two digits, so 2025 and 3 give "burse_2025_03.xml".
    const QString implicit = u"burse_%1_%2.xml"_s.arg(an).arg(luna, 2, 10, QChar(u'0'));
    const QString text = json::isAbsent(denumire) ? QString() : json::textForm(denumire);
    // A supplied name is passed through safeServerFileName rather than used as it came, with the
    // default name handed along.
    return text.isEmpty() ? implicit : platform::safeServerFileName(text, implicit);
}

QString cuExtensie(const QString &cale, const QString &ext)
{
    const QString coada = u'.' + ext.toLower();
    // The comparison ignores case, so "Raport.PDF" stays as it is, while "Raport.xml" asked for
    // pdf becomes "Raport.xml.pdf".
    return cale.toLower().endsWith(coada) ? cale : cale + coada;
}

FelDocument felFormat(const QString &format)
{
    return format == u"pdf" ? FelDocument::Pdf : FelDocument::Xlsx;
}

VerificareDocument verificaDocument(const QByteArray &bytes, FelDocument fel)
{
    // Empty content is reported by the flag alone, without an error text, so the caller can tell
    // it from a refusal.
    if (bytes.isEmpty())
        return {true, std::nullopt};
    bool bun = false;
    switch (fel) {
    case FelDocument::Pdf:
        bun = bytes.startsWith("%PDF");
        break;
    case FelDocument::Xlsx:
        // An xlsx file is a ZIP archive, and those begin with "PK".
        bun = bytes.startsWith("PK");
        break;
    case FelDocument::Xml: {
        QByteArrayView rest(bytes);
        // A UTF-8 byte order mark and then whitespace may precede the first tag; both are skipped
        // on a view, without copying the bytes. The mark has to go first, since the loop below
        // would stop at it.
        if (rest.startsWith("\xEF\xBB\xBF"))
            rest = rest.sliced(3);
        while (!rest.isEmpty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n'))
            rest = rest.sliced(1);
        bun = rest.startsWith('<');
        break;
    }
    }
    if (bun)
        return {};
    // A refusal may come with status 200: its message, never the bytes saved.
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &eroare);
    if (eroare.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonValue mesaj = doc.object().value(u"message"_s);
        if (!json::isAbsent(mesaj) && !json::textForm(mesaj).trimmed().isEmpty())
            return {false, json::textForm(mesaj)};
    }
    // Content that is neither the expected kind nor a JSON object with a non-blank message gets
    // the general text.
    return {false, QString::fromUtf16(kTextNuEDocument)};
}

const QList<CampTrezorerie> &campuriTrezorerie()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry pairs a field key with its label.
    static const QList<CampTrezorerie> campuri{
        {u"xml_nume_ip"_s, u"Nume instituție (plătitor)"_s},
        {u"xml_adresa_ip"_s, u"Adresă instituție"_s},
        {u"xml_cui_ip"_s, u"CUI instituție"_s},
        {u"xml_iban_platitor"_s, u"IBAN plătitor (24 caractere)"_s},
        {u"xml_cod_program"_s, u"Cod program"_s},
        {u"xml_cod_angajament"_s, u"Cod angajament"_s},
        {u"xml_ind_angajament"_s, u"Indicator angajament"_s},
        {u"xml_obs"_s, u"Explicații XML (ex. „REPREZENTÂND…\")"_s}};
    return campuri;
}

} // namespace burse
