#include "widgets/avansuri_caractere.h"

#include <QFontMetricsF>

#include <cmath>

namespace kit {
namespace {

// Characters whose advance alone bounds their share of a laid-out line: Latin letters, digits
// and punctuation, Romanian letters, dashes, quotes and the ellipsis.
bool avansSigurCaracter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD)
        return false;
    if (c < 0x0250)
        return true;
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

} // namespace

AvansuriCaractere::AvansuriCaractere(const QFont &font, const QPaintDevice *dispozitiv)
    : m_font(font),
      m_masurat(dispozitiv ? QFont(font, dispozitiv) : font),
      m_marja(kMarjaKerning * QFontMetricsF(font).height()),
      m_fara(font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
{
    m_latine.fill(-1);
    m_semne.fill(-1);
}

std::optional<int> AvansuriCaractere::avansMaxim(QStringView text)
{
    if (m_fara)
        return std::nullopt;
    std::optional<QFontMetricsF> masura;
    qreal suma = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!avansSigurCaracter(u))
            return std::nullopt;
        qreal &avans = u < 0x250 ? m_latine[u] : m_semne[u - 0x2010];
        if (avans < 0) {
            if (!masura)
                masura.emplace(m_masurat);
            avans = masura->horizontalAdvance(c);
        }
        suma += avans;
    }
    return int(std::ceil(suma + m_marja * qreal(text.size()))) + 1;
}

} // namespace kit
