#include "core/app_constants.h"
#include "core/elev/elev_api_provider.h"
#include "elev_test_util.h"
#include "screens/elev/an_scolar_detail_screen.h"
#include "screens/elev/home_elev_screen.h"
#include "screens/forum/forum_screen.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;

namespace {

// The icon leading a dialog's field, by the field's name.
QString pictogramaCamp(QDialog *d, const QString &nume)
{
    // Reads the icon of the field's first action. A missing field, or one without actions, gives a
    // null string, so the comparison in the test fails with a readable value instead of following
    // a null pointer.
    const auto *camp = d->findChild<QLineEdit *>(nume);
    return camp && !camp->actions().isEmpty() ? kit::numePictograma(camp->actions().first()->icon()) : QString();
}

} // namespace

// The pupil's home against the stand-in: the bar, the day's groups, the school years, the
// tabs' states, the account dialogs and the sign-out.
class TstHomeElevScreen final : public QObject
{
    Q_OBJECT
    elev_test::FixturaElev f;

    demo::DemoServer &server() { return f.server(); }

    // Routes to the home and returns the screen now on top, or null if the router put another
    // screen there. Each call may build a new screen, so a pointer from an earlier call must not
    // be kept; raspunsTarziuIgnorat relies on that replacement. Queue any server reply first.
    HomeElevScreen *acasa()
    {
        routerProvider().go(u"/elev"_s);
        return qobject_cast<HomeElevScreen *>(f.top());
    }

    // Chooses a tab by clicking its label, as a person does.
    static void alegeTab(HomeElevScreen *home, int index)
    {
        // The click goes to the tab bar itself, since tabRect gives the label's rectangle in the
        // bar's own coordinates. By default a failed QCOMPARE here leaves only this helper, so the
        // calling test still runs on.
        QTabBar *bara = home->taburi()->tabBar();
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(index).center());
        QCOMPARE(home->taburi()->currentIndex(), index);
    }

    // Queues one reply with status 200, so a refusal is told by the body alone. Replies queued for
    // the same action are used in order: stariTab queues a refusal and then an empty result, for
    // the first load and the retry.
    void raspuns(const QString &action, const QByteArray &body)
    {
        server().injectFault(action, test_fixture::fault(200, body));
    }

private slots:
    void initTestCase() { QVERIFY(f.porneste()); }
    // Some tests end signed out, such as despreFaraSesiune and deconectare. A session must be
    // there again after the reset, and if it is not, the test is not run.
    void init()
    {
        f.curata();
        QVERIFY(authProvider().state().signedIn());
    }
    void cleanupTestCase() { f.view.reset(); }

    // Checks the fixed parts of the screen, before any tab is clicked. The name shown is the one
    // in the session; despreFaraSesiune covers the text used when there is none.
    void baraSiTaburi()
    {
        HomeElevScreen *home = acasa();
        QVERIFY(home);
        QCOMPARE(f.top()->objectName(), u"homeElevScreen"_s);
        QCOMPARE(home->findChild<QLabel *>(u"numeElev"_s)->text(), authProvider().state().session->numePrenume);
        QCOMPARE(home->findChild<QToolButton *>(u"despre"_s)->toolTip(), u"Despre"_s);
        QCOMPARE(home->findChild<QToolButton *>(u"deconectare"_s)->toolTip(), u"Deconectare"_s);
        QTabWidget *taburi = home->taburi();
        QCOMPARE(taburi->count(), 3);
        QCOMPARE((QStringList{taburi->tabText(0), taburi->tabText(1), taburi->tabText(2)}),
                 (QStringList{u"Situație azi"_s, u"Ani școlari"_s, u"Forum"_s}));
        // The day's tab is the one open at the start, which is why its data loads without a click
        // while the years wait for theirs.
        QCOMPARE(taburi->currentIndex(), 0);
        // The forum is the shared topic list, in pupil mode and without its own bar.
        QVERIFY(home->forum()->modElev());
        QCOMPARE(taburi->widget(2), home->forum());
        QVERIFY(!test_fixture::texte(home->forum(), QString()).contains(u"Forum Discuții"_s));
    }

    void ziuaGrupataPeDiscipline()
    {
        // One mark comes as a number and the other as a string, and one absence carries an hour;
        // all of them must be accepted. Matematică gathers two marks and an absence and Sport one
        // absence, so the summary counts 2 and 2, and the titles run 9, 10, absence, then Sport's
        // absence.
        raspuns(u"situatieAzi"_s, R"({"success": true, "data": {
            "note": [{"disciplina": "Matematică", "nota": 9, "data": "2026-12-16"},
                     {"disciplina": "Matematică", "nota": "10", "data": "2026-12-16"}],
            "absente": [{"disciplina": "Sport", "data": "2026-12-16"},
                        {"disciplina": "Matematică", "data": "2026-12-16 08:00"}]}})");
        HomeElevScreen *home = acasa();
        // Opening the screen only starts the request, so the texts are read once the loading flag
        // has dropped.
        QTRY_VERIFY(!home->situatieAzi()->stare().loading);
        QTRY_COMPARE(elev_test::vizibile(home, u"rezumatAzi"_s), QStringList{u"2 note, 2 absențe"_s});
        QCOMPARE(elev_test::vizibile(home, u"grupDisciplina"_s), (QStringList{u"Matematică"_s, u"Sport"_s}));
        QCOMPARE(elev_test::vizibile(home, u"titluElement"_s),
                 (QStringList{u"Nota 9"_s, u"Nota 10"_s, u"Absență"_s, u"Absență"_s}));
        saveScreenshot(home, u"elev_home_azi"_s);
    }

    void oNotaDataAziDeProfesor()
    {
        // The demo teacher's mark of 3 December, seen on that day.
        server().store().setAzi(QDate(2026, 12, 3));
        HomeElevScreen *home = acasa();
        QTRY_COMPARE(elev_test::vizibile(home, u"grupDisciplina"_s), QStringList{u"Limba engleză"_s});
        QCOMPARE(elev_test::vizibile(home, u"titluElement"_s), QStringList{u"Nota 8"_s});
    }

    // Each row names a tab, the action that feeds it, an empty reply in that action's shape (an
    // object for the day, an array for the years), the text for it, and whether the bar's refresh
    // is offered over the empty page.
    void stariTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("gol");
        QTest::addColumn<QString>("textGol");
        QTest::addColumn<bool>("reincarcabil");
        QTest::newRow("day") << 0 << u"situatieAzi"_s << QByteArray(R"({"success": true, "data": {}})")
                             << u"Nu ai primit note sau absențe astăzi"_s << true;
        QTest::newRow("years") << 1 << u"aniScolari"_s << QByteArray(R"({"success": true, "data": []})")
                               << u"Nu există ani școlari disponibili"_s << false;
    }
    void stariTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, action);
        QFETCH(QByteArray, gol);
        QFETCH(QString, textGol);
        QFETCH(bool, reincarcabil);
        // The refusal must be queued first: it answers the load made when the tab is shown, and
        // the empty result answers the retry.
        raspuns(action, R"({"success": false, "message": "Serviciu indisponibil"})");
        raspuns(action, gol);
        HomeElevScreen *home = acasa();
        alegeTab(home, tab);
        // Texts are looked up inside this page and not in the whole home, so another tab's error
        // or empty text cannot be taken for this one's.
        auto *pagina = qobject_cast<elev_ui::TabElev *>(home->taburi()->widget(tab));
        // The refusal's message, as it stands, with "Reîncearcă".
        QTRY_COMPARE(elev_test::vizibile(pagina, u"textEroare"_s), QStringList{u"Serviciu indisponibil"_s});
        // The error page has its own "Reîncearcă", not the bar's refresh.
        QVERIFY(!home->findChild<QToolButton *>(u"reincarcaTab"_s)->isVisibleTo(home));
        test_fixture::apasa(pagina, u"reincearca"_s);
        QTRY_COMPARE(elev_test::vizibile(pagina, u"textGol"_s), QStringList{textGol});
        // One request for the first load and one for the retry; a third would mean that the empty
        // result had been asked for again.
        QCOMPARE(f.cereri(action), 2);
        // The bar's refresh, for the tab shown.
        QCOMPARE(home->findChild<QToolButton *>(u"reincarcaTab"_s)->isVisibleTo(home), reincarcabil);
    }

    // Follows the request counts while tabs are changed, to show that a tab keeps its data once
    // loaded and that only an explicit refresh asks again.
    void taburileSeIncarcaOData()
    {
        HomeElevScreen *home = acasa();
        QTRY_VERIFY(!home->situatieAzi()->stare().loading);
        // The years load only when their tab is first shown.
        QCOMPARE(f.cereri(u"aniScolari"_s), 0);
        alegeTab(home, 1);
        QTRY_COMPARE(home->aniScolari()->stare().ani.size(), 2);
        // Leaving the years and coming back must not load them twice, so both counts below stay at
        // 1.
        alegeTab(home, 0);
        alegeTab(home, 1);
        QCOMPARE(f.cereri(u"situatieAzi"_s), 1);
        QCOMPARE(f.cereri(u"aniScolari"_s), 1);
        // The bar's refresh loads the tab shown again; the forum has none from it.
        home->findChild<QToolButton *>(u"reincarcaTab"_s)->click();
        QTRY_COMPARE(f.cereri(u"aniScolari"_s), 2);
        // The count rises when the server gets the request, before the reply is handled, so the
        // end of loading is awaited separately before the tab changes.
        QTRY_VERIFY(!home->aniScolari()->stare().loading);
        QCOMPARE(f.cereri(u"situatieAzi"_s), 1);
        alegeTab(home, 2);
        QTRY_VERIFY(!home->findChild<QToolButton *>(u"reincarcaTab"_s)->isVisibleTo(home));
    }

    // Follows one school year from its card to the detail screen and back.
    void aniSiDetaliulAnului()
    {
        HomeElevScreen *home = acasa();
        alegeTab(home, 1);
        QTRY_COMPARE(elev_test::vizibile(home, u"titluAn"_s),
                     (QStringList{u"Anul școlar 2025 / 2026"_s, u"Anul școlar 2024 / 2025"_s}));
        // The cards stand in the order of the titles above: the first is 2025 / 2026, with the
        // badge 25, and the last is 2024 / 2025, which must open the detail with 2024 as its year.
        QList<kit::CardClic *> carduri = home->findChildren<kit::CardClic *>(u"cardAn"_s);
        QCOMPARE(carduri.first()->findChild<QLabel *>(u"insigna"_s)->text(), u"25"_s);
        saveScreenshot(home, u"elev_home_ani"_s);
        QTest::mouseClick(carduri.last(), Qt::LeftButton);
        QTRY_COMPARE(f.top()->objectName(), u"anScolarDetailScreen"_s);
        QCOMPARE(qobject_cast<AnScolarDetailScreen *>(f.top())->an(), (AnScolar{4, 2024}));
        routerProvider().pop();
        // The home comes back as it was: no reload.
        QCOMPARE(f.top(), home);
        QCOMPARE(home->taburi()->currentIndex(), 1);
        QCOMPARE(f.cereri(u"aniScolari"_s), 1);
    }

    // The home is built directly, without the router, after the sign-out has finished. With no
    // session the name falls back to "Elev" and the county to a dash.
    void despreFaraSesiune()
    {
        awaitVoid(authProvider().logout());
        auto home = std::make_unique<HomeElevScreen>();
        QCOMPARE(home->findChild<QLabel *>(u"numeElev"_s)->text(), u"Elev"_s);
        home->showAboutDialog();
        QDialog *despre = dialogDeschis(home.get(), u"despreDialog"_s);
        QVERIFY(despre);
        QCOMPARE(despre->findChild<QLabel *>(u"judetDespre"_s)->text(), u"Județ: -"_s);
        QVERIFY(test_fixture::texte(despre, QString()).contains(u"Versiune: "_s + AppConstants::version));
    }

    void despreCuSesiune()
    {
        HomeElevScreen *home = acasa();
        home->findChild<QToolButton *>(u"despre"_s)->click();
        QDialog *despre = dialogDeschis(home, u"despreDialog"_s);
        QVERIFY(despre);
        QCOMPARE(despre->findChild<QLabel *>(u"judetDespre"_s)->text(),
                 u"Județ: "_s + authProvider().state().session->judetDenumire);
        saveScreenshot(despre, u"elev_despre"_s);
        // Each entry closes the about dialog and opens its own.
        despre->findChild<QPushButton *>(u"randParola"_s)->click();
        QVERIFY(dialogDeschis(home, u"parolaDialog"_s));
        // The search is among the home's children, so a dialog that was merely hidden would still
        // be found. The wait leaves room for it to be destroyed on a later turn of the event loop.
        QTRY_VERIFY(!home->findChild<QDialog *>(u"despreDialog"_s));
    }

    // The rows fix the order of the checks. An empty field stops the change silently, even when
    // the two new passwords differ, as in the first row. Then "abc" against "abd" reports only the
    // mismatch although both are under 4 characters, and the length is judged only once they
    // match.
    void parolaVerificataInainte_data()
    {
        QTest::addColumn<QString>("actuala");
        QTest::addColumn<QString>("noua");
        QTest::addColumn<QString>("confirmare");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("empty current") << QString() << u"abc"_s << u"abd"_s << QString();
        QTest::newRow("empty new") << u"demo1234"_s << QString() << QString() << QString();
        QTest::newRow("mismatch first") << u"demo1234"_s << u"abc"_s << u"abd"_s << u"#f44336 Parolele noi nu coincid"_s;
        QTest::newRow("short") << u"demo1234"_s << u"abc"_s << u"abc"_s
                               << u"#f44336 Parola nouă trebuie să aibă minim 4 caractere"_s;
    }
    void parolaVerificataInainte()
    {
        QFETCH(QString, actuala);
        QFETCH(QString, noua);
        QFETCH(QString, confirmare);
        QFETCH(QString, mesaj);
        HomeElevScreen *home = acasa();
        home->showChangePasswordDialog();
        QDialog *d = dialogDeschis(home, u"parolaDialog"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"parolaNoua"_s)->echoMode(), QLineEdit::Password);
        QCOMPARE(pictogramaCamp(d, u"parolaActuala"_s), u"lock"_s);
        QCOMPARE(pictogramaCamp(d, u"parolaNoua"_s), u"lock_reset"_s);
        QCOMPARE(pictogramaCamp(d, u"confirmare"_s), u"lock_reset"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"parolaActuala"_s), actuala);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"parolaNoua"_s), noua);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"confirmare"_s), confirmare);
        // The click must leave the dialog open with nothing sent. An empty expected message means
        // that no message at all is shown, not that a blank one is.
        QTest::mouseClick(d->findChild<QPushButton *>(u"schimba"_s), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(elev_test::mesaje(d), mesaj.isEmpty() ? QStringList{} : QStringList{mesaj});
        QCOMPARE(f.cereri(u"change_password"_s), 0);
        // Closes the dialog that the refused change left open, so that it is not still up when the
        // next row starts.
        d->reject();
    }

    void parolaRefuzataSiSchimbata()
    {
        HomeElevScreen *home = acasa();
        QSignalSpy mesaje(home, &HomeElevScreen::mesajAfisat);
        // Fills a fresh dialog and presses the button. The new password goes into both fields, so
        // the client's mismatch check never stands in the way. A failed check in the lambda
        // returns from the lambda alone.
        const auto schimba = [home](const QString &veche, const QString &noua) {
            home->showChangePasswordDialog();
            QDialog *d = dialogDeschis(home, u"parolaDialog"_s);
            QVERIFY(d);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"parolaActuala"_s), veche);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"parolaNoua"_s), noua);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"confirmare"_s), noua);
            QTest::mouseClick(d->findChild<QPushButton *>(u"schimba"_s), Qt::LeftButton);
        };
        // The server's rule is stricter than the client's; its refusal shows in red.
        schimba(u"demo1234"_s, u"abcde"_s);
        // The signal carries the text first and then whether the change succeeded. "abcde" has 5
        // characters, enough for the client's minimum of 4 but not for the server's 8, so the
        // request is sent and then refused.
        QTRY_COMPARE(mesaje.count(), 1);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Parola nouă trebuie să aibă cel puțin 8 caractere."_s);
        QCOMPARE(mesaje.at(0).at(1).toBool(), false);
        QVERIFY(elev_test::mesaje(home).contains(u"#c62828 Parola nouă trebuie să aibă cel puțin 8 caractere."_s));
        // Passwords go as typed, blanks included.
        schimba(u"demo1234"_s, u" nouaparola "_s);
        QTRY_COMPARE(mesaje.count(), 2);
        QCOMPARE(mesaje.at(1).at(1).toBool(), true);
        QCOMPARE(server().last(u"change_password"_s).json[u"parola_noua"_s].toString(), u" nouaparola "_s);
        // The session stays; the next sign-in takes the new password.
        QVERIFY(authProvider().state().signedIn());
        awaitVoid(authProvider().logout());
        // Signing in with the blanks still around the password shows that the server stored it
        // exactly as typed.
        QVERIFY(await(authProvider().loginDirect(elev_test::kCnpElev, u" nouaparola "_s, u"dd"_s, UserType::elev)));
        // Puts the demo password back, so that the account ends as it began; a non-empty answer is
        // taken as success.
        QVERIFY(await(elevApiProvider()->changePassword(u" nouaparola "_s, u"demo1234"_s)).size() > 0);
    }

    // The same action, "profile", serves both reading the address and saving it, so a request
    // count or a queued reply for it may concern either one.
    void emailRecuperare()
    {
        HomeElevScreen *home = acasa();
        QSignalSpy mesaje(home, &HomeElevScreen::mesajAfisat);
        home->showEditEmailDialog();
        QDialog *d = dialogDeschis(home, u"emailDialog"_s);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(u"email"_s);
        QCOMPARE(camp->text(), u"parinte.georgescu@demo.ro"_s);
        QCOMPARE(pictogramaCamp(d, u"email"_s), u"email"_s);
        // Blanks only: nothing happens.
        test_fixture::tasteaza(camp, u"   "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QCOMPARE(f.cereri(u"profile"_s), 1);   // only the read
        // Blanks around the address are dropped before it is sent, unlike those of a password,
        // which belong to it.
        test_fixture::tasteaza(camp, u"  ana.noua@demo.ro "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(mesaje.count(), 1);
        QCOMPARE(server().last(u"profile"_s).json[u"email"_s].toString(), u"ana.noua@demo.ro"_s);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Email actualizat cu succes."_s);
        // Reopened, the dialog shows the address kept.
        home->showEditEmailDialog();
        d = dialogDeschis(home, u"emailDialog"_s);
        QTRY_COMPARE(d->findChild<QLineEdit *>(u"email"_s)->text(), u"ana.noua@demo.ro"_s);
        d->reject();
        // A failed read opens the dialog empty, with no message.
        server().injectFault(u"profile"_s, test_fixture::fault(500, "{}"));
        home->showEditEmailDialog();
        // The dialog is looked up again at every try, so after the wait d points to the one with
        // the empty field. The steps below type into that dialog.
        QTRY_VERIFY((d = dialogDeschis(home, u"emailDialog"_s)) && d->findChild<QLineEdit *>(u"email"_s)->text().isEmpty());
        QCOMPARE(mesaje.count(), 1);
        // From the dialog the failed read opened: a refused change shows the server's text in red.
        server().clearFaults();
        // The refusal comes with status 200 and is read from the body. The incomplete address
        // typed below still reaches the server, since its own text is what comes back.
        server().injectFault(u"profile"_s, test_fixture::fault(200, R"({"success": false, "message": "Adresă respinsă"})"));
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"email"_s), u"gresit@"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(mesaje.count(), 2);
        QCOMPARE(mesaje.at(1).at(1).toBool(), false);
        // Colour and words are checked apart, which leaves the wording around the server's text
        // free.
        QVERIFY(elev_test::mesaje(home).join(u'|').contains(u"#c62828 "_s));
        QVERIFY(mesaje.at(1).at(0).toString().contains(u"Adresă respinsă"_s));
    }

    void deconectare()
    {
        HomeElevScreen *home = acasa();
        home->findChild<QToolButton *>(u"deconectare"_s)->click();
        QDialog *d = dialogDeschis(home, u"deconectareDialog"_s);
        QVERIFY(d);
        d->findChild<QPushButton *>(u"confirmaDeconectare"_s)->click();
        // The change of route and the end of the session are awaited one after the other, as they
        // need not happen in the same turn of the event loop.
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
        QTRY_VERIFY(!authProvider().state().signedIn());
    }

    void raspunsTarziuIgnorat()
    {
        server().injectFault(u"situatieAzi"_s, test_fixture::fault(200, R"({"success": true, "data": {}})", 400));
        // QPointer turns null when the screen is destroyed, which is how the test learns that the
        // old home is really gone.
        QPointer<HomeElevScreen> vechi = acasa();
        // The request must have reached the server before the home is replaced, otherwise no reply
        // would be left to arrive late.
        QTRY_COMPARE(f.cereri(u"situatieAzi"_s), 1);
        // The home is replaced before the reply arrives; the reply finds it gone.
        routerProvider().go(u"/elev"_s);
        QTRY_VERIFY(!vechi);
        // Lets the outstanding reply come in while the test still runs, so that a handler touching
        // the destroyed screen would show up here and not in a later test.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(f.top()->objectName(), u"homeElevScreen"_s);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it
// for the test slots to be found.
QTEST_MAIN(TstHomeElevScreen)
#include "tst_home_elev_screen.moc"
