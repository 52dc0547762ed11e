#include "screens/registru/registru_celule.h"

#include <QAbstractItemView>
#include <QFontMetricsF>

#include <cmath>

namespace {

// Characters whose advance alone bounds their share of a laid-out line: Latin letters, digits
// and punctuation, Romanian letters, dashes, quotes and the ellipsis. Controls, combining
// marks, zero-width and direction marks and other scripts are left to the layout.
bool avansSigurCelulaRegistru(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD)
        return false;
    if (c < 0x0250)
        return true;
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

} // namespace

CeluleRegistru::CeluleRegistru(QAbstractItemView *view, int spatiu)
    : kit::CelulaText(view, spatiu), m_vedere(view), m_spatiuCelula(spatiu)
{
}

std::optional<int> CeluleRegistru::_avansMaxim(const QString &text, const QFont &font) const
{
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return std::nullopt;
    Avansuri *avansuri = nullptr;
    for (Avansuri &a : m_avansuri)
        if (a.font == font) {
            avansuri = &a;
            break;
        }
    if (!avansuri) {
        m_avansuri.append({font, {}});
        avansuri = &m_avansuri.last();
    }
    // Measured as the kit's cells lay it out: in the font of the view's own device.
    std::optional<QFontMetricsF> masura;
    qreal suma = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!avansSigurCelulaRegistru(u))
            return std::nullopt;
        auto it = avansuri->caractere.constFind(u);
        if (it == avansuri->caractere.constEnd()) {
            if (!masura)
                masura.emplace(QFont(font, m_vedere->viewport()));
            it = avansuri->caractere.insert(u, masura->horizontalAdvance(c));
        }
        suma += *it;
    }
    const qreal marja = kMarjaKerning * QFontMetricsF(font).height() * qreal(text.size());
    return int(std::ceil(suma + marja)) + 1;
}

QSize CeluleRegistru::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant valoare = index.data(Qt::DisplayRole);
    if (!valoare.isValid() || index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid()
        || index.data(Qt::DecorationRole).isValid())
        return kit::CelulaText::sizeHint(option, index);
    const QString text = displayText(valoare, option.locale);
    if (text.isEmpty())
        return kit::CelulaText::sizeHint(option, index);
    const QVariant fontRol = index.data(Qt::FontRole);
    const QFont font = fontRol.isValid() ? fontRol.value<QFont>().resolve(option.font) : option.font;
    const std::optional<int> avans = _avansMaxim(text, font);
    const QFontMetrics fm(font);
    // The kit's test for a line that fits, with the bound in place of the laid-out advance.
    if (!avans || *avans - fm.minRightBearing() > option.rect.width() - 2 * m_spatiuCelula)
        return kit::CelulaText::sizeHint(option, index);
    return {*avans + 2 * m_spatiuCelula, fm.lineSpacing() + 4};
}
