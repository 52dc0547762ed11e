/*
 * Lays out, splits and paints tables. TableData owns the cells and everything derived from them,
 * while a TableElement is a window of rows onto a shared TableData, so the pieces of a table cut
 * over several pages use one layout. Control runs from structure(), which places cells on the
 * column grid, through ensureIntrinsic() to layout(), which fixes column widths and then row
 * heights. Measuring, splitting and painting call layout() first, because they read those widths
 * and heights directly. Derived sizes are tagged with the theme's serial and worked out again when
 * it changes. Short one-line cells are handled as plain text, others through a child element.
 */
#include "platform/pdf/detail/elements.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace pdf::detail {

// Gives each cell its column, clamps its spans to the table and groups rows that must not be
// separated. The flag makes this a single pass, so cells changed while it is set keep their old
// places.
void TableData::structure()
{
    if (structured)
        return;
    structured = true;
    hasRowSpans = false;
    const int n = int(columns.size());
    // Columns still taken by cells spanning down from rows above.
    std::vector<int> takenUntil(size_t(std::max(n, 0)), -1);
    groupEnd.assign(rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        int col = 0;
        for (CellData &cell : rows[r].cells) {
            // takenUntil holds the first row in which a column is free again. A cell in row 1
            // spanning 2 rows stores 3, so row 2 steps over its column and row 3 may use it.
            while (col < n && takenUntil[size_t(col)] > int(r))
                ++col;
            // In a row with more cells than columns this reaches n. Intrinsic widths and painting
            // skip such cells by testing the column against n.
            cell.column = col;
            // A span of 5 starting at column 2 of 4 becomes 2. The inner max keeps the upper bound
            // at 1 or more, which clamp needs when no column is left.
            cell.colSpan = std::clamp(cell.colSpan, 1, std::max(1, n - col));
            // Heading rows and body rows never share a spanning cell.
            const int limit = int(r) < headingRows ? headingRows : int(rows.size());
            // With 2 heading rows, a cell in row 1 asking for 3 rows gets 1, since the limit is
            // the end of the heading.
            cell.rowSpan = std::clamp(cell.rowSpan, 1, std::max(1, limit - int(r)));
            hasRowSpans = hasRowSpans || cell.rowSpan > 1;
            for (int c = col; c < std::min(n, col + cell.colSpan); ++c)
                takenUntil[size_t(c)] = int(r) + cell.rowSpan;
            col += cell.colSpan;
        }
    }
    // Rows joined by a spanning cell stay together on one page.
    size_t r = 0;
    while (r < rows.size()) {
        size_t end = r + 1;
        // The end moves while the loop runs, so overlapping spans chain together. If row 0 has a
        // cell over 2 rows and row 1 one over 3, end goes from 2 to 4 and rows 0 to 3 form one
        // group, each storing 4.
        for (size_t k = r; k < end && k < rows.size(); ++k)
            for (const CellData &cell : rows[k].cells)
                end = std::max(end, k + size_t(cell.rowSpan));
        end = std::min(end, rows.size());
        for (size_t k = r; k < end; ++k)
            groupEnd[k] = int(end);
        r = end;
    }
}

// Settles each property separately: the cell's own value first, then the heading's for heading
// rows, then the table's. Negative bold or align and a size of 0 or less mean that the cell sets
// nothing.
TextStyleData TableData::cellStyle(int row, int index) const
{
    const CellData &cell = rows[size_t(row)].cells[size_t(index)];
    const bool heading = rows[size_t(row)].heading;
    TextStyleData style;
    style.size = cell.size > 0 ? cell.size : (heading && headingSize > 0 ? headingSize : textSize);
    style.bold = cell.bold >= 0 ? cell.bold != 0 : heading && headingBold;
    style.color = cell.color.isValid() ? cell.color : (heading ? headingText : textColor);
    style.align = cell.align >= 0 ? Align(cell.align) : textAlign;
    return style;
}

// Builds the element on first use and keeps it, with the style as it was at that moment. Since
// isPlainLine() refuses cells that have content, a text cell that once came through here stays on
// the element route, even if a later width would fit it on one line.
ElementPtr TableData::cellContent(int row, int index)
{
    CellData &cell = rows[size_t(row)].cells[size_t(index)];
    if (cell.content)
        return cell.content;
    auto text = std::make_shared<TextElement>();
    SpanData span;
    span.text = cell.text;
    text->spans.push_back(span);
    text->style = cellStyle(row, index);
    cell.content = text;
    return cell.content;
}

// Decides between the plain route and the element route. It also refreshes plainWidth for the
// current theme, so callers may read that field after a true result.
bool TableData::isPlainLine(const Theme &theme, int row, int index, qreal innerWidth)
{
    CellData &cell = rows[size_t(row)].cells[size_t(index)];
    if (!cell.fromText || cell.content)
        return false;
    if (cell.plainSerial != theme.serial) {
        const TextStyleData style = cellStyle(row, index);
        // Text with a line break gets a width beyond even the 1e8 that ensureIntrinsic() passes,
        // which sends it to the element route.
        cell.plainWidth = cell.text.contains(u'\n') ? 1e9 : plainTextWidth(theme, style.size, style.bold, cell.text);
        cell.plainSerial = theme.serial;
    }
    // The tolerance absorbs rounding from adding the padding to a text width and taking it off
    // again.
    return cell.plainWidth <= innerWidth + kEpsilon;
}

// An empty plain cell asks for no height, which leaves only its padding to count towards the row.
qreal TableData::cellHeight(const Theme &theme, int row, int index, qreal innerWidth)
{
    if (isPlainLine(theme, row, index, innerWidth)) {
        const CellData &cell = rows[size_t(row)].cells[size_t(index)];
        if (cell.text.isEmpty())
            return 0;
        const TextStyleData style = cellStyle(row, index);
        return plainLineHeight(theme, style.size, style.bold);
    }
    return cellContent(row, index)->height(theme, innerWidth);
}

// The inner width has to be the one used for measuring, or the cell could be drawn by another
// route than the one its height came from.
void TableData::paintCell(Canvas &canvas, int row, int index, const QRectF &inner)
{
    if (isPlainLine(canvas.theme(), row, index, inner.width())) {
        const CellData &cell = rows[size_t(row)].cells[size_t(index)];
        if (cell.text.isEmpty())
            return;
        const TextStyleData style = cellStyle(row, index);
        const qreal x = inner.x() + alignOffset(style.align, inner.width() - cell.plainWidth);
        paintPlainText(canvas, QPointF(x, inner.y()), style.size, style.bold, style.color, cell.text, cell.plainWidth);
        return;
    }
    // The element may draw straight to the painter, so text still waiting in the batch goes out
    // first to keep the painting order.
    canvas.flushTextBatch();
    cellContent(row, index)->paint(canvas, inner);
}

qreal TableData::tableWidth() const
{
    qreal w = 0;
    for (qreal c : colWidths)
        w += c;
    return w;
}

// Finds the width each column needs to show its cells without wrapping. Cells spanning several
// columns are left out, as their need cannot be pinned on one column. A 40 wide text with 4
// padding on both sides and a 0.5 grid line asks for 48.5.
void TableData::ensureIntrinsic(const Theme &theme)
{
    if (intrinsicSerial == theme.serial)
        return;
    structure();
    const size_t n = columns.size();
    intrinsic.assign(n, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < rows[r].cells.size(); ++i) {
            const CellData &cell = rows[r].cells[i];
            if (cell.colSpan != 1 || cell.column >= int(n))
                continue;
            const qreal padH = paddingOf(cell).left() + paddingOf(cell).right();
            // isPlainLine() has to run before plainWidth is read, because it fills that field. The
            // huge width stands for no limit, so only the text itself decides the route.
            const qreal w = (isPlainLine(theme, int(r), int(i), 1e8) ? cell.plainWidth
                                                                      : cellContent(int(r), int(i))->intrinsicWidth(theme))
                + padH + gridWidth;
            intrinsic[size_t(cell.column)] = std::max(intrinsic[size_t(cell.column)], w);
        }
    intrinsicSerial = theme.serial;
}

// Keeps one result, for the last theme serial and exact width. Asking in turn for two widths
// recomputes everything each time and overwrites the widths and heights that the pieces sharing
// this data read.
void TableData::layout(const Theme &theme, qreal available)
{
    if (serial == theme.serial && width == available)
        return;
    structure();
    const size_t n = columns.size();
    ensureIntrinsic(theme);

    colWidths.assign(n, 0);
    qreal fixedSum = 0;
    qreal intrinsicSum = 0;
    qreal flexSum = 0;
    for (size_t c = 0; c < n; ++c) {
        const ColumnSpec &spec = columns[c];
        // Kind 0 is a fixed width and kind 2 takes the width of its content. Kind 1 shares what is
        // left by weight, so its columns stay at 0 until the end.
        if (spec.kind == 0) {
            colWidths[c] = std::max(0.0, spec.value);
            fixedSum += colWidths[c];
        } else if (spec.kind == 2) {
            colWidths[c] = intrinsic[c];
            intrinsicSum += colWidths[c];
        } else {
            flexSum += std::max(0.0, spec.value);
        }
    }
    // Intrinsic columns give way first, then everything shrinks in proportion.
    if (fixedSum + intrinsicSum > available && intrinsicSum > 0) {
        // With 500 available, 200 fixed and 400 intrinsic, room is 300 and the scale 0.75. If the
        // fixed columns alone exceed the width, room is 0 and the intrinsic columns vanish.
        const qreal room = std::max(0.0, available - fixedSum);
        const qreal scale = std::min(1.0, room / intrinsicSum);
        for (size_t c = 0; c < n; ++c)
            if (columns[c].kind == 2)
                colWidths[c] *= scale;
        intrinsicSum *= scale;
    }
    // Still too wide here means that the fixed columns take more than the whole width. Two of 300
    // in 500 become 250 each, and nothing is left for weighted columns.
    if (fixedSum + intrinsicSum > available && fixedSum + intrinsicSum > 0) {
        const qreal scale = available / (fixedSum + intrinsicSum);
        for (qreal &c : colWidths)
            c *= scale;
        fixedSum *= scale;
        intrinsicSum *= scale;
    }
    if (flexSum > 0) {
        // With 300 left and weights 1 and 2 the columns get 100 and 200. Without weighted columns
        // the table may stay narrower than the space offered.
        const qreal free = std::max(0.0, available - fixedSum - intrinsicSum);
        for (size_t c = 0; c < n; ++c)
            if (columns[c].kind == 1)
                colWidths[c] = free * std::max(0.0, columns[c].value) / flexSum;
    }

    // Running sums of the widths: entry c is the left edge of column c and entry n the right edge
    // of the table, so a span's width is one subtraction.
    std::vector<qreal> colX(n + 1, 0);
    for (size_t c = 0; c < n; ++c)
        colX[c + 1] = colX[c] + colWidths[c];
    auto spanWidth = [&](const CellData &cell) {
        const size_t a = size_t(std::min(cell.column, int(n)));
        const size_t b = std::min(n, a + size_t(cell.colSpan));
        return colX[b] - colX[a];
    };

    const auto padH = [this](const CellData &cell) { return paddingOf(cell).left() + paddingOf(cell).right(); };
    const auto padV = [this](const CellData &cell) { return paddingOf(cell).top() + paddingOf(cell).bottom(); };
    rowHeights.assign(rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        // The table's own padding is the least height, also for a row that is empty or holds only
        // cells spanning down.
        qreal h = padding.top() + padding.bottom();
        for (size_t i = 0; i < rows[r].cells.size(); ++i) {
            const CellData &cell = rows[r].cells[i];
            // Spanning cells wait for the second pass, which compares them with the finished
            // heights of the rows they cover.
            if (cell.rowSpan != 1)
                continue;
            const qreal cw = std::max(0.0, spanWidth(cell) - padH(cell));
            h = std::max(h, cellHeight(theme, int(r), int(i), cw) + padV(cell));
        }
        rowHeights[r] = h;
    }
    // A spanning cell taller than its rows makes the last of them taller.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < rows[r].cells.size(); ++i) {
            const CellData &cell = rows[r].cells[i];
            if (cell.rowSpan == 1)
                continue;
            const qreal cw = std::max(0.0, spanWidth(cell) - padH(cell));
            const qreal need = cellHeight(theme, int(r), int(i), cw) + padV(cell);
            qreal have = 0;
            const size_t last = std::min(rows.size(), r + size_t(cell.rowSpan)) - 1;
            for (size_t k = r; k <= last; ++k)
                have += rowHeights[k];
            // Two rows of 20 under a cell needing 50 leave 10 missing, so the second becomes 30.
            // Later spanning cells already count the raised height.
            if (need > have)
                rowHeights[last] += need - have;
        }
    serial = theme.serial;
    width = available;
}

// A negative bound means unset: the window then starts at the first body row and runs to the last
// row.
int TableElement::firstRow() const
{
    return m_begin >= 0 ? m_begin : std::min(m_data->headingRows, int(m_data->rows.size()));
}

int TableElement::endRow() const
{
    return m_end >= 0 ? m_end : int(m_data->rows.size());
}

// Counts the heading only for a piece that shows it. Like rowsHeight(), it reads rowHeights and so
// needs layout() to have run.
qreal TableElement::headingHeight() const
{
    if (!m_showHeading)
        return 0;
    return rowsHeight(0, std::min(m_data->headingRows, int(m_data->rows.size())));
}

qreal TableElement::rowsHeight(int from, int to) const
{
    qreal h = 0;
    for (int r = from; r < to; ++r)
        h += m_data->rowHeights[size_t(r)];
    return h;
}

qreal TableElement::intrinsicWidth(const Theme &theme)
{
    // From the cells' own widths only: the page-width layout stays cached.
    TableData &d = *m_data;
    d.ensureIntrinsic(theme);
    qreal w = 0;
    // Fixed columns count with their set value, the others with their content but at least 20, so
    // that an empty column keeps some width.
    for (size_t c = 0; c < d.columns.size(); ++c)
        w += d.columns[c].kind == 0 ? d.columns[c].value : std::max(d.intrinsic[c], 20.0);
    return w;
}

qreal TableElement::height(const Theme &theme, qreal width)
{
    m_data->layout(theme, width);
    return headingHeight() + rowsHeight(firstRow(), endRow());
}

// Returns the part for this page and the part for later. A null first part means that nothing is
// placed here, a null second that all of it fits. With force set, something has to be placed even
// if a row must be cut.
Split TableElement::split(const Theme &theme, qreal width, qreal available, bool force)
{
    TableData &d = *m_data;
    d.layout(theme, width);
    const int begin = firstRow();
    const int end = endRow();
    const qreal heading = headingHeight();
    const bool whole = heading + rowsHeight(begin, end) <= available + kEpsilon;
    if (whole)
        return {shared_from_this(), nullptr};
    if (keepTogether && !force)
        return {nullptr, shared_from_this()};
    // Applies to the pieces that follow; the first one keeps its own heading setting.
    const bool repeat = d.repeatHeading && d.headingRows > 0;
    qreal y = heading;
    int k = begin;
    while (k < end) {
        // Moves on by whole groups so that no spanning cell is cut. The group's end is held to
        // this piece's end, and k + 1 guarantees progress.
        const int groupEnd = std::min(end, std::max(k + 1, d.groupEnd[size_t(k)]));
        const qreal h = rowsHeight(k, groupEnd);
        if (y + h > available + kEpsilon)
            break;
        y += h;
        k = groupEnd;
    }
    if (k == begin) {
        // Not even one row fits below the heading.
        if (!force)
            return {nullptr, shared_from_this()};
        const int groupEnd = std::min(end, std::max(begin + 1, d.groupEnd[size_t(begin)]));
        // The first group becomes a table of its own, heading included, so that it can be sliced
        // at the page edge like one tall element.
        auto oversized = inherit(std::make_shared<TableElement>(m_data, begin, groupEnd, m_showHeading));
        if (groupEnd == end && oversized->height(theme, width) <= available + kEpsilon)
            return {shared_from_this(), nullptr};
        Split cut;
        sliceOf(oversized, theme, width, available, &cut);
        if (groupEnd == end)
            return cut;
        auto after = inherit(std::make_shared<TableElement>(m_data, groupEnd, end, repeat));
        if (!cut.rest)
            return {cut.first, after};
        // What is left of the sliced group and the rows after it are stacked in one column, since
        // a split can hand on only one element.
        auto rest = std::make_shared<ColumnElement>();
        rest->kids().items = {cut.rest, after};
        rest->seal();
        return {cut.first, rest};
    }
    // Both pieces point to the same TableData, so no cell is copied and the layout for this width
    // serves them both.
    return {inherit(std::make_shared<TableElement>(m_data, begin, k, m_showHeading)),
            inherit(std::make_shared<TableElement>(m_data, k, end, repeat))};
}

void TableElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    TableData &d = *m_data;
    d.layout(canvas.theme(), rect.width());
    // The rows are listed because they need not adjoin: a later piece may show heading row 0
    // followed by rows 40 and up.
    std::vector<int> rows;
    if (m_showHeading)
        for (int r = 0; r < std::min(d.headingRows, int(d.rows.size())); ++r)
            rows.push_back(r);
    for (int r = firstRow(); r < endRow(); ++r)
        rows.push_back(r);
    paintRows(canvas, rect, rows);
}

namespace {

// Collinear grid segments merged into single lines, so a page holds a few dozen lines
// instead of four per cell.
class GridLines
{
public:
    // Positions are keyed in whole thousandths, so edges that differ only by rounding meet on one
    // line: 10.0002 and 10.0004 both give 10000.
    void add(bool horizontal, qreal at, qreal from, qreal to)
    {
        (horizontal ? m_h : m_v)[key(at)].push_back({from, to});
    }

    void paint(QPainter *p, const QPen &pen, const QRectF &outer, bool outerLines)
    {
        p->setPen(pen);
        draw(p, m_h, true, outer, outerLines);
        draw(p, m_v, false, outer, outerLines);
    }

private:
    using Segments = std::map<long long, std::vector<std::pair<qreal, qreal>>>;
    static long long key(qreal v) { return llround(v * 1000); }

    static void draw(QPainter *p, Segments &all, bool horizontal, const QRectF &outer, bool outerLines)
    {
        const long long low = key(horizontal ? outer.top() : outer.left());
        const long long high = key(horizontal ? outer.bottom() : outer.right());
        for (auto &[k, segs] : all) {
            // Lines on the table's rim are recognised by the same rounded keys, as comparing the
            // raw values could miss them by a rounding error.
            if (!outerLines && (k == low || k == high))
                continue;
            const qreal at = qreal(k) / 1000;
            // Sorting by start lets one pass merge touching pieces: 0 to 50, 50 to 90 and 120 to
            // 150 become two lines, 0 to 90 and 120 to 150. The list has at least one entry,
            // because add() creates it together with its first segment.
            std::sort(segs.begin(), segs.end());
            qreal a = segs.front().first;
            qreal b = segs.front().second;
            auto flush = [&] {
                if (horizontal)
                    p->drawLine(QPointF(a, at), QPointF(b, at));
                else
                    p->drawLine(QPointF(at, a), QPointF(at, b));
            };
            for (size_t i = 1; i < segs.size(); ++i) {
                if (segs[i].first <= b + 0.001) {
                    b = std::max(b, segs[i].second);
                } else {
                    flush();
                    a = segs[i].first;
                    b = segs[i].second;
                }
            }
            flush();
        }
    }

    Segments m_h;
    Segments m_v;
};

} // namespace

// Expects layout() to have run for this rectangle's width. Fills and texts go out cell by cell,
// while grid lines are collected and drawn last so that no neighbour's fill covers them.
void TableElement::paintRows(Canvas &canvas, const QRectF &rect, const std::vector<int> &rows)
{
    TableData &d = *m_data;
    const Theme &theme = canvas.theme();
    QPainter *p = canvas.painter();
    const size_t n = d.columns.size();
    std::vector<qreal> colX(n + 1, rect.x());
    for (size_t c = 0; c < n; ++c)
        colX[c + 1] = colX[c] + d.colWidths[c];
    // Indexed by place in the list, not by table row, so that a repeated heading and distant body
    // rows close up.
    std::vector<qreal> rowY(rows.size() + 1, rect.y());
    for (size_t i = 0; i < rows.size(); ++i)
        rowY[i + 1] = rowY[i] + d.rowHeights[size_t(rows[i])];

    GridLines grid;
    const bool lines = d.grid != GridStyle::None && d.gridWidth > 0;
    canvas.beginTextBatch();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const RowData &row = d.rows[size_t(r)];
        // Counted from the first body row of the whole table, so the stripes carry on across
        // pages. With one heading row, table row 2 has index 1 and is the first striped one.
        const int bodyIndex = r - d.headingRows;
        QColor rowFill = row.fill;
        if (!rowFill.isValid() && row.heading)
            rowFill = d.headingFill;
        if (!rowFill.isValid() && !row.heading && d.zebra.isValid() && bodyIndex % 2 == 1)
            rowFill = d.zebra;
        // One rectangle for the row rather than one per cell keeps the page small; with cells
        // spanning down, each cell fills its own place.
        const bool rowWide = rowFill.isValid() && !d.hasRowSpans;
        if (p && rowWide) {
            // Queued text comes before this fill in painting order, so it must reach the painter
            // first.
            canvas.flushTextBatch();
            p->fillRect(QRectF(colX.front(), rowY[i], colX.back() - colX.front(), rowY[i + 1] - rowY[i]), rowFill);
        }
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const CellData &cell = row.cells[c];
            if (cell.column >= int(n))
                continue;
            const size_t a = size_t(cell.column);
            const size_t b = std::min(n, a + size_t(cell.colSpan));
            const size_t last = std::min(rows.size(), i + size_t(cell.rowSpan));
            const QRectF box(colX[a], rowY[i], colX[b] - colX[a], rowY[last] - rowY[i]);
            // A cell's own colour wins. Otherwise the cell takes the row's colour, unless the row
            // was already filled in one piece.
            const QColor fill = cell.fill.isValid() ? cell.fill : (rowWide ? QColor() : rowFill);
            if (p && fill.isValid()) {
                canvas.flushTextBatch();
                p->fillRect(box, fill);
            }
            const QRectF inner = box.marginsRemoved(d.paddingOf(cell));
            const qreal h = d.cellHeight(theme, r, int(c), std::max(0.0, inner.width()));
            const VAlign v = cell.valign >= 0 ? VAlign(cell.valign) : d.valign;
            qreal y = inner.y();
            if (v == VAlign::Middle)
                y += std::max(0.0, (inner.height() - h) / 2);
            else if (v == VAlign::Bottom)
                y += std::max(0.0, inner.height() - h);
            d.paintCell(canvas, r, int(c), QRectF(inner.x(), y, std::max(0.0, inner.width()), h));
            if (lines) {
                // Neighbouring cells both add their shared edge; GridLines merges the two.
                grid.add(true, box.top(), box.left(), box.right());
                grid.add(true, box.bottom(), box.left(), box.right());
                if (d.grid != GridStyle::BetweenRows) {
                    grid.add(false, box.left(), box.top(), box.bottom());
                    grid.add(false, box.right(), box.top(), box.bottom());
                }
            }
        }
    }
    canvas.endTextBatch();
    if (p && lines && !rows.empty()) {
        p->save();
        QPen pen = linePen(d.gridWidth, d.gridColor, LineStyle::Solid, 0, 0);
        // Square caps reach half a line width past the ends, which closes the corners where lines
        // meet.
        pen.setCapStyle(Qt::SquareCap);
        grid.paint(p, pen, QRectF(QPointF(colX.front(), rowY.front()), QPointF(colX.back(), rowY.back())),
                   d.grid == GridStyle::Full);
        p->restore();
    }
}

} // namespace pdf::detail
