// The ministry templates tab over a county-size reply: one file whose matrix sheet has 2,000
// rows in 40 blocks, each row with 20 categories in urban and rural. Times building the tab
// (folded cards build no table), unfolding the file's card, and the first paint.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_mru_machete && QT_QPA_PLATFORM=offscreen <build>/bench/mru_machete/bench_mru_machete [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "screens/mru/machete_ui.h"
#include "widgets/card_pliabil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The reply depends on the three arguments alone, so every launch measures the same data. peBloc
// must be at least 1: the loop over the blocks ends only once b * peBloc reaches randuri.
QJsonObject judetMare(int randuri, int categorii, int peBloc)
{
    QJsonArray cat;
    for (int c = 0; c < categorii; ++c)
        cat.append(u"Categoria %1"_s.arg(c + 1));
    QJsonArray r;
    for (int i = 0; i < randuri; ++i) {
        QJsonArray urban, rural;
        double total = 0;
        for (int c = 0; c < categorii; ++c) {
            // Urban values run from 0 to 1.5 in quarters, rural ones from 0 to 2 in halves. For i
            // = 3 and c = 4, urban is 7 % 7 * 0.25 = 0 and rural is 12 % 5 * 0.5 = 1. Such
            // fractions are exact in binary, so the row's total equals the sum of its cells
            // without rounding.
            const double u = (i + c) % 7 * 0.25, ru = (i * c) % 5 * 0.5;
            urban.append(u);
            rural.append(ru);
            total += u + ru;
        }
        r.append(QJsonObject{{u"rand"_s, i + 1},
                             {u"eticheta"_s, u"Specialitatea %1 — nivel gimnazial — limba română"_s.arg(i + 1)},
                             {u"total"_s, total},
                             {u"urban"_s, urban},
                             {u"rural"_s, rural}});
    }
    QJsonArray blocuri;
    // Ranges are 1-based and inclusive, like the "rand" of the rows. The last one is cut at
    // randuri: 120 rows in blocks of 50 would give 1–50, 51–100 and 101–120.
    for (int b = 0; b * peBloc < randuri; ++b)
        blocuri.append(QJsonObject{{u"de_la_rand"_s, b * peBloc + 1},
                                   {u"la_rand"_s, std::min(randuri, (b + 1) * peBloc)},
                                   {u"eticheta"_s, u"Bloc %1"_s.arg(b + 1)},
                                   {u"de_la"_s, u"D"_s},
                                   {u"la"_s, u"AQ"_s},
                                   {u"tsv"_s, u""_s}});
    const QJsonObject foaie{{u"foaie"_s, u"TOTAL 2"_s}, {u"tip"_s, u"matrice"_s}, {u"categorii"_s, cat},
                            {u"randuri"_s, r},          {u"blocuri"_s, blocuri}, {u"totaluri"_s, QJsonArray{}}};
    const QJsonObject fisier{{u"cheie"_s, u"T2"_s},
                             {u"nume"_s, u"Macheta T2 — TOTAL 2"_s},
                             {u"fisier"_s, u"T2_total2.xlsx"_s},
                             {u"foi"_s, QJsonArray{foaie}}};
    return QJsonObject{{u"an_scolar"_s, u"2025/2026"_s}, {u"fisiere"_s, QJsonArray{fisier}}};
}

// Hands out one fixed reply and answers both loads with an empty object, without waiting on
// anything, so no network time enters the figures. rezultate() returns a reference into this
// object, which therefore has to outlive its readers.
class GazdaBench final : public MacheteGazda
{
public:
    explicit GazdaBench(QJsonObject r) : m_rezultate(std::move(r)) {}
    const QJsonObject &rezultate() const override { return m_rezultate; }
    QCoro::Task<QJsonObject> incarcaCelula(CelulaMacheta) override { co_return QJsonObject{}; }
    QCoro::Task<QJsonObject> incarcaT4(int) override { co_return QJsonObject{}; }
    void deschideUnitatea(int) override {}

private:
    QJsonObject m_rezultate;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // 2,000 rows in blocks of 50 make the 40 blocks. The reply is built once, before any clock
    // starts, and shared by all runs.
    GazdaBench gazda(judetMare(2000, 20, 50));
    for (int run = 0; run < runs; ++run) {
        // A new window for each run, so that cards unfolded in one run are not already open in the
        // next. Being declared before ui, it is destroyed after it.
        QWidget fereastra;
        fereastra.resize(1400, 900);
        auto *l = new QVBoxLayout(&fereastra);
        MacheteUi ui(gazda, &fereastra, u"Machetele județului."_s);
        QElapsedTimer t;
        const double cpu0 = bench::cpuSeconds();
        t.start();
        QWidget *tab = ui.tabMachete(&fereastra);
        l->addWidget(tab);
        fereastra.show();
        const qint64 construire = t.restart();
        // The search is recursive, so nested cards open too. The list is complete before the first
        // card opens; a card created during the unfolding would not be in it.
        for (kit::CardPliabil *card : tab->findChildren<kit::CardPliabil *>())
            card->setDeschis(true);
        const qint64 deschidere = t.restart();
        // grab() renders into a pixmap before it returns, so the paint can be timed without
        // running the event loop.
        QPixmap pagina = fereastra.grab();
        const qint64 primaPictare = t.restart();
        std::printf("run %d: tab %lld ms, unfold %lld ms, first paint %lld ms, cpu %.2f s, peak %ld KB\n", run + 1,
                    static_cast<long long>(construire), static_cast<long long>(deschidere),
                    static_cast<long long>(primaPictare), bench::cpuSeconds() - cpu0, bench::peakRssKb());
    }
    return 0;
}
