/*
 * Drives the portfolio home and its status page as a user would, with clicks, keys and typed text,
 * then checks the page state, the requests a test server recorded and the files written. Pages
 * reach the router through pushPage(); the file dialogs and the URL opener are replaced, so paths
 * come from a queue and opened addresses land in a list. Server, sign-in, temporary folder and
 * dialogs are shared by the whole run. init() clears faults, requests and pages before each row
 * but makes no call to restore the stored documents, so tests that edit the store put it back
 * themselves. Slots run in declaration order, and the exact counts of 6 and 7 documents depend on
 * that order.
 */
#include "screens/portofoliu/portofoliu_screen.h"

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/portofoliu/portofoliu_document_wizard.h"
#include "screens/portofoliu/portofoliu_document_wizard_dynamic.h"
#include "screens/portofoliu/portofoliu_stadiu_screen.h"
#include "support/dialog_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/router_face_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_data.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Gives the snack bar texts as a list, because more than one message can be there at once; callers
// search it or join it instead of reading a single entry.
QStringList mesajeAcasaPf(QWidget *ecran)
{
    return test_fixture::snackuri(ecran);
}

} // namespace

// The portfolio home on the router over the stand-in, signed in as the demo teacher (a
// form tutor), with the opener and the file dialogs replaced.
class TstPortofoliuScreen : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_face;
    // One folder for the whole run, deleted with its contents when the object goes. Rows reuse
    // names such as stadiu.pdf, so a test that checks a written file has to be sure an earlier row
    // did not leave it there.
    QTemporaryDir m_dir;
    // pathAnswers is the queue of replies for the next file dialogs, and an empty string stands
    // for a cancelled one. A dialog takes its answer off the queue, so tests wait for it to be
    // empty to know that the dialog was asked. init() empties the answers but not the log in
    // requests, which is why tests read last() or compare with an earlier size.
    platform::FakeFileDialogs m_fisiere;
    // Filled by the opener that initTestCase() installs, in the order of the calls, and emptied by
    // init(); an address is recorded even when the opener then reports a failure.
    QList<QUrl> m_deschise;
    bool m_nuSeDeschide = false;   // no program takes the file

    demo::DemoServer &server() { return m_face.demo.server; }
    // Parses the newest recorded body for the action. A body that is not a JSON object gives an
    // empty object, so the value checks that follow fail instead of crashing. Tests wait for
    // cereri() to reach its count first, so that the body is the one they mean.
    QJsonObject corp(const QString &action) { return QJsonDocument::fromJson(server().last(action).body).object(); }

    // Puts a fresh home page on the router and returns it once loading has ended, or null when the
    // top page has another type or 10 seconds pass. Callers check the pointer before using it.
    PortofoliuScreen *deschide()
    {
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuScreen *>(m_face.top());
        if (!ecran)
            return nullptr;
        // Set before any click, so no test reaches a real system dialog, which would block the run
        // waiting for a person.
        ecran->setFileDialogs(&m_fisiere);
        // Only the end of loading is awaited, not its success: a page whose load failed is
        // returned too, with its text in stare().eroare, and failedLoadOffersRetry() depends on
        // that.
        if (!QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 10000))
            return nullptr;
        return ecran;
    }

    // Writes the bytes into the test folder and returns the full path, ready for pathAnswers. An
    // existing file of that name is cut to nothing first, so repeated rows do not mix contents. If
    // the file cannot be opened the path still comes back, and the error shows later in the test.
    QString fisier(const QString &nume, const QByteArray &continut)
    {
        const QString cale = QDir(m_dir.path()).filePath(nume);
        QFile f(cale);
        if (f.open(QIODevice::WriteOnly))
            f.write(continut);
        return cale;
    }

    // Finds a dialog by object name among the page's descendants; the type defaults to QDialog,
    // and QMessageBox is passed for the delete confirmation. It polls for up to 5 seconds because
    // a dialog may appear only after events have run. After a timeout the last match comes back,
    // which can be null or still hidden.
    template<typename D = QDialog>
    D *dialog(QWidget *ecran, const QString &nume)
    {
        D *d = nullptr;
        // The result is not used, since callers judge by the pointer; the attribute keeps the
        // compiler quiet about it.
        [[maybe_unused]] const bool gasit = QTest::qWaitFor([&] {
            d = ecran->findChild<D *>(nume);
            return d && d->isVisible();
        }, 5000);
        return d;
    }

    // Counts the recorded requests for one action since init() cleared the log, so every test and
    // every data row starts from zero and can compare with small exact numbers.
    int cereri(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : server().requests())
            n += r.action == action ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // Missing mandatory documents: a red box led by a drawn warning icon, its text without a glyph.
    void statusMissingMandatoryBox()
    {
        // Injected before the page is pushed, because the page asks for its status as it opens.
        // Three mandatory and zero recommended documents are missing, so the first box must appear
        // with the number 3 and the second must not exist at all.
        server().injectFault(u"portofoliu_stadiu"_s,
                             fault(200, R"({"success":true,"data":{"procent_global":20,"stats":{"existente":1,"total":5,)"
                                        R"("obligatorii_lipsa":3,"recomandate_lipsa":0},"sectiuni":[]}})"));
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuStadiuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuStadiuScreen *>(m_face.top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        auto *cutie = ecran->findChild<QFrame *>(u"lipsaObligatorii"_s);
        QVERIFY(cutie);
        QCOMPARE(cutie->findChild<QLabel *>(u"text"_s)->text(), u"Lipsesc 3 documente OBLIGATORII"_s);
        auto *semn = cutie->findChild<QLabel *>(u"semnInfo"_s);
        QVERIFY(semn && !semn->pixmap().isNull());
        QVERIFY(!ecran->findChild<QFrame *>(u"lipsaRecomandate"_s));
    }

    // The legend: a bold heading, the three lines, and the note in small grey italics; a type
    // not yet built says "· în lucru" in the same small italics after its facts.
    void statusLegendAndUnbuiltType()
    {
        // One section with two types covers both cases: "cv" is built and has 2 documents with a
        // last date, while "raport" has implementat 0 and no document.
        server().injectFault(
            u"portofoliu_stadiu"_s,
            fault(200, R"({"success":true,"data":{"procent_global":50,"stats":{"existente":1,"total":2},"sectiuni":[)"
                       R"({"cod":"a","eticheta":"Documente","procent":50,"existente":1,"total":2,"tipuri":[)"
                       R"({"cod":"cv","denumire":"CV","exista":true,"importanta":"obligatoriu","implementat":1,)"
                       R"("nr_docs":2,"ultima_data":"2025-10-01 10:00:00"},)"
                       R"({"cod":"raport","denumire":"Raport","exista":false,"implementat":0}]}]}})"));
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuStadiuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuStadiuScreen *>(m_face.top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        auto *legenda = ecran->findChild<QFrame *>(u"legenda"_s);
        QVERIFY(legenda);
        auto *titlu = legenda->findChild<QLabel *>(u"titluLegenda"_s);
        QCOMPARE(titlu->text(), u"Importanță:"_s);
        QCOMPARE(titlu->font().weight(), QFont::Bold);
        QCOMPARE(legenda->findChild<QLabel *>(u"randuriLegenda"_s)->text(),
                 u"  OBLIGATORIU — necesar pentru evaluare/grad/transfer\n"
                 u"  RECOMANDAT — necesar pentru rolul tău (diriginte, profesor, CES)\n"
                 u"  opțional — după caz"_s);
        auto *nota = legenda->findChild<QLabel *>(u"notaLegenda"_s);
        QCOMPARE(nota->text(), u"Lista de referință e orientativă conform Anexei 1 OMEC 3858/2026 (art. 6 alin. 2)."_s);
        QVERIFY(nota->font().italic());
        // Qt reports -1 for the unit a font was not set in, so both units are compared. With both
        // fonts in pixels, the point side reads -1 < -1, which is false, and the pixel side
        // decides.
        QVERIFY(nota->font().pixelSize() < titlu->font().pixelSize()
                || nota->font().pointSizeF() < titlu->font().pointSizeF());
        QVERIFY(!titlu->font().italic());

        // Unfolded by a click on the section's heading.
        auto *sectiune = ecran->findChild<QFrame *>(u"sectiune_a"_s);
        auto *antet = sectiune->findChild<kit::CardClic *>();
        QTest::mouseClick(antet, Qt::LeftButton, {}, QPoint(10, 10));
        // Both rows must exist as soon as the heading is clicked; only their visibility is waited
        // for, as the layout may follow in a later event.
        auto *cv = sectiune->findChild<QWidget *>(u"tip_cv"_s);
        auto *raport = sectiune->findChild<QWidget *>(u"tip_raport"_s);
        QTRY_VERIFY(raport->isVisible());
        // Built from nr_docs 2 and ultima_data "2025-10-01 10:00:00": the time of day is dropped
        // and only the date is shown.
        QCOMPARE(cv->findChild<QLabel *>(u"detalii"_s)->text(), u"2 docs · 2025-10-01"_s);
        QVERIFY(!cv->findChild<QLabel *>(u"inLucru"_s));
        auto *inLucru = raport->findChild<QLabel *>(u"inLucru"_s);
        QVERIFY(inLucru);
        QCOMPARE(inLucru->text(), u"· în lucru"_s);
        QVERIFY(inLucru->font().italic());
        // The small italics belong to the "în lucru" label alone; the facts stay upright and must
        // not repeat its words, so the two labels are checked apart.
        QVERIFY(!raport->findChild<QLabel *>(u"detalii"_s)->font().italic());
        QVERIFY(!raport->findChild<QLabel *>(u"detalii"_s)->text().contains(u"în lucru"_s));
    }

    // The status PDF's save dialog starts at the server's base name as sent (".pdf" only after
    // a kind that would run).
    void statusPdfNameFromTheServerIsMadeSafe_data()
    {
        // dinServer is placed unchanged inside a JSON string, so it has to be written already
        // escaped for JSON; sugerat is the name the save dialog must start with.
        QTest::addColumn<QByteArray>("dinServer");
        QTest::addColumn<QString>("sugerat");
        QTest::newRow("as given") << QByteArray("stadiu_2810309044566.pdf") << u"stadiu_2810309044566.pdf"_s;
        QTest::newRow("leading dot kept") << QByteArray(".stadiu.pdf") << u".stadiu.pdf"_s;
        QTest::newRow("no extension") << QByteArray("stadiu 2026") << u"stadiu 2026"_s;
        // The folders are dropped, leaving ".bashrc", which then gets ".pdf". The row with
        // ".stadiu.pdf" shows that a leading dot by itself changes nothing.
        QTest::newRow("folders up, a script") << QByteArray("../../.bashrc") << u".bashrc.pdf"_s;
        QTest::newRow("absolute") << QByteArray("/tmp/x.pdf") << u"x.pdf"_s;
        // Escaped twice: the C++ literal yields two backslashes for each separator and JSON turns
        // them into one, so the page receives C:\Users\Public\a.exe. Backslashes count as
        // separators on each platform the test runs on, leaving "a.exe", and ".pdf" is added.
        QTest::newRow("windows folder") << QByteArray("C:\\\\Users\\\\Public\\\\a.exe") << u"a.exe.pdf"_s;
        // The key is present but empty, which counts as no name, so the page's own default name is
        // used.
        QTest::newRow("missing") << QByteArray("") << u"stadiu_portofoliu.pdf"_s;
    }
    void statusPdfNameFromTheServerIsMadeSafe()
    {
        QFETCH(QByteArray, dinServer);
        QFETCH(QString, sugerat);
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuStadiuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuStadiuScreen *>(m_face.top());
        QVERIFY(ecran);
        ecran->setFileDialogs(&m_fisiere);
        QTRY_VERIFY(!ecran->stare().loading);
        // Injected after the status has loaded, so it answers only the export started by the
        // click. The raw string is cut in two to splice the row's name into the JSON.
        server().injectFault(u"portofoliu_stadiu_pdf"_s,
                             fault(200, R"({"success":true,"data":{"base64":"JVBERi0xLjQK","nume_fisier":")" + dinServer
                                            + R"("}})"));
        m_fisiere.pathAnswers = {QDir(m_dir.path()).filePath(u"stadiu.pdf"_s)};
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"descarca"_s), Qt::LeftButton);
        // Two conditions are needed: the emptied queue shows that the dialog was asked, and
        // exporta going back to false shows that the export has finished with its answer.
        QTRY_VERIFY(m_fisiere.pathAnswers.isEmpty() && !ecran->stare().exporta);
        // The log still holds the dialogs of earlier rows, so only its last entry belongs to this
        // click.
        QCOMPARE(m_fisiere.requests.last().suggestedName, sugerat);
        QCOMPARE(m_fisiere.requests.last().filters, QStringList{u"PDF (*.pdf)"_s});
    }

    // The status PDF: saved where the dialog says; a reply without a PDF, a refusal and a file
    // that cannot be written each end in "Eroare export: "; a cancelled dialog says nothing.
    void statusPdfSaveAndFailures_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("fisier");   // the dialog's answer below the test folder; empty: cancelled
        QTest::addColumn<QString>("mesaj");    // the snack bar's text; empty: none
        // Has no nume_fisier key; these rows are about the outcome of the save, not about the
        // suggested name.
        const QByteArray pdf = R"({"success":true,"data":{"base64":"JVBERi0xLjQK"}})";
        QTest::newRow("saved") << pdf << u"stadiu.pdf"_s << u"✓ PDF stadiu salvat"_s;
        QTest::newRow("cancelled") << pdf << QString() << QString();
        QTest::newRow("no pdf") << QByteArray(R"({"success":true,"data":{"base64":""}})") << u"stadiu.pdf"_s
                                << u"Eroare export: PDF gol"_s;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Stadiul nu e gata."})")
                                 << u"stadiu.pdf"_s << u"Eroare export: Stadiul nu e gata."_s;
        // The folders lipsa/alt are never created by the test, so writing there must fail. Only
        // the prefix is given, because the rest of the text depends on the system's own reason.
        QTest::newRow("unwritable") << pdf << u"lipsa/alt/stadiu.pdf"_s << u"Eroare export: "_s;
    }
    void statusPdfSaveAndFailures()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, fisier);
        QFETCH(QString, mesaj);
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuStadiuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuStadiuScreen *>(m_face.top());
        QVERIFY(ecran);
        ecran->setFileDialogs(&m_fisiere);
        QSignalSpy mesaje(ecran, &PortofoliuStadiuScreen::mesaj);
        QTRY_VERIFY(!ecran->stare().loading);
        server().injectFault(u"portofoliu_stadiu_pdf"_s, fault(200, raspuns));
        // An empty column becomes an empty path, which the replaced dialog hands over as a cancel;
        // joining it to the folder would give the folder's own path instead.
        const QString cale = fisier.isEmpty() ? QString() : QDir(m_dir.path()).filePath(fisier);
        // Earlier rows also write stadiu.pdf in this folder. Removing it first means that the file
        // read at the end was written by this row. With the empty path of the cancelled row the
        // call just fails and changes nothing.
        QFile::remove(cale);
        m_fisiere.pathAnswers = {cale};
        // Taken before the click, since the log of dialogs grows over the whole run; the check
        // below needs the difference, not the total.
        const int cereriDialog = static_cast<int>(m_fisiere.requests.size());
        auto *descarca = ecran->findChild<QToolButton *>(u"descarca"_s);
        QTest::mouseClick(descarca, Qt::LeftButton);
        // Checked straight after the click without waiting: the button has to go off inside the
        // click itself, or a second click could start another export.
        QVERIFY(!descarca->isEnabled());
        QTRY_VERIFY(!ecran->stare().exporta);
        QVERIFY(descarca->isEnabled());
        // True for the rows whose reply carries a document. For the empty and the refused reply
        // the save dialog must not open, so the number of dialog requests has to stay the same.
        const bool cuPdf = raspuns.contains("JVBER");
        QCOMPARE(m_fisiere.requests.size(), cereriDialog + (cuPdf ? 1 : 0));
        if (cuPdf)
            QCOMPARE(m_fisiere.requests.last().title, u"Salvează stadiul portofoliului"_s);
        if (mesaj.isEmpty()) {
            // Read only after exporta has gone back to false, so a late message cannot slip past
            // this check.
            QCOMPARE(mesaje.size(), 0);
            return;
        }
        QCOMPARE(mesaje.size(), 1);
        QVERIFY2(mesaje.last().first().toString().startsWith(mesaj), qPrintable(mesaje.last().first().toString()));
        if (mesaj.startsWith(u"✓"_s)) {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().startsWith("%PDF-"));
        }
    }

    // A failed status load: the red notice with its text, and "Eroare date." in the body.
    void statusLoadFailure()
    {
        // The transport succeeds with status 200 and the refusal is in the body, so this covers
        // the path where the service itself says no.
        server().injectFault(u"portofoliu_stadiu"_s,
                             fault(200, R"({"success":false,"message":"Serverul e ocupat."})"));
        routerProvider().pushPage([](QWidget *parent) { return new PortofoliuStadiuScreen(parent); });
        auto *ecran = qobject_cast<PortofoliuStadiuScreen *>(m_face.top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        QTRY_VERIFY(ecran->findChild<QLabel *>(u"eroareDate"_s)->isVisible());
        QCOMPARE(ecran->findChild<QLabel *>(u"eroareDate"_s)->text(), u"Eroare date."_s);
        // No status is kept after a failure, so the body shows the error line in place of figures.
        QVERIFY(!ecran->stare().stadiu);
        // The texts are joined because the message may be any one of those showing; what matters
        // is that the server's own words follow the page's prefix.
        QTRY_VERIFY(mesajeAcasaPf(ecran).join(u'|').contains(u"Eroare încărcare stadiu: Serverul e ocupat."_s));
    }

    // Runs once before all tests. The folder and the window are checked first, as the rest depends
    // on them, and the sign-in comes last because it is done against the server that m_face has
    // opened.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_face.open(QSize(1000, 800)));
        // No program is started during the run: each address is noted and the reply is a success
        // unless m_nuSeDeschide is set. The lambda holds this object, so cleanupTestCase() takes
        // it out again.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return !m_nuSeDeschide;
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }
    void cleanupTestCase()
    {
        // Removed before the fixture closes, so that no call can reach the lambda after the test
        // object it captured is gone.
        platform::setUrlOpenerForTests({});
        m_face.close();
    }
    // Qt Test calls this before every test function and again before each data row, so rows do not
    // see one another's faults, requests, opened addresses or unused dialog answers.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
        m_deschise.clear();
        m_nuSeDeschide = false;
        m_fisiere.pathAnswers.clear();
        // Pops until only the bottom page is left. The next pushPage() then starts from the same
        // place, even when the last test stopped halfway on a wizard.
        while (routerProvider().canPop())
            routerProvider().pop();
    }

    // The four requests leave together; the page shows the teacher's documents, the status
    // and the templates by section; the form tutor's types carry the class.
    void loadsEverything()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        // Exactly one of each since init(): a second request would mean that the page loads twice
        // on opening.
        for (const QString &a : {u"docs_list"_s, u"templates_list"_s, u"portofoliu_stadiu"_s})
            QCOMPARE(cereri(a), 1);
        QVERIFY(ecran->stare().diriginte);
        // The first number is what passes the filters and the second is the whole list; with no
        // filter set they are equal.
        QCOMPARE(ecran->findChild<QLabel *>(u"titluDocumente"_s)->text(), u"Documentele mele (6/6)"_s);
        QVERIFY(ecran->findChild<QWidget *>(u"cardStadiu"_s));
        QVERIFY(ecran->findChild<QToolButton *>(u"sectiune_a"_s));
        auto *fapte = ecran->findChild<kit::CardClic *>(u"sablon_plan_managerial_diriginte"_s)->findChild<QLabel *>(u"fapte"_s);
        QVERIFY(fapte->text().endsWith(u"Clasa ta: a V-a A"_s));
        // The signed-in teacher is a form tutor here, so none of the template rows may carry the
        // lock; lockedWithoutFormTutor() checks the opposite with 12 of them.
        QVERIFY(ecran->findChildren<QToolButton *>(u"blocat"_s).isEmpty());
        saveScreenshot(ecran, u"portofoliu_home"_s);
    }

    // Without a form tutor check (a failure counts as none) the twelve types are locked and
    // their rows do nothing; the status failing alone leaves out only its card.
    void lockedWithoutFormTutor()
    {
        const QJsonObject diriginte = server().store().document(u"cadre_diriginte"_s);
        QJsonObject altul = diriginte;
        // The record stays but names another teacher, so the check for the signed-in one finds no
        // match. The original is kept in a separate variable for the restore.
        altul.insert(u"profesor"_s, u"1750314041014"_s);
        server().store().setDocument(u"cadre_diriginte"_s, altul);
        server().injectFault(u"portofoliu_stadiu"_s, fault(500, "{}"));
        auto *ecran = deschide();
        // Put back before the first check, since a failed QVERIFY leaves the function at once and
        // the changed record would then lock the templates for all later tests. The page has
        // finished loading by now and no longer needs it.
        server().store().setDocument(u"cadre_diriginte"_s, diriginte);
        QVERIFY(ecran);
        QVERIFY(!ecran->stare().diriginte);
        // Counts the lock buttons over the whole page, so this number has to change along with the
        // set of templates meant for form tutors.
        QCOMPARE(ecran->findChildren<QToolButton *>(u"blocat"_s).size(), 12);
        QVERIFY(!ecran->findChild<QWidget *>(u"cardStadiu"_s));
        auto *rand = ecran->findChild<kit::CardClic *>(u"sablon_orientare"_s);
        QTest::mouseClick(rand, Qt::LeftButton);
        // A locked row must not even ask for its template, so the log has to be free of that
        // action after the click.
        QCOMPARE(cereri(u"template_get"_s), 0);
    }

    // A failed list fails the whole load, with the failure's text and "Reîncearcă".
    void failedLoadOffersRetry()
    {
        server().injectFault(u"templates_list"_s, fault(200, R"({"success":false,"message":"Serviciu indisponibil"})"));
        auto *ecran = deschide();
        QVERIFY(ecran);
        QVERIFY(ecran->stare().eroare);
        QVERIFY(ecran->stare().eroare->contains(u"Serviciu indisponibil"_s));
        QPushButton *reincearca = nullptr;
        // The button is found by its label, not by an object name, so a change of the wording also
        // has to be made here.
        for (QPushButton *b : ecran->findChildren<QPushButton *>())
            if (b->text() == u"Reîncearcă")
                reincearca = b;
        QVERIFY(reincearca);
        reincearca->click();
        // Nothing clears the injected fault between the failure and the retry, so this check
        // counts on a fault answering a single request and the second load reaching the real list.
        QTRY_VERIFY(!ecran->stare().loading && !ecran->stare().eroare);
        QCOMPARE(ecran->stare().documente.size(), 6);
    }

    // Template search on name or code; nothing found names the lower-cased word.
    void templateSearch()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        auto *camp = ecran->findChild<QLineEdit *>(u"cautareSabloane"_s);
        // Typed key by key, so the list is filtered on each letter; "Plan" keeps plan_remedial in
        // the list and drops cv_europass.
        QTest::keyClicks(camp, u"Plan"_s);
        QVERIFY(ecran->findChild<kit::CardClic *>(u"sablon_plan_remedial"_s));
        QVERIFY(!ecran->findChild<kit::CardClic *>(u"sablon_cv_europass"_s));
        // Replaces the earlier word in one step. The message shows "xyz" for the typed "XyZ", as
        // the search works on the lower-cased text.
        camp->setText(u"XyZ"_s);
        QCOMPARE(ecran->findChild<QLabel *>(u"faraTip"_s)->text(), u"Niciun tip găsit pentru „xyz\""_s);
    }

    // The document search, the filters and the sort re-filter at once and keep over a reload.
    void documentFiltersAndSort()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautareDocumente"_s), u"georgescu"_s);
        // Two of the six documents match the name, and the heading then reads 2/6: shown first,
        // total second.
        QCOMPARE(ecran->stare().filtrate.size(), 2);
        QCOMPARE(ecran->findChild<QLabel *>(u"titluDocumente"_s)->text(), u"Documentele mele (2/6)"_s);
        auto *an = ecran->findChild<QComboBox *>(u"filtruAn"_s);
        QCOMPARE(an->itemText(0), u"Toți anii"_s);
        // The entry is looked up by its data, the school year, and then chosen by its text.
        // Neither of the two documents left by the search is from that year, so the filters
        // together leave nothing.
        QVERIFY(test_fixture::alegeInLista(an, an->itemText(an->findData(u"2025-2026"_s))));
        QCOMPARE(ecran->findChild<QLabel *>(u"faraDocumente"_s)->text(), u"Nicio potrivire pentru filtrele curente"_s);
        QVERIFY(test_fixture::alegeInLista(an, u"Toți anii"_s));
        auto *sortare = ecran->findChild<QComboBox *>(u"sortare"_s);
        QVERIFY(test_fixture::alegeInLista(sortare, sortare->itemText(1)));
        // Entry 1 is the ascending date order, and within the two matches document 503 has to come
        // first.
        QCOMPARE(ecran->stare().filtrate.first().value(u"id_doc"_s).toInt(), 503);
        // Runs the whole load again on the same page and waits for its end. The search still gives
        // 2 rows and the sort key is still data_asc, so both are kept outside the data that is
        // replaced.
        awaitVoid(ecran->_loadAll());
        QCOMPARE(ecran->stare().filtrate.size(), 2);
        QCOMPARE(ecran->stare().filtre.sortare, u"data_asc"_s);
        // Each choice carries its label.
        for (const auto &[nume, eticheta] : {std::pair{u"filtruTip"_s, u"Tip"_s}, std::pair{u"filtruClasa"_s, u"Clasa"_s},
                                             std::pair{u"filtruAn"_s, u"An"_s}}) {
            auto *c = ecran->findChild<QComboBox *>(nume);
            QVERIFY2(c, qPrintable(nume));
            QLabel *text = nullptr;
            // The label is found through its buddy link to the box, the link that also moves the
            // focus to the box by a label's shortcut key; a label that merely sits beside it would
            // not count.
            for (QLabel *l : ecran->findChildren<QLabel *>())
                if (l->buddy() == c)
                    text = l;
            QVERIFY(text && text->isVisible());
            QCOMPARE(text->text(), eticheta);
        }
    }

    // A year chosen whose documents are gone at the next reload stays shown as chosen while it
    // filters, even when no document names a year any more; its first entry then clears it.
    void filterWhoseValueLeftStaysShown()
    {
        const QJsonObject documente = server().store().document(u"portofoliu"_s);
        // Restores the stored documents on every way out, including the early return of a failed
        // check, so that later tests do not find documents without years.
        const auto reface = qScopeGuard([this, documente] { server().store().setDocument(u"portofoliu"_s, documente); });
        auto *ecran = deschide();
        QVERIFY(ecran);
        auto *an = ecran->findChild<QComboBox *>(u"filtruAn"_s);
        // More than one entry means that at least one year stands after "Toți anii"; entry 1 below
        // would not exist otherwise.
        QVERIFY(an && an->count() > 1);
        const QString ales = an->itemText(1);
        QVERIFY(test_fixture::alegeInLista(an, ales));
        QVERIFY(!ecran->stare().filtrate.isEmpty());
        // Every year leaves the teacher's documents.
        QJsonObject faraAni = documente;
        QJsonObject pePersoane = documente.value(u"documente"_s).toObject();
        // The stored object maps each person to an array of documents. Each array is built anew
        // without the year key, and assigning through the iterator writes it back into pePersoane.
        for (auto it = pePersoane.begin(); it != pePersoane.end(); ++it) {
            QJsonArray lista;
            for (const QJsonValue &v : it.value().toArray()) {
                QJsonObject d = v.toObject();
                d.remove(u"anul_scolar"_s);
                lista.append(d);
            }
            it.value() = lista;
        }
        faraAni.insert(u"documente"_s, pePersoane);
        server().store().setDocument(u"portofoliu"_s, faraAni);
        // The reload builds new filter boxes and deletes the old ones, and the guarded pointer
        // turns null at that moment. Waiting on loading alone could succeed before the reload had
        // begun.
        const QPointer<QComboBox> vechi(an);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_VERIFY(!vechi && !ecran->stare().loading);
        QVERIFY(!ecran->stare().documente.isEmpty());
        // The earlier pointer refers to a deleted box by now, so the new one has to be looked up
        // before anything is read from it.
        an = ecran->findChild<QComboBox *>(u"filtruAn"_s);
        QVERIFY(an);
        // The list of years is empty now, yet the chosen year is still shown, so the user can see
        // why no document passes the filter and can clear it.
        QCOMPARE(an->currentText(), ales);
        QVERIFY(ecran->stare().filtrate.isEmpty());
        QCOMPARE(ecran->findChild<QLabel *>(u"faraDocumente"_s)->text(), u"Nicio potrivire pentru filtrele curente"_s);
        QVERIFY(test_fixture::alegeInLista(an, u"Toți anii"_s));
        QCOMPARE(ecran->stare().filtrate.size(), ecran->stare().documente.size());
    }

    // The general upload: the type fills an empty title, blanks keep the button off, the
    // optional keys travel only when given, then the list reloads.
    void generalUpload()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        // Two dots and an upper-case ending: the type sent below must still be application/pdf, so
        // the kind comes from the last part of the name in any letter case.
        m_fisiere.pathAnswers = {fisier(u"diploma.final.PDF"_s, "%PDF-1.4 diploma")};
        ecran->findChild<QPushButton *>(u"adaugaScan"_s)->click();
        QDialog *d = dialog(ecran, u"dialogUpload"_s);
        QVERIFY(d);
        auto *ok = d->findChild<QPushButton *>(u"confirma"_s);
        auto *titlu = d->findChild<QLineEdit *>(u"titluUpload"_s);
        QVERIFY(!ok->isEnabled());
        test_fixture::tasteaza(titlu, u"   "_s);
        QVERIFY(!ok->isEnabled());
        // Emptied again on purpose: the type only fills a title that is empty, so the blanks typed
        // above would be in the way.
        test_fixture::tasteaza(titlu, QString());
        auto *tip = d->findChild<QComboBox *>(u"tipUpload"_s);
        QCOMPARE(tip->currentData().toString(), u"alt_document"_s);
        QVERIFY(test_fixture::alegeInLista(tip, tip->itemText(0)));
        QCOMPARE(titlu->text(), u"Diplomă concurs"_s);
        // The second type is chosen but the title remains "Diplomă concurs", because it is no
        // longer empty. The request therefore carries the second type, atestat_voluntariat, with
        // the first type's title.
        QVERIFY(test_fixture::alegeInLista(tip, tip->itemText(1)));
        QCOMPARE(titlu->text(), u"Diplomă concurs"_s);
        // The blanks around the number are trimmed before sending: " 77 " arrives as "77".
        d->findChild<QLineEdit *>(u"nrInregistrare"_s)->setText(u" 77 "_s);
        d->findChild<QLineEdit *>(u"dataInregistrare"_s)->setText(u"05.03.2026"_s);
        ok->click();
        QTRY_COMPARE(cereri(u"doc_upload"_s), 1);
        const QJsonObject c = corp(u"doc_upload"_s);
        QCOMPARE(c.value(u"tip"_s).toString(), u"atestat_voluntariat"_s);
        QCOMPARE(c.value(u"mime"_s).toString(), u"application/pdf"_s);
        QCOMPARE(QByteArray::fromBase64(c.value(u"fisier_base64"_s).toString().toLatin1()), QByteArray("%PDF-1.4 diploma"));
        QCOMPARE(c.value(u"nr_inregistrare"_s).toString(), u"77"_s);
        QCOMPARE(c.value(u"data_inregistrare"_s).toString(), u"05.03.2026"_s);
        // The description was left empty, so its key must be missing from the request, not sent as
        // an empty string.
        QVERIFY(!c.contains(u"descriere"_s));
        // Six documents before and seven after the reload. The new one stays in the store, so
        // tests further down compare with the size they find and not with 6.
        QTRY_COMPARE(ecran->stare().documente.size(), 7);
        QVERIFY(mesajeAcasaPf(ecran).contains(u"✓ Document încărcat"_s));
        // The stand-in kept the date in its own form.
        QCOMPARE(ecran->stare().documente.last().value(u"data_inregistrare"_s).toString(), u"2026-03-05"_s);
    }

    // Refused before anything is sent: one byte over 2 MiB, a file that cannot be read, in the
    // dialog's red line with the dialog kept; a cancelled pick says nothing.
    void uploadRefusals_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QString>("mesaj");
        // Five bytes of header and 2097148 of filler make 2097153, one more than 2 MiB (2097152).
        // Rounded to two decimals the size still reads 2.00, which is why the message shows the
        // same figure as the limit.
        QTest::newRow("over 2 MiB") << u"mare.pdf"_s << QByteArray("%PDF-").append(QByteArray(2097148, 'x'))
                                    << u"Fișier prea mare (2.00 MB). Maxim 2 MB."_s;
        // Gone between the pick and the read.
        QTest::newRow("unreadable") << u"!sters.pdf"_s << QByteArray() << u"Nu am putut citi fișierul"_s;
        // An empty name becomes an empty answer from the file dialog, and the empty message means
        // that the red line must stay empty as well.
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
    }
    void uploadRefusals()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        QFETCH(QString, mesaj);
        auto *ecran = deschide();
        QVERIFY(ecran);
        // Three cases: an empty name is a cancel, a leading "!" marks a path that is returned
        // without a file being written, and any other name is written first with the row's bytes.
        m_fisiere.pathAnswers = {nume.isEmpty()          ? QString()
                                 : nume.startsWith(u'!') ? QDir(m_dir.path()).filePath(nume)
                                                         : fisier(nume, continut)};
        QSignalSpy mesaje(ecran, &PortofoliuScreen::mesaj);
        // Started in the background, since the call lasts as long as its dialog is open; awaiting
        // it here would never get to the click on the dialog's button.
        kit::ruleazaFundal(ecran->_uploadDocumentTipDirect(u"diploma_concurs"_s, u"Diplomă concurs"_s));
        QDialog *d = dialog(ecran, u"dialogUploadDirect"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Încarcă: Diplomă concurs"_s);
        d->findChild<QPushButton *>(u"confirma"_s)->click();
        // Waited for first: the cancelled row expects an empty red line, which is also what the
        // dialog shows before the pick, so without this step that row would pass without testing
        // anything.
        QTRY_VERIFY(m_fisiere.pathAnswers.isEmpty());
        QTRY_COMPARE(test_fixture::eroareDialog(d), mesaj);
        QCOMPARE(cereri(u"doc_upload"_s), 0);
        QCOMPARE(mesaje.count(), 0);
        QVERIFY(d->isVisible());
        // The dialog stays open after each of these refusals, so the test closes it itself before
        // the next row replaces the page.
        d->reject();
    }

    // The direct upload names the file in its description; a refusal shows in the dialog
    // without the "Exception:" prefix.
    void directUploadAndRefusal()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        // Its first bytes are not read: whatever they are, the file goes.
        m_fisiere.pathAnswers = {fisier(u"scan.jpg"_s, "not a jpeg")};
        // The server's text begins with "Exception: ". The page cuts that part and puts its own
        // prefix in front, so "Exception: Spațiu plin" is shown as "Eroare upload: Spațiu plin".
        server().injectFault(u"doc_upload"_s, fault(200, R"({"success":false,"message":"Exception: Spațiu plin"})"));
        QSignalSpy mesaje(ecran, &PortofoliuScreen::mesaj);
        kit::ruleazaFundal(ecran->_uploadDocumentTipDirect(u"atestat_digital"_s, u"Atestat digital"_s));
        QDialog *d = dialog(ecran, u"dialogUploadDirect"_s);
        d->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(cereri(u"doc_upload"_s), 1);
        const QJsonObject c = corp(u"doc_upload"_s);
        QCOMPARE(c.value(u"titlu"_s).toString(), u"Atestat digital"_s);
        QCOMPARE(c.value(u"descriere"_s).toString(), u"Document scanat — uploadat din scan.jpg"_s);
        QVERIFY(m_fisiere.requests.last().awaited); // no nested event loop in the coroutine
        // The type follows the name scan.jpg although the content is plain text.
        QCOMPARE(c.value(u"mime"_s).toString(), u"image/jpeg"_s);
        QVERIFY(!c.contains(u"nr_inregistrare"_s));
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Eroare upload: Spațiu plin"_s);
        // A refusal is shown only inside the dialog; if the page sent its own message too, the
        // user would get the same error twice.
        QCOMPARE(mesaje.count(), 0);
        d->reject();
    }

    // From the status card's attach button: the calendar writes today's date (Esc leaves the box
    // as it was), a file of exactly 2 MiB goes, and the kind follows the last extension.
    void directUploadFromTheStatusCard_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QString>("mime");
        // Four header bytes and 2097152 - 4 of filler give exactly 2097152, the largest size that
        // is still accepted. Together with the row one byte larger in uploadRefusals_data() this
        // fixes the limit on both sides.
        QTest::newRow("exactly 2 MiB, upper-case JPG") << u"photo.JPG"_s
                                                       << QByteArray("\xFF\xD8\xFF\xE0").append(QByteArray(2097152 - 4, 'x'))
                                                       << u"image/jpeg"_s;
        QTest::newRow("two dots, png") << u"scan.final.png"_s << QByteArray("\x89PNG\r\n\x1A\n", 8).append("data")
                                       << u"image/png"_s;
    }
    void directUploadFromTheStatusCard()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        QFETCH(QString, mime);
        // Each row finds the type it scans still without a document.
        const QJsonObject documente = server().store().document(u"portofoliu"_s);
        // The upload gives the chosen type a document, after which the status card would no longer
        // offer it. The guard restores the store so that the second row can start from the same
        // state.
        const auto reface = qScopeGuard([this, documente] { server().store().setDocument(u"portofoliu"_s, documente); });
        auto *ecran = deschide();
        QVERIFY(ecran);
        // The status card's detail and its sections open by clicks, until a type to scan shows.
        auto *cap = ecran->findChild<kit::CardClic *>(u"capStadiu"_s);
        QVERIFY(cap);
        QTest::mouseClick(cap, Qt::LeftButton);
        QToolButton *ataseaza = nullptr;
        // Opens the sections one at a time and stops at the first that shows an attach button.
        // Only buttons visible within the page count, since those in folded sections can exist
        // while hidden, and the first one found is kept.
        for (QToolButton *sectiune : ecran->findChildren<QToolButton *>(u"sectiuneStadiu"_s)) {
            QTest::mouseClick(sectiune, Qt::LeftButton);
            for (QToolButton *b : ecran->findChildren<QToolButton *>(u"incarcaDirect"_s))
                if (b->isVisibleTo(ecran) && !ataseaza)
                    ataseaza = b;
            if (ataseaza)
                break;
        }
        QVERIFY(ataseaza);
        // Laid out before it is clicked.
        QTRY_VERIFY(ataseaza->isVisible() && ataseaza->width() > 4 && ataseaza->height() > 4);
        QCOMPARE(ataseaza->toolTip(), u"Scanează și încarcă PDF/JPG/PNG"_s);
        QTest::mouseClick(ataseaza, Qt::LeftButton);
        QPointer<QDialog> d = dialog(ecran, u"dialogUploadDirect"_s);
        QVERIFY(d);
        // "Încarcă: " is 9 characters long, so mid(9) leaves the name of the type. The title sent
        // and the success message are both compared with it later.
        const QString denumire = d->windowTitle().mid(9);
        QVERIFY(d->windowTitle().startsWith(u"Încarcă: "_s) && !denumire.isEmpty());
        auto *data = d->findChild<QLineEdit *>(u"dataInregistrare"_s);
        // Opens the date picker, then either accepts it as it stands or leaves with Esc, and waits
        // until it is deleted or hidden. The wait matters because the next call looks for a picker
        // by the same name.
        const auto calendar = [d](bool alege) {
            QTest::mouseClick(d->findChild<QToolButton *>(u"calendar"_s), Qt::LeftButton);
            auto *picker = test_fixture::dialogDeschis<kit::DialogData>(d, u"alegeData"_s);
            QVERIFY(picker);
            if (alege)
                QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
            else
                QTest::keyClick(picker, Qt::Key_Escape);
            QTRY_VERIFY(!d->findChild<kit::DialogData *>(u"alegeData"_s)
                        || !d->findChild<kit::DialogData *>(u"alegeData"_s)->isVisible());
        };
        // No day is clicked: accepting the picker as it opens must write today's date into the
        // empty box.
        calendar(true);
        const QString azi = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
        QTRY_COMPARE(data->text(), azi);
        test_fixture::tasteaza(data, u"01.02.2026"_s);
        calendar(false);
        QCOMPARE(data->text(), u"01.02.2026"_s);
        // The box holds 01.02.2026 at this point and accepting still gives today, so the picker
        // does not start from the date typed in the box.
        calendar(true);
        QTRY_COMPARE(data->text(), azi);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"nrInregistrare"_s), u" 88 "_s);
        m_fisiere.pathAnswers = {fisier(nume, continut)};
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(u"doc_upload"_s), 1);
        const QJsonObject c = corp(u"doc_upload"_s);
        QCOMPARE(c.value(u"mime"_s).toString(), mime);
        QCOMPARE(c.value(u"titlu"_s).toString(), denumire);
        QCOMPARE(c.value(u"descriere"_s).toString(), u"Document scanat — uploadat din "_s + nume);
        QCOMPARE(c.value(u"nr_inregistrare"_s).toString(), u"88"_s);
        QCOMPARE(c.value(u"data_inregistrare"_s).toString(), azi);
        // Only the length is compared, which is enough to show that the 2 MiB file was not cut on
        // its way.
        QCOMPARE(QByteArray::fromBase64(c.value(u"fisier_base64"_s).toString().toLatin1()).size(), continut.size());
        QTRY_VERIFY(mesajeAcasaPf(ecran).contains(u"✓ "_s + denumire + u" încărcat"_s));
        // Lets the reload after the upload finish before the function returns and the guard puts
        // the old documents back under the page.
        QTRY_VERIFY(!ecran->stare().loading);
    }

    // The editor starts from the record, sends both values as typed (empty ones too); a
    // date the stand-in cannot read comes back in the dialog's red line.
    void registrationEditor()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        QJsonObject doc;
        // Keeps a copy of record 501, used further down as the base for altered records; those
        // changes stay in the copy and never reach the store.
        for (const QJsonObject &d : ecran->stare().documente)
            if (d.value(u"id_doc"_s).toInt() == 501)
                doc = d;
        // Looks up the list and the row on each call, since the reload after a save may leave an
        // older pointer or row number out of date.
        const auto deschideEditor = [ecran] {
            kit::ListaCarduri *documente = lista_fixture::lista(ecran, u"listaDocumente"_s);
            return documente && lista_fixture::apasaActiune(documente, documente->model()->randCuId(501), u"inregistrare"_s);
        };
        QVERIFY(deschideEditor());
        QDialog *d = dialog(ecran, u"dialogInregistrare"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"nrInregistrare"_s)->text(), u"1234"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"dataInregistrare"_s)->text(), u"08.09.2025"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"nrInregistrare"_s), QString());
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"dataInregistrare"_s), u" 2026-09-10 "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(u"portofoliu_doc_update_meta"_s), 1);
        QJsonObject c = corp(u"portofoliu_doc_update_meta"_s);
        // Compared as a JSON value and not as text: toString() gives an empty string for a missing
        // key too, and here the key has to be present, because an empty value is how the number is
        // erased.
        QCOMPARE(c.value(u"nr_inregistrare"_s), QJsonValue(u""_s));
        QCOMPARE(c.value(u"data_inregistrare"_s).toString(), u"2026-09-10"_s);
        QTRY_VERIFY(mesajeAcasaPf(ecran).contains(u"✓ Nr+Data înregistrare salvate"_s));

        // The save starts a reload; the editor is opened again only when the list is complete.
        QTRY_VERIFY(!ecran->stare().loading);
        QVERIFY(deschideEditor());
        d = dialog(ecran, u"dialogInregistrare"_s);
        QVERIFY(d);
        // A day that does not exist goes as typed; the server's refusal shows in the dialog,
        // which keeps the text.
        auto *data = d->findChild<QLineEdit *>(u"dataInregistrare"_s);
        test_fixture::tasteaza(data, u" 31.02.2026 "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(u"portofoliu_doc_update_meta"_s), 2);
        c = corp(u"portofoliu_doc_update_meta"_s);
        QCOMPARE(c.value(u"data_inregistrare"_s), QJsonValue(u"31.02.2026"_s));
        QTRY_COMPARE(test_fixture::eroareDialog(d),
                     u"Eroare: Data înregistrării „31.02.2026” nu este validă (zz.ll.aaaa)."_s);
        // The request carried the trimmed date, but the box keeps the blanks as typed, so a
        // refusal does not touch the user's text.
        QCOMPARE(data->text(), u" 31.02.2026 "_s);
        QVERIFY(d->isVisible());
        // This dialog still holds edits that were not saved, unlike the ones closed further down,
        // so the discard step goes before reject().
        test_fixture::renuntaLaModificari(d);
        d->reject();
        QTRY_VERIFY(!ecran->findChild<QDialog *>(u"dialogInregistrare"_s));

        // A long title: two lines at most, the second cut with "…", the whole in the tooltip.
        QJsonObject lung = doc;
        // Six repeats make a title far longer than two lines. The editor is called directly with
        // this altered copy, so no document in the list needs such a title.
        lung.insert(u"titlu"_s, QString(u"Diplomă de excelență pentru activitatea metodică "_s).repeated(6));
        kit::ruleazaFundal(ecran->_editeazaNrDataInreg(lung));
        d = dialog(ecran, u"dialogInregistrare"_s);
        QVERIFY(d);
        auto *linie = d->findChild<QLabel *>(u"documentInregistrare"_s);
        QVERIFY(linie);
        QTRY_VERIFY(linie->text().endsWith(u"…"_s));
        QVERIFY(linie->text().startsWith(u"Document: Diplomă"_s));
        // At most one line break means at most two lines; the text is broken by the page itself,
        // which is why it can be counted here.
        QVERIFY(linie->text().count(u'\n') <= 1);
        QCOMPARE(linie->toolTip(), u"Document: "_s + lung.value(u"titlu"_s).toString());
        d->reject();
        QTRY_VERIFY(!ecran->findChild<QDialog *>(u"dialogInregistrare"_s));

        // A record without a positive id opens nothing.
        QJsonObject faraId = doc;
        // With id 0 there is no record to update, so the call must end before it builds a dialog.
        faraId.insert(u"id_doc"_s, 0);
        kit::ruleazaFundal(ecran->_editeazaNrDataInreg(faraId));
        QVERIFY(!ecran->findChild<QDialog *>(u"dialogInregistrare"_s));
    }

    // The OPIS is written under the last part of its name as sent (".pdf" only after a kind
    // that would run) and opened; what is not a PDF is not written; an opening that fails is red.
    void opis_data()
    {
        // raspuns is the whole reply, seDeschide what the opener answers, mesaj the expected text
        // and fisier the expected file name; an empty fisier means that nothing may be opened.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("seDeschide");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("fisier");
        const QByteArray pdf = QByteArray("%PDF-1.4 opis").toBase64();
        // Builds the reply through QJsonDocument, so a name is escaped as JSON requires and the
        // rows can give it plainly. Each of these replies counts 4 documents, the number the
        // success message repeats.
        const auto cuNume = [pdf](const QString &nume) {
            const QJsonObject data{{u"pdf_base64"_s, QString::fromLatin1(pdf)}, {u"nume_fisier"_s, nume}, {u"nr_docs"_s, 4}};
            return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, data}}).toJson(QJsonDocument::Compact);
        };
        const QString gata = u"✓ OPIS generat cu 4 documente — deschis automat"_s;
        // Only the last part is kept, and "OPIS_2026" gets no ending added, as having no extension
        // is accepted; "opis.exe" below is the case that does get ".pdf".
        QTest::newRow("folders in the name") << cuNume(u"../../x/OPIS_2026"_s) << true << gata << u"OPIS_2026"_s;
        QTest::newRow("leading dot kept") << cuNume(u".opis 2026.PDF"_s) << true << gata << u".opis 2026.PDF"_s;
        QTest::newRow("a program's kind") << cuNume(u"opis.exe"_s) << true << gata << u"opis.exe.pdf"_s;
        // Neither a name nor a count is sent: the file falls back to OPIS.pdf and the message says
        // 0 documents, yet the PDF is still written and opened.
        QTest::newRow("no name") << (R"({"success":true,"data":{"pdf_base64":")" + pdf + R"("}})") << true
                                 << u"✓ OPIS generat cu 0 documente — deschis automat"_s << u"OPIS.pdf"_s;
        QTest::newRow("not opened") << cuNume(u"OPIS_x.pdf"_s) << false << u"Eroare OPIS: "_s << u"OPIS_x.pdf"_s;
        QTest::newRow("no pdf") << QByteArray(R"({"success":true,"data":{"nr_docs":4}})") << true
                                << u"Eroare: PDF lipsă din răspuns"_s << QString();
        // The data is valid base64 but its content is HTML, so the check has to look at the
        // decoded bytes and not just at whether something was sent.
        QTest::newRow("not a pdf") << (R"({"success":true,"data":{"pdf_base64":")" + QByteArray("<html>").toBase64() + R"("}})")
                                   << true << u"Eroare OPIS: răspunsul nu este un document PDF"_s << QString();
    }
    void opis()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, seDeschide);
        QFETCH(QString, mesaj);
        QFETCH(QString, fisier);
        auto *ecran = deschide();
        QVERIFY(ecran);
        server().injectFault(u"portofoliu_opis_genereaza"_s, fault(200, raspuns));
        // Set for this row only; init() turns it back so that the next row's file opens again.
        m_nuSeDeschide = !seDeschide;
        QSignalSpy mesaje(ecran, &PortofoliuScreen::mesaj);
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"opis"_s), Qt::LeftButton);
        QTRY_VERIFY(mesaje.count() > 0);
        const QString aratat = mesaje.last().first().toString();
        if (seDeschide) {
            QCOMPARE(aratat, mesaj);
        } else {
            // The failure names where the file lies, on red.
            QVERIFY2(aratat.startsWith(mesaj) && aratat.contains(fisier), qPrintable(aratat));
            QTRY_VERIFY(mesajeAcasaPf(ecran).contains(aratat));
        }
        // For the replies without a PDF nothing may reach the opener; the checks on the file below
        // would have nothing to read.
        if (fisier.isEmpty()) {
            QVERIFY(m_deschise.isEmpty());
            return;
        }
        // Holds for the "not opened" row too, since the opener records the address before it
        // reports the failure; the file has been written by then and is checked in the same way.
        QCOMPARE(m_deschise.size(), 1);
        QCOMPARE(QFileInfo(m_deschise.first().toLocalFile()).fileName(), fisier);
        QFile f(m_deschise.first().toLocalFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
    }

    // The card's PDF and HTML open only as web addresses of the server.
    void cardOpensAddresses()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        kit::ListaCarduri *documente = lista_fixture::lista(ecran, u"listaDocumente"_s);
        const int rand = documente->model()->randCuId(502);
        QVERIFY(rand >= 0);
        // The PDF goes first and the HTML second, and the checks on m_deschise[0] and [1] depend
        // on this order.
        QVERIFY(lista_fixture::apasaActiune(documente, rand, u"pdf"_s));
        QVERIFY(lista_fixture::apasaActiune(documente, rand, u"html"_s));
        QCOMPARE(m_deschise.size(), 2);
        QVERIFY(m_deschise[0].toString().startsWith(server().baseUrl()));
        QVERIFY(m_deschise[1].toString().endsWith(u"document_editabil.html"_s));
        // Document 505 has no editable version, so its row must not offer the HTML action at all.
        QVERIFY(!lista_fixture::actiuni(documente, documente->model()->randCuId(505)).contains(u"html"_s));
        // By keys: Enter on a row opens its PDF, the menu key offers its buttons.
        documente->vedere()->setFocus();
        documente->setRandCurent(rand);
        QTest::keyClick(documente->vedere(), Qt::Key_Return);
        QCOMPARE(m_deschise.size(), 3);
        QVERIFY(lista_fixture::dinMeniu(documente, rand, u"Editează în browser (HTML)"_s));
        QTRY_COMPARE(m_deschise.size(), 4);
    }

    // Declining keeps the document; "Șterge" deletes it and reloads.
    void deleteAfterConfirmation()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        const qsizetype inainte = ecran->stare().documente.size();
        // Declines first and accepts second, on the same document. If declining deleted it, the
        // second pass would no longer find its row.
        for (const bool da : {false, true}) {
            // Taken again on each pass, together with the row, so that no pointer from the
            // previous pass is used.
            kit::ListaCarduri *documente = lista_fixture::lista(ecran, u"listaDocumente"_s);
            QVERIFY(lista_fixture::apasaActiune(documente, documente->model()->randCuId(506), u"sterge"_s));
            auto *box = dialog<QMessageBox>(ecran, u"confirmareStergere"_s);
            QVERIFY(box);
            QCOMPARE(box->text(), u"Ștergeți documentul „Proiect de lecție — Textul narativ\"?"_s);
            box->findChild<QPushButton *>(da ? u"confirma"_s : u"anuleaza"_s)->click();
            // Gives the event loop a moment to close the answered box; the next pass looks for a
            // box of the same name and should not find the old one.
            QTest::qWait(20);
        }
        // One request after two answers: the declined pass sent nothing.
        QTRY_COMPARE(cereri(u"doc_delete"_s), 1);
        QCOMPARE(corp(u"doc_delete"_s).value(u"id_doc"_s).toInt(), 506);
        // Compared with the size at the start and not with a fixed number, because earlier tests
        // have added documents to the store.
        QTRY_COMPARE(ecran->stare().documente.size(), inainte - 1);
        QVERIFY(mesajeAcasaPf(ecran).contains(u"✓ Document șters"_s));
    }

    // The two scan uploads and the registration editor save with the dialog open: held while
    // the stand-in holds the reply, closed with their message and the list read again on a
    // success, open with what was typed under the refusal otherwise.
    void theDialogsSaveWhileOpen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // Each of the three dialogs gets the shared set of reply rows from the fixture, so every
        // dialog is put through the same outcomes.
        for (const QString &d : {u"scan upload"_s, u"direct upload"_s, u"registration"_s})
            test_fixture::randuriSalvare(d);
    }
    void theDialogsSaveWhileOpen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        auto *ecran = deschide();
        QVERIFY(ecran);
        // The opening load has already read the list, so the reload after the save is recognised
        // by a count above this one.
        const int citiri = cereri(u"docs_list"_s);
        QString nume;
        QString actiune = u"doc_upload"_s;
        QString succes;
        if (dialog == u"scan upload"_s) {
            QTest::mouseClick(ecran->findChild<QPushButton *>(u"adaugaScan"_s), Qt::LeftButton);
            nume = u"dialogUpload"_s;
            succes = u"✓ Document încărcat"_s;
        } else if (dialog == u"direct upload"_s) {
            // The status card offers it while the type has no document yet.
            kit::ruleazaFundal(ecran->_uploadDocumentTipDirect(u"atestat_digital"_s, u"Atestat digital"_s));
            nume = u"dialogUploadDirect"_s;
        } else {
            kit::ListaCarduri *documente = lista_fixture::lista(ecran, u"listaDocumente"_s);
            QVERIFY(lista_fixture::apasaActiune(documente, documente->model()->randCuId(501), u"inregistrare"_s));
            nume = u"dialogInregistrare"_s;
            actiune = u"portofoliu_doc_update_meta"_s;
            succes = u"✓ Nr+Data înregistrare salvate"_s;
        }
        // The data column is also called dialog and hides the method, so the method has to be
        // reached through this->.
        QPointer<QDialog> d = this->dialog(ecran, nume);
        QVERIFY(d);
        // Only the direct upload leaves succes empty, as its message contains the type's name. The
        // title "Încarcă: Atestat digital" without its first 9 characters gives "✓ Atestat digital
        // încărcat".
        if (succes.isEmpty())
            succes = u"✓ "_s + d->windowTitle().mid(9) + u" încărcat"_s;
        QLineEdit *camp = d->findChild<QLineEdit *>(dialog == u"scan upload"_s ? u"titluUpload"_s : u"nrInregistrare"_s);
        test_fixture::tasteaza(camp, dialog == u"scan upload"_s ? u"Diplomă olimpiadă"_s : u"4321"_s);
        const QString cale = fisier(u"scan.pdf"_s, "%PDF-1.4 scan");
        // The fixture runs the save through this callback while it controls the reply. The path is
        // queued inside the callback, since a pick uses up its answer and a further save needs
        // another one. The registration editor picks no file and simply leaves the path for init()
        // to clear.
        test_fixture::salveazaTinut(server(), d, camp, actiune, test_fixture::Raspuns(raspuns), [&] {
            m_fisiere.pathAnswers = {cale};
            QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        });
        // A failed check inside the helper returns only from the helper, so the test has to ask
        // for it and stop here before going on.
        if (QTest::currentTestFailed())
            return;
        if (actiune == u"doc_upload"_s)
            QVERIFY(m_fisiere.requests.last().awaited);
        if (dialog == u"scan upload"_s)
            QCOMPARE(corp(actiune).value(u"titlu"_s).toString(), u"Diplomă olimpiadă"_s);
        else
            QCOMPARE(corp(actiune).value(u"nr_inregistrare"_s).toString(), u"4321"_s);
        // Reached for every kind of reply, so the helper has to end with an accepted save even in
        // the rows that begin with a refusal.
        QTRY_VERIFY(mesajeAcasaPf(ecran).contains(succes));
        QTRY_VERIFY(cereri(u"docs_list"_s) > citiri);
    }

    // A template with a schema opens the schema wizard, one without the fixed one; a wizard
    // that reports a document reloads the home, going back leaves it as it was.
    void wizardsFromTheHome()
    {
        auto *ecran = deschide();
        QVERIFY(ecran);
        // This template comes with a schema, so the page on top must be the dynamic wizard;
        // cv_europass below has none and gets the fixed one.
        QTest::mouseClick(ecran->findChild<kit::CardClic *>(u"sablon_planificare_calendaristica"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizardDynamic *>(m_face.top()));
        routerProvider().pop();
        QTRY_COMPARE(m_face.top(), ecran);
        // Still the single read made on opening: going back without a result must not load the
        // home again.
        QCOMPARE(cereri(u"docs_list"_s), 1);
        ecran->findChild<kit::CardClic *>(u"sablon_cv_europass"_s)->findChild<QToolButton *>(u"genereaza"_s)->click();
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizard *>(m_face.top()));
        // Closes the wizard with the result true, the way it reports a new document, and the home
        // answers by reading its list a second time.
        QVERIFY(kit::inchidePagina(m_face.top(), true));
        QTRY_COMPARE(cereri(u"docs_list"_s), 2);
    }
};

// Supplies main() with an application object, which widgets need, and runs the slots in the order
// they are declared. The class with Q_OBJECT stands in a .cpp file, so the generated .moc has to
// be included after it or the program would not link.
QTEST_MAIN(TstPortofoliuScreen)
#include "tst_portofoliu_screen.moc"
