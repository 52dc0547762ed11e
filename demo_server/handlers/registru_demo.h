#pragma once

#include "demo_server/demo_server.h"

#include <QJsonArray>

#include <functional>

namespace demo {

// The registry's handlers are given the request and the registry session.
using RegistruHandler = std::function<Reply(Request &, const Session &)>;
// Signed in with the registry's own token and past a pending demand for a new password.
Handler registruGata(DemoServer *server, RegistruHandler handler);
// The account whose e-mail matches, letter case and outer blanks ignored; empty when none.
QJsonObject registruContDupaEmail(const Request &request, const QString &email);
// The register's own demo entries, as the first read of a store seeds them.
QJsonArray registruDocumenteDemo();
// The accounts, the years and the slots.
void registerRegistruConturiHandlers(DemoServer &server);

} // namespace demo
