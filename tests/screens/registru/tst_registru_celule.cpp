/*
 * Compares the row heights that the registry's cell delegate and the kit's text delegate ask for
 * over one shared model, and checks the kerning allowance used by the registry's delegate against
 * the real font. The first test fills the model and then calls sizeHint on both delegates for each
 * row and width, stopping at the first difference. The second lays out pairs of characters and
 * measures how much wider a pair gets than its two characters apart. Both build their font from
 * the application's, so they depend on the fonts installed.
 */
#include "screens/registru/registru_celule.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Two tables over the same texts, one with the registry's cells and one with the kit's, both
// padded by 6 px and wrapped into at most three lines as the registry's table is.
struct CeluleComparate
{
    // One column, filled by adauga. It is declared before the two views, so it is destroyed after
    // them and they do not outlive the model they show.
    QStandardItemModel model{0, 1};
    QTableView registru;
    QTableView kit;
    CeluleRegistru *celule = nullptr;
    kit::CelulaText *aleKitului = nullptr;

    explicit CeluleComparate(const QFont &font)
    {
        for (QTableView *t : {&registru, &kit}) {
            t->setModel(&model);
            t->setFont(font);
            t->setWordWrap(true);
        }
        celule = new CeluleRegistru(&registru, 6);
        registru.setItemDelegate(celule);
        celule->setRanduriMaxime(3);
        aleKitului = kit::celuleText(&kit, 6);
        aleKitului->setRanduriMaxime(3);
    }
    void adauga(const QString &text, bool bold = false)
    {
        auto *item = new QStandardItem(text);
        if (bold) {
            QFont f;
            f.setBold(true);
            item->setFont(f);
        }
        // The model takes ownership of the item. Both views share the model, so one append gives
        // the two delegates the same row.
        model.appendRow(item);
    }
    static QStyleOptionViewItem optiune(QTableView &t, int latime)
    {
        QStyleOptionViewItem o;
        o.initFrom(&t);
        // initFrom copies the widget's palette, state and font metrics but not the font itself, so
        // the font is set by hand; otherwise the delegates could measure with the default one.
        o.font = t.font();
        o.rect = QRect(0, 0, latime, 48);
        return o;
    }
    int inaltime(QTableView &t, QAbstractItemDelegate *d, int rand, int latime)
    {
        return d->sizeHint(optiune(t, latime), model.index(rand, 0)).height();
    }
};

QFont fontRegistru(qreal puncte)
{
    QFont f = QApplication::font();
    f.setPointSizeF(puncte);
    return f;
}

} // namespace

class TestRegistruCelule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At every column width, each text gets the height the kit's cells give it: one line
    // where it surely fits, and otherwise (near the edge, wrapped, several lines, another
    // script) whatever the layout makes of it.
    void heightsAsTheKitsAtEveryWidth_data()
    {
        QTest::addColumn<qreal>("puncte");
        QTest::newRow("the table's 12.5 pt") << 12.5;
        QTest::newRow("a small font") << 9.0;
        QTest::newRow("a large font") << 20.0;
    }
    void heightsAsTheKitsAtEveryWidth()
    {
        QFETCH(qreal, puncte);
        CeluleComparate c(fontRegistru(puncte));
        const QStringList texte{u"142"_s,
                                u"12.03.2026"_s,
                                u"AVATAR WAVE Tốt"_s,
                                u"Type VAT, LTA: \"Wo Yo\" To Ty"_s,
                                u"ffi fl ffl office"_s,
                                u"Școala Gimnazială „Ștefan cel Mare” — Târgu Jiu"_s,
                                u"rezervat — de completat"_s,
                                u"ANULAT — număr dat din greșeală"_s,
                                u"Inspectoratul Școlar Județean Dolj, compartimentul resurse umane și salarizare"_s,
                                u"   spaced out   "_s,
                                u"două\nrânduri"_s,
                                u"tab\tinside"_s,
                                u"Ελληνικά και кириллица"_s,
                                u"e\u0301 combining"_s,
                                u"WWWWWWWWWWWWWWWW"_s,
                                u"iiiiiiiiiiiiiiiiiiiiiiiiiiii"_s,
                                u"…"_s};
        for (const QString &t : texte)
            c.adauga(t);
        c.adauga(u"Nr. 1234 WAVE"_s, true);
        // 18 rows (17 plain texts and a bold one) by 407 widths make 7326 comparisons for each
        // font size. Single-pixel steps are needed because a difference can show at just the one
        // width where a text stops fitting.
        for (int rand = 0; rand < c.model.rowCount(); ++rand)
            for (int latime = 14; latime <= 420; ++latime) {
                const int registru = c.inaltime(c.registru, c.celule, rand, latime);
                const int kit = c.inaltime(c.kit, c.aleKitului, rand, latime);
                if (registru != kit)
                    QFAIL(qPrintable(u"\"%1\" at %2 px: %3, the kit's %4"_s.arg(c.model.item(rand)->text())
                                         .arg(latime)
                                         .arg(registru)
                                         .arg(kit)));
            }
    }

    // The bound holds for every pair of the characters it takes: the room it leaves per
    // character covers the font's kerning between any two of them.
    void roomCoversTheFontsKerning()
    {
        const QFont font = fontRegistru(12.5);
        const QFontMetricsF m(font);
        QString caractere;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            caractere.append(QChar(c));
        // The 95 printable ASCII characters plus these 15 make 110, so the loops below lay out
        // 12100 ordered pairs; order matters because "AV" and "VA" may be kerned differently.
        caractere += u"ăâîșțĂÂÎȘȚ—–„”…"_s;
        qreal excesMaxim = 0;
        for (const QChar a : std::as_const(caractere))
            for (const QChar b : std::as_const(caractere)) {
                const QString pereche = QString(a) + b;
                QTextLayout asezare(pereche, font);
                asezare.beginLayout();
                const QTextLine linie = asezare.createLine();
                asezare.endLayout();
                // Positive when the pair is wider than its parts: parts of 8 and 7 px laid out as
                // 15.5 px give 0.5. Pairs that kerning pulls together give a negative value and
                // leave the maximum alone.
                excesMaxim = std::max(excesMaxim, linie.horizontalAdvance() - m.horizontalAdvance(a)
                                                      - m.horizontalAdvance(b));
            }
        // The margin is a fraction of the font height for each character, and a pair has two of
        // them, hence the factor 2.
        QVERIFY2(excesMaxim <= 2 * CeluleRegistru::kMarjaKerning * m.height(), qPrintable(QString::number(excesMaxim)));
    }
};

QTEST_MAIN(TestRegistruCelule)
#include "tst_registru_celule.moc"
