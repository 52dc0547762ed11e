#include "app/application.h"

#include "app/main_window.h"
#include "app/sign_in_probe.h"
#include "app/startup.h"
#include "app/veridan3_app.h"

#include <QApplication>

namespace {

int porneste(int argc, char *argv[], bool panaLaAutentificare)
{
    QApplication app(argc, argv);
    startup::prepareProcess(app);
    MainWindow window(new Veridan3App);
    if (panaLaAutentificare)
        startup::exitAtSignIn(&window);
    window.show();
    startup::startBackgroundServices();
    return app.exec();
}

} // namespace

int runVeridan3(int argc, char *argv[])
{
    return porneste(argc, argv, false);
}

int runVeridan3PanaLaAutentificare(int argc, char *argv[])
{
    return porneste(argc, argv, true);
}
