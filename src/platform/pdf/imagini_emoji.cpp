/*
 * Paints emoji strings onto small transparent pictures and returns the PNG of those that come out
 * in colour. The batch function skips empty and repeated strings, paints the others one by one,
 * tests the raw RGBA bytes for colour and files the PNG under the string. An emoji that fails at
 * some step is simply absent from the result, so a lookup has to cope with a miss.
 */
#include "platform/pdf/imagini_emoji.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pdf {
namespace {

constexpr int kLaturaEmoji = 64;
constexpr int kPunctEmoji = 48;

} // namespace

std::optional<ImagineEmoji> deseneazaEmoji(const QString &emoji)
{
    // The variation selector asks for the coloured form of a character that has both.
    const QString text = emoji.contains(QChar(0xFE0F)) ? emoji : emoji + QChar(0xFE0F);
    QImage imagine(kLaturaEmoji, kLaturaEmoji, QImage::Format_ARGB32_Premultiplied);
    if (imagine.isNull())
        return std::nullopt;
    imagine.fill(Qt::transparent);
    QFont font;
    font.setPixelSize(kPunctEmoji);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetricsF metrici(font, &imagine);
    const qreal latime = metrici.horizontalAdvance(text);
    const qreal inaltime = metrici.height();
    {
        QPainter p(&imagine);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        p.setLayoutDirection(Qt::LeftToRight);
        const QPointF colt((kLaturaEmoji - latime) / 2, (kLaturaEmoji - inaltime) / 2);
        p.drawText(QRectF(colt, QSizeF(latime, inaltime)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    // Undoes the premultiplied alpha, which would shrink the colour differences areCuloare()
    // measures in translucent pixels. At four bytes per pixel the rows have no padding, so the
    // copy below is exactly 64 × 64 × 4 = 16384 bytes.
    const QImage rgba = imagine.convertToFormat(QImage::Format_RGBA8888);
    ImagineEmoji out;
    out.rgba = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    QBuffer buffer(&out.png);
    if (!buffer.open(QIODevice::WriteOnly) || !rgba.save(&buffer, "PNG") || out.png.isEmpty() || out.rgba.isEmpty())
        return std::nullopt;
    return out;
}

bool areCuloare(const QByteArray &rgba)
{
    const auto *p = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i + 3 < rgba.size(); i += 4) {
        if (p[i + 3] < 128)
            continue;
        // A pixel of 200, 150, 30 spreads over 170 and counts as colour; 90, 80, 60 spreads over
        // 30 and does not.
        const auto [mic, mare] = std::minmax({p[i], p[i + 1], p[i + 2]});
        if (mare - mic > 40)
            return true;
    }
    return false;
}

QHash<QString, QByteArray> imaginiEmoji(const QStringList &emoji)
{
    QHash<QString, QByteArray> out;
    for (const QString &e : emoji) {
        if (e.isEmpty() || out.contains(e))
            continue;
        try {
            const std::optional<ImagineEmoji> imagine = deseneazaEmoji(e);
            if (imagine && areCuloare(imagine->rgba))
                out.insert(e, imagine->png);
        } catch (...) {
            // A glyph the system cannot draw leaves the document's own mark.
        }
    }
    return out;
}

} // namespace pdf
