// The satisfaction report at the size of a talkative class: 40 pupils, ten free-text
// questions each answered in two or three sentences (400 answer boxes in ten groups, most
// groups longer than a page), five Likert charts, quotations and recommendations.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_satisfactie_raport && <build>/bench/satisfactie_raport/bench_satisfactie_raport [pupils]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "services/satisfactie_pdf_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Builds a made-up satisfaction report as JSON and times one rendering of it to PDF. The content
// depends only on the number of pupils, so runs with the same argument render the same report. A
// one-pupil report is rendered first, outside the measurement, and the large one is built before
// the clocks start.
QJsonObject raportBench(int elevi)
{
    // Answers are appended question by question, each question's pupils together, so 40 pupils
    // give 400 entries in ten runs of 40. The pupil number is filled in before the text is
    // repeated: an even e gets the two sentences once, an odd e twice, which varies the box
    // heights.
    QJsonArray raspunsuri;
    for (int q = 0; q < 10; ++q)
        for (int e = 0; e < elevi; ++e)
            raspunsuri.append(QJsonObject{
                {u"intrebare"_s, u"Întrebarea %1: ce ți-a plăcut și ce ai schimba la lecțiile de matematică?"_s.arg(q + 1)},
                {u"text"_s, u"Elevul %1 spune că explicațiile au fost clare și că exercițiile în echipă l-au ajutat. "
                            u"Ar dori mai multe aplicații practice și teme mai scurte în weekend. "_s.arg(e + 1)
                                .repeated(1 + e % 2)}});
    // The fifth count takes what the other four leave: with 40 pupils, 2 + 5 + 9 + 14 + 10 = 40.
    // The means are set by index, from 2.5 to 4.1 in steps of 0.4.
    QJsonArray statistici;
    for (int q = 0; q < 5; ++q)
        statistici.append(QJsonObject{{u"enunt"_s, u"Cât de mult ți-a plăcut activitatea %1?"_s.arg(q + 1)},
                                      {u"medie"_s, 2.5 + q * 0.4},
                                      {u"n"_s, elevi},
                                      {u"distributie"_s, QJsonObject{{u"1"_s, 2}, {u"2"_s, 5}, {u"3"_s, 9},
                                                                     {u"4"_s, 14}, {u"5"_s, elevi - 30}}}});
    QJsonArray citate;
    for (int i = 0; i < 6; ++i)
        citate.append(QJsonObject{{u"tip"_s, i % 2 ? u"pozitiv"_s : u"constructiv"_s},
                                  {u"text"_s, u"Mi-a plăcut că am lucrat în echipă și am înțeles mai bine."_s}});
    // The same three points fill six lists of the report below.
    const QJsonArray puncte{u"Explicații clare"_s, u"Lucru în echipă"_s, u"Exemple din viața reală"_s};
    QJsonObject raport{{u"scor_global_procent"_s, 72.4},
                       {u"interpretare_scor"_s, u"Clasa apreciază lecțiile, cu rezerve la volumul temelor."_s},
                       {u"puncte_tari"_s, puncte},
                       {u"puncte_slabe"_s, puncte},
                       {u"tendinte"_s, puncte},
                       {u"citate_elevi"_s, citate},
                       {u"recomandari_imediate"_s, puncte},
                       {u"recomandari_termen_mediu"_s, puncte},
                       {u"recomandari_strategic"_s, puncte},
                       {u"concluzie"_s, u"Direcția este bună; temele cer o ajustare."_s}};
    // The statistics and the answers sit beside the report object, not inside it.
    return QJsonObject{{u"raport"_s, raport},
                       {u"statistici"_s, statistici},
                       {u"raspunsuri_text"_s, raspunsuri},
                       {u"meta"_s, QJsonObject{{u"chestionar_titlu"_s, u"Satisfacție matematică"_s},
                                               {u"nr_lucrari"_s, elevi}}}};
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that isn't a number converts to 0 and is raised to 1, so there is at least one pupil.
    const int elevi = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 40;
    const QJsonObject date = raportBench(elevi);
    // A fixed moment, so the rendering doesn't vary with the clock.
    const QDateTime moment(QDate(2026, 3, 5), QTime(8, 30));
    // A small warm-up so that font registration is not counted.
    SatisfactiePdfService::pdf(u"3.1 (42)"_s, u"9A"_s, raportBench(1), u"Profesor"_s, moment);
    QElapsedTimer timer;
    timer.start();
    const double cpu = bench::cpuSeconds();
    const QByteArray pdf = SatisfactiePdfService::pdf(u"3.1 (42)"_s, u"9A, 9B"_s, date, u"Profesor Demo"_s, moment);
    // The clocks are read here, after the PDF is complete. The peak is the process's own, so it
    // also covers the warm-up and the input data.
    std::printf("%d pupils x 10 free answers: %.3f s CPU (%.3f s wall), %lld bytes, peak RSS %ld KiB\n", elevi,
                bench::cpuSeconds() - cpu, timer.nsecsElapsed() / 1e9, static_cast<long long>(pdf.size()),
                bench::peakRssKb());
    std::printf("the UI thread may keep it under 0.1 s; above, it moves to platform::BackgroundWorker\n");
    return 0;
}
