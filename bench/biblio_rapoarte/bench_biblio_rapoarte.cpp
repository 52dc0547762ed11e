// The library's heaviest documents, timed one by one: the inventory register of 20,000 copies
// as a landscape PDF table and as a workbook, and 2,000 barcode labels (3 a row, with titles).
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_biblio_rapoarte && <build>/bench/biblio_rapoarte/bench_biblio_rapoarte [rows [labels [folder]]]
// (a Release build without sanitizers gives the meaningful figures). With a folder, the three
// documents are written there to be looked at.

#include "../bench_masuri.h"
#include "services/biblio_etichete_pdf_service.h"
#include "services/biblio_fise_catalog_pdf_service.h"
#include "services/biblio_raport_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> coloaneRegistru()
{
    const auto c = [](const QString &k, const QString &e, double w) {
        return QJsonObject{{u"k"_s, k}, {u"e"_s, e}, {u"w"_s, w}};
    };
    return {c(u"inventar"_s, u"Nr. inv."_s, 0.8), c(u"data_intrarii"_s, u"Data intrării"_s, 1),
            c(u"autorul"_s, u"Autor"_s, 2),       c(u"titlu"_s, u"Titlu"_s, 3),
            c(u"cota"_s, u"CZU"_s, 1),             c(u"gestiune"_s, u"Gestiune"_s, 1.5),
            c(u"pret"_s, u"Preț"_s, 0.7)};
}

QJsonObject copieBench(int i)
{
    return {{u"inventar"_s, 1000 + i},
            {u"cod_bare"_s, u"BIB%1"_s.arg(1000 + i, 7, 10, QChar(u'0'))},
            {u"data_intrarii"_s, u"2024-%1-%2"_s.arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'))},
            {u"autorul"_s, u"Autor Școlărescu %1"_s.arg(i % 700)},
            {u"titlu"_s, u"Povești și amintiri, volumul %1"_s.arg(i % 50 + 1)},
            {u"cota"_s, u"821.135.1 A%1"_s.arg(i % 90)},
            {u"gestiune"_s, i % 3 ? u"Fond general"_s : u"Primite ISJ 2024"_s},
            {u"pret"_s, u"%1.50"_s.arg(10 + i % 40)}};
}

void masoara(const char *nume, const std::function<QByteArray()> &fa, const QString &folder, const QString &fisier)
{
    const long rss = bench::peakRssKb();
    const double cpu = bench::cpuSeconds();
    QElapsedTimer ceas;
    ceas.start();
    const QByteArray octeti = fa();
    std::printf("%-26s %.3f s CPU (%.3f s wall), %lld bytes, peak RSS +%ld KiB\n", nume, bench::cpuSeconds() - cpu,
                ceas.nsecsElapsed() / 1e9, static_cast<long long>(octeti.size()), bench::peakRssKb() - rss);
    if (!folder.isEmpty()) {
        QFile f(QDir(folder).filePath(fisier));
        if (f.open(QIODevice::WriteOnly))
            f.write(octeti);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int randuri = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20000;
    const int etichete = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 2000;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QList<QJsonObject> copii;
    copii.reserve(randuri);
    for (int i = 0; i < randuri; ++i)
        copii.append(copieBench(i));
    const QList<QJsonObject> coloane = coloaneRegistru();
    // Font registration is not counted.
    BiblioRaportPdfService::genereaza(coloane, copii.mid(0, 1), QString(), QString());

    masoara("register PDF", [&] {
        return BiblioRaportPdfService::genereaza(coloane, copii, u"Generat din VERIDAN3 · %1 înregistrări"_s.arg(randuri),
                                                 u"Registru inventar"_s);
    }, folder, u"registru.pdf"_s);
    masoara("register workbook", [&] { return BiblioRaportExcelService::genereaza(coloane, copii, u"Registru inventar"_s); },
            folder, u"registru.xlsx"_s);
    masoara("labels", [&] { return BiblioEtichetePdfService::genereaza(copii.mid(0, etichete), 3, true, 18); }, folder,
            u"etichete.pdf"_s);
    masoara("catalogue cards (200)", [&] { return BiblioFiseCatalogPdfService::genereaza(copii.mid(0, 200)); }, folder,
            u"fise.pdf"_s);
    return 0;
}
