/*
 * Drives the timetable builder screen end to end against a demo server and checks its state, the
 * widgets on show and the requests it sent. One sign-in and one school year serve the whole run,
 * while each test gets a newly built screen and an emptied request log. Tests act through clicks,
 * keys, model drops or direct calls of the screen's tasks, then wait for the class load to settle
 * before they compare. Injected faults refuse or delay single requests. Lessons saved by one test
 * stay on the server for the next, so tests that write use cells chosen not to collide.
 */
#include "screens/orar/creare_orar_screen.h"

#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "core/orar/orar_models.h"
#include "platform/system/app_settings.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/orar/orar_vizual.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/lista_carduri.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QListView>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The timetable builder over the stand-in: loading, drops with the overlap question, the
// moves of the overview, lesson actions, the teacher assignment and the colours.
class TstCreareOrarScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Lives as long as the test object, so the check in cleanupTestCase can look back over the
    // dialogs of the whole run.
    test_fixture::MartorDialoguri m_martorDialoguri;
    // Built by init and destroyed by cleanup, so no widget or state passes from one test to the
    // next. As the last member it is also destroyed before the demo server it talks to.
    std::unique_ptr<CreareOrarScreen> m_ecran;

    // Saves in the order they were sent, read from the server's request log. A save the server
    // refused is counted as well, so this shows what the screen asked for, not what was stored.
    QList<QJsonObject> salvari()
    {
        QList<QJsonObject> r;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            if (q.action == u"slot_salveaza")
                r.append(q.json.toObject());
        return r;
    }
    // Ids of the lessons the screen asked to delete, in sending order and including refused
    // deletes. failedMoveIsUndone relies on that order to tell the original lesson from its copy.
    QList<int> stergeri()
    {
        QList<int> r;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            if (q.action == u"slot_sterge")
                r.append(q.json.toObject().value(u"id"_s).toInt());
        return r;
    }
    // The first cell of a row of the overview's first table that holds exactly one lesson.
    static QModelIndex celulaCuOOra(orar::AnsambluModel *m, int rand)
    {
        // Cells with two or more lessons are passed over, so that the dragged lesson is the one
        // read with lectiiCelula(...).first(). With no such cell the result is an invalid index,
        // which callers must check before they use it.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->lectiiCelula(m->index(rand, c)).size() == 1)
                return m->index(rand, c);
        return {};
    }
    // The first empty cell of a row of the overview's first table.
    static QModelIndex celulaGoala(orar::AnsambluModel *m, int rand)
    {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->lectiiCelula(m->index(rand, c)).isEmpty())
                return m->index(rand, c);
        return {};
    }
    // An index past the end gives an empty object instead of a crash, so a changed fixture shows
    // up as a failed comparison.
    QJsonObject disciplina(int index) { return m_ecran->stare().discipline.value(index); }
    // The payload of a drag from the palette: the kind "paleta" and the whole discipline object.
    // Other kinds used here are "slot" for a lesson of the class grid, "ans" for one of the
    // overview and "lipsa" for a discipline still to be placed.
    QJsonObject paleta(int index) { return {{u"tip"_s, u"paleta"_s}, {u"disciplina"_s, disciplina(index)}}; }
    // Reads the screen's state, not the grid model. Here ora counts from 1 while model rows count
    // from 0, so lesson 8 is row 7. Lessons of odd and even weeks in the same cell are both
    // returned.
    QList<QJsonObject> celula(const QString &zi, int ora) { return orar::sloturiLa(m_ecran->stare().lectii, zi, ora); }
    void asteaptaClasa()
    {
        // Waits for both kinds of loading, the full one and that of a class. The class loads are a
        // count and not a flag, because a second class can be picked while the first is still
        // coming. On a timeout only this helper returns, and the calling test goes on to its own
        // checks.
        QTRY_VERIFY_WITH_TIMEOUT(m_ecran->stare().incarcariClasa == 0 && !m_ecran->stare().loading, 10000);
    }
    void selecteaza(int cod)
    {
        // The call returns before the class has arrived, so the comparison has to come after the
        // wait.
        m_ecran->_selecteazaClasa(cod);
        asteaptaClasa();
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(cod));
    }

    // Drops a payload on a cell that asks how to share it, and answers with `buton`.
    void dropCuIntrebare(const QString &zi, int ora, const QJsonObject &payload, const QString &buton)
    {
        // The task is started but not awaited yet: it stops at the question, and awaiting it here
        // would block before anyone could press the button. It is awaited once the answer is
        // given, so the saves that follow are finished when this returns.
        auto task = m_ecran->_dropPeCelula(zi, ora, payload);
        auto *dialog = dialogDeschis<orar_ui::DialogSuprapunere>(m_ecran.get(), u"dialogSuprapunere"_s);
        // A failure here leaves only this helper. Callers therefore ask QTest::currentTestFailed()
        // before they go on with results that never came.
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(buton)->click();
        awaitVoid(std::move(task));
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        test_fixture::verificaDialoguriVazute(m_martorDialoguri);
    }

    void initTestCase()
    {
        // The sign-in goes first, then the years are loaded, and a year must be selected before
        // any screen is built: without one the screen shows its error block, as
        // noYearShowsTheErrorBlock checks. Both providers are shared by all tests of the run.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QVERIFY(anScolarProvider().state().idSelectat > 0);
    }
    void init()
    {
        // Faults go before the screen is built, or one left over from an earlier test would hit
        // this screen's loading. The request log is emptied last, after the loading has settled,
        // so the counts in a test hold only what the test itself caused. The server's lessons are
        // not put back here.
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CreareOrarScreen>();
        // Many tests click at points computed from cell and header rectangles, so the screen needs
        // a real size and has to be shown before they run.
        m_ecran->resize(1400, 860);
        m_ecran->show();
        asteaptaClasa();
        m_demo.server.clearRequests();
    }
    // Qt Test runs this after a failed test too, so dialogs and menus left open as children of the
    // screen go away with it.
    void cleanup() { m_ecran.reset(); }

    void loadsTheUnitAndTheFirstClass()
    {
        const CreareOrarScreen::Stare &s = m_ecran->stare();
        QVERIFY(!s.eroare);
        QCOMPARE(s.clase.size(), 10);
        // No class was asked for, so this is the screen's own choice. Other tests count on 501
        // being the class open at the start.
        QCOMPARE(s.clasaSelectata, std::optional<int>(501));
        QVERIFY(s.propunere && s.propunere->contains(u"id"_s));
        QVERIFY(s.lectii.size() > 20);
        QCOMPARE(s.anScolar, u"2025-2026"_s);
        // The CNP note after a name is cleaned away everywhere.
        for (const QJsonObject &p : s.propuneri)
            for (const QJsonValue &v : p.value(u"sloturi"_s).toArray())
                QVERIFY(!json::text(v.toObject(), u"nume_profesor").contains(u"CNP"_s));
        // The strip, the dialog of conflicts and its first row are all checked below from this
        // list, so it must not be empty.
        QVERIFY(!s.mapa.listaConflicte().isEmpty());
        // The bar's printouts and programme are icons, named by their tooltips.
        for (const auto &[nume, tooltip] : {std::pair{u"listarePdf"_s, u"Listare PDF"_s},
                                            std::pair{u"programScoala"_s, QString()}}) {
            auto *b = m_ecran->findChild<QToolButton *>(nume);
            QVERIFY2(b && !b->icon().isNull() && b->text().isEmpty(), qPrintable(nume));
            // An empty expected tooltip means that only the icon and the absence of text are
            // checked, as for programScoala.
            if (!tooltip.isEmpty())
                QCOMPARE(b->toolTip(), tooltip);
        }
        // A discipline's palette button: its name, then the teacher and the hours in a pill.
        const QList<orar_ui::ButonPaleta *> paleta = m_ecran->findChildren<orar_ui::ButonPaleta *>(u"paleta"_s);
        QCOMPARE(paleta.size(), s.discipline.size());
        const QJsonObject prima = s.discipline.first();
        QCOMPARE(paleta.first()->findChild<QLabel *>(u"titluPaleta"_s)->text(), json::text(prima, u"disciplina"));
        const QString prof = json::text(prima, u"nume_profesor");
        // A discipline without a teacher shows a dash, so the line is never blank.
        QCOMPARE(paleta.first()->findChild<QLabel *>(u"profesorPaleta"_s)->text(), prof.isEmpty() ? u"—"_s : prof);
        QVERIFY(paleta.first()->findChild<QLabel *>(u"orePaleta"_s)->text().endsWith(u" ore"_s));
        // Both lines fit: the button is as tall as its lines.
        QVERIFY(paleta.first()->height() >= paleta.first()->layout()->minimumSize().height());
        // The testers check a model when they are built and again at each of its change signals.
        // They live to the end of this test, so hiding a class further down is checked for correct
        // row signals as well.
        QAbstractItemModelTester grila(m_ecran->modelGrila(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester ans(m_ecran->modelAnsamblu(0), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"modAnsamblu"_s), Qt::LeftButton);
        QCOMPARE(m_ecran->stare().mod, 1);
        QCOMPARE(m_ecran->modelAnsamblu(0)->rowCount(), 9);
        // A row is a class and each day takes 8 columns, one per lesson: three days give 24
        // columns in the first table, and the two days left give 16 in the second.
        QCOMPARE(m_ecran->modelAnsamblu(0)->columnCount(), 3 * 8);
        QCOMPARE(m_ecran->modelAnsamblu(1)->columnCount(), 2 * 8);
        saveScreenshot(m_ecran.get(), u"orar_ansamblu"_s);
        // The strip: a warning icon, then the count and the sentence, no glyph in the text.
        QCOMPARE(m_ecran->findChild<QLabel *>(u"iconConflicte"_s)->property("pictograma").toString(), u"warning"_s);
        QVERIFY(!m_ecran->findChild<QLabel *>(u"iconConflicte"_s)->pixmap().isNull());
        QCOMPARE(m_ecran->findChild<QLabel *>(u"bandaConflicte"_s)->text(),
                 QString::number(s.mapa.listaConflicte().size())
                     + u" conflicte: un cadru didactic are ore în același timp la clase diferite (celulele cu chenar roșu)."_s);
        // "Vezi lista": one line per conflict, in the list's order, and "Închide".
        QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"veziConflicte"_s), Qt::LeftButton);
        auto *conflicte = dialogDeschis<orar_ui::DialogConflicte>(m_ecran.get(), u"dialogConflicte"_s);
        QVERIFY(conflicte);
        // The list fixture looks the card list up by object name, so renaming it in the dialog
        // breaks this test.
        kit::ListaCarduri *linii = lista_fixture::lista(conflicte, u"liniiConflict"_s);
        QVERIFY(linii);
        QCOMPARE(linii->model()->rowCount(), s.mapa.listaConflicte().size());
        const QJsonObject primul = s.mapa.listaConflicte().first();
        const kit::RandCard &r0 = linii->model()->rand(0);
        // The searchable text is the whole sentence of a conflict: teacher, day, lesson number and
        // the classes that share the teacher at that time.
        QCOMPARE(r0.cautare, json::text(primul, u"profesor") + u" — "_s + orar::numeZi(json::text(primul, u"ziua"))
                                 + u", ora "_s + json::text(primul, u"ordine") + u": simultan la "_s
                                 + json::text(primul, u"clase"));
        QCOMPARE(r0.icon, u"person_off"_s);
        QCOMPARE(r0.culoareIcon, QColor(0xFFB71C1C));
        // Every line is read whole: a long one goes on in the card's further lines.
        for (int i = 0; i < linii->model()->rowCount(); ++i) {
            const kit::RandCard &r = linii->model()->rand(i);
            // The title and the further lines, joined by single spaces, must give the sentence
            // back. A sentence "a b c d" shown as title "a b" and line "c d" passes, while a word
            // lost or cut in two at the break does not.
            QStringList bucati{r.titlu};
            for (const kit::LinieCard &c : r.linii)
                bucati.append(c.text);
            QCOMPARE(bucati.join(u' '), r.cautare);
        }
        // The keyboard walks the lines.
        linii->setRandCurent(0);
        QTest::keyClick(linii->vedere(), Qt::Key_Down);
        // With a single conflict there is no second row and the Down key stays where it is: min(1,
        // 1 - 1) is 0. With two or more the expected row is 1.
        QTRY_COMPARE(linii->randCurent(), std::min(1, linii->model()->rowCount() - 1));
        saveScreenshot(conflicte, u"orar_conflicte"_s);
        QTest::mouseClick(conflicte->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        // Polled, since a closed dialog may be deleted only after control is back in the event
        // loop.
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::DialogConflicte *>());
        // Row 0 has to be class 501 before its box is clicked, because the hidden set is compared
        // with exactly that code.
        QCOMPARE(orar::toInt(m_ecran->modelAnsamblu(0)->propunere(0).value(u"id_clasa"_s)), 501);
        auto *antet = qobject_cast<orar_ui::AntetClaseAnsamblu *>(m_ecran->findChild<QTableView *>(u"ansambluLuniMiercuri"_s)->verticalHeader());
        QVERIFY(antet);
        // The tick box is an area of the header, not a widget of its own, so the click goes to the
        // header's viewport at the centre of that area. Hiding one of the 9 classes leaves 8 rows.
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, antet->zonaBifa(0).center());
        QTRY_COMPARE(m_ecran->modelAnsamblu(0)->rowCount(), 8);
        QCOMPARE(m_ecran->stare().claseAscunse, QSet<int>{501});
        QCOMPARE(m_ecran->stare().mapa.listaConflicte().size(), s.mapa.listaConflicte().size());
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"modPeClasa"_s), Qt::LeftButton);
        QCOMPARE(m_ecran->stare().mod, 0);
        saveScreenshot(m_ecran.get(), u"orar_clasa"_s);
    }

    // The class list as cards: the chosen class is the list's row, the arrows and Enter open
    // another class, the pencil (a row button) opens the catalogue's first page, and the
    // class-less activities' row has no pencil.
    void classListByKeys()
    {
        kit::ListaCarduri *l = m_ecran->listaClase();
        const kit::ModelCarduri *m = l->model();
        QCOMPARE(m->rowCount(), 10);
        // Rows are looked up by class code through randCuId, so the test does not depend on where
        // a class stands in the list.
        QCOMPARE(l->randCurent(), m->randCuId(501));
        QVERIFY(m->rand(m->randCuId(501)).titluSemiBold);
        // A thin line stands between the list and the grid's column.
        auto *despartire = m_ecran->findChild<QFrame *>(u"despartireListaGrila"_s);
        QVERIFY(despartire);
        QTRY_VERIFY(despartire->isVisible());
        auto *grila = m_ecran->findChild<QWidget *>(u"grilaClasa"_s);
        // The three widgets can have different parents, so their positions are comparable only
        // after mapping to the screen. The two checks below then say that the line begins after
        // the list ends and the grid begins after the line ends.
        const auto x = [this](QWidget *w) { return w->mapTo(m_ecran.get(), QPoint()).x(); };
        QVERIFY(x(l) + l->width() <= x(despartire));
        QVERIFY(x(despartire) + despartire->width() <= x(grila));
        QVERIFY(despartire->width() <= 3);
        QVERIFY(!m->rand(m->randCuId(501)).titluBold);
        const int pseudo = m->randCuId(orar::kPseudoClasa);
        // The row of class-less activities is optional. A negative row means that the fixture has
        // none, and its checks are left out.
        if (pseudo >= 0) {
            // The class-less row is marked by a teal puzzle icon, not by a sign typed into its name.
            QVERIFY(!m->rand(pseudo).titlu.startsWith(u"🧩"_s));
            QCOMPARE(m->rand(pseudo).icon, u"extension"_s);
            QCOMPARE(m->rand(pseudo).culoareIcon.qt(), QColor(0xFF00796B));
            QVERIFY(lista_fixture::actiuni(l, pseudo).isEmpty());
        }
        QVERIFY(lista_fixture::tabPana(m_ecran->findChild<QPushButton *>(u"stergeToate"_s), l->vedere()));
        const int deLa = l->randCurent();
        // Down only moves the current row and Return opens the class there. The expected code is
        // read from the row below the start before Return is pressed, which needs class 501 not to
        // be the last row.
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        const int cod = m->rand(deLa + 1).id.toInt();
        QVERIFY(cod != 501);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        asteaptaClasa();
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(cod));
        // Checks the request besides the state: the proposal must have been asked for with the
        // code of the newly opened class.
        QCOMPARE(m_demo.server.last(u"propunere_get"_s).query.queryItemValue(u"cod_clasa_siiir"_s), QString::number(cod));
        QCOMPARE(l->randCurent(), m->randCuId(cod));
        // The row button is pressed on 501 while another class is open, so the action must take
        // the class of its own row and not the selected one.
        QVERIFY(lista_fixture::apasaActiune(l, m->randCuId(501), u"primaPagina"_s));
        QVERIFY(dialogDeschis<orar_ui::DialogPrimaPagina>(m_ecran.get(), QString()));
    }

    void noYearShowsTheErrorBlock()
    {
        // The year provider outlives this screen, so the year is loaded again further down.
        // Otherwise the next test's init would build a screen without a year.
        anScolarProvider().reset();
        awaitVoid(m_ecran->_incarcaTot());
        QCOMPARE(m_ecran->stare().eroare.value_or(QString()), u"Selectați anul școlar din meniul principal."_s);
        awaitVoid(anScolarProvider().load());
        awaitVoid(m_ecran->_incarcaTot());
        QVERIFY(!m_ecran->stare().eroare);
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(501));
    }

    // A refused request of the full load shows the error block; "Reîncearcă" loads again and
    // keeps the class chosen before. A refused class load only reports, over the old grid.
    void failedLoads()
    {
        kit::ListaCarduri *l = m_ecran->listaClase();
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        asteaptaClasa();
        const std::optional<int> aleasa = m_ecran->stare().clasaSelectata;
        // The class must differ from 501. After the retry a kept choice could otherwise not be
        // told from a return to the first class.
        QVERIFY(aleasa && *aleasa != 501);

        // The reply has HTTP status 200 and the refusal stands only in its body, so the screen has
        // to look at "success" and not at the status. The server's message is shown word for word.
        m_demo.server.injectFault(u"clase_lista"_s, fault(200, R"({"success":false,"message":"Clasele nu se pot citi acum."})"));
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"reincarca"_s), Qt::LeftButton);
        QTRY_COMPARE(m_ecran->stare().eroare.value_or(QString()), u"Clasele nu se pot citi acum."_s);
        QVERIFY(!m_ecran->stare().loading);
        auto *pagina = m_ecran->findChild<QWidget *>(u"paginaEroare"_s);
        QTRY_VERIFY(pagina->isVisible());
        QCOMPARE(pagina->findChild<QLabel *>(u"textEroare"_s)->text(), u"Clasele nu se pot citi acum."_s);
        // The faults are not cleared before this click, so the injected one must have been used up
        // by the first request for the retry to succeed.
        QTest::mouseClick(pagina->findChild<QPushButton *>(u"reincearca"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_ecran->stare().eroare && !m_ecran->stare().loading);
        asteaptaClasa();
        QVERIFY(!pagina->isVisible());
        QCOMPARE(m_ecran->stare().clasaSelectata, aleasa);
        QCOMPARE(m_demo.server.last(u"propunere_get"_s).query.queryItemValue(u"cod_clasa_siiir"_s), QString::number(*aleasa));

        // A copy taken before the load that fails, to be compared with the state after it.
        const QList<QJsonObject> lectii = m_ecran->stare().lectii;
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        // Only the request for the disciplines is refused. The lessons must still stay as they
        // were, so a class load that succeeds in part may not bring in the new class's lessons.
        m_demo.server.injectFault(u"discipline_clasa"_s, fault(200, R"({"success":false,"message":"Catalog blocat."})"));
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        QTRY_COMPARE(mesaje.size(), 1);
        asteaptaClasa();
        QCOMPARE(mesaje.first().at(0).toString(), u"Eroare la încărcarea clasei: Catalog blocat."_s);
        // The second argument of the message signal is true for an error. Tests of refused actions
        // check it together with the text.
        QCOMPARE(mesaje.first().at(1).toBool(), true);
        QVERIFY(!m_ecran->stare().eroare);
        QCOMPARE(m_ecran->stare().lectii, lectii);
    }

    void dropOnAnEmptyCellSavesAlone()
    {
        // Awaited directly, which works because an empty cell asks nothing. A question here would
        // keep the task waiting for an answer.
        awaitVoid(m_ecran->_dropPeCelula(u"luni"_s, 7, paleta(0)));
        QCOMPARE(salvari().size(), 1);
        const QJsonObject r = salvari().first();
        QCOMPARE(r.value(u"saptamana"_s).toString(), u"toate"_s);
        // The key has to be absent, not zero: leave to overlap is sent only after the user has
        // chosen it.
        QVERIFY(!r.contains(u"permite_suprapunere"_s));
        QCOMPARE(r.value(u"ora_start"_s).toString(), u"14:00:00"_s);
        QCOMPARE(celula(u"luni"_s, 7).size(), 1);
    }

    void overlapDialog_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("zi");
        // The number of save requests each answer must cause. Parallel sends the new lesson alone.
        // Alternate weeks first changes the lesson already there and then saves the new one, which
        // makes two. Cancel sends none.
        QTest::addColumn<int>("salvari");
        // Each answer has its own day, because a lesson saved by one row is still in its cell when
        // the next row runs and would spoil the start with exactly one lesson.
        QTest::newRow("parallel") << u"paralel"_s << u"luni"_s << 1;
        QTest::newRow("alternate weeks") << u"bisaptamanal"_s << u"marti"_s << 2;
        QTest::newRow("cancel") << u"anuleaza"_s << u"miercuri"_s << 0;
    }
    void overlapDialog()
    {
        QFETCH(QString, buton);
        QFETCH(QString, zi);
        QFETCH(int, salvari);
        // The question is about one lesson already in the cell, so the fixture must hold exactly
        // one there.
        QCOMPARE(celula(zi, 1).size(), 1);
        const QJsonObject alta = celula(zi, 1).first();
        dropCuIntrebare(zi, 1, paleta(11), buton);
        if (QTest::currentTestFailed())
            return;
        // The fetched column salvari hides the method of the same name in this function, so the
        // method is reached through this.
        const QList<QJsonObject> s = this->salvari();
        QCOMPARE(s.size(), salvari);
        if (buton == u"paralel") {
            QCOMPARE(s[0].value(u"permite_suprapunere"_s).toInt(), 1);
        } else if (buton == u"bisaptamanal") {
            // The order matters: the lesson already there, known by its id, moves to odd weeks
            // first and the new one then goes to even weeks. As the two no longer meet, the second
            // save carries no leave to overlap.
            QCOMPARE(s[0].value(u"id"_s).toInt(), alta.value(u"id"_s).toInt());
            QCOMPARE(s[0].value(u"saptamana"_s).toString(), u"impara"_s);
            QCOMPARE(s[1].value(u"saptamana"_s).toString(), u"para"_s);
            QVERIFY(!s[1].contains(u"permite_suprapunere"_s));
            QCOMPARE(celula(zi, 1).size(), 2);
        }
    }

    // Each chip of a shared cell shows its own lesson's tooltip, not the first lesson's.
    void eachChipHasItsOwnTooltip()
    {
        orar::GrilaClasaModel *m = m_ecran->modelGrila();
        // Looks for a cell of two or three lessons. Those are drawn as separate chips, while a
        // cell of four is a pack with a dialog of its own, as packDialog checks. An invalid index
        // means that there is none yet.
        const auto celulaImpartita = [m] {
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (const qsizetype n = m->lectiiCelula(m->index(r, c)).size(); n > 1 && n < 4)
                        return m->index(r, c);
            return QModelIndex();
        };
        if (!celulaImpartita().isValid()) {   // the stand-in keeps earlier drops; make one when alone
            QCOMPARE(celula(u"joi"_s, 1).size(), 1);
            // Thursday is used because overlapDialog takes Monday to Wednesday, so this test finds
            // its cell whatever ran before.
            dropCuIntrebare(u"joi"_s, 1, paleta(11), u"paralel"_s);
            if (QTest::currentTestFailed())
                return;
            asteaptaClasa();
        }
        // Searched again after the reload, since a model index must not be kept while the model
        // changes.
        const QModelIndex index = celulaImpartita();
        QVERIFY(index.isValid());
        auto *vedere = m_ecran->findChild<orar_ui::VedereOrar *>(u"grilaClasa"_s);
        const QList<QJsonObject> lectii = m->lectiiCelula(index);
        // Chips are parts of the painted cell, not widgets. Their rectangles come from the cell's
        // rectangle and the number of lessons, in the same order as the lessons.
        const QList<QRect> chipuri = orar_ui::chipuriCelula(vedere->visualRect(index), lectii.size());
        for (int i = 0; i < lectii.size(); ++i) {
            const QPoint p = chipuri[i].center();
            // The event is sent by hand, so the test does not wait for the hover delay or depend
            // on the real pointer. It needs the local point to find the chip and the global one to
            // place the tooltip.
            QHelpEvent e(QEvent::ToolTip, p, vedere->viewport()->mapToGlobal(p));
            QApplication::sendEvent(vedere->viewport(), &e);
            QTRY_VERIFY(QToolTip::isVisible());
            const QString text = QToolTip::text();
            for (int j = 0; j < lectii.size(); ++j) {
                // Two lessons in a cell may be of the same discipline. The other lesson's name
                // must therefore be absent only when it differs from the name of the chip pointed
                // at.
                const QString nume = json::text(lectii[j], u"denumire_disciplina");
                if (j == i)
                    QVERIFY2(text.contains(nume), qPrintable(text));
                else if (nume != json::text(lectii[i], u"denumire_disciplina"))
                    QVERIFY2(!text.contains(nume), qPrintable(text));
            }
            QToolTip::hideText();
        }
    }

    // A discipline without its teacher's CNP is refused after the cell's question: the other
    // lesson's change to odd weeks stays and the refused lesson is not saved.
    void refusedDropChangesNothing()
    {
        selecteaza(502);
        // The test rests on this gap in the fixture. With a CNP the new lesson would be accepted
        // and two saves would be sent instead of one.
        QVERIFY(json::text(disciplina(4), u"cnp_profesor").isEmpty());
        QCOMPARE(celula(u"luni"_s, 1).size(), 1);
        const QJsonObject alta = celula(u"luni"_s, 1).first();
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        dropCuIntrebare(u"luni"_s, 1, paleta(4), u"bisaptamanal"_s);
        if (QTest::currentTestFailed())
            return;
        const QList<QJsonObject> s = salvari();
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].value(u"id"_s).toInt(), alta.value(u"id"_s).toInt());
        QCOMPARE(s[0].value(u"saptamana"_s).toString(), u"impara"_s);
        QCOMPARE(mesaje.last().first().toString(), u"Disciplina nu are CNP de profesor în catalog — nu poate intra în orar."_s);
    }

    // Dragging a chip and dropping it through the model moves the lesson.
    void dragThroughTheModelMovesTheLesson()
    {
        orar::GrilaClasaModel *m = m_ecran->modelGrila();
        const QModelIndex sursa = m->index(0, 0);   // Monday, lesson 1
        const QJsonObject lectie = m->lectiiCelula(sursa).first();
        // The caller owns the object that mimeData returns, hence the smart pointer. The drop only
        // reads it, so the same object can be offered to the overview below.
        std::unique_ptr<QMimeData> mime(m->mimeData({sursa}));
        QVERIFY(mime);
        QCOMPARE(orar::payloadDinMime(mime.get()).value(u"tip"_s).toString(), u"slot"_s);
        QSignalSpy redesenat(m_ecran.get(), &CreareOrarScreen::redesenat);
        // The model answers false although it takes the move. In Qt's item views a true answer
        // accepts the drop as a move, and the source view may then remove the dragged item itself.
        // Here the grid changes only through the save and the reload after it.
        QVERIFY(!m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(7, 2)));   // Wednesday, lesson 8
        // The drop only starts the save and returns at once, so its request has to be waited for.
        QTRY_COMPARE(salvari().size(), 1);
        asteaptaClasa();
        QCOMPARE(salvari().first().value(u"id"_s).toInt(), lectie.value(u"id"_s).toInt());
        QCOMPARE(salvari().first().value(u"ziua"_s).toString(), u"miercuri"_s);
        // The grid shows the move once the class has reloaded after the save.
        QTRY_COMPARE(celula(u"miercuri"_s, 8).size(), 1);
        // The overview takes only its own payloads.
        QVERIFY(!m_ecran->modelAnsamblu(0)->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1,
                                                            m_ecran->modelAnsamblu(0)->index(0, 7)));
    }

    // A reply for a class no longer selected is dropped; while the class loads, no drop.
    void staleLoadIsDropped()
    {
        // The reply for the first class is held for 600 ms and carries a discipline with a name
        // easy to recognise. If it were applied after the switch to the second class, that name
        // would appear in the state.
        m_demo.server.injectFault(u"discipline_clasa"_s, fault(200, R"({"success":true,"data":{"discipline":[{"disciplina":"VECHE"}]}})", 600));
        m_ecran->_selecteazaClasa(601);
        // Checked with no wait in between: the grid is blocked from the moment of the choice, not
        // from the first reply.
        QVERIFY(m_ecran->modelGrila()->blocat());
        std::unique_ptr<QMimeData> mime(orar::mimeDinPayload(paleta(0)));
        QVERIFY(!m_ecran->modelGrila()->canDropMimeData(mime.get(), Qt::CopyAction, -1, -1, m_ecran->modelGrila()->index(7, 0)));
        // The drop is also called directly, past the model. It must return without saving, so the
        // method keeps the rule itself and does not depend on canDropMimeData.
        awaitVoid(m_ecran->_dropPeCelula(u"luni"_s, 8, paleta(0)));
        m_ecran->_selecteazaClasa(701);
        // The held reply has to arrive before the checks. Without this wait they could pass only
        // because it was still on its way.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        asteaptaClasa();
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(701));
        for (const QJsonObject &d : m_ecran->stare().discipline)
            QVERIFY(json::text(d, u"disciplina") != u"VECHE");
        QVERIFY(salvari().isEmpty());
        QVERIFY(!m_ecran->modelGrila()->blocat());
    }

    // The moves of the overview go through its model's drop, as the view hands a drop on: a
    // mouse drag cannot be played offscreen (the drag runs its own loop).
    void overviewMoves()
    {
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"modAnsamblu"_s), Qt::LeftButton);
        orar::AnsambluModel *m = m_ecran->modelAnsamblu(0);
        // Kept now because the move between classes is checked against the proposal of row 1, the
        // class that receives the lesson.
        const QJsonObject p5b = m->propunere(1);
        const QModelIndex sursa = celulaCuOOra(m, 0);
        QVERIFY(sursa.isValid());
        const QJsonObject lectie = m->lectiiCelula(sursa).first();
        std::unique_ptr<QMimeData> mime(m->mimeData({sursa}));
        const QJsonObject payload = orar::payloadDinMime(mime.get());
        QCOMPARE(payload.value(u"tip"_s).toString(), u"ans"_s);
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);

        // Onto an occupied cell of its own row: refused with the first message; onto itself:
        // nothing at all.
        const QModelIndex ocupata = m->index(0, sursa.column() + 1);
        QCOMPARE(m->lectiiCelula(ocupata).size(), 1);
        // The model lets the drop happen on an occupied cell. The refusal comes afterwards as a
        // message that names the lesson in the way, which a forbidden cursor could not do.
        QVERIFY(m->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, ocupata));
        m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, ocupata);
        QVERIFY(mesaje.last().first().toString().startsWith(u"Nu se poate: celula e deja ocupată de „"_s));
        // A drop on the starting cell must be silent, so the number of messages is noted first and
        // must not grow.
        const qsizetype dupaRefuz = mesaje.size();
        m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, sursa);
        QCOMPARE(mesaje.size(), dupaRefuz);
        QVERIFY(salvari().isEmpty());

        // To a free cell of another row: confirmed, saved there with that class's teacher,
        // deleted here.
        const QModelIndex alta = celulaGoala(m, 1);
        QVERIFY(alta.isValid());
        m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, alta);
        auto *confirmare = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogConfirmare"_s);
        QVERIFY(confirmare);
        QVERIFY(confirmare->windowTitle().startsWith(u"Mut o oră de „"_s));
        QTest::mouseClick(confirmare->findChild<QPushButton *>(u"continua"_s), Qt::LeftButton);
        // The delete of the original comes after the save in the other class, so once it is seen
        // the new lesson is already in the log. If the save went second, a refusal would lose the
        // lesson.
        QTRY_COMPARE(stergeri(), QList<int>{lectie.value(u"id"_s).toInt()});
        QTRY_VERIFY(mesaje.last().first().toString().startsWith(u"Ora de „"_s));
        const QJsonObject nou = salvari().last();
        // No id means a new lesson for the other class. The group, the pin and the hourly pay mark
        // belong to the old place and must not travel with it.
        QVERIFY(!nou.contains(u"id"_s));
        QVERIFY(!nou.contains(u"grupa"_s) && !nou.contains(u"fixat"_s) && !nou.contains(u"plata_cu_ora"_s));
        QCOMPARE(nou.value(u"id_propunere"_s).toInt(), p5b.value(u"id"_s).toInt());
        QCOMPARE(nou.value(u"ziua"_s).toString(), m->zi(alta.column()));
        // The time is worked out from the moved lesson and the lesson number of the target column,
        // so the start follows the new place in the day.
        QCOMPARE(nou.value(u"ora_start"_s).toString(), orar::oreDinSlot(lectie, m->ora(alta.column())).start);

        // In time, in its own row: the same lesson with new times.
        QTRY_VERIFY(celulaCuOOra(m, 0).isValid());
        // The first source cell is empty by now, so another lesson is searched for once the
        // overview has reloaded.
        const QModelIndex alDoilea = celulaCuOOra(m, 0);
        const QJsonObject altaLectie = m->lectiiCelula(alDoilea).first();
        std::unique_ptr<QMimeData> mime2(m->mimeData({alDoilea}));
        // The first free cell of the row, which can be the one just emptied by the move above.
        const QModelIndex libera = celulaGoala(m, 0);
        QVERIFY(libera.isValid());
        const qsizetype inainte = salvari().size();
        m->dropMimeData(mime2.get(), Qt::MoveAction, -1, -1, libera);
        QTRY_COMPARE(salvari().size(), inainte + 1);
        const QJsonObject mutat = salvari().last();
        // Inside one class a move keeps the id and only changes the day and the time, so a single
        // save does it and no delete follows.
        QCOMPARE(mutat.value(u"id"_s).toInt(), altaLectie.value(u"id"_s).toInt());
        QCOMPARE(mutat.value(u"ordine_ora"_s).toInt(), m->ora(libera.column()));
        QCOMPARE(mutat.value(u"ora_start"_s).toString(), orar::oreDinSlot(altaLectie, m->ora(libera.column())).start);
        QCOMPARE(mutat.value(u"cnp_profesor"_s), altaLectie.value(u"cnp_profesor"_s));
        QTRY_VERIFY(!m->lectiiCelula(m->index(0, libera.column())).isEmpty());
    }

    // A refused save of a move in time says so and changes nothing.
    void refusedOverviewMove()
    {
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"modAnsamblu"_s), Qt::LeftButton);
        orar::AnsambluModel *m = m_ecran->modelAnsamblu(0);
        const QModelIndex sursa = celulaCuOOra(m, 0);
        const QModelIndex libera = celulaGoala(m, 0);
        QVERIFY(sursa.isValid() && libera.isValid());
        const QJsonObject lectie = m->lectiiCelula(sursa).first();
        std::unique_ptr<QMimeData> mime(m->mimeData({sursa}));
        m_demo.server.injectFault(u"slot_salveaza"_s, fault(200, R"({"success":false,"message":"Ora e fixată."})"));
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, libera);
        QTRY_VERIFY(!mesaje.isEmpty());
        QCOMPARE(mesaje.last().first().toString(), u"Eroare la mutare: Ora e fixată."_s);
        QCOMPARE(mesaje.last().at(1).toBool(), true);
        // When the log holds no request of that kind, last returns a record with an empty action.
        // So this says that the proposals were not read again after the refusal.
        QVERIFY(m_demo.server.last(u"propuneri_unitate"_s).action.isEmpty());
        QCOMPARE(m->lectiiCelula(sursa).value(0).value(u"id"_s), lectie.value(u"id"_s));
        QVERIFY(m->lectiiCelula(libera).isEmpty());
    }

    // Which classes the overview shows: the row's box, the dialog of displayed classes with
    // its count, "Toate", "Niciuna" and single ticks, the bar's two states; conflicts are still
    // counted on all classes.
    void overviewShownClasses()
    {
        QTest::mouseClick(m_ecran->findChild<QToolButton *>(u"modAnsamblu"_s), Qt::LeftButton);
        orar::AnsambluModel *m = m_ecran->modelAnsamblu(0);
        // All classes are shown at the start, and the expected texts are built from this number.
        // With 9 classes the label says 9, then "8 din 9" once one is hidden. Rows 0 and 1 are
        // both used below, hence at least two.
        const int t = m->rowCount();
        QVERIFY(t >= 2);
        auto *text = m_ecran->findChild<QLabel *>(u"textAfisate"_s);
        auto *aratToate = m_ecran->findChild<QPushButton *>(u"aratToate"_s);
        QTRY_VERIFY(text->isVisible());
        QCOMPARE(text->text(), u"Se afișează toate cele %1 clase"_s.arg(t));
        QVERIFY(!aratToate->isVisible());
        QVERIFY(!m_ecran->findChild<QLabel *>(u"iconAfisate"_s)->pixmap().isNull());
        // Kept to show that hiding classes does not touch the count: a teacher's clash stays a
        // clash even when one of the two classes is out of sight.
        const QString conflicte = m_ecran->findChild<QLabel *>(u"bandaConflicte"_s)->text();
        const QString prima = m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString();

        // The first table's box hides its row, in both tables; the second table has no box.
        auto *antet = qobject_cast<orar_ui::AntetClaseAnsamblu *>(m_ecran->findChild<QTableView *>(u"ansambluLuniMiercuri"_s)->verticalHeader());
        QVERIFY(antet);
        // The header of the second table answers with an invalid rectangle, so classes can be
        // hidden only from the first table. Both tables must still lose the row.
        QVERIFY(!qobject_cast<orar_ui::AntetClaseAnsamblu *>(m_ecran->findChild<QTableView *>(u"ansambluJoiVineri"_s)->verticalHeader())->zonaBifa(0).isValid());
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, antet->zonaBifa(0).center());
        QTRY_COMPARE(m->rowCount(), t - 1);
        QCOMPARE(m_ecran->modelAnsamblu(1)->rowCount(), t - 1);
        QVERIFY(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString() != prima);
        QCOMPARE(text->text(), u"Se afișează %1 din %2 clase"_s.arg(t - 1).arg(t));
        QVERIFY(aratToate->isVisible());
        QCOMPARE(m_ecran->findChild<QLabel *>(u"bandaConflicte"_s)->text(), conflicte);
        // Hiding a class changes only the view, so nothing may be sent to be saved.
        QVERIFY(salvari().isEmpty());

        // The dialog: the hidden class unticked, the count; "Niciuna" leaves no row; a tick
        // brings one back at once, behind the dialog.
        QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"alegeClasele"_s), Qt::LeftButton);
        auto *d = dialogDeschis<orar_ui::DialogClaseAfisate>(m_ecran.get(), u"dialogClaseAfisate"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Clasele afișate în Ansamblu"_s);
        kit::ListaCarduri *l = d->findChild<kit::ListaCarduri *>(u"claseAfisate"_s);
        // The dialog lists all classes, hidden ones too, in the order of the full table. Its row
        // numbers are therefore those of the table before any class was hidden.
        QCOMPARE(l->model()->rowCount(), t);
        QCOMPARE(l->model()->rand(0).titlu, prima);
        QCOMPARE(l->model()->rand(0).bifa, std::optional<bool>(false));
        QCOMPARE(l->model()->rand(1).bifa, std::optional<bool>(true));
        auto *numar = d->findChild<QLabel *>(u"numarAfisate"_s);
        QCOMPARE(numar->text(), u"%1 / %2"_s.arg(t - 1).arg(t));
        QTest::mouseClick(d->findChild<QPushButton *>(u"niciuna"_s), Qt::LeftButton);
        QCOMPARE(numar->text(), u"0 / %1"_s.arg(t));
        // Read without waiting: the button must empty the table behind the open dialog at once.
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(text->text(), u"Se afișează 0 din %1 clase"_s.arg(t));
        QCOMPARE(m_ecran->findChild<QLabel *>(u"bandaConflicte"_s)->text(), conflicte);
        QVERIFY(lista_fixture::bifeaza(l, 1));
        QCOMPARE(numar->text(), u"1 / %1"_s.arg(t));
        QTRY_COMPARE(m->rowCount(), 1);
        // The table numbers only the shown rows. With one class ticked, the dialog's row 1 is the
        // table's row 0.
        QCOMPARE(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), l->model()->rand(1).titlu);
        // Space on the keyboard's row ticks it too.
        l->vedere()->setFocus();
        l->setRandCurent(0);
        QTest::keyClick(l->vedere(), Qt::Key_Space);
        QCOMPARE(numar->text(), u"2 / %1"_s.arg(t));
        QTRY_COMPARE(m->rowCount(), 2);
        QTest::mouseClick(d->findChild<QPushButton *>(u"toate"_s), Qt::LeftButton);
        // Both places of the pattern are filled by the one number, so 9 classes give "9 / 9".
        QCOMPARE(numar->text(), u"%1 / %1"_s.arg(t));
        QTRY_COMPARE(m->rowCount(), t);
        QCOMPARE(text->text(), u"Se afișează toate cele %1 clase"_s.arg(t));
        QTest::mouseClick(d->findChild<QPushButton *>(u"gata"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::DialogClaseAfisate *>(u"dialogClaseAfisate"_s));

        // "Arată toate" empties the hidden classes.
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, antet->zonaBifa(1).center());
        QTRY_COMPARE(m->rowCount(), t - 1);
        QTRY_VERIFY(aratToate->isVisible());
        QTest::mouseClick(aratToate, Qt::LeftButton);
        QTRY_COMPARE(m->rowCount(), t);
        QVERIFY(!aratToate->isVisible());
        saveScreenshot(m_ecran.get(), u"orar_ansamblu_clase"_s);

        // A click on a class's name opens it in the class view, without reloading the list.
        const int id = orar::toInt(m->propunere(1).value(u"id_clasa"_s));
        // Emptied so that the checks at the end see only what the click on the name causes.
        m_demo.server.clearRequests();
        // The point lies halfway down row 1, taken from the header's own geometry. It has to fall
        // beside the tick box, since a click on the box would hide the class instead of opening
        // it.
        QTest::mouseClick(antet->viewport(), Qt::LeftButton, {},
                          QPoint(80, antet->sectionViewportPosition(1) + antet->sectionSize(1) / 2));
        QTRY_COMPARE(m_ecran->stare().mod, 0);
        QCOMPARE(m_ecran->stare().clasaSelectata, std::optional<int>(id));
        asteaptaClasa();
        // An empty action means that the class list was not asked for, while the disciplines of
        // the opened class were.
        QVERIFY(m_demo.server.last(u"clase_lista"_s).action.isEmpty());
        QVERIFY(!m_demo.server.last(u"discipline_clasa"_s).action.isEmpty());
    }

    // A move whose delete fails takes back the copy and says so.
    void failedMoveIsUndone_data()
    {
        // How many deletes in a row the server refuses. With 1 the original cannot be deleted but
        // the copy can, so the move is undone. With 2 the copy stays as well, and the message must
        // name both classes.
        QTest::addColumn<int>("esecuri");
        QTest::addColumn<QString>("coada");
        QTest::newRow("undone") << 1 << u" Mutarea a fost anulată."_s;
        QTest::newRow("undo fails too") << 2 << u" Ora a rămas în ambele clase: la a V-a A și la a V-a B."_s;
    }
    void failedMoveIsUndone()
    {
        QFETCH(int, esecuri);
        QFETCH(QString, coada);
        m_ecran->_setMod(1);
        orar::AnsambluModel *m = m_ecran->modelAnsamblu(0);
        std::unique_ptr<QMimeData> mime(m->mimeData({celulaCuOOra(m, 0)}));
        const QJsonObject payload = orar::payloadDinMime(mime.get());
        QCOMPARE(payload.value(u"tip"_s).toString(), u"ans"_s);
        demo::Fault f = fault(200, R"({"success":false,"message":"Ora e blocată."})");
        f.times = esecuri;
        m_demo.server.injectFault(u"slot_sterge"_s, f);
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        // Each data row has its own target day, so a copy left behind by one cannot be in the way
        // of the other. The task is not awaited yet because it stops at the confirmation.
        auto task = m_ecran->_mutaIntreClase(payload, m->propunere(1), esecuri == 1 ? u"marti"_s : u"miercuri"_s, 8);
        auto *confirmare = dialogDeschis<orar_ui::DialogConfirmare>(m_ecran.get(), u"dialogConfirmare"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QPushButton *>(u"continua"_s)->click();
        awaitVoid(std::move(task));
        const QList<int> s = stergeri();
        // Two deletes in both cases: first the original, which is refused, then the copy that the
        // move had just saved. The copy is known only by having another id.
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0], payload.value(u"slot"_s).toObject().value(u"id"_s).toInt());
        QVERIFY(s[1] != s[0]);
        QCOMPARE(mesaje.last().first().toString(), u"Eroare la mutarea între clase: Ora e blocată."_s + coada);
        QCOMPARE(mesaje.last().at(1).toBool(), true);
    }

    void lessonActions()
    {
        const QJsonObject l = celula(u"marti"_s, 2).first();
        awaitVoid(m_ecran->_comutaFixat(l));
        QCOMPARE(salvari().last().value(u"fixat"_s).toInt(), 1);
        // The lesson is read from the state again before each action. The variable l is a copy
        // from before the first save and still holds the old pin.
        awaitVoid(m_ecran->_comutaFixat(celula(u"marti"_s, 2).first()));
        QCOMPARE(salvari().last().value(u"fixat"_s).toInt(), 0);
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        awaitVoid(m_ecran->_comutaPlataCuOra(celula(u"marti"_s, 2).first(), false));
        QCOMPARE(m_demo.server.last(u"slot_plata_cu_ora"_s).json.toObject().value(u"plata_cu_ora"_s), QJsonValue(1));   // the operation's 1 or 0
        QVERIFY(mesaje.last().first().toString().startsWith(u"💰 Ora e marcată"_s));
        QCOMPARE(orar::toInt(celula(u"marti"_s, 2).first().value(u"plata_cu_ora"_s)), 1);
        // A later save that leaves the mark out keeps it.
        awaitVoid(m_ecran->_seteazaSaptamana(celula(u"marti"_s, 2).first(), u"para"_s));
        QCOMPARE(orar::toInt(celula(u"marti"_s, 2).first().value(u"plata_cu_ora"_s)), 1);
        QCOMPARE(orar::saptA(celula(u"marti"_s, 2).first()), u"para"_s);
        // Comes after the other actions because they need the lesson. The refused delete below
        // works on the next cell, as this one is now empty.
        awaitVoid(m_ecran->_stergeSlot(celula(u"marti"_s, 2).first()));
        QVERIFY(celula(u"marti"_s, 2).isEmpty());

        // The server's text contains markup on purpose: the message must carry it on unchanged.
        m_demo.server.injectFault(u"slot_sterge"_s, fault(200, R"({"success":false,"message":"<b>nu</b>"})"));
        awaitVoid(m_ecran->_stergeSlot(celula(u"marti"_s, 3).first()));
        QCOMPARE(mesaje.last().first().toString(), u"Eroare la ștergere: <b>nu</b>"_s);
    }

    void actionsGoOnWhileAnotherClassLoads_data()
    {
        QTest::addColumn<QString>("alegere"); // the menu entry chosen
        QTest::addColumn<QString>("cerere");  // the request it sends
        // The first value is the data of a menu action and the second the request it must cause.
        // Pin and week parity both go out as an ordinary save of the lesson, while delete and
        // hourly pay have requests of their own.
        QTest::newRow("pin") << u"fixeaza"_s << u"slot_salveaza"_s;
        QTest::newRow("week parity") << u"sapt:para"_s << u"slot_salveaza"_s;
        QTest::newRow("delete") << u"sterge"_s << u"slot_sterge"_s;
        QTest::newRow("hourly pay") << u"plata"_s << u"slot_plata_cu_ora"_s;
    }
    // Another class is picked and is slow to come; an action chosen meanwhile on a lesson still
    // shown goes out at once, for that lesson and the proposal it was shown in.
    void actionsGoOnWhileAnotherClassLoads()
    {
        QFETCH(QString, alegere);
        QFETCH(QString, cerere);
        // The first lesson alone in its cell.
        QModelIndex index;
        QJsonObject lectie;
        // A lesson alone in its cell, so that a click at the centre of the cell can only mean that
        // lesson. The lesson number gives the row less one, and the place of the day in the week
        // gives the column: lesson 3 on Tuesday is row 2, column 1.
        for (const QJsonObject &l : m_ecran->stare().lectii) {
            const QString zi = json::text(l, u"ziua");
            const int ora = orar::toInt(l.value(u"ordine_ora"_s));
            if (celula(zi, ora).size() == 1) {
                lectie = l;
                index = m_ecran->modelGrila()->index(ora - 1, int(orar::zileOrar().indexOf(zi)));
                break;
            }
        }
        QVERIFY(index.isValid());
        // Read before another class is picked, since the state may belong to the new class by the
        // time the request is checked.
        const int propunere = orar::toInt(m_ecran->stare().propunere->value(u"id"_s));
        demo::Fault lent;
        lent.handler = true;
        // Long enough to open the menu and choose an entry while the class is still loading.
        lent.stallMs = 4000;
        m_demo.server.injectFault(u"discipline_clasa"_s, lent);
        kit::ListaCarduri *clase = m_ecran->listaClase();
        QTest::keyClick(clase->vedere(), Qt::Key_Down);
        QTest::keyClick(clase->vedere(), Qt::Key_Return);
        QTRY_VERIFY(m_ecran->stare().incarcariClasa > 0);

        auto *grila = m_ecran->findChild<QTableView *>(u"grilaClasa"_s);
        const QPoint punct = grila->visualRect(index).center();
        // Sent directly to the viewport with a local and a global point, as a right click would
        // be, so the view finds the lesson under the point itself.
        QContextMenuEvent clic(QContextMenuEvent::Mouse, punct, grila->viewport()->mapToGlobal(punct));
        QApplication::sendEvent(grila->viewport(), &clic);
        QMenu *meniu = nullptr;
        // The menu is looked up anew at each try, because it may not exist yet at the first one.
        QTRY_VERIFY((meniu = m_ecran->findChild<QMenu *>(u"meniuSlot"_s)) && meniu->isVisible());
        QAction *actiune = nullptr;
        for (QAction *a : meniu->actions())
            if (a->data().toString() == alegere)
                actiune = a;
        QVERIFY(actiune);
        QTest::mouseClick(meniu, Qt::LeftButton, {}, meniu->actionGeometry(actiune).center());
        QTRY_COMPARE(m_demo.server.count(cerere), 1);
        // Without this check the test would prove nothing: the class must still be loading when
        // the request has already gone out.
        QVERIFY(m_ecran->stare().incarcariClasa > 0);
        const QJsonObject trimis = m_demo.server.last(cerere).json.toObject();
        QCOMPARE(trimis.value(u"id"_s).toInt(), orar::toInt(lectie.value(u"id"_s)));
        if (cerere == u"slot_salveaza")
            QCOMPARE(trimis.value(u"id_propunere"_s).toInt(), propunere);
        asteaptaClasa();
        // The delayed reply is let in before the test ends, so it cannot arrive during the next
        // one.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // A cell of four lessons is a pack: a click lists them (sorted by discipline) in a dialog,
    // and picking one there, by mouse or by keys, opens that lesson's menu; "Închide" picks none.
    void packDialog()
    {
        QJsonArray luni;
        const QStringList discipline{u"Muzică"_s, u"Biologie"_s, u"Desen"_s, u"Chimie"_s};
        // Four lessons in one cell, with ids 9100 to 9103 and deliberately not in alphabetical
        // order, so that the sorting can be seen. Only the first is held in odd weeks, which gives
        // its title the "S1" mark.
        for (int i = 0; i < discipline.size(); ++i)
            luni.append(QJsonObject{{u"id"_s, 9100 + i}, {u"ziua"_s, u"luni"_s}, {u"ordine_ora"_s, 2},
                                    {u"ora_start"_s, u"09:00:00"_s}, {u"ora_stop"_s, u"09:50:00"_s},
                                    {u"denumire_disciplina"_s, discipline[i]}, {u"nume_profesor"_s, u"Prof %1"_s.arg(i)},
                                    {u"cnp_profesor"_s, u"1800101%1"_s.arg(100000 + i)},
                                    {u"saptamana"_s, i == 0 ? u"impara"_s : u"toate"_s}});
        const QJsonObject raspuns{{u"success"_s, true},
                                  {u"data"_s, QJsonObject{{u"propunere"_s, QJsonObject{{u"id"_s, 77}}},
                                                          {u"pe_zile"_s, QJsonObject{{u"luni"_s, luni}}}}}};
        // The fault mechanism is used here to give a successful reply with made-up lessons, not a
        // refusal. The next class opened shows them.
        m_demo.server.injectFault(u"propunere_get"_s, fault(200, QJsonDocument(raspuns).toJson()));
        kit::ListaCarduri *clase = m_ecran->listaClase();
        QTest::keyClick(clase->vedere(), Qt::Key_Down);
        QTest::keyClick(clase->vedere(), Qt::Key_Return);
        asteaptaClasa();
        QCOMPARE(celula(u"luni"_s, 2).size(), 4);
        auto *grila = m_ecran->findChild<QTableView *>(u"grilaClasa"_s);
        const QPoint punct = grila->visualRect(m_ecran->modelGrila()->index(1, 0)).center();

        // The dialog is built anew at each click on the cell, so every use must take the returned
        // pointer and look up the list inside it again.
        const auto deschide = [&]() -> orar_ui::DialogPachet * {
            QTest::mouseClick(grila->viewport(), Qt::LeftButton, {}, punct);
            return dialogDeschis<orar_ui::DialogPachet>(m_ecran.get(), u"dialogPachet"_s);
        };
        orar_ui::DialogPachet *d = deschide();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Luni · ora 2 (09:00–09:50) — 4 ore în paralel"_s);
        auto *lista = d->findChild<kit::ListaCarduri *>(u"lectiiPachet"_s);
        QStringList titluri;
        for (const kit::RandCard &r : lista->model()->randuri())
            titluri.append(r.titlu);
        QCOMPARE(titluri, (QStringList{u"Biologie"_s, u"Chimie"_s, u"Desen"_s, u"S1 · Muzică"_s}));
        saveScreenshot(d, u"orar_pachet"_s);
        // Row 1 of the sorted list is Chimie, though it came last from the server. The menu must
        // follow the row that is shown and not the order of arrival.
        const QRect rand1 = lista->vedere()->visualRect(lista->model()->index(1));
        QTest::mouseClick(lista->vedere()->viewport(), Qt::LeftButton, {}, rand1.center());
        QMenu *meniu = nullptr;
        QTRY_VERIFY((meniu = m_ecran->findChild<QMenu *>(u"meniuSlot"_s)) && meniu->isVisible());
        QVERIFY(meniu->actions().first()->text().contains(u"Chimie"_s));
        meniu->close();
        // The old menu must be gone before the dialog opens again, or the next search by name
        // could find it instead of the new one.
        QTRY_VERIFY(!m_ecran->findChild<QMenu *>(u"meniuSlot"_s));

        d = deschide();
        QVERIFY(d);
        lista = d->findChild<kit::ListaCarduri *>(u"lectiiPachet"_s);
        // Two steps down from the first row reach row 2, Desen.
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_VERIFY((meniu = m_ecran->findChild<QMenu *>(u"meniuSlot"_s)) && meniu->isVisible());
        QVERIFY(meniu->actions().first()->text().contains(u"Desen"_s));
        meniu->close();
        QTRY_VERIFY(!m_ecran->findChild<QMenu *>(u"meniuSlot"_s));

        d = deschide();
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(!m_ecran->findChild<orar_ui::DialogPachet *>());
        QVERIFY(!m_ecran->findChild<QMenu *>(u"meniuSlot"_s));
    }

    // A double click on a chip pins it; a refused save says so and the grid keeps the old state.
    void refusedPinByDoubleClick()
    {
        const QList<QJsonObject> c = celula(u"marti"_s, 3);
        QCOMPARE(c.size(), 1);
        const int fixat = orar::toInt(c.first().value(u"fixat"_s));
        auto *grila = m_ecran->findChild<QTableView *>(u"grilaClasa"_s);
        QSignalSpy mesaje(m_ecran.get(), &CreareOrarScreen::mesaj);
        m_demo.server.injectFault(u"slot_salveaza"_s, fault(200, R"({"success":false,"message":"Ora e blocată."})"));
        // Row 2 and column 1 are lesson 3 on Tuesday, the same cell as the one read through the
        // state above.
        QTest::mouseDClick(grila->viewport(), Qt::LeftButton, {}, grila->visualRect(m_ecran->modelGrila()->index(2, 1)).center());
        QTRY_COMPARE(mesaje.size(), 1);
        QCOMPARE(mesaje.first().at(0).toString(), u"Eroare: Ora e blocată."_s);
        QCOMPARE(mesaje.first().at(1).toBool(), true);
        QCOMPARE(salvari().size(), 1);
        // The request asks for the opposite of the present pin, but after the refusal the state
        // must still hold the old value.
        QCOMPARE(salvari().first().value(u"fixat"_s).toInt(), fixat == 1 ? 0 : 1);
        asteaptaClasa();
        QCOMPARE(orar::toInt(celula(u"marti"_s, 3).first().value(u"fixat"_s)), fixat);
    }

    void slotMenuForms()
    {
        const QJsonObject l = celula(u"marti"_s, 3).first();
        m_ecran->_meniuSlot(QPoint(10, 10), l);
        auto *meniu = m_ecran->findChild<QMenu *>(u"meniuSlot"_s);
        QVERIFY(meniu);
        QStringList valori;
        // Only entries that can be chosen carry data. The header and the separators carry none and
        // are left out.
        for (QAction *a : meniu->actions())
            if (a->data().isValid())
                valori.append(a->data().toString());
        QCOMPARE(valori, (QStringList{u"plata"_s, u"cadru"_s, u"culoare"_s, u"sapt:toate"_s, u"sapt:impara"_s,
                                      u"sapt:para"_s, u"fixeaza"_s, u"sterge"_s}));
        // The header: the teacher, the discipline and the time on lines of their own, never chosen.
        QTRY_VERIFY(meniu->isVisible());
        auto *antet = meniu->findChild<QWidget *>(u"antetMeniuSlot"_s);
        QVERIFY(antet && antet->isVisible());
        QVERIFY(antet->height() >= 48);
        QVERIFY(!meniu->actions().first()->isEnabled());
        const QString prof = json::text(l, u"nume_profesor");
        QCOMPARE(antet->findChild<QLabel *>(u"antetProfesor"_s)->text(), prof.isEmpty() ? u"—"_s : prof);
        QCOMPARE(antet->findChild<QLabel *>(u"antetDisciplina"_s)->text(), json::text(l, u"denumire_disciplina"));
        QVERIFY(antet->findChild<QLabel *>(u"antetCand"_s)->text().startsWith(u"Marți · ora 3 · "_s));
        // The label for hourly pay exists only when the lesson has that mark, so its absence is as
        // much a part of the check as its presence.
        QCOMPARE(antet->findChild<QLabel *>(u"antetPlata"_s) != nullptr, orar::toInt(l.value(u"plata_cu_ora"_s)) == 1);
        for (QAction *a : meniu->actions()) {
            if (a->data().toString().startsWith(u"sapt:"_s))
                QCOMPARE(a->font().pixelSize(), 13);
            if (a->data().toString() == u"sterge")
                QCOMPARE(a->property("culoareText").value<QColor>(), QColor(0xFFB71C1C));
        }
        meniu->close();
        QTRY_VERIFY(!m_ecran->findChild<QMenu *>(u"meniuSlot"_s));
        QJsonObject fara = l;
        // A CNP made only of spaces must count as none, which is why the entry below offers to
        // assign a teacher instead of changing one.
        fara.insert(u"cnp_profesor"_s, u"   "_s);
        m_ecran->_meniuSlot(QPoint(10, 10), fara, true, 901, u"a V-a A"_s);
        meniu = m_ecran->findChild<QMenu *>(u"meniuSlot"_s);
        valori.clear();
        QStringList texte;
        for (QAction *a : meniu->actions())
            if (a->data().isValid()) {
                valori.append(a->data().toString());
                texte.append(a->text());
            }
        // The menu called from the overview has no week, pin or delete entries and offers to open
        // the class instead.
        QCOMPARE(valori, (QStringList{u"plata"_s, u"cadru"_s, u"culoare"_s, u"deschide"_s}));
        // Texts and values are collected in the same pass, so position 1 is the "cadru" entry in
        // both lists.
        QCOMPARE(texte[1], u"Atribuie cadru…"_s);
        meniu->close();
    }

    // A missing discipline goes in without a teacher, then the assignment dialog opens.
    void missingDisciplineThenAssignment()
    {
        const QJsonObject lipsa{{u"tip"_s, u"lipsa"_s}, {u"lipsa"_s, m_ecran->stare().lipsa.first()}};
        // Not awaited yet: the task saves the lesson and then stays at the assignment dialog until
        // a teacher is picked.
        auto task = m_ecran->_dropPeCelula(u"vineri"_s, 8, lipsa);
        auto *dialog = dialogDeschis<orar_ui::DialogAtribuire>(m_ecran.get(), u"dialogAtribuire"_s);
        QVERIFY(dialog);
        // The lesson is already saved before the dialog is answered, under the text that stands
        // for no teacher.
        QCOMPARE(salvari().first().value(u"nume_profesor"_s).toString(), u"FĂRĂ CADRU"_s);
        const int toti = dialog->randuriAfisate();
        QVERIFY(toti >= 10);
        // Extra spaces and small letters must not matter, and both words have to match.
        dialog->filtreaza(u"  stoica   ioana"_s);
        QCOMPARE(dialog->randuriAfisate(), 1);
        // Text with nothing but punctuation counts as no filter at all, so the full list comes
        // back.
        dialog->filtreaza(u"..."_s);
        QCOMPARE(dialog->randuriAfisate(), toti);
        dialog->filtreaza(u"stefan"_s);   // Marin Ștefan
        QCOMPARE(dialog->randuriAfisate(), 1);
        auto *lista = dialog->findChild<QListWidget *>(u"listaCadre"_s);
        const auto citiriClase = [this] {
            int n = 0;
            for (const demo::RecordedRequest &q : m_demo.server.requests())
                n += q.action == u"clase_lista";
            return n;
        };
        const int inainte = citiriClase();
        Q_EMIT lista->itemClicked(lista->item(0));
        awaitVoid(std::move(task));
        // The class list is read again: the server marks the class's timetable changed.
        QCOMPARE(citiriClase(), inainte + 1);
        for (const QJsonObject &c : m_ecran->stare().clase)
            if (c.value(u"cod_clasa_siiir"_s).toVariant().toInt() == m_ecran->stare().clasaSelectata.value_or(-1))
                QCOMPARE(c.value(u"propunere"_s).toObject().value(u"status"_s).toString(), u"modificat"_s);
        const QJsonObject r = salvari().last();
        QCOMPARE(r.value(u"permite_suprapunere"_s).toInt(), 1);
        QCOMPARE(r.value(u"nume_profesor"_s).toString(), u"Marin Ștefan"_s);
        QCOMPARE(json::text(celula(u"vineri"_s, 8).first(), u"nume_profesor"), u"Marin Ștefan"_s);
        QVERIFY(!m_ecran->stare().busy);
    }

    // The assignment saves with its list open: held while the stand-in holds the reply (Esc
    // and the close button wait); a refusal and an HTTP error show inside it with the search
    // kept, and another pick by Enter, accepted, closes it and reads the class list again.
    void theAssignmentWaitsForItsSave()
    {
        const QJsonObject lipsa{{u"tip"_s, u"lipsa"_s}, {u"lipsa"_s, m_ecran->stare().lipsa.first()}};
        auto task = m_ecran->_dropPeCelula(u"joi"_s, 8, lipsa);
        // The dialog closes and may be deleted when the last save is accepted. The guarded pointer
        // then turns null, and the check near the end allows for that.
        QPointer<orar_ui::DialogAtribuire> d = dialogDeschis<orar_ui::DialogAtribuire>(m_ecran.get(), u"dialogAtribuire"_s);
        QVERIFY(d);
        auto *cauta = d->findChild<QLineEdit *>(u"cautaCadru"_s);
        test_fixture::tasteaza(cauta, u"stefan"_s);
        auto *lista = d->findChild<QListWidget *>(u"listaCadre"_s);
        QCOMPARE(lista->count(), 1);
        // Picks the only row left by the search, through the keyboard. Focus and row are set again
        // at each use, since the list is held while a save runs.
        const auto alegeCuEnter = [&] {
            lista->setFocus();
            lista->setCurrentRow(0);
            QTest::keyClick(lista, Qt::Key_Return);
        };
        // Two ways to fail, a refusal inside a good reply and an HTTP error. Both are delayed by
        // 400 ms, so there is time to check that the dialog is held while the save runs.
        for (const test_fixture::Raspuns r : {test_fixture::Raspuns::Refuzat, test_fixture::Raspuns::Http500}) {
            // Counted afresh each round: the lesson saved before the dialog opened and the refused
            // tries are all in the log.
            const int salvate = int(salvari().size());
            m_demo.server.injectFault(u"slot_salveaza"_s,
                                      r == test_fixture::Raspuns::Refuzat
                                          ? fault(200, R"({"success":false,"message":"Ora este blocată."})", 400)
                                          : fault(500, R"({"success":false,"message":"Eroare internă"})", 400));
            alegeCuEnter();
            QTRY_COMPARE(int(salvari().size()), salvate + 1);
            test_fixture::verificaTinutInSalvare(d, nullptr);
            if (QTest::currentTestFailed())
                return;
            VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
            QTRY_VERIFY(!test_fixture::eroareDialog(d).isEmpty());
            if (r == test_fixture::Raspuns::Refuzat)
                QCOMPARE(test_fixture::eroareDialog(d), u"Eroare la atribuire: Ora este blocată."_s);
            QVERIFY(d->isVisible());
            // With the search text kept, the list enabled and the screen no longer busy, the user
            // can pick again without starting over.
            QCOMPARE(cauta->text(), u"stefan"_s);
            QVERIFY(lista->isEnabled());
            QVERIFY(!m_ecran->stare().busy);
            m_demo.server.clearFaults();
        }
        // Counted after the failed tries, so the one extra reading below belongs to the accepted
        // save alone.
        const int claseCitite = m_demo.server.count(u"clase_lista"_s);
        m_demo.server.injectFault(u"slot_salveaza"_s, test_fixture::raspunsLent(400));
        alegeCuEnter();
        QTRY_VERIFY(m_ecran->stare().busy);   // the save holds the long actions back
        auto *genereaza = m_ecran->findChild<QWidget *>(u"genereaza"_s);
        QVERIFY(genereaza && !genereaza->isEnabled());
        test_fixture::verificaTinutInSalvare(d, nullptr);
        if (QTest::currentTestFailed())
            return;
        awaitVoid(std::move(task));
        QVERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(u"clase_lista"_s), claseCitite + 1);
        QCOMPARE(salvari().last().value(u"nume_profesor"_s).toString(), u"Marin Ștefan"_s);
        QCOMPARE(json::text(celula(u"joi"_s, 8).first(), u"nume_profesor"), u"Marin Ștefan"_s);
    }

    // An older colour setting of plain CNPs is read, then written hashed.
    void oldColourSetting()
    {
        const QString cnp = json::text(disciplina(0), u"cnp_profesor");
        // The old form of the setting: a JSON object with the plain CNP as key and a colour number
        // as value. The number 19 must come out as entry 3 of the palette, so it is not used
        // directly as an index.
        platform::appSettings().setValue(QString::fromLatin1(orar::CuloriProfesori::kCheie),
                                         QString(u"{\""_s + cnp + u"\": 19}"_s));
        // The screen is built again so that it starts with the old setting in place. The one from
        // init had already loaded without it.
        m_ecran = std::make_unique<CreareOrarScreen>();
        asteaptaClasa();
        QCOMPARE(m_ecran->stare().culori.culoare(cnp), orar::paletaProfesori()[3]);
        auto task = m_ecran->_alegeCuloare(cnp, u"Popa"_s);
        auto *dialog = dialogDeschis<orar_ui::DialogCuloare>(m_ecran.get(), u"dialogCuloare"_s);
        QVERIFY(dialog);
        dialog->findChild<QAbstractButton *>(u"culoare_5"_s)->click();
        // The new colour is written by the task, so the setting may be read only after the task
        // has ended. The old key must be gone from it, and the colour must still be found by the
        // plain CNP.
        awaitVoid(std::move(task));
        const QString scris = platform::appSettings().value(QString::fromLatin1(orar::CuloriProfesori::kCheie)).toString();
        QVERIFY2(!scris.contains(cnp), qPrintable(scris));
        QCOMPARE(m_ecran->stare().culori.culoare(cnp), orar::paletaProfesori()[5]);
        // The settings outlive the screen, so the entry is removed or later screens would start
        // with these colours.
        platform::appSettings().remove(QString::fromLatin1(orar::CuloriProfesori::kCheie));
    }
};

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT stands in a
// source file, so its moc output has to be included below it.
QTEST_MAIN(TstCreareOrarScreen)
#include "tst_creare_orar_screen.moc"
