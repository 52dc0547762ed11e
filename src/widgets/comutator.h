#pragma once

#include <QCheckBox>
#include <QColor>

namespace kit {

// An on/off switch: a rounded track with its knob, in `culoare` when on, grey when off. It is a
// check box underneath (keys, accessibility, `toggled`), drawn as a switch, with no text of
// its own: the line it stands on names what it turns, and its tooltip and accessible name too.
class Comutator final : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Comutator)
public:
    explicit Comutator(QWidget *parent = nullptr, const QColor &culoare = QColor(0xFF1976D2));

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    QColor m_culoare;
};

} // namespace kit
