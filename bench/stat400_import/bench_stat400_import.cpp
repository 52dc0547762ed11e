// Builds a SIIIR report 400 of 5,000 pupils with all 92 columns, then reads it into the
// records the import sends: the workbook opened, the header found and normalised, every
// cell through the cell-text rule, dates converted, CNPs checked. Goal: well under the
// time a secretary waits for a progress message (a few seconds on a Release build).
#include "bench_masuri.h"
#include "core/statistici/cititor_import.h"
#include "platform/docs/xlsx_writer.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kElevi400 = 5000;

QString cnpBench(int i)
{
    const QDate nastere = QDate(2008, 1, 1).addDays(i % 2500);
    const QString fara = QString::number(i % 2 ? 6 : 5) + nastere.toString(u"yyMMdd"_s) + u"04"_s
        + QString::number(1 + i / 2500 * 500 + i % 500).rightJustified(3, u'0');
    static const char ponderi[] = "279146358279";
    int suma = 0;
    for (int k = 0; k < 12; ++k)
        suma += fara.at(k).digitValue() * (ponderi[k] - '0');
    return fara + QString::number(suma % 11 == 10 ? 1 : suma % 11);
}

QByteArray registruBench()
{
    platform::XlsxWriter writer;
    platform::XlsxSheet foaie = writer.addSheet(u"Raport 400"_s);
    const QList<import_stat::Coloana400> &coloane = import_stat::coloane400();
    platform::XlsxFormat data;
    data.numberFormat = u"dd.mm.yyyy"_s;
    for (int c = 0; c < coloane.size(); ++c)
        foaie.writeText(0, c, QString::fromUtf16(coloane[c].antet));
    for (int r = 1; r <= kElevi400; ++r) {
        for (int c = 0; c < coloane.size(); ++c) {
            if (c == 0)
                foaie.writeText(r, c, cnpBench(r));
            else if (coloane[c].conversie == import_stat::ConversieColoana::Data)
                foaie.writeReal(r, c, 39000 + r % 3000, data);
            else if (c % 5 == 0)
                foaie.writeInteger(r, c, r % 97);
            else
                foaie.writeText(r, c, u"valoare %1"_s.arg(r % 113));
        }
    }
    return writer.toBytes();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray xlsx = registruBench();
    std::printf("workbook: %.1f MB\n", xlsx.size() / 1e6);
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const import_stat::Citire citire = import_stat::citesteStat400(xlsx);
    const double perete = timer.nsecsElapsed() / 1e9;
    std::printf("read %lld records (%d skipped) in %.2f s wall, %.2f s CPU, peak %ld MB\n",
                static_cast<long long>(citire.valide.size()), citire.sarite, perete, bench::cpuSeconds() - cpu0,
                bench::peakRssKb() / 1024);
    return citire.valide.size() + citire.sarite == kElevi400 ? 0 : 1;
}
