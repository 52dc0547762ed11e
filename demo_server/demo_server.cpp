#include "demo_server/demo_server.h"

namespace demo {
DemoServer::DemoServer(QObject *parent) : QObject(parent) {}
quint16 DemoServer::start(quint16) { return 0; }
} // namespace demo
