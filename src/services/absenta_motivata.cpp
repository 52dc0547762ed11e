#include "services/absenta_motivata.h"

#include <QJsonValue>
#include <QStringList>

using namespace Qt::StringLiterals;

bool absentaMotivata(const QJsonValue &motivat)
{
    if (motivat.isBool())
        return motivat.toBool();
    if (motivat.isDouble())
        return motivat.toDouble() == 1.0;
    if (motivat.isString())
        return motivat.toString() == u"1"_s;
    return false;
}

QString dataAfisata(const QString &data)
{
    const QStringList parts = data.split(u'-');
    if (parts.size() != 3)
        return data;
    return parts[2] + u'.' + parts[1] + u'.' + parts[0];
}
