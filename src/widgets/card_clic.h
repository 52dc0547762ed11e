#pragma once

#include <QFrame>

#include <functional>

class QLayout;

namespace kit {

// A card that reacts to a left click anywhere on it. Its handler may empty the list the
// card stands in (see goleste): the card stays alive until the handler has returned.
class CardClic : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardClic)
public:
    explicit CardClic(QWidget *parent = nullptr);

    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Empties a layout and the layouts inside it. A card may be running its own click
// handler, so its widgets are hidden and detached at once and deleted once control
// returns to the event loop.
void goleste(QLayout *layout);

} // namespace kit
