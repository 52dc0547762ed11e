#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <memory>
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
    // Exactly QFontMetrics(font).horizontalAdvance(text) for a text of digits, spaces and the
    // signs of numbers, codes, dates and telephone numbers, or with them the middle dot and small
    // letters (but "f"), added up from their advances: once a font, a laid-out line holding each
    // pair of them shows how it kerns them and whether it substitutes any (then the numbers'
    // signs alone, or else none, as for other texts).
    std::optional<int> avansExact(QStringView text);

    // A text avansExact adds up, as a line laid out of it draws it: its glyphs at their pen
    // positions from the line's start on the baseline, the line's ascent and height, the font's
    // least right bearing (a line breaks by it) and the text's advance in 64ths of a pixel.
    struct LinieExacta
    {
        QGlyphRun glife;
        qint64 avans64 = 0;
        qreal ascent = 0;
        qreal inaltime = 0;
        qreal minRightBearing = 0;
    };
    std::optional<LinieExacta> linieExacta(QStringView text);

private:
    QFont m_font;
    QFont m_masurat;   // on the device
    qreal m_marja = 0;
    bool m_fara = false;   // spacing or capitals the characters' advances do not show
    std::array<qreal, 0x250> m_latine;
    std::array<qreal, 0x50> m_semne;   // from U+2010
    // Digits, the space, the signs of numbers, the middle dot and the small letters (kSemne),
    // their advances in 64ths of a pixel.
    static constexpr size_t kNumarSemne = 47;
    struct Cifre
    {
        std::array<int, 0x100> index;                           // of each sign read, -1 for others
        std::array<int, kNumarSemne * kNumarSemne> perechi{};   // a sign's, followed by another
        std::array<int, kNumarSemne> singure{};                 // a sign's at the end
        std::array<quint32, kNumarSemne> glife{};               // each sign's glyph
        QRawFont font;                                          // the face the line drew them in
        qreal ascent = 0;
        qreal inaltime = 0;
        qreal minRightBearing = 0;
    };
    // The signs' advances of this font, read once for the application; none for a font that
    // lays them out otherwise than pair by pair.
    const Cifre *_cifre();
    // Those signs' advances when `text` is all signs, else none.
    const Cifre *_cifrePentru(QStringView text);
    // All the signs' advances, or the numbers' signs' alone when the font joins or lays out some
    // letter otherwise than pair by pair.
    static std::optional<Cifre> _citesteSemne(const QFont &font);
    static std::optional<Cifre> _citesteCifre(const QFont &font, QStringView semne);
    // The advance of sign `i` of a text of signs, in 64ths of a pixel: to the next sign's start,
    // or the line's end for the last.
    static int avansSemn(const Cifre &c, QStringView text, qsizetype i);
    static int sumaCifre(const Cifre &c, QStringView text);
    // Read once; empty when the font substitutes one of the signs or lays them out otherwise.
    std::shared_ptr<const std::optional<Cifre>> m_cifre;
};

} // namespace kit
