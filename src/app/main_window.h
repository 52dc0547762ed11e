#pragma once

#include <QMainWindow>

#include <chrono>

class Veridan3App;

// The program's one window: at least 800 × 600, titled with the version, maximised
// and focused shortly after it appears unless the user already changed its state.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    explicit MainWindow(QWidget *root, std::chrono::milliseconds maximiseAfter = std::chrono::milliseconds{1500},
                        QWidget *parent = nullptr);

protected:
    // Closing the window leaves every page: unsaved changes are asked about first.
    void closeEvent(QCloseEvent *event) override;

private:
    void maximiseUnlessChanged();

    bool m_inchidereAprobata = false;
};
