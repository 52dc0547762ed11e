// A financial situation with a row for each of 5,000 projects of the county: 3 text columns,
// 8 amount columns in two groups and the check column. Times making the table (each row's
// searchable text made once, the view built and painted) and one search keystroke: the rows
// kept, the totals of the amount columns over them, the model reset and the repaint. The view
// paints only the rows in view, so the keystroke's cost is the search and the sums.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_situatie_proiecte && QT_QPA_PLATFORM=offscreen <build>/bench/situatie_proiecte/bench_situatie_proiecte [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/contabilitate/situatii_logic.h"
#include "screens/contabilitate/proiecte_situatii.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPixmap>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QJsonArray coloane{QJsonObject{{u"k"_s, u"unitate"_s}, {u"t"_s, u"Unitatea"_s}, {u"w"_s, 240}},
                       QJsonObject{{u"k"_s, u"proiect"_s}, {u"t"_s, u"Proiectul"_s}, {u"w"_s, 220}},
                       QJsonObject{{u"k"_s, u"contract"_s}, {u"t"_s, u"Contractul"_s}}};
    for (int i = 0; i < 8; ++i)
        coloane.append(QJsonObject{{u"k"_s, u"s%1"_s.arg(i)}, {u"t"_s, u"Suma %1"_s.arg(i)}, {u"tip"_s, u"nr"_s},
                                   {u"g"_s, i < 4 ? u"Aprobat"_s : u"Execuție"_s}, {u"w"_s, 140}});
    coloane.append(QJsonObject{{u"k"_s, u"test"_s}, {u"t"_s, u"Verificare"_s}, {u"w"_s, 100}});
    QJsonArray randuri;
    for (int i = 0; i < 5000; ++i) {
        QJsonObject r{{u"unitate"_s, u"Școala Gimnazială Nr. %1 Localitatea %2"_s.arg(i % 400).arg(i % 97)},
                      {u"proiect"_s, u"Proiect de modernizare %1"_s.arg(i)},
                      {u"contract"_s, u"CF-%1/2025"_s.arg(i)},
                      {u"test"_s, i % 13 == 0 ? u"GREȘIT"_s : u"CORECT"_s}};
        for (int s = 0; s < 8; ++s)
            r.insert(u"s%1"_s.arg(s), (i + 1) * 1234.56 * (s + 1) * (i % 7 == 0 ? -1 : 1));
        randuri.append(r);
    }
    const QJsonObject raspuns{{u"titlu"_s, u"Bench"_s}, {u"coloane"_s, coloane}, {u"randuri"_s, randuri}};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        const double cpu0 = bench::cpuSeconds();
        t.start();
        auto date = std::make_shared<contabilitate::TabelSituatieDate>(raspuns);
        VedereSituatie vedere(date, nullptr);
        vedere.resize(1400, 800);
        vedere.show();
        QPixmap pagina = vedere.grab();
        const qint64 deschidere = t.restart();
        // One keystroke: "nr. 1" narrows to the units whose number starts with 1.
        date->cauta(u"nr. 1"_s);
        vedere.actualizeaza();
        pagina = vedere.grab();
        const qint64 tasta = t.restart();
        std::printf("run %d: open %lld ms, keystroke %lld ms (%lld of %lld rows, total %s), cpu %.2f s, peak %ld KB\n",
                    run + 1, static_cast<long long>(deschidere), static_cast<long long>(tasta),
                    static_cast<long long>(date->_vizibile().size()), static_cast<long long>(date->randuri().size()),
                    qPrintable(date->textTotal(3)), bench::cpuSeconds() - cpu0, bench::peakRssKb());
    }
    return 0;
}
