// The record-book report at the size of a heavy class: 10,000 grade and absence rows over
// 32 pupils and 16 disciplines. Each keystroke typed into the filters recomputes, from all
// the loaded rows, the filtered detail (with the per-CNP absence counts of the bounds), the
// per-pupil summary and the absences of the period, then resets the detail's model and
// reads the cells of one screenful, as a redraw does. Nothing sizes a column to its content.
// The screen itself redoes only the filtered detail at a keystroke (the summary and the
// period do not depend on the filters); that part is timed on its own too.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_carnet_raport && <build>/bench/carnet_raport/bench_carnet_raport [rows]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/rapoarte/carnet_raport.h"
#include "services/pdf_situatie_absente_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> clasaBench(int randuri)
{
    const QStringList discipline{u"Limba și literatura română"_s, u"Matematică"_s, u"Fizică"_s, u"Chimie"_s,
                                 u"Biologie"_s, u"Istorie"_s, u"Geografie"_s, u"Limba engleză"_s,
                                 u"Limba franceză"_s, u"Informatică"_s, u"Educație fizică"_s, u"Religie"_s,
                                 u"Desen"_s, u"Muzică"_s, u"Logică"_s, u"Economie"_s};
    QList<QJsonObject> lista;
    lista.reserve(randuri);
    for (int i = 0; i < randuri; ++i) {
        const int elev = i % 32;
        const int disc = (i / 32) % discipline.size();
        const QDate zi = QDate(2026, 9, 8).addDays((i * 7) % 280);
        QJsonObject r{{u"clasa"_s, u"a IX-a A"_s},
                      {u"nume"_s, u"POPESCU%1 ION%2"_s.arg(elev).arg(elev % 7)},
                      {u"cnp"_s, u"50%1"_s.arg(8000000000LL + elev * 1237, 11, 10, QChar(u'0'))},
                      {u"disciplina"_s, discipline.at(disc)},
                      {u"data"_s, zi.toString(u"yyyy-MM-dd"_s)},
                      {u"prof_nume"_s, u"PROFESOR"_s},
                      {u"prof_prenume"_s, QString::number(disc)},
                      {u"prof_cnp"_s, u"17503140100%1"_s.arg(disc, 2, 10, QChar(u'0'))}};
        if (i % 3 == 0) {
            r.insert(u"tip"_s, u"absenta"_s);
            r.insert(u"motivat"_s, i % 4 == 0 ? QJsonValue(true) : QJsonValue(i % 5 == 0 ? 1 : 0));
        } else {
            r.insert(u"tip"_s, u"nota"_s);
            r.insert(u"nota"_s, i % 50 == 1 ? QJsonValue(u"FB"_s) : QJsonValue(3 + (i % 8) + (i % 2) * 0.5));
        }
        lista.append(r);
    }
    return lista;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const QList<QJsonObject> randuri = clasaBench(n);
    QMap<QString, QString> nume;
    for (const QJsonObject &r : randuri)
        nume.insert(r.value(u"cnp"_s).toString(), r.value(u"nume"_s).toString());

    // What a user types, one keystroke at a time, into the name, CNP and minimum fields.
    QList<carnet_raport::Filtre> taste;
    carnet_raport::Filtre f;
    for (const QString &text : {u"p"_s, u"po"_s, u"pop"_s, u"pope"_s, u"popes"_s, u"popesc"_s, u"popescu"_s,
                                u"popescu1"_s}) {
        f.nume = text;
        taste.append(f);
    }
    f.nume.clear();
    for (const QString &text : {u"5"_s, u"50"_s, u"508"_s}) {
        f.cnp = text;
        taste.append(f);
    }
    f.absMin = u"1"_s;
    taste.append(f);
    f.absMin = u"10"_s;
    taste.append(f);
    f.materie = u"Matematică"_s;
    taste.append(f);
    f.dataDe = QDate(2026, 11, 1);
    taste.append(f);

    carnet_raport::CarnetDetaliuModel model;
    QList<qint64> durate;
    qint64 afisate = 0;
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer total;
    total.start();
    for (const carnet_raport::Filtre &filtre : std::as_const(taste)) {
        QElapsedTimer ceas;
        ceas.start();
        QList<QJsonObject> filtrate = carnet_raport::filtered(randuri, filtre);
        const QMap<QString, int> abs = carnet_raport::absPerCnp(randuri);
        const QList<carnet_raport::ElevSumar> sumar = carnet_raport::studentSummary(randuri);
        QJsonArray intrari;
        for (const QJsonObject &r : randuri)
            intrari.append(r);
        const QList<RandAbsente> perioada = situatieAbsente(intrari, nume, QDate(2026, 11, 1), QDate(2026, 11, 30));
        model.setRanduri(std::move(filtrate));
        for (int r = 0; r < std::min(model.rowCount(), 30); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                afisate += model.index(r, c).data().toString().size();
        durate.append(ceas.nsecsElapsed() / 1000);
        if (sumar.isEmpty() || perioada.isEmpty() || abs.isEmpty())
            return 1;
    }
    const qint64 ms = total.elapsed();
    const double cpu = bench::cpuSeconds() - cpu0;
    std::sort(durate.begin(), durate.end());

    const double cpuDetaliu0 = bench::cpuSeconds();
    for (const carnet_raport::Filtre &filtre : std::as_const(taste)) {
        model.setRanduri(carnet_raport::filtered(randuri, filtre));
        for (int r = 0; r < std::min(model.rowCount(), 30); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                afisate += model.index(r, c).data().toString().size();
    }
    const double cpuDetaliu = bench::cpuSeconds() - cpuDetaliu0;

    std::printf("class of %d rows, %lld keystrokes\n", n, static_cast<long long>(taste.size()));
    std::printf("per keystroke: median %.1f ms, slowest %.1f ms; all %lld ms wall, %.3f s CPU\n",
                durate.at(durate.size() / 2) / 1000.0, durate.last() / 1000.0, static_cast<long long>(ms), cpu);
    std::printf("the detail alone: %.1f ms CPU per keystroke\n", cpuDetaliu * 1000 / taste.size());
    std::printf("last selection: %d rows shown (%lld characters read)\n", model.rowCount(),
                static_cast<long long>(afisate));
    std::printf("peak memory: %ld KiB\n", bench::peakRssKb());
    return 0;
}
