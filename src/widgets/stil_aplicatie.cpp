#include "widgets/stil_aplicatie.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTableView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

class StilAplicatie final : public QProxyStyle
{
public:
    StilAplicatie() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ScrollBar || !subClip(*option, painter, widget)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(option->rect, Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck) {
            deseneazaBifa(*option, painter);
            return;
        }
        if (element == PE_PanelItemViewRow)
            clipGrila(painter, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // One check box in forms and lists alike, the tick tables' own: filled in the primary
    // colour with a white tick when on, a grey edge on white when off.
    static void deseneazaBifa(const QStyleOption &option, QPainter *painter)
    {
        const bool activ = option.state & State_Enabled;
        const bool bifat = option.state & State_On;
        const bool partial = option.state & State_NoChange;
        const int latura = std::min({option.rect.width(), option.rect.height(), 18});
        QRectF b(0, 0, latura, latura);
        b.moveCenter(QRectF(option.rect).center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (bifat || partial) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(activ ? QColor(0x15, 0x65, 0xC0) : QColor(0xBD, 0xBD, 0xBD));
            painter->drawRoundedRect(b, 2, 2);
            painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            if (partial) {
                painter->drawLine(QPointF(b.left() + 4, b.center().y()), QPointF(b.right() - 4, b.center().y()));
            } else {
                QPainterPath semn;
                semn.moveTo(b.left() + 0.22 * latura, b.center().y() + 0.03 * latura);
                semn.lineTo(b.left() + 0.41 * latura, b.bottom() - 0.22 * latura);
                semn.lineTo(b.right() - 0.19 * latura, b.top() + 0.25 * latura);
                painter->drawPath(semn);
            }
        } else {
            painter->setPen(QPen(activ ? QColor(0x75, 0x75, 0x75) : QColor(0xBD, 0xBD, 0xBD), 1.5));
            painter->setBrush(Qt::white);
            painter->drawRoundedRect(b.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
        }
        painter->restore();
    }

    // One order for every dialog's footer, whatever the desktop: the declining action left of
    // the proceeding one, which closes the row on the right.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData = nullptr) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    // A table paints each cell's panel before its delegate, then its grid with the same painter.
    // The first panel leaves a clip of the whole viewport on it, which changes no pixel.
    static void clipGrila(QPainter *painter, const QWidget *widget)
    {
        const auto *tabel = qobject_cast<const QTableView *>(widget);
        if (!tabel || !tabel->showGrid() || painter->hasClipping() || painter->device() != tabel->viewport())
            return;
        painter->setClipRect(tabel->viewport()->rect());
    }

    // Only on the raster engine and without scaling, where the clip's edges fall on pixels. A
    // bar that fades in draws past its rectangle as it widens.
    bool subClip(const QStyleOptionComplex &bara, const QPainter *painter, const QWidget *widget) const
    {
        const QTransform t = painter->deviceTransform();
        return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
               && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
               && !styleHint(SH_ScrollBar_Transient, &bara, widget);
    }
};

} // namespace

QStyle *stilAplicatie()
{
    return new StilAplicatie;
}

} // namespace kit
