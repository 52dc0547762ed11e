#pragma once

// What the transcript screens' tests read back: the snack bars on a host and the requests
// of one action that the stand-in received.

#include "demo_server/demo_server.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace fm_test {

inline QStringList snackuri(QWidget *host)
{
    QStringList out;
    for (QLabel *l : host->findChildren<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly))
        out.append(l->text());
    return out;
}

inline int cereri(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

} // namespace fm_test
