/*
 * Opens the accounting screen on the demo server and drives it through tab switches, year picks,
 * reloads and failed loads. The fixture signs in before the first case. Each case then opens its
 * own screen with deschide(), acts through the screen's calls or its widgets, waits for the load
 * to settle, and compares what is shown, the screen's state and the number of requests the server
 * recorded. The counts hold because init() empties the request list and puts the register back
 * before a case begins.
 */
#include "contabilitate_fixture.h"
#include "core/api_service.h"
#include "core/contabilitate/proiecte_logic.h"
#include "screens/contabilitate/contabilitate_screen.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "screens/mru/mru_lucrari_coloane.h"
#include "screens/mru/mru_lucrari_detaliu.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "support/demo_fixture.h"
#include "widgets/card_clic.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/banda_an.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using test_fixture::fault;

// The accounting screen: its two tabs, the years that concern only the works, and the
// works panel under the inspectorate year choice.
class TstContabilitateScreen : public QObject
{
    Q_OBJECT
    ContabilitateFixture m_f;
    // Held by the class and not on a case's stack, so cleanup() destroys the screen even when a
    // failed check has returned from the case early.
    std::unique_ptr<ContabilitateScreen> m_ecran;

    // The returned pointer is borrowed: it holds until cleanup(). The screen is shown because the
    // cases test visibility.
    ContabilitateScreen *deschide()
    {
        m_ecran = std::make_unique<ContabilitateScreen>();
        m_ecran->resize(1400, 850);
        m_ecran->show();
        return m_ecran.get();
    }

private Q_SLOTS:
    // A failed sign-in here makes Qt Test skip the cases, which could not load anything without a
    // session.
    void initTestCase() { QVERIFY(m_f.intra()); }
    void init() { m_f.reia(); }
    void cleanup() { m_ecran.reset(); }

    // Goes once round: projects, works, a past year, a reload of that year, and the projects
    // again.
    void theTwoTabsAndTheWorksOfTheCurrentYear()
    {
        ContabilitateScreen *e = deschide();
        QCOMPARE(e->bara()->titlu(), u"Contabilitate"_s);
        QCOMPARE(e->taburi()->tabText(0), u"Proiecte"_s);
        QCOMPARE(e->taburi()->tabText(1), u"Lucrări personale"_s);
        QTRY_VERIFY(e->proiecte()->registru());
        QTRY_VERIFY(e->panouLucrari());
        // The name tells which panel is up: the middle number is the year's id, the last one a
        // counter. It reads 5-0 here, 3-0 after the year pick and 3-1 after the reload.
        QCOMPARE(e->panouLucrari()->objectName(), u"lucr-5-0"_s);
        await(finishedTask(e->schimbaTabul(1)));
        QCOMPARE(e->taburi()->currentIndex(), 1);
        QTRY_COMPARE(e->bandaAn()->lista()->currentText(), u"2025-2026"_s);
        QVERIFY(e->bandaAvertisment()->isHidden());
        saveScreenshot(e, u"contabilitate_lucrari"_s);
        // A past year: its warning, the read-only panel, and the work to select forgotten.
        await(finishedTask(e->alegeAnul(3)));
        QTRY_VERIFY(e->bandaAvertisment()->isVisible());
        QCOMPARE(e->bandaAvertisment()->text(), u"Anul 2023-2024 este închis: datele lui se pot doar citi."_s);
        QCOMPARE(e->panouLucrari()->objectName(), u"lucr-3-0"_s);
        await(finishedTask(e->reincarca()));
        QCOMPARE(e->panouLucrari()->objectName(), u"lucr-3-1"_s);
        // Back to the projects, which load again.
        await(finishedTask(e->schimbaTabul(0)));
        QCOMPARE(e->taburi()->currentIndex(), 0);
        // One load from opening the screen and one from coming back to the tab; the works' year
        // pick and reload add none.
        QTRY_COMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 2);
    }

    // The register shown again is the server's of now: what changed meanwhile shows, while
    // the units tab keeps the unit that was open. Leaving loads nothing.
    void theProjectsLoadAgainWhenShownAgain()
    {
        ContabilitateScreen *e = deschide();
        QTRY_VERIFY(e->proiecte()->unitati());
        _UnitatiProiecte *unitati = e->proiecte()->unitati();
        lista_fixture::clic(unitati->lista(), unitati->lista()->model()->randCuId(501));
        QCOMPARE(unitati->stare().ales, std::optional<int>(501));
        QVERIFY(test_fixture::apasaTab(e->taburi()->tabBar(), 1));
        QTRY_VERIFY(e->panouLucrari());
        // Waits for the client to fall idle first, or a request sent late by the tab change would
        // slip past the count below.
        QVERIFY(test_fixture::clientInactiv(m_f.demo.server));
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 1);
        // Someone else adds a unit meanwhile.
        QVERIFY(await(ApiService::instance().contabilitateProiecteSalveaza(u"unitate"_s,
                                                                           contabilitate::corpUnitateNoua(505))) > 0);
        // The unit was saved straight through the service, without the screen, so 505 can reach
        // the list only by this second load.
        QVERIFY(test_fixture::apasaTab(e->taburi()->tabBar(), 0));
        QTRY_COMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 2);
        QTRY_VERIFY(e->proiecte()->unitati()->lista()->model()->randCuId(505) >= 0);
        // The same object, not an equal one: the tab was refreshed in place and its chosen unit
        // lived through the load.
        QVERIFY(e->proiecte()->unitati() == unitati);
        QCOMPARE(unitati->stare().ales, std::optional<int>(501));
        QVERIFY(vizibil<QWidget>(unitati, u"detaliuUnitate"_s));
    }

    // Unsaved columns in the works: a year pick, "Reîncarcă" and leaving the tab ask first.
    void theWorksLeaveGuardIsAskedFirst()
    {
        // A draft of the accountant's, whose columns can be edited.
        const int ciorna = await(ApiService::instance().mruLucrareSalveaza(
            QJsonObject{{u"id_lucrare"_s, 0}, {u"id_an_scolar"_s, 5}, {u"lucrare"_s, u"Ciornă"_s}, {u"mesaj"_s, u""_s}}));
        // Saving with id 0 creates the draft; the id given back is what finds its row below.
        QVERIFY(ciorna > 0);
        ContabilitateScreen *e = deschide();
        await(finishedTask(e->schimbaTabul(1)));
        QTRY_VERIFY(e->panouLucrari() && !e->panouLucrari()->stare().incarca);
        MruLucrariPanel *panou = e->panouLucrari();
        QTRY_VERIFY(panou->lista()->isVisible() && panou->lista()->model()->randCuId(ciorna) >= 0);
        lista_fixture::clic(panou->lista(), panou->lista()->model()->randCuId(ciorna));
        QTRY_VERIFY(panou->detaliu());
        panou->detaliu()->aratTab(LucrareDetaliu::TabColoaneIdx);
        auto *coloane = qobject_cast<TabColoane *>(panou->detaliu()->continut(LucrareDetaliu::TabColoaneIdx));
        QTRY_VERIFY(coloane && !coloane->incarca());
        QPushButton *adauga = vizibil<QPushButton>(coloane, u"adaugaColoana"_s);
        QVERIFY(adauga && adauga->isEnabled());
        adauga->click();
        // The added column is not saved, and this flag is what the three questions below depend
        // on.
        QVERIFY(panou->stare().murdar);
        QComboBox *ani = e->bandaAn()->lista();
        ani->setCurrentIndex(ani->findData(3));
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the pick is completed by hand.
        Q_EMIT ani->activated(ani->currentIndex());
        QVERIFY(!raspundeContabilitate(e, false).isEmpty());
        QTRY_VERIFY(!vizibil<QDialog>(e, u"confirmaActiune"_s));
        QCOMPARE(e->stare().an.idAles(), std::optional<int>(5));
        // The refused pick leaves the year at 5 and the panel object as it was; the year box,
        // already moved to year 3, has to go back too.
        QVERIFY(e->panouLucrari() == panou);
        QTRY_COMPARE(e->bandaAn()->lista()->currentText(), u"2025-2026"_s);
        // Not awaited, since the question it raises is answered only on the next line.
        e->reincarca();
        QVERIFY(!raspundeContabilitate(e, false).isEmpty());
        QVERIFY(test_fixture::clientInactiv(m_f.demo.server));
        QCOMPARE(e->stare().an.contor(), 0);
        e->taburi()->setCurrentIndex(0);
        // The tab is back on the works while the question is still open, before an answer is
        // given.
        QCOMPARE(e->taburi()->currentIndex(), 1);
        QVERIFY(!raspundeContabilitate(e, false).isEmpty());
        QVERIFY(test_fixture::clientInactiv(m_f.demo.server));
        QCOMPARE(e->stare().tab, 1);
        e->taburi()->setCurrentIndex(0);
        QVERIFY(!raspundeContabilitate(e, true).isEmpty());
        QTRY_COMPARE(e->stare().tab, 0);
        QCOMPARE(e->taburi()->currentIndex(), 0);
    }

    // The years and the register load apart, so a failure of the first must leave the second
    // whole.
    void aFailedYearLoadTouchesOnlyTheWorks()
    {
        // The refusal comes in the body of a 200 answer; its "Exception: " prefix is dropped
        // before the text is shown.
        m_f.demo.server.injectFault(u"mru_ani"_s, fault(200, R"({"success":false,"message":"Exception: Anii lipsesc."})"));
        ContabilitateScreen *e = deschide();
        await(finishedTask(e->schimbaTabul(1)));
        QTRY_VERIFY(e->stare().eroare);
        QCOMPARE(*e->stare().eroare, u"Anii lipsesc."_s);
        QTRY_VERIFY(e->proiecte()->registru() && e->proiecte()->unitati());
        QVERIFY(!e->proiecte()->eroare());
        m_f.demo.server.clearFaults();
        // A successful answer with an empty list counts as an error as well, with a text of its
        // own and the same retry button.
        m_f.demo.server.injectFault(u"mru_ani"_s, fault(200, R"({"success":true,"data":{"ani":[]}})"));
        vizibil<QPushButton>(e, u"reincearca"_s)->click();
        QTRY_VERIFY(texteVizibile(e, u"eroare"_s).contains(u"Nu există ani școlari pentru acest cont."_s));
        m_f.demo.server.clearFaults();
        vizibil<QPushButton>(e, u"reincearca"_s)->click();
        QTRY_VERIFY(e->panouLucrari());
        // Neither retry of the years loaded the register again.
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 1);
    }
};

// Expands to a main() for this class alone, so it cannot be linked into one program with another
// such test.
QTEST_MAIN(TstContabilitateScreen)
#include "tst_contabilitate_screen.moc"
