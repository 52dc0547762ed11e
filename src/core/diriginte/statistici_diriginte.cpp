/*
 * Works out the class, unit, school year and county ids that a report is tied to, in two steps.
 * `dinVerificare` reads the tutor check's JSON reply and must come first, since `completeaza`
 * matches on the `siiirClasa` it sets. Unit and year are sought in the chosen class, then in the
 * reply itself, then in the teacher's classes; the county comes from the last source only.
 */
#include "core/diriginte/statistici_diriginte.h"

#include "core/diriginte/diriginte_reguli.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace statistici_diriginte {
namespace {

// An integer as it is, or a decimal text; nothing otherwise.
std::optional<int> intStatistici(const QJsonValue &v)
{
    // toInteger() gives 0 for a number with a fraction, so 7.5 fails the comparison and goes on to
    // the text path, while 7 is returned here.
    if (v.isDouble() && v.toDouble() == double(v.toInteger()))
        return int(v.toInteger());
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QJsonValue> prezent(const QJsonObject &a, const QJsonObject &b, const QString &cheie)
{
    for (const QJsonObject *o : {&a, &b})
        if (!json::isAbsent(o->value(cheie)))
            return o->value(cheie);
    return std::nullopt;
}

} // namespace

std::optional<ClasaRaport> dinVerificare(const QJsonObject &raspuns, std::optional<int> aleasa)
{
    // Needs a JSON true: the text "true" or the number 1 does not pass.
    if (raspuns.value(u"is_diriginte"_s) != QJsonValue(true))
        return std::nullopt;
    ClasaRaport out;
    out.clase = diriginte::claseDin(raspuns.value(u"clase"_s));
    QJsonObject clasa;
    if (!out.clase.isEmpty()) {
        clasa = out.clase.first();
        // Without a match the first class stays. A class whose id cannot be read does not equal a
        // given `aleasa`.
        for (const QJsonObject &c : out.clase)
            if (aleasa && intStatistici(c.value(u"clasa_siiir"_s)) == aleasa) {
                clasa = c;
                break;
            }
        out.idClasaAleasa = intStatistici(clasa.value(u"clasa_siiir"_s));
    }
    // With no classes `clasa` is an empty object, so these lookups fall through to the reply.
    if (const auto siiir = prezent(clasa, raspuns, u"clasa_siiir"_s))
        out.siiirClasa = json::textForm(*siiir);
    if (const auto unitate = prezent(clasa, raspuns, u"id_unit_sc"_s))
        out.idUnitate = intStatistici(*unitate);
    if (const auto an = prezent(clasa, raspuns, u"anull"_s))
        out.idAnScolar = intStatistici(*an);
    // The chosen class's name, else the reply's, else "Clasa " and the SIIIR id.
    const QString nume = json::text(clasa, u"clasa_denumire");
    const QString numeRaspuns = json::text(raspuns, u"clasa_denumire");
    out.numeClasa = !nume.isEmpty() ? nume
        : !numeRaspuns.isEmpty()    ? numeRaspuns
                                    : u"Clasa "_s + out.siiirClasa.value_or(QString());
    return out;
}

void completeaza(ClasaRaport &clasa, const QList<ClassRoom> &claseProfesor)
{
    for (const ClassRoom &c : claseProfesor) {
        // Compared as decimal text, so 12 matches "12" but not "012".
        if (!clasa.siiirClasa || !c.numar_clasa || QString::number(*c.numar_clasa) != *clasa.siiirClasa)
            continue;
        // The county is overwritten even with an empty value, whereas a unit or year already known
        // is kept.
        clasa.idJudet = c.judet;
        if (!clasa.idUnitate)
            clasa.idUnitate = c.id_unit_sc;
        if (!clasa.idAnScolar)
            clasa.idAnScolar = c.anull;
        return;
    }
    clasa.idJudet = claseProfesor.isEmpty() ? std::nullopt : claseProfesor.first().judet;
}

} // namespace statistici_diriginte
