/*
 * Turns the server's status replies and group objects into display texts, colours, file names and
 * ordered generation steps. A single catalogue goes from citesteStare to liniaStare and
 * cereConfirmare, and the results of its two generations to mesajGenerare. For a group, refuzGrupa
 * judges the preconditions, pasiClase and pasiComun lay out the calls, and mesajComun reports the
 * end. The functions keep no state between calls.
 */
#include "core/cataloage/cataloage_logic.h"

#include "core/cadre_clase/cadre_clase_logic.h"
#include "foundation/json_util.h"

#include <QDateTime>
#include <QJsonArray>

using namespace Qt::StringLiterals;
using cadre_clase::ai;

namespace cataloage {

namespace {

// An absent format stands for A4 and a present one, whatever its text, for A3.
QString formatText(const std::optional<QString> &format)
{
    return format ? u"A3"_s : u"A4"_s;
}

const std::optional<QString> kFormatA3Cataloage = u"a3bis"_s;

} // namespace

// Both flags get a definite yes or no here, so they are absent only in a StarePdf that was not
// read from a reply. A number 1 in place of true reads as no.
StarePdf citesteStare(const QJsonObject &raspuns)
{
    StarePdf stare;
    stare.exista = raspuns.value(u"pdf_exists").isBool() && raspuns.value(u"pdf_exists").toBool();
    stare.necesitaActualizare = raspuns.value(u"needs_update").isBool() && raspuns.value(u"needs_update").toBool();
    stare.url = json::optionalText(raspuns, u"pdf_url");
    stare.data = json::optionalText(raspuns, u"pdf_date");
    return stare;
}

std::optional<LiniaStare> liniaStare(const StarePdf &stare)
{
    if (!stare.exista)
        return std::nullopt;
    if (!*stare.exista)
        return LiniaStare{u"cancel"_s, u"Catalogul nu a fost generat încă"_s, Culoare::Rosu};
    // An absent flag shows as up to date here, while cereConfirmare asks only on an explicit
    // false.
    if (stare.necesitaActualizare.value_or(false))
        return LiniaStare{u"check"_s, u"PDF existent • necesită actualizare"_s, Culoare::Portocaliu};
    return LiniaStare{u"check"_s, u"PDF existent • la zi"_s, Culoare::Verde};
}

bool cereConfirmare(const StarePdf &stare)
{
    return stare.exista.value_or(false) && stare.necesitaActualizare.has_value() && !*stare.necesitaActualizare;
}

// A4 is judged first, so its failure gives the red message even if A3 succeeded.
Mesaj mesajGenerare(bool a4, bool a3)
{
    if (!a4)
        return {u"Generarea a eșuat. Verifică conexiunea și reîncearcă."_s, Culoare::Rosu};
    if (!a3)
        return {u"Catalogul A4 a fost generat. Varianta A3 a eșuat — reîncearcă."_s, Culoare::Portocaliu};
    return {u"Catalog generat: A4 + A3. Folosește butoanele de vizualizare."_s, Culoare::Verde};
}

// Only a lower-case ".pdf" at the very end counts: "x/9A.pdf" becomes "x/9A_bis.pdf", while an
// address with a query after the name comes back unchanged.
QString urlA3(const QString &urlA4)
{
    if (!urlA4.endsWith(u".pdf"))
        return urlA4;
    return urlA4.left(urlA4.size() - 4) + u"_bis.pdf"_s;
}

// "a IX-a A" gives "Catalog_a_IX-a_A.pdf", and an empty class name gives "Catalog_catalog.pdf".
// Different names can meet in one file name, since "9 A" and "9_A" both become "9_A".
QString numeFisierCatalog(const QString &clasa, bool a3)
{
    QString nume;
    for (QChar c : clasa) {
        const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        nume += ascii || c == u'_' || c == u'-' ? c : u'_';
    }
    if (nume.isEmpty())
        nume = u"catalog"_s;
    return u"Catalog_"_s + nume + (a3 ? u"_bis"_s : QString()) + u".pdf"_s;
}

// The formats are tried in order, ISO first, then a space before the time with and without
// seconds: "2024-03-05 07:09" becomes "05.03.2024 07:09". The time is not converted to another
// zone.
QString formatData(const QString &text)
{
    QDateTime data = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!data.isValid())
        data = QDateTime::fromString(text.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    if (!data.isValid())
        data = QDateTime::fromString(text.trimmed(), u"yyyy-MM-dd HH:mm"_s);
    return data.isValid() ? data.toString(u"dd.MM.yyyy HH:mm"_s) : text;
}

QList<QJsonObject> claseGrupa(const QJsonObject &grupa)
{
    return json::looseObjects(grupa.value(u"clase"));
}

// The number of classes is checked first. After that, the classes without a header are collected
// so that one message names them together.
std::optional<Mesaj> refuzGrupa(const QJsonObject &grupa)
{
    const QList<QJsonObject> clase = claseGrupa(grupa);
    if (clase.size() < 2)
        return Mesaj{u"Grupa nu are cel puțin 2 clase."_s, Culoare::Portocaliu};
    QStringList faraAntet;
    for (const QJsonObject &c : clase)
        if (ai(c.value(u"are_antet")) != 1)
            faraAntet.append(json::text(c, u"denumire"));
    if (!faraAntet.isEmpty())
        return Mesaj{u"Clasele "_s + faraAntet.join(u", "_s)
                         + u" nu au antetul catalogului configurat (dirigintele, tab Catalog)."_s,
                     Culoare::Portocaliu};
    return std::nullopt;
}

// Two classes give four steps: first class A4, first class A3, second class A4, second class A3.
QList<PasGenerare> pasiClase(const QJsonObject &grupa)
{
    QList<PasGenerare> pasi;
    for (const QJsonObject &c : claseGrupa(grupa)) {
        for (const std::optional<QString> &format : {std::optional<QString>(), kFormatA3Cataloage}) {
            PasGenerare pas;
            pas.idClasa = json::text(c, u"id_clasa");
            pas.format = format;
            pas.progres = u"Clasa "_s + json::text(c, u"denumire") + u": catalogul "_s + formatText(format) + u"…"_s;
            pasi.append(pas);
        }
    }
    return pasi;
}

// Both steps carry the ids of the whole group and leave idClasa empty; comun tells the runner
// which of the two to read. The two steps are built even for a group with no classes, so
// refuzGrupa has to come first.
QList<PasGenerare> pasiComun(const QJsonObject &grupa)
{
    QStringList ids;
    for (const QJsonObject &c : claseGrupa(grupa))
        ids.append(json::text(c, u"id_clasa"));
    QList<PasGenerare> pasi;
    for (const std::optional<QString> &format : {std::optional<QString>(), kFormatA3Cataloage}) {
        PasGenerare pas;
        pas.comun = true;
        pas.idClase = ids;
        pas.format = format;
        pas.progres = u"Catalogul comun al simultanului: "_s + formatText(format) + u"…"_s;
        pasi.append(pas);
    }
    return pasi;
}

// One failed format is enough for the orange message, which does not say which one it was.
Mesaj mesajComun(bool a4, bool a3)
{
    if (a4 && a3)
        return {u"Gata: cataloagele claselor (A4 + A3) și catalogul comun al simultanului (A4 + A3)."_s, Culoare::Verde};
    return {u"Cataloagele claselor sunt generate, dar catalogul comun a eșuat. Reîncearcă."_s, Culoare::Portocaliu};
}

// The pupil count is the server's own field, while the class count is the length of the list, so
// the two come from different sources.
QString subtitluGrupa(const QJsonObject &grupa)
{
    const QString cadru = json::text(grupa, u"nume_cadru");
    return u"Diriginte: "_s + (cadru.isEmpty() ? u"—"_s : cadru) + u"  ·  "_s
        + QString::number(ai(grupa.value(u"nr_elevi_grupa"))) + u" elevi în grupă  ·  "_s
        + QString::number(claseGrupa(grupa).size()) + u" clase"_s;
}

QString liniaClasei(const QJsonObject &clasa)
{
    const bool antet = ai(clasa.value(u"are_antet")) == 1;
    const bool pdf = ai(clasa.value(u"pdf_exista")) == 1;
    return QString::number(ai(clasa.value(u"nr_elevi"))) + u" elevi · antet: "_s + (antet ? u"da"_s : u"NU"_s)
        + u" · coloane: "_s + QString::number(ai(clasa.value(u"nr_coloane")))
        + (pdf ? u" · PDF "_s + json::text(clasa, u"pdf_data") : u" · PDF negenerat"_s);
}

// The A4 flag decides whether there is a line at all; an A3 without its A4 is not mentioned.
std::optional<QString> liniaComun(const QJsonObject &grupa)
{
    if (ai(grupa.value(u"sim_a4_exista")) != 1)
        return std::nullopt;
    return u"Catalog comun generat: "_s + json::text(grupa, u"sim_a4_data")
        + (ai(grupa.value(u"sim_a3_exista")) == 1 ? u"  (A4 + A3)"_s : u"  (doar A4)"_s) + u"  ·  "_s
        + numeFisierSimultan(grupa, false);
}

// Unlike urlA3, this changes the first ".pdf" found, not only a final one: "g1.pdf" becomes
// "g1_bis.pdf". A name without ".pdf" is the same for both formats.
QString numeFisierSimultan(const QJsonObject &grupa, bool a3)
{
    QString nume = json::text(grupa, u"sim_fisier");
    if (nume.isEmpty())
        nume = u"simultan.pdf"_s;
    if (a3) {
        const qsizetype at = nume.indexOf(u".pdf"_s);
        if (at >= 0)
            nume.replace(at, 4, u"_bis.pdf"_s);
    }
    return nume;
}

QString textButonGenerare(const QJsonObject &grupa)
{
    return ai(grupa.value(u"sim_a4_exista")) == 1 ? u"Regenerează (clase + simultan, A4 + A3)"_s
                                                   : u"Generează (clase + simultan, A4 + A3)"_s;
}

} // namespace cataloage
