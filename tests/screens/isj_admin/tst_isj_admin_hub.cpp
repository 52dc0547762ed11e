/*
 * Drives the administrator's screens with real clicks and key presses against a demo server
 * object, then checks both what the widgets show and what requests the server recorded. Each test
 * builds one screen through `deschide`, waits for it with polling checks because replies arrive
 * asynchronously, and often injects a failed or delayed reply before the action that meets it. The
 * login is made once for the whole run, while the stored document, the faults, the request record
 * and the list of opened files are reset before each test, so exact counts hold whatever ran
 * earlier. After a test the screen is destroyed first and the delayed replies are awaited next, so
 * nothing reaches the following test. Many tables are redrawn after a reply, so the helpers look
 * widgets and rows up again at the moment of use.
 */
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include "screens/isj_admin/isj_admin_hub_screen.h"
#include "screens/isj_admin/isj_admin_screen.h"
#include "screens/mru/mru_lucrari_detaliu.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/font_test.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Answers the open question; gives its text.
QString raspundeIsj(QWidget *host, bool da)
{
    // The question is searched from the host's window, so a panel inside a hub can be passed as
    // well. When no dialog appears the answer is an empty text: callers that compare it fail
    // there, and callers that ignore it fail at the next wait for the request.
    QDialog *d = dialogDeschis(host->window(), u"confirmaActiune"_s);
    if (!d)
        return {};
    // The text is copied before the click, because the click may close the dialog and take its
    // label away.
    const QString text = d->findChild<QLabel *>(u"text"_s)->text();
    d->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
    return text;
}

// Polls for up to ten seconds for a descendant with this name that is visible relative to `root`.
// On a timeout it warns and returns the last lookup, which is null or a widget still hidden, so a
// non-null result alone does not prove visibility. `findChild` gives one match, so a name used
// twice under `root` needs a narrower root.
template<typename T>
T *gasesteIsj(QWidget *root, const QString &nume)
{
    T *gasit = nullptr;
    const bool vazut = QTest::qWaitFor([&] {
        gasit = root->findChild<T *>(nume);
        return gasit && gasit->isVisibleTo(root);
    }, 10000);
    if (!vazut)
        qWarning("%s is not shown", qPrintable(nume));
    return gasit;
}

// An account's cell in the accounts' table (columns: user, name, the four ticks, "Modifică").
int coloanaIsj(const QString &cheie)
{
    // The order must follow the table's columns after user and name: "valid" is at 0 and gives
    // column 2, "modifica" is at 4 and gives column 6. A key not in the list gives -1 and so
    // column 1, the name, without a warning.
    static const QStringList chei{u"valid"_s, u"mru"_s, u"curriculum"_s, u"conta"_s, u"modifica"_s};
    return 2 + static_cast<int>(chei.indexOf(cheie));
}

// Waits until the account's row is listed and its tick may change (or `doarListat`).
bool randIsj(IsjAdminScreen *s, int id, const QString &cheie = u"valid"_s, bool doarListat = false)
{
    // The row is looked up on each poll, since a reload or a filter can move it or remove it.
    // "modifica" is not a tick, so it is not asked whether it can be switched; for the ticks this
    // wait also covers a save still running on the row.
    return QTest::qWaitFor([&] {
        const int r = s->tabel()->modelBife()->randCuId(id);
        return r >= 0 && s->tabel()->isVisible()
               && (doarListat || cheie == u"modifica" || s->tabel()->modelBife()->comutabila(r, coloanaIsj(cheie)));
    }, 10000);
}

// Reads the cell from the model by account id, not by row number, so sorting and filtering do not
// matter. An account that is not listed gives a default cell rather than a read at row -1, so make
// sure the row is listed before drawing a conclusion from a flag that is off.
kit::CelulaBife celulaIsj(IsjAdminScreen *s, int id, const QString &cheie)
{
    const int r = s->tabel()->modelBife()->randCuId(id);
    return r < 0 ? kit::CelulaBife{} : s->tabel()->modelBife()->rand(r).celule.at(coloanaIsj(cheie));
}

// Clicks the middle of the cell. The event goes to the viewport, because an item view takes its
// mouse events there and `zonaCelula` is used in the viewport's coordinates. The account must
// already be listed, so call `randIsj` first.
void clicIsj(IsjAdminScreen *s, int id, const QString &cheie)
{
    kit::TabelBife *t = s->tabel();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->zonaCelula(t->modelBife()->randCuId(id), coloanaIsj(cheie)).center());
}

// A band that is not built yet reads as an empty text, which lets a polling comparison go on until
// the band appears.
QString textBandaIsj(QWidget *root)
{
    auto *t = root->findChild<QLabel *>(u"bandaText"_s);
    return t ? t->text() : QString();
}

// A click on the unit's name, as a person opens its children.
void clicRandIsj(kit::TabelBife *t, int rand)
{
    // Column 0 opens the unit; column 5 of the same table is its lock switch, so the column
    // decides which action a click takes.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->zonaCelula(rand, 0).center());
}

// The current units' table (a lock or a reload draws a new one).
kit::TabelBife *unitatiIsj(QWidget *p)
{
    // Use the result at once and ask again after an action: a pointer kept across a lock or a
    // reload may belong to a table already replaced.
    return gasesteIsj<kit::TabelBife>(p, u"tabelUnitati"_s);
}

// The months' list is rebuilt with the tab: always the one shown now.
QListWidget *luniIsj(QWidget *p)
{
    // This lookup does not wait. It can be null before the months are loaded or when their load
    // failed, so callers first wait for the units or test the pointer.
    return p->findChild<QListWidget *>(u"luniAjpis"_s);
}

// Chooses a month as a person does, by a click on its entry. `rand` is the position in the list,
// not the month's number: in the demo data 0 is September, 1 October and 2 November.
void alegeLunaIsj(QWidget *p, int rand)
{
    QListWidget *l = luniIsj(p);
    // The scroll comes before the rectangle is read, because an entry outside the view has a
    // rectangle outside the viewport and the click would miss it.
    l->scrollToItem(l->item(rand));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(rand)).center());
}

} // namespace

// The administrator's hub against the stand-in: its tabs, the accounts and their form, the
// works tab's year strip, the allowance lists with locks and the annex, and the modules.
class TstIsjAdminHub : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The stored document as it stood right after the login; `init` puts it back, so accounts,
    // locks and modules changed by one test are not seen by the next.
    QJsonObject m_doc;
    // Local paths handed to the replaced file opener, in order. A test that exports more than once
    // empties it between exports to compare one path at a time.
    QStringList m_deschise;
    // Owns the screen under test. It is declared after `m_demo`, so even at the object's
    // destruction the screen goes before the server it talks to.
    std::unique_ptr<QWidget> m_ecran;

    // Builds and shows a screen and hands its ownership to `m_ecran`; the returned pointer is good
    // until `cleanup` or the next call, which deletes the earlier screen. `T` must be a widget
    // with a default constructor. The fixed size gives the clicks and screenshots the same layout
    // in each test.
    template<typename T>
    T *deschide()
    {
        auto *w = new T;
        m_ecran.reset(w);
        w->resize(1300, 800);
        w->show();
        return w;
    }
    // Requests recorded for one action since `init` emptied the record. A check for zero or for an
    // unchanged count means something only after the client has gone idle, otherwise a request
    // still on its way would be missed.
    int cereri(const QString &action) { return m_demo.server.count(action); }
    // The administrator account's form, opened from its row.
    static _FormularUtilizatorIsj *formularAdmin(IsjAdminScreen *s)
    {
        // Gives null when the administrator's row does not appear, so callers check the pointer
        // before they look for fields in the form.
        if (!randIsj(s, 1, u"modifica"_s))
            return nullptr;
        clicIsj(s, 1, u"modifica"_s);
        return dialogDeschis<_FormularUtilizatorIsj>(s, u"formularUtilizatorIsj"_s);
    }

private Q_SLOTS:
    // Logs in through the real provider, because the screens' requests run in that session. If the
    // login fails, Qt Test runs none of the test functions, which keeps one cause from showing up
    // as many failures.
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        // Taken after the login and before the first screen is built, so the copy holds no change
        // made by a test.
        m_doc = m_demo.server.store().document(u"isj_admin"_s);
        // Replaces the desktop's opener, so an export starts no program on the machine running the
        // tests. Returning true reports to the caller that the file was opened.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    // The opener holds a lambda that captures this object, so it must be removed before the object
    // dies. The folders are reset here too, since a failed check returns early from the annex test
    // and skips its own reset.
    void cleanupTestCase()
    {
        platform::setUrlOpenerForTests({});
        IsjAjpisPanel::setDosarePentruTeste(std::nullopt);
    }
    // Runs before each test function, and for a test with data before each of its rows. The counts
    // expected below, such as five accounts or two module entries, rest on the document being
    // restored here.
    void init()
    {
        m_demo.server.store().setDocument(u"isj_admin"_s, m_doc);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
    }
    // The order matters: with the screen gone, a delayed reply has no widget left to change, and
    // waiting for it afterwards keeps it out of the next test's faults and counts.
    void cleanup()
    {
        m_ecran.reset();
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // Shows by request counts that a tab is rebuilt, not hidden: the accounts are loaded once at
    // the start and a second time on return to tab 0. A screen kept alive would leave the count at
    // 1.
    void eachTabIsBuiltWhenShownAndDroppedWhenLeft()
    {
        auto *hub = deschide<IsjAdminHubScreen>();
        QCOMPARE(hub->taburi()->count(), 5);
        QCOMPARE(hub->taburi()->tabText(1), u"Lucrări personale"_s);
        QVERIFY(qobject_cast<IsjAdminScreen *>(hub->continut()));
        QTRY_COMPARE(cereri(u"isj_admin_utilizatori"_s), 1);
        hub->taburi()->setCurrentIndex(3);
        QTRY_VERIFY(qobject_cast<IsjAlocModulePanel *>(hub->continut()));
        // Polled rather than checked at once, since the old content may be deleted only when
        // control returns to the event loop.
        QTRY_COMPARE(hub->findChildren<IsjAdminScreen *>().size(), 0);
        hub->taburi()->setCurrentIndex(0);
        QTRY_COMPARE(cereri(u"isj_admin_utilizatori"_s), 2);
        hub->taburi()->setCurrentIndex(4);
        QTRY_VERIFY(qobject_cast<IsjActeComenziScreen *>(hub->continut()));
    }

    // A work's name typed and not saved: another tab asks the common question first;
    // staying keeps the works tab and the text.
    void anotherTabAsksAboutAnUnsavedWork()
    {
        auto *hub = deschide<IsjAdminHubScreen>();
        hub->taburi()->setCurrentIndex(1);
        IsjLucrariPanel *t = nullptr;
        // The cast is repeated and stored on each poll, so `t` is set only once the hub's content
        // is the works panel. The last condition waits for the inner panel's own load, as its list
        // is not ready before that.
        QTRY_VERIFY((t = qobject_cast<IsjLucrariPanel *>(hub->continut())) && t->panou()
                    && !t->panou()->stare().incarca);
        MruLucrariPanel *panou = t->panou();
        // The work with id 13 comes from the demo data; its row is searched by id both here and
        // for the click, so its place in the list may change.
        QTRY_VERIFY(panou->lista()->isVisible() && panou->lista()->model()->randCuId(13) >= 0);
        lista_fixture::clic(panou->lista(), panou->lista()->model()->randCuId(13));
        QTRY_VERIFY(panou->detaliu());
        QLineEdit *nume = nullptr;
        QTRY_VERIFY((nume = gasesteIsj<QLineEdit>(panou, u"numeLucrare"_s)) != nullptr);
        // Typed, not set from code, so the field takes the same path as a person's edit and the
        // panel knows it holds an unsaved change.
        test_fixture::tasteaza(nume, u"Responsabili SIIIR 2026"_s);
        hub->taburi()->setCurrentIndex(0);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        // The tab bar must come back to 1 after the refused move, and the next two checks show
        // that the content is the same object with the typed text, not a panel built again.
        QTRY_COMPARE(hub->taburi()->currentIndex(), 1);
        QCOMPARE(hub->continut(), t);
        QCOMPARE(nume->text(), u"Responsabili SIIIR 2026"_s);
        hub->taburi()->setCurrentIndex(0);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(qobject_cast<IsjAdminScreen *>(hub->continut()));
        // Leaving without saving must send no save request at all, even though the name had been
        // changed.
        QCOMPARE(cereri(u"mru_lucrare_salveaza"_s), 0);
    }

    void accountsShowTheAdminRowAndTheFooter()
    {
        auto *s = deschide<IsjAdminScreen>();
        QTRY_VERIFY(s->conturi().has_value());
        QVERIFY(randIsj(s, 1, u"mru"_s));
        // The administrator's "Valid" cannot be switched while its other rights can, which is why
        // the row was awaited on "mru" just above. Waiting on "valid" would run into the ten
        // second limit.
        QVERIFY(!s->tabel()->modelBife()->comutabila(s->tabel()->modelBife()->randCuId(1), coloanaIsj(u"valid"_s)));
        QCOMPARE(celulaIsj(s, 1, u"valid"_s).tooltip, u"Contul „admin” rămâne valid."_s);
        QCOMPARE(celulaIsj(s, 1, u"modifica"_s).text, u"Modifică"_s);
        // The user's cell: a shield for the administrator, a person otherwise, blue while the
        // account is valid and grey when not; the name semi-bold.
        const auto utilizator = [s](int id) {
            return s->tabel()->modelBife()->rand(s->tabel()->modelBife()->randCuId(id)).celule.at(0);
        };
        QCOMPARE(utilizator(1).icoanaInainte, u"shield"_s);
        QCOMPARE(utilizator(1).culoareIcoana, QColor(0x15, 0x65, 0xC0));
        QCOMPARE(utilizator(2).icoanaInainte, u"person"_s);
        QCOMPARE(utilizator(5).culoareIcoana, QColor(0x9E, 0x9E, 0x9E));
        QVERIFY(utilizator(5).semiBold && !utilizator(5).bold);
        // The counts after the total cover valid accounts only: five are listed, four are valid,
        // and a right held by an invalid account is left out. The test that makes account 2
        // invalid shows it, as the MRU count drops with it.
        QCOMPARE(s->findChild<QLabel *>(u"subsolConturi"_s)->text(),
                 u"5 din 5 conturi · valide: 4 · MRU: 1 · Curriculum: 1 · Contabilitate: 1"_s);
        s->filtru()->setCurrentIndex(2);
        // Compares the first six characters, which is enough to see that the filter leaves one
        // account listed. The filter is set back to 0 before the screenshot, so the picture has
        // the full list.
        QTRY_COMPARE(s->findChild<QLabel *>(u"subsolConturi"_s)->text().left(6), u"1 din "_s);
        s->filtru()->setCurrentIndex(0);
        QVERIFY(gasesteIsj<QLabel>(s, u"subsolConturi"_s));
        saveScreenshot(s, u"isj_admin_conturi"_s);
        s->cautare()->setText(u"nimeni"_s);
        QVERIFY(gasesteIsj<QLabel>(s, u"niciunCont"_s));
    }

    // A failed first load says why, without "Exception: ", and offers a retry; a failed reload
    // keeps the loaded list under the error.
    void aFailedLoadSaysWhyAndARetryLoads()
    {
        // The reply has status 200 and carries its failure in the body, so this covers the
        // server's refusal and not a broken connection. The fault is used up by one request, which
        // is why the retry below loads the real list without clearing it.
        m_demo.server.injectFault(u"isj_admin_utilizatori"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Baza e închisă."})"));
        auto *s = deschide<IsjAdminScreen>();
        // These three are looked up once and used through the failure, the retry and the reload,
        // so the screen must keep the same widgets and only show, hide or enable them.
        auto *eroare = s->findChild<QLabel *>(u"eroareConturi"_s);
        auto *reia = s->findChild<QPushButton *>(u"incearcaDinNou"_s);
        auto *nou = s->findChild<QPushButton *>(u"isj_admin_nou"_s);
        QTRY_COMPARE(eroare->text(), u"Baza e închisă."_s);
        QTRY_VERIFY(reia->isVisible() && reia->isEnabled());
        // After a failed first load there is no list at all, which differs from an empty one: the
        // table stays hidden and a new account cannot be started until a load succeeds.
        QVERIFY(!s->conturi());
        QVERIFY(!s->tabel()->isVisible());
        QVERIFY(!nou->isEnabled());
        QTest::mouseClick(reia, Qt::LeftButton);
        QTRY_VERIFY(s->conturi().has_value());
        QVERIFY(randIsj(s, 2, u"valid"_s, true));
        QVERIFY(eroare->isHidden() && reia->isHidden());
        QVERIFY(nou->isEnabled());

        // The message differs from the first one on purpose of the check: with the same words, the
        // comparison could pass on a text left from the earlier failure.
        m_demo.server.injectFault(u"isj_admin_utilizatori"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Server căzut."})"));
        QTest::mouseClick(s->findChild<QToolButton *>(u"reincarcaConturi"_s), Qt::LeftButton);
        QTRY_COMPARE(eroare->text(), u"Server căzut."_s);
        QTRY_VERIFY(reia->isEnabled());
        // The reload failed after a good load, so the rows and the new account button stay usable
        // next to the error, unlike in the first half.
        QVERIFY(s->tabel()->isVisible());
        QVERIFY(s->tabel()->modelBife()->randCuId(2) >= 0);
        QVERIFY(nou->isEnabled());
    }

    // The search, typed: blanks around it and the case do not matter, a part of a last name finds.
    void theSearchIsTypedTrimmedAndCaseBlind()
    {
        auto *s = deschide<IsjAdminScreen>();
        QTRY_VERIFY(s->conturi().has_value());
        auto *subsol = s->findChild<QLabel *>(u"subsolConturi"_s);
        // Typed with two blanks before and one after, in capitals. One account of five is left, so
        // the text is trimmed and compared without regard to case before it is matched.
        QTest::keyClicks(s->cautare(), u"  VASIL "_s);
        QTRY_COMPARE(subsol->text().left(10), u"1 din 5 co"_s);
        QVERIFY(s->tabel()->modelBife()->randCuId(2) >= 0);
        // A row filtered out is gone from the model, not just hidden, so looking it up gives -1.
        QCOMPARE(s->tabel()->modelBife()->randCuId(3), -1);
        // Selecting the old text makes the next keys replace it; otherwise they would be added to
        // it and nothing would match.
        s->cautare()->selectAll();
        QTest::keyClicks(s->cautare(), u"isj-demo"_s);
        QTRY_COMPARE(subsol->text().left(10), u"3 din 5 co"_s);
        // One more key turns the search into "isj-demox", which matches none of the three accounts
        // found a moment before, so the empty notice appears and the footer counts 0 of 5.
        QTest::keyClicks(s->cautare(), u"x"_s);
        QTRY_VERIFY(s->findChild<QLabel *>(u"niciunCont"_s)->isVisible());
        QVERIFY(subsol->text().startsWith(u"0 din 5 conturi"_s));
    }

    // Follows one account through a refused question, an accepted one and the way back. Only
    // taking validity away asks; giving it back, or switching a right, is sent at once.
    void makingAnAccountInvalidAsksFirst()
    {
        auto *s = deschide<IsjAdminScreen>();
        QVERIFY(randIsj(s, 2));
        clicIsj(s, 2, u"valid"_s);
        // The question names the account and its consequence. After "no" the tick is as before and
        // no save has been recorded.
        QVERIFY(raspundeIsj(s, false).startsWith(u"Contul „mru@isj-demo.ro” nu se va mai putea loga"_s));
        QTRY_VERIFY(celulaIsj(s, 2, u"valid"_s).bifat);
        QCOMPARE(cereri(u"isj_admin_salveaza"_s), 0);

        // By keys: the row made current, Space on its "Valid" asks the same.
        s->tabel()->setFocus();
        // Space acts on the current cell, so both the row and the column are set; being on the
        // account's row alone would not reach its "Valid" switch.
        s->tabel()->setCurrentIndex(s->tabel()->modelBife()->index(s->tabel()->modelBife()->randCuId(2),
                                                                   coloanaIsj(u"valid"_s)));
        QTest::keyClick(s->tabel(), Qt::Key_Space);
        raspundeIsj(s, true);
        // The wait for the first request also proves that the question was open and confirmed,
        // since the helper's text is not checked in this second round.
        QTRY_COMPARE(cereri(u"isj_admin_salveaza"_s), 1);
        const QJsonObject corp = m_demo.server.last(u"isj_admin_salveaza"_s).json.toObject();
        // The switched field is sent as the number 0, while the right that was not touched is sent
        // as the text "1". Comparing `QJsonValue` objects tells the two types apart, so converting
        // either one would fail here.
        QCOMPARE(corp.value(u"valid"_s), QJsonValue(0));
        QCOMPARE(corp.value(u"mru"_s), QJsonValue(u"1"_s));
        QCOMPARE(corp.value(u"parola"_s), QJsonValue(u""_s));
        QTRY_COMPARE(s->mesaj().text, u"mru@isj-demo.ro: „Valid” debifat — salvat."_s);
        // The message carries the account's id, which is what places it under that row instead of
        // at the top of the screen.
        QCOMPARE(s->mesaj().idRand, 2);
        QVERIFY(gasesteIsj<QLabel>(s, u"mesajActiuneText"_s));
        QCOMPARE(test_fixture::diferaDeMarime(s->findChild<QLabel *>(u"mesajActiuneText"_s), 12.5), QString());
        QTRY_VERIFY(!celulaIsj(s, 2, u"valid"_s).bifat);
        // The reply's redraw keeps the account's row current.
        QCOMPARE(s->tabel()->randCurent(), s->tabel()->modelBife()->randCuId(2));
        // The footer counts the change, without a reload: its MRU right no longer counts.
        auto *subsol = s->findChild<QLabel *>(u"subsolConturi"_s);
        // Against the starting footer, valid goes from 4 to 3 and MRU from 1 to 0, though the
        // account's MRU right is still stored. The other two rights belong to accounts that were
        // not changed and stay at 1.
        QCOMPARE(subsol->text(), u"5 din 5 conturi · valide: 3 · MRU: 0 · Curriculum: 1 · Contabilitate: 1"_s);

        // Making it valid again goes at once; a right too.
        QVERIFY(randIsj(s, 2));
        // No answer is given here: if the screen asked a question, the second save would not be
        // sent and the wait below would run out.
        clicIsj(s, 2, u"valid"_s);
        QTRY_COMPARE(cereri(u"isj_admin_salveaza"_s), 2);
        QTRY_COMPARE(subsol->text(), u"5 din 5 conturi · valide: 4 · MRU: 1 · Curriculum: 1 · Contabilitate: 1"_s);
        QVERIFY(randIsj(s, 2, u"conta"_s));
        clicIsj(s, 2, u"conta"_s);
        QTRY_COMPARE(cereri(u"isj_admin_salveaza"_s), 3);
        QCOMPARE(m_demo.server.last(u"isj_admin_salveaza"_s).json.toObject().value(u"conta"_s), QJsonValue(1));
    }

    // Two switches saving at once: each row is busy on its own (its ticks held, a ring in
    // place of "Modifică"); the failure that comes last names its account and stands under its
    // row, inside the list; starting another action moves it to the top.
    void aFailedSwitchKeepsTheBoxAndShowsTheMessageUnderItsRow()
    {
        // Both failures are delayed so that the two saves overlap, which is the only way to see
        // that one row's busy state does not hold the others.
        auto *s = deschide<IsjAdminScreen>();
        demo::Fault ocupata = fault(200, R"({"success":false,"message":"Exception: Baza e ocupată."})", 400);
        // One fault answers both saves. With the usual single use, the second save would succeed
        // and its row would not go back.
        ocupata.times = 2;
        m_demo.server.injectFault(u"isj_admin_salveaza"_s, ocupata);
        // Both rows are awaited before the first click, so no part of the delayed reply's time is
        // spent waiting between the two clicks.
        QVERIFY(randIsj(s, 3, u"mru"_s));
        QVERIFY(randIsj(s, 4, u"curriculum"_s));
        clicIsj(s, 3, u"mru"_s);
        clicIsj(s, 4, u"curriculum"_s);
        // Checked without polling: the click itself must mark the row busy, before control returns
        // to the event loop, or a second click could slip in. The delay leaves time for these
        // checks before a reply ends the state.
        QVERIFY(celulaIsj(s, 3, u"modifica"_s).inLucru);
        QVERIFY(celulaIsj(s, 4, u"modifica"_s).inLucru);
        QVERIFY(celulaIsj(s, 4, u"conta"_s).blocata);
        // A row without a save stays fully usable, which separates a busy row from a busy table.
        QVERIFY(!celulaIsj(s, 2, u"modifica"_s).inLucru);
        QVERIFY(s->tabel()->modelBife()->comutabila(s->tabel()->modelBife()->randCuId(2), coloanaIsj(u"conta"_s)));
        QTRY_VERIFY(!celulaIsj(s, 3, u"modifica"_s).inLucru && !celulaIsj(s, 4, u"modifica"_s).inLucru);
        // The order in which the two replies are handled is not fixed, so the expected account is
        // taken from the message's own row id: 3 is the curriculum account, otherwise it is the
        // conta one. The later message replaces the earlier.
        const QString ultimul = s->mesaj().idRand == 3 ? u"curriculum@isj-demo.ro"_s : u"conta@isj-demo.ro"_s;
        QCOMPARE(s->mesaj().text, ultimul + u": Baza e ocupată."_s);
        QVERIFY(!s->mesaj().ok);
        // Both ticks are back to off, including the one whose message was replaced; a refusal must
        // undo its own switch even when its text is no longer shown.
        QVERIFY(!celulaIsj(s, 4, u"curriculum"_s).bifat);
        QVERIFY(!celulaIsj(s, 3, u"mru"_s).bifat);

        // The message stands between its row's cells and the next row.
        kit::TabelBife *t = s->tabel();
        // The id is optional in the message, and is set here because the failure belongs to an
        // account. The geometry checks below also need a row after this one to compare against.
        const int r = t->modelBife()->randCuId(*s->mesaj().idRand);
        QTRY_VERIFY(t->subRand() && t->subRand()->isVisible());
        QWidget *m = t->subRand();
        QCOMPARE(m->objectName(), u"mesajActiune"_s);
        QCOMPARE(m->parentWidget(), t->viewport());
        QCOMPARE(m->findChild<QLabel *>(u"mesajActiuneText"_s)->text(), s->mesaj().text);
        // The message must start below the cell and end by the top of the next row, and the next
        // row must really be pushed down. With a cell ending at y 99 and a message 30 high, the
        // next row has to start at 129 or further down, so the message covers no account.
        QVERIFY(m->geometry().top() > t->zonaCelula(r, 0).bottom());
        QVERIFY(m->geometry().bottom() <= t->visualRect(t->modelBife()->index(r + 1, 0)).top());
        QVERIFY(t->visualRect(t->modelBife()->index(r + 1, 0)).top() > t->zonaCelula(r, 0).bottom() + m->height() - 1);
        // Nothing at the top of the screen meanwhile.
        for (QWidget *w : s->findChildren<QWidget *>(u"mesajActiune"_s))
            QVERIFY(w == m || !w->isVisible());

        // "Modifică" on another row: the message goes to the top, and stays there after "Renunță".
        m_demo.server.clearFaults();
        // Opening the form is the other action that moves the message. Row 2 is used because it
        // had no part in the failed saves, so what moves is clearly not tied to its own row.
        clicIsj(s, 2, u"modifica"_s);
        auto *f = dialogDeschis<_FormularUtilizatorIsj>(s, u"formularUtilizatorIsj"_s);
        QVERIFY(f);
        QVERIFY(!t->subRand());
        QTest::mouseClick(f->findChild<QPushButton *>(u"isj_renunta"_s), Qt::LeftButton);
        // The list of forms is asked first, so `f` is read only while a form still exists under
        // the screen; the form may be deleted or just hidden when it closes.
        QTRY_VERIFY(s->findChildren<_FormularUtilizatorIsj *>().isEmpty() || !f->isVisible());
        QTRY_VERIFY(gasesteIsj<QLabel>(s, u"mesajActiuneText"_s));
        QCOMPARE(s->findChild<QLabel *>(u"mesajActiuneText"_s)->text(), ultimul + u": Baza e ocupată."_s);
        QVERIFY(!t->isAncestorOf(s->findChild<QLabel *>(u"mesajActiuneText"_s)));
        // The row had grown to make room for the message; once the message has left, its height
        // must be the default again, or an empty gap would remain in the list.
        QCOMPARE(t->verticalHeader()->sectionSize(r), t->verticalHeader()->defaultSectionSize());
    }

    // The eye shows and hides both passwords; "Renunță" sends nothing.
    void theEyeShowsBothPasswordsAndCancelSendsNothing()
    {
        // One button governs both password fields. The tooltip names what the next click will do,
        // so it changes together with the echo mode, and the second click must bring all three
        // back.
        auto *s = deschide<IsjAdminScreen>();
        QTRY_VERIFY(s->conturi().has_value());
        QTest::mouseClick(gasesteIsj<QPushButton>(s, u"isj_admin_nou"_s), Qt::LeftButton);
        auto *f = dialogDeschis<_FormularUtilizatorIsj>(s, u"formularUtilizatorIsj"_s);
        QVERIFY(f);
        auto *parola = f->findChild<QLineEdit *>(u"isj_parola"_s);
        auto *confirmare = f->findChild<QLineEdit *>(u"isj_confirmare"_s);
        auto *ochi = f->findChild<QToolButton *>(u"isj_arata_parola"_s);
        QCOMPARE(ochi->toolTip(), u"Arată parola"_s);
        QVERIFY(parola->echoMode() == QLineEdit::Password && confirmare->echoMode() == QLineEdit::Password);
        QTest::mouseClick(ochi, Qt::LeftButton);
        QVERIFY(parola->echoMode() == QLineEdit::Normal && confirmare->echoMode() == QLineEdit::Normal);
        QCOMPARE(ochi->toolTip(), u"Ascunde parola"_s);
        QTest::mouseClick(ochi, Qt::LeftButton);
        QVERIFY(parola->echoMode() == QLineEdit::Password && confirmare->echoMode() == QLineEdit::Password);
        QCOMPARE(ochi->toolTip(), u"Arată parola"_s);
        // Something is typed first, so that the cancel below throws away a started entry and not
        // an untouched form.
        QTest::keyClicks(f->findChild<QLineEdit *>(u"isj_user"_s), u"cineva"_s);
        QPushButton *renunta = nullptr;
        // The button is found here by its label, which also holds the visible word in place; the
        // failed switch test finds a cancel button by object name.
        for (QPushButton *b : f->findChildren<QPushButton *>())
            if (b->text() == u"Renunță")
                renunta = b;
        QVERIFY(renunta);
        // The form may delete itself on closing; the guarded pointer turns null then, and either
        // outcome counts as closed.
        const QPointer<QWidget> deschis(f);
        QTest::mouseClick(renunta, Qt::LeftButton);
        QTRY_VERIFY(!deschis || !deschis->isVisible());
        // The client must be idle before the count is read, since a request sent by mistake could
        // still be on its way and zero would prove nothing.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereri(u"isj_admin_salveaza"_s), 0);
    }

    void aNewAccountIsCheckedThenCreated()
    {
        auto *s = deschide<IsjAdminScreen>();
        QTRY_VERIFY(s->conturi().has_value());
        // Both the search and the filter are set beforehand, so that their clearing after the
        // creation can be seen; a new account could otherwise be hidden by a filter it does not
        // match.
        s->cautare()->setText(u"mru"_s);
        s->filtru()->setCurrentIndex(1);
        gasesteIsj<QPushButton>(s, u"isj_admin_nou"_s)->click();
        auto *f = dialogDeschis<_FormularUtilizatorIsj>(s, u"formularUtilizatorIsj"_s);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), u"Utilizator ISJ nou"_s);
        QVERIFY(f->findChild<QCheckBox *>(u"isj_bifa_valid"_s)->isChecked());
        QVERIFY(!f->findChild<QCheckBox *>(u"isj_bifa_mru"_s)->isChecked());
        auto *tel = f->findChild<QLineEdit *>(u"isj_telefon"_s);
        // The keys are typed, since `setText` would pass by a validator. The letter is dropped,
        // which leaves 16 digits, and the last is refused: the field stops at 15.
        QTest::keyClicks(tel, u"07a22000111222333"_s);
        QCOMPARE(tel->text(), u"072200011122233"_s);
        // The error widget may not exist until the first refusal, so its absence reads as an empty
        // text and the comparisons can poll.
        const auto eroare = [f] {
            auto *e = f->findChild<QWidget *>(u"isj_eroare"_s);
            return e ? e->findChild<QLabel *>(u"mesajActiuneText"_s)->text() : QString();
        };
        // An empty form breaks several rules at once; the user name's rule is the one reported, so
        // the checks run in a fixed order and stop at the first that fails.
        f->findChild<QPushButton *>(u"isj_salveaza"_s)->click();
        QTRY_COMPARE(eroare(), u"Scrieți numele de utilizator, fără spații."_s);
        f->findChild<QLineEdit *>(u"isj_user"_s)->setText(u"nou@isj-demo.ro"_s);
        f->findChild<QLineEdit *>(u"isj_nume"_s)->setText(u"Pop"_s);
        f->findChild<QLineEdit *>(u"isj_prenume"_s)->setText(u"Ana"_s);
        // Five characters, one below the limit. The confirmation is still empty, so this also
        // shows that the length is checked before the two fields are compared.
        f->findChild<QLineEdit *>(u"isj_parola"_s)->setText(u"12345"_s);
        f->findChild<QPushButton *>(u"isj_salveaza"_s)->click();
        QTRY_COMPARE(eroare(), u"Parola trebuie să aibă cel puțin 6 caractere."_s);
        QCOMPARE(cereri(u"isj_admin_salveaza"_s), 0);
        auto *parola = f->findChild<QLineEdit *>(u"isj_parola"_s);
        parola->setText(u"secret1"_s);
        f->findChild<QLineEdit *>(u"isj_confirmare"_s)->setText(u"secret1"_s);
        f->findChild<QCheckBox *>(u"isj_bifa_curriculum"_s)->setChecked(true);
        // Set before the save, since success closes the form. Afterwards the field must be gone or
        // emptied, so the typed password does not stay in a hidden widget.
        QPointer<QLineEdit> pParola(parola);
        f->findChild<QPushButton *>(u"isj_salveaza"_s)->click();
        QTRY_COMPARE(cereri(u"isj_admin_salveaza"_s), 1);
        QTRY_COMPARE(s->mesaj().text,
                     u"Contul „nou@isj-demo.ro” a fost creat. Comunicați persoanei utilizatorul și parola."_s);
        // The message has no row, unlike one about a switch: it stands at the top, where it does
        // not depend on the new account being listed yet.
        QVERIFY(!s->mesaj().idRand);
        // The password went away with the form.
        QVERIFY(!pParola || pParola->text().isEmpty());
        QVERIFY(s->cautare()->text().isEmpty());
        QCOMPARE(s->filtru()->currentIndex(), 0);
        QTRY_COMPARE(s->conturi()->size(), 6);
        const QJsonObject corp = m_demo.server.last(u"isj_admin_salveaza"_s).json.toObject();
        // An id of 0 marks an account to be created, where an existing one sends its own id. The
        // ticked right goes as the number 1.
        QCOMPARE(corp.value(u"id_users2"_s), QJsonValue(0));
        QCOMPARE(corp.value(u"curriculum"_s), QJsonValue(1));
    }

    // The user name and "Valid" of account 1 are locked in the form, yet the name must still be
    // sent: a save that left out disabled fields would lose it. The message is tied to row 1, as
    // this account is in the list.
    void theAdminFormKeepsItsUserName()
    {
        auto *s = deschide<IsjAdminScreen>();
        QVERIFY(randIsj(s, 1, u"modifica"_s));
        clicIsj(s, 1, u"modifica"_s);
        auto *f = dialogDeschis<_FormularUtilizatorIsj>(s, u"formularUtilizatorIsj"_s);
        QVERIFY(f);
        QVERIFY(!f->findChild<QLineEdit *>(u"isj_user"_s)->isEnabled());
        QVERIFY(!f->findChild<QCheckBox *>(u"isj_bifa_valid"_s)->isEnabled());
        f->findChild<QLineEdit *>(u"isj_telefon"_s)->setText(u"0700"_s);
        f->findChild<QPushButton *>(u"isj_salveaza"_s)->click();
        QTRY_COMPARE(s->mesaj().text, u"Contul „admin” a fost salvat."_s);
        QCOMPARE(s->mesaj().idRand, 1);
        const QJsonObject corp = m_demo.server.last(u"isj_admin_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"userul2"_s).toString(), u"admin"_s);
        QCOMPARE(corp.value(u"parola"_s).toString(), QString());
        QCOMPARE(corp.value(u"id_users2"_s), QJsonValue(1));
    }

    // The account form waits for its save: Esc and the close button are refused while the
    // stand-in holds the reply; a success closes it with its message, a refusal keeps what
    // was typed under the server's text.
    void theAccountFormWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theAccountFormWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        auto *s = deschide<IsjAdminScreen>();
        // A guarded pointer is needed because a successful save may delete the form while the test
        // still asks about it.
        QPointer<_FormularUtilizatorIsj> f = formularAdmin(s);
        QVERIFY(f);
        auto *tel = f->findChild<QLineEdit *>(u"isj_telefon"_s);
        test_fixture::tasteaza(tel, u"0722000111"_s);
        // Both rows of data hold the reply for the same time and differ only in its content, so
        // the waiting part is checked the same way for acceptance and refusal.
        m_demo.server.injectFault(u"isj_admin_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Contul este blocat."})", 400));
        QTest::mouseClick(f->findChild<QPushButton *>(u"isj_salveaza"_s), Qt::LeftButton);
        // The request has reached the server but its reply is still held, which is the moment when
        // closing must be refused.
        QTRY_COMPARE(cereri(u"isj_admin_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(f, tel);
        // A failed check inside a helper returns only from the helper, so the test has to look at
        // the result itself and stop before it works on a form in an unexpected state.
        if (QTest::currentTestFailed())
            return;
        // The outcome is judged only after the held reply has been delivered; before that, an open
        // form would look the same in both cases.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!f || !f->isVisible());
            QTRY_COMPARE(s->mesaj().text, u"Contul „admin” a fost salvat."_s);
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(f, u"Contul este blocat."_s));
        QVERIFY(f->isVisible());
        // After a refusal the typed number is still there and saving is possible again, so the
        // person can correct the entry without starting over.
        QCOMPARE(tel->text(), u"0722000111"_s);
        QVERIFY(f->findChild<QPushButton *>(u"isj_salveaza"_s)->isEnabled());
        f->reject();
    }

    // Esc on the account form asks once something was typed (showing the password is no
    // change); "Salvează" in the question is the form's own.
    void theAccountFormAsksOnEscOnlyWithAChange()
    {
        auto *s = deschide<IsjAdminScreen>();
        QPointer<_FormularUtilizatorIsj> f = formularAdmin(s);
        QVERIFY(f);
        auto *tel = f->findChild<QLineEdit *>(u"isj_telefon"_s);
        // Showing the password changes the form's look but not its content, so the Esc that
        // follows closes it with no question.
        QTest::mouseClick(f->findChild<QToolButton *>(u"isj_arata_parola"_s), Qt::LeftButton);
        QTest::keyClick(tel, Qt::Key_Escape);
        QTRY_VERIFY(!f || !f->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());

        // The first form has closed, so a new one is opened and the telephone field is looked up
        // again; the old field pointer must not be used.
        f = formularAdmin(s);
        QVERIFY(f);
        tel = f->findChild<QLineEdit *>(u"isj_telefon"_s);
        test_fixture::tasteaza(tel, u"0722000111"_s);
        QTest::keyClick(tel, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(f && f->isVisible());
        QCOMPARE(tel->text(), u"0722000111"_s);
        QTest::keyClick(tel, Qt::Key_Escape);
        // The question's save must run the form's own save and close the form only through it, as
        // the message and the recorded telephone number confirm.
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_VERIFY(!f || !f->isVisible());
        QTRY_COMPARE(s->mesaj().text, u"Contul „admin” a fost salvat."_s);
        QCOMPARE(m_demo.server.last(u"isj_admin_salveaza"_s).json.toObject().value(u"telefon"_s).toString(),
                 u"0722000111"_s);
    }

    void theWorksTabFollowsTheYearChoice()
    {
        auto *t = deschide<IsjLucrariPanel>();
        QTRY_VERIFY(t->panou());
        // The identity is made of the year's id and a reload counter. Two reloads take "lucr-5-0"
        // to "lucr-5-2", and the change of year then gives "lucr-6-2", keeping the counter. A new
        // identity means a new inner panel.
        QCOMPARE(t->identitate(), u"lucr-5-0"_s);
        QCOMPARE(t->panou()->objectName(), u"lucr-5-0"_s);
        QVERIFY(!t->findChild<QLabel *>(u"avertismentAn"_s));
        // Watches the first panel so that the check below can see it deleted; a panel merely
        // hidden would keep its old data and go on receiving replies.
        QPointer<MruLucrariPanel> primul(t->panou());
        t->findChild<QToolButton *>(u"reincarcaLucrari"_s)->click();
        QTRY_COMPARE(t->identitate(), u"lucr-5-1"_s);
        QTRY_VERIFY(!primul);
        t->findChild<QToolButton *>(u"reincarcaLucrari"_s)->click();
        QTRY_COMPARE(t->panou()->objectName(), u"lucr-5-2"_s);
        // The past year chosen from the keyboard: its warning in 12.5 px, on the amber band.
        auto *ani = t->findChild<QComboBox *>(u"anScolar"_s);
        // Item 2 has to differ from the current choice, otherwise choosing it would change nothing
        // and the warning would not be caused by this step.
        QVERIFY(ani->currentIndex() < 2);
        QVERIFY(test_fixture::alegeInLista(ani, ani->itemText(2)));
        QTRY_COMPARE(t->identitate(), u"lucr-6-2"_s);
        QTRY_VERIFY(t->findChild<QLabel *>(u"avertismentAn"_s));
        QCOMPARE(test_fixture::diferaDeMarime(t->findChild<QLabel *>(u"avertismentAn"_s), 12.5), QString());
        // The years are loaded once: two reloads and a change of year rebuild the works panel
        // without asking for them again.
        QCOMPARE(cereri(u"mru_ani"_s), 1);
        QVERIFY(gasesteIsj<QWidget>(t, u"lucr-6-2"_s));
        saveScreenshot(t, u"isj_admin_lucrari"_s);
    }

    void theWorksTabWithoutYearsSaysSo()
    {
        // A successful reply with an empty list is not an error, so it gets its own text and no
        // retry is looked for; the inner panel is not built, having no year to show.
        m_demo.server.injectFault(u"mru_ani"_s, fault(200, R"({"success":true,"data":{"ani":[]}})"));
        auto *t = deschide<IsjLucrariPanel>();
        QTRY_COMPARE(gasesteIsj<QLabel>(t, u"mesajCentrat"_s)->text(), u"Nu există ani școlari disponibili."_s);
        QVERIFY(!t->panou());
    }

    void theWorksTabRetriesAFailedLoad()
    {
        // The fault serves one request, so the retry button gets the real years and the panel is
        // built.
        m_demo.server.injectFault(u"mru_ani"_s, fault(200, R"({"success":false,"message":"Exception: Fără ani."})"));
        auto *t = deschide<IsjLucrariPanel>();
        QTRY_COMPARE(gasesteIsj<QLabel>(t, u"eroareAni"_s)->text(), u"Fără ani."_s);
        t->findChild<QPushButton *>(u"reincearcaAni"_s)->click();
        QTRY_VERIFY(t->panou());
    }

    void monthsUnitsAndChildren()
    {
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_VERIFY(p->stare().unitati.has_value());
        QCOMPARE(luniIsj(p)->count(), 3);
        // September is fully locked; November has no children and no lock.
        QVERIFY(luniIsj(p)->item(0)->data(Qt::UserRole + 1).toBool());
        QVERIFY(!luniIsj(p)->item(2)->data(Qt::UserRole + 1).toBool());
        // The first month is chosen on opening, without a click, so its units are already loaded
        // at this point.
        QCOMPARE(p->stare().luna->value(u"luna"_s).toInt(), 9);
        alegeLunaIsj(p, 1);
        // The units are absent while a month loads, so they count as 0 until the reply comes;
        // reading the optional directly would fail in between.
        QTRY_COMPARE(p->stare().unitati ? p->stare().unitati->size() : 0, 3);
        kit::TabelBife *unitati = unitatiIsj(p);
        QCOMPARE(unitati->modelBife()->rand(2).celule.at(0).text, u"Școala Primară Valea Demo (fără VERIDAN)"_s);
        // A unit marked as being without VERIDAN cannot be locked, though its children can still
        // be opened; the ordinary unit in row 0 has a working switch.
        QVERIFY(!unitati->modelBife()->comutabila(2, 5));
        QVERIFY(unitati->modelBife()->comutabila(0, 5));
        clicRandIsj(unitati, 2);
        QTRY_VERIFY(p->stare().elevi.has_value());
        QUrlQuery q = m_demo.server.last(u"isj_admin_ajpis_elevi"_s).query;
        // A unit without its own id is asked for with id 0 and its code, since 0 alone would not
        // tell such units apart. The unit opened further below has an id and is requested with no
        // code.
        QCOMPARE(q.queryItemValue(u"id_unit_sc"_s), u"0"_s);
        QCOMPARE(q.queryItemValue(u"cod"_s), u"DD0907"_s);
        QPushButton *inapoi = gasesteIsj<QPushButton>(p, u"toateScolile"_s);
        inapoi->click();
        // The first unit opened by keys: the arrows, then Enter.
        kit::TabelBife *toate = unitatiIsj(p);
        QVERIFY(toate);
        toate->setFocus();
        // Starting on row 1 makes the Up key do real work: it must move to row 0, and Enter must
        // then open that unit and not the one it started from.
        toate->setRandCurent(1);
        QTest::keyClick(toate, Qt::Key_Up);
        QCOMPARE(toate->randCurent(), 0);
        QTest::keyClick(toate, Qt::Key_Return);
        QTRY_COMPARE(p->stare().elevi ? p->stare().elevi->size() : 0, 4);
        QCOMPARE(m_demo.server.last(u"isj_admin_ajpis_elevi"_s).query.queryItemValue(u"cod"_s), QString());
        // The value is taken from the second child, so that after the search its row number
        // changes from 1 to 0 and the test can see whether the current row follows the child.
        const QString cnp = p->stare().elevi->at(1).toObject().value(u"cnp"_s).toString();
        auto *cauta = gasesteIsj<QLineEdit>(p, u"cautaCopil"_s);
        auto *elevi = gasesteIsj<kit::TabelBife>(p, u"tabelElevi"_s);
        QTRY_COMPARE(elevi->model()->rowCount(), 4);
        const kit::ModelBife *randuri = elevi->modelBife();
        QCOMPARE(randuri->rand(1).celule.at(4).text, cnp);
        // The children by keys: Tab from the search, then the arrows.
        cauta->setFocus();
        QVERIFY(lista_fixture::tabPana(cauta, elevi));
        QTest::keyClick(elevi, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(elevi->randCurent(), 0);
        QTest::keyClick(elevi, Qt::Key_Down);
        QCOMPARE(elevi->randCurent(), 1);
        // A search keystroke narrows the same table, keeping the keyboard's child.
        cauta->setText(cnp.mid(3, 6));
        // The six characters come from the middle of the `cnp`, starting at the fourth, so a match
        // inside the value counts and not only one at its beginning. The table must stay the same
        // object, or the keyboard's place would be lost with each letter.
        QTRY_COMPARE(elevi->model()->rowCount(), 1);
        QCOMPARE(gasesteIsj<kit::TabelBife>(p, u"tabelElevi"_s), elevi);
        QCOMPARE(randuri->rand(0).celule.at(4).text, cnp);
        QCOMPARE(elevi->randCurent(), 0);
        saveScreenshot(p, u"isj_admin_ajpis_elevi"_s);
    }

    void staleMonthAndUnitRepliesAreDropped()
    {
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_VERIFY(p->stare().unitati.has_value());
        // October's units come late; November is chosen meanwhile.
        m_demo.server.injectFault(u"isj_admin_ajpis_unitati"_s,
                                  fault(200, R"({"success":true,"data":{"unitati":[{"unitate":"Târzie"}]}})", 800));
        alegeLunaIsj(p, 1);
        // Waits until October's request is held by the server. Without this, November could be
        // chosen before that request was made, and no late reply would exist to test.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        alegeLunaIsj(p, 2);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(p->stare().luna->value(u"luna"_s).toInt(), 11);
        QVERIFY(p->stare().unitati.has_value());
        // November has no units, so one unit here would be the late reply written over the newer
        // choice.
        QCOMPARE(p->stare().unitati->size(), 0);

        // A unit's children that come after another unit was chosen are dropped too.
        alegeLunaIsj(p, 1);
        QTRY_COMPARE(p->stare().unitati ? p->stare().unitati->size() : 0, 3);
        m_demo.server.injectFault(u"isj_admin_ajpis_elevi"_s,
                                  fault(200, R"({"success":true,"data":{"elevi":[{"nume":"Târziu"}]}})", 800));
        // A copy is kept, because choosing a unit changes the panel's state while both units are
        // still needed.
        const QJsonArray unitati = *p->stare().unitati;
        // The panel's own method is called here instead of a click, so the second choice does not
        // depend on the units' table still being on screen after the first.
        p->_alegeUnitate(unitati.at(0).toObject());
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        p->_alegeUnitate(unitati.at(1).toObject());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // The later choice wins in both parts of the state: the unit is 102 and its three children
        // are shown, not the single child of the delayed reply.
        QCOMPARE(p->stare().unitate->value(u"id_unit_sc"_s).toInt(), 102);
        QCOMPARE(p->stare().elevi->size(), 3);
    }

    void aFailedUnitsLoadShowsInTheBandAndAClickLoadsAgain()
    {
        m_demo.server.injectFault(u"isj_admin_ajpis_unitati"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Server ocupat."})"));
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_COMPARE(textBandaIsj(p), u"Server ocupat."_s);
        // A failed load leaves the units absent, not empty, so it cannot be taken for a month
        // without units.
        QVERIFY(!p->stare().unitati);
        QVERIFY(!p->stare().bandaOk);
        // The click falls on the month that is already chosen. It must load all the same, since
        // otherwise the only way to retry would be to visit another month first.
        alegeLunaIsj(p, 0);
        QTRY_VERIFY(p->stare().unitati.has_value());
    }

    void locksAUnitAndTheWholeMonth()
    {
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_VERIFY(p->stare().unitati.has_value());
        alegeLunaIsj(p, 1);
        QTRY_COMPARE(p->stare().unitati ? p->stare().unitati->size() : 0, 3);
        // One unit's switch acts without a question.
        int r101 = -1;
        for (qsizetype i = 0; i < p->stare().unitati->size(); ++i)
            if (p->stare().unitati->at(i).toObject().value(u"id_unit_sc"_s).toInt() == 101)
                r101 = int(i);
        // The row is found by the unit's id, and the table is then read at the same position, so
        // its rows must be in the order of the loaded units.
        QVERIFY(r101 >= 0);
        QVERIFY(!unitatiIsj(p)->modelBife()->rand(r101).celule.at(5).bifat);
        QTest::mouseClick(unitatiIsj(p)->viewport(), Qt::LeftButton, {}, unitatiIsj(p)->zonaCelula(r101, 5).center());
        QTRY_COMPARE(textBandaIsj(p), u"Blocate: 3 rânduri."_s);
        // The reply redraws the table, so it is fetched again on each poll and its row count is
        // tested before the row is read.
        QTRY_VERIFY(unitatiIsj(p) && unitatiIsj(p)->modelBife()->rowCount() > r101
                    && unitatiIsj(p)->modelBife()->rand(r101).celule.at(5).bifat);
        // The unit's id in the body limits the lock to that unit. The request for the whole month
        // leaves the key out, so sending it there would lock too little.
        QCOMPARE(m_demo.server.last(u"isj_admin_ajpis_blocheaza"_s).json.toObject().value(u"id_unit_sc"_s),
                 QJsonValue(101));

        // Locking the month from a unit's children ends on the month's units.
        clicRandIsj(unitatiIsj(p), 1);
        QTRY_VERIFY(p->stare().elevi.has_value());
        gasesteIsj<QPushButton>(p, u"blocheazaLuna"_s)->click();
        QCOMPARE(raspundeIsj(p, true), u"Octombrie 2025: școlile nu mai pot modifica absențele."_s);
        QTRY_COMPARE(textBandaIsj(p), u"Blocate: 4 rânduri."_s);
        // The month's lock clears the chosen unit, because the list of children on screen would no
        // longer show the state just changed.
        QVERIFY(!p->stare().unitate);
        QTRY_VERIFY(p->stare().unitati.has_value());
        QVERIFY(!m_demo.server.last(u"isj_admin_ajpis_blocheaza"_s).json.toObject().contains(u"id_unit_sc"_s));
        QTRY_VERIFY(luniIsj(p)->item(1)->data(Qt::UserRole + 1).toBool());

        // Unlocking asks too; "Renunță" sends nothing.
        const int trimise = cereri(u"isj_admin_ajpis_blocheaza"_s);
        gasesteIsj<QPushButton>(p, u"deblocheazaLuna"_s)->click();
        QCOMPARE(raspundeIsj(p, false), u"Octombrie 2025: școlile pot din nou corecta absențele."_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereri(u"isj_admin_ajpis_blocheaza"_s), trimise);
    }

    // The annex goes to Downloads, else to the program's temporary folder; its outcome stands
    // in the tab's band, naming the folder the file is really in, and the file opens.
    void writesTheAnnexToDownloadsElseTheTemporaryFolder()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        // The program now takes the temporary directory for the user's folder, so the real
        // Downloads is not touched; the directory removes itself when the test ends.
        platform::setUserFoldersRootForTests(acasa.path());
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_VERIFY(p->stare().unitati.has_value());
        alegeLunaIsj(p, 1);
        QTRY_COMPARE(p->stare().unitati ? p->stare().unitati->size() : 0, 3);
        QTest::mouseClick(gasesteIsj<QPushButton>(p, u"anexa2"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(textBandaIsj(p),
                                  u"ANEXA 2 salvată în Descărcări: ANEXA_2_Octombrie_2025.xlsx (9 copii)."_s, 10000);
        QVERIFY(p->stare().bandaOk);
        QVERIFY(p->findChildren<kit::SnackBar *>().isEmpty());
        // The band can show the result before the export has fully ended, so the busy state is
        // awaited too; a click made earlier would fall on a disabled button.
        QTRY_VERIFY(!p->stare().ocupat);
        QVERIFY(gasesteIsj<QPushButton>(p, u"anexa2"_s)->isEnabled());
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/ANEXA_2_Octombrie_2025.xlsx"_s);
        QCOMPARE(m_deschise, QStringList{cale});
        const platform::XlsxSheetData s = platform::XlsxReader::fromFile(cale).readSheet(u"ANEXA 2"_s);
        // The saved file is read back, so its content is checked and not just its presence: nine
        // children and three other rows make 12.
        QCOMPARE(s.rows.size(), 12);
        QCOMPARE(s.cell(3, 7).text, u"Școala Gimnazială Nr. 1 Demo"_s);
        QCOMPARE(s.cell(3, 9).text, u"Octombrie 2025"_s);
        // The annex asks for the children with its own flag and so covers the whole month, where
        // the children's list asks for one unit.
        QCOMPARE(m_demo.server.last(u"isj_admin_ajpis_elevi"_s).query.queryItemValue(u"anexa2"_s), u"1"_s);

        // No Downloads: the temporary folder, named by its path.
        QVERIFY(QDir(QDir(acasa.path()).filePath(u"Downloads"_s)).removeRecursively());
        // Emptied so that the next comparison sees only the path of the second export.
        m_deschise.clear();
        QTest::mouseClick(gasesteIsj<QPushButton>(p, u"anexa2"_s), Qt::LeftButton);
        const QString temp = platform::privateTemporaryFolder();
        QTRY_COMPARE_WITH_TIMEOUT(textBandaIsj(p),
                                  u"ANEXA 2 salvată în "_s + QDir::toNativeSeparators(temp)
                                      + u": ANEXA_2_Octombrie_2025.xlsx (9 copii)."_s,
                                  10000);
        const QString inTemp = QDir(temp).filePath(u"ANEXA_2_Octombrie_2025.xlsx"_s);
        QCOMPARE(m_deschise, QStringList{inTemp});

        // No program opens it: the band says so in red, with the file's path.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTRY_VERIFY(!p->stare().ocupat);
        QTest::mouseClick(gasesteIsj<QPushButton>(p, u"anexa2"_s), Qt::LeftButton);
        // The file was written, but the outcome is still shown as a failure, because the person
        // sees nothing open; the message therefore has to lead to the file.
        QTRY_COMPARE_WITH_TIMEOUT(textBandaIsj(p), platform::notOpenedMessage(inTemp), 10000);
        QVERIFY(!p->stare().bandaOk);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
        // The program's temporary folder is outside this test's own directory, so the file is
        // removed by hand.
        QVERIFY(QFile::remove(inTemp));

        // Neither folder can be written: the failure shows and nothing opens.
        const QString nuDosar = acasa.filePath(u"nu-e-dosar"_s);
        // A plain file is put where a folder is expected. Neither it nor a path beneath it can
        // take the annex, whatever rights the user running the tests has.
        QFile f(nuDosar);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        IsjAjpisPanel::setDosarePentruTeste(std::pair{nuDosar, nuDosar + u"/tmp"_s});
        m_deschise.clear();
        QTRY_VERIFY(!p->stare().ocupat);
        QTest::mouseClick(gasesteIsj<QPushButton>(p, u"anexa2"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(textBandaIsj(p).startsWith(u"Fișierul nu a putut fi scris: "_s), 10000);
        QVERIFY(!p->stare().bandaOk);
        QVERIFY(m_deschise.isEmpty());
        // Both overrides are global and would send later exports to folders that are gone, so they
        // are lifted before the test ends.
        IsjAjpisPanel::setDosarePentruTeste(std::nullopt);
        platform::setUserFoldersRootForTests(std::nullopt);
    }

    void noMonthsSaySo()
    {
        m_demo.server.injectFault(u"isj_admin_ajpis_luni"_s, fault(200, R"({"success":true,"data":{"luni":[]}})"));
        auto *p = deschide<IsjAjpisPanel>();
        // The months were loaded and there are none, so the text explains that; the failure in the
        // next test uses the same label with the server's words.
        QTRY_VERIFY(gasesteIsj<QLabel>(p, u"mesajCentrat"_s)->text().startsWith(u"Nu sunt încă liste AJPIS"_s));
    }

    // A failed months load is the whole tab, without "Exception: ".
    void aFailedMonthsLoadIsTheWholeTab()
    {
        m_demo.server.injectFault(u"isj_admin_ajpis_luni"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Lunile lipsesc."})"));
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_COMPARE(gasesteIsj<QLabel>(p, u"mesajCentrat"_s)->text(), u"Lunile lipsesc."_s);
        // The list may be missing or hidden, and both are accepted. The month's lock button must
        // not exist, as there is no month for it to act on.
        QVERIFY(!luniIsj(p) || !luniIsj(p)->isVisible());
        QVERIFY(!p->findChild<QPushButton *>(u"blocheazaLuna"_s));
    }

    // A refused unit lock leaves its switch as it was and says why in the band.
    void aRefusedUnitLockChangesNothing()
    {
        auto *p = deschide<IsjAjpisPanel>();
        QTRY_VERIFY(p->stare().unitati.has_value());
        alegeLunaIsj(p, 1);
        QTRY_COMPARE(p->stare().unitati ? p->stare().unitati->size() : 0, 3);
        m_demo.server.injectFault(u"isj_admin_ajpis_blocheaza"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Luna e închisă."})"));
        const int r = 0;
        QVERIFY(!unitatiIsj(p)->modelBife()->rand(r).celule.at(5).bifat);
        QTest::mouseClick(unitatiIsj(p)->viewport(), Qt::LeftButton, {}, unitatiIsj(p)->zonaCelula(r, 5).center());
        QTRY_COMPARE(textBandaIsj(p), u"Luna e închisă."_s);
        // The band's text may appear while the panel is still busy, so the switch is read only
        // after the action has ended: it must be off, and also free to be tried again.
        QTRY_VERIFY(!p->stare().ocupat);
        QVERIFY(unitatiIsj(p) && !unitatiIsj(p)->modelBife()->rand(r).celule.at(5).bifat);
        QVERIFY(!unitatiIsj(p)->modelBife()->rand(r).celule.at(5).blocata);
    }

    void modulesAreAddedLockedAndDeleted()
    {
        auto *p = deschide<IsjAlocModulePanel>();
        QTRY_VERIFY(p->raspuns().has_value());
        auto *adauga = gasesteIsj<QPushButton>(p, u"adaugaModul"_s);
        // Adding needs both a year and a module. The button is disabled with none chosen, stays so
        // with the year alone, and is enabled only after the second choice.
        QVERIFY(!adauga->isEnabled());
        auto *an = p->findChild<QComboBox *>(u"alocAn"_s);
        QVERIFY(test_fixture::alegeInLista(an, an->itemText(1)));
        // The controls are looked up again after each choice, because the panel may draw them anew
        // and the pointer held from before would then be stale.
        QTRY_VERIFY(gasesteIsj<QComboBox>(p, u"alocAn"_s)->currentIndex() == 1);
        QVERIFY(!p->findChild<QPushButton *>(u"adaugaModul"_s)->isEnabled());
        auto *modul = gasesteIsj<QComboBox>(p, u"alocModul"_s);
        QVERIFY(test_fixture::alegeInLista(modul, modul->itemText(2)));
        QTRY_VERIFY(gasesteIsj<QPushButton>(p, u"adaugaModul"_s)->isEnabled());
        p->findChild<QPushButton *>(u"adaugaModul"_s)->click();
        QTRY_COMPARE(p->banda(), u"Modulul a fost adăugat (deschis)."_s);
        // A new entry goes with id 0 and starts unlocked, and its year goes as a number. The whole
        // object is compared, so an extra or missing key fails as well.
        QCOMPARE(m_demo.server.last(u"isj_admin_aloc_salveaza"_s).json.toObject(),
                 (QJsonObject{{u"id"_s, 0}, {u"anull"_s, 5}, {u"semestrul"_s, 3}, {u"blocat"_s, false}}));
        QTRY_VERIFY(gasesteIsj<QPushButton>(p, u"adaugaModul"_s)->isEnabled());
        QCOMPARE(p->raspuns()->value(u"randuri"_s).toArray().size(), 3);

        // The entry's "anull" came as text and goes back as text; the lock as a boolean.
        // Entry 2 is the second row; its switch by a click.
        QTRY_VERIFY(p->tabel());
        QCOMPARE(p->tabel()->model()->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        lista_fixture::apasaBifaInTabel(p->tabel(), p->tabel()->model()->index(1, 2));
        QTRY_COMPARE(p->banda(), u"Modulul 2 (2025-2026) e blocat."_s);
        const QJsonObject corp = m_demo.server.last(u"isj_admin_aloc_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"anull"_s), QJsonValue(u"5"_s));
        QCOMPARE(corp.value(u"blocat"_s), QJsonValue(true));
        QTRY_COMPARE(p->tabel()->model()->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // And back by keys: Space on the switch the keyboard is on, which it stays on. (The test
        // platform leaves no window active once the drop-down's list has closed.)
        p->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        QTableView *t = p->tabel();
        t->setFocus();
        QVERIFY(t->hasFocus());
        // From row 0, column 0, one Down and two Rights reach row 1, column 2, the same switch as
        // clicked above. Starting from a set place makes the path independent of where the click
        // left the current cell.
        t->setCurrentIndex(t->model()->index(0, 0));
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Space);
        QTRY_COMPARE(p->banda(), u"Modulul 2 (2025-2026) e deschis."_s);
        QCOMPARE(m_demo.server.last(u"isj_admin_aloc_salveaza"_s).json.toObject().value(u"blocat"_s), QJsonValue(false));
        // The reply may replace the table, so it is fetched again: the new one must have the focus
        // and the same current cell, or the next key would act elsewhere.
        QTRY_VERIFY(p->tabel() && p->tabel()->hasFocus());
        QCOMPARE(p->tabel()->currentIndex(), p->tabel()->model()->index(1, 2));

        QVERIFY(lista_fixture::apasaInTabel(p->tabel(), 0, u"sterge"_s, 3));
        QCOMPARE(raspundeIsj(p, false), u"2025-2026, modulul 1."_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // The refused deletion sent nothing. The confirmed one below takes the list from the three
        // entries after the addition back to two.
        QCOMPARE(cereri(u"isj_admin_aloc_sterge"_s), 0);
        QVERIFY(lista_fixture::apasaInTabel(p->tabel(), 0, u"sterge"_s, 3));
        raspundeIsj(p, true);
        QTRY_COMPARE(p->banda(), u"Modulul a fost șters."_s);
        QCOMPARE(p->raspuns()->value(u"randuri"_s).toArray().size(), 2);
        QVERIFY(gasesteIsj<QTableView>(p, u"tabelModule"_s));
        saveScreenshot(p, u"isj_admin_module"_s);
    }

    void aFailedFirstLoadOfModulesShowsOnlyItsText()
    {
        m_demo.server.injectFault(u"isj_admin_aloc_lista"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Lista nu e disponibilă."})"));
        auto *p = deschide<IsjAlocModulePanel>();
        QTRY_COMPARE(gasesteIsj<QLabel>(p, u"mesajCentrat"_s)->text(), u"Lista nu e disponibilă."_s);
        // Without a first reply there are no years to choose from either, so the table and the
        // choices are not built at all. A reply without rows, tested at the end, does build the
        // year choice.
        QVERIFY(!p->tabel());
        QVERIFY(!p->findChild<QComboBox *>(u"alocAn"_s));
    }

    // A refused lock or delete leaves the list as it was and says the server's word in red.
    void aRefusedModuleChangeKeepsTheList_data()
    {
        // The column holds the action that is made to fail, and the test body picks the matching
        // gesture from its ending, so both refusals share the same checks.
        QTest::addColumn<QString>("actiune");
        QTest::newRow("lock") << u"isj_admin_aloc_salveaza"_s;
        QTest::newRow("delete") << u"isj_admin_aloc_sterge"_s;
    }
    void aRefusedModuleChangeKeepsTheList()
    {
        QFETCH(QString, actiune);
        auto *p = deschide<IsjAlocModulePanel>();
        QTRY_VERIFY(p->tabel());
        // Injected after the table has loaded, so the fault meets the change and not the first
        // load.
        m_demo.server.injectFault(actiune, fault(200, R"({"success":false,"message":"Exception: Modulul e folosit."})"));
        if (actiune.endsWith(u"salveaza")) {
            lista_fixture::apasaBifaInTabel(p->tabel(), p->tabel()->model()->index(1, 2));
        } else {
            QVERIFY(lista_fixture::apasaInTabel(p->tabel(), 1, u"sterge"_s, 3));
            raspundeIsj(p, true);
        }
        QTRY_COMPARE(p->banda(), u"Modulul e folosit."_s);
        // The band's colour follows its "ok" property, so reading false here checks for the red
        // state without comparing pixels.
        QTRY_VERIFY(gasesteIsj<QWidget>(p, u"banda"_s) && !gasesteIsj<QWidget>(p, u"banda"_s)->property("ok").toBool());
        QTRY_VERIFY(p->tabel());
        QCOMPARE(p->tabel()->model()->rowCount(), 2);
        QCOMPARE(p->tabel()->model()->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // One load in total: the refusal is shown over the list already held, without asking the
        // server for it again.
        QCOMPARE(cereri(u"isj_admin_aloc_lista"_s), 1);
    }

    void modulesWithoutRowsSaySo()
    {
        m_demo.server.injectFault(u"isj_admin_aloc_lista"_s, fault(200, R"({"success":true,"data":{}})"));
        auto *p = deschide<IsjAlocModulePanel>();
        QTRY_VERIFY(gasesteIsj<QLabel>(p, u"faraModule"_s));
        // The reply was a success but carried neither rows nor years. The missing keys are read as
        // empty lists, so the choice exists with 0 items.
        QCOMPARE(p->findChild<QComboBox *>(u"alocAn"_s)->count(), 0);
    }
};

// Supplies `main` with the application object that widgets need, and runs the slots in the order
// they are declared. The include after it is needed because a `Q_OBJECT` class defined in a source
// file gets its meta-object code from the generated file.
QTEST_MAIN(TstIsjAdminHub)
#include "tst_isj_admin_hub.moc"
