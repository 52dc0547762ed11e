#include "widgets/snack_bar.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

SnackBar::SnackBar(QWidget *host, const QString &text, const QColor &fond, const Actiune &actiune, int ms)
    : QLabel(host), m_actiune(actiune.laApasare)
{
    setObjectName(u"snack"_s);
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    const QColor culoare = fond.isValid() ? fond : QColor(0x32, 0x32, 0x32);
    setStyleSheet(u"background:%1;color:white;padding:12px 16px;border-radius:4px;"_s.arg(culoare.name()));
    if (!actiune.text.isEmpty()) {
        m_buton = new QPushButton(actiune.text, this);
        m_buton->setObjectName(u"actiuneSnack"_s);
        m_buton->setCursor(Qt::PointingHandCursor);
        m_buton->setStyleSheet(u"QPushButton{background:transparent;color:white;font-weight:bold;min-width:0;"
                               u"min-height:0;padding:6px 10px;border:none;border-radius:4px;}"
                               u"QPushButton:hover{background:rgba(255,255,255,0.15);}"_s);
        m_buton->adjustSize();
        setContentsMargins(0, 0, m_buton->width() + 8, 0);
        connect(m_buton, &QPushButton::clicked, this, [this] {
            // The handler may open a file or a screen; the bar goes either way.
            const std::function<void()> fn = m_actiune;
            hide();
            deleteLater();
            if (fn)
                fn();
        });
    }
    const int latime = std::min(host->width() - 32, 560);
    setFixedWidth(std::max(latime, 200));
    // The sheet's padding counts only once it is applied.
    ensurePolished();
    if (m_buton)
        setMinimumHeight(m_buton->height() + 8);
    adjustSize();
    move((host->width() - width()) / 2, host->height() - height() - 16);
    // One message at a time: a newer one takes the place of those still shown, which would
    // otherwise show around its edges.
    for (SnackBar *alta : host->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly))
        if (alta != this)
            alta->hide();
    show();
    raise();
    if (ms > kPersistent)
        QTimer::singleShot(ms, this, &QObject::deleteLater);
}

void SnackBar::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _aseaza();
}

void SnackBar::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        hide();
        deleteLater();
    }
}

void SnackBar::_aseaza()
{
    if (m_buton)
        m_buton->move(width() - m_buton->width() - 8, (height() - m_buton->height()) / 2);
}

SnackBar *snack(QWidget *host, const QString &text, const QColor &fond, int ms)
{
    return host ? new SnackBar(host, text, fond, {}, ms) : nullptr;
}

SnackBar *snack(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond, int ms)
{
    return host ? new SnackBar(host, text, fond, actiune, ms) : nullptr;
}

SnackBar *snackCuInchidere(QWidget *host, const QString &text, const QColor &fond, int ms)
{
    SnackBar *bara = snack(host, text, SnackBar::Actiune{u"✕"_s, {}}, fond, ms);
    if (bara) {
        bara->buton()->setObjectName(u"inchideSnack"_s);
        bara->buton()->setToolTip(u"Închide"_s);
    }
    return bara;
}

} // namespace kit
