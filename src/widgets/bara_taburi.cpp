/*
 * Measures and paints a row of tabs by itself, over Qt's tab bar, which still keeps the tabs, the
 * current index and the scrolling. A look made for the place feeds both the size hints and the
 * painting, and these share the label font, the icon size and the spacing constants, so a change
 * to one side has to be matched in the other. Pointer and focus events only set the hovered tab
 * and the ring flag, which the next paint reads. Ctrl+Tab arrives through an event filter on a
 * zone widget, and the page widget at the end makes itself that zone and continues the bar's
 * ground beside the tabs.
 */
#include "widgets/bara_taburi.h"

#include "core/app_theme.h"
#include "widgets/tema.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// These feed both the size hints and the painting, so changing one moves the measured room and the
// drawn content together.
constexpr int kPaddingOrizontal = 16;
constexpr int kSpatiuIcon = 8;
constexpr int kGrosimeLinie = 3;
constexpr int kInaltimeRand = 48;
constexpr int kInaltimeIconSus = 64;

QColor translucid(const QColor &c, qreal alfa)
{
    QColor r = c;
    r.setAlphaF(alfa);
    return r;
}

} // namespace

// The line colour is left unset for both places, so the chosen tab's line takes its label's colour
// unless a screen names one.
AspectTaburi aspectTaburi(LocTaburi loc, const QColor &culoareBara)
{
    AspectTaburi a;
    if (loc == LocTaburi::bara) {
        a.fond = culoareBara.isValid() ? culoareBara : AppTheme::primary;
        a.ales = Qt::white;
        a.alte = translucid(Qt::white, 0.7);
        a.dezactivat = translucid(Qt::white, 0.4);
    } else {
        a.ales = AppTheme::primary;
        a.alte = QColor(0x61, 0x61, 0x61);
        a.dezactivat = QColor(0xBD, 0xBD, 0xBD);
        a.regula = QColor(0xE0, 0xE0, 0xE0);
    }
    return a;
}

BaraTaburi::BaraTaburi(LocTaburi loc, QWidget *parent) : BaraTaburi(aspectTaburi(loc), parent) {}

BaraTaburi::BaraTaburi(const AspectTaburi &aspect, QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    // Tabs keep the width of their size hint instead of stretching to fill the row.
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    setIconSize(QSize(18, 18));
    // Tab brings the keyboard to the row (a click leaves it where it was, as Qt's own bar does).
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves arrive only while a button is held, and the hover tint would not
    // follow the pointer.
    setMouseTracking(true);
    setAspect(aspect);
    setZonaTaste(parent);
}

BaraTaburi::~BaraTaburi() = default;

void BaraTaburi::setAspect(const AspectTaburi &aspect)
{
    m_aspect = aspect;
    if (m_aspect.puncte > 0) {
        QFont f = font();
        f.setPointSize(m_aspect.puncte);
        setFont(f);
    }
    // The row's height follows the look (icon above or beside).
    updateGeometry();
    resize(width(), sizeHint().height());
    update();
}

void BaraTaburi::setZonaTaste(QWidget *zona)
{
    // The old zone is let go first, or Ctrl+Tab there would still turn these tabs. A destroyed
    // zone reads as null here, and a null zone simply leaves the shortcut off.
    if (m_zona)
        m_zona->removeEventFilter(this);
    m_zona = zona;
    if (m_zona)
        m_zona->installEventFilter(this);
}

void BaraTaburi::setTabEvidentiat(int index, const QColor &culoare)
{
    // An unknown index is ignored. An invalid colour undoes the marking: the flag goes false and
    // the tab falls back to the look's colours.
    if (index < 0 || index >= m_evidentiate.size())
        return;
    m_evidentiate[index] = culoare.isValid();
    setTabTextColor(index, culoare);
    update();
}

void BaraTaburi::tabInserted(int index)
{
    // The flags run parallel to the tabs, so inserting in the middle shifts the later ones along
    // with their tabs.
    m_evidentiate.insert(index, false);
    QTabBar::tabInserted(index);
}

void BaraTaburi::tabRemoved(int index)
{
    if (index >= 0 && index < m_evidentiate.size())
        m_evidentiate.removeAt(index);
    QTabBar::tabRemoved(index);
}

int BaraTaburi::urmatorul(int pas) const
{
    const int n = count();
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps a backward step in range: with 4 tabs, current 0 and pas -1, -1
        // % 4 is -1, plus 4 gives 3. The last round lands on the current tab, which is skipped, so
        // a lone tab gives -1.
        const int i = ((currentIndex() + pas * k) % n + n) % n;
        if (i != currentIndex() && isTabEnabled(i) && isTabVisible(i))
            return i;
    }
    return -1;
}

QFont BaraTaburi::_fontEticheta(bool ales) const
{
    QFont f = font();
    if (ales)
        f.setWeight(m_aspect.greutateAles);

    return f;
}

QPixmap BaraTaburi::_icon(int index, const QColor &culoare) const
{
    // The kit's glyph icons are drawn again in the label's colour, other icons keep their own;
    // kept by icon, colour and size, so a repaint draws no glyph twice.
    const QIcon icon = tabIcon(index);
    const QSize marime = _marimeIcon(index);
    const qreal dpr = devicePixelRatioF();
    // The pixel ratio is part of the key, so a bar moved to a screen of another scale gets pixmaps
    // drawn for it.
    const QString cheie = u"%1/%2/%3x%4/%5"_s.arg(icon.cacheKey())
                              .arg(culoare.rgba())
                              .arg(marime.width())
                              .arg(marime.height())
                              .arg(dpr);
    auto gasit = m_iconi.constFind(cheie);
    if (gasit != m_iconi.constEnd())
        return *gasit;
    // Colours and scales can keep adding keys, so the whole store is dropped once it passes 64
    // entries and fills again from later paints.
    if (m_iconi.size() > 64)
        m_iconi.clear();
    const QPixmap pixmap = pictogramaInCuloare(icon, culoare).pixmap(marime, dpr);
    m_iconi.insert(cheie, pixmap);
    return pixmap;
}

QSize BaraTaburi::_marimeIcon(int index) const
{
    // Without an icon this is an invalid size, whose width and height are -1, not 0. Test
    // isValid() before drawing or adding a gap.
    return tabIcon(index).isNull() ? QSize() : iconSize();
}

QSize BaraTaburi::tabSizeHint(int index) const
{
    // Measured in the chosen tab's weight, so that choosing a tab never clips or moves a label.
    const QFontMetrics fm(_fontEticheta(true));
    const QStringList randuri = tabText(index).split(u'\n', Qt::SkipEmptyParts);
    int text = 0;
    for (const QString &r : randuri)
        text = std::max(text, fm.horizontalAdvance(r) + 2);
    const int inaltText = int(randuri.size()) * fm.height();
    const QSize icon = _marimeIcon(index);
    if (m_aspect.iconSus) {
        // With an 18 px icon and 16 px lines, one line needs 10 + 18 + 20 + 8 + 3 = 59 and gets
        // the minimum of 64; two lines need 75 and get it.
        const int h = 10 + icon.height() + (text > 0 ? 4 + inaltText : 0) + 8 + kGrosimeLinie;
        return {std::max(icon.width(), text) + 2 * kPaddingOrizontal, std::max(kInaltimeIconSus, h)};
    }
    const int gol = icon.isValid() && text > 0 ? kSpatiuIcon : 0;
    // With the same sizes beside each other, one line needs 18 + 20 + 3 = 41 and gets 48, while
    // two lines need 32 + 23 = 55.
    const int h = std::max(icon.height(), inaltText) + 20 + kGrosimeLinie;
    return {2 * kPaddingOrizontal + icon.width() + gol + text, std::max(kInaltimeRand, h)};
}

QSize BaraTaburi::minimumTabSizeHint(int index) const
{
    // Room for the icon and a few letters: the label is cut with "…" below that.
    const QSize plin = tabSizeHint(index);
    const QFontMetrics fm(_fontEticheta(true));
    const int scurt = fm.horizontalAdvance(tabText(index).left(3) + u'…') + 2 * kPaddingOrizontal
                      + _marimeIcon(index).width();
    // For a very short label the cut form with "…" can be wider than the whole, so the full width
    // is the ceiling.
    return {std::min(plin.width(), scurt), plin.height()};
}

void BaraTaburi::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Ground and rule go down before the tabs, so the chosen tab's line covers the rule where they
    // meet.
    if (m_aspect.fond.isValid())
        p.fillRect(rect(), m_aspect.fond);
    if (m_aspect.regula.isValid())
        p.fillRect(QRect(0, height() - 1, width(), 1), m_aspect.regula);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QRect r = tabRect(i);
        if (!r.isValid() || !r.intersects(rect()))
            continue;
        const bool ales = i == currentIndex();
        const bool activ = isEnabled() && isTabEnabled(i);
        // Disabled wins over chosen, and a tab's own text colour wins over both remaining cases
        // but never over disabled.
        QColor culoare = !activ ? m_aspect.dezactivat : ales ? m_aspect.ales : m_aspect.alte;
        if (activ && tabTextColor(i).isValid())
            culoare = tabTextColor(i);
        if (activ && !ales && i == m_sub)
            p.fillRect(r, translucid(m_aspect.ales, 0.08));

        const QFont font = _fontEticheta(ales || m_evidentiate.value(i));

        const QFontMetrics fm(font);
        const QSize icon = _marimeIcon(i);
        // Only half the measured padding is kept at the sides, so a squeezed tab gives more room
        // to its label; the bottom 3 px stay free for the line.
        const QRect interior = r.adjusted(kPaddingOrizontal / 2, 0, -kPaddingOrizontal / 2, -kGrosimeLinie);
        const QStringList randuri = tabText(i).split(u'\n', Qt::SkipEmptyParts);
        const int inaltText = int(randuri.size()) * fm.height();
        p.setFont(font);
        p.setPen(culoare);
        // Each line cut to the room it has, the block of lines centred on `y`'s row.
        const auto scrie = [&](int x, int y, int latime, Qt::Alignment aliniere) {
            for (const QString &rand : randuri) {
                p.drawText(QRect(x, y, latime, fm.height()), aliniere | Qt::AlignVCenter,
                           fm.elidedText(rand, Qt::ElideRight, latime));
                y += fm.height();
            }
        };
        if (m_aspect.iconSus) {
            const int inalt = icon.height() + (randuri.isEmpty() ? 0 : 4 + inaltText);
            int y = interior.top() + (interior.height() - inalt) / 2;
            if (icon.isValid()) {
                p.drawPixmap(interior.left() + (interior.width() - icon.width()) / 2, y,
                             _icon(i, culoare));
                y += icon.height() + 4;
            }
            scrie(interior.left(), y, interior.width(), Qt::AlignHCenter);
        } else {
            // The icon and its label as one group, centred in the tab however wide the tab is.
            int latimeText = 0;
            for (const QString &rand : randuri)
                latimeText = std::max(latimeText, fm.horizontalAdvance(rand));
            const int gol = icon.isValid() && !randuri.isEmpty() ? kSpatiuIcon : 0;
            // The text gives way first: its width is capped at what icon and gap leave. In a 120
            // px tab the inside is 104, so an 18 px icon, 8 px gap and 60 px label start 9 px in.
            latimeText = std::min(latimeText, std::max(0, interior.width() - icon.width() - gol));
            int x = interior.left() + std::max(0, (interior.width() - icon.width() - gol - latimeText) / 2);
            if (icon.isValid()) {
                p.drawPixmap(x, interior.top() + (interior.height() - icon.height()) / 2,
                             _icon(i, culoare));
                x += icon.width() + gol;
            }
            // One pixel more than measured, so a label that just fits is not cut.
            scrie(x, interior.top() + (interior.height() - inaltText) / 2, latimeText + 1, Qt::AlignLeft);
        }
        // A rectangle's bottom is its last row: in a tab 48 px high it is 47, so the line fills
        // rows 45 to 47.
        if (ales)
            p.fillRect(QRect(r.left(), r.bottom() - kGrosimeLinie + 1, r.width(), kGrosimeLinie),
                       m_aspect.linie.isValid() && activ ? m_aspect.linie : culoare);
        if (ales && hasFocus() && m_inel) {
            p.setPen(QPen(culoare, 2));

            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r.adjusted(3, 3, -3, -kGrosimeLinie - 2)), 4, 4);
        }
    }
}

void BaraTaburi::mouseMoveEvent(QMouseEvent *event)
{
    const int sub = tabAt(event->position().toPoint());
    // Repaints only when the pointer crosses to another tab; off the tabs the index is -1, which
    // clears the tint.
    if (sub != m_sub) {
        m_sub = sub;
        update();
    }
    QTabBar::mouseMoveEvent(event);
}

void BaraTaburi::leaveEvent(QEvent *event)
{
    m_sub = -1;
    update();
    QTabBar::leaveEvent(event);
}

void BaraTaburi::focusInEvent(QFocusEvent *event)
{
    // A window coming back or a click gives no ring; Tab, a shortcut or a screen's own focus does.
    const Qt::FocusReason r = event->reason();
    m_inel = r != Qt::MouseFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
    QTabBar::focusInEvent(event);
}

void BaraTaburi::keyPressEvent(QKeyEvent *event)
{
    // Using a key turns the ring on even when the focus came from a click or a returning window.
    m_inel = true;
    QTabBar::keyPressEvent(event);
}

bool BaraTaburi::eventFilter(QObject *obj, QEvent *event)

{
    // Ctrl+Tab comes here when no control of the zone took it (a tab bar deeper in takes it first).
    if (obj == m_zona && event->type() == QEvent::KeyPress && isVisible()) {
        auto *tasta = static_cast<QKeyEvent *>(event);
        const bool ctrl = tasta->modifiers() & Qt::ControlModifier;
        if (ctrl && (tasta->key() == Qt::Key_Tab || tasta->key() == Qt::Key_Backtab)) {
            // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go back.
            const bool inapoi = tasta->key() == Qt::Key_Backtab || (tasta->modifiers() & Qt::ShiftModifier);
            const int i = urmatorul(inapoi ? -1 : 1);
            if (i >= 0)
                setCurrentIndex(i);
            // The key is used up even when no other tab can be chosen, so neither the zone's own
            // key handling nor an outer bar acts on it.
            return true;
        }
    }
    return QTabBar::eventFilter(obj, event);
}

PaginiTaburi::PaginiTaburi(LocTaburi loc, QWidget *parent) : PaginiTaburi(aspectTaburi(loc), parent) {}

PaginiTaburi::PaginiTaburi(const AspectTaburi &aspect, QWidget *parent) : QTabWidget(parent)
{
    m_bara = new BaraTaburi(aspect, this);
    // The bar has to be in place before the first tab is added, which doing it in the constructor
    // ensures.
    setTabBar(m_bara);
    m_bara->setZonaTaste(this);
    setDocumentMode(true);
    // No frame around the pages (the theme's sheet matches this role).
    setProperty("role", u"tabs"_s);
}

PaginiTaburi::~PaginiTaburi() = default;

void PaginiTaburi::paintEvent(QPaintEvent *)
{
    // The bar's ground and rule run across the whole row, also beside the tabs.
    if (!m_bara->isVisible())
        return;
    QPainter p(this);
    // Same top and height as the bar but the full widget width, so the rule here falls on the same
    // pixel row as the bar's own.
    const QRect rand(0, m_bara->y(), width(), m_bara->height());
    const AspectTaburi &a = m_bara->aspect();
    if (a.fond.isValid())
        p.fillRect(rand, a.fond);
    if (a.regula.isValid())
        p.fillRect(QRect(0, rand.bottom(), width(), 1), a.regula);
}

} // namespace kit
