/*
 * Shapes JSON values into text the tabs can list directly. Units are sorted into funder groups,
 * each unit becoming one line through linieUnitate, and a group's title counts the lines it holds.
 */
#include "core/mru/taburi_judet.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace taburi_judet {

bool listaDeschisa(qsizetype intrari)
{
    return intrari >= 1 && intrari <= 30;
}

QStringList nume(const QJsonValue &lista)
{
    QStringList rezultat;
    for (const QJsonValue &v : lista.toArray())
        rezultat.append(json::textForm(v));
    return rezultat;
}

QString GrupFinantator::titlu() const
{
    return eticheta + u" — "_s + QString::number(linii.size()) + u" unități"_s;
}

QList<GrupFinantator> grupuri(const QList<QJsonObject> &unitati)
{
    QList<GrupFinantator> rezultat{
        {u"CL"_s, u"CL — finanțate de Consiliul Local (învățământ de masă)"_s, false, {}},
        {u"CJ"_s, u"CJ — finanțate de Consiliul Județean (special + CJRAE)"_s, true, {}},
        {u"ME"_s, u"ME — finanțate de Ministerul Educației (ISJ, CCD, palate, CSS, CEX)"_s, true, {}},
    };
    // A unit whose code matches none of the three groups joins no list, so the titles can add up
    // to fewer units than came in.
    for (const QJsonObject &u : unitati) {
        const QString grup = json::text(u, u"grup");
        for (GrupFinantator &g : rezultat) {
            if (g.cod == grup)
                g.linii.append(linieUnitate(u));
        }
    }
    return rezultat;
}

QString linieUnitate(const QJsonObject &unitate)
{
    QString t = json::text(unitate, u"unitate");
    const QString subgrup = json::text(unitate, u"subgrup");
    // Without a subgroup its separator goes too, so the name is followed directly by "mediu".
    if (!subgrup.isEmpty())
        t += u"  ·  "_s + subgrup;
    return t + u"  ·  "_s + json::text(unitate, u"mediu");
}

} // namespace taburi_judet
