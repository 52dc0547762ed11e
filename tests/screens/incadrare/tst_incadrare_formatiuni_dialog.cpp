/*
 * Drives the formations dialog against a demo server and checks both sides of it: what the widgets
 * show and which requests went out with which bodies. The usual path is to open the dialog through
 * deschide(), wait until gata() holds, act on widgets found by object name, then compare the
 * list's rows, stare(), the texts gathered in m_mesaje and the last recorded request. The server's
 * document and m_mesaje are shared by the tests, so init() puts them back before each one. Replies
 * that are late, refused or broken are injected ahead of the action that triggers the request they
 * are meant for.
 */
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "incadrare_fixture.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/widget_fixture.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using test_fixture::fault;

namespace {

// Gives the badge texts of one formation's row, in the order they are drawn. The row is looked up
// by id, because its index changes with the list's contents.
QStringList eticheteRand(incadrare_ui::DialogFormatiuni *dialog, int id)
{
    const int rand = dialog->lista()->model()->randCuId(id);
    // An absent row gives a marker instead of an empty list, so a comparison fails with a readable
    // value and is not mistaken for a row without badges.
    if (rand < 0)
        return {u"<lipsă>"_s};
    QStringList out;
    for (const kit::InsignaCard &i : dialog->lista()->model()->rand(rand).insigne)
        out.append(i.text);
    return out;
}

// Looks the id up afresh on every call, which makes it fit to be polled by QTRY_VERIFY while a
// reload is replacing the rows.
bool areRand(incadrare_ui::DialogFormatiuni *dialog, int id)
{
    return dialog->lista()->model()->randCuId(id) >= 0;
}

// Whether the formation's row offers this button.
bool areButon(incadrare_ui::DialogFormatiuni *dialog, int id, const QString &cheie)
{
    // The index is tested first, so the row's actions are not asked for with -1 when the formation
    // is missing.
    const int rand = dialog->lista()->model()->randCuId(id);
    return rand >= 0 && lista_fixture::actiuni(dialog->lista(), rand).contains(cheie);
}

// A click on the row's button, once the list takes clicks again.
void apasaRand(incadrare_ui::DialogFormatiuni *dialog, int id, const QString &cheie)
{
    // On failure these macros return from this helper only. The failure is recorded, but the
    // calling test goes on with its next statement.
    QTRY_VERIFY(dialog->lista()->isEnabled());
    // The row index is worked out after the wait, since a reload that ends meanwhile may have
    // moved the row.
    QVERIFY(lista_fixture::apasaActiune(dialog->lista(), dialog->lista()->model()->randCuId(id), cheie));
}

// The formations' ids in the list's order, and in the dialog's state.
QList<int> iduriLista(incadrare_ui::DialogFormatiuni *dialog)
{
    // Reads the ids from the model behind the list widget, so it tells what is drawn and not what
    // the dialog believes it has loaded.
    QList<int> out;
    for (const kit::RandCard &r : dialog->lista()->model()->randuri())
        out.append(r.id.toInt());
    return out;
}

// The counterpart of iduriLista(), read from the dialog's state. Comparing the two catches a list
// left over from another load than the one the state came from, in content or in order.
QList<int> iduriStare(const incadrare_ui::DialogFormatiuni &dialog)
{
    QList<int> out;
    for (const QJsonObject &f : dialog.stare().formatiuni)
        out.append(f.value(u"id_formatiune"_s).toInt());
    return out;
}

} // namespace

// Qt Test runs initTestCase() once and init() before every test, or before every row of a
// data-driven one. A slot whose name ends in _data supplies the rows for the test named before
// that suffix.
class TstIncadrareFormatiuniDialog : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The server's document as it stood after login. Tests delete, link and add formations, so
    // init() writes this copy back.
    QJsonObject m_initial;
    // Texts of the dialog's mesaj signal in the order they came. Tests often compare the whole
    // list, so an unexpected extra message fails them too.
    QStringList m_mesaje;

    // Opens the dialog for school year 5, the value the sources request must later carry. The
    // caller owns the result, and the dialog goes away with the unique_ptr at the end of the test.
    std::unique_ptr<incadrare_ui::DialogFormatiuni> deschide(bool editabil = true)
    {
        auto d = std::make_unique<incadrare_ui::DialogFormatiuni>(5, editabil);
        // Connected before the dialog is shown, so that no message can be missed. The signal's
        // second argument is dropped.
        connect(d.get(), &incadrare_ui::DialogFormatiuni::mesaj, this,
                [this](const QString &t, quint32) { m_mesaje.append(t); });
        d->show();
        return d;
    }
    // True when neither a load nor a write is under way. It says nothing about success, so tests
    // look at eroare separately, and it is often paired with areRand() or areButon() to wait for
    // the widgets as well.
    static bool gata(const incadrare_ui::DialogFormatiuni &d) { return !d.stare().incarcare && !d.stare().ocupat; }

    // Replaces one top-level key and keeps the rest of the document. It must be called before
    // deschide() to affect the first load, and its effect lasts until the next init().
    void seteazaDoc(const QString &cheie, const QJsonValue &valoare)
    {
        QJsonObject doc = m_demo.server.store().document(u"incadrare"_s);
        doc.insert(cheie, valoare);
        m_demo.server.store().setDocument(u"incadrare"_s, doc);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Everything else needs the session opened here. The snapshot on the next line comes after
        // it and before any test has changed the document.
        QVERIFY(incadrare_test::intraCaSecretar());
        m_initial = m_demo.server.store().document(u"incadrare"_s);
    }
    void init()
    {
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        // Tests that expect an exact count, such as one formatiuni_leaga request, rely on the
        // record starting empty.
        m_demo.server.clearRequests();
        // A fault that an earlier test injected but did not use up would otherwise answer a
        // request of the next one.
        m_demo.server.clearFaults();
        m_mesaje.clear();
    }

    // The demo data gives 7 formations by default and 8 once the inactive ones are asked for.
    void listWithStateLabelsAndBanner()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d));
        QCOMPARE(d->stare().formatiuni.size(), 7);
        QCOMPARE(d->findChild<QLabel *>(u"contor"_s)->text(), u"7"_s);
        // With the box unticked the parameter is left out altogether; ticking it later sends the
        // value 1.
        QVERIFY(!m_demo.server.last(u"formatiuni_lista"_s).query.hasQueryItem(u"inclusiv_inactive"_s));
        QCOMPARE(m_demo.server.last(u"formatiuni_surse"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QTRY_VERIFY(d->findChild<QLabel *>(u"textNelegate"_s));
        // The banner adds up the unlinked rows of all the formations; formation 4 alone accounts
        // for 5 of these 9, as its badge shows below.
        QVERIFY(d->findChild<QLabel *>(u"textNelegate"_s)->text().startsWith(u"9 rânduri de încadrare poartă"_s));
        QCOMPARE(eticheteRand(d.get(), 5), QStringList{u"1 în încadrare"_s});
        QCOMPARE(eticheteRand(d.get(), 4), QStringList{u"5 nelegate"_s});
        // One row can carry several badges, and their order is part of what is checked.
        QCOMPARE(eticheteRand(d.get(), 6), (QStringList{u"nefolosită"_s, u"promovată"_s}));
        QCOMPARE(d->lista()->model()->rand(d->lista()->model()->randCuId(7)).subtitlu, u"anul 9 · teoretică · real"_s);
        incadrare_test::poza(d.get(), u"incadrare_formatiuni"_s);
        // A QPointer turns null when its widget is destroyed. If the reload rebuilt the bar, the
        // later comparison would set the new widget against null and fail, whereas a raw pointer
        // might match a reused address.
        const QPointer<QWidget> bara = d->findChild<QWidget *>(u"baraSurse"_s);
        const QPointer<QWidget> banner = d->findChild<QWidget *>(u"bannerNelegate"_s);
        QVERIFY(bara && banner);

        d->findChild<QCheckBox *>(u"inactive"_s)->setChecked(true);
        QTRY_COMPARE(d->stare().formatiuni.size(), 8);
        QCOMPARE(m_demo.server.last(u"formatiuni_lista"_s).query.queryItemValue(u"inclusiv_inactive"_s), u"1"_s);
        // The state and the list's rows are waited for separately, as the size of the one does not
        // prove that the other has been filled.
        QTRY_VERIFY(areRand(d.get(), 8));
        QCOMPARE(eticheteRand(d.get(), 8), (QStringList{u"nefolosită"_s, u"inactivă"_s}));
        // A reload with the same sources keeps the header's bar and banner, the count brought up to date.
        QCOMPARE(d->findChildren<QWidget *>(u"baraSurse"_s).size(), 1);
        QCOMPARE(d->findChildren<QWidget *>(u"bannerNelegate"_s).size(), 1);
        QCOMPARE(d->findChild<QWidget *>(u"baraSurse"_s), bara.data());
        QCOMPARE(d->findChild<QWidget *>(u"bannerNelegate"_s), banner.data());
        // The expected number is computed from the new state, so the check holds whatever the
        // inactive formation adds to the total.
        QVERIFY(d->findChild<QLabel *>(u"textNelegate"_s)->text().startsWith(
            QString::number(incadrare::totalNelegate(d->stare().formatiuni)) + u" rânduri"_s));
    }

    void tabGoesThroughTheSourcesThenTheBanner()
    {
        // The sources' bar is built before the reply: Tab still goes through its buttons as they
        // read, then the banner's, then the dialog's own.
        auto d = deschide();
        // Key events and focusWidget() depend on the window being active, so the test waits for
        // that before it sends any Tab.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTRY_VERIFY(gata(*d) && d->findChild<QPushButton *>(u"leaga"_s));
        // Starting from the close button makes the next Tab wrap round to the beginning of the
        // chain, so one full turn is recorded.
        d->findChild<QPushButton *>(u"inchide"_s)->setFocus();
        QStringList butoane;
        // On the first pass the list is empty and value(-1) gives an empty string, so the loop
        // starts. It ends when focus is back on the close button, and the limit of 12 keeps a
        // broken chain from looping forever.
        for (int i = 0; i < 12 && butoane.value(butoane.size() - 1) != u"inchide"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Other stops, such as a check box or the list, are passed over; only push buttons are
            // recorded.
            if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget()))
                butoane.append(b->objectName());
        }
        // The name preia appears twice because two sources offer a take-over button in the demo
        // data.
        QCOMPARE(butoane, (QStringList{u"preia"_s, u"preia"_s, u"leaga"_s, u"formatiuneNoua"_s, u"inchide"_s}));
    }

    // With editabil false the ways to change data are hidden, missing from the rows or disabled,
    // while reading a plan and showing the inactive formations still work.
    void readOnlyOffersOnlyReading()
    {
        auto d = deschide(false);
        QTRY_VERIFY(gata(*d) && areRand(d.get(), 1));
        QVERIFY(!d->findChild<QPushButton *>(u"formatiuneNoua"_s)->isVisible());
        QVERIFY(!areButon(d.get(), 1, u"modifica"_s));
        QVERIFY(!areButon(d.get(), 1, u"sterge"_s));
        QVERIFY(areButon(d.get(), 1, u"planCadru"_s));
        QVERIFY(d->lista()->isEnabled());
        QVERIFY(!d->findChild<QPushButton *>(u"leaga"_s)->isEnabled());
        for (QPushButton *b : d->findChildren<QPushButton *>(u"preia"_s))
            QVERIFY(!b->isEnabled());
        QVERIFY(d->findChild<QCheckBox *>(u"inactive"_s)->isEnabled());
    }

    // Takes one dialog through a new formation, an edit, a cancelled edit and a deletion. The
    // steps build on each other: m_mesaje grows from one to the next, and the edit expects the
    // list as the first save left it.
    void addEditAndDelete()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d));
        QTest::mouseClick(d->findChild<QPushButton *>(u"formatiuneNoua"_s), Qt::LeftButton);
        auto *e = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(d.get(), u"dialogFormatiuneEdit"_s);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), u"Formaţiune nouă"_s);
        // The title stands inside the dialog too, where no window frame draws it.
        const QList<QLabel *> etichete = e->findChildren<QLabel *>();
        QVERIFY(std::any_of(etichete.begin(), etichete.end(),
                            [e](QLabel *l) { return l->isVisible() && l->text() == e->windowTitle(); }));
        auto *previzualizare = e->findChild<QLabel *>(u"previzualizare"_s);
        QCOMPARE(previzualizare->text(), u"Denumirea completă apare aici (se scrie identic în încadrare)."_s);
        // Saving stays off while the form is empty; the two fields typed below are enough to
        // switch it on.
        QVERIFY(!e->findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
        QTest::keyClicks(e->camp(u"tip_formatiune"_s), u"Clasa"_s);
        // The runs of spaces are deliberate input: "a  VII-a   C" must appear in the preview as "a
        // VII-a C", with single spaces.
        QTest::keyClicks(e->camp(u"nume_clasa"_s), u"a  VII-a   C"_s);
        QCOMPARE(previzualizare->text(), u"În încadrare va apărea: „Clasa a VII-a C\""_s);
        QTest::mouseClick(e->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_mesaje, QStringList{u"Formaţiune adăugată."_s});
        const QJsonObject corp = m_demo.server.last(u"formatiune_salveaza"_s).json.toObject();
        // The missing id is what sets a new formation apart from an edited one, since both go to
        // the same endpoint.
        QVERIFY(!corp.contains(u"id_formatiune"_s));
        // QJsonValue compares type as well as value. The untouched headcount goes out as the
        // number 0, whereas the edit further down sends the field's text, the string "26".
        QCOMPARE(corp.value(u"efectiv"_s), QJsonValue(0));
        QCOMPARE(corp.value(u"activ"_s), QJsonValue(1));
        // The 7 formations of the demo data and the new one.
        QTRY_COMPARE(d->stare().formatiuni.size(), 8);
        QTRY_VERIFY(gata(*d));

        // Editing starts from the record and sends its id.
        QTRY_VERIFY(areButon(d.get(), 7, u"modifica"_s));
        apasaRand(d.get(), 7, u"modifica"_s);
        e = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(d.get(), u"dialogFormatiuneEdit"_s);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), u"Modifică formaţiunea"_s);
        QCOMPARE(e->camp(u"efectiv"_s)->text(), u"26"_s);
        QCOMPARE(e->camp(u"cod_clasa_siiir"_s)->text(), u"3009"_s);
        // setText() replaces the whole field, where key clicks would add to the text loaded from
        // the record.
        e->camp(u"specializare"_s)->setText(u"matematică-informatică"_s);
        e->findChild<QCheckBox *>(u"activ"_s)->setChecked(false);
        QTest::mouseClick(e->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_mesaje.size(), 2);
        QCOMPARE(m_mesaje.last(), u"Formaţiune salvată."_s);
        const QJsonObject editat = m_demo.server.last(u"formatiune_salveaza"_s).json.toObject();
        QCOMPARE(editat.value(u"id_formatiune"_s), QJsonValue(7));
        QCOMPARE(editat.value(u"activ"_s), QJsonValue(0));
        QCOMPARE(editat.value(u"efectiv"_s), QJsonValue(u"26"_s));
        QTRY_VERIFY(gata(*d));

        // Cancelling sends nothing.
        const int salvari = cereri(m_demo.server, u"formatiune_salveaza"_s);
        QTRY_VERIFY(areButon(d.get(), 1, u"modifica"_s));
        apasaRand(d.get(), 1, u"modifica"_s);
        incadrare_test::raspunde(d.get(), u"dialogFormatiuneEdit"_s, u"renunta"_s);
        // An unchanged count proves something only once no request is still on its way, hence the
        // idle check before it.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereri(m_demo.server, u"formatiune_salveaza"_s), salvari);

        // Deleting asks with the linked rows' count.
        apasaRand(d.get(), 5, u"sterge"_s);
        QDialog *q = test_fixture::dialogDeschis(d.get(), u"confirmaSterge"_s);
        QVERIFY(q);
        // The 1 in the question is the linked row that formation 5 shows in its badge.
        QVERIFY(test_fixture::texte(q, {}).join(u' ').contains(u"Cele 1 rânduri din încadrare NU se şterg"_s));
        q->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(m_mesaje.last(), u"Formaţiune ştearsă."_s);
        // The whole body is compared, so nothing but the id may be sent.
        QCOMPARE(m_demo.server.last(u"formatiune_sterge"_s).json.toObject(), (QJsonObject{{u"id_formatiune"_s, 5}}));
        QTRY_VERIFY(!areRand(d.get(), 5));
    }

    // A new formation and an edited one save with the form open: held while the stand-in
    // holds the reply, closed with the message and the list read again on a success, open
    // with what was typed under the refusal otherwise.
    void theFormWaitsForItsSave_data()
    {
        // The column names must match those fetched in the test. The helper adds the rows for each
        // dialog, and the kind of reply travels as an int that the test casts back to
        // test_fixture::Raspuns.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"new formation"_s);
        test_fixture::randuriSalvare(u"edited formation"_s);
    }
    void theFormWaitsForItsSave()
    {
        QFETCH(QString, dialog);
        QFETCH(int, raspuns);
        auto d = deschide();
        QTRY_VERIFY(gata(*d));
        const bool nou = dialog == u"new formation"_s;
        if (nou) {
            QTest::mouseClick(d->findChild<QPushButton *>(u"formatiuneNoua"_s), Qt::LeftButton);
        } else {
            QTRY_VERIFY(areButon(d.get(), 7, u"modifica"_s));
            apasaRand(d.get(), 7, u"modifica"_s);
        }
        // Held in a QPointer because a successful save closes the form, after which a plain
        // pointer could dangle.
        QPointer<incadrare_ui::_DialogFormatiuneEdit> e =
            test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(d.get(), u"dialogFormatiuneEdit"_s);
        QVERIFY(e);
        // Only a new formation needs its required fields typed; the edited one opens with them
        // filled in.
        if (nou) {
            QTest::keyClicks(e->camp(u"tip_formatiune"_s), u"Clasa"_s);
            QTest::keyClicks(e->camp(u"nume_clasa"_s), u"a VII-a C"_s);
        }
        QLineEdit *camp = e->camp(u"specializare"_s);
        test_fixture::tasteaza(camp, u"matematica-informatica"_s);
        // Counted before the save, so that any later growth shows the list was read again.
        const int incarcari = cereri(m_demo.server, u"formatiuni_lista"_s);
        // The click is handed over as a function, which lets the helper choose when the save is
        // set off.
        test_fixture::salveazaTinut(m_demo.server, e, camp, u"formatiune_salveaza"_s, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(e->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        });
        // A failed check inside the helper only leaves the helper, so the test has to stop here by
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.last(u"formatiune_salveaza"_s).json.toObject().value(u"specializare"_s).toString(),
                 u"matematica-informatica"_s);
        // This holds for each kind of reply: the form must have ended on an accepted save, and an
        // earlier refusal must not have been sent out through mesaj.
        QTRY_COMPARE(m_mesaje, QStringList{nou ? u"Formaţiune adăugată."_s : u"Formaţiune salvată."_s});
        QTRY_VERIFY(cereri(m_demo.server, u"formatiuni_lista"_s) > incarcari);
        QTRY_VERIFY(gata(*d));
    }

    void failedWriteKeepsTheListAndFailedLoadShowsItsText()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && areButon(d.get(), 4, u"sterge"_s));
        // The refusal comes with HTTP status 200 and success false, so it has to be recognised
        // from the body and its message shown as it is.
        m_demo.server.injectFault(u"formatiune_sterge"_s, fault(200, R"({"success":false,"message":"Nu se poate."})"));
        const int incarcari = cereri(m_demo.server, u"formatiuni_lista"_s);
        apasaRand(d.get(), 4, u"sterge"_s);
        incadrare_test::raspunde(d.get(), u"confirmaSterge"_s, u"confirma"_s);
        QTRY_COMPARE(m_mesaje, QStringList{u"Nu se poate."_s});
        QVERIFY(!d->stare().ocupat);
        // A refused deletion changes nothing on the server, so the list must not be asked for
        // again.
        QCOMPARE(cereri(m_demo.server, u"formatiuni_lista"_s), incarcari);

        // Only the sources request fails here. The body is empty, so the text shown has to be the
        // dialog's own for a 404.
        m_demo.server.injectFault(u"formatiuni_surse"_s, fault(404, QByteArray()));
        d->findChild<QCheckBox *>(u"inactive"_s)->setChecked(true);
        QTRY_VERIFY(d->stare().eroare.has_value());
        QCOMPARE(d->findChild<QLabel *>(u"textEroare"_s)->text(),
                 u"Serviciul de încadrare nu răspunde (404). Verificaţi că fişierele au fost urcate pe server."_s);
        // The box must stay usable after a failed load, because toggling it is a way to load
        // again.
        QVERIFY(d->findChild<QCheckBox *>(u"inactive"_s)->isEnabled());
    }

    // A reply of any number of sources gets a row for each, in its order and of its kind: one
    // leaves no other take-over button about, four after a reload each show theirs.
    void sourcesOfAnyNumberGetTheirRows()
    {
        // Injected before the dialog is opened, because its first load already asks for the
        // sources.
        m_demo.server.injectFault(u"formatiuni_surse"_s,
                                  fault(200, R"({"success":true,"data":{"surse":[{"cod":"unu","nume":"Unu","nr":2,)"
                                             R"("nota":"Nota unu"}],"fara_catalog":false}})"));
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"sursa_unu"_s));
        // Collects the names of the source rows in the order of the dialog's child tree.
        // isVisibleTo() leaves out rows that are hidden but still exist.
        const auto randuri = [&d] {
            QStringList out;
            for (QWidget *w : d->findChildren<QWidget *>())
                if (w->objectName().startsWith(u"sursa_"_s) && w->isVisibleTo(d.get()))
                    out.append(w->objectName());
            return out;
        };
        QCOMPARE(randuri(), QStringList{u"sursa_unu"_s});
        QCOMPARE(d->findChildren<QPushButton *>(u"preia"_s).size(), 1);
        // The button reads as the source's name followed by its count: nume "Unu" and nr 2 give
        // "Unu (2)".
        QCOMPARE(d->findChild<QPushButton *>(u"preia"_s)->text(), u"Unu (2)"_s);

        m_demo.server.injectFault(
            u"formatiuni_surse"_s,
            fault(200, R"({"success":true,"data":{"surse":[{"cod":"a","nume":"A","nr":1,"recomandat":true,"nota":"na"},)"
                       R"({"cod":"b","nume":"B","nr":0,"motiv":"fara_catalog","nota":"nb"},)"
                       R"({"cod":"c","nume":"C","nr":0,"nota":"nc"},{"cod":"d","nume":"D","nr":3,"nota":"nd"}],)"
                       R"("fara_catalog":false}})"));
        // Toggling the box reloads the list and the sources together, which is what brings in the
        // second reply.
        QTest::mouseClick(d->findChild<QCheckBox *>(u"inactive"_s), Qt::LeftButton);
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"sursa_d"_s));
        QCOMPARE(randuri(), (QStringList{u"sursa_a"_s, u"sursa_b"_s, u"sursa_c"_s, u"sursa_d"_s}));
        // The inner widgets bear the same names in every row, so they have to be searched for
        // within their own row.
        const auto rand = [&d](const QString &cod) { return d->findChild<QWidget *>(u"sursa_"_s + cod); };
        QCOMPARE(rand(u"a"_s)->findChild<QPushButton *>(u"preia"_s)->text(), u"A (1)"_s);
        QCOMPARE(rand(u"d"_s)->findChild<QPushButton *>(u"preia"_s)->text(), u"D (3)"_s);
        // Source b carries a motiv and shows a blocked label in place of a button. Source c has a
        // count of 0 and no motiv, so it shows a waiting label and its name as "C (0)".
        QCOMPARE(rand(u"b"_s)->findChildren<QPushButton *>().size(), 0);
        QVERIFY(rand(u"b"_s)->findChild<QLabel *>(u"blocat"_s));
        QVERIFY(rand(u"c"_s)->findChild<QLabel *>(u"asteptare"_s));
        QCOMPARE(rand(u"c"_s)->findChild<QLabel *>(u"numeSursa"_s)->text(), u"C (0)"_s);
        for (const QString &cod : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            const QList<QLabel *> note = rand(cod)->findChildren<QLabel *>(u"nota"_s);
            QCOMPARE(note.size(), 1);
            QCOMPARE(note.first()->text(), u"n"_s + cod);
            QVERIFY(note.first()->isVisibleTo(d.get()));
        }
        // Only a and d, with counts of 1 and 3, have something to take over.
        QCOMPARE(d->findChildren<QPushButton *>(u"preia"_s).size(), 2);
    }

    void theListShowsTheLoadItsStateCameFrom()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && areRand(d.get(), 1));
        auto *inactive = d->findChild<QCheckBox *>(u"inactive"_s);

        // A reload whose sources come after a later reload has finished: the list still shows
        // the formations the dialog ends with.
        const int surse = cereri(m_demo.server, u"formatiuni_surse"_s);
        // The delay is for the sources request of the first toggle only. The test waits until that
        // request has been recorded before it toggles again, so the second reload cannot pick up
        // the slow reply.
        m_demo.server.injectFault(u"formatiuni_surse"_s, test_fixture::raspunsLent(400));
        QTest::mouseClick(inactive, Qt::LeftButton);
        QTRY_COMPARE(cereri(m_demo.server, u"formatiuni_surse"_s), surse + 1);
        QTest::mouseClick(inactive, Qt::LeftButton);
        // The outdated reply has to arrive before the comparison, otherwise the test would pass
        // without having met the case.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(gata(*d));
        QCOMPARE(iduriLista(d.get()), iduriStare(*d));

        // A reload whose sources fail after its list came, then one that succeeds.
        m_demo.server.injectFault(u"formatiuni_surse"_s, fault(404, QByteArray()));
        QTest::mouseClick(inactive, Qt::LeftButton);
        // The list request of this reload succeeds and only the sources fail, so the dialog holds
        // formations from a load that ended in an error.
        QTRY_VERIFY(d->stare().eroare.has_value());
        QTest::mouseClick(inactive, Qt::LeftButton);
        QTRY_VERIFY(gata(*d) && !d->stare().eroare);
        // The box has been toggled four times by now and is unticked again, so the inactive
        // formation is left out and 7 remain.
        QCOMPARE(d->stare().formatiuni.size(), 7);
        QCOMPARE(iduriLista(d.get()), iduriStare(*d));
        QVERIFY(d->lista()->isVisible());
    }

    // Linking empties the unlinked count: the banner disappears and formation 4 goes from "5
    // nelegate" to "5 în încadrare". Success is silent, so m_mesaje must stay empty.
    void linkingTheUnlinkedRows()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && d->findChild<QPushButton *>(u"leaga"_s));
        QTest::mouseClick(d->findChild<QPushButton *>(u"leaga"_s), Qt::LeftButton);
        QDialog *q = test_fixture::dialogDeschis(d.get(), u"confirmaLeaga"_s);
        QVERIFY(q);
        QVERIFY(test_fixture::texte(q, {}).join(u' ').contains(u"Există 9 rânduri de încadrare"_s));
        q->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(cereri(m_demo.server, u"formatiuni_leaga"_s), 1);
        QTRY_VERIFY(gata(*d) && areRand(d.get(), 4));
        QVERIFY(!d->findChild<QWidget *>(u"bannerNelegate"_s));
        QCOMPARE(eticheteRand(d.get(), 4), QStringList{u"5 în încadrare"_s});
        QVERIFY(m_mesaje.isEmpty());
    }

    // Opens the plan window for three kinds of formation in turn: several years taught together, a
    // single plan, and a choice between two candidates. Each window is closed before the next is
    // opened, since they share one object name.
    void plansPerEntry()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && areButon(d.get(), 6, u"planCadru"_s));
        // A simultaneous class: three tabs and no selector.
        apasaRand(d.get(), 6, u"planCadru"_s);
        QDialog *v = test_fixture::dialogDeschis(d.get(), u"dialogPlanuri"_s);
        QVERIFY(v);
        auto *taburi = v->findChild<QTabWidget *>(u"taburi"_s);
        QCOMPARE(taburi->count(), 3);
        QCOMPARE(taburi->tabText(0), u"anul 5"_s);
        QVERIFY(taburi->tabBar()->isVisible());
        QVERIFY(!v->findChild<QWidget *>(u"selectorPlan"_s));
        QTest::mouseClick(v->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(gata(*d));

        // One entry: no tab bar, the act, the totals and the slot left to the school.
        apasaRand(d.get(), 1, u"planCadru"_s);
        v = test_fixture::dialogDeschis(d.get(), u"dialogPlanuri"_s);
        QVERIFY(v);
        // The tab widget exists for a single entry too; only its bar is hidden.
        QVERIFY(!v->findChild<QTabWidget *>(u"taburi"_s)->tabBar()->isVisible());
        QCOMPARE(v->findChild<QLabel *>(u"act"_s)->text(), u"OMENCS 3590/2016"_s);
        QCOMPARE(v->findChild<QLabel *>(u"origine"_s)->text(), u"dedus din filieră/profil/specializare"_s);
        // The total is the sum of the two parts: 15 plus 0 to 2,5 gives 15 to 17,5 hours, written
        // with a decimal comma.
        QCOMPARE(v->findChild<QLabel *>(u"linieTotaluri"_s)->text(),
                 u"TC 15   ·   CDS 0–2,5   ·   TOTAL 15–17,5 ore/săpt."_s);
        QVERIFY(test_fixture::texte(v, u"titlu"_s).contains(u"La alegerea şcolii"_s));
        incadrare_test::poza(v, u"incadrare_formatiuni_plan"_s);
        QTest::mouseClick(v->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(gata(*d));

        // Two candidates: the selector, "Confirmă" only for another plan.
        apasaRand(d.get(), 7, u"planCadru"_s);
        v = test_fixture::dialogDeschis(d.get(), u"dialogPlanuri"_s);
        QVERIFY(v);
        QCOMPARE(v->findChild<QLabel *>(u"mesajPlan"_s)->text(),
                 u"Se potrivesc mai multe planuri-cadru; alegeţi-l pe cel al clasei."_s);
        auto *combo = v->findChild<QComboBox *>(u"planClasa"_s);
        auto *confirma = v->findChild<QPushButton *>(u"confirmaPlan"_s);
        // Nothing is chosen beforehand when several plans fit, so confirming takes a deliberate
        // choice.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(!confirma->isEnabled());
        combo->setCurrentIndex(1);
        // Changing the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the test emits it itself.
        Q_EMIT combo->activated(1);
        QVERIFY(confirma->isEnabled());
        const QPointer<QDialog> vizualizare(v);
        confirma->click();
        QTRY_VERIFY(m_mesaje.contains(u"Planul-cadru a fost confirmat pentru „Clasa a IX-a A\"."_s));
        // Confirming reuses the formation's save endpoint, with a body of just the id and the
        // chosen plan.
        QCOMPARE(m_demo.server.last(u"formatiune_salveaza"_s).json.toObject(),
                 (QJsonObject{{u"id_formatiune"_s, 7}, {u"id_pc_plan"_s, 902}}));
        QTRY_VERIFY(!vizualizare);   // closed with the confirmation
        QTRY_VERIFY(gata(*d) && areButon(d.get(), 7, u"planCadru"_s));

        apasaRand(d.get(), 7, u"planCadru"_s);
        v = test_fixture::dialogDeschis(d.get(), u"dialogPlanuri"_s);
        QVERIFY(v);
        QTRY_VERIFY(v->findChild<QLabel *>(u"origine"_s));
        // The same window now names the confirmation as the plan's origin, where formation 1 above
        // shows a deduced one.
        QCOMPARE(v->findChild<QLabel *>(u"origine"_s)->text(), u"confirmat pe formaţiune"_s);
        QCOMPARE(v->findChild<QComboBox *>(u"planClasa"_s)->currentData().toInt(), 902);
        // The selected plan is the one already confirmed, so there is nothing to confirm until
        // another is chosen.
        QVERIFY(!v->findChild<QPushButton *>(u"confirmaPlan"_s)->isEnabled());
        QTest::mouseClick(v->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
    }

    // The plan's confirmation holds both windows while the stand-in holds the reply; a success
    // closes the plan's window with the message, a refusal or an HTTP error keeps it on the
    // plan chosen with the server's text on the formations.
    void planConfirmationWaitsForItsAnswer_data()
    {
        // A refusal appears both as a 200 with success false and as an HTTP error, since the two
        // reach the client in different ways.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 200 << false;
        QTest::newRow("HTTP 500") << 500 << false;
    }
    void planConfirmationWaitsForItsAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, acceptat);
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && areButon(d.get(), 7, u"planCadru"_s));
        apasaRand(d.get(), 7, u"planCadru"_s);
        QPointer<QDialog> v = test_fixture::dialogDeschis(d.get(), u"dialogPlanuri"_s);
        QVERIFY(v);
        auto *combo = v->findChild<QComboBox *>(u"planClasa"_s);
        combo->setFocus();
        // The first Down moves the selection from -1 to 0 and the second to 1. Real key presses
        // emit activated() by themselves, so no manual signal is needed here.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 1);
        auto *confirma = v->findChild<QPushButton *>(u"confirmaPlan"_s);
        QVERIFY(confirma->isEnabled());
        const QString refuz = u"Planul nu se poate confirma acum."_s;
        // Every row delays its reply, which leaves time to check the held windows before the
        // answer comes. The accepted row only slows the server down, and the others replace its
        // reply.
        m_demo.server.injectFault(u"formatiune_salveaza"_s,
                                  acceptat ? test_fixture::raspunsLent(400)
                                           : fault(status, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(refuz).toUtf8(), 400));
        QTest::mouseClick(confirma, Qt::LeftButton);
        QTRY_COMPARE(cereri(m_demo.server, u"formatiune_salveaza"_s), 1);
        // Both windows are checked while the reply is outstanding: the plan's, with its selector,
        // and the formations dialog behind it.
        test_fixture::verificaTinutInSalvare(v, combo);
        test_fixture::verificaTinutInSalvare(d.get(), nullptr);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(m_mesaje.contains(u"Planul-cadru a fost confirmat pentru „Clasa a IX-a A\"."_s));
            QTRY_VERIFY(!v);
            return;
        }
        QTRY_COMPARE(m_mesaje.size(), 1);
        // The wording is compared only for the 200 refusal; for the HTTP error it is enough that
        // exactly one message came.
        if (status == 200)
            QCOMPARE(m_mesaje.first(), refuz);
        QVERIFY(v && v->isVisible());
        // The choice survives the failure and the button comes back on, so the user can try again
        // without choosing anew.
        QCOMPARE(combo->currentIndex(), 1);
        QTRY_VERIFY(confirma->isEnabled());
        QTest::mouseClick(v->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
    }

    // A 401 with an empty body must give the fixed text about the expired session, and the dialog
    // must not stay busy after it.
    void planFailureIsARedMessage()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && areButon(d.get(), 1, u"planCadru"_s));
        m_demo.server.injectFault(u"formatiune_plan"_s, fault(401, QByteArray()));
        apasaRand(d.get(), 1, u"planCadru"_s);
        QTRY_COMPARE(m_mesaje, QStringList{u"Sesiune expirată. Reconectaţi-vă."_s});
        QVERIFY(!d->stare().ocupat);
    }

    // A long list of skipped classes keeps to two lines, the second ending in "…", and is read
    // whole in the tooltip.
    void longSkippedListIsCutOnItsSecondLine()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"sursa_an_precedent"_s));
        QStringList clase;
        // The names repeat every 12 steps: i = 0 gives "Clasa a 1-a A", i = 13 gives "Clasa a 2-a
        // B", the same as i = 1.
        for (int i = 0; i < 80; ++i)
            clase.append(u"Clasa a %1-a %2"_s.arg(i % 12 + 1).arg(QChar(u'A' + i % 6)));
        // A name found nowhere else marks the end of the list, so its absence from the label and
        // presence in the tooltip show where the text was cut.
        clase.append(u"Ultima clasă"_s);
        QJsonObject raspuns{{u"success"_s, true},
                            {u"data"_s, QJsonObject{{u"adaugate"_s, QJsonArray{}},
                                                    {u"sarite"_s, QJsonArray::fromStringList(clase)},
                                                    {u"ignorate"_s, QJsonArray{}}}}};
        m_demo.server.injectFault(u"formatiuni_preia"_s,
                                  fault(200, QJsonDocument(raspuns).toJson(QJsonDocument::Compact)));
        d->findChild<QWidget *>(u"sursa_an_precedent"_s)->findChild<QPushButton *>(u"preia"_s)->click();
        QDialog *p = test_fixture::dialogDeschis(d.get(), u"previzualizarePreluare"_s);
        QVERIFY(p);
        auto *sarite = p->findChild<QLabel *>(u"sarite"_s);
        const QString intreg = u"Se sar (există deja): "_s + clase.join(u", "_s);
        // The cut depends on the label's width, which is settled only by the layout, so the text
        // is waited for.
        QTRY_VERIFY(sarite->text().endsWith(u"…"_s));
        QCOMPARE(sarite->text().count(u'\n'), 1);
        // The first line must be an unbroken beginning of the full text, which shows that words
        // are dropped only after it.
        QVERIFY(intreg.startsWith(sarite->text().section(u'\n', 0, 0)));
        QVERIFY(sarite->toolTip().contains(clase.last()));
        QVERIFY(!sarite->text().contains(clase.last()));
        // Three line spacings leave some room around two lines of text, yet rule out a label that
        // has grown to hold the whole list.
        QTRY_VERIFY(sarite->height() <= sarite->fontMetrics().lineSpacing() * 3);
        incadrare_test::raspunde(d.get(), u"previzualizarePreluare"_s, u"renunta"_s);
    }

    // A take-over uses one endpoint twice: first with simulare 1 for the preview, then without
    // that key to add the formations. Declining the preview must leave it at the first request.
    void takeOverAfterItsPreview()
    {
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"sursa_an_precedent"_s));
        QCOMPARE(d->findChild<QWidget *>(u"sursa_catalog"_s)->findChildren<QPushButton *>().size(), 0);
        QVERIFY(d->findChild<QWidget *>(u"sursa_catalog"_s)->findChild<QLabel *>(u"asteptare"_s));
        auto *preia = d->findChild<QWidget *>(u"sursa_an_precedent"_s)->findChild<QPushButton *>(u"preia"_s);
        QCOMPARE(preia->text(), u"Anul precedent, avansat cu un an (2)"_s);

        // Declined: only the simulation went out.
        preia->click();
        incadrare_test::raspunde(d.get(), u"previzualizarePreluare"_s, u"renunta"_s);
        QTRY_VERIFY(gata(*d));
        QCOMPARE(cereri(m_demo.server, u"formatiuni_preia"_s), 1);
        QCOMPARE(m_demo.server.last(u"formatiuni_preia"_s).json.toObject().value(u"simulare"_s), QJsonValue(1));

        // The button is looked up again instead of reusing preia, whose widget may have been
        // replaced in the meantime.
        d->findChild<QWidget *>(u"sursa_an_precedent"_s)->findChild<QPushButton *>(u"preia"_s)->click();
        QDialog *p = test_fixture::dialogDeschis(d.get(), u"previzualizarePreluare"_s);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), u"Preluare din: Anul precedent, avansat cu un an"_s);
        // The summary counts what is added and what is skipped. The ignored entry, which is not a
        // class, appears only in its own label.
        QCOMPARE(p->findChild<QLabel *>(u"rezumat"_s)->text(), u"2 formaţiuni de adăugat, 1 există deja (se sar)."_s);
        QCOMPARE(p->findChild<QLabel *>(u"sarite"_s)->text(), u"Se sar (există deja): V A"_s);
        QCOMPARE(p->findChild<QLabel *>(u"ignorate"_s)->text(),
                 u"Ignorate, nu sunt clase (nu au an de studiu): Cerc de şah"_s);
        QCOMPARE(lista_fixture::subtitluri(lista_fixture::lista(p, u"listaPreluare"_s)),
                 (QStringList{u"anul 7"_s, u"anul 11 · teoretică · real · matematică-informatică"_s}));
        incadrare_test::poza(p, u"incadrare_formatiuni_preluare"_s);
        auto *adauga = p->findChild<QPushButton *>(u"adauga"_s);
        QCOMPARE(adauga->text(), u"Adaugă 2"_s);
        adauga->click();
        QTRY_COMPARE(m_mesaje, QStringList{u"Formaţiunile au fost preluate."_s});
        QVERIFY(!m_demo.server.last(u"formatiuni_preia"_s).json.toObject().contains(u"simulare"_s));
        // The 7 formations at the start and the 2 taken over.
        QTRY_COMPARE(d->stare().formatiuni.size(), 9);

        // A reply without its lists: nothing to add, the button off.
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"sursa_incadrare"_s));
        // With data empty, the missing lists must be read as empty ones: no rows, "0" in the
        // summary without the part about skipped classes, and no way to confirm.
        m_demo.server.injectFault(u"formatiuni_preia"_s, fault(200, R"({"success":true,"data":{}})"));
        d->findChild<QWidget *>(u"sursa_incadrare"_s)->findChild<QPushButton *>(u"preia"_s)->click();
        p = test_fixture::dialogDeschis(d.get(), u"previzualizarePreluare"_s);
        QVERIFY(p);
        QCOMPARE(lista_fixture::lista(p, u"listaPreluare"_s)->model()->rowCount(), 0);
        QCOMPARE(p->findChild<QLabel *>(u"textGol"_s)->text(), u"Nu e nimic nou de preluat."_s);
        QCOMPARE(p->findChild<QLabel *>(u"rezumat"_s)->text(), u"0 formaţiuni de adăugat."_s);
        QVERIFY(!p->findChild<QPushButton *>(u"adauga"_s)->isEnabled());
        p->reject();
    }

    void emptyStateFollowsTheCatalogue()
    {
        // Both keys are set before the dialog is opened, so that its first load already finds no
        // formations and no catalogue.
        seteazaDoc(u"formatiuni"_s, QJsonObject{{u"101"_s, QJsonArray{}}});
        seteazaDoc(u"fara_catalog"_s, QJsonObject{{u"101"_s, true}});
        auto d = deschide();
        QTRY_VERIFY(gata(*d) && d->findChild<QWidget *>(u"gol"_s));
        // With nothing to count, the counter is hidden instead of showing 0.
        QVERIFY(!d->findChild<QLabel *>(u"contor"_s)->isVisible());
        // No formation, so no unlinked rows: the banner that waited for the reply is gone.
        QVERIFY(!d->findChild<QWidget *>(u"bannerNelegate"_s));
        QVERIFY(!d->findChild<QPushButton *>(u"leaga"_s));
        QVERIFY(d->findChild<QLabel *>(u"indiciuGol"_s)->text().startsWith(u"Unitatea nu are Lumora — nu aveţi de unde"_s));
        QVERIFY(d->findChild<QLabel *>(u"indiciuSurse"_s)->text().startsWith(u"Unitatea nu are Lumora, deci"_s));
        // Without a catalogue this source is blocked; in the take-over test, where one exists, the
        // same row shows the waiting label.
        QVERIFY(d->findChild<QWidget *>(u"sursa_catalog"_s)->findChild<QLabel *>(u"blocat"_s));
        incadrare_test::poza(d.get(), u"incadrare_formatiuni_gol"_s);
    }

    // Checks the way in from the entry screen: its button opens the dialog as editable, and
    // closing the dialog leads to a fresh load of the formations.
    void entryScreenOpensItAndReloads()
    {
        IncadrareIntroducereScreen e;
        e.resize(1280, 800);
        e.show();
        QTRY_VERIFY(!e.stare().incarcare && e.stare().formatiuni.size() == 7);
        auto *buton = e.findChild<QPushButton *>(u"formatiuni"_s);
        QTRY_VERIFY(buton->isEnabled());
        // Counted once the screen's own first load is over, so that the difference measured at the
        // end belongs to what follows the click.
        const int inainte = cereri(m_demo.server, u"formatiuni_lista"_s);
        buton->click();
        auto *d = test_fixture::dialogDeschis<incadrare_ui::DialogFormatiuni>(&e, u"dialogFormatiuni"_s);
        QVERIFY(d);
        QVERIFY(d->editabil());
        QTRY_VERIFY(gata(*d));
        QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        // Two more list requests are expected: the dialog's own load, and the screen's reload once
        // the dialog has closed.
        QTRY_COMPARE(cereri(m_demo.server, u"formatiuni_lista"_s), inainte + 2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstIncadrareFormatiuniDialog)
#include "tst_incadrare_formatiuni_dialog.moc"
