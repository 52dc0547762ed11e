#pragma once

class QAbstractScrollArea;

namespace kit {

// The area's viewport paints its palette's base colour itself and counts as opaque: Qt does not
// count a widget drawn through a style sheet as opaque, so every frame would paint the window's
// ground and the area's own under the whole viewport first, only to cover both. For an area
// whose viewport shows that colour, opaque, wherever its content leaves it bare.
void fondPropriu(QAbstractScrollArea *zona);

} // namespace kit
