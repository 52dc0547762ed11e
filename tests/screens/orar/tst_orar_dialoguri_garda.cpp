#include "screens/orar/creare_orar_screen.h"

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "screens/orar/orar_dialoguri.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"

#include <QLabel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The timetable's dialogs that save while open wait for their save: Esc and the close button
// are refused while the stand-in holds the reply; the outcome is shown once it comes, and a
// refusal keeps what was typed.
class TstOrarDialoguriGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Built in init() and destroyed in cleanup(), so no dialog or typed text passes from one test
    // to the next.
    std::unique_ptr<CreareOrarScreen> m_ecran;

    // Counts the recorded requests with this action since the last clearRequests(). Comparing with
    // an exact number catches a save sent twice as well as one not sent.
    int cereriOg(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            n += q.action == actiune ? 1 : 0;
        return n;
    }

    // Opens the dialog by its button on the bar, as a user would. The result is checked by the
    // callers before they use it.
    orar_ui::ProgramScoalaDialog *deschideProgram()
    {
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"programScoala"_s), Qt::LeftButton);
        return dialogDeschis<orar_ui::ProgramScoalaDialog>(m_ecran.get(), u"programScoalaDialog"_s);
    }
    // The length field of the first programme, as drawn now (a redraw makes new fields).
    static QLineEdit *durataPrimului(QDialog *d)
    {
        // Gives null when no programme card is drawn. Callers must not keep the pointer across a
        // redraw, so they call this again each time they need the field.
        const QList<QWidget *> carduri = d->findChildren<QWidget *>(u"cardProgram"_s);
        return carduri.isEmpty() ? nullptr : carduri.first()->findChild<QLineEdit *>(u"camp_durata_ora"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The login and the school year load come once, before any screen is built, because each
        // screen starts loading as soon as init() makes it.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        // A test that fails early leaves its injected fault behind, so faults are cleared before
        // the new screen sends its first requests.
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CreareOrarScreen>();
        m_ecran->resize(1400, 860);
        m_ecran->show();
        // The log may be emptied only after loading has ended; otherwise a late request of the
        // first load would be counted as the test's own.
        QTRY_VERIFY_WITH_TIMEOUT(m_ecran->stare().incarcariClasa == 0 && !m_ecran->stare().loading
                                     && !m_ecran->stare().busy,
                                 15000);
        m_demo.server.clearRequests();
    }
    void cleanup()
    {
        // Replies still held by the server are waited for while the screen exists, so none arrives
        // after it has been destroyed.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        m_ecran.reset();
    }

    // The activities' form stays open after a save: a success empties it for the next one.
    void anActivityWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void anActivityWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        test_fixture::apasa(m_ecran.get(), u"activitatiNorma"_s);
        // A QPointer turns null if the dialog is deleted, so later checks can test it instead of
        // reading freed memory.
        QPointer<orar_ui::DialogActivitati> d =
            dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->activitati().size(), 2);
        auto *denumire = d->findChild<QLineEdit *>(u"denumire"_s);
        test_fixture::tasteaza(denumire, u"Ore remediale"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"ore"_s), u"2"_s);
        // Both replies are held back, which leaves time to try closing the dialog before the
        // outcome is known.
        m_demo.server.injectFault(u"activitati_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Activitatea există deja."})", 400));
        // The list has already been read at opening, so the number of reads is noted here and a
        // success must raise it.
        const int citiri = cereriOg(u"activitati_lista"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaActivitate"_s), Qt::LeftButton);
        // The request has to reach the server first; checked earlier, the dialog might not be
        // saving yet.
        QTRY_COMPARE(cereriOg(u"activitati_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(d, denumire);
        // A failed check inside a helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(d->isVisible());
        if (acceptat) {
            // An accepted save reads the list again and empties the name for the next activity; a
            // refused one, in the other branch, shows the server's words and leaves the name as
            // typed.
            QTRY_VERIFY(cereriOg(u"activitati_lista"_s) > citiri);
            QTRY_COMPARE(denumire->text(), QString());
            QVERIFY(!d->eroare());
        } else {
            QTRY_COMPARE(d->eroare().value_or(QString()), u"Activitatea există deja."_s);
            QCOMPARE(denumire->text(), u"Ore remediale"_s);
        }
        d->reject();
    }

    // An activity typed and not added: Esc asks; the hours are checked as typed and a letter
    // adds nothing.
    void anActivityTypedAsksAndItsHoursAreChecked()
    {
        test_fixture::apasa(m_ecran.get(), u"activitatiNorma"_s);
        QPointer<orar_ui::DialogActivitati> d =
            dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->activitati().size(), 2);
        auto *ore = d->findChild<QLineEdit *>(u"ore"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"Cerc de lectura"_s);
        test_fixture::tasteaza(ore, u"2x"_s);
        // The field is marked while typing, before any click on save.
        QVERIFY(ore->property("error").toBool());
        auto *eroare = d->findChild<QLabel *>(u"eroare"_s);
        // "2x" is not a number and "0" is a number that is not accepted; both end in the same
        // message, and the request count stays 0 after each.
        for (const QString &text : {u"2x"_s, u"0"_s}) {
            ore->clear();
            test_fixture::tasteaza(ore, text);
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaActivitate"_s), Qt::LeftButton);
            QTRY_VERIFY(eroare->isVisible());
            QCOMPARE(eroare->text(), u"Completați denumirea și numărul de ore pe săptămână."_s);
            QCOMPARE(cereriOg(u"activitati_salveaza"_s), 0);
        }
        // Esc is tried twice: the answer to stay must leave the dialog open and able to ask again,
        // and the answer to leave must close it without saving.
        QTest::keyClick(ore, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QTest::keyClick(ore, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(cereriOg(u"activitati_salveaza"_s), 0);
    }

    // The school programme changed: its header's cross asks as the title bar's close does; a
    // length typed wrong stays marked through a redraw (a programme added).
    void theSchoolProgrammeAsksAndKeepsAWrongLengthMarked()
    {
        QPointer<orar_ui::ProgramScoalaDialog> d = deschideProgram();
        QVERIFY(d);
        // Looks the field up at each call, because adding a programme replaces the fields and an
        // old pointer would be left dangling.
        const auto durata = [&d] { return durataPrimului(d); };
        // The second character is the letter O, not a zero, so the text looks like 50 but is not a
        // number.
        test_fixture::tasteaza(durata(), u"5O"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"adaugaProgram"_s), Qt::LeftButton);
        // Two cards become three; waiting for the third makes sure the redraw has happened before
        // the new field is read.
        QTRY_COMPARE(d->findChildren<QWidget *>(u"cardProgram"_s).size(), 3);
        QTRY_COMPARE(durata()->text(), u"5O"_s);
        QVERIFY(durata()->property("error").toBool());
        // Saving with the wrong length still in place must send nothing, so the count stays 0.
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaProgram"_s), Qt::LeftButton);
        QCOMPARE(cereriOg(u"program_salveaza"_s), 0);
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QTest::mouseClick(d->findChild<QToolButton *>(u"inchide"_s), Qt::LeftButton);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(cereriOg(u"program_salveaza"_s), 0);
    }

    // The school programme, opened from the bar: its fields are drawn again while it saves, so
    // what was typed is read back from the new ones.
    void theSchoolProgrammeWaitsForItsSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        // A refusal with status 200 and a failure with status 500 must both keep the dialog open;
        // they differ in how much of the message is checked below.
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void theSchoolProgrammeWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        QPointer<orar_ui::ProgramScoalaDialog> d = deschideProgram();
        QVERIFY(d);
        const auto durata = [&d] { return durataPrimului(d); };
        QVERIFY(durata());
        test_fixture::tasteaza(durata(), u"45"_s);
        const QString refuz = u"Programul nu poate fi salvat acum."_s;
        m_demo.server.injectFault(u"program_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(status, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaProgram"_s), Qt::LeftButton);
        QTRY_COMPARE(cereriOg(u"program_salveaza"_s), 1);
        // No field is passed, since the one typed in may already have been replaced.
        test_fixture::verificaTinutInSalvare(d, nullptr);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(test_fixture::textAfisat(m_ecran.get(), u"Programul școlii a fost salvat."_s));
            return;
        }
        // The button is looked up again and must be enabled, so that the user can try the save
        // once more.
        QTRY_VERIFY(d->findChild<QPushButton *>(u"salveazaProgram"_s)->isEnabled());
        QVERIFY(d->isVisible());
        QVERIFY(test_fixture::textAfisat(d, u"Eroare la salvare: "_s));
        // The server's own sentence is required only for the 200 refusal; for status 500 the
        // general error prefix is enough.
        if (status == 200)
            QVERIFY(test_fixture::textAfisat(d, refuz));
        QCOMPARE(durata()->text(), u"45"_s);
        // The request must carry the typed length too, not just the field on the screen. Going
        // through QVariant accepts 45 sent either as a number or as text.
        QCOMPARE(m_demo.server.last(u"program_salveaza"_s).json.toObject().value(u"program"_s).toArray().at(0)
                     .toObject().value(u"durata_ora"_s).toVariant().toInt(), 45);
        d->reject();
    }
};

QTEST_MAIN(TstOrarDialoguriGarda)
#include "tst_orar_dialoguri_garda.moc"
