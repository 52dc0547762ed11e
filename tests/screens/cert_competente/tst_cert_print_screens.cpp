/*
 * Tests the certificate print screen, the layout editor and the list's supplement against the demo
 * server, looking at the requests, snack bars, dialogs, files and drawn pixels. initTestCase logs
 * in and picks the certificate that tiparire() and editor() show; init resets the preferences and
 * the stored calibration before each test. A fault given to the server shapes a coming reply, so
 * it is injected just before the action it is meant for. The URL opener, program starter, folder
 * root and image folder are process-wide hooks, and a test that changes one has to put it back for
 * the next.
 */
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"
#include "screens/overprint/overprint_layout_editor_screen.h"
#include "screens/overprint/overprint_print_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/cert_competente/cert_valori.h"
#include "core/cert_prefs.h"
#include "core/overprint/diplome_prefs.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/system/standard_folders.h"
#include "screens/cert_competente/cert_competente_config.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/pauza_fixture.h"
#include "support/screenshot.h"
#include "widgets/snack_bar.h"

#include "support/font_test.h"
#include "support/snack_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The PDF requests are found by path; faults meant for them are injected under an empty action
// name.
const QString kPdfCert = u"/cataloage/api/veridan3/cert_lingvistic/cert_lingvistic_pdf.php"_s;

// Searches from the newest request back. With none sent it returns an empty request, on which a
// check that a parameter is absent passes too, so such a check needs one beside it for a parameter
// that must be there.
demo::RecordedRequest ultimaPdfCert(const demo::DemoServer &server)
{
    const auto all = server.requests();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->path == kPdfCert)
            return *it;
    return {};
}

kit::SnackBar *snackPrint(QWidget *ecran)
{
    // Several bars can be children of the screen at once; the last child is the one added latest.
    // Without a bar the result is null, which textSnackPrint turns into an empty text, so it can
    // be polled before a message appears.
    const auto bare = ecran->findChildren<kit::SnackBar *>();
    return bare.isEmpty() ? nullptr : bare.last();
}

QString textSnackPrint(QWidget *ecran)
{
    kit::SnackBar *s = snackPrint(ecran);
    return s ? s->text() : QString();
}

// A well-formed PDF whose page tree holds no page.
QByteArray pdfFaraPagini()
{
    QByteArray pdf("%PDF-1.4\n");
    // The cross-reference table needs each object's byte offset, taken just before the object is
    // appended: the header is 9 bytes, so object 1 starts at 9 and object 2 at 58.
    const qsizetype o1 = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const qsizetype o2 = pdf.size();
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const qsizetype xref = pdf.size();
    // Each entry must be exactly 20 bytes long, so the space before the line break belongs to the
    // format. The three entries are the free object 0 and the two objects above, which is also the
    // /Size in the trailer.
    pdf += "xref\n0 3\n0000000000 65535 f \n";
    // Offsets are padded to ten digits, so 9 becomes 0000000009.
    pdf += QByteArray::number(o1).rightJustified(10, '0') + " 00000 n \n";
    pdf += QByteArray::number(o2).rightJustified(10, '0') + " 00000 n \n";
    // startxref holds the offset of the word "xref" itself, here 110; a reader starts from it to
    // find the objects.
    pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A double click on a field chip of the layout editor: its value, nothing placed.
void dubluClicPeCip(QWidget *ecran, int rand)
{
    auto *lista = ecran->findChild<QListWidget *>(u"listaCampuri"_s);
    // visualItemRect is in viewport coordinates, so the mouse events below go to the viewport and
    // not to the list widget.
    const QPoint pos = lista->visualItemRect(lista->item(rand)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, pos);
}

// Presses the button of a question box by its text, as a person clicks it.
void apasaInCutie(QMessageBox *box, const QString &text)
{
    // The text must match exactly. If no button has it nothing is clicked, and the mistake shows
    // only in the caller's next wait.
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            QTest::mouseClick(b, Qt::LeftButton);
}

// The offsets as the user reads them, such as "X: 0.5   Y: 0.0 mm".
QString pereche(QWidget *ecran)
{
    return ecran->findChild<QLabel *>(u"perecheCalibrare"_s)->text();
}

} // namespace

class TstCertPrintScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Read once in initTestCase and shared by the tests; those that need other values change a
    // copy.
    QJsonObject m_cert;
    // Grows over the whole run, as init does not empty it; a test clears it before the action
    // whose opened file it wants to count.
    QList<QUrl> m_deschise;

    // Waits for the loading to end and for at least one preview request, because the loading flag
    // alone could be down before the first preview is asked for. The lambda gives the macro a void
    // function to return from, so a failed wait is recorded but the screen still comes back.
    std::unique_ptr<CertLingvisticPrintScreen> tiparire()
    {
        auto ecran = std::make_unique<CertLingvisticPrintScreen>(m_cert, u"oral_ro"_s);
        ecran->resize(1200, 760);
        ecran->show();
        [&] { QTRY_VERIFY(!ecran->stare().incarca && ecran->cereriPreview() > 0); }();
        return ecran;
    }
    // Opens the editor on the same subtype as tiparire() and waits for its layout, so the placed
    // fields can be counted at once.
    std::unique_ptr<CertLingvisticLayoutEditorScreen> editor()
    {
        auto ecran = std::make_unique<CertLingvisticLayoutEditorScreen>(u"oral_ro"_s, m_cert);
        ecran->resize(1200, 760);
        ecran->show();
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first so that the writable locations of QStandardPaths point away from the user's
        // own files before anything uses them.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The login and the school year come before the list request below, whose first
        // certificate serves the whole run.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        m_cert = await(ApiService::instance().certLingLista(5, u"oral_ro"_s)).certificate.first();
        // Records the URL and reports success, so nothing is opened on the machine that runs the
        // tests.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
    }
    // The opener holds a pointer to this object and must be gone before the object is.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        // The first preview is expected with the grid and without capitals, so both preferences
        // are set to that before each test.
        DiplomePrefs::setCaroiaj(true);
        CertPrefs::setUpperCertificat(false);
        // The calibration lives on the server and would carry over: a saved -1.5 would be the next
        // test's starting point. This request goes out after the log is cleared, so a test
        // interested in calibrare_set reads the last one.
        awaitVoid(ApiService::instance().certLingCalibrareSet(u"oral_ro"_s, 0, 0));
    }

    void oneFaceAndTheFirstPreview()
    {
        auto ecran = tiparire();
        QVERIFY(ecran->stare().eroare.isEmpty());
        QVERIFY(!ecran->stare().imagine.isNull());
        // The button for a face exists but is hidden, since this certificate is printed on one
        // face only.
        QVERIFY(!ecran->findChild<QPushButton *>(u"fata1"_s)->isVisible());
        QCOMPARE(ecran->findChild<QPushButton *>(u"tiparesteDirect"_s)->text(), u"Tipărește direct la imprimantă"_s);
        const auto sent = ultimaPdfCert(m_demo.server);
        QCOMPARE(sent.query.queryItemValue(u"id"_s), QString::number(m_cert.value(u"id"_s).toInt()));
        QCOMPARE(sent.query.queryItemValue(u"subtip"_s), u"oral_ro"_s);
        QCOMPARE(sent.query.queryItemValue(u"bg"_s), u"1"_s);
        QCOMPARE(sent.query.queryItemValue(u"grid"_s), u"1"_s);
        // A preference that is off leaves its parameter out of the request; it is not sent as 0.
        QVERIFY(!sent.query.hasQueryItem(u"upper"_s));
        QCOMPARE(pereche(ecran.get()), u"X: 0.0   Y: 0.0 mm"_s);
        QVERIFY(!ecran->findChild<QLabel *>(u"notaMajuscule"_s)->isVisible());
        saveScreenshot(ecran.get(), u"cert_tiparire"_s);
    }

    // The preview is the page turned a quarter turn: each arrow moves the print its way.
    void padMapping_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("text");
        // One press is 0.5 mm. Up and down change X, left and right change Y, with left raising it
        // and right lowering it.
        QTest::newRow("up") << u"padSus"_s << u"X: -0.5   Y: 0.0 mm"_s;
        QTest::newRow("down") << u"padJos"_s << u"X: 0.5   Y: 0.0 mm"_s;
        QTest::newRow("left") << u"padStanga"_s << u"X: 0.0   Y: 0.5 mm"_s;
        QTest::newRow("right") << u"padDreapta"_s << u"X: 0.0   Y: -0.5 mm"_s;
    }
    void padMapping()
    {
        QFETCH(QString, buton);
        QFETCH(QString, text);
        auto ecran = tiparire();
        ecran->findChild<QToolButton *>(buton)->click();
        // Read right after the click with no wait: the label follows the press itself, not the
        // preview's reply. The start is 0.0 on both axes thanks to init.
        QCOMPARE(pereche(ecran.get()), text);
    }

    void threeQuickPressesMakeOneRequest()
    {
        auto ecran = tiparire();
        // Opening the screen has already made a preview request, so only the difference from here
        // on counts.
        const int inainte = m_demo.server.countPath(kPdfCert);
        for (int i = 0; i < 3; ++i)
            ecran->findChild<QToolButton *>(u"padSus"_s)->click();
        // One pause of 450 ms after the last press.
        const test_fixture::Pauza pauza(ecran.get(), 450);
        // The presses add up at once, three times -0.5 giving -1.5, while the request still waits
        // for the pause to run out.
        QVERIFY(pauza.ruleaza());
        QCOMPARE(pereche(ecran.get()), u"X: -1.5   Y: 0.0 mm"_s);
        QCOMPARE(m_demo.server.countPath(kPdfCert), inainte);
        QTRY_COMPARE(m_demo.server.countPath(kPdfCert), inainte + 1);
        QVERIFY(pauza.aTrecut());
        QTRY_VERIFY(!ecran->stare().incarca);
        QCOMPARE(ultimaPdfCert(m_demo.server).query.queryItemValue(u"ox"_s), u"-1.5"_s);
        QVERIFY(!pauza.ruleaza());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // Counted again once late replies are in, so that a second request for the same presses
        // would show.
        QCOMPARE(m_demo.server.countPath(kPdfCert), inainte + 1);

        // Saved for the school: "ox1"/"oy1", the second pair always 0.
        ecran->findChild<QPushButton *>(u"salveazaCalibrare"_s)->click();
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"Calibrare salvată pentru școală."_s);
        const QJsonObject body = m_demo.server.last(u"calibrare_set"_s).json.toObject();
        QCOMPARE(body.value(u"ox1"_s).toDouble(), -1.5);
        QVERIFY(body.value(u"ox2"_s).isDouble() && body.value(u"oy2"_s).toDouble() == 0);
        // The first screen is destroyed, so the -1.5 shown by the new one has to come from the
        // server.
        ecran.reset();
        auto redeschis = tiparire();
        QCOMPARE(pereche(redeschis.get()), u"X: -1.5   Y: 0.0 mm"_s);
        // The reset is local: the school's calibration stays until "Salvează".
        redeschis->findChild<QPushButton *>(u"resetCalibrare"_s)->click();
        QCOMPARE(pereche(redeschis.get()), u"X: 0.0   Y: 0.0 mm"_s);
        redeschis.reset();
        // Asked of the server after the screen is gone, so a reset that was saved on closing would
        // show here as 0.
        QCOMPARE(await(ApiService::instance().certLingCalibrareGet(u"oral_ro"_s)).ox1, -1.5);
    }

    // Two previews whose replies cross: the later request wins, the earlier reply is dropped.
    void theLaterOfTwoCrossedRepliesWins()
    {
        auto ecran = tiparire();
        demo::Fault vechi = fault(200, "Eroare veche de la server", 400);
        m_demo.server.injectFault(QString(), vechi);
        // The first refresh takes the fault and is answered late with an error text; the second
        // gets the ordinary PDF sooner, so the replies arrive in the opposite order.
        ecran->refreshPreview();
        ecran->refreshPreview();
        // The checks below would pass too early without this: the outdated reply has to arrive
        // first, so that it has had its chance to overwrite the newer preview.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarca);
        QVERIFY(ecran->stare().eroare.isEmpty());
        QVERIFY(!ecran->stare().imagine.isNull());

        // Status 200 alone does not make a preview: the body is not a PDF, and the screen shows
        // its own message instead of the body.
        m_demo.server.injectFault(QString(), fault(200, "Certificat <b>blocat</b>"));
        ecran->findChild<QToolButton *>(u"reincarcaPreview"_s)->click();
        QTRY_COMPARE(ecran->stare().eroare, u"Răspuns invalid de la server (nu este PDF)."_s);
        QVERIFY(ecran->findChild<QLabel *>(u"eroarePreview"_s)->isVisible());
        // In plain text format the label would show markup as characters and not interpret it.
        QCOMPARE(ecran->findChild<QLabel *>(u"eroarePreview"_s)->textFormat(), Qt::PlainText);
    }

    // A PDF without pages leaves the area empty, with no error; bytes the rasteriser cannot read
    // are a failure, with "Reîncearcă" bringing the preview back.
    void aPdfWithoutPagesEmptiesThePreviewAndAnUnreadableOneFails()
    {
        auto ecran = tiparire();
        auto *vedere = ecran->findChild<QGraphicsView *>(u"previewOverprint"_s);
        // Looks for a pixmap with content, because an item with a null pixmap may stay in the
        // scene when the preview is empty.
        const auto areImagine = [&] {
            for (QGraphicsItem *i : vedere->scene()->items())
                if (auto *p = dynamic_cast<QGraphicsPixmapItem *>(i); p && !p->pixmap().isNull())
                    return true;
            return false;
        };
        // Shows that the lookup finds the first preview; without this the negative check after the
        // empty PDF would prove nothing.
        QVERIFY(areImagine());
        m_demo.server.injectFault(QString(), fault(200, pdfFaraPagini(), "application/pdf"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaPreview"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca);
        QVERIFY2(ecran->stare().eroare.isEmpty(), qPrintable(ecran->stare().eroare));
        QVERIFY(ecran->stare().imagine.isNull());
        QVERIFY(vedere->isVisible());
        QVERIFY(!areImagine());

        // It begins with %PDF, so it gets past the test that turned the HTML reply away and fails
        // only when it is rasterised, hence the other message.
        m_demo.server.injectFault(QString(), fault(200, QByteArray("%PDF-1.4 nu e un document"), "application/pdf"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaPreview"_s), Qt::LeftButton);
        QTRY_COMPARE(ecran->stare().eroare, u"Documentul PDF primit nu poate fi citit."_s);
        auto *text = ecran->findChild<QLabel *>(u"eroarePreview"_s);
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), u"Documentul PDF primit nu poate fi citit."_s);
        // The fault was spent on the failed request, so this one gets the ordinary PDF, and the
        // error has to clear along with the image coming back.
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"reincearcaPreview"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().eroare.isEmpty());
        QVERIFY(areImagine());
    }

    void printAndExport()
    {
        // Overrides the value from init before the screen is built; the visible note and the
        // upper=1 in the request both follow from it.
        CertPrefs::setUpperCertificat(true);
        auto ecran = tiparire();
        QVERIFY(ecran->findChild<QLabel *>(u"notaMajuscule"_s)->isVisible());
        QString job;
        QByteArray tiparit;
        // Takes the place of the printer: the job name and bytes are kept here and no print dialog
        // appears.
        ecran->setTiparire([&](QWidget *, const QByteArray &pdf, const QString &nume) {
            job = nume;
            tiparit = pdf;
        });
        ecran->findChild<QPushButton *>(u"tiparesteDirect"_s)->click();
        QTRY_COMPARE(job, u"Certificat_lingvistic"_s);
        QVERIFY(tiparit.startsWith("%PDF"));
        const auto sent = ultimaPdfCert(m_demo.server);
        // The grid preference is still on from init, so its absence shows that printing leaves out
        // the preview's helpers whatever the preference says. The check on upper below proves that
        // a request was really found.
        QVERIFY(!sent.query.hasQueryItem(u"bg"_s) && !sent.query.hasQueryItem(u"grid"_s));
        QCOMPARE(sent.query.queryItemValue(u"upper"_s), u"1"_s);
        // The screen has to be done with the print before the export can be clicked.
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());

        QTemporaryDir acasa;
        // With both folders there, the copy is expected in Downloads; the export test further down
        // leaves Downloads out.
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s) && QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        QString program;
        QStringList argumente;
        // Keeps the program and its arguments instead of starting a file manager.
        platform::setProgramStarterForTests([&](const QString &p, const QStringList &a) {
            program = p;
            argumente = a;
            return true;
        });
        m_deschise.clear();
        ecran->findChild<QPushButton *>(u"exportaPdf"_s)->click();
        // No wait here: the notice has to be up when the click returns, since the server may take
        // seconds.
        QCOMPARE(textSnackPrint(ecran.get()), u"Generez PDF… aștept serverul (câteva secunde)"_s);
        QTRY_COMPARE(m_deschise.size(), 1);
        const QString deschis = m_deschise.first().toLocalFile();
        // The export makes two files of the same name: the one opened for the user, which lies
        // elsewhere, and the copy in Downloads.
        QVERIFY(!deschis.startsWith(platform::downloadsFolder()));
        const QString nume = QFileInfo(deschis).fileName();
        // Only the beginning is compared, as the part of the name after the dash is not fixed
        // here.
        QVERIFY2(nume.startsWith(u"certificat_"_s + m_cert.value(u"nume"_s).toString() + u"_TEST_cu_fundal-"_s),
                 qPrintable(nume));
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"PDF deschis. Copie salvată în Descărcări:\n"_s + nume);
        QVERIFY(QFile::exists(QDir(platform::downloadsFolder()).filePath(nume)));
        QFile f(deschis);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Fundal nu")); // the file never carries the background
        f.close();
        QPushButton *arata = snackPrint(ecran.get())->buton();
        QCOMPARE(arata->text(), u"Arată în Finder"_s);
        arata->click();
        QVERIFY(program.endsWith(u"explorer.exe"_s));
        // The arguments must select the copy in Downloads, not the file that was opened.
        QCOMPARE(argumente, platform::explorerSelectArguments(QDir(platform::downloadsFolder()).filePath(nume)));

        // A server refusal: its text as plain text in the dialog.
        m_demo.server.injectFault(QString(), fault(200, "Certificat blocat de comisie"));
        // The button is disabled during an export, and a click on it before it is back would be
        // lost.
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());
        ecran->findChild<QPushButton *>(u"exportaPdf"_s)->click();
        QTRY_VERIFY(ecran->findChild<QDialog *>(u"dialogExport"_s));
        auto *dialog = ecran->findChild<QDialog *>(u"dialogExport"_s);
        QCOMPARE(dialog->windowTitle(), u"Nu am putut genera PDF-ul"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"textDialogExport"_s)->text(),
                 u"Detaliu de la server:\n\nCertificat blocat de comisie"_s);
        dialog->close();
        // The opened file is not the copy in Downloads, so it is deleted by its own path.
        QFile::remove(deschis);
        // The starter refers to local variables of this test and must be removed before they go
        // out of scope.
        platform::setProgramStarterForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    // A refused print shows the server's text in red and prints nothing; a refused calibration
    // save keeps the offsets on screen.
    void refusedPrintAndCalibration()
    {
        auto ecran = tiparire();
        bool tiparit = false;
        // Only notes that the printing step was reached, which must not happen when the server's
        // reply is a text and not a PDF.
        ecran->setTiparire([&](QWidget *, const QByteArray &, const QString &) { tiparit = true; });
        m_demo.server.injectFault(QString(), fault(200, "Certificat blocat de comisie"));
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"tiparesteDirect"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"Certificat blocat de comisie"_s);
        QVERIFY(!tiparit);
        // A refusal must leave the button usable, so that printing can be tried again.
        QVERIFY(ecran->findChild<QPushButton *>(u"tiparesteDirect"_s)->isEnabled());

        QTest::mouseClick(ecran->findChild<QToolButton *>(u"padDreapta"_s), Qt::LeftButton);
        m_demo.server.injectFault(u"calibrare_set"_s, fault(200, R"({"success":false,"message":"Calibrare blocată."})"));
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaCalibrare"_s), Qt::LeftButton);
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"Calibrare blocată."_s);
        // Right lowers Y by 0.5 mm, and the refused save must not take that back on screen.
        QCOMPARE(pereche(ecran.get()), u"X: 0.0   Y: -0.5 mm"_s);
        // The server still has the 0 written by init, so the value on screen and the stored one
        // now differ.
        QCOMPARE(await(ApiService::instance().certLingCalibrareGet(u"oral_ro"_s)).oy1, 0.0);
        // The press on the pad may also have led to a new preview; its reply is let in before the
        // screen is destroyed.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // Without a Downloads folder the copy goes to Documents, under the same words; its action
    // shows it there;
    // a file that the system cannot open is shown by its path in the "PDF generat" dialog.
    void exportFallsBackAndReportsAnUnopenedFile()
    {
        QTemporaryDir acasa;
        // Downloads is left out on purpose: its absence is what sends the copy to Documents.
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        auto ecran = tiparire();
        m_deschise.clear();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"exportaPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        const QString nume = QFileInfo(m_deschise.first().toLocalFile()).fileName();
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"PDF deschis. Copie salvată în Descărcări:\n"_s + nume);
        QVERIFY(QFile::exists(QDir(platform::documentsFolder()).filePath(nume)));
        QStringList argumente;
        platform::setProgramStarterForTests([&](const QString &, const QStringList &a) {
            argumente = a;
            return true;
        });
        QTest::mouseClick(snackPrint(ecran.get())->buton(), Qt::LeftButton);
        QCOMPARE(argumente, platform::explorerSelectArguments(QDir(platform::documentsFolder()).filePath(nume)));
        // The starter writes to the local argumente, so it is removed as soon as it has been
        // checked.
        platform::setProgramStarterForTests({});
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());

        // An opener that returns false stands for a system with no program for the file.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"exportaPdf"_s), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The lookup runs again on each poll and leaves the dialog in the variable; the extra
        // parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = ecran->findChild<QDialog *>(u"dialogExport"_s)));
        QCOMPARE(dialog->windowTitle(), u"PDF generat"_s);
        const QString text = dialog->findChild<QLabel *>(u"textDialogExport"_s)->text();
        QVERIFY2(text.startsWith(u"Fișierul a fost creat dar nu s-a putut deschide automat.\n\nÎl găsești aici:\n"_s
                                 + platform::documentsFolder()),
                 qPrintable(text));
        // The path is the last line of the text, so section with index -1 takes what follows the
        // final line break.
        QVERIFY(QFile::exists(text.section(u'\n', -1)));
        dialog->close();
        QTRY_VERIFY(!ecran->stare().ocupat);
        // init does not install the opener, so the recording one is put back here for the tests
        // that follow.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });

        // No folder takes the copy: the opened file is told in 10 s, with nothing to show in a folder.
        // (A folder that refuses every new file even to root: the kernel's own.)
        QTemporaryDir faraFoldere;
        // Documents becomes a link to /proc and Downloads does not exist, so neither place can
        // take the copy. This needs a system that has /proc.
        QVERIFY(QFile::link(u"/proc"_s, QDir(faraFoldere.path()).filePath(u"Documents"_s)));
        platform::setUserFoldersRootForTests(faraFoldere.path());
        m_deschise.clear();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"exportaPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"PDF deschis."_s);
        // Either form will do: a bar without a button or one whose button is hidden.
        QVERIFY(!snackPrint(ecran.get())->buton() || !snackPrint(ecran.get())->buton()->isVisible());
        QFile::remove(m_deschise.first().toLocalFile());
        QTRY_VERIFY(!ecran->stare().ocupat);

        // The screen goes first, so that nothing of it is left running when the folder root
        // returns to the real one.
        ecran.reset();
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    void editorAddsDragsStylesSavesAndResets()
    {
        auto ecran = editor();
        // The number of default fields is read, not fixed, so the test holds when the defaults
        // change; zero would leave nothing to compare with.
        const qsizetype implicite = ecran->stare().plasate.size();
        QVERIFY(implicite > 0);
        auto *lista = ecran->findChild<QListWidget *>(u"listaCampuri"_s);
        // The search has to narrow the list to one chip, so that row 0 below is surely the wanted
        // field.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautaCamp"_s), u"C.I.F"_s);
        QCOMPARE(lista->count(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
        QTRY_COMPARE(ecran->stare().plasate.size(), implicite + 1);
        // A new field goes to the end and is selected at once; its index equals the old count
        // because indexes start at 0.
        QCOMPARE(*ecran->stare().selectat, implicite);
        QVERIFY(ecran->findChild<QSlider *>(u"glisorPas"_s));
        QCOMPARE(ecran->findChild<QSlider *>(u"glisorPas"_s)->maximum(), 90);
        QCOMPARE(ecran->findChild<QSlider *>(u"glisorMarime"_s)->maximum(), 32);
        // Each key moves the slider half a point, stored as a whole point, halves up.
        auto *marime = ecran->findChild<QSlider *>(u"glisorMarime"_s);
        const double s0 = ecran->stare().plasate.last().value(u"size"_s).toDouble();
        marime->setFocus();
        QTest::keyClick(marime, Qt::Key_Right);
        QCOMPARE(ecran->stare().plasate.last().value(u"size"_s).toDouble(), s0 + 1);
        QCOMPARE(ecran->findChild<QLabel *>(u"glisorMarimeText"_s)->text(), QString::number(s0 + 1) + u"pt"_s);
        // With s0 = 12, the first Right put the slider at 12.5, stored as 13. Two Lefts bring it
        // to 12 and then 11.5, stored as 12; two Rights to 12 and then 12.5, stored as 13. This
        // works only if the slider keeps its own half position and does not jump to the stored
        // size.
        QTest::keyClick(marime, Qt::Key_Left);
        QTest::keyClick(marime, Qt::Key_Left);
        QCOMPARE(ecran->stare().plasate.last().value(u"size"_s).toDouble(), s0);
        QTest::keyClick(marime, Qt::Key_Right);
        QTest::keyClick(marime, Qt::Key_Right);
        QCOMPARE(ecran->stare().plasate.last().value(u"size"_s).toDouble(), s0 + 1);

        // The new field's dot, at the form's centre, dragged past the bottom left corner.
        QWidget *pagina = ecran->pagina();
        const QRectF pg = ecran->paginaPx();
        // The new field starts at 150, 105 mm on a form of 297 by 210 mm, scaled here to pixels:
        // on a page 594 px wide the dot is 300 px from its left edge.
        const QPoint dot = (pg.topLeft() + QPointF(pg.width() * 150 / 297, pg.height() * 105 / 210)).toPoint();
        QTest::mousePress(pagina, Qt::LeftButton, {}, dot);
        QTest::mouseMove(pagina, dot + QPoint(-40, 30));
        // Far outside the page on both axes: x would be 150 - 297 = -147 mm and y 105 + 210 = 315
        // mm. The stored position is held to the form, at 0 and 210.
        QTest::mouseMove(pagina, dot + QPoint(-qRound(pg.width()), qRound(pg.height())));
        QTest::mouseRelease(pagina, Qt::LeftButton, {}, dot + QPoint(-qRound(pg.width()), qRound(pg.height())));
        QCOMPARE(ecran->stare().plasate.last().value(u"xl"_s).toDouble(), 0.0);
        QCOMPARE(ecran->stare().plasate.last().value(u"yl"_s).toDouble(), 210.0);
        QTRY_VERIFY(ecran->findChild<QToolButton *>(u"nudgeDreapta"_s));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"nudgeDreapta"_s), Qt::LeftButton);
        // One nudge is 0.5 mm, counted from the edge where the drag ended.
        QCOMPARE(ecran->stare().plasate.last().value(u"xl"_s).toDouble(), 0.5);
        auto *italic = ecran->findChild<QPushButton *>(u"comutator_italic"_s);
        QVERIFY(italic && italic->isCheckable() && !italic->isChecked());
        QTest::mouseClick(italic, Qt::LeftButton);
        QVERIFY(italic->isChecked());
        saveScreenshot(ecran.get(), u"cert_editor"_s);

        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaLayout"_s), Qt::LeftButton);
        QTRY_COMPARE(textSnackPrint(ecran.get()),
                     u"Așezare salvată ("_s + QString::number(implicite + 1) + u" câmpuri)."_s);
        const QJsonArray trimise = m_demo.server.last(u"layout_save"_s).json.toObject().value(u"campuri"_s).toArray();
        QCOMPARE(trimise.size(), implicite + 1);
        const QJsonObject ultim = trimise.last().toObject();
        // keys() comes sorted, so this fixes the exact set: a missing key fails, and so does an
        // extra one.
        QCOMPARE(ultim.keys(), (QStringList{u"bold"_s, u"camp"_s, u"italic"_s, u"maxw"_s, u"pitch"_s, u"size"_s,
                                            u"wrap"_s, u"xl"_s, u"yl"_s}));
        // toInt() gives 0 for a JSON true, so this also shows that the switch is sent as the
        // number 1.
        QCOMPARE(ultim.value(u"italic"_s).toInt(), 1);
        QCOMPARE(ultim.value(u"size"_s).toDouble(), s0 + 1);
        QCOMPARE(ultim.value(u"xl"_s).toDouble(), 0.5);
        QCOMPARE(ultim.value(u"yl"_s).toDouble(), 210.0);
        // The chip found by typing "C.I.F" is saved under its code, not its label.
        QCOMPARE(ultim.value(u"camp"_s).toString(), u"cif"_s);

        // A reply that is not JSON: its text, not a success.
        m_demo.server.injectFault(u"layout_save"_s, fault(502, "Bad gateway"));
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"salveazaLayout"_s)->isEnabled());
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaLayout"_s), Qt::LeftButton);
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"Răspuns invalid (HTTP 502): Bad gateway"_s);

        auto redeschis = editor();
        // A new editor reads the layout from the server: the first save is there and the refused
        // one changed nothing.
        QCOMPARE(redeschis->stare().plasate.size(), implicite + 1);
        QTest::mouseClick(redeschis->findChild<QPushButton *>(u"resetLayout"_s), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = redeschis->findChild<QMessageBox *>(u"confirmaReset"_s)));
        QCOMPARE(box->text(), u"Se șterge așezarea personalizată și se revine la pozițiile implicite."_s);
        apasaInCutie(box, u"Reset"_s);
        QTRY_COMPARE(textSnackPrint(redeschis.get()), u"Resetat la implicit."_s);
        // The count is back at the defaults, read again after the reset. It also clears the saved
        // layout from the server, so later tests start from the defaults.
        QTRY_COMPARE(redeschis->stare().plasate.size(), implicite);
    }

    // A reset may start while a save is under way; "Salvează" waits for the last of them.
    void resetStaysOpenWhileASaveRuns()
    {
        auto ecran = editor();
        const qsizetype implicite = ecran->stare().plasate.size();
        auto *salveaza = ecran->findChild<QPushButton *>(u"salveazaLayout"_s);
        auto *reset = ecran->findChild<QPushButton *>(u"resetLayout"_s);
        // The save is answered well before the reset, which leaves a stretch where only the reset
        // is still running.
        m_demo.server.injectFault(u"layout_save"_s, test_fixture::raspunsLent(600));
        m_demo.server.injectFault(u"layout_reset"_s, test_fixture::raspunsLent(1500));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // Starting a save disables its own button at once, while the reset stays available.
        QVERIFY(!salveaza->isEnabled());
        QVERIFY(reset->isEnabled());
        QTest::mouseClick(reset, Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = ecran->findChild<QMessageBox *>(u"confirmaReset"_s)));
        apasaInCutie(box, u"Reset"_s);
        // Waits for the reset to reach the server, so both requests are under way before the
        // save's message is looked for.
        QTRY_COMPARE(m_demo.server.count(u"layout_reset"_s), 1);
        // Searches all the bars and not just the latest, so a newer message cannot hide this one.
        QTRY_VERIFY(test_fixture::snackuri(ecran.get()).contains(u"Așezare salvată ("_s + QString::number(implicite)
                                                                 + u" câmpuri)."_s));
        // the save is over, the reset is not
        QVERIFY(ecran->stare().ocupat);
        // The save has finished but must not free the button: a plain flag cleared by the first
        // operation to end would enable it here, with the reset still unanswered.
        QVERIFY(!salveaza->isEnabled());
        QTRY_COMPARE(textSnackPrint(ecran.get()), u"Resetat la implicit."_s);
        QTRY_VERIFY(!ecran->stare().incarca && salveaza->isEnabled());
    }

    // A label that is there but empty shows empty; a field without one shows its code.
    void markerLabelFallsBackOnlyWithoutOne()
    {
        m_demo.server.injectFault(
            u"layout_get"_s,
            fault(200, R"({"success":true,"data":{"tipuri":[],"instante":[)"
                       R"({"camp":"camp_cu_nume_lung_de_tot","eticheta":"","xl":60,"yl":50},)"
                       R"({"camp":"alt_camp_cu_nume_lung","xl":60,"yl":150}]}})"));
        auto ecran = editor();
        QWidget *pagina = ecran->pagina();
        const QRectF pg = ecran->paginaPx();
        // a point on where the code would be written, right of the dot
        const auto dupaBulina = [&](double xl, double yl) {
            // Millimetres become pixels on a form of 297 by 210, then 30 px are added to pass the
            // dot and land on the text. With an empty label nothing is written there, so the first
            // double click has nothing to hit.
            return (pg.topLeft() + QPointF(pg.width() * xl / 297 + 30, pg.height() * yl / 210)).toPoint();
        };
        QTest::mouseDClick(pagina, Qt::LeftButton, {}, dupaBulina(60, 50));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogValoare"_s));
        QTest::mouseDClick(pagina, Qt::LeftButton, {}, dupaBulina(60, 150));
        QDialog *d = nullptr;
        QTRY_VERIFY((d = ecran->findChild<QDialog *>(u"dialogValoare"_s)));
        // The title also tells which field was hit: the dialog belongs to the second one and not
        // to a late answer to the first double click.
        QCOMPARE(d->windowTitle(), u"alt_camp_cu_nume_lung"_s);
        d->close();
    }

    // The grid lies on the page at every size: drawn once for a size, again when it changes.
    void gridFollowsThePageSize()
    {
        auto ecran = editor();
        const auto peLinia50 = [&] {
            // Reads the drawn page itself, at the place where the vertical line for 50 mm should
            // be at the current size.
            const QImage img = ecran->pagina()->grab().toImage();
            const QRectF pg = ecran->paginaPx();
            const QPoint p = QPointF(pg.left() + pg.width() * 50 / 297, pg.center().y() + 7).toPoint();
            // The neighbouring columns count too, since rounding can put the line one pixel to
            // either side.
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = img.pixelColor(p + QPoint(dx, 0));
                // Accepts a clearly blue pixel; white paper has red at 255 and so fails the second
                // condition.
                if (c.blue() > 150 && c.red() < 120)
                    return true;
            }
            return false;
        };
        QVERIFY(peLinia50());
        ecran->resize(900, 600);
        // The page takes its new size only after the window's layout has run, and the sample must
        // be taken after that.
        QTRY_VERIFY(ecran->pagina()->width() < 900);
        QVERIFY(peLinia50());
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"caroiajEditor"_s), Qt::LeftButton);
        // With the grid off the same spot is no longer blue, so the earlier matches came from the
        // grid and not from something else on the page.
        QVERIFY(!peLinia50());
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"caroiajEditor"_s), Qt::LeftButton);
    }

    // No scan among the assets: the page says so; a scan under the name is drawn.
    void editorBackground()
    {
        // Without the grid, the sampled pixels can only show the background.
        DiplomePrefs::setCaroiaj(false);
        {
            auto ecran = editor();
            QCOMPARE(ecran->kind().textFaraFundal, u"Fundal indisponibil pentru acest subtip\n(form_<subtip>_land.jpg)"_s);
            const QImage pagina = ecran->pagina()->grab().toImage();
            const QPoint colt = ecran->paginaPx().topLeft().toPoint() + QPoint(12, 40);
            // Nearly white, so bare paper is drawn where the scan would be; the point lies inside
            // the page, clear of its corner.
            QVERIFY(pagina.pixelColor(colt).lightness() > 240);
        }
        QTemporaryDir dir;
        QImage scan(297, 210, QImage::Format_RGB32);
        scan.fill(QColor(0xFF204080));
        // The file name carries the subtype that editor() opens, oral_ro, in the pattern the
        // message above spells out.
        QVERIFY(scan.save(dir.filePath(u"form_oral_ro_land.jpg"_s), "JPG"));
        // Set before the editor is created, so the scan is there when the editor looks for its
        // background.
        cert_valori::setFolderImaginiPentruTeste(dir.path());
        auto ecran = editor();
        const QImage pagina = ecran->pagina()->grab().toImage();
        const QPoint colt = ecran->paginaPx().topLeft().toPoint() + QPoint(12, 40);
        // JPEG and scaling shift the colours a little, so a blue within 23 of 0x80, from 105 to
        // 151, is accepted.
        QVERIFY(qAbs(pagina.pixelColor(colt).blue() - 0x80) < 24);
        // The folder goes back to the default before the temporary one is deleted, so later
        // editors do not look there.
        cert_valori::setFolderImaginiPentruTeste({});
    }

    // The empty-value notice in italic dark orange, the sizes in the theme's pixels.
    void valueDialogShowsAnEmptyValueInOrange()
    {
        QJsonObject cert = m_cert;
        cert.insert(u"sex"_s, QString());
        // Both are emptied, so that neither can supply a value for gen_absolvent.
        cert.insert(u"cnp"_s, QString());
        // The reply offers a single field and places none, so its chip is surely row 0.
        m_demo.server.injectFault(u"layout_get"_s, fault(200, R"({"success":true,"data":{"tipuri":[)"
                                                              R"({"camp":"gen_absolvent","eticheta":"Gen"}],"instante":[]}})"));
        auto ecran = std::make_unique<CertLingvisticLayoutEditorScreen>(u"oral_ro"_s, cert);
        ecran->show();
        QTRY_VERIFY(!ecran->stare().incarca);
        dubluClicPeCip(ecran.get(), 0);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = ecran->findChild<QDialog *>(u"dialogValoare"_s)));
        auto *cutie = d->findChild<QLabel *>(u"valoareCamp"_s);
        QCOMPARE(cutie->text(), u"— gol în înregistrare (se va tipări o liniuță) —"_s);
        // The style is applied to a widget only when it is polished; colour and font read before
        // that might not be the ones shown.
        cutie->ensurePolished();
        QCOMPARE(cutie->palette().color(QPalette::WindowText), QColor(0xFFE65100));
        QVERIFY(cutie->font().italic());
        // The helper returns an empty text when the size fits and a description of the difference
        // otherwise, which then appears in the failure.
        QCOMPARE(test_fixture::diferaDeMarime(d->findChild<QLabel *>(u"titluValoare"_s), 15), QString());
        d->close();
    }

    void valueDialogShowsTheDerivedValue()
    {
        QJsonObject cert = m_cert;
        cert.insert(u"data_eliberarii"_s, u"2024-06-05"_s);
        // The field comes without a label, so the dialog's title has to fall back to its code.
        m_demo.server.injectFault(u"layout_get"_s, fault(200, R"({"success":true,"data":{"tipuri":[)"
                                                              R"({"camp":"data_luna_text"}],"instante":[]}})"));
        auto ecran = std::make_unique<CertLingvisticLayoutEditorScreen>(u"oral_ro"_s, cert);
        ecran->show();
        QTRY_VERIFY(!ecran->stare().incarca);
        dubluClicPeCip(ecran.get(), 0);
        QTRY_VERIFY(ecran->findChild<QDialog *>(u"dialogValoare"_s));
        auto *d = ecran->findChild<QDialog *>(u"dialogValoare"_s);
        QCOMPARE(d->windowTitle(), u"data_luna_text"_s);
        // Not a value of the certificate but one worked out from data_eliberarii: the month 06 of
        // 2024-06-05 gives "iunie".
        QCOMPARE(d->findChild<QLabel *>(u"valoareCamp"_s)->text(), u"iunie"_s);
        d->close();
    }

    void listOpensTheSupplement()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        CertLingvisticListaScreen lista(cert_competente_config::categorii().first());
        lista.resize(1100, 760);
        lista.show();
        QTRY_VERIFY(!lista.stare().incarca);
        // Earlier tests have left their URLs here, and the wait below counts from zero.
        m_deschise.clear();
        QVERIFY(lista.lista()->isEnabled());
        QVERIFY(lista_fixture::apasaActiune(lista.lista(), 0, u"supliment"_s));
        QTRY_COMPARE(m_deschise.size(), 1);
        const QString cale = m_deschise.first().toLocalFile();
        QVERIFY2(QFileInfo(cale).fileName().startsWith(u"Supliment_lingvistic_"_s), qPrintable(cale));
        // Unlike the certificate export, the supplement is opened from Downloads itself, with no
        // second file elsewhere.
        QCOMPARE(QFileInfo(cale).absolutePath(), platform::downloadsFolder());
        // The list is disabled while a supplement is being made; the next row action has to wait
        // for it.
        QTRY_VERIFY(lista.lista()->isEnabled());

        // The refusal carries no message, so the screen has to use its own text.
        m_demo.server.injectFault(u"supliment_data"_s, fault(200, R"({"success":false})"));
        QVERIFY(lista_fixture::apasaActiune(lista.lista(), 0, u"supliment"_s));
        QTRY_COMPARE(textSnackPrint(&lista), u"Eroare supliment."_s);
        QTRY_VERIFY(lista.lista()->isEnabled());

        // No folder of the user can take the file (the home is a file): the red message, nothing opened.
        QFile casaFisier(acasa.filePath(u"casa"_s));
        QVERIFY(casaFisier.open(QIODevice::WriteOnly));
        casaFisier.close();
        // The root is now a plain file, and no folder can exist or be made beneath it.
        platform::setUserFoldersRootForTests(acasa.filePath(u"casa"_s));
        m_deschise.clear();
        QVERIFY(lista_fixture::apasaActiune(lista.lista(), 0, u"supliment"_s));
        // Only the start is compared, since the rest of the message is the varying detail.
        QTRY_VERIFY(textSnackPrint(&lista).startsWith(u"Fișierul PDF nu a putut fi scris: "_s));
        QVERIFY(m_deschise.isEmpty());
        QTRY_VERIFY(lista.lista()->isEnabled());
        platform::setUserFoldersRootForTests(std::nullopt);
    }
};

QTEST_MAIN(TstCertPrintScreens)
#include "tst_cert_print_screens.moc"
