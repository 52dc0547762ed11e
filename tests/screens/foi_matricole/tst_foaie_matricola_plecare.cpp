/*
 * Qt Test suite that drives the running app through simulated clicks and keys, with a demo server
 * behind it. Each test opens a record by its route, edits a field or a grid cell, leaves by a
 * named button and, where a question is due, answers it. The outcome is read from two places:
 * which screen is on top of the router, and how many requests of a given kind the server has
 * recorded. init() logs in again and empties that record before each test row, so the counts cover
 * only the row's own actions.
 */
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"
#include "screens/foi_matricole/grila_discipline_fm.h"
#include "support/router_face_fixture.h"
#include "widgets/text_crescator.h"
#include "fm_test_util.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using fm_test::intrebare;

// The transcript editor in the main window: leaving it with edits not yet saved, by the back
// arrow or "Înapoi la listă", asks first; "Salvează" in the question saves, and a wrong
// average keeps the editor open.
class TstFoaieMatricolaPlecare final : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;
    // QPointer turns null if the screen is deleted, so comparing it with top() after leaving never
    // touches a dangling pointer.
    QPointer<FoaieMatricolaEditorScreen> m_ecran;

    demo::DemoServer &server() { return m_app.demo.server; }
    void deschide(int id)
    {
        routerProvider().push(u"/foi-matricole/%1?nivel=gim"_s.arg(id));
        // The cast and assignment are repeated on each retry, so m_ecran is set only once the
        // editor is on top.
        QTRY_VERIFY((m_ecran = qobject_cast<FoaieMatricolaEditorScreen *>(m_app.top())) != nullptr);
        QTRY_VERIFY(m_ecran->umplut());
    }
    void pleaca(const QString &cum)
    {
        auto *b = m_ecran->findChild<QAbstractButton *>(cum);
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void raspunde(const QString &buton) { fm_test::raspunde(buton); }
    // The click goes to the viewport, the widget that receives mouse events in a scrolling text
    // field. Ctrl+A then selects the old content so that the typed text replaces it.
    void scrie(kit::TextCrescator *camp, const QString &text)
    {
        QTest::mouseClick(camp->viewport(), Qt::LeftButton);
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the app opens, so that standard paths already point to the test
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_app.open(QSize(1200, 860)));
    }
    void cleanupTestCase() { m_app.close(); }
    void init()
    {
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(m_app.top()->objectName(), u"meniuScreen"_s);
        // Cleared only after the menu shows, so login traffic is not counted.
        server().clearRequests();
    }

    void leavingWithAnEditAsks_data()
    {
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<QString>("cum");
        QTest::newRow("a header field, the back arrow") << u"antet"_s << u"appBarInapoi"_s;
        QTest::newRow("an average, Înapoi la listă") << u"medie"_s << u"inapoiLaLista"_s;
        QTest::newRow("a school year added, the back arrow") << u"rand"_s << u"appBarInapoi"_s;
    }
    void leavingWithAnEditAsks()
    {
        QFETCH(QString, schimbare);
        QFETCH(QString, cum);
        deschide(812);
        if (schimbare == u"antet")
            scrie(m_ecran->findChild<kit::TextCrescator *>(u"mama"_s), u"Maria Ionescu"_s);
        else if (schimbare == u"medie")
            scrie(m_ecran->grila()->celula(0, 1), u"7,50"_s);
        else
            QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"adaugaRandPag1"_s), Qt::LeftButton);
        // Staying must not drop the edit: the second attempt to leave has to raise the question
        // again.
        pleaca(cum);
        raspunde(u"ramaiPePagina"_s);
        QCOMPARE(m_app.top(), m_ecran.data());
        pleaca(cum);
        raspunde(u"iesiFaraSalvare"_s);
        QTRY_VERIFY(m_app.top() != m_ecran.data());
        QCOMPARE(fm_test::cereri(server(), u"fm_actualizeaza_master"_s), 0);
    }

    // Nothing typed, or a change typed back: the editor leaves without a question.
    void withoutEditsLeavesAtOnce()
    {
        deschide(813);
        auto *mama = m_ecran->findChild<kit::TextCrescator *>(u"mama"_s);
        const QString inainte = mama->text();
        scrie(mama, u"x"_s);
        // Two real edits that end on the starting text, so having been touched is not enough to
        // count as changed.
        scrie(mama, inainte);
        pleaca(u"inapoiLaLista"_s);
        QTRY_COMPARE(m_app.top()->objectName(), u"foiMatricoleListaScreen"_s);
        QVERIFY(!intrebare());
    }

    // "Salvează" in the question saves, then leaves; with a wrong average it sends nothing and
    // the editor stays, naming the cell.
    void saveInTheQuestion_data()
    {
        QTest::addColumn<QString>("medie");
        QTest::addColumn<bool>("pleaca");
        QTest::newRow("saved") << u"6,25"_s << true;
        QTest::newRow("a wrong average") << u"8x"_s << false;
    }
    void saveInTheQuestion()
    {
        QFETCH(QString, medie);
        QFETCH(bool, pleaca);
        deschide(pleaca ? 814 : 815);
        scrie(m_ecran->grila()->celula(2, 3), medie);
        // The local bool pleaca hides the method of the same name, hence this->.
        this->pleaca(u"appBarInapoi"_s);
        raspunde(u"salveazaSiPleaca"_s);
        if (pleaca) {
            QTRY_VERIFY(m_app.top() != m_ecran.data());
            QCOMPARE(fm_test::cereri(server(), u"fm_actualizeaza_discipline"_s), 1);
            return;
        }
        // Waiting for the message first means the save attempt has already been refused when the
        // screen and the request count are checked. Cell (2, 3) is the one it names as Matematică,
        // clasa VII.
        QTRY_VERIFY(fm_test::snackuri(m_ecran->findChild<QWidget *>(u"pagini"_s))
                        .contains(u"Matematică, clasa VII: „8x” nu este o medie scrisă corect (ex. 9,50)."_s));
        QCOMPARE(m_app.top(), m_ecran.data());
        QCOMPARE(fm_test::cereri(server(), u"fm_actualizeaza_master"_s), 0);
    }
};

QTEST_MAIN(TstFoaieMatricolaPlecare)
#include "tst_foaie_matricola_plecare.moc"
