/*
 * Drives the questionnaire screens of the demo app as a signed-in teacher would, by clicking real
 * widgets and then checking the state behind them. The slots share no local state: each signs in,
 * starts from the home tile and works through one area, namely creation, the library with its
 * editor, or launches. Screens load and route asynchronously, so nearly every action is followed
 * by a retrying wait on the top screen or its loading flag before the next widget is touched.
 * Steps within a slot depend on each other, since later ones look up titles, counts and rows that
 * earlier ones produced.
 */
#include "demo_walk.h"

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cadre/home_cadre_screen.h"
#include "widgets/progres_preview_screen.h"
#include "screens/chestionare/chestionar_detaliu_screen.h"
#include "screens/chestionare/creare_lansare_screen.h"
#include "screens/chestionare/rezultate_lansare_screen.h"
#include "screens/chestionare/teste_biblioteca_screen.h"
#include "screens/chestionare/teste_creare_screen.h"
#include "screens/chestionare/teste_discipline_screen.h"
#include "screens/chestionare/teste_lansare_screen.h"
#include "screens/chestionare/teste_pdf_preview_screen.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/diriginte/carnet_raport_screen.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/antet_grup_data.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test function of its own. The app under test, the top screen
// and helpers such as click and await are inherited from DemoWalk, so the slots hold only the
// scenario itself.
class TstWalkChestionare : public DemoWalk
{
    Q_OBJECT

private Q_SLOTS:
    // Adds a discipline with two chapters, then uses them in two questionnaires: one written by
    // hand and one drafted by AI. The order matters, because both forms pick "Istorie" from a
    // combo box that offers it only after the first part has saved it.
    void walkChestionare()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        // Captures home rather than asking top() for it, and is called three times in this slot,
        // each time with the home screen in front. The tile is found by its "titlu" property,
        // because all the tiles share one object name.
        const auto deschideChestionare = [this, home] {
            QWidget *tile = nullptr;
            for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == u"Chestionare")
                    tile = t;
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        };
        // Fills in and confirms the naming dialog, which serves both the discipline and its
        // chapters. It returns only once the dialog is gone from the top screen, so the next call
        // can't pick up the one just confirmed.
        const auto nume = [this](const QString &text) {
            auto *dialog = test_fixture::dialogDeschis(top(), u"dialogDenumire"_s);
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(u"denumire"_s)->setText(text);
            dialog->findChild<QAbstractButton *>(u"confirma"_s)->click();
            QTRY_VERIFY(!top()->findChild<QDialog *>(u"dialogDenumire"_s));
        };
        deschideChestionare();
        click(u"disciplineCapitole"_s);
        QTRY_COMPARE(top()->objectName(), u"testeDisciplineScreen"_s);
        auto *discipline = qobject_cast<TesteDisciplineScreen *>(top());
        QTRY_VERIFY(!discipline->stare().loading);
        QCOMPARE(w<QPushButton>(u"adaugaDisciplina"_s)->size(), QSize(56, 56));
        click(u"adaugaDisciplina"_s);
        nume(u"Istorie"_s);
        QTRY_VERIFY(!discipline->stare().loading && discipline->stare().discipline.size() == 3);
        // Counts the chapters of the last discipline in the list, which is the one just added.
        // While the screen is loading it gives -1, a value no expected count equals, so the
        // retrying comparison below keeps polling instead of accepting a half-loaded list. It must
        // be called afresh each time, as it reads the live state.
        const auto capitoleIstorie = [discipline] {
            const int id = discipline->stare().discipline.last().value(u"id"_s).toInt();
            return discipline->stare().loading ? -1 : discipline->stare().capitole.value(id).size();
        };
        qsizetype adaugate = 0;
        for (const QString &capitol : {u"Antichitatea"_s, u"Evul Mediu"_s}) {
            // The card is looked up again for each chapter, so no widget pointer is carried over
            // the reload that follows an addition.
            QWidget *card = nullptr;
            for (QWidget *c : discipline->findChildren<QWidget *>(u"cardDisciplina"_s))
                if (c->property("nume").toString() == u"Istorie")
                    card = c;
            QVERIFY(card);
            // Triggers the menu's action directly. The popup is never opened, so no menu event
            // loop can hold up the test.
            card->findChild<QToolButton *>(u"meniuDisciplina"_s)->menu()->findChild<QAction *>(u"add_cap"_s)->trigger();
            nume(capitol);
            ++adaugate;
            QTRY_COMPARE(capitoleIstorie(), adaugate);
        }
        saveScreenshot(m_app.face.get(), u"walk_chestionare_discipline"_s);
        routerProvider().pop();

        // A test by hand: the creation tab reads the disciplines when it opens.
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
        deschideChestionare();
        auto *creare = top()->findChild<TesteCreareScreen *>();
        QTRY_VERIFY(!creare->stare().loading);
        // Choosing an entry in code changes the index but does not emit activated, which Qt keeps
        // for a user's choice. The signal is therefore sent by hand, after the index is set, so
        // that a slot reading the combo box sees the new entry. A missing text gives index -1 and
        // fails here.
        const auto alege = [](QComboBox *combo, const QString &text) {
            const int index = combo->findText(text);
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        };
        alege(creare->findChild<QComboBox *>(u"disciplina"_s), u"Istorie"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        alege(creare->findChild<QComboBox *>(u"capitol"_s), u"Evul Mediu"_s);
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Evul Mediu — recapitulare"_s);
        // Tries to leave with the form filled in. The form has to survive the attempt, because the
        // next step presses the save button of this same creare.
        QVERIFY(intreabaLaPlecare(creare, [this] { click(u"inapoi"_s); }));
        creare->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);

        // Ten AI questions, one dropped, drafted again, saved as a satisfaction questionnaire.
        deschideChestionare();
        creare = top()->findChild<TesteCreareScreen *>();
        QTRY_VERIFY(!creare->stare().loading);
        alege(creare->findChild<QComboBox *>(u"disciplina"_s), u"Istorie"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        creare->findChild<QAbstractButton *>(u"tipSatisfactie"_s)->click();
        creare->findChild<QAbstractButton *>(u"modAi"_s)->click();
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Ora de istorie"_s);
        creare->findChild<QLineEdit *>(u"tema"_s)->setText(u"Ora de istorie"_s);
        creare->findChild<QAbstractButton *>(u"genereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        // The count goes from 10 to 9 with this deletion and must be back at 10 after the new
        // draft. Waiting for 9 first matters: otherwise the later wait for 10 could be met by the
        // old list, before anything was drafted again.
        creare->findChildren<QAbstractButton *>(u"stergeIntrebare"_s).first()->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 9);
        saveScreenshot(m_app.face.get(), u"walk_chestionare_ai"_s);
        creare->findChild<QAbstractButton *>(u"regenereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        creare->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
    }

    // Follows one questionnaire from the library into its editor, where a question, an option and
    // an image are added, then to the PDF preview, and finally out to a file and back in as an
    // import. The library screen stays beneath the editor, so its pointer is used again after the
    // editor is closed.
    void walkChestionareBiblioteca()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        // The opener installed above holds a reference to the local deschise. This guard is
        // declared after that list and so runs before it is destroyed, also when a failed check
        // returns from the slot early.
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Chestionare")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        top()->findChild<QTabWidget *>(u"taburiChestionare"_s)->setCurrentIndex(1);
        auto *biblioteca = top()->findChild<TesteBibliotecaScreen *>();
        QVERIFY(biblioteca);
        QTRY_VERIFY(!biblioteca->stare().loading);
        // One fake serves both the library and the editor, and both get its address, so its
        // answers form a single sequence across the two screens. Each answer has to be queued
        // before the action that asks for a file or a path.
        platform::FakeFileDialogs dialoguri;
        biblioteca->setFileDialogs(&dialoguri);
        biblioteca->findChild<QLineEdit *>(u"cautare"_s)->setText(u"arii"_s);
        biblioteca->findChild<QToolButton *>(u"filtre"_s)->click();
        for (QPushButton *c : biblioteca->findChildren<QPushButton *>(u"chip"_s))
            if (c->text() == u"Cu raspunsuri"_s)
                c->click();
        // The search text and the chip together must leave exactly one questionnaire. The later
        // steps address it simply as row 0, so a second match in the demo data would break more
        // than this line.
        QTRY_COMPARE(biblioteca->stare().afisate.size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca"_s);
        kit::ListaCarduri *chestionare = lista_fixture::lista(biblioteca, u"listaChestionare"_s);
        QCOMPARE(chestionare->model()->rowCount(), 1);
        lista_fixture::clic(chestionare, 0);
        QTRY_COMPARE(top()->objectName(), u"chestionarDetaliuScreen"_s);
        auto *editor = qobject_cast<ChestionarDetaliuScreen *>(top());
        editor->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!editor->stare().loading);

        // Looks under whatever screen is on top at the time of the call, so the pointer it returns
        // belongs to the dialog open now. That is why d is assigned again after each action that
        // opens one.
        const auto dialog = [this]() { return test_fixture::dialogDeschis(top(), u"dialogDetaliu"_s); };
        const auto confirma = [](QDialog *d) { d->findChild<QPushButton *>(u"confirma"_s)->click(); };
        const qsizetype intrebari = editor->stare().intrebari.size();
        // Under the program's own style sheet the floating button stays round.
        QCOMPARE(w<QPushButton>(u"adaugaIntrebare"_s)->size(), QSize(56, 56));
        click(u"adaugaIntrebare"_s);
        QDialog *d = dialog();
        QVERIFY(d);
        d->findChild<QPlainTextEdit *>(u"enunt"_s)->setPlainText(u"Cât este \\frac{1}{2} + x^2 pentru x = 1?"_s);
        // The mark is typed with a decimal comma, and the check after saving expects the number
        // 2.5, so this also covers the parsing of "2,5".
        d->findChild<QLineEdit *>(u"punctaj"_s)->setText(u"2,5"_s);
        QVERIFY(intreabaLaPlecare(d, [d] { QTest::keyClick(d, Qt::Key_Escape); }));
        confirma(d);
        QTRY_COMPARE(editor->stare().intrebari.size(), intrebari + 1);
        QCOMPARE(editor->stare().intrebari.last().punctaj_intrebare, 2.5);
        QTRY_VERIFY(!editor->stare().loading);
        // Each question brings its own button for adding an option. The new question is the last
        // in the state, and the last button found is taken to be its own. The wait for loading
        // just before lets the editor finish its reload first.
        editor->findChildren<QPushButton *>(u"adaugaOptiune"_s).last()->click();
        d = dialog();
        QVERIFY(d);
        d->findChild<QPlainTextEdit *>(u"eticheta"_s)->setPlainText(u"1,5"_s);
        d->findChild<QCheckBox *>(u"corecta"_s)->setChecked(true);
        confirma(d);
        QTRY_COMPARE(editor->stare().intrebari.last().optiuni.size(), 1);
        QTRY_VERIFY(!editor->stare().loading);

        // An image attached, replaced (asked first) and deleted.
        const int id = editor->stare().intrebari.last().id;
        // Replacing eight bytes by eight keeps the length at 120: the PNG signature followed by
        // 112 zero bytes. That is enough to begin like a PNG, though there is no picture data
        // behind it.
        QByteArray poza(120, '\0');
        poza.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        // Two picks are queued, a.png for the first upload and b.png for the replacement. The
        // later check that openAnswers is empty proves that both uploads really asked for a file.
        dialoguri.openAnswers << QList<platform::PickedFile>{{u"/tmp/a.png"_s, u"a.png"_s, poza}}
                              << QList<platform::PickedFile>{{u"/tmp/b.png"_s, u"b.png"_s, poza}};
        kit::ruleazaFundal(editor->_uploadImagineIntrebare(id, false));
        QTRY_VERIFY_WITH_TIMEOUT(!editor->stare().loading && editor->stare().intrebari.last().are_imagine, 20000);
        // Waited to its end: "loading" is still false between the file's pick and the upload,
        // and a delete sent then may reach the stand-in before the replacement.
        const auto inlocuita = std::make_shared<bool>(false);
        // The lambda captures nothing and takes the task and the flag as parameters, because a
        // coroutine keeps its parameters in its own frame, while captures would die with this
        // temporary lambda. The shared pointer keeps the flag valid for the coroutine even if the
        // slot returns early. The flag turns true only after the whole upload has finished.
        kit::ruleazaFundal([](QCoro::Task<> t, std::shared_ptr<bool> gata) -> QCoro::Task<> {
            co_await std::move(t);
            *gata = true;
        }(editor->_uploadImagineIntrebare(id, true), inlocuita));
        d = dialog();
        QVERIFY(d);
        confirma(d);
        QTRY_VERIFY_WITH_TIMEOUT(*inlocuita, 20000);
        QCOMPARE(dialoguri.openAnswers.size(), 0);
        QTRY_VERIFY(!editor->stare().loading);
        kit::ruleazaFundal(editor->_deleteImagineIntrebare(id));
        d = dialog();
        QVERIFY(d);
        confirma(d);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->stare().loading && !editor->stare().intrebari.last().are_imagine, 20000);
        saveScreenshot(m_app.face.get(), u"walk_chestionar_detaliu"_s);

        // The answer key with its formula and the SVG of the second question.
        click(u"previzualizarePdf"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ProgresPreviewScreen *>(top()), 30000);
        auto *preview = qobject_cast<ProgresPreviewScreen *>(top());
        QVERIFY(preview->pageCount() >= 2);
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_martor_preview"_s);
        // Saving hands the file to the opener installed at the start of the slot, so nothing is
        // launched on the desktop. The list must then hold one path, whose file name is checked by
        // its beginning only.
        preview->_saveAndOpen();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(QFileInfo(deschise.first()).fileName().startsWith(u"Previzualizare_PDF_martor_"_s));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"chestionarDetaliuScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        QTRY_VERIFY(!biblioteca->stare().loading);

        // Export, then the file imported under a new discipline.
        QTemporaryDir dir;
        dialoguri.pathAnswers << dir.path();
        QVERIFY(lista_fixture::dinMeniu(chestionare, 0, u"Export (cadou)"_s));
        QDialog *exportat = test_fixture::dialogDeschis(biblioteca, u"exportReusit"_s);
        QVERIFY(exportat);
        // value(0) gives a default string when the dialog shows no path, so the failure is
        // reported by the next check instead of by an index out of range.
        const QString cale = test_fixture::texte(exportat, u"cale"_s).value(0);
        QVERIFY(QFileInfo::exists(cale));
        exportat->findChild<QPushButton *>(u"inchide"_s)->click();
        dialoguri.pathAnswers << cale;
        biblioteca->findChild<QToolButton *>(u"importa"_s)->click();
        QDialog *remap = test_fixture::dialogDeschis(biblioteca, u"dialogRemapare"_s);
        QVERIFY(remap);
        auto *disciplina = remap->findChild<QComboBox *>(u"disciplina"_s);
        disciplina->setCurrentIndex(0);
        Q_EMIT disciplina->activated(0);
        remap->findChild<QLineEdit *>(u"disciplinaNoua"_s)->setText(u"Geometrie pentru colegi"_s);
        saveScreenshot(remap, u"walk_import_remapare"_s);
        remap->findChild<QPushButton *>(u"importa"_s)->click();
        biblioteca->findChild<QLineEdit *>(u"cautare"_s)->clear();
        // Searches toate and not afisate, the list that the search and the chip narrowed to one
        // entry earlier on, so the imported copy is found whatever is being displayed.
        QTRY_VERIFY(std::any_of(biblioteca->stare().toate.cbegin(), biblioteca->stare().toate.cend(),
                                [](const Chestionar &c) { return c.disciplina == u"Geometrie pentru colegi"_s; }));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
    }

    // Takes one launch through its whole life: created for chosen pupils, renamed, extended and
    // finally deleted. In between it visits the results of two other launches found in the demo
    // data. The list screen stays open underneath throughout, so chestionare and lista remain the
    // pointers that every return is checked against.
    void walkLansari()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url;
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        // Collects the texts of all the snack bars in the window, since a message from an earlier
        // step may still be showing when the next one appears. The checks therefore ask whether a
        // text is among them.
        const auto snackuri = [](QWidget *host) {
            QStringList out;
            for (kit::SnackBar *b : host->window()->findChildren<kit::SnackBar *>())
                out << b->text();
            return out;
        };
        // The launches' list of the tab shown, and a launch's row in it (-1 when absent).
        const auto lansari = [](QWidget *root) -> kit::ListaCarduri * {
            // Several lists share this object name, and only the one on the tab shown is visible.
            // The result thus changes with the tab, so it is asked for again at each use and not
            // stored.
            for (kit::ListaCarduri *l : root->findChildren<kit::ListaCarduri *>(u"listaLansari"_s))
                if (l->isVisible())
                    return l;
            return nullptr;
        };
        // Gives -1 also when no list is visible yet, which lets the waits below poll for "at least
        // 0" while a tab is still changing or loading.
        const auto card = [lansari](QWidget *root, const QString &titlu) {
            kit::ListaCarduri *l = lansari(root);
            return l ? lista_fixture::rand(l, titlu) : -1;
        };
        // The launch form's first class or pupil row whose title starts so, or -1.
        const auto randLansare = [](CreareLansareScreen *form, const QString &text) {
            const QList<kit::RandCard> &randuri = form->clase()->model()->randuri();
            for (qsizetype i = 0; i < randuri.size(); ++i)
                if (randuri.at(i).bifa && randuri.at(i).titlu.startsWith(text))
                    return int(i);
            return -1;
        };
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Chestionare")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        QWidget *chestionare = top();
        chestionare->findChild<QTabWidget *>(u"taburiChestionare"_s)->setCurrentIndex(2);
        auto *lista = chestionare->findChild<TesteLansareScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(lista->stare().incarcat && !lista->stare().loading);

        // The new launch.
        lista->findChild<QPushButton *>(u"lanseazaChestionar"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"creareLansareScreen"_s);
        auto *form = qobject_cast<CreareLansareScreen *>(top());
        QTRY_VERIFY(!form->stare().loadingClase);
        static_cast<kit::CardClic *>(form->findChild<QWidget *>(u"cutieChestionar"_s))->onClick();
        QTRY_COMPARE(top()->objectName(), u"selecteazaChestionarScreen"_s);
        QWidget *picker = top();
        picker->findChild<QLineEdit *>(u"cautare"_s)->setText(u"triunghiuri"_s);
        QVERIFY(lista_fixture::clicPeTitlu(qobject_cast<SelecteazaChestionarScreen *>(picker)->lista(),
                                           u"Triunghiuri și arii"_s));
        QTRY_COMPARE(top(), form);
        form->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Arii — plimbare"_s);
        QVERIFY(intreabaLaPlecare(form, [this] { click(u"inapoi"_s); }));
        // Ticking a class brings its pupils into the list, which moves the rows after it. Each row
        // number is therefore worked out just before its use, and each class's pupil is waited for
        // before going on: Stan Vlad after 7A, Marin Radu after 8A.
        QVERIFY(lista_fixture::bifeaza(form->clase(), randLansare(form, u"7A"_s)));
        QTRY_VERIFY(randLansare(form, u"Stan Vlad"_s) >= 0);
        QVERIFY(lista_fixture::bifeaza(form->clase(), randLansare(form, u"8A"_s)));
        QTRY_VERIFY(randLansare(form, u"Marin Radu"_s) >= 0);
        QVERIFY(lista_fixture::bifeaza(form->clase(), randLansare(form, u"Stan Vlad"_s)));
        saveScreenshot(m_app.face.get(), u"walk_lansare_noua"_s);
        form->findChild<QPushButton *>(u"lanseaza"_s)->click();
        QTRY_COMPARE(top(), chestionare);
        // Looks at the request the demo server received and not at the form. After two classes are
        // ticked and one pupil's own box is changed, elevi_selectati must hold three entries.
        QCOMPARE(m_app.demo.server.last(u"lansare_chestionar"_s).json.toObject().value(u"elevi_selectati"_s)
                     .toArray().size(), 3);
        QTRY_VERIFY(!lista->stare().loading && card(lista, u"Arii — plimbare"_s) >= 0);
        QStringList antete;
        // Keeps only the section headings, in list order. They are put in upper case so that the
        // comparison doesn't depend on how the model writes them, and the first must be today's
        // section, where the new launch belongs.
        for (const kit::RandCard &r : lansari(lista)->model()->randuri())
            if (r.titluSectiune)
                antete << r.titlu.toUpper();
        QCOMPARE(antete.value(0), u"ASTĂZI"_s);
        saveScreenshot(m_app.face.get(), u"walk_lansari"_s);

        // Edited, then extended by the 10 minutes offered first.
        QVERIFY(lista_fixture::apasaActiune(lansari(lista), card(lista, u"Arii — plimbare"_s), u"editeaza"_s));
        QDialog *edit = test_fixture::dialogDeschis(lista, u"dialogEditareLansare"_s);
        QVERIFY(edit);
        edit->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Arii — recapitulare"_s);
        QVERIFY(intreabaLaPlecare(edit, [edit] { QTest::keyClick(edit, Qt::Key_Escape); }));
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Lansare actualizată"_s));
        QTRY_VERIFY(!lista->stare().loading && card(lista, u"Arii — recapitulare"_s) >= 0);
        QVERIFY(lista_fixture::apasaActiune(lansari(lista), card(lista, u"Arii — recapitulare"_s), u"prelungeste"_s));
        QDialog *prelungire = test_fixture::dialogDeschis(lista, u"dialogPrelungire"_s);
        QVERIFY(prelungire);
        prelungire->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Prelungit cu 10 minute"_s));
        QTRY_VERIFY(!lista->stare().loading);

        // A test's results and its marks summary.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(card(lista, u"Arii — 7A"_s) >= 0);
        lista_fixture::clic(lansari(lista), card(lista, u"Arii — 7A"_s));
        QTRY_COMPARE(top()->objectName(), u"rezultateLansareScreen"_s);
        auto *rezultate = qobject_cast<RezultateLansareScreen *>(top());
        QTRY_VERIFY(!rezultate->loading());
        saveScreenshot(m_app.face.get(), u"walk_lansare_rezultate"_s);
        rezultate->findChild<QToolButton *>(u"centralizatorNote"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"testePdfPreview"_s);
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_lansare_centralizator"_s);
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top(), chestionare);

        // The satisfaction launch: the workbook opened, the report previewed and deleted.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(0);
        QTRY_VERIFY(card(lista, u"Feedback"_s) >= 0);
        lista_fixture::clic(lansari(lista), card(lista, u"Feedback"_s));
        QTRY_COMPARE(top()->objectName(), u"rezultateLansareScreen"_s);
        rezultate = qobject_cast<RezultateLansareScreen *>(top());
        QTRY_VERIFY(!rezultate->loading());
        rezultate->findChild<QToolButton *>(u"exportExcel"_s)->click();
        QDialog *salvat = test_fixture::dialogDeschis(rezultate, u"fisierSalvat"_s);
        QVERIFY(salvat);
        salvat->findChild<QPushButton *>(u"deschide"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().endsWith(u".xlsx"_s));
        rezultate->findChild<QToolButton *>(u"raportAi"_s)->click();
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(rezultate, u"confirmaRaport"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), u"testePdfPreview"_s, 15000);
        // The path is read while the preview is still open, because the check that the file has
        // gone comes after this screen has been popped.
        const QString raport = qobject_cast<teste::PdfPreviewScreen *>(top())->cale();
        asteaptaPdfDesenat(m_app.face.get());
        saveScreenshot(m_app.face.get(), u"walk_lansare_raport"_s);
        routerProvider().pop();
        // The assignment is part of the retried condition, so the lookup runs again until the
        // dialog appears, and the extra parentheses mark it as intended. The workbook's dialog had
        // the same object name, hence the fresh lookup for the report's one.
        QTRY_VERIFY((salvat = test_fixture::dialogDeschis(rezultate, u"fisierSalvat"_s)));
        salvat->findChild<QPushButton *>(u"sterge"_s)->click();
        QTRY_VERIFY((confirmare = test_fixture::dialogDeschis<QMessageBox>(rezultate, u"confirmaStergereFisier"_s)));
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(rezultate).contains(u"Fișier șters"_s));
        QVERIFY(!QFile::exists(raport));
        routerProvider().pop();
        QTRY_COMPARE(top(), chestionare);

        // The walk's launch goes again, so later walks see the seeded ones only.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(card(lista, u"Arii — recapitulare"_s) >= 0);
        QVERIFY(lista_fixture::apasaActiune(lansari(lista), card(lista, u"Arii — recapitulare"_s), u"sterge"_s));
        QTRY_VERIFY((confirmare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergereLansare"_s)));
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Lansare ștearsă"_s));
        routerProvider().pop();
    }
};

// Supplies main() with a QApplication and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_MAIN(TstWalkChestionare)
#include "tst_walk_chestionare.moc"
