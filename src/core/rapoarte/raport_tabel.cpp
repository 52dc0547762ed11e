/*
 * Turns report rows held as JSON maps into what a viewer shows and exports: formatted cells, a
 * filtered and sorted row list, request bodies and file names. Search and text sorting compare
 * strings folded by fara, while threshold tests, number formatting and numeric sorting read row
 * values through numar. A Filtru carries the user's choices: comutaSortare changes its sort,
 * calculeazaVizibile applies it to the rows, and CacheVizibile keeps that result under a key built
 * from it. The export bodies take rows that are already visible and do not filter them again.
 */
#include "core/rapoarte/raport_tabel.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"
#include "platform/system/document_names.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace raport_tabel {

namespace {

// The search is folded before it is split, so its words compare directly with the folded row text:
// "  Ana  POP " gives "ana" and "pop", and a blank search gives no words at all.
QStringList cuvinteTabel(const QString &cautare)
{
    static const QRegularExpression spatii(u"\\s+"_s);
    return fara(cautare).split(spatii, Qt::SkipEmptyParts);
}

bool literaPermisaTabel(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return true;
    static const QString romanesti = u"ĂÂÎȘȚăâîșț _-"_s;
    return romanesti.contains(c);
}

} // namespace

QString fara(const QString &text)
{
    return pliazaRo(text);
}

QString fara(const QJsonValue &valoare)
{
    return fara(json::textForm(valoare));
}

std::optional<double> numar(const QJsonValue &valoare)
{
    return json::real(valoare);
}

QString nr(const QJsonValue &valoare, int zec)
{
    if (json::isAbsent(valoare))
        return {};
    const QString text = json::textForm(valoare);
    if (text.isEmpty())
        return {};
    const std::optional<double> d = numar(valoare);
    if (!d)
        return text;
    // Whole numbers leave here without a decimal part, so 8.0 is written "8" whatever zec is.
    if (std::round(*d) == *d)
        return QString::number(static_cast<qint64>(*d));
    QString s = QString::number(*d, 'f', zec);
    // Zeros are cut only after a decimal point; with zec 0 there is none, and cutting would turn
    // "10" into "1". With zec 2, 12.5 goes "12.50", "12.5", then "12,5" at the end.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative value can round to nothing: -0.001 with two decimals becomes "-0.00", is
    // trimmed to "-0" and must not keep its sign.
    if (s == u"-0")
        s = u"0"_s;
    return s.replace(u'.', u',');
}

QString data(const QJsonValue &valoare)
{
    if (json::isAbsent(valoare))
        return {};
    const QString text = json::textForm(valoare);
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        // The last attempt keeps 19 characters, the length of "yyyy-MM-ddTHH:mm:ss", and puts a
        // "T" where a space parts date and time; whatever follows the seconds is dropped.
        d = dt.isValid() ? dt.date() : QDateTime::fromString(text.left(19).replace(u' ', u'T'), Qt::ISODate).date();
    }
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : text;
}

QString celula(const QJsonObject &coloana, const QJsonValue &valoare, int zecNr)
{
    const QString tip = json::text(coloana, u"tip");
    if (tip == u"nr")
        return nr(valoare, zecNr);
    if (tip == u"data")
        return data(valoare);
    // Every other "tip", "int" included, is shown as its plain text, with no rounding and no
    // decimal comma.
    return json::isAbsent(valoare) ? QString() : json::textForm(valoare);
}

bool laStanga(const QJsonObject &coloana)
{
    const QString tip = json::text(coloana, u"tip");
    return tip == u"text" || tip == u"data";
}

bool numeric(const QJsonObject &coloana)
{
    const QString tip = json::text(coloana, u"tip");
    return tip == u"nr" || tip == u"int";
}

int latime(const QJsonObject &coloana)
{
    const QJsonValue w = coloana.value(u"w"_s);
    // A width that is missing, not a JSON number, zero or negative falls back to 120; a fraction
    // is cut, so 99.9 gives 99.
    return w.isDouble() && w.toDouble() > 0 ? int(w.toDouble()) : 120;
}

QList<QJsonObject> mapuri(const QJsonValue &lista)
{
    return json::looseObjects(lista);
}

std::optional<Prag> prag(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject o = valoare.toObject();
    Prag p;
    p.k = json::text(o, u"k");
    p.t = json::text(o, u"t");
    // Any "sens" other than exactly "<=", a missing one included, means "at least the threshold".
    p.celMult = json::text(o, u"sens") == u"<=";
    const std::optional<double> implicit = numar(o.value(u"implicit"_s));
    // A default of 0 is treated like no default, so implicit is either empty or a non-zero number.
    if (implicit && *implicit != 0)
        p.implicit = implicit;
    return p;
}

std::optional<double> pragDinText(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().replace(u',', u'.').toDouble(&ok);
    // Text such as "1.234,5" becomes "1.234.5" and is refused; "inf" and "nan" are stopped by the
    // finite check, so a threshold that is set can always be compared.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool treceDePrag(const Prag &p, double prg, const QJsonObject &rand)
{
    const std::optional<double> v = numar(rand.value(p.k));
    if (!v)
        return false;
    // The small tolerance keeps values equal to the threshold on the passing side despite binary
    // rounding: with "<=" and 0.3, a stored 0.30000000000000004 still passes.
    return p.celMult ? *v <= prg + 0.000000001 : *v >= prg - 0.000000001;
}

QList<QJsonObject> calculeazaVizibile(const QList<QJsonObject> &randuri, const QList<QJsonObject> &coloane,
                                      const Filtru &filtru)
{
    QList<QJsonObject> rezultat;
    rezultat.reserve(randuri.size());
    const QStringList cuvinte = cuvinteTabel(filtru.cautare);
    QStringList chei;
    for (const QJsonObject &c : coloane) {
        if (json::text(c, u"tip") == u"text")
            chei.append(json::text(c, u"k"));
    }
    for (const QJsonObject &rand : randuri) {
        // The threshold applies only when the report defines one and a value is set; otherwise
        // rows go through unchecked.
        if (filtru.prag && filtru.valoarePrag && !treceDePrag(*filtru.prag, *filtru.valoarePrag, rand))
            continue;
        if (!cuvinte.isEmpty()) {
            QStringList parti;
            parti.reserve(chei.size());
            for (const QString &k : chei)
                parti.append(json::textForm(rand.value(k)));
            // The text cells are joined with a space, and since a search word holds no whitespace
            // it cannot match across two cells. Each word has to occur somewhere, in any order and
            // also inside a longer word: "pop ion" finds "Ion Popescu". Without "text" columns the
            // joined text is empty and any search hides every row.
            const QString text = fara(parti.join(u' '));
            const bool toate = std::all_of(cuvinte.cbegin(), cuvinte.cend(),
                                           [&text](const QString &c) { return text.contains(c); });
            if (!toate)
                continue;
        }
        rezultat.append(rand);
    }
    if (!filtru.sortare)
        return rezultat;
    const QString k = *filtru.sortare;
    bool esteNumeric = false;
    // The first column with the sort key decides how values compare; a key found in no column
    // sorts as text.
    for (const QJsonObject &c : coloane) {
        if (json::text(c, u"k") == k) {
            esteNumeric = numeric(c);
            break;
        }
    }
    const bool desc = filtru.descrescator;
    if (esteNumeric) {
        // A value that does not read as a number counts as minus infinity: first when ascending,
        // last when descending.
        constexpr double minusInf = -std::numeric_limits<double>::infinity();
        QList<std::pair<double, QJsonObject>> chei2;
        chei2.reserve(rezultat.size());
        for (const QJsonObject &r : rezultat)
            chei2.append({numar(r.value(k)).value_or(minusInf), r});
        // Descending swaps the operands instead of negating the result. The comparison stays
        // strict, as std::stable_sort requires, and rows with equal keys keep their incoming order
        // in both directions.
        std::stable_sort(chei2.begin(), chei2.end(), [desc](const auto &a, const auto &b) {
            return desc ? b.first < a.first : a.first < b.first;
        });
        for (qsizetype i = 0; i < chei2.size(); ++i)
            rezultat[i] = chei2[i].second;
    } else {
        QList<std::pair<QString, QJsonObject>> chei2;
        chei2.reserve(rezultat.size());
        // Folded keys are computed once per row rather than in each comparison; an absent value
        // gives "" and so comes first when ascending.
        for (const QJsonObject &r : rezultat)
            chei2.append({fara(r.value(k)), r});
        std::stable_sort(chei2.begin(), chei2.end(), [desc](const auto &a, const auto &b) {
            return desc ? b.first < a.first : a.first < b.first;
        });
        for (qsizetype i = 0; i < chei2.size(); ++i)
            rezultat[i] = chei2[i].second;
    }
    return rezultat;
}

void comutaSortare(Filtru &filtru, const QList<QJsonObject> &coloane, const QString &cheie)
{
    // Repeated clicks on one heading only alternate the direction; no click returns to the
    // unsorted order.
    if (filtru.sortare == cheie) {
        filtru.descrescator = !filtru.descrescator;
        return;
    }
    filtru.sortare = cheie;
    filtru.descrescator = false;
    for (const QJsonObject &c : coloane) {
        if (json::text(c, u"k") == cheie) {
            filtru.descrescator = numeric(c);
            break;
        }
    }
}

// Joins everything the cache watches into one string. Only the number of rows goes in, not their
// content, and the columns and the Prag itself are left out, so after replacing any of these the
// caller has to use goleste() to force a new result. Seventeen significant digits tell any two
// different double thresholds apart.
QString CacheVizibile::cheie(const Filtru &filtru, qsizetype randuri) const
{
    QStringList parti{filtru.cautare};
    if (m_cuPrag)
        parti.append(filtru.valoarePrag ? QString::number(*filtru.valoarePrag, 'g', 17) : QString());
    parti.append(filtru.sortare.value_or(QString()));
    parti.append(filtru.descrescator ? u"true"_s : u"false"_s);
    parti.append(QString::number(randuri));
    return parti.join(u'|');
}

// Recomputes only when the key differs or nothing is stored. The returned reference points at the
// cache's own list, which the next recomputation or goleste() changes, so a caller that needs the
// rows longer has to copy them.
const QList<QJsonObject> &CacheVizibile::vizibile(const QList<QJsonObject> &randuri, const QList<QJsonObject> &coloane,
                                                  const Filtru &filtru)
{
    const QString k = cheie(filtru, randuri.size());
    if (!m_are || k != m_cheie) {
        Filtru f = filtru;
        // A cache that leaves the threshold out of its key must not filter by it either, or a
        // changed threshold would go on returning the old rows.
        if (!m_cuPrag)
            f.valoarePrag.reset();
        m_randuri = calculeazaVizibile(randuri, coloane, f);
        m_cheie = k;
        m_are = true;
        ++m_calcule;
    }
    return m_randuri;
}

void CacheVizibile::goleste()
{
    m_are = false;
    m_cheie.clear();
    m_randuri.clear();
}

// The filter is used here only to describe the export in the subtitle, so it should be the one
// that produced vizibile. The threshold and search parts appear only when set, joined by " · ".
QJsonObject corpExportMru(const QJsonObject &raport, const QList<QJsonObject> &vizibile, const QString &anEticheta,
                          const Filtru &filtru)
{
    QStringList parti{u"anul școlar "_s + anEticheta};
    if (filtru.prag && filtru.valoarePrag)
        parti.append(filtru.prag->t + u' ' + nr(*filtru.valoarePrag, 2));
    const QString cautare = filtru.cautare.trimmed();
    if (!cautare.isEmpty())
        parti.append(u"căutare „"_s + cautare + u"”"_s);
    const QList<QJsonObject> coloane = mapuri(raport.value(u"coloane"_s));
    QJsonArray randuri;
    for (const QJsonObject &r : vizibile) {
        QJsonObject redus;
        for (const QJsonObject &c : coloane) {
            const QString k = json::text(c, u"k");
            // A key missing from the row is written as null, so each exported row carries every
            // column key.
            redus.insert(k, r.contains(k) ? r.value(k) : QJsonValue(QJsonValue::Null));
        }
        randuri.append(redus);
    }
    const QString titlu = raport.contains(u"titlu"_s) ? json::text(raport, u"titlu") : u"Raport"_s;
    return QJsonObject{{u"titlu"_s, titlu},
                       {u"subtitlu"_s, parti.join(u" · "_s)},
                       {u"coloane"_s, raport.value(u"coloane"_s).isArray() ? raport.value(u"coloane"_s) : QJsonArray{}},
                       {u"randuri"_s, randuri}};
}

QJsonObject corpFisierCurriculum(const QJsonObject &raport, const QString &titluDescriptor,
                                 const QList<QJsonObject> &vizibile, const QString &anEticheta,
                                 const QString &cautare)
{
    QJsonArray discipline;
    for (const QJsonValue &d : raport.value(u"discipline"_s).toArray())
        discipline.append(json::textForm(d));
    // Rows go out whole, including keys that have no column, unlike in corpExportMru.
    const QJsonArray randuri = json::arrayOf(vizibile);
    const QJsonValue sumar = raport.value(u"sumar"_s);
    // Absent "pdf_coloane" becomes an empty list, but any other value is passed on unchanged,
    // whatever its type.
    const QJsonValue pdfColoane = raport.value(u"pdf_coloane"_s);
    QJsonObject corp{
        {u"titlu"_s, raport.contains(u"titlu"_s) ? json::text(raport, u"titlu") : titluDescriptor},
        {u"an_scolar"_s, anEticheta},
        {u"discipline"_s, discipline},
        {u"explicatie"_s, json::text(raport, u"explicatie")},
        {u"coloane"_s, raport.value(u"coloane"_s).isArray() ? raport.value(u"coloane"_s) : QJsonArray{}},
        {u"randuri"_s, randuri},
        {u"sumar"_s, sumar.isObject() ? sumar.toObject() : QJsonObject{}},
        {u"pdf_coloane"_s, json::isAbsent(pdfColoane) ? QJsonValue(QJsonArray{}) : pdfColoane},
    };
    const QString c = cautare.trimmed();
    if (!c.isEmpty())
        corp.insert(u"filtru"_s, QString(u"Doar rândurile care conțin „"_s + c + u"”."_s));
    return corp;
}

QString numeSugerat(const QString &titlu, const QString &anEticheta, const QString &extensie)
{
    QString curat;
    // Characters outside the permitted set are dropped, not replaced, so the spaces around them
    // both survive: "Cadre / 60+" becomes "Cadre__60".
    for (QChar c : titlu) {
        if (literaPermisaTabel(c))
            curat += c;
    }
    curat.replace(u' ', u'_');
    return curat + u'_' + platform::namePartAsGiven(anEticheta) + u'.' + extensie;
}

SumeNorma sumeNorma(const QList<QJsonObject> &catedre)
{
    SumeNorma s;
    QSet<QString> unitati;
    for (const QJsonObject &c : catedre) {
        // A chair whose norm does not read as a number adds 0 to the sums but still counts as a
        // chair.
        const double norma = numar(c.value(u"norma"_s)).value_or(0);
        s.total += norma;
        // Only the exact text "plata cu ora" is hourly-paid; every other type goes to the base, so
        // total is the sum of the two parts.
        if (json::text(c, u"tip") == u"plata cu ora")
            s.plataCuOra += norma;
        else
            s.baza += norma;
        unitati.insert(json::text(c, u"id_unit_sc"));
    }
    s.catedre = int(catedre.size());
    s.unitati = int(unitati.size());
    return s;
}

QString textSume(const SumeNorma &s)
{
    return u"Normă totală: "_s + nr(s.total, 2) + u"   din care bază: "_s + nr(s.baza, 2) + u"   plata cu ora: "_s
           + nr(s.plataCuOra, 2) + u"   "_s + QString::number(s.catedre) + u" catedre în "_s
           + QString::number(s.unitati) + u" unități"_s;
}

} // namespace raport_tabel
