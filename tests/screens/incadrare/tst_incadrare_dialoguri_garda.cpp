#include "screens/incadrare/incadrare_cadru_dialog.h"

#include "incadrare_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/widget_fixture.h"

#include <QLineEdit>
#include <QMessageBox>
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
        // The new teacher's form is not held: it closes while its request runs (its own test).
        QTest::newRow("personal data accepted") << u"personal data"_s << true;
        QTest::newRow("personal data refused") << u"personal data"_s << false;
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

    // A specialisation of the personal data saves with its own dialog open: held while the
    // stand-in holds the reply, the personal data's list shows it after a success, and a
    // refusal stays in the specialisation's dialog with what was typed.
    void aSpecialisationWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"specialisation"_s);
    }
    void aSpecialisationWaitsForItsSave()
    {
        QFETCH(int, raspuns);
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        QPointer<DialogDatePersonale> p = new DialogDatePersonale(5, 12, m_lookups, true, &gazda);
        p->open();
        QTRY_VERIFY(!p->seIncarca());
        const qsizetype inainte = p->specializari().size();
        QTest::mouseClick(p->findChild<QPushButton *>(u"adaugaSpec"_s), Qt::LeftButton);
        QPointer<QDialog> d = test_fixture::dialogDeschis(p.data(), u"dialogSpecializare"_s);
        QVERIFY(d);
        QLineEdit *camp = d->findChild<QLineEdit *>(u"specializarea"_s);
        test_fixture::tasteaza(camp, u"Matematica-informatica"_s);
        test_fixture::salveazaTinut(m_demo.server, d, camp, u"spec_salveaza"_s, test_fixture::Raspuns(raspuns), [&] {
            QTest::mouseClick(d->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.last(u"spec_salveaza"_s).json.toObject().value(u"specializarea"_s).toString(),
                 u"Matematica-informatica"_s);
        QTRY_COMPARE(p->specializari().size(), inainte + 1);
        QVERIFY(p->isVisible());
        QVERIFY(!test_fixture::textAfisat(p, test_fixture::textRefuz()));
    }

    // The new teacher's and the specialisation's dialogs ask the common question on Esc once
    // something was typed; leaving sends nothing.
    void otherDialogsAskOnEsc_data()
    {
        QTest::addColumn<bool>("profesorNou");   // else a specialisation
        QTest::newRow("new teacher") << true;
        QTest::newRow("specialisation") << false;
    }
    void otherDialogsAskOnEsc()
    {
        QFETCH(bool, profesorNou);
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        QPointer<QDialog> d;
        QLineEdit *camp = nullptr;
        QPointer<DialogDatePersonale> p;
        if (profesorNou) {
            d = new DialogCadruNou(5, m_lookups, u"mărgărit"_s, &gazda);
            d->open();
            camp = d->findChildren<QLineEdit *>().value(0);
        } else {
            p = new DialogDatePersonale(5, 12, m_lookups, true, &gazda);
            p->open();
            QTRY_VERIFY(!p->seIncarca());
            QTest::mouseClick(p->findChild<QPushButton *>(u"adaugaSpec"_s), Qt::LeftButton);
            d = test_fixture::dialogDeschis(p.data(), u"dialogSpecializare"_s);
            QVERIFY(d);
            camp = d->findChild<QLineEdit *>(u"specializarea"_s);
        }
        QVERIFY(camp);
        test_fixture::tasteaza(camp, u"Ionescu"_s);
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(d && d->isVisible());
        QTest::keyClick(camp, Qt::Key_Escape);
        QVERIFY(test_fixture::raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(cereri(m_demo.server, u"cadru_adauga"_s) + cereri(m_demo.server, u"spec_salveaza"_s), 0);
    }

    // Esc in a field and the window's close button ask what "Închide" asks when something was
    // typed and not saved: "Rămân" (Esc in the question too) keeps the dialog and the typing,
    // "Ies fără să salvez" closes it; with nothing typed they close it at once.
    void personalDataAsksBeforeClosingWithUnsavedData_data()
    {
        QTest::addColumn<QString>("cum");
        QTest::addColumn<bool>("scris");
        QTest::addColumn<QString>("raspuns");   // the question's button; empty: no question
        for (const QString &cum : {u"Esc"_s, u"close"_s, u"Inchide"_s}) {
            QTest::newRow(qPrintable(cum + u" unmodified"_s)) << cum << false << QString();
            QTest::newRow(qPrintable(cum + u" modified, stays"_s)) << cum << true << u"Rămân"_s;
            QTest::newRow(qPrintable(cum + u" modified, leaves"_s)) << cum << true << u"Ies fără să salvez"_s;
        }
    }
    void personalDataAsksBeforeClosingWithUnsavedData()
    {
        QFETCH(QString, cum);
        QFETCH(bool, scris);
        QFETCH(QString, raspuns);
        QWidget gazda;
        gazda.resize(900, 700);
        gazda.show();
        QPointer<DialogDatePersonale> d = new DialogDatePersonale(5, 12, m_lookups, true, &gazda);
        d->open();
        QTRY_VERIFY(!d->seIncarca());
        QLineEdit *camp = d->camp(u"EMAIL"_s);
        if (scris)
            test_fixture::tasteaza(camp, u"ana@demo.ro"_s);
        const QString text = camp->text();
        if (cum == u"Esc"_s)
            QTest::keyClick(camp, Qt::Key_Escape);
        else if (cum == u"close"_s)
            test_fixture::inchideFereastra(d);
        else
            QTest::mouseClick(d->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        if (raspuns.isEmpty()) {
            QTRY_VERIFY(!d->isVisible());
            QVERIFY(!d->findChild<QMessageBox *>(u"intrebareNesalvate"_s));
            return;
        }
        QPointer<QMessageBox> q = test_fixture::dialogDeschis<QMessageBox>(d, u"intrebareNesalvate"_s);
        QVERIFY(q);
        QCOMPARE(q->windowTitle(), u"Modificări nesalvate"_s);
        QVERIFY(d->isVisible());
        if (raspuns == u"Rămân"_s) {
            QTest::keyClick(q, Qt::Key_Escape);
            QTRY_VERIFY(!q);   // the answer read and the question gone
            QVERIFY(d->isVisible());
            QCOMPARE(camp->text(), text);
            QVERIFY(d->modificat());
            // Asked again on the next Esc.
            QTest::keyClick(camp, Qt::Key_Escape);
            auto *din = test_fixture::dialogDeschis<QMessageBox>(d, u"intrebareNesalvate"_s);
            QVERIFY(din);
            QTest::keyClick(din, Qt::Key_Escape);
            QTRY_VERIFY(!din->isVisible());
            QVERIFY(d->isVisible());
            return;
        }
        QTest::mouseClick(q->findChild<QPushButton *>(u"da"_s), Qt::LeftButton);
        QTRY_VERIFY(!d->isVisible());
    }
};

QTEST_MAIN(TstIncadrareDialoguriGarda)
#include "tst_incadrare_dialoguri_garda.moc"
