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

JsonOrdonat GrilaCap3::json() const
{
    JsonOrdonat randuriJson = JsonOrdonat::lista();
    for (const Rand &r : randuri) {
        JsonOrdonat rand = JsonOrdonat::obiect();
        rand.set(u"nivel"_s, r.nivel.trimmed());
        rand.set(u"celule"_s, QJsonValue(trimGrila(r.celule)));
        randuriJson.append(std::move(rand));
    }
    JsonOrdonat out = JsonOrdonat::obiect();
    out.set(u"titlu"_s, titlu.trimmed());
    out.set(u"coloane"_s, QJsonValue(trimGrila(coloane)));
    out.set(u"randuri"_s, std::move(randuriJson));
    return out;
}

QString GrilaCap3::etichetaCelula(int i) const
{
    if (i + 1 < coloane.size())
        return coloane.at(i + 1).trimmed();
    return u"Descriptor "_s + QString::number(i + 1);
}
