/*
 * Checks how the password dialog and the personal data dialog behave while a save is under way.
 * One data-driven test opens either dialog on its own screen, types a change, injects an accepted
 * or a refused reply and presses the save button. It then runs the shared check for a dialog held
 * in its save, and after the answer expects a closed dialog with a message or an open one with the
 * typed text. The fixture's server is shared by the rows, so init() clears its requests and faults
 * before each one.
 */
#include "screens/administrare/administrare_tabs.h"
#include "screens/administrare/parole_acces_screen.h"

#include "administrare_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "widgets/lista_carduri.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;
using administrare_test::cereriAdmin;
using administrare_test::ultimulSnack;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The catalogue administration's dialogs that save while open wait for their save: Esc and
// the close button are refused while the stand-in holds the reply; a success shows its
// message, a refusal keeps what was typed under the server's text.
class TstAdministrareDialoguriGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    void initTestCase() { QVERIFY(administrare_test::intraCaCatalog()); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void aSaveHoldsTheDialogUntilItsAnswer_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("acceptat");
        for (const QString &d : {u"password"_s, u"personal data"_s}) {
            QTest::newRow(qPrintable(d + u" accepted"_s)) << d << true;
            QTest::newRow(qPrintable(d + u" refused"_s)) << d << false;
        }
    }
    void aSaveHoldsTheDialogUntilItsAnswer()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, acceptat);
        std::unique_ptr<QWidget> ecran;
        // A QPointer, because an accepted save may destroy the dialog: it then turns null instead
        // of dangling, and the wait for the close accepts either outcome.
        QPointer<QDialog> d;
        QLineEdit *camp = nullptr;
        QString actiune;
        QString succes;
        if (dialog == u"password") {
            auto p = std::make_unique<ParoleAccesScreen>(nullptr);
            p->resize(900, 700);
            p->show();
            QTRY_VERIFY(!p->stare().loading);
            QTest::mouseClick(p->findChild<QPushButton *>(u"schimbaParola"_s), Qt::LeftButton);
            auto *s = dialogDeschis<DialogSchimbaParola>(p.get(), u"dialogSchimbaParola"_s);
            QVERIFY(s);
            QTest::keyClicks(s->actuala(), u"demo1234"_s);
            QTest::keyClicks(s->noua(), u"catalog2026"_s);
            QTest::keyClicks(s->confirmare(), u"catalog2026"_s);
            d = s;
            camp = s->noua();
            actiune = u"parola_schimba"_s;
            succes = u"Parola a fost schimbată."_s;
            // Moving the pointer hands over ownership without moving the screen itself, so d and
            // camp stay valid.
            ecran = std::move(p);
        } else {
            auto t = std::make_unique<TabDatePersonale>(ContextTab{5, 5011, u"a V-a A"_s}, nullptr);
            t->resize(900, 600);
            t->show();
            QTRY_COMPARE(t->stare().elevi.size(), 5);
            kit::ListaCarduri *lista = t->lista();
            QVERIFY(lista_fixture::apasaActiune(lista, lista_fixture::rand(lista, u"DINU ANDREI"_s), u"editeaza"_s));
            auto *p = dialogDeschis<DialogDatePersonale>(t.get(), u"dialogDatePersonale"_s);
            QVERIFY(p);
            camp = p->camp(u"nume"_s);
            test_fixture::tasteaza(camp, u"DINU-POP"_s);
            d = p;
            actiune = u"admin_elev_date_set"_s;
            succes = u"Date personale salvate."_s;
            ecran = std::move(t);
        }
        const QString scris = camp->text();
        // Injected before the click, so that the save itself is the request that meets it.
        m_demo.server.injectFault(actiune, acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                                    : fault(422, R"({"success":false,"message":"Serverul a refuzat datele."})", 400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(cereriAdmin(m_demo.server, actiune), 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        // A failed check inside the helper returns from the helper alone; without this test the
        // function would go on after the failure.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_COMPARE(ultimulSnack(ecran.get()), succes);
            QTRY_VERIFY(!d || !d->isVisible());
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Serverul a refuzat datele."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), scris);
        QVERIFY(d->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        // With the refusal answered the dialog may be closed again, so it does not outlast its
        // row.
        d->reject();
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstAdministrareDialoguriGarda)
#include "tst_administrare_dialoguri_garda.moc"
