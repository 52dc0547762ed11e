/*
 * Drives the print screen, the staff list and the staff form against the demo server, and checks
 * both what the widgets show and what the requests carry. Each test builds its own screen, waits
 * for the first load to end, works the screen with mouse and keys, then reads the recorded
 * requests back. A single login and the selected school year, 5, serve all the tests. init()
 * clears faults and requests but does not touch the store, so a person added, copied or changed by
 * one test is still there for the next unless that test puts things back.
 */
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_print_screen.h"

#include "core/api_service.h"
#include "core/condica/condica_prefs.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/lista_carduri.h"
#include "widgets/selector_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::texte;

namespace {

// The query of the last paper print the stand-in received.
QUrlQuery ultimulPrintPs(demo::DemoServer &server)
{
    // Later matches overwrite earlier ones, so the last print wins. With no print recorded the
    // query stays empty, and hasQueryItem() is then false for every key.
    QUrlQuery q;
    for (const demo::RecordedRequest &r : server.requests())
        if (r.path.endsWith(u"condica_secretar_pdf.php"_s))
            q = r.query;
    return q;
}

QPushButton *butonPs(QWidget *root, const QString &nume)
{
    return root->findChild<QPushButton *>(nume);
}

// The chips of a card, by structure code.
QStringList chipsPs(QWidget *root, const QString &card)
{
    // The chips of one card share one object name made of "chip" and the card, such as
    // "chipAuxiliar", so findChildren() collects the whole row in child order.
    QStringList r;
    for (QPushButton *b : root->findChildren<QPushButton *>(u"chip"_s + card))
        r.append(b->text());
    return r;
}

PersoanaDialog *dialogPersoanaPs(QWidget *root)
{
    return dialogDeschis<PersoanaDialog>(root, u"persoanaDialog"_s);
}

// Opens the form's time picker by its button, steps the hour and then the minute to `tinta`
// with the arrow keys (Tab goes from the hour to the minute) and confirms.
bool alegeOraPs(QWidget *formular, const QString &buton, QTime tinta)
{
    QTest::mouseClick(formular->findChild<QPushButton *>(buton), Qt::LeftButton);
    QDialog *ora = dialogDeschis(formular, u"alegeOra"_s);
    auto *camp = ora ? ora->findChild<QTimeEdit *>(u"ora"_s) : nullptr;
    // Covers both a picker that did not open and one without a time field.
    if (!camp)
        return false;
    camp->setFocus();
    const QTime de = camp->time();
    // The loop counts from the time read at the start, not from the field, and sends one key per
    // hour: from 7 to 12 it presses Up five times, from 23 to 7 Down sixteen times. It goes
    // straight from one hour to the other and does not pass midnight.
    for (int h = de.hour(); h != tinta.hour(); h += h < tinta.hour() ? 1 : -1)
        QTest::keyClick(camp, h < tinta.hour() ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(camp, Qt::Key_Tab);
    // The same for the minutes, once Tab has moved to their section: 0 to 30 takes thirty Up
    // presses. The count stays between 0 and 59, so no step wraps round the hour.
    for (int m = de.minute(); m != tinta.minute(); m += m < tinta.minute() ? 1 : -1)
        QTest::keyClick(camp, m < tinta.minute() ? Qt::Key_Up : Qt::Key_Down);
    // A key the field did not take shows up here, before a wrong time is confirmed.
    if (camp->time() != tinta)
        return false;
    QTest::mouseClick(ora->findChild<QAbstractButton *>(u"ok"_s), Qt::LeftButton);
    // The dialog may be deleted on closing or just hidden. The QPointer makes both count as
    // closed, and the wait gives up after five seconds.
    return QTest::qWaitFor([ora = QPointer<QDialog>(ora)] { return !ora || !ora->isVisible(); }, 5000);
}

} // namespace

// Paper printing over the stand-in: the options, the three kinds of book and their queries,
// the book staff with its form.
class TstCondicaPrintScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // The login comes first and the school years are loaded under its session. The tests rely
        // on year 5 being selected: it goes out with each saved person, and it is left out of the
        // years offered for copying.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    void init()
    {
        // A fault that a test injected but did not use up would otherwise answer a request of the
        // next test.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void optionsAndTheThreePrints()
    {
        // The book's sections come from the school's classes: a primary class of the main
        // structure with a timetable gives a third, ticked section beside the two of the seed.
        demo::DemoStore &store = m_demo.server.store();
        // A full copy of the store, put back by the guard on any way out of the function,
        // including the early return that a failed QVERIFY or QCOMPARE makes. The tests below
        // count on the seed without this extra class.
        const demo::DemoStore inainte = store;
        const auto restaureaza = qScopeGuard([&store, inainte] { store = inainte; });
        // The timetable is keyed by id_clasa_siiir, so the entry added below must use 5015 and not
        // the id_clasa 15. Structure 1 with this primary class gives the section "1:primar".
        demo::scoala::adaugaClase(store, QJsonArray{QJsonObject{{u"id_clasa"_s, 15}, {u"id_clasa_siiir"_s, 5015},
                                                                {u"id_an_scolar"_s, 5}, {u"denumire"_s, u"a III-a A"_s},
                                                                {u"nivel"_s, 1}, {u"id_structura"_s, 1}}});
        // Qt's JSON objects are values, so changing what value() returns does not reach the store.
        // The timetable is taken out, extended, put back into its document, and the document is
        // then stored again.
        QJsonObject orare = store.document(u"rapoarte_catalog"_s).value(u"orar"_s).toObject();
        orare.insert(u"5015"_s, QJsonObject{{u"1"_s, 4}, {u"2"_s, 4}});
        QJsonObject rc = store.document(u"rapoarte_catalog"_s);
        rc.insert(u"orar"_s, orare);
        store.setDocument(u"rapoarte_catalog"_s, rc);

        CondicaPrintScreen ecran(QDate(2025, 9, 1), QDate(2025, 9, 30));
        ecran.resize(900, 1400);
        ecran.show();
        // The options arrive after show(), so nothing on the page is checked until loading has
        // ended.
        QTRY_VERIFY(!ecran.stare().incarcare);
        QVERIFY(!ecran.stare().eroare);
        // Sections with a timetable start ticked; the one without warns in red.
        QCOMPARE(ecran.stare().sectiuniAlese, (QStringList{u"1:primar"_s, u"1:gimnazial"_s}));
        QCOMPARE(texte(&ecran, u"subtitluSectiune"_s).last(),
                 u"1 clasă • 0 cu orar în condică  —  fără orar, condica va ieși goală"_s);
        QVERIFY(texte(&ecran, u"neincadrate"_s).value(0).startsWith(u"Atenție: 7 formațiuni"_s));
        QVERIFY(texte(&ecran, u"neincadrate"_s).value(0).contains(u"(Cerc de șah, Cor, Robotică, Teatru, Dans popular, Fotbal)"_s));
        QCOMPARE(ecran.findChild<QLineEdit *>(u"director"_s)->text(), u"MARINESCU IOAN"_s);
        QCOMPARE(chipsPs(&ecran, u"Educatori"_s), QStringList{u"Structură · Structura Sat Nou  (1)"_s});
        // The person without a structure comes last.
        QCOMPARE(chipsPs(&ecran, u"Auxiliar"_s),
                 (QStringList{u"PJ · Școala Gimnazială Nr. 1 Demo  (2)"_s, u"(fără structură)  (1)"_s}));
        saveScreenshot(&ecran, u"condica_print"_s);

        // Teachers: "Bifează tot" takes the empty section too; the binding defaults travel.
        apasa(&ecran, u"bifeazaTot"_s);
        // Two sections were ticked at the start and the one without a timetable joins them, so the
        // button counts 3.
        QCOMPARE(butonPs(&ecran, u"genereazaCadre"_s)->text(), u"Generează (3)"_s);
        auto *peOre = ecran.findChild<QCheckBox *>(u"peOre"_s);
        // Clicked near the left edge, where the box itself is, because a click past the label of a
        // wide check box has no effect.
        QTest::mouseClick(peOre, Qt::LeftButton, {}, QPoint(8, peOre->height() / 2));
        QVERIFY(peOre->isChecked());
        apasa(&ecran, u"genereazaCadre"_s);
        // The request is read back only once the screen has stopped generating; before that the
        // record may still lack it.
        QTRY_VERIFY(!ecran.stare().genereaza);
        QUrlQuery q = ultimulPrintPs(m_demo.server);
        // Each section travels as structure code and level joined by a colon, and the sections are
        // joined by commas.
        QCOMPARE(q.queryItemValue(u"sectiuni"_s, QUrl::FullyDecoded), u"1:primar,1:gimnazial,2:primar"_s);
        QCOMPARE(q.queryItemValue(u"pix"_s, QUrl::FullyDecoded), u"1"_s);
        QCOMPARE(q.queryItemValue(u"vacanta_text"_s, QUrl::FullyDecoded), u"1"_s);
        QCOMPARE(q.queryItemValue(u"legare"_s, QUrl::FullyDecoded), u"30"_s);
        QCOMPARE(q.queryItemValue(u"fata_verso"_s, QUrl::FullyDecoded), u"1"_s);
        QCOMPARE(q.queryItemValue(u"director"_s, QUrl::FullyDecoded), u"MARINESCU IOAN"_s);
        QCOMPARE(q.queryItemValue(u"data_start"_s, QUrl::FullyDecoded), u"2025-09-01"_s);
        // One row per hour goes with every kind; the server decides what it means.
        QCOMPARE(q.queryItemValue(u"pe_ore"_s, QUrl::FullyDecoded), u"1"_s);
        for (const QString &cheie : {u"tip"_s, u"alfabetic"_s, u"structuri"_s})
            QVERIFY2(!q.hasQueryItem(cheie), qPrintable(cheie));
        // Pen signing off hides the holiday switch and drops both flags.
        ecran.findChild<QCheckBox *>(u"pix"_s)->setChecked(false);
        QVERIFY(!ecran.findChild<QCheckBox *>(u"vacantaText"_s)->isVisible());
        // The fifth entry of the binding list is the one sent as 40 below, while the untouched
        // list sent 30 above.
        ecran.findChild<QComboBox *>(u"legare"_s)->setCurrentIndex(4);
        ecran.findChild<QCheckBox *>(u"fataVerso"_s)->setChecked(false);
        apasa(&ecran, u"genereazaCadre"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        q = ultimulPrintPs(m_demo.server);
        QVERIFY(!q.hasQueryItem(u"pix"_s));
        QVERIFY(!q.hasQueryItem(u"vacanta_text"_s));
        QCOMPARE(q.queryItemValue(u"legare"_s, QUrl::FullyDecoded), u"40"_s);
        // Two-sided printing behaves unlike the pen flag: switched off, it is still sent, as 0,
        // and the key does not vanish from the query.
        QCOMPARE(q.queryItemValue(u"fata_verso"_s, QUrl::FullyDecoded), u"0"_s);

        // Educators.
        apasa(&ecran, u"genereazaEducatori"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        q = ultimulPrintPs(m_demo.server);
        QCOMPARE(q.queryItemValue(u"tip"_s, QUrl::FullyDecoded), u"educatori"_s);
        QCOMPARE(q.queryItemValue(u"structuri"_s, QUrl::FullyDecoded), u"2"_s);
        // The pen switch was turned off on the teachers' card just above, yet the educators' print
        // still carries 1, so the two cards do not share it.
        QCOMPARE(q.queryItemValue(u"pix"_s, QUrl::FullyDecoded), u"1"_s);
        QCOMPARE(q.queryItemValue(u"pe_ore"_s, QUrl::FullyDecoded), u"1"_s);
        QCOMPARE(q.queryItemValue(u"alfabetic"_s, QUrl::FullyDecoded), u"1"_s);
        // The three sections ticked on the teachers' card must not leak into a print that is
        // chosen by structure.
        QVERIFY(!q.hasQueryItem(u"sectiuni"_s));

        // Auxiliary: the alphabetical switch is shared with the educators' card; the empty code is sent.
        ecran.findChild<QCheckBox *>(u"alfabeticEducatori"_s)->setChecked(false);
        QVERIFY(!ecran.findChild<QCheckBox *>(u"alfabeticAuxiliar"_s)->isChecked());
        apasa(&ecran, u"genereazaAuxiliar"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        q = ultimulPrintPs(m_demo.server);
        QCOMPARE(q.queryItemValue(u"tip"_s, QUrl::FullyDecoded), u"auxiliar"_s);
        // Two codes joined by a comma: "1" for the school and an empty one for the people without
        // a structure. Trimming the trailing comma would drop those people from the print.
        QCOMPARE(q.queryItemValue(u"structuri"_s, QUrl::FullyDecoded), u"1,"_s);
        QCOMPARE(q.queryItemValue(u"pe_ore"_s, QUrl::FullyDecoded), u"1"_s);
        QVERIFY(!q.hasQueryItem(u"alfabetic"_s));

        // Deselecting every chip disables the card's button.
        for (QPushButton *b : ecran.findChildren<QPushButton *>(u"chipAuxiliar"_s))
            b->setChecked(false);
        // The count follows the chips as they are unticked, and at zero the button goes off, so an
        // empty list of structures cannot be sent from here.
        QCOMPARE(butonPs(&ecran, u"genereazaAuxiliar"_s)->text(), u"Generează (0)"_s);
        QVERIFY(!butonPs(&ecran, u"genereazaAuxiliar"_s)->isEnabled());

        // A refused print says the server's words and frees the buttons.
        m_demo.server.injectFault(QString(), fault(403, R"({"success":false,"message":"Nu."})"));
        apasa(&ecran, u"genereazaEducatori"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        QVERIFY(butonPs(&ecran, u"genereazaEducatori"_s)->isEnabled());
    }

    // A missing "director" key and an empty one are different things here, both in the server's
    // reply and in the print request. The test goes through the field empty with the key missing,
    // the field typed in, and the field empty with the key present but blank, and ends with a load
    // that fails.
    void directorKeyAndReload()
    {
        // No "director" in the reply and an empty field: no key; one typed survives a reload.
        m_demo.server.injectFault(u"print_optiuni"_s,
                                  fault(200, R"({"success":true,"data":{"combinatii":[{"cod_structura":"1","nivel":"primar","nr_clase":1,"nr_clase_cu_orar":1}]}})"));
        CondicaPrintScreen ecran(QDate(2025, 9, 1), QDate(2025, 9, 30));
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarcare);
        // No staff table: cards B and C say so and their buttons stay off.
        QCOMPARE(texte(&ecran, u"faraTabela"_s).value(0),
                 u"Tabela condica_personal nu există încă în baza județului — rulați _SQL_06_condica_personal.sql, apoi "
            u"reîncărcați."_s);
        QVERIFY(!butonPs(&ecran, u"personalEducatori"_s)->isEnabled());
        QVERIFY(!butonPs(&ecran, u"genereazaAuxiliar"_s)->isEnabled());
        // The single section in the injected reply has a timetable, so it starts ticked and the
        // button works without touching the page.
        apasa(&ecran, u"genereazaCadre"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        QVERIFY(!ultimulPrintPs(m_demo.server).hasQueryItem(u"director"_s));
        ecran.findChild<QLineEdit *>(u"director"_s)->setText(u"IONESCU DAN"_s);
        // The injected reply was used up by the first load, so this one gets the demo server's own
        // answer, whose director the test above saw as MARINESCU IOAN. The typed name must win
        // over it.
        awaitVoid(ecran._incarca());
        QCOMPARE(ecran.findChild<QLineEdit *>(u"director"_s)->text(), u"IONESCU DAN"_s);
        // A reply whose director is empty sends the key empty.
        m_demo.server.injectFault(u"print_optiuni"_s,
                                  fault(200, R"({"success":true,"data":{"director":"","combinatii":[{"cod_structura":"1","nivel":"primar","nr_clase_cu_orar":1}]}})"));
        // The field is emptied before the reload, since a name typed earlier survives one, as just
        // checked, and would be sent in place of the blank.
        ecran.findChild<QLineEdit *>(u"director"_s)->clear();
        awaitVoid(ecran._incarca());
        apasa(&ecran, u"genereazaCadre"_s);
        QTRY_VERIFY(!ecran.stare().genereaza);
        QVERIFY(ultimulPrintPs(m_demo.server).hasQueryItem(u"director"_s));
        QCOMPARE(ultimulPrintPs(m_demo.server).queryItemValue(u"director"_s, QUrl::FullyDecoded), QString());
        // A failed load replaces the body by the server's message.
        m_demo.server.injectFault(u"print_optiuni"_s, fault(500, R"({"success":false,"message":"Baza e oprită."})"));
        // The screen handles the 500 itself and turns it into text on the page; an exception let
        // out of the load would end the test here.
        awaitVoid(ecran._incarca());
        QCOMPARE(texte(&ecran, u"eroare"_s).value(0), u"Baza e oprită."_s);
    }

    // A confirmed period has to land in three places: the screen's state, the stored preferences
    // and the text of the button that opened the dialog.
    void periodIsStored()
    {
        CondicaPrintScreen ecran(QDate(2025, 9, 1), QDate(2025, 9, 30));
        ecran.show();
        QTRY_VERIFY(!ecran.stare().incarcare);
        apasa(&ecran, u"perioada"_s);
        auto *d = dialogDeschis<kit::DialogInterval>(&ecran, u"alegeInterval"_s);
        QVERIFY(d);
        // Both ends are set on the dialog's own fields, and the screen must not take them over
        // until "ok" is pressed.
        d->interval()->de()->setData(QDate(2025, 10, 1));
        d->interval()->pana()->setData(QDate(2025, 10, 31));
        apasa(d, u"ok"_s);
        // The dialog's result may reach the screen only after the event loop has run, so the new
        // start date is waited for. Once it is there, the stored period and the button text are
        // compared directly.
        QTRY_COMPARE(ecran.stare().dStart, QDate(2025, 10, 1));
        QCOMPARE(CondicaPrefs::getPerioada(), std::optional(CondicaPrefs::Perioada{QDate(2025, 10, 1), QDate(2025, 10, 31)}));
        QCOMPARE(butonPs(&ecran, u"perioada"_s)->text(), u"01.10.2025 – 31.10.2025"_s);
    }

    // One long scenario in which each step works on the list the step before left. It holds 4
    // people at first, 5 once the form is saved, 7 after two are copied from another year and 6
    // after the removal. persoane() holds the people of all the categories together, while each
    // tab counts its own, so the two numbers differ. Moving a step changes the counts of those
    // after it.
    void staffListAddLookupSuggestCopyRemove()
    {
        CondicaPersonalScreen ecran(u"educator"_s);
        ecran.resize(900, 700);
        ecran.show();
        QTRY_VERIFY(!ecran.persoane().isEmpty());
        QCOMPARE(ecran.tab()->tabText(0), u"Educatori (preșcolar) (1)"_s);
        QCOMPARE(ecran.tab()->tabText(2), u"Nedidactic (2)"_s);
        // The allocation button belongs to the educators' tab; on the nonteaching tab it is
        // hidden, as staffFormEditAndRefusals() checks.
        QVERIFY(butonPs(&ecran, u"dinIncadrare"_s)->isVisible());
        saveScreenshot(&ecran, u"condica_personal"_s);

        // A new educator: the name comes from the CNP, the time from the picker.
        QTest::mouseClick(butonPs(&ecran, u"adaugaPersoana"_s), Qt::LeftButton);
        // Held in a QPointer because the form may be deleted once it closes, and the waits further
        // down still look at it.
        QPointer<PersoanaDialog> d = dialogPersoanaPs(&ecran);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Adaugă — Educatori (preșcolar)"_s);
        // The order number is proposed as the next free place: one educator is listed, so the form
        // offers 2.
        QCOMPARE(d->findChild<QLineEdit *>(u"ordine"_s)->text(), u"2"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"activitate"_s)->text(), u"Activități instructiv-educative"_s);
        QCOMPARE(d->findChild<QComboBox *>(u"functie"_s)->currentIndex(), -1);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnp"_s), u"29104314001089"_s);   // the 14th is refused
        QCOMPARE(d->findChild<QLineEdit *>(u"cnp"_s)->text(), u"2910431400108"_s);
        // The name comes from a lookup that answers after the typing has ended, so it is waited
        // for and not compared at once.
        QTRY_COMPARE(d->findChild<QLineEdit *>(u"nume"_s)->text(), u"RADU IRINA"_s);
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);   // no title, no group
        // One press of "Salvează" marks both missing fields; the check does not stop at the first.
        QCOMPARE(texte(d, u"functieEroare"_s).value(0), u"Alegeți funcția din listă"_s);
        QCOMPARE(texte(d, u"grupaEroare"_s).value(0), u"Completați grupa"_s);
        auto *functie = d->findChild<QComboBox *>(u"functie"_s);
        const QString titlu = functie->itemText(0);
        QVERIFY(test_fixture::alegeInLista(functie, titlu));
        auto *structura = d->findChild<QComboBox *>(u"structura"_s);
        // The entry at index 1 carries the structure code "2", which is what the request must
        // hold: the code is sent, not the position or the label.
        QVERIFY(test_fixture::alegeInLista(structura, structura->itemText(1)));
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"grupa"_s), u"Grupa mică B"_s);
        // 08:00 is not later than the start the form already holds, so the next press of
        // "Salvează" is stopped by the form itself.
        QVERIFY(alegeOraPs(d, u"oraStop"_s, QTime(8, 0)));
        QTRY_COMPARE(butonPs(d, u"oraStop"_s)->text(), u"08:00"_s);
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);
        QCOMPARE(d->eroare(), u"Ora de sfârșit trebuie să fie după cea de început."_s);
        // last() gives a request with an empty action when none of that name was recorded, so this
        // shows that the form sent nothing.
        QVERIFY(m_demo.server.last(u"personal_salveaza"_s).action.isEmpty());
        QVERIFY(alegeOraPs(d, u"oraStop"_s, QTime(12, 30)));
        QTRY_COMPARE(butonPs(d, u"oraStop"_s)->text(), u"12:30"_s);
        // The days are numbered from Monday as 1. Monday to Friday start ticked, so with the fifth
        // taken off the request carries "1,2,3,4".
        QTest::mouseClick(butonPs(d, u"zi5"_s), Qt::LeftButton);   // Friday off
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);
        // The new person appears in the list only after the save and the refresh, so once the
        // count is 5 the request is sure to be recorded.
        QTRY_COMPARE(ecran.persoane().size(), 5);
        const QJsonObject trimis = m_demo.server.last(u"personal_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"zile"_s).toString(), u"1,2,3,4"_s);
        QCOMPARE(trimis.value(u"ora_stop"_s).toString(), u"12:30"_s);
        QCOMPARE(trimis.value(u"grupa"_s).toString(), u"Grupa mică B"_s);
        QCOMPARE(trimis.value(u"functie"_s).toString(), titlu);   // the form is gone by now
        QCOMPARE(trimis.value(u"cod_structura"_s).toString(), u"2"_s);
        QCOMPARE(trimis.value(u"id_an_scolar"_s).toInt(), 5);
        QCOMPARE(trimis.value(u"ordine"_s).toInt(), 2);
        QTRY_COMPARE(ecran.tab()->tabText(0), u"Educatori (preșcolar) (2)"_s);
        QVERIFY(texte(&ecran, u"snack"_s).contains(u"Salvat."_s));

        // From the allocation: the one already listed as an educator is not offered, the
        // auxiliary's CNP is. The entry is taken with the mouse.
        QTest::mouseClick(butonPs(&ecran, u"dinIncadrare"_s), Qt::LeftButton);
        auto *alege = dialogDeschis(&ecran, u"alegeEducator"_s);
        QVERIFY(alege);
        auto *lista = alege->findChild<QListWidget *>(u"alegeri"_s);
        QCOMPARE(lista->count(), 2);
        QCOMPARE(lista->item(0)->text(), u"PETRE ANDREEA"_s);
        // visualItemRect() gives coordinates of the viewport, so the click goes to the viewport
        // and not to the list widget around it.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
        d = dialogPersoanaPs(&ecran);
        QVERIFY(d);
        // The entry taken from the allocation fills in both the CNP and the name, though the list
        // showed just the name.
        QCOMPARE(d->findChild<QLineEdit *>(u"cnp"_s)->text(), u"2800417400088"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"nume"_s)->text(), u"PETRE ANDREEA"_s);
        QTest::mouseClick(butonPs(d, u"renunta"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        m_demo.server.clearRequests();

        // Copy from another year: the years other than the selected one are offered, and the
        // keyboard takes one.
        QTest::mouseClick(ecran.findChild<QToolButton *>(u"copiazaDinAn"_s), Qt::LeftButton);
        alege = dialogDeschis(&ecran, u"alegeAn"_s);
        QVERIFY(alege);
        lista = alege->findChild<QListWidget *>(u"alegeri"_s);
        QCOMPARE(lista->count(), 2);
        // The year is looked up by its text, so the test does not depend on the order in which the
        // years are offered.
        int an2024 = -1;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text() == u"2024/2025")
                an2024 = i;
        QVERIFY(an2024 >= 0);
        lista->setFocus();
        // Home fixes the starting row, then one Down per row leads to the year: at index 1 a
        // single press is enough.
        QTest::keyClick(lista, Qt::Key_Home);
        for (int i = 0; i < an2024; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        QTRY_COMPARE(ecran.persoane().size(), 7);
        // The request names the year by its id: 2024/2025 is 4, while the selected year is 5.
        QCOMPARE(m_demo.server.last(u"personal_copiaza_an"_s).json.toObject().value(u"din_an"_s).toInt(), 4);
        QVERIFY(texte(&ecran, u"snack"_s).contains(u"Copiate 2 persoane."_s));

        // Remove after the question, with the row's button.
        kit::ListaCarduri *l = ecran.lista();
        // The row is searched for by name, because the copied people may have moved it, and the
        // wait covers the list still being rebuilt.
        QTRY_VERIFY(lista_fixture::rand(l, u"RADU IRINA"_s) >= 0);
        QVERIFY(lista_fixture::apasaActiune(l, lista_fixture::rand(l, u"RADU IRINA"_s), u"scoate"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareScoate"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"RADU IRINA nu va mai apărea în condicile printate pentru acest an școlar."_s);
        apasa(box, u"confirma"_s);
        // The person goes only after the question is confirmed and the server has answered, which
        // brings the list from 7 to 6.
        QTRY_COMPARE(ecran.persoane().size(), 6);
        QVERIFY(lista_fixture::rand(l, u"RADU IRINA"_s) < 0);
    }

    // A refused removal and a refused copy keep the list.
    void staffListRefusals()
    {
        CondicaPersonalScreen ecran(u"educator"_s);
        ecran.resize(900, 700);
        ecran.show();
        kit::ListaCarduri *l = ecran.lista();
        // The people alone are not enough: the button is pressed on row 1, so the list must
        // already hold a heading and at least one person under it.
        QTRY_VERIFY(!ecran.persoane().isEmpty() && l->model()->rowCount() > 1);
        // The first load is itself a personal_lista request. It is cleared from the record so that
        // the check below can tell whether the refused removal caused another.
        m_demo.server.clearRequests();
        // Taken from the screen instead of written as a number, since the tests before this one
        // may have changed the stored people.
        const qsizetype inainte = ecran.persoane().size();
        const int primul = 1;   // the first person under the first heading
        // The refusal comes as status 200 with success false, and the copy below fails with status
        // 500. The screen must show the server's message for both.
        m_demo.server.injectFault(u"personal_sterge"_s, fault(200, R"({"success":false,"message":"Persoana are semnături."})"));
        QVERIFY(lista_fixture::apasaActiune(l, primul, u"scoate"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareScoate"_s);
        QVERIFY(box);
        apasa(box, u"confirma"_s);
        // The message is waited for first. The count below would also hold before the server had
        // answered, and would then prove nothing.
        QTRY_VERIFY(texte(&ecran, u"snack"_s).contains(u"Persoana are semnături."_s));
        QCOMPARE(ecran.persoane().size(), inainte);
        QVERIFY(m_demo.server.last(u"personal_lista"_s).action.isEmpty());

        m_demo.server.injectFault(u"personal_copiaza_an"_s, fault(500, R"({"message":"Copiere oprită."})"));
        QTest::mouseClick(ecran.findChild<QToolButton *>(u"copiazaDinAn"_s), Qt::LeftButton);
        auto *alege = dialogDeschis(&ecran, u"alegeAn"_s);
        QVERIFY(alege);
        auto *lista = alege->findChild<QListWidget *>(u"alegeri"_s);
        // Any year will do here, so the first one is taken: the copy is refused whatever its
        // source.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
        QTRY_VERIFY(texte(&ecran, u"snack"_s).contains(u"Copiere oprită."_s));
        QCOMPARE(ecran.persoane().size(), inainte);
    }

    // The staff cards stand under their structures' headings in the server's order; Tab, the
    // arrows, Enter and the menu key work the list; a failed load shows the server's message
    // and an empty tab its text.
    void staffListByStructureAndKeys()
    {
        CondicaPersonalScreen ecran(u"nedidactic"_s);
        ecran.resize(900, 700);
        ecran.show();
        // Tab and the arrow keys depend on keyboard focus, so the window must really be on screen
        // before they are sent.
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        kit::ListaCarduri *l = ecran.lista();
        // Headings and people share one run of rows: 0 and 2 are headings, 1 is STAN GHEORGHE and
        // 3 is MATEI RODICA. The row numbers used further down come from this order.
        QTRY_COMPARE(lista_fixture::titluri(l), (QStringList{u"PJ · Școala Gimnazială Nr. 1 Demo"_s, u"STAN GHEORGHE"_s,
                                                             u"(fără structură)"_s, u"MATEI RODICA"_s}));
        QVERIFY(l->model()->esteTitlu(0) && l->model()->esteTitlu(2) && !l->model()->esteTitlu(1));
        QVERIFY2(l->model()->rand(1).subtitlu.startsWith(u"Paznic  •  zile: "_s), qPrintable(l->model()->rand(1).subtitlu));
        QVERIFY(l->model()->rand(1).subtitlu.endsWith(u"  •  CNP 1960201400041"_s));
        QCOMPARE(l->model()->rand(1).insigna, u"2"_s);
        QCOMPARE(lista_fixture::actiuni(l, 3), (QStringList{u"modifica"_s, u"scoate"_s}));

        QVERIFY(lista_fixture::tabPana(ecran.tab(), l->vedere()));
        // Arriving with Tab makes the first person current, at row 1, and not the heading at row
        // 0.
        QCOMPARE(l->randCurent(), 1);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        QPointer<PersoanaDialog> d = dialogPersoanaPs(&ecran);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Modifică — Nedidactic"_s);
        QCOMPARE(d->findChild<QLineEdit *>(u"nume"_s)->text(), u"STAN GHEORGHE"_s);
        apasa(d, u"renunta"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        // The form took the focus while it was open, so it is given back to the list before the
        // next key.
        l->vedere()->setFocus();
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        // Down passes over the heading at row 2, so the current row goes from 1 straight to 3.
        QCOMPARE(l->randCurent(), 3);
        QVERIFY(lista_fixture::dinMeniu(l, 3, u"Scoate din condică"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareScoate"_s);
        QVERIFY(box);
        QVERIFY(box->text().startsWith(u"MATEI RODICA nu va mai apărea"_s));
        apasa(box, u"anuleaza"_s);
        QVERIFY(lista_fixture::apasaActiune(l, 1, u"modifica"_s));
        d = dialogPersoanaPs(&ecran);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLineEdit *>(u"nume"_s)->text(), u"STAN GHEORGHE"_s);
        apasa(d, u"renunta"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        // Nothing was recorded since init() emptied the record, so answering "anuleaza" sent no
        // removal.
        QCOMPARE(m_demo.server.last(u"personal_sterge"_s).action, QString());

        m_demo.server.injectFault(u"personal_lista"_s, fault(500, R"({"success":false,"message":"Baza e oprită."})"));
        ecran.findChild<QToolButton *>(u"reincarca"_s)->click();
        QTRY_COMPARE(texte(&ecran, u"eroare"_s).value(0), u"Baza e oprită."_s);
        // The text alone is not proof that the message is shown, as a hidden label can hold one
        // too.
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"eroare"_s)->isVisible());
        // After a failed load no person can be added. The button comes back below, where the load
        // succeeds with an empty list.
        QVERIFY(!butonPs(&ecran, u"adaugaPersoana"_s)->isVisible());

        m_demo.server.injectFault(u"personal_lista"_s,
                                  fault(200, R"({"success":true,"data":{"personal":[],"structuri":[],"functii":{}}})"));
        ecran.findChild<QToolButton *>(u"reincarca"_s)->click();
        QLabel *gol = nullptr;
        // The label is searched for again on each try, since it may not exist until the empty
        // reply is shown, and the null check comes before isVisible().
        QTRY_VERIFY((gol = l->findChild<QLabel *>(u"textGol"_s)) && gol->isVisible());
        QCOMPARE(gol->text(), u"Nicio persoană introdusă la „Nedidactic\".\nApăsați „Adaugă persoană\"."_s);
        QVERIFY(butonPs(&ecran, u"adaugaPersoana"_s)->isVisible());
    }

    // People of one structure come together under its heading even when the server lists
    // them among others, in the server's order, the structures in the order they first
    // appear; other categories only count in their tabs; each person keeps its own days.
    void staffListGroupsInterleavedStructures()
    {
        // The reply mixes the structures on purpose. Among the nonteaching staff UNU opens B, TREI
        // opens A and CINCI opens the group without a structure; PATRU then joins B and ȘASE joins
        // A. This gives headings at rows 0, 3 and 6, with people at 1, 2, 4, 5 and 7. B stands
        // first although "structuri" lists A first, so the order comes from the people. DOI is
        // auxiliary and must not open A earlier.
        m_demo.server.injectFault(u"personal_lista"_s, fault(200, R"({"success":true,"data":{
            "structuri":[{"cod":"A","statut":"PJ","denumire":"Școala A"},{"cod":"B","statut":"AR","denumire":"Grădinița B"}],
            "functii":{},
            "personal":[
              {"id":1,"categorie":"nedidactic","cod_structura":"B","nume_prenume":"UNU","functie":"Paznic","zile":"1,2,3,4,5","cnp":"1","ordine":"1"},
              {"id":2,"categorie":"auxiliar","cod_structura":"A","nume_prenume":"DOI","functie":"Secretar","zile":"1,2","cnp":"2","ordine":"1"},
              {"id":3,"categorie":"nedidactic","cod_structura":"A","nume_prenume":"TREI","functie":"Îngrijitor","zile":"1,3","cnp":"3","ordine":"2"},
              {"id":4,"categorie":"nedidactic","cod_structura":"B","nume_prenume":"PATRU","functie":"Fochist","zile":"1,2,3,4,5,6,7","cnp":"4","ordine":"3"},
              {"id":5,"categorie":"nedidactic","cod_structura":"","nume_prenume":"CINCI","functie":"Paznic","zile":"1,2,3,4,5","cnp":"5","ordine":"4"},
              {"id":6,"categorie":"nedidactic","cod_structura":"A","nume_prenume":"ȘASE","functie":"Paznic","zile":"1,3","cnp":"6","ordine":"5"}]}})"));
        CondicaPersonalScreen ecran(u"nedidactic"_s);
        ecran.resize(900, 700);
        ecran.show();
        kit::ListaCarduri *l = ecran.lista();
        // The heading starts with "PJ" for the structure whose statut is PJ and with "Structură"
        // for the one marked AR, while an empty code has a text of its own.
        QTRY_COMPARE(lista_fixture::titluri(l),
                     (QStringList{u"Structură · Grădinița B"_s, u"UNU"_s, u"PATRU"_s, u"PJ · Școala A"_s, u"TREI"_s,
                                  u"ȘASE"_s, u"(fără structură)"_s, u"CINCI"_s}));
        QCOMPARE(ecran.tab()->tabText(0), u"Educatori (preșcolar) (0)"_s);
        QCOMPARE(ecran.tab()->tabText(1), u"Didactic auxiliar (1)"_s);
        QCOMPARE(ecran.tab()->tabText(2), u"Nedidactic (5)"_s);
        // An unbroken run of days is shortened to its ends, so "1,2,3,4,5" reads L–V and all seven
        // read L–D. Days with a gap, such as "1,3", are written one by one as L Mi.
        QCOMPARE(l->model()->rand(1).subtitlu, u"Paznic  •  zile: L–V  •  CNP 1"_s);
        QCOMPARE(l->model()->rand(2).subtitlu, u"Fochist  •  zile: L–D  •  CNP 4"_s);
        QCOMPARE(l->model()->rand(4).subtitlu, u"Îngrijitor  •  zile: L Mi  •  CNP 3"_s);
        QCOMPARE(l->model()->rand(5).subtitlu, u"Paznic  •  zile: L Mi  •  CNP 6"_s);
        QCOMPARE(l->model()->rand(7).subtitlu, u"Paznic  •  zile: L–V  •  CNP 5"_s);
        // These are the rows of people; 0, 3 and 6 are headings and are left out.
        for (int rand : {1, 2, 4, 5, 7})
            QCOMPARE(lista_fixture::actiuni(l, rand), (QStringList{u"modifica"_s, u"scoate"_s}));

        // Another tab groups its own people.
        QTest::mouseClick(ecran.tab(), Qt::LeftButton, {}, ecran.tab()->tabRect(1).center());
        QTRY_COMPARE(lista_fixture::titluri(l), (QStringList{u"PJ · Școala A"_s, u"DOI"_s}));
        QCOMPARE(l->model()->rand(1).subtitlu, u"Secretar  •  zile: L Ma  •  CNP 2"_s);
    }

    void staffFormEditAndRefusals()
    {
        CondicaPersonalScreen ecran(u"nedidactic"_s);
        ecran.show();
        QTRY_VERIFY(!ecran.persoane().isEmpty());
        QCOMPARE(ecran._categorie(), u"nedidactic"_s);
        QVERIFY(!butonPs(&ecran, u"dinIncadrare"_s)->isVisible());
        // The person is kept as the server listed it, so that the id in the saved request can be
        // compared with the original one.
        QJsonObject paznic;
        for (const QJsonObject &p : ecran.persoane())
            if (p.value(u"nume_prenume"_s).toString() == u"STAN GHEORGHE")
                paznic = p;
        QVERIFY(!paznic.isEmpty());
        // A name typed already: the CNP asks nothing.
        kit::ListaCarduri *l = ecran.lista();
        QTRY_VERIFY(lista_fixture::rand(l, u"STAN GHEORGHE"_s) >= 0);
        QVERIFY(lista_fixture::apasaActiune(l, lista_fixture::rand(l, u"STAN GHEORGHE"_s), u"modifica"_s));
        QPointer<PersoanaDialog> d = dialogPersoanaPs(&ecran);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Modifică — Nedidactic"_s);
        // This person works all seven days, so Sunday must come up ticked and the save must send
        // the days from 1 to 7.
        QVERIFY(butonPs(d, u"zi7"_s)->isChecked());
        // A nonteaching person has no group, so the field is absent from the form and not just
        // hidden. The end of this test checks that its key is not sent either.
        QVERIFY(!d->findChild<QLineEdit *>(u"grupa"_s));
        // From here on the record holds just what this form sends, which the check for a lookup
        // further down relies on.
        m_demo.server.clearRequests();
        // An emptied CNP says so as soon as it is emptied.
        auto *cnp = d->findChild<QLineEdit *>(u"cnp"_s);
        auto *cnpEroare = d->findChild<QLabel *>(u"cnpEroare"_s);
        cnp->setFocus();
        cnp->selectAll();
        QTest::keyClick(cnp, Qt::Key_Backspace);
        QVERIFY(cnp->text().isEmpty());
        // isVisibleTo() asks whether the label would show together with its form, without
        // depending on whether the form's own window is on screen.
        QVERIFY(cnpEroare->isVisibleTo(d));
        QCOMPARE(cnpEroare->text(), u"CNP-ul are 13 cifre"_s);
        test_fixture::tasteaza(cnp, u"2910431400108"_s);
        QVERIFY(!cnpEroare->isVisibleTo(d));
        // A server refusal stays inside the form; while it waits "Salvează" keeps its text and turns a ring.
        m_demo.server.injectFault(u"personal_salveaza"_s, fault(422, R"({"success":false,"message":"CNP dublu."})", 300));
        auto *salveaza = butonPs(d, u"salveaza"_s);
        QTest::mouseClick(salveaza, Qt::LeftButton);
        // The ring is there only while the reply is pending, so it and the disabled buttons are
        // checked before the error text is waited for.
        QTRY_VERIFY(salveaza->findChild<QWidget *>(u"inelProgres"_s));
        QVERIFY(!salveaza->isEnabled());
        QVERIFY(!butonPs(d, u"renunta"_s)->isEnabled());
        QCOMPARE(salveaza->text(), u"Salvează"_s);
        QTRY_COMPARE(d->eroare(), u"CNP dublu."_s);
        // After the refusal the form must be ready for another try: the button works again and the
        // typed CNP is still in its field.
        QVERIFY(salveaza->isEnabled());
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QLineEdit *>(u"cnp"_s)->text(), u"2910431400108"_s);
        // The lookup would have left before the save: none was asked for.
        QVERIFY(m_demo.server.last(u"personal_sugestii"_s).action.isEmpty());
        // The injected refusal served the first save and is used up, so the same press now reaches
        // the demo server's own handler and the form closes.
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        const QJsonObject trimis = m_demo.server.last(u"personal_salveaza"_s).json.toObject();
        // The id goes back unchanged, so the save changes this person and does not add another.
        QCOMPARE(trimis.value(u"id"_s).toInt(), paznic.value(u"id"_s).toInt());
        QCOMPARE(trimis.value(u"zile"_s).toString(), u"1,2,3,4,5,6,7"_s);
        // The fields that this category lacks are left out altogether; an empty value under one of
        // these keys would fail the check as well.
        for (const QString &cheie : {u"grupa"_s, u"activitate"_s, u"ora_start"_s, u"ora_stop"_s})
            QVERIFY2(!trimis.contains(cheie), qPrintable(cheie));
        // Another unit's person is refused by the server and the message shown.
        try {
            // Called on the service directly, since the screen lists just this unit's people and
            // offers no button for such a removal. The refusal arrives as an exception, so
            // reaching the next line is a failure.
            awaitVoid(ApiService::instance().condicaSecPersonalSterge(90));
            QFAIL("no refusal");
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), u"Persoana nu aparține condicii unității dvs."_s);
        }
    }

    // A stored time no clock shows ("25:00") reads as it is, goes back as it is on "Salvează",
    // and gives way only to a time the user picks; the picker starts at the nearest it can show.
    void anOddStoredTimeIsKeptUntilPicked()
    {
        CondicaPersonalScreen ecran(u"educator"_s);
        ecran.show();
        QTRY_VERIFY(!ecran.persoane().isEmpty());
        // A copy of the person as first loaded. The reload below replaces the screen's list but
        // not this copy, which the guard needs for the original times.
        const QJsonObject educator = ecran.persoane().first();
        // Saves through the service, since the form's picker cannot produce such times. Everything
        // but the two times and the year is sent as it was read, so the rest of the person stays
        // the same.
        const auto salveazaCu = [&](const QString &start, const QString &stop) {
            QJsonObject p = educator;
            p.insert(u"ora_start"_s, start);
            p.insert(u"ora_stop"_s, stop);
            p.insert(u"id_an_scolar"_s, 5);
            awaitVoid(ApiService::instance().condicaSecPersonalSalveaza(5, JsonOrdonat(p)));
        };
        // Both times lie past midnight but keep their order, so the form's rule that the end must
        // follow the start still lets them through. The stop carries seconds as well, to see how
        // the form treats them.
        salveazaCu(u"25:00"_s, u"26:30:00"_s);
        // Puts the first times back however the test ends. The lambda works through references,
        // which is sound because the guard is declared after what it uses and so is destroyed
        // before it.
        const auto refacere = qScopeGuard([&] {
            salveazaCu(educator.value(u"ora_start"_s).toString(), educator.value(u"ora_stop"_s).toString());
        });
        // The screen had loaded before the odd times were stored, so it has to read the list
        // again.
        awaitVoid(ecran._incarca());
        const QString nume = educator.value(u"nume_prenume"_s).toString();
        kit::ListaCarduri *l = ecran.lista();
        QTRY_VERIFY(lista_fixture::rand(l, nume) >= 0);

        // The row is looked up on each call, because a save refreshes the list and may move it. A
        // null result means that the button could not be pressed or that no form opened.
        const auto deschide = [&]() -> PersoanaDialog * {
            return lista_fixture::apasaActiune(l, lista_fixture::rand(l, nume), u"modifica"_s) ? dialogPersoanaPs(&ecran)
                                                                                              : nullptr;
        };
        QPointer<PersoanaDialog> d = deschide();
        QVERIFY(d);
        QCOMPARE(butonPs(d, u"oraStart"_s)->text(), u"25:00"_s);
        // The seconds are cut from the text: "26:30:00" is shown as 26:30, and it is also sent
        // that way below.
        QCOMPARE(butonPs(d, u"oraStop"_s)->text(), u"26:30"_s);
        // The picker cannot show 25:00: it starts at 23:00, and "Renunță" leaves 25:00.
        QTest::mouseClick(butonPs(d, u"oraStart"_s), Qt::LeftButton);
        QDialog *ora = dialogDeschis(d, u"alegeOra"_s);
        QVERIFY(ora);
        // The hour is held at 23, the last one a clock has, and the minutes stay 00.
        QCOMPARE(ora->findChild<QTimeEdit *>(u"ora"_s)->time(), QTime(23, 0));
        QTest::mouseClick(ora->findChild<QAbstractButton *>(u"renunta"_s), Qt::LeftButton);
        // A closed picker may be deleted or just hidden, and either is accepted.
        QTRY_VERIFY(!d->findChild<QDialog *>(u"alegeOra"_s) || !d->findChild<QDialog *>(u"alegeOra"_s)->isVisible());
        QCOMPARE(butonPs(d, u"oraStart"_s)->text(), u"25:00"_s);
        // The setup above was itself a personal_salveaza request with 25:00 in it. Left in the
        // record, it could be taken for the one the form is about to send.
        m_demo.server.clearRequests();
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QJsonObject trimis = m_demo.server.last(u"personal_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"ora_start"_s).toString(), u"25:00"_s);
        QCOMPARE(trimis.value(u"ora_stop"_s).toString(), u"26:30"_s);

        // A picked start replaces only the start.
        QTRY_VERIFY(lista_fixture::rand(l, nume) >= 0);
        d = deschide();
        QVERIFY(d);
        // The picker opens at 23:00 again, as the stored start is still 25:00, so the helper goes
        // sixteen hours down and thirty minutes up.
        QVERIFY(alegeOraPs(d, u"oraStart"_s, QTime(7, 30)));
        QTRY_COMPARE(butonPs(d, u"oraStart"_s)->text(), u"07:30"_s);
        QTest::mouseClick(butonPs(d, u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        trimis = m_demo.server.last(u"personal_salveaza"_s).json.toObject();
        QCOMPARE(trimis.value(u"ora_start"_s).toString(), u"07:30"_s);
        // The stop was not picked, so it goes out as the form read it, even though no clock shows
        // 26:30.
        QCOMPARE(trimis.value(u"ora_stop"_s).toString(), u"26:30"_s);
    }
};

// Supplies main(). As the Q_OBJECT class stands in a .cpp file, its moc output has to be included
// after it for the test to link.
QTEST_MAIN(TstCondicaPrintScreen)
#include "tst_condica_print_screen.moc"
