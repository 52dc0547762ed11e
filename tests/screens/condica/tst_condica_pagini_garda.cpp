/*
 * Drives two attendance pages through the router against the demo server and checks what the back
 * arrow does with unsaved changes. Both tests open a page through the fixture, change it with key
 * or mouse input, press back and answer the question by a button's name. The outcome is read from
 * the depth of the router's stack, from a QPointer that turns null once the page is destroyed, and
 * from the requests the server recorded.
 */
#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_wizard_screen.h"

#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/pagina_router_fixture.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::raspundeLaPlecare;

// The attendance book's pages on the router: the fill wizard with teachers ticked and the GPS
// settings changed ask before the back arrow drops them.
class TstCondicaPaginiGarda final : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_face;

    demo::DemoServer &server() { return m_face.demo.server; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_face.open(QSize(1000, 760))); }
    void cleanupTestCase() { m_face.close(); }
    void init()
    {
        // The face is reset and the request record emptied before each login, so a test's counts
        // do not include requests of the test before.
        m_face.reset();
        server().clearRequests();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }

    // Nothing ticked leaves at once; a teacher ticked asks, and leaving sends no fill.
    void wizardulIntreaba()
    {
        const QList<QJsonObject> cadre = await(ApiService::instance().condicaSecCadre(5));
        // The depth is taken before the page opens, so coming back to it means the page was
        // popped.
        const int adanc = int(routerProvider().stack().size());
        auto *w = test_fixture::deschidePagina<WizardCompletareScreen>(m_face, 5, cadre);
        QVERIFY(w);
        QVERIFY(test_fixture::apasaInapoi(w));
        QTRY_COMPARE(int(routerProvider().stack().size()), adanc);
        QVERIFY(!test_fixture::intrebarePlecare());

        w = test_fixture::deschidePagina<WizardCompletareScreen>(m_face, 5, cadre);
        QPointer<QWidget> pagina(w);
        auto *lista = w->findChild<QListWidget *>();
        QTRY_VERIFY(lista->count() > 0);
        lista->setFocus();
        // Home makes the first row current, then Space ticks it.
        QTest::keyClick(lista, Qt::Key_Home);
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(w->alesi().size(), 1);
        QVERIFY(test_fixture::apasaInapoi(w));
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(m_face.top(), w);
        QVERIFY(test_fixture::apasaInapoi(w));
        QVERIFY(raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!pagina);
        QCOMPARE(server().count(u"motivari_bulk"_s), 0);
    }

    // The GPS switch turned and not saved: "Salvează" in the question saves it, then leaves.
    void setariGpsIntreaba()
    {
        const int adanc = int(routerProvider().stack().size());
        auto *ecran = test_fixture::deschidePagina<CondicaLocatiiScreen>(m_face, false);
        QVERIFY(ecran);
        QPointer<QWidget> pagina(ecran);
        QTRY_VERIFY(!ecran->stare().incarcare);
        auto *gps = ecran->findChild<QCheckBox *>(u"gpsObligatoriu"_s);
        QTRY_VERIFY(gps && gps->isVisible());
        const bool inainte = gps->isChecked();
        // The click lands near the left edge, on the box itself, since the middle of a wide check
        // box can lie past its label, where a click does nothing.
        QTest::mouseClick(gps, Qt::LeftButton, {}, QPoint(8, gps->height() / 2));
        QCOMPARE(gps->isChecked(), !inainte);
        QVERIFY(test_fixture::apasaInapoi(ecran));
        QVERIFY(raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(server().count(u"setari_salveaza"_s), 1);
        // The sent value is the new state: a switch that was on goes out as 0.
        QCOMPARE(server().last(u"setari_salveaza"_s).json.toObject().value(u"gps_obligatoriu"_s).toInt(), inainte ? 0 : 1);
        QTRY_VERIFY(!pagina);
        QCOMPARE(int(routerProvider().stack().size()), adanc);
    }
};

QTEST_MAIN(TstCondicaPaginiGarda)
#include "tst_condica_pagini_garda.moc"
