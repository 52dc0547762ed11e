#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

// What the forum's screens share: the notice colours and a network image that goes through
// the forum service (identity headers only to the configured server).
namespace forum_ui {

inline const QColor kVerdeForum{0x2E, 0x7D, 0x32};
inline const QColor kRosuForum{0xC6, 0x28, 0x28};
inline const QColor kPortocaliuForum{0xEF, 0x6C, 0x00};

void succes(QWidget *host, const QString &text);
void eroare(QWidget *host, const QString &text);
void avertizare(QWidget *host, const QString &text);

// An attached image read through the forum service; nothing when it cannot be fetched or read.
QCoro::Task<std::optional<QPixmap>> imagine(QString url);

// An attached image fetched from `url`: a progress text while it loads, the broken-image
// icon when it cannot be loaded (or the address is not the server's); scaled to cover or
// to fit its area.
class ImagineForum final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagineForum)
public:
    ImagineForum(const QString &url, bool acopera, QWidget *parent);

    bool incarcata() const { return !m_imagine.isNull(); }
    bool esuata() const { return m_esuat; }
    const QPixmap &imagine() const { return m_imagine; }

Q_SIGNALS:
    void gata();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _arata();

    QPixmap m_imagine;
    bool m_acopera;
    bool m_esuat = false;
};

} // namespace forum_ui
