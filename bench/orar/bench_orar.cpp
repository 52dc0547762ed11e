// The timetable builder over a synthetic full school: 60 classes × 5 days × 9 lessons with
// parallel groups (about 3,000 lessons). Times the occupancy map and conflict list, a full
// repaint of the overview's two tables, the drop checks made while a drag hovers, and the
// official unit timetable PDF with its teacher list (layout and writing).
//
// Not a test and not run by CI. Build and run:
//     cmake --build <build> --target bench_orar && QT_QPA_PLATFORM=offscreen <build>/bench/orar/bench_orar [runs]
// (a Release build without sanitizers gives the meaningful figures).

#include "../bench_masuri.h"
#include "core/orar/orar_logic.h"
#include "models/orar/orar_models.h"
#include "platform/pdf/pdf_document.h"
#include "services/gen_orar_pdf_service.h"
#include "screens/orar/orar_vizual.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QMimeData>
#include <QPixmap>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QList<QJsonObject> scoalaPlina(int clase)
{
    QList<QJsonObject> propuneri;
    int id = 1;
    for (int c = 0; c < clase; ++c) {
        QJsonArray sloturi;
        for (int z = 0; z < 5; ++z)
            for (int ora = 1; ora <= 9; ++ora) {
                const int grupe = (ora + z + c) % 9 == 0 ? 3 : 1;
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
    const double cpu0 = bench::cpuSeconds();
    t.start();
    qsizetype conflicte = 0;
    orar::MapaOcupare mapa;
    for (int i = 0; i < runs; ++i) {
        mapa = orar::MapaOcupare(propuneri);
        conflicte = mapa.listaConflicte().size();
    }
    const double msMapa = t.nsecsElapsed() / 1e6 / runs;

    orar::AnsambluModel m1({u"luni"_s, u"marti"_s, u"miercuri"_s});
    orar::AnsambluModel m2({u"joi"_s, u"vineri"_s});
    const orar::ContextOrar context{&mapa, [](const QString &cnp) { return orar::culoareProfesor(cnp); }};
    m1.seteaza(propuneri, 9, context);
    m2.seteaza(propuneri, 9, context);
    orar_ui::VedereOrar v1(false), v2(false);
    v1.setModel(&m1);
    v2.setModel(&m2);
    for (orar_ui::VedereOrar *v : {&v1, &v2}) {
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

    std::unique_ptr<QMimeData> mime(m1.mimeData({m1.index(0, 0)}));
    t.restart();
    int acceptate = 0;
    for (int i = 0; i < runs * 100; ++i)
        acceptate += m1.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, m1.index(i % 60, i % 27)) ? 1 : 0;
    const double usHover = t.nsecsElapsed() / 1e3 / (runs * 100);

    GenOrarPdfService::OptiuniUnitate o;
    o.anScolar = u"2025-2026"_s;
    o.unitate = u"Școala sintetică"_s;
    o.propuneri = propuneri;
    o.listaCadre = true;
    const pdf::Fonts fonturi = pdf::Fonts::roboto();
    const int rulariPdf = std::max(1, runs / 10);
    t.restart();
    qsizetype octeti = 0;
    for (int i = 0; i < rulariPdf; ++i)
        octeti = GenOrarPdfService::orarUnitate(o, fonturi).size();
    const double msPdf = t.nsecsElapsed() / 1e6 / rulariPdf;
    const int pagini = GenOrarPdfService::documentUnitate(o, fonturi)->layout().pageCount;

    std::printf("lessons %lld, conflicts %lld\n", static_cast<long long>(lectii), static_cast<long long>(conflicte));
    std::printf("occupancy map + conflict list: %.2f ms\n", msMapa);
    std::printf("full overview repaint (both tables, 60 rows): %.2f ms\n", msRepaint);
    std::printf("one drag-hover drop check: %.2f us (%d accepted)\n", usHover, acceptate);
    std::printf("official unit timetable PDF with teachers: %.0f ms, %d pages, %lld KiB\n", msPdf, pagini,
                static_cast<long long>(octeti / 1024));
    std::printf("cpu %.2f s, peak %ld KiB\n", bench::cpuSeconds() - cpu0, bench::peakRssKb());
    return 0;
}
