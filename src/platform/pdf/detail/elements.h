#pragma once

// Internal to the layout engine: the element tree behind the public nodes.
// Elements measure themselves, split at legal break points and paint into a Canvas.
// Splitting returns light views that share the original content, so a page
// never copies the document.

#include "platform/pdf/pdf_layout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;
class QPaintDevice;
class QPen;
class QSvgRenderer;

namespace pdf {
struct PlacedItem;
}

namespace pdf::detail {

inline constexpr qreal kEpsilon = 0.01;

// Font faces of one document; bold may be drawn with the regular face.
struct Theme
{
    QString regularFamily;
    QString boldFamily;
    bool boldUsesRegular = false;
    int serial = 0;

    QFont font(qreal size, bool bold) const;
};

// Where painting goes: a painter (null while only laying out) and an optional recorder.
class Canvas
{
public:
    Canvas(const Theme &theme, QPainter *painter, QList<PlacedItem> *recorder, int page)
        : m_theme(theme), m_painter(painter), m_recorder(recorder), m_page(page)
    {
    }

    const Theme &theme() const { return m_theme; }
    QPainter *painter() const { return m_painter; }
    bool recording() const { return m_recorder != nullptr; }
    // Rects are in the current coordinates; the recorder keeps them in page points.
    void record(const QString &tag, const QRectF &rect, const QString &text = {});

    // A clip over what is painted until the matching endClip(), on the painter and in the
    // canvas's own account, which holds in the layout pass too.
    void beginClip(const QRectF &rect);
    void beginClip(const QPainterPath &path);
    void endClip();
    bool clipped() const { return !m_clips.empty(); }
    // Whether any of `rect` is inside the clip. Text wholly outside it is left out of the
    // file: hidden, it would still be found by search and copy.
    bool shows(const QRectF &rect) const;

    // Painting in coordinates mapped by `transform` until endTransform().
    void beginTransform(const QTransform &transform);
    void endTransform();

    // Plain one-line texts painted while a batch is open go out together, one glyph run per
    // font and colour: a table row becomes one text object in the file instead of one a cell.
    struct TextBatch
    {
        QRawFont font;
        QColor color;
        QPointF origin;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    void beginTextBatch() { ++m_batchDepth; }
    // Draws what the batch holds: called before anything else is painted.
    void flushTextBatch();
    void endTextBatch();
    TextBatch *textBatch() { return m_batchDepth > 0 && m_painter ? &m_batch : nullptr; }

private:
    const Theme &m_theme;
    QPainter *m_painter;
    QList<PlacedItem> *m_recorder;
    int m_page;
    std::vector<QRectF> m_clips;        // page points, each within the one before
    std::vector<QTransform> m_saved;
    QTransform m_transform;             // current coordinates to page points
    int m_batchDepth = 0;
    TextBatch m_batch;
};

class Element;
using ElementPtr = std::shared_ptr<Element>;

// first: what goes on this page (null when nothing fits);
// rest: what continues on the next page (null when everything fit).
struct Split
{
    ElementPtr first;
    ElementPtr rest;
};

class Element : public std::enable_shared_from_this<Element>
{
public:
    virtual ~Element() = default;

    // Width the content takes when nothing wraps.
    virtual qreal intrinsicWidth(const Theme &theme) = 0;
    virtual qreal height(const Theme &theme, qreal width) = 0;
    // `force` is set when nothing stands above on the page: the element must then
    // place something or return a strictly smaller rest, so the flow always advances.
    virtual Split split(const Theme &theme, qreal width, qreal available, bool force);
    // `rect` may be taller than height() when a row stretches its children.
    void paint(Canvas &canvas, const QRectF &rect);
    virtual bool isPageBreak() const { return false; }
    virtual bool isFlexibleSpace() const { return false; }

    int flex = 0;
    bool keepTogether = false;
    QString tag;

protected:
    virtual void paintContent(Canvas &canvas, const QRectF &rect) = 0;
    // Copies the node-level flags onto a view made by split().
    ElementPtr inherit(ElementPtr view) const;
    Split unbreakableSplit(const Theme &theme, qreal width, qreal available, bool force);
};

// A band [offset, offset + length) of an element that cannot be broken: painted clipped,
// so a block taller than a page is cut across pages instead of being lost.
class SliceElement final : public Element
{
public:
    SliceElement(ElementPtr base, qreal baseWidth, qreal offset, qreal length);
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    ElementPtr m_base;
    qreal m_baseWidth;
    qreal m_offset;
    qreal m_length;
};

ElementPtr sliceOf(const ElementPtr &base, const Theme &theme, qreal width, qreal available, Split *out);

struct SpanData
{
    QString text;
    qreal size = -1;
    int bold = -1;
    int italic = -1;
    QColor color;
    int shift = 0; // 1 superscript, -1 subscript
    int underline = -1;
};

struct TextStyleData
{
    qreal size = 10;
    bool bold = false;
    bool underline = false;
    QColor color = QColor(0, 0, 0);
    Align align = Align::Start;
    int maxLines = 0;
    bool ellipsis = true; // the last kept line ends in "…" when cut
    qreal lineHeight = 1.0;
    qreal lineSpacing = 0;
    qreal letterSpacing = 0;
};

class TextElement final : public Element
{
public:
    TextElement() = default;
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;

    std::vector<SpanData> spans;
    TextStyleData style;

    // Shared with the line views that split() returns.
    struct Run
    {
        int span;
        int start;
        int length;
        qreal x;
    };
    struct Line
    {
        qreal y;
        qreal height;
        qreal ascent;
        qreal width;
        std::vector<Run> runs;
        QString elided; // replaces the runs' text on the last kept line
    };
    struct Lines
    {
        int themeSerial = -1;
        qreal width = -1;
        qreal height = 0;
        std::vector<Line> lines;
    };
    const Lines &lines(const Theme &theme, qreal width);
    void paintLines(Canvas &canvas, const QRectF &rect, int from, int to);

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    QString joined() const;
    bool isSimple() const;

    int m_intrinsicSerial = -1;
    qreal m_intrinsic = 0;
    Lines m_lines;
    QString m_joined;
};

struct BorderSide
{
    qreal width = 0;
    QColor color;
    LineStyle style = LineStyle::Solid;
};

struct BoxStyle
{
    QMarginsF padding;
    QMarginsF margin;
    qreal width = -1;
    qreal height = -1;
    qreal minHeight = 0;
    QColor background;
    QColor gradientFrom;
    QColor gradientTo;
    Qt::Orientation gradientOrientation = Qt::Vertical;
    bool gradientDiagonal = false;
    BorderSide borders[4]; // top, right, bottom, left
    qreal dashOn = 3;
    qreal dashOff = 3;
    qreal radius = 0;
    QColor shadowColor;
    qreal shadowBlur = 0;
    qreal shadowDx = 0;
    qreal shadowDy = 0;
    bool clip = false;
    bool alignContent = false;
    Align hAlign = Align::Start;
    VAlign vAlign = VAlign::Top;
};

class BoxElement final : public Element
{
public:
    BoxElement() : m_style(std::make_shared<BoxStyle>()) {}
    BoxElement(std::shared_ptr<BoxStyle> style, ElementPtr child) : child(std::move(child)), m_style(std::move(style)) {}
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;

    BoxStyle &style() { return *m_style; }
    ElementPtr child;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    QMarginsF insets() const; // margin + border + padding
    std::shared_ptr<BoxStyle> m_style;
};

struct Children
{
    std::vector<ElementPtr> items;
    qreal spacing = 0;
    CrossAlign crossAlign = CrossAlign::Stretch;
    MainAlign mainAlign = MainAlign::Start;
    qreal runSpacing = 0;
};

// A vertical stack: a view over shared children, with an optional split part before
// (`head`) and after (`tail`) the range, so splitting never copies the list.
class ColumnElement final : public Element
{
public:
    ColumnElement();
    ColumnElement(std::shared_ptr<Children> kids, ElementPtr head, size_t begin, size_t end, ElementPtr tail);
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;

    Children &kids() { return *m_kids; }
    void seal() { m_end = m_kids->items.size(); }

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    size_t count() const;
    const ElementPtr &at(size_t i) const;
    qreal childWidth(const Theme &theme, const ElementPtr &child, qreal width) const;
    qreal childX(qreal childW, qreal width) const;

    std::shared_ptr<Children> m_kids;
    ElementPtr m_head;
    size_t m_begin = 0;
    size_t m_end = 0;
    ElementPtr m_tail;
    int m_heightSerial = -1;
    qreal m_heightWidth = -1;
    qreal m_height = 0;
};

class RowElement final : public Element
{
public:
    RowElement() : m_kids(std::make_shared<Children>()) {}
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Children &kids() { return *m_kids; }

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    std::vector<qreal> widths(const Theme &theme, qreal width);
    std::shared_ptr<Children> m_kids;
};

class WrapElement final : public Element
{
public:
    WrapElement() : m_kids(std::make_shared<Children>()) {}
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Children &kids() { return *m_kids; }

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    struct Placement
    {
        QRectF rect;
    };
    std::vector<QRectF> arrange(const Theme &theme, qreal width, qreal *totalHeight);
    std::shared_ptr<Children> m_kids;
};

class StackElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;

    ElementPtr base;
    struct Overlay
    {
        ElementPtr element;
        QPointF offset;
        qreal width;
    };
    std::vector<Overlay> overlays;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
};

class SpacerElement final : public Element
{
public:
    SpacerElement(qreal w, qreal h, bool flexible) : m_w(w), m_h(h), m_flexible(flexible) {}
    qreal intrinsicWidth(const Theme &) override { return m_w; }
    qreal height(const Theme &, qreal) override { return m_h; }
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;
    bool isFlexibleSpace() const override { return m_flexible; }

protected:
    void paintContent(Canvas &, const QRectF &) override {}

private:
    qreal m_w;
    qreal m_h;
    bool m_flexible;
};

class PageBreakElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &) override { return 0; }
    qreal height(const Theme &, qreal) override { return 0; }
    bool isPageBreak() const override { return true; }

protected:
    void paintContent(Canvas &, const QRectF &) override {}
};

class RuleElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &) override { return length > 0 ? length : 0; }
    qreal height(const Theme &, qreal) override { return thickness; }

    qreal thickness = 1;
    QColor color = QColor(0, 0, 0);
    qreal length = -1;
    LineStyle style = LineStyle::Solid;
    qreal dashOn = 3;
    qreal dashOff = 3;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
};

// A picture laid out at a fixed size, or at its natural one scaled to the width.
class PictureElement : public Element
{
public:
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;

    qreal fixedWidth = -1;
    qreal fixedHeight = -1;

protected:
    virtual QSizeF naturalSize() const = 0;
    // The picture's place inside `rect`, centred with its proportions kept.
    QRectF target(const QRectF &rect, const QSizeF &drawnNatural) const;
};

class ImageElement final : public PictureElement
{
public:
    std::shared_ptr<const QImage> image;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
    QSizeF naturalSize() const override;
};

class SvgElement final : public PictureElement
{
public:
    std::shared_ptr<QSvgRenderer> renderer;
    qreal rasterDpi = 0;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
    QSizeF naturalSize() const override;
};

class BarcodeElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &) override { return width; }
    qreal height(const Theme &, qreal) override { return barHeight; }

    qreal width = 0;
    qreal barHeight = 0;
    std::vector<QRectF> bars; // in 0..1 of the symbol's width and height
    QString error;

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
};

class LetterBoxesElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &) override;
    qreal height(const Theme &, qreal) override { return cellHeight; }

    QString text;
    int count = 0;
    qreal cellWidth = 16;
    qreal cellHeight = 16;
    qreal gap = 0;
    qreal borderWidth = 0.5;
    QColor borderColor = QColor(0, 0, 0);
    qreal textSize = 11;
    bool bold = false;
    QColor textColor = QColor(0, 0, 0);

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;
};

// The child at the box's width, scaled down (never up) until it is no taller than the box.
class ShrinkToFitElement final : public Element
{
public:
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;

    ElementPtr child;
    qreal boxWidth = -1; // -1: the width it is given
    qreal boxHeight = 0;
    qreal minScale = 0.25;
    qreal layoutWidth = -1; // > 0: the child is laid at this width and scaled as a whole

    qreal scale(const Theme &theme, qreal width);

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    qreal innerWidth(qreal width) const { return boxWidth >= 0 ? std::min(boxWidth, width) : width; }
    // The width the child is laid at for a scale.
    qreal laidWidth(qreal width, qreal s) const { return layoutWidth > 0 ? layoutWidth : innerWidth(width) / s; }
    int m_serial = -1;
    qreal m_width = -1;
    qreal m_scale = 1;
};

// Tables: content shared by every page-sized view of the table.
struct CellData
{
    QString text;
    ElementPtr content; // built from text on first use when null
    int colSpan = 1;
    int rowSpan = 1;
    int column = 0; // first grid column, set by TableData::structure()
    QColor fill;
    int align = -1; // Align, -1 for the table's
    int valign = -1;
    std::optional<QMarginsF> padding; // the table's when none
    int bold = -1;
    QColor color;
    qreal size = -1;
    bool fromText = false;
    qreal plainWidth = -1; // one-line width of `text`, measured once
    int plainSerial = -1;
};

struct RowData
{
    std::vector<CellData> cells;
    QColor fill;
    bool heading = false;
};

struct ColumnSpec
{
    int kind = 0; // 0 fixed, 1 flex, 2 intrinsic
    qreal value = 0;
};

struct TableData
{
    std::vector<ColumnSpec> columns;
    std::vector<RowData> rows;
    int headingRows = 0;
    bool repeatHeading = true;
    GridStyle grid = GridStyle::Full;
    qreal gridWidth = 0.5;
    QColor gridColor = QColor(0, 0, 0);
    QColor zebra;
    QMarginsF padding = QMarginsF(4, 4, 4, 4);
    qreal textSize = 10;
    QColor textColor = QColor(0, 0, 0);
    Align textAlign = Align::Start;
    VAlign valign = VAlign::Top;
    QColor headingFill;
    QColor headingText = QColor(0, 0, 0);
    bool headingBold = true;
    qreal headingSize = -1;

    // Layout caches, for one width and theme at a time.
    int serial = -1;
    qreal width = -1;
    std::vector<qreal> colWidths;
    std::vector<qreal> rowHeights;
    std::vector<int> groupEnd; // for each row, the end of the rows it is kept with
    int intrinsicSerial = -1;
    std::vector<qreal> intrinsic;

    bool structured = false;
    bool hasRowSpans = false;
    void structure();
    void ensureIntrinsic(const Theme &theme);
    void layout(const Theme &theme, qreal width);
    ElementPtr cellContent(int row, int cell);
    const QMarginsF &paddingOf(const CellData &cell) const { return cell.padding ? *cell.padding : padding; }
    TextStyleData cellStyle(int row, int cell) const;
    // A text cell that fits on one line is drawn straight from its text, with no element.
    bool isPlainLine(const Theme &theme, int row, int cell, qreal innerWidth);
    qreal cellHeight(const Theme &theme, int row, int cell, qreal innerWidth);
    void paintCell(Canvas &canvas, int row, int cell, const QRectF &inner);
    qreal tableWidth() const;
};

class TableElement final : public Element
{
public:
    TableElement() : m_data(std::make_shared<TableData>()) {}
    TableElement(std::shared_ptr<TableData> data, int begin, int end, bool showHeading)
        : m_data(std::move(data)), m_begin(begin), m_end(end), m_showHeading(showHeading)
    {
    }
    qreal intrinsicWidth(const Theme &theme) override;
    qreal height(const Theme &theme, qreal width) override;
    Split split(const Theme &theme, qreal width, qreal available, bool force) override;

    TableData &data() { return *m_data; }

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override;

private:
    qreal headingHeight() const;
    qreal rowsHeight(int from, int to) const;

    std::shared_ptr<TableData> m_data;
    int firstRow() const;
    int endRow() const;
    void paintRows(Canvas &canvas, const QRectF &rect, const std::vector<int> &rows);

    int m_begin = -1; // first body row; -1 for the first after the headings
    int m_end = -1;   // -1 for the last row
    bool m_showHeading = true;
};

// Shared helpers.
// Text is measured against a 72 dpi device, the resolution the PDF is painted at,
// so one point is one unit everywhere.
const QPaintDevice *measureDevice();
QFont deviceFont(const QFont &font);
// One line of plain text in one style, measured and drawn glyph by glyph where the font allows.
qreal plainTextWidth(const Theme &theme, qreal size, bool bold, const QString &text);
qreal plainLineHeight(const Theme &theme, qreal size, bool bold);
void paintPlainText(Canvas &canvas, const QPointF &topLeft, qreal size, bool bold, const QColor &color,
                    const QString &text, qreal width);
QPen linePen(qreal width, const QColor &color, LineStyle style, qreal dashOn, qreal dashOff);
qreal alignOffset(Align align, qreal free);

} // namespace pdf::detail
