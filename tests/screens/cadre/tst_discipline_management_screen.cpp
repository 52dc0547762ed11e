/*
 * Checks the teacher's list of disciplines: loading it, switching entries on and off, adding,
 * renaming and deleting, each with its failures. The requests share one action and differ by HTTP
 * method, so the helpers count and find them by method. A typical case opens the screen, notes how
 * many GETs were made, acts on a card or dialog, waits for the coloured message and then for the
 * reload before reading the list again. The sign-in is shared by the suite, while the stored list,
 * the faults, the recorded requests and the change counter are reset before each case.
 */
#include "app/startup.h"
#include "core/app_theme.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/discipline_management_screen.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidgetAction>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kDoc = u"cadre_statistici"_s;
// Lower-case hex, because snacks() searches for the colour as plain text in the style sheet and
// that search minds the case.
const QString kRosu = u"#f44336"_s;
const QString kVerde = u"#4caf50"_s;

// Gives the first card whose name matches exactly, or null. After a reload it has to be called
// again, since the cards may have been rebuilt.
QWidget *card(QWidget *root, const QString &denumire)
{
    for (QWidget *c : root->findChildren<QWidget *>(u"cardDisciplina"_s))
        if (c->parent() && c->findChild<QLabel *>(u"denumire"_s)->text() == denumire)
            return c;
    return nullptr;
}

// Names in child order, which the cases compare with the order of the server's list.
QStringList denumiri(QWidget *root)
{
    QStringList out;
    for (QWidget *c : root->findChildren<QWidget *>(u"cardDisciplina"_s))
        if (c->parent())
            out.append(c->findChild<QLabel *>(u"denumire"_s)->text());
    return out;
}

// The snack bars shown on a widget, with their colours.
QStringList snacks(QWidget *host, const QString &culoare = {})
{
    QStringList out;
    // Direct children only, so a message shown on a dialog inside the screen is not taken for the
    // screen's own. With no colour given, each message counts.
    for (QLabel *l : host->findChildren<QLabel *>(u"snack"_s, Qt::FindDirectChildrenOnly))
        if (culoare.isEmpty() || l->styleSheet().contains(culoare))
            out.append(l->text());
    return out;
}

// Triggers the action without opening the menu; a name not found does nothing. The callers look
// for the dialog as soon as this returns, so the action has to open it without blocking.
void apasaMeniu(QWidget *c, const QString &actiune)
{
    auto *menu = c->findChild<QToolButton *>(u"meniu"_s)->menu();
    for (QAction *a : menu->actions())
        if (a->objectName() == actiune)
            a->trigger();
}

// Skips hidden dialogs, since a closed one may remain a child until it is deleted. A null result
// therefore means closed or never opened, not necessarily destroyed.
QDialog *dialog(QWidget *root, const QString &name)
{
    for (QDialog *d : root->findChildren<QDialog *>(name))
        if (d->isVisible())
            return d;
    return nullptr;
}

using test_fixture::fault;
using test_fixture::tasteaza;

// Counts since the last clearRequests(). The cases compare two counts or expect zero, so they need
// no fixed number of loads.
int cereri(const demo::DemoServer &server, const QByteArray &method)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        if (r.action == u"discipline"_s && r.method == method)
            ++n;
    return n;
}

// The last request of the discipline action sent with this method.
demo::RecordedRequest ultima(const demo::DemoServer &server, const QByteArray &method)
{
    // One list is kept for both iterators; calling requests() for each could give the ends of two
    // different copies.
    const QList<demo::RecordedRequest> all = server.requests();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->action == u"discipline"_s && it->method == method)
            return *it;
    // With no match the empty request makes the caller's comparisons fail instead of crashing.
    return {};
}

} // namespace

// The teacher's discipline list against the stand-in, with the demo teacher signed in.
class TstDisciplineManagementScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // The list as it stood after the sign-in, written back before each case because the cases
    // change the stored one.
    QJsonArray m_initiale;
    // How often the screen reported a change through the callback that deschide() gives it.
    int m_schimbari = 0;

    demo::DemoServer &server() { return fixture.server; }

    // Opens the screen and waits up to five seconds for its first load. With false the callback is
    // an empty function, as when no one listens for changes. A load that never ends is not
    // reported here; the case's own checks then fail.
    std::unique_ptr<DisciplineManagementScreen> deschide(bool cuCallback = true)
    {
        auto s = std::make_unique<DisciplineManagementScreen>(
            cuCallback ? std::function<void()>([this] { ++m_schimbari; }) : std::function<void()>());
        s->resize(640, 720);
        s->show();
        const DisciplineManagementScreen *p = s.get();
        // Relies on loading being set by the time show() returns, otherwise the wait would end
        // before the load had begun.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([p] { return !p->stare().loading; }, 5000);
        return s;
    }

    // Needs both signs. The flag alone is still clear just before the reload starts, and the GET
    // count grows before the answer is applied. The caller must take the count before the click,
    // or a quick reload would already be included and the wait would run out.
    static void asteaptaReincarcarea(DisciplineManagementScreen *s, int getInainte, demo::DemoServer &server)
    {
        QTRY_VERIFY_WITH_TIMEOUT(cereri(server, "GET") > getInainte && !s->stare().loading, 5000);
    }

private slots:
    void initTestCase()
    {
        // Set before the sign-in, so whatever is stored through the standard paths goes to Qt's
        // test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_initiale = server().store().list(kDoc, u"discipline"_s);
        // The cases refer to these three by name and id; if the count differs, the suite stops
        // here instead of failing case by case.
        QCOMPARE(m_initiale.size(), 3);
    }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
        // Switches, renames, additions and deletions all end up in the store, so without this each
        // case would depend on the ones before it.
        server().store().setList(kDoc, u"discipline"_s, m_initiale);
        m_schimbari = 0;
    }

    void listOfTheDemoTeacher()
    {
        const auto s = deschide();
        QCOMPARE(denumiri(s.get()), (QStringList{u"Limba engleză"_s, u"Limba franceză"_s, u"Cultură civică"_s}));
        QWidget *activa = card(s.get(), u"Limba engleză"_s);
        QVERIFY(activa->findChild<QWidget *>(u"comutator"_s)->property("pornit").toBool());
        QCOMPARE(activa->findChild<QLabel *>(u"stare"_s)->text(), u"Apare la notare"_s);
        QVERIFY(!activa->findChild<QLabel *>(u"denumire"_s)->font().strikeOut());
        QWidget *inactiva = card(s.get(), u"Cultură civică"_s);
        QVERIFY(!inactiva->findChild<QWidget *>(u"comutator"_s)->property("pornit").toBool());
        QCOMPARE(inactiva->findChild<QLabel *>(u"stare"_s)->text(), u"Nu apare la notare"_s);
        // The off state is told three ways, by the switch, the text and the struck-out name, and
        // they must agree.
        QVERIFY(inactiva->findChild<QLabel *>(u"denumire"_s)->font().strikeOut());
        QVERIFY(s->findChild<QPushButton *>(u"adaugaDisciplina"_s)->isVisible());
        QTest::qWait(20);   // the scroll area settles its bars
        saveScreenshot(s.get(), u"discipline_lista"_s);
    }

    void toggle_data()
    {
        // An empty list keeps the three usual disciplines. "pornit" is the switch before the click
        // and "trimis" the value the click must send, so the two are opposites: on sends 0, off
        // sends 1.
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<bool>("pornit");
        QTest::addColumn<int>("trimis");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("active goes off") << QByteArray() << u"Limba engleză"_s << true << 0 << u"Disciplină dezactivată"_s;
        QTest::newRow("inactive goes on") << QByteArray() << u"Cultură civică"_s << false << 1 << u"Disciplină activată"_s;
        // The text "1" is not the number 1: the switch starts off, and the click sends a real 1.
        QTest::newRow("valid as text 1 is off")
            << QByteArray(R"([{"id": 40, "denumire": "Desen", "valid": "1"}])") << u"Desen"_s << false << 1
            << u"Disciplină activată"_s;
        QTest::newRow("valid missing is off")
            << QByteArray(R"([{"id": "41", "denumire": "Muzică"}])") << u"Muzică"_s << false << 1
            << u"Disciplină activată"_s;
    }
    void toggle()
    {
        QFETCH(QByteArray, lista);
        QFETCH(QString, denumire);
        QFETCH(bool, pornit);
        QFETCH(int, trimis);
        QFETCH(QString, mesaj);
        if (!lista.isEmpty())
            server().store().setList(kDoc, u"discipline"_s, QJsonDocument::fromJson(lista).array());
        const auto s = deschide();
        QWidget *c = card(s.get(), denumire);
        QVERIFY(c);
        // Read before the click, because the reload may replace this card and its switch.
        const int id = c->property("id").toInt();
        auto *comutator = c->findChild<QAbstractButton *>(u"comutator"_s);
        QCOMPARE(comutator->property("pornit").toBool(), pornit);
        // Taken before the click, as asteaptaReincarcarea() requires.
        const int get = cereri(server(), "GET");
        QTest::mouseClick(comutator, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(snacks(s.get(), kVerde).contains(mesaj), 5000);
        const demo::RecordedRequest put = ultima(server(), "PUT");
        QCOMPARE(put.query.queryItemValue(u"id"_s), QString::number(id));
        // Compared as a JSON value, so a true or a "1" in place of the number would fail.
        QCOMPARE(put.json.toObject().value(u"valid"_s), QJsonValue(trimis));
        // The switch sends nothing but its own field, so it cannot write back an outdated name.
        QVERIFY(!put.json.toObject().contains(u"denumire"_s));
        asteaptaReincarcarea(s.get(), get, server());
        // One success, one report; the reload that follows must not add another.
        QCOMPARE(m_schimbari, 1);
        QCOMPARE(card(s.get(), denumire)->findChild<QWidget *>(u"comutator"_s)->property("pornit").toBool(), !pornit);
    }

    // A switch flipped from the keyboard: after the reload the focus is on the same card's switch.
    void focusStaysOnTheCardAfterTheReload()
    {
        const auto s = deschide();
        // A widget can hold the application's focus only in the active window, so the activation
        // is awaited before the focus is set.
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        auto *comutator = card(s.get(), u"Limba franceză"_s)->findChild<QAbstractButton *>(u"comutator"_s);
        comutator->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), comutator);
        const int get = cereri(server(), "GET");
        QTest::keyClick(comutator, Qt::Key_Space);
        asteaptaReincarcarea(s.get(), get, server());
        // Searched for again by name: what counts is the focus on this discipline's switch,
        // whether or not the widget is the same one.
        QWidget *nou = card(s.get(), u"Limba franceză"_s)->findChild<QAbstractButton *>(u"comutator"_s);
        // Accepts either way of showing the change: a newly built switch, or the old one now
        // turned off.
        QVERIFY(nou != comutator || !nou->property("pornit").toBool());
        QTRY_COMPARE(QApplication::focusWidget(), nou);
    }

    void addSendsTrimmedNameAndReloads()
    {
        const auto s = deschide();
        QTest::mouseClick(s->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QDialog *d = dialog(s.get(), u"dialogDenumire"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă disciplină"_s);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        auto *adauga = d->findChild<QPushButton *>(u"confirma"_s);
        QCOMPARE(camp->placeholderText(), u"Denumire disciplină"_s);
        QCOMPARE(adauga->text(), u"Adaugă"_s);
        QTest::keyClicks(camp, u"   "_s);
        QVERIFY(!adauga->isEnabled());   // only blanks: nothing can be sent
        // The field makes the first letter a capital even after the three blanks and keeps the
        // blanks on display: "   Geografie  ". They are cut only on sending, which gives
        // "Geografie".
        QTest::keyClicks(camp, u"geografie  "_s);
        QCOMPARE(camp->text(), u"   Geografie  "_s);
        const int get = cereri(server(), "GET");
        QTest::mouseClick(adauga, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(snacks(s.get(), kVerde).contains(u"Disciplină adăugată"_s), 5000);
        const demo::RecordedRequest post = ultima(server(), "POST");
        QCOMPARE(post.json.toObject().value(u"denumire"_s).toString(), u"Geografie"_s);
        // The dialog closes only after the server has accepted the name, so this is awaited too.
        QTRY_VERIFY(!dialog(s.get(), u"dialogDenumire"_s));
        asteaptaReincarcarea(s.get(), get, server());
        QVERIFY(denumiri(s.get()).contains(u"Geografie"_s));
        QCOMPARE(m_schimbari, 1);
    }

    void cancelSendsNothing()
    {
        const auto s = deschide();
        QTest::mouseClick(s->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QDialog *d = dialog(s.get(), u"dialogDenumire"_s);
        tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"Istorie"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        // Lets the client fall quiet first, so that zero POSTs means none was sent rather than
        // none yet.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereri(server(), "POST"), 0);
        QCOMPARE(m_schimbari, 0);
    }

    // A refusal shows the server's message in red and keeps the dialog with the text typed.
    void failedAddKeepsTheInput_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("denumire");   // as the field shows it: sentences begin in capitals
        QTest::addColumn<bool>("faraRaspuns");
        QTest::addColumn<QString>("mesaj");   // empty: the network layer's own text
        QTest::newRow("refused by the server") << u"limba engleză"_s << u"Limba engleză"_s << false
                                               << u"Există deja o disciplină cu această denumire."_s;
        QTest::newRow("no answer") << u"Istorie"_s << u"Istorie"_s << true << QString();
    }
    // Fails once, either by the server's refusal or by a lost connection, then corrects the name
    // in the same dialog and sends it again.
    void failedAddKeepsTheInput()
    {
        QFETCH(QString, tastat);
        QFETCH(QString, denumire);
        QFETCH(bool, faraRaspuns);
        QFETCH(QString, mesaj);
        const auto s = deschide();
        QTest::mouseClick(s->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QDialog *d = dialog(s.get(), u"dialogDenumire"_s);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        tasteaza(camp, tastat);
        if (faraRaspuns) {
            demo::Fault drop;
            drop.drop = true;
            // The connection is dropped three times in a row, so a repeat of the same request
            // would not get through either.
            drop.times = 3;
            server().injectFault(u"discipline"_s, drop);
        }
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        auto *eroare = d->findChild<QLabel *>(u"eroare"_s);
        QTRY_VERIFY_WITH_TIMEOUT(eroare->isVisible(), 5000);
        // The text for a lost connection is not fixed by the test; there it only has to be
        // present.
        if (!mesaj.isEmpty())
            QCOMPARE(eroare->text(), mesaj);
        QVERIFY(!eroare->text().isEmpty());
        // rgb() leaves the transparency out, so only the colour itself is compared.
        QCOMPARE(eroare->palette().color(QPalette::WindowText).rgb(), AppTheme::error.rgb());
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), denumire);
        // Enabled again after the failure, otherwise the teacher could not try once more.
        QVERIFY(d->findChild<QPushButton *>(u"confirma"_s)->isEnabled());
        QVERIFY(snacks(s.get(), kVerde).isEmpty());
        QCOMPARE(m_schimbari, 0);
        if (!faraRaspuns)
            saveScreenshot(d, u"discipline_adaugare_refuzata"_s);

        // Corrected and sent again: now it is a success.
        server().clearFaults();
        tasteaza(camp, u"Limba germană"_s);
        QTest::keyClick(camp, Qt::Key_Return);   // Enter sends, as the button does
        QTRY_VERIFY_WITH_TIMEOUT(snacks(s.get(), kVerde).contains(u"Disciplină adăugată"_s), 5000);
        QTRY_VERIFY(!dialog(s.get(), u"dialogDenumire"_s));
        // Two attempts were made but one succeeded, and only that one is reported.
        QCOMPARE(m_schimbari, 1);
    }

    void editSendsTheNameEvenUnchanged()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Limba franceză"_s), u"editeaza"_s);
        QDialog *d = dialog(s.get(), u"dialogDenumire"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează disciplină"_s);
        QCOMPARE(d->findChild<QLabel *>(u"textAvertisment"_s)->text(),
                 u"Atenție! Schimbarea denumirii va afecta toate notele existente cu această disciplină."_s);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        QCOMPARE(camp->text(), u"Limba franceză"_s);
        QCOMPARE(d->findChild<QPushButton *>(u"confirma"_s)->text(), u"Salvează"_s);
        saveScreenshot(d, u"discipline_editare"_s);
        // Pressed without touching the text: an unchanged name is still sent and not treated as a
        // cancel.
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(snacks(s.get(), kVerde).contains(u"Disciplină actualizată"_s), 5000);
        const demo::RecordedRequest put = ultima(server(), "PUT");
        QCOMPARE(put.query.queryItemValue(u"id"_s), u"22"_s);
        QCOMPARE(put.json.toObject().value(u"denumire"_s).toString(), u"Limba franceză"_s);
        // Renaming leaves the on or off state out of the request, so it cannot flip the switch.
        QVERIFY(!put.json.toObject().contains(u"valid"_s));
        // The report may follow the green message, so it is awaited instead of read at once.
        QTRY_COMPARE(m_schimbari, 1);
    }

    void renameIsShownAfterReload()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Cultură civică"_s), u"editeaza"_s);
        QDialog *d = dialog(s.get(), u"dialogDenumire"_s);
        tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"  Educație civică "_s);
        const int get = cereri(server(), "GET");
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        // Waits for the reload and not just the message, because the names below must come from
        // the new list.
        asteaptaReincarcarea(s.get(), get, server());
        QCOMPARE(ultima(server(), "PUT").json.toObject().value(u"denumire"_s).toString(), u"Educație civică"_s);
        // The renamed entry keeps its third place and the old name is gone.
        QCOMPARE(denumiri(s.get()), (QStringList{u"Limba engleză"_s, u"Limba franceză"_s, u"Educație civică"_s}));
        QCOMPARE(card(s.get(), u"Educație civică"_s)->property("id").toInt(), 23);   // "23" read as a number
    }

    // The server decides whether a discipline can go: the screen always asks, sends the request
    // and shows the refusal in red, with the card still in place.
    void deleteWithGradesIsRefused()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Limba engleză"_s), u"sterge"_s);
        QDialog *d = dialog(s.get(), u"confirmareStergere"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Ștergere disciplină"_s);
        QCOMPARE(d->findChild<QLabel *>(u"intrebare"_s)->text(),
                 u"Ștergeți \"Limba engleză\"?\n\nNu se poate șterge dacă are note în catalog."_s);
        saveScreenshot(d, u"discipline_stergere"_s);
        const int get = cereri(server(), "GET");
        QTest::mouseClick(d->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            snacks(s.get(), kRosu).contains(u"Disciplina are note în catalog și nu poate fi ștearsă."_s), 5000);
        QCOMPARE(ultima(server(), "DELETE").query.queryItemValue(u"id"_s), u"21"_s);
        QVERIFY(denumiri(s.get()).contains(u"Limba engleză"_s));
        // A reload could start after the red message, so the client must be idle before the GETs
        // are compared.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereri(server(), "GET"), get);   // nothing reloaded
        QCOMPARE(m_schimbari, 0);
        QVERIFY(snacks(s.get(), kVerde).isEmpty());
    }

    void deleteWithoutGrades()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Cultură civică"_s), u"sterge"_s);
        const int get = cereri(server(), "GET");
        QTest::mouseClick(dialog(s.get(), u"confirmareStergere"_s)->findChild<QPushButton *>(u"sterge"_s),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(snacks(s.get(), kVerde).contains(u"Disciplină ștearsă"_s), 5000);
        QCOMPARE(ultima(server(), "DELETE").query.queryItemValue(u"id"_s), u"23"_s);
        // The card goes only with the new list, so the names are read after the reload.
        asteaptaReincarcarea(s.get(), get, server());
        QCOMPARE(denumiri(s.get()), (QStringList{u"Limba engleză"_s, u"Limba franceză"_s}));
        QCOMPARE(m_schimbari, 1);
    }

    // Enter on the question deletes nothing (no button of it is the default); "Anulează" closes it.
    void deleteCancelled()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Cultură civică"_s), u"sterge"_s);
        QPointer<QDialog> d = dialog(s.get(), u"confirmareStergere"_s);
        QVERIFY(d);
        QVERIFY(!d->findChild<QPushButton *>(u"sterge"_s)->isDefault());
        // Sent to the dialog itself, which in Qt would press the default button if there were one.
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(test_fixture::clientInactiv(server()));
        // The wait above gave a wrongly started delete time to close the dialog, so finding it
        // open means Enter had no effect.
        QVERIFY(d && d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(cereri(server(), "DELETE"), 0);
    }

    // A name typed and not saved: Esc asks; staying keeps it, leaving sends nothing.
    void escOnATypedNameAsks()
    {
        const auto s = deschide();
        apasaMeniu(card(s.get(), u"Cultură civică"_s), u"editeaza"_s);
        QPointer<QDialog> d = dialog(s.get(), u"dialogDenumire"_s);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        // Added to the name already in the field; it is this difference from the saved name that
        // makes Esc ask.
        QTest::keyClicks(camp, u" si"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, camp));
        QCOMPARE(cereri(server(), "PUT"), 0);
    }

    // The change succeeds and the list reloads as usual, but there is no one to tell. Calling an
    // empty std::function throws, so the screen has to test it first.
    void openedFromHomeCallsNothing()
    {
        const auto s = deschide(false);
        const int get = cereri(server(), "GET");
        QTest::mouseClick(card(s.get(), u"Limba engleză"_s)->findChild<QAbstractButton *>(u"comutator"_s),
                          Qt::LeftButton);
        asteaptaReincarcarea(s.get(), get, server());
        QCOMPARE(m_schimbari, 0);
    }

    void failedLoadShowsErrorAndEmptyBody()
    {
        server().injectFault(u"discipline"_s, fault(500, R"({"success": false})"));
        const auto s = deschide();
        QCOMPARE(s->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"gol"_s);
        QCOMPARE(s->findChild<QLabel *>(u"gol"_s)->text(), u"Nu aveți discipline"_s);
        const QStringList texte = snacks(s.get());
        // One failed load gives one message, beside the same empty page a teacher without
        // disciplines would see.
        QCOMPARE(texte.size(), 1);
        QVERIFY2(texte.first().startsWith(u"Eroare: "_s), qPrintable(texte.first()));
        saveScreenshot(s.get(), u"discipline_eroare"_s);
    }

    // Unlike the 500 above, a refusal sent with status 200 shows only the empty page: no message
    // appears, not even the server's own "Nu".
    void refusedReadLooksEmpty()
    {
        server().injectFault(u"discipline"_s, fault(200, R"({"success": false, "message": "Nu"})"));
        const auto s = deschide();
        QCOMPARE(s->findChild<QStackedWidget *>()->currentWidget()->objectName(), u"gol"_s);
        QVERIFY(snacks(s.get()).isEmpty());
    }

    // No answer at all (the connection goes): the switch stays, the failure shows in red.
    void toggleWithoutAnswer()
    {
        const auto s = deschide();
        demo::Fault drop;
        drop.drop = true;
        drop.times = 3;
        server().injectFault(u"discipline"_s, drop);
        auto *comutator = card(s.get(), u"Limba engleză"_s)->findChild<QAbstractButton *>(u"comutator"_s);
        QTest::mouseClick(comutator, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!snacks(s.get(), kRosu).isEmpty(), 5000);
        // Still the same widget, since a failed change reloads nothing. The switch follows the
        // server's answer and not the click, so it stays on.
        QVERIFY(comutator->property("pornit").toBool());
        QCOMPARE(m_schimbari, 0);
        QVERIFY(snacks(s.get(), kVerde).isEmpty());
    }

    void lateLoadDoesNotReplaceANewerOne()
    {
        // The first load's answer comes late, holding an old list; the second load answers first.
        server().injectFault(u"discipline"_s,
                             fault(200, R"({"success": true, "data": {"discipline": [{"id": 9, "denumire": "Veche", "valid": 1}]}})",
                                   300));
        // Built here and not through deschide(), which would wait for the first load to end and
        // leave no race to test.
        DisciplineManagementScreen s;
        s.show();
        // Starts the second load while the first answer is still held back.
        s.reincarca();
        QTRY_VERIFY_WITH_TIMEOUT(!s.stare().loading, 5000);
        QCOMPARE(denumiri(&s).size(), 3);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // Checked twice, before and after the late answer, because only the second look can catch
        // an old list that replaced the new one.
        QCOMPARE(denumiri(&s).size(), 3);
        QVERIFY(!denumiri(&s).contains(u"Veche"_s));
    }

    void answerAfterTheScreenIsGone()
    {
        server().injectFault(u"discipline"_s, fault(200, R"({"success": true, "data": {"discipline": []}})", 100));
        auto *s = new DisciplineManagementScreen;
        s->show();
        // Destroyed with its load still under way, since the answer is held back by 100.
        delete s;
        // Keeps events running until the answer has come. Nothing is compared: the case passes if
        // the late reply does not touch the destroyed screen and bring the program down.
        VERIDAN_AWAIT_LATE_REPLIES(server());
    }
};

QTEST_MAIN(TstDisciplineManagementScreen)
#include "tst_discipline_management_screen.moc"
