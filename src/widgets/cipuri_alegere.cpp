/*
 * Measures and paints choice chips and reports the picked one by its row through `ales`, from a
 * click or from a key alike. The delegate sizes and draws a single chip; the view hands the
 * records to its model and works out its own height by wrapping the delegate's size hints line by
 * line. What can change the number of lines (the chips, the line limit, the width) ends in
 * updateGeometry(), so that the layout around the view asks for the height again.
 */
#include "widgets/cipuri_alegere.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace kit {

namespace {

constexpr int kSpatiuCipAlegere = 3;   // around each chip
// Caps the outline alone; the gaps come on top, so a size hint is at most 326 px wide and paint()
// elides a longer text.
constexpr int kLatimeMaxCipAlegere = 320;

} // namespace

DelegatCipAlegere::DelegatCipAlegere(QObject *parent) : QStyledItemDelegate(parent) {}

// A text 50 px wide gives an 82 px outline and an 88 px hint. paint() takes 14 px of padding from
// each end, which leaves about 53 px for the text, so these numbers must change together.
QSize DelegatCipAlegere::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics fm(option.font);
    const int text = fm.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // A few pixels over the text: the outline is drawn half a pixel in, and a text cut by one
    // pixel reads as "5…".
    return {std::min(kLatimeMaxCipAlegere, text + 32) + 2 * kSpatiuCipAlegere, fm.height() + 12 + 2 * kSpatiuCipAlegere};
}

void DelegatCipAlegere::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF cip = QRectF(option.rect.adjusted(kSpatiuCipAlegere, kSpatiuCipAlegere, -kSpatiuCipAlegere,
                                                   -kSpatiuCipAlegere))
                           .adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focus = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focus ? QColor(0x15, 0x65, 0xC0) : QColor(0x8F, 0xA4, 0xC4), focus ? 2 : 1));
    painter->setBrush(option.state & QStyle::State_MouseOver ? QColor(0xEC, 0xF2, 0xFA) : QColor(Qt::white));
    painter->drawRoundedRect(cip, cip.height() / 2, cip.height() / 2);
    painter->setFont(option.font);
    painter->setPen(QColor(0x15, 0x65, 0xC0));
    const QRect text = cip.toRect().adjusted(14, 0, -14, 0);
    painter->drawText(text, Qt::AlignCenter,
                      QFontMetrics(option.font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           text.width()));
    painter->restore();
}

CipuriAlegere::CipuriAlegere(QWidget *parent) : QListView(parent), m_model(new ModelCipuri(this))
{
    setModel(m_model);
    setItemDelegate(new DelegatCipAlegere(this));
    rulareCipuri(this);
    setSelectionMode(QAbstractItemView::NoSelection);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void CipuriAlegere::setCipuri(QList<Cip> cipuri)
{
    m_model->setCipuri(std::move(cipuri));
    updateGeometry();
}

void CipuriAlegere::setRanduriMaxime(int n)
{
    // At least one line: _inaltime() counts from 1 and stops only when it equals the limit, so a
    // limit of 0 would never stop it.
    m_randuriMaxime = std::max(1, n);
    updateGeometry();
}

QRect CipuriAlegere::zona(int rand)
{
    const QModelIndex i = m_model->index(rand);
    // Scrolls first, because visualRect() answers in viewport coordinates, which a later scroll
    // would make stale.
    scrollTo(i);
    return visualRect(i);
}

int CipuriAlegere::_inaltime(int latime) const
{
    QStyleOptionViewItem optiune;
    initViewItemOption(&optiune);
    int linii = 1;
    int x = 0;
    int inaltime = 0;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QSize m = itemDelegate()->sizeHint(optiune, m_model->index(r));
        inaltime = std::max(inaltime, m.height());
        // With 200 px to fill, chips of 88 px stand two to a line (176), and a third would reach
        // 264, so it opens a new one. `x > 0` keeps a chip wider than the whole line from leaving
        // an empty line before it.
        if (x > 0 && x + m.width() > latime) {
            if (linii == m_randuriMaxime)
                break;
            ++linii;
            x = 0;
        }
        x += m.width();
    }
    // Without chips the view keeps the height of one line, by the delegate's own sum.
    if (inaltime == 0)
        inaltime = QFontMetrics(font()).height() + 12 + 2 * kSpatiuCipAlegere;
    return linii * inaltime + 2 * frameWidth();
}

int CipuriAlegere::heightForWidth(int latime) const
{
    // The frame is taken off the width here, and its height is added back in _inaltime().
    return _inaltime(latime - 2 * frameWidth());
}

QSize CipuriAlegere::sizeHint() const
{
    const int latime = width() > 0 ? width() : 480;
    return {latime, heightForWidth(latime)};
}

QSize CipuriAlegere::minimumSizeHint() const
{
    // The height is the full hint, so a layout can narrow the view but not squeeze its lines.
    return {100, sizeHint().height()};
}

void CipuriAlegere::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // A change of height alone changes no wrapping, so it asks for no new layout.
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}

void CipuriAlegere::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter arrives with the keypad modifier, which must not count as a held key.
    const Qt::KeyboardModifiers mod = event->modifiers() & ~Qt::KeypadModifier;
    const bool alege = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (alege && mod == Qt::NoModifier) {
        // Taken here, so that a dialog's default button does not take it as well.
        event->accept();
        if (currentIndex().isValid())
            Q_EMIT ales(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void CipuriAlegere::mouseReleaseEvent(QMouseEvent *event)
{
    // The view finishes with the release before `ales` goes out, so a slot that replaces the chips
    // does not do so in the middle of its handling.
    QListView::mouseReleaseEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && i.isValid())
        Q_EMIT ales(i.row());
}

} // namespace kit
