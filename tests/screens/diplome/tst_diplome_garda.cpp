/*
 * Drives the diploma and certificate editing dialogs against a demo server and checks what
 * closing, saving and a mistyped value do to them. A test takes a description from
 * editoriDiplome(), shows the list screen with ecranDiplome, opens the dialog through
 * deschideEditor, types into it and compares the requests that the server recorded. The m_demo
 * server is shared by the whole run: initTestCase imports the records once, while init clears
 * faults and recorded requests before a test or data row, so request counts start at zero but
 * saved records are not imported afresh.
 */
#include "screens/diplome/atestat_profesional_screen.h"
#include "screens/diplome/dialog_formular_diploma.h"
#include "screens/diplome/diplome_bac_screen.h"

#include "screens/diplome/diplome_test_util.h"
#include "screens/diplome/garda_test_util.h"
#include "support/lista_fixture.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// A dialog that edits a diploma or a certificate: the screen it opens on, how it opens (a bar
// button, or a row's action on the row of `nume`), its field typed in and its save.
struct EditorDiplome
{
    // ecranDiplome compares with "diplome" alone; another value, even an empty one, opens the
    // certificates' screen.
    QString ecran;   // "diplome" or "atestat"
    // With dinRand false this is the object name of a QToolButton in the bar; with dinRand true it
    // is the action name handed to apasaActiune for the chosen row.
    QString deschide;
    bool dinRand = false;
    QString nume;    // the row's last name; the first row when empty
    QString dialog;
    // Object name of the line edit. The part after the first underscore is the key in the saved
    // JSON, so "camp_loc_judet" is sent as "loc_judet".
    QString camp;
    QString salveaza;
    QString cerere;  // the stand-in's action the save sends
};

// The first member of a pair is both the data row's tag and the key editorDiplome searches by.
// Tests also write some of these names out, such as "diploma, Manual", so renaming one here means
// renaming it there.
const QList<std::pair<const char *, EditorDiplome>> &editoriDiplome()
{
    static const QList<std::pair<const char *, EditorDiplome>> e{
        {"BAC common data",
         {u"diplome"_s, u"dateComune"_s, false, {}, u"dialogDateComune"_s, u"comun_nume_director"_s,
          u"salveazaDateComune"_s, u"template_set"_s}},
        {"certificates' common data",
         {u"atestat"_s, u"dateComuneAtestat"_s, false, {}, u"dialogDateComuneAtestat"_s, u"comun_dobandind"_s,
          u"salveazaDateComuneAtestat"_s, u"template_set"_s}},
        {"diploma, Manual",
         {u"diplome"_s, u"manual"_s, true, u"Popa"_s, u"dialogFormular"_s, u"camp_prenume_tata"_s, u"salveazaDialog"_s,
          u"update"_s}},
        {"diploma, Din Excel",
         {u"diplome"_s, u"dinExcel"_s, true, u"Georgescu"_s, u"dialogFormular"_s, u"camp_clasa"_s, u"salveazaDialog"_s,
          u"update"_s}},
        {"diploma, all fields",
         {u"diplome"_s, u"toateCampurile"_s, true, u"Popa"_s, u"dialogCampuri"_s, u"camp_loc_judet"_s, u"salveazaDialog"_s,
          u"update"_s}},
        {"certificate, all fields",
         {u"atestat"_s, u"toateCampurileAtestat"_s, true, {}, u"dialogCampuri"_s, u"camp_nume"_s, u"salveazaDialog"_s,
          u"update"_s}},
    };
    return e;
}

// A name that is not in the table gives a default EditorDiplome with empty strings, not an error,
// so a misspelt name shows up later as a dialog that does not open.
EditorDiplome editorDiplome(const QString &rand)
{
    for (const auto &[nume, e] : editoriDiplome())
        if (rand == QLatin1String(nume))
            return e;
    return {};
}

// Types at the end of a field, as a person does.
void scrieLaSfarsit(QLineEdit *camp, const QString &text)
{
    // The click places the caret wherever it lands, so End moves it behind the existing text.
    // anUntouchedDialogClosesAtOnce depends on this: its Backspace must remove the letter just
    // typed and nothing else.
    garda_test::clicInCamp(camp);
    QTest::keyClick(camp, Qt::Key_End);
    QTest::keyClicks(camp, text);
}

} // namespace

class TstDiplomeGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // The caller owns the screen and must keep it while the dialog is in use, since the dialog is
    // searched for beneath it.
    static std::unique_ptr<EcranListaOverprint> ecranDiplome(const QString &nume)
    {
        std::unique_ptr<EcranListaOverprint> ecran;
        if (nume == u"diplome")
            ecran = std::make_unique<DiplomeBacScreen>();
        else
            ecran = std::make_unique<AtestatProfesionalScreen>();
        ecran->resize(1200, 720);
        ecran->show();
        // Active before a dialog opens over it, so that it does not take the activation back.
        ecran->activateWindow();
        // The result is dropped on purpose: a screen that does not become active is no failure
        // here, because deschideEditor does its own wait on the dialog.
        static_cast<void>(QTest::qWaitForWindowActive(ecran.get()));
        return ecran;
    }

    // The editor's dialog; the placed fields' one holds the general average, empty.
    QDialog *deschideCuMedia(EcranListaOverprint *ecran, const EditorDiplome &e)
    {
        // The fault has to be in place before the dialog opens and asks for its fields. Its "col"
        // value media_generala is what the tests then find as camp_media_generala. The comparison
        // is with the whole name, so toateCampurileAtestat gets no fault.
        if (e.deschide == u"toateCampurile")
            m_demo.server.injectFault(
                u"campuri_diploma"_s,
                fault(200, R"({"success":true,"data":{"campuri":[{"col":"media_generala","eticheta":"Media generală",
                              "valoare":"","grup":"Rezultate & competențe","gol":true}]}})"));
        return deschideEditor(ecran, e);
    }

    // Opens the editor's dialog and gives it the focus.
    static QDialog *deschideEditor(EcranListaOverprint *ecran, const EditorDiplome &e)
    {
        // The rows arrive after the screen is shown. Failures here are reported as nullptr, which
        // the tests turn into a failed QVERIFY at their own line.
        if (!QTest::qWaitFor([ecran] { return ecran->lista()->model()->rowCount() > 0; }, 5000))
            return nullptr;
        if (e.dinRand) {
            // Without a match the first row stays chosen; with several records of the same name
            // the last one wins, as the loop does not stop. The index in filtrate() is used
            // directly as the list's row, so the two must keep the same order.
            int rand = 0;
            const QList<QJsonObject> f = ecran->filtrate();
            for (qsizetype i = 0; i < f.size(); ++i)
                if (f.at(i).value(u"nume"_s).toString() == e.nume)
                    rand = static_cast<int>(i);
            if (!lista_fixture::apasaActiune(ecran->lista(), rand, e.deschide))
                return nullptr;
        } else {
            QTest::mouseClick(ecran->findChild<QToolButton *>(e.deschide), Qt::LeftButton);
        }
        auto *d = test_fixture::dialogDeschis(ecran, e.dialog);
        if (!d)
            return nullptr;
        d->activateWindow();
        // The tests send keys and check the focus, so a dialog that does not become active counts
        // as not opened.
        return QTest::qWaitForWindowActive(d) ? d : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(diplome_test::pregateste());
        QCOMPARE(diplome_test::importaDemo().size(), 4);
    }
    void init()
    {
        // A failed check leaves its test at once, perhaps with a fault still injected. Clearing
        // here, not at the end of a test, keeps that from reaching the next one.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void aChangedDialogAsksBeforeClosing_data()
    {
        // The column carries the editor's name and not the whole description; the test looks the
        // rest up with editorDiplome.
        QTest::addColumn<QString>("editor");
        for (const auto &[nume, e] : editoriDiplome())
            QTest::newRow(nume) << QString::fromLatin1(nume);
    }
    // Esc on a changed dialog asks: "Rămâi" keeps it with what was typed; the title bar's close
    // asks again, and "Salvează" there saves through the dialog's own save, which closes it.
    void aChangedDialogAsksBeforeClosing()
    {
        QFETCH(QString, editor);
        const EditorDiplome e = editorDiplome(editor);
        auto ecran = ecranDiplome(e.ecran);
        // A QPointer, because closing may delete the dialog. The later waits accept both outcomes:
        // the pointer is null or the dialog is hidden.
        QPointer<QDialog> d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(e.camp);
        QVERIFY(camp);
        scrieLaSfarsit(camp, u" Ionescu"_s);
        // Read back from the field, since the typed text was added to whatever the record already
        // held.
        const QString scris = camp->text();

        QTest::keyClick(camp, Qt::Key_Escape);
        QTRY_VERIFY(garda_test::intrebare());
        QVERIFY(d->isVisible());
        garda_test::raspunde(u"ramaiPePagina"_s);
        QTRY_VERIFY(!garda_test::intrebare());
        QVERIFY(d && d->isVisible());
        QCOMPARE(camp->text(), scris);

        d->close();
        QTRY_VERIFY(garda_test::intrebare());
        QVERIFY(d->isVisible());
        // Counted before the answer, so the save seen later can come from "Salvează" in the
        // question and not from Esc or from the close itself.
        QCOMPARE(m_demo.server.count(e.cerere), 0);
        garda_test::raspunde(u"salveazaSiPleaca"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(e.cerere), 1);
        const QJsonObject trimis = m_demo.server.last(e.cerere).json.toObject();
        // Some bodies hold the values under "date" and others at the top level; both forms are
        // read.
        const QJsonObject date = trimis.contains(u"date"_s) ? trimis.value(u"date"_s).toObject() : trimis;
        // In "comun_nume_director" the first underscore is at index 5, so mid(6) gives the key
        // "nume_director". The value is compared trimmed, as the dialog sends it.
        QCOMPARE(date.value(e.camp.mid(e.camp.indexOf(u'_') + 1)).toString(), scris.trimmed());
    }

    void anUntouchedDialogClosesAtOnce_data() { aChangedDialogAsksBeforeClosing_data(); }
    // Nothing typed, or a change taken back: Esc closes without a question and sends nothing.
    void anUntouchedDialogClosesAtOnce()
    {
        QFETCH(QString, editor);
        const EditorDiplome e = editorDiplome(editor);
        auto ecran = ecranDiplome(e.ecran);
        QPointer<QDialog> d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(e.camp);
        // The text ends up equal to the original although the field was edited, so this passes if
        // the dialog compares values and fails if it merely remembers that a key was pressed.
        scrieLaSfarsit(camp, u"x"_s);
        QTest::keyClick(camp, Qt::Key_Backspace);
        QTest::keyClick(camp, Qt::Key_Escape);
        // The closing is waited for first. Checked straight after Esc, the absence of a question
        // could mean that it had not appeared yet.
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!garda_test::intrebare());
        QCOMPARE(m_demo.server.count(e.cerere), 0);
    }

    // A date picked is a change too; "Ieși fără salvare" closes and sends nothing.
    void aPickedDateIsAChange()
    {
        auto ecran = ecranDiplome(u"diplome"_s);
        const EditorDiplome e = editorDiplome(u"diploma, Manual"_s);
        QPointer<QDialog> d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        // The date is changed through this button and no line edit is touched, so the dialog must
        // notice changes from both kinds of control. It has to be visible for the click to count.
        auto *sterge = d->findChild<QToolButton *>(u"stergeData_data_eliberarii"_s);
        QVERIFY(sterge && sterge->isVisibleTo(d));
        QTest::mouseClick(sterge, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(garda_test::intrebare());
        garda_test::raspunde(u"iesiFaraSalvare"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(u"update"_s), 0);
    }

    void aWrongValueIsMarkedAndNotSaved_data()
    {
        // The values in a row follow the order editor, camp, scris, motiv, corect. An empty motiv
        // marks a value that must be accepted, and corect is then unused.
        garda_test::coloaneGresit();
        QTest::newRow("a grade with the letter O") << u"diploma, Din Excel"_s << u"camp_nota_ec"_s << u"1O"_s
                                                   << u"Nota Ec: „1O” nu este o notă: are cifre amestecate cu litere."_s
                                                   << u"10"_s;
        QTest::newRow("the average with a letter") << u"diploma, Din Excel"_s << u"camp_media_generala"_s << u"9,5x"_s
                                                   << u"Media generală (cifră): „9,5x” nu este o notă: are cifre "
                                                      u"amestecate cu litere."_s
                                                   << u"9,42"_s;
        QTest::newRow("the diploma's number") << u"diploma, Manual"_s << u"camp_numar_diploma"_s << u"00I2345"_s
                                              << u"Numărul diplomei: „00I2345” nu este un număr: are cifre amestecate "
                                                 u"cu litere."_s
                                              << u"0012345"_s;
        // The corrected average is written with a point here and with a comma in the row for
        // "9,5x"; both must save.
        QTest::newRow("a placed average") << u"diploma, all fields"_s << u"camp_media_generala"_s << u"9.4O"_s
                                          << u"Media generală: „9.4O” nu este o notă: are cifre amestecate cu litere."_s
                                          << u"9.40"_s;
        QTest::newRow("the exam's year") << u"certificates' common data"_s << u"comun_an_examen"_s << u"2G"_s
                                         << u"Anul examenului (ex: 26): „2G” nu este un număr: are cifre amestecate "
                                            u"cu litere."_s
                                         << u"26"_s;
        // the words the ministry's export writes where there is no figure
        QTest::newRow("a grade of an absent pupil") << u"diploma, Din Excel"_s << u"camp_nota_ec"_s << u"Absent"_s
                                                    << QString() << QString();
        QTest::newRow("no diploma number yet") << u"diploma, Manual"_s << u"camp_numar_diploma"_s << u"-"_s
                                               << QString() << QString();
        QTest::newRow("a placed average as a word") << u"diploma, all fields"_s << u"camp_media_generala"_s << u"R"_s
                                                    << QString() << QString();
        QTest::newRow("the certificates' exam year as a dash")
            << u"certificates' common data"_s << u"comun_an_examen"_s << u"  -  "_s << QString() << QString();
    }
    // A mistyped figure shows beside its field at once; "Salvează" names it, puts the focus
    // there and sends nothing; put right, it saves. A word is marked nowhere and saved as typed
    // (trimmed).
    void aWrongValueIsMarkedAndNotSaved()
    {
        QFETCH(QString, editor);
        QFETCH(QString, camp);
        QFETCH(QString, scris);
        QFETCH(QString, motiv);
        QFETCH(QString, corect);
        const EditorDiplome e = editorDiplome(editor);
        auto ecran = ecranDiplome(e.ecran);
        QPointer<QDialog> d = deschideCuMedia(ecran.get(), e);
        QVERIFY(d);
        auto *c = d->findChild<QLineEdit *>(camp);
        QVERIFY(c);
        if (motiv.isEmpty()) {
            garda_test::scrieInLoc(c, scris);
            auto *mesaj = d->findChild<QLabel *>(camp + u"_eroare"_s);
            // The message label is named after the field with "_eroare" added. It may be absent or
            // merely hidden; either means that the field is not marked.
            QVERIFY(!mesaj || !mesaj->isVisible());
            QTest::mouseClick(d->findChild<QPushButton *>(e.salveaza), Qt::LeftButton);
            QTRY_VERIFY(!d || !d->isVisible());
            QCOMPARE(m_demo.server.count(e.cerere), 1);
            QJsonObject corp = m_demo.server.last(e.cerere).json.toObject();
            if (corp.value(u"date"_s).isObject())
                corp = corp.value(u"date"_s).toObject();
            // For the row typed as "  -  " the expected value is "-".
            QCOMPARE(corp.value(camp.mid(camp.indexOf(u'_') + 1)).toString(), scris.trimmed());
            return;
        }
        garda_test::scrieGresit(d, c, scris, motiv, {e.salveaza});
        // A failed check inside scrieGresit returns from that helper alone, so the test has to
        // stop itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.count(e.cerere), 0);

        garda_test::scrieInLoc(c, corect);
        QVERIFY(!d->findChild<QLabel *>(camp + u"_eroare"_s)->isVisible());
        QTest::mouseClick(d->findChild<QPushButton *>(e.salveaza), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        // The count covers the whole test: the refused press sent nothing, so the one request
        // belongs to the corrected value.
        QCOMPARE(m_demo.server.count(e.cerere), 1);
    }

    // After a refused save the focus is back on "Salvează", where the user was: Space there saves
    // again and clears no date.
    void spaceAfterARefusedSaveClearsNothing()
    {
        auto ecran = ecranDiplome(u"diplome"_s);
        QPointer<QDialog> d = deschideEditor(ecran.get(), editorDiplome(u"diploma, Manual"_s));
        QVERIFY(d);
        auto *data = d->findChild<QPushButton *>(u"data_data_eliberarii"_s);
        // The starting point for the last check: the date is shown as 14.07.2025 and must be sent
        // as 2025-07-14.
        QCOMPARE(data->text(), u"Data eliberării: 14.07.2025"_s);
        scrieLaSfarsit(d->findChild<QLineEdit *>(u"camp_examen_d"_s), u"ECDL"_s);
        // The refusal is in the body, with HTTP status 200, so the dialog has to read "success"
        // and not rely on the status.
        m_demo.server.injectFault(u"update"_s, fault(200, R"({"success":false,"message":"Diploma este blocată."})"));
        auto *salveaza = d->findChild<QPushButton *>(u"salveazaDialog"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_COMPARE(qobject_cast<DialogDateOverprint *>(d.data())->eroare(), u"Diploma este blocată."_s);
        QTRY_COMPARE(d->focusWidget(), salveaza);
        m_demo.server.clearFaults();
        // The key goes to whatever holds the focus, not to salveaza by name. Had the focus landed
        // on the date's clearing button, this press would empty the date and the last comparison
        // would fail.
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!d || !d->isVisible());
        // One request was refused and one was accepted.
        QCOMPARE(m_demo.server.count(u"update"_s), 2);
        QCOMPARE(m_demo.server.last(u"update"_s).json.toObject().value(u"data_eliberarii"_s).toString(), u"2025-07-14"_s);
    }
};

QTEST_MAIN(TstDiplomeGarda)
#include "tst_diplome_garda.moc"
