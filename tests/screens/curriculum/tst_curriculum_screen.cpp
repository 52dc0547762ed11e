/*
 * Runs the curriculum screen as a shown widget, drives it with clicks, keys and direct calls, and
 * checks what it displays, what it stores and which requests reach the demo server. One login
 * serves the whole run; before each test init() clears the faults, the recorded requests, the
 * queued dialog answers and the stored choice, and cleanup() destroys the screen. A test stores
 * ids and opens its own screen through deschideCu(), or calls deschide() to start with nothing
 * stored. Replies arrive through the event loop, so tests wait with the QTRY macros or await a
 * finished task before they read state.
 */
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/curriculum/alege_discipline_dialog.h"
#include "screens/curriculum/curriculum_rapoarte.h"
#include "screens/curriculum/curriculum_screen.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "support/cale_nescrisa.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/font_test.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/banda_an.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_raport.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// The settings key the screen must work out for the account logged in by initTestCase(). The first
// test compares it with _cheiePref(); init() removes it and deschideCu() fills it.
const QString kCheieCurriculum = u"curriculum_discipline_dd_curriculum"_s;

// Exact match on column 0 at any depth; the first hit wins, and null means no such row. Only rows
// that already exist can be found, and a level gets its children when it is opened, so open the
// parent before asking for a child.
QTreeWidgetItem *randArbore(QTreeWidget *arbore, const QString &text)
{
    const QList<QTreeWidgetItem *> gasite = arbore->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return gasite.isEmpty() ? nullptr : gasite.first();
}

// Counts since init() cleared the recorded requests, so calls made by earlier tests or by the
// login are not in it.
int cereriCurriculum(const demo::DemoServer &server, const QString &actiune)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == actiune;
    return n;
}

// Looks from the top-level window, so any widget inside the screen, such as a report's viewer, can
// be passed as host.
QString snackCurriculum(QWidget *host)
{
    return test_fixture::ultimulSnack(host->window());
}

// Builds the index from the top down: a row under "Matematică și științe" first needs that level's
// index, which needs the index of "Curriculum național". The recursion ends at a row without a
// parent. The row must not be null and must belong to this tree.
QModelIndex indexArbore(QTreeWidget *arbore, QTreeWidgetItem *rand)
{
    if (!rand->parent())
        return arbore->model()->index(arbore->indexOfTopLevelItem(rand), 0);
    return arbore->model()->index(rand->parent()->indexOfChild(rand), 0, indexArbore(arbore, rand->parent()));
}

// A level's or a discipline's tick box pressed as a person does.
void apasaBifa(QTreeWidget *arbore, QTreeWidgetItem *rand)
{
    lista_fixture::apasaBifaInTabel(arbore, indexArbore(arbore, rand));
}

// A level opened by its arrow key once it is the current row (chosen by a click on its name).
void deschideNivel(QTreeWidget *arbore, QTreeWidgetItem *rand)
{
    const QRect r = arbore->visualItemRect(rand);
    // The click lands in the middle of the row, away from the tick box at its start, so it makes
    // the row current without changing what is ticked.
    QTest::mouseClick(arbore->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
    QCOMPARE(arbore->currentItem(), rand);
    QTest::keyClick(arbore, Qt::Key_Right);
    QVERIFY(rand->isExpanded());
}

// The count shown under a level's name, with its colour.
std::pair<QString, QColor> numarNivel(QTreeWidgetItem *rand)
{
    // An unset role gives an empty string here, which is how a test sees that a level shows no
    // count.
    return {rand->data(0, AlegeDisciplineDialog::RolRandDoi).toString(),
            rand->data(0, AlegeDisciplineDialog::RolCuloareRandDoi).value<QColor>()};
}

// The search typed into the picker's field; the first result ticked by its box.
void bifeazaCautand(AlegeDisciplineDialog *p, const QString &cautare)
{
    test_fixture::tasteaza(p->campCautare(), cautare);
    // Without a match this check leaves the helper before anything is pressed. The press toggles,
    // so the search must lead to a discipline that is not ticked yet.
    QVERIFY(p->rezultate()->isVisible() && p->rezultate()->model()->rowCount() > 0);
    lista_fixture::apasaBifaInTabel(p->rezultate(), p->rezultate()->model()->index(0, 0));
}

} // namespace

// The curriculum inspector's screen against the stand-in: start-up and the stored choice,
// the picker by search and by levels, the year strip and warning, the two sections, and a
// report with its summary, search, sort and files.
class TstCurriculumScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Answers are queued in pathAnswers and each dialog asked for is recorded in requests. init()
    // empties only the answers, so requests keeps growing over the run: read its last entry or
    // compare sizes.
    platform::FakeFileDialogs m_dialoguri;
    QTemporaryDir m_dir;
    // Owns the screen under test. The plain pointers handed out by deschide() and deschideCu() are
    // valid until cleanup() resets it.
    std::unique_ptr<CurriculumScreen> m_ecran;
    // Read at the moment of each write, so a test can turn it on after the screen is already open.
    bool m_scrieEsueaza = false;

    CurriculumScreen *deschide()
    {
        CurriculumScreen::Deps deps;
        // Stands in for the settings write. Returning false stores nothing and reports the failure
        // to the screen; otherwise the ids go, as text, to the same settings the tests read back.
        deps.scrieSetari = [this](const QString &cheie, const QStringList &valori) {
            if (m_scrieEsueaza)
                return false;
            platform::appSettings().setValue(cheie, valori);
            return true;
        };
        m_ecran = std::make_unique<CurriculumScreen>(std::move(deps), nullptr);
        // Wide enough for five discipline names to fit uncut; theChosenNamesTakeTwoLinesAtMost()
        // relies on this before it narrows the window.
        m_ecran->resize(1400, 850);
        m_ecran->show();
        return m_ecran.get();
    }
    AlegeDisciplineDialog *pickerDeschis(CurriculumScreen *e)
    {
        AlegeDisciplineDialog *p = nullptr;
        // On a timeout QTRY_VERIFY leaves with a bare return, which does not compile in a function
        // that returns a pointer. The lambda, called on the spot, takes that return instead; the
        // failure is still recorded and the helper goes on to its own return.
        [&] { QTRY_VERIFY((p = e->picker()) && p->isVisible()); }();
        return p;
    }
    // The hours report chosen in the catalogue with a click, once it has loaded.
    _RaportDiscipline *raportOreDeschis(CurriculumScreen *e, CurriculumRapoartePanel *&panel)
    {
        // Waits in the order things appear: the catalogue, the card, then the viewer with its
        // loading over. Loading also ends when the report fails, so a returned viewer does not by
        // itself mean rows. panel is handed back so that the caller can later tell it from its
        // replacement.
        [&] {
            QTRY_VERIFY(e->panouRapoarte() && !e->panouRapoarte()->stare().catalog.isEmpty());
            panel = e->panouRapoarte();
            QTRY_VERIFY(panel->findChild<kit::CardClic *>(u"raport_ore_discipline"_s));
            QTest::mouseClick(panel->findChild<kit::CardClic *>(u"raport_ore_discipline"_s), Qt::LeftButton);
            QTRY_VERIFY(panel->vizualizare() && !panel->vizualizare()->stare().incarca);
        }();
        // Callers pass in a null panel, so it is still null here if the first wait ran out.
        return panel ? panel->vizualizare() : nullptr;
    }
    CurriculumScreen *deschideCu(const QStringList &stocate)
    {
        // Stored before the screen is made, because the choice is read at start-up.
        platform::appSettings().setValue(kCheieCurriculum, stocate);
        CurriculumScreen *e = deschide();
        // noYearsOrAFailedStartOfferARetry() counts on this turning true even when start-up finds
        // no school year, so it means that start-up ended, not that it succeeded.
        [&] { QTRY_VERIFY(e->stare().pornit); }();
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the login fails here, QtTest runs none of the tests.
        QVERIFY(await(authProvider().loginDirect(u"curriculum"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::curriculum)));
        // Only the address of a member is handed over, so cleanupTestCase() takes it back before
        // this object goes away.
        mru_lucrari::setDialoguriPentruTeste(&m_dialoguri);
        // Reports success without opening anything, so saved files do not start a desktop program
        // during the run.
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
    }
    void cleanupTestCase()
    {
        mru_lucrari::setDialoguriPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_scrieEsueaza = false;
        platform::appSettings().remove(kCheieCurriculum);
    }
    // QtTest calls this after a failed test as well, so no screen is left over for the next one.
    void cleanup() { m_ecran.reset(); }

    void withNothingStoredThePickerOpensAndStoresTheChoice()
    {
        CurriculumScreen *e = deschide();
        QCOMPARE(e->_cheiePref(), kCheieCurriculum);
        AlegeDisciplineDialog *p = pickerDeschis(e);
        QVERIFY(test_fixture::texte(e, u"textGol"_s)
                    .contains(u"Alegeți una sau mai multe discipline: rapoartele arată doar datele lor."_s));
        QCOMPARE(p->numar()->text(), u"Nicio disciplină bifată"_s);
        QVERIFY(!p->aplica()->isEnabled());
        QVERIFY(p->goleste()->isHidden());

        // By search: folded, words in any order.
        test_fixture::tasteaza(p->campCautare(), u"  LIMBA   romana "_s);
        // Case, diacritics and extra spaces do not count, and the words need not be neighbours:
        // "LIMBA romana" finds "Limba și literatura română" although "și literatura" stands
        // between them.
        QCOMPARE(p->rezultate()->model()->rowCount(), 1);
        const QModelIndex primul = p->rezultate()->model()->index(0, 0);
        QCOMPARE(primul.data().toString(), u"Limba și literatura română"_s);
        QCOMPARE(primul.data(AlegeDisciplineDialog::RolRandDoi).toString(), u"Curriculum național › Limbă și comunicare"_s);
        lista_fixture::apasaBifaInTabel(p->rezultate(), primul);
        QCOMPARE(p->_sel(), QList<int>{12});
        // primul is a plain model index, so reading it again relies on the tick changing the row
        // in place and not resetting the list of results.
        QCOMPARE(primul.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(p->numar()->text(), u"1 disciplină bifată"_s);
        test_fixture::tasteaza(p->campCautare(), u"limba chineza"_s);
        QVERIFY(p->nimic()->isVisible());

        // By level: the count under the name; the mixed primary level ticks all of its disciplines.
        test_fixture::tasteaza(p->campCautare(), QString());
        // An emptied search field brings the tree back in place of the results.
        QVERIFY(p->arbore()->isVisible());
        QCOMPARE(p->arbore()->columnCount(), 1);
        QTreeWidgetItem *national = randArbore(p->arbore(), u"Curriculum național"_s);
        QVERIFY(national);
        // The level has no child rows until it is opened, yet its tick and count below are already
        // right, so they cannot come from child items.
        QCOMPARE(national->childCount(), 0);
        QCOMPARE(national->checkState(0), Qt::PartiallyChecked);
        // One of five: 12 is ticked out of 12, 15, 16, 30 and 31.
        QCOMPARE(numarNivel(national), std::pair(u"1 din 5 bifate"_s, QColor(0xFF1565C0)));
        QVERIFY(national->font(0).bold());
        const int linie = p->arbore()->fontMetrics().height();
        // The count takes a second line, so the row must be at least two text lines high; a level
        // without a count stays lower, as checked for "Matematică și științe" below.
        QVERIFY(p->arbore()->visualItemRect(national).height() >= 2 * linie);
        deschideNivel(p->arbore(), national);
        QCOMPARE(national->childCount(), 2);
        // A secondary level shows its count only while some of it is ticked.
        QTreeWidgetItem *limba = randArbore(p->arbore(), u"Limbă și comunicare"_s);
        QTreeWidgetItem *stiinte = randArbore(p->arbore(), u"Matematică și științe"_s);
        QCOMPARE(numarNivel(limba).first, u"1 din 3 bifate"_s);
        QVERIFY(numarNivel(stiinte).first.isEmpty());
        QVERIFY(p->arbore()->visualItemRect(stiinte).height() < 2 * linie);
        apasaBifa(p->arbore(), national);
        QCOMPARE(national->checkState(0), Qt::Checked);
        // Pressing a mixed level adds what is missing: 12 was there already and appears once,
        // joined by 15, 16, 30 and 31.
        QCOMPARE(p->_sel(), (QList<int>{12, 15, 16, 30, 31}));
        QCOMPARE(numarNivel(stiinte).first, u"2 din 2 bifate"_s);
        QTreeWidgetItem *extra = randArbore(p->arbore(), u"Activități extrașcolare"_s);
        QCOMPARE(numarNivel(extra), std::pair(u"0 discipline"_s, QColor(u"#757575"_s)));
        // A level with no disciplines has nothing to tick, so the press leaves both its box and
        // the five chosen ids as they were.
        apasaBifa(p->arbore(), extra);
        QCOMPARE(extra->checkState(0), Qt::Unchecked);
        QCOMPARE(p->_sel().size(), 5);
        saveScreenshot(p, u"curriculum_alege_discipline"_s);
        // A discipline unticked by its own box leaves its levels mixed.
        deschideNivel(p->arbore(), stiinte);
        QTreeWidgetItem *fizica = randArbore(p->arbore(), u"Fizică"_s);
        apasaBifa(p->arbore(), fizica);
        QCOMPARE(p->_sel(), (QList<int>{12, 15, 16, 30}));
        QCOMPARE(stiinte->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(national->checkState(0), Qt::PartiallyChecked);
        // Fizică (31) is ticked again so that the level is full. Pressed while mixed, the level
        // would tick everything instead of clearing it.
        apasaBifa(p->arbore(), fizica);
        // Pressing the ticked level unticks everything under it.
        apasaBifa(p->arbore(), national);
        QVERIFY(p->_sel().isEmpty());
        // With nothing ticked a main level shows its total, not "0 din 5".
        QCOMPARE(numarNivel(national).first, u"5 discipline"_s);
        // The levels stay open across a search.
        test_fixture::tasteaza(p->campCautare(), u"fiz"_s);
        test_fixture::tasteaza(p->campCautare(), QString());
        // Both item pointers were taken before the search, so the tree must keep its rows through
        // it, not build new ones.
        QVERIFY(national->isExpanded() && stiinte->isExpanded());
        apasaBifa(p->arbore(), national);
        QTest::mouseClick(p->aplica(), Qt::LeftButton);

        QTRY_VERIFY(e->panouRapoarte());
        QCOMPARE(e->stare().alese.size(), 5);
        QCOMPARE(platform::appSettings().value(kCheieCurriculum).toStringList(),
                 (QStringList{u"12"_s, u"15"_s, u"16"_s, u"30"_s, u"31"_s}));
        // The first number is the year's id, not the count of disciplines, though both are 5 here:
        // alegeAnul(3) later gives "rap-3-0". The second goes up with each reload.
        QCOMPARE(e->panouRapoarte()->objectName(), u"rap-5-0"_s);
        QTRY_VERIFY(e->findChild<QPushButton *>(u"butonDiscipline"_s));
        QCOMPARE(e->findChild<QPushButton *>(u"butonDiscipline"_s)->text(), u"Disciplinele (5)"_s);
    }

    void storedIdsAreFilteredByTheTree()
    {
        CurriculumScreen *e = deschideCu({u"12"_s, u"x"_s, u"99999"_s});
        // "x" is no number and 99999 is not in the tree, so only 12 is left, which is enough to
        // start without the picker.
        QCOMPARE(e->stare().alese, QList<int>{12});
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QVERIFY(!e->picker());
        QTRY_VERIFY(e->panouRapoarte());
        QCOMPARE(test_fixture::texte(e, u"numeDiscipline"_s), QStringList{u"Limba și literatura română"_s});
        // Both start-up calls left.
        QCOMPARE(cereriCurriculum(m_demo.server, u"mru_ani"_s), 1);
        QCOMPARE(cereriCurriculum(m_demo.server, u"curriculum_discipline"_s), 1);
    }

    // The chosen names beside the button: two lines at most, the second cut with "…" and the
    // whole list in the tooltip; all of it, without a tooltip, where there is room.
    void theChosenNamesTakeTwoLinesAtMost()
    {
        CurriculumScreen *e = deschideCu({u"12"_s, u"15"_s, u"16"_s, u"30"_s, u"31"_s});
        // Ordered by name, not by id: Fizică is 31 and comes first, Limba și literatura română is
        // 12 and comes fourth.
        const QString toate = u"Fizică, Limba engleză, Limba germană, Limba și literatura română, Matematică"_s;
        kit::TextPeRanduri *nume = nullptr;
        QTRY_VERIFY((nume = e->findChild<kit::TextPeRanduri *>(u"numeDiscipline"_s)));
        QCOMPARE(nume->textIntreg(), toate);
        // The text is fitted to the label's width once the layout has settled, hence the wait;
        // textIntreg() above has the whole list at once.
        QTRY_COMPARE(nume->text(), toate);
        QCOMPARE(nume->toolTip(), QString());
        QVERIFY(nume->isVisible());
        QCOMPARE(test_fixture::diferaDeMarime(nume, 12), QString());

        e->resize(620, 850);
        QTRY_VERIFY(nume->text().endsWith(u'…'));
        // The widget puts its own line break into text(), so one '\n' means exactly two lines.
        QCOMPARE(nume->text().count(u'\n'), 1);
        QCOMPARE(nume->toolTip(), toate);
        QCOMPARE(nume->height(), 2 * nume->fontMetrics().lineSpacing());
        QVERIFY(nume->geometry().right() <= nume->parentWidget()->width());
        saveScreenshot(e, u"curriculum_discipline_taiate"_s);
    }

    void noValidStoredIdOpensThePicker()
    {
        CurriculumScreen *e = deschideCu({u"x"_s, u"99999"_s});
        // When no stored id survives the filter, the screen behaves as if nothing had been stored.
        QVERIFY(e->stare().alese.isEmpty());
        pickerDeschis(e);
    }

    void cancellingOrAFailedWriteKeepsTheSet()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"40"_s});
        QTRY_VERIFY(e->findChild<QPushButton *>(u"butonDiscipline"_s));
        // Two disciplines of one name count once.
        QCOMPARE(e->findChild<QPushButton *>(u"butonDiscipline"_s)->text(), u"Disciplinele (1)"_s);
        e->_alegeDiscipline();
        AlegeDisciplineDialog *p = pickerDeschis(e);
        // The button counts names but the choice is kept by id, so both 30 and 40 must come back
        // ticked.
        QCOMPARE(p->_sel(), (QList<int>{30, 40}));
        QTest::mouseClick(p->goleste(), Qt::LeftButton);
        // An empty choice cannot be applied; the cleared ticks are then dropped by closing the
        // picker.
        QVERIFY(!p->aplica()->isEnabled());
        // The close icon is named for the tooltip and for screen readers.
        auto *inchide = p->findChild<QToolButton *>(u"inchide"_s);
        QCOMPARE(inchide->toolTip(), u"Închide"_s);
        QCOMPARE(inchide->accessibleName(), u"Închide"_s);
        QTest::mouseClick(inchide, Qt::LeftButton);
        QTRY_VERIFY(!e->picker());

        QCOMPARE(e->stare().alese, (QList<int>{30, 40}));

        m_scrieEsueaza = true;
        e->_alegeDiscipline();
        p = pickerDeschis(e);
        bifeazaCautand(p, u"romana"_s);
        QTest::mouseClick(p->aplica(), Qt::LeftButton);
        // The picker closes even though the write failed; the checks below show that the old ids
        // stay both in the screen's state and in the settings.
        QTRY_VERIFY(!e->picker());
        QCOMPARE(e->stare().alese, (QList<int>{30, 40}));
        QCOMPARE(platform::appSettings().value(kCheieCurriculum).toStringList(), (QStringList{u"30"_s, u"40"_s}));
    }

    void thePastYearShowsItsWarning()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        QTRY_VERIFY(e->bandaAn());
        QVERIFY(e->bandaAvertisment()->isHidden());
        QComboBox *ani = e->bandaAn()->lista();
        QCOMPARE(ani->currentText(), u"2025-2026"_s);
        QTRY_VERIFY(e->panouRapoarte());
        // A QPointer turns null when its object is deleted, so the wait further down proves that
        // the old panel is destroyed and not merely hidden.
        QPointer<CurriculumRapoartePanel> vechi = e->panouRapoarte();
        await(finishedTask(e->alegeAnul(3)));
        QTRY_VERIFY(e->bandaAvertisment() && e->bandaAvertisment()->isVisible());
        QCOMPARE(e->bandaAvertisment()->text(), u"Anul 2023-2024 este închis: datele lui se pot doar citi."_s);
        QCOMPARE(e->panouRapoarte()->objectName(), u"rap-3-0"_s);
        QTRY_VERIFY(!vechi);
        await(finishedTask(e->reincarca()));
        // Same year, next reload number: the reload also makes a new panel.
        QCOMPARE(e->panouRapoarte()->objectName(), u"rap-3-1"_s);
        saveScreenshot(e, u"curriculum_an_anterior"_s);
    }

    void theWorksSectionHasItsTitleAndIsMadeAnew()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        QTRY_VERIFY(e->panouRapoarte());
        QCOMPARE(e->bara()->titlu(), u"Rapoarte pe discipline — Curriculum"_s);
        await(finishedTask(e->schimbaSectiunea(1)));
        QCOMPARE(e->bara()->titlu(), u"Lucrări personale — Curriculum"_s);
        QVERIFY(e->panouLucrari());
        QCOMPARE(e->panouLucrari()->objectName(), u"lucr-5-0"_s);
        // On this section the button may be absent or hidden. isVisibleTo() asks about the button
        // relative to the screen, whether or not the window itself is showing.
        QVERIFY(!e->findChild<QPushButton *>(u"butonDiscipline"_s) ||
                !e->findChild<QPushButton *>(u"butonDiscipline"_s)->isVisibleTo(e));
        QPointer<MruLucrariPanel> primul = e->panouLucrari();
        await(finishedTask(e->schimbaSectiunea(0)));
        await(finishedTask(e->schimbaSectiunea(1)));
        // Leaving the section and coming back must destroy the first panel. A QPointer shows this
        // reliably, whereas a new panel could be given the old one's address.
        QTRY_VERIFY(!primul);
        QVERIFY(e->panouLucrari());
    }

    void noYearsOrAFailedStartOfferARetry()
    {
        // A successful reply with an empty list: no error from the server, but without a year
        // there is nothing to show, so a message appears and the picker stays closed.
        m_demo.server.injectFault(u"mru_ani"_s, fault(200, R"({"success":true,"data":{"ani":[]}})"));
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        QTRY_VERIFY(test_fixture::texte(e, u"eroare"_s).contains(u"Nu există ani școlari pentru acest cont."_s));
        QVERIFY(!e->picker());
        m_demo.server.clearFaults();
        // Here "discipline" is an object where a list belongs. The screen must treat that as an
        // error and not as an empty tree. The year fault is cleared first, so this retry fails for
        // the new reason alone.
        m_demo.server.injectFault(u"curriculum_discipline"_s,
                                  fault(200, R"({"success":true,"data":{"discipline":{"id":1}}})"));
        e->findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY(e->stare().eroare);
        m_demo.server.clearFaults();
        // Looked up afresh, since the button pressed before need not have outlived the retry.
        QTRY_VERIFY(e->findChild<QPushButton *>(u"reincearca"_s));
        e->findChild<QPushButton *>(u"reincearca"_s)->click();
        QTRY_VERIFY(e->panouRapoarte());
    }

    void aReportWithItsSummaryAndFiles()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        CurriculumRapoartePanel *panel = nullptr;
        _RaportDiscipline *viz = raportOreDeschis(e, panel);
        QVERIFY(viz);
        // The name holds the report, the year's id and the chosen ids. They were stored as 30, 12,
        // 15 and come out in ascending order, here and in the request.
        QCOMPARE(viz->objectName(), u"ore_discipline-5-12,15,30"_s);
        QCOMPARE(m_demo.server.last(u"curriculum_raport"_s).query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded), u"12,15,30"_s);
        QCOMPARE(e->stare().raportAles, u"ore_discipline"_s);
        QTableWidget *sumar = viz->tabelSumar();
        QVERIFY(sumar);
        const int ultim = sumar->rowCount() - 1;
        QCOMPARE(sumar->item(ultim, 0)->text(), u"TOTAL"_s);
        QVERIFY(sumar->item(ultim, 0)->font().bold());
        QCOMPARE(sumar->item(ultim, 0)->background().color(), QColor(0xFFDDE5F0));
        QVERIFY(sumar->item(0, 2)->textAlignment() & Qt::AlignRight);
        saveScreenshot(e, u"curriculum_raport"_s);

        const int toate = viz->stare().randuri.size();
        viz->cauta(u"ionescu"_s);
        // The search narrows only what _vizibile() returns; toate was taken from the full rows
        // beforehand.
        QVERIFY(viz->_vizibile().size() < toate);
        viz->_cap(u"ore"_s);
        // The first call for a column sorts it in descending order.
        QVERIFY(viz->stare().filtru.descrescator);

        // Given without an extension: ".pdf" must be added on saving, as the existence check below
        // expects.
        const QString cale = m_dir.filePath(u"ore"_s);
        m_dialoguri.pathAnswers = {cale};
        auto fisier = viz->_fisierul(u"pdf"_s);
        // Checked before the task is awaited: _fisierul() runs up to its first wait as soon as it
        // is called, and the buttons must be locked by then.
        QVERIFY(!viz->findChild<QPushButton *>(u"excelRaport"_s)->isEnabled());
        await(finishedTask(std::move(fisier)));
        QVERIFY(QFile::exists(cale + u".pdf"_s));
        QCOMPARE(m_dialoguri.requests.last().title, u"Salvează PDF-ul"_s);
        QVERIFY(m_dialoguri.requests.last().awaited); // no nested event loop in the coroutine
        QCOMPARE(m_dialoguri.requests.last().suggestedName, u"Orele_pe_discipline_2025_2026.pdf"_s);
        const QJsonObject corp = m_demo.server.last(u"curriculum_raport_pdf"_s).json.toObject();
        // The active search travels with the file as a sentence, so the PDF can say that its rows
        // are filtered.
        QCOMPARE(corp.value(u"filtru"_s).toString(), u"Doar rândurile care conțin „ionescu”."_s);
        QVERIFY(corp.value(u"randuri"_s).toArray().at(0).toObject().contains(u"id_disciplina"_s));
        QVERIFY(viz->findChild<QPushButton *>(u"excelRaport"_s)->isEnabled());

        // A failed reply that is no envelope: its text, after the file's kind.
        m_demo.server.injectFault(u"curriculum_raport_xlsx"_s, fault(502, "not a workbook"));
        await(finishedTask(viz->_fisierul(u"xlsx"_s)));
        QCOMPARE(snackCurriculum(viz), u"Excel: Eroare server: not a workbook"_s);

        // Another choice of disciplines makes a fresh viewer that loads again.
        e->_alegeDiscipline();
        AlegeDisciplineDialog *p = pickerDeschis(e);
        bifeazaCautand(p, u"fizica"_s);
        QTest::mouseClick(p->aplica(), Qt::LeftButton);
        QTRY_VERIFY(e->panouRapoarte() && e->panouRapoarte() != panel);
        QTRY_VERIFY(e->panouRapoarte()->vizualizare());
        // The new panel opens the same report by itself, now with Fizică (31) added to the ids.
        // The report's key is kept in the screen's state as raportAles, outside the panel that was
        // replaced.
        QCOMPARE(e->panouRapoarte()->vizualizare()->objectName(), u"ore_discipline-5-12,15,30,31"_s);
    }

    // The file buttons as a person presses them: the pressed one turns its ring and both wait;
    // a refusal and a path that cannot be written are said after the file's kind, and the
    // buttons come back.
    void aRefusedOrUnwritableFileSaysSo()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        CurriculumRapoartePanel *panel = nullptr;
        _RaportDiscipline *viz = raportOreDeschis(e, panel);
        QVERIFY(viz);
        auto *pdf = viz->findChild<QPushButton *>(u"pdfRaport"_s);
        auto *excel = viz->findChild<QPushButton *>(u"excelRaport"_s);
        // The ring exists as a child of the button only while its file is being made, so finding
        // one means that the button is busy.
        const auto inel = [](QPushButton *b) { return b->findChild<kit::InelProgres *>(u"inelProgres"_s) != nullptr; };

        m_demo.server.injectFault(u"curriculum_raport_pdf"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Generare oprită."})", 400));
        // Earlier tests have left their own entries in requests, so the size is remembered and
        // compared later.
        const qsizetype intrebari = m_dialoguri.requests.size();
        QTest::mouseClick(pdf, Qt::LeftButton);
        QTRY_VERIFY(inel(pdf));
        QVERIFY(!inel(excel));
        QVERIFY(!pdf->isEnabled() && !excel->isEnabled());
        // The server refuses with status 200, and its "Exception: " prefix is dropped before the
        // message is shown.
        QTRY_COMPARE(snackCurriculum(viz), u"PDF: Generare oprită."_s);
        QVERIFY(!inel(pdf) && pdf->isEnabled() && excel->isEnabled());
        // The place to save is asked for only after the server has delivered the file, so a
        // refusal brings up no dialog.
        QCOMPARE(m_dialoguri.requests.size(), intrebari);
        m_demo.server.clearFaults();

        // A folder that is a file: nothing written, the path named.
        const QString cale = test_fixture::salveazaNescris(m_dialoguri, excel, m_dir.path(), u"ore.xlsx"_s);
        QVERIFY(!cale.isEmpty());
        QTRY_COMPARE(snackCurriculum(viz), u"Excel: Fișierul nu a putut fi scris: "_s + cale);
        QVERIFY(!inel(excel) && pdf->isEnabled() && excel->isEnabled());
        QVERIFY(!QFile::exists(cale));
    }

    // A report that fails shows its message and "Reîncearcă", which loads it again.
    void aFailedReportRetries()
    {
        CurriculumScreen *e = deschideCu({u"30"_s, u"12"_s, u"15"_s});
        QTRY_VERIFY(e->panouRapoarte() && !e->panouRapoarte()->stare().catalog.isEmpty());
        CurriculumRapoartePanel *panel = e->panouRapoarte();
        // Set up by hand instead of through raportOreDeschis(), so that the fault comes in after
        // the catalogue has loaded and before the click that asks for the report.
        m_demo.server.injectFault(u"curriculum_raport"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Raportul nu e gata."})"));
        QTRY_VERIFY(panel->findChild<kit::CardClic *>(u"raport_ore_discipline"_s));
        QTest::mouseClick(panel->findChild<kit::CardClic *>(u"raport_ore_discipline"_s), Qt::LeftButton);
        QTRY_VERIFY(panel->vizualizare() && !panel->vizualizare()->stare().incarca);
        _RaportDiscipline *viz = panel->vizualizare();
        QCOMPARE(viz->stare().eroare, std::optional<QString>(u"Raportul nu e gata."_s));
        QVERIFY(test_fixture::texte(viz, u"eroare"_s).contains(u"Raportul nu e gata."_s));
        m_demo.server.clearFaults();
        // Taken just before the retry, so that the last check can prove that one press sends
        // exactly one request.
        const int cereri = m_demo.server.count(u"curriculum_raport"_s);
        QPushButton *reia = nullptr;
        QTRY_VERIFY((reia = viz->findChild<QPushButton *>(u"reincearca"_s)) && reia->isVisible());
        QTest::mouseClick(reia, Qt::LeftButton);
        // The loading flag alone could still be false from the failed attempt; waiting for the
        // error to go as well makes sure that the retry has run.
        QTRY_VERIFY(!viz->stare().incarca && !viz->stare().eroare);
        QTRY_VERIFY(viz->tabelSumar());
        QCOMPARE(m_demo.server.count(u"curriculum_raport"_s), cereri + 1);
    }

    void theFrameworkPlanReportAsksTheAllocationScript()
    {
        CurriculumScreen *e = deschideCu({u"12"_s, u"30"_s});
        QTRY_VERIFY(e->panouRapoarte() && !e->panouRapoarte()->stare().catalog.isEmpty());
        e->panouRapoarte()->alege(u"plan_cadru"_s);
        QTRY_VERIFY(e->panouRapoarte()->vizualizare() && !e->panouRapoarte()->vizualizare()->stare().incarca);
        // This report goes to an action of its own, so the request carries the disciplines but no
        // "raport" parameter.
        const demo::RecordedRequest plan = m_demo.server.last(u"mru_plan_cadru_judet"_s);
        QCOMPARE(plan.query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded), u"12,30"_s);
        QVERIFY(!plan.query.hasQueryItem(u"raport"_s));
        QCOMPARE(e->panouRapoarte()->vizualizare()->stare().randuri.size(), 2);
    }
};

QTEST_MAIN(TstCurriculumScreen)
#include "tst_curriculum_screen.moc"
