// The canteen's cash register of a long period laid out for 5,000 movements (about 120
// pages): decides whether the reports page may build it on the user-interface thread, under
// its busy bar, or needs the background worker.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_cantina_registru && <build>/bench/cantina_registru/bench_cantina_registru [movements]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "services/cantina_rapoarte_pdf.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    const QJsonObject antet{{u"denumire"_s, u"Școala Gimnazială Demo"_s}, {u"adresa"_s, u"Str. Școlii 1"_s},
                            {u"cif"_s, u"RO12345678"_s}, {u"director"_s, u"Prof. Ionescu Maria"_s}};
    QJsonArray miscari;
    qint64 sold = 0;
    for (int i = 0; i < n; ++i) {
        const bool incasare = i % 3 != 0;
        const qint64 suma = 1000 + (i * 37) % 9000;
        sold += incasare ? suma : -suma;
        miscari.append(QJsonObject{{u"tip"_s, incasare ? u"incasare"_s : u"plata"_s},
                                   {u"data"_s, QDate(2025, 1, 1).addDays(i / 20).toString(Qt::ISODate)},
                                   {u"document"_s, u"%1 %2"_s.arg(incasare ? u"CH"_s : u"DP"_s).arg(i + 1)},
                                   {u"descriere"_s, incasare ? u"Abonament masă elev %1"_s.arg(i) : u"Depunere la bancă"_s},
                                   {u"suma"_s, u"%1.%2"_s.arg(suma / 100).arg(suma % 100, 2, 10, QChar(u'0'))},
                                   {u"sold"_s, QString::number(sold / 100.0, 'f', 2)}});
    }
    const QJsonObject registru{{u"sold_initial"_s, u"0"_s}, {u"miscari"_s, miscari}};
    CantinaRapoartePdf::registruCasa(antet, u"2025-01-01"_s, u"2025-12-31"_s, {}); // fonts warmed up
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::cpuSeconds();
    const QByteArray pdf = CantinaRapoartePdf::registruCasa(antet, u"2025-01-01"_s, u"2025-12-31"_s, registru);
    std::printf("%d movements: %.3f s CPU (%.3f s wall), %lld bytes, peak %ld kB\n", n, bench::cpuSeconds() - cpu,
                timer.nsecsElapsed() / 1e9, static_cast<long long>(pdf.size()), bench::peakRssKb());
    return 0;
}
