/*
 * Reads the print options sent as JSON, derives from them the structures and sections to offer,
 * and builds the print request from the user's switches. Staff counts are regrouped by category
 * and then structure code, and the sums and code lists work on that grouping. Section keys are
 * built in one place, so a selection matches only if it uses the same form. The last part names
 * the resulting PDF, checks its first bytes and words the message for opening it by hand.
 */
#include "core/condica/condica_print_logica.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace condica_print {

// Going through the text form lets a number and its quoted spelling read alike; text that is not a
// whole number counts as 0.
int _int(const QJsonValue &valoare)
{
    bool ok = false;
    const int n = json::textForm(valoare).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString _cheieSectiune(const QJsonObject &sectiune)
{
    return json::text(sectiune, u"cod_structura") + u':' + json::text(sectiune, u"nivel");
}

// Categories and codes keep the order of their first appearance. A repeated pair replaces the
// earlier count without adding to it: 2 and then 5 for the same category and code leaves 5.
NumarePersonal numarePersonal(const QJsonArray &randuri)
{
    NumarePersonal numar;
    for (const QJsonValue &v : randuri) {
        const QJsonObject rand = v.toObject();
        const QString categorie = json::text(rand, u"categorie");
        const QString cod = json::text(rand, u"cod_structura");
        const int nr = _int(rand.value(u"nr"_s));
        auto cat = std::find_if(numar.begin(), numar.end(), [&](const auto &p) { return p.first == categorie; });
        if (cat == numar.end()) {
            numar.append({categorie, {}});
            // Appending may move the list's storage, so the iterator is taken again, pointing at
            // the new entry.
            cat = numar.end() - 1;
        }
        auto intrare = std::find_if(cat->second.begin(), cat->second.end(), [&](const auto &p) { return p.first == cod; });
        if (intrare == cat->second.end())
            cat->second.append({cod, nr});
        else
            intrare->second = nr;
    }
    return numar;
}

OptiuniPrint citesteOptiuni(const QJsonObject &data)
{
    OptiuniPrint o;
    o.structuri = json::asObjects(data.value(u"structuri"_s));
    o.combinatii = json::asObjects(data.value(u"combinatii"_s));
    for (const QJsonValue &v : data.value(u"neincadrate"_s).toArray())
        o.neincadrate.append(json::textForm(v));
    const QJsonValue are = data.value(u"are_personal"_s);
    o.arePersonal = are.isBool() && are.toBool();
    // Presence of the key is kept apart from its text, so a known but empty director differs from
    // one never sent.
    o.directorCunoscut = data.contains(u"director"_s);
    o.director = json::text(data, u"director");
    o.numar = numarePersonal(data.value(u"personal_numar"_s).toArray());
    return o;
}

// Adds one structure's counts over the chosen categories: 2 educators and 3 auxiliaries under the
// same code give 5.
int _nrLa(const NumarePersonal &numar, const QStringList &categorii, const QString &cod)
{
    int suma = 0;
    for (const auto &[categorie, coduri] : numar) {
        if (!categorii.contains(categorie))
            continue;
        for (const auto &[c, nr] : coduri)
            if (c == cod)
                suma += nr;
    }
    return suma;
}

// Known structures come first, in their own order; codes found only in the counts follow, in the
// order of the requested categories. A code whose sum is zero is left out, and none appears twice.
QStringList _coduriCu(const OptiuniPrint &optiuni, const QStringList &categorii)
{
    QStringList rez;
    for (const QJsonObject &s : optiuni.structuri) {
        const QString cod = json::text(s, u"cod");
        if (_nrLa(optiuni.numar, categorii, cod) > 0 && !rez.contains(cod))
            rez.append(cod);
    }
    for (const QString &categorie : categorii)
        for (const auto &[cat, coduri] : optiuni.numar) {
            if (cat != categorie)
                continue;
            for (const auto &perechi : coduri)
                if (!rez.contains(perechi.first) && _nrLa(optiuni.numar, categorii, perechi.first) > 0)
                    rez.append(perechi.first);
        }
    return rez;
}

QString _numeStructura(const QList<QJsonObject> &structuri, const QString &cod)
{
    for (const QJsonObject &s : structuri)
        if (json::text(s, u"cod") == cod)
            return (json::text(s, u"statut") == u"PJ" ? u"PJ"_s : u"Structură"_s) + u" · "_s + json::text(s, u"denumire");
    // An unknown code is shown as it stands, so its staff can still be picked.
    return cod.isEmpty() ? u"(fără structură)"_s : cod;
}

QStringList sectiuniCuOrar(const QList<QJsonObject> &combinatii)
{
    QStringList r;
    for (const QJsonObject &c : combinatii)
        if (_int(c.value(u"nr_clase_cu_orar"_s)) > 0)
            r.append(_cheieSectiune(c));
    return r;
}

// Only the "cadre" kind uses sections and the pix switch; other kinds use structures, always have
// pix on, and may be sorted alphabetically.
CererePrint cererePrint(const QString &tip, const Comutatoare &c, const QStringList &sectiuni,
                        const QStringList &structuri)
{
    const bool cadre = tip == u"cadre";
    CererePrint r;
    r.pix = cadre ? c.pix : true;
    r.optiuni.tip = tip;
    // The holiday text needs both "cadre" and pix, so a switch left on from another choice has no
    // effect.
    r.optiuni.vacantaText = cadre && c.pix && c.vacantaText;
    if (cadre)
        r.optiuni.sectiuni = sectiuni;
    else
        r.optiuni.structuri = structuri;
    r.optiuni.peOre = c.peOre;
    r.optiuni.alfabetic = !cadre && c.alfabetic;
    r.optiuni.legare = c.legare;
    r.optiuni.fataVerso = c.fataVerso;
    const QString director = c.director.trimmed();
    // An empty name is still sent when the director was known, which lets the user clear it;
    // otherwise the option is left untouched.
    if (c.directorCunoscut || !director.isEmpty())
        r.optiuni.director = director;
    return r;
}

QString titluSectiune(const QJsonObject &s)
{
    return json::text(s, u"nivel_label") + u"  —  "_s + (json::text(s, u"statut") == u"PJ" ? u"PJ"_s : u"Structură"_s)
        + u" · "_s + json::text(s, u"structura");
}

QString subtitluSectiune(const QJsonObject &s)
{
    const int clase = _int(s.value(u"nr_clase"_s));
    const int cuOrar = _int(s.value(u"nr_clase_cu_orar"_s));
    QString t = QString::number(clase) + u' ' + (clase == 1 ? u"clasă"_s : u"clase"_s) + u" • "_s
        + QString::number(cuOrar) + u" cu orar în condică"_s;
    if (cuOrar == 0)
        t += u"  —  fără orar, condica va ieși goală"_s;
    return t;
}

// The count covers the full list, but at most the first six names are written out.
QString avertismentNeincadrate(const QStringList &neincadrate)
{
    return u"Atenție: "_s + QString::number(neincadrate.size())
        + u" formațiuni cu orar nu au putut fi încadrate la un nivel ("_s + neincadrate.mid(0, 6).join(u", "_s)
        + u") și nu apar în condicile pe niveluri."_s;
}

} // namespace condica_print

namespace condica_nivel {

// The year given is the start of the school year: "cadre" with 2024 begins
// "condica_cadre_2024-2025_".
QString numeFisier(const QString &tip, int an, const QString &judet)
{
    return u"condica_"_s + tip + u'_' + QString::number(an) + u'-' + QString::number(an + 1) + u'_' + judet + u".pdf"_s;
}

// At least one byte must follow the four-character mark; the rest of the content is not examined.
bool estePdf(const QByteArray &octeti)
{
    return octeti.size() >= 5 && octeti.startsWith("%PDF");
}

// Kilobytes are units of 1024 bytes, rounded to the nearest: 1536 bytes is 1.5 and shows as 2 KB.
QString textNedeschis(qint64 octeti, const QString &cale)
{
    return u"PDF generat ("_s + QString::number(qRound(double(octeti) / 1024.0)) + u" KB). Deschideți manual: "_s + cale;
}

} // namespace condica_nivel
