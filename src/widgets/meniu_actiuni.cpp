#include "widgets/meniu_actiuni.h"

#include <QAction>
#include <QColor>
#include <QStyleOptionMenuItem>

namespace kit {

namespace {

constexpr char kCuloareText[] = "kitCuloareText";

} // namespace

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
    actiune->setProperty(kCuloareText, culoare);
}

QColor culoareText(const QAction *actiune)
{
    const QVariant v = actiune ? actiune->property(kCuloareText) : QVariant();
    return v.canConvert<QColor>() ? v.value<QColor>() : QColor();
}

} // namespace kit
