/*
 * Runs the screens of the book's administration against an in-process demo server and checks both
 * what the user sees and the exact requests sent. The login and the selected school year are set
 * once and live in shared providers, so a test that changes them has to put them back; faults,
 * recorded requests and the clock are reset around each test. The usual path is to open a screen,
 * wait for its load, act through named widgets, answer the dialog that opens, then compare the
 * recorded JSON. A refusal is prepared by injecting a fault for an action just before the step
 * that triggers it.
 */
#include "screens/condica/condica_admin_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_prefs.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/handlers/handlers.h"
#include "platform/system/app_settings.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/document_names.h"
#include "screens/condica/condica_cadru_data_dialog.h"
#include "screens/condica/condica_completari_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_sarbatori_screen.h"
#include "screens/condica/condica_situatie_screen.h"
#include "screens/condica/condica_wizard_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/lista_carduri.h"
#include "widgets/selector_data.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using test_fixture::alegeInLista;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::tasteaza;
using test_fixture::texte;

namespace {

// The identity numbers of the teachers at rows 0 and 1 of the lists used below. They are compared
// with the JSON sent, so they have to match the demo server's data.
const QString kAlbuEc = u"1780312400010"_s;
const QString kBratuEc = u"2800715400024"_s;

// Answers the day dialog that is already open, or about to open, under root. A failed QVERIFY here
// leaves just this helper: the test function that called it goes on to its next line.
void alegeZiEc(QWidget *root, QDate zi)
{
    auto *d = dialogDeschis<kit::DialogData>(root, u"alegeData"_s);
    QVERIFY(d);
    d->camp()->setData(zi);
    apasa(d, u"ok"_s);
}

// The same for a dialog with two ends. Both dates are set before "ok" is pressed, and equal dates
// are allowed: the holidays test picks 24.01.2026 twice for a single day.
void alegeIntervalEc(QWidget *root, QDate de, QDate pana)
{
    auto *d = dialogDeschis<kit::DialogInterval>(root, u"alegeInterval"_s);
    QVERIFY(d);
    d->interval()->de()->setData(de);
    d->interval()->pana()->setData(pana);
    apasa(d, u"ok"_s);
}

// Ticks or unticks a list row's box as a person does with the keyboard.
void bifeazaEc(QListWidget *lista, int rand)
{
    // Home makes row 0 current, so rand presses of Down reach the wanted row whatever was current
    // before. With rand 0 the loop does nothing and Space toggles the first row.
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i < rand; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Space);
}

// Answers a yes or no question found by its object name. The name is also the failure message,
// which tells apart the questions that several tests share.
void raspundeEc(QWidget *root, const QString &nume, bool da)
{
    auto *box = dialogDeschis<QMessageBox>(root, nume);
    QVERIFY2(box, qPrintable(nume));
    apasa(box, da ? u"confirma"_s : u"anuleaza"_s);
}

// The fills list shown with its operations, and the card of the sick leave of three teachers
// (-1 when it does not come).
int concediulCelorTrei(CompletariScreen &ecran)
{
    // The cards need a shown window and a model that has caught up with the loaded operations.
    // Waiting for equal counts also means that each operation is still folded into one card, so an
    // index in operatii() is the row of its card.
    ecran.resize(1000, 800);
    ecran.show();
    const kit::ListaCarduri *l = ecran.lista();
    if (!QTest::qWaitForWindowExposed(&ecran)
        || !QTest::qWaitFor([&] { return !ecran.operatii().isEmpty() && l->model()->rowCount() == ecran.operatii().size(); }))
        return -1;
    // The first operation with exactly three rows is taken as the sick leave. The callers rely on
    // this 3 again when they expect the unfolded list to grow by three rows.
    for (int i = 0; i < ecran.operatii().size(); ++i)
        if (ecran.operatii().at(i).randuri.size() == 3)
            return i;
    return -1;
}

// Collects the JSON bodies of one action in the order they were received, counted since the last
// clearRequests(). Tests use the size to prove that nothing extra was sent, and first() or last()
// to look at one body.
QList<QJsonObject> cereriEc(demo::DemoServer &server, const QString &action)
{
    QList<QJsonObject> r;
    for (const demo::RecordedRequest &q : server.requests())
        if (q.action == action)
            r.append(q.json.toObject());
    return r;
}

} // namespace

// The book's administration over the stand-in: the hub, its dialog of a teacher's day, the
// wizard, the fills list, the period table, the holidays and the PDF preview.
class TstCondicaAdminScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // URLs the screens asked the desktop to open. init() does not empty it, so a test that counts
    // them clears it first.
    QList<QUrl> m_deschise;

    // The teachers of year 5 read straight from the service, for the wizard, which is given its
    // list instead of loading it.
    QList<QJsonObject> cadre() { return await(ApiService::instance().condicaSecCadre(5)); }

private Q_SLOTS:
    void initTestCase()
    {
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return true;
        });
        // The session made here serves all the test functions below; none of them logs in again.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        // The tests pass 5 to the screens and expect it as id_an_scolar in requests, so the run
        // stops here if another year is selected.
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // A fault that a failed test left unused would otherwise strike the first matching request
        // of the next one.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        // A fixed moment makes the default period and the saved file names predictable. February
        // 2024 is a leap month, which the hub test uses; tests that need another moment set it
        // themselves afterwards.
        ceas::setAcumPentruTeste(QDateTime(QDate(2024, 2, 15), QTime(10, 0)));
    }
    // Without a value the clock override is lifted, so a moment set inside one test does not
    // outlive it.
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    void hubLoadsAndKeepsThePeriod()
    {
        // The period is kept in the application settings, which outlive the hub and the test. The
        // key has to go first, or the hub would start from a period stored earlier and not from
        // the current month.
        platform::appSettings().remove(QString::fromLatin1(CondicaPrefs::kCheie));
        {
            CondicaAdminScreen hub;
            hub.resize(1000, 800);
            hub.show();
            // The hub starts its load by itself; its state is not worth reading until incarcare
            // falls back to false.
            QTRY_VERIFY(!hub.stare().incarcare);
            QCOMPARE(hub.stare().cadre.size(), 5);
            // No stored period: the current month, leap day included.
            QCOMPARE(hub.stare().dStart, QDate(2024, 2, 1));
            QCOMPARE(hub.stare().dStop, QDate(2024, 2, 29));
            // The heading follows the selected school year, not the clock: it says 2025/2026 while
            // the clock stands in February 2024.
            QCOMPARE(texte(&hub, u"antet"_s).value(0), u"An școlar 2025/2026 • 5 cadre"_s);
            QCOMPARE(hub.findChildren<kit::CardClic *>().size(), 8);
            saveScreenshot(&hub, u"condica_admin_hub"_s);
            apasa(&hub, u"perioada"_s);
            // The inner block ends after this choice and destroys the first hub, so the second one
            // can know the October period just from what was stored.
            alegeIntervalEc(&hub, QDate(2025, 10, 1), QDate(2025, 10, 31));
            QTRY_COMPARE(hub.stare().dStart, QDate(2025, 10, 1));
            QCOMPARE(hub.findChild<QPushButton *>(u"perioada"_s)->text(), u"01.10.2025 – 31.10.2025"_s);
        }
        // Reopened: the chosen period stays; a new one stored elsewhere is read on reload.
        CondicaAdminScreen hub;
        QTRY_VERIFY(!hub.stare().incarcare);
        QCOMPARE(hub.stare().dStop, QDate(2025, 10, 31));
        // The ends are stored the wrong way round, 30 September before 1 September. After the
        // reload dStart is 1 September, so the two are put in order before the hub uses them.
        CondicaPrefs::setPerioada({QDate(2025, 9, 30), QDate(2025, 9, 1)});
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().dStart, QDate(2025, 9, 1));
    }

    void hubErrors()
    {
        CondicaAdminScreen hub;
        QTRY_VERIFY(!hub.stare().incarcare);
        // A refusal can come with HTTP status 200: success is false in the body, and the hub shows
        // the server's own message.
        m_demo.server.injectFault(u"cadre_lista"_s, fault(200, R"({"success":false,"message":"Condica nu este activă."})"));
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().eroare.value_or(QString()), u"Condica nu este activă."_s);
        // Page 1 of the stack is the one shown in place of the entries when a load fails;
        // unreadableListsAreShown() relies on the same index.
        QCOMPARE(hub.findChild<QStackedWidget *>()->currentIndex(), 1);
        const AnScolarState inainte = anScolarProvider().state();
        // With no year selected the load has to stop before any request. The record is cleared
        // after the reset and before the load, so the empty list below speaks of this load alone.
        anScolarProvider().reset();
        m_demo.server.clearRequests();
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().eroare.value_or(QString()), u"Selectați un an școlar din meniul principal."_s);
        QVERIFY(m_demo.server.requests().isEmpty());
        // The provider is shared by the whole run, so the year is loaded again here; left without
        // one, the hubs of later tests would stop at the same message.
        awaitVoid(anScolarProvider().load());
        Q_UNUSED(inainte);
    }

    // Entry 7 by mouse and keys: a refused PDF leaves the hub as it was; a good one opens the
    // preview titled with the period; a documents folder that cannot hold "Condica" is reported.
    void printEntryRefusedAndUnwritable()
    {
        CondicaPrefs::setPerioada({QDate(2025, 10, 1), QDate(2025, 10, 31)});
        CondicaAdminScreen hub;
        hub.resize(1000, 800);
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        // A failed load, then the refresh button retries.
        m_demo.server.injectFault(u"cadre_lista"_s, fault(500, "eroare"));
        apasa(&hub, u"reincarca"_s);
        // Both parts are needed: incarcare alone is also false before the load starts, while the
        // error appears after the failed reply. The retry below waits for the opposite pair.
        QTRY_VERIFY(!hub.stare().incarcare && hub.stare().eroare);
        QVERIFY(!hub.findChild<kit::CardClic *>(u"intrare7"_s)->isVisible());
        apasa(&hub, u"reincarca"_s);
        QTRY_VERIFY(!hub.stare().incarcare && !hub.stare().eroare);
        auto *intrare = hub.findChild<kit::CardClic *>(u"intrare7"_s);
        // The card was hidden by the error page. A mouse click and a key press need it on screen,
        // so its return is awaited before either is sent.
        QTRY_VERIFY(intrare->isVisible());

        // The number of pages before printing. The refused print must leave it as it is, the good
        // one must add exactly one.
        const qsizetype pagini = routerProvider().stack().size();
        // The print script refuses with an error status: the book's bytes are not looked into.
        m_demo.server.injectFault(demo::scriptPath(u"condica_electronica/condica_secretar_pdf.php"), QString(),
                                  fault(500, R"({"success":false,"message":"Nicio semnătură în perioadă."})"));
        QTest::mouseClick(intrare, Qt::LeftButton);
        QTRY_VERIFY(texte(&hub, u"snack"_s).contains(u"Serverul a răspuns cu eroare (HTTP 500)."_s));
        QCOMPARE(routerProvider().stack().size(), pagini);

        // The fault has been used up by the first attempt, so the same entry now gets a real PDF.
        // This time it is started with Return, which covers the keyboard path of the card.
        intrare->setFocus();
        QTest::keyClick(intrare, Qt::Key_Return);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        // The PDF request carries its parameters in the URL query and not in a JSON body, so
        // cereriEc() would not show them. The dates go out as yyyy-MM-dd although the screen shows
        // them as dd.MM.yyyy.
        const QUrlQuery q = m_demo.server.last().query;
        QCOMPARE(q.queryItemValue(u"data_start"_s), u"2025-10-01"_s);
        QCOMPARE(q.queryItemValue(u"data_stop"_s), u"2025-10-31"_s);
        QCOMPARE(q.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QVERIFY(!q.hasQueryItem(u"pix"_s));
        // The route's builder is called by hand with no parent, so the unique_ptr owns the page.
        // It has to run before pop(), which takes the entry off the stack.
        std::unique_ptr<QWidget> pagina(routerProvider().stack().last().direct(nullptr));
        routerProvider().pop();
        auto *preview = qobject_cast<CondicaPdfPreview *>(pagina.get());
        QVERIFY(preview);
        QCOMPARE(preview->titlu(), u"Condică 01.10.2025 – 31.10.2025"_s);
        preview->show();

        // A folder where the file should be: nothing is opened, the error is shown.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 10, 20), QTime(9, 30, 5)));
        // With the clock at 20 October 2025, 09:30:05, the preview will pick the name
        // condica_20251020_093005.pdf. A directory of that name makes the write fail.
        const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Condica"_s);
        const QString blocaj = QDir(folder).filePath(u"condica_20251020_093005.pdf"_s);
        // pdfIsPreviewedAndSaved() uses the same clock value and so the same path. A file it left
        // in an earlier run would make mkpath() fail, so it is removed first.
        QFile::remove(blocaj);
        QVERIFY(QDir().mkpath(blocaj));
        m_deschise.clear();
        apasa(preview, u"deschidePdf"_s);
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(texte(preview, u"snack"_s).value(0).startsWith(u"Eroare: "_s));
        // The directory has to go again, or pdfIsPreviewedAndSaved() could not write its file at
        // this path later in the run.
        QVERIFY(QDir(blocaj).removeRecursively());
    }

    void interventionSendsTheChosenHour()
    {
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        QTest::mouseClick(hub.findChild<kit::CardClic *>(u"intrare4"_s), Qt::LeftButton);
        auto *d = dialogDeschis<DialogCadruData>(&hub, u"dialogCadruData"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Intervenție / penalizare"_s);
        // Nothing chosen: the dialog stays open.
        apasa(d, u"confirma"_s);
        // Confirming without a teacher and a day is not accepted, so the same dialog can be filled
        // in below.
        QVERIFY(d->isVisible());
        auto *cadru = d->findChild<QComboBox *>(u"cadru"_s);
        // The texts are read before any choice is made, and later choices go by text. Row 0 has
        // two hours on the chosen Monday, row 1 has one.
        const QString albu = cadru->itemText(0);
        const QString bratu = cadru->itemText(1);
        QVERIFY(alegeInLista(cadru, albu));
        apasa(d, u"alegeZi"_s);
        alegeZiEc(d, QDate(2025, 10, 13));
        auto *ora = d->findChild<QComboBox *>(u"ora"_s);
        // The list fills after a request for the teacher's hours, hence the wait. Three entries
        // are the whole day at index 0 and two hours after it.
        QTRY_COMPARE(ora->count(), 3);
        QCOMPARE(texte(d, u"etichetaOra"_s).value(0), u"La care oră?"_s);
        QCOMPARE(ora->itemText(1), u"08:00–08:50 · Matematică · cls 5A"_s);
        // A single hour is picked on purpose, so that the change of teacher below has something to
        // reset.
        QVERIFY(alegeInLista(ora, ora->itemText(2)));
        // Another teacher reloads the hours and goes back to the whole day.
        QVERIFY(alegeInLista(cadru, bratu));
        // One hour plus the whole day make two entries. An hour kept from the first teacher would
        // belong to someone else's timetable, so the choice has to be back at index 0.
        QTRY_COMPARE(ora->count(), 2);
        QCOMPARE(ora->currentIndex(), 0);
        // Hours that cannot be loaded leave the whole day, with the no-hours hint.
        m_demo.server.injectFault(u"cadru_ore_zi"_s, fault(500, "eroare"));
        QVERIFY(alegeInLista(cadru, albu));
        // A failed read empties the hours but keeps the whole-day entry, so the count falls from 2
        // to 1 and the dialog can still be used.
        QTRY_VERIFY(ora->isVisible() && ora->count() == 1);
        QCOMPARE(texte(d, u"indiciuOre"_s).value(0), u"Cadrul nu are ore în orar în această zi."_s);
        // Going to the second teacher and back makes a new change of selection, and with it a new
        // read now that the fault is used up. Choosing the current teacher again would change
        // nothing.
        QVERIFY(alegeInLista(cadru, bratu));
        QTRY_COMPARE(ora->count(), 2);
        QVERIFY(alegeInLista(cadru, albu));
        QTRY_COMPARE(ora->count(), 3);
        // Index 2 is the second hour, whose timetable id is the 502 expected in the request. The
        // choice made earlier was lost when the teacher changed.
        QVERIFY(alegeInLista(ora, ora->itemText(2)));
        apasa(d, u"confirma"_s);
        // The dialog's own button is the confirmation: the request goes at once.
        QTRY_COMPARE(cereriEc(m_demo.server, u"interventie"_s).size(), 1);
        // The whole object is compared, so an extra key fails the test as well. No reason was
        // typed, and the request has no "motiv" key at all, not an empty one.
        QCOMPARE(cereriEc(m_demo.server, u"interventie"_s).first(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnp_cadru"_s, kAlbuEc}, {u"data"_s, u"2025-10-13"_s},
                              {u"id_orar"_s, 502}}));
        QTRY_COMPARE(texte(&hub, u"snack"_s).value(0), u"Intervenție aplicată pe 1 oră(e)."_s);
    }

    void signatureOnAVacationDayWholeDay()
    {
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        auto *intrare = hub.findChild<kit::CardClic *>(u"intrare5"_s);
        intrare->setFocus();
        // The entry is opened with Space here; the other tests use the mouse or Return, and the
        // card has to react to all three.
        QTest::keyClick(intrare, Qt::Key_Space);
        auto *d = dialogDeschis<DialogCadruData>(&hub, u"dialogCadruData"_s);
        QVERIFY(d);
        auto *cadru = d->findChild<QComboBox *>(u"cadru"_s);
        QVERIFY(alegeInLista(cadru, cadru->itemText(1)));
        apasa(d, u"alegeZi"_s);
        alegeZiEc(d, QDate(2025, 10, 27));
        // A vacation day can still have something to sign: the whole day and one school activity
        // from 08:00 to 12:00 make two entries, and the hint says that it is a vacation day.
        QTRY_COMPARE(d->findChild<QComboBox *>(u"ora"_s)->count(), 2);
        QVERIFY(texte(d, u"indiciuOre"_s).value(0).startsWith(u"Zi de vacanță"_s));
        QCOMPARE(d->findChild<QComboBox *>(u"ora"_s)->itemText(1), u"08:00–12:00 · Activitate în școală"_s);
        // Spaces are typed on both sides of the reason. The field must keep them as typed after a
        // refusal, while the request carries "telefon furat" without them.
        QTest::keyClicks(d->findChild<QPlainTextEdit *>(u"motiv"_s), u"  telefon furat "_s);
        // Refused by the server: its message in red inside the dialog, which keeps the reason.
        m_demo.server.injectFault(u"semnatura_manuala"_s,
                                  fault(200, R"({"success":false,"message":"Ziua este blocată."})"));
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Ziua este blocată."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QPlainTextEdit *>(u"motiv"_s)->toPlainText(), u"  telefon furat "_s);
        // The refusal belongs to the open dialog. The hub's own message is for a finished action,
        // so it must stay empty here.
        QVERIFY(texte(&hub, u"snack"_s).isEmpty());
        const QList<QJsonObject> trimise = cereriEc(m_demo.server, u"semnatura_manuala"_s);
        QCOMPARE(trimise.size(), 1);
        // For the whole day the hour's key is left out of the request; compare the intervention
        // above, where a chosen hour adds id_orar.
        QVERIFY(!trimise.first().contains(u"id_orar"_s));
        QCOMPARE(trimise.first().value(u"motiv"_s).toString(), u"telefon furat"_s);
        apasa(d, u"renunta"_s);
        QTRY_VERIFY(!d->isVisible());
    }

    // The intervention and the assisted signature write with the dialog open: held while the
    // stand-in holds the reply, closed with the hours' count on a success, open with the
    // teacher, day and reason under the refusal otherwise.
    void dayActionsWaitForTheirWrite_data()
    {
        // The fixture adds the rows for each kind of dialog, so these two columns have to match
        // what it writes: the name of the dialog, then the kind of reply as an int.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"intervention"_s);
        test_fixture::randuriSalvare(u"signature"_s);
    }
    void dayActionsWaitForTheirWrite()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        // Both kinds use the same dialog and the same steps; they differ in the entry that opens
        // it, the action sent and the opening words of the final message.
        const bool interventie = dialog == u"intervention"_s;
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        QTest::mouseClick(hub.findChild<kit::CardClic *>(interventie ? u"intrare4"_s : u"intrare5"_s), Qt::LeftButton);
        // The dialog may be destroyed once its write succeeds. A QPointer turns null then, where a
        // plain pointer would dangle.
        QPointer<DialogCadruData> d = dialogDeschis<DialogCadruData>(&hub, u"dialogCadruData"_s);
        QVERIFY(d);
        auto *cadru = d->findChild<QComboBox *>(u"cadru"_s);
        QVERIFY(alegeInLista(cadru, cadru->itemText(0)));
        apasa(d, u"alegeZi"_s);
        alegeZiEc(d, QDate(2025, 10, 13));
        // The hours have to be loaded before the save starts, so that no late reply for them mixes
        // with the reply being held. The choice stays on the whole day.
        QTRY_COMPARE(d->findChild<QComboBox *>(u"ora"_s)->count(), 3);
        auto *motiv = d->findChild<QPlainTextEdit *>(u"motiv"_s);
        QVERIFY(motiv);
        QTest::keyClicks(motiv, u"a lipsit"_s);
        const QString actiune = interventie ? u"interventie"_s : u"semnatura_manuala"_s;
        // The helper gets the press as a lambda because it has to prepare the held reply before
        // the button is clicked. The last argument is the body for a success, with two hours
        // written.
        test_fixture::salveazaTinut(m_demo.server, d, motiv, actiune, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton); },
                                    R"({"success":true,"data":{"ore":2}})");
        // A failed check inside the helper returns from the helper alone. Without this test the
        // lines below would go on with a dialog or a request that may not exist, and last() on an
        // empty list is not allowed.
        if (QTest::currentTestFailed())
            return;
        // The helper may cause more than one request of this action, so the latest is read. It has
        // to carry the reason typed before the save.
        QCOMPARE(cereriEc(m_demo.server, actiune).last().value(u"motiv"_s).toString(), u"a lipsit"_s);
        QTRY_VERIFY(texte(&hub, u"snack"_s).value(0).startsWith(interventie ? u"Intervenție aplicată pe "_s
                                                                            : u"Semnătură asistată pe "_s));
    }

    void wizardGatesAndSendsPerMode()
    {
        const QList<QJsonObject> toate = cadre();
        WizardCompletareScreen w(5, toate);
        w.resize(900, 700);
        w.show();
        auto *continua = w.findChild<QPushButton *>(u"continua"_s);
        // The first step lets the user on once at least one teacher is chosen; nobody is chosen at
        // the start.
        QVERIFY(!continua->isEnabled());
        QCOMPARE(texte(&w, u"nrAlesi"_s).value(0), u"0 selectate"_s);
        // "Toate" takes the hidden rows too.
        tasteaza(w.findChild<QLineEdit *>(u"cautaCadru"_s), u"BRATU"_s);
        // The filter leaves one row in the list, yet the button next to it works on all five
        // teachers, as the count of alesi() shows.
        QCOMPARE(w.findChild<QListWidget *>()->count(), 1);
        apasa(&w, u"toate"_s);
        QCOMPARE(w.alesi().size(), 5);
        QCOMPARE(w.findChild<QPushButton *>(u"toate"_s)->text(), u"Deselectează"_s);
        // Unticking the one visible row leaves four of five chosen. That is no longer everybody,
        // so the button offers "Toate" again.
        bifeazaEc(w.findChild<QListWidget *>(), 0);
        QCOMPARE(w.findChild<QPushButton *>(u"toate"_s)->text(), u"Toate"_s);
        // From four chosen the first press completes the five, the second clears them all. Both
        // reach the rows hidden by the filter.
        apasa(&w, u"toate"_s);
        apasa(&w, u"toate"_s);
        QVERIFY(w.alesi().isEmpty());
        tasteaza(w.findChild<QLineEdit *>(u"cautaCadru"_s), QString());
        // Row 1 is ticked before row 0, and the choice comes out in that order. It is the order of
        // ticking, not of the list, and the "cnps" array in the requests below keeps it.
        bifeazaEc(w.findChild<QListWidget *>(), 1);
        bifeazaEc(w.findChild<QListWidget *>(), 0);
        QCOMPARE(w.alesi(), (QStringList{kBratuEc, kAlbuEc}));
        apasa(&w, u"continua"_s);
        QCOMPARE(w.pas(), 1);
        // The step line: a green disc with a check for the step done, the current one's number
        // on blue with its label bold, the next one grey.
        {
            const auto disc = [&](int i) { return w.findChild<QLabel *>(u"discPas%1"_s.arg(i)); };
            // Samples one pixel near the top of the disc, clear of the check or number drawn in
            // the middle, so the colour read is that of the disc itself.
            const auto culoareLa = [&](int i) { return disc(i)->grab().toImage().pixelColor(11, 3); };
            QVERIFY(!disc(0)->pixmap().isNull());
            QCOMPARE(culoareLa(0), QColor(0x2E, 0x7D, 0x32));
            QCOMPARE(disc(1)->text(), u"2"_s);
            QCOMPARE(culoareLa(1), QColor(0x15, 0x65, 0xC0));
            QCOMPARE(culoareLa(2), QColor(0x9E, 0x9E, 0x9E));
            QVERIFY(w.findChild<QLabel *>(u"pas1"_s)->font().bold());
            QVERIFY(!w.findChild<QLabel *>(u"pas0"_s)->font().bold());
        }
        // The step has just been entered and has no dates yet, so the button is closed again
        // although teachers are chosen.
        QVERIFY(!continua->isEnabled());
        apasa(&w, u"alegePerioada"_s);
        alegeIntervalEc(&w, QDate(2025, 3, 3), QDate(2025, 3, 7));
        QTRY_VERIFY(continua->isEnabled());
        // Each mode is judged by its own dates. Separate days has none yet, so the button closes;
        // going back finds the range chosen before still there and opens it without a new choice.
        apasa(&w, u"modZile"_s);
        QVERIFY(!continua->isEnabled());
        apasa(&w, u"modPerioada"_s);
        QVERIFY(continua->isEnabled());
        apasa(&w, u"continua"_s);
        QVERIFY(texte(&w, u"rezumat"_s).value(0).startsWith(u"Se va completa „Învoire\" pentru 2 cadru(e), pe perioadă continuă."_s));
        // A document number made of spaces counts as none: the request compared below has no key
        // for it.
        QTest::keyClicks(w.findChild<QLineEdit *>(u"nrDocument"_s), u"   "_s);
        // The reply is held back by 300 so that the waiting state can be seen, and it carries no
        // message, which makes the wizard fall back on its own text, "Eroare la completare.".
        m_demo.server.injectFault(u"motivari_bulk"_s, fault(200, R"({"success":false})", 300));
        auto *salveaza = w.findChild<QPushButton *>(u"salveaza"_s);
        apasa(&w, u"salveaza"_s);
        // While it waits: a ring where the check was, the words kept, no second press.
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Completează condica"_s);
        QTRY_VERIFY(w.findChild<QLabel *>(u"snack"_s));
        // The button is enabled again when the reply has been handled. The checks on its icon wait
        // for this, as the ring has to be gone by then.
        QTRY_VERIFY(salveaza->isEnabled());
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s) && !salveaza->icon().isNull());
        QCOMPARE(w.findChild<QLabel *>(u"snack"_s)->text(), u"Eroare la completare."_s);
        // A refused save stays on the last step with everything kept, so the user can press again
        // or step back, which the test does next.
        QCOMPARE(w.pas(), 2);
        // A continuous period is sent as its two ends and without a "zile" array; the remark is
        // left out because none was typed.
        QCOMPARE(cereriEc(m_demo.server, u"motivari_bulk"_s).last(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnps"_s, QJsonArray{kBratuEc, kAlbuEc}}, {u"tip"_s, u"invoire"_s},
                              {u"mod"_s, u"perioada"_s}, {u"data_start"_s, u"2025-03-03"_s},
                              {u"data_stop"_s, u"2025-03-07"_s}}));
        // Separate days, in the order added, one chip per day; another kind and a remark.
        apasa(&w, u"inapoiPas"_s);
        apasa(&w, u"modZile"_s);
        // Four dates are added, with 5 May given twice. The repeated one is dropped, so three
        // remain in the order 12, 5, 20 May, and the request keeps that order without sorting.
        for (const QDate &zi : {QDate(2025, 5, 12), QDate(2025, 5, 5), QDate(2025, 5, 5), QDate(2025, 5, 20)}) {
            apasa(&w, u"adaugaZi"_s);
            alegeZiEc(&w, zi);
        }
        QTRY_COMPARE(w.zile().size(), 3);
        QCOMPARE(texte(&w, u"nrZile"_s).value(0), u"3 zile"_s);
        apasa(&w, u"continua"_s);
        apasa(&w, u"tip_delegatie"_s);
        QTest::keyClicks(w.findChild<QPlainTextEdit *>(u"observatie"_s), u" Olimpiada "_s);
        // The spy has to exist before the press, or the signal could be missed.
        QSignalSpy salvat(&w, &WizardCompletareScreen::salvat);
        apasa(&w, u"salveaza"_s);
        QTRY_COMPARE(salvat.size(), 1);
        // The signal carries the number of records written: 2 teachers times 3 days make 6.
        QCOMPARE(salvat.first().first().toInt(), 6);
        // In this mode the days replace data_start and data_stop. The range chosen earlier is
        // still held by the wizard but must not be sent, and the remark goes out without its outer
        // spaces.
        QCOMPARE(cereriEc(m_demo.server, u"motivari_bulk"_s).last(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnps"_s, QJsonArray{kBratuEc, kAlbuEc}},
                              {u"tip"_s, u"delegatie"_s}, {u"mod"_s, u"zile"_s},
                              {u"zile"_s, QJsonArray{u"2025-05-12"_s, u"2025-05-05"_s, u"2025-05-20"_s}},
                              {u"motivare"_s, u"Olimpiada"_s}}));
    }

    // The fills' operations as cards: Enter unfolds one into its teachers' rows, the menu key
    // cancels one teacher's row, a search keeps the matching rows and its cancel names their
    // number; a failed read shows the server's message.
    void fillsListByKeys()
    {
        CompletariScreen ecran(5);
        kit::ListaCarduri *l = ecran.lista();
        const int cm = concediulCelorTrei(ecran);
        QVERIFY(cm >= 0);
        // The order of the actions matters below: the cancel is read as actiuni.last() several
        // times.
        QCOMPARE(lista_fixture::actiuni(l, cm), (QStringList{u"extinde"_s, u"anuleazaOperatia"_s}));
        QCOMPARE(l->model()->rand(cm).linii.first().text, u"Vezi cele 3 înregistrări (anulare pe cadru)"_s);
        // Cancelling a whole operation is said in words on the card, not by a bare undo arrow.
        QCOMPARE(l->model()->rand(cm).actiuni.last().eticheta, u"Anulează operația"_s);
        // A pale red button with its words beside the undo icon.
        QCOMPARE(l->model()->rand(cm).actiuni.last().forma, kit::ActiuneRand::Forma::Buton);
        QCOMPARE(QColor(l->model()->rand(cm).actiuni.last().fond), QColor(0xFF, 0xEB, 0xEE));
        QCOMPARE(QColor(l->model()->rand(cm).actiuni.last().culoareText), QColor(0xC6, 0x28, 0x28));

        // Checks that Tab leads from the search field to the list, so the keys sent next could be
        // reached without a mouse.
        QVERIFY(lista_fixture::tabPana(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), l->vedere()));
        l->setRandCurent(cm);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        // The three teachers' rows are inserted right under their card, so the model holds one row
        // per operation plus 3, and the rows of this one are cm + 1 to cm + 3.
        QCOMPARE(l->model()->rowCount(), ecran.operatii().size() + 3);
        QCOMPARE(l->randCurent(), cm);   // the unfolded card keeps the keyboard
        const QString cadru = l->model()->rand(cm + 1).titlu;
        QVERIFY(!cadru.isEmpty());
        QCOMPARE(lista_fixture::actiuni(l, cm + 1), QStringList{u"anuleazaRand"_s});
        // The row's menu offers the same cancel as its button, in words that say it is for this
        // teacher alone.
        QVERIFY(lista_fixture::dinMeniu(l, cm + 1, u"Anulează doar pentru acest cadru"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QVERIFY2(box->text().contains(cadru), qPrintable(box->text()));
        // "Anulează" is a red filled button here, not red words.
        auto *confirma = box->findChild<QPushButton *>(u"confirma"_s);
        QVERIFY(confirma->property("culoareProprie").toBool());
        // The question is turned down, so the record stays for the search below.
        apasa(box, u"anuleaza"_s);

        // A search leaves one teacher of the three: the cancel is for the one shown.
        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), cadru);
        // A match needs at least two rows, the operation's card and the teacher's row beneath it.
        QTRY_VERIFY(l->model()->rowCount() >= 2);
        // The one matching row stands right under its operation's card, so the card is one row
        // higher. The check below catches a name that was not found.
        const int dupa = lista_fixture::rand(l, cadru) - 1;
        QVERIFY(dupa >= 0);
        QCOMPARE(l->model()->rand(dupa).actiuni.last().eticheta, u"Anulează cele 1 afișate"_s);
        QVERIFY(lista_fixture::apasaActiune(l, dupa, u"anuleazaOperatia"_s));
        box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        // The title comes from the function the screens share, for one row that is not a whole
        // operation: the search hides the other two, and the cancel must not reach them.
        QCOMPARE(box->windowTitle(), condica_admin::titluAnulare(1, false));
        apasa(box, u"anuleaza"_s);
        // The letters are added to the name already in the field. The joined text matches nobody,
        // so the empty line appears.
        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), u"zzz"_s);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"gol"_s)->isVisible());
        QVERIFY(ecran.findChild<QLabel *>(u"gol"_s)->text().startsWith(u"Nicio completare pentru „"_s));

        // The fault is set before the refresh, since the click starts the read at once.
        m_demo.server.injectFault(u"motivari_lista"_s, fault(200, R"({"success":false,"message":"Condica e oprită."})"));
        ecran.findChild<QToolButton *>(u"reincarca"_s)->click();
        QTRY_COMPARE(texte(&ecran, u"eroare"_s).value(0), u"Condica e oprită."_s);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"eroare"_s)->isVisible());
    }

    // While a cancellation runs every cancel button stays on its card, unavailable: a click on
    // another one asks nothing and sends nothing. The question is 460 px wide.
    void cancelButtonsWaitWhileCancelling()
    {
        CompletariScreen ecran(5);
        kit::ListaCarduri *l = ecran.lista();
        const int cm = concediulCelorTrei(ecran);
        QVERIFY(cm >= 0);
        QVERIFY(lista_fixture::apasaActiune(l, cm, u"extinde"_s));
        // Unfolding gives rows cm + 1 to cm + 3, so there are other teachers' buttons to watch
        // while the first one's cancel runs.
        QTRY_COMPARE(l->model()->rowCount(), ecran.operatii().size() + 3);
        // The first teacher's cancel is held back by the server for a while, then refused, so
        // that the records stay as they were.
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(200, R"({"success":false,"message":"Blocată."})", 1500));
        // From here on the record holds just what the cancel causes, so the counts below can be
        // exact.
        m_demo.server.clearRequests();
        QVERIFY(lista_fixture::apasaActiune(l, cm + 1, u"anuleazaRand"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QTRY_COMPARE(box->width(), 460);
        apasa(box, u"confirma"_s);
        QTRY_VERIFY(ecran.anulare());
        // Lists the keys of a row's unavailable actions. An action that had been removed would be
        // missing from the list as well, so the comparison proves that it is still on the card and
        // switched off.
        const auto inactive = [l](int rand) {
            QStringList out;
            for (const kit::ActiuneRand &a : l->model()->rand(rand).actiuni)
                if (a.inactiva)
                    out.append(a.cheie);
            return out;
        };
        QTRY_COMPARE(inactive(cm), QStringList{u"anuleazaOperatia"_s});
        // Row cm + 2 belongs to another teacher than the one being cancelled: the lock covers the
        // whole list, not just the row in use.
        QCOMPARE(inactive(cm + 2), QStringList{u"anuleazaRand"_s});
        QVERIFY(!ecran.findChild<QToolButton *>(u"reincarca"_s)->isEnabled());
        // The click reaches nothing: no question opens, no second cancellation starts.
        QVERIFY(lista_fixture::apasaActiune(l, cm + 2, u"anuleazaRand"_s));
        // apasaActiune() returns true because the button is still there to be clicked; that the
        // click had no effect is shown by the missing dialog and, later, by the single request.
        QVERIFY(lista_fixture::apasaActiune(l, cm, u"anuleazaOperatia"_s));
        QVERIFY(!test_fixture::dialogActiv());
        // The reply is held for 1500 and the list is read again after it, so this wait gets a
        // wider limit than the usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!ecran.anulare(), 10000);
        QCOMPARE(cereriEc(m_demo.server, u"motivari_anuleaza"_s).size(), 1);
        // Once it is over the buttons work again.
        QTRY_VERIFY(cereriEc(m_demo.server, u"motivari_lista"_s).size() == 1 && !ecran.operatii().isEmpty());
        // The model may be refilling at this point. The row count is tested first so that
        // inactive(cm) does not ask for a row that is not there yet.
        QTRY_VERIFY(l->model()->rowCount() > cm && inactive(cm).isEmpty());
        QVERIFY(ecran.findChild<QToolButton *>(u"reincarca"_s)->isEnabled());
    }

    // Nine rows cancelled in batches of 4, 4 and 1; one fails, the others stay cancelled.
    void batchCancellation()
    {
        // Three teachers times three days give nine records under the reason "lot", which also
        // serves at the end to recognise this operation.
        const QStringList cnps{kAlbuEc, kBratuEc, u"1751120400036"_s};
        const QStringList zile{u"2026-02-02"_s, u"2026-02-03"_s, u"2026-02-04"_s};
        QCOMPARE(await(ApiService::instance().condicaSecMotivariBulk(cnps, std::nullopt, std::nullopt, 5, u"zile"_s,
                                                                     u"lot"_s, QString(), u"altele"_s, zile)),
                 9);
        CompletariScreen ecran(5);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.operatii().isEmpty());
        // A copy and not a reference: the list is read again after the cancel, and the original
        // nine rows are still needed to compare the order of the ids.
        const condica_admin::Operatie op = ecran.operatii().first();
        QCOMPARE(op.randuri.size(), 9);
        saveScreenshot(&ecran, u"condica_completari"_s);
        m_demo.server.clearRequests();
        // The fault is used by one request, so one of the nine is refused and the other eight are
        // carried out.
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(200, R"({"success":false,"message":"Blocată."})"));
        // The call stops at its question, which lets the lines below find the dialog and answer
        // it.
        auto task = ecran._anuleaza(op.randuri, true);
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Anulează operația"_s);
        apasa(box, u"confirma"_s);
        // Two things mark the end: the cancel flag is down, and the list has been read once more.
        // One read is expected for the whole operation, not one per batch or per record.
        QTRY_VERIFY_WITH_TIMEOUT(!ecran.anulare() && cereriEc(m_demo.server, u"motivari_lista"_s).size() == 1, 10000);
        QCOMPARE(cereriEc(m_demo.server, u"motivari_anuleaza"_s).size(), 9);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"snack"_s));
        QCOMPARE(ecran.findChild<QLabel *>(u"snack"_s)->text(),
                 u"8 anulate, 1 nereușite (Blocată.). Apăsați din nou „Anulează\" pentru cele rămase."_s);
        // The refused record is still on the server, so the operation comes back with one row. The
        // count in the message and the list agree: 8 + 1 = 9.
        QTRY_COMPARE(ecran.operatii().first().randuri.size(), 1);
        // The batches' order follows the rows': the first four ids went before the last.
        const QList<QJsonObject> trimise = cereriEc(m_demo.server, u"motivari_anuleaza"_s);
        // Requests of one batch run side by side and may arrive in any order, so the first four
        // are compared as a set. The ninth is alone in its batch, so its place is certain.
        QList<int> primele;
        for (int i = 0; i < 4; ++i)
            primele.append(trimise.at(i).value(u"id"_s).toInt());
        for (int i = 0; i < 4; ++i)
            QVERIFY(primele.contains(op.randuri.at(i).value(u"id"_s).toInt()));
        QCOMPARE(trimise.last().value(u"id"_s).toInt(), op.randuri.last().value(u"id"_s).toInt());
        // The rest, one row: all gone.
        auto rest = ecran._anuleaza(ecran.operatii().first().randuri, true);
        raspundeEc(&ecran, u"confirmareAnulare"_s, true);
        // Other fills may remain, so success is either an empty list or a first operation with
        // another reason than "lot".
        QTRY_VERIFY(ecran.operatii().isEmpty() || ecran.operatii().first().randuri.first().value(u"motivare"_s).toString() != u"lot"_s);
    }

    void periodTable()
    {
        // The screen takes its period as yyyy-MM-dd text and starts loading when it is built; the
        // cards show the dates as dd.MM.yyyy.
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        ecran.resize(900, 800);
        ecran.show();
        QTRY_VERIFY(ecran.lista()->model()->rowCount() > 0);
        QVERIFY(ecran.findChild<QLabel *>(u"cardVacanta"_s)->isVisible());
        const QStringList sub = lista_fixture::subtitluri(ecran.lista());
        QVERIFY(sub.contains(u"06.10.2025 • 1 oră(e) • absent • 🔒 blocat"_s));
        QVERIFY(sub.contains(u"27.10.2025 • Vacanța de toamnă — zi lucrătoare — activitate în școală • semnat"_s));
        QVERIFY(lista_fixture::titluri(ecran.lista()).contains(u"Albu Dorin — Concediu medical"_s));
        saveScreenshot(&ecran, u"condica_situatie"_s);
        // A number without a known name is shown as "CNP" and the number, so the row can still be
        // told apart.
        QCOMPARE(ecran._num(u"999"_s), u"CNP 999"_s);
        // A period without anything: both empty lines under their headings, no vacation card ("zile_vacanta": []).
        SituatieCondicaScreen gol(5, u"2025-08-01"_s, u"2025-08-02"_s);
        gol.show();
        QTRY_COMPARE(lista_fixture::titluri(gol.lista()),
                     (QStringList{u"Înregistrări (semnături / intervenții)"_s, u"— nicio înregistrare —"_s,
                                  u"Motivări / sărbători în perioadă"_s, u"— nicio motivare —"_s}));
        // Headings are rows of the model too. Code that counts or indexes rows has to allow for
        // them: here row 0 is a heading, not a record.
        QVERIFY(gol.lista()->model()->rand(0).titluSectiune);
        QVERIFY(!gol.findChild<QLabel *>(u"cardVacanta"_s)->isVisible());
        // A whole-unit fill has no cancel button: two teachers' fills in October, the holiday none.
        const auto anulari = [](const kit::ListaCarduri *l) {
            // Counts the rows that offer a cancel. Headings and records do not have this action,
            // so they add nothing.
            int n = 0;
            for (int i = 0; i < l->model()->rowCount(); ++i)
                n += lista_fixture::actiuni(l, i).contains(u"anuleazaMotivare"_s) ? 1 : 0;
            return n;
        };
        SituatieCondicaScreen noi(5, u"2025-11-30"_s, u"2025-12-01"_s);
        // This screen is never shown, yet its list fills: the load does not wait for the window.
        QTRY_VERIFY(noi.lista()->model()->rowCount() > 0);
        QVERIFY(lista_fixture::titluri(noi.lista()).contains(u"Toată unitatea — Altele"_s));
        QCOMPARE(anulari(noi.lista()), 0);
        QCOMPARE(anulari(ecran.lista()), 4);
    }

    // A fill's row from the loosely typed fields a server sends: numbers, nulls, missing keys.
    void periodTableFillFields_data()
    {
        // The column holds raw JSON members that are pasted into the reply, so a row can send a
        // number or a null, or leave a key out, which a typed value could not express.
        QTest::addColumn<QByteArray>("camp");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        QTest::newRow("all texts") << QByteArray(R"("cnp_cadru": "777", "motivare": "lot")")
                                   << u"CNP 777 — Învoire"_s << u"02.10.2025 → 03.10.2025 • lot"_s;
        QTest::newRow("null reason") << QByteArray(R"("cnp_cadru": "777", "motivare": null)")
                                     << u"CNP 777 — Învoire"_s << u"02.10.2025 → 03.10.2025"_s;
        // Numbers give the same texts as strings do: 777 becomes "CNP 777" and 5 becomes the
        // reason "5". A null reason, in the row above, drops the bullet as well.
        QTest::newRow("number fields") << QByteArray(R"("cnp_cadru": 777, "motivare": 5)")
                                       << u"CNP 777 — Învoire"_s << u"02.10.2025 → 03.10.2025 • 5"_s;
        QTest::newRow("whole unit") << QByteArray(R"("cnp_cadru": "*")") << u"Toată unitatea — Învoire"_s
                                    << u"02.10.2025 → 03.10.2025"_s;
    }
    void periodTableFillFields()
    {
        QFETCH(QByteArray, camp);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        // The reply is put together around the row's members. "nume" is empty, so the number has
        // to stand in for the name, and data_stop carries a time of day that must not show in the
        // subtitle.
        m_demo.server.injectFault(u"situatie"_s,
                                  fault(200, R"({"success": true, "data": {"inregistrari": [], "motivari": [{"id": 9, )"
                                                 R"("tip": "invoire", "data_start": "2025-10-02", "data_stop": )"
                                                 R"("2025-10-03 00:00:00", )"
                                                 + camp + R"(}], "nume": {}, "zile_vacanta": []}})"));
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        // Four rows are the first heading, its empty line, the second heading and the fill, so the
        // fill is at index 3.
        QTRY_COMPARE(ecran.lista()->model()->rowCount(), 4);
        QCOMPARE(ecran.lista()->model()->rand(3).titlu, titlu);
        QCOMPARE(ecran.lista()->model()->rand(3).subtitlu, subtitlu);
    }

    void periodTableCancel()
    {
        // A record the server no longer has (its JSON 404) counts as cancelled and reloads.
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        ecran.resize(900, 800);
        ecran.show();
        QTRY_VERIFY(ecran.lista()->model()->rowCount() > 0);
        // The first load is taken out of the record, so the "situatie" requests counted below are
        // reloads.
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(404, R"({"success":false,"message":"nu există"})"));
        // Bratu's delegation cancelled from its row's menu, by keys.
        const int rand = lista_fixture::rand(ecran.lista(), u"Bratu Ștefania — Delegație"_s);
        // Row 0 is a heading, so a found record has to be further down.
        QVERIFY(rand > 0);
        QVERIFY(lista_fixture::dinMeniu(ecran.lista(), rand, u"Anulează această completare"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        // The first line of the question names the fill, the teacher and the period; the rest of
        // the text is not compared.
        QCOMPARE(box->text().section(u'\n', 0, 0), u"„Delegație\" — Bratu Ștefania, 14.10.2025 → 14.10.2025."_s);
        apasa(box, u"confirma"_s);
        QTRY_COMPARE(cereriEc(m_demo.server, u"situatie"_s).size(), 1);
        QCOMPARE(texte(&ecran, u"snack"_s).value(0), u"Completare anulată."_s);
        // A 404 of any body counts as cancelled too (an HTML page, say).
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(404, "<html>404</html>", QByteArray("text/html")));
        // The cancel is called directly with a small record of id and kind, so this part does not
        // depend on which rows the reload brought back.
        auto doi = ecran._anuleazaMotivare(QJsonObject{{u"id"_s, 14}, {u"tip"_s, u"delegatie"_s}}, u"x"_s);
        raspundeEc(&ecran, u"confirmareAnulare"_s, true);
        // The count runs on from the first cancel: one reload for each of the two makes 2.
        QTRY_COMPARE(cereriEc(m_demo.server, u"situatie"_s).size(), 2);
        QVERIFY(texte(&ecran, u"snack"_s).contains(u"Completare anulată."_s));
        QVERIFY(!texte(&ecran, u"snack"_s).contains(u"Eroare la anulare (HTTP 404)."_s));
    }

    // A failed load shows its message in place of the lists; the refresh button retries. A
    // refused cancel keeps the lists and reloads nothing.
    void periodTableFailedLoadAndRefusedCancel()
    {
        // Set before the screen is built, because the constructor starts the read that should
        // fail.
        m_demo.server.injectFault(u"situatie"_s, fault(200, R"({"success":false,"message":"Perioadă indisponibilă."})"));
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        ecran.resize(900, 800);
        ecran.show();
        QTRY_COMPARE(texte(&ecran, u"eroare"_s).value(0), u"Perioadă indisponibilă."_s);
        QVERIFY(ecran.findChild<QLabel *>(u"eroare"_s)->isVisible());
        apasa(&ecran, u"reincarca"_s);
        QTRY_VERIFY(ecran.lista()->isVisible() && ecran.lista()->model()->rowCount() > 0);
        // The titles before the refused cancel, compared afterwards to show that no row was added,
        // removed or renamed.
        const QStringList inainte = lista_fixture::titluri(ecran.lista());
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"motivari_anuleaza"_s,
                                  fault(200, R"({"success":false,"message":"Completarea este închisă."})"));
        const int rand = lista_fixture::rand(ecran.lista(), u"Bratu Ștefania — Delegație"_s);
        QVERIFY(lista_fixture::dinMeniu(ecran.lista(), rand, u"Anulează această completare"_s));
        raspundeEc(&ecran, u"confirmareAnulare"_s, true);
        QTRY_VERIFY(texte(&ecran, u"snack"_s).contains(u"Completarea este închisă."_s));
        // A refusal changes nothing on the server, so the lists are not read again; a cancel that
        // succeeds causes one read, as periodTableCancel() shows.
        QCOMPARE(cereriEc(m_demo.server, u"situatie"_s).size(), 0);
        QCOMPARE(lista_fixture::titluri(ecran.lista()), inainte);
        // "Renunță" sends nothing.
        QVERIFY(lista_fixture::dinMeniu(ecran.lista(), rand, u"Anulează această completare"_s));
        raspundeEc(&ecran, u"confirmareAnulare"_s, false);
        // The one request is the refused cancel from above; turning the question down has added
        // none.
        QCOMPARE(cereriEc(m_demo.server, u"motivari_anuleaza"_s).size(), 1);
    }

    // A list read whose "data" is a list instead of an object: shown, and the wait ends.
    void unreadableListsAreShown()
    {
        // The reply claims success, so the error has to come from checking the type of "data". The
        // hub and the holidays screen must give the same words for it.
        const QByteArray lista = R"({"success":true,"data":[]})";
        const QString asteptat = u"Răspuns invalid de la server: \"data\" nu este un obiect"_s;
        m_demo.server.injectFault(u"cadre_lista"_s, fault(200, lista));
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        QCOMPARE(hub.stare().eroare.value_or(QString()), asteptat);
        QCOMPARE(hub.findChild<QStackedWidget *>()->currentIndex(), 1);

        m_demo.server.injectFault(u"sarbatori_lista"_s, fault(200, lista));
        SarbatoriScreen ecran(5);
        ecran.show();
        QTRY_COMPARE(texte(&ecran, u"mesaj"_s).value(0), asteptat);
        // The holidays stay empty after the bad reply, and the message tells this apart from a
        // year without holidays.
        QVERIFY(ecran.sarbatori().isEmpty());
    }

    void holidays()
    {
        SarbatoriScreen ecran(5);
        ecran.resize(800, 600);
        ecran.show();
        QTRY_VERIFY(!ecran.sarbatori().isEmpty());
        // The demo server already has holidays, so the test compares with this count and not with
        // a fixed number.
        const qsizetype inainte = ecran.sarbatori().size();
        auto task = ecran._adauga();
        auto *d = dialogDeschis(&ecran, u"dialogSarbatoare"_s);
        QVERIFY(d);
        apasa(d, u"adauga"_s);   // no range yet: stays open
        QVERIFY(d->isVisible());
        // A name of spaces counts as missing, and the request then carries the default "Sărbătoare
        // legală". The dates have no default: without them the dialog stayed open above.
        d->findChild<QLineEdit *>(u"denumire"_s)->setText(u"   "_s);
        apasa(d, u"alegePerioada"_s);
        alegeIntervalEc(d, QDate(2026, 1, 24), QDate(2026, 1, 24));
        QTRY_COMPARE(d->findChild<QPushButton *>(u"alegePerioada"_s)->text(), u"24.01.2026 – 24.01.2026"_s);
        apasa(d, u"adauga"_s);
        // The count grows after the list has been read or updated, not when the dialog closes,
        // hence the wait.
        QTRY_COMPARE(ecran.sarbatori().size(), inainte + 1);
        QCOMPARE(cereriEc(m_demo.server, u"sarbatori_salveaza"_s).last().value(u"denumire"_s).toString(),
                 u"Sărbătoare legală"_s);
        saveScreenshot(&ecran, u"condica_sarbatori"_s);
        // The new one's card: its dates, and its delete reached by the menu key.
        const int id = ecran.sarbatori().last().value(u"id"_s).toInt();
        kit::ListaCarduri *l = ecran.lista();
        // The card is looked up by the record's id, as its row may differ from its place in
        // sarbatori().
        const int rand = l->model()->randCuId(id);
        QVERIFY(rand >= 0);
        QCOMPARE(l->model()->rand(rand).titlu, u"Sărbătoare legală"_s);
        QCOMPARE(l->model()->rand(rand).subtitlu, u"24.01.2026 → 24.01.2026"_s);
        // The delete asks no question: the count falls without any dialog being answered.
        QVERIFY(lista_fixture::dinMeniu(l, rand, u"Șterge"_s));
        QTRY_COMPARE(ecran.sarbatori().size(), inainte);
        QCOMPARE(cereriEc(m_demo.server, u"sarbatori_sterge"_s).last().value(u"id"_s).toInt(), id);
        QCOMPARE(l->model()->randCuId(id), -1);
        // A refused list is shown in red, not as an empty year.
        m_demo.server.injectFault(u"sarbatori_lista"_s, fault(200, R"({"success":false,"message":"Fără drept."})"));
        // The load is called directly and awaited, so the message can be compared at once.
        awaitVoid(ecran._load());
        QCOMPARE(texte(&ecran, u"mesaj"_s).value(0), u"Fără drept."_s);
    }

    void pdfIsPreviewedAndSaved()
    {
        // The name of the saved file is made from the clock, down to the second.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 10, 20), QTime(9, 30, 5)));
        const QByteArray pdf = await(ApiService::instance().condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, false));
        CondicaPdfPreview p(pdf, u"Condică 01.10.2025 – 31.10.2025"_s);
        p.resize(900, 700);
        p.show();
        // The bytes are a real document that the preview could open, with one page for this
        // period.
        QCOMPARE(p.pageCount(), 1);
        saveScreenshot(&p, u"condica_pdf"_s);
        // Empties what earlier tests recorded, so exactly one opened file can be expected.
        m_deschise.clear();
        apasa(&p, u"deschidePdf"_s);
        QCOMPARE(m_deschise.size(), 1);
        // The saved path is learned from the URL given to the desktop, which also proves that the
        // file opened is the one written.
        const QString cale = m_deschise.first().toLocalFile();
        QCOMPARE(QFileInfo(cale).fileName(), u"condica_20251020_093005.pdf"_s);
        QCOMPARE(QFileInfo(cale).dir().dirName(), u"Condica"_s);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file has to hold the server's bytes unchanged: the preview saves what it received
        // and does not write the document anew.
        QCOMPARE(f.readAll(), pdf);
        QCOMPARE(texte(&p, u"snack"_s).value(0), u"Salvat: "_s + QDir::toNativeSeparators(cale));
    }
};

QTEST_MAIN(TstCondicaAdminScreen)
#include "tst_condica_admin_screen.moc"
