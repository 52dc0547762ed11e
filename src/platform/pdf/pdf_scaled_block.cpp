/*
 * Wraps the child in a ShrinkToFit node, then sets that node's layout width, at least 1, before
 * returning it.
 */
#include "platform/pdf/pdf_scaled_block.h"

#include "platform/pdf/detail/elements.h"

#include <algorithm>

namespace pdf {

Node ScaledBlock(const Node &child, qreal layoutWidth, qreal maxHeight)
{
    ShrinkToFit block(child, maxHeight);
    static_cast<detail::ShrinkToFitElement *>(block.element().get())->layoutWidth = std::max(1.0, layoutWidth);
    return block;
}

} // namespace pdf
