/*
 * Drives the pupil papers screen and its two dialogs with clicks and keys against a demo server,
 * then checks the requests sent, the texts shown and the PDF files written. The usual path is
 * deschide() for a new screen, alege() for a class and a pupil, dialogDeschis() for the document's
 * dialog, and a click on its generate button. That click reads the pupil's data, writes the PDF
 * and hands its path to the replaced opener, which records it in m_deschise. Sign-in, clock and
 * temporary home are set once for the whole run, while faults, recorded requests and the opener's
 * state are reset before each test.
 */
#include "screens/secretariat/secretariat_documente_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/standard_folders.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "services/pdf_secretariat_adeverinta_service.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The application clock is pinned to 10:00 on this day, so the date a dialog starts with can be
// compared exactly.
const QDate kAziSecretariat(2026, 3, 2);

// Neither pupil has the cnp_elev key: the first has only cnp, the second has no code at all. One
// list thus covers both the fallback and the refusal.
const QByteArray kEleviFaraCnpElev = R"({"success":true,"data":{"elevi":[
    {"nume_prenume":"Georgescu Ana","cnp":"6090315047891"},
    {"nume_prenume":"Fără Cod"}]}})";

// A card list's rows as they read: the position badge, then the name.
QStringList textePeRanduri(QWidget *ecran, const QString &lista)
{
    // Reads the model, not the painted rows, so rows scrolled out of sight count too. Badge "1."
    // and title "Georgescu Ana" give "1. Georgescu Ana"; without a badge the title stands alone.
    QStringList out;
    for (const kit::RandCard &r : lista_fixture::lista(ecran, lista)->model()->randuri())
        out.append(r.insigna.isEmpty() ? r.titlu : r.insigna + u' ' + r.titlu);
    return out;
}

// Clicks the row of this title; false when there is none.
bool clicRand(QWidget *ecran, const QString &lista, const QString &titlu)
{
    kit::ListaCarduri *l = lista_fixture::lista(ecran, lista);
    const int rand = lista_fixture::rand(l, titlu);
    // A negative index means that no row has this title. Returning here makes the caller's check
    // fail at the selection and not at some later, less clear step.
    if (rand < 0)
        return false;
    lista_fixture::clic(l, rand);
    return true;
}

// The list's line shown when it has no rows, or an empty text when it is hidden.
QString textGolSecretariat(QWidget *ecran, const QString &lista)
{
    auto *l = lista_fixture::lista(ecran, lista)->findChild<QLabel *>(u"textGol"_s);
    // isVisible() is also false while a parent is hidden, so the screen must be shown before an
    // empty result says anything about the list.
    return l->isVisible() ? l->text() : QString();
}

QString ultimulMesaj(QWidget *ecran)
{
    return test_fixture::ultimulSnack(ecran);
}

} // namespace

// The pupil papers screen against the stand-in, signed in as the demo secretary, with the
// opener replaced and the user's folders in a temporary home.
class TstSecretariatDocumenteScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Lives as long as the test object, so papers left by one test are still there for the next.
    // Tests that write a paper therefore remove it, or compare the folders before and after.
    QTemporaryDir m_acasa;
    // Paths given to the opener, in call order. Its size also tells the tests that a generation
    // has got as far as opening the file.
    QStringList m_deschise;
    // What the replaced opener answers; init() puts it back to true, so a test that wants a
    // failure sets it before generating.
    bool m_deschideReuseste = true;

    // Gives the caller a new, visible screen. It doesn't wait for the classes, so callers wait for
    // claseLoading to drop before they touch the list. The opener holds this test object, so the
    // screen must not outlive it.
    std::unique_ptr<SecretariatDocumenteScreen> deschide()
    {
        auto ecran = std::make_unique<SecretariatDocumenteScreen>();
        ecran->deschizator = [this](const QString &cale, QString *motiv) {
            // The path is recorded before the outcome is decided, so a failed opening counts in
            // m_deschise as well. The reason is written only on failure, and only if the caller
            // passed somewhere to put it.
            m_deschise.append(cale);
            if (!m_deschideReuseste && motiv)
                *motiv = u"nicio aplicație"_s;
            return m_deschideReuseste;
        };
        ecran->resize(1100, 700);
        ecran->show();
        return ecran;
    }

    // Chooses a class and then a pupil, returning false at the first step that fails. An empty
    // pupil name stops after the class, with its pupils loaded and none chosen.
    bool alege(SecretariatDocumenteScreen *ecran, const QString &clasa, const QString &elev)
    {
        if (!QTest::qWaitFor([ecran] { return !ecran->stare().claseLoading; }))
            return false;
        if (!clicRand(ecran, u"listaClase"_s, clasa))
            return false;
        // Relies on the click having already raised eleviLoading; if it were raised later, this
        // wait would pass at once and the pupil would be looked up in the former list.
        if (!QTest::qWaitFor([ecran] { return !ecran->stare().eleviLoading; }))
            return false;
        if (elev.isEmpty())
            return true;
        return clicRand(ecran, u"listaElevi"_s, elev);
    }

    // Clicks a document button and returns the dialog of type D that appears under the screen, or
    // nullptr if the button is missing or disabled, or no dialog comes within two seconds. The
    // dialog is a child of the screen, so callers must not delete it or use it after the screen is
    // gone.
    template<typename D>
    D *dialogDeschis(SecretariatDocumenteScreen *ecran, const QString &buton)
    {
        auto *b = ecran->findChild<QPushButton *>(buton);
        if (!b || !b->isEnabled())
            return nullptr;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        D *dialog = nullptr;
        // The wait's own result isn't needed, because dialog stays null on a timeout. A former D
        // still alive under the screen would satisfy the search too, so it has to be gone before
        // the next one is asked for.
        [[maybe_unused]] const bool deschis = QTest::qWaitFor([&] { return (dialog = ecran->findChild<D *>()) != nullptr; }, 2000);
        return dialog;
    }

    // Names of the files in both possible output folders. A folder that doesn't exist lists as
    // empty, and QDir sorts by name, so two calls can be compared directly to show that nothing
    // was written between them.
    QStringList fisiereSecretariat() const
    {
        // Beside the program ("program" in the test's home in tests), or under Documents.
        QStringList fisiere;
        for (const QString &folder : {u"program/veridan3_secretariat"_s, u"Documents/veridan3_secretariat"_s})
            fisiere += QDir(QDir(m_acasa.path()).filePath(folder)).entryList(QDir::Files);
        return fisiere;
    }

private Q_SLOTS:
    // Runs once, before the tests. The folders and the clock are replaced before signing in, and
    // the school years are loaded only after the sign-in has succeeded.
    void initTestCase()
    {
        QVERIFY(m_acasa.isValid());
        // The documents go into a home of the test's own, never the user's.
        QVERIFY(QDir(m_acasa.path()).mkpath(u"Documents"_s));
        platform::setUserFoldersRootForTests(m_acasa.path());
        ceas::setAcumPentruTeste(QDateTime(kAziSecretariat, QTime(10, 0)));
        // Sends the standard writable locations to Qt's test directories, so settings and caches
        // of a real user stay untouched.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        // Later tests count on this year: it is the id_an_scolar expected in the requests and the
        // 5 in the "pentru an=5" text.
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    // Takes back the folder root and the clock set in initTestCase(). The temporary directory is
    // deleted with the test object, so the root must not go on pointing there.
    void cleanupTestCase()
    {
        platform::setUserFoldersRootForTests(std::nullopt);
        ceas::setAcumPentruTeste(std::nullopt);
    }
    // Qt Test calls this before each test function. An unused fault would otherwise answer a
    // request of the next test, and old requests would spoil counts such as the three expected in
    // onlyTheClassChosenLastFillsThePupils().
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
        m_deschideReuseste = true;
    }

    void classThenPupilEnablesTheDocuments()
    {
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, QString()));
        // The class list is asked for by the selected year, and the pupils by the id of the
        // clicked class, where "a V-a A" is 5011.
        QCOMPARE(m_demo.server.last(u"clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(m_demo.server.last(u"elevi"_s).query.queryItemValue(u"id_clasa_siiir"_s), u"5011"_s);
        QStringList titluri;
        for (QLabel *l : ecran->findChildren<QLabel *>(u"titluCard"_s))
            titluri.append(l->text());
        QCOMPARE(titluri, (QStringList{u"Formațiune (3)"_s, u"Elevi formațiune – a V-a A"_s}));
        QCOMPARE(textePeRanduri(ecran.get(), u"listaElevi"_s), (QStringList{u"1. Georgescu Ana"_s, u"2. Vasile Matei"_s, u"3. Popa Ioana"_s, u"4. Dinu Andrei"_s}));
        // A class alone isn't enough: both documents need a pupil, so their buttons stay off until
        // a row is chosen.
        QVERIFY(!ecran->findChild<QPushButton *>(u"adeverinta"_s)->isEnabled());
        QVERIFY(!ecran->findChild<QPushButton *>(u"situatie"_s)->isEnabled());

        // By keys: the arrows reach the second pupil, Enter chooses it.
        kit::ListaCarduri *elevi = lista_fixture::lista(ecran.get(), u"listaElevi"_s);
        ecran->activateWindow();
        elevi->vedere()->setFocus();
        // Home gives a known starting row, so a single Down moves from row 0 to row 1, which is
        // Vasile Matei.
        QTest::keyClick(elevi->vedere(), Qt::Key_Home);
        QTest::keyClick(elevi->vedere(), Qt::Key_Down);
        QCOMPARE(elevi->randCurent(), 1);
        QTest::keyClick(elevi->vedere(), Qt::Key_Return);
        QVERIFY(ecran->findChild<QPushButton *>(u"adeverinta"_s)->isEnabled());
        QVERIFY(ecran->findChild<QPushButton *>(u"situatie"_s)->isEnabled());
        QCOMPARE(ecran->findChild<QLabel *>(u"detaliiElevSelectat"_s)->text(), u"CNP: 5081112043216  •  2025/2026"_s);
        // The chosen row is marked by a bold title and a check icon. value(0) yields an empty
        // action when the row has none, so a missing icon fails the comparison instead of reading
        // past the list.
        QVERIFY(elevi->model()->rand(1).titluBold);
        QVERIFY(!elevi->model()->rand(0).titluBold);
        QCOMPARE(elevi->model()->rand(1).actiuni.value(0).icon, u"check_circle"_s);
        QTest::qWait(30);   // let the new rows be laid out before the picture
        saveScreenshot(ecran.get(), u"secretariat_documente_elev"_s);

        // Another class clears the pupil until one is chosen again.
        QVERIFY(alege(ecran.get(), u"a VI-a A"_s, QString()));
        // A pupil kept from the former class could get a paper under the wrong class id, so the
        // choice must be dropped along with the old list.
        QVERIFY(!ecran->stare().elevSelectat);
        QVERIFY(!ecran->findChild<QPushButton *>(u"adeverinta"_s)->isEnabled());
    }

    void emptyListsSayWhy()
    {
        // A successful reply with no classes, so the list must explain itself through its own line
        // and not through an error message.
        m_demo.server.injectFault(u"clase"_s, fault(200, R"({"success":true,"data":{"clase":[]}})"));
        const auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().claseLoading);
        QCOMPARE(textGolSecretariat(ecran.get(), u"listaClase"_s), u"Nicio clasă găsită\npentru an=5"_s);

        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":true,"data":{"elevi":[]}})"));
        // The second screen relies on an injected fault answering a single request: the empty
        // class reply is used up, so the demo classes are back and one can be clicked. The pupils'
        // fault waits for that click.
        const auto altul = deschide();
        QTRY_VERIFY(!altul->stare().claseLoading);
        // Before a class is chosen the pupils' card is empty and names no class.
        QCOMPARE(textGolSecretariat(altul.get(), u"listaElevi"_s), QString());
        QVERIFY(alege(altul.get(), u"a II-a B"_s, QString()));
        QCOMPARE(textGolSecretariat(altul.get(), u"listaElevi"_s), u"Niciun elev găsit."_s);
    }

    void failedLoadsLeaveEmptyListsAndSaySo()
    {
        m_demo.server.injectFault(u"clase"_s, fault(500, R"({"success":false,"message":"Baza de date"})"));
        const auto ecran = deschide();
        // The loading flag has to drop after a failure too; otherwise the screen would stay in its
        // loading state and this wait would time out.
        QTRY_VERIFY(!ecran->stare().claseLoading);
        QVERIFY(ecran->stare().clase.isEmpty());
        // Only the start of the message is compared, since the rest depends on how the failure is
        // worded.
        QVERIFY(ultimulMesaj(ecran.get()).startsWith(u"Eroare încărcare clase: "_s));

        m_demo.server.injectFault(u"elevi"_s, fault(500, R"({"success":false,"message":"Baza de date"})"));
        const auto altul = deschide();
        QTRY_VERIFY(!altul->stare().claseLoading);
        QVERIFY(clicRand(altul.get(), u"listaClase"_s, u"a V-a A"_s));
        QTRY_VERIFY(!altul->stare().eleviLoading);
        QVERIFY(altul->stare().elevi.isEmpty());
        QVERIFY(ultimulMesaj(altul.get()).startsWith(u"Eroare încărcare elevi: "_s));
    }

    void onlyTheClassChosenLastFillsThePupils()
    {
        // Holds back the first pupils reply by 400 ms, so it arrives after the reply for the class
        // clicked second. Its single pupil has a name found in no demo class, which would give a
        // late overwrite away.
        m_demo.server.injectFault(u"elevi"_s, fault(200, R"({"success":true,"data":{"elevi":[
            {"nume_prenume":"Elev Întârziat","cnp_elev":"5000229040052"}]}})", 400));
        const auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().claseLoading);
        QVERIFY(clicRand(ecran.get(), u"listaClase"_s, u"a V-a A"_s));
        // Clicked with no wait in between, so the requests of both classes are under way together.
        QVERIFY(clicRand(ecran.get(), u"listaClase"_s, u"a VI-a A"_s));
        QTRY_VERIFY(!ecran->stare().eleviLoading);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);   // the stalled reply of the first class has come
        // One request for the classes and two for the pupils: the first one isn't held back, its
        // reply is merely ignored.
        QCOMPARE(m_demo.server.requests().size(), 3);
        QCOMPARE(textePeRanduri(ecran.get(), u"listaElevi"_s), (QStringList{u"1. Țurcanu Ștefan"_s, u"2. Munteanu Elena"_s}));
        // 5012 is "a VI-a A", so the selection as well as the rows belongs to the second click.
        QCOMPARE(ecran->stare().clasaSelectata->value(u"id_clasa_siiir"_s).toInt(), 5012);
    }

    // Exercises the dialog without the screen: what it would hand over is read through inputs()
    // while typing, and through the generat signal after the click.
    void certificateDialogReturnsWhatWasTyped()
    {
        auto *dialog = new AdeverintaDialog(u"Georgescu Ana"_s, nullptr);
        // Stays empty until the signal arrives, so a click that emits nothing is told apart from
        // one that hands over empty fields.
        std::optional<AdeverintaInputs> intoarse;
        connect(dialog, &AdeverintaDialog::generat, this, [&intoarse](const AdeverintaInputs &i) { intoarse = i; });
        dialog->open();
        QCOMPARE(dialog->findChild<QLabel *>(u"pentru"_s)->text(), u"Pentru: Georgescu Ana"_s);
        QCOMPARE(dialog->campData()->data(), kAziSecretariat);
        QCOMPARE(dialog->campFrecventa()->toPlainText(), u"fără întrerupere şi nu repetă anul şcolar"_s);
        QTest::keyClicks(dialog->campNr(), u"0a07"_s);   // letters never reach the field
        // The field keeps leading zeros as text while the number drops them: "0a07" becomes "007"
        // and then 7.
        QCOMPARE(dialog->campNr()->text(), u"007"_s);
        QCOMPARE(dialog->inputs().nrInregistrare, std::optional<qint64>(7));
        dialog->campNr()->clear();
        // An empty field means no number at all, not zero.
        QCOMPARE(dialog->inputs().nrInregistrare, std::nullopt);

        // × clears the date; the field then says "gol" in grey and offers only the calendar.
        QTest::mouseClick(dialog->campData()->butonGoleste(), Qt::LeftButton);
        QCOMPARE(dialog->inputs().data, std::nullopt);
        QVERIFY(dialog->campData()->camp()->text().isEmpty());
        QCOMPARE(dialog->campData()->camp()->placeholderText(), u"gol"_s);
        QVERIFY(dialog->campData()->butonGoleste()->isHidden());
        QVERIFY(!dialog->campData()->butonCalendar()->isHidden());

        // The box off hides the attendance text and keeps it.
        dialog->campFrecventa()->setPlainText(u"cu frecvență redusă"_s);
        dialog->bifaFrecventa()->setChecked(false);
        QVERIFY(!dialog->campFrecventa()->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(u"explicatieBifa"_s)->text(), u"Debifat: propoziția NU apare deloc în PDF."_s);
        dialog->campScop()->setPlainText(u" la bibliotecă "_s);
        saveScreenshot(dialog, u"secretariat_adeverinta_dialog"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QVERIFY(intoarse);
        // The flag alone carries the choice. The text is handed over even with the box off, so
        // whoever reads the inputs has to look at the flag first.
        QVERIFY(!intoarse->frecventa);
        QCOMPARE(intoarse->textFrecventa, u"cu frecvență redusă"_s);
        QCOMPARE(intoarse->scop, u" la bibliotecă "_s);   // the generator trims it
        QCOMPARE(intoarse->data, std::nullopt);
    }

    void statementDialogReturnsWhatWasTyped()
    {
        auto *dialog = new SituatieDialog(u"Vasile Matei"_s, nullptr);
        std::optional<SituatieInputs> intoarse;
        connect(dialog, &SituatieDialog::generat, this, [&intoarse](const SituatieInputs &i) { intoarse = i; });
        dialog->open();
        QTest::keyClicks(dialog->campNr(), u"2622"_s);
        dialog->campMentiuni()->setPlainText(u"transferat"_s);
        saveScreenshot(dialog, u"secretariat_situatie_dialog"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QVERIFY(intoarse);
        QCOMPARE(intoarse->nrInregistrare, std::optional<qint64>(2622));
        // The date was never touched, so the dialog hands over the pinned day it started with.
        QCOMPARE(intoarse->data, kAziSecretariat);
        QCOMPARE(intoarse->mentiuni, u"transferat"_s);

        // Cancelling must close the dialog without emitting generat, since that signal is what
        // starts a document.
        auto *renuntat = new SituatieDialog(u"Vasile Matei"_s, nullptr);
        bool generat = false;
        connect(renuntat, &SituatieDialog::generat, this, [&generat] { generat = true; });
        renuntat->open();
        QTest::mouseClick(renuntat->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QVERIFY(!generat);
    }

    // What was typed for a document is asked about before Esc drops it; the question offers
    // no save, and leaving makes no document. An untouched dialog closes at once.
    void escOnATypedDocumentDialogAsks()
    {
        auto *dialog = new SituatieDialog(u"Vasile Matei"_s, nullptr);
        bool generat = false;
        connect(dialog, &SituatieDialog::generat, this, [&generat] { generat = true; });
        dialog->open();
        QTest::keyClicks(dialog->campMentiuni(), u"transferat"_s);
        QTest::keyClick(dialog->campMentiuni(), Qt::Key_Escape);
        QTRY_VERIFY(test_fixture::intrebarePlecare());
        QVERIFY(!test_fixture::intrebarePlecare()->findChild<QPushButton *>(u"salveazaSiPleaca"_s));
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QVERIFY(!generat);

        // Closing may delete the dialog. QPointer turns null in that case, so the wait below
        // accepts either a deleted or a hidden dialog without touching freed memory.
        QPointer<SituatieDialog> neatins = new SituatieDialog(u"Vasile Matei"_s, nullptr);
        neatins->open();
        QTest::keyClick(neatins, Qt::Key_Escape);
        QTRY_VERIFY(!neatins || !neatins->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());
    }

    void certificateIsWrittenAndOpened()
    {
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Georgescu Ana"_s));
        auto *dialog = dialogDeschis<AdeverintaDialog>(ecran.get(), u"adeverinta"_s);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->campNr(), u"007"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        // The opener is called last, after the read and the write, so one recorded path means the
        // file should already exist.
        QTRY_COMPARE(m_deschise.size(), 1);
        // The name is built from the document type and the pupil, with spaces turned into
        // underscores: "Georgescu Ana" gives "Georgescu_Ana". What follows isn't checked.
        QVERIFY(m_deschise.first().contains(u"/veridan3_secretariat/ADEVERINTA_Georgescu_Ana_"_s));
        QVERIFY(m_deschise.first().startsWith(m_acasa.path()));
        QVERIFY(QFile::exists(m_deschise.first()));
        // Waited for separately, because the flag may still be up while the opener is being
        // called.
        QTRY_VERIFY(!ecran->stare().generating);
        const demo::RecordedRequest cerere = m_demo.server.last(u"sec_date_elev"_s);
        // The code comes from the chosen row and the two ids from the class and the year, so a
        // mix-up between selections would show here.
        QCOMPARE(cerere.query.queryItemValue(u"cnp"_s), u"6090315047891"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_clasa_siiir"_s), u"5011"_s);
        QCOMPARE(cerere.query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QVERIFY(ecran->findChild<QPushButton *>(u"adeverinta"_s)->isEnabled());
        QFile::remove(m_deschise.first());
    }

    void statementIsWrittenAndAFailedOpenIsSaid()
    {
        // The document is still written and its path still recorded; only the opener's answer
        // changes, and its reason must reach the message below.
        m_deschideReuseste = false;
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Vasile Matei"_s));
        auto *dialog = dialogDeschis<SituatieDialog>(ecran.get(), u"situatie"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        QVERIFY(m_deschise.first().contains(u"/veridan3_secretariat/SITUATIE_SCOLARA_Vasile_Matei_"_s));
        QVERIFY(QFile::exists(m_deschise.first()));
        QTRY_COMPARE(ultimulMesaj(ecran.get()), u"Nu s-a putut deschide PDF: nicio aplicație"_s);
        // The statement stays findable: its folder is offered.
        QCOMPARE(ecran->findChildren<kit::SnackBar *>().last()->buton()->text(), u"Arată în folder"_s);
        QTRY_VERIFY(!ecran->stare().generating);
        QFile::remove(m_deschise.first());
    }

    // Neither beside the program nor under Documents can the folder be made (a file holds its
    // name in both): the statement is not written, and the screen says why.
    void statementThatCannotBeWrittenIsSaid()
    {
        const QDir acasa(m_acasa.path());
        // Paths where a file now stands in place of the folder. Declared before the guard, so it
        // still exists when the guard runs.
        QStringList blocate;
        // Runs on each way out, including a failed check, which returns from the test early. The
        // blocking file goes first because the folder needs its name back; where no folder had
        // been set aside, the rename just fails and changes nothing.
        const auto reface = qScopeGuard([&blocate] {
            for (const QString &cale : std::as_const(blocate)) {
                QFile::remove(cale);
                QDir().rename(cale + u".deoparte"_s, cale);
            }
        });
        for (const QString &folder : {u"program/veridan3_secretariat"_s, u"Documents/veridan3_secretariat"_s}) {
            const QString cale = acasa.filePath(folder);
            // Earlier tests may have created the folder, and it can't share its name with the
            // blocking file, so it is moved aside under a ".deoparte" suffix.
            if (QFileInfo(cale).isDir())
                QVERIFY(QDir().rename(cale, cale + u".deoparte"_s));
            QFile blocaj(cale);
            // Only the parent directory is created; opening for writing then makes an empty file
            // with the folder's own name, so the folder can't be created there.
            QVERIFY(QDir().mkpath(QFileInfo(cale).path()) && blocaj.open(QIODevice::WriteOnly));
            blocaj.close();
            blocate.append(cale);
        }
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Vasile Matei"_s));
        auto *dialog = dialogDeschis<SituatieDialog>(ecran.get(), u"situatie"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_VERIFY2(
            ultimulMesaj(ecran.get()).startsWith(u"Eroare generare situație: Nu s-a putut salva situația școlară: "_s),
            qPrintable(ultimulMesaj(ecran.get())));
        QTRY_VERIFY(!ecran->stare().generating);
        // With no file written there is no path to open, so the opener must not be called at all.
        QVERIFY(m_deschise.isEmpty());
    }

    void overlayCoversTheBodyWhileGenerating()
    {
        // The 300 ms delay keeps the generation running long enough for the overlay to be checked
        // and pictured.
        m_demo.server.injectFault(u"sec_date_elev"_s, fault(200, R"({"success":true,"data":{}})", 300));
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Vasile Matei"_s));
        auto *dialog = dialogDeschis<SituatieDialog>(ecran.get(), u"situatie"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        // Checked without waiting: the flag has to be up before the click returns, which is also
        // what lets other tests wait for it to drop right after clicking.
        QVERIFY(ecran->stare().generating);
        QVERIFY(ecran->findChild<QWidget *>(u"stratGenerare"_s)->isVisible());
        QCOMPARE(ecran->findChild<QLabel *>(u"statusGenerare"_s)->text(), u"Se generează situația școlară..."_s);
        // The disabled button keeps a second generation from starting while the first is running.
        QVERIFY(!ecran->findChild<QPushButton *>(u"situatie"_s)->isEnabled());
        saveScreenshot(ecran.get(), u"secretariat_documente_generare"_s);
        QTRY_VERIFY(!ecran->stare().generating);
        QVERIFY(!ecran->findChild<QWidget *>(u"stratGenerare"_s)->isVisible());
        // The reply carries no pupil data and the test doesn't settle whether a paper results, so
        // the loop removes whatever was recorded, even nothing.
        for (const QString &cale : m_deschise)
            QFile::remove(cale);
    }

    void pupilWithoutCnpElevSendsCnpAndWithoutEitherIsRefused()
    {
        m_demo.server.injectFault(u"elevi"_s, fault(200, kEleviFaraCnpElev));
        const auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Georgescu Ana"_s));
        auto *dialog = dialogDeschis<AdeverintaDialog>(ecran.get(), u"adeverinta"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_deschise.size(), 1);
        QCOMPARE(m_demo.server.last(u"sec_date_elev"_s).query.queryItemValue(u"cnp"_s), u"6090315047891"_s);
        QFile::remove(m_deschise.first());
        // The document button is off while generating, and dialogDeschis() gives nullptr for a
        // disabled button, so the first paper must be finished before the second is asked for.
        QTRY_VERIFY(!ecran->stare().generating);

        QVERIFY(clicRand(ecran.get(), u"listaElevi"_s, u"Fără Cod"_s));
        QCOMPARE(ecran->findChild<QLabel *>(u"detaliiElevSelectat"_s)->text(), u"CNP: -  •  2025/2026"_s);
        dialog = dialogDeschis<AdeverintaDialog>(ecran.get(), u"adeverinta"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().generating);
        // A pupil with no code is still asked for, with "0" in its place, and the refusal comes
        // after that request. The dash in the details line is only for display.
        QCOMPARE(m_demo.server.last(u"sec_date_elev"_s).query.queryItemValue(u"cnp"_s), u"0"_s);
        QVERIFY(ultimulMesaj(ecran.get()).startsWith(u"Eroare generare adeverință: "_s));
        QCOMPARE(m_deschise.size(), 1);   // no other pupil's paper
        QVERIFY(ecran->stare().elevSelectat);   // the selections stay
    }

    void closingDuringTheReadMakesNoDocument()
    {
        // Other tests share these folders, so the check compares against this list and doesn't
        // expect them to be empty.
        const QStringList inainte = fisiereSecretariat();
        m_demo.server.injectFault(u"sec_date_elev"_s, fault(200, R"({"success":true,"data":{"elev":{}}})", 300));
        auto ecran = deschide();
        QVERIFY(alege(ecran.get(), u"a V-a A"_s, u"Georgescu Ana"_s));
        auto *dialog = dialogDeschis<AdeverintaDialog>(ecran.get(), u"adeverinta"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        // Hidden while the delayed reply is still on its way. The screen object lives on, so it
        // must notice by itself that it is no longer shown, drop the generating flag and make no
        // paper.
        ecran->hide();   // another page went on top
        QTRY_VERIFY(!ecran->stare().generating);
        QVERIFY(m_deschise.isEmpty());
        QCOMPARE(fisiereSecretariat(), inainte);

        // Gone altogether: the reply finds nothing to touch.
        m_demo.server.injectFault(u"sec_date_elev"_s, fault(200, R"({"success":true,"data":{"elev":{}}})", 200));
        // The class and pupil are still selected, so the document button works again as soon as
        // the screen is visible.
        ecran->show();
        dialog = dialogDeschis<AdeverintaDialog>(ecran.get(), u"adeverinta"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"genereaza"_s), Qt::LeftButton);
        // Destroys the screen with its request still pending, and the dialog under it as well, so
        // neither pointer may be used from here on.
        ecran.reset();
        // Lets the pending reply arrive before the checks; without this wait they would pass
        // before the late reply had a chance to do harm.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(m_deschise.isEmpty());
        QCOMPARE(fisiereSecretariat(), inainte);
    }

    // Complements the test above: closing during the read leaves no file, but once the generator
    // is running the file is written and only the opening is skipped.
    void closedDuringGenerationWritesButDoesNotOpen()
    {
        // The screen as the generator sees it once it has been closed.
        const auto ecran = deschide();
        ecran->hide();
        QVERIFY(!ecran->esteAfisat());
        // The generator is called directly with a hidden screen, and must still write and return a
        // path. The registration number 9000000000 exceeds the 32-bit limit of 2147483647, so it
        // also needs the full 64-bit type.
        const QString cale = PdfSecretariatAdeverintaService::genereazaSiPreview(
            ecran.get(), QDate(2026, 3, 2), QJsonObject{{u"elev"_s, QJsonObject{{u"nume_prenume"_s, u"Pop Ion"_s}}}},
            true, QString(), qint64(9000000000LL), QString());
        QVERIFY(QFile::exists(cale));
        // The path is valid and the file exists, so only the hidden screen keeps the opener from
        // being called.
        deschideDacaAfisat(*ecran, cale);
        QVERIFY(m_deschise.isEmpty());
        QFile::remove(cale);
    }

    void exitGoesBackOrToTheMenu()
    {
        const auto ecran = deschide();
        auto *iesire = ecran->findChild<QPushButton *>(u"iesireEcran"_s);
        // The screen isn't placed in the router here; its exit button acts on this shared router,
        // so the test sets up the history and reads the location afterwards.
        Router &router = routerProvider();
        router.go(u"/grup-administrare"_s);
        router.push(u"/secretariat-documente"_s);
        iesire->click();
        QCOMPARE(router.location(), u"/grup-administrare"_s);
        // go() replaces the history where push() adds to it, so this time there is no page to go
        // back to and the exit falls back to the menu.
        router.go(u"/secretariat-documente"_s);
        iesire->click();
        QCOMPARE(router.location(), u"/meniu"_s);
    }
};

// Supplies main() with the application object that widgets and qApp need, and runs the private
// slots in the order they are declared. The moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TstSecretariatDocumenteScreen)
#include "tst_secretariat_documente_screen.moc"
