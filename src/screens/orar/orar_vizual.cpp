/*
 * Paints the timetable's two tables, a class grid and an overview, and turns mouse, menu and drag
 * events on them into signals and model calls. The delegates read an index's lessons, conflicts
 * and colours through model roles. VedereOrar passes its drag state to them as dynamic properties
 * on itself, so the property names have to match on both sides. Drops end in the model's
 * dropMimeData, while clicks and menus leave as signals. The palette buttons and the delete strip
 * exchange the same JSON payload through mime data. The dialogs with a choice to report store it
 * in a member before they call accept().
 */
#include "screens/orar/orar_vizual.h"

#include "foundation/json_util.h"
#include "platform/system/plain_text.h"
#include "core/orar/orar_logic.h"
#include "core/orar/orar_models.h"
#include "widgets/camp_lupa.h"
#include "widgets/flow_layout.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace orar_ui {

namespace {

// Both values carry a full FF alpha byte, which matters because QColor::fromRgba reads it; without
// it the colour would come out fully transparent.
constexpr QRgb kRosuOrar = 0xFFB71C1C;
constexpr QRgb kVerdeOrar = 0xFF2E7D32;

// An invalid index gives an empty list, so event handlers may pass the result of indexAt()
// unchecked. An array element that is no object becomes an empty object instead of being skipped,
// which keeps positions in step with the conflict and colour lists.
QList<QJsonObject> lectiiDin(const QModelIndex &index)
{
    QList<QJsonObject> l;
    for (const QJsonValue &v : index.data(orar::RolLectii).toJsonArray())
        l.append(v.toObject());
    return l;
}

// Fills a rounded box and, for a thickness above 0, strokes its outline. The pen runs along the
// middle of the path, so half of the thickness lies outside `r`; with 0 the border colour is
// ignored.
void chipRotunjit(QPainter *p, const QRectF &r, const QColor &fond, const QColor &chenar, qreal grosime)
{
    QPainterPath cale;
    cale.addRoundedRect(r, 6, 6);
    p->fillPath(cale, fond);
    if (grosime > 0) {
        p->setPen(QPen(chenar, grosime));
        p->drawPath(cale);
    }
}

// The hover that a view asks its delegate to show: the cell and whether it can take more.
struct HoverOrar
{
    // The default index is invalid and so equals no painted cell: without a drag no cell counts as
    // hovered.
    QModelIndex index;
    bool acceptat = false;
    bool acelasiRand = false;
};

// The values come from the properties that VedereOrar::dragMoveEvent sets on the view. A widget
// that is no item view gives the defaults, and an unset property reads as an invalid index or
// false.
HoverOrar hoverDin(const QStyleOptionViewItem &option)
{
    HoverOrar h;
    if (const auto *v = qobject_cast<const QAbstractItemView *>(option.widget)) {
        h.index = v->property("hoverIndex").toModelIndex();
        h.acceptat = v->property("hoverAcceptat").toBool();
        h.acelasiRand = v->property("hoverAcelasiRand").toBool();
    }
    return h;
}

// While a chip or a cell is dragged, its place shows an empty light-grey box (in the class
// grid with a grey border) of its size.
void lasaLoculTras(QPainter *p, const QStyleOptionViewItem &option, bool chenar)
{
    if (!option.widget)
        return;
    // `locTras` is in viewport coordinates, as option.rect is, so the intersection leaves just the
    // part inside this cell. It is empty for the other cells and when no drag runs, because an
    // unset property reads as a null rectangle.
    const QRect loc = option.widget->property("locTras").toRect().intersected(option.rect);
    if (loc.isEmpty())
        return;
    // White goes down first over the whole rectangle, since the rounded box drawn next does not
    // reach the corners and the dragged chip would still show there.
    p->fillRect(loc, Qt::white);
    if (chenar) {
        p->setPen(QPen(QColor(0xFF9E9E9E), 1));
        p->setBrush(QColor(0xFFEEEEEE));
        p->drawRoundedRect(QRectF(loc).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    } else {
        p->fillRect(loc, QColor(0xFFEEEEEE));
    }
}

} // namespace

// The one source of chip geometry: painting, hit testing, tooltips and dragging all ask it, so a
// change here moves them together. One to three lessons are stacked from top to bottom, four or
// more share a single box, and zero or fewer give an empty list.
QList<QRect> chipuriCelula(const QRect &celula, qsizetype lectii)
{
    const QRect r = celula.adjusted(2, 2, -2, -2);
    if (lectii <= 0)
        return {};
    if (lectii >= 4)
        return {r};
    QList<QRect> chipuri;
    const int h = r.height() / static_cast<int>(lectii);
    // The last chip takes what the integer division leaves over. A cell 60 high has 56 inside its
    // margins; three lessons get 56 / 3 = 18, 18, and then 55 - 36 + 1 = 20, because
    // QRect::bottom() is top + height - 1.
    for (int i = 0; i < lectii; ++i)
        chipuri.append(QRect(r.left(), r.top() + i * h, r.width(), i == lectii - 1 ? r.bottom() - (r.top() + i * h) + 1 : h));
    return chipuri;
}

// Draws one cell of the class grid in layers: the empty or hover box, then either one dark pack
// for four or more lessons or a chip for each lesson, and last the gap left by a dragged chip. The
// painter is shared between cells, so each way out has to call restore().
void DelegatGrila::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QList<QJsonObject> lectii = lectiiDin(index);
    // Conflicts and colours run parallel to the lessons by position. They are read below with
    // value(i), which gives false or 0 past the end, so a shorter list does not crash; a missing
    // colour paints as transparent.
    const QList<bool> conflicte = index.data(orar::RolConflicte).value<QList<bool>>();
    const QList<quint32> culori = index.data(orar::RolCulori).value<QList<quint32>>();
    const HoverOrar hover = hoverDin(option);
    const QRectF cel = QRectF(option.rect).adjusted(2, 2, -2, -2);
    // The hover frame needs an accepting cell. Over a refusing one nothing changes, and an empty
    // cell keeps its thin grey box.
    const bool subHover = hover.index == index && hover.acceptat;
    if (lectii.isEmpty() || subHover) {
        const bool plina = lectii.size() >= 10;
        // Under an accepted hover the frame is green, and red once the cell holds ten lessons or
        // more.
        const QColor chenar = subHover ? QColor::fromRgba(plina ? kRosuOrar : kVerdeOrar) : QColor(0xE0, 0xE0, 0xE0);
        // A cell with lessons gets a transparent fill, so the hover adds just a frame; an empty
        // one is white, or a light green while hovered.
        QColor fond = lectii.isEmpty() ? QColor(Qt::white) : QColor(Qt::transparent);
        if (subHover && lectii.isEmpty()) {
            fond = QColor::fromRgba(kVerdeOrar);
            fond.setAlphaF(0.18f);
        }
        chipRotunjit(p, cel, fond, chenar, subHover ? 2 : 1);
    }
    const QList<QRect> chipuri = chipuriCelula(option.rect, lectii.size());
    // The limit of four has to match chipuriCelula, which returns one rectangle from there on;
    // indexing chips by lesson would run past the list's end.
    if (lectii.size() >= 4) {
        const bool conflict = conflicte.contains(true);
        chipRotunjit(p, chipuri.first(), QColor(0x37, 0x47, 0x4F), QColor::fromRgba(kRosuOrar), conflict ? 2.5 : 0);
        const QRect r = chipuri.first().adjusted(5, 3, -5, -3);
        p->setPen(Qt::white);
        QFont f = p->font();
        f.setBold(true);
        f.setPointSizeF(9);
        p->setFont(f);
        // The groups icon, the count, the warning when in conflict, and the expand icon at the end.
        constexpr int kIconPachet = 14;
        const QRect antet(r.left(), r.top(), r.width(), 16);
        const auto icon = [&](const QString &nume, const QColor &culoare, int x) {
            p->drawPixmap(QRect(x, antet.center().y() - kIconPachet / 2 + 1, kIconPachet, kIconPachet),
                          kit::pixmapPictograma(nume, culoare, kIconPachet));
        };
        icon(u"groups"_s, Qt::white, antet.left());
        // Room is kept at the right for the expand icon and, in a conflict, for the warning too.
        // With the header running from 0 to 99, the text starts at 17 and may reach 83, or 67 with
        // a conflict.
        const int dreaptaText = antet.right() - kIconPachet - 2 - (conflict ? kIconPachet + 2 : 0);
        const int stangaText = antet.left() + kIconPachet + 3;
        const QString numar = p->fontMetrics().elidedText(QString::number(lectii.size()) + u" ore în paralel"_s,
                                                           Qt::ElideRight, std::max(0, dreaptaText - stangaText));
        p->drawText(QRect(stangaText, antet.top(), std::max(0, dreaptaText - stangaText), antet.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, numar);
        // The warning follows the text but is held at `dreaptaText + 2`. With a header from 0 to
        // 99 that is 69 at most, so it ends at 82, clear of the expand icon that starts at 86.
        if (conflict)
            icon(u"warning"_s, QColor(0xFF, 0xFF, 0x00),
                 std::min(stangaText + p->fontMetrics().horizontalAdvance(numar) + 3, dreaptaText + 2));
        icon(u"unfold_more"_s, Qt::white, antet.right() - kIconPachet + 1);
        // The width is a real number so that the strips fill the row without a rounding gap at its
        // end. Four lessons over 100 pixels get 25 each, of which 24 are painted and 1 separates
        // them.
        const qreal w = r.width() / qreal(lectii.size());
        for (int i = 0; i < lectii.size(); ++i) {
            const QRectF s(r.left() + i * w, r.top() + 19, w - 1, 7);
            p->fillRect(s, QColor::fromRgba(culori.value(i)));
            // A red border for a lesson in conflict, else a faint white one.
            p->setBrush(Qt::NoBrush);
            p->setPen(conflicte.value(i) ? QPen(QColor::fromRgba(kRosuOrar), 1.5) : QPen(QColor(255, 255, 255, 51), 0.5));
            p->drawRect(s);
        }
        // Parallel groups often share a discipline, so each abbreviation is listed once, in order
        // of first appearance.
        QStringList abrevieri;
        for (const QJsonObject &l : lectii) {
            const QString a = orar::abrev(json::text(l, u"denumire_disciplina"));
            if (!abrevieri.contains(a))
                abrevieri.append(a);
        }
        f.setBold(false);
        p->setFont(f);
        p->setPen(QColor(255, 255, 255, 178));
        p->drawText(QRect(r.left(), r.top() + 28, r.width(), r.height() - 28), Qt::AlignLeft | Qt::AlignTop,
                    p->fontMetrics().elidedText(abrevieri.join(u" · "_s), Qt::ElideRight, r.width()));
        // A pack ends here and skips lasaLoculTras; startDrag refuses packs, so there is no
        // dragged chip to blank out.
        p->restore();
        return;
    }
    // The roomy layout, with the teacher on a second line, needs the cell to hold a single lesson
    // whose saptA is "toate". A single lesson with another value keeps the one-line layout.
    const bool complet = lectii.size() == 1 && orar::saptA(lectii.first()) == u"toate";
    for (int i = 0; i < lectii.size(); ++i) {
        const QJsonObject &l = lectii[i];
        const bool fixat = orar::toInt(l.value(u"fixat"_s)) == 1;
        // A conflict takes precedence over the amber of a pinned lesson: a lesson that is both
        // gets the red border, and its pin still shows among the signs.
        const QColor chenar = conflicte.value(i) ? QColor::fromRgba(kRosuOrar) : QColor(0xFF, 0xC1, 0x07);
        // One pixel less at the bottom keeps stacked chips apart. With neither a conflict nor a
        // pin the thickness is 0 and the border colour goes unused.
        chipRotunjit(p, chipuri[i].adjusted(0, 0, 0, -1), QColor::fromRgba(culori.value(i)), chenar,
                     conflicte.value(i) || fixat ? 2 : 0);
        const QRect r = chipuri[i].adjusted(6, complet ? 4 : 1, -6, complet ? -4 : -1);
        QString linie = json::text(l, u"denumire_disciplina");
        if (linie.isEmpty())
            linie = u"?"_s;
        const QString badge = orar::badgeSapt(l);
        QString semne;
        if (orar::toInt(l.value(u"plata_cu_ora"_s)) == 1)
            semne += u" 💰"_s;
        if (fixat)
            semne += u" 📌"_s;
        // The name takes what the signs leave; the signs are smaller than the name.
        QFont f = p->font();
        f.setBold(true);
        if (complet)
            f = kit::fontLaMarime(f, 12, kit::Greutate::bold);
        else
            f.setPointSizeF(8.5);
        const QFont fSemne = kit::fontLaMarime(f, complet ? 10 : 9, kit::Greutate::normal);
        // The signs are measured in their own font, before the name is cut, because their width
        // decides how much the name may take.
        const int latSemne = semne.isEmpty() ? 0 : QFontMetrics(fSemne).horizontalAdvance(semne);
        p->setFont(f);
        p->setPen(Qt::white);
        // The roomy layout gives the name the upper half and the teacher the rest; otherwise the
        // name has the chip's whole height.
        const int hLinie = complet ? r.height() / 2 : r.height();
        QRect rNume(r.left(), r.top(), r.width(), hLinie);
        if (!badge.isEmpty()) {
            // The week badge: bold white on white at 30 %, corners rounded by 4, 3 before the name.
            const QFontMetrics fm = p->fontMetrics();
            // The box is held to the line's height, so that in a low chip the badge does not run
            // over the neighbours.
            const int hCutie = std::min(hLinie, fm.height() + 2);
            const QRect cutie(r.left(), r.top() + (hLinie - hCutie) / 2, fm.horizontalAdvance(badge) + 6, hCutie);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(255, 255, 255, 77));
            p->drawRoundedRect(cutie, 4, 4);
            p->setPen(Qt::white);
            p->drawText(cutie, Qt::AlignCenter, badge);
            // setLeft moves the left edge and leaves the right one, so the name loses just what
            // the badge takes. The + 1 is there because QRect::right() is the last column inside
            // the box.
            rNume.setLeft(cutie.right() + 1 + 3);
        }
        // With 100 pixels for the line and 30 for the signs, the name is cut at 70. When the signs
        // need more than the line has, max() keeps the width from going negative.
        const QString nume = p->fontMetrics().elidedText(linie, Qt::ElideRight, std::max(0, rNume.width() - latSemne));
        p->drawText(rNume, Qt::AlignLeft | Qt::AlignVCenter, nume);
        if (!semne.isEmpty()) {
            // The signs come straight after the name as drawn, not at the right edge. The min()
            // holds their start at the room left for the name, 70 in a line of 100 with signs of
            // 30.
            const int x = rNume.left() + std::min(p->fontMetrics().horizontalAdvance(nume), std::max(0, rNume.width() - latSemne));
            p->setFont(fSemne);
            p->drawText(QRect(x, r.top(), latSemne, hLinie), Qt::AlignLeft | Qt::AlignVCenter, semne);
        }
        if (complet) {
            f.setBold(false);
            f.setPointSizeF(8.5);
            p->setFont(f);
            p->setPen(QColor(255, 255, 255, 230));
            p->drawText(QRect(r.left(), r.top() + hLinie, r.width(), r.height() - hLinie), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(json::text(l, u"nume_profesor"), Qt::ElideRight, r.width()));
        }
    }
    // Comes last so that it covers the chip just painted; before the chips it would be painted
    // over.
    lasaLoculTras(p, option, true);
    p->restore();
}

// Draws one overview cell by its number of lessons: none is white, one fills the cell, two share
// it as bands, and three or more become a dark pack. Packs thus start one lesson earlier than in
// the class grid. `compact` shortens the text, and the hover marks go over the finished cell.
void DelegatAnsamblu::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QList<QJsonObject> lectii = lectiiDin(index);
    const QList<bool> conflicte = index.data(orar::RolConflicte).value<QList<bool>>();
    const QList<quint32> culori = index.data(orar::RolCulori).value<QList<quint32>>();
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    QFont f = p->font();
    f.setBold(true);
    if (lectii.isEmpty()) {
        p->fillRect(r, Qt::white);
    } else if (lectii.size() == 1) {
        const QJsonObject &l = lectii.first();
        p->fillRect(r, QColor::fromRgba(culori.value(0)));
        if (conflicte.value(0)) {
            p->setPen(QPen(QColor::fromRgba(kRosuOrar), 2.5));
            // The inset is half of the 2.5 pen, which puts the whole border inside the cell's
            // rectangle instead of half outside it.
            p->drawRect(QRectF(r).adjusted(1.25, 1.25, -1.25, -1.25));
        }
        QString t = orar::toInt(l.value(u"plata_cu_ora"_s)) == 1 ? u"💰"_s : QString();
        const QString b = orar::badgeSapt(l);
        if (!b.isEmpty())
            t += b + u"·"_s;
        t += compact ? orar::abrev(json::text(l, u"denumire_disciplina")) : json::text(l, u"denumire_disciplina");
        p->setFont(kit::fontLaMarime(f, compact ? 9.5 : 10.5, compact ? kit::Greutate::bold : kit::Greutate::normal));
        p->setPen(Qt::white);
        QRect loc = r.adjusted(3, 0, -3, 0);
        if (conflicte.value(0)) {
            // A conflict: a small yellow warning sign before the text.
            const QPixmap semn = kit::pixmapPictograma(u"warning"_s, QColor(0xFF, 0xFF, 0x00), 12);
            const QSize m = semn.deviceIndependentSize().toSize();
            // The text may use what the sign and its gap of 2 leave. Take a compact cell with 60
            // pixels from 0 to 59, a 12-pixel sign and 30 of text: the group is 44 wide, the sign
            // starts at 29 - 22 = 7 and the text at 21.
            const int latText = std::min(p->fontMetrics().horizontalAdvance(t), loc.width() - m.width() - 2);
            const int x = compact ? loc.center().x() - (m.width() + 2 + latText) / 2 : loc.left();
            p->drawPixmap(QRect(QPoint(x, loc.center().y() - m.height() / 2), m), semn);
            loc.setLeft(x + m.width() + 2);
            // The compact text is centred in its rectangle, so the rectangle shrinks to the text;
            // otherwise the text would drift away from the sign.
            if (compact)
                loc.setWidth(latText);
        }
        p->drawText(loc, (compact ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, loc.width())));
    } else if (lectii.size() == 2) {
        p->setFont(kit::fontLaMarime(f, 8.5, kit::Greutate::bold));
        for (int i = 0; i < 2; ++i) {
            const QRect band(r.left(), r.top() + i * r.height() / 2, r.width(), r.height() / 2);
            p->fillRect(band, QColor::fromRgba(culori.value(i)));
            p->setPen(Qt::white);
            p->drawText(band, Qt::AlignCenter,
                        p->fontMetrics().elidedText(orar::badgeSapt(lectii[i]) + u"·"_s
                                                        + orar::abrev(json::text(lectii[i], u"denumire_disciplina")),
                                                    Qt::ElideRight, band.width() - 2));
        }
    } else {
        p->fillRect(r, QColor(0x37, 0x47, 0x4F));
        if (conflicte.contains(true)) {
            p->setPen(QPen(QColor::fromRgba(kRosuOrar), 2.5));
            p->drawRect(QRectF(r).adjusted(1.25, 1.25, -1.25, -1.25));
        }
        // Two pixels stay free at each side: a cell 84 wide with four lessons gives 80 / 4 = 20
        // for each strip, 19 of them painted.
        const qreal w = (r.width() - 4) / qreal(lectii.size());
        for (int i = 0; i < lectii.size(); ++i)
            p->fillRect(QRectF(r.left() + 2 + i * w, r.top() + 3, w - 1, 8), QColor::fromRgba(culori.value(i)));
        QStringList abrevieri;
        for (const QJsonObject &l : lectii) {
            const QString a = orar::abrev(json::text(l, u"denumire_disciplina"));
            if (!abrevieri.contains(a))
                abrevieri.append(a);
        }
        f.setPointSizeF(7);
        p->setFont(f);
        p->setPen(Qt::white);
        // A compact pack shows just the count, such as "3×"; the wide one adds the distinct
        // abbreviations after it.
        const QString t = compact ? QString(QString::number(lectii.size()) + u"×"_s)
                                  : QString(QString::number(lectii.size()) + u"× "_s + abrevieri.join(u"·"_s));
        p->drawText(r.adjusted(2, 12, -2, 0), Qt::AlignCenter, p->fontMetrics().elidedText(t, Qt::ElideRight, r.width() - 4));
    }
    const QAbstractItemView *v = qobject_cast<const QAbstractItemView *>(option.widget);
    // Unlike the class grid, these marks do not ask for `hoverAcceptat`; they depend on the cell's
    // content. An empty cell turns green in the dragged lesson's own row and orange in another
    // one, a single lesson is veiled in red with a block sign, and a cell with two or more shows
    // no mark.
    if (v && v->property("hoverIndex").toModelIndex() == index) {
        if (lectii.isEmpty()) {
            QColor c = QColor::fromRgba(v->property("hoverAcelasiRand").toBool() ? kVerdeOrar : 0xFFE65100);
            p->setPen(QPen(c, 2));
            c.setAlphaF(v->property("hoverAcelasiRand").toBool() ? 0.25f : 0.18f);
            p->fillRect(r, c);
            p->drawRect(r.adjusted(1, 1, -1, -1));
        } else if (lectii.size() == 1) {
            QColor c = QColor::fromRgba(kRosuOrar);
            c.setAlphaF(0.35f);
            p->fillRect(r, c);
            p->setPen(Qt::white);
            const QPixmap semn = kit::pixmapPictograma(u"block"_s, Qt::white, 20);
            p->drawPixmap(r.center().x() - 10, r.center().y() - 10, semn);
        }
    }
    lasaLoculTras(p, option, false);
    p->restore();
}

// ---- view

VedereOrar::VedereOrar(bool grila, QWidget *parent) : QTableView(parent), m_grila(grila)
{
    // The base class starts the drag and calls startDrag, which is overridden below, as are the
    // move, leave and drop handlers.
    setDragEnabled(true);
    setAcceptDrops(true);
    // The delegates mark the target cell themselves from the hover properties, so Qt's own drop
    // indicator would be a second mark.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setMouseTracking(true);
    // The class grid's columns share the width of the viewport. The overview's keep the widths set
    // from code, so the table can be wider than its viewport and scroll.
    horizontalHeader()->setSectionResizeMode(grila ? QHeaderView::Stretch : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Finds the lesson under a point together with its position in the cell, which is also its chip's
// position. The overview and packs have no separate chips to hit and give the first lesson; an
// empty or invalid cell gives nothing.
std::optional<std::pair<QJsonObject, int>> VedereOrar::lectieLa(const QPoint &punct) const
{
    const QModelIndex index = indexAt(punct);
    if (!index.isValid())
        return std::nullopt;
    const QList<QJsonObject> lectii = lectiiDin(index);
    if (lectii.isEmpty())
        return std::nullopt;
    if (!m_grila || lectii.size() >= 4)
        return std::pair{lectii.first(), 0};
    const QList<QRect> chipuri = chipuriCelula(visualRect(index), lectii.size());
    for (int i = 0; i < chipuri.size(); ++i)
        if (chipuri[i].contains(punct))
            return std::pair{lectii[i], i};
    // A point in the cell's margin lies in no chip, so the first lesson stands in for it.
    return std::pair{lectii.first(), 0};
}

void VedereOrar::mousePressEvent(QMouseEvent *event)
{
    // The press point is stored because startDrag runs later, when the pointer has already moved
    // and may be over another chip or cell.
    m_apasat = event->position().toPoint();
    QTableView::mousePressEvent(event);
    if (m_grila && event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(m_apasat);
        // A pack opens on the press itself; it needs no wait for a drag, as startDrag refuses
        // packs.
        if (lectiiDin(index).size() >= 4)
            Q_EMIT clicPachet(index, event->globalPosition().toPoint());
    }
}

// Carries one lesson away. The order matters: the model learns which chip is meant before it
// builds the mime data, and the picture is taken before `locTras` is set, since the delegates
// would otherwise paint the grey gap into it.
void VedereOrar::startDrag(Qt::DropActions actions)
{
    const QModelIndex index = indexAt(m_apasat);
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsDragEnabled))
        return;
    QRect loc = visualRect(index);
    QSize poza = loc.size();
    if (auto *m = qobject_cast<orar::GrilaClasaModel *>(model())) {
        const auto lectie = lectieLa(m_apasat);
        const qsizetype lectii = lectiiDin(index).size();
        if (!lectie || lectii >= 4)
            return;   // a pack is opened, not dragged
        // An index names a cell and not a chip, so the position has to reach the model before
        // mimeData is called.
        m->setChipTras(lectie->second);
        // The pointer carries a 150 × 54 copy of the chip.
        loc = chipuriCelula(loc, lectii).value(lectie->second, loc);
        poza = QSize(150, 54);
    }
    // A null result means there is nothing to drag. Otherwise setMimeData below hands the object
    // over to the QDrag.
    QMimeData *mime = model()->mimeData({index});
    if (!mime)
        return;
    const qreal dpr = viewport()->devicePixelRatioF();
    // The pixmap is sized in device pixels to stay sharp. A chip of 80 × 30 at a ratio of 2 is
    // rendered at 160 × 60 and then scaled to 300 × 108, which shows as 150 × 54.
    QPixmap copie(loc.size() * dpr);
    copie.setDevicePixelRatio(dpr);
    copie.fill(Qt::transparent);
    viewport()->render(&copie, QPoint(), QRegion(loc), QWidget::DrawChildren);
    copie = copie.scaled(poza * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    copie.setDevicePixelRatio(dpr);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(copie);
    // The picture hangs by its centre, so the pointer stays on it even when the source chip was
    // larger or smaller than the copy.
    drag->setHotSpot(QPoint(poza.width() / 2, poza.height() / 2));
    // From here on the delegates paint the grey gap, until the property is cleared after the drag.
    setProperty("locTras", loc);
    viewport()->update(loc);
    // exec() runs its own event loop, in which a drop may reload the screen and destroy this view.
    // After it, members may be touched only if the guarded pointer is still set.
    QPointer<VedereOrar> self(this);
    drag->exec(actions, defaultDropAction());
    if (!self)
        return;
    setProperty("locTras", QVariant());
    // The whole viewport is redrawn and not just `loc`, as the cells may have changed or moved
    // during the drag.
    viewport()->update();
}

// Works in the class grid for cells of one to three lessons; a pack has already reacted to the
// press. The base handler is not called.
void VedereOrar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const auto lectie = lectieLa(event->position().toPoint());
    if (m_grila && lectie && lectiiDin(indexAt(event->position().toPoint())).size() < 4)
        Q_EMIT dubluClicLectie(lectie->first);
}

// In the class grid a pack answers a right click just as it does a left one, and a smaller cell
// offers the menu of the chip under the pointer. An empty cell emits nothing.
void VedereOrar::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    const QList<QJsonObject> lectii = lectiiDin(index);
    if (m_grila && lectii.size() >= 4) {
        Q_EMIT clicPachet(index, event->globalPos());
        return;
    }
    // In the overview only a cell of one lesson has a menu.
    if (!m_grila && lectii.size() != 1)
        return;
    if (const auto lectie = lectieLa(event->pos()))
        Q_EMIT meniuLectie(event->globalPos(), lectie->first, index);
}

bool VedereOrar::viewportEvent(QEvent *event)
{
    // In a cell of two or three chips each chip has its own tooltip; the model only knows the cell.
    if (event->type() == QEvent::ToolTip && m_grila) {
        auto *e = static_cast<QHelpEvent *>(event);
        auto *m = qobject_cast<orar::GrilaClasaModel *>(model());
        const int n = lectiiDin(indexAt(e->pos())).size();
        // A single lesson is left to the base class, which shows the model's tooltip for the cell,
        // and so is a pack.
        if (m && n > 1 && n < 4) {
            if (const auto lectie = lectieLa(e->pos())) {
                // The chip's rectangle goes with the text: Qt hides the tooltip when the pointer
                // leaves it, so the next chip can show its own.
                const QRect chip = chipuriCelula(visualRect(indexAt(e->pos())), n).value(lectie->second);
                QToolTip::showText(e->globalPos(), platform::plainTooltip(m->tooltipLectie(lectie->first)), viewport(),
                                   chip);
                return true;
            }
        }
    }
    return QTableView::viewportEvent(event);
}

// The base handler runs first, and its verdict on the event is then replaced by the one at the
// end. The model decides whether the cell takes the payload; the result goes into the properties
// that the delegates read.
void VedereOrar::dragMoveEvent(QDragMoveEvent *event)
{
    QTableView::dragMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const QJsonObject payload = orar::payloadDinMime(event->mimeData());
    // Row and column -1 with the cell as parent is Qt's way of saying "on this item" and not
    // "between items". dropEvent passes the same, so the hover and the drop ask about the same
    // place.
    const bool acceptat = model() && model()->canDropMimeData(event->mimeData(), event->dropAction(), -1, -1, index);
    // Stays false unless the model is the overview's, where a row belongs to one proposal; it
    // tells whether the lesson comes from the row under the pointer.
    bool acelasiRand = false;
    if (auto *m = qobject_cast<orar::AnsambluModel *>(model()))
        acelasiRand = orar::toInt(m->propunere(index.row()).value(u"id"_s)) == orar::toInt(payload.value(u"id_propunere"_s));
    // The previous cell is remembered before the property changes, because it needs a repaint too
    // or its hover mark would remain.
    const QModelIndex vechi = property("hoverIndex").toModelIndex();
    setProperty("hoverIndex", index);
    setProperty("hoverAcceptat", acceptat);
    setProperty("hoverAcelasiRand", acelasiRand);
    if (vechi.isValid())
        viewport()->update(visualRect(vechi));
    viewport()->update(visualRect(index));
    if (acceptat)
        event->acceptProposedAction();
    else
        event->ignore();
}

void VedereOrar::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTableView::dragLeaveEvent(event);
    // Clearing the index is enough: the other two hover values count only for a cell that equals
    // it.
    setProperty("hoverIndex", QModelIndex());
    viewport()->update();
}

// The base handler is left out, so the model's dropMimeData is called here and just once. The
// hover is cleared first because Qt sends no leave event after a drop.
void VedereOrar::dropEvent(QDropEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setProperty("hoverIndex", QModelIndex());
    viewport()->update();
    if (model() && index.isValid() && model()->dropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, index))
        event->acceptProposedAction();
    else
        event->ignore();
    // Copy, never move: the source cell is not cleared by the view; the reload redraws it.
    event->setDropAction(Qt::CopyAction);
}

// ---- palette and delete strip

void MeniuSlot::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // Lets a single action have its own text colour through the dynamic property `culoareText`.
    // The selected entry keeps the style's colours, so that its text stays readable on the
    // highlight; three roles are set because styles differ in which one they read.
    QMenu::initStyleOption(option, action);
    const QVariant culoare = action ? action->property("culoareText") : QVariant();
    if (culoare.isValid() && !(option->state & QStyle::State_Selected))
        for (const QPalette::ColorRole rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            option->palette.setColor(rol, culoare.value<QColor>());
}

// Builds the menu's header as a widget inside a disabled action, so it shows several styled lines
// but cannot be triggered. The optional last line appears when `plata` is true.
QAction *antetMeniuSlot(QMenu *meniu, const QString &profesor, const QString &disciplina, const QString &cand, bool plata)
{
    auto *antet = new QWidget(meniu);
    antet->setObjectName(u"antetMeniuSlot"_s);
    antet->setMinimumHeight(48);
    auto *l = new QVBoxLayout(antet);
    l->setContentsMargins(12, 6, 12, 6);
    l->setSpacing(1);
    auto linie = [antet, l](const QString &text, const QString &nume, const QString &stil) {
        auto *e = new QLabel(text, antet);
        e->setObjectName(nume);
        // Plain text keeps a name that contains < or & from being read as markup.
        e->setTextFormat(Qt::PlainText);
        e->setStyleSheet(stil);
        l->addWidget(e);
        return e;
    };
    linie(profesor, u"antetProfesor"_s, u"color:#212121;font-weight:bold;"_s);
    kit::fontLaMarime(linie(disciplina, u"antetDisciplina"_s, u"color:#424242;"_s), 12.5);
    linie(cand, u"antetCand"_s, u"color:#616161;"_s);
    if (plata)
        linie(u"💰 plata cu ora (intră în pontaj)"_s, u"antetPlata"_s, u"color:#00796B;font-weight:bold;"_s);
    auto *a = new QWidgetAction(meniu);
    a->setDefaultWidget(antet);
    QStringList text{profesor, disciplina, cand};
    if (plata)
        text.append(u"💰 plata cu ora (intră în pontaj)"_s);
    // The widget hides the action's own text, but the lines are still set there, so that code that
    // reads the action finds them.
    a->setText(text.join(u'\n'));
    a->setEnabled(false);
    meniu->addAction(a);
    return a;
}

// Holds the payload that a drag from this button carries; it is turned into mime data anew for
// each drag.
ButonPaleta::ButonPaleta(QJsonObject payload, const QString &text, QWidget *parent)
    : QPushButton(text, parent), m_payload(std::move(payload))
{
    setCursor(Qt::OpenHandCursor);
}

// Replaces the button's text with labels in a layout. Call it once at most, as a widget takes a
// single layout. The accessible name stands in for the cleared text, which a screen reader would
// otherwise miss.
void ButonPaleta::setDouaRanduri(const QString &titlu, const QString &profesor, const QString &ore)
{
    setText(QString());
    setAccessibleName(titlu + u", "_s + profesor + u", "_s + ore);
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(10, 7, 10, 7);
    coloana->setSpacing(2);
    auto eticheta = [this](const QString &text, const QString &nume, const QString &stil) {
        auto *l = new QLabel(text, this);
        l->setObjectName(nume);
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(stil);
        // The labels cover the button, so without this they would receive the presses and moves,
        // and neither a click nor a drag would start over them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    coloana->addWidget(eticheta(titlu, u"titluPaleta"_s, u"color:white;font-weight:bold;font-size:12.5pt;background:transparent;"_s));
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    rand->addWidget(eticheta(profesor, u"profesorPaleta"_s, u"color:rgba(255,255,255,230);background:transparent;"_s));
    rand->addWidget(eticheta(ore, u"orePaleta"_s,
                             u"color:white;background:rgba(255,255,255,64);border-radius:7px;padding:0px 6px;"_s));
    rand->addStretch(1);
    coloana->addLayout(rand);
}

// QPushButton computes its size from its text, which is empty once the labels are in place; the
// layout then knows the real size.
QSize ButonPaleta::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
}

void ButonPaleta::mousePressEvent(QMouseEvent *event)
{
    // A right click just emits its signal. The base class is skipped, and `m_start` stays as the
    // last left press set it.
    if (event->button() == Qt::RightButton) {
        Q_EMIT clicDreapta();
        return;
    }
    m_start = event->position().toPoint();
    QPushButton::mousePressEvent(event);
}

// A drag starts once the left button is held and the pointer is at least Qt's drag distance from
// the press, added over both axes. Moves of 6 and 5 count as 11; shorter ones stay part of an
// ordinary click.
void ButonPaleta::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_start).manhattanLength() < QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    // The drag takes over the mouse and the button may never see the release, which would leave it
    // drawn as pressed.
    setDown(false);
    auto *drag = new QDrag(this);
    drag->setMimeData(orar::mimeDinPayload(m_payload));
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

BandaStergere::BandaStergere(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"bandaStergere"_s);
    setAcceptDrops(true);
    setFixedHeight(44);
    auto *l = new QHBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(u"delete"_s, QColor::fromRgba(kRosuOrar), 20));
    auto *text = new QLabel(u"Trage aici o oră ca să o scoți din orar"_s, this);
    kit::ton(text, kit::Ton::eroare);
    l->addStretch();
    l->addWidget(icon);
    l->addWidget(text);
    l->addStretch();
    // The normal look is set through the same function that the drag handlers use, so both states
    // have one definition.
    _stil(false);
}

// The selector names the strip's own object name, so the border and the background do not spread
// to the labels inside it.
void BandaStergere::_stil(bool activ)
{
    setStyleSheet(u"#bandaStergere{border:1px solid rgba(183,28,28,128);border-radius:8px;background:%1;}"_s.arg(
        activ ? u"rgba(183,28,28,38)"_s : u"transparent"_s));
}

// Takes a payload only when its `tip` is "slot" and emits the lesson found in it; other payloads
// return false and emit nothing. The strip itself deletes nothing, that is left to the signal's
// receiver.
bool BandaStergere::primeste(const QJsonObject &payload)
{
    if (json::text(payload, u"tip") != u"slot")
        return false;
    Q_EMIT sterge(payload.value(u"slot"_s).toObject());
    return true;
}

// An enter event that is not accepted brings no further drag events to the strip, so a payload of
// another kind neither highlights it nor can be dropped on it.
void BandaStergere::dragEnterEvent(QDragEnterEvent *event)
{
    if (json::text(orar::payloadDinMime(event->mimeData()), u"tip") == u"slot") {
        _stil(true);
        event->acceptProposedAction();
    }
}

void BandaStergere::dragLeaveEvent(QDragLeaveEvent *)
{
    _stil(false);
}

void BandaStergere::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be removed here as well.
    _stil(false);
    if (primeste(orar::payloadDinMime(event->mimeData())))
        event->acceptProposedAction();
}

// ---- dialogs

DialogSuprapunere::DialogSuprapunere(const QList<QJsonObject> &altele, QWidget *parent) : QDialog(parent)
{
    // Lists the lessons already in the cell and asks how the new one relates to them. The answer
    // is left in `alegere` as "paralel" or "bisaptamanal"; cancelling leaves it empty and rejects.
    setObjectName(u"dialogSuprapunere"_s);
    setWindowTitle(u"Celula are deja o oră"_s);
    auto *l = new QVBoxLayout(this);
    QStringList linii;
    for (const QJsonObject &o : altele) {
        const QString d = json::text(o, u"denumire_disciplina");
        const QString p = json::text(o, u"nume_profesor");
        // A missing discipline or teacher shows as "?", so the line keeps its two parts.
        linii.append(u"• "_s + (d.isEmpty() ? u"?"_s : d) + u" — "_s + (p.isEmpty() ? u"?"_s : p));
    }
    auto *lista = new QLabel(linii.join(u"\n"_s), this);
    lista->setTextFormat(Qt::PlainText);
    l->addWidget(lista);
    auto *intrebare = new QLabel(u"Cum se desfășoară ora nouă față de ea?"_s, this);
    intrebare->setStyleSheet(u"font-weight:600;"_s);
    l->addWidget(intrebare);
    for (const QString &t : {u"În paralel — în același timp, cu grupe diferite de elevi. Aşa se ţine religia pe confesiuni sau grupele de limbă modernă."_s,
                             u"Bisăptămânal — alternativ: una în săptămâna impară (S1), cealaltă în cea pară (S2)."_s}) {
        auto *e = new QLabel(t, this);
        e->setWordWrap(true);
        kit::ton(e, kit::Ton::secundar);
        l->addWidget(e);
    }
    QDialogButtonBox *butoane = kit::subsolDialog(this, l);
    const auto buton = [this, butoane](const QString &text, const QString &nume, const QString &alegere) {
        // An empty `alegere` marks the cancel button: it selects the reject role here and reject()
        // in the click handler below.
        const QDialogButtonBox::ButtonRole rol = alegere.isEmpty()            ? QDialogButtonBox::RejectRole
                                                 : alegere == u"paralel"_s ? QDialogButtonBox::AcceptRole
                                                                           : QDialogButtonBox::ActionRole;
        QPushButton *b = kit::butonSubsol(butoane, text, rol, nume);
        // Without autoDefault a button does not become the dialog's default just by receiving the
        // focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, alegere] {
            // The member is written before accept(), which closes the dialog; whoever waits for
            // the result reads it right after. `this->` is needed because the captured value has
            // the same name.
            this->alegere = alegere;
            alegere.isEmpty() ? reject() : accept();
        });
        return b;
    };
    buton(u"Anulează"_s, u"anuleaza"_s, QString());
    buton(u"Bisăptămânal (S1/S2)"_s, u"bisaptamanal"_s, u"bisaptamanal"_s);
    kit::varianta(buton(u"În paralel (grupe)"_s, u"paralel"_s, u"paralel"_s), kit::Varianta::plin);
}

DialogConfirmare::DialogConfirmare(const QString &titlu, const QString &corp, bool pericol, QWidget *parent)
    : QDialog(parent)
{
    // A yes-or-no question whose answer is just accepted or rejected. `pericol` changes the look
    // of the continue button, not what it does.
    setObjectName(u"dialogConfirmare"_s);
    setWindowTitle(titlu);
    auto *l = new QVBoxLayout(this);
    auto *text = new QLabel(corp, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    l->addWidget(text);
    QDialogButtonBox *butoane = kit::subsolDialog(this, l);
    QPushButton *renunt = kit::butonSubsol(butoane, u"Renunț"_s, QDialogButtonBox::RejectRole, u"renunt"_s);
    QPushButton *continua = kit::butonSubsol(butoane, u"Continuă"_s, QDialogButtonBox::AcceptRole, u"continua"_s);
    if (pericol)
        kit::varianta(continua, kit::Varianta::pericol);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);
    connect(continua, &QPushButton::clicked, this, &QDialog::accept);
}

DialogPachet::DialogPachet(const QString &titlu, const QList<kit::RandCard> &randuri, QWidget *parent)
    : QDialog(parent)
{
    // Lists the lessons of a pack and closes on the choice of one. `ales` then holds its row and
    // `pozitie` the global point of the click, which is empty after a choice by keyboard; the
    // caller can act on the lesson with both.
    setObjectName(u"dialogPachet"_s);
    setWindowTitle(titlu);
    auto *l = new QVBoxLayout(this);
    auto *antet = new QLabel(titlu, this);
    antet->setTextFormat(Qt::PlainText);
    antet->setWordWrap(true);
    antet->setStyleSheet(u"font-weight:bold;font-size:12pt;"_s);
    l->addWidget(antet);
    auto *indiciu = new QLabel(u"Clic pe o oră pentru acțiuni. Pentru o oră nouă, trageți-o din paletă peste celulă (cel mult 10)."_s, this);
    indiciu->setTextFormat(Qt::PlainText);
    indiciu->setWordWrap(true);
    kit::ton(indiciu, kit::Ton::secundar);
    l->addWidget(indiciu);
    auto *lista = new kit::ListaCarduri(this);
    lista->setObjectName(u"lectiiPachet"_s);
    lista->setAccessibleName(titlu);
    lista->setRanduri(randuri);
    lista->setRandCurent(0);
    // Mouse presses arrive at the viewport while keys go to the view itself, so the filter has to
    // sit on both.
    lista->vedere()->viewport()->installEventFilter(this);
    lista->vedere()->installEventFilter(this);
    connect(lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        ales = rand;
        // `deschide` brings only the row, so the point comes from the press that the event filter
        // has noted. exchange() also empties it, so that it is not used twice.
        pozitie = std::exchange(m_apasat, std::nullopt);
        accept();
    });
    l->addWidget(lista, 1);
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(this, l), u"Închide"_s, QDialogButtonBox::RejectRole,
                                            u"inchide"_s);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(480);
    // The height grows by 64 for each row up to six: four rows give 140 + 256 = 396, eight stop at
    // 140 + 384 = 524 and scroll.
    resize(480, 140 + 64 * static_cast<int>(std::min<qsizetype>(randuri.size(), 6)));
    // With the focus on the list and its first row current, the keyboard works at once.
    lista->vedere()->setFocus();
}

bool DialogPachet::eventFilter(QObject *obj, QEvent *event)
{
    // A key that opens a row leaves no position: the menu then opens at the screen's corner.
    if (event->type() == QEvent::MouseButtonPress)
        m_apasat = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    else if (event->type() == QEvent::KeyPress)
        m_apasat.reset();
    // The filter only takes note of the event and passes it on, so the list still handles the
    // click or the key.
    return QDialog::eventFilter(obj, event);
}

DialogCuloare::DialogCuloare(const QString &nume, quint32 curenta, QWidget *parent) : QDialog(parent)
{
    // Offers 16 round swatches and a way back to the default. On acceptance `index` is the
    // swatch's position in paletaProfesori(), or -1 for the default, so a caller has to check for
    // acceptance before it reads the value.
    setObjectName(u"dialogCuloare"_s);
    setWindowTitle(u"Culoarea pentru "_s + nume);
    auto *l = new QVBoxLayout(this);
    auto *zona = new QWidget(this);
    zona->setFixedWidth(340);
    auto *flux = new kit::FlowLayout(zona, 10);
    for (int i = 0; i < 16; ++i) {
        const quint32 c = orar::paletaProfesori()[static_cast<size_t>(i)];
        auto *b = new QToolButton(zona);
        b->setObjectName(u"culoare_%1"_s.arg(i));
        b->setFixedSize(40, 40);
        // A radius of 20 on a 40 × 40 button makes a circle. The current colour gets the thick
        // border; the comparison covers all 32 bits, alpha included.
        b->setStyleSheet(u"QToolButton{background:%1;border-radius:20px;border:%2;}"_s.arg(
            QColor::fromRgba(c).name(), c == curenta ? u"3px solid black"_s : u"1px solid rgba(0,0,0,40)"_s));
        connect(b, &QToolButton::clicked, this, [this, i] {
            index = i;
            accept();
        });
        flux->addWidget(b);
    }
    l->addWidget(zona);
    QDialogButtonBox *butoane = kit::subsolDialog(this, l);
    // It puts the default colour back: the reset end of the row.
    QPushButton *implicit = kit::butonSubsol(butoane, u"Revino la culoarea implicită"_s, QDialogButtonBox::ResetRole,
                                             u"culoareImplicita"_s);
    connect(implicit, &QPushButton::clicked, this, [this] {
        // -1 is a real answer here and comes with accept(), unlike the cancel button, which
        // rejects.
        index = -1;
        accept();
    });
    QPushButton *renunt = kit::butonSubsol(butoane, u"Renunț"_s, QDialogButtonBox::RejectRole, u"renunt"_s);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// Qt::UserRole already holds the candidate's position in `m_cadre`, so this flag takes the next
// role.
constexpr int kRolPotrivit = Qt::UserRole + 1;

// A candidate's row: the name on the first line, bold when the teacher teaches the lesson's
// discipline, the remarks below it in the normal weight.
class DelegatCandidat final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the row without its text, then draws the two lines itself, because the
    // style would give both the same weight.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStringList linii = opt.text.split(u'\n');
        // The lines were copied out above; with the text left in, the style would draw it under
        // the lines below.
        opt.text.clear();
        QStyle *stil = opt.widget ? opt.widget->style() : QApplication::style();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect text = stil->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        QFont titlu = opt.font;
        titlu.setBold(index.data(kRolPotrivit).toBool());
        const QColor culoare = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setPen(culoare);
        const int h = QFontMetrics(opt.font).height();
        // Centres the pair of lines: in a text area 48 high with a line height of 16, they start
        // (48 - 32) / 2 = 8 below its top.
        const int sus = text.top() + (text.height() - 2 * h) / 2;
        painter->setFont(titlu);
        painter->drawText(QRect(text.left(), sus, text.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(titlu).elidedText(linii.value(0), Qt::ElideRight, text.width()));
        painter->setFont(opt.font);
        painter->drawText(QRect(text.left(), sus + h, text.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(opt.font).elidedText(linii.value(1), Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Guarantees room for the two lines that paint() draws plus 8 pixels, and keeps the base
        // height where that is larger, for example because of the icon.
        s.setHeight(std::max(s.height(), 2 * QFontMetrics(option.font).height() + 8));
        return s;
    }
};

} // namespace

DialogAtribuire::DialogAtribuire(const QJsonObject &raspuns, QWidget *parent) : kit::DialogSalvabil(parent)
{
    // Shows the teachers from the reply as a searchable list. `m_cadre` keeps the reply's order
    // and is not changed by the search; each row stores its position there, and a choice is looked
    // up through it.
    setObjectName(u"dialogAtribuire"_s);
    for (const QJsonValue &v : raspuns.value(u"cadre"_s).toArray())
        m_cadre.append(v.toObject());
    const QString disciplina = json::text(raspuns, u"disciplina");
    setWindowTitle((disciplina.isEmpty() ? u"Oră"_s : disciplina) + u" — "_s + orar::numeZi(json::text(raspuns, u"ziua"))
                   + u", ora "_s + json::text(raspuns, u"ordine_ora"));
    resize(460, 420);
    auto *l = new QVBoxLayout(this);
    auto *intro = new QLabel(json::text(raspuns, u"nume_clasa")
                                 + u". Cadrele marcate ca ocupate pot fi alese oricum — uneori se mută ora celeilalte clase."_s,
                             this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    kit::ton(intro, kit::Ton::secundar);
    l->addWidget(intro);
    auto *cauta = kit::campCuLupa(
        this, u"cautaCadru"_s, u"Caută după nume ("_s + QString::number(m_cadre.size()) + u" cadre în unitate)"_s);
    l->addWidget(cauta);
    l->addWidget(kit::linieSeparare(this));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(u"listaCadre"_s);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and frees
    // it.
    m_lista->setItemDelegate(new DelegatCandidat(m_lista));
    l->addWidget(m_lista, 1);
    QLabel *eroare = kit::eroareSalvare(this);
    l->addWidget(eroare);
    setLocSalvare(m_lista, eroare);
    QPushButton *renunt = kit::butonSubsol(kit::subsolDialog(this, l), u"Renunț"_s, QDialogButtonBox::RejectRole,
                                           u"renunt"_s);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);
    connect(cauta, &QLineEdit::textChanged, this, &DialogAtribuire::filtreaza);
    // A click or Enter on a teacher is the choice; the screen's save runs with the list held.
    const auto alege = [this](QListWidgetItem *item) {
        // One gesture can send both itemClicked and itemActivated, and the user may click again
        // while the choice is being saved; a choice that arrives during a save is dropped.
        if (!item || kit::salvareInCurs(this))
            return;
        // The row number would be wrong here, as a search leaves rows out; the stored position
        // still points to the right teacher.
        ales = m_cadre.value(item->data(Qt::UserRole).toInt());
        accept();
    };
    connect(m_lista, &QListWidget::itemClicked, this, alege);
    connect(m_lista, &QListWidget::itemActivated, this, alege);
    // Fills the list for the first time: an empty search text lets all the teachers through.
    filtreaza(QString());
    cauta->setFocus();
}

// Rebuilds the list for the search text. Both the text and the names go through orar::fold before
// the substring test, so they are compared in the same form.
void DialogAtribuire::filtreaza(const QString &text)
{
    m_lista->clear();
    const QString cheie = orar::fold(text.trimmed());
    for (int i = 0; i < m_cadre.size(); ++i) {
        const QJsonObject &c = m_cadre[i];
        if (!cheie.isEmpty() && !orar::fold(json::text(c, u"nume")).contains(cheie))
            continue;
        const bool liber = orar::flagCandidat(c, u"liber"_s);
        const bool potrivit = orar::flagCandidat(c, u"potrivit"_s);
        QStringList parti;
        if (orar::flagCandidat(c, u"dirig_clasa"_s))
            parti.append(u"DIRIGINTELE clasei"_s);
        if (potrivit)
            parti.append(u"predă disciplina orei"_s);
        // The remark needs the key to be present and its flag to be false; a reply without
        // `la_clasa` says nothing about it.
        if (c.contains(u"la_clasa"_s) && !orar::flagCandidat(c, u"la_clasa"_s))
            parti.append(u"nu predă la clasă"_s);
        // Being free or busy is added for each row, the other remarks only when they apply. A
        // teacher who is free, teaches the lesson's discipline and has "Chimie" as `disciplina`
        // reads "predă disciplina orei · liber · Chimie".
        parti.append(liber ? u"liber"_s : u"ocupat la "_s + json::text(c, u"ocupat_la"));
        if (!json::text(c, u"disciplina").isEmpty())
            parti.append(json::text(c, u"disciplina"));
        auto *item = new QListWidgetItem(kit::pictograma(liber ? u"check_circle"_s : u"warning"_s,
                                                         liber ? QColor::fromRgba(kVerdeOrar) : QColor(0xFB, 0x8C, 0x00), 20),
                                         QString(json::text(c, u"nume") + u"\n"_s + parti.join(u" · "_s)), m_lista);
        // Stores the position in `m_cadre`, not the row, for the lookup made when the item is
        // chosen.
        item->setData(Qt::UserRole, i);
        item->setData(kRolPotrivit, potrivit);
    }
}

int DialogAtribuire::randuriAfisate() const
{
    // Counts the rows that passed the last search, not all the teachers in the reply.
    return m_lista->count();
}

// ---- the class names of the overview

AntetClaseAnsamblu::AntetClaseAnsamblu(bool cuBifa, QWidget *parent) : QHeaderView(Qt::Vertical, parent), m_cuBifa(cuBifa)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

// Places the 16 × 16 box 5 from the left and in the middle of the height: a section from 0 to 39
// has its centre at 19, so the box starts at 11. A header without boxes gives a null rectangle.
QRect AntetClaseAnsamblu::_bifa(const QRect &sectiune) const
{
    return m_cuBifa ? QRect(sectiune.left() + 5, sectiune.center().y() - 8, 16, 16) : QRect();
}

// Rebuilds the section's rectangle in viewport coordinates, scrolling included, so that clicks and
// tooltips meet the box where paintSection draws it. Check `m_cuBifa` before widening the result:
// a null rectangle grown by 4 on each side is no longer empty.
QRect AntetClaseAnsamblu::zonaBifa(int rand) const
{
    return _bifa(QRect(0, sectionViewportPosition(rand), viewport()->width(), sectionSize(rand)));
}

void AntetClaseAnsamblu::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setPen(QColor(0xFFE0E0E0));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (m_cuBifa) {
        QStyleOptionButton bifa;
        bifa.rect = _bifa(rect);
        // The box is drawn ticked each time and holds no state: a class in this header is shown,
        // and a click on its box asks for its removal.
        bifa.state = QStyle::State_Enabled | QStyle::State_On;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &bifa, painter, this);
    }
    // The second table has an empty space where the first has the box.
    const QRect text = rect.adjusted(26, 2, -4, -2);
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    painter->setFont(f);
    painter->setPen(QColor(0xFF212121));
    const QFontMetrics fm(f);
    // A name that needs over two lines is cut to about two text widths, less three average
    // characters because wrapping at words wastes some room. For a text 120 wide and characters of
    // 7 that is 240 - 21 = 219.
    QString nume = model() ? model()->headerData(logicalIndex, Qt::Vertical).toString() : QString();
    // At most two lines, the rest cut with an ellipsis.
    if (fm.boundingRect(text, Qt::TextWordWrap, nume).height() > 2 * fm.lineSpacing())
        nume = fm.elidedText(nume, Qt::ElideRight, 2 * text.width() - fm.averageCharWidth() * 3);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, nume);
    painter->restore();
}

void AntetClaseAnsamblu::mousePressEvent(QMouseEvent *event)
{
    const int rand = logicalIndexAt(event->position().toPoint());
    // The target is widened by 4 on each side, so the 16-pixel box reacts over 24 × 24 pixels. A
    // hit emits the row and stops there, so the header does not treat it as a press on the
    // section; other presses take the normal path.
    if (m_cuBifa && rand >= 0 && event->button() == Qt::LeftButton
        && zonaBifa(rand).adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT scoate(rand);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

bool AntetClaseAnsamblu::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_cuBifa && model()) {
        auto *e = static_cast<QHelpEvent *>(event);
        const int rand = logicalIndexAt(e->pos());
        // The same widened zone as for the click, so the tooltip appears exactly where a press
        // would remove the class.
        if (rand >= 0 && zonaBifa(rand).adjusted(-4, -4, 4, 4).contains(e->pos())) {
            QToolTip::showText(e->globalPos(),
                               u"Scoate „"_s + model()->headerData(rand, Qt::Vertical).toString() + u"” din afișare"_s, this);
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace orar_ui
