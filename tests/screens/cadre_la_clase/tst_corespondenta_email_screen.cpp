/*
 * Drives the e-mail correspondence screen through its widgets and public methods, and checks the
 * outcome in three places: the screen's state, the labels and dialogs shown, and the requests
 * recorded by the demo server. The login is done once, while init() builds and loads a new screen
 * before each test and cleanup() destroys it after. The demo server's stored data is not put back
 * between tests, so mailings made by one test are still there for the next, and the order of the
 * tests matters. Flows that open a dialog are started first, the dialog is answered, and then
 * their end is awaited.
 */
#include "screens/cadre_la_clase/corespondenta_email_screen.h"

#include "app/startup.h"
#include "cadre_la_clase_fixture.h"
#include "core/api_service.h"
#include "core/descarcare_pdf.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// A file of this size on disk; sparse, so that large sizes cost nothing.
QString fisierDeMarime(const QTemporaryDir &dir, const QString &nume, qint64 marime, const QByteArray &inceput = {})
{
    // The path is returned only if the file could be opened; otherwise an empty string is handed
    // on. Content longer than marime is cut by the resize, and shorter content is followed by zero
    // bytes: 9 bytes with marime 1048576 give a 1 MiB file that still begins with those 9 bytes.
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(inceput);
    f.resize(marime);
    return cale;
}

} // namespace

// The e-mail correspondence over the stand-in: the recipients and their selection, the
// attachment's limit, the checks before sending, the test message, the mailing and its history.
class TstCorespondentaEmailScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // One folder serves all tests and is removed with the test object, so a file name used again
    // overwrites the earlier file.
    QTemporaryDir m_dir;
    // The screen is given a pointer to m_dialoguri, which is declared later and therefore
    // destroyed earlier. cleanup() has emptied this member by then, so the screen never outlives
    // the dialogs it points to.
    std::unique_ptr<CorespondentaEmailScreen> m_ecran;
    platform::FakeFileDialogs m_dialoguri;
    cadre_la_clase_test::DeschideriInregistrate m_deschiderile;
    // An alias of the recorder's own list, not a copy: clearing it in init() empties the recorder,
    // and a new opening is visible here at once.
    QStringList &m_deschise = m_deschiderile.cai;

    // A subject and a text typed, and teacher 201 ticked, as a person does.
    bool scrieSiBifeaza()
    {
        // Real key presses are used here, while other tests call setText(), so the path from the
        // keyboard to the screen's state is covered as well.
        test_fixture::tasteaza(m_ecran->findChild<QLineEdit *>(u"subiect"_s), u"Consiliu"_s);
        auto *corp = m_ecran->findChild<QPlainTextEdit *>(u"text"_s);
        corp->setFocus();
        QTest::keyClicks(corp, u"Joi la 12"_s);
        return bifeaza(201);
    }
    // Gives the first argument of the latest emission, or an empty string when the signal has not
    // been emitted, so a missing message fails a comparison instead of reading past the end of the
    // spy.
    QString ultimulMesaj(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    kit::ListaCarduri *lista() { return lista_fixture::lista(m_ecran.get(), u"listaDestinatari"_s); }
    // A click on the teacher's box; false when the row has none.
    bool bifeaza(int idCadre) { return lista_fixture::bifeaza(lista(), lista()->model()->randCuId(idCadre)); }
    int randuriVizibile() { return lista()->model()->rowCount(); }
    // The name must belong to an existing label, because the result of findChild() is dereferenced
    // directly.
    QString text(const QString &nume) { return m_ecran->findChild<QLabel *>(nume)->text(); }
    QStringList snackuri()
    {
        QStringList t;
        // Labels that still exist as children but are no longer visible are left out, so a test is
        // satisfied only by a message that can be seen.
        for (QLabel *l : m_ecran->findChildren<QLabel *>(u"snack"_s))
            if (l->isVisible())
                t.append(l->text());
        return t;
    }
    // Read from the server's store and not from the screen, so it tells whether a mailing was
    // really opened. It counts the whole array, whatever unit or year the entries belong to.
    int numarLoturi() { return m_demo.server.store().document(u"cadre_clase"_s).value(u"loturi"_s).toArray().size(); }

private Q_SLOTS:
    void initTestCase()
    {
        startup::applyTheme(*qApp); // the buttons' widths are the theme's
        // The session made here is shared by all tests; Qt Test runs this once, before the first
        // init(), whose screen already needs it to load.
        QVERIFY(cadre_la_clase_test::intraCaSecretar());
    }
    void init()
    {
        // Faults go before the screen is built, because one left by the previous test could
        // otherwise hit this screen's load.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        // Tests compare the number of openings with fixed values, so it must start at zero.
        // m_dialoguri is not reset here, which is why the tests that pick files assign their own
        // pathAnswers and look at the last request.
        m_deschise.clear();
        m_ecran = std::make_unique<CorespondentaEmailScreen>();
        m_ecran->setFileDialogs(&m_dialoguri);
        m_ecran->resize(1200, 760);
        m_ecran->show();
        // wait() runs the event loop until the load reports its end. The spy is attached after
        // show(), so this relies on the answer arriving in the event loop and not inside show()
        // itself.
        QSignalSpy incarcat(m_ecran.get(), &CorespondentaEmailScreen::incarcat);
        QVERIFY(incarcat.wait(5000));
    }
    // Qt Test also calls this after a failed test, so a screen abandoned halfway with a dialog
    // open does not reach the next one.
    void cleanup() { m_ecran.reset(); }

    // Nobody is selected at first; a teacher without a valid address can never be.
    void recipientsAndTheirSelection()
    {
        // A reference to the live state: the later comparisons through s see the effect of each
        // click without asking for the state again.
        const CorespondentaEmailScreen::Stare &s = m_ecran->stare();
        QCOMPARE(s.destinatari.size(), 5);
        QVERIFY(s.selectie.isEmpty());
        QCOMPARE(s.expeditor, u"noreply@veridan-demo.ro"_s);
        QCOMPARE(text(u"rezumat"_s), u"Destinatari = cadrele asociate la clase (3 cu email din 5; 3 diriginți)"_s);
        // No address, or an invalid one: a greyed box that neither a click nor Space ticks.
        for (const int id : {203, 204}) {
            // The row is looked up by the teacher's id, so the test does not depend on how the
            // list is sorted.
            const int rand = lista()->model()->randCuId(id);
            QVERIFY(lista()->model()->rand(rand).bifaInactiva);
            // True here means that the row has a box and was clicked, not that the tick changed;
            // the checks below show that it did not.
            QVERIFY(bifeaza(id));
            lista()->vedere()->setFocus();
            lista()->setRandCurent(rand);
            QTest::keyClick(lista()->vedere(), Qt::Key_Space);
            // Compared with an optional holding false, since an empty optional would be unequal:
            // the box must be present and unticked.
            QCOMPARE(lista()->model()->rand(rand).bifa, std::optional<bool>(false));
            QVERIFY(s.selectie.isEmpty());
        }
        QVERIFY(!lista()->model()->rand(lista()->model()->randCuId(201)).bifaInactiva);
        QCOMPARE(lista()->model()->rand(lista()->model()->randCuId(203)).culoareTitlu, QColor(0xFF9E9E9E));
        apasa(m_ecran.get(), u"selTot"_s);
        QCOMPARE(s.selectie, (QSet<int>{201, 202, 205}));
        // A click on a ticked box unticks it, so 202 leaves the selection that the button has just
        // filled.
        QVERIFY(bifeaza(202));
        QCOMPARE(s.selectie, (QSet<int>{201, 205}));
        apasa(m_ecran.get(), u"selDiriginti"_s);
        // 205 was ticked and is now gone, so this choice does not add to the earlier selection.
        // The summary counts 3 diriginți, yet a single one ends up selected.
        QCOMPARE(s.selectie, (QSet<int>{201}));
        // The search hides rows, never the selection.
        m_ecran->findChild<QLineEdit *>(u"cautare"_s)->setText(u"ionescu"_s);
        QCOMPARE(randuriVizibile(), 1);
        QCOMPARE(text(u"bifate"_s), u"Bifați: 1"_s);
        QCOMPARE(m_ecran->findChild<QPushButton *>(u"trimite"_s)->text(), u"Trimite la 1 destinatari"_s);
        // The search text is still set at this click, and the selection must come out empty all
        // the same.
        apasa(m_ecran.get(), u"selNimeni"_s);
        QVERIFY(s.selectie.isEmpty());
        saveScreenshot(m_ecran.get(), u"corespondenta_email"_s);
    }

    // The three quick choices stand over the list, none past its right edge.
    void selectionButtonsStayOverTheList()
    {
        QWidget *listaW = lista();
        // Both edges are mapped to the screen's coordinates, because the list and the buttons may
        // have different parents and their own x values could not be compared. The edge is the x
        // just past the last pixel, for the list and the buttons alike, so a button flush with the
        // list passes.
        const int dreaptaListei = listaW->mapTo(m_ecran.get(), QPoint(listaW->width(), 0)).x();
        for (const QString &nume : {u"selTot"_s, u"selDiriginti"_s, u"selNimeni"_s}) {
            auto *b = m_ecran->findChild<QPushButton *>(nume);
            QVERIFY2(b && b->isVisible(), qPrintable(nume));
            QVERIFY2(b->mapTo(m_ecran.get(), QPoint(b->width(), 0)).x() <= dreaptaListei, qPrintable(nume));
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(nume)); // its text whole
        }
    }

    // 4 MiB exactly is taken; one byte more is refused from its size alone, and the earlier stays.
    void theAttachmentsLimit()
    {
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        // The limit is 4 × 1024 × 1024 = 4194304 bytes. The two paths answer the first two picks
        // in turn; the third pick below finds no path left and so stands for a cancelled dialog.
        m_dialoguri.pathAnswers = {fisierDeMarime(m_dir, u"exact.bin"_s, 4194304),
                                   fisierDeMarime(m_dir, u"peste.bin"_s, 4194305)};
        m_ecran->_alegeAtasament();
        QCOMPARE(m_ecran->stare().atasament->marime, 4194304);
        // The content is already in memory after the pick, not just the path and the size, so
        // sending does not depend on the file still being there.
        QCOMPARE(m_ecran->stare().atasament->bytes.size(), 4194304);
        QCOMPARE(m_dialoguri.requests.last().kind, platform::FakeFileDialogs::Request::PickPath);
        QCOMPARE(m_dialoguri.requests.last().title, u"Alege atașamentul (max 4 MB)"_s);
        QCOMPARE(m_ecran->findChild<QPushButton *>(u"ataseaza"_s)->text(), u"Schimbă atașamentul"_s);
        m_ecran->_alegeAtasament();
        // One byte over the limit is 4194305 / 1048576 = 4.00000095, which two decimals show as
        // 4.00. The refused size and the limit therefore look equal in this text.
        QCOMPARE(ultimulMesaj(mesaje), u"Atașamentul are 4.00 MB — limita este 4 MB."_s);
        QCOMPARE(m_ecran->stare().atasament->nume, u"exact.bin"_s);
        // Cancelling changes nothing.
        m_ecran->_alegeAtasament();
        QCOMPARE(m_ecran->stare().atasament->nume, u"exact.bin"_s);
        m_ecran->_scoateAtasament();
        QVERIFY(!m_ecran->stare().atasament);
    }

    // The checks run in a fixed order: subject, text, recipients. Each round fills in one more
    // field and gets the next message. awaitVoid() can be called directly because a failed check
    // ends the flow before the confirmation dialog, which would otherwise wait for an answer.
    void checksBeforeSendingStopIt()
    {
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        awaitVoid(m_ecran->_trimiteInformarea());
        QCOMPARE(ultimulMesaj(mesaje), u"Scrie subiectul emailului."_s);
        m_ecran->findChild<QLineEdit *>(u"subiect"_s)->setText(u"Ședință"_s);
        awaitVoid(m_ecran->_trimiteInformarea());
        QCOMPARE(ultimulMesaj(mesaje), u"Scrie textul emailului."_s);
        m_ecran->findChild<QPlainTextEdit *>(u"text"_s)->setPlainText(u"Joi, ora 12."_s);
        awaitVoid(m_ecran->_trimiteInformarea());
        QCOMPARE(ultimulMesaj(mesaje), u"Bifează cel puțin un destinatar."_s);
        // For an action that was never requested, last() gives a record with an empty action. This
        // relies on init() having cleared the requests of the earlier tests.
        QVERIFY(m_demo.server.last(u"email_lot_start"_s).action.isEmpty());
    }

    // The test goes to the address typed, defaulting to the unit's recovery address.
    void theTestMessage()
    {
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        const int loturi = numarLoturi();
        // The flow stays unfinished while its dialog is open. It is kept in a variable and awaited
        // after the dialog is answered; awaiting it here would wait for a press that comes later
        // in this function.
        auto test = m_ecran->_test();
        auto *d = dialogDeschis(m_ecran.get(), u"dialogProba"_s);
        QVERIFY(d);
        auto *adresa = d->findChild<QLineEdit *>(u"adresaProba"_s);
        QVERIFY(!adresa->text().isEmpty());
        // The spaces around the address must be gone in the request checked below.
        adresa->setText(u"  eu@demo.ro "_s);
        apasa(d, u"trimiteProba"_s);
        awaitVoid(std::move(test));
        QCOMPARE(m_demo.server.last(u"email_test"_s).json.toObject().value(u"email"_s).toString(), u"eu@demo.ro"_s);
        QCOMPARE(ultimulMesaj(mesaje), u"Proba a plecat de pe noreply@veridan-demo.ro către eu@demo.ro."_s);
        // The test message must not appear as a mailing, so the store holds as many as before.
        QCOMPARE(numarLoturi(), loturi);

        // The server's refusal is shown in the dialog, which stays; "Renunță" sends nothing.
        const qsizetype inainte = mesaje.size();
        // An empty address still goes to the server, whose refusal is awaited below. The number of
        // messages is taken first, because this refusal belongs in the dialog and must not also be
        // emitted by the screen.
        auto gol = m_ecran->_test();
        d = dialogDeschis(m_ecran.get(), u"dialogProba"_s);
        d->findChild<QLineEdit *>(u"adresaProba"_s)->clear();
        apasa(d, u"trimiteProba"_s);
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Adresa de email nu este validă."_s);
        QVERIFY(d->isVisible());
        apasa(d, u"renunta"_s);
        awaitVoid(std::move(gol));
        QCOMPARE(mesaje.size(), inainte);
        // The earlier presses have left email_test requests on record; without this, the check
        // that "Renunță" sends nothing would find one of them.
        m_demo.server.clearRequests();
        auto renunta = m_ecran->_test();
        apasa(dialogDeschis(m_ecran.get(), u"dialogProba"_s), u"renunta"_s);
        awaitVoid(std::move(renunta));
        QVERIFY(m_demo.server.last(u"email_test"_s).action.isEmpty());
    }

    // The mailing opens with the attachment, sends one message a teacher, and keeps the inputs.
    void theMailingAndItsHistory()
    {
        // The 9 bytes of the PDF signature are padded to 1048576, the size expected again when the
        // attachment is downloaded from the history.
        m_dialoguri.pathAnswers = {fisierDeMarime(m_dir, u"plan.pdf"_s, 1024 * 1024, "%PDF-1.4\n")};
        m_ecran->_alegeAtasament();
        m_ecran->findChild<QLineEdit *>(u"subiect"_s)->setText(u"Consiliu profesoral"_s);
        m_ecran->findChild<QPlainTextEdit *>(u"text"_s)->setPlainText(u"Joi, ora 12."_s);
        m_ecran->_selTot();
        auto trimite = m_ecran->_trimiteInformarea();
        auto *confirmare = dialogDeschis(m_ecran.get(), u"dialogConfirmaTrimitere"_s);
        QVERIFY(confirmare);
        // The 3 is the number of selected teachers, those with a valid address out of the 5 in the
        // list.
        QCOMPARE(test_fixture::texte(confirmare, u"frazaConfirmare"_s).first(),
                 u"Se trimit 3 emailuri de pe noreply@veridan-demo.ro, în numele „Școala Gimnazială Nr. 1 Demo\"."_s);
        apasa(confirmare, u"confirmaTrimite"_s);
        auto *rezultate = dialogDeschis(m_ecran.get(), u"dialogRezultateTrimitere"_s);
        QVERIFY(rezultate);
        // Nothing can be skipped for want of an address here, since "all" selects only teachers
        // who have a valid one.
        QCOMPARE(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first(),
                 u"Trimise: 3   ·   Eșuate: 0   ·   Sărite (fără email): 0"_s);
        apasa(rezultate, u"inchideRezultate"_s);
        awaitVoid(std::move(trimite));
        const demo::RecordedRequest start = m_demo.server.last(u"email_lot_start"_s);
        // The request is multipart, so the field is looked for in the raw body: its header, an
        // empty line marked by two CR LF pairs, then the value.
        QVERIFY(start.body.contains("name=\"tip\"\r\n\r\ninformare"));
        QVERIFY(start.body.contains("filename=\"plan.pdf\""));
        QCOMPARE(m_ecran->findChild<QLineEdit *>(u"subiect"_s)->text(), u"Consiliu profesoral"_s);
        QCOMPARE(m_ecran->stare().selectie.size(), 3);
        QVERIFY(m_ecran->stare().atasament);
        QVERIFY(!m_ecran->stare().sending);

        // The history: the newest mailing first, its recipients, its attachment downloaded.
        auto istoric = m_ecran->_istoric();
        auto *d = dialogDeschis(m_ecran.get(), u"dialogIstoricEmail"_s);
        QVERIFY(d);
        kit::ListaCarduri *loturi = lista_fixture::lista(d, u"listaLoturi"_s);
        QVERIFY(loturi);
        QVERIFY(loturi->model()->rand(0).titluSectiune);
        QCOMPARE(loturi->model()->rand(0).titlu, u"ASTĂZI"_s);
        // The 1 fits the single mailing sent so far today. Qt Test runs the tests in the order of
        // their declaration and those above open no mailing, so a test that sends one must not be
        // placed before this one.
        QCOMPARE(loturi->model()->rand(0).dreapta, u"1"_s);
        // Index 1 is the row straight under the day's heading, which takes index 0.
        QCOMPARE(lista_fixture::rand(loturi, u"Consiliu profesoral"_s), 1);
        QVERIFY(loturi->model()->rand(1).subtitlu.contains(u"trimise 3 / eșuate 0   ·   📎 plan.pdf"_s));
        // Opened by Enter on its row.
        loturi->vedere()->setFocus();
        loturi->setRandCurent(1);
        QTest::keyClick(loturi->vedere(), Qt::Key_Return);
        auto *lot = dialogDeschis(d, u"dialogLot"_s);
        QVERIFY(lot);
        // The screen's own list has the same object name, so the search has to start from this
        // dialog and not from the screen.
        kit::ListaCarduri *destinatari = lista_fixture::lista(lot, u"listaDestinatari"_s);
        QVERIFY(destinatari);
        // The dialog is open before its recipients are known; they arrive with a later reply, so
        // the count is retried.
        QTRY_COMPARE(destinatari->model()->rowCount(), 3);
        QCOMPARE(destinatari->model()->rand(0).icon, u"check_circle"_s);   // all three were sent
        QVERIFY(test_fixture::texte(lot, u"antetLot"_s).first().contains(u"Informare   ·   trimis de "_s));
        saveScreenshot(lot, u"corespondenta_email_lot"_s);
        lot->findChild<QPushButton *>(u"atasamentLot"_s)->click();
        QTRY_COMPARE(m_deschise.size(), 1);
        // The saved name has a time prefix that changes with each run, so only its end can be
        // compared.
        QVERIFY(QFileInfo(m_deschise.first()).fileName().endsWith(u"_plan.pdf"_s));
        QCOMPARE(QFileInfo(m_deschise.first()).size(), 1024 * 1024);
        // The inner dialog is closed before the history that opened it; the history's flow ends
        // only when both are gone.
        apasa(lot, u"inchide"_s);
        apasa(d, u"inchide"_s);
        awaitVoid(std::move(istoric));
    }

    // The test message runs with its dialog open: Esc and the close button wait for the
    // answer; a refusal or an HTTP error shows inside with the address kept, and a second
    // press, accepted, closes it.
    void theDialogsSendWhileOpen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // Adds the rows for the two columns above, which must match it in order and type. The kind
        // of reply travels as an int and is turned back into the enum where it is used.
        test_fixture::randuriSalvare(u"test message"_s);
    }
    void theDialogsSendWhileOpen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        // The dialog closes while the test still holds it; QPointer becomes null if it is deleted,
        // where a plain pointer would dangle.
        QPointer<QDialog> d;
        QWidget *camp = nullptr;
        QString actiune, buton;
        if (dialog == u"test message"_s) {
            QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"mesajProba"_s), Qt::LeftButton);
            d = dialogDeschis(m_ecran.get(), u"dialogProba"_s);
            QVERIFY(d);
            auto *adresa = d->findChild<QLineEdit *>(u"adresaProba"_s);
            test_fixture::tasteaza(adresa, u"eu@demo.ro"_s);
            camp = adresa;
            actiune = u"email_test"_s;
            buton = u"trimiteProba"_s;
        } else {
            test_fixture::tasteaza(m_ecran->findChild<QLineEdit *>(u"subiect"_s), u"Consiliu"_s);
            auto *text = m_ecran->findChild<QPlainTextEdit *>(u"text"_s);
            text->setFocus();
            QTest::keyClicks(text, u"Joi, ora 12."_s);
            apasa(m_ecran.get(), u"selTot"_s);
            QVERIFY(!m_ecran->stare().selectie.isEmpty());
            QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
            d = dialogDeschis(m_ecran.get(), u"dialogConfirmaTrimitere"_s);
            QVERIFY(d);
            actiune = u"email_lot_start"_s;
            buton = u"confirmaTrimite"_s;
        }
        // The press is passed as a function because the helper decides when to press, and does so
        // again after a refusal. The button is searched for anew at each press.
        test_fixture::salveazaTinut(m_demo.server, d, camp, actiune, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->findChild<QPushButton *>(buton), Qt::LeftButton); });
        // A failed check inside a helper returns from the helper alone, so the failure has to be
        // asked for here, or the test would go on with a dialog in an unknown state.
        if (QTest::currentTestFailed())
            return;
        if (dialog == u"test message"_s) {
            QTRY_COMPARE(ultimulMesaj(mesaje), u"Proba a plecat de pe noreply@veridan-demo.ro către eu@demo.ro."_s);
            QCOMPARE(m_demo.server.last(u"email_test"_s).json.toObject().value(u"email"_s).toString(), u"eu@demo.ro"_s);
            return;
        }
        QSignalSpy gata(m_ecran.get(), &CorespondentaEmailScreen::gata);
        auto *rezultate = dialogDeschis(m_ecran.get(), u"dialogRezultateTrimitere"_s);
        QVERIFY(rezultate);
        apasa(rezultate, u"inchideRezultate"_s);
        QTRY_COMPARE(gata.size(), 1);
        QVERIFY(!m_ecran->stare().sending);
        QCOMPARE(m_ecran->findChild<QLineEdit *>(u"subiect"_s)->text(), u"Consiliu"_s);
    }

    // A stored mailing's attachments: the common one and each recipient's, saved in the
    // temporary folder as "<ms>_" and the name's last component, cleaned only of what a file
    // system refuses; a recipient without a name gets "atasament.pdf"; a program is saved but
    // never opened; a refused download is red and opens nothing.
    void theAttachmentsOfAStoredMailing()
    {
        // Holds 9 bytes before encoding, the same number as atasament_marime below.
        const QString pdf = QString::fromLatin1(QByteArray("%PDF-1.4\n").toBase64());
        auto destinatar = [&](int id, const QString &nume, const QJsonValue &fisier, bool cuBytes) {
            // The flag is true for 9101 and the number 1 for the others: both JSON forms must be
            // read as "has an attachment".
            QJsonObject d{{u"id_destinatar"_s, id}, {u"nume"_s, nume}, {u"email"_s, u"x@demo.ro"_s},
                          {u"stare"_s, u"trimis"_s}, {u"trimis_la"_s, u"2026-01-10 10:01:00"_s},
                          {u"are_atasament"_s, id == 9101 ? QJsonValue(true) : QJsonValue(1)}};
            // An undefined value leaves the key out of the object altogether, which is how 9101
            // comes to have no file name.
            if (!fisier.isUndefined())
                d.insert(u"atasament_nume"_s, fisier);
            if (cuBytes)
                d.insert(u"atasament_b64"_s, pdf);
            return d;
        };
        // The rows are addressed below by their position in this array: 0 has no name, 1 a Windows
        // path with a colon, 2 a program, 3 a name but no bytes.
        const QJsonArray mesaje{destinatar(9101, u"Pop Ana"_s, QJsonValue::Undefined, true),
                                destinatar(9102, u"Ionescu Dan"_s, u"C:\\acte\\fisa:clasa.pdf"_s, true),
                                destinatar(9103, u"Radu Ion"_s, u"lista.exe"_s, true),
                                destinatar(9104, u"Stan Eva"_s, u"nota.pdf"_s, false)};
        QJsonObject doc = m_demo.server.store().document(u"cadre_clase"_s);
        QJsonArray loturi = doc.value(u"loturi"_s).toArray();
        // The unit and the school year are those of the current session, so that the mailing
        // belongs to what the screen's history asks for.
        loturi.append(QJsonObject{{u"id_lot"_s, 9001}, {u"id_unitate"_s, authProvider().state().session->idUnitate},
                                  {u"tip"_s, u"informare"_s}, {u"id_an_scolar"_s, anScolarProvider().state().idSelectat},
                                  {u"subiect"_s, u"Arhiva ianuarie"_s}, {u"corp"_s, u"Text"_s},
                                  {u"creat_la"_s, u"2026-01-10 10:00:00"_s}, {u"stare"_s, u"inchis"_s},
                                  {u"atasament_nume"_s, u"../acte/.plan anual.pdf"_s}, {u"atasament_marime"_s, 9},
                                  {u"atasament_b64"_s, pdf}, {u"mesaje"_s, mesaje}});
        // The Qt JSON types are values, so the append above changed a copy. The array goes back
        // into the document, and the document into the store, before the history is opened.
        doc.insert(u"loturi"_s, loturi);
        m_demo.server.store().setDocument(u"cadre_clase"_s, doc);

        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"istoric"_s), Qt::LeftButton);
        QPointer<QDialog> d = dialogDeschis(m_ecran.get(), u"dialogIstoricEmail"_s);
        QVERIFY(d);
        kit::ListaCarduri *loturiLista = lista_fixture::lista(d, u"listaLoturi"_s);
        QVERIFY(lista_fixture::clicPeTitlu(loturiLista, u"Arhiva ianuarie"_s));
        QPointer<QDialog> lot = dialogDeschis(d, u"dialogLot"_s);
        QVERIFY(lot);
        kit::ListaCarduri *dest = lista_fixture::lista(lot, u"listaDestinatari"_s);
        QTRY_COMPARE(dest->model()->rowCount(), 4);
        const QString folder = QFileInfo(descarcare_pdf::folderTemporar()).absoluteFilePath();
        // Milliseconds since 1970 have had 13 digits since 2001 and will keep them until 2286.
        const QRegularExpression timp(u"^\\d{13}_"_s);
        auto ultimul = [&] { return QFileInfo(m_deschise.last()); };

        QTest::mouseClick(lot->findChild<QPushButton *>(u"atasamentLot"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        QCOMPARE(ultimul().absolutePath(), folder);
        QVERIFY2(ultimul().fileName().contains(timp), qPrintable(ultimul().fileName()));
        // section() with start 1 gives all that follows the first underscore, later underscores
        // included. Of "../acte/.plan anual.pdf" the folders are dropped, while the leading dot
        // and the space stay.
        QCOMPARE(ultimul().fileName().section(u'_', 1), u".plan anual.pdf"_s);
        // Recipient 0 asks for the attachment common to the whole mailing.
        QCOMPARE(m_demo.server.last(u"email_atasament"_s).query.queryItemValue(u"id_destinatar"_s), u"0"_s);

        const struct
        {
            int rand;
            // For row 1 the last component of "C:\acte\fisa:clasa.pdf" is "fisa:clasa.pdf", and
            // the colon, which Windows refuses in a name, becomes an underscore.
            QString nume;
        } descarcate[] = {{0, u"atasament.pdf"_s}, {1, u"fisa_clasa.pdf"_s}};
        for (const auto &c : descarcate) {
            const qsizetype inainte = m_deschise.size();
            QVERIFY(lista_fixture::apasaActiune(dest, c.rand, u"atasamentDestinatar"_s));
            QTRY_COMPARE(m_deschise.size(), inainte + 1);
            QCOMPARE(ultimul().fileName().section(u'_', 1), c.nume);
            QVERIFY(ultimul().fileName().contains(timp));
            QFile f(m_deschise.last());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The plain bytes on disk show that the content was decoded from base64 before it was
            // saved.
            QCOMPARE(f.readAll(), QByteArray("%PDF-1.4\n"));
        }

        // A program is written but not handed to the default application.
        QVERIFY(lista_fixture::apasaActiune(dest, 2, u"atasamentDestinatar"_s));
        // No opening can be waited for here, so the message marks the end of the download.
        // Checking the count before it would prove nothing. The 3 is the common attachment plus
        // the two of the loop.
        QTRY_VERIFY(!snackuri().filter(u"lista.exe (nu se deschide automat)."_s).isEmpty());
        QCOMPARE(m_deschise.size(), 3);

        QVERIFY(lista_fixture::apasaActiune(dest, 3, u"atasamentDestinatar"_s));
        QTRY_VERIFY(snackuri().contains(u"Atașamentul nu mai există pe server."_s));
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Atașamentul nu mai există pe server."_s),
                 u"background:#b71c1c"_s);
        QCOMPARE(m_deschise.size(), 3);
        apasa(lot, u"inchide"_s);
        apasa(d, u"inchide"_s);
        // Becomes null when the dialog is destroyed, so this waits for its deletion and not merely
        // for its closing.
        QTRY_VERIFY(!d);
    }

    void aHistoryThatCannotLoadOpensNothing()
    {
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        m_demo.server.injectFault(u"email_istoric"_s, fault(500, R"({"success":false,"message":"Indisponibil"})"));
        // Can be awaited at once: with the load refused, no dialog is there to hold the flow.
        awaitVoid(m_ecran->_istoric());
        QVERIFY(!m_ecran->findChild<QDialog *>(u"dialogIstoricEmail"_s));
    }
    // A failed load is red and leaves the panels with an empty list.
    void aFailedLoadShowsAnEmptyList()
    {
        // The screen from init() has already loaded successfully, so it is replaced: the fault has
        // to be in place before a new screen asks for its recipients.
        m_ecran.reset();
        m_demo.server.injectFault(u"email_destinatari"_s,
                                  fault(500, R"({"success":false,"message":"Destinatari indisponibili."})"));
        m_ecran = std::make_unique<CorespondentaEmailScreen>();
        m_ecran->setFileDialogs(&m_dialoguri);
        QSignalSpy incarcat(m_ecran.get(), &CorespondentaEmailScreen::incarcat);
        m_ecran->resize(1200, 760);
        m_ecran->show();
        // The signal marks the end of the load, whether it succeeded or not.
        QVERIFY(incarcat.wait(5000));
        QTRY_COMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), u"Destinatari indisponibili."_s), u"background:#b71c1c"_s);
        QCOMPARE(randuriVizibile(), 0);
        QCOMPARE(text(u"rezumat"_s), u"Destinatari = cadrele asociate la clase (0 cu email din 0; 0 diriginți)"_s);
        QVERIFY(m_ecran->findChild<QLineEdit *>(u"subiect"_s)->isVisible());
    }

    // Written, ticked and sent as a person does. The confirmation only asks; the mailing opens
    // once it is closed, with the send button turning and disabled. A refused start (an error
    // reply, an HTTP failure or no id) is said in the red bar and sends nothing; the inputs and
    // the ticks stay for another try.
    void aMailingThatCannotStart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Cota zilnică depășită."})")
                                 << u"Cota zilnică depășită."_s;
        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"success":false,"message":"Indisponibil."})")
                                  << u"Indisponibil."_s;
        // A reply may claim success and still carry no usable id; 0 counts as a failure, with the
        // screen's own text since the server gives none.
        QTest::newRow("no mailing id") << 200 << QByteArray(R"({"success":true,"data":{"id_lot":0}})")
                                       << u"Nu s-a putut deschide lotul de email."_s;
    }
    void aMailingThatCannotStart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, asteptat);
        QVERIFY(scrieSiBifeaza());
        auto *trimite = m_ecran->findChild<QPushButton *>(u"trimite"_s);
        QCOMPARE(trimite->text(), u"Trimite la 1 destinatari"_s);
        // The delay of 400 holds the reply back long enough for the checks on the disabled button
        // to run while the request is pending.
        m_demo.server.injectFault(u"email_lot_start"_s, fault(status, raspuns, 400));
        QSignalSpy mesaje(m_ecran.get(), &CorespondentaEmailScreen::mesaj);
        QTest::mouseClick(trimite, Qt::LeftButton);
        QPointer<QDialog> confirmare = dialogDeschis(m_ecran.get(), u"dialogConfirmaTrimitere"_s);
        QVERIFY(confirmare);
        // The dialog is open at this point, and asking must not yet have sent anything.
        QCOMPARE(m_demo.server.count(u"email_lot_start"_s), 0);
        QTest::mouseClick(confirmare->findChild<QPushButton *>(u"confirmaTrimite"_s), Qt::LeftButton);
        // Either state will do, as the dialog may be hidden first and deleted later.
        QTRY_VERIFY(!confirmare || !confirmare->isVisible());
        // The server has the request but its delayed reply is still to come; the next two checks
        // hold only in this interval.
        QTRY_COMPARE(m_demo.server.count(u"email_lot_start"_s), 1);
        QVERIFY(!trimite->isEnabled());
        QVERIFY(trimite->findChild<QObject *>(u"cercRotitor"_s));
        QTRY_COMPARE(ultimulMesaj(mesaje), asteptat);
        QCOMPARE(cadre_la_clase_test::fondMesaj(m_ecran.get(), asteptat), u"background:#b71c1c"_s);
        QTRY_VERIFY(!m_ecran->stare().sending);
        QVERIFY(trimite->isEnabled());
        QVERIFY(!trimite->findChild<QObject *>(u"cercRotitor"_s));
        // The messages to the recipients use this second action, which must not be reached without
        // a mailing.
        QCOMPARE(m_demo.server.count(u"email_trimite"_s), 0);
        QCOMPARE(m_demo.server.last(u"email_lot_start"_s).body.contains("Joi la 12"), true);
        QCOMPARE(m_ecran->findChild<QLineEdit *>(u"subiect"_s)->text(), u"Consiliu"_s);
        QCOMPARE(m_ecran->stare().selectie, QSet<int>{201});
    }

    // "Renunță" on the confirmation opens no mailing and leaves the button as it was.
    void aDeclinedConfirmationOpensNoMailing()
    {
        QVERIFY(scrieSiBifeaza());
        auto *trimite = m_ecran->findChild<QPushButton *>(u"trimite"_s);
        // This signal also comes when the user declines, which gives the test a point at which the
        // flow is surely over.
        QSignalSpy gata(m_ecran.get(), &CorespondentaEmailScreen::gata);
        QTest::mouseClick(trimite, Qt::LeftButton);
        auto *confirmare = dialogDeschis(m_ecran.get(), u"dialogConfirmaTrimitere"_s);
        QVERIFY(confirmare);
        QTest::mouseClick(confirmare->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QTRY_COMPARE(gata.size(), 1);
        // A quiet period is awaited before counting, so that a request sent late would still be
        // caught.
        QVERIFY(test_fixture::clientInactiv(m_demo.server, 300));
        QCOMPARE(m_demo.server.count(u"email_lot_start"_s), 0);
        QVERIFY(trimite->isEnabled());
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TstCorespondentaEmailScreen)
#include "tst_corespondenta_email_screen.moc"
