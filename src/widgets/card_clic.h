#pragma once

#include <QFrame>

#include <functional>

class QLayout;

namespace kit {

// A card that reacts to a left click anywhere on it, and to Enter or Space when it has the
// focus (Tab reaches it; an outline shows it). Its handler may empty the list the card
// stands in (see goleste): the card stays alive until the handler has returned. A screen
// reader sees a button named by its accessible name, or else by its labels' texts.
class CardClic : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardClic)
public:
    explicit CardClic(QWidget *parent = nullptr);

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void _apasa();
};

// Empties a layout and the layouts inside it. A card may be running its own click
// handler, so its widgets are hidden and detached at once and deleted once control
// returns to the event loop.
void goleste(QLayout *layout);

} // namespace kit
