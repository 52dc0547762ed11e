// The observations report at the size of a real class: 35 pupils, 3,000 observations spread
// over a school year, the detail per pupil and day on, each pupil on a new page.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_situatie_elevi_pdf && <build>/bench/situatie_elevi_pdf/bench_situatie_elevi_pdf [observations]
// (a Release build without sanitizers gives the meaningful figures). The PDF is written to
// the temporary folder to be looked at.

#include "../bench_masuri.h"
#include "core/diriginte/situatie_elevi_logic.h"
#include "services/situatie_elevi_pdf_service.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Generates a class with its observations, draws a coloured disc as the picture for each emoji,
// and times one rendering of it all to PDF. Observations point to pupils by cnp, and the emoji
// strings double as the keys of the picture map, so both sides must use the same strings. A report
// of ten observations is rendered before the baselines are read, and the PDF is saved only after
// the readings, so the disk write isn't counted.
constexpr int kElevi = 35;

// The order matters: date() takes positions 0 and 1 for positive observations, 2 and 3 for
// negative ones.
const QStringList kEmoji{u"👍"_s, u"⭐"_s, u"⏰"_s, u"📚"_s, u"🙋"_s, u"🗣"_s};

QByteArray png(const QColor &culoare)
{
    QImage img(64, 64, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be cleared before painting; the area
    // around the disc stays transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(culoare);
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 56, 56);
    // Painting must be finished before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Deterministic: the same data on every run.
SituatieDate date(int observatii)
{
    static const QStringList discipline{u"Matematică"_s, u"Limba română"_s, u"Istorie"_s, u"Fizică"_s,
                                        u"Chimie"_s,     u"Biologie"_s,     u"Geografie"_s, u"Engleză"_s,
                                        u"Educație fizică"_s, u"Informatică"_s, QString(), QString()};
    // Parallel to the subjects: one index picks both, so the two lists must keep the same length.
    // The last two teachers go with an empty subject.
    static const QStringList profesori{u"Ionescu Maria"_s, u"Popescu Dan"_s, u"Marin Ioana"_s, u"Vasile Ion"_s,
                                       u"Stan Elena"_s,    u"Dobre Mihai"_s, u"Țurcanu Ana"_s, u"Neagu Radu"_s,
                                       u"Oprea Lia"_s,     u"Ene Sorin"_s,   u"Barbu Ilie"_s,  u"Matei Rodica"_s};
    static const QStringList negative{u"Întârziere"_s, u"Teme nefăcute"_s, u"Deranjează ora"_s, u"Fără echipament"_s};
    static const QStringList pozitive{u"Activitate la oră"_s, u"Ajutor colegilor"_s, u"Proiect deosebit"_s};
    SituatieDate d;
    // The cnp values are consecutive and so unique, which the link from observations needs. Only
    // the pupil at index 17 gets false in the last field.
    for (int i = 0; i < kElevi; ++i)
        d.elevi.append(ObsElev{QString::number(5100101400000LL + i), u"Elev%1 Prenume%2"_s.arg(i + 1).arg(i % 7),
                               u"a VIII-a A"_s, i != 17});
    const QDate start(2025, 9, 8);
    quint32 seed = 12345;
    // A linear congruential generator: the unsigned product wraps by definition, and the upper 16
    // bits are used because the low ones repeat quickly. The result runs from 0 to n - 1, so n
    // must be above zero.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(n));
    };
    // Each draw moves the shared seed, so adding or removing a call to next changes all the data
    // after it.
    for (int k = 0; k < observatii; ++k) {
        ObsSituatie o;
        o.cnpDestinatar = d.elevi[next(kElevi)].cnp;
        const int tip = next(10);
        // Draws 0 to 3 are negative, 4 to 7 positive, 8 and 9 messages: about 40, 40 and 20
        // percent.
        o.tip = tip < 4 ? u"negativ"_s : tip < 8 ? u"pozitiv"_s : u"mesaj"_s;
        const int disc = next(discipline.size());
        o.disciplina = discipline[disc];
        o.profesor = profesori[disc];
        if (o.tip == u"negativ"_s) {
            o.categorie = negative[next(negative.size())];
            o.emoji = kEmoji[2 + next(2)];
        } else if (o.tip == u"pozitiv"_s) {
            o.categorie = pozitive[next(pozitive.size())];
            o.emoji = kEmoji[next(2)];
        } else {
            // Messages carry a long sentence as their category and leave the emoji unset.
            o.categorie = u"Vă rog să treceți pe la școală pentru o discuție despre situația la învățătură."_s;
        }
        if (next(3) == 0)
            o.mesaj = u"Mesajul profesorului despre această observație."_s;
        // The day offset is 0 to 279, so dates run from 8 September 2025 to 14 June 2026, at hours
        // 8 to 14.
        o.data = QDateTime(start.addDays(next(280)), QTime(8 + next(7), next(60)));
        d.observatii.append(o);
    }
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int observatii = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3000;
    const SituatieDate d = date(observatii);
    QHash<QString, QByteArray> imagini;
    // Hues 50 degrees apart, from 0 to 250, give each emoji its own colour.
    for (int i = 0; i < kEmoji.size(); ++i)
        imagini.insert(kEmoji[i], png(QColor::fromHsv(i * 50, 200, 220)));
    imagini.insert(u"💬"_s, png(Qt::gray));
    SituatieEleviPdfOptiuni o;
    // These two dates enclose every date that date() can produce.
    o.de = QDate(2025, 9, 1);
    o.panaLa = QDate(2026, 6, 30);
    o.prezentataIn = u"Consiliul profesoral"_s;
    o.detaliere = true;
    o.paginaNouaPeElev = true;

    // A small warm-up so font registration is not counted.
    SituatieEleviPdfService::genereaza(u"2025-2026"_s, u"a VIII-a A"_s, date(10), u"Ionescu Maria"_s, imagini, o,
                                       u"Școala Gimnazială nr. 1"_s);
    // Read after the warm-up and the data, so the printed figure is only the growth of the peak
    // during the measured rendering.
    const long rssBefore = bench::peakRssKb();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::cpuSeconds();
    const QByteArray bytes = SituatieEleviPdfService::genereaza(u"2025-2026"_s, u"a VIII-a A"_s, d, u"Ionescu Maria"_s,
                                                                imagini, o, u"Școala Gimnazială nr. 1"_s);
    const double wall = timer.nsecsElapsed() / 1e9;
    const double cpu = bench::cpuSeconds() - cpuBefore;
    // A PDF left by an earlier run is overwritten; the figures are printed even if the file can't
    // be opened.
    QFile out(QDir::temp().filePath(u"bench_situatie_elevi.pdf"_s));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    std::printf("%d pupils, %d observations: %.3f s CPU (%.3f s wall), %lld bytes, peak RSS +%ld KiB -> %s\n", kElevi,
                observatii, cpu, wall, static_cast<long long>(bytes.size()), bench::peakRssKb() - rssBefore,
                qPrintable(out.fileName()));
    return 0;
}
