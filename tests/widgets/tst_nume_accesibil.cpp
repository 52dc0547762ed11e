#include "widgets/nume_accesibil.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

// Icon-only buttons are named by their tooltip, as a screen reader reads them.
class TestNumeAccesibil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kit::instaleazaNumeAccesibile(); }

    void aShownButtonTakesItsName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("numePropriu");
        QTest::addColumn<QString>("nume");
        QTest::newRow("icon only") << QString() << u"Șterge"_s << QString() << u"Șterge"_s;
        QTest::newRow("first line of a long tooltip") << QString() << u"Reîmprospătează\nCitește din nou lista."_s
                                                      << QString() << u"Reîmprospătează"_s;
        QTest::newRow("rich tooltip read as text") << QString() << u"<b>Editează</b> rândul"_s << QString()
                                                   << u"Editează rândul"_s;
        QTest::newRow("a text names it already") << u"Salvează"_s << u"Salvează pe server"_s << QString() << QString();
        QTest::newRow("its own name is kept") << QString() << u"PDF"_s << u"Descarcă PDF"_s << u"Descarcă PDF"_s;
        QTest::newRow("no tooltip, no name") << QString() << QString() << QString() << QString();
    }
    void aShownButtonTakesItsName()
    {
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QFETCH(QString, numePropriu);
        QFETCH(QString, nume);
        QWidget ecran;
        auto *buton = new QToolButton(&ecran);
        buton->setText(text);
        buton->setToolTip(tooltip);
        if (!numePropriu.isEmpty())
            buton->setAccessibleName(numePropriu);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(buton->accessibleName(), nume);
        if (!nume.isEmpty())
            QCOMPARE(QAccessible::queryAccessibleInterface(buton)->text(QAccessible::Name), nume);
    }

    // A tooltip that follows the state (a toggle's) renames the button; one cleared leaves no stale name.
    void theNameFollowsItsTooltip()
    {
        QWidget ecran;
        auto *l = new QVBoxLayout(&ecran);
        auto *buton = new QToolButton(&ecran);
        auto *bifa = new QCheckBox(&ecran);
        l->addWidget(buton);
        l->addWidget(bifa);
        buton->setToolTip(u"Blochează"_s);
        bifa->setToolTip(u"Clopoțelul este PORNIT"_s);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(bifa->accessibleName(), u"Clopoțelul este PORNIT"_s);
        buton->setToolTip(u"Deblochează"_s);
        QCOMPARE(buton->accessibleName(), u"Deblochează"_s);
        buton->setToolTip(QString());
        QCOMPARE(buton->accessibleName(), QString());
        // A name the screen gives later is its own and stays.
        buton->setAccessibleName(u"Lacăt"_s);
        buton->setToolTip(u"Blochează"_s);
        QCOMPARE(buton->accessibleName(), u"Lacăt"_s);
    }
};

QTEST_MAIN(TestNumeAccesibil)
#include "tst_nume_accesibil.moc"
