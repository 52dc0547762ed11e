#include "screens/cadre/corigente_screen.h"
#include "screens/cadre/examene_test_util.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace examene_test;

namespace {

// A reply held back for the given milliseconds, long enough for another choice to be made and
// answered first.
demo::Fault intarziat(int ms, const QByteArray &body)
{
    demo::Fault f;
    f.stallMs = ms;
    f.body = body;
    return f;
}

// Answers with HTTP 200, so the failure lies only in the JSON body and the screen has to read it
// there, not in the transport status.
demo::Fault refuz(const QByteArray &body)
{
    demo::Fault f;
    f.status = 200;
    f.body = body;
    return f;
}

// The class list as a server answers it with a class of another school among the reference
// school's: the entry's own school is the one its later requests name.
demo::Fault claseCuADouaScoala()
{
    // The names differ in form on purpose: "a V-a A" is offered as "Clasa a V-a A", while "Clasa a
    // IX-a B" already has the word and must not get it twice.
    demo::Fault f;
    f.body = R"({"success": true, "data": {"clase": [)"
             R"({"id_clasa": 5011, "nume": "a V-a A", "id_unit_sc": 101, "anull": 5},)"
             R"({"id_clasa": 7021, "nume": "Clasa a IX-a B", "id_unit_sc": 102, "anull": 5}]}})";
    return f;
}

} // namespace

// The re-examination screen against the stand-in, with the demo teacher of two schools.
class TstCorigenteScreen final : public ExameneTest
{
    Q_OBJECT

    QDialog *dialogNota(CorigenteScreen *s, const QString &elev) { return deschideRand(s, elev, u"notaDialog"_s); }

private slots:
    // The class list is asked once, with the year and school of the teacher's first class
    // that has both; the entries come in the server's order.
    void classesOfTheReferenceClassAreOffered()
    {
        const auto s = deschide<CorigenteScreen>();
        verificaBara(s.get(), u"Corigențe"_s, QColor(0xE6, 0x4A, 0x19));
        QCOMPARE(itemi(combo(s.get(), u"clase"_s)),
                 (QStringList{u"Clasa a V-a A"_s, u"Clasa a III-a A"_s, u"Clasa pregătitoare A"_s}));
        // The list holds three classes, yet one request must have served them all.
        QCOMPARE(server().count(u"clase"_s), 1);
        const demo::RecordedRequest clase = server().last(u"clase"_s);
        QVERIFY(clase.path.endsWith(u"corigente.php"));
        QCOMPARE(q(clase.query, "id_unit_sc"), u"101"_s);
        QCOMPARE(q(clase.query, "anull"), u"5"_s);
        QCOMPARE(textCopil(s.get(), u"textHint"_s), u"Alegeți clasa."_s);
        saveScreenshot(s.get(), u"corigente_start"_s);
    }

    // Two scopes, so the first screen is destroyed before the second opens; the 6.50 found there
    // can only have come from the server.
    void markEnteredSurvivesReloadAndIsDeleted()
    {
        {
            const auto s = deschide<CorigenteScreen>();
            // The label is the discipline's name, two spaces and the number of pupils in brackets,
            // and it has to match to the letter.
            QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
            QCOMPARE(numeRanduri(s.get()), (QStringList{u"VASILE I. MATEI"_s, u"DINU C. ANDREI"_s}));
            QCOMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"subtitlu"_s), u"Media: 4.33  •  Corigențe: 1"_s);

            QDialog *dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
            QVERIFY(dialog);
            auto *camp = dialog->findChild<QLineEdit *>(u"nota"_s);
            // A pupil without a saved mark gets 5.00 proposed and no delete button.
            QCOMPARE(camp->text(), u"5.00"_s);
            QVERIFY(!dialog->findChild<QPushButton *>(u"sterge"_s));
            // Letters never reach the field.
            camp->clear();
            QTest::keyClicks(camp, u"6a,5"_s);
            QCOMPARE(camp->text(), u"6,5"_s);
            saveScreenshot(dialog, u"corigente_dialog"_s);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
            // "6,5" typed with a comma comes back as 6.50: the comma becomes a point and two
            // decimals are filled in. The row changes only after the server has answered, hence
            // the retrying compare.
            QTRY_COMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"rezultat"_s), u"Corig: 6.50"_s);
            QCOMPARE(ultimulSnack(s.get()), u"Nota de corigență a fost salvată."_s);
            QVERIFY(fondSnack(s.get()).contains(u"#388e3c"));

            const demo::RecordedRequest save = server().last(u"save"_s);
            QVERIFY(save.path.endsWith(u"/cataloage/api_cadre/corigente.php"));
            const QJsonObject body = save.json.toObject();
            // The mark travels as text; a JSON number would give an empty string here.
            QCOMPARE(body.value(u"valoare").toString(), u"6.50"_s);
            QCOMPARE(body.value(u"id_clasa").toInt(), 5011);
            // The column is named by its ordine, not by the discipline's name; English is 3 in
            // this class.
            QCOMPARE(body.value(u"ordine").toInt(), 3);
            QCOMPARE(body.value(u"id_elevi_siiir").toInt(), 2);
            QCOMPARE(body.value(u"anull").toInt(), 5);
            QCOMPARE(body.value(u"id_unit_sc").toInt(), 101);
            QVERIFY(body.contains(u"token"));
            saveScreenshot(s.get(), u"corigente_lista"_s);
        }
        {
            // A fresh screen reads the mark back from the stand-in, then deletes it.
            const auto s = deschide<CorigenteScreen>();
            // The label still says 2: a saved mark does not take the pupil out of the count.
            QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
            QCOMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"rezultat"_s), u"Corig: 6.50"_s);
            QDialog *dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QLineEdit *>(u"nota"_s)->text(), u"6.50"_s);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
            // Both halves are needed: the result is gone, but the pupil is still listed. Deleting
            // a mark must not remove the row.
            QTRY_VERIFY(campRand(s.get(), u"VASILE I. MATEI"_s, u"rezultat"_s).isEmpty()
                        && areRand(s.get(), u"VASILE I. MATEI"_s));
            QCOMPARE(ultimulSnack(s.get()), u"Nota de corigență a fost ștearsă."_s);
            // The delete names the same column as the save did, so another discipline's mark is
            // left alone.
            QCOMPARE(server().last(u"delete"_s).json.toObject().value(u"ordine").toInt(), 3);
        }
    }

    void badMarkNeverLeavesTheDialog()
    {
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
        QDialog *dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QLineEdit *>(u"nota"_s);
        // One value just above the top limit, then nothing, then a lone separator. All three go
        // through the same dialog, which must stay open after each press of the button.
        for (const QString &gresit : {u"10,01"_s, u""_s, u","_s}) {
            test_fixture::tasteaza(camp, gresit);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        }
        // Only the last value's message is still there: a lone comma is no number, so the text
        // asks for one instead of naming the limits.
        QCOMPARE(textCopil(dialog, u"eroareNota"_s), u"Introduceți un număr (ex: 5.00)"_s);
        // Just under the lower limit. It does parse as a number, so the message changes to the one
        // about the range.
        test_fixture::tasteaza(camp, u"0,99"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QCOMPARE(textCopil(dialog, u"eroareNota"_s), u"Nota trebuie să fie între 1.00 și 10.00"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        // last() gives a request with an empty action when none was recorded. Checked after the
        // dialog was left, so closing it is covered as well.
        QVERIFY(server().last(u"save"_s).action.isEmpty());
    }

    // A wrong mark shows nothing while it is typed; "Salvează" shows why, sends nothing and
    // keeps the dialog, and Esc on the changed dialog asks before the typed mark is dropped.
    void badMarkIsShownOnSave_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("motiv");
        // The first two rows parse as numbers but fall outside 1.00 to 10.00; the other three do
        // not parse at all, and each group has its own message.
        QTest::newRow("11") << u"11"_s << u"Nota trebuie să fie între 1.00 și 10.00"_s;
        QTest::newRow("0,5") << u"0,5"_s << u"Nota trebuie să fie între 1.00 și 10.00"_s;
        QTest::newRow("virgulă") << u","_s << u"Introduceți un număr (ex: 5.00)"_s;
        QTest::newRow("gol") << QString() << u"Introduceți un număr (ex: 5.00)"_s;
        // Made only of characters the field lets through, so the filter on typing cannot stop it
        // and saving has to.
        QTest::newRow("5,5,5") << u"5,5,5"_s << u"Introduceți un număr (ex: 5.00)"_s;
    }
    void badMarkIsShownOnSave()
    {
        QFETCH(QString, tastat);
        QFETCH(QString, motiv);
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
        // The guarded pointer turns null when the dialog is destroyed, so the later checks can
        // test it instead of reading freed memory.
        QPointer<QDialog> dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QLineEdit *>(u"nota"_s);
        test_fixture::tasteaza(camp, tastat);
        auto *eroare = dialog->findChild<QLabel *>(u"eroareNota"_s);
        QVERIFY(!eroare->isVisible());
        // The reason is also given to screen readers through the accessible description, which
        // must stay as empty as the label until the mark is sent.
        QVERIFY(camp->accessibleDescription().isEmpty());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->text(), motiv);
        QCOMPARE(camp->accessibleDescription(), motiv);
        // With no request left under way, a missing save below means none was sent, not that it
        // has yet to arrive.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(server().last(u"save"_s).action.isEmpty());
        QVERIFY(test_fixture::escIntreabaApoiRenunta(dialog, camp));
        // Asked again after the dialog was left: dropping the typed mark must not send it either.
        QVERIFY(server().last(u"save"_s).action.isEmpty());
    }

    // A saved mark's dialog: Enter saves, it never presses "Șterge".
    void enterNeverDeletesTheMark()
    {
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
        QPointer<QDialog> dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        // Saves the proposed 5.00 first, because the delete button appears only for a pupil who
        // has a saved mark.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"rezultat"_s), u"Corig: 5.00"_s);
        dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        auto *sterge = dialog->findChild<QPushButton *>(u"sterge"_s);
        QVERIFY(sterge);
        // The hardest case: in a Qt dialog, Enter on a focused push button normally presses that
        // button.
        sterge->setFocus();
        QTest::keyClick(sterge, Qt::Key_Return);
        // Closed may mean hidden or already destroyed, and the guarded pointer covers both.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(server().last(u"delete"_s).action.isEmpty());
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"valoare").toString(), u"5.00"_s);
        // Leaves the pupil as the other cases expect.
        dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
        // Waits until the delete has reached the server; ending earlier could destroy the screen
        // before the request is out.
        QTRY_VERIFY(!server().last(u"delete"_s).action.isEmpty());
    }

    void repeaterIsLocked()
    {
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a V-a A"_s, u"Limba engleză  (2 corigenți)"_s));
        // Three re-examinations make the pupil a repeater, and the subtitle says so in place of
        // the average shown for the others.
        QCOMPARE(campRand(s.get(), u"DINU C. ANDREI"_s, u"subtitlu"_s), u"REPETENT — 3 corigențe"_s);
        QVERIFY(clicRand(s.get(), u"DINU C. ANDREI"_s));
        // The click is answered by a red message instead of the dialog, so no mark can be typed
        // for this pupil.
        QVERIFY(!s->findChild<QDialog *>(u"notaDialog"_s));
        QCOMPARE(ultimulSnack(s.get()), u"Elev REPETENT (3+ corigențe) — nu se introduce notă de corigență."_s);
        QVERIFY(fondSnack(s.get()).contains(u"#d32f2f"));
    }

    void savedMarksAreColouredByPass()
    {
        // Injected before the screen opens, because the class list is asked for on opening.
        server().injectFault(u"clase"_s, claseCuADouaScoala());
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a IX-a B"_s, u"Limba engleză  (2 corigenți)"_s));
        // 4.75 does not pass, so the row takes the red colour checked next.
        QCOMPARE(campRand(s.get(), u"LAZĂR P. MARIA"_s, u"rezultat"_s), u"Corig: 4.75"_s);
        QCOMPARE(culoareRand(s.get(), u"LAZĂR P. MARIA"_s), QColor(0xD3, 0x2F, 0x2F));
        // The school of the second class is the one the class list named.
        const demo::RecordedRequest lista = server().last(u"lista"_s);
        QCOMPARE(q(lista.query, "id_unit_sc"), u"102"_s);
        QCOMPARE(q(lista.query, "id_clasa"), u"7021"_s);
        // The same discipline has another ordine in another class: English is 2 here and 3 in
        // class 5011. It has to come from the chosen class's own list.
        QCOMPARE(q(lista.query, "ordine"), u"2"_s);
    }

    // A primary class gets a sheet of qualifiers in place of the number field. The case saves one,
    // opens the sheet again to see it selected, then deletes it.
    void primaryClassTakesAQualifier()
    {
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a III-a A"_s, u"Comunicare în limba engleză  (1 corigenți)"_s));
        QVERIFY(s->estePrimar());
        QVERIFY(clicRand(s.get(), u"BOGDAN LUCA"_s));
        auto *foaie = s->findChild<QDialog *>(u"foaieCalificativ"_s);
        QVERIFY(foaie);
        QVERIFY(!foaie->findChild<QPushButton *>(u"sterge"_s));
        // Choosing the chip is the whole action: it saves at once, with no button to confirm.
        QTest::mouseClick(chip(foaie, u"S"_s), Qt::LeftButton);
        QTRY_COMPARE(campRand(s.get(), u"BOGDAN LUCA"_s, u"rezultat"_s), u"Corig: S"_s);
        QCOMPARE(culoareRand(s.get(), u"BOGDAN LUCA"_s), QColor(0xF5, 0x7C, 0x00));
        // The row shows the letter, but the server is sent a number as text: S goes out as "3".
        QCOMPARE(server().last(u"save"_s).json.toObject().value(u"valoare").toString(), u"3"_s);

        // Opened again: S is the selected chip, and the result can be deleted.
        QVERIFY(clicRand(s.get(), u"BOGDAN LUCA"_s));
        QTRY_VERIFY(s->findChild<QDialog *>(u"foaieCalificativ"_s));
        // Looked up again because the pointer from the first opening belongs to a sheet that has
        // done its work.
        foaie = s->findChild<QDialog *>(u"foaieCalificativ"_s);
        QVERIFY(chip(foaie, u"S"_s)->property("selectat").toBool());
        QVERIFY(!chip(foaie, u"FB"_s)->property("selectat").toBool());
        saveScreenshot(foaie, u"corigente_calificativ"_s);
        QTest::mouseClick(foaie->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
        QTRY_VERIFY(campRand(s.get(), u"BOGDAN LUCA"_s, u"rezultat"_s).isEmpty()
                    && areRand(s.get(), u"BOGDAN LUCA"_s));
    }

    void preparatoryClassIsNotEligible()
    {
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa pregătitoare A"_s));
        // Whether the class is eligible is known only from the discipline reply, so the message is
        // read after loading ends.
        QTRY_VERIFY(!s->stare().loadingDiscipline);
        QCOMPARE(textCopil(s.get(), u"mesajClasa"_s), u"Clasă neeligibilă (corigențele nu se aplică la pregătitoare)."_s);
        // isVisibleTo() asks whether the box would show within the screen, so the answer does not
        // depend on the window being on display.
        QVERIFY(!combo(s.get(), u"discipline"_s)->isVisibleTo(s.get()));
        QVERIFY(numeRanduri(s.get()).isEmpty());
    }

    // The first class's disciplines arrive after the second class was chosen: they are
    // dropped. The same for the rows of the first column.
    void staleRepliesAreDropped()
    {
        server().injectFault(u"clase"_s, claseCuADouaScoala());
        const auto s = deschide<CorigenteScreen>();
        // Injected after the screen is open and before the first choice, so the held reply goes to
        // class 7021.
        server().injectFault(u"discipline"_s,
                             intarziat(150, R"({"success": true, "data": {"is_eligibil": true, "discipline": [)"
                                            R"({"ordine": 9, "disciplina": "Veche", "nr_corigenti": 1}]}})"));
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a IX-a B"_s));
        // Each call has a connection of its own: the stalled one must be the first to arrive.
        QTRY_COMPARE(q(server().last(u"discipline"_s).query, "id_clasa"), u"7021"_s);
        // Chosen while the first class's reply is still held back, so the two answers arrive in
        // the wrong order.
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a V-a A"_s));
        QTRY_VERIFY(!s->stare().loadingDiscipline);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // "Veche" was the held reply's only discipline; finding it here would mean the late answer
        // had overwritten the newer one.
        QCOMPARE(itemi(combo(s.get(), u"discipline"_s)),
                 (QStringList{u"Limba engleză  (2 corigenți)"_s, u"Limba franceză  (1 corigenți)"_s}));
        QCOMPARE(s->stare().clasaSelectata->numar_clasa, std::optional<int>(5011));

        // The same race one level down: the rows of column 3 are held back while column 4 is
        // picked. DINU C. ANDREI stands only in the held reply.
        server().injectFault(u"lista"_s,
                             intarziat(150, R"({"success": true, "data": {"este_primar": false, "elevi": [)"
                                            R"({"id_elevi_siiir": 5, "nume": "DINU C. ANDREI", "total_corigente": 1}]}})"));
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Limba engleză  (2 corigenți)"_s));
        QTRY_COMPARE(q(server().last(u"lista"_s).query, "ordine"), u"3"_s);
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Limba franceză  (1 corigenți)"_s));
        QTRY_VERIFY(!s->stare().loadingElevi);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(s->stare().ordineSelectata, std::optional<int>(4));
        QCOMPARE(numeRanduri(s.get()), QStringList{u"VASILE I. MATEI"_s});

        // Saving now shows that the request is built from the present choice: column 4 of class
        // 5011, with nothing left over from column 3 or class 7021.
        QDialog *dialog = dialogNota(s.get(), u"VASILE I. MATEI"_s);
        QVERIFY(dialog);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"nota"_s), u"7"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"valoare").toString(), u"7.00"_s);
        QCOMPARE(server().last(u"save"_s).json.toObject().value(u"ordine").toInt(), 4);
        QCOMPARE(server().last(u"save"_s).json.toObject().value(u"id_clasa").toInt(), 5011);
        QTRY_COMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"rezultat"_s), u"Corig: 7.00"_s);
    }

    void failuresAreShownAndLeaveTheRows()
    {
        server().injectFault(u"clase"_s, claseCuADouaScoala());
        const auto s = deschide<CorigenteScreen>();
        QVERIFY(alegeColoana(s.get(), u"Clasa a IX-a B"_s, u"Limba engleză  (2 corigenți)"_s));
        // Forgets the row request made while the column was chosen, so any found later would be a
        // new one.
        server().clearRequests();
        server().injectFault(u"save"_s, refuz(R"({"success": false, "message": "Catalog închis."})"));
        QDialog *dialog = dialogNota(s.get(), u"STOICA G. RADU"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulSnack(s.get()), u"Eroare: Catalog închis."_s);
        QVERIFY(fondSnack(s.get()).contains(u"#d32f2f"));
        // Waits for the client to fall quiet, otherwise a late reload could be missed by the check
        // that follows.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(server().last(u"lista"_s).action.isEmpty());   // the rows are not fetched again

        // This refusal carries no message, so the word "Eroare" stands in for it after the usual
        // prefix, giving "Eroare: Eroare".
        server().injectFault(u"discipline"_s, refuz(R"({"success": false})"));
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a V-a A"_s));
        QTRY_COMPARE(textCopil(s.get(), u"mesajClasa"_s), u"Eroare: Eroare"_s);
    }

    void classListFailureOffersRetry()
    {
        server().injectFault(u"clase"_s, refuz(R"({"success": false, "message": "Serviciu indisponibil"})"));
        const auto s = deschide<CorigenteScreen>();
        // A fixed sentence, a line break, then the server's own message.
        QCOMPARE(s->stare().error,
                 std::optional<QString>(u"Nu s-au putut încărca clasele. Verificați conexiunea.\nServiciu indisponibil"_s));
        saveScreenshot(s.get(), u"corigente_eroare"_s);
        QPushButton *retry = vizibil(s.get(), u"reincearca"_s);
        QVERIFY(retry);
        // The fault was spent on the first request, so this second attempt gets the real list.
        QTest::mouseClick(retry, Qt::LeftButton);
        // Both have to be clear: loading also ends after a failure, and only a missing error tells
        // that the retry worked.
        QTRY_VERIFY(!s->stare().loading && !s->stare().error);
        QCOMPARE(s->stare().clase.size(), 3);
    }
};

QTEST_MAIN(TstCorigenteScreen)
#include "tst_corigente_screen.moc"
