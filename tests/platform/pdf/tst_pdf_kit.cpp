#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_scaled_block.h"
#include "services/pdf_pagini.h"
#include "support/outside_tool.h"

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

struct Doc
{
    Document doc;
    Flow *flow = nullptr;
    Doc()
    {
        doc.setFonts(Fonts::roboto());
        flow = &doc.addFlow(PageSetup::a4Portrait(36));
    }
    LayoutInfo items() const { return doc.layout(Document::Record::Items); }
};

QStringList words(const pdf_pagini::Citire &read, int page)
{
    QStringList out;
    for (const pdf_pagini::Cuvant &c : read.cuvinte)
        if (c.pagina == page)
            out << c.text;
    return out;
}

QRectF wordRect(const pdf_pagini::Citire &read, const QString &word)
{
    for (const pdf_pagini::Cuvant &c : read.cuvinte)
        if (c.text == word)
            return c.loc;
    return {};
}

// Page 1 as pdftoppm draws it with these options (a format and a resolution); `page` stays
// null when the tool fails.
outside_tool::Result firstPage(const QByteArray &bytes, const QStringList &options, QImage *page)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(u"d.pdf"_s));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {u"pdftoppm"_s, false, u"the document could not be written"_s, {}};
    f.close();
    const outside_tool::Result r = outside_tool::run(
        u"pdftoppm"_s, options + QStringList{u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, f.fileName(), dir.filePath(u"p"_s)});
    const QStringList pages = QDir(dir.path()).entryList({u"p*"_s}, QDir::Files);
    if (pages.size() == 1)
        *page = QImage(dir.filePath(pages.first()));
    return r;
}

// The share of dark pixels in the darkest pixel row between a word's baseline region and a
// little below its box, at 144 dpi: near 1 for a line under the word, near 0 without one.
qreal darkestRowUnder(const QImage &page, const QRectF &word)
{
    const qreal k = 2; // 144 dpi over 72 points
    const int left = int(word.left() * k) + 1;
    const int right = int(word.right() * k) - 1;
    qreal best = 0;
    for (int y = int((word.top() + word.height() * 0.84) * k); y <= int((word.bottom() + 2) * k); ++y) {
        int dark = 0;
        for (int x = left; x <= right; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        best = std::max(best, qreal(dark) / std::max(1, right - left + 1));
    }
    return best;
}

} // namespace

class TestPdfKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Text wholly outside a clip is not written, so search and copy cannot find it; a line
    // that shows in part stays.
    void clippedTextIsLeftOut()
    {
        Doc d;
        const qreal line = 12; // a 10-point line is about 11.7 points high
        d.flow->add(Row({Box(Column({Text(u"vizibil unu"_s), Text(u"parțial doi"_s), Text(u"ascuns trei"_s),
                                     Text(u"ascuns patru"_s)}))
                             .size(150, line * 1.5)
                             .clip(),
                         Expanded()}));
        // Cut sideways too: a word placed past the right edge.
        d.flow->add(Row({Box(Stack(Box().size(120, 20))
                                 .place(0, 0, Text(u"stânga"_s))
                                 .place(200, 0, Text(u"dreaptaascunsă"_s)))
                             .size(120, 20)
                             .clip(),
                         Expanded()}));
        const pdf_pagini::Citire read = pdf_pagini::citeste(d.doc.toPdf());
        VERIDAN_CHECK_TOOL(read.unealta);
        const QStringList found = words(read, 1);
        for (const QString &w : {u"vizibil"_s, u"unu"_s, u"parțial"_s, u"doi"_s, u"stânga"_s})
            QVERIFY2(found.contains(w), qPrintable(w));
        for (const QString &w : {u"ascuns"_s, u"trei"_s, u"patru"_s, u"dreaptaascunsă"_s})
            QVERIFY2(!found.contains(w), qPrintable(w));
        // The layout pass agrees with the file.
        const QString text = d.items().pageText(1);
        QVERIFY(text.contains(u"parțial doi"_s));
        QVERIFY(!text.contains(u"ascuns"_s));
    }

    // A block taller than a page is cut across pages; each page carries only its own part. The
    // second word starts just past the first page's band, so unclipped it would be written
    // into that page's bottom margin.
    void aBlockCutAcrossPagesWritesEachPartOnce()
    {
        Doc d;
        d.flow->add(Box(Column({Text(u"începutul"_s), VSpace(760), Text(u"sfârșitul"_s)})).height(1000));
        const QByteArray bytes = d.doc.toPdf();
        const pdf_pagini::Citire read = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(read.unealta);
        QCOMPARE(read.pagini.size(), 2);
        QCOMPARE(words(read, 1), QStringList{u"începutul"_s});
        QCOMPARE(words(read, 2), QStringList{u"sfârșitul"_s});
    }

    void underlinedText()
    {
        Doc d;
        d.flow->add(Text(u"SUBLINIAT"_s).size(14).underline());
        d.flow->add(VSpace(10));
        d.flow->add(Text(u"SIMPLU"_s).size(14));
        d.flow->add(VSpace(10));
        // Only the span asked for, in a text of several spans.
        d.flow->add(Text({Span(u"ALTUL "_s), Span(u"MARCAT"_s).underline().bold(), Span(u" FINAL"_s)}).size(14));
        const QByteArray bytes = d.doc.toPdf();
        const pdf_pagini::Citire read = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(read.unealta);
        QImage page;
        VERIDAN_CHECK_TOOL(firstPage(bytes, {u"-gray"_s, u"-r"_s, u"144"_s}, &page));
        QVERIFY(!page.isNull());
        QVERIFY(darkestRowUnder(page, wordRect(read, u"SUBLINIAT"_s)) > 0.9);
        QVERIFY(darkestRowUnder(page, wordRect(read, u"MARCAT"_s)) > 0.9);
        QVERIFY(darkestRowUnder(page, wordRect(read, u"SIMPLU"_s)) < 0.3);
        QVERIFY(darkestRowUnder(page, wordRect(read, u"ALTUL"_s)) < 0.3);
        QVERIFY(darkestRowUnder(page, wordRect(read, u"FINAL"_s)) < 0.3);
    }

    void diagonalGradientRunsCornerToCorner()
    {
        Doc d;
        const QColor from(0x00, 0x79, 0x6B);
        const QColor to(0x00, 0x4D, 0x40);
        d.flow->add(Row({Box().size(100, 100).diagonalGradient(Qt::white, Qt::black), Expanded()}));
        d.flow->add(Row({Box().size(200, 100).diagonalGradient(from, to), Expanded()}));
        const QByteArray bytes = d.doc.toPdf();
        QImage page;
        VERIDAN_CHECK_TOOL(firstPage(bytes, {u"-png"_s, u"-r"_s, u"72"_s}, &page));
        QVERIFY(!page.isNull());
        // White to black over a square: light at the top-left, dark at the bottom-right, and the
        // two other corners alike (a vertical or a horizontal gradient would set them apart).
        const auto gri = [&](int x, int y) { return qGray(page.pixel(36 + x, 36 + y)); };
        QVERIFY(gri(3, 3) > 230);
        QVERIFY(gri(96, 96) < 25);
        QVERIFY(qAbs(gri(96, 3) - gri(3, 96)) < 12);
        QVERIFY(gri(50, 50) > 100 && gri(50, 50) < 155);
        QVERIFY(gri(96, 3) > 100 && gri(96, 3) < 155);
        const QColor sus = page.pixelColor(36 + 2, 136 + 2);
        const QColor jos = page.pixelColor(36 + 197, 136 + 97);
        QVERIFY(qAbs(sus.green() - from.green()) < 8 && qAbs(sus.blue() - from.blue()) < 8);
        QVERIFY(qAbs(jos.green() - to.green()) < 8 && qAbs(jos.blue() - to.blue()) < 8);
    }

    void letterBoxesOfAnySize()
    {
        Doc d;
        d.flow->add(Row({LetterBoxes(u"12 45"_s, 6, 13, 20).gap(2).tag(u"casete"_s), Expanded()}));
        d.flow->add(Row({LetterBoxes(u"AB"_s, 2, 18).tag(u"patrate"_s), Expanded()}));
        const LayoutInfo info = d.items();
        QCOMPARE(info.tagged(u"casete"_s).first().rect.size(), QSizeF(6 * 13 + 5 * 2, 20));
        QCOMPARE(info.tagged(u"patrate"_s).first().rect.size(), QSizeF(36, 18));
        // One character per cell, the blank and the missing sixth leaving theirs empty.
        QList<QRectF> cells;
        for (const PlacedItem &item : info.items)
            if (item.tag.isEmpty() && item.rect.height() == 20)
                cells << item.rect;
        QCOMPARE(info.pageText(1), u"1\n2\n4\n5\nA\nB"_s);
        QCOMPARE(cells.size(), 4);
        const qreal left = info.tagged(u"casete"_s).first().rect.left();
        QCOMPARE(cells[2].left(), left + 3 * 15); // "4" sits in the fourth cell
        QCOMPARE(cells[2].width(), 13.0);
    }

    void blockShrinksToFitItsBox()
    {
        const QString paragraph = u"Elevul a frecventat cursurile școlii în anul școlar 2025/2026. "_s.repeated(8);
        Doc d;
        d.flow->add(Row({ShrinkToFit(Column({Text(paragraph), Text(u"ultimul"_s)}), 60).width(200).tag(u"loc"_s),
                         Expanded()}));
        d.flow->add(Row({ShrinkToFit(Text(u"scurt"_s), 60).width(200).tag(u"scurt"_s), Expanded()}));
        d.flow->add(Row({Text(u"scurt"_s).tag(u"firesc"_s), Expanded()}));
        d.flow->add(Row({ShrinkToFit(Text(paragraph.repeated(6)), 30).width(100).minScale(0.5).tag(u"taiat"_s),
                         Expanded()}));
        const LayoutInfo info = d.items();
        const QRectF box = info.tagged(u"loc"_s).first().rect;
        QVERIFY(box.height() <= 60 + 0.01);
        QVERIFY(box.height() > 42); // as large as it can be (lines come whole), not much smaller
        qreal lineHeight = 0;
        bool last = false;
        for (const PlacedItem &item : info.items) {
            if (!item.tag.isEmpty() || !box.intersects(item.rect))
                continue;
            QVERIFY2(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect), qPrintable(item.text));
            lineHeight = item.rect.height();
            last = last || item.text == u"ultimul";
        }
        QVERIFY(last); // all of it, smaller
        QVERIFY(lineHeight > 0 && lineHeight < 0.9 * info.tagged(u"firesc"_s).first().rect.height());

        // What fits already keeps its size and its own height.
        const QRectF shortBox = info.tagged(u"scurt"_s).first().rect;
        QCOMPARE(shortBox.height(), info.tagged(u"firesc"_s).first().rect.height());

        // Past the smallest scale the block is cut at the box, and what is cut off is left out.
        const QRectF cut = info.tagged(u"taiat"_s).first().rect;
        QCOMPARE(cut.height(), 30.0);
        int inside = 0;
        for (const PlacedItem &item : info.items) {
            if (!item.tag.isEmpty())
                continue;
            QVERIFY2(item.rect.top() < cut.bottom(), qPrintable(item.text)); // nothing past the cut
            inside += cut.contains(item.rect.center());
        }
        QVERIFY(inside > 0);
    }

    // A block laid at a fixed width keeps its line breaks and is drawn smaller as a whole.
    void blockLaidAtItsOwnWidthScalesAsAWhole()
    {
        const QString paragraph = u"Candidatul poate descrie situații familiare și poate purta o conversație. "_s.repeated(4);
        Doc d;
        d.flow->add(Row({Box(Text(paragraph)).width(400).tag(u"ref"_s), Expanded()}));
        d.flow->add(Row({Box(ScaledBlock(Text(paragraph), 400, 1000)).width(200).tag(u"ingust"_s), Expanded()}));
        d.flow->add(Row({Box(ScaledBlock(Text(paragraph), 400, 1000)).width(600).tag(u"lat"_s), Expanded()}));
        d.flow->add(Row({Box(ScaledBlock(Text(paragraph), 400, 20)).width(400).tag(u"jos"_s), Expanded()}));
        const LayoutInfo info = d.items();
        const auto runs = [&info](const QString &tag) {
            const QRectF box = info.tagged(tag).first().rect;
            QList<QRectF> out;
            for (const PlacedItem &item : info.items)
                if (item.tag.isEmpty() && box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect))
                    out << item.rect;
            return out;
        };
        const QList<QRectF> ref = runs(u"ref"_s);
        QVERIFY(ref.size() > 1);

        // Half the width: the same runs at half their size, inside the box.
        const QList<QRectF> ingust = runs(u"ingust"_s);
        QCOMPARE(ingust.size(), ref.size());
        QVERIFY(qAbs(ingust.first().height() - ref.first().height() / 2) < 0.05);
        QVERIFY(qAbs(info.tagged(u"ingust"_s).first().rect.height() - info.tagged(u"ref"_s).first().rect.height() / 2)
                < 0.05);

        // A wider box never enlarges it: natural size, inside the box.
        const QList<QRectF> lat = runs(u"lat"_s);
        QCOMPARE(lat.size(), ref.size());
        QVERIFY(qAbs(lat.first().height() - ref.first().height()) < 0.01);

        // Too tall: scaled to the height, nothing cut.
        const QRectF jos = info.tagged(u"jos"_s).first().rect;
        QVERIFY(jos.height() <= 20 + 0.01);
        QCOMPARE(runs(u"jos"_s).size(), ref.size());
    }
};

QTEST_MAIN(TestPdfKit)
#include "tst_pdf_kit.moc"
