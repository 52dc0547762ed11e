/*
 * Exercises a table whose cells are ticks, texts, links and choices, from painted pixels up to
 * keyboard and mouse. The window fixtures play the screen: the table asks for a change by signal,
 * the fixture writes it into its own records and refills the table, and the tests then read both
 * sides. That round trip is synchronous, so a result can be read right after a simulated key or
 * click. Painting tests skip the window and compare the delegate's output with a reference image
 * drawn by QPainter.
 */
#include "widgets/tabel_bife.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Indexes into the columns of coloaneTestBife() and into the cells of StareTestBife::randuri(), so
// the three must keep the same order. The link column comes after these, at 4.
constexpr int kColNumeBife = 0;
constexpr int kColCodBife = 1;
constexpr int kColBlocatBife = 2;
constexpr int kColVerificatBife = 3;

// A cell's paint options as a view gives them: enabled, the application's palette and font.
QStyleOptionViewItem optiuneCelulaBife(const QRect &loc)
{
    QStyleOptionViewItem optiune;
    optiune.rect = loc;
    optiune.state = QStyle::State_Enabled;
    optiune.palette = QApplication::palette();
    optiune.font = QApplication::font();
    return optiune;
}

// A white image of the screen's resolution, so that point sizes measure alike.
QImage imagineCelulaBife(const QSize &marime)
{
    // 3780 dots per metre times 0.0254 is about 96 dots per inch. The reference text is elided
    // with metrics taken without a paint device, so an image of another resolution would draw the
    // same point size at another width.
    QImage img(marime, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    // A new QImage holds undefined pixels; without the fill two images could differ outside the
    // text.
    img.fill(Qt::white);
    return img;
}

QList<kit::ColoanaBife> coloaneTestBife()
{
    // The two tick columns carry the colour their ticked boxes are painted in, which the pixel
    // test repeats. The last column has no heading and is the one whose click is expected to send
    // legatura.
    return {{u"Unitatea"_s, 0, Qt::AlignLeft},
            {u"Cod"_s, 90, Qt::AlignLeft},
            {u"Blocat"_s, 80, Qt::AlignHCenter, true, QColor(0xE6, 0x51, 0x00)},
            {u"Verificat"_s, 80, Qt::AlignHCenter, true, QColor(0x2E, 0x7D, 0x32)},
            {QString(), 90, Qt::AlignHCenter, false, {}, true}};
}

// `n` records with ids from 1; the record's ticks are kept apart from the view, as a screen's.
struct StareTestBife
{
    // One pair for each record, by row: first is the Blocat tick, second the Verificat tick.
    QList<std::pair<bool, bool>> bife;
    QSet<int> blocate;    // rows whose ticks cannot change

    // Builds the rows afresh from the ticks. The id follows the position, so row 2 gets id 3; a
    // test that removes or inserts records must write the ids again afterwards, or the records
    // after the change would take over their neighbours' ids.
    QList<kit::RandBife> randuri() const
    {
        QList<kit::RandBife> out;
        for (qsizetype i = 0; i < bife.size(); ++i) {
            // A locked row locks both of its ticks; a test that needs one cell locked alone has to
            // edit the returned list.
            const bool blocat = blocate.contains(static_cast<int>(i));
            out.append({static_cast<int>(i) + 1,
                        {{u"Unitatea %1"_s.arg(i + 1)},
                         {u"C%1"_s.arg(i + 1)},
                         {QString(), bife.at(i).first, blocat},
                         {QString(), bife.at(i).second, blocat},
                         {u"Modifică"_s}}});
        }
        return out;
    }
};

// `laCerere`: the rows are made as the table asks for them, and counted in `facute`.
struct FereastraBife
{
    // Declared first because the field and the table take it as parent in their initialisers; it
    // also deletes them. The field is created before the table, which gives the Tab order that the
    // focus test walks.
    QWidget fereastra;
    QLineEdit *camp = new QLineEdit(&fereastra);
    kit::TabelBife *tabel = new kit::TabelBife(coloaneTestBife(), &fereastra);
    StareTestBife stare;
    bool laCerere = false;
    int facute = 0;

    // The mode must be known before the first umple(), which chooses between the two ways of
    // filling. The resize gives n records with both ticks off.
    explicit FereastraBife(int n, bool peCerere = false) : laCerere(peCerere)
    {
        auto *l = new QVBoxLayout(&fereastra);
        l->addWidget(camp);
        l->addWidget(tabel);
        stare.bife.resize(n);
        umple();
        // A screen's answer: the tick asked for becomes the record's.
        QObject::connect(tabel, &kit::TabelBife::bifaCeruta, tabel, [this](int rand, int coloana, bool bifat) {
            // The record is found by row, which works because the table shows the records in the
            // order of the list. A column other than Blocat is taken as Verificat.
            auto &b = stare.bife[rand];
            (coloana == kColBlocatBife ? b.first : b.second) = bifat;
            // Refills inside the signal, while the table is still handling the key or click, so
            // the table must bear new rows at that moment.
            umple();
        });
        fereastra.resize(700, 500);
        fereastra.show();
    }
    // Hands the records to the table in the chosen mode. Changing stare alone shows nothing; this
    // call, or a direct setRanduri, has to follow.
    void umple()
    {
        // A snapshot that the two functions below keep by value. They can be called long after
        // this method has returned, and go on giving the rows as they were at this fill.
        const QList<kit::RandBife> randuri = stare.randuri();
        if (!laCerere) {
            tabel->setRanduri(randuri);
            return;
        }
        tabel->setRanduri(
            int(randuri.size()),
            [this, randuri](int i) {
                // Counts rows made, repeats included. The id function below leaves the counter
                // alone, which lets a test tell a lookup by id from the making of a row.
                ++facute;
                return randuri.at(i);
            },
            [randuri](int i) { return randuri.at(i).id; });
    }
};

// Counts the paints a widget gets.
struct NumaraPicturiBife : QObject
{
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison adds 1 for a paint and 0 for anything else. Returning false lets the
        // event go on to the widget, so counting does not stop the painting.
        n += e->type() == QEvent::Paint;
        return false;
    }
};

// A name and a choice column whose entries are a level (2 has none, 3 cannot change).
struct FereastraAlegereBife
{
    QWidget fereastra;
    // The second column is a choice because it lists entries, each a text with the value that
    // alegereCeruta reports for it.
    kit::TabelBife *tabel = new kit::TabelBife(
        {{u"Clasa"_s, 0}, {u"Nivel"_s, 200, Qt::AlignLeft, false, {}, false, {{u"Primar"_s, 1}, {u"Gimnaziu"_s, 2}, {u"Liceu"_s, 3}}}},
        &fereastra);
    // The level of each row, 0 meaning none. The number is also the index of its text in umple(),
    // so it must stay between 0 and 3.
    QList<int> niveluri{1, 2, 0, 3};

    FereastraAlegereBife()
    {
        auto *l = new QVBoxLayout(&fereastra);
        l->addWidget(tabel);
        umple();
        fereastra.resize(600, 400);
        fereastra.show();
    }
    void umple()
    {
        QList<kit::RandBife> randuri;
        const QStringList texte{QString(), u"Primar"_s, u"Gimnaziu"_s, u"Liceu"_s};
        for (qsizetype i = 0; i < niveluri.size(); ++i) {
            kit::CelulaBife nivel{texte.at(niveluri.at(i))};
            // Level 0 becomes an invalid QVariant, not a 0, so that it matches none of the entries
            // and the drop-down opens with nothing chosen.
            nivel.valoare = niveluri.at(i) > 0 ? QVariant(niveluri.at(i)) : QVariant();
            // The lock belongs to the row's position, not to its level: the last row stays locked
            // whatever is chosen elsewhere.
            nivel.blocata = i == 3;
            randuri.append({static_cast<int>(i) + 1, {{u"Clasa %1"_s.arg(i + 1)}, nivel}});
        }
        tabel->setRanduri(randuri);
    }
    // The drop-down open over a cell, or null.
    QComboBox *alegere() const
    {
        // Looks the editor up anew on each call, since the table makes and removes it. The
        // visibility check matters: a view hides a closed editor first and deletes it later, so a
        // finished one may still be among the children.
        for (QComboBox *c : tabel->viewport()->findChildren<QComboBox *>(u"alegereTabel"_s))
            if (c->isVisible())
                return c;
        return nullptr;
    }
};

} // namespace

// Each test builds its own window, so no ticks, scroll or focus pass from one test to the next.
// Those that depend on painting or on real focus wait for the window to be exposed first.
class TstTabelBife : public QObject
{
    Q_OBJECT
    // Escape on the open list, then on the field: no editor stays.
    static void inchideAlegerea(FereastraAlegereBife &f)
    {
        // The drop-down must be open when this is called, as the pointer is used without a check.
        QTest::keyClick(f.alegere()->view(), Qt::Key_Escape);
        QTRY_VERIFY(!f.alegere() || !f.alegere()->view()->isVisible());
        // Asked again because the first Escape may have ended the editor along with its list;
        // sending a key to a missing widget would crash the test.
        if (f.alegere())
            QTest::keyClick(f.alegere(), Qt::Key_Escape);
        QTRY_VERIFY(!f.alegere());
    }

private Q_SLOTS:
    // Each tick is painted in its state: the column's colour when ticked, faded when it cannot
    // change, a white box when not ticked; the divider under a row is the light grey line.
    void ticksArePaintedInTheirState()
    {
        FereastraBife f(3);
        // Row 0 has one tick of each kind, row 1 is ticked but locked, row 2 is empty. Together
        // they give the solid, the faded and the white box in one grab.
        f.stare.bife = {{true, false}, {true, true}, {false, false}};
        f.stare.blocate = {1};
        f.tabel->setRanduri(f.stare.randuri());
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QImage img = f.tabel->viewport()->grab().toImage();
        // Reads the grabbed pixel at an offset from the middle of a cell, where the box is drawn.
        const auto la = [&](int rand, int coloana, QPoint d) {
            const QRect c = f.tabel->visualRect(f.tabel->model()->index(rand, coloana));
            return img.pixelColor(c.center() + d);
        };
        // Inside the box, away from the check mark drawn from its left to its top right.
        const QPoint umplut(4, 5);
        QCOMPARE(la(0, kColBlocatBife, umplut), QColor(0xE6, 0x51, 0x00));
        const QColor estompat = la(1, kColBlocatBife, umplut);
        // Fading is checked as a range, not as one shade: red must stay above 226 while blue, 0 in
        // the full colour, must rise above 40. An even mix with white, for example, would give red
        // 242 and blue 127.
        QVERIFY(estompat != QColor(0xE6, 0x51, 0x00) && estompat.red() > 0xE6 - 4 && estompat.blue() > 0x00 + 40);
        QCOMPARE(la(0, kColVerificatBife, QPoint(0, 0)), QColor(Qt::white));
        QCOMPARE(la(2, kColBlocatBife, QPoint(0, 0)), QColor(Qt::white));
        // bottom() is the last pixel line inside the cell, so the divider is part of the row's own
        // height. Two pixels in from the left keeps clear of the text.
        const QRect primul = f.tabel->visualRect(f.tabel->model()->index(0, kColNumeBife));
        QCOMPARE(img.pixelColor(primul.left() + 2, primul.bottom()), QColor(0xEE, 0xEE, 0xEE));
    }

    // A cell's text, shaped once and kept for the paints after, looks as the elided text drawn
    // by QPainter::drawText in the cell's place: same pixels, fitting or cut, in each alignment.
    void cellTextLooksAsDrawTextDrawsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("aliniere");
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<bool>("bold");
        const QString lung = u"Școala Gimnazială „Ștefan cel Mare și Sfânt” Demo, structura din Țigănești"_s;
        // Gives twelve rows, four texts and sizes for each of three alignments. The odd widths and
        // heights are there for the halves lost when text is centred, where two ways of rounding
        // would differ by a pixel.
        for (const auto &[nume, a] : {std::pair{"left", int(Qt::AlignLeft)}, std::pair{"right", int(Qt::AlignRight)},
                                      std::pair{"centre", int(Qt::AlignHCenter)}}) {
            QTest::addRow("%s, fits", nume) << u"Liceul Teoretic Demo"_s << a << 400 << 44 << false;
            QTest::addRow("%s, fits, odd height, bold", nume) << u"1261100101"_s << a << 157 << 45 << true;
            QTest::addRow("%s, cut", nume) << lung << a << 181 << 44 << false;
            QTest::addRow("%s, cut, bold", nume) << lung << a << 240 << 37 << true;
        }
        QTest::addRow("a single letter wider than the cell") << u"W"_s << int(Qt::AlignLeft) << 27 << 44 << false;
        QTest::addRow("a line break") << u"două\nrânduri"_s << int(Qt::AlignLeft) << 300 << 44 << false;
        QTest::addRow("a trailing space") << u"Modifică "_s << int(Qt::AlignRight) << 200 << 44 << false;
    }
    void cellTextLooksAsDrawTextDrawsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, aliniere);
        QFETCH(int, latime);
        QFETCH(int, inaltime);
        QFETCH(bool, bold);
        // The model is made before the delegate that points to it, so it is destroyed after it.
        kit::ModelBife model({{u"Text"_s, 0, Qt::Alignment(aliniere)}});
        kit::CelulaBife celula{text};
        celula.bold = bold;
        model.setRanduri({{1, {celula}}});
        kit::DelegatBife delegat(&model);
        // The delegate is expected to leave 12 pixels free on each side. For a text width of 181
        // the cell is 205 wide, and the adjusted rectangle below starts at 12 and is 181 wide
        // again.
        const QStyleOptionViewItem optiune = optiuneCelulaBife(QRect(0, 0, latime + 24, inaltime));
        const auto imagine = [&] { return imagineCelulaBife(optiune.rect.size()); };
        QImage asteptat = imagine();
        {
            // The inner block ends the painter before the image is compared; an image must not be
            // copied while it is still being painted on.
            QPainter p(&asteptat);
            QFont f = optiune.font;
            f.setBold(bold);
            p.setFont(f);
            p.setPen(optiune.palette.color(QPalette::Text));
            const QRect loc = optiune.rect.adjusted(12, 0, -12, 0);
            // The text is cut with the metrics of the same bold or plain font it is drawn in,
            // since bold letters are wider and would be cut elsewhere.
            p.drawText(loc, aliniere | Qt::AlignVCenter, QFontMetrics(f).elidedText(text, Qt::ElideRight, loc.width()));
        }
        // Both rounds use the same delegate, so the second can draw from what the first kept. A
        // kept layout placed or cut differently would pass the first round and fail the second.
        for (const char *pictura : {"first paint", "from the kept layout"}) {
            QImage img = imagine();
            {
                QPainter p(&img);
                delegat.paint(&p, optiune, model.index(0, 0));
            }
            // The divider under the row is the cell's own.
            const QRect zona(0, 0, img.width(), img.height() - 1);
            // The bottom line is left out because the reference image has no divider. The message
            // names the round that failed.
            QVERIFY2(img.copy(zona) == asteptat.copy(zona), pictura);
        }
    }

    // A wrapping column's lines, each shaped once and kept, look as each line drawn by
    // QPainter::drawText in its place: broken at the words, the last one elided, a word wider
    // than the cell cut as drawText cuts it, and the lines centred together in the cell.
    void wrappedCellLooksAsItsLinesDrawnByDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("aliniere");
        QTest::addColumn<int>("latime");
        QTest::addColumn<bool>("bold");
        // Longer than two lines at the widths used with it, so that the cut on the last line is
        // reached in each alignment.
        const QString lung = u"Școala Gimnazială „Ștefan cel Mare și Sfânt” Demo, structura din Țigănești"_s;
        QTest::addRow("one line") << u"Liceul Teoretic Demo"_s << int(Qt::AlignLeft) << 300 << false;
        QTest::addRow("two lines") << u"Certificat de calificare profesională nivel 3"_s << int(Qt::AlignLeft) << 170
                                   << false;
        QTest::addRow("the last line elided") << lung << int(Qt::AlignLeft) << 200 << false;
        QTest::addRow("the last line elided, bold") << lung << int(Qt::AlignLeft) << 230 << true;
        QTest::addRow("right") << lung << int(Qt::AlignRight) << 200 << false;
        QTest::addRow("centre") << lung << int(Qt::AlignHCenter) << 200 << false;
        QTest::addRow("a word wider than the cell") << u"Supercalifragilisticexpialidocious da"_s << int(Qt::AlignLeft)
                                                    << 90 << false;
    }
    void wrappedCellLooksAsItsLinesDrawnByDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, aliniere);
        QFETCH(int, latime);
        QFETCH(bool, bold);
        // Used for the column and for the expected lines alike, so both break off at the same
        // count.
        constexpr int kRanduri = 2;
        kit::ColoanaBife coloana{u"Text"_s, 0, Qt::Alignment(aliniere)};
        coloana.randuri = kRanduri;
        kit::ModelBife model({coloana});
        kit::CelulaBife celula{text};
        celula.bold = bold;
        model.setRanduri({{1, {celula}}});
        kit::DelegatBife delegat(&model);
        const QStyleOptionViewItem optiune = optiuneCelulaBife(QRect(0, 0, latime + 24, 52));
        const auto imagine = [&] { return imagineCelulaBife(optiune.rect.size()); };
        QFont f = optiune.font;
        f.setBold(bold);
        const QRect loc = optiune.rect.adjusted(12, 0, -12, 0);
        // The lines as a text layout breaks them at the cell's width, the last one elided.
        QStringList linii;
        QTextLayout asezare(text, f);
        asezare.beginLayout();
        // createLine() returns an invalid line once the text is used up, which ends the loop for a
        // text of fewer lines. Each line needs its width before its start and length can be read.
        for (QTextLine l = asezare.createLine(); l.isValid(); l = asezare.createLine()) {
            l.setLineWidth(loc.width());
            // With two lines allowed, the first pass finds the list empty and takes one broken
            // line; the second finds one entry and takes the whole rest of the text, elided to the
            // width. A rest that fits is kept whole.
            if (linii.size() == kRanduri - 1) {
                linii.append(QFontMetrics(f).elidedText(text.mid(l.textStart()).simplified(), Qt::ElideRight,
                                                        loc.width()));
                break;
            }
            // A line broken at a space still counts that space in its length; untrimmed, it would
            // shift right-aligned and centred lines.
            linii.append(text.mid(l.textStart(), l.textLength()).trimmed());
        }
        asezare.endLayout();
        QImage asteptat = imagine();
        {
            QPainter p(&asteptat);
            p.setFont(f);
            p.setPen(optiune.palette.color(QPalette::Text));
            const QFontMetrics fm(f);
            // Centres the lines as one block. With a line spacing of 16 in the 52-pixel cell, two
            // lines start at (52 - 32) / 2 = 10 and 26, a single one at 18.
            const int sus = loc.top() + (loc.height() - fm.lineSpacing() * int(linii.size())) / 2;
            for (qsizetype i = 0; i < linii.size(); ++i)
                p.drawText(QRect(loc.left(), sus + fm.lineSpacing() * int(i), loc.width(), fm.lineSpacing()),
                           aliniere | Qt::AlignVCenter, linii.at(i));
        }
        // Again one delegate for two paints: the first shapes the lines, the second must give the
        // same pixels from the kept ones.
        for (const char *pictura : {"first paint", "from the kept lines"}) {
            QImage img = imagine();
            {
                QPainter p(&img);
                delegat.paint(&p, optiune, model.index(0, 0));
            }
            const QRect zona(0, 0, img.width(), img.height() - 1);
            QVERIFY2(img.copy(zona) == asteptat.copy(zona), pictura);
        }
    }

    // A reload paints the list once, and the heading keeps its height over reloads but not
    // over a new font.
    void aReloadPaintsOnceAndTheHeadingFollowsItsFont()
    {
        FereastraBife f(300);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        NumaraPicturiBife picturi;
        // An item view paints its cells on the viewport, so the filter goes there and not on the
        // table.
        f.tabel->viewport()->installEventFilter(&picturi);
        // Delivers what the first show left waiting, before the counter is set to zero; a late
        // paint would otherwise be counted as the reload's.
        QCoreApplication::sendPostedEvents();
        picturi.n = 0;
        f.stare.bife[1].first = true;
        f.tabel->setRanduri(f.stare.randuri());
        QTRY_VERIFY(picturi.n > 0);
        // The wait above stops at the first paint. These rounds give a second one, posted by the
        // same reload, the chance to arrive and break the count of exactly one.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(picturi.n, 1);

        const int inaltime = f.tabel->horizontalHeader()->sizeHint().height();
        f.tabel->setRanduri(f.stare.randuri());
        QCOMPARE(f.tabel->horizontalHeader()->sizeHint().height(), inaltime);
        QFont mare = f.tabel->horizontalHeader()->font();
        // Doubling the size makes the taller heading certain whatever the platform's font. The
        // hint is read after another reload, which is where a height kept from the old font would
        // show.
        mare.setPointSizeF(mare.pointSizeF() * 2);
        f.tabel->horizontalHeader()->setFont(mare);
        f.tabel->setRanduri(f.stare.randuri());
        QVERIFY(f.tabel->horizontalHeader()->sizeHint().height() > inaltime);
    }

    void theModelHoldsTogether()
    {
        FereastraBife f(30);
        // The tester listens to the model's signals and checks them against its contents from here
        // on, failing the test on a mismatch. The fills below therefore test more than the
        // comparisons written out.
        QAbstractItemModelTester tester(f.tabel->modelBife(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.stare.bife[3] = {true, false};
        f.tabel->setRanduri(f.stare.randuri());
        // Switches the same table to rows on demand, so the tester also sees the change from one
        // way of filling to the other.
        f.laCerere = true;
        f.umple();
        QCOMPARE(f.tabel->modelBife()->index(3, kColBlocatBife).data(Qt::CheckStateRole), QVariant(Qt::Checked));
        f.tabel->setRanduri({});
        QCOMPARE(f.tabel->modelBife()->rowCount(), 0);
        // An empty table must refuse even its first cell; a valid index here would let a view ask
        // for a row that does not exist.
        const QModelIndex tick = f.tabel->modelBife()->index(0, kColBlocatBife);
        QVERIFY(!tick.isValid());
    }

    // Rows on demand: a frame makes the rows it shows, an id is found without making rows, the
    // keyboard reaches the last row, and a refill drops the rows made before (a tick changed
    // is shown changed).
    void rowsOnDemandAreMadeAsTheTableShowsThem()
    {
        FereastraBife f(3000, true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        // Exposure alone does not mean the cells have been painted, so wait for the first row to
        // be made.
        QTRY_VERIFY(f.facute > 0);
        // Whole rows that fit, plus two for rows partly shown at the edges. A viewport 400 high
        // with rows of 40 allows 12, against 3000 in the table.
        const int vizibile = f.tabel->viewport()->height() / f.tabel->verticalHeader()->defaultSectionSize() + 2;
        QVERIFY2(f.facute <= vizibile, qPrintable(QString::number(f.facute)));
        const int inainte = f.facute;
        // Ids start at 1 and rows at 0, hence 2989. The unchanged counter proves that the search
        // went through the id function.
        QCOMPARE(f.tabel->modelBife()->randCuId(2990), 2989);
        QCOMPARE(f.facute, inainte);
        f.tabel->setFocus();
        // Ctrl+End needs a current row to start from.
        f.tabel->setRandCurent(0);
        QTest::keyClick(f.tabel, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.tabel->randCurent(), 2999);
        QTest::keyClick(f.tabel, Qt::Key_Space);
        QCOMPARE(f.stare.bife.at(2999).first, true);
        QCOMPARE(f.tabel->randCurent(), 2999);
        // Read through the model, not from stare: a row kept from before the refill would still
        // show the old tick.
        QVERIFY(f.tabel->modelBife()->rand(2999).celule.at(kColBlocatBife).bifat);
        QTest::keyClick(f.tabel, Qt::Key_Space);
        QVERIFY(!f.tabel->modelBife()->rand(2999).celule.at(kColBlocatBife).bifat);
        // Leaves room for about three screenfuls more: the jump to the end and one for each
        // refill, since a refill drops the rows made earlier. It catches a key or refill that
        // walks through the whole list.
        QVERIFY2(f.facute < 3 * vizibile + inainte, qPrintable(QString::number(f.facute)));
    }

    void spaceTicksTheCurrentColumnOrTheRowsFirstTick_data()
    {
        QTest::addColumn<int>("coloana");
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<bool>("verificat");
        QTest::addColumn<bool>("laCerere");
        for (const bool laCerere : {false, true}) {
            const char *randuri = laCerere ? "rows on demand" : "rows given";
            // The expected pair is in the order of stare.bife, Blocat then Verificat. Starting on
            // Verificat gives false and true; starting on the name falls back to the first tick
            // column and gives true and false.
            QTest::addRow("on a tick column: that one, %s", randuri) << kColVerificatBife << false << true << laCerere;
            QTest::addRow("on a text column: the first tick, %s", randuri) << kColNumeBife << true << false << laCerere;
        }
    }
    void spaceTicksTheCurrentColumnOrTheRowsFirstTick()
    {
        QFETCH(int, coloana);
        QFETCH(bool, blocat);
        QFETCH(bool, verificat);
        QFETCH(bool, laCerere);
        FereastraBife f(10, laCerere);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.tabel->setFocus();
        f.tabel->setCurrentIndex(f.tabel->modelBife()->index(0, coloana));
        // Down must keep the column: two steps from row 0 reach row 2, and the Space after them
        // still depends on the column chosen at the start.
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QCOMPARE(f.tabel->randCurent(), 2);
        QTest::keyClick(f.tabel, Qt::Key_Space);
        QCOMPARE(f.stare.bife.at(2), std::make_pair(blocat, verificat));
        // The second Space must take back the same tick. If the refill had moved the current
        // column, the other tick would be set instead and the pair would not return to false and
        // false.
        QTest::keyClick(f.tabel, Qt::Key_Space);
        QCOMPARE(f.stare.bife.at(2), std::make_pair(false, false));
        QCOMPARE(f.tabel->randCurent(), 2);
    }

    void aLockedOrPendingTickDoesNotChange()
    {
        FereastraBife f(5);
        f.stare.blocate = {1};
        f.tabel->setRanduri(f.stare.randuri());
        // Set up after the fill and before the first key, so it sees the requests of the tries
        // below. No request also means no change, since the fixture changes a record only when
        // asked.
        QSignalSpy cerute(f.tabel, &kit::TabelBife::bifaCeruta);
        f.tabel->setFocus();
        f.tabel->setRandCurent(1);
        QTest::keyClick(f.tabel, Qt::Key_Space);
        // The other tick column of the same row, by mouse this time: the lock covers both ticks
        // and both ways of asking.
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(1, kColVerificatBife).center());
        QCOMPARE(cerute.count(), 0);

        QList<kit::RandBife> randuri = f.stare.randuri();
        // A pending tick is a state of one cell and has no place in stare, so it is set on the
        // finished rows and given to the table directly. A call to umple() here would lose it.
        randuri[3].celule[kColBlocatBife].inLucru = true;
        f.tabel->setRanduri(randuri);
        QVERIFY(!f.tabel->modelBife()->comutabila(3, kColBlocatBife));
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(3, kColBlocatBife).center());
        QCOMPARE(cerute.count(), 0);
        // The other tick in the row still answers, unlike in a locked row: waiting for one change
        // does not hold up the next.
        QVERIFY(f.tabel->modelBife()->comutabila(3, kColVerificatBife));
    }

    void aClickTicksADoubleClickUnticksAndNeverOpens()
    {
        FereastraBife f(5);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.tabel, &kit::TabelBife::deschide);
        // The point is taken once and used for both clicks, which holds because a refill in
        // between does not move the rows.
        const QPoint p = f.tabel->zonaCelula(4, kColBlocatBife).center();
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(f.stare.bife.at(4).first, true);
        // The tick is already set, so a double click whose two presses each ask for a change goes
        // from true to false and back to true, ending where it began.
        QTest::mouseDClick(f.tabel->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(f.stare.bife.at(4).first, true);   // press, release, second press and release
        QCOMPARE(deschise.count(), 0);
        QCOMPARE(f.tabel->randCurent(), 4);
    }

    void enterADoubleClickAndTheLinkOpenTheRow()
    {
        FereastraBife f(5);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.tabel, &kit::TabelBife::deschide);
        QSignalSpy legaturi(f.tabel, &kit::TabelBife::legatura);
        f.tabel->setFocus();
        f.tabel->setRandCurent(2);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QCOMPARE(deschise.count(), 1);
        // The signal's first argument is the row in the table, not the record's id, which would be
        // 3 here.
        QCOMPARE(deschise.at(0).at(0).toInt(), 2);
        // On a text cell the double click opens the row, and the row under the mouse counts, not
        // the current one: row 1 is reported while row 2 was current.
        QTest::mouseDClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(1, kColNumeBife).center());
        QCOMPARE(deschise.count(), 2);
        QCOMPARE(deschise.at(1).at(0).toInt(), 1);
        // Column 4 is the link. A single click there reports the row and, as checked below, leaves
        // its ticks alone.
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(3, 4).center());
        QCOMPARE(legaturi.count(), 1);
        QCOMPARE(legaturi.at(0).at(0).toInt(), 3);
        QCOMPARE(f.stare.bife.at(3), std::make_pair(false, false));
    }

    // A widget under a row: the row grows by its height with its cells at the top, a click on
    // it ticks nothing, a refill keeps it under its record wherever that moves, and a record
    // no longer listed hides it.
    void aLineUnderARowStaysWithItsRecord()
    {
        FereastraBife f(6);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const int baza = f.tabel->verticalHeader()->defaultSectionSize();
        // Made without a parent: setSubRand puts it into the viewport and, as the end of this test
        // shows, the table deletes it when another takes its place.
        auto *linie = new QLabel(u"Salvat."_s);
        linie->setFixedHeight(24);
        f.tabel->setSubRand(3, linie); // the record with id 3, row 2
        QCOMPARE(linie->parentWidget(), f.tabel->viewport());
        QVERIFY(linie->isVisible());
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(2), baza + 24);
        // zonaCelula covers the cells' part of the row without the line below. With rows of 44,
        // row 2 is 68 high: cells from 88 to 131, the line from 132 to 155, and row 3 starts at
        // 156.
        QCOMPARE(f.tabel->zonaCelula(2, kColBlocatBife).height(), baza);
        QCOMPARE(linie->geometry().top(), f.tabel->zonaCelula(2, 0).bottom() + 1);
        QCOMPARE(linie->geometry().bottom(), f.tabel->visualRect(f.tabel->modelBife()->index(3, 0)).top() - 1);
        // A QLabel ignores mouse presses, and Qt then offers them to its parent, the viewport. The
        // table has to tell such a click from one on the cells above.
        QTest::mouseClick(linie, Qt::LeftButton);
        QCOMPARE(f.stare.bife.at(2), std::make_pair(false, false));
        // This click does tick, and so refills the table. The same line must still be there
        // afterwards, with its extra height.
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(2, kColBlocatBife).center());
        QCOMPARE(f.stare.bife.at(2).first, true);
        QCOMPARE(f.tabel->subRand(), linie);
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(2), baza + 24);

        // The record moves up a row: the line goes with it, the row it left is as the others.
        f.stare.bife.removeFirst();
        QList<kit::RandBife> randuri = f.stare.randuri();
        for (qsizetype i = 0; i < randuri.size(); ++i)
            randuri[i].id = int(i) + 2;
        f.tabel->setRanduri(randuri);
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(1), baza + 24);
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(2), baza);
        QCOMPARE(linie->geometry().top(), f.tabel->zonaCelula(1, 0).bottom() + 1);

        // Not listed any more: hidden, every row as tall as the others.
        randuri.removeAt(1);
        f.tabel->setRanduri(randuri);
        QVERIFY(!linie->isVisible());
        for (int r = 0; r < f.tabel->modelBife()->rowCount(); ++r)
            QCOMPARE(f.tabel->verticalHeader()->sectionSize(r), baza);

        // Another line takes its place; none clears it.
        const QPointer<QLabel> vechi(linie);
        // Id 2 is now the first row. The old line is replaced although it is hidden and its record
        // is gone.
        f.tabel->setSubRand(2, new QLabel(u"Altul"_s));
        QTRY_VERIFY(!vechi);
        // This label has no fixed height, so the row grows by the height it asks for itself.
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(0), baza + f.tabel->subRand()->sizeHint().height());
        f.tabel->setSubRand({}, nullptr);
        QVERIFY(!f.tabel->subRand());
        QCOMPARE(f.tabel->verticalHeader()->sectionSize(0), baza);
    }

    void aReloadKeepsTheRecordTheColumnAndTheScroll()
    {
        FereastraBife f(400);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.tabel->setFocus();
        // Making a row this far down current also scrolls to it. The check that the scroll is
        // above 0 matters: at the top, a reload that lost the position would go unnoticed.
        f.tabel->setCurrentIndex(f.tabel->modelBife()->index(250, kColVerificatBife));
        const int derulare = f.tabel->verticalScrollBar()->value();
        QVERIFY(derulare > 0);
        // The same records with a tick changed: nothing moves.
        f.stare.bife[250].second = true;
        f.tabel->setRanduri(f.stare.randuri());
        QCOMPARE(f.tabel->randCurent(), 250);
        QCOMPARE(f.tabel->currentIndex().column(), kColVerificatBife);
        QCOMPARE(f.tabel->verticalScrollBar()->value(), derulare);
        // The reload must restore the selection together with the current row, without leaving a
        // second row selected.
        QCOMPARE(f.tabel->selectionModel()->selectedRows().size(), 1);
        // Two new records before it: the current one is followed to its new row.
        f.stare.bife.insert(0, {true, true});
        f.stare.bife.insert(0, {true, true});
        QList<kit::RandBife> randuri = f.stare.randuri();
        // The new records get 1000 and 1001; the old ones, two rows lower, keep their ids. Row 252
        // gets 251, the id that row 250 had before, so the table has to find it by id and not by
        // position.
        for (qsizetype i = 0; i < randuri.size(); ++i)
            randuri[i].id = i < 2 ? 1000 + static_cast<int>(i) : static_cast<int>(i) - 1;
        f.tabel->setRanduri(randuri);
        QCOMPARE(f.tabel->randCurent(), 252);
        QCOMPARE(f.tabel->currentIndex().column(), kColVerificatBife);
        QVERIFY(f.tabel->viewport()->rect().intersects(f.tabel->visualRect(f.tabel->currentIndex())));
        // The current record gone: no row is current.
        f.tabel->setRanduri(randuri.mid(0, 100));
        QCOMPARE(f.tabel->randCurent(), -1);
    }

    // Enter opens the drop-down at the cell's entry; the arrows and Enter choose; the same
    // entry, Escape or a locked cell ask for nothing, and no editor stays after.
    void aChoiceCellOpensADropDownOnlyWhileChoosing()
    {
        FereastraAlegereBife f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy alese(f.tabel, &kit::TabelBife::alegereCeruta);
        QSignalSpy deschise(f.tabel, &kit::TabelBife::deschide);
        // Plays the screen for choices: stores the level and refills while the editor may still be
        // closing, so the table must cope with new rows in the middle of a choice.
        QObject::connect(f.tabel, &kit::TabelBife::alegereCeruta, f.tabel, [&f](int rand, int, const QVariant &v) {
            f.niveluri[rand] = v.toInt();
            f.umple();
        });
        f.tabel->setFocus();
        // Starts one row above the target, so that Down also shows that the arrows move between
        // cells while no drop-down is open.
        f.tabel->setCurrentIndex(f.tabel->modelBife()->index(0, 1));
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QTRY_VERIFY(f.alegere() && f.alegere()->view()->isVisible());
        // Row 1 has level 2, so the list opens at Gimnaziu and one step down reaches Liceu, level
        // 3.
        QCOMPARE(f.alegere()->currentText(), u"Gimnaziu"_s);
        QTest::keyClick(f.alegere()->view(), Qt::Key_Down);
        QTest::keyClick(f.alegere()->view(), Qt::Key_Return);
        QTRY_COMPARE(alese.count(), 1);
        // The arguments are row, column and the entry's value. The value is the number from the
        // column's entries, not the position in the list, which would be 2.
        QCOMPARE(alese.at(0).at(0).toInt(), 1);
        QCOMPARE(alese.at(0).at(2).toInt(), 3);
        // The text comes from the refill done by the handler above, not from the editor itself.
        QCOMPARE(f.tabel->modelBife()->rand(1).celule.at(1).text, u"Liceu"_s);
        QTRY_VERIFY(!f.alegere());
        // The same Enter key opens the row in the other tests; on a choice cell it must open the
        // list and nothing else.
        QCOMPARE(deschise.count(), 0);
        QCOMPARE(f.tabel->randCurent(), 1);

        // The same entry again, then Escape twice (the list, then the field): nothing asked.
        QTest::keyClick(f.tabel, Qt::Key_F2);
        QTRY_VERIFY(f.alegere() && f.alegere()->view()->isVisible());
        QTest::keyClick(f.alegere()->view(), Qt::Key_Return);
        QTRY_VERIFY(!f.alegere());
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QTRY_VERIFY(f.alegere() && f.alegere()->view()->isVisible());
        inchideAlegerea(f);
        QCOMPARE(alese.count(), 1);

        // A row without an entry opens with none chosen; a locked cell does not open.
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(2, 1).center());
        QTRY_VERIFY(f.alegere() && f.alegere()->view()->isVisible());
        QCOMPARE(f.alegere()->currentIndex(), -1);
        inchideAlegerea(f);
        QVERIFY(!f.tabel->modelBife()->alegibila(3, 1));
        // A locked choice is tried with a double click and with Enter. Neither may bring up the
        // list, nor fall back to opening the row, which the last count checks.
        QTest::mouseDClick(f.tabel->viewport(), Qt::LeftButton, {}, f.tabel->zonaCelula(3, 1).center());
        f.tabel->setRandCurent(3);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QVERIFY(!f.alegere());
        QCOMPARE(alese.count(), 1);
        QCOMPARE(deschise.count(), 0);
    }

    void tabLeavesTheTableAndNoCellHoldsAWidget()
    {
        FereastraBife f(50);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.camp->setFocus();
        QTest::keyClick(f.camp, Qt::Key_Tab);
        QVERIFY(f.tabel->hasFocus());
        // A table view by default uses Tab to step through its cells, which would hold the focus
        // here for 250 presses. The table must pass it on instead.
        QTest::keyClick(f.tabel, Qt::Key_Tab);
        QVERIFY(!f.tabel->hasFocus());
        // Goes through the full grid, since one widget in a cell would bring back a Tab stop and
        // the cost of making it.
        for (int r = 0; r < f.tabel->modelBife()->rowCount(); ++r)
            for (int c = 0; c < f.tabel->modelBife()->columnCount(); ++c)
                QVERIFY(!f.tabel->indexWidget(f.tabel->modelBife()->index(r, c)));
        // With no check box widget to describe itself, the cell's text for assistive tools has to
        // carry both the column's heading and the state of the tick.
        QCOMPARE(f.tabel->modelBife()->index(0, kColBlocatBife).data(Qt::AccessibleTextRole).toString(),
                 u"Blocat: nu"_s);
    }
};

// Supplies the main function with a QApplication, which widgets need. The moc file is included at
// the end because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TstTabelBife)
#include "tst_tabel_bife.moc"
