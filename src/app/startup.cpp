/*
 * Prepares what holds for the whole process around the main window. prepareProcess sets the
 * application's identity and version, installs the application-wide language and widget rules, and
 * ends by calling applyTheme for the look. startBackgroundServices stands apart: it starts its
 * work and returns without waiting for the result.
 */
#include "app/startup.h"

#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/certificate_server.h"
#include "core/descarcare_pdf.h"
#include "platform/ui/romanian_locale.h"
#include "services/clopotel_service.h"
#include "widgets/nume_accesibil.h"
#include "widgets/regula_dialog.h"
#include "widgets/reguli_tastatura.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <qcoro/qcorotask.h>

namespace startup {

void prepareProcess(QApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Veridan"));
    QCoreApplication::setApplicationName(QStringLiteral("veridan3"));
    CertificateServer::activeaza();
    AppConstants::initVersionFromPackage();
    QCoreApplication::setApplicationVersion(AppConstants::version);
    platform::installRomanianLocale(app);
    kit::instaleazaRegulaDialog();
    kit::instaleazaNumeAccesibile();
    kit::instaleazaReguliTastatura();

    applyTheme(app);
}

void applyTheme(QApplication &app)
{
    // The font files are registered before the family is asked for by name; on a machine without
    // Roboto, Qt would otherwise substitute another family.
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/Roboto.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/Roboto-Bold.ttf"));
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    const AppTheme &theme = AppTheme::light();
    QApplication::setStyle(kit::stilAplicatie());
    QApplication::setPalette(theme.palette);
    QApplication::setPalette(theme.headingPalette, "QHeaderView");
    app.setStyleSheet(theme.styleSheet);
    kit::instaleazaTema();
}

void startBackgroundServices()
{
    // Downloaded catalogues and announcements are for a look now, not for keeping.
    descarcare_pdf::curataFolderTemporar();
    // The bell rings whether or not a screen is open; a failure at its start stays quiet.
    []() -> QCoro::Task<> {
        // The lambda captures nothing, because it is destroyed at the end of this statement while
        // its coroutine may still be suspended; a capture read after the co_await would dangle.
        try {
            co_await ClopotelService::instanta().initializeaza();
        } catch (...) {
        }
    }();
}

} // namespace startup
