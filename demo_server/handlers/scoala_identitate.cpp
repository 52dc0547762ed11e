/*
 * Reads the school's identity from the "scoala" document on each call and answers from it who the
 * unit is and what its printouts say. dateUnitateDocumente starts from that identity and lays the
 * saved transcript data over it, while esteScoala compares only the unit id. Nothing is cached
 * here, so a changed document shows at the next call.
 */
#include "demo_server/handlers/scoala_identitate.h"

#include "demo_server/demo_store.h"

#include <QJsonArray>

namespace demo {

// A missing key leaves its field empty, or the id at 0, with no error raised.
ScoalaIdentitate identitateScoala(const DemoStore &store)
{
    const QJsonObject d = store.document(QStringLiteral("scoala"));
    const auto t = [&d](const char *cheie) { return d.value(QLatin1String(cheie)).toString(); };
    ScoalaIdentitate s;
    s.idUnitate = d.value(QLatin1String("id_unitate")).toInt();
    s.denumire = t("denumire");
    s.adresa = t("adresa");
    s.cif = t("cif");
    s.telefon = t("telefon");
    s.email = t("email");
    s.directorTitlu = t("director_titlu");
    s.director = t("director");
    s.secretarSef = t("secretar_sef");
    s.contabil = t("contabil");
    return s;
}

QJsonObject dateUnitateDocumente(const DemoStore &store)
{
    const ScoalaIdentitate s = identitateScoala(store);
    QJsonObject date{{QStringLiteral("director"), s.directorCuTitlu()},
                     {QStringLiteral("secretar"), s.secretarSef},
                     {QStringLiteral("antet"), QString(s.adresa + QStringLiteral(", tel. ") + s.telefon + QStringLiteral(", ") + s.email)},
                     {QStringLiteral("minister"), QStringLiteral("MINISTERUL EDUCAȚIEI")},
                     {QStringLiteral("cif"), s.cif}};
    // Only the keys already in date are looked up, so other keys of a saved row never reach the
    // result. A blank saved value leaves the identity's own, and among several rows of this unit
    // the last one with a value wins.
    for (const QJsonValue &v : store.list(QStringLiteral("foi_matricole"), QStringLiteral("date_unitate"))) {
        const QJsonObject rand = v.toObject();
        if (rand.value(QLatin1String("id_unit_sc")).toInt() != s.idUnitate)
            continue;
        for (auto it = date.begin(); it != date.end(); ++it)
            if (!rand.value(it.key()).toString().trimmed().isEmpty())
                *it = rand.value(it.key());
    }
    return date;
}

bool esteScoala(const DemoStore &store, int idUnitate)
{
    return idUnitate == store.document(QStringLiteral("scoala")).value(QLatin1String("id_unitate")).toInt();
}

// Gives an empty string when no year has "an_curent" equal to 1; the first such year wins.
QString anScolarCurent(const DemoStore &store)
{
    for (const QJsonValue &v : store.list(QStringLiteral("ani_scolari"), QStringLiteral("ani")))
        if (v.toObject().value(QLatin1String("an_curent")).toInt() == 1)
            return v.toObject().value(QLatin1String("an_scolar")).toString();
    return {};
}

} // namespace demo
