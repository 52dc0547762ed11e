#pragma once

// Emoji as the documents draw them: each one painted off-screen at 48 pt, centred on a
// transparent 64 × 64 picture, and kept as PNG only when the system drew it in colour (a
// black or grey glyph would print as a smudge; the document draws its own mark instead).
// Needs a QGuiApplication (fonts), no widgets.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdf {

struct ImagineEmoji
{
    QByteArray rgba; // 64 × 64 × 4 bytes, not premultiplied
    QByteArray png;
};

// One emoji painted; nothing when it could not be drawn or encoded.
std::optional<ImagineEmoji> deseneazaEmoji(const QString &emoji);
// Whether a picture of raw RGBA bytes has colour: some pixel at least half opaque whose
// largest and smallest of red, green and blue differ by more than 40.
bool areCuloare(const QByteArray &rgba);
// PNG bytes per emoji, for those drawn in colour; a failure skips that emoji only.
QHash<QString, QByteArray> imaginiEmoji(const QStringList &emoji);

} // namespace pdf
