/*
 * Drives the BazaProprieScreen widget from outside, through clicks, keys and resizes, against an
 * in-process demo server, then checks both what the widget shows and what the server was asked. A
 * test normally queues its forced replies and file choices first, calls deschide() to build the
 * screen and wait for its first load, then finds child widgets by object name. Replies arrive
 * asynchronously, so results that depend on them are awaited with the QTRY macros, while effects
 * expected at once use plain checks. Server, screen and file chooser are members shared by the
 * test functions; init() clears the recorded state and cleanup() destroys the screen.
 */
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/foi_matricole/baza_proprie_logica.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/ui/file_dialogs.h"
#include "screens/foi_matricole/baza_proprie_screen.h"
#include "screens/foi_matricole/edit_elev_dialog.h"
#include "fm_test_util.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/dialog_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QHeaderView>
#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;


// Builds one pupil as the list endpoint would send it. The id follows the index (i = 2 gives
// 7002), but the CNP is the same for whatever i, so rows made here can be told apart by id and
// first name only.
QJsonObject elevBazaTest(int i, const QJsonObject &extra = {})
{
    // The CNP goes in as a 64-bit JSON number, not as text; the dates are year first, unlike the
    // day-first form the edit dialog shows.
    QJsonObject e{{u"id_baza"_s, 7000 + i},     {u"cnp"_s, 5100101400019LL},       {u"nume"_s, u"TEST"_s},
                  {u"prenume1"_s, u"ELEV %1"_s.arg(i)}, {u"data_nasterii"_s, u"2010-03-07"_s}};
    // insert() replaces the value of a key that is already there, so extra can override a default
    // such as data_nasterii as well as add new keys.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

// The total is independent of the number of rows, so a three-row reply can claim 101 pupils and
// bring up the pager. It is a QJsonValue so that a test can send it as a number or as text; extra
// is applied to each row alike.
QByteArray paginaBaza(int n, QJsonValue total, const QJsonObject &extra = {})
{
    QJsonArray rows;
    for (int i = 0; i < n; ++i)
        rows.append(elevBazaTest(i, extra));
    return QJsonDocument(QJsonObject{{u"success"_s, true},
                                     {u"data"_s, QJsonObject{{u"rows"_s, rows}, {u"total"_s, total}}}})
        .toJson(QJsonDocument::Compact);
}

// Writes the rows into a real workbook, so an import test goes through the actual xlsx reading.
// Empty strings leave their cell unwritten, and rows may differ in length. The indexes start at 0:
// the list entry at index 4 is what the import reports as row 5.
QByteArray raportBaza(const QList<QStringList> &randuri)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet sheet = writer.addSheet(u"Elevi"_s);
    for (int r = 0; r < randuri.size(); ++r)
        for (int c = 0; c < randuri.at(r).size(); ++c)
            if (!randuri.at(r).at(c).isEmpty())
                sheet.writeText(r, c, randuri.at(r).at(c));
    return writer.toBytes();
}

} // namespace

// The helpers look widgets up inside m_ecran, so a test must call deschide() before using them
// without an explicit parent.
class TstBazaProprieScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Built anew by deschide() and dropped in cleanup(), which runs after each test function and
    // data row; no screen state passes from one to the next.
    std::unique_ptr<BazaProprieScreen> m_ecran;
    // The screen holds a pointer to this object. init() assigns a new value into it rather than
    // replacing the object, so its address stays the same for the whole run.
    platform::FakeFileDialogs m_fisiere;

    demo::DemoServer &server() { return m_demo.server; }
    // Searches below the given object, or below the screen when none is given. A missing widget
    // yields null plus a warning with the name; since callers mostly use the result directly, that
    // warning is what tells which name no longer matches.
    template<typename W = QWidget>
    W *gaseste(const QString &nume, QObject *in = nullptr)
    {
        W *w = (in ? in : m_ecran.get())->findChild<W *>(nume);
        if (!w)
            qWarning("lipsește %s", qPrintable(nume));
        return w;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    void click(const QString &nume) { click(gaseste(nume)); }
    QTableView *tabel() { return gaseste<QTableView>(u"tabel"_s); }
    // The page is identified by the object name of the stack's current widget, so the names set in
    // the screen (tabel, carduri, gol, eroare, paginaIncarcare) are part of what these tests
    // depend on.
    QString pagina() { return gaseste<QStackedWidget>(u"continut"_s)->currentWidget()->objectName(); }
    // Loaded means merely that the loading page is gone: the empty page and the error page count
    // as loaded too, so tests still compare pagina() afterwards.
    bool incarcat() { return pagina() != u"paginaIncarcare" && !pagina().isEmpty(); }
    QString text(const QString &nume) { return gaseste<QLabel>(nume)->text(); }
    // The action buttons are cells of the Actiuni column, not widgets of their own, so they are
    // pressed by row and action key.
    bool apasaInTabel(int rand, const QString &cheie)
    {
        return lista_fixture::apasaInTabel(tabel(), rand, cheie, BazaProprieModel::Actiuni);
    }
    // Only a visible dialog counts, because a closed one can remain a child of the screen until it
    // is deleted. Returns null when none is open, which lets callers wait for opening and closing
    // alike.
    template<typename D>
    D *dialogDeschis()
    {
        for (D *d : m_ecran->findChildren<D *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // The width decides the layout: the default 1200 gives the table, 600 gives the cards. The
    // first load happens in here, so a forced reply meant for it must be injected before the call.
    void deschide(int latime = 1200)
    {
        m_ecran = std::make_unique<BazaProprieScreen>();
        m_ecran->setFileDialogs(&m_fisiere);
        m_ecran->resize(latime, 800);
        m_ecran->show();
        // Simulated clicks and focus need a window that is really on screen, and the first list
        // reply arrives later through the event loop; both are awaited so that a test starts from
        // a settled page.
        QVERIFY(QTest::qWaitForWindowExposed(m_ecran.get()));
        QTRY_VERIFY(incarcat());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate test directories, so a run does not touch
        // the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // ApiService is a process-wide singleton, so one sign-in here serves all the screens
        // opened later.
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        // Without this, requests from an earlier test would be counted in the exact counts below,
        // and an unused forced reply could answer the wrong request.
        server().clearRequests();
        server().clearFaults();
        m_fisiere = platform::FakeFileDialogs();
    }
    void cleanup()
    {
        // The screen goes first, so it is already gone when the clock setting changes.
        m_ecran.reset();
        ceas::setAcumPentruTeste(std::nullopt);
    }

    // With 120 pupils at 100 a page, page 1 holds 100 rows and page 2 the remaining 20, so the
    // back button is disabled on the first page and the forward button on the second.
    void showsAPageAsATableOrAsCards()
    {
        deschide();
        QCOMPARE(pagina(), u"tabel"_s);
        // Stays attached until the test ends and checks the model's signals and indexes as it
        // changes, so an inconsistent update on the way to page 2 fails the test even if the final
        // row count is right.
        QAbstractItemModelTester tester(tabel()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tabel()->model()->rowCount(), 100);
        QCOMPARE(server().last(u"fm_baza_lista"_s).query.queryItemValue(u"per_page"_s), u"100"_s);
        // Without a search the parameter is left out altogether, not sent empty.
        QVERIFY(!server().last(u"fm_baza_lista"_s).query.hasQueryItem(u"q"_s));
        QVERIFY(gaseste(u"pager"_s)->isVisible());
        QCOMPARE(text(u"textPager"_s), u"Total: 120 elevi  ·  pagina 1 din 2"_s);
        QVERIFY(!gaseste(u"paginaAnterioara"_s)->isEnabled());
        // The heading row is the primary colour's tint, its titles dark on it.
        QHeaderView *antet = tabel()->horizontalHeader();
        // Grabs a strip 6 pixels wide, starting 2 pixels inside the second section and leaving 2
        // pixels off at top and bottom, so that the sampled pixel is background and not a border.
        const QImage img = antet->grab(QRect(antet->sectionViewportPosition(1) + 2, 2, 6, antet->height() - 4)).toImage();
        QCOMPARE(img.pixelColor(2, img.height() / 2).rgb(), QColor(0xD6, 0xE3, 0xFF).rgb());
        saveScreenshot(m_ecran.get(), u"baza_proprie_tabel"_s);
        click(u"paginaUrmatoare"_s);
        QTRY_COMPARE(tabel()->model()->rowCount(), 20);
        QCOMPARE(m_ecran->stare().pagina, 2);
        QVERIFY(!gaseste(u"paginaUrmatoare"_s)->isEnabled());
        // Narrowing the window changes only the layout: the cards must show the same 20 pupils of
        // page 2 instead of starting over at page 1.
        m_ecran->resize(600, 800);
        QTRY_COMPARE(pagina(), u"carduri"_s);
        kit::ListaCarduri *carduri = lista_fixture::lista(m_ecran.get(), u"carduri"_s);
        QCOMPARE(carduri->model()->rowCount(), 20);
        saveScreenshot(m_ecran.get(), u"baza_proprie_carduri"_s);
    }

    // The narrow cards by keys alone: Enter edits the pupil, the menu key's "Șterge" asks to
    // delete it; the buttons grey out while a deletion runs.
    void cardsByKeys()
    {
        deschide(600);
        QTRY_COMPARE(pagina(), u"carduri"_s);
        kit::ListaCarduri *carduri = lista_fixture::lista(m_ecran.get(), u"carduri"_s);
        QVERIFY(lista_fixture::tabPana(gaseste(u"cautare"_s), carduri->vedere()));
        // Home followed by Down reaches index 1 wherever the current card was before.
        QTest::keyClick(carduri->vedere(), Qt::Key_Home);
        QTest::keyClick(carduri->vedere(), Qt::Key_Down);
        QCOMPARE(carduri->randCurent(), 1);
        QTest::keyClick(carduri->vedere(), Qt::Key_Return);
        EditElevDialog *d = nullptr;
        QTRY_VERIFY((d = dialogDeschis<EditElevDialog>()) != nullptr);
        // The card's title begins with the surname, so its first word is compared with the
        // dialog's name field; this shows that Enter opened the current card's pupil and not the
        // first one's.
        QCOMPARE(gaseste<QLineEdit>(u"nume"_s, d)->text(), carduri->model()->rand(1).titlu.section(u' ', 0, 0));
        d->reject();
        QTRY_VERIFY(!dialogDeschis<EditElevDialog>());

        // The reply is held back for a while; an immediate one could end the busy state before the
        // checks below see it.
        server().injectFault(u"fm_baza_sterge"_s, fault(200, R"({"success":true})", 400));
        QVERIFY(lista_fixture::dinMeniu(carduri, 1, u"Șterge"_s));
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        click(gaseste(u"confirmaStergere"_s, confirmare));
        QTRY_VERIFY(m_ecran->stare().busy);
        // The deletion runs for card 1, but the colour is read from card 0: being busy greys the
        // buttons on the other cards as well.
        QCOMPARE(carduri->model()->rand(0).actiuni.at(1).culoare, QColor(0xFFBDBDBD));
        QTRY_VERIFY(!m_ecran->stare().busy);
        // The count is taken after the busy state has ended, so a second request sent by the same
        // confirmation would show up here.
        QCOMPARE(fm_test::cereri(server(), u"fm_baza_sterge"_s), 1);
    }

    // A pupil's edit, opened by Enter on its card, holds through its save: Esc and the close
    // button wait while the stand-in holds the reply; a success closes it with the message, a
    // refusal or an HTTP error keeps what was typed with the server's text.
    void anEditWaitsForItsSave_data()
    {
        // Acceptance is a column apart from the status because the server can refuse with HTTP 200
        // and success set to false; the status alone does not tell success.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void anEditWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        deschide(600);
        QTRY_COMPARE(pagina(), u"carduri"_s);
        kit::ListaCarduri *carduri = lista_fixture::lista(m_ecran.get(), u"carduri"_s);
        carduri->vedere()->setFocus();
        carduri->setRandCurent(1);
        QTest::keyClick(carduri->vedere(), Qt::Key_Return);
        EditElevDialog *gasit = nullptr;
        QTRY_VERIFY((gasit = dialogDeschis<EditElevDialog>()) != nullptr);
        // An accepted save closes the dialog and may delete it while the test is waiting. The
        // guarded pointer then turns null, which the check after the save accepts as closed.
        QPointer<EditElevDialog> d(gasit);
        auto *nume = gaseste<QLineEdit>(u"nume"_s, d);
        nume->setFocus();
        // End drops any selection and puts the cursor after the stored name, so the letters are
        // appended instead of replacing it.
        QTest::keyClick(nume, Qt::Key_End);
        QTest::keyClicks(nume, u"SCU"_s);
        const QString scris = nume->text();
        QPushButton *salveaza = nullptr;
        // Looked up by its caption, which also pins the wording: the edit dialog's button reads
        // "Salvează", while the add dialog's reads "Adaugă".
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == u"Salvează"_s)
                salveaza = b;
        QVERIFY(salveaza);
        server().injectFault(u"fm_baza_editeaza"_s,
                             acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                      : fault(status, R"({"success":false,"message":"Elevul e blocat."})", 400));
        click(salveaza);
        // The request must have reached the server before the next check, since the dialog is held
        // only while a save is under way.
        QTRY_COMPARE(fm_test::cereri(server(), u"fm_baza_editeaza"_s), 1);
        test_fixture::verificaTinutInSalvare(d, nume);
        // A failed check inside the helper returns from the helper alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(server());
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QVERIFY(test_fixture::textAfisat(m_ecran.get(), u"Elev actualizat"_s));
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Eroare salvare: "_s));
        // For HTTP 500 only the prefix is required; the server's own sentence is checked just for
        // the refusal that came with status 200.
        if (status == 200)
            QVERIFY(test_fixture::textAfisat(d, u"Elevul e blocat."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(nume->text(), scris);
        // The button has to come back after a failure, otherwise the user could not try again with
        // the text that was kept.
        QTRY_VERIFY(salveaza->isEnabled());
        d->reject();
    }

    // The cards of the next page start at their top; a reload of the same page keeps the place.
    void anotherPageStartsAtTheTop()
    {
        deschide(600);
        QTRY_COMPARE(pagina(), u"carduri"_s);
        kit::ListaCarduri *carduri = lista_fixture::lista(m_ecran.get(), u"carduri"_s);
        QScrollBar *bara = carduri->vedere()->verticalScrollBar();
        // The scroll range exists only once the cards are laid out. With a maximum of 0 the
        // half-way value would be 0 too, and the comparisons below would prove nothing.
        QTRY_VERIFY(bara->maximum() > 0);
        bara->setValue(bara->maximum() / 2);
        const int derulat = bara->value();
        click(u"reincarca"_s);
        // Two requests are the opening load and the reload. Waiting for incarcat() alone could
        // succeed before the reload had begun.
        QTRY_VERIFY(fm_test::cereri(server(), u"fm_baza_lista"_s) >= 2 && incarcat());
        QTRY_COMPARE(pagina(), u"carduri"_s);
        QCOMPARE(bara->value(), derulat);
        click(u"paginaUrmatoare"_s);
        // The position is read only when page 2 has its 20 cards, so it is not the old page's
        // scroll value that is compared.
        QTRY_VERIFY(m_ecran->stare().pagina == 2 && carduri->model()->rowCount() == 20);
        QCOMPARE(bara->value(), 0);
    }

    // The boundary of one full page: 100 pupils fit on it, 101 need a second. The second row sends
    // the total as a string, which has to be read as the same number.
    void thePagerShowsOnlyAbove100_data()
    {
        QTest::addColumn<QJsonValue>("total");
        QTest::addColumn<bool>("pager");
        QTest::newRow("100") << QJsonValue(100) << false;
        QTest::newRow("101 as text") << QJsonValue(u"101"_s) << true;
    }
    void thePagerShowsOnlyAbove100()
    {
        QFETCH(QJsonValue, total);
        QFETCH(bool, pager);
        // Only three rows come with either total, so the pager must follow the announced total and
        // not the number of rows received.
        server().injectFault(u"fm_baza_lista"_s, fault(200, paginaBaza(3, total)));
        deschide();
        QTRY_COMPARE(pagina(), u"tabel"_s);
        QTEST(gaseste(u"pager"_s)->isVisible(), "pager");
        if (pager) {
            QCOMPARE(text(u"textPager"_s), u"Total: 101 elevi  ·  pagina 1 din 2"_s);
            QVERIFY(!gaseste(u"paginaAnterioara"_s)->isEnabled());
            QVERIFY(gaseste(u"paginaUrmatoare"_s)->isEnabled());
        }
    }

    // The reply holds no father and no birthplace, and a birth date that is not a date. The table
    // fills the gaps with "-", the cards leave those lines out, and both show the unreadable date
    // exactly as stored.
    void cellsAndCardLinesOfAPupilWithoutOptionalData()
    {
        server().injectFault(u"fm_baza_lista"_s,
                             fault(200, paginaBaza(1, 1, {{u"data_nasterii"_s, u"martie 2010"_s}})));
        deschide(600);
        QTRY_COMPARE(pagina(), u"carduri"_s);
        QStringList linii;
        for (const kit::LinieCard &l : lista_fixture::lista(m_ecran.get(), u"carduri"_s)->model()->rand(0).linii)
            linii.append(l.text);
        QCOMPARE(linii, (QStringList{u"CNP: 5100101400019"_s, u"Născut(ă): martie 2010"_s}));
        m_ecran->resize(1200, 800);
        QTRY_COMPARE(pagina(), u"tabel"_s);
        const auto celula = [this](int c) { return tabel()->model()->index(0, c).data().toString(); };
        QCOMPARE(celula(BazaProprieModel::Tata), u"-"_s);
        QCOMPARE(celula(BazaProprieModel::LocNasterii), u"-"_s);
        QCOMPARE(celula(BazaProprieModel::DataNasterii), u"martie 2010"_s);
    }

    // A click on the CNP opens its digits selected in a field that only reads; they copy as
    // they are, and the row stays as it was.
    void theCnpCanBeSelectedAndCopied()
    {
        deschide();
        QTRY_COMPARE(pagina(), u"tabel"_s);
        const QModelIndex cnp = tabel()->model()->index(0, BazaProprieModel::Cnp);
        const QString cifre = cnp.data().toString();
        // Item views take mouse input on their viewport, and visualRect() is in viewport
        // coordinates, so the click is sent there and not to the table itself.
        QTest::mouseClick(tabel()->viewport(), Qt::LeftButton, {}, tabel()->visualRect(cnp).center());
        QLineEdit *camp = nullptr;
        QTRY_VERIFY((camp = tabel()->findChild<QLineEdit *>(u"cnpSelectabil"_s)) && camp->isVisible());
        QVERIFY(camp->isReadOnly());
        QCOMPARE(camp->text(), cifre);
        QCOMPARE(camp->selectedText(), cifre);
        // The field must use the cell's own font, so the digits do not change their look when it
        // opens.
        QCOMPARE(camp->font().family(), cnp.data(Qt::FontRole).value<QFont>().family());
        QTest::keyClick(camp, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), cifre);
        // Return would commit an editor's content to the model; as the field is read-only, the
        // typed digits must not get into it, and the cell is compared with the original number
        // afterwards.
        QTest::keyClicks(camp, u"123"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        // The field is looked up afresh each time instead of through camp, because closing may
        // delete it; deleted and merely hidden both count as closed.
        QTRY_VERIFY(!tabel()->findChild<QLineEdit *>(u"cnpSelectabil"_s)
                    || !tabel()->findChild<QLineEdit *>(u"cnpSelectabil"_s)->isVisible());
        QCOMPARE(tabel()->model()->index(0, BazaProprieModel::Cnp).data().toString(), cifre);
        // Another column opens nothing.
        QTest::mouseClick(tabel()->viewport(), Qt::LeftButton, {},
                          tabel()->visualRect(tabel()->model()->index(0, BazaProprieModel::Nume)).center());
        QVERIFY(!tabel()->findChild<QLineEdit *>(u"cnpSelectabil"_s)
                || !tabel()->findChild<QLineEdit *>(u"cnpSelectabil"_s)->isVisible());
    }

    // Starts from page 2, since a search made from page 1 could not show that the page number is
    // reset. A result with few matches has no second page to stay on.
    void searchingGoesBackToPageOne()
    {
        deschide();
        click(u"paginaUrmatoare"_s);
        QTRY_COMPARE(tabel()->model()->rowCount(), 20);
        QTest::keyClicks(gaseste(u"cautare"_s), u"AV"_s);
        // The page number in the state is checked at once after typing, while the request that
        // carries the full text is awaited.
        QCOMPARE(m_ecran->stare().pagina, 1);
        QTRY_COMPARE(server().last(u"fm_baza_lista"_s).query.queryItemValue(u"q"_s), u"AV"_s);
        QCOMPARE(server().last(u"fm_baza_lista"_s).query.queryItemValue(u"page"_s), u"1"_s);
        // A text of blanks only counts as no search, so the whole list comes back.
        gaseste<QLineEdit>(u"cautare"_s)->setText(u"   "_s);
        QVERIFY(!m_ecran->stare().cautare);
        QTRY_VERIFY(incarcat());
        QCOMPARE(pagina(), u"tabel"_s);
    }

    // Goes through three empty results in turn: a base without pupils, a search without matches,
    // and a page without rows although the total is not zero. The first two differ in their text
    // and in whether the hint is shown.
    void emptyStates()
    {
        server().injectFault(u"fm_baza_lista"_s, fault(200, paginaBaza(0, 0)));
        deschide();
        QCOMPARE(pagina(), u"gol"_s);
        QCOMPARE(gaseste<QLabel>(u"textGol"_s, gaseste(u"gol"_s))->text(), u"Nu există elevi în baza proprie"_s);
        QVERIFY(gaseste(u"indiciuGol"_s)->isVisible());
        QVERIFY(!gaseste(u"pager"_s)->isVisible());
        gaseste<QLineEdit>(u"cautare"_s)->setText(u"ZZZ"_s);
        // This wait relies on the loading page appearing as soon as the text changes; otherwise it
        // would end at once and the old page's text would be compared.
        QTRY_VERIFY(incarcat());
        QCOMPARE(gaseste<QLabel>(u"textGol"_s, gaseste(u"gol"_s))->text(), u"Niciun elev găsit pentru „ZZZ\""_s);
        QVERIFY(!gaseste(u"indiciuGol"_s)->isVisible());
        // An empty page above the first one, as after deleting the last pupil of the last page.
        server().injectFault(u"fm_baza_lista"_s, fault(200, paginaBaza(0, 150)));
        gaseste<QLineEdit>(u"cautare"_s)->clear();
        QTRY_VERIFY(incarcat());
        QCOMPARE(pagina(), u"gol"_s);
        // A total of 150 would by itself call for a pager; with no rows to show it stays hidden.
        QVERIFY(!gaseste(u"pager"_s)->isVisible());
    }

    // A forced reply is used up by one request, so pressing reload reaches the demo data and must
    // lead from the error page back to the table.
    void aFailedLoadShowsItsText()
    {
        server().injectFault(u"fm_baza_lista"_s, fault(200, R"({"success":false,"message":"Baza indisponibilă."})"));
        deschide();
        QCOMPARE(pagina(), u"eroare"_s);
        QCOMPARE(text(u"eroare"_s), u"Eroare încărcare: Baza indisponibilă."_s);
        click(u"reincarca"_s);
        QTRY_COMPARE(pagina(), u"tabel"_s);
    }

    // Follows a birth date through the dialog: stored as 2010-03-07, shown as 07-03-2010, and sent
    // in the day-first form as well.
    void theDialogsDateFieldBothWays()
    {
        server().injectFault(u"fm_baza_lista"_s, fault(200, paginaBaza(2, 2)));
        deschide();
        QTRY_COMPARE(pagina(), u"tabel"_s);
        // The dialog lives on the stack though the screen is its parent. It is destroyed when the
        // test function ends, before cleanup() deletes the screen, so it is not deleted twice.
        EditElevDialog stocat(BazaProprieElev::fromJson(elevBazaTest(0)), m_ecran.get());
        QCOMPARE(gaseste<QLineEdit>(u"data"_s, &stocat)->text(), u"07-03-2010"_s);
        QVERIFY(gaseste<QLineEdit>(u"data"_s, &stocat)->isReadOnly());
        click(gaseste(u"calendar"_s, &stocat));
        auto *picker = gaseste<kit::DialogData>(u"dialogDataNasterii"_s, &stocat);
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2010, 3, 7));
        // The choice is bounded below by the start of 1950 and above by today as the ceas clock
        // gives it, so a future birth date cannot be picked.
        QCOMPARE(picker->calendar()->minimumDate(), QDate(1950, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), ceas::azi());
        // The day is picked in the calendar by keys: a month on, two days on, Enter.
        auto *zile = picker->calendar()->findChild<QTableView *>();
        // QCalendarWidget draws its days in an internal table view, and that is the widget that
        // handles the keys.
        QVERIFY(zile);
        zile->setFocus();
        QTest::keyClick(zile, Qt::Key_PageDown);
        QTest::keyClick(zile, Qt::Key_Right);
        QTest::keyClick(zile, Qt::Key_Right);
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2010, 4, 9));
        QTest::keyClick(zile, Qt::Key_Return);
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(gaseste<QLineEdit>(u"data"_s, &stocat)->text(), u"09-04-2010"_s);
        // The request body carries the newly picked date, not the one the pupil was loaded with.
        QCOMPARE(stocat.corp().value(u"data_nasterii"_s), QJsonValue(u"09-04-2010"_s));

        // A stored text that is not three "-" parts opens as an empty field and is sent as "".
        EditElevDialog ciudat(BazaProprieElev::fromJson(elevBazaTest(1, {{u"data_nasterii"_s, u"martie 2010"_s}})),
                              m_ecran.get());
        QCOMPARE(gaseste<QLineEdit>(u"data"_s, &ciudat)->text(), QString());
        QCOMPARE(ciudat.corp().value(u"data_nasterii"_s), QJsonValue(u""_s));
        // With an empty field the calendar has no date to start from and opens on 1 January 2010.
        click(gaseste(u"calendar"_s, &ciudat));
        QCOMPARE(gaseste<kit::DialogData>(u"dialogDataNasterii"_s, &ciudat)->calendar()->selectedDate(),
                 QDate(2010, 1, 1));
    }

    // Adds a pupil, then edits the first one in the table, and compares the two request bodies:
    // the new pupil is sent with a CNP and no id, the edited one with an id and no CNP.
    void addAndEditBodies()
    {
        deschide();
        click(u"adaugaElev"_s);
        EditElevDialog *d = nullptr;
        QTRY_VERIFY((d = dialogDeschis<EditElevDialog>()) != nullptr);
        QCOMPARE(gaseste<QPushButton>(u"salveaza"_s, d)->text(), u"Adaugă"_s);
        QCOMPARE(gaseste<QLineEdit>(u"nat"_s, d)->text(), u"Română"_s);
        // Twelve digits, one short, so the message appears while typing, before any attempt to
        // save.
        QTest::keyClicks(gaseste(u"cnp"_s, d), u"510010140001"_s);
        QCOMPARE(gaseste<QLabel>(u"mesajCnp"_s, d)->text(), u"CNP nu are exact 13 cifre"_s);
        QVERIFY(gaseste(u"mesajCnp"_s, d)->isVisible());
        // The name is still empty, so validation stops the save within the dialog and no request
        // goes out.
        click(gaseste(u"salveaza"_s, d));
        QCOMPARE(gaseste<QLabel>(u"nume_eroare"_s, d)->text(), u"Câmp obligatoriu"_s);
        QCOMPARE(fm_test::cereri(server(), u"fm_baza_creeaza"_s), 0);
        // The 13th digit completes 5100101400019 and the message disappears without another press
        // of the button.
        QTest::keyClicks(gaseste(u"cnp"_s, d), u"9"_s);
        QVERIFY(!gaseste(u"mesajCnp"_s, d)->isVisible());
        // The blanks around the name are typed on purpose: the body must carry "POPA" without
        // them.
        QTest::keyClicks(gaseste(u"nume"_s, d), u" POPA "_s);
        QTest::keyClicks(gaseste(u"prenume1"_s, d), u"DAN"_s);
        QTest::qWait(100);
        saveScreenshot(d, u"baza_proprie_dialog"_s);
        QPointer<EditElevDialog> inchis(d);
        click(gaseste(u"salveaza"_s, d));
        // Waits for the dialog to be deleted, not just hidden: the guarded pointer turns null only
        // then.
        QTRY_VERIFY(!inchis);
        QJsonObject body = server().last(u"fm_baza_creeaza"_s).json.toObject();
        // The CNP must leave as a JSON number. A double holds whole numbers exactly up to 2^53,
        // about 9.0e15, so 13 digits lose nothing.
        QVERIFY(body.value(u"cnp"_s).isDouble());
        QCOMPARE(body.value(u"cnp"_s).toDouble(), 5100101400019.0);
        QVERIFY(!body.contains(u"id_baza"_s));
        QCOMPARE(body.value(u"nume"_s), QJsonValue(u"POPA"_s));
        QCOMPARE(body.value(u"nationalitate"_s), QJsonValue(u"Română"_s));
        QCOMPARE(body.value(u"data_nasterii"_s), QJsonValue(u""_s));
        // Pins the number of keys: untouched fields are sent too, and a field added to or dropped
        // from the body shows up here.
        QCOMPARE(body.size(), 16);
        QVERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Elev adăugat în baza proprie"_s));
        // One request from opening the screen and at least one more after the save, which brings
        // in the new pupil.
        QTRY_VERIFY(fm_test::cereri(server(), u"fm_baza_lista"_s) >= 2);

        QTRY_COMPARE(pagina(), u"tabel"_s);
        QVERIFY(apasaInTabel(0, u"editeaza"_s));
        QTRY_VERIFY((d = dialogDeschis<EditElevDialog>()) != nullptr);
        // The CNP cannot be changed for an existing pupil: its field is disabled and a note says
        // so.
        QVERIFY(!gaseste(u"cnp"_s, d)->isEnabled());
        QVERIFY(gaseste(u"cnpFix"_s, d)->isVisible());
        gaseste<QLineEdit>(u"loc"_s, d)->setText(u"Iași"_s);
        inchis = d;
        click(gaseste(u"salveaza"_s, d));
        QTRY_VERIFY(!inchis);
        body = server().last(u"fm_baza_editeaza"_s).json.toObject();
        QCOMPARE(body.value(u"id_baza"_s), QJsonValue(5000));
        QVERIFY(!body.contains(u"cnp"_s));
        // Only the birthplace was changed, yet the date is sent along, turned into the day-first
        // form.
        QCOMPARE(body.value(u"data_nasterii"_s), QJsonValue(u"01-01-2008"_s));
        QCOMPARE(body.value(u"localitate_nasterii"_s), QJsonValue(u"Iași"_s));
        QVERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Elev actualizat"_s));
    }

    // The duplicate is found by the server, not the dialog: the entries pass the local validation
    // and come back with HTTP 409.
    void aRefusedSaveKeepsTheDialogOpen()
    {
        deschide();
        // Without a pupil the dialog works in add mode, so its button sends fm_baza_creeaza.
        EditElevDialog d(std::nullopt, m_ecran.get());
        d.show();
        QTest::keyClicks(gaseste(u"cnp"_s, &d), u"6080101406002"_s); // already in the base
        QTest::keyClicks(gaseste(u"nume"_s, &d), u"AVRAM"_s);
        QTest::keyClicks(gaseste(u"prenume1"_s, &d), u"IOANA"_s);
        click(gaseste(u"salveaza"_s, &d));
        // The message appears on the dialog itself, not on the screen behind it, where it would be
        // covered.
        QTRY_VERIFY(!fm_test::snackuri(&d).isEmpty());
        QCOMPARE(fm_test::snackuri(&d).first(), u"Eroare salvare: HTTP 409: Elevul există deja în baza proprie."_s);
        QVERIFY(d.isVisible());
        QVERIFY(gaseste(u"salveaza"_s, &d)->isEnabled());
        QCOMPARE(gaseste<QLineEdit>(u"nume"_s, &d)->text(), u"AVRAM"_s);
    }

    // The register's number and page are texts, as the registers write them ("12 bis", "3A"):
    // sent as typed, trimmed.
    void registerNumberAndPageGoAsTyped()
    {
        deschide();
        EditElevDialog d(std::nullopt, m_ecran.get());
        d.show();
        QTest::keyClicks(gaseste(u"cnp"_s, &d), u"5100101400043"_s);
        QTest::keyClicks(gaseste(u"nume"_s, &d), u"POPESCU"_s);
        QTest::keyClicks(gaseste(u"prenume1"_s, &d), u"MIHAI"_s);
        // The trailing blank must be cut while the one inside stays: "12 bis " is sent as "12
        // bis".
        QTest::keyClicks(gaseste(u"nr"_s, &d), u"12 bis "_s);
        QTest::keyClicks(gaseste(u"pag"_s, &d), u"3A"_s);
        // The number field has no error label of its own, as any text is accepted there.
        QVERIFY(!d.findChild<QLabel *>(u"nr_eroare"_s));
        click(gaseste(u"salveaza"_s, &d));
        QTRY_COMPARE(fm_test::cereri(server(), u"fm_baza_creeaza"_s), 1);
        const QJsonObject body = server().last(u"fm_baza_creeaza"_s).json.toObject();
        QCOMPARE(body.value(u"numarul"_s).toString(), u"12 bis"_s);
        QCOMPARE(body.value(u"pagina"_s).toString(), u"3A"_s);
    }

    // Only an explicit success flag counts as deleted: a 200 reply with the flag false or absent
    // gives the same failure message. An HTTP error gets a different prefix, and just that prefix
    // is compared.
    void deleting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("snack");
        QTest::newRow("not confirmed") << 200 << QByteArray(R"({"success":false})") << u"Ștergere eșuată"_s;
        QTest::newRow("no flag") << 200 << QByteArray(R"({"message":"?"})") << u"Ștergere eșuată"_s;
        QTest::newRow("failed") << 403 << QByteArray(R"({"success":false,"message":"Interzis."})")
                                << u"Eroare ștergere: "_s;
    }
    // Declines once, then confirms with a failing reply. In neither case may the pupil leave the
    // table.
    void deleting()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, snack);
        deschide();
        QVERIFY(apasaInTabel(0, u"sterge"_s));
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        click(gaseste(u"renuntaStergere"_s, confirmare));
        // The declined dialog must be gone first, otherwise the next lookup by the same name could
        // return it instead of the new one.
        QTRY_VERIFY(!m_ecran->findChild<QDialog *>(u"confirmareStergere"_s));
        QCOMPARE(fm_test::cereri(server(), u"fm_baza_sterge"_s), 0);
        QVERIFY(!m_ecran->stare().busy);

        // Injected only after the declined attempt, so that attempt is checked against a server
        // without a forced reply.
        server().injectFault(u"fm_baza_sterge"_s, fault(status, raspuns));
        QVERIFY(apasaInTabel(0, u"sterge"_s));
        QTRY_VERIFY((confirmare = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QVERIFY(gaseste<QLabel>(u"intrebare"_s, confirmare)->text().startsWith(u"Ștergi elevul „AVRAM G. IOANA ANA\" (CNP 6080101406002) din baza proprie?"_s));
        click(gaseste(u"confirmaStergere"_s, confirmare));
        // Exactly one message may appear; since it comes with the end of the request, the busy
        // state is checked right after it.
        QTRY_COMPARE(fm_test::snackuri(m_ecran.get()).size(), 1);
        QVERIFY(fm_test::snackuri(m_ecran.get()).first().startsWith(snack));
        QVERIFY(!m_ecran->stare().busy);
        QCOMPARE(tabel()->model()->index(0, BazaProprieModel::Cnp).data().toString(), u"6080101406002"_s);
    }

    // The sheet has a title row above its header, then three pupils with three outcomes: one new,
    // one whose CNP is already in the base, and one with a CNP of three digits.
    void importsAReport()
    {
        const QByteArray fisier = raportBaza({{u"RAPORT 400"_s},
                                               {u"CNP"_s, u"Nume"_s, u"Prenume"_s, u"Vol."_s},
                                               {u"5100101400027"_s, u"IONESCU"_s, u"ANA"_s, u"2"_s},
                                               {u"6080101406002"_s, u"AVRAM"_s, u"IOANA"_s},
                                               {u"123"_s, u"X"_s, u"Y"_s}});
        m_fisiere.openAnswers.append({platform::PickedFile{u"/demo/raport400.xlsx"_s, u"raport400.xlsx"_s, fisier}});
        deschide();
        click(u"importExcel"_s);
        QDialog *raport = nullptr;
        QTRY_VERIFY((raport = m_ecran->findChild<QDialog *>(u"raportImportDialog"_s)) != nullptr);
        QCOMPARE(m_fisiere.requests.first().title, u"Selectează fișierul Excel cu elevi (raport SIIIR 400)"_s);
        QCOMPARE(m_fisiere.requests.first().filters, QStringList{u"Registre de calcul (*.xlsx)"_s});
        // The screen stays busy while the report is open, not merely until the server replies, so
        // no second import or new pupil can be started behind it.
        QVERIFY(m_ecran->stare().busy);
        QVERIFY(gaseste(u"ocupat"_s)->isVisible());
        QVERIFY(!gaseste(u"importExcel"_s)->isEnabled() && !gaseste(u"adaugaElev"_s)->isEnabled());
        // Two of the three are sent: the row with CNP 123 fails the local check and is held back,
        // while the duplicate is left for the server to skip.
        QCOMPARE(server().last(u"fm_baza_import"_s).json.toObject().value(u"elevi"_s).toArray().size(), 2);
        QCOMPARE(gaseste<QLabel>(u"importati"_s, raport)->text(), u"1 elevi importați cu succes"_s);
        QCOMPARE(gaseste<QLabel>(u"sariti"_s, raport)->text(), u"1 duplicate sărite (CNP existent în școală)"_s);
        QCOMPARE(gaseste<QLabel>(u"erori"_s, raport)->text(), u"1 erori de validare"_s);
        // Rows are numbered as in the spreadsheet, title and header included: title 1, header 2,
        // then pupils in 3, 4 and 5.
        QCOMPARE(gaseste<QPlainTextEdit>(u"detaliiErori"_s, raport)->toPlainText(),
                 u"Rând 5: CNP „123\" — CNP nu are exact 13 cifre"_s);
        saveScreenshot(raport, u"baza_proprie_raport"_s);
        click(gaseste(u"ok"_s, raport));
        QTRY_VERIFY(!m_ecran->stare().busy);
        QVERIFY(!gaseste(u"ocupat"_s)->isVisible());
        QTRY_COMPARE(text(u"textPager"_s), u"Total: 122 elevi  ·  pagina 1 din 2"_s);
    }

    // An empty raspunsServer means no forced reply, an empty snack means that no message may
    // appear, and trimis tells whether a request must go out. The first three rows end before
    // anything is sent.
    void importFailuresAndNothingChosen_data()
    {
        QTest::addColumn<QList<platform::PickedFile>>("ales");
        QTest::addColumn<QByteArray>("raspunsServer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("trimis");
        QTest::newRow("nothing chosen") << QList<platform::PickedFile>() << QByteArray() << QString() << false;
        QTest::newRow("only the header")
            << QList<platform::PickedFile>{{u"/a.xlsx"_s, u"a.xlsx"_s, raportBaza({{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s}})}}
            << QByteArray() << u"Eroare import: Fișierul nu conține rânduri de date (doar antet)."_s << false;
        QTest::newRow("not a workbook")
            << QList<platform::PickedFile>{{u"/a.xlsx"_s, u"a.xlsx"_s, QByteArray("nu este xlsx")}} << QByteArray()
            << u"Eroare import: "_s << false;
        QTest::newRow("the server refuses")
            << QList<platform::PickedFile>{{u"/a.xlsx"_s, u"a.xlsx"_s,
                                            raportBaza({{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s},
                                                        {u"5100101400035"_s, u"POP"_s, u"ION"_s}})}}
            << QByteArray(R"({"success":false,"message":"Import refuzat."})") << u"Eroare import: Import refuzat."_s
            << true;
    }
    void importFailuresAndNothingChosen()
    {
        QFETCH(QList<platform::PickedFile>, ales);
        QFETCH(QByteArray, raspunsServer);
        QFETCH(QString, snack);
        QFETCH(bool, trimis);
        // An empty list is the chooser closed without a choice, which must end quietly.
        m_fisiere.openAnswers.append(ales);
        if (!raspunsServer.isEmpty())
            server().injectFault(u"fm_baza_import"_s, fault(200, raspunsServer));
        deschide();
        click(u"importExcel"_s);
        QTRY_VERIFY(!m_ecran->stare().busy);
        QVERIFY(!m_ecran->findChild<QDialog *>(u"raportImportDialog"_s));
        QCOMPARE(fm_test::cereri(server(), u"fm_baza_import"_s), trimis ? 1 : 0);
        const QStringList snackuri = fm_test::snackuri(m_ecran.get());
        if (snack.isEmpty()) {
            QVERIFY(snackuri.isEmpty());
        } else {
            QCOMPARE(snackuri.size(), 1);
            // Compared by prefix, because the text for an unreadable workbook is not fixed beyond
            // "Eroare import: ".
            QVERIFY2(snackuri.first().startsWith(snack), qPrintable(snackuri.first()));
            QVERIFY(!snackuri.first().contains(u"Exception"_s));
        }
        // The import button must be usable again after any of these outcomes.
        QVERIFY(gaseste(u"importExcel"_s)->isEnabled());
    }

    // Both rows have a one-digit CNP, so there is nothing to send; the report still opens, with 0
    // imported and 2 errors.
    void onlyInvalidRowsSendNothingButReport()
    {
        m_fisiere.openAnswers.append({platform::PickedFile{
            u"/b.xlsx"_s, u"b.xlsx"_s,
            raportBaza({{u"CNP"_s, u"NUME"_s, u"PRENUME1"_s}, {u"1"_s, u"A"_s, u"B"_s}, {u"2"_s, u"C"_s, u"D"_s}})}});
        deschide();
        // Counted before the click, so that the reload after the import can be told from the
        // opening load.
        const int liste = fm_test::cereri(server(), u"fm_baza_lista"_s);
        click(u"importExcel"_s);
        QDialog *raport = nullptr;
        QTRY_VERIFY((raport = m_ecran->findChild<QDialog *>(u"raportImportDialog"_s)) != nullptr);
        QCOMPARE(fm_test::cereri(server(), u"fm_baza_import"_s), 0);
        QCOMPARE(gaseste<QLabel>(u"importati"_s, raport)->text(), u"0 elevi importați cu succes"_s);
        QCOMPARE(gaseste<QLabel>(u"erori"_s, raport)->text(), u"2 erori de validare"_s);
        // The list is requested again while the report is still open, before its button is
        // pressed, and even though nothing was imported.
        QTRY_VERIFY(fm_test::cereri(server(), u"fm_baza_lista"_s) > liste);
        click(gaseste(u"ok"_s, raport));
        QTRY_VERIFY(!m_ecran->stare().busy);
    }

    // No reply is forced here, so the demo server carries out the deletion itself. It removes
    // record 5000, the one that addAndEditBodies edits in row 0.
    void aConfirmedDeletionReloadsTheList()
    {
        deschide();
        const QString primul = tabel()->model()->index(0, BazaProprieModel::Cnp).data().toString();
        QVERIFY(apasaInTabel(0, u"sterge"_s));
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        click(gaseste(u"confirmaStergere"_s, confirmare));
        QTRY_VERIFY(!fm_test::snackuri(m_ecran.get()).isEmpty());
        QVERIFY(fm_test::snackuri(m_ecran.get()).first().startsWith(u"Elev șters: "_s));
        // The table must be back before its first row is read; a different CNP there shows that
        // the deleted pupil is gone and the next one has moved up.
        QTRY_VERIFY(incarcat() && tabel()->model()->index(0, BazaProprieModel::Cnp).data().toString() != primul);
        QCOMPARE(server().last(u"fm_baza_sterge"_s).json.toObject().value(u"id_baza"_s), QJsonValue(5000));
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so its generated moc code has to be included below it.
QTEST_MAIN(TstBazaProprieScreen)
#include "tst_baza_proprie_screen.moc"
