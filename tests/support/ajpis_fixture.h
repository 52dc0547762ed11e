#pragma once

#include "demo_server/demo_server.h"

#include <QJsonArray>
#include <QList>

namespace ajpis_test {

// The inspectorate locks these rows in the stand-in's store (between a load and a save).
inline void blocheaza(demo::DemoServer &server, const QList<int> &ids)
{
    QJsonArray elevi = server.store().list(QStringLiteral("ajpis"), QStringLiteral("elevi"));
    for (qsizetype i = 0; i < elevi.size(); ++i) {
        QJsonObject r = elevi.at(i).toObject();
        if (ids.contains(r.value(QStringLiteral("id")).toInt())) {
            r.insert(QStringLiteral("blocat"), true);
            elevi.replace(i, r);
        }
    }
    server.store().setList(QStringLiteral("ajpis"), QStringLiteral("elevi"), elevi);
}

} // namespace ajpis_test
