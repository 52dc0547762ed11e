// The school's fill grid at its largest: 500 rows of 150 columns. Times opening the table
// (rows renamed, buffers made, first paint), one keystroke in a cell (buffer, row, repaint),
// building the body of a save (buffers copied in, JSON written) and the client's export.
// The grid paints its cells from the buffers and opens an editor only where the user edits,
// so the keystroke's cost follows one cell, not the table.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_lucrare_grila && QT_QPA_PLATFORM=offscreen <build>/bench/lucrare_grila/bench_lucrare_grila [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/lucrari/grila_lucrare.h"
#include "screens/lucrari/lucrare_detail_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QKeyEvent>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    static const QStringList tipuri{u"Text"_s, u"Numeric"_s, u"CNP"_s, u"Data_calendaristica"_s, u"Cont_Bancar"_s};
    QList<lucrari::ColoanaScoala> coloane;
    for (int n = 1; n <= 150; ++n)
        coloane.append({n, u"Coloana %1"_s.arg(n), n % 10 == 0 ? 1 : 0, tipuri.at(n % tipuri.size())});
    const QHash<int, QStringList> liste{{1, {u"Da"_s, u"Nu"_s}}};
    QList<QJsonObject> rows;
    for (int i = 0; i < 500; ++i) {
        QJsonObject r{{u"trimis"_s, u"2025-10-01 10:00:00"_s}};
        for (int n = 1; n <= 150; ++n)
            r.insert(u"d%1"_s.arg(n), u"valoare %1 %2"_s.arg(i).arg(n));
        rows.append(r);
    }
    for (int run = 0; run < runs; ++run) {
        LucrareDetailScreen ecran(1, u"Bench"_s, false);
        ecran.resize(1400, 800);
        QElapsedTimer t;
        const double cpu0 = bench::cpuSeconds();
        t.start();
        ecran.aplicaIncarcarea(coloane, liste, rows);
        ecran.show();
        QPixmap pagina = ecran.grab();
        const qint64 deschidere = t.restart();
        ecran.grila()->setCurrentIndex(ecran.grila()->model()->index(3, 2));
        QLineEdit *celula = ecran.grila()->viewport()->findChild<QLineEdit *>();
        if (celula) {
            QKeyEvent apasare(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
            QApplication::sendEvent(celula, &apasare);
        }
        pagina = ecran.grab();
        const qint64 tasta = t.restart();
        QJsonArray corp;
        for (const QJsonObject &r : ecran.randuriDeTrimis())
            corp.append(r);
        const QByteArray json = QJsonDocument(QJsonObject{{u"rows"_s, corp}}).toJson(QJsonDocument::Compact);
        const qint64 salvare = t.restart();
        const QByteArray xlsx = lucrari::xlsxGrila(coloane, ecran.randuriDeTrimis());
        const qint64 exportXls = t.restart();
        std::printf("run %d: open %lld ms, keystroke %lld ms, save body %lld ms (%lld KB), export %lld ms (%lld KB), "
                    "cpu %.2f s, peak %ld KB\n",
                    run + 1, static_cast<long long>(deschidere), static_cast<long long>(tasta),
                    static_cast<long long>(salvare), static_cast<long long>(json.size() / 1024),
                    static_cast<long long>(exportXls), static_cast<long long>(xlsx.size() / 1024),
                    bench::cpuSeconds() - cpu0, bench::peakRssKb());
    }
    return 0;
}
