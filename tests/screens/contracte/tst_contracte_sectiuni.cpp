/*
 * Drives the client list, client form, categories, unit data and guide screens through their
 * widgets and checks them against the requests a demo server receives. A test signs in with
 * conecteaza(), shows a screen with arata(), acts by clicks and keys, then compares the screen's
 * stare(), its visible texts and the JSON bodies sent. The server and the sign-in state outlive a
 * single test, so init() puts back the stored document and clears faults and request counts, while
 * conecteaza() handles the session. Faults for a load must be injected before the screen is shown,
 * because showing it starts the load.
 */
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/client_form_dialog.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contracte_help_screen.h"
#include "screens/contracte_modul/contracte_module_entry.h"
#include "screens/contracte_modul/dashboard_screen.h"
#include "screens/contracte/date_unitate_screen.h"

#include "core/contracte/contracte_admin_service.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/inel_progres.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include "widgets/text_crescator.h"

#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// The refusal arrives with HTTP status 200, so the screens have to read "success" in the body and
// cannot rely on the status. Tests expect its message word for word, sometimes after "Eroare: ".
const QByteArray kRefuzSect = R"({"success":false,"message":"Refuzat de server"})";

// Takes the last match when several labels share the name. With no match it gives a null QString,
// so a comparison with a real text fails cleanly instead of reading past an empty list.
QString textSect(QWidget *root, const QString &nume)
{
    const QStringList t = texte(root, nume);
    return t.isEmpty() ? QString() : t.constLast();
}

// The visible snack texts of a screen.
QStringList snackuriSect(QWidget *root)
{
    // The search goes through the whole subtree, and isVisible() also needs every ancestor shown,
    // so snacks already hidden are left out.
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(u"snack"_s))
        if (l->isVisible())
            out.append(l->text());
    return out;
}

// Gives the body of the latest request for the action. A body that is no JSON object becomes an
// empty one, whose values read as Undefined, not as null or as an empty string.
QJsonObject corpSect(demo::DemoServer &server, const QString &action)
{
    return server.last(action).json.toObject();
}

} // namespace

// The clients, categories, unit data and guide of the contracts module, offscreen against
// the stand-in.
class TstContracteSectiuni final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The contracts document as it was before the first test. Tests add, delete and edit records,
    // so init() writes it back each time.
    QJsonObject m_documentInitial;

    // Signs in as the given user and reuses a session that already belongs to them. A different
    // user is logged out first. QVERIFY returns from this helper alone, so after a failed login
    // the calling test still runs on.
    void conecteaza(const QString &utilizator)
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s || s->utilizator != utilizator) {
            if (s)
                awaitVoid(authProvider().logout());
            QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // The session is read again here because the login above may have just replaced it. The
        // dereference holds because this point is reached only with a matching session or after a
        // successful login.
        const UserSession &sesiune = *authProvider().state().session;
        // The contracts service keeps its own login, made from the main session's token and county
        // code. It must follow the main login, and the contracts screens are opened after it.
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    // Shows a screen of type W and returns once its load has ended, in success or in failure. W
    // needs a stare() with a "loading" member. The caller owns the screen, which is destroyed at
    // the end of the test.
    template<typename W>
    std::unique_ptr<W> arata(int latime = 900)
    {
        auto w = std::make_unique<W>();
        w->resize(latime, 700);
        w->show();
        // QTRY_VERIFY leaves with a bare "return;", which does not compile in a function that
        // returns a value, hence the lambda. On a timeout the test is marked failed, yet the
        // screen is still returned.
        [&] { QTRY_VERIFY(!w->stare().loading); }();
        return w;
    }

    // Opens the form through the screen, so that a save is followed by the screen's own reload;
    // std::nullopt means a new client. The test does not own the dialog, and an accepted save
    // destroys it, so code that looks at it afterwards holds a QPointer.
    ClientFormDialog *formular(ClientiScreen *ecran, std::optional<Client> client)
    {
        ClientFormDialog *d = ecran->_deschideFormular(std::move(client));
        [&] { QTRY_VERIFY(d->isVisible()); }();
        return d;
    }

    // Looks the client up in the list the screen has loaded, so the load must be over. It returns
    // a copy, which stays valid when a reload replaces the list. An unknown id gives a default
    // Client, not a failure.
    Client clientSect(ClientiScreen *ecran, qint64 id)
    {
        for (const Client &c : ecran->stare().toti)
            if (c.id == id)
                return c;
        return {};
    }

private Q_SLOTS:
    // Runs once, before the first init(), while the document is still untouched.
    void initTestCase() { m_documentInitial = m_demo.server.store().document(u"contracte"_s); }

    // Qt Test calls this before each test function and before each data row. Counts therefore
    // start at zero and tests can compare them with fixed numbers. The signed-in user is not reset
    // here.
    void init()
    {
        m_demo.server.store().setDocument(u"contracte"_s, m_documentInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The list, its chips and its search, refiltered at every keystroke.
    void clientsListFiltersAndCounts()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        // Showing the screen reads the list exactly once; the check further down that the count is
        // still 1 builds on this.
        QCOMPARE(m_demo.server.count(u"list"_s), 1);
        QCOMPARE(ecran->stare().toti.size(), 7);
        const auto chips = [&] {
            QStringList out;
            for (const QString &n : {u"chipToti"_s, u"chipPj"_s, u"chipPf"_s})
                out.append(ecran->findChild<QToolButton *>(n)->text());
            return out;
        };
        // The two kinds add up to the whole: 3 firms and 4 persons make 7.
        const QStringList toate = {u"Toți (7)"_s, u"Pers. juridice (3)"_s, u"Pers. fizice (4)"_s};
        QCOMPARE(chips(), toate);
        QCOMPARE(ecran->lista()->model()->rowCount(), 7);
        saveScreenshot(ecran.get(), u"contracte_clienti"_s);

        auto *cautare = ecran->findChild<QLineEdit *>(u"cautareClienti"_s);
        // Typed key by key to pass through each partial search. The word matches all seven
        // clients, so nothing may drop out.
        QTest::keyClicks(cautare, u"demo"_s);
        QCOMPARE(chips(), toate);   // counts come from all clients
        QCOMPARE(ecran->stare().afisati.size(), 7);
        cautare->setText(u"metodist"_s);
        QCOMPARE(ecran->lista()->model()->rowCount(), 2);
        // Search and chip apply together. Two clients match "metodist" and both are persons, so
        // under the firms chip nothing is left and the empty text appears.
        ecran->findChild<QToolButton *>(u"chipPj"_s)->click();
        QVERIFY(ecran->findChild<QToolButton *>(u"chipPj"_s)->isChecked());
        QCOMPARE(textSect(ecran.get(), u"golClienti"_s), u"Niciun rezultat"_s);
        ecran->findChild<QToolButton *>(u"chipPj"_s)->click();   // a selected chip stays selected
        QVERIFY(ecran->findChild<QToolButton *>(u"chipPj"_s)->isChecked());
        cautare->clear();
        // Clearing the search leaves the chip in force, so the 3 firms show and not all 7.
        QCOMPARE(ecran->lista()->model()->rowCount(), 3);
        QCOMPARE(m_demo.server.count(u"list"_s), 1);   // filtering asks nothing
        // Row 2 is the last of the three firms. It has no fiscal code, and its subtitle must then
        // be empty, with no label or separator left over.
        const QModelIndex farCod = ecran->lista()->model()->index(2, 0);
        QCOMPARE(farCod.data().toString(), u"Asociația Părinților Exemplu"_s);
        QCOMPARE(farCod.data(ModelClienti::RolSubtitlu).toString(), QString());

        // The card's two icons at its right end: the pencil opens the form, the bin asks.
        QListView *lista = ecran->lista();
        // The icons are reached by position, not as child widgets: a distance from the row's right
        // edge and 33 px below its top. The event goes to the viewport, where an item view takes
        // its mouse input. A change in the card's layout means changing these offsets.
        const auto clic = [lista](int rand, int dinDreapta) {
            const QRect r = lista->visualRect(lista->model()->index(rand, 0));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.right() - dinDreapta, r.top() + 33));
        };
        // 23 px from the right edge hits the bin of the third row.
        clic(2, 23);
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeClient"_s);
        QVERIFY(intrebare);
        QVERIFY(intrebare->text().contains(u"Asociația Părinților Exemplu"_s));
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        // 61 px from the right edge hits the pencil of the first row, so the two icons must stay
        // distinct targets.
        clic(0, 61);
        auto *editare = dialogDeschis<ClientFormDialog>(ecran.get(), u"clientFormDialog"_s);
        QVERIFY(editare);
        QCOMPARE(editare->linie(u"denumire"_s)->text(), u"Școala Gimnazială Exemplu"_s);
        editare->reject();
        // The question was cancelled and the form rejected, so no delete may have reached the
        // server.
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);
    }

    // In a window too short for every client, the list scrolled to its end by keys shows its last
    // row clear of the floating "+": the rows end above the button.
    void clientsLastRowClearOfThePlus()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        // The height is cut after the load so that seven rows no longer fit. Without a scroll
        // range the test would prove nothing, which is why the range is awaited next.
        ecran->resize(900, 380);
        auto *plus = ecran->findChild<QToolButton *>(u"plusClient"_s);
        QListView *vedere = ecran->lista();
        QTRY_VERIFY(vedere->verticalScrollBar()->maximum() > 0);
        vedere->setFocus();
        QTest::keyClick(vedere, Qt::Key_End, Qt::ControlModifier);
        // The scroll must have settled before visualRect() is read, as that rectangle depends on
        // the current scroll position.
        QTRY_COMPARE(vedere->verticalScrollBar()->value(), vedere->verticalScrollBar()->maximum());
        const QRect ultim = vedere->visualRect(vedere->model()->index(vedere->model()->rowCount() - 1, 0));
        // visualRect() speaks in viewport coordinates. The row's bottom is mapped to the screen's
        // so that it can be compared with the button's top edge.
        const int jos = vedere->viewport()->mapTo(ecran.get(), QPoint(0, ultim.bottom())).y();
        QVERIFY2(jos < plus->geometry().top(), qPrintable(u"%1 >= %2"_s.arg(jos).arg(plus->geometry().top())));
    }

    // A failed load is said with "Reîncearcă", never taken for an empty list.
    void clientsFailedLoadRetries()
    {
        conecteaza(u"firma"_s);
        // Set before arata(), because the load it must hit starts when the screen is shown.
        m_demo.server.injectFault(u"list"_s, fault(200, kRefuzSect));
        auto ecran = arata<ClientiScreen>();
        QCOMPARE(ecran->stare().eroare, std::optional<QString>(u"Refuzat de server"_s));
        QCOMPARE(textSect(ecran.get(), u"textEroare"_s), u"Refuzat de server"_s);
        // A failed load also leaves zero clients, so the "no clients" label has to depend on the
        // error as well as on the count.
        QVERIFY(!ecran->findChild<QLabel *>(u"golClienti"_s)->isVisible());
        test_fixture::apasa(ecran.get(), u"reincearca"_s);
        // No clearFaults() comes before the retry: the test relies on an injected fault being
        // spent by the one request it answers.
        QTRY_COMPARE(ecran->stare().toti.size(), 7);
        QVERIFY(!ecran->stare().eroare);
    }

    // Deleting asks first; a refusal is said in red before the reload.
    void clientsDelete()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        const Client asociatie = clientSect(ecran.get(), 9);
        // _sterge() does not end until its question is answered, so it runs in the background
        // while the test goes on to find the dialog and click in it.
        kit::ruleazaFundal(ecran->_sterge(asociatie));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeClient"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți \"Asociația Părinților Exemplu\"?"_s);
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        // Waits for this question to go away, because the next one has the same object name and
        // the lookup could otherwise find the old one.
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);

        m_demo.server.injectFault(u"delete"_s, fault(200, kRefuzSect));
        kit::ruleazaFundal(ecran->_sterge(asociatie));
        intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeClient"_s);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuriSect(ecran.get()).contains(u"Eroare: Refuzat de server"_s));
        // One read from showing the screen and one after the refusal make 2. The cancelled attempt
        // added none.
        QTRY_COMPARE(m_demo.server.count(u"list"_s), 2);

        kit::ruleazaFundal(ecran->_sterge(asociatie));
        dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeClient"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        // The fault was spent on the previous attempt, so this delete goes through and 7 clients
        // become 6.
        QTRY_COMPARE(ecran->stare().toti.size(), 6);
        QCOMPARE(corpSect(m_demo.server, u"delete"_s).value(u"id"_s).toInt(), 9);
    }

    // The person's form is taller than its window and scrolls: the kind switch and the date
    // buttons keep their height instead of being squeezed to a strip.
    void personFormKeepsItsControls()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        ClientFormDialog *d = formular(ecran.get(), std::nullopt);
        QTest::mouseClick(d->findChild<QPushButton *>(u"segmentPf"_s), Qt::LeftButton);
        QTRY_VERIFY(d->linie(u"cnp"_s)->isVisible());
        // Both the kind switch and the date buttons are measured after the switch to a person,
        // when the form is at its tallest. The wait gives the layout time to settle.
        for (const QString &nume : {u"segmentPj"_s, u"segmentPf"_s, u"dataNastere"_s, u"dataEliberare"_s}) {
            auto *b = d->findChild<QPushButton *>(nume);
            // The failure message carries the size hint and the minimum height too, which tells a
            // button squeezed by the layout from one that never asked for 30 px.
            QTRY_VERIFY2(b->height() >= 30, qPrintable(u"%1: %2 px (hint %3, min %4)"_s.arg(nume).arg(b->height())
                                                           .arg(b->sizeHint().height()).arg(b->minimumHeight())));
        }
        d->reject();
    }

    // A new person by CNP: the birth date and "Bacău" fill themselves; a refusal keeps the dialog.
    void newPersonByCnp()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        ClientFormDialog *d = formular(ecran.get(), std::nullopt);
        // A new form starts as a firm, with country and nationality already filled in and the
        // person's fields hidden.
        QCOMPARE(d->windowTitle(), u"Client nou"_s);
        QCOMPARE(d->findChild<QPushButton *>(u"salveazaClient"_s)->text(), u"Adaugă"_s);
        QCOMPARE(d->tip(), TipPersoana::pj);
        QCOMPARE(d->linie(u"tara"_s)->text(), u"România"_s);
        QCOMPARE(d->linie(u"nationalitate"_s)->text(), u"Română"_s);
        QVERIFY(!d->linie(u"cnp"_s)->isVisible());
        QTest::keyClicks(d->linie(u"denumire"_s), u"Popa Dana"_s);
        // Typed on purpose while the form is still a firm's. The switch to a person hides this
        // field, and the saved body is checked later for its value.
        QTest::keyClicks(d->linie(u"cif"_s), u"RO55"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"segmentPf"_s), Qt::LeftButton);
        QVERIFY(d->linie(u"cnp"_s)->isVisible());
        QVERIFY(!d->linie(u"cif"_s)->isVisible());
        QCOMPARE(d->findChild<QPushButton *>(u"dataNastere"_s)->text(), u"Alege data"_s);

        QLineEdit *cnp = d->linie(u"cnp"_s);
        // The letter is dropped and 12 digits remain. An incomplete CNP must not fill the birth
        // date yet.
        QTest::keyClicks(cnp, u"a185031504123"_s);
        QCOMPARE(cnp->text(), u"185031504123"_s);
        QCOMPARE(d->findChild<QPushButton *>(u"dataNastere"_s)->text(), u"Alege data"_s);
        QTest::keyClicks(cnp, u"45"_s);   // the thirteenth digit fills; the fourteenth is refused
        QCOMPARE(cnp->text(), u"1850315041234"_s);
        // Read as 1 85 03 15 04 123 4: the leading 1 stands for a man born in the 1900s, then come
        // year 85, month 03 and day 15. The next pair, 04, is the county code of Bacău.
        QCOMPARE(d->findChild<QPushButton *>(u"dataNastere"_s)->text(), u"1985-03-15"_s);
        QCOMPARE(d->linie(u"judet"_s)->text(), u"Bacău"_s);
        cnp->clear();
        // insert() brings the text in one piece, as a paste does, so the filter has to work on
        // whole strings and not just on single keys.
        cnp->insert(u"CNP: 2851315-041234 x"_s);   // a paste keeps its digits
        QCOMPARE(cnp->text(), u"2851315041234"_s);
        // The digits read as 2 85 13 15, and month 13 is no date. The earlier date stays, through
        // both the clearing of the field and the unusable CNP.
        QCOMPARE(d->dataNastere(), std::optional<QString>(u"1985-03-15"_s));   // month 13 sets none

        // A picked date replaces it; the picker offers no way to empty it.
        d->findChild<QPushButton *>(u"dataNastere"_s)->click();
        auto *picker = dialogDeschis<kit::DialogData>(d, u"alegeData"_s);
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), u"Data nașterii"_s);
        auto *campData = picker->findChild<kit::SelectorData *>(u"campData"_s);
        // One day later than the CNP's date, so the saved body shows which of the two won.
        campData->setData(QDate(1985, 3, 16));
        picker->findChild<QPushButton *>(u"ok"_s)->click();
        QTRY_COMPARE(d->findChild<QPushButton *>(u"dataNastere"_s)->text(), u"1985-03-16"_s);

        // Words after the number make the hours unreadable. The form must stop the save itself,
        // with a message under the field and no request sent.
        QTest::keyClicks(d->linie(u"ore_saptamana"_s), u"18 ore"_s);
        const int inainte = m_demo.server.count(u"add"_s);
        test_fixture::apasa(d, u"salveazaClient"_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"eroareOre"_s)->isVisible());
        QCOMPARE(textSect(d, u"eroareOre"_s), u"Introduceți un număr (ex. 18,5)"_s);
        QCOMPARE(m_demo.server.count(u"add"_s), inainte);

        // Selecting first makes the typing replace "18 ore" instead of adding to it. The comma is
        // the Romanian decimal sign, and the body must carry the number 18.5.
        d->linie(u"ore_saptamana"_s)->selectAll();
        QTest::keyClicks(d->linie(u"ore_saptamana"_s), u"18,5"_s);
        m_demo.server.injectFault(u"add"_s, fault(200, kRefuzSect));
        test_fixture::apasa(d, u"salveazaClient"_s);
        QTRY_COMPARE(textSect(d, u"eroareClient"_s), u"Eroare: Refuzat de server"_s);
        QVERIFY(d->isVisible());
        // After a refusal the typed values are still in place, so the user can try again without
        // filling the form in once more.
        QCOMPARE(d->linie(u"denumire"_s)->text(), u"Popa Dana"_s);
        saveScreenshot(d, u"contracte_client_pf"_s);

        // Years of teaching take as many digits as typed, letters dropped.
        QTest::keyClicks(d->linie(u"vechime_invatamant_ani"_s), u"1a2345"_s);
        QCOMPARE(d->linie(u"vechime_invatamant_ani"_s)->text(), u"12345"_s);
        m_demo.server.clearFaults();
        test_fixture::apasa(d, u"salveazaClient"_s);
        // The same dialog is saved again, now accepted: 7 clients become 8 after the reload.
        QTRY_COMPARE(ecran->stare().toti.size(), 8);
        const QJsonObject corp = corpSect(m_demo.server, u"add"_s);
        // Compared as a JSON number, so a string "12345" in the body would fail.
        QCOMPARE(corp.value(u"vechime_invatamant_ani"_s), QJsonValue(12345));
        QCOMPARE(corp.value(u"tip_persoana"_s).toString(), u"PF"_s);
        QCOMPARE(corp.value(u"data_nastere"_s).toString(), u"1985-03-16"_s);
        QCOMPARE(corp.value(u"judet"_s).toString(), u"Bacău"_s);
        QCOMPARE(corp.value(u"ore_saptamana"_s).toDouble(), 18.5);
        // isNull() is true for an explicit JSON null. A missing key would read as Undefined and
        // fail, so the key must be present without the typed "RO55".
        QVERIFY(corp.value(u"cif"_s).isNull());   // typed while a firm, not sent for a person
        // Nothing was typed as a contact name: for a person it is taken from the client's own
        // name.
        QCOMPARE(corp.value(u"nume_contact"_s).toString(), u"Popa Dana"_s);
    }

    // Esc and the close button while the save runs: the form waits for the answer; an accepted
    // save then closes it and the list is read again, a refusal keeps it open with what was typed.
    void formWaitsForItsSaveUnderEscAndClose_data()
    {
        // Two ways to close times two answers give four rows. Each row runs as its own test, with
        // init() before it.
        QTest::addColumn<bool>("inchidere"); // the close button, else Esc in a field
        QTest::addColumn<QByteArray>("raspuns");
        QTest::newRow("Esc, accepted") << false << QByteArray(R"({"success":true,"id":99})");
        QTest::newRow("Esc, refused") << false << kRefuzSect;
        QTest::newRow("close button, accepted") << true << QByteArray(R"({"success":true,"id":99})");
        QTest::newRow("close button, refused") << true << kRefuzSect;
    }
    void formWaitsForItsSaveUnderEscAndClose()
    {
        QFETCH(bool, inchidere);
        QFETCH(QByteArray, raspuns);
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        // An accepted save destroys the dialog while the test still looks at it. The QPointer then
        // turns null instead of dangling.
        QPointer<ClientFormDialog> d = formular(ecran.get(), std::nullopt);
        QLineEdit *denumire = d->linie(u"denumire"_s);
        denumire->setFocus();
        QTest::keyClicks(denumire, u"Popa Dana"_s);
        // The answer has to be still on its way when Esc or the close button comes, so it is held
        // back here.
        m_demo.server.injectFault(u"add"_s, fault(200, raspuns, 1500));
        const int citiri = m_demo.server.count(u"list"_s);
        test_fixture::apasa(d, u"salveazaClient"_s);
        // Waits until the server has the request, so the key or click below surely falls within
        // the running save and not before it.
        QTRY_COMPARE(m_demo.server.count(u"add"_s), 1);
        if (inchidere)
            d->close();
        else
            QTest::keyClick(denumire, Qt::Key_Escape);
        // Checked at once, with no waiting, so the form is seen to ignore the close while the
        // answer is pending.
        QVERIFY(d && d->isVisible());
        const bool acceptat = raspuns != kRefuzSect;
        if (acceptat) {
            // The null test comes first, because the dialog may be gone by now and isVisible()
            // must not be called through a null pointer.
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_COMPARE(m_demo.server.count(u"list"_s), citiri + 1);
            return;
        }
        QTRY_COMPARE(textSect(d, u"eroareClient"_s), u"Eroare: Refuzat de server"_s);
        QVERIFY(d->isVisible());
        QCOMPARE(denumire->text(), u"Popa Dana"_s);
        // The save over, Esc asks about what it did not save, then declines.
        QTest::keyClick(denumire, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        // Leaving without saving changed nothing on the server, so the list is not read again.
        QCOMPARE(m_demo.server.count(u"list"_s), citiri);
    }

    // Name and CNP checks; a firm's edit keeps its values and sends "cif" even when empty.
    void formChecksAndFirmEdit()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        ClientFormDialog *d = formular(ecran.get(), std::nullopt);
        // The empty name is caught first, while the form is still a firm's, and is reported by a
        // snack inside the dialog.
        test_fixture::apasa(d, u"salveazaClient"_s);
        QTRY_VERIFY(snackuriSect(d).contains(u"Denumirea este obligatorie"_s));
        QTest::mouseClick(d->findChild<QPushButton *>(u"segmentPf"_s), Qt::LeftButton);
        QCOMPARE(d->tip(), TipPersoana::pf);
        QTest::keyClicks(d->linie(u"denumire"_s), u"X"_s);
        // Nine digits, all valid characters, so the field accepts them and the length check on
        // saving has to refuse them.
        QTest::keyClicks(d->linie(u"cnp"_s), u"185031504"_s);
        test_fixture::apasa(d, u"salveazaClient"_s);
        QTRY_VERIFY(snackuriSect(d).contains(u"CNP-ul trebuie să aibă exact 13 cifre"_s));
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
        d->reject();

        d = formular(ecran.get(), clientSect(ecran.get(), 9));
        QCOMPARE(d->windowTitle(), u"Editează client"_s);
        QCOMPARE(d->linie(u"nume_contact"_s)->text(), u"Pavel Sorina"_s);
        QVERIFY(d->linie(u"cif"_s)->isVisible());
        QPointer<ClientFormDialog> deschis(d);
        test_fixture::apasa(d, u"salveazaClient"_s);
        // The accepted save closes the dialog and destroys it. Waiting for this also ensures that
        // the update body read below has been sent.
        QTRY_VERIFY(!deschis);
        const QJsonObject corp = corpSect(m_demo.server, u"update"_s);
        QCOMPARE(corp.value(u"id"_s).toInt(), 9);
        // The client has no fiscal code. The comparison needs the key to be there with an empty
        // string; a missing key or a null would fail.
        QCOMPARE(corp.value(u"cif"_s), QJsonValue(u""_s));
        QCOMPARE(corp.value(u"tip_persoana"_s).toString(), u"PJ"_s);
        // One read when the screen was shown and one after the save.
        QTRY_COMPARE(m_demo.server.count(u"list"_s), 2);
    }

    // Stored values shown as the form reads them.
    void editedPersonShowsStoredValues_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("grad");
        // Whole hours are shown with one decimal: 18 reads as "18.0", in the same form as 18.5 in
        // the next row.
        QTest::newRow("18 weekly hours") << qint64(3) << u"2860512040010"_s << u"18.0"_s << u"Gradul I"_s;
        // This person's number is stored only as the contact's CNP, and the form must show it in
        // its ordinary CNP field.
        QTest::newRow("only cnp_contact") << qint64(10) << u"2920714040015"_s << u"18.5"_s << u"Doctor"_s;
    }
    void editedPersonShowsStoredValues()
    {
        QFETCH(qint64, id);
        QFETCH(QString, cnp);
        QFETCH(QString, ore);
        QFETCH(QString, grad);
        conecteaza(u"firma"_s);
        auto ecran = arata<ClientiScreen>();
        ClientFormDialog *d = formular(ecran.get(), clientSect(ecran.get(), id));
        QCOMPARE(d->tip(), TipPersoana::pf);
        QCOMPARE(d->linie(u"cnp"_s)->text(), cnp);
        QCOMPARE(d->linie(u"ore_saptamana"_s)->text(), ore);
        QCOMPARE(d->findChild<QComboBox *>(u"gradDidactic"_s)->currentText(), grad);
        d->reject();
    }

    // A stored date that does not read is shown as it is; the picker then starts at today.
    void unreadableStoredDate()
    {
        // Fixes today's date at 10 March 2026 for as long as this object lives, so the picker's
        // starting day can be compared with a constant.
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), m_demo.server);
        QWidget gazda;
        // Built straight from JSON, with no screen and no session. The stored date is day first,
        // unlike the year-first form the dialog uses. The parent widget owns the dialog and need
        // not be shown, since a dialog is a window of its own.
        auto *d = new ClientFormDialog(Client::fromJson(QJsonObject{{u"id"_s, 99}, {u"tip_persoana"_s, u"PF"_s},
                                                                     {u"denumire"_s, u"X"_s},
                                                                     {u"data_nastere"_s, u"15.03.1985"_s}}),
                                       &gazda);
        d->show();
        QCOMPARE(d->findChild<QPushButton *>(u"dataNastere"_s)->text(), u"15.03.1985"_s);
        d->findChild<QPushButton *>(u"dataNastere"_s)->click();
        auto *picker = dialogDeschis<kit::DialogData>(d, u"alegeData"_s);
        QVERIFY(picker);
        // The stored text cannot be turned into a date, so the picker falls back to the fixed
        // today.
        QCOMPARE(picker->findChild<kit::SelectorData *>(u"campData"_s)->data(), std::optional(QDate(2026, 3, 10)));
        QPointer<kit::DialogData> deschis(picker);
        picker->reject();
        QTRY_VERIFY(!deschis);
        QCOMPARE(d->dataNastere(), std::optional<QString>(u"15.03.1985"_s));   // cancelled: unchanged
    }

    // The staff refresh: added, then present; no staff; a failure.
    void staffRefresh()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<ClientiScreen>();
        // The unit's secretary sees 6 clients, where the "firma" user of the other tests sees 7.
        QCOMPARE(ecran->stare().toti.size(), 6);
        auto *buton = ecran->findChild<RefreshCadreButton *>(u"refreshCadre"_s);
        buton->click();
        // Checked right after the click: the button is blocked while a refresh runs, which
        // prevents a second one from starting beside it.
        QVERIFY(buton->busy() && !buton->isEnabled());
        // The progress dialog is looked up under the window but the result under the button.
        QVERIFY(dialogDeschis(ecran->window(), u"progresCadre"_s));
        QDialog *rezultat = dialogDeschis(buton, u"rezultatSync"_s);
        QVERIFY(rezultat);
        QCOMPARE(textSect(rezultat, u"titluRezultat"_s), u"Sincronizare completă"_s);
        // The counts add up: 1 added, 2 already present and 1 error make the 4 staff members read.
        QCOMPARE(textSect(rezultat, u"textRezultat"_s),
                 u"• Cadre noi adăugate: 1\n• Existau deja: 2\n• Cadre din VERIDAN3: 4\n• Erori: 1"_s);
        QVERIFY(rezultat->findChild<QLabel *>(u"iconRezultat_check_circle"_s));
        saveScreenshot(rezultat, u"contracte_refresh_cadre"_s);
        QTRY_COMPARE(ecran->stare().toti.size(), 7);
        QVERIFY(!buton->busy() && buton->isEnabled());
        // Waits until the first result is destroyed. The second has the same object name, and the
        // lookup could otherwise return the old one.
        QPointer<QDialog> primul(rezultat);
        rezultat->findChild<QPushButton *>(u"okRezultat"_s)->click();
        QTRY_VERIFY(!primul);

        buton->click();
        rezultat = dialogDeschis(buton, u"rezultatSync"_s);
        // The member added by the first run now counts as present, so 2 becomes 3 and nothing is
        // new. section() keeps just the first two lines. With nothing added, the icon is the
        // information one instead of the check mark.
        QCOMPARE(textSect(rezultat, u"textRezultat"_s).section(u'\n', 0, 1), u"• Cadre noi adăugate: 0\n• Existau deja: 3"_s);
        QVERIFY(rezultat->findChild<QLabel *>(u"iconRezultat_info"_s));
        rezultat->accept();
        // The list is read after each completed sync, even one that added nothing: once on showing
        // and twice after syncs make 3.
        QTRY_COMPARE(m_demo.server.count(u"list"_s), 3);
        QTRY_VERIFY(!ecran->stare().loading);

        QJsonObject doc = m_demo.server.store().document(u"contracte"_s);
        // This flag in the stored document makes the demo server report no staff. init() removes
        // it again by restoring the document.
        doc.insert(u"fara_cadre"_s, true);
        m_demo.server.store().setDocument(u"contracte"_s, doc);
        const int sincronizari = m_demo.server.count(u"sync_cadre_pf"_s);
        const int liste = m_demo.server.count(u"list"_s);
        buton->click();
        rezultat = dialogDeschis(buton, u"rezultatSync"_s);
        QTRY_COMPARE(textSect(rezultat, u"titluRezultat"_s), u"Niciun cadru găsit"_s);
        QCOMPARE(textSect(rezultat, u"textRezultat"_s), u"Nu există cadre cu CNP valid și încadrare în această școală."_s);
        // With no staff to send, the refresh stops before the sync request and leaves the list as
        // it is.
        QCOMPARE(m_demo.server.count(u"sync_cadre_pf"_s), sincronizari);
        QCOMPARE(m_demo.server.count(u"list"_s), liste);
        rezultat->accept();

        // Fails the first step, the reading of the staff. The server's own message must reach the
        // result dialog.
        m_demo.server.injectFault(u"cadre_pentru_contracte"_s, fault(200, R"({"success":false,"message":"Serviciu oprit"})"));
        buton->click();
        rezultat = dialogDeschis(buton, u"rezultatSync"_s);
        QTRY_COMPARE(textSect(rezultat, u"titluRezultat"_s), u"Sincronizare eșuată"_s);
        QCOMPARE(textSect(rezultat, u"textRezultat"_s), u"Serviciu oprit"_s);
        // The progress dialog must also go away on failure, or it would stay over the screen.
        QTRY_VERIFY(!ecran->window()->findChild<QDialog *>(u"progresCadre"_s));
        QCOMPARE(ecran->stare().toti.size(), 7);
        rezultat->accept();
    }

    // Categories: the search, an edit that keeps the sharing, a refusal, a cancel, a new one.
    void categories()
    {
        conecteaza(u"firma"_s);
        auto ecran = arata<CategoriiScreen>();
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaCategorii"_s);
        QVERIFY(lista);
        QCOMPARE(lista->model()->rowCount(), 3);
        auto *cautare = ecran->findChild<QLineEdit *>(u"cautareCategorii"_s);
        cautare->setText(u"formare"_s);
        // The title does not contain "formare", so the search looks beyond the title. The subtitle
        // is empty too, so the row itself does not show why it matched.
        QCOMPARE(lista_fixture::titluri(lista), QStringList{u"Prestări servicii"_s});
        QCOMPARE(lista->model()->rand(0).subtitlu, QString());
        cautare->setText(u"zzz"_s);
        QCOMPARE(textSect(ecran.get(), u"golCategorii"_s), u"Niciun rezultat"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"golCategorii"_s)->isVisible());
        // The empty text takes the place of the list; the two are not shown together.
        QVERIFY(!lista->isVisible());
        cautare->clear();
        QTRY_VERIFY(lista->isVisible());
        saveScreenshot(ecran.get(), u"contracte_categorii"_s);

        // By keys: from the search Tab reaches the list, Enter on a row opens its form.
        ecran->activateWindow();
        QVERIFY(lista_fixture::tabPana(cautare, lista->vedere()));
        QTest::keyClick(lista->vedere(), Qt::Key_End);
        // End goes to the last of the 3 rows, index 2. The search is empty, so the row index is
        // also the index in the full list used below.
        QCOMPARE(lista->randCurent(), 2);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        kit::DialogSalvare *cuTaste = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularCategorie"_s);
        QVERIFY(cuTaste);
        QCOMPARE(cuTaste->findChild<kit::TextCrescator *>(u"tipCategorieForm"_s)->text(), ecran->stare().toate.at(2).tip);
        cuTaste->reject();
        // Waits for the dialog to be destroyed, so that later lookups by type or name cannot find
        // it.
        QTRY_VERIFY(!ecran->findChild<kit::DialogSalvare *>());

        // A copy, because the reload after the save replaces the list it comes from. The form has
        // to carry the sharing flag through the edit.
        CategorieContract partajata = ecran->stare().toate.at(1);
        QVERIFY(partajata.partajatUnitatiScolare);
        kit::DialogSalvare *d = ecran->_formular(partajata);
        QCOMPARE(d->windowTitle(), u"Editează categorie"_s);
        d->findChild<kit::TextCrescator *>(u"descriereCategorieForm"_s)->setText(u"  Metodist  "_s);
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzSect));
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Eroare: Refuzat de server"_s);
        QVERIFY(d->isVisible());
        // Trimming applies to what is sent, not to the field, so after a refusal the text still
        // has its spaces as typed.
        QCOMPARE(d->findChild<kit::TextCrescator *>(u"descriereCategorieForm"_s)->text(), u"  Metodist  "_s);
        m_demo.server.clearFaults();
        const int liste = m_demo.server.count(u"list"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(m_demo.server.count(u"list"_s), liste + 1);
        QJsonObject corp = corpSect(m_demo.server, u"update"_s);
        // The flag was not touched in the form, yet the update must send it as true, or the edit
        // would end the sharing.
        QCOMPARE(corp.value(u"partajat_unitati_scolare"_s), QJsonValue(true));
        QCOMPARE(corp.value(u"descriere"_s).toString(), u"Metodist"_s);
        QTRY_VERIFY(!ecran->stare().loading);
        QVERIFY(ecran->stare().toate.at(1).partajatUnitatiScolare);

        // Cancelled: nothing sent, no reload.
        d = ecran->_formular(ecran->stare().toate.at(2));
        d->findChild<QPushButton *>(u"anuleaza"_s)->click();
        // Two updates so far, the refused and the accepted one. The cancelled form adds neither an
        // update nor a list read.
        QCOMPARE(m_demo.server.count(u"update"_s), 2);
        QCOMPARE(m_demo.server.count(u"list"_s), liste + 1);

        // The search stays over the reload after a save and finds what the reload brought.
        QTest::keyClicks(cautare, u"VOLUNT"_s);
        QCOMPARE(textSect(ecran.get(), u"golCategorii"_s), u"Niciun rezultat"_s);
        test_fixture::apasa(ecran.get(), u"plusCategorie"_s);
        d = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularCategorie"_s);
        QCOMPARE(d->windowTitle(), u"Categorie nouă"_s);
        QTest::keyClicks(d->findChild<kit::TextCrescator *>(u"tipCategorieForm"_s), u"Voluntariat"_s);
        test_fixture::apasa(d, u"salveaza"_s);
        QTRY_COMPARE(lista_fixture::titluri(lista), QStringList{u"Voluntariat"_s});
        QCOMPARE(ecran->stare().toate.size(), 4);
        // 4 categories in all after the reload, 1 of them shown, as the search is still in force.
        QCOMPARE(ecran->stare().afisate.size(), 1);
        corp = corpSect(m_demo.server, u"add"_s);
        // The field left untouched is sent as an empty string, and a new category starts out not
        // shared.
        QCOMPARE(corp.value(u"obiect"_s), QJsonValue(u""_s));
        QCOMPARE(corp.value(u"partajat_unitati_scolare"_s), QJsonValue(false));

        m_demo.server.injectFault(u"list"_s, fault(200, kRefuzSect));
        // A second screen, because the fault has to meet a first load. Neither the empty text nor
        // the list may show beside the error.
        auto esuat = arata<CategoriiScreen>();
        QCOMPARE(textSect(esuat.get(), u"textEroare"_s), u"Refuzat de server"_s);
        QVERIFY(!esuat->findChild<QLabel *>(u"golCategorii"_s)->isVisible());
        QVERIFY(!lista_fixture::lista(esuat.get(), u"listaCategorii"_s)->isVisible());
    }

    // While the categories or the unit's data load, the turning ring shows in the page, no bar.
    void loadingShowsTheRing_data()
    {
        QTest::addColumn<QString>("ecran");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QString>("actiune");
        // "list" is the action name of the clients as well, so the path narrows the delay to the
        // categories. The unit's action is named precisely enough without one.
        QTest::newRow("categories") << u"categorii"_s << u"/contracte_admin/api/categorii.php"_s << u"list"_s;
        QTest::newRow("unit data") << u"unitate"_s << QString() << u"date_unitate_raw"_s;
    }
    void loadingShowsTheRing()
    {
        QFETCH(QString, ecran);
        QFETCH(QString, cale);
        QFETCH(QString, actiune);
        conecteaza(ecran == u"categorii"_s ? u"firma"_s : u"secretar"_s);
        if (cale.isEmpty())
            m_demo.server.injectFault(actiune, test_fixture::raspunsLent(600));
        else
            m_demo.server.injectFault(cale, actiune, test_fixture::raspunsLent(600));
        // Made by hand and not through arata(), which waits for the load to end, while this test
        // needs to look during it.
        std::unique_ptr<QWidget> w;
        if (ecran == u"categorii"_s)
            w = std::make_unique<CategoriiScreen>();
        else
            w = std::make_unique<DateUnitateScreen>();
        w->resize(900, 700);
        w->show();
        auto *pagina = w->findChild<QWidget *>(u"paginaIncarcare"_s);
        QVERIFY(pagina);
        QTRY_VERIFY(pagina->isVisible());
        auto *inel = pagina->findChild<kit::InelProgres *>();
        QVERIFY(inel && inel->isVisible());
        QVERIFY(!pagina->findChild<QProgressBar *>());
        // The slow answer came and the screen shows what it read.
        QTRY_VERIFY(!pagina->isVisible());
        // A hidden loading page alone could also mean an error, so the error page is checked as
        // well.
        QVERIFY(!w->findChild<QWidget *>(u"paginaEroare"_s)->isVisible());
    }

    // The unit data: read, trimmed on saving, eight empty texts, a failed save and load.
    void unitData()
    {
        conecteaza(u"secretar"_s);
        auto ecran = arata<DateUnitateScreen>();
        QCOMPARE(ecran->valori().value(u"sirues"_s), u"123456"_s);
        QCOMPARE(ecran->valori().value(u"www"_s), u"www.scoala1-demo.ro"_s);
        QCOMPARE(texte(ecran.get(), u"sectiuneUnitate"_s),
                 (QStringList{u"🏫 Identitate"_s, u"📍 Adresă"_s, u"📞 Contact"_s, u"🏛️ Autoritate"_s}));
        auto *nota = ecran->findChild<QWidget *>(u"notaUnitate"_s)->findChildren<QLabel *>().constLast();
        // Style sheet rules are applied when a widget is polished. Without this call the font or
        // palette could still be the default one.
        nota->ensurePolished();
        QCOMPARE(nota->font().pixelSize(), 12);
        for (QLabel *sectiune : ecran->findChildren<QLabel *>(u"sectiuneUnitate"_s)) {
            sectiune->ensurePolished();
            QCOMPARE(sectiune->palette().color(QPalette::WindowText), QColor(0x30, 0x3F, 0x9F));
            QVERIFY(sectiune->font().bold());
            QCOMPARE(sectiune->font().pixelSize(), 13);
        }
        saveScreenshot(ecran.get(), u"contracte_date_unitate"_s);

        // The refusal has no message, so the screen has to supply its own text.
        m_demo.server.injectFault(u"date_unitate_update"_s, fault(200, R"({"success":false})"));
        test_fixture::apasa(ecran.get(), u"salveazaUnitate"_s);
        QTRY_VERIFY(snackuriSect(ecran.get()).contains(u"Eroare: Update date_unitate eșuat"_s));
        // After the failure both buttons work again and the saving state is over, so the user can
        // retry or leave.
        QVERIFY(ecran->findChild<QPushButton *>(u"salveazaUnitate"_s)->isEnabled());
        QVERIFY(ecran->findChild<QPushButton *>(u"anuleazaUnitate"_s)->isEnabled());
        QVERIFY(!ecran->stare().saving);

        m_demo.server.clearFaults();
        auto *nume = ecran->findChild<kit::TextCrescator *>(u"camp_UNITATEA_PJ"_s);
        // Ctrl+A makes the typed text replace the loaded name instead of being added to it.
        QTest::keyClick(nume, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nume, u"  Scoala Nr. 1  "_s);
        QCOMPARE(nume->text(), u"  Scoala Nr. 1  "_s);
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"salveazaUnitate"_s), Qt::LeftButton);
        // The refused save and this one make 2.
        QTRY_COMPARE(m_demo.server.count(u"date_unitate_update"_s), 2);
        QCOMPARE(corpSect(m_demo.server, u"date_unitate_update"_s).value(u"UNITATEA_PJ"_s).toString(), u"Scoala Nr. 1"_s);

        auto gol = arata<DateUnitateScreen>();
        // Every field emptied from the keyboard.
        QList<QWidget *> campuri;
        for (QWidget *w : gol->findChildren<QWidget *>())
            if (w->objectName().startsWith(u"camp_"_s))
                campuri.append(w);
        // The fields are found by the prefix of their object names. The count guards the loop
        // below, which would otherwise pass over a missing field unnoticed.
        QCOMPARE(campuri.size(), 8);
        for (QWidget *w : campuri) {
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Delete);
        }
        test_fixture::apasa(gol.get(), u"salveazaUnitate"_s);
        QTRY_COMPARE(m_demo.server.count(u"date_unitate_update"_s), 3);
        const QJsonObject corp = corpSect(m_demo.server, u"date_unitate_update"_s);
        // The size is checked first, as the loop would pass on an empty body. Emptied fields must
        // be sent as empty strings, not left out, so that the server clears its old values.
        QCOMPARE(corp.size(), 8);
        for (auto it = corp.constBegin(); it != corp.constEnd(); ++it)
            QCOMPARE(it.value(), QJsonValue(u""_s));

        m_demo.server.injectFault(u"date_unitate_raw"_s, fault(200, R"({"success":false,"message":"Indisponibil"})"));
        auto esuat = arata<DateUnitateScreen>();
        QCOMPARE(esuat->stare().eroare, std::optional<QString>(u"Indisponibil"_s));
        // Without loaded values there is nothing to save, so the save button is hidden together
        // with the form.
        QVERIFY(!esuat->findChild<QPushButton *>(u"salveazaUnitate"_s)->isVisible());
        m_demo.server.clearFaults();
        test_fixture::apasa(esuat.get(), u"reincearca"_s);
        QTRY_VERIFY(esuat->findChild<QPushButton *>(u"salveazaUnitate"_s)->isVisible());
        QCOMPARE(esuat->valori().value(u"cif"_s), QString());   // saved empty above
    }

    // A load that fails shows its reason in place of the form, which cannot be saved over
    // the server's values; a save without the main session sends nothing.
    void unitDataFailedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("mesaj");   // empty: the HTTP client's own description
        // Three failures: a JSON refusal without a message, a page that is not JSON under status
        // 200, and an HTTP error. In the last, the status decides before the body's type is looked
        // at.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << QByteArray("application/json")
                                 << u"Fetch raw eșuat"_s;
        QTest::newRow("200 html") << 200 << QByteArray("<html>x</html>") << QByteArray("text/html")
                                  << u"Răspuns API non-JSON (200)"_s;
        QTest::newRow("502 html") << 502 << QByteArray("<html>Bad gateway</html>") << QByteArray("text/html")
                                  << QString();
    }
    void unitDataFailedLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, mesaj);
        conecteaza(u"secretar"_s);
        m_demo.server.injectFault(u"date_unitate_raw"_s, fault(status, body, contentType));
        auto ecran = arata<DateUnitateScreen>();
        const QString text = textSect(ecran.get(), u"textEroare"_s);
        // The wording for an HTTP error comes from the client library, so the test asks only that
        // there is some text and that it is not the non-JSON one.
        if (mesaj.isEmpty()) {
            QVERIFY(!text.isEmpty());
            QVERIFY2(!text.startsWith(u"Răspuns API non-JSON"_s), qPrintable(text));
        } else {
            QCOMPARE(text, mesaj);
        }
        QVERIFY(!ecran->findChild<QWidget *>(u"formularUnitate"_s)->isVisible());
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s), 0);
    }

    void unitDataWithoutSession()
    {
        // An earlier test may have left its session open, as init() does not end it.
        if (authProvider().state().signedIn())
            awaitVoid(authProvider().logout());
        auto ecran = arata<DateUnitateScreen>();
        QCOMPARE(ecran->stare().eroare, std::optional<QString>(u"Sesiune lipsă"_s));
        QCOMPARE(textSect(ecran.get(), u"textEroare"_s), u"Sesiune lipsă"_s);
        // The missing session is noticed before any request is made, so the error comes from the
        // screen itself and not from the server.
        QCOMPARE(m_demo.server.count(u"date_unitate_raw"_s), 0);
    }

    // The guide: the contents jump to chapter 10 and back; both close buttons close it.
    void guide()
    {
        conecteaza(u"firma"_s);
        QWidget fereastra;
        fereastra.resize(1000, 700);
        // The window owns the dashboard and, once opened, contains the guide too. It stands on the
        // stack, so both go with it at the end of the test.
        auto *dashboard = new DashboardScreen(&fereastra);
        dashboard->resize(1000, 700);
        fereastra.show();
        QTest::mouseClick(dashboard->findChild<QToolButton *>(u"ajutorDash"_s), Qt::LeftButton);
        // Searched from the window, since the guide covers the whole of it. A QPointer, because
        // closing the guide destroys it.
        QPointer<ContracteHelpScreen> ghid = fereastra.findChild<ContracteHelpScreen *>();
        QVERIFY(ghid);
        QTRY_VERIFY(ghid->isVisible());
        QCOMPARE(ghid->geometry(), fereastra.rect());
        QCOMPARE(ghid->findChildren<QWidget *>(u"linieCuprins"_s).size(), 10);
        const QList<QLabel *> corpuri = ghid->findChildren<QLabel *>(u"textCapitol"_s);
        QCOMPARE(corpuri.size(), 10);
        QVERIFY(corpuri.at(0)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QCOMPARE(ghid->animatie()->duration(), 350);
        QCOMPARE(ghid->animatie()->easingCurve().type(), QEasingCurve::OutCubic);
        // Behind the cards, the guide's own light page.
        const QImage pagina = ghid->grab().toImage();
        // A point near the left edge, outside the cards, so the colour read is that of the page
        // behind them.
        QCOMPARE(pagina.pixelColor(4, 150), QColor(0xFA, 0xFA, 0xFA));
        // The headings in dark indigo, the contents' titles in indigo; the round badge holds "10".
        QLabel *cuprins = ghid->findChild<QLabel *>(u"titluCuprins"_s);
        cuprins->ensurePolished();
        QCOMPARE(cuprins->palette().color(QPalette::WindowText), QColor(0x1A, 0x23, 0x7E));
        for (QLabel *t : ghid->findChildren<QLabel *>(u"titluCapitol"_s)) {
            t->ensurePolished();
            QCOMPARE(t->palette().color(QPalette::WindowText), QColor(0x1A, 0x23, 0x7E));
        }
        QLabel *linie = ghid->findChildren<QLabel *>(u"titluLinieCuprins"_s).at(0);
        linie->ensurePolished();
        QCOMPARE(linie->palette().color(QPalette::WindowText), QColor(0x3F, 0x51, 0xB5));
        // Index 9 is the tenth badge, the one with two digits and so the tightest fit. Its text
        // must not be wider than the space inside the badge.
        QLabel *zece = ghid->findChildren<QLabel *>(u"numarCapitol"_s).at(9);
        QCOMPARE(zece->text(), u"10"_s);
        zece->ensurePolished();
        QVERIFY(zece->fontMetrics().horizontalAdvance(zece->text()) <= zece->contentsRect().width());
        saveScreenshot(ghid.data(), u"contracte_ghid"_s);

        QWidget *linie10 = ghid->findChildren<QWidget *>(u"linieCuprins"_s).at(9);
        QTest::mouseClick(linie10, Qt::LeftButton, {}, QPoint(20, 5));
        QScrollBar *bara = ghid->derulare()->verticalScrollBar();
        // The jump is animated, so the bar's value means something only after the animation has
        // stopped.
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        QWidget *card10 = ghid->card(u"intrebari"_s);
        // The card's position within the scrolled content, which uses the same units as the scroll
        // bar's value.
        const int yCard = card10->mapTo(ghid->derulare()->widget(), QPoint()).y();
        // The jump leaves 2% of the viewport's height above the card, cut to whole pixels: 12 px
        // for a height of 600. The last chapter may be too near the end to reach the top, so the
        // bar's maximum is the limit.
        const int asteptat = std::min(bara->maximum(), yCard - int(ghid->derulare()->viewport()->height() * 0.02));
        QCOMPARE(bara->value(), asteptat);
        // Guards against an empty success: if nothing scrolled at all, both sides of the
        // comparison above could be 0.
        QVERIFY(bara->value() > 0);
        saveScreenshot(ghid.data(), u"contracte_ghid_capitol10"_s);
        card10->findChild<QToolButton *>(u"cuprinsCapitol"_s)->click();
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        // The way back goes exactly to the top of the contents, without the 2% gap.
        QCOMPARE(bara->value(), ghid->cuprins()->mapTo(ghid->derulare()->widget(), QPoint()).y());
        // An unknown chapter key must be ignored, so no animation starts.
        ghid->_jumpTo(u"nu-exista"_s);
        QCOMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);

        ghid->findChild<QToolButton *>(u"inchideGhid"_s)->click();
        QTRY_VERIFY(!ghid);
        QVERIFY(dashboard->isVisible());
        QTest::mouseClick(dashboard->findChild<QToolButton *>(u"ajutorDash"_s), Qt::LeftButton);
        // The second opening makes a new guide, the first being destroyed, so the pointer is
        // looked up again.
        ghid = fereastra.findChild<ContracteHelpScreen *>();
        QVERIFY(ghid);
        test_fixture::apasa(ghid.data(), u"amInteles"_s);
        QTRY_VERIFY(!ghid);
    }
};

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so its generated .moc file has to be included after it.
QTEST_MAIN(TstContracteSectiuni)
#include "tst_contracte_sectiuni.moc"
