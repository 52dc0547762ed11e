#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// A JSON record kept in the services' test data folder.
inline QJsonObject fixture(const QString &name)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/services/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QJsonDocument::fromJson(f.readAll()).object();
}
