/*
 * Drives one role's account screen against the demo server: loading and saving the recovery
 * address, and changing the password in a dialog. Each case opens its own screen through
 * deschide(), acts on the widgets, then compares what the screen says with the JSON the server
 * received. The cases share one server and init() clears only its recorded requests and injected
 * faults, so a saved address or password outlives the case that saved it. That makes the order of
 * the cases matter.
 */
#include "screens/administrare/parole_acces_screen.h"

#include "administrare_fixture.h"
#include "core/api_service.h"
#include "support/garda_dialog_fixture.h"
#include "support/screenshot.h"

#include <QPointer>

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using administrare_test::ultimulSnack;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

class TstParoleAccesScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    std::unique_ptr<ParoleAccesScreen> deschide()
    {
        auto ecran = std::make_unique<ParoleAccesScreen>(nullptr);
        ecran->resize(900, 700);
        ecran->show();
        // QTRY_VERIFY leaves its function with a bare return when it fails, which a function
        // returning a pointer cannot contain, so it runs inside a lambda. A timeout is still
        // recorded as a failure, but the screen is returned all the same.
        [&] { QTRY_VERIFY(!ecran->stare().loading); }();
        return ecran;
    }
    QString titlu(ParoleAccesScreen &e) { return test_fixture::texte(&e, u"titluEcran"_s).last(); }

private Q_SLOTS:
    // When this check fails, QtTest runs none of the cases below.
    void initTestCase() { QVERIFY(administrare_test::intraCaCatalog()); }
    void init()
    {
        // Cases count requests and read the last one, so leftovers from the previous case would
        // falsify both.
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void loadsTheRolesAddress()
    {
        auto ecran = deschide();
        QCOMPARE(titlu(*ecran), u"Contul meu — Administrare catalog"_s);
        // This is the address the demo data starts with. QtTest runs the slots in declaration
        // order, so this case has to stay ahead of those that save another address.
        QCOMPARE(ecran->campEmail()->text(), u"secretariat@scoala1-demo.ro"_s);
        QCOMPARE(test_fixture::texte(ecran.get(), u"fallback"_s).last(), u"Fallback (email unitate): scoala1@demo.ro"_s);
        QVERIFY(test_fixture::texte(ecran.get(), u"intro"_s).last().startsWith(u"Gestionezi contul tău de „Administrare catalog\"."_s));
        saveScreenshot(ecran.get(), u"parole_acces"_s);
    }

    void theServersLabelWinsAndAFailedLoadIsSilent()
    {
        // The reply brings its own label and a null address: the label goes into the title, null
        // becomes an empty field, and the fallback line is hidden.
        m_demo.server.injectFault(u"parola_email"_s,
                                  fault(200, R"({"success":true,"data":{"eticheta":"Catalog electronic","email_recuperare":null}})"));
        auto ecran = deschide();
        QCOMPARE(titlu(*ecran), u"Contul meu — Catalog electronic"_s);
        QVERIFY(ecran->campEmail()->text().isEmpty());
        QVERIFY(!ecran->findChild<QLabel *>(u"fallback"_s)->isVisibleTo(ecran.get()));
        // A plain-text 500 gives the screen nothing to parse. The title then uses the built-in
        // label, and no snack reports the failure.
        m_demo.server.injectFault(u"parola_email"_s, fault(500, "eroare", "text/plain"));
        auto alt = deschide();
        QCOMPARE(titlu(*alt), u"Contul meu — Administrare catalog"_s);
        QVERIFY(ultimulSnack(alt.get()).isEmpty());
    }

    // A password typed and not saved: Esc asks; leaving sends nothing.
    void escOnATypedPasswordAsks()
    {
        auto ecran = deschide();
        apasa(ecran.get(), u"schimbaParola"_s);
        // A QPointer turns null if the dialog is destroyed on closing, so later checks do not
        // touch a dead object.
        QPointer<DialogSchimbaParola> d = dialogDeschis<DialogSchimbaParola>(ecran.get(), u"dialogSchimbaParola"_s);
        QVERIFY(d);
        QTest::keyClicks(d->actuala(), u"demo"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, d->actuala()));
        QCOMPARE(administrare_test::cereriAdmin(m_demo.server, u"parola_schimba"_s), 0);
    }

    void thePasswordDialogChecksThenSendsTheSessionsMode()
    {
        auto ecran = deschide();
        apasa(ecran.get(), u"schimbaParola"_s);
        QPointer<DialogSchimbaParola> d = dialogDeschis<DialogSchimbaParola>(ecran.get(), u"dialogSchimbaParola"_s);
        QVERIFY(d);
        QCOMPARE(d->noua()->echoMode(), QLineEdit::Password);
        // The checks run in a fixed order: current password, length, match. "abc" with no current
        // password stops at the first; "abc" against "xyz" is both short and different, but
        // reports the length; "abcd" against "xyz" reaches the mismatch.
        d->noua()->setText(u"abc"_s);
        // Awaiting save() directly lets the error be read at once, without polling.
        awaitVoid(d->save());
        QCOMPARE(d->eroare(), u"Introduceți parola actuală."_s);
        d->actuala()->setText(u"gresita"_s);
        d->confirmare()->setText(u"xyz"_s);
        awaitVoid(d->save());
        QCOMPARE(d->eroare(), u"Parola nouă: minim 4 caractere."_s);
        d->noua()->setText(u"abcd"_s);
        awaitVoid(d->save());
        QCOMPARE(d->eroare(), u"Parolele nu coincid."_s);
        QCOMPARE(administrare_test::cereriAdmin(m_demo.server, u"parola_schimba"_s), 0);

        // Four characters pass here; the server's policy and words decide.
        d->confirmare()->setText(u"abcd"_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Parola veche nu este corectă."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(m_demo.server.last(u"parola_schimba"_s).json.toObject().value(u"mod"_s).toString(), u"catalog"_s);
        // The current password is now right and "abcd" meets the dialog's minimum of 4, so the
        // request goes out and the server answers with its own minimum of 6.
        d->actuala()->setText(u"demo1234"_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s);
        d->noua()->setText(u"catalog2026"_s);
        d->confirmare()->setText(u"catalog2026"_s);
        apasa(d, u"salveaza"_s);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Parola a fost schimbată."_s);
        // Closing may hide the dialog or destroy it; either one passes.
        QTRY_VERIFY(!d || !d->isVisible());
        // Puts the old password back, since the server would otherwise keep "catalog2026" for
        // whatever runs next.
        awaitVoid(ApiService::instance().parolaSchimba(u"catalog"_s, u"catalog2026"_s, u"demo1234"_s));
    }

    // While a save is on its way its button turns a ring: beside the label for the address,
    // in place of the label in the password dialog; both come back with the answer.
    void busyButtonsTurnARing()
    {
        auto ecran = deschide();
        auto *salveaza = ecran->findChild<QPushButton *>(u"salveazaEmail"_s);
        QLineEdit *camp = ecran->campEmail();
        camp->setFocus();
        camp->selectAll();
        QTest::keyClicks(camp, u"catalog@scoala1-demo.ro"_s);
        // The slow reply keeps the request open long enough to see the ring and the disabled
        // button.
        m_demo.server.injectFault(u"parola_email_set"_s, test_fixture::raspunsLent(400));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QCOMPARE(salveaza->text(), u"Salvează emailul"_s);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Email de recuperare salvat."_s);
        // Not polled: by the time the snack shows, the ring must already be gone.
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(salveaza->isEnabled());

        apasa(ecran.get(), u"schimbaParola"_s);
        QPointer<DialogSchimbaParola> d = dialogDeschis<DialogSchimbaParola>(ecran.get(), u"dialogSchimbaParola"_s);
        QVERIFY(d);
        // A wrong current password passes the dialog's own checks but is refused by the server, so
        // the dialog stays open and its buttons can be examined after the answer.
        QTest::keyClicks(d->actuala(), u"gresita"_s);
        QTest::keyClicks(d->noua(), u"abcdefg"_s);
        QTest::keyClicks(d->confirmare(), u"abcdefg"_s);
        m_demo.server.injectFault(u"parola_schimba"_s, test_fixture::raspunsLent(400));
        auto *trimite = d->findChild<QPushButton *>(u"salveaza"_s);
        auto *renunta = d->findChild<QPushButton *>(u"renunta"_s);
        QVERIFY(trimite && renunta);
        // Measured before the click, because the label is emptied during the save and the button
        // must not shrink with it.
        const int latime = trimite->width();
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_VERIFY(trimite->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(trimite->text().isEmpty());
        QVERIFY(!trimite->isEnabled() && !renunta->isEnabled());
        QVERIFY(trimite->width() >= latime);
        QTRY_COMPARE(d->eroare(), u"Parola veche nu este corectă."_s);
        QCOMPARE(trimite->text(), u"Salvează"_s);
        QVERIFY(!trimite->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(trimite->isEnabled() && renunta->isEnabled());
    }

    void theRecoveryAddress()
    {
        auto ecran = deschide();
        // The blanks around the address are cut before sending, as the request body shows.
        ecran->campEmail()->setText(u"  catalog@scoala1-demo.ro "_s);
        apasa(ecran.get(), u"salveazaEmail"_s);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Email de recuperare salvat."_s);
        QCOMPARE(m_demo.server.last(u"parola_email_set"_s).json.toObject().value(u"email"_s).toString(),
                 u"catalog@scoala1-demo.ro"_s);
        // A second screen loads afresh, so the address it shows comes from the server and not from
        // the first screen's field.
        auto din_nou = deschide();
        QCOMPARE(din_nou->campEmail()->text(), u"catalog@scoala1-demo.ro"_s);

        // Blanks alone are trimmed to an empty address, which is still sent and means removal; the
        // snack's wording changes accordingly.
        ecran->campEmail()->setText(u"   "_s);
        apasa(ecran.get(), u"salveazaEmail"_s);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Email de recuperare șters."_s);
        QCOMPARE(m_demo.server.last(u"parola_email_set"_s).json.toObject().value(u"email"_s).toString(), QString());

        // An address without "@" is refused. The text stays in the field and the button works
        // again, so it can be corrected.
        ecran->campEmail()->setText(u"fara-arond"_s);
        apasa(ecran.get(), u"salveazaEmail"_s);
        QTRY_COMPARE(ultimulSnack(ecran.get()), u"Adresa de e-mail nu este validă."_s);
        QCOMPARE(ecran->campEmail()->text(), u"fara-arond"_s);
        QVERIFY(ecran->findChild<QPushButton *>(u"salveazaEmail"_s)->isEnabled());
    }
};

QTEST_MAIN(TstParoleAccesScreen)
#include "tst_parole_acces_screen.moc"
