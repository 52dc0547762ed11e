/*
 * Lays out small documents through the pdf builders and checks the geometry and text they give,
 * without writing a file. A test fills a Flow or a FixedPage, calls layout with Record::Items, and
 * reads the returned LayoutInfo: the page count, the text of a page, and the placed items with
 * their rectangles. A tag put on a node is how a test finds that node's rectangle again. Measures
 * are in points unless a name says millimetres, and most expected values are worked out from the
 * 32-point margins.
 */
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

// A flow with the usual footer, ready for content.
struct Fixture
{
    Document doc;
    // Points into doc and is not owned here, so it is good for as long as the fixture lives. Tests
    // use it to add content after construction.
    Flow *flow = nullptr;

    explicit Fixture(const PageSetup &setup = PageSetup::a4Portrait(32))
    {
        doc.setFonts(Fonts::roboto());
        flow = &doc.addFlow(setup);
        // A callback, because the page number and the total are known only once the pages are laid
        // out.
        flow->setFooter([](const PageInfo &p) {
            return Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count)).size(8).align(Align::End);
        });
    }

    // Record::Items asks for the placed items, which occurrences() and tagged() read. A test that
    // needs just the page count can call layout() without it.
    LayoutInfo run() const { return doc.layout(Document::Record::Items); }
};

// Rows count from 1, so every row has its own "R" label and a lost or doubled row can be named.
// The labels are what the page-break tests search for.
Table numberedTable(int rows, bool repeat)
{
    Table t({TableColumn::fixed(40), TableColumn::flex()});
    t.heading({u"Nr."_s, u"Nume"_s}).repeatHeading(repeat).zebra(QColor(0xFA, 0xFA, 0xFA));
    for (int i = 1; i <= rows; ++i)
        t.row({u"R%1"_s.arg(i), u"Elev %1"_s.arg(i)});
    return t;
}

// Counts items whose whole text equals the given one, so "R1" does not match "R10" or "R120".
// Items that carry a tag are skipped. The text of a tagged node is still counted, through the
// untagged item recorded for the line itself.
int occurrences(const LayoutInfo &info, const QString &text)
{
    int n = 0;
    // The condition is a bool, so each match adds 1 and anything else adds 0.
    for (const PlacedItem &item : info.items)
        n += item.tag.isEmpty() && item.text == text;
    return n;
}

} // namespace

class TestPdfLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tableBreaksAcrossPagesWithHeading_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::newRow("heading repeated") << true;
        QTest::newRow("heading once") << false;
    }

    void tableBreaksAcrossPagesWithHeading()
    {
        QFETCH(bool, repeat);
        Fixture f;
        // 120 rows are enough for three pages or more, which gives a first page, a middle one and
        // a last one to check.
        f.flow->add(numberedTable(120, repeat));
        const LayoutInfo info = f.run();
        QVERIFY(info.pageCount >= 3);
        for (int i = 1; i <= 120; ++i)
            QCOMPARE(occurrences(info, u"R%1"_s.arg(i)), 1); // no row lost or split in two
        for (int p = 1; p <= info.pageCount; ++p) {
            const QString text = info.pageText(p);
            // The table is the first content, so a page that shows the heading begins with its two
            // cells. With repeat off, page 1 expects true and the later pages expect false.
            QCOMPARE(text.startsWith(u"Nr.\nNume"_s), repeat || p == 1);
            // The footer comes last in the page's text, and its total must be the final page count
            // on every page, the first included.
            QVERIFY(text.endsWith(u"Pagina %1 / %2"_s.arg(p).arg(info.pageCount)));
        }
        // Rows follow each other down the page, never past the footer.
        const qreal footerTop = kA4Height - 32 - 10;
        // Labels starting with R pick the first cell of each body row. "Nr.", "Nume", "Elev" and
        // the footer start with other letters.
        for (const PlacedItem &item : info.items)
            if (item.text.startsWith(u'R'))
                QVERIFY2(item.rect.bottom() <= footerTop, qPrintable(item.text));
    }

    void headerAndFooterPages_data()
    {
        // The Pages value travels through the data table as an int and is turned back with
        // Pages(pages) in the test.
        QTest::addColumn<int>("pages");
        // One entry for each of the three pages; page p is read at index p - 1.
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("all") << int(Pages::All) << QList<bool>{true, true, true};
        QTest::newRow("first only") << int(Pages::FirstOnly) << QList<bool>{true, false, false};
        QTest::newRow("from second") << int(Pages::FromSecond) << QList<bool>{false, true, true};
    }

    void headerAndFooterPages()
    {
        QFETCH(int, pages);
        QFETCH(QList<bool>, shown);
        Document doc;
        Flow &flow = doc.addFlow(PageSetup::a4Portrait(32));
        flow.setHeader([](const PageInfo &p) { return Text(u"ANTET %1"_s.arg(p.number)); }, Pages(pages));
        flow.add(Text(u"unu"_s));
        flow.add(PageBreak());
        flow.add(Text(u"doi"_s));
        flow.add(PageBreak());
        flow.add(Text(u"trei"_s));
        flow.add(PageBreak()); // a closing break adds no blank page
        const LayoutInfo info = doc.layout(Document::Record::Items);
        // Three texts with a break after each give three pages, not four, since nothing follows
        // the last break.
        QCOMPARE(info.pageCount, 3);
        for (int p = 1; p <= 3; ++p)
            QCOMPARE(info.pageText(p).contains(u"ANTET %1"_s.arg(p)), shown[p - 1]);
        // The body starts under the header only where there is one.
        const QList<PlacedItem> items = info.items;
        // "doi" stands on page 2, so shown[1] says whether a header is above it. Without one the
        // body starts at the 32-point margin; the extra half point is slack for rounding, and a
        // header pushes the text well below it.
        for (const PlacedItem &item : items)
            if (item.text == u"doi"_s)
                QCOMPARE(item.rect.top() > 32.5, shown[1]);
    }

    void pageCountFeedsASecondPass()
    {
        Fixture f;
        f.flow->add(numberedTable(80, true));
        // The first pass needs just the number of pages, so no items are recorded. The flow stays
        // open for more content after a layout, and the next layout starts again from all of it.
        const int first = f.doc.layout().pageCount;
        f.flow->add(Text(u"Documentul are %1 pagini."_s.arg(first)));
        const LayoutInfo second = f.run();
        // The added sentence may itself need a new page, so the count may grow but not shrink. The
        // sentence still states the count of the first pass.
        QVERIFY(second.pageCount >= first);
        // Added last, the sentence must be on the last page, whichever that turns out to be.
        QVERIFY(second.pageText(second.pageCount).contains(u"Documentul are %1 pagini."_s.arg(first)));
    }

    void unbreakableBlockMovesWhole()
    {
        Fixture f;
        // Fills most of the page: 842 points less two margins of 32 and this box leave under 180,
        // less the footer, which is too little for the twelve lines and their padding.
        f.flow->add(Box().height(600));
        Column block;
        for (int i = 0; i < 12; ++i)
            block.add(Text(u"linia %1"_s.arg(i)));
        f.flow->add(Box(block).padding(8).border(1, Qt::black).tag(u"bloc"_s).unbreakable());
        const LayoutInfo info = f.run();
        QCOMPARE(info.pageCount, 2);
        const QList<PlacedItem> bloc = info.tagged(u"bloc"_s);
        // One item means the block was placed in one piece; a block cut in two would be recorded
        // once for each part.
        QCOMPARE(bloc.size(), 1);
        QCOMPARE(bloc[0].page, 2);
        // The moved block starts exactly at the top margin, with no gap carried over from page 1.
        QCOMPARE(bloc[0].rect.top(), 32.0);
    }

    void oversizedContentIsKeptAndContinues_data()
    {
        QTest::addColumn<bool>("unbreakableColumn");
        QTest::newRow("unbreakable column of lines") << true;
        QTest::newRow("row taller than a page") << false;
    }

    void oversizedContentIsKeptAndContinues()
    {
        QFETCH(bool, unbreakableColumn);
        Fixture f;
        if (unbreakableColumn) {
            // 120 lines are taller than a whole page, so moving the block to a fresh page cannot
            // help. It has to be split in spite of unbreakable(), and each line must still appear
            // once.
            Column block;
            for (int i = 0; i < 120; ++i)
                block.add(Text(u"linia %1"_s.arg(i)));
            f.flow->add(Box(block).border(1, Qt::black).unbreakable());
        } else {
            Table t({TableColumn::flex()});
            // A single cell of 1500 points, more than one page can hold and less than two pages'
            // content height, hence the two parts expected below.
            t.row({Cell(Box().height(1500).tag(u"inalt"_s))});
            f.flow->add(t);
        }
        // Text after the oversized content shows that the flow goes on once that content is
        // placed.
        f.flow->add(Text(u"după"_s));
        const LayoutInfo info = f.run();
        QVERIFY(info.pageCount >= 2);
        QCOMPARE(occurrences(info, u"după"_s), 1);
        if (unbreakableColumn) {
            for (int i = 0; i < 120; ++i)
                QCOMPARE(occurrences(info, u"linia %1"_s.arg(i)), 1);
        } else {
            QCOMPARE(info.tagged(u"inalt"_s).size(), 2); // cut across two pages, not dropped
        }
    }

    void rowsShareWidthByFlex()
    {
        Fixture f;
        // The fixed box and the two gaps are taken off first, and the rest is split 1 to 2. With
        // about 531 points between the margins, 531 - 100 - 20 leaves 411: 137 for a and 274 for
        // b.
        f.flow->add(Row({Box().height(10).tag(u"a"_s).flex(1), Box().width(100).height(10).tag(u"fix"_s),
                         Box().height(10).tag(u"b"_s).flex(2)})
                        .spacing(10));
        f.flow->add(Row({Text(u"stânga"_s).tag(u"l"_s), Text(u"dreapta"_s).tag(u"r"_s)})
                        .mainAlign(MainAlign::SpaceBetween));
        const LayoutInfo info = f.run();
        // The page width less the left and right margins of 32.
        const qreal width = kA4Width - 64;
        const QRectF a = info.tagged(u"a"_s).first().rect;
        const QRectF fix = info.tagged(u"fix"_s).first().rect;
        const QRectF b = info.tagged(u"b"_s).first().rect;
        QCOMPARE(fix.width(), 100.0);
        QVERIFY(qAbs(b.width() - 2 * a.width()) < 0.01);
        // The 20 is two gaps of 10 between three children; there is none at the outer edges.
        QVERIFY(qAbs(a.width() + b.width() + 100 + 20 - width) < 0.01);
        QCOMPARE(fix.left(), a.right() + 10);
        QCOMPARE(info.tagged(u"l"_s).first().rect.left(), 32.0);
        // SpaceBetween puts all the free space between the two texts, so the last one ends on the
        // right margin.
        QVERIFY(qAbs(info.tagged(u"r"_s).first().rect.right() - (32 + width)) < 0.01);
    }

    void textWrapsAndCuts()
    {
        Fixture f;
        const QString longText = u"Situație școlară pentru anul școlar 2025/2026 "_s.repeated(6);
        f.flow->add(Box(Text(longText).size(10)).width(200).tag(u"wrap"_s));
        f.flow->add(Box(Text(longText).size(10).maxLines(2)).width(200).tag(u"cut"_s));
        const LayoutInfo info = f.run();
        const QRectF wrap = info.tagged(u"wrap"_s).first().rect;
        const QRectF cut = info.tagged(u"cut"_s).first().rect;
        // The cut box holds two lines, so half its height is one line and the full text must take
        // more than four.
        QVERIFY(wrap.height() > 4 * cut.height() / 2);
        // A line belongs to a box when its centre lies inside it, so an edge that touches or
        // slightly passes the box does not matter.
        QList<PlacedItem> lines;
        for (const PlacedItem &item : info.items)
            if (item.tag.isEmpty() && cut.contains(item.rect.center()))
                lines.append(item);
        QCOMPARE(lines.size(), 2);
        // U+2026 is the ellipsis character, which maxLines() leaves at the end of the last kept
        // line.
        QVERIFY(lines.last().text.endsWith(QChar(0x2026)));
        for (const PlacedItem &item : info.items)
            if (item.tag.isEmpty() && wrap.contains(item.rect.center()))
                QVERIFY(item.rect.width() <= 200.01);
    }

    // Cut without an ellipsis: the kept lines are the wrapped text's own first lines.
    void textClippedWithoutEllipsis()
    {
        Fixture f;
        const QString longText = u"Situație școlară pentru anul școlar 2025/2026 "_s.repeated(6);
        f.flow->add(Box(Text(longText).size(10)).width(200).tag(u"wrap"_s));
        f.flow->add(Box(Text(longText).size(10).clipLines(2)).width(200).tag(u"clip"_s));
        f.flow->add(Box(Text(u"scurt"_s).size(10).clipLines(2)).width(200).tag(u"short"_s));
        const LayoutInfo info = f.run();
        // Collects the text lines inside a tagged box, in the order they were placed. It compares
        // rectangles and not page numbers, so the boxes of this test have to share one page.
        const auto linesIn = [&info](const QString &tag) {
            const QRectF box = info.tagged(tag).first().rect;
            QStringList lines;
            for (const PlacedItem &item : info.items)
                if (item.tag.isEmpty() && box.contains(item.rect.center()))
                    lines.append(item.text);
            return lines;
        };
        const QStringList wrapped = linesIn(u"wrap"_s);
        const QStringList clipped = linesIn(u"clip"_s);
        // Makes sure there is something to cut; with two lines or fewer the next comparison would
        // prove nothing.
        QVERIFY(wrapped.size() > 2);
        QCOMPARE(clipped, wrapped.mid(0, 2));
        QVERIFY(!clipped.last().contains(QChar(0x2026)));
        // A text shorter than the limit is left as it is, with no lines added to reach two.
        QCOMPARE(linesIn(u"short"_s), QStringList{u"scurt"_s});
        QVERIFY(info.tagged(u"clip"_s).first().rect.height() < info.tagged(u"wrap"_s).first().rect.height() / 2);
    }

    void tableColumnWidths()
    {
        Fixture f;
        // One column of each kind, and two flexible ones so that their ratio can be checked.
        Table t({TableColumn::fixed(50), TableColumn::intrinsic(), TableColumn::flex(1), TableColumn::flex(3)});
        t.cellPadding(4);
        t.row({Cell(Box().height(5).tag(u"c0"_s)), Cell(Text(u"un text lat"_s).tag(u"c1"_s)),
               Cell(Box().height(5).tag(u"c2"_s)), Cell(Box().height(5).tag(u"c3"_s))});
        f.flow->add(t);
        const LayoutInfo info = f.run();
        const QRectF c0 = info.tagged(u"c0"_s).first().rect;
        const QRectF c1 = info.tagged(u"c1"_s).first().rect;
        const QRectF c2 = info.tagged(u"c2"_s).first().rect;
        const QRectF c3 = info.tagged(u"c3"_s).first().rect;
        // A fixed width includes the cell padding: 50 - 4 - 4 = 42 is left for the content.
        QCOMPARE(c0.width(), 42.0);
        // The intrinsic column takes its width from the text, which depends on the font, so a
        // range is checked instead of an exact number.
        QVERIFY(c1.width() > 30 && c1.width() < 80);
        // The 1 to 3 ratio holds for whole columns, so the 8 points of padding are added back
        // before comparing.
        QVERIFY(qAbs((c3.width() + 8) - 3 * (c2.width() + 8)) < 0.01);
        // Adding the right padding gives the edge of the last column, which must reach the right
        // margin.
        QVERIFY(qAbs(c3.right() + 4 - (kA4Width - 32)) < 0.01);
    }

    // A cell with its own padding keeps it in width, height and place; its neighbours keep
    // the table's.
    void cellPaddingOverridesTheTables()
    {
        Fixture f;
        Table t({TableColumn::fixed(50), TableColumn::intrinsic()});
        t.cellPadding(4);
        // QMarginsF takes left, top, right, bottom, so the four numbers can each be told apart in
        // the checks.
        t.row({Cell(Box().height(5).tag(u"alt"_s)).padding(QMarginsF(1, 10, 2, 3)),
               Cell(Box().size(20, 5).tag(u"tabel"_s))});
        f.flow->add(t.tag(u"t"_s));
        const LayoutInfo info = f.run();
        const QRectF alt = info.tagged(u"alt"_s).first().rect;
        const QRectF tabel = info.tagged(u"tabel"_s).first().rect;
        const QRectF t0 = info.tagged(u"t"_s).first().rect;
        QCOMPARE(alt.left() - t0.left(), 1.0);
        QCOMPARE(alt.top() - t0.top(), 10.0);
        // 50 less the cell's own left 1 and right 2, not less the table's 4 and 4.
        QCOMPARE(alt.width(), 47.0);
        // The second column starts at 50 and its content after the table's padding of 4.
        QCOMPARE(tabel.left() - t0.left(), 54.0);
        QCOMPARE(tabel.top() - t0.top(), 4.0);
        QCOMPARE(t0.height(), 18.0); // 10 + 5 + 3, above the plain cells' 4 + 5 + 4
    }

    void fixedPagePlacesInMillimetres()
    {
        Document doc;
        FixedPage &page = doc.addFixedPage(PageSetup::a4Landscape(0));
        // The offset is added to every position placed on the page: 20 + 1.5 = 21.5 mm across and
        // 30 - 2 = 28 mm down.
        page.setOffsetMm(1.5, -2);
        page.place(20, 30, Text(u"Ionescu Maria"_s).tag(u"nume"_s));
        const LayoutInfo info = doc.layout(Document::Record::Items);
        QCOMPARE(info.pageCount, 1);
        // Landscape swaps the two A4 sides, so the height comes first.
        QCOMPARE(info.pageSizes.first(), QSizeF(kA4Height, kA4Width));
        const QRectF r = info.tagged(u"nume"_s).first().rect;
        QVERIFY(qAbs(r.left() - 21.5 * kPointsPerMm) < 0.001);
        QVERIFY(qAbs(r.top() - 28 * kPointsPerMm) < 0.001);
    }

    void mixedOrientationsAndNumbering()
    {
        Document doc;
        // Both flows share this footer. Numbers run on through the whole document, so the
        // landscape page is 2 of 2 and not 1 of 1.
        auto footer = [](const PageInfo &p) { return Text(u"Pagina %1 din %2"_s.arg(p.number).arg(p.count)); };
        Flow &portrait = doc.addFlow(PageSetup::a4Portrait());
        portrait.setFooter(footer);
        portrait.add(Text(u"portret"_s));
        Flow &landscape = doc.addFlow(PageSetup::a4Landscape());
        landscape.setFooter(footer);
        landscape.add(Text(u"peisaj"_s));
        const LayoutInfo info = doc.layout(Document::Record::Items);
        QCOMPARE(info.pageCount, 2);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(info.pageSizes, (QList<QSizeF>{QSizeF(kA4Width, kA4Height), QSizeF(kA4Height, kA4Width)}));
        QVERIFY(info.pageText(2).contains(u"Pagina 2 din 2"_s));
    }

    void letterBoxesAndBarcode()
    {
        Fixture f;
        // Expanded() takes up the rest of the row, so the tagged node keeps its own width and can
        // be measured.
        f.flow->add(Row({LetterBoxes(u"1234567890123"_s, 13, 18).tag(u"cnp"_s), Expanded()}));
        Barcode code(u"VRD-000123"_s, 120, 30);
        QVERIFY(code.isValid());
        f.flow->add(Row({Node(code).tag(u"cod"_s), Expanded()}));
        const LayoutInfo info = f.run();
        const QRectF cnp = info.tagged(u"cnp"_s).first().rect;
        QCOMPARE(cnp.size(), QSizeF(13 * 18, 18));
        // Each character is placed as a separate text, so the page's text lists them one to a
        // line.
        QVERIFY(info.pageText(1).startsWith(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3"_s));
        QCOMPARE(info.tagged(u"cod"_s).first().rect.size(), QSizeF(120, 30));
        QVERIFY(!Barcode(QString(), 100, 20).isValid());
    }

    void narrowTableInACentredColumn()
    {
        Fixture f;
        // A fixed column and one as wide as its text: the table is much narrower than the page,
        // which makes centring visible.
        Table t({TableColumn::fixed(60), TableColumn::intrinsic()});
        t.heading({u"Nr."_s, u"Nume"_s});
        for (int i = 1; i <= 90; ++i)
            t.row({u"R%1"_s.arg(i), u"Elev"_s});
        f.flow->add(Column({Node(t).tag(u"t"_s)}).crossAlign(CrossAlign::Center));
        const LayoutInfo info = f.run();
        const QList<PlacedItem> parts = info.tagged(u"t"_s);
        QVERIFY(parts.size() >= 2);
        // Each page has its own part of the table, and the parts after a break must be centred
        // like the first.
        for (const PlacedItem &part : parts) {
            QVERIFY(part.rect.width() < 120);
            QVERIFY(qAbs(part.rect.center().x() - kA4Width / 2) < 0.01);
        }
        for (int i = 1; i <= 90; ++i)
            QCOMPARE(occurrences(info, u"R%1"_s.arg(i)), 1);
    }

    void trackingAndLineSpacing()
    {
        Fixture f;
        const QString wrapped = u"Răspuns liber al unui elev despre lecții "_s.repeated(4);
        f.flow->add(Row({Text(u"RAPORT"_s).size(20).tag(u"simplu"_s), Expanded()}));
        f.flow->add(Row({Text(u"RAPORT"_s).size(20).letterSpacing(2).tag(u"spatiat"_s), Expanded()}));
        f.flow->add(Box(Text(wrapped).size(10)).width(150).tag(u"strans"_s));
        f.flow->add(Box(Text(wrapped).size(10).lineSpacing(3)).width(150).tag(u"aerisit"_s));
        f.flow->add(Box(Text(u"un rând"_s).size(10)).width(150).tag(u"unul"_s));
        f.flow->add(Box(Text(u"un rând"_s).size(10).lineSpacing(3)).width(150).tag(u"unulAerisit"_s));
        const LayoutInfo info = f.run();
        // Six letters, each followed by two points.
        const qreal simplu = info.tagged(u"simplu"_s).first().rect.width();
        const qreal spatiat = info.tagged(u"spatiat"_s).first().rect.width();
        // Tracking follows the last letter too: 6 x 2 = 12, where gaps just between letters would
        // give 10.
        QVERIFY2(qAbs(spatiat - (simplu + 12)) < 0.5, qPrintable(u"%1 %2"_s.arg(simplu).arg(spatiat)));
        // The gap goes between lines only: n lines gain n - 1 gaps, a single line none.
        const qreal strans = info.tagged(u"strans"_s).first().rect.height();
        const qreal aerisit = info.tagged(u"aerisit"_s).first().rect.height();
        const qreal unRand = info.tagged(u"unul"_s).first().rect.height();
        // The number of lines is the wrapped height divided by the height of a single line. Five
        // lines, for example, would gain 3 x (5 - 1) = 12 points.
        const int linii = qRound(strans / unRand);
        QVERIFY(linii >= 3);
        QVERIFY(qAbs(aerisit - (strans + 3 * (linii - 1))) < 0.01);
        QCOMPARE(info.tagged(u"unulAerisit"_s).first().rect.height(), unRand);
        // The wrapped lines keep their text whole.
        QCOMPARE(occurrences(info, u"RAPORT"_s), 2);
    }

    void badFontIsAnError()
    {
        // Bytes that are not a font must end in an AppError when they are loaded, not later during
        // layout.
        QVERIFY_THROWS_EXCEPTION(AppError, Fonts::fromData(QByteArray("nu este un font")));
    }
};

QTEST_MAIN(TestPdfLayout)
#include "tst_pdf_layout.moc"
