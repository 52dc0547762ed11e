/*
 * Lays documents out into pages and writes them as PDF. A document holds sections in order, each
 * either a flow, whose body is split over as many pages as it needs, or a single fixed page.
 * Layout yields one frame per page with its elements and rectangles; headers and footers are then
 * built again with the page count, and the layout is repeated only if one of them changes height.
 * The layout query and the PDF writer share this path and differ in the canvas they paint the
 * frames on. Registered fonts are shared by the whole process behind one mutex.
 */
#include "platform/pdf/pdf_document.h"

#include "platform/pdf/detail/elements.h"
#include "platform/system/app_error.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace pdf {

// --- Page setup and fonts ------------------------------------------------------------

PageSetup PageSetup::a4Portrait(qreal margin)
{
    return PageSetup{QSizeF(kA4Width, kA4Height), QMarginsF(margin, margin, margin, margin)};
}

PageSetup PageSetup::a4Landscape(qreal margin)
{
    return PageSetup{QSizeF(kA4Height, kA4Width), QMarginsF(margin, margin, margin, margin)};
}

PageSetup &PageSetup::withMargins(const QMarginsF &m)
{
    margins = m;
    return *this;
}

namespace {

QMutex &fontMutex()
{
    static QMutex m;
    return m;
}

// Registers each distinct font file once, however many documents ask for it.
QString registerFont(const QByteArray &bytes)
{
    static QHash<QByteArray, QString> families;
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // Held from the lookup to the insert, so two threads bringing the same new bytes cannot both
    // register them. The hash above touches nothing shared and stays outside the lock.
    QMutexLocker lock(&fontMutex());
    if (const auto it = families.constFind(key); it != families.constEnd())
        return *it;
    // Empty data gets the id of a failed registration without asking Qt. Either way the function
    // throws and stores nothing, so a later call with the same bytes tries again.
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty())
        throw AppError(u"Fontul documentului nu a putut fi încărcat."_s);
    families.insert(key, names.first());
    return names.first();
}

// Gives each distinct key a number that stays the same for the life of the process. Fonts with the
// same families and the same bold flag therefore share a serial.
int themeSerial(const QString &key)
{
    static QHash<QString, int> serials;
    QMutexLocker lock(&fontMutex());
    if (const auto it = serials.constFind(key); it != serials.constEnd())
        return *it;
    // Entries are never removed, so the size plus one is always unused: the first key gets 1, the
    // second 2.
    const int serial = int(serials.size()) + 1;
    serials.insert(key, serial);
    return serial;
}

QByteArray readAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"Fontul documentului nu a putut fi citit (%1)."_s.arg(path));
    return file.readAll();
}

} // namespace

Fonts Fonts::fromData(const QByteArray &regular, const QByteArray &bold)
{
    Fonts f;
    f.regularFamily = registerFont(regular);
    // The flag goes into the serial's key because family names alone are ambiguous: if both files
    // report the family X the key is X|X|0, while X without a bold file gives X|X|1.
    f.boldUsesRegular = bold.isEmpty();
    f.boldFamily = f.boldUsesRegular ? f.regularFamily : registerFont(bold);
    f.serial = themeSerial(f.regularFamily + u'|' + f.boldFamily + (f.boldUsesRegular ? u"|1"_s : u"|0"_s));
    return f;
}

Fonts Fonts::roboto()
{
    return fromData(readAsset(u":/assets/fonts/Roboto.ttf"_s), readAsset(u":/assets/fonts/Roboto-Bold.ttf"_s));
}

Fonts Fonts::robotoRegularOnly()
{
    return fromData(readAsset(u":/assets/fonts/Roboto.ttf"_s));
}

Fonts Fonts::notoSansOrRoboto()
{
    const QString regular = u":/assets/fonts/NotoSans-Regular.ttf"_s;
    const QString bold = u":/assets/fonts/NotoSans-Bold.ttf"_s;
    // Both weights must be present, since readAsset() throws for a file it cannot open.
    if (QFile::exists(regular) && QFile::exists(bold))
        return fromData(readAsset(regular), readAsset(bold));
    return roboto();
}

// --- Layout results ------------------------------------------------------------------

QList<PlacedItem> LayoutInfo::tagged(const QString &tag) const
{
    QList<PlacedItem> out;
    for (const PlacedItem &item : items)
        if (item.tag == tag)
            out.append(item);
    return out;
}

// Joins the untagged items of one page, counted from 1, in the order they were recorded. Only a
// layout made with Record::Items fills the list; otherwise the text is empty.
QString LayoutInfo::pageText(int page) const
{
    QStringList lines;
    for (const PlacedItem &item : items)
        if (item.page == page && item.tag.isEmpty())
            lines.append(item.text);
    return lines.join(u'\n');
}

namespace detail {

struct FlowData
{
    PageSetup setup;
    std::shared_ptr<ColumnElement> body = std::make_shared<ColumnElement>();
    PageBuilder header;
    PageBuilder footer;
    Pages headerPages = Pages::All;
    Pages footerPages = Pages::All;
};

struct FixedPageData
{
    PageSetup setup;
    // Offset in millimetres, added to the items only when they are painted, so it can be set
    // before or after placing them.
    qreal dx = 0;
    qreal dy = 0;
    struct Item
    {
        ElementPtr element;
        qreal x;
        qreal y;
        // Millimetres; a negative value asks for the element's intrinsic width at paint time.
        qreal width;
    };
    std::vector<Item> items;
};

// What one page holds once the flow is broken: painted, then forgotten.
struct PageFrame
{
    int number = 0;
    QSizeF size;
    ElementPtr header;
    QRectF headerRect;
    // Null when no piece of the flow could be placed on this page, and on fixed pages.
    ElementPtr body;
    QRectF bodyRect;
    ElementPtr footer;
    QRectF footerRect;
    // Borrowed from the section, like the flow pointer below, so a frame must not outlive the
    // document's data. One of the two is set, never both.
    const FixedPageData *fixed = nullptr;
    const FlowData *flow = nullptr;
    // Kept in the frame so that numberFrames() can repeat the wants() test after the layout has
    // finished.
    bool firstOfFlow = false;
};

using PageSink = std::function<void(const PageFrame &)>;

struct DocumentData
{
    QString title;
    QString author;
    QString creator;
    Fonts fonts;
    bool fontsSet = false;

    // Either the flow and its handle are filled or the fixed page and its handle; run() tells them
    // apart by testing the flow pointer.
    struct Section
    {
        std::unique_ptr<FlowData> flow;
        std::unique_ptr<FixedPageData> fixed;
        std::unique_ptr<Flow> flowHandle;
        std::unique_ptr<FixedPage> fixedHandle;
    };
    std::vector<Section> sections;

    Flow &addFlow(const PageSetup &setup)
    {
        Section s;
        s.flow = std::make_unique<FlowData>();
        s.flow->setup = setup;
        s.flowHandle.reset(new Flow(s.flow.get()));
        sections.push_back(std::move(s));
        // The vector may move its sections as it grows, but the handle and the data it points to
        // are separate heap objects, so the returned reference stays valid while the document
        // lives.
        return *sections.back().flowHandle;
    }

    FixedPage &addFixedPage(const PageSetup &setup)
    {
        Section s;
        s.fixed = std::make_unique<FixedPageData>();
        s.fixed->setup = setup;
        s.fixedHandle.reset(new FixedPage(s.fixed.get()));
        sections.push_back(std::move(s));
        return *sections.back().fixedHandle;
    }

    Theme theme() const
    {
        // Without setFonts() the Roboto files are read again on each call, though registerFont()
        // recognises their bytes and does not register them twice.
        const Fonts f = fontsSet ? fonts : Fonts::roboto();
        return Theme{f.regularFamily, f.boldFamily, f.boldUsesRegular, f.serial};
    }

    static bool wants(Pages pages, bool firstOfFlow)
    {
        // For anything but All, two booleans are compared: FirstOnly matches the first page of a
        // flow, and the remaining choice matches the pages after it.
        return pages == Pages::All || (pages == Pages::FirstOnly) == firstOfFlow;
    }

    // Cuts one flow into pages and returns how many it made. Each round builds the header and
    // footer, gives the body the height they leave, takes one piece with split() and hands the
    // frame to the sink. Only the local pointer to the rest advances; the flow keeps its full
    // body, so a second run can start from the beginning.
    int paginateFlow(const Theme &theme, FlowData &flow, int firstNumber, int count, const PageSink &sink) const
    {
        const PageSetup &setup = flow.setup;
        // Margins wider than the page would give a negative width: a page 200 wide with 120 on
        // either side comes to -40 and is raised to 1.
        const qreal width = std::max(1.0, setup.size.width() - setup.margins.left() - setup.margins.right());
        ElementPtr rest = flow.body;
        int pages = 0;
        // A flow yields at least one page, even with an empty body, so its header and footer still
        // appear.
        while (rest || pages == 0) {
            PageFrame frame;
            frame.number = firstNumber + pages;
            frame.size = setup.size;
            frame.flow = &flow;
            frame.firstOfFlow = pages == 0;
            const PageInfo info{frame.number, count};
            if (flow.header && wants(flow.headerPages, pages == 0))
                frame.header = flow.header(info).element();
            if (flow.footer && wants(flow.footerPages, pages == 0))
                frame.footer = flow.footer(info).element();
            const qreal headerH = frame.header ? frame.header->height(theme, width) : 0;
            const qreal footerH = frame.footer ? frame.footer->height(theme, width) : 0;
            const qreal top = setup.margins.top();
            const qreal bottom = setup.size.height() - setup.margins.bottom();
            // Headers and footers that eat the page still leave the body room to advance.
            const qreal bodyH = std::max(36.0, bottom - top - headerH - footerH);
            frame.headerRect = QRectF(setup.margins.left(), top, width, headerH);
            frame.bodyRect = QRectF(setup.margins.left(), top + headerH, width, bodyH);
            // Hung upwards from the bottom margin, so the footer's place does not depend on how
            // far the body reaches.
            frame.footerRect = QRectF(setup.margins.left(), bottom - footerH, width, footerH);

            // A split can consume part of the flow without giving anything to paint. The same page
            // then tries again with what is left, instead of going out empty; the limit of 8 keeps
            // this from looping for ever.
            for (int attempt = 0; rest && attempt < 8; ++attempt) {
                Split s = rest->split(theme, width, bodyH, true);
                // Nothing placed and the very same element returned means no progress, so
                // sliceOf() gets the chance to fill in the split instead.
                if (!s.first && s.rest == rest)
                    sliceOf(rest, theme, width, bodyH, &s);
                rest = s.rest;
                if (s.first) {
                    frame.body = s.first;
                    break;
                }
            }
            ++pages;
            if (sink)
                sink(frame);
            // Nothing left but empty space (a closing page break): no blank page.
            if (rest && rest->height(theme, width) <= kEpsilon)
                rest.reset();
        }
        return pages;
    }

    // Numbers the pages from 1 across all sections and returns the total. A flow of 3 pages, a
    // fixed page and a flow of 2 get 1 to 3, 4, and 5 to 6, and the result is 6. The count given
    // is only passed on to the header and footer builders.
    int run(const Theme &theme, int count, const PageSink &sink) const
    {
        int number = 1;
        for (const Section &s : sections) {
            if (s.flow) {
                number += paginateFlow(theme, *s.flow, number, count, sink);
            } else {
                if (sink) {
                    PageFrame frame;
                    frame.number = number;
                    frame.size = s.fixed->setup.size;
                    frame.fixed = s.fixed.get();
                    sink(frame);
                }
                ++number;
            }
        }
        return number - 1;
    }

    // The document laid out once, the page count still unknown to headers and footers.
    std::vector<PageFrame> frames(const Theme &theme) const
    {
        std::vector<PageFrame> out;
        run(theme, 0, [&out](const PageFrame &frame) { out.push_back(frame); });
        return out;
    }

    // Builds headers and footers again now that the page count is known. False when one of
    // them comes out at another height: the bodies would move, so the flows must be laid out
    // again with the count.
    bool numberFrames(const Theme &theme, std::vector<PageFrame> &frames) const
    {
        const int count = int(frames.size());
        // True when there is nothing to rebuild or the new element is exactly as high as the space
        // reserved. A footer that took one line with the count 0 and wraps to two with 120 gives
        // false. The new element is stored in the frame even then, which does no harm because
        // numberedPages() drops those frames.
        const auto rebuilt = [&](const PageBuilder &builder, Pages pages, const PageFrame &frame, const QRectF &rect,
                                 ElementPtr *into) {
            if (!builder || !wants(pages, frame.firstOfFlow))
                return true;
            *into = builder(PageInfo{frame.number, count}).element();
            return (*into ? (*into)->height(theme, rect.width()) : 0) == rect.height();
        };
        for (PageFrame &frame : frames) {
            // Fixed pages carry no header or footer, so the count cannot change them.
            if (!frame.flow)
                continue;
            const FlowData &flow = *frame.flow;
            if (!rebuilt(flow.header, flow.headerPages, frame, frame.headerRect, &frame.header)
                || !rebuilt(flow.footer, flow.footerPages, frame, frame.footerRect, &frame.footer))
                return false;
        }
        return true;
    }

    // Every page with its final headers and footers, in order: the frames laid out once, or
    // the flows laid out again with the count when numberFrames() refused them.
    struct NumberedPages
    {
        // Empty when laidOnce is false.
        std::vector<PageFrame> frames;
        int count = 0;
        bool laidOnce = true;
    };

    NumberedPages numberedPages(const Theme &theme) const
    {
        NumberedPages out{frames(theme)};
        out.count = int(out.frames.size());
        // On refusal only the page count survives from the first pass; forEachPage() feeds it to
        // the second.
        if (!numberFrames(theme, out.frames)) {
            out.frames.clear();
            out.laidOnce = false;
        }
        return out;
    }

    // Hands the pages to the sink in order. When the flows have to be laid out again, that happens
    // inside this call and each frame lives only until the sink returns, so a sink must copy what
    // it wants to keep.
    void forEachPage(const Theme &theme, const NumberedPages &pages, const PageSink &sink) const
    {
        if (!pages.laidOnce) {
            run(theme, pages.count, sink);
            return;
        }
        for (const PageFrame &frame : pages.frames)
            sink(frame);
    }

    // Paints in a fixed order, so where areas overlap the footer lies over the body and the body
    // over the header. The frame of a fixed page has none of these and goes straight to its items,
    // painted in the order they were placed.
    static void paintFrame(Canvas &canvas, const Theme &theme, const PageFrame &frame)
    {
        if (frame.header)
            frame.header->paint(canvas, frame.headerRect);
        // The body is given its own height and not the whole room: a last piece 100 high in a
        // space of 700 is painted 100 high, not stretched.
        if (frame.body)
            frame.body->paint(canvas, QRectF(frame.bodyRect.topLeft(),
                                             QSizeF(frame.bodyRect.width(), frame.body->height(theme, frame.bodyRect.width()))));
        if (frame.footer)
            frame.footer->paint(canvas, frame.footerRect);
        if (frame.fixed) {
            const FixedPageData &f = *frame.fixed;
            for (const FixedPageData::Item &item : f.items) {
                // Given widths and positions are in millimetres and are scaled to points; the
                // intrinsic width is used as it comes. An item at x 10 with an offset of 2 starts
                // 12 mm from the left edge.
                const qreal w = item.width >= 0 ? item.width * kPointsPerMm : item.element->intrinsicWidth(theme);
                const QPointF at((item.x + f.dx) * kPointsPerMm, (item.y + f.dy) * kPointsPerMm);
                item.element->paint(canvas, QRectF(at, QSizeF(w, item.element->height(theme, w))));
            }
        }
    }
};

} // namespace detail

using namespace detail;

// --- Flow and fixed pages ------------------------------------------------------------

void Flow::add(const Node &node)
{
    if (node.isNull())
        return;
    d->body->kids().items.push_back(node.element());
    d->body->seal();
}

void Flow::setHeader(PageBuilder builder, Pages pages)
{
    // The builder is stored and called during each layout, first with a page count of 0 and then
    // with the real one. Whatever it captures must live as long as the document is laid out or
    // written, and it should not rely on being called once per page.
    d->header = std::move(builder);
    d->headerPages = pages;
}

void Flow::setFooter(PageBuilder builder, Pages pages)
{
    d->footer = std::move(builder);
    d->footerPages = pages;
}

void FixedPage::setOffsetMm(qreal dx, qreal dy)
{
    d->dx = dx;
    d->dy = dy;
}

void FixedPage::place(qreal xMm, qreal yMm, const Node &node, qreal widthMm)
{
    if (!node.isNull())
        d->items.push_back({node.element(), xMm, yMm, widthMm});
}

// --- Document ------------------------------------------------------------------------

Document::Document() : d(std::make_unique<DocumentData>()) {}
Document::~Document() = default;

void Document::setTitle(const QString &title) { d->title = title; }
void Document::setAuthor(const QString &author) { d->author = author; }
void Document::setCreator(const QString &creator) { d->creator = creator; }

void Document::setFonts(const Fonts &fonts)
{
    d->fonts = fonts;
    // From here on theme() uses these fonts and no longer loads Roboto.
    d->fontsSet = true;
}

Flow &Document::addFlow(const PageSetup &setup) { return d->addFlow(setup); }
FixedPage &Document::addFixedPage(const PageSetup &setup) { return d->addFixedPage(setup); }

// Goes through the pages without writing a PDF. Page count and sizes are filled in either way; the
// frames are painted only for Record::Items, on a canvas that has no painter but a list to record
// into.
LayoutInfo Document::layout(Record record) const
{
    const Theme theme = d->theme();
    LayoutInfo info;
    const DocumentData::NumberedPages pages = d->numberedPages(theme);
    info.pageCount = pages.count;
    d->forEachPage(theme, pages, [&](const PageFrame &frame) {
        info.pageSizes.append(frame.size);
        if (record == Record::Items) {
            Canvas canvas(theme, nullptr, &info.items, frame.number);
            DocumentData::paintFrame(canvas, theme, frame);
        }
    });
    return info;
}

namespace {

// Encodes text as a hexadecimal PDF string: the byte order mark FEFF, then four digits per UTF-16
// unit. The letters A and ă become <FEFF00410103>. Brackets and backslashes need no escaping this
// way, and a character beyond U+FFFF comes out as its surrogate pair.
QByteArray pdfText(const QString &s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// QPdfWriter has no author field: add one with an incremental update, which leaves
// every byte offset of the original file valid.
QByteArray withInfo(const QByteArray &pdf, const QString &title, const QString &author, const QString &creator)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // Whenever an expected part is missing, here or below, the file is returned unchanged: still a
    // valid PDF, only without the author.
    if (trailerAt < 0 || startAt < 0)
        return pdf;
    // Searching only between the two keywords keeps /Size and /Root entries of other objects from
    // matching.
    const QByteArray trailer = pdf.mid(trailerAt, startAt - trailerAt);
    const QRegularExpression sizeRe(u"/Size\\s+(\\d+)"_s);
    const QRegularExpression rootRe(u"/Root\\s+(\\d+\\s+\\d+\\s+R)"_s);
    const QRegularExpression prevRe(u"startxref\\s+(\\d+)"_s);
    const QString trailerText = QString::fromLatin1(trailer);
    const auto size = sizeRe.match(trailerText);
    const auto root = rootRe.match(trailerText);
    const auto prev = prevRe.match(QString::fromLatin1(pdf.mid(startAt)));
    if (!size.hasMatch() || !root.hasMatch() || !prev.hasMatch())
        return pdf;
    // /Size is one more than the highest object number, so it is itself the first free one. With
    // /Size 42 the new object becomes 42 and the new trailer says 43.
    const int object = size.captured(1).toInt();
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    // Measured right before the object is appended, because the cross-reference entry must point
    // at its first byte.
    const qsizetype objectAt = out.size();
    // The new trailer's /Info points here and replaces the writer's own dictionary as a whole, so
    // title, creator, producer and date are written again along with the author.
    out += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(title) + "\n/Author " + pdfText(author)
        + "\n/Creator " + pdfText(creator) + "\n/Producer " + pdfText(u"Qt "_s + QString::fromLatin1(qVersion()))
        + "\n/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss"_s).toLatin1()
        + "Z)\n>>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // Cross-reference entries have a fixed length of 20 bytes, hence the offset padded to ten
    // digits and the space before each line end: 51234 is written as 0000051234.
    out += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(object) + " 1\n"
        + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    // /Prev holds the offset of the earlier cross-reference table, through which readers find all
    // the objects that were not added here.
    out += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1()
        + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + prev.captured(1).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

// Qt's PDF engine compresses each page through two buffers of 10 MB (16 MiB once rounded up)
// that it allocates and frees again. Under glibc's default thresholds every page maps them
// afresh and hands them back, which costs more than drawing the page. The ceilings that
// glibc's own adjustment reaches (32 MiB, trim at twice that) keep them in the heap; they are
// barely touched, so little of it is resident. Set once, at the first document written.
void keepPdfBuffersInHeap()
{
#if defined(__GLIBC__)
    // A static local is initialised once even if several threads arrive together. The settings
    // apply to the whole process and switch off glibc's own adjustment of these thresholds.
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

// Qt describes a sheet upright and turns it through the orientation, so a wide size is transposed
// first: 842 × 595 becomes 595 × 842 with Landscape. ExactMatch keeps an unusual size from
// snapping to a similar standard one. The margins are zero because the frames' rectangles already
// include them.
QPageLayout pageLayout(const QSizeF &size)
{
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

// Lays the document out, paints each frame onto a page in memory and adds the author afterwards if
// there is one. It throws instead of returning a partial file.
QByteArray Document::toPdf() const
{
    keepPdfBuffersInHeap();
    const Theme theme = d->theme();
    const DocumentData::NumberedPages pages = d->numberedPages(theme);
    QByteArray bytes;
    // Growing the output a write at a time copies it over and over; pages run to a few KiB.
    bytes.reserve(qsizetype(pages.count) * 6 * 1024 + 256 * 1024);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and then the writer before the buffer is closed and
        // its bytes are used.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the frames' rectangles need no
        // scaling.
        writer.setResolution(72);
        writer.setTitle(d->title);
        writer.setCreator(d->creator);
        QPainter painter;
        bool failed = false;
        d->forEachPage(theme, pages, [&](const PageFrame &frame) {
            // The sink cannot stop the loop, so after a failure the remaining pages pass through
            // here unpainted and the exception is thrown once at the end.
            if (failed)
                return;
            // Must come before begin() or newPage(), as the size applies to the page being
            // started. This is what lets sections of different sizes share one file.
            writer.setPageLayout(pageLayout(frame.size));
            // Beginning the painter opens the first page by itself; calling newPage() for that one
            // too would leave a blank page in front.
            if (!painter.isActive()) {
                if (!painter.begin(&writer)) {
                    failed = true;
                    return;
                }
            } else if (!writer.newPage()) {
                failed = true;
                return;
            }
            painter.setRenderHint(QPainter::Antialiasing);
            Canvas canvas(theme, &painter, nullptr, frame.number);
            DocumentData::paintFrame(canvas, theme, frame);
        });
        // A document without sections never starts the painter, so it ends in this error as well.
        if (failed || !painter.isActive() || !painter.end())
            throw AppError(u"Documentul PDF nu a putut fi scris."_s);
    }
    buffer.close();
    if (d->author.isEmpty())
        return bytes;
    return withInfo(bytes, d->title, d->author, d->creator);
}

void Document::write(QIODevice *device) const
{
    // Everything is built in memory first, so a failure in fonts or painting leaves the device
    // untouched. A missing device or a short write throws.
    const QByteArray bytes = toPdf();
    if (!device || device->write(bytes) != bytes.size())
        throw AppError(u"Documentul PDF nu a putut fi scris."_s);
}

} // namespace pdf
