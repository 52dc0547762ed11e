/*
 * Feeds and paints two card lists: disciplines to pick from, and pupils with their average, marks
 * and absences. The models hold value lists that seteaza swaps whole, and the pupil model hands
 * out finished texts and colours under its own roles, so the delegate works nothing out about
 * marks. For pupil cards, sizeHint and paint both go through _aseaza, which wraps the mark chips;
 * the row height fits the drawing only while both give it the same card width. A separate icon
 * painter draws the filter funnel.
 */
#include "screens/cadre/statistici_clasa_liste.h"

#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastru{0x21, 0x96, 0xF3};
const QColor kGriInchis{0x61, 0x61, 0x61};
const QColor kGriDeschis{0xBD, 0xBD, 0xBD};
const QColor kRosu{0xF4, 0x43, 0x36};

// Pixel measures shared by the measuring and the painting code, so a change here moves both
// together. A chip is 22 high on a 28 high line, which leaves 3 above and 3 below it.
constexpr int kMargineX = 16;
constexpr int kMargineY = 4;
constexpr int kPadding = 14;
constexpr int kRand1 = 30;
constexpr int kChipInaltime = 22;
constexpr int kChipSpatiu = 6;
constexpr int kRandChip = 28;
constexpr int kRand3 = 20;

QFont font(const QFont &baza, qreal puncte, QFont::Weight greutate = QFont::Normal)
{
    QFont f = baza;
    f.setPointSizeF(puncte);
    f.setWeight(greutate);
    return f;
}

// The half-pixel inset puts the 1 px outline on pixel centres, so antialiasing does not smear it
// over two rows of pixels.
void cardAlb(QPainter *p, const QRect &card)
{
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void carte(QPainter *p, const QRectF &r, const QColor &culoare)
{
    // An open book: two pages meeting at the spine.
    p->setPen(Qt::NoPen);
    p->setBrush(culoare);
    // For the 22 px square that the discipline card passes, each page is 10 wide, with a 2 px gap
    // as the spine.
    const qreal w = r.width() / 2 - 1;
    QPainterPath stanga;
    stanga.addRoundedRect(QRectF(r.left(), r.top() + 2, w, r.height() - 4), 2, 2);
    QPainterPath dreapta;
    dreapta.addRoundedRect(QRectF(r.center().x() + 1, r.top() + 2, w, r.height() - 4), 2, 2);
    p->drawPath(stanga);
    p->drawPath(dreapta);
    p->setPen(QPen(Qt::white, 1.2));
    for (int i = 1; i <= 3; ++i) {
        // Dividing by 4.5 keeps the last line clear of the page's foot: at a height of 22 the
        // lines fall 6, 10 and 14 below r.top(), on pages that end at 20.
        const qreal y = r.top() + 2 + i * (r.height() - 4) / 4.5;
        p->drawLine(QPointF(r.left() + 3, y), QPointF(r.left() + w - 3, y));
        p->drawLine(QPointF(r.center().x() + 4, y), QPointF(r.right() - 3, y));
    }
}

void calendar(QPainter *p, const QRectF &r, const QColor &culoare)
{
    p->setPen(QPen(culoare, 1.5));
    p->setBrush(Qt::NoBrush);
    // In the 16 px square used on pupil cards the body is 14 by 12 and its filled header 3 high.
    // The two rings start above the body and cross its top edge.
    const QRectF corp = r.adjusted(1, 3, -1, -1);
    p->drawRoundedRect(corp, 2, 2);
    p->setBrush(culoare);
    p->drawRect(QRectF(corp.left(), corp.top(), corp.width(), corp.height() / 4));
    p->drawLine(QPointF(r.left() + r.width() / 3, r.top() + 1), QPointF(r.left() + r.width() / 3, r.top() + 5));
    p->drawLine(QPointF(r.right() - r.width() / 3, r.top() + 1), QPointF(r.right() - r.width() / 3, r.top() + 5));
}

} // namespace

// ---- models

void DisciplineStatisticiModel::seteaza(QList<Subject> discipline)
{
    // The swap sits between the two reset calls so that attached views drop their old indexes and
    // read the rows again.
    beginResetModel();
    m_discipline = std::move(discipline);
    endResetModel();
}

int DisciplineStatisticiModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_discipline.size());
}

QVariant DisciplineStatisticiModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also turns away an index from another model or past the last row, so at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return m_discipline.at(index.row()).nume_disciplina;
}

void ElevStatisticiModel::seteaza(QList<ElevStatistica> elevi)
{
    beginResetModel();
    m_elevi = std::move(elevi);
    endResetModel();
}

int ElevStatisticiModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_elevi.size());
}

QVariant ElevStatisticiModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ElevStatistica &e = m_elevi.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.nume;
    case RolPozitie:
        return index.row() + 1;
    case RolMedie:
        // Without an average this role and RolCuloareMedie are both invalid. The delegate tests
        // this one and then draws no badge.
        return e.media ? QVariant(QString(u"Media: "_s + StatisticiClasaLogic::textMedie(*e.media))) : QVariant();
    case RolCuloareMedie:
        return e.media ? QVariant(StatisticiClasaLogic::culoareMedie(*e.media)) : QVariant();
    case RolTitluNote:
        // The count comes from nr_note, not from the length of the list returned for RolNote.
        return QString(u"Note ("_s + QString::number(e.nr_note) + u"): "_s);
    case RolNote:
        return e.note;
    case RolAbsente:
        return StatisticiClasaLogic::textAbsente(e);
    case RolCuloareAbsente:
        return StatisticiClasaLogic::culoareTextAbsente(e);
    case RolIconAbsenteRosu:
        return StatisticiClasaLogic::areAbsente(e);
    default:
        return {};
    }
}

// ---- discipline cards

QSize DisciplinaCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A fixed 64 px row leaves a 56 px card once the 4 px margins are taken off above and below.
    return {option.rect.width(), 64};
}

void DisciplinaCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(kMargineX, kMargineY, -kMargineX, -kMargineY);
    cardAlb(p, card);
    if (option.state & QStyle::State_MouseOver) {
        p->setPen(Qt::NoPen);
        // Alpha 0x14 is 20 of 255, a tint of about 8%. It goes on before the icon and the text so
        // that it does not dull them.
        p->setBrush(QColor(0x15, 0x65, 0xC0, 0x14));
        p->drawRoundedRect(card, 12, 12);
    }
    // The card the keyboard stands on, so Enter's target is seen.
    if (option.state & QStyle::State_HasFocus) {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(kAlbastru, 2));
        p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 12, 12);
    }
    const int cy = card.center().y();
    carte(p, QRectF(card.left() + 16, cy - 11, 22, 22), kAlbastru);
    p->setPen(QColor(0x21, 0x21, 0x21));
    p->setFont(font(option.font, 12, QFont::Medium));
    // The text starts 54 from the left (16 margin, 22 icon, 16 gap) and stops 40 short of the
    // right edge, where the chevron is drawn.
    const QRect text(card.left() + 54, card.top(), card.width() - 54 - 40, card.height());
    p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    p->setPen(QPen(kGriInchis, 2));
    const QPointF v(card.right() - 20, cy);
    p->drawLine(v + QPointF(-5, -6), v);
    p->drawLine(v + QPointF(-5, 6), v);
    p->restore();
}

// ---- pupil cards

struct ElevCardDelegate::Asezare
{
    int xNote = 0;            // where the first chip may start on the first line
    QList<QRect> chipuri;
    int inaltime = 0;
};

ElevCardDelegate::ElevCardDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) {}

// Works out the geometry of one pupil card without painting. Chips start after the title of the
// marks row and wrap back to the card's left padding. With one line of chips the height is 54 + 28
// + 6 + 20 + 14 = 122, and each further line adds 28.
ElevCardDelegate::Asezare ElevCardDelegate::_aseaza(const QModelIndex &index, const QRect &card,
                                                    const QFont &baza) const
{
    Asezare a;
    const QFontMetrics mic(font(baza, 11));
    // Chips are measured in the size and weight that paint uses for the marks; a different font
    // there would let texts spill out of their chips.
    const QFontMetrics chip(font(baza, 11, QFont::Medium));
    const int stanga = card.left() + kPadding;
    const int dreapta = card.right() - kPadding;
    const int top = card.top() + kPadding + kRand1 + 10;
    a.xNote = stanga + mic.horizontalAdvance(index.data(ElevStatisticiModel::RolTitluNote).toString());
    QStringList note = index.data(ElevStatisticiModel::RolNote).toStringList();
    if (note.isEmpty())
        note.append(u"—"_s);   // drawn as plain grey text, not as a chip
    int x = a.xNote;
    int y = top;
    bool randInceput = false;   // the current line holds a chip already
    for (const QString &nota : std::as_const(note)) {
        const int w = chip.horizontalAdvance(nota) + 16;
        // The first chip of a line is placed even when it is too wide for the card, since wrapping
        // it would leave a line without chips.
        if (randInceput && x + w > dreapta) {
            x = stanga;
            y += kRandChip;
        }
        a.chipuri.append(QRect(x, y + (kRandChip - kChipInaltime) / 2, w, kChipInaltime));
        x += w + kChipSpatiu;
        randInceput = true;
    }
    a.inaltime = (y + kRandChip) - card.top() + 6 + kRand3 + kPadding;
    return a;
}

QSize ElevCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Wrapping depends on the width, so it is taken from the viewport. If the view is already
    // gone, the option's width serves instead, but at least 400.
    const int latime = m_view ? m_view->viewport()->width() : std::max(option.rect.width(), 400);
    // The height of 1000 is a filler: _aseaza reads only the left, right and top edges.
    const QRect card(kMargineX, kMargineY, latime - 2 * kMargineX, 1000);
    return {latime, _aseaza(index, card, option.font).inaltime + 2 * kMargineY};
}

void ElevCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(kMargineX, kMargineY, -kMargineX, -kMargineY);
    cardAlb(p, card);
    // Laid out again for the real card, which is option.rect less the same side margins that
    // sizeHint takes off.
    const Asezare a = _aseaza(index, card, option.font);
    const int stanga = card.left() + kPadding;
    const int top = card.top() + kPadding;

    // First row: the number, the name and the average's badge.
    const QRect cerc(stanga, top + 1, 28, 28);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xD6, 0xE3, 0xFF));
    p->drawEllipse(cerc);
    p->setPen(QColor(0x00, 0x1B, 0x3E));
    p->setFont(font(option.font, 10, QFont::Bold));
    p->drawText(cerc, Qt::AlignCenter, index.data(ElevStatisticiModel::RolPozitie).toString());

    // The name may run up to the right padding. When there is a badge, it ends 8 px before the
    // badge and is elided there.
    int dreaptaNume = card.right() - kPadding;
    const QVariant medie = index.data(ElevStatisticiModel::RolMedie);
    if (medie.isValid()) {
        const QColor culoare = index.data(ElevStatisticiModel::RolCuloareMedie).value<QColor>();
        const QFont f = font(option.font, 13, QFont::Bold);
        const int w = QFontMetrics(f).horizontalAdvance(medie.toString()) + 20;
        const QRect badge(card.right() - kPadding - w, top + 2, w, 26);
        QColor fond = culoare;
        fond.setAlphaF(0.15f);
        p->setPen(Qt::NoPen);
        p->setBrush(fond);
        p->drawRoundedRect(badge, 13, 13);
        p->setPen(culoare);
        p->setFont(f);
        p->drawText(badge, Qt::AlignCenter, medie.toString());
        dreaptaNume = badge.left() - 8;
    }
    p->setPen(QColor(0x21, 0x21, 0x21));
    p->setFont(font(option.font, 15, QFont::DemiBold));
    const QRect nume(cerc.right() + 12, top, dreaptaNume - cerc.right() - 12, kRand1);
    p->drawText(nume, Qt::AlignVCenter | Qt::AlignLeft,
                p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, nume.width()));

    // Second row: the marks.
    const int yNote = top + kRand1 + 10;
    p->setFont(font(option.font, 11));
    p->setPen(kGriInchis);
    p->drawText(QRect(stanga, yNote, a.xNote - stanga, kRandChip), Qt::AlignVCenter | Qt::AlignLeft,
                index.data(ElevStatisticiModel::RolTitluNote).toString());
    const QStringList note = index.data(ElevStatisticiModel::RolNote).toStringList();
    // For a pupil without marks _aseaza still returns one rectangle, for the dash, so constFirst
    // here and constLast below have an element to return.
    if (note.isEmpty()) {
        p->setPen(kGriDeschis);
        p->drawText(a.chipuri.constFirst(), Qt::AlignVCenter | Qt::AlignLeft, u"—"_s);
    } else {
        p->setFont(font(option.font, 11, QFont::Medium));
        // chipuri holds one rectangle per mark in the same order, because both are built from
        // RolNote.
        for (qsizetype i = 0; i < note.size(); ++i) {
            const QRect &r = a.chipuri.at(i);
            p->setPen(QColor(0xBB, 0xDE, 0xFB));
            p->setBrush(QColor(0xE3, 0xF2, 0xFD));
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            p->setPen(QColor(0x0D, 0x47, 0xA1));
            p->drawText(r, Qt::AlignCenter, note.at(i));
        }
    }

    // Third row: the absences.
    const int yAbs = a.chipuri.constLast().bottom() + (kRandChip - kChipInaltime) / 2 + 6;
    const bool rosu = index.data(ElevStatisticiModel::RolIconAbsenteRosu).toBool();
    calendar(p, QRectF(stanga, yAbs + 2, 16, 16), rosu ? kRosu : kGriDeschis);
    p->setFont(font(option.font, 11));
    p->setPen(index.data(ElevStatisticiModel::RolCuloareAbsente).value<QColor>());
    p->drawText(QRect(stanga + 24, yAbs, card.right() - kPadding - stanga - 24, kRand3),
                Qt::AlignVCenter | Qt::AlignLeft, index.data(ElevStatisticiModel::RolAbsente).toString());
    p->restore();
}

namespace statistici_icons {

// Painted at 48 px; the screen shows it smaller, at 24 in the bar and 18 in the filter band.
QIcon filtru(bool punct, const QColor &culoare)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath palnie;
    palnie.moveTo(6, 9);
    palnie.lineTo(42, 9);
    palnie.lineTo(28, 25);
    palnie.lineTo(28, 39);
    palnie.lineTo(20, 35);
    palnie.lineTo(20, 25);
    palnie.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(culoare);
    p.drawPath(palnie);
    if (punct) {
        // The dot is painted after the funnel because it overlaps the funnel's right corner, and
        // the ring keeps the two apart.
        p.setBrush(QColor(0xFF, 0x98, 0x00));
        p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 2));
        p.drawEllipse(QRectF(31, 3, 14, 14));
    }
    // The painter has to let go of the pixmap before the icon takes it over.
    p.end();
    return QIcon(pixmap);
}

} // namespace statistici_icons
