/*
 * Drives the message dialog through its own widgets and compares what it shows with its state()
 * and with the requests recorded by the demo server. The two pure rules, field check and name
 * split, are called directly from data tables; the other slots type, click and wait for the reply.
 * The server and the signed-in session are shared by all slots, and Qt Test runs slots in
 * declaration order. The school account signed in at the start therefore serves the earlier slots,
 * and the teacher slots, which replace that session, come last.
 */
#include "widgets/trimite_mesaj_dialog.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Types into the fields as a user would, so the dialog receives real key events. The defaults pass
// every check the dialog makes: the message has 24 characters, well over the minimum of 10. A test
// that wants a refusal passes its own e-mail or message. The names must match the dialog's object
// names, because the pointer found is used at once.
void fill(TrimiteMesajDialog &d, const QString &email = u"ana.pop@exemplu.ro"_s,
          const QString &mesaj = u"Un mesaj destul de lung."_s)
{
    for (const auto &[name, text] : {std::pair(u"nume"_s, u"Pop"_s), std::pair(u"prenume"_s, u"Ana"_s),
                                     std::pair(u"scoala"_s, u"Scoala Nr. 3"_s), std::pair(u"email"_s, email)}) {
        auto *e = d.findChild<QLineEdit *>(name);
        // The dialog can open with text already in it, from the session or the options, and
        // keyClicks would add to that text instead of replacing it.
        e->clear();
        QTest::keyClicks(e, text);
    }
    auto *m = d.findChild<QPlainTextEdit *>(u"mesaj"_s);
    m->clear();
    QTest::keyClicks(m, mesaj);
}

} // namespace

// The fixture is a member, so recorded requests and injected faults outlive the slot that caused
// them. A slot that counts requests clears them first, and one that may leave a fault behind
// clears it.
class TestTrimiteMesajDialog : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate directories. It comes first because a path
        // looked up earlier would be the user's real one.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // The school side sends with the session's credentials.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }

    // Qt Test runs fieldCheck once for each row. An empty "eroare" means the text is accepted.
    void fieldCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minim");
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("blanks only") << u"   "_s << 1 << false << u"Câmp obligatoriu"_s;
        // The length is counted without the outer blanks: these 13 characters come down to 9, one
        // short of the minimum of 10.
        QTest::newRow("message of 9") << u"  123456789  "_s << 10 << false << u"Minim 10 caractere"_s;
        QTest::newRow("message of 10") << u"1234567890"_s << 10 << false << QString();
        QTest::newRow("good address") << u"a@b.ro"_s << 1 << true << QString();
        QTest::newRow("no dot after @") << u"a@bro"_s << 1 << true << u"Email invalid"_s;
        QTest::newRow("two @") << u"a@b@c.ro"_s << 1 << true << u"Email invalid"_s;
        QTest::newRow("blank inside") << u"a b@c.ro"_s << 1 << true << u"Email invalid"_s;
    }
    void fieldCheck()
    {
        QFETCH(QString, text);
        QFETCH(int, minim);
        QFETCH(bool, email);
        QFETCH(QString, eroare);
        QCOMPARE(TrimiteMesajDialog::verificaCamp(text, minim, email), eroare);
    }

    // The first word is the first name, the rest the last name; one word is the last name.
    void nameSplit_data()
    {
        QTest::addColumn<QString>("numePrenume");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("prenume");
        QTest::newRow("one word") << u"Popescu"_s << u"Popescu"_s << QString();
        QTest::newRow("two words") << u"Ana Popescu"_s << u"Popescu"_s << u"Ana"_s;
        // Runs of blanks and tabs count as one separator. "Ana" is split off, and the remaining
        // words are joined again with a single space.
        QTest::newRow("extra blanks") << u"  Ana \t Popescu   Ionescu "_s << u"Popescu Ionescu"_s << u"Ana"_s;
        QTest::newRow("blanks only") << u"   "_s << QString() << QString();
    }
    void nameSplit()
    {
        QFETCH(QString, numePrenume);
        QFETCH(QString, nume);
        QFETCH(QString, prenume);
        // The pair holds the last name first, the reverse of the typed order. Both halves are
        // QString, so a swap would still compile and only this comparison shows it.
        QCOMPARE(TrimiteMesajDialog::imparteNume(numePrenume), std::pair(nume, prenume));
    }

    // The limit is inclusive: 2 MB is 2 * 1024 * 1024 = 2097152 bytes, shown as 2097152 / 1024 =
    // 2048.0 KB. In the same way 1536 bytes are shown as 1.5 KB.
    void attachmentLimits_data()
    {
        QTest::addColumn<int>("marime");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QString>("afisat");
        QTest::newRow("1536 bytes") << 1536 << QString() << u"a.pdf  (1.5 KB)"_s;
        QTest::newRow("exactly 2 MB") << 2097152 << QString() << u"a.pdf  (2048.0 KB)"_s;
        // The extra byte disappears in the rounding to two decimals, so the refusal names the same
        // 2.00 MB as the limit itself.
        QTest::newRow("one byte over") << 2097153 << u"Fișierul depășește 2 MB (2.00 MB)."_s << QString();
    }
    void attachmentLimits()
    {
        QFETCH(int, marime);
        QFETCH(QString, eroare);
        QFETCH(QString, afisat);
        platform::FakeFileDialogs fisiere;
        // The fake picker hands over the contents in memory, so no file has to exist at this path.
        fisiere.openAnswers.append({platform::PickedFile{u"/tmp/a.pdf"_s, u"a.pdf"_s, QByteArray(marime, 'x')}});
        TrimiteMesajDialog::Options options;
        // The options hold only a pointer, so the picker must outlive the dialog. Declared before
        // it, the picker is destroyed after it.
        options.fisiere = &fisiere;
        TrimiteMesajDialog d(options, nullptr);
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(u"selecteazaFisier"_s), Qt::LeftButton);
        // No error in the state becomes an empty string here, which is how the table marks an
        // accepted file.
        QCOMPARE(d.state().eroare.value_or(QString()), eroare);
        QCOMPARE(d.state().atasamentNume.has_value(), eroare.isEmpty());
        if (eroare.isEmpty()) {
            QCOMPARE(d.findChild<QLabel *>(u"atasamentNume"_s)->property("fullText").toString(), afisat);
            QVERIFY(!d.findChild<QPushButton *>(u"selecteazaFisier"_s)->isVisible());
            // Removing the attachment brings the select button back and sets the size to 0, so the
            // user can pick another file.
            QTest::mouseClick(d.findChild<QToolButton *>(u"eliminaAtasament"_s), Qt::LeftButton);
            QVERIFY(d.findChild<QPushButton *>(u"selecteazaFisier"_s)->isVisible());
            QCOMPARE(d.state().atasamentMarime, 0);
        }
    }

    // Two ways a pick can go wrong: the file dialog throws, or it returns a file without contents.
    // Each must end in a message of its own in the state.
    void unreadableFileAndDialogError()
    {
        // Only openFile is exercised; the other overrides return empty results.
        struct Failing final : platform::FileDialogs
        {
            std::optional<platform::PickedFile> openFile(QWidget *, const QString &, const QStringList &) override
            {
                throw AppError(u"acces refuzat"_s);
            }
            QList<platform::PickedFile> openFiles(QWidget *, const QString &, const QStringList &) override { return {}; }
            QString pickPath(QWidget *, const QString &, const QStringList &) override { return {}; }
            QString saveAs(QWidget *, const QString &, const QString &, const QStringList &) override { return {}; }
            QString pickFolder(QWidget *, const QString &) override { return {}; }
        } failing;
        TrimiteMesajDialog::Options options;
        options.fisiere = &failing;
        TrimiteMesajDialog d(options, nullptr);
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>(u"selecteazaFisier"_s), Qt::LeftButton);
        // The exception's text follows a fixed prefix, so the user sees the cause as well as the
        // step that failed.
        QCOMPARE(d.state().eroare, std::optional<QString>(u"Eroare selectare fișier: acces refuzat"_s));

        platform::FakeFileDialogs gol;
        gol.openAnswers.append({platform::PickedFile{QString(), u"x"_s, QByteArray()}}); // a file whose data never came
        // The same options now point at the second picker. The first dialog is still alive but
        // gets no more clicks.
        options.fisiere = &gol;
        TrimiteMesajDialog d2(options, nullptr);
        d2.show();
        QTest::mouseClick(d2.findChild<QPushButton *>(u"selecteazaFisier"_s), Qt::LeftButton);
        QCOMPARE(d2.state().eroare, std::optional<QString>(u"Nu s-au putut citi datele fișierului"_s));
    }

    void checksRunOnlyOnSend()
    {
        TrimiteMesajDialog d(TrimiteMesajDialog::Options{}, nullptr);
        d.show();
        // Both values are wrong on purpose: "gresit" has no @ and "scurt" has 5 characters where
        // 10 are needed.
        fill(d, u"gresit"_s, u"scurt"_s);
        QVERIFY(!d.findChild<QLabel *>(u"emailEroare"_s)->isVisible());
        // Requests of earlier slots are dropped, so the empty list at the end proves that this
        // click sent nothing.
        fixture.server.clearRequests();
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QCOMPARE(d.findChild<QLabel *>(u"emailEroare"_s)->text(), u"Email invalid"_s);
        QCOMPARE(d.findChild<QLabel *>(u"mesajEroare"_s)->text(), u"Minim 10 caractere"_s);
        QVERIFY(fixture.server.requests().isEmpty());
    }

    void schoolSideSendsAndClosesAfterSuccess()
    {
        TrimiteMesajDialog::Options options;
        // A short delay keeps the wait for the closing brief. The teacher slots use 10 s instead,
        // so that their dialog stays open while they check it.
        options.inchidereDupaSucces = 50ms;
        options.mesaj = u"Solicitare privind valorile naționale de burse: "_s;
        TrimiteMesajDialog d(options, nullptr);
        d.show();
        // The prepared text arrives unchanged, with its trailing blank, ready for the user to type
        // on. fill() then replaces it.
        QCOMPARE(d.findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText(), options.mesaj);
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        // The reply arrives through the event loop, so the QTRY macros keep it running until the
        // condition holds or the time is up.
        QTRY_VERIFY(d.state().succes.has_value());
        const QJsonObject body = fixture.server.last(u"mesaj_contact"_s).json.toObject();
        QCOMPARE(body.value(u"nume"_s).toString(), u"Pop"_s);
        // Without an attachment the keys are left out of the body altogether, not sent empty.
        QVERIFY(!body.contains(u"atasament_nume"_s));
        QVERIFY(!body.contains(u"atasament_base64"_s));
        // Send stays disabled after a success, so the same message cannot be sent twice while the
        // dialog waits to close.
        QVERIFY(!d.findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        QTRY_VERIFY(!d.isVisible());
    }

    // While the stand-in holds the message, Esc and the close button wait; the outcome is shown
    // once it comes, and a refusal keeps what was typed.
    void sendingHoldsTheDialog_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("accepted") << QByteArray(R"({"success":true,"data":{}})") << QString();
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Prea multe mesaje azi."})")
                                 << u"Prea multe mesaje azi."_s;
    }
    void sendingHoldsTheDialog()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, eroare);
        fixture.server.clearRequests();
        // Both rows are answered with HTTP status 200, so it is the "success" value in the body
        // that separates an accepted message from a refused one.
        fixture.server.injectFault(u"mesaj_contact"_s, test_fixture::fault(200, raspuns, 400));
        TrimiteMesajDialog::Options options;
        options.inchidereDupaSucces = 50ms;
        TrimiteMesajDialog d(options, nullptr);
        // open() returns at once, unlike exec(), so the test can go on typing and clicking.
        d.open();
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        // The hold is checked only once the server has the request, because before that the dialog
        // might not be sending yet. The count of exactly 1 relies on the requests cleared above.
        QTRY_COMPARE(fixture.server.count(u"mesaj_contact"_s), 1);
        test_fixture::verificaTinutInSalvare(&d, d.findChild<QLineEdit *>(u"nume"_s));
        // A failed check inside the helper returns only from the helper, so the slot has to stop
        // by itself.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        if (eroare.isEmpty()) {
            QTRY_VERIFY(d.state().succes.has_value());
            QTRY_VERIFY(!d.isVisible());
            return;
        }
        QTRY_COMPARE(d.state().eroare, std::optional<QString>(eroare));
        QVERIFY(d.isVisible());
        QCOMPARE(d.findChild<QLineEdit *>(u"nume"_s)->text(), u"Pop"_s);
        QVERIFY(d.findChild<QPushButton *>(u"trimite"_s)->isEnabled());
    }

    // A refusal without a "message" still has to tell the user something: the dialog falls back to
    // a general text, keeps the typed fields and lets the user send again.
    void serverRefusalWithoutMessage()
    {
        demo::Fault fault;
        fault.status = 200;
        fault.body = R"({"success":false})";
        fixture.server.injectFault(u"mesaj_contact"_s, fault);
        TrimiteMesajDialog d(TrimiteMesajDialog::Options{}, nullptr);
        d.show();
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QTRY_COMPARE(d.state().eroare, std::optional<QString>(u"Eroare necunoscută"_s));
        QVERIFY(d.findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        QCOMPARE(d.findChild<QLineEdit *>(u"nume"_s)->text(), u"Pop"_s);
    }

    // The request itself fails: the dialog says so and keeps what was typed.
    void schoolSideTransportFailure()
    {
        demo::Fault fault;
        fault.drop = true;
        fault.times = 2;
        fixture.server.injectFault(u"mesaj_contact"_s, fault);
        TrimiteMesajDialog d(TrimiteMesajDialog::Options{}, nullptr);
        d.show();
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QTRY_VERIFY(d.state().eroare.has_value());
        // The optional can be dereferenced here because the wait above leaves the slot when no
        // error comes.
        QVERIFY2(d.state().eroare->startsWith(u"Eroare trimitere: "_s), qPrintable(*d.state().eroare));
        // The text after the prefix depends on how the request failed, so the test asks only that
        // there is some.
        QVERIFY(d.state().eroare->size() > u"Eroare trimitere: "_s.size());
        QVERIFY(d.findChild<QLabel *>(u"eroare"_s)->isVisible());
        QCOMPARE(d.findChild<QLineEdit *>(u"email"_s)->text(), u"ana.pop@exemplu.ro"_s);
        QVERIFY(d.findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        // What is left of the fault is removed, so it cannot hit a request of a later slot.
        fixture.server.clearFaults();
    }

    void teacherSideGoesThroughPortfolio()
    {
        // This replaces the school session for the whole process, so a slot that needs the school
        // account must run before this one or sign in again.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        platform::FakeFileDialogs fisiere;
        fisiere.openAnswers.append({platform::PickedFile{u"/tmp/m.docx"_s, u"m.docx"_s, QByteArray("abc")}});
        TrimiteMesajDialog::Options options;
        options.dinCadre = true;
        options.fisiere = &fisiere;
        options.inchidereDupaSucces = 10s;
        TrimiteMesajDialog d(options, nullptr);
        d.show();
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"selecteazaFisier"_s), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QTRY_COMPARE(d.state().succes, std::optional<QString>(u"Mesajul a fost trimis. Mulțumim!"_s));
        const demo::RecordedRequest req = fixture.server.last(u"trimite_contact"_s);
        QCOMPARE(req.path, u"/cataloage/api_cadre/portofoliu_api.php"_s);
        // The portfolio endpoint gets its action in the JSON body, not in the query string.
        QVERIFY(!req.query.hasQueryItem(u"action"_s));
        QCOMPARE(req.json.toObject().value(u"action"_s).toString(), u"trimite_contact"_s);
        // The header carries the user name the teacher signed in with.
        QCOMPARE(req.header("X-Cnp"), QByteArray("2810309044566"));
        // The three bytes "abc" in Base64: 3 bytes give 4 characters, without padding.
        QCOMPARE(req.json.toObject().value(u"atasament_base64"_s).toString(), u"YWJj"_s);
        QCOMPARE(req.json.toObject().value(u"atasament_nume"_s).toString(), u"m.docx"_s);

        // A refusal carries the server's message.
        TrimiteMesajDialog d2(options, nullptr);
        d2.show();
        // Trimmed, this message still has 12 characters: an x, ten blanks and another x. A single
        // copy would trim down to one character and be stopped by the check before reaching the
        // server.
        fill(d2, u"ana.pop@exemplu.ro"_s, u"          x"_s.repeated(2));
        demo::Fault fault;
        fault.body = R"({"success":false,"message":"Prea multe mesaje."})";
        fixture.server.injectFault(u"trimite_contact"_s, fault);
        QTest::mouseClick(d2.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        // On the teacher side the server's message follows the prefix "Eroare trimitere: ", while
        // the school side shows it alone.
        QTRY_COMPARE(d2.state().eroare, std::optional<QString>(u"Eroare trimitere: Prea multe mesaje."_s));
    }

    // Opened from the teacher side without a service: the teacher's session still sends it
    // through the portfolio, never through the school endpoint.
    void teacherSideWithoutServiceUsesTheSession()
    {
        // The server is shared, so a fault left by an earlier slot would otherwise answer this
        // message.
        fixture.server.clearFaults();
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        TrimiteMesajDialog::Options options;
        options.dinCadre = true;
        options.inchidereDupaSucces = 10s;
        TrimiteMesajDialog d(options, nullptr);
        d.show();
        // The teacher's full name "Ionescu Andreea" has no separate parts: its first word is
        // taken as the first name.
        QCOMPARE(d.findChild<QLineEdit *>(u"prenume"_s)->text(), u"Ionescu"_s);
        QCOMPARE(d.findChild<QLineEdit *>(u"nume"_s)->text(), u"Andreea"_s);
        fill(d);
        QTest::mouseClick(d.findChild<QPushButton *>(u"trimite"_s), Qt::LeftButton);
        QTRY_COMPARE(d.state().succes, std::optional<QString>(u"Mesajul a fost trimis. Mulțumim!"_s));
        QCOMPARE(fixture.server.last(u"trimite_contact"_s).path, u"/cataloage/api_cadre/portofoliu_api.php"_s);
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestTrimiteMesajDialog)
#include "tst_trimite_mesaj_dialog.moc"
