/*
 * Drives a live reports panel with simulated mouse and key events and checks what the user sees,
 * what the panel reports back and what reaches the demo server. One login serves the whole run,
 * while the server's faults, its request log and the recorded callbacks are emptied before each
 * test. A test usually opens the panel through deschide, waits for the report with incarcat, then
 * acts on the viewer, its table or the norm dialog. Since loads, redraws and dialogs finish on
 * later turns of the event loop, their effects are awaited with the QTRY macros before dependent
 * checks run.
 */
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_rapoarte.h"
#include "support/cale_nescrisa.h"
#include "support/demo_fixture.h"
#include "support/font_test.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/butoane_tabel.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_raport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

QString snackRapoarte(QWidget *host)
{
    // Searched from the top window, so any widget inside it can be passed, the viewer as well as
    // the host. The cancelled export relies on an empty text when no bar is there.
    return test_fixture::ultimulSnack(host->window());
}

// The catalogue entries shown, by key, with whether each is marked as chosen.
QStringList intrariRapoarte(QWidget *panel)
{
    QStringList out;
    // The cards come in the order of the object tree, and the tests lean on it: they take first()
    // and last() as the top and bottom entries of the list.
    for (kit::CardClic *c : panel->findChildren<kit::CardClic *>()) {
        // Visibility is asked relative to the panel, so the answer doesn't depend on the window
        // being shown. The prefix "raport_" has 7 characters, hence mid(7): a chosen
        // "raport_c_norme_mici" comes out as "c_norme_mici*".
        if (c->isVisibleTo(panel) && c->objectName().startsWith(u"raport_"_s))
            out.append(c->objectName().mid(7) + (c->property("ales").toBool() ? u"*"_s : QString()));
    }
    return out;
}

// A click on a table's cell, as the pointer makes it.
void clicCelula(QTableView *t, int rand, int coloana)
{
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // table. The column is the model's, which counts the leading button column: "Normă" is 4 here
    // but 3 for textCelula and textCap.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(rand, coloana)).center());
}

// A click on a table's heading section.
void clicCap(QTableView *t, int coloana)
{
    QHeaderView *cap = t->horizontalHeader();
    // The section's viewport position takes horizontal scrolling into account. The middle of the
    // section is clicked because a press near its edge could be taken for a resize.
    QTest::mouseClick(cap->viewport(), Qt::LeftButton, {},
                      QPoint(cap->sectionViewportPosition(coloana) + cap->sectionSize(coloana) / 2, cap->height() / 2));
}

// The norm dialog that a row opened: the CNP it asked for, then closed by its button.
QString cnpDialogInchis(QWidget *viz, demo::DemoServer &server)
{
    auto *d = test_fixture::dialogDeschis<_DetaliuNormaDialog>(viz, u"_DetaliuNormaDialog"_s);
    // Without a dialog the empty result fails the caller's comparison with the expected CNP.
    if (!d)
        return {};
    // The QTRY macros leave with a bare return, which a function returning QString can't contain,
    // so the wait sits in a void lambda. A timeout is recorded as a failure but doesn't stop this
    // function. Either outcome of the load ends the wait.
    [&] { QTRY_VERIFY(d->stare().catedre || !d->stare().eroare.isEmpty()); }();
    // Read only after the dialog has its answer, when the request is certain to be in the server's
    // log.
    const QString cnp = server.last(u"mru_raport_detaliu"_s).query.queryItemValue(u"cnp"_s);
    QTest::mouseClick(d->findChild<QToolButton *>(u"inchideDetaliu"_s), Qt::LeftButton);
    // Waits until the dialog has left the object tree, so that a later search under the viewer
    // can't find this one again.
    [&] { QTRY_VERIFY(!viz->findChild<_DetaliuNormaDialog *>()); }();
    return cnp;
}

} // namespace

// The HR reports panel hosted in a plain widget against the stand-in: the catalogue's groups,
// the viewer's threshold, search, sort and cells, the norm breakdown and the workbook export.
class TstMruRapoartePanel : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Stands in for the file dialogs: pathAnswers holds the paths to give back, requests records
    // what was asked. It is lent by pointer to the screen's code for the whole run.
    platform::FakeFileDialogs m_dialoguri;
    // Receives the exported workbooks and is deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
    // Owns the panel and everything under it, so resetting it tears down the whole screen.
    std::unique_ptr<QWidget> m_gazda;
    // Report keys passed to onRaportAles, in order and with repeats, so a second choice of the
    // same report shows as a second entry.
    QStringList m_alese;
    // Unit ids passed to onDeschideUnitatea, in order and with repeats, whether they came from the
    // table or from the norm dialog.
    QList<int> m_unitati;

    // Builds a new host with the panel in it and shows it at once, as the clicks and focus checks
    // need laid out, visible widgets. With nullopt no report is chosen at the start; with a key
    // the panel opens that report directly.
    MruRapoartePanel *deschide(std::optional<QString> initial)
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(1400, 800);
        auto *l = new QVBoxLayout(m_gazda.get());
        MruRapoartePanel::Intrari in;
        // The year's id is seen again in the viewer's object name ("cadre_varsta-5"), its label in
        // the export's subtitle and suggested file name.
        in.idAn = 5;
        in.anEticheta = u"2025/2026"_s;
        in.raportInitial = std::move(initial);
        in.onRaportAles = [this](const QString &k) { m_alese.append(k); };
        in.onDeschideUnitatea = [this](int id) { m_unitati.append(id); };
        auto *panel = new MruRapoartePanel(std::move(in), m_gazda.get());
        l->addWidget(panel);
        m_gazda->show();
        return panel;
    }
    // Waits for a viewer that is no longer loading. A load that ended in an error satisfies it
    // too, so tests of failures look at stare().eroare themselves. The lambda is there for the
    // same reason as in cnpDialogInchis.
    _RaportVizualizare *incarcat(MruRapoartePanel *panel)
    {
        [&] { QTRY_VERIFY(panel->vizualizare() && !panel->vizualizare()->stare().incarca); }();
        return panel->vizualizare();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every later request runs in this session, so a failed login stops the run here.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        mru_lucrari::setDialoguriPentruTeste(&m_dialoguri);
        // Reports success without opening anything, so no desktop application starts during the
        // tests.
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
    }
    void cleanupTestCase()
    {
        // The dialogs object is a member of this class; the global pointer to it must be gone
        // before the object is.
        mru_lucrari::setDialoguriPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
    }
    void init()
    {
        // The server outlives each test. A fault left over would break the next one, and an old
        // log would falsify last() and count().
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
        m_alese.clear();
        m_unitati.clear();
    }
    // Qt Test runs this after a failed test as well, so no panel, dialog or message bar is carried
    // into the next one.
    void cleanup() { m_gazda.reset(); }

    void listsTheTwoGroupsOnly()
    {
        MruRapoartePanel *panel = deschide(std::nullopt);
        // Five entries arrive but only four are listed: the panel shows just the entries of its
        // two groups.
        QTRY_COMPARE(panel->stare().catalog.size(), 5);
        QTRY_COMPARE(intrariRapoarte(panel),
                     (QStringList{u"cadre_varsta"_s, u"norme_cadre"_s, u"c_norme_mici"_s, u"c_plan_cadru"_s}));
        QCOMPARE(test_fixture::texte(panel, u"titluGrup"_s),
                 (QStringList{u"Rapoarte diverse"_s, u"Rapoarte de control"_s}));
        QVERIFY(test_fixture::texte(panel, u"textGol"_s).contains(u"Alegeți un raport din listă."_s));
        // The control report's title is set apart by its colour, looked up in the style sheet of
        // the label inside its card.
        QLabel *rosu = panel->findChild<kit::CardClic *>(u"raport_c_norme_mici"_s)->findChild<QLabel *>(u"titluRaport"_s);
        QVERIFY(rosu->styleSheet().contains(u"#D32F2F"_s));
        saveScreenshot(m_gazda.get(), u"mru_rapoarte_catalog"_s);
    }

    void aRememberedKeyTheCatalogueLacksStillOpens()
    {
        MruRapoartePanel *panel = deschide(u"vechi"_s);
        QTRY_VERIFY(!panel->stare().catalog.isEmpty());
        // The key is sent to the server as it is, and the refusal appears in the viewer rather
        // than in the list.
        QTRY_VERIFY(panel->vizualizare() && panel->vizualizare()->stare().eroare);
        // A "*" anywhere in the joined keys would mean that some card is marked as chosen.
        QVERIFY(!intrariRapoarte(panel).join(u' ').contains(u'*'));
        QCOMPARE(m_demo.server.last(u"mru_raport"_s).query.queryItemValue(u"raport"_s), u"vechi"_s);
    }

    void aCatalogueFailureShowsOnlyItsText()
    {
        // The HTTP status is 200, so the failure is recognised by "success": false in the body.
        // The "Exception: " prefix is dropped before display: "Exception: Căzut." becomes
        // "Căzut.".
        m_demo.server.injectFault(u"mru_rapoarte"_s, fault(200, R"({"success":false,"message":"Exception: Căzut."})"));
        MruRapoartePanel *panel = deschide(std::nullopt);
        QTRY_COMPARE(panel->stare().eroare, u"Căzut."_s);
        QTRY_COMPARE(test_fixture::texte(panel, u"eroare"_s), QStringList{u"Căzut."_s});
        // A failed catalogue has no retry button, unlike a failed report, whose viewer offers one.
        QVERIFY(!panel->findChild<QPushButton *>(u"reincearca"_s));
    }

    void choosingAgainTellsButDoesNotReload()
    {
        MruRapoartePanel *panel = deschide(std::nullopt);
        QTRY_VERIFY(panel->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s));
        QTest::mouseClick(panel->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s), Qt::LeftButton);
        _RaportVizualizare *viz = incarcat(panel);
        // The viewer's name joins the report key and the year id.
        QCOMPARE(viz->objectName(), u"cadre_varsta-5"_s);
        // The viewer's title: bold, 16 px.
        QCOMPARE(test_fixture::diferaDeMarime(viz->findChild<QLabel *>(u"titluRaport"_s), 16, QFont::Bold), QString());
        QTRY_COMPARE(intrariRapoarte(panel).first(), u"cadre_varsta*"_s);
        QTest::mouseClick(panel->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s), Qt::LeftButton);
        // The callback hears both clicks, even though the second changes nothing on screen.
        QCOMPARE(m_alese, (QStringList{u"cadre_varsta"_s, u"cadre_varsta"_s}));
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // The same viewer object with its load count still at 1 shows that the second click
        // neither rebuilt it nor fetched again.
        QCOMPARE(panel->vizualizare(), viz);
        QCOMPARE(viz->incarcari(), 1);
    }

    // Choosing redraws the list: it stays scrolled where it was, and the keyboard stays on the
    // entry it chose, by mouse or by Tab and Enter or Space.
    void choosingKeepsTheListsPlaceAndFocus()
    {
        MruRapoartePanel *panel = deschide(std::nullopt);
        // At 220 px the four cards don't fit, which gives the list something to scroll.
        m_gazda->resize(1000, 220);
        QTRY_VERIFY(panel->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s));
        // Fetched anew at each use, because a choice replaces the scroll area and a kept pointer
        // would go stale.
        const auto lista = [panel] { return panel->findChild<QScrollArea *>(u"_lista"_s); };
        // The window's own focus widget is used, as it is known even while the window isn't
        // active.
        const auto focus = [this] { return m_gazda->window()->focusWidget(); };
        QTest::mouseClick(panel->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s), Qt::LeftButton);
        QTRY_COMPARE(intrariRapoarte(panel).first(), u"cadre_varsta*"_s);
        QTRY_VERIFY(focus() && focus()->objectName() == u"raport_cadre_varsta"_s);
        QVERIFY(lista()->isAncestorOf(focus()));
        // Down the list by Tab: it scrolls to the last entry, which Space then chooses.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        // Three Tabs lead from the first of the four cards to the last.
        QCOMPARE(focus()->objectName(), u"raport_c_plan_cadru"_s);
        // Noted after the Tabs, which did the scrolling, and before the choice, which must
        // preserve it.
        const int derulat = lista()->verticalScrollBar()->value();
        QVERIFY(derulat > 0);
        QScrollArea *veche = lista();
        QTest::keyClick(focus(), Qt::Key_Space);
        // The old list already satisfies the scroll and focus checks below, so they would prove
        // nothing until the new one has taken its place.
        QTRY_VERIFY(lista() != veche);
        QTRY_COMPARE(intrariRapoarte(panel).last(), u"c_plan_cadru*"_s);
        QTRY_COMPARE(lista()->verticalScrollBar()->value(), derulat);
        QTRY_VERIFY(focus() && focus()->objectName() == u"raport_c_plan_cadru"_s);
        QVERIFY(lista()->isAncestorOf(focus()));
        QCOMPARE(m_alese, (QStringList{u"cadre_varsta"_s, u"c_plan_cadru"_s}));
        // Back up by Shift+Tab and Enter: the same.
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus()->objectName(), u"raport_c_norme_mici"_s);
        // Noted again, since Shift+Tab may itself have scrolled the list.
        const int derulat2 = lista()->verticalScrollBar()->value();
        QTest::keyClick(focus(), Qt::Key_Return);
        QTRY_COMPARE(m_alese.size(), 3);
        QTRY_VERIFY(intrariRapoarte(panel).contains(u"c_norme_mici*"_s));
        QTRY_VERIFY(focus() && focus()->objectName() == u"raport_c_norme_mici"_s && lista()->isAncestorOf(focus()));
        QCOMPARE(lista()->verticalScrollBar()->value(), derulat2);
    }

    void theThresholdFiltersFromItsDefault()
    {
        MruRapoartePanel *panel = deschide(u"c_norme_mici"_s);
        _RaportVizualizare *viz = incarcat(panel);
        QLineEdit *prag = viz->findChild<QLineEdit *>(u"pragRaport"_s);
        QVERIFY(prag);
        // The default comes with the report and is shown with a decimal comma. The limit is
        // inclusive: the export test finds a norm of exactly 0.5 among the rows kept.
        QCOMPARE(prag->text(), u"0,5"_s);
        // 1.25 over, "n/a" not a number: two of four.
        QCOMPARE(viz->_vizibile().size(), 2);
        QCOMPARE(test_fixture::texte(viz, u"numarRanduri"_s), QStringList{u"2 din 4 rânduri"_s});
        prag->setText(u"2,5"_s);
        // At 2.5 the row with 1.25 comes in as well; "n/a" stays out as long as there is a
        // threshold.
        QCOMPARE(viz->_vizibile().size(), 3);
        prag->clear();
        // An empty field removes the threshold altogether, so even "n/a" is listed: nullopt, not
        // zero.
        QCOMPARE(viz->_vizibile().size(), 4);
        QCOMPARE(viz->stare().filtru.valoarePrag, std::nullopt);
        // The search and the sort survive a reload; the threshold returns to its default.
        viz->cauta(u"stefan"_s);
        viz->_cap(u"norma"_s);
        QTest::mouseClick(viz->findChild<QToolButton *>(u"recalculeaza"_s), Qt::LeftButton);
        // The count is awaited first: the loading flag is also down before the reload begins, so
        // on its own it could pass too early.
        QTRY_COMPARE(viz->incarcari(), 2);
        QTRY_VERIFY(!viz->stare().incarca);
        QCOMPARE(viz->stare().filtru.cautare, u"stefan"_s);
        QCOMPARE(viz->stare().filtru.sortare, u"norma"_s);
        QCOMPARE(viz->stare().filtru.valoarePrag, 0.5);
        saveScreenshot(m_gazda.get(), u"mru_rapoarte_prag"_s);
    }

    void cellsTooltipsAndTheUnitButton()
    {
        MruRapoartePanel *panel = deschide(u"norme_cadre"_s);
        _RaportVizualizare *viz = incarcat(panel);
        kit::TabelRaport *t = viz->tabel();
        QVERIFY(t);
        // Columns: nume, cnp, unitate, norma, ore, data_decizie.
        QCOMPARE(t->textCelula(0, 3), u"1,25"_s);
        QCOMPARE(t->textCelula(1, 3), u"0,4444"_s);
        QCOMPARE(t->textCelula(2, 3), u"n/a"_s);
        QCOMPARE(t->textCelula(1, 5), u"03.09.2025"_s);
        // Only long text gets a tooltip: the unit in row 0 has none, the one in row 1 exceeds
        // kLungTooltip.
        QCOMPARE(t->tooltipCelula(0, 2), QString());
        QVERIFY(t->tooltipCelula(1, 2).size() > kit::TabelRaport::kLungTooltip);
        QCOMPARE(t->unitateRand(0), 101);
        QCOMPARE(t->unitateRand(3), std::nullopt);
        // The unit's button: its tooltip and the name a screen reader reads, only where a unit is.
        QAccessibleInterface *acc = QAccessible::queryAccessibleInterface(t);
        QVERIFY(acc && acc->tableInterface());
        for (int r : {0, 3}) {
            const QString asteptat = r == 0 ? u"Deschide încadrarea unității"_s : QString();
            QCOMPARE(t->model()->index(r, 0).data(Qt::ToolTipRole).toString(), asteptat);
            QCOMPARE(acc->tableInterface()->cellAt(r, 0)->text(QAccessible::Name), asteptat);
        }
        // Without a unit the first cell is the row's like the others: its norm opens.
        clicCelula(t, 3, 0);
        QCOMPARE(cnpDialogInchis(viz, m_demo.server), u"1810202040046"_s);
        QVERIFY(m_unitati.isEmpty());
        clicCelula(t, 0, 0);
        // The same column in a row with a unit opens that unit, and no norm dialog with it.
        QCOMPARE(m_unitati, QList<int>{101});
        QVERIFY(!viz->findChild<_DetaliuNormaDialog *>());
        // A click on "Normă" sorts descending first, "n/a" last; a second one ascending.
        clicCap(t, 4);
        // Model column 4 is data column 3, "Normă", so the sort key is "norma" and the arrow
        // appears in textCap(3).
        QCOMPARE(viz->stare().filtru.sortare, u"norma"_s);
        QCOMPARE(t->textCap(3), u"Normă ↓"_s);
        QCOMPARE(t->textCelula(0, 3), u"1,25"_s);
        QCOMPARE(t->textCelula(3, 3), u"n/a"_s);
        clicCap(t, 4);
        QCOMPARE(t->textCap(3), u"Normă ↑"_s);
        // Ascending is the full reverse of descending, so "n/a" moves from the last row to the
        // first.
        QCOMPARE(t->textCelula(0, 3), u"n/a"_s);
        // The leading column's heading sorts nothing.
        clicCap(t, 0);
        QCOMPARE(t->textCap(3), u"Normă ↑"_s);
        saveScreenshot(m_gazda.get(), u"mru_rapoarte_tabel"_s);
    }

    // Tab reaches the table; the arrows move the current cell, Enter on the unit's cell or
    // Space opens the unit, Enter on a person opens the norm, Ctrl+Enter sorts by the column.
    void theTableWorksFromTheKeyboard()
    {
        MruRapoartePanel *panel = deschide(u"norme_cadre"_s);
        _RaportVizualizare *viz = incarcat(panel);
        kit::TabelRaport *t = viz->tabel();
        QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(t->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The click gives the Tab key a known starting point.
        QTest::mouseClick(viz->findChild<QLineEdit *>(u"cautaRaport"_s), Qt::LeftButton);
        // Stops at the table, and after eight Tabs at the latest, so a table that can't be reached
        // fails the next check instead of looping forever.
        for (int i = 0; i < 8 && !t->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(t->hasFocus());
        QCOMPARE(t->currentIndex(), t->model()->index(0, 0));
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(m_unitati, QList<int>{101});
        QTest::keyClick(t, Qt::Key_Down);
        // The marked row follows the current cell.
        QCOMPARE(t->randMarcat(), 1);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(m_unitati, (QList<int>{101, 103}));
        // The last person has no unit: Space presses nothing, Enter opens that row's norm.
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Home);
        // Ctrl+End goes to the last cell of the last row and Home back to its first column, the
        // unit's cell of a row without a unit.
        QCOMPARE(t->currentIndex(), t->model()->index(3, 0));
        QTest::keyClick(t, Qt::Key_Space);
        QVERIFY(!viz->findChild<_DetaliuNormaDialog *>());
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(cnpDialogInchis(viz, m_demo.server), u"1810202040046"_s);
        QCOMPARE(m_unitati.size(), 2);
        // The table keeps its window's focus (the test platform leaves no window active).
        QCOMPARE(t->window()->focusWidget(), t);
        // hasFocus() is true only in an active window, so the window is activated before the focus
        // is checked again.
        t->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t->window()));
        QVERIFY(t->hasFocus());
        // Ctrl+Enter on "Normă" sorts it, descending first, then ascending; the place stays.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(viz->stare().filtru.sortare, u"norma"_s);
        QCOMPARE(t->textCap(3), u"Normă ↓"_s);
        QTest::keyClick(t, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(t->textCap(3), u"Normă ↑"_s);
        QVERIFY(t->hasFocus());
        // Four steps right from (3, 0) give (3, 4). Sorting moves the rows but the current cell
        // keeps its position, so it may now stand on another person.
        QCOMPARE(t->currentIndex(), t->model()->index(3, 4));
        QVERIFY(!viz->findChild<_DetaliuNormaDialog *>());
        // Enter on a person's cell: the norm of that row (sorted ascending, "n/a" first).
        QTest::keyClick(t, Qt::Key_Up);
        // Together with the step before and the one after, this leads from row 3 to row 0, where
        // ascending order has put "n/a".
        QTest::keyClick(t, Qt::Key_Up);
        QTest::keyClick(t, Qt::Key_Up);
        QTest::keyClick(t, Qt::Key_Enter, Qt::KeypadModifier);
        auto *d = test_fixture::dialogDeschis<_DetaliuNormaDialog>(viz, u"_DetaliuNormaDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->stare().catedre || d->stare().eroare.size());
        QCOMPARE(m_demo.server.last(u"mru_raport_detaliu"_s).query.queryItemValue(u"cnp"_s), u"2900721040034"_s);
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchideDetaliu"_s), Qt::LeftButton);
        QTRY_VERIFY(!viz->findChild<_DetaliuNormaDialog *>());
    }

    void theNormDialogReturnsAUnit()
    {
        MruRapoartePanel *panel = deschide(u"norme_cadre"_s);
        _RaportVizualizare *viz = incarcat(panel);
        // A CNP too short opens nothing.
        viz->_detaliu(QJsonObject{{u"cnp"_s, u"1234"_s}, {u"nume"_s, u"X"_s}});
        QVERIFY(!viz->findChild<_DetaliuNormaDialog *>());
        clicCelula(viz->tabel(), 0, 1);
        auto *d = test_fixture::dialogDeschis<_DetaliuNormaDialog>(viz, u"_DetaliuNormaDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->stare().catedre);
        QCOMPARE(m_demo.server.last(u"mru_raport_detaliu"_s).query.queryItemValue(u"cnp"_s), u"2850312040015"_s);
        QTRY_VERIFY(d->tabel());
        // The total is split by kind: 1,25 = 1 + 0,25, the second part being the hourly paid chair
        // checked in the next line.
        QCOMPARE(d->textSume(),
                 u"Normă totală: 1,25   din care bază: 1   plata cu ora: 0,25   2 catedre în 2 unități"_s);
        QCOMPARE(d->tabel()->item(1, 4)->text(), u"plata cu ora"_s);
        QCOMPARE(d->tabel()->item(0, 10)->text(), u"1204 / 01.09.2025"_s);
        // The columns at their own widths; a heading wider than its column wraps, whole.
        QList<int> latimi;
        for (int c = 0; c < d->tabel()->columnCount(); ++c)
            latimi.append(d->tabel()->columnWidth(c));
        QCOMPARE(latimi, (QList<int>{40, 250, 230, 230, 90, 60, 65, 70, 70, 60, 90, 150}));
        QCOMPARE(d->tabel()->horizontalHeader()->textElideMode(), Qt::ElideNone);
        // The wrap flag travels in the heading's alignment value, so it is tested as a bit and not
        // by equality.
        QVERIFY(d->tabel()->horizontalHeaderItem(8)->data(Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap);
        saveScreenshot(d, u"mru_rapoarte_norma"_s);
        // The second chair's painted button, clicked: that chair's unit.
        QTableWidget *t = d->tabel();
        const QRect celula = t->visualRect(t->model()->index(1, 0));
        // The button is painted and not a widget, so its area is computed from the cell's
        // rectangle and the click goes to the table's viewport.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, d->butoane()->zona(celula, 1, 0).center());
        // Choosing a unit also closes the dialog, and the id reaches the panel's own callback
        // through the viewer.
        QTRY_COMPARE(m_unitati, QList<int>{102});
        QTRY_VERIFY(!viz->findChild<_DetaliuNormaDialog *>());

        // From the keyboard: the table has the focus on the first chair; Down and Enter open the second's.
        clicCelula(viz->tabel(), 0, 1);
        d = test_fixture::dialogDeschis<_DetaliuNormaDialog>(viz, u"_DetaliuNormaDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->tabel());
        QTRY_VERIFY(d->tabel()->hasFocus());
        QCOMPARE(d->tabel()->currentIndex().row(), 0);
        QTest::keyClick(d->tabel(), Qt::Key_Down);
        QTest::keyClick(d->tabel(), Qt::Key_Return);
        // The same chair by another route: the second 102 comes from the keyboard.
        QTRY_COMPARE(m_unitati, (QList<int>{102, 102}));
        QTRY_VERIFY(!viz->findChild<_DetaliuNormaDialog *>());

        clicCelula(viz->tabel(), 2, 3);
        d = test_fixture::dialogDeschis<_DetaliuNormaDialog>(viz, u"_DetaliuNormaDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->tabel());
        QCOMPARE(d->tabel()->item(0, 2)->text(), u"Director (conducere)"_s);
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchideDetaliu"_s), Qt::LeftButton);
        QTRY_VERIFY(!viz->findChild<_DetaliuNormaDialog *>());
        // Closing by the button opens no unit, so the list hasn't grown.
        QCOMPARE(m_unitati, (QList<int>{102, 102}));
    }

    void theNormDialogShowsItsFailure()
    {
        m_demo.server.injectFault(u"mru_raport_detaliu"_s, fault(200, R"({"success":false,"message":"Fără catedre."})"));
        // Built without panel or parent, so the test owns it and deletes it itself. With no viewer
        // around, the failure must be shown by the dialog alone.
        auto *d = new _DetaliuNormaDialog(5, u"2850312040015"_s, u"Ana"_s);
        d->show();
        QTRY_COMPARE(d->stare().eroare, u"Fără catedre."_s);
        QVERIFY(test_fixture::texte(d, u"eroare"_s).contains(u"Fără catedre."_s));
        delete d;
    }

    void exportsWhatIsVisible()
    {
        MruRapoartePanel *panel = deschide(u"c_norme_mici"_s);
        _RaportVizualizare *viz = incarcat(panel);
        viz->_cap(u"norma"_s);
        // The capital letters matter: an extension already there is accepted in any case and the
        // path stays as given, whereas "norme2" below gets ".xlsx" added.
        const QString cale = m_dir.filePath(u"norme.XLSX"_s);
        m_dialoguri.pathAnswers = {cale};
        await(finishedTask(viz->_exporta()));
        const QJsonObject corp = m_demo.server.last(u"mru_raport_xlsx"_s).json.toObject();
        // The subtitle names the year and the active threshold, so the workbook tells how its rows
        // were chosen.
        QCOMPARE(corp.value(u"subtitlu"_s).toString(), u"anul școlar 2025/2026 · Normă cel mult 0,5"_s);
        const QJsonArray randuri = corp.value(u"randuri"_s).toArray();
        // Only the two rows within the threshold are sent, in the order on screen: sorted
        // descending, 0.5 comes first.
        QCOMPARE(randuri.size(), 2);
        QCOMPARE(randuri.at(0).toObject().value(u"norma"_s).toDouble(), 0.5);
        // A row carries its six displayed columns; the unit's id, which serves only the button, is
        // left out.
        QCOMPARE(randuri.at(0).toObject().keys().size(), 6);
        QVERIFY(!randuri.at(0).toObject().contains(u"id_unit_sc"_s));
        QCOMPARE(m_dialoguri.requests.last().title, u"Salvează raportul"_s);
        QVERIFY(m_dialoguri.requests.last().awaited); // no nested event loop in the coroutine
        // The slash of "2025/2026" can't stand in a file name, so it becomes an underscore, as the
        // spaces do.
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Cadre_cu_normă_incompletă_2025_2026.xlsx"_s);
        QVERIFY(QFile::exists(cale));
        // The chosen file by its full path.
        QCOMPARE(snackRapoarte(viz), u"Salvat: "_s + QDir::toNativeSeparators(cale));
        QVERIFY(!viz->stare().exporta);

        // While the server makes the workbook the button turns its ring and is disabled.
        qDeleteAll(m_gazda->findChildren<kit::SnackBar *>());
        // The slow answer keeps the export running long enough for the ring and the disabled
        // button to be seen.
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, test_fixture::raspunsLent(400));
        const QString cale2 = m_dir.filePath(u"norme2"_s);
        m_dialoguri.pathAnswers = {cale2};
        auto *excel = viz->findChild<QPushButton *>(u"excelRaport"_s);
        QVERIFY(excel->isEnabled());
        QTest::mouseClick(excel, Qt::LeftButton);
        QTRY_VERIFY(excel->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!excel->isEnabled());
        QTRY_COMPARE(snackRapoarte(viz), u"Salvat: "_s + QDir::toNativeSeparators(cale2 + u".xlsx"_s));
        QVERIFY(!excel->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(excel->isEnabled());
        m_demo.server.clearFaults();

        // Cancelled: nothing written, no message.
        qDeleteAll(m_gazda->findChildren<kit::SnackBar *>());
        await(finishedTask(viz->_exporta()));
        QCOMPARE(snackRapoarte(viz), QString());

        // No path is queued here either, yet the server's error is shown: the workbook is
        // requested before the user is asked where to save it.
        m_demo.server.injectFault(u"mru_raport_xlsx"_s, fault(500, R"({"success":false,"message":"Exception: Plin."})"));
        await(finishedTask(viz->_exporta()));
        QCOMPARE(snackRapoarte(viz), u"Excel: Plin."_s);
        QVERIFY(viz->findChild<QPushButton *>(u"excelRaport"_s)->isEnabled());
        m_demo.server.clearFaults();

        // A folder that is a file: nothing written, the path named in red, the button back.
        const QString nescris = test_fixture::salveazaNescris(m_dialoguri, excel, m_dir.path(), u"norme.xlsx"_s);
        QVERIFY(!nescris.isEmpty());
        QTRY_COMPARE(snackRapoarte(viz), u"Excel: Fișierul nu a putut fi scris: "_s + nescris);
        // The path in the message is the one that couldn't be written, so no file may exist there.
        QVERIFY(!QFile::exists(nescris));
        QVERIFY(excel->isEnabled() && !viz->stare().exporta);
        QVERIFY(!excel->findChild<kit::InelProgres *>(u"inelProgres"_s));

        // No visible row: nothing to export.
        viz->findChild<QLineEdit *>(u"cautaRaport"_s)->setText(u"nimeni"_s);
        // Typing in the search filters at once, and the button follows the number of visible rows
        // without a reload.
        QVERIFY(!viz->findChild<QPushButton *>(u"excelRaport"_s)->isEnabled());
        QVERIFY(test_fixture::texte(viz, u"textGol"_s)
                    .contains(u"Niciun rând — nimic de semnalat pentru filtrul ales."_s));
    }

    // A threshold that reads as no number is marked beside its field at once, filters
    // nothing, and the export stops naming the field; nothing goes to the server.
    void aThresholdTypoIsMarkedAndNotExported()
    {
        MruRapoartePanel *panel = deschide(u"c_norme_mici"_s);
        _RaportVizualizare *viz = incarcat(panel);
        QLineEdit *prag = viz->findChild<QLineEdit *>(u"pragRaport"_s);
        test_fixture::tasteaza(prag, u"0,5x"_s);
        // The message is also the field's accessible description, so a screen reader gets it with
        // the field.
        QCOMPARE(prag->accessibleDescription(), u"„0,5x” nu este un număr."_s);
        auto *mesaj = viz->findChild<QLabel *>(u"pragRaport_eroare"_s);
        QVERIFY(mesaj && mesaj->isVisible());
        // All four rows show. Had the typo fallen back to the default of 0.5, there would be two.
        QCOMPARE(viz->_vizibile().size(), 4);
        QTest::mouseClick(viz->findChild<QPushButton *>(u"excelRaport"_s), Qt::LeftButton);
        QTRY_COMPARE(snackRapoarte(viz), u"Normă cel mult: „0,5x” nu este un număr."_s);
        // The log was emptied before this test, so zero means that this click sent no export
        // request.
        QCOMPARE(m_demo.server.count(u"mru_raport_xlsx"_s), 0);
        // The refused export takes the user back to the field to correct.
        QCOMPARE(viz->window()->focusWidget(), prag);
        // Read as the Part reads it: a comma or a point, and empty is no threshold.
        for (const QString &bun : {u"2,5"_s, u"2.5"_s, QString()}) {
            test_fixture::tasteaza(prag, bun);
            QVERIFY2(prag->accessibleDescription().isEmpty(), qPrintable(bun));
            QVERIFY(!mesaj->isVisible());
        }
    }

    void aFailedReportOffersARetry()
    {
        m_demo.server.injectFault(u"mru_raport"_s, fault(500, R"({"success":false,"message":"Exception: Ocupat."})"));
        MruRapoartePanel *panel = deschide(u"cadre_varsta"_s);
        QTRY_VERIFY(panel->vizualizare() && panel->vizualizare()->stare().eroare == u"Ocupat."_s);
        // The fault would also answer the retry, so it is lifted before the button is pressed.
        m_demo.server.clearFaults();
        QTRY_VERIFY(panel->vizualizare()->findChild<QPushButton *>(u"reincearca"_s));
        panel->vizualizare()->findChild<QPushButton *>(u"reincearca"_s)->click();
        // Both conditions are needed: before the reload starts the old error still stands, and
        // while it runs the loading flag is up.
        QTRY_VERIFY(!panel->vizualizare()->stare().incarca && !panel->vizualizare()->stare().eroare);
        QCOMPARE(panel->vizualizare()->stare().randuri.size(), 3);
    }
};

// Supplies main() with a QApplication, which widgets need. The class has Q_OBJECT in a source
// file, so its generated moc code is included below it.
QTEST_MAIN(TstMruRapoartePanel)
#include "tst_mru_rapoarte_panel.moc"
