/*
 * Drives the support-allowance screen through real clicks and key presses, then checks four
 * things: the screen's state, its table model, its widgets and the requests the demo server
 * recorded. The login and the school years are loaded once; before each test the stored document,
 * the faults, the recorded requests and the chosen year are put back, so a test may change them
 * freely. A test that needs a special server answer injects it either before opening the screen,
 * to hit the loading chain, or after, to hit a button's request. Row numbers passed to the helpers
 * refer to the rows currently shown, so they are looked up by child id through the model.
 */
#include "screens/ajpis/ajpis_screen.h"

#include "core/app_theme.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/print_pdf.h"
#include "support/ajpis_fixture.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "core/ceas.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Reads the message from the screen's state, not from the label that paints it, so it is current
// as soon as the state changes.
QString textBandaAjpis(const AjpisScreen &e)
{
    return e.stare().mesaj;
}

// The month chips share one object name, so the month is matched through the "luna" property.
// Hidden chips are passed over, and the result is null while no visible chip has that month;
// callers that ask during a month change have to wait for it.
QPushButton *chipAjpis(QWidget *ecran, int luna)
{
    for (QPushButton *b : ecran->findChildren<QPushButton *>(u"chipLuna"_s))
        if (b->property("luna").toInt() == luna && b->isVisible())
            return b;
    return nullptr;
}

// The count field of a row, opened as a person does: a click on its cell (brought into view
// first). Null when no field opens there.
QLineEdit *campAjpis(AjpisScreen &e, int rand, int coloana)
{
    QTableView *t = e.tabel();
    const QModelIndex i = e.model().index(rand, coloana);
    // Scrolling comes first because the click needs a point that lies inside the viewport.
    // visualRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the table.
    t->scrollTo(i);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
    // A cell without an index widget gives null here, and the cast passes null on, so "no field
    // opened" and "not a line edit" look the same to the caller.
    return qobject_cast<QLineEdit *>(t->indexWidget(i));
}

// The abandonment date's cell of a row, brought into view.
QRect celulaDataAjpis(AjpisScreen &e, int rand)
{
    const QModelIndex i = e.model().index(rand, AjpisModel::DataAbandon);
    e.tabel()->scrollTo(i);
    return e.tabel()->visualRect(i);
}

// The calendar's day grid of the picker open over the screen, once it shows.
QTableView *zileCalendarAjpis(AjpisScreen &e)
{
    kit::DialogData *picker = nullptr;
    // The picker is looked up again at each poll, since it may not exist yet at the first one. The
    // assignment inside the condition leaves the found dialog in the variable for the line after
    // the wait; after five seconds without one the result is null.
    if (!QTest::qWaitFor([&] { return (picker = e.findChild<kit::DialogData *>(u"alegeData"_s)) && picker->isVisible(); },
                         5000))
        return nullptr;
    return picker->calendar()->findChild<QTableView *>();
}

// A click on a row's date field opens the calendar; its day typed and "OK".
bool alegeDataAjpis(AjpisScreen &e, int rand, QDate zi)
{
    // The rectangle loses 8 pixels on the left and 40 on the right, which moves its centre 16
    // pixels to the left. In a cell spanning 0 to 139 the click lands at 53 instead of 69, well
    // clear of the clear mark near the right edge.
    QTest::mouseClick(e.tabel()->viewport(), Qt::LeftButton, {}, celulaDataAjpis(e, rand).adjusted(8, 0, -40, 0).center());
    if (!zileCalendarAjpis(e))
        return false;
    auto *picker = e.findChild<kit::DialogData *>(u"alegeData"_s);
    test_fixture::tasteaza(picker->camp()->camp(), zi.toString(u"dd.MM.yyyy"_s));
    QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
    // Success means the dialog is gone from the screen's children, not merely hidden, so a
    // following search by name cannot find the old picker. Whether the day reached the row is left
    // for the caller to check.
    return QTest::qWaitFor([&] { return !e.findChild<kit::DialogData *>(u"alegeData"_s); }, 5000);
}

// Replaces the text key by key instead of calling setText(), so the field's input limits apply to
// each character and the signals of user editing are sent. The field must not be null, and it
// stays open afterwards because no Enter follows.
void tasteazaAjpis(QLineEdit *camp, const QString &text)
{
    camp->selectAll();
    QTest::keyClick(camp, Qt::Key_Backspace);
    QTest::keyClicks(camp, text);
}

} // namespace

// The support-allowance screen offscreen against the stand-in, signed in as the demo secretary
// (unit 101): November of year 5 has 7 children, one locked; October is wholly locked.
class TstAjpisScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The "ajpis" document as it stood after login, before any test touched it; init() writes it
    // back.
    QJsonObject m_docInitial;
    // Registered by address in initTestCase(), so it has to be unregistered before this object
    // goes away. Its recorded jobs are emptied before each test.
    platform::FakePrintDialog m_tipar;
    // Local paths the screen asked the system to open, appended by the opener installed in
    // initTestCase().
    QStringList m_deschise;

    // Walks the years already loaded into the provider, so it works only after load(). An id that
    // is not among them leaves the current choice as it is.
    void selecteazaAnScolar(int id)
    {
        for (const QJsonObject &an : anScolarProvider().state().ani)
            if (an.value(u"id_an_scolar"_s).toInt() == id)
                anScolarProvider().selectAn(an);
    }
    // Opens a fresh screen owned by the caller and returns once it is idle. A load that ended in
    // an error counts as idle too, which lets the failure tests use the same helper.
    std::unique_ptr<AjpisScreen> deschide()
    {
        auto e = std::make_unique<AjpisScreen>(nullptr);
        e->resize(1400, 800);
        e->show();
        // On failure QTRY_VERIFY leaves with a plain "return;", which a function returning a
        // pointer does not accept. The lambda, called on the spot, takes that return; the test is
        // then marked failed, yet the screen is still handed back.
        [&] { QTRY_VERIFY(!e->stare().loading && !e->stare().ocupat); }();
        return e;
    }
    // Searches the displayed rows, so the answer depends on the search text and may change after a
    // reload. It is -1 when the child is not shown.
    int randCuId(AjpisScreen &e, int id)
    {
        for (int r = 0; r < e.model().afisate().size(); ++r)
            if (AjpisLista::id(e.model().afisate().at(r)) == id)
                return r;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Login comes before the years are loaded, and the years before the first init(), which
        // picks year 5 from that list.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        QVERIFY(!anScolarProvider().state().ani.isEmpty());
        m_docInitial = m_demo.server.store().document(u"ajpis"_s);
        platform::setPrintDialogForTests(&m_tipar);
        // Returning true tells the screen that a program took the file, and no desktop application
        // is started during the run.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    // The fake dialog's address and the opener's captured "this" both point into this object, so
    // the platform must let go of them here. The folder root is reset again in case the export
    // test stopped before its own reset.
    void cleanupTestCase()
    {
        platform::setPrintDialogForTests(nullptr);
        platform::setUrlOpenerForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
    }
    // Runs before each test and each data row. Saving changes the stored document and some rows
    // pick another year, so both are restored; clearing the requests lets a test expect exact
    // counts from its own opening of the screen.
    void init()
    {
        m_demo.server.store().setDocument(u"ajpis"_s, m_docInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_tipar.jobs.clear();
        m_deschise.clear();
        selecteazaAnScolar(5);
    }

    // Years, months and rows load in order; the main menu's year is preselected, else the first.
    void loadsInOrderAndPreselectsTheYear_data()
    {
        // The first column is the year chosen in the main menu, the second the year the screen
        // must open with. Year 3 has no list, so the screen falls back to year 5.
        QTest::addColumn<int>("anScolar");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("menu year has a list") << 4 << 4;
        QTest::newRow("menu year without a list") << 3 << 5;
    }
    void loadsInOrderAndPreselectsTheYear()
    {
        QFETCH(int, anScolar);
        QFETCH(int, asteptat);
        selecteazaAnScolar(anScolar);
        auto e = deschide();
        QCOMPARE(e->stare().anSelectat, asteptat);
        QStringList actiuni;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            actiuni.append(r.action);
        // The whole sequence is compared, so an extra or repeated request fails as surely as a
        // missing one.
        QCOMPARE(actiuni, (QStringList{u"ajpis_ani"_s, u"ajpis_luni"_s, u"ajpis_elevi"_s}));
        QCOMPARE(e->findChild<QComboBox *>(u"ani"_s)->currentData().toInt(), asteptat);
        // The month follows from the year opened: 11 for year 5 and 6 for year 4.
        QCOMPARE(e->stare().lunaSelectata, asteptat == 5 ? 11 : 6);
    }

    void headerChipsAndCounts()
    {
        auto e = deschide();
        QPushButton *noiembrie = chipAjpis(e.get(), 11);
        QPushButton *octombrie = chipAjpis(e.get(), 10);
        QVERIFY(noiembrie && octombrie);
        QCOMPARE(noiembrie->text(), u"Noiembrie (7)"_s);
        QVERIFY(noiembrie->isChecked() && !octombrie->isChecked());
        // The lock shows in two ways that must agree, the "blocata" property and an icon on the
        // chip. November has one locked child but is not locked as a month, so it carries neither.
        QVERIFY(!noiembrie->property("blocata").toBool() && noiembrie->icon().isNull());
        QVERIFY(octombrie->property("blocata").toBool() && !octombrie->icon().isNull());
        QCOMPARE(e->findChild<QLabel *>(u"numarCopii"_s)->text(), u"7 copii · 1 blocat de inspectorat"_s);
        QCOMPARE(e->tabel()->model()->rowCount(), 7);
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        // Nothing has been edited yet, so there is nothing to send and the button carries no
        // count.
        QVERIFY(!e->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QVERIFY(e->findChild<QPushButton *>(u"preiaCatalog"_s)->isVisible());
        QVERIFY(!campAjpis(*e, randCuId(*e, 9003), AjpisModel::Total));   // locked rows show text only
        saveScreenshot(e.get(), u"ajpis_noiembrie"_s);

        // A wholly locked month: no catalogue button, nothing to save.
        octombrie->click();
        // The click returns before the rows arrive. Waiting for the month alone would be too
        // early, as the row count is read next.
        QTRY_VERIFY(e->stare().lunaSelectata == 10 && !e->stare().ocupat);
        QCOMPARE(e->tabel()->model()->rowCount(), 3);
        QVERIFY(!e->findChild<QPushButton *>(u"preiaCatalog"_s)->isVisible());
        QVERIFY(!e->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(e->model().index(2, AjpisModel::DataAbandon).data().toString(), u"20.10.2025"_s);
        saveScreenshot(e.get(), u"ajpis_octombrie_blocata"_s);
    }

    void loadFailureShowsTheErrorAndRetries()
    {
        // An empty 500: no body to read, so the status is named.
        m_demo.server.injectFault(u"ajpis_luni"_s, fault(500, "", "text/html"));
        auto e = deschide();
        QCOMPARE(e->stare().eroare, u"Eroare server (HTTP 500)."_s);
        auto *text = e->findChild<QLabel *>(u"textEroare"_s);
        QVERIFY(text->isVisible());
        QVERIFY(e->model().lista().randuri().isEmpty());
        // The injected fault was used up by the first load, so the retry gets the server's normal
        // answers without clearing anything.
        e->findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY(!e->stare().loading && !e->stare().ocupat && e->stare().eroare.isEmpty());
        QCOMPARE(e->model().lista().randuri().size(), 7);
        // The retry starts again from the years rather than from the failed step, hence two
        // requests for them.
        QCOMPARE(m_demo.server.count(u"ajpis_ani"_s), 2);
    }

    void aUnitWithoutListsSeesTheHint()
    {
        // The reply succeeds but carries no years at all. The loading chain must end there: asking
        // for months without a year makes no sense, and the zero count below checks that.
        m_demo.server.injectFault(u"ajpis_ani"_s, fault(200, R"({"success":true,"data":{"unitate":"X"}})"));
        auto e = deschide();
        QVERIFY(e->findChild<QLabel *>(u"faraAni"_s)->isVisible());
        QVERIFY(!e->findChild<QComboBox *>(u"ani"_s)->isVisible());
        QCOMPARE(m_demo.server.count(u"ajpis_luni"_s), 0);
    }

    // Digits only, three at most; a failing row gets the red border and blocks saving by name.
    void typedCountsAreCheckedBeforeSaving()
    {
        auto e = deschide();
        const int r = randCuId(*e, 9001);
        const QModelIndex celulaTotal = e->model().index(r, AjpisModel::Total);
        QVERIFY(!e->tabel()->indexWidget(celulaTotal));   // a field only while a count is edited
        QLineEdit *total = campAjpis(*e, r, AjpisModel::Total);
        QVERIFY(total);
        // The digits fit inside the row's field under the application's theme.
        const QString temaInainte = qApp->styleSheet();
        qApp->setStyleSheet(AppTheme::light().styleSheet);
        // A failed check returns from the test at once, so the theme is restored by a guard and
        // not by a last line. The saved text is declared before the guard and therefore outlives
        // it.
        const auto restaureazaTema = qScopeGuard([&temaInainte] { qApp->setStyleSheet(temaInainte); });
        QTRY_VERIFY(total->height() > 0);
        // If the theme's padding made the field want more height than the row gives it, the digits
        // would be cut off; both heights are printed on failure.
        QVERIFY2(total->sizeHint().height() <= total->height(),
                 qPrintable(u"%1 > %2"_s.arg(total->sizeHint().height()).arg(total->height())));
        // The letter is refused, then 1, 2 and 3 fill the three places, and 4 and 5 find no room:
        // "123" remains.
        tasteazaAjpis(total, u"1a2345"_s);
        QCOMPARE(total->text(), u"123"_s);
        // The model follows each key, without Enter or leaving the field.
        QCOMPARE(e->model().lista().editare(9001).total, u"123"_s);
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează (1)"_s);
        tasteazaAjpis(total, u"2"_s);
        // A click on the other count closes this field; only one is open at a time.
        QLineEdit *nemotivate = campAjpis(*e, r, AjpisModel::Nemotivate);
        QVERIFY(nemotivate);
        QTRY_VERIFY(!e->tabel()->indexWidget(celulaTotal));
        QCOMPARE(celulaTotal.data().toString(), u"2"_s);
        // With a total of 2, three unexcused absences break the rule that they cannot exceed the
        // total. The error belongs to the row, so the Total cell is marked as well, although its
        // own value is a valid number.
        tasteazaAjpis(nemotivate, u"3"_s);
        QTRY_VERIFY(nemotivate->property("eroare").toBool());
        QVERIFY(celulaTotal.data(AjpisModel::EroareRole).toBool());
        // Why, where it is marked: the field's and the cell's tooltip.
        QCOMPARE(nemotivate->toolTip(), u"Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s);
        QCOMPARE(celulaTotal.data(Qt::ToolTipRole).toString(), nemotivate->toolTip());
        saveScreenshot(e.get(), u"ajpis_eroare_rand"_s);
        e->findChild<QPushButton *>(u"salveaza"_s)->click();
        // The band puts the child's name before the same sentence the tooltip shows, since the row
        // may be out of view when saving is refused.
        QCOMPARE(textBandaAjpis(*e),
                 u"GEORGESCU ANA: Absențele nemotivate nu pot fi mai multe decât totalul absențelor."_s);
        QVERIFY(!e->stare().mesajSucces);
        QCOMPARE(m_demo.server.count(u"ajpis_salveaza"_s), 0);

        // Typed back to the stored values: no longer modified, the count drops.
        tasteazaAjpis(campAjpis(*e, r, AjpisModel::Total), u"0"_s);
        tasteazaAjpis(campAjpis(*e, r, AjpisModel::Nemotivate), u"0"_s);
        QTRY_VERIFY(!celulaTotal.data(AjpisModel::EroareRole).toBool());
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        // A locked row's counts open no field.
        QVERIFY(!campAjpis(*e, randCuId(*e, 9003), AjpisModel::Total));
    }

    // The table by the keyboard alone: Tab onto it, the arrows to a cell, digits or F2 open the
    // count's field and Enter keeps it; Enter on the date opens the calendar, Delete clears it.
    void rowsAreFilledByKeys()
    {
        // A row without a date opens the calendar on today, so the clock is fixed to make that day
        // known; the guard gives the real clock back even if a check fails.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 11, 4), QTime(10, 0)));
        const auto ceasInapoi = qScopeGuard([] { ceas::setAcumPentruTeste(std::nullopt); });
        auto e = deschide();
        QTableView *t = e->tabel();
        QVERIFY(lista_fixture::tabPana(e->findChild<QLineEdit *>(u"cautare"_s), t));
        const int r = randCuId(*e, 9001);
        // Ctrl+Home gives a known starting cell, row 0 and column 0. From there r steps down and
        // as many steps right as the value of the Total column reach the wanted cell.
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(t->currentIndex(), e->model().index(0, AjpisModel::Nr));
        for (int i = 0; i < r; ++i)
            QTest::keyClick(t, Qt::Key_Down);
        for (int i = 0; i < AjpisModel::Total; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(t->currentIndex(), e->model().index(r, AjpisModel::Total));
        // The digit goes to the table, not to a field. It opens the field and must be kept as its
        // first character, so that the "2" typed next makes "42".
        QTest::keyClicks(t, u"4"_s);
        auto *camp = qobject_cast<QLineEdit *>(t->indexWidget(t->currentIndex()));
        QVERIFY(camp && camp->hasFocus());
        QTest::keyClicks(camp, u"2"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(!t->indexWidget(e->model().index(r, AjpisModel::Total)));
        QCOMPARE(e->model().lista().editare(9001).total, u"42"_s);
        // Enter has to hand the focus back to the table, otherwise the arrow key that follows
        // would go nowhere useful.
        QVERIFY(t->hasFocus());
        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_F2);
        camp = qobject_cast<QLineEdit *>(t->indexWidget(t->currentIndex()));
        QVERIFY(camp);
        // F2 opens the field with its present value, so everything is selected first and the 5
        // replaces it. 5 stays below the total of 42, so the row remains valid.
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, u"5"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(e->model().lista().editare(9001).nemotivate, u"5"_s);

        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Return);
        QTableView *zile = zileCalendarAjpis(*e);
        QVERIFY(zile);
        QCOMPARE(e->findChild<kit::DialogData *>(u"alegeData"_s)->calendar()->selectedDate(), QDate(2026, 11, 4));
        zile->setFocus();
        // One step right from the preselected 4 November gives the 5th, and Enter accepts it. The
        // model keeps the day as "2026-11-05" while the cell shows "05.11.2026".
        QTest::keyClick(zile, Qt::Key_Right);
        QTest::keyClick(zile, Qt::Key_Return);
        QTRY_COMPARE(e->model().lista().editare(9001).dataAbandon, u"2026-11-05"_s);
        QCOMPARE(e->model().index(r, AjpisModel::DataAbandon).data().toString(), u"05.11.2026"_s);
        // The table gets the focus back only after the calendar closes; Delete sent earlier would
        // miss it.
        QTRY_VERIFY(t->hasFocus());
        QTest::keyClick(t, Qt::Key_Delete);
        QVERIFY(e->model().lista().editare(9001).dataAbandon.isEmpty());
        // The date is gone, but the typed counts still make this one modified row.
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează (1)"_s);
        // Tab must leave the table instead of walking through its cells, or a keyboard user could
        // not reach the controls after it.
        QTest::keyClick(t, Qt::Key_Tab);
        QVERIFY(!t->hasFocus());
    }

    // Five rows sent, two locked by the inspectorate meanwhile: three saved, the reload shows the locks.
    void saveCountsRowsLockedMeanwhile()
    {
        auto e = deschide();
        const QList<int> ids{9001, 9002, 9004, 9005, 9006};
        // Gives the five children the totals 1 to 5 in list order, so 9006 ends up with 5, the
        // value looked for in the request below.
        for (int i = 0; i < ids.size(); ++i)
            tasteazaAjpis(campAjpis(*e, randCuId(*e, ids.at(i)), AjpisModel::Total), QString::number(i + 1));
        QVERIFY(alegeDataAjpis(*e, randCuId(*e, 9006), QDate(2026, 11, 9)));
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează (5)"_s);
        // The lock is set on the server after the screen has loaded, so the screen still treats
        // 9002 and 9005 as open and sends them.
        ajpis_test::blocheaza(m_demo.server, {9002, 9005});
        // Drops the opening requests, so that the list compared further down begins with the save.
        m_demo.server.clearRequests();
        e->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!e->stare().mesaj.isEmpty());
        QCOMPARE(textBandaAjpis(*e),
                 u"Am salvat 3 rânduri. 2 rânduri au fost blocate între timp de inspectorat și au rămas neschimbate."_s);
        QVERIFY(e->stare().mesajSucces);
        const QJsonArray trimise = m_demo.server.last(u"ajpis_salveaza"_s).json.toObject().value(u"randuri"_s).toArray();
        QCOMPARE(trimise.size(), 5);
        // A row is sent whole: the unexcused count goes along as 0 although only the total and the
        // date were edited. Counts travel as numbers and the date in year-month-day form.
        QCOMPARE(trimise.at(4).toObject(), (QJsonObject{{u"id"_s, 9006}, {u"total"_s, 5}, {u"nemotivate"_s, 0},
                                                       {u"data_abandon"_s, u"2026-11-09"_s}}));
        QStringList dupa;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            dupa.append(r.action);
        // After the save the rows are read again, then the months, whose chips show counts and
        // locks.
        QCOMPARE(dupa, (QStringList{u"ajpis_salveaza"_s, u"ajpis_elevi"_s, u"ajpis_luni"_s}));
        // One child was locked from the start and two were locked just now. The reload also drops
        // the edits of the two refused rows, so no row counts as modified.
        QCOMPARE(e->model().lista().blocate(), 3);
        QVERIFY(e->model().lista().modificate().isEmpty());
        QCOMPARE(e->findChild<QLabel *>(u"numarCopii"_s)->text(), u"7 copii · 3 blocați de inspectorat"_s);
        QCOMPARE(e->model().index(randCuId(*e, 9006), AjpisModel::DataAbandon).data().toString(), u"09.11.2026"_s);
    }

    // A refused save keeps what was typed and shows the server's message in red.
    void refusedSaveKeepsTheTypedValues()
    {
        auto e = deschide();
        tasteazaAjpis(campAjpis(*e, randCuId(*e, 9001), AjpisModel::Total), u"4"_s);
        m_demo.server.injectFault(u"ajpis_salveaza"_s, fault(403, R"({"success":false,"message":"Lista este închisă."})"));
        e->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(textBandaAjpis(*e), u"Lista este închisă."_s);
        QVERIFY(!e->stare().mesajSucces && !e->stare().ocupat);
        QCOMPARE(e->model().lista().editare(9001).total, u"4"_s);
        // The edits survive, so the button stays enabled and the same save can be tried again.
        QVERIFY(e->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
    }

    // A reply of a shape the screen cannot read ("data" a list) is a failure like any other:
    // shown, and the screen no longer busy.
    void anUnreadableReplyIsShownAndEndsTheWait_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("months") << u"ajpis_luni"_s;
        QTest::newRow("save") << u"ajpis_salveaza"_s;
        QTest::newRow("catalogue") << u"ajpis_din_catalog"_s;
    }
    void anUnreadableReplyIsShownAndEndsTheWait()
    {
        QFETCH(QString, action);
        const QString asteptat = u"Răspuns invalid de la server: \"data\" nu este un obiect"_s;
        const QByteArray lista = R"({"success":true,"data":[]})";
        // The months are requested while the screen opens, so this fault must be in place
        // beforehand. The other two requests are sent by a button, and their fault is injected
        // once the screen is idle.
        if (action == u"ajpis_luni") {
            m_demo.server.injectFault(action, fault(200, lista));
            auto e = deschide();
            QCOMPARE(e->stare().eroare, asteptat);
            QVERIFY(e->findChild<QLabel *>(u"textEroare"_s)->isVisible());
            QVERIFY(!e->stare().loading && !e->stare().ocupat);
            return;
        }
        auto e = deschide();
        // The edit serves both remaining rows: it enables the save button, and it shows that
        // neither failure loses typed values.
        tasteazaAjpis(campAjpis(*e, randCuId(*e, 9001), AjpisModel::Total), u"4"_s);
        m_demo.server.injectFault(action, fault(200, lista));
        const QString buton = action == u"ajpis_salveaza" ? u"salveaza"_s : u"preiaCatalog"_s;
        QTest::mouseClick(e->findChild<QPushButton *>(buton), Qt::LeftButton);
        QTRY_COMPARE(textBandaAjpis(*e), asteptat);
        QVERIFY(!e->stare().ocupat && !e->stare().mesajSucces);
        QCOMPARE(e->model().lista().editare(9001).total, u"4"_s);
        QVERIFY(e->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
    }

    // The catalogue fills the open rows it knows (the locked one and dates untouched), sends nothing.
    void catalogueFillsOpenRows()
    {
        auto e = deschide();
        // A date is set first to show that filling in the counts leaves it alone.
        QVERIFY(alegeDataAjpis(*e, randCuId(*e, 9001), QDate(2026, 11, 2)));
        e->findChild<QPushButton *>(u"preiaCatalog"_s)->click();
        QTRY_VERIFY(!e->stare().mesaj.isEmpty() && !e->stare().ocupat);
        // The numbers add up to the seven children: five filled, one not found in the catalogue,
        // and the locked one, which the message does not mention.
        QCOMPARE(textBandaAjpis(*e),
                 u"Am completat absențele din catalog (01.11.2026 – 30.11.2026) pentru 5 copii; 1 copil nu este în "
                 u"catalogul unității și rămân de completat de mână. Verificați și apăsați „Salvează\"."_s);
        QCOMPARE(m_demo.server.count(u"ajpis_salveaza"_s), 0);
        // The catalogue's absences of November, the teacher's and those the form tutor excuses alike.
        QCOMPARE(e->model().lista().editare(9001).total, u"5"_s);
        QCOMPARE(e->model().lista().editare(9001).dataAbandon, u"2026-11-02"_s);
        QCOMPARE(e->model().lista().editare(9003).total, u"4"_s);
        QCOMPARE(campAjpis(*e, randCuId(*e, 9002), AjpisModel::Nemotivate)->text(), u"2"_s);
        // 9001 has both a date and new counts yet is counted once, because the button counts rows
        // and not fields.
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează (5)"_s);

        m_demo.server.injectFault(u"ajpis_din_catalog"_s, fault(200, R"({"success":true,"data":{"randuri":[]}})"));
        e->findChild<QPushButton *>(u"preiaCatalog"_s)->click();
        // The earlier message is still in the band when the button is pressed, so the test waits
        // for the text itself. Finding nobody is reported as a success, since the server answered
        // properly.
        QTRY_COMPARE(textBandaAjpis(*e),
                     u"Niciun copil din listă nu a fost găsit în catalogul unității pentru această lună."_s);
        QVERIFY(e->stare().mesajSucces);
    }

    // The date field: empty until a day is picked; the clear mark drops it; a cancelled
    // calendar changes nothing; a locked row has no calendar.
    void dateIsPickedAndCleared()
    {
        auto e = deschide();
        const int r = randCuId(*e, 9004);
        QVERIFY(e->model().index(r, AjpisModel::DataAbandon).data().toString().isEmpty());
        QVERIFY(alegeDataAjpis(*e, r, QDate(2026, 11, 5)));
        QCOMPARE(e->model().lista().editare(9004).dataAbandon, u"2026-11-05"_s);
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează (1)"_s);
        saveScreenshot(e.get(), u"ajpis_data_aleasa"_s);
        // The clear mark at the field's end.
        const QRect celula = celulaDataAjpis(*e, r);
        // 20 pixels from the right edge lies inside the 40 that alegeDataAjpis() keeps away from,
        // so this click meets the mark and not the date.
        QTest::mouseClick(e->tabel()->viewport(), Qt::LeftButton, {}, QPoint(celula.right() - 20, celula.center().y()));
        QVERIFY(e->model().lista().editare(9004).dataAbandon.isEmpty());
        // Clearing returns the row to its stored empty date, so it stops counting as modified.
        QCOMPARE(e->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        QVERIFY(!e->findChild<kit::DialogData *>(u"alegeData"_s));
        // Without a day the same mark opens the calendar; Escape leaves the row as it was.
        QTest::mouseClick(e->tabel()->viewport(), Qt::LeftButton, {}, QPoint(celula.right() - 20, celula.center().y()));
        QTableView *zile = zileCalendarAjpis(*e);
        QVERIFY(zile);
        QTest::keyClick(zile, Qt::Key_Escape);
        QTRY_VERIFY(!e->findChild<kit::DialogData *>(u"alegeData"_s));
        QVERIFY(e->model().lista().editare(9004).dataAbandon.isEmpty());
        // A locked row opens no calendar.
        QTest::mouseClick(e->tabel()->viewport(), Qt::LeftButton, {}, celulaDataAjpis(*e, randCuId(*e, 9003)).center());
        QVERIFY(!e->findChild<kit::DialogData *>(u"alegeData"_s));
    }

    // With edits, another month, another year or the bar's back ask first; only
    // "Renunț la modificări" goes on.
    void leaveGuard_data()
    {
        QTest::addColumn<QString>("cum");
        QTest::newRow("month") << u"luna"_s;
        QTest::newRow("year") << u"an"_s;
        QTest::newRow("back") << u"inapoi"_s;
    }
    void leaveGuard()
    {
        QFETCH(QString, cum);
        // Builds a history of two places, so that a confirmed "back" has "/meniu" to return to and
        // a refused one can be seen to stay on "/grup-isj".
        routerProvider().go(u"/meniu"_s);
        routerProvider().push(u"/grup-isj"_s);
        auto e = deschide();
        tasteazaAjpis(campAjpis(*e, randCuId(*e, 9001), AjpisModel::Total), u"7"_s);
        // The same departure is made twice, first refused and then confirmed, so it is kept in one
        // place.
        const auto pleaca = [&] {
            if (cum == u"luna")
                chipAjpis(e.get(), 10)->click();
            else if (cum == u"an") {
                auto *ani = e->findChild<QComboBox *>(u"ani"_s);
                // activated() is the signal of a choice made by a person; setCurrentIndex() would
                // not send it. findData() turns the year's id into its position in the list.
                Q_EMIT ani->activated(ani->findData(4));
            } else
                e->findChild<QToolButton *>(u"appBarInapoi"_s)->click();
        };
        pleaca();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(e.get(), u"ajpisNesalvate"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->windowTitle(), u"Modificări nesalvate"_s);
        QCOMPARE(intrebare->text(), u"Ați modificat 1 rând care nu sunt salvate. Renunțați la ele?"_s);
        QCOMPARE(intrebare->findChild<QAbstractButton *>(u"anuleaza"_s)->text(), u"Rămân aici"_s);
        intrebare->findChild<QAbstractButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!intrebare || !intrebare->isVisible());
        // Staying must undo nothing and load nothing: year, month, checked chip, typed value and
        // route are as before, and the rows were requested only once, at opening.
        QCOMPARE(e->stare().anSelectat, 5);
        QCOMPARE(e->stare().lunaSelectata, 11);
        QCOMPARE(e->findChild<QComboBox *>(u"ani"_s)->currentData().toInt(), 5);
        QVERIFY(chipAjpis(e.get(), 11)->isChecked());
        QCOMPARE(e->model().lista().editare(9001).total, u"7"_s);
        QCOMPARE(routerProvider().location(), u"/grup-isj"_s);
        QCOMPARE(m_demo.server.count(u"ajpis_elevi"_s), 1);

        pleaca();
        intrebare = test_fixture::dialogDeschis<QMessageBox>(e.get(), u"ajpisNesalvate"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->findChild<QAbstractButton *>(u"confirma"_s)->text(), u"Renunț la modificări"_s);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        // Going back leaves by the router and loads no rows, so the checks on a second request do
        // not apply to it.
        if (cum == u"inapoi") {
            QTRY_COMPARE(routerProvider().location(), u"/meniu"_s);
            return;
        }
        QTRY_VERIFY(m_demo.server.count(u"ajpis_elevi"_s) == 2 && !e->stare().ocupat);
        // Another year brings its own month, 4 with 6, while another month keeps the year, 5 with
        // 10.
        QCOMPARE(e->stare().anSelectat, cum == u"an" ? 4 : 5);
        QCOMPARE(e->stare().lunaSelectata, cum == u"an" ? 6 : 10);
        QVERIFY(e->model().lista().modificate().isEmpty());
    }

    // Without edits nothing is asked; the selected chip does nothing even with edits.
    void noQuestionWithoutEdits()
    {
        auto e = deschide();
        tasteazaAjpis(campAjpis(*e, randCuId(*e, 9001), AjpisModel::Total), u"7"_s);
        chipAjpis(e.get(), 11)->click();
        // A click on a checkable button could uncheck it; the selected month's chip has to stay
        // checked.
        QVERIFY(chipAjpis(e.get(), 11)->isChecked());
        QVERIFY(!e->findChild<QMessageBox *>(u"ajpisNesalvate"_s));
        QCOMPARE(m_demo.server.count(u"ajpis_elevi"_s), 1);
        // Zero is the stored value, so typing it removes the edit and the next chip is followed
        // without a question.
        tasteazaAjpis(campAjpis(*e, randCuId(*e, 9001), AjpisModel::Total), u"0"_s);
        chipAjpis(e.get(), 10)->click();
        QTRY_VERIFY(e->stare().lunaSelectata == 10 && !e->stare().ocupat);
        QVERIFY(!e->findChild<QMessageBox *>(u"ajpisNesalvate"_s));
    }

    // A month's rows that arrive after another month was chosen are dropped.
    void lateRowsOfAnEarlierChoiceAreDropped()
    {
        auto e = deschide();
        // The delayed answer is taken by the October request below. The November request that
        // follows gets the normal rows and arrives first.
        m_demo.server.injectFault(
            u"ajpis_elevi"_s,
            fault(200, R"({"success":true,"data":{"elevi":[{"id":1,"nume":"TARZIU","total":0,"nemotivate":0}]}})", 800));
        chipAjpis(e.get(), 10)->click();
        // Only the chosen month is awaited here. Waiting for the screen to be idle would let the
        // late reply in before November is chosen again.
        QTRY_VERIFY(e->stare().lunaSelectata == 10);
        QPushButton *noiembrie = nullptr;
        QTRY_VERIFY((noiembrie = chipAjpis(e.get(), 11)));   // the chips are shown again one pass later
        noiembrie->click();
        // Without this wait the checks could pass before the late reply had arrived, and would
        // prove nothing about dropping it.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!e->stare().ocupat);
        QCOMPARE(e->stare().lunaSelectata, 11);
        // Seven rows are November's own; the late reply would have left a single one.
        QCOMPARE(e->model().lista().randuri().size(), 7);
    }

    // The search numbers the shown rows from 1; printing and exporting take every row.
    void searchPrintAndExport()
    {
        QTemporaryDir acasa;
        // The folder is created on purpose, because a missing Downloads is a separate case tested
        // further down.
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        auto e = deschide();
        QTest::keyClicks(e->findChild<QLineEdit *>(u"cautare"_s), u"a vi-a"_s);
        QCOMPARE(e->tabel()->model()->rowCount(), 3);
        QCOMPARE(e->model().index(0, AjpisModel::Nr).data().toString(), u"1"_s);
        QCOMPARE(e->model().index(0, AjpisModel::Nume).data().toString(), u"ȚURCANU"_s);
        // The field opens on a filtered row, but nothing is typed, so there is no edit to block
        // printing.
        QVERIFY(campAjpis(*e, 0, AjpisModel::Total));

        e->findChild<QPushButton *>(u"tiparire"_s)->click();
        QCOMPARE(m_tipar.jobs.size(), 1);
        QCOMPARE(m_tipar.jobs.first().name, u"AJPIS_noiembrie_5"_s);
        QCOMPARE(platform::pdfPageCount(m_tipar.jobs.first().pdf), 1);

        // Three rows are shown, yet the message must speak of all seven.
        const QString salvat = u"Excel salvat în Descărcări: AJPIS_noiembrie_5.xlsx (7 copii)."_s;
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        QCOMPARE(textBandaAjpis(*e), salvat);
        QVERIFY(e->stare().mesajSucces);
        QVERIFY(e->findChildren<kit::SnackBar *>().isEmpty());
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/AJPIS_noiembrie_5.xlsx"_s);
        QCOMPARE(m_deschise, QStringList{cale});
        const platform::XlsxSheetData foaie = platform::XlsxReader::fromFile(cale).readSheet(u"AJPIS"_s);
        // Eight rows are the heading and seven children. Rows count from zero, so row 7 is the
        // last child, and its first column holds the number 7.
        QCOMPARE(foaie.rows.size(), 8);
        QCOMPARE(foaie.cell(7, 0).toInteger(), 7);
        saveScreenshot(e.get(), u"ajpis_export"_s);

        // A folder where the workbook goes: the write fails, the band says so, nothing is opened.
        QVERIFY(QFile::remove(cale));
        QVERIFY(QDir().mkpath(cale));
        m_deschise.clear();
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        QVERIFY(!e->stare().mesajSucces);
        QVERIFY2(textBandaAjpis(*e).startsWith(u"Fișierul Excel nu s-a putut salva: "_s), qPrintable(textBandaAjpis(*e)));
        QVERIFY(m_deschise.isEmpty());
        QVERIFY(QFileInfo(cale).isDir());

        // A file no program opens is saved, and told so with its folder.
        QVERIFY(QDir(cale).removeRecursively());
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        // The recording opener is put back right after the click, before any check that could
        // leave the test early and keep the refusing one installed.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
        QCOMPARE(textBandaAjpis(*e), salvat);
        QCOMPARE(test_fixture::ultimulSnack(e.get()), platform::notOpenedMessage(cale));
        QVERIFY(QFileInfo(cale).isFile());

        // A second export replaces the same file; without Downloads it goes to the owner-only
        // temporary folder under the same words.
        QVERIFY(QDir(QDir(acasa.path()).filePath(u"Downloads"_s)).removeRecursively());
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportExcel"_s), Qt::LeftButton);
        QVERIFY(e->stare().mesajSucces);
        QCOMPARE(textBandaAjpis(*e), salvat);
        QVERIFY(QFileInfo::exists(QDir(platform::privateTemporaryFolder()).filePath(u"AJPIS_noiembrie_5.xlsx"_s)));

        platform::setUserFoldersRootForTests(std::nullopt);

        // Unsaved edits block both documents.
        tasteazaAjpis(campAjpis(*e, 0, AjpisModel::Total), u"9"_s);
        e->findChild<QPushButton *>(u"tiparire"_s)->click();
        QCOMPARE(textBandaAjpis(*e), u"Salvați modificările înainte de tipărire."_s);
        e->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QCOMPARE(textBandaAjpis(*e), u"Salvați modificările înainte de export."_s);
        QCOMPARE(m_tipar.jobs.size(), 1);

        // The letters are added to the search text already typed, which leaves no child matching.
        QTest::keyClicks(e->findChild<QLineEdit *>(u"cautare"_s), u"zzz"_s);
        QCOMPARE(e->findChild<QLabel *>(u"golTabel"_s)->text(), u"Niciun copil nu corespunde căutării."_s);
        QVERIFY(e->findChild<QLabel *>(u"golTabel"_s)->isVisible());
    }
};

// Supplies main() with an application object and runs the private slots. The class with Q_OBJECT
// is declared in this .cpp, so its moc code has to be included after it.
QTEST_MAIN(TstAjpisScreen)
#include "tst_ajpis_screen.moc"
