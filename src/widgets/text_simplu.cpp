#include "widgets/text_simplu.h"

#include "widgets/lista_carduri.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyleOption>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace kit {

TextInfasurat::~TextInfasurat() = default;

bool TextInfasurat::_schimbat() const
{
    Masura acum{text(),      font(),      contentsMargins(), margin(),     indent(),      frameWidth(), alignment(),
                wordWrap(),  textFormat(), sizePolicy(),      minimumSize(), maximumSize()};
    if (acum == m_masura)
        return false;
    m_masura = std::move(acum);
    m_inaltimi.clear();
    m_minim.reset();
    m_sugestie.reset();
    m_asezare.reset();
    m_pictare.reset();
    return true;
}

bool TextInfasurat::_masurabil() const
{
    if (text().isEmpty())
        return false;
    // A line that does not wrap QLabel measures in a rectangle 2000 pixels wide and high, which
    // a right or bottom alignment moves its text in; it stays QLabel's there.
    if (!wordWrap() && (alignment() & (Qt::AlignRight | Qt::AlignBottom)))
        return false;
    const QString &t = text();
    const bool simplu = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
    // What QLabel lays out through a text document, a mnemonic, tab stops or the other
    // direction stays QLabel's.
    const Qt::TextInteractionFlags control = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return simplu && !(textInteractionFlags() & control) && !buddy() && !(alignment() & Qt::AlignJustify)
        && !t.contains(u'\t') && !t.contains(QChar(0x9c)) && !t.isRightToLeft();
}

QTextLayout &TextInfasurat::_asezareGoala() const
{
    if (!m_asezare) {
        // The text as Qt's text drawing reads it: new lines break, carriage returns are spaces.
        QString t = text();
        for (QChar &c : t) {
            if (c == u'\n')
                c = QChar::LineSeparator;
            else if (c == u'\r')
                c = u' ';
        }
        m_asezare = std::make_unique<QTextLayout>(t, font());
        QTextOption optiune;
        optiune.setTextDirection(Qt::LeftToRight);
        optiune.setAlignment(Qt::AlignLeft);
        m_asezare->setTextOption(optiune);
        m_asezare->setCacheEnabled(true);
        m_asezare->beginLayout();
    }
    m_asezare->clearLayout();
    m_pictare.reset();
    return *m_asezare;
}

qreal TextInfasurat::_latimeLinie(qreal latime) const
{
    // Qt's text drawing lays a line that does not wrap out on a width no text reaches.
    return wordWrap() ? std::max<qreal>(0, latime) : qreal(0x01000000);
}

QSize TextInfasurat::_dreptunghi(int latime) const
{
    _asezareGoala();
    const qreal leading = QFontMetricsF(font()).leading();
    const qreal linie = _latimeLinie(latime);
    qreal inaltime = -leading;
    qreal lungime = 0;
    for (QTextLine l = m_asezare->createLine(); l.isValid(); l = m_asezare->createLine()) {
        l.setLineWidth(linie);
        // Lines start on whole pixels.
        inaltime = std::ceil(inaltime + leading);
        inaltime += l.ascent() + l.descent();
        lungime = std::max(lungime, l.naturalTextWidth());
    }
    return {int(std::ceil(lungime)), int(std::ceil(inaltime))};
}

QSize TextInfasurat::_marime(int latime) const
{
    if (minimumWidth() > 0)
        latime = std::max(latime, minimumWidth());
    const QMargins margini = contentsMargins();
    const int marginiLatime = margini.left() + margini.right();
    const QFontMetrics fm(font());
    int hextra = 2 * margin();
    int vextra = hextra;
    const Qt::Alignment aliniere = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int m = indent();
    if (m < 0 && frameWidth())
        m = fm.horizontalAdvance(u'x') - margin() * 2;
    if (m > 0) {
        if (aliniere & (Qt::AlignLeft | Qt::AlignRight))
            hextra += m;
        if (aliniere & (Qt::AlignTop | Qt::AlignBottom))
            vextra += m;
    }
    // The preferred size tries the width of 80 average letters, then a half and a quarter of
    // it for a short text, as QLabel does.
    const bool incearca = latime < 0 && wordWrap();
    if (incearca)
        latime = std::min(fm.averageCharWidth() * 80, maximumSize().width());
    latime -= hextra + marginiLatime;
    QSize d = _dreptunghi(latime);
    if (incearca && d.height() < 4 * fm.lineSpacing() && d.width() > latime / 2)
        d = _dreptunghi(latime / 2);
    if (incearca && d.height() < 2 * fm.lineSpacing() && d.width() > latime / 4)
        d = _dreptunghi(latime / 4);
    const QSize continut(d.width() + hextra + marginiLatime, d.height() + vextra + margini.top() + margini.bottom());
    return continut.expandedTo(minimumSize());
}

int TextInfasurat::heightForWidth(int latime) const
{
    // A picture, or a text on one line, is cheap to measure and has no height for a width.
    if (!wordWrap() || text().isEmpty())
        return QLabel::heightForWidth(latime);
    _schimbat();
    for (const auto &[l, h] : m_inaltimi)
        if (l == latime)
            return h;
    const int inaltime = _masurabil() ? _marime(latime).height() : QLabel::heightForWidth(latime);
    if (m_inaltimi.size() == kLatimiPastrate)
        m_inaltimi.erase(m_inaltimi.begin());
    m_inaltimi.append({latime, inaltime});
    return inaltime;
}

QSize TextInfasurat::sizeHint() const
{
    if (text().isEmpty())
        return QLabel::sizeHint();
    ensurePolished();
    _schimbat();
    if (!m_sugestie)
        m_sugestie = _masurabil() ? _marime(-1) : QLabel::sizeHint();
    return *m_sugestie;
}

QSize TextInfasurat::minimumSizeHint() const
{
    if (text().isEmpty())
        return QLabel::minimumSizeHint();
    ensurePolished();
    _schimbat();
    if (!m_minim) {
        if (_masurabil()) {
            // QLabel's: one line's height (or the preferred height when lower), the longest word's width.
            const QSize sugestie = sizeHint();
            // A line that does not wrap has one size at every width.
            if (!wordWrap()) {
                m_minim = sugestie;
                return sugestie;
            }
            QSize minim(_marime(0).width(), _marime(QWIDGETSIZE_MAX).height());
            minim.setHeight(std::min(minim.height(), sugestie.height()));
            m_minim = minim;
        } else {
            m_minim = QLabel::minimumSizeHint();
        }
    }
    return *m_minim;
}

bool TextInfasurat::_pictabil() const
{
    // A focusable label draws through a text document; a decorated font's lines are drawn
    // once the text is; a pseudo-state of a style sheet (hover, focus) changes the colour
    // only at paint; how disabled text is drawn (etched, dithered) is each style's own.
    const QFont f = font();
    return _masurabil() && isEnabled() && focusPolicy() == Qt::NoFocus && !testAttribute(Qt::WA_Hover)
        && !hasFocus() && !f.underline() && !f.overline() && !f.strikeOut();
}

void TextInfasurat::_deseneaza(QPainter &p, const QRect &dreptunghi, Qt::Alignment aliniere)
{
    const QRectF r(dreptunghi);
    if (!m_pictare || m_pictare->loc != r.size()) {
        // Qt's text drawing lays lines out until they fill the rectangle, each on a whole pixel.
        QTextLayout &asezare = _asezareGoala();
        const qreal leading = QFontMetricsF(font()).leading();
        const qreal linie = _latimeLinie(r.width());
        Pictare pictare{r.size(), 0, -leading};
        for (QTextLine l = asezare.createLine(); l.isValid(); l = asezare.createLine()) {
            l.setLineWidth(linie);
            pictare.inaltime = std::ceil(pictare.inaltime + leading);
            l.setPosition(QPointF(0, pictare.inaltime));
            pictare.inaltime += l.ascent() + l.descent();
            pictare.latime = std::max(pictare.latime, l.naturalTextWidth());
            if (pictare.inaltime >= r.height())
                break;
        }
        m_pictare = pictare;
    }
    const Pictare &pictare = *m_pictare;
    qreal yoff = 0;
    if (aliniere & Qt::AlignBottom)
        yoff = r.height() - pictare.inaltime;
    else if (aliniere & Qt::AlignVCenter)
        yoff = (r.height() - pictare.inaltime) / 2;
    qreal xoff = 0;
    if (aliniere & Qt::AlignRight)
        xoff = r.width() - pictare.latime;
    else if (aliniere & Qt::AlignHCenter)
        xoff = (r.width() - pictare.latime) / 2;
    const bool taie = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, pictare.latime, pictare.inaltime));
    if (taie) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < m_asezare->lineCount(); ++i) {
        const QTextLine l = m_asezare->lineAt(i);
        qreal x = 0;
        if (aliniere & Qt::AlignRight)
            x = r.width() - l.horizontalAdvance();
        else if (aliniere & Qt::AlignHCenter)
            x = (r.width() - l.horizontalAdvance()) / 2;
        l.draw(&p, QPointF(r.x() + x, r.y() + yoff));
    }
    if (taie)
        p.restore();
}

void TextInfasurat::paintEvent(QPaintEvent *e)
{
    if (!_pictabil()) {
        QLabel::paintEvent(e);
        return;
    }
    _schimbat();
    // QLabel's paint: the frame, then the text in the contents less the margin and the indent,
    // in the style's text colour.
    QPainter p(this);
    drawFrame(&p);
    QRect r = contentsRect();
    r.adjust(margin(), margin(), -margin(), -margin());
    const Qt::Alignment aliniere = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int m = indent();
    if (m < 0 && frameWidth())
        m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (m > 0) {
        if (aliniere & Qt::AlignLeft)
            r.setLeft(r.left() + m);
        if (aliniere & Qt::AlignRight)
            r.setRight(r.right() - m);
        if (aliniere & Qt::AlignTop)
            r.setTop(r.top() + m);
        if (aliniere & Qt::AlignBottom)
            r.setBottom(r.bottom() - m);
    }
    QStyleOption optiune;
    optiune.initFrom(this);
    const QPalette::ColorRole rol = foregroundRole();
    if (rol != QPalette::NoRole)
        p.setPen(QPen(optiune.palette.brush(rol), p.pen().widthF()));
    _deseneaza(p, r, aliniere);
}

void incarcaLitere(const QFont &font, const QString &text, const QColor &culoare)
{
    if (text.isEmpty())
        return;
    // Wide enough for a wrapped hint's lines at about a page's width.
    QImage foaie(800, 160, QImage::Format_RGB32);
    QPainter p(&foaie);
    p.setFont(font);
    p.setPen(culoare);
    p.drawText(foaie.rect(), Qt::TextWordWrap, text);
}

void incarcaLitere(QWidget *radacina)
{
    radacina->ensurePolished();
    for (QLabel *l : radacina->findChildren<QLabel *>()) {
        // A label added after its page was polished is not polished with it.
        l->ensurePolished();
        if (l->text().isEmpty()) {
            // Its text comes with the reply; its font finds its face now, as the others.
            QFontMetricsF(l->font()).leading();
            continue;
        }
        incarcaLitere(l->font(), l->text(), l->palette().color(l->foregroundRole()));
        l->sizeHint();
    }
}

TextPeRanduri::TextPeRanduri(const QString &text, int randuri, QWidget *parent)
    : QLabel(parent), m_text(text), m_randuri(std::max(1, randuri))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _taie();
}

void TextPeRanduri::setTextIntreg(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    _taie();
    updateGeometry();
}

void TextPeRanduri::setInaltimeDupaText(bool dupaText)
{
    m_dupaText = dupaText;
    QSizePolicy politica = sizePolicy();
    politica.setHeightForWidth(dupaText);
    setSizePolicy(politica);
    updateGeometry();
}

int TextPeRanduri::heightForWidth(int latime) const
{
    const QMargins m = contentsMargins();
    int randuri = m_randuri;
    if (m_dupaText) {
        const int interior = latime - m.left() - m.right();
        randuri = interior > 0 ? std::clamp(int(randuriLaLatime(m_text, font(), interior).size()), 1, m_randuri) : 1;
    }
    return randuri * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

QSize TextPeRanduri::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int latime = fontMetrics().horizontalAdvance(m_text) + m.left() + m.right();
    return {latime, heightForWidth(m_dupaText && width() > 0 ? width() : latime)};
}

QSize TextPeRanduri::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, sizeHint().height()};
}

void TextPeRanduri::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    _taie();
}

void TextPeRanduri::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        _taie();
}

void TextPeRanduri::_taie()
{
    const int latime = contentsRect().width();
    if (latime <= 0)
        return;
    bool taiat = false;
    QLabel::setText(taieLaRanduri(m_text, font(), latime, m_randuri, &taiat));
    setToolTip(taiat ? m_text : QString());
}

QString taieLaRanduri(const QString &text, const QFont &font, int latime, int randuriMaxime, bool *taiat)
{
    QStringList randuri = randuriLaLatime(text, font, latime);
    const bool prea = randuriMaxime > 0 && randuri.size() > randuriMaxime;
    if (prea) {
        const QString rest = randuri.mid(randuriMaxime - 1).join(u' ');
        randuri = randuri.mid(0, randuriMaxime - 1);
        randuri.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, latime));
    }
    if (taiat)
        *taiat = prea;
    return randuri.join(u'\n');
}

QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *label = new TextInfasurat(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!stil.isEmpty())
        label->setStyleSheet(stil);
    if (!nume.isEmpty())
        label->setObjectName(nume);
    return label;
}

DelegatRanduri::DelegatRanduri(std::function<int(const QModelIndex &)> randuri, int rezerva, bool latimeVedere,
                               QObject *parent)
    : QStyledItemDelegate(parent), m_randuri(std::move(randuri)), m_rezerva(rezerva), m_latimeVedere(latimeVedere)
{
}

void DelegatRanduri::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int randuri = m_randuri(index);
    if (randuri <= 0)
        return;
    int latime = option->rect.width();
    if (latime <= 0 && m_latimeVedere)
        if (const auto *vedere = qobject_cast<const QAbstractItemView *>(option->widget))
            latime = vedere->viewport()->width();
    if (latime <= 0)
        return;
    // The style keeps a margin on each side of the text.
    const QStyle *stil = option->widget ? option->widget->style() : QApplication::style();
    latime -= 2 * (stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1) + m_rezerva;
    option->text = taieLaRanduri(option->text, option->font, std::max(1, latime), randuri);
}

} // namespace kit
