/*
 * Delegates the reading of an absence's excused flag to the shared record-book rule and reorders
 * year-first day text for display.
 */
#include "services/absenta_motivata.h"

#include "core/diriginte/carnet_elev_logic.h"

#include <QJsonValue>
#include <QStringList>

using namespace Qt::StringLiterals;

bool absentaMotivata(const QJsonValue &motivat)
{
    return carnet_elev::motivata(motivat);
}

QString dataAfisata(const QString &data)
{
    const QStringList parts = data.split(u'-');
    if (parts.size() != 3)
        return data;
    return parts[2] + u'.' + parts[1] + u'.' + parts[0];
}
