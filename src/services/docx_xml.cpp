#include "services/docx_xml.h"

using namespace Qt::StringLiterals;

namespace docx {

QString esc(const QString &text)
{
    QString out = text;
    out.replace(u'&', u"&amp;"_s);
    out.replace(u'<', u"&lt;"_s);
    out.replace(u'>', u"&gt;"_s);
    out.replace(u'"', u"&quot;"_s);
    out.replace(u'\'', u"&apos;"_s);
    return out;
}

QString doarCaractereXml(const QString &text)
{
    const auto permis = [](char16_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Most texts are clean: return them without copying.
    while (i < n && permis(text.at(i).unicode()))
        ++i;
    if (i == n)
        return text;
    QString out;
    out.reserve(n);
    out.append(QStringView(text).left(i));
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out.append(text.at(i));
            out.append(text.at(++i));
        } else if (permis(c) && !QChar::isSurrogate(c)) {
            out.append(text.at(i));
        }
    }
    return out;
}

} // namespace docx
