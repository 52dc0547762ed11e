/*
 * Checks how kit::CelulaText lays out and paints table cells, by grabbing a painted cell as an
 * image and looking at its pixels. Each test builds its own TabelCelule, fills the model and,
 * where it needs pixels, shows the window before grabbing. Red text stands out from the ground, so
 * urmaRosie can report where the glyphs landed, and the tests hold that against the 12 pixel
 * padding and the font's line spacing. Two tests compare whole images instead, with Qt's default
 * delegate and with QPainter::drawText.
 */
#include "widgets/celula_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QColor kTextCelula(0xFF, 0x00, 0x00);

struct TabelCelule
{
    QTableView tabel;
    QStandardItemModel model{3, 2};

    TabelCelule()
    {
        tabel.setModel(&model);
        kit::celuleText(&tabel);
        // A grid takes a pixel from each cell's rectangle and adds one to a row sized to its
        // contents, so the exact height sums below count on its absence.
        tabel.setShowGrid(false);
        tabel.verticalHeader()->hide();
        tabel.horizontalHeader()->hide();
        tabel.resize(500, 300);
    }
    // Grabs just the cell's rectangle from the viewport, so pixel (0, 0) of the image is the
    // cell's own top left corner and not the table's.
    QImage celula(int rand, int coloana)
    {
        return tabel.viewport()->grab(tabel.visualRect(model.index(rand, coloana))).toImage();
    }
};

// How many of the image's pixels are red (the text's colour), and which columns and rows they span.
struct Urma
{
    int pixeli = 0;
    // Start values that the first red pixel replaces on both sides. With none found, jos - sus is
    // -1 - INT_MAX, which still fits an int and fails a minimum height check, but stanga >= 12
    // would pass, so pixeli is the field that tells whether there was text.
    int stanga = INT_MAX, dreapta = -1, sus = INT_MAX, jos = -1;
};
Urma urmaRosie(const QImage &img)
{
    Urma u;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Glyph edges are blended with the ground. Over white, a pixel of (255, 100, 100)
            // counts as text while a fainter (255, 128, 128) does not, so the spans follow the
            // solid part of the letters.
            if (p.red() > 150 && p.green() < 110 && p.blue() < 110) {
                ++u.pixeli;
                u.stanga = std::min(u.stanga, x);
                u.dreapta = std::max(u.dreapta, x);
                u.sus = std::min(u.sus, y);
                u.jos = std::max(u.jos, y);
            }
        }
    return u;
}

} // namespace

class TestCelulaText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A column sized to its contents shows the longest text whole, padding included.
    void columnSizedToItsLongestText()
    {
        TabelCelule t;
        const QString lung = u"Ionescu-Dumitrescu Ana-Maria Alexandra"_s;
        t.model.setItem(0, 0, new QStandardItem(u"scurt"_s));
        t.model.setItem(1, 0, new QStandardItem(lung));
        t.tabel.resizeColumnsToContents();
        const int text = QFontMetrics(t.tabel.font()).horizontalAdvance(lung);
        QVERIFY(t.tabel.columnWidth(0) >= text + 24);
        QVERIFY(t.tabel.columnWidth(0) <= text + 40);
        t.tabel.resizeRowsToContents();
        QVERIFY(t.tabel.rowHeight(1) >= QFontMetrics(t.tabel.font()).height());
    }

    // Where the text goes: inside the padding, elided in a narrow cell, on two lines in a tall one.
    void textStaysInsideItsCell_data()
    {
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<bool>("peDouaRanduri");
        QTest::newRow("fits") << 400 << 30 << false;
        QTest::newRow("elided in a low row") << 90 << 22 << false;
        QTest::newRow("wrapped in a tall row") << 140 << 80 << true;
    }
    void textStaysInsideItsCell()
    {
        QFETCH(int, latime);
        QFETCH(int, inaltime);
        QFETCH(bool, peDouaRanduri);
        TabelCelule t;
        auto *item = new QStandardItem(u"Popescu Maria Elena clasa a IX-a"_s);
        item->setForeground(kTextCelula);
        t.model.setItem(0, 0, item);
        t.tabel.setColumnWidth(0, latime);
        t.tabel.setRowHeight(0, inaltime);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        const Urma u = urmaRosie(t.celula(0, 0));
        QVERIFY(u.pixeli > 0);
        // For the 90 pixel column the padding leaves columns 12 to 77; the check lets the last red
        // pixel reach 78, one past it.
        QVERIFY2(u.stanga >= 12 && u.dreapta < latime - 12 + 1, qPrintable(u"%1..%2"_s.arg(u.stanga).arg(u.dreapta)));
        const int linie = QFontMetrics(t.tabel.font()).lineSpacing();
        // The ink of one line is no taller than the line spacing, so a larger span means a second
        // line. Comparing with the flag also catches a low row that wraps.
        QCOMPARE(u.jos - u.sus > linie, peDouaRanduri);
    }

    // The selection and the item's own background fill the cell; a check box keeps the default look.
    void backgroundsAndCheckBoxes()
    {
        TabelCelule t;
        auto *fond = new QStandardItem(u"a"_s);
        fond->setBackground(QColor(0xFF, 0xEB, 0xEE));
        t.model.setItem(0, 0, fond);
        t.model.setItem(1, 0, new QStandardItem(u"b"_s));
        auto *bifa = new QStandardItem(u"c"_s);
        bifa->setCheckable(true);
        bifa->setCheckState(Qt::Checked);
        t.model.setItem(2, 0, bifa);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        // Pixel (2, 2) lies in the padding, where no glyph can cover the background.
        QCOMPARE(t.celula(0, 0).pixelColor(2, 2), QColor(0xFF, 0xEB, 0xEE));
        QTest::mouseClick(t.tabel.viewport(), Qt::LeftButton, {}, t.tabel.visualRect(t.model.index(1, 0)).center());
        QVERIFY(t.tabel.selectionModel()->isSelected(t.model.index(1, 0)));
        QCOMPARE(t.celula(1, 0).pixelColor(2, 2),
                 t.tabel.palette().color(QPalette::Active, QPalette::Highlight));

        // A second view on the same model keeps Qt's own delegate. Equal size, hidden headers and
        // no grid give its cell the same geometry, so the images can be compared pixel by pixel;
        // the click above selected only row 1, and only in the first view.
        QTableView implicit;
        implicit.setModel(&t.model);
        implicit.setShowGrid(false);
        implicit.verticalHeader()->hide();
        implicit.horizontalHeader()->hide();
        implicit.resize(t.tabel.size());
        implicit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&implicit));
        const QRect r = implicit.visualRect(t.model.index(2, 0));
        QCOMPARE(t.celula(2, 0), implicit.viewport()->grab(r).toImage());
    }

    // At most three lines: a row sized to its text grows with the lines the cell's width needs
    // and stops at three; painted, the text stays inside the row and the padding.
    void linesAreCappedAndRowsSizedToThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("linii");
        QTest::newRow("fits") << u"scurt"_s << 1;
        QTest::newRow("two lines") << u"Popescu Maria Elena Ionescu"_s << 2;
        QTest::newRow("capped at three") << u"Popescu Maria Elena Ionescu Vasile Gheorghe Constantin Dumitru Alexandru"_s
                                         << 3;
    }
    void linesAreCappedAndRowsSizedToThem()
    {
        QFETCH(QString, text);
        QFETCH(int, linii);
        TabelCelule t;
        // The limit and the column width both decide how many lines a text takes, so they are set
        // before the rows are sized.
        static_cast<kit::CelulaText *>(t.tabel.itemDelegate())->setRanduriMaxime(3);
        auto *item = new QStandardItem(text);
        item->setForeground(kTextCelula);
        t.model.setItem(0, 0, item);
        const QFontMetrics fm(t.tabel.font());
        // Room for about "Popescu Maria Elena" on a line, padding included.
        t.tabel.setColumnWidth(0, fm.horizontalAdvance(u"Popescu Maria Elena"_s) + 24 + 4);
        t.tabel.resizeRowsToContents();
        // With a line spacing of 16, one, two and three lines give rows of 20, 36 and 52; the
        // longest name stops at 52 however much text is left.
        QCOMPARE(t.tabel.rowHeight(0), linii * fm.lineSpacing() + 4);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        const Urma u = urmaRosie(t.celula(0, 0));
        QVERIFY(u.stanga >= 12 && u.dreapta < t.tabel.columnWidth(0) - 12 + 1);
        QVERIFY2(u.jos - u.sus > (linii - 1) * fm.lineSpacing(), qPrintable(QString::number(u.jos - u.sus)));

        // Kept lower than its three lines, the row shows one line.
        t.tabel.setRowHeight(0, fm.lineSpacing() + 6);
        const Urma jos = urmaRosie(t.celula(0, 0));
        QVERIFY(jos.pixeli > 0);
        QVERIFY(jos.jos - jos.sus <= fm.lineSpacing());
    }

    // A text laid out once and kept is drawn exactly where, and as, the painter draws it.
    void keptTextDrawsAsThePainterDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("aliniere");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("inaltime");
        const int stanga = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("left") << u"Popescu Maria Elena"_s << stanga << false << 30;
        QTest::newRow("right") << u"12.03.2026"_s << int(Qt::AlignRight | Qt::AlignVCenter) << false << 30;
        // Odd where the first rows' 30 is even: whatever the text's height, one of them leaves an
        // odd remainder to halve, and both drawings must round it alike.
        QTest::newRow("centred") << u"ANULAT — ștergere"_s << int(Qt::AlignCenter) << false << 31;
        QTest::newRow("bold") << u"1024"_s << stanga << true << 44;
        QTest::newRow("trailing space and tab") << u"Ion\tVasile "_s << stanga << false << 30;
        QTest::newRow("row lower than the text") << u"Ionescu"_s << stanga << false << 9;
    }
    void keptTextDrawsAsThePainterDoes()
    {
        QFETCH(QString, text);
        QFETCH(int, aliniere);
        QFETCH(bool, bold);
        QFETCH(int, inaltime);
        TabelCelule t;
        auto *item = new QStandardItem(text);
        item->setTextAlignment(Qt::Alignment(aliniere));
        QFont font = t.tabel.font();
        font.setBold(bold);
        item->setFont(font);
        t.model.setItem(0, 0, item);
        t.tabel.setColumnWidth(0, 300);
        t.tabel.setRowHeight(0, inaltime);
        // No keyboard cell, so no frame round it.
        t.tabel.setFocusPolicy(Qt::NoFocus);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        // Painted twice: the second time from the kept layout.
        t.celula(0, 0);
        const QImage celula = t.celula(0, 0);
        QImage asteptat(celula.size(), celula.format());
        asteptat.setDevicePixelRatio(celula.devicePixelRatio());
        // The corner pixel is bare background, so the expected image takes the real ground colour
        // without knowing the palette.
        asteptat.fill(celula.pixelColor(0, 0));
        QPainter p(&asteptat);
        p.setFont(font);
        p.setPen(t.tabel.palette().color(QPalette::Active, QPalette::Text));
        p.drawText(QRect(12, 0, celula.width() - 24, celula.height()), aliniere | Qt::TextSingleLine, text);
        p.end();
        QCOMPARE(celula, asteptat);
    }

    // The laid-out texts go with the rows: a reset drops them, and a changed text is drawn anew.
    void resetDropsTheKeptTexts()
    {
        TabelCelule t;
        auto *celule = static_cast<kit::CelulaText *>(t.tabel.itemDelegate());
        auto *item = new QStandardItem(u"Popescu"_s);
        item->setForeground(kTextCelula);
        t.model.setItem(0, 0, item);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        const Urma scurt = urmaRosie(t.celula(0, 0));
        // The grab above has painted the cell, which must have left at least one laid-out text
        // behind; without that the final zero would prove nothing.
        QVERIFY(celule->texteAsezate() > 0);
        item->setText(u"Popescu Maria Elena"_s);
        const Urma lung = urmaRosie(t.celula(0, 0));
        QVERIFY2(lung.dreapta > scurt.dreapta + 20, qPrintable(u"%1 %2"_s.arg(scurt.dreapta).arg(lung.dreapta)));
        // clear() also deletes item, so the pointer must not be used after this.
        t.model.clear();
        QCOMPARE(celule->texteAsezate(), qsizetype(0));
    }

    // The cell under the pointer gets the tint; an icon alone in a centred cell sits in its middle.
    void hoverTintAndCentredIcon()
    {
        TabelCelule t;
        auto *celule = static_cast<kit::CelulaText *>(t.tabel.itemDelegate());
        celule->setFondSub(QColor(0, 0, 255, 60));
        t.tabel.setMouseTracking(true);
        QPixmap rosu(16, 16);
        rosu.fill(kTextCelula);
        auto *icon = new QStandardItem;
        icon->setIcon(QIcon(rosu));
        icon->setTextAlignment(Qt::AlignCenter);
        t.model.setItem(0, 1, icon);
        t.model.setItem(1, 0, new QStandardItem(u"a"_s));
        t.tabel.setColumnWidth(1, 80);
        t.tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        const Urma u = urmaRosie(t.celula(0, 1));
        QVERIFY(u.pixeli > 0);
        // A 16 pixel icon in the middle of 80 covers 32 to 47, and (32 + 47) / 2 gives 39, within
        // the 2 pixels allowed round 40.
        QVERIFY2(std::abs((u.stanga + u.dreapta) / 2 - 40) <= 2, qPrintable(QString::number(u.stanga)));

        // Grabs anew on each call, so the retries below see the tint once the pointer's event has
        // arrived. The sample is 3 pixels from the right edge, inside the padding and clear of the
        // letter.
        const auto fond = [&t] { return t.celula(1, 0).pixelColor(t.tabel.columnWidth(0) - 3, 2); };
        const QColor inainte = fond();
        QTest::mouseMove(t.tabel.viewport(), t.tabel.visualRect(t.model.index(1, 0)).center());
        QTRY_VERIFY(fond() != inainte);
        // A blue of alpha 60 over white leaves red at 195 and blue at 255.
        QVERIFY(fond().blue() > fond().red());
    }
};

QTEST_MAIN(TestCelulaText)
#include "tst_celula_text.moc"
