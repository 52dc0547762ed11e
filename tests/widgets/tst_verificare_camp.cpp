#include "widgets/verificare_camp.h"

#include "core/valori_tastate.h"
#include "support/snack_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString regulaCantitate(const QString &text)
{
    return valori_tastate::numar(text).motiv;
}

} // namespace

class TestVerificareCamp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A letter typed shows at once beside the field, why, in red; taking it back clears it.
    void gresealaAratataIndata()
    {
        QWidget forma;
        auto *col = new QVBoxLayout(&forma);
        auto *pret = new QLineEdit(&forma);
        pret->setObjectName(u"pret"_s);
        auto *cantitate = new QLineEdit(&forma);
        cantitate->setObjectName(u"cantitate"_s);
        col->addWidget(pret);
        col->addWidget(cantitate);
        new kit::VerificareCamp(pret, u"Preț"_s, regulaCantitate);
        new kit::VerificareCamp(cantitate, u"Cantitate"_s, regulaCantitate);
        forma.show();
        QVERIFY(kit::primaGreseala(&forma).isEmpty());

        QTest::keyClicks(cantitate, u"15x"_s);
        auto *mesaj = forma.findChild<QLabel *>(u"cantitate_eroare"_s);
        QVERIFY(mesaj);
        QVERIFY(mesaj->isVisible());
        QCOMPARE(mesaj->text(), u"„15x” nu este un număr."_s);
        QCOMPARE(col->indexOf(mesaj), col->indexOf(cantitate) + 1);
        QVERIFY(cantitate->property("error").toBool());
        QCOMPARE(cantitate->accessibleDescription(), mesaj->text());
        QCOMPARE(kit::primaGreseala(&forma), u"Cantitate: „15x” nu este un număr."_s);

        QTest::keyClick(cantitate, Qt::Key_Backspace);
        QVERIFY(!mesaj->isVisible());
        QVERIFY(!cantitate->property("error").toBool());
        QVERIFY(kit::primaGreseala(&forma).isEmpty());
    }

    // The issuing action stops on the first wrong field: it names it and takes the focus there.
    void actiuneaSeOpreste()
    {
        QWidget forma;
        auto *col = new QVBoxLayout(&forma);
        auto *camp = new QLineEdit(&forma);
        auto *emite = new QPushButton(u"Emite factura"_s, &forma);
        col->addWidget(camp);
        col->addWidget(emite);
        new kit::VerificareCamp(camp, u"Cantitate"_s, regulaCantitate);
        int emise = 0;
        connect(emite, &QPushButton::clicked, &forma, [&] {
            if (!kit::opresteLaGreseala(&forma))
                ++emise;
        });
        forma.show();
        QVERIFY(QTest::qWaitForWindowExposed(&forma));
        QTest::keyClicks(camp, u"2,5"_s);
        QTest::mouseClick(emite, Qt::LeftButton);
        QCOMPARE(emise, 1);

        QTest::keyClicks(camp, u"x"_s);
        emite->setFocus();
        QTest::mouseClick(emite, Qt::LeftButton);
        QCOMPARE(emise, 1);
        QCOMPARE(test_fixture::ultimulSnack(&forma), u"Cantitate: „2,5x” nu este un număr."_s);
        QTRY_VERIFY(camp->hasFocus());
    }
};

QTEST_MAIN(TestVerificareCamp)
#include "tst_verificare_camp.moc"
