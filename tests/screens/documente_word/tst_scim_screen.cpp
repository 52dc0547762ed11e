/*
 * Drives the SCIM screen and its two dialogs through their widgets while a DemoFixture server
 * answers, and checks the screen's stare(), what the widgets show and which requests the server
 * logged. Login happens once; before each test the stored documents are put back and the faults,
 * the request log and the recorded URLs are emptied. arata() opens a screen and waits for its
 * first chain of loads, so a test starts from a chosen category. Faults injected before a request
 * make it fail, stall or return chosen data. Platform hooks report no installed program and record
 * URLs instead of opening them.
 */
#include "screens/documente_word/dialog_antet_documente.h"
#include "screens/documente_word/dialog_date_unitate.h"
#include "screens/documente_word/scim_screen.h"

#include "core/documente_word/word_editor.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/system/standard_folders.h"
#include "platform/system/word_processors.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/pauza_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/ruleaza_fundal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// A tooltip as Qt shows it: the unit's name from the server is never read as markup.
QString textAfisatScim(const QString &tooltip)
{
    QTextDocument afisat;
    // Rendering the tooltip and reading it back turns an escaped angle bracket into the plain
    // character, whereas raw markup would be consumed and be missing from the text. Comparing the
    // result therefore also checks the escaping.
    afisat.setHtml(tooltip);
    return afisat.toPlainText();
}

// Collects the texts of the messages now on the screen, leaving out labels that exist but are
// hidden. Callers take constLast() as the newest message, which needs at least one visible snack,
// because an empty QStringList has no last element.
QStringList snackuriScim(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(u"snack"_s))
        if (l->isVisible())
            out.append(l->text());
    return out;
}

// The pane's card list while it is the pane's page (not its message), else none.
kit::ListaCarduri *listaPanouScim(QWidget *root, const QString &panou)
{
    // panou must name a stack that exists below root. The cast gives null when the current page is
    // something other than a card list, such as an empty-category message, and the helpers below
    // read that null as no rows.
    auto *stiva = root->findChild<QStackedWidget *>(panou);
    return qobject_cast<kit::ListaCarduri *>(stiva->currentWidget());
}

// Ids as the pane shows them, in row order, after the screen has filtered its templates. An empty
// result means either a list without rows or a message page in its place; tests that care about
// the difference look for the message widget by name.
QList<int> iduriRanduriScim(QWidget *root, const QString &panou)
{
    QList<int> out;
    if (kit::ListaCarduri *l = listaPanouScim(root, panou))
        for (const kit::RandCard &r : l->model()->randuri())
            out.append(r.id.toInt());
    return out;
}

// The rows of a pane that carry a button of this key.
int randuriCuActiuneScim(QWidget *root, const QString &panou, const QString &cheie)
{
    int n = 0;
    if (kit::ListaCarduri *l = listaPanouScim(root, panou))
        for (int i = 0; i < l->model()->rowCount(); ++i)
            n += lista_fixture::actiuni(l, i).contains(cheie) ? 1 : 0;
    return n;
}

// The further lines of a pane's rows (code, place, date).
QStringList liniiRanduriScim(QWidget *root, const QString &panou)
{
    QStringList out;
    if (kit::ListaCarduri *l = listaPanouScim(root, panou))
        for (const kit::RandCard &r : l->model()->randuri())
            for (const kit::LinieCard &linie : r.linii)
                out.append(linie.text);
    return out;
}

// Ids from the raw JSON the screen keeps, so templates that the panes hide are included. An entry
// without a numeric id counts as 0.
QList<int> iduriScimStare(const QJsonArray &lista)
{
    QList<int> out;
    for (const QJsonValue &v : lista)
        out.append(v.toObject().value(u"id"_s).toInt());
    return out;
}

} // namespace

// The SCIM screen and its two dialogs, offscreen against the stand-in, as the demo secretary.
class TstScimScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Three snapshots of the server's documents, taken once after login. init() writes them back,
    // so a test may replace a document, or save through a dialog, without changing what the next
    // test finds.
    QJsonObject m_scimInitial;
    QJsonObject m_contracteInitial;
    QJsonObject m_fmInitial;
    // Parent of the directory given to WordEditor; Qt removes it with its contents when this
    // object is destroyed.
    QTemporaryDir m_temp;
    // The URLs handed to the opener hook, in order. A test reads the path of an opened file from
    // here, and an empty list shows that nothing was handed on.
    QList<QUrl> m_deschise;

    // Opens a screen and returns it once its compartments, categories and first templates are
    // loaded. It suits only servers that lead to a chosen category: a refused load, for example,
    // would run into the timeout, so such a test builds the screen itself. The unit's settings are
    // not part of the wait.
    std::unique_ptr<ScimScreen> arata()
    {
        auto w = std::make_unique<ScimScreen>();
        w->resize(1200, 760);
        w->show();
        // QTRY_VERIFY leaves its function with a plain return, which does not compile in a
        // function that returns a value, hence the void lambda. A timeout marks the test as
        // failed, yet the lambda alone is left, and the caller still gets the screen and goes on.
        [&] { QTRY_VERIFY(!w->stare().loading && !w->stare().templateIncarcare && w->stare().categorieSelectata); }();
        return w;
    }

private Q_SLOTS:
    // Runs once before all tests. The program hooks answer false, so opening a document falls
    // through to the URL opener, and that one records the file in m_deschise. A test that swaps a
    // hook has to put it back itself, because init() does not touch the hooks.
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        m_scimInitial = m_demo.server.store().document(u"scim"_s);
        m_contracteInitial = m_demo.server.store().document(u"contracte"_s);
        m_fmInitial = m_demo.server.store().document(u"foi_matricole"_s);
        WordEditor::setTempDirForTests(m_temp.filePath(u"veridan3_scim_temp"_s));
        platform::setProgramProbeForTests([](const QString &) { return false; });
        platform::setProgramStarterForTests([](const QString &, const QStringList &) { return false; });
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return true;
        });
    }
    // Clears the overrides by passing empty values. The URL opener captures this, so it must not
    // stay installed after the test object is gone.
    void cleanupTestCase()
    {
        WordEditor::setTempDirForTests({});
        platform::setProgramProbeForTests({});
        platform::setProgramStarterForTests({});
        platform::setUrlOpenerForTests({});
    }
    // Qt Test calls this before each test function and, in data-driven tests, before each row.
    // That is why request counts can be compared with absolute numbers such as 1 or 0 without
    // subtracting what earlier tests sent.
    void init()
    {
        m_demo.server.store().setDocument(u"scim"_s, m_scimInitial);
        m_demo.server.store().setDocument(u"contracte"_s, m_contracteInitial);
        m_demo.server.store().setDocument(u"foi_matricole"_s, m_fmInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_deschise.clear();
    }

    // Opening: the compartments, the first one's categories, the first category with templates.
    void loadChainSelectsTheFirstOnes()
    {
        auto ecran = arata();
        QCOMPARE(ecran->stare().compartimentSelectat, std::optional<int>(1));
        QCOMPARE(ecran->stare().categorieSelectata, std::optional<int>(10));
        QCOMPARE(m_demo.server.last(u"scim_categorii"_s).query.queryItemValue(u"compartiment_id"_s), u"1"_s);
        QCOMPARE(m_demo.server.last(u"scim_template_lista"_s).query.queryItemValue(u"categorie_id"_s), u"10"_s);
        QCOMPARE(m_demo.server.count(u"scim_unitate_setari"_s), 1);
        // Ready only, no revision: 104 needs one; 106 is ready without a file, so no open button.
        QCOMPARE(iduriRanduriScim(ecran.get(), u"panouTemplate"_s), (QList<int>{101, 105, 106}));
        QCOMPARE(randuriCuActiuneScim(ecran.get(), u"panouTemplate"_s, u"deschideInWord"_s), 2);
        // By keys: Tab reaches the list, the arrows move, Enter shows the template's detail.
        kit::ListaCarduri *lista = listaPanouScim(ecran.get(), u"panouTemplate"_s);
        // Key focus follows Tab only in the active window, so the screen is activated before the
        // walk from the search field.
        ecran->activateWindow();
        QVERIFY(lista_fixture::tabPana(ecran->campCautare(), lista->vedere(), 20));
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        // Home goes to row 0 and Down to row 1. With the rows 101, 105 and 106 checked above,
        // Enter therefore acts on template 105.
        QCOMPARE(lista->randCurent(), 1);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QDialog *detaliu = test_fixture::dialogDeschis(ecran.get(), u"detaliuTemplate"_s);
        QVERIFY(detaliu);
        detaliu->close();
        const QStringList chipuri = lista_fixture::titluri(lista_fixture::lista(ecran.get(), u"listaCompartimente"_s));
        QCOMPARE(chipuri.constFirst(), u"Secretariat  (10 ·⚡2)"_s);
        QCOMPARE(chipuri.constLast(), u"Protecția datelor  (0)"_s);

        // The categories: the chosen one in bold; another one chosen by the arrows and Enter.
        kit::ListaCarduri *categorii = lista_fixture::lista(ecran.get(), u"listaCategorii"_s);
        QCOMPARE(categorii->model()->rowCount(), ecran->stare().categorii.size());
        const int aleasa = categorii->model()->randCuId(10);
        QVERIFY(aleasa >= 0 && categorii->model()->rand(aleasa).titluBold);
        // Looks for the first category other than 10 that has at least one template, since Enter
        // on an empty one opens nothing. The index found in the JSON is used below as the row
        // number too, which relies on the list showing the categories in the same order, one row
        // each.
        int alta = -1;
        for (int i = 0; i < ecran->stare().categorii.size() && alta < 0; ++i) {
            const QJsonObject c = ecran->stare().categorii.at(i).toObject();
            if (c.value(u"id"_s).toInt() != 10 && c.value(u"nr_template"_s).toInt() >= 1)
                alta = i;
        }
        QVERIFY(alta >= 0);
        const int idAlta = ecran->stare().categorii.at(alta).toObject().value(u"id"_s).toInt();
        categorii->vedere()->setFocus();
        categorii->setRandCurent(0);
        // Walks down with real key presses from row 0. Each press has to advance the current row,
        // otherwise the loop would not end.
        while (categorii->randCurent() < alta)
            QTest::keyClick(categorii->vedere(), Qt::Key_Down);
        QTest::keyClick(categorii->vedere(), Qt::Key_Return);
        // The state, the request and the bold title change at different moments after the key
        // press, so each is waited for on its own.
        QTRY_COMPARE(ecran->stare().categorieSelectata, std::optional<int>(idAlta));
        QTRY_COMPARE(m_demo.server.last(u"scim_template_lista"_s).query.queryItemValue(u"categorie_id"_s),
                     QString::number(idAlta));
        QTRY_VERIFY(categorii->model()->rand(alta).titluBold && !categorii->model()->rand(aleasa).titluBold);
        saveScreenshot(ecran.get(), u"scim_screen"_s);
    }

    // The compartments side by side, one chip each: the chosen one filled; a click
    // chooses another, and so do the arrows and Enter, the chosen one included.
    void compartmentsByMouseAndKeys()
    {
        auto ecran = arata();
        kit::ListaCarduri *bara = lista_fixture::lista(ecran.get(), u"listaCompartimente"_s);
        QCOMPARE(bara->model()->rowCount(), ecran->stare().compartimente.size());
        // The chips are rows of the list's model and not buttons, which is why the checks below go
        // through the model and visualRect().
        QVERIFY(bara->findChildren<QPushButton *>().isEmpty());
        const int primul = bara->model()->randCuId(1);
        const int al2lea = bara->model()->randCuId(2);
        QVERIFY(primul >= 0 && al2lea >= 0);
        QCOMPARE(bara->model()->rand(primul).fond, QColor(0xFF1565C0));
        // Side by side, all of one card's height inside the band.
        const QRect r1 = bara->vedere()->visualRect(bara->model()->index(primul));
        const QRect r2 = bara->vedere()->visualRect(bara->model()->index(al2lea));
        QCOMPARE(r1.top(), r2.top());
        // QRect::right() is left + width - 1, so touching chips pass: with a first chip at 0 and
        // 100 wide, right() is 99 and its neighbour starts at 100.
        QVERIFY(r2.left() >= r1.right());
        QVERIFY(bara->vedere()->viewport()->rect().contains(r1));
        // Each a chip as wide as its label, which shows whole: a longer label, a wider chip.
        for (int rand = 0; rand < bara->model()->rowCount(); ++rand) {
            const kit::RandCard &c = bara->model()->rand(rand);
            // The chosen chip is drawn in bold, and bold text is wider, so each label is measured
            // in the weight its row really uses. A label of 90 pixels then allows chip widths from
            // 91 to 169.
            QFont f = bara->vedere()->font();
            f.setBold(c.titluBold);
            const int eticheta = QFontMetrics(f).horizontalAdvance(c.titlu);
            const int latime = bara->vedere()->visualRect(bara->model()->index(rand)).width();
            QVERIFY2(latime > eticheta && latime < eticheta + 80, qPrintable(c.titlu));
        }

        lista_fixture::clic(bara, al2lea);
        // Waits for the whole chain after the click: the compartment, its first category 20 and
        // the end of the template load. Checking the compartment alone could pass while the later
        // requests are still running.
        QTRY_VERIFY(ecran->stare().compartimentSelectat == 2 && ecran->stare().categorieSelectata == 20
                    && !ecran->stare().templateIncarcare);
        QCOMPARE(m_demo.server.last(u"scim_categorii"_s).query.queryItemValue(u"compartiment_id"_s), u"2"_s);
        QTRY_COMPARE(bara->model()->rand(al2lea).fond, QColor(0xFF1565C0));
        QCOMPARE(bara->model()->rand(primul).fond, QColor(Qt::white));

        ecran->activateWindow();
        QVERIFY(lista_fixture::tabPana(ecran->campCautare(), bara->vedere(), 20));
        QTest::keyClick(bara->vedere(), Qt::Key_Home);
        QCOMPARE(bara->randCurent(), 0);
        // The current row goes from 0 to 1 and 2, then back to 1 and 0, so Enter lands on the
        // first chip after both directions have been tried.
        QTest::keyClick(bara->vedere(), Qt::Key_Right);
        QTest::keyClick(bara->vedere(), Qt::Key_Right);
        QCOMPARE(bara->randCurent(), 2);
        QTest::keyClick(bara->vedere(), Qt::Key_Left);
        QCOMPARE(bara->randCurent(), 1);
        QTest::keyClick(bara->vedere(), Qt::Key_Left);
        QTest::keyClick(bara->vedere(), Qt::Key_Return);
        const int idStanga = bara->model()->rand(0).id.toInt();
        // Compartment 2 is the chosen one at this point. If row 0 were also 2, the wait below
        // would pass at once without Enter having done anything.
        QVERIFY(idStanga != 2);
        QTRY_COMPARE(ecran->stare().compartimentSelectat, std::optional<int>(idStanga));
        // Its categories in, their first one chosen and its templates in.
        QTRY_VERIFY(ecran->stare().categorieSelectata && !ecran->stare().templateIncarcare);
        QCOMPARE(m_demo.server.last(u"scim_categorii"_s).query.queryItemValue(u"compartiment_id"_s),
                 QString::number(idStanga));
        // Enter on the chosen one asks for its categories again.
        const int cereri = m_demo.server.count(u"scim_categorii"_s);
        QTest::keyClick(bara->vedere(), Qt::Key_Return);
        QTRY_COMPARE(m_demo.server.count(u"scim_categorii"_s), cereri + 1);
        QTRY_VERIFY(!ecran->stare().templateIncarcare && ecran->stare().categorieSelectata);
        saveScreenshot(ecran.get(), u"scim_compartimente"_s);
    }

    // Compartment 4 has a single category, and that one has no templates. The screen then leaves
    // the choice of category empty and shows a placeholder instead of picking the first one, so no
    // template request goes out for it.
    void compartmentWithoutTemplates()
    {
        auto ecran = arata();
        // awaitVoid runs the coroutine to its end, so the state can be compared directly, without
        // a retrying check.
        awaitVoid(ecran->_selectCompartiment(4));
        QVERIFY(!ecran->stare().categorieSelectata);
        QCOMPARE(ecran->stare().categorii.size(), 1);
        QVERIFY(ecran->findChild<QWidget *>(u"faraCategorieAleasa"_s));
        // Greyed, and Enter on it opens nothing.
        kit::ListaCarduri *categorii = lista_fixture::lista(ecran.get(), u"listaCategorii"_s);
        QCOMPARE(categorii->model()->rowCount(), 1);
        QCOMPARE(categorii->model()->rand(0).culoareTitlu, QColor(0xFF9E9E9E));
        categorii->vedere()->setFocus();
        categorii->setRandCurent(0);
        QTest::keyClick(categorii->vedere(), Qt::Key_Return);
        QVERIFY(!ecran->stare().categorieSelectata);
        QCOMPARE(m_demo.server.count(u"scim_template_lista"_s), 1);   // only the opening's
    }

    // Two roads to the same message: the server sends no templates at all, or it sends some and
    // the pane hides each of them. In the second case the state keeps what arrived, so filtering
    // is a matter of display and stare().templateuri may be longer than the list.
    void emptyCategoryTexts()
    {
        auto ecran = arata();
        // A category whose answer comes back empty, and one whose templates are all hidden.
        m_demo.server.injectFault(u"scim_template_lista"_s, fault(200, R"({"success":true,"data":[]})"));
        awaitVoid(ecran->_selectCategorie(12));
        QVERIFY(ecran->findChild<QWidget *>(u"categorieGoala"_s));
        // Each entry is hidden for a reason of its own: still in the works, archived, or ready but
        // waiting for a revision. The reply also lacks a success key, and its data is accepted all
        // the same.
        const QJsonArray ascunse{QJsonObject{{u"id"_s, 1}, {u"status_implementare"_s, u"in_lucru"_s}},
                                 QJsonObject{{u"id"_s, 2}, {u"status_implementare"_s, u"arhivat"_s}},
                                 QJsonObject{{u"id"_s, 3}, {u"status_implementare"_s, u"gata_utilizare"_s},
                                             {u"necesita_revizuire"_s, 1}}};
        m_demo.server.injectFault(u"scim_template_lista"_s,
                                  fault(200, QJsonDocument(QJsonObject{{u"data"_s, ascunse}}).toJson()));
        awaitVoid(ecran->_selectCategorie(12));
        QCOMPARE(ecran->stare().templateuri.size(), 3);
        QVERIFY(iduriRanduriScim(ecran.get(), u"panouTemplate"_s).isEmpty());
        QVERIFY(ecran->findChild<QWidget *>(u"categorieGoala"_s));
    }

    // A later choice wins over an earlier one whose answer comes late.
    void staleRepliesAreDropped()
    {
        auto ecran = arata();
        // The held reply goes to the first request after this line, the one for category 10. The
        // request for 12 gets the normal answer and finishes first, so the old reply arrives last
        // with id 999.
        m_demo.server.injectFault(u"scim_template_lista"_s,
                                  fault(200, R"({"data":[{"id":999,"status_implementare":"gata_utilizare"}]})", 400));
        kit::ruleazaFundal(ecran->_selectCategorie(10));
        awaitVoid(ecran->_selectCategorie(12));
        // Without this wait the checks would run before the late reply had arrived, and they would
        // pass even if the screen accepted it.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(ecran->stare().categorieSelectata, std::optional<int>(12));
        QVERIFY(!iduriScimStare(ecran->stare().templateuri).contains(999));

        // The same order for the search: the reply to "vechi" is held for 400 ms while "registru"
        // is answered, and id 998 must not replace the newer results.
        m_demo.server.injectFault(u"scim_template_search"_s,
                                  fault(200, R"({"data":[{"id":998,"status_implementare":"gata_utilizare"}]})", 400));
        kit::ruleazaFundal(ecran->_runSearch(u"vechi"_s));
        awaitVoid(ecran->_runSearch(u"registru"_s));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(!iduriScimStare(ecran->stare().rezultate).contains(998));
        QVERIFY(!ecran->stare().rezultate.isEmpty());
    }

    // Follows the typing pause from the first letter to the request, then the texts that do not
    // search. A search needs two characters after trimming, and the keys typed within one pause
    // share a single request. The counts build up through the test, because the request log is not
    // cleared in between.
    void searchTiming()
    {
        auto ecran = arata();
        QLineEdit *camp = ecran->campCautare();
        QTest::keyClicks(camp, u"d"_s);
        // One letter: the pause, if any, ends without a search.
        QTRY_VERIFY(!test_fixture::Pauza(ecran.get(), ScimScreen::kPauzaCautareMs).ruleaza());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(m_demo.server.count(u"scim_template_search"_s), 0);
        QTest::keyClicks(camp, u"ec"_s);
        // Taken while the pause started by the last key is still running, so that after the
        // request it can tell whether the pause really went by first.
        const test_fixture::Pauza pauza(ecran.get(), ScimScreen::kPauzaCautareMs);
        QVERIFY(pauza.ruleaza());
        QCOMPARE(m_demo.server.count(u"scim_template_search"_s), 0);
        // "e" and "c" fall within one pause, so a single request with q=dec goes out, not one for
        // "de" and another for "dec".
        QTRY_COMPARE(m_demo.server.count(u"scim_template_search"_s), 1);
        QVERIFY(pauza.aTrecut());
        QCOMPARE(m_demo.server.last(u"scim_template_search"_s).query.queryItemValue(u"q"_s), u"dec"_s);
        QTRY_VERIFY(ecran->stare().modCautare && !ecran->stare().cautareIncarcare);
        QVERIFY(!ecran->findChild<QWidget *>(u"baraCompartimente"_s)->isVisible());
        // Revisions hidden; not-ready results kept without an open button; each row with its place.
        const QList<int> ids = iduriRanduriScim(ecran.get(), u"panouRezultate"_s);
        QVERIFY(ids.contains(101));
        QVERIFY(!ids.contains(104));
        QVERIFY(liniiRanduriScim(ecran.get(), u"panouRezultate"_s).contains(u"Secretariat › Decizii interne"_s));
        // Two letters and a blank search for the two.
        camp->clear();
        // Emptying the field leaves search mode at once, with no pause to wait for.
        QVERIFY(!ecran->stare().modCautare);
        QTest::keyClicks(camp, u"pl "_s);
        // The trailing blank is trimmed before sending, so "pl " reaches the server as "pl", still
        // long enough to search.
        QTRY_COMPARE(m_demo.server.count(u"scim_template_search"_s), 2);
        QCOMPARE(m_demo.server.last(u"scim_template_search"_s).query.queryItemValue(u"q"_s), u"pl"_s);
        // Enter on one character leaves search mode and keeps the text.
        camp->setText(u"x"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(!ecran->stare().modCautare);
        QCOMPARE(camp->text(), u"x"_s);
        // The count stays at 2, so the single character was not sent even though Enter was
        // pressed.
        QCOMPARE(m_demo.server.count(u"scim_template_search"_s), 2);
        // The browse selection survives the search.
        QCOMPARE(ecran->stare().categorieSelectata, std::optional<int>(10));
    }

    // A search that finds nothing replaces the result list with a message that quotes the typed
    // text.
    void noResultsText()
    {
        auto ecran = arata();
        // Enter searches at once, without the typing pause's second search on top.
        QTest::keyClicks(ecran->campCautare(), u"zzz"_s);
        QTest::keyClick(ecran->campCautare(), Qt::Key_Return);
        QTRY_VERIFY(ecran->findChild<QWidget *>(u"faraRezultate"_s));
        QVERIFY(test_fixture::texte(ecran->findChild<QWidget *>(u"faraRezultate"_s), {})
                    .contains(u"Niciun template activ nu corespunde căutării \"zzz\""_s));
    }

    // A refusal is shown, never read as an empty library; "Reîncearcă" loads again.
    void failuresShowTheErrorView()
    {
        // The refusal has HTTP status 200 and says no only through success:false, so the screen
        // has to read the body to notice it. The screen is built by hand here because arata()
        // would wait for a category that a refused load never chooses.
        m_demo.server.injectFault(u"scim_compartimente"_s,
                                  fault(200, R"({"success":false,"message":"Modul indisponibil pentru unitate"})"));
        auto ecran = std::make_unique<ScimScreen>();
        ecran->show();
        QTRY_COMPARE(ecran->stare().eroare, u"Modul indisponibil pentru unitate"_s);
        QVERIFY(test_fixture::texte(ecran.get(), {}).contains(u"Modul indisponibil pentru unitate"_s));
        // The button is found by its text, and hidden ones are passed over so that only the error
        // view's own button is pressed. The fault was used up by the first load, so the second one
        // gets the normal answer.
        for (QPushButton *b : ecran->findChildren<QPushButton *>())
            if (b->text() == u"Reîncearcă" && b->isVisible())
                b->click();
        QTRY_VERIFY(ecran->stare().eroare.isEmpty() && ecran->stare().categorieSelectata);
    }

    // The label's tooltip is built from the stored settings: the codes stat, primar and gimnazial
    // come out as "Unitate de stat · Primar, Gimnazial".
    void unitLabelFollowsTheSettings()
    {
        QJsonObject doc = m_scimInitial;
        doc.insert(u"setari"_s, QJsonObject{{u"101"_s, QJsonObject{{u"tip_unitate"_s, u"stat"_s},
                                                                    {u"niveluri"_s, QJsonArray{u"primar"_s, u"gimnazial"_s}}}}});
        m_demo.server.store().setDocument(u"scim"_s, doc);
        auto ecran = arata();
        auto *eticheta = ecran->findChild<QLabel *>(u"etichetaUnitate"_s);
        // arata() does not wait for the settings, so the label may still be on its way. isHidden()
        // reads the widget's own flag and, unlike isVisible(), does not depend on its parents
        // being shown.
        QTRY_VERIFY(!eticheta->isHidden());
        QCOMPARE(textAfisatScim(eticheta->toolTip()), u"Lista arată modelele potrivite pentru: Unitate de stat · Primar, Gimnazial"_s);
        // Without settings, or when they cannot be read, there is no label.
        m_demo.server.injectFault(u"scim_unitate_setari"_s, fault(500, "x"));
        auto altul = arata();
        QVERIFY(altul->findChild<QLabel *>(u"etichetaUnitate"_s)->isHidden());
    }

    // The pills of a row: the official form named over its pill, the status outlined, the date last.
    void rowPills()
    {
        auto ecran = arata();
        kit::ListaCarduri *lista = listaPanouScim(ecran.get(), u"panouTemplate"_s);
        const int rand = lista->model()->randCuId(101);
        QVERIFY(rand >= 0);
        // A copy of the row, so the checks below do not depend on the model keeping its rows in
        // place.
        const kit::RandCard r = lista->model()->rand(rand);
        QVERIFY(r.insigneInfasurate);
        QStringList texte;
        for (const kit::InsignaCard &i : r.insigne)
            texte.append(i.text);
        // Position 2 makes the official form the third pill; the status comes first and the date
        // last, as checked here and below.
        QCOMPARE(texte.indexOf(u"model oficial"_s), 2);
        QVERIFY(texte.constFirst().startsWith(u"● "_s));
        QVERIFY(r.insigne.constFirst().contur.isValid());
        // The code leads the title in its chip, no longer a line of its own.
        QCOMPARE(r.codInainteTitlu, u"DEC-01"_s);
        for (const kit::LinieCard &linie : r.linii)
            QVERIFY(linie.text != u"DEC-01"_s);
        QVERIFY(lista->model()->data(lista->model()->index(rand), Qt::AccessibleTextRole).toString().contains(u"DEC-01"_s));
        // The avatar carries the status colour's dot.
        QVERIFY(r.punctDisc.isValid());
        // Dot and status pill must agree in colour, so a change to one of them has to be made to
        // the other as well.
        QCOMPARE(r.punctDisc.qt(), r.insigne.constFirst().culoare.qt());
        QCOMPARE(r.insigne.constLast().icon, u"update"_s);
        QVERIFY(r.insigne.constLast().text.startsWith(u"Actualizat: "_s));
        for (const kit::LinieCard &linie : r.linii)
            QVERIFY(!linie.text.contains(u"Actualizat"_s));
        // Resting the pointer on the pill shows the form it reproduces.
        QListView *v = lista->vedere();
        // visualRect() works in viewport coordinates, so the row is scrolled into view before its
        // rectangle is taken.
        v->scrollTo(lista->model()->index(rand));
        v->viewport()->repaint();
        const QRect loc = v->visualRect(lista->model()->index(rand));
        QString gasit;
        // The pill is painted by the list and has no widget to look up, so the row is probed in a
        // grid of 3 pixels down and 6 across until a tooltip starts with "Reproduce". A pill at
        // least that large cannot slip between the points.
        for (int y = loc.top(); y < loc.bottom() && gasit.isEmpty(); y += 3)
            for (int x = loc.left(); x < loc.right() && gasit.isEmpty(); x += 6) {
                const QString t = lista_fixture::tooltipLa(lista, QPoint(x, y));
                if (t.startsWith(u"Reproduce"_s))
                    gasit = t;
            }
        QCOMPARE(gasit, u"Reproduce formularul oficial: Anexa 1 la OSGG 600/2018"_s);
        // Without an official form, no pill.
        const kit::RandCard fara = lista->model()->rand(lista->model()->randCuId(105));
        for (const kit::InsignaCard &i : fara.insigne)
            QVERIFY(i.text != u"model oficial"_s);
    }

    // Three openings of the detail dialog: a ready template with all its sections, one in the
    // works without the open button, and an id the server does not know, which ends in a message
    // on the screen.
    void detailDialog()
    {
        auto ecran = arata();
        kit::ruleazaFundal(ecran->_showDetaliu(101));
        QDialog *d = dialogDeschis(ecran.get(), u"detaliuTemplate"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"DEC-01 · Decizie privind constituirea comisiei SCIM"_s);
        QStringList valori;
        for (QLabel *l : d->findChildren<QLabel *>(u"valoareDetaliu"_s))
            valori.append(l->property("eticheta").toString() + u'=' + l->text());
        QVERIFY(valori.contains(u"Are docx=DA (18432 bytes)"_s));
        QVERIFY(valori.contains(u"Categorie=Decizii interne"_s));
        QVERIFY(valori.contains(u"Versiune=2.1"_s));
        // The server's dates as it sent them.
        QVERIFY(valori.contains(u"Ultima act. formă=2025-02-01"_s));
        QVERIFY(valori.contains(u"Ultima act. legislativă=2025-03-07 10:00:00"_s));
        QVERIFY(test_fixture::texte(d, u"linieDetaliu"_s).contains(u"• 2.1 — 2025-03-07 (actualizare legislativă)"_s));
        const QStringList sectiuni = test_fixture::texte(d, u"sectiuneDetaliu"_s);
        QCOMPARE(sectiuni, (QStringList{u"PROPRIETĂȚI"_s, u"TEMEI LEGAL (BIBLIOGRAFIE)"_s, u"ISTORIC VERSIUNI"_s,
                                        u"IMPACTURI LEGISLATIVE NEREDRESATE"_s}));
        QVERIFY(test_fixture::texte(d, u"linieDetaliu"_s).contains(u"• Regulament  — ROFUIP"_s));
        saveScreenshot(d, u"scim_detaliu"_s);
        QVERIFY(d->findChild<QPushButton *>(u"deschideDinDetaliu"_s));
        d->reject();
        // A template in the works: no open button; a sub-category shows its parent.
        awaitVoid(ecran->_showDetaliu(103));
        QDialog *lucru = nullptr;
        // The dialog closed above may still exist under the same object name, so a plain findChild
        // could return it. The search takes the visible one and keeps it in lucru for the checks
        // that follow.
        QTRY_VERIFY((lucru = [&]() -> QDialog * {
            for (QDialog *x : ecran->findChildren<QDialog *>(u"detaliuTemplate"_s))
                if (x->isVisible())
                    return x;
            return nullptr;
        }()));
        QVERIFY(!lucru->findChild<QPushButton *>(u"deschideDinDetaliu"_s));
        QStringList v2;
        for (QLabel *l : lucru->findChildren<QLabel *>(u"valoareDetaliu"_s))
            v2.append(l->text());
        QVERIFY(v2.contains(u"Decizii interne › Decizii de numire"_s));
        lucru->reject();
        // An unknown id: the progress closes and the failure is told.
        awaitVoid(ecran->_showDetaliu(999));
        QVERIFY(snackuriScim(ecran.get()).constLast().startsWith(u"Eroare: "_s));
    }

    // Opens templates without any word processor. Template 101 ends in the default application;
    // for 105 the opener refuses as well, and the message then gives the place where the file was
    // saved.
    void opensAReadyTemplate()
    {
        auto ecran = arata();
        // The id is all that is passed, so the file name in the message cannot come from the row
        // that was clicked.
        awaitVoid(ecran->_deschideInWord(QJsonObject{{u"id"_s, 101}}));
        QCOMPARE(snackuriScim(ecran.get()).constLast(), u"Deschis în aplicația implicită: Decizie comisie SCIM ședință.docx"_s);
        QCOMPARE(m_deschise.size(), 1);
        const QString cale = m_deschise.constFirst().toLocalFile();
        // The saved name differs from the shown one: blanks become underscores and the template's
        // id follows, so "Decizie comisie SCIM ședință.docx" starts as
        // "Decizie_comisie_SCIM_ședință_t101_" and still ends in .docx.
        QVERIFY(QFileInfo(cale).fileName().startsWith(u"Decizie_comisie_SCIM_ședință_t101_"_s));
        QVERIFY(cale.endsWith(u".docx"_s));
        QVERIFY(!ecran->stare().deschis);
        // No application at all: the path is told.
        platform::setUrlOpenerForTests([](const QUrl &) { return false; });
        awaitVoid(ecran->_deschideInWord(QJsonObject{{u"id"_s, 105}}));
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // init() would not restore the recorder for the later tests.
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return true;
        });
        QVERIFY(snackuriScim(ecran.get()).constLast().startsWith(
            u"Microsoft Word și LibreOffice nu sunt instalate. Fișierul a fost salvat la: "_s));
        QVERIFY(snackuriScim(ecran.get()).constLast().contains(u"template_105_t105_"_s));
    }

    // Status 200 and a binary content type are not enough: an HTML page in the body is refused,
    // and no file is handed to the opener. An unknown template id ends in an error message too.
    void refusesWhatIsNotADocument()
    {
        auto ecran = arata();
        m_demo.server.injectFault(u"scim_template_descarca"_s,
                                  fault(200, "<html>eroare</html>", QByteArray("application/octet-stream")));
        awaitVoid(ecran->_deschideInWord(QJsonObject{{u"id"_s, 101}}));
        QCOMPARE(snackuriScim(ecran.get()).constLast(),
                 u"Eroare: Descărcare eșuată: fișierul primit nu este un document Word."_s);
        QVERIFY(m_deschise.isEmpty());
        awaitVoid(ecran->_deschideInWord(QJsonObject{{u"id"_s, 999}}));
        QVERIFY(snackuriScim(ecran.get()).constLast().startsWith(u"Eroare: "_s));
    }

    // One template is marked as opening: the last one started.
    void oneOpeningMarked()
    {
        auto ecran = arata();
        // The body starts with the ZIP signature, which a .docx file has as well, and that is
        // enough here for the download to be passed on. The literal is split because "\x04"
        // followed directly by "de" would be read as one longer hex escape.
        demo::Fault lent = fault(200, QByteArray("PK\x03\x04" "demo"), QByteArray("application/octet-stream"));
        lent.stallMs = 600;
        // Both downloads are held for 600 ms, which leaves time to look at the rows while the two
        // of them are running.
        lent.times = 2;
        m_demo.server.injectFault(u"scim_template_descarca"_s, lent);
        kit::ruleazaFundal(ecran->_deschideInWord(QJsonObject{{u"id"_s, 101}}));
        kit::ruleazaFundal(ecran->_deschideInWord(QJsonObject{{u"id"_s, 105}}));
        // The second opening takes the mark: its row alone turns a ring in place of its button.
        QTRY_COMPARE(ecran->stare().deschis, std::optional(105));
        kit::ListaCarduri *lista = listaPanouScim(ecran.get(), u"panouTemplate"_s);
        QTRY_COMPARE(lista->model()->rand(lista->model()->randCuId(105)).inel, true);
        QVERIFY(!lista->model()->rand(lista->model()->randCuId(101)).inel);
        QCOMPARE(lista_fixture::actiuni(lista, lista->model()->randCuId(101)), QStringList{u"deschideInWord"_s});
        QVERIFY(lista_fixture::actiuni(lista, lista->model()->randCuId(105)).isEmpty());
        // The first one's end clears the mark; each opening hands its own file on.
        QTRY_VERIFY(!ecran->stare().deschis);
        // Losing the mark does not cancel the first download: both files reach the opener.
        QTRY_COMPARE(m_deschise.size(), 2);
        QTRY_COMPARE(randuriCuActiuneScim(ecran.get(), u"panouTemplate"_s, u"deschideInWord"_s), 2);
    }

    // The screen is destroyed while its download is held for 300 ms. When the reply arrives, the
    // waiting coroutine resumes without a screen, and it must end without touching it.
    void closingDuringADownloadShowsNothing()
    {
        auto ecran = arata();
        demo::Fault lent = fault(200, QByteArray("PK\x03\x04" "demo"), QByteArray("application/octet-stream"));
        lent.stallMs = 300;
        m_demo.server.injectFault(u"scim_template_descarca"_s, lent);
        QPointer<ScimScreen> p(ecran.get());
        kit::ruleazaFundal(ecran->_deschideInWord(QJsonObject{{u"id"_s, 101}}));
        ecran.reset();
        // Keeps the event loop going until the held reply has been delivered; without it the test
        // would end before the moment it is about.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(!p);
    }

    // The user guide comes from the resources built into the program. It is copied to the user's
    // Documents folder and opened from there, without a request to the server.
    void guideComesFromTheProgram()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkdir(u"Documents"_s));
        // Points the user's folders at a temporary home, so the real Documents folder is not
        // written to. The subfolder is created first to give the guide a place to go.
        platform::setUserFoldersRootForTests(acasa.path());
        auto ecran = arata();
        ecran->_deschideGhidUtilizator();
        // Taken back before the checks, so that a failing one cannot leave the override in force
        // for the tests that follow.
        platform::setUserFoldersRootForTests(std::nullopt);
        QCOMPARE(m_deschise.size(), 1);
        const QString cale = m_deschise.constFirst().toLocalFile();
        QCOMPARE(QFileInfo(cale).fileName(), u"SCIM_Ghid_Utilizator.html"_s);
        QCOMPARE(QFileInfo(cale).absolutePath(), QFileInfo(acasa.filePath(u"Documents"_s)).absoluteFilePath());
        QFile scris(cale), asset(u":/assets/docs/scim_ghid.html"_s);
        QVERIFY(scris.open(QIODevice::ReadOnly) && asset.open(QIODevice::ReadOnly));
        QCOMPARE(scris.readAll(), asset.readAll());
    }

    // Goes through the unit's settings in one dialog: switching between state and private, a date
    // refused locally, a refusal by the server, a lost connection, and at last a save that reloads
    // the screen. The dialog stays open after each failure, so the later steps build on what was
    // entered before.
    void unitSettingsDialog()
    {
        auto ecran = arata();
        kit::ruleazaFundal(ecran->_deschideDateUnitate());
        auto *d = dialogDeschis<_DialogDateUnitate>(ecran.get(), u"dialogDateUnitate"_s);
        QVERIFY(d);
        QTRY_VERIFY(!d->incarca());
        QCOMPARE(d->findChild<QLineEdit *>(u"director_act_emitent"_s)->text(), u"Inspectoratul Școlar Județean DEMO"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"director_act_nr"_s)->text(), u"1234"_s);
        QVERIFY(d->findChild<QWidget *>(u"sectiuneFondator"_s)->isHidden());
        // The issuer of the appointment is tied to the kind of unit: going to private empties the
        // prefilled inspectorate and shows the founder's section, and going back to state brings
        // the inspectorate back.
        d->findChild<QPushButton *>(u"tipParticular"_s)->click();
        QCOMPARE(d->findChild<QLineEdit *>(u"director_act_emitent"_s)->text(), QString());
        QVERIFY(!d->findChild<QWidget *>(u"sectiuneFondator"_s)->isHidden());
        d->findChild<QLineEdit *>(u"fondator_denumire"_s)->setText(u"Fundația Demo"_s);   // key clicks carry ASCII only
        QCOMPARE(d->findChild<QLabel *>(u"previzualizareAntet"_s)->text(), u"Fondator: Fundația Demo"_s);
        d->findChild<QPushButton *>(u"tipStat"_s)->click();
        QCOMPARE(d->findChild<QLineEdit *>(u"director_act_emitent"_s)->text(), u"Inspectoratul Școlar Județean DEMO"_s);
        // A bad date is refused before anything is sent.
        d->findChild<QLineEdit *>(u"director_act_data"_s)->setText(u"31.02.2025"_s);
        d->butonSalveaza()->click();
        QCOMPARE(d->eroareSalvare(), u"Data actului de numire nu este validă. Scrieți-o ca zz.ll.aaaa (de exemplu 01.09.2025)."_s);
        QCOMPARE(m_demo.server.count(u"scim_unitate_setari_salveaza"_s), 0);
        // A refusal keeps the dialog open with its text.
        d->findChild<QLineEdit *>(u"director_act_data"_s)->setText(u"1/9/2025"_s);
        m_demo.server.injectFault(u"scim_unitate_setari_salveaza"_s, fault(500, R"({"success":false})"));
        d->butonSalveaza()->click();
        QTRY_COMPARE(d->eroareSalvare(), u"Datele nu au putut fi salvate. Încercați din nou."_s);
        // A dropped connection gets its own message, which asks the user to check the connection,
        // unlike the 500 above. The fault covers two requests, in case one press leads to a second
        // attempt, and clearFaults() removes whatever is left of it.
        m_demo.server.injectFault(u"scim_unitate_setari_salveaza"_s, [] {
            demo::Fault f;
            f.drop = true;
            f.times = 2;
            return f;
        }());
        d->butonSalveaza()->click();
        QTRY_COMPARE(d->eroareSalvare(), u"Datele nu au putut fi salvate. Verificați conexiunea și încercați din nou."_s);
        m_demo.server.clearFaults();
        d->findChild<QPushButton *>(u"nivel_liceal"_s)->click();
        saveScreenshot(d, u"scim_date_unitate"_s);
        // Emptied just before the save that succeeds, so the single compartment request counted
        // below is the reload caused by that save and not the one from opening the screen.
        m_demo.server.clearRequests();
        d->butonSalveaza()->click();
        // Saved: the label and the lists follow the levels, from the first compartment again.
        QTRY_VERIFY(!ecran->findChild<QLabel *>(u"etichetaUnitate"_s)->isHidden());
        const QJsonObject corp = m_demo.server.last(u"scim_unitate_setari_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"niveluri"_s).toArray(), QJsonArray{u"liceal"_s});
        QCOMPARE(corp.value(u"director_act_data"_s).toString(), u"1/9/2025"_s);
        // The founder is sent although the unit is a state one again: hiding the section keeps the
        // text in its field.
        QCOMPARE(corp.value(u"fondator_denumire"_s).toString(), u"Fundația Demo"_s);
        QTRY_COMPARE(m_demo.server.count(u"scim_compartimente"_s), 1);
        QTRY_VERIFY(ecran->stare().categorieSelectata && !ecran->stare().templateIncarcare);
        QCOMPARE(textAfisatScim(ecran->findChild<QLabel *>(u"etichetaUnitate"_s)->toolTip()),
                 u"Lista arată modelele potrivite pentru: Unitate de stat · Liceal"_s);
        QVERIFY(snackuriScim(ecran.get()).contains(u"Datele unității au fost salvate."_s));
    }

    // By mouse and keys: the bar's button opens the dialog; the calendar starts at the typed
    // date (a month past the calendar rolls into the next year) and writes what is chosen;
    // a two-digit year typed is refused; "Renunță" closes it without a save.
    void unitSettingsByMouseAndKeys()
    {
        auto ecran = arata();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"butonDateUnitate"_s), Qt::LeftButton);
        auto *d = dialogDeschis<_DialogDateUnitate>(ecran.get(), u"dialogDateUnitate"_s);
        QVERIFY(d);
        QTRY_VERIFY(!d->incarca());
        auto *data = d->findChild<QLineEdit *>(u"director_act_data"_s);
        data->selectAll();
        QTest::keyClicks(data, u"15.13.2025"_s);
        QToolButton *calendar = nullptr;
        // QLineEdit makes a tool button for an action added to it, and that button has no name of
        // its own here, so it is recognised by the name of its default action.
        for (QToolButton *b : data->findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->objectName() == u"alegeData")
                calendar = b;
        QVERIFY(calendar);
        QCOMPARE(calendar->defaultAction()->toolTip(), u"Alege data"_s);
        QTest::mouseClick(calendar, Qt::LeftButton);
        auto *picker = dialogDeschis(d, u"alegeData"_s);
        QVERIFY(picker);
        QCOMPARE(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 1, 15));
        QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QTRY_COMPARE(data->text(), u"15.01.2026"_s);
        // Cancelled: the field keeps its text.
        QTest::mouseClick(calendar, Qt::LeftButton);
        picker = dialogDeschis(d, u"alegeData"_s);
        QVERIFY(picker);
        QTest::mouseClick(picker->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(data->text(), u"15.01.2026"_s);

        data->selectAll();
        QTest::keyClicks(data, u"01.09.25"_s);
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QCOMPARE(d->eroareSalvare(),
                 u"Data actului de numire nu este validă. Scrieți-o ca zz.ll.aaaa (de exemplu 01.09.2025)."_s);
        QVERIFY(!d->findChild<QWidget *>(u"eroareSalvare"_s)->isHidden());
        QCOMPARE(m_demo.server.count(u"scim_unitate_setari_salveaza"_s), 0);
        // Closing may delete the dialog or just hide it. The QPointer turns null in the first
        // case, so the wait accepts both without reading a destroyed object.
        QPointer<_DialogDateUnitate> p(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(m_demo.server.count(u"scim_unitate_setari_salveaza"_s), 0);
    }

    // Saving is blocked in two cases that look different to the user: when the server says the
    // settings are not available the dialog shows a note, and when they cannot be read it shows an
    // error text.
    void unitSettingsNotAvailable()
    {
        QJsonObject doc = m_scimInitial;
        doc.insert(u"disponibil"_s, false);
        m_demo.server.store().setDocument(u"scim"_s, doc);
        auto ecran = arata();
        auto *d = new _DialogDateUnitate(ecran.get());
        d->open();
        QTRY_VERIFY(!d->incarca());
        QVERIFY(!d->findChild<QLabel *>(u"notaIndisponibil"_s)->isHidden());
        QVERIFY(!d->butonSalveaza()->isEnabled());
        d->reject();
        // Injected after arata(), since the screen asks for the same settings when it opens and
        // would have used up the fault before the dialog could.
        m_demo.server.injectFault(u"scim_unitate_setari"_s, fault(500, "x"));
        auto *e = new _DialogDateUnitate(ecran.get());
        e->open();
        QTRY_VERIFY(!e->incarca());
        QCOMPARE(e->eroareIncarcare(),
                 u"Datele unității nu au putut fi citite acum. Încercați din nou peste câteva momente."_s);
        QVERIFY(!e->butonSalveaza()->isEnabled());
        e->reject();
    }

    // The unit's settings and the header ask before Esc drops a change; the appointment's
    // date is marked as it is typed. Nothing typed after the load: Esc closes at once.
    void scimDialogsAskOnEsc_data()
    {
        QTest::addColumn<bool>("antet");   // else the unit's settings
        QTest::addColumn<QString>("camp");
        QTest::newRow("date unitate") << false << u"director_act_nr"_s;
        QTest::newRow("antet") << true << u"telefon"_s;
    }
    void scimDialogsAskOnEsc()
    {
        QFETCH(bool, antet);
        QFETCH(QString, camp);
        auto ecran = arata();
        // Opens whichever dialog the row names and waits until it has loaded. The return type is
        // spelled out because the two branches yield pointers to different classes.
        const auto deschide = [&]() -> QDialog * {
            if (antet) {
                QTest::mouseClick(ecran->findChild<QPushButton *>(u"butonAntet"_s), Qt::LeftButton);
                auto *d = dialogDeschis<_DialogAntetDocumente>(ecran.get(), u"dialogAntetDocumente"_s);
                [&] { QTRY_VERIFY(d && !d->incarca()); }();
                return d;
            }
            kit::ruleazaFundal(ecran->_deschideDateUnitate());
            auto *d = dialogDeschis<_DialogDateUnitate>(ecran.get(), u"dialogDateUnitate"_s);
            [&] { QTRY_VERIFY(d && !d->incarca()); }();
            return d;
        };
        // First round, nothing typed: Esc closes the dialog without a question, so filling the
        // fields on load must not count as a change.
        QPointer<QDialog> d = deschide();
        QVERIFY(d);
        QTest::keyClick(d->findChild<QLineEdit *>(camp), Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());

        d = deschide();
        auto *c = d->findChild<QLineEdit *>(camp);
        c->setFocus();
        // End puts the cursor behind the loaded text, so the 7 is added to it and the field
        // differs from what was loaded.
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClicks(c, u"7"_s);
        if (!antet) {
            auto *data = d->findChild<QLineEdit *>(u"director_act_data"_s);
            data->setFocus();
            data->selectAll();
            QTest::keyClicks(data, u"31.02.2025"_s);
            // The mark appears while typing, before any press on save, and the accessible
            // description carries the same message for screen readers.
            QVERIFY(data->property("error").toBool());
            QVERIFY(data->accessibleDescription().startsWith(u"Data actului de numire nu este validă."_s));
        }
        QTest::keyClick(c, Qt::Key_Escape);
        // The first answer stays, the second leaves. The repeated Esc shows that staying does not
        // use up the question, and that the change is still there to be asked about.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        // The sum covers the save requests of both dialogs, so one line serves both rows.
        QCOMPARE(m_demo.server.count(u"scim_unitate_setari_salveaza"_s) + m_demo.server.count(u"date_unitate_update"_s), 0);
    }

    // The header: only changed keys are sent; the additional data goes back as loaded.
    void headerDialogSendsOnlyChanges()
    {
        auto ecran = arata();
        const auto deschide = [&] {
            QTest::mouseClick(ecran->findChild<QPushButton *>(u"butonAntet"_s), Qt::LeftButton);
            auto *d = dialogDeschis<_DialogAntetDocumente>(ecran.get(), u"dialogAntetDocumente"_s);
            [&] { QTRY_VERIFY(d && !d->incarca()); }();
            return d;
        };
        _DialogAntetDocumente *d = deschide();
        QVERIFY(d->butonSalveaza()->isEnabled());
        QCOMPARE(d->findChild<QLineEdit *>(u"UNITATEA_PJ"_s)->text(), u"Școala Gimnazială Nr. 1 Demo"_s);
        const QString telefon = d->findChild<QLineEdit *>(u"telefon"_s)->text();
        auto *campTelefon = d->findChild<QLineEdit *>(u"telefon"_s);
        campTelefon->selectAll();
        // The number is typed with blanks around it and expected without them in the request.
        QTest::keyClicks(campTelefon, u" 0234 000 111 "_s);
        // The address gains nothing but blanks at its ends. After trimming it equals the loaded
        // value, so it must not appear among the changed keys.
        d->findChild<QLineEdit *>(u"adresa"_s)->setText(u"  "_s + d->findChild<QLineEdit *>(u"adresa"_s)->text() + u" "_s);
        saveScreenshot(d, u"scim_antet"_s);
        d->butonSalveaza()->click();
        QTRY_VERIFY(snackuriScim(ecran.get()).contains(u"Antetul a fost salvat. Documentele descărcate de acum îl folosesc."_s));
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s), 1);
        QJsonObject trimis = m_demo.server.last(u"date_unitate_update"_s).json.toObject();
        // The action key names the request and is not part of the data, so it is taken out before
        // the body is compared as a whole. Any further field would make the comparison fail.
        trimis.remove(u"action"_s);
        QCOMPARE(trimis, (QJsonObject{{u"telefon"_s, u"0234 000 111"_s}}));
        QCOMPARE(m_demo.server.count(u"fm_date_suplimentare_save"_s), 0);
        // Makes sure the demo data did not already hold the typed number, in which case there
        // would have been no change to send.
        QVERIFY(telefon != u"0234 000 111");

        // Only the director: one additional-data save repeating what was loaded.
        m_demo.server.clearRequests();
        d = deschide();
        d->findChild<QLineEdit *>(u"director"_s)->setText(u"Ionescu Maria"_s);
        d->butonSalveaza()->click();
        QTRY_COMPARE(m_demo.server.count(u"fm_date_suplimentare_save"_s), 1);
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s), 0);
        const QJsonObject fm = m_demo.server.last(u"fm_date_suplimentare_save"_s).json.toObject();
        QCOMPARE(fm.value(u"director"_s).toString(), u"Ionescu Maria"_s);
        // The director's request carries the neighbouring fields too, not just the changed one.
        // isString() is false for a missing key, so a field left out is caught as well.
        for (const QString &cheie : {u"antet"_s, u"minister"_s, u"cif"_s, u"secretar"_s})
            QVERIFY2(fm.value(cheie).isString(), qPrintable(cheie));

        // Nothing changed: nothing sent, still closed as saved.
        m_demo.server.clearRequests();
        d = deschide();
        QPointer<_DialogAntetDocumente> p(d);
        d->butonSalveaza()->click();
        QTRY_VERIFY(!p || !p->isVisible());
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s) + m_demo.server.count(u"fm_date_suplimentare_save"_s), 0);

        // An empty name is refused; a failure keeps what was typed.
        d = deschide();
        // Three blanks trim to nothing, so the name is refused in the dialog, while the later
        // failure comes from the server.
        d->findChild<QLineEdit *>(u"UNITATEA_PJ"_s)->selectAll();
        QTest::keyClicks(d->findChild<QLineEdit *>(u"UNITATEA_PJ"_s), u"   "_s);
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QCOMPARE(d->eroare(), u"Denumirea unității nu poate rămâne goală."_s);
        d->findChild<QLineEdit *>(u"UNITATEA_PJ"_s)->setText(u"Școala Nouă"_s);
        m_demo.server.injectFault(u"date_unitate_update"_s, fault(500, R"({"success":false})"));
        d->butonSalveaza()->click();
        QTRY_COMPARE(d->eroare(), u"Salvarea nu a reușit. Încercați din nou."_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"UNITATEA_PJ"_s)->text(), u"Școala Nouă"_s);
        d->reject();
    }

    // The signatories' save refused after the header's went through: said, and the next
    // press sends only the signatories, the header counting as saved.
    void headerDialogSecondSaveFails()
    {
        auto ecran = arata();
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"butonAntet"_s), Qt::LeftButton);
        auto *d = dialogDeschis<_DialogAntetDocumente>(ecran.get(), u"dialogAntetDocumente"_s);
        QVERIFY(d);
        QTRY_VERIFY(!d->incarca());
        auto *telefon = d->findChild<QLineEdit *>(u"telefon"_s);
        telefon->selectAll();
        QTest::keyClicks(telefon, u"0234 999 000"_s);
        auto *director = d->findChild<QLineEdit *>(u"director"_s);
        director->selectAll();
        QTest::keyClicks(director, u"Pop Ion"_s);
        // The fault hits the signatories' request alone; the header's request, which goes out in
        // the same press, succeeds.
        m_demo.server.injectFault(u"fm_date_suplimentare_save"_s, fault(500, R"({"success":false})"));
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QTRY_COMPARE(d->eroare(), u"Salvarea nu a reușit. Încercați din nou."_s);
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s), 1);
        QCOMPARE(telefon->text(), u"0234 999 000"_s);
        m_demo.server.clearFaults();
        QPointer<_DialogAntetDocumente> p(d);
        QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
        QTRY_VERIFY(!p || !p->isVisible());
        // The log was not cleared between the two presses, so a count still at 1 means that the
        // second press did not send the header again.
        QCOMPARE(m_demo.server.count(u"date_unitate_update"_s), 1);
        QCOMPARE(m_demo.server.last(u"fm_date_suplimentare_save"_s).json.toObject().value(u"director"_s).toString(),
                 u"Pop Ion"_s);
    }

    // The dialog reads from more than one place, and one failed read is enough to keep the save
    // button disabled. Saving the signatories repeats the loaded values, and without that read
    // there are none to repeat.
    void headerDialogLoadFailure()
    {
        auto ecran = arata();
        m_demo.server.injectFault(u"fm_date_suplimentare_get"_s, fault(500, "x"));
        kit::ruleazaFundal(ecran->_deschideAntet());
        auto *d = dialogDeschis<_DialogAntetDocumente>(ecran.get(), u"dialogAntetDocumente"_s);
        QVERIFY(d);
        QTRY_VERIFY(!d->incarca());
        QCOMPARE(d->eroare(), u"Datele unității nu au putut fi citite."_s);
        QVERIFY(!d->butonSalveaza()->isEnabled());
        d->reject();
    }

    // Both dialogs wait for their save: Esc and the close button are refused while the
    // stand-in holds the reply; a success closes the dialog with its message on the screen, a
    // refusal keeps what was typed under the dialog's message.
    void dialogsWaitForTheirSave_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("acceptat");
        QTest::addColumn<QString>("mesaj");
        // The two dialogs treat the server's refusal text differently: the unit's settings show it
        // as it came, the header shows its own general message.
        const QString refuz = u"Serverul a refuzat salvarea."_s;
        QTest::newRow("unit data accepted") << u"butonDateUnitate"_s << u"dialogDateUnitate"_s << u"director_act_nr"_s
                                            << u"scim_unitate_setari_salveaza"_s << true
                                            << u"Datele unității au fost salvate."_s;
        QTest::newRow("unit data refused") << u"butonDateUnitate"_s << u"dialogDateUnitate"_s << u"director_act_nr"_s
                                           << u"scim_unitate_setari_salveaza"_s << false << refuz;
        QTest::newRow("header accepted") << u"butonAntet"_s << u"dialogAntetDocumente"_s << u"telefon"_s
                                         << u"date_unitate_update"_s << true
                                         << u"Antetul a fost salvat. Documentele descărcate de acum îl folosesc."_s;
        QTest::newRow("header refused") << u"butonAntet"_s << u"dialogAntetDocumente"_s << u"telefon"_s
                                        << u"date_unitate_update"_s << false << u"Salvarea nu a reușit."_s;
    }
    void dialogsWaitForTheirSave()
    {
        QFETCH(QString, buton);
        QFETCH(QString, dialog);
        QFETCH(QString, camp);
        QFETCH(QString, actiune);
        QFETCH(bool, acceptat);
        QFETCH(QString, mesaj);
        auto ecran = arata();
        QTest::mouseClick(ecran->findChild<QPushButton *>(buton), Qt::LeftButton);
        QPointer<QDialog> d = dialogDeschis(ecran.get(), dialog);
        QVERIFY(d);
        QCOMPARE(d->width(), 600);
        auto *salveaza = d->findChild<QPushButton *>(u"salveaza"_s);
        // The button becomes enabled once the dialog has loaded, which serves as the sign for both
        // dialogs, since d is held here as a plain QDialog without incarca().
        QTRY_VERIFY(salveaza && salveaza->isEnabled());
        auto *scris = d->findChild<QLineEdit *>(camp);
        test_fixture::tasteaza(scris, u"0234 777"_s);
        // The reply is held for 400 ms in both cases, so the checks of the waiting dialog happen
        // before the outcome is known.
        m_demo.server.injectFault(actiune, acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                                    : fault(200, R"({"success":false,"message":"Serverul a refuzat salvarea."})", 400));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // A count of 1 means that the request has reached the server while its reply is still
        // held, the moment at which the ring must be turning.
        QTRY_COMPARE(m_demo.server.count(actiune), 1);
        // The button turns a white ring while the request runs, its label kept.
        QWidget *inel = salveaza->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(inel && inel->isVisible());
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        test_fixture::verificaTinutInSalvare(d, scris);
        // A failed check inside the helper leaves the helper alone, not this function, so the
        // result has to be asked for before going on.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            // After a success the dialog may be deleted, and its button and field with it, so this
            // branch uses neither and returns before the checks below.
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(snackuriScim(ecran.get()).contains(mesaj));
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, mesaj));
        QVERIFY(d->isVisible());
        // After a refusal the typed text is kept, the button works again and the ring is gone, so
        // the user can press save once more without entering anything anew.
        QCOMPARE(scris->text(), u"0234 777"_s);
        QVERIFY(salveaza->isEnabled());
        QVERIFY(!salveaza->findChild<QWidget *>(u"inelProgres"_s));
        // The framed box named eroareSalvare is checked in the unit's dialog alone; for the header
        // the visible message above is enough.
        if (dialog == u"dialogDateUnitate") {
            // A pale red box led by the error icon, the message alone in its text.
            auto *cutie = d->findChild<QFrame *>(u"eroareSalvare"_s);
            QVERIFY(cutie && cutie->isVisible());
            QCOMPARE(cutie->findChild<QLabel *>(u"text"_s)->text(), mesaj);
        }
        d->reject();
    }
};

QTEST_MAIN(TstScimScreen)
#include "tst_scim_screen.moc"
