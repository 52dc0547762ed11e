/*
 * Draws a turning arc and swaps it in for a button's icon while work runs. A timer owned by the
 * ring advances the angle and asks for a repaint, and showing or hiding the ring starts or stops
 * it. The swap keeps its state on the button: the ring as a named child, the former icon in a
 * dynamic property.
 */
#include "widgets/inel_progres.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kit {

InelProgres::InelProgres(int diametru, const QColor &culoare, QWidget *parent)
    : QWidget(parent), m_culoare(culoare), m_timer(new QTimer(this))
{
    setObjectName(u"inelProgres"_s);
    setFixedSize(diametru, diametru);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 24 degrees every 40 ms: 15 ticks, or about 600 ms, for a full turn.
        m_unghi = (m_unghi + 24) % 360;
        update();
    });
}

// It turns only while shown: a ring kept hidden for later wakes nothing.
void InelProgres::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void InelProgres::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void InelProgres::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal gros = qMax(2.0, width() / 8.0);
    p.setPen(QPen(m_culoare, gros, Qt::SolidLine, Qt::RoundCap));
    const QRectF r = QRectF(rect()).adjusted(gros, gros, -gros, -gros);
    // Angles count in sixteenths of a degree, counter-clockwise; the minus makes the ring turn
    // clockwise.
    p.drawArc(r, -m_unghi * 16, 270 * 16);
}

void inelInButon(QAbstractButton *buton, bool activ, int diametru, const QColor &culoare)
{
    auto *inel = buton->findChild<InelProgres *>(u"inelProgres"_s, Qt::FindDirectChildrenOnly);
    // A repeated start must stop here, or the blank icon would be saved over the real one.
    if (activ == (inel != nullptr))
        return;
    if (!activ) {
        delete inel;
        buton->setIcon(buton->property("iconInainteDeInel").value<QIcon>());
        return;
    }
    buton->setProperty("iconInainteDeInel", QVariant::fromValue(buton->icon()));
    // A blank icon keeps the text where it was.
    QPixmap gol(buton->iconSize());
    gol.fill(Qt::transparent);
    buton->setIcon(QIcon(gol));
    inel = new InelProgres(diametru, culoare, buton);
    const int y = (buton->height() - diametru) / 2;
    // With text, a ring of 16 in a button 36 high has y = 10 and x = 14.
    inel->move(buton->text().isEmpty() ? (buton->width() - diametru) / 2 : qMax(6, y + 4), y);
    inel->show();
}

} // namespace kit
