#pragma once

// Printable documents: a small declarative layout over QPdfWriter.
//
// A document holds flows (content that runs across as many pages as it needs, with a
// header and a footer built per page) and fixed pages (nodes placed in millimetres for
// overprinting pre-printed forms). layout() breaks the pages without painting and says
// where tagged nodes went; toPdf() breaks them the same way and paints them. Both break the
// pages once, keeping for each page only light views of the shared content, then build the
// headers and footers again with the page count (laying out a second time only when that
// changes their height), so memory does not grow with the page count beyond the content.
//
// Example: a header, a table whose heading row repeats on every page, and a footer.
//
//     using namespace Qt::StringLiterals;
//     pdf::Document doc;
//     doc.setTitle(u"Catalog"_s);
//     doc.setFonts(pdf::Fonts::roboto());           // throws AppError when the assets are missing
//     pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(32));
//     flow.setHeader([](const pdf::PageInfo &) {
//         return pdf::Column({pdf::Text(u"CATALOG"_s).size(16).bold(), pdf::VSpace(10)});
//     });
//     flow.setFooter([](const pdf::PageInfo &page) {
//         return pdf::Text(u"Pagina %1 / %2"_s.arg(page.number).arg(page.count)).size(8).align(pdf::Align::End);
//     });
//     pdf::Table table({pdf::TableColumn::fixed(30), pdf::TableColumn::flex()});
//     table.headingStyle(QColor::fromRgb(0xFF0D47A1), Qt::white).zebra(QColor::fromRgb(0xFFFAFAFA));
//     table.heading({u"Nr."_s, u"Nume"_s});
//     for (int i = 0; i < names.size(); ++i)
//         table.row({QString::number(i + 1), names[i]});
//     flow.add(table);
//     QByteArray bytes = doc.toPdf();
//
// A generator that needs the page count inside the content (not only in footers) calls
// layout(), reads pageCount, changes the content and lays out again.

#include "platform/pdf/pdf_layout.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace pdf {

namespace detail {
struct DocumentData;
struct FlowData;
struct FixedPageData;
} // namespace detail

inline constexpr qreal kA4Width = 595.28;
inline constexpr qreal kA4Height = 841.89;
inline constexpr qreal kPointsPerMm = 72.0 / 25.4;

struct PageSetup
{
    QSizeF size = QSizeF(kA4Width, kA4Height);
    QMarginsF margins = QMarginsF(36, 36, 36, 36);

    static PageSetup a4Portrait(qreal margin = 36);
    static PageSetup a4Landscape(qreal margin = 36);
    PageSetup &withMargins(const QMarginsF &m);
};

// The two faces every document is set in. Registered once per distinct font file.
class Fonts
{
public:
    // Regular and bold Roboto from the application's assets.
    static Fonts roboto();
    // Only the regular Roboto: bold text is drawn in the regular face too.
    static Fonts robotoRegularOnly();
    // Regular and bold Noto Sans when the assets ship both, else the Roboto pair: never a
    // face from the web nor a standard PDF face, which lacks ș, ț and ă.
    static Fonts notoSansOrRoboto();
    // TrueType bytes; an empty `bold` draws bold text in the regular face.
    // Throws AppError when a face cannot be read.
    static Fonts fromData(const QByteArray &regular, const QByteArray &bold = {});

    QString regularFamily;
    QString boldFamily;
    bool boldUsesRegular = false;
    int serial = 0;
};

struct PageInfo
{
    int number = 0; // counted from 1 over the whole document
    int count = 0;
};

enum class Pages { All, FirstOnly, FromSecond };

using PageBuilder = std::function<Node(const PageInfo &)>;

class Flow
{
public:
    void add(const Node &node);
    // The header stands at the top margin, the footer at the bottom margin; the body fills
    // what is between. Both are built again for each page.
    void setHeader(PageBuilder builder, Pages pages = Pages::All);
    void setFooter(PageBuilder builder, Pages pages = Pages::All);

private:
    friend struct detail::DocumentData;
    explicit Flow(detail::FlowData *data) : d(data) {}
    detail::FlowData *d;
};

// One page whose nodes are placed in millimetres from its top-left corner, shifted
// by a calibration offset (the printer's drift on a pre-printed form).
class FixedPage
{
public:
    void setOffsetMm(qreal dx, qreal dy);
    // `widthMm` < 0 lays the node at its own width.
    void place(qreal xMm, qreal yMm, const Node &node, qreal widthMm = -1);

private:
    friend struct detail::DocumentData;
    explicit FixedPage(detail::FixedPageData *data) : d(data) {}
    detail::FixedPageData *d;
};

// Where the layout pass put a tagged node, or a run of text.
struct PlacedItem
{
    int page = 0; // from 1
    QRectF rect;  // points from the page's top-left corner
    QString tag;  // empty for a text run
    QString text;
};

struct LayoutInfo
{
    int pageCount = 0;
    QList<QSizeF> pageSizes;
    QList<PlacedItem> items; // filled only when asked for

    QList<PlacedItem> tagged(const QString &tag) const;
    // The text runs of one page in painting order, joined by "\n".
    QString pageText(int page) const;
};

class Document
{
public:
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    void setTitle(const QString &title);
    void setAuthor(const QString &author);
    void setCreator(const QString &creator);
    void setFonts(const Fonts &fonts);

    // Each flow and fixed page starts on a new page; pages follow in the order added.
    Flow &addFlow(const PageSetup &setup = PageSetup());
    FixedPage &addFixedPage(const PageSetup &setup = PageSetup());

    enum class Record { PagesOnly, Items };
    LayoutInfo layout(Record record = Record::PagesOnly) const;
    // Throws AppError when the document cannot be written.
    QByteArray toPdf() const;
    void write(QIODevice *device) const;

private:
    std::unique_ptr<detail::DocumentData> d;
};

} // namespace pdf
