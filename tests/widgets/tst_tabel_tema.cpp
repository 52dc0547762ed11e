#include "app/startup.h"
#include "core/app_theme.h"
#include "widgets/delegat_celula.h"
#include "widgets/stil_aplicatie.h"

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

const QColor kRosu(0xFF, 0x00, 0x00);

// The columns and rows of an image whose pixels pass `e`.
struct Urma
{
    int pixeli = 0;
    int stanga = INT_MAX, dreapta = -1, sus = INT_MAX, jos = -1;
};
template<typename F>
Urma urma(const QImage &img, F e)
{
    Urma u;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (e(img.pixelColor(x, y))) {
                ++u.pixeli;
                u.stanga = std::min(u.stanga, x);
                u.dreapta = std::max(u.dreapta, x);
                u.sus = std::min(u.sus, y);
                u.jos = std::max(u.jos, y);
            }
    return u;
}
bool rosu(const QColor &p)
{
    return p.red() > 150 && p.green() < 110 && p.blue() < 110;
}
bool alb(const QColor &p)
{
    return p.red() > 200 && p.green() > 200 && p.blue() > 200;
}

// A table of two columns under the program's theme, its first cell's text red.
struct Tabel
{
    QTableView tabel;
    QStandardItemModel model{3, 2};

    explicit Tabel(const QString &text = u"Popescu Maria"_s)
    {
        model.setHorizontalHeaderLabels({u"Numele elevului"_s, u"Clasa"_s});
        auto *item = new QStandardItem(text);
        item->setForeground(kRosu);
        model.setItem(0, 0, item);
        tabel.setModel(&model);
        tabel.setShowGrid(false);
        tabel.verticalHeader()->hide();
        tabel.setColumnWidth(0, 260);
        tabel.resize(600, 300);
    }
    bool arata()
    {
        tabel.show();
        return QTest::qWaitForWindowExposed(&tabel);
    }
    QImage celula(int rand, int coloana)
    {
        return tabel.viewport()->grab(tabel.visualRect(model.index(rand, coloana))).toImage();
    }
    QImage antet(int sectiune)
    {
        QHeaderView *h = tabel.horizontalHeader();
        return h->grab(QRect(h->sectionViewportPosition(sectiune), 0, h->sectionSize(sectiune), h->height())).toImage();
    }
};

} // namespace

// What a user sees of a table under the program's theme: the cells' room, the selection over
// the whole cell, the heading band with its white bold titles, cut when narrow.
class TestTabelTema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startup::applyTheme(*qApp); }

    // A cell's text keeps its room from either edge (the style's 3 px margin, and a table's own
    // room beside it); a text too long for the cell is cut before the right room.
    void cellsKeepTheirRoom_data()
    {
        QTest::addColumn<int>("spatiu");   // -1: the theme's
        QTest::addColumn<QString>("foaie");
        QTest::addColumn<int>("deLaMargine");
        QTest::newRow("the theme's") << -1 << QString() << 3;
        QTest::newRow("a table's 3 px") << 3 << QString() << 6;
        QTest::newRow("a table's 9 px") << 9 << QString() << 12;
        QTest::newRow("a table's own sheet") << 3 << u"QTableView{font-size:12.5pt;}"_s << 6;
    }
    void cellsKeepTheirRoom()
    {
        QFETCH(int, spatiu);
        QFETCH(QString, foaie);
        QFETCH(int, deLaMargine);
        Tabel scurt;
        Tabel lung(u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta Ecaterina"_s);
        for (Tabel *t : {&scurt, &lung}) {
            if (spatiu >= 0)
                kit::setSpatiuCelule(&t->tabel, spatiu);
            t->tabel.setStyleSheet(foaie);
            QVERIFY(t->arata());
        }
        const Urma u = urma(scurt.celula(0, 0), rosu);
        QVERIFY(u.pixeli > 0);
        QVERIFY2(u.stanga >= deLaMargine - 1 && u.stanga <= deLaMargine + 2, qPrintable(QString::number(u.stanga)));
        const Urma taiat = urma(lung.celula(0, 0), rosu);
        QVERIFY(taiat.pixeli > u.pixeli);
        QVERIFY2(taiat.dreapta < 260 - deLaMargine + 1, qPrintable(QString::number(taiat.dreapta)));
        // A column sized to its cells takes the text and its room either side (the theme keeps
        // 12 px to spare beside the margin).
        scurt.tabel.resizeColumnToContents(0);
        const int avans = QFontMetrics(scurt.tabel.font()).horizontalAdvance(u"Popescu Maria"_s);
        const int rezerva = spatiu >= 0 ? deLaMargine : 15;
        QVERIFY2(scurt.tabel.columnWidth(0) >= avans + 2 * rezerva, qPrintable(QString::number(scurt.tabel.columnWidth(0))));
    }

    // A selected cell is tinted edge to edge, its room too, once.
    void selectionFillsTheWholeCell()
    {
        Tabel t;
        t.tabel.selectionModel()->select(t.model.index(1, 0), QItemSelectionModel::Select);
        QVERIFY(t.arata());
        const QImage ales = t.celula(1, 0);
        const QImage neales = t.celula(2, 0);
        const QColor margine = ales.pixelColor(2, ales.height() / 2);
        QVERIFY(margine != neales.pixelColor(2, neales.height() / 2));
        QCOMPARE(ales.pixelColor(ales.width() / 2, ales.height() / 2), margine);
    }

    // The heading is the theme's band: the heading blue behind bold white titles set in from its
    // sides, a faint line between headings, the title cut with an ellipsis in a narrow column;
    // a screen's own sheet for the headings' type or padding keeps the band and its colours.
    void headingsAreTheBand_data()
    {
        QTest::addColumn<QString>("foaie");
        QTest::newRow("the theme's") << QString();
        QTest::newRow("a screen's type and padding") << kit::foaieAntet(u"font-size:13pt;padding:4px 8px;"_s);
    }
    void headingsAreTheBand()
    {
        QFETCH(QString, foaie);
        Tabel t;
        t.tabel.horizontalHeader()->setStyleSheet(foaie);
        QVERIFY(t.arata());
        const QImage sectiune = t.antet(0);
        QCOMPARE(sectiune.pixelColor(2, 2), AppTheme::tableHeading);
        const Urma titlu = urma(sectiune, alb);
        QVERIFY(titlu.pixeli > 20);
        QVERIFY(titlu.stanga >= 4);
        const QColor linie = sectiune.pixelColor(sectiune.width() - 1, sectiune.height() / 2);
        QVERIFY(linie != AppTheme::tableHeading);
        QVERIFY(linie.blue() > AppTheme::tableHeading.blue());
        if (foaie.isEmpty()) {
            // The band is as tall as a bold title with its room above and below.
            QVERIFY(t.tabel.horizontalHeader()->height() >= QFontMetrics(t.tabel.horizontalHeader()->font()).height() + 16);
        }
        // Narrowed, the title is cut and stays inside its room.
        t.tabel.setColumnWidth(0, 70);
        const Urma taiat = urma(t.antet(0), alb);
        QVERIFY(taiat.pixeli > 0);
        QVERIFY2(taiat.dreapta < 70 - 3, qPrintable(QString::number(taiat.dreapta)));
    }

    // A column sized to its heading shows the bold title whole: the heading measures it bold.
    void aHeadingSizedToItsTitleShowsItWhole()
    {
        Tabel t;
        t.tabel.horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        QVERIFY(t.arata());
        QFont bold = t.tabel.horizontalHeader()->font();
        bold.setBold(true);
        const int titlu = QFontMetrics(bold).horizontalAdvance(u"Numele elevului"_s);
        QVERIFY2(t.tabel.columnWidth(0) >= titlu + 24, qPrintable(QString::number(t.tabel.columnWidth(0))));
    }

    // The kit's cells: a line under each cell, and the cell under the pointer tinted.
    void kitCellsLineAndHoverTint()
    {
        Tabel t;
        auto *celule = new kit::DelegatCelula(&t.tabel, 3);
        celule->setLinieJos(QColor(0, 0xC0, 0));
        celule->setFondSub(QColor(0, 0, 255, 60));
        t.tabel.setItemDelegate(celule);
        t.tabel.setMouseTracking(true);
        QVERIFY(t.arata());
        const QImage c = t.celula(1, 1);
        QCOMPARE(c.pixelColor(c.width() / 2, c.height() - 1), QColor(0, 0xC0, 0));
        const auto fond = [&t] { return t.celula(1, 0).pixelColor(t.tabel.columnWidth(0) - 3, 2); };
        const QColor inainte = fond();
        QTest::mouseMove(t.tabel.viewport(), t.tabel.visualRect(t.model.index(1, 0)).center());
        QTRY_VERIFY(fond() != inainte);
        QVERIFY(fond().blue() > fond().red());
    }
};

QTEST_MAIN(TestTabelTema)
#include "tst_tabel_tema.moc"
