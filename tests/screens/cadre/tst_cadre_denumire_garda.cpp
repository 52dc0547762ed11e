/*
 * Drives the discipline name dialog through one save whose reply the test has chosen, once
 * accepted and once refused. The sign-in and the snapshot of the discipline list are made once,
 * while the faults, the recorded requests and the list are reset before each data row. Within a
 * row the order matters: the fault goes in before the click, the recorded POST shows that the save
 * is on its way, and only then is the dialog tested for staying open.
 */
#include "core/sesiune/auth_provider.h"
#include "app/startup.h"
#include "screens/cadre/discipline_management_screen.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/widget_fixture.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

QDialog *dialogVizibilDenumire(QWidget *root, const QString &name)
{
    for (QDialog *d : root->findChildren<QDialog *>(name))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Filters on the method too, so a request to the same action by another method leaves the number
// alone.
int posturiDenumire(const demo::DemoServer &server)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == u"discipline"_s && r.method == "POST" ? 1 : 0;
    return n;
}

} // namespace

// The discipline name waits for its save: Esc and the close button are refused while the
// stand-in holds the reply; a success closes the dialog with its message, a refusal keeps
// what was typed under the server's text.
class TstCadreDenumireGarda final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    QJsonArray m_initiale;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        m_initiale = fixture.server.store().list(u"cadre_statistici"_s, u"discipline"_s);
    }
    void init()
    {
        fixture.server.clearFaults();
        fixture.server.clearRequests();
        fixture.server.store().setList(u"cadre_statistici"_s, u"discipline"_s, m_initiale);
    }

    void theDisciplineNameWaitsForItsSave_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theDisciplineNameWaitsForItsSave()
    {
        QFETCH(bool, acceptat);
        DisciplineManagementScreen s;
        s.resize(640, 720);
        s.show();
        QTRY_VERIFY(!s.stare().loading);
        QTest::mouseClick(s.findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        // The QPointer turns null if the dialog is deleted on closing, so the wait after an
        // accepted save can take a deleted or a hidden dialog as closed.
        QPointer<QDialog> d = dialogVizibilDenumire(&s, u"dialogDenumire"_s);
        QVERIFY(d);
        auto *camp = d->findChild<QLineEdit *>(u"denumire"_s);
        test_fixture::tasteaza(camp, u"Geografie"_s);
        // Both replies are HTTP 200; only the success flag in the body tells the refusal from the
        // acceptance.
        fixture.server.injectFault(u"discipline"_s,
                                   acceptat ? fault(200, R"({"success":true,"data":{"id":99}})", 400)
                                            : fault(200, R"({"success":false,"message":"Există deja o disciplină cu această denumire."})", 400));
        QTest::mouseClick(d->findChild<QPushButton *>(u"confirma"_s), Qt::LeftButton);
        QTRY_COMPARE(posturiDenumire(fixture.server), 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        if (acceptat) {
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(test_fixture::textAfisat(&s, u"Disciplină adăugată"_s));
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Există deja o disciplină cu această denumire."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), u"Geografie"_s);
        QVERIFY(d->findChild<QPushButton *>(u"confirma"_s)->isEnabled());
        d->reject();
    }
};

QTEST_MAIN(TstCadreDenumireGarda)
#include "tst_cadre_denumire_garda.moc"
