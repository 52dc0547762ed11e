/*
 * Checks the PDF preview from page rendering up to the dialog, using one two-page document built
 * in memory. The bytes are made once in initTestCase, and each test hands them to the logic class,
 * to the free render and print functions or to the dialog. A recording URL opener stands in for
 * the desktop; its list and its success flag are shared, so init resets both before each test and
 * cleanupTestCase takes the opener out. Expected sizes rest on 72 points to the inch: a page
 * rendered at 72 dpi has one pixel per point.
 */
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/pdf_preview_dialog.h"
#include "platform/ui/pdf_preview_logic.h"
#include "platform/ui/print_pdf.h"

#include <QStandardPaths>
#include <QTest>

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using platform::PdfPreviewLogic;

namespace {

// A portrait page with a black block in its top-left corner, then a landscape page.
QByteArray twoPagePdf()
{
    pdf::Document doc;
    // With 0 here the 72 by 72 block starts right at the paper's corner, which the pixel checks in
    // rasterisesPages and printsAtActualSize count on.
    pdf::Flow &portrait = doc.addFlow(pdf::PageSetup::a4Portrait(0));
    portrait.add(pdf::Row({pdf::Box().size(72, 72).background(Qt::black), pdf::Expanded()}));
    doc.addFlow(pdf::PageSetup::a4Landscape(36)).add(pdf::Text(u"Pagina a doua"_s));
    return doc.toPdf();
}

} // namespace

class TestPdfPreview : public QObject
{
    Q_OBJECT

    QByteArray m_pdf;
    // Filled in call order, also when the opener reports a failure, because the append comes
    // before the return.
    QList<QUrl> m_opened;
    // A test sets this to false to act out a desktop that cannot open the file.
    bool m_openerWorks = true;

private slots:
    void initTestCase()
    {
        // Set before any path is asked for, so that files meant for standard locations go to Qt's
        // test folders and not among the user's.
        QStandardPaths::setTestModeEnabled(true);
        m_pdf = twoPagePdf();
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_opened.append(url);
            return m_openerWorks;
        });
    }

    // The lambda holds `this`, so an empty function replaces it before the test object goes away.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }

    void init()
    {
        m_opened.clear();
        m_openerWorks = true;
    }

    void zoomSteps_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("in");
        QTest::addColumn<qreal>("out");
        QTest::newRow("100 %") << 1.0 << 1.25 << 0.75;
        // A value off the steps moves to the neighbouring step on either side: 1.1 goes up to 1.25
        // and down to 1.0, not by a fixed amount.
        QTest::newRow("between steps") << 1.1 << 1.25 << 1.0;
        // At the two ends the zoom stays where it is: 0.25 cannot go lower, 4.0 cannot go higher.
        QTest::newRow("smallest") << 0.25 << 0.5 << 0.25;
        QTest::newRow("largest") << 4.0 << 4.0 << 3.0;
    }

    void zoomSteps()
    {
        QFETCH(qreal, from);
        QFETCH(qreal, in);
        QFETCH(qreal, out);
        QCOMPARE(PdfPreviewLogic::zoomIn(from), in);
        QCOMPARE(PdfPreviewLogic::zoomOut(from), out);
        QCOMPARE(PdfPreviewLogic::zoomLabel(1.25), u"125 %"_s);
        // The page index counts from zero and the label from one.
        QCOMPARE(PdfPreviewLogic::pageLabel(0, 3), u"Pagina 1 / 3"_s);
    }

    void suggestedNamesAreSafe_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"Carnet_Ion_20260301_101010.pdf"_s << u"Carnet_Ion_20260301_101010.pdf"_s;
        QTest::newRow("no extension") << u"raport"_s << u"raport.pdf"_s;
        QTest::newRow("upper-case extension") << u"A.PDF"_s << u"A.PDF"_s;
        // Just the last path component is kept, then the missing extension is added: "../../etc/x"
        // gives "x", then "x.pdf".
        QTest::newRow("path from a server") << u"../../etc/x"_s << u"x.pdf"_s;
        QTest::newRow("empty") << QString() << u"document.pdf"_s;
    }

    void suggestedNamesAreSafe()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, name);
        const PdfPreviewLogic logic(m_pdf, suggested);
        QCOMPARE(logic.fileName(), name);
        QVERIFY(logic.defaultSavePath().endsWith(u'/' + name));
    }

    void savesAndFailsLoudly()
    {
        QTemporaryDir dir;
        const PdfPreviewLogic logic(m_pdf, u"doc.pdf"_s);
        const QString path = dir.filePath(u"salvat.pdf"_s);
        logic.saveTo(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_pdf);
        // The folder "lipsa" does not exist, so the write must fail, and the failure has to arrive
        // as an exception.
        QVERIFY_THROWS_EXCEPTION(AppError, logic.saveTo(dir.filePath(u"lipsa/x.pdf"_s)));
    }

    void opensACopyWithTheDefaultApplication()
    {
        const PdfPreviewLogic logic(m_pdf, u"Situatie.pdf"_s);
        const QString path = logic.openWithDefaultApplication();
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(path.endsWith(u"/Situatie.pdf"_s));
        QCOMPARE(QFileInfo(path).size(), m_pdf.size());
        m_openerWorks = false;
        QVERIFY_THROWS_EXCEPTION(AppError, logic.openWithDefaultApplication());
    }

    void rasterisesPages()
    {
        QCOMPARE(platform::pdfPageCount(m_pdf), 2);
        const QImage first = platform::rasterizePdfPage(m_pdf, 0, 72);
        // A4 is about 595.3 by 841.9 points; one pixel is left for rounding.
        QVERIFY(qAbs(first.width() - 595) <= 1 && qAbs(first.height() - 842) <= 1);
        // Pixel (36, 36) is the middle of the 72-pixel block, while (300, 300) lies well outside
        // it.
        QCOMPARE(QColor(first.pixel(36, 36)), QColor(Qt::black));
        QCOMPARE(QColor(first.pixel(300, 300)), QColor(Qt::white));
        const QImage second = platform::rasterizePdfPage(m_pdf, 1, 144);
        QVERIFY(second.width() > second.height());
        // At 144 dpi a point takes two pixels, so the 842-point landscape width becomes about
        // 1684.
        QVERIFY(qAbs(second.width() - 842 * 2) <= 2);
        // Index 2 is past the last page; a null image is the answer, as it is for bytes that are
        // no PDF.
        QVERIFY(platform::rasterizePdfPage(m_pdf, 2, 72).isNull());
        QVERIFY(platform::rasterizePdfPage("nu este pdf", 0, 72).isNull());
        QCOMPARE(platform::pdfPageCount("nu este pdf"), 0);
    }

    void printsAtActualSize()
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"tiparit.pdf"_s));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(platform::printPdf(m_pdf, &printer));
        QFile out(dir.filePath(u"tiparit.pdf"_s));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray printed = out.readAll();
        QCOMPARE(platform::pdfPageCount(printed), 2);
        // 100 %: the one-inch block is still one inch from the paper's corner.
        const QImage page = platform::rasterizePdfPage(printed, 0, 72);
        // The block should end at pixel 72. Testing 68 and 76 leaves four pixels on each side for
        // a softened edge, yet a page shrunk to 90 % from its corner would end the block at 64.8
        // and fail.
        QCOMPARE(QColor(page.pixel(68, 68)), QColor(Qt::black));
        QVERIFY(QColor(page.pixel(76, 76)).lightness() > 200);
        // A width above 800 tells landscape (842) from portrait (595).
        QVERIFY(platform::rasterizePdfPage(printed, 1, 72).width() > 800);
        QVERIFY(!platform::printPdf("nu este pdf", &printer));
    }

    void previewScreen()
    {
        // Declared before the dialog, which is given its address, so the dialog is destroyed
        // first.
        platform::FakeFileDialogs dialogs;
        QTemporaryDir dir;
        dialogs.pathAnswers = {dir.filePath(u"ales.pdf"_s)};
        platform::PdfPreviewDialog dialog(m_pdf, u"Carnet.pdf"_s, nullptr, &dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pageCount(), 2);
        QCOMPARE(dialog.findChild<QLabel *>(u"pagina"_s)->text(), u"Pagina 1 / 2"_s);
        const QStringList labels{u"Printează"_s, u"Salvează"_s, u"Deschide"_s, u"Închide"_s};
        const QStringList names{u"printeaza"_s, u"salveaza"_s, u"deschide"_s, u"inchide"_s};
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(dialog.findChild<QPushButton *>(names[i])->text(), labels[i]);

        QTest::mouseClick(dialog.findChild<QPushButton *>(u"mareste"_s), Qt::LeftButton);
        QCOMPARE(dialog.zoomFactor(), 1.25);
        QCOMPARE(dialog.findChild<QComboBox *>(u"zoom"_s)->currentText(), u"125 %"_s);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"micsoreaza"_s), Qt::LeftButton);
        QCOMPARE(dialog.zoomFactor(), 1.0);

        QTest::mouseClick(dialog.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QCOMPARE(dialogs.requests.size(), 1);
        QVERIFY(dialogs.requests.first().suggestedName.endsWith(u"/Carnet.pdf"_s));
        QCOMPARE(QFileInfo(dir.filePath(u"ales.pdf"_s)).size(), m_pdf.size());

        QTest::mouseClick(dialog.findChild<QPushButton *>(u"deschide"_s), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        m_openerWorks = false;
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"deschide"_s), Qt::LeftButton);
        // The same click succeeded a moment ago; with the opener refusing, an error widget has to
        // appear, possibly after the click has returned.
        QTRY_VERIFY(dialog.findChild<QWidget *>(u"eroare"_s));

        QTest::mouseClick(dialog.findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestPdfPreview)
#include "tst_pdf_preview.moc"
