#include "widgets/flow_layout.h"

#include <algorithm>
#include <utility>

namespace kit {

FlowLayout::FlowLayout(QWidget *parent, int spatiu) : QLayout(parent), m_spatiu(spatiu)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _aseaza(rect, true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    if (!m_unRand)
        return minimumSize();
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        size = QSize(size.width() + (size.width() > 0 ? m_spatiu : 0) + hint.width(), std::max(size.height(), hint.height()));
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return _aseaza(QRect(0, 0, width, 0), false) + m.top() + m.bottom();
}

// Lays the items out inside the margins, each centred in its row's height (a bar's text, fields,
// buttons and icons of different heights on one line) unless aligned at the top; the height of
// the rows, margins left out.
int FlowLayout::_aseaza(const QRect &exterior, bool aplica) const
{
    const QMargins m = contentsMargins();
    const QRect rect = exterior.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = rect.x();
    int y = rect.y();
    int inaltimeRand = 0;
    // The row being filled: its items and their places, set once its height is known.
    QList<std::pair<QLayoutItem *, QRect>> rand;
    const int spatiuRanduri = m_spatiuRanduri >= 0 ? m_spatiuRanduri : m_spatiu;
    const auto aseazaRandul = [&] {
        const int dx = m_centrat && !rand.isEmpty() ? std::max(0, (rect.right() - rand.last().second.right()) / 2) : 0;
        for (const auto &[item, loc] : std::as_const(rand))
            item->setGeometry(loc.translated(dx, item->alignment() & Qt::AlignTop ? 0 : (inaltimeRand - loc.height()) / 2));
        rand.clear();
    };
    for (QLayoutItem *item : m_items) {
        // A hidden widget takes no place, nor the space after it.
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        if (x + hint.width() > rect.right() + 1 && inaltimeRand > 0) {
            aseazaRandul();
            x = rect.x();
            y += inaltimeRand + spatiuRanduri;
            inaltimeRand = 0;
        }
        if (aplica)
            rand.append({item, QRect(QPoint(x, y), hint)});
        x += hint.width() + m_spatiu;
        inaltimeRand = std::max(inaltimeRand, hint.height());
    }
    aseazaRandul();
    return y + inaltimeRand - rect.y();
}

} // namespace kit
