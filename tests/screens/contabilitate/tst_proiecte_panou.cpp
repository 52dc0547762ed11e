/*
 * Checks the register's panel through the widgets a user touches, against the demo server. A case
 * opens a new panel with deschide(), chooses a unit by its id, and acts on buttons and dialogs
 * found by object name. It then waits for the status line or the busy flag to change before it
 * looks at the body sent, the request count and the rows. A reload redraws rows, so widgets are
 * mostly looked up again after a change and not kept. Injected faults supply the refusals and slow
 * answers, and init() clears them and puts the register back.
 */
#include "contabilitate_fixture.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "support/demo_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/loc_focus.h"
#include "widgets/text_crescator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

namespace {

// Takes the shown labels whatever their name, for texts that have no object name of their own to
// ask for; texteVizibile() is the narrower search.
QStringList etichetePanou(QWidget *w)
{
    // Without this, labels of rows already replaced but not yet deleted would be read along with
    // the new ones.
    asteaptaRedesenareContabilitate();
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w->window()))
            out.append(l->text());
    return out;
}

// Keeps the box's order, so a comparison also covers where the empty choice stands.
QStringList itemiPanou(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    return out;
}

// The nomenclatures' cards as they read on screen: row by row, left to right.
QStringList ordineListe(QWidget *tab)
{
    // Lets the redraw finish before positions are read; replaced cards would otherwise be listed
    // beside the new ones.
    asteaptaRedesenareContabilitate();
    QList<QWidget *> carduri;
    // The cards are told apart by the "lista_" prefix. findChildren() follows the object tree,
    // which says nothing about places on screen, hence the sort below.
    for (QWidget *w : tab->findChildren<QWidget *>())
        if (w->objectName().startsWith(u"lista_"_s) && w->isVisibleTo(tab->window()))
            carduri.append(w);
    // Positions are mapped to the tab because a widget's own position is relative to its parent,
    // and cards under different parents could not be compared by it.
    const auto loc = [tab](const QWidget *w) { return w->mapTo(tab, QPoint(0, 0)); };
    // Compares the top edge first, then the left one: cards at (0, 0), (400, 0) and (0, 300), as x
    // and y, stay in that order. Cards of one row must share exactly the same top.
    std::sort(carduri.begin(), carduri.end(), [&loc](const QWidget *a, const QWidget *b) {
        return std::pair(loc(a).y(), loc(a).x()) < std::pair(loc(b).y(), loc(b).x());
    });
    QStringList out;
    // Cuts the six characters of "lista_", so "lista_fond" gives "fond".
    for (const QWidget *w : std::as_const(carduri))
        out.append(w->objectName().mid(6));
    return out;
}

} // namespace

// The register's tabs against the stand-in: units, projects and contracts with their dialogs,
// the nomenclatures, the busy flags, the status lines and the kept selection.
class TstProiectePanou : public QObject
{
    Q_OBJECT
    ContabilitateFixture m_f;
    // Owned by the class so that cleanup() can destroy the panel after a case that stopped at a
    // failed check.
    std::unique_ptr<ProiectePanou> m_panou;

    // Returns once the register has loaded and the units tab exists, so cases may use unitati()
    // straight away. The pointer stays owned by m_panou.
    ProiectePanou *deschide()
    {
        m_panou = std::make_unique<ProiectePanou>();
        m_panou->resize(1300, 850);
        m_panou->show();
        // On failure QTRY_VERIFY leaves with a plain return, which a function returning a pointer
        // does not allow; the lambda takes that return. After a timeout the case is marked failed,
        // but the panel is still handed back.
        [&] { QTRY_VERIFY(m_panou->registru() && m_panou->unitati()); }();
        return m_panou.get();
    }
    // Asked of the panel at each use because the tab can be replaced: a failed load leaves it null
    // until a retry succeeds.
    _UnitatiProiecte *unitati() { return m_panou->unitati(); }
    // Chooses a unit by a click on its row, as a user does. The row is found by id, since row
    // numbers shift with the search and with added units. A failed check here returns from this
    // helper, not from the calling case.
    void alege(int idUnitSc)
    {
        const int rand = unitati()->lista()->model()->randCuId(idUnitSc);
        QVERIFY(rand >= 0);
        lista_fixture::clic(unitati()->lista(), rand);
        QCOMPARE(unitati()->stare().ales, std::optional<int>(idUnitSc));
    }
    // Looked up anew at each call, because the pane may have been redrawn since the last one.
    QWidget *unitateDetaliu() { return vizibil<QWidget>(unitati(), u"detaliuUnitate"_s); }
    // The caller checks for null when the dialog may not have opened. The title, error and buttons
    // are then read through the common save dialog type.
    kit::DialogSalvare *dialog(const QString &nume) { return dialogDeschis<kit::DialogSalvare>(m_panou.get(), nume); }
    // Gives the last status line shown in the units tab, with its leading sign, or an empty string
    // when there is none. That makes it usable inside QTRY_COMPARE while the answer is still on
    // its way.
    QString mesajUnitate()
    {
        const QStringList m = texteVizibile(unitati(), u"mesajLinie"_s);
        return m.isEmpty() ? QString() : m.constLast();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_f.intra()); }
    // Cases add, rename and delete in the register, so their ids and counts hold only when each
    // starts from the one saved at sign-in.
    void init() { m_f.reia(); }
    void cleanup() { m_panou.reset(); }

    // By keys: Tab from the search reaches the units, the arrows and Enter open one, and the
    // opened unit stays the list's row after a reload.
    void aUnitByKeys()
    {
        deschide();
        kit::ListaCarduri *l = unitati()->lista();
        // Two rows are the least needed: the arrow below moves from row 0 to row 1.
        QTRY_VERIFY(l->model()->rowCount() > 1);
        QVERIFY(lista_fixture::tabPana(unitati()->cautare(), l->vedere()));
        l->setRandCurent(0);
        QTest::keyClick(l->vedere(), Qt::Key_Down);
        // The id is read before Enter, so the check compares the opened unit with the row the
        // arrow reached and not with a fixed id.
        const int id = l->model()->rand(1).id.toInt();
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        QCOMPARE(unitati()->stare().ales, std::optional<int>(id));
        QVERIFY(unitateDetaliu());
        // Filtering and clearing fills the list twice. The current row has to be found again by
        // the unit's id, since its number may have changed in between.
        unitati()->cautare()->setText(u"a"_s);
        unitati()->cautare()->clear();
        QCOMPARE(l->randCurent(), l->model()->randCuId(id));
    }

    // Reads the starting register as it is drawn: summary, row texts, search, and which deletes
    // are held back and why. Nothing is saved here.
    void theUnitsListTheirCountsAndTheSummary()
    {
        ProiectePanou *p = deschide();
        QCOMPARE(p->taburi()->tabText(0), u"Unități și proiecte"_s);
        QCOMPARE(p->taburi()->tabText(1), u"Situații trimise de unități"_s);
        QCOMPARE(p->taburi()->tabText(2), u"Nomenclatoare"_s);
        QCOMPARE(texteVizibile(unitati(), u"sumarUnitati"_s), QStringList{u"4 unități cu proiecte · 3 proiecte · 3 contracte"_s});
        QVERIFY(texteVizibile(unitati(), u"faraUnitate"_s).contains(u"Alegeți o unitate din listă sau adăugați una nouă."_s));
        const QStringList linii = lista_fixture::subtitluri(unitati()->lista());
        // The invalid unit has no project: it must read "0 proiecte", and no row may give an
        // invalid unit one project.
        QVERIFY(!linii.contains(u"1 proiect · 0 contracte · invalidă"_s));
        QVERIFY(linii.contains(u"0 proiecte · 0 contracte · invalidă"_s));
        QVERIFY(linii.contains(u"2 proiecte · 3 contracte"_s));
        // The search lowers the case, folds nothing, and leaves the summary as it was.
        unitati()->cautare()->setText(u"DEMO ȘOIMUȘ"_s);
        // The capitals still find one unit. The same name typed as "soimus" finds none, because s
        // and ș stay different letters.
        QCOMPARE(unitati()->lista()->model()->rowCount(), 1);
        unitati()->cautare()->setText(u"soimus"_s);
        QCOMPARE(unitati()->lista()->model()->rowCount(), 0);
        QCOMPARE(texteVizibile(unitati(), u"sumarUnitati"_s), QStringList{u"4 unități cu proiecte · 3 proiecte · 3 contracte"_s});
        // A chosen unit stays shown while the search hides it.
        unitati()->cautare()->clear();
        // Chosen while the list is unfiltered, since a row hidden by the search could not be
        // clicked.
        alege(501);
        unitati()->cautare()->setText(u"zzz"_s);
        QCOMPARE(texteVizibile(unitati(), u"numeUnitate"_s), QStringList{u"Școala Gimnazială Demo Nr. 1"_s});
        // A unit with projects may only be made invalid; a contract with amounts only too.
        auto *scoate = vizibil<QPushButton>(unitati(), u"pro_unitate_scoate"_s);
        QVERIFY(!scoate->isEnabled());
        QCOMPARE(scoate->toolTip(), u"Unitatea are proiecte: se poate doar face invalidă."_s);
        // The contract's own widget is found first and its button inside it, as the button's name
        // repeats in the other contracts.
        auto *contract = vizibil<QWidget>(unitati(), u"contract_101"_s);
        QVERIFY(!vizibil<QToolButton>(contract, u"stergeContract"_s)->isEnabled());
        QCOMPARE(vizibil<QToolButton>(contract, u"stergeContract"_s)->toolTip(),
                 u"Unitatea a introdus sume pe acest contract: se poate doar face invalid."_s);
        QVERIFY(etichetePanou(contract).contains(u"are sume introduse"_s));
        // "are_sume": true is not set.
        auto *flagAdevarat = vizibil<QWidget>(unitati(), u"contract_103"_s);
        // The flag of contract 103 is a JSON true, which does not count as amounts entered: the
        // delete stays open and the label is absent, the reverse of contract 101.
        QVERIFY(vizibil<QToolButton>(flagAdevarat, u"stergeContract"_s)->isEnabled());
        QVERIFY(!etichetePanou(flagAdevarat).contains(u"are sume introduse"_s));
        QVERIFY(etichetePanou(flagAdevarat).contains(u"invalid"_s));
        // A fund missing from its list gives no part; the agency that is no longer valid still shows.
        QCOMPARE(texteVizibile(flagAdevarat, u"linieContract"_s), QStringList{});
        // Contract 102 has its parts joined in one label, while 103 above draws no such label at
        // all instead of an empty one.
        QCOMPARE(texteVizibile(vizibil<QWidget>(unitati(), u"contract_102"_s), u"linieContract"_s),
                 QStringList{u"Fond: Fonduri europene demo · Coordonator: Ministerul Dezvoltării (demo) · Agenție: Agenția veche demo"_s});
        auto *proiect = vizibil<QWidget>(unitati(), u"proiect_11"_s);
        // Project 11 holds contract 102, so it cannot be deleted.
        QVERIFY(!vizibil<QToolButton>(proiect, u"stergeProiect"_s)->isEnabled());
        QVERIFY(etichetePanou(proiect).contains(u"01.09.2023 – 31.08.2025"_s));
        saveScreenshot(p, u"contabilitate_unitate"_s);
    }

    // Adds a unit through the dialog, by keys, then takes it out again. The new unit must be the
    // chosen one without a click in the list.
    void aNewUnitIsChosenAtOnceAndShownAfterTheReload()
    {
        ProiectePanou *p = deschide();
        test_fixture::apasa(unitati(), u"pro_unitate_noua"_s);
        auto *d = dialogDeschis<_DialogUnitate>(p, u"dialogUnitate"_s);
        QVERIFY(d);
        QPushButton *adauga = vizibil<QPushButton>(d, u"adaugaUnitatea"_s);
        // Nothing is chosen yet, and without a choice there is no id to send.
        QVERIFY(!adauga->isEnabled());
        kit::ListaCarduri *lista = d->lista();
        d->cautare()->setText(u"nu există"_s);
        QCOMPARE(lista->model()->rowCount(), 0);
        QCOMPARE(texteVizibile(d, u"textGol"_s), QStringList{u"Nicio unitate nu corespunde căutării."_s});
        d->cautare()->setText(u"colegiul"_s);
        QTRY_COMPARE(lista_fixture::titluri(lista), QStringList{u"Colegiul Național Demo"_s});
        // The row's icon carries the choice: unchecked until Enter, checked after it.
        QCOMPARE(lista->model()->rand(0).icon, u"radio_button_unchecked"_s);
        // Chosen by keys: Tab from the search to the list, Enter on its row.
        QVERIFY(lista_fixture::tabPana(d->cautare(), lista->vedere()));
        lista->setRandCurent(0);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_COMPARE(lista->model()->rand(0).icon, u"radio_button_checked"_s);
        QVERIFY(adauga->isEnabled());
        // The choice outlives a search that hides it.
        d->cautare()->setText(u"liceul"_s);
        QTRY_VERIFY(adauga->isEnabled());
        // Unit 505 is kept by id and not by row, so it stays chosen while "liceul" filters its row
        // out.
        QCOMPARE(*d->ales(), 505);
        adauga->click();
        QTRY_COMPARE(mesajUnitate(), u"✓ Unitatea a fost adăugată în lista de proiecte. Adăugați proiectul ei."_s);
        // The whole body is compared with what the shared builder makes for 505, so an extra or a
        // missing key fails as well.
        QCOMPARE(m_f.demo.server.last(u"contabilitate_proiecte_unitate_salveaza"_s).json.toObject(),
                 contabilitate::corpUnitateNoua(505));
        QCOMPARE(unitati()->stare().ales, std::optional<int>(505));
        QCOMPARE(texteVizibile(unitati(), u"numeUnitate"_s), QStringList{u"Colegiul Național Demo"_s});
        QVERIFY(texteVizibile(unitati(), u"faraProiecte"_s).contains(u"Unitatea nu are încă proiecte."_s));
        // It has no project: it may leave the list again.
        test_fixture::apasa(unitati(), u"pro_unitate_scoate"_s);
        // Checks the question's text and answers yes in one step; an empty text would mean that no
        // question was open.
        QCOMPARE(raspundeContabilitate(p, true), u"Scoateți „Colegiul Național Demo” din lista unităților cu proiecte?"_s);
        // The line belongs to the chosen unit's pane, which has gone with it.
        QTRY_COMPARE(unitati()->stare().mesaj ? unitati()->stare().mesaj->text : QString(),
                     u"Unitatea a fost scoasă din listă."_s);
        QVERIFY(texteVizibile(unitati(), u"faraUnitate"_s).contains(u"Alegeți o unitate din listă sau adăugați una nouă."_s));
    }

    // Takes one dialog through two refusals of its own, one from the server and a save that
    // succeeds, without closing it in between.
    void theProjectDialogKeepsWhatWasTypedUntilTheSaveSucceeds()
    {
        deschide();
        alege(503);
        test_fixture::apasa(unitati(), u"pro_proiect_nou"_s);
        // A guarded pointer, because the dialog may be deleted once its save succeeds; the check
        // near the end can then still ask about it.
        QPointer<kit::DialogSalvare> d = dialog(u"dialogProiect"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Proiect nou"_s);
        QVERIFY(vizibil<QCheckBox>(d, u"pro_valid"_s)->isChecked());
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Scrieți denumirea proiectului."_s);
        auto *denumire = vizibil<kit::TextCrescator>(d, u"pro_denumire"_s);
        QTest::keyClicks(denumire, u"Gradina de legume"_s);
        // The first key typed clears the error here, unlike in the nomenclature's dialog, where it
        // stays until the next save.
        QCOMPARE(d->eroare(), QString());
        // The date fields are taken by position: 0 is the start and 1 the stop. 2 March as start
        // and 1 March as stop is the smallest wrong order.
        QVERIFY(alegeZiContabilitate(d, 0, QDate(2025, 3, 2)));
        QVERIFY(alegeZiContabilitate(d, 1, QDate(2025, 3, 1)));
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Data stop este înaintea datei de start."_s);
        // Both refusals so far came from the dialog's own checks, so nothing has reached the
        // server.
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte_proiect_salveaza"_s), 0);
        saveScreenshot(d, u"contabilitate_proiect_data_stop"_s);
        // The server's refusal stays inside the dialog with the input.
        QVERIFY(alegeZiContabilitate(d, 1, QDate(2026, 6, 30)));
        // The dates are now in order, so this save passes the dialog's checks and meets the
        // server's refusal instead.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_proiect_salveaza"_s,
                                    fault(200, R"({"success":false,"message":"Există deja un proiect cu acest nume."})"));
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Există deja un proiect cu acest nume."_s);
        QVERIFY(d->isVisible());
        QCOMPARE(denumire->text(), u"Gradina de legume"_s);
        // The refusal belongs to the dialog alone: the tab behind it shows no line, and its busy
        // flag is down again so that a second save can start.
        QCOMPARE(mesajUnitate(), QString());
        QVERIFY(!unitati()->stare().ocupat);
        m_f.demo.server.clearFaults();
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(mesajUnitate(), u"✓ Proiectul a fost adăugat. Adăugați contractul de finanțare."_s);
        // Either end is accepted, deleted or merely hidden, since deletion may come after the
        // status line.
        QTRY_VERIFY(!d || !d->isVisible());
        const QJsonObject corp = m_f.demo.server.last(u"contabilitate_proiecte_proiect_salveaza"_s).json.toObject();
        // The days typed as dd.MM.yyyy are sent as yyyy-MM-dd.
        QCOMPARE(corp.value(u"data_start"_s).toString(), u"2025-03-02"_s);
        QCOMPARE(corp.value(u"data_stop"_s).toString(), u"2026-06-30"_s);
        QCOMPARE(corp.value(u"id_unit_sc"_s).toInt(), 503);
        // Id 0 asks for a new project; an edit sends the id of the record instead.
        QCOMPARE(corp.value(u"id"_s).toInt(), 0);
        // The selection is kept across the reload.
        QCOMPARE(unitati()->stare().ales, std::optional<int>(503));
        // The pane is looked up again, because the reload has redrawn it with the new project.
        QVERIFY(etichetePanou(unitateDetaliu()).contains(u"Gradina de legume"_s));
        QVERIFY(etichetePanou(unitateDetaliu()).contains(u"02.03.2025 – 30.06.2026"_s));
    }

    // A project's date field: what it shows of the stored text and what the form receives as
    // the user types or clears it (a half-typed day is handed on as nothing).
    void aProjectDateFieldHandsOnDaysAsStored_data()
    {
        // Each row gives the stored text, what the field shows for it, what is typed, and the
        // values the form receives, in order. For the first row, 2025-03-02 shows as 02.03.2025;
        // typing 15.09.2026 hands on an empty text, then 2026-09-15.
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QString>("arata");
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QStringList>("primite");
        // Typing begins by emptying the field, which hands on no date.
        QTest::newRow("a stored day, retyped") << u"2025-03-02"_s << u"02.03.2025"_s << u"15.09.2026"_s
                                               << QStringList{QString(), u"2026-09-15"_s};
        // Only the emptying is handed on. "15.09" is no complete day, so the form is left without
        // a date and does not keep the old one.
        QTest::newRow("a stored day, half retyped") << u"2025-03-02"_s << u"02.03.2025"_s << u"15.09"_s
                                                    << QStringList{QString()};
        // The field starts empty, so emptying it changes nothing and the list of received values
        // stays empty.
        QTest::newRow("no day, a half-typed one") << QString() << QString() << u"15.09"_s << QStringList{};
        // A complete day, but past the field's upper limit, so it is held back like a half-typed
        // one.
        QTest::newRow("a day outside the limits") << QString() << QString() << u"01.01.2041"_s << QStringList{};
        // Nothing is typed in this row: it checks that such a text is shown as stored and can be
        // cleared.
        QTest::newRow("a text that is no day stays") << u"în curs"_s << u"în curs"_s << QString() << QStringList{};
    }
    void aProjectDateFieldHandsOnDaysAsStored()
    {
        QFETCH(QString, stocat);
        QFETCH(QString, arata);
        QFETCH(QString, tastat);
        QFETCH(QStringList, primite);
        // Declared before the host widget so that it outlives the field, whose callback keeps a
        // reference to it.
        QStringList trimise;
        QWidget gazda;
        // The host is the field's parent and deletes it at the end of the row.
        auto *camp = new _CampData(u"Data start"_s, stocat, [&trimise](const QString &t) { trimise.append(t); }, &gazda);
        gazda.show();
        QLineEdit *text = camp->camp()->camp();
        QCOMPARE(text->text(), arata);
        if (!tastat.isEmpty()) {
            test_fixture::tasteaza(text, tastat);
            // Typed key by key, only a complete day inside the limits is handed on.
            QCOMPARE(trimise, primite);
            // The field's own text agrees with the last value handed on. Where none was, it still
            // gives the stored text, even though something else stands in the input.
            QCOMPARE(camp->text(), primite.isEmpty() ? stocat : primite.constLast());
        }
        // "Fără dată" empties the field and the form's date.
        if (!text->text().isEmpty()) {
            // In rows that have handed on nothing so far, this click has to hand on the empty text
            // itself, or the last check would have no value to read.
            QTest::mouseClick(vizibil<QToolButton>(camp, u"faraData"_s), Qt::LeftButton);
            QCOMPARE(camp->text(), QString());
            QCOMPARE(trimise.constLast(), QString());
        }
    }

    // Watches the tab during one slow save and again after it: what changes the units is held,
    // what only reads or belongs to another tab is not.
    void theBusyFlagHoldsEveryChangeOfTheUnitsTab()
    {
        ProiectePanou *p = deschide();
        alege(501);
        // The answer is held back so that the flag stays up long enough for the controls to be
        // looked at.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_unitate_salveaza"_s,
                                    fault(200, R"({"success":true,"data":{"id":1}})", 600));
        vizibil<QCheckBox>(unitati(), u"pro_unitate_valid"_s)->click();
        QTRY_VERIFY(unitati()->stare().ocupat);
        QVERIFY(vizibil<QProgressBar>(unitati(), u"ocupat"_s));
        // One button of each kind is checked, and the failure message carries its name, since the
        // line number would be the same for them all.
        for (const QString &nume : {u"pro_unitate_noua"_s, u"pro_proiect_nou"_s, u"contractNou"_s, u"modificaProiect"_s})
            QVERIFY2(!unitati()->findChild<QAbstractButton *>(nume)->isEnabled(), qPrintable(nume));
        QVERIFY(!vizibil<QAbstractButton>(unitati(), u"modificaContract"_s)->isEnabled());
        QVERIFY(!vizibil<QCheckBox>(unitati(), u"pro_unitate_valid"_s)->isEnabled());
        // The search and the nomenclatures stay usable.
        QVERIFY(unitati()->cautare()->isEnabled());
        // The nomenclatures keep a busy state of their own, so a save in the units tab does not
        // hold them.
        QVERIFY(p->nomenclatoare()->findChild<QToolButton *>(u"nom_nou_fond"_s)->isEnabled());
        QTRY_VERIFY(!unitati()->stare().ocupat);
        // The save names the unit by its record's id, 1, and not by the 501 under which the list
        // knows it.
        QCOMPARE(m_f.demo.server.last(u"contabilitate_proiecte_unitate_salveaza"_s).json.toObject(),
                 contabilitate::corpUnitateValid(1, false));
        QCOMPARE(mesajUnitate(), u"✓ Unitatea este acum invalidă (proiectele ei rămân)."_s);
        QVERIFY(vizibil<QAbstractButton>(unitati(), u"pro_proiect_nou"_s)->isEnabled());
    }

    // With no dialog open to hold the error, a refused delete has to report in the tab's own
    // status line.
    void aRefusedChangeOutsideADialogShowsInTheStatusLine()
    {
        ProiectePanou *p = deschide();
        alege(502);
        m_f.demo.server.injectFault(u"contabilitate_proiecte_proiect_sterge"_s,
                                    fault(200, R"({"success":false,"message":"Exception: Proiectul are sume."})"));
        test_fixture::apasa(unitateDetaliu(), u"stergeProiect"_s);
        QCOMPARE(raspundeContabilitate(p, true), u"Ștergeți proiectul „Proiect invalid demo”?"_s);
        // The server's "Exception: " is cut and the warning sign put before the rest.
        QTRY_COMPARE(mesajUnitate(), u"⚠ Proiectul are sume."_s);
        // Still the one load from opening: a refused change has nothing new to fetch.
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 1);
        // Declining asks nothing of the server.
        m_f.demo.server.clearFaults();
        test_fixture::apasa(unitateDetaliu(), u"stergeProiect"_s);
        raspundeContabilitate(p, false);
        // Waits until the client is idle, so that a delete sent in spite of the refusal would be
        // in the count below. The one counted is the refused attempt from before.
        QVERIFY(test_fixture::clientInactiv(m_f.demo.server));
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte_proiect_sterge"_s), 1);
    }

    // Opening and saving a contract must not lose a choice the lists would no longer offer.
    // Contract 102 has an agency that is no longer valid, and contract 103 a fund id with no
    // entry.
    void aContractKeepsAnInvalidChoiceAndAnUnknownId()
    {
        ProiectePanou *p = deschide();
        alege(501);
        vizibil<QToolButton>(vizibil<QWidget>(unitati(), u"contract_102"_s), u"modificaContract"_s)->click();
        kit::DialogSalvare *d = dialog(u"dialogContract"_s);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), u"Modifică contractul de finanțare"_s);
        auto *agent = vizibil<QComboBox>(d, u"pro_agent"_s);
        // The empty choice comes first, then the valid agency, then the invalid one, which is
        // present only because this contract uses it.
        QCOMPARE(itemiPanou(agent), (QStringList{u"— necompletat —"_s, u"ISJ Demo"_s, u"Agenția veche demo"_s}));
        QCOMPARE(agent->currentText(), u"Agenția veche demo"_s);
        // Other invalid entries are not offered.
        QVERIFY(!itemiPanou(vizibil<QComboBox>(d, u"pro_fond"_s)).contains(u"Buget local demo"_s));
        QVERIFY(!itemiPanou(vizibil<QComboBox>(d, u"pro_coordonator"_s)).contains(u"Coordonator vechi demo"_s));
        QCOMPARE(vizibil<QComboBox>(d, u"pro_acord"_s)->currentIndex(), 0);
        saveScreenshot(d, u"contabilitate_contract"_s);
        // Saved untouched, so the body must repeat what was stored: agency 2, and 0 for the
        // agreement left on the empty choice.
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(mesajUnitate(), u"✓ Contractul de finanțare a fost salvat."_s);
        QJsonObject corp = m_f.demo.server.last(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"agent"_s).toInt(), 2);
        QCOMPARE(corp.value(u"acord"_s).toInt(), 0);
        QCOMPARE(corp.value(u"id"_s).toInt(), 102);
        QCOMPARE(corp.value(u"id_denumire_proiect"_s).toInt(), 11);

        // A fund id found in no entry opens on nothing and goes back unchanged.
        vizibil<QToolButton>(vizibil<QWidget>(unitati(), u"contract_103"_s), u"modificaContract"_s)->click();
        // The earlier pointer belonged to the dialog closed by the first save and is replaced
        // before it is used again.
        d = dialog(u"dialogContract"_s);
        // Index 0 is the empty choice. Although the box shows nothing chosen, the stored id 99 is
        // sent back below, because the user did not touch it.
        QCOMPARE(vizibil<QComboBox>(d, u"pro_fond"_s)->currentIndex(), 0);
        auto *nr = vizibil<QLineEdit>(d, u"pro_contract"_s);
        nr->clear();
        // Spaces alone count as an empty number.
        QTest::keyClicks(nr, u"   "_s);
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Scrieți numărul contractului de finanțare."_s);
        // Typed after the three spaces already there, with one more at the end; the body below
        // carries "CF-103 bis", trimmed on both sides.
        QTest::keyClicks(nr, u"CF-103 bis "_s);
        QCOMPARE(d->eroare(), QString());
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(mesajUnitate(), u"✓ Contractul de finanțare a fost salvat."_s);
        corp = m_f.demo.server.last(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject();
        QCOMPARE(corp.value(u"fond"_s).toInt(), 99);
        QCOMPARE(corp.value(u"contract"_s).toString(), u"CF-103 bis"_s);
        // Contract 103 was invalid and stays so: saving other fields does not make it valid again.
        QCOMPARE(corp.value(u"valid"_s).toInt(), 0);
        Q_UNUSED(p);
    }

    // Fills in only the number, the one thing the dialog asks for, and checks what the rest is
    // sent as.
    void aNewContractWithNothingChosenSendsZeros()
    {
        deschide();
        alege(502);
        test_fixture::apasa(unitateDetaliu(), u"contractNou"_s);
        kit::DialogSalvare *d = dialog(u"dialogContract"_s);
        QCOMPARE(d->windowTitle(), u"Contract de finanțare nou"_s);
        QTest::keyClicks(vizibil<QLineEdit>(d, u"pro_contract"_s), u"CF-NOU"_s);
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_COMPARE(mesajUnitate(), u"✓ Contractul de finanțare a fost adăugat."_s);
        const QJsonObject corp = m_f.demo.server.last(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject();
        // A missing key would read as -1, so the zeros must really be in the body. Going through
        // alegeri() covers a choice added to that list later.
        for (const contabilitate::Alegere &a : contabilitate::alegeri())
            QCOMPARE(corp.value(a.cheie).toInt(-1), 0);
        // The contract is tied to project 21, the one whose button opened the dialog; the user
        // does not choose it there.
        QCOMPARE(corp.value(u"id_denumire_proiect"_s).toInt(), 21);
        QCOMPARE(corp.value(u"valid"_s).toInt(), 1);
        // The project now has a contract: its delete is gone.
        QVERIFY(!vizibil<QToolButton>(unitateDetaliu(), u"stergeProiect"_s)->isEnabled());
    }

    // Follows one status line from list to list: a rename puts it under the funds, a new component
    // moves it away.
    void valuesAreRenamedAndTheirStatusStaysUnderTheirList()
    {
        ProiectePanou *p = deschide();
        QVERIFY(test_fixture::apasaTab(p->taburi()->tabBar(), 2));
        _Nomenclatoare *n = p->nomenclatoare();
        // The lists in the order the server wrote them, not their keys' alphabetical one.
        const QStringList ordine{u"fond"_s, u"agent"_s, u"acord"_s, u"componenta"_s, u"reforma"_s};
        // Compared on screen positions, so the order seen by the user is what counts; it is
        // checked again after the reloads.
        QTRY_COMPARE(ordineListe(n), ordine);
        QVERIFY(texteVizibile(n, u"folosire"_s).contains(u"în 4 contracte"_s));
        QVERIFY(texteVizibile(n, u"folosire"_s).contains(u"nefolosită · invalidă"_s));
        // Looked up inside its own list, since value ids are numbered per list and the name
        // "valoare_1" may appear in more than one.
        auto *folosita = vizibil<QWidget>(vizibil<QWidget>(n, u"lista_fond"_s), u"valoare_1"_s);
        QVERIFY(!vizibil<QToolButton>(folosita, u"stergeValoare"_s)->isEnabled());
        QCOMPARE(vizibil<QToolButton>(folosita, u"stergeValoare"_s)->toolTip(),
                 u"Folosită în contracte: nu se poate șterge."_s);
        // Rename a used value and make it invalid.
        vizibil<QToolButton>(folosita, u"modificaValoare"_s)->click();
        kit::DialogSalvare *d = dialog(u"dialogNomenclator"_s);
        QCOMPARE(d->windowTitle(), u"Fonduri de finanțare"_s);
        auto *denumire = vizibil<QLineEdit>(d, u"nom_denumire"_s);
        QCOMPARE(denumire->maxLength(), 145);
        // Spaces alone are refused here too, before any request.
        denumire->setText(u"  "_s);
        test_fixture::apasa(d, u"nom_salveaza"_s);
        QTRY_COMPARE(d->eroare(), u"Scrieți denumirea."_s);
        denumire->setText(u"PNRR redenumit"_s);
        // Typing leaves the error shown.
        QCOMPARE(d->eroare(), u"Scrieți denumirea."_s);
        vizibil<QCheckBox>(d, u"nom_valid"_s)->setChecked(false);
        test_fixture::apasa(d, u"nom_salveaza"_s);
        // Waits for a message that is also a success; the message is null until the answer
        // arrives.
        QTRY_VERIFY(n->mesaj() && n->mesaj()->succes);
        QCOMPARE(n->mesaj()->zona, u"fond"_s);
        QCOMPARE(n->mesaj()->text, u"Valoarea a fost salvată."_s);
        // The message names its list in zona, and the line is drawn under that list alone.
        QCOMPARE(texteVizibile(vizibil<QWidget>(n, u"lista_fond"_s), u"mesajLinie"_s).size(), 1);
        QVERIFY(texteVizibile(vizibil<QWidget>(n, u"lista_agent"_s), u"mesajLinie"_s).isEmpty());
        // The row is fetched again, as the reload has redrawn the list and the pointer taken
        // before it may be dead.
        folosita = vizibil<QWidget>(vizibil<QWidget>(n, u"lista_fond"_s), u"valoare_1"_s);
        QCOMPARE(texteVizibile(folosita, u"numeValoare"_s), QStringList{u"PNRR redenumit"_s});
        // One contract is put into words and not into a number, and the line gains the mark of the
        // value just made invalid.
        QCOMPARE(texteVizibile(folosita, u"folosire"_s), QStringList{u"într-un contract · invalidă"_s});

        // A list without validity has no check box, and a new value goes valid.
        test_fixture::apasa(n, u"nom_nou_componenta"_s);
        d = dialog(u"dialogNomenclator"_s);
        // With no box to read, the validity has to come from a default: the body below carries
        // valid 1.
        QVERIFY(!vizibil<QCheckBox>(d, u"nom_valid"_s));
        vizibil<QLineEdit>(d, u"nom_denumire"_s)->setText(u"C7 demo"_s);
        test_fixture::apasa(d, u"nom_salveaza"_s);
        QTRY_COMPARE(n->mesaj() ? n->mesaj()->zona : QString(), u"componenta"_s);
        // Compared whole, so sending anything beyond these four keys would fail; id 0 marks a new
        // value.
        QCOMPARE(m_f.demo.server.last(u"contabilitate_proiecte_nomenclator_salveaza"_s).json.toObject(),
                 QJsonObject({{u"denumire"_s, u"C7 demo"_s}, {u"valid"_s, 1}, {u"lista"_s, u"componenta"_s}, {u"id"_s, 0}}));
        // The status line moved to the other list; the reloaded lists kept their order.
        QVERIFY(texteVizibile(vizibil<QWidget>(n, u"lista_fond"_s), u"mesajLinie"_s).isEmpty());
        QCOMPARE(ordineListe(n), ordine);
        saveScreenshot(p, u"contabilitate_nomenclatoare"_s);
    }

    // The bar and the message belong to one list, but the hold covers the others as well.
    void aRefusedDeleteShowsUnderItsListAndHoldsEveryList()
    {
        ProiectePanou *p = deschide();
        p->taburi()->setCurrentIndex(2);
        _Nomenclatoare *n = p->nomenclatoare();
        // The slow refusal leaves time to see the busy state before it ends.
        m_f.demo.server.injectFault(u"contabilitate_proiecte_nomenclator_sterge"_s,
                                    fault(200, R"({"success":false,"message":"Valoarea este folosită."})", 400));
        vizibil<QWidget>(vizibil<QWidget>(n, u"lista_fond"_s), u"valoare_3"_s)
            ->findChild<QToolButton *>(u"stergeValoare"_s)->click();
        QCOMPARE(raspundeContabilitate(p, true), u"Ștergeți „Buget local demo”?"_s);
        // The busy state is the key of the list being changed, or nothing when idle; it decides
        // where the bar is drawn.
        QTRY_COMPARE(n->ocupata(), std::optional<QString>(u"fond"_s));
        QVERIFY(vizibil<QProgressBar>(vizibil<QWidget>(n, u"lista_fond"_s), u"ocupat"_s));
        QVERIFY(!vizibil<QProgressBar>(vizibil<QWidget>(n, u"lista_agent"_s), u"ocupat"_s));
        // A button of another list is held too, although no bar shows there.
        QVERIFY(!vizibil<QToolButton>(n, u"nom_nou_agent"_s)->isEnabled());
        QTRY_VERIFY(!n->ocupata());
        QCOMPARE(texteVizibile(vizibil<QWidget>(n, u"lista_fond"_s), u"mesajLinie"_s),
                 QStringList{u"⚠ Valoarea este folosită."_s});
        // A refused delete leaves the register as it was, so it is not loaded again.
        QCOMPARE(m_f.cereri(u"contabilitate_proiecte"_s), 1);
        QVERIFY(vizibil<QToolButton>(n, u"nom_nou_agent"_s)->isEnabled());
    }

    // Esc on a project's or a value's dialog asks while its form differs from what it opened
    // with (a date cleared counts); the contract's dialog, which discards on any close, never
    // asks.
    void theDialogsAskOnEscWhenTheirFormChanged_data()
    {
        // The change is empty for none, "nume" to type into the name or number, or "data" to clear
        // the first date field. The flag tells whether Esc must ask.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<bool>("intreaba");
        QTest::newRow("project, untouched") << u"dialogProiect"_s << QString() << false;
        QTest::newRow("project, its name typed") << u"dialogProiect"_s << u"nume"_s << true;
        QTest::newRow("project, its start date cleared") << u"dialogProiect"_s << u"data"_s << true;
        QTest::newRow("value, its name typed") << u"dialogNomenclator"_s << u"nume"_s << true;
        // The same typing that makes the other two dialogs ask closes this one at once.
        QTest::newRow("contract, its number typed") << u"dialogContract"_s << u"nume"_s << false;
    }
    // Opens the dialog named by the row, makes the row's change and presses Esc. Where a question
    // is due, it is first answered with staying, then with saving.
    void theDialogsAskOnEscWhenTheirFormChanged()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, schimbare);
        QFETCH(bool, intreaba);
        ProiectePanou *p = deschide();
        // The field that receives both the typing and Esc, whichever dialog is open.
        QWidget *camp = nullptr;
        QPointer<kit::DialogSalvare> d;
        if (dialog == u"dialogNomenclator") {
            p->taburi()->setCurrentIndex(2);
            test_fixture::apasa(p->nomenclatoare(), u"nom_nou_fond"_s);
            // Needs this-> because the fetched column of the same name hides the helper.
            d = this->dialog(dialog);
            QVERIFY(d);
            camp = vizibil<QLineEdit>(d, u"nom_denumire"_s);
        } else {
            alege(501);
            QWidget *proiect = vizibil<QWidget>(unitateDetaliu(), u"proiect_11"_s);
            QVERIFY(proiect);
            if (dialog == u"dialogProiect")
                vizibil<QAbstractButton>(proiect, u"modificaProiect"_s)->click();
            else
                vizibil<QAbstractButton>(proiect, u"contractNou"_s)->click();
            d = this->dialog(dialog);
            QVERIFY(d);
            // The two fields have unrelated types, so one is cast to QWidget to give the
            // conditional a common type.
            camp = dialog == u"dialogProiect" ? static_cast<QWidget *>(vizibil<kit::TextCrescator>(d, u"pro_denumire"_s))
                                              : vizibil<QLineEdit>(d, u"pro_contract"_s);
        }
        QVERIFY(camp);
        // The untouched row matches neither branch and goes straight to Esc.
        if (schimbare == u"nume")
            QTest::keyClicks(camp, u" nou"_s);
        else if (schimbare == u"data")
            QTest::mouseClick(vizibil<QToolButton>(d, u"faraData"_s), Qt::LeftButton);
        QTest::keyClick(camp, Qt::Key_Escape);
        if (!intreaba) {
            // The dialog may already be deleted on closing, which is why it is held in a guarded
            // pointer.
            QTRY_VERIFY(!d || !d->isVisible());
            QVERIFY(!test_fixture::intrebarePlecare());
            return;
        }
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        // Staying keeps the dialog and its changed form, so the next Esc has to ask again.
        QVERIFY(d && d->isVisible());
        // "Salvează" in the question is the dialog's own.
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        // Exactly one save: the first answer sent nothing, and the second sent the form once.
        QCOMPARE(m_f.cereri(dialog == u"dialogProiect" ? u"contabilitate_proiecte_proiect_salveaza"_s
                                                       : u"contabilitate_proiecte_nomenclator_salveaza"_s),
                 1);
    }

    // After a change made through a dialog, the focus is back on the control that opened it,
    // never on a delete beside it: Space there asks nothing.
    void theFocusAfterAChangeIsNeverOnADelete()
    {
        deschide();
        alege(501);
        // Project 12 is taken by id because its edit button must be recognised again after the
        // rows have been redrawn.
        QWidget *proiect = vizibil<QWidget>(unitateDetaliu(), u"proiect_12"_s);
        // A mouse click and not click(), so that the button receives the press and release a user
        // would send.
        QTest::mouseClick(vizibil<QAbstractButton>(proiect, u"modificaProiect"_s), Qt::LeftButton);
        QPointer<kit::DialogSalvare> d = dialog(u"dialogProiect"_s);
        QVERIFY(d);
        QTest::keyClicks(vizibil<kit::TextCrescator>(d, u"pro_denumire"_s), u" 2"_s);
        test_fixture::apasa(d, u"pro_salveaza"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        // The dialog closes before the tab is done, and the focus can settle only once the
        // controls are enabled again.
        QTRY_VERIFY(!unitati()->stare().ocupat);
        // Asks the window and not the application, so the answer does not depend on the test
        // window being the active one.
        const auto focus = [this] { return m_panou->window()->focusWidget(); };
        // The button that opened the dialog may be gone with its old row. The control is therefore
        // known by its locFocus key, made of the action and the project's id, and asked for anew
        // at each try.
        QTRY_VERIFY(focus() && focus()->property("locFocus") == u"modificaProiect-12"_s && focus()->isVisible());
        QVERIFY(!kit::distructiv(focus()));
        // Shows that distructiv() does recognise the delete beside it; otherwise the check above
        // could pass for any control.
        QVERIFY(kit::distructiv(vizibil<QToolButton>(vizibil<QWidget>(unitateDetaliu(), u"proiect_12"_s), u"stergeProiect"_s)));
    }

    // Gives the units tab a choice and a search text first, so that there is something to lose
    // when it is rebuilt.
    void aFailedLoadShowsItsRetryAndStartsTheTabsAfresh()
    {
        ProiectePanou *p = deschide();
        alege(501);
        unitati()->cautare()->setText(u"școala"_s);
        // Set after the first load, and on the load alone: the change below goes through and only
        // the reload behind it fails.
        m_f.demo.server.injectFault(u"contabilitate_proiecte"_s,
                                    fault(200, R"({"success":false,"message":"Exception: Registrul nu se poate citi."})"));
        // A failed reload after a successful change replaces tabs 1 and 3.
        vizibil<QCheckBox>(unitati(), u"pro_unitate_valid"_s)->click();
        QTRY_VERIFY(p->eroare());
        QCOMPARE(*p->eroare(), u"Registrul nu se poate citi."_s);
        // The units tab itself is gone, not just hidden, and helpers that go through unitati()
        // must not be used until the retry succeeds.
        QTRY_VERIFY(!p->unitati());
        // One button for each of the two tabs replaced.
        QCOMPARE(p->findChildren<QPushButton *>(u"reincearcaRegistru"_s).size(), 2);
        // The situations are not touched.
        QVERIFY(p->situatii());
        m_f.demo.server.clearFaults();
        // The visible one is pressed; a single retry loads the register for both tabs.
        vizibil<QPushButton>(p, u"reincearcaRegistru"_s)->click();
        QTRY_VERIFY(p->unitati() && !p->eroare());
        // The search text, the chosen unit and the message are all empty, since the retry built a
        // new tab instead of bringing the old one back.
        QCOMPARE(unitati()->stare().cautare, QString());
        QVERIFY(!unitati()->stare().ales);
        QVERIFY(!unitati()->stare().mesaj);
    }
};

// A main() for this class alone, with the application object its widgets need.
QTEST_MAIN(TstProiectePanou)
#include "tst_proiecte_panou.moc"
