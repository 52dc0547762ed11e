#pragma once

#include "demo_server/demo_server.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <utility>

// What the canteen's screen tests share: how many requests of an action the stand-in got,
// and the newest snack bar's text with its colour.
namespace cantina_test {

inline int cereri(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

inline std::pair<QString, QString> snack(QWidget *root)
{
    const QList<QLabel *> toate = root->findChildren<QLabel *>(QStringLiteral("snack"));
    if (toate.isEmpty())
        return {};
    const QString stil = toate.last()->styleSheet();
    return {toate.last()->text(), stil.mid(stil.indexOf(u'#'), 7)};
}

} // namespace cantina_test
