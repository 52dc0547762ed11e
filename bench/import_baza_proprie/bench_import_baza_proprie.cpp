// The own pupil base's import at the size of a large school's report: 5,000 pupils with the
// sixteen columns of the SIIIR "raport 400", two title rows above the header, one row in
// fifty with a wrong CNP. Times the workbook's decoding and the row checks together, as the
// import runs them off the UI thread.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_import_baza_proprie && <build>/bench/import_baza_proprie/bench_import_baza_proprie [pupils]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/foi_matricole/import_baza_proprie.h"
#include "platform/docs/xlsx_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A valid CNP for the pupil of index i; every fiftieth one gets a wrong control digit.
QString cnpBench(int i)
{
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    const QString baza = u"5%1%2%3%4"_s.arg(8 + i % 3, 2, 10, QChar(u'0'))
                             .arg(1 + i % 12, 2, 10, QChar(u'0'))
                             .arg(1 + i % 28, 2, 10, QChar(u'0'))
                             .arg(40000 + i % 999 + 1, 5, 10, QChar(u'0'));
    int suma = 0;
    for (int k = 0; k < 12; ++k)
        suma += baza.at(k).digitValue() * ponderi[k];
    int control = suma % 11;
    if (control == 10)
        control = 1;
    if (i % 50 == 49)
        control = (control + 1) % 10;
    return baza + QString::number(control);
}

QByteArray raportBench(int elevi)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet sheet = writer.addSheet(u"Raport 400"_s);
    sheet.writeText(0, 0, u"RAPORT 400 — Elevi înscriși"_s);
    sheet.writeText(1, 0, u"Liceul Teoretic Demo"_s);
    const QStringList antet{u"CNP"_s,          u"Nume"_s,          u"Inițiala tatălui"_s, u"Prenume1"_s,
                            u"Prenume2"_s,     u"Prenume3"_s,      u"Data nașterii"_s,    u"Localitate naștere"_s,
                            u"Naționalitate"_s, u"Vol."_s,          u"Nr."_s,              u"Pag."_s,
                            u"Filiera"_s,      u"Profil"_s,        u"Specializare/Calificare"_s, u"Domeniu"_s};
    for (int c = 0; c < antet.size(); ++c)
        sheet.writeText(2, c, antet.at(c));
    for (int i = 0; i < elevi; ++i) {
        const int r = 3 + i;
        sheet.writeText(r, 0, cnpBench(i));
        sheet.writeText(r, 1, u"NUME%1"_s.arg(i));
        sheet.writeText(r, 2, u"T"_s);
        sheet.writeText(r, 3, u"PRENUME%1"_s.arg(i % 97));
        sheet.writeText(r, 6, u"%1.%2.2009"_s.arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10, QChar(u'0')));
        sheet.writeText(r, 7, u"Localitatea %1"_s.arg(i % 40));
        sheet.writeText(r, 8, u"română"_s);
        sheet.writeInteger(r, 9, 1 + i / 500);
        sheet.writeInteger(r, 10, i + 1);
        sheet.writeInteger(r, 11, 1 + i / 2);
        sheet.writeText(r, 12, u"Teoretică"_s);
        sheet.writeText(r, 13, u"Real"_s);
        sheet.writeText(r, 14, u"Matematică-informatică"_s);
    }
    return writer.toBytes();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int elevi = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    const QByteArray fisier = raportBench(elevi);

    QElapsedTimer ceas;
    const double cpu0 = bench::cpuSeconds();
    ceas.start();
    const ImportBazaProprie::Rezultat rezultat = ImportBazaProprie::citeste(fisier);
    const qint64 ms = ceas.elapsed();
    const double cpu = bench::cpuSeconds() - cpu0;

    std::printf("raport 400: %d pupils, %lld KiB workbook\n", elevi, static_cast<long long>(fisier.size() / 1024));
    std::printf("read and checked: %lld ms wall, %.3f s CPU; %lld rows kept, %lld error lines\n",
                static_cast<long long>(ms), cpu, static_cast<long long>(rezultat.elevi.size()),
                static_cast<long long>(rezultat.erori.size()));
    std::printf("peak memory: %ld KiB\n", bench::peakRssKb());
    return rezultat.elevi.isEmpty() ? 1 : 0;
}
