#include "widgets/cerc_rotitor.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QIcon arc(const QColor &culoare, int marime, int unghi, qreal dpr)
{
    QPixmap p(QSize(marime, marime) * dpr);
    p.setDevicePixelRatio(dpr);
    p.fill(Qt::transparent);
    QPainter pictor(&p);
    pictor.setRenderHint(QPainter::Antialiasing);
    const qreal grosime = qMax(2.0, marime / 8.0);
    pictor.setPen(QPen(culoare, grosime, Qt::SolidLine, Qt::RoundCap));
    const QRectF cerc(grosime / 2, grosime / 2, marime - grosime, marime - grosime);
    pictor.drawArc(cerc, -unghi * 16, 270 * 16);   // three quarters of a circle, turning clockwise
    return QIcon(p);
}

// A busy filled button keeps a fill that a white ring shows on (the theme's "rotire" rules).
void marcheazaRotire(QAbstractButton *buton, bool rotire)
{
    if (buton->property("rotire").toBool() == rotire)
        return;
    buton->setProperty("rotire", rotire);
    buton->style()->unpolish(buton);
    buton->style()->polish(buton);
}

} // namespace

void cercRotitor(QAbstractButton *buton, bool rotire, const QColor &culoare, int marime)
{
    auto *existenta = buton->findChild<QVariantAnimation *>(u"cercRotitor"_s, Qt::FindDirectChildrenOnly);
    marcheazaRotire(buton, rotire);
    if (!rotire) {
        if (existenta) {
            delete existenta;
            buton->setIcon(QIcon());
        }
        return;
    }
    if (existenta)
        return;
    auto *animatie = new QVariantAnimation(buton);
    animatie->setObjectName(u"cercRotitor"_s);
    animatie->setStartValue(0);
    animatie->setEndValue(360);
    animatie->setDuration(1000);
    animatie->setLoopCount(-1);
    buton->setIcon(arc(culoare, marime, 0, buton->devicePixelRatioF()));
    QObject::connect(animatie, &QVariantAnimation::valueChanged, buton, [buton, culoare, marime](const QVariant &v) {
        buton->setIcon(arc(culoare, marime, v.toInt(), buton->devicePixelRatioF()));
    });
    animatie->start();
}

} // namespace kit
