#include "demo_server/handlers/scoala_identitate.h"

#include "demo_server/demo_store.h"

namespace demo {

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

bool esteScoala(const DemoStore &store, int idUnitate)
{
    return idUnitate == store.document(QStringLiteral("scoala")).value(QLatin1String("id_unitate")).toInt();
}

QString anScolarCurent(const DemoStore &store)
{
    for (const QJsonValue &v : store.list(QStringLiteral("ani_scolari"), QStringLiteral("ani")))
        if (v.toObject().value(QLatin1String("an_curent")).toInt() == 1)
            return v.toObject().value(QLatin1String("an_scolar")).toString();
    return {};
}

} // namespace demo
