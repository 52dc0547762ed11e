/*
 * Drives the registry's widgets with synthetic clicks and keys, then checks what they show and
 * which request bodies the demo server recorded. Before each test, init() starts a fresh server
 * and pins both the server's and the program's date to 16 December 2026; cleanup() lets the client
 * go quiet before the server is destroyed. A typical test signs a session in, injects any fault
 * meant for the coming request, builds the widget over that session and waits for its load to
 * finish before acting. Widgets hold references to the session, so it is created first and
 * destroyed last.
 */
#include "core/app_theme.h"
#include "core/ceas.h"
#include "core/registru/registru_sesiune.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/volum/volum.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "registru_fixture.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_comun.h"
#include "screens/registru/registru_document_dialog.h"
#include "screens/registru/registru_form_dialog.h"
#include "screens/registru/registru_panou.h"
#include "screens/registru/registru_rezerva_dialog.h"
#include "screens/registru/registru_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/inel_progres.h"
#include "widgets/stil_aplicatie.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Gives the first visible top-level widget of type T with this object name; an empty name matches
// on type alone. Returns null while there is none, so callers put it inside QTRY_VERIFY and poll
// until the dialog opens. The pointer is borrowed and must not be kept past the dialog's close.
template<typename T>
T *dialogEcrane(const QString &name)
{
    // The visibility test matters when one test opens the same kind of dialog twice: listPicker()
    // looks for "alegeDinLista" again after the first picker was answered, and a closed one still
    // waiting for deletion must not be found in its place.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible() && (name.isEmpty() || d->objectName() == name))
            return d;
    return nullptr;
}

// Counts the recorded requests with this action since the server started or since the last
// clearRequests(). Tests either clear the log first and expect an absolute count, or take the
// count before acting and expect it to grow by one.
qsizetype cereriEcrane(const demo::DemoServer &server, const QString &action)
{
    qsizetype n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action;
    return n;
}

// Reads a label found at any depth under the root. A missing label gives an empty string, so a
// comparison with some expected text fails with a readable message and no null pointer is
// followed; a check for emptiness, however, cannot tell a missing label from a blank one.
QString textEcrane(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

} // namespace

// The registry's screen, documents panel, entry form and number reservation, offscreen
// against the stand-in.
class TestRegistruEcrane : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoFixture> fixture;

    // The registry's panel shown under the application's own sheet, put back when it closes.
    struct PanouSubTema
    {
        // Takes the session over so that panel and session live and die together. The old sheet is
        // read in the initializer list, before the body replaces it.
        explicit PanouSubTema(std::unique_ptr<RegistruSesiune> s)
            : sheet(qApp->styleSheet()), sesiune(std::move(s))
        {
            // Set before the panel is built, so that the panel's fonts, heights and widths are
            // worked out under this sheet from the start.
            qApp->setStyleSheet(AppTheme::light().styleSheet);
            panou = std::make_unique<_PanouRegistru>(*sesiune);
            panou->resize(1400, 800);
            panou->show();
        }
        // Runs also when a failed QVERIFY returns early from the test, so the sheet cannot leak
        // into the next test. The panel goes first: restoring the sheet restyles every living
        // widget, and the panel must not outlive the session it refers to.
        ~PanouSubTema()
        {
            panou.reset();
            qApp->setStyleSheet(sheet);
        }
        // Declaration order counts here. Members are destroyed in reverse, so even without the
        // explicit reset the panel would go before the session it refers to.
        QString sheet;
        std::unique_ptr<RegistruSesiune> sesiune;
        std::unique_ptr<_PanouRegistru> panou;
    };

    // Gives a session already signed in to this test's server, blocking until the login has
    // finished. It sits on the heap so that its address stays fixed while widgets refer to it.
    // Callers must declare it before those widgets, because locals are destroyed in reverse order.
    std::unique_ptr<RegistruSesiune> semneaza(const QString &email)
    {
        auto sesiune = std::make_unique<RegistruSesiune>(fixture->baseUrl());
        awaitVoid(sesiune->login(email, u"demo1234"_s));
        return sesiune;
    }

    // The documents panel shown at this size, with its first page of rows.
    static void arataPanou(_PanouRegistru &panou, const QSize &marime)
    {
        // QVERIFY and QTRY_VERIFY return only from the function they stand in, so a failure here
        // does not stop the test that called it. Each caller therefore asks
        // QTest::currentTestFailed() straight afterwards.
        panou.resize(marime);
        panou.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panou));
        // Both halves are needed: before the first request starts the panel is not loading but has
        // no rows, and during a reload it may still have rows while loading. More than two rows
        // leaves enough for the tests that address the first rows by index.
        QTRY_VERIFY(panou.model()->rowCount() > 2 && !panou.seIncarca());
    }

private Q_SLOTS:
    // Runs once, before the first test function.
    void initTestCase()
    {
        // Sends the standard locations to Qt's test directories, so the run neither reads nor
        // writes the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // The program's style, which gives the cells their room.
        QApplication::setStyle(kit::stilAplicatie());
    }
    // Runs before each test function, and before each data row of the table-driven ones, so no
    // test sees entries, requests or faults left by another.
    void init()
    {
        fixture = std::make_unique<DemoFixture>();
        // The server's day and the program's clock are set separately and must agree: the tests
        // expect new entries dated 2026-12-16 and a date picker that stops on that day. The hour,
        // 10:00, shows up as 100000 in the name of the saved PDF.
        fixture->server.store().setAzi(QDate(2026, 12, 16));
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    }
    void cleanup()
    {
        // A test that fails halfway can leave a dialog open, which dialogEcrane() might then find
        // in the next test. The loop walks a list returned by value, and deleteLater() puts the
        // deletion off to the event loop, so nothing is destroyed while it is being visited.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                w->deleteLater();
        QVERIFY(test_fixture::clientInactiv(fixture->server));   // no request left for the server about to go
        // The server may go only after the idle check above; a reply still on its way would
        // otherwise lose its other end. The clock override is then lifted, since it is global and
        // outlives the fixture.
        fixture.reset();
        ceas::setAcumPentruTeste(std::nullopt);
    }

    void railFollowsTheRight_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("rail");
        QTest::newRow("chief secretary") << u"registru@scoala1-demo.ro"_s
                                         << QStringList{u"Registru"_s, u"Conturi"_s, u"Liste"_s, u"Ani"_s, u"Contul meu"_s};
        QTest::newRow("ordinary user") << u"utilizator@scoala1-demo.ro"_s << QStringList{u"Registru"_s, u"Contul meu"_s};
    }
    // The sections offered depend on the account's rights, in this exact order. The account
    // section comes last in both rails, so rail.size() - 1 reaches it in either case: index 4 for
    // the chief secretary, index 1 for the ordinary user.
    void railFollowsTheRight()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, rail);
        auto sesiune = semneaza(email);
        RegistruScreen ecran(*sesiune, [](const QString &) {}, nullptr);
        QCOMPARE(ecran.sectiuni(), rail);
        ecran.alegeSectiune(rail.size() - 1);
        // The cast checks the type of the view actually built, so a rail whose names are right but
        // whose indexes lead to the wrong panel still fails.
        QVERIFY(qobject_cast<RegistruContPanou *>(ecran.vedere()));
        QVERIFY(textEcrane(&ecran, u"subtitluRegistru"_s).contains(sesiune->profil()->numeComplet()));
    }

    // A selected index past the end of a shorter rail selects its last section.
    void indexHeldInRange()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruScreen ecran(*sesiune, [](const QString &) {}, nullptr);
        // Index 3 is "Ani", which exists only in the five-section rail. The same screen then stays
        // alive while the session signs out and another account signs in. That account has two
        // sections, so 3 has to come down to 2 - 1 = 1.
        ecran.alegeSectiune(3);
        QCOMPARE(ecran.sectiuneAleasa(), 3);
        sesiune->iesire();
        awaitVoid(sesiune->login(u"utilizator@scoala1-demo.ro"_s, u"demo1234"_s));
        QCOMPARE(ecran.sectiuneAleasa(), 1);
    }

    void signedOutGoesToLogin()
    {
        // The session is deliberately never signed in. The target string is declared before the
        // screen because the screen's callback writes to it by reference.
        RegistruSesiune sesiune(fixture->baseUrl());
        QString dus;
        RegistruScreen ecran(sesiune, [&dus](const QString &p) { dus = p; }, nullptr);
        ecran.show();
        // Polled, because the test does not assume that the move to the sign-in happens inside
        // show() itself.
        QTRY_COMPARE(dus, u"/login"_s);
    }

    // Walks the pager through its edges: first load, first page, a page in flight, last page,
    // nothing found. The demo year has 142 entries and a page holds 100, so page 1 shows 100 rows
    // and page 2 the remaining 42.
    void pagerEdges()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The 300 ms delay keeps the first load open long enough for the loading state to be seen.
        // It must be injected before the panel exists, since the panel asks for its first page by
        // itself.
        fixture->server.injectFault(u"registru_documente"_s, test_fixture::raspunsLent(300));
        _PanouRegistru panou(*sesiune);
        panou.show();
        // The first load: the ring in the empty table's place and beside the pager.
        QTRY_VERIFY(panou.seIncarca());
        auto *corp = panou.findChild<QWidget *>(u"inelRegistru"_s);
        QTRY_VERIFY(corp && corp->isVisible());
        QVERIFY(panou.findChild<QWidget *>(u"seIncarca"_s)->isVisible());
        QTRY_COMPARE(panou.model()->rowCount(), 100);
        QVERIFY(!corp->isVisible());
        QVERIFY(!panou.findChild<QWidget *>(u"seIncarca"_s)->isVisible());
        // The later loads need no delay, so any fault still waiting is dropped.
        fixture->server.clearFaults();
        auto *inainte = panou.findChild<QToolButton *>(u"paginaUrmatoare"_s);
        auto *inapoi = panou.findChild<QToolButton *>(u"paginaAnterioara"_s);
        QCOMPARE(textEcrane(&panou, u"paginaText"_s), u"Pagina 1 din 2"_s);
        QVERIFY(inainte->isEnabled());
        QVERIFY(!inapoi->isEnabled());
        inainte->click();
        // Checked right after the click with no event loop in between: the panel has to disable
        // both arrows within the click itself, or a quick second click could ask for a page past
        // the end.
        QVERIFY(!inainte->isEnabled() && !inapoi->isEnabled()); // loading
        QTRY_COMPARE(panou.pagina(), 2);
        QTRY_VERIFY(!panou.seIncarca());
        QCOMPARE(panou.model()->rowCount(), 42);
        QVERIFY(!inainte->isEnabled());
        QVERIFY(inapoi->isEnabled());

        // Nothing found: one page, both arrows off, the search's text.
        auto *cauta = panou.findChild<QLineEdit *>(u"cautaRegistru"_s);
        // The panel is on page 2 when the search is typed, so this also checks that a search
        // returns to the first page. With a total of 0 the pager still counts one page and reads
        // "Pagina 1 din 1", not "din 0".
        QTest::keyClicks(cauta, u"zzz"_s);
        QTRY_COMPARE(panou.total(), 0);
        QTRY_VERIFY(!panou.seIncarca());
        QCOMPARE(textEcrane(&panou, u"paginaText"_s), u"Pagina 1 din 1"_s);
        QVERIFY(!inainte->isEnabled() && !inapoi->isEnabled());
        QCOMPARE(textEcrane(&panou, u"golRegistru"_s), u"Nu am găsit înregistrări care să conțină „zzz”."_s);
    }

    // By keys: Tab from the search to the table, the arrows, Enter opens the row's detail.
    void enterOpensTheRow()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        _PanouRegistru panou(*sesiune);
        arataPanou(panou, QSize(1100, 700));
        // arataPanou() can only return from itself, so its failure is picked up here.
        if (QTest::currentTestFailed())
            return;
        auto *tabel = panou.findChild<QTableView *>(u"tabelRegistru"_s);
        QVERIFY(lista_fixture::tabPana(panou.findChild<QLineEdit *>(u"cautaRegistru"_s), tabel));
        // Row 0 is made current first so that the Down key lands on a known row, row 1. That is
        // why the expected title is built from documente().at(1).
        tabel->setCurrentIndex(panou.model()->index(0, 2));
        QTest::keyClick(tabel, Qt::Key_Down);
        QTest::keyClick(tabel, Qt::Key_Return);
        auto *d = test_fixture::dialogDeschis<RegistruDocumentDialog>(&panou, u"registruDocumentDialog"_s);
        QVERIFY(d);
        // The dialog opens before its data arrives; the title is compared only after at least one
        // load has completed.
        QTRY_VERIFY(d->incarcari() >= 1);
        // The prefix runs on to " din " so that the whole number is compared: "Nr. 14 din " is not
        // the start of "Nr. 141 din ", while "Nr. 14" alone would be.
        const QString titlu = u"Nr. "_s + QString::number(panou.model()->documente().at(1).numarul) + u" din "_s;
        QVERIFY2(d->windowTitle().startsWith(titlu), qPrintable(d->windowTitle()));
        d->close();
    }

    // Under the application's sheet, whose buttons may shrink to a least width below their text:
    // the detail's footer keeps every label whole and its column runs as far as the footer.
    void detailFooterKeepsItsLabelsWhole()
    {
        const PanouSubTema p(semneaza(u"registru@scoala1-demo.ro"_s));
        QTRY_VERIFY(p.panou->model()->rowCount() > 2 && !p.panou->seIncarca());
        auto *tabel = p.panou->findChild<QTableView *>(u"tabelRegistru"_s);
        tabel->setCurrentIndex(p.panou->model()->index(0, 2));
        // Focus is given directly, because this test is about the dialog's layout; the way there
        // by Tab is covered in enterOpensTheRow().
        tabel->setFocus();
        QTest::keyClick(tabel, Qt::Key_Return);
        auto *d = test_fixture::dialogDeschis<RegistruDocumentDialog>(p.panou.get(), u"registruDocumentDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->incarcari() >= 1);
        QPushButton *ataseaza = d->findChild<QPushButton *>(u"ataseaza"_s);
        // The label with the size in MB is waited for before anything is measured. Measuring
        // sooner could pass on a shorter label and miss the one that needs the most room.
        QTRY_VERIFY(ataseaza->isVisible() && ataseaza->text().contains(u" MB)"_s));
        QWidget *subsol = ataseaza->parentWidget();
        // Hidden buttons are left out because a layout gives them no space, so their width says
        // nothing. The rest are compared with their own size hint, which is the width the style
        // needs for the full label.
        for (QPushButton *b : subsol->findChildren<QPushButton *>())
            if (b->isVisible())
                QTRY_VERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        // Gives a widget's right edge in the dialog's coordinates, since the column and the footer
        // have different parents and their own x values cannot be compared.
        const auto dreapta = [d](QWidget *w) { return w->mapTo(d, QPoint(w->width(), 0)).x(); };
        auto *corp = d->findChild<QWidget *>(u"corpDocument"_s);
        QVERIFY(corp->width() >= 720);
        // A scroll area reparents its content to its viewport, so the area itself is two parents
        // up. The cast gives null if the column is ever nested differently, and the next check
        // stops there.
        auto *zona = qobject_cast<QScrollArea *>(corp->parentWidget()->parentWidget());
        QVERIFY(zona);
        // A visible vertical bar takes its width from the column, whose right edge then rightly
        // falls short of the footer's; the edges are compared only without it.
        if (!zona->verticalScrollBar()->isVisible())
            QCOMPARE(dreapta(corp), dreapta(subsol));
        d->close();
    }

    // At a real school's size the volume's entries follow the demo's own ids: an entry written
    // in the form afterwards, clicked in its row, opens that entry and no older one.
    void newRowAtVolumeOpensItsEntry()
    {
        // Seeded before the sign-in and the panel, so that the first page already comes from the
        // enlarged registry. The new entry is then written through the form, which makes its id
        // come from the server's own numbering on top of the seeded ones.
        demo::seedVolumSecretariat(fixture->server.store(), 2000);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        _PanouRegistru panou(*sesiune);
        arataPanou(panou, QSize(1400, 800));
        if (QTest::currentTestFailed())
            return;

        QTest::mouseClick(panou.findChild<QPushButton *>(u"inregistrareNoua"_s), Qt::LeftButton);
        auto *form = test_fixture::dialogDeschis<RegistruFormDialog>(&panou, u"registruFormDialog"_s);
        QVERIFY(form);
        test_fixture::tasteaza(form->findChild<QLineEdit *>(u"emitent"_s), u"Primaria Noua Demo"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QDialog *numar = nullptr;
        QTRY_VERIFY((numar = dialogEcrane<QDialog>(u"numarRegistru"_s)));
        // The number is read before "gata" is clicked, because the click closes the dialog that
        // holds the label.
        const QString numarul = textEcrane(numar, u"numarul"_s);
        QTest::mouseClick(numar->findChild<QPushButton *>(u"gata"_s), Qt::LeftButton);

        // The newest number heads the page once the panel has reloaded it.
        QTRY_VERIFY(panou.model()->rowCount() > 0 && !panou.seIncarca()
                    && QString::number(panou.model()->documente().at(0).numarul) == numarul);
        auto *tabel = panou.findChild<QTableView *>(u"tabelRegistru"_s);
        // visualRect() answers in the viewport's coordinates, so the click is sent to the viewport
        // and not to the table, whose origin also takes in the headers.
        QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {}, tabel->visualRect(panou.model()->index(0, 2)).center());
        auto *d = test_fixture::dialogDeschis<RegistruDocumentDialog>(&panou, u"registruDocumentDialog"_s);
        QVERIFY(d);
        QTRY_VERIFY(d->incarcari() >= 1);
        // A wrong id would end in an error and no document, so the dialog's own error text is used
        // as the failure message. The number and the issuer are then both compared, which rules
        // out an older entry that merely opened without error.
        QVERIFY2(d->document(), qPrintable(d->findChild<MesajRegistru *>(u"eroareDocument"_s)->text()));
        QCOMPARE(QString::number(d->document()->numarul), numarul);
        QCOMPARE(d->document()->emitent, u"Primaria Noua Demo"_s);
        QVERIFY(d->windowTitle().startsWith(u"Nr. "_s + numarul + u" din "_s));
        // isVisibleTo() asks whether the button would show with its dialog, without depending on
        // the dialog's own state on the screen.
        QTRY_VERIFY(d->findChild<QPushButton *>(u"anuleazaNumarul"_s)->isVisibleTo(d));
        d->close();
    }

    // Each cell's text inside its padding, long texts wrapped and cut with an ellipsis inside the
    // row, a cancelled entry's row tinted.
    void cellsArePaintedInsideTheirPadding()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        _PanouRegistru panou(*sesiune);
        arataPanou(panou, QSize(1400, 800));
        if (QTest::currentTestFailed())
            return;
        auto *tabel = panou.findChild<QTableView *>(u"tabelRegistru"_s);
        // Grabbing the viewport leaves the headers out, so cell rectangles from visualRect() match
        // the picture directly, apart from the scale. On a high-density display the picture has
        // more pixels than the widget has units, hence the factor dpr below.
        const QImage imagine = tabel->viewport()->grab().toImage();
        const qreal dpr = imagine.devicePixelRatio();
        // Counts the dark pixels (grey below 140) in a rectangle given in widget units. Both ends
        // are included, matching QRect, whose right() and bottom() are the last column and row
        // inside it.
        const auto cerneala = [&](const QRect &zona) {
            int n = 0;
            for (int y = int(zona.top() * dpr); y <= int(zona.bottom() * dpr); ++y)
                for (int x = int(zona.left() * dpr); x <= int(zona.right() * dpr); ++x)
                    if (qGray(imagine.pixel(x, y)) < 140)
                        ++n;
            return n;
        };
        // Each cell is trimmed by one pixel on all sides to keep the grid lines out of the count.
        for (int c : {2, 5}) {
            const QRect celula = tabel->visualRect(panou.model()->index(0, c)).adjusted(1, 1, -1, -1);
            QVERIFY2(cerneala(celula) > 20, "the cell's text is painted");
            // The two strips are each 4 units wide, one from the left edge and one ending on the
            // right edge (right - 3 to right). The text must appear in the cell, yet no dark pixel
            // may fall in either strip, which would mean lost padding.
            QCOMPARE(cerneala(QRect(celula.left(), celula.top(), 4, celula.height())), 0);
            QCOMPARE(cerneala(QRect(celula.right() - 3, celula.top(), 4, celula.height())), 0);
        }
        // A cancelled entry's row is tinted red, another row is white.
        int anulat = -1;
        int obisnuit = -1;
        // Looks for one row of each kind near the top of the grabbed picture, reckoning 48 px a
        // row: with a viewport 600 px high, r runs from 0 to 11. The conditional picks which
        // variable is assigned, so each ends up with the last matching row.
        for (int r = 0; r < panou.model()->rowCount() && r * 48 < tabel->viewport()->height() - 48; ++r)
            (panou.model()->documente().at(r).anulat ? anulat : obisnuit) = r;
        QVERIFY(obisnuit >= 0);
        const auto fond = [&](int r) {
            // The short date's cell, right of its text.
            const QRect celula = tabel->visualRect(panou.model()->index(r, 1));
            return QColor(imagine.pixel(int((celula.right() - 3) * dpr), int((celula.top() + 3) * dpr)));
        };
        // The sample lies 3 px in from the cell's top right corner, clear of both text and grid,
        // so it can be compared exactly. The tint is only compared by channel, red over green,
        // which leaves the shade free to change; with no cancelled row in sight that check is
        // skipped.
        QCOMPARE(fond(obisnuit), QColor(Qt::white));
        if (anulat >= 0)
            QVERIFY(fond(anulat).red() > fond(anulat).green());
    }

    // The registry's table keeps its own look over the application's tables: both bars always
    // shown, a light blue heading with black text, and larger cell text.
    void tableKeepsItsOwnHeadingBarsAndTextSize()
    {
        // Under the application's own sheet, whose tables have a dark heading and smaller text.
        const PanouSubTema p(semneaza(u"registru@scoala1-demo.ro"_s));
        QVERIFY(QTest::qWaitForWindowExposed(p.panou.get()));
        QTRY_VERIFY(p.panou->model()->rowCount() > 2 && !p.panou->seIncarca());
        auto *tabel = p.panou->findChild<QTableView *>(u"tabelRegistru"_s);
        QVERIFY(tabel->verticalScrollBar()->isVisible());
        QVERIFY(tabel->horizontalScrollBar()->isVisible());
        // At 96 dots per inch 12.5 px is 12.5 × 72 / 96 = 9.375 points. pointSizeF() would give -1
        // for a font set in pixels, so the size has to be stated in points for this to hold.
        QCOMPARE(tabel->font().pointSizeF(), 9.375); // 12.5 px

        QHeaderView *antet = tabel->horizontalHeader();
        const QImage imagine = antet->grab().toImage();
        const qreal dpr = imagine.devicePixelRatio();
        // Right of the short "Nr." heading, inside its section: the background alone.
        const int x0 = antet->sectionViewportPosition(0);
        // Sampled 6 px before the section's right edge and halfway down. The checks ask only for a
        // light colour (grey above 180) that leans to blue, so the exact shade may change.
        const QColor fond(imagine.pixel(int((x0 + antet->sectionSize(0) - 6) * dpr), int(antet->height() / 2 * dpr)));
        QVERIFY2(qGray(fond.rgb()) > 180 && fond.blue() > fond.red(), qPrintable(fond.name()));
        // Here "dark" means grey below 80, stricter than for the cells, because the text must be
        // black and not merely darker than the light background. More than 10 such pixels are
        // asked for, so a stray dark edge pixel is not enough.
        int cerneala = 0;
        for (int y = 0; y < int(antet->height() * dpr); ++y)
            for (int x = int(x0 * dpr); x < int((x0 + antet->sectionSize(0)) * dpr); ++x)
                if (qGray(imagine.pixel(x, y)) < 80)
                    ++cerneala;
        QVERIFY2(cerneala > 10, "the heading is written in black");
    }

    // Each row is as tall as its longest text (a long issuer wraps): never shorter than its
    // cells' wrapped lines need (up to three), and no taller than a line over them.
    void rowsAsTallAsTheirTexts()
    {
        const PanouSubTema p(semneaza(u"registru@scoala1-demo.ro"_s));
        QVERIFY(QTest::qWaitForWindowExposed(p.panou.get()));
        QTRY_VERIFY(p.panou->model()->rowCount() > 2 && !p.panou->seIncarca());
        auto *tabel = p.panou->findChild<QTableView *>(u"tabelRegistru"_s);
        // sizeHintForRow() is public in QAbstractItemView but protected in QTableView, so it is
        // called through the base pointer. The call is virtual and still reaches the table's own
        // version.
        const QAbstractItemView *vedere = tabel;
        const int linie = QFontMetrics(tabel->font()).lineSpacing();
        // The starting values lie outside the allowed 40 to 64 px, so the first row replaces both.
        int minim = 1000;
        int maxim = 0;
        for (int r = 0; r < tabel->model()->rowCount(); ++r) {
            const int h = tabel->rowHeight(r);
            minim = std::min(minim, h);
            maxim = std::max(maxim, h);
            // What the style's own sizing would give the row, held to the table's bounds.
            const int cerut = std::clamp(vedere->sizeHintForRow(r), 40, 64);
            // The row may exceed the need by at most one line. With a hint of 30 the need is
            // raised to 40, and with a line of 15 px heights from 40 to 55 pass; a hint of 90 is
            // held to 64.
            QVERIFY2(h >= cerut && h <= cerut + linie,
                     qPrintable(u"row %1: %2 px, its texts need %3"_s.arg(r).arg(h).arg(cerut)));
        }
        // Without this, a table with one fixed height for all rows could pass the bounds below; at
        // least two rows have to differ.
        QVERIFY(maxim > minim);
        QVERIFY(minim >= 40);
        QVERIFY(maxim <= 64);
    }

    // The search waits for a pause; a second, quicker search wins over a slow first one.
    void latestSearchWins()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        _PanouRegistru panou(*sesiune);
        panou.show();
        QTRY_COMPARE(panou.model()->rowCount(), 100);
        fixture->server.clearRequests();
        // The answer to the first search is held for 1500 ms and carries number 999, which the
        // search for 142 cannot give. Both answers have a total of 1, so the number is what tells
        // them apart.
        fixture->server.injectFault(u"registru_documente"_s,
                                    test_fixture::fault(200, R"({"success":true,"data":{"total":1,"pagina":1,)"
                                                             R"("documente":[{"numarul":999}]}})", 1500));
        auto *cauta = panou.findChild<QLineEdit *>(u"cautaRegistru"_s);
        QTest::keyClicks(cauta, u"abc"_s);
        // The second search is typed only after the first request has reached the server.
        // Otherwise the pause could merge the two, and the slow answer would go to the search for
        // 142.
        QTRY_COMPARE(cereriEcrane(fixture->server, u"registru_documente"_s), 1);
        cauta->clear();
        QTest::keyClicks(cauta, u"142"_s);
        QTRY_COMPARE(panou.total(), 1);
        QCOMPARE(panou.model()->documente().first().numarul, 142);
        // The panel is already right at this point; the slow answer is now allowed to arrive and
        // the same number is checked again. A panel that takes whichever reply comes last would
        // show 999 here.
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        QCOMPARE(panou.model()->documente().first().numarul, 142);
    }

    void chipsByRights_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<bool>("aleMele");
        QTest::addColumn<bool>("rezerva");
        QTest::newRow("chief") << u"registru@scoala1-demo.ro"_s << u"Tot registrul"_s << true << true;
        QTest::newRow("ordinary") << u"utilizator@scoala1-demo.ro"_s << u"Toate ale mele"_s << false << false;
    }
    // The chip for one's own entries exists only where the first chip means the whole registry;
    // for the ordinary user the first chip is already limited to their own. Reserving and printing
    // go together with that same right, while a new entry is open to both accounts.
    void chipsByRights()
    {
        QFETCH(QString, email);
        QFETCH(QString, prima);
        QFETCH(bool, aleMele);
        QFETCH(bool, rezerva);
        auto sesiune = semneaza(email);
        _PanouRegistru panou(*sesiune);
        panou.show();
        QCOMPARE(panou.findChild<QPushButton *>(u"filtru_toate"_s)->text(), prima);
        QCOMPARE(panou.findChild<QPushButton *>(u"filtru_ale_mele"_s) != nullptr, aleMele);
        // isVisible() is true only when all parents are shown too, so the panel has to be on the
        // screen before these lines.
        QCOMPARE(panou.findChild<QPushButton *>(u"rezervaNumere"_s)->isVisible(), rezerva);
        QCOMPARE(panou.findChild<QPushButton *>(u"printeaza"_s)->isVisible(), rezerva);
        QVERIFY(panou.findChild<QPushButton *>(u"inregistrareNoua"_s)->isVisible());
        panou.findChild<QPushButton *>(u"filtru_anulate"_s)->click();
        QTRY_VERIFY(!panou.seIncarca());
        // The filter is checked in the body the server received, because the chip's look alone
        // would not prove that it was sent.
        QTRY_COMPARE(fixture->server.last(u"registru_documente"_s).json.toObject().value(u"stare"_s).toString(),
                     u"anulate"_s);
        QVERIFY(textEcrane(&panou, u"liniaNumar"_s).contains(u" în filtru"_s));
    }

    // A year chosen elsewhere reloads page 1 of it; a change of the counter reloads the page shown.
    void reloadsOnVersionAndYear()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        _PanouRegistru panou(*sesiune);
        panou.show();
        QTRY_COMPARE(panou.model()->rowCount(), 100);
        // Moves to page 2 first: on page 1 a reload of the shown page and a return to the first
        // page would look the same.
        panou.findChild<QToolButton *>(u"paginaUrmatoare"_s)->click();
        QTRY_COMPARE(panou.pagina(), 2);
        QTRY_VERIFY(!panou.seIncarca());
        fixture->server.clearRequests();
        // The reload must ask for page 2 again. Its end is awaited before the year changes, so
        // that the two loads cannot overlap and the second count is clearly the year's.
        awaitVoid(sesiune->schimbat());
        QTRY_COMPARE(cereriEcrane(fixture->server, u"registru_documente"_s), 1);
        QCOMPARE(fixture->server.last(u"registru_documente"_s).json.toObject().value(u"pagina"_s).toInt(), 2);
        QTRY_VERIFY(!panou.seIncarca());
        sesiune->alegeAn(sesiune->ani().at(1));
        // The log was not cleared again, so 2 means one request more than before. The second year
        // in the session's list has id 5 and 12 entries, which fit on a single page, so staying on
        // page 2 would show nothing.
        QTRY_COMPARE(cereriEcrane(fixture->server, u"registru_documente"_s), 2);
        const QJsonObject body = fixture->server.last(u"registru_documente"_s).json.toObject();
        QCOMPARE(body.value(u"pagina"_s).toInt(), 1);
        QCOMPARE(body.value(u"id_anul"_s).toInt(), 5);
        QTRY_COMPARE(panou.total(), 12);
    }

    void formRefusesEmptyAndSendsBody()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The last two arguments are the entry to change and the entry to copy from; with both
        // empty the form makes a new one in the year with id 9.
        RegistruFormDialog form(*sesiune, 9, std::nullopt, std::nullopt);
        QCOMPARE(form.windowTitle(), u"Înregistrare nouă"_s);
        QCOMPARE(form.findChild<QPushButton *>(u"salveaza"_s)->text(), u"Înregistrează"_s);
        // Spaces alone count as empty. The refusal happens in the form before anything is sent, so
        // the request count can be checked at once, without waiting.
        test_fixture::tasteaza(form.findChild<QLineEdit *>(u"emitent"_s), u"   "_s);
        fixture->server.clearRequests();
        form.salveaza();
        QCOMPARE(form.findChild<MesajRegistru *>()->text(), u"Completați emitentul sau conținutul pe scurt."_s);
        QVERIFY(cereriEcrane(fixture->server, u"registru_adauga"_s) == 0);

        // One of the two texts is enough. The body shows both trimmed: the issuer's three spaces
        // become an empty string, and the content loses the space at each end.
        form.findChild<QPlainTextEdit *>(u"continut"_s)->setPlainText(u" Adresă "_s);
        QSignalSpy salvat(&form, &RegistruFormDialog::salvat);
        form.salveaza();
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject body = fixture->server.last(u"registru_adauga"_s).json.toObject();
        QCOMPARE(body.value(u"emitent"_s).toString(), QString());
        QCOMPARE(body.value(u"continut_pe_scurt"_s).toString(), u"Adresă"_s);
        QCOMPARE(body.value(u"data"_s).toString(), u"2026-12-16"_s);
        QCOMPARE(body.value(u"id_anul"_s).toInt(), 9);
        QCOMPARE(body.value(u"compartmentul"_s).toInt(), 1);
        // The demo year ends at number 142, so the new entry gets 143, and the next free number
        // becomes 144.
        QCOMPARE(form.rezultat()->numarul, 143);
        QCOMPARE(sesiune->anAles()->nrNou, 144); // the session's years were reloaded
    }

    // The entry form holds through its save: Esc and the close button wait while the stand-in
    // holds the reply; a success closes it with the entry, a refusal or an HTTP error keeps
    // what was typed under the server's text.
    void formWaitsForItsSave_data()
    {
        // The status is used only by the two failing rows. The refused row is a 200 whose body
        // says success false, which checks that the form reads the body and does not go by the
        // HTTP status alone.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void formWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        // The host window owns the form as its child; the QPointer turns null should the form
        // delete itself on closing.
        QPointer<RegistruFormDialog> form = new RegistruFormDialog(*sesiune, 9, std::nullopt, std::nullopt, &gazda);
        form->open();
        auto *emitent = form->findChild<QLineEdit *>(u"emitent"_s);
        test_fixture::tasteaza(emitent, u"ISJ Demo"_s);
        fixture->server.clearRequests();
        // The reply is held for 400 ms in each case, which is the time in which the attempts to
        // close the form are made.
        fixture->server.injectFault(u"registru_adauga"_s,
                                    acceptat ? test_fixture::raspunsLent(400)
                                             : test_fixture::fault(status, R"({"success":false,"message":"Registrul este închis."})", 400));
        auto *salveaza = form->findChild<QPushButton *>(u"salveaza"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_COMPARE(cereriEcrane(fixture->server, u"registru_adauga"_s), 1);
        // The save button's own icon turns into the ring while the save runs.
        QVERIFY(salveaza->findChild<kit::InelProgres *>(u"inelProgres"_s));
        // The helper tries to leave the form during the save. Its checks cannot return from this
        // function, hence the question right after it.
        test_fixture::verificaTinutInSalvare(form, emitent);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        if (acceptat) {
            QTRY_VERIFY(!form->isVisible());
            QCOMPARE(form->result(), int(QDialog::Accepted));
            QVERIFY(form->rezultat().has_value());
            QCOMPARE(fixture->server.last(u"registru_adauga"_s).json.toObject().value(u"emitent"_s).toString(),
                     u"ISJ Demo"_s);
            return;
        }
        QTRY_VERIFY(!form->findChild<MesajRegistru *>()->text().isEmpty());
        // Only the refusal has its exact text checked; for the HTTP error it is enough that some
        // message appears.
        if (status == 200)
            QCOMPARE(form->findChild<MesajRegistru *>()->text(), u"Registrul este închis."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(emitent->text(), u"ISJ Demo"_s);
        QVERIFY(salveaza->isEnabled());
        // The ring is a child of the button, so its absence together with a non-empty icon shows
        // that the button was put back as it was, ready for a second try.
        QVERIFY(!salveaza->findChild<kit::InelProgres *>());
        QVERIFY(!salveaza->icon().isNull());
        QVERIFY(!form->rezultat());
    }

    // Leaving the entry form by Esc or the title bar's close asks first once something was
    // typed or picked: "Rămâi" keeps it all, "Ieși fără salvare" sends nothing, "Salvează"
    // registers it. Untouched, it closes at once.
    void formAsksBeforeLeaving_data()
    {
        // "mod" picks the form's kind, "schimbare" is the object name of the field to touch,
        // "inchide" chooses the window's close over Esc, and "raspuns" is the object name of the
        // button that answers the question. An empty "schimbare" goes with an empty "raspuns":
        // nothing touched, nothing asked.
        QTest::addColumn<QString>("mod");
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<bool>("inchide");
        QTest::addColumn<QString>("raspuns");
        QTest::newRow("new, untouched") << u"nou"_s << QString() << false << QString();
        QTest::newRow("new, typed, stay") << u"nou"_s << u"emitent"_s << false << u"ramaiPePagina"_s;
        QTest::newRow("new, typed, leave") << u"nou"_s << u"continut"_s << false << u"iesiFaraSalvare"_s;
        QTest::newRow("copy, typed, closed, saved") << u"copie"_s << u"emitent"_s << true << u"salveazaSiPleaca"_s;
        QTest::newRow("change, date cleared, stay") << u"modificare"_s << u"data"_s << false << u"ramaiPePagina"_s;
        QTest::newRow("change, typed, closed, leave") << u"modificare"_s << u"conexare"_s << true << u"iesiFaraSalvare"_s;
    }
    void formAsksBeforeLeaving()
    {
        QFETCH(QString, mod);
        QFETCH(QString, schimbare);
        QFETCH(bool, inchide);
        QFETCH(QString, raspuns);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const PaginaDocumente p = await(sesiune->api().documente({}, 9, 1, u"toate"_s));
        DocumentRegistru intrare = p.documente.at(2); // an ordinary entry
        // The issuer's date is set so that the row that clears it has something to clear; clearing
        // an already empty date would be no change and no question would come.
        intrare.dataEmitent = u"2026-03-02"_s;
        QWidget gazda;
        gazda.resize(900, 800);
        gazda.show();
        // At most one of the two is filled: a change passes the entry itself, a copy passes it as
        // the source, and a new entry passes neither.
        const std::optional<DocumentRegistru> document = mod == u"modificare" ? std::optional(intrare) : std::nullopt;
        const std::optional<DocumentRegistru> sursa = mod == u"copie" ? std::optional(intrare) : std::nullopt;
        QPointer<RegistruFormDialog> form = new RegistruFormDialog(*sesiune, 9, document, sursa, &gazda);
        form->open();
        auto *emitent = form->findChild<QLineEdit *>(u"emitent"_s);
        // Esc is later sent to the widget in focus, so the form has to hold the focus before the
        // test goes on.
        QTRY_COMPARE(QApplication::focusWidget(), emitent);
        if (schimbare == u"data")
            QTest::mouseClick(form->findChild<CampDataRegistru *>(u"dataEmitent"_s)->findChild<QToolButton *>(u"stergeData"_s),
                              Qt::LeftButton);
        else if (schimbare == u"continut")
            QTest::keyClicks(form->findChild<QPlainTextEdit *>(u"continut"_s), u"Adresa"_s);
        else if (!schimbare.isEmpty())
            QTest::keyClicks(form->findChild<QLineEdit *>(schimbare), u" ISJ"_s);
        const QString actiune = mod == u"modificare" ? u"registru_modifica"_s : u"registru_adauga"_s;
        // Taken before leaving, so that the checks at the end can tell one save from none.
        const qsizetype inainte = cereriEcrane(fixture->server, actiune);
        if (inchide)
            test_fixture::inchideFereastra(form);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        if (raspuns.isEmpty()) {
            QTRY_VERIFY(!form->isVisible());
            QVERIFY(!registru_fixture::intrebareNesalvate());
            QCOMPARE(form->result(), int(QDialog::Rejected));
            return;
        }
        QTRY_VERIFY(registru_fixture::intrebareNesalvate());
        QVERIFY(form->isVisible());
        registru_fixture::raspundeNesalvate(raspuns);
        // Only two rows stay in the form, one with a typed issuer and one with a cleared date,
        // which is why two cases cover what must have been kept.
        if (raspuns == u"ramaiPePagina") {
            QVERIFY(form->isVisible());
            if (schimbare == u"emitent")
                QVERIFY(emitent->text().endsWith(u" ISJ"_s));
            else
                QCOMPARE(form->findChild<CampDataRegistru *>(u"dataEmitent"_s)->textAfisat(), u"necompletat"_s);
            QVERIFY(!form->rezultat());
            return;
        }
        // The form may be hidden or already deleted by now, and the QPointer makes both
        // acceptable.
        QTRY_VERIFY(!form || !form->isVisible());
        if (raspuns == u"salveazaSiPleaca") {
            QTRY_COMPARE(cereriEcrane(fixture->server, actiune), inainte + 1);
            QVERIFY(fixture->server.last(actiune).json.toObject().value(u"emitent"_s).toString().endsWith(u"ISJ"_s));
            QVERIFY(form->rezultat());
            return;
        }
        // An unchanged count proves something only after a request sent by mistake has had time to
        // arrive, so the late replies are awaited first.
        VERIDAN_AWAIT_LATE_REPLIES(fixture->server);
        QCOMPARE(cereriEcrane(fixture->server, actiune), inainte);
        QVERIFY(!form->rezultat());
    }

    // A copy filled as a person does: typed texts within their limits and counters, Enter in
    // the content for a new line (the box grows to four lines), a list value picked, the
    // issuer's date cleared with its button; the body carries exactly that.
    void formFilledByHand()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Compartment 7 is not in the session's list, and the attached file makes the note end
        // with its last sentence. The resolution mode, 2, is left untouched in the form and must
        // come through in the body.
        DocumentRegistru sursa = DocumentRegistru::fromJson(QJsonObject{
            {u"numarul"_s, 41}, {u"emitent"_s, u"ISJ"_s}, {u"data_emitent"_s, u"2026-03-02"_s},
            {u"compartmentul"_s, 7}, {u"modul_de_rezolvare"_s, 2}, {u"destinatar"_s, 1}, {u"are_fisier"_s, true}});
        QWidget gazda;
        gazda.resize(900, 800);
        gazda.show();
        auto *form = new RegistruFormDialog(*sesiune, 9, std::nullopt, sursa, &gazda);
        // The form deletes itself on closing, so after the save it may be reached only through the
        // QPointer made before the click.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->open();
        QTRY_COMPARE(QApplication::focusWidget(), form->findChild<QLineEdit *>(u"emitent"_s));
        QCOMPARE(textEcrane(form, u"notaCopie"_s),
                 u"Datele sunt copiate de la nr. 41. Modificați doar ce diferă. Documentul atașat nu se copiază."_s);
        auto *salveaza = form->findChild<QPushButton *>(u"salveaza"_s);
        QVERIFY(salveaza->property("culoareProprie").toBool()); // filled inside the button box
        // The unknown compartment reads unfilled and would travel unchanged.
        auto *compartiment = form->findChild<CampListaRegistru *>(u"compartiment"_s);
        QCOMPARE(compartiment->textAfisat(), u"necompletat"_s);
        QCOMPARE(form->campuri().compartmentul, 7);

        auto *emitent = form->findChild<QLineEdit *>(u"emitent"_s);
        emitent->selectAll();
        // The old text is selected first so that typing replaces it. Of the 105 letters the field
        // keeps 100, and the counter shows it full.
        QTest::keyClicks(emitent, QString(105, u'a'));
        QCOMPARE(emitent->text().size(), 100);
        QCOMPARE(textEcrane(form, u"emitentContor"_s), u"100/100"_s);

        auto *continut = form->findChild<QPlainTextEdit *>(u"continut"_s);
        // The height at the start, to be compared once the text has grown.
        const int doua = continut->height();
        QTest::keyClicks(continut, u"Adresa"_s);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(continut, Qt::Key_Return);
            QTest::keyClicks(continut, u"rand"_s);
        }
        QCOMPARE(continut->toPlainText(), u"Adresa\nrand\nrand\nrand\nrand"_s);
        QVERIFY(form->isVisible()); // Enter did not save
        QTRY_VERIFY(continut->height() > doua);
        // The text has five lines by now and the box has reached its limit; a sixth line must
        // scroll inside it and leave the height unchanged.
        const int patru = continut->height();
        QTest::keyClick(continut, Qt::Key_Return);
        QTest::keyClicks(continut, u"inca"_s);
        // Lets pending layout events run, so a late change of height would be seen by the next
        // line.
        QTest::qWait(0);
        QCOMPARE(continut->height(), patru);

        QTest::mouseClick(compartiment, Qt::LeftButton);
        _AlegeDinLista *picker = nullptr;
        QTRY_VERIFY((picker = dialogEcrane<_AlegeDinLista>(u"alegeDinLista"_s)));
        auto *randuri = picker->findChild<QListWidget *>(u"randuriLista"_s);
        QCOMPARE(randuri->count(), 4);
        // Row and id are different things: the row at index 3 is "Arhivă", and the body checked
        // below carries 4 for it, in place of the unknown 7.
        QTest::mouseClick(randuri->viewport(), Qt::LeftButton, {}, randuri->visualItemRect(randuri->item(3)).center());
        QTRY_COMPARE(compartiment->textAfisat(), u"Arhivă"_s);

        auto *dataEmitent = form->findChild<CampDataRegistru *>(u"dataEmitent"_s);
        QCOMPARE(dataEmitent->textAfisat(), u"02-03-2026"_s);
        QTest::mouseClick(dataEmitent->findChild<QToolButton *>(u"stergeData"_s), Qt::LeftButton);
        QCOMPARE(dataEmitent->textAfisat(), u"necompletat"_s);

        const QPointer<RegistruFormDialog> inchis(form);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_VERIFY(!inchis || !inchis->isVisible());
        const QJsonObject body = fixture->server.last(u"registru_adauga"_s).json.toObject();
        QCOMPARE(body.value(u"emitent"_s).toString(), QString(100, u'a'));
        // Compared as a JSON value, so the cleared date must travel as an empty string; a null or
        // a missing key would fail here.
        QCOMPARE(body.value(u"data_emitent"_s), QJsonValue(u""_s));
        QCOMPARE(body.value(u"compartmentul"_s), QJsonValue(4));
        QCOMPARE(body.value(u"modul_de_rezolvare"_s), QJsonValue(2));
        QCOMPARE(body.value(u"data"_s).toString(), u"2026-12-16"_s); // a copy is dated today
        QVERIFY(body.value(u"continut_pe_scurt"_s).toString().startsWith(u"Adresa\nrand"_s));
    }

    void formServerRefusalKeepsWhatWasTyped()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // The message contains markup on purpose. It must come back letter by letter, and the
        // label's format must be plain text, or Qt would show it in bold and drop the tags.
        fixture->server.injectFault(u"registru_adauga"_s,
                                    test_fixture::fault(200, R"({"success":false,"message":"<b>Refuzat</b>"})"));
        RegistruFormDialog form(*sesiune, 9, std::nullopt, std::nullopt);
        test_fixture::tasteaza(form.findChild<QLineEdit *>(u"emitent"_s), u"ISJ"_s);
        form.salveaza();
        QTRY_COMPARE(form.findChild<MesajRegistru *>()->text(), u"<b>Refuzat</b>"_s);
        QCOMPARE(form.findChild<MesajRegistru *>()->findChild<QLabel *>(u"textMesaj"_s)->textFormat(), Qt::PlainText);
        QCOMPARE(form.findChild<QLineEdit *>(u"emitent"_s)->text(), u"ISJ"_s);
        QVERIFY(!form.rezultat());
    }

    void formModes()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const PaginaDocumente p = await(sesiune->api().documente({}, 9, 1, u"toate"_s));
        DocumentRegistru sursa = p.documente.at(2); // an ordinary entry
        // Set by hand so that the note about the attachment appears whatever the demo entry holds.
        sursa.areFisier = true;
        RegistruFormDialog copie(*sesiune, 9, std::nullopt, sursa);
        QCOMPARE(copie.windowTitle(), u"Înregistrare nouă — copie după nr. "_s + QString::number(sursa.numarul));
        QVERIFY(textEcrane(&copie, u"notaCopie"_s).endsWith(u" Documentul atașat nu se copiază."_s));
        // Comparing whole bodies covers all the copied fields at once, including any added later.
        // The entry date is checked on its own, since a copy takes today's date and not the
        // source's.
        QCOMPARE(copie.campuri().corp(), registru::CampuriIntrare::din(sursa).corp());
        QCOMPARE(copie.findChild<CampDataRegistru *>(u"dataIntrare"_s)->valoare(), QDate(2026, 12, 16));

        // The newest entry, number 142, is a reserved one, so the form offers to complete it. Its
        // date and year are already fixed: there is no date field, and the body carries the id but
        // neither "data" nor "id_anul".
        const DocumentRegistru rezervat = p.documente.first();
        RegistruFormDialog completare(*sesiune, 9, rezervat, std::nullopt);
        QCOMPARE(completare.windowTitle(), u"Completează nr. 142"_s);
        QCOMPARE(completare.findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        QVERIFY(!completare.findChild<CampDataRegistru *>(u"dataIntrare"_s));
        test_fixture::tasteaza(completare.findChild<QLineEdit *>(u"emitent"_s), u"Primăria"_s);
        completare.salveaza();
        QTRY_VERIFY(completare.rezultat());
        const QJsonObject body = fixture->server.last(u"registru_modifica"_s).json.toObject();
        QCOMPARE(body.value(u"id_document"_s).toInt(), rezervat.idDocument);
        QVERIFY(!body.contains(u"data"_s));
        QVERIFY(!body.contains(u"id_anul"_s));
    }

    // The entry date's picker runs from 1 January 2000 to today, and starts inside that range.
    void dateFieldLimits()
    {
        // The value, 2030, lies after the last allowed day, so the picker starts on that last day.
        // The third argument decides whether the clear button is offered.
        CampDataRegistru intrare(u"Data de intrare"_s, QDate(2030, 1, 1), false, QDate(2026, 12, 16));
        QCOMPARE(intrare.primaData(), QDate(2000, 1, 1));
        QCOMPARE(intrare.inceputAlegere(), QDate(2026, 12, 16));
        QVERIFY(!intrare.findChild<QToolButton *>(u"stergeData"_s)->isVisibleTo(&intrare));
        // Here the value lies before the first allowed day and is raised to it. With no upper
        // limit given, the last day is 31 December 2027, the end of the year after the pinned one.
        CampDataRegistru emitent(u"Data document emitent"_s, QDate(1999, 5, 1), true, std::nullopt);
        QCOMPARE(emitent.ultimaData(), QDate(2027, 12, 31));
        QCOMPARE(emitent.inceputAlegere(), QDate(2000, 1, 1));
        QVERIFY(emitent.findChild<QToolButton *>(u"stergeData"_s)->isVisibleTo(&emitent));
        QSignalSpy schimbat(&emitent, &CampDataRegistru::laSchimbare);
        emitent.findChild<QToolButton *>(u"stergeData"_s)->click();
        QCOMPARE(schimbat.count(), 1);
        // The signal carries an optional date, empty when the field has been cleared.
        QVERIFY(!schimbat.first().first().value<std::optional<QDate>>());
        CampDataRegistru gol(u"Data expedierii"_s, std::nullopt, true, std::nullopt);
        QCOMPARE(gol.textAfisat(), u"necompletat"_s);
    }

    // The picker as a person uses it: a click or Enter on the field opens it, typing narrows
    // the names (case only ignored), a click or Enter on a row chooses it.
    void listPicker()
    {
        // With no values the list still has its unfilled row, and clicking it gives 1. The message
        // for an empty list is another one than for a search that finds nothing.
        _AlegeDinLista gol(u"Destinatar"_s, {}, 1);
        gol.show();
        QCOMPARE(gol.findChild<QWidget *>(u"continutLista"_s)->size(), QSize(460, 460));
        QVERIFY(gol.height() > 460);
        QCOMPARE(gol.randuri(), QStringList{u"necompletat (rămâne gol)"_s});
        QCOMPARE(gol.mesajGol(), u"Lista este goală. Secretarul-șef o completează din „Liste”."_s);
        auto *randuriGol = gol.findChild<QListWidget *>(u"randuriLista"_s);
        QTest::mouseClick(randuriGol->viewport(), Qt::LeftButton, {},
                          randuriGol->visualItemRect(randuriGol->item(0)).center());
        QCOMPARE(gol.ales(), std::optional<int>(1));

        QWidget gazda;
        auto *l = new QVBoxLayout(&gazda);
        // The current value, 9, matches none of these ids, so the field reads as unfilled until a
        // row is chosen.
        const QList<ElementLista> elemente{{2, u"Secretariat"_s, true}, {3, u"Contabilitate"_s, false},
                                           {4, u"Școală"_s, false}};
        auto *camp = new CampListaRegistru(u"Compartimentul"_s, elemente, 9, u"business"_s, &gazda);
        l->addWidget(camp);
        gazda.show();
        QCOMPARE(camp->textAfisat(), u"necompletat"_s);
        QSignalSpy ales(camp, &CampListaRegistru::laSchimbare);

        QTest::mouseClick(camp, Qt::LeftButton);
        _AlegeDinLista *picker = nullptr;
        QTRY_VERIFY((picker = dialogEcrane<_AlegeDinLista>(u"alegeDinLista"_s)));
        QCOMPARE(picker->windowTitle(), u"Compartimentul"_s);
        QTRY_COMPARE(QApplication::focusWidget(), picker->cautare());
        // Spaces around the text are dropped and case is ignored. The unfilled row stays in place
        // through the filter, so the choice can be emptied during a search too.
        QTest::keyClicks(picker->cautare(), u"  SECRET "_s);
        QCOMPARE(picker->randuri(), (QStringList{u"necompletat (rămâne gol)"_s, u"Secretariat"_s}));
        picker->cautare()->clear();
        QTest::keyClicks(picker->cautare(), u"scoala"_s); // diacritics are not folded
        QCOMPARE(picker->mesajGol(), u"Nicio denumire nu conține „scoala”."_s);
        QTest::keyClick(picker->cautare(), Qt::Key_Return); // Enter in the search does not close it
        QVERIFY(picker->isVisible());
        picker->cautare()->clear();
        QTest::keyClicks(picker->cautare(), u"cont"_s);
        auto *randuri = picker->findChild<QListWidget *>(u"randuriLista"_s);
        // Row 0 is the unfilled one, so the only name containing "cont" is at row 1; the signal
        // carries its id, 3, and not its row.
        QTest::mouseClick(randuri->viewport(), Qt::LeftButton, {}, randuri->visualItemRect(randuri->item(1)).center());
        QTRY_COMPARE(ales.count(), 1);
        QCOMPARE(ales.first().first().toInt(), 3);
        QCOMPARE(camp->textAfisat(), u"Contabilitate"_s);

        // From the keyboard: Enter on the field, Tab to the rows, the arrows, Enter.
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY((picker = dialogEcrane<_AlegeDinLista>(u"alegeDinLista"_s)));
        randuri = picker->findChild<QListWidget *>(u"randuriLista"_s);
        randuri->setFocus();
        // Home goes to the unfilled row and Down to the first name, whose id is 2. The filter
        // typed earlier is gone, since this is a new picker.
        QTest::keyClick(randuri, Qt::Key_Home);
        QTest::keyClick(randuri, Qt::Key_Down);
        QTest::keyClick(randuri, Qt::Key_Enter);
        QTRY_COMPARE(ales.count(), 2);
        QCOMPARE(ales.last().first().toInt(), 2);
        QCOMPARE(camp->textAfisat(), u"Secretariat"_s);
    }

    // A date field opens its picker from the keyboard too.
    void dateFieldFromTheKeyboard()
    {
        QWidget gazda;
        auto *l = new QVBoxLayout(&gazda);
        auto *camp = new CampDataRegistru(u"Data expedierii"_s, std::nullopt, true, std::nullopt, &gazda);
        l->addWidget(camp);
        gazda.show();
        QSignalSpy ales(camp, &CampDataRegistru::laSchimbare);
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Space);
        QDialog *picker = nullptr;
        // The picker is looked for under the field, which is its parent, and not among the
        // top-level windows.
        QTRY_VERIFY((picker = camp->findChild<QDialog *>(u"alegeData"_s)));
        // Accepted without choosing a day: the field was empty, so the picker starts on today, and
        // the pinned clock makes that 16 December 2026.
        QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QTRY_COMPARE(ales.count(), 1);
        QCOMPARE(ales.first().first().value<std::optional<QDate>>(), std::optional<QDate>(QDate(2026, 12, 16)));
    }

    void reserveStepperAndResult()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        RegistruRezervaDialog dialog(*sesiune, *sesiune->anAles());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), u"Rezervă numere"_s);
        auto *minus = dialog.findChild<QPushButton *>(u"minus"_s);
        auto *plus = dialog.findChild<QPushButton *>(u"plus"_s);
        auto *trimite = dialog.findChild<QPushButton *>(u"rezerva"_s);
        QVERIFY(trimite->property("culoareProprie").toBool());
        QVERIFY(!minus->isEnabled());
        QCOMPARE(trimite->text(), u"Rezervă 1 număr"_s);
        QCOMPARE(textEcrane(&dialog, u"unitate"_s), u"număr"_s);
        // The count starts at 1 and stops at 20, so 19 clicks raise it and the other 6 fall on a
        // disabled button. Then 18 clicks on minus bring it down to 2 and one on plus to 3.
        for (int i = 0; i < 25; ++i)
            QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(dialog.cate(), 20);
        QCOMPARE(textEcrane(&dialog, u"cate"_s), u"20"_s);
        QVERIFY(!plus->isEnabled());
        for (int i = 0; i < 18; ++i)
            QTest::mouseClick(minus, Qt::LeftButton);
        QCOMPARE(trimite->text(), u"Rezervă 2 numere"_s);
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(trimite->text(), u"Rezervă 3 numere"_s);
        QCOMPARE(textEcrane(&dialog, u"unitate"_s), u"numere (cel mult 20 odată)"_s);
        const int versiune = sesiune->versiune();
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_VERIFY(dialog.numere());
        // The year ends at 142, so three numbers give 143, 144 and 145. The session's version goes
        // up by exactly one, which is what makes the documents panel reload once, and the reserved
        // count goes from 2 to 5.
        QCOMPARE(*dialog.numere(), (QList<int>{143, 144, 145}));
        QCOMPARE(fixture->server.last(u"registru_rezerva"_s).json.toObject(),
                 (QJsonObject{{u"id_anul"_s, 9}, {u"cate"_s, 3}}));
        QCOMPARE(dialog.windowTitle(), u"Numerele rezervate"_s);
        QCOMPARE(dialog.findChildren<QLabel *>(u"chipNumar"_s).size(), 3);
        QCOMPARE(sesiune->versiune(), versiune + 1);
        QCOMPARE(sesiune->anAles()->rezervate, 5);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"gata"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    // A refusal keeps the request view with its count; a reply without numbers still ends on
    // the result's plural title, with no chips.
    void reserveOneAndRefusal()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        fixture->server.injectFault(u"registru_rezerva"_s,
                                    test_fixture::fault(200, R"({"success":false,"message":"Nu acum."})"));
        RegistruRezervaDialog dialog(*sesiune, *sesiune->anAles());
        dialog.show();
        auto *trimite = dialog.findChild<QPushButton *>(u"rezerva"_s);
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_COMPARE(dialog.findChild<MesajRegistru *>()->text(), u"Nu acum."_s);
        QVERIFY(!dialog.numere());
        QTRY_VERIFY(trimite->isEnabled());
        QCOMPARE(trimite->text(), u"Rezervă 1 număr"_s);
        // The same button now succeeds without clearFaults(), so the test counts on an injected
        // fault being used up by one request.
        QTest::mouseClick(trimite, Qt::LeftButton);
        QTRY_VERIFY(dialog.numere());
        QCOMPARE(dialog.windowTitle(), u"Numărul rezervat"_s);

        RegistruRezervaDialog faraNumere(*sesiune, *sesiune->anAles());
        faraNumere.show();
        fixture->server.injectFault(u"registru_rezerva"_s, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        QTest::mouseClick(faraNumere.findChild<QPushButton *>(u"rezerva"_s), Qt::LeftButton);
        // The optional result is set even though its list is empty. That is how the dialog tells
        // "answered, no numbers" from "not answered yet", and it moves on to the result view.
        QTRY_VERIFY(faraNumere.numere());
        QCOMPARE(faraNumere.windowTitle(), u"Numerele rezervate"_s);
        QVERIFY(faraNumere.findChildren<QLabel *>(u"chipNumar"_s).isEmpty());
    }

    // Closed while its request runs, the dialog still has the session refreshed after a success.
    void reserveClosedMeanwhile()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        const int versiune = sesiune->versiune();
        fixture->server.injectFault(u"registru_rezerva"_s, test_fixture::raspunsLent(300));
        auto *dialog = new RegistruRezervaDialog(*sesiune, *sesiune->anAles());
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"rezerva"_s), Qt::LeftButton);
        QTRY_COMPARE(cereriEcrane(fixture->server, u"registru_rezerva"_s), 1);
        // Deleted only after the server has the request, so the reply arrives with no dialog left.
        // The reserved count still goes from 2 to 3 and the version up by one, so the refresh must
        // not depend on the dialog being alive.
        delete dialog;
        QTRY_COMPARE(sesiune->anAles()->rezervate, 3);
        QCOMPARE(sesiune->versiune(), versiune + 1);
    }

    void numberDialog_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<bool>("duplica");
        QTest::newRow("Duplică") << u"duplica"_s << true;
        QTest::newRow("Gata") << u"gata"_s << false;
        QTest::newRow("Esc") << QString() << false;
    }
    void numberDialog()
    {
        QFETCH(QString, buton);
        QFETCH(bool, duplica);
        QWidget gazda;
        gazda.show();
        DocumentRegistru d;
        d.numarul = 143;
        d.data = u"2026-12-16"_s;
        std::optional<bool> rezultat;
        // The lambda is kept in a named variable because the coroutine reaches its captures
        // through the closure each time it resumes; called as a temporary, the closure would be
        // gone by the time the dialog is answered.
        auto runner = [&]() -> QCoro::Task<> { rezultat = co_await arataNumarulRegistru(&gazda, d); };
        runner();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = dialogEcrane<QDialog>(u"numarRegistru"_s)));
        QCOMPARE(textEcrane(dialog, u"numarul"_s), u"143"_s);
        QCOMPARE(textEcrane(dialog, u"dataNumar"_s), u"din 16-12-2026"_s);
        QCOMPARE(textEcrane(dialog, u"numarul"_s).isEmpty(), false);
        // The row without a button name leaves by Esc, which must give the same answer as "gata":
        // a result that says no duplicate.
        if (buton.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>(buton), Qt::LeftButton);
        QTRY_VERIFY(rezultat);
        QCOMPARE(*rezultat, duplica);
    }
    // Exit asks first: declining keeps the registry, confirming signs out with no message.
    void exitIsConfirmed_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<bool>("iese");
        QTest::newRow("declined") << u"renunta"_s << false;
        QTest::newRow("confirmed") << u"confirma"_s << true;
    }
    void exitIsConfirmed()
    {
        QFETCH(QString, buton);
        QFETCH(bool, iese);
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Declared before the screen, whose callback writes to it. In the declined case it must
        // stay empty, which shows that no move was even asked for.
        QString dus;
        RegistruScreen ecran(*sesiune, [&dus](const QString &p) { dus = p; }, nullptr);
        ecran.show();
        ecran.findChild<QToolButton *>(u"iesireButton"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QDialog>(&ecran, u"confirmaActiune"_s);
        QVERIFY(intrebare);
        QCOMPARE(registru_fixture::textIntrebare(intrebare), u"Ieșiți din registru?"_s);
        intrebare->findChild<QAbstractButton *>(buton)->click();
        if (iese)
            QTRY_COMPARE(dus, u"/login"_s);
        // The session's client goes with it: what the panel asked for is read first.
        QVERIFY(test_fixture::clientInactiv(fixture->server));
        // A confirmed exit leaves no message, unlike a session ended by the server, whose text is
        // kept for the sign-in; see unauthorizedReturnsToSignIn().
        if (iese) {
            QVERIFY(!sesiune->mesaj());
        } else {
            QVERIFY(sesiune->profil());
            QVERIFY(dus.isEmpty());
        }
    }

    // A 401 to the panel's load ends the session and goes back to the sign-in with the message.
    void unauthorizedReturnsToSignIn()
    {
        auto sesiune = semneaza(u"registru@scoala1-demo.ro"_s);
        // Injected after the sign-in and before the screen, so it hits the panel's first load.
        fixture->server.injectFault(u"registru_documente"_s,
                                    test_fixture::fault(401, R"({"success":false,"message":"Sesiune expirată."})"));
        QString dus;
        RegistruScreen ecran(*sesiune, [&dus](const QString &p) { dus = p; }, nullptr);
        ecran.show();
        QTRY_COMPARE(dus, u"/login"_s);
        QCOMPARE(sesiune->mesaj(), std::optional<QString>(u"Sesiune expirată."_s));
    }

    void forcedPasswordShowsTheNotice()
    {
        // This account has to choose a new password first. The session is signed in, yet the
        // screen shows only the greeting and builds no section view, so no documents can be
        // reached from it.
        RegistruSesiune sesiune(fixture->baseUrl());
        awaitVoid(sesiune.login(u"nou@scoala1-demo.ro"_s, u"temp1234"_s));
        RegistruScreen ecran(sesiune, [](const QString &) {}, nullptr);
        QCOMPARE(textEcrane(&ecran, u"salutParolaNoua"_s), u"Bun venit, Dan!"_s);
        QVERIFY(!ecran.vedere());
    }

    // The open button writes Documents/Registru/<base>_<moment>.pdf and opens it; a second
    // save within the same second replaces the first.
    void pdfPreviewSavesAndOpens()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());
        QList<QUrl> deschise;
        // Both hooks are global. The opener records the addresses and starts no program, and
        // answers true as a successful opening would; the folders' root points to a temporary
        // directory that is removed at the end.
        platform::setUrlOpenerForTests([&deschise](const QUrl &u) {
            deschise.append(u);
            return true;
        });
        const QByteArray pdf = demo::pdfLinii({u"Registru"_s});
        RegistruPdfPreview pagina(pdf, u"Registru 2026"_s, u"registru_2026"_s, true);
        pagina.show();
        QCOMPARE(pagina.pagini(), 1);
        // The clock stands at 10:00:00, so both clicks make the same name,
        // registru_2026_20261216_100000.pdf: one file on the disk, but two openings.
        pagina.findChild<QToolButton *>(u"deschidePdf"_s)->click();
        pagina.findChild<QToolButton *>(u"deschidePdf"_s)->click();
        const QString folder = platform::documentsFolder() + u"/Registru"_s;
        const QStringList fisiere = QDir(folder).entryList(QDir::Files);
        QCOMPARE(fisiere, QStringList{u"registru_2026_20261216_100000.pdf"_s});
        QCOMPARE(deschise.size(), 2);
        RegistruPdfPreview faraButon(pdf, u"Registru"_s, u"x"_s, false);
        QVERIFY(!faraButon.findChild<QToolButton *>(u"deschidePdf"_s));
        // Taken back before the test returns, because the opener refers to a local list and the
        // root to a directory about to be removed.
        platform::setUrlOpenerForTests({});
        platform::setUserFoldersRootForTests(std::nullopt);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestRegistruEcrane)
#include "tst_registru_ecrane.moc"
