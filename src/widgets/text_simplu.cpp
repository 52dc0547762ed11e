#include "widgets/text_simplu.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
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
    return true;
}

bool TextInfasurat::_masurabil() const
{
    if (!wordWrap() || text().isEmpty())
        return false;
    const QString &t = text();
    const bool simplu = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
    // What QLabel lays out through a text document, a mnemonic, tab stops or the other
    // direction stays QLabel's.
    const Qt::TextInteractionFlags control = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return simplu && !(textInteractionFlags() & control) && !buddy() && !(alignment() & Qt::AlignJustify)
        && !t.contains(u'\t') && !t.contains(QChar(0x9c)) && !t.isRightToLeft();
}

QSize TextInfasurat::_dreptunghi(int latime) const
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
    const qreal leading = QFontMetricsF(font()).leading();
    const qreal linie = std::max<qreal>(0, latime);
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
    const bool incearca = latime < 0;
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
    if (!wordWrap() || text().isEmpty())
        return QLabel::sizeHint();
    ensurePolished();
    _schimbat();
    if (!m_sugestie)
        m_sugestie = _masurabil() ? _marime(-1) : QLabel::sizeHint();
    return *m_sugestie;
}

QSize TextInfasurat::minimumSizeHint() const
{
    if (!wordWrap() || text().isEmpty())
        return QLabel::minimumSizeHint();
    ensurePolished();
    _schimbat();
    if (!m_minim) {
        if (_masurabil()) {
            // QLabel's: one line's height (or the preferred height when lower), the longest word's width.
            const QSize sugestie = sizeHint();
            QSize minim(_marime(0).width(), _marime(QWIDGETSIZE_MAX).height());
            minim.setHeight(std::min(minim.height(), sugestie.height()));
            m_minim = minim;
        } else {
            m_minim = QLabel::minimumSizeHint();
        }
    }
    return *m_minim;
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
        if (l->text().isEmpty())
            continue;
        incarcaLitere(l->font(), l->text(), l->palette().color(l->foregroundRole()));
        l->sizeHint();
    }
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

} // namespace kit
