/*
 * Runs the warning about mean differences as a coroutine and checks both its dialog and the answer
 * it finally gives. Constructing an Avertizare starts the task, so for a non-empty list the dialog
 * is already a child of the screen when a test looks for it. The test then acts on the dialog and
 * waits for raspuns, which stays empty until the coroutine resumes.
 */
#include "widgets/avertizeaza_diferente_medii.h"

#include "services/foaie_matricola_pdf_service.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The second entry has a zero archive mean and an empty status; the list still prints them, as
// "0,00 ()".
const QList<DiferentaMedie> kDiferente{{u"IX"_s, 8.46, 8.44, u"PROMOVAT 8.44"_s}, {u"XI"_s, 9.0, 0, QString()}};

// Runs the warning as a screen would and keeps its answer once it comes.
struct Avertizare
{
    // Must stay declared before sarcina: members are initialised in this order, and starting the
    // task can write the answer at once, as it does for an empty list.
    std::optional<bool> raspuns;
    QCoro::Task<> sarcina;

    Avertizare(QWidget *ecran, QList<DiferentaMedie> diferente) : sarcina(ruleaza(ecran, std::move(diferente))) {}

    // Writes through this once the dialog has answered, so the Avertizare must stay alive and in
    // place until then.
    QCoro::Task<> ruleaza(QWidget *ecran, QList<DiferentaMedie> diferente)
    {
        raspuns = co_await avertizeazaDiferenteMedii(ecran, std::move(diferente));
    }
};

} // namespace

class TestAvertizeazaDiferenteMedii : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void emptyListAnswersAtOnce()
    {
        QWidget ecran;
        Avertizare a(&ecran, {});
        QCOMPARE(a.raspuns, std::optional<bool>(true));
        QVERIFY(!ecran.findChild<AvertizeazaDiferenteMediiDialog *>());
    }

    void listsEachDifference()
    {
        QWidget ecran;
        ecran.show();
        Avertizare a(&ecran, kDiferente);
        auto *d = ecran.findChild<AvertizeazaDiferenteMediiDialog *>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(d->isModal());
        QCOMPARE(d->windowTitle(), u"Diferențe de calcul medii"_s);
        QStringList linii;
        const QList<QLabel *> etichete = d->findChildren<QLabel *>(u"linie"_s);
        for (const QLabel *l : etichete)
            linii.append(l->text());
        QCOMPARE(linii, (QStringList{u"• Clasa IX: calculat = 8,46, arhivă = 8,44 (PROMOVAT 8.44)"_s,
                                     u"• Clasa XI: calculat = 9,00, arhivă = 0,00 ()"_s}));
        QVERIFY(d->findChild<QLabel *>(u"intro"_s)->text().endsWith(u"(cele care apar în statusul „PROMOVAT X.YZ\"):"_s));
        saveScreenshot(d, u"avertizeaza_diferente_medii"_s);
        d->reject();
        QTRY_VERIFY(a.raspuns.has_value());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("raspuns");
        QTest::newRow("confirm") << u"genereaza"_s << true;
        QTest::newRow("give up") << u"renunta"_s << false;
        QTest::newRow("Escape") << u"escape"_s << false;
        QTest::newRow("Enter does not confirm") << u"enter"_s << false;
        QTest::newRow("screen closed") << u"inchide"_s << false;
    }
    void answers()
    {
        QFETCH(QString, actiune);
        QFETCH(bool, raspuns);
        auto ecran = std::make_unique<QWidget>();
        ecran->show();
        Avertizare a(ecran.get(), kDiferente);
        // The pointer turns null when the dialog is deleted, which the last check relies on; a
        // plain pointer would dangle.
        QPointer<AvertizeazaDiferenteMediiDialog> d = ecran->findChild<AvertizeazaDiferenteMediiDialog *>();
        QVERIFY(d);
        QVERIFY(!a.raspuns);
        if (actiune == u"escape") {
            QTest::keyClick(d, Qt::Key_Escape);
        } else if (actiune == u"enter") {
            // Return must leave the question open; the false this row expects comes from the
            // reject() below.
            QTest::keyClick(d, Qt::Key_Return);
            QVERIFY(test_fixture::clientInactiv());
            QVERIFY(!a.raspuns); // still asking
            d->reject();
        } else if (actiune == u"inchide") {
            // Deletes the dialog along with its parent, no button pressed; the waiting coroutine
            // must still resume, with false.
            ecran.reset();
        } else {
            QTest::mouseClick(d->findChild<QPushButton *>(actiune), Qt::LeftButton);
        }
        QTRY_VERIFY(a.raspuns.has_value());
        QCOMPARE(*a.raspuns, raspuns);
        // The dialog does not outlive its answer.
        QTRY_VERIFY(d.isNull());
    }
};

QTEST_MAIN(TestAvertizeazaDiferenteMedii)
#include "tst_avertizeaza_diferente_medii.moc"
