/*
 * Drives the canteen stock screens with clicks and keystrokes and checks two ends of each action:
 * what the widgets show and the JSON body that the demo server recorded. One server is shared by
 * the tests, so init() gives it a new store, no faults and an empty request log, and pins the
 * clock, before each test. A typical test shows a screen, waits for its first load, acts, waits
 * for a request count or a finished signal, and then reads the last body. That order matters
 * because replies arrive through the event loop, so a body or list read too early belongs to the
 * previous step.
 */
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_hub_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_stoc_screen.h"

#include "cantina_test_fixture.h"
#include "core/ceas.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "core/router.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/json_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/tooltip_fixture.h"
#include "support/salvare_deschisa.h"
#include "widgets/dialog_salvare.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_simplu.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// Gives the text and colour in the same pair form as cantina_test::snack(). As a function call its
// comma sits inside parentheses, so QCOMPARE still sees two arguments; a bare braced pair would be
// split by the macro.
std::pair<QString, QString> parStoc(const QString &text, const QString &culoare)
{
    return {text, culoare};
}

// The visible widgets of this name below `root`, once there are `cate` of them.
template<typename W = QWidget>
QList<W *> vizibileStoc(QWidget *root, const QString &nume, int cate)
{
    // The list is rebuilt on every poll, so it holds no pointer from an earlier pass. On a timeout
    // it is still returned, with the wrong size; callers should compare the size before using
    // at(), which has no fallback for a missing index. The order is that of the children, which
    // the tests use as the line order.
    QList<W *> out;
    static_cast<void>(QTest::qWaitFor([&] {
        out.clear();
        for (W *w : root->findChildren<W *>(nume))
            if (w->isVisible())
                out.append(w);
        return out.size() == cate;
    }, 5000));
    return out;
}

// A failed QVERIFY here returns from this helper alone: the test is marked as failed but its
// caller carries on with the next statement.
void clicStoc(QWidget *w)
{
    auto *card = qobject_cast<kit::CardClic *>(w);
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
}

// A stock tab's card list, once it holds `cate` rows.
kit::ListaCarduri *listaStoc(QWidget *root, const QString &nume, int cate)
{
    // The name is looked up again on each poll because the list may not exist yet. After a timeout
    // the row count is checked once more and null is returned on a mismatch, so callers can wrap
    // the call in QVERIFY. A hidden list with the right count still comes back after the wait.
    kit::ListaCarduri *l = nullptr;
    static_cast<void>(QTest::qWaitFor([&] {
        l = lista_fixture::lista(root, nume);
        return l && l->model()->rowCount() == cate && !l->vedere()->isHidden();
    }, 5000));
    return l && l->model()->rowCount() == cate ? l : nullptr;
}

// The delete action is reached by geometry, not as a child widget. visualRect() answers in
// viewport coordinates, so the click must go to the viewport and not to the view, and the row has
// to be scrolled into sight for the point to land on it.
void stergeDinRand(kit::ListaCarduri *l, int rand)
{
    const QRect r = l->vedere()->visualRect(l->model()->index(rand));
    QTest::mouseClick(l->vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(r, 1, 0).center());
}

// Reads the latest request of this action, so a caller that expects a new one has to wait for the
// count to rise first. A body that is not a JSON object comes out as an empty object.
QJsonObject corpStoc(const demo::DemoServer &server, const QString &action)
{
    return server.last(action).json.toObject();
}

} // namespace

// Suppliers, ingredients, stock entries and recipes offscreen against the stand-in, signed
// in as the demo secretary in the canteen mode.
class TstCantinaStocScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // The widget must be shown because many checks rely on isVisible(), which is false below a
    // hidden parent. Arguments are forwarded, so a literal nullptr keeps its own type and still
    // converts to a pointer parameter. The returned pointer owns the widget and deletes it when
    // the test ends, even after an early return from a failed check.
    template<typename T, typename... Args>
    std::unique_ptr<T> arataStoc(Args &&...args)
    {
        auto w = std::make_unique<T>(std::forward<Args>(args)...);
        w->resize(900, 760);
        w->show();
        return w;
    }

private Q_SLOTS:
    // Runs before each test function and before each data row. Whatever a row deletes, saves or
    // breaks on the server is therefore gone when the next one starts.
    void init()
    {
        // Faults go first, so that one left by an earlier test can't hit the sign-in below.
        m_demo.server.clearFaults();
        m_demo.server.store() = demo::DemoStore();
        // The session outlives a single test, so the sign-in is skipped when an earlier test
        // already made it.
        if (!authProvider().state().signedIn())
            QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                     Veridan3Mod::cantina)));
        // Emptied after the sign-in, so that the log starts from zero and the absolute counts in
        // the tests (1, 2, 3...) hold.
        m_demo.server.clearRequests();
        // Forms that fill in today's date then show 2026-12-16, which several tests compare
        // literally.
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    }
    // Drops the pinned time even when the test failed halfway, since cleanup() still runs after a
    // failed check.
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    // ---- Suppliers

    void suppliersSearchAfterAPauseAndFilterByKind()
    {
        // Follows the request count through the whole test: 1 for the first load, 2 for the typed
        // search, 3 for clearing it, 4 for the company filter and 5 for going back to all kinds.
        auto s = arataStoc<CantinaFurnizoriScreen>(nullptr);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 1);
        // No filter means no key at all, rather than a key with an empty text.
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizori"_s), QJsonObject());
        kit::ListaCarduri *furnizori = listaStoc(s.get(), u"listaFurnizori"_s, 2);
        QVERIFY(furnizori);
        QCOMPARE(lista_fixture::subtitluri(furnizori),
                 (QStringList{u"CUI RO30000025 · J99/456/2018"_s, u"CNP 1790612041127"_s}));
        QCOMPARE(furnizori->model()->rand(1).textIcon, u"PF"_s);
        QCOMPARE(furnizori->model()->rand(0).textIcon, u"PJ"_s);

        auto *cautare = s->findChild<QLineEdit *>(u"cautare"_s);
        QTest::keyClicks(cautare, u"mor"_s);
        // Both checks have to come right after the typing, while the pause still runs: a search is
        // pending, yet the count is still 1. Later the three keystrokes end as one request with
        // the whole "mor".
        QVERIFY(s->cautareInAsteptare());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 1);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 2);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizori"_s), test_fixture::obj(R"({"q":"mor"})"));

        cautare->clear();
        // The cleared search also sends a request. Waiting for it here keeps it from being counted
        // as the filter's, and the next body then holds the kind without any "q".
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 3);
        apasa(s.get(), u"tipPJ"_s);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 4);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizori"_s), test_fixture::obj(R"({"tip":"PJ"})"));
        QVERIFY(listaStoc(s.get(), u"listaFurnizori"_s, 1));
        apasa(s.get(), u"tipToti"_s);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 5);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizori"_s), QJsonObject());
    }

    void aRecordWithoutKindOpensAsACompanyAndKeepsANumericCode()
    {
        // Declared before the form, so it is destroyed after it; the callback holds a reference to
        // this flag.
        bool salvat = false;
        auto form = arataStoc<FurnizorForm>(test_fixture::obj(R"({"id_furnizor":1,"denumire":"Demo Legume SRL",
                                                                 "cui":"RO30000025","cod_caen":4631})"),
                                            [&salvat] { salvat = true; }, nullptr);
        QCOMPARE(form->windowTitle(), u"Editează furnizor"_s);
        // The record has no "tip", and the form falls back to PJ both in its state and on the
        // checked button.
        QCOMPARE(form->tip(), u"PJ"_s);
        QVERIFY(form->findChild<QPushButton *>(u"tipPJ"_s)->isChecked());
        // The record holds the number 4631; the field shows it as text and the save below sends it
        // back as the string "4631". A reader that took only JSON strings would have shown an
        // empty field and wiped the code.
        QCOMPARE(form->camp(u"cod_caen"_s)->text(), u"4631"_s);
        // camp() gives null for a field that the current kind doesn't have, which is how the tests
        // tell the two layouts apart.
        QVERIFY(!form->camp(u"cnp"_s));
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(salvat);
        const QJsonObject corp = corpStoc(m_demo.server, u"cantina_furnizor_save"_s);
        QCOMPARE(corp.value(u"cod_caen"_s), QJsonValue(u"4631"_s));
        QCOMPARE(corp.value(u"id_furnizor"_s), QJsonValue(1));
        // The whole set of keys is sent, not just those the record had. The count catches a key
        // that is added or lost by accident.
        QCOMPARE(corp.size(), 13);
        QVERIFY(!form->isVisible());
    }

    void switchingKindKeepsTheNameAndARefusedSaveKeepsTheDialog()
    {
        // The parent stands for the calling screen: the failure message is looked for on it and
        // not on the dialog.
        QWidget ecran;
        ecran.resize(900, 700);
        ecran.show();
        int salvari = 0;
        FurnizorForm *form = FurnizorForm::deschide(std::nullopt, [&salvari] { ++salvari; }, &ecran);
        QCOMPARE(form->windowTitle(), u"Furnizor nou"_s);
        test_fixture::tasteaza(form->camp(u"denumire"_s), u"Ferma Nouă"_s);
        QTest::keyClicks(form->camp(u"cui"_s), u"RO77"_s);
        form->findChild<QPushButton *>(u"tipPF"_s)->click();
        QCOMPARE(form->tip(), u"PF"_s);
        // The company code's field is gone for a person, but its text isn't forgotten. The refused
        // save still carries "RO77", and switching back to PJ shows it again.
        QVERIFY(!form->camp(u"cui"_s));
        QCOMPARE(form->camp(u"denumire"_s)->text(), u"Ferma Nouă"_s);
        QVERIFY(texte(form, QString()).contains(u"Denumire afișată (opțional)"_s));

        // A person without a surname: the stand-in refuses, the dialog stays with the texts.
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!form->saving());
        QTRY_COMPARE(cantina_test::snack(&ecran).second, u"#f44336"_s);
        QVERIFY(form->isVisible());
        QCOMPARE(salvari, 0);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizor_save"_s).value(u"cui"_s), QJsonValue(u"RO77"_s));
        form->findChild<QPushButton *>(u"tipPJ"_s)->click();
        QCOMPARE(form->camp(u"cui"_s)->text(), u"RO77"_s);
        // The same dialog can save again after a refusal, and the callback runs once in total: the
        // refused attempt left the counter at 0.
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(salvari, 1);
    }

    // A new supplier holds through its save: Esc and the close button wait while the stand-in
    // holds the reply; a success closes it and runs the caller's step, a refusal or an HTTP
    // error keeps what was typed with the message in red.
    void aSupplierWaitsForItsSave_data()
    {
        // "refused" and "HTTP 500" separate two kinds of failure: a normal 200 reply whose body
        // says success is false, and an error status. Both must leave the dialog open.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void aSupplierWaitsForItsSave()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        QWidget ecran;
        ecran.resize(900, 700);
        ecran.show();
        int salvari = 0;
        // A guarded pointer, because a successful save may delete the dialog; the accepted branch
        // takes a null pointer as closed.
        QPointer<FurnizorForm> form = FurnizorForm::deschide(std::nullopt, [&salvari] { ++salvari; }, &ecran);
        QVERIFY(form);
        test_fixture::tasteaza(form->camp(u"denumire"_s), u"Ferma Noua SRL"_s);
        QLineEdit *cui = form->camp(u"cui"_s);
        test_fixture::tasteaza(cui, u"RO123456"_s);
        // The reply is delayed in each of the rows, accepted or not. This leaves a stretch of time
        // in which the dialog is still saving and can be tried with Esc and the close button.
        m_demo.server.injectFault(u"cantina_furnizor_save"_s,
                                  acceptat ? test_fixture::raspunsLent(400)
                                           : fault(status, R"({"success":false,"message":"Furnizorul există deja."})", 400));
        const int inainte = cantina_test::cereri(m_demo.server, u"cantina_furnizor_save"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // Waits until the server has the request, so that the checks that follow run while its
        // reply is still held back.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizor_save"_s), inainte + 1);
        test_fixture::verificaTinutInSalvare(form, cui);
        // A failed check inside the helper leaves the helper only, so the test has to stop by
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_COMPARE(salvari, 1);
            QVERIFY(!form || !form->isVisible());
            return;
        }
        QTRY_VERIFY(!form->saving());
        QTRY_COMPARE(cantina_test::snack(&ecran).second, u"#f44336"_s);
        // The exact text is compared for the refusal only. For HTTP 500 the test asks for a red
        // message and leaves its wording open.
        if (status == 200)
            QCOMPARE(cantina_test::snack(&ecran).first, u"Furnizorul există deja."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(cui->text(), u"RO123456"_s);
        QCOMPARE(salvari, 0);
        // Once the save is over the dialog can be closed again, and it is closed here while its
        // parent still exists.
        form->reject();
    }

    void deletingASupplierAsksFirst()
    {
        auto s = arataStoc<CantinaFurnizoriScreen>(nullptr);
        kit::ListaCarduri *furnizori = listaStoc(s.get(), u"listaFurnizori"_s, 2);
        QVERIFY(furnizori);
        stergeDinRand(furnizori, 0);
        auto *d = test_fixture::dialogDeschis<QMessageBox>(s.get(), u"confirmaStergere"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Șterge furnizor"_s);
        QCOMPARE(d->text(), u"Ștergi „Demo Legume SRL\"? (rămâne în istoricul intrărilor existente)"_s);
        // Nothing may be sent before the answer. The count is read with the question still open.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizor_del"_s), 0);
        d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizor_del"_s), 1);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizor_del"_s), test_fixture::obj(R"({"id_furnizor":1})"));
        QVERIFY(listaStoc(s.get(), u"listaFurnizori"_s, 1));

        // A refused deletion says so in red and the list stays; so does a failed load.
        m_demo.server.injectFault(u"cantina_furnizor_del"_s,
                                  fault(200, R"({"success":false,"message":"Furnizor folosit."})"));
        // Row 0 is now the other supplier, since the first one went with the reload. Its refused
        // deletion is what keeps one row for the rest of the test.
        stergeDinRand(furnizori, 0);
        d = test_fixture::dialogDeschis<QMessageBox>(s.get(), u"confirmaStergere"_s);
        QVERIFY(d);
        d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(cantina_test::snack(s.get()), (std::pair{u"Furnizor folosit."_s, u"#f44336"_s}));
        QVERIFY(listaStoc(s.get(), u"listaFurnizori"_s, 1));
        m_demo.server.injectFault(u"cantina_furnizori"_s, fault(500, "x", "text/plain"));
        // Counted from here rather than as a fixed number, because the deletions before may have
        // reloaded the list too.
        const int incarcari = cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s);
        QTest::mouseClick(s->findChild<QPushButton *>(u"tipPF"_s), Qt::LeftButton);
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), incarcari + 1);
        // The request being recorded doesn't mean its reply was handled; the loading flag falling
        // does. Without this wait the message read below could still be the one of the refused
        // deletion.
        QTRY_VERIFY(!s->stare().loading);
        QCOMPARE(cantina_test::snack(s.get()).first.isEmpty(), false);
        QCOMPARE(cantina_test::snack(s.get()).second, u"#f44336"_s);
        // The rows of the previous load stay on screen when the filtered one fails, instead of
        // giving way to an empty list.
        QVERIFY(listaStoc(s.get(), u"listaFurnizori"_s, 1));

        // A click on the row opens its form.
        lista_fixture::clic(furnizori, 0);
        auto *form = test_fixture::dialogDeschis<FurnizorForm>(s.get(), u"furnizorForm"_s);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"Editează furnizor"_s);
        // The remaining supplier is a person, so the form opens as PF with the "nume" field.
        QCOMPARE(form->tip(), u"PF"_s);
        QVERIFY(form->camp(u"nume"_s));
        form->reject();
    }

    // ---- Ingredients

    void ingredientsShowTheirStockAndSaveTheInitialOneOnlyWhenNew()
    {
        // Created without being shown at first, to prove that the constructor alone sends nothing.
        _IngredienteTab tab;
        tab.resize(800, 600);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_ingrediente"_s), 0);   // loads once shown
        tab.show();
        kit::ListaCarduri *lista = listaStoc(&tab, u"listaIngrediente"_s, 3);
        QVERIFY(lista);
        // Stock is written with three decimals and the price with two, and a negative stock is
        // shown as it is rather than cut to zero.
        QCOMPARE(lista_fixture::subtitluri(lista).at(2), u"Stoc: -0.500 l · preț ref. 9.80 lei/l"_s);
        QStringList culori;
        for (const kit::RandCard &r : lista->model()->randuri())
            culori.append(r.culoareIcon.name());
        // The icon turns red for the stock below zero: the third ingredient has -0.500, the other
        // two keep the brown.
        QCOMPARE(culori, (QStringList{u"#795548"_s, u"#795548"_s, u"#f44336"_s}));

        apasa(&tab, u"ingredientNou"_s);
        auto *d = test_fixture::dialogDeschis<kit::DialogSalvare>(&tab, u"dialogIngredient"_s);
        QVERIFY(d);
        // A new ingredient starts with the unit kg and stock 0, so these needn't be typed for the
        // common case.
        QCOMPARE(d->findChild<QLineEdit *>(u"um"_s)->text(), u"kg"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"stoc"_s)->text(), u"0"_s);
        d->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Morcovi"_s);
        d->findChild<QLineEdit *>(u"pret"_s)->setText(u"3,5"_s);
        d->findChild<QLineEdit *>(u"stoc"_s)->setText(u"12,5"_s);
        // A spy sees only what is emitted after it is built, so it must exist before the save is
        // clicked.
        QSignalSpy gata(&tab, &_IngredienteTab::operatieTerminata);
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(gata.wait(5000));
        // The decimal comma is accepted and the values leave as JSON numbers: "3,5" becomes 3.5
        // and "12,5" becomes 12.5.
        QCOMPARE(corpStoc(m_demo.server, u"cantina_ingredient_save"_s),
                 test_fixture::obj(R"({"denumire":"Morcovi","um":"kg","pret_referinta":3.5,"stoc_curent":12.5})"));
        QVERIFY(listaStoc(&tab, u"listaIngrediente"_s, 4));

        lista_fixture::clic(lista, lista_fixture::rand(lista, u"Morcovi (kg)"_s));
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(&tab, u"dialogIngredient"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Editează ingredient"_s);
        // An existing ingredient has no stock field and its save has no "stoc_curent" key, so
        // editing a name or a price can't overwrite the stock. The price comes back with a point,
        // 3.5, although it was typed with a comma.
        QVERIFY(!d->findChild<QLineEdit *>(u"stoc"_s));
        QCOMPARE(d->findChild<QLineEdit *>(u"pret"_s)->text(), u"3.5"_s);
        d->findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(gata.wait(5000));
        QVERIFY(!corpStoc(m_demo.server, u"cantina_ingredient_save"_s).contains(u"stoc_curent"_s));

        // A refused save stays in the dialog with what was typed; cancelled, nothing more is sent.
        apasa(&tab, u"ingredientNou"_s);
        d = test_fixture::dialogDeschis<kit::DialogSalvare>(&tab, u"dialogIngredient"_s);
        QVERIFY(d);
        cantina_test::tasteazaInDialog(&tab, u"dialogIngredient"_s, u"denumire"_s, u"Ceapa"_s);
        m_demo.server.injectFault(u"cantina_ingredient_save"_s,
                                  fault(200, R"({"success":false,"message":"Ingredient existent."})"));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        // The refusal is read inside the dialog, unlike the supplier form, whose message appears
        // on the parent.
        QCOMPARE(cantina_test::refuzDialog(&tab, u"dialogIngredient"_s), u"Ingredient existent."_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"Ceapa"_s);
        const int trimise = cantina_test::cereri(m_demo.server, u"cantina_ingredient_save"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        // Waits until the dialog is destroyed and not merely hidden. The next count then shows
        // that closing it sent no further save.
        QTRY_VERIFY(tab.findChildren<kit::DialogSalvare *>(u"dialogIngredient"_s).isEmpty());
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_ingredient_save"_s), trimise);
        QVERIFY(listaStoc(&tab, u"listaIngrediente"_s, 4));
    }

    void deletingAnIngredientAsksNothingAndShowsARefusal()
    {
        // The deletion goes to the server at the first click, with no question before it. The
        // protection of an ingredient in use rests on the server's refusal, so the tab has to show
        // that message.
        _IngredienteTab tab;
        tab.resize(800, 600);
        tab.show();
        kit::ListaCarduri *lista = listaStoc(&tab, u"listaIngrediente"_s, 3);
        QVERIFY(lista);
        QSignalSpy gata(&tab, &_IngredienteTab::operatieTerminata);
        // Cartofi is on an entry and a recipe: refused, the row stays.
        stergeDinRand(lista, 0);
        QVERIFY(gata.wait(5000));
        QCOMPARE(cantina_test::snack(&tab).second, u"#f44336"_s);
        QVERIFY(cantina_test::snack(&tab).first.contains(u"nu poate fi șters"_s));
        QVERIFY(listaStoc(&tab, u"listaIngrediente"_s, 3));
        // Ulei is used by nothing: it goes with the reload. Its delete reached by the menu key.
        QVERIFY(lista_fixture::dinMeniu(lista, 2, u"Șterge"_s));
        // The same spy serves both deletions, since wait() looks for a new emission. Row 2 is
        // still the ingredient with id 3 because the refused deletion left the order unchanged.
        QVERIFY(gata.wait(5000));
        QCOMPARE(corpStoc(m_demo.server, u"cantina_ingredient_sterge"_s), test_fixture::obj(R"({"id_ingredient":3})"));
        QVERIFY(listaStoc(&tab, u"listaIngrediente"_s, 2));
    }

    void theIngredientPickerSearchesAtEveryKeystroke()
    {
        QWidget ecran;
        ecran.resize(800, 600);
        ecran.show();
        auto *picker = new _IngredientPicker(&ecran);
        // Loading begins in the constructor, so the flag is already set before open(). The
        // progress bar can be checked right after opening because the reply still has to pass
        // through the event loop.
        QVERIFY(picker->stare().loading);
        picker->open();
        QVERIFY(picker->findChild<QProgressBar *>(u"progres"_s)->isVisible());
        QTRY_VERIFY(!picker->stare().loading);
        QCOMPARE(picker->stare().ingrediente.size(), 3);
        QTest::keyClicks(picker->cautare(), u"ca"_s);
        // Unlike the suppliers screen there is no pause here: one request for the first load, one
        // for "c" and one for "ca".
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_ingrediente"_s), 3);
        QList<QJsonObject> corpuri;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            if (r.action == u"cantina_ingrediente")
                corpuri.append(r.json.toObject());
        // The full sequence is compared, not just the last body, since the point is that the
        // intermediate "c" was sent too.
        QCOMPARE(corpuri, (QList<QJsonObject>{{}, {{u"q"_s, u"c"_s}}, {{u"q"_s, u"ca"_s}}}));
        QTRY_COMPARE(picker->stare().ingrediente.size(), 1);
        // The answer for "c" may already bring the list down to one row, so the size alone doesn't
        // prove that the last reply is in.
        QTRY_VERIFY(!picker->stare().loading);
        // Deleting the child by hand also takes it off its parent's list, so the parent doesn't
        // delete it a second time.
        delete picker;
    }

    // ---- Entries

    void anEntryKeepsItsLinesTotalsAndPrices()
    {
        auto form = arataStoc<CantinaIntrareForm>(std::nullopt, nullptr);
        QTRY_COMPARE(vizibileStoc(form.get(), u"linieIntrare"_s, 1).size(), 1);
        QCOMPARE(form->data()->text(), u"2026-12-16"_s);
        // An entry keeps at least one line: the delete button is off for a single line and on for
        // both once there are two.
        QVERIFY(!form->findChild<QToolButton *>(u"stergeLinie"_s)->isEnabled());
        apasa(form.get(), u"adaugaLinie"_s);
        QList<QToolButton *> sterge = vizibileStoc<QToolButton>(form.get(), u"stergeLinie"_s, 2);
        QCOMPARE(sterge.size(), 2);
        QVERIFY(sterge.at(0)->isEnabled() && sterge.at(1)->isEnabled());

        // The first line: a typed price stays when its ingredient is chosen.
        QList<QLineEdit *> pret = vizibileStoc<QLineEdit>(form.get(), u"pretUnitar"_s, 2);
        pret.at(0)->setText(u"4"_s);
        vizibileStoc<QLineEdit>(form.get(), u"cantitate"_s, 2).at(0)->setText(u"2,5"_s);
        // 2.5 × 4 = 10.00, worked out as soon as the texts change. The line counts although it has
        // no ingredient yet.
        QCOMPARE(form->textTotal(), u"Total: 10.00 RON"_s);
        vizibileStoc<QPushButton>(form.get(), u"alegeIngredient"_s, 2).at(0)->click();
        auto *picker = test_fixture::dialogDeschis<_IngredientPicker>(form.get(), u"ingredientPicker"_s);
        QVERIFY(picker);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(picker, u"listaPicker"_s), u"Lapte (l)"_s));
        // Choosing Lapte sets the line's id to 2 but leaves the typed price "4" alone. The
        // reference price fills an empty field only, as the next line shows with 2.5 for Cartofi.
        QTRY_COMPARE(form->stare().form.linii.at(0).idIngredient, std::optional<int>(2));
        QCOMPARE(form->stare().form.linii.at(0).pretUnitar, u"4"_s);

        // The second line, its price empty, takes the reference price.
        vizibileStoc<QPushButton>(form.get(), u"alegeIngredient"_s, 2).at(1)->click();
        picker = test_fixture::dialogDeschis<_IngredientPicker>(form.get(), u"ingredientPicker"_s);
        QVERIFY(picker);
        QVERIFY(lista_fixture::clicPeTitlu(lista_fixture::lista(picker, u"listaPicker"_s), u"Cartofi (kg)"_s));
        QTRY_COMPARE(vizibileStoc<QLineEdit>(form.get(), u"pretUnitar"_s, 2).at(1)->text(), u"2.5"_s);
        QCOMPARE(test_fixture::tooltipVazut(vizibileStoc<QPushButton>(form.get(), u"alegeIngredient"_s, 2).at(1)->toolTip()),
                 u"Cartofi (kg)"_s);

        // Quantity 0 on the second line: it is left out; the first is saved. The date goes
        // as typed, the server judges it.
        test_fixture::tasteaza(form->data(), u"2026-02-30"_s);
        QSignalSpy gata(form.get(), &CantinaIntrareForm::salvareTerminata);
        apasa(form.get(), u"salveaza"_s);
        QVERIFY(gata.wait(5000));
        const QJsonObject corp = corpStoc(m_demo.server, u"cantina_intrare_save"_s);
        QCOMPARE(corp.value(u"data"_s), QJsonValue(u"2026-02-30"_s));
        // Quantity and price leave as strings here, unlike the ingredient's numbers, and the comma
        // of "2,5" has become a point. The second line has an ingredient and a price but no
        // quantity above zero, so the array holds one element.
        QCOMPARE(corp.value(u"linii"_s).toArray(),
                 QJsonArray{test_fixture::obj(R"({"id_ingredient":2,"cantitate":"2.5","pret_unitar":"4"})")});
        // Without a supplier the entry sends an empty "furnizor" text and leaves "id_furnizor" out
        // entirely, rather than sending null or 0.
        QCOMPARE(corp.value(u"furnizor"_s), QJsonValue(u""_s));
        QVERIFY(!corp.contains(u"id_furnizor"_s));
    }

    // A typed figure hides no hint: each line's fields keep their names above them.
    void filledLinesStillNameTheirFigures()
    {
        // Collects the captions by their widget name; the count is passed on so that it waits for
        // all the lines to be shown.
        const auto titluri = [](QWidget *form, const QString &nume, int cate) {
            QStringList out;
            for (QLabel *l : vizibileStoc<QLabel>(form, nume, cate))
                out.append(l->text());
            return out;
        };
        auto intrare = arataStoc<CantinaIntrareForm>(std::nullopt, nullptr);
        QTRY_COMPARE(vizibileStoc(intrare.get(), u"linieIntrare"_s, 1).size(), 1);
        test_fixture::tasteaza(vizibileStoc<QLineEdit>(intrare.get(), u"cantitate"_s, 1).at(0), u"10"_s);
        test_fixture::tasteaza(vizibileStoc<QLineEdit>(intrare.get(), u"pretUnitar"_s, 1).at(0), u"5"_s);
        QCOMPARE(titluri(intrare.get(), u"cantitateTitlu"_s, 1), QStringList{u"Cantitate"_s});
        QCOMPARE(titluri(intrare.get(), u"pretUnitarTitlu"_s, 1), QStringList{u"Preț unitar"_s});
        QLineEdit *cant = vizibileStoc<QLineEdit>(intrare.get(), u"cantitate"_s, 1).at(0);
        QLabel *sus = vizibileStoc<QLabel>(intrare.get(), u"cantitateTitlu"_s, 1).at(0);
        // Both positions are converted to the form's coordinates, since a label and its field may
        // have different parents. The label's bottom edge must not pass the field's top edge.
        QVERIFY(sus->mapTo(intrare.get(), QPoint(0, sus->height())).y() <= cant->mapTo(intrare.get(), QPoint()).y());

        auto reteta = arataStoc<CantinaRetetaForm>(1, nullptr);
        // The recipe is read from the server, so its two lines appear only after the reply; a new
        // entry begins with its single blank line.
        QTRY_COMPARE(vizibileStoc(reteta.get(), u"linieReteta"_s, 2).size(), 2);
        QCOMPARE(titluri(reteta.get(), u"cantitateTitlu"_s, 2), (QStringList{u"Cant."_s, u"Cant."_s}));
    }

    void anEntryWithoutUsableLinesIsNotSent()
    {
        auto form = arataStoc<CantinaIntrareForm>(std::nullopt, nullptr);
        QTRY_COMPARE(vizibileStoc(form.get(), u"linieIntrare"_s, 1).size(), 1);
        vizibileStoc<QLineEdit>(form.get(), u"cantitate"_s, 1).at(0)->setText(u"3"_s);
        vizibileStoc<QLineEdit>(form.get(), u"pretUnitar"_s, 1).at(0)->setText(u"2"_s);
        QCOMPARE(form->textTotal(), u"Total: 6.00 RON"_s);   // counted without an ingredient
        QSignalSpy gata(form.get(), &CantinaIntrareForm::salvareTerminata);
        apasa(form.get(), u"salveaza"_s);
        // The save can be turned down on the spot, with the signal emitted during the click
        // itself. wait() would then miss it and time out, while the count already holds it.
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(cantina_test::snack(form.get()),
                 parStoc(u"Adaugă cel puțin o linie cu ingredient și cantitate."_s, u"#f44336"_s));
        // The refusal comes from the form, so the server must not have seen any save.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_intrare_save"_s), 0);
    }

    void anExistingEntryLoadsAndItsSupplierCanBeDropped()
    {
        auto form = arataStoc<CantinaIntrareForm>(1, nullptr);
        QTRY_COMPARE(vizibileStoc(form.get(), u"linieIntrare"_s, 1).size(), 1);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_intrare_get"_s), test_fixture::obj(R"({"id_intrare":1})"));
        QCOMPARE(form->findChild<QPushButton *>(u"furnizor"_s)->text(), u"Demo Legume SRL"_s);
        QCOMPARE(vizibileStoc<QLineEdit>(form.get(), u"cantitate"_s, 1).at(0)->text(), u"25"_s);
        // The loaded line has 25 units at 2.50 each, and 25 × 2.50 = 62.50. The total is thus
        // worked out on loading too, not just after typing.
        QCOMPARE(form->textTotal(), u"Total: 62.50 RON"_s);

        apasa(form.get(), u"furnizor"_s);
        auto *sheet = test_fixture::dialogDeschis<_FurnizorPickerSheet>(form.get(), u"furnizorPicker"_s);
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->stare().loading);
        // The sheet lists both kinds of supplier, so its request has no "tip" filter.
        QVERIFY(!corpStoc(m_demo.server, u"cantina_furnizori"_s).contains(u"tip"_s));
        clicStoc(sheet->findChild<QWidget *>(u"faraFurnizor"_s));
        QTRY_COMPARE(form->findChild<QPushButton *>(u"furnizor"_s)->text(), u"Alege / adaugă furnizor…"_s);
        QSignalSpy gata(form.get(), &CantinaIntrareForm::salvareTerminata);
        apasa(form.get(), u"salveaza"_s);
        QVERIFY(gata.wait(5000));
        const QJsonObject corp = corpStoc(m_demo.server, u"cantina_intrare_save"_s);
        // The id of the entry is kept while its supplier is removed, which makes this an update of
        // entry 1. The supplier's absence is sent in the same form as for a new entry.
        QCOMPARE(corp.value(u"id_intrare"_s), QJsonValue(1));
        QVERIFY(!corp.contains(u"id_furnizor"_s));
        QCOMPARE(corp.value(u"furnizor"_s), QJsonValue(u""_s));
    }

    void theSupplierSheetAddsANewSupplierAndReloads()
    {
        QWidget ecran;
        ecran.resize(900, 700);
        ecran.show();
        auto *sheet = new _FurnizorPickerSheet(&ecran);
        sheet->open();
        QTRY_VERIFY(!sheet->stare().loading);
        // The height follows the parent: 700 × 70 / 100 = 490 at the start. A request for 5000 is
        // cut to the upper limit, 700 × 92 / 100 = 644.
        QCOMPARE(sheet->height(), 700 * 70 / 100);
        sheet->setInaltime(5000);
        QCOMPARE(sheet->height(), 700 * 92 / 100);
        QTest::keyClicks(sheet->cautare(), u"Fe"_s);
        // Three loads: the first one and one for each of the two letters, so this search has no
        // pause either.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 3);
        QTRY_VERIFY(!sheet->stare().loading);
        apasa(sheet, u"furnizorNou"_s);
        auto *form = test_fixture::dialogDeschis<FurnizorForm>(sheet, u"furnizorForm"_s);
        QVERIFY(form);
        QTest::keyClicks(form->camp(u"denumire"_s), u"Ferma Est"_s);
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        // The fourth load comes from the sheet itself once the form has saved. It keeps the search
        // "Fe", and the new name "Ferma Est" matches it, so the row can be found.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 4);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_furnizori"_s), test_fixture::obj(R"({"q":"Fe"})"));
        kit::ListaCarduri *randuri = lista_fixture::lista(sheet, u"listaFurnizoriPicker"_s);
        QTRY_VERIFY(lista_fixture::rand(randuri, u"Ferma Est"_s) >= 0);
        QCOMPARE(randuri->model()->rand(lista_fixture::rand(randuri, u"Ferma Est"_s)).textIcon, u"PJ"_s);
        QVERIFY(!sheet->ales());   // nothing is chosen by itself
        delete sheet;
    }

    void aFailedLoadLocksTheEntryAndTheRecipeUntilARetry_data()
    {
        QTest::addColumn<bool>("reteta");
        QTest::newRow("entry") << false;
        QTest::newRow("recipe") << true;
    }
    void aFailedLoadLocksTheEntryAndTheRecipeUntilARetry()
    {
        QFETCH(bool, reteta);
        const QString action = reteta ? u"cantina_reteta_get"_s : u"cantina_intrare_get"_s;
        m_demo.server.injectFault(action, fault(200, R"({"success":false,"message":"Baza oprită"})"));
        // Held as QWidget so that one body can serve both forms; the remaining steps reach their
        // widgets by name, which the two forms share.
        std::unique_ptr<QWidget> form;
        if (reteta)
            form = arataStoc<CantinaRetetaForm>(1, nullptr);
        else
            form = arataStoc<CantinaIntrareForm>(1, nullptr);
        auto *reincearca = form->findChild<QPushButton *>(u"reincearca"_s);
        // The button exists from the start and is hidden, so its pointer can be taken before the
        // reply and then watched until it appears.
        QTRY_VERIFY(reincearca->isVisible());
        QCOMPARE(cantina_test::snack(form.get()), parStoc(u"Baza oprită"_s, u"#f44336"_s));
        // Saving is both hidden and disabled after the failure. A form that never got its data
        // would otherwise send its blank fields over the stored record.
        QVERIFY(!form->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
        QVERIFY(!form->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        if (reteta)
            QVERIFY(!form->findChild<QToolButton *>(u"productie"_s)->isEnabled());

        // The fault is removed before the retry, so that the second request gets the real record.
        // The count of 2 at the end stands for the failed load and this retry.
        m_demo.server.clearFaults();
        reincearca->click();
        QTRY_VERIFY(form->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
        QVERIFY(form->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QCOMPARE(cantina_test::cereri(m_demo.server, action), 2);
    }

    // A tab's failed load shows its text in red and keeps what the tab had: the empty hint at
    // the first showing, the rows of before after a deletion's reload.
    void aFailedTabLoadIsRedAndKeepsTheList()
    {
        const QByteArray refuz = R"({"success":false,"message":"Baza oprită"})";
        // Set before the tab is shown, because showing it starts the load that has to fail.
        m_demo.server.injectFault(u"cantina_retete"_s, fault(200, refuz));
        _ReteteTab retete;
        retete.resize(800, 600);
        retete.show();
        QTRY_COMPARE(cantina_test::snack(&retete), parStoc(u"Baza oprită"_s, u"#f44336"_s));
        QTRY_VERIFY(!retete.stare().loading);
        QCOMPARE(texte(lista_fixture::lista(&retete, u"listaRetete"_s), u"textGol"_s), QStringList{u"Nicio rețetă."_s});
        QVERIFY(retete.findChild<QProgressBar *>(u"progres"_s)->isHidden());

        _IngredienteTab ingrediente;
        ingrediente.resize(800, 600);
        ingrediente.show();
        kit::ListaCarduri *lista = listaStoc(&ingrediente, u"listaIngrediente"_s, 3);
        QVERIFY(lista);
        // Set after the first load has succeeded, so that it strikes the reload that follows the
        // deletion.
        m_demo.server.injectFault(u"cantina_ingrediente"_s, fault(200, refuz));
        QSignalSpy gataIngrediente(&ingrediente, &_IngredienteTab::operatieTerminata);
        stergeDinRand(lista, 2);   // Ulei is used by nothing: deleted, then the reload fails
        QVERIFY(gataIngrediente.wait(5000));
        QCOMPARE(cantina_test::snack(&ingrediente), parStoc(u"Baza oprită"_s, u"#f44336"_s));
        // One recorded deletion shows where the failure lies: the red text belongs to the reload.
        // The list still has three rows, among them the one just deleted, until a later load
        // succeeds.
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_ingredient_sterge"_s), 1);
        QVERIFY(listaStoc(&ingrediente, u"listaIngrediente"_s, 3));
        QVERIFY(!ingrediente.stare().loading);

        _IntrariTab intrari;
        intrari.resize(800, 600);
        intrari.show();
        lista = listaStoc(&intrari, u"listaIntrari"_s, 1);
        QVERIFY(lista);
        // The same path with an error status and a body that isn't JSON, instead of a refusal in a
        // proper reply.
        m_demo.server.injectFault(u"cantina_intrari"_s, fault(500, "x", "text/plain"));
        QSignalSpy gataIntrari(&intrari, &_IntrariTab::operatieTerminata);
        stergeDinRand(lista, 0);
        QVERIFY(gataIntrari.wait(5000));
        QCOMPARE(cantina_test::snack(&intrari).second, u"#f44336"_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_intrare_sterge"_s), 1);
        QVERIFY(listaStoc(&intrari, u"listaIntrari"_s, 1));
        QVERIFY(!intrari.stare().loading);
    }

    // The two pickers fail without a word: the list stays as it was and the bar goes.
    void thePickersFailSilently()
    {
        QWidget ecran;
        ecran.resize(800, 600);
        ecran.show();
        // Set before the picker is built, since its constructor already sends the first request.
        m_demo.server.injectFault(u"cantina_ingrediente"_s, fault(500, "x", "text/plain"));
        auto *picker = new _IngredientPicker(&ecran);
        picker->open();
        QTRY_VERIFY(!picker->stare().loading);
        QVERIFY(picker->stare().ingrediente.isEmpty());
        QVERIFY(!picker->findChild<QProgressBar *>(u"progres"_s)->isVisible());
        // Checked on the parent and on the picker, because either could carry a message.
        QVERIFY(cantina_test::snack(&ecran).first.isEmpty());
        QVERIFY(cantina_test::snack(picker).first.isEmpty());
        delete picker;

        auto *sheet = new _FurnizorPickerSheet(&ecran);
        sheet->open();
        QTRY_VERIFY(!sheet->stare().loading);
        const qsizetype toti = sheet->stare().furnizori.size();
        QVERIFY(toti > 0);
        m_demo.server.injectFault(u"cantina_furnizori"_s, fault(200, R"({"success":false,"message":"Baza oprită"})"));
        QTest::keyClicks(sheet->cautare(), u"F"_s);
        // The first load and the single letter "F". The wait on the loading flag then makes sure
        // the failed reply was handled before the size is compared.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_furnizori"_s), 2);
        QTRY_VERIFY(!sheet->stare().loading);
        // A failed search keeps the earlier suppliers, so an empty result and a failure don't look
        // alike in the state.
        QCOMPARE(sheet->stare().furnizori.size(), toti);
        QVERIFY(cantina_test::snack(sheet).first.isEmpty());
        QVERIFY(cantina_test::snack(&ecran).first.isEmpty());
        delete sheet;
    }

    // ---- Recipes

    void aRecipeOpensWithItsCostsAndSavesWholePortions()
    {
        auto form = arataStoc<CantinaRetetaForm>(1, nullptr);
        QTRY_COMPARE(vizibileStoc(form.get(), u"linieReteta"_s, 2).size(), 2);
        QCOMPARE(form->portiiBaza()->text(), u"10"_s);
        // 11.82 for 10 portions is 1.182 each, shown as 1.18.
        QCOMPARE(texte(form.get(), u"foodCost"_s), QStringList{u"Food cost: 1.18 RON/porție · total 11.82 RON"_s});
        QCOMPARE(vizibileStoc<QLineEdit>(form.get(), u"cantitate"_s, 2).at(1)->text(), u"1.1"_s);
        // A mistyped 12x is marked as typed and the save stops on it rather than make the
        // recipe one portion.
        test_fixture::tasteaza(form->portiiBaza(), u"12x"_s);
        QCOMPARE(texte(form.get(), u"portiiBaza_eroare"_s), QStringList{u"„12x” pare un număr tastat greșit."_s});
        QSignalSpy gata(form.get(), &CantinaRetetaForm::salvareTerminata);
        apasa(form.get(), u"salveaza"_s);
        // The count adds up across the three saves of this test: 1 for the one stopped in the
        // form, 2 and 3 for those that were sent. Each check would fail on a missing or doubled
        // signal.
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(cantina_test::snack(form.get()).first, u"Porții de bază (randament): „12x” pare un număr tastat greșit."_s);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_reteta_save"_s), 0);
        // 12,5 is no whole number: saved as 1 portion.
        test_fixture::tasteaza(form->portiiBaza(), u"12,5"_s);
        apasa(form.get(), u"salveaza"_s);
        QTRY_COMPARE(gata.count(), 2);
        // "12,5" reads as a number, so it isn't stopped like "12x". It isn't rounded to 12 or 13
        // either; the fallback is 1.
        QCOMPARE(corpStoc(m_demo.server, u"cantina_reteta_save"_s).value(u"portii_baza"_s), QJsonValue(1));
        test_fixture::tasteaza(form->portiiBaza(), u"12"_s);
        apasa(form.get(), u"salveaza"_s);
        QTRY_COMPARE(gata.count(), 3);
        const QJsonObject corp = corpStoc(m_demo.server, u"cantina_reteta_save"_s);
        QCOMPARE(corp.value(u"portii_baza"_s), QJsonValue(12));
        // Changing the portions alone must not lose the ingredients: both loaded lines go back
        // with the save.
        QCOMPARE(corp.value(u"linii"_s).toArray().size(), 2);
        QCOMPARE(corp.value(u"id_reteta"_s), QJsonValue(1));
    }

    void aNewRecipeNeedsAName()
    {
        auto form = arataStoc<CantinaRetetaForm>(std::nullopt, nullptr);
        QTRY_COMPARE(vizibileStoc(form.get(), u"linieReteta"_s, 1).size(), 1);
        // A new recipe has no production button at all, since there is no stored recipe to produce
        // yet. A recipe that failed to load has one, but disabled.
        QVERIFY(!form->findChild<QToolButton *>(u"productie"_s));
        QVERIFY(!form->findChild<QToolButton *>(u"stergeLinie"_s)->isEnabled());
        QCOMPARE(form->portiiBaza()->text(), u"1"_s);
        // Spaces alone count as no name, so the text is trimmed before the check.
        form->denumire()->setText(u"   "_s);
        QSignalSpy gata(form.get(), &CantinaRetetaForm::salvareTerminata);
        apasa(form.get(), u"salveaza"_s);
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(cantina_test::snack(form.get()), parStoc(u"Denumirea rețetei e obligatorie."_s, u"#f44336"_s));
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_reteta_save"_s), 0);
        // A name and no usable line: sent with empty lines, the portions left empty as 1.
        form->denumire()->setText(u"Ceai"_s);
        form->portiiBaza()->clear();
        apasa(form.get(), u"salveaza"_s);
        QTRY_COMPARE(gata.count(), 2);
        // The whole body is compared: there is no "id_reteta" for a new recipe, the blank line is
        // dropped and "linii" is still present as an empty array.
        QCOMPARE(corpStoc(m_demo.server, u"cantina_reteta_save"_s),
                 test_fixture::obj(R"({"denumire":"Ceai","portii_baza":1,"observatii":"","linii":[]})"));
    }

    void productionSendsThePortionsAsTypedAndTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("portii");
        QTest::addColumn<int>("trimis");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("culoare");
        QTest::newRow("empty is 0, refused") << QString() << 0 << u"Numărul de porții trebuie să fie pozitiv."_s
                                             << u"#f44336"_s;
        // 20 portions at 1.182 cost 23.64. Multiplying the rounded 1.18 would give 23.60, so this
        // row also proves that the cost isn't taken from the displayed figure.
        QTest::newRow("twenty") << u"20"_s << 20 << u"Producție: 20 porții, cost 23.64 RON. Stoc consumat."_s
                                << u"#4caf50"_s;
    }
    void productionSendsThePortionsAsTypedAndTellsTheOutcome()
    {
        QFETCH(QString, portii);
        QFETCH(int, trimis);
        auto form = arataStoc<CantinaRetetaForm>(1, nullptr);
        // The button becomes active once the recipe has loaded; a click before that would open no
        // dialog.
        QTRY_VERIFY(form->findChild<QToolButton *>(u"productie"_s)->isEnabled());
        form->findChild<QToolButton *>(u"productie"_s)->click();
        auto *d = test_fixture::dialogDeschis<kit::DialogSimplu>(form.get(), u"dialogProductie"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"data"_s)->text(), u"2026-12-16"_s);
        d->findChild<QLineEdit *>(u"portii"_s)->setText(portii);
        QSignalSpy gata(form.get(), &CantinaRetetaForm::productieTerminata);
        QFETCH(QString, mesaj);
        QFETCH(QString, culoare);
        // Closing may delete the dialog, so the last check of the refused branch goes through a
        // guarded pointer.
        QPointer<QDialog> dp(d);
        d->findChild<QPushButton *>(u"produc"_s)->click();
        if (culoare == u"#f44336"_s) {
            // Refused: in the dialog, which keeps what was typed.
            QTRY_COMPARE(test_fixture::eroareDialog(d), mesaj);
            QVERIFY(d->isVisible());
            QCOMPARE(d->findChild<QLineEdit *>(u"portii"_s)->text(), portii);
            // The finished signal is kept for an accepted production. A refusal is told in the
            // dialog alone, so nothing is emitted for it.
            QCOMPARE(gata.count(), 0);
            d->findChild<QPushButton *>(u"anuleaza"_s)->click();
            QTRY_VERIFY(!dp || !dp->isVisible());
        } else {
            QVERIFY(gata.wait(5000));
            QCOMPARE(cantina_test::snack(form.get()), parStoc(mesaj, culoare));
        }
        // Holds for both rows: even the empty field is sent, as the number 0, and it is the server
        // that turns it down. The date comes from the pinned clock.
        QCOMPARE(corpStoc(m_demo.server, u"cantina_reteta_produce"_s),
                 QJsonObject({{u"id_reteta"_s, 1}, {u"portii"_s, trimis}, {u"data"_s, u"2026-12-16"_s}}));
    }

    // Production consumes the stock with its dialog open: held while the stand-in holds the
    // reply, the portions kept under a refusal or an HTTP error, the outcome told once accepted.
    void productionWaitsForItsAnswer_data()
    {
        // Qt needs the columns before the rows, and the rows come from the shared helper, so the
        // columns here must match what it fills in. The test itself reads just "raspuns".
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"produce"_s);
    }
    void productionWaitsForItsAnswer()
    {
        QFETCH(int, raspuns);
        auto form = arataStoc<CantinaRetetaForm>(1, nullptr);
        QTRY_VERIFY(form->findChild<QToolButton *>(u"productie"_s)->isEnabled());
        QTest::mouseClick(form->findChild<QToolButton *>(u"productie"_s), Qt::LeftButton);
        QPointer<QDialog> d = test_fixture::dialogDeschis<kit::DialogSimplu>(form.get(), u"dialogProductie"_s);
        QVERIFY(d);
        auto *portii = d->findChild<QLineEdit *>(u"portii"_s);
        test_fixture::tasteaza(portii, u"12"_s);
        QSignalSpy gata(form.get(), &CantinaRetetaForm::productieTerminata);
        // The click is handed over as a function, so that the helper decides when to make it
        // relative to the held reply. It captures the guarded pointer by reference, which stays
        // valid for the whole call.
        test_fixture::salveazaTinut(m_demo.server, d, portii, u"cantina_reteta_produce"_s, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->findChild<QPushButton *>(u"produc"_s), Qt::LeftButton); });
        if (QTest::currentTestFailed())
            return;
        // Every row ends with one accepted production. A failed attempt along the way must not
        // have emitted the signal, or the count would be higher.
        QTRY_COMPARE(gata.count(), 1);
        QCOMPARE(corpStoc(m_demo.server, u"cantina_reteta_produce"_s).value(u"portii"_s).toInt(), 12);
        QVERIFY(cantina_test::snack(form.get()).first.startsWith(u"Producție: 12 porții"_s));
    }

    // ---- The shell

    void theHubOpensTheStockTabsAndTheSuppliers()
    {
        CantinaStocScreen stoc;
        stoc.resize(900, 700);
        stoc.show();
        auto *taburi = stoc.findChild<QTabWidget *>(u"taburi"_s);
        QCOMPARE(taburi->count(), 3);
        // Tabs load when they are first shown: the ingredients at once, while the entries have no
        // request until their tab is selected.
        QTRY_COMPARE(cantina_test::cereri(m_demo.server, u"cantina_ingrediente"_s), 1);
        QCOMPARE(cantina_test::cereri(m_demo.server, u"cantina_intrari"_s), 0);
        taburi->setCurrentIndex(1);
        kit::ListaCarduri *intrari = listaStoc(&stoc, u"listaIntrari"_s, 1);
        QVERIFY(intrari);
        QVERIFY(lista_fixture::titluri(intrari).contains(u"2026-11-20 · 62.50 RON"_s));
        // The list of entries is asked for without any filter.
        QVERIFY(corpStoc(m_demo.server, u"cantina_intrari"_s).isEmpty());
        taburi->setCurrentIndex(2);
        kit::ListaCarduri *retete = listaStoc(&stoc, u"listaRetete"_s, 1);
        QVERIFY(retete);
        QVERIFY(lista_fixture::subtitluri(retete).contains(u"Cost/porție: 1.18 RON · total 11.82"_s));
        // Enter opens the recipe's page.
        const qsizetype inainte = routerProvider().stack().size();
        retete->vedere()->setFocus();
        // Down gives the list a current row; without one, Return would have nothing to open.
        QTest::keyClick(retete->vedere(), Qt::Key_Down);
        QTest::keyClick(retete->vedere(), Qt::Key_Return);
        QTRY_COMPARE(routerProvider().stack().size(), inainte + 1);
        // Takes the recipe's page off again, so that the shared stack is left as deep as it was
        // found.
        routerProvider().pop();
        saveScreenshot(&stoc, u"cantina_stoc_retete"_s);
    }
};

QTEST_MAIN(TstCantinaStocScreens)
#include "tst_cantina_stoc_screens.moc"
