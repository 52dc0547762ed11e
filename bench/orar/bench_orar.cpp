// The timetable builder over a synthetic full school: 60 classes × 5 days × 9 lessons with
// parallel groups (about 3,000 lessons). Times the occupancy map and conflict list, a full
// repaint of the overview's two tables, the drop checks made while a drag hovers, and the
// official unit timetable PDF with its teacher list (layout and writing); then the aSc
// workbook of such a school read, and the import dialog's recomputation over it.
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_orar && QT_QPA_PLATFORM=offscreen <build>/bench/orar/bench_orar [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/orar/asc_import_service.h"
#include "core/orar/import_asc.h"
#include "core/orar/orar_logic.h"
#include "core/orar/orar_models.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/pdf/pdf_document.h"
#include "screens/orar/orar_vizual.h"
#include "services/gen_orar_pdf_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QMimeData>
#include <QPixmap>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Each class gets 45 hours, five of them split in three groups, which makes 40 + 15 = 55 lessons;
// 60 classes give 3,300. Lesson ids run on across classes, so no two lessons share one.
QList<QJsonObject> scoalaPlina(int clase)
{
    QList<QJsonObject> propuneri;
    int id = 1;
    for (int c = 0; c < clase; ++c) {
        QJsonArray sloturi;
        for (int z = 0; z < 5; ++z)
            for (int ora = 1; ora <= 9; ++ora) {
                // Nine consecutive hours cover every remainder of 9 once, so each class has
                // exactly one split hour a day. For class 0 it is hour 9 on the first day and hour
                // 8 on the second.
                const int grupe = (ora + z + c) % 9 == 0 ? 3 : 1;
                // With up to 120 classes, the first groups at one hour all have different teacher
                // codes, because 7 and 120 share no factor. The further groups bring the clashes:
                // on the first day at hour 1, class 17 with g = 1 gives 121 % 120 = 1, the code
                // class 0 has at that hour.
                for (int g = 0; g < grupe; ++g)
                    sloturi.append(QJsonObject{{u"id"_s, id++},
                                               {u"ziua"_s, orar::zileOrar()[z]},
                                               {u"ordine_ora"_s, ora},
                                               {u"cnp_profesor"_s, u"28001014%1"_s.arg((c * 7 + z * 3 + ora + g) % 120, 5, 10, QChar(u'0'))},
                                               {u"nume_profesor"_s, u"Profesor %1"_s.arg((c + ora + g) % 120)},
                                               {u"denumire_disciplina"_s, u"Disciplina %1"_s.arg((ora + g) % 14)},
                                               {u"saptamana"_s, g == 2 ? u"impara"_s : u"toate"_s}});
            }
        propuneri.append(QJsonObject{{u"id"_s, 1000 + c}, {u"id_clasa"_s, 500 + c},
                                     {u"nume_clasa"_s, u"Clasa %1"_s.arg(c)}, {u"sloturi"_s, sloturi}});
    }
    return propuneri;
}

// An aSc export of `clase` classes: 14 discipline sheets of 5 days × 7 hours, one load per
// class and discipline, every eleventh class's loads in two groups.
QByteArray caietAsc(int clase)
{
    platform::XlsxWriter w;
    QStringList discipline;
    // This one list supplies the discipline column, the loads and the sheet titles, so the names
    // agree letter for letter throughout the workbook.
    for (int d = 0; d < 14; ++d)
        discipline.append(u"Disciplina %1"_s.arg(d, 2, 10, QChar(u'0')));
    QStringList numeClase;
    // Eight letters to a year, so names do not repeat: class 0 is "5 A", class 8 is "6 A" and
    // class 59 is "12 D".
    for (int c = 0; c < clase; ++c)
        numeClase.append(u"%1 %2"_s.arg(5 + c / 8).arg(QChar(u'A' + c % 8)));
    platform::XlsxSheet sd = w.addSheet(u"Discipline"_s);
    sd.writeText(0, 0, u"Disciplina"_s);
    for (int d = 0; d < 14; ++d)
        sd.writeText(d + 1, 0, discipline[d]);
    platform::XlsxSheet sc = w.addSheet(u"Clase"_s);
    sc.writeText(0, 0, u"Clasa"_s);
    for (int c = 0; c < clase; ++c)
        sc.writeText(c + 1, 0, numeClase[c]);
    platform::XlsxSheet so = w.addSheet(u"Ore"_s);
    const QStringList antet{u"Profesor"_s, u"Clasa"_s, u"Disciplina"_s, u"Ore/săptămână"_s, u"Ciclu"_s};
    for (int i = 0; i < antet.size(); ++i)
        so.writeText(0, i, antet[i]);
    // Row 0 holds the header, so the loads start at row 1; 60 classes by 14 disciplines fill 840
    // rows.
    int r = 1;
    for (int c = 0; c < clase; ++c)
        for (int d = 0; d < 14; ++d) {
            QString prof = u"Profesor %1"_s.arg((c * 3 + d * 7) % 120);
            // Two groups are written as two names in one cell, separated by a comma. Class 11 with
            // discipline 0 gets "Profesor 33, Profesor 34".
            if (c % 11 == 0)
                prof += u", Profesor %1"_s.arg((c * 3 + d * 7 + 1) % 120);
            so.writeText(r, 0, prof);
            so.writeText(r, 1, numeClase[c]);
            so.writeText(r, 2, discipline[d]);
            so.writeInteger(r, 3, 2);
            ++r;
        }
    for (int d = 0; d < 14; ++d) {
        platform::XlsxSheet sg = w.addSheet(discipline[d]);
        sg.writeText(0, 0, u"Ziua"_s);
        sg.writeText(0, 1, u"Ora"_s);
        // The row counter is set outside the loop over days and so runs on through the week, from
        // row 1 to row 35.
        int rand = 1;
        for (int z = 0; z < 5; ++z)
            for (int h = 1; h <= 7; ++h, ++rand) {
                sg.writeText(rand, 0, orar::numeZi(orar::zileOrar()[z]));
                sg.writeInteger(rand, 1, h);
                // Class names are packed from the third column without gaps, so a column does not
                // stand for a particular class.
                int col = 2;
                // z * 7 + h counts the week's hours from 1 to 35, and the remainder picks a single
                // sheet, so a class is never in two disciplines at once. Class 0 at the first hour
                // of the first day lands on sheet 1. Over the week it meets each discipline two or
                // three times.
                for (int c = 0; c < clase; ++c)
                    if ((c + z * 7 + h) % 14 == d)
                        sg.writeText(rand, col++, numeClase[c]);
            }
    }
    return w.toBytes();
}

// The server's analysis of that workbook: every class and teacher sure, every lesson resolved.
QJsonObject analizaAsc(const AscOrar &o)
{
    QJsonArray clase, profesori, lectii, unitate;
    // Both lists use 500 + i for the same class, so each match points to a class that exists in
    // the unit.
    for (qsizetype i = 0; i < o.clase.size(); ++i) {
        clase.append(QJsonObject{{u"asc"_s, o.clase[i]}, {u"id_clasa"_s, 500 + i}, {u"sigur"_s, 1}});
        unitate.append(QJsonObject{{u"id_clasa"_s, 500 + i}, {u"nume_clasa"_s, o.clase[i]}});
    }
    // The teacher's name doubles as the cnp, here and in the lessons below, so the two lists agree
    // without a lookup.
    for (const QString &p : o.profesori)
        profesori.append(QJsonObject{{u"asc"_s, p}, {u"cnp"_s, p}, {u"sigur"_s, true}});
    int id = 1;
    // Each lesson keeps the fields of its triple and gains the resolved ones beside them. The
    // discipline id counts triples, so one discipline taught in two classes has two ids.
    for (const QJsonObject &t : o.tripleteUnice()) {
        QJsonObject l = t;
        l.insert(u"stare"_s, u"ok"_s);
        l.insert(u"id_disciplina"_s, id++);
        l.insert(u"cnp_profesor"_s, t.value(u"profesor"_s));
        l.insert(u"nume_profesor"_s, t.value(u"profesor"_s));
        l.insert(u"denumire_disciplina"_s, t.value(u"disciplina"_s));
        lectii.append(l);
    }
    return QJsonObject{{u"clase"_s, clase}, {u"profesori"_s, profesori}, {u"lectii"_s, lectii}, {u"clase_unitate"_s, unitate}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    const QList<QJsonObject> propuneri = scoalaPlina(60);
    qsizetype lectii = 0;
    for (const QJsonObject &p : propuneri)
        lectii += p.value(u"sloturi"_s).toArray().size();

    QElapsedTimer t;
    // Taken once the timetable exists. The CPU figure printed at the end therefore also covers
    // untimed work after this point, such as filling the models and writing the workbook.
    const double cpu0 = bench::cpuSeconds();
    t.start();
    qsizetype conflicte = 0;
    orar::MapaOcupare mapa;
    for (int i = 0; i < runs; ++i) {
        // The map is rebuilt from scratch on every pass; the last one stays in use for the models
        // below.
        mapa = orar::MapaOcupare(propuneri);
        conflicte = mapa.listaConflicte().size();
    }
    const double msMapa = t.nsecsElapsed() / 1e6 / runs;

    orar::AnsambluModel m1({u"luni"_s, u"marti"_s, u"miercuri"_s});
    orar::AnsambluModel m2({u"joi"_s, u"vineri"_s});
    // The context carries the address of mapa, not a copy, so the map must be in its final state
    // here and outlive both models.
    const orar::ContextOrar context{&mapa, [](const QString &cnp) { return orar::culoareProfesor(cnp); }};
    // Nine lessons a day make 3 × 9 = 27 columns in the first table and 2 × 9 = 18 in the second.
    // The window widths and the hover loop below repeat these counts and must change with them.
    m1.seteaza(propuneri, 9, context);
    m2.seteaza(propuneri, 9, context);
    orar_ui::VedereOrar v1(false), v2(false);
    v1.setModel(&m1);
    v2.setModel(&m2);
    for (orar_ui::VedereOrar *v : {&v1, &v2}) {
        // A view does not take ownership of its delegate; making the view its parent is what frees
        // it.
        v->setItemDelegate(new orar_ui::DelegatAnsamblu(v));
        v->horizontalHeader()->setDefaultSectionSize(44);
        v->verticalHeader()->setDefaultSectionSize(38);
    }
    // Every row on screen: the worst case of one repaint.
    v1.resize(118 + 27 * 44 + 20, 60 * 38 + 40);
    v2.resize(118 + 18 * 44 + 20, 60 * 38 + 40);
    t.restart();
    for (int i = 0; i < runs; ++i) {
        QPixmap a = v1.grab();
        QPixmap b = v2.grab();
        Q_UNUSED(a);
        Q_UNUSED(b);
    }
    const double msRepaint = t.nsecsElapsed() / 1e6 / runs;

    // The caller owns what mimeData() returns. One payload, the lesson in the first cell, serves
    // all the checks, so building it is not timed.
    std::unique_ptr<QMimeData> mime(m1.mimeData({m1.index(0, 0)}));
    t.restart();
    int acceptate = 0;
    // Row and column -1 with a valid index is how Qt reports a drop directly on a cell. The two
    // remainders stay within the 60 rows and 27 columns and visit 540 different cells before
    // repeating.
    for (int i = 0; i < runs * 100; ++i)
        acceptate += m1.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, m1.index(i % 60, i % 27)) ? 1 : 0;
    const double usHover = t.nsecsElapsed() / 1e3 / (runs * 100);

    GenOrarPdfService::OptiuniUnitate o;
    o.anScolar = u"2025-2026"_s;
    o.unitate = u"Școala sintetică"_s;
    o.propuneri = propuneri;
    o.listaCadre = true;
    const pdf::Fonts fonturi = pdf::Fonts::roboto();
    // A PDF costs far more than a repaint, so it gets a tenth of the runs: 2 for the default 20.
    // The lower bound of 1 keeps a small count such as 5 from becoming zero, which is also the
    // divisor below.
    const int rulariPdf = std::max(1, runs / 10);
    t.restart();
    qsizetype octeti = 0;
    for (int i = 0; i < rulariPdf; ++i)
        octeti = GenOrarPdfService::orarUnitate(o, fonturi).size();
    const double msPdf = t.nsecsElapsed() / 1e6 / rulariPdf;
    // This builds the document once more just to count its pages, after the PDF time has been
    // worked out.
    const int pagini = GenOrarPdfService::documentUnitate(o, fonturi)->layout().pageCount;

    std::printf("lessons %lld, conflicts %lld\n", static_cast<long long>(lectii), static_cast<long long>(conflicte));
    std::printf("occupancy map + conflict list: %.2f ms\n", msMapa);
    std::printf("full overview repaint (both tables, 60 rows): %.2f ms\n", msRepaint);
    std::printf("one drag-hover drop check: %.2f us (%d accepted)\n", usHover, acceptate);
    std::printf("official unit timetable PDF with teachers: %.0f ms, %d pages, %lld KiB\n", msPdf, pagini,
                static_cast<long long>(octeti / 1024));
    // Written before the clock restarts, so only the parsing is measured.
    const QByteArray caiet = caietAsc(60);
    const int rulariAsc = std::max(1, runs / 10);
    t.restart();
    AscOrar asc;
    for (int i = 0; i < rulariAsc; ++i)
        asc = AscImportService::parse(caiet);
    const double msAsc = t.nsecsElapsed() / 1e6 / rulariAsc;
    // Built before the restart, so the loop times only what the dialog recomputes from a state it
    // already has.
    orar::ImportAscStare stareAsc(asc, analizaAsc(asc), {});
    t.restart();
    int oreAsc = 0;
    // Adding both results together means the printed number depends on both calls.
    for (int i = 0; i < runs; ++i)
        oreAsc = stareAsc.construieste().ore + static_cast<int>(stareAsc.listaDeLamurit().size());
    const double msRecalcul = t.nsecsElapsed() / 1e6 / runs;
    std::printf("aSc workbook (%lld KiB, %lld cells): parse %.0f ms; dialog recomputation %.2f ms (%d lessons)\n",
                static_cast<long long>(caiet.size() / 1024), static_cast<long long>(asc.celule.size()), msAsc, msRecalcul, oreAsc);
    std::printf("cpu %.2f s, peak %ld KiB\n", bench::cpuSeconds() - cpu0, bench::peakRssKb());
    return 0;
}
