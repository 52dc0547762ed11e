#pragma once

class QStyle;

namespace kit {

// The program's style: Fusion, with its scroll bars painted under a clip of their own
// rectangle. Without a rectangular clip Qt's raster engine draws a translucent line a span a
// pixel and splits any run of more than 95 spans over its thread pool, waiting for the pieces:
// a bar's edge and its handle's outline cost a wake-up and a wait each (a table's horizontal
// bar a dozen). Under a rectangle it writes the line straight into the pixels, the same
// pixels. A table's grid is drawn under a clip of its viewport for the same reason: its lines
// run the width and height of the view, a span a pixel without it (some ninety instructions a
// pixel, a tenth of a table's frame). A new style each call, for QApplication::setStyle.
QStyle *stilAplicatie();

} // namespace kit
