#pragma once

#include <QFont>
#include <QStringView>

#include <array>
#include <optional>

class QPaintDevice;

namespace kit {

// A font's characters' advances, each read once, and the bound they give a laid-out text of
// plain Latin characters: the sum of its characters' advances, with room for the font's kerning,
// is at least the advance QFontMetrics gives the whole text. A text of other characters
// (controls, combining marks, zero-width and direction marks, other scripts, emoji) has no bound
// and is left to the layout. Laying a text out shapes it; the bound reads a table per character.
class AvansuriCaractere
{
public:
    // Room per character for the font's kerning, as a share of its height.
    static constexpr qreal kMarjaKerning = 0.08;

    // The advances measured in `font` on `dispozitiv` (the screen when none).
    explicit AvansuriCaractere(const QFont &font, const QPaintDevice *dispozitiv = nullptr);

    const QFont &font() const { return m_font; }
    // At least QFontMetrics(font).horizontalAdvance(text), on that device; none where the
    // estimate is not sure to hold.
    std::optional<int> avansMaxim(QStringView text);

private:
    QFont m_font;
    QFont m_masurat;   // on the device
    qreal m_marja = 0;
    bool m_fara = false;   // spacing or capitals the characters' advances do not show
    std::array<qreal, 0x250> m_latine;
    std::array<qreal, 0x50> m_semne;   // from U+2010
};

} // namespace kit
