#include "screens/administrare/admin_tabel.h"

#include "widgets/pictograme.h"

#include <numeric>

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QJsonObject>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;
using admin_tabel::Coloana;

namespace {

QVariant textTabel(const QJsonObject &r, const char16_t *cheie, int rol)
{
    return rol == Qt::DisplayRole ? QVariant(r.value(QStringView(cheie)).toString()) : QVariant();
}

// Plain text cells of every kind the tables show: short, wrapping over two lines, too long for
// the lines that fit, one word wider than its column, beside an icon, coloured and bold, empty.
QList<Coloana> coloaneTabel()
{
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {u"Nr."_s, {}, 44, 0, stanga,
         [](const QJsonObject &, int rand, int rol) {
             return rol == Qt::DisplayRole ? QVariant(QString::number(rand + 1) + u'.') : QVariant();
         }},
        {u"Elev"_s, {}, 0, 3, stanga, [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
        {u"Cod"_s, {}, 70, 0, stanga, [](const QJsonObject &r, int, int rol) { return textTabel(r, u"cod", rol); }},
        {u"Ultima"_s, {}, 150, 0, stanga,
         [](const QJsonObject &r, int, int rol) -> QVariant {
             if (rol == Qt::DecorationRole && r.value(u"web"_s).toBool())
                 return kit::pictograma(u"public"_s, QColor(0x75, 0x75, 0x75), 14);
             return textTabel(r, u"ultima", rol);
         }},
        {u"Trimise"_s, {}, 60, 0, Qt::AlignRight | Qt::AlignVCenter,
         [](const QJsonObject &r, int, int rol) -> QVariant {
             if (rol == Qt::ForegroundRole)
                 return QColor(0xB7, 0x1C, 0x1C);
             if (rol == Qt::FontRole) {
                 QFont f;
                 f.setWeight(QFont::Bold);
                 return f;
             }
             return textTabel(r, u"numar", rol);
         }},
        {u"Adresa"_s, {}, 0, 2, Qt::AlignCenter,
         [](const QJsonObject &r, int, int rol) { return textTabel(r, u"adresa", rol); }},
    };
}

QList<QJsonObject> randuriTabel()
{
    return {
        {{u"nume"_s, u"Ana Pop"_s}, {u"cod"_s, u"A1"_s}, {u"ultima"_s, u"azi"_s}, {u"numar"_s, u"3"_s},
         {u"adresa"_s, u"ana@scoala.ro"_s}},
        {{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta Ecaterina Smaranda"_s},
         {u"cod"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s},
         {u"ultima"_s, u"12.03.2026 · acum 7 zile"_s},
         {u"web"_s, true},
         {u"numar"_s, u"123456789012"_s},
         {u"adresa"_s, u"o adresa de corespondenta foarte lunga pentru un parinte@exemplu.ro"_s}},
        {{u"nume"_s, u"Ion Vasile Georgescu"_s}, {u"cod"_s, u"Cod lung cu spatii"_s},
         {u"ultima"_s, u"10.03.2026 · azi"_s}, {u"web"_s, true}, {u"numar"_s, QString()},
         {u"adresa"_s, QString()}},
        {{u"nume"_s, QString()}, {u"cod"_s, u"X"_s}, {u"ultima"_s, QString()}, {u"web"_s, true},
         {u"numar"_s, u"0"_s}, {u"adresa"_s, u"scurta"_s}},
    };
}

QImage imagineTabel(QTableView *t)
{
    return t->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TstAdminTabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tables draw their text cells themselves for speed: every cell, cut, wrapped or beside
    // an icon, shows exactly what the item view's style would draw.
    void textCellsLookAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<int>("latime");
        QTest::newRow("one line, wide") << 38 << 1300;
        QTest::newRow("one line, narrow") << 38 << 640;
        QTest::newRow("two lines, wide") << 44 << 1300;
        QTest::newRow("two lines, narrow") << 44 << 560;
        QTest::newRow("three lines") << 64 << 700;
    }
    void textCellsLookAsTheStyleDrawsThem()
    {
        QFETCH(int, inaltime);
        QFETCH(int, latime);
        QWidget fereastra;
        auto *model = new admin_tabel::ModelRecorduri(coloaneTabel(), nullptr);
        QTableView *t = admin_tabel::tabel(model, inaltime, 400, u"tabel"_s, &fereastra);
        QList<int> toate(4);
        std::iota(toate.begin(), toate.end(), 0);
        model->setRanduri(randuriTabel(), toate);
        t->resize(latime, 40 + 4 * inaltime + 10);
        fereastra.resize(t->size());
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QImage desenat = imagineTabel(t);
        // Drawn again, every cell comes from what the first paint kept.
        QVERIFY2(imagineTabel(t) == desenat, "a cell drawn again from its kept layout differs");
        t->setItemDelegate(new QStyledItemDelegate(t));
        const QImage stil = imagineTabel(t);
        QCOMPARE(desenat.size(), stil.size());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QRect celula = t->visualRect(model->index(r, c)).translated(t->viewport()->pos());
                if (desenat.copy(celula) != stil.copy(celula))
                    QFAIL(qPrintable(u"row %1, column %2 (%3) differs"_s.arg(r).arg(c).arg(
                        model->index(r, c).data().toString())));
            }
        QVERIFY(desenat == stil);
    }

    // Headings, pills and text cells keep what they laid out per width: a table made narrower
    // draws what a table first shown at that width draws, not the cut it kept from the wider one.
    void cellsDrawnAfterAResizeLookAsAtThatWidth()
    {
        const QList<Coloana> coloane{
            {u"Elevul și părintele din clasa aleasă"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
            {u"Starea contului în aplicația elevilor"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) -> QVariant {
                 if (rol == admin_tabel::kRolPastila)
                     return QColor(0x2E, 0x7D, 0x32);
                 return textTabel(r, u"stare", rol);
             }},
        };
        const QList<QJsonObject> randuri{
            {{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela"_s}, {u"stare"_s, u"Folosește aplicația zilnic"_s}},
            {{u"nume"_s, u"Ana Pop"_s}, {u"stare"_s, u"Folosește aplicația zilnic"_s}},
        };
        const auto deschide = [&](QWidget &fereastra, int latime) {
            auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
            QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
            model->setRanduri(randuri, {0, 1});
            fereastra.resize(latime, 40 + 2 * 38 + 10);
            t->resize(fereastra.size());
            fereastra.show();
            return t;
        };
        QWidget lata;
        QTableView *t = deschide(lata, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&lata));
        const QImage inainte = imagineTabel(t);
        lata.resize(300, lata.height());
        t->resize(lata.size());
        QTRY_VERIFY(t->horizontalHeader()->sectionSize(1) < 200);
        const QImage dupa = imagineTabel(t);

        QWidget ingusta;
        QTableView *reper = deschide(ingusta, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&ingusta));
        QCOMPARE(reper->horizontalHeader()->sectionSize(1), t->horizontalHeader()->sectionSize(1));
        QVERIFY(dupa != inainte.copy(QRect(QPoint(), dupa.size())));
        QVERIFY2(dupa == imagineTabel(reper), "a heading or cell kept its cut from the wider table");
    }

    // A column measures its values in the font they are painted in: a bold cell's own font
    // takes the table's size, so its value is not cut.
    void aBoldColumnIsAsWideAsItsValuesPainted()
    {
        const QList<Coloana> coloane{
            {u"Nr"_s, {}, 30, 0, Qt::AlignRight | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) -> QVariant {
                 if (rol == Qt::FontRole) {
                     QFont f;
                     f.setWeight(QFont::Bold);
                     return f;
                 }
                 return textTabel(r, u"numar", rol);
             }},
            {u"Elev"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
        };
        QWidget fereastra;
        auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
        QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
        fereastra.resize(600, 200);
        t->resize(fereastra.size());
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        model->setRanduri({{{u"numar"_s, u"888"_s}, {u"nume"_s, u"Ana"_s}}}, {0});
        QFont pictat = model->index(0, 0).data(Qt::FontRole).value<QFont>().resolve(t->font());
        const int valoare = QFontMetrics(pictat).horizontalAdvance(u"888"_s) + 26;
        QTRY_COMPARE(t->horizontalHeader()->sectionSize(0), std::max(30, std::min(valoare, 60)));
    }
};

QTEST_MAIN(TstAdminTabel)
#include "tst_admin_tabel.moc"
