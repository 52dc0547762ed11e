/*
 * Drives the thesis-mark screen like a user and checks three things after each step: the visible
 * rows, the last snack message and the request the demo server recorded. A test opens a screen,
 * picks class and discipline so that the pupil list loads, opens a pupil's sheet and clicks a mark
 * chip, which saves at once. Requests finish after the click returns, so a check that follows one
 * has to wait for its effect. Faults are injected before the action that is meant to meet them.
 */
#include "screens/cadre/examene_test_util.h"
#include "screens/cadre/nota_teza_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace examene_test;

// The thesis-mark screen against the stand-in.
class TstNotaTezaScreen final : public ExameneTest
{
    Q_OBJECT

    bool alegeClasaSiDisciplina(NotaTezaScreen *s, const QString &clasa)
    {
        // The class goes first and the discipline second; if the class cannot be picked, the
        // discipline is not tried and the caller's QVERIFY fails.
        if (!alege(combo(s, u"clase"_s), clasa) || !alege(combo(s, u"discipline"_s), u"Limba engleză"_s))
            return false;
        // Both halves are needed: loadingElevi alone can be false before the request has begun. A
        // class without pupils would therefore run into the 5 s limit and return false.
        return QTest::qWaitFor([s] { return !s->stare().loadingElevi && !s->stare().randuriElevi.isEmpty(); }, 5000);
    }

    QDialog *foaie(NotaTezaScreen *s, const QString &elev) { return deschideRand(s, elev, u"foaieTeza"_s); }

    // Same day as kAzi, in the form the date button and the row subtitle use; the save request
    // carries it in ISO form instead.
    static QString azi() { return kAzi.toString(u"dd.MM.yyyy"_s); }

private slots:
    void startsWithBothSelectorsAndTheScale()
    {
        const auto s = deschide<NotaTezaScreen>();
        verificaBara(s.get(), u"Notă examen anual"_s, QColor(0x3F, 0x51, 0xB5));
        QCOMPARE(itemi(combo(s.get(), u"clase"_s)),
                 (QStringList{u"Clasa a V-a A"_s, u"Clasa a VI-a A"_s, u"Clasa a IX-a B"_s}));
        QCOMPARE(itemi(combo(s.get(), u"discipline"_s)), (QStringList{u"Limba engleză"_s, u"Limba franceză"_s}));
        QStringList note;
        for (const GradeValue &v : s->stare().valoriNota)
            note.append(v.nota);
        // Order matters as much as content: the scale must run from 1 up to 10, with 10 last and
        // not sorted as text after 1.
        QCOMPARE(note, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}));

        // A class alone asks nothing.
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a V-a A"_s));
        // With the discipline still unset the hint stays, and the empty action two lines below
        // stands for no recorded pupil-list request.
        QCOMPARE(textCopil(s.get(), u"textHint"_s), u"Alegeți clasa și disciplina pentru a vedea elevii."_s);
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(server().last(u"lista"_s).action.isEmpty());
    }

    void rowsShowThesisAndLocks()
    {
        const auto s = deschide<NotaTezaScreen>();
        QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a V-a A"_s));
        // The expected order is not alphabetical, so sorting the rows in the screen would break
        // this. POPA has no father's initial, and her name must show no stray dot or double space
        // in its place.
        QCOMPARE(numeRanduri(s.get()),
                 (QStringList{u"GEORGESCU M. ANA"_s, u"VASILE I. MATEI"_s, u"POPA IOANA"_s, u"DINU C. ANDREI"_s}));
        QCOMPARE(campRand(s.get(), u"GEORGESCU M. ANA"_s, u"subtitlu"_s), u"Teză: 9  •  02.12.2025"_s);
        QCOMPARE(campRand(s.get(), u"POPA IOANA"_s, u"subtitlu"_s), u"Teză: 8  •  03.12.2025"_s);
        QCOMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"subtitlu"_s), u"Fără notă examen"_s);
        // The list request names the class by numar_clasa (5011) and the discipline by its id
        // (21), not by the texts picked in the two combos.
        const demo::RecordedRequest lista = server().last(u"lista"_s);
        QVERIFY(lista.path.endsWith(u"/cataloage/api_cadre/nota_teza.php"));
        QCOMPARE(q(lista.query, "numar_clasa"), u"5011"_s);
        QCOMPARE(q(lista.query, "judet_id"), u"99"_s);
        QCOMPARE(q(lista.query, "disciplina"), u"21"_s);
        saveScreenshot(s.get(), u"nota_teza_lista"_s);

        // The locked pupil opens nothing.
        QVERIFY(clicRand(s.get(), u"POPA IOANA"_s));
        // An absence check passes for a misspelt name too, so the name here has to stay equal to
        // the one foaie() opens by. The snack compared next shows that the click did reach the
        // row.
        QVERIFY(!s->findChild<QDialog *>(u"foaieTeza"_s));
        QCOMPARE(ultimulSnack(s.get()), u"Catalogul acestui elev este blocat administrativ."_s);
    }

    void markWithTodaySurvivesReloadAndIsDeleted()
    {
        {
            // The inner block destroys this screen before the next one opens, so the second can
            // learn of the mark only from the server.
            const auto s = deschide<NotaTezaScreen>();
            QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a V-a A"_s));
            QDialog *f = foaie(s.get(), u"VASILE I. MATEI"_s);
            QVERIFY(f);
            QCOMPARE(f->findChild<QPushButton *>(u"dataTeza"_s)->text(), azi());
            // Delete is offered only where a mark exists; this pupil has none yet. The second
            // block finds the button once 7 is stored.
            QVERIFY(!f->findChild<QPushButton *>(u"sterge"_s));
            saveScreenshot(f, u"nota_teza_foaie"_s);
            QTest::mouseClick(chip(f, u"7"_s), Qt::LeftButton);
            // Waiting for the row first means the save has been answered, so the request read
            // below is the one this click caused.
            QTRY_COMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"subtitlu"_s), u"Teză: 7  •  "_s + azi());
            QCOMPARE(ultimulSnack(s.get()), u"Nota la examenul anual a fost salvată."_s);
            const QJsonObject body = server().last(u"save"_s).json.toObject();
            QCOMPARE(body.value(u"data").toString(), kAzi.toString(Qt::ISODate));
            // The number sent is not the chip's text: the chip reads 7, the body carries 8, and
            // the row still shows 7.
            QCOMPARE(body.value(u"nota").toInt(), 8);
            QCOMPARE(body.value(u"disciplina").toInt(), 21);
            QCOMPARE(body.value(u"id_elevi_siiir").toInt(), 2);
        }
        {
            const auto s = deschide<NotaTezaScreen>();
            QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a V-a A"_s));
            QCOMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"subtitlu"_s), u"Teză: 7  •  "_s + azi());
            QDialog *f = foaie(s.get(), u"VASILE I. MATEI"_s);
            // The stored mark comes back as the selected chip, which shows that the sheet was
            // filled from the reloaded row.
            QVERIFY(chip(f, u"7"_s)->property("selectat").toBool());
            QTest::mouseClick(f->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
            QTRY_COMPARE(campRand(s.get(), u"VASILE I. MATEI"_s, u"subtitlu"_s), u"Fără notă examen"_s);
            QCOMPARE(ultimulSnack(s.get()), u"Nota la examenul anual a fost ștearsă."_s);
        }
    }

    void changingOnlyTheMarkKeepsItsDate()
    {
        const auto s = deschide<NotaTezaScreen>();
        QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a V-a A"_s));
        QDialog *f = foaie(s.get(), u"GEORGESCU M. ANA"_s);
        QCOMPARE(f->findChild<QPushButton *>(u"dataTeza"_s)->text(), u"02.12.2025"_s);
        QTest::mouseClick(chip(f, u"10"_s), Qt::LeftButton);
        // The sheet opened on 02.12.2025 and only the chip was clicked, so 2025-12-02 must go out.
        // Falling back to today's date, as for a pupil without a mark, would silently move the
        // thesis.
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"data").toString(), u"2025-12-02"_s);
        QTRY_COMPARE(campRand(s.get(), u"GEORGESCU M. ANA"_s, u"subtitlu"_s), u"Teză: 10  •  02.12.2025"_s);
    }

    void pickedDateIsSent()
    {
        const auto s = deschide<NotaTezaScreen>();
        QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a V-a A"_s));
        QDialog *f = foaie(s.get(), u"DINU C. ANDREI"_s);
        QTest::mouseClick(f->findChild<QPushButton *>(u"dataTeza"_s), Qt::LeftButton);
        auto *picker = f->findChild<QDialog *>(u"alegeData"_s);
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), u"Selectează data tezei"_s);
        auto *calendar = picker->findChild<QCalendarWidget *>(u"calendar"_s);
        // The calendar bounds are inclusive at both ends: 1 January 2020 is the earliest choice
        // and today the latest, so no future date can be picked.
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), kAzi);
        // Cancelling changes nothing; OK takes the picked day.
        calendar->setSelectedDate(QDate(2021, 5, 4));
        QTest::mouseClick(picker->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QCOMPARE(f->findChild<QPushButton *>(u"dataTeza"_s)->text(), azi());
        // The cancelled picker has to be gone before the button is clicked again; otherwise the
        // lookup by name below could return the old dialog.
        QTRY_VERIFY(!f->findChild<QDialog *>(u"alegeData"_s));
        QTest::mouseClick(f->findChild<QPushButton *>(u"dataTeza"_s), Qt::LeftButton);
        QVERIFY(f->findChild<QDialog *>(u"alegeData"_s));
        // The earlier pointer belongs to the cancelled dialog, so it is fetched anew before use.
        picker = f->findChild<QDialog *>(u"alegeData"_s);
        picker->findChild<QCalendarWidget *>(u"calendar"_s)->setSelectedDate(QDate(2024, 6, 10));
        QTest::mouseClick(picker->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QCOMPARE(f->findChild<QPushButton *>(u"dataTeza"_s)->text(), u"10.06.2024"_s);
        QTest::mouseClick(chip(f, u"6"_s), Qt::LeftButton);
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"data").toString(), u"2024-06-10"_s);
        QTRY_COMPARE(campRand(s.get(), u"DINU C. ANDREI"_s, u"subtitlu"_s), u"Teză: 6  •  10.06.2024"_s);
    }

    // The rows of the first class arrive after the second was chosen: they are dropped,
    // and a mark goes to a pupil of the class on show.
    void staleRowsAreDropped()
    {
        const auto s = deschide<NotaTezaScreen>();
        demo::Fault stalled;
        stalled.stallMs = 150;
        // The delayed body holds one pupil of the first class, id 1. Neither that name nor that id
        // may turn up in the checks on the second class.
        stalled.body = R"({"success": true, "data": {"elevi": [{"id_elevi_siiir": 1, "nume": "GEORGESCU M. ANA"}]}})";
        server().injectFault(u"lista"_s, stalled);
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a V-a A"_s));
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Limba engleză"_s));
        // Wait until the server has seen the request for 5011, so that this request takes the
        // fault and the one for the second class is answered normally.
        QTRY_COMPARE(q(server().last(u"lista"_s).query, "numar_clasa"), u"5011"_s);
        QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a VI-a A"_s));
        QTRY_VERIFY(!s->stare().loadingElevi && !s->stare().randuriElevi.isEmpty());
        // The delayed reply must have had its chance to arrive before the rows are compared;
        // without this wait the test could pass merely by looking too early.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(numeRanduri(s.get()), (QStringList{u"ȚURCANU V. ȘTEFAN"_s, u"MUNTEANU D. ELENA"_s}));
        QTest::mouseClick(chip(foaie(s.get(), u"MUNTEANU D. ELENA"_s), u"9"_s), Qt::LeftButton);
        // 6 is the id of the pupil clicked in the second class; a 1 here would mean the mark went
        // to the pupil from the dropped reply.
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"id_elevi_siiir").toInt(), 6);
    }

    void failuresAreShown()
    {
        demo::Fault refuz;
        refuz.body = R"({"success": false, "message": "Server în mentenanță"})";
        // Injected before the screen is built, because opening it already asks for the scale.
        server().injectFault(u"grade_values"_s, refuz);
        const auto s = deschide<NotaTezaScreen>();
        // A refused scale reads as an empty one; the screen still opens.
        QVERIFY(!s->stare().error);
        QVERIFY(s->stare().valoriNota.isEmpty());

        demo::Fault cadere;
        cadere.status = 500;
        cadere.body = "{}";
        server().injectFault(u"classes"_s, cadere);
        s->loadInit();
        QTRY_VERIFY(!s->stare().loading);
        QVERIFY(s->stare().error);
        // Only the beginning is compared, since further text follows the line break.
        QVERIFY(s->stare().error->startsWith(u"Nu s-au putut încărca datele. Verificați conexiunea.\n"_s));
        saveScreenshot(s.get(), u"nota_teza_eroare"_s);
        // The retry meets no fault and must clear the error. It also matters further down: the
        // scale was empty at opening, and chip 5 exists only after it has been loaded again.
        QTest::mouseClick(vizibil(s.get(), u"reincearca"_s), Qt::LeftButton);
        QTRY_VERIFY(!s->stare().loading && !s->stare().error);

        QVERIFY(alegeClasaSiDisciplina(s.get(), u"Clasa a IX-a B"_s));
        demo::Fault salvare;
        salvare.body = R"({"success": false, "message": "Nota nu a fost salvată."})";
        server().injectFault(u"save"_s, salvare);
        QTest::mouseClick(chip(foaie(s.get(), u"STOICA G. RADU"_s), u"5"_s), Qt::LeftButton);
        // The server's own message is shown after the prefix, and the row keeps its old subtitle
        // because nothing was stored.
        QTRY_COMPARE(ultimulSnack(s.get()), u"Eroare: Nota nu a fost salvată."_s);
        QCOMPARE(campRand(s.get(), u"STOICA G. RADU"_s, u"subtitlu"_s), u"Fără notă examen"_s);
    }
};

// The class with Q_OBJECT lives in a .cpp, so its generated moc file has to be included after it,
// or the program does not link.
QTEST_MAIN(TstNotaTezaScreen)
#include "tst_nota_teza_screen.moc"
