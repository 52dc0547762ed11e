// The complete class-staff PDF at the size of a large school: 60 classes of 25 teachers
// (1,500 associations), in both layouts.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_cadre_la_clase_pdf && <build>/bench/cadre_la_clase_pdf/bench_cadre_la_clase_pdf [classes] [teachers]
// (a Release build without sanitizers gives the meaningful figures). The PDFs are written to
// the temporary folder to be looked at.

#include "../bench_masuri.h"
#include "services/cadre_la_clase_pdf_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QJsonArray randuri(int clase, int cadre)
{
    static const QStringList discipline{u"Matematică"_s, u"Limba română"_s, u"Istorie"_s, u"Fizică"_s, u"Chimie"_s,
                                        u"Biologie"_s, u"Geografie"_s, u"Limba engleză"_s, u"Educație fizică"_s,
                                        u"Informatică"_s, u"Religie"_s, u"Desen"_s};
    QJsonArray out;
    for (int c = 0; c < clase; ++c) {
        for (int k = 0; k < cadre; ++k) {
            const int d = (c + k) % discipline.size();
            out.append(QJsonObject{
                {u"id_clasa"_s, 1000 + c},
                {u"denumire_reala"_s, u"a %1-a %2"_s.arg(5 + c % 8).arg(QChar(u'A' + c / 8))},
                {u"denumire_afisata"_s, QString()},
                {u"nr_elevi"_s, 20 + c % 10},
                {u"nume_prenume"_s, u"Profesor%1 Prenume%2"_s.arg(k + 1).arg(c)},
                {u"cnp"_s, QString::number(1750314041014LL + k)},
                {u"e_diriginte"_s, k == 0 ? 1 : 0},
                {u"valid"_s, k % 9 == 8 ? 0 : 1},
                {u"discipline_folosite"_s, discipline[d]},
                {u"discipline_definite"_s, QString(discipline[d] + u';' + discipline[(d + 3) % discipline.size()])}});
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int clase = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    const int cadre = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 25;
    const QJsonArray r = randuri(clase, cadre);
    // A small warm-up so font registration is not counted.
    CadreLaClasePdfService::genereaza(true, u"2025/2026"_s, false, true, randuri(1, 2), u"Școala Demo"_s);
    for (const bool paginaNoua : {true, false}) {
        const long rssBefore = bench::peakRssKb();
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = bench::cpuSeconds();
        const QByteArray bytes =
            CadreLaClasePdfService::genereaza(true, u"2025/2026"_s, false, paginaNoua, r, u"Școala Gimnazială nr. 1"_s);
        const double wall = timer.nsecsElapsed() / 1e9;
        const double cpu = bench::cpuSeconds() - cpuBefore;
        QFile out(QDir::temp().filePath(paginaNoua ? u"bench_cadre_la_clase_pagini.pdf"_s : u"bench_cadre_la_clase.pdf"_s));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        std::printf("%d classes x %d teachers, %s: %.3f s CPU (%.3f s wall), %lld bytes, peak RSS +%ld KiB -> %s\n", clase,
                    cadre, paginaNoua ? "a page per class" : "continuous", cpu, wall,
                    static_cast<long long>(bytes.size()), bench::peakRssKb() - rssBefore, qPrintable(out.fileName()));
    }
    return 0;
}
