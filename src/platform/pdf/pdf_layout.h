#pragma once

// The building blocks of printable documents: nodes that nest like a widget tree.
// Units are points (1/72 in). See pdf_document.h for a whole document.
//
// Chaining: the methods of each node return that node, so style first and end with
// the common ones of Node (flex, tag, unbreakable), which return a plain Node.

#include <QColor>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>

class QByteArray;
class QImage;
class QMarginsF;

namespace pdf {

namespace detail {
class Element;
struct TableData;
struct CellData;
} // namespace detail

enum class Align { Start, Center, End };
enum class VAlign { Top, Middle, Bottom };
enum class CrossAlign { Start, Center, End, Stretch };
enum class MainAlign { Start, Center, End, SpaceBetween, SpaceAround, SpaceEvenly };
enum class LineStyle { Solid, Dashed };
enum class Side { Top, Right, Bottom, Left };
// Full: every line; InnerOnly: lines between cells only; BetweenRows: only the lines
// between rows; None: no lines.
enum class GridStyle { Full, InnerOnly, BetweenRows, None };

class Node
{
public:
    Node();
    ~Node();
    Node(const Node &);
    Node &operator=(const Node &);

    // Share of the free width in a Row (0: takes its own width).
    Node &flex(int factor = 1);
    // A name the layout pass reports with the node's place (tests and second passes read it).
    Node &tag(const QString &name);
    // Kept on one page when it fits on one; a block taller than a page still breaks.
    Node &unbreakable();

    bool isNull() const { return !m_element; }
    // The engine's side of the node.
    const std::shared_ptr<detail::Element> &element() const { return m_element; }
    explicit Node(std::shared_ptr<detail::Element> element);

protected:
    std::shared_ptr<detail::Element> m_element;
};

// A run of text with its own look; unset values come from the Text around it.
class Span
{
public:
    Span(const QString &text); // NOLINT: spans read best as plain strings
    Span &size(qreal points);
    Span &bold(bool on = true);
    // The documents carry no italic face: italic text is drawn in the regular one.
    Span &italic(bool on = true);
    Span &color(const QColor &color);
    Span &superscript();
    Span &subscript();
    Span &underline(bool on = true);

    QString text;
    qreal sizeValue = -1;
    int boldValue = -1;
    int italicValue = -1;
    QColor colorValue;
    int shiftValue = 0;
    int underlineValue = -1;
};

// Wrapping rich text. "\n" starts a new line.
class Text : public Node
{
public:
    explicit Text(const QString &text = {});
    Text(std::initializer_list<Span> spans);
    Text &add(const Span &span);
    Text &size(qreal points);
    Text &bold(bool on = true);
    Text &italic(bool on = true);
    // A line under the text, at the font's own place and thickness, in the text's colour.
    Text &underline(bool on = true);
    Text &color(const QColor &color);
    Text &align(Align align);
    // At most this many lines, the last one ending in "…" when cut.
    Text &maxLines(int lines);
    // At most this many lines; what does not fit is left out, with no "…" added.
    Text &clipLines(int lines);
    // Line height as a factor of the font's height.
    Text &lineHeight(qreal factor);
    // Extra points between wrapped lines (not after the last one).
    Text &lineSpacing(qreal points);
    // Extra points after every character, as tracked capitals need; for a one-line label
    // (a text that wraps or mixes spans is laid out without it).
    Text &letterSpacing(qreal points);
};

// One child with padding, margin, size, fills, borders, rounded corners, shadow and clipping.
class Box : public Node
{
public:
    Box();
    explicit Box(const Node &child);
    Box &padding(qreal all);
    Box &padding(qreal vertical, qreal horizontal);
    Box &padding(const QMarginsF &margins);
    Box &margin(qreal all);
    Box &margin(const QMarginsF &margins);
    Box &width(qreal points);
    Box &height(qreal points);
    Box &size(qreal width, qreal height);
    Box &minHeight(qreal points);
    Box &background(const QColor &color);
    Box &gradient(const QColor &from, const QColor &to, Qt::Orientation orientation = Qt::Vertical);
    // From the top-left corner to the bottom-right one.
    Box &diagonalGradient(const QColor &from, const QColor &to);
    Box &border(qreal width, const QColor &color, LineStyle style = LineStyle::Solid);
    Box &border(Side side, qreal width, const QColor &color, LineStyle style = LineStyle::Solid);
    Box &dash(qreal on, qreal off);
    Box &radius(qreal points);
    Box &shadow(const QColor &color, qreal blur, qreal dx = 0, qreal dy = 1.5);
    // Cuts the content at the box's edge (a fixed-size place for a signature or a stamp).
    Box &clip(bool on = true);
    // Lays the child at its own width and places it; without this the child fills the box.
    Box &alignContent(Align horizontal, VAlign vertical = VAlign::Top);
};

Node Center(const Node &child);

class Column : public Node
{
public:
    Column();
    Column(std::initializer_list<Node> children);
    explicit Column(const QList<Node> &children);
    Column &add(const Node &child);
    Column &spacing(qreal points);
    Column &crossAlign(CrossAlign align);
};

class Row : public Node
{
public:
    Row();
    Row(std::initializer_list<Node> children);
    explicit Row(const QList<Node> &children);
    Row &add(const Node &child);
    Row &spacing(qreal points);
    Row &mainAlign(MainAlign align);
    Row &crossAlign(CrossAlign align);
};

// Children side by side, continuing on the next line when the width runs out (chips).
class Wrap : public Node
{
public:
    Wrap();
    Wrap(std::initializer_list<Node> children);
    Wrap &add(const Node &child);
    Wrap &spacing(qreal points);
    Wrap &runSpacing(qreal points);
};

// A base with nodes laid over it at offsets in points from its top-left corner.
class Stack : public Node
{
public:
    explicit Stack(const Node &base);
    Stack &place(qreal x, qreal y, const Node &child, qreal width = -1);
};

Node VSpace(qreal points);
Node HSpace(qreal points);
// Takes the free width of a Row (or pushes its neighbours apart).
Node Expanded(int flex = 1);
Node PageBreak();

class Rule : public Node
{
public:
    explicit Rule(qreal thickness = 1, const QColor &color = QColor(0, 0, 0));
    Rule &length(qreal points);
    Rule &dashed(qreal on = 3, qreal off = 3);
};

class TableColumn
{
public:
    static TableColumn fixed(qreal points);
    static TableColumn flex(qreal factor = 1);
    // As wide as its widest cell, shrunk when the table would not fit.
    static TableColumn intrinsic();

    int kind = 0;
    qreal value = 0;
};

class Cell
{
public:
    Cell(const QString &text); // NOLINT: most cells are plain text
    Cell(const char16_t *text); // NOLINT
    Cell(const Node &content); // NOLINT
    Cell(const Text &content); // NOLINT
    ~Cell();
    Cell(const Cell &);
    Cell &operator=(const Cell &);

    Cell &span(int columns, int rows = 1);
    Cell &fill(const QColor &color);
    Cell &align(Align align);
    Cell &valign(VAlign align);
    // Space inside this cell in place of the table's cell padding.
    Cell &padding(const QMarginsF &padding);
    // For text cells: overrides of the table's text look.
    Cell &bold(bool on = true);
    Cell &color(const QColor &color);
    Cell &size(qreal points);

    const detail::CellData &data() const { return *m_data; }

private:
    std::unique_ptr<detail::CellData> m_data;
};

// Rows never split across pages; heading rows come first and may repeat on every page.
class Table : public Node
{
public:
    explicit Table(const QList<TableColumn> &columns);
    Table &heading(const QList<Cell> &cells);
    // A row fill overrides the zebra shading for that row.
    Table &row(const QList<Cell> &cells, const QColor &fill = QColor());
    Table &repeatHeading(bool on);
    Table &grid(GridStyle style, qreal width = 0.5, const QColor &color = QColor(0, 0, 0));
    // Fill of the second, fourth, ... body rows.
    Table &zebra(const QColor &color);
    Table &cellPadding(qreal all);
    Table &cellPadding(const QMarginsF &padding);
    Table &textStyle(qreal size, const QColor &color = QColor(0, 0, 0));
    Table &textAlign(Align align);
    Table &verticalAlign(VAlign align);
    Table &headingStyle(const QColor &fill, const QColor &text = QColor(0, 0, 0), bool bold = true, qreal size = -1);
    int rowCount() const;

private:
    detail::TableData &data() const;
};

// A picture from PNG or JPEG bytes, scaled to fit its box with its proportions kept.
class Image : public Node
{
public:
    explicit Image(const QByteArray &bytes);
    explicit Image(const QImage &image);
    Image &size(qreal width, qreal height);
    Image &width(qreal points);
    Image &height(qreal points);
    bool isValid() const;
};

// Drawn as vectors through QtSvg, or rasterised at the given resolution.
class Svg : public Node
{
public:
    explicit Svg(const QByteArray &bytes);
    Svg &size(qreal width, qreal height);
    Svg &width(qreal points);
    Svg &rasterize(qreal dpi);
    bool isValid() const;
};

// Code 128 drawn as vector bars at exactly this size (no human-readable text).
class Barcode : public Node
{
public:
    Barcode(const QString &data, qreal width, qreal height);
    bool isValid() const;
    QString error() const;
};

// A row of `count` cells with one character each, centred (CNP, CIF, SIRUES codes); square,
// or of any width and height. A blank or a missing character leaves its cell empty.
class LetterBoxes : public Node
{
public:
    LetterBoxes(const QString &text, int count, qreal cell);
    LetterBoxes(const QString &text, int count, qreal width, qreal height);
    LetterBoxes &border(qreal width, const QColor &color = QColor(0, 0, 0));
    LetterBoxes &gap(qreal points);
    LetterBoxes &textSize(qreal points);
    LetterBoxes &bold(bool on = true);
    LetterBoxes &color(const QColor &color);
};

// A block for a fixed place (a form's box): laid at the box's width and, when taller than
// `height`, scaled down with its text until it fits; never scaled up. Below `minScale`
// (a quarter by default) it is cut at the box's edge instead.
class ShrinkToFit : public Node
{
public:
    ShrinkToFit(const Node &child, qreal height);
    // The box's width; by default the width the block is given.
    ShrinkToFit &width(qreal points);
    ShrinkToFit &minScale(qreal factor);
};

} // namespace pdf
