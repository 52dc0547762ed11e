/*
 * Drives the screens of the school register, its list, its entry editors and the bulk printout,
 * against a demo server and checks both what the screens show and which requests they send. A case
 * opens a screen, waits until its state says that loading is over, acts through named child
 * widgets, then reads the notice, the state and the requests recorded by the server. Replies are
 * bent by injecting a fault for one action before the step that asks for it. Faults and recorded
 * requests are cleared before each case, but the register entries stay as the cases left them, so
 * cases that lock or rewrite entries mostly put them back. The opener for finished files is
 * replaced by one that only notes their paths.
 */
#include "screens/registre/registru_gimnazial_screen.h"
#include "screens/registre/registru_editor_screen.h"
#include "screens/registre/registru_liceal_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/net/http_client.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/rapoarte/registru_matricol_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Walks the labels from the last child to the first, so when an older notice is still on the
// screen the later one is read. The class is matched by its meta-object name. With no notice the
// result is empty, which lets the QTRY checks keep polling until one appears.
QString snackRegistru(QWidget *ecran)
{
    const auto bare = ecran->findChildren<QLabel *>();
    for (auto it = bare.crbegin(); it != bare.crend(); ++it)
        if ((*it)->inherits("kit::SnackBar"))
            return (*it)->text();
    return {};
}

// Polls while events run, for the default time of qWaitFor, until a message box with this object
// name is a child of the screen. The lambda stores the found box as it tests it. Gives null when
// the time runs out, so callers check the result before reading the box.
QMessageBox *asteaptaDialog(QWidget *ecran, const QString &nume)
{
    QMessageBox *box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = ecran->findChild<QMessageBox *>(nume)) != nullptr; }))
        return nullptr;
    return box;
}

// Finds the button by its exact visible text, so the wording on the dialog is checked along the
// way. If no button bears the text nothing is clicked, and the failure shows in the checks that
// follow.
void apasa(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            b->click();
}

} // namespace

// One object and one demo server serve all the cases, which Qt Test runs in the order of their
// declaration. What a case saves in the register is therefore seen by the cases after it.
class TstRegistruScreens final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Local paths given to the URL opener, in the order they came. Cases that count openings clear
    // it just before the step they check, since init() leaves it alone.
    QStringList m_deschise;

    demo::DemoServer &server() { return m_demo.server; }

    // Shared opening for both list screens. It returns once a generation is chosen, the list has
    // entries and no load is running, so an empty or failing list must be injected after this
    // call. The wait sits in a lambda run on the spot because QTRY_VERIFY leaves its function with
    // a bare return, which a function that returns a value can't have. A timeout is recorded as a
    // failure, yet the caller still gets the screen and runs on.
    template<typename Ecran>
    std::unique_ptr<Ecran> deschideLista()
    {
        auto ecran = std::make_unique<Ecran>();
        ecran->resize(1100, 760);
        ecran->show();
        // Opening asks for the years, then for the list.
        [&] { QTRY_VERIFY(ecran->stare().generatie && !ecran->stare().intrari.isEmpty() && !ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    // The order matters: the sign-in comes before the school year is loaded, and both come before
    // the refreshes, which are asked for in that session.
    void initTestCase()
    {
        // Sends the standard writable locations to Qt's test folders, so that a run leaves the
        // user's own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        // Returning true tells the screens that the file was opened, while no outside program
        // starts.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
        // Both registers filled once, as the server's refresh does.
        await(ApiService::instance().registruGimnazialRefresh());
        await(ApiService::instance().registruLicealRefresh());
    }
    // The opener set at the start holds a pointer to this object, so it is dropped before the
    // object goes.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    // A reload still under way must not land in the next case.
    void cleanup() { QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0); }
    // A fault that the last case did not use up would otherwise answer a request of this one, and
    // the counts of requests would not start from zero.
    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }

    // The first generation of the server's list is chosen, not the newest of the drop-down.
    void opensOnTheServersFirstGeneration()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        QVERIFY(!ecran->stare().ani.isEmpty());
        QCOMPARE(ecran->stare().generatie, ecran->stare().ani.first());
        // The state alone would not show what was asked for, so the year in the list request is
        // compared too.
        QCOMPARE(server().last(u"lista"_s).query.queryItemValue(u"an_absolvire"_s),
                 QString::number(ecran->stare().ani.first()));
    }

    // Two searches overlap: the first one's reply is held back 600 ms and carries an empty list,
    // the second one's comes at once with one pupil. If replies were taken in the order of
    // arrival, the late empty list would wipe out the result.
    void onlyTheLatestSearchLands()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        ecran->findChild<QComboBox *>(u"generatie"_s)->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by
        // the user. The signal is emitted by hand so that the screen reacts as to a real choice.
        Q_EMIT ecran->findChild<QComboBox *>(u"generatie"_s)->activated(0);
        QTRY_VERIFY(!ecran->stare().incarca);
        // Injected only after the reload for the generation has ended, or that reload would take
        // the stalled reply meant for the first search.
        server().injectFault(u"lista"_s, test_fixture::fault(200, R"({"data":{"elevi":[]}})", 600));
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautareRegistru"_s);
        cautare->setText(u"x"_s);            // stalled, answers an empty list late
        cautare->setText(u"georgescu"_s);    // answers at once
        QTRY_VERIFY(!ecran->stare().incarca);
        // Loading already reads as over while the first reply is still held back. Without this
        // wait the checks below would run too early to see a late reply do harm.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(ecran->stare().intrari.size(), 1);
        QCOMPARE(ecran->stare().intrari.first().value(u"nume"_s).toString(), u"Georgescu"_s);
    }

    // A card's lines as the entry gives them: the class trimmed, the register number and the
    // diploma only when not blank (shown as they came), the high school's average and result,
    // and the lock button's look.
    void rowTextsFollowTheEntry_data()
    {
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<QByteArray>("intrare");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<bool>("blocat");
        // The class " a V-a A " loses its outer blanks and the number made of two blanks is left
        // out with its separator. The diploma's "12 " keeps its trailing blank, so the expected
        // text ends in one.
        QTest::newRow("lower school, blank number, diploma")
            << false
            << QByteArray(R"({"id":1,"nume":"Pop","prenume":"Ana","cnp":"6120101","ultima_clasa":" a V-a A ","nr_matricol":"  ","elib_diploma_serie":"AB","elib_diploma_nr":"12 "})")
            << u"6120101  ·  a V-a A  ·  diplomă AB 12 "_s << false;
        // The empty class goes together with its separator. The number " 7" keeps its leading
        // blank, hence the two blanks after "matricol". A diploma with the series "AB" but a blank
        // number counts as none. The lock comes here as the text "1", in the last row as the
        // number 1, and both must read as locked.
        QTest::newRow("lower school, number, blank diploma, locked")
            << false
            << QByteArray(R"({"id":1,"nume":"Pop","prenume":"Ana","cnp":"6120101","ultima_clasa":"","nr_matricol":" 7","elib_diploma_serie":"AB","elib_diploma_nr":" ","blocat":"1"})")
            << u"6120101  ·  matricol  7"_s << true;
        // The high school line adds the average and the result after the class, and says "fără
        // diplomă" where the lower school says nothing. The register number "9" is in the entry
        // but not in the line.
        QTest::newRow("high school, no diploma")
            << true
            << QByteArray(R"({"id":1,"nume":"Pop","prenume":"Ana","cnp":"6120101","ultima_clasa":"a XII-a B","bac_media":8.5,"bac_status":"promovat","nr_matricol":"9"})")
            << u"6120101  ·  a XII-a B • media 8.5 • promovat  ·  fără diplomă"_s << false;
        // With no class the average follows the CNP directly. A missing average shows as "-", and
        // the empty result still keeps its bullet, so "• " is followed by the separator's own two
        // blanks.
        QTest::newRow("high school, no average, diploma, locked")
            << true
            << QByteArray(R"({"id":1,"nume":"Pop","prenume":"Ana","cnp":"6120101","bac_status":"","elib_diploma_serie":"L","elib_diploma_nr":"5","blocat":1})")
            << u"6120101 • media - •   ·  diplomă L 5"_s << true;
    }

    // Feeds one entry to the list screen of the chosen school and compares the card built from it:
    // texts, marks, action buttons and background.
    void rowTextsFollowTheEntry()
    {
        QFETCH(bool, liceal);
        QFETCH(QByteArray, intrare);
        QFETCH(QString, subtitlu);
        QFETCH(bool, blocat);
        // Set before the screen opens, so that its first list request gets this reply. The entry's
        // bytes are pasted in as they stand, which keeps the difference between "1" as text and 1
        // as a number.
        server().injectFault(u"lista"_s, test_fixture::fault(200, R"({"data":{"elevi":[)" + intrare + "]}}"));
        // Held as a plain QWidget because the two list screens are different types and the checks
        // below need no more than finding children.
        std::unique_ptr<QWidget> ecran;
        if (liceal)
            ecran = deschideLista<RegistruLicealScreen>();
        else
            ecran = deschideLista<RegistruGimnazialScreen>();
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        QCOMPARE(lista->model()->rowCount(), 1);
        const kit::RandCard &rand = lista->model()->rand(0);
        QCOMPARE(rand.titlu, u"Pop Ana"_s);
        QVERIFY(rand.titluSemiBold && !rand.titluBold);
        QVERIFY(rand.chipDupaTitlu);
        // The year in the circle at 11 px (the card takes points) and the second line at 11.
        QCOMPARE(rand.puncteTextIcon, 8.25);
        QCOMPARE(rand.marimeSubtitlu, 11.0);
        QCOMPARE(rand.subtitlu, subtitlu);
        // The edit icon is only a mark: the card's tap opens the editor.
        QVERIFY(rand.actiuni.at(1).semn);
        // The order of these three actions is what the mouse clicks in other cases count on: 0 is
        // the lock, 1 the edit mark, 2 the delete.
        QCOMPARE(lista_fixture::actiuni(lista, 0), (QStringList{u"blocheaza"_s, u"editeaza"_s, u"sterge"_s}));
        QCOMPARE(rand.actiuni.first().icon, blocat ? u"lock"_s : u"lock_open"_s);
        QCOMPARE(rand.actiuni.first().text, blocat ? u"BLOCAT (registru listat) — împrospătarea nu îl atinge. Apasă pt deblocare."_s
                                                   : u"Blochează (registru listat)"_s);
        QCOMPARE(rand.fond, blocat ? QColor(0xFFEEEEEE) : QColor(Qt::white));
    }

    // "Selectează tot" takes what the filters show; the lock sends exactly that selection.
    void selectAllFollowsTheFiltersAndLocksThem()
    {
        auto ecran = deschideLista<RegistruLicealScreen>();
        // Emits the choice of the first line without moving the combo box. The case needs at least
        // five entries, so that the filter by year has something to leave out.
        Q_EMIT ecran->findChild<QComboBox *>(u"generatie"_s)->activated(0);
        QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().intrari.size() >= 5);
        auto *an = ecran->findChild<QComboBox *>(u"anStudiu"_s);
        // findData() looks by the stored value, not by the text, and gives -1 when the value is
        // missing. The check for more than 0 also rules out the first line.
        const int i = an->findData(12);
        QVERIFY(i > 0);
        an->setCurrentIndex(i);
        Q_EMIT an->activated(i);
        QCOMPARE(ecran->listaFiltrata().size(), 3);
        ecran->findChild<QPushButton *>(u"selecteazaTot"_s)->click();
        QCOMPARE(ecran->stare().selectie.size(), 3);
        ecran->findChild<QPushButton *>(u"blocheazaSelectia"_s)->click();
        // Only the start of the notice is compared, so anything it adds after the count does not
        // matter here.
        QTRY_VERIFY(snackRegistru(ecran.get()).startsWith(u"Blocați: 3 elevi"_s));
        // The request must hold three ids, as many as the filter shows, and the flag as the number
        // 1. Sending all the loaded entries would give at least five.
        const QJsonObject body = server().last(u"blocheaza"_s).json.toObject();
        QCOMPARE(body.value(u"ids"_s).toArray().size(), 3);
        QCOMPARE(body.value(u"blocat"_s).toInt(), 1);
        // The selection outlives the lock, so the same three entries are unlocked without being
        // ticked again. This also puts the register back for the cases that follow.
        ecran->findChild<QPushButton *>(u"deblocheazaSelectia"_s)->click();
        QTRY_VERIFY(snackRegistru(ecran.get()).startsWith(u"Deblocați: 3 elevi"_s));
    }

    // By keys alone: Space ticks the keyboard's row into the selection (the toolbar follows),
    // the menu key locks a row, and the reload after it keeps the ticks and the place.
    // Every ticked entry the filter shows is printed, an archive's word ("Scutit") and a stored
    // mistyped figure included; the count is of the entries printed and the file is opened.
    void volumePrintsEveryFetchedEntry()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        // The keys and clicks below go to the list's view and to a button, so the window must be
        // on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(ecran.get()));
        QVERIFY(ecran->listaFiltrata().size() >= 2);
        const int id0 = idIntrare(ecran->listaFiltrata().at(0));
        const int id1 = idIntrare(ecran->listaFiltrata().at(1));
        // Written through the service after the list was loaded, so the list on the screen was
        // fetched before these values existed. The printout has to cope with what the server holds
        // now.
        awaitVoid(ApiService::instance().registruGimnazialSave(
            {{u"id"_s, id0}, {u"note_anuale_json"_s, uR"({"discipline":[{"disc":"Religie","6":"Scutit"}]})"_s}}));
        // The mark is the digit 1 followed by the letter O, a figure that can't be read as a
        // number but must still be printed.
        awaitVoid(ApiService::instance().registruGimnazialSave(
            {{u"id"_s, id1}, {u"note_anuale_json"_s, uR"({"discipline":[{"disc":"Română","6":"1O"}]})"_s}}));
        // The guard empties both stored situations on leaving the case, also when a check fails
        // and returns early, so that the odd values do not reach later cases.
        const QScopeGuard inapoi([id0, id1] {
            for (int id : {id0, id1})
                awaitVoid(ApiService::instance().registruGimnazialSave({{u"id"_s, id}, {u"note_anuale_json"_s, QString()}}));
        });
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        // Home puts the current row at the top, Space ticks it, Down moves one row and Space ticks
        // that one. The selection holds the ids in the order of ticking, which is why it is
        // compared as a list.
        lista->vedere()->setFocus();
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        QCOMPARE(ecran->stare().selectie, (QList<int>{id0, id1}));
        m_deschise.clear();
        server().clearRequests();
        auto *pdf = ecran->findChild<QPushButton *>(u"pdfVolum"_s);
        QTest::mouseClick(pdf, Qt::LeftButton);
        // The notice and the opening of the file are awaited one after the other, as either may
        // come after the click has returned.
        QTRY_COMPARE(snackRegistru(ecran.get()), u"PDF generat: 2 elevi."_s);
        QTRY_COMPARE(m_deschise.size(), 1);
        QVERIFY(QFileInfo(m_deschise.first()).size() > 0);
        QVERIFY(QFileInfo(m_deschise.first()).fileName().startsWith(u"Registru_matricol_gimnazial_"_s));
        QFile::remove(m_deschise.first());
        // The busy flag is awaited so that the screen is not destroyed in the middle of the
        // printout.
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    // Ticked entries the filter hides give "Nimic de generat." and no request; a failing entry
    // fetch stops the printout with its text and writes nothing.
    void volumeWithNothingShownOrAFailedFetch()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        QVERIFY(QTest::qWaitForWindowExposed(ecran.get()));
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        lista->vedere()->setFocus();
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        const int id = idIntrare(ecran->listaFiltrata().first());
        QCOMPARE(ecran->stare().selectie, QList<int>{id});
        auto *pdf = ecran->findChild<QPushButton *>(u"pdfVolum"_s);
        m_deschise.clear();

        // The delay of 300 ms keeps the printout running long enough for the ring and the disabled
        // button to be seen.
        server().injectFault(u"get"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Intrarea nu se citește"})", 300));
        QTest::mouseClick(pdf, Qt::LeftButton);
        // While it runs, the refresh button turns a white ring in place of its icon.
        auto *refresh = ecran->findChild<QPushButton *>(u"refresh"_s);
        QTRY_VERIFY(refresh->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!refresh->isEnabled());
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Intrarea nu se citește"_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(!refresh->findChild<QWidget *>(u"inelProgres"_s));
        // A path here would mean that a file was made from a printout that had failed.
        QVERIFY(m_deschise.isEmpty());
        server().clearFaults();

        auto *status = ecran->findChild<QComboBox *>(u"status"_s);
        QVERIFY(status);
        // True when none of the entries that pass the filters is the ticked one. It reads the
        // filtered list anew at each call, so it follows the status box as the keys move it.
        const auto ascuns = [&ecran, id] {
            for (const QJsonObject &e : ecran->listaFiltrata())
                if (idIntrare(e) == id)
                    return false;
            return true;
        };
        status->setFocus();
        // Steps down the status box until a filter hides the ticked entry. The loop ends after as
        // many steps as the box has lines, and the check after it fails if no status hid it.
        for (int i = 0; i < status->count() && !ascuns(); ++i)
            QTest::keyClick(status, Qt::Key_Down);
        QVERIFY(ascuns());
        // Filtering hides a ticked entry but does not untick it. This is what makes the next click
        // a printout with a selection and still nothing to print.
        QCOMPARE(ecran->stare().selectie, QList<int>{id});
        // The failed printout above has left a "get" among the requests, which would spoil the
        // check below.
        server().clearRequests();
        QTest::mouseClick(pdf, Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Nimic de generat."_s);
        // When no request with this name was recorded, last() gives a record with an empty action.
        // Cases in this class use the comparison to say that nothing was sent.
        QCOMPARE(server().last(u"get"_s).action, QString());
        QVERIFY(m_deschise.isEmpty());
    }

    // Works the list through its keys and row menu, then checks that the reload after the lock
    // changes the locked row's look but not the selection or the current row.
    void keyboardSelectsAndLocks()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        QVERIFY(QTest::qWaitForWindowExposed(ecran.get()));
        ecran->findChild<QComboBox *>(u"generatie"_s)->setCurrentIndex(0);
        Q_EMIT ecran->findChild<QComboBox *>(u"generatie"_s)->activated(0);
        QTRY_VERIFY(!ecran->stare().incarca && ecran->stare().intrari.size() >= 3);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        QVERIFY(lista->model()->rowCount() >= 3);
        QCOMPARE(lista_fixture::titluri(lista).size(), ecran->listaFiltrata().size());
        auto *pdf = ecran->findChild<QPushButton *>(u"pdfVolum"_s);
        lista->vedere()->setFocus();
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        // Two steps down pass over the second row, so rows 0 and 2 are ticked and the button
        // counts 2. A tick that followed the movement would have taken row 1 as well.
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        const int id0 = idIntrare(ecran->listaFiltrata().at(0));
        const int id2 = idIntrare(ecran->listaFiltrata().at(2));
        QCOMPARE(ecran->stare().selectie, (QList<int>{id0, id2}));
        QCOMPARE(pdf->text(), u"PDF (2)"_s);
        QVERIFY(pdf->isEnabled());
        // Space on a ticked row takes the tick away. Row 0 stays ticked, so the lock below acts on
        // a row outside the selection.
        QTest::keyClick(lista->vedere(), Qt::Key_Space);
        QCOMPARE(ecran->stare().selectie, QList<int>{id0});

        QVERIFY(!intrareBlocata(ecran->listaFiltrata().at(2)));
        QVERIFY(lista_fixture::dinMeniu(lista, 2, u"Blochează (registru listat)"_s));
        // The menu locks its own row: the request holds the third entry alone, although the first
        // one is the one ticked.
        QTRY_COMPARE(server().last(u"blocheaza"_s).json.toObject().value(u"ids"_s).toArray(), QJsonArray{id2});
        // The list is read again after the lock, so the new state is looked for in the entry once
        // the loading has ended.
        QTRY_VERIFY(!ecran->stare().incarca && intrareBlocata(ecran->listaFiltrata().at(2)));
        QCOMPARE(lista->model()->rand(2).fond, QColor(0xFFEEEEEE));
        QCOMPARE(lista->model()->rand(2).actiuni.first().icon, u"lock"_s);
        // The reload must find the rows again: the keyboard stays on row 2, row 0 is still ticked
        // and row 2 is not.
        QCOMPARE(lista->randCurent(), 2);
        QVERIFY(*lista->model()->rand(0).bifa && !*lista->model()->rand(2).bifa);
        // Enter opens the entry's editor.
        const qsizetype pagini = routerProvider().stack().size();
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        // Opening is seen as one more page on the router's stack. The page is then taken off, so
        // the stack is left as it was found.
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        routerProvider().pop();
        // Unlock again, for the cases after this one.
        await(ApiService::instance().registruGimnazialBlocheaza({id2}, false));
    }

    // The request for deletion may go out only after the question is answered. Here the answer is
    // "Renunță", so the server must see nothing and the list must keep its length.
    void deleteAsksBeforeAnyRequest()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        const qsizetype inainte = ecran->stare().intrari.size();
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        const QRect primul = lista->vedere()->visualRect(lista->model()->index(0));
        // The card's actions are areas inside the row and not widgets of their own, so the click
        // goes to the view's viewport, at the middle of the area of action 2 out of 3, the delete.
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(primul, 3, 2).center());
        QMessageBox *box = asteaptaDialog(ecran.get(), u"confirmaStergereRegistru"_s);
        QVERIFY(box);
        QVERIFY(box->text().contains(u"registrul matricol gimnazial"_s));
        // The destructive answer is filled in the red the screen names.
        QVERIFY(box->findChild<QPushButton *>(u"confirmaSterge"_s)->styleSheet().contains(u"background: #f44336"_s));
        apasa(box, u"Renunță"_s);
        // Gives a request that might have been sent the time to end. The server's record is read
        // after that, otherwise the check could pass too early.
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QCOMPARE(server().last(u"sterge"_s).action, QString());
        QCOMPARE(ecran->stare().intrari.size(), inainte);
    }

    // The years and the list fail in place of the list; a refused delete or lock shows in red
    // and leaves the list as it was.
    void failuresShowTheirText()
    {
        // The years come first on opening, and the list is asked for once they are known. When
        // they fail, the list must not be requested at all.
        server().injectFault(u"ani"_s, test_fixture::fault(200, R"({"success":false,"message":"Ani indisponibili"})"));
        {
            RegistruGimnazialScreen ecran;
            ecran.show();
            QTRY_VERIFY(ecran.findChild<QLabel *>(u"eroareRegistru"_s)->isVisible());
            QVERIFY(ecran.findChild<QLabel *>(u"eroareRegistru"_s)->text().contains(u"Ani indisponibili"_s));
            QCOMPARE(server().count(u"lista"_s), 0);
        }

        auto ecran = deschideLista<RegistruGimnazialScreen>();
        // A copy of the entries, compared whole below, so that a changed field is noticed as well
        // as a missing row.
        const QList<QJsonObject> inainte = ecran->stare().intrari;
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaRegistru"_s);
        const QRect primul = lista->vedere()->visualRect(lista->model()->index(0));

        // This refusal carries no message, so the screen falls back on its own text. The lock
        // below is refused with a message, and there the server's text is shown.
        server().injectFault(u"sterge"_s, test_fixture::fault(200, R"({"success":false})"));
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(primul, 3, 2).center());
        QMessageBox *box = asteaptaDialog(ecran.get(), u"confirmaStergereRegistru"_s);
        QVERIFY(box);
        apasa(box, u"Șterge"_s);
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Eroare la ștergere."_s);
        QVERIFY(ecran->stare().intrari == inainte);

        server().injectFault(u"blocheaza"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Registru închis"})"));
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(primul, 3, 0).center());
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Registru închis"_s);
        // The one list request is the one made on opening. Neither refusal may set off a reload.
        QCOMPARE(server().count(u"lista"_s), 1);
        QVERIFY(ecran->stare().intrari == inainte);

        // Reloading a list that is already shown and failing must replace it with the error, not
        // leave the old rows as if they were current.
        server().injectFault(u"lista"_s, test_fixture::fault(200, R"({"success":false,"message":"Lista nu se poate citi"})"));
        QTest::mouseClick(ecran->findChild<QToolButton *>(u"reincarcaLista"_s), Qt::LeftButton);
        QTRY_VERIFY(ecran->findChild<QLabel *>(u"eroareRegistru"_s)->isVisible());
        QVERIFY(ecran->findChild<QLabel *>(u"eroareRegistru"_s)->text().contains(u"Lista nu se poate citi"_s));
    }

    // A refused refresh or import shows its text in red and frees the buttons; a template
    // that cannot be written says so after "Eroare export: ".
    void refusedRefreshImportAndUnwritableTemplate()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        auto *refresh = ecran->findChild<QPushButton *>(u"refresh"_s);
        QVERIFY(refresh);
        server().injectFault(u"refresh"_s, test_fixture::fault(200, R"({"success":false})"));
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Eroare la împrospătare."_s);
        QTRY_VERIFY(!ecran->stare().ocupat && refresh->isEnabled());
        // The progress text must go together with the busy state, also when the refresh is refused
        // at its first step.
        QVERIFY(ecran->stare().progres.isEmpty());
        QCOMPARE(server().count(u"ani"_s), 1); // nothing after the refused refresh

        platform::FakeFileDialogs fisiere;
        // The one answer queued here stands for the file that the user picks, so no real dialog
        // opens. The import is refused by the server, after the file has been chosen.
        fisiere.openAnswers.append({platform::PickedFile{u"/tmp/b.xlsx"_s, u"b.xlsx"_s, QByteArray("PK\x03\x04")}});
        ecran->setFileDialogs(&fisiere);
        server().injectFault(u"import_borderou"_s, test_fixture::fault(200, R"({"success":false})"));
        // Counted before the import and compared after it, since a refused import has changed
        // nothing worth reloading.
        const int liste = server().count(u"lista"_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"importBorderou"_s), Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Eroare la import borderou."_s);
        QTRY_VERIFY(!ecran->stare().ocupat && refresh->isEnabled());
        QCOMPARE(server().count(u"lista"_s), liste);
        // The fake is declared after the screen and so is destroyed before it. The screen must not
        // keep a pointer to it.
        ecran->setFileDialogs(nullptr);

        QTemporaryDir acasa;
        // Must match the name the screen gives the template, which ends in the chosen generation.
        // For 2026 it is "borderou_diplome_gimnaziu_2026.xlsx".
        const QString nume = u"borderou_diplome_gimnaziu_"_s + QString::number(*ecran->stare().generatie) + u".xlsx"_s;
        // a folder where the file should go: not writable even for root
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads/"_s + nume));
        // Moves the user's folders under the temporary one, so "Downloads" is the folder prepared
        // above and the real one is not written to. The guard sets it back even when a check ends
        // the case early.
        platform::setUserFoldersRootForTests(acasa.path());
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        m_deschise.clear();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"sablonBorderou"_s), Qt::LeftButton);
        QTRY_VERIFY(snackRegistru(ecran.get()).startsWith(u"Eroare export: "_s));
        QVERIFY(snackRegistru(ecran.get()).contains(nume));
        QVERIFY(m_deschise.isEmpty());
        // Once it can be written, the notice names it by its full path.
        QVERIFY(QDir(acasa.path()).rmdir(u"Downloads/"_s + nume));
        // The same button is pressed again on the same screen, which shows that the failed export
        // did not leave it stuck.
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"sablonBorderou"_s), Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Șablon borderou salvat: "_s
                                                     + QDir::toNativeSeparators(QDir(acasa.path()).filePath(u"Downloads/"_s + nume)));
        QCOMPARE(m_deschise.size(), 1);
    }


    // Locks one entry, runs the refresh and checks from two sides that the entry was passed over:
    // the summary counts it, and no archive request carries its CNP.
    void refreshSkipsLockedEntriesAndSummarises()
    {
        auto ecran = deschideLista<RegistruGimnazialScreen>();
        const int id = idIntrare(ecran->stare().intrari.first());
        const QString cnpBlocat = ecran->stare().intrari.first().value(u"cnp"_s).toString();
        // The lock goes through the service, behind the screen's back. The refresh has to go by
        // what the server knows and not by the row on the screen, which was loaded as unlocked.
        await(ApiService::instance().registruGimnazialBlocheaza({id}, true));
        ecran->findChild<QPushButton *>(u"refresh"_s)->click();
        // The busy state must first be seen to begin. Otherwise the wait for its end could pass
        // before the refresh had started.
        QTRY_VERIFY(ecran->stare().ocupat);
        QTRY_VERIFY_WITH_TIMEOUT(!ecran->stare().ocupat, 20000);
        const QString rezumat = snackRegistru(ecran.get());
        QVERIFY2(rezumat.contains(u"1 blocați (neatinși)"_s), qPrintable(rezumat));
        QVERIFY2(rezumat.contains(u" sărite"_s), qPrintable(rezumat));
        // No archive was asked for the locked entry.
        int arhive = 0;
        for (const demo::RecordedRequest &r : server().requests()) {
            if (r.action == u"fm_brute_data") {
                ++arhive;
                QVERIFY(r.query.queryItemValue(u"cnp"_s) != cnpBlocat);
            }
        }
        // Without any archive request the loop above would have compared nothing, and the case
        // would pass without proving a thing.
        QVERIFY(arhive > 0);
        // Unlocks the entry for the cases after this one.
        await(ApiService::instance().registruGimnazialBlocheaza({id}, false));
    }

    // With the first line of the generation box chosen there is no graduation year to import for.
    // The button must answer with the notice and send nothing.
    void importNeedsAGeneration()
    {
        auto ecran = deschideLista<RegistruLicealScreen>();
        Q_EMIT ecran->findChild<QComboBox *>(u"generatie"_s)->activated(0);
        QTRY_VERIFY(!ecran->stare().incarca);
        ecran->findChild<QPushButton *>(u"importBorderou"_s)->click();
        QTRY_COMPARE(snackRegistru(ecran.get()), u"Selectați anul de absolvire."_s);
        QCOMPARE(server().last(u"import_borderou"_s).action, QString());
    }

    // An unreadable stored situation is shown as far as it reads, with a warning; saving
    // an untouched page sends nothing, a changed field goes alone, a changed table asks.
    void editorSendsOnlyChangesAndGuardsAnUnreadableSituation()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.first());
        // The second element of the list is a bare 7 where an object is expected. The editor keeps
        // the readable row and marks the situation as incomplete, which gives one row and the
        // visible warning.
        awaitVoid(ApiService::instance().registruGimnazialSave(
            {{u"id"_s, id}, {u"note_anuale_json"_s, uR"({"discipline":[{"disc":"Română","5":"9"},7]})"_s}}));
        // The save that prepared the entry is itself a "save" request, so it is cleared before the
        // editor's own requests are counted.
        server().clearRequests();
        RegistruGimnazialEditorScreen ecran(id);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        QCOMPARE(ecran.stare().sit.size(), 1);
        QVERIFY(!ecran.stare().sitCompleta);
        QVERIFY(ecran.findChild<QLabel *>(u"avertismentSituatie"_s)->isVisible());
        // A long label that wraps keeps its field level with the fields beside it.
        const auto sus = [&ecran](const QString &cheie) {
            const QLineEdit *camp = ecran.findChild<QLineEdit *>(u"camp_"_s + cheie);
            // The positions are mapped to the screen because each field's own y() is relative to
            // its parent, and fields may have different parents.
            return camp->mapTo(&ecran, QPoint(0, 0)).y();
        };
        QTRY_COMPARE(sus(u"elib_diploma_serie"_s), sus(u"elib_diploma_nr"_s));
        QCOMPARE(sus(u"elib_diploma_nr"_s), sus(u"elib_diploma_data"_s));

        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QCOMPARE(server().last(u"save"_s).action, QString());

        auto *pagina = ecran.findChild<QLineEdit *>(u"camp_pagina"_s);
        // The keys are added to what the field holds, so the exact "12 " expected below also says
        // that the entry had no page yet.
        QTest::keyClicks(pagina, u"12 "_s);
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(server().last(u"save"_s).action, u"save"_s);
        // Sent as typed, trailing blank included; the unchanged table is not re-sent.
        QCOMPARE(server().last(u"save"_s).json.toObject(), (QJsonObject{{u"id"_s, id}, {u"pagina"_s, u"12 "_s}}));
    }

    // The stored text is not JSON at all, so no row can be read from it. Saving a new row would
    // overwrite it, and this is why the editor asks first. The first answer is "Renunță" and sends
    // nothing, the second is "Salvează" and sends the row.
    void editorAsksBeforeReplacingAnUnreadableSituation()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.last());
        awaitVoid(ApiService::instance().registruGimnazialSave({{u"id"_s, id}, {u"note_anuale_json"_s, u"{stricat"_s}}));
        server().clearRequests();
        RegistruGimnazialEditorScreen ecran(id);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        QVERIFY(ecran.stare().sit.isEmpty());
        ecran.findChild<QPushButton *>(u"randNou"_s)->click();
        QTest::keyClicks(ecran.findChildren<QLineEdit *>(u"sit_disc"_s).first(), u"Istorie"_s);
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QMessageBox *box = asteaptaDialog(&ecran, u"confirmaSuprascriere"_s);
        QVERIFY(box);
        apasa(box, u"Renunță"_s);
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QCOMPARE(server().last(u"save"_s).action, QString());
        // Giving up does not count as an answer for later: the same question has to come back at
        // the next save, with the typed row still in place.
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        box = asteaptaDialog(&ecran, u"confirmaSuprascriere"_s);
        QVERIFY(box);
        apasa(box, u"Salvează"_s);
        QTRY_COMPARE(server().last(u"save"_s).action, u"save"_s);
        const QString trimis = server().last(u"save"_s).json.toObject().value(u"note_anuale_json"_s).toString();
        // The raw text is compared, not a parsed object, so the order of the keys is checked too:
        // "disc" leads the row.
        QVERIFY2(trimis.startsWith(u"{\"discipline\":[{\"disc\":\"Istorie\""_s), qPrintable(trimis));
    }

    // A failed load fills the page; a refused save or a failed archive fetch keeps the page
    // open with everything typed.
    void editorFailuresKeepWhatWasTyped()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.first());
        // The first editor takes this reply and shows the error in place of the page. The one
        // opened after the block loads normally.
        server().injectFault(u"get"_s, test_fixture::fault(200, R"({"success":false})"));
        {
            RegistruGimnazialEditorScreen ecran(id);
            ecran.show();
            QTRY_VERIFY(!ecran.stare().incarca);
            QCOMPARE(ecran.findChild<QLabel *>(u"eroareEditor"_s)->text(), u"Eroare la citire."_s);
            QVERIFY(ecran.findChild<QLabel *>(u"eroareEditor"_s)->isVisible());
        }

        RegistruGimnazialEditorScreen ecran(id);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        // A copy taken before anything fails. The archive fetch at the end must leave the table
        // equal to it, although the replacement was confirmed.
        const auto situatie = ecran.stare().sit;
        auto *pagina = ecran.findChild<QLineEdit *>(u"camp_pagina"_s);
        pagina->setFocus();
        // Selects what the field holds, so that the typed "127" replaces it instead of being added
        // to it.
        QTest::keyClick(pagina, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pagina, u"127"_s);
        const QString tastat = pagina->text();
        server().injectFault(u"save"_s, test_fixture::fault(200, R"({"success":false})"));
        QTest::mouseClick(ecran.findChild<QToolButton *>(u"salveazaRegistru"_s), Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(&ecran), u"Eroare la salvare."_s);
        QTRY_VERIFY(ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->isEnabled());
        // A reload after the refused save would bring back the stored page number and lose the
        // typed one.
        QCOMPARE(pagina->text(), tastat);
        QVERIFY(ecran.isVisible());

        // The refusal comes after 300 ms, which leaves time to see the ring and the disabled
        // button before they go back.
        server().injectFault(u"fm_brute_data"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Arhiva nu răspunde"})", 300));
        auto *aduce = ecran.findChild<QPushButton *>(u"aduceSituatia"_s);
        QTest::mouseClick(aduce, Qt::LeftButton);
        apasa(asteaptaDialog(&ecran, u"confirmaInlocuire"_s), u"Înlocuiește"_s);
        // While bringing, a white ring stands in the button's icon.
        QTRY_VERIFY(aduce->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!aduce->isEnabled());
        QTRY_COMPARE(snackRegistru(&ecran), u"Arhiva nu răspunde"_s);
        QTRY_VERIFY(aduce->isEnabled());
        QVERIFY(!aduce->findChild<QWidget *>(u"inelProgres"_s));
        // The rows are replaced only by an archive that has arrived, not at the moment when the
        // question is answered.
        QCOMPARE(ecran.stare().sit, situatie);
    }

    // Goes through the question twice. Refused, it leaves the table as it was and asks the archive
    // for nothing that changes it; accepted from the keyboard, it fetches by the entry's CNP and
    // fills the table.
    void editorBringsTheSituationAfterAsking()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.first());
        RegistruGimnazialEditorScreen ecran(id);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        // The question is about replacing rows, so the case needs a table that already has some.
        QVERIFY(!ecran.stare().sit.isEmpty());
        const auto inainte = ecran.stare().sit;
        ecran.findChild<QPushButton *>(u"aduceSituatia"_s)->click();
        QMessageBox *box = asteaptaDialog(&ecran, u"confirmaInlocuire"_s);
        QVERIFY(box);
        // Replacing what the table holds is filled, not red, and never the button Enter presses.
        QVERIFY(!box->findChild<QPushButton *>(u"confirma"_s)->isDefault());
        QCOMPARE(box->findChild<QPushButton *>(u"confirma"_s)->property("role").toString(), QString());
        apasa(box, u"Renunță"_s);
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QCOMPARE(ecran.stare().sit, inainte);
        server().clearRequests();
        // Pressed from the keyboard, the focus stands on it.
        ecran.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus can be checked only in an active window. The same wait is repeated after the
        // dialog has closed.
        QVERIFY(QTest::qWaitForWindowActive(&ecran));
        auto *aduce = ecran.findChild<QPushButton *>(u"aduceSituatia"_s);
        aduce->setFocus();
        QTest::keyClick(aduce, Qt::Key_Space);
        apasa(asteaptaDialog(&ecran, u"confirmaInlocuire"_s), u"Înlocuiește"_s);
        QTRY_VERIFY(snackRegistru(&ecran).startsWith(u"Situația școlară adusă din catalog: "_s));
        // The archive must be asked for the pupil whose entry is open, so the CNP sent is compared
        // with the one in the loaded entry.
        QCOMPARE(server().last(u"fm_brute_data"_s).query.queryItemValue(u"cnp"_s),
                 ecran.stare().intrare.value(u"cnp"_s).toString());
        // The table drawn anew leaves the focus back on the button, not in the table.
        ecran.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ecran));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aduce));
    }

    // A mark or number holding a mistyped figure is named as typed: the reason under the field
    // at once, and "Salvează" sends nothing while it stands, naming the field; any other text,
    // words included, is sent as typed.
    void editorChecksMarksAndNumbersAsTyped_data()
    {
        // Each row gives a field's key, a mistyped value, the label and the reason to be shown,
        // then a value that must be accepted and sent unchanged.
        QTest::addColumn<bool>("liceal");
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("gresit");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("motiv");
        QTest::addColumn<QString>("corect");
        // "8x" joins a digit and a letter in one word and is refused. "Scutit" has no digit at
        // all, so it passes as a word even in a field meant for marks.
        QTest::newRow("a BAC mark") << true << u"bac_nota_ea"_s << u"8x"_s << u"Nota Ea"_s
                                    << u"„8x” amestecă cifre cu litere."_s << u"Scutit"_s;
        QTest::newRow("the digital points") << true << u"comp_digitale_puncte"_s << u"1O"_s << u"Puncte"_s
                                            << u"„1O” amestecă cifre cu litere."_s << u"10"_s;
        QTest::newRow("the generation's year") << false << u"an_absolvire"_s << u"2O26"_s
                                               << u"Anul generației (listare)"_s
                                               << u"„2O26” amestecă cifre cu litere."_s << u"2026"_s;
        // "1O" is the digit 1 with the letter O and is refused. "12 bis" has digits and letters
        // too, but in separate words, so it passes: the rule is about mixing them inside one word.
        QTest::newRow("the page") << false << u"pagina"_s << u"1O"_s << u"Pagina"_s
                                  << u"„1O” amestecă cifre cu litere."_s << u"12 bis"_s;
    }
    // Types the wrong value, checks the reason beside the field and the refused save, then types
    // the right value into the same field and checks that it is sent.
    void editorChecksMarksAndNumbersAsTyped()
    {
        QFETCH(bool, liceal);
        QFETCH(QString, cheie);
        QFETCH(QString, gresit);
        QFETCH(QString, eticheta);
        QFETCH(QString, motiv);
        QFETCH(QString, corect);
        const QList<QJsonObject> intrari = await(liceal ? ApiService::instance().registruLicealLista()
                                                        : ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.at(1));
        std::unique_ptr<QWidget> ecran;
        if (liceal)
            ecran = std::make_unique<RegistruLicealEditorScreen>(id);
        else
            ecran = std::make_unique<RegistruGimnazialEditorScreen>(id);
        ecran->resize(1000, 800);
        ecran->show();
        // The cast relies on both editors built above deriving from RegistruEditorScreen, whose
        // state is all that is needed here.
        auto *editor = static_cast<RegistruEditorScreen *>(ecran.get());
        QTRY_VERIFY(!editor->stare().incarca);
        auto *camp = ecran->findChild<QLineEdit *>(u"camp_"_s + cheie);
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, gresit);
        // The label with the reason is found by the field's own name followed by "_eroare", so
        // field and label must keep this pair of names.
        auto *langa = ecran->findChild<QLabel *>(u"camp_"_s + cheie + u"_eroare"_s);
        QVERIFY(langa && langa->isVisible());
        QCOMPARE(langa->text(), motiv);
        server().clearRequests();
        ecran->findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        // The notice puts the label in front of the reason, as in "Pagina: „1O” amestecă cifre cu
        // litere.", since the notice stands away from the field.
        QTRY_COMPARE(snackRegistru(ecran.get()), eticheta + u": "_s + motiv);
        QCOMPARE(server().last(u"save"_s).action, QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(camp));

        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, corect);
        // The reason goes while typing, before any save, as soon as the text is acceptable.
        QVERIFY(!langa->isVisible());
        ecran->findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(cheie).toString(), corect);
    }

    // A class-year value that holds no average and no qualifier is marked in its cell and named
    // under the table; "Salvează" sends nothing while it stands.
    void editorChecksTheSituationAsTyped()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        RegistruGimnazialEditorScreen ecran(idIntrare(intrari.at(2)));
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        // The case needs a cell in the first row, so a row is added when the entry has no
        // situation stored.
        if (ecran.stare().sit.isEmpty())
            ecran.findChild<QPushButton *>(u"randNou"_s)->click();
        QLineEdit *celula = nullptr;
        // The cells of a column share one object name, and the row is told by the "rand" property.
        // The loop picks the fifth-class cell of row 0.
        for (QLineEdit *e : ecran.findChildren<QLineEdit *>(u"sit_5"_s))
            if (e->property("rand").toInt() == 0)
                celula = e;
        QVERIFY(celula);
        const QString disc = ecran.stare().sit.first().value(u"disc"_s).trimmed();
        // The name used in the message: the subject when the row has one, otherwise the row's
        // number counted from 1, so row 0 is "Rândul 1".
        const QString numit = disc.isEmpty() ? u"Rândul 1"_s : disc;
        auto *linie = ecran.findChild<QLabel *>(u"greseliSituatie"_s);
        // Qualifiers in either case, an average with a comma, an abbreviation with its full stop
        // and a plain 0 must raise no error. Ctrl+A before the typing makes the new text replace
        // the previous one.
        for (const QString &bun : {u"FB"_s, u"9,50"_s, u"abs."_s, u"fb"_s, u"0"_s, QString()}) {
            celula->setFocus();
            QTest::keyClick(celula, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(celula, bun);
            QVERIFY2(!linie->isVisible(), qPrintable(bun));
            QVERIFY(!celula->property("error").toBool());
        }
        // The last round of the loop leaves the cell's text selected, so the typing replaces it.
        QTest::keyClicks(celula, u"1O"_s);
        const QString motiv = u"„1O” amestecă cifre cu litere."_s;
        QVERIFY(celula->property("error").toBool());
        // The reason is also the cell's accessible description, so a screen reader can tell it
        // where sight would use the mark on the cell.
        QCOMPARE(celula->accessibleDescription(), motiv);
        QVERIFY(linie->isVisible());
        QCOMPARE(linie->text(), numit + u", clasa a V-a: "_s + motiv);
        server().clearRequests();
        // The focus is moved away first. Only so can the check below show that the refused save
        // brought it back to the wrong cell.
        ecran.findChild<QLineEdit *>(u"camp_pagina"_s)->setFocus();
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(snackRegistru(&ecran), linie->text());
        QCOMPARE(server().last(u"save"_s).action, QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(celula));

        // The archive's word saves as it stands.
        QTest::keyClick(celula, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(celula, u"Scutit"_s);
        QVERIFY(!linie->isVisible());
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(server().last(u"save"_s).action, u"save"_s);
        const QString trimis = server().last(u"save"_s).json.toObject().value(u"note_anuale_json"_s).toString();
        // The value must be stored under the key of its class year, here "5", and as the text that
        // was typed.
        QVERIFY2(trimis.contains(u"\"5\":\"Scutit\""_s), qPrintable(trimis));
        // Empties the stored situation again, so that the word typed here does not reach the cases
        // after this one.
        awaitVoid(ApiService::instance().registruGimnazialSave(
            {{u"id"_s, idIntrare(intrari.at(2))}, {u"note_anuale_json"_s, QString()}}));
    }

    // The red button removes its row at once, values and all, with no question; the focus
    // stands in the row that took its place. Nothing reaches the server before "Salvează".
    void editorRemovesARowAtOnce()
    {
        const QList<QJsonObject> intrari = await(ApiService::instance().registruGimnazialLista());
        const int id = idIntrare(intrari.at(3));
        // Two known rows with different subjects, so that after the first is removed the second
        // can be recognised by its values.
        awaitVoid(ApiService::instance().registruGimnazialSave(
            {{u"id"_s, id},
             {u"note_anuale_json"_s, uR"({"discipline":[{"disc":"Română","5":"9"},{"disc":"Istorie","dif":"8"}]})"_s}}));
        RegistruGimnazialEditorScreen ecran(id);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarca);
        QCOMPARE(ecran.stare().sit.size(), 2);
        // The table's delete buttons, top to bottom (those of a table drawn before are gone).
        const auto sterge = [&ecran](int rand) {
            QList<QToolButton *> butoane = ecran.findChildren<QToolButton *>(u"stergeRand"_s);
            // The order in which findChildren() gives the buttons need not be the order on the
            // screen, so they are sorted by their height in the table. After that the index is the
            // row's number.
            std::sort(butoane.begin(), butoane.end(), [](QToolButton *a, QToolButton *b) { return a->y() < b->y(); });
            QTest::mouseClick(butoane.at(rand), Qt::LeftButton);
        };
        const int inainte = int(ecran.stare().sit.size());
        // Copied before the removal, since the row's place in the list changes from 1 to 0 and its
        // values must come along unchanged.
        const RandSituatieAnuala doilea = ecran.stare().sit.at(1);
        server().clearRequests();
        sterge(0);
        QVERIFY(!ecran.findChild<QMessageBox *>(u"confirmaStergereRand"_s));
        QCOMPARE(server().last(u"save"_s).action, QString());
        QCOMPARE(int(ecran.stare().sit.size()), inainte - 1);
        QCOMPARE(ecran.stare().sit.first(), doilea);
        QWidget *focus = QApplication::focusWidget();
        // The focus may arrive after the table is drawn again, so it is polled for. It has to
        // stand in the subject cell whose "rand" is 0, the row that moved up.
        QTRY_VERIFY((focus = QApplication::focusWidget()) && focus->objectName() == u"sit_disc"
                    && focus->property("rand").toInt() == 0);

        // The second removal is of the last row, where no row comes up from below. One row is
        // added and taken off, so the count returns to 1.
        ecran.findChild<QPushButton *>(u"randNou"_s)->click();
        sterge(int(ecran.stare().sit.size()) - 1);
        QCOMPARE(int(ecran.stare().sit.size()), inainte - 1);
        QVERIFY(!ecran.findChild<QMessageBox *>(u"confirmaStergereRand"_s));
        // Saved, the removed row is gone from what the server keeps.
        ecran.findChild<QToolButton *>(u"salveazaRegistru"_s)->click();
        QTRY_COMPARE(server().last(u"save"_s).action, u"save"_s);
        const QString trimis = server().last(u"save"_s).json.toObject().value(u"note_anuale_json"_s).toString();
        // Both halves are needed: the first subject must be gone, and the second must still be
        // sent, so that an emptied table would not pass.
        QVERIFY2(!trimis.contains(u"Română"_s) && trimis.contains(u"Istorie"_s), qPrintable(trimis));
    }

    // A failed load shows "Eroare: " and its text; pupils whose archives all fail give no file.
    void bulkRegisterFailures()
    {
        // The list holds a number where a pupil's object is expected. The reply itself is a
        // success, so the failure comes from reading it.
        server().injectFault(u"registru_elevi"_s, test_fixture::fault(200, R"({"elevi":[1]})"));
        RegistruMatricolScreen ecran;
        ecran.show();
        QTest::mouseClick(ecran.findChild<QPushButton *>(u"incarcaElevii"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran.stare().incarca && !ecran.stare().eroare.isEmpty());
        auto *eroare = ecran.findChild<QLabel *>(u"eroareRegistruMatricol"_s);
        // The label is built from the state's text, and the check after it makes sure that no
        // "Exception: " prefix is left in what the user reads.
        QCOMPARE(eroare->text(), u"Eroare: "_s + ecran.stare().eroare);
        QVERIFY(eroare->isVisible());
        QVERIFY(!ecran.stare().eroare.startsWith(u"Exception: "_s));

        // The first pupil has "x" for a CNP and is passed over without a request. The second one's
        // CNP is used, but the archive refuses it. With no pupil left, no file is made.
        const QJsonArray elevi{QJsonObject{{u"nume"_s, u"Fără CNP"_s}, {u"cnp"_s, u"x"_s}, {u"clasa"_s, u"a V-a A"_s}},
                               QJsonObject{{u"nume"_s, u"Fără arhivă"_s}, {u"cnp"_s, u"5110314405017"_s},
                                           {u"clasa"_s, u"a V-a A"_s}}};
        server().injectFault(u"registru_elevi"_s,
                             test_fixture::fault(200, QJsonDocument(QJsonObject{{u"elevi"_s, elevi}}).toJson()));
        server().injectFault(u"fm_brute_data"_s, test_fixture::fault(200, R"({"success":false})"));
        QTest::mouseClick(ecran.findChild<QPushButton *>(u"incarcaElevii"_s), Qt::LeftButton);
        // Three conditions together: a load has succeeded, none is running, and the error of the
        // first attempt has been cleared by the second.
        QTRY_VERIFY(ecran.stare().incarcatOdata && !ecran.stare().incarca && ecran.stare().eroare.isEmpty());
        m_deschise.clear();
        QTest::mouseClick(ecran.findChild<QPushButton *>(u"genereazaRegistru"_s), Qt::LeftButton);
        QTRY_COMPARE(snackRegistru(&ecran), u"Nu s-au putut obține datele elevilor."_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        QCOMPARE(server().count(u"fm_brute_data"_s), 1); // the pupil without a CNP asks nothing
        QVERIFY(m_deschise.isEmpty());
    }

    // With 61 pupils the printout asks before it begins. Giving up must leave the archive unasked
    // and the screen ready for another try.
    void bulkRegisterAsksBeyondSixtyPupils()
    {
        QJsonArray elevi;
        // The pupils differ by name alone. Their numbers run from 0, so the last of the 61 is
        // "Elev 60".
        for (int i = 0; i < 61; ++i)
            elevi.append(QJsonObject{{u"nume"_s, QString(u"Elev "_s + QString::number(i))}, {u"cnp"_s, u"5110314405017"_s},
                                     {u"clasa"_s, u"a V-a A"_s}, {u"ciclu"_s, u"gim"_s}});
        server().injectFault(u"registru_elevi"_s,
                             test_fixture::fault(200, QJsonDocument(QJsonObject{{u"elevi"_s, elevi}}).toJson()));
        RegistruMatricolScreen ecran;
        ecran.show();
        ecran.findChild<QPushButton *>(u"incarcaElevii"_s)->click();
        QTRY_VERIFY(ecran.stare().incarcatOdata && !ecran.stare().incarca);
        QCOMPARE(ecran._filtrate().size(), 61);
        kit::ListaCarduri *lista = lista_fixture::lista(&ecran, u"eleviRegistru"_s);
        QCOMPARE(lista->model()->rowCount(), 61);
        // The last row also shows that the server's order is kept: sorted as text, the list would
        // end with "Elev 9".
        QCOMPARE(lista->model()->rand(60).titlu, u"Elev 60"_s);
        QCOMPARE(lista->model()->rand(60).subtitlu, u"CNP 5110314405017 • a V-a A"_s);
        ecran.findChild<QPushButton *>(u"genereazaRegistru"_s)->click();
        QMessageBox *box = asteaptaDialog(&ecran, u"registruMare"_s);
        QVERIFY(box);
        QVERIFY(box->text().startsWith(u"Ai 61 elevi."_s));
        apasa(box, u"Renunță"_s);
        QTRY_COMPARE(net::HttpClient::requestsInFlight(), 0);
        QCOMPARE(server().last(u"fm_brute_data"_s).action, QString());
        QVERIFY(!ecran.stare().genereaza);
    }
};

// Builds the application object and runs the cases. The generated moc file has to be included in
// this source, because the class with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(TstRegistruScreens)
#include "tst_registru_screens.moc"
