#include "widgets/delegat_insigna.h"

#include "app/startup.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Rows of a "Tip" column: a blue badge, a green one, an empty cell and one with no tint.
struct TabelInsigne
{
    QStandardItemModel model{4, 2};
    QTableView tabel;
    kit::DelegatInsigna *delegat = new kit::DelegatInsigna(&tabel);

    TabelInsigne()
    {
        const auto pune = [this](int rand, const QString &text, const QColor &fond, const QColor &culoare) {
            auto *item = new QStandardItem(text);
            if (fond.isValid())
                item->setBackground(fond);
            if (culoare.isValid())
                item->setForeground(culoare);
            model.setItem(rand, 0, item);
            model.setItem(rand, 1, new QStandardItem(u"Popescu Ion"_s));
        };
        pune(0, u"FOAIE MATRICOLĂ"_s, QColor(0xE3, 0xF2, 0xFD), QColor(0x0D, 0x47, 0xA1));
        pune(1, u"ADEVERINȚĂ"_s, QColor(0xE8, 0xF5, 0xE9), QColor(0x1B, 0x5E, 0x20));
        pune(2, QString(), QColor(0xE3, 0xF2, 0xFD), {});
        pune(3, u"-"_s, {}, {});
        tabel.setModel(&model);
        tabel.setItemDelegateForColumn(0, delegat);
        tabel.setColumnWidth(0, 220);
        tabel.verticalHeader()->setDefaultSectionSize(38);
        tabel.resize(500, 260);
        tabel.show();
    }

    QImage celula(int rand) const
    {
        return tabel.viewport()->grab(tabel.visualRect(model.index(rand, 0))).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect zona(int rand) const
    {
        QStyleOptionViewItem o;
        o.initFrom(tabel.viewport());
        o.widget = &tabel;
        o.font = tabel.font();
        o.rect = tabel.visualRect(model.index(rand, 0));
        return delegat->zonaInsigna(o, model.index(rand, 0));
    }
};

int pixeli(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

} // namespace

class TstDelegatInsigna : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    // The tint is a badge as wide as its text, not the whole cell: the cell's corners and its
    // right part keep the table's white; the text is drawn in the cell's text colour on it.
    void theTintIsABadgeAroundTheText()
    {
        TabelInsigne t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        for (int rand : {0, 1}) {
            const QColor fond = t.model.item(rand, 0)->background().color();
            const QColor text = t.model.item(rand, 0)->foreground().color();
            const QImage img = t.celula(rand);
            const QRect insigna = t.zona(rand).translated(-t.tabel.visualRect(t.model.index(rand, 0)).topLeft());
            QVERIFY2(insigna.width() > 40 && insigna.right() < img.width() - 30, qPrintable(QString::number(insigna.width())));
            QVERIFY(insigna.height() < img.height() - 6);
            QCOMPARE(img.pixelColor(1, 1) == fond, false);
            QCOMPARE(img.pixelColor(img.width() - 5, img.height() / 2) == fond, false);
            QVERIFY(pixeli(img.copy(insigna), fond) > insigna.width() * insigna.height() / 3);
            QVERIFY(pixeli(img.copy(insigna), text) > 5);
        }
        // Nothing to show, or no tint: no badge, the text plain.
        QVERIFY(t.zona(2).isEmpty());
        QCOMPARE(pixeli(t.celula(2), QColor(0xE3, 0xF2, 0xFD)), 0);
        QVERIFY(t.zona(3).isEmpty());
        // The column is as wide as a badge needs.
        QVERIFY(t.delegat->sizeHint(QStyleOptionViewItem(), t.model.index(0, 0)).width() >= t.zona(0).width());
    }
};

QTEST_MAIN(TstDelegatInsigna)
#include "tst_delegat_insigna.moc"
