#include "platform/system/plain_text.h"

using namespace Qt::StringLiterals;

namespace platform {

QString plainTooltip(const QString &text)
{
    if (text.isEmpty())
        return {};   // no tooltip rather than an empty box
    return u"<p style='white-space:pre'>"_s + text.toHtmlEscaped().replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"<br>"_s) + u"</p>"_s;
}

} // namespace platform
