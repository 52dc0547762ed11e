/*
 * Drives the teacher's work groups through real widgets in one RouterView: the list, the group
 * form, the members editor, the detail and the pupil page, with the demo server's request log
 * showing what was sent. Helpers push a page, wait for its loads and return it, or null when it
 * never came up. Before each test the faults are cleared and the router is popped back, but groups
 * saved on the server stay. The order of the tests therefore matters, for example the edit and
 * delete test works on the group made by the simultaneous one before it.
 */
#include "app/router_view.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/grupa_elevi_model.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/grupa_detail_screen.h"
#include "screens/cadre/grupa_form_dialog.h"
#include "screens/cadre/grupa_membri_editor_screen.h"
#include "screens/cadre/grupe_virtuale_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_cipuri.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// Waits for a condition with a short polling step (QTRY_* polls every 50 ms).
#define ASTEAPTA(cond) QVERIFY2(QTest::qWaitFor([&]() -> bool { return bool(cond); }, 5000), #cond)

namespace {

using test_fixture::texte;

// The class headings of a card list, in order.
QStringList antete(const kit::ListaCarduri *l)
{
    QStringList out;
    for (const kit::RandCard &r : l->model()->randuri())
        if (r.titluSectiune)
            out.append(r.titlu);
    return out;
}

// Gives the first match or null. A reload remakes the cards, so callers search again after one
// instead of keeping the old pointer.
QWidget *cuNume(QWidget *root, const QString &objectName, const QString &nume)
{
    for (QWidget *w : root->findChildren<QWidget *>(objectName))
        if (w->property("nume").toString() == nume)
            return w;
    return nullptr;
}

// The pupils' fetch refused by the server, after a pause of `stallMs`.
demo::Fault eleviIndisponibili(int stallMs, int times = 1)
{
    demo::Fault refuz;
    refuz.stallMs = stallMs;
    refuz.status = 500;
    refuz.body = QByteArray(R"({"success": false, "message": "Serviciu indisponibil"})");
    refuz.times = times;
    return refuz;
}

// The class column of the members editor, read and clicked as a person does.
kit::ListaCarduri *listaClase(QWidget *editor)
{
    return lista_fixture::lista(editor, u"listaClase"_s);
}

// A failed QVERIFY in a helper marks the test as failed but returns only from the helper, so the
// calling test runs on to its next check.
void alegeClasa(QWidget *editor, const QString &nume)
{
    QVERIFY(lista_fixture::clicPeTitlu(listaClase(editor), nume));
}

// The count of chosen pupils on a class's row (none shown: 0).
int alesiInClasa(QWidget *editor, const QString &nume)
{
    const kit::ListaCarduri *l = listaClase(editor);
    const int r = lista_fixture::rand(l, nume);
    // -1 means that the class has no row at all, which keeps it apart from a row without a count,
    // whose empty text converts to 0.
    return r < 0 ? -1 : l->model()->rand(r).chip.toInt();
}

void clic(QWidget *w)
{
    QVERIFY(w);
    // Without a position QTest would press at the widget's centre; this presses near the top-left
    // corner.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8));
}

// A missing key or a value that is not an array gives an empty list, because QJsonValue::toArray
// falls back to an empty array.
QList<int> ids(const QJsonValue &value)
{
    QList<int> out;
    for (const QJsonValue &v : value.toArray())
        out.append(v.toInt());
    return out;
}

} // namespace

// The work groups, their members editor and their detail, driven through the widgets
// against the stand-in with the demo teacher (classes in two schools) signed in.
class TstGrupeVirtualeScreen final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Shows the router's top page, which top() reads back, so it has to exist before a test pushes
    // anything. Made once after signing in and shared by the tests, including its size.
    std::unique_ptr<RouterView> m_view;

    demo::DemoServer &server() { return fixture.server; }
    QWidget *top() { return m_view->currentWidget(); }

    // Pushes a new list page and waits up to 5 seconds for its first load to end. A load that
    // ended in an error also counts, and the list is still returned, which lets
    // failuresShowTheServersMessage read the error. Null means that the top page is not the list.
    GrupeVirtualeScreen *deschideLista()
    {
        routerProvider().pushPage([](QWidget *parent) { return new GrupeVirtualeScreen(parent); });
        auto *lista = qobject_cast<GrupeVirtualeScreen *>(top());
        if (lista)
            [[maybe_unused]] const bool gata = QTest::qWaitFor([lista] { return !lista->stare().loading; }, 5000);
        return lista;
    }

    // Waits because some pages are pushed only after a server reply, as when the form's save has
    // to succeed before the editor opens. The result of the wait is ignored on purpose: the cast
    // that follows gives null after a timeout, and the caller checks for that.
    template<typename Screen>
    Screen *asteaptaSus()
    {
        [[maybe_unused]] const bool gata = QTest::qWaitFor([this] { return qobject_cast<Screen *>(top()); }, 5000);
        return qobject_cast<Screen *>(top());
    }

    // Two loads have to be over: the editor's own first load, and the fetch of the pupils that
    // follows the choice of a class. Waiting for the first alone would let a test read the pupil
    // list while it is still being filled.
    static bool editorGata(GrupaMembriEditorScreen *e)
    {
        return QTest::qWaitFor([e] { return !e->loading() && !e->alegere().eleviSeIncarca(); }, 5000);
    }

    // Finds the pupil by id, makes the row current and presses Space, as from the keyboard. Space
    // toggles, so calling this for a pupil already chosen takes him out. The pupil's class has to
    // be the selected one, since the list holds the pupils of one class at a time.
    static void bifeaza(GrupaMembriEditorScreen *editor, int idElev)
    {
        auto *view = editor->findChild<QListView *>(u"listaElevi"_s);
        QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(GrupaEleviModel::IdRole).toInt() == idElev) {
                view->setCurrentIndex(index);
                QTest::keyClick(view, Qt::Key_Space);
                return;
            }
        }
        QFAIL("pupil not in the list");
    }

    // Looks for the form among the screen's own children, by type, for up to 2 seconds. Null when
    // it did not open.
    static GrupaFormDialog *formular(QWidget *screen)
    {
        [[maybe_unused]] const bool gata =
            QTest::qWaitFor([screen] { return screen->findChild<GrupaFormDialog *>() != nullptr; }, 2000);
        return screen->findChild<GrupaFormDialog *>();
    }

    // The list's form for a new group, the requests before it forgotten.
    GrupaFormDialog *formularNou()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        if (!lista)
            return nullptr;
        // Tests that use this form later check that no save was sent. A save left in the log by an
        // earlier test would make that check fail.
        server().clearRequests();
        QTest::mouseClick(lista->findChild<QPushButton *>(u"grupaNoua"_s), Qt::LeftButton, {}, QPoint(8, 8));
        return formular(lista);
    }

    // Triggers the action straight from the button's menu without opening the menu, so no popup
    // has to be shown or closed.
    static void meniu(QWidget *card, const QString &actiune)
    {
        auto *buton = card->findChild<QToolButton *>(u"maiMulte"_s);
        QVERIFY(buton && buton->menu());
        QAction *action = buton->menu()->findChild<QAction *>(actiune);
        QVERIFY(action);
        action->trigger();
    }

    // Leaves the router's bottom page alone; a test that needs the list pushes a new one with
    // deschideLista. Queued events run here, so that they do not fall into the next test.
    void inapoiLaLista()
    {
        while (routerProvider().canPop())
            routerProvider().pop();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Moves Qt's standard locations to test folders, so the run does not touch the user's own
        // files. It comes before the sign-in so that whatever is stored from there on already goes
        // there.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(1000, 760);
        m_view->show();
    }

    void cleanupTestCase() { m_view.reset(); }

    // Qt Test calls this before each test function. A fault that a test did not use up would
    // otherwise hit the next test's requests, and pages left open would stay under the new ones.
    void init()
    {
        server().clearFaults();
        inapoiLaLista();
    }

    void listOfTheDemoTeacher()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        QVERIFY(lista->stare().date.simultanDisponibil);
        const QWidget *engleza = cuNume(lista, u"cardGrupa"_s, u"Engleză avansați"_s);
        QVERIFY(engleza);
        // The subtitle joins the member count with the group's implicit discipline. A group
        // without a discipline shows the count alone, as emptyGroupLeadsToTheEditor checks.
        QCOMPARE(texte(const_cast<QWidget *>(engleza), u"subtitluGrupa"_s),
                 QStringList{u"3 elevi · disciplină implicită: Limba engleză"_s});
        QVERIFY(cuNume(lista, u"cardGrupa"_s, u"Franceză începători"_s));
        QVERIFY(texte(lista, u"textGol"_s).isEmpty());
        QVERIFY(lista->findChild<QPushButton *>(u"grupaNoua"_s)->isEnabled());
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupe_virtuale"_s);
    }

    // The whole road: a new group, pupils of two classes of two schools, the group opened.
    // A reload remakes the cards; the keyboard stays on the same group's button.
    void focusStaysOnTheCardAfterAReload()
    {
        auto *lista = deschideLista();
        QVERIFY(lista);
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // window has to be active before the focus is compared.
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        QWidget *elevi = cuNume(lista, u"cardGrupa"_s, u"Franceză începători"_s)->findChild<QPushButton *>(u"elevi"_s);
        elevi->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), elevi);
        // The spy is made before the click so that the signal of this reload cannot be missed.
        QSignalSpy incarcat(lista, &GrupeVirtualeScreen::incarcat);
        QTest::mouseClick(lista->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        ASTEAPTA(incarcat.size() == 1);
        // The old pointer belongs to a card that the reload has replaced, so the button is looked
        // up again and the focus is expected on the new one.
        QWidget *nou = cuNume(lista, u"cardGrupa"_s, u"Franceză începători"_s)->findChild<QPushButton *>(u"elevi"_s);
        QTRY_COMPARE(QApplication::focusWidget(), nou);
    }

    void createWithMembersOfTwoClassesAndOpen()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        clic(lista->findChild<QPushButton *>(u"grupaNoua"_s));
        GrupaFormDialog *dialog = formular(lista);
        QVERIFY(dialog);
        auto *creeaza = dialog->findChild<QPushButton *>(u"salveaza"_s);
        QCOMPARE(creeaza->text(), u"Creează"_s);
        // With no name typed yet there is nothing to create, so the button starts disabled.
        QVERIFY(!creeaza->isEnabled());
        // The blanks around the name are deliberate: the request checked below has to carry it
        // trimmed, as Robotică.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"numeGrupa"_s), u"  Robotică "_s);
        auto *disciplina = dialog->findChild<QComboBox *>(u"disciplina"_s);
        QCOMPARE(disciplina->itemText(0), u"— fără (aleg la fiecare notă) —"_s);
        // Picked by its text, so the test does not depend on its place in the list. The request
        // then carries the discipline's id, 21.
        disciplina->setCurrentIndex(disciplina->findText(u"Limba engleză"_s));
        QCoreApplication::processEvents();
        saveScreenshot(dialog, u"grupa_formular"_s);
        clic(creeaza);

        // Creating leads straight to the members.
        GrupaMembriEditorScreen *editor = asteaptaSus<GrupaMembriEditorScreen>();
        QVERIFY(editor);
        const QJsonObject trimis = server().last(u"save"_s).json.toObject();
        QCOMPARE(trimis.value(u"nume"_s).toString(), u"Robotică"_s);
        QCOMPARE(trimis.value(u"id_disciplina"_s), QJsonValue(21));
        QCOMPARE(trimis.value(u"simultan"_s), QJsonValue(0));   // offered, left unticked
        QVERIFY(editorGata(editor));
        QCOMPARE(editor->alegere().grupa().nume, u"Robotică"_s);
        // Every class of both schools is offered; the first is selected.
        QStringList clase;
        for (const ClassRoom &c : editor->alegere().clase())
            clase.append(c.nume_clasa);
        QCOMPARE(clase, (QStringList{u"a V-a A"_s, u"a VI-a A"_s, u"a IX-a B"_s}));
        QCOMPARE(editor->alegere().selectata()->nume_clasa, u"a V-a A"_s);
        QCOMPARE(editor->findChild<QLabel *>(u"antetElevi"_s)->text(), u"Clasa a V-a A · 4 elevi"_s);

        clic(editor->findChild<QPushButton *>(u"toti"_s));   // the blocked pupil stays out
        // The header counts 4 pupils in this class and three ids are chosen, so the fourth is the
        // one left out.
        QCOMPARE(editor->alegere().idAlesi(), (QList<int>{1, 2, 5}));
        alegeClasa(editor, u"a IX-a B"_s);
        QVERIFY(editorGata(editor));
        bifeaza(editor, 7);
        // The choice adds up across classes: 1, 2 and 5 from the first class stay when pupil 7 of
        // the second is ticked. The chips and the number on the save button count the whole
        // choice, so both give 4.
        QCOMPARE(editor->alegere().idAlesi(), (QList<int>{1, 2, 5, 7}));
        // The class is no longer the one shown, yet its row still counts its 3 chosen pupils.
        QCOMPARE(alesiInClasa(editor, u"a V-a A"_s), 3);
        QCOMPARE(editor->cipuri()->modelCipuri()->rowCount(), 4);
        auto *salveaza = editor->findChild<QPushButton *>(u"salveaza"_s);
        QCOMPARE(salveaza->text(), u"Salvează (4)"_s);
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupa_membri_editor"_s);

        // Made before the save, because the list reloads as the editor closes and the signal could
        // be over by the time the list is on top again.
        QSignalSpy reincarcat(lista, &GrupeVirtualeScreen::incarcat);
        clic(salveaza);
        ASTEAPTA(top() == lista);
        QCOMPARE(ids(server().last(u"membri_set"_s).json.toObject().value(u"id_elevi_siiir"_s)),
                 (QList<int>{1, 2, 5, 7}));
        ASTEAPTA(!reincarcat.isEmpty());
        // The editor is gone before the new list has arrived, so the card is waited for and only
        // then read.
        ASTEAPTA(cuNume(lista, u"cardGrupa"_s, u"Robotică"_s));
        QWidget *card = cuNume(lista, u"cardGrupa"_s, u"Robotică"_s);
        QCOMPARE(texte(card, u"subtitluGrupa"_s), QStringList{u"4 elevi · disciplină implicită: Limba engleză"_s});

        // A click on the card itself opens the detail; the card's button named elevi goes to the
        // members editor instead.
        clic(card);
        GrupaDetailScreen *detaliu = asteaptaSus<GrupaDetailScreen>();
        QVERIFY(detaliu);
        ASTEAPTA(!detaliu->stare().loading);
        QCOMPARE(texte(detaliu, u"linieSus"_s), QStringList{u"4 elevi · disciplină implicită: Limba engleză"_s});
        kit::ListaCarduri *membri = detaliu->lista();
        QCOMPARE(antete(membri), (QStringList{u"Clasa a V-a A"_s, u"Clasa a IX-a B"_s}));
        QCOMPARE(membri->model()->rowCount(), 6);   // two headings, four pupils
        // Row 0 is the first class heading, so the first pupil is at row 1.
        QCOMPARE(membri->model()->rand(1).insigna, u"1"_s);
        QCOMPARE(membri->model()->rand(1).subtitlu, u"Clasa a V-a A"_s);
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupa_detaliu"_s);

        // A pupil opens with the group's discipline and the pupil's own class, by keys: the
        // arrows past the heading, Enter.
        QSignalSpy deschis(detaliu, &GrupaDetailScreen::elevDeschis);
        membri->vedere()->setFocus();
        const int stoica = lista_fixture::rand(membri, u"STOICA G. RADU"_s);
        QVERIFY(stoica > 0);
        // Starts on the heading at row 0. The loop below stops after at most 8 presses, more than
        // the 6 rows need, so an arrow key that does not move fails at the comparison instead of
        // looping forever.
        membri->setRandCurent(0);
        for (int i = 0; i < 8 && membri->randCurent() != stoica; ++i)
            QTest::keyClick(membri->vedere(), Qt::Key_Down);
        QCOMPARE(membri->randCurent(), stoica);
        QTest::keyClick(membri->vedere(), Qt::Key_Return);
        QCOMPARE(deschis.size(), 1);
        // The members come from several classes, so the class handed on has to be the pupil's own;
        // the discipline is that of the group.
        QCOMPARE(deschis.at(0).at(1).value<ClassRoom>().nume_clasa, u"a IX-a B"_s);
        QCOMPARE(deschis.at(0).at(2).value<std::optional<int>>(), std::optional<int>(21));
        auto *elev = qobject_cast<StudentDetailScreen *>(top());
        QVERIFY(elev);
        QCOMPARE(elev->student().id_elevi_siiir, 7);
        ASTEAPTA(!elev->stare().loading());
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupa_elev"_s);

        // Leaving the detail reloads the list.
        reincarcat.clear();
        // The first pop closes the pupil's page, the second the group's detail.
        routerProvider().pop();
        routerProvider().pop();
        ASTEAPTA(top() == lista);
        ASTEAPTA(!reincarcat.isEmpty());
    }

    // The group still holds a pupil whose class the teacher no longer has. His row stays under its
    // own class heading with a note, but it offers no action and a click on it opens nothing. This
    // has to run before rejectedMembersKeepTheChoice, which saves the same group without him.
    void detailOfAGroupWithAPupilWhoLeft()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        clic(cuNume(lista, u"cardGrupa"_s, u"Franceză începători"_s));
        GrupaDetailScreen *detaliu = asteaptaSus<GrupaDetailScreen>();
        QVERIFY(detaliu);
        ASTEAPTA(!detaliu->stare().loading);
        kit::ListaCarduri *membri = detaliu->lista();
        QCOMPARE(antete(membri), (QStringList{u"Clasa a V-a A"_s, u"Clasa a VII-a C"_s}));
        const int plecat = lista_fixture::rand(membri, u"IONESCU T. VLAD"_s);
        QVERIFY(plecat >= 0);
        const kit::RandCard &r = membri->model()->rand(plecat);
        QCOMPARE(r.fondInsigna, QColor(0xFFFFDAD6));
        QCOMPARE(r.linii.size(), 1);
        QCOMPARE(r.linii.at(0).text, u"Nu mai predați la clasa acestui elev"_s);
        QVERIFY(lista_fixture::actiuni(membri, plecat).isEmpty());
        QSignalSpy deschis(detaliu, &GrupaDetailScreen::elevDeschis);
        lista_fixture::clic(membri, plecat);
        // The signal would be counted during the click itself, so no wait is needed to see that
        // none came.
        QCOMPARE(deschis.size(), 0);
        QCOMPARE(top(), detaliu);

        // The marks are fetched on request, so the test waits for the signal that the summary is
        // shown and then looks for the dialog.
        QSignalSpy sumar(detaliu, &GrupaDetailScreen::sumarAfisat);
        QVERIFY(lista_fixture::apasaActiune(membri, lista_fixture::rand(membri, u"VASILE I. MATEI"_s), u"vizualizareNote"_s));
        ASTEAPTA((sumar.size()) == (1));
        QCOMPARE(sumar.size(), 1);
        QVERIFY(sumar.at(0).at(0).toString().startsWith(u"Limba engleză: 7"));
        auto *dialog = detaliu->findChild<QDialog *>(u"sumarNote"_s);
        QVERIFY(dialog);
        QCoreApplication::processEvents();
        saveScreenshot(dialog, u"grupa_sumar_note"_s);
        dialog->close();

        // Each class heading carries the class icon.
        QCOMPARE(membri->model()->rand(0).icon, u"class"_s);

        // The bar's members button is an icon whose words are only its tooltip and its name
        // for screen readers; a click opens the editor.
        auto *editeaza = detaliu->findChild<QToolButton *>(u"editeazaMembri"_s);
        QVERIFY(editeaza);
        QVERIFY(editeaza->text().isEmpty());
        QCOMPARE(editeaza->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!editeaza->icon().isNull());
        QCOMPARE(editeaza->toolTip(), u"Adaugă / scoate elevi"_s);
        QCOMPARE(editeaza->accessibleName(), u"Adaugă / scoate elevi"_s);
        // As narrow as the refresh button beside it: no words beside the icon.
        QCOMPARE(editeaza->sizeHint().width(), detaliu->findChild<QToolButton *>(u"reincarca"_s)->sizeHint().width());
        clic(editeaza);
        QVERIFY(asteaptaSus<GrupaMembriEditorScreen>());
    }

    // The group is made straight through the API, since the form is not what is tested here. The
    // detail page gets a hand-made description with the returned id, and after the save it has to
    // load the members again by itself.
    void emptyGroupLeadsToTheEditor()
    {
        const int id = await(cadreApiProvider()->saveGrupaVirtuala(std::nullopt, std::nullopt, u"Goală"_s, std::nullopt));
        const GrupaVirtuala grupa{id, u"Goală"_s, std::nullopt, QString(), 5, 0, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaDetailScreen(grupa, parent); });
        auto *detaliu = qobject_cast<GrupaDetailScreen *>(top());
        QVERIFY(detaliu);
        ASTEAPTA(!detaliu->stare().loading);
        QVERIFY(detaliu->findChild<QLabel *>(u"gol"_s)->isVisible());
        clic(detaliu->findChild<QPushButton *>(u"alegeElevii"_s));
        auto *editor = asteaptaSus<GrupaMembriEditorScreen>();
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        QCOMPARE(editor->findChild<QLabel *>(u"nrAlesi"_s)->text(), u"Elevi aleși: 0"_s);
        bifeaza(editor, 2);
        // Made while the editor still covers the detail, so the reload that starts when the editor
        // closes is counted.
        QSignalSpy reincarcat(detaliu, &GrupaDetailScreen::incarcat);
        clic(editor->findChild<QPushButton *>(u"salveaza"_s));
        ASTEAPTA(top() == detaliu);
        ASTEAPTA(!reincarcat.isEmpty());
        // The one pupil ticked in the editor has reached the server and come back with the reload.
        QCOMPARE(detaliu->stare().membri.size(), 1);
        QCOMPARE(texte(detaliu, u"linieSus"_s), QStringList{u"1 elevi"_s});
    }

    // The stand-in refuses a pupil of a class the teacher no longer teaches: the reasons
    // show, the choice stays and the editor stays open.
    void rejectedMembersKeepTheChoice()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        clic(cuNume(lista, u"cardGrupa"_s, u"Franceză începători"_s)->findChild<QPushButton *>(u"elevi"_s));
        auto *editor = asteaptaSus<GrupaMembriEditorScreen>();
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        // Pupil 2 is in a class of the teacher's and pupil 91 in one that is no longer his, and it
        // is the second that gets the save refused.
        QCOMPARE(editor->alegere().idAlesi(), (QList<int>{2, 91}));
        QStringList cipuri;
        for (const kit::Cip &c : editor->cipuri()->modelCipuri()->cipuri())
            cipuri.append(c.text);
        QCOMPARE(cipuri, (QStringList{u"VASILE I. MATEI · a V-a A"_s, u"IONESCU T. VLAD · a VII-a C"_s}));

        QSignalSpy mesaje(editor, &GrupaMembriEditorScreen::mesajAfisat);
        QSignalSpy salvat(editor, &GrupaMembriEditorScreen::salvat);
        clic(editor->findChild<QPushButton *>(u"salveaza"_s));
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Unii elevi nu au fost adăugați: elev din altă clasă"_s);
        // The second argument marks the message as an error.
        QVERIFY(mesaje.at(0).at(1).toBool());
        // A refusal must not count as a save: no salvat signal, the editor still on top, the
        // saving state over and the button ready for another try.
        QCOMPARE(salvat.size(), 0);
        QCOMPARE(top(), editor);
        QVERIFY(!editor->saving());
        QVERIFY(editor->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(editor->alegere().idAlesi(), (QList<int>{2, 91}));
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupa_membri_respinsi"_s);

        // Without the pupil who left (his chip dropped from the keyboard), the save goes through.
        kit::ListaCipuri *lista91 = editor->cipuri();
        lista91->setFocus();
        // The chip is looked up by the pupil's id, so its place among the chips does not matter.
        for (int i = 0; i < lista91->modelCipuri()->rowCount(); ++i)
            if (lista91->modelCipuri()->cipuri().at(i).id.toInt() == 91)
                lista91->setCurrentIndex(lista91->modelCipuri()->index(i));
        QCOMPARE(lista91->currentIndex().data(kit::ModelCipuri::RolId).toInt(), 91);
        // Delete on the current chip takes the pupil out of the choice itself, not just out of the
        // chip list: {2, 91} becomes {2}.
        QTest::keyClick(lista91, Qt::Key_Delete);
        QCOMPARE(editor->alegere().idAlesi(), QList<int>{2});
        QCOMPARE(lista91->modelCipuri()->rowCount(), 1);
        QCOMPARE(lista91->currentIndex().row(), 0);   // the keyboard goes on with the chip left
        demo::Fault lent;
        // No body is given: the demo server's own handler still answers and the save succeeds,
        // only 300 ms later. That pause is what leaves time to see the button disabled and the
        // ring turning.
        lent.handler = true;
        lent.stallMs = 300;
        server().injectFault(u"membri_set"_s, lent);
        auto *salveaza = editor->findChild<QPushButton *>(u"salveaza"_s);
        clic(salveaza);
        // While it saves, the button turns a ring in place of its icon.
        QVERIFY(!salveaza->isEnabled());
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s)
                    && salveaza->findChild<QWidget *>(u"inelProgres"_s)->isVisible());
        ASTEAPTA((salvat.size()) == (1));
        QCOMPARE(salvat.size(), 1);
        // The signal carries the number of members saved, here pupil 2 alone.
        QCOMPARE(salvat.at(0).at(0).toInt(), 1);
        // The editor was opened from a card in the list, so closing it leads back there and not to
        // a detail page.
        ASTEAPTA(top() == lista);
    }

    // The first class's pupils arrive after the teacher went on to another class: they are
    // kept for the first class, which is then shown without asking again.
    void lateReplyOfAnEarlierClassIsKeptForIt()
    {
        demo::Fault intarziat;
        intarziat.stallMs = 300;
        // Pupil 99 exists only in this delayed reply, so wherever he shows up, it is this reply
        // that is being used.
        intarziat.body = QByteArray(R"({"success": true, "data": {"students": [
            {"id_elevi_siiir": 99, "nume_complet": "ELEV ÎNTÂRZIAT"}]}})");
        server().injectFault(u"students"_s, intarziat);
        server().clearRequests();
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        // The first class's request has to reach the server before another class is chosen.
        // Otherwise the delayed reply could be given to the second class's request and the test
        // would check the wrong one.
        ASTEAPTA(!editor->loading() && server().last(u"students"_s).action == u"students");
        QVERIFY(editor->alegere().eleviSeIncarca());   // the first class, held back
        alegeClasa(editor, u"a VI-a A"_s);
        QVERIFY(editorGata(editor));
        QCOMPARE(editor->findChild<QLabel *>(u"antetElevi"_s)->text(), u"Clasa a VI-a A · 2 elevi"_s);

        // Once the delayed reply is in, the screen must not have changed: still the second class,
        // still its own 2 pupils.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(editor->alegere().selectata()->nume_clasa, u"a VI-a A"_s);
        QCOMPARE(editor->findChild<QListView *>(u"listaElevi"_s)->model()->rowCount(), 2);
        QVERIFY(!editor->alegere().eleviSeIncarca());

        server().clearRequests();
        alegeClasa(editor, u"a V-a A"_s);
        QVERIFY(editorGata(editor));
        // No new request, so the pupils come from what was kept. The kept reply has one pupil, 99,
        // while the demo data has 4 for this class, which tells the two apart.
        QCOMPARE(server().count(u"students"_s), 0);
        QCOMPARE(editor->findChild<QLabel *>(u"antetElevi"_s)->text(), u"Clasa a V-a A · 1 elevi"_s);
        QList<int> elevi;
        for (const Student &e : editor->alegere().eleviClasa())
            elevi.append(e.id_elevi_siiir);
        QCOMPARE(elevi, QList<int>{99});
    }

    // A class's failure told after the teacher left it would be about a class not shown.
    // A late failure for a class the teacher has left is told, and that class is asked again.
    void lateFailureOfAnEarlierClassIsShown()
    {
        // Refuses one request only, after 300 ms: the one for the first class, which is selected
        // by itself when the editor opens.
        server().injectFault(u"students"_s, eleviIndisponibili(300));
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QSignalSpy mesaje(editor, &GrupaMembriEditorScreen::mesajAfisat);
        ASTEAPTA(!editor->loading() && editor->alegere().eleviSeIncarca());
        alegeClasa(editor, u"a VI-a A"_s);
        QVERIFY(editorGata(editor));
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QVERIFY(test_fixture::clientInactiv(server()));
        // The message is shown once although another class is on screen by now.
        ASTEAPTA(mesaje.size() == 1);
        QVERIFY(mesaje.at(0).at(0).toString().startsWith(u"Eroare: "));
        QCOMPARE(editor->alegere().eleviClasa().size() > 0, true);   // the shown class keeps its pupils
        server().clearRequests();
        alegeClasa(editor, u"a V-a A"_s);   // left uncached: asked again
        QVERIFY(editorGata(editor));
        // A failed reply is not kept, unlike the successful late one in
        // lateReplyOfAnEarlierClassIsKeptForIt, so going back to the class sends one request and
        // gets its 4 pupils.
        QCOMPARE(server().count(u"students"_s), 1);
        QCOMPARE(editor->alegere().eleviClasa().size(), 4);
    }

    void failedPupilFetchLeavesTheClassEmpty()
    {
        server().injectFault(u"students"_s, eleviIndisponibili(0, 2));
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QSignalSpy mesaje(editor, &GrupaMembriEditorScreen::mesajAfisat);
        QVERIFY(editorGata(editor));
        // One failed class gives one message.
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        QVERIFY(mesaje.at(0).at(0).toString().startsWith(u"Eroare: "));
        QVERIFY(editor->findChild<QLabel *>(u"faraElevi"_s)->isVisible());
        // Drops whatever is left of the refusal, so the next request gets the demo data.
        server().clearFaults();
        // This class is already the selected one. Choosing it again has to count as a new try,
        // since its pupils were never loaded.
        alegeClasa(editor, u"a V-a A"_s);   // chosen again: asked again
        QVERIFY(editorGata(editor));
        QCOMPARE(editor->alegere().eleviClasa().size(), 4);
    }

    // A class chosen by Enter keeps the focus on its row, and the arrow goes on to the next
    // class, also after a pupil is ticked (the rows are redrawn, not made again).
    void keyboardChoiceKeepsTheFocusOnTheClassRow()
    {
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 0, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        kit::ListaCarduri *clase = listaClase(editor);
        QVERIFY(clase);
        // The classes have to be laid out and visible before the view can take the focus, and the
        // test steps through rows 0, 1 and 2.
        QTRY_VERIFY(clase->model()->rowCount() >= 3 && clase->vedere()->isVisible());
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        QListView *vedere = clase->vedere();
        vedere->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), vedere);
        // From row 0 the arrow leads to row 1 and Enter chooses it. Moving alone does not choose;
        // the bold title marks the class that was chosen.
        clase->setRandCurent(0);
        QTest::keyClick(vedere, Qt::Key_Down);
        QCOMPARE(clase->randCurent(), 1);
        QTest::keyClick(vedere, Qt::Key_Return);
        QVERIFY(editorGata(editor));
        const QString aleasa = clase->model()->rand(1).titlu;
        QCOMPARE(editor->alegere().selectata()->nume_clasa, aleasa);
        QVERIFY(clase->model()->rand(1).titluBold);
        QCOMPARE(QApplication::focusWidget(), vedere);
        QCOMPARE(clase->randCurent(), 1);

        const int alesiInainte = alesiInClasa(editor, aleasa);
        auto *view = editor->findChild<QListView *>(u"listaElevi"_s);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Space);
        // Space may tick or untick the first pupil, depending on whether he is already a member,
        // so the test asks only for a different count.
        QTRY_VERIFY(alesiInClasa(editor, aleasa) != alesiInainte);
        vedere->setFocus(Qt::BacktabFocusReason);
        // Coming back to the classes finds row 1 still current, so the next Down lands on row 2.
        // Rows made anew would have lost that place.
        QCOMPARE(clase->randCurent(), 1);
        QTest::keyClick(vedere, Qt::Key_Down);
        QCOMPARE(clase->randCurent(), 2);
        QCOMPARE(QApplication::focusWidget(), vedere);
    }

    // An empty class list is a successful answer, not a failure. The members were loaded, so
    // saving stays allowed even though there is no class to pick from.
    void teacherWithoutClassesStillSavesTheMembers()
    {
        demo::Fault faraClase;
        faraClase.body = QByteArray(R"({"success": true, "data": {"classes": []}})");
        server().injectFault(u"classes"_s, faraClase);
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        QVERIFY(editor->findChild<QLabel *>(u"faraClase"_s)->isVisible());
        auto *salveaza = editor->findChild<QPushButton *>(u"salveaza"_s);
        QCOMPARE(salveaza->text(), u"Salvează (3)"_s);
        QSignalSpy salvat(editor, &GrupaMembriEditorScreen::salvat);
        clic(salveaza);
        ASTEAPTA(salvat.size() == 1);
        // Nothing was changed, yet the three ids are sent: the request carries the complete set of
        // members, not the differences. This is why saving a set that failed to load would empty
        // the group.
        QCOMPARE(ids(server().last(u"membri_set"_s).json.toObject().value(u"id_elevi_siiir"_s)), (QList<int>{1, 3, 6}));
    }

    // After a failed first load the chosen set is empty, not the group's members: saving it
    // would wipe them, so the save waits for a load that succeeded.
    void failedFirstLoadSavesNothing_data()
    {
        // The row names the request that fails. Either one, the members or the classes, is enough
        // to block the save.
        QTest::addColumn<QString>("actiune");
        QTest::newRow("membrii") << u"membri"_s;
        QTest::newRow("clasele") << u"classes"_s;
    }
    void failedFirstLoadSavesNothing()
    {
        QFETCH(QString, actiune);
        demo::Fault refuz;
        refuz.status = 500;
        refuz.body = QByteArray(R"({"success": false, "message": "Serviciu indisponibil"})");
        server().injectFault(actiune, refuz);
        // Needed for the check at the end that no members were sent, since earlier tests have left
        // such requests in the log.
        server().clearRequests();
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        QVERIFY(editor->eroare());
        auto *salveaza = editor->findChild<QPushButton *>(u"salveaza"_s);
        // The group has 3 members but none were loaded, so the button counts 0.
        QCOMPARE(salveaza->text(), u"Salvează (0)"_s);
        QVERIFY(!salveaza->isEnabled());
        // Tries the ways a person could still start the save: a click, Space on the button and
        // Enter in the editor.
        clic(salveaza);
        salveaza->setFocus();
        QTest::keyClick(salveaza, Qt::Key_Space);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!editor->saving());
        QVERIFY(server().last(u"membri_set"_s).action.isEmpty());
        QCOMPARE(top(), editor);
    }

    // The group form with a name typed: Esc asks; staying keeps the name, leaving sends nothing.
    void escOnTheChangedGroupFormAsks()
    {
        GrupaFormDialog *dialog = formularNou();
        QVERIFY(dialog);
        auto *nume = dialog->findChild<QLineEdit *>(u"numeGrupa"_s);
        // The typed text is what makes the form count as changed, so Esc has to ask before it
        // closes.
        QTest::keyClicks(nume, u"Cor"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(dialog, nume));
        QVERIFY(server().last(u"save"_s).action.isEmpty());
    }

    // An observation typed and not sent: the back arrow asks first.
    void unsentObservationIsAskedAbout()
    {
        // The pupil's page is pushed directly with data fetched from the API, without going
        // through a group or a class.
        const auto api = cadreApiProvider();
        const QList<ClassRoom> clase = await(api->getClasses(false));
        QVERIFY(!clase.isEmpty());
        const QList<Student> elevi = await(api->getStudents(clase.first()));
        QVERIFY(!elevi.isEmpty());
        const QList<Subject> discipline = await(api->getSubjects());
        const QList<GradeValue> valori = await(api->getGradeValues());
        routerProvider().pushPage([&](QWidget *parent) {
            return new StudentDetailScreen(elevi.first(), clase.first(), discipline, valori, std::nullopt, parent);
        });
        auto *elev = qobject_cast<StudentDetailScreen *>(top());
        QVERIFY(elev);
        auto *intrare = elev->findChild<QLineEdit *>(u"intrareObservatie"_s);
        QVERIFY(intrare);
        QTest::keyClicks(intrare, u"Atent la ora"_s);
        clic(elev->findChild<QToolButton *>(u"inapoi"_s));
        // Staying keeps both the page and the typed text. The second press of the arrow has to ask
        // again, and this time the answer leaves without sending the observation.
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(top(), elev);
        QCOMPARE(intrare->text(), u"Atent la ora"_s);
        clic(elev->findChild<QToolButton *>(u"inapoi"_s));
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        ASTEAPTA(top() != elev);
        QVERIFY(server().last(u"add_observatie"_s).action.isEmpty());
    }

    void narrowEditorUsesADropDown()
    {
        const GrupaVirtuala grupa{31, u"Engleză avansați"_s, 21, u"Limba engleză"_s, 5, 3, false};
        routerProvider().pushPage([grupa](QWidget *parent) { return new GrupaMembriEditorScreen(grupa, parent); });
        auto *editor = qobject_cast<GrupaMembriEditorScreen *>(top());
        QVERIFY(editor);
        QVERIFY(editorGata(editor));
        // At 600 pixels the class column gives way to a drop-down with the same classes and
        // counts.
        m_view->resize(600, 700);
        QCoreApplication::processEvents();
        auto *combo = editor->findChild<QComboBox *>(u"clasaCombo"_s);
        QVERIFY(combo->isVisible());
        QVERIFY(!editor->findChild<QWidget *>(u"coloanaClase"_s)->isVisible());
        // The group's members are pupils 1, 3 and 6: the first class holds 1 of them and the
        // second the other 2, so the entries read 1 and 2.
        QCOMPARE(combo->itemText(0), u"a V-a A  (1 aleși)"_s);
        QCOMPARE(combo->itemText(1), u"a VI-a A  (2 aleși)"_s);
        combo->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the test emits it itself.
        Q_EMIT combo->activated(1);
        QVERIFY(editorGata(editor));
        QCOMPARE(editor->findChild<QLabel *>(u"antetElevi"_s)->text(), u"Clasa a VI-a A · 2 elevi"_s);
        QCOMPARE(combo->currentIndex(), 1);
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupa_membri_ingust"_s);
        // The view is shared, so the tests after this one would otherwise run in the narrow
        // layout.
        m_view->resize(1000, 760);
        QCoreApplication::processEvents();
    }

    void blankAndLongNames()
    {
        GrupaFormDialog *dialog = formularNou();
        QVERIFY(dialog);
        // Closing may delete the dialog, and the QPointer then turns null. The wait at the end
        // accepts a deleted dialog as well as a hidden one.
        const QPointer<GrupaFormDialog> deschis(dialog);
        auto *nume = dialog->findChild<QLineEdit *>(u"numeGrupa"_s);
        auto *creeaza = dialog->findChild<QPushButton *>(u"salveaza"_s);
        // A name of blanks alone counts as no name: the button stays disabled, and Enter does not
        // get round it.
        QTest::keyClicks(nume, u"   "_s);
        QVERIFY(!creeaza->isEnabled());
        QTest::keyClick(nume, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        nume->clear();
        QTest::keyClicks(nume, QString(125, u'x'));
        // Of the 125 characters typed the field keeps 120 and refuses the rest, and a name of
        // exactly that length can still be saved.
        QCOMPARE(nume->text().size(), 120);
        QVERIFY(creeaza->isEnabled());
        clic(dialog->findChild<QPushButton *>(u"anuleaza"_s));
        ASTEAPTA(!deschis || !deschis->isVisible());
        QVERIFY(server().last(u"save"_s).action.isEmpty());   // nothing sent
    }

    // The name is typed as a sentence: its first letter and each after ". " in capitals.
    void groupNameStartsSentencesWithACapital()
    {
        GrupaFormDialog *dialog = formularNou();
        QVERIFY(dialog);
        const QPointer<GrupaFormDialog> deschis(dialog);
        auto *nume = dialog->findChild<QLineEdit *>(u"numeGrupa"_s);
        QTest::keyClicks(nume, u"engleza avansati. grupa b"_s);
        QCOMPARE(nume->text(), u"Engleza avansati. Grupa b"_s);
        // Changing a letter's case while typing must not move the cursor, or the next letters
        // would land in the wrong place.
        QCOMPARE(nume->cursorPosition(), nume->text().size());
        clic(dialog->findChild<QPushButton *>(u"anuleaza"_s));
        ASTEAPTA(!deschis || !deschis->isVisible());
    }

    void simultanGroupIsFilledByTheServer()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        clic(lista->findChild<QPushButton *>(u"grupaNoua"_s));
        GrupaFormDialog *dialog = formular(lista);
        QVERIFY(dialog);
        auto *simultan = dialog->findChild<QCheckBox *>(u"simultan"_s);
        QVERIFY(simultan);
        simultan->click();
        // Ticking the box fills in the name, so the form can be saved without typing anything.
        QCOMPARE(dialog->findChild<QLineEdit *>(u"numeGrupa"_s)->text(), u"Simultan a V-a A"_s);
        QSignalSpy mesaje(lista, &GrupeVirtualeScreen::mesajAfisat);
        clic(dialog->findChild<QPushButton *>(u"salveaza"_s));
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        // The number of pupils comes with the message: the group gets its 4 members without anyone
        // being ticked in an editor.
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Grupa de simultan „Simultan a V-a A\" a fost creată cu 4 elevi"_s);
        QCOMPARE(server().last(u"save"_s).json.toObject().value(u"simultan"_s), QJsonValue(1));
        QCOMPARE(top(), lista);   // no editor for a simultaneous group
        // Looked up without waiting, so the list has to hold the new group by the time the message
        // is shown.
        QWidget *card = cuNume(lista, u"cardGrupa"_s, u"Simultan a V-a A"_s);
        QVERIFY(card);
        QVERIFY(card->findChild<QLabel *>(u"tagSimultan"_s));
        QCoreApplication::processEvents();
        saveScreenshot(m_view.get(), u"grupe_virtuale_simultan"_s);
    }

    void editSendsTheFormAndDeleteConfirms()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        // This group was made by simultanGroupIsFilledByTheServer, so that test has to run first.
        QWidget *card = cuNume(lista, u"cardGrupa"_s, u"Simultan a V-a A"_s);
        QVERIFY(card);
        meniu(card, u"editeaza"_s);
        GrupaFormDialog *dialog = formular(lista);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QPushButton *>(u"salveaza"_s)->text(), u"Salvează"_s);
        QVERIFY(dialog->findChild<QCheckBox *>(u"simultan"_s)->isChecked());
        auto *nume = dialog->findChild<QLineEdit *>(u"numeGrupa"_s);
        // Selected first so that the typing replaces the old name instead of adding to it.
        nume->selectAll();
        QTest::keyClicks(nume, u"Simultan V"_s);
        QSignalSpy mesaje(lista, &GrupeVirtualeScreen::mesajAfisat);
        clic(dialog->findChild<QPushButton *>(u"salveaza"_s));
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Grupa a fost actualizată"_s);
        const QJsonObject trimis = server().last(u"save"_s).json.toObject();
        // An id in the request makes it a change to the existing group; a new group has none to
        // send.
        QVERIFY(trimis.value(u"id"_s).toInt() > 0);
        // isNull is false for a key that is absent, so the request has to name the discipline and
        // set it to null.
        QVERIFY(trimis.value(u"id_disciplina"_s).isNull());
        QCOMPARE(trimis.value(u"simultan"_s), QJsonValue(1));
        ASTEAPTA(cuNume(lista, u"cardGrupa"_s, u"Simultan V"_s));

        // Searched by the new name, because the card held before the save belongs to the list as
        // it was then.
        meniu(cuNume(lista, u"cardGrupa"_s, u"Simultan V"_s), u"sterge"_s);
        auto *confirmare = lista->findChild<QDialog *>(u"confirmareStergere"_s);
        QVERIFY(confirmare);
        QCOMPARE(confirmare->findChild<QLabel *>(u"textStergere"_s)->text(),
                 u"Sigur ștergi grupa „Simultan V\" (4 elevi)?\n\nNotele și absențele deja puse rămân în "
                 u"cataloagele claselor — se șterge doar lista."_s);
        QCoreApplication::processEvents();
        saveScreenshot(confirmare, u"grupa_stergere"_s);
        // Removes the message about the update, so the one counted below can only be about the
        // deletion.
        mesaje.clear();
        clic(confirmare->findChild<QPushButton *>(u"sterge"_s));
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Grupa a fost ștearsă"_s);
        ASTEAPTA(!cuNume(lista, u"cardGrupa"_s, u"Simultan V"_s));
    }

    // A reload started while an earlier one is still out: the earlier answer is dropped.
    void earlierLoadIsDroppedByALaterOne()
    {
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        demo::Fault vechi;
        vechi.stallMs = 250;
        vechi.body = QByteArray(R"({"success": true, "data": {"grupe": [{"id": 5, "nume": "Răspuns vechi"}]}})");
        server().injectFault(u"lista"_s, vechi);
        server().clearRequests();
        lista->reincarca();
        // The second reload may start only after the first request has reached the server;
        // otherwise the delayed answer could go to the second and there would be no earlier load
        // to drop.
        ASTEAPTA(server().last(u"lista"_s).action == u"lista");   // the held-back one is out first
        lista->reincarca();
        ASTEAPTA(!lista->stare().loading);
        QVERIFY(cuNume(lista, u"cardGrupa"_s, u"Engleză avansați"_s));
        VERIDAN_AWAIT_LATE_REPLIES(server());
        // Checked again after the old answer has arrived, because that is when it could have
        // replaced the newer list.
        QVERIFY(cuNume(lista, u"cardGrupa"_s, u"Engleză avansați"_s));
        QVERIFY(!cuNume(lista, u"cardGrupa"_s, u"Răspuns vechi"_s));
    }

    void failuresShowTheServersMessage()
    {
        demo::Fault refuz;
        refuz.status = 500;
        refuz.body = QByteArray(R"({"success": false, "message": "Serviciu indisponibil"})");
        refuz.times = 2;
        server().injectFault(u"lista"_s, refuz);
        GrupeVirtualeScreen *lista = deschideLista();
        QVERIFY(lista);
        // The error shown is the message from the server's reply, even though the status is 500.
        QCOMPARE(lista->stare().eroare, std::optional<QString>(u"Serviciu indisponibil"_s));
        server().clearFaults();
        clic(lista->findChild<QPushButton *>(u"reincearca"_s));
        ASTEAPTA(!lista->stare().loading && !lista->stare().eroare);

        // A refused save keeps the list as it was.
        demo::Fault nu;
        // No status is set here: the success field set to false is enough for the save to count as
        // refused.
        nu.body = QByteArray(R"({"success": false, "message": "Numele există deja"})");
        server().injectFault(u"save"_s, nu);
        const qsizetype inainte = lista->stare().date.grupe.size();
        clic(lista->findChild<QPushButton *>(u"grupaNoua"_s));
        GrupaFormDialog *dialog = formular(lista);
        QVERIFY(dialog);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"numeGrupa"_s), u"Engleză avansați"_s);
        QSignalSpy mesaje(lista, &GrupeVirtualeScreen::mesajAfisat);
        clic(dialog->findChild<QPushButton *>(u"salveaza"_s));
        ASTEAPTA((mesaje.size()) == (1));
        QCOMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.at(0).at(0).toString(), u"Numele există deja"_s);
        QVERIFY(mesaje.at(0).at(1).toBool());
        // The list still has as many groups as before, and the list page stays on top, since a
        // refused save must not lead to the members editor.
        QCOMPARE(lista->stare().date.grupe.size(), inainte);
        QCOMPARE(top(), lista);
    }
};

QTEST_MAIN(TstGrupeVirtualeScreen)
#include "tst_grupe_virtuale_screen.moc"
