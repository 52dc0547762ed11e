#include "app/application.h"

#include <QApplication>

int runVeridan3(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}
