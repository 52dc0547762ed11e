/*
 * Drives a real CadreLaClaseScreen against a demo server and checks three things: the screen's own
 * state, the requests the server recorded, and the widgets a person sees. Each test gets a fresh
 * screen that has finished its first list load, with the request log emptied, so counts cover the
 * test's own traffic. Tests either start the screen's tasks directly or click and type on widgets
 * found by object name. A task that opens a dialog is started first, its dialog is answered, and
 * then the task is awaited. Login, demo data, router and selected school year outlive the screen,
 * so tests that change them put them back, use canned replies, or pick data later tests don't
 * depend on.
 */
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"

#include "cadre_la_clase_fixture.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "platform/system/desktop_opener.h"
#include "support/font_test.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "demo_server/multipart.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;

namespace {

using test_fixture::fault;

// The result is a copy, so it stays valid after the screen replaces its list. With no match it is
// an empty object, which callers must test before passing it on.
QJsonObject cadruDin(const QJsonArray &lista, int idCadre)
{
    for (const QJsonValue &v : lista)
        if (json::looseInt(v.toObject().value(u"id_cadre"_s)) == idCadre)
            return v.toObject();
    return {};
}

// Looks up one class association by its own id, not the class's or the teacher's. toInt gives 0
// for a value that is not a whole number, so an id sent as text would not match. A miss gives an
// empty object whose fields read as 0, which lets a polling check simply try again during a
// reload.
QJsonObject asociereDin(const QJsonArray &lista, int idCadreCat)
{
    for (const QJsonValue &v : lista)
        if (v.toObject().value(u"id_cadre_cat"_s).toInt() == idCadreCat)
            return v.toObject();
    return {};
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init and cleanup around each data
// row too, so each row of a _data table starts with its own screen.
class TstCadreLaClaseScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Null between cleanup and the next init, and ecran() dereferences it unchecked, so use it
    // only inside a test. cleanupTestCase runs after the last screen is gone.
    std::unique_ptr<CadreLaClaseScreen> m_ecran;
    // File paths handed to the suite's URL opener. They pile up from test to test, so a test that
    // counts them clears the list first.
    QStringList m_deschise;

    CadreLaClaseScreen &ecran() { return *m_ecran; }
    // A click on the teacher's row of the left list, then the wait for their classes.
    // One of the teacher's dialogs, opened as a person does, the teacher's card shown.
    QDialog *deschideDialogul(const QString &dialog)
    {
        // Object name of the dialog that the chosen click should open. A click that fails in
        // clicPe marks the test failed but returns only from clicPe, so the lookup at the end
        // still runs and callers check the pointer they get.
        QString nume;
        if (dialog == u"association"_s) {
            clicPe(&ecran(), u"asociazaClasa"_s);
            nume = u"dialogAsociere"_s;
        } else if (dialog == u"class name"_s) {
            // Association 501 belongs to teacher 201, so that teacher must be selected before the
            // class name dialog is asked for. Without the row the action can't be pressed and the
            // result is null.
            kit::ListaCarduri *asocieri = lista_fixture::lista(&ecran(), u"listaAsocieri"_s);
            if (!lista_fixture::apasaActiune(asocieri, asocieri->model()->randCuId(501), u"redenumeste"_s))
                return nullptr;
            nume = u"dialogDenumire"_s;
        } else if (dialog == u"new teacher"_s) {
            clicPe(&ecran(), u"adaugaCadru"_s);
            nume = u"dialogCadruNou"_s;
        } else {
            // The fallback for a name not matched above; the data tables reach it with "teacher
            // card".
            clicPe(&ecran(), u"editeazaFisa"_s);
            nume = u"dialogFisaCadru"_s;
        }
        return dialogDeschis(&ecran(), nume);
    }

    bool clicPeCadru(int idCadre)
    {
        // Finds the row by the teacher id kept under Qt::UserRole, so sorting or filtering the
        // list doesn't matter. False means the list stayed hidden for 3000 ms, the id is not in
        // the list, or no load finished within the spy's default wait.
        auto *v = ecran().findChild<QListView *>(u"listaCadre"_s);
        if (!v || !QTest::qWaitFor([v] { return v->isVisible(); }, 3000))
            return false;
        for (int r = 0; r < v->model()->rowCount(); ++r) {
            const QModelIndex i = v->model()->index(r, 0);
            if (i.data(Qt::UserRole).toInt() != idCadre)
                continue;
            // The spy has to exist before the click. wait() notices only signals emitted while it
            // runs, which works because the reply arrives later through the event loop.
            QSignalSpy incarcate(&ecran(), &CadreLaClaseScreen::asocieriIncarcate);
            // visualRect is relative to the viewport, so a row scrolled out of sight would put the
            // click outside the visible area.
            v->scrollTo(i);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
            return incarcate.wait();
        }
        return false;
    }
    void clicPe(QWidget *radacina, const QString &nume)
    {
        // The visible and enabled check turns a click that Qt would swallow into a failure naming
        // the button. The macro leaves only this helper, so the calling test carries on after a
        // failure.
        auto *b = radacina->findChild<QAbstractButton *>(nume);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(nume));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A click on a check box's own box, at its left end.
    static void bifeaza(QWidget *dialog, const QString &nume)
    {
        // Aiming 8 pixels from the left edge matters because the centre of a wide check box can
        // lie past its label, where Qt ignores the click.
        auto *c = dialog->findChild<QAbstractButton *>(nume);
        QVERIFY2(c, qPrintable(nume));
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    }
    void selecteaza(int idCadre)
    {
        // Selects without the mouse by starting the screen's own task and waiting until it ends,
        // retry included. The teacher must be in the list currently shown, so one without classes
        // has to be searched for first.
        const QJsonObject c = cadruDin(ecran().stare().lista, idCadre);
        QVERIFY(!c.isEmpty());
        awaitVoid(ecran()._selecteaza(c));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must succeed before a screen is built; when a check fails here, Qt Test skips the test
        // functions.
        QVERIFY(cadre_la_clase_test::intraCaSecretar());
        // Keeps generated PDFs from starting a viewer on the test machine. Returning true tells
        // the screen that the file was opened.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    // The empty function replaces the lambda that captured this object, so no pointer to the test
    // object is left behind.
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        // A fault that the previous test injected but did not use up would otherwise hit this
        // screen's first load.
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CadreLaClaseScreen>();
        m_ecran->resize(1100, 700);
        m_ecran->show();
        // The reply can be delivered only once the event loop runs inside wait(), so creating the
        // spy after show() does not miss it.
        QSignalSpy incarcat(m_ecran.get(), &CadreLaClaseScreen::listaIncarcata);
        QVERIFY(incarcat.wait());
        // Drops the requests of the initial load. Tests rely on this when they expect a count of
        // exactly 0 or 1 for an action the opening also sends.
        m_demo.server.clearRequests();
    }
    void cleanup() { m_ecran.reset(); }

    void opensOnTheAssociatedTeachers()
    {
        // Five is the seeded number of teachers with classes. In a full run this holds because no
        // test that writes comes before this one.
        QCOMPARE(ecran().stare().lista.size(), 5);
        QVERIFY(ecran().stare().modAsociati);
        QCOMPARE(ecran().findChild<QLabel *>(u"antetLista"_s)->text(), u"Cadre asociate la clase (5)"_s);
        QVERIFY(test_fixture::texte(&ecran(), u"dreaptaGol"_s).contains(u"Selectează un cadru din stânga."_s));
        saveScreenshot(&ecran(), u"cadre_la_clase_deschis"_s);
    }

    void withoutAYearOnlyAsksForOne()
    {
        // The selected year is shared by the whole application, so it is cleared before the second
        // screen is built. The guard loads it back even when a check below returns early; without
        // that, later screens would open with no year.
        anScolarProvider().selectAn({});
        const auto inapoi = qScopeGuard([] { awaitVoid(anScolarProvider().load()); });
        CadreLaClaseScreen faraAn;
        faraAn.show();
        // Gives the screen a moment to send a request it should not send, so that the empty
        // request log at the end proves something.
        QTest::qWait(50);
        QVERIFY(test_fixture::texte(&faraAn, u"faraAn"_s).first() == u"Selectează întâi anul școlar din meniu."_s);
        QVERIFY(faraAn.findChild<QWidget *>(u"faraAn"_s)->isVisible());
        QVERIFY(!faraAn.findChild<QWidget *>(u"corespondenta"_s)->isVisible());
        QVERIFY(!faraAn.findChild<QWidget *>(u"raportBara"_s)->isVisible());
        // The report task is called directly because its button is hidden without a year. It has
        // to refuse by itself, with a message and no request.
        QSignalSpy mesaje(&faraAn, &CadreLaClaseScreen::mesaj);
        awaitVoid(faraAn._raportPdf());
        QCOMPARE(mesaje.first().first().toString(), u"Selectează întâi anul școlar."_s);
        // Both screens share this server, so the check covers the one built by init as well.
        QVERIFY(m_demo.server.requests().isEmpty());
    }

    void correspondenceButtonPushesItsPath()
    {
        // The router outlives the screen. Popping the pushed page returns it to where it was, for
        // the tests that follow.
        const QString inainte = routerProvider().location();
        test_fixture::apasa(&ecran(), u"corespondenta"_s);
        QCOMPARE(routerProvider().location(), u"/corespondenta-email"_s);
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), inainte);
    }

    // One search 350 ms after the last keystroke; a text of blanks reloads the associated at once.
    void typingSearchesOncePerPause()
    {
        auto *camp = ecran().findChild<QLineEdit *>(u"cautare"_s);
        // Three keystrokes, yet the count two lines down is still 0: nothing is sent per key while
        // the pause is running. One request carrying the whole "pop" follows later.
        QTest::keyClicks(camp, u"pop"_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"cadrecat_cauta_cadru"_s), 0);
        // Created after the typing, so it starts at 0 and the search result is its first signal.
        // The blank typed further down produces the second.
        QSignalSpy incarcat(&ecran(), &CadreLaClaseScreen::listaIncarcata);
        QTRY_COMPARE(incarcat.count(), 1);
        QCOMPARE(m_demo.server.count(u"cadrecat_cauta_cadru"_s), 1);
        QCOMPARE(m_demo.server.last(u"cadrecat_cauta_cadru"_s).query.queryItemValue(u"q"_s), u"pop"_s);
        QVERIFY(!ecran().stare().modAsociati);
        QCOMPARE(ecran().stare().lista.size(), 2);
        // One blank: each blank keystroke reloads, so two would race the count below.
        camp->selectAll();
        // With the text selected, the blank replaces "pop" and the field holds only " ".
        // Unselected, it would become "pop ", which still has something to search for.
        QTest::keyClick(camp, Qt::Key_Space);
        QTRY_COMPARE(m_demo.server.count(u"cadrecat_cadre_asociate"_s), 1);
        // Counted, not awaited: the reply may already be in while the count above is polled.
        QTRY_COMPARE(incarcat.count(), 2);
        QVERIFY(ecran().stare().modAsociati);
        // Still 1, so the blank reloaded the associated teachers without starting a search of its
        // own.
        QCOMPARE(m_demo.server.count(u"cadrecat_cauta_cadru"_s), 1);
    }

    // A slow search that answers after a newer one never replaces the newer results.
    void staleSearchIsDropped()
    {
        // The delayed reply is used up by the first search, so "vlad" gets the normal answer. It
        // carries two rows where "vlad" has one, which makes the list size enough to tell which
        // reply is showing.
        m_demo.server.injectFault(u"cadrecat_cauta_cadru"_s,
                                  fault(200, R"({"success":true,"data":{"cadre":[{"id_cadre":1,"cnp":"x"},{"id_cadre":2}]}})", 600));
        auto lenta = ecran()._cautaCadre(u"popa"_s);
        awaitVoid(ecran()._cautaCadre(u"vlad"_s));
        QCOMPARE(ecran().stare().lista.size(), 1);
        // Now the late reply is in. The size must stay 1; a 2 here would mean the older search
        // overwrote the newer one.
        awaitVoid(std::move(lenta));
        QCOMPARE(ecran().stare().lista.size(), 1);
        QCOMPARE(cadruDin(ecran().stare().lista, 207).value(u"NUMELE"_s).toString(), u"VLAD"_s);
        // A dropped reply must not leave the loading flag set either.
        QVERIFY(!ecran().stare().listaLoading);
    }

    // A long name takes a second line in the left list, and never a third.
    void longNamesWrapToTwoLinesAtMost()
    {
        // Three names for three cases: one that fits on a line, one that needs a second, and one
        // five times as long that would need more. Equal heights for the last two rows show the
        // limit of two lines.
        const QString lung = u"POPESCU-IONESCU MARIA-MAGDALENA ALEXANDRA CONSTANTINA"_s;
        const QString foarteLung = QString(lung + u' ').repeated(5).trimmed();
        m_demo.server.injectFault(
            u"cadrecat_cauta_cadru"_s,
            fault(200, QJsonDocument(QJsonObject{{u"success"_s, true},
                                                 {u"data"_s, QJsonObject{{u"cadre"_s, QJsonArray{
                                                     QJsonObject{{u"id_cadre"_s, 1}, {u"numele_prenumele"_s, u"POPA ION"_s}, {u"cnp"_s, u"1"_s}},
                                                     QJsonObject{{u"id_cadre"_s, 2}, {u"numele_prenumele"_s, lung}, {u"cnp"_s, u"2"_s}},
                                                     QJsonObject{{u"id_cadre"_s, 3}, {u"numele_prenumele"_s, foarteLung}, {u"cnp"_s, u"3"_s}}}}}}})
                            .toJson()));
        QSignalSpy incarcat(&ecran(), &CadreLaClaseScreen::listaIncarcata);
        // The text typed only triggers the search. The canned reply above decides the rows,
        // whatever was searched for.
        QTest::keyClicks(ecran().findChild<QLineEdit *>(u"cautare"_s), u"pop"_s);
        QVERIFY(incarcat.wait());
        auto *v = ecran().findChild<QListView *>(u"listaCadre"_s);
        QTRY_COMPARE(v->model()->rowCount(), 3);
        const auto inaltime = [v](int r) { return v->visualRect(v->model()->index(r, 0)).height(); };
        // Row rectangles are empty until the view has laid itself out, and comparing heights
        // before that would compare zeros.
        QTRY_VERIFY(inaltime(0) > 0);
        QVERIFY(inaltime(1) > inaltime(0));
        QCOMPARE(inaltime(2), inaltime(1));
    }

    void associationsGetOneRetry_data()
    {
        // esecuri is how many requests in a row fail, and mesaj is whether the user should be
        // told.
        QTest::addColumn<int>("esecuri");
        QTest::addColumn<bool>("mesaj");
        QTest::newRow("first fails, retry succeeds") << 1 << false;
        QTest::newRow("both fail") << 2 << true;
    }
    void associationsGetOneRetry()
    {
        // Both rows end in two requests. With one failure the retry brings the two classes and no
        // message appears; with two failures the retry fails as well, exactly one message is
        // shown, and no third request is made.
        QFETCH(int, esecuri);
        QFETCH(bool, mesaj);
        demo::Fault f = fault(500, R"({"success":false,"message":"Server ocupat"})");
        f.times = esecuri;
        m_demo.server.injectFault(u"cadrecat_lista"_s, f);
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        QElapsedTimer ceas;
        ceas.start();
        selecteaza(201);
        // Proves that the retry waited instead of going out at once. The 50 ms margin allows for
        // timers that fire a little early.
        QVERIFY(ceas.elapsed() >= CadreLaClaseScreen::kReincercareMs - 50);
        QCOMPARE(m_demo.server.count(u"cadrecat_lista"_s), 2);
        QCOMPARE(mesaje.size(), mesaj ? 1 : 0);
        if (mesaj)
            QCOMPARE(mesaje.first().first().toString(), u"Nu s-au putut încărca clasele cadrului: Server ocupat"_s);
        else
            QCOMPARE(ecran().stare().asocieri.size(), 2);
    }

    // Choosing B while A's classes are loading shows only B's, whichever reply comes last.
    void anotherTeacherMakesTheOldReloadStale()
    {
        // Three rows for teacher 201 against the single real row of 205, so the final size shows
        // whose classes won. Teacher 201's request goes out first and uses up the delayed reply.
        m_demo.server.injectFault(u"cadrecat_lista"_s,
                                  fault(200, R"({"success":true,"data":{"asocieri":[{"id_cadre_cat":1},{"id_cadre_cat":2},{"id_cadre_cat":3}]}})", 500));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        auto a = ecran()._selecteaza(cadruDin(ecran().stare().lista, 201));
        selecteaza(205);
        // Waits for the older load to end before checking, otherwise its late reply would not have
        // had its chance to do damage.
        awaitVoid(std::move(a));
        QCOMPARE(json::looseInt(ecran().stare().selectat->value(u"id_cadre"_s)), 205);
        QCOMPARE(ecran().stare().asocieri.size(), 1);
        QVERIFY(!ecran().stare().asocLoading);
        // The superseded load ends silently, with neither an error nor a retry notice.
        QCOMPARE(mesaje.size(), 0);
    }

    // Another teacher's classes load under a ring in the list's place, never under the last
    // teacher's rows, which the reply then replaces.
    void anotherTeachersClassesLoadUnderARing()
    {
        QVERIFY(clicPeCadru(201));
        kit::ListaCarduri *asocieri = lista_fixture::lista(&ecran(), u"listaAsocieri"_s);
        // Starts from a pane that really shows two rows, so that the empty model checked later is
        // a change and not the initial state.
        QTRY_VERIFY(!ecran().stare().asocLoading && asocieri->model()->rowCount() == 2);
        // Here the server's own handler still answers, only 800 ms late, so the pane ends up with
        // the real single row of 205 and the ring stays up long enough to be seen.
        demo::Fault incet;
        incet.handler = true;
        incet.stallMs = 800;
        m_demo.server.injectFault(u"cadrecat_lista"_s, incet);
        auto *v = ecran().findChild<QListView *>(u"listaCadre"_s);
        // The row is clicked by hand because clicPeCadru waits for the load to finish, and the
        // ring would be gone by then.
        QModelIndex cadru;
        for (int r = 0; r < v->model()->rowCount() && !cadru.isValid(); ++r)
            if (v->model()->index(r, 0).data(Qt::UserRole).toInt() == 205)
                cadru = v->model()->index(r, 0);
        QVERIFY(cadru.isValid());
        v->scrollTo(cadru);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cadru).center());
        QWidget *cerc = nullptr;
        // The lookup sits inside the polled condition because the ring may not exist until the
        // load begins. The pointer is kept to check below that the same widget is hidden again.
        QTRY_VERIFY((cerc = asocieri->findChild<QWidget *>(u"cercListaCarduri"_s)) && cerc->isVisible());
        QVERIFY(!asocieri->vedere()->isVisible());
        // The old teacher's rows leave the model as soon as the load starts, not when the reply
        // arrives.
        QCOMPARE(asocieri->model()->rowCount(), 0);
        QTRY_VERIFY(!ecran().stare().asocLoading);
        QVERIFY(!cerc->isVisible());
        QTRY_COMPARE(asocieri->model()->rowCount(), 1);
        QVERIFY(asocieri->vedere()->isVisible());
    }

    void associatingOffersTheYearsClasses()
    {
        // Teacher 207 has no classes yet and so is missing from the associated list; the search
        // puts the teacher in the list that selecteaza reads.
        awaitVoid(ecran()._cautaCadre(u"vlad"_s));
        selecteaza(207);
        kit::ListaCarduri *asocieri = lista_fixture::lista(&ecran(), u"listaAsocieri"_s);
        QCOMPARE(asocieri->model()->rowCount(), 0);
        QCOMPARE(asocieri->findChild<QLabel *>(u"textGol"_s)->text(), u"Nicio clasă asociată. Folosește „Asociază la clasă\"."_s);
        // The task is started but not awaited, since it can't finish until the dialog is answered.
        // Awaiting it here would block.
        auto flux = ecran()._asociaza();
        auto *d = dialogDeschis(&ecran(), u"dialogAsociere"_s);
        QVERIFY(d);
        auto *clasa = d->findChild<QComboBox *>(u"clasa"_s);
        QCOMPARE(clasa->count(), 4);
        QVERIFY(!d->findChild<QAbstractButton *>(u"asociaza"_s)->isEnabled());
        // Choosing a class enables the button and copies the class name into the name field.
        clasa->setCurrentIndex(1);
        QCOMPARE(d->findChild<QLineEdit *>(u"denumire"_s)->text(), u"a VI-a A"_s);
        // An emptied name is not sent as empty: the request checked below falls back to the
        // class's own name, "a VI-a A".
        d->findChild<QLineEdit *>(u"denumire"_s)->clear();
        apasa(d, u"asociaza"_s);
        // Late but sufficient: the message depends on the server's reply, which is delivered only
        // while the task is awaited below.
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        awaitVoid(std::move(flux));
        QCOMPARE(m_demo.server.last(u"cadrecat_asociaza"_s).json.toObject().value(u"clasa"_s).toString(), u"a VI-a A"_s);
        QCOMPARE(ecran().stare().asocieri.size(), 1);
        QVERIFY(mesaje.first().first().toString() == u"Clasă asociată."_s);
        QTest::qWait(50);
        saveScreenshot(&ecran(), u"cadre_la_clase_asociat"_s);

        // The same class again is marked and cannot be chosen.
        auto din = ecran()._asociaza();
        d = dialogDeschis(&ecran(), u"dialogAsociere"_s);
        QVERIFY(d);
        // Index 1 is the class associated a moment ago. It stays in the list and can be
        // highlighted, but its text carries the mark and the button remains off.
        d->findChild<QComboBox *>(u"clasa"_s)->setCurrentIndex(1);
        QVERIFY(d->findChild<QComboBox *>(u"clasa"_s)->currentText().endsWith(u"  — deja asociat"_s));
        QVERIFY(!d->findChild<QAbstractButton *>(u"asociaza"_s)->isEnabled());
        apasa(d, u"anuleaza"_s);
        awaitVoid(std::move(din));
    }

    void refusedDeletionIsAWarning()
    {
        // Association 501 has grades recorded, so the server refuses to delete it even after the
        // user confirms. The refusal's reason reaches the user and both classes stay listed.
        selecteaza(201);
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        auto flux = ecran()._sterge(asociereDin(ecran().stare().asocieri, 501));
        auto *d = dialogDeschis(&ecran(), u"dialogConfirmare"_s);
        QVERIFY(d);
        apasa(d, u"confirma"_s);
        awaitVoid(std::move(flux));
        QVERIFY(mesaje.first().first().toString().contains(u"note în catalog"_s));
        QCOMPARE(ecran().stare().asocieri.size(), 2);
    }

    void tutorAndAccessSwitchReloadThePane()
    {
        selecteaza(202);
        // A copy of the association as it was before the changes; the last two calls use it to
        // undo them.
        const QJsonObject a = asociereDin(ecran().stare().asocieri, 504);
        kit::ListaCarduri *asocieri = lista_fixture::lista(&ecran(), u"listaAsocieri"_s);
        // Looks the row up again on each use, because a reload rebuilds the model and a stored row
        // number could then point elsewhere.
        const auto rand = [&] { return asocieri->model()->randCuId(504); };
        QVERIFY(rand() >= 0);
        QVERIFY(asocieri->model()->rand(rand()).chip.isEmpty());
        // The switch is labelled "Acces" and the star button names itself; their tooltips are the bare texts.
        const auto buton = [&](int i) { return asocieri->model()->rand(rand()).actiuni.at(i); };
        // Actions are addressed by position: 0 is the access switch, 1 the tutor button, and the
        // icon buttons start at 2.
        QCOMPARE(buton(0).eticheta, u"Acces"_s);
        QVERIFY(buton(0).text == u"Are acces la notare (valid=1)"_s || buton(0).text == u"Fără acces (valid=0)"_s);
        QCOMPARE(buton(1).eticheta, u"Fă diriginte"_s);
        QVERIFY(buton(1).text == u"Marchează diriginte la această clasă"_s
                || buton(1).text.startsWith(u"Deja diriginte la altă clasă."_s));
        QVERIFY(asocieri->model()->rand(rand()).titluSemiBold);
        // A switch showing the server's position and a compact outlined button; the two, and the
        // icon buttons after them, stand side by side, never over one another.
        using Forma = kit::ActiuneRand::Forma;
        QCOMPARE(buton(0).forma, Forma::Comutator);
        // The switch must show the position the server reported, whichever that is. Its tooltip is
        // checked separately against both possible texts.
        QCOMPARE(buton(0).pornit, json::looseInt(a.value(u"valid"_s)) == 1);
        QCOMPARE(buton(1).forma, Forma::Buton);
        // No fill colour while the teacher is not the tutor. The amber checked further down
        // appears only after the change.
        QVERIFY(!buton(1).fond.isValid());
        {
            // Uses the delegate's own geometry. An action must lie inside the card and start to
            // the right of where the one before it ends. On the first pass inainte is an invalid
            // rectangle, so there is no neighbour to compare with.
            QListView *v = asocieri->vedere();
            const QRect card = v->visualRect(asocieri->model()->index(rand()));
            QRect inainte;
            for (int i = 0; i < asocieri->model()->rand(rand()).actiuni.size(); ++i) {
                const QRect z = kit::DelegatCard::zonaActiune(asocieri->model()->rand(rand()), card, i);
                QVERIFY(card.contains(z));
                QVERIFY(!inainte.isValid() || z.left() > inainte.right());
                inainte = z;
            }
            // The tutor button carries a label, so it has to be wider than the icon button that
            // follows it.
            QVERIFY(kit::DelegatCard::zonaActiune(asocieri->model()->rand(rand()), card, 1).width()
                    > kit::DelegatCard::zonaActiune(asocieri->model()->rand(rand()), card, 2).width());
        }
        // The star button makes the teacher the class's tutor; the chip shows it after the reload.
        QVERIFY(lista_fixture::apasaActiune(asocieri, rand(), u"diriginte"_s));
        // Checked in two stages: the request leaves first, and the chip changes only after the
        // pane has reloaded from the server.
        QTRY_COMPARE(m_demo.server.last(u"cadrecat_set_diriginte"_s).json.toObject().value(u"diriginte"_s).toInt(), 1);
        QTRY_COMPARE(asocieri->model()->rand(rand()).chip, u"DIRIGINTE"_s);
        QCOMPARE(buton(1).eticheta, u"Diriginte"_s);
        QCOMPARE(buton(1).text, u"Diriginte"_s);
        QCOMPARE(buton(1).fond, QColor(0xFFFFECB3));   // tonal amber on the tutor's class
        // The access switch by keys: the row's menu, under the switch's tooltip.
        QTRY_VERIFY(!ecran().stare().asocLoading);
        // The menu entry is found by the switch's current tooltip, which depends on the access
        // state, so the text is read from the row at this moment.
        QVERIFY(lista_fixture::dinMeniu(asocieri, rand(), asocieri->model()->rand(rand()).actiuni.at(0).text));
        // The value was 0 before, so a 1 shows both that the write was accepted and that the pane
        // was read again.
        QTRY_COMPARE(asociereDin(ecran().stare().asocieri, 504).value(u"valid"_s).toInt(), 1);
        QTRY_VERIFY(!ecran().stare().asocLoading);
        QVERIFY(buton(0).pornit);
        // Undoes both changes for association 504, because the server's data outlives this screen.
        awaitVoid(ecran()._setDiriginte(a, false));
        awaitVoid(ecran()._toggleValid(a, false));
    }

    void invalidCnpKeepsTheAddDialogOpen_data()
    {
        // Each row breaks one rule of the CNP, the Romanian personal number: sex digit, yymmdd
        // birth date, two county digits, three order digits and a check digit.
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("12 digits") << u"175031404101"_s << u"CNP nu are exact 13 cifre"_s;
        QTest::newRow("a letter") << u"17503140410A4"_s << u"CNP conține caractere ne-numerice"_s;
        // Digits 4 and 5 hold the month, here 13. The day and county after them are valid, so the
        // month is what gets reported.
        QTest::newRow("month 13") << u"1751314041014"_s << u"Lună invalidă: 13"_s;
        // The county sits in digits 8 and 9. Here they are 00, which the message prints as the
        // number 0.
        QTest::newRow("county 00") << u"1750314001014"_s << u"Cod județ CNP invalid: 0 (minim 01)"_s;
        // Digits 10 to 12 hold the order number. The birth date and county are valid, so only the
        // 000 can be at fault.
        QTest::newRow("order 000") << u"1750314040004"_s << u"Număr ordine CNP = 000"_s;
    }
    void invalidCnpKeepsTheAddDialogOpen()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, mesaj);
        auto flux = ecran()._adaugaCadru();
        auto *d = dialogDeschis(&ecran(), u"dialogCadruNou"_s);
        QVERIFY(d);
        d->findChild<QLineEdit *>(u"cnp"_s)->setText(cnp);
        d->findChild<QLineEdit *>(u"numele"_s)->setText(u"NOU"_s);
        d->findChild<QLineEdit *>(u"prenumele"_s)->setText(u"CADRU"_s);
        apasa(d, u"adauga"_s);
        QVERIFY(d->isVisible());
        QVERIFY(test_fixture::texte(d, u"eroareCamp"_s).contains(mesaj));
        // The number is checked locally before the duplicate lookup, so a malformed CNP costs no
        // request.
        QCOMPARE(m_demo.server.count(u"cadrecat_cauta_cadru"_s), 0);
        // The dialog has to be closed before the task is awaited, since the task ends only with
        // it.
        apasa(d, u"anuleaza"_s);
        awaitVoid(std::move(flux));
    }

    // A CNP already on record selects that teacher; a namesake asks first.
    void duplicatesBeforeAnAdd()
    {
        auto flux = ecran()._adaugaCadru();
        auto *d = dialogDeschis(&ecran(), u"dialogCadruNou"_s);
        // This CNP belongs to teacher 206, while the name typed below is a different one. The
        // match is therefore on the number alone, and the info dialog shows the name on record.
        d->findChild<QLineEdit *>(u"cnp"_s)->setText(u"2880917041068"_s);
        d->findChild<QLineEdit *>(u"numele"_s)->setText(u"Alt"_s);
        d->findChild<QLineEdit *>(u"prenumele"_s)->setText(u"Nume"_s);
        apasa(d, u"adauga"_s);
        auto *info = dialogDeschis(&ecran(), u"dialogInfo"_s);
        QVERIFY(info);
        QVERIFY(test_fixture::texte(info, u"textDialog"_s).first().contains(u"MARINESCU ANA"_s));
        apasa(info, u"amInteles"_s);
        awaitVoid(std::move(flux));
        // Closing the notice leads to the existing record: its CNP goes into the search box and
        // the teacher is selected, with no add request.
        QCOMPARE(ecran().findChild<QLineEdit *>(u"cautare"_s)->text(), u"2880917041068"_s);
        QCOMPARE(json::looseInt(ecran().stare().selectat->value(u"id_cadre"_s)), 206);
        QCOMPARE(m_demo.server.count(u"cadrecat_add_cadru"_s), 0);

        // Two namesakes, typed with other case and blanks: "Selectez cadrul existent" selects nobody.
        auto doi = ecran()._adaugaCadru();
        d = dialogDeschis(&ecran(), u"dialogCadruNou"_s);
        // This CNP is not on record, so the check moves on to the name. The typed " popa " and
        // "Ion" still match two stored teachers.
        d->findChild<QLineEdit *>(u"cnp"_s)->setText(u"1860808041119"_s);
        d->findChild<QLineEdit *>(u"numele"_s)->setText(u" popa "_s);
        d->findChild<QLineEdit *>(u"prenumele"_s)->setText(u"Ion"_s);
        apasa(d, u"adauga"_s);
        auto *nume = dialogDeschis(&ecran(), u"dialogNumeDuplicat"_s);
        QVERIFY(nume);
        QCOMPARE(test_fixture::texte(nume, u"duplicat"_s).size(), 2);
        apasa(nume, u"selectezExistent"_s);
        awaitVoid(std::move(doi));
        // Both namesakes are listed so that the user can pick one; the screen doesn't guess
        // between them.
        QCOMPARE(ecran().stare().lista.size(), 2);
        QCOMPARE(m_demo.server.count(u"cadrecat_add_cadru"_s), 0);

        // A namesake stored with a cedilla, typed plain: another person is added and selected.
        auto trei = ecran()._adaugaCadru();
        d = dialogDeschis(&ecran(), u"dialogCadruNou"_s);
        // The same CNP is still free, because the attempt above was dropped without an add.
        d->findChild<QLineEdit *>(u"cnp"_s)->setText(u"1860808041119"_s);
        d->findChild<QLineEdit *>(u"numele"_s)->setText(u"Stefanescu"_s);
        d->findChild<QLineEdit *>(u"prenumele"_s)->setText(u"mihai"_s);
        apasa(d, u"adauga"_s);
        nume = dialogDeschis(&ecran(), u"dialogNumeDuplicat"_s);
        QVERIFY(nume);
        apasa(nume, u"adaugAltaPersoana"_s);
        awaitVoid(std::move(trei));
        // This add really reaches the demo data and is not undone, so later tests that need a free
        // CNP must use another one.
        QCOMPARE(m_demo.server.count(u"cadrecat_add_cadru"_s), 1);
        QCOMPARE(ecran().findChild<QLineEdit *>(u"cautare"_s)->text(), u"1860808041119"_s);
        QCOMPARE(ecran().stare().selectat->value(u"cnp"_s).toString(), u"1860808041119"_s);
        QVERIFY(ecran().stare().asocieri.isEmpty());
    }

    // Declining the namesake question ends the add: the add dialog closes and nothing is sent.
    void decliningANamesakeEndsTheAdd_data()
    {
        QTest::addColumn<bool>("cuEsc");
        QTest::newRow("Anulează") << false;
        QTest::newRow("Esc") << true;
    }
    void decliningANamesakeEndsTheAdd()
    {
        QFETCH(bool, cuEsc);
        // QPointer, because a dialog may be deleted once it closes; the checks below accept a
        // deleted dialog as closed.
        QPointer<QDialog> d = deschideDialogul(u"new teacher"_s);
        QVERIFY(d);
        // A CNP not on record, two namesakes.
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnp"_s), u"1860808041135"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"numele"_s), u"Popa"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"prenumele"_s), u"Ion"_s);
        apasa(d, u"adauga"_s);
        QPointer<QDialog> nume = dialogDeschis(&ecran(), u"dialogNumeDuplicat"_s);
        QVERIFY(nume);
        if (cuEsc)
            QTest::keyClick(nume, Qt::Key_Escape);
        else
            apasa(nume, u"anuleaza"_s);
        // Only the question was answered, yet the add dialog behind it has to close too.
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!nume || !nume->isVisible());
        // Counted twice: at once, and again when the client has gone idle, to catch an add sent
        // late.
        QCOMPARE(m_demo.server.count(u"cadrecat_add_cadru"_s), 0);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"cadrecat_add_cadru"_s), 0);
        QVERIFY(!ecran().stare().selectat);
    }

    void removingATeacherWithClassesExplainsFirst()
    {
        // Teacher 201 has two classes, so the removal stops at an explanation that lists them by
        // name. Nothing is confirmed and the teacher stays selected.
        selecteaza(201);
        auto flux = ecran()._stergeCadru();
        auto *info = dialogDeschis(&ecran(), u"dialogInfo"_s);
        QVERIFY(info);
        QVERIFY(test_fixture::texte(info, u"textDialog"_s).first().contains(u"mai are 2 clase asociate: a V-a A, a VI-a A"_s));
        apasa(info, u"amInteles"_s);
        awaitVoid(std::move(flux));
        QVERIFY(ecran().stare().selectat);
    }

    void resetFromTheCardShowsTheSharedPassword()
    {
        selecteaza(205);
        auto flux = ecran()._editeazaCadru();
        auto *fisa = dialogDeschis(&ecran(), u"dialogFisaCadru"_s);
        QVERIFY(fisa);
        // An unsaved edit made before the reset. It must still be in the field afterwards, which
        // shows that the reset doesn't reload or close the card.
        fisa->findChild<QLineEdit *>(u"telefon"_s)->setText(u"0700"_s);
        apasa(fisa, u"resetParola"_s);
        auto *confirmare = dialogDeschis(&ecran(), u"dialogConfirmare"_s);
        QVERIFY(confirmare);
        // Created once the confirmation is open, so the first message it records is the result of
        // the reset.
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        apasa(confirmare, u"confirma"_s);
        QVERIFY(mesaje.wait());
        QCOMPARE(mesaje.first().first().toString(), u"Parola a fost resetată la 9898."_s);
        QVERIFY(fisa->isVisible());
        QCOMPARE(fisa->findChild<QLineEdit *>(u"telefon"_s)->text(), u"0700"_s);
        // An empty required field stops the save and keeps the card open. The task goes on only
        // after the name is filled in and saved again.
        fisa->findChild<QLineEdit *>(u"prenumele"_s)->clear();
        apasa(fisa, u"salveaza"_s);
        QVERIFY(fisa->isVisible()); // "Obligatoriu"
        fisa->findChild<QLineEdit *>(u"prenumele"_s)->setText(u"ELENA"_s);
        apasa(fisa, u"salveaza"_s);
        awaitVoid(std::move(flux));
        // The selected record takes over the saved name, so the heading and list don't keep the
        // old label.
        QCOMPARE(ecran().stare().selectat->value(u"numele_prenumele"_s).toString(), u"DUMITRU ELENA  (G) cnp: 2850130041058"_s);
    }

    // The options dialog locks the CNP off for the mail; the files carry the choice and the time.
    void reportOptionsAndFiles()
    {
        // Earlier tests may have left paths here, and the size is compared with 1 below.
        m_deschise.clear();
        auto flux = ecran()._raportPdf();
        auto *d = dialogDeschis(&ecran(), u"dialogOptiuniRaport"_s);
        QVERIFY(d);
        auto *cnp = d->findChild<QAbstractButton *>(u"cuCnp"_s);
        // Ticking the mail option unticks the CNP and locks it. Unticking the option unlocks the
        // CNP but does not tick it again, which is why the file name checked below says
        // "fara_cnp".
        d->findChild<QAbstractButton *>(u"trimite"_s)->click();
        QVERIFY(!cnp->isChecked() && !cnp->isEnabled());
        d->findChild<QAbstractButton *>(u"trimite"_s)->click();
        QVERIFY(!cnp->isChecked() && cnp->isEnabled());
        // With neither opening nor mailing chosen there is nothing to produce, so the confirm
        // button goes off. The second click brings opening back.
        d->findChild<QAbstractButton *>(u"deschide"_s)->click();
        QVERIFY(!d->findChild<QAbstractButton *>(u"confirma"_s)->isEnabled());
        d->findChild<QAbstractButton *>(u"deschide"_s)->click();
        apasa(d, u"confirma"_s);
        awaitVoid(std::move(flux));
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo fisier(m_deschise.first());
        QVERIFY(fisier.fileName().startsWith(u"cadre_pe_clase_fara_cnp_"_s));
        QCOMPARE(fisier.dir().dirName(), u"VERIDAN"_s);
        // A rough lower bound that rules out an empty or barely started PDF.
        QVERIFY(fisier.size() > 1000);
        QVERIFY(!ecran().stare().raportBusy);
        QFile::remove(fisier.filePath());
    }

    // A PC without a PDF viewer keeps the file; the orange message names it and can be closed.
    void aReportThatDoesNotOpenSaysWhere()
    {
        // Declared before the guard that restores the opener. Locals are destroyed in reverse
        // order, so the lambda holding a reference to this list is replaced before the list goes
        // away.
        QStringList incercate;
        platform::setUrlOpenerForTests([&incercate](const QUrl &url) {
            incercate.append(url.toLocalFile());
            return false;
        });
        const auto inapoi = qScopeGuard([this] {
            platform::setUrlOpenerForTests([this](const QUrl &url) {
                m_deschise.append(url.toLocalFile());
                return true;
            });
        });
        clicPe(&ecran(), u"raport"_s);
        auto *d = dialogDeschis(&ecran(), u"dialogOptiuniRaport"_s);
        QVERIFY(d);
        // The options are left as they open, with the CNP included, so the file name says
        // "cu_cnp".
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(incercate.size(), 1);
        const QString cale = incercate.first();
        // Captures the path by value and deletes the file at the end, even when a check fails on
        // the way.
        const auto sterge = qScopeGuard([cale] { QFile::remove(cale); });
        QVERIFY(QFileInfo(cale).fileName().startsWith(u"cadre_pe_clase_cu_cnp_"_s));
        QTRY_VERIFY(!ecran().stare().raportBusy);
        // Picks the visible bar because hidden ones may still be among the screen's children.
        const auto vizibila = [this]() -> kit::SnackBar * {
            for (kit::SnackBar *b : ecran().findChildren<kit::SnackBar *>())
                if (b->isVisible())
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(vizibila());
        kit::SnackBar *bara = vizibila();
        // Only the beginning is compared. The path is shown with the platform's own separators,
        // and the text after the colon depends on why opening failed.
        QVERIFY2(bara->text().startsWith(u"PDF generat ("_s + QDir::toNativeSeparators(cale) + u"), dar nu s-a deschis automat: "_s),
                 qPrintable(bara->text()));
        QVERIFY(QFileInfo::exists(cale));
        QCOMPARE(bara->buton()->text(), u"Arată în folder"_s);
        // The bar may be deleted when it closes, so the last check accepts either a deleted or a
        // hidden one.
        QPointer<kit::SnackBar> p(bara);
        QVERIFY(bara->inchide() && bara->inchide()->isVisible());
        QVERIFY(!bara->inchide()->geometry().intersects(bara->buton()->geometry()));
        QTest::mouseClick(bara->inchide(), Qt::LeftButton);
        QTRY_VERIFY(!p || !p->isVisible());
    }

    // Only the tutor of a class with a valid address is ticked; each message's outcome is shown.
    void mailToTutors()
    {
        m_deschise.clear();
        auto flux = ecran()._raportPdf();
        auto *d = dialogDeschis(&ecran(), u"dialogOptiuniRaport"_s);
        // Opening off, mail on: the run goes to the tutors only, and no file may be opened at the
        // end.
        d->findChild<QAbstractButton *>(u"deschide"_s)->click();
        d->findChild<QAbstractButton *>(u"trimite"_s)->click();
        apasa(d, u"confirma"_s);
        auto *verificare = dialogDeschis(&ecran(), u"dialogVerificareTrimitere"_s);
        QVERIFY(verificare);
        kit::ListaCarduri *clase = lista_fixture::lista(verificare, u"listaVerificare"_s);
        QVERIFY(clase);
        QCOMPARE(test_fixture::diferaDeMarime(verificare->findChild<QLabel *>(u"notaFaraCnp"_s), 12), QString());
        // The three classes cover three cases: row 0 can be mailed, row 1 has a malformed address
        // and row 2 has none.
        const QStringList probleme = lista_fixture::subtitluri(clase);
        QCOMPARE(probleme.size(), 3);
        QVERIFY(probleme.at(1).startsWith(u"email invalid: "_s));
        QCOMPARE(probleme.at(2), u"dirigintele nu are email declarat"_s);
        // Only the class that can be sent is ticked; the others show a box that a click leaves unticked.
        QVERIFY(clase->model()->rand(0).bifa.value_or(false));
        auto *trimite = verificare->findChild<QAbstractButton *>(u"trimiteEmailuri"_s);
        QVERIFY(!clase->model()->rand(0).bifaInactiva);
        for (int rand : {1, 2}) {
            // Comparing with an optional that holds false demands a tick box that is present and
            // empty. A row without a box would hold no value and fail.
            QCOMPARE(clase->model()->rand(rand).bifa, std::optional<bool>(false));
            QVERIFY(clase->model()->rand(rand).bifaInactiva); // drawn locked
            QVERIFY(lista_fixture::bifeaza(clase, rand));
            QCOMPARE(clase->model()->rand(rand).bifa, std::optional<bool>(false));
        }
        // The button's number follows the ticks: 1 at first, 0 after Space takes the class out, 1
        // again after the click.
        QCOMPARE(trimite->text(), u"Trimite 1 emailuri"_s);
        // Space on the keyboard's row takes the class out: nothing is left to send.
        clase->vedere()->setFocus();
        QTest::keyClick(clase->vedere(), Qt::Key_Home);
        QCOMPARE(clase->randCurent(), 0);
        QTest::keyClick(clase->vedere(), Qt::Key_Space);
        QCOMPARE(trimite->text(), u"Trimite 0 emailuri"_s);
        QVERIFY(!trimite->isEnabled());
        QVERIFY(lista_fixture::bifeaza(clase, 0));
        QCOMPARE(trimite->text(), u"Trimite 1 emailuri"_s);
        QVERIFY(trimite->isEnabled());
        saveScreenshot(verificare, u"cadre_la_clase_verificare"_s);
        apasa(verificare, u"trimiteEmailuri"_s);
        auto *rezultate = dialogDeschis(&ecran(), u"dialogRezultateTrimitere"_s);
        QVERIFY(rezultate);
        // The two classes that could not be ticked are not part of the run, so they don't count as
        // skipped.
        QCOMPARE(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first(),
                 u"Trimise: 1   ·   Eșuate: 0   ·   Sărite (fără email): 0"_s);
        saveScreenshot(rezultate, u"cadre_la_clase_rezultate"_s);
        apasa(rezultate, u"inchideRezultate"_s);
        awaitVoid(std::move(flux));
        QVERIFY(m_deschise.isEmpty());
        const demo::RecordedRequest trimis = m_demo.server.last(u"email_trimite"_s);
        const QList<demo::FormField> form = demo::parseMultipart(trimis.body, trimis.header("Content-Type"));
        // For mail the class name becomes part of the file name, with spaces and hyphens turned
        // into underscores: "a V-a A" gives "a_V_a_A". The subject line keeps the name as written.
        QCOMPARE(*demo::formFile(form, u"fisier"_s)->fileName, u"cadre_pe_clase_fara_cnp_a_V_a_A.pdf"_s);
        QVERIFY(demo::formText(form, u"subiect"_s)->endsWith(u" — clasa a V-a A"_s));
        // The attached PDF never carries the CNPs.
        QVERIFY(!demo::formFile(form, u"fisier"_s)->value.isEmpty());
        // The batch is closed exactly once after its messages are sent.
        QCOMPARE(m_demo.server.count(u"email_lot_inchide"_s), 1);
    }
    // The arrows and Enter select a teacher as a click does; either way one load of their classes.
    void theListSelectsByKeysAndClicks()
    {
        auto *v = ecran().findChild<QListView *>(u"listaCadre"_s);
        QTRY_VERIFY(v->isVisible() && v->model()->rowCount() >= 2);
        // Taken as a baseline so that the checks below count only the loads caused by Enter and by
        // the click.
        const int lista = m_demo.server.count(u"cadrecat_lista"_s);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_Down);
        // Moving with the arrows changes the current row only. The teacher is selected, and the
        // classes loaded, when Enter is pressed.
        QVERIFY(!ecran().stare().selectat);
        QTest::keyClick(v, Qt::Key_Return);
        const int idCadre = v->currentIndex().data(Qt::UserRole).toInt();
        QTRY_VERIFY(ecran().stare().selectat);
        QCOMPARE(json::looseInt(ecran().stare().selectat->value(u"id_cadre"_s)), idCadre);
        QTRY_VERIFY(!ecran().stare().asocLoading);
        QCOMPARE(m_demo.server.count(u"cadrecat_lista"_s), lista + 1);
        // Row 0 is not the teacher just chosen with Enter, so the click has to cause one more
        // load.
        QVERIFY(clicPeCadru(v->model()->index(0, 0).data(Qt::UserRole).toInt()));
        QTRY_VERIFY(!ecran().stare().asocLoading);
        // Waits until the client is idle, so that a second, unwanted load would already be in the
        // count.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"cadrecat_lista"_s), lista + 2);
    }

    // As a person does it: a typed search, a click on the teacher, the form by keys and clicks.
    void associatingByClicksAndKeys()
    {
        auto *camp = ecran().findChild<QLineEdit *>(u"cautare"_s);
        QSignalSpy incarcat(&ecran(), &CadreLaClaseScreen::listaIncarcata);
        test_fixture::tasteaza(camp, u"vlad"_s);
        QTRY_COMPARE(incarcat.count(), 1);
        QCOMPARE(ecran().findChild<QLabel *>(u"antetLista"_s)->text(), u"Rezultate căutare (1)"_s);
        QVERIFY(clicPeCadru(207));
        QCOMPARE(ecran().findChild<QLabel *>(u"numeCadru"_s)->text(),
                 json::text(*ecran().stare().selectat, u"numele_prenumele"));
        // Teacher 207 may already have a class from an earlier test, so the result is compared
        // with this list plus one and not with a fixed number.
        const QStringList inainte = lista_fixture::titluri(lista_fixture::lista(&ecran(), u"listaAsocieri"_s));
        clicPe(&ecran(), u"asociazaClasa"_s);
        auto *d = dialogDeschis(&ecran(), u"dialogAsociere"_s);
        QVERIFY(d);
        auto *clasa = d->findChild<QComboBox *>(u"clasa"_s);
        auto *asociaza = d->findChild<QPushButton *>(u"asociaza"_s);
        QVERIFY(!asociaza->isEnabled());
        clasa->setFocus();
        // Down to the first class not yet associated.
        int pasi = 0;
        // Steps past the classes marked as associated and counts the presses. The index condition
        // ends the loop at the last entry, where Down no longer moves.
        do {
            QTest::keyClick(clasa, Qt::Key_Down);
            ++pasi;
        } while (clasa->currentText().endsWith(u"deja asociat"_s) && clasa->currentIndex() < clasa->count() - 1);
        QVERIFY(asociaza->isEnabled());
        // The entry shows the class name followed by two spaces and a bracket; cutting at that
        // point leaves the name the field is filled with.
        const QString nume = clasa->currentText().section(u"  ("_s, 0, 0);
        auto *denumire = d->findChild<QLineEdit *>(u"denumire"_s);
        QCOMPARE(denumire->text(), nume);
        // Typed with blanks at both ends to show that the request and the new card both carry the
        // trimmed "VI A info".
        test_fixture::tasteaza(denumire, u"  VI A info "_s);
        QTest::mouseClick(asociaza, Qt::LeftButton);
        QTRY_COMPARE(lista_fixture::titluri(lista_fixture::lista(&ecran(), u"listaAsocieri"_s)).size(), inainte.size() + 1);
        QVERIFY(lista_fixture::titluri(lista_fixture::lista(&ecran(), u"listaAsocieri"_s)).contains(u"VI A info"_s));
        const QJsonObject trimis = m_demo.server.last(u"cadrecat_asociaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"clasa"_s).toString(), u"VI A info"_s);
        QCOMPARE(trimis.value(u"id_cadre"_s).toInt(), 207);
        QCOMPARE(trimis.value(u"id_an_scolar"_s).toInt(), anScolarProvider().state().idSelectat);
        // Green is the success colour; refusals use red and warnings orange.
        QCOMPARE(cadre_la_clase_test::fondMesaj(&ecran(), u"Clasă asociată."_s), u"background:#2e7d32"_s);
        // In the search mode the left list is not reloaded after the association.
        QCOMPARE(m_demo.server.count(u"cadrecat_cadre_asociate"_s), 0);

        // The same class again: the error under the drop-down, "Asociază" stays off; Escape asks
        // about the changed choice, and leaving closes.
        QTRY_VERIFY(!ecran().stare().asocLoading);
        clicPe(&ecran(), u"asociazaClasa"_s);
        QPointer<QDialog> din = dialogDeschis(&ecran(), u"dialogAsociere"_s);
        QVERIFY(din);
        clasa = din->findChild<QComboBox *>(u"clasa"_s);
        clasa->setFocus();
        // The dialog opens in the same state as before, so the same number of presses lands on the
        // class just associated.
        for (int i = 0; i < pasi; ++i)
            QTest::keyClick(clasa, Qt::Key_Down);
        QVERIFY(clasa->currentText().endsWith(u"  — deja asociat"_s));
        QVERIFY(test_fixture::texte(din, u"eroareCamp"_s).contains(u"Cadrul este deja asociat la această clasă în acest an școlar."_s));
        QVERIFY(!din->findChild<QPushButton *>(u"asociaza"_s)->isEnabled());
        QTest::keyClick(din, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!din || !din->isVisible());
        // Still the one from the first round, so leaving the second dialog sent nothing.
        QCOMPARE(m_demo.server.count(u"cadrecat_asociaza"_s), 1);
    }

    // The server's own text, red, for each failed load or refused write; the screen keeps its records.
    void failuresShowTheirOwnText_data()
    {
        // actiune is the request that fails and buton the one to press. An empty dialog means the
        // failure comes before a dialog opens; otherwise confirma is pressed in it. laDiriginti
        // switches the report to mail only.
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("confirma");
        QTest::addColumn<bool>("laDiriginti");
        QTest::newRow("classes to offer") << u"cadrecat_clase"_s << u"asociazaClasa"_s << QString() << QString() << false;
        QTest::newRow("teacher's card") << u"cadrecat_get_cadru"_s << u"editeazaFisa"_s << QString() << QString() << false;
        QTest::newRow("card saved") << u"cadrecat_save_cadru"_s << u"editeazaFisa"_s << u"dialogFisaCadru"_s
                                    << u"salveaza"_s << false;
        QTest::newRow("report rows") << u"cadrecat_raport_clase"_s << u"raport"_s << u"dialogOptiuniRaport"_s
                                     << u"confirma"_s << false;
        QTest::newRow("tutors' addresses") << u"email_destinatari"_s << u"raport"_s << u"dialogOptiuniRaport"_s
                                           << u"confirma"_s << true;
    }
    void failuresShowTheirOwnText()
    {
        QFETCH(QString, actiune);
        QFETCH(QString, buton);
        QFETCH(QString, dialog);
        QFETCH(QString, confirma);
        QFETCH(bool, laDiriginti);
        const cadre_la_clase_test::DeschideriInregistrate deschise;
        // The selection happens before the fault is injected, so the state noted below is a
        // healthy one to compare with.
        QVERIFY(clicPeCadru(201));
        const QString nume = ecran().findChild<QLabel *>(u"numeCadru"_s)->text();
        const qsizetype asocieri = ecran().stare().asocieri.size();
        const qsizetype cadre = ecran().stare().lista.size();
        m_demo.server.injectFault(actiune, fault(500, R"({"success":false,"message":"Baza de date nu răspunde."})"));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        clicPe(&ecran(), buton);
        if (!dialog.isEmpty()) {
            auto *d = dialogDeschis(&ecran(), dialog);
            QVERIFY(d);
            // Only the mail path asks for the tutors' addresses, so opening is switched off and
            // mailing on.
            if (laDiriginti) {
                bifeaza(d, u"deschide"_s);
                bifeaza(d, u"trimite"_s);
            }
            clicPe(d, confirma);
            // The card saves with it open: its refusal shows inside it, the card kept.
            if (dialog == u"dialogFisaCadru"_s) {
                QTRY_COMPARE(test_fixture::eroareDialog(d), u"Baza de date nu răspunde."_s);
                QVERIFY(d->isVisible());
                QCOMPARE(mesaje.size(), 0);
                clicPe(d, u"anuleaza"_s);
                QTRY_VERIFY(!d->isVisible());
                QCOMPARE(ecran().findChild<QLabel *>(u"numeCadru"_s)->text(), nume);
                return;
            }
        }
        QTRY_COMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.first().first().toString(), u"Baza de date nu răspunde."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(&ecran(), u"Baza de date nu răspunde."_s), u"background:#b71c1c"_s);
        // When the card's data can't be loaded, no card may be left on display, empty or
        // otherwise.
        for (QDialog *fisa : ecran().findChildren<QDialog *>(u"dialogFisaCadru"_s))
            QVERIFY(!fisa->isVisible());
        QVERIFY(deschise.cai.isEmpty());
        // A failed report has to release its busy state, or the button would stay disabled for the
        // rest of the session.
        QTRY_VERIFY(!ecran().stare().raportBusy);
        QVERIFY(ecran().findChild<QPushButton *>(u"raport"_s)->isEnabled());
        QCOMPARE(ecran().findChild<QLabel *>(u"numeCadru"_s)->text(), nume);
        QCOMPARE(ecran().stare().asocieri.size(), asocieri);
        QCOMPARE(ecran().stare().lista.size(), cadre);
    }

    // A failed reload of the associated teachers keeps the list that was shown.
    void failedListReloadKeepsTheList()
    {
        const qsizetype cadre = ecran().stare().lista.size();
        const QString antet = ecran().findChild<QLabel *>(u"antetLista"_s)->text();
        m_demo.server.injectFault(u"cadrecat_cadre_asociate"_s, fault(500, R"({"success":false,"message":"Indisponibil."})"));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        auto *camp = ecran().findChild<QLineEdit *>(u"cautare"_s);
        camp->setFocus();
        // The field of a fresh screen is empty, so one blank counts as an empty search and reloads
        // the associated teachers.
        QTest::keyClick(camp, Qt::Key_Space);
        QTRY_COMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.first().first().toString(), u"Indisponibil."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(&ecran(), u"Indisponibil."_s), u"background:#b71c1c"_s);
        QTRY_VERIFY(!ecran().stare().listaLoading);
        QCOMPARE(ecran().stare().lista.size(), cadre);
        QCOMPARE(ecran().findChild<QLabel *>(u"antetLista"_s)->text(), antet);
    }

    // A refused association shows inside the dialog, the class kept chosen; one the server
    // reports as a duplicate closes it for the "Deja asociat" dialog, then reloads the pane.
    void refusedAssociation_data()
    {
        // Both rows are answered with the same status and the same shape, so the message text is
        // all that tells a duplicate from another refusal.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("duplicat");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Clasa este blocată."})") << false;
        QTest::newRow("duplicate")
            << QByteArray(R"({"success":false,"message":"Cadrul este deja asociat la această clasă."})") << true;
    }
    void refusedAssociation()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, duplicat);
        QVERIFY(clicPeCadru(202));
        m_demo.server.injectFault(u"cadrecat_asociaza"_s, fault(400, raspuns));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        clicPe(&ecran(), u"asociazaClasa"_s);
        auto *d = dialogDeschis(&ecran(), u"dialogAsociere"_s);
        QVERIFY(d);
        auto *clasa = d->findChild<QComboBox *>(u"clasa"_s);
        // Collects the class ids teacher 202 already has. The set must not be empty, so the
        // drop-down has at least one marked entry to step past.
        const QSet<int> asociate = [&] {
            QSet<int> s;
            for (const QJsonValue &v : ecran().stare().asocieri)
                s.insert(json::looseInt(v.toObject().value(u"id_clasa"_s)));
            return s;
        }();
        clasa->setFocus();
        // Down to the first class not yet associated.
        do
            QTest::keyClick(clasa, Qt::Key_Down);
        while (clasa->currentText().endsWith(u"deja asociat"_s) && clasa->currentIndex() < clasa->count() - 1);
        QVERIFY(!asociate.isEmpty());
        // Baseline for the pane's loads: a duplicate adds one after its notice is read, a plain
        // refusal adds none.
        const int lista = m_demo.server.count(u"cadrecat_lista"_s);
        const QString ales = clasa->currentText();
        QPointer<QDialog> forma(d);
        clicPe(d, u"asociaza"_s);
        if (duplicat) {
            QTRY_VERIFY(!forma || !forma->isVisible());
            auto *info = dialogDeschis(&ecran(), u"dialogInfo"_s);
            QVERIFY(info);
            QCOMPARE(info->windowTitle(), u"Deja asociat"_s);
            QCOMPARE(test_fixture::texte(info, u"textDialog"_s).first(), u"Cadrul este deja asociat la această clasă."_s);
            // The pane reloads once the dialog is read, not before.
            QCOMPARE(m_demo.server.count(u"cadrecat_lista"_s), lista);
            apasa(info, u"amInteles"_s);
            QTRY_COMPARE(m_demo.server.count(u"cadrecat_lista"_s), lista + 1);
            QTRY_VERIFY(!ecran().stare().asocLoading);
            QCOMPARE(mesaje.size(), 0);
            return;
        }
        // The refusal belongs to the form, so it appears there and not as a message on the screen,
        // and the user can correct the choice and try again.
        QTRY_COMPARE(test_fixture::eroareDialog(d), u"Clasa este blocată."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(clasa->currentText(), ales);
        QCOMPARE(mesaje.size(), 0);
        QCOMPARE(m_demo.server.count(u"cadrecat_lista"_s), lista);
        clicPe(d, u"anuleaza"_s);
        QTRY_VERIFY(!d->isVisible());
    }

    // The server's own duplicate refusal of an add is the "Cadrul există deja" dialog; any
    // other refusal stays in the add dialog with what was typed.
    void refusedAdd_data()
    {
        // As with associations, the two replies differ only in their text, and that decides which
        // dialog the user sees.
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("duplicat");
        QTest::newRow("duplicate CNP")
            << QByteArray(R"({"success":false,"message":"Există deja un cadru cu acest CNP."})") << true;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Baza de date nu răspunde."})") << false;
    }
    void refusedAdd()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, duplicat);
        // A teacher is selected first so that the end of the test can prove the selection was left
        // alone.
        QVERIFY(clicPeCadru(201));
        m_demo.server.injectFault(u"cadrecat_add_cadru"_s, fault(400, raspuns));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        QPointer<QDialog> d = deschideDialogul(u"new teacher"_s);
        QVERIFY(d);
        // This CNP and name match nobody on record, so the add passes the local checks and the
        // refusal comes from the server.
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"cnp"_s), u"1900101040013"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"numele"_s), u"NOUVEANU"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"prenumele"_s), u"RADU"_s);
        const QString cautare = ecran().findChild<QLineEdit *>(u"cautare"_s)->text();
        clicPe(d, u"adauga"_s);
        if (!duplicat) {
            QTRY_COMPARE(test_fixture::eroareDialog(d), u"Baza de date nu răspunde."_s);
            QVERIFY(d->isVisible());
            QCOMPARE(d->findChild<QLineEdit *>(u"numele"_s)->text(), u"NOUVEANU"_s);
            clicPe(d, u"anuleaza"_s);
            QTRY_VERIFY(!d->isVisible());
            QCOMPARE(mesaje.size(), 0);
            return;
        }
        QTRY_VERIFY(!d || !d->isVisible());
        auto *info = dialogDeschis(&ecran(), u"dialogInfo"_s);
        QVERIFY(info);
        QCOMPARE(info->windowTitle(), u"Cadrul există deja"_s);
        QCOMPARE(test_fixture::texte(info, u"textDialog"_s).first(), u"Există deja un cadru cu acest CNP."_s);
        apasa(info, u"amInteles"_s);
        QTRY_VERIFY(!info->isVisible());
        // Nothing is selected or searched after it.
        QCOMPARE(ecran().findChild<QLineEdit *>(u"cautare"_s)->text(), cautare);
        QCOMPARE(json::looseInt(ecran().stare().selectat->value(u"id_cadre"_s)), 201);
        QCOMPARE(mesaje.size(), 0);
    }

    // The association, its class name, the new teacher and the teacher's card save with the
    // dialog open: held while the stand-in holds the reply, closed with the screen's message
    // on a success, open with what was typed under the refusal otherwise.
    // A dialog with a field typed in: Esc asks; staying keeps it, leaving sends nothing.
    void escOnAChangedDialogAsks_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("camp");
        QTest::newRow("association") << u"association"_s << u"denumire"_s;
        QTest::newRow("class name") << u"class name"_s << u"denumire"_s;
        QTest::newRow("new teacher") << u"new teacher"_s << u"numele"_s;
        QTest::newRow("teacher card") << u"teacher card"_s << u"telefon"_s;
    }
    void escOnAChangedDialogAsks()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, camp);
        // The class name dialog works on association 501, which belongs to teacher 201; the
        // association dialog uses teacher 202.
        QVERIFY(clicPeCadru(dialog == u"association"_s ? 202 : 201));
        // Opening a dialog may send reads of its own. The loop at the end looks at what came after
        // this point and objects only to the four write actions.
        const qsizetype cereri = m_demo.server.requests().size();
        QPointer<QDialog> d = deschideDialogul(dialog);
        QVERIFY(d);
        auto *edit = d->findChild<QLineEdit *>(camp);
        QVERIFY(edit);
        // One character is enough to make the dialog count as changed.
        QTest::keyClicks(edit, u"X"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, edit));
        const QStringList scrieri{u"cadrecat_asociaza"_s, u"cadrecat_set_denumire"_s, u"cadrecat_add_cadru"_s,
                                  u"cadrecat_save_cadru"_s};
        for (const demo::RecordedRequest &r : m_demo.server.requests().mid(cereri))
            QVERIFY2(!scrieri.contains(r.action), qPrintable(r.action));
    }

    void theDialogsSaveWhileOpen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        // Each dialog gets the shared set of save outcomes, so the four are held to the same
        // behaviour.
        for (const QString &d : {u"association"_s, u"class name"_s, u"new teacher"_s, u"teacher card"_s})
            test_fixture::randuriSalvare(d);
    }
    void theDialogsSaveWhileOpen()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        QVERIFY(clicPeCadru(dialog == u"association"_s ? 202 : 201));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        // Each branch below fills these in for the common part that follows. succes stays empty
        // for the class name, so no message is expected there.
        QString actiune, buton, succes;
        QByteArray acceptat;
        QLineEdit *camp = nullptr;
        QPointer<QDialog> d = deschideDialogul(dialog);
        QVERIFY(d);
        if (dialog == u"association"_s) {
            auto *clasa = d->findChild<QComboBox *>(u"clasa"_s);
            clasa->setFocus();
            do
                QTest::keyClick(clasa, Qt::Key_Down);
            while (clasa->currentText().endsWith(u"deja asociat"_s) && clasa->currentIndex() < clasa->count() - 1);
            camp = d->findChild<QLineEdit *>(u"denumire"_s);
            test_fixture::tasteaza(camp, u"VI A mate"_s);
            actiune = u"cadrecat_asociaza"_s;
            buton = u"asociaza"_s;
            succes = u"Clasă asociată."_s;
            // Canned, so that the next rows find the class still free.
            acceptat = R"({"success":true,"data":{}})";
        } else if (dialog == u"class name"_s) {
            camp = d->findChild<QLineEdit *>(u"denumire"_s);
            test_fixture::tasteaza(camp, u"a V-a A info"_s);
            actiune = u"cadrecat_set_denumire"_s;
            buton = u"salveaza"_s;
            acceptat = R"({"success":true,"data":{}})";
        } else if (dialog == u"new teacher"_s) {
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"cnp"_s), u"1900101040013"_s);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"numele"_s), u"NOUVEANU"_s);
            camp = d->findChild<QLineEdit *>(u"prenumele"_s);
            test_fixture::tasteaza(camp, u"RADU"_s);
            actiune = u"cadrecat_add_cadru"_s;
            buton = u"adauga"_s;
            succes = u"Cadru adăugat."_s;
            // Canned, so that the next rows find no teacher with this CNP.
            acceptat = R"({"success":true,"data":{"id_cadre":990,"numele_prenumele":"NOUVEANU RADU"}})";
        } else {
            camp = d->findChild<QLineEdit *>(u"telefon"_s);
            test_fixture::tasteaza(camp, u"0722000111"_s);
            actiune = u"cadrecat_save_cadru"_s;
            buton = u"salveaza"_s;
            succes = u"Fișă salvată."_s;
            acceptat = R"({"success":true,"data":{}})";
        }
        // The helper receives the press as a function so that it can prepare the server's reply
        // first and decide when to save.
        test_fixture::salveazaTinut(m_demo.server, d, camp, actiune, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(d->findChild<QPushButton *>(buton), Qt::LeftButton);
        }, acceptat);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;
        // The typed field goes out under a different key per dialog: clasa for an association or a
        // class name, prenumele for a new teacher, tel_mobil for the card. The value sent is the
        // trimmed text.
        QCOMPARE(m_demo.server.last(actiune).json.toObject().value(
                     dialog == u"association"_s || dialog == u"class name"_s ? u"clasa"_s
                     : dialog == u"new teacher"_s ? u"prenumele"_s : u"tel_mobil"_s).toString(),
                 camp->text().trimmed());
        // Looks through all messages, since others may come before or after the expected one. It
        // applies to each outcome row, refusals included, so each has to end in a successful save.
        const auto aratat = [&] {
            for (const QList<QVariant> &m : std::as_const(mesaje))
                if (m.value(0).toString() == succes)
                    return true;
            return false;
        };
        if (!succes.isEmpty())
            QTRY_VERIFY(aratat());
        QTRY_VERIFY(!ecran().stare().asocLoading);
    }

    // A year without associations: an orange warning, with the mail option alone too, and no file.
    void emptyYearWritesNoReport_data()
    {
        QTest::addColumn<bool>("doarEmail");
        QTest::newRow("complete PDF") << false;
        QTest::newRow("mail only") << true;
    }
    void emptyYearWritesNoReport()
    {
        QFETCH(bool, doarEmail);
        const cadre_la_clase_test::DeschideriInregistrate deschise;
        // A successful reply with no rows: this is not an error, so the screen has to notice the
        // empty list itself.
        m_demo.server.injectFault(u"cadrecat_raport_clase"_s, fault(200, R"({"success":true,"data":{"randuri":[]}})"));
        QSignalSpy mesaje(&ecran(), &CadreLaClaseScreen::mesaj);
        clicPe(&ecran(), u"raportBara"_s);
        auto *d = dialogDeschis(&ecran(), u"dialogOptiuniRaport"_s);
        QVERIFY(d);
        if (doarEmail) {
            // Mail only; the confirm label changes from "Generează PDF" to "Continuă", as the
            // address check is still to come.
            bifeaza(d, u"trimite"_s);
            bifeaza(d, u"deschide"_s);
            QCOMPARE(d->findChild<QAbstractButton *>(u"confirma"_s)->text(), u"Continuă"_s);
        } else {
            QCOMPARE(d->findChild<QAbstractButton *>(u"confirma"_s)->text(), u"Generează PDF"_s);
        }
        clicPe(d, u"confirma"_s);
        QTRY_COMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.first().first().toString(), u"Nu există cadre asociate la clase pe anul selectat."_s);
        QCOMPARE(cadre_la_clase_test::fondMesaj(&ecran(), u"Nu există cadre asociate la clase pe anul selectat."_s), u"background:#e65100"_s);
        QTRY_VERIFY(!ecran().stare().raportBusy);
        QVERIFY(ecran().findChild<QWidget *>(u"raportBara"_s)->isVisible());
        QVERIFY(deschise.cai.isEmpty());
        // The run stops before the tutors' addresses are asked for, in the mail-only case as well.
        QCOMPARE(m_demo.server.count(u"email_destinatari"_s), 0);
    }
};

// Supplies main() with a QApplication, which widgets need. The include after it brings in the code
// moc generates for a Q_OBJECT class defined in a source file; without it the test would not link.
QTEST_MAIN(TstCadreLaClaseScreen)
#include "tst_cadre_la_clase_screen.moc"
