// The largest syllabus upload the picker sends: 12 MiB of PDF read, encoded as Base64 and
// sent in one JSON body to the in-process stand-in, which decodes and checks it. Prints CPU
// and wall milliseconds of each stage and the peak memory; build in Release.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>

#include <chrono>
#include <cstdio>

#include "../bench_masuri.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/portofoliu/programa_picker_logic.h"
#include "demo_server/demo_server.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    demo::DemoServer server;
    server.start(0);
    demo::Session sesiune;
    sesiune.tip = u"cadre"_s;
    sesiune.judet = u"dd"_s;
    sesiune.cnp = u"2810309044566"_s;
    const QString token = server.openSession(sesiune).token;
    // The job ends at once: what is measured is the body, not the server's reading.
    server.store().setDocument(u"portofoliu_setari"_s, QJsonObject{{u"intarziere_ms"_s, 0}});

    TimpiJobPrograme timpi;
    timpi.primaAsteptare = 5ms;
    timpi.asteptare = 5ms;
    PortofoliuApiService service(server.baseUrl(), u"dd"_s, token, sesiune.cnp, timpi);

    const long rssInainte = bench::peakRssKb();
    QByteArray pdf(programa_picker::kMaxPdfProgramaOcteti, 'x');
    pdf.replace(0, 5, "%PDF-");

    const double c0 = bench::cpuSeconds();
    QElapsedTimer ceas;
    ceas.start();
    const QString base64 = QString::fromLatin1(pdf.toBase64());
    const double cpuEncodare = (bench::cpuSeconds() - c0) * 1000.0;
    const qint64 wallEncodare = ceas.elapsed();

    QEventLoop loop;
    QString rezultat;
    const double c1 = bench::cpuSeconds();
    ceas.restart();
    auto trimite = [&]() -> QCoro::Task<> {
        try {
            const QJsonObject job = co_await service.programeIncarca(base64, u"IX"_s, u"programa.pdf"_s, {}, {});
            rezultat = job.value(u"programa"_s).toObject().value(u"eticheta"_s).toString();
        } catch (const std::exception &e) {
            rezultat = u"EROARE "_s + QString::fromUtf8(e.what());
        }
        loop.quit();
    };
    auto task = trimite();
    loop.exec();
    const double cpuTrimitere = (bench::cpuSeconds() - c1) * 1000.0;
    const qint64 wallTrimitere = ceas.elapsed();

    std::printf("PDF %lld bytes, Base64 %lld characters\n", static_cast<long long>(pdf.size()),
                static_cast<long long>(base64.size()));
    std::printf("Base64 encoding             %8.1f ms CPU %6lld ms wall\n", cpuEncodare,
                static_cast<long long>(wallEncodare));
    std::printf("body built, sent, answered  %8.1f ms CPU %6lld ms wall (client and stand-in)\n", cpuTrimitere,
                static_cast<long long>(wallTrimitere));
    std::printf("result: %s\n", qPrintable(rezultat));
    std::printf("peak memory %ld MB (%ld MB before the PDF)\n", bench::peakRssKb() / 1024, rssInainte / 1024);
    return 0;
}
