/*
 * Measures, splits and paints a tree of page elements. A parent asks a child for its intrinsic
 * width, then for its height at a chosen width; split divides it where the space ends, and paint
 * draws it into a rectangle. Split parts are views or slices over the same shared children.
 * Painting has to repeat the widths used for measuring, or text would wrap differently from the
 * height reserved for it. Canvas keeps its own transform and clip stacks beside the painter's, so
 * a pass without a painter can still record where items land.
 */
#include "platform/pdf/detail/elements.h"

#include "platform/pdf/pdf_document.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace pdf::detail {

QFont Theme::font(qreal size, bool bold) const
{
    // With boldUsesRegular set, bold text takes the regular family at normal weight.
    const bool realBold = bold && !boldUsesRegular;
    QFont f(realBold ? boldFamily : regularFamily);
    // QFont refuses a point size of zero or less, so such a size becomes 10.
    f.setPointSizeF(size > 0 ? size : 10);
    f.setWeight(realBold ? QFont::Bold : QFont::Normal);
    // Hinting would snap glyphs to device pixels, and widths measured at one resolution would then
    // differ from those drawn at another.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Plain glyphs, no ligatures: "fi" must stay two letters for search and copy.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Stores the rectangle as the current transform places it, so an item painted inside a scaled
// block is recorded at the position and size it has outside that block. Does nothing without a
// recorder.
void Canvas::record(const QString &tag, const QRectF &rect, const QString &text)
{
    if (m_recorder)
        m_recorder->append(PlacedItem{m_page, m_transform.mapRect(rect), tag, text});
}

void Canvas::beginClip(const QRectF &rect)
{
    // Pending text belongs to the state it was added under, so it is flushed before the painter's
    // clip or transform changes, here and in the three functions that follow the same pattern.
    flushTextBatch();
    if (m_painter) {
        m_painter->save();
        m_painter->setClipRect(rect, Qt::IntersectClip);
    }
    // The clip is kept a second time after the transform, already intersected with the one around
    // it. shows can then test the last entry alone, with or without a painter.
    const QRectF page = m_transform.mapRect(rect);
    m_clips.push_back(m_clips.empty() ? page : m_clips.back().intersected(page));
}

void Canvas::beginClip(const QPainterPath &path)
{
    flushTextBatch();
    if (m_painter) {
        m_painter->save();
        m_painter->setClipPath(path, Qt::IntersectClip);
    }
    // A rounded clip counts by its bounding box: a run in a corner is partly visible.
    const QRectF page = m_transform.mapRect(path.boundingRect());
    m_clips.push_back(m_clips.empty() ? page : m_clips.back().intersected(page));
}

// Clips and transforms share the painter's save stack, so they must be closed in the reverse order
// of opening, one end call for each begin.
void Canvas::endClip()
{
    flushTextBatch();
    if (m_painter)
        m_painter->restore();
    if (!m_clips.empty())
        m_clips.pop_back();
}

// With no clip open everything shows. A rectangle that merely touches the clip's edge does not
// count, because QRectF::intersects needs a real overlap.
bool Canvas::shows(const QRectF &rect) const
{
    return m_clips.empty() || m_clips.back().intersects(m_transform.mapRect(rect));
}

void Canvas::beginTransform(const QTransform &transform)
{
    flushTextBatch();
    if (m_painter) {
        m_painter->save();
        m_painter->setTransform(transform, true);
    }
    m_saved.push_back(m_transform);
    // QTransform applies the left factor first, so the new transform acts inside the existing one:
    // under a translation by 10, a scale of 2 takes x = 3 to 6 and then to 16. The painter
    // combines in the same order when setTransform gets true.
    m_transform = transform * m_transform;
}

void Canvas::endTransform()
{
    flushTextBatch();
    if (m_painter)
        m_painter->restore();
    if (!m_saved.empty()) {
        m_transform = m_saved.back();
        m_saved.pop_back();
    }
}

QPen linePen(qreal width, const QColor &color, LineStyle style, qreal dashOn, qreal dashOff)
{
    // Qt draws a pen of width 0 one device pixel wide at any scale, so the width has a floor of
    // 0.01.
    QPen pen(color, std::max(width, 0.01));
    // Qt's default square cap would lengthen each dash and carry a line past its end points.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (style == LineStyle::Dashed) {
        const qreal w = std::max(width, 0.01);
        // Qt counts dash lengths in pen widths, so lengths in points are divided by the width: 3
        // on and 2 off with a 0.5 pen become 6 and 4.
        pen.setDashPattern({std::max(dashOn, 0.1) / w, std::max(dashOff, 0.1) / w});
    }
    return pen;
}

qreal alignOffset(Align align, qreal free)
{
    // Content larger than its space stays at the start and overflows at the far end, whatever the
    // alignment.
    if (free <= 0)
        return 0;
    switch (align) {
    case Align::Start:
        return 0;
    case Align::Center:
        return free / 2;
    case Align::End:
        return free;
    }
    return 0;
}

// --- Element -------------------------------------------------------------------------

Split Element::split(const Theme &theme, qreal width, qreal available, bool force)
{
    return unbreakableSplit(theme, width, available, force);
}

// In a Split, first goes into the available space and rest comes after it; a null first means
// nothing was placed, a null rest that nothing remains. An element without break points of its own
// stays whole or moves on whole. With force it is cut into slices at whatever height the space
// ends, even through a line of text.
Split Element::unbreakableSplit(const Theme &theme, qreal width, qreal available, bool force)
{
    // The tolerance absorbs rounding from summed heights, so content that fills the space exactly
    // is not pushed on.
    if (height(theme, width) <= available + kEpsilon)
        return {shared_from_this(), nullptr};
    if (!force)
        return {nullptr, shared_from_this()};
    Split out;
    sliceOf(shared_from_this(), theme, width, available, &out);
    return out;
}

void Element::paint(Canvas &canvas, const QRectF &rect)
{
    // The tag is recorded before the content is painted, so a parent comes before its children in
    // the record.
    if (!tag.isEmpty() && canvas.recording())
        canvas.record(tag, rect);
    paintContent(canvas, rect);
}

// Carries the layout settings over to a new view of this element. Both parts of a split keep the
// tag, so a tagged element that spans two pages is recorded on each.
ElementPtr Element::inherit(ElementPtr view) const
{
    view->flex = flex;
    view->keepTogether = keepTogether;
    view->tag = tag;
    return view;
}

// --- Slices --------------------------------------------------------------------------

SliceElement::SliceElement(ElementPtr base, qreal baseWidth, qreal offset, qreal length)
    : m_base(std::move(base)), m_baseWidth(baseWidth), m_offset(offset), m_length(length)
{
}

qreal SliceElement::intrinsicWidth(const Theme &theme)
{
    return m_base->intrinsicWidth(theme);
}

// The height was fixed when the slice was cut. The width offered here is ignored because the base
// stays laid out at m_baseWidth; another width would move its lines across the cut.
qreal SliceElement::height(const Theme &, qreal)
{
    return m_length;
}

Split SliceElement::split(const Theme &, qreal, qreal available, bool force)
{
    if (m_length <= available + kEpsilon)
        return {shared_from_this(), nullptr};
    if (!force)
        return {nullptr, shared_from_this()};
    // A forced cut takes at least 1 point, so a caller with no space left still gets a first part.
    // A slice of length 500 at offset 700 with 300 available becomes 300 at offset 700 and 200 at
    // offset 1000.
    const qreal cut = std::max(available, 1.0);
    return {std::make_shared<SliceElement>(m_base, m_baseWidth, m_offset, cut),
            std::make_shared<SliceElement>(m_base, m_baseWidth, m_offset + cut, m_length - cut)};
}

void SliceElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    canvas.beginClip(QRectF(rect.x(), rect.y(), rect.width(), m_length));
    const qreal fullHeight = m_base->height(canvas.theme(), m_baseWidth);
    // The base is painted whole at its original width, moved up by m_offset, and the clip lets
    // through just this slice's band.
    m_base->paint(canvas, QRectF(rect.x(), rect.y() - m_offset, m_baseWidth, fullHeight));
    canvas.endClip();
}

ElementPtr sliceOf(const ElementPtr &base, const Theme &theme, qreal width, qreal available, Split *out)
{
    const qreal total = base->height(theme, width);
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined with
    // crossed bounds. A base 1000 high with 400 available gives slices of 400 and 600.
    const qreal cut = std::clamp(available, 1.0, std::max(total, 1.0));
    out->first = std::make_shared<SliceElement>(base, width, 0, cut);
    // A remainder within the tolerance is dropped; otherwise rounding could leave an empty slice
    // for the next page.
    out->rest = total - cut > kEpsilon ? std::make_shared<SliceElement>(base, width, cut, total - cut) : nullptr;
    return out->first;
}

// --- Box -----------------------------------------------------------------------------

QMarginsF BoxElement::insets() const
{
    const BoxStyle &s = *m_style;
    // The borders array runs top, right, bottom, left, while QMarginsF takes left, top, right,
    // bottom; hence the order 3, 0, 1, 2.
    return s.margin + s.padding
        + QMarginsF(s.borders[3].width, s.borders[0].width, s.borders[1].width, s.borders[2].width);
}

qreal BoxElement::intrinsicWidth(const Theme &theme)
{
    const BoxStyle &s = *m_style;
    // A fixed width includes border and padding but not the margin, so the margins alone are
    // added.
    if (s.width >= 0)
        return s.width + s.margin.left() + s.margin.right();
    const QMarginsF in = insets();
    return (child ? child->intrinsicWidth(theme) : 0) + in.left() + in.right();
}

qreal BoxElement::height(const Theme &theme, qreal width)
{
    const BoxStyle &s = *m_style;
    const qreal outer = s.margin.top() + s.margin.bottom();
    // A fixed height is returned without measuring the child, which may be taller than the box.
    if (s.height >= 0)
        return s.height + outer;
    const QMarginsF in = insets();
    // A fixed width gives way to a narrower parent: 200 with margins of 10 on each side needs 220,
    // and in a space of 150 the box takes 150 with its margins.
    const qreal boxWidth = s.width >= 0 ? std::min(s.width + s.margin.left() + s.margin.right(), width) : width;
    qreal inner = 0;
    if (child) {
        const qreal innerWidth = std::max(0.0, boxWidth - in.left() - in.right());
        qreal childWidth = innerWidth;
        // An aligned child is measured at its own width, since paintContent places it at that
        // width instead of stretching it.
        if (s.alignContent)
            childWidth = std::min(child->intrinsicWidth(theme), innerWidth);
        inner = child->height(theme, childWidth);
    }
    // The insets already contain the margin, while minHeight does not. A child of 20 with margins
    // of 5 above and below and no padding or border needs 30, but a minHeight of 40 raises that to
    // 50.
    return std::max(inner + in.top() + in.bottom(), s.minHeight + outer);
}

Split BoxElement::split(const Theme &theme, qreal width, qreal available, bool force)
{
    const BoxStyle &s = *m_style;
    const qreal total = height(theme, width);
    const bool fits = total <= available + kEpsilon;
    // A fixed height, a clip or aligned content applies to the box as a whole, so such a box is
    // not opened at its child's break points.
    if (!child || s.height >= 0 || s.clip || s.alignContent)
        return unbreakableSplit(theme, width, available, force);
    if (keepTogether && !force)
        return fits ? Split{shared_from_this(), nullptr} : Split{nullptr, shared_from_this()};
    const QMarginsF in = insets();
    const qreal boxWidth = s.width >= 0 ? std::min(s.width + s.margin.left() + s.margin.right(), width) : width;
    const qreal innerWidth = std::max(0.0, boxWidth - in.left() - in.right());
    // Each part is a full box with the same style and draws its own top and bottom edges, so both
    // insets come off the space. With 300 available and insets of 12 at each end, the child gets
    // 276.
    const qreal innerAvailable = available - in.top() - in.bottom();
    // With less than a point left inside, splitting the child is pointless; the box stays whole,
    // moves on or is sliced.
    if (innerAvailable < 1) {
        if (fits)
            return {shared_from_this(), nullptr};
        return unbreakableSplit(theme, width, available, force);
    }
    const Split inner = child->split(theme, innerWidth, innerAvailable, force);
    // The child came back itself with nothing left over, so the box needs no new view.
    if (inner.first == child && !inner.rest)
        return {shared_from_this(), nullptr};
    Split out;
    // A side on which the child has no content gets no box, so an empty frame is not left at the
    // bottom of a page.
    if (inner.first)
        out.first = inherit(std::make_shared<BoxElement>(m_style, inner.first));
    if (inner.rest)
        out.rest = inherit(std::make_shared<BoxElement>(m_style, inner.rest));
    return out;
}

static QPainterPath roundedPath(const QRectF &r, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

void BoxElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    const BoxStyle &s = *m_style;
    const Theme &theme = canvas.theme();
    QRectF box = rect.marginsRemoved(s.margin);
    if (s.width >= 0)
        box.setWidth(std::min(s.width, box.width()));
    if (s.height >= 0)
        box.setHeight(s.height);
    QPainter *p = canvas.painter();
    // Half the shorter side is the largest radius used: 20 on a box of 100 by 30 becomes 15.
    const qreal radius = std::min({s.radius, box.width() / 2, box.height() / 2});

    if (p && s.shadowColor.isValid() && s.shadowColor.alpha() > 0) {
        p->save();
        p->setPen(Qt::NoPen);
        const int steps = 6;
        const QRectF base = box.translated(s.shadowDx, s.shadowDy);
        // The soft edge is made of six shapes drawn from the largest to the smallest, each with a
        // sixth of the alpha. A blur of 12 grows them by 12, 10, 8, 6, 4 and 2, so the shadow is
        // faint at its rim and densest where all six overlap.
        for (int i = steps; i >= 1; --i) {
            const qreal grow = s.shadowBlur * i / steps;
            QColor c = s.shadowColor;
            c.setAlphaF(s.shadowColor.alphaF() / steps);
            p->setBrush(c);
            p->drawPath(roundedPath(base.adjusted(-grow, -grow, grow, grow), radius + grow));
        }
        p->restore();
    }

    if (p && (s.background.isValid() || s.gradientFrom.isValid())) {
        p->save();
        p->setPen(Qt::NoPen);
        // A gradient takes precedence over a plain background, and the diagonal setting over the
        // orientation. Without an end colour the start colour fills the box evenly.
        if (s.gradientFrom.isValid()) {
            const QPointF end = s.gradientDiagonal                         ? box.bottomRight()
                : s.gradientOrientation == Qt::Vertical ? box.bottomLeft()
                                                        : box.topRight();
            QLinearGradient g(box.topLeft(), end);
            g.setColorAt(0, s.gradientFrom);
            g.setColorAt(1, s.gradientTo.isValid() ? s.gradientTo : s.gradientFrom);
            p->setBrush(g);
        } else {
            p->setBrush(s.background);
        }
        p->drawPath(roundedPath(box, radius));
        p->restore();
    }

    const QMarginsF border(s.borders[3].width, s.borders[0].width, s.borders[1].width, s.borders[2].width);
    const QRectF inner = box.marginsRemoved(border).marginsRemoved(s.padding);
    if (child) {
        // The clip follows the inner edge of the border, where the corners are tighter: a radius
        // of 8 with a border of 2 clips at 6. Padding lies inside the clip, so content may run
        // into it.
        if (s.clip)
            canvas.beginClip(roundedPath(box.marginsRemoved(border), std::max(0.0, radius - border.left())));
        QRectF target = inner;
        if (s.alignContent) {
            // The same width rule as in height, so the child's lines break as they were measured.
            const qreal w = std::min(child->intrinsicWidth(theme), inner.width());
            const qreal h = child->height(theme, w);
            // The offsets below do not go under 0, so a child taller than the box starts at its
            // top edge.
            qreal y = inner.y();
            if (s.vAlign == VAlign::Middle)
                y += std::max(0.0, (inner.height() - h) / 2);
            else if (s.vAlign == VAlign::Bottom)
                y += std::max(0.0, inner.height() - h);
            target = QRectF(inner.x() + alignOffset(s.hAlign, inner.width() - w), y, w, h);
        }
        child->paint(canvas, target);
        if (s.clip)
            canvas.endClip();
    }

    // A pass without a painter has visited the child by now, and borders record nothing.
    if (!p)
        return;
    const BorderSide &t = s.borders[0];
    // Four equal visible sides can be drawn as one path, which can follow the rounded corners.
    // Otherwise each side is a separate straight line.
    bool uniform = t.width > 0;
    for (const BorderSide &b : s.borders)
        uniform = uniform && b.width == t.width && b.color == t.color && b.style == t.style;
    p->save();
    p->setBrush(Qt::NoBrush);
    if (uniform) {
        p->setPen(linePen(t.width, t.color, t.style, s.dashOn, s.dashOff));
        // A pen straddles its path, so the path runs half a line width inside the box to keep the
        // whole stroke within it; the radius shrinks by the same amount.
        const qreal h = t.width / 2;
        p->drawPath(roundedPath(box.adjusted(h, h, -h, -h), std::max(0.0, radius - h)));
    } else {
        // The corners run clockwise from the top left, so side i goes from corner i to the next
        // one, in the order of the borders array. Each line is then moved inwards by half its
        // width.
        const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        for (int side = 0; side < 4; ++side) {
            const BorderSide &b = s.borders[side];
            if (b.width <= 0)
                continue;
            p->setPen(linePen(b.width, b.color, b.style, s.dashOn, s.dashOff));
            QPointF a = corners[side];
            QPointF z = corners[(side + 1) % 4];
            const qreal h = b.width / 2;
            switch (side) {
            case 0: a.ry() += h; z.ry() += h; break;
            case 1: a.rx() -= h; z.rx() -= h; break;
            case 2: a.ry() -= h; z.ry() -= h; break;
            default: a.rx() += h; z.rx() += h; break;
            }
            p->drawLine(a, z);
        }
    }
    p->restore();
}

// --- Column --------------------------------------------------------------------------

ColumnElement::ColumnElement() : m_kids(std::make_shared<Children>()) {}

// A view over the shared children: an optional head, the items from begin up to but not including
// end, and an optional tail. Head and tail hold the parts of a child that was cut, so the shared
// list itself stays unchanged by a split.
ColumnElement::ColumnElement(std::shared_ptr<Children> kids, ElementPtr head, size_t begin, size_t end, ElementPtr tail)
    : m_kids(std::move(kids)), m_head(std::move(head)), m_begin(begin), m_end(end), m_tail(std::move(tail))
{
}

size_t ColumnElement::count() const
{
    return (m_head ? 1 : 0) + (m_end - m_begin) + (m_tail ? 1 : 0);
}

// Index 0 is the head when there is one, then come the shared items and last the tail. With a head
// and m_begin at 4, index 2 is items[5]. The index must be below count(), as the tail returned
// past the items may be null.
const ElementPtr &ColumnElement::at(size_t i) const
{
    if (m_head) {
        if (i == 0)
            return m_head;
        --i;
    }
    if (i < m_end - m_begin)
        return m_kids->items[m_begin + i];
    return m_tail;
}

qreal ColumnElement::intrinsicWidth(const Theme &theme)
{
    qreal w = 0;
    for (size_t i = 0; i < count(); ++i)
        w = std::max(w, at(i)->intrinsicWidth(theme));
    return w;
}

// Measuring, splitting and painting all take the child's width from here, so a child is drawn at
// the width its height was computed for.
qreal ColumnElement::childWidth(const Theme &theme, const ElementPtr &child, qreal width) const
{
    if (m_kids->crossAlign == CrossAlign::Stretch)
        return width;
    return std::min(child->intrinsicWidth(theme), width);
}

qreal ColumnElement::childX(qreal childW, qreal width) const
{
    switch (m_kids->crossAlign) {
    case CrossAlign::Center:
        return (width - childW) / 2;
    case CrossAlign::End:
        return width - childW;
    default:
        return 0;
    }
}

qreal ColumnElement::height(const Theme &theme, qreal width)
{
    // One result is remembered, for the last theme serial and width. Nested columns ask for the
    // same height at each level of splitting and painting, and would otherwise measure their whole
    // subtree each time.
    if (m_heightSerial == theme.serial && m_heightWidth == width)
        return m_height;
    qreal h = 0;
    int placed = 0;
    for (size_t i = 0; i < count(); ++i) {
        const ElementPtr &e = at(i);
        if (e->isPageBreak())
            continue;
        // Spacing goes before each placed child except the first, and page breaks add neither
        // height nor spacing: children of 10, 20 and 30 with a spacing of 5 make 70.
        h += (placed++ ? m_kids->spacing : 0) + e->height(theme, childWidth(theme, e, width));
    }
    m_heightSerial = theme.serial;
    m_heightWidth = width;
    m_height = h;
    return h;
}

Split ColumnElement::split(const Theme &theme, qreal width, qreal available, bool force)
{
    // A column kept together is judged by its total height, so page breaks inside it have no
    // effect here unless the split is forced.
    if (keepTogether && !force) {
        if (height(theme, width) <= available + kEpsilon)
            return {shared_from_this(), nullptr};
        return {nullptr, shared_from_this()};
    }
    const size_t n = count();
    // The composite items [a, b) of this view as a new view, with a replacement head and tail.
    auto view = [&](ElementPtr head, size_t a, size_t b, ElementPtr tail) -> ElementPtr {
        const size_t headCount = m_head ? 1 : 0;
        // A range that starts at 0 takes this view's own head along. The assertion holds because a
        // new head is passed just with ranges that start after the child it came from.
        if (a == 0 && m_head && b > 0) {
            Q_ASSERT(!head);
            head = m_head;
            a = 1;
        }
        // The tail is carried over in the same way when the range reaches the end; a new tail
        // comes just with a range that stops before the cut child.
        const bool takesTail = m_tail && b == n && a < n;
        if (takesTail) {
            Q_ASSERT(!tail);
            tail = m_tail;
            b = n - 1;
        }
        // Turns composite indexes into indexes of the shared list by leaving out the head's place:
        // with a head and m_begin at 4, the range 2 to 4 becomes items 5 to 7, the end excluded.
        const size_t kidA = m_begin + std::max(a, headCount) - headCount;
        const size_t kidB = std::max(kidA, m_begin + std::max(b, headCount) - headCount);
        return inherit(std::make_shared<ColumnElement>(m_kids, head, kidA, std::min(kidB, m_end), tail));
    };

    qreal y = 0;
    int placed = 0;
    size_t first = 0;
    for (size_t i = 0; i < n; ++i) {
        const ElementPtr &e = at(i);
        if (e->isPageBreak()) {
            // A break after placed content ends this part. The break itself goes into neither
            // view, so it cannot act a second time on the next page.
            if (placed > 0)
                return {view(nullptr, first, i, nullptr), view(nullptr, i + 1, n, nullptr)};
            // With force set and nothing placed yet, a leading break is skipped, since obeying it
            // would return an empty first part.
            if (force) {
                first = i + 1;
                continue;
            }
            // Nothing stands before the break, so there is no first part, and the move to the next
            // page uses the break up.
            return {nullptr, view(nullptr, i + 1, n, nullptr)};
        }
        const qreal gap = placed ? m_kids->spacing : 0;
        const qreal cw = childWidth(theme, e, width);
        // The space already used and the gap come off what the child may take, which can leave a
        // negative amount. Force is passed on until something has been placed; after that the next
        // child can wait for the following page.
        const Split s = e->split(theme, cw, available - y - gap, force && placed == 0);
        if (s.first && !s.rest) {
            // The returned part is measured rather than the child, because a spacer can come back
            // shorter than it was.
            y += gap + s.first->height(theme, cw);
            ++placed;
            continue;
        }
        // A child cut in two closes this view as its tail and opens the next one as its head.
        if (s.first)
            return {view(nullptr, first, i, s.first), view(s.rest, i + 1, n, nullptr)};
        // Nothing of this child fits and nothing precedes it, so the column has no first part
        // here.
        if (placed == 0)
            return {nullptr, view(s.rest, i + 1, n, nullptr)};
        return {view(nullptr, first, i, nullptr), view(s.rest, i + 1, n, nullptr)};
    }
    // first moves past 0 just when a forced split skipped leading page breaks; the result is then
    // a view without them.
    if (first == 0)
        return {shared_from_this(), nullptr};
    return {view(nullptr, first, n, nullptr), nullptr};
}

void ColumnElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    const Theme &theme = canvas.theme();
    qreal y = rect.y();
    int placed = 0;
    for (size_t i = 0; i < count(); ++i) {
        const ElementPtr &e = at(i);
        if (e->isPageBreak())
            continue;
        // The same spacing rule as in height, so the children end where the measured height says.
        if (placed++)
            y += m_kids->spacing;
        const qreal cw = childWidth(theme, e, rect.width());
        const qreal h = e->height(theme, cw);
        e->paint(canvas, QRectF(rect.x() + childX(cw, rect.width()), y, cw, h));
        y += h;
    }
}

// --- Row -----------------------------------------------------------------------------

std::vector<qreal> RowElement::widths(const Theme &theme, qreal width)
{
    const auto &items = m_kids->items;
    std::vector<qreal> w(items.size(), 0);
    const qreal gaps = items.empty() ? 0 : m_kids->spacing * qreal(items.size() - 1);
    qreal fixed = 0;
    int flexTotal = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // A child with a flex factor, or a flexible space counted as 1, gets no width in this
        // pass; the others take their intrinsic width.
        const int f = items[i]->flex > 0 ? items[i]->flex : (items[i]->isFlexibleSpace() ? 1 : 0);
        if (f > 0) {
            flexTotal += f;
        } else {
            w[i] = items[i]->intrinsicWidth(theme);
            fixed += w[i];
        }
    }
    const qreal room = std::max(0.0, width - gaps);
    if (fixed > room && fixed > 0) {
        // Too wide: every child gives up width in proportion, and text wraps.
        const qreal scale = room / fixed;
        // Flexible children still hold 0 here and stay at 0. With fixed set to room afterwards,
        // nothing is left for them to share.
        for (size_t i = 0; i < items.size(); ++i)
            w[i] *= scale;
        fixed = room;
    }
    if (flexTotal > 0) {
        // What the fixed children leave is shared by flex factor. In a width of 300 with a spacing
        // of 10, three children leave room for 280; one fixed at 70 leaves 210, and factors 1 and
        // 2 get 70 and 140.
        const qreal free = room - fixed;
        for (size_t i = 0; i < items.size(); ++i) {
            const int f = items[i]->flex > 0 ? items[i]->flex : (items[i]->isFlexibleSpace() ? 1 : 0);
            if (f > 0)
                w[i] = free * f / flexTotal;
        }
    }
    return w;
}

qreal RowElement::intrinsicWidth(const Theme &theme)
{
    const auto &items = m_kids->items;
    qreal w = items.empty() ? 0 : m_kids->spacing * qreal(items.size() - 1);
    for (const ElementPtr &e : items)
        w += e->intrinsicWidth(theme);
    return w;
}

// The tallest child sets the height, each measured at the width paintContent will give it.
qreal RowElement::height(const Theme &theme, qreal width)
{
    const std::vector<qreal> w = widths(theme, width);
    qreal h = 0;
    for (size_t i = 0; i < w.size(); ++i)
        h = std::max(h, m_kids->items[i]->height(theme, w[i]));
    return h;
}

void RowElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    const Theme &theme = canvas.theme();
    const auto &items = m_kids->items;
    const std::vector<qreal> w = widths(theme, rect.width());
    qreal used = 0;
    for (qreal v : w)
        used += v;
    const size_t n = items.size();
    used += n ? m_kids->spacing * qreal(n - 1) : 0;
    // Flexible children have already taken up the remaining width, so mainAlign shows an effect
    // just in rows without them.
    const qreal free = std::max(0.0, rect.width() - used);
    qreal x = rect.x();
    qreal between = m_kids->spacing;
    switch (m_kids->mainAlign) {
    case MainAlign::Start: break;
    case MainAlign::Center: x += free / 2; break;
    case MainAlign::End: x += free; break;
    // For 60 points of free width and three children, SpaceBetween adds 30 to each gap,
    // SpaceAround puts 10 before the first and adds 20 to each gap, and SpaceEvenly uses 15 for
    // both. A single child under SpaceBetween is centred, which also avoids a division by zero.
    case MainAlign::SpaceBetween:
        if (n > 1)
            between += free / qreal(n - 1);
        else
            x += free / 2;
        break;
    case MainAlign::SpaceAround:
        if (n) {
            x += free / qreal(n) / 2;
            between += free / qreal(n);
        }
        break;
    case MainAlign::SpaceEvenly:
        if (n) {
            x += free / qreal(n + 1);
            between += free / qreal(n + 1);
        }
        break;
    }
    qreal rowHeight = 0;
    std::vector<qreal> h(n);
    for (size_t i = 0; i < n; ++i) {
        h[i] = items[i]->height(theme, w[i]);
        rowHeight = std::max(rowHeight, h[i]);
    }
    // The rectangle may be taller than the children need, for example when an outer row stretches
    // this one, and they are then aligned within the full height.
    rowHeight = std::max(rowHeight, rect.height());
    for (size_t i = 0; i < n; ++i) {
        qreal y = rect.y();
        qreal ch = h[i];
        switch (m_kids->crossAlign) {
        case CrossAlign::Start: break;
        case CrossAlign::Center: y += (rowHeight - ch) / 2; break;
        case CrossAlign::End: y += rowHeight - ch; break;
        // Stretching enlarges the rectangle the child paints into; its width and line breaks stay
        // as measured.
        case CrossAlign::Stretch: ch = rowHeight; break;
        }
        items[i]->paint(canvas, QRectF(x, y, w[i], ch));
        x += w[i] + between;
    }
}

// --- Wrap ----------------------------------------------------------------------------

std::vector<QRectF> WrapElement::arrange(const Theme &theme, qreal width, qreal *totalHeight)
{
    const auto &items = m_kids->items;
    std::vector<QRectF> out(items.size());
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // A child wider than the whole line is narrowed to it, and its height is measured at that
        // width.
        const qreal w = std::min(items[i]->intrinsicWidth(theme), width);
        // A child that opens a line stays there, so no empty line can arise. x already includes
        // the spacing after the previous child: with a width of 100, a spacing of 10 and children
        // 40 wide, two stand at 0 and 50, and the third would end at 140 and starts a new line.
        if (i > lineStart && x + w > width + kEpsilon) {
            y += lineHeight + m_kids->runSpacing;
            x = 0;
            lineHeight = 0;
            lineStart = i;
        }
        const qreal h = items[i]->height(theme, w);
        out[i] = QRectF(x, y, w, h);
        lineHeight = std::max(lineHeight, h);
        x += w + m_kids->spacing;
    }
    *totalHeight = items.empty() ? 0 : y + lineHeight;
    return out;
}

qreal WrapElement::intrinsicWidth(const Theme &theme)
{
    qreal w = 0;
    for (const ElementPtr &e : m_kids->items)
        w += e->intrinsicWidth(theme);
    return w + (m_kids->items.empty() ? 0 : m_kids->spacing * qreal(m_kids->items.size() - 1));
}

qreal WrapElement::height(const Theme &theme, qreal width)
{
    qreal h = 0;
    arrange(theme, width, &h);
    return h;
}

void WrapElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    qreal h = 0;
    // The layout is computed again at the painted width, and its positions, relative to the
    // element's corner, are then moved to the rectangle.
    const std::vector<QRectF> placed = arrange(canvas.theme(), rect.width(), &h);
    for (size_t i = 0; i < placed.size(); ++i)
        m_kids->items[i]->paint(canvas, placed[i].translated(rect.topLeft()));
}

// --- Stack ---------------------------------------------------------------------------

qreal StackElement::intrinsicWidth(const Theme &theme)
{
    return base ? base->intrinsicWidth(theme) : 0;
}

qreal StackElement::height(const Theme &theme, qreal width)
{
    return base ? base->height(theme, width) : 0;
}

// The base alone sets the size of the stack. Overlays are painted after it, in list order, and may
// reach outside the rectangle without changing the layout. A negative overlay width means its
// intrinsic width.
void StackElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    if (base)
        base->paint(canvas, rect);
    for (const Overlay &o : overlays) {
        const qreal w = o.width >= 0 ? o.width : o.element->intrinsicWidth(canvas.theme());
        o.element->paint(canvas, QRectF(rect.topLeft() + o.offset, QSizeF(w, o.element->height(canvas.theme(), w))));
    }
}

// --- Small leaves --------------------------------------------------------------------

Split SpacerElement::split(const Theme &, qreal, qreal available, bool)
{
    // Space that does not fit at the bottom of a page is dropped, not carried over.
    if (m_h <= available + kEpsilon)
        return {shared_from_this(), nullptr};
    // The null rest tells the column that the spacer is finished, so the next page does not open
    // with a gap. A column may offer a negative space once its spacing has used up the page, hence
    // the floor of 0.
    return {std::make_shared<SpacerElement>(m_w, std::max(0.0, available), m_flexible), nullptr};
}

void RuleElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    QPainter *p = canvas.painter();
    if (!p || thickness <= 0)
        return;
    // A length of 0 or less draws the rule across the full width.
    const qreal len = length > 0 ? std::min(length, rect.width()) : rect.width();
    // A solid rule is a filled rectangle of the exact thickness. A dashed one needs a pen, which
    // spreads to both sides of its line, so that line runs through the middle of the thickness.
    if (style == LineStyle::Solid) {
        p->fillRect(QRectF(rect.x(), rect.y(), len, thickness), color);
        return;
    }
    p->save();
    p->setPen(linePen(thickness, color, style, dashOn, dashOff));
    const qreal y = rect.y() + thickness / 2;
    p->drawLine(QPointF(rect.x(), y), QPointF(rect.x() + len, y));
    p->restore();
}

static QSizeF fitInside(const QSizeF &natural, const QSizeF &box)
{
    if (natural.isEmpty())
        return QSizeF(0, 0);
    // The smaller ratio keeps the whole picture inside the box: 200 by 100 in a box of 100 by 100
    // is scaled by 0.5 to 100 by 50.
    const qreal scale = std::min(box.width() / natural.width(), box.height() / natural.height());
    return natural * scale;
}

// Fixed sizes win; one fixed side gives the other from the picture's proportions.
static QSizeF boxFor(const QSizeF &natural, qreal fixedW, qreal fixedH, qreal width)
{
    const qreal aspect = natural.height() > 0 ? natural.width() / natural.height() : 1;
    qreal w = fixedW > 0 ? fixedW : (fixedH > 0 ? fixedH * aspect : natural.width());
    w = std::min(w, width);
    qreal h = fixedH > 0 ? fixedH : (aspect > 0 ? w / aspect : 0);
    // When just the height is fixed, a width cut down by the parent lowers the height too. A
    // picture twice as wide as high with a fixed height of 30 takes 60 by 30, but 40 by 20 where
    // the width is limited to 40.
    if (fixedH > 0 && fixedW <= 0)
        h = std::min(fixedH, w / aspect);
    return QSizeF(w, h);
}

qreal PictureElement::intrinsicWidth(const Theme &)
{
    // The huge width means no limit from the parent.
    return boxFor(naturalSize(), fixedWidth, fixedHeight, 1e9).width();
}

qreal PictureElement::height(const Theme &, qreal width)
{
    return boxFor(naturalSize(), fixedWidth, fixedHeight, width).height();
}

// The box comes from the element's natural size, while drawnNatural matters just for its
// proportions, so an image can pass its size in pixels. The picture is centred: one twice as wide
// as high in a fixed box of 100 by 100 is drawn 100 by 50, 25 below the top.
QRectF PictureElement::target(const QRectF &rect, const QSizeF &drawnNatural) const
{
    const QSizeF box = boxFor(naturalSize(), fixedWidth, fixedHeight, rect.width());
    const QSizeF drawn = fitInside(drawnNatural, box);
    return QRectF(rect.x() + (box.width() - drawn.width()) / 2, rect.y() + (box.height() - drawn.height()) / 2,
                  drawn.width(), drawn.height());
}

QSizeF ImageElement::naturalSize() const
{
    if (!image || image->isNull())
        return QSizeF(0, 0);
    // An image that states no resolution is taken as 96 dots per inch.
    const qreal dpmX = image->dotsPerMeterX() > 0 ? image->dotsPerMeterX() : 96 / 0.0254;
    const qreal dpmY = image->dotsPerMeterY() > 0 ? image->dotsPerMeterY() : 96 / 0.0254;
    // Pixels become metres, then inches, then points: 960 pixels at 96 dots per inch are 10
    // inches, or 720 points.
    return QSizeF(image->width() / dpmX / 0.0254 * 72, image->height() / dpmY / 0.0254 * 72);
}

void ImageElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    QPainter *p = canvas.painter();
    if (!p || !image || image->isNull())
        return;
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(target(rect, QSizeF(image->size())), *image);
    p->restore();
}

QSizeF SvgElement::naturalSize() const
{
    if (!renderer || !renderer->isValid())
        return QSizeF(0, 0);
    // The view box sets the size when it has one; the renderer's default size is the fallback.
    const QSizeF px = renderer->viewBoxF().size().isEmpty() ? QSizeF(renderer->defaultSize()) : renderer->viewBoxF().size();
    return px * 0.75; // CSS pixels to points
}

void SvgElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    QPainter *p = canvas.painter();
    if (!p || !renderer || !renderer->isValid())
        return;
    const QRectF place = target(rect, naturalSize());
    if (rasterDpi > 0) {
        // The place is in points, 72 to the inch, so 36 points at 300 dpi become 150 pixels. The
        // floor of 1 pixel matters because a painter cannot draw on an image without pixels.
        const QSize px = (place.size() * rasterDpi / 72).toSize().expandedTo(QSize(1, 1));
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter ip(&img);
        renderer->render(&ip, QRectF(QPointF(0, 0), QSizeF(px)));
        ip.end();
        p->drawImage(place, img);
        return;
    }
    p->save();
    renderer->render(p, place);
    p->restore();
}

void BarcodeElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    QPainter *p = canvas.painter();
    if (!p)
        return;
    p->save();
    // An outline would widen the bars and narrow the gaps between them.
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::black);
    // Each bar is stored as fractions of the symbol: x and width are multiplied by the element's
    // width, y and height by barHeight. A bar at x 0.5 in a width of 200 starts 100 points from
    // the left edge.
    for (const QRectF &b : bars)
        p->drawRect(QRectF(rect.x() + b.x() * width, rect.y() + b.y() * barHeight, b.width() * width,
                           b.height() * barHeight));
    p->restore();
}

qreal LetterBoxesElement::intrinsicWidth(const Theme &)
{
    // There is one gap fewer than there are cells: five cells of 12 with a gap of 2 take 68.
    return count > 0 ? count * cellWidth + (count - 1) * gap : 0;
}

void LetterBoxesElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    QPainter *p = canvas.painter();
    const QFont font = deviceFont(canvas.theme().font(textSize, bold));
    const QFontMetricsF fm(font, measureDevice());
    if (p) {
        p->save();
        p->setFont(font);
    }
    for (int i = 0; i < count; ++i) {
        const QRectF c(rect.x() + i * (cellWidth + gap), rect.y(), cellWidth, cellHeight);
        // Cells beyond the end of the text and cells that hold a space stay empty but still get
        // their frame.
        const QString ch = i < text.size() ? text.mid(i, 1).trimmed() : QString();
        if (p && borderWidth > 0) {
            p->setPen(linePen(borderWidth, borderColor, LineStyle::Solid, 0, 0));
            p->setBrush(Qt::NoBrush);
            const qreal h = borderWidth / 2;
            p->drawRect(c.adjusted(h, h, -h, -h));
        }
        // A letter whose cell lies wholly outside the clip is neither drawn nor recorded, so a
        // slice does not report letters that belong to another slice.
        if (ch.isEmpty() || !canvas.shows(c))
            continue;
        const qreal w = fm.horizontalAdvance(ch);
        // Centres the span from ascent to descent in the cell. With a height of 20, an ascent of 9
        // and a descent of 3, the baseline lies 13 below the top, which leaves 4 free above and
        // below.
        const QPointF baseline(c.x() + (cellWidth - w) / 2, c.y() + (cellHeight + fm.ascent() - fm.descent()) / 2);
        if (p) {
            p->setPen(textColor);
            p->drawText(baseline, ch);
        }
        canvas.record({}, c, ch);
    }
    if (p)
        p->restore();
}

// --- Shrink to fit ---------------------------------------------------------------------

qreal ShrinkToFitElement::intrinsicWidth(const Theme &theme)
{
    if (boxWidth >= 0)
        return boxWidth;
    if (layoutWidth > 0)
        return layoutWidth;
    return child ? child->intrinsicWidth(theme) : 0;
}

qreal ShrinkToFitElement::scale(const Theme &theme, qreal width)
{
    if (m_serial == theme.serial && m_width == width)
        return m_scale;
    // The key is stored together with a scale of 1 before any work, so the early returns below are
    // remembered too.
    m_serial = theme.serial;
    m_width = width;
    m_scale = 1;
    const qreal w = innerWidth(width);
    if (!child || w <= 0)
        return m_scale;
    if (layoutWidth > 0) {
        // One layout, one factor for both sides: the block keeps its own line breaks.
        const qreal h = child->height(theme, layoutWidth);
        // The factor does not exceed 1, so small content is not enlarged. A layout 500 wide and
        // 400 high in a box of 250 by 160 allows 0.5 by width and 0.4 by height, and takes 0.4.
        // minScale plays no part in this branch.
        m_scale = std::min({1.0, w / layoutWidth, h > 0 ? boxHeight / h : 1.0});
        return m_scale;
    }
    // Laid wider and drawn smaller, a block grows less tall the smaller the scale: search it.
    const auto fits = [&](qreal s) { return child->height(theme, w / s) * s <= boxHeight + kEpsilon; };
    if (fits(1))
        return m_scale;
    // The lower bound of 0.01 keeps the division by the scale in fits away from zero.
    qreal low = std::clamp(minScale, 0.01, 1.0);
    // In the search low is a scale that fits and high one that does not, and each step halves the
    // distance. From 0.5 and 1 it ends after 10 steps, with the two less than 0.0005 apart.
    if (fits(low)) {
        qreal high = 1;
        for (int i = 0; i < 24 && high - low > 0.0005; ++i) {
            const qreal mid = (low + high) / 2;
            (fits(mid) ? low : high) = mid;
        }
    }
    // low is either the largest scale found to fit or, when even that was too tall, the minimum
    // itself; paintContent then clips the overflow.
    m_scale = low;
    return m_scale;
}

qreal ShrinkToFitElement::height(const Theme &theme, qreal width)
{
    if (!child)
        return 0;
    const qreal s = scale(theme, width);
    // The child's height in its own layout times the scale is its height on the page, limited to
    // the box for content that is still too tall.
    return std::min(child->height(theme, laidWidth(width, s)) * s, boxHeight);
}

void ShrinkToFitElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    if (!child)
        return;
    const Theme &theme = canvas.theme();
    const qreal w = innerWidth(rect.width());
    const qreal s = scale(theme, rect.width());
    const qreal laid = laidWidth(rect.width(), s);
    const qreal natural = child->height(theme, laid);
    // A fixed layout width is centred in the box when drawn narrower than it.
    const qreal x = layoutWidth > 0 ? rect.x() + std::max(0.0, (w - laid * s) / 2) : rect.x();
    // Still too tall at the smallest scale: cut at the box's edge.
    const bool cut = natural * s > boxHeight + kEpsilon;
    // The clip opens before the transform, so its rectangle is in unscaled coordinates, and it
    // closes after the transform has been undone.
    if (cut)
        canvas.beginClip(QRectF(rect.x(), rect.y(), w, boxHeight));
    // The scale applies first and the translation second, so the child paints from the origin at
    // its full laid-out size and lands reduced at x and the top of the rectangle.
    canvas.beginTransform(QTransform::fromTranslate(x, rect.y()).scale(s, s));
    child->paint(canvas, QRectF(0, 0, laid, natural));
    canvas.endTransform();
    if (cut)
        canvas.endClip();
}

} // namespace pdf::detail
