/*
 * Builds the tree of elements that the layout engine works from. Each node is a thin handle on one
 * shared element: its constructor creates the element, and the chained setters write into that
 * element and return the same node. Copying a node or adding it to a container shares the element,
 * so a change made later through one handle is seen by every other holder. Nothing is measured or
 * painted here. Pictures, SVG and barcodes are read in their constructors, and input that cannot
 * be read is reported by isValid() rather than thrown.
 */
#include "platform/pdf/pdf_layout.h"

#include "platform/pdf/detail/elements.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QSvgRenderer>

#include <zint.h>

namespace pdf {

using namespace detail;

namespace {

// Unchecked cast from the shared base to the element type of the calling node. It relies on each
// node class creating its own element type in its constructor and on m_element never being
// replaced by another type; a mismatch would be undefined behaviour, not a null result.
template<typename T>
T *as(const std::shared_ptr<Element> &e)
{
    return static_cast<T *>(e.get());
}

// Puts a zero-size spacer in place of a null node, so containers built through it hold no null
// elements and a null child still takes its position in the list.
ElementPtr orEmpty(const Node &node)
{
    if (node.element())
        return node.element();
    return std::make_shared<SpacerElement>(0, 0, false);
}

} // namespace

// --- Node ----------------------------------------------------------------------------

Node::Node() = default;
Node::~Node() = default;
Node::Node(const Node &) = default;
Node &Node::operator=(const Node &) = default;
Node::Node(std::shared_ptr<Element> element) : m_element(std::move(element)) {}

// Writes to the shared element, so all copies of this node get the same factor. A null node
// ignores the call, and a negative factor becomes 0.
Node &Node::flex(int factor)
{
    if (m_element)
        m_element->flex = std::max(0, factor);
    return *this;
}

Node &Node::tag(const QString &name)
{
    if (m_element)
        m_element->tag = name;
    return *this;
}

// One-way switch: no method here clears it again. Like flex() and tag(), it does nothing on a null
// node.
Node &Node::unbreakable()
{
    if (m_element)
        m_element->keepTogether = true;
    return *this;
}

// --- Text ----------------------------------------------------------------------------

Span::Span(const QString &t) : text(t) {}
Span &Span::size(qreal points) { sizeValue = points; return *this; }
// Look flags have three states: -1 is unset, 0 is off and 1 is on. That lets a span turn bold off
// inside a bold Text, which a plain bool could not tell apart from "not set".
Span &Span::bold(bool on) { boldValue = on ? 1 : 0; return *this; }
Span &Span::italic(bool on) { italicValue = on ? 1 : 0; return *this; }
Span &Span::color(const QColor &c) { colorValue = c; return *this; }
// Superscript and subscript share one field (1 and -1, with 0 for neither), so the later call
// wins.
Span &Span::superscript() { shiftValue = 1; return *this; }
Span &Span::subscript() { shiftValue = -1; return *this; }
Span &Span::underline(bool on) { underlineValue = on ? 1 : 0; return *this; }

// Empty text leaves the element with no spans at all, which is also the state add() starts from
// when the text is built up piece by piece.
Text::Text(const QString &text) : Node(std::make_shared<TextElement>())
{
    if (!text.isEmpty())
        add(Span(text));
}

Text::Text(std::initializer_list<Span> spans) : Node(std::make_shared<TextElement>())
{
    for (const Span &s : spans)
        add(s);
}

// Copies the span's overrides as they are, unset markers included, without resolving them against
// the Text's style. Style setters may therefore be called before or after add(). Empty spans are
// dropped.
Text &Text::add(const Span &span)
{
    if (span.text.isEmpty())
        return *this;
    SpanData d;
    d.text = span.text;
    d.size = span.sizeValue;
    d.bold = span.boldValue;
    d.italic = span.italicValue;
    d.color = span.colorValue;
    d.shift = span.shiftValue;
    d.underline = span.underlineValue;
    as<TextElement>(m_element)->spans.push_back(std::move(d));
    return *this;
}

Text &Text::size(qreal points) { as<TextElement>(m_element)->style.size = points; return *this; }
Text &Text::bold(bool on) { as<TextElement>(m_element)->style.bold = on; return *this; }
Text &Text::underline(bool on) { as<TextElement>(m_element)->style.underline = on; return *this; }
// Stores nothing, since there is no italic face to choose; it exists so that a chain of style
// calls still compiles. Span::italic() does record its value.
Text &Text::italic(bool) { return *this; }
Text &Text::color(const QColor &c) { as<TextElement>(m_element)->style.color = c; return *this; }
Text &Text::align(Align a) { as<TextElement>(m_element)->style.align = a; return *this; }
// Shares the line limit with clipLines(), so the last of the two called decides both the count and
// whether an ellipsis is added. Negative counts become 0.
Text &Text::maxLines(int lines)
{
    auto *e = as<TextElement>(m_element);
    e->style.maxLines = std::max(0, lines);
    e->style.ellipsis = true;
    return *this;
}
Text &Text::clipLines(int lines)
{
    auto *e = as<TextElement>(m_element);
    e->style.maxLines = std::max(0, lines);
    e->style.ellipsis = false;
    return *this;
}
// The factor is kept at 0.1 or more so that lines cannot collapse to zero or negative height. Line
// spacing is floored at 0, while letter spacing is taken as given and may be negative to tighten
// the text.
Text &Text::lineHeight(qreal factor) { as<TextElement>(m_element)->style.lineHeight = std::max(0.1, factor); return *this; }
Text &Text::lineSpacing(qreal points) { as<TextElement>(m_element)->style.lineSpacing = std::max(0.0, points); return *this; }
Text &Text::letterSpacing(qreal points) { as<TextElement>(m_element)->style.letterSpacing = points; return *this; }

// --- Box -----------------------------------------------------------------------------

Box::Box() : Node(std::make_shared<BoxElement>()) {}

// Unlike the containers, a Box keeps a null child as null instead of swapping in a spacer. Passing
// an expression whose type is Box picks the copy constructor instead: the result shares that box's
// element and does not nest it.
Box::Box(const Node &child) : Box()
{
    as<BoxElement>(m_element)->child = child.element();
}

#define BOX_STYLE as<BoxElement>(m_element)->style()

Box &Box::padding(qreal all) { BOX_STYLE.padding = QMarginsF(all, all, all, all); return *this; }
// QMarginsF takes left, top, right, bottom, hence the h, v, h, v order: padding(4, 10) gives 4
// points above and below and 10 on the left and right.
Box &Box::padding(qreal v, qreal h) { BOX_STYLE.padding = QMarginsF(h, v, h, v); return *this; }
Box &Box::padding(const QMarginsF &m) { BOX_STYLE.padding = m; return *this; }
Box &Box::margin(qreal all) { BOX_STYLE.margin = QMarginsF(all, all, all, all); return *this; }
Box &Box::margin(const QMarginsF &m) { BOX_STYLE.margin = m; return *this; }
Box &Box::width(qreal w) { BOX_STYLE.width = w; return *this; }
Box &Box::height(qreal h) { BOX_STYLE.height = h; return *this; }
Box &Box::size(qreal w, qreal h) { BOX_STYLE.width = w; BOX_STYLE.height = h; return *this; }
Box &Box::minHeight(qreal h) { BOX_STYLE.minHeight = h; return *this; }
Box &Box::background(const QColor &c) { BOX_STYLE.background = c; return *this; }
Box &Box::radius(qreal r) { BOX_STYLE.radius = std::max(0.0, r); return *this; }
Box &Box::clip(bool on) { BOX_STYLE.clip = on; return *this; }
Box &Box::dash(qreal on, qreal off) { BOX_STYLE.dashOn = on; BOX_STYLE.dashOff = off; return *this; }

// Clears the diagonal flag so that a gradient set earlier by diagonalGradient() does not keep its
// direction. Both methods share the two colours, so the last call wins.
Box &Box::gradient(const QColor &from, const QColor &to, Qt::Orientation orientation)
{
    BOX_STYLE.gradientFrom = from;
    BOX_STYLE.gradientTo = to;
    BOX_STYLE.gradientOrientation = orientation;
    BOX_STYLE.gradientDiagonal = false;
    return *this;
}

Box &Box::diagonalGradient(const QColor &from, const QColor &to)
{
    BOX_STYLE.gradientFrom = from;
    BOX_STYLE.gradientTo = to;
    BOX_STYLE.gradientDiagonal = true;
    return *this;
}

// Overwrites all the sides, so call it before the overload that sets a single side, or that side's
// own look is lost.
Box &Box::border(qreal width, const QColor &color, LineStyle style)
{
    for (BorderSide &b : BOX_STYLE.borders)
        b = BorderSide{width, color, style};
    return *this;
}

// The side's enum value is the index into the borders array, so the order Top, Right, Bottom, Left
// in Side is part of the data layout and must not change on its own.
Box &Box::border(Side side, qreal width, const QColor &color, LineStyle style)
{
    BOX_STYLE.borders[int(side)] = BorderSide{width, color, style};
    return *this;
}

// Only the blur is floored at 0; the offsets may be negative, which moves the shadow left or up.
Box &Box::shadow(const QColor &color, qreal blur, qreal dx, qreal dy)
{
    BOX_STYLE.shadowColor = color;
    BOX_STYLE.shadowBlur = std::max(0.0, blur);
    BOX_STYLE.shadowDx = dx;
    BOX_STYLE.shadowDy = dy;
    return *this;
}

Box &Box::alignContent(Align horizontal, VAlign vertical)
{
    BOX_STYLE.alignContent = true;
    BOX_STYLE.hAlign = horizontal;
    BOX_STYLE.vAlign = vertical;
    return *this;
}

#undef BOX_STYLE

// Centres horizontally only, because alignContent() defaults to the top vertically. The
// parameter's type is Node, so even a Box passed here is wrapped in a new Box and its own
// alignment is left alone. Returning a plain Node loses nothing, as all the state sits in the
// shared element.
Node Center(const Node &child)
{
    return Box(child).alignContent(Align::Center);
}

// --- Containers ----------------------------------------------------------------------

Column::Column() : Node(std::make_shared<ColumnElement>()) {}

// Delegates to the default constructor first, because add() needs m_element to exist already. The
// Row and Wrap list constructors do the same.
Column::Column(std::initializer_list<Node> children) : Column()
{
    for (const Node &n : children)
        add(n);
}

Column::Column(const QList<Node> &children) : Column()
{
    for (const Node &n : children)
        add(n);
}

// Adding the same node twice puts one shared element in the list twice, so a later tag or style
// change affects both places.
Column &Column::add(const Node &child)
{
    auto *c = as<ColumnElement>(m_element);
    c->kids().items.push_back(orEmpty(child));
    c->seal();
    return *this;
}

Column &Column::spacing(qreal points) { as<ColumnElement>(m_element)->kids().spacing = points; return *this; }
Column &Column::crossAlign(CrossAlign a) { as<ColumnElement>(m_element)->kids().crossAlign = a; return *this; }

Row::Row() : Node(std::make_shared<RowElement>()) {}

Row::Row(std::initializer_list<Node> children) : Row()
{
    for (const Node &n : children)
        add(n);
}

Row::Row(const QList<Node> &children) : Row()
{
    for (const Node &n : children)
        add(n);
}

Row &Row::add(const Node &child)
{
    as<RowElement>(m_element)->kids().items.push_back(orEmpty(child));
    return *this;
}

Row &Row::spacing(qreal points) { as<RowElement>(m_element)->kids().spacing = points; return *this; }
Row &Row::mainAlign(MainAlign a) { as<RowElement>(m_element)->kids().mainAlign = a; return *this; }
Row &Row::crossAlign(CrossAlign a) { as<RowElement>(m_element)->kids().crossAlign = a; return *this; }

Wrap::Wrap() : Node(std::make_shared<WrapElement>()) {}

Wrap::Wrap(std::initializer_list<Node> children) : Wrap()
{
    for (const Node &n : children)
        add(n);
}

Wrap &Wrap::add(const Node &child)
{
    as<WrapElement>(m_element)->kids().items.push_back(orEmpty(child));
    return *this;
}

Wrap &Wrap::spacing(qreal points) { as<WrapElement>(m_element)->kids().spacing = points; return *this; }
Wrap &Wrap::runSpacing(qreal points) { as<WrapElement>(m_element)->kids().runSpacing = points; return *this; }

Stack::Stack(const Node &base) : Node(std::make_shared<StackElement>())
{
    as<StackElement>(m_element)->base = orEmpty(base);
}

// The offsets are not clamped, so negative values place the child above or to the left of the
// base's corner. A null child becomes a zero-size spacer.
Stack &Stack::place(qreal x, qreal y, const Node &child, qreal width)
{
    as<StackElement>(m_element)->overlays.push_back({orEmpty(child), QPointF(x, y), width});
    return *this;
}

Node VSpace(qreal points)
{
    return Node(std::make_shared<SpacerElement>(0, std::max(0.0, points), false));
}

Node HSpace(qreal points)
{
    return Node(std::make_shared<SpacerElement>(std::max(0.0, points), 0, false));
}

// The spacer has no size of its own; its width comes from the flex factor, which goes through
// Node::flex() and so is floored at 0.
Node Expanded(int flex)
{
    Node n(std::make_shared<SpacerElement>(0, 0, true));
    n.flex(flex);
    return n;
}

Node PageBreak()
{
    return Node(std::make_shared<PageBreakElement>());
}

Rule::Rule(qreal thickness, const QColor &color) : Node(std::make_shared<RuleElement>())
{
    auto *r = as<RuleElement>(m_element);
    r->thickness = std::max(0.0, thickness);
    r->color = color;
}

Rule &Rule::length(qreal points) { as<RuleElement>(m_element)->length = points; return *this; }

// Switches the line style as well as setting the lengths, whereas Box::dash() sets only the
// lengths and leaves the style to border().
Rule &Rule::dashed(qreal on, qreal off)
{
    auto *r = as<RuleElement>(m_element);
    r->style = LineStyle::Dashed;
    r->dashOn = on;
    r->dashOff = off;
    return *this;
}

// --- Tables --------------------------------------------------------------------------

TableColumn TableColumn::fixed(qreal points) { return TableColumn{0, points}; }
// The kind numbers are 0 for a width in points, 1 for a share of the free width and 2 for a width
// taken from the content. So flex(2) is {1, 2}, and fixed(30) is {0, 30}. The Table constructor
// copies both numbers unchanged, so whatever reads ColumnSpec must agree on them.
TableColumn TableColumn::flex(qreal factor) { return TableColumn{1, factor}; }
TableColumn TableColumn::intrinsic() { return TableColumn{2, 0}; }

// Keeps the raw string and marks the cell as text instead of building a Text node, so that the
// table's text look and the cell's own overrides can still apply to it.
Cell::Cell(const QString &text) : m_data(std::make_unique<CellData>())
{
    m_data->text = text;
    m_data->fromText = true;
}

// No length is passed, so the characters must end with a zero.
Cell::Cell(const char16_t *text) : Cell(QString::fromUtf16(text)) {}

Cell::Cell(const Node &content) : m_data(std::make_unique<CellData>())
{
    m_data->content = orEmpty(content);
}

// The cast selects the Node constructor; without it this constructor would delegate to itself. The
// cell counts as content, not as a text cell, so the Text keeps its own style.
Cell::Cell(const Text &content) : Cell(static_cast<const Node &>(content)) {}
Cell::~Cell() = default;
// Copies the cell's data, so fills, spans and overrides of the copy are independent, but a content
// node stays shared between both. Declaring the copy operations also leaves Cell without move
// operations: moving one copies it, and m_data is never null.
Cell::Cell(const Cell &other) : m_data(std::make_unique<CellData>(*other.m_data)) {}

Cell &Cell::operator=(const Cell &other)
{
    *m_data = *other.m_data;
    return *this;
}

// Spans below 1 are raised to 1, so a cell covers at least its own column and row.
Cell &Cell::span(int columns, int rows)
{
    m_data->colSpan = std::max(1, columns);
    m_data->rowSpan = std::max(1, rows);
    return *this;
}

Cell &Cell::fill(const QColor &c) { m_data->fill = c; return *this; }
Cell &Cell::align(Align a) { m_data->align = int(a); return *this; }
Cell &Cell::valign(VAlign a) { m_data->valign = int(a); return *this; }
Cell &Cell::padding(const QMarginsF &p) { m_data->padding = p; return *this; }
Cell &Cell::bold(bool on) { m_data->bold = on ? 1 : 0; return *this; }
Cell &Cell::color(const QColor &c) { m_data->color = c; return *this; }
Cell &Cell::size(qreal points) { m_data->size = points; return *this; }

Table::Table(const QList<TableColumn> &columns) : Node(std::make_shared<TableElement>())
{
    for (const TableColumn &c : columns)
        data().columns.push_back(ColumnSpec{c.kind, c.value});
}

// Returns writable data from a const method: constness covers the pointer held by the node, not
// the element behind it. Copies of a Table therefore edit the same rows.
TableData &Table::data() const
{
    return as<TableElement>(m_element)->data();
}

// Takes a copy of each cell's data, so changing a Cell after its row was added does not reach the
// table.
static RowData makeRow(const QList<Cell> &cells, const QColor &fill, bool heading)
{
    RowData row;
    row.fill = fill;
    row.heading = heading;
    row.cells.reserve(size_t(cells.size()));
    for (const Cell &c : cells)
        row.cells.push_back(c.data());
    return row;
}

// Keeps the rule that the first headingRows entries of rows are the headings. With one heading and
// three body rows, a new heading goes in at index 1 and the body rows move to indexes 2 to 4. The
// insert and the count must change together, since rowCount() and the next insert depend on both.
Table &Table::heading(const QList<Cell> &cells)
{
    TableData &d = data();
    // Headings stay in front of the body rows whenever they are added.
    d.rows.insert(d.rows.begin() + d.headingRows, makeRow(cells, QColor(), true));
    ++d.headingRows;
    d.structured = false;
    d.serial = -1;
    d.intrinsicSerial = -1;
    return *this;
}

Table &Table::row(const QList<Cell> &cells, const QColor &fill)
{
    TableData &d = data();
    d.rows.push_back(makeRow(cells, fill, false));
    // Every change to the set of rows resets these three fields, here and in heading(). A new
    // method that adds or removes rows must do the same.
    d.structured = false;
    d.serial = -1;
    d.intrinsicSerial = -1;
    return *this;
}

Table &Table::repeatHeading(bool on) { data().repeatHeading = on; return *this; }

Table &Table::grid(GridStyle style, qreal width, const QColor &color)
{
    data().grid = style;
    data().gridWidth = width;
    data().gridColor = color;
    return *this;
}

Table &Table::zebra(const QColor &c) { data().zebra = c; return *this; }
Table &Table::cellPadding(qreal all) { data().padding = QMarginsF(all, all, all, all); return *this; }
Table &Table::cellPadding(const QMarginsF &p) { data().padding = p; return *this; }

Table &Table::textStyle(qreal size, const QColor &color)
{
    data().textSize = size;
    data().textColor = color;
    return *this;
}

Table &Table::textAlign(Align a) { data().textAlign = a; return *this; }
Table &Table::verticalAlign(VAlign a) { data().valign = a; return *this; }

Table &Table::headingStyle(const QColor &fill, const QColor &text, bool bold, qreal size)
{
    data().headingFill = fill;
    data().headingText = text;
    data().headingBold = bold;
    data().headingSize = size;
    return *this;
}

// Counts body rows only: two headings and five rows are seven entries, and the result is 5.
int Table::rowCount() const
{
    return int(data().rows.size()) - data().headingRows;
}

// --- Pictures and codes --------------------------------------------------------------

Image::Image(const QByteArray &bytes) : Node(std::make_shared<ImageElement>())
{
    as<ImageElement>(m_element)->image = std::make_shared<QImage>(QImage::fromData(bytes));
}

// QImage shares its pixels until one side writes, so this copy is cheap and later edits to the
// caller's image do not show in the document.
Image::Image(const QImage &image) : Node(std::make_shared<ImageElement>())
{
    as<ImageElement>(m_element)->image = std::make_shared<QImage>(image);
}

Image &Image::size(qreal w, qreal h)
{
    as<ImageElement>(m_element)->fixedWidth = w;
    as<ImageElement>(m_element)->fixedHeight = h;
    return *this;
}

Image &Image::width(qreal w) { as<ImageElement>(m_element)->fixedWidth = w; return *this; }
Image &Image::height(qreal h) { as<ImageElement>(m_element)->fixedHeight = h; return *this; }

bool Image::isValid() const
{
    const auto &img = as<ImageElement>(m_element)->image;
    return img && !img->isNull();
}

// Parsing happens here, once. Check isValid() afterwards, as the renderer object exists even when
// the bytes were not a readable SVG.
Svg::Svg(const QByteArray &bytes) : Node(std::make_shared<SvgElement>())
{
    as<SvgElement>(m_element)->renderer = std::make_shared<QSvgRenderer>(bytes);
}

Svg &Svg::size(qreal w, qreal h)
{
    as<SvgElement>(m_element)->fixedWidth = w;
    as<SvgElement>(m_element)->fixedHeight = h;
    return *this;
}

Svg &Svg::width(qreal w) { as<SvgElement>(m_element)->fixedWidth = w; return *this; }
Svg &Svg::rasterize(qreal dpi) { as<SvgElement>(m_element)->rasterDpi = dpi; return *this; }

bool Svg::isValid() const
{
    const auto &r = as<SvgElement>(m_element)->renderer;
    return r && r->isValid();
}

// Encodes at once and keeps only the bars, as fractions of the symbol's size, so the requested
// width and height can be applied later without encoding again. On failure it sets an error text
// and leaves the bars empty.
Barcode::Barcode(const QString &data, qreal width, qreal height) : Node(std::make_shared<BarcodeElement>())
{
    auto *e = as<BarcodeElement>(m_element);
    e->width = std::max(0.0, width);
    e->barHeight = std::max(0.0, height);
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        e->error = QStringLiteral("zint");
        return;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    // Tells zint that the bytes are UTF-8, which must match the toUtf8() call below.
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings and the symbol is still used. The size checks also
    // protect the divisions below from a zero width or height.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        e->error = QString::fromLatin1(symbol->errtxt);
        // isValid() treats an empty error as success, so a failure with no message from zint still
        // needs some text.
        if (e->error.isEmpty())
            e->error = QStringLiteral("Code 128");
    } else {
        const qreal w = symbol->vector->width;
        const qreal h = symbol->vector->height;
        // In a symbol 200 units wide, a bar at x 50 with width 4 becomes 0.25 and 0.02.
        for (zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
            e->bars.emplace_back(r->x / w, r->y / h, r->width / w, r->height / h);
    }
    // Frees the rectangles and the error text along with the symbol, so both must have been copied
    // by this point.
    ZBarcode_Delete(symbol);
}

bool Barcode::isValid() const
{
    return as<BarcodeElement>(m_element)->error.isEmpty();
}

QString Barcode::error() const
{
    return as<BarcodeElement>(m_element)->error;
}

LetterBoxes::LetterBoxes(const QString &text, int count, qreal cell) : LetterBoxes(text, count, cell, cell) {}

// The text is stored whole, whatever its length compared with count. A negative count becomes 0,
// and cells are at least 1 point each way.
LetterBoxes::LetterBoxes(const QString &text, int count, qreal width, qreal height)
    : Node(std::make_shared<LetterBoxesElement>())
{
    auto *e = as<LetterBoxesElement>(m_element);
    e->text = text;
    e->count = std::max(0, count);
    e->cellWidth = std::max(1.0, width);
    e->cellHeight = std::max(1.0, height);
}

LetterBoxes &LetterBoxes::border(qreal width, const QColor &color)
{
    as<LetterBoxesElement>(m_element)->borderWidth = width;
    as<LetterBoxesElement>(m_element)->borderColor = color;
    return *this;
}

LetterBoxes &LetterBoxes::gap(qreal points) { as<LetterBoxesElement>(m_element)->gap = std::max(0.0, points); return *this; }
LetterBoxes &LetterBoxes::textSize(qreal points) { as<LetterBoxesElement>(m_element)->textSize = points; return *this; }
LetterBoxes &LetterBoxes::bold(bool on) { as<LetterBoxesElement>(m_element)->bold = on; return *this; }
LetterBoxes &LetterBoxes::color(const QColor &c) { as<LetterBoxesElement>(m_element)->textColor = c; return *this; }

// The height is at least 1 point, so the box never has a zero or negative height to fit the child
// into.
ShrinkToFit::ShrinkToFit(const Node &child, qreal height) : Node(std::make_shared<ShrinkToFitElement>())
{
    auto *e = as<ShrinkToFitElement>(m_element);
    e->child = orEmpty(child);
    e->boxHeight = std::max(1.0, height);
}

ShrinkToFit &ShrinkToFit::width(qreal points) { as<ShrinkToFitElement>(m_element)->boxWidth = std::max(1.0, points); return *this; }
// Limits the factor to between 0.01 and 1: minScale(0) is stored as 0.01 and minScale(2) as 1. At
// 1 no shrinking is allowed, so a block that is too tall is cut at the box's edge.
ShrinkToFit &ShrinkToFit::minScale(qreal factor) { as<ShrinkToFitElement>(m_element)->minScale = std::clamp(factor, 0.01, 1.0); return *this; }
} // namespace pdf
