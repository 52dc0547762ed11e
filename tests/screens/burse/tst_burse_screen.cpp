#include "app/startup.h"
#include "core/api_service.h"
#include "core/burse/burse_logica.h"
#include "core/providers/auth_provider.h"
#include "screens/burse/burse_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

void alegeBurse(BurseScreen *ecran, const QString &nume, int index)
{
    auto *combo = ecran->findChild<QComboBox *>(nume);
    QVERIFY(combo);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

class TstBurseScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    std::unique_ptr<BurseScreen> deschide()
    {
        auto ecran = std::make_unique<BurseScreen>();
        ecran->resize(1100, 700);
        ecran->show();
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // The years, the eight tabs and the granted list of all months, asked with the session's ids.
    void opensWithYearsTabsAndGrantedList()
    {
        auto ecran = deschide();
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
        QCOMPARE(ecran->findChild<QComboBox *>(u"burseAn"_s)->currentText(), u"2025"_s);
        auto *taburi = ecran->findChild<QTabBar *>(u"burseTaburi"_s);
        QStringList etichete;
        for (int i = 0; i < taburi->count(); ++i)
            etichete << taburi->tabText(i);
        QCOMPARE(etichete, BurseScreen::etichetaTaburi());
        QCOMPARE(etichete.size(), 8);
        QTRY_COMPARE(ecran->stare().burseAcordate.size(), 8);
        QTRY_VERIFY(ecran->stare().facilitati.contains(u"clasa_muta"_s));
        const demo::RecordedRequest lista = m_demo.server.last(u"lista"_s);
        QCOMPARE(lista.query.queryItemValue(u"id_unitate"_s), u"101"_s);
        QCOMPARE(lista.query.queryItemValue(u"id_judet"_s), u"99"_s);
        QCOMPARE(lista.query.queryItemValue(u"judet"_s), u"dd"_s);
        QVERIFY(!lista.query.hasQueryItem(u"id_luna_anul"_s));
        saveScreenshot(ecran.get(), u"burse_ecran"_s);
    }

    // A late list of another month is dropped: the rows shown are the month chosen last.
    void lateListOfEarlierMonthDropped()
    {
        auto ecran = deschide();
        QTRY_COMPARE(ecran->stare().burseAcordate.size(), 8);
        m_demo.server.injectFault(u"lista"_s, fault(200, R"({"success":true,"data":{"burse":[{"id_burse_scolare":"1"}],"total_valoare":1}})", 600));
        alegeBurse(ecran.get(), u"burseLuna"_s, 1);
        alegeBurse(ecran.get(), u"burseLuna"_s, 2);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran->stare().incarcaAcordate);
        QCOMPARE(ecran->stare().lunaSelectata, 2);
        QCOMPARE(ecran->stare().burseAcordate.size(), 4);
        QCOMPARE(m_demo.server.last(u"lista"_s).query.queryItemValue(u"id_luna_anul"_s), u"2"_s);
    }

    // Years that cannot be read replace the body with the error and "Reîncearcă".
    void yearsFailureShowsError()
    {
        m_demo.server.injectFault(u"ani_luni"_s, fault(200, R"({"success":false,"message":"Exception: Bază indisponibilă."})"));
        auto ecran = deschide();
        QCOMPARE(ecran->stare().eroare, u"Bază indisponibilă."_s);
        awaitVoid(ecran->_initData());
        QVERIFY(ecran->stare().eroare.isEmpty());
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
    }
};

QTEST_MAIN(TstBurseScreen)
#include "tst_burse_screen.moc"
