/*
 * Reads numbers leniently or strictly as each field needs, and prepares pupil records, without
 * touching any window or stored state.
 */
#include "core/secretariat_documente.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace secretariat_documente {

std::optional<qint64> nrInregistrare(const QString &text)
{
    const QString t = text.trimmed();
    // The digit test turns away "-5" and "+5", which toLongLong would accept. Empty text needs its
    // own test, because all_of is true for it.
    if (t.isEmpty() || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 numar = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(numar) : std::nullopt;
}

qint64 cnpDeTrimis(const QJsonObject &elev)
{
    QString cnp = json::text(elev, u"cnp_elev").trimmed();
    // Only a blank "cnp_elev" gives way to "cnp"; one that is filled but not numeric ends as 0.
    if (cnp.isEmpty())
        cnp = json::text(elev, u"cnp").trimmed();
    bool ok = false;
    const qint64 numar = cnp.toLongLong(&ok);
    return ok && numar > 0 ? numar : 0;
}

int idClasa(const QJsonObject &clasa)
{
    return json::looseInt(clasa.value(u"id_clasa_siiir"), 0);
}

QJsonObject aplicaDenumireClasaCompleta(QJsonObject record, const QJsonObject &clasa)
{
    const QString denumire = json::text(clasa, u"denumire_clasa").trimmed();
    const QJsonValue elev = record.value(u"elev"_s);
    if (denumire.isEmpty() || !elev.isObject())
        return record;
    // toObject() returns a copy, so the changed pupil must be put back into the record.
    QJsonObject e = elev.toObject();
    e.insert(u"nume_clasa"_s, denumire);
    record.insert(u"elev"_s, e);
    return record;
}

} // namespace secretariat_documente
