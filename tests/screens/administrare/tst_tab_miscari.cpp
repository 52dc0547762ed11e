/*
 * Exercises the tab that lists a class's pupils and records their entries, exits, deletions and
 * mentions, each through its own dialog. A case opens the tab, waits for its pupils, works a
 * dialog by mouse and keys, then checks the request sent, the message shown and whether the owner
 * was told to reload. Some cases inject the pupil list to get exact rows; others use the demo
 * server's class 5012, where changes made by one case are still there for the next. The clock is
 * pinned, so proposed dates are known in advance.
 */
#include "screens/administrare/tab_miscari.h"

#include "administrare_fixture.h"
#include "support/demo_fixture.h"
#include "support/garda_dialog_fixture.h"
#include "support/lista_fixture.h"
#include "widgets/lista_carduri.h"
#include "core/ceas.h"
#include "support/screenshot.h"
#include "widgets/selector_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace Qt::StringLiterals;
using administrare_test::cereriAdmin;
using administrare_test::ultimulSnack;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::tasteaza;

class TstTabMiscari : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Counts the calls of the reload callback handed to the tab: one after an accepted change,
    // none after a refusal.
    int m_reincarcari = 0;

    // Waits until loading ends and at least one pupil is there, so an empty class would time out.
    // A fault meant for the first load has to be injected before this call and must supply a
    // pupil.
    std::unique_ptr<TabMiscari> deschide(int idClasa = 5011, const QString &nume = u"a V-a A"_s)
    {
        // The 5 is the school year's id; it comes back as id_an_scolar in the body of an entry.
        auto tab = std::make_unique<TabMiscari>(ContextTab{5, idClasa, nume}, [this] { ++m_reincarcari; }, nullptr);
        tab->resize(1000, 640);
        tab->show();
        // The lambda takes the bare return that QTRY_VERIFY performs on failure, which this
        // function's return type would not allow.
        [&] { QTRY_VERIFY(!tab->stare().loading && !tab->stare().elevi.isEmpty()); }();
        return tab;
    }
    // Finds the pupil's row by name, presses the named action on it and returns the dialog that
    // opens. The result is null when the action could not be pressed, so callers check it before
    // use.
    template<typename D>
    D *deschideDin(TabMiscari *tab, const QString &elev, const QString &buton, const QString &dialog)
    {
        if (!lista_fixture::apasaActiune(tab->lista(), lista_fixture::rand(tab->lista(), elev), buton))
            return nullptr;
        return dialogDeschis<D>(tab, dialog);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(administrare_test::intraCaCatalog());
        // The dialogs propose today's date. With the clock fixed at 15 December 2025, request
        // bodies can be compared byte for byte.
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 12, 15), QTime(10, 0)));
    }
    // The clock override is global, so it is lifted once the cases are done.
    void cleanupTestCase() { ceas::setAcumPentruTeste(std::nullopt); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_reincarcari = 0;
    }

    void rowsShowMovementsAndTheirActions()
    {
        // The rows vary the forms a value may take: status as text, as a number or absent; a count
        // of grades that is no number; a date with a time, and one that is the word "null". Status
        // 0, as text or number, means exited.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[
            {"id_elevi_siiir":1,"nume_complet":"POP ANA","status_elev":"0","motiv_iesire_text":"Transfer","data_iesirii":"2024-09-15 08:00:00","nr_note":3},
            {"id_elevi_siiir":2,"nume_complet":"ION DAN","mentiuni":"   ","nr_note":"x"},
            {"id_elevi_siiir":3,"nume_complet":"RUS ADA","status_elev":2,"mentiuni":"Venit din Italia"},
            {"id_elevi_siiir":4,"nume_complet":"LUP EMA","status_elev":0,"data_iesirii":"null","mentiuni":" Plecat  în Spania "}]}})"));
        auto tab = deschide();
        QCOMPARE(test_fixture::texte(tab.get(), u"antetMiscari"_s).last(), u"4 elevi în „a V-a A\""_s);
        const kit::ModelCarduri *model = tab->lista()->model();
        QCOMPARE(lista_fixture::titluri(tab->lista()), (QStringList{u"POP ANA"_s, u"ION DAN"_s, u"RUS ADA"_s, u"LUP EMA"_s}));
        // The exit line in red and the mentions in grey, both small; the mentions trimmed only,
        // on up to two lines.
        const auto linii = [model](int rand) {
            // Text, colour, size and line limit go into one tuple, so a single comparison covers
            // the whole look of a line.
            QList<std::tuple<QString, QColor, qreal, int>> out;
            for (const kit::LinieCard &l : model->rand(rand).linii)
                out.append({l.text, l.culoare.qt(), l.puncte, l.randuriMaxime});
            return out;
        };
        using Linie = std::tuple<QString, QColor, qreal, int>;
        const QColor rosu(0xFFD32F2F);
        const QColor gri(0xFF616161);
        // The time is dropped from the exit date: "2024-09-15 08:00:00" shows as 15.09.2024.
        QCOMPARE(linii(0), QList<Linie>{Linie(u"Ieșit — Transfer (15.09.2024)"_s, rosu, 8.25, 1)});
        QVERIFY(linii(1).isEmpty());      // blanks only
        QCOMPARE(linii(2), QList<Linie>{Linie(u"Mențiuni: Venit din Italia"_s, gri, 8.25, 2)});
        // An exit without reason or date is just "Ieșit"; the mentions keep their inner blanks.
        QCOMPARE(linii(3), (QList<Linie>{Linie(u"Ieșit"_s, rosu, 8.25, 1), Linie(u"Mențiuni: Plecat  în Spania"_s, gri, 8.25, 2)}));
        for (int i = 0; i < 4; ++i)
            QVERIFY(model->rand(i).subtitlu.isEmpty() && model->rand(i).chip.isEmpty());

        // The buttons in order, the "Ieșit" chip after them for an exited pupil, "Scoate" labelled.
        QCOMPARE(lista_fixture::actiuni(tab->lista(), 0), (QStringList{u"editeazaMentiuni"_s, u"iesit"_s}));   // it has grades
        // A count of "x" is taken as no grades, so deletion is offered, and a missing status is
        // taken as active, so "scoate" is there instead of the exit chip.
        QCOMPARE(lista_fixture::actiuni(tab->lista(), 1), (QStringList{u"editeazaMentiuni"_s, u"stergeElev"_s, u"scoate"_s}));
        // Exited and without grades: deletion stays available, since it depends on the grades and
        // not on the status.
        QCOMPARE(lista_fixture::actiuni(tab->lista(), 3), (QStringList{u"editeazaMentiuni"_s, u"stergeElev"_s, u"iesit"_s}));
        const kit::ActiuneRand cip = model->rand(0).actiuni.last();
        QVERIFY(cip.semn);
        QCOMPARE(cip.eticheta, u"Ieșit"_s);
        QCOMPARE(cip.fond.qt(), QColor(0xFFFDE7E7));
        QCOMPARE(model->rand(1).actiuni.last().eticheta, u"Scoate"_s);
        // The chip is no button: a click on it opens nothing.
        QSignalSpy actiuni(tab->lista(), &kit::ListaCarduri::actiune);
        // The helper reports that it found and clicked the chip, so the silent spy below means the
        // click was ignored and not that it missed.
        QVERIFY(lista_fixture::apasaActiune(tab->lista(), 0, u"iesit"_s));
        QVERIFY(actiuni.isEmpty());
        QVERIFY(!tab->findChild<QDialog *>());
    }

    // The reasons are asked for once; while the server has none, every load asks again.
    void reasonsAreFetchedOnce()
    {
        auto tab = deschide();
        QCOMPARE(tab->stare().motive.size(), 5);
        awaitVoid(tab->_load());
        // Two loads have run by now: the pupils were requested twice, the reasons only the first
        // time.
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_motive_iesire"_s), 1);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elevi"_s), 2);
        // A failed load empties the list instead of keeping the old rows, and the "no pupils"
        // label takes the list's place.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"success":false,"message":"Cădere."})"));
        awaitVoid(tab->_load());
        QCOMPARE(ultimulSnack(tab.get()), u"Eroare: Cădere."_s);
        QVERIFY(tab->stare().elevi.isEmpty());
        QVERIFY(tab->findChild<QLabel *>(u"faraElevi"_s)->isVisible());
        QVERIFY(!tab->lista()->isVisible());
    }

    void anEntryIsCheckedThenSent()
    {
        auto tab = deschide(5012, u"a VI-a A"_s);
        apasa(tab.get(), u"adaugaElev"_s);
        auto *d = dialogDeschis<DialogIntrare>(tab.get(), u"dialogIntrare"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"titluDialog"_s)->text(), u"Adaugă elev în „a VI-a A\""_s);
        QCOMPARE(d->data()->data().value_or(QDate()), QDate(2025, 12, 15));
        // Twelve digits, one short, together with a blank surname: two errors at once, to show
        // which is reported first.
        tasteaza(d->camp(u"cnp"_s), u"509061004123"_s);
        tasteaza(d->camp(u"nume"_s), u"   "_s);
        tasteaza(d->camp(u"prenume1"_s), u"IONUȚ"_s);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(d->eroare(), u"Completați CNP, numele și primul prenume."_s);   // before the CNP's own check
        // With the surname filled in, the check moves on to the CNP. Both refusals happen in the
        // dialog, so no request has left yet.
        tasteaza(d->camp(u"nume"_s), u" ALBU "_s);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(d->eroare(), u"CNP nu are exact 13 cifre"_s);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elev_intrare"_s), 0);
        // Thirteen digits between blanks are accepted. The CNP and the surname are sent trimmed,
        // while the mentions keep their outer blanks, as the body below shows.
        tasteaza(d->camp(u"cnp"_s), u" 5090610041239 "_s);
        tasteaza(d->camp(u"initiala_tatalui"_s), u"Gh."_s);
        d->mentiuni()->setFocus();
        QTest::keyClicks(d->mentiuni(), u" venit prin transfer "_s);
        // Typed as day.month.year, held as a date and sent as 2025-12-01.
        tasteaza(d->data()->camp(), u"01.12.2025"_s);
        QCOMPARE(d->data()->data().value_or(QDate()), QDate(2025, 12, 1));
        saveScreenshot(d, u"administrare_intrare"_s);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Elev adăugat în clasă."_s);
        // Comparing raw bytes also fixes the order of the keys and that unused first names go out
        // as empty strings instead of being left out.
        QCOMPARE(m_demo.server.last(u"admin_elev_intrare"_s).body,
                 QByteArray(R"({"id_an_scolar":5,"id_clasa":5012,"cnp":"5090610041239","nume":"ALBU","initiala_tatalui":"Gh.",)"
                            R"("prenume1":"IONUȚ","prenume2":"","prenume3":"","data_intrarii":"2025-12-01","mentiuni":" venit prin transfer "})"));
        QTRY_COMPARE(m_reincarcari, 1);
        QVERIFY(lista_fixture::rand(tab->lista(), u"ALBU IONUȚ"_s) >= 0);

        // The same CNP again: the server's refusal stays in the dialog; nothing reloads.
        apasa(tab.get(), u"adaugaElev"_s);
        d = dialogDeschis<DialogIntrare>(tab.get(), u"dialogIntrare"_s);
        // This entry passes the dialog's own checks, so only the server can notice the duplicate.
        tasteaza(d->camp(u"cnp"_s), u"5090610041239"_s);
        tasteaza(d->camp(u"nume"_s), u"ALBU"_s);
        tasteaza(d->camp(u"prenume1"_s), u"IONUȚ"_s);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(d->eroare(), u"Un elev cu acest CNP există deja în clasă."_s);
        QVERIFY(d->isVisible());
        apasa(d, u"renunta"_s);
        // Once the client is idle, no late reload can still arrive, and the counter's 1 can only
        // be from the first entry.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_reincarcari, 1);
    }

    void anExitNeedsAReason()
    {
        auto tab = deschide(5012, u"a VI-a A"_s);
        auto *d = deschideDin<DialogIesire>(tab.get(), u"MUNTEANU ELENA"_s, u"scoate"_s, u"dialogIesire"_s);
        QVERIFY(d);
        // No reason is preselected, so confirming straight away has to be refused.
        QCOMPARE(d->motiv()->currentIndex(), -1);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(d->eroare(), u"Alegeți motivul ieșirii."_s);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elev_iesire"_s), 0);
        d->motiv()->setFocus();
        // From index -1 the first Down selects 0 and the second 1. The reason at index 1 is sent
        // as motivul_iesirii 2: the request carries the reason's id, not its position.
        QTest::keyClick(d->motiv(), Qt::Key_Down);
        QTest::keyClick(d->motiv(), Qt::Key_Down);
        QCOMPARE(d->motiv()->currentIndex(), 1);
        d->mentiuni()->setPlainText(u"Plecată în Spania."_s);
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Elev scos din clasă."_s);
        QCOMPARE(m_demo.server.last(u"admin_elev_iesire"_s).body,
                 QByteArray(R"({"id_elevi_siiir":6,"motivul_iesirii":2,"data_iesirii":"2025-12-15","mentiuni":"Plecată în Spania."})"));
        // The list reloads after the snack and the pupil's row may move, so every poll looks the
        // row up again and leaves its index in rand for the check below.
        int rand = -1;
        QTRY_VERIFY((rand = lista_fixture::rand(tab->lista(), u"MUNTEANU ELENA"_s)) >= 0
                    && lista_fixture::actiuni(tab->lista(), rand).contains(u"iesit"_s));
        // value(0) gives an empty line when the row has none, so a missing exit line fails the
        // comparison instead of reading out of range.
        QCOMPARE(tab->lista()->model()->rand(rand).linii.value(0).text, u"Ieșit — Plecat în străinătate (15.12.2025)"_s);
    }

    // The server refuses the exit: its message in the dialog, which keeps what was typed; no
    // green bar and no reload.
    void aRefusedExitStaysInTheDialog()
    {
        // The mentions end in a blank on purpose: text typed after them continues the sentence,
        // and the body below shows that the blank survives.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[
            {"id_elevi_siiir":7,"nume_complet":"POPA IOANA","mentiuni":"Venită. "}]}})"));
        auto tab = deschide();
        auto *d = deschideDin<DialogIesire>(tab.get(), u"POPA IOANA"_s, u"scoate"_s, u"dialogIesire"_s);
        QVERIFY(d);
        QCOMPARE(d->mentiuni()->toPlainText(), u"Venită. "_s);   // the current mentions, to continue
        d->motiv()->setFocus();
        QTest::keyClick(d->motiv(), Qt::Key_Down);
        d->mentiuni()->setFocus();
        QTest::keyClicks(d->mentiuni(), u"Plecat"_s);
        // Taken before confirming, as the baseline for showing that the refusal triggers no new
        // load.
        const int incarcari = cereriAdmin(m_demo.server, u"admin_elevi"_s);
        m_demo.server.injectFault(u"admin_elev_iesire"_s,
                                  fault(200, R"({"success":false,"message":"Elevul are situația încheiată."})"));
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(d->eroare(), u"Elevul are situația încheiată."_s);
        // saving() is false again, so the user can correct the form and confirm once more.
        QVERIFY(d->isVisible() && !d->saving());
        QCOMPARE(d->mentiuni()->toPlainText(), u"Venită. Plecat"_s);
        QCOMPARE(m_demo.server.last(u"admin_elev_iesire"_s).body,
                 QByteArray(R"({"id_elevi_siiir":7,"motivul_iesirii":1,"data_iesirii":"2025-12-15","mentiuni":"Venită. Plecat"})"));
        QVERIFY(d->findChild<QLabel *>(u"eroareDialog"_s)->isVisible());
        // Waits out pending traffic first; checking for the absence of a reload any earlier would
        // prove nothing.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elevi"_s), incarcari);
        QVERIFY(ultimulSnack(tab.get()).isEmpty());
        QCOMPARE(m_reincarcari, 0);
        apasa(d, u"renunta"_s);
    }

    void aDeletionWaitsForTheBoxAndShowsTheRefusal()
    {
        // The injected row claims no grades, so the delete button is offered. The deletion itself
        // goes to the demo server, which judges by its own data and refuses.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[
            {"id_elevi_siiir":1,"nume_complet":"GEORGESCU ANA","nr_note":0}]}})"));
        auto tab = deschide();
        auto *d = deschideDin<DialogStergere>(tab.get(), u"GEORGESCU ANA"_s, u"stergeElev"_s, u"dialogStergere"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"textStergere"_s)->text(),
                 u"Elevul „GEORGESCU ANA\" va fi ȘTERS complet din baza de date (elevi_siiir)."_s);
        // The red warning icon leads the title inside the dialog.
        QLabel *icon = d->findChild<QLabel *>(u"iconTitlu"_s);
        QVERIFY(icon && icon->isVisible() && !icon->pixmap().isNull());
        // The confirm button follows the box both ways: off at first, on when ticked, off when
        // unticked. The third click leaves it ticked for the steps below.
        QVERIFY(!d->confirma()->isEnabled());
        d->bifa()->click();
        QVERIFY(d->confirma()->isEnabled());
        d->bifa()->click();
        QVERIFY(!d->confirma()->isEnabled());
        d->bifa()->click();
        // Enter on the ticked box deletes nothing.
        d->bifa()->setFocus();
        QTest::keyClick(d->bifa(), Qt::Key_Return);
        // A deletion started by Enter would need a moment to reach the server, so the count is
        // read only once the client is idle.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elev_sterge"_s), 0);
        QVERIFY(d->isVisible() && d->bifa()->isChecked());
        apasa(d, u"confirma"_s);
        QTRY_VERIFY(d->eroare().startsWith(u"Elevul are note sau absențe"_s));
        // A refusal keeps both the dialog and the tick.
        QVERIFY(d->bifa()->isChecked() && d->isVisible());
        apasa(d, u"renunta"_s);
    }

    // A movement dialog typed in: Esc asks; staying keeps it, leaving sends nothing. A ticked
    // deletion's question is no edit: Esc closes it at once and deletes nothing.
    void escOnAChangedDialogAsks_data()
    {
        // Each row names the dialog to open and the request that must not be sent when it is
        // abandoned.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("actiune");
        QTest::newRow("intrare") << u"dialogIntrare"_s << u"admin_elev_intrare"_s;
        QTest::newRow("ieșire") << u"dialogIesire"_s << u"admin_elev_iesire"_s;
        QTest::newRow("mențiuni") << u"dialogMentiuni"_s << u"admin_elev_mentiuni"_s;
    }
    void escOnAChangedDialogAsks()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, actiune);
        auto tab = deschide(5012, u"a VI-a A"_s);
        QDialog *d = nullptr;
        QWidget *camp = nullptr;
        if (dialog == u"dialogIntrare") {
            apasa(tab.get(), u"adaugaElev"_s);
            auto *intrare = dialogDeschis<DialogIntrare>(tab.get(), dialog);
            QVERIFY(intrare);
            d = intrare;
            camp = intrare->camp(u"nume"_s);
        } else if (dialog == u"dialogIesire") {
            // A pupil still active (an earlier case may have taken one out).
            int activ = 0;
            // Searches by action instead of by name, because exited pupils no longer offer
            // "scoate". The bound ends the loop when no row has it.
            while (activ < tab->lista()->model()->rowCount()
                   && !lista_fixture::actiuni(tab->lista(), activ).contains(u"scoate"_s))
                ++activ;
            QVERIFY(lista_fixture::apasaActiune(tab->lista(), activ, u"scoate"_s));
            auto *iesire = dialogDeschis<DialogIesire>(tab.get(), dialog);
            QVERIFY(iesire);
            d = iesire;
            camp = iesire->mentiuni();
        } else {
            // The mentions button is there for active and exited pupils alike, so this row works
            // even after anExitNeedsAReason() has taken the same pupil out.
            auto *mentiuni = deschideDin<DialogMentiuni>(tab.get(), u"MUNTEANU ELENA"_s, u"editeazaMentiuni"_s, dialog);
            QVERIFY(mentiuni);
            d = mentiuni;
            camp = mentiuni->mentiuni();
        }
        camp->setFocus();
        // One typed letter is enough for the dialog to count as changed.
        QTest::keyClicks(camp, u"X"_s);
        QVERIFY(test_fixture::escIntreabaApoiRenunta(d, camp));
        QCOMPARE(cereriAdmin(m_demo.server, actiune), 0);
    }
    void aTickedDeletionClosesOnEsc()
    {
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[
            {"id_elevi_siiir":1,"nume_complet":"GEORGESCU ANA","nr_note":0}]}})"));
        auto tab = deschide();
        // The dialog may be destroyed as it closes, hence the QPointer and the null check after
        // Esc.
        QPointer<DialogStergere> d =
            deschideDin<DialogStergere>(tab.get(), u"GEORGESCU ANA"_s, u"stergeElev"_s, u"dialogStergere"_s);
        QVERIFY(d);
        d->bifa()->click();
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!test_fixture::intrebarePlecare());
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_elev_sterge"_s), 0);
    }

    void theMentionsEditor()
    {
        // An exited pupil with a text status, a reason, no exit date and mentions ending in a dot,
        // so that every field of the editor has something to show or to leave empty.
        m_demo.server.injectFault(u"admin_elevi"_s, fault(200, R"({"data":{"elevi":[
            {"id_elevi_siiir":2,"nume_complet":"VASILE MATEI","mentiuni":"Abandon.","status_elev":"0","motivul_iesirii":3,
             "data_intrarii":"2025-09-08","data_iesirii":null,"nr_note":2}]}})"));
        auto tab = deschide();
        auto *d = deschideDin<DialogMentiuni>(tab.get(), u"VASILE MATEI"_s, u"editeazaMentiuni"_s, u"dialogMentiuni"_s);
        QVERIFY(d);
        QCOMPARE(d->width(), 460);
        // The three chips stand within the editor's width.
        for (const QString &cuvant : {u"AMÂNAT"_s, u"TRANSFERAT"_s, u"REPETENT"_s}) {
            QPushButton *c = d->chip(cuvant);
            QVERIFY(c->isVisible());
            // Maps the chip's right edge into the dialog's coordinates; a chip pushed out of the
            // row would lie beyond the dialog's width.
            QVERIFY(c->mapTo(d, QPoint(c->width(), 0)).x() <= d->width());
        }
        QVERIFY(d->stare(0)->isChecked());
        QCOMPARE(d->motiv()->currentText(), u"Abandon școlar"_s);
        QCOMPARE(d->dataIntrarii()->camp()->text(), u"08.09.2025"_s);
        QVERIFY(d->dataIesirii()->camp()->text().isEmpty());
        QCOMPARE(d->dataIesirii()->camp()->placeholderText(), u"— nesetată —"_s);
        // The single dot closing "Abandon." is not taken as a chip's mark, so there is nothing to
        // cancel yet.
        QVERIFY(!d->anuleazaFortarea()->isVisible());
        // A chip writes its mark as dots at the end of the mentions. TRANSFERAT is two dots after
        // a blank, and the dot already there is dropped first: "Abandon." becomes "Abandon ..".
        d->chip(u"TRANSFERAT"_s)->click();
        QCOMPARE(d->mentiuni()->toPlainText(), u"Abandon .."_s);
        QVERIFY(d->chip(u"TRANSFERAT"_s)->property("ales").toBool());
        QVERIFY(d->anuleazaFortarea()->isVisible());
        // Choosing another chip replaces the mark instead of adding to it: "Abandon .." becomes
        // "Abandon . .".
        d->chip(u"REPETENT"_s)->click();
        QCOMPARE(d->mentiuni()->toPlainText(), u"Abandon . ."_s);
        saveScreenshot(d, u"administrare_mentiuni"_s);
        // Cancelling removes the whole mark and the blank before it. The original closing dot,
        // dropped by the first chip, does not return.
        d->anuleazaFortarea()->click();
        QCOMPARE(d->mentiuni()->toPlainText(), u"Abandon"_s);
        // The chips follow the text too: three dots after a blank light up AMÂNAT without a click.
        QTest::keyClicks(d->mentiuni(), u" ..."_s);   // typed by hand
        QVERIFY(d->chip(u"AMÂNAT"_s)->property("ales").toBool());
        QVERIFY(test_fixture::alegeInLista(d->motiv(), u"— fără —"_s));
        // A cleared date is still valid; it is sent as an empty string.
        QTest::mouseClick(d->dataIntrarii()->butonGoleste(), Qt::LeftButton);   // "Golește"
        QVERIFY(d->dataIntrarii()->camp()->text().isEmpty());
        QVERIFY(d->dataIntrarii()->valida());

        // The delay keeps the save open while the disabled fields and the ring are checked; the
        // refusal then leaves the dialog open.
        m_demo.server.injectFault(u"admin_elev_mentiuni"_s, fault(200, R"({"success":false,"message":"Nu acum."})", 250));
        apasa(d, u"confirma"_s);
        QVERIFY(d->saving());
        // Everything that could change or abandon the request is locked while it is under way, the
        // cancel button included.
        for (QWidget *w : QList<QWidget *>{d->mentiuni(), d->chip(u"AMÂNAT"_s), d->motiv(), d->stare(1), d->dataIesirii(),
                                           d->confirma(), d->findChild<QPushButton *>(u"renunta"_s)})
            QVERIFY(!w->isEnabled());
        // A turning ring in place of the label while it saves; the label again after.
        QVERIFY(d->confirma()->text().isEmpty());
        QWidget *inel = d->confirma()->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(inel && inel->isVisible() && inel->width() == 16);
        QTRY_COMPARE(d->eroare(), u"Nu acum."_s);
        QCOMPARE(d->confirma()->text(), u"Salvează"_s);
        QVERIFY(!d->confirma()->findChild<QWidget *>(u"inelProgres"_s));
        // The status goes out as a number though it was loaded as text, "— fără —" becomes reason
        // 0, and both the cleared and the never set date become empty strings.
        QCOMPARE(m_demo.server.last(u"admin_elev_mentiuni"_s).body,
                 QByteArray(R"({"id_elevi_siiir":2,"mentiuni":"Abandon ...","status_elev":0,"data_intrarii":"",)"
                            R"("data_iesirii":"","motivul_iesirii":0})"));
        // The injected refusal was used up by the first attempt, so the same form now reaches the
        // demo server and is accepted. A single reload follows, which shows the refused attempt
        // caused none.
        apasa(d, u"confirma"_s);
        QTRY_COMPARE(ultimulSnack(tab.get()), u"Mișcare salvată."_s);
        QTRY_COMPARE(m_reincarcari, 1);
    }
};

QTEST_MAIN(TstTabMiscari)
#include "tst_tab_miscari.moc"
