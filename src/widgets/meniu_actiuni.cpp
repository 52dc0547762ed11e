/*
 * Lets single menu entries carry a text colour and lets a menu set its own entry size. The colour
 * travels as a dynamic property on the action: textInCuloare writes it, culoareText reads it, and
 * initStyleOption copies it into the palette of that entry's style option. Sizes take another
 * path, a proxy style set on the menu alone.
 */
#include "widgets/meniu_actiuni.h"

#include <QAction>
#include <QColor>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace kit {

namespace {

constexpr char kCuloareText[] = "kitCuloareText";

// The application's style with the menu's own entry height and icon size.
class StilIntrari final : public QProxyStyle
{
public:
    StilIntrari(int inaltime, int icon) : m_inaltime(inaltime), m_icon(icon) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return m_icon;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType tip, const QStyleOption *option, const QSize &marime,
                           const QWidget *widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(tip, option, marime, widget);
        const auto *intrare = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // The height is a minimum: for 40 asked, an entry of 24 grows to 40 and one of 48 stays.
        // Separators keep the base style's height.
        if (tip == CT_MenuItem && intrare && intrare->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), m_inaltime));
        return s;
    }

private:
    int m_inaltime;
    int m_icon;
};

} // namespace

void MeniuActiuni::setIntrari(int inaltime, int marimeIcon)
{
    auto *stil = new StilIntrari(inaltime, marimeIcon);
    // setStyle takes no ownership, so the menu becomes the style's parent and deletes it.
    stil->setParent(this);
    setStyle(stil);
}

void MeniuActiuni::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    const QColor c = culoareText(action);
    if (!c.isValid() || !action->isEnabled())
        return;
    // Styles read one of these for an entry's text; the selected entry draws with HighlightedText.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            option->palette.setColor(g, rol, c);
}

void textInCuloare(QAction *actiune, const QColor &culoare)
{
    // An invalid colour stored here leaves the entry drawn as an unmarked one.
    actiune->setProperty(kCuloareText, culoare);
}

QColor culoareText(const QAction *actiune)
{
    // A null action or one never marked gives an empty variant, hence an invalid colour.
    const QVariant v = actiune ? actiune->property(kCuloareText) : QVariant();
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

} // namespace kit
