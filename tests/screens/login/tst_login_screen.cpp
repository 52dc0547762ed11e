/*
 * Drives the sign-in card and its password recovery dialog the way a person would, with clicks and
 * typed keys on widgets found by object name, against the demo server held by the fixture. A
 * typical test builds an Ecran, acts on it, waits with the QTRY macros for the answer, then checks
 * the widgets, the saved settings, the in-memory credential store or the requests the server
 * recorded. Settings, secrets, the sign-in state and the registry session are shared by the whole
 * run, so init() resets them before each test. The demo server lives across tests as well, which
 * is why tests that change a password hold a ConturiPastrate and why request counts are taken
 * relative to an earlier count or after clearRequests().
 */
#include "screens/login/login_screen.h"

#include "app/startup.h"
#include "core/registru/registru_sesiune.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/credential_store.h"
#include "screens/login/recuperare_dialog.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "core/app_theme.h"
#include "widgets/puncte_saritoare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// One screen over the stand-in, with the pages it went to and the counties it asked wording for.
struct Ecran
{
    // The two callbacks keep a pointer to this object, so it must stay where it was built for as
    // long as the screen lives; the tests build it as a local.
    explicit Ecran(RegistruSesiune &registru)
    {
        LoginScreen::Deps deps;
        deps.registru = &registru;
        deps.navigate = [this](const QString &path) { cai << path; };
        deps.pentruJudet = [this](const QString &cod) { judete << cod; };
        screen = std::make_unique<LoginScreen>(std::move(deps), nullptr);
        // 1000 is wide enough for the card and the apps to stand side by side;
        // sideBySideFromNineHundred checks the narrow layout.
        screen->resize(1000, 1100);
        screen->show();
    }

    // Searches the whole tree below the screen for the first child with both this type and this
    // name. A miss gives null, and since callers mostly dereference the result at once, the
    // warning leaves the missing name in the log before the crash.
    template<typename T>
    T *w(const QString &name) const
    {
        T *found = screen->findChild<T *>(name);
        if (!found)
            qWarning() << "missing widget" << name;
        return found;
    }
    // Radio marks and boxes answer only over their mark and text, so click near their left edge.
    void click(const QString &name) const
    {
        // A null QPoint makes QTest click the centre of the widget, which suits push buttons. For
        // a radio button or check box the click goes to x = 8 at half the height.
        auto *b = w<QAbstractButton>(name);
        const bool marca = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, marca ? QPoint(8, b->height() / 2) : QPoint());
    }
    void type(const QString &name, const QString &text) const
    {
        // Replaces the old text instead of adding to it, as keyClicks types at the cursor. An
        // empty text sends no keys, so the field simply ends up empty; formChecks relies on that.
        auto *edit = w<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Chooses a county as a person does: focus on the list and type its code.
    void alegeJudet(const QString &cod) const
    {
        // Each key is matched as it arrives, so the first letter can select another county on the
        // way to the wanted one, and judete then records both.
        auto *judet = w<QComboBox>(u"judetCombo"_s);
        judet->setFocus();
        QTest::keyClicks(judet, cod);
    }
    QString user() const { return w<QLineEdit>(u"userField"_s)->text(); }
    QString parola() const { return w<QLineEdit>(u"parolaField"_s)->text(); }
    // Asks whether the widget would show once the screen is shown, so a hidden ancestor below the
    // screen counts, but the state of the window itself does not.
    bool visible(const QString &name) const { return w<QWidget>(name)->isVisibleTo(screen.get()); }

    std::unique_ptr<LoginScreen> screen;
    // Paths in the order they were asked for. Comparing with a list of one element therefore also
    // proves that the screen navigated just once.
    QStringList cai;
    QStringList judete;
};

// Does not own the store: initTestCase hands the ownership to the platform layer and keeps this
// pointer so that tests can read and seed the secrets directly.
platform::MemoryCredentialStore *g_store = nullptr;

// The stand-in's accounts as they were, put back when a test that changed a password ends.
struct ConturiPastrate
{
    // Members are initialised in the order they are declared, so store has to stay declared before
    // the two documents that are read through it.
    explicit ConturiPastrate(demo::DemoServer &server)
        : store(server.store()), conturi(store.document(u"conturi"_s)), registru(store.document(u"registru_conturi"_s))
    {
    }
    // Runs also when a failed QVERIFY or QCOMPARE returns early from the test, so a changed
    // password does not leak into later tests. The tests declare this object before their Ecran,
    // so the screen is gone by the time the accounts are put back.
    ~ConturiPastrate()
    {
        store.setDocument(u"conturi"_s, conturi);
        store.setDocument(u"registru_conturi"_s, registru);
    }
    Q_DISABLE_COPY_MOVE(ConturiPastrate)
    demo::DemoStore &store;
    QJsonObject conturi;
    QJsonObject registru;
};

// The dialog the card opened; its fields by name.
struct Dialog
{
    // Turns null if the dialog is deleted. After a successful reset the dialog may be deleted or
    // just hidden, so tests wait for "!d || !d->isVisible()".
    QPointer<RecuperareDialog> d;
    // The helpers below and this one dereference d and the found child unchecked, so a test has to
    // verify d before using them.
    QLineEdit *camp(const QString &name) const { return d->findChild<QLineEdit *>(name); }
    void apasa(const QString &name) const { QTest::mouseClick(d->findChild<QPushButton *>(name), Qt::LeftButton); }
    void tasteaza(const QString &name, const QString &text) const { QTest::keyClicks(camp(name), text); }
    // Types the same password in both fields, so it cannot produce a mismatch. It adds to what the
    // fields hold and presses nothing: the caller still has to press "principal".
    void codSiParola(const QString &cod, const QString &parola) const
    {
        tasteaza(u"codCamp"_s, cod);
        tasteaza(u"parolaNouaCamp"_s, parola);
        tasteaza(u"confirmareCamp"_s, parola);
    }
};

} // namespace

// Qt Test runs the private slots by itself: initTestCase once, init before each test function and
// before each row of a data-driven one. A slot ending in _data fills the rows that the slot of the
// same name reads with QFETCH.
class TestLoginScreen : public QObject
{
    Q_OBJECT

    DemoFixture fixture;
    // Built in initTestCase from the fixture's address and shared by the tests. Being declared
    // after the fixture, it is destroyed first, while the server it talks to still exists.
    std::unique_ptr<RegistruSesiune> registru;

private Q_SLOTS:
    void initTestCase()
    {
        // Sends QStandardPaths locations to separate test folders, so the run stays away from the
        // user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // Needed by the tests that compare real colours and font sizes, such as the dots in the
        // primary colour or the dialog's 12 pixel line.
        startup::applyTheme(*qApp);
        auto store = std::make_unique<platform::MemoryCredentialStore>();
        // Has to be taken before the move below, which leaves the local pointer empty.
        g_store = store.get();
        platform::setCredentialStoreForTests(std::move(store));
        registru = std::make_unique<RegistruSesiune>(fixture.baseUrl());
    }

    // Gives each test the start of a first run: nothing remembered, nobody signed in. A test that
    // needs remembered credentials must store them before it builds its Ecran, since the screen
    // restores them when it is created.
    void init()
    {
        QSettings &s = platform::appSettings();
        // Only the login keys are removed, so other application settings stay as they are. The two
        // passwords are not among them because they live in the credential store, cleared below.
        for (const QString &key : {LoginScreen::kSavedUser, LoginScreen::kSavedJudet, LoginScreen::kSavedTipCont,
                                   LoginScreen::kSavedRegistru, LoginScreen::kSavedRegistruEmail})
            s.remove(key);
        g_store->secrets.clear();
        // Waits for the sign-out to finish, so that it cannot overlap with the sign-in of the test
        // about to start.
        awaitVoid(authProvider().logout());
        registru->iesire();
    }

    // Checks both the screen's state and the widgets, since a default set in one of them but not
    // in the other would show a choice that is not the one used.
    void startsOnDefaultsWithoutRemembered()
    {
        Ecran e(*registru);
        const LoginState &st = e.screen->state();
        // "bc" is also the county the screen falls back to when the saved code is unknown; see
        // restoredKindsAndBadValues.
        QCOMPARE(st.judet.cod, u"bc"_s);
        QCOMPARE(st.tipCont, UserType::veridan3);
        QCOMPARE(st.mod, Veridan3Mod::secretar);
        QVERIFY(e.w<QRadioButton>(u"rowUnitati"_s)->isChecked());
        QVERIFY(e.w<QRadioButton>(u"modSecretar"_s)->isChecked());
        QVERIFY(e.user().isEmpty() && e.parola().isEmpty());
        QVERIFY(!e.w<QCheckBox>(u"memoreazaBox"_s)->isChecked());
        // The delete box is offered only when there is something remembered;
        // failedSignInKeepsFieldsAndShowsError checks the opposite case.
        QVERIFY(!e.visible(u"stergeBox"_s));
        QVERIFY(!e.visible(u"errorBlock"_s));
        QVERIFY(e.judete.isEmpty()); // no wording asked for at start
        QCOMPARE(e.w<QLineEdit>(u"userField"_s)->placeholderText(), u"Utilizator secretariat"_s);
        saveScreenshot(e.screen.get(), u"login_screen"_s);
    }

    void storeButtonsAreNamedIcons()
    {
        Ecran e(*registru);
        // Two rows of apps, each with a store's icon named by its tooltip for screen readers.
        for (const QString &nume : {u"googlePlay"_s, u"appStore"_s}) {
            // Both rows of apps use the same object names, so w() would find just the first
            // button. The full list is needed to check each pair.
            const QList<QToolButton *> butoane = e.screen->findChildren<QToolButton *>(nume);
            QCOMPARE(butoane.size(), 2);
            for (QToolButton *b : butoane) {
                QVERIFY(!b->icon().isNull());
                QCOMPARE(b->toolTip(), nume == u"googlePlay" ? u"Google Play"_s : u"App Store"_s);
                QCOMPARE(b->accessibleName(), b->toolTip());
            }
        }
    }

    // Walks through the choices in one go, so each step depends on the mode left by the previous
    // one. A row heading selects a group, and the smaller choices under it select the mode within
    // that group.
    void selectorRowsAndHints()
    {
        Ecran e(*registru);
        // The screen starts on secretar, which is not an inspectorate mode, so this heading has to
        // choose one itself and takes mru.
        e.click(u"rowIsj"_s);
        QCOMPARE(e.screen->state().mod, Veridan3Mod::mru);
        QVERIFY(e.w<QRadioButton>(u"rowIsj"_s)->isChecked());
        QVERIFY(!e.w<QRadioButton>(u"rowUnitati"_s)->isChecked());
        QVERIFY(e.w<QLabel>(u"hintIsj"_s)->text().contains(u"aplicația MRU"_s));
        QCOMPARE(e.w<QLineEdit>(u"userField"_s)->placeholderText(), u"Utilizatorul din aplicația Calvero"_s);
        e.click(u"isjAdmin"_s);
        QCOMPARE(e.w<QLineEdit>(u"userField"_s)->placeholderText(), u"admin"_s);
        QVERIFY(e.w<QLabel>(u"hintIsj"_s)->text().startsWith(u"Contul „admin”"_s));
        // Back to the inspectorate row keeps an inspectorate mode.
        e.click(u"rowIsj"_s);
        QCOMPARE(e.screen->state().mod, Veridan3Mod::isjAdmin);

        e.click(u"rowCadre"_s);
        QCOMPARE(e.screen->state().tipCont, UserType::cadre);
        QVERIFY(e.w<QRadioButton>(u"rowCadre"_s)->isChecked());
        QCOMPARE(e.w<QLineEdit>(u"userField"_s)->placeholderText(), u"CNP (13 cifre)"_s);
        // Typed under the teacher row so that the move to the pupil row can show that both fields
        // survive the change of account kind.
        e.type(u"userField"_s, u"2810309044566"_s);
        e.type(u"parolaField"_s, u"x"_s);
        e.click(u"rowElev"_s);
        QCOMPARE(e.user(), u"2810309044566"_s); // teacher to pupil keeps what was typed
        QCOMPARE(e.parola(), u"x"_s);

        // Coming from the pupil kind the school-unit heading chooses secretar. Once cantina is
        // picked, the same heading finds a mode of its own group and leaves it alone.
        e.click(u"rowUnitati"_s);
        QCOMPARE(e.screen->state().mod, Veridan3Mod::secretar);
        e.click(u"modCantina"_s);
        e.click(u"rowUnitati"_s); // the heading of an already chosen group changes nothing
        QCOMPARE(e.screen->state().mod, Veridan3Mod::cantina);

        // The registry is a flag in the state next to the mode. Its accounts do not depend on a
        // county, so the county list goes away; registrySignIn checks that the request carries no
        // county header either.
        e.click(u"modRegistru"_s);
        QVERIFY(e.screen->state().registru);
        QVERIFY(e.user().isEmpty()); // no remembered registry pair: emptied
        QVERIFY(!e.visible(u"judetCombo"_s));
        QVERIFY(e.visible(u"hintRegistru"_s));
        QCOMPARE(e.w<QLabel>(u"userField"_s) == nullptr, true);
        // The registry choice counts as part of the school-unit group, so pressing the group's
        // heading does not leave it.
        e.click(u"rowUnitati"_s);
        QVERIFY(e.screen->state().registru);
    }

    // An empty expected text means that the label must be empty, so each row also checks that a
    // field which is in order shows no error. The user of three blanks is refused because blanks
    // around the name do not count.
    void formChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("userError");
        QTest::addColumn<QString>("parolaError");
        QTest::newRow("both empty") << QString() << QString() << u"Câmp obligatoriu"_s << u"Câmp obligatoriu"_s;
        QTest::newRow("user of blanks") << u"   "_s << u"p"_s << u"Câmp obligatoriu"_s << QString();
        QTest::newRow("password empty") << u"u"_s << QString() << QString() << u"Câmp obligatoriu"_s;
    }
    void formChecks()
    {
        QFETCH(QString, user);
        QFETCH(QString, parola);
        QFETCH(QString, userError);
        QFETCH(QString, parolaError);
        Ecran e(*registru);
        e.type(u"userField"_s, user);
        e.type(u"parolaField"_s, parola);
        // The server still holds the requests of earlier tests. They are dropped here so that an
        // empty list proves that a refused form sent nothing.
        fixture.server.clearRequests();
        e.click(u"loginButton"_s);
        // Read right after the click, without waiting: the form is checked locally and the
        // messages are set before any request could be made.
        QCOMPARE(e.w<QLabel>(u"userError"_s)->text(), userError);
        QCOMPARE(e.w<QLabel>(u"parolaError"_s)->text(), parolaError);
        QVERIFY(fixture.server.requests().isEmpty());
    }

    // The counterpart of the "user of blanks" row: a password of two blanks passes the form check
    // and reaches the server untrimmed, because blanks can be a real part of a password.
    void blankPasswordIsSentAsTyped()
    {
        Ecran e(*registru);
        e.type(u"userField"_s, u"secretar"_s);
        e.type(u"parolaField"_s, u"  "_s);
        e.click(u"loginButton"_s);
        // Waits for the end of the sign-in and not just for the request, so that the answer does
        // not arrive after the screen has been destroyed.
        QTRY_VERIFY(!authProvider().state().isLoading && fixture.server.last(u"login"_s).action == u"login"_s);
        QCOMPARE(fixture.server.last(u"login"_s).json.toObject().value(u"parola"_s).toString(), u"  "_s);
    }

    // While a sign-in runs the bouncing dots stand in the button's place, in the primary colour,
    // and they stop moving once it has ended.
    void theBouncingDotsStandInTheButtonsPlace()
    {
        Ecran e(*registru);
        QVERIFY(!e.visible(u"busyIndicator"_s));
        e.type(u"userField"_s, u"secretar"_s);
        // A wrong password keeps the screen on the card, so the test can watch the button come
        // back when the attempt ends.
        e.type(u"parolaField"_s, u"gresit"_s);
        e.click(u"loginButton"_s);
        // No waiting here: the click itself must start the sign-in and swap the button for the
        // dots, leaving no moment for a second click.
        QVERIFY(authProvider().state().isLoading);
        QVERIFY(!e.visible(u"loginButton"_s));
        QVERIFY(e.visible(u"busyIndicator"_s));
        auto *puncte = e.w<kit::PuncteSaritoare>(u"puncteSaritoare"_s);
        QVERIFY(puncte && puncte->isVisible());
        QCOMPARE(puncte->height(), 26);
        // The animation is found by name inside the dots and read again after the sign-in ends, so
        // the indicator has to be hidden at the end, not deleted.
        auto *miscare = puncte->findChild<QVariantAnimation *>(u"miscare"_s);
        QCOMPARE(miscare->duration(), 1400);
        QCOMPARE(miscare->state(), QAbstractAnimation::Running);
        // Renders the widget and reads one pixel where centru places a dot, which tests the colour
        // that is painted rather than a property.
        QCOMPARE(puncte->grab().toImage().pixelColor(puncte->centru(0, 0.0).toPoint()), AppTheme::primary);
        QTRY_VERIFY(!authProvider().state().isLoading);
        QVERIFY(e.visible(u"loginButton"_s));
        QVERIFY(!e.visible(u"busyIndicator"_s));
        QCOMPARE(miscare->state(), QAbstractAnimation::Stopped);
    }

    // Enter in either field while a sign-in runs starts no second one.
    void enterWhileSigningInDoesNothing()
    {
        Ecran e(*registru);
        e.type(u"userField"_s, u"secretar"_s);
        e.type(u"parolaField"_s, u"gresit"_s);
        fixture.server.clearRequests();
        // Return is the main key and Enter the one on the keypad. Both are tried, one of them in
        // each field, while the first sign-in is still running.
        QTest::keyClick(e.w<QLineEdit>(u"userField"_s), Qt::Key_Return);
        QVERIFY(authProvider().state().isLoading);
        QTest::keyClick(e.w<QLineEdit>(u"parolaField"_s), Qt::Key_Return);
        QTest::keyClick(e.w<QLineEdit>(u"userField"_s), Qt::Key_Enter);
        // Waits for the error too, which shows that the one attempt has been answered and reported
        // before the requests are counted.
        QTRY_VERIFY(!authProvider().state().isLoading && e.visible(u"errorBlock"_s));
        // Counts by action, so other requests the client makes do not disturb the result. Each
        // comparison adds 1 for a login and 0 for anything else.
        const auto logins = [this] {
            int n = 0;
            for (const demo::RecordedRequest &r : fixture.server.requests())
                n += r.action == u"login"_s;
            return n;
        };
        QCOMPARE(logins(), 1);
        // Once it has ended, Enter signs in again.
        QTest::keyClick(e.w<QLineEdit>(u"parolaField"_s), Qt::Key_Return);
        // The records were not cleared in between, so the second attempt brings the total from 1
        // to 2.
        QTRY_COMPARE(logins(), 2);
        QTRY_VERIFY(!authProvider().state().isLoading);
    }

    void failedSignInKeepsFieldsAndShowsError()
    {
        // Seeds a remembered sign-in the way the screen keeps it: user, county and account kind in
        // the settings, the password in the credential store. All of it has to be there before the
        // Ecran is built.
        platform::appSettings().setValue(LoginScreen::kSavedUser, u"secretar"_s);
        g_store->secrets.insert(LoginScreen::kSavedParola, u"demo1234"_s);
        platform::appSettings().setValue(LoginScreen::kSavedJudet, u"dd"_s);
        platform::appSettings().setValue(LoginScreen::kSavedTipCont, 0);
        Ecran e(*registru);
        // The remembered pair may be filled in after the constructor returns, so this comparison
        // waits. The county and the boxes are restored by then and are checked directly.
        QTRY_COMPARE(e.user(), u"secretar"_s);
        QCOMPARE(e.screen->state().judet.cod, u"dd"_s);
        QVERIFY(e.visible(u"stergeBox"_s));
        QVERIFY(e.w<QCheckBox>(u"memoreazaBox"_s)->isChecked());
        // The remember box is still ticked when this attempt is made. The stored "demo1234" must
        // nevertheless survive, since credentials are written only after a sign-in that succeeded.
        e.type(u"parolaField"_s, u"gresit"_s);
        e.click(u"loginButton"_s);
        QTRY_VERIFY(e.visible(u"errorBlock"_s));
        QTRY_VERIFY(!authProvider().state().isLoading);
        QVERIFY(!e.w<QLabel>(u"errorBlock"_s)->text().isEmpty());
        QCOMPARE(e.user(), u"secretar"_s);
        QCOMPARE(e.screen->state().judet.cod, u"dd"_s);
        QVERIFY(e.cai.isEmpty());
        // Nothing remembered changed.
        QCOMPARE(g_store->secrets.value(LoginScreen::kSavedParola), u"demo1234"_s);
        QCOMPARE(platform::appSettings().value(LoginScreen::kSavedUser).toString(), u"secretar"_s);

        // "Renunțare" empties the fields and hides the error; a new screen does not show an old error.
        e.click(u"renuntaButton"_s);
        QVERIFY(e.user().isEmpty() && !e.visible(u"errorBlock"_s));
        // A second screen over the same auth provider, which had just seen the failed attempt. The
        // new screen must not take that failure for one of its own.
        Ecran nou(*registru);
        QVERIFY(!nou.visible(u"errorBlock"_s));
    }

    // One row for each kind of home page. An empty mod means that the account kind has no smaller
    // choice under its heading, and tip is the number expected in the settings: 0 for school units
    // and the inspectorate, 1 for teachers, 2 for pupils.
    void successfulSignInRemembersAndGoesHome_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<int>("tip");
        QTest::newRow("secretariat") << u"rowUnitati"_s << u"modSecretar"_s << u"secretar"_s << u"/meniu"_s << 0;
        // The same account as in the row above, so the different home page comes from the chosen
        // mode alone.
        QTest::newRow("catalog") << u"rowUnitati"_s << u"modCatalog"_s << u"secretar"_s << u"/administrare-catalog"_s << 0;
        QTest::newRow("mru") << u"rowIsj"_s << u"isjMru"_s << u"mru"_s << u"/mru"_s << 0;
        QTest::newRow("isj admin") << u"rowIsj"_s << u"isjAdmin"_s << u"isjadmin"_s << u"/isj-admin"_s << 0;
        QTest::newRow("teacher") << u"rowCadre"_s << QString() << u"2810309044566"_s << u"/cadre"_s << 1;
        QTest::newRow("pupil") << u"rowElev"_s << QString() << u"6090315047891"_s << u"/elev"_s << 2;
    }
    void successfulSignInRemembersAndGoesHome()
    {
        QFETCH(QString, row);
        QFETCH(QString, mod);
        QFETCH(QString, user);
        QFETCH(QString, cale);
        QFETCH(int, tip);
        Ecran e(*registru);
        e.click(row);
        if (!mod.isEmpty())
            e.click(mod);
        e.alegeJudet(u"dd"_s);
        QCOMPARE(e.w<QComboBox>(u"judetCombo"_s)->currentData().toString(), u"dd"_s);
        // Typing "dd" passes over "DB" first; every county chosen asks for its wording.
        QCOMPARE(e.judete, (QStringList{u"db"_s, u"dd"_s}));
        // Two blanks go before the name, while the value saved further down must be the bare name:
        // the user is trimmed before it is stored.
        e.type(u"userField"_s, u"  "_s + user);
        e.type(u"parolaField"_s, u"demo1234"_s);
        // The box starts unticked because init() removed what was remembered, so one click ticks
        // it.
        e.click(u"memoreazaBox"_s);
        QTest::keyClick(e.w<QLineEdit>(u"parolaField"_s), Qt::Key_Return);
        // The settings are read straight after the path arrives, so the screen has to finish
        // remembering before it navigates or in the same step.
        QTRY_COMPARE(e.cai, QStringList{cale});
        QSettings &s = platform::appSettings();
        QCOMPARE(s.value(LoginScreen::kSavedUser).toString(), user);
        QCOMPARE(s.value(LoginScreen::kSavedJudet).toString(), u"dd"_s);
        QCOMPARE(s.value(LoginScreen::kSavedTipCont).toInt(), tip);
        QCOMPARE(s.value(LoginScreen::kSavedRegistru).toBool(), false);
        QCOMPARE(g_store->secrets.value(LoginScreen::kSavedParola), u"demo1234"_s);
        // QSettings can hold changes in memory for a while. Without this the file might not have
        // the new values yet and the search for the password would prove nothing.
        s.sync();
        QFile file(fixture.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("demo1234")); // passwords never reach the settings file
    }

    // With remembered credentials on the card, a sign-in with "Șterge credențialele salvate"
    // ticked, or with neither box, forgets them.
    void successfulSignInForgetsUnlessRemembered_data()
    {
        // The column names the box to click, not the one left ticked. The remember box starts
        // ticked when credentials were restored, so clicking it in the second row clears it and
        // leaves both boxes empty.
        QTest::addColumn<QString>("cutie");
        QTest::newRow("delete ticked") << u"stergeBox"_s;
        QTest::newRow("neither box") << u"memoreazaBox"_s;
    }
    void successfulSignInForgetsUnlessRemembered()
    {
        QFETCH(QString, cutie);
        // The same remembered state as in the failed sign-in test, here followed by an attempt
        // that succeeds and so is allowed to remove it.
        QSettings &s = platform::appSettings();
        s.setValue(LoginScreen::kSavedUser, u"secretar"_s);
        s.setValue(LoginScreen::kSavedJudet, u"dd"_s);
        s.setValue(LoginScreen::kSavedTipCont, 0);
        g_store->secrets.insert(LoginScreen::kSavedParola, u"demo1234"_s);
        Ecran e(*registru);
        QTRY_COMPARE(e.user(), u"secretar"_s);
        QVERIFY(e.w<QCheckBox>(u"memoreazaBox"_s)->isChecked());
        QVERIFY(e.visible(u"stergeBox"_s));
        // Ticking the delete box unticks the remember box; unticking the remember box leaves neither.
        e.click(cutie);
        QVERIFY(!e.w<QCheckBox>(u"memoreazaBox"_s)->isChecked());
        QCOMPARE(e.w<QCheckBox>(u"stergeBox"_s)->isChecked(), cutie == u"stergeBox");
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.cai, QStringList{u"/meniu"_s});
        // Looks for the keys themselves, since an empty value left behind would still count as
        // something remembered. QVERIFY2 prints the key that was not removed.
        for (const QString &key : {LoginScreen::kSavedUser, LoginScreen::kSavedJudet, LoginScreen::kSavedTipCont})
            QVERIFY2(!s.contains(key), qPrintable(key));
        QVERIFY(!g_store->secrets.contains(LoginScreen::kSavedParola));
    }

    // The account kind is saved as a number and can hold anything on disk. The values 0, 1 and 2
    // are the ones a sign-in writes, so 3 and -1 lie just outside on either side and must leave
    // the default kind in place.
    void restoredKindsAndBadValues_data()
    {
        QTest::addColumn<QVariant>("tip");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("teacher") << QVariant(1) << int(UserType::cadre);
        QTest::newRow("3 keeps veridan3") << QVariant(3) << int(UserType::veridan3);
        QTest::newRow("negative keeps veridan3") << QVariant(-1) << int(UserType::veridan3);
    }
    void restoredKindsAndBadValues()
    {
        QFETCH(QVariant, tip);
        QFETCH(int, asteptat);
        // No secret is stored with this user, so the name is restored and the password field stays
        // empty instead of blocking the restore.
        platform::appSettings().setValue(LoginScreen::kSavedUser, u"u1"_s);
        platform::appSettings().setValue(LoginScreen::kSavedJudet, u"zz-not-a-county"_s);
        platform::appSettings().setValue(LoginScreen::kSavedTipCont, tip);
        Ecran e(*registru);
        QTRY_COMPARE(e.user(), u"u1"_s);
        QCOMPARE(e.parola(), QString());
        QCOMPARE(int(e.screen->state().tipCont), asteptat);
        QCOMPARE(e.screen->state().mod, Veridan3Mod::secretar);
        // The saved county code matches no county, so the default one stays. Bad values are
        // dropped one by one: the user name next to them is still restored.
        QCOMPARE(e.screen->state().judet.cod, u"bc"_s);
        // With remembered data the wording is asked for even when the county falls back to the
        // default, unlike the start with nothing remembered, where nothing is asked.
        QCOMPARE(e.judete, QStringList{u"bc"_s});
    }

    // The main accounts and the registry keep separate remembered pairs. Moving between a main
    // mode and the registry has to load the pair of the new side, so neither password ends up
    // under the other account.
    void registryChoiceSwapsPairs()
    {
        platform::appSettings().setValue(LoginScreen::kSavedUser, u"secretar"_s);
        g_store->secrets.insert(LoginScreen::kSavedParola, u"p1"_s);
        platform::appSettings().setValue(LoginScreen::kSavedRegistruEmail, u"registru@scoala1-demo.ro"_s);
        g_store->secrets.insert(LoginScreen::kSavedRegistruParola, u"r1"_s);
        // This flag alone decides which of the two pairs the card opens with, as both are present
        // here.
        platform::appSettings().setValue(LoginScreen::kSavedRegistru, true);
        Ecran e(*registru);
        QTRY_COMPARE(e.user(), u"registru@scoala1-demo.ro"_s);
        QVERIFY(e.screen->state().registru);
        QCOMPARE(e.parola(), u"r1"_s);
        e.click(u"modCatalog"_s);
        QCOMPARE(e.user(), u"secretar"_s);
        QCOMPARE(e.parola(), u"p1"_s);
        e.click(u"modRegistru"_s);
        QCOMPARE(e.user(), u"registru@scoala1-demo.ro"_s);
    }

    // The registry flag counts only together with a saved registry address. Without one the card
    // opens on the main side and offers the main user.
    void savedRegistryWithoutEmailStartsOnMain()
    {
        platform::appSettings().setValue(LoginScreen::kSavedUser, u"secretar"_s);
        platform::appSettings().setValue(LoginScreen::kSavedRegistru, true);
        Ecran e(*registru);
        QTRY_COMPARE(e.user(), u"secretar"_s);
        QVERIFY(!e.screen->state().registru);
    }

    // Both accounts sign in and reach the registry, and both ask to be remembered. They differ in
    // parolaPastrata: a password that has to be changed at once is not kept, though its address
    // is.
    void registrySignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("parolaPastrata");
        QTest::newRow("working account") << u"registru@scoala1-demo.ro"_s << u"demo1234"_s << true;
        QTest::newRow("must change password") << u"nou@scoala1-demo.ro"_s << u"temp1234"_s << false;
    }
    void registrySignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, parola);
        QFETCH(bool, parolaPastrata);
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        e.type(u"userField"_s, email);
        e.type(u"parolaField"_s, parola);
        e.click(u"memoreazaBox"_s);
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.cai, QStringList{u"/registru"_s});
        QCOMPARE(platform::appSettings().value(LoginScreen::kSavedRegistru).toBool(), true);
        QCOMPARE(platform::appSettings().value(LoginScreen::kSavedRegistruEmail).toString(), email);
        QCOMPARE(g_store->secrets.contains(LoginScreen::kSavedRegistruParola), parolaPastrata);
        // Registry requests go out without the county header, in line with the county list being
        // hidden in this mode.
        QVERIFY(!fixture.server.last(u"registru_login"_s).hasHeader("X-Judet"));
        // The running flag must be cleared by the time the screen navigates, so that the card is
        // usable if the user comes back to it.
        QVERIFY(!e.screen->state().registruRuleaza);
    }

    void registrySignInFailureShowsMessageAndRemembersNothing()
    {
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        e.type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        e.type(u"parolaField"_s, u"gresit"_s);
        // Asks to be remembered on purpose: with the box ticked, the missing key below shows that
        // the failure, not the box, kept the address from being stored.
        e.click(u"memoreazaBox"_s);
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.w<QLabel>(u"errorBlock"_s)->text(), u"Email sau parolă greșită."_s);
        QVERIFY(e.cai.isEmpty());
        QVERIFY(!platform::appSettings().contains(LoginScreen::kSavedRegistruEmail));
        QVERIFY(e.visible(u"loginButton"_s));
    }

    // A registry sign-in has a second stage that loads the registry's lists. When that stage fails
    // the user stays on the card with the server's message, although the account itself was
    // accepted.
    void registryDataFailureAfterSignInIsShown()
    {
        // The HTTP status is 200 and the refusal is in the body, so the client has to look at
        // "success" and cannot go by the status alone.
        fixture.server.injectFault(u"registru_liste"_s,
                                   test_fixture::fault(200, R"({"success":false,"message":"Listele nu pot fi citite."})"));
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        e.type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        e.type(u"parolaField"_s, u"demo1234"_s);
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.w<QLabel>(u"errorBlock"_s)->text(), u"Listele nu pot fi citite."_s);
        QVERIFY(e.cai.isEmpty());
        // The profile is there because the first stage succeeded. It stays in the shared session
        // until init() signs it out before the next test.
        QVERIFY(registru->profil());
        QTRY_VERIFY(e.visible(u"loginButton"_s));
        // init() does not touch injected faults, so the test removes its own before another one
        // loads the lists.
        fixture.server.clearFaults();
    }

    // Inspectorate accounts have no reset by code here: the button explains in the snack bar,
    // naming the chosen account, and opens no dialog.
    void inspectorateForgotPasswordExplains()
    {
        Ecran e(*registru);
        e.click(u"rowIsj"_s);
        e.click(u"isjCurriculum"_s);
        e.click(u"uitatButton"_s);
        QVERIFY(e.visible(u"snackBar"_s));
        QVERIFY(e.w<QLabel>(u"snackBar"_s)->text().startsWith(u"Contul ISJ — Curriculum"_s));
        QVERIFY(!e.screen->findChild<RecuperareDialog *>());
    }

    // Follows the whole recovery of a school-unit account: the user name goes from the card into
    // the dialog, a code is requested, the local checks are passed one after another, and the new
    // password comes back into the card.
    void unitResetFillsTheCard()
    {
        const ConturiPastrate pastrate(fixture.server);
        Ecran e(*registru);
        e.alegeJudet(u"dd"_s);
        QCOMPARE(e.w<QComboBox>(u"judetCombo"_s)->currentData().toString(), u"dd"_s);
        // The blanks on both sides must be gone in the dialog, which compares with the bare
        // "secretar" below.
        e.type(u"userField"_s, u" secretar "_s);
        e.click(u"uitatButton"_s);
        auto *dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"primulCamp"_s)->text(), u"secretar"_s);
        // The same button serves both steps: in step 1 it asks for the code, in step 2 it sends
        // the code with the new password.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_COMPARE(dialog->state().pas, 2);
        QVERIFY(dialog->state().info.contains(u"se***@scoala1-demo.ro"_s));
        QCOMPARE(fixture.server.last(u"parola_recuperare"_s).json.toObject().value(u"rol"_s).toString(), u"secretar"_s);
        auto *cod = dialog->findChild<QLineEdit *>(u"codCamp"_s);
        auto *noua = dialog->findChild<QLineEdit *>(u"parolaNouaCamp"_s);
        auto *conf = dialog->findChild<QLineEdit *>(u"confirmareCamp"_s);
        QTest::keyClicks(cod, u"246810"_s);
        // "abc" has 3 characters and fails the minimum of 4 even though both fields agree. Adding
        // "d" to the first gives "abcd" against "abc", so the length passes and the mismatch is
        // reported. Adding "d" to the second makes them equal and the reset is sent.
        QTest::keyClicks(noua, u"abc"_s);
        QTest::keyClicks(conf, u"abc"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().eroare, u"Parola nouă: minim 4 caractere."_s);
        QTest::keyClicks(noua, u"d"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().eroare, u"Parolele nu coincid."_s);
        QTest::keyClicks(conf, u"d"_s);
        // The raw pointer cannot be trusted once the dialog closes, since the dialog may be
        // deleted then; the guard turns null in that case.
        QPointer<RecuperareDialog> guard(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_VERIFY(!guard || !guard->isVisible());
        QCOMPARE(e.user(), u"secretar"_s);
        QCOMPARE(e.parola(), u"abcd"_s);
        QCOMPARE(e.w<QLabel>(u"snackBar"_s)->text(), u"Parola a fost resetată. Te poți autentifica acum."_s);
        // The card is ready: "Autentificare" signs in with the new password.
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.cai, QStringList{u"/meniu"_s});
    }

    // An empty masked address from the server gives the line without an address.
    void unitCodeWithoutMaskedAddress()
    {
        Ecran e(*registru);
        e.alegeJudet(u"dd"_s);
        e.type(u"userField"_s, u"secretar"_s);
        e.click(u"uitatButton"_s);
        const Dialog dialog{e.screen->findChild<RecuperareDialog *>()};
        QVERIFY(dialog.d);
        // Injected after the dialog opened and before the code is requested. The reply reports
        // success with an empty data object, so there is no masked address to show.
        fixture.server.injectFault(u"parola_recuperare"_s, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        dialog.apasa(u"principal"_s);
        QTRY_COMPARE(dialog.d->state().pas, 2);
        // The wording does not confirm that the account exists; it only says what happens if it
        // does.
        QCOMPARE(dialog.d->state().info, u"Dacă utilizatorul există și are un email asociat, ai primit un cod."_s);
        QCOMPARE(dialog.d->findChild<QLabel *>(u"info"_s)->text(), dialog.d->state().info);
        QVERIFY(dialog.d->findChild<QLabel *>(u"info"_s)->isVisible());
        dialog.d->reject();
    }

    // A teacher's or pupil's reset leaves the card as it was; the new password then signs in.
    void emailResetLeavesTheCard_data()
    {
        QTest::addColumn<QString>("rand");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("cale");
        QTest::newRow("teacher") << u"rowCadre"_s << u"2810309044566"_s << u"andreea.ionescu@demo.ro"_s << u"/cadre"_s;
        QTest::newRow("pupil") << u"rowElev"_s << u"6090315047891"_s << u"parinte.georgescu@demo.ro"_s << u"/elev"_s;
    }
    void emailResetLeavesTheCard()
    {
        QFETCH(QString, rand);
        QFETCH(QString, cnp);
        QFETCH(QString, email);
        QFETCH(QString, cale);
        // The reset changes the account's password on the shared server, and the successful
        // sign-in test expects the original one for the same accounts.
        const ConturiPastrate pastrate(fixture.server);
        Ecran e(*registru);
        e.click(rand);
        e.alegeJudet(u"dd"_s);
        // The card holds a personal number while the dialog asks for an e-mail address, so nothing
        // typed in one can serve the other. That is why this reset leaves the card's fields
        // untouched.
        e.type(u"userField"_s, cnp);
        e.type(u"parolaField"_s, u"veche"_s);
        e.click(u"uitatButton"_s);
        const Dialog dialog{e.screen->findChild<RecuperareDialog *>()};
        QVERIFY(dialog.d);
        // Typed with a blank on each side; the request checked below must carry the address
        // without them.
        dialog.tasteaza(u"primulCamp"_s, u" "_s + email + u" "_s);
        dialog.apasa(u"principal"_s);
        QTRY_COMPARE(dialog.d->state().pas, 2);
        QCOMPARE(fixture.server.last(u"recover_password"_s).json.toObject().value(u"email"_s).toString(), email);
        dialog.codSiParola(u"246810"_s, u"noua1234"_s);
        dialog.apasa(u"principal"_s);
        QTRY_VERIFY(!dialog.d || !dialog.d->isVisible());
        QCOMPARE(e.w<QLabel>(u"snackBar"_s)->text(), u"Parola a fost resetată. Te poți autentifica acum."_s);
        QCOMPARE(e.user(), cnp);
        QCOMPARE(e.parola(), u"veche"_s);
        // The old password is still in the card at this point, so it is replaced by hand, which a
        // school-unit reset does not require.
        e.type(u"parolaField"_s, u"noua1234"_s);
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.cai, QStringList{cale});
    }

    // "Am deja un cod" with the e-mail field left empty sends the empty text.
    void amDejaUnCodSendsTheEmptyEmail()
    {
        Ecran e(*registru);
        e.click(u"rowCadre"_s);
        e.alegeJudet(u"dd"_s);
        e.click(u"uitatButton"_s);
        const Dialog dialog{e.screen->findChild<RecuperareDialog *>()};
        QVERIFY(dialog.d);
        // Goes straight to step 2, so no address has been typed or checked when the reset is sent.
        dialog.apasa(u"amDejaCod"_s);
        dialog.codSiParola(u"246810"_s, u"abcd"_s);
        // Taken before the press because the server counts over the whole run; the test waits for
        // exactly one more.
        const int inainte = fixture.server.count(u"reset_password"_s);
        dialog.apasa(u"principal"_s);
        QTRY_COMPARE(fixture.server.count(u"reset_password"_s), inainte + 1);
        const QJsonObject body = fixture.server.last(u"reset_password"_s).json.toObject();
        // value() gives an empty text for a missing key as well, so the presence of the key has to
        // be checked separately.
        QVERIFY(body.contains(u"email"_s));
        QCOMPARE(body.value(u"email"_s).toString(), QString());
        QCOMPARE(body.value(u"token"_s).toString(), u"246810"_s);
        // Closes the dialog after its request has been answered, since it does not let itself be
        // closed while one is running.
        QTRY_VERIFY(!dialog.d->state().ocupat);
        dialog.d->reject();
    }

    // Each school-unit mode asks for its code under its own word and names itself in the dialog.
    void unitRecoveryNamesTheMode_data()
    {
        // rol is the word sent to the server and eticheta the one shown to the user. The two are
        // checked apart, in the request and in the dialog's description.
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("secretariat") << u"modSecretar"_s << u"secretar"_s << u"Secretariat"_s;
        QTest::newRow("catalog") << u"modCatalog"_s << u"catalog"_s << u"Administrare catalog"_s;
        QTest::newRow("library") << u"modBiblioteca"_s << u"biblioteca"_s << u"Bibliotecă"_s;
        QTest::newRow("canteen") << u"modCantina"_s << u"cantina"_s << u"Administrator cantină"_s;
    }

    void unitRecoveryNamesTheMode()
    {
        QFETCH(QString, mod);
        QFETCH(QString, rol);
        QFETCH(QString, eticheta);
        Ecran e(*registru);
        e.alegeJudet(u"dd"_s);
        e.click(u"rowUnitati"_s);
        e.click(mod);
        e.type(u"userField"_s, u"secretar"_s);
        e.click(u"uitatButton"_s);
        auto *dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel *>(u"descriere"_s)->text().startsWith(u"Rol: "_s + eticheta + u" · "_s));
        // Each row requests a code for the same user, so the role in the request can differ only
        // because of the chosen mode.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_COMPARE(dialog->state().pas, 2);
        QCOMPARE(fixture.server.last(u"parola_recuperare"_s).json.toObject().value(u"rol"_s).toString(), rol);
        dialog->reject();
    }

    void emailDialogChecks()
    {
        Ecran e(*registru);
        e.click(u"rowCadre"_s);
        e.type(u"userField"_s, u"2810309044566"_s);
        e.click(u"uitatButton"_s);
        auto *dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        // The personal number from the card is not offered as an address, unlike the school-unit
        // and registry dialogs, which start with the user from the card.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"primulCamp"_s)->text(), QString());
        // The first step's line is small dark grey text; the second step's is green.
        auto *descriere = dialog->findChild<QLabel *>(u"descriere"_s);
        // Style rules reach a widget when it is polished, so the colour is read only after forcing
        // that. The lambda is called again in step 2, where the same label has another look.
        const auto culoare = [descriere] {
            descriere->ensurePolished();
            return descriere->palette().color(descriere->foregroundRole());
        };
        QCOMPARE(culoare(), QColor(0x61, 0x61, 0x61));
        QCOMPARE(descriere->fontInfo().pixelSize(), 12);
        // Text without "@" is refused locally, so the message is there right after the press and
        // the dialog stays in step 1.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"primulCamp"_s), u"fara-arond"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().eroare, u"Introduceți emailul contului."_s);
        // "Am deja un cod" skips the request and clears the error.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"amDejaCod"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().pas, 2);
        QVERIFY(dialog->state().eroare.isEmpty());
        QCOMPARE(culoare(), AppTheme::success);
        QVERIFY(descriere->fontInfo().pixelSize() > 12);
        // All the fields of step 2 are empty here and the complaint is about the code, which shows
        // that the code is checked before the passwords.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().eroare, u"Introduceți codul primit pe email."_s);
        dialog->reject();
    }

    // A refused request leaves the dialog in its step with what was typed, its buttons back on
    // and the server's words without the programming prefix, or the operation's own text.
    void recoveryRefusalsStayInTheDialog_data()
    {
        // Three refusals with two outcomes. "Exception: Nu există cont…" loses its first word and
        // shows the rest, while a reply with no message falls back to the text of the operation.
        // The school-unit row repeats the second case because it uses another action.
        QTest::addColumn<QString>("rand");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("teacher, server message")
            << u"rowCadre"_s << u"recover_password"_s
            << QByteArray(R"({"success":false,"message":"Exception: Nu există cont cu acest email."})")
            << u"Nu există cont cu acest email."_s;
        QTest::newRow("pupil, no message") << u"rowElev"_s << u"recover_password"_s
                                           << QByteArray(R"({"success":false})") << u"Eroare la recuperare."_s;
        QTest::newRow("school unit, no message") << u"rowUnitati"_s << u"parola_recuperare"_s
                                                 << QByteArray(R"({"success":false})") << u"Eroare la recuperare."_s;
    }
    void recoveryRefusalsStayInTheDialog()
    {
        QFETCH(QString, rand);
        QFETCH(QString, action);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, eroare);
        Ecran e(*registru);
        e.click(rand);
        e.alegeJudet(u"dd"_s);
        e.click(u"uitatButton"_s);
        auto *dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        auto *primul = dialog->findChild<QLineEdit *>(u"primulCamp"_s);
        // Emptied first because the dialog can start with text taken from the card, and keyClicks
        // would add to it.
        primul->clear();
        // Each kind needs input that passes its local check, otherwise the request would never
        // leave: a user name for the school unit, an address with "@" for the others.
        const QString tastat = rand == u"rowUnitati" ? u"secretar"_s : u"ana.pop@exemplu.ro"_s;
        QTest::keyClicks(primul, tastat);
        fixture.server.injectFault(action, test_fixture::fault(200, raspuns));
        // The stand-in is shared by the rows: count only this row's requests.
        const int trimiseInainte = fixture.server.count(action);
        // Kept in a pointer because the same button is pressed now and must be enabled again after
        // the refusal.
        auto *principal = dialog->findChild<QPushButton *>(u"principal"_s);
        QTest::mouseClick(principal, Qt::LeftButton);
        QTRY_COMPARE(dialog->state().eroare, eroare);
        QVERIFY(dialog->findChild<QLabel *>(u"eroare"_s)->text().contains(eroare));
        // One more request and no further one: a refusal is not retried on its own.
        QCOMPARE(fixture.server.count(action), trimiseInainte + 1);
        QCOMPARE(dialog->state().pas, 1);
        QCOMPARE(primul->text(), tastat);
        QVERIFY(principal->isEnabled());
        QVERIFY(dialog->findChild<QPushButton *>(u"renunta"_s)->isEnabled());
        QVERIFY(dialog->isVisible());
        dialog->reject();
        fixture.server.clearFaults();
    }

    // Both steps of the school unit's recovery wait for their request: Esc and the close
    // button are refused while the stand-in holds the reply; the outcome is shown once it
    // comes, and a refusal keeps what was typed.
    void recoveryStepsWaitForTheirAnswer_data()
    {
        // pas tells which step's request is held back and acceptat how it ends, giving all four
        // combinations. Only an accepted reset closes the dialog; the other three leave it open.
        QTest::addColumn<int>("pas");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("code, accepted") << 1 << true;
        QTest::newRow("code, refused") << 1 << false;
        QTest::newRow("reset, accepted") << 2 << true;
        QTest::newRow("reset, refused") << 2 << false;
    }
    void recoveryStepsWaitForTheirAnswer()
    {
        QFETCH(int, pas);
        QFETCH(bool, acceptat);
        Ecran e(*registru);
        e.click(u"rowUnitati"_s);
        e.alegeJudet(u"dd"_s);
        e.click(u"uitatButton"_s);
        QPointer<RecuperareDialog> dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        auto *primul = dialog->findChild<QLineEdit *>(u"primulCamp"_s);
        test_fixture::tasteaza(primul, u"secretar"_s);
        auto *principal = dialog->findChild<QPushButton *>(u"principal"_s);
        // camp is the field whose text must survive and action the request that is held. Step 1
        // watches the user name, step 2 the code.
        QLineEdit *camp = primul;
        QString action = u"parola_recuperare"_s;
        if (pas == 2) {
            // Reaches step 2 without asking for a code, so the only request in this test is the
            // one being held.
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"amDejaCod"_s), Qt::LeftButton);
            QCOMPARE(dialog->state().pas, 2);
            camp = dialog->findChild<QLineEdit *>(u"codCamp"_s);
            QTest::keyClicks(camp, u"246810"_s);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(u"parolaNouaCamp"_s), u"abcd"_s);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(u"confirmareCamp"_s), u"abcd"_s);
            action = u"parola_reset_token"_s;
        }
        const QString tastat = camp->text();
        // The fault has to be in place before the press. It sets both the outcome and the holding
        // back of the reply, which leaves time to examine the dialog while it is busy.
        fixture.server.injectFault(action, test_fixture::fault(200, acceptat ? QByteArray(R"({"success":true,"data":{}})")
                                                                              : QByteArray(R"({"success":false,"message":"Codul a expirat."})"),
                                                               400));
        const int trimiseInainte = fixture.server.count(action);
        QTest::mouseClick(principal, Qt::LeftButton);
        // Waits until the server has received the request. From here until the late reply comes
        // the dialog must count as busy, and that is when the next check has to run.
        QTRY_COMPARE(fixture.server.count(action), trimiseInainte + 1);
        test_fixture::verificaTinutInSalvare(dialog, camp);
        // A failed check inside a helper returns from the helper alone, so the test has to ask and
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        // An accepted reset ends the dialog, which may already be deleted, so this branch leaves
        // before the code below dereferences it.
        if (acceptat && pas == 2) {
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QCOMPARE(e.w<QLabel>(u"snackBar"_s)->text(), u"Parola a fost resetată. Te poți autentifica acum."_s);
            return;
        }
        // An accepted code request moves on to step 2 and keeps the dialog open for the code.
        if (acceptat) {
            QTRY_COMPARE(dialog->state().pas, 2);
            QVERIFY(dialog->isVisible());
            dialog->reject();
            return;
        }
        QTRY_COMPARE(dialog->state().eroare, u"Codul a expirat."_s);
        QVERIFY(dialog->isVisible());
        // For a refusal the step is the one the row started with: 1 for the code request, 2 for
        // the reset.
        QCOMPARE(dialog->state().pas, pas);
        QCOMPARE(camp->text(), tastat);
        QVERIFY(principal->isEnabled());
        dialog->reject();
    }

    // "Am deja un cod" stands in step 1 of the teacher/pupil and school-unit dialogs, not the registry's.
    void amDejaUnCod_data()
    {
        QTest::addColumn<int>("fel");
        QTest::addColumn<bool>("are");
        QTest::newRow("teacher or pupil") << int(RecuperareDialog::Fel::Email) << true;
        QTest::newRow("school unit") << int(RecuperareDialog::Fel::Unitate) << true;
        QTest::newRow("registry") << int(RecuperareDialog::Fel::Registru) << false;
    }
    // Builds the dialog directly, without a card or a request, since which buttons step 1 offers
    // depends on the Setup alone.
    void amDejaUnCod()
    {
        QFETCH(int, fel);
        QFETCH(bool, are);
        RecuperareDialog::Setup setup;
        setup.fel = static_cast<RecuperareDialog::Fel>(fel);
        setup.judetCod = u"dd"_s;
        setup.utilizator = u"secretar"_s;
        RecuperareDialog dialog(setup, nullptr);
        dialog.show();
        auto *amCod = dialog.findChild<QPushButton *>(u"amDejaCod"_s);
        // Asked relative to the dialog, so the result tells whether the button belongs to this
        // kind and step.
        QCOMPARE(amCod->isVisibleTo(&dialog), are);
        if (!are)
            return;
        QTest::mouseClick(amCod, Qt::LeftButton);
        QCOMPARE(dialog.state().pas, 2);
        // In step 2 the shortcut has done its work and gives way to the button that leads back and
        // to the code field.
        QVERIFY(!amCod->isVisibleTo(&dialog));
        QVERIFY(dialog.findChild<QPushButton *>(u"inapoi"_s)->isVisibleTo(&dialog));
        QVERIFY(dialog.findChild<QLineEdit *>(u"codCamp"_s)->isVisibleTo(&dialog));
    }

    // Each row breaks one rule and keeps the others, in the order code, length, match. The
    // registry wants at least 6 characters, so "abcde" fails with 5, while the school-unit dialog
    // already accepts 4.
    void registryDialogChecks_data()
    {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("repetare");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("code of 5") << u"12345"_s << u"abcdef"_s << u"abcdef"_s << u"Scrieți codul de 6 cifre primit pe email."_s;
        QTest::newRow("password of 5") << u"135790"_s << u"abcde"_s << u"abcde"_s
                                       << u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s;
        QTest::newRow("mismatch") << u"135790"_s << u"abcdef"_s << u"abcdeg"_s << u"Cele două parole noi nu coincid."_s;
    }
    void registryDialogChecks()
    {
        QFETCH(QString, cod);
        QFETCH(QString, parola);
        QFETCH(QString, repetare);
        QFETCH(QString, eroare);
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        e.type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        e.click(u"uitatButton"_s);
        auto *dialog = e.screen->findChild<RecuperareDialog *>();
        QVERIFY(dialog);
        // Pressed without typing an address, so reaching step 2 also shows that the registry
        // address came over from the card.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_COMPARE(dialog->state().pas, 2);
        // The address is locked while its code is being entered and opens again after going back,
        // so a code cannot be sent along with another address.
        QVERIFY(dialog->findChild<QLineEdit *>(u"primulCamp"_s)->isReadOnly());
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"codCamp"_s), cod);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"parolaNouaCamp"_s), parola);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"confirmareCamp"_s), repetare);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().eroare, eroare);
        // "Cer alt cod" goes back with the error kept.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"inapoi"_s), Qt::LeftButton);
        QCOMPARE(dialog->state().pas, 1);
        QCOMPARE(dialog->state().eroare, eroare);
        QVERIFY(!dialog->findChild<QLineEdit *>(u"primulCamp"_s)->isReadOnly());
        dialog->reject();
    }

    // A registry reset empties the card's password; the new one then signs in.
    void registryResetThenSignIn()
    {
        // The registry's accounts are a separate document on the server; the guard puts back both,
        // so "demo1234" works again afterwards.
        const ConturiPastrate pastrate(fixture.server);
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        e.type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        e.type(u"parolaField"_s, u"demo1234"_s);
        e.click(u"uitatButton"_s);
        const Dialog dialog{e.screen->findChild<RecuperareDialog *>()};
        QVERIFY(dialog.d);
        dialog.apasa(u"principal"_s);
        QTRY_COMPARE(dialog.d->state().pas, 2);
        QCOMPARE(dialog.d->state().info,
                 u"Dacă adresa are cont în registru, în câteva minute primiți pe email un cod de 6 cifre."_s);
        // "noua123" has 7 characters, enough for the registry's minimum of 6.
        dialog.codSiParola(u"135790"_s, u"noua123"_s);
        dialog.apasa(u"principal"_s);
        QTRY_VERIFY(!dialog.d || !dialog.d->isVisible());
        // The card held the old password until now. Unlike the school-unit reset, which fills in
        // the new one, this reset leaves the field empty and asks the user to type it.
        QCOMPARE(e.parola(), QString());
        QCOMPARE(e.w<QLabel>(u"snackBar"_s)->text(), u"Parola registrului a fost schimbată. Intrați cu parola nouă."_s);
        e.type(u"parolaField"_s, u"noua123"_s);
        e.click(u"loginButton"_s);
        QTRY_COMPARE(e.cai, QStringList{u"/registru"_s});
    }

    // The registry dialog refuses an address without "@" before sending, and shows the
    // registry's own refusal in red.
    void registryDialogRefusals()
    {
        Ecran e(*registru);
        e.click(u"modRegistru"_s);
        // The card does not check the address before opening the dialog, so the bad one comes over
        // and is refused there.
        e.type(u"userField"_s, u"fara-arond"_s);
        e.click(u"uitatButton"_s);
        const Dialog dialog{e.screen->findChild<RecuperareDialog *>()};
        QVERIFY(dialog.d);
        const int inainte = fixture.server.count(u"registru_parola_recuperare"_s);
        dialog.apasa(u"principal"_s);
        QCOMPARE(dialog.d->state().eroare, u"Scrieți adresa de email a contului din registru."_s);
        QCOMPARE(dialog.d->state().pas, 1);
        // Makes sure nothing is still on its way to the server before the count is compared;
        // otherwise a late request could slip past the check.
        QVERIFY(test_fixture::clientInactiv(fixture.server));
        QCOMPARE(fixture.server.count(u"registru_parola_recuperare"_s), inainte);

        // The refused address is still in the field and has to go before the good one is typed.
        dialog.camp(u"primulCamp"_s)->clear();
        dialog.tasteaza(u"primulCamp"_s, u"registru@scoala1-demo.ro"_s);
        // This time the address passes the local check, so the refusal comes from the server and
        // the test has to wait for it.
        fixture.server.injectFault(u"registru_parola_recuperare"_s,
                                   test_fixture::fault(200, R"({"success":false,"message":"Prea multe cereri."})"));
        dialog.apasa(u"principal"_s);
        QTRY_COMPARE(dialog.d->state().eroare, u"Prea multe cereri."_s);
        QCOMPARE(dialog.d->state().pas, 1);
        QVERIFY(dialog.d->findChild<QLabel *>(u"eroare"_s)->isVisible());
        QVERIFY(dialog.d->findChild<QPushButton *>(u"principal"_s)->isEnabled());
        dialog.d->reject();
        // Left in place, the fault could answer the code request of another registry test, as
        // init() does not remove it.
        fixture.server.clearFaults();
    }

    // Compares the tops of the card and the apps in the screen's own coordinates, as the two may
    // have different parents. At 899 the apps lie well below the card; at 1000 both start at the
    // same height.
    void sideBySideFromNineHundred()
    {
        Ecran e(*registru);
        auto *card = e.w<QWidget>(u"loginCard"_s);
        auto *apps = e.w<QWidget>(u"mobileApps"_s);
        e.screen->resize(899, 1200);
        // The margin of 100 pixels tells a real second row from a small difference in alignment.
        // The check waits because the layout is redone some time after the resize.
        QTRY_VERIFY(apps->mapTo(e.screen.get(), QPoint()).y() > card->mapTo(e.screen.get(), QPoint()).y() + 100);
        e.screen->resize(1000, 1200);
        QTRY_COMPARE(apps->mapTo(e.screen.get(), QPoint()).y(), card->mapTo(e.screen.get(), QPoint()).y());
    }
};

// The test class with Q_OBJECT is declared in this source file, so the generated moc code has to
// be included below it, where the class is already known.
QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
