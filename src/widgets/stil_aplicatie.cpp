#include "widgets/stil_aplicatie.h"

#include "core/app_theme.h"
#include "widgets/delegat_celula.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

class StilAplicatie final : public QProxyStyle
{
public:
    StilAplicatie() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck) {
            deseneazaBifa(*option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // A scroll bar's handle darker than its track: the style's own draws a white handle
        // between two grey stretches of track, which read as two handles.
        if (const auto *bara = qstyleoption_cast<const QStyleOptionSlider *>(option);
            control == CC_ScrollBar && bara && (bara->subControls & SC_ScrollBarSlider)) {
            QStyleOptionSlider restul = *bara;
            restul.subControls &= ~SC_ScrollBarSlider;
            QProxyStyle::drawComplexControl(control, &restul, painter, widget);
            QStyleOptionSlider maner = *bara;
            maner.subControls = SC_ScrollBarSlider;
            maner.palette.setColor(QPalette::Button, QColor(0xC4, 0xC4, 0xC4));
            QProxyStyle::drawComplexControl(control, &maner, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *antet = qstyleoption_cast<const QStyleOptionHeader *>(option);
        if (element == CE_HeaderSection && antet) {
            // A flat band in the heading's button colour, a faint line between the headings.
            painter->fillRect(option->rect, option->palette.brush(QPalette::Button));
            if (antet->orientation == Qt::Horizontal) {
                QColor linie = option->palette.color(QPalette::ButtonText);
                linie.setAlphaF(0.2f);
                painter->fillRect(QRect(option->rect.right(), option->rect.top(), 1, option->rect.height()), linie);
            }
            return;
        }
        if (element == CE_HeaderLabel && antet) {
            // The title bold, and cut to its room in that face.
            QStyleOptionHeaderV2 eticheta;
            if (const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option))
                eticheta = *v2;
            else
                static_cast<QStyleOptionHeader &>(eticheta) = *antet;
            const QFont bold = fontAntet(painter->font());
            eticheta.fontMetrics = QFontMetrics(bold);
            painter->save();
            painter->setFont(bold);
            QProxyStyle::drawControl(element, &eticheta, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (element) {
        case SE_HeaderLabel:
            if (foaieAntet(widget))
                break;
            return QProxyStyle::subElementRect(element, option, widget).adjusted(kSpatiuAntet, 0, -kSpatiuAntet, 0);
        case SE_ItemViewItemCheckIndicator:
        case SE_ItemViewItemDecoration:
        case SE_ItemViewItemText:
        case SE_ItemViewItemFocusRect:
            if (const auto *celula = qstyleoption_cast<const QStyleOptionViewItem *>(option);
                celula && qobject_cast<const QTableView *>(widget)) {
                // A table's cell: its content inset, its ground the whole cell.
                const int spatiu = spatiuCelule(widget).value_or(0);
                QStyleOptionViewItem interior = *celula;
                interior.rect.adjust(spatiu, 0, -spatiu, 0);
                return QProxyStyle::subElementRect(element, &interior, widget);
            }
            break;
        default:
            break;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &marime,
                           const QWidget *widget) const override
    {
        if (type == CT_HeaderSection) {
            if (const auto *antet = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
                QStyleOptionHeader bold = *antet;
                bold.fontMetrics = QFontMetrics(fontAntet(widget ? widget->font() : QFont()));
                const QSize continut = QProxyStyle::sizeFromContents(type, &bold, marime, widget);
                // A screen's own sheet for its headings gives their room itself.
                return foaieAntet(widget) ? continut
                                          : continut + QSize(2 * kSpatiuAntet + 1, 2 * kSpatiuVerticalAntet);
            }
        }
        if (type == CT_ItemViewItem && qobject_cast<const QTableView *>(widget)) {
            if (const auto *celula = qstyleoption_cast<const QStyleOptionViewItem *>(option)) {
                // A wrapped text takes its lines at the width inside the room; a column sized to
                // its cells has the theme's room to spare beside them.
                const int spatiu = spatiuCelule(widget).value_or(0);
                QStyleOptionViewItem interior = *celula;
                interior.rect.adjust(spatiu, 0, -spatiu, 0);
                return QProxyStyle::sizeFromContents(type, &interior, marime, widget)
                       + QSize(2 * spatiuCelule(widget).value_or(kRezervaColoana), 0);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, marime, widget);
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
    // What a column sized to its cells keeps to spare beside them, each side, in the theme.
    static constexpr int kRezervaColoana = 12;
    // A heading's room left and right of its title, and above and below.
    static constexpr int kSpatiuAntet = 12;
    static constexpr int kSpatiuVerticalAntet = 8;

    // Whether the heading's sheet, or its table's, has a rule of its own for its sections.
    static bool foaieAntet(const QWidget *antet)
    {
        for (const QWidget *w = antet; w; w = w == antet ? w->parentWidget() : nullptr)
            if (w->styleSheet().contains(u"::section"))
                return true;
        return false;
    }

    static QFont fontAntet(QFont font)
    {
        font.setBold(true);
        return font;
    }
};

} // namespace

QStyle *stilAplicatie()
{
    return new StilAplicatie;
}

namespace {

QString foaieBanda(const QString &marime, const QString &reguli, const QColor &fond)
{
    return u"QHeaderView::section{background:%1;color:white;font-weight:bold;%2padding:8px 12px;"
           u"border:none;border-right:1px solid rgba(255,255,255,0.2);"_s.arg(
               (fond.isValid() ? fond : AppTheme::tableHeading).name(), marime)
           + reguli + u'}';
}

} // namespace

QString foaieAntet(const QString &reguli, const QColor &fond)
{
    return foaieBanda(u"font-size:12px;"_s, reguli, fond);
}

void antetLaMarime(QHeaderView *antet, qreal marime, const QString &reguli, const QColor &fond)
{
    // A sheet's size would win over the header's own face, and a sheet's px has no fraction.
    antet->setStyleSheet(foaieBanda(QString(), reguli, fond));
    fontLaMarime(antet, marime, Greutate::bold);
}

} // namespace kit
