#pragma once

#include <QString>

namespace platform {

// A text from a server or a file made into one that Qt's tooltips, item views and labels in
// automatic format show literally: "<b>x</b>" stays those characters, line breaks and runs of
// spaces are kept. Qt reads any text that starts with a tag as markup, so plain text is
// escaped inside a paragraph of its own rather than passed as it is. Empty stays empty.
QString plainTooltip(const QString &text);

} // namespace platform
