/*
 * Shows a help page on a centred card inside a frameless dialog that covers the calling window
 * with a dim layer. The constructor reads the page at once, and the result picks the card's body:
 * the formatted text, or the reason and path when reading failed. An event filter on the parent
 * window keeps the dialog over it as it moves or resizes, and each resize of the dialog places the
 * card anew. The close button and a press outside the card both end in `reject()`.
 */
#include "widgets/help_dialog.h"

#include "widgets/pictograme.h"

#include "core/app_theme.h"
#include "widgets/help_markdown.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMarginiFereastra = 20;
constexpr int kMaxLatime = 720;
constexpr int kMaxInaltime = 720;
constexpr int kRaza = 4;

// Draws an icon in white at 22 logical pixels, sharp on high-density screens.
template<typename Desen>
QPixmap iconAlb(const QWidget *w, Desen deseneaza)
{
    const qreal dpr = w->devicePixelRatioF();
    // Sized in physical pixels: at a ratio of 1.5 the pixmap is 33 by 33. Setting the ratio before
    // the painter opens lets the drawing code keep to 22-unit coordinates.
    QPixmap pixmap(QSize(22, 22) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    deseneaza(p);
    return pixmap;
}

QPixmap iconAjutor(const QWidget *w)
{
    return iconAlb(w, [](QPainter &p) {
        p.drawEllipse(QRectF(2, 2, 18, 18));
        QPainterPath semn;
        semn.moveTo(8.2, 8.6);
        semn.cubicTo(8.2, 5.2, 13.8, 5.2, 13.8, 8.6);
        semn.cubicTo(13.8, 11, 11, 11, 11, 13.4);
        p.drawPath(semn);
        // Set only now, because the circle and the curve must stay outlines. The 2-wide pen adds 1
        // to the dot's radius of 0.6, making it about 3.2 across.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 16.3), 0.6, 0.6);
    });
}

QPixmap iconInchide(const QWidget *w)
{
    return iconAlb(w, [](QPainter &p) {
        p.drawLine(QPointF(6, 6), QPointF(16, 16));
        p.drawLine(QPointF(16, 6), QPointF(6, 16));
    });
}

// The page's view: selectable text, links shown but inert, and quotes drawn as a light band
// with a blue bar at its left (a text block has no border of its own).
class VizualizarePagina final : public QTextEdit
{
public:
    explicit VizualizarePagina(QWidget *parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        // Selectable with the mouse; no caret blinking in a page that cannot be edited.
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    // The bands go down first and the base class then draws the text over them.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        // Turns document coordinates into viewport ones: scrolled down by 100, a block at 250 is
        // painted at 150.
        const QPointF deplasare(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const qreal dreapta = document()->textWidth() - document()->documentMargin();
        // Consecutive blocks of one quote share one band.
        QRectF banda;
        // Paints the open band and clears it; a null rectangle means none is open, so plain blocks
        // in a row paint nothing.
        const auto deseneaza = [&] {
            if (banda.isNull())
                return;
            p.fillRect(banda, QColor(0xFA, 0xFA, 0xFA));
            p.fillRect(QRectF(banda.left(), banda.top(), 3, banda.height()), AppTheme::primary);
            banda = {};
        };
        for (QTextBlock bloc = document()->begin(); bloc.isValid(); bloc = bloc.next()) {
            const QTextBlockFormat f = bloc.blockFormat();
            if (f.intProperty(QTextFormat::BlockQuoteLevel) <= 0) {
                deseneaza();
                continue;
            }
            QRectF r = layout->blockBoundingRect(bloc).translated(deplasare);
            // The band starts 12 left of the text: with a left margin of 40 and a document margin
            // of 4, at 32 before scrolling.
            r.setLeft(f.leftMargin() - 12 + document()->documentMargin() + deplasare.x());
            r.setRight(dreapta + deplasare.x());
            // Uniting the rectangles also covers the gaps between blocks. Quote levels are not
            // told apart, so a nested quote joins the band around it.
            banda = banda.isNull() ? r : banda.united(r);
        }
        // A quote that ends the document has no plain block after it to close its band.
        deseneaza();
        // The base class opens its own painter on the same viewport, and only one may be active at
        // a time.
        p.end();
        QTextEdit::paintEvent(event);
    }
};

} // namespace

HelpDialog::HelpDialog(QString caleAsset, QString titlu, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_caleAsset(std::move(caleAsset)),
      m_titlu(std::move(titlu))
{
    setObjectName(u"helpDialog"_s);
    setWindowTitle(m_titlu);
    // The dialog covers the window with a dimmed barrier; the page is the card in its middle.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(u"QWidget#helpCard { background: white; border-radius: %1px; }"
                  u"QWidget#helpAntet { background: #1565C0; border-top-left-radius: %1px;"
                  u" border-top-right-radius: %1px; }"
                  u"QWidget#helpAntet QLabel { color: white; }"
                  u"QWidget#helpAntet QToolButton { border: none; background: transparent; padding: 2px;"
                  u" border-radius: 4px; }"
                  u"QWidget#helpAntet QToolButton:hover { background: rgba(255,255,255,0.15); }"
                  u"QTextEdit#helpText { border: none; padding: 0; background: white;"
                  u" border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; }"_s.arg(kRaza));

    // Created before any geometry is set: `resizeEvent` and `mousePressEvent` use the card without
    // a null check.
    m_card = new QWidget(this);
    m_card->setObjectName(u"helpCard"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *coloana = new QVBoxLayout(m_card);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(0);
    coloana->addWidget(_antet());

    // Read each time the dialog opens; resources are in memory, so there is nothing to wait for.
    const Pagina pagina = citeste(m_caleAsset);
    // Stored before the body is chosen, because `_corpEroare` puts it in its message.
    m_eroare = pagina.eroare;
    if (m_eroare.isEmpty()) {
        m_text = new VizualizarePagina(m_card);
        m_text->setObjectName(u"helpText"_s);
        help_markdown::incarca(*m_text->document(), pagina.text);
        m_text->moveCursor(QTextCursor::Start);
        m_text->verticalScrollBar()->setStyleSheet(
            u"QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; border: none; }"
            u"QScrollBar::handle:vertical { background: #BDBDBD; border-radius: 3px; min-height: 32px; }"
            u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s);
        coloana->addWidget(m_text, 1);
        m_text->setFocus();
    } else {
        coloana->addWidget(_corpEroare(), 1);
    }

    if (QWidget *fereastra = parentWidget())
        fereastra->installEventFilter(this);
    _acopera();
}

HelpDialog::~HelpDialog() = default;

HelpDialog *HelpDialog::show(QWidget *ecran, const QString &caleAsset, const QString &titlu)
{
    // Takes the top-level window, so the dim layer covers all of it and not just the calling
    // widget. Without a screen the dialog has no parent and `_acopera` falls back to the primary
    // display.
    auto *dialog = new HelpDialog(caleAsset, titlu, ecran ? ecran->window() : nullptr);
    // The returned pointer dangles once the dialog has closed and been deleted; a caller that
    // keeps it needs a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

HelpDialog::Pagina HelpDialog::citeste(const QString &caleAsset)
{
    // Pages are only ever read from the resources, whatever the path says.
    QString cale = caleAsset;
    // Both ":/assets/help/a.md" and "/assets/help/a.md" become "assets/help/a.md" before the
    // resource prefix is put back.
    while (cale.startsWith(u':') || cale.startsWith(u'/'))
        cale.remove(0, 1);
    QFile fisier(u":/"_s + cale);
    if (!fisier.exists())
        return {{}, u"resursa nu există"_s};
    if (!fisier.open(QIODevice::ReadOnly))
        return {{}, u"resursa nu poate fi citită (%1)"_s.arg(fisier.errorString())};
    return dinOcteti(fisier.readAll());
}

HelpDialog::Pagina HelpDialog::dinOcteti(const QByteArray &octeti)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // `decode` returns a lazy object and the conversion to QString does the work, so the type must
    // be spelled out and the error read only afterwards.
    QString text = utf8.decode(octeti);
    if (utf8.hasError())
        return {{}, u"textul nu este UTF-8"_s};
    // Empty and whitespace-only files end here, so the dialog shows a reason instead of a blank
    // card.
    if (text.trimmed().isEmpty())
        return {{}, u"fișier lipsă"_s};
    return {std::move(text), {}};
}

QWidget *HelpDialog::_antet()
{
    auto *antet = new QWidget(m_card);
    antet->setObjectName(u"helpAntet"_s);
    antet->setAttribute(Qt::WA_StyledBackground);
    auto *rand = new QHBoxLayout(antet);
    rand->setContentsMargins(16, 10, 16, 10);
    rand->setSpacing(10);

    auto *icon = new QLabel(antet);
    icon->setPixmap(iconAjutor(this));
    auto *titlu = new QLabel(m_titlu, antet);
    titlu->setObjectName(u"titlu"_s);
    QFont font = titlu->font();
    font.setPixelSize(15);
    font.setBold(true);
    titlu->setFont(font);
    // A long title wraps and makes the header taller, leaving the close button its place at the
    // right.
    titlu->setWordWrap(true);
    auto *inchide = new QToolButton(antet);
    inchide->setObjectName(u"inchide"_s);
    inchide->setIcon(QIcon(iconInchide(this)));
    inchide->setIconSize(QSize(22, 22));
    inchide->setToolTip(u"Închide"_s);
    // The button has only an icon, so a screen reader needs this name.
    inchide->setAccessibleName(u"Închide"_s);
    inchide->setCursor(Qt::PointingHandCursor);
    connect(inchide, &QToolButton::clicked, this, &QDialog::reject);

    rand->addWidget(icon);
    rand->addWidget(titlu, 1);
    rand->addWidget(inchide);
    return antet;
}

QWidget *HelpDialog::_corpEroare()
{
    auto *corp = new QWidget(m_card);
    corp->setObjectName(u"helpEroare"_s);
    auto *coloana = new QVBoxLayout(corp);
    coloana->setContentsMargins(24, 24, 24, 24);
    coloana->setSpacing(8);

    auto *icon = new QLabel(corp);
    icon->setPixmap(kit::pixmapPictograma(u"error"_s, AppTheme::error, 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *mesaj = new QLabel(u"Help indisponibil: "_s + m_eroare, corp);
    mesaj->setObjectName(u"mesaj"_s);
    mesaj->setAlignment(Qt::AlignCenter);
    mesaj->setWordWrap(true);
    // Plain text keeps characters such as "<" in the reason or the path from being read as markup.
    mesaj->setTextFormat(Qt::PlainText);
    auto *cale = new QLabel(u"Cale: "_s + m_caleAsset, corp);
    cale->setObjectName(u"cale"_s);
    cale->setAlignment(Qt::AlignCenter);
    cale->setWordWrap(true);
    cale->setTextFormat(Qt::PlainText);
    cale->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    cale->setFont(mono);

    // This stretch and the one at the end share the spare height and keep the message centred
    // vertically.
    coloana->addStretch();
    coloana->addWidget(icon);
    coloana->addWidget(mesaj);
    coloana->addWidget(cale);
    coloana->addStretch();
    return corp;
}

void HelpDialog::_acopera()
{
    const QWidget *fereastra = parentWidget();
    // The parent must be a top-level window, whose geometry is in screen coordinates and leaves
    // out the frame; a child widget's would be relative to its own parent.
    QRect zona = fereastra ? fereastra->geometry() : QRect();
    if (zona.isEmpty()) {
        const QScreen *ecran = QGuiApplication::primaryScreen();
        zona = ecran ? ecran->availableGeometry() : QRect(0, 0, 800, 600);
    }
    setGeometry(zona);
}

void HelpDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A dialog 1000 wide gives a 720 card at x 140, and one 700 wide gives 660 at x 20. Below 40
    // the difference turns negative, so it is held at 0.
    const int latime = std::max(0, std::min(kMaxLatime, width() - 2 * kMarginiFereastra));
    const int inaltime = std::max(0, std::min(kMaxInaltime, height() - 2 * kMarginiFereastra));
    m_card->setGeometry((width() - latime) / 2, (height() - inaltime) / 2, latime, inaltime);
}

void HelpDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Black at 138 of 255, about 54 percent; the window shows through because the dialog has a
    // translucent background.
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

void HelpDialog::mousePressEvent(QMouseEvent *event)
{
    // The position and the card's geometry are both in the dialog's coordinates, so they compare
    // directly.
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

bool HelpDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        _acopera();
    // The event is only observed and passed on, so the parent window still handles its own move or
    // resize.
    return QDialog::eventFilter(watched, event);
}
