/*
 * Drives the questionnaires screen, its creation tab and the disciplines screen through their
 * widgets, then checks what they show against what the demo server recorded. One sign-in and one
 * RouterView serve the whole class; a test pushes its own screen, and init() clears faults, drops
 * unsaved edits and pops back before the next one. The opening helpers push a screen and wait for
 * its state to stop loading, so a test body starts from a settled page. Faults are injected by
 * action name before the click that sends the request, and the QTRY macros turn the event loop
 * until the reply has changed the state.
 */
#include "app/router_view.h"
#include "chestionare_clic.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/chestionare/chestionare_screen.h"
#include "screens/chestionare/teste_creare_screen.h"
#include "screens/chestionare/teste_discipline_screen.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/meniu_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/snack_bar.h"
#include "widgets/inel_progres.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using chestionare_test::clic;
using test_fixture::fault;
using test_fixture::tasteaza;
using test_fixture::texte;

// The turning ring a button shows in its icon's place while its request runs.
bool inelIn(QPushButton *b)
{
    // The search stays on direct children, so a ring deeper down is not counted as this button's
    // own. A null button, a button without a ring and a hidden ring give the same answer, false.
    auto *inel = b ? b->findChild<kit::InelProgres *>(u"inelProgres"_s, Qt::FindDirectChildrenOnly) : nullptr;
    return inel && inel->isVisible();
}

// Tests pass the screen while it is open and m_view once a save has closed it, because the tab's
// pointer cannot be relied on after that.
QStringList mesajeSnack(QWidget *host)
{
    return test_fixture::snackuri(host);
}

// Matches the "nume" property rather than the text on the card, and returns the first hit or null.
// The result is good for the list as drawn now: after an expand or a reload the tests call this
// again instead of keeping the pointer.
QWidget *cardDupaNume(QWidget *root, const QString &objectName, const QString &nume)
{
    for (QWidget *w : root->findChildren<QWidget *>(objectName))
        if (w->property("nume").toString() == nume)
            return w;
    return nullptr;
}

} // namespace

// The questionnaires screen, its creation tab and the disciplines and chapters, driven
// offscreen against the stand-in with the demo teacher signed in.
class TstChestionareScreens final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Declared after the fixture, so it is destroyed before the server even if a failed start
    // skips the reset in cleanupTestCase().
    std::unique_ptr<RouterView> m_view;

    demo::DemoServer &server() { return fixture.server; }
    // The screen on top at this moment. Pushes, pops and a successful save change the answer, so
    // it is read again after each of them rather than stored.
    QWidget *top() { return m_view->currentWidget(); }

    // Pushes the whole questionnaires screen and returns the creation tab found inside it, or null
    // when there is none. The result of the wait is dropped: after 5 seconds the tab is returned
    // even if it is still loading, and it is the caller's checks that notice.
    TesteCreareScreen *deschideCreare()
    {
        routerProvider().pushPage([](QWidget *parent) { return new ChestionareScreen(parent); });
        auto *creare = top()->findChild<TesteCreareScreen *>();
        if (creare)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([creare] { return !creare->stare().loading; }, 5000);
        return creare;
    }

    // QVERIFY leaves this helper alone, not the test that called it, so after a failed choice the
    // caller runs on with the test already marked as failed. QVERIFY also needs a void function,
    // which is why creareCuDisciplina() makes the same choice by itself and reports through null.
    static void alegeDisciplina(TesteCreareScreen *creare, const QString &nume)
    {
        QVERIFY(test_fixture::alegeInLista(creare->findChild<QComboBox *>(u"disciplina"_s), nume));
    }

    // The creation tab with this discipline chosen and its chapters loaded.
    TesteCreareScreen *creareCuDisciplina(const QString &nume)
    {
        TesteCreareScreen *creare = deschideCreare();
        // The steps short-circuit in order: screen, choice, chapters. Unlike in deschideCreare(),
        // a timeout counts here and gives null. The wait means something only if the choice raises
        // loadingCapitole before it returns; otherwise it would end at once.
        if (!creare || !test_fixture::alegeInLista(creare->findChild<QComboBox *>(u"disciplina"_s), nume)
            || !QTest::qWaitFor([creare] { return !creare->stare().loadingCapitole; }, 5000))
            return nullptr;
        return creare;
    }

    // Gives the first match when several buttons share the name, as the delete buttons of the
    // draft cards do, and null when there is none.
    static QPushButton *buton(QWidget *root, const QString &name) { return root->findChild<QPushButton *>(name); }

    // The cast gives null when another screen is on top, so a push that did not land fails in the
    // caller's QVERIFY. A load that takes longer than 5 seconds is not reported here.
    TesteDisciplineScreen *deschideDiscipline()
    {
        routerProvider().pushPage([](QWidget *parent) { return new TesteDisciplineScreen(parent); });
        auto *ecran = qobject_cast<TesteDisciplineScreen *>(top());
        if (ecran)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([ecran] { return !ecran->stare().loading; }, 5000);
        return ecran;
    }

    // Answers the name dialog with `text` ("" cancels it).
    void raspundeNume(QWidget *ecran, const QString &text)
    {
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogDenumire"_s);
        QVERIFY(dialog);
        // The empty string is reserved for cancelling, so an empty name cannot be confirmed
        // through this helper. Blanks such as "   " are typed and confirmed like any other text.
        if (text.isEmpty()) {
            dialog->reject();
            return;
        }
        tasteaza(dialog->findChild<QLineEdit *>(u"denumire"_s), text);
        clic(dialog, u"confirma"_s);
    }

private slots:
    void initTestCase()
    {
        // Test mode turns the standard paths away from the user's own folders, so it has to be on
        // before the sign-in or a screen can write anything there.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(1000, 800);
        // The window has to be shown: isVisible() is false for the children of a hidden one, and
        // many checks below rest on it.
        m_view->show();
    }

    void cleanupTestCase() { m_view.reset(); }

    // Runs before each test and before each row of a data-driven one. Unsaved edits are dropped
    // ahead of the pops, so that a form left half filled by a failed test cannot hold up the way
    // back. The last line lets events posted by the closing screens run before the new test
    // begins.
    void init()
    {
        server().clearFaults();
        test_fixture::renuntaLaModificari(m_view.get());
        while (routerProvider().canPop())
            routerProvider().pop();
        QCoreApplication::processEvents();
    }

    void ecranulCuTaburi()
    {
        // Captions, their order and the starting tab are all pinned. The test then moves to index
        // 2 and goes through the disciplines and back, because a return to index 0 could not be
        // told from a screen that had simply been built again.
        QVERIFY(deschideCreare());
        auto *taburi = top()->findChild<QTabWidget *>(u"taburiChestionare"_s);
        QCOMPARE(taburi->count(), 3);
        QCOMPARE(taburi->tabText(0), u"Creare"_s);
        QCOMPARE(taburi->tabText(1), u"Bibliotecă"_s);
        QCOMPARE(taburi->tabText(2), u"Lansare"_s);
        QCOMPARE(taburi->currentIndex(), 0);
        saveScreenshot(m_view.get(), u"chestionare_creare"_s);
        // The gear opens the disciplines; back returns to the same tab.
        QTest::mouseClick(taburi->tabBar(), Qt::LeftButton, {}, taburi->tabBar()->tabRect(2).center());
        QCOMPARE(taburi->currentIndex(), 2);
        clic(top(), u"disciplineCapitole"_s);
        QTRY_VERIFY(qobject_cast<TesteDisciplineScreen *>(top()));
        routerProvider().pop();
        QTRY_VERIFY(qobject_cast<ChestionareScreen *>(top()));
        // The tab widget is looked up again through top(), so the index is read from the screen
        // that is shown now and not from an older pointer.
        QCOMPARE(top()->findChild<QTabWidget *>(u"taburiChestionare"_s)->currentIndex(), 2);
    }

    // Takes the save button through its conditions one at a time: a title alone is not enough, a
    // discipline completes it, a blank title undoes it, and AI mode asks for drafts on top of
    // both.
    void salvareaCereDisciplinaTitluSiIntrebari()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        QPushButton *salveaza = buton(creare, u"salveaza"_s);
        auto *titlu = creare->findChild<QLineEdit *>(u"titlu"_s);
        tasteaza(titlu, u"Test"_s);
        QVERIFY(!salveaza->isEnabled());                                 // no discipline yet
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 0);
        alegeDisciplina(creare, u"Matematică"_s);
        // The chapters are requested after the choice, so the count of two below holds only once
        // this flag has dropped.
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 2);
        QVERIFY(salveaza->isEnabled());
        tasteaza(titlu, u"   "_s);
        QVERIFY(!salveaza->isEnabled());                                 // blanks only
        tasteaza(titlu, u"Test"_s);
        clic(creare, u"modAi"_s);
        QVERIFY(!salveaza->isEnabled());                                 // AI mode without drafts
        tasteaza(creare->findChild<QLineEdit *>(u"tema"_s), u"Ecuații"_s);
        clic(creare, u"genereaza"_s);
        // Ten is what the form asks for when no number button was pressed. The deletion loop below
        // counts on it.
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        QVERIFY(salveaza->isEnabled());
        // Deleting every draft disables it again.
        for (int i = 0; i < 10; ++i) {
            // Looked up afresh in each pass, since the button pressed in the pass before went with
            // its card. A null before the tenth deletion would mean that the cards and the drafts
            // in the state no longer agree.
            QPushButton *sterge = buton(creare, u"stergeIntrebare"_s);
            QVERIFY(sterge);
            sterge->click();
            QCoreApplication::processEvents();
        }
        QVERIFY(creare->stare().intrebari.isEmpty());
        QVERIFY(!salveaza->isEnabled());
    }

    void genereazaStergeRegenereazaSiSalveazaTest()
    {
        // The whole AI path in one run. The number of drafts tells the steps apart: 5 after
        // generating, 4 after a deletion, still 4 after the failed call, 5 after the next one.
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        QVERIFY(test_fixture::alegeInLista(creare->findChild<QComboBox *>(u"capitol"_s), u"Ecuații"_s));
        // The blanks at both ends are there for the save at the end, whose request has to carry
        // the title without them.
        tasteaza(creare->findChild<QLineEdit *>(u"titlu"_s), u" Ecuații de gradul II "_s);
        clic(creare, u"modAi"_s);
        // No theme: a message and no call.
        clic(creare, u"genereaza"_s);
        QTRY_COMPARE(mesajeSnack(creare), QStringList{u"Introdu o tema pentru generare"_s});
        tasteaza(creare->findChild<QLineEdit *>(u"tema"_s), u"Ecuatii de gradul II"_s);
        clic(creare, u"nr5"_s);
        clic(creare, u"tip_checkbox"_s);
        clic(creare, u"genereaza"_s);
        // These three checks follow the click with no wait of their own, so the button has to turn
        // busy within the click itself and not when the reply comes.
        QVERIFY(!buton(creare, u"genereaza"_s)->isEnabled());
        QCOMPARE(buton(creare, u"genereaza"_s)->text(), u"Se genereaza..."_s);
        QVERIFY(inelIn(buton(creare, u"genereaza"_s)));
        QTRY_COMPARE(creare->stare().intrebari.size(), 5);
        QVERIFY(!inelIn(buton(creare, u"genereaza"_s)));
        // Compared as raw bytes, so the order of the keys and the absence of spaces count as much
        // as the values. The level was not touched by the test and comes from the form itself.
        QCOMPARE(server().last(u"genereaza"_s).body,
                 QByteArray(R"({"action":"genereaza","tema":"Ecuatii de gradul II","nivel":"Clasa a VI-a",)"
                            R"("nr_intrebari":5,"disciplina":"Matematică","tip_intrebare":"checkbox"})"));
        QCOMPARE(texte(creare, u"numarGenerate"_s), QStringList{u"5 intrebari generate"_s});
        // The badges tell the kind of each draft received, not the kind asked for: the request
        // said checkbox, yet the drafts alternate between one answer and several.
        QCOMPARE(texte(creare, u"insignaTip"_s),
                 (QStringList{u"UNIC"_s, u"MULTI"_s, u"UNIC"_s, u"MULTI"_s, u"UNIC"_s}));
        QCOMPARE(texte(creare, u"formula"_s), QStringList{u"x^2 - 5x + 6 = 0"_s});
        QCOMPARE(texte(creare, u"diagrama"_s).size(), 1);
        // With plain text, a question containing something like "<b>" is shown as written;
        // QLabel's automatic format could take it for markup.
        QCOMPARE(creare->findChildren<QLabel *>(u"enunt"_s).first()->textFormat(), Qt::PlainText);
        saveScreenshot(m_view.get(), u"chestionare_ai"_s);

        buton(creare, u"stergeIntrebare"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 4);
        // A failed regeneration leaves the drafts as they were.
        server().injectFault(u"genereaza"_s, fault(500, R"({"success": false, "message": "AI ocupat"})", "application/json"));
        clic(creare, u"regenereaza"_s);
        QTRY_VERIFY(!creare->stare().generating);
        QCOMPARE(creare->stare().intrebari.size(), 4);
        QVERIFY(mesajeSnack(creare).contains(u"Eroare generare AI: AI ocupat"_s));
        // The injected failure answered one request and is spent, so the same click now succeeds.
        // The new drafts replace the old ones: adding to them would give 4 + 5 = 9 instead of 5.
        clic(creare, u"regenereaza"_s);
        QTRY_COMPARE(creare->stare().intrebari.size(), 5);

        // A slow answer keeps the save running long enough to read the busy caption and the ring.
        // With a quick one the screen might close before these checks.
        server().injectFault(u"salveaza"_s, test_fixture::raspunsLent(600));
        clic(creare, u"salveaza"_s);
        QCOMPARE(buton(creare, u"salveaza"_s)->text(), u"Se salveaza..."_s);
        QVERIFY(inelIn(buton(creare, u"salveaza"_s)));
        QTRY_VERIFY(!qobject_cast<ChestionareScreen *>(top()));   // the whole screen closes
        const QJsonObject trimis = server().last(u"salveaza"_s).json.toObject();
        QCOMPARE(server().last(u"salveaza"_s).path, u"/cataloage/api_cadre/ai_chestionar_v3.php"_s);
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Ecuații de gradul II"_s);
        QCOMPARE(trimis.value(u"capitol"_s).toString(), u"Ecuații"_s);
        QCOMPARE(trimis.value(u"intrebari"_s).toArray().size(), 5);
        // The message is looked for from the view, as it has to outlive the screen that caused it.
        // Just its beginning is compared, because the number that follows is given by the server.
        QVERIFY(mesajeSnack(m_view.get()).first().startsWith(u"Chestionar salvat (ID: "_s));
    }

    // As soon as the drafts are in, every draft card is laid out at its full height, so its
    // buttons can be hit with the mouse; the delete button removes the question under the pointer.
    void cardurileGenerateSeApasaCuMouseul_data()
    {
        // The first two columns are object names of buttons to press, the third the number of
        // drafts they should bring. Qt Test ties this function to the test by the _data suffix and
        // runs the test once per row.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("numar");
        QTest::addColumn<int>("drafturi");
        QTest::newRow("evaluare") << u"tipEvaluare"_s << u"nr5"_s << 5;   // with a formula and a diagram
        QTest::newRow("satisfactie") << u"tipSatisfactie"_s << u"nr10"_s << 10;
    }

    void cardurileGenerateSeApasaCuMouseul()
    {
        QFETCH(QString, tip);
        QFETCH(QString, numar);
        QFETCH(int, drafturi);
        TesteCreareScreen *creare = creareCuDisciplina(u"Matematică"_s);
        QVERIFY(creare);
        // The type is chosen before anything is generated, since changing it later empties the
        // drafts.
        clic(creare, tip);
        clic(creare, u"modAi"_s);
        tasteaza(creare->findChild<QLineEdit *>(u"tema"_s), u"Ecuatii"_s);
        clic(creare, numar);
        auto *derulare = creare->findChild<QScrollArea *>(u"formularCreare"_s);
        QVERIFY(derulare);
        // No wait for the cards themselves: the drafts in the state are the cards on the page.
        const auto carduriIntregi = [&](int asteptate) {
            // The cards are taken at once, without turning the event loop, so a layout still
            // waiting for its turn shows up here as a card that is too low.
            const QList<QWidget *> carduri = creare->findChildren<QWidget *>(u"cardIntrebare"_s);
            QCOMPARE(carduri.size(), asteptate);
            for (QWidget *card : carduri) {
                QVERIFY(card->isVisible());
                QVERIFY2(card->height() >= card->minimumSizeHint().height(),
                         qPrintable(u"card %1 < %2"_s.arg(card->height()).arg(card->minimumSizeHint().height())));
                // A card can be tall enough and still squeeze its buttons. The floor of 16 pixels
                // also covers a button whose own hint is tiny: with a hint of 0, a height of 10
                // would still fail.
                for (QAbstractButton *b : card->findChildren<QAbstractButton *>())
                    QVERIFY2(b->height() >= qMax(16, b->minimumSizeHint().height()),
                             qPrintable(u"%1: %2"_s.arg(b->toolTip()).arg(b->height())));
            }
        };
        const auto stergeCuMouseul = [&](int index) {
            // The index must be below the number of cards, which carduriIntregi() has confirmed
            // just before each use; at() does not accept one outside the list.
            auto *sterge = creare->findChildren<QWidget *>(u"cardIntrebare"_s).at(index)
                               ->findChild<QPushButton *>(u"stergeIntrebare"_s);
            QVERIFY(sterge);
            QCOMPARE(sterge->toolTip(), u"Sterge intrebarea"_s);
            // A card further down lies outside the shown part of the form, where no user could
            // press its button, so the page is scrolled to it first.
            derulare->ensureWidgetVisible(sterge);
            QTest::mouseClick(sterge, Qt::LeftButton, {}, sterge->rect().center());
        };

        clic(creare, u"genereaza"_s);
        QTRY_COMPARE(creare->stare().intrebari.size(), drafturi);
        carduriIntregi(drafturi);
        // A failed check inside the lambda returns from the lambda alone. Without this test of the
        // outcome, the clicks below would go to cards that may be missing or cut.
        if (QTest::currentTestFailed())
            return;
        // A copy of the drafts as they first came. Comparing texts with it shows which one was
        // removed, and not just that the count fell: without index 1, the old 0 and 2 must stand
        // at 0 and 1.
        const QList<IntrebareAI> generate = creare->stare().intrebari;
        stergeCuMouseul(1);
        QCOMPARE(creare->stare().intrebari.size(), drafturi - 1);
        QCOMPARE(creare->stare().intrebari.at(0).enunt, generate.at(0).enunt);
        QCOMPARE(creare->stare().intrebari.at(1).enunt, generate.at(2).enunt);
        QVERIFY(!texte(creare, u"enunt"_s).contains(generate.at(1).enunt));
        QCOMPARE(texte(creare, u"numarGenerate"_s), QStringList{u"%1 intrebari generate"_s.arg(drafturi - 1)});
        // The cards drawn again after a delete are whole too: the last one goes at once.
        carduriIntregi(drafturi - 1);
        if (QTest::currentTestFailed())
            return;
        // One draft is already gone, so the last index is drafturi - 2. With 5 drafts the
        // remaining originals are 0, 2, 3, 4; the click at index 3 removes original 4, and
        // original 3, again drafturi - 2, becomes the last.
        stergeCuMouseul(drafturi - 2);
        QCOMPARE(creare->stare().intrebari.size(), drafturi - 2);
        QCOMPARE(creare->stare().intrebari.constLast().enunt, generate.at(drafturi - 2).enunt);
    }

    void satisfactieSiManual()
    {
        // Follows what survives each switch: a change of type throws the drafts away, a change of
        // mode keeps them in the state but leaves them out of the save.
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        alegeDisciplina(creare, u"Limba engleză"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        tasteaza(creare->findChild<QLineEdit *>(u"titlu"_s), u"Climatul clasei"_s);
        clic(creare, u"modAi"_s);
        tasteaza(creare->findChild<QLineEdit *>(u"tema"_s), u"Climatul clasei"_s);
        clic(creare, u"genereaza"_s);
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        // Another type empties the drafts; the kind buttons go away.
        clic(creare, u"tipSatisfactie"_s);
        QVERIFY(creare->stare().intrebari.isEmpty());
        // isVisibleTo() asks whether the button would be shown if the tab were, so the answer
        // speaks of the button's own hiding and not of its ancestors.
        QVERIFY(!buton(creare, u"tip_mix"_s)->isVisibleTo(creare));
        clic(creare, u"genereaza"_s);
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        // The satisfaction type has an endpoint of its own, for generating as well as for saving,
        // and the key for the kind of question is missing from the body rather than sent empty.
        const demo::RecordedRequest cerere = server().last(u"genereaza"_s);
        QCOMPARE(cerere.path, u"/cataloage/api_cadre/ai_chestionar_satisfactie.php"_s);
        QVERIFY(!cerere.json.toObject().contains(u"tip_intrebare"_s));
        QCOMPARE(creare->stare().intrebari.first().variante.size(), 5);
        saveScreenshot(m_view.get(), u"chestionare_satisfactie"_s);
        // Switching the mode keeps the drafts, but a manual save sends none.
        clic(creare, u"modManual"_s);
        QCOMPARE(creare->stare().intrebari.size(), 10);
        clic(creare, u"salveaza"_s);
        QTRY_VERIFY(!qobject_cast<ChestionareScreen *>(top()));
        QCOMPARE(server().last(u"salveaza"_s).path, u"/cataloage/api_cadre/ai_chestionar_satisfactie.php"_s);
        // The key must be present with an empty array. A missing key would read back as undefined
        // and fail the comparison.
        QCOMPARE(server().last(u"salveaza"_s).json.toObject().value(u"intrebari"_s), QJsonValue(QJsonArray()));
        QVERIFY(mesajeSnack(m_view.get()).last().startsWith(u"Chestionar creat (ID: "_s));
    }

    // A failed load of the disciplines or of a discipline's chapters is told in red and leaves
    // the lists empty; the form stays usable.
    void incarcariEsuate()
    {
        // Armed before the screen is opened, because the disciplines are requested as part of
        // opening it.
        server().injectFault(u"get_discipline"_s,
                             fault(500, R"({"success": false, "message": "Baza de date e jos"})", "application/json"));
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        QTRY_VERIFY(mesajeSnack(creare).contains(u"Eroare la incarcarea disciplinelor: Baza de date e jos"_s));
        QCOMPARE(creare->findChild<QComboBox *>(u"disciplina"_s)->count(), 0);
        QVERIFY(!creare->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());

        // The clean-up of init() done in the middle of the test, so that the second half gets a
        // fresh form whose disciplines do load.
        server().clearFaults();
        test_fixture::renuntaLaModificari(m_view.get());
        while (routerProvider().canPop())
            routerProvider().pop();
        creare = deschideCreare();
        QVERIFY(creare);
        // This failure arrives with status 200: "success": false in the body has to count as a
        // failure just as the 500 above did.
        server().injectFault(u"get_capitole"_s,
                             fault(200, R"({"success": false, "message": "Capitole indisponibile"})", "application/json"));
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_VERIFY(mesajeSnack(creare).contains(u"Eroare la incarcarea capitolelor: Capitole indisponibile"_s));
        QVERIFY(!creare->stare().loadingCapitole);
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 0);
        // Without a chapter the questionnaire can still be saved.
        tasteaza(creare->findChild<QLineEdit *>(u"titlu"_s), u"Fără capitol"_s);
        QVERIFY(creare->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
    }

    // A refused save says why, keeps the screen with what was typed and lets the teacher try again.
    void salvareRefuzata()
    {
        TesteCreareScreen *creare = creareCuDisciplina(u"Matematică"_s);
        QVERIFY(creare);
        tasteaza(creare->findChild<QLineEdit *>(u"titlu"_s), u"Recapitulare"_s);
        server().injectFault(u"salveaza"_s,
                             fault(200, R"({"success": false, "message": "Titlul exista deja"})", "application/json"));
        clic(creare, u"salveaza"_s);
        QTRY_VERIFY(mesajeSnack(creare).contains(u"Eroare la salvare: Titlul exista deja"_s));
        QVERIFY(qobject_cast<ChestionareScreen *>(top()));
        // A refusal has to undo the busy state completely, in the flag, the button and its
        // caption, or the teacher could not try again.
        QVERIFY(!creare->stare().saving);
        QCOMPARE(creare->findChild<QLineEdit *>(u"titlu"_s)->text(), u"Recapitulare"_s);
        QPushButton *salveaza = creare->findChild<QPushButton *>(u"salveaza"_s);
        QVERIFY(salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Salveaza chestionarul"_s);
        // The refusal was for one request, so this second save is accepted. The title was not
        // typed again, which shows that the form itself still held it.
        clic(creare, u"salveaza"_s);
        QTRY_VERIFY(!qobject_cast<ChestionareScreen *>(top()));
        QCOMPARE(server().last(u"salveaza"_s).json.toObject().value(u"titlu"_s).toString(), u"Recapitulare"_s);
    }

    // A reply for a discipline that is no longer chosen must be dropped. The late one carries a
    // chapter while the second discipline has none, so a single chapter at the end would betray
    // it.
    void capitoleleUneiAlegeriVechiSeIgnora()
    {
        TesteCreareScreen *creare = deschideCreare();
        QVERIFY(creare);
        // The first discipline's chapters answer late, after the second was chosen.
        server().injectFault(u"get_capitole"_s,
                             fault(200, R"({"success": true, "data": {"capitole": [{"id": 1, "denumire": "Ecuații"}]}})",
                                   400));
        alegeDisciplina(creare, u"Matematică"_s);
        QTRY_COMPARE(server().pendingStalls(), 1);   // the first request is the one held back
        alegeDisciplina(creare, u"Limba engleză"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        // Without waiting for the held reply the test could finish before it arrived and prove
        // nothing. The events processed next give the screen its chance to react to it.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCoreApplication::processEvents();
        QCOMPARE(creare->stare().disciplina->value(u"denumire"_s).toString(), u"Limba engleză"_s);
        QVERIFY(creare->stare().capitole.isEmpty());
        QCOMPARE(creare->findChild<QComboBox *>(u"capitol"_s)->count(), 0);
    }

    void disciplineNumarareSiCapitoleNoi()
    {
        // Also pins the wording of the count, plural for "0 capitole" and "2 capitole" but
        // singular for "1 capitol".
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
        QVERIFY(mate);
        QCOMPARE(texte(mate, u"numarCapitole"_s), QStringList{u"2 capitole"_s});
        QWidget *engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"numarCapitole"_s), QStringList{u"0 capitole"_s});
        QVERIFY(!cardDupaNume(ecran, u"cardDisciplina"_s, u"Fizică"_s));   // another teacher's
        // Expanded, then a chapter added: still expanded after the reload.
        QTest::mouseClick(engleza->findChild<QWidget *>(u"antetDisciplina"_s), Qt::LeftButton, {}, QPoint(20, 10));
        engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"niciunCapitol"_s), QStringList{u"Niciun capitol"_s});
        clic(engleza, u"adaugaCapitol"_s);
        raspundeNume(ecran, u"  Timpurile verbale "_s);
        // The message is awaited before the flag: loading is also false while the add is still
        // unanswered, so the flag alone could let the test run ahead.
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Capitol adaugat"_s));
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(server().last(u"add_capitol"_s).json.toObject().value(u"denumire"_s).toString(), u"Timpurile verbale"_s);
        engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QCOMPARE(texte(engleza, u"numarCapitole"_s), QStringList{u"1 capitol"_s});
        QCOMPARE(texte(engleza, u"numeCapitol"_s), QStringList{u"Timpurile verbale"_s});
        saveScreenshot(m_view.get(), u"chestionare_discipline"_s);
    }

    void redenumiriFaraSchimbareNuTrimitNimic()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        // Cleared after the screen has loaded, so that its own requests do not enter the count of
        // zero at the end.
        server().clearRequests();
        // Three answers that change nothing: the same name, blanks, and a cancelled dialog, which
        // raspundeNume() makes of the empty string.
        for (const QString &raspuns : {u"Matematică"_s, u"   "_s, QString()}) {
            QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
            auto *meniu = mate->findChild<QToolButton *>(u"meniuDisciplina"_s)->menu();
            meniu->findChild<QAction *>(u"edit"_s)->trigger();
            raspundeNume(ecran, raspuns);
            // The dialog has to be gone before the next pass, or the lookup by name could find the
            // old one.
            QTRY_VERIFY(!ecran->findChild<QDialog *>(u"dialogDenumire"_s));
        }
        QCoreApplication::processEvents();
        QCOMPARE(server().requests().size(), 0);
    }

    // An add answered yes without an integer id failed: the failure is shown and nothing reloads.
    void adaugareFaraIdEsueaza()
    {
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        // Both replies claim success; one has no id and the other has it as the string "7".
        // Neither may be taken for a number.
        server().injectFault(u"add_disciplina"_s, fault(200, R"({"success": true, "data": {}})", "application/json"));
        server().injectFault(u"add_capitol"_s, fault(200, R"({"success": true, "data": {"id": "7"}})", "application/json"));
        server().clearRequests();
        clic(ecran, u"adaugaDisciplina"_s);
        raspundeNume(ecran, u"Chimie"_s);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Răspuns invalid de la server: \"id\" nu este un număr întreg"_s));
        QWidget *engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        QTest::mouseClick(engleza->findChild<QWidget *>(u"antetDisciplina"_s), Qt::LeftButton, {}, QPoint(20, 10));
        engleza = cardDupaNume(ecran, u"cardDisciplina"_s, u"Limba engleză"_s);
        clic(engleza, u"adaugaCapitol"_s);
        raspundeNume(ecran, u"Timpurile verbale"_s);
        // Counted rather than searched for, because the first failure left the same text behind
        // and contains() would be satisfied by it.
        QTRY_COMPARE(mesajeSnack(ecran).count(u"Răspuns invalid de la server: \"id\" nu este un număr întreg"_s), 2);
        QVERIFY(!mesajeSnack(ecran).contains(u"Disciplina adaugata"_s));
        QVERIFY(!mesajeSnack(ecran).contains(u"Capitol adaugat"_s));
        QStringList actiuni;
        // The actions are compared in order and as a whole, so a reload after either failed add
        // would appear here as an extra request.
        for (const auto &r : server().requests())
            actiuni << r.action;
        QCOMPARE(actiuni, (QStringList{u"add_disciplina"_s, u"add_capitol"_s}));
    }

    // A failed load is told in red; the disciplines read before a failed chapters request stay listed.
    void incarcareDisciplineEsuata()
    {
        server().injectFault(u"get_discipline"_s,
                             fault(200, R"({"success": false, "message": "Sesiune expirata"})", "application/json"));
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Eroare: Sesiune expirata"_s));
        QVERIFY(!cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s));
        QVERIFY(ecran->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isVisible());

        // Armed while the old screen is still open, to be met by the first chapters request of the
        // screen opened next.
        server().injectFault(u"get_capitole"_s,
                             fault(200, R"({"success": false, "message": "Capitole indisponibile"})", "application/json"));
        routerProvider().pop();
        ecran = deschideDiscipline();
        QVERIFY(ecran);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Eroare: Capitole indisponibile"_s));
        QVERIFY(cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s));
    }

    void stergereRefuzataDeServer()
    {
        // No fault is injected here: the demo server itself refuses, as this discipline has
        // questionnaires tied to it.
        TesteDisciplineScreen *ecran = deschideDiscipline();
        QVERIFY(ecran);
        QWidget *mate = cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s);
        // The menu opened with the mouse, "Sterge" (the only red text) chosen by the keys.
        const QHash<QString, int> rosii = test_fixture::rosuInMeniulButonului(
            mate->findChild<QToolButton *>(u"meniuDisciplina"_s), [](QMenu *m) {
                // A menu opened with the mouse starts with no entry highlighted, so three presses
                // land on the third. A new entry above "Sterge" would shift what Return chooses.
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Return);
            });
        QVERIFY2(rosii.value(u"Sterge"_s) > 20, qPrintable(QString::number(rosii.value(u"Sterge"_s))));
        // The default of -1 makes a missing caption fail; the 0 that QHash gives by default would
        // pass for an entry without red.
        QCOMPARE(rosii.value(u"Editeaza"_s, -1), 0);
        QCOMPARE(rosii.value(u"Adauga capitol"_s, -1), 0);
        auto *dialog = test_fixture::dialogDeschis(ecran, u"dialogStergere"_s);
        QVERIFY(dialog);
        QCOMPARE(texte(dialog, u"textDialog"_s),
                 QStringList{u"Se vor sterge si toate capitolele din \"Matematică\".\n\n"
                             u"Daca disciplina are chestionare asociate, nu se va putea sterge."_s});
        clic(dialog, u"confirma"_s);
        QTRY_VERIFY(mesajeSnack(ecran).contains(u"Disciplina are chestionare asociate și nu poate fi ștearsă."_s));
        QVERIFY(cardDupaNume(ecran, u"cardDisciplina"_s, u"Matematică"_s));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included after
// it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TstChestionareScreens)
#include "tst_chestionare_screens.moc"
