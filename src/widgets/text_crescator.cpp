#include "widgets/text_crescator.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

namespace kit {

TextCrescator::TextCrescator(QWidget *parent, int maxLinii) : QTextEdit(parent), m_maxLinii(maxLinii)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(maxLinii > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { _ajusteaza(); });
    _ajusteaza();
}

void TextCrescator::setText(const QString &text)
{
    if (text == toPlainText())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void TextCrescator::setInaltimeMinima(int inaltime)
{
    m_inaltimeMinima = inaltime;
    _ajusteaza();
}

int TextCrescator::inaltimeOLinie() const
{
    return fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + _chenar();
}

int TextCrescator::_chenar() const
{
    // A styled field's margins already hold its border and padding (the frame's width counts
    // them again); a plain frame sets none, and its width is the box.
    const int margini = contentsMargins().top() + contentsMargins().bottom();
    return margini > 0 ? margini : 2 * frameWidth();
}

void TextCrescator::setFaraChenar(bool faraChenar)
{
    setFrameShape(faraChenar ? QFrame::NoFrame : QFrame::StyledPanel);
    _ajusteaza();
}

QSize TextCrescator::sizeHint() const
{
    return {QTextEdit::sizeHint().width(), height()};
}

QSize TextCrescator::minimumSizeHint() const
{
    return {40, height()};
}

void TextCrescator::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // A new width rewraps the text; the height follows after the layout settles.
    QTimer::singleShot(0, this, [this] { _ajusteaza(); });
}

void TextCrescator::_ajusteaza()
{
    // The theme's font, border and padding are the field's only once it is polished.
    ensurePolished();
    QTextDocument *doc = document();
    doc->setTextWidth(viewport()->width() > 0 ? viewport()->width() : width());
    const int linie = fontMetrics().lineSpacing();
    const int margine = _chenar();
    int inaltime = int(std::ceil(doc->size().height()));
    const int minim = linie + 2 * int(doc->documentMargin());
    inaltime = std::max(inaltime, minim);
    if (m_maxLinii > 0)
        inaltime = std::min(inaltime, m_maxLinii * linie + 2 * int(doc->documentMargin()));
    // Below the minimum the field keeps that height, its text centred in it as a line
    // field's is (the style's frame may claim more than the contents margins give).
    const int rest = std::max(0, m_inaltimeMinima - (inaltime + margine));
    const int dorita = inaltime + margine + rest;
    if (m_inaltimeMinima > 0) {
        const int liber = std::max(0, dorita - inaltime - contentsMargins().top() - contentsMargins().bottom());
        if (viewportMargins().top() != liber / 2 || viewportMargins().bottom() != liber - liber / 2)
            setViewportMargins(0, liber / 2, 0, liber - liber / 2);
    }
    if (dorita != height()) {
        setFixedHeight(dorita);
        updateGeometry();
    }
}

DerulareOrizontala::DerulareOrizontala(QWidget *continut, QWidget *parent) : QScrollArea(parent)
{
    setWidget(continut);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    continut->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    _ajusteaza();
}

bool DerulareOrizontala::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Show
        || event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { _ajusteaza(); });
    return QScrollArea::eventFilter(watched, event);
}

void DerulareOrizontala::_ajusteaza()
{
    QWidget *w = widget();
    if (!w)
        return;
    w->adjustSize();
    const int bara = w->width() > viewport()->width() || w->width() > width() ? horizontalScrollBar()->sizeHint().height() : 0;
    const int dorita = w->height() + bara + 2 * frameWidth();
    if (dorita != height())
        setFixedHeight(dorita);
}

} // namespace kit
