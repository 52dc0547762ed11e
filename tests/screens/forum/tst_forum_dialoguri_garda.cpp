#include "app/startup.h"
#include "core/sesiune/auth_provider.h"
#include "screens/forum/forum_tema_detail_screen.h"
#include "support/demo_fixture.h"
#include "support/salvare_deschisa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

test_fixture::DialogGardat dialogParticipantGarda()
{
    test_fixture::DialogGardat g;
    g.actiune = u"participant_adauga"_s;
    g.acceptat = R"({"success":true})";
    g.reincarcare = u"participanti_lista"_s;
    g.nume = u"dialogAdaugaParticipant"_s;
    g.ecran = test_fixture::ecranGata<ParticipantiScreen>([](ParticipantiScreen *e) { return !e->stare().loading; }, 1, 11, 5);
    g.deschide = [](QWidget *e) {
        QTest::mouseClick(e->findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        return true;
    };
    // A pick is the save: Enter on the one pupil not yet taking part.
    g.scrie = [](QDialog *d) -> QWidget * {
        auto *v = d->findChild<QListWidget *>(u"eleviClasa"_s);
        v->setFocus();
        v->setCurrentRow(0);
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Return);
        return v;
    };
    g.alegereaSalveaza = true;
    return g;
}

} // namespace

// The forum's participant picker saves with the dialog open: held while the stand-in holds
// the reply, closed and read again on a success, open with the pick on a refusal or an HTTP
// error.
class TstForumDialoguriGarda final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }
    void init()
    {
        fixture.server.clearFaults();
        fixture.server.clearRequests();
    }

    void theParticipantPickWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"forum participant"_s);
    }
    void theParticipantPickWaitsForItsSave()
    {
        QFETCH(int, raspuns);
        // One pupil of the class not yet taking part.
        QJsonArray elevi;
        elevi.append(QJsonObject{{u"cnp"_s, u"5091203044567"_s}, {u"nume"_s, u"DINU MARIA"_s}});
        elevi.append(QJsonObject{{u"cnp"_s, u"6100101040011"_s}, {u"nume"_s, u"NOUA ELENA"_s}});
        fixture.server.injectFault(u"elevi_clasa"_s,
                                   fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"elevi"_s, elevi}}).toJson()));
        test_fixture::ruleazaGardat(fixture.server, dialogParticipantGarda(), test_fixture::Raspuns(raspuns));
    }
};

QTEST_MAIN(TstForumDialoguriGarda)
#include "tst_forum_dialoguri_garda.moc"
