#include "widgets/card_clic.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A card is a button to assistive technology, named by what it shows.
class AccesibilCardClic final : public QAccessibleWidget
{
public:
    explicit AccesibilCardClic(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !s.isEmpty())
            return s;
        QStringList parti;
        for (const QLabel *l : widget()->findChildren<QLabel *>())
            if (!l->isHidden() && !l->text().isEmpty())
                parti.append(l->text());
        return parti.join(u", "_s);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            if (auto *card = qobject_cast<CardClic *>(widget()); card && card->onClick)
                card->onClick();
    }
};

QAccessibleInterface *fabricaCardClic(const QString &clasa, QObject *obiect)
{
    if (clasa == QLatin1StringView(CardClic::staticMetaObject.className()) && obiect && obiect->isWidgetType())
        return new AccesibilCardClic(static_cast<QWidget *>(obiect));
    return nullptr;
}

} // namespace

CardClic::CardClic(QWidget *parent) : QFrame(parent)
{
    static const bool instalat = [] {
        QAccessible::installFactory(fabricaCardClic);
        return true;
    }();
    Q_UNUSED(instalat);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CardClic::_apasa()
{
    // A copy: the handler may redraw the list this card belongs to and so replace onClick.
    const std::function<void()> handler = onClick;
    if (handler)
        handler();
}

void CardClic::mouseReleaseEvent(QMouseEvent *event)
{
    const bool stanga = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    QPointer<CardClic> self(this);
    QFrame::mouseReleaseEvent(event);
    if (self && stanga)
        _apasa();
}

void CardClic::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            _apasa();
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void CardClic::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF1565C0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

void CardClic::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void CardClic::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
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
