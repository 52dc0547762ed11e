#include "core/api/api_foi_matricole.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class ApiGardaFm final : public ApiFoiMatricole
{
public:
    explicit ApiGardaFm(QString base) : ApiCore(std::move(base)) {}
};

} // namespace

// The transcripts' unit data dialog waits for its save: Esc and the close button are refused
// while the stand-in holds the reply; a success closes it, a refusal keeps what was typed
// under the server's text.
class TstFoiMatricoleDialoguriGarda final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiGardaFm> m_api;
    int m_unitate = 300;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_api = std::make_unique<ApiGardaFm>(m_demo.baseUrl());
    }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void theUnitDataWaitForTheirSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theUnitDataWaitForTheirSave()
    {
        QFETCH(bool, acceptat);
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, ++m_unitate), u"dd"_s, UserType::veridan3);
        DateUnitateDialog d(nullptr, m_api.get());
        d.open();
        auto *secretar = d.findChild<QLineEdit *>(u"secretar"_s);
        QTRY_VERIFY(secretar->isVisible());
        QTest::keyClicks(secretar, u"Ion"_s);
        m_demo.server.injectFault(u"fm_date_suplimentare_save"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Nu aveți drept de scriere."})", 400));
        QTest::mouseClick(d.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_demo.server.count(u"fm_date_suplimentare_save"_s), 1);
        test_fixture::verificaTinutInSalvare(&d, secretar);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat) {
            QTRY_VERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(&d, u"Nu aveți drept de scriere."_s));
        QVERIFY(d.isVisible());
        QCOMPARE(secretar->text(), u"Ion"_s);
        QVERIFY(d.findChild<QPushButton *>(u"salveaza"_s)->isEnabled());
    }
};

QTEST_MAIN(TstFoiMatricoleDialoguriGarda)
#include "tst_foi_matricole_dialoguri_garda.moc"
