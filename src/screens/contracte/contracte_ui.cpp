/*
 * Builds, paints and drives the pieces the contract screens share: search rows, chips, floating
 * buttons, document cards, the date line, and the flows that ask, send and report a deletion, a
 * duplicate or a save. For a document card, `locuriCardDocument` works out the rectangles first;
 * the painters draw into them, and `DelegatCardDocument` tests clicks and tooltips against the
 * rectangles its `locuri` override gives, so the two agree only while both use the same places.
 * The coroutines that touch a widget hold a `QPointer` to it and look at it after a wait before
 * going on. The two row helpers keep small caches in function statics without a lock, so rows have
 * to be built on one thread.
 */
#include "screens/contracte/contracte_ui.h"

#include "core/ceas.h"
#include "core/contracte/raspuns_acceptat.h"
#include "widgets/alege_data.h"
#include "widgets/confirmare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QPointer>

#include <QAction>

#include <algorithm>
#include <functional>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracte_ui {

void insignaExtensie(kit::RandCard &rand, const QString &extensie, const QColor &culoare)
{
    // A list's rows mostly share one extension: its badge text is made once a run of them,
    // and the rows share it.
    static QString ultima;
    static QString ultimaMare;
    // For rows "pdf", "pdf", "docx" the capitals are made twice, not three times. The null test
    // covers the first call, when an empty extension would already equal the empty `ultima`.
    if (extensie != ultima || ultimaMare.isNull()) {
        ultima = extensie;
        ultimaMare = extensie.toUpper();
    }
    rand.insigna = ultimaMare;
    // The same colour at alpha 38 of 255, about 15%, so the full-strength text stays readable on
    // it.
    rand.fondInsigna = QColor(culoare.red(), culoare.green(), culoare.blue(), 38);
    rand.textInsigna = culoare;
}

// Groups are told apart by their id as text. With "3" already in `vazute` and groups 3, 5 and 8
// listed, `noi` becomes [1, 2] and `vazute` grows to 3, 5, 8; the next fill of the same groups
// unfolds none.
void arataGrupuri(kit::ListaCarduri *lista, QList<kit::GrupCard> grupuri, QStringList &vazute)
{
    // Positions inside `grupuri`, not ids, so they hold for this fill only. They are gathered
    // before the list is moved away below.
    QList<int> noi;
    for (qsizetype g = 0; g < grupuri.size(); ++g) {
        const QString id = grupuri.at(g).antet.id.toString();
        if (!vazute.contains(id)) {
            // Noted at once, so a second group with the same id in this fill is not counted as
            // new.
            vazute.append(id);
            noi.append(static_cast<int>(g));
        }
    }
    // Unfolded in the same fill: one fill a group redrew thousands of rows again and again.
    lista->setGrupuri(std::move(grupuri), noi);
    lista->arataRanduri();
}
namespace {

// Keeps the "+" at the bottom right of its host.
class PlusLaColt final : public QObject
{
public:
    // A child of the button, so it goes when the button goes, and Qt then drops the event filter
    // with it.
    PlusLaColt(QWidget *buton, QWidget *gazda) : QObject(buton), m_buton(buton), m_gazda(gazda)
    {
        gazda->installEventFilter(this);
        // Placed at once from the button's present size, so the button should have its final size
        // before this object is made.
        aseaza();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show counts as well as Resize: lists added to the host after the constructor ran are
        // found and given their bottom space on the next of either event.
        if (watched == m_gazda && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            aseaza();
        // The host still has to handle its own resize and show, so the event is only watched, not
        // consumed.
        return false;
    }

private:
    void aseaza()
    {
        // In a 400 by 600 host a 56 px button goes to (324, 524), which leaves 20 px to the right
        // and below.
        m_buton->move(m_gazda->width() - m_buton->width() - 20, m_gazda->height() - m_buton->height() - 20);
        // Siblings created later would otherwise be stacked above the button and cover it.
        m_buton->raise();
        // The lists beneath scroll their last row clear of the button.
        const int spatiu = m_buton->height() + 28;
        // With a 56 px button the space is 84: the button, its 20 px margin and 8 px of air above
        // it.
        for (kit::ListaCarduri *lista : m_gazda->findChildren<kit::ListaCarduri *>())
            lista->setSpatiuFinal(spatiu);
        // A list with a delegate of its own ends its rows above the button: its padding insets the viewport.
        for (QListView *vedere : m_gazda->findChildren<QListView *>()) {
            // Views inside a `ListaCarduri` already got their space above. A view with a style
            // sheet of its own is left alone, since setting ours would replace it; the property
            // marks the sheets set here, so those are still updated on later passes.
            if (inListaCarduri(vedere) || !(vedere->styleSheet().isEmpty() || vedere->property(kSpatiuPlus).toBool()))
                continue;
            vedere->setProperty(kSpatiuPlus, true);
            vedere->setStyleSheet(u"QListView{padding-bottom:%1px;}"_s.arg(spatiu));
        }
    }
    bool inListaCarduri(const QWidget *w) const
    {
        // The climb stops at the host: a card list that contains the host itself does not count.
        for (const QWidget *p = w->parentWidget(); p && p != m_gazda; p = p->parentWidget())
            if (qobject_cast<const kit::ListaCarduri *>(p))
                return true;
        return false;
    }
    static constexpr const char *kSpatiuPlus = "spatiuSubPlus";
    QWidget *m_buton;
    QWidget *m_gazda;
};

} // namespace

QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    e->setPlaceholderText(indiciu);
    e->setClearButtonEnabled(true);
    e->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 20), QLineEdit::LeadingPosition);
    e->setStyleSheet(u"QLineEdit{background:#F5F5F5;border:1px solid #BDBDBD;border-radius:12px;padding:6px;}"_s);
    return e;
}

QToolButton *butonPlus(const QString &nume, QWidget *gazda)
{
    auto *b = new QToolButton(gazda);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(u"add"_s, Qt::white, 28));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(56, 56);
    b->setToolTip(u"Adaugă"_s);
    b->setCursor(Qt::PointingHandCursor);
    kit::butonInCuloare(b, QColor(0x3F51B5));
    // Added to the coloured button's own sheet: replacing it would drop the fill and leave a white sign on white.
    b->setStyleSheet(b->styleSheet() + u"QToolButton[culoareProprie=\"true\"]{border-radius:28px;}"_s);
    // Made last, because its constructor places the button straight away and needs the fixed size
    // set above. The pointer is not kept: the button owns it.
    new PlusLaColt(b, gazda);
    return b;
}

QToolButton *butonIcon(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, Qt::white, 22));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    return b;
}

QToolButton *chip(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(text);
    // A checkable tool button flips its own state on a click, before any handler of `clicked`
    // runs.
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    kit::varianta(b, kit::Varianta::cip);
    b->setStyleSheet(u"QToolButton{border-radius:14px;}"_s);
    return b;
}

QLineEdit *randCautare(QWidget *ecran, QVBoxLayout *root, const QString &indiciu, const QString &numeCautare,
                       const QString &numeReincarca, std::function<void()> reincarca)
{
    auto *sus = new QHBoxLayout;
    QLineEdit *cautare = campCautare(indiciu, numeCautare, ecran);
    sus->addWidget(cautare, 1);
    auto *buton = new QToolButton(ecran);
    buton->setObjectName(numeReincarca);
    buton->setToolTip(u"Reîncarcă (F5)"_s);
    buton->setAutoRaise(true);
    buton->setIcon(kit::pictograma(u"refresh"_s, kIndigo, 22));
    buton->setIconSize(QSize(22, 22));
    // `ecran` is the connection's context, so `reincarca` is not called once the screen is gone;
    // the shortcut below is tied the same way.
    QObject::connect(buton, &QToolButton::clicked, ecran, reincarca);
    sus->addWidget(buton);
    root->addLayout(sus);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), ecran);
    // F5 answers only while the focus is in this screen or one of its children. A window-wide
    // shortcut would clash with another section's F5 in the same window, and Qt would then report
    // it as ambiguous.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f5, &QShortcut::activated, ecran, reincarca);
    return cautare;
}

// The chips are not put in an exclusive group, so a click changes only the clicked chip. The
// returned buttons, with their "cheie" property, let the caller set the checked state of the
// others.
QList<QToolButton *> randChips(QWidget *ecran, QVBoxLayout *root, const QList<std::pair<QString, QString>> &chips,
                               std::function<void(const QString &)> alege)
{
    auto *derulare = new QScrollArea(ecran);
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    derulare->setWidgetResizable(true);
    auto *rand = new QWidget(derulare);
    auto *lr = new QHBoxLayout(rand);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->setSpacing(6);
    QList<QToolButton *> out;
    for (const auto &[text, cheie] : chips) {
        QToolButton *c = chip(text, u"chip_"_s + cheie, rand);
        c->setProperty("cheie", cheie);
        // A plain copy for the lambda: capturing a structured binding directly is not allowed
        // before C++20.
        const QString valoare = cheie;
        QObject::connect(c, &QToolButton::clicked, ecran, [alege, valoare] { alege(valoare); });
        lr->addWidget(c);
        out.append(c);
    }
    // Takes the spare width, so the chips stay packed at the left instead of spreading out.
    lr->addStretch(1);
    derulare->setWidget(rand);
    // Measured after the chips are in the layout; earlier the size hint would be that of an empty
    // row.
    derulare->setFixedHeight(rand->sizeHint().height() + 4);
    root->addWidget(derulare);
    return out;
}

// Works from the right edge inwards. For a 400 px row at (0, 0) and a 60 px widest label, the card
// spans x 2 to 397, and the 80 px chip starts at 397 - 12 - 80 = 305. The delete slot of a draft
// starts at 269 and its copy slot at 239; without a draft the copy slot takes 269.
LocuriCardDocument locuriCardDocument(const QRect &r, const QString &eticheta, bool ciorna, const QFont &font,
                                      const QStringList &toateEtichetele)
{
    constexpr int icon = 20;
    LocuriCardDocument l;
    // Only the row's top left and width are used; the height comes from `kRandCardDocument`, the
    // same value `sizeHint` gives the view.
    l.card = QRect(r.topLeft(), QSize(r.width(), kRandCardDocument)).adjusted(2, 3, -2, -3);
    QFont mic = font;
    // Must stay the size `picteazaCardDocument` draws the label in, or the chip no longer fits its
    // text.
    mic.setPointSizeF(9);
    const QFontMetrics fm(mic);
    int latimeText = fm.horizontalAdvance(eticheta);
    // The widest label sets the chip's width, and through it the icons' column. With no list
    // given, the row's own label decides alone.
    for (const QString &alta : toateEtichetele)
        latimeText = std::max(latimeText, fm.horizontalAdvance(alta));
    const int latimeChip = latimeText + 20;
    l.chip = QRect(l.card.right() - 12 - latimeChip, l.card.center().y() - 12, latimeChip, 24);
    int x = l.chip.left() - 6;
    // Otherwise `sterge` stays a default `QRect`, which is empty and contains no point: the
    // painter skips its icon, and clicks and tooltips can't land on it.
    if (ciorna) {
        l.sterge = QRect(x - icon - 10, l.card.center().y() - 15, icon + 10, 30);
        x = l.sterge.left();
    }
    l.duplica = QRect(x - icon - 10, l.card.center().y() - 15, icon + 10, 30);
    return l;
}

void conturCardDocument(QPainter *p, const QStyleOptionViewItem &option, const QRect &card)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(kIndigo, 2));
    // The 2 px pen is centred on the path, so insetting by 1 px keeps the whole stroke inside the
    // card.
    p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 8, 8);
    p->restore();
}

TitluCardDocument picteazaCardCuTexte(QPainter *p, const QStyleOptionViewItem &option, const LocuriCardDocument &l,
                                      const QColor &culoare, const QString &icon, const QString &eticheta,
                                      const QString &titlu, int rezervaTitlu, const QString &linie2,
                                      const QString &linie3)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Leaves its own font and pen set on the painter, which is why both are set again before the
    // texts and the whole is wrapped in save and restore.
    const int stanga = picteazaCardDocument(p, l, culoare, icon, eticheta, option.font);
    // After the frame, whose white fill would cover an outline drawn earlier.
    conturCardDocument(p, option, l.card);
    // The texts end 8 px before the copy icon. With the text edge at 65 and the copy slot at 239
    // that leaves 239 - 8 - 65 = 166 px; a very narrow card still gets 10, so the width is never
    // negative.
    const int latime = std::max(10, l.duplica.left() - 8 - stanga);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics fmBold(bold);
    const QFontMetrics fm(option.font);
    // `rezervaTitlu` shortens only the title: of 166 px, a reserve of 30 leaves it 136, while the
    // two lines below keep all 166.
    const TitluCardDocument t{stanga, l.card.top() + 10, std::max(10, latime - rezervaTitlu)};
    p->setFont(bold);
    p->setPen(QColor(0x21, 0x21, 0x21));
    textCardDocument(p, QRect(stanga, t.y, t.latime, fmBold.height()), Qt::AlignLeft | Qt::AlignVCenter, titlu);
    int y = t.y + fmBold.height() + 4;
    p->setFont(option.font);
    p->setPen(QColor(0x61, 0x61, 0x61));
    textCardDocument(p, QRect(stanga, y, latime, fm.height()), Qt::AlignLeft, linie2);
    y += fm.height() + 2;
    textCardDocument(p, QRect(stanga, y, latime, fm.height()), Qt::AlignLeft, linie3);
    p->restore();
    return t;
}

// The functions in `taste` are called without a test for being set, and an empty `std::function`
// throws, so fill them in before passing it; `sterge` is reached only for rows where `ciorna`
// answers true.
void tasteCarduriDocument(QListView *lista, TasteCardDocument taste)
{
    const auto scurtatura = [lista](const QKeySequence &tasta, std::function<void()> fa) {
        auto *s = new QShortcut(tasta, lista);
        // Works only while the list itself has the focus, so several such lists in a window can
        // own the same keys, and typing in a search field is not disturbed.
        s->setContext(Qt::WidgetShortcut);
        QObject::connect(s, &QShortcut::activated, lista, std::move(fa));
    };
    const auto curent = [lista] {
        const QModelIndex i = lista->currentIndex();
        return i.isValid() ? i.row() : -1;
    };
    const auto deschide = [curent, fa = taste.deschide] {
        if (const int rand = curent(); rand >= 0)
            fa(rand);
    };
    // The row is fixed when the menu opens: its actions hold that number, so moving the current
    // card afterwards does not redirect them.
    const auto meniu = [lista, curent, taste] {
        const int rand = curent();
        if (rand < 0)
            return;
        auto *m = new QMenu(lista);
        m->setObjectName(u"meniuRand"_s);
        // `popup` returns at once, so the menu has to live on the heap; each opening makes a new
        // one, and closing deletes it.
        m->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(m->addAction(kit::pictograma(u"content_copy"_s, QColor(0x42, 0xA5, 0xF5), 18),
                                      taste.textDuplica(rand)),
                         &QAction::triggered, lista, [fa = taste.duplica, rand] { fa(rand); });
        if (taste.ciorna(rand))
            QObject::connect(m->addAction(kit::pictograma(u"delete_outline"_s, kRosu, 18), u"Șterge ciornă"_s),
                             &QAction::triggered, lista, [fa = taste.sterge, rand] { fa(rand); });
        // Opens at the middle of the current card, since a key press has no pointer position to go
        // by.
        m->popup(lista->viewport()->mapToGlobal(lista->visualRect(lista->currentIndex()).center()));
    };
    // Return is the main key and Enter the one on the number pad; Qt tells them apart, so both are
    // bound.
    scurtatura(QKeySequence(Qt::Key_Return), deschide);
    scurtatura(QKeySequence(Qt::Key_Enter), deschide);
    scurtatura(QKeySequence(Qt::Key_Menu), meniu);
    scurtatura(QKeySequence(Qt::SHIFT | Qt::Key_F10), meniu);
}

// The cut is measured in the painter's current font, so set the font before calling.
void textCardDocument(QPainter *p, const QRect &r, int aliniere, const QString &text)
{
    if (!text.isEmpty())
        p->drawText(r, aliniere, QFontMetrics(p->font()).elidedText(text, Qt::ElideRight, r.width()));
}

int picteazaCardDocument(QPainter *p, const LocuriCardDocument &l, const QColor &culoare, const QString &icon,
                         const QString &eticheta, const QFont &font)
{
    constexpr int marime = 20;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath cale;
    cale.addRoundedRect(l.card, 8, 8);
    p->fillPath(cale, Qt::white);
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawPath(cale);
    // A 40 px disc centred on the card's height. With the card's left at 2 it covers x 14 to 53,
    // so the function returns 53 + 12 = 65 as the texts' left edge.
    const QRect badge(l.card.left() + 12, l.card.center().y() - 20, 40, 40);
    QColor fond = culoare;
    fond.setAlpha(40);
    p->setPen(Qt::NoPen);
    p->setBrush(fond);
    p->drawEllipse(badge);
    QColor fondChip = culoare;
    fondChip.setAlpha(25);
    QPainterPath cc;
    cc.addRoundedRect(l.chip, 12, 12);
    p->fillPath(cc, fondChip);
    // Ends the state used for the shapes only. The font and pen set further down stay on the
    // painter after the return, so callers set their own.
    p->restore();
    p->drawPixmap(badge.center() - QPoint(11, 11), kit::pixmapPictograma(icon, culoare, 22));
    // `QRect::center` rounds down on an even width, hence the extra pixel: a 30 px slot starting
    // at 269 has its centre at 283, and an icon at 283 - 10 + 1 = 274 has 5 px free on both sides.
    p->drawPixmap(l.duplica.center() - QPoint(marime / 2, marime / 2) + QPoint(1, 1),
                  kit::pixmapPictograma(u"content_copy"_s, QColor(0x42, 0xA5, 0xF5), marime));
    if (!l.sterge.isEmpty())
        p->drawPixmap(l.sterge.center() - QPoint(marime / 2, marime / 2) + QPoint(1, 1),
                      kit::pixmapPictograma(u"delete_outline"_s, kRosu, marime));
    QFont mic = font;
    mic.setPointSizeF(9);
    p->setFont(mic);
    p->setPen(culoare);
    p->drawText(l.chip, Qt::AlignCenter, eticheta);
    return badge.right() + 12;
}

void pregatesteListaCarduri(QListView *lista, const QString &nume)
{
    lista->setObjectName(nume);
    lista->setFrameShape(QFrame::NoFrame);
    // Without a selection there is still a current index: the arrow keys move it, the key
    // shortcuts act on it and the focus outline shows it.
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setMouseTracking(true);
    kit::suprafata(lista, kit::Suprafata::transparent);
}

void tineLaColt(QWidget *buton, QWidget *gazda)
{
    new PlusLaColt(buton, gazda);
}

QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    auto *label = new QLabel(text, w);
    label->setObjectName(nume);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    kit::ton(label, kit::Ton::secundar);
    label->setStyleSheet(u"font-size:12pt;"_s);
    l->addWidget(label, 1, Qt::AlignCenter);
    return w;
}

QSize DelegatCardDocument::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height has to be the one `locuriCardDocument` cuts its cards to, or cards overlap or
    // leave gaps.
    return QSize(std::min(option.rect.width(), 200), kRandCardDocument);
}

// Acts on the release of the left button. The icons are tried before the card that contains them;
// a click on the status chip counts as one on the card.
bool DelegatCardDocument::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const LocuriCardDocument l = locuri(option, index);
    const QPoint pos = mouse->position().toPoint();
    // The thin margin between cards belongs to no card, so a click there is left to the view.
    if (!l.card.contains(pos))
        return false;
    const int rand = index.row();
    // An icon whose function is not set falls through, and its click opens the card instead.
    if (l.duplica.contains(pos) && laDuplicare)
        laDuplicare(rand);
    else if (l.sterge.contains(pos) && laStergere)
        laStergere(rand);
    else if (laDeschidere)
        laDeschidere(rand);
    return true;
}

bool DelegatCardDocument::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const LocuriCardDocument l = locuri(option, index);
    QString text;
    if (l.duplica.contains(event->pos()))
        text = textDuplica(index);
    else if (l.sterge.contains(event->pos()))
        text = u"Șterge ciornă"_s;
    // Away from the icons, or when `textDuplica` gives nothing, the base class shows the model's
    // own tooltip, if it has one.
    if (text.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

// Only the rectangle and the font are filled in, so a `locuri` override should depend on no other
// field of the option.
LocuriCardDocument DelegatCardDocument::locuriIn(const QAbstractItemView *view, const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    option.rect = view->visualRect(index);
    option.font = view->font();
    return locuri(option, index);
}

PaginiLista::PaginiLista(QWidget *gol, std::function<void()> reincearca, QWidget *parent, bool inel)
    : kit::PaginiStare(parent, std::move(reincearca), 48, inel), m_gol(gol), m_lista(new kit::ListaCarduri(this))
{
    // Reparented, so that this widget owns the empty page whatever parent it was made with.
    m_gol->setParent(this);
    setGol(m_gol);
    setContinut(m_lista);
}

void PaginiLista::arataRanduri(QList<kit::RandCard> randuri)
{
    // Read before the move below, which may leave `randuri` empty and would then show the empty
    // page over real rows.
    const bool gol = randuri.isEmpty();
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    arata(false, std::nullopt, gol);
}

kit::RandCard randEditabil(QVariant id, const QString &icon, QString titlu, QString subtitlu, const QString &cheieEdit)
{
    kit::RandCard r;
    r.id = std::move(id);
    r.icon = icon;
    r.culoareIcon = kIndigo;
    r.fondIcon = QColor(0xE8, 0xEA, 0xF6);
    r.titlu = std::move(titlu);
    r.titluBold = true;
    r.subtitlu = std::move(subtitlu);
    r.culoareSubtitlu = QColor(0x61, 0x61, 0x61);
    // A list's rows share one button list rather than each allocating its own.
    static QList<kit::ActiuneRand> editare;
    // Rebuilt only when the key changes. `QList` shares its data until written, so rows made
    // earlier keep the list they were given.
    if (editare.isEmpty() || editare.constFirst().cheie != cheieEdit)
        editare = {{cheieEdit, u"edit"_s, u"Editează"_s, QColor(0x61, 0x61, 0x61)}};
    r.actiuni = editare;
    return r;
}

LinieData::LinieData(QString eticheta, LimiteData limite, std::optional<QDate> data, QString format, QWidget *parent)
    : QPushButton(parent), m_eticheta(std::move(eticheta)), m_limite(std::move(limite)), m_data(data),
      m_format(std::move(format)), m_startGol([] { return ceas::azi(); })
{
    setIcon(kit::pictograma(u"calendar_today"_s, kIndigo, 18));
    setLayoutDirection(Qt::RightToLeft);   // the icon after the text
    setStyleSheet(u"QPushButton{text-align:left;border:1px solid #9E9E9E;border-radius:8px;padding:6px 10px;"
                  u"background:white;color:#212121;}"_s);
    // The picker is awaited in a coroutine, so the click handler returns at once and the event
    // loop goes on.
    connect(this, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alege()); });
    _arata();
}

// Does not emit `schimbata`; only a day picked by the user does, so a form can fill the line
// without setting off its own handler. Nor is the day brought inside the limits.
void LinieData::setData(std::optional<QDate> data)
{
    m_data = data;
    _arata();
}

void LinieData::setGol(QString gol)
{
    m_gol = std::move(gol);
    _arata();
}

void LinieData::_arata()
{
    const QString zi = m_data ? m_data->toString(m_format) : m_gol;
    // With the label "Data" and "-" for an unset day the text is "Data:  -"; with no label it is
    // just "-".
    setText(m_eticheta.isEmpty() ? zi : m_eticheta + u":  "_s + zi);
}

QCoro::Task<> LinieData::_alege()
{
    // The line can be destroyed while the picker is open, so members are not read after the wait
    // until this is checked.
    QPointer<LinieData> self(this);
    // Only the picker's starting day is brought inside the limits; `m_data` keeps its value if the
    // picker is cancelled.
    const QDate start = m_limite.limiteaza(m_data ? *m_data : m_startGol());
    // Title and limits are copied into the coroutine, so these copies outlast the line if it goes
    // during the wait.
    const QString titlu = m_eticheta;
    const LimiteData limite = m_limite;
    const std::optional<QDate> ales = co_await kit::alegeZi(this, titlu, limite, start);
    if (!self || !ales)
        co_return;
    // Before the signal, so that a handler reading `data()` finds the new day. Picking the same
    // day again emits too.
    setData(*ales);
    Q_EMIT schimbata(*ales);
}

// The arguments are taken by value because a coroutine outlives the call that starts it;
// references to the caller's temporaries would dangle after the first wait. What `sterge` throws
// is not caught here and reaches whoever awaits the result.
QCoro::Task<bool> stergeDupaConfirmare(QWidget *ecran, QString nume, QString titlu, QString intrebare, QString succes,
                                       std::function<QCoro::Task<QJsonObject>()> sterge)
{
    QPointer<QWidget> self(ecran);
    const QString daText = u"Da, șterge"_s;
    const QString nuText = u"Nu"_s;
    const QColor rosu = kRosu;
    const bool da = co_await kit::confirma(ecran, nume, titlu, intrebare, daText, nuText, rosu);
    // If the screen went while the question was open, nothing is sent, whatever the answer was.
    if (!self || !da)
        co_return false;
    const QJsonObject raspuns = co_await sterge();
    // The deletion may have gone through by now; false here only means that there is no screen
    // left to update.
    if (!self)
        co_return false;
    if (contracte::acceptat(raspuns)) {
        if (!succes.isEmpty())
            kit::snack(ecran, succes, kVerde);
        co_return true;
    }
    kit::snack(ecran, contracte::textRefuz(raspuns), kRosu);
    co_return false;
}

QCoro::Task<bool> anuntaDuplicare(QWidget *ecran, QCoro::Task<contracte::RezultatDuplicare> duplicare, QString succes,
                                  QString faraModule)
{
    QPointer<QWidget> self(ecran);
    contracte::RezultatDuplicare r;
    try {
        // A failure inside the task is thrown again at this await, so the await has to sit within
        // the try.
        r = co_await std::move(duplicare);
    } catch (const std::exception &e) {
        if (self)
            kit::snack(ecran, u"Eroare: "_s + mesajEroare(e), kRosu);
        co_return false;
    }
    if (!self)
        co_return false;
    if (!r.succes) {
        kit::snack(ecran, r.mesaj, kRosu);
        co_return false;
    }
    kit::SnackBar *anunt = kit::snack(ecran, succes, kVerde);
    // Modules left behind do not make it a failure: the duplicate exists, so the result is still
    // true. The second message waits for the first one's `destroyed` signal.
    if (!r.moduleCopiate) {
        // After the success, not over it.
        QObject::connect(anunt, &QObject::destroyed, ecran,
                         [ecran, faraModule] { kit::snack(ecran, faraModule, kPortocaliu); });
    }
    co_return true;
}

// Goes by whether a list came at all, not by its `eroare`: a refused reading hands over its
// `items` as they are.
void ListeFormular::pastreaza(QList<Client> &spreClienti, QList<CategorieContract> &spreCategorii) const
{
    if (clienti.lista)
        spreClienti = clienti.lista->items;
    if (categorii.lista)
        spreCategorii = categorii.lista->items;
}

QCoro::Task<ListeFormular> citesteListeFormular()
{
    // Each read catches what it throws, so neither is left running.
    auto clienti = citesteLista(&contracte::ContracteService::getClienti);
    // Called before the first await: a QCoro task starts running when it is called, so both
    // requests are under way together. Reads of 300 and 500 ms then take about 500, not 800.
    auto categorii = citesteLista(&contracte::ContracteService::getCategorii);
    ListeFormular out;
    out.clienti = co_await std::move(clienti);
    out.categorii = co_await std::move(categorii);
    co_return out;
}

void arataEroareIncarcare(QWidget *ecran, const QString &exceptie)
{
    if (!exceptie.isEmpty())
        kit::snack(ecran, u"Eroare încărcare date: "_s + exceptie, kRosu);
}

// `trimitere` is held by value, so its captures stay alive in this coroutine while the request
// runs. `saving` is a reference into the form and must not be touched once `ecran` is gone, which
// is why each write to it follows a look at `self`.
QCoro::Task<Salvare> trimiteFormular(QWidget *ecran, std::function<QCoro::Task<QJsonObject>()> trimitere,
                                     QString succes, bool &saving)
{
    QPointer<QWidget> self(ecran);
    try {
        const QJsonObject raspuns = co_await trimitere();
        if (!self)
            co_return Salvare::plecat;
        if (contracte::acceptat(raspuns)) {
            // The page closes: the message stays on the window.
            kit::snack(ecran->window(), succes, kVerde);
            // Lowered before the result is given, so the caller finds the form idle when it goes
            // on to close the page.
            saving = false;
            co_return Salvare::primita;
        }
        // A refusal goes on to the common end below, as does an exception once it is caught, so
        // both lower `saving` and give `refuzata`.
        kit::snack(ecran, contracte::textRefuz(raspuns), kRosu);
    } catch (const std::exception &e) {
        if (self)
            kit::snack(ecran, u"Eroare: "_s + mesajEroare(e), kRosu);
    }
    // Needed again for the exception path, which arrives here without having passed the check
    // inside the try.
    if (!self)
        co_return Salvare::plecat;
    saving = false;
    co_return Salvare::refuzata;
}

} // namespace contracte_ui
