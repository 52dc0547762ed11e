/*
 * Composes two class documents, each as one landscape A4 flow with a title, a grey subtitle and a
 * table whose averages and counts are printed as given, not computed here. The averages are laid
 * out in one pass. The summary is composed twice, first into a trial document that is only
 * measured and then into the caller's, so that the closing credit line can be kept with some
 * pupils. The two passes are linked by the tags put on the tables and on the credit line. The
 * methods that return bytes create a document, have it composed and then call toPdf().
 */
#include "services/carnet_raport_pdf_service.h"

#include "core/build_info.h"
#include "platform/pdf/pdf_document.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
namespace carnet_clasa_pdf {

const QColor kTeal = QColor::fromRgb(0x00838F);
const QColor kGriAn = QColor::fromRgb(0x616161);
const QColor kGriCredit = QColor::fromRgb(0x9E9E9E);
const QColor kLinii = QColor::fromRgb(0xBDBDBD);
const QString kTagTabel = u"tabel"_s;
const QString kTagCredit = u"credit"_s;

// `antet` and `corp` are the font sizes of the heading and of the body. Text is centred unless a
// cell sets its own alignment, as those from laStanga do.
pdf::Table tabel(const QList<pdf::TableColumn> &coloane, qreal antet, qreal corp)
{
    pdf::Table t(coloane);
    t.grid(pdf::GridStyle::Full, 0.4, kLinii)
        .cellPadding(2)
        .textStyle(corp)
        .textAlign(pdf::Align::Center)
        .verticalAlign(pdf::VAlign::Middle)
        .headingStyle(kTeal, Qt::white, true, antet)
        .repeatHeading(true);
    return t;
}

pdf::Cell laStanga(const QString &text)
{
    return pdf::Cell(text).align(pdf::Align::Start);
}

// Returns a reference to the flow just added, so what the callers add next goes straight into
// `doc`.
pdf::Flow &inceput(pdf::Document &doc, const QString &titlu, qreal margine)
{
    doc.setTitle(titlu);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::roboto());
    return doc.addFlow(pdf::PageSetup::a4Landscape(margine));
}

} // namespace carnet_clasa_pdf
} // namespace

QString CarnetRaportPdfService::credit()
{
    return u"Generat de VERIDAN SOFTWARE — "_s + QString::fromUtf8(VERIDAN_WEB_ADDRESS);
}

void CarnetRaportPdfService::compuneMedii(pdf::Document &doc, const CarnetMediiPdf &date)
{
    using namespace carnet_clasa_pdf;
    const QString titlu = u"Medii anuale pe disciplină — Clasa "_s + date.clasa;
    pdf::Flow &flow = inceput(doc, titlu, 16);
    flow.add(pdf::Text(titlu).size(13).bold());
    flow.add(pdf::Text(u"Anul școlar "_s + date.anScolar
                       + u"  ·  0 = corigent/scutit · gol = primar/fără medie  ·  NU reprezintă rezultate finale"_s)
                 .size(8)
                 .color(kGriAn));
    flow.add(pdf::VSpace(6));

    // The columns, the heading and every row must have the same number of cells in the same order:
    // number, name, one for each discipline, general average, CNP. Ten disciplines make 14
    // columns.
    QList<pdf::TableColumn> coloane{pdf::TableColumn::fixed(20), pdf::TableColumn::flex(3)};
    for (qsizetype i = 0; i < date.discipline.size(); ++i)
        coloane.append(pdf::TableColumn::flex(1.2));
    coloane.append(pdf::TableColumn::flex(1.4));
    coloane.append(pdf::TableColumn::flex(2));
    pdf::Table t = tabel(coloane, 6, 6.5);
    QList<pdf::Cell> antet{u"Nr."_s, laStanga(u"Numele și prenumele"_s)};
    for (const QString &d : date.discipline)
        antet.append(d);
    antet.append(u"Media gen."_s);
    antet.append(u"CNP"_s);
    t.heading(antet);
    for (qsizetype i = 0; i < date.elevi.size(); ++i) {
        const CarnetMediiPdf::Elev &e = date.elevi.at(i);
        QList<pdf::Cell> rand{QString::number(i + 1), laStanga(e.nume)};
        // Counts over the class's disciplines and not over the pupil's averages: value() gives a
        // default entry where the pupil has none, so the cells after it stay under their own
        // headings.
        for (qsizetype d = 0; d < date.discipline.size(); ++d)
            rand.append(e.medii.value(d));
        rand.append(e.mediaGenerala);
        rand.append(e.cnp);
        t.row(rand);
    }
    flow.add(pdf::Box(t).tag(kTagTabel));
}

namespace {
namespace carnet_clasa_pdf {

// The summary with its last `laCredit` rows kept on one page with the credit line, so that
// the line never stands alone on a page of its own.
void sumarPagini(pdf::Document &doc, const CarnetSumarPdf &date, qsizetype laCredit)
{
    const QString titlu = u"Sumar pe elevi — Clasa "_s + date.clasa;
    pdf::Flow &flow = inceput(doc, titlu, 24);
    flow.add(pdf::Text(titlu).size(14).bold());
    flow.add(pdf::Text(u"Anul școlar "_s + date.anScolar + u"  ·  Note și absențe (carnet)"_s).size(10).color(kGriAn));
    flow.add(pdf::VSpace(8));

    // Builds a table for the rows from `de` up to but not including `pana`. The printed number
    // comes from the position in the whole class, so a second table goes on counting where the
    // first stopped, under a heading of its own.
    const auto tabelSumar = [](const CarnetSumarPdf &d, qsizetype de, qsizetype pana) {
        const pdf::TableColumn dupaContinut = pdf::TableColumn::intrinsic();
        pdf::Table t = tabel({pdf::TableColumn::fixed(24), pdf::TableColumn::flex(3), dupaContinut, dupaContinut,
                              dupaContinut, dupaContinut, dupaContinut, dupaContinut, pdf::TableColumn::flex(1.3),
                              pdf::TableColumn::flex(1.7)},
                             9, 8.5);
        t.heading({u"Nr."_s, laStanga(u"Numele și prenumele"_s), u"Discipline"_s, u"Note"_s, u"Absențe"_s,
                   u"Motivate"_s, u"Nemotivate"_s, u"Corigențe"_s, u"Media gen."_s, laStanga(u"CNP"_s)});
        for (qsizetype i = de; i < pana; ++i) {
            const CarnetSumarPdf::Elev &e = d.elevi.at(i);
            t.row({QString::number(i + 1), laStanga(e.nume), QString::number(e.nrDiscipline),
                   QString::number(e.note), QString::number(e.abs), QString::number(e.mot), QString::number(e.nem),
                   QString::number(e.corigente), e.mediaGenerala, laStanga(e.cnp)});
        }
        return pdf::Box(t).tag(kTagTabel);
    };
    const qsizetype n = date.elevi.size();
    // Splits only when at least one row stays in the first table. With `laCredit` 2, a class of 30
    // gives rows 1–28 and then 29–30 with the credit line, while a class of 2 stays in one table.
    const qsizetype pana = laCredit > 0 && n > laCredit ? n - laCredit : n;
    flow.add(tabelSumar(date, 0, pana));
    pdf::Column sfarsit;
    if (pana < n)
        sfarsit.add(tabelSumar(date, pana, n));
    sfarsit.add(pdf::VSpace(10));
    sfarsit.add(pdf::Text(CarnetRaportPdfService::credit()).size(7).color(kGriCredit).tag(kTagCredit));
    flow.add(pana < n ? sfarsit.unbreakable() : sfarsit);
}

} // namespace carnet_clasa_pdf
} // namespace

void CarnetRaportPdfService::compuneSumar(pdf::Document &doc, const CarnetSumarPdf &date)
{
    using namespace carnet_clasa_pdf;
    // The trial needs its own document because sumarPagini adds a flow to the one it gets;
    // composing twice into `doc` would print the summary twice.
    pdf::Document proba;
    sumarPagini(proba, date, 0);
    const pdf::LayoutInfo info = proba.layout(pdf::Document::Record::Items);
    int ultimaTabel = 0;
    // A table may run over several pages, so the highest page among its placed items is where the
    // pupils end.
    for (const pdf::PlacedItem &it : info.tagged(kTagTabel))
        ultimaTabel = std::max(ultimaTabel, it.page);
    const QList<pdf::PlacedItem> credit = info.tagged(kTagCredit);
    // The line is alone when its page comes after the last table page: a table ending on page 2
    // with the credit on page 3 makes the final pass carry two rows over.
    const bool singur = !credit.isEmpty() && credit.first().page > ultimaTabel;
    sumarPagini(doc, date, singur ? 2 : 0);
}

QByteArray CarnetRaportPdfService::genereazaMedii(const CarnetMediiPdf &date)
{
    pdf::Document doc;
    compuneMedii(doc, date);
    return doc.toPdf();
}

QByteArray CarnetRaportPdfService::genereazaSumar(const CarnetSumarPdf &date)
{
    pdf::Document doc;
    compuneSumar(doc, date);
    return doc.toPdf();
}
