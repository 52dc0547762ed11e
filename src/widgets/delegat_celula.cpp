/*
 * Draws a cell in layers: the hover tint, the style's own cell over it, then the line on the
 * cell's last pixel row; an invalid colour leaves its layer out. The side room is not applied here
 * but kept as a property on the view, for others to read.
 */
#include "widgets/delegat_celula.h"

#include <QAbstractItemView>
#include <QPainter>

namespace kit {

namespace {
constexpr const char *kSpatiu = "spatiuCelule";
} // namespace

DelegatCelula::DelegatCelula(QAbstractItemView *view, int spatiu) : QStyledItemDelegate(view)
{
    setSpatiuCelule(view, spatiu);
}

void DelegatCelula::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_fondSub.isValid() && (option.state & QStyle::State_MouseOver))
        painter->fillRect(option.rect, m_fondSub);
    QStyledItemDelegate::paint(painter, option, index);
    if (m_linieJos.isValid())
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), m_linieJos);
}

QSize DelegatCelula::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * m_spatiuVertical);
}

void setSpatiuCelule(QAbstractItemView *view, int spatiu)
{
    view->setProperty(kSpatiu, spatiu);
}

// A room of 0 is a set value, unlike an empty answer, which stands for a missing property or a
// null view.
std::optional<int> spatiuCelule(const QWidget *view)
{
    const QVariant spatiu = view ? view->property(kSpatiu) : QVariant();
    return spatiu.isValid() ? std::optional<int>(spatiu.toInt()) : std::nullopt;
}

} // namespace kit
