#pragma once

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QStackedLayout;

// What the root view knows of the version gate.
struct Veridan3AppState
{
    bool checking = true;
    bool needsUpdate = false;
    int serverVersion = 0;
    QString serverMessage;

    // Reads the gate's "data": only the JSON value true demands an update; a
    // "versiune_server" that is not an integer means the reply cannot be trusted.
    static Veridan3AppState fromVersionReply(const QJsonObject &data);
};

// The root view: asks the server once whether this build may still run, then shows
// either the forced-update screen, as the only page, or the router.
class Veridan3App final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Veridan3App)
public:
    using VersionCheck = std::function<QCoro::Task<QJsonObject>(int buildNumber)>;

    explicit Veridan3App(QWidget *parent = nullptr, VersionCheck check = {});
    ~Veridan3App() override;

    const Veridan3AppState &state() const { return m_state; }
    // "checking", "update" or "router": the face on screen.
    QString face() const;

signals:
    void faceChanged();

private:
    QCoro::Task<> _checkVersion();
    void setState(Veridan3AppState state);

    VersionCheck m_check;
    Veridan3AppState m_state;
    QStackedLayout *m_faces;
    QWidget *m_checkingPage;
    QWidget *m_face = nullptr;
};
