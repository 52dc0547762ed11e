/*
 * Reads a reply's verdict strictly: a missing "success", a 1 or a "true" text counts as a refusal,
 * and a "message" that is not a text gives "Eroare".
 */
#include "core/contracte/raspuns_acceptat.h"

#include "foundation/api_errors.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace contracte {

bool acceptat(const QJsonObject &raspuns)
{
    return raspuns.value(u"success"_s) == QJsonValue(true);
}

QString textRefuz(const QJsonObject &raspuns)
{
    const QString mesaj = raspuns.value(u"message"_s).toString();
    return mesaj.isEmpty() ? u"Eroare"_s : mesaj;
}

void cereAcceptat(const QJsonObject &raspuns)
{
    if (!acceptat(raspuns))
        throw ApiMesajError(textRefuz(raspuns));
}

} // namespace contracte
