/*
 * Drives the year-of-study catalogue screen against an in-process demo server and checks three
 * things together: what the cards show, what requests were sent and what message the screen
 * emitted. One sign-in serves the whole run, while each case gets a new screen that has finished
 * loading. The server's store is not reset between cases: QtTest runs them in declaration order,
 * so a write left by one case is what the next one finds, and several cases put the data back or
 * set it up again. Most cases act through a card's button or a screen coroutine, wait for the
 * reload, then look the row up again by class name.
 */
#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"

#include "core/router.h"
#include "foundation/json_ordonat.h"
#include "screens/cadre_la_clase/cadre_la_clase_fixture.h"
#include "support/font_test.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "support/lista_fixture.h"
#include "widgets/lista_carduri.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The year-of-study catalogues over the stand-in: the rows and their rules, the level, the
// blocking, generating a missing catalogue, uniformising and the counties without the columns.
class TstAnStudiuCataloageScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Declared after m_demo so that it is destroyed first: the screen goes away while the server
    // it talks to still exists.
    std::unique_ptr<AnStudiuCataloageScreen> m_ecran;

    // The spy is attached after show() and wait() counts only signals emitted while it runs, so
    // this relies on the first load ending from the event loop. QVERIFY in a helper leaves just
    // the helper; called last from init(), a failure here still makes QtTest skip the case.
    void deschide()
    {
        m_ecran = std::make_unique<AnStudiuCataloageScreen>();
        m_ecran->resize(1200, 800);
        m_ecran->show();
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        QVERIFY(incarcat.wait(5000));
    }
    // Gives a copy of the row as last loaded, so it must be called again after each reload; a copy
    // taken earlier keeps the old year and lock. An unknown class gives an empty object.
    QJsonObject rand(const QString &clasa)
    {
        for (const QJsonObject &r : m_ecran->stare().randuri)
            if (r.value(u"denumire_clasa"_s).toString() == clasa)
                return r;
        return {};
    }
    kit::ListaCarduri *lista() { return m_ecran->lista(); }
    // The card of the class, or -1.
    int rand_(const QString &clasa) { return lista_fixture::rand(lista(), clasa); }
    // The index is checked first because the model must not be asked for row -1. A class that is
    // not listed gives a default card, and the comparisons on it then fail in the calling test.
    kit::RandCard card(const QString &clasa)
    {
        const int r = rand_(clasa);
        return r < 0 ? kit::RandCard{} : lista()->model()->rand(r);
    }
    // The card's button of this key (a default one when it has none).
    static kit::ActiuneRand actiune(const kit::RandCard &c, const QString &cheie)
    {
        // A default action has an empty label and no background, just like some real ones. A check
        // that something is empty therefore proves little alone and goes with a positive one, as
        // with the "An de studiu" caption of the year field.
        for (const kit::ActiuneRand &a : c.actiuni)
            if (a.cheie == cheie)
                return a;
        return {};
    }
    static QStringList linii(const kit::RandCard &c)
    {
        QStringList out;
        for (const kit::LinieCard &l : c.linii)
            out.append(l.text);
        return out;
    }
    // The active popup belongs to the whole application, not to this screen. The cast gives null
    // both when nothing is open and when the popup is not a menu, so callers test the pointer and
    // then the object name.
    QMenu *meniuAn()
    {
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // The class (by its SIIIR code) without a catalogue in the stand-in, and the rows read again.
    void faraCatalog(const QString &siiir)
    {
        // The object is a copy: removing the key changes nothing on the server until setObject
        // writes the whole of it back. The load comes last because the screen still holds the rows
        // it read before.
        QJsonObject toate = m_demo.server.store().object(u"cataloage"_s, u"cataloage"_s);
        toate.remove(siiir);
        m_demo.server.store().setObject(u"cataloage"_s, u"cataloage"_s, toate);
        awaitVoid(m_ecran->_load());
    }
    // Reads the text carried by the latest signal. The test for an empty spy is needed because
    // last() must not be called on an empty list.
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    // Switches the two column flags in the server's store, reading the document first so that its
    // other keys survive. The screen notices nothing until its next _load().
    void setari(bool nivel, bool blocare)
    {
        QJsonObject doc = m_demo.server.store().document(u"cataloage"_s);
        QJsonObject set = doc.value(u"catalog_ordine"_s).toObject();
        set.insert(u"has_nivel"_s, nivel);
        set.insert(u"has_blocare"_s, blocare);
        doc.insert(u"catalog_ordine"_s, set);
        m_demo.server.store().setDocument(u"cataloage"_s, doc);
    }

private Q_SLOTS:
    // Runs once, before the first init(). The session lives in the shared providers and not in the
    // screen, so it outlasts the screens that the cases create and destroy. If it fails, QtTest
    // runs none of the cases.
    void initTestCase() { QVERIFY(cadre_la_clase_test::intraCaSecretar()); }
    void init()
    {
        // Injected replies and recorded requests are dropped before the screen opens, so last()
        // and count() speak of this case alone, its opening load included. The stored catalogues
        // are left as they are.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        deschide();
    }
    // QtTest calls this after a failed case too, so no screen lives on into the next one.
    void cleanup() { m_ecran.reset(); }

    // Expects the demo data untouched: one class without a catalogue, one with its year set and
    // one with a suggestion only. It has to stay ahead of the cases that write.
    void theRowsOfTheYear()
    {
        QCOMPARE(m_ecran->stare().randuri.size(), 4);
        QCOMPARE(lista()->model()->rowCount(), 4);
        // Without a catalogue: a light orange card with a dark orange book, its orange line and
        // the filled generating button; no year, no lock.
        const kit::RandCard fara = card(u"a VI-a A"_s);
        QCOMPARE(fara.fond, kit::CuloareCard(0xFFFFF3E0u));
        QCOMPARE(fara.icon, u"book"_s);
        QCOMPARE(fara.culoareIcon, kit::CuloareCard(0xFFEF6C00u));
        QVERIFY(fara.titluBold);
        // Checking the start and the end of the line leaves out the number of pupils between them.
        QVERIFY(linii(fara).value(0).startsWith(u"FĂRĂ CATALOG · "_s));
        QVERIFY(linii(fara).value(0).endsWith(u" elevi · diriginte: ŞTEFĂNESCU MIHAI"_s));
        QCOMPARE(fara.linii.at(0).greutate, QFont::DemiBold);
        QCOMPARE(lista_fixture::actiuni(lista(), rand_(u"a VI-a A"_s)), QStringList{u"genereaza"_s});
        const kit::ActiuneRand genereaza = actiune(fara, u"genereaza"_s);
        QCOMPARE(genereaza.forma, kit::ActiuneRand::Forma::Buton);
        QCOMPARE(genereaza.eticheta, u"Generează catalogul"_s);
        QCOMPARE(genereaza.fond, kit::CuloareCard(0xFFEF6C00u));
        // The header's year; a column without one keeps the disciplines incomplete.
        const kit::RandCard cinci = card(u"a V-a A"_s);
        QCOMPARE(cinci.subtitlu.startsWith(u"  ·  cod "_s) || cinci.subtitlu.contains(u"  ·  cod "_s), true);
        QCOMPARE(cinci.marimeSubtitlu, 11.0);
        QCOMPARE(actiune(cinci, u"anStudiu"_s).eticheta, u"Clasa a V-a"_s);
        QCOMPARE(actiune(cinci, u"anStudiu"_s).deasupra, u"An de studiu"_s);
        QVERIFY(actiune(cinci, u"anStudiu"_s).dedesubt.isEmpty());
        QVERIFY(!actiune(cinci, u"anStudiu"_s).fond.isValid());
        const kit::ActiuneRand discipline = actiune(cinci, u"discipline"_s);
        // Three columns of four are in order, so the count gets the red error icon. The green
        // check_circle comes with a complete set, as the suggested-year case shows once the year
        // has been propagated.
        QCOMPARE(discipline.eticheta, u"3/4 discipline"_s);
        QCOMPARE(discipline.icon, u"error"_s);
        QCOMPARE(discipline.culoare, kit::CuloareCard(0xFFF44336u));
        QCOMPARE(discipline.culoareEticheta, kit::CuloareCard(0xFFD32F2Fu));
        QCOMPARE(linii(cinci), QStringList{u"1 coloană fără note/absențe — verifică asocierile"_s});
        QCOMPARE(cinci.linii.at(0).icon, u"warning"_s);
        QCOMPARE(cinci.linii.at(0).culoareIcon, kit::CuloareCard(0xFFF44336u));
        QVERIFY(!lista_fixture::actiuni(lista(), rand_(u"a V-a A"_s)).contains(u"pune"_s));
        // No year anywhere: the field empty and light orange, the suggestion under it and its button.
        const kit::RandCard patru = card(u"a IV-a B"_s);
        const kit::ActiuneRand campAn = actiune(patru, u"anStudiu"_s);
        QVERIFY(campAn.eticheta.isEmpty());
        QCOMPARE(campAn.deasupra, u"An de studiu"_s);
        QCOMPARE(campAn.fond, kit::CuloareCard(0xFFFFF3E0u));
        QCOMPARE(campAn.dedesubt, u"Sugerat: Clasa a IV-a"_s);
        QCOMPARE(campAn.culoareSub, kit::CuloareCard(0xFFEF6C00u));
        QVERIFY(!linii(patru).contains(u"Sugerat: Clasa a IV-a"_s));
        QCOMPARE(actiune(patru, u"pune"_s).eticheta, u"Pune „Clasa a IV-a\""_s);
        // The lists are compared in order, so this fixes the sequence of the card's buttons as
        // well as their presence.
        QCOMPARE(lista_fixture::actiuni(lista(), rand_(u"a IV-a B"_s)),
                 (QStringList{u"anStudiu"_s, u"discipline"_s, u"pune"_s, u"lacat"_s, u"blocare"_s, u"editeaza"_s}));
        // The lock beside its switch, open and grey while the tutor may edit.
        const kit::ActiuneRand lacat = actiune(patru, u"lacat"_s);
        QCOMPARE(lacat.icon, u"lock_open"_s);
        QVERIFY(lacat.semn);
        QVERIFY(lacat.text.startsWith(u"Dirigintele poate edita catalogul"_s));
        QCOMPARE(actiune(patru, u"blocare"_s).forma, kit::ActiuneRand::Forma::Comutator);
        QVERIFY(!actiune(patru, u"blocare"_s).pornit && !actiune(patru, u"blocare"_s).inactiva);
        QCOMPARE(actiune(patru, u"blocare"_s).text, lacat.text);
        QCOMPARE(actiune(patru, u"editeaza"_s).text, u"Editează catalogul (header + discipline)"_s);
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 0);
        // Four rows but three catalogues: the class without one is not counted in the total.
        QVERIFY(m_ecran->findChild<QLabel *>(u"textBlocare"_s)->text().contains(u": 0 din 3 cataloage"_s));
        // isVisibleTo asks whether the label would show if the screen does, so the answer does not
        // depend on the window's own state.
        QVERIFY(!m_ecran->findChild<QLabel *>(u"faraNivel"_s)->isVisibleTo(m_ecran.get()));
        saveScreenshot(m_ecran.get(), u"an_studiu_cataloage"_s);
    }

    // The year chosen from its drop-down, the lock by its switch (a refusal leaves it as the
    // server holds it); from the keyboard, Tab and the arrows reach a class and Enter opens it.
    void theYearTheLockAndTheKeyboard()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a V-a A"_s), u"anStudiu"_s));
        QMenu *m = nullptr;
        // The menu comes up through the event loop, hence the repeated check; the name makes sure
        // it is the year menu and not another popup.
        QTRY_VERIFY((m = meniuAn()) && m->objectName() == u"meniuAnStudiu"_s);
        QCOMPARE(m->actions().size(), 14);
        QVERIFY(m->actions().at(5)->isChecked());
        // Fixes where the keyboard starts. From the checked entry at index 5, one Down reaches
        // index 6 and Return chooses it, which is why the request below carries nivel_studiu 6.
        m->setActiveAction(m->actions().at(5));
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(m_demo.server.last(u"catord_set_nivel"_s).json.toObject().value(u"nivel_studiu"_s), QJsonValue(6));
        QCOMPARE(ultimul(mesaje), u"Salvat + propagat în discipline."_s);
        QCOMPARE(actiune(card(u"a V-a A"_s), u"anStudiu"_s).eticheta, u"Clasa a VI-a"_s);

        // The refusal is an ordinary HTTP 200 whose body says success false, so the screen has to
        // read the body to learn of it. The injected reply is cleared before the second press,
        // which must reach the server's normal handling.
        m_demo.server.injectFault(u"catord_set_blocare"_s, fault(200, R"({"success":false,"message":"Refuzat."})"));
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a V-a A"_s), u"blocare"_s));
        QTRY_COMPARE(ultimul(mesaje), u"Refuzat."_s);
        QVERIFY(!actiune(card(u"a V-a A"_s), u"blocare"_s).pornit);
        m_demo.server.clearFaults();
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a V-a A"_s), u"blocare"_s));
        QVERIFY(incarcat.wait(5000));
        // The lock travels as the number 1; a JSON true would not compare equal to it.
        QCOMPARE(m_demo.server.last(u"catord_set_blocare"_s).json.toObject().value(u"blocat"_s), QJsonValue(1));
        QVERIFY(actiune(card(u"a V-a A"_s), u"blocare"_s).pornit);
        QCOMPARE(actiune(card(u"a V-a A"_s), u"lacat"_s).icon, u"lock"_s);
        QCOMPARE(actiune(card(u"a V-a A"_s), u"lacat"_s).culoare, kit::CuloareCard(0xFFD84315u));
        QVERIFY(actiune(card(u"a V-a A"_s), u"lacat"_s).text.startsWith(u"BLOCAT: "_s));
        QCOMPARE(ultimul(mesaje), u"Blocat: a V-a A."_s);

        // Key focus works only in an active window, so the keyboard part cannot begin before
        // activation is confirmed.
        m_ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ecran.get()));
        QVERIFY(lista_fixture::tabPana(m_ecran->findChild<QPushButton *>(u"deblocheazaToate"_s), lista()->vedere()));
        // Starting from the first card makes the arrow keys do the work: one Down for each step
        // until the class is current. The comparison after the loop shows that no key jumped past
        // it.
        lista()->setRandCurent(0);
        while (lista()->randCurent() < rand_(u"a V-a A"_s))
            QTest::keyClick(lista()->vedere(), Qt::Key_Down);
        QCOMPARE(lista()->randCurent(), rand_(u"a V-a A"_s));
        // The year's drop-down reached by the row's menu opens at the card's field, not at the pointer.
        QCursor::setPos(lista()->mapToGlobal(QPoint(2, 2)));
        QVERIFY(lista_fixture::dinMeniu(lista(), rand_(u"a V-a A"_s), u"An de studiu"_s));
        QMenu *ani = nullptr;
        QTRY_VERIFY((ani = meniuAn()) && ani->objectName() == u"meniuAnStudiu"_s);
        // Compared with the popup's geometry, which is in screen coordinates, so the field's
        // rectangle has to be in them too.
        const QRect camp = lista()->zonaActiunii(rand_(u"a V-a A"_s), u"anStudiu"_s);
        QVERIFY(camp.isValid());
        // Right under the field; moved left only as far as the screen's edge asks.
        const QRect menu = ani->geometry();
        const int margine = ani->screen()->availableGeometry().right();
        // Allows 4 pixels each way. With the field's left at 1100, a menu 300 wide and the
        // screen's right edge at 1279, the menu is pushed to 980 and ends at 1279: it passes
        // because it moved left and touches the edge. A menu at 980 ending well short of the edge
        // would fail.
        QVERIFY2(qAbs(menu.top() - camp.bottom()) <= 4
                     && (qAbs(menu.left() - camp.left()) <= 4 || (camp.left() > menu.left() && menu.right() >= margine - 4)),
                 qPrintable(u"%1,%2 %3,%4"_s.arg(menu.left()).arg(menu.top()).arg(camp.left()).arg(camp.bottom())));
        QTest::keyClick(ani, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(lista()->randCurent(), rand_(u"a V-a A"_s));
        // Return must go to the list itself, so the focus is put back on its view after the menu
        // has closed.
        lista()->vedere()->setFocus();
        QTest::keyClick(lista()->vedere(), Qt::Key_Return);
        QTRY_COMPARE(routerProvider().location(), u"/catalog-editor"_s);
        QCOMPARE(routerProvider().stack().last().extra.toMap().value(u"titlu"_s).toString(), u"a V-a A"_s);
        routerProvider().pop();
        // Leaving the editor makes the screen read its rows again; the restoring calls below wait
        // for that load to end.
        QVERIFY(incarcat.wait(5000));
        // The store outlives this screen, so the lock and year 6 set above are undone for the
        // cases that follow.
        awaitVoid(m_ecran->_setBlocare(rand(u"a V-a A"_s), false));
        awaitVoid(m_ecran->_setNivel(rand(u"a V-a A"_s), 5));
    }

    void theSuggestedYearIsSetAndPropagated()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a IV-a B"_s), u"pune"_s));
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(m_demo.server.last(u"catord_set_nivel"_s).json.toObject().value(u"nivel_studiu"_s), QJsonValue(4));
        QCOMPARE(ultimul(mesaje), u"Salvat + propagat în discipline."_s);
        // The year is checked in the row, then in the columns: the second check is what proves the
        // propagation. An empty optional would mean that no year is shown.
        QCOMPARE(catalog_ordine::anAfisat(rand(u"a IV-a B"_s)), std::optional<int>(4));
        QVERIFY(catalog_ordine::disciplineComplete(rand(u"a IV-a B"_s)));
        const kit::ActiuneRand discipline = actiune(card(u"a IV-a B"_s), u"discipline"_s);
        QCOMPARE(discipline.icon, u"check_circle"_s);
        QCOMPARE(discipline.culoare, kit::CuloareCard(0xFF4CAF50u));
        QCOMPARE(discipline.culoareEticheta, kit::CuloareCard(0xFF2E7D32u));
    }

    void blockingOneAndAll()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        // Awaiting the coroutine runs it to its end, reload included, so the message and the new
        // row can be compared at once without polling.
        awaitVoid(m_ecran->_setBlocare(rand(u"a V-a A"_s), true));
        QCOMPARE(ultimul(mesaje), u"Blocat: a V-a A."_s);
        QCOMPARE(m_demo.server.last(u"catord_set_blocare"_s).json.toObject().value(u"blocat"_s), QJsonValue(1));
        QVERIFY(catalog_ordine::eBlocat(rand(u"a V-a A"_s)));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 1);

        // "Anulează" sends nothing; confirming blocks all and creates the missing header.
        auto anulat = m_ecran->_blocareToate(true);
        // The coroutine is kept and not awaited yet, because it stands waiting for the dialog.
        // Awaiting it before pressing a button would block, with nobody left to answer.
        test_fixture::apasa(dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s), u"anuleaza"_s);
        awaitVoid(std::move(anulat));
        // A record with an empty action means that no such request was sent since init() cleared
        // the list.
        QCOMPARE(m_demo.server.last(u"catord_blocare_toate"_s).action, QString());
        auto toate = m_ecran->_blocareToate(true);
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s);
        QCOMPARE(box->windowTitle(), u"Diriginții doar vizualizează cataloagele?"_s);
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(toate));
        // The three catalogues already there and the header just created for a VI-a A make four.
        QVERIFY(ultimul(mesaje).startsWith(u"4 cataloage blocate."_s));
        QVERIFY(catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 4);
        saveScreenshot(m_ecran.get(), u"an_studiu_cataloage_blocate"_s);
        auto deblocheaza = m_ecran->_blocareToate(false);
        test_fixture::apasa(dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s), u"confirma"_s);
        awaitVoid(std::move(deblocheaza));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 0);
    }

    // A class without a catalogue: the header is made and the editor opens; the list reloads
    // when the editor closes.
    void generatingOpensTheEditor()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        // The previous case made it; start from none again.
        faraCatalog(u"5012"_s);
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a VI-a A"_s), u"genereaza"_s));
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaGenerare"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Generez catalogul pentru a VI-a A?"_s);
        QVERIFY(box->text().contains(u" + dirigintele ŞTEFĂNESCU MIHAI)"_s));
        test_fixture::apasa(box, u"confirma"_s);
        Router &router = routerProvider();
        // The press only starts the work; creating the header and changing the route happen later
        // in the event loop, so the location is polled.
        QTRY_COMPARE(router.location(), u"/catalog-editor"_s);
        const QVariantMap extra = router.stack().last().extra.toMap();
        QVERIFY(extra.value(u"id"_s).toInt() > 0);
        QCOMPARE(extra.value(u"titlu"_s).toString(), u"a VI-a A"_s);
        // Compared without waiting: the message has to be out by the time the route has changed.
        QCOMPARE(ultimul(mesaje), u"Catalog generat."_s);
        // Created only now, so it counts the reload caused by closing the editor and none before
        // it. Checking that it is not empty also accepts a signal emitted inside pop(), which
        // wait() would miss.
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        router.pop();
        QTRY_VERIFY(!incarcat.isEmpty());
        QVERIFY(catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
    }

    // A refused generation shows the server's text and leaves the rows as they were: no reload.
    void aRefusedGenerationKeepsTheRows()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        faraCatalog(u"5012"_s);
        m_demo.server.injectFault(u"catord_creaza"_s, fault(200, R"({"success":false,"message":"Clasa nu are elevi."})"));
        // Taken after faraCatalog, whose own load sends a catord_lista request and would otherwise
        // be mistaken for a reload.
        const int citiri = m_demo.server.count(u"catord_lista"_s);
        auto gen = m_ecran->_genereaza(rand(u"a VI-a A"_s));
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaGenerare"_s);
        QVERIFY(box);
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(gen));
        QCOMPARE(ultimul(mesaje), u"Clasa nu are elevi."_s);
        // The client has to be idle before the counts are compared; a reload still on its way
        // would not have been counted yet.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"catord_lista"_s), citiri);
        QVERIFY(!catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
        QCOMPARE(routerProvider().location() == u"/catalog-editor"_s, false);
    }

    // The fields sent keep the order of the dialog's rows, whatever order they were ticked in.
    void uniformisingSendsTheRowsInOrder()
    {
        // The document is copied here and written back on every way out, including the early
        // return of a failed QVERIFY. The next case needs it: uniformising leaves one director
        // everywhere, while that case expects two variants.
        const auto inapoi = qScopeGuard([this, doc = m_demo.server.store().document(u"cataloage"_s)] {
            m_demo.server.store().setDocument(u"cataloage"_s, doc);
        });
        auto run = m_ecran->_uniformizeaza();
        auto *d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        // Ticked from the last expected key to the first, so an order taken from the clicks would
        // come out reversed.
        for (const QString &cheie : {u"secretar"_s, u"director"_s, u"denumire_minister"_s})
            QTest::mouseClick(d->camp(cheie), Qt::LeftButton);
        QTest::mouseClick(d->butonAplica(), Qt::LeftButton);
        awaitVoid(std::move(run));
        // The raw body is parsed with JsonOrdonat because QJsonObject sorts its keys and cannot
        // show the order in which they were sent.
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(m_demo.server.last(u"catord_antet_uniform"_s).body);
        QVERIFY(corp && corp->value(u"valori"_s));
        QCOMPARE(corp->value(u"valori"_s)->keys(), (QStringList{u"denumire_minister"_s, u"director"_s, u"secretar"_s}));
    }

    // Only the ticked fields travel, trimmed; a tap on an unticked field ticks it.
    void uniformising()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        auto run = m_ecran->_uniformizeaza();
        auto *d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        // With no field ticked there is nothing to send, so the button stays disabled until the
        // click on the director field below.
        QVERIFY(!d->butonAplica()->isEnabled());
        QCOMPARE(d->findChild<QLabel *>(u"variante_director"_s)->text(), u"⚠ 2 variante diferite în cataloage"_s);
        // The helper answers with an empty string when the size matches, otherwise with text that
        // shows up in the failure.
        QCOMPARE(test_fixture::diferaDeMarime(d->findChild<QLabel *>(u"variante_director"_s), 11), QString());
        QCOMPARE(test_fixture::diferaDeMarime(d->findChild<QLabel *>(u"explicatieUniformizare"_s), 13), QString());
        QCOMPARE(d->camp(u"director"_s)->text(), u"Prof. Marinescu Ioan"_s);
        QTest::mouseClick(d->camp(u"director"_s), Qt::LeftButton);
        QVERIFY(d->butonAplica()->isEnabled());
        QVERIFY(!d->camp(u"director"_s)->isReadOnly());
        d->camp(u"director"_s)->setText(u"  Prof. Marinescu Ioan  "_s);
        saveScreenshot(d, u"an_studiu_uniformizare"_s);
        d->butonAplica()->click();
        awaitVoid(std::move(run));
        const QJsonObject corp = m_demo.server.last(u"catord_antet_uniform"_s).json.toObject();
        // The whole object is compared, which proves two things at once: the two spaces on each
        // side are gone, and no unticked field was sent along.
        QCOMPARE(corp.value(u"valori"_s).toObject(), (QJsonObject{{u"director"_s, u"Prof. Marinescu Ioan"_s}}));
        QVERIFY(ultimul(mesaje).startsWith(u"1 câmp(uri) uniformizate pe "_s));
    }

    // The uniformising writes with the dialog open: held while the stand-in holds the reply,
    // the ticks and values kept under a refusal, the table read again after a success.
    void uniformisingWaitsForItsWrite_data()
    {
        // QtTest needs the columns declared before the rows are added. The rows come from the
        // shared helper, and the test function reads just the reply kind, stored as an int.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"header"_s);
    }
    void uniformisingWaitsForItsWrite()
    {
        QFETCH(int, raspuns);
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"uniformizeaza"_s), Qt::LeftButton);
        // The dialog may be deleted once its write succeeds; the QPointer then turns null instead
        // of dangling.
        QPointer<DialogUniformizare> d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        QLineEdit *camp = d->camp(u"director"_s);
        QTest::mouseClick(camp, Qt::LeftButton);
        test_fixture::tasteaza(camp, u"Prof. Ionescu Dan"_s);
        // Noted before the write, so the larger count at the end can come only from a list read
        // after this point.
        const int citiri = m_demo.server.count(u"catord_lista"_s);
        // The click is passed as a function, so the helper chooses the moment to make it and can
        // prepare the held reply first. The last argument is the body of a successful answer.
        test_fixture::salveazaTinut(m_demo.server, d, camp, u"catord_antet_uniform"_s, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->butonAplica(), Qt::LeftButton); },
                                    R"({"success":true,"data":{"actualizate":3}})");
        // A failed check inside the helper returns from the helper alone, so the case has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.last(u"catord_antet_uniform"_s).json.toObject().value(u"valori"_s).toObject(),
                 (QJsonObject{{u"director"_s, u"Prof. Ionescu Dan"_s}}));
        QTRY_VERIFY(ultimul(mesaje).contains(u"uniformizate"_s));
        QTRY_VERIFY(m_demo.server.count(u"catord_lista"_s) > citiri);
    }

    void countiesWithoutTheColumns()
    {
        // Both flags are turned off in the store, and the load that follows is what brings them to
        // the screen.
        setari(false, false);
        awaitVoid(m_ecran->_load());
        QVERIFY(m_ecran->findChild<QLabel *>(u"faraNivel"_s)->isVisibleTo(m_ecran.get()));
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"autoCompleteaza"_s)->isEnabled());
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"blocheazaToate"_s)->isEnabled());
        QVERIFY(actiune(card(u"a V-a A"_s), u"anStudiu"_s).inactiva);
        QVERIFY(actiune(card(u"a V-a A"_s), u"blocare"_s).inactiva);
        QVERIFY(!lista_fixture::actiuni(lista(), rand_(u"a IV-a B"_s)).contains(u"pune"_s));
        // A click on the unusable drop-down or switch sends nothing.
        const int scrieri = m_demo.server.count(u"catord_set_blocare"_s) + m_demo.server.count(u"catord_set_nivel"_s);
        // The helper reports success for an inactive button too, so the proof lies in what
        // follows: no popup, and the same number of write requests as before.
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a V-a A"_s), u"blocare"_s));
        QVERIFY(lista_fixture::apasaActiune(lista(), rand_(u"a V-a A"_s), u"anStudiu"_s));
        QVERIFY(!meniuAn());
        QCOMPARE(m_demo.server.count(u"catord_set_blocare"_s) + m_demo.server.count(u"catord_set_nivel"_s), scrieri);
        QVERIFY(m_ecran->findChild<QLabel *>(u"textBlocare"_s)->text().startsWith(u"⚠️ Coloana editare_diriginte_blocata"_s));
        // The flags go back on in the store before the refused load, so the document is not left
        // without the columns. The screen does not see them, since that load brings no rows.
        setari(true, true);
        m_demo.server.injectFault(u"catord_lista"_s, fault(200, R"({"success":false,"message":"Indisponibil."})"));
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        awaitVoid(m_ecran->_load());
        QCOMPARE(ultimul(mesaje), u"Indisponibil."_s);
        // The four rows come from the earlier load: a refused read reports its message and does
        // not empty the list.
        QCOMPARE(m_ecran->stare().randuri.size(), 4);
    }
};

// The test class is declared in a .cpp, so its moc output is included by hand below; without it
// the meta-object code that Q_OBJECT declares would be undefined at link time.
QTEST_MAIN(TstAnStudiuCataloageScreen)
#include "tst_an_studiu_cataloage_screen.moc"
