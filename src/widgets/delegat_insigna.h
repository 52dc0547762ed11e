#pragma once

#include "widgets/delegat_celula.h"

namespace kit {

// A table column whose cells show their text as a small rounded badge rather than a tinted
// cell: the badge takes the cell's background (Qt::BackgroundRole) and text colour
// (Qt::ForegroundRole); around it the cell is drawn as its row is (selection, hover, the line
// under it). A cell without a background is plain text; one without text shows nothing. The
// badge stands at the cell's left, or in its middle when the cell's alignment centres it.
class DelegatInsigna final : public DelegatCelula
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatInsigna)
public:
    explicit DelegatInsigna(QAbstractItemView *view, int spatiu = 12);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the cell's badge is drawn (empty for a cell without one).
    QRect zonaInsigna(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    // A badge's cell is drawn without its text and tint, which the badge carries.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace kit
