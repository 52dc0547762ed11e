/*
 * Paints a check box as a switch, straight from its checked, enabled and focus states, with the
 * size hint and the drawing sharing the same track measures.
 */
#include "widgets/comutator.h"

#include <QPainter>

namespace kit {

namespace {
constexpr int kLat = 40;
constexpr int kInalt = 22;
// Room for the focus ring: its line runs 2 px outside the track and is 2 px thick, so it reaches 3
// px out.
constexpr int kMargine = 3;
} // namespace

Comutator::Comutator(QWidget *parent, const QColor &culoare) : QCheckBox(parent), m_culoare(culoare)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Comutator::sizeHint() const
{
    return {kLat + 2 * kMargine, kInalt + 2 * kMargine};
}

void Comutator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF pista(kMargine, (height() - kInalt) / 2.0, kLat, kInalt);
    const bool pornit = isChecked();
    QColor fond = pornit ? m_culoare : QColor(0xFFBDBDBD);
    if (!isEnabled())
        fond.setAlphaF(0.4);
    if (hasFocus()) {
        // The keyboard's place: a ring around the track, as the theme's fields show it.
        p.setPen(QPen(QColor(0xFF1976D2), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pista.adjusted(-2, -2, 2, 2), kInalt / 2.0 + 2, kInalt / 2.0 + 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(pista, kInalt / 2.0, kInalt / 2.0);
    // The knob is 16 px wide with 3 px around it: on a track from 3 to 43 it starts at 6 when off
    // and at 24 when on.
    const double d = kInalt - 6;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(pornit ? pista.right() - 3 - d : pista.left() + 3, pista.top() + 3, d, d));
}

} // namespace kit
