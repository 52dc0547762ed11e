/*
 * Drives the catalogue administration screen against a demo server and checks its class list,
 * tabs, requests and bell button. Tests open a screen through deschide(), whose callbacks write
 * into members of the test class, and most wait for the loading flag to fall before they touch the
 * classes. init() empties the recorded requests, faults and calls before each test. The
 * school-year provider and the bell fixture live on between tests, so a test that changes them has
 * to put them back.
 */
#include "screens/administrare/administrare_catalog_screen.h"

#include "administrare_fixture.h"
#include "core/router.h"
#include "screens/administrare/administrare_tabs.h"
#include "services/clopotel/clopotel_fixtura.h"
#include "support/screenshot.h"
#include "widgets/ruleaza_fundal.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using administrare_test::cereriAdmin;
using administrare_test::ultimulSnack;
using test_fixture::fault;

class TstAdministrareCatalogScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    ClopotelFixtura m_clopotel;
    // Not cleared by init(): the comparison with 1 holds because one click in the whole class
    // opens the bell's page.
    int m_paginiClopotel = 0;
    QStringList m_push;
    QList<ContextTab> m_contexteMail;
    // Read once, inside deschide(), so a test sets it before opening the screen; a later change
    // affects just the next screen opened.
    bool m_cuFabrici = false;

    std::unique_ptr<AdministrareCatalogScreen> deschide()
    {
        AdministrareCatalogScreen::Deps d;
        d.clopotel = &m_clopotel.s();
        d.pushPage = [this](std::function<QWidget *(QWidget *)>) { ++m_paginiClopotel; };
        d.push = [this](const QString &cale) { m_push.append(cale); };
        // With the flag off, d.mailuri stays empty and the screen makes its own mail tab. Both
        // tabs are named tabMailuri, so the name cannot tell them apart: the contexts gathered in
        // m_contexteMail show that this factory ran.
        if (m_cuFabrici) {
            d.mailuri = [this](const ContextTab &c, QWidget *p) -> QWidget * {
                m_contexteMail.append(c);
                auto *w = new QWidget(p);
                w->setObjectName(u"tabMailuri"_s);
                return w;
            };
        }
        // No parent widget is given, so the returned pointer is the sole owner and the screen goes
        // at the end of the test, before the members its callbacks use.
        auto ecran = std::make_unique<AdministrareCatalogScreen>(std::move(d), nullptr);
        ecran->resize(1100, 700);
        ecran->show();
        return ecran;
    }
    QStringList iteme(AdministrareCatalogScreen &e)
    {
        QStringList out;
        auto *c = e.findChild<QComboBox *>(u"clase"_s);
        for (int i = 0; i < c->count(); ++i)
            out.append(c->itemText(i));
        return out;
    }

    // Chooses the class by the keyboard, as a person does: Down on the drop-down moves one item.
    void alegePrinTaste(AdministrareCatalogScreen &e, int index)
    {
        auto *c = e.findChild<QComboBox *>(u"clase"_s);
        c->setFocus();
        // At most one of the two loops runs. With nothing chosen the index is -1, so one Down
        // reaches item 0. The index asked for must exist: at the last item Down moves nothing and
        // the loop would not end.
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }
    void clicPeTab(AdministrareCatalogScreen &e, int tab)
    {
        QTabBar *bara = e.bara();
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(tab).center());
        // A failed comparison leaves just this helper: the test is marked as failed, but its
        // caller goes on.
        QCOMPARE(bara->currentIndex(), tab);
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the tests below.
    void initTestCase() { QVERIFY(administrare_test::intraCaCatalog()); }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
        m_push.clear();
        m_contexteMail.clear();
        m_cuFabrici = false;
    }

    // Straight after a sign-in the years are not there yet: they come first, then the
    // current year's classes.
    void opensWithTheYearsThenTheClasses()
    {
        // Years kept from an earlier test would spare the screen its year request, and the first
        // recorded request would no longer be an_scolar.
        anScolarProvider().reset();
        auto ecran = deschide();
        QVERIFY(ecran->stare().loading);
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(iteme(*ecran), (QStringList{u"a V-a A  (4 elevi)"_s, u"a VI-a A  (2 elevi)"_s}));
        const QList<demo::RecordedRequest> cereri = m_demo.server.requests();
        QCOMPARE(cereri.first().action, u"an_scolar"_s);
        QCOMPARE(m_demo.server.last(u"admin_clase"_s).query.queryItemValue(u"id_an_scolar"_s), u"5"_s);
        QCOMPARE(test_fixture::texte(ecran.get(), u"anSelectat"_s).first(), u"2025/2026"_s);
        QCOMPARE(ecran->findChild<QComboBox *>(u"clase"_s)->placeholderText(), u"Alege clasa…"_s);
        QVERIFY(ecran->tabCurent()->findChild<QLabel *>(u"faraClasa"_s));
        // Every tab carries its icon (the outlined ones included) and the band its own grey.
        for (int i = 0; i < ecran->bara()->count(); ++i)
            QVERIFY2(!ecran->bara()->tabIcon(i).isNull(), qPrintable(ecran->bara()->tabText(i)));
        QWidget *antet = ecran->findChild<QWidget *>(u"antetAdministrare"_s);
        QCOMPARE(antet->grab().toImage().pixelColor(2, 2), QColor(0xF5, 0xF5, 0xF5));
        saveScreenshot(ecran.get(), u"administrare_catalog_deschis"_s);
    }

    void classLoadFailures()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().loading);
        // A class is chosen before the failure so that there is a choice to lose.
        ecran->alegeClasa(0);
        // The HTTP status is 200: the failure lies in the body's success field, and its message
        // ends up in the snack text.
        m_demo.server.injectFault(u"admin_clase"_s, fault(200, R"({"success":false,"message":"Serverul e ocupat."})"));
        awaitVoid(ecran->_loadClase());
        QCOMPARE(ultimulSnack(ecran.get()), u"Eroare încărcare clase: Serverul e ocupat."_s);
        QCOMPARE(ecran->stare().clase.size(), 2);   // the earlier list and the chosen class stay
        QCOMPARE(ecran->findChild<QComboBox *>(u"clase"_s)->currentIndex(), 0);
    }

    // A newer load supersedes an older one, whatever order the answers come in: an older
    // answer arriving last would show stale pupil counts.
    void aNewerClassLoadWins()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().loading);
        m_demo.server.injectFault(u"admin_clase"_s,
                                  fault(200, R"({"data":{"clase":[{"id_clasa":1,"denumire_clasa":"veche"}]}})", 400));
        // Started without waiting, so that the second load begins while this one is still under
        // way. The injected answer holds one class and the usual one two, so a final size of 2
        // shows whose list stayed.
        kit::ruleazaFundal(ecran->_loadClase());
        awaitVoid(ecran->_loadClase());
        // Without this wait the checks could pass before the older answer had come in.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QCOMPARE(ecran->stare().clase.size(), 2);
        QVERIFY(!ecran->stare().loading);
    }

    void aClassChangeRecreatesTheTabOnView()
    {
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().loading);
        // Attached once loading has ended, so it counts just the recreations that the choices
        // below cause.
        QSignalSpy recreat(ecran.get(), &AdministrareCatalogScreen::tabRecreat);
        alegePrinTaste(*ecran, 0);
        QCOMPARE(recreat.size(), 1);
        auto *blocaj = qobject_cast<TabBlocaj *>(ecran->tabCurent());
        QVERIFY(blocaj);
        QCOMPARE(blocaj->context().idClasa.value_or(-1), 5011);
        QCOMPARE(blocaj->context().numeClasa, u"a V-a A"_s);
        // The tab has 5 rows though the drop-down label says 4 pupils: neither number can be
        // worked out from the other.
        QTRY_COMPARE(blocaj->stare().elevi.size(), 5);
        QCOMPARE(cereriAdmin(m_demo.server, u"admin_clase"_s), 1);   // choosing sends nothing of its own
        alegePrinTaste(*ecran, 1);
        QCOMPARE(recreat.size(), 2);
        // The tab is fetched again because blocaj points to the one just replaced.
        auto *alt = qobject_cast<TabBlocaj *>(ecran->tabCurent());
        QTRY_COMPARE(alt->stare().elevi.size(), 2);
        // The same class again (Up then Down): the tab on view is made anew only for a new class.
        alegePrinTaste(*ecran, 0);
        alegePrinTaste(*ecran, 1);
        // Going to item 0 and back to item 1 makes two changes, so 2 + 2 = 4.
        QCOMPARE(recreat.size(), 4);

        // The rule does not depend on the class; turning to it reads it anew each time.
        clicPeTab(*ecran, AdministrareCatalogScreen::Restrictii);
        QVERIFY(qobject_cast<TabRestrictii *>(ecran->tabCurent()));
        // Counted after the turn to the tab, so that only the class change is measured.
        const int inainte = recreat.size();
        alegePrinTaste(*ecran, 0);
        QCOMPARE(recreat.size(), inainte);
        clicPeTab(*ecran, AdministrareCatalogScreen::Blocaj);
        clicPeTab(*ecran, AdministrareCatalogScreen::Restrictii);
        // One request for each of the two turns to this tab; the class change between them adds
        // none.
        QTRY_COMPARE(cereriAdmin(m_demo.server, u"admin_get_setari"_s), 2);
    }

    void aClassWithoutAnIntegerIdActsAsNoClass()
    {
        // Injected before the screen opens, because opening it sends the request. The answer has
        // no pupil count, which the label shows as 0.
        m_demo.server.injectFault(u"admin_clase"_s,
                                  fault(200, R"({"data":{"clase":[{"id_clasa":"V-A","denumire_clasa":"a V-a A"}]}})"));
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().loading);
        QCOMPARE(iteme(*ecran), QStringList{u"a V-a A  (0 elevi)"_s});
        ecran->alegeClasa(0);
        QVERIFY(ecran->tabCurent()->findChild<QLabel *>(u"faraClasa"_s));
        QCOMPARE(ecran->cheieTab(AdministrareCatalogScreen::Blocaj), u"bloc-null"_s);
    }

    // Tabs 6 and 7 are made by the screen's factories with the class and the year; their
    // identity follows both.
    void theMailTabFollowsClassAndYear()
    {
        m_cuFabrici = true;
        auto ecran = deschide();
        QTRY_VERIFY(!ecran->stare().loading);
        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Mailuri);
        QCOMPARE(ecran->tabCurent()->objectName(), u"tabMailuri"_s);
        ecran->alegeClasa(1);
        // Turning to the tab made the first context and choosing the class the second; the year
        // below makes the third.
        QCOMPARE(m_contexteMail.size(), 2);
        QCOMPARE(m_contexteMail.last().idClasa.value_or(-1), 5012);
        QCOMPARE(ecran->cheieTab(AdministrareCatalogScreen::Mailuri), u"mail-5012-5"_s);
        anScolarProvider().selectAn(anScolarProvider().state().ani.last());
        QCOMPARE(m_contexteMail.size(), 3);
        QCOMPARE(m_contexteMail.last().idAn, anScolarProvider().state().idSelectat);
        // Puts the current year back, as the provider outlives this screen and other tests expect
        // that year's classes.
        for (const QJsonObject &an : anScolarProvider().state().ani)
            if (an.value(u"an_curent"_s).toInt() == 1)
                anScolarProvider().selectAn(an);
        // Without factories the tabs 5 to 7 are the real ones: the book's locations embedded.
        m_cuFabrici = false;
        auto simplu = deschide();
        simplu->bara()->setCurrentIndex(AdministrareCatalogScreen::LocatiiGps);
        QCOMPARE(simplu->tabCurent()->objectName(), u"condicaLocatiiScreen"_s);
        simplu->bara()->setCurrentIndex(AdministrareCatalogScreen::Mailuri);
        QCOMPARE(simplu->tabCurent()->objectName(), u"tabMailuri"_s);
        simplu->bara()->setCurrentIndex(AdministrareCatalogScreen::Aplicatie);
        QCOMPARE(simplu->tabCurent()->objectName(), u"tabAplicatie"_s);
    }

    void theBellIndicatorFollowsTheService()
    {
        auto ecran = deschide();
        auto *clopotel = ecran->findChild<QToolButton *>(u"indicatorClopotel"_s);
        QCOMPARE(clopotel->text(), u"Clopoțel"_s);
        m_clopotel.s().setari.activ = true;
        // The button is checked after the save, not after the bare change of the setting.
        awaitVoid(m_clopotel.s().salveaza());
        QCOMPARE(clopotel->text(), u"Clopoțel: pornit"_s);
        QVERIFY(clopotel->property("activ").toBool());
        m_clopotel.s().setari.activ = false;
        awaitVoid(m_clopotel.s().salveaza());
        QCOMPARE(clopotel->text(), u"Clopoțel"_s);
        clopotel->click();
        QCOMPARE(m_paginiClopotel, 1);
        ecran->findChild<QToolButton *>(u"contulMeu"_s)->click();
        QCOMPARE(m_push, QStringList{u"/parole-acces"_s});
    }
};

QTEST_MAIN(TstAdministrareCatalogScreen)
#include "tst_administrare_catalog_screen.moc"
