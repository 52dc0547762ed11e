/*
 * Shows a cell's text and background as a rounded badge. Painting goes through the base class
 * first, whose call to initStyleOption() gets the cell without text and tint, and the badge is
 * then drawn over it from the index's own data. zonaInsigna() decides the badge's place, and its
 * empty rectangle tells paint() to draw none.
 */
#include "widgets/delegat_insigna.h"

#include "widgets/tema.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {

// The theme's badge: bold 11 px text, 8 px on either side, rounded by 8.
constexpr qreal kMarimeInsigna = 11;
constexpr int kLaturiInsigna = 8;
constexpr int kRazaInsigna = 8;

// Measuring and drawing must both use this font, or the badge would not fit its text.
QFont fontInsignaCelula(const QFont &baza)
{
    return fontLaMarime(baza, kMarimeInsigna, Greutate::bold);
}

// A missing background gives a default brush, whose style is NoBrush; that is the test for a cell
// without a badge.
QBrush fondInsigna(const QModelIndex &index)
{
    const QVariant v = index.data(Qt::BackgroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>() : QBrush();
}

} // namespace

DelegatInsigna::DelegatInsigna(QAbstractItemView *view, int spatiu) : DelegatCelula(view, spatiu) {}

QRect DelegatInsigna::zonaInsigna(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty() || fondInsigna(index).style() == Qt::NoBrush)
        return {};
    const QFontMetrics fm(fontInsignaCelula(option.font));
    // The 3 px are the style's own text margin, so a badge starts where plain text would. With a
    // room of 12 the margin is 15: a 40 px text gets a 57 px badge in a 100 px column, but only 30
    // px in a 60 px one, where paint() elides it.
    const int margine = spatiuCelule(option.widget).value_or(0) + 3;
    const int h = fm.height() + 4;
    // One pixel more than the text's advance: a text of fractional width is never cut to "…".
    const int w = std::max(0, std::min(fm.horizontalAdvance(text) + 2 * kLaturiInsigna + 1,
                                       option.rect.width() - 2 * margine));
    // Only the centring flag moves the badge; any other alignment leaves it at the left.
    const bool centrat = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter;
    const int x = centrat ? option.rect.left() + (option.rect.width() - w) / 2 : option.rect.left() + margine;
    return {x, option.rect.center().y() - h / 2 + 1, w, h};
}

void DelegatInsigna::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell as its row draws it (selection, hover, the line under it), then the badge.
    DelegatCelula::paint(painter, option, index);
    const QRect insigna = zonaInsigna(option, index);
    if (insigna.isEmpty())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fondInsigna(index));
    painter->drawRoundedRect(insigna, kRazaInsigna, kRazaInsigna);
    const QVariant culoare = index.data(Qt::ForegroundRole);
    painter->setPen(culoare.canConvert<QBrush>() ? culoare.value<QBrush>().color()
                                                  : option.palette.color(QPalette::Text));
    const QFont f = fontInsignaCelula(option.font);
    painter->setFont(f);
    // Without its sides a 57 px badge leaves 41 px, enough for its 40 px text.
    const QRect loc = insigna.adjusted(kLaturiInsigna, 0, -kLaturiInsigna, 0);
    painter->drawText(loc, Qt::AlignCenter, QFontMetrics(f).elidedText(text, Qt::ElideRight, loc.width()));
    painter->restore();
}

void DelegatInsigna::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base fills the option from the model, so the text and tint can be cleared only after it.
    DelegatCelula::initStyleOption(option, index);
    if (fondInsigna(index).style() == Qt::NoBrush)
        return;
    // The tint is the badge's alone; a cell with no text has neither.
    option->backgroundBrush = Qt::NoBrush;
    option->text.clear();
}

QSize DelegatInsigna::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base measures through initStyleOption(), so without the badge's text; its width and
    // height are therefore brought in below.
    QSize s = DelegatCelula::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty() && fondInsigna(index).style() != Qt::NoBrush) {
        const QFontMetrics fm(fontInsignaCelula(option.font));
        const int margine = spatiuCelule(option.widget).value_or(0) + 3;
        s.setWidth(std::max(s.width(), fm.horizontalAdvance(text) + 2 * kLaturiInsigna + 2 * margine));
        s.setHeight(std::max(s.height(), fm.height() + 8));
    }
    return s;
}

} // namespace kit
