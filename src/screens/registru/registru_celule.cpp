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

CeluleRegistru::Avansuri &CeluleRegistru::_avansuri(const QFont &font) const
{
    for (Avansuri &a : m_avansuri)
        if (a.font == font)
            return a;
    Avansuri a;
    a.font = font;
    const QFontMetrics fm(font);
    a.marja = kMarjaKerning * QFontMetricsF(font).height();
    a.dreaptaMinima = fm.minRightBearing();
    a.linie = fm.lineSpacing();
    a.latine.fill(-1);
    a.semne.fill(-1);
    // A table's cells use one or two fonts; a model that varies them starts again now and then.
    if (m_avansuri.size() >= 8)
        m_avansuri.clear();
    m_avansuri.append(std::move(a));
    return m_avansuri.last();
}

std::optional<int> CeluleRegistru::_avansMaxim(const QString &text, Avansuri &avansuri) const
{
    const QFont &font = avansuri.font;
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return std::nullopt;
    // Measured as the kit's cells lay it out: in the font of the view's own device.
    std::optional<QFontMetricsF> masura;
    qreal suma = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!avansSigurCelulaRegistru(u))
            return std::nullopt;
        qreal &avans = u < 0x250 ? avansuri.latine[u] : avansuri.semne[u - 0x2010];
        if (avans < 0) {
            if (!masura)
                masura.emplace(QFont(font, m_vedere->viewport()));
            avans = masura->horizontalAdvance(c);
        }
        suma += avans;
    }
    return int(std::ceil(suma + avansuri.marja * qreal(text.size()))) + 1;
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
    Avansuri &avansuri = _avansuri(font);
    const std::optional<int> avans = _avansMaxim(text, avansuri);
    // The kit's test for a line that fits, with the bound in place of the laid-out advance.
    if (!avans || *avans - avansuri.dreaptaMinima > option.rect.width() - 2 * m_spatiuCelula)
        return kit::CelulaText::sizeHint(option, index);
    return {*avans + 2 * m_spatiuCelula, avansuri.linie + 4};
}
