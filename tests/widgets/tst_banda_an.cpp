/*
 * Checks that the year strip keeps its label, list and button packed together, first alone in a
 * wide strip, then with a stretching field added through extra().
 */
#include "widgets/banda_an.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestBandaAn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The label stands beside its list and the button beside the list, whatever the strip's
    // width; with a screen's stretching widget after them, that widget takes the free width.
    void labelListAndButtonStayTogether()
    {
        kit::BandaAn banda;
        banda.seteaza({{u"2025-2026"_s, 5}, {u"2024-2025"_s, 4}}, 5);
        banda.resize(1100, 56);
        banda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banda));
        QLabel *eticheta = nullptr;
        for (QLabel *l : banda.findChildren<QLabel *>())
            if (l->text().startsWith(u"Anul școlar"))
                eticheta = l;
        QVERIFY(eticheta);
        // QRect::right() is left + width - 1, so touching widgets give 1: one covering 0 to 99,
        // the next starting at 100. Both need the same parent, since geometry() is relative to it.
        const auto gol = [](const QWidget *a, const QWidget *b) { return b->geometry().left() - a->geometry().right(); };
        QVERIFY2(gol(eticheta, banda.lista()) < 24, qPrintable(QString::number(gol(eticheta, banda.lista()))));
        QVERIFY(gol(banda.lista(), banda.reincarca()) < 24);
        QVERIFY(banda.reincarca()->geometry().right() < banda.width() / 2);

        auto *cautare = new QLineEdit(&banda);
        banda.extra()->addWidget(cautare, 1);
        // Retried because the layout places the new field only once events are processed; its
        // right edge must pass 1060 of 1100.
        QTRY_VERIFY(cautare->geometry().right() > banda.width() - 40);
        QVERIFY(gol(eticheta, banda.lista()) < 24);
    }
};

QTEST_MAIN(TestBandaAn)
#include "tst_banda_an.moc"
