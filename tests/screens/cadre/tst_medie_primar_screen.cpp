#include "screens/cadre/examene_test_util.h"
#include "screens/cadre/medie_primar_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QDialog>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace examene_test;

namespace {

// The status is 200 even for a body with "success": false, so such a case tests a refusal by the
// application and not an HTTP error.
demo::Fault raspunsMedie(const QByteArray &body)
{
    demo::Fault f;
    f.status = 200;
    f.body = body;
    return f;
}

} // namespace

// The primary-average screen against the stand-in.
class TstMediePrimarScreen final : public ExameneTest
{
    Q_OBJECT

    bool alegeColoana(MediePrimarScreen *s, const QString &disciplina)
    {
        // The qualified name reaches the shared helper; unqualified, this member would hide it and
        // the three arguments would not match.
        return examene_test::alegeColoana(s, u"Clasa a III-a A"_s, disciplina);
    }

    QDialog *foaie(MediePrimarScreen *s, const QString &elev) { return deschideRand(s, elev, u"foaieMedie"_s); }

    // Closes the sheet and waits until it is gone, so the next one opened is the one found.
    static void inchideFoaia(MediePrimarScreen *s, QDialog *f)
    {
        f->close();
        // Polling keeps the event loop running until the lookup finds no sheet, as closing a
        // dialog need not destroy it at once.
        QTRY_VERIFY(!s->findChild<QDialog *>(u"foaieMedie"_s));
    }

private slots:
    void primaryClassesAndTheirColumns()
    {
        const auto s = deschide<MediePrimarScreen>();
        // The screen must offer only the primary class.
        QCOMPARE(itemi(combo(s.get(), u"clase"_s)), QStringList{u"Clasa a III-a A"_s});
        // Asked once, with the year and school of the teacher's first class.
        QCOMPARE(server().count(u"clase_primar"_s), 1);
        QCOMPARE(q(server().last(u"clase_primar"_s).query, "id_unit_sc"), u"101"_s);
        QCOMPARE(q(server().last(u"clase_primar"_s).query, "anull"), u"5"_s);
        verificaBara(s.get(), u"Medii anuale (primar)"_s, QColor(0x00, 0x79, 0x6B));
        QCOMPARE(textCopil(s.get(), u"textHint"_s), u"Alegeți clasa de primar."_s);
        QVERIFY(alegeColoana(s.get(), u"Comunicare în limba engleză"_s));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(itemi(combo(s.get(), u"discipline"_s)),
                 (QStringList{u"Comunicare în limba engleză"_s, u"Limba franceză"_s}));
        QCOMPARE(textCopil(s.get(), u"profesoriColoana"_s), u"Profesori pe coloană: IONESCU ANDREEA, MARIN ELENA"_s);
        QCOMPARE(numeRanduri(s.get()), (QStringList{u"ANDREI MARA"_s, u"BOGDAN LUCA"_s, u"CIOBANU IRINA"_s}));
        QCOMPARE(campRand(s.get(), u"ANDREI MARA"_s, u"rezultat"_s), u"Media: FB"_s);
        QCOMPARE(campRand(s.get(), u"ANDREI MARA"_s, u"subtitlu"_s), u"Calificative an: FB, B, FB"_s);
        // A pupil without qualifiers gets a sentence in place of an empty list.
        QCOMPARE(campRand(s.get(), u"CIOBANU IRINA"_s, u"subtitlu"_s), u"Fără calificative în timpul anului"_s);
        const demo::RecordedRequest lista = server().last(u"lista"_s);
        QVERIFY(lista.path.endsWith(u"/cataloage/api_cadre/medie_primar.php"));
        // Class id and "ordine" together name the column; the save request carries the same pair.
        QCOMPARE(q(lista.query, "id_clasa"), u"5003"_s);
        QCOMPARE(q(lista.query, "ordine"), u"1"_s);
        saveScreenshot(s.get(), u"medie_primar_lista"_s);
        // By keys: the arrows to a pupil, Enter opens its sheet.
        kit::ListaCarduri *l = listaElevi(s.get());
        l->vedere()->setFocus();
        // Starting from row 0 makes the result certain: Down moves to the second pupil and Return
        // opens that sheet.
        l->setRandCurent(0);
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        // The sheet is tested for existence first, so isVisible() is not called on a null pointer
        // while it is still opening.
        QTRY_VERIFY(s->findChild<QDialog *>(u"foaieMedie"_s) && s->findChild<QDialog *>(u"foaieMedie"_s)->isVisible());
        s->findChild<QDialog *>(u"foaieMedie"_s)->close();

        // A column without teachers listed has no header row.
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Limba franceză"_s));
        // The rows and the header belong to the new column only once its loading has ended.
        QTRY_VERIFY(!s->stare().loadingElevi);
        QVERIFY(textCopil(s.get(), u"profesoriColoana"_s).isEmpty());
        QCOMPARE(numeRanduri(s.get()).size(), 3);
    }

    void averageSurvivesReloadAndIsDeleted()
    {
        {
            // The two blocks use separate screens on the same server. The first is destroyed
            // before the second opens, so the average found there must have come from the server
            // and not from widget state.
            const auto s = deschide<MediePrimarScreen>();
            QVERIFY(alegeColoana(s.get(), u"Comunicare în limba engleză"_s));
            QDialog *f = foaie(s.get(), u"CIOBANU IRINA"_s);
            QVERIFY(f);
            QCOMPARE(textCopil(f, u"faraCalificativeAn"_s), u"— niciun calificativ înregistrat —"_s);
            // Without a saved average there is nothing to delete, so the sheet has no delete
            // button.
            QVERIFY(!f->findChild<QPushButton *>(u"sterge"_s));
            // One click on a chip saves; there is no separate confirm step.
            QTest::mouseClick(chip(f, u"B"_s), Qt::LeftButton);
            QTRY_COMPARE(campRand(s.get(), u"CIOBANU IRINA"_s, u"rezultat"_s), u"Media: B"_s);
            QCOMPARE(culoareRand(s.get(), u"CIOBANU IRINA"_s), QColor(0x1E, 0x88, 0xE5));
            QCOMPARE(ultimulSnack(s.get()), u"Media anuală a fost salvată."_s);
            const QJsonObject body = server().last(u"save"_s).json.toObject();
            // The qualifier travels as a number, here 2 for "B"; the scale is FB 1, B 2, S 3 and I
            // 4.
            QCOMPARE(body.value(u"medie_calificativ").toInt(), 2);
            QCOMPARE(body.value(u"id_clasa").toInt(), 5003);
            QCOMPARE(body.value(u"ordine").toInt(), 1);
            QCOMPARE(body.value(u"id_elevi_siiir").toInt(), 103);
        }
        {
            const auto s = deschide<MediePrimarScreen>();
            QVERIFY(alegeColoana(s.get(), u"Comunicare în limba engleză"_s));
            QCOMPARE(campRand(s.get(), u"CIOBANU IRINA"_s, u"rezultat"_s), u"Media: B"_s);
            QDialog *f = foaie(s.get(), u"CIOBANU IRINA"_s);
            // The sheet marks the stored average by the chip's "selectat" property.
            QVERIFY(chip(f, u"B"_s)->property("selectat").toBool());
            saveScreenshot(f, u"medie_primar_foaie"_s);
            QTest::mouseClick(f->findChild<QPushButton *>(u"sterge"_s), Qt::LeftButton);
            // The row must exist before its empty result counts; otherwise a list that is briefly
            // empty during a reload could pass for a deleted average.
            QTRY_VERIFY(areRand(s.get(), u"CIOBANU IRINA"_s)
                        && campRand(s.get(), u"CIOBANU IRINA"_s, u"rezultat"_s).isEmpty());
            QCOMPARE(ultimulSnack(s.get()), u"Media anuală a fost ștearsă."_s);
        }
    }

    void yearQualifiersAreShownInTheSheet()
    {
        const auto s = deschide<MediePrimarScreen>();
        QVERIFY(alegeColoana(s.get(), u"Comunicare în limba engleză"_s));
        QDialog *f = foaie(s.get(), u"BOGDAN LUCA"_s);
        QStringList an;
        // There is one label for each qualifier of the year, so the comparison checks their number
        // and order as well as their text.
        for (QLabel *l : f->findChildren<QLabel *>(u"calificativAn"_s))
            an.append(l->text());
        QCOMPARE(an, (QStringList{u"S"_s, u"I"_s}));
        f->close();
    }

    // The rows of the first column arrive after the second was chosen: they are dropped.
    void staleRowsAreDropped()
    {
        const auto s = deschide<MediePrimarScreen>();
        // The test starts on the other column, so that choosing English next is a real change and
        // sends a new request.
        QVERIFY(alegeColoana(s.get(), u"Limba franceză"_s));
        demo::Fault stalled;
        // The delay leaves time to switch back before this reply arrives. Its pupil and teacher
        // names occur nowhere else, so stale data would show up at once.
        stalled.stallMs = 150;
        stalled.body = R"({"success": true, "data": {"elevi": [{"id_elevi_siiir": 101, "nume": "ALTCINEVA"}],)"
                       R"( "profesori_coloana": ["VECHI"]}})";
        server().injectFault(u"lista"_s, stalled);
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Comunicare în limba engleză"_s));
        // The delayed request must have reached the server before the switch back; otherwise the
        // replaced reply could go to the wrong column.
        QTRY_COMPARE(q(server().last(u"lista"_s).query, "ordine"), u"1"_s);
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Limba franceză"_s));
        QTRY_VERIFY(!s->stare().loadingElevi);
        // Without this wait the checks could run before the late reply had arrived, and would pass
        // without proving that it was dropped.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(numeRanduri(s.get()), (QStringList{u"ANDREI MARA"_s, u"BOGDAN LUCA"_s, u"CIOBANU IRINA"_s}));
        QVERIFY(s->profesoriPeColoana().isEmpty());
        QCOMPARE(s->stare().numeDisciplinaAleasa, u"Limba franceză"_s);

        // A save after the switch must go to the chosen column, "ordine" 5, and not to column 1 of
        // the dropped reply.
        QTest::mouseClick(chip(foaie(s.get(), u"ANDREI MARA"_s), u"I"_s), Qt::LeftButton);
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"ordine").toInt(), 5);
        QTRY_COMPARE(campRand(s.get(), u"ANDREI MARA"_s, u"rezultat"_s), u"Media: I"_s);
    }

    void noPrimaryClassShowsTheHint()
    {
        demo::Fault gol;
        // An empty list is a successful reply, so the screen shows a hint and not the error panel.
        // It is set before opening because the classes are requested as the screen opens.
        gol.body = R"({"success": true, "data": {"clase": []}})";
        server().injectFault(u"clase_primar"_s, gol);
        const auto s = deschide<MediePrimarScreen>();
        QCOMPARE(textCopil(s.get(), u"textHint"_s),
                 u"Nu aveți clase I–IV la care predați.\n\n(La clasa pregătitoare nu se pun calificative. Catalogul "
                 u"clasei trebuie configurat de diriginte, cu disciplinele dvs.)"_s);
        // isVisibleTo asks whether the band would show whenever the screen does, whatever the
        // state of the window itself.
        QVERIFY(s->findChild<QWidget *>(u"bandaInfo"_s)->isVisibleTo(s.get()));
        saveScreenshot(s.get(), u"medie_primar_fara_clase"_s);
    }

    // "medie_id" as text reads as its number; one outside 1 to 4 shows no average but can be deleted.
    void averageIdsOutsideTheScale()
    {
        const auto s = deschide<MediePrimarScreen>();
        // French is loaded first with the normal reply, which leaves the replaced one for the
        // switch to English below.
        QVERIFY(alegeColoana(s.get(), u"Limba franceză"_s));
        // Three cases in one reply: "3" as text, 5 outside the scale, and no "medie_id" at all.
        // One lookup id is text as well.
        server().injectFault(
            u"lista"_s,
            raspunsMedie(R"({"success": true, "data": {"elevi": [)"
                         R"({"id_elevi_siiir": 201, "nume": "POP ANA", "medie_id": "3", "calificative_an": []},)"
                         R"({"id_elevi_siiir": 202, "nume": "RUS DAN", "medie_id": 5, "calificative_an": ["B"]},)"
                         R"({"id_elevi_siiir": 203, "nume": "ZAMFIR IOANA"}],)"
                         R"( "calificative_lookup": [{"id": 1, "nume": "FB"}, {"id": "2", "nume": "B"},)"
                         R"( {"id": 3, "nume": "S"}, {"id": 4, "nume": "I"}]}})"));
        QVERIFY(alege(combo(s.get(), u"discipline"_s), u"Comunicare în limba engleză"_s));
        QTRY_COMPARE(numeRanduri(s.get()), (QStringList{u"POP ANA"_s, u"RUS DAN"_s, u"ZAMFIR IOANA"_s}));
        // The replaced reply names no teachers for the column, so the header stays empty.
        QVERIFY(textCopil(s.get(), u"profesoriColoana"_s).isEmpty());
        QCOMPARE(campRand(s.get(), u"POP ANA"_s, u"rezultat"_s), u"Media: S"_s);
        QCOMPARE(culoareRand(s.get(), u"POP ANA"_s), QColor(0xF5, 0x7C, 0x00));
        // Both rows look the same in the list; the sheets opened below tell them apart by the
        // delete button.
        QVERIFY(campRand(s.get(), u"RUS DAN"_s, u"rezultat"_s).isEmpty());
        QVERIFY(campRand(s.get(), u"ZAMFIR IOANA"_s, u"rezultat"_s).isEmpty());

        QDialog *f = foaie(s.get(), u"RUS DAN"_s);
        QVERIFY(f);
        // The value 5 still counts as stored, so it can be deleted although no chip stands for it.
        QVERIFY(f->findChild<QPushButton *>(u"sterge"_s));
        for (const QString &c : {u"FB"_s, u"B"_s, u"S"_s, u"I"_s})
            QVERIFY2(!chip(f, c)->property("selectat").toBool(), qPrintable(c));
        inchideFoaia(s.get(), f);
        f = foaie(s.get(), u"ZAMFIR IOANA"_s);
        QVERIFY(f);
        // A missing "medie_id" means no average, hence no delete button.
        QVERIFY(!f->findChild<QPushButton *>(u"sterge"_s));
        inchideFoaia(s.get(), f);

        // The chip already chosen saves the same qualifier again.
        f = foaie(s.get(), u"POP ANA"_s);
        QVERIFY(f);
        QVERIFY(chip(f, u"S"_s)->property("selectat").toBool());
        // Clicking the selected chip does not clear the choice: it sends 3 for pupil 201 once
        // more.
        QTest::mouseClick(chip(f, u"S"_s), Qt::LeftButton);
        QTRY_COMPARE(server().last(u"save"_s).json.toObject().value(u"medie_calificativ").toInt(), 3);
        QCOMPARE(server().last(u"save"_s).json.toObject().value(u"id_elevi_siiir").toInt(), 201);
    }

    void failuresAreShownAndLeaveTheRows()
    {
        // The class list fails: the error panel with the server's text, and a retry that works.
        server().injectFault(u"clase_primar"_s,
                             raspunsMedie(R"({"success": false, "message": "Serviciu indisponibil"})"));
        {
            const auto s = deschide<MediePrimarScreen>();
            // The error joins the screen's general sentence and the server's message with a line
            // break. The expected text is wrapped in an optional to match the type of the field.
            QCOMPARE(s->stare().error,
                     std::optional<QString>(
                         u"Nu s-au putut încărca clasele de primar. Verificați conexiunea.\nServiciu indisponibil"_s));
            QPushButton *retry = vizibil(s.get(), u"reincearca"_s);
            QVERIFY(retry);
            // The replaced reply was used up by the first request, so the retry gets the normal
            // class list.
            QTest::mouseClick(retry, Qt::LeftButton);
            QTRY_VERIFY(!s->stare().loading && !s->stare().error);
            QCOMPARE(itemi(combo(s.get(), u"clase"_s)), QStringList{u"Clasa a III-a A"_s});
        }

        // A class that the server says is not primary: its notice, no discipline choice, no rows.
        {
            const auto s = deschide<MediePrimarScreen>();
            // Set after opening, since the disciplines are requested only when a class is chosen.
            // The list is not empty on purpose: "is_primar" false must outweigh it.
            server().injectFault(u"discipline"_s,
                                 raspunsMedie(R"({"success": true, "data": {"is_primar": false,)"
                                              R"( "discipline": [{"ordine": 1, "disciplina": "Matematică"}]}})"));
            QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a III-a A"_s));
            QTRY_VERIFY(!s->stare().loadingDiscipline);
            QCOMPARE(textCopil(s.get(), u"mesajClasa"_s),
                     u"Această clasă nu este de ciclu primar (medii prin calificativ doar la clasele "
                     u"pregătitoare–IV)."_s);
            QVERIFY(!combo(s.get(), u"discipline"_s)->isVisibleTo(s.get()));
            QVERIFY(numeRanduri(s.get()).isEmpty());
        }

        // A primary class without the teacher's disciplines.
        {
            const auto s = deschide<MediePrimarScreen>();
            // Here the class is primary but the list is empty, which gives a different message
            // from the case above.
            server().injectFault(u"discipline"_s,
                                 raspunsMedie(R"({"success": true, "data": {"is_primar": true, "discipline": []}})"));
            QVERIFY(alege(combo(s.get(), u"clase"_s), u"Clasa a III-a A"_s));
            QTRY_VERIFY(!s->stare().loadingDiscipline);
            QCOMPARE(textCopil(s.get(), u"mesajClasa"_s),
                     u"Nu aveți catedre la această clasă (verificați construirea catalogului de către diriginte)."_s);
            QVERIFY(!combo(s.get(), u"discipline"_s)->isVisibleTo(s.get()));
        }

        // A refused save: red "Eroare: " with the server's text, the rows as they were.
        const auto s = deschide<MediePrimarScreen>();
        QVERIFY(alegeColoana(s.get(), u"Comunicare în limba engleză"_s));
        // Clearing the record lets the later check see only requests made after this point, not
        // the one that loaded the rows.
        server().clearRequests();
        server().injectFault(u"save"_s, raspunsMedie(R"({"success": false, "message": "Catalog închis."})"));
        QTest::mouseClick(chip(foaie(s.get(), u"ANDREI MARA"_s), u"I"_s), Qt::LeftButton);
        QTRY_COMPARE(ultimulSnack(s.get()), u"Eroare: Catalog închis."_s);
        QVERIFY(fondSnack(s.get()).contains(u"#d32f2f"));
        // The client must be idle first; otherwise a missing "lista" request could merely mean
        // that it had not been sent yet.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(server().last(u"lista"_s).action.isEmpty());   // the rows are not fetched again
        // The refused "I" must not reach the row, which keeps the "FB" it had before.
        QCOMPARE(campRand(s.get(), u"ANDREI MARA"_s, u"rezultat"_s), u"Media: FB"_s);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstMediePrimarScreen)
#include "tst_medie_primar_screen.moc"
