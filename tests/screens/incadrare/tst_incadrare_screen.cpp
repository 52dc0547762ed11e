/*
 * Drives the real IncadrareScreen against a demo server and checks what reaches the user: labels,
 * dialogs, messages, files on disk and requests sent. A test opens the screen for one kind of
 * document, clicks buttons found by object name, then waits until stare() is no longer busy before
 * it looks at results. Messages and opened files are gathered in m_mesaje and m_deschise through a
 * signal connection and a replaced URL opener. The server and these lists are shared by all the
 * tests, so init() puts the stored document back and empties the rest before each one.
 */
#include "screens/incadrare/incadrare_screen.h"
#include "incadrare_fixture.h"
#include "platform/system/standard_folders.h"
#include "platform/system/desktop_opener.h"
#include "support/sample_file.h"
#include "widgets/card_clic.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using test_fixture::fault;

class TstIncadrareScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The incadrare document as it stood after the login. Generating a project and deleting
    // archive rows change the stored one, so init() writes this copy back and no test depends on
    // what an earlier one did.
    QJsonObject m_initial;
    QStringList m_mesaje;
    QStringList m_deschise;
    // The answer the replaced opener gives. False plays a computer with no program for the file,
    // which is how workbookToDownloads() reaches the second message.
    bool m_deschideOk = true;

    // The screen is shown because the tests ask isVisible(), which is false for a child of a
    // window that is not shown. The caller owns the screen, so it goes away at the end of the
    // test; its messages stay in m_mesaje until the next init().
    std::unique_ptr<IncadrareScreen> deschide(const QString &tip)
    {
        auto e = std::make_unique<IncadrareScreen>(tip);
        connect(e.get(), &IncadrareScreen::mesaj, this, [this](const QString &t, quint32) { m_mesaje.append(t); });
        e->resize(900, 760);
        e->show();
        return e;
    }
    static QString temporar(const QString &nume) { return QDir(platform::privateTemporaryFolder()).filePath(nume); }
    static QString descarcari(const QString &nume)
    {
        return QDir(platform::downloadsOrTemporaryFolder()).filePath(nume);
    }
    // Counts the requests that produce a document, told by their path, since the last
    // clearRequests(). The archive check is not among them: the first project generation makes the
    // count 1, not 2. A count that stays put therefore shows that a declined or stopped generation
    // sent nothing.
    int documente() const
    {
        int n = 0;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            n += r.path.endsWith(u".php"_s) && (r.path.contains(u"incadrare_pdf"_s)) ? 1 : 0;
        return n;
    }
    // Changes one key of the stored document and keeps the others, so the archive rows survive. It
    // reads the document at the time of the call, so it must come after the generations whose
    // effect on the archive should remain. The next init() undoes it.
    void verdict(const QString &v)
    {
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        doc.insert(u"arhiva_verdict"_s, v);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(incadrare_test::intraCaSecretar());
        m_initial = m_demo.server.store().document(u"incadrare"_s);
        // From here on, no PDF viewer or spreadsheet program starts: the opener notes the local
        // path and returns m_deschideOk. The lambda holds this, so cleanupTestCase() takes it out
        // again while the object is still alive.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return m_deschideOk;
        });
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    // Runs before each test and before each data row. The files are deleted as well because the
    // tests judge by their presence: a PDF left from an earlier run would make a failed generation
    // look written, and would break the checks that nothing was.
    void init()
    {
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_mesaje.clear();
        m_deschise.clear();
        m_deschideOk = true;
        for (const QString &f : {temporar(u"incadrare_fisa_2025-2026_dd.pdf"_s),
                                 temporar(u"incadrare_fisa_2025-2026_dd_2.pdf"_s),
                                 temporar(u"arhiva_incadrare_proiect_2024-2025.pdf"_s),
                                 descarcari(u"fisa_incadrare_2025-2026_dd.xlsx"_s)})
            QFile::remove(f);
        // QFile::remove() does not delete a folder, and aFileThatCannotBeWrittenIsAFailure()
        // leaves one under the PDF's name. Were it to stay, the next test that writes this PDF
        // would fail.
        QDir(temporar(u"incadrare_fisa_2025-2026_dd.pdf"_s)).removeRecursively();
    }

    void kindsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<bool>("arhiva");
        QTest::newRow("fallback") << u"incadrare"_s << u"Încadrare"_s << false;
        QTest::newRow("project") << u"incadrare_proiect"_s << u"Proiect de Încadrare"_s << true;
        QTest::newRow("detailed") << u"incadrare_detaliat"_s << u"Raportul detaliat"_s << false;
    }
    // The archive button exists for the project row and for neither of the other two, and the
    // description is missing for the plain "incadrare" row alone. Both are tested as present or
    // absent, not as hidden, so the screen must not create them for the wrong kind.
    void kindsShowTheirTexts()
    {
        QFETCH(QString, tip);
        QFETCH(QString, eticheta);
        QFETCH(bool, arhiva);
        auto e = deschide(tip);
        QCOMPARE(e->findChild<QLabel *>(u"eticheta"_s)->text(), eticheta);
        QCOMPARE(e->findChild<QPushButton *>(u"proiecteArhivate"_s) != nullptr, arhiva);
        QCOMPARE(e->findChild<QLabel *>(u"descriere"_s) != nullptr, tip != u"incadrare");
        QVERIFY(e->findChild<QLabel *>(u"anScolar"_s)->text().endsWith(u"2025/2026"_s));
        QVERIFY(e->findChild<QLabel *>(u"judet"_s)->text().endsWith(u"(DD)"_s));
        QVERIFY(!e->findChild<QPushButton *>(u"deschidePdf"_s)->isVisible());
        incadrare_test::poza(e.get(), u"incadrare_documente_"_s + tip);
    }

    // A PDF that succeeds is silent: it is written, opened once without a further click, and no
    // message is emitted. The button then opens the same file again, which takes m_deschise from 1
    // to 2 with no wait, so the opener has to be called within the click itself.
    void pdfToTheTemporaryFolderAndOpened()
    {
        auto e = deschide(u"incadrare_fisa"_s);
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QTRY_VERIFY(e->stare().ultimulPdf.has_value() && !e->stare().ocupat);
        const QString cale = temporar(u"incadrare_fisa_2025-2026_dd.pdf"_s);
        QCOMPARE(QFileInfo(*e->stare().ultimulPdf).absoluteFilePath(), QFileInfo(cale).absoluteFilePath());
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        saveSample(u"incadrare_fisa.pdf"_s, pdf);
        QCOMPARE(m_deschise.size(), 1);
        QVERIFY(m_mesaje.isEmpty());
        QVERIFY(e->findChild<QPushButton *>(u"deschidePdf"_s)->isVisible());
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"tip"_s), u"incadrare_fisa"_s);
        QCOMPARE(cereri(m_demo.server, u"arhiva_verifica"_s), 0);   // only the project is checked
        e->findChild<QPushButton *>(u"deschidePdf"_s)->click();
        QCOMPARE(m_deschise.size(), 2);
    }

    // A file open in another program keeps its name: the new one goes beside it.
    // A file that cannot be written over (here a folder holds its name) is the failure shown in
    // red; nothing is remembered to open and no copy appears under another name.
    void aFileThatCannotBeWrittenIsAFailure()
    {
        const QString cale = temporar(u"incadrare_fisa_2025-2026_dd.pdf"_s);
        // A folder with exactly the PDF's name makes the write fail without relying on file
        // permissions, which would not stop a privileged user.
        QVERIFY(QDir().mkpath(cale));
        auto e = deschide(u"incadrare_fisa"_s);
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QTRY_VERIFY(!m_mesaje.isEmpty() && !e->stare().ocupat);
        QCOMPARE(m_mesaje, QStringList{u"Fișierul nu a putut fi scris: "_s + cale});
        QVERIFY(!e->stare().ultimulPdf);
        QVERIFY(!e->findChild<QPushButton *>(u"deschidePdf"_s)->isVisibleTo(e.get()));
        QVERIFY(!QFileInfo::exists(temporar(u"incadrare_fisa_2025-2026_dd_2.pdf"_s)));
    }

    // Unlike a PDF, a workbook is reported by a message and leaves ultimulPdf empty, so the button
    // that reopens a PDF has nothing to offer. The check for "PK" works because an xlsx file is a
    // zip package, and those bytes begin one.
    void workbookToDownloads()
    {
        auto e = deschide(u"incadrare_fisa"_s);
        e->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QTRY_VERIFY(!m_mesaje.isEmpty() && !e->stare().ocupat);
        const QString cale = descarcari(u"fisa_incadrare_2025-2026_dd.xlsx"_s);
        const QString folder = QDir::toNativeSeparators(QFileInfo(cale).absolutePath());
        QCOMPARE(m_mesaje, QStringList{u"Salvat în "_s + folder + u": fisa_incadrare_2025-2026_dd.xlsx"_s});
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().startsWith("PK"));
        QCOMPARE(m_demo.server.last().query.queryItemValue(u"format"_s), u"xlsx"_s);
        QVERIFY(!e->stare().ultimulPdf);

        // No program opens it: the folder's path again, and the way to it.
        m_deschideOk = false;
        // The list is emptied so that the two messages counted next both come from the second
        // export: first the usual one about the saved file, then the one about the failed opening.
        // The wait is for the size because they need not arrive together.
        m_mesaje.clear();
        e->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QTRY_COMPARE(m_mesaje.size(), 2);
        QCOMPARE(m_mesaje.last(), u"Fişierul e salvat în "_s + folder + u" — deschideţi-l din Descărcări."_s);
        QCOMPARE(e->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
    }

    void serverRefusalIsShownAlone()
    {
        auto e = deschide(u"incadrare_vacante"_s);
        // The refusal comes with status 200, so the screen has to find it in the body. The
        // server's sentence must be the whole message, with no prefix of the screen's own, and the
        // button must work again afterwards.
        m_demo.server.injectFault(QString(), fault(200, R"({"error":"Nu există încadrare pentru anul ales."})"));
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QTRY_COMPARE(m_mesaje, QStringList{u"Nu există încadrare pentru anul ales."_s});
        QTRY_VERIFY(!e->stare().ocupat);
        QVERIFY(e->findChild<QPushButton *>(u"generarePdf"_s)->isEnabled());
        QVERIFY(!e->stare().ultimulPdf);
    }

    // A body that is neither a PDF nor a workbook: the retry text alone, nothing written.
    void aBodyThatIsNoDocumentShowsTheRetryText_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::newRow("pdf, a web page") << u"generarePdf"_s << 200 << QByteArray("<html>Eroare</html>");
        // The body starts like a zip but is neither the PDF asked for nor sent with a success
        // status. The hex escape ends at the z, which is not a hex digit, so the bytes are P, K,
        // 3, 4 and then the text zip.
        QTest::newRow("pdf, a workbook under 404") << u"generarePdf"_s << 404 << QByteArray("PK\x03\x04zip");
        QTest::newRow("excel, plain text") << u"exportExcel"_s << 200 << QByteArray("Fatal error");
    }
    void aBodyThatIsNoDocumentShowsTheRetryText()
    {
        QFETCH(QString, buton);
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        auto e = deschide(u"incadrare_fisa"_s);
        m_demo.server.injectFault(QString(), fault(status, corp));
        e->findChild<QPushButton *>(buton)->click();
        QTRY_COMPARE(m_mesaje,
                     QStringList{u"Raportul nu a putut fi generat. Încercaţi din nou peste câteva secunde."_s});
        QTRY_VERIFY(!e->stare().ocupat);
        QVERIFY(e->findChild<QPushButton *>(buton)->isEnabled());
        QVERIFY(!e->stare().ultimulPdf);
        QVERIFY(!QFile::exists(temporar(u"incadrare_fisa_2025-2026_dd.pdf"_s)));
        QVERIFY(!QFile::exists(descarcari(u"fisa_incadrare_2025-2026_dd.xlsx"_s)));
        QVERIFY(m_deschise.isEmpty());
    }

    // Follows the count of documents through four clicks on the same button: 1 after the first
    // generation, still 1 after the declined overwrite, 2 after the accepted one, and still 2 when
    // the verdict stops the fourth. The order matters, because the overwrite question appears only
    // once the first generation has been archived.
    void projectThroughEachVerdict()
    {
        auto e = deschide(u"incadrare_proiect"_s);
        // First generation of the year: no question.
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QTRY_VERIFY(e->stare().ultimulPdf.has_value() && !e->stare().ocupat);
        QCOMPARE(documente(), 1);

        // Now archived: the overwrite question, declined, then accepted.
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"rescriereArhiva"_s);
        QVERIFY(d);
        // The question puts the current figures next to those of the archived document, so the
        // user can see what an overwrite would replace: here 1 vacant post and 0 reserved on both
        // sides.
        QCOMPARE(d->findChild<QLabel *>(u"comparatie"_s)->text(),
                 u"Acum, în baza de date: 1 posturi vacante, 0 rezervate.\nDocumentul arhivat avea 1 vacante şi 0 "
                 u"rezervate."_s);
        incadrare_test::poza(d, u"incadrare_documente_rescriere"_s);
        // The overwrite is the footer's destructive answer: red, and not where the focus opens.
        auto *rescrie = d->findChild<QPushButton *>(u"rescrie"_s);
        QVERIFY(kit::distructiv(rescrie));
        QVERIFY(qobject_cast<QDialogButtonBox *>(rescrie->parentWidget()));
        QTRY_VERIFY(d->focusWidget());
        QVERIFY(d->focusWidget() != rescrie);
        d->findChild<QPushButton *>(u"renunta"_s)->click();
        QTRY_VERIFY(!e->stare().ocupat);
        QCOMPARE(documente(), 1);
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        incadrare_test::raspunde(e.get(), u"rescriereArhiva"_s, u"rescrie"_s);
        QTRY_COMPARE(documente(), 2);
        QTRY_VERIFY(!e->stare().ocupat);

        // Looks like the sheet: stopped, and the archive offered.
        verdict(u"pare_fisa"_s);
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        d = test_fixture::dialogDeschis(e.get(), u"proiectNerescris"_s);
        QVERIFY(d);
        incadrare_test::poza(d, u"incadrare_documente_pare_fisa"_s);
        d->findChild<QPushButton *>(u"veziArhiva"_s)->click();
        QVERIFY(test_fixture::dialogDeschis(e.get(), u"dialogArhiva"_s));
        QCOMPARE(documente(), 2);
        test_fixture::dialogDeschis(e.get(), u"dialogArhiva"_s)->reject();
    }

    void failedCheckLeavesTheChoiceToTheUser()
    {
        auto e = deschide(u"incadrare_proiect"_s);
        // Only the archive check fails here; the generation after it is answered normally. That is
        // why pressing "continua" still gives one document. The check cannot tell whether an
        // archived project exists, so the screen asks instead of going on or giving up by itself.
        m_demo.server.injectFault(u"arhiva_verifica"_s, fault(503, QByteArray()));
        e->findChild<QPushButton *>(u"generarePdf"_s)->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"arhivaNeverificata"_s);
        QVERIFY(d);
        QVERIFY(test_fixture::texte(d, {}).join(u'\n').contains(u"Eroare la serverul de încadrare (503).\n\nNu se poate ști"_s));
        d->findChild<QPushButton *>(u"continua"_s)->click();
        QTRY_COMPARE(documente(), 1);
    }

    void archiveDownloadAndDeletion()
    {
        auto e = deschide(u"incadrare_proiect"_s);
        e->findChild<QPushButton *>(u"proiecteArhivate"_s)->click();
        QDialog *d = test_fixture::dialogDeschis(e.get(), u"dialogArhiva"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), 2);
        // The second row shows the same time for the first and the last generation and has no
        // "regenerat" part, while the first row was regenerated and says how often.
        QCOMPARE(test_fixture::texte(d, u"subtitlu"_s),
                 (QStringList{u"Prima generare: 2024-02-12 10:14\nUltima: 2024-02-20 09:02   ·   regenerat de 3 ori   ·   47 KB"_s,
                              u"Prima generare: 2023-02-15 12:40\nUltima: 2023-02-15 12:40   ·   0 KB"_s}));
        incadrare_test::poza(d, u"incadrare_documente_arhiva"_s);
        QTest::mouseClick(d->findChildren<kit::CardClic *>(u"randArhiva"_s).first(), Qt::LeftButton);
        QTRY_VERIFY(e->stare().ultimulPdf.has_value() && !e->stare().ocupat);
        QVERIFY(e->stare().ultimulPdf->endsWith(u"arhiva_incadrare_proiect_2024-2025.pdf"_s));
        const demo::RecordedRequest cerere = m_demo.server.last(u"arhiva_pdf"_s);
        // The id has to be the one of the clicked row's year, 2024/2025, and not that of the
        // 2025/2026 shown on the screen. The file name carries the row's year for the same reason.
        QCOMPARE(cerere.query.queryItemValue(u"id_an_scolar_cerut"_s), u"4"_s);
        QCOMPARE(cerere.query.queryItemValue(u"tip"_s), u"incadrare_proiect"_s);
        QFile f(*e->stare().ultimulPdf);
        QVERIFY(f.open(QIODevice::ReadOnly) && f.readAll().startsWith("%PDF"));

        // Deleting both rows turns the open dialog into its empty text.
        e->findChild<QPushButton *>(u"proiecteArhivate"_s)->click();
        d = test_fixture::dialogDeschis(e.get(), u"dialogArhiva"_s);
        QVERIFY(d);
        // The count expected after each deletion is 1, then 0. The confirmation is a second dialog
        // over the archive, which stays open, so d remains valid; the delete button is looked up
        // again on each pass because the row it belonged to is gone.
        for (int ramase = 1; ramase >= 0; --ramase) {
            QTRY_VERIFY(d->findChild<QPushButton *>(u"stergeArhiva"_s));
            d->findChildren<QPushButton *>(u"stergeArhiva"_s).first()->click();
            QDialog *q = test_fixture::dialogDeschis(e.get(), u"confirmaStergereArhiva"_s);
            QVERIFY(q);
            q->findChild<QPushButton *>(u"stergeDefinitiv"_s)->click();
            QTRY_COMPARE(d->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), ramase);
        }
        QTRY_VERIFY(d->findChild<QLabel *>(u"arhivaGoala"_s));
        QCOMPARE(m_mesaje.count(u"Document şters din arhivă."_s), 2);
        QCOMPARE(m_demo.server.last(u"arhiva_sterge"_s).json.toObject(), (QJsonObject{{u"id"_s, 30}}));
        d->reject();
    }

    void brokenBase64IsAFailureNotAFile()
    {
        auto e = deschide(u"incadrare_proiect"_s);
        // The characters * and @ are outside the base64 alphabet. Qt's default decoding skips such
        // characters and returns the rest, so the screen has to treat them as an error or it would
        // write a damaged PDF.
        m_demo.server.injectFault(u"arhiva_pdf"_s, fault(200, R"({"success":true,"data":{"pdf_base64":"JVBE*@@"}})"));
        // The download is called directly, without the archive dialog, and awaited to its end. The
        // message, the missing file and the state can therefore be checked at once, with no
        // retrying macro.
        awaitVoid(e->_descarcaArhiva(4, u"2024/2025"_s, u"incadrare_proiect"_s));
        QCOMPARE(m_mesaje.size(), 1);
        QVERIFY(m_mesaje.first().startsWith(u"Eroare la descărcarea documentului: "_s));
        QVERIFY(!QFile::exists(temporar(u"arhiva_incadrare_proiect_2024-2025.pdf"_s)));
        QVERIFY(!e->stare().ultimulPdf);

        m_demo.server.injectFault(u"arhiva_pdf"_s, fault(200, R"({"success":true,"data":{"pdf_base64":""}})"));
        awaitVoid(e->_descarcaArhiva(4, u"2024/2025"_s, u"incadrare_proiect"_s));
        QCOMPARE(m_mesaje.last(), u"Documentul arhivat este gol."_s);
        QVERIFY(!e->stare().ocupat);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's code for it has to be included below,
// after the class is complete.
QTEST_MAIN(TstIncadrareScreen)
#include "tst_incadrare_screen.moc"
