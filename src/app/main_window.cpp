#include "app/main_window.h"

#include "core/app_constants.h"
#include "core/router.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

MainWindow::MainWindow(QWidget *root, std::chrono::milliseconds maximiseAfter, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setMinimumSize(800, 600);
    setWindowTitle(AppConstants::windowTitle());
    setCentralWidget(root);
    QTimer::singleShot(maximiseAfter, this, &MainWindow::maximiseUnlessChanged);
}

void MainWindow::maximiseUnlessChanged()
{
    if (isMaximized() || isMinimized())
        return;
    showMaximized();
    activateWindow();
    raise();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const QPointer<MainWindow> self(this);
    if (m_inchidereAprobata || routerProvider().potPleca([self] {
            if (!self)
                return;
            self->m_inchidereAprobata = true;
            self->close();
        })) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
}
