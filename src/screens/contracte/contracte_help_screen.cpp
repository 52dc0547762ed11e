/*
 * Shows the contracts guide as a page laid over the whole window: a bar, a table of contents and
 * one numbered card per chapter. Both the contents and the cards are built from the same chapter
 * list, and a map from chapter key to card links a clicked row to its target. Every jump ends in
 * one shared animation of the vertical scroll bar. Open the guide through deschide, which also
 * sets up its size, focus and deletion on close.
 */
#include "screens/contracte/contracte_help_screen.h"

#include "core/contracte/ghid_contracte.h"
#include "screens/contracte/coloana_centrata.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoGhid(0x3F, 0x51, 0xB5);
const QColor kIndigoInchisGhid(0x1A, 0x23, 0x7E);
const QColor kFondGhid(0xFA, 0xFA, 0xFA);
// The selector names the card itself because QLabel is a QFrame too: a bare QFrame rule would draw
// the border around each label inside.
const QString kStilCardGhid = u"QFrame#cardGhid{background:white;border:1px solid #E0E0E0;border-radius:10px;}"_s;

// All cards share one object name, which the style's selector needs, so the "cheie" property is
// what tells them apart.
QFrame *cardGhid(const QString &nume, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(u"cardGhid"_s);
    f->setProperty("cheie", nume);
    f->setStyleSheet(kStilCardGhid);
    return f;
}

QFrame *despartitorGhid(QWidget *parent)
{
    auto *linie = new QFrame(parent);
    linie->setFixedHeight(1);
    kit::suprafata(linie, kit::Suprafata::linie);
    return linie;
}

QPushButton *butonGhid(const QString &icon, const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(icon, kIndigoGhid, 18), text, parent);
    b->setObjectName(nume);
    return b;
}

} // namespace

ContracteHelpScreen::ContracteHelpScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"contracteHelpScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The guide's own light page, not the application's grey one.
    kit::suprafataCuMargine(this, kFondGhid, kFondGhid, 0);
    // Lets the guide take focus by click and Tab, so that its keyPressEvent can receive Escape.
    setFocusPolicy(Qt::StrongFocus);
    kit::BaraEcran bara = kit::baraEcran(u"Ghid — Modul Contracte"_s, this, kIndigoGhid);
    // The guide closes through "Închide"; its bar leads with the help icon, not a back arrow.
    bara.inapoi->hide();
    auto *icoana = new QLabel(bara.bara);
    icoana->setPixmap(kit::pixmapPictograma(u"help_outline"_s, Qt::white, 24));
    // Inserting at the title's own index pushes the title one place to the right, so the icon
    // lands just before it.
    bara.layout->insertWidget(bara.layout->indexOf(bara.titlu), icoana);
    QToolButton *laCuprins = kit::butonBara(u"Înapoi la cuprins"_s, u"Înapoi la cuprins"_s, u"laCuprinsBara"_s, this);
    laCuprins->setIcon(kit::pictograma(u"list"_s, Qt::white, 20));
    laCuprins->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QToolButton *inchide = kit::butonBara(u"Închide"_s, u"Închide"_s, u"inchideGhid"_s, this);
    inchide->setIcon(kit::pictograma(u"close"_s, Qt::white, 20));
    inchide->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QToolButton *b : {laCuprins, inchide})
        b->setStyleSheet(u"QToolButton{color:white;font-size:10pt;padding:4px 8px;}"_s);
    bara.layout->addWidget(laCuprins);
    bara.layout->addWidget(inchide);
    connect(laCuprins, &QToolButton::clicked, this, &ContracteHelpScreen::_jumpToTOC);
    // Closing also deletes the guide when it was opened through deschide; one constructed directly
    // would just be hidden.
    connect(inchide, &QToolButton::clicked, this, &QWidget::close);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"derulareGhid"_s);
    // The content follows the viewport's width, so long chapter texts wrap again when the window
    // is resized.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    kit::suprafataCuMargine(m_scroll, kFondGhid, kFondGhid, 0);
    auto *exterior = new QWidget(m_scroll);
    exterior->setObjectName(u"continutGhid"_s);
    kit::suprafataCuMargine(exterior, kFondGhid, kFondGhid, 0);
    QVBoxLayout *l = contracte_ui::coloanaCentrata(exterior, 880, QMargins(24, 16, 24, 16));
    // The cards need the column widget as parent, and the layout is what leads to it.
    QWidget *coloana = l->parentWidget();
    l->setSpacing(20);

    const QList<contracte::CapitolGhid> &capitole = contracte::capitoleGhid();
    QFrame *cuprins = cardGhid(u"cuprins"_s, coloana);
    m_cuprins = cuprins;
    auto *lc = new QVBoxLayout(cuprins);
    auto *antet = new QHBoxLayout;
    auto *icon = new QLabel(cuprins);
    icon->setPixmap(kit::pixmapPictograma(u"list"_s, QColor(0x1A, 0x23, 0x7E), 20));
    antet->addWidget(icon);
    auto *titluCuprins = new QLabel(u"CUPRINS"_s, cuprins);
    titluCuprins->setObjectName(u"titluCuprins"_s);
    // The font first: the colour composes with the sheet it finds.
    titluCuprins->setStyleSheet(u"font-weight:bold;font-size:13pt;letter-spacing:0.5px;"_s);
    kit::textInCuloare(titluCuprins, kIndigoInchisGhid);
    antet->addWidget(titluCuprins, 1);
    lc->addLayout(antet);
    lc->addWidget(despartitorGhid(cuprins));
    // Rows and cards walk the same list in the same order, so row i + 1 and card i + 1 carry the
    // same number: the first chapter, at index 0, shows "1." here and "1" on its badge.
    for (int i = 0; i < capitole.size(); ++i) {
        const contracte::CapitolGhid &c = capitole.at(i);
        auto *linie = new kit::CardClic(cuprins);
        linie->setObjectName(u"linieCuprins"_s);
        linie->setProperty("cheie", c.cheie);
        linie->setCursor(Qt::PointingHandCursor);
        // Style sheets write the :: of a namespace as --, so this selector matches kit::CardClic.
        linie->setStyleSheet(u"kit--CardClic{border:none;}"_s);
        auto *ll = new QHBoxLayout(linie);
        ll->setContentsMargins(4, 3, 4, 3);
        auto *nr = new QLabel(QString::number(i + 1) + u'.', linie);
        nr->setStyleSheet(u"font-weight:bold;border:none;"_s);
        nr->setMinimumWidth(24);
        ll->addWidget(nr);
        auto *emoji = new QLabel(c.emoji, linie);
        emoji->setStyleSheet(u"border:none;"_s);
        ll->addWidget(emoji);
        auto *titlu = new QLabel(c.titlu, linie);
        titlu->setObjectName(u"titluLinieCuprins"_s);
        titlu->setTextFormat(Qt::PlainText);
        titlu->setStyleSheet(u"text-decoration:underline;"_s);
        kit::textInCuloare(titlu, kIndigoGhid);
        ll->addWidget(titlu, 1);
        auto *sageata = new QLabel(linie);
        sageata->setPixmap(kit::pixmapPictograma(u"arrow_forward_ios"_s, QColor(0x9E, 0x9E, 0x9E), 14));
        sageata->setStyleSheet(u"border:none;"_s);
        ll->addWidget(sageata);
        const QString cheie = c.cheie;
        // The card is looked up at click time because the cards do not exist yet: the loop below
        // creates them and fills m_chapterKeys. The key is captured by value, so the handler does
        // not depend on the loop's reference.
        linie->onClick = [this, cheie] { _jumpTo(cheie); };
        lc->addWidget(linie);
    }
    l->addWidget(cuprins);
    for (int i = 0; i < capitole.size(); ++i) {
        const contracte::CapitolGhid &c = capitole.at(i);
        QWidget *card = _cardCapitol(i + 1, c.cheie, c.emoji, c.titlu, c.text, coloana);
        // Chapter keys must be unique. With a repeated key the lookup would give the later card,
        // and both rows would jump there.
        m_chapterKeys.insert(c.cheie, card);
        l->addWidget(card);
    }
    auto *jos = new QHBoxLayout;
    // Equal stretches before and after the buttons keep the pair centred.
    jos->addStretch(1);
    QPushButton *cuprinsJos = butonGhid(u"list"_s, u"Înapoi la cuprins"_s, u"laCuprinsJos"_s, coloana);
    QPushButton *amInteles = butonGhid(u"check"_s, u"Am înțeles"_s, u"amInteles"_s, coloana);
    connect(cuprinsJos, &QPushButton::clicked, this, &ContracteHelpScreen::_jumpToTOC);
    connect(amInteles, &QPushButton::clicked, this, &QWidget::close);
    jos->addWidget(cuprinsJos);
    jos->addWidget(amInteles);
    jos->addStretch(1);
    l->addLayout(jos);
    // The content gets its layout and cards before it is handed over, as QScrollArea expects; the
    // scroll area then owns it.
    m_scroll->setWidget(exterior);
    root->addWidget(m_scroll, 1);

    // One animation drives the scroll bar's value for all jumps, so two jumps can never pull the
    // page in different directions. It needs m_scroll to exist already.
    m_animatie = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_animatie->setDuration(kDurataSaltMs);
    m_animatie->setEasingCurve(QEasingCurve::OutCubic);
}

ContracteHelpScreen::~ContracteHelpScreen() = default;

// Builds the card and returns it without placing it; the caller adds it to the column and records
// it under its key.
QWidget *ContracteHelpScreen::_cardCapitol(int numar, const QString &cheie, const QString &emoji, const QString &titlu,
                                           const QString &text, QWidget *parent)
{
    QFrame *card = cardGhid(cheie, parent);
    card->setObjectName(u"cardGhid"_s);
    auto *l = new QVBoxLayout(card);
    auto *antet = new QHBoxLayout;
    auto *nr = new QLabel(QString::number(numar), card);
    nr->setObjectName(u"numarCapitol"_s);
    // The badge is a circle because the 13px radius set below is half of this side; change the two
    // together.
    nr->setFixedSize(26, 26);
    nr->setAlignment(Qt::AlignCenter);
    kit::insigna(nr, kit::Ton::primar);
    // A round badge: the tag's side padding would leave "10" no room.
    nr->setStyleSheet(u"padding:0px;border-radius:13px;"_s);
    antet->addWidget(nr);
    auto *e = new QLabel(emoji, card);
    e->setStyleSheet(u"font-size:17pt;border:none;"_s);
    antet->addWidget(e);
    auto *t = new QLabel(titlu, card);
    t->setObjectName(u"titluCapitol"_s);
    // Plain text shows characters such as < and & as written instead of letting Qt detect markup.
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    t->setStyleSheet(u"font-weight:bold;font-size:14pt;"_s);
    kit::textInCuloare(t, kIndigoInchisGhid);
    antet->addWidget(t, 1);
    auto *sus = new QToolButton(card);
    sus->setObjectName(u"cuprinsCapitol"_s);
    sus->setText(u"Cuprins"_s);
    sus->setIcon(kit::pictograma(u"arrow_upward"_s, kIndigoGhid, 16));
    sus->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sus->setAutoRaise(true);
    connect(sus, &QToolButton::clicked, this, &ContracteHelpScreen::_jumpToTOC);
    // Aligned to the top so the button stays beside the first line when a long title wraps.
    antet->addWidget(sus, 0, Qt::AlignTop);
    l->addLayout(antet);
    l->addWidget(despartitorGhid(card));
    auto *corp = new QLabel(text, card);
    corp->setObjectName(u"textCapitol"_s);
    corp->setTextFormat(Qt::PlainText);
    corp->setWordWrap(true);
    corp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    corp->setStyleSheet(u"font-size:11pt;border:none;"_s);
    l->addWidget(corp);
    return card;
}

// Parents the guide to the top-level window of the given widget, so it covers the whole window and
// not just that screen. The window owns it, and closing deletes it, so a caller that keeps the
// returned pointer should hold it in a QPointer.
ContracteHelpScreen *ContracteHelpScreen::deschide(QWidget *ecran)
{
    QWidget *fereastra = ecran->window();
    auto *ghid = new ContracteHelpScreen(fereastra);
    ghid->setAttribute(Qt::WA_DeleteOnClose);
    ghid->setGeometry(fereastra->rect());
    // A child that sits in no layout does not follow its parent's size, so the guide watches the
    // window's events. Qt drops the filter when the guide is destroyed.
    fereastra->installEventFilter(ghid);
    ghid->show();
    // Puts the guide above the window's other children, which would otherwise be able to cover it.
    ghid->raise();
    ghid->setFocus();
    return ghid;
}

// Keeps the guide as large as the window: when that grows from 1280x720 to 1600x900, the guide is
// set to 1600x900 at 0,0. The event is passed on to the base, so the window still handles its own
// resize.
bool ContracteHelpScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ContracteHelpScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        // Returning here leaves the key event accepted, so Escape does not travel on to the window
        // underneath. Other keys go to the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Scrolls smoothly to a content position in pixels. Stopping first and starting from the bar's
// present value lets a jump made during another continue from where the page is, without a leap.
void ContracteHelpScreen::_deruleazaLa(int y)
{
    QScrollBar *bara = m_scroll->verticalScrollBar();
    m_animatie->stop();
    m_animatie->setStartValue(bara->value());
    // Targets outside the bar's range are pulled to its ends: with a range of 0 to 2000, 2300
    // becomes 2000 and -40 becomes 0. The last chapters may therefore stop lower than the usual
    // place.
    m_animatie->setEndValue(std::clamp(y, bara->minimum(), bara->maximum()));
    m_animatie->start();
}

void ContracteHelpScreen::_jumpTo(const QString &cheie)
{
    QWidget *card = m_chapterKeys.value(cheie);
    // An unknown key gives null and is ignored. isVisible stays true for a card merely scrolled
    // out of view, but is false until the guide is shown, so an earlier jump does nothing.
    if (!card || !card->isVisible())
        return;
    const QWidget *continut = m_scroll->widget();
    // The position is measured against the scrolled content, not the viewport, so it does not
    // change with the current scroll offset.
    const int y = card->mapTo(continut, QPoint(0, 0)).y();
    // Subtracting a share of the viewport's height leaves the chapter that far below the top edge.
    _deruleazaLa(y - int(m_scroll->viewport()->height() * kSubSus));
}

void ContracteHelpScreen::_jumpToTOC()
{
    if (!m_cuprins->isVisible())
        return;
    // No share is subtracted here, so the contents card lands with its top at the viewport's edge,
    // as far as the range allows.
    _deruleazaLa(m_cuprins->mapTo(m_scroll->widget(), QPoint(0, 0)).y());
}
