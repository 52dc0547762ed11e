#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace kit {

// A table's cells as the program's style draws them (text elided or wrapped as the view sets
// it), with a room left and right of their content of the table's own, and
// optionally room above and below, a line under each cell (rows apart without the grid) and a
// tint over the cell under the pointer (the view tracks the mouse).
class DelegatCelula : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatCelula)
public:
    // `spatiu`: the room beside the style's own text margin (3 px) on either side.
    explicit DelegatCelula(QAbstractItemView *view, int spatiu = 12);

    void setFondSub(const QColor &culoare) { m_fondSub = culoare; }
    void setLinieJos(const QColor &culoare) { m_linieJos = culoare; }
    // Room above and below a text, for rows sized to their cells.
    void setSpatiuVertical(int spatiu) { m_spatiuVertical = spatiu; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_fondSub;
    QColor m_linieJos;
    int m_spatiuVertical = 0;
};

// The room a table's cells keep beside their content on either side, read by the style; none
// when the table keeps the theme's.
void setSpatiuCelule(QAbstractItemView *view, int spatiu);
std::optional<int> spatiuCelule(const QWidget *view);

} // namespace kit
