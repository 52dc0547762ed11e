#include "screens/administrare/administrare_aplicatie_tab.h"
#include "screens/administrare/administrare_mailuri_tab.h"

#include "administrare_fixture.h"
#include "screens/administrare/admin_tabel.h"
#include "core/ceas.h"
#include "core/sortare_ro.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/tooltip_fixture.h"

#include <numeric>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QJsonObject>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonArray>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

using namespace Qt::StringLiterals;
using administrare_test::cereriAdmin;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Takes the tab over, shows it, waits for its first load and hands it back, so a caller can read
// rows and requests at once. The wait's result is not checked: a load that gives no signal costs
// five seconds and then shows up in the caller's own checks. A failed load signals too, which lets
// aFailedLoadOffersRetry() use the same path.
template<typename T>
std::unique_ptr<T> arataRaport(std::unique_ptr<T> tab)
{
    tab->resize(1300, 700);
    // Shown for real because many tests ask isVisible(), which is false for the children of a
    // window that is not shown.
    tab->show();
    QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
    // With year 0 the tab sends no request, so there would be no signal and the wait would run its
    // full five seconds.
    if (tab->context().idAn > 0)
        incarcat.wait(5000);
    // The bars over the table take the places the reply gives them, as before a user's next move.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return tab;
}

// Reads the cell through the view's own model, so `rand` counts rows as they are sorted and
// filtered at the moment, not as the server sent them.
QString celulaRaport(QTableView *t, int rand, int coloana)
{
    return t->model()->index(rand, coloana).data().toString();
}

// Gives null when no tool button below `root` has this name; the callers use the result directly,
// so a renamed button has to be renamed here as well.
QToolButton *butonRaport(QWidget *root, const QString &nume)
{
    return root->findChild<QToolButton *>(nume);
}

} // namespace

// The tests share this one object, its signed-in session and its temporary folder. What a test may
// leave in the server's faults, the dialog answers or the opened files is cleared by init(), so
// the tests do not build on each other's results.
class TstAdminRapoarteTabs : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The tabs keep its address, so it has to outlive them. A test puts the paths the user would
    // choose into `pathAnswers` before pressing the export button and afterwards reads from
    // `requests` what title and file name the dialog was opened with.
    platform::FakeFileDialogs m_dialoguri;
    // One folder for the whole run, not one per test: files written here stay for the later tests,
    // so each test uses names of its own.
    QTemporaryDir m_dir;
    // Local paths of the files handed to the system to open, filled by the opener that
    // initTestCase() installs.
    QStringList m_deschise;

    demo::DemoServer &server() { return m_demo.server; }

    // Builds the email log for a class of a year and returns it loaded. `nullopt` stands for no
    // class chosen, with an empty class name, and makes the tab ask for the whole unit; year 0
    // makes it ask nothing.
    std::unique_ptr<AdminMailuriTab> mailuri(std::optional<int> clasa = 5011, int an = 5)
    {
        AdminMailuriTab::Deps deps;
        // The other dependencies keep their defaults; the dialogs are replaced because a real file
        // dialog would wait for a user.
        deps.dialoguri = &m_dialoguri;
        return arataRaport(std::make_unique<AdminMailuriTab>(ContextTab{an, clasa, clasa ? u"a V-a A"_s : QString()},
                                                             nullptr, deps));
    }
    // The same choices as mailuri(), for the app-use tab, which takes the dialogs directly as its
    // last argument.
    std::unique_ptr<AdminAplicatieTab> aplicatie(std::optional<int> clasa = 5011, int an = 5)
    {
        return arataRaport(std::make_unique<AdminAplicatieTab>(
            ContextTab{an, clasa, clasa ? u"a V-a A"_s : QString()}, nullptr, &m_dialoguri));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When the sign-in or the year's selection fails here, Qt Test skips the test functions,
        // instead of letting each one fail for a reason of its own.
        QVERIFY(administrare_test::intraCaCatalog());
        // Nothing is really opened: the path is noted and `true` tells the caller that the opening
        // worked. The lambda holds `this`, so it has to be taken out before the object goes.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        // Takes out the opener that points at this object and gives the clock back its real time.
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        // The client's clock and the server's day have to agree. 10 March 2026 lies in the school
        // year from 2025-09-01 to 2026-08-31, and the default period, the calendar year 2026 and
        // the "azi" texts checked below depend on it.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        server().store().setAzi(QDate(2026, 3, 10));
        // Faults and requests are cleared before each test so that a leftover reply cannot answer
        // the next test's first load, and request counts start at zero.
        server().clearFaults();
        server().clearRequests();
        // Assigned in place, so the address given to the tabs stays the same while the answers and
        // the recorded requests are emptied.
        m_dialoguri = {};
        m_deschise.clear();
    }

    // On a class the tab starts on the selected school year and shows its pupils by class.
    void theMailLogStartsOnTheSchoolYear()
    {
        auto tab = mailuri();
        const demo::RecordedRequest r = server().last(u"admin_mailuri"_s);
        // The bounds are those of the school year that holds the fixed day: 1 September 2025 to 31
        // August 2026, both included in what is asked.
        QCOMPARE(r.query.queryItemValue(u"de_la"_s), u"2025-09-01"_s);
        QCOMPARE(r.query.queryItemValue(u"pana_la"_s), u"2026-08-31"_s);
        QCOMPARE(r.query.queryItemValue(u"id_clasa"_s), u"5011"_s);
        // A filter that is not set is left out of the query; it is not sent with an empty value.
        QVERIFY(!r.query.hasQueryItem(u"stare"_s) && !r.query.hasQueryItem(u"cnp"_s));
        auto *perioada = tab->findChild<QComboBox *>(u"perioada"_s);
        // The entries carry keys as data, "sc:" for a school year and "cal:" for a calendar year,
        // followed by the year it starts in. The entry that opens the interval picker stays last,
        // and aCancelledPickerLeavesThePeriod() relies on that.
        QCOMPARE(perioada->currentData().toString(), u"sc:2025"_s);
        QCOMPARE(perioada->itemText(perioada->count() - 1), u"Interval ales…"_s);
        QVERIFY(!tab->stare().elevi.isEmpty());
        QTableView *t = tab->tabel(AdminMailuriTab::PeElevi);
        // With no filter set, each pupil of the reply has one row.
        QCOMPARE(t->model()->rowCount(), tab->stare().elevi.size());
        QCOMPARE(celulaRaport(t, 0, 0), u"1."_s);
        // The arrow in the class column's heading shows the starting order, ascending by class; no
        // click has happened yet.
        QVERIFY(t->model()->headerData(3, Qt::Horizontal).toString().endsWith(u"↑"_s));
        QCOMPARE(t->verticalHeader()->defaultSectionSize(), 38);
        QVERIFY(test_fixture::texte(tab.get(), u"chipRezumat"_s).first().startsWith(u"Emailuri: "_s));
        // The exited pupil reads so.
        bool iesit = false;
        // One exited pupil anywhere in the table is enough, since the row it lands on depends on
        // the order.
        for (int i = 0; i < t->model()->rowCount(); ++i)
            iesit |= celulaRaport(t, i, 1).endsWith(u" (ieșit)"_s);
        QVERIFY(iesit);
        // Sorting by a heading: most sent first, then the fewest.
        QHeaderView *antet = t->horizontalHeader();
        // A real click in the middle of the heading of column 6. Section positions are counted in
        // the header's viewport, so the click has to go to the viewport as well.
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {},
                          QPoint(antet->sectionViewportPosition(6) + antet->sectionSize(6) / 2, antet->height() / 2));
        QCOMPARE(tab->stare().sortare, u"trimise"_s);
        QVERIFY(tab->stare().descrescator);
        // Just the first and the last row are compared, as numbers: as text, "10" would come
        // before "9".
        QVERIFY(celulaRaport(t, 0, 6).toInt() >= celulaRaport(t, t->model()->rowCount() - 1, 6).toInt());
        // From here the header's signal is sent by hand, which reaches the tab without a mouse. A
        // second click on the same column turns the order round.
        t->horizontalHeader()->sectionClicked(6);
        QVERIFY(!tab->stare().descrescator);
        t->horizontalHeader()->sectionClicked(2);   // CNP does not sort
        QCOMPARE(tab->stare().sortare, u"trimise"_s);
        saveScreenshot(tab.get(), u"admin_mailuri_elevi"_s);
    }

    // The request must carry class 0, which asks for the whole unit, and not leave the parameter
    // out. The class button then has nothing to offer: it is disabled and its text sends the user
    // to the choice above.
    void withoutAClassTheWholeUnitIsAsked()
    {
        auto tab = mailuri(std::nullopt);
        QCOMPARE(server().last(u"admin_mailuri"_s).query.queryItemValue(u"id_clasa"_s), u"0"_s);
        QToolButton *clasa = butonRaport(tab.get(), u"scopClasa"_s);
        QCOMPARE(clasa->text(), u"Clasa (alegeți sus)"_s);
        QVERIFY(!clasa->isEnabled());
        QVERIFY(butonRaport(tab.get(), u"scopUnitate"_s)->isChecked());
        auto app = aplicatie(std::nullopt);
        QCOMPARE(server().last(u"admin_aplicatie"_s).query.queryItemValue(u"id_clasa"_s), u"0"_s);
        QVERIFY(!butonRaport(app.get(), u"scopClasa"_s)->isEnabled());
    }

    // Year 0 has to stop both tabs before any request, yet leave them readable: empty notices,
    // zeros in the summary and no export. A share of 0% for 0 pupils also shows that the
    // percentage copes with an empty list.
    void withoutAYearNothingIsAsked()
    {
        auto tab = mailuri(5011, 0);
        auto app = aplicatie(5011, 0);
        // The client has to be idle before the counts are read, or a request still on its way
        // would escape them.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereriAdmin(server(), u"admin_mailuri"_s), 0);
        QCOMPARE(cereriAdmin(server(), u"admin_aplicatie"_s), 0);
        QVERIFY(test_fixture::texte(tab.get(), u"gol"_s).contains(u"Niciun elev pentru alegerea făcută."_s));
        QVERIFY(!butonRaport(tab.get(), u"excel"_s)->isEnabled());
        QVERIFY(!butonRaport(app.get(), u"excel"_s)->isEnabled());
        QVERIFY(test_fixture::texte(app.get(), u"rezumatText"_s).contains(u"Elevi activi: 0 · folosesc aplicația: 0%"_s));
    }

    // The whole unit, a calendar year, one state, one pupil and back to all.
    void narrowingTheChoice()
    {
        auto tab = mailuri();
        // One spy serves all the steps. wait() reports just a signal that comes after it is
        // called, so each action is followed by its own wait before the next one starts; otherwise
        // a step could be judged by the load of the step before.
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        apasa(tab.get(), u"scopUnitate"_s);
        QVERIFY(incarcat.wait());
        QCOMPARE(server().last(u"admin_mailuri"_s).query.queryItemValue(u"id_clasa"_s), u"0"_s);
        auto *perioada = tab->findChild<QComboBox *>(u"perioada"_s);
        // Found by its key, since its position shifts with the periods on offer.
        const int cal = perioada->findData(u"cal:2026"_s);
        QVERIFY(cal >= 0);
        // Sent by hand because a combo box emits `activated` for a user's choice, not for an index
        // set from code. The signal carries the chosen index, which is all the tab needs here.
        perioada->activated(cal);
        QVERIFY(incarcat.wait());
        QCOMPARE(server().last(u"admin_mailuri"_s).query.queryItemValue(u"de_la"_s), u"2026-01-01"_s);
        auto *stare = tab->findChild<QComboBox *>(u"stareFiltru"_s);
        // Entry 3 of the state filter asks for "returnat"; entry 0, used next, stands for every
        // state and takes the parameter out of the query again.
        stare->activated(3);
        QVERIFY(incarcat.wait());
        QCOMPARE(server().last(u"admin_mailuri"_s).query.queryItemValue(u"stare"_s), u"returnat"_s);
        stare->activated(0);
        QVERIFY(incarcat.wait());
        QVERIFY(!server().last(u"admin_mailuri"_s).query.hasQueryItem(u"stare"_s));

        QTableView *t = tab->tabel(AdminMailuriTab::PeElevi);
        const QString nume = t->model()->index(0, 1).data().toString().remove(u" (ieșit)"_s);
        // A search that matches nothing is left in the field on purpose: opening a pupil has to
        // clear it, or the pupil's emails would be hidden behind it.
        tab->findChild<QLineEdit *>(u"cautare"_s)->setText(u"xyz"_s);
        // The lookup resolves to the first pupil of the list, the one opened again further down.
        tab->_deschideElevul(tab->stare().elevi.value(tab->stare().elevi.indexOf(tab->stare().elevi.first())));
        QVERIFY(incarcat.wait());
        QCOMPARE(tab->stare().vedere, int(AdminMailuriTab::Emailuri));
        QVERIFY(tab->stare().cautare.isEmpty());
        // The pupil narrows the request itself, by `cnp`, not just the rows shown; the chip with
        // the pupil's name tells the user so.
        QVERIFY(server().last(u"admin_mailuri"_s).query.hasQueryItem(u"cnp"_s));
        QVERIFY(butonRaport(tab.get(), u"elevAles"_s)->isVisible());
        QVERIFY(butonRaport(tab.get(), u"elevAles"_s)->text().startsWith(u"Doar "_s));
        // Rows of the emails table are 44 high, against 38 in the pupils' table.
        QCOMPARE(tab->tabel(AdminMailuriTab::Emailuri)->verticalHeader()->defaultSectionSize(), 44);
        apasa(tab.get(), u"totiElevii"_s);
        QVERIFY(incarcat.wait());
        QVERIFY(!server().last(u"admin_mailuri"_s).query.hasQueryItem(u"cnp"_s));
        // The scope change clears a chosen pupil.
        tab->_deschideElevul(tab->stare().elevi.first());
        // The pupil's load has to end before the scope changes, or the next wait could be
        // satisfied by it instead of by the scope's own load.
        QVERIFY(incarcat.wait());
        apasa(tab.get(), u"scopClasa"_s);
        QVERIFY(incarcat.wait());
        QVERIFY(!tab->stare().cnp);
        Q_UNUSED(nume);
    }

    // From the keyboard: Enter on a pupil's row opens that pupil, on a class row narrows to it.
    void enterOpensTheFocusedRow()
    {
        auto tab = mailuri();
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTableView *t = tab->tabel(AdminMailuriTab::PeElevi);
        // More than one row is needed, because the test goes down to the second.
        QTRY_VERIFY(t->isVisible() && t->model()->rowCount() > 1);
        t->setFocus();
        // Key events follow the focus, and the window system may grant it late, so it is polled
        // before the first key.
        QTRY_VERIFY(t->hasFocus());
        // Ctrl+Home and Down lead to row 1. Opening the second pupil shows that Enter takes the
        // focused row; from row 0 it could not be told apart from simply taking the first.
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->currentIndex().row(), 1);
        // Read before Enter, since the key switches to the emails view. The request's `cnp` has to
        // equal this cell.
        const QString cnp = t->model()->index(1, 2).data().toString();
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(incarcat.wait());
        QCOMPARE(tab->stare().vedere, int(AdminMailuriTab::Emailuri));
        QCOMPARE(server().last(u"admin_mailuri"_s).query.queryItemValue(u"cnp"_s), cnp);

        auto app = aplicatie();
        QTest::mouseClick(butonRaport(app.get(), u"vedereClase"_s), Qt::LeftButton);
        QTableView *c = app->tabel(AdminAplicatieTab::PeClase);
        QTRY_VERIFY(c->isVisible() && c->model()->rowCount() > 0);
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_Home, Qt::ControlModifier);
        const QString clasa = c->model()->index(0, 0).data().toString();
        // The keypad's Enter here, the main Return above: Qt sends them as two different keys and
        // both have to open a row.
        QTest::keyClick(c, Qt::Key_Enter);
        // The class row leads back to the pupils' view, and the chip repeats the class name as the
        // table showed it.
        QTRY_COMPARE(app->stare().vedere, int(AdminAplicatieTab::PeElevi));
        QCOMPARE(butonRaport(app.get(), u"filtruClasa"_s)->text(), u"Doar "_s + clasa);
    }

    // Opening a pupil and removing the chip overlap: only the later reply lands.
    void onlyTheLatestLoadLands()
    {
        auto tab = mailuri();
        // An empty list, held back, for the first request. If the tab accepted it after the newer
        // reply, the pupils would vanish and the checks at the end would fail.
        server().injectFault(u"admin_mailuri"_s,
                             fault(200, R"({"success":true,"data":{"elevi":[],"total":0}})", 400));
        tab->_deschideElevul(tab->stare().elevi.first());
        // The second request may go out only once the first has taken the held-back reply; sent
        // sooner, it could take that reply itself and the test would prove nothing.
        QTRY_COMPARE(server().pendingStalls(), 1);
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        // Taking the pupil's chip away starts a second load while the first is still open.
        tab->_totiElevii();
        QVERIFY(incarcat.wait());
        // The state is read after the late reply has had its chance to arrive. Checked right after
        // the newer one, the test would pass even if the old reply were let in later.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(!tab->stare().elevi.isEmpty());
        // The dropped reply must not leave the tab marked as loading either.
        QVERIFY(!tab->stare().loading);
    }

    // Takes the whole unit because its emails outnumber the limit of rows shown; for fewer emails
    // than the limit there would be no notice to check.
    void noticesAndTheStatesDialog()
    {
        auto tab = mailuri(std::nullopt);
        apasa(tab.get(), u"vedereEmailuri"_s);
        // A reference to the tab's live state, so `s` also shows what later clicks and loads
        // change.
        const AdminMailuriTab::Stare &s = tab->stare();
        QVERIFY(s.emailuri.size() < s.total);
        const QStringList aviz = test_fixture::texte(tab.get(), u"aviz"_s);
        // The expected text is built from the state's own limit and total, so it holds whatever
        // amount of demo data the server has.
        const QString asteptat = u"Pe ecran sunt cele mai recente "_s + QString::number(s.limita) + u" de emailuri din "_s
                                 + QString::number(s.total) + u"; fișierul Excel le cuprinde pe toate."_s;
        QVERIFY2(aviz.contains(asteptat), qPrintable(aviz.join(u'|')));
        QTableView *t = tab->tabel(AdminMailuriTab::Emailuri);
        bool pastila = false;
        // One row with this state is enough; its place in the list is not fixed.
        for (int i = 0; i < t->model()->rowCount(); ++i)
            pastila |= t->model()->index(i, 6).data().toString() == u"4 · Returnat: adresa nu există"_s;
        QVERIFY(pastila);
        saveScreenshot(tab.get(), u"admin_mailuri_emailuri"_s);
        apasa(tab.get(), u"vedereModificari"_s);
        QCOMPARE(tab->tabel(AdminMailuriTab::Modificari)->model()->rowCount(), s.modificari.size());
        saveScreenshot(tab.get(), u"admin_mailuri_modificari"_s);

        apasa(tab.get(), u"ceInseamna"_s);
        QDialog *d = dialogDeschis(tab.get(), u"legenda"_s);
        QVERIFY(d);
        // The legend keeps its own order of codes, 1, 4, 5, 3, 2, 0, and the comparison of the
        // whole list pins it.
        QCOMPARE(test_fixture::texte(d, u"codLegenda"_s), (QStringList{u"1"_s, u"4"_s, u"5"_s, u"3"_s, u"2"_s, u"0"_s}));
        saveScreenshot(d, u"admin_mailuri_legenda"_s);
        apasa(d, u"amInteles"_s);
        // The lookup comes first, so that `d` is not touched once the dialog can no longer be
        // found under the tab.
        QTRY_VERIFY(!dialogDeschis(tab.get(), u"legenda"_s) || !d->isVisible());
    }

    // A sparse reply has to be filled in by the tab: no period, no summary, numbers partly sent as
    // text and the contact history switched off.
    void aReplyWithoutHistoryOrPeriod()
    {
        server().injectFault(u"admin_mailuri"_s,
                             fault(200, R"({"success":true,"data":{"elevi":[{"nume":"A","t4":1},{"nume":"B","t5":"2",
                                   "email":"b@x.ro"}],"modificari":[{"nume":"A"}],"modificari_total":4,
                                   "istoric_activ":false,"total":"3","limita":3}})"));
        auto tab = mailuri();
        // The reply names no period, so the line shows the bounds that were asked for.
        QCOMPARE(test_fixture::texte(tab.get(), u"rezumatPerioada"_s), QStringList{u"2025-09-01 – 2026-08-31"_s});
        // Codes 4 and 5 both count as returned: A has t4 = 1, B has t5 = "2", together 3. The text
        // "2" has to be read as a number, or the sum would be 1.
        QVERIFY(test_fixture::texte(tab.get(), u"chipRezumat"_s).contains(u"Returnate: 3"_s));
        // With the history inactive the button carries no number, although the reply says there
        // are 4 changes.
        QCOMPARE(butonRaport(tab.get(), u"vedereModificari"_s)->text(), u"Modificări contact"_s);
        // A has no `email` and B has one, so one pupil is without an address.
        QCOMPARE(butonRaport(tab.get(), u"doarFaraAdresa"_s)->text(), u"Doar fără adresă (1)"_s);
        QVERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());   // "total" as numeric text
        apasa(tab.get(), u"vedereModificari"_s);
        // The notice takes the table's place, even though the reply holds one row for it.
        QVERIFY(tab->findChild<QLabel *>(u"istoricInactiv"_s)->isVisible());
        QVERIFY(!tab->tabel(AdminMailuriTab::Modificari)->isVisible());
    }

    // The summary's labels read the newest reply's sums, in their order, through reloads that
    // add and drop some of them: none is left over from an earlier reply, none out of place.
    void theMailSummaryFollowsEachReload()
    {
        // Traced to `toate`: t1 is "2", so 2 sent; t2 is 1, so 1 not sent, with `fara_adresa` 1 in
        // the brackets; t4 is 1, so 1 returned; t0 is 2, so 2 waiting. That makes the total of 6.
        // Of the two pupils only A lacks an email, hence "Elevi: 2 · fără adresă: 1".
        const QString cuToate = uR"({"success":true,"data":{"elevi":[{"nume":"A","t4":1,"t0":2,"fara_adresa":1},
            {"nume":"B","t1":"2","t2":1,"email":"b@x.ro"}],"total":6,"limita":6}})"_s;
        const QString doarTrimise = uR"({"success":true,"data":{"elevi":[{"nume":"A","t1":1,"email":"a@x.ro"}],
            "total":1,"limita":1}})"_s;
        const QString doarAsteptare = uR"({"success":true,"data":{"elevi":[{"nume":"A","t0":3}],"total":3,"limita":3}})"_s;
        const QStringList toate{u"Emailuri: 6"_s, u"Trimise: 2"_s, u"Netrimise: 1 (fără adresă: 1)"_s, u"Returnate: 1"_s,
                                u"În așteptare: 2"_s, u"Elevi: 2 · fără adresă: 1"_s};
        // "Returnate" and "În așteptare" drop out when their sum is 0, while "Trimise" and
        // "Netrimise" stay and show 0.
        const QStringList trimise{u"Emailuri: 1"_s, u"Trimise: 1"_s, u"Netrimise: 0"_s, u"Elevi: 1 · fără adresă: 0"_s};
        const QStringList asteptare{u"Emailuri: 3"_s, u"Trimise: 0"_s, u"Netrimise: 0"_s, u"În așteptare: 3"_s,
                                    u"Elevi: 1 · fără adresă: 1"_s};
        // Set before the tab is built, because its first load already has to take this reply.
        server().injectFault(u"admin_mailuri"_s, fault(200, doarTrimise.toUtf8()));
        auto tab = mailuri();
        // The labels shown, in the row's order.
        const auto vazute = [&tab] {
            QStringList out;
            // Walks the layout, since the order in which child widgets were created says nothing
            // about their order on screen. Labels that are hidden in the row are passed over, as
            // the user does not see them.
            QLayout *rand = tab->findChild<QWidget *>(u"rezumat"_s)->layout();
            for (int i = 0; i < rand->count(); ++i)
                if (auto *l = qobject_cast<QLabel *>(rand->itemAt(i)->widget());
                    l && l->objectName() == u"chipRezumat" && l->isVisibleTo(tab.get()))
                    out.append(l->text());
            return out;
        };
        QCOMPARE(vazute(), trimise);
        // The sequence goes from few labels to all, back to few, across to a different set and to
        // all again, so labels are both added between others and removed from between them.
        const std::pair<QString, QStringList> reincarcari[] = {
            {cuToate, toate}, {doarTrimise, trimise}, {doarAsteptare, asteptare}, {cuToate, toate}};
        for (const auto &[raspuns, asteptat] : reincarcari) {
            // Each round starts without faults, so the reload can take just the reply injected for
            // it.
            server().clearFaults();
            server().injectFault(u"admin_mailuri"_s, fault(200, raspuns.toUtf8()));
            QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
            QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
            QVERIFY(incarcat.wait());
            QCOMPARE(vazute(), asteptat);
        }
    }

    // The state chips shown are those of the reply's states, and "Activ" and "Neactivat"
    // always, in the codes' order, with the newest counts; a chip clicked after a reload filters.
    void theAppChipsFollowEachReload()
    {
        // Builds a reply with one pupil for each state given, named E0, E1 and so on by position,
        // so a name tells which entry of the list a row came from. Just "activ" and "inactiv" get
        // a label; the other states reach the tab as bare codes.
        const auto raspuns = [](const QStringList &stari) {
            QString elevi;
            for (qsizetype i = 0; i < stari.size(); ++i)
                elevi += (i ? u","_s : QString()) + uR"({"nume":"E%1","stare":"%2"})"_s.arg(i).arg(stari[i]);
            return uR"({"success":true,"data":{"elevi":[%1],"clase":[],"stari":[{"cod":"activ","eticheta":"Activ"},
                {"cod":"inactiv","eticheta":"Inactiv"}]}})"_s.arg(elevi).toUtf8();
        };
        server().injectFault(u"admin_aplicatie"_s, fault(200, raspuns({u"activ"_s, u"cont"_s, u"cont"_s})));
        auto tab = aplicatie(std::nullopt);
        const auto vazute = [&tab] {
            QStringList out;
            QLayout *rand = tab->findChild<QWidget *>(u"rezumat"_s)->layout();
            for (int i = 0; i < rand->count(); ++i)
                if (auto *c = qobject_cast<QToolButton *>(rand->itemAt(i)->widget()); c && c->isVisibleTo(tab.get()))
                    out.append(c->text());
            return out;
        };
        // One "activ" and two "cont" pupils. "cont" and "neactivat" have no label in the reply, so
        // the chips show the codes themselves, and "neactivat" is there with 0.
        QCOMPARE(vazute(), (QStringList{u"Activ: 1"_s, u"cont: 2"_s, u"neactivat: 0"_s}));
        // In the first round "cont" has to go and "Inactiv" to come in before "neactivat". In the
        // second, "fara_cont" is first in the reply but last among the chips: the order is that of
        // the codes, not of arrival.
        const std::pair<QStringList, QStringList> reincarcari[] = {
            {{u"inactiv"_s}, {u"Activ: 0"_s, u"Inactiv: 1"_s, u"neactivat: 0"_s}},
            {{u"fara_cont"_s, u"neactivat"_s, u"activ"_s, u"activ"_s}, {u"Activ: 2"_s, u"neactivat: 1"_s, u"fara_cont: 1"_s}},
        };
        for (const auto &[stari, asteptat] : reincarcari) {
            server().clearFaults();
            server().injectFault(u"admin_aplicatie"_s, fault(200, raspuns(stari)));
            QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
            QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
            QVERIFY(incarcat.wait());
            QCOMPARE(vazute(), asteptat);
        }
        QToolButton *neactivat = nullptr;
        // The chips share one object name and their text changes with the counts, so the `cod`
        // property tells them apart.
        for (QToolButton *c : tab->findChildren<QToolButton *>(u"chipStare"_s))
            if (c->property("cod").toString() == u"neactivat")
                neactivat = c;
        QTest::mouseClick(neactivat, Qt::LeftButton);
        // The last reply holds fara_cont, neactivat, activ, activ: one pupil fits, the second of
        // the list, which is E1.
        QTRY_COMPARE(tab->tabel(AdminAplicatieTab::PeElevi)->model()->rowCount(), 1);
        QVERIFY(neactivat->isChecked());
        QCOMPARE(tab->tabel(AdminAplicatieTab::PeElevi)->model()->index(0, 1).data().toString(), u"E1"_s);
    }

    // The busy bar keeps its room: neither a reload's start nor its end moves the view switch,
    // the search field or the table under it.
    void theBusyBarMovesNothingUnderIt()
    {
        auto tab = aplicatie(std::nullopt);
        QTableView *t = tab->tabel(AdminAplicatieTab::PeElevi);
        auto *cautare = tab->findChild<QLineEdit *>(u"cautare"_s);
        auto *progres = tab->findChild<QProgressBar *>(u"progres"_s);
        // Gives the positions of the table and the search field within the tab. Events still
        // posted, layout requests among them, are delivered first, or a move could be pending and
        // go unseen.
        const auto locuri = [&] {
            QCoreApplication::sendPostedEvents();
            return QList<QPoint>{t->mapTo(tab.get(), QPoint()), cautare->mapTo(tab.get(), QPoint())};
        };
        QVERIFY(!progres->isVisible());
        const QList<QPoint> inainte = locuri();
        // The reply is held back so that the bar stays up long enough to be seen and measured.
        server().injectFault(u"admin_aplicatie"_s,
                             fault(200, R"({"success":true,"data":{"elevi":[{"nume":"E0","stare":"activ"}],"clase":[]}})",
                                   400));
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
        QTRY_VERIFY(progres->isVisible());
        // Measured three times in all: at rest, with the bar shown and after it has gone.
        QCOMPARE(locuri(), inainte);
        QVERIFY(incarcat.wait());
        QVERIFY(!progres->isVisible());
        QCOMPARE(locuri(), inainte);
    }

    // "No pupil for the chosen filters" answers a filter that leaves none of the loaded pupils,
    // not a first load still running; a reload keeps it over the pupils already there.
    void theNoMatchNoticeWaitsForTheFirstRows()
    {
        const QByteArray raspuns = R"({"success":true,"data":{"elevi":[{"nume":"E0","stare":"activ"}],
            "clase":[],"stari":[{"cod":"activ","eticheta":"Activ"}]}})";
        server().injectFault(u"admin_aplicatie"_s, fault(200, raspuns, 400));
        // Built here and not through aplicatie(), which would return after the first load, while
        // this test needs to look at the tab during it.
        AdminAplicatieTab tab(ContextTab{5, std::nullopt, QString()}, nullptr, &m_dialoguri);
        tab.resize(1300, 700);
        tab.show();
        auto *nimic = tab.findChild<QLabel *>(u"niciunFiltrat"_s);
        // Once the held-back reply is pending, the first load is certain to be running and the
        // table still empty: the moment in which the notice must stay hidden.
        QTRY_COMPARE(server().pendingStalls(), 1);
        QVERIFY(tab.stare().loading);
        QVERIFY(!nimic->isVisible());
        QTRY_VERIFY(!tab.stare().loading);
        QVERIFY(!nimic->isVisible());
        // Looked up after the load has ended, as the chips are rebuilt when the summary is
        // redrawn.
        QToolButton *neactivat = nullptr;
        for (QToolButton *c : tab.findChildren<QToolButton *>(u"chipStare"_s))
            if (c->property("cod").toString() == u"neactivat")
                neactivat = c;
        // The single pupil is "activ", so this filter leaves 0 of 1 and the notice is due.
        QTest::mouseClick(neactivat, Qt::LeftButton);
        QTRY_VERIFY(nimic->isVisible());
        QCOMPARE(tab.tabel(AdminAplicatieTab::PeElevi)->model()->rowCount(), 0);
        // The same pupil again, held back, so that the tab can be watched during a reload with the
        // filter on. The notice has to stay both while it runs and after it.
        server().injectFault(u"admin_aplicatie"_s, fault(200, raspuns, 400));
        QTest::mouseClick(butonRaport(&tab, u"reincarca"_s), Qt::LeftButton);
        QTRY_COMPARE(server().pendingStalls(), 1);
        QVERIFY(tab.stare().loading);
        QVERIFY(nimic->isVisible());
        QTRY_VERIFY(!tab.stare().loading);
        QVERIFY(nimic->isVisible());
    }

    // The very first load fails, so there are no earlier rows to fall back on. The server's text
    // is shown without its "Exception: " prefix, and the retry, which gets an ordinary reply, has
    // to clear the error and bring the table back.
    void aFailedLoadOffersRetry()
    {
        server().injectFault(u"admin_mailuri"_s, fault(500, R"({"success":false,"message":"Exception: Baza e ocupată."})"));
        auto tab = mailuri();
        QCOMPARE(tab->findChild<QLabel *>(u"eroare"_s)->text(), u"Baza e ocupată."_s);
        QVERIFY(tab->findChild<QPushButton *>(u"reincearca"_s)->isVisible());
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        apasa(tab.get(), u"reincearca"_s);
        QVERIFY(incarcat.wait());
        QVERIFY(!tab->stare().eroare);
        QVERIFY(tab->tabel(AdminMailuriTab::PeElevi)->isVisible());
    }

    // Cancelling the picker has to leave no trace: the combo box goes back to the period in force,
    // and no request is sent.
    void aCancelledPickerLeavesThePeriod()
    {
        auto tab = mailuri();
        const int inainte = cereriAdmin(server(), u"admin_mailuri"_s);
        auto *perioada = tab->findChild<QComboBox *>(u"perioada"_s);
        // The last entry opens the interval picker. The call returns with the dialog still open,
        // which is why the test can find it and answer it on the next lines.
        perioada->activated(perioada->count() - 1);
        QDialog *d = dialogDeschis(tab.get(), u"alegeInterval"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QPushButton *>(u"ok"_s)->text(), u"Aplică"_s);
        d->reject();
        // The cancellation is handled after reject() has returned, so the test waits for the
        // counter that marks it before it looks at the combo box.
        QTRY_COMPARE(tab->stare().generatiePicker, 1);
        QCOMPARE(perioada->currentData().toString(), u"sc:2025"_s);
        QCOMPARE(cereriAdmin(server(), u"admin_mailuri"_s), inainte);
    }

    // Saved through the dialog, written whole, opened from the message bar.
    void theWorkbookIsSavedAndOpened()
    {
        auto tab = mailuri();
        // The answer points into this folder, which need not exist on a fresh machine.
        QVERIFY(QDir().mkpath(platform::documentsFolder()));
        const QString cale = QDir(platform::documentsFolder()).filePath(u"emailuri.xlsx"_s);
        // The last five characters, ".xlsx", are cut off as if the user had typed a bare name. The
        // tab has to add them back: the message, the file on disk and the opened path are all
        // compared with the full `cale`.
        m_dialoguri.pathAnswers = {cale.chopped(5)};
        // Set up before the click, so that the message cannot come unnoticed.
        QSignalSpy mesaj(tab.get(), &TabAdmin::mesaj);
        apasa(tab.get(), u"excel"_s);
        QVERIFY(mesaj.wait());
        // The file by its full path.
        QCOMPARE(mesaj.last().first().toString(), u"Salvat: "_s + QDir::toNativeSeparators(cale));
        QCOMPARE(m_dialoguri.requests.last().title, u"Salvează"_s);
        // The proposed name is made of the period asked for, without dashes, and the scope, here
        // "clasa".
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Emailuri_parinti_20250901_20260831_clasa.xlsx"_s);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive, and those begin with "PK".
        QVERIFY(f.readAll().startsWith("PK"));
        QTRY_VERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());
        QPushButton *deschide = nullptr;
        // The message bar hangs on the window, not on the tab, and its button is recognised by its
        // text.
        for (QPushButton *b : tab->window()->findChildren<QPushButton *>())
            if (b->text() == u"Deschide")
                deschide = b;
        QVERIFY(deschide);
        deschide->click();
        QCOMPARE(m_deschise, QStringList{cale});

        // A reply that is not a workbook is never reported as saved. While it comes, the button
        // turns a ring in place of its icon.
        server().injectFault(u"admin_mailuri_xlsx"_s, fault(200, "<html>eroare</html>", 400));
        // A fresh name, so that the check for a missing file further down cannot meet the workbook
        // saved above.
        m_dialoguri.pathAnswers = {m_dir.filePath(u"altul.xlsx"_s)};
        QToolButton *excel = butonRaport(tab.get(), u"excel"_s);
        QTest::mouseClick(excel, Qt::LeftButton);
        // The held-back reply leaves time to see the ring, which is a child of the button and
        // exists while the export runs.
        QTRY_VERIFY(excel->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!excel->isEnabled());
        QVERIFY(mesaj.wait());
        QCOMPARE(mesaj.last().first().toString(), u"Excel: Serverul nu a trimis un fișier Excel."_s);
        QTRY_VERIFY(!excel->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!excel->icon().isNull());
        // The reply came with status 200, so the tab has to look at the content itself before it
        // writes; nothing may be left at the chosen path.
        QVERIFY(!QFile::exists(m_dir.filePath(u"altul.xlsx"_s)));
        // A cancelled dialog says nothing.
        m_dialoguri.pathAnswers = {};
        // An empty list of answers plays the user who cancels. The button being enabled again
        // marks the end of the export; then the number of messages must be unchanged.
        const qsizetype n = mesaj.size();
        apasa(tab.get(), u"excel"_s);
        QTRY_VERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());
        QCOMPARE(mesaj.size(), n);
    }

    // A chosen place that cannot be written (its folder is a file): the red "Excel: " message,
    // never "Salvat", and the button comes back.
    void aWorkbookThatCannotBeWritten()
    {
        auto tab = mailuri();
        // A plain file stands where the path needs a folder, so the write fails whatever rights
        // the user running the tests has.
        QFile blocat(m_dir.filePath(u"blocat"_s));
        QVERIFY(blocat.open(QIODevice::WriteOnly));
        blocat.close();
        m_dialoguri.pathAnswers = {m_dir.filePath(u"blocat/emailuri.xlsx"_s)};
        QSignalSpy mesaj(tab.get(), &TabAdmin::mesaj);
        QTest::mouseClick(butonRaport(tab.get(), u"excel"_s), Qt::LeftButton);
        QVERIFY(mesaj.wait());
        // Just the prefix is compared; the rest of the message is left open and printed if the
        // check fails.
        QVERIFY2(mesaj.last().first().toString().startsWith(u"Excel: "_s), qPrintable(mesaj.last().first().toString()));
        QVERIFY(!QFile::exists(m_dir.filePath(u"blocat/emailuri.xlsx"_s)));
        QTRY_VERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());
        QFile::remove(m_dir.filePath(u"blocat"_s));
    }

    // A heading takes up to two lines in its column, the second cut; one that fits stays on one.
    void headingsWrapOntoTwoLines_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QStringList>("linii");
        QTest::newRow("fits") << u"Nr."_s << QStringList{u"Nr."_s};
        QTest::newRow("two words, two lines") << u"Modif. contact"_s << QStringList{u"Modif."_s, u"contact"_s};
        QTest::newRow("the rest on the second") << u"Adresa de email actuală"_s
                                                << QStringList{u"Adresa de email"_s, u"actuală"_s};
        // The arrow belongs to the last word: cut off on its own it would no longer say which
        // heading it sorts.
        QTest::newRow("the sort arrow goes with it") << u"Ultima trimitere ↓"_s
                                                     << QStringList{u"Ultima"_s, u"trimitere ↓"_s};
    }
    // The width is derived from the expected lines, so the cases hold for whatever font the
    // machine puts in. For "Modif. contact" it is the wider of the two words plus 1: each fits
    // alone, both together do not, and the break has to come between them.
    void headingsWrapOntoTwoLines()
    {
        QFETCH(QString, titlu);
        QFETCH(QStringList, linii);
        QFont f;
        f.setFamily(u"Roboto"_s);
        f.setPointSizeF(11.5);
        f.setBold(true);
        const QFontMetrics fm(f);
        // The column just wider than the longest expected line.
        int latime = 0;
        for (const QString &l : std::as_const(linii))
            latime = std::max(latime, fm.horizontalAdvance(l) + 1);
        QCOMPARE(admin_tabel::liniiAntet(titlu, fm, latime), linii);
    }
    // With room for just "Adresa de", the remaining "email actuală" has to go on the second line
    // whole or cut, not on a third. It comes out as a beginning of "email" with an ellipsis, and
    // the ellipsis has to fit within the width too.
    void aLongHeadingIsCutOnItsSecondLine()
    {
        QFont f;
        f.setPointSizeF(11.5);
        f.setBold(true);
        const QFontMetrics fm(f);
        const int latime = fm.horizontalAdvance(u"Adresa de"_s) + 1;
        const QStringList linii = admin_tabel::liniiAntet(u"Adresa de email actuală"_s, fm, latime);
        QCOMPARE(linii.size(), 2);
        QCOMPARE(linii.first(), u"Adresa de"_s);
        QVERIFY(linii.last().endsWith(u'…') && linii.last().startsWith(u"email"_s));
        QVERIFY(fm.horizontalAdvance(linii.last()) <= latime);
        // A single word wider than its column is cut on one line.
        const QStringList cuvant = admin_tabel::liniiAntet(u"Neactivat"_s, fm, fm.horizontalAdvance(u"Neac"_s));
        // A word has no place to break, so "Neactivat" in the width of "Neac" gives one shortened
        // line, not two halves.
        QCOMPARE(cuvant.size(), 1);
        QVERIFY(cuvant.first().endsWith(u'…'));
    }

    // Chips, a class from the per-class view, the search, the export.
    // The columns' widths are measured again with every reload of the rows: a search, a sort or
    // a reload that leaves the same rows gives the same widths, and a narrower table shares out less.
    void columnWidthsFollowTheRowsShown()
    {
        auto tab = mailuri(std::nullopt);
        QTableView *t = tab->tabel(AdminMailuriTab::PeElevi);
        auto *camp = tab->findChild<QLineEdit *>(u"cautare"_s);
        // Two changes of the rows, to none and back to all, make the tab measure anew; the result
        // is then the width of every column in order. Without them the list could hold widths from
        // an earlier measurement.
        const auto latimi = [t, camp] {
            // A search that keeps nothing, then all again: the widths for the rows shown.
            QTest::keyClicks(camp, u"zzz"_s);
            camp->clear();
            QList<int> l;
            for (int i = 0; i < t->model()->columnCount(); ++i)
                l.append(t->columnWidth(i));
            return l;
        };
        tab->resize(1500, 900);
        // A resize reaches the table through the layout, so its width is polled before the columns
        // are read.
        QTRY_COMPARE(t->width(), 1500);
        const QList<int> late = latimi();
        // The flexible columns share the rest (each share rounded down).
        QVERIFY(t->viewport()->width() - std::accumulate(late.begin(), late.end(), 0) <= 2);
        // Another order of the same rows: the widest texts are the same, so the widths must be
        // too.
        t->horizontalHeader()->sectionClicked(6);
        QCOMPARE(latimi(), late);
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(latimi(), late);

        tab->resize(1000, 900);
        QTRY_COMPARE(t->width(), 1000);
        const QList<int> inguste = latimi();
        QVERIFY(t->viewport()->width() - std::accumulate(inguste.begin(), inguste.end(), 0) <= 2);
        QCOMPARE(inguste.at(2), late.at(2));   // a CNP keeps its width
        QVERIFY(inguste.at(1) < late.at(1));   // the names take less

        // A window made wide again gives the columns their width back at once, with no reload
        // or search between.
        tab->resize(1500, 900);
        QTRY_COMPARE(t->width(), 1500);
        // Read directly and not through latimi(), whose search would measure again and hide a tab
        // that fails to widen its columns by itself.
        QList<int> inapoi;
        for (int i = 0; i < t->model()->columnCount(); ++i)
            inapoi.append(t->columnWidth(i));
        QCOMPARE(inapoi, late);
    }

    // A state's explanation comes from the server: its table's tooltip shows it as typed, made
    // plain once (not shown as the markup that made it plain).
    void theStateTooltipReadsAsTyped()
    {
        auto tab = aplicatie(std::nullopt);
        QTableView *t = tab->tabel(AdminAplicatieTab::PeElevi);
        QVERIFY(t->model()->rowCount() > 0);
        const QModelIndex stare = t->model()->index(0, 4);
        // The model holds the explanation as plain text; whatever the view does to show it happens
        // later, so this is the text to compare with.
        const QString text = stare.data(Qt::ToolTipRole).toString();
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.startsWith(u'<'));
        // Clears a tooltip that an earlier test may have left, which would satisfy the visibility
        // check without the mouse move.
        QToolTip::hideText();
        QTest::mouseMove(t->viewport(), t->visualRect(stare).center());
        // A tooltip of the cell the pointer stood over before may still be on its way out.
        QTRY_VERIFY(QToolTip::isVisible());
        // Polled, since the shown text can still be that of another cell. The helper turns the
        // tooltip's text into what the user reads before it is compared.
        QTRY_COMPARE(test_fixture::tooltipVazut(QToolTip::text()), text);
        QToolTip::hideText();
    }

    // By mouse and keys: a state chip, a class row of the per-class view, the typed search,
    // the sortable headings, a reload and the export.
    void theAppUseTab()
    {
        auto tab = aplicatie(std::nullopt);
        // Stays bound to the live state, so the sort checks below read it after each click without
        // fetching it again.
        const AdminAplicatieTab::Stare &s = tab->stare();
        QVERIFY(!s.elevi.isEmpty());
        QToolButton *chipActiv = nullptr;
        QStringList chips;
        for (QToolButton *c : tab->findChildren<QToolButton *>(u"chipStare"_s)) {
            chips.append(c->property("cod").toString());
            if (c->property("cod").toString() == u"activ")
                chipActiv = c;
        }
        QVERIFY(chips.contains(u"activ"_s) && chips.contains(u"neactivat"_s));
        QVERIFY(chipActiv);
        QCOMPARE(chipActiv->toolTip().contains(u"Arată doar elevii cu starea „Activ”"_s), true);
        saveScreenshot(tab.get(), u"admin_aplicatie_elevi"_s);
        QTableView *t = tab->tabel(AdminAplicatieTab::PeElevi);
        // The full number of rows, to be reached again once the chip's filter is lifted.
        const int toti = t->model()->rowCount();
        QTest::mouseClick(chipActiv, Qt::LeftButton);
        // Needs at least one pupil who is not active in the demo data, or the filter would remove
        // nothing and the wait would run out.
        QTRY_VERIFY(t->model()->rowCount() < toti);
        for (int i = 0; i < t->model()->rowCount(); ++i)
            QCOMPARE(t->model()->index(i, 4).data().toString(), u"Activ"_s);
        // The summary's chips are rebuilt on each redraw: find the new one.
        for (QToolButton *c : tab->findChildren<QToolButton *>(u"chipStare"_s))
            if (c->property("cod").toString() == u"activ")
                chipActiv = c;
        QVERIFY(chipActiv->isChecked());
        // A second click on the chosen chip lifts the filter again.
        QTest::mouseClick(chipActiv, Qt::LeftButton);
        QTRY_COMPARE(t->model()->rowCount(), toti);

        // "Ultima activitate" sorts the most recent first, a second click oldest first.
        QHeaderView *antet = t->horizontalHeader();
        // Clicks the middle of a heading, with the position worked out anew each time, as widths
        // may have changed in between.
        const auto clicAntet = [antet](int col) {
            QTest::mouseClick(antet->viewport(), Qt::LeftButton, {},
                              QPoint(antet->sectionViewportPosition(col) + antet->sectionSize(col) / 2, antet->height() / 2));
        };
        clicAntet(6);
        QCOMPARE(s.sortare, u"ultima"_s);
        QVERIFY(s.descrescator);
        const QString primaUltima = t->model()->index(0, 6).data().toString();
        QVERIFY2(primaUltima.endsWith(u"azi"_s), qPrintable(primaUltima));
        clicAntet(6);
        QVERIFY(!s.descrescator);
        // Pupils without any activity have an empty cell and count as the oldest, so ascending
        // order puts them first.
        QVERIFY(t->model()->index(0, 6).data().toString().isEmpty());
        clicAntet(2);   // CNP does not sort
        QCOMPARE(s.sortare, u"ultima"_s);
        // Each column has its own first direction: the class starts ascending, the last activity
        // above started descending. The direction left from the column before is not carried over.
        clicAntet(3);
        QCOMPARE(s.sortare, u"clasa"_s);
        QVERIFY(!s.descrescator);

        QTest::mouseClick(butonRaport(tab.get(), u"vedereClase"_s), Qt::LeftButton);
        QTableView *c = tab->tabel(AdminAplicatieTab::PeClase);
        QTRY_VERIFY(c->isVisible());
        QCOMPARE(c->model()->headerData(2, Qt::Horizontal).toString(), u"Activ"_s);
        QVERIFY(c->model()->index(0, 7).data().toString().endsWith(u'%'));
        saveScreenshot(tab.get(), u"admin_aplicatie_clase"_s);
        // Read before the click, which leaves this view.
        const QString clasa = c->model()->index(0, 0).data().toString();
        QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, c->visualRect(c->model()->index(0, 3)).center());
        QTRY_COMPARE(tab->stare().vedere, int(AdminAplicatieTab::PeElevi));
        QCOMPARE(butonRaport(tab.get(), u"filtruClasa"_s)->text(), u"Doar "_s + clasa);
        // A pupil can be in several classes, joined with ", ". The cell is split so that whole
        // names are compared; a plain text search could also match a longer class name that
        // contains this one.
        for (int i = 0; i < t->model()->rowCount(); ++i)
            QVERIFY(t->model()->index(i, 3).data().toString().split(u", "_s).contains(clasa));

        // Surname and first name in capitals, without diacritics, typed into the search.
        const QString nume = t->model()->index(0, 1).data().toString();
        auto *cautare = tab->findChild<QLineEdit *>(u"cautare"_s);
        QTest::mouseClick(cautare, Qt::LeftButton);
        // The name is folded to plain letters and typed in capitals, so the row is found just if
        // the search ignores both diacritics and case.
        QTest::keyClicks(cautare, pliazaRo(nume).toUpper());
        QTRY_COMPARE(t->model()->rowCount(), 1);
        // A reload clears the class filter and keeps the search and the chosen states.
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait());
        QVERIFY(!tab->stare().clasa);
        QVERIFY(!butonRaport(tab.get(), u"filtruClasa"_s)->isVisible());
        QCOMPARE(tab->stare().cautare, pliazaRo(nume).toUpper());

        // An extension in capitals counts as present: the file has to be saved under exactly this
        // name, without a second ".xlsx".
        m_dialoguri.pathAnswers = {m_dir.filePath(u"APLICATIE.XLSX"_s)};
        QSignalSpy mesaj(tab.get(), &TabAdmin::mesaj);
        QTest::mouseClick(butonRaport(tab.get(), u"excel"_s), Qt::LeftButton);
        QVERIFY(mesaj.wait());
        // With no class the name ends in "unitate"; it has no dates, unlike that of the email log.
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Aplicatia_elevi_unitate.xlsx"_s);
        QCOMPARE(mesaj.last().first().toString(), u"Salvat: "_s + QDir::toNativeSeparators(m_dir.filePath(u"APLICATIE.XLSX"_s)));
        QVERIFY(QFile::exists(m_dir.filePath(u"APLICATIE.XLSX"_s)));

        QTest::mouseClick(butonRaport(tab.get(), u"ceInseamna"_s), Qt::LeftButton);
        QDialog *d = dialogDeschis(tab.get(), u"legenda"_s);
        QVERIFY(d);
        // The legend explains five states, whatever states the loaded pupils happen to have.
        QCOMPARE(test_fixture::texte(d, u"etichetaLegenda"_s).size(), 5);
        QVERIFY(test_fixture::texte(d, u"introLegenda"_s).first().contains(u"ultimele 30 de zile"_s));
        d->accept();
    }

    // The class scope proposes the class's file name; a path without the extension gets it.
    void theAppWorkbookOfAClass()
    {
        auto tab = aplicatie();
        QVERIFY(butonRaport(tab.get(), u"scopClasa"_s)->isChecked());
        QCOMPARE(server().last(u"admin_aplicatie"_s).query.queryItemValue(u"id_clasa"_s), u"5011"_s);
        // Given without an extension; the message below has to name "clasa.xlsx".
        m_dialoguri.pathAnswers = {m_dir.filePath(u"clasa"_s)};
        QSignalSpy mesaj(tab.get(), &TabAdmin::mesaj);
        QTest::mouseClick(butonRaport(tab.get(), u"excel"_s), Qt::LeftButton);
        QVERIFY(mesaj.wait());
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Aplicatia_elevi_clasa.xlsx"_s);
        QCOMPARE(mesaj.last().first().toString(), u"Salvat: "_s + QDir::toNativeSeparators(m_dir.filePath(u"clasa.xlsx"_s)));

        // The export is a request of its own and has to carry the same class as the table, or the
        // file would not match what is on screen.
        QCOMPARE(server().last(u"admin_aplicatie_xlsx"_s).query.queryItemValue(u"id_clasa"_s), u"5011"_s);
        // The scope switch loads the whole unit.
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTest::mouseClick(butonRaport(tab.get(), u"scopUnitate"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait());
        QCOMPARE(server().last(u"admin_aplicatie"_s).query.queryItemValue(u"id_clasa"_s), u"0"_s);
    }

    // A failed load shows the message without "Exception: " and keeps the previous pupils in
    // the summary; a refused export and a place that cannot be written end in the red
    // "Excel: " message, never "Salvat", and the button comes back.
    void theAppTabFailures()
    {
        auto tab = aplicatie(std::nullopt);
        // Kept to compare with the summary after the failed reload, which has to go on counting
        // the pupils loaded before.
        const qsizetype elevi = tab->stare().elevi.size();
        QVERIFY(elevi > 0);
        server().injectFault(u"admin_aplicatie"_s, fault(500, R"({"success":false,"message":"Exception: Baza e ocupată."})"));
        QSignalSpy incarcat(tab.get(), &TabAdmin::incarcat);
        QTest::mouseClick(butonRaport(tab.get(), u"reincarca"_s), Qt::LeftButton);
        // A load that fails ends with the same signal as one that succeeds, so the wait works for
        // both.
        QVERIFY(incarcat.wait());
        QCOMPARE(tab->findChild<QLabel *>(u"eroare"_s)->text(), u"Baza e ocupată."_s);
        QVERIFY(tab->findChild<QPushButton *>(u"reincearca"_s)->isVisible());
        QVERIFY(test_fixture::texte(tab.get(), u"rezumatText"_s)
                    .first()
                    .startsWith(u"Elevi activi: "_s + QString::number(elevi) + u" · "_s));
        // The reload button has to come back after a failure as well, not just the retry button
        // under the message.
        QVERIFY(butonRaport(tab.get(), u"reincarca"_s)->isEnabled());
        server().clearFaults();
        QTest::mouseClick(tab->findChild<QPushButton *>(u"reincearca"_s), Qt::LeftButton);
        QVERIFY(incarcat.wait());
        QVERIFY(!tab->stare().eroare);
        QTRY_VERIFY(tab->tabel(AdminAplicatieTab::PeElevi)->isVisible());

        QSignalSpy mesaj(tab.get(), &TabAdmin::mesaj);
        server().injectFault(u"admin_aplicatie_xlsx"_s, fault(500, R"({"success":false,"message":"Exception: Nu se poate."})"));
        m_dialoguri.pathAnswers = {m_dir.filePath(u"refuzat.xlsx"_s)};
        QTest::mouseClick(butonRaport(tab.get(), u"excel"_s), Qt::LeftButton);
        QVERIFY(mesaj.wait());
        // "Exception: " is taken off the server's text before "Excel: " is put in front.
        QCOMPARE(mesaj.last().first().toString(), u"Excel: Nu se poate."_s);
        QVERIFY(!QFile::exists(m_dir.filePath(u"refuzat.xlsx"_s)));
        QTRY_VERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());

        server().clearFaults();
        // The same obstacle as in aWorkbookThatCannotBeWritten(), under another name because the
        // folder is shared. This time the server's reply is good, and it is the writing that
        // fails.
        QFile blocat(m_dir.filePath(u"blocatApp"_s));
        QVERIFY(blocat.open(QIODevice::WriteOnly));
        blocat.close();
        m_dialoguri.pathAnswers = {m_dir.filePath(u"blocatApp/aplicatie.xlsx"_s)};
        QTest::mouseClick(butonRaport(tab.get(), u"excel"_s), Qt::LeftButton);
        QVERIFY(mesaj.wait());
        QVERIFY2(mesaj.last().first().toString().startsWith(u"Excel: "_s), qPrintable(mesaj.last().first().toString()));
        QVERIFY(!QFile::exists(m_dir.filePath(u"blocatApp/aplicatie.xlsx"_s)));
        QTRY_VERIFY(butonRaport(tab.get(), u"excel"_s)->isEnabled());
        QFile::remove(m_dir.filePath(u"blocatApp"_s));
    }
};

QTEST_MAIN(TstAdminRapoarteTabs)
#include "tst_admin_rapoarte_tabs.moc"
