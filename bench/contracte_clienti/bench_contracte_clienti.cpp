// The clients section's search on 5,000 clients: each keystroke of a word refilters the whole
// list (no delay), with the chips' counts and the shown cards' subtitles. Prints CPU
// milliseconds per keystroke; build in Release.
#include <QCoreApplication>

#include <cstdio>

#include "../bench_masuri.h"
#include "core/contracte/clienti_logic.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kClienti = 5000;

QList<Client> clientiBench()
{
    const QStringList localitati = {u"Bacău"_s, u"Onești"_s, u"Moinești"_s, u"Comănești"_s, u"Buhuși"_s};
    QList<Client> out;
    for (int i = 0; i < kClienti; ++i) {
        Client c;
        c.id = i + 1;
        // Indexes 0, 3, 6 and so on become pj, 1,667 of the 5,000, and the other 3,333 become pf.
        // Since 3 and 5 share no factor, each town gets both kinds.
        c.tipPersoana = i % 3 == 0 ? TipPersoana::pj : TipPersoana::pf;
        c.denumire = c.tipPersoana == TipPersoana::pj ? u"ȘCOALA GIMNAZIALĂ NR. %1"_s.arg(i) : u"Popescu Ana %1"_s.arg(i);
        c.localitate = localitati.at(i % localitati.size());
        c.judet = u"Bacău"_s;
        c.email = u"client%1@exemplu.ro"_s.arg(i);
        // The index is padded to six digits so that every number has ten: 42 gives 0722000042. The
        // cnp below is padded to five for the same reason, 8 + 5 = 13 digits, which holds while
        // kClienti is at most 100,000.
        c.telefon = u"0722%1"_s.arg(i, 6, 10, QChar(u'0'));
        if (c.tipPersoana == TipPersoana::pf) {
            c.cnp = u"28503150%1"_s.arg(i, 5, 10, QChar(u'0'));
            c.functie = u"Profesor"_s;
        } else {
            c.cif = u"RO%1"_s.arg(40000000 + i);
        }
        out.append(c);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<Client> toti = clientiBench();
    const QString cuvant = u"onești"_s;
    double total = 0;
    qsizetype afisati = 0;
    qsizetype pastrat = 0;   // keeps the counts and subtitles from being optimised away
    for (int pas = 1; pas <= cuvant.size(); ++pas) {
        const double start = bench::cpuSeconds();
        // The result holds positions in toti, not clients, so toti must keep its order while they
        // are used. The prefix grows by one letter a round, from "o" to "onești".
        const QList<int> lista = contracte::filtreazaClienti(toti, std::nullopt, cuvant.left(pas));
        const contracte::NumarClienti n = contracte::numaraClienti(toti);
        qsizetype lungime = 0;
        // Taking the smaller limit keeps the loop inside a result of fewer than 20 clients; with
        // none found, lungime stays 0.
        for (qsizetype i = 0; i < std::min<qsizetype>(lista.size(), 20); ++i)   // the cards in view
            lungime += contracte::subtitluClient(toti.at(lista.at(i))).size();
        // Read before the printf, so console output is not charged to the keystroke.
        const double ms = (bench::cpuSeconds() - start) * 1000.0;
        total += ms;
        afisati = lista.size();
        pastrat += n.pf + lungime;
        std::printf("keystroke %d (\"%s\"): %zd shown, %.2f ms\n", pas, qPrintable(cuvant.left(pas)),
                    static_cast<ssize_t>(lista.size()), ms);
    }
    std::printf("%d clients, %lld shown at the end, %.2f ms a keystroke on average, peak %ld kB (%lld)\n", kClienti,
                static_cast<long long>(afisati), total / cuvant.size(), bench::peakRssKb(),
                static_cast<long long>(pastrat));
    return 0;
}
