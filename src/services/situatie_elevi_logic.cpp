/*
 * Turns the server's JSON reply into the plain records that the observations report is built from.
 * SituatieDate::fromJson takes the three lists in turn and hands each pupil and observation to its
 * own reader, while the modules are read in place. Broken structure stops the whole reading with
 * AppError, but a bad date or an incomplete module only drops that value.
 */
#include "services/situatie_elevi_logic.h"

#include "core/json_util.h"
#include "platform/system/app_error.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The server writes dates as "yyyy-MM-dd", with or without a time of day.
QDateTime dataIso(const QString &text)
{
    // Three readings are tried in turn: with milliseconds, without them, then as a bare date,
    // which becomes the start of that day in local time. Text that fits none gives an invalid
    // QDateTime, which the callers test.
    QString t = text.trimmed();
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QJsonArray lista(const QJsonObject &json, const QString &cheie)
{
    const QJsonValue v = json.value(cheie);
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        throw AppError(u"Răspuns invalid: „%1” nu este o listă."_s.arg(cheie));
    return v.toArray();
}

QJsonObject obiect(const QJsonValue &v, const QString &cheie)
{
    if (!v.isObject())
        throw AppError(u"Răspuns invalid: o intrare din „%1” nu este un obiect."_s.arg(cheie));
    return v.toObject();
}

QString text(const QJsonObject &json, QStringView cheie)
{
    return json::textForm(json.value(cheie));
}

} // namespace

ObsElev ObsElev::fromJson(const QJsonObject &json)
{
    ObsElev e;
    e.cnp = text(json, u"cnp");
    e.nume = text(json, u"nume");
    e.clasa = text(json, u"clasa");
    const QJsonValue status = json.value(u"status_elev");
    // A missing status counts as active; one that is present must read exactly "1".
    e.activ = json::isAbsent(status) || json::textForm(status) == u"1"_s;
    return e;
}

ObsSituatie ObsSituatie::fromJson(const QJsonObject &json)
{
    ObsSituatie o;
    o.cnpDestinatar = text(json, u"elev_cnp");
    o.tip = json.contains(u"tip") ? text(json, u"tip") : u"mesaj"_s;
    o.emoji = text(json, u"emoji");
    o.categorie = text(json, u"categorie");
    o.mesaj = text(json, u"mesaj");
    o.profesor = text(json, u"profesor");
    o.disciplina = text(json, u"disciplina");
    const QDateTime dt = dataIso(text(json, u"data"));
    // An unreadable date leaves `data` empty and keeps the record.
    if (dt.isValid())
        o.data = dt;
    return o;
}

SituatieDate SituatieDate::fromJson(const QJsonObject &json)
{
    SituatieDate s;
    for (const QJsonValue &v : lista(json, u"module"_s)) {
        // An entry that is not an object becomes an empty one here, so it fails the number test
        // below and is skipped instead of throwing.
        const QJsonObject m = v.toObject();
        bool ok = false;
        const int nr = text(m, u"nr").trimmed().toInt(&ok);
        const QDateTime start = dataIso(text(m, u"start"));
        const QDateTime stop = dataIso(text(m, u"stop"));
        if (ok && start.isValid() && stop.isValid())
            s.module.append({nr, start.date(), stop.date()});
    }
    for (const QJsonValue &v : lista(json, u"elevi"_s))
        s.elevi.append(ObsElev::fromJson(obiect(v, u"elevi"_s)));
    for (const QJsonValue &v : lista(json, u"observatii"_s))
        s.observatii.append(ObsSituatie::fromJson(obiect(v, u"observatii"_s)));
    return s;
}
