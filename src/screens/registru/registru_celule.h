#pragma once

#include "widgets/avansuri_caractere.h"
#include "widgets/celula_text.h"

#include <QFont>
#include <QList>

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
    // Reads a font's measures now (a font's smallest right bearing looks at all its letters),
    // while a request runs rather than in the frame after its reply.
    void pregateste(const QFont &font) const { _avansuri(font); }

    // Room per character for the font's kerning, as a share of its height.
    static constexpr qreal kMarjaKerning = kit::AvansuriCaractere::kMarjaKerning;

private:
    // One font's measures and its characters' advances, each read once.
    struct Avansuri
    {
        kit::AvansuriCaractere caractere;
        int dreaptaMinima = 0;
        int linie = 0;
    };
    Avansuri &_avansuri(const QFont &font) const;

    QAbstractItemView *m_vedere;
    int m_spatiuCelula;
    mutable QList<Avansuri> m_avansuri;
};
