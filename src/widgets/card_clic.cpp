#include "widgets/card_clic.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPointer>

namespace kit {

CardClic::CardClic(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CardClic::mouseReleaseEvent(QMouseEvent *event)
{
    // A copy: the handler may redraw the list this card belongs to and so replace onClick.
    const std::function<void()> handler = onClick;
    const bool stanga = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    QPointer<CardClic> self(this);
    QFrame::mouseReleaseEvent(event);
    if (self && handler && stanga)
        handler();
}

void goleste(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            goleste(inner);
        }
        delete item;
    }
}

} // namespace kit
