#include "core/cert_competente/grila_cap3.h"

#include "foundation/json_util.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QStringList texteGrila(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out.append(json::textForm(e));
    return out;
}

QJsonArray trimGrila(const QStringList &texte)
{
    QJsonArray out;
    for (const QString &t : texte)
        out.append(t.trimmed());
    return out;
}

} // namespace

GrilaCap3 GrilaCap3::citeste(const QJsonObject &grila)
{
    GrilaCap3 g;
    g.titlu = json::textForm(grila.value(u"titlu"_s));
    g.coloane = texteGrila(grila.value(u"coloane"_s));
    for (const QJsonValue &r : grila.value(u"randuri"_s).toArray()) {
        const QJsonObject rand = r.toObject();
        g.randuri.append({json::textForm(rand.value(u"nivel"_s)), texteGrila(rand.value(u"celule"_s))});
    }
    return g;
}

QJsonObject GrilaCap3::json() const
{
    QJsonArray randuriJson;
    for (const Rand &r : randuri)
        randuriJson.append(QJsonObject{{u"nivel"_s, r.nivel.trimmed()}, {u"celule"_s, trimGrila(r.celule)}});
    return QJsonObject{{u"titlu"_s, titlu.trimmed()}, {u"coloane"_s, trimGrila(coloane)}, {u"randuri"_s, randuriJson}};
}

QString GrilaCap3::etichetaCelula(int i) const
{
    if (i + 1 < coloane.size())
        return coloane.at(i + 1).trimmed();
    return u"Descriptor "_s + QString::number(i + 1);
}
