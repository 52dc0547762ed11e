#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace kit {

// A table's text cells painted straight by the delegate: background, icon, text (elided, or
// wrapped where the view wraps and the row has room), the selection and a frame round the
// keyboard's cell; an icon without text sits where the cell's alignment puts it. The default
// delegate asks the style sheet for every cell it paints or measures, which on a page of a
// large table costs more than the rest of the frame; this one reads the item's roles and the
// view's palette only. Cells with a check box, and editors, stay with the default delegate.
class CelulaText : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CelulaText)
public:
    // `spatiu`: the cell's left and right padding (the theme's table cells have 12 px).
    explicit CelulaText(QAbstractItemView *view, int spatiu = 12);

    // Texts wrapped into at most `n` lines, the last one elided; a row lower than the lines
    // shows those that fit, the last ending in " …". The size hint then counts the lines at the
    // cell's width, for rows sized to their texts. 0: wrapped as the view wraps, whole.
    void setRanduriMaxime(int n) { m_randuriMaxime = n; }
    // A tint over the cell under the pointer (the view tracks the mouse).
    void setFondSub(const QColor &culoare) { m_fondSub = culoare; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QAbstractItemView *m_view;
    int m_spatiu;
    int m_randuriMaxime = 0;
    QColor m_fondSub;
};

// Installs the light text cells as `view`'s item delegate (columns with a delegate of their own keep it).
CelulaText *celuleText(QAbstractItemView *view, int spatiu = 12);

} // namespace kit
