#include "screens/incadrare/incadrare_cadru_dialog.h"

#include "incadrare_fixture.h"
#include "support/dialog_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using incadrare_test::cereri;
using test_fixture::fault;
using namespace incadrare_ui;

// The staffing dialogs that save while open wait for their save: Esc and the close button
// are refused while the stand-in holds the reply; the outcome is shown once it comes, and a
// refusal keeps what was typed under the server's message.
class TstIncadrareDialoguriGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    QJsonObject m_initial;
    QJsonObject m_lookups;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(incadrare_test::intraCaSecretar());
        m_initial = m_demo.server.store().document(u"incadrare"_s);
        m_lookups = m_initial.value(u"lookups"_s).toObject();
    }
    void init()
    {
        m_demo.server.store().setDocument(u"incadrare"_s, m_initial);
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void aSaveHoldsTheDialogUntilItsAnswer_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("acceptat");
        for (const QString &d : {u"new teacher"_s, u"personal data"_s}) {
            QTest::newRow(qPrintable(d + u" accepted"_s)) << d << true;
            QTest::newRow(qPrintable(d + u" refused"_s)) << d << false;
        }
    }
    void aSaveHoldsTheDialogUntilItsAnswer()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, acceptat);
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        const bool nou = dialog == u"new teacher";
        QPointer<QDialog> d;
        QLineEdit *camp = nullptr;
        QString actiune;
        QPushButton *salveaza = nullptr;
        if (nou) {
            auto *c = new DialogCadruNou(5, m_lookups, u"mărgărit"_s, &gazda);
            d = c;
            d->open();
            QTest::keyClicks(c->findChild<QLineEdit *>(u"prenume"_s), u"ANA"_s);
            camp = c->findChild<QLineEdit *>(u"cnp"_s);
            QTest::keyClicks(camp, u"1900228040051"_s);
            actiune = u"cadru_adauga"_s;
            salveaza = c->findChild<QPushButton *>(u"adauga"_s);
        } else {
            auto *p = new DialogDatePersonale(5, 12, m_lookups, true, &gazda);
            d = p;
            d->open();
            QTRY_VERIFY(!p->seIncarca());
            camp = p->camp(u"EMAIL"_s);
            test_fixture::tasteaza(camp, u"ana@demo.ro"_s);
            actiune = u"cadru_salveaza"_s;
            salveaza = p->findChild<QPushButton *>(u"salveaza"_s);
        }
        const QString scris = camp->text();
        const QByteArray ok = nou ? QByteArray(R"({"success":true,"data":{"id_cadre":77,"existent":false}})")
                                  : QByteArray(R"({"success":true,"data":{"NUMELE":"POPA","PRENUMELE":"ANA","EMAIL":"ana@demo.ro"}})");
        m_demo.server.injectFault(actiune, acceptat ? fault(200, ok, 400)
                                                    : fault(200, R"({"success":false,"message":"Persoana este blocată."})", 400));
        QTest::mouseClick(salveaza, Qt::LeftButton);
        QTRY_COMPARE(cereri(m_demo.server, actiune), 1);
        test_fixture::verificaTinutInSalvare(d, camp);
        if (QTest::currentTestFailed())
            return;
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        if (acceptat && nou) {
            QTRY_VERIFY(!d->isVisible());
            QCOMPARE(d->result(), int(QDialog::Accepted));
            return;
        }
        if (acceptat) {
            // The personal data stay open once saved, with the server's record and a message.
            QTRY_VERIFY(test_fixture::textAfisat(d, u"Date personale salvate."_s));
            QVERIFY(d->isVisible());
            QCOMPARE(camp->text(), u"ana@demo.ro"_s);
            QVERIFY(!static_cast<DialogDatePersonale *>(d.data())->modificat());
            return;
        }
        QTRY_VERIFY(test_fixture::textAfisat(d, u"Persoana este blocată."_s));
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), scris);
        QVERIFY(salveaza->isEnabled());
    }
};

QTEST_MAIN(TstIncadrareDialoguriGarda)
#include "tst_incadrare_dialoguri_garda.moc"
