#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

struct UpdateScreenState
{
    bool downloading = false;
    double progress = 0.0;
    std::optional<QString> errorText;
};

// The forced-update screen: the only page while the server demands a newer build.
// Downloads the installer beside the program (else into the user's own folder), checks its publisher signature,
// opens it and asks the user to close the program.
class UpdateScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateScreen)
public:
    // What the screen needs of the world; tests replace each piece.
    struct Deps
    {
        std::function<QCoro::Task<std::optional<QByteArray>>()> download;
        std::function<std::optional<QString>(const QString &path)> verify;   // nothing: signature good
        std::function<bool(const QString &path)> open;
        std::function<void()> quit;
        QString folder;           // the running program's folder
        QString fallbackFolder;   // used only when `folder` cannot be written
        std::chrono::milliseconds pauseBeforeOpen{500};
    };
    static Deps defaultDeps();

    UpdateScreen(int serverVersion, QString serverMessage, Deps deps = defaultDeps(), QWidget *parent = nullptr);
    ~UpdateScreen() override;

    const UpdateScreenState &state() const { return m_state; }
    QDialog *doneDialog() const { return m_doneDialog; }

    static QString installerPath(const QString &folder, int serverVersion);
    static QString progressText(double progress);

signals:
    void stateChanged();

private:
    QCoro::Task<> _downloadUpdate();
    std::optional<QString> verifyAndOpen(const QString &path);
    void setState(const UpdateScreenState &state);
    void showDoneDialog(const QString &path);
    void render();

    const int m_serverVersion;
    const QString m_serverMessage;
    Deps m_deps;
    UpdateScreenState m_state;

    QLabel *m_error = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_button = nullptr;
    QDialog *m_doneDialog = nullptr;
};
