#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "screens/foi_matricole/template_editor_dialog.h"
#include "screens/foi_matricole/template_manager_screen.h"
#include "fm_test_util.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

} // namespace

// Qt Test runs the slots in the order they are declared, and nothing here puts the stored
// templates back. The fixed counts (3 rows in listsTheUnitsTemplates, 4 after the copy in
// duplicateCreatesANewTemplate) therefore hold because no earlier slot saves a template. A new
// test that saves one belongs after those two, and later tests should compare with a count taken
// just before, as theEditorWaitsForItsSave does.
class TstTemplateManagerScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo; // before anything reaches ApiService::instance()
    // Declared after m_demo, so that even without cleanup() the screen would be destroyed before
    // the server it talks to.
    std::unique_ptr<TemplateManagerScreen> m_ecran;

    demo::DemoServer &server() { return m_demo.server; }
    // Searches the whole tree under the screen, dialogs included. A missing name is printed before
    // null is returned, so a failure in the caller can be traced to the object name it asked for.
    template<typename W = QWidget>
    W *gaseste(const QString &nume)
    {
        W *w = m_ecran->findChild<W *>(nume);
        if (!w)
            qWarning("lipsește %s", qPrintable(nume));
        return w;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    QTableWidget *tabel() { return gaseste<QTableWidget>(u"tabelTemplates"_s); }
    // The tests poll this right after a click, which counts on the click having put the list into
    // its loading state before it returns. Otherwise the old rows would be read as the new ones.
    bool incarcat() { return !m_ecran->lista().state().loading; }
    // Finds a row by the exact text of column 1, the template's name, and gives -1 when no row has
    // it. Rows are looked up again after every reload, because a save or a delete can shift them.
    int randul(const QString &denumire)
    {
        for (int r = 0; r < tabel()->rowCount(); ++r)
            if (tabel()->item(r, 1)->text() == denumire)
                return r;
        return -1;
    }
    // A click on the row's painted button.
    bool apasa(int rand, const QString &cheie) { return lista_fixture::apasaInTabel(tabel(), rand, cheie, 0); }
    // Waits for the editor, since for an edit or a copy it opens after the template has been read
    // from the server. It gives null when none appears in time, so callers check the result before
    // using it.
    TemplateEditorDialog *dialog()
    {
        TemplateEditorDialog *d = nullptr;
        // On failure QTRY_VERIFY expands to a bare return, which does not compile in a function
        // that returns a pointer. The lambda takes that return; the failure is still recorded, and
        // d stays null.
        [&] { QTRY_VERIFY((d = m_ecran->findChild<TemplateEditorDialog *>()) != nullptr); }();
        return d;
    }
    QString textDialog(TemplateEditorDialog *d, const QString &nume) { return d->findChild<QLabel *>(nume)->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the standard paths to test locations, so the run leaves the user's own settings
        // and files alone.
        QStandardPaths::setTestModeEnabled(true);
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        // Requests and faults are cleared before the screen is built, because the screen reads its
        // list as it opens. That first fm_template_lista request then counts as this test's own.
        server().clearRequests();
        server().clearFaults();
        m_ecran = std::make_unique<TemplateManagerScreen>();
        m_ecran->resize(1100, 700);
        m_ecran->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ecran.get()));
        // Every test may assume a filled table, since the first load has ended by here.
        QTRY_VERIFY(incarcat());
    }
    // Destroys the screen together with any editor or confirmation still open under it, so the
    // next test's findChild cannot meet an old dialog.
    void cleanup() { m_ecran.reset(); }

    void listsTheUnitsTemplates()
    {
        saveScreenshot(m_ecran.get(), u"template_manager"_s);
        QCOMPARE(tabel()->rowCount(), 3);
        const int r = randul(u"Gimnaziu — plan-cadru"_s);
        QVERIFY(r >= 0);
        QCOMPARE(tabel()->item(r, 3)->text(), u"7"_s);
        QCOMPARE(tabel()->item(r, 4)->text(), u"10.09.2025 12:00"_s);
        QCOMPARE(tabel()->item(r, 2)->text(), u"Gimnazial"_s);
        QCOMPARE(lista_fixture::butoaneTabel(tabel(), r), (QStringList{u"editeaza"_s, u"duplica"_s, u"sterge"_s}));
        // No cell widget in the button and level columns: both are painted by the table, which is
        // why buttons are pressed through apasa() and not found as children.
        QVERIFY(!tabel()->cellWidget(r, 0) && !tabel()->cellWidget(r, 2));
        // With no level chosen the parameter is left out of the query, not sent empty.
        QVERIFY(!server().last(u"fm_template_lista"_s).query.hasQueryItem(u"nivel"_s));
        click(gaseste(u"filtru_lic"_s));
        QTRY_VERIFY(incarcat());
        QCOMPARE(tabel()->rowCount(), 1);
        QCOMPARE(server().last(u"fm_template_lista"_s).query.queryItemValue(u"nivel"_s), u"lic"_s);
        // The count is taken before the second click on the same chip. An equal count afterwards
        // shows that no new read was sent.
        const int cereri = fm_test::cereri(server(), u"fm_template_lista"_s);
        click(gaseste(u"filtru_lic"_s)); // the selected chip changes nothing
        QVERIFY(gaseste<QPushButton>(u"filtru_lic"_s)->isChecked());
        QCOMPARE(fm_test::cereri(server(), u"fm_template_lista"_s), cereri);
        // A combined template can be listed, but the filter row offers no chip for that level.
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"filtru_combinat"_s));
    }

    // By keys: Enter edits the keyboard's row, the menu key offers its three buttons.
    void rowsByKeys()
    {
        // Runs on the keyboard alone: the current cell decides which template Enter edits and
        // which row the menu key serves.
        QTableWidget *t = tabel();
        const int r = randul(u"Gimnaziu — plan-cadru"_s);
        QVERIFY(r >= 0);
        t->setFocus();
        t->setCurrentCell(r, 1);
        QTest::keyClick(t, Qt::Key_Return);
        TemplateEditorDialog *d = dialog();
        QVERIFY(d);
        QCOMPARE(textDialog(d, u"titluDialog"_s), u"Editează template de discipline"_s);
        d->reject();
        // Waits until the dialog is deleted, not merely hidden, because findChild would still
        // return a hidden one.
        QTRY_VERIFY(!m_ecran->findChild<TemplateEditorDialog *>());
        // The offscreen platform gives the window its focus back only when asked.
        QApplication::setActiveWindow(m_ecran.get());
        t->setFocus();
        QTRY_VERIFY(t->hasFocus());
        t->setCurrentCell(r, 1);
        // The helper presses the menu key and returns the open menu with the texts of its entries,
        // so the entries and their order are compared in one step.
        auto [meniu, texte] = lista_fixture::meniuLaTasta(t);
        QVERIFY(meniu);
        QCOMPARE(texte, (QStringList{u"Editează"_s, u"Duplică (creează unul nou cu aceleași discipline)"_s, u"Șterge"_s}));
        QTest::keyClick(meniu, Qt::Key_Escape);
        // An open popup would take the keys and clicks sent next, so the test ends only once it is
        // gone.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void emptyTexts()
    {
        // The empty list comes from an injected reply, so the demo templates stay stored. The
        // fault is injected again before the second read, since one fault answers one request.
        server().injectFault(u"fm_template_lista"_s, fault(200, R"({"success":true,"data":{"templates":[]}})"));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(incarcat());
        QCOMPARE(gaseste<QLabel>(u"textGol"_s)->text(), u"Nu ai creat încă niciun template."_s);
        server().injectFault(u"fm_template_lista"_s, fault(200, R"({"success":true,"data":{"templates":[]}})"));
        click(gaseste(u"filtru_lic"_s));
        QTRY_VERIFY(incarcat());
        // With a filter on, the empty text names the level instead of saying that nothing was ever
        // created.
        QCOMPARE(gaseste<QLabel>(u"textGol"_s)->text(), u"Niciun template pentru nivel Liceal."_s);
        server().injectFault(u"fm_template_lista"_s, fault(500, R"({"message":"x"})"));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(incarcat());
        // Just the prefix is compared, as what follows depends on how the HTTP error is put into
        // words.
        QVERIFY(gaseste<QLabel>(u"eroareTemplates"_s)->text().startsWith(u"Eroare încărcare templates: "_s));
    }

    void duplicateCreatesANewTemplate()
    {
        // The copy is made in the editor: the source template is read, its level and six
        // disciplines fill a new form, and nothing is stored until Save.
        const int r = randul(u"Liceu — real"_s);
        QVERIFY(apasa(r, u"duplica"_s));
        TemplateEditorDialog *d = dialog();
        QVERIFY(d);
        QCOMPARE(textDialog(d, u"titluDialog"_s), u"Adaugă template de discipline"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Liceu — real (copie)"_s);
        QCOMPARE(d->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Creează template"_s);
        QVERIFY(d->findChild<QPushButton *>(u"nivel_lic"_s)->isChecked());
        QCOMPARE(d->randuri().size(), 6);
        click(d->findChild<QPushButton *>(u"salveaza"_s));
        QTRY_VERIFY(!m_ecran->findChild<TemplateEditorDialog *>());
        const QJsonObject body = server().last(u"fm_template_salveaza"_s).json.toObject();
        // Without id_template the save creates a new template. An id carried over from the source
        // would turn the copy into an edit of the original.
        QVERIFY(!body.contains(u"id_template"_s));
        QCOMPARE(body.value(u"nivel"_s).toString(), u"lic"_s);
        QTRY_COMPARE(tabel()->rowCount(), 4);
        // The original must still be listed beside its copy.
        QVERIFY(randul(u"Liceu — real"_s) >= 0);
        QVERIFY(randul(u"Liceu — real (copie)"_s) >= 0);
    }

    // While the stand-in holds a template's save, Esc and the close button leave the editor
    // open; a success closes it and lists the copy, a refusal or an HTTP error keeps the name
    // typed under the error.
    void theEditorWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // The helper adds the rows for both columns, so their names, types and order have to match
        // what it writes. The test fetches just raspuns; the dialog column labels the row.
        test_fixture::randuriSalvare(u"template editor"_s);
    }
    void theEditorWaitsForItsSave()
    {
        QFETCH(int, raspuns);
        const auto r = test_fixture::Raspuns(raspuns);
        QVERIFY(apasa(randul(u"Liceu — real"_s), u"duplica"_s));
        // A QPointer, because a successful save closes and may delete the dialog while the test
        // still looks at it.
        QPointer<TemplateEditorDialog> d = dialog();
        QVERIFY(d);
        auto *denumire = d->findChild<QLineEdit *>(u"denumire"_s);
        // The reply's number goes into the name, so raspuns 1 gives "Liceu copie 1". Each data row
        // then looks for a name that no other row could have stored.
        const QString nume = u"Liceu copie %1"_s.arg(raspuns);
        test_fixture::tasteaza(denumire, nume);
        // All three replies are held for 400 ms, which leaves time to try Esc and the close button
        // during the save. The accepted case still has to store the template, as the row count is
        // expected to grow by one.
        server().injectFault(u"fm_template_salveaza"_s,
                             r == test_fixture::Raspuns::Acceptat ? test_fixture::raspunsLent(400)
                             : r == test_fixture::Raspuns::Refuzat
                                 ? fault(200, R"({"success":false,"message":"Denumire folosită."})", 400)
                                 : fault(500, R"({"success":false,"message":"Eroare internă"})", 400));
        const int randuri = tabel()->rowCount();
        click(d->findChild<QPushButton *>(u"salveaza"_s));
        // The hold is tested only after the request has reached the server. The count starts at
        // zero, since init() cleared the requests.
        QTRY_COMPARE(fm_test::cereri(server(), u"fm_template_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(d, denumire);
        // A failed check inside the helper returns from the helper alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(server());
        if (r == test_fixture::Raspuns::Acceptat) {
            // The pointer is tested first: once the dialog is deleted, d is null and isVisible()
            // is not called.
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_COMPARE(tabel()->rowCount(), randuri + 1);
            QVERIFY(randul(nume) >= 0);
            return;
        }
        // Save being enabled again marks the end of the failed attempt; the checks below would
        // mean little while the reply is still on its way.
        QTRY_VERIFY(d->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QVERIFY(d->isVisible());
        if (r == test_fixture::Raspuns::Refuzat)
            QVERIFY(test_fixture::textAfisat(d, u"Denumire folosită."_s));
        QCOMPARE(denumire->text(), nume);
        QCOMPARE(tabel()->rowCount(), randuri);
        d->reject();
    }

    // A template that cannot be read opens no dialog, for editing or for a copy.
    void unreadableTemplateOpensNoDialog_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("edit") << u"editeaza"_s << u"Eroare încărcare template: Template indisponibil"_s;
        QTest::newRow("copy") << u"duplica"_s << u"Eroare clonare: Template indisponibil"_s;
    }
    void unreadableTemplateOpensNoDialog()
    {
        QFETCH(QString, buton);
        QFETCH(QString, mesaj);
        server().injectFault(u"fm_template_obtine"_s,
                             fault(200, R"({"success":false,"message":"Template indisponibil"})"));
        QVERIFY(apasa(randul(u"Liceu — real"_s), buton));
        // The notice is awaited first, because it proves that the refused read has been answered.
        // Looking for a dialog any earlier would pass simply because nothing had happened yet.
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get()).contains(mesaj));
        QVERIFY(!m_ecran->findChild<TemplateEditorDialog *>());
        QCOMPARE(fm_test::cereri(server(), u"fm_template_salveaza"_s), 0);
    }

    void combinedTemplateIsSavedAsCombinat()
    {
        // Created through the API and not in the dialog, whose three level chips include none for
        // the combined level. The reply's id is kept to compare with the later save.
        const QJsonObject creat = await(ApiService::instance().fmTemplateSalveaza(QJsonObject{
            {u"denumire"_s, u"I-VIII comun"_s},
            {u"nivel"_s, u"combinat"_s},
            {u"discipline"_s, QJsonArray{QJsonObject{{u"ordine"_s, 1}, {u"disciplina"_s, u"Română"_s}}}}}));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(incarcat() && randul(u"I-VIII comun"_s) >= 0);
        QVERIFY(apasa(randul(u"I-VIII comun"_s), u"editeaza"_s));
        TemplateEditorDialog *d = dialog();
        QVERIFY(d);
        QCOMPARE(textDialog(d, u"titluDialog"_s), u"Editează template de discipline"_s);
        for (const QString &chip : {u"nivel_primar"_s, u"nivel_gim"_s, u"nivel_lic"_s})
            QVERIFY(!d->findChild<QPushButton *>(chip)->isChecked());
        click(d->findChild<QPushButton *>(u"salveaza"_s));
        QTRY_VERIFY(!m_ecran->findChild<TemplateEditorDialog *>());
        const QJsonObject body = server().last(u"fm_template_salveaza"_s).json.toObject();
        // No chip was checked, yet the save must send the level the template came with; the same
        // id shows that it updates that template and does not add another.
        QCOMPARE(body.value(u"nivel"_s).toString(), u"combinat"_s);
        QCOMPARE(body.value(u"id_template"_s).toInt(), creat.value(u"id_template"_s).toInt());
    }

    void dialogChecksAndRows()
    {
        click(gaseste(u"adaugaTemplate"_s));
        TemplateEditorDialog *d = dialog();
        QVERIFY(d);
        QVERIFY(d->findChild<QPushButton *>(u"nivel_lic"_s)->isChecked());
        QCOMPARE(d->randuri(), QStringList{QString()});
        // The sole row cannot be deleted, so the form always keeps a row to type in. After three
        // more are added, all four can go.
        QVERIFY(!d->findChild<QToolButton *>(u"stergeDisciplina"_s)->isEnabled());
        auto *adauga = d->findChild<QPushButton *>(u"adaugaDisciplina"_s);
        click(adauga);
        click(adauga);
        click(adauga);
        for (QToolButton *b : d->findChildren<QToolButton *>(u"stergeDisciplina"_s))
            QVERIFY(b->isEnabled());
        test_fixture::tasteaza(d->rand(0), u"Română"_s);
        // Row 1 is left blank and Istorie gets spaces around it, which prepares the later checks:
        // the form keeps both as typed, while the request drops the blank row and trims the name.
        test_fixture::tasteaza(d->rand(2), u" Istorie "_s);
        test_fixture::tasteaza(d->rand(3), u"Geografie"_s);
        QCOMPARE(textDialog(d, u"numarDiscipline"_s), u"4 discipline"_s); // blank rows count
        auto *salveaza = d->findChild<QPushButton *>(u"salveaza"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u"   "_s);
        click(salveaza);
        QCOMPARE(textDialog(d, u"eroare"_s), u"Denumire obligatorie."_s);
        QVERIFY(d->findChild<QLabel *>(u"eroare"_s)->isVisible());
        QVERIFY(d->findChild<QLabel *>(u"semnEroare"_s)->isVisible()); // the box is led by its icon
        // A name made of blanks is refused in the dialog itself, before any request is sent.
        QCOMPARE(fm_test::cereri(server(), u"fm_template_salveaza"_s), 0);

        // The first of four rows dragged to just after the third.
        QTest::qWait(100); // the rows' layout settles first
        QLineEdit *primul = d->rand(0);
        QWidget *maner = d->maner(0);
        QWidget *alTreilea = d->rand(2)->parentWidget();
        // Press and release both go to the handle of the first row, so the target is turned into
        // that handle's coordinates. Two pixels above the third row's bottom edge lies in its
        // lower part, which means "after it".
        const QPoint tinta = maner->mapFromGlobal(alTreilea->mapToGlobal(QPoint(5, alTreilea->height() - 2)));
        QTest::mousePress(maner, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(maner, Qt::LeftButton, {}, tinta);
        QCOMPARE(d->randuri(), (QStringList{QString(), u" Istorie "_s, u"Română"_s, u"Geografie"_s}));
        // The very same field now stands at index 2: the drag moves the row's widget and does not
        // copy its text into another.
        QCOMPARE(d->rand(2), primul);

        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"denumire"_s), u" Clasa 12 științe umane "_s);
        click(d->findChild<QPushButton *>(u"nivel_gim"_s));
        server().injectFault(u"fm_template_salveaza"_s,
                             fault(422, R"({"success":false,"message":"Există deja un template cu acest nume."})"));
        click(salveaza);
        QTRY_COMPARE(textDialog(d, u"eroare"_s), u"Există deja un template cu acest nume."_s);
        QVERIFY(salveaza->isEnabled());
        QVERIFY(d->findChild<QPushButton *>(u"renunta"_s)->isEnabled());
        QCOMPARE(d->randuri().size(), 4);
        const QJsonObject refuzat = server().last(u"fm_template_salveaza"_s).json.toObject();
        const QJsonArray discipline = refuzat.value(u"discipline"_s).toArray();
        // Four rows, one blank, give three disciplines, numbered 1, 2, 3 in their new order with
        // no gap where the blank row stood.
        QCOMPARE(discipline.size(), 3);
        QCOMPARE(discipline.at(0).toObject().value(u"disciplina"_s).toString(), u"Istorie"_s);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(discipline.at(i).toObject().value(u"ordine"_s).toInt(), i + 1);
        QCOMPARE(refuzat.value(u"denumire"_s).toString(), u"Clasa 12 științe umane"_s);
        QCOMPARE(refuzat.value(u"nivel"_s).toString(), u"gim"_s);

        server().clearFaults();
        // The fields are emptied but the four rows stay, so this covers a form that has rows and
        // still no discipline to send.
        for (int i = 0; i < 4; ++i)
            d->rand(i)->clear();
        click(salveaza);
        QCOMPARE(textDialog(d, u"eroare"_s), u"Adaugă măcar o disciplină."_s);
        click(d->findChild<QPushButton *>(u"renunta"_s));
        QTRY_VERIFY(!m_ecran->findChild<TemplateEditorDialog *>());
    }

    void deleteConfirmedOrNot()
    {
        // A template of its own is made for deletion, so the demo ones stay for other tests.
        await(ApiService::instance().fmTemplateSalveaza(QJsonObject{
            {u"denumire"_s, u"De șters"_s},
            {u"nivel"_s, u"primar"_s},
            {u"discipline"_s, QJsonArray{QJsonObject{{u"ordine"_s, 1}, {u"disciplina"_s, u"CLR"_s}}}}}));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(incarcat() && randul(u"De șters"_s) >= 0);

        server().injectFault(u"fm_template_sterge"_s, fault(200, R"({"success":false})"));
        QVERIFY(apasa(randul(u"De șters"_s), u"sterge"_s));
        QDialog *c = nullptr;
        QTRY_VERIFY((c = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QCOMPARE(c->findChild<QLabel *>(u"intrebare"_s)->text(), u"Sigur ștergi template-ul „De șters\"?"_s);
        click(c->findChild<QPushButton *>(u"confirmaStergere"_s));
        // The refusal carries no message, so the screen's own text is shown. Comparing the whole
        // list also proves that no other notice is on screen.
        QTRY_COMPARE(fm_test::snackuri(m_ecran.get()), QStringList{u"Ștergere eșuată"_s});
        QVERIFY(randul(u"De șters"_s) >= 0);

        server().clearFaults();
        QVERIFY(apasa(randul(u"De șters"_s), u"sterge"_s));
        // The confirmation is looked up anew, as the second click on the row's button opens a new
        // question.
        QTRY_VERIFY((c = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        click(c->findChild<QPushButton *>(u"confirmaStergere"_s));
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Template șters"_s));
        QTRY_VERIFY(incarcat() && randul(u"De șters"_s) < 0);
    }
};

// Supplies main() with a QApplication. The .moc line below is needed because a class with Q_OBJECT
// is defined in this source file, so its meta-object code has to be compiled here.
QTEST_MAIN(TstTemplateManagerScreen)
#include "tst_template_manager_screen.moc"
