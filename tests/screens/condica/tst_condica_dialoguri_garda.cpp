#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_sarbatori_screen.h"

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// One dialog of the module that saves while open: how a person opens and fills it.
struct DialogGardat
{
    QString actiune;   // the save's action at the stand-in
    // Shows the screen and returns it once its list has loaded; the caller owns it, and with it
    // the dialogs opened on it.
    std::function<std::unique_ptr<QWidget>()> ecran;
    // Returns null when a button or dialog is not found, so the caller checks the result before
    // using it.
    std::function<QDialog *(QWidget *)> deschideSiScrie;
    QString camp;      // the field typed in, and what it holds
    QString scris;
    QString salveaza;  // the save button
    QString reincarcare;   // the list read again after a success
};

// Searches the whole tree under the dialog but matches line edits only; a missing name gives null.
QLineEdit *campGc(QDialog *d, const QString &nume)
{
    return d->findChild<QLineEdit *>(nume);
}

DialogGardat locatie()
{
    DialogGardat g;
    g.actiune = u"locatii_salveaza"_s;
    g.ecran = [] {
        auto ecran = std::make_unique<CondicaLocatiiScreen>(false);
        ecran->resize(800, 900);
        ecran->show();
        // QTRY_VERIFY returns with no value on failure, which this lambda could not do because it
        // returns a pointer. The inner void lambda takes that return, so a timeout only marks the
        // test as failed and the tests look at currentTestFailed afterwards.
        [&] { QTRY_VERIFY(!ecran->stare().incarcare); }();
        return std::unique_ptr<QWidget>(std::move(ecran));
    };
    // The return type is written out because the branches return nullptr and a derived dialog,
    // from which the compiler could not deduce one type.
    g.deschideSiScrie = [](QWidget *ecran) -> QDialog * {
        auto *adauga = ecran->findChild<QPushButton *>(u"adaugaLocatie"_s);
        if (!adauga)
            return nullptr;
        QTest::mouseClick(adauga, Qt::LeftButton);
        auto *d = dialogDeschis<LocatieFormDialog>(ecran, u"locatieFormDialog"_s);
        if (!d)
            return nullptr;
        // The coordinates sit in a QPlainTextEdit, so campGc would not find them. They are typed
        // as well as the name so that the form has a position to save.
        auto *coord = d->findChild<QPlainTextEdit *>(u"coordonate"_s);
        coord->setFocus();
        QTest::keyClicks(coord, u"47.1585, 27.6014"_s);
        test_fixture::tasteaza(campGc(d, u"denumire"_s), u"Corp B"_s);
        return d;
    };
    g.camp = u"denumire"_s;
    g.scris = u"Corp B"_s;
    g.salveaza = u"salveaza"_s;
    g.reincarcare = u"locatii_lista"_s;
    return g;
}

DialogGardat sarbatoare()
{
    DialogGardat g;
    g.actiune = u"sarbatori_salveaza"_s;
    g.ecran = [] {
        // The year is read when the screen is built, not when the record is made.
        auto ecran = std::make_unique<SarbatoriScreen>(anScolarProvider().state().idSelectat, nullptr);
        ecran->resize(800, 900);
        ecran->show();
        SarbatoriScreen *p = ecran.get();
        // Waits for at least one holiday, so the selected year must have one in the demo data; an
        // empty list would time out here.
        [&] { QTRY_VERIFY(!p->sarbatori().isEmpty()); }();
        return std::unique_ptr<QWidget>(std::move(ecran));
    };
    g.deschideSiScrie = [](QWidget *ecran) -> QDialog * {
        QTest::mouseClick(ecran->findChild<QPushButton *>(u"adaugaSarbatoare"_s), Qt::LeftButton);
        auto *d = dialogDeschis(ecran, u"dialogSarbatoare"_s);
        if (!d)
            return nullptr;
        test_fixture::tasteaza(campGc(d, u"denumire"_s), u"Ziua Educatiei"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"alegePerioada"_s), Qt::LeftButton);
        // The interval is a second dialog, looked for under the holiday dialog and not under the
        // screen.
        auto *interval = dialogDeschis<kit::DialogInterval>(d, u"alegeInterval"_s);
        if (!interval)
            return nullptr;
        // Both ends are the same day, which makes a holiday of one day, 5 October 2026.
        interval->interval()->de()->setData(QDate(2026, 10, 5));
        interval->interval()->pana()->setData(QDate(2026, 10, 5));
        QTest::mouseClick(interval->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        // The button's text starts with "Alege" until a period is chosen. Waiting for it to change
        // makes sure the interval has reached the holiday dialog before anything is saved.
        [&] { QTRY_VERIFY(!d->findChild<QPushButton *>(u"alegePerioada"_s)->text().startsWith(u"Alege"_s)); }();
        return d;
    };
    g.camp = u"denumire"_s;
    g.scris = u"Ziua Educatiei"_s;
    // This dialog's save button is called "adauga", unlike the "salveaza" of the other two.
    g.salveaza = u"adauga"_s;
    g.reincarcare = u"sarbatori_lista"_s;
    return g;
}

// An existing person of the book, opened by Enter on its row.
DialogGardat persoana()
{
    DialogGardat g;
    g.actiune = u"personal_salveaza"_s;
    g.ecran = [] {
        auto ecran = std::make_unique<CondicaPersonalScreen>(u"nedidactic"_s);
        ecran->resize(900, 700);
        ecran->show();
        CondicaPersonalScreen *p = ecran.get();
        // A row index of zero or more means the person is in the list, so the row can be made
        // current later.
        [&] { QTRY_VERIFY(lista_fixture::rand(p->lista(), u"STAN GHEORGHE"_s) >= 0); }();
        return std::unique_ptr<QWidget>(std::move(ecran));
    };
    g.deschideSiScrie = [](QWidget *ecran) -> QDialog * {
        // The cast holds because this function only receives the screen built by the same record's
        // ecran.
        kit::ListaCarduri *l = static_cast<CondicaPersonalScreen *>(ecran)->lista();
        l->vedere()->setFocus();
        l->setRandCurent(lista_fixture::rand(l, u"STAN GHEORGHE"_s));
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        auto *d = dialogDeschis<PersoanaDialog>(ecran, u"persoanaDialog"_s);
        if (!d)
            return nullptr;
        QLineEdit *nume = campGc(d, u"nume"_s);
        nume->setFocus();
        // End puts the cursor after the existing name, so " ION" is added to "STAN GHEORGHE" and
        // gives the text expected in scris.
        QTest::keyClick(nume, Qt::Key_End);
        QTest::keyClicks(nume, u" ION"_s);
        return d;
    };
    g.camp = u"nume"_s;
    g.scris = u"STAN GHEORGHE ION"_s;
    g.salveaza = u"salveaza"_s;
    g.reincarcare = u"personal_lista"_s;
    return g;
}

// Every key other than "persoana" and "locatie" gives the holiday, so a new dialog needs its own
// branch here as well as its data rows.
DialogGardat dialogGc(const QString &care)
{
    if (care == u"persoana"_s)
        return persoana();
    return care == u"locatie"_s ? locatie() : sarbatoare();
}

} // namespace

// Every dialog of the attendance book that saves while open waits for its save: Esc and the
// close button are refused while the stand-in holds the reply, a success closes it and reloads
// the list, a refusal keeps what was typed under the server's message.
class TstCondicaDialoguriGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    // Qt runs this before each data row too, so the counts of saves below start from zero every
    // time.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The status matters only for refusals, since an accepted save is answered with 200 whatever
    // the column says. A refusal comes in two forms: a 200 reply with success false, and an HTTP
    // 500.
    void aSaveHoldsTheDialogUntilItsAnswer_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("acceptat");
        QTest::addColumn<int>("status");
        QTest::newRow("location accepted") << u"locatie"_s << true << 200;
        QTest::newRow("location refused") << u"locatie"_s << false << 200;
        QTest::newRow("holiday accepted") << u"sarbatoare"_s << true << 200;
        QTest::newRow("holiday refused") << u"sarbatoare"_s << false << 200;
        QTest::newRow("holiday HTTP 500") << u"sarbatoare"_s << false << 500;
        QTest::newRow("person accepted") << u"persoana"_s << true << 200;
        QTest::newRow("person refused") << u"persoana"_s << false << 200;
    }
    void aSaveHoldsTheDialogUntilItsAnswer()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, acceptat);
        QFETCH(int, status);
        const DialogGardat g = dialogGc(dialog);
        std::unique_ptr<QWidget> ecran = g.ecran();
        // A wait that failed inside ecran still returns a screen, so the pointer alone does not
        // prove that it loaded.
        QVERIFY(ecran && !QTest::currentTestFailed());
        // A QPointer turns null if the dialog is deleted on closing, which the checks after a
        // success allow for.
        QPointer<QDialog> d = g.deschideSiScrie(ecran.get());
        QVERIFY(d);
        const QString refuz = u"Serverul a refuzat salvarea: încercați mai târziu."_s;
        m_demo.server.injectFault(g.actiune, acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                                      : fault(status, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        // The screen has already read its list on opening, so the reload is measured against this
        // count and not against zero.
        const int citiri = m_demo.server.count(g.reincarcare);
        QTest::mouseClick(d->findChild<QPushButton *>(g.salveaza), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(g.actiune), 1);
        test_fixture::verificaTinutInSalvare(d, campGc(d, g.camp));
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(m_demo.server.count(g.reincarcare) > citiri);
            return;
        }
        // The button being enabled again marks the end of the refused save, and only then are the
        // remaining checks meaningful.
        QTRY_VERIFY(d->findChild<QPushButton *>(g.salveaza)->isEnabled());
        // The server's own message is expected on screen only for the 200 refusal; for HTTP 500
        // the wording is not checked.
        if (status == 200)
            QVERIFY(test_fixture::textAfisat(d, refuz));
        QVERIFY(d->isVisible());
        QCOMPARE(campGc(d, g.camp)->text(), g.scris);
        QVERIFY(d->findChild<QPushButton *>(g.salveaza)->isEnabled());
        // A refused save must not reload the list, so the count stays exactly where it was.
        QCOMPARE(m_demo.server.count(g.reincarcare), citiri);
    }

    // Esc on a dialog holding what was typed asks first: "Rămâi" keeps it, "Salvează" runs
    // the dialog's own save, which closes it once the server took it.
    void escAsksAboutWhatWasTyped_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("location") << u"locatie"_s;
        QTest::newRow("holiday") << u"sarbatoare"_s;
        QTest::newRow("person") << u"persoana"_s;
    }
    void escAsksAboutWhatWasTyped()
    {
        QFETCH(QString, dialog);
        const DialogGardat g = dialogGc(dialog);
        std::unique_ptr<QWidget> ecran = g.ecran();
        QVERIFY(ecran && !QTest::currentTestFailed());
        QPointer<QDialog> d = g.deschideSiScrie(ecran.get());
        QVERIFY(d);
        QLineEdit *camp = campGc(d, g.camp);
        // Typing alone has made the dialog unsaved, and nothing has been sent yet, so this Esc
        // meets the question.
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QCOMPARE(camp->text(), g.scris);
        // Staying must not save anything in passing.
        QCOMPARE(m_demo.server.count(g.actiune), 0);
        // The text is still unsaved after staying, so a second Esc asks again, this time answered
        // with a save.
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(m_demo.server.count(g.actiune), 1);
        QTRY_VERIFY(!d || !d->isVisible());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its generated .moc has to be
// included after it.
QTEST_MAIN(TstCondicaDialoguriGarda)
#include "tst_condica_dialoguri_garda.moc"
