#include "widgets/celula_text.h"

#include "core/app_theme.h"
#include "widgets/linie_text.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTableView>
#include <QTextLayout>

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

// Whether one line of `text`, `avans` wide, surely fits in `latime` as a text layout breaks
// it: the layout also counts the last glyph's overhang, so a text within that of the edge is
// left to the layout.
bool incapeSigur(const QFontMetrics &m, int avans, int latime)
{
    return avans - m.minRightBearing() <= latime;
}

// A painter's line is drawn from the text with its returns and tabs read as spaces.
QString textPeOLinie(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c == u'\r' || c == u'\t' || c == u'\n')
            c = u' ';
    return t;
}

// `text` in at most `maxLinii` lines of `latime`, the last one cut with an ellipsis.
QStringList liniiCelula(const QString &text, const QFont &font, int latime, int maxLinii)
{
    const QFontMetrics m(font);
    QTextLayout asezare(text, font);
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    asezare.setTextOption(o);
    QStringList linii;
    asezare.beginLayout();
    while (linii.size() < maxLinii) {
        QTextLine linie = asezare.createLine();
        if (!linie.isValid())
            break;
        linie.setLineWidth(latime);
        if (linii.size() == maxLinii - 1 && linie.textStart() + linie.textLength() < text.size()) {
            linii.append(m.elidedText(text.mid(linie.textStart()).simplified(), Qt::ElideRight, latime));
            break;
        }
        linii.append(text.mid(linie.textStart(), linie.textLength()).trimmed());
    }
    asezare.endLayout();
    return linii;
}

// Texts kept laid out by one delegate before it starts again (a page of a large table holds
// a few thousand).
constexpr qsizetype kTexteAsezateMaxim = 8000;

} // namespace

// One line laid out once: its width as the font measures it, and what drawing it needs.
struct CelulaText::Linie
{
    QTextLayout asezare;
    int avans = 0;
    qreal latime = 0;
    qreal inaltime = 0;
};

CelulaText::CelulaText(QAbstractItemView *view, int spatiu) : QStyledItemDelegate(view), m_view(view), m_spatiu(spatiu)
{
}

void CelulaText::_uita() const
{
    m_linii.clear();
    m_liniiLatime.clear();
}

// The texts laid out belong to the rows shown: another model, or a reset of this one, drops them.
void CelulaText::_urmaresteModelul() const
{
    QAbstractItemModel *model = m_view->model();
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    _uita();
    m_model = model;
    if (!model)
        return;
    auto *self = const_cast<CelulaText *>(this);
    connect(model, &QAbstractItemModel::modelReset, self, [self] { self->_uita(); });
    connect(model, &QAbstractItemModel::layoutChanged, self, [self] { self->_uita(); });
}

const QString &CelulaText::_cheieFont(const QFont &font) const
{
    return m_cheiFonturi.cheie(font);
}

const CelulaText::Linie &CelulaText::_linie(const QString &text, const QFont &font) const
{
    _urmaresteModelul();
    const QString cheie = _cheieFont(font) + text;
    if (const auto it = m_linii.constFind(cheie); it != m_linii.constEnd())
        return **it;
    if (m_linii.size() >= kTexteAsezateMaxim)
        _uita();
    auto linie = std::make_shared<Linie>();
    const QTextLine l = asezaPeOLinie(linie->asezare, textPeOLinie(text), QFont(font, m_view->viewport()));
    if (l.isValid()) {
        linie->avans = qRound(l.horizontalAdvance());
        linie->latime = l.naturalTextWidth();
        linie->inaltime = l.ascent() + l.descent();
    } else {
        linie->inaltime = QFontMetricsF(font).height();
    }
    return **m_linii.insert(cheie, std::move(linie));
}

int CelulaText::_avans(const QString &text, const QFont &font) const
{
    return text.isEmpty() ? 0 : _linie(text, font).avans;
}

// A text that surely fits is one line without a layout of its own.
QStringList CelulaText::_liniiCelula(const QString &text, const QFont &font, int latime, int maxLinii) const
{
    const QFontMetrics m(font);
    if (!text.contains(u'\n') && incapeSigur(m, _avans(text, font), latime))
        return {text.trimmed()};
    const QString cheie = _cheieFont(font) + QString::number(latime) + u'\x1f' + QString::number(maxLinii) + u'\x1f'
                          + text;
    if (const auto it = m_liniiLatime.constFind(cheie); it != m_liniiLatime.constEnd())
        return *it;
    if (m_liniiLatime.size() >= kTexteAsezateMaxim)
        m_liniiLatime.clear();
    return *m_liniiLatime.insert(cheie, liniiCelula(text, font, latime, maxLinii));
}

void CelulaText::_deseneaza(QPainter *painter, const QRect &zona, int flags, const QString &text,
                            const QFont &font) const
{
    // A device of another resolution (a printer), a text drawn in several lengths or a
    // decorated face: the painter lays it out itself.
    const QPaintDevice *d = painter->device();
    const QTransform t = painter->transform();
    if (text.isEmpty() || !d || d->logicalDpiX() != m_view->viewport()->logicalDpiX()
        || d->logicalDpiY() != m_view->viewport()->logicalDpiY() || painter->layoutDirection() == Qt::RightToLeft
        || t.type() > QTransform::TxTranslate || text.contains(QChar(0x9c)) || font.underline() || font.strikeOut()
        || font.overline()) {
        painter->drawText(zona, flags, text);
        return;
    }
    const Linie &linie = _linie(text, font);
    const QTextLine l = linie.asezare.lineAt(0);
    if (!l.isValid())
        return;
    // Placed as the painter places one line (its height the font's ascent and descent), and
    // clipped only when it overflows the cell.
    const QRectF r(zona);
    qreal sus = 0;
    qreal stanga = 0;
    if (flags & Qt::AlignBottom)
        sus = r.height() - linie.inaltime;
    else if (flags & Qt::AlignVCenter)
        sus = (r.height() - linie.inaltime) / 2;
    if (flags & Qt::AlignRight)
        stanga = r.width() - linie.latime;
    else if (flags & Qt::AlignHCenter)
        stanga = (r.width() - linie.latime) / 2;
    const bool taie = !(flags & Qt::TextDontClip)
                      && !r.contains(QRectF(r.x() + stanga, r.y() + sus, linie.latime, linie.inaltime));
    if (taie) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    const qreal avans = l.horizontalAdvance();
    stanga = 0;
    if (flags & Qt::AlignRight)
        stanga = r.width() - avans;
    else if (flags & Qt::AlignHCenter)
        stanga = (r.width() - avans) / 2;
    l.draw(painter, QPointF(r.x() + stanga, r.y() + sus));
    if (taie)
        painter->restore();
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
    if (m_fondSub.isValid() && (option.state & QStyle::State_MouseOver))
        painter->fillRect(r, m_fondSub);

    const QVariant valoare = index.data(Qt::DisplayRole);
    const QString text = valoare.isValid() ? displayText(valoare, option.locale) : QString();
    const QVariant aliniere = index.data(Qt::TextAlignmentRole);
    const int flags = aliniere.isValid() ? aliniere.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    QRect zona = r.adjusted(m_spatiu, 0, -m_spatiu, 0);
    if (const QIcon icon = iconCelula(index); !icon.isNull()) {
        const QSize s = option.decorationSize;
        const QPoint centru = r.center();
        const QRect locIcon = text.isEmpty() && (flags & Qt::AlignHCenter)
                                  ? QRect(centru.x() - s.width() / 2, centru.y() - s.height() / 2, s.width(), s.height())
                                  : QRect(zona.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
        icon.paint(painter, locIcon, Qt::AlignCenter,
                   (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
        zona.setLeft(locIcon.right() + 1 + kSpatiuIcon);
    }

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
        const auto *tabel = qobject_cast<const QTableView *>(m_view);
        if (m_randuriMaxime > 0) {
            const QRect interior = zona.adjusted(0, kMargineVerticala / 2, 0, -kMargineVerticala / 2);
            const int pas = fm.lineSpacing();
            QStringList linii = _liniiCelula(text, f, interior.width(), m_randuriMaxime);
            // A row kept lower than its text (the highest row) shows the lines that fit.
            const auto incap = std::max<qsizetype>(1, interior.height() / pas);
            if (linii.size() > incap) {
                linii = linii.mid(0, incap);
                linii.last() = fm.elidedText(linii.last() + u" …", Qt::ElideRight, interior.width());
            }
            int y = interior.top() + std::max(0, (interior.height() - int(linii.size()) * pas) / 2);
            const int orizontal = (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
            for (const QString &linie : std::as_const(linii)) {
                _deseneaza(painter, QRect(interior.left(), y, interior.width(), pas), orizontal, linie, f);
                y += pas;
            }
        } else if (!text.contains(u'\n') && _avans(text, f) <= zona.width()) {
            _deseneaza(painter, zona, flags | Qt::TextSingleLine, text, f);
        } else if ((!tabel || tabel->wordWrap()) && zona.height() >= 2 * fm.lineSpacing()) {
            painter->drawText(zona.adjusted(0, kMargineVerticala / 2, 0, -kMargineVerticala / 2),
                              flags | Qt::TextWordWrap, text);
        } else {
            const QString linie = QString(text).replace(u'\n', u' ');
            _deseneaza(painter, zona, flags | Qt::TextSingleLine, fm.elidedText(linie, option.textElideMode, zona.width()),
                       f);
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
    const QFont f = fontCelula(option, index);
    const QFontMetrics fm(f);
    int latime = 0;
    int linii = 0;
    for (const QStringView linie : QStringView(text).split(u'\n')) {
        latime = std::max(latime, _avans(linie.toString(), f));
        ++linii;
    }
    const bool icon = !iconCelula(index).isNull();
    if (m_randuriMaxime > 0) {
        // The lines the text takes at the cell's width (a table gives it for a row's height).
        int loc = option.rect.width() - 2 * m_spatiu;
        if (icon)
            loc -= option.decorationSize.width() + kSpatiuIcon;
        if (text.isEmpty() || (linii == 1 && incapeSigur(fm, latime, loc)))
            linii = 1;
        else
            linii = int(_liniiCelula(text, f, std::max(1, loc), m_randuriMaxime).size());
    }
    int inaltime = std::max(1, linii) * fm.lineSpacing();
    if (icon) {
        latime += option.decorationSize.width() + kSpatiuIcon;
        inaltime = std::max(inaltime, option.decorationSize.height());
    }
    return {latime + 2 * m_spatiu, inaltime + kMargineVerticala};
}

CelulaText *celuleText(QAbstractItemView *view, int spatiu)
{
    auto *d = new CelulaText(view, spatiu);
    view->setItemDelegate(d);
    return d;
}

} // namespace kit
