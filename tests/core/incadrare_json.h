#pragma once

// Records and row lists of the staff-allocation tests, written as JSON.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace incadrare_test {

inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QList<QJsonObject> randuri(const char *json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray(json)).array())
        out.append(v.toObject());
    return out;
}

} // namespace incadrare_test
