/*
 * Checks how the common-data dialogs of the diplomas and of the certificates behave while a save
 * runs and after it is refused. Most of the code is shared: a form's name selects the screen and
 * the object names of its controls, and the data-driven tests run the same steps on both. A test
 * opens the dialog, types in a field as a person would, presses a button under a prepared server
 * reply, then counts the requests. The window must be active before anything is typed, because
 * several checks depend on where the keyboard focus is.
 */
#include "screens/diplome/atestat_profesional_screen.h"
#include "screens/diplome/diplome_bac_screen.h"

#include "screens/diplome/diplome_test_util.h"
#include "support/salvare_deschisa.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;
using test_fixture::raspunsLent;

// The two forms' common-data dialogs: the screen, its button and dialog, and its buttons.
struct FormularComune
{
    // Object names, by which the tests find the dialog and the buttons; the screens give them
    // different names for the same roles.
    QString dialog;
    QString deschide;
    QString salveaza;
    QString aplica; // none for the diplomas
};

// A name other than "diplome" selects the certificates, here and in ecranComune, so the two
// functions have to be given the same name.
FormularComune formularComune(const QString &nume)
{
    if (nume == u"diplome")
        return {u"dialogDateComune"_s, u"dateComune"_s, u"salveazaDateComune"_s, {}};
    return {u"dialogDateComuneAtestat"_s, u"dateComuneAtestat"_s, u"salveazaDateComuneAtestat"_s,
            u"aplicaDateComuneAtestat"_s};
}

// Returns the screen as soon as it is shown, without waiting for its data; deschideComune does the
// waiting through the button's enabled state.
std::unique_ptr<QWidget> ecranComune(const QString &nume)
{
    std::unique_ptr<QWidget> ecran;
    if (nume == u"diplome")
        ecran = std::make_unique<DiplomeBacScreen>();
    else
        ecran = std::make_unique<AtestatProfesionalScreen>();
    ecran->resize(1100, 700);
    ecran->show();
    return ecran;
}

// Types at the end of a field of the dialog, as a person does.
QLineEdit *scrieInComune(QDialog *d, const QString &cheie, const QString &text)
{
    auto *camp = d->findChild<QLineEdit *>(u"comun_"_s + cheie);
    // A missing field gives null, which the callers check.
    if (!camp)
        return nullptr;
    QTest::mouseClick(camp, Qt::LeftButton);
    // The click may place the cursor inside the existing text; End makes sure that the new text is
    // appended.
    QTest::keyClick(camp, Qt::Key_End);
    QTest::keyClicks(camp, text);
    return camp;
}

} // namespace

class TstDateComuneOverprint : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // Gives null if a step fails: the button is missing or still disabled after 5 seconds, the
    // dialog does not open, or its window does not become active.
    QDialog *deschideComune(QWidget *ecran, const FormularComune &f)
    {
        auto *buton = ecran->findChild<QToolButton *>(f.deschide);
        if (!buton || !QTest::qWaitFor([buton] { return buton->isEnabled(); }, 5000))
            return nullptr;
        QTest::mouseClick(buton, Qt::LeftButton);
        auto *d = test_fixture::dialogDeschis(ecran, f.dialog);
        if (!d)
            return nullptr;
        // QApplication::focusWidget() reports a widget of the active window, so the focus checks
        // would be meaningless in an inactive dialog.
        d->activateWindow();
        return QTest::qWaitForWindowActive(d) ? d : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(diplome_test::pregateste()); }
    // Forgetting the recorded requests as well lets the tests compare absolute counts, such as
    // exactly one template_set.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The save runs with the dialog open and held; a refusal or an HTTP error shows inside it
    // with what was typed kept and the focus back in the field typed in; saved again, it closes.
    void aSaveHoldsTheDialog_data()
    {
        QTest::addColumn<QString>("formular");
        QTest::addColumn<int>("raspuns");
        // Two forms with three answers each make six rows. The answer travels as an int and is
        // cast back in the test.
        for (const QString &f : {u"diplome"_s, u"atestat"_s}) {
            QTest::newRow(qPrintable(f + u" accepted"_s)) << f << int(test_fixture::Raspuns::Acceptat);
            QTest::newRow(qPrintable(f + u" refused"_s)) << f << int(test_fixture::Raspuns::Refuzat);
            QTest::newRow(qPrintable(f + u" HTTP 500"_s)) << f << int(test_fixture::Raspuns::Http500);
        }
    }
    void aSaveHoldsTheDialog()
    {
        QFETCH(QString, formular);
        QFETCH(int, raspuns);
        const FormularComune f = formularComune(formular);
        auto ecran = ecranComune(formular);
        // A successful save may destroy the dialog, so it is held through a QPointer.
        QPointer<QDialog> d = deschideComune(ecran.get(), f);
        QVERIFY(d);
        QLineEdit *camp = scrieInComune(d, u"nume_director"_s, u" Ionescu"_s);
        QVERIFY(camp);
        // The field's full text, with what it held before, since this is what must survive a
        // refusal.
        const QString scris = camp->text();
        const auto r = static_cast<test_fixture::Raspuns>(raspuns);
        auto *salveaza = d->findChild<QPushButton *>(f.salveaza);
        bool refuzVerificat = false;
        // The helper calls this lambda to press the save. On the first press no error is shown
        // yet, so the checks are passed over; on the press after a refusal the error is there and
        // they run once.
        test_fixture::salveazaTinut(m_demo.server, d, camp, u"template_set"_s, r, [&] {
            if (r != test_fixture::Raspuns::Acceptat && !refuzVerificat && d && d->findChild<QPushButton *>(f.salveaza)
                && !test_fixture::eroareDialog(d).isEmpty()) {
                // Before the second press: nothing was lost and nothing destructive holds the focus.
                refuzVerificat = true;
                QCOMPARE(camp->text(), scris);
                QTRY_COMPARE(QApplication::focusWidget(), camp);
            }
            QTest::mouseClick(salveaza, Qt::LeftButton);
        });
        // A check that fails inside the helper or the lambda only leaves that function, so the
        // test has to stop itself here.
        if (QTest::currentTestFailed())
            return;
        // Proves that the checks in the lambda really ran when the save was refused, and that they
        // did not when it was accepted.
        QCOMPARE(refuzVerificat, r != test_fixture::Raspuns::Acceptat);
        QCOMPARE(m_demo.server.last(u"template_set"_s).json.toObject().value(u"date"_s).toObject()
                     .value(u"nume_director"_s).toString(),
                 scris.trimmed());
        QCOMPARE(m_demo.server.count(u"template_apply"_s), 0);
    }

    // While one save runs, a second press of either save button sends nothing more.
    void oneSaveAtATime_data()
    {
        QTest::addColumn<QString>("formular");
        QTest::addColumn<bool>("apoiAplica");
        QTest::newRow("diplome, Salvează twice") << u"diplome"_s << false;
        QTest::newRow("atestat, Salvează twice") << u"atestat"_s << false;
        QTest::newRow("atestat, Salvează then the apply") << u"atestat"_s << true;
    }
    void oneSaveAtATime()
    {
        QFETCH(QString, formular);
        QFETCH(bool, apoiAplica);
        const FormularComune f = formularComune(formular);
        auto ecran = ecranComune(formular);
        QPointer<QDialog> d = deschideComune(ecran.get(), f);
        QVERIFY(d);
        QVERIFY(scrieInComune(d, u"cif"_s, u"7"_s));
        // The slow reply keeps the first save running while the further presses arrive.
        m_demo.server.injectFault(u"template_set"_s, raspunsLent(400));
        const QPointer<QPushButton> salveaza = d->findChild<QPushButton *>(f.salveaza);
        // The second press goes either to the same button or to the apply, which would save too.
        const QPointer<QPushButton> aDoua = apoiAplica ? d->findChild<QPushButton *>(f.aplica) : salveaza.data();
        QTest::mouseClick(salveaza, Qt::LeftButton);
        if (aDoua && aDoua->isVisible())
            QTest::mouseClick(aDoua, Qt::LeftButton);
        // Return is tried as well, since a dialog can react to it through a default button even
        // when the clicks are ignored.
        if (d && d->isVisible())
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.data(), Qt::Key_Return);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!d || !d->isVisible());
        // Three attempts may give only one save, and the apply must not follow it.
        QCOMPARE(m_demo.server.count(u"template_set"_s), 1);
        QCOMPARE(m_demo.server.count(u"template_apply"_s), 0);
    }

    // The refused dialog of the certificates keeps its apply button: Space, where the focus
    // went, neither saves again nor applies to every certificate.
    void spaceAfterARefusalAppliesNothing()
    {
        const FormularComune f = formularComune(u"atestat"_s);
        auto ecran = ecranComune(u"atestat"_s);
        QPointer<QDialog> d = deschideComune(ecran.get(), f);
        QVERIFY(d);
        QVERIFY(scrieInComune(d, u"dobandind"_s, u" Tehnician"_s));
        m_demo.server.injectFault(u"template_set"_s, fault(200, R"({"success":false})"));
        QTest::mouseClick(d->findChild<QPushButton *>(f.salveaza), Qt::LeftButton);
        QTRY_COMPARE(d ? test_fixture::eroareDialog(d) : QString(), u"Eroare salvare date comune."_s);
        // Waits until the apply button can be pressed again; while it is disabled, a Space that
        // did nothing would prove nothing.
        QTRY_VERIFY(d->findChild<QPushButton *>(f.aplica)->isEnabled());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Space presses a focused button but types a blank in a text field, so the kind of widget
        // that holds the focus decides whether the key is harmless.
        QVERIFY2(qobject_cast<QLineEdit *>(focus), focus->metaObject()->className());
        QTest::keyClick(focus, Qt::Key_Space);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        // The one save is the refused one; Space has added none.
        QCOMPARE(m_demo.server.count(u"template_set"_s), 1);
        QCOMPARE(m_demo.server.count(u"template_apply"_s), 0);
        QVERIFY(d->isVisible());
        d->reject();
    }
};

QTEST_MAIN(TstDateComuneOverprint)
#include "tst_date_comune_overprint.moc"
