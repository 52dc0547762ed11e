#include "widgets/stil_aplicatie.h"

#include <QPaintEngine>
#include <QPainter>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTableView>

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
        if (element == PE_PanelItemViewRow)
            clipGrila(painter, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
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
