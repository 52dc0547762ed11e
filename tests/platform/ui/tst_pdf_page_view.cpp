/*
 * Loads PDFs built in memory into PdfPageView and checks the page count, the zoom and the recovery
 * from unreadable data. Each test makes its own view, so no zoom or document carries over from one
 * to the next.
 */
#include "platform/pdf/pdf_document.h"
#include "platform/ui/pdf_page_view.h"

#include <QPdfView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray treiPaginiPdf()
{
    pdf::Document doc;
    // Each pass adds a flow of its own with one short line, which gives three pages.
    for (int i = 1; i <= 3; ++i)
        doc.addFlow(pdf::PageSetup::a4Portrait(36)).add(pdf::Text(u"Pagina %1"_s.arg(i)));
    return doc.toPdf();
}

} // namespace

class TestPdfPageView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Only the pages: no buttons of a dialog around them.
    void showsPagesWithoutChrome()
    {
        platform::PdfPageView view;
        QVERIFY(view.load(treiPaginiPdf()));
        view.resize(600, 800);
        view.show();
        QCOMPARE(view.pageCount(), 3);
        // Pages are counted from 0, so this is the first one.
        QCOMPARE(view.currentPage(), 0);
        QVERIFY(view.fitsWidth());
        QVERIFY(view.findChildren<QPushButton *>().isEmpty());
        QCOMPARE(view.view()->pageMode(), QPdfView::PageMode::MultiPage);
    }

    void zoomStepsAndFits()
    {
        platform::PdfPageView view;
        QVERIFY(view.load(treiPaginiPdf()));
        // Set up after the load, so it counts only the changes made below.
        QSignalSpy zoom(&view, &platform::PdfPageView::zoomChanged);
        QCOMPARE(view.zoomFactor(), 1.0);   // fitting counts as 100 %
        view.zoomIn();
        QCOMPARE(view.zoomFactor(), 1.25);
        QVERIFY(!view.fitsWidth());
        view.zoomOut();
        view.zoomOut();
        // Two steps down from 1.25 pass 100 % and end at 0.75.
        QCOMPARE(view.zoomFactor(), 0.75);
        view.fitToPage();
        QVERIFY(view.fitsPage());
        QCOMPARE(view.zoomFactor(), 1.0);
        view.setZoomFactor(2.0);
        QCOMPARE(view.view()->zoomFactor(), 2.0);
        // One signal for each of the five calls: one zoom in, two out, the fit and the set factor.
        QCOMPARE(zoom.size(), 5);
    }

    // Bytes that are not a PDF leave an empty view that says so; a good document loads after.
    void unreadableBytesThenAGoodDocument()
    {
        platform::PdfPageView view;
        QVERIFY(!view.load("not a pdf"));
        QVERIFY(!view.isReady());
        QCOMPARE(view.pageCount(), 0);
        // The same view is used again, so a failed load must not block the next one.
        QVERIFY(view.load(treiPaginiPdf()));
        QCOMPARE(view.pageCount(), 3);
    }
};

QTEST_MAIN(TestPdfPageView)
#include "tst_pdf_page_view.moc"
