/*
 * Opens the PDF preview page on files written to a temporary directory and checks what it shows,
 * what it passes to the desktop and when it goes away. The URL opener is replaced for the whole
 * run by a lambda that records each URL in m_deschise and reports success, so a click launches
 * nothing; init() empties that list before each test function. One test follows a three-page file
 * through opening, resizing and going back, the other gives the page a missing file and one that
 * is not a PDF.
 */
#include "platform/system/desktop_opener.h"
#include "screens/chestionare/teste_pdf_preview_screen.h"
#include "services/centralizator_note_pdf_service.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The three rows carry three different classes, and the document comes out with three pages, the
// count the test below compares with.
QByteArray pdfTreiPagini()
{
    QJsonArray r;
    for (const QString &c : {u"9A"_s, u"9B"_s, u"9C"_s})
        r.append(QJsonObject{{u"clasa"_s, c}, {u"elev_nume_prenume"_s, QString(u"Elev "_s + c)}, {u"status"_s, u"trimisa"_s}});
    return CentralizatorNotePdfService::pdf(u"Test"_s, r, QDateTime::currentDateTime());
}

// Returns an empty string when the file cannot be opened or is written short. The QFile closes on
// return, so the bytes are on disk before the page reads them.
QString scrieFisierPreview(const QTemporaryDir &dir, const QString &nume, const QByteArray &bytes)
{
    QFile f(dir.filePath(nume));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return f.fileName();
}

} // namespace

class TestTestePdfPreviewScreen : public QObject
{
    Q_OBJECT

    QList<QUrl> m_deschise;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise << url;
            return true;
        });
    }
    // The opener's lambda captures this, so it is taken out before the test object dies.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init() { m_deschise.clear(); }

    // The pages of the file; "Deschide extern" hands the same file over each time and the
    // page stays; back closes only this page and leaves the file.
    void aratasiDeschideExtern()
    {
        QTemporaryDir dir;
        const QString cale = scrieFisierPreview(dir, u"centralizator_7.pdf"_s, pdfTreiPagini());
        QVERIFY(!cale.isEmpty());
        QWidget ecran;
        ecran.resize(700, 800);
        // A hidden parent gets its resize events only once shown.
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        auto *pagina = new teste::PdfPreviewScreen(cale, u"Centralizator - Test"_s, &ecran);
        QPointer<teste::PdfPreviewScreen> viu(pagina);
        QCOMPARE(pagina->pagini(), 3);
        QVERIFY(pagina->eroare().isEmpty());
        QCOMPARE(pagina->geometry(), ecran.rect());
        auto *extern_ = pagina->findChild<QToolButton *>(u"deschideExtern"_s);
        QVERIFY(extern_);
        QCOMPARE(extern_->toolTip(), u"Deschide extern"_s);
        auto *titlu = pagina->findChild<QLabel *>(u"titlu"_s);
        QVERIFY(titlu);
        QCOMPARE(titlu->text(), u"Centralizator - Test"_s);
        extern_->click();
        extern_->click();
        QCOMPARE(m_deschise, (QList<QUrl>{QUrl::fromLocalFile(cale), QUrl::fromLocalFile(cale)}));
        QCOMPARE(pagina->pagini(), 3);

        ecran.resize(500, 600);
        QTRY_COMPARE(pagina->geometry(), ecran.rect());
        auto *inapoi = pagina->findChild<QToolButton *>(u"inapoi"_s);
        QVERIFY(inapoi);
        inapoi->click();
        // The page may be deleted from the event loop after the click, hence a QPointer and a
        // waiting check.
        QTRY_VERIFY(viu.isNull());
        QVERIFY(QFile::exists(cale));
    }

    void fisierCareNuPoateFiAratat_data()
    {
        QTest::addColumn<bool>("exista");
        QTest::newRow("removed after saving") << false;
        QTest::newRow("not a PDF") << true;
    }

    void fisierCareNuPoateFiAratat()
    {
        QFETCH(bool, exista);
        QTemporaryDir dir;
        const QString cale = exista ? scrieFisierPreview(dir, u"x.pdf"_s, "nu este un PDF") : dir.filePath(u"lipsa.pdf"_s);
        QWidget ecran;
        teste::PdfPreviewScreen pagina(cale, u"Raport"_s, &ecran);
        QCOMPARE(pagina.pagini(), 0);
        QVERIFY(!pagina.eroare().isEmpty());
        auto *text = pagina.findChild<QLabel *>(u"eroarePdf"_s);
        // The parent is not shown here, so isVisible() would be false even for a label meant to be
        // seen; isHidden() tests the label's own flag.
        QVERIFY(text && !text->isHidden());
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestTestePdfPreviewScreen)
#include "tst_teste_pdf_preview_screen.moc"
