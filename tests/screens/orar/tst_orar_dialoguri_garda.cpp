#include "screens/orar/creare_orar_screen.h"

#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "screens/orar/orar_dialoguri.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/widget_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The timetable's dialogs that save while open wait for their save: Esc and the close button
// are refused while the stand-in holds the reply; the outcome is shown once it comes, and a
// refusal keeps what was typed.
class TstOrarDialoguriGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<CreareOrarScreen> m_ecran;

    int cereriOg(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &q : m_demo.server.requests())
            n += q.action == actiune ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_ecran = std::make_unique<CreareOrarScreen>();
        m_ecran->resize(1400, 860);
        m_ecran->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_ecran->stare().incarcariClasa == 0 && !m_ecran->stare().loading
                                     && !m_ecran->stare().busy,
                                 15000);
        m_demo.server.clearRequests();
    }
    void cleanup()
    {
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        m_ecran.reset();
    }

    // The activities' form stays open after a save: a success empties it for the next one.
    void anActivityWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void anActivityWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        test_fixture::apasa(m_ecran.get(), u"activitatiNorma"_s);
        QPointer<orar_ui::DialogActivitati> d =
            dialogDeschis<orar_ui::DialogActivitati>(m_ecran.get(), u"dialogActivitati"_s);
        QVERIFY(d);
        QTRY_COMPARE(d->activitati().size(), 2);
        auto *denumire = d->findChild<QLineEdit *>(u"denumire"_s);
        test_fixture::tasteaza(denumire, u"Ore remediale"_s);
        test_fixture::tasteaza(d->findChild<QLineEdit *>(u"ore"_s), u"2"_s);
        m_demo.server.injectFault(u"activitati_salveaza"_s,
                                  acceptat ? fault(200, R"({"success":true,"data":{}})", 400)
                                           : fault(200, R"({"success":false,"message":"Activitatea există deja."})", 400));
        const int citiri = cereriOg(u"activitati_lista"_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaActivitate"_s), Qt::LeftButton);
        QTRY_COMPARE(cereriOg(u"activitati_salveaza"_s), 1);
        test_fixture::verificaTinutInSalvare(d, denumire);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(d->isVisible());
        if (acceptat) {
            QTRY_VERIFY(cereriOg(u"activitati_lista"_s) > citiri);
            QTRY_COMPARE(denumire->text(), QString());
            QVERIFY(!d->eroare());
        } else {
            QTRY_COMPARE(d->eroare().value_or(QString()), u"Activitatea există deja."_s);
            QCOMPARE(denumire->text(), u"Ore remediale"_s);
        }
        d->reject();
    }
};

QTEST_MAIN(TstOrarDialoguriGarda)
#include "tst_orar_dialoguri_garda.moc"
