/*
 * Supplies the widgets and drawing shared by the exam screens: the page skeleton, painted signs,
 * selectors, pupil cards, the bottom sheet and the sending of a write. schelet builds the page
 * with a list zone inside it, and conecteazaLista wires its retry button, refresh key and row
 * clicks to the screen. After that arataStart and arataRanduri only switch stack pages and fill in
 * texts, so the page order set at building time has to agree with the enums used for switching.
 * trimite stands apart: it runs a call, reports the outcome in a snack bar and, on success, lets
 * the screen reload.
 */
#include "screens/cadre/examene_ui.h"

#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/cadre/examene_reguli.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace examene_ui {

QWidget *bara(const QString &titlu, const QColor &culoare, QWidget *parent)
{
    return kit::baraEcran(titlu, parent, culoare).bara;
}

// Paints a sign in a square of `marime` logical units, with all coordinates given as fractions of
// the side so that one drawing serves every size.
QPixmap pictograma(Semn semn, const QColor &culoare, int marime)
{
    const qreal dpr = 2;
    QPixmap pix(QSize(marime, marime) * dpr);
    // At ratio 2 a size of 22 gives a bitmap of 44 x 44 pixels. The ratio is set before the
    // painter opens, so drawing still uses 0 to 22 and looks sharp on dense screens.
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = marime;
    // The line grows with the sign but never falls under 1.5: size 48 gives 4, size 22 about 1.83,
    // and anything below 18 gets the minimum.
    QPen pen(culoare, std::max(1.5, m / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (semn) {
    case Semn::Scoala: {
        QPainterPath acoperis;
        acoperis.moveTo(m * 0.1, m * 0.45);
        acoperis.lineTo(m * 0.5, m * 0.15);
        acoperis.lineTo(m * 0.9, m * 0.45);
        p.drawPath(acoperis);
        p.drawRect(QRectF(m * 0.2, m * 0.45, m * 0.6, m * 0.42));
        // The door ends at 0.62 + 0.25 = 0.87, the same base line as the walls at 0.45 + 0.42.
        p.drawRect(QRectF(m * 0.43, m * 0.62, m * 0.14, m * 0.25));
        break;
    }
    case Semn::Info:
        p.drawEllipse(QRectF(m * 0.1, m * 0.1, m * 0.8, m * 0.8));
        p.drawLine(QPointF(m * 0.5, m * 0.45), QPointF(m * 0.5, m * 0.72));
        // The round pen cap makes this single point a dot as wide as the line.
        p.drawPoint(QPointF(m * 0.5, m * 0.3));
        break;
    case Semn::Editare:
        p.drawLine(QPointF(m * 0.25, m * 0.75), QPointF(m * 0.75, m * 0.25));
        p.drawLine(QPointF(m * 0.2, m * 0.8), QPointF(m * 0.3, m * 0.8));
        p.drawLine(QPointF(m * 0.65, m * 0.2), QPointF(m * 0.8, m * 0.35));
        break;
    case Semn::Adaugare:
        p.drawEllipse(QRectF(m * 0.1, m * 0.1, m * 0.8, m * 0.8));
        p.drawLine(QPointF(m * 0.5, m * 0.3), QPointF(m * 0.5, m * 0.7));
        p.drawLine(QPointF(m * 0.3, m * 0.5), QPointF(m * 0.7, m * 0.5));
        break;
    case Semn::Lacat:
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half. The arc's
        // box is centred at 0.12 + 0.25 = 0.37, which is where the two straight legs take over
        // down to the body at 0.45.
        p.drawArc(QRectF(m * 0.3, m * 0.12, m * 0.4, m * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(m * 0.3, m * 0.37), QPointF(m * 0.3, m * 0.45));
        p.drawLine(QPointF(m * 0.7, m * 0.37), QPointF(m * 0.7, m * 0.45));
        // The body is filled; the other signs are outlines only.
        p.setBrush(culoare);
        p.drawRoundedRect(QRectF(m * 0.2, m * 0.45, m * 0.6, m * 0.42), m * 0.06, m * 0.06);
        break;
    case Semn::Interzis:
        p.drawEllipse(QRectF(m * 0.15, m * 0.15, m * 0.7, m * 0.7));
        // The ends stay inside the ring: each lies about 0.33 from the centre, and the ring's
        // radius is 0.35.
        p.drawLine(QPointF(m * 0.27, m * 0.73), QPointF(m * 0.73, m * 0.27));
        break;
    case Semn::Grup:
        p.drawEllipse(QRectF(m * 0.18, m * 0.2, m * 0.24, m * 0.24));
        p.drawEllipse(QRectF(m * 0.58, m * 0.2, m * 0.24, m * 0.24));
        // The shoulders are upper half arcs, so drawing stops at 0.52 + 0.25 = 0.77 although the
        // box itself reaches past the bottom edge.
        p.drawArc(QRectF(m * 0.08, m * 0.52, m * 0.44, m * 0.5), 0, 180 * 16);
        p.drawArc(QRectF(m * 0.48, m * 0.52, m * 0.44, m * 0.5), 0, 180 * 16);
        break;
    case Semn::Carte:
        p.drawRect(QRectF(m * 0.2, m * 0.15, m * 0.6, m * 0.7));
        p.drawLine(QPointF(m * 0.32, m * 0.15), QPointF(m * 0.32, m * 0.85));
        p.drawLine(QPointF(m * 0.45, m * 0.35), QPointF(m * 0.7, m * 0.35));
        break;
    case Semn::Calendar:
        p.drawRoundedRect(QRectF(m * 0.15, m * 0.22, m * 0.7, m * 0.63), m * 0.06, m * 0.06);
        p.drawLine(QPointF(m * 0.15, m * 0.4), QPointF(m * 0.85, m * 0.4));
        p.drawLine(QPointF(m * 0.35, m * 0.12), QPointF(m * 0.35, m * 0.28));
        p.drawLine(QPointF(m * 0.65, m * 0.12), QPointF(m * 0.65, m * 0.28));
        break;
    }
    return pix;
}

QWidget *spinner(QWidget *parent)
{
    QWidget *pagina = kit::paginaInel(parent);
    pagina->setObjectName(u"spinner"_s);
    return pagina;
}

// Builds the stack in the order hint, blank, spinner, error, list. Callers switch by the ZonaLista
// constants, so a page added or moved here needs the same change in that enum.
ZonaLista zonaLista(QWidget *parent)
{
    auto *stack = new QStackedWidget(parent);
    const Hint h = hint(stack);
    stack->addWidget(h.panou);
    // The blank page, shown as Nimic when the selectors above already tell the user what is going
    // on.
    stack->addWidget(new QWidget(stack));
    stack->addWidget(spinner(stack));
    const kit::PaginaEroare eroare = kit::paginaEroare(stack, 48);
    stack->addWidget(eroare.pagina);
    auto *pagina = new QWidget(stack);
    pagina->setObjectName(u"listaElevi"_s);
    auto *pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    // An empty slot above the cards; arataRanduri clears and refills it, so nothing permanent may
    // be put there.
    auto *antet = new QVBoxLayout;
    antet->setContentsMargins(0, 0, 0, 0);
    pl->addLayout(antet);
    auto *lista = new kit::ListaCarduri(pagina);
    lista->setObjectName(u"listaEleviExamen"_s);
    lista->setAccessibleName(u"Elevi"_s);
    pl->addWidget(lista, 1);
    stack->addWidget(pagina);
    // Filled by position, so the order must follow the fields of ZonaLista. The same holds for the
    // other structs returned this way.
    return {stack, h.text, eroare.text, eroare.reincearca, antet, lista};
}

// `ecran` is the context of the connections, so they end with the screen and the callbacks may
// capture it.
void conecteazaLista(const Schelet &schelet, QWidget *ecran, std::function<void()> reincarca,
                     std::function<void(int rand)> deschide)
{
    QObject::connect(schelet.zona.reincearca, &QPushButton::clicked, ecran, reincarca);
    QObject::connect(schelet.zona.lista, &kit::ListaCarduri::deschide, ecran, deschide);
    // The wrapper accepts the row alone, so using a sign in the row does the same as opening the
    // row.
    QObject::connect(schelet.zona.lista, &kit::ListaCarduri::actiune, ecran, [deschide](int rand) { deschide(rand); });
    // Moved only at this last use; the retry button above needed its own copy.
    QObject::connect(schelet.reincarca, &QShortcut::activated, ecran, std::move(reincarca));
}

Schelet schelet(QWidget *screen, const QString &titlu, const QColor &culoare, const QString &text,
                const QColor &inchis, const QColor &deschis)
{
    auto *root = kit::coloanaCuBara(screen, bara(titlu, culoare, screen));
    QWidget *banda = bandaInfo(text, inchis, deschis, screen);
    root->addWidget(banda);

    auto *corp = new QStackedWidget(screen);
    root->addWidget(corp, 1);
    // The page order is spinner, error, content, as the Schelet constants expect. A screen may
    // append further pages of its own after these.
    corp->addWidget(spinner(corp));
    const kit::PaginaEroare eroare = kit::paginaEroare(corp, 64);
    corp->addWidget(eroare.pagina);

    auto *continut = new QWidget(corp);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto *selectoare = new QWidget(continut);
    selectoare->setObjectName(u"selectoare"_s);
    // The Maximum policy stops the selector area from growing past its natural height, which
    // leaves the spare height to the list.
    selectoare->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *sl = new QVBoxLayout(selectoare);
    sl->setContentsMargins(16, 12, 16, 12);
    sl->setSpacing(10);
    cl->addWidget(selectoare);
    auto *linie = kit::linieSeparare(continut);
    cl->addWidget(linie);
    const ZonaLista zona = zonaLista(continut);
    cl->addWidget(zona.stack, 1);
    corp->addWidget(continut);

    // Created but not connected here: the key does nothing until conecteazaLista is called.
    auto *reincarca = new QShortcut(QKeySequence::Refresh, screen);
    return {banda, corp, eroare.text, eroare.reincearca, selectoare, sl, zona, reincarca};
}

// Shows exactly one state, tested in the order loading, error, empty, rows. A reload therefore
// hides an old error, and the header and cards are rebuilt only when there are rows to show.
void arataRanduri(const ZonaLista &zona, bool loading, const std::optional<QString> &eroare,
                  const QList<QJsonObject> &elevi, const QString &faraElevi,
                  const std::function<QWidget *(QWidget *parent)> &antet,
                  const std::function<kit::RandCard(const QJsonObject &elev)> &rand)
{
    if (loading) {
        zona.stack->setCurrentIndex(ZonaLista::Incarcare);
        return;
    }
    if (eroare) {
        zona.eroare->setText(u"Eroare: "_s + *eroare);
        zona.stack->setCurrentIndex(ZonaLista::Eroare);
        return;
    }
    if (elevi.isEmpty()) {
        zona.hint->setText(faraElevi);
        zona.stack->setCurrentIndex(ZonaLista::Hint);
        return;
    }
    // The header line only: the rows are the card list's.
    kit::goleste(zona.antet);
    // Both an empty `antet` function and one that returns null mean no header. The header's parent
    // is the list page, the widget that holds the cards.
    if (QWidget *sus = antet ? antet(zona.lista->parentWidget()) : nullptr)
        zona.antet->addWidget(sus);
    QList<kit::RandCard> randuri;
    randuri.reserve(elevi.size());
    for (const QJsonObject &elev : elevi)
        randuri.append(rand(elev));
    zona.lista->setRanduri(std::move(randuri));
    zona.lista->arataRanduri();
    zona.stack->setCurrentIndex(ZonaLista::Lista);
}

// Handles the states in which the screen has no content yet. True means the caller goes on and
// picks the body page itself, since none is selected here in that case.
bool arataStart(const Schelet &schelet, bool loading, const std::optional<QString> &error)
{
    schelet.banda->setVisible(!loading && !error);
    if (loading) {
        schelet.corp->setCurrentIndex(Schelet::Incarcare);
        return false;
    }
    if (error) {
        schelet.eroare->setText(*error);
        schelet.corp->setCurrentIndex(Schelet::Eroare);
        return false;
    }
    return true;
}

// The text label starts empty and is returned with the panel, so each user sets its wording. Equal
// stretches above and below keep the sign and text in the middle.
Hint hint(QWidget *parent)
{
    auto *panou = new QWidget(parent);
    panou->setObjectName(u"hint"_s);
    auto *layout = new QVBoxLayout(panou);
    layout->addStretch();
    auto *icon = new QLabel(panou);
    icon->setPixmap(pictograma(Semn::Scoala, QColor(0xBD, 0xBD, 0xBD), 48));
    layout->addWidget(icon, 0, Qt::AlignCenter);
    auto *text = new QLabel(panou);
    text->setObjectName(u"textHint"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    kit::ton(text, kit::Ton::secundar);
    layout->addWidget(text);
    layout->addStretch();
    return {panou, text};
}

QWidget *bandaInfo(const QString &text, const QColor &inchis, const QColor &deschis, QWidget *parent)
{
    auto *banda = new QFrame(parent);
    banda->setObjectName(u"bandaInfo"_s);
    // The selector names this frame only, so the background rule is not inherited by the labels
    // inside it.
    banda->setStyleSheet(u"#bandaInfo{background:%1;}"_s.arg(deschis.name()));
    auto *layout = new QHBoxLayout(banda);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(banda);
    icon->setPixmap(pictograma(Semn::Info, inchis, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new QLabel(text, banda);
    label->setObjectName(u"textBanda"_s);
    label->setWordWrap(true);
    QFont font = label->font();
    // 12.5 * 0.75 is 9.375 points, hence the floating-point setter: the integer one could not hold
    // the fraction.
    font.setPointSizeF(12.5 * 0.75);   // the small type of the band
    label->setFont(font);
    kit::textInCuloare(label, QColor(inchis));
    layout->addWidget(label, 1);
    return banda;
}

// The container is returned along with the combo so that a screen can hide label, sign and
// drop-down together.
Selector selector(const QString &eticheta, Semn s, const QString &obiect, QWidget *parent)
{
    auto *container = new QWidget(parent);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(eticheta, container);
    kit::ton(label, kit::Ton::secundar);
    layout->addWidget(label);
    auto *linie = new QHBoxLayout;
    linie->addWidget(semn(s, QColor(0x75, 0x75, 0x75), container, 22));
    auto *combo = new QComboBox(container);
    combo->setObjectName(obiect);
    combo->setMinimumHeight(34);
    // Seen while the index is -1, the state in which the column screen leaves its combos after
    // filling them.
    combo->setPlaceholderText(eticheta);
    combo->setAccessibleName(eticheta);
    linie->addWidget(combo, 1);
    layout->addLayout(linie);
    return {container, combo};
}

QLabel *disc(const QString &text, const QColor &fond, const QColor &culoareText, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"disc"_s);
    label->setFixedSize(40, 40);
    label->setAlignment(Qt::AlignCenter);
    // White marks sit on a filled disc; any other colour is the mark on its own pale tint.
    const bool plin = culoareText == QColor(Qt::white);
    // White on red gives a solid red disc. Green on any `fond` gives a pale green one, and `fond`
    // is then ignored.
    kit::cercInCuloare(label, plin ? fond : culoareText, 40, plin);
    return label;
}

QLabel *discSemn(Semn s, const QColor &fond, const QColor &culoareSemn, QWidget *parent)
{
    QLabel *label = disc(QString(), fond, culoareSemn, parent);
    // Setting a pixmap replaces the label's text, which is why the disc is made with an empty one.
    label->setPixmap(pictograma(s, culoareSemn, 22));
    return label;
}

QLabel *semn(Semn s, const QColor &culoare, QWidget *parent, int marime)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"semn"_s);
    // Keeps the kind of sign readable from outside, since it cannot be told from the painted
    // pixmap.
    label->setProperty("semn", int(s));
    label->setPixmap(pictograma(s, culoare, marime));
    return label;
}

QPushButton *chip(const QString &text, const QColor &fond, const QColor &culoareText, bool selectat, int id,
                  QWidget *parent, int marime)
{
    auto *buton = new QPushButton(text, parent);
    buton->setObjectName(u"chip"_s);
    buton->setProperty("id", id);
    buton->setProperty("selectat", selectat);
    // A click flips the button's checked state, but the colours and the "selectat" property stay
    // as given here. A changed selection shows only after the chip is rebuilt or restyled by its
    // owner.
    buton->setCheckable(true);
    buton->setChecked(selectat);
    buton->setCursor(Qt::PointingHandCursor);
    // The background is written with its alpha, so a translucent `fond` works; the text colour is
    // written without it.
    buton->setStyleSheet(u"QPushButton{background:%1;color:%2;border:none;border-radius:14px;padding:6px 14px;"
                         u"font-weight:bold;font-size:%3pt;}"_s.arg(fond.name(QColor::HexArgb), culoareText.name())
                             .arg(marime));
    return buton;
}

namespace {

// Gives the icon name that the cards use in place of a painted pixmap. A new Semn needs a case
// both here and in pictograma; a value without one yields an empty name.
QString pictogramaSemn(Semn semn)
{
    switch (semn) {
    case Semn::Scoala:
        return u"school"_s;
    case Semn::Info:
        return u"info"_s;
    case Semn::Editare:
        return u"edit"_s;
    case Semn::Adaugare:
        return u"add"_s;
    case Semn::Lacat:
        return u"lock"_s;
    case Semn::Interzis:
        return u"block"_s;
    case Semn::Calendar:
        return u"event"_s;
    case Semn::Grup:
        return u"group"_s;
    case Semn::Carte:
        return u"menu_book"_s;
    }
    return {};
}

} // namespace

kit::RandCard randElev(const QJsonObject &elev, const DiscRand &disc, const QString &subtitlu,
                       const QColor &culoareSub, const QString &rezultat, const QColor &culoareRezultat)
{
    kit::RandCard r;
    // Going through QVariant accepts the id as a number or as digits in a string: 123 and "123"
    // both give 123. A missing or unreadable id gives 0.
    r.id = elev.value(u"id_elevi_siiir"_s).toVariant().toInt();
    r.titlu = examene::text(elev.value(u"nume"_s));
    // A card carries either a text badge or an icon, and a non-empty text wins. `disc.semn` is
    // read only when there is no text.
    if (!disc.text.isEmpty()) {
        r.insigna = disc.text;
        r.fondInsigna = disc.fond;
        r.textInsigna = disc.culoare;
    } else {
        r.fondIcon = disc.fond;
        r.icon = pictogramaSemn(disc.semn);
        r.culoareIcon = disc.culoare;
    }
    r.subtitlu = subtitlu;
    r.culoareSubtitlu = culoareSub;
    r.dreapta = rezultat;
    r.culoareDreapta = culoareRezultat;
    return r;
}

// Appends to the card's actions, so it is called on a card already made, such as one from
// randElev. Through conecteazaLista the sign then leads to the same handler as the row.
void semnDreapta(kit::RandCard &rand, Semn semn, const QColor &culoare, const QString &text)
{
    rand.actiuni.append({u"deschide"_s, pictogramaSemn(semn), text, culoare, semn == Semn::Lacat});
}

// Sets up an empty modal sheet without a window frame; content goes into m_continut before
// deschide is called. It deletes itself on closing, so it has to be created with new.
Foaie::Foaie(QWidget *host) : QDialog(host, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"foaie"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a translucent window the cut-off corners of the rounded frame would show as filled
    // squares.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *fond = new QFrame(this);
    fond->setObjectName(u"fondFoaie"_s);
    kit::suprafata(fond, kit::Suprafata::card);
    // Only the upper corners are rounded because the lower edge lies against the bottom of the
    // window.
    fond->setStyleSheet(u"#fondFoaie{border-top-left-radius:16px;border-top-right-radius:16px;}"_s);
    exterior->addWidget(fond);
    m_continut = new QVBoxLayout(fond);
    m_continut->setContentsMargins(20, 16, 20, 20);
    m_continut->setSpacing(8);
}

void Foaie::deschide()
{
    // Along the bottom of the window that opened it, as wide as that window.
    const QWidget *fereastra = parentWidget() ? parentWidget()->window() : nullptr;
    if (fereastra) {
        // The width is capped at 720 and the sheet centred: a window 1000 wide gives 720 with 140
        // free on each side, and one 600 wide is filled. The height comes from sizeHint, so
        // content added later is not counted.
        const int latime = std::min(fereastra->width(), 720);
        resize(latime, sizeHint().height());
        // The sheet is a window of its own, so its place must be in screen coordinates. The point
        // is the window's lower edge, from which the sheet's height is then taken off.
        const QPoint jos = fereastra->mapToGlobal(QPoint((fereastra->width() - latime) / 2, fereastra->height()));
        move(jos.x(), jos.y() - height());
    }
    open();
}

// The window title is set only if `parent` already belongs to the dialog, and only by the first
// heading, because a title that is present is left alone.
QLabel *titluFoaie(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"titluFoaie"_s);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(14);
    font.setBold(true);
    label->setFont(font);
    // A sheet has no title bar; its heading also names the window for screen readers.
    if (auto *foaie = qobject_cast<QDialog *>(parent ? parent->window() : nullptr); foaie && foaie->windowTitle().isEmpty())
        foaie->setWindowTitle(text);
    return label;
}

QLabel *textGri(const QString &text, QWidget *parent, qreal pt)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(pt);
    label->setFont(font);
    kit::ton(label, kit::Ton::secundar);
    return label;
}

QPushButton *butonSterge(const QString &text, QWidget *parent)
{
    auto *buton = new QPushButton(kit::pictograma(u"delete"_s, AppTheme::error, 18), text, parent);
    buton->setObjectName(u"sterge"_s);
    buton->setFlat(true);
    // A delete is never what Enter presses in the sheet.
    buton->setAutoDefault(false);
    kit::varianta(buton, kit::Varianta::pericolText);
    buton->setStyleSheet(u"QPushButton{text-align:left;}"_s);
    return buton;
}

void snackEroare(QWidget *host, const QString &text, int ms)
{
    kit::snack(host, text, examene::kRosuEroare, ms);
}

// Starts the call and returns at once. Nobody awaits the result, so both outcomes are reported
// here, and `dupa` runs only after a success.
void trimite(QWidget *host, std::function<QCoro::Task<QString>()> apel, bool stergere, std::function<void()> dupa)
{
    // The lambda captures nothing on purpose: its temporary object is gone after this statement,
    // while parameters are kept in the coroutine's own frame until it ends. The call held in `a`
    // thus lives through the wait as well.
    [](QPointer<QWidget> gazda, std::function<QCoro::Task<QString>()> a, bool sterge,
       std::function<void()> d) -> QCoro::Task<> {
        QString raspuns;
        std::optional<QString> eroare;
        try {
            raspuns = co_await a();
        } catch (const std::exception &e) {
            eroare = examene::textEroare(e);
        } catch (...) {
            // Catches whatever is not a std::exception, since no caller is left to receive it.
            eroare = u"Eroare"_s;
        }
        // With the host gone there is nowhere to show a message, and `dupa` must not run either
        // because it may capture the host, as the one from _scrie does.
        if (!gazda)
            co_return;
        if (eroare) {
            snackEroare(gazda, u"Eroare: "_s + *eroare);
            co_return;
        }
        // The server's answer is itself the message: green after a save, and no colour given after
        // a delete.
        kit::snack(gazda, raspuns, sterge ? QColor() : examene::kVerdeSucces);
        if (d)
            d();
    }(host, std::move(apel), stergere, std::move(dupa));
}

} // namespace examene_ui
