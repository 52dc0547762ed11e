#pragma once

#include "platform/pdf/pdf_layout.h"

namespace pdf {

// A block laid at exactly `layoutWidth` whatever the width it is given, then drawn smaller as a
// whole (width and height alike) until it fits that width and `maxHeight`, centred; never
// enlarged, never cut (a page-wide table drawn on a page it may not fit).
Node ScaledBlock(const Node &child, qreal layoutWidth, qreal maxHeight);

} // namespace pdf
