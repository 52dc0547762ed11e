#include "widgets/prima_afisare.h"

#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPrimaAfisare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A tab loads when it is first shown, once, and not while another tab is current.
    void runsOnceOnTheFirstShow()
    {
        QTabWidget taburi;
        auto *primul = new QWidget;
        auto *alDoilea = new QWidget;
        int incarcariPrimul = 0;
        int incarcariAlDoilea = 0;
        kit::laPrimaAfisare(primul, [&incarcariPrimul] { ++incarcariPrimul; });
        kit::laPrimaAfisare(alDoilea, [&incarcariAlDoilea] { ++incarcariAlDoilea; });
        taburi.addTab(primul, u"Unu"_s);
        taburi.addTab(alDoilea, u"Doi"_s);
        QCOMPARE(incarcariPrimul, 0);
        taburi.show();
        QCOMPARE(incarcariPrimul, 1);
        QCOMPARE(incarcariAlDoilea, 0);
        taburi.setCurrentIndex(1);
        QCOMPARE(incarcariAlDoilea, 1);
        taburi.setCurrentIndex(0);
        taburi.setCurrentIndex(1);
        taburi.hide();
        taburi.show();
        QCOMPARE(incarcariPrimul, 1);
        QCOMPARE(incarcariAlDoilea, 1);
    }
};

QTEST_MAIN(TestPrimaAfisare)
#include "tst_prima_afisare.moc"
