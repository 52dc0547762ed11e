/*
 * Shows a wrapping row of rounded chips, each ending in a cross that asks for its removal. The
 * model holds the chips, the delegate measures and paints them, and the view turns a key press or
 * a click on the cross into the signal scoate with the row. The view does not drop the chip
 * itself: a new list comes in through setCipuri, which keeps the keyboard position. Painting and
 * click testing share one rectangle function, so the drawn cross and its active area stay
 * together.
 */
#include "widgets/lista_cipuri.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr int kInaltimeCip = 26;
constexpr int kLatimeSterge = 22;
constexpr int kSpatiuCip = 3;   // around each chip
constexpr int kLatimeMaxCip = 320;

QFont fontCip(const QStyleOptionViewItem &option)
{
    QFont f = option.font;
    // The floor keeps small fonts readable: 9 pt gives 8, while 7.5 pt gives 7 instead of 6.5.
    f.setPointSizeF(qMax(7.0, f.pointSizeF() - 1));
    return f;
}

} // namespace

ModelCipuri::ModelCipuri(QObject *parent) : QAbstractListModel(parent) {}

int ModelCipuri::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_cipuri.size());
}

QVariant ModelCipuri::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cipuri.size())
        return {};
    const Cip &c = m_cipuri.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return c.text;
    case Qt::AccessibleDescriptionRole:
        return u"Delete: scoate"_s;
    case RolId:
        return c.id;
    default:
        return {};
    }
}

void ModelCipuri::setCipuri(QList<Cip> cipuri)
{
    // The reset invalidates indexes held by views, including the current one.
    beginResetModel();
    m_cipuri = std::move(cipuri);
    endResetModel();
}

DelegatCip::DelegatCip(QObject *parent) : QStyledItemDelegate(parent) {}

// Takes the full item rectangle, margin included. QRect::right() is the last pixel inside, hence
// the + 1: an item at x 0 with width 100 has its chip on 3 to 96 and this zone on 75 to 96, 22
// pixels.
QRect DelegatCip::zonaSterge(const QRect &rect)
{
    const QRect cip = rect.adjusted(kSpatiuCip, kSpatiuCip, -kSpatiuCip, -kSpatiuCip);
    return QRect(cip.right() - kLatimeSterge + 1, cip.top(), kLatimeSterge, cip.height());
}

QSize DelegatCip::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int text = QFontMetrics(fontCip(option)).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // The cap applies before the margins are added. A text 50 wide gives 10 + 50 + 4 + 22 = 86,
    // plus 6, so 92.
    return {qMin(kLatimeMaxCip, 10 + text + 4 + kLatimeSterge) + 2 * kSpatiuCip, kInaltimeCip + 2 * kSpatiuCip};
}

void DelegatCip::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the outline on pixels, which keeps a thin antialiased line
    // sharp.
    const QRectF cip = QRectF(option.rect.adjusted(kSpatiuCip, kSpatiuCip, -kSpatiuCip, -kSpatiuCip)).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focus = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focus ? QColor(0x15, 0x65, 0xC0) : QColor(0xA5, 0xD6, 0xA7), focus ? 1.6 : 1));
    painter->setBrush(option.state & QStyle::State_MouseOver ? QColor(0xF1, 0xF8, 0xE9) : QColor(Qt::white));
    painter->drawRoundedRect(cip, cip.height() / 2, cip.height() / 2);
    const QRect sterge = zonaSterge(option.rect);
    const QFont f = fontCip(option);
    painter->setFont(f);
    painter->setPen(option.palette.color(QPalette::Text));
    // Must mirror the paddings in sizeHint: for the item 92 wide the cross zone starts at 67,
    // leaving 67 - 3 - 14 = 50, exactly the text. Only capped chips get elided.
    const QRect text(option.rect.left() + kSpatiuCip + 10, option.rect.top(), sterge.left() - option.rect.left() - kSpatiuCip - 14,
                     option.rect.height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(f).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    const QPointF c = QRectF(sterge).center();
    painter->setPen(QPen(QColor(0x61, 0x61, 0x61), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
    painter->drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    painter->restore();
}

ListaCipuri::ListaCipuri(QWidget *parent) : QListView(parent), m_model(new ModelCipuri(this))
{
    setModel(m_model);
    // The view does not take ownership of a delegate, so the parent is what frees it.
    setItemDelegate(new DelegatCip(this));
    rulareCipuri(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void rulareCipuri(QListView *vedere)
{
    vedere->setViewMode(QListView::ListMode);
    vedere->setFlow(QListView::LeftToRight);
    vedere->setWrapping(true);
    vedere->setResizeMode(QListView::Adjust);
    vedere->setUniformItemSizes(false);
    vedere->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vedere->setMouseTracking(true);
    vedere->setFrameShape(QFrame::NoFrame);
    vedere->setFocusPolicy(Qt::StrongFocus);
    vedere->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vedere->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ListaCipuri::setCipuri(QList<Cip> cipuri)
{
    // Row and id are read before the model reset, which clears the current index.
    const QModelIndex curent = currentIndex();
    const int randVechi = curent.isValid() ? curent.row() : -1;
    const QVariant id = curent.isValid() ? curent.data(ModelCipuri::RolId) : QVariant();
    m_model->setCipuri(std::move(cipuri));
    if (randVechi < 0 || m_model->rowCount() == 0)
        return;
    int rand = -1;
    for (int i = 0; i < m_model->rowCount() && rand < 0; ++i)
        if (m_model->cipuri().at(i).id == id)
            rand = i;
    // The chip dropped: the keyboard goes on with the one after it.
    if (rand < 0)
        rand = qMin(randVechi, m_model->rowCount() - 1);
    // If the id is gone, the old row is clamped: losing row 2 of 5 stays on 2, losing row 4 moves
    // to 3.
    setCurrentIndex(m_model->index(rand));
}

QRect ListaCipuri::zonaSterge(int rand)
{
    const QModelIndex i = m_model->index(rand);
    // Scrolling comes first because visualRect is in viewport coordinates and moves with the
    // scroll position.
    scrollTo(i);
    return DelegatCip::zonaSterge(visualRect(i));
}

void ListaCipuri::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier) {
        // Accepted even without a current chip, so the key does not travel on to the parent
        // widget.
        event->accept();
        if (currentIndex().isValid())
            Q_EMIT scoate(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void ListaCipuri::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && i.isValid()
        && DelegatCip::zonaSterge(visualRect(i)).contains(event->position().toPoint()))
        Q_EMIT scoate(i.row());
}

} // namespace kit
