// The collected-data grid over the largest reply a work's data tab gets: 1,000 rows of 150
// columns. Times reading the reply into the model, the grid's first paint, and one search
// keystroke (filter and repaint). The grid is a view over a model, so that the cost follows
// the rows on screen, not the cells of the table.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_lucrari_date && QT_QPA_PLATFORM=offscreen <build>/bench/lucrari_date/bench_lucrari_date [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/lucrari/date_lucrare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QPixmap>
#include <QTableView>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QJsonObject dateMari(int randuri, int coloane)
{
    static const QStringList tipuri{u"Text"_s, u"Numeric"_s, u"CNP"_s, u"Data_calendaristica"_s, u"Lista"_s,
                                    u"Cont_Bancar"_s};
    QJsonArray c;
    for (int k = 1; k <= coloane; ++k)
        c.append(QJsonObject{{u"k"_s, u"d%1"_s.arg(k)}, {u"t"_s, u"Coloana %1"_s.arg(k)},
                             {u"tip"_s, tipuri.at(k % tipuri.size())}});
    QJsonArray r;
    for (int i = 0; i < randuri; ++i) {
        QJsonObject rand{{u"unitate"_s, u"Școala Gimnazială Nr. %1"_s.arg(i / 8)},
                         {u"siiir"_s, u"99611%1"_s.arg(i, 5, 10, QChar(u'0'))},
                         {u"trimis"_s, u"2025-10-01 10:%1:00"_s.arg(i % 60, 2, 10, QChar(u'0'))}};
        for (int k = 1; k <= coloane; ++k)
            rand.insert(u"d%1"_s.arg(k), u"valoare %1 %2 ăîșț"_s.arg(i).arg(k));
        r.append(rand);
    }
    return QJsonObject{{u"coloane"_s, c}, {u"randuri"_s, r}, {u"total_randuri"_s, randuri},
                       {u"total_unitati"_s, randuri / 8}, {u"limita"_s, 1000}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QJsonObject date = dateMari(1000, 150);
    for (int run = 0; run < runs; ++run) {
        lucrari::DateLucrareModel model;
        QTableView grila;
        grila.resize(1400, 800);
        grila.verticalHeader()->setDefaultSectionSize(36);
        grila.setModel(&model);
        QElapsedTimer t;
        const double cpu0 = bench::cpuSeconds();
        t.start();
        model.seteaza(date);
        for (int i = 0; i < model.columnCount(); ++i)
            grila.setColumnWidth(i, model.latime(i));
        const qint64 citire = t.restart();
        grila.show();
        QPixmap pagina = grila.grab();
        const qint64 primaPictare = t.restart();
        model.cauta(u"gimnaziala nr. 12"_s);
        pagina = grila.grab();
        const qint64 tasta = t.restart();
        std::printf("run %d: read %lld ms, first paint %lld ms, keystroke %lld ms (%d rows shown), cpu %.2f s, "
                    "peak %ld KB\n",
                    run + 1, static_cast<long long>(citire), static_cast<long long>(primaPictare),
                    static_cast<long long>(tasta), model.rowCount(), bench::cpuSeconds() - cpu0, bench::peakRssKb());
    }
    return 0;
}
