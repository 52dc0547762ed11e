/*
 * Drives the contract, module and service screens through their real widgets and checks both what
 * they show and what they send. A test opens a screen, acts on it by mouse, keys or a direct call,
 * waits for the answer, then reads the screen's state, its message bars and the requests recorded
 * by the demo server. All tests share one login and one fixed clock, set up before the first of
 * them, so expected dates are literal values. The contracts document, the injected faults and the
 * recorded requests are reset before each test, which is why sizes and request counts can be exact
 * numbers.
 */
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/module_screen.h"
#include "screens/contracte/servicii_screen.h"

#include "core/ceas.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "support/card_document_fixture.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/camp_cautare.h"
#include "widgets/dialog_data.h"
#include "widgets/dialog_salvare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"
#include "widgets/text_crescator.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using card_document_fixture::Icon;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Most tests serve this body with status 200, so the refusal lies in the success flag and not in
// the HTTP status. The same message is later expected word for word in bars and dialogs.
const QByteArray kRefuzLista = R"({"success":false,"message":"Refuzat de server"})";

// Asks through root->window(), so a screen, a form or any widget inside them can be passed. Bars
// that exist but are not visible are left out, so a test that expects a message has to wait for it
// with QTRY.
QStringList snackuriLista(QWidget *root)
{
    return test_fixture::snackuri(root->window(), test_fixture::Snackuri::Vizibile);
}

// Keeps the order of the given list, so the result serves two purposes: comparing the sort order,
// and turning a contract number into a row.
QStringList numereLista(const QList<Contract> &contracte)
{
    QStringList out;
    for (const Contract &c : contracte)
        out.append(c.numarContract);
    return out;
}

// The shown card of the contract numbered `numar`, or -1.
int randLista(ContracteListScreen *ecran, const QString &numar)
{
    // The position in afisate() is used as the row in the view, which holds as long as the view
    // shows that list in the same order. With duplicate numbers the first one wins.
    return static_cast<int>(numereLista(ecran->afisate()).indexOf(numar));
}

// The card of `numar` made the keyboard's by Home and the arrows, its menu opened by the menu
// key and the entry `text` chosen by the arrows and Enter; false when missing.
bool dinMeniuLista(ContracteListScreen *ecran, const QString &numar, const QString &text)
{
    // The row is looked up before any key is sent, so a contract that is not shown ends here
    // without moving the current card or opening a menu.
    QListView *v = ecran->lista();
    const int rand = randLista(ecran, numar);
    if (rand < 0)
        return false;
    // A widget gets the keyboard focus only in an active window, so activation is requested and
    // waited for before setFocus.
    v->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(v->window()))
        return false;
    v->setFocus();
    // Home gives a known start at row 0, after which `rand` presses of Down reach the card
    // whatever was current before.
    QTest::keyClick(v, Qt::Key_Home);
    for (int i = 0; i < rand; ++i)
        QTest::keyClick(v, Qt::Key_Down);
    // The helper returns the menu together with its entry texts, and here the menu alone is
    // needed. A null menu makes the function return false on the next line instead of being used.
    QMenu *m = lista_fixture::meniuLaTasta(v).first;
    return m && lista_fixture::alegeInMeniu(m, text);
}

// The newest message bar's text and the colour it is drawn on.
std::pair<QString, QColor> ultimulSnackLista(QWidget *ecran)
{
    // Bars are found in child order, so the last one is taken as the newest. Unlike snackuriLista
    // this does not filter by visibility, so a bar still waiting or fading also counts.
    const QList<kit::SnackBar *> bare = ecran->window()->findChildren<kit::SnackBar *>();
    // With no bar yet the result is an empty text and an invalid colour. A QTRY_COMPARE on the
    // pair then simply keeps polling.
    if (bare.isEmpty())
        return {};
    kit::SnackBar *s = bare.constLast();
    // The colour is sampled 6 pixels from the left edge at half height, where the bar's fill is
    // expected and not its text. The position is given in widget coordinates, so it assumes a
    // device pixel ratio of 1.
    return {s->text(), s->grab().toImage().pixelColor(6, s->height() / 2)};
}

} // namespace

// The contracts list, the contract form, the modules and the services, offscreen against the
// stand-in on 15 March 2026.
class TstContracteLista final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The contracts document as it was before the first test. init() writes it back each time, and
    // duplicateWithoutModules builds its altered copy from it.
    QJsonObject m_documentInitial;

    // Needs a running event loop and the demo server, and is called once from initTestCase. An
    // existing session is reused, otherwise the demo account logs in.
    void conecteaza()
    {
        const std::optional<UserSession> &s = authProvider().state().session;
        if (!s) {
            // QVERIFY returns from this function when the login fails, so the dereference of the
            // session below is not reached.
            QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        }
        // The state is asked for again because the login above may just have created the session.
        const UserSession &sesiune = *authProvider().state().session;
        // The contracts service has its own login step, fed from the session's token and judetCod.
        // It has to finish before a screen sends its first request.
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    // Builds, sizes and shows a screen, and hands its ownership to the test, so the screen dies
    // with the test's local variable. It does not wait for data: callers that need the loaded
    // state must wait for it themselves.
    template<typename W, typename... A>
    std::unique_ptr<W> arata(A &&...args)
    {
        auto w = std::make_unique<W>(std::forward<A>(args)...);
        // One fixed size keeps the layout, the screenshots and the positions clicked by pixel the
        // same from run to run.
        w->resize(900, 700);
        w->show();
        return w;
    }

    std::unique_ptr<ContracteListScreen> lista()
    {
        auto w = arata<ContracteListScreen>();
        // QTRY_VERIFY contains a bare `return;` on failure, which would not compile in a function
        // that returns a pointer, so it sits in a lambda. A timeout marks the test as failed, but
        // the screen is still returned and the test goes on.
        [&] { QTRY_VERIFY(!w->stare().loading); }();
        return w;
    }

    // Without a contract the form opens for a new one and saves with `add`; with a contract it
    // opens for editing and saves with `update`.
    std::unique_ptr<ContractFormScreen> formular(std::optional<Contract> c = std::nullopt)
    {
        auto w = arata<ContractFormScreen>(std::move(c));
        // The form must have finished loading first, since the tests pick clients and categories
        // at once. The lambda is there for the same reason as in lista().
        [&] { QTRY_VERIFY(!w->loading()); }();
        return w;
    }

    // Clicks into the field, selects what it holds and types over it.
    static void tasteaza(QWidget *root, const QString &camp, const QString &text)
    {
        // A field: a line or a growing text (the bar's title label has a field's name too).
        QWidget *c = root->findChild<QLineEdit *>(camp);
        // The two kinds of field are different classes, so the name is tried first as a one-line
        // field and then as a growing text.
        if (!c)
            c = root->findChild<kit::TextCrescator *>(camp);
        // A missing field returns from this helper alone. The test is marked as failed, but its
        // next statements still run.
        QVERIFY2(c, qPrintable(camp));
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, text);
    }

    // Types a search text into a field with suggestions and takes the first one. The text must
    // therefore be specific enough to bring the wanted entry to the top, and the field must exist,
    // since the pointer is not checked.
    static kit::CampCautare *alege(QWidget *root, const QString &camp, const QString &text)
    {
        auto *c = root->findChild<kit::CampCautare *>(camp);
        c->setFocus();
        // Any earlier choice is cleared first, because keyClicks adds to the text that is already
        // there.
        c->clear();
        QTest::keyClicks(c, text);
        c->alege(0);
        return c;
    }

private Q_SLOTS:
    // A card's text, shaped once, lands on the same pixels as drawText of its elided text, at
    // any width (the cut too) and in either alignment the cards use; the card's kept shapes
    // follow its size.
    void cardTextsDrawAsDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("aliniere");
        // The two alignments also choose the weight of the font: the test draws the centred rows
        // in bold and the top-aligned ones in normal weight.
        const int centru = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("fits") << u"Contract de prestări servicii 12"_s << 400 << centru;
        QTest::newRow("cut") << u"Contract de prestări servicii 12"_s << 90 << centru;
        QTest::newRow("top, fits") << u"10 • 10/03/2025"_s << 300 << int(Qt::AlignLeft);
        QTest::newRow("top, cut") << u"Primăria Comunei Exemplu, Str. Principală nr. 1"_s << 120 << int(Qt::AlignLeft);
        // The tab row checks that both ways of drawing give a control character the same treatment
        // and the same width.
        QTest::newRow("a tab") << u"a\tb"_s << 300 << int(Qt::AlignLeft);
    }
    void cardTextsDrawAsDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, latime);
        QFETCH(int, aliniere);
        QFont font = QApplication::font();
        font.setBold(aliniere != Qt::AlignLeft);
        // The rectangle starts at (7, 5) and not at the origin, so text drawn without regard to
        // the rectangle's corner would differ from the expected picture.
        const QRect r(7, 5, latime, QFontMetrics(font).height());
        const auto deseneaza = [&](const std::function<void(QPainter &)> &fa) {
            // The image is larger than the rectangle, so spilled text is compared too. For a width
            // of 400 the image is 420 wide while the rectangle covers 7 to 406.
            QImage img(latime + 20, 40, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // Font, pen and antialiasing are set in one place for both pictures, which leaves the
            // drawing call as the sole difference between them.
            p.setFont(font);
            p.setPen(QColor(0x21, 0x21, 0x21));
            fa(p);
            return img;
        };
        // The expected picture elides first and then draws, while textCardDocument below is given
        // the whole text and has to cut it itself to the same width.
        const QImage asteptat = deseneaza([&](QPainter &p) {
            p.drawText(r, aliniere, QFontMetrics(font).elidedText(text, Qt::ElideRight, latime));
        });
        QCOMPARE(deseneaza([&](QPainter &p) { contracte_ui::textCardDocument(&p, r, aliniere, text); }), asteptat);

        // The card's shapes come from pictures kept per size: each width draws its own.
        for (const int w : {latime + 10, latime + 16}) {
            // The two widths differ by 6 pixels. A picture kept from the first and wrongly reused
            // for the second would put the right edge in the wrong place, which the pixel checks
            // below would catch.
            const contracte_ui::LocuriCardDocument l =
                contracte_ui::locuriCardDocument(QRect(0, 0, w, contracte_ui::kRandCardDocument), u"Activ"_s, true, font);
            // Four spare pixels on each axis leave room to look past the card's edge. The
            // transparent fill makes alpha alone tell drawn pixels from untouched ones.
            QImage card(w + 4, contracte_ui::kRandCardDocument + 4, QImage::Format_ARGB32_Premultiplied);
            card.fill(Qt::transparent);
            QPainter p(&card);
            contracte_ui::picteazaCardDocument(&p, l, QColor(0x4C, 0xAF, 0x50), u"description"_s, u"Activ"_s, font);
            // The painter must be finished before the image is read.
            p.end();
            // The outline runs along the card's right edge, and nothing is drawn past it.
            const int bord = l.card.left() + l.card.width();
            // left() + width() is one pixel beyond QRect::right(), which is left + width - 1. The
            // antialiased outline is expected to colour that column, so a non-zero alpha is enough
            // and no exact colour is asked for.
            QVERIFY(card.pixelColor(bord, l.card.center().y()).alpha() > 0);
            QCOMPARE(card.pixelColor(bord + 2, l.card.center().y()).alpha(), 0);
        }
    }

    // Runs once before the first test. The order counts: the document is copied while still
    // untouched, and the clock is fixed before any screen works out today's date or a contract's
    // status.
    void initTestCase()
    {
        m_documentInitial = m_demo.server.store().document(u"contracte"_s);
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        conecteaza();
    }

    // Lifts the fixed time set in initTestCase, so it does not outlive these tests.
    void cleanupTestCase() { ceas::setAcumPentruTeste(std::nullopt); }

    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the contracts, faults or requests of the one before it.
    void init()
    {
        m_demo.server.store().setDocument(u"contracte"_s, m_documentInitial);
        m_demo.server.clearFaults();
        // Request counts start again from zero, which lets tests expect exact numbers such as a
        // single `list` for a whole test.
        m_demo.server.clearRequests();
    }

    // Real statuses, the chips and the search, refiltered without asking again.
    void listStatusesAndChips()
    {
        auto ecran = lista();
        const QList<Contract> &afisate = ecran->afisate();
        QCOMPARE(afisate.size(), 16);
        QCOMPARE(afisate.first().numarContract, u"CTR-20"_s);   // the newest registration first
        // Same day: 12 before 9, A-9 before A-12.
        const QStringList numere = numereLista(afisate);
        // Index + 1 asks for direct neighbours and not just for the right order. Both pairs fit a
        // descending sort: 12 comes above 9 as a number, and A-9 above A-12 as text, since '9'
        // sorts after '1'.
        QVERIFY(numere.indexOf(u"12"_s) + 1 == numere.indexOf(u"9"_s));
        QVERIFY(numere.indexOf(u"A-9"_s) + 1 == numere.indexOf(u"A-12"_s));
        // The cast is unchecked, so the view's model must be the ModelContracte itself and not a
        // proxy around it.
        auto *model = static_cast<ModelContracte *>(ecran->lista()->model());
        QCOMPARE(model->index(numere.indexOf(u"4/2025"_s)).data(Qt::AccessibleDescriptionRole).toString(), u"Expirat"_s);
        // The add button is drawn on its indigo fill, so its white sign shows.
        auto *plus = ecran->findChild<QToolButton *>(u"plusContract"_s);
        // The pixel (28, 8) lies inside the button but away from the sign in its middle, so it
        // gives the fill colour.
        QCOMPARE(plus->grab().toImage().pixelColor(28, 8), QColor(0x3F, 0x51, 0xB5));

        ecran->findChild<QToolButton *>(u"chip_lunare"_s)->click();
        QCOMPARE(numereLista(ecran->afisate()), (QStringList{u"CTR-20"_s, u"CTR-15"_s, u"2/2026"_s, u"LUN-3"_s}));
        ecran->findChild<QToolButton *>(u"chip_reziliat"_s)->click();
        // LUN-3 also stood under the previous chip while 6/2025 did not, so choosing a chip
        // replaces the earlier filter and does not narrow it further.
        QCOMPARE(numereLista(ecran->afisate()), (QStringList{u"LUN-3"_s, u"6/2025"_s}));
        ecran->findChild<QToolButton *>(u"chip_expirat"_s)->click();
        // CTR-15 appears under the monthly chip as well as here: its end on 28 February is before
        // the fixed day, 15 March.
        QVERIFY(numereLista(ecran->afisate()).contains(u"CTR-15"_s));   // ended 28 February
        ecran->findChild<QToolButton *>(u"chip_activ"_s)->click();
        QVERIFY(!numereLista(ecran->afisate()).contains(u"4/2025"_s));
        QVERIFY(!numereLista(ecran->afisate()).contains(u"7/2026"_s));   // suspended: only under "Toate"
        // The filter is put back to all contracts first, so the search below is not limited to the
        // active ones.
        ecran->findChild<QToolButton *>(u"chip_toate"_s)->click();
        // Capitals and a trailing space are typed, and the two contracts must still be found, in
        // the list's own order.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautareContracte"_s), u"AUDIT "_s);
        QCOMPARE(numereLista(ecran->afisate()), (QStringList{u"A-9"_s, u"A-12"_s}));
        // Nothing clears the field, so the new characters follow the earlier ones and the search
        // text no longer matches a contract.
        QTest::keyClicks(ecran->findChild<QLineEdit *>(u"cautareContracte"_s), u"zzz"_s);
        // The label is looked up inside the stack's current page, so one that sits on a hidden
        // page would not satisfy the check.
        QTRY_COMPARE(ecran->findChild<QStackedWidget *>()->currentWidget()->findChild<QLabel *>(u"golContracte"_s)
                         ->text(), u"Niciun contract găsit"_s);
        QCOMPARE(m_demo.server.count(u"list"_s), 1);
        saveScreenshot(ecran.get(), u"contracte_lista"_s);
    }

    // By keys alone: Tab from the search to the cards, the arrows, the menu key offers the copy
    // and, for a draft only, the deletion; Enter opens the card's contract.
    void listByKeys()
    {
        auto ecran = lista();
        QListView *v = ecran->lista();
        QVERIFY(lista_fixture::tabPana(ecran->findChild<QLineEdit *>(u"cautareContracte"_s), v, 20));
        const QStringList numere = numereLista(ecran->afisate());
        const auto ciorna = static_cast<int>(numere.indexOf(u"007"_s));
        // Greater than 0, and not merely found: were the draft the first card, the arrows would
        // have nothing to do and the test would prove less.
        QVERIFY(ciorna > 0);
        QTest::keyClick(v, Qt::Key_Home);
        for (int i = 0; i < ciorna; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(v->currentIndex().row(), ciorna);
        auto [m, texte] = lista_fixture::meniuLaTasta(v);
        QVERIFY(m);
        QCOMPARE(texte.size(), 2);
        QCOMPARE(texte.last(), u"Șterge ciornă"_s);
        // The first Down selects the first entry, the copy, and the second moves on to the
        // deletion.
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți contractul \"Formare digitală\" (007)?"_s);
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);

        // Not a draft: only the copy.
        QTRY_VERIFY(v->hasFocus());
        // A copy is kept so that both iterators below belong to the same list and stay valid.
        const QList<Contract> afisate = ecran->afisate();
        const auto activ = static_cast<int>(
            std::find_if(afisate.cbegin(), afisate.cend(), [](const Contract &c) { return c.status != u"draft"; })
            - afisate.cbegin());
        // When no contract matches, find_if returns the end, whose distance from the start equals
        // the size. This check catches that case.
        QVERIFY(activ < afisate.size());
        QTest::keyClick(v, Qt::Key_Home);
        for (int i = 0; i < activ; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        // The same two variables from the structured binding above are assigned again, so `m` now
        // points to the second menu.
        std::tie(m, texte) = lista_fixture::meniuLaTasta(v);
        QVERIFY(m);
        QCOMPARE(texte.size(), 1);
        QVERIFY(texte.first().startsWith(u"Duplică"_s));
        QTest::keyClick(m, Qt::Key_Escape);
        // An open popup takes the keyboard, so it has to be gone before Enter is sent to the list.
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Both counts are taken before Enter, so the checks below measure what opening and closing
        // the page adds and do not depend on earlier traffic.
        const qsizetype pagini = routerProvider().stack().size();
        const int citiri = m_demo.server.count(u"list"_s);
        QTest::keyClick(v, Qt::Key_Return);
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        // Popping the route stands for the user going back, and it is what should trigger the new
        // read of the list.
        routerProvider().pop();
        // The list reads its contracts again once the page closes.
        QTRY_VERIFY(m_demo.server.count(u"list"_s) > citiri && !ecran->stare().loading);
    }

    // A refusal is shown with its reason and "Reîncearcă", which loads again.
    void listFailedLoad()
    {
        // The fault has to be in place before lista() creates the screen, because the screen's
        // first load is the one that must fail.
        m_demo.server.injectFault(u"list"_s, fault(200, kRefuzLista));
        auto ecran = lista();
        QCOMPARE(ecran->stare().eroare, std::optional<QString>(u"Refuzat de server"_s));
        auto *pagini = ecran->findChild<QStackedWidget *>();
        // Just the presence of a button on the current page is checked here. The reload below is
        // started from the toolbar's button, which must work in the failed state too.
        QVERIFY(pagini->currentWidget()->findChild<QPushButton *>());
        m_demo.server.clearFaults();
        ecran->findChild<QToolButton *>(u"reincarcaContracte"_s)->click();
        QTRY_COMPARE(ecran->afisate().size(), 16);
        // A successful load must also clear the stored error, not just fill the list.
        QVERIFY(!ecran->stare().eroare);
    }

    // From the card: its delete icon asks, "Nu" sends nothing, "Da, șterge" deletes; a refusal
    // (the menu key's entry) shows the server's reason.
    void deleteDraft()
    {
        auto ecran = lista();
        QListView *v = ecran->lista();
        // CTR-15 is not a draft, so its card offers no delete icon and the helper is expected to
        // report that nothing was pressed.
        QVERIFY(!card_document_fixture::apasa(v, randLista(ecran.get(), u"CTR-15"_s), Icon::sterge));
        QCOMPARE(card_document_fixture::tooltip(v, randLista(ecran.get(), u"007"_s), Icon::sterge), u"Șterge ciornă"_s);
        QVERIFY(card_document_fixture::apasa(v, randLista(ecran.get(), u"007"_s), Icon::sterge));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->windowTitle(), u"Șterge ciornă"_s);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți contractul \"Formare digitală\" (007)?"_s);
        QCOMPARE(intrebare->findChild<QPushButton *>(u"anuleaza"_s)->text(), u"Nu"_s);
        QCOMPARE(intrebare->findChild<QPushButton *>(u"confirma"_s)->text(), u"Da, șterge"_s);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);
        // The icon lies on a card that itself opens a contract, so pressing it must not open the
        // contract page as well.
        QVERIFY(!ecran->findChild<QWidget *>(u"contractDetailScreen"_s));

        // Waits until the first dialog is destroyed and not just hidden, since a lookup by name
        // could otherwise return the old one.
        QTRY_VERIFY(!ecran->findChild<QMessageBox *>());
        QVERIFY(card_document_fixture::apasa(v, randLista(ecran.get(), u"007"_s), Icon::sterge));
        intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        QTest::mouseClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriLista(ecran.get()).contains(u"Contract șters"_s));
        QCOMPARE(ultimulSnackLista(ecran.get()).second, QColor(0x4C, 0xAF, 0x50));
        // The request carries the contract's id, 16 for this draft, and not its number 007.
        QCOMPARE(m_demo.server.last(u"delete"_s).json.toObject().value(u"id"_s).toInt(), 16);
        // One of the sixteen contracts is gone. The check reads `toate`, the unfiltered list, so
        // an active filter could not hide a mistake.
        QTRY_COMPARE(ecran->stare().toate.size(), 15);
        QCOMPARE(randLista(ecran.get(), u"007"_s), -1);

        m_demo.server.injectFault(u"delete"_s, fault(200, kRefuzLista));
        QTRY_VERIFY(!ecran->findChild<QMessageBox *>());
        // ABC is also a draft, since its menu offers the deletion. Going through the menu here and
        // through the icon above covers both ways in.
        QVERIFY(dinMeniuLista(ecran.get(), u"ABC"_s, u"Șterge ciornă"_s));
        intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        QTest::keyClick(intrebare->findChild<QPushButton *>(u"confirma"_s), Qt::Key_Space);
        QTRY_VERIFY(snackuriLista(ecran.get()).contains(u"Refuzat de server"_s));
        QCOMPARE(ultimulSnackLista(ecran.get()).second, QColor(0xF4, 0x43, 0x36));
        // A refused deletion must leave the list as it was, at the fifteen left by the first
        // deletion.
        QCOMPARE(ecran->stare().toate.size(), 15);
    }

    // 31 January carries into 3 March; a day typed into the picker replaces the proposed end;
    // the modules follow the copy.
    void duplicateMonthly()
    {
        auto ecran = lista();
        QListView *v = ecran->lista();
        const int rand = randLista(ecran.get(), u"CTR-15"_s);
        QCOMPARE(card_document_fixture::tooltip(v, rand, Icon::duplica), u"Duplică pe luna următoare"_s);
        QVERIFY(card_document_fixture::apasa(v, rand, Icon::duplica));
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Duplică contract pe Martie 2026"_s);
        // The proposed number raises the digits at the end by one: CTR-15 gives CTR-16.
        QCOMPARE(d->numar()->text(), u"CTR-16"_s);
        QCOMPARE(d->inregistrare()->text(), u"Data înregistrare:  15/03/2026"_s);
        // The month after 31 January has 28 days in 2026, so day 31 runs 3 days past its end and
        // gives 3 March. The end, 28 February, exists in the next month too and becomes 28 March.
        QCOMPARE(d->inceput()->data(), std::optional(QDate(2026, 3, 3)));
        QCOMPARE(d->sfarsit()->data(), std::optional(QDate(2026, 3, 28)));
        QVERIFY(!ecran->findChild<QWidget *>(u"contractDetailScreen"_s));
        saveScreenshot(d, u"contracte_duplicare"_s);
        // Clicking the end date opens a picker of its own, which is looked up from the duplication
        // dialog and not from the list.
        QTest::mouseClick(d->sfarsit(), Qt::LeftButton);
        auto *picker = dialogDeschis<kit::DialogData>(d, u"alegeData"_s);
        QVERIFY(picker);
        test_fixture::tasteaza(picker->findChild<kit::SelectorData *>(u"campData"_s)->camp(), u"27.03.2026"_s);
        QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QTRY_COMPARE(d->sfarsit()->data(), std::optional(QDate(2026, 3, 27)));
        // The spaces around the number are typed here and must be missing from the request checked
        // below.
        tasteaza(d, u"numarDuplicare"_s, u"  CTR-16b "_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirmaDuplicare"_s), Qt::LeftButton);
        QTRY_VERIFY(snackuriLista(ecran.get()).contains(u"Contract duplicat pentru Martie 2026"_s));
        const QJsonObject trimis = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(trimis.value(u"numar_contract"_s).toString(), u"CTR-16b"_s);
        QCOMPARE(trimis.value(u"data_inceput"_s).toString(), u"2026-03-03"_s);
        QCOMPARE(trimis.value(u"data_sfarsit"_s).toString(), u"2026-03-27"_s);
        // The copy is sent as a draft although its source is not one, as the missing delete icon
        // of CTR-15 shows in deleteDraft.
        QCOMPARE(trimis.value(u"status"_s).toString(), u"draft"_s);
        const QJsonObject module = m_demo.server.last(u"set_module"_s).json.toObject();
        // The modules travel in a second request after the contract has been added, because they
        // need the id the server gives to the copy.
        QCOMPARE(module.value(u"module"_s).toArray().size(), 2);
        // An id above 17 is taken as proof that the modules go to the new contract and not to its
        // source.
        QVERIFY(module.value(u"contract_id"_s).toInteger() > 17);
        QTRY_COMPARE(ecran->stare().toate.size(), 17);
        QVERIFY(!snackuriLista(ecran.get()).contains(u"Modulele contractului nu au fost copiate pe duplicat"_s));
    }

    // A refused module copy still duplicates, then says so in orange.
    void duplicateWithoutModules()
    {
        // Inserting into this copy detaches it from m_documentInitial, which stays as it was, so
        // the next init() removes the flag again.
        QJsonObject doc = m_documentInitial;
        doc.insert(u"refuza_set_module"_s, true);
        m_demo.server.store().setDocument(u"contracte"_s, doc);
        auto ecran = lista();
        QVERIFY(card_document_fixture::apasa(ecran->lista(), randLista(ecran.get(), u"CTR-15"_s), Icon::duplica));
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirmaDuplicare"_s), Qt::LeftButton);
        kit::SnackBar *succes = nullptr;
        // The pointer is assigned inside the polled condition, so each try looks the bar up afresh
        // and reads its text only when it exists.
        QTRY_VERIFY((succes = ecran->findChild<kit::SnackBar *>()) && succes->text() == u"Contract duplicat pentru Martie 2026");
        // The success bar is clicked away before the second message is waited for, since
        // snackuriLista counts visible bars alone.
        QTest::mouseClick(succes, Qt::LeftButton);
        QTRY_VERIFY(snackuriLista(ecran.get()).contains(u"Modulele contractului nu au fost copiate pe duplicat"_s));
    }

    // A yearly contract from the card's menu: today and the same end; "Anulează" sends nothing.
    void duplicateYearlyAndCancel()
    {
        auto ecran = lista();
        QCOMPARE(card_document_fixture::tooltip(ecran->lista(), randLista(ecran.get(), u"ABC"_s), Icon::duplica),
                 u"Duplică"_s);
        QVERIFY(dinMeniuLista(ecran.get(), u"ABC"_s, u"Duplică"_s));
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Duplică contract"_s);
        // ABC has no digits at its end to raise, so the proposal adds a suffix instead.
        QCOMPARE(d->numar()->text(), u"ABC-copie"_s);
        QCOMPARE(d->inceput()->data(), std::optional(QDate(2026, 3, 15)));
        // For a contract that is not monthly the dialog has no end date field, so the accessor
        // returns null. Callers must check it before use.
        QVERIFY(!d->sfarsit());
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleazaDuplicare"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->findChild<DialogDuplicare *>());
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
    }

    // A copy the server refuses shows its reason, or "Eroare la duplicare" without one, in red;
    // no module is copied and the list is not read again.
    void duplicateRefused_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("with a message") << kRefuzLista << u"Refuzat de server"_s;
        // The body has the failed flag but no reason, so the text shown must come from the program
        // itself.
        QTest::newRow("without one") << QByteArray(R"({"success":false})") << u"Eroare la duplicare"_s;
    }
    void duplicateRefused()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, mesaj);
        auto ecran = lista();
        const int citiri = m_demo.server.count(u"list"_s);
        m_demo.server.injectFault(u"add"_s, fault(200, raspuns));
        QVERIFY(card_document_fixture::apasa(ecran->lista(), randLista(ecran.get(), u"CTR-15"_s), Icon::duplica));
        auto *d = dialogDeschis<DialogDuplicare>(ecran.get(), u"dialogDuplicare"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirmaDuplicare"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(u"add"_s), 1);
        // Text and colour are compared as one pair, so the right message on the wrong colour
        // fails. Polling covers the time until the bar appears.
        QTRY_COMPARE(ultimulSnackLista(ecran.get()), std::pair(mesaj, QColor(0xF4, 0x43, 0x36)));
        QCOMPARE(m_demo.server.last(u"add"_s).json.toObject().value(u"numar_contract"_s).toString(), u"CTR-16"_s);
        // The checks below expect requests not to happen. Without waiting for the client to fall
        // idle they could pass simply because a late request had not been sent yet.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        // Neither the reading nor the writing of modules may start, because without a new contract
        // there is no id to attach them to.
        QCOMPARE(m_demo.server.count(u"get_module"_s), 0);
        QCOMPARE(m_demo.server.count(u"set_module"_s), 0);
        QCOMPARE(m_demo.server.count(u"list"_s), citiri);
        QCOMPARE(ecran->stare().toate.size(), 16);
    }

    // An employment contract for a teacher: the section shows, the teacher's data fill it.
    void formEmploymentContract()
    {
        auto form = formular();
        // The number and the one-line title side by side: labels, boxes and heights level.
        auto *numar = form->findChild<QLineEdit *>(u"numar_contract"_s);
        auto *titlu = form->findChild<kit::TextCrescator *>(u"titlu"_s);
        // Polled because the growing text reaches its final height only after the layout has run.
        QTRY_COMPARE(titlu->height(), numar->height());
        // The two fields have different parents, so both positions are mapped to the form before
        // they are compared.
        QCOMPARE(titlu->mapTo(form.get(), QPoint()).y(), numar->mapTo(form.get(), QPoint()).y());
        // One pixel of difference is allowed because halving a height rounds to a whole number.
        QVERIFY(std::abs(titlu->viewport()->geometry().center().y() - titlu->height() / 2) <= 1);
        QCOMPARE(titlu->parentWidget()->findChild<QLabel *>()->mapTo(form.get(), QPoint()).y(),
                 numar->parentWidget()->findChild<QLabel *>()->mapTo(form.get(), QPoint()).y());
        // The employment section stays hidden until a category is chosen, and the choice decides
        // which of the two special sections appears.
        QVERIFY(!form->findChild<QWidget *>(u"sectiuneCim"_s)->isVisible());
        alege(form.get(), u"categorieContract"_s, u"individual"_s);
        QVERIFY(form->findChild<QWidget *>(u"sectiuneCim"_s)->isVisible());
        QVERIFY(!form->findChild<QWidget *>(u"sectiuneInspectie"_s)->isVisible());
        alege(form.get(), u"clientContract"_s, u"Stoica"_s);
        // Choosing the teacher as client fills the hours, the salary and the title. Numbers are
        // written with one decimal, so 18 appears as 18.0.
        QCOMPARE(form->findChild<QLineEdit *>(u"ore_saptamana"_s)->text(), u"18.0"_s);
        QCOMPARE(form->findChild<QLineEdit *>(u"salariu_brut"_s)->text(), u"6200.0"_s);
        QCOMPARE(form->findChild<kit::TextCrescator *>(u"titlu"_s)->text(), u"Profesor metodist – Stoica Ioana"_s);
        tasteaza(form.get(), u"numar_contract"_s, u"CIM-1"_s);
        // The number of leave days must be whole: 5.5 is a valid number elsewhere, but here it
        // must stop the save before any request is sent.
        tasteaza(form.get(), u"concediu_zile"_s, u"5.5"_s);
        // The spy is attached before the first attempt, so the count of 1 further down also proves
        // that the invalid attempt did not report a save.
        QSignalSpy salvat(form.get(), &ContractFormScreen::salvat);
        form->findChild<QPushButton *>(u"salveazaContract"_s)->click();
        QTRY_COMPARE(form->findChild<QLabel *>(u"eroare_concediu_zile"_s)->text(), u"Număr invalid"_s);
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
        tasteaza(form.get(), u"concediu_zile"_s, u"21"_s);
        saveScreenshot(form.get(), u"contracte_formular_cim"_s);
        form->findChild<QPushButton *>(u"salveazaContract"_s)->click();
        QTRY_COMPARE(salvat.count(), 1);
        QVERIFY(snackuriLista(form.get()).contains(u"Contract creat"_s));
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(b.value(u"client_id"_s).toInt(), 3);
        QCOMPARE(b.value(u"categorie_id"_s).toInt(), 1);
        QCOMPARE(b.value(u"concediu_zile"_s).toInt(), 21);
        QCOMPARE(b.value(u"salariu_brut"_s).toDouble(), 6200.0);
        // Nobody typed a registration date. The form proposes the fixed today and sends it in ISO
        // form, unlike the dotted form it displays.
        QCOMPARE(b.value(u"data_inregistrare"_s).toString(), u"2026-03-15"_s);
        // The inspection section was not in use, so its field is sent as null.
        QVERIFY(b.value(u"cadru_inspectat_id"_s).isNull());
    }

    // The counterpart of the employment test: the civil category opens the inspection section, its
    // fields reach the request, and the employment fields stay null.
    void formInspectionContract()
    {
        auto form = formular();
        alege(form.get(), u"categorieContract"_s, u"Civil"_s);
        QVERIFY(form->findChild<QWidget *>(u"sectiuneInspectie"_s)->isVisible());
        alege(form.get(), u"clientContract"_s, u"Demo Consult"_s);
        alege(form.get(), u"cadruContract"_s, u"Munteanu"_s);
        QCOMPARE(form->findChild<QLineEdit *>(u"cadruContract"_s)->text(), u"Munteanu Paul (CNP 1791108040022)"_s);
        // The drop-downs from the keyboard: each arrow moves one entry down from "—".
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(form->findChild<QComboBox *>(u"tipInspectieContract"_s), Qt::Key_Down);
        // Two steps down end on the value sent as "I", just as four steps in the box above end on
        // `speciala_grad_I_doctor`.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(form->findChild<QComboBox *>(u"gradVizatContract"_s), Qt::Key_Down);
        // The box shows a readable label while the request below carries a code, so both sides of
        // that mapping are checked.
        QCOMPARE(form->findChild<QComboBox *>(u"tipInspectieContract"_s)->currentText(),
                 u"Inspecția specială grad I (doctor)"_s);
        tasteaza(form.get(), u"numar_contract"_s, u"INS-1"_s);
        tasteaza(form.get(), u"titlu"_s, u"Inspectie grad II"_s);
        // A decimal comma is accepted in this field and arrives as the number 120.5. The price in
        // the services form refuses the same notation.
        tasteaza(form.get(), u"tarif_orar"_s, u"120,5"_s);
        // The switch with its subtitle beneath, not one run-on text.
        QCOMPARE(form->findChild<QCheckBox *>(u"regenerareContract"_s)->text(), u"Regenerare automată"_s);
        QCOMPARE(form->findChild<QLabel *>(u"subtitluRegenerare"_s)->text(), u"Generează lunar"_s);
        // The click is aimed at (8, 8), on the box itself, because the centre of a wide check box
        // can lie outside the part that reacts.
        QTest::mouseClick(form->findChild<QCheckBox *>(u"regenerareContract"_s), Qt::LeftButton, {}, QPoint(8, 8));
        saveScreenshot(form.get(), u"contracte_formular_inspectie"_s);
        QSignalSpy salvat(form.get(), &ContractFormScreen::salvat);
        form->findChild<QPushButton *>(u"salveazaContract"_s)->click();
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"add"_s).json.toObject();
        QCOMPARE(b.value(u"cadru_inspectat_id"_s).toInt(), 4);
        QCOMPARE(b.value(u"tip_inspectie"_s).toString(), u"speciala_grad_I_doctor"_s);
        QCOMPARE(b.value(u"grad_vizat"_s).toString(), u"I"_s);
        QCOMPARE(b.value(u"tarif_orar"_s).toDouble(), 120.5);
        QCOMPARE(b.value(u"titlu"_s).toString(), u"Inspectie grad II"_s);
        QCOMPARE(b.value(u"regenerare_automata"_s), QJsonValue(true));
        QVERIFY(b.value(u"ore_saptamana"_s).isNull());
    }

    // Editing: the stored values shown, a refusal keeps the form open.
    void formEditing()
    {
        // The contract is built with values the form cannot match: a client that is not in the
        // list, a start that is not a date, and no end date at all.
        Contract c = Contract::fromJson(QJsonObject{{u"id"_s, 4}, {u"client_id"_s, 404}, {u"categorie_id"_s, 1},
                                                    {u"numar_contract"_s, u"4/2025"_s}, {u"titlu"_s, u"CIM profesor"_s},
                                                    {u"data_inceput"_s, u"nu e dată"_s}, {u"salariu_brut"_s, 3000},
                                                    {u"status"_s, u"arhivat"_s}, {u"aplica_semnatura"_s, 1}});
        auto form = formular(c);
        // Neither the client list nor the contract supplies a name for this client, so the field
        // stays empty and the save below has to refuse it.
        QVERIFY(form->findChild<QLineEdit *>(u"clientContract"_s)->text().isEmpty());
        QCOMPARE(form->findChild<QLineEdit *>(u"salariu_brut"_s)->text(), u"3000.0"_s);
        // A start date that cannot be read falls back to the fixed today, while a missing end date
        // is shown as unspecified.
        QCOMPARE(form->findChild<contracte_ui::LinieData *>(u"dataInceputContract"_s)->text(), u"15.03.2026"_s);
        QCOMPARE(form->findChild<contracte_ui::LinieData *>(u"dataSfarsitContract"_s)->text(), u"— nespecificată —"_s);
        QCOMPARE(form->findChild<QComboBox *>(u"statusContract"_s)->currentText(), u"arhivat"_s);
        form->findChild<QPushButton *>(u"salveazaContract"_s)->click();
        QTRY_COMPARE(form->findChild<QLabel *>(u"eroare_client_id"_s)->text(), u"Selectați un client"_s);
        // The reason appears both under the field and in a message bar, so it is seen even when
        // the field is scrolled out of view.
        QVERIFY(snackuriLista(form.get()).contains(u"Selectați un client"_s));
        QCOMPARE(m_demo.server.count(u"update"_s), 0);

        alege(form.get(), u"clientContract"_s, u"Munteanu"_s);
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzLista, 400));
        QSignalSpy salvat(form.get(), &ContractFormScreen::salvat);
        auto *jos = form->findChild<QPushButton *>(u"salveazaContract"_s);
        // The save starts from the top button while the bottom one is watched, which shows that
        // the two share one saving state.
        QTest::mouseClick(form->findChild<QToolButton *>(u"salveazaSusContract"_s), Qt::LeftButton);
        // While it saves both buttons wait and the bottom one turns a ring in place of its icon.
        QTRY_VERIFY(form->saving());
        QVERIFY(!jos->isEnabled());
        QVERIFY(!form->findChild<QToolButton *>(u"salveazaSusContract"_s)->isEnabled());
        QVERIFY(jos->findChild<QWidget *>(u"inelProgres"_s) && jos->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        QTRY_VERIFY(snackuriLista(form.get()).contains(u"Refuzat de server"_s));
        // The message may appear before the saving state ends, so the end is waited for separately
        // before the buttons are checked.
        QTRY_VERIFY(!form->saving());
        QVERIFY(jos->isEnabled());
        // Either outcome is accepted after the save: the ring may have been destroyed or just
        // hidden.
        QVERIFY(!jos->findChild<QWidget *>(u"inelProgres"_s) || !jos->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        // A refusal must not emit the signal, since whoever listens to it would take the contract
        // as saved.
        QCOMPARE(salvat.count(), 0);
        m_demo.server.clearFaults();
        form->findChild<QPushButton *>(u"salveazaContract"_s)->click();
        QTRY_COMPARE(salvat.count(), 1);
        QVERIFY(snackuriLista(form.get()).contains(u"Contract actualizat"_s));
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(b.value(u"id"_s).toInt(), 4);
        // The status goes back exactly as it was stored, and the signature flag, stored as the
        // number 1, is sent as a real boolean.
        QCOMPARE(b.value(u"status"_s).toString(), u"arhivat"_s);
        QCOMPARE(b.value(u"aplica_semnatura"_s), QJsonValue(true));
    }

    // Lists the back office would not give: the stored client and category stay linked and
    // named, and a save sends them back rather than erasing the category.
    void formEditingListsUnread()
    {
        demo::Fault refuz = fault(500, kRefuzLista);
        // The form reads clients and categories separately and both reads use the `list` action,
        // so the fault must last for more than one request.
        refuz.times = 4;
        m_demo.server.injectFault(u"list"_s, refuz);
        // Unlike the contract in formEditing, this one brings the names of its client and category
        // along, which is what the form can show when the lists are missing.
        Contract c = Contract::fromJson(QJsonObject{{u"id"_s, 4}, {u"client_id"_s, 3}, {u"categorie_id"_s, 1},
                                                    {u"client_denumire"_s, u"Demo Consult SRL"_s},
                                                    {u"categorie_tip"_s, u"Prestări servicii"_s},
                                                    {u"numar_contract"_s, u"4/2025"_s}, {u"titlu"_s, u"Mentenanță"_s},
                                                    {u"data_inceput"_s, u"2025-01-01"_s}, {u"status"_s, u"activ"_s}});
        auto form = formular(c);
        QCOMPARE(form->findChild<QLineEdit *>(u"clientContract"_s)->text(), u"Demo Consult SRL"_s);
        // Cleared before the save, so that just the loading of the lists has failed.
        m_demo.server.clearFaults();
        QSignalSpy salvat(form.get(), &ContractFormScreen::salvat);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaContract"_s), Qt::LeftButton);
        QTRY_COMPARE(salvat.count(), 1);
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        // Both ids come from the stored contract, as there was no list to look them up in.
        QCOMPARE(b.value(u"client_id"_s).toInt(), 3);
        QCOMPARE(b.value(u"categorie_id"_s).toInt(), 1);
    }

    // A clients list the form cannot read: the reason in a message, the form shown anyway,
    // and no contract can be saved without a client.
    void formUnreadableClients()
    {
        // This fault is tied to the path of the clients, so other lists still load. The body
        // reports success but holds an object where the form needs a list.
        m_demo.server.injectFault(u"/contracte_admin/api/clienti.php"_s, u"list"_s,
                                  fault(200, R"({"success":true,"data":{"a":1}})"));
        auto form = formular();
        // Matches just the fixed start of the message, because the rest depends on the reason why
        // the reading failed.
        const auto mesajIncarcare = [&form] {
            const QStringList mesaje = snackuriLista(form.get());
            return std::any_of(mesaje.cbegin(), mesaje.cend(),
                               [](const QString &t) { return t.startsWith(u"Eroare încărcare date: "_s); });
        };
        QTRY_VERIFY(mesajIncarcare());
        QVERIFY(form->findChild<QWidget *>(u"formularContract"_s)->isVisible());
        auto *client = form->findChild<kit::CampCautare *>(u"clientContract"_s);
        client->setFocus();
        QTest::keyClicks(client, u"a"_s);
        // With no clients loaded, typing must not offer a suggestion, so there is nothing the user
        // could choose.
        QVERIFY(client->sugestii().isEmpty());
        tasteaza(form.get(), u"numar_contract"_s, u"X-1"_s);
        tasteaza(form.get(), u"titlu"_s, u"Fara client"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaContract"_s), Qt::LeftButton);
        QTRY_COMPARE(form->findChild<QLabel *>(u"eroare_client_id"_s)->text(), u"Selectați un client"_s);
        QCOMPARE(m_demo.server.count(u"add"_s), 0);
    }

    // Follows one module through its life: moved in the list, edited with a refusal in between,
    // then deleted by keyboard. The steps build on each other, so their order matters.
    void modulesListDragEditDelete()
    {
        auto ecran = arata<ModuleScreen>();
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(ecran->afisate().size(), 5);
        const QStringList inainte{ecran->afisate().at(0).titlu, ecran->afisate().at(1).titlu, ecran->afisate().at(2).titlu};
        // The target counts positions before the row is taken out. Moving row 0 to 3 puts it just
        // before the old row 3, so it ends at index 2 and the two rows it passed move up by one.
        ecran->_muta(0, 3);
        QCOMPARE(ecran->afisate().at(2).titlu, inainte.at(0));
        QCOMPARE(ecran->afisate().at(0).titlu, inainte.at(1));
        saveScreenshot(ecran.get(), u"contracte_module"_s);
        // The fresh load brings the server's order back, so the steps below start from the known
        // order.
        awaitVoid(ecran->_incarca());
        QCOMPARE(ecran->afisate().at(0).titlu, inainte.at(0));

        // Edited through the row's pencil: its category kept; a refusal keeps the dialog open.
        const ModulContract obiect = ecran->afisate().at(1);
        QListView *vedere = ecran->lista();
        const QRect randEditat = vedere->visualRect(vedere->model()->index(1, 0));
        // The icons are painted and are not widgets, so they are hit by position: the pencil 56
        // pixels in from the row's right edge, the bin further down 22, both 36 below its top.
        // These numbers must follow any change in the row's layout.
        const QPoint creion(randEditat.right() - 2 - 54, randEditat.top() + 3 + 33);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list.
        QTest::mouseClick(vedere->viewport(), Qt::LeftButton, {}, creion);
        auto *d = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularModul"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează modul"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"titluModul"_s)->text(), obiect.titlu);
        auto *ordine = d->findChild<QLineEdit *>(u"ordineModul"_s);
        ordine->selectAll();
        // Text that is not a number does not block the save: the order is sent as 0, as checked
        // below.
        QTest::keyClicks(ordine, u"abc"_s);
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzLista));
        d->butonSalveaza()->click();
        QTRY_COMPARE(d->eroare(), u"Refuzat de server"_s);
        QVERIFY(d->isVisible());
        m_demo.server.clearFaults();
        // The second attempt uses the same open dialog, which proves that the refusal kept the
        // typed values and left the button usable.
        d->butonSalveaza()->click();
        QTRY_VERIFY(!ecran->findChild<kit::DialogSalvare *>());
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(b.value(u"ordine"_s).toInt(), 0);
        QCOMPARE(b.value(u"categorie_id"_s).toInt(), 3);

        // The row's bin asks first; "Nu" sends nothing. The reload may have moved the row.
        QTRY_VERIFY(!ecran->stare().loading);
        // The row is found again by id, because the new order value may have changed the module's
        // place in the list.
        int randObiect = -1;
        for (int i = 0; i < ecran->afisate().size(); ++i)
            if (ecran->afisate().at(i).id == obiect.id)
                randObiect = i;
        QVERIFY(randObiect >= 0);
        const QRect randNou = vedere->visualRect(vedere->model()->index(randObiect, 0));
        QTest::mouseClick(vedere->viewport(), Qt::LeftButton, {}, QPoint(randNou.right() - 2 - 20, randNou.top() + 3 + 33));
        auto *intrebare = dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeModul"_s);
        QVERIFY(intrebare);
        QCOMPARE(intrebare->text(), u"Sigur doriți să ștergeți modulul \"Obiectul contractului\"?"_s);
        intrebare->findChild<QPushButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!intrebare->isVisible());
        QCOMPARE(m_demo.server.count(u"delete"_s), 0);
        // From the keyboard: Enter on the current row opens its form, Delete asks to delete it.
        ecran->activateWindow();
        // The focus and the colour of the current row both depend on the window being active.
        QVERIFY(QTest::qWaitForWindowActive(ecran.get()));
        vedere->setFocus();
        QTRY_VERIFY(vedere->hasFocus());
        QTest::keyClick(vedere, Qt::Key_Home);
        for (int i = 0; i < randObiect; ++i)
            QTest::keyClick(vedere, Qt::Key_Down);
        QCOMPARE(vedere->currentIndex().row(), randObiect);
        // Its card's edge is drawn in indigo; another's stays grey.
        const QImage randuri = vedere->viewport()->grab().toImage();
        const int mijloc = vedere->visualRect(vedere->model()->index(randObiect, 0)).top() + 3 + 33;
        // Any row other than the current one will do: row 1 when the current is 0, otherwise row
        // 0.
        const int altul = vedere->visualRect(vedere->model()->index(randObiect == 0 ? 1 : 0, 0)).top() + 3 + 33;
        QCOMPARE(randuri.pixelColor(2, mijloc), QColor(0x3F, 0x51, 0xB5));
        QVERIFY(randuri.pixelColor(2, altul) != QColor(0x3F, 0x51, 0xB5));
        QTest::keyClick(vedere, Qt::Key_Return);
        auto *prinTaste = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularModul"_s);
        QVERIFY(prinTaste);
        QCOMPARE(prinTaste->findChild<QLineEdit *>(u"titluModul"_s)->text(), obiect.titlu);
        // Rejecting closes the form without saving, so the list is not reloaded before the next
        // key.
        prinTaste->reject();
        QTRY_VERIFY(!ecran->findChild<kit::DialogSalvare *>());
        QTest::keyClick(vedere, Qt::Key_Delete);
        dialogDeschis<QMessageBox>(ecran.get(), u"confirmaStergeModul"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuriLista(ecran.get()).contains(u"Modul șters"_s));
        QTRY_COMPARE(ecran->afisate().size(), 4);
    }

    // In a window too short for every module, the list scrolled to its end by keys shows its
    // last row's pencil and bin clear of the floating "+".
    void modulesLastRowClearOfThePlus()
    {
        auto ecran = arata<ModuleScreen>();
        // A height of 300 is too little for the five modules, which the scroll bar's range below
        // confirms before the keys are sent.
        ecran->resize(900, 300);
        QTRY_VERIFY(!ecran->stare().loading);
        auto *plus = ecran->findChild<QToolButton *>(u"plusModul"_s);
        QListView *vedere = ecran->lista();
        QTRY_VERIFY(vedere->verticalScrollBar()->maximum() > 0);
        vedere->setFocus();
        QTest::keyClick(vedere, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(vedere->verticalScrollBar()->value(), vedere->verticalScrollBar()->maximum());
        const int ultimul = vedere->model()->rowCount() - 1;
        QCOMPARE(vedere->currentIndex().row(), ultimul);
        // The rectangle of the bin comes from the screen itself, in viewport coordinates, so this
        // test does not depend on fixed pixel distances.
        const QRect cos = ecran->zonaButon(ultimul, true);
        QVERIFY(vedere->viewport()->rect().contains(cos));
        // The button's geometry is relative to the screen, so the bin's rectangle is moved into
        // the same coordinates before the two are compared.
        const QRect inEcran(vedere->viewport()->mapTo(ecran.get(), cos.topLeft()), cos.size());
        QVERIFY2(!inEcran.intersects(plus->geometry()), qPrintable(u"%1 over %2"_s.arg(inEcran.bottom()).arg(plus->geometry().top())));
    }

    // Edits a service from the keyboard with an invalid price, a refusal and a success, then opens
    // a form by the pencil and adds a service without a price.
    void servicesListAndForm()
    {
        auto ecran = arata<ServiciiScreen>();
        QTRY_VERIFY(!ecran->stare().loading);
        kit::ListaCarduri *lista = lista_fixture::lista(ecran.get(), u"listaServicii"_s);
        QVERIFY(lista);
        // A subtitle joins the unit, the price and the currency, and the price keeps at least one
        // decimal: 120 is shown as 120.0 and 850.5 stays as it is.
        QTRY_COMPARE(lista_fixture::subtitluri(lista),
                     (QStringList{u"oră • 120.0 RON"_s, u"curs • 850.5 RON"_s, u"lună • 1500.0 EUR"_s}));
        saveScreenshot(ecran.get(), u"contracte_servicii"_s);
        // By keys: Tab reaches the list, the arrows move, Enter opens the row's form.
        ecran->activateWindow();
        QVERIFY(lista_fixture::tabPana(ecran->findChild<QToolButton *>(u"plusServiciu"_s), lista->vedere()));
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QCOMPARE(lista->randCurent(), 2);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        kit::DialogSalvare *d = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularServiciu"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează serviciu"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"pretServiciu"_s)->text(), u"1500.0"_s);
        // The comma that the contract form accepts is an error here, and the label must say so
        // while typing.
        tasteaza(d, u"pretServiciu"_s, u"12,5"_s);
        // Marked as typed, before any save.
        QVERIFY(d->findChild<QLabel *>(u"eroarePretServiciu"_s)->isVisible());
        QCOMPARE(d->findChild<QLabel *>(u"eroarePretServiciu"_s)->text(), u"Preț invalid"_s);
        // Saving with the error still present must keep the dialog open and send nothing.
        d->butonSalveaza()->click();
        QTRY_VERIFY(d->findChild<QLabel *>(u"eroarePretServiciu"_s)->isVisible());
        QVERIFY(d->isVisible());
        QCOMPARE(m_demo.server.count(u"update"_s), 0);
        tasteaza(d, u"pretServiciu"_s, u"12.5"_s);
        // A refusal keeps the form open with its reason and what was typed.
        m_demo.server.injectFault(u"update"_s, fault(200, kRefuzLista));
        d->butonSalveaza()->click();
        QTRY_COMPARE(d->eroare(), u"Refuzat de server"_s);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(u"pretServiciu"_s)->text(), u"12.5"_s);
        m_demo.server.clearFaults();
        d->butonSalveaza()->click();
        QTRY_VERIFY(!ecran->findChild<kit::DialogSalvare *>());
        const QJsonObject b = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(b.value(u"pret_unitar"_s).toDouble(), 12.5);
        QCOMPARE(b.value(u"moneda"_s).toString(), u"EUR"_s);
        // Polled, because the new subtitle appears after the list has been read again.
        QTRY_VERIFY(lista_fixture::subtitluri(lista).contains(u"lună • 12.5 EUR"_s));
        // The reload keeps the edited row the keyboard's.
        QCOMPARE(lista->randCurent(), 2);

        // The pencil opens the same form.
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"editServiciu"_s));
        d = dialogDeschis<kit::DialogSalvare>(ecran.get(), u"formularServiciu"_s);
        QVERIFY(d);
        // The pencil of row 0 must open the service of row 0, even though row 2 is the current
        // one.
        QCOMPARE(d->findChild<QLineEdit *>(u"denumireServiciu"_s)->text(), ecran->stare().servicii.at(0).denumire);
        d->reject();
        QTRY_VERIFY(!ecran->findChild<kit::DialogSalvare *>());

        // The add form is opened directly, with no service to edit. The returned dialog is not
        // owned by the test.
        kit::DialogSalvare *nou = ecran->_formular(std::nullopt);
        QTRY_VERIFY(nou->isVisible());
        QTest::keyClicks(nou->findChild<QLineEdit *>(u"denumireServiciu"_s), u"Audit"_s);
        QTest::keyClicks(nou->findChild<QLineEdit *>(u"unitateServiciu"_s), u"zi"_s);
        nou->butonSalveaza()->click();
        // No price was typed, so the subtitle ends after the separator, with neither a number nor
        // a currency.
        QTRY_VERIFY(lista_fixture::subtitluri(lista).contains(u"zi • "_s));
        // An empty price is sent as null and not as 0, while the currency keeps its default, RON.
        QVERIFY(m_demo.server.last(u"add"_s).json.toObject().value(u"pret_unitar"_s).isNull());
        QCOMPARE(m_demo.server.last(u"add"_s).json.toObject().value(u"moneda"_s).toString(), u"RON"_s);
    }
};

// Makes the main function with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstContracteLista)
#include "tst_contracte_lista.moc"
