/*
 * Exercises the overprint print screens and the diploma layout editor against a demo server, by
 * pressing their widgets and reading their condition through stare(). tiparire() and editor()
 * return a shown and loaded screen for m_diploma, the record imported in initTestCase. The print
 * tests follow the calibration offsets into the PDF queries and into calibrare_set; the editor
 * tests follow placed fields into layout_save. Grid and capitals preferences, like calibrations
 * and layouts stored on the server, outlive a screen: init sets the preferences again, but a
 * stored calibration or layout is seen by later tests unless it is put back.
 */
#include "screens/overprint/overprint_layout_editor_screen.h"
#include "screens/overprint/overprint_print_screen.h"

#include "core/overprint/diplome_prefs.h"
#include "core/overprint/overprint_layout.h"
#include "platform/system/standard_folders.h"
#include "platform/system/desktop_opener.h"
#include "screens/diplome/diplome_test_util.h"
#include "support/dialog_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/pauza_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Previews and paper PDFs of a diploma share this path, so a count by path includes both; the
// query tells them apart.
const QString kPdfDiploma = u"/cataloage/api/veridan3/diplome/diplome_pdf.php"_s;

// Searches from the newest request back and returns an empty record when no diploma PDF was asked
// for, so comparisons on its query fail instead of crashing.
demo::RecordedRequest ultimaPdf(const demo::DemoServer &server)
{
    const auto all = server.requests();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->path == kPdfDiploma)
            return *it;
    return {};
}

// The PDFs asked for paper (a print or an export): without the background.
int cereriHartie(const demo::DemoServer &server)
{
    // Unlike ultimaPdf this does not look at the path, because the tests that use it also run the
    // certificates' screens. A request with ox and bg=1 is a preview and adds 0; one with ox and
    // no bg adds 1.
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.query.hasQueryItem(u"ox"_s) && !r.query.hasQueryItem(u"bg"_s) ? 1 : 0;
    return n;
}

// Searched from the end, where the more recently created children stand. The class is matched by
// name through inherits. Visibility is not checked, so an older bar still among the children can
// be returned; wait for a text that differs from the previous one.
QString snackOverprint(QWidget *ecran)
{
    const auto bare = ecran->findChildren<QLabel *>();
    for (auto it = bare.crbegin(); it != bare.crend(); ++it)
        if ((*it)->inherits("kit::SnackBar"))
            return (*it)->text();
    return {};
}

// A person's double click: the first click, then the second press arriving as a double click.
void dubluClic(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// visualItemRect is in viewport coordinates, so clicks at this point go to lista->viewport(), not
// to the list. The row must exist.
QPoint centruCip(QListWidget *lista, int rand)
{
    return lista->visualItemRect(lista->item(rand)).center();
}

// The style is asked where it draws the handle, with an option filled by hand because
// QSlider::initStyleOption is protected. The result holds for the slider's present value and size,
// so take it right before the press.
QPoint centruManer(QSlider *s)
{
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
}

// Buttons are found by their visible text. If none matches, nothing is clicked and the failure
// shows in the caller's next wait.
void apasa(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TstOverprintScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Copied into the screens that are built from it. A test that needs a different value changes
    // its own copy, as aWrongValueIsNeverPrinted does.
    QJsonObject m_diploma;
    QList<QUrl> m_deschise;

    // Returns after the first preview has been asked for and answered. Both conditions are needed:
    // before the first request nothing is loading either, so incarca alone could pass too early.
    std::unique_ptr<DiplomePrintScreen> tiparire()
    {
        auto ecran = std::make_unique<DiplomePrintScreen>(m_diploma);
        ecran->resize(1200, 760);
        ecran->show();
        // QTRY_VERIFY leaves its function with a plain return when it fails, which does not
        // compile in a function that returns a value. The lambda gives it a void one; after a
        // failure the screen is still returned, with the test already marked as failed.
        [&] { QTRY_VERIFY(!ecran->stare().incarca && ecran->cereriPreview() > 0); }();
        return ecran;
    }
    // Opens on the first face and waits for its layout. editorLateFaceReplyIsDropped builds the
    // screen itself, since it has to act while that first reply is still pending.
    std::unique_ptr<DiplomeLayoutEditorScreen> editor()
    {
        auto ecran = std::make_unique<DiplomeLayoutEditorScreen>(m_diploma);
        ecran->resize(1200, 760);
        ecran->show();
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(diplome_test::pregateste());
        m_diploma = diplome_test::importaDemo().first();
        // Exported files are opened through this hook. Here it records the address and reports
        // success, so no viewer starts and the tests can read the path that was written.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return true;
        });
    }
    // The hook captures this, so it is removed while the test object still exists.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        // Fixed starting values, so tests that change them need not restore them: previews carry
        // grid=1 and no "upper" unless a test decides otherwise.
        DiplomePrefs::setCaroiaj(true);
        DiplomePrefs::setMajuscule(false);
    }

    void previewShowsTheFirstPage()
    {
        auto ecran = tiparire();
        QVERIFY(ecran->stare().eroare.isEmpty());
        QVERIFY(ecran->stare().imagine.width() > ecran->stare().imagine.height()); // landscape, shown turned
        const auto sent = ultimaPdf(m_demo.server);
        QCOMPARE(sent.query.queryItemValue(u"id"_s), QString::number(m_diploma.value(u"id"_s).toInt()));
        QCOMPARE(sent.query.queryItemValue(u"bg"_s), u"1"_s);
        QCOMPARE(sent.query.queryItemValue(u"grid"_s), u"1"_s);
        // A switch that is off is left out of the query, not sent as 0.
        QVERIFY(!sent.query.hasQueryItem(u"upper"_s));
        // The first of these labels shows the first face's pair. The screen must start from zero
        // offsets, so a calibration left stored by another test would fail here.
        QCOMPARE(test_fixture::texte(ecran.get(), u"perecheCalibrare"_s).first(), u"X: 0.0   Y: 0.0 mm"_s);
        saveScreenshot(ecran.get(), u"diploma_tiparire"_s);
    }

    // A thin line parts the panel's sections, right above each heading it opens.
    void dividersOpenThePreviewAndPrintSections()
    {
        auto ecran = tiparire();
        const QList<QLabel *> etichete = ecran->findChildren<QLabel *>();
        // Headings are matched by their ending, so the number in front of ". Preview" can change
        // without touching the test.
        for (const auto &[linie, titlu] : {std::pair{u"separarePreview"_s, u". Preview"_s},
                                           std::pair{u"separareTiparire"_s, u". Tipărire"_s}}) {
            auto *f = ecran->findChild<QFrame *>(linie);
            QVERIFY2(f && f->isVisible(), qPrintable(linie));
            QCOMPARE(f->frameShape(), QFrame::HLine);
            const auto gasit = std::find_if(etichete.begin(), etichete.end(),
                                            [&](QLabel *e) { return e->text().endsWith(titlu); });
            QVERIFY2(gasit != etichete.end(), qPrintable(titlu));
            QLabel *eticheta = *gasit;
            // geometry() is relative to the parent, so the positions compared below mean something
            // only when both widgets share one.
            QCOMPARE(f->parentWidget(), eticheta->parentWidget());
            QVERIFY(eticheta->font().bold());
            // Nothing stands between the line and its heading.
            const int jos = f->geometry().bottom();
            QVERIFY(jos < eticheta->geometry().top());
            // The gap is at most 12 pixels, which leaves no room for another control in between.
            QVERIFY(eticheta->geometry().top() - jos <= 12);
            // Guards against a line that exists but has shrunk to almost nothing.
            QVERIFY(f->width() > eticheta->width() / 2);
        }
    }

    void fivePressesMakeOneRequest()
    {
        auto ecran = tiparire();
        // Taken after tiparire(), whose own preview has already been counted.
        const int inainte = m_demo.server.countPath(kPdfDiploma);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(ecran->findChild<QToolButton *>(u"padJos"_s), Qt::LeftButton);
        // One pause of 450 ms after the last press.
        const test_fixture::Pauza pauza(ecran.get(), 450);
        // The pause must be running now; otherwise the unchanged request count below would prove
        // nothing about the delay.
        QVERIFY(pauza.ruleaza());
        // The page is shown turned, so pressing down moves X: five steps of 0.5 mm make 2.5. The
        // label follows at once, although no new preview has been asked for.
        QCOMPARE(test_fixture::texte(ecran.get(), u"perecheCalibrare"_s).first(), u"X: 2.5   Y: 0.0 mm"_s);
        QCOMPARE(m_demo.server.countPath(kPdfDiploma), inainte);
        QTRY_COMPARE(m_demo.server.countPath(kPdfDiploma), inainte + 1);
        QVERIFY(pauza.aTrecut());
        QTRY_VERIFY(!ecran->stare().incarca);
        // The one request carries the sum of the five presses, not the first step.
        QCOMPARE(ultimaPdf(m_demo.server).query.queryItemValue(u"ox"_s), u"2.5"_s);
        QVERIFY(!pauza.ruleaza());
        // Late requests get time to arrive before counting again; a second preview would otherwise
        // go unnoticed.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.countPath(kPdfDiploma), inainte + 1);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"padDreapta"_s), Qt::LeftButton);
        // Right lowers Y by 0.5 on the turned page. The first two values belong to face one and
        // the last two to face two. The state changes at once, so there is no wait.
        QCOMPARE(ecran->stare().calibrare, (CalibrareOverprint{2.5, -0.5, 0, 0}));
    }

    void faceTwoHasItsOwnPairAndTheCalibrationIsKept()
    {
        auto ecran = tiparire();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"fata2"_s), Qt::LeftButton);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"padStanga"_s), Qt::LeftButton);
        // On face two a press to the left raises the fourth value by 0.5 and leaves the first
        // face's pair alone.
        QCOMPARE(ecran->stare().calibrare, (CalibrareOverprint{0, 0, 0, 0.5}));
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaCalibrare"_s), Qt::LeftButton);
        // Waiting for the message makes sure that the save was answered before the screen is
        // destroyed on the next line.
        QTRY_COMPARE(snackOverprint(ecran.get()), u"Calibrare salvată pentru școală."_s);
        ecran.reset();
        auto redeschis = tiparire();
        QCOMPARE(redeschis->stare().calibrare, (CalibrareOverprint{0, 0, 0, 0.5}));
        // Stores zero offsets again, because the calibration is kept on the server and print
        // screens opened later would start from it.
        awaitVoid(ApiService::instance().diplomeCalibrareSet({}));
    }

    void stalePreviewsChangeNothing()
    {
        auto ecran = tiparire();
        demo::Fault vechi = fault(404, "<html>vechi</html>", QByteArray("text/html"));
        // The delay makes the first refresh answer after the second one, which gets a normal
        // reply. If replies were taken in order of arrival, the old 404 would replace the good
        // preview with an error.
        vechi.stallMs = 400;
        m_demo.server.injectFault(QString(), vechi);
        ecran->refreshPreview();
        ecran->refreshPreview();
        // The checks below mean something only after the delayed reply has come in.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarca);
        QVERIFY(ecran->stare().eroare.isEmpty());
        QVERIFY(!ecran->stare().imagine.isNull());
    }

    void htmlReplyShowsTheErrorPanel()
    {
        auto ecran = tiparire();
        m_demo.server.injectFault(QString(), fault(404, "<html>nu</html>", QByteArray("text/html")));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaPreview"_s), Qt::LeftButton);
        QTRY_COMPARE(ecran->stare().eroare, u"Răspuns invalid de la server (nu este PDF)."_s);
        QVERIFY(ecran->findChild<QLabel *>(u"eroarePreview"_s)->isVisible());
        // The fault is not cleared first: it is used up by the one request it answered, so the
        // retry gets a real PDF.
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"reincearcaPreview"_s), Qt::LeftButton);
        QTRY_VERIFY(ecran->stare().eroare.isEmpty() && !ecran->stare().incarca);
    }

    void printAndExportLeaveTheBackgroundOut()
    {
        DiplomePrefs::setMajuscule(true);
        auto ecran = tiparire();
        QString job;
        QByteArray tiparit;
        // Replaces the printing step, so no printer or print dialog is needed; the test receives
        // the PDF bytes and the job name that would have been printed.
        ecran->setTiparire([&](QWidget *, const QByteArray &pdf, const QString &nume) {
            job = nume;
            tiparit = pdf;
        });
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"fata2"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"tiparesteDirect"_s), Qt::LeftButton);
        // Checked straight after the click, while the PDF is still being fetched: export is off
        // until the print is finished, and it is waited for again below.
        QVERIFY(!ecran->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());
        QTRY_COMPARE(job, u"Diploma_fata2"_s);
        QVERIFY(tiparit.startsWith("%PDF"));
        const auto sent = ultimaPdf(m_demo.server);
        // The grid preference is on, set by init, and still must not reach the paper. Capitals do
        // change what is printed, so "upper" stays.
        QVERIFY(!sent.query.hasQueryItem(u"bg"_s) && !sent.query.hasQueryItem(u"grid"_s));
        QCOMPARE(sent.query.queryItemValue(u"upper"_s), u"1"_s);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());

        // The name ends with the second; a file already under it is replaced, not kept beside.
        QStringList ocupate;
        // The export picks its own second, which the test can't know beforehand, so three names
        // are occupied. Starting at 14:05:59 they end in 140559, 140600 and 140601, and the export
        // has to hit one of them.
        const QTime acum = QTime::currentTime();
        for (int s = 0; s < 3; ++s) {
            const QString cale = QDir(platform::downloadsFolder())
                                     .filePath(u"diploma_Popa_fata2_TEST_cu_fundal-"_s
                                               + acum.addSecs(s).toString(u"HHmmss"_s) + u".pdf"_s);
            QFile vechi(cale);
            QVERIFY(vechi.open(QIODevice::WriteOnly));
            vechi.write("vechi");
            ocupate.append(cale);
        }
        m_deschise.clear();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"exportaPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        const QString prima = m_deschise.first().toLocalFile();
        // The written path must be one of the occupied names, which shows that the old file was in
        // the way and was replaced.
        QVERIFY2(ocupate.contains(prima), qPrintable(prima));
        QCOMPARE(snackOverprint(ecran.get()), u"Salvat: "_s + QDir::toNativeSeparators(prima));
        QFile f(prima);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray scris = f.readAll();
        // The placeholder held "vechi", so a PDF header at the start proves that the content is
        // new.
        QVERIFY(scris.startsWith("%PDF"));
        QVERIFY(!scris.contains("0.96 0.93 0.85 rg")); // no background in the file
        // Closed before the removal below, because Windows does not delete a file that is still
        // open this way.
        f.close();
        QVERIFY(QDir(platform::downloadsFolder()).entryList({u"diploma_Popa_fata2_*-2.pdf"_s}).isEmpty());
        // The placeholders are in the real downloads folder returned by the platform, so the test
        // removes them, the replaced one included.
        for (const QString &cale : std::as_const(ocupate))
            QFile::remove(cale);
    }

    // A refused calibration save shows in red; the offsets stay on screen.
    void refusedCalibrationSave()
    {
        auto ecran = tiparire();
        // The number of previews so far, needed to tell the nudge's own preview from the one made
        // on opening.
        const int previewuri = ecran->cereriPreview();
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"padStanga"_s), Qt::LeftButton);
        const CalibrareOverprint calibrare = ecran->stare().calibrare;
        // the step's preview, after its pause, before anything else is asked
        QTRY_VERIFY(ecran->cereriPreview() > previewuri && !ecran->stare().incarca);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // The refusal carries no "message", so the screen's own text is expected.
        m_demo.server.injectFault(u"calibrare_set"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaCalibrare"_s), Qt::LeftButton);
        QTRY_COMPARE(snackOverprint(ecran.get()), u"Eroare salvare calibrare."_s);
        // The offsets stay as the nudge left them; a refused save does not roll them back.
        QCOMPARE(ecran->stare().calibrare, calibrare);

        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        m_demo.server.clearFaults();
    }

    // A record holding a mistyped figure (saved before values were checked) is neither printed
    // nor exported: the message names the field, and no paper PDF is asked for. A word in a
    // grade's place prints, and so does a form number with its series letters.
    void aWrongValueIsNeverPrinted_data()
    {
        // An empty mesaj means that the record must print; otherwise it is the exact text expected
        // from both output buttons.
        QTest::addColumn<QString>("formular");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("gresit");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("diploma") << u"diploma"_s << u"nota_ec"_s << u"1O"_s
                                 << u"Nu se tipărește: Nota Ec: „1O” nu este o notă: are cifre amestecate cu litere."_s;
        QTest::newRow("diploma, a grade given as a word") << u"diploma"_s << u"nota_ec"_s << u"Absent"_s << QString();
        QTest::newRow("professional certificate")
            << u"atestat"_s << u"numar_atestat"_s << u"00I2"_s
            << u"Nu se tipărește: Numărul atestatului: „00I2” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("competence certificate")
            << u"certificat"_s << u"durata_ani"_s << u"4a"_s
            << u"Nu se tipărește: Durata (ani): „4a” nu este un număr: are cifre amestecate cu litere."_s;
        // A letter ahead of the digits is accepted in numar_certificat, while "00I2" in
        // numar_atestat is refused, so a rule that rejects letters in both number fields would
        // break this row.
        QTest::newRow("competence certificate, a form number with its series")
            << u"certificat"_s << u"numar_certificat"_s << u"B0012345"_s << QString();
        // A date outside the calendar does not hold the print: 31/02/2008 goes through, as the
        // empty message says.
        QTest::newRow("competence certificate, a day that does not exist")
            << u"certificat"_s << u"data_nasterii"_s << u"31/02/2008"_s << QString();
    }
    void aWrongValueIsNeverPrinted()
    {
        QFETCH(QString, formular);
        QFETCH(QString, cheie);
        QFETCH(QString, gresit);
        QFETCH(QString, mesaj);
        QJsonObject inregistrare;
        if (formular == u"diploma")
            inregistrare = m_diploma;
        else if (formular == u"atestat")
            inregistrare = await(ApiService::instance().atestatLista(5)).inregistrari.first();
        else
            inregistrare = await(ApiService::instance().certLingLista(5, u"oral_ro"_s)).certificate.first();
        // Writes straight through the API, past the dialogs and their checks, which is how a wrong
        // value gets into a stored record here. The body holds the id and the one changed key.
        const auto scrie = [&](const QJsonValue &valoare) {
            const QJsonObject corp{{u"id"_s, inregistrare.value(u"id"_s)}, {cheie, valoare}};
            if (formular == u"diploma")
                awaitVoid(ApiService::instance().diplomeUpdate(corp));
            else if (formular == u"atestat")
                awaitVoid(ApiService::instance().atestatUpdate(corp));
            else
                awaitVoid(ApiService::instance().certLingUpdate(corp, u"oral_ro"_s));
        };
        const QJsonValue inainte = inregistrare.value(cheie);
        scrie(gresit);
        // Runs on leaving the test in whatever way, a failed check included. A key the record
        // lacked is put back as an empty string, because QJsonObject drops an undefined value and
        // the update would then carry no change for that key.
        const auto refacere = qScopeGuard([&] { scrie(inainte.isUndefined() ? QJsonValue(QString()) : inainte); });
        // The screen is built from this copy, so it has to hold the same wrong value as the
        // server.
        inregistrare.insert(cheie, gresit);

        std::unique_ptr<OverprintPrintScreen> ecran;
        if (formular == u"diploma")
            ecran = std::make_unique<DiplomePrintScreen>(inregistrare);
        else if (formular == u"atestat")
            ecran = std::make_unique<AtestatPrintScreen>(inregistrare);
        else
            ecran = std::make_unique<CertLingvisticPrintScreen>(inregistrare, u"oral_ro"_s);
        ecran->resize(1200, 760);
        // The wait that follows includes calibrareCitita because printing is held until the
        // calibration is read; a click before that would be ignored for another reason than the
        // wrong value.
        ecran->show();
        // The preview still shows it, to be looked at.
        QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().calibrareCitita && !ecran->stare().imagine.isNull());
        QStringList joburi;
        ecran->setTiparire([&joburi](QWidget *, const QByteArray &, const QString &job) { joburi.append(job); });
        const int pdfuri = cereriHartie(m_demo.server);
        m_deschise.clear();
        if (mesaj.isEmpty()) {
            // a word where a grade would be is the pupil's record as exported, and prints
            QTest::mouseClick(ecran->findChild<QPushButton *>(u"tiparesteDirect"_s), Qt::LeftButton);
            QTRY_COMPARE(joburi.size(), 1);
            QTRY_VERIFY(!ecran->stare().ocupat);
            // One print asks for exactly one PDF without background.
            QCOMPARE(cereriHartie(m_demo.server), pdfuri + 1);
            return;
        }
        // Both buttons expect the same text, and the first message may still be showing at the
        // second press, so the checks after the loop are what prove that the export wrote nothing.
        for (const QString &buton : {u"tiparesteDirect"_s, u"exportaPdf"_s}) {
            QTest::mouseClick(ecran->findChild<QPushButton *>(buton), Qt::LeftButton);
            QTRY_COMPARE(snackOverprint(ecran.get()), mesaj);
        }
        // Gives a PDF request started in spite of the message time to reach the server before the
        // counts are compared.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(joburi.isEmpty());
        QVERIFY(m_deschise.isEmpty());
        QCOMPARE(cereriHartie(m_demo.server), pdfuri);
        // A refused output must not leave the screen busy, or its buttons would stay off.
        QVERIFY(!ecran->stare().ocupat);
    }

    // A failed read of the school's calibration shows with a way to retry. Until a read
    // succeeds, printing and export do nothing and a nudge and "Salvează" send no save, so
    // offsets never loaded are neither printed nor stored; after it, the stored ones are used.
    void aFailedCalibrationReadHoldsPrinting_data()
    {
        QTest::addColumn<QString>("formular");
        QTest::newRow("diploma") << u"diploma"_s;
        QTest::newRow("professional certificate") << u"atestat"_s;
        QTest::newRow("competence certificate") << u"certificat"_s;
    }
    void aFailedCalibrationReadHoldsPrinting()
    {
        QFETCH(QString, formular);
        // Diplomas and professional certificates store two pairs of offsets, one for each face;
        // the competence certificate stores one pair for its kind, here "oral_ro".
        const auto scrieCalibrare = [&formular](double ox, double oy) {
            if (formular == u"diploma")
                awaitVoid(ApiService::instance().diplomeCalibrareSet({ox, oy, 0, 0}));
            else if (formular == u"atestat")
                awaitVoid(ApiService::instance().atestatCalibrareSet({ox, oy, 0, 0}));
            else
                awaitVoid(ApiService::instance().certLingCalibrareSet(u"oral_ro"_s, ox, oy));
        };
        // The stored offsets differ from zero, so a screen that has read them can be told from one
        // that still shows its defaults.
        scrieCalibrare(1.5, -1);
        const auto refacere = qScopeGuard([&scrieCalibrare] { scrieCalibrare(0, 0); });
        demo::Fault f = fault(500, R"({"success":false,"message":"Baza de date nu răspunde."})");
        // The fault covers three reads, so a repeated read before clearFaults does not succeed by
        // itself and end the held state early.
        f.times = 3;
        m_demo.server.injectFault(u"calibrare_get"_s, f);
        std::unique_ptr<OverprintPrintScreen> ecran;
        if (formular == u"diploma")
            ecran = std::make_unique<DiplomePrintScreen>(m_diploma);
        else if (formular == u"atestat")
            ecran = std::make_unique<AtestatPrintScreen>(await(ApiService::instance().atestatLista(5)).inregistrari.first());
        else
            ecran = std::make_unique<CertLingvisticPrintScreen>(
                await(ApiService::instance().certLingLista(5, u"oral_ro"_s)).certificate.first(), u"oral_ro"_s);
        ecran->resize(1200, 760);
        ecran->show();
        ecran->activateWindow();
        // QApplication::focusWidget(), used below, is null while no window of the application is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        // The preview does not depend on the calibration read: it loads even though that read
        // failed.
        QTRY_VERIFY(!ecran->stare().incarca && ecran->cereriPreview() > 0);
        QStringList joburi;
        ecran->setTiparire([&joburi](QWidget *, const QByteArray &, const QString &job) { joburi.append(job); });

        auto *tipareste = ecran->findChild<QPushButton *>(u"tiparesteDirect"_s);
        const int pdfuri = cereriHartie(m_demo.server);
        // A baseline and not zero, because scrieCalibrare has already stored offsets after init
        // cleared the requests.
        const int salvari = m_demo.server.count(u"calibrare_set"_s);
        m_deschise.clear();
        QTest::mouseClick(tipareste, Qt::LeftButton);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"exportaPdf"_s), Qt::LeftButton);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"padJos"_s), Qt::LeftButton);
        // Reset is pressed as well: zeroing offsets that were never read, followed by "Salvează",
        // would overwrite the school's stored ones.
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"resetCalibrare"_s), Qt::LeftButton);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaCalibrare"_s), Qt::LeftButton);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(joburi.isEmpty());
        QVERIFY(m_deschise.isEmpty());
        QCOMPARE(m_demo.server.count(u"calibrare_set"_s), salvari);
        QCOMPARE(cereriHartie(m_demo.server), pdfuri);
        // The button is off, which is why the click above did nothing.
        QVERIFY(!tipareste->isEnabled());
        auto *eroare = ecran->findChild<QLabel *>(u"eroareCalibrare"_s);
        auto *reincearca = ecran->findChild<QPushButton *>(u"reincearcaCalibrare"_s);
        QVERIFY(eroare && reincearca);
        QVERIFY(eroare->isVisible() && reincearca->isVisible());
        QVERIFY2(eroare->text().startsWith(u"Calibrarea școlii nu a putut fi citită"_s), qPrintable(eroare->text()));

        // Read again, now answered: the stored offsets, printing on, the focus on the print.
        m_demo.server.clearFaults();
        QTest::mouseClick(reincearca, Qt::LeftButton);
        // The text 1.5 and -1.0 comes from the values stored at the start, not from the nudge or
        // the reset pressed while the read had failed.
        QTRY_COMPARE(test_fixture::texte(ecran.get(), u"perecheCalibrare"_s).first(), u"X: 1.5   Y: -1.0 mm"_s);
        QTRY_VERIFY(!eroare->isVisible() && !reincearca->isVisible());
        QTRY_VERIFY(tipareste->isEnabled());
        // The retry button held the focus and is now hidden, so the focus has to be given a new
        // place; the print button is the expected one.
        QTRY_COMPARE(QApplication::focusWidget(), tipareste);
        QTRY_VERIFY(!ecran->stare().incarca);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // One job, from the Space just pressed. The clicks made during the failure were dropped,
        // not queued.
        QTRY_COMPARE(joburi.size(), 1);
        QTRY_VERIFY(tipareste->isEnabled());
        QCOMPARE(m_demo.server.count(u"calibrare_set"_s), salvari);
    }

    void editorPlacesStylesSavesAndResets()
    {
        auto ecran = editor();
        // The number of fields placed by default. It is also the index that the next added field
        // gets, since new ones go at the end.
        const int implicite = static_cast<int>(ecran->stare().plasate.size());
        QVERIFY(implicite > 0);
        auto *lista = ecran->findChild<QListWidget *>(u"listaCampuri"_s);
        QVERIFY(lista->count() > 0);
        // The filter goes by the typed text, and the list then holds the matching chips, so row 0
        // below is a CNP field.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautaCamp"_s), u"CNP"_s);
        QCOMPARE(lista->count(), 2); // "cnp" and "cnp_cotor"
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centruCip(lista, 0));
        // Waited for, because a single click counts only once it is clear that no double click
        // follows.
        QTRY_COMPARE(ecran->stare().plasate.size(), implicite + 1);
        QCOMPARE(*ecran->stare().selectat, implicite);
        QCOMPARE(ecran->stare().plasate.last().value(u"xl"_s).toDouble(), 150.0);
        // A box field shows the pitch slider, not the width one.
        QVERIFY(ecran->findChild<QSlider *>(u"glisorPas"_s));
        QVERIFY(!ecran->findChild<QSlider *>(u"glisorLatime"_s));

        // Drags: pixels become millimetres, the page's edge stops them, tiny steps are lost.
        const QRectF pg = ecran->paginaPx();
        // The field starts at 150 mm. A drag across the whole page adds 297 mm, which would give
        // 447, and is stopped at 297.
        ecran->trage(implicite, QPointF(pg.width(), 0));
        QCOMPARE(ecran->stare().plasate.last().value(u"xl"_s).toDouble(), 297.0);
        // A step is 0.04 mm expressed in pixels. 105.04 rounds back to 105.0, so twenty steps
        // leave the field in place, where adding them up would have moved it by 0.8 mm.
        for (int i = 0; i < 20; ++i)
            ecran->trage(implicite, QPointF(0, 0.04 * pg.height() / 210));
        QCOMPARE(ecran->stare().plasate.last().value(u"yl"_s).toDouble(), 105.0);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"nudgeSus"_s), Qt::LeftButton);
        // The arrow moves by 0.5 mm, from 105.0 to 104.5, which does survive the rounding.
        QCOMPARE(ecran->stare().plasate.last().value(u"yl"_s).toDouble(), 104.5);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"comutator_bold"_s), Qt::LeftButton);
        saveScreenshot(ecran.get(), u"diploma_editor"_s);

        // The reply is held for 300 ms so that the buttons can be checked while the save is under
        // way.
        m_demo.server.injectFault(u"layout_save"_s, fault(200, R"({"success":true})", 300));
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaLayout"_s), Qt::LeftButton);
        // Only the save waits; a reset may start meanwhile.
        QVERIFY(!ecran->findChild<QPushButton *>(u"salveazaLayout"_s)->isEnabled());
        QVERIFY(ecran->findChild<QPushButton *>(u"resetLayout"_s)->isEnabled());
        QTRY_COMPARE(snackOverprint(ecran.get()),
                     u"Așezare salvată ("_s + QString::number(implicite + 1) + u" câmpuri)."_s);
        QVERIFY(ecran->findChild<QPushButton *>(u"salveazaLayout"_s)->isEnabled());
        const QJsonArray trimise = m_demo.server.last(u"layout_save"_s).json.toObject().value(u"campuri"_s).toArray();
        QCOMPARE(trimise.size(), implicite + 1);
        // Bold travels as the number 1, not as a JSON true.
        QCOMPARE(trimise.last().toObject().value(u"bold"_s).toInt(), 1);
        // The label is known to the editor but is not part of what is stored for a placed field.
        QVERIFY(!trimise.last().toObject().contains(u"eticheta"_s));

        // The save above was answered by the injected reply, so the layout is stored here directly
        // for the reopened editor to load. The 1 is the face.
        awaitVoid(ApiService::instance().diplomeLayoutSave(1, overprint::deSalvat(ecran->stare().plasate)));
        auto redeschis = editor();
        QCOMPARE(redeschis->stare().plasate.size(), implicite + 1);
        redeschis->cereReset();
        // The question is looked up right after cereReset returns, so that method must open it
        // without blocking.
        auto *box = redeschis->findChild<QMessageBox *>(u"confirmaReset"_s);
        QVERIFY(box);
        apasa(box, u"Reset"_s);
        QTRY_COMPARE(snackOverprint(redeschis.get()), u"Resetat la implicit."_s);
        // Back to the default number of fields, both on screen and on the server, which later
        // tests count from.
        QTRY_COMPARE(redeschis->stare().plasate.size(), implicite);
    }

    // "Salvează" is off while the layout saves: its focus waits in the field search, never on
    // the selected field's "Șterge", and comes back to it after; Space then deletes nothing.
    // The reset question opens on "Renunță": neither Enter nor Space resets the face.
    void editorFocusNeverLandsOnADelete()
    {
        // The saves in this test really store one extra field. The guard resets the face even when
        // a check fails halfway.
        const auto refacere = qScopeGuard([] { awaitVoid(ApiService::instance().diplomeLayoutReset(1)); });
        auto ecran = editor();
        ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        auto *lista = ecran->findChild<QListWidget *>(u"listaCampuri"_s);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centruCip(lista, 0));
        QTRY_VERIFY(ecran->stare().selectat.has_value());
        QVERIFY(ecran->findChild<QPushButton *>(u"stergeCamp"_s));
        // Sizes in the theme's pixels: the selected field's label 12 bold, the counter 9.
        const QFont eticheta = ecran->findChild<QLabel *>(u"etichetaSelectat"_s)->font();
        QCOMPARE(std::pair(eticheta.pixelSize(), eticheta.bold()), std::pair(12, true));
        QCOMPARE(ecran->findChild<QLabel *>(u"contorCampuri"_s)->font().pixelSize(), 9);
        const qsizetype plasate = ecran->stare().plasate.size();
        auto *salveaza = ecran->findChild<QPushButton *>(u"salveazaLayout"_s);
        m_demo.server.injectFault(u"layout_save"_s, test_fixture::raspunsLent(300));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(ecran->stare().ocupat);
        // Qt moves the focus on when the focused button is disabled, and the next widget in line
        // could be the one that deletes the selected field. The editor has to choose the place
        // itself.
        QVERIFY(QApplication::focusWidget() != ecran->findChild<QPushButton *>(u"stergeCamp"_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QTRY_COMPARE(QApplication::focusWidget(), salveaza);
        // Sent to the widget that has the focus at this moment, as a user's key would be. The
        // count below shows that it did not delete the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(ecran->stare().plasate.size(), plasate);

        QTest::mouseClick(ecran->findChild<QPushButton *>(u"resetLayout"_s), Qt::LeftButton);
        // The box may be deleted when it closes, hence the QPointer.
        QPointer<QMessageBox> box = test_fixture::dialogDeschis<QMessageBox>(ecran.get(), u"confirmaReset"_s);
        QVERIFY(box);
        QPushButton *reset = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Reset")
                reset = qobject_cast<QPushButton *>(b);
        QVERIFY(reset);
        QCOMPARE(reset->property("role").toString(), u"danger"_s);   // filled, as the yes answer
        test_fixture::declinaDinPrimulFocus(box, u"Renunță"_s);
        // The helper's failed checks end the helper and not this test.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // The guard at the top sends its own reset after this check, so it does not disturb the
        // count.
        QCOMPARE(m_demo.server.count(u"layout_reset"_s), 0);
        QCOMPARE(ecran->stare().plasate.size(), plasate);
    }

    // A double click on a chip only shows its value; Enter on a chip adds it, as a click does.
    void editorChipDoubleClickShowsTheValueOnly()
    {
        auto ecran = editor();
        const qsizetype implicite = ecran->stare().plasate.size();
        auto *lista = ecran->findChild<QListWidget *>(u"listaCampuri"_s);
        QVERIFY(lista->count() > 1);
        dubluClic(lista->viewport(), centruCip(lista, 0));
        auto *dialog = test_fixture::dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        // its title is in the dialog too, not only in a frame a captured window lacks
        const QJsonObject tip0 = ecran->stare().tipuri.at(0);
        const QString eticheta = tip0.value(u"eticheta"_s).toString();
        // Chip 0 matches type 0 because no search text is set. A type without a label shows its
        // field name instead.
        QCOMPARE(test_fixture::texte(dialog, u"titluValoare"_s),
                 QStringList{eticheta.isEmpty() ? tip0.value(u"camp"_s).toString() : eticheta});
        dialog->reject();
        // a later click lands after the double click's would have, had it counted
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centruCip(lista, 1));
        // One field more, not two: had the first half of the double click counted as a click, chip
        // 0 would have been placed as well.
        QTRY_COMPARE(ecran->stare().plasate.size(), implicite + 1);
        const QString tip1 = ecran->stare().tipuri.at(1).value(u"camp"_s).toString();
        QCOMPARE(ecran->stare().plasate.last().value(u"camp"_s).toString(), tip1);

        lista->setFocus();
        lista->setCurrentRow(0);
        QTest::keyClick(lista, Qt::Key_Return);
        // Compared without waiting: Enter has no double form to wait for, so the field is added at
        // once.
        QCOMPARE(ecran->stare().plasate.size(), implicite + 2);
    }

    // Dragging a style slider moves it through its values, the panel and the slider staying.
    void editorStyleSliderDrags()
    {
        auto ecran = editor();
        // A size of 6 is the bottom of the size slider, so its value starts at 0 and the drag has
        // its whole length to cross.
        ecran->adauga(QJsonObject{{u"camp"_s, u"nume"_s}, {u"eticheta"_s, u"Nume"_s}, {u"size"_s, 6}});
        // The QPointer turns null if the panel is rebuilt and the slider deleted during the drag,
        // which would cut the drag off; it is tested after each move.
        QPointer<QSlider> glisor = ecran->findChild<QSlider *>(u"glisorMarime"_s);
        QVERIFY(glisor);
        QCOMPARE(glisor->value(), 0);
        QPoint p = centruManer(glisor);
        QTest::mousePress(glisor, Qt::LeftButton, {}, p);
        // Five steps of a fifth of the width carry the pointer past the far end, wherever exactly
        // the handle started.
        const int pas = glisor->width() / 5;
        for (int i = 0; i < 5; ++i) {
            p.rx() += pas;
            QTest::mouseMove(glisor, p);
            QCoreApplication::processEvents(); // a person's drag lets the loop run between moves
            QVERIFY(glisor);
        }
        QTest::mouseRelease(glisor, Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
        QVERIFY(glisor);
        QVERIFY2(glisor->value() >= 5, qPrintable(QString::number(glisor->value())));
        const double marime = ecran->stare().plasate.last().value(u"size"_s).toDouble();
        // The size is 6 plus the slider's value, so a value of 5 stands for 11 pt.
        QCOMPARE(marime, 6.0 + glisor->value());
        QCOMPARE(ecran->findChild<QLabel *>(u"glisorMarimeText"_s)->text(), QString::number(marime) + u"pt"_s);
        QCOMPARE(glisor->toolTip(), QString::number(marime));
    }

    // The first face's reply, late, neither lands on the second face nor goes out with its save.
    void editorLateFaceReplyIsDropped()
    {
        // The first layout request gets this marked field 700 ms late, long enough to change the
        // face and load the other layout meanwhile.
        m_demo.server.injectFault(u"layout_get"_s,
                                  fault(200, R"({"success":true,"data":{"tipuri":[],"instante":)"
                                             R"([{"camp":"din_fata_1","xl":10,"yl":10}]}})", 700));
        auto ecran = std::make_unique<DiplomeLayoutEditorScreen>(m_diploma);
        ecran->resize(1200, 760);
        ecran->show();
        // The request must already be on its way before the face changes; otherwise the delayed
        // reply would go to the second face's request.
        QTRY_COMPARE(m_demo.server.count(u"layout_get"_s), 1);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"editorFata2"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().incarca);
        QCOMPARE(ecran->stare().fata, 2);
        // A snapshot of the second face as it was loaded, before the late reply arrives.
        const QList<QJsonObject> fata2 = ecran->stare().plasate;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCoreApplication::processEvents();
        QVERIFY(ecran->stare().plasate == fata2);
        QVERIFY(!ecran->stare().incarca);

        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaLayout"_s), Qt::LeftButton);
        QTRY_VERIFY(snackOverprint(ecran.get()).startsWith(u"Așezare salvată"_s));
        const QJsonObject trimis = m_demo.server.last(u"layout_save"_s).json.toObject();
        // The save has to name the face on screen. With the late reply taken in, the first face's
        // field would be stored under face 2.
        QCOMPARE(trimis.value(u"fata"_s).toInt(), 2);
        const QJsonArray campuri = trimis.value(u"campuri"_s).toArray();
        QCOMPARE(campuri.size(), fata2.size());
        for (const QJsonValue &c : campuri)
            QVERIFY(c.toObject().value(u"camp"_s).toString() != u"din_fata_1"_s);
    }

    void editorSlidersAtTheirEdges()
    {
        auto ecran = editor();
        ecran->adauga(QJsonObject{{u"camp"_s, u"cnp"_s}, {u"tip"_s, u"boxes"_s}, {u"pitch"_s, 0}, {u"size"_s, 30}});
        // The pitch of 0 lies outside the slider's range, so the handle rests at its edge while
        // the text shows the record's own 0.0 mm. Showing a field must not change its value.
        QCOMPARE(ecran->findChild<QSlider *>(u"glisorPas"_s)->value(), 15);
        QCOMPARE(ecran->findChild<QLabel *>(u"glisorPasText"_s)->text(), u"0.0mm"_s);
        // Size is 6 plus the slider's value, so 16 stands for 22 pt. The field's 30 pt does not
        // fit and is shown in the text alone.
        QCOMPARE(ecran->findChild<QSlider *>(u"glisorMarime"_s)->value(), 16);
        QCOMPARE(ecran->findChild<QLabel *>(u"glisorMarimeText"_s)->text(), u"30pt"_s);
        ecran->findChild<QSlider *>(u"glisorMarime"_s)->setValue(5);
        // Once the slider is moved it does decide the size: 6 + 5 = 11, replacing the 30.
        QCOMPARE(ecran->stare().plasate.last().value(u"size"_s).toDouble(), 11.0);
        ecran->adauga(QJsonObject{{u"camp"_s, u"nume"_s}, {u"tip"_s, u"text"_s}});
        // A text field with no width given is shown as unlimited.
        QTRY_COMPARE(ecran->findChild<QLabel *>(u"glisorLatimeText"_s)->text(), u"∞"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"stergeCamp"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().selectat);
    }

    void editorGridSwitchIsShared()
    {
        auto ecran = editor();
        auto *buton = ecran->findChild<QToolButton *>(u"caroiajEditor"_s);
        QCOMPARE(buton->toolTip(), u"Ascunde caroiajul 10mm"_s);
        QTest::mouseClick(buton, Qt::LeftButton);
        QCOMPARE(buton->toolTip(), u"Arată caroiajul 10mm"_s);
        // The switch is written to the preferences at once, without a save of the layout.
        QVERIFY(!DiplomePrefs::getCaroiaj());
        auto print = tiparire();
        QVERIFY(!print->stare().caroiaj);
        // The print screen opened afterwards starts with the grid off and leaves the key out of
        // its preview request. init turns the preference on again for the next test.
        QVERIFY(!ultimaPdf(m_demo.server).query.hasQueryItem(u"grid"_s));
    }
};

QTEST_MAIN(TstOverprintScreens)
#include "tst_overprint_screens.moc"
