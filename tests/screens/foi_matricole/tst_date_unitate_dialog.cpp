/*
 * Opens the school-data dialog on a demo server, works it with real clicks and keys, and checks
 * both what it shows and the JSON it sends. Each case builds a dialog, waits for its load to end,
 * acts on widgets found by object name, then reads the message labels or the last recorded
 * request. One API client and one server serve the whole run, while the dialog is rebuilt per
 * case. Between cases the request log and the faults are cleared but not the stored rows, so most
 * cases sign in as a fresh unit.
 */
#include "core/api/api_foi_matricole.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/pauza_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

class ApiUnitateTest final : public ApiFoiMatricole
{
public:
    // ApiCore is not a direct base here, so it can be named only because it is a virtual base,
    // which the most derived class has to construct itself.
    explicit ApiUnitateTest(QString base) : ApiCore(std::move(base)) {}
};

} // namespace

class TstDateUnitateDialog final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared before m_dialog, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the dialog goes first.
    std::unique_ptr<ApiUnitateTest> m_api;
    std::unique_ptr<DateUnitateDialog> m_dialog;
    // Incremented before use, so the first case that calls deschide gets unit 201, well apart from
    // unit 101 used further down.
    int m_unitate = 200;

    demo::DemoServer &server() { return m_demo.server; }
    template<typename W>
    W *camp(const QString &nume)
    {
        return m_dialog->findChild<W *>(nume);
    }
    QPushButton *salveaza() { return camp<QPushButton>(u"salveaza"_s); }
    QString vizibil(const QString &nume)
    {
        QLabel *l = camp<QLabel>(nume);
        // A missing label and a hidden one both read as empty text, so a test for "not empty"
        // means that the message is really on show.
        return l && l->isVisibleTo(m_dialog.get()) ? l->text() : QString();
    }

    // Every case signs in as a unit of its own, so that no row exists at first.
    void deschide()
    {
        m_api->setAuth(test_fixture::sesiuneUnitate(server(), ++m_unitate), u"dd"_s, UserType::veridan3);
        m_dialog = std::make_unique<DateUnitateDialog>(nullptr, m_api.get());
        m_dialog->show();
        // Either outcome of the load ends the wait, which lets the failed-load case use this
        // helper too.
        QTRY_VERIFY(camp<QLineEdit>(u"director"_s)->isVisible() || !vizibil(u"eroare"_s).isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_api = std::make_unique<ApiUnitateTest>(m_demo.baseUrl());
    }
    void init()
    {
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_dialog.reset(); }

    void newUnitShowsTheDefaultMinistryAndInserts()
    {
        deschide();
        saveScreenshot(m_dialog.get(), u"date_unitate"_s);
        QCOMPARE(camp<QLineEdit>(u"director"_s)->text(), u""_s);
        QCOMPARE(camp<QLineEdit>(u"minister"_s)->text(), u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s);
        QVERIFY(salveaza()->isEnabled());
        QTest::keyClicks(camp<QLineEdit>(u"director"_s), u"  Prof. Ana Pop  "_s);
        // The blanks and line breaks around both texts are there to be trimmed: the body must
        // carry "Prof. Ana Pop" and "Str. Mare 1".
        camp<QPlainTextEdit>(u"antet"_s)->setPlainText(u"\n Str. Mare 1 \n"_s);
        QSignalSpy inchis(m_dialog.get(), &QDialog::finished);
        QElapsedTimer ceas;
        click(salveaza());
        // The clock also counts the save's round trip, so the elapsed time can exceed the closing
        // pause but should not fall short of it.
        ceas.start();
        QTRY_COMPARE(vizibil(u"succes"_s), u"Date salvate (rând nou creat)."_s);
        QVERIFY(!salveaza()->isEnabled());
        const QJsonObject body = server().last(u"fm_date_suplimentare_save"_s).json.toObject();
        QCOMPARE(body.value(u"director"_s).toString(), u"Prof. Ana Pop"_s);
        QCOMPARE(body.value(u"antet"_s).toString(), u"Str. Mare 1"_s);
        QCOMPARE(body.value(u"minister"_s).toString(), u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s);
        QCOMPARE(body.value(u"secretar"_s).toString(), u""_s);
        // A CIF left empty must still go out as a string; isString fails both for null and for an
        // absent key.
        QVERIFY(body.value(u"cif"_s).isString());
        QVERIFY(test_fixture::Pauza(m_dialog.get(), DateUnitateDialog::kInchidereMs).ruleaza());
        QCOMPARE(inchis.size(), 0);
        // For a pause of 2000 ms the check below asks for at least 1900 ms.
        QTRY_COMPARE_WITH_TIMEOUT(inchis.size(), 1, 10000);
        // Not before the two seconds (a timer may fire 5% early); a loaded machine only adds.
        QVERIFY2(ceas.elapsed() >= DateUnitateDialog::kInchidereMs * 95 / 100, qPrintable(QString::number(ceas.elapsed())));
        QCOMPARE(inchis.first().first().toInt(), int(QDialog::Accepted));
    }

    // What the school saves here is what a catalogue pupil's archive record carries, so the
    // documents created from the catalogue take it.
    void savedDataReachesTheCatalogueArchive()
    {
        m_api->setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
        m_dialog = std::make_unique<DateUnitateDialog>(nullptr, m_api.get());
        m_dialog->show();
        // Save is enabled once the load has succeeded, so this doubles as the wait for the stored
        // values.
        QTRY_VERIFY(salveaza()->isEnabled());
        for (const QString &nume : {u"director"_s, u"cif"_s}) {
            // This unit may already have values, and typed keys are inserted into the existing
            // text, so the fields are emptied first.
            camp<QLineEdit>(nume)->selectAll();
            QTest::keyClick(camp<QLineEdit>(nume), Qt::Key_Delete);
        }
        QTest::keyClicks(camp<QLineEdit>(u"director"_s), u"Prof. Irina Nou"_s);
        QTest::keyClicks(camp<QLineEdit>(u"cif"_s), u"99887766"_s);
        click(salveaza());
        QTRY_VERIFY(!vizibil(u"succes"_s).isEmpty());
        const QJsonObject brut = await(m_api->fmBruteData(5110314405017));
        const QJsonObject unitate = brut.value(u"date_unitate"_s).toObject();
        QCOMPARE(unitate.value(u"director"_s).toString(), u"Prof. Irina Nou"_s);
        QCOMPARE(unitate.value(u"cif"_s).toString(), u"99887766"_s);
    }

    void storedRowUpdatesAndLimitsTheCif()
    {
        deschide();
        click(salveaza()); // creates the row
        QTRY_VERIFY(!vizibil(u"succes"_s).isEmpty());
        // The second dialog loads the row just created, which is why its save must report an
        // update and not an insert.
        m_dialog = std::make_unique<DateUnitateDialog>(nullptr, m_api.get());
        m_dialog->show();
        QTRY_VERIFY(salveaza()->isEnabled());
        // Fourteen characters are typed and the field keeps the first ten, "RO12345678".
        QTest::keyClicks(camp<QLineEdit>(u"cif"_s), u"RO123456789012"_s);
        QCOMPARE(camp<QLineEdit>(u"cif"_s)->text(), u"RO12345678"_s);
        click(salveaza());
        QTRY_COMPARE(vizibil(u"succes"_s), u"Date actualizate."_s);
    }

    void cancelClosesWithoutValueAndDropsTheLateReply()
    {
        deschide();
        QSignalSpy inchis(m_dialog.get(), &QDialog::finished);
        // The injected reply is a successful insert, not an error: what is tested is a cancel
        // during the pause that follows a good save.
        server().injectFault(u"fm_date_suplimentare_save"_s, fault(200, R"({"data":{"mod":"insert"}})", 300));
        click(salveaza());
        QVERIFY(!camp<QPushButton>(u"renunta"_s)->isEnabled()); // not while saving
        QTRY_VERIFY(camp<QPushButton>(u"renunta"_s)->isEnabled());
        QVERIFY(test_fixture::Pauza(m_dialog.get(), DateUnitateDialog::kInchidereMs).ruleaza());
        click(camp<QPushButton>(u"renunta"_s));
        QCOMPARE(inchis.size(), 1);
        QCOMPARE(inchis.first().first().toInt(), int(QDialog::Rejected));
        // The close that the save set going is stopped with the dialog.
        QVERIFY(!test_fixture::Pauza(m_dialog.get(), DateUnitateDialog::kInchidereMs).ruleaza());
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(inchis.size(), 1);
    }

    void failedLoadKeepsSaveDisabled()
    {
        // Set before the dialog opens, because the load begins with it.
        server().injectFault(u"fm_date_suplimentare_get"_s,
                             fault(500, R"({"success":false,"message":"Baza de date indisponibilă"})"));
        deschide();
        QTRY_VERIFY(!vizibil(u"eroare"_s).isEmpty());
        QVERIFY(vizibil(u"eroare"_s).startsWith(u"Eroare încărcare: "_s));
        // The label shows a message from the server, so any markup in it must appear as plain
        // characters.
        QCOMPARE(camp<QLabel>(u"eroare"_s)->textFormat(), Qt::PlainText);
        QCOMPARE(camp<QLineEdit>(u"minister"_s)->text(), u""_s);
        QVERIFY(!salveaza()->isEnabled());
        click(salveaza());
        QVERIFY(test_fixture::clientInactiv(server()));
        // With no such request recorded, last returns an entry whose action is empty.
        QVERIFY(server().last(u"fm_date_suplimentare_save"_s).action.isEmpty());
    }

    void failedSaveKeepsTheInput()
    {
        deschide();
        QTest::keyClicks(camp<QLineEdit>(u"secretar"_s), u"Ion"_s);
        // The status is 200, so the dialog has to recognise the failure from "success" in the
        // body.
        server().injectFault(u"fm_date_suplimentare_save"_s,
                             fault(200, R"({"success":false,"message":"Nu aveți drept de scriere."})"));
        click(salveaza());
        QTRY_COMPARE(vizibil(u"eroare"_s), u"Eroare salvare: Nu aveți drept de scriere."_s);
        QCOMPARE(camp<QLineEdit>(u"secretar"_s)->text(), u"Ion"_s);
        QVERIFY(salveaza()->isEnabled());
        QVERIFY(m_dialog->isVisible());
    }

private:
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
};

// The Q_OBJECT class lives in this source file, so the moc output has to be included after it.
QTEST_MAIN(TstDateUnitateDialog)
#include "tst_date_unitate_dialog.moc"
