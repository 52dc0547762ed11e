/*
 * Measures, breaks and paints text. A single-span text that fits on one line takes a quick route,
 * using fonts and placed glyphs cached per thread; other text is broken by QTextLayout in
 * TextElement::lines(), which keeps the result for one theme serial and width. Height and painting
 * choose the route by the same test, so that the drawn text matches the measured one. Text too
 * tall for a page is passed on as ranges of those same lines. Plain texts can also gather in the
 * canvas's batch, which has to be flushed before other painting to keep the order.
 */
#include "platform/pdf/detail/elements.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace pdf::detail {

// Supplies the device that fonts are measured against, one per thread. 72 dpi is about 2834.6 dots
// per metre; the setter takes whole numbers, and 2835 rounds back to 72.
const QPaintDevice *measureDevice()
{
    // 72 dpi exactly (logical dpi is rounded from dots per metre).
    thread_local QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

// Ties the font to the measuring device, so that a size in points resolves at 72 dpi and one point
// equals one unit of layout.
QFont deviceFont(const QFont &font)
{
    return QFont(font, measureDevice());
}

namespace {

// Metrics are asked for tens of thousands of times per document; keep the few fonts in use,
// found by theme, size and weight without building a QFont each time.
// A plain text placed glyph by glyph; `direct` is false when it needs Qt's text layout.
struct ShapedText
{
    // While this is false the other fields are not usable: glyphs may already be filled from a
    // failed attempt and width is still 0.
    bool direct = false;
    qreal width = 0;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Serial, size and bold form the key. The font, its metrics and the raw font all come from one
// resolved font, so measuring and drawing agree.
struct MetricsEntry
{
    int serial;
    qreal size;
    bool bold;
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    // Tables repeat the same few texts (grades, classes, places) down thousands of rows:
    // each is shaped once for measuring and drawing alike.
    mutable QHash<QString, ShapedText> shaped;
};

// Entries are held by pointer, so a returned reference survives growth of the vector. It does not
// survive eviction: once 65 entries are held, the next new font drops the oldest, so use the
// reference at once and do not store it.
const MetricsEntry &metricsFor(const Theme &theme, qreal size, bool bold)
{
    thread_local std::vector<std::unique_ptr<MetricsEntry>> cache;
    for (const auto &e : cache)
        if (e->serial == theme.serial && e->size == size && e->bold == bold)
            return *e;
    if (cache.size() > 64)
        cache.erase(cache.begin());
    const QFont resolved = deviceFont(theme.font(size, bold));
    cache.push_back(std::make_unique<MetricsEntry>(MetricsEntry{theme.serial, size, bold, resolved,
                                                                QFontMetricsF(resolved, measureDevice()),
                                                                QRawFont::fromFont(resolved)}));
    return *cache.back();
}

constexpr qreal kScriptScale = 0.65;

// Plain text in one font whose every character has a glyph of its own: placed glyph by glyph
// without the shaper, which is most of the cost of a long table. Anything else (marks that
// combine, characters the font lacks) goes through Qt's text layout.
ShapedText shape(const MetricsEntry &m, const QString &text)
{
    ShapedText out;
    if (!m.raw.isValid())
        return out;
    // Control characters such as tabs are turned away too, along with surrogates, whose two halves
    // make up one character.
    for (QChar c : text)
        if (c.isMark() || c.isSurrogate() || c.unicode() < 0x20)
            return out;
    out.glyphs = m.raw.glyphIndexesForString(text);
    // Equal counts mean one glyph per character, and index 0 is the font's missing glyph. Either
    // failure leaves the text to Qt's layout, which can take glyphs from another font.
    if (out.glyphs.size() != text.size() || out.glyphs.contains(0u))
        return out;
    const QList<QPointF> advances =
        m.raw.advancesForGlyphIndexes(out.glyphs, QRawFont::UseDesignMetrics | QRawFont::KernedAdvances);
    if (advances.size() != out.glyphs.size())
        return out;
    out.positions.reserve(advances.size());
    for (const QPointF &a : advances) {
        // Each glyph sits at the sum of the advances before it: advances of 5, 6 and 4 give
        // positions 0, 5 and 11 and a width of 15.
        out.positions.append(QPointF(out.width, 0));
        out.width += a.x();
    }
    out.direct = true;
    return out;
}

// The reference points into the hash, so a later call that inserts or clears can invalidate it.
// Finish with one text before asking for the next.
const ShapedText &shaped(const MetricsEntry &m, const QString &text)
{
    if (const auto it = m.shaped.constFind(text); it != m.shaped.constEnd())
        return *it;
    // Names and numbers that never repeat would only fill the cache: start it again.
    if (m.shaped.size() >= 4096)
        m.shaped.clear();
    return *m.shaped.insert(text, shape(m, text));
}

qreal plainAdvance(const MetricsEntry &m, const QString &text)
{
    const ShapedText &s = shaped(m, text);
    // Uses the width of the route that drawPlain() will take for the same text, so alignment and
    // drawing match.
    return s.direct ? s.width : m.metrics.horizontalAdvance(text);
}

// The caller sets the pen first, since neither branch chooses a colour. Glyph positions are
// relative to the baseline point.
void drawPlain(QPainter *p, const MetricsEntry &m, const QPointF &baseline, const QString &text)
{
    const ShapedText &s = shaped(m, text);
    if (!s.direct) {
        p->setFont(m.font);
        p->drawText(baseline, text);
        return;
    }
    QGlyphRun run;
    run.setRawFont(m.raw);
    run.setGlyphIndexes(s.glyphs);
    run.setPositions(s.positions);
    p->drawGlyphRun(baseline, run);
}

// Adds a plain text to the canvas's open batch; false when there is none or the text needs
// Qt's layout.
bool batchPlain(Canvas &canvas, const MetricsEntry &m, const QColor &color, const QPointF &baseline,
                const QString &text)
{
    Canvas::TextBatch *batch = canvas.textBatch();
    if (!batch)
        return false;
    const ShapedText &s = shaped(m, text);
    if (!s.direct)
        return false;
    // A glyph run has a single font and colour, so a change of either sends out what has gathered
    // so far.
    if (!batch->glyphs.isEmpty() && (batch->color != color || batch->font != m.raw))
        canvas.flushTextBatch();
    // The first text after a flush sets the font, colour and origin for the whole batch.
    if (batch->glyphs.isEmpty()) {
        batch->font = m.raw;
        batch->color = color;
        batch->origin = baseline;
    }
    // Later texts are stored relative to the first one. With the origin at (10, 20), a text at
    // (60, 35) has its glyphs moved by (50, 15).
    const QPointF shift = baseline - batch->origin;
    batch->glyphs.append(s.glyphs);
    for (const QPointF &at : s.positions)
        batch->positions.append(at + shift);
    return true;
}

// A line under a run of `width` from its baseline, as the font places it.
void underline(QPainter *p, const MetricsEntry &m, const QPointF &baseline, qreal width, const QColor &color)
{
    // The lower limit keeps the line visible for small fonts.
    const qreal thickness = std::max(m.metrics.lineWidth(), 0.5);
    p->fillRect(QRectF(baseline.x(), baseline.y() + m.metrics.underlinePos(), width, thickness), color);
}

// The lines [from, to) of a text that did not fit on one page.
class TextLinesElement final : public Element
{
public:
    // The range must hold at least one line, because height() reads the line before m_to. The
    // indexes mean something only for breaks made at m_width, which is why the width is stored
    // along with them.
    TextLinesElement(std::shared_ptr<TextElement> text, qreal width, int from, int to)
        : m_text(std::move(text)), m_width(width), m_from(from), m_to(to)
    {
    }

    qreal intrinsicWidth(const Theme &theme) override { return m_text->intrinsicWidth(theme); }

    // Ignores the width offered, since breaking at another width would change which lines the
    // range names.
    qreal height(const Theme &theme, qreal) override
    {
        const auto &l = m_text->lines(theme, m_width).lines;
        return l[size_t(m_to - 1)].y + l[size_t(m_to - 1)].height - l[size_t(m_from)].y;
    }

    Split split(const Theme &theme, qreal, qreal available, bool force) override
    {
        const auto &l = m_text->lines(theme, m_width).lines;
        const qreal top = l[size_t(m_from)].y;
        int k = m_from;
        // Stops at the first line whose bottom edge passes the space, measured from the top of
        // this range.
        while (k < m_to && l[size_t(k)].y + l[size_t(k)].height - top <= available + kEpsilon)
            ++k;
        if (k == m_to)
            return {shared_from_this(), nullptr};
        if (k == m_from) {
            if (!force)
                return {nullptr, shared_from_this()};
            // A forced split places one line even if it is too tall, so that every page makes
            // progress.
            k = m_from + 1;
        }
        // Taking that one line may have used up the range, and an empty second range is not
        // allowed.
        if (k == m_to)
            return {shared_from_this(), nullptr};
        return {inherit(std::make_shared<TextLinesElement>(m_text, m_width, m_from, k)),
                inherit(std::make_shared<TextLinesElement>(m_text, m_width, k, m_to))};
    }

protected:
    void paintContent(Canvas &canvas, const QRectF &rect) override
    {
        // Passes the stored width in place of the rectangle's, so that paintLines() finds the
        // breaks the range was cut from.
        m_text->paintLines(canvas, QRectF(rect.x(), rect.y(), m_width, rect.height()), m_from, m_to);
    }

private:
    std::shared_ptr<TextElement> m_text;
    qreal m_width;
    int m_from;
    int m_to;
};

} // namespace

qreal plainTextWidth(const Theme &theme, qreal size, bool bold, const QString &text)
{
    return plainAdvance(metricsFor(theme, size, bold), text);
}

qreal plainLineHeight(const Theme &theme, qreal size, bool bold)
{
    const QFontMetricsF &fm = metricsFor(theme, size, bold).metrics;
    // Leading is left out, which matches the rectangle that paintPlainText() records.
    return fm.ascent() + fm.descent();
}

// Takes the width from the caller, who has measured the text already. Text that the canvas does
// not show is neither drawn nor recorded.
void paintPlainText(Canvas &canvas, const QPointF &topLeft, qreal size, bool bold, const QColor &color,
                    const QString &text, qreal width)
{
    const MetricsEntry &m = metricsFor(canvas.theme(), size, bold);
    const QRectF place(topLeft, QSizeF(width, m.metrics.ascent() + m.metrics.descent()));
    if (!canvas.shows(place))
        return;
    if (QPainter *p = canvas.painter()) {
        const QPointF baseline(topLeft.x(), topLeft.y() + m.metrics.ascent());
        if (!batchPlain(canvas, m, color, baseline, text)) {
            // The text could not join the batch, so whatever waits there is drawn first and the
            // order is kept.
            canvas.flushTextBatch();
            p->setPen(color);
            drawPlain(p, m, baseline, text);
        }
    }
    // Recorded even without a painter, so a pass that draws nothing still collects the text.
    canvas.record({}, place, text);
}

// Draws the gathered glyphs in one call and empties the lists. Empty glyphs are the sign for
// batchPlain() to choose a new font, colour and origin; the batch itself stays open. Without a
// painter the glyphs are just dropped.
void Canvas::flushTextBatch()
{
    if (m_batch.glyphs.isEmpty())
        return;
    if (m_painter) {
        QGlyphRun run;
        run.setRawFont(m_batch.font);
        run.setGlyphIndexes(m_batch.glyphs);
        run.setPositions(m_batch.positions);
        m_painter->setPen(m_batch.color);
        m_painter->drawGlyphRun(m_batch.origin, run);
    }
    m_batch.glyphs.clear();
    m_batch.positions.clear();
}

void Canvas::endTextBatch()
{
    flushTextBatch();
    // The depth stops at 0, so an unmatched call only flushes.
    if (m_batchDepth > 0)
        --m_batchDepth;
}

// Tests the content only. Callers must also check that the text fits the width before they treat
// it as one line.
bool TextElement::isSimple() const
{
    return spans.size() == 1 && spans[0].shift == 0 && !spans[0].text.contains(u'\n');
}

QString TextElement::joined() const
{
    QString s;
    for (const SpanData &span : spans)
        s += span.text;
    // QTextLayout breaks lines at this separator. One character replaces one, so the span offsets
    // into the joined text stay right.
    s.replace(u'\n', QChar::LineSeparator);
    return s;
}

namespace {

// Values set on the span win over the style. A shift up or down also shrinks the font: size 12
// becomes 7.8. If no positive size results, 10 is used.
const MetricsEntry &spanMetrics(const Theme &theme, const TextStyleData &style, const SpanData &span)
{
    qreal size = span.size > 0 ? span.size : style.size;
    if (span.shift != 0)
        size *= kScriptScale;
    return metricsFor(theme, size > 0 ? size : 10, span.bold >= 0 ? span.bold != 0 : style.bold);
}

} // namespace

qreal TextElement::intrinsicWidth(const Theme &theme)
{
    if (m_intrinsicSerial == theme.serial)
        return m_intrinsic;
    if (spans.empty()) {
        m_intrinsic = 0;
    } else if (isSimple()) {
        // Spacing is counted after every letter, the last included, just as painting advances:
        // five letters spaced by 1.5 add 7.5.
        m_intrinsic = plainAdvance(spanMetrics(theme, style, spans[0]), spans[0].text)
            + style.letterSpacing * qreal(spans[0].text.size());
    } else {
        // At this width practically only the text's own line breaks end a line. The call also
        // replaces the cached lines, so references from an earlier lines() call now see this
        // layout.
        const Lines &l = lines(theme, 1e6);
        m_intrinsic = 0;
        for (const Line &line : l.lines)
            m_intrinsic = std::max(m_intrinsic, line.width);
    }
    m_intrinsicSerial = theme.serial;
    return m_intrinsic;
}

// Keeps a single result. The returned reference is to that cache, and a call with another width or
// theme overwrites it. m_joined is set here as well, because the runs are stored as offsets into
// it.
const TextElement::Lines &TextElement::lines(const Theme &theme, qreal width)
{
    if (m_lines.themeSerial == theme.serial && m_lines.width == width)
        return m_lines;
    m_lines = Lines();
    m_lines.themeSerial = theme.serial;
    m_lines.width = width;
    if (spans.empty())
        return m_lines;

    m_joined = joined();
    std::vector<QFont> fonts;
    fonts.reserve(spans.size());
    QList<QTextLayout::FormatRange> formats;
    int pos = 0;
    for (const SpanData &span : spans) {
        fonts.push_back(spanMetrics(theme, style, span).font);
        QTextLayout::FormatRange range;
        range.start = pos;
        range.length = int(span.text.size());
        range.format.setFont(fonts.back());
        formats.append(range);
        pos += int(span.text.size());
    }
    QTextLayout layout(m_joined, fonts.front(), measureDevice());
    layout.setFormats(formats);
    QTextOption option;
    // A word wider than the line is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
        // Keeps the line width positive when a column has shrunk to nothing.
        tl.setLineWidth(std::max(width, 1.0));
        Line line;
        const qreal natural = tl.ascent() + tl.descent();
        line.height = natural * style.lineHeight;
        // Extra line height is shared equally above and below the text. With ascent 9, descent 3
        // and a factor of 1.5, the height is 18 and the baseline lies at 9 + 3 = 12.
        line.ascent = tl.ascent() + (line.height - natural) / 2;
        line.y = y;
        line.width = tl.naturalTextWidth();
        const int ls = tl.textStart();
        const int le = ls + tl.textLength();
        int spanStart = 0;
        for (size_t s = 0; s < spans.size(); ++s) {
            const int spanEnd = spanStart + int(spans[s].text.size());
            // Cuts the line at span borders. A line covering 10 to 30 over spans 0 to 15 and 15 to
            // 40 gives runs of 5 and 15 characters; spans outside the line give none.
            const int a = std::max(ls, spanStart);
            const int b = std::min(le, spanEnd);
            if (a < b)
                line.runs.push_back(Run{int(s), a, b - a, tl.cursorToX(a)});
            spanStart = spanEnd;
        }
        y += line.height;
        m_lines.lines.push_back(std::move(line));
    }
    layout.endLayout();
    if (style.lineSpacing > 0)
        for (size_t i = 1; i < m_lines.lines.size(); ++i)
            m_lines.lines[i].y += qreal(i) * style.lineSpacing;

    if (style.maxLines > 0 && int(m_lines.lines.size()) > style.maxLines && !style.ellipsis) {
        m_lines.lines.resize(size_t(style.maxLines));
    } else if (style.maxLines > 0 && int(m_lines.lines.size()) > style.maxLines) {
        m_lines.lines.resize(size_t(style.maxLines));
        Line &last = m_lines.lines.back();
        // The last line kept is rebuilt from its own start to the end of the text, in the font of
        // its first run only.
        const int start = last.runs.empty() ? 0 : last.runs.front().start;
        const int span = last.runs.empty() ? 0 : last.runs.front().span;
        QString rest = m_joined.mid(start);
        rest.replace(QChar::LineSeparator, u' ');
        const QFontMetricsF &fm = spanMetrics(theme, style, spans[size_t(span)]).metrics;
        // The ellipsis is added before shortening, because the remaining text may fit, as with
        // short lines after a break, and must still show that something was cut.
        last.elided = fm.elidedText(rest.trimmed() + QChar(0x2026), Qt::ElideRight, width);
        if (!last.elided.endsWith(QChar(0x2026)))
            last.elided = fm.elidedText(rest.trimmed(), Qt::ElideRight, width);
        // One run of length 0 carries the position and the span for the style; paintLines() takes
        // the words from elided instead.
        last.runs = {Run{span, start, 0, 0}};
        last.width = fm.horizontalAdvance(last.elided);
    }
    // Read after spacing and cutting, so dropped lines add no height.
    m_lines.height = m_lines.lines.empty() ? 0 : m_lines.lines.back().y + m_lines.lines.back().height;
    return m_lines;
}

qreal TextElement::height(const Theme &theme, qreal width)
{
    if (spans.empty())
        return 0;
    // paintContent() makes the same test. Change both together, or text could be drawn on a
    // different number of lines than was measured.
    if (isSimple() && intrinsicWidth(theme) <= width + kEpsilon) {
        const QFontMetricsF &fm = spanMetrics(theme, style, spans[0]).metrics;
        return (fm.ascent() + fm.descent()) * style.lineHeight;
    }
    return lines(theme, width).height;
}

Split TextElement::split(const Theme &theme, qreal width, qreal available, bool force)
{
    const qreal h = height(theme, width);
    if (h <= available + kEpsilon)
        return {shared_from_this(), nullptr};
    if (keepTogether && !force)
        return {nullptr, shared_from_this()};
    const auto &l = lines(theme, width).lines;
    // A single line offers no place to cut, so the general rule for unbreakable elements decides.
    if (l.size() < 2)
        return unbreakableSplit(theme, width, available, force);
    // The pieces hold the text by shared pointer, which keeps it and its cached lines available
    // for later pages.
    auto self = std::static_pointer_cast<TextElement>(shared_from_this());
    auto all = std::make_shared<TextLinesElement>(self, width, 0, int(l.size()));
    return all->split(theme, width, available, force);
}

void TextElement::paintContent(Canvas &canvas, const QRectF &rect)
{
    if (spans.empty())
        return;
    if (isSimple() && intrinsicWidth(canvas.theme()) <= rect.width() + kEpsilon) {
        const MetricsEntry &m = spanMetrics(canvas.theme(), style, spans[0]);
        const qreal natural = m.metrics.ascent() + m.metrics.descent();
        const qreal lineHeight = natural * style.lineHeight;
        // m_intrinsic is current here, because the test above has just called intrinsicWidth() for
        // this theme.
        const qreal x = rect.x() + alignOffset(style.align, rect.width() - m_intrinsic);
        const qreal baseline = rect.y() + m.metrics.ascent() + (lineHeight - natural) / 2;
        const QRectF place(x, rect.y(), m_intrinsic, lineHeight);
        if (!canvas.shows(place))
            return;
        if (QPainter *p = canvas.painter()) {
            const QColor color = spans[0].color.isValid() ? spans[0].color : style.color;
            p->setPen(color);
            if (style.letterSpacing != 0) {
                // Tracked labels go letter by letter (Qt drops a font's spacing at 72 dpi).
                qreal at = x;
                for (const QChar c : spans[0].text) {
                    drawPlain(p, m, QPointF(at, baseline), QString(c));
                    // Advances by the letter's own width plus the spacing, the same two parts that
                    // make up the intrinsic width.
                    at += plainAdvance(m, QString(c)) + style.letterSpacing;
                }
            } else {
                drawPlain(p, m, QPointF(x, baseline), spans[0].text);
            }
            if (spans[0].underline >= 0 ? spans[0].underline != 0 : style.underline)
                underline(p, m, QPointF(x, baseline), m_intrinsic, color);
        }
        canvas.record({}, place, spans[0].text);
        return;
    }
    const auto &l = lines(canvas.theme(), rect.width()).lines;
    paintLines(canvas, rect, 0, int(l.size()));
}

// Paints lines [from, to) with the first at the top of the rectangle. The rectangle's width has to
// be the one the range was made for; a range beyond the lines found paints nothing.
void TextElement::paintLines(Canvas &canvas, const QRectF &rect, int from, int to)
{
    const Theme &theme = canvas.theme();
    const Lines &all = lines(theme, rect.width());
    if (from >= to || to > int(all.lines.size()))
        return;
    QPainter *p = canvas.painter();
    const qreal top = all.lines[size_t(from)].y;
    for (int i = from; i < to; ++i) {
        const Line &line = all.lines[size_t(i)];
        const qreal x0 = rect.x() + alignOffset(style.align, rect.width() - line.width);
        const qreal y = rect.y() + line.y - top;
        const qreal baseline = y + line.ascent;
        QString lineText;
        int kept = 0;
        int dropped = 0;
        for (size_t r = 0; r < line.runs.size(); ++r) {
            const Run &run = line.runs[r];
            const SpanData &span = spans[size_t(run.span)];
            QString text = line.elided.isEmpty() ? m_joined.mid(run.start, run.length) : line.elided;
            text.remove(QChar::LineSeparator);
            if (text.isEmpty())
                continue;
            const MetricsEntry &m = spanMetrics(theme, style, span);
            const bool underlined = span.underline >= 0 ? span.underline != 0 : style.underline;
            qreal runWidth = 0;
            // The run's width is worked out only for clipping or underlining, which saves
            // measuring in the common case.
            if (canvas.clipped() || underlined) {
                // The blank that ends a wrapped line is not underlined.
                QString inked = text;
                while (!inked.isEmpty() && inked.back().isSpace())
                    inked.chop(1);
                runWidth = inked.isEmpty() ? 0
                    : r + 1 < line.runs.size() ? line.runs[r + 1].x - run.x
                                               : m.metrics.horizontalAdvance(inked);
            }
            // A blank run has no width, so it gets a sliver to keep its rectangle from being empty
            // in the test.
            if (canvas.clipped() && !canvas.shows(QRectF(x0 + run.x, y, std::max(runWidth, 0.01), line.height))) {
                ++dropped;
                continue;
            }
            ++kept;
            lineText += text;
            if (!p)
                continue;
            const qreal baseSize = span.size > 0 ? span.size : style.size;
            qreal shift = 0;
            if (span.shift > 0)
                shift = -baseSize * 0.35;
            else if (span.shift < 0)
                shift = baseSize * 0.15;
            const QColor color = span.color.isValid() ? span.color : style.color;
            p->setFont(m.font);
            p->setPen(color);
            p->drawText(QPointF(x0 + run.x, baseline + shift), text);
            if (underlined && runWidth > 0)
                underline(p, m, QPointF(x0 + run.x, baseline + shift), runWidth, color);
        }
        // Skips the record when clipping removed all the text of a line. A blank line dropped
        // nothing and is still recorded, with empty text.
        if (dropped > 0 && kept == 0)
            continue;
        canvas.record({}, QRectF(x0, y, line.width, line.height), lineText);
    }
}

} // namespace pdf::detail
