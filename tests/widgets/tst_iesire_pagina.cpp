#include "widgets/iesire_pagina.h"

#include "core/router.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestIesirePagina : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // With a page below, a click goes back to it; on the last page it goes to the main menu
    // (the stack replaced), never leaving an empty stack.
    void inapoiSauLaMeniu()
    {
        Router &router = routerProvider();
        router.pushPage([](QWidget *) { return nullptr; });
        QCOMPARE(router.stack().size(), 2);
        QPushButton iesire(u"Ieșire"_s);
        kit::laIesire(&iesire);
        QSignalSpy schimbari(&router, &Router::changed);

        QTest::mouseClick(&iesire, Qt::LeftButton);
        QCOMPARE(router.stack().size(), 1);
        QCOMPARE(schimbari.size(), 1);
        QCOMPARE(schimbari.at(0).at(0).value<Router::Change>(), Router::Change::Popped);

        const quint64 cheieJos = router.stack().constFirst().key;
        QTest::mouseClick(&iesire, Qt::LeftButton);
        QCOMPARE(router.stack().size(), 1);
        QCOMPARE(schimbari.size(), 2);
        QCOMPARE(schimbari.at(1).at(0).value<Router::Change>(), Router::Change::Replaced);
        QVERIFY(router.stack().constFirst().key != cheieJos);
    }
};

QTEST_MAIN(TestIesirePagina)
#include "tst_iesire_pagina.moc"
