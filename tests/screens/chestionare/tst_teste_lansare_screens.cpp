/*
 * Drives the launches list, the new launch form, the row actions and the results screen with
 * simulated clicks and keys, then compares what is drawn with what the demo server received. Small
 * helpers find the visible list and its rows by title, members of the test class open screens and
 * wait for their loads, and the slots hold the cases. The slots depend on their order: a launch
 * created by lansareNoua is deleted by actiuniCard, which also renames another launch that the
 * report and workbook cases look for by its new title. Between cases init() resets navigation,
 * faults and recorded addresses, but not the launches kept on the server.
 */
#include "app/router_view.h"
#include "chestionare_clic.h"
#include "core/chestionare/satisfactie_api_provider.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "screens/chestionare/creare_lansare_screen.h"
#include "screens/chestionare/rezultate_lansare_screen.h"
#include "screens/chestionare/teste_lansare_screen.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "screens/chestionare/teste_pdf_preview_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/antet_grup_data.h"
#include "widgets/card_clic.h"
#include "widgets/delegat_insigna.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

using chestionare_test::clic;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::texte;

// The school tab chosen with the mouse, where it is drawn.
void alegeScoala(QTabBar *taburi, int index)
{
    // tabRect is in the tab bar's own coordinates, which is what mouseClick expects. The index
    // must be that of an existing tab, as any other gives an empty rectangle.
    QTest::mouseClick(taburi, Qt::LeftButton, {}, taburi->tabRect(index).center());
}

// The window is passed as the root instead of the screen, so the result is not limited to messages
// of one screen. Cases that compare the whole list with a single message depend on init() having
// deleted the earlier ones.
QStringList snackLansari(QWidget *host)
{
    return test_fixture::snackuri(host->window());
}

// The launches' list of the tab shown.
kit::ListaCarduri *listaLansari(QWidget *root)
{
    // More than one list can carry this object name. A widget on a hidden page is not visible, so
    // the pages behind the current tab are skipped.
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaLansari"_s))
        if (l->isVisible())
            return l;
    // cardLansare turns this null into -1 and titluriVizibile into an empty list, so both can be
    // polled while the page is still being built.
    return nullptr;
}

// The row of the launch of this title in the tab shown, or -1.
int cardLansare(QWidget *root, const QString &titlu)
{
    // A missing list and a missing title both give -1. A wait for a row to disappear therefore
    // needs the reload to be over first, as actiuniCard does with asteaptaLista.
    kit::ListaCarduri *l = listaLansari(root);
    return l ? lista_fixture::rand(l, titlu) : -1;
}

// Launch titles in the order of the rows, without the section headings, so a case can compare an
// exact list whatever date groups the launches fall into.
QStringList titluriVizibile(QWidget *root)
{
    QStringList out;
    if (kit::ListaCarduri *l = listaLansari(root))
        for (const kit::RandCard &r : l->model()->randuri())
            if (!r.titluSectiune)
                out << r.titlu;
    return out;
}

// Presses the row button of the launch of this title.
bool apasaLansare(QWidget *root, const QString &titlu, const QString &cheie)
{
    // The list and the row are looked up again on each call, so no row number is carried over a
    // reload.
    return lista_fixture::apasaActiune(listaLansari(root), cardLansare(root, titlu), cheie);
}

// The launch form's first class or pupil row whose title starts so, or -1.
int randCuText(CreareLansareScreen *form, const QString &inceput)
{
    // Only rows that have a tick state are compared, so a school heading with the same beginning
    // is never returned. The match is by prefix and the first one wins.
    const QList<kit::RandCard> &randuri = form->clase()->model()->randuri();
    for (qsizetype i = 0; i < randuri.size(); ++i)
        if (randuri.at(i).bifa && randuri.at(i).titlu.startsWith(inceput))
            return int(i);
    return -1;
}

// A row that is not there counts as unticked. Where the difference matters, check the row with
// randCuText first.
bool bifat(CreareLansareScreen *form, const QString &inceput)
{
    const int r = randCuText(form, inceput);
    // The dereference holds because randCuText returns only rows whose bifa has a value; the test
    // on r keeps -1 away from the model.
    return r >= 0 && *form->clase()->model()->rand(r).bifa;
}

// Flattens each pupil of the request to "cnp/clasa" in the order sent, so one comparison checks
// the pupils, the class given to each, their order and their number.
QStringList cnpuriTrimise(const QJsonValue &body)
{
    QStringList out;
    for (const QJsonValue &e : body.toObject().value(u"elevi_selectati"_s).toArray())
        out << e.toObject().value(u"cnp"_s).toString() + u'/' + e.toObject().value(u"clasa"_s).toString();
    return out;
}

} // namespace

// The launches list, the new launch, the card actions and the results, offscreen against the
// stand-in with the demo teacher. The slots run in order on one stand-in state.
class TstTesteLansareScreens final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Created in initTestCase after the login and destroyed in cleanupTestCase, while the opener
    // that captures this object is still installed.
    std::unique_ptr<RouterView> m_view;
    // Addresses handed to the system opener, in order. The opener set in initTestCase appends to
    // it and init() empties it, so each case counts from zero.
    QList<QUrl> m_deschise;

    demo::DemoServer &server() { return fixture.server; }
    QWidget *top() { return m_view->currentWidget(); }

    // Pushes a new list and waits until its load has ended. The result is null when the page on
    // top has another type; a wait that runs out is not reported here and shows up in the checks
    // of the caller.
    TesteLansareScreen *deschideLista()
    {
        routerProvider().pushPage([](QWidget *parent) { return new TesteLansareScreen(parent); });
        auto *ecran = qobject_cast<TesteLansareScreen *>(top());
        // The wait is for the end of the load, whether it succeeded or failed.
        // primaIncarcareEsuata relies on that, since it reads the error right after this returns.
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
        return ecran;
    }

    // Waits for a reload after an action and for its cards to be laid out.
    static bool asteaptaLista(TesteLansareScreen *ecran)
    {
        // Returns true at once when no load is running, so callers follow it with a retried check
        // on the row they need.
        return QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
    }

    // Opens the results the way a user does, by a click on the launch's row, then waits for the
    // load to end, with an error or without.
    RezultateLansareScreen *deschideRezultate(TesteLansareScreen *lista, const QString &titlu)
    {
        const int rand = cardLansare(lista, titlu);
        // Without the row nothing is clicked, and the caller's check on the pointer reports it.
        if (rand < 0)
            return nullptr;
        lista_fixture::clic(listaLansari(lista), rand);
        auto *ecran = qobject_cast<RezultateLansareScreen *>(top());
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->loading(); }, 5000);
        return ecran;
    }

    // The results of the launch of this title, opened from a new list's first tab.
    RezultateLansareScreen *rezultateDinLista(const QString &titlu)
    {
        TesteLansareScreen *lista = deschideLista();
        // The end of the load does not prove that the row is in a visible list yet, so the title
        // is waited for as well. Null is returned if either step fails.
        if (!lista || !QTest::qWaitFor([lista, titlu] { return cardLansare(lista, titlu) >= 0; }, 5000))
            return nullptr;
        return deschideRezultate(lista, titlu);
    }

    // A failed check returns from this helper only: the case is marked as failed, but its caller
    // goes on with the next line.
    static void confirmaMesaj(QWidget *root, const QString &nume)
    {
        auto *box = dialogDeschis<QMessageBox>(root, nume);
        QVERIFY2(box, qPrintable(nume));
        // The button is found by object name, so a change of its wording does not break the cases.
        QTest::mouseClick(box->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Comes first, so that standard locations asked for later lie in Qt's test directories and
        // not in the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Records the address and reports success, so nothing is opened on the desktop. The lambda
        // captures this object, which is why cleanupTestCase takes it out again.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise << url;
            return true;
        });
        // A year chip or an order stored by an earlier run would change what the first list shows,
        // and the cases expect the default view.
        platform::appSettings().remove(u"lansari_anii_trecuti"_s);
        platform::appSettings().remove(u"lansari_ordonare"_s);
        // The login has to finish before any screen asks the server for data. If it fails, Qt Test
        // runs none of the cases.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_view = std::make_unique<RouterView>(routerProvider());
        // A fixed size keeps the layout the same from run to run; clicks land on drawn positions
        // and column widths are compared with the viewport.
        m_view->resize(1000, 800);
        m_view->show();
    }

    void cleanupTestCase()
    {
        // The view goes first, so its screens are destroyed while the opener is still the
        // recording one.
        m_view.reset();
        platform::setUrlOpenerForTests({});
    }

    // Qt Test calls this before each slot, and before each data row of linkuriPdf too.
    void init()
    {
        // Drops a fault that the previous case set but did not use, which would otherwise hit a
        // request of this one. Launches created or renamed on the server stay.
        server().clearFaults();
        m_deschise.clear();
        // Comes before the pops because a case can end with a filled-in form still on the stack,
        // as lansareRefuzata does.
        test_fixture::renuntaLaModificari(m_view.get());
        while (routerProvider().canPop())
            routerProvider().pop();
        // A message of the case before may outlive it on the list that stays at the root.
        qDeleteAll(m_view->findChildren<kit::SnackBar *>());
        // Lets events posted by the pops and deletions run before the case starts looking at the
        // window.
        QCoreApplication::processEvents();
    }

    // A first load that fails is an error with a retry, never "Nicio lansare.".
    void primaIncarcareEsuata()
    {
        // Set before the list is opened, since opening it starts the load. The HTTP status is 200
        // with success false, so this is a refusal by the application and not a transport error.
        // The retry below expects the fault to be used up by one request.
        server().injectFault(u"get_trimiteri"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Serverul este ocupat."})"));
        TesteLansareScreen *ecran = deschideLista();
        QVERIFY(ecran);
        // value_or turns a missing error into an empty string, so the comparison fails with a
        // readable message instead of reading an empty optional.
        QCOMPARE(ecran->stare().eroare.value_or(QString()), u"Serverul este ocupat."_s);
        // Such widgets may exist behind the error; what matters is that none of them is shown.
        for (QWidget *gol : ecran->findChildren<QWidget *>(u"gol"_s))
            QVERIFY(!gol->isVisible());
        QPushButton *reincearca = nullptr;
        for (QPushButton *b : ecran->findChildren<QPushButton *>())
            if (b->isVisible() && b->text() == u"Reîncearcă"_s)
                reincearca = b;
        QVERIFY(reincearca);
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QVERIFY(asteaptaLista(ecran));
        QVERIFY(!ecran->stare().eroare);
        // This count ignores school and year: "Feedback", "Arii — 7A" and "Ecuații — 7A" make
        // three, although each tab shows just one of them under either year chip.
        QCOMPARE(ecran->stare().toate.size(), 3);
    }

    // Two schools as tabs, each with its own count; the current year is the highest "anull",
    // a launch without a year shows under both year chips, the password only when asked.
    void scoliAniSiParola()
    {
        TesteLansareScreen *ecran = deschideLista();
        QVERIFY(ecran);
        auto *taburi = ecran->findChild<TaburiScoli *>();
        QCOMPARE(taburi->tabBar()->count(), 2);
        QCOMPARE(ecran->stare().an, std::optional<int>(2025));
        // Retried because the cards can be laid out a little after the load has ended.
        QTRY_COMPARE(titluriVizibile(ecran), QStringList{u"Feedback"_s});
        alegeScoala(taburi->tabBar(), 1);
        QTRY_COMPARE(titluriVizibile(ecran), QStringList{u"Arii — 7A"_s});
        kit::ListaCarduri *l = listaLansari(ecran);
        const int arii = cardLansare(ecran, u"Arii — 7A"_s);
        // Reads the badges from the model on each call, so the retried check further down sees the
        // change made by the menu. The row number stays good until the year chip changes the list.
        const auto insigne = [l, arii] {
            QStringList out;
            for (const kit::InsignaCard &i : l->model()->rand(arii).insigne)
                out << i.text;
            return out;
        };
        // The mask is checked before the menu is used; otherwise the later check would also pass
        // with a password shown from the start.
        QVERIFY(insigne().contains(u"Parolă: ••••"_s));
        // The window's line led by a clock drawn as an icon, not a character.
        const kit::LinieCard fereastra = l->model()->rand(arii).linii.last();
        QCOMPARE(fereastra.icon, u"schedule"_s);
        QVERIFY(fereastra.text.contains(u" — "_s) && fereastra.text.at(0).isDigit());
        // The password shown from the row's menu, by the menu key.
        QVERIFY(lista_fixture::dinMeniu(l, arii, u"Arată parola"_s));
        QTRY_VERIFY(insigne().contains(u"Parolă: arii7"_s));
        saveScreenshot(top(), u"teste_lansare"_s);

        QVERIFY(lista_fixture::dinMeniu(l, arii, u"PDF martor"_s));
        QTRY_COMPARE(m_deschise.size(), 1);
        // The PDF link is a web address of the server, unlike the local file that excelSiRaport
        // opens.
        QCOMPARE(m_deschise.first().scheme(), u"http"_s);
        // The chip opens it too, with a click.
        const QList<kit::InsignaCard> cipuri = l->model()->rand(arii).insigne;
        QCOMPARE(cipuri.last().text, u"PDF martor"_s);
        QCOMPARE(cipuri.last().icon, u"picture_as_pdf"_s);
        QCOMPARE(cipuri.first().icon, u"people"_s);
        // The PDF chip is the last one, so its index is the number of chips minus one.
        QVERIFY(lista_fixture::clicPeInsigna(l, arii, int(cipuri.size()) - 1));
        // m_deschise is not cleared between the two ways of opening, so the second one brings the
        // count to two and must add the same address.
        QTRY_COMPARE(m_deschise.size(), 2);
        QCOMPARE(m_deschise.last(), m_deschise.first());

        QTest::mouseClick(ecran->findChild<QPushButton *>(u"aniiTrecuti"_s), Qt::LeftButton);
        QTRY_COMPARE(titluriVizibile(ecran), QStringList{u"Ecuații — 7A"_s});
        // A launch with a year shows it after the classes. "Feedback", checked below, has no year
        // and its line ends with the classes.
        QCOMPARE(listaLansari(ecran)->model()->rand(cardLansare(ecran, u"Ecuații — 7A"_s)).linii.at(0).text,
                 u"Clase: 7A • 2024-2025"_s);
        // The chip's choice is written to the settings, where it would also decide what a list
        // opened later shows.
        QVERIFY(platform::appSettings().value(u"lansari_anii_trecuti"_s).toBool());
        alegeScoala(taburi->tabBar(), 0);
        QTRY_COMPARE(titluriVizibile(ecran), QStringList{u"Feedback"_s});
        QCOMPARE(listaLansari(ecran)->model()->rand(cardLansare(ecran, u"Feedback"_s)).linii.at(0).text,
                 u"Clase: 8A, 8B"_s);
        // Besides checking this chip, the click puts the stored choice back, since later cases
        // look for launches of the current year.
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"anulCurent"_s), Qt::LeftButton);
        QVERIFY(!platform::appSettings().value(u"lansari_anii_trecuti"_s).toBool());
    }

    // A stored order that is none of the three groups by the launch date with no item ticked;
    // "După lucrări primite", chosen from the menu with the keys, drops the headings, puts the
    // most works first and is stored.
    void ordonare()
    {
        // Must be stored before the list is opened, because the case is about a list that starts
        // with an unknown order.
        platform::appSettings().setValue(u"lansari_ordonare"_s, u"altceva"_s);
        // The guard runs on an early return from a failed check too, so the order never leaks into
        // the next case.
        const auto inapoi = qScopeGuard([] { platform::appSettings().remove(u"lansari_ordonare"_s); });
        TesteLansareScreen *ecran = deschideLista();
        QVERIFY(ecran);
        alegeScoala(ecran->findChild<TaburiScoli *>()->tabBar(), 1);
        QTRY_VERIFY(listaLansari(ecran) && !titluriVizibile(ecran).isEmpty());
        // Counts the section headings of the visible list. It reads the list without a null check,
        // so the wait above has to succeed before the first call.
        const auto antete = [ecran] {
            int n = 0;
            for (const kit::RandCard &r : listaLansari(ecran)->model()->randuri())
                n += r.titluSectiune ? 1 : 0;
            return n;
        };
        QVERIFY(antete() > 0);
        QToolButton *sortare = nullptr;
        // The name alone is not enough to pick the button: the visible one belongs to the tab
        // shown.
        for (QToolButton *b : ecran->findChildren<QToolButton *>(u"ordonare"_s))
            if (b->isVisible())
                sortare = b;
        QVERIFY(sortare);
        for (const QAction *a : sortare->menu()->actions())
            QVERIFY(!a->isChecked());
        // The menu runs its own loop while open: it is worked from a timer.
        QTimer pas;
        // Fires every 20 ms and does nothing until a menu is the active popup. The timer is also
        // the context object, so the connection ends with it.
        QObject::connect(&pas, &QTimer::timeout, &pas, [&pas] {
            auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!m)
                return;
            // Stopped before the keys are sent, so a later tick cannot press them a second time.
            pas.stop();
            // With no item current the first Down goes to item one and the third to item three,
            // which Return then chooses. Moving the items in the menu means changing this count.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Return);
        });
        // Started before the click, because mouseClick does not return until the menu has closed.
        pas.start(20);
        QTest::mouseClick(sortare, Qt::LeftButton, {}, sortare->rect().center());
        QTRY_COMPARE(platform::appSettings().value(u"lansari_ordonare"_s).toString(), u"lucrari"_s);
        QTRY_COMPARE(antete(), 0);
        // Starts at the largest int so that the first launch passes whatever its count. After that
        // no count may exceed the one before it: 5, 3, 3 passes and 3, 5 fails.
        int inainte = std::numeric_limits<int>::max();
        for (const Trimitere &t : ecran->stare().filtrate) {
            QVERIFY(t.nr_lucrari_trimise <= inainte);
            inainte = t.nr_lucrari_trimise;
        }
    }

    // The empty form stops at the first check; then a test goes to two classes of two
    // schools, one pupil unticked and one shared, and shows under "Astăzi".
    void lansareNoua()
    {
        TesteLansareScreen *lista = deschideLista();
        QVERIFY(lista);
        apasa(lista, u"lanseazaChestionar"_s);
        auto *form = qobject_cast<CreareLansareScreen *>(top());
        QVERIFY(form);
        QTRY_VERIFY(!form->stare().loadingClase);
        // Drops the requests made while the screens loaded, so the counts below concern only the
        // press that follows.
        server().clearRequests();
        apasa(form, u"lanseaza"_s);
        // The whole list of messages is compared, so the form has to stop at the missing
        // questionnaire and not go on to report the title or the classes as well.
        QTRY_COMPARE(snackLansari(form), QStringList{u"Selectează un chestionar"_s});
        QCOMPARE(server().count(u"lansare_chestionar"_s), 0);

        QWidget *cutie = form->findChild<QWidget *>(u"cutieChestionar"_s);
        QTest::mouseClick(cutie, Qt::LeftButton, {}, cutie->rect().center());
        auto *picker = qobject_cast<SelecteazaChestionarScreen *>(top());
        QVERIFY(picker);
        QTRY_VERIFY(!picker->loading());
        test_fixture::tasteaza(picker->findChild<QLineEdit *>(u"cautare"_s), u"ecuații"_s);
        // The text typed starts with a small letter and the title with a capital, so the search
        // has to ignore case.
        QCOMPARE(picker->afisate().size(), 1);
        QCOMPARE(texte(picker, u"numar"_s), QStringList{u"1 chestionare disponibile"_s});
        // Chosen by keys: Enter on the list's row.
        kit::ListaCarduri *chestionare = picker->lista();
        QCOMPARE(lista_fixture::titluri(chestionare), QStringList{u"Ecuații de gradul I"_s});
        QVERIFY(lista_fixture::subtitluri(chestionare).at(0).contains(u" întrebări • "_s));
        QTRY_VERIFY(chestionare->vedere()->isVisible());
        // The key goes to the view inside the list, which needs the focus and a current row before
        // Return can choose anything.
        chestionare->vedere()->setFocus();
        chestionare->setRandCurent(0);
        QTest::keyClick(chestionare->vedere(), Qt::Key_Return);
        // The picker closes itself and gives way to the same form object, which stayed alive
        // beneath it.
        QTRY_COMPARE(top(), form);
        QCOMPARE(form->stare().chestionar->titlu, u"Ecuații de gradul I"_s);

        // The spaces at both ends are deliberate input: the request checked below must carry the
        // title without them.
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"titlu"_s), u"  Ecuații — două școli "_s);
        QCOMPARE(form->findChild<QLineEdit *>(u"parola"_s)->echoMode(), QLineEdit::Password);
        kit::ListaCarduri *clase = form->clase();
        QVERIFY(randCuText(form, u"7A"_s) >= 0 && randCuText(form, u"8A"_s) >= 0);
        QVERIFY(clase->model()->rand(0).titluSectiune);   // the first school's heading
        // A class's name over its number of pupils.
        QCOMPARE(clase->model()->rand(randCuText(form, u"7A"_s)).titlu, u"7A"_s);
        QVERIFY(clase->model()->rand(randCuText(form, u"7A"_s)).subtitlu.endsWith(u" elevi"_s));
        // Ticking a class starts a request for its pupils. Their rows appear only after the
        // answer, hence the retried wait on the next line.
        QVERIFY(lista_fixture::bifeaza(clase, randCuText(form, u"7A"_s)));
        QTRY_VERIFY(randCuText(form, u"Stan Vlad"_s) >= 0);
        // Pupils arrive ticked, so the case has to untick the one it wants to leave out.
        QVERIFY(bifat(form, u"Stan Vlad"_s));
        QCOMPARE(clase->model()->rand(randCuText(form, u"Stan Vlad"_s)).nivel, 1);
        // 8A ticked by keys: its row made current, then Space.
        clase->vedere()->setFocus();
        // The row of 8A is looked up only now, since the pupils inserted under 7A may have moved
        // it.
        clase->setRandCurent(randCuText(form, u"8A"_s));
        QTest::keyClick(clase->vedere(), Qt::Key_Space);
        QTRY_VERIFY(randCuText(form, u"Marin Radu"_s) >= 0);
        QVERIFY(lista_fixture::bifeaza(clase, randCuText(form, u"Stan Vlad"_s)));
        QVERIFY(!bifat(form, u"Stan Vlad"_s));
        // Three is also what the request carries: two pupils under 8A and one under 7A. The pupil
        // enrolled in both classes is counted once.
        QCOMPARE(texte(form, u"numarElevi"_s), QStringList{u"3 elevi selectați"_s});
        saveScreenshot(top(), u"teste_lansare_noua"_s);
        apasa(form, u"lanseaza"_s);
        QTRY_COMPARE(top(), lista);
        const QJsonObject body = server().last(u"lansare_chestionar"_s).json.toObject();
        // The school sorted first gives the shared pupil its class.
        QCOMPARE(cnpuriTrimise(body), (QStringList{u"6100101000022/8A"_s, u"5100101000055/8A"_s,
                                                   u"5100101000011/7A"_s}));
        QCOMPARE(body.value(u"titlu_afisat"_s).toString(), u"Ecuații — două școli"_s);
        // The case never touches this option, so this is the form's default, sent as the number 1
        // and not as true.
        QCOMPARE(body.value(u"o_singura_incercare"_s).toInt(), 1);
        // Both classes are sent even though the shared pupil is listed under only one of them.
        QCOMPARE(body.value(u"clase"_s).toArray().size(), 2);
        // This is the list opened at the start, so the new launch can appear only if that list
        // reloads after the form closes.
        QTRY_VERIFY(asteaptaLista(lista) && cardLansare(lista, u"Ecuații — două școli"_s) >= 0);
        QStringList antete;
        for (const kit::RandCard &r : listaLansari(lista)->model()->randuri())
            if (r.titluSectiune)
                antete << r.titlu;
        // Upper case on both sides makes the check independent of how the heading is stored.
        // value(0) gives an empty string when there are no headings, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(antete.value(0).toUpper(), u"ASTĂZI"_s);
    }

    // A failed pupils load names the class and unticks it.
    void eleviNeincarcati()
    {
        routerProvider().pushPage([](QWidget *parent) { return new CreareLansareScreen(parent); });
        auto *form = qobject_cast<CreareLansareScreen *>(top());
        QTRY_VERIFY(!form->stare().loadingClase);
        // Injected after the classes have loaded, so it meets the pupils request that the tick
        // below sends.
        server().injectFault(u"get_elevi_clasa"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Catalog indisponibil."})"));
        QVERIFY(lista_fixture::bifeaza(form->clase(), randCuText(form, u"7B"_s)));
        QTRY_COMPARE(snackLansari(form), QStringList{u"Elevii clasei 7B nu s-au încărcat: Catalog indisponibil."_s});
        // The tick is taken back, so the form does not show as chosen a class whose pupils it does
        // not have.
        QVERIFY(!bifat(form, u"7B"_s));
    }

    // A launch the server refuses says why and leaves the form as it was, ready to send again.
    void lansareRefuzata()
    {
        routerProvider().pushPage([](QWidget *parent) { return new CreareLansareScreen(parent); });
        auto *form = qobject_cast<CreareLansareScreen *>(top());
        QVERIFY(form);
        QTRY_VERIFY(!form->stare().loadingClase);
        QWidget *cutie = form->findChild<QWidget *>(u"cutieChestionar"_s);
        QTest::mouseClick(cutie, Qt::LeftButton, {}, cutie->rect().center());
        auto *picker = qobject_cast<SelecteazaChestionarScreen *>(top());
        QVERIFY(picker);
        QTRY_VERIFY(!picker->loading());
        QVERIFY(lista_fixture::clicPeTitlu(picker->lista(), u"Ecuații de gradul I"_s));
        QTRY_COMPARE(top(), form);
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"titlu"_s), u"Refuzata"_s);
        QVERIFY(lista_fixture::bifeaza(form->clase(), randCuText(form, u"7A"_s)));
        // The pupils have to be there before the launch is sent, and the last line of the case
        // checks that one of them is still ticked after the refusal.
        QTRY_VERIFY(randCuText(form, u"Stan Vlad"_s) >= 0);
        // The last argument holds the answer back, which leaves time to look at the busy state
        // before the refusal arrives.
        server().injectFault(u"lansare_chestionar"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Clasa are deja o lansare."})", 600));
        clic(form, u"lanseaza"_s);
        // While it goes: the button's words change, a white ring turns in it and it takes no press.
        QPushButton *trimite = form->findChild<QPushButton *>(u"lanseaza"_s);
        // Compared without a retry: the button has to change during the click itself, before any
        // answer comes.
        QCOMPARE(trimite->text(), u"Se lansează..."_s);
        QVERIFY(!trimite->isEnabled());
        QWidget *inel = trimite->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(inel && inel->isVisible());
        QTRY_VERIFY(snackLansari(form).contains(u"Clasa are deja o lansare."_s));
        // The ring may be deleted or merely hidden when the answer comes; both are accepted.
        QVERIFY(!trimite->findChild<QWidget *>(u"inelProgres"_s) || !trimite->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        QCOMPARE(top(), form);
        QPushButton *lanseaza = form->findChild<QPushButton *>(u"lanseaza"_s);
        QVERIFY(lanseaza->isEnabled());
        QCOMPARE(lanseaza->text(), u"Lansează chestionarul"_s);
        // Title, class and pupil are all still in place, so a second press would send the same
        // launch without anything being entered again.
        QCOMPARE(form->findChild<QLineEdit *>(u"titlu"_s)->text(), u"Refuzata"_s);
        QVERIFY(bifat(form, u"7A"_s) && bifat(form, u"Stan Vlad"_s));
    }

    // A refused extension or deletion says why; the list is not reloaded and the launch stays.
    void actiuniRefuzate()
    {
        TesteLansareScreen *lista = deschideLista();
        QVERIFY(lista);
        QTRY_VERIFY(cardLansare(lista, u"Feedback"_s) >= 0);
        // Cleared after the first load, so the counts of get_trimiteri below show only reloads
        // caused by the refused actions.
        server().clearRequests();
        server().injectFault(u"prelungeste_trimitere"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Lansarea s-a incheiat."})"));
        QVERIFY(apasaLansare(lista, u"Feedback"_s, u"prelungeste"_s));
        QDialog *d = dialogDeschis(lista, u"dialogPrelungire"_s);
        QVERIFY(d);
        clic(d, u"confirma"_s);
        // The refusal shows inside the dialog, which stays for another try or a cancel.
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Lansarea s-a incheiat."_s));
        QVERIFY(d->isVisible());
        // Closing the dialog may delete it. The QPointer then becomes null, and the wait accepts
        // either a deleted or a hidden dialog.
        const QPointer<QDialog> prelungire(d);
        clic(d, u"anuleaza"_s);
        QTRY_VERIFY(!prelungire || !prelungire->isVisible());
        QCOMPARE(server().count(u"get_trimiteri"_s), 0);

        server().injectFault(u"delete_trimitere"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Lansarea are lucrari."})"));
        QVERIFY(apasaLansare(lista, u"Feedback"_s, u"sterge"_s));
        confirmaMesaj(lista, u"confirmaStergereLansare"_s);
        // Unlike the refused extension, which is told inside its dialog, a refused deletion is
        // told in a message on the window.
        QTRY_VERIFY(snackLansari(lista).contains(u"Lansarea are lucrari."_s));
        QCOMPARE(server().count(u"get_trimiteri"_s), 0);
        QVERIFY(cardLansare(lista, u"Feedback"_s) >= 0);
    }

    // Extend adds to the stored expiry; edit of a started launch sends no window; delete asks first.
    void actiuniCard()
    {
        TesteLansareScreen *lista = deschideLista();
        QVERIFY(lista);
        QTRY_VERIFY(cardLansare(lista, u"Feedback"_s) >= 0);
        QVERIFY(apasaLansare(lista, u"Feedback"_s, u"prelungeste"_s));
        QDialog *d = dialogDeschis(lista, u"dialogPrelungire"_s);
        QVERIFY(d);
        QCOMPARE(texte(d, u"expiraLa"_s), QStringList{u"Expira la: 31.12.2099 23:59"_s});
        apasa(d, u"confirma"_s);
        // The dialog is confirmed with its default of 10 minutes: 31.12.2099 23:59 becomes
        // 2100-01-01 00:09:00. Crossing the year shows that the minutes are added to the stored
        // expiry and not to the present time.
        QTRY_COMPARE(server().last(u"prelungeste_trimitere"_s).json.toObject().value(u"expira_la"_s).toString(),
                     u"2100-01-01 00:09:00"_s);
        QTRY_VERIFY(snackLansari(lista).contains(u"Prelungit cu 10 minute"_s));
        // The extension reloads the list, so the next row is looked up only after that load has
        // ended.
        QVERIFY(asteaptaLista(lista));

        QTRY_VERIFY(cardLansare(lista, u"Feedback"_s) >= 0);
        QVERIFY(apasaLansare(lista, u"Feedback"_s, u"editeaza"_s));
        d = dialogDeschis(lista, u"dialogEditareLansare"_s);
        QVERIFY(d);
        // A launch that has started offers no start to change. The request checked below matches
        // this by leaving out both window keys altogether, not by sending them empty.
        QVERIFY(!d->findChild<QPushButton *>(u"inceput"_s));
        auto *parola = d->findChild<QLineEdit *>(u"parola"_s);
        QCOMPARE(parola->echoMode(), QLineEdit::Password);
        // The eye at the field's end shows what is typed.
        QToolButton *ochi = nullptr;
        // QLineEdit keeps the buttons at its ends as child tool buttons, and hidden ones may be
        // among them, so only a visible one is taken.
        for (QToolButton *b : parola->findChildren<QToolButton *>())
            if (b->isVisible())
                ochi = b;
        QVERIFY(ochi);
        QTest::mouseClick(ochi, Qt::LeftButton, {}, ochi->rect().center());
        QCOMPARE(parola->echoMode(), QLineEdit::Normal);
        // The new title replaces the old one and loses its outer spaces. raportOcupatSiEsuat,
        // raportTarziu, excelSiRaport and excelEsuat open the launch as "Feedback final", so they
        // fail if this step does not run before them.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"titlu"_s), u" Feedback final "_s);
        apasa(d, u"salveaza"_s);
        QTRY_VERIFY(snackLansari(lista).contains(u"Lansare actualizată"_s));
        const QJsonObject trimis = server().last(u"edit_trimitere"_s).json.toObject();
        QCOMPARE(trimis.value(u"titlu_afisat"_s).toString(), u"Feedback final"_s);
        QVERIFY(!trimis.contains(u"incepe_la"_s) && !trimis.contains(u"expira_la"_s));
        QVERIFY(asteaptaLista(lista));

        // This launch was created by lansareNoua, so the case cannot pass without that slot having
        // run first.
        QTRY_VERIFY(cardLansare(lista, u"Ecuații — două școli"_s) >= 0);
        server().clearRequests();
        QVERIFY(apasaLansare(lista, u"Ecuații — două școli"_s, u"sterge"_s));
        auto *box = dialogDeschis<QMessageBox>(lista, u"confirmaStergereLansare"_s);
        QVERIFY(box);
        QTest::mouseClick(box->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        // Waits for the client to be idle before counting, so the zero is not read while a request
        // might still be on its way.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(server().count(u"delete_trimitere"_s), 0);
        QVERIFY(apasaLansare(lista, u"Ecuații — două școli"_s, u"sterge"_s));
        confirmaMesaj(lista, u"confirmaStergereLansare"_s);
        QTRY_VERIFY(snackLansari(lista).contains(u"Lansare ștearsă"_s));
        QVERIFY(asteaptaLista(lista));
        // The absence means something only after the reload has ended, because cardLansare also
        // gives -1 when no list is visible.
        QTRY_VERIFY(cardLansare(lista, u"Ecuații — două școli"_s) < 0);
    }

    // Counts, state labels, the server's links and the marks summary of a test.
    void rezultateTest()
    {
        TesteLansareScreen *lista = deschideLista();
        alegeScoala(lista->findChild<TaburiScoli *>()->tabBar(), 1);
        QTRY_VERIFY(cardLansare(lista, u"Arii — 7A"_s) >= 0);
        RezultateLansareScreen *ecran = deschideRezultate(lista, u"Arii — 7A"_s);
        QVERIFY(ecran);
        // A test has no AI report. The button does exist on the results of "Feedback final", where
        // the report cases press it.
        QVERIFY(!ecran->findChild<QToolButton *>(u"raportAi"_s));
        QTRY_COMPARE(texte(ecran, u"numarElevi"_s), QStringList{u"5 elevi"_s});
        // Agrees with the states read below: two rows of five are "Trimisă".
        QCOMPARE(texte(ecran, u"lucrariTrimise"_s), QStringList{u"2 lucrări trimise din 5"_s});
        QTableView *tabel = ecran->tabel();
        const QAbstractItemModel *m = ecran->model();
        QStringList antete;
        for (int c = 0; c < m->columnCount(); ++c)
            antete << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(antete, (QStringList{u"Elev"_s, u"Clasă"_s, u"Punctaj"_s, u"Status"_s, u"PDF"_s}));
        QStringList stari;
        QList<int> faraPdf;
        // Collects the text of the state column and the rows that have no PDF button in column 4.
        // These rows are used again further down.
        for (int r = 0; r < m->rowCount(); ++r) {
            stari.append(m->index(r, 3).data().toString());
            if (!lista_fixture::butoaneTabel(tabel, r, 4).contains(u"pdfLucrare"_s))
                faraPdf.append(r);
        }
        QCOMPARE(stari, (QStringList{u"Trimisă"_s, u"Trimisă"_s, u"În desfășurare"_s, u"Neîncepută"_s, u"Anulată"_s}));
        QCOMPARE(m->index(m->rowCount() - 1, 1).data().toString(), u"—"_s);
        // Five rows less the two sent works leaves three without a PDF.
        QCOMPARE(faraPdf.size(), 3);
        // The state's badge in the middle of its column.
        auto *insigna = qobject_cast<kit::DelegatInsigna *>(tabel->itemDelegateForColumn(3));
        QVERIFY(insigna);
        // A style option filled in by hand, as the view would do for this cell, so the delegate
        // can be asked where it would draw the badge. One pixel of difference is allowed for the
        // halving of whole-number widths.
        QStyleOptionViewItem celula;
        celula.initFrom(tabel->viewport());
        celula.widget = tabel;
        celula.font = tabel->font();
        celula.rect = tabel->visualRect(m->index(4, 3));
        QVERIFY(std::abs(insigna->zonaInsigna(celula, m->index(4, 3)).center().x() - celula.rect.center().x()) <= 1);
        // The pupil's column three shares of what the narrow ones leave, the class's two.
        QTRY_VERIFY(tabel->columnWidth(0) > 0);
        // Checks the ratio 3 to 2 without dividing: widths of 300 and 200 give 600 on both sides.
        // With 301 and 200 the difference is 2, within the margin left for rounding to whole
        // pixels.
        QVERIFY(std::abs(tabel->columnWidth(0) * 2 - tabel->columnWidth(1) * 3) <= 3);
        // The five columns fill the viewport exactly, with neither a gap at the right nor a
        // horizontal scroll.
        QCOMPARE(tabel->columnWidth(0) + tabel->columnWidth(1) + tabel->columnWidth(2) + tabel->columnWidth(3)
                     + tabel->columnWidth(4),
                 tabel->viewport()->width());
        // White and light grey in turn, the first row white (the second and third shown unselected).
        const QImage randuri = tabel->viewport()->grab().toImage();
        // Samples a point 4 pixels in from the right edge of column 1 and 4 below the top of the
        // row, so that background is read and not text. The picture is in device pixels, so the
        // point is scaled: at a ratio of 2, (100, 20) is read at (200, 40).
        const auto fond = [tabel, &randuri](int r) {
            const qreal dpr = randuri.devicePixelRatio();
            const QPoint p(tabel->columnViewportPosition(1) + tabel->columnWidth(1) - 4, tabel->rowViewportPosition(r) + 4);
            return randuri.pixelColor(int(p.x() * dpr), int(p.y() * dpr)).rgb();
        };
        QCOMPARE(fond(1), QColor(0xFA, 0xFA, 0xFA).rgb());
        QCOMPARE(fond(2), QColor(Qt::white).rgb());
        saveScreenshot(top(), u"teste_lansare_rezultate"_s);
        // A row without a PDF: its dash does nothing, by click or by Enter.
        QVERIFY(lista_fixture::apasaInTabel(tabel, faraPdf.first(), u"faraPdf"_s, 4));
        // Key presses depend on focus, and the table can hold it only in an active window.
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        tabel->setFocus();
        QCOMPARE(tabel->currentIndex().row(), faraPdf.first());
        QTest::keyClick(tabel, Qt::Key_Return);
        // Covers both the click and the Enter above, since nothing has cleared the list in
        // between.
        QVERIFY(m_deschise.isEmpty());
        // A sent work's PDF by keys: to the first row, then Enter.
        QTest::keyClick(tabel, Qt::Key_Home, Qt::ControlModifier);
        // Row 0 is one of the two sent works, so it has a PDF to open.
        QCOMPARE(tabel->currentIndex().row(), 0);
        QTest::keyClick(tabel, Qt::Key_Return);
        QTRY_COMPARE(m_deschise.size(), 1);
        // Emptied so that the next press is counted on its own.
        m_deschise.clear();
        apasa(ecran, u"pdfMartorLansare"_s);
        QCOMPARE(m_deschise.size(), 1);
        clic(ecran, u"centralizatorNote"_s);
        // Read right after the click without waiting, so the preview has to be made and pushed
        // within the click itself.
        auto *preview = qobject_cast<teste::PdfPreviewScreen *>(top());
        QVERIFY(preview);
        QVERIFY(QFile::exists(preview->cale()));
        QVERIFY(texte(preview, {}).contains(u"Centralizator - Arii — 7A"_s));
    }

    // A failed load is told in red and leaves a summary of no pupils; a summary of no results
    // cannot be made and says so, with nothing previewed.
    void rezultateEsuate()
    {
        TesteLansareScreen *lista = deschideLista();
        alegeScoala(lista->findChild<TaburiScoli *>()->tabBar(), 1);
        QTRY_VERIFY(cardLansare(lista, u"Arii — 7A"_s) >= 0);
        // Injected after the list has loaded and before the row is clicked, so it meets the
        // request sent by the results screen.
        server().injectFault(u"get_rezultate_trimitere"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Rezultatele nu se pot citi."})"));
        RezultateLansareScreen *ecran = deschideRezultate(lista, u"Arii — 7A"_s);
        QVERIFY(ecran);
        QTRY_VERIFY(snackLansari(ecran).contains(u"Rezultatele nu se pot citi."_s));
        QCOMPARE(texte(ecran, u"numarElevi"_s), QStringList{u"0 elevi"_s});
        QCOMPARE(texte(ecran, u"lucrariTrimise"_s), QStringList{u"0 lucrări trimise din 0"_s});
        // The button still takes a press when there are no rows; the refusal comes from the making
        // of the PDF and leaves the results screen on top.
        clic(ecran, u"centralizatorNote"_s);
        QTRY_VERIFY(snackLansari(ecran).contains(u"Eroare la generare PDF: Lansarea nu are rezultate."_s));
        QCOMPARE(top(), ecran);
    }

    // While the report is being made both satisfaction actions are off; a failure says so.
    void raportOcupatSiEsuat()
    {
        TesteLansareScreen *lista = deschideLista();
        QTRY_VERIFY(cardLansare(lista, u"Feedback final"_s) >= 0);
        RezultateLansareScreen *ecran = deschideRezultate(lista, u"Feedback final"_s);
        QVERIFY(ecran);
        // The answer is held back so that the waiting dialog and the disabled buttons can be
        // checked before the failure arrives.
        server().injectFault(u"genereaza_raport"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"AI indisponibil."})", 800));
        apasa(ecran, u"raportAi"_s);
        confirmaMesaj(ecran, u"confirmaRaport"_s);
        QVERIFY(dialogDeschis(ecran, u"asteptareRaport"_s));
        QVERIFY(ecran->ocupat());
        QVERIFY(!ecran->findChild<QToolButton *>(u"exportExcel"_s)->isEnabled());
        QVERIFY(!ecran->findChild<QToolButton *>(u"raportAi"_s)->isEnabled());
        QTRY_VERIFY(snackLansari(ecran).contains(u"Eroare: AI indisponibil."_s));
        // The error message alone is not enough: the screen must also leave its busy state, or its
        // actions would stay off.
        QVERIFY(!ecran->ocupat());
        QVERIFY(ecran->findChild<QToolButton *>(u"raportAi"_s)->isEnabled());
    }

    // A report that comes after its screen has closed is saved, but neither previewed nor announced.
    void raportTarziu()
    {
        // A valid report is fetched first and wrapped as the body of the delayed answer below, so
        // the late answer is one from which a file can be made.
        const QJsonObject raport = await(satisfactieApiProvider()->genereazaRaport(3));
        const QByteArray body = QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, raport}}).toJson();
        const QDir rapoarte(platform::documentsFolder() + u"/Rapoarte"_s);
        // Files of earlier runs may already lie in the folder, so the case compares the number
        // before and after instead of expecting exactly one.
        const QStringList inainte = rapoarte.entryList({u"raport_psihopedagogic*"_s}, QDir::Files);
        TesteLansareScreen *lista = deschideLista();
        QTRY_VERIFY(cardLansare(lista, u"Feedback final"_s) >= 0);
        RezultateLansareScreen *ecran = deschideRezultate(lista, u"Feedback final"_s);
        QVERIFY(ecran);
        server().injectFault(u"genereaza_raport"_s, test_fixture::fault(200, body, 600));
        apasa(ecran, u"raportAi"_s);
        confirmaMesaj(ecran, u"confirmaRaport"_s);
        QVERIFY(dialogDeschis(ecran, u"asteptareRaport"_s));
        // The screen is closed while the report is still on its way and its waiting dialog is
        // open, which is the situation under test.
        routerProvider().pop();
        QTRY_COMPARE(top(), lista);
        // The delayed answer has to be released before the new file can be expected.
        QTRY_VERIFY(server().stallsOver());
        QTRY_COMPARE(rapoarte.entryList({u"raport_psihopedagogic*"_s}, QDir::Files).size(), inainte.size() + 1);
        // Once the client is idle, the checks that nothing was previewed or announced are no
        // longer made too early.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(top(), lista);
        for (QDialog *d : lista->window()->findChildren<QDialog *>(u"fisierSalvat"_s))
            QVERIFY(!d->isVisible());
    }

    // The workbook's saved-file dialog opens the file; the report is previewed under the
    // questionnaire's title, then announced, and deleted after a confirmation.
    void excelSiRaport()
    {
        TesteLansareScreen *lista = deschideLista();
        QTRY_VERIFY(cardLansare(lista, u"Feedback final"_s) >= 0);
        RezultateLansareScreen *ecran = deschideRezultate(lista, u"Feedback final"_s);
        QVERIFY(ecran);
        apasa(ecran, u"exportExcel"_s);
        QDialog *d = dialogDeschis(ecran, u"fisierSalvat"_s);
        QVERIFY(d);
        QVERIFY(texte(d, u"numeFisier"_s).value(0).endsWith(u".xlsx"_s));
        QVERIFY(texte(d, u"marime"_s).value(0).endsWith(u" KB"_s));
        apasa(d, u"deschide"_s);
        QTRY_COMPARE(m_deschise.size(), 1);
        // The workbook is opened as a local file address, and the next line checks that the file
        // is really on disk.
        QVERIFY(m_deschise.first().isLocalFile());
        QVERIFY(QFile::exists(m_deschise.first().toLocalFile()));

        apasa(ecran, u"raportAi"_s);
        confirmaMesaj(ecran, u"confirmaRaport"_s);
        QTRY_VERIFY(qobject_cast<teste::PdfPreviewScreen *>(top()));
        auto *preview = qobject_cast<teste::PdfPreviewScreen *>(top());
        // The path is kept because the preview is left before the end of the case, where the file
        // must be gone.
        const QString cale = preview->cale();
        QVERIFY(QFile::exists(cale));
        // The questionnaire is called "Feedback semestrul I" and the launch "Feedback final", so
        // this shows which of the two titles is used.
        QVERIFY(texte(preview, {}).contains(u"Raport psihopedagogic — Feedback semestrul I"_s));
        // The dialog about the saved file is looked for only after the preview has been left.
        routerProvider().pop();
        d = dialogDeschis(ecran, u"fisierSalvat"_s);
        QVERIFY(d);
        QCOMPARE(texte(d, u"titlu"_s), QStringList{u"Raport PDF salvat"_s});
        apasa(d, u"sterge"_s);
        confirmaMesaj(ecran, u"confirmaStergereFisier"_s);
        QTRY_VERIFY(snackLansari(ecran).contains(u"Fișier șters"_s));
        QVERIFY(!QFile::exists(cale));
    }

    // A workbook refused by the server, or one whose reports folder cannot be made, says why in
    // red, announces no file and gives the actions back.
    void excelEsuat()
    {
        RezultateLansareScreen *ecran = rezultateDinLista(u"Feedback final"_s);
        QVERIFY(ecran);
        server().injectFault(u"get_date_centralizator"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Nu sunt raspunsuri."})"));
        clic(ecran, u"exportExcel"_s);
        QTRY_VERIFY(snackLansari(ecran).contains(u"Eroare: Nu sunt raspunsuri."_s));
        // The busy state has to end before the second attempt, which presses the same button.
        QVERIFY(!ecran->ocupat());

        // "Rapoarte" is taken by a file: the folder cannot be made.
        QTemporaryDir acasa;
        QVERIFY(acasa.isValid());
        QFile ocupat(acasa.filePath(u"Rapoarte"_s));
        // Opening for writing creates the empty file, whose name then stands where the folder
        // would go.
        QVERIFY(ocupat.open(QIODevice::WriteOnly));
        ocupat.close();
        platform::setUserFoldersRootForTests(acasa.path());
        // Declared after the temporary directory, so it is destroyed first: the root is back to
        // normal before the directory is removed, even after a failed check.
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        clic(ecran, u"exportExcel"_s);
        // Only the beginning of the message is compared, as the rest varies with the temporary
        // directory. The messages are read anew on each call, so the wait can repeat it.
        const auto refuzFolder = [ecran] {
            const QStringList mesaje = snackLansari(ecran);
            return std::any_of(mesaje.cbegin(), mesaje.cend(),
                               [](const QString &t) { return t.startsWith(u"Eroare: Nu se poate crea folderul "_s); });
        };
        // On failure the messages actually shown are printed, which tells a different error from
        // no message at all.
        QTRY_VERIFY2(refuzFolder(), qPrintable(snackLansari(ecran).join(u" | "_s)));
        QVERIFY(!ecran->ocupat());
        QVERIFY(ecran->findChild<QToolButton *>(u"exportExcel"_s)->isEnabled());
        for (QDialog *d : ecran->window()->findChildren<QDialog *>(u"fisierSalvat"_s))
            QVERIFY(!d->isVisible());
    }

    // Only absolute web addresses go to the system; anything else is shown to copy.
    void linkuriPdf_data()
    {
        // Each row gives a link and whether it goes to the system opener. The refused rows cover a
        // local file, a network share, a scheme of another kind and a path without a host.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("sistem");
        QTest::newRow("https") << u"https://veridan.ro/barem.pdf"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("UNC") << u"\\\\server\\share\\a.pdf"_s << false;
        QTest::newRow("custom") << u"veridan://run"_s << false;
        QTest::newRow("relative") << u"/cataloage/a.pdf"_s << false;
    }

    void linkuriPdf()
    {
        QFETCH(QString, link);
        QFETCH(bool, sistem);
        // A bare widget is enough as the owner of the dialog; both are gone at the end of each
        // data row.
        QWidget gazda;
        teste_lansare_ui::deschideLinkPdf(&gazda, link);
        QCOMPARE(m_deschise.size(), sistem ? 1 : 0);
        QDialog *d = gazda.findChild<QDialog *>(u"linkPdf"_s);
        // Exactly one of the two must happen: the address is opened, or the dialog with the link
        // appears.
        QCOMPARE(d != nullptr, !sistem);
        if (d) {
            QCOMPARE(texte(d, u"link"_s), QStringList{link});
            // Plain text keeps the link from being read as markup, so what is shown is exactly
            // what is copied. The size is tested first, so the label is known to exist before it
            // is used.
            QVERIFY(texte(d, u"link"_s).size() == 1
                    && d->findChild<QLabel *>(u"link"_s)->textFormat() == Qt::PlainText);
        }
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TstTesteLansareScreens)
#include "tst_teste_lansare_screens.moc"
