#pragma once

#include "core/json_util.h"

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

// Rows built by the thousand read each key once: found by its Latin-1 name and its text taken
// from the object in place, without a QJsonValue copied out first (what `json::text` gives).
namespace json {

inline QString textCamp(const QJsonObject &object, QLatin1StringView key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return QString();
    return (*it).isString() ? (*it).toString() : textForm(QJsonValue(*it));
}

} // namespace json
