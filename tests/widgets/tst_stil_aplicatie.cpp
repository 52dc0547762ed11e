/*
 * Draws one check box at a time, either a form's QCheckBox or a QListView's checkable item, in the
 * shared style and judges it by counting pixels of one exact blue. The data rows choose the
 * control and its state, the test builds that control in a host widget, and grab() renders it
 * without showing a window. The style is made once in initTestCase and lent to the widgets.
 */
#include "widgets/stil_aplicatie.h"

#include <QCheckBox>
#include <QListView>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QImage>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestStilAplicatie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_stil.reset(kit::stilAplicatie());
    }

    // A form's check box and a list's checkable item draw the same box: filled in the primary
    // colour once ticked, a white box with a grey edge otherwise, disabled in grey.
    void oneCheckBox_data()
    {
        QTest::addColumn<bool>("inLista");
        QTest::addColumn<bool>("bifat");
        QTest::addColumn<bool>("activ");
        QTest::addColumn<bool>("albastru");
        QTest::newRow("form, ticked") << false << true << true << true;
        QTest::newRow("form, not ticked") << false << false << true << false;
        QTest::newRow("form, ticked, disabled") << false << true << false << false;
        QTest::newRow("list, ticked") << true << true << true << true;
        QTest::newRow("list, not ticked") << true << false << true << false;
    }

    void oneCheckBox()
    {
        QFETCH(bool, inLista);
        QFETCH(bool, bifat);
        QFETCH(bool, activ);
        QFETCH(bool, albastru);
        QWidget gazda;
        gazda.setStyle(m_stil.get());
        gazda.resize(200, 60);
        QWidget *w = nullptr;
        QStandardItemModel model;
        if (inLista) {
            auto *item = new QStandardItem(u"Rând"_s);
            item->setCheckable(true);
            item->setCheckState(bifat ? Qt::Checked : Qt::Unchecked);
            model.appendRow(item);
            auto *lista = new QListView(&gazda);
            // A widget's own style is not passed on to its children, so the control needs it as
            // well as the host.
            lista->setStyle(m_stil.get());
            lista->setModel(&model);
            w = lista;
        } else {
            auto *bifa = new QCheckBox(u"Bifă"_s, &gazda);
            bifa->setStyle(m_stil.get());
            bifa->setChecked(bifat);
            w = bifa;
        }
        w->setEnabled(activ);
        w->setGeometry(0, 0, 200, 60);
        const QImage img = gazda.grab().toImage();
        int albastre = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 40; ++x)
                albastre += img.pixel(x, y) == QColor(0x15, 0x65, 0xC0).rgb();
        // The two checks leave a gap on purpose: a blue box needs more than 40 matching pixels,
        // the others must have exactly none, so 1 to 40 fails either way.
        QCOMPARE(albastre > 40, albastru);
        QVERIFY(albastru || albastre == 0);
    }

private:
    std::unique_ptr<QStyle> m_stil;
};

QTEST_MAIN(TestStilAplicatie)
#include "tst_stil_aplicatie.moc"
