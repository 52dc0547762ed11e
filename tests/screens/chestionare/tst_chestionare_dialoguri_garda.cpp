/*
 * Runs one save scenario per data row against a demo server shared by the whole class. A row
 * carries a dialog name and a reply number; dialogChestionarGarda turns the name into a
 * DialogGardat, a bundle of server actions, reply text, object names and callbacks, and
 * test_fixture::ruleazaGardat takes that bundle with the reply. Login happens once, before the
 * rows, while the server's faults and recorded requests are cleared ahead of each row.
 */
#include "app/startup.h"
#include "core/sesiune/auth_provider.h"
#include "screens/chestionare/chestionar_detaliu_screen.h"
#include "screens/chestionare/teste_lansare_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "widgets/lista_carduri.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Several lists may carry this object name, so the first visible one is taken. With none visible
// the result is nullptr, which the polling caller treats as "not yet".
kit::ListaCarduri *listaLansariGarda(QWidget *root)
{
    for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaLansari"_s))
        if (l->isVisible())
            return l;
    return nullptr;
}

// Returns false when no visible list shows a row with this title within 5 s.
bool actiuneLansareGarda(QWidget *root, const QString &titlu, const QString &cheie)
{
    kit::ListaCarduri *l = nullptr;
    // The wait runs the event loop, so a list still loading can fill in. Each poll looks the list
    // up again, and the && keeps rand() from being called with a null list.
    if (!QTest::qWaitFor([&] { return (l = listaLansariGarda(root)) && lista_fixture::rand(l, titlu) >= 0; }, 5000))
        return false;
    return lista_fixture::apasaActiune(l, lista_fixture::rand(l, titlu), cheie);
}

// The name picks the branch by exact match. A name that matches none gets no action or callbacks,
// so a new row name needs a branch here too.
test_fixture::DialogGardat dialogChestionarGarda(const QString &care)
{
    test_fixture::DialogGardat g;
    // The four question and option names share one screen, dialog name and reload action; the two
    // launch names set their own further down.
    if (care.startsWith(u"question"_s) || care.startsWith(u"option"_s)) {
        g.nume = u"dialogDetaliu"_s;
        g.reincarcare = u"get_chestionar_detaliu"_s;
        // Waiting for loading to end is not enough: the callbacks below look up cards and buttons
        // by name, so at least one question must be there.
        g.ecran = test_fixture::ecranGata<ChestionarDetaliuScreen>(
            [](ChestionarDetaliuScreen *e) { return !e->stare().loading && !e->stare().intrebari.isEmpty(); }, 2);
    }
    if (care == u"question add"_s) {
        g.actiune = u"add_intrebare"_s;
        g.acceptat = R"({"success":true,"data":{"intrebare_id":199}})";
        g.deschide = [](QWidget *e) {
            QTest::mouseClick(e->findChild<QPushButton *>(u"adaugaIntrebare"_s), Qt::LeftButton);
            return true;
        };
        // Hands back the field it wrote in, so the caller can refer to the same widget afterwards.
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"enunt"_s);
            test_fixture::scrieLaSfarsit(c, u"Cat face 2 + 2?"_s);
            return c;
        };
    } else if (care == u"question edit"_s) {
        g.actiune = u"update_intrebare"_s;
        g.acceptat = R"({"success":true})";
        // Set here and for the launches; the other three cases keep the value DialogGardat starts
        // with.
        g.salveaza = u"confirma"_s;
        g.deschide = [](QWidget *e) { return test_fixture::dinMeniuCard(e->findChild<QWidget *>(u"cardIntrebare"_s), u"edit"_s); };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"enunt"_s);
            test_fixture::scrieLaSfarsit(c, u" (cm)"_s);
            return c;
        };
    } else if (care == u"option add"_s) {
        g.actiune = u"add_optiune"_s;
        g.acceptat = R"({"success":true,"data":{"optiune_id":299}})";
        g.deschide = [](QWidget *e) {
            QTest::mouseClick(e->findChild<QPushButton *>(u"adaugaOptiune"_s), Qt::LeftButton);
            return true;
        };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"eticheta"_s);
            test_fixture::scrieLaSfarsit(c, u"12 cm2"_s);
            return c;
        };
    } else if (care == u"option edit"_s) {
        g.actiune = u"update_optiune"_s;
        g.acceptat = R"({"success":true})";
        g.deschide = [](QWidget *e) { return test_fixture::dinMeniuCard(e->findChild<QWidget *>(u"randOptiune"_s), u"edit"_s); };
        g.scrie = [](QDialog *d) -> QWidget * {
            auto *c = d->findChild<QPlainTextEdit *>(u"eticheta"_s);
            test_fixture::scrieLaSfarsit(c, u" exact"_s);
            return c;
        };
    } else if (care == u"launch edit"_s || care == u"launch extension"_s) {
        // One flag picks every differing value: "launch extension" makes it false, giving
        // prelungeste_trimitere, dialogPrelungire and confirma. The lambdas capture it by value
        // because they run after this function has returned.
        const bool edit = care == u"launch edit"_s;
        g.actiune = edit ? u"edit_trimitere"_s : u"prelungeste_trimitere"_s;
        g.acceptat = R"({"success":true})";
        g.reincarcare = u"get_trimiteri"_s;
        g.nume = edit ? u"dialogEditareLansare"_s : u"dialogPrelungire"_s;
        g.salveaza = edit ? u"salveaza"_s : u"confirma"_s;
        // An empty list counts as ready here, since actiuneLansareGarda does its own waiting for
        // the "Feedback" row.
        g.ecran = test_fixture::ecranGata<TesteLansareScreen>([](TesteLansareScreen *e) { return !e->stare().loading; });
        g.deschide = [edit](QWidget *e) {
            return actiuneLansareGarda(e, u"Feedback"_s, edit ? u"editeaza"_s : u"prelungeste"_s);
        };
        g.scrie = [edit](QDialog *d) -> QWidget * {
            // The extension's input is a button press rather than text, so the button is what is
            // returned.
            if (!edit) {
                auto *c = d->findChild<QPushButton *>(u"minute30"_s);
                QTest::mouseClick(c, Qt::LeftButton);
                return c;
            }
            auto *c = d->findChild<QLineEdit *>(u"titlu"_s);
            test_fixture::tasteaza(c, u"Feedback final"_s);
            return c;
        };
    }
    return g;
}

} // namespace

// The questionnaire's question and option dialogs and the launch's edit and extension save
// with the dialog open: held while the stand-in holds the reply, closed and read again on a
// success, open with what was typed on a refusal or an HTTP error.
class TstChestionareDialoguriGarda final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

private slots:
    // Test mode comes first so that standard paths looked up from then on, login included, resolve
    // to test locations. A failed login fails this function, and Qt Test then runs none of the
    // rows.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }
    // Qt Test calls this before every data row, so a fault or request left by one reply cannot
    // affect the next.
    void init()
    {
        fixture.server.clearFaults();
        fixture.server.clearRequests();
    }

    // Columns must exist before randuriSalvare adds rows to them. It is called once per dialog
    // name, six times in all.
    void theDialogsThatClosedFirstWaitForTheirSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        for (const QString &d : {u"question add"_s, u"question edit"_s, u"option add"_s, u"option edit"_s,
                                 u"launch edit"_s, u"launch extension"_s})
            test_fixture::randuriSalvare(d);
    }
    // The reply travels as an int and is cast back to Raspuns here; the fetched types must match
    // the declared columns.
    void theDialogsThatClosedFirstWaitForTheirSave()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        test_fixture::ruleazaGardat(fixture.server, dialogChestionarGarda(dialog), test_fixture::Raspuns(raspuns));
    }
};

// Creates the QApplication the widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstChestionareDialoguriGarda)
#include "tst_chestionare_dialoguri_garda.moc"
