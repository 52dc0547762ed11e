#include "screens/registru/registru_celule.h"

#include <QAbstractItemView>
#include <QFontMetrics>

CeluleRegistru::CeluleRegistru(QAbstractItemView *view, int spatiu)
    : kit::CelulaText(view, spatiu), m_vedere(view), m_spatiuCelula(spatiu)
{
}

CeluleRegistru::Avansuri &CeluleRegistru::_avansuri(const QFont &font) const
{
    for (Avansuri &a : m_avansuri)
        if (a.caractere.font() == font)
            return a;
    // Measured as the kit's cells lay it out: in the font of the view's own device.
    Avansuri a{kit::AvansuriCaractere(font, m_vedere->viewport()), 0, 0};
    const QFontMetrics fm(font);
    a.dreaptaMinima = fm.minRightBearing();
    a.linie = fm.lineSpacing();
    // A table's cells use one or two fonts; a model that varies them starts again now and then.
    if (m_avansuri.size() >= 8)
        m_avansuri.clear();
    m_avansuri.append(std::move(a));
    return m_avansuri.last();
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
    const std::optional<int> avans = avansuri.caractere.avansMaxim(text);
    // The kit's test for a line that fits, with the bound in place of the laid-out advance.
    if (!avans || *avans - avansuri.dreaptaMinima > option.rect.width() - 2 * m_spatiuCelula)
        return kit::CelulaText::sizeHint(option, index);
    return {*avans + 2 * m_spatiuCelula, avansuri.linie + 4};
}
