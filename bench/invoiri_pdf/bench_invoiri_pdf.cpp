// The leave statement laid out for 2,000 records (about 60 pages): decides whether the leave
// screen may make it on the user-interface thread or needs the background worker.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_invoiri_pdf && <build>/bench/invoiri_pdf/bench_invoiri_pdf [records]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "services/invoiri_pdf_service.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QList<QJsonObject> invoiri;
    for (int i = 0; i < n; ++i)
        invoiri.append(QJsonObject{{u"nume_titular"_s, u"Popescu-Ionescu Maria %1"_s.arg(i + 1)},
                                   {u"nume_inlocuitor"_s, u"Ștefănescu Alexandru %1"_s.arg(i + 1)},
                                   {u"denumire_clasa"_s, u"a %1-a B"_s.arg(5 + i % 4)},
                                   {u"denumire_disciplina"_s, i % 3 ? u"Matematică"_s : u"Limba și literatura română"_s},
                                   {u"data_start"_s, u"2025-03-10"_s},
                                   {u"data_sfarsit"_s, u"2025-03-14"_s}});
    const QDateTime la = QDateTime::currentDateTime();
    InvoiriPdfService::document(u"2025/2026"_s, QString(), invoiri.mid(0, 1), u"Școala"_s, la);   // fonts warmed up
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::cpuSeconds();
    const QByteArray pdf = InvoiriPdfService::document(u"2025/2026"_s, u"Filtre aplicate: situația: toate"_s, invoiri,
                                                       u"Școala Gimnazială Nr. 1"_s, la);
    std::printf("%d records: %.3f s CPU (%.3f s wall), %lld bytes\n", n, bench::cpuSeconds() - cpu,
                timer.nsecsElapsed() / 1e9, static_cast<long long>(pdf.size()));
    return 0;
}
