/*
 * Builds the screens' top bars and the parts they share: titles that shorten themselves, text and
 * icon buttons, the back arrow and the style sheet. A bar's colour goes through textPeBara, whose
 * dark or white answer feeds both the sheet and the tinted icons. baraEcran makes a whole bar, and
 * baraAcasa starts from one, drops its arrow and stacks a second line under the title. The
 * returned structs hold bare pointers to children of the bar's frame, so they are good only while
 * the frame lives.
 */
#include "widgets/bara_ecran.h"

#include "core/router.h"
#include "widgets/buton_pictograma.h"
#include "widgets/pictograme.h"
#include "widgets/tooltip_intarziat.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

TitluBara::TitluBara(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

// Tells whether this class draws the text itself, as one line that can be cut. The constructor
// sets plain text, so a label leaves this path only when it is later given wrapping or another
// format; automatic format still counts while Qt sees no markup in the text.
bool TitluBara::_simplu() const
{
    return !wordWrap() && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text())));
}

QSize TitluBara::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (_simplu()) {
        // Room for the text's first letters and the "…", never the whole text.
        const QMargins m = contentsMargins();
        // QLabel's own minimum fits the whole text and would keep the bar from narrowing. qMin
        // only lowers it, so a title shorter than the sample keeps its smaller width.
        size.setWidth(qMin(size.width(), fontMetrics().horizontalAdvance(u"Mmm…"_s) + m.left() + m.right() + 2 * margin()));
    }
    return size;
}

QString TitluBara::textAratat() const
{
    if (!_simplu())
        return text();
    // indent() is negative until set, hence the clamp: 200 px of contents with a margin of 2 and
    // an indent of -1 leave 196 px. A very narrow label could go below zero, which the next line
    // stops.
    const int latime = contentsRect().width() - 2 * margin() - qMax(0, indent());
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, latime));
}

void TitluBara::paintEvent(QPaintEvent *event)
{
    if (!_simplu()) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel::setText is not virtual, so a changed text is first noticed here, at the repaint it
    // causes; resizeEvent covers a changed width.
    _potrivesteTooltip();
    QPainter painter(this);
    const QRect loc = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, loc, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), textAratat(), foregroundRole());
}

void TitluBara::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _potrivesteTooltip();
}

// The whole text as the tooltip while it is cut; a tooltip of the screen's own is left alone.
void TitluBara::_potrivesteTooltip()
{
    if (!toolTip().isEmpty() && toolTip() != m_tooltipPus)
        return;
    const bool taiat = _simplu() && textAratat() != text();
    const QString dorit = taiat ? tooltipSimplu(text()) : QString();
    // This runs at each paint, so the property is left untouched when nothing changed.
    if (dorit == toolTip())
        return;
    // Remembering the tooltip put here lets the next call tell it from one set by the screen, and
    // clear it once the text fits again.
    m_tooltipPus = dorit;
    setToolTip(dorit);
}

// Lightness runs from 0 to 255: white (255) gets the dark text, the mid grey #808080 (128) gets
// white. A fully transparent colour counts as dark whatever its other channels hold.
QColor textPeBara(const QColor &fond)
{
    // A light bar (a Part's pale tint) carries dark text; the primary and darker ones white.
    return fond.alpha() > 0 && fond.lightness() > 170 ? AppTheme::onPrimaryContainer : QColor(Qt::white);
}

QString stilBara(const QString &selector, const QColor &fond)
{
    const QString text = textPeBara(fond).name();
    // The first arg() fills %1 to %3 in one pass and the second puts the point size in the
    // remaining %4. A translucent colour is written with its alpha, which the short #RRGGBB form
    // would lose.
    return u"%1{background:%2;} %1 QLabel{color:%3;}"
           u"%1 QToolButton{color:%3;font-size:%4pt;font-weight:bold;border:none;padding:4px 10px;}"
           u"%1 QToolButton:hover{background:rgba(127,127,127,0.18);border-radius:4px;}"
           u"%1 QToolButton:focus{background:rgba(127,127,127,0.18);border-radius:4px;}"_s
        .arg(selector, fond.alpha() == 255 ? fond.name() : fond.name(QColor::HexArgb), text)
        .arg(kPunctePeBara);
}

QToolButton *butonInapoi(const QColor &fond, const QString &tooltip, const QString &name, QWidget *parent)
{
    return butonBaraPictograma(u"arrow_back"_s, tooltip, name, parent, fond);
}

namespace {

inline constexpr int kMargineCuInapoi = 4;
inline constexpr int kMargineFaraInapoi = 16;

// Keeps a row's left margin in step with the back arrow's visibility, by filtering the arrow's
// events. It is a child of the arrow and is deleted with it, so nobody has to hold it; the row
// must still exist whenever the arrow is shown or hidden.
class MargineInapoi final : public QObject
{
public:
    MargineInapoi(QHBoxLayout *rand, QToolButton *inapoi) : QObject(inapoi), m_rand(rand), m_inapoi(inapoi)
    {
        inapoi->installEventFilter(this);
        _potriveste();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // These two events follow an explicit show or hide even while the window itself is not on
        // screen, so the margin is right before the first display.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            _potriveste();
        return QObject::eventFilter(obj, event);
    }

private:
    void _potriveste()
    {
        QMargins m = m_rand->contentsMargins();
        // A widget not yet shown also reports isHidden(), so the explicit flag is needed to tell
        // the two apart: a fresh arrow gives 4, and one hidden by a call gives 16.
        m.setLeft(m_inapoi->isHidden() && m_inapoi->testAttribute(Qt::WA_WState_ExplicitShowHide) ? kMargineFaraInapoi
                                                                                                   : kMargineCuInapoi);
        m_rand->setContentsMargins(m);
    }

    QHBoxLayout *m_rand;
    QToolButton *m_inapoi;
};

} // namespace

void titluDupaInapoi(QHBoxLayout *rand, QToolButton *inapoi)
{
    new MargineInapoi(rand, inapoi);
}

QToolButton *butonBaraPictograma(const QString &icon, const QString &tooltip, const QString &name, QWidget *parent,
                                 const QColor &fond)
{
    auto *b = butonBara(QString(), tooltip, name, parent);
    b->setIcon(pictograma(icon, textPeBara(fond), 24));
    b->setIconSize(QSize(24, 24));
    return b;
}

QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton *butonBaraContur(const QString &text, const QString &icon, const QString &name, QWidget *parent,
                             const QColor &fond)
{
    const QColor culoare = textPeBara(fond);
    auto *b = butonBara(text, text, name, parent);
    b->setIcon(pictograma(icon, culoare, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(false);
    // The button's own sheet wins over the bar's for colour, border and padding; the font size and
    // weight still come from the bar's sheet.
    b->setStyleSheet(u"QToolButton{color:%1;background:transparent;border:1px solid %1;border-radius:4px;"
                     u"padding:4px 8px;}"_s.arg(culoare.name()));
    return b;
}

QVBoxLayout *coloanaCuBara(QWidget *ecran, QWidget *bara)
{
    // Installs itself as the screen's layout, so the screen must not have one yet.
    auto *coloana = new QVBoxLayout(ecran);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(0);
    coloana->addWidget(bara);
    return coloana;
}

BaraEcran baraEcran(const QString &titlu, QWidget *parent, const QColor &culoare, int puncte, bool bold)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"appBar"_s);
    frame->setStyleSheet(stilBara(u"#appBar"_s, culoare));
    frame->setFixedHeight(kInaltimeBara);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 0, 8, 0);
    auto *inapoi = butonInapoi(culoare, u"Înapoi"_s, u"inapoi"_s, frame);
    QObject::connect(inapoi, &QToolButton::clicked, frame, [] {
        // Does nothing when there is no page below to return to.
        if (routerProvider().canPop())
            routerProvider().pop();
    });
    layout->addWidget(inapoi);
    titluDupaInapoi(layout, inapoi);
    auto *label = new TitluBara(titlu, frame);
    label->setObjectName(u"titlu"_s);
    QFont font = label->font();
    font.setPointSize(puncte);
    font.setBold(bold);
    label->setFont(font);
    // The title takes all the spare width, so buttons added later gather at the right end.
    layout->addWidget(label, 1);
    return {frame, layout, label, inapoi};
}

QToolButton *BaraAcasa::actiune(const QString &icon, const QString &tooltip, const QString &nume) const
{
    QToolButton *b = butonCuPictograma(icon, Qt::white, 24, tooltip, nume, bara);
    b->setIconSize(QSize(24, 24));
    layout->addWidget(b);
    return b;
}

BaraAcasa baraAcasa(const QString &titlu, const QString &subtitlu, QWidget *parent, int puncteTitlu, int puncteSubtitlu,
                    const QColor &culoare)
{
    BaraEcran bara = baraEcran(titlu, parent, culoare, puncteTitlu);
    bara.layout->removeWidget(bara.inapoi);
    // The margin filter is the arrow's child and goes with it, so nothing changes the margins set
    // below. The pointer left in the local struct is not passed on.
    delete bara.inapoi;
    // Only leaves the row; the title stays a child of the frame and is placed again in the column
    // below.
    bara.layout->removeWidget(bara.titlu);
    bara.layout->setContentsMargins(16, 0, 8, 0);
    auto *sub = new TitluBara(subtitlu, bara.bara);
    sub->setObjectName(u"subtitlu"_s);
    QFont font = sub->font();
    font.setPointSize(puncteSubtitlu);
    font.setBold(false);
    sub->setFont(font);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    // This stretch and the one after the second line centre the pair vertically.
    texte->addStretch();
    texte->addWidget(bara.titlu);
    texte->addWidget(sub);
    texte->addStretch();
    bara.layout->insertLayout(0, texte, 1);
    // The cast holds because baraEcran creates its title as a TitluBara, though its struct says
    // QLabel; a change there must keep that.
    return {bara.bara, bara.layout, static_cast<TitluBara *>(bara.titlu), sub};
}

} // namespace kit
