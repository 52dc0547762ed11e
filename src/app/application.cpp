#include "app/application.h"

#include "app/main_window.h"
#include "app/sign_in_probe.h"
#include "app/startup.h"
#include "app/veridan3_app.h"

#include <QApplication>

int runVeridan3(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startup::prepareProcess(app);
    MainWindow window(new Veridan3App);
    startup::exitAtSignInWhenAsked(&window);
    window.show();
    startup::startBackgroundServices();
    return app.exec();
}
