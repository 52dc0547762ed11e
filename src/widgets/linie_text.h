#pragma once

#include <QTextLayout>

#include <optional>

class QFont;
class QString;

namespace kit {

// Lays `text` out in `asezare` as QPainter::drawText lays out a single line (in `directie`,
// unbounded, at the top), for a painter that keeps the layout and draws it again. Returns
// the line; it is invalid when the text made none.
QTextLine asezaPeOLinie(QTextLayout &asezare, const QString &text, const QFont &font,
                        Qt::LayoutDirection directie = Qt::LeftToRight);

// A line's text cut on the right as QFontMetrics::elidedText cuts it, read off the glyphs the
// line's layout has already shaped: eliding shapes its text again, and a table cuts dozens of
// cells in its first frame.
class TaiereLaDreapta
{
public:
    explicit TaiereLaDreapta(const QFont &font);

    // What QFontMetrics(font).elidedText(t, Qt::ElideRight, latime) gives, t being the text of
    // line `linie` of `asezare` (laid out in the font) followed by an ellipsis when `cuPuncte`.
    // None wherever the line's glyphs might measure t otherwise than t's own shaping: ligatures,
    // marks, other scripts, control signs, a line justified or set right to left, a line wider
    // than its room set right or centred (its start is not where it is drawn), and a width
    // within a kerning of where the line ends (its last sign is kerned against what follows it).
    std::optional<QString> taiat(const QTextLayout &asezare, int linie, bool cuPuncte, int latime) const;

private:
    std::optional<qreal> m_puncte;   // the ellipsis's advance, in the face eliding takes it from
    qreal m_spatiu;                  // a space's advance
    qreal m_marja;                   // more than a kerning
};

} // namespace kit
