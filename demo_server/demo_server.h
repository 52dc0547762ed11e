#pragma once

#include <QObject>

namespace demo {

class DemoServer : public QObject
{
    Q_OBJECT
public:
    explicit DemoServer(QObject *parent = nullptr);
    quint16 start(quint16 port = 0);
};

} // namespace demo
