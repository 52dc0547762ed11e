/*
 * A looping animation supplies the phase of the cycle, from 0 to 1. Each new value schedules a
 * repaint, which turns the phase into three dot centres. The dots' size, spacing and travel all
 * derive from the widget's height, and showing or hiding the widget starts or stops the animation.
 */
#include "widgets/puncte_saritoare.h"

#include <QPainter>
#include <QtMath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr qreal kIntarziere = 0.16; // of a cycle, between one dot's jump and the next one's
constexpr qreal kSaritura = 0.5;    // the part of a cycle a dot spends in the air

} // namespace

PuncteSaritoare::PuncteSaritoare(int inaltime, const QColor &culoare, QWidget *parent,
                                 std::chrono::milliseconds perioada)
    : QWidget(parent), m_culoare(culoare), m_miscare(new QVariantAnimation(this))
{
    setObjectName(u"puncteSaritoare"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const qreal d = inaltime * 0.4;
    // Centres 1.6 diameters apart make three dots span 1 + 2 * 1.6 = 4.2 diameters: a height of 20
    // gives dots of 8 and a width of 34.
    setFixedSize(qCeil(d * 4.2), inaltime);
    m_miscare->setObjectName(u"miscare"_s);
    m_miscare->setStartValue(0.0);
    m_miscare->setEndValue(1.0);
    m_miscare->setDuration(int(perioada.count()));
    m_miscare->setLoopCount(-1);
    connect(m_miscare, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

qreal PuncteSaritoare::ridicare(int punct, qreal faza)
{
    // fmod keeps the sign, so a negative result is wrapped: dot 2 at phase 0.1 gives -0.22, then
    // 0.78, which is at rest.
    qreal local = std::fmod(faza - punct * kIntarziere, 1.0);
    if (local < 0)
        local += 1.0;
    if (local >= kSaritura)
        return 0.0;
    // Half a sine wave: 0 at take-off, 1 at a local phase of 0.25, back to 0 at 0.5.
    return std::sin(std::numbers::pi * local / kSaritura);
}

// The factor must match the constructor's, or the dots no longer fit the fixed width.
qreal PuncteSaritoare::_diametru() const
{
    return height() * 0.4;
}

qreal PuncteSaritoare::_faza() const
{
    return m_miscare->currentValue().toReal();
}

QPointF PuncteSaritoare::centru(int punct, qreal faza) const
{
    const qreal d = _diametru();
    const qreal x = d / 2 + punct * d * 1.6;
    const qreal jos = height() - d / 2;
    // y grows downwards, so a lift is subtracted: at height 20 the centre goes from 16 up to 4.
    return {x, jos - ridicare(punct, faza) * (height() - d)};
}

// It moves only while shown: an indicator kept hidden between sign-ins wakes nothing.
void PuncteSaritoare::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_miscare->start();
}

void PuncteSaritoare::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_miscare->stop();
}

void PuncteSaritoare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_culoare);
    const qreal r = _diametru() / 2;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(centru(i, _faza()), r, r);
}

} // namespace kit
