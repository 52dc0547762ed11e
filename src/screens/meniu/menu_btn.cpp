/*
 * Paints a menu entry by hand over a styled push button, and builds the scrolling column that a
 * menu page is laid out in. The constructor fixes colours and height through a style sheet and
 * leaves the width to the row. Each paint fits the label to the current width again, so a resize
 * leaves no stored font to refresh. The style draws only the button's panel; icon and label then
 * go over it as one centred block.
 */
#include "screens/meniu/menu_btn.h"

#include "widgets/pictograme.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The fit starts at the first size and ends at the second; both are multiples of 0.5, so the steps
// land on the minimum exactly.
constexpr qreal kMarimeEticheta = 12.5;
constexpr qreal kMarimeMinima = 8;
// Serves as the sheet's padding, as the inset when painting and as the margin when fitting; the
// three have to agree.
constexpr int kMargine = 6;
constexpr int kMarimeIcon = 24;
constexpr int kSpatiuIcon = 4;

} // namespace

// A single & in a button's text marks a shortcut key, so the base class gets "A&&B" for "A&B",
// while m_label keeps the raw text for measuring and painting.
MenuBtn::MenuBtn(const QString &label, const QString &icon, const QColor &culoare, bool enabled,
                 const QString &cheieMeniu, QWidget *parent)
    : QPushButton(QString(label).replace(u"&"_s, u"&&"_s), parent), m_label(label), m_cheie(cheieMeniu),
      m_pictograma(icon)
{
    setObjectName(cheieMeniu.isEmpty() ? u"menuBtn"_s : u"menu_"_s + cheieMeniu);
    setAccessibleName(QString(label).replace(u'\n', u' '));
    setEnabled(enabled);
    // Ignored lets the row give any width. In the sheet below the height excludes the padding: 84
    // - 2 * 6 = 72.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height goes in the sheet as well: the application's sheet sets a smaller minimum at polish time.
    setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 8px; padding: %2px; min-width: 0;"
                  " min-height: %3px; max-height: %3px; font-size: %4pt; font-weight: bold; }"
                  " QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }"_s.arg(culoare.name())
                      .arg(kMargine)
                      .arg(kInaltime - 2 * kMargine)
                      .arg(kMarimeEticheta));
}

// A label too wide for a narrow entry is drawn smaller rather than cut at both ends.
QFont MenuBtn::_fontPotrivit() const
{
    QFont f = font();
    f.setBold(true);
    const qreal latime = width() - 2 * kMargine;
    // Tries 12.5, 12, 11.5 and so on, and stops at the first size whose longest line fits. If none
    // does, the font stays at 8 pt and the label can still be too wide.
    for (qreal marime = kMarimeEticheta; marime >= kMarimeMinima; marime -= 0.5) {
        f.setPointSizeF(marime);
        const QFontMetricsF metrics(f);
        qreal maxim = 0;
        for (const QString &linie : m_label.split(u'\n'))
            maxim = std::max(maxim, metrics.horizontalAdvance(linie));
        if (maxim <= latime)
            break;
    }
    return f;
}

// The label is fitted to whatever width the row gives, so only the height is asked for.
QSize MenuBtn::sizeHint() const
{
    return {0, kInaltime};
}

QSize MenuBtn::minimumSizeHint() const
{
    return {0, kInaltime};
}

qreal MenuBtn::marimeEticheta() const
{
    return _fontPotrivit().pointSizeF();
}

void MenuBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without this the style would draw the label too, under the one painted below.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QColor culoare = option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QFont font = _fontPotrivit();
    const QRect interior = rect().adjusted(kMargine, kMargine, -kMargine, -kMargine);
    const QRect text = QFontMetrics(font).boundingRect(interior, Qt::AlignCenter, m_label);
    // The icon and the label stand together in the middle of the entry.
    const QPixmap icon = kit::pixmapPictograma(m_pictograma, culoare, kMarimeIcon);
    // With a 40 px label and an icon the block is 40 + 24 + 4 = 68 px. In the 72 px inside an 84
    // px entry it starts at 6 + 2 = 8, and the label at 36. A null icon reserves no room.
    const int inaltime = text.height() + (icon.isNull() ? 0 : kMarimeIcon + kSpatiuIcon);
    int sus = interior.top() + (interior.height() - inaltime) / 2;
    if (!icon.isNull()) {
        painter.drawPixmap(interior.left() + (interior.width() - kMarimeIcon) / 2, sus, icon);
        sus += kMarimeIcon + kSpatiuIcon;
    }
    painter.setFont(font);
    painter.setPen(culoare);
    painter.drawText(QRect(interior.left(), sus, interior.width(), text.height()), Qt::AlignCenter, m_label);
}

ColoanaMeniu coloanaMeniu(QVBoxLayout *exterior, QWidget *ecran)
{
    auto *scroll = new QScrollArea(ecran);
    // Lets the page follow the viewport's width, which the centring below depends on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(scroll, 1);
    auto *page = new QWidget(scroll);
    page->setProperty("role", u"page"_s);
    scroll->setWidget(page);
    auto *centru = new QHBoxLayout(page);
    auto *coloana = new QWidget(page);
    coloana->setMaximumWidth(760);
    centru->addWidget(coloana);
    auto *layout = new QVBoxLayout(coloana);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(0);
    // Keeps a short menu at the top instead of spreading its blocks over the height.
    layout->setAlignment(Qt::AlignTop);
    return {coloana, layout};
}
