// The contracts list's search on 5,000 contracts: each keystroke refilters by the real status
// and the text and sorts by date and number (many share a day, so the number order runs
// often). Prints CPU milliseconds per keystroke; build in Release.
#include <QCoreApplication>
#include <QDate>

#include <cstdio>

#include "../bench_masuri.h"
#include "core/contracte/contracte_list_logic.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kContracte = 5000;

QList<Contract> contracteBench()
{
    const QStringList statusuri = {u"activ"_s, u"draft"_s, u"reziliat"_s, u"suspendat"_s};
    QList<Contract> out;
    for (int i = 0; i < kContracte; ++i) {
        Contract c;
        c.id = i + 1;
        c.numarContract = i % 2 ? QString::number(i) : u"CTR-%1"_s.arg(i);
        c.titlu = u"Servicii de formare %1"_s.arg(i);
        // The 5,000 contracts fall on 400 start days, from 1 January 2024 to 3 February 2025, 12
        // or 13 to a day. Contracts of one day have indexes 400 apart, so they share parity and
        // with it the form of their number: 1, 401, 801 or CTR-0, CTR-400, CTR-800.
        const QDate inceput = QDate(2024, 1, 1).addDays(i % 400);
        c.dataInregistrare = inceput.toString(Qt::ISODate);
        c.dataInceput = inceput.toString(Qt::ISODate);
        // QDate falls back to the last day of a shorter month: a start on 31 August 2024 ends on
        // 28 February 2025.
        c.dataSfarsit = inceput.addMonths(6).toString(Qt::ISODate);
        c.tipPeriodicitate = i % 5 == 0 ? u"lunar"_s : u"anual"_s;
        c.status = statusuri.at(i % statusuri.size());
        c.clientDenumire = u"Școala Gimnazială Nr. %1"_s.arg(i % 97);
        c.categorieTip = u"Prestări servicii"_s;
        out.append(c);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<Contract> toate = contracteBench();
    // A fixed day keeps the input the same whenever the benchmark runs; it falls after some of the
    // end dates and before others.
    const QDate azi(2025, 3, 15);
    const QString cuvant = u"gimnazială nr. 4"_s;
    double total = 0;
    qsizetype pastrat = 0;
    // Starts at 0 to time the empty search text too, so the 16 characters make 17 rounds, which is
    // why the average divides by size() + 1.
    for (int pas = 0; pas <= cuvant.size(); ++pas) {
        const double start = bench::cpuSeconds();
        const QList<Contract> lista = contracte::contracteFiltrate(toate, u"toate"_s, cuvant.left(pas), azi);
        const double ms = (bench::cpuSeconds() - start) * 1000.0;
        total += ms;
        pastrat += lista.size();
        std::printf("keystroke %d (\"%s\"): %zd shown, %.2f ms\n", pas, qPrintable(cuvant.left(pas)),
                    static_cast<ssize_t>(lista.size()), ms);
    }
    std::printf("%d contracts, %.2f ms a keystroke on average, peak %ld kB (%lld)\n", kContracte,
                total / (cuvant.size() + 1), bench::peakRssKb(), static_cast<long long>(pastrat));
    return 0;
}
