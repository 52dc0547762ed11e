/*
 * Turns the results of one launch into a PDF with a separate flow for each class, and can save it
 * under a name made from the launch id and the time. The results are first grouped by class and
 * sorted by name, then each group becomes a table under a header that repeats the questionnaire,
 * the class and the time of generation. The groups are rebuilt on each call and nothing is kept
 * between calls.
 */
#include "services/centralizator_note_pdf_service.h"

#include "core/ceas.h"
#include "core/chestionare/teste_rezultate.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QJsonObject>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString numeElevCentralizator(const QJsonValue &rezultat)
{
    return json::textForm(rezultat.toObject().value(u"elev_nume_prenume"));
}

pdf::Node antetCentralizator(const QString &titlu, const QString &clasa, const QString &moment)
{
    return pdf::Column({pdf::Text(u"CENTRALIZATOR NOTE"_s).size(16).bold().align(pdf::Align::Center), pdf::VSpace(12),
                        pdf::Text(u"Chestionar: "_s + titlu).size(12).bold(), pdf::VSpace(4),
                        pdf::Text(u"Clasa: "_s + clasa).size(12), pdf::VSpace(4),
                        pdf::Text(u"Data generare: "_s + moment).size(10), pdf::VSpace(12)});
}

QString sauLinieCentralizator(const QString &text)
{
    return text.isEmpty() ? u"-"_s : text;
}

} // namespace

// Collects the results class by class in the order they came, then sorts the groups and, inside
// each, the pupils. Comparison is by text and not by number, so "10A" comes before "9A".
QList<CentralizatorNotePdfService::Grupa> CentralizatorNotePdfService::grupeaza(const QJsonArray &rezultate)
{
    QList<Grupa> grupe;
    for (const QJsonValue &r : rezultate) {
        const QJsonValue clasa = r.toObject().value(u"clasa");
        // Results without a class share one group, together with any whose class text is literally
        // "Necunoscuta".
        const QString nume = json::isAbsent(clasa) ? u"Necunoscuta"_s : json::textForm(clasa);
        auto it = std::find_if(grupe.begin(), grupe.end(), [&](const Grupa &g) { return g.clasa == nume; });
        // insert() may move the list's storage, so the iterator is taken again from its result
        // before the append below uses it.
        if (it == grupe.end())
            it = grupe.insert(grupe.end(), Grupa{nume, {}});
        it->rezultate.append(r);
    }
    std::stable_sort(grupe.begin(), grupe.end(), [](const Grupa &a, const Grupa &b) { return a.clasa < b.clasa; });
    for (Grupa &g : grupe) {
        // The sort runs on a list of plain values, since the iterators of a QJsonArray give proxy
        // references and not real elements; the array is then rebuilt in the new order.
        QList<QJsonValue> lista;
        for (const QJsonValue &v : std::as_const(g.rezultate))
            lista.append(v);
        // Pupils with the same name keep the order in which their results came.
        std::stable_sort(lista.begin(), lista.end(), [](const QJsonValue &a, const QJsonValue &b) {
            return numeElevCentralizator(a) < numeElevCentralizator(b);
        });
        g.rezultate = QJsonArray();
        for (const QJsonValue &v : lista)
            g.rezultate.append(v);
    }
    return grupe;
}

QByteArray CentralizatorNotePdfService::pdf(const QString &titlu, const QJsonArray &rezultate, const QDateTime &moment)
{
    if (rezultate.isEmpty())
        throw AppError(u"Lansarea nu are rezultate."_s);
    // Formatted once, so every page of every class carries the same time.
    const QString cand = moment.toString(u"dd.MM.yyyy HH:mm"_s);
    pdf::Document doc;
    doc.setTitle(u"Centralizator - "_s + titlu);
    doc.setFonts(pdf::Fonts::notoSansOrRoboto());
    for (const Grupa &g : grupeaza(rezultate)) {
        pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(40));
        const QString clasa = g.clasa;
        // The texts are captured by value because the list of groups is a temporary that ends with
        // the loop, while toPdf() runs after it.
        flow.setHeader([titlu, clasa, cand](const pdf::PageInfo &) { return antetCentralizator(titlu, clasa, cand); });
        flow.setFooter([](const pdf::PageInfo &p) {
            return pdf::Column({pdf::VSpace(10), pdf::Text(u"Pagina %1 din %2"_s.arg(p.number).arg(p.count))
                                                     .size(8)
                                                     .color(QColor::fromRgba(0xFF9E9E9E))
                                                     .align(pdf::Align::End)});
        });
        // The name column takes the width left by the three fixed ones, which need 160 together.
        pdf::Table tabel({pdf::TableColumn::fixed(30), pdf::TableColumn::flex(), pdf::TableColumn::fixed(60),
                          pdf::TableColumn::fixed(70)});
        tabel.grid(pdf::GridStyle::Full, 1, QColor::fromRgba(0xFF757575))
            .cellPadding(5)
            .textStyle(10)
            .verticalAlign(pdf::VAlign::Middle)
            .headingStyle(QColor::fromRgba(0xFFEEEEEE), Qt::black, true, 10)
            .repeatHeading(true);
        tabel.heading({pdf::Cell(u"Nr."_s).align(pdf::Align::Center), pdf::Cell(u"Nume și prenume"_s),
                       pdf::Cell(u"Nota"_s).align(pdf::Align::Center), pdf::Cell(u"Status"_s).align(pdf::Align::Center)});
        // Declared inside the loop over classes, so the numbering starts from 1 in each class.
        int nr = 0;
        for (const QJsonValue &v : g.rezultate) {
            const QJsonObject r = v.toObject();
            tabel.row({pdf::Cell(QString::number(++nr)).align(pdf::Align::Center),
                       pdf::Cell(sauLinieCentralizator(json::text(r, u"elev_nume_prenume"))),
                       pdf::Cell(sauLinieCentralizator(json::text(r, u"punctaj_total"))).align(pdf::Align::Center),
                       pdf::Cell(teste::stareLucrare(r.value(u"status")).eticheta).align(pdf::Align::Center)});
        }
        flow.add(tabel);
    }
    return doc.toPdf();
}

QString CentralizatorNotePdfService::genereaza(const QString &titlu, int trimitereId, const QJsonArray &rezultate)
{
    // One reading of the clock serves both the printed header and the file name: at 14:07:09 the
    // header shows 14:07 and the name ends in 140709.pdf.
    const QDateTime acum = ceas::acum();
    // The document is finished in memory before the folder is looked at, so an empty launch or a
    // failed layout throws without writing a file.
    const QByteArray bytes = pdf(titlu, rezultate, acum);
    const QString folder = platform::privateTemporaryFolder();
    if (!QDir(folder).exists())
        throw AppError(u"Nu se poate crea folderul "_s + QDir::toNativeSeparators(folder));
    const QString cale = folder + u'/' + u"centralizator_%1_%2.pdf"_s.arg(trimitereId).arg(acum.toString(u"yyyyMMdd_HHmmss"_s));
    platform::saveToFile(cale, bytes);
    return cale;
}
