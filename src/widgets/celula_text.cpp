#include "widgets/celula_text.h"

#include "core/app_theme.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTableView>

namespace kit {

namespace {

constexpr int kSpatiuIcon = 6;
constexpr int kMargineVerticala = 4;

QFont fontCelula(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>().resolve(option.font) : option.font;
}

QIcon iconCelula(const QModelIndex &index)
{
    const QVariant v = index.data(Qt::DecorationRole);
    if (v.canConvert<QIcon>())
        return v.value<QIcon>();
    if (v.canConvert<QPixmap>())
        return QIcon(v.value<QPixmap>());
    return {};
}

} // namespace

CelulaText::CelulaText(QAbstractItemView *view, int spatiu) : QStyledItemDelegate(view), m_view(view), m_spatiu(spatiu)
{
}

void CelulaText::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::CheckStateRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect r = option.rect;
    const bool selectat = option.state & QStyle::State_Selected;
    painter->save();
    if (selectat)
        painter->fillRect(r, option.palette.brush(QPalette::Active, QPalette::Highlight));
    else if (const QVariant fond = index.data(Qt::BackgroundRole); fond.isValid())
        painter->fillRect(r, fond.value<QBrush>());
    else if (option.features & QStyleOptionViewItem::Alternate)
        painter->fillRect(r, option.palette.alternateBase());

    QRect zona = r.adjusted(m_spatiu, 0, -m_spatiu, 0);
    if (const QIcon icon = iconCelula(index); !icon.isNull()) {
        const QSize s = option.decorationSize;
        const QRect locIcon(zona.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
        icon.paint(painter, locIcon, Qt::AlignCenter,
                   (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
        zona.setLeft(locIcon.right() + 1 + kSpatiuIcon);
    }

    const QVariant valoare = index.data(Qt::DisplayRole);
    const QString text = valoare.isValid() ? displayText(valoare, option.locale) : QString();
    if (!text.isEmpty() && zona.width() > 0) {
        const QFont f = fontCelula(option, index);
        const QFontMetrics fm(f);
        QColor culoare;
        if (const QVariant c = index.data(Qt::ForegroundRole); c.isValid() && !selectat)
            culoare = c.value<QBrush>().color();
        else
            culoare = option.palette.color(QPalette::Active, selectat ? QPalette::HighlightedText : QPalette::Text);
        if (!(option.state & QStyle::State_Enabled))
            culoare.setAlphaF(culoare.alphaF() * 0.5f);
        painter->setPen(culoare);
        painter->setFont(f);
        const QVariant aliniere = index.data(Qt::TextAlignmentRole);
        const int flags = aliniere.isValid() ? aliniere.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
        const auto *tabel = qobject_cast<const QTableView *>(m_view);
        const bool incapeRand = !text.contains(u'\n') && fm.horizontalAdvance(text) <= zona.width();
        if (incapeRand) {
            painter->drawText(zona, flags | Qt::TextSingleLine, text);
        } else if ((!tabel || tabel->wordWrap()) && zona.height() >= 2 * fm.lineSpacing()) {
            painter->drawText(zona.adjusted(0, kMargineVerticala / 2, 0, -kMargineVerticala / 2),
                              flags | Qt::TextWordWrap, text);
        } else {
            const QString linie = QString(text).replace(u'\n', u' ');
            painter->drawText(zona, flags | Qt::TextSingleLine, fm.elidedText(linie, option.textElideMode, zona.width()));
        }
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(AppTheme::primary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize CelulaText::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::CheckStateRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    if (const QVariant marime = index.data(Qt::SizeHintRole); marime.isValid())
        return marime.toSize();
    const QVariant valoare = index.data(Qt::DisplayRole);
    const QString text = valoare.isValid() ? displayText(valoare, option.locale) : QString();
    const QFontMetrics fm(fontCelula(option, index));
    int latime = 0;
    int linii = 0;
    for (const QStringView linie : QStringView(text).split(u'\n')) {
        latime = std::max(latime, fm.horizontalAdvance(linie.toString()));
        ++linii;
    }
    int inaltime = std::max(1, linii) * fm.lineSpacing();
    if (!iconCelula(index).isNull()) {
        latime += option.decorationSize.width() + kSpatiuIcon;
        inaltime = std::max(inaltime, option.decorationSize.height());
    }
    return {latime + 2 * m_spatiu, inaltime + kMargineVerticala};
}

CelulaText *celuleText(QAbstractItemView *view)
{
    auto *d = new CelulaText(view);
    view->setItemDelegate(d);
    return d;
}

} // namespace kit
