/*
 * Paints a row's buttons straight into the cells of one table column and works out from geometry
 * which one a click or tooltip is meant for. The list comes from the `m_butoane` callback, asked
 * anew at each use, and `_zone` turns it into rectangles for painting, size hints and hit tests
 * alike, so what is seen and what is pressed agree. Mouse, shortcuts and menu meet in `_apasa`,
 * which emits `apasat` only while `m_active` holds. Pixmaps and text widths are kept in hashes
 * because painting repeats them.
 */
#include "widgets/butoane_tabel.h"

#include "widgets/pictograme.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QTableView>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr int kIconButonTabel = 16;
constexpr int kInaltimeButonTabel = 26;
constexpr int kSpatiuButonTabel = 4;
constexpr int kMargineButonTabel = 4;
const QColor kGriButonTabel(0xFFBDBDBD);

} // namespace

// `tabel` must not be null: it is used at once and, as parent, it deletes the delegate, which the
// view itself does not own.
ButoaneTabel::ButoaneTabel(QTableView *tabel, int coloana, std::function<QList<ActiuneRand>(int)> butoane,
                           bool cuText)
    : QStyledItemDelegate(tabel), m_tabel(tabel), m_coloana(coloana), m_butoane(std::move(butoane)), m_cuText(cuText)
{
    tabel->setItemDelegateForColumn(coloana, this);
    tabel->setTabKeyNavigation(false);
    // Without tracking, the viewport gets move events only while a mouse button is held, and
    // `eventFilter` could not follow the pointer.
    tabel->setMouseTracking(true);
    m_viewport = tabel->viewport();
    m_viewport->setAttribute(Qt::WA_Hover);
    m_viewport->installEventFilter(this);
    const auto scurtatura = [this, tabel](const QKeySequence &tasta, auto fa) {
        auto *s = new QShortcut(tasta, tabel);
        // Fires only while the table itself has focus, so Enter typed in a child widget is left to
        // that child.
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, fa);
    };
    // Signs (`semn`) are skipped: for a sign followed by two buttons, Enter presses the second
    // entry. Without a current cell or a pressable entry nothing happens.
    const auto primul = [this] {
        const QModelIndex i = m_tabel->currentIndex();
        if (!i.isValid())
            return;
        for (const ActiuneRand &b : m_butoane(i.row()))
            if (!b.semn)
                return _apasa(i.row(), b.cheie);
    };
    scurtatura(QKeySequence(Qt::Key_Return), primul);
    scurtatura(QKeySequence(Qt::Key_Enter), primul);
    scurtatura(QKeySequence(Qt::Key_Menu), [this] { _meniu(); });
    scurtatura(QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] { _meniu(); });
}

void ButoaneTabel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_tabel->viewport()->update();
}

// Rectangles run left to right, one for each entry and in the same order, signs included, so an
// index serves both lists. In a cell at 0,0 that is 30 high, icon buttons are 26 high and 28 wide,
// at x 4, 36, 68 and y 2.
QList<QRect> ButoaneTabel::_zone(const QRect &celula, const QList<ActiuneRand> &butoane) const
{
    QList<QRect> zone;
    zone.reserve(butoane.size());
    const int inaltime = std::min(kInaltimeButonTabel, celula.height() - 4);
    const int sus = celula.top() + (celula.height() - inaltime) / 2;
    int x = celula.left() + kMargineButonTabel;
    for (const ActiuneRand &b : butoane) {
        // The text form adds up what `_buton` draws: 8 before the icon, 16 of icon, 6 of gap, the
        // text and 8 after it, so a 40 px text gives 78.
        const int latime = m_cuText ? kIconButonTabel + 6 + _latimeText(b.text) + 16 : inaltime + 2;
        zone.append(QRect(x, sus, latime, inaltime));
        x += latime + kSpatiuButonTabel;
    }
    return zone;
}

int ButoaneTabel::_latimeText(const QString &text) const
{
    // The widths hold for one font only, so a changed table font empties the hash before the
    // lookup.
    if (m_fontLatimi != m_tabel->font()) {
        m_fontLatimi = m_tabel->font();
        m_latimi.clear();
    }
    auto it = m_latimi.constFind(text);
    if (it == m_latimi.constEnd())
        it = m_latimi.insert(text, QFontMetrics(m_fontLatimi).horizontalAdvance(text));
    return *it;
}

QRect ButoaneTabel::zona(const QRect &celula, int rand, int i) const
{
    // An `i` outside the row's list gives a null rectangle.
    return _zone(celula, m_butoane(rand)).value(i);
}

// Gives the index in the row's full list, or -1 over a gap, a margin or a sign.
int ButoaneTabel::_butonLa(const QRect &celula, int rand, const QPoint &pos) const
{
    const QList<ActiuneRand> butoane = m_butoane(rand);
    const QList<QRect> zone = _zone(celula, butoane);
    for (int i = 0; i < zone.size(); ++i)
        if (zone.at(i).contains(pos) && !butoane.at(i).semn)
            return i;
    return -1;
}

// The reference points into the hash and may dangle after the next insertion, so use it at once.
const QPixmap &ButoaneTabel::_pixmap(const QString &icon, const QColor &culoare) const
{
    const QString cheie = icon + u'|' + QString::number(culoare.rgba(), 16);
    auto it = m_pixmapuri.find(cheie);
    if (it == m_pixmapuri.end())
        it = m_pixmapuri.insert(cheie, pixmapPictograma(icon, culoare, kIconButonTabel));
    return *it;
}

const QPixmap &ButoaneTabel::_buton(const ActiuneRand &b, const QColor &culoare, bool sub, const QSize &marime,
                                    const QFont &font, qreal dpr) const
{
    // The font's key is long to make: made again only when the font changes.
    if (m_fontButoane != font) {
        m_fontButoane = font;
        m_cheieFont = font.key();
    }
    // Everything that alters the drawing must be in the key, or a button would reuse another's
    // pixmap. The scale goes in as hundredths, 1.25 as 125.
    const QString cheie = b.icon + u'|' + b.text + u'|' + QString::number(culoare.rgba(), 16) + u'|'
                          + QString::number(sub) + u'|' + QString::number(marime.width()) + u'x'
                          + QString::number(marime.height()) + u'|' + QString::number(qRound(dpr * 100)) + u'|'
                          + m_cheieFont;
    auto it = m_butoaneDesenate.constFind(cheie);
    if (it != m_butoaneDesenate.constEnd())
        return *it;
    // Allocated in device pixels but painted in logical ones: 78x26 at 1.25 takes 98x33.
    QPixmap pixmap(marime * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    const QRect z(QPoint(0, 0), marime);
    QPainterPath cale;
    // The half pixel inset centres the 1 px border on whole pixels and keeps it inside the pixmap.
    cale.addRoundedRect(QRectF(z).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QColor fond = Qt::white;
    if (sub)
        fond = QColor::fromRgbF(culoare.redF(), culoare.greenF(), culoare.blueF(), 0.08F);
    p.fillPath(cale, fond);
    p.setPen(culoare);
    p.drawPath(cale);
    const int x = z.left() + 8;
    p.drawPixmap(x, z.center().y() - kIconButonTabel / 2 + 1, _pixmap(b.icon, culoare));
    p.drawText(QRect(x + kIconButonTabel + 6, z.top(), z.width() - kIconButonTabel - 14, z.height()),
               Qt::AlignLeft | Qt::AlignVCenter, b.text);
    p.end();
    return *m_butoaneDesenate.insert(cheie, pixmap);
}

void ButoaneTabel::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QList<ActiuneRand> butoane = m_butoane(index.row());
    const QList<QRect> zone = _zone(option.rect, butoane);
    // The option tells only that the cell is hovered, so the pointer is located here to find the
    // button.
    const QPoint mouse = m_tabel->viewport()->mapFromGlobal(QCursor::pos());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(option.font);
    for (int i = 0; i < butoane.size(); ++i) {
        const ActiuneRand &b = butoane.at(i);
        const QRect z = zone.at(i);
        const QColor culoare = m_active ? b.culoare.qt() : kGriButonTabel;
        const bool sub = m_active && !b.semn && (option.state & QStyle::State_MouseOver) && z.contains(mouse);
        if (m_cuText) {
            const qreal dpr = painter->device()->devicePixelRatioF();
            painter->drawPixmap(z.topLeft(), _buton(b, culoare, sub, z.size(), option.font, dpr));
        } else {
            if (sub) {
                QPainterPath cale;
                cale.addRoundedRect(QRectF(z), 4, 4);
                painter->fillPath(cale, QColor(0, 0, 0, 18));
            }
            painter->drawPixmap(z.center().x() - kIconButonTabel / 2 + 1, z.center().y() - kIconButonTabel / 2 + 1,
                                _pixmap(b.icon, culoare));
        }
    }
    painter->restore();
}

QSize ButoaneTabel::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the widths matter here, so the cell is given none of its own. Two icon buttons end at
    // 64 (`right()` is the last pixel inside, hence the 1 added), and the margin makes 68.
    const QList<QRect> zone = _zone(QRect(0, 0, 0, kInaltimeButonTabel + 4), m_butoane(index.row()));
    const int latime = zone.isEmpty() ? 0 : zone.last().right() + 1 + kMargineButonTabel;
    return {latime, std::max(kInaltimeButonTabel + 4, QStyledItemDelegate::sizeHint(option, index).height())};
}

bool ButoaneTabel::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress
        && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int i = _butonLa(option.rect, index.row(), mouse->position().toPoint());
    if (i < 0)
        return false;
    // Press and double click are claimed too, so that the view does not start editing the cell,
    // but only the release acts. The callback is asked again, so it must give the same list as in
    // `_butonLa`.
    if (event->type() == QEvent::MouseButtonRelease)
        _apasa(index.row(), m_butoane(index.row()).at(i).cheie);
    return true;
}

bool ButoaneTabel::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    const QList<ActiuneRand> butoane = m_butoane(index.row());
    const QList<QRect> zone = _zone(option.rect, butoane);
    for (int i = 0; i < zone.size(); ++i) {
        // Signs get their tooltip too, though they cannot be pressed.
        if (zone.at(i).contains(event->pos()) && !butoane.at(i).text.isEmpty()) {
            QToolTip::showText(event->globalPos(), butoane.at(i).text, view);
            return true;
        }
    }
    QToolTip::hideText();
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool ButoaneTabel::eventFilter(QObject *obiect, QEvent *event)
{
    // The base's filter is for editors: it would take the viewport for one and close it.
    if (obiect != m_viewport)
        return QStyledItemDelegate::eventFilter(obiect, event);
    // The button under the pointer lit as it moves within a cell, not only between cells.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
        const QModelIndex sub = event->type() == QEvent::MouseMove
                                    ? m_tabel->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint())
                                    : QModelIndex();
        const int rand = sub.isValid() && sub.column() == m_coloana ? sub.row() : -1;
        // The row left and the row entered are both repainted; -1 stands for none. Within one row
        // the repaint is repeated at each move, as the pointer may have passed to another button.
        if (rand != m_randSub || rand >= 0) {
            for (int r : {m_randSub, rand})
                if (r >= 0)
                    m_viewport->update(m_tabel->visualRect(m_tabel->model()->index(r, m_coloana)));
            m_randSub = rand;
        }
    }
    return false;
}

void ButoaneTabel::_apasa(int rand, const QString &cheie)
{
    if (m_active)
        Q_EMIT apasat(rand, cheie);
}

void ButoaneTabel::_meniu()
{
    const QModelIndex curent = m_tabel->currentIndex();
    if (!curent.isValid())
        return;
    const int rand = curent.row();
    const QList<ActiuneRand> butoane = m_butoane(rand);
    auto *m = new QMenu(m_tabel);
    m->setObjectName(u"meniuRand"_s);
    // `popup` returns at once, so the menu deletes itself when it closes.
    m->setAttribute(Qt::WA_DeleteOnClose);
    for (const ActiuneRand &b : butoane) {
        if (b.semn)
            continue;
        QAction *a = m->addAction(pictograma(b.icon, b.culoare, kIconButonTabel), b.text);
        a->setEnabled(m_active);
        // The key is copied, as `butoane` is gone by the time an entry is chosen; `_apasa` checks
        // `m_active` again then.
        connect(a, &QAction::triggered, this, [this, rand, cheie = b.cheie] { _apasa(rand, cheie); });
    }
    // A menu never shown never closes, so it is deleted by hand.
    if (m->isEmpty()) {
        delete m;
        return;
    }
    const QRect zona = m_tabel->visualRect(m_tabel->model()->index(rand, m_coloana));
    m->popup(m_tabel->viewport()->mapToGlobal(zona.center()));
}

} // namespace kit
