/*
 * Fills the bare ground of a scroll area's viewport from an event filter, which runs before the
 * viewport paints, so the content lands on top.
 */
#include "widgets/fond_viewport.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kit {
namespace {

class FondViewport final : public QObject
{
public:
    explicit FondViewport(QWidget *viewport) : QObject(viewport), m_viewport(viewport)
    {
        // Qt clears nothing behind an opaque widget, so the fill in the filter has to cover the
        // exposed rectangle.
        viewport->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (obj == m_viewport && event->type() == QEvent::Paint) {
            QPainter p(m_viewport);
            p.fillRect(static_cast<QPaintEvent *>(event)->rect(), m_viewport->palette().brush(QPalette::Base));
        }
        return QObject::eventFilter(obj, event);
    }

private:
    QWidget *m_viewport;
};

} // namespace

void fondPropriu(QAbstractScrollArea *zona)
{
    new FondViewport(zona->viewport());
}

} // namespace kit
