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

    // A panel that loads again whenever it comes back into view: its tab shown again, its
    // window shown again; not the first showing, nor a tab put back and taken away before the
    // loop turns (a switch being asked about), nor a switch away.
    void runsOnEveryLaterShowThatLasts()
    {
        QTabWidget taburi;
        auto *panou = new QWidget;
        auto *altul = new QWidget;
        int incarcari = 0;
        // The loop turned: a step waiting for it has run.
        const auto bucla = [] { QCoreApplication::processEvents(); };
        kit::laReafisare(panou, [&incarcari] { ++incarcari; });
        taburi.addTab(panou, u"Panou"_s);
        taburi.addTab(altul, u"Altul"_s);
        taburi.show();
        bucla();
        QCOMPARE(incarcari, 0);
        taburi.setCurrentIndex(1);
        bucla();
        QCOMPARE(incarcari, 0);
        taburi.setCurrentIndex(0);
        QCOMPARE(incarcari, 0); // once the loop turns
        QTRY_COMPARE(incarcari, 1);
        // Back for an instant, then away again: nothing.
        taburi.setCurrentIndex(1);
        taburi.setCurrentIndex(0);
        taburi.setCurrentIndex(1);
        bucla();
        QCOMPARE(incarcari, 1);
        // Shown twice before the loop turns is one load.
        taburi.setCurrentIndex(0);
        taburi.setCurrentIndex(1);
        taburi.setCurrentIndex(0);
        QTRY_COMPARE(incarcari, 2);
        bucla();
        QCOMPARE(incarcari, 2);
        taburi.hide();
        taburi.show();
        QTRY_COMPARE(incarcari, 3);
    }
};

QTEST_MAIN(TestPrimaAfisare)
#include "tst_prima_afisare.moc"
