#pragma once

#include "widgets/celula_text.h"

#include <QFont>
#include <QList>

#include <array>
#include <optional>

// The registry table's text cells, sized without laying out a text that surely fits its
// column on one line: such a cell's height is one line's, and the sum of its characters'
// advances, with room for the font's kerning, bounds the width the layout would give it.
// Sizing a page's rows to their texts otherwise shapes every cell of the page, while a frame
// paints only the rows in view. A text near its column's edge, a wrapped or multi-line one and
// the attachment's icon are measured by the kit's cells as before, so every row keeps the
// height the kit would give it. The width the hint returns for a text that fits is that bound.
class CeluleRegistru final : public kit::CelulaText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CeluleRegistru)
public:
    CeluleRegistru(QAbstractItemView *view, int spatiu);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Room per character for the font's kerning, as a share of its height.
    static constexpr qreal kMarjaKerning = 0.08;

private:
    // One font's measures, each character's advance read once (negative: not read yet).
    struct Avansuri
    {
        QFont font;
        qreal marja = 0;
        int dreaptaMinima = 0;
        int linie = 0;
        std::array<qreal, 0x250> latine;
        std::array<qreal, 0x50> semne; // from U+2010
    };
    Avansuri &_avansuri(const QFont &font) const;
    // At least the laid-out advance of `text`; none where the estimate is not sure to hold.
    std::optional<int> _avansMaxim(const QString &text, Avansuri &avansuri) const;

    QAbstractItemView *m_vedere;
    int m_spatiuCelula;
    mutable QList<Avansuri> m_avansuri;
};
