#include "core/overprint/campuri_plasate.h"

#include "foundation/json_util.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace overprint {

bool campGol(const QJsonObject &camp)
{
    const QJsonValue gol = camp.value(u"gol"_s);
    return gol.isBool() && gol.toBool();
}

const QStringList &ordineGrupeDiploma()
{
    static const QStringList ordine{u"Identitate elev"_s, u"Studii"_s, u"Examen"_s, u"Rezultate & competențe"_s,
                                    u"Diplomă & eliberare"_s, u"Alte câmpuri"_s};
    return ordine;
}

QList<GrupCampuri> grupeazaCampuri(const QList<QJsonObject> &campuri, bool doarGoale, const QStringList &ordineFixa)
{
    QList<GrupCampuri> grupe;
    QHash<QString, std::pair<qsizetype, qsizetype>> unde; // col -> group, field
    for (const QJsonObject &c : campuri) {
        if (doarGoale && !campGol(c))
            continue;
        const QString col = json::textForm(c.value(u"col"_s));
        const QString valoare = json::isAbsent(c.value(u"valoare"_s)) ? QString() : json::textForm(c.value(u"valoare"_s));
        if (const auto it = unde.constFind(col); it != unde.constEnd()) {
            grupe[it->first].campuri[it->second].valoare = valoare;
            continue;
        }
        const QJsonValue g = c.value(u"grup"_s);
        const QString grup = json::isAbsent(g) ? u"Alte câmpuri"_s : json::textForm(g);
        const QJsonValue e = c.value(u"eticheta"_s);
        const QString eticheta = json::isAbsent(e) ? col : json::textForm(e);
        qsizetype gi = 0;
        while (gi < grupe.size() && grupe.at(gi).nume != grup)
            ++gi;
        if (gi == grupe.size())
            grupe.append({grup, {}});
        grupe[gi].campuri.append({col, eticheta, valoare});
        unde.insert(col, {gi, grupe.at(gi).campuri.size() - 1});
    }
    // The fixed groups first; the rest keep the order of their first field.
    std::stable_sort(grupe.begin(), grupe.end(), [&](const GrupCampuri &a, const GrupCampuri &b) {
        const auto rang = [&](const GrupCampuri &g) {
            const qsizetype i = ordineFixa.indexOf(g.nume);
            return i < 0 ? ordineFixa.size() : i;
        };
        return rang(a) < rang(b);
    });
    return grupe;
}

} // namespace overprint
