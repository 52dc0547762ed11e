// How long the stand-in takes to seed the volume mode before it listens (scripts/demo waits
// that long): the demo's own records, then `seedVolum` at n records (5,000 by default).

#include "bench_masuri.h"
#include "demo_server/demo_server.h"
#include "demo_server/volum/volum.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QElapsedTimer ceas;
    ceas.start();
    const double cpu0 = bench::cpuSeconds();
    demo::DemoServer server;
    const qint64 demoMs = ceas.elapsed();
    demo::seedVolum(server.store(), n);
    std::printf("volume seeding, n = %d: demo records %lld ms, volume %lld ms, total %lld ms wall, %.2f s CPU, peak %ld MB\n",
                n, static_cast<long long>(demoMs), static_cast<long long>(ceas.elapsed() - demoMs),
                static_cast<long long>(ceas.elapsed()), bench::cpuSeconds() - cpu0, bench::peakRssKb() / 1024);
    return 0;
}
