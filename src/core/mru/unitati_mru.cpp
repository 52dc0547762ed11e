/*
 * Filters the school units for the panels and words the texts shown around them, without changing
 * the rows it is given. The plain search and both panel lists run through alese, which applies a
 * row predicate first and the folded word search second. A caller may fold the units' keys once
 * with cheiCautare and pass them along, as long as both lists keep the same order. The remaining
 * functions build the bulk question, the signatories' request body and dates, and the printout's
 * file name.
 */
#include "core/mru/unitati_mru.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace unitati_mru {

QString fara(const QString &text)
{
    return pliazaRo(text);
}

namespace {

QString cheieUnitate(const QJsonObject &u)
{
    return fara(json::text(u, u"unitate") + u' ' + json::text(u, u"siiir"));
}

// The rows kept by `pastrata` whose key holds every word of the query, in their order.
template<typename F>
QList<QJsonObject> alese(const QList<QJsonObject> &unitati, const QStringList &chei, const QString &query, F pastrata)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    // Words may come in any order and may be parts of longer ones: "12 lic" finds a unit whose key
    // is "liceul x 123".
    const QStringList cuvinte = fara(query).split(blancuri, Qt::SkipEmptyParts);
    // Keys are paired with units by position and only the sizes are compared, so the caller must
    // pass keys made from this very list, in this order. A different size, such as the {} of the
    // short overloads, makes each key on the spot.
    const bool cuChei = chei.size() == unitati.size();
    QList<QJsonObject> rezultat;
    for (qsizetype i = 0; i < unitati.size(); ++i) {
        const QJsonObject &u = unitati.at(i);
        // The predicate runs before any key is folded or searched, so rejected rows cost no text
        // work.
        if (!pastrata(u))
            continue;
        if (!cuvinte.isEmpty()) {
            const QString cheie = cuChei ? chei.at(i) : cheieUnitate(u);
            if (!std::all_of(cuvinte.begin(), cuvinte.end(), [&](const QString &c) { return cheie.contains(c); }))
                continue;
        }
        rezultat.append(u);
    }
    return rezultat;
}

} // namespace

QList<QJsonObject> cauta(const QList<QJsonObject> &unitati, const QString &query)
{
    return alese(unitati, {}, query, [](const QJsonObject &) { return true; });
}

QStringList cheiCautare(const QList<QJsonObject> &unitati)
{
    QStringList chei;
    chei.reserve(unitati.size());
    for (const QJsonObject &u : unitati)
        chei.append(cheieUnitate(u));
    return chei;
}

QString emailValid(const QString &text)
{
    // Needs exactly one @ and, after it, a dot with something on both sides. Blanks are refused
    // anywhere, and since nothing is trimmed here a trailing space is enough to fail.
    static const QRegularExpression forma(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    if (text.isEmpty() || forma.match(text).hasMatch())
        return {};
    return u"Email invalid"_s;
}

bool flag(const QJsonObject &unitate, QStringView cheie)
{
    const QJsonValue v = unitate.value(cheie);
    // The text "1" and a boolean true count as not set, because only a JSON number passes.
    return v.isDouble() && v.toDouble() == 1.0;
}

int idUnitate(const QJsonObject &unitate)
{
    return json::looseInt(unitate.value(u"id_unit_sc"_s));
}

int catedre(const QJsonObject &unitate)
{
    return json::looseInt(unitate.value(u"nr_catedre"_s));
}

bool vizibila(const QJsonObject &unitate, bool inactive)
{
    return inactive || flag(unitate, u"valid") || catedre(unitate) > 0;
}

QList<QJsonObject> listaIncadrari(const QList<QJsonObject> &unitati, bool inactive, const QString &query)
{
    return listaIncadrari(unitati, {}, inactive, query);
}

QList<QJsonObject> listaIncadrari(const QList<QJsonObject> &unitati, const QStringList &chei, bool inactive,
                                  const QString &query)
{
    return alese(unitati, chei, query, [inactive](const QJsonObject &u) { return vizibila(u, inactive); });
}

QString eticheta(Filtru f)
{
    switch (f) {
    case Filtru::toate:
        return u"Toate"_s;
    case Filtru::blocate:
        return u"Doar blocate"_s;
    case Filtru::deblocate:
        return u"Doar deblocate"_s;
    case Filtru::verificate:
        return u"Doar verificate"_s;
    case Filtru::neverificate:
        return u"Doar neverificate"_s;
    }
    return {};
}

bool pastreaza(Filtru f, const QJsonObject &unitate)
{
    switch (f) {
    case Filtru::toate:
        return true;
    case Filtru::blocate:
        return flag(unitate, u"blocat");
    case Filtru::deblocate:
        // A missing field reads as not blocked, so each unit passes exactly one of blocate and
        // deblocate; the verificat pair works the same way.
        return !flag(unitate, u"blocat");
    case Filtru::verificate:
        return flag(unitate, u"verificat");
    case Filtru::neverificate:
        return !flag(unitate, u"verificat");
    }
    return true;
}

QList<QJsonObject> listaBlocare(const QList<QJsonObject> &unitati, bool inactive, Filtru f, const QString &query)
{
    return listaBlocare(unitati, {}, inactive, f, query);
}

QList<QJsonObject> listaBlocare(const QList<QJsonObject> &unitati, const QStringList &chei, bool inactive, Filtru f,
                                const QString &query)
{
    return alese(unitati, chei, query,
                 [inactive, f](const QJsonObject &u) { return vizibila(u, inactive) && pastreaza(f, u); });
}

QString numaratori(const QList<QJsonObject> &unitati)
{
    const auto numara = [&](QStringView cheie) {
        return std::count_if(unitati.begin(), unitati.end(), [&](const QJsonObject &u) { return flag(u, cheie); });
    };
    return u"Blocate: "_s + QString::number(numara(u"blocat")) + u" · Verificate: "_s
           + QString::number(numara(u"verificat")) + u" · din "_s + QString::number(unitati.size());
}

QString intrebare(const QString &camp, bool valoare, qsizetype numar)
{
    // Any field other than "blocat" is worded as the verification flag. With "blocat", true and 12
    // the text opens "Sigur le BLOCAȚI cele 12 unități afișate în listă?" and gets the extra
    // paragraph; unlocking or verifying gets the question alone.
    const bool blocat = camp == u"blocat";
    QString faza;
    if (blocat)
        faza = valoare ? u"BLOCAȚI"_s : u"DEBLOCAȚI"_s;
    else
        faza = valoare ? u"marcați ca VERIFICATE"_s : u"scoateți bifa „verificată” la"_s;
    QString t = u"Sigur "_s + (blocat ? u"le "_s : QString()) + faza + u" cele "_s + QString::number(numar)
                + u" unități afișate în listă?"_s;
    if (blocat && valoare)
        t += u"\n\nUnitățile blocate nu își mai pot modifica încadrarea pe acest an."_s;
    return t;
}

QStringList roluri()
{
    // corpSemnatari pairs these keys with its texts by position, so moving or adding a key means
    // changing the order of the texts passed in as well.
    return {u"general"_s, u"general1"_s, u"general2"_s, u"mru"_s, u"presedinte"_s, u"vice"_s, u"secretar"_s};
}

QString iso(std::optional<QDate> data)
{
    // A missing or invalid date becomes an empty text, so the save body still carries both date
    // keys.
    return data && data->isValid() ? data->toString(u"yyyy-MM-dd"_s) : QString();
}

QString ro(QDate data)
{
    return data.toString(u"dd.MM.yyyy"_s);
}

std::optional<QDate> dataServer(const QJsonValue &v)
{
    const QString t = json::textForm(v).trimmed();
    if (t.size() < 10)
        return std::nullopt;
    // "2025-09-01T00:00:00" gives 1 September 2025, while "2025-09-011" is refused below because
    // its eleventh character is a digit.
    const QDate d = QDate::fromString(t.left(10), u"yyyy-MM-dd"_s);
    // Only a date, or a date followed by a time.
    if (!d.isValid() || (t.size() > 10 && t.at(10) != u' ' && t.at(10) != u'T'))
        return std::nullopt;
    return d;
}

QString textRol(const QJsonValue &v)
{
    return json::textForm(v).trimmed();
}

QJsonObject corpSemnatari(int idAn, const QList<QString> &texte, std::optional<QDate> data1,
                          std::optional<QDate> data2)
{
    QJsonObject corp{{u"id_an_scolar"_s, idAn}};
    const QStringList chei = roluri();
    // value(i) gives an empty text past the end of the list, so a short list still yields every
    // role key.
    for (qsizetype i = 0; i < chei.size(); ++i)
        corp.insert(chei.at(i), texte.value(i).trimmed());
    corp.insert(u"data1"_s, iso(data1));
    corp.insert(u"data2"_s, iso(data2));
    return corp;
}

QString subtitluSemnatari(bool incarcare, const QString &general, const QString &presedinte)
{
    if (incarcare)
        return u"se încarcă…"_s;
    const QString g = general.trimmed();
    const QString p = presedinte.trimmed();
    // The notice replaces the names only when both are blank; with one missing, a dash stands in
    // its place.
    if (g.isEmpty() && p.isEmpty())
        return u"necompletați — fișele ies fără nume la semnături"_s;
    return u"ISG: "_s + (g.isEmpty() ? u"—"_s : g) + u" · Președinte comisie: "_s + (p.isEmpty() ? u"—"_s : p);
}

QString numePrint(const QString &tip, const QString &judet, int idAn, int idUnitate)
{
    // The parts go in as given: "fisa", "AB", 7 and 42 make "fisa_AB_7_42.pdf".
    return tip + u'_' + judet + u'_' + QString::number(idAn) + u'_' + QString::number(idUnitate) + u".pdf"_s;
}

} // namespace unitati_mru
