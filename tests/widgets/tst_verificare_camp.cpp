/*
 * Checks the live validation of text fields. A VerificareCamp ties a field to a label and a rule,
 * and the rule returns the reason a text is wrong, or an empty string when it is right. Typing
 * shows or hides a message in the layout that holds the field, while primaGreseala and
 * opresteLaGreseala work on the whole form, so an action can stop on a wrong field. Each test
 * builds its own form and types with key events.
 */
#include "widgets/verificare_camp.h"

#include "core/valori_tastate.h"
#include "support/snack_fixture.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Adapts the number parser to the form a rule needs: only the reason is passed on, and the parsed
// value is dropped.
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
        // The message label is found later by this name with "_eroare" added, here
        // "cantitate_eroare".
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
        // The label is inserted right after its own field, not at the end of the form: the fields
        // are at 0 and 1, the message at 2.
        QCOMPARE(col->indexOf(mesaj), col->indexOf(cantitate) + 1);
        QVERIFY(cantitate->property("error").toBool());
        QCOMPARE(cantitate->accessibleDescription(), mesaj->text());
        QCOMPARE(kit::primaGreseala(&forma), u"Cantitate: „15x” nu este un număr."_s);

        // "15x" becomes "15" again. The label is only hidden, so the pointer found above can still
        // be used.
        QTest::keyClick(cantitate, Qt::Key_Backspace);
        QVERIFY(!mesaj->isVisible());
        QVERIFY(!cantitate->property("error").toBool());
        QVERIFY(kit::primaGreseala(&forma).isEmpty());
    }

    // A field on a form's row, or in a column nested in a row, has its message right under it.
    void mesajInFormularSiColoana()
    {
        QWidget forma;
        auto *col = new QVBoxLayout(&forma);
        auto *form = new QFormLayout;
        auto *pret = new QLineEdit(&forma);
        pret->setObjectName(u"pret"_s);
        form->addRow(u"Preț"_s, pret);
        form->addRow(u"Observații"_s, new QLineEdit(&forma));
        col->addLayout(form);
        auto *rand = new QHBoxLayout;
        auto *coloana = new QVBoxLayout;
        auto *dela = new QLineEdit(&forma);
        dela->setObjectName(u"dela"_s);
        coloana->addWidget(dela);
        rand->addLayout(coloana);
        col->addLayout(rand);
        new kit::VerificareCamp(pret, u"Preț"_s, regulaCantitate);
        new kit::VerificareCamp(dela, u"De la"_s, regulaCantitate);
        forma.show();
        QTest::keyClicks(pret, u"x"_s);
        QTest::keyClicks(dela, u"y"_s);
        auto *mesajPret = forma.findChild<QLabel *>(u"pret_eroare"_s);
        QVERIFY(mesajPret && mesajPret->isVisible());
        // Starting at -1, which is no valid row, makes the comparison fail if the label is not in
        // the form layout.
        int randMesaj = -1;
        QFormLayout::ItemRole rol{};
        form->getWidgetPosition(mesajPret, &randMesaj, &rol);
        // The price is on row 0, so its message takes row 1 and the remarks field moves down to
        // row 2.
        QCOMPARE(randMesaj, 1);
        QCOMPARE(rol, QFormLayout::FieldRole);
        auto *mesajDela = forma.findChild<QLabel *>(u"dela_eroare"_s);
        QVERIFY(mesajDela && mesajDela->isVisible());
        QCOMPARE(coloana->indexOf(mesajDela), 1);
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
        // The pattern for an issuing button: opresteLaGreseala returns true when it has stopped on
        // a wrong field, and only otherwise is the work done.
        connect(emite, &QPushButton::clicked, &forma, [&] {
            if (!kit::opresteLaGreseala(&forma))
                ++emise;
        });
        forma.show();
        QVERIFY(QTest::qWaitForWindowExposed(&forma));
        // A comma is accepted as the decimal sign, so "2,5" passes and the counter goes to 1.
        QTest::keyClicks(camp, u"2,5"_s);
        QTest::mouseClick(emite, Qt::LeftButton);
        QCOMPARE(emise, 1);

        QTest::keyClicks(camp, u"x"_s);
        // The focus is moved away on purpose, so finding it in the field at the end proves that
        // the refused action put it there.
        emite->setFocus();
        QTest::mouseClick(emite, Qt::LeftButton);
        QCOMPARE(emise, 1);
        QCOMPARE(test_fixture::ultimulSnack(&forma), u"Cantitate: „2,5x” nu este un număr."_s);
        QTRY_VERIFY(camp->hasFocus());
    }
};

QTEST_MAIN(TestVerificareCamp)
#include "tst_verificare_camp.moc"
