/*
 * Lays out a class timetable as an A4 landscape PDF whose grid is stretched to fill a single page.
 * The page is built twice by the same function: first in a trial document at natural row heights,
 * then in the real one with the heights worked out from the trial. Tags on the cells, the grid and
 * the credit line carry the measurements from the trial layout back to the calculation. Both
 * passes must use the same fonts and content, or the measured heights would not fit the final
 * page.
 */
#include "services/condica_orar_pdf_service.h"

#include "core/build_info.h"
#include "core/diriginte/condica_orar.h"
#include "platform/pdf/pdf_document.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
namespace condica_pdf {

// Used for the page setup and again in compune when the free height is computed; the two must
// agree.
constexpr qreal kMargine = 28;
constexpr qreal kColoanaOra = 70;
const QColor kChenar = QColor::fromRgb(0x757575);
const QColor kGriAn = QColor::fromRgb(0x616161);
const QColor kFondAntet = QColor::fromRgb(0xE0E0E0);
const QString kTagGrila = u"grila"_s;
const QString kTagCredit = u"credit"_s;

// The height is a minimum, so 0 leaves the cell at its natural size. The tag is what lets compune
// find the placed cell again.
pdf::Cell celula(const QString &text, bool bold, bool mic, qreal inaltime, const QString &tag)
{
    pdf::Text t(text);
    t.size(mic ? 8 : 10).bold(bold).align(pdf::Align::Center);
    return pdf::Cell(pdf::Box(t).padding(3).minHeight(inaltime).alignContent(pdf::Align::Center, pdf::VAlign::Middle).tag(tag));
}

// Row 0 is the heading and the intervals start at 1. compune recognises the "rand:" prefix and
// reads the number after its five characters, so both places must change together.
QString tagRand(int rand)
{
    return u"rand:"_s + QString::number(rand);
}

// The page; `inaltimi` are the rows' heights (the heading first), empty for their own.
void pagina(pdf::Document &doc, const CondicaOrar &orar, const QDate &azi, const QList<qreal> &inaltimi,
            qreal inaltimeGol)
{
    // A missing name and an empty one both give "Clasa"; the optional is dereferenced only when it
    // holds a non-empty text.
    const QString clasa = orar.numeClasa.value_or(QString()).isEmpty() ? u"Clasa"_s : *orar.numeClasa;
    const int an = condica::anScolarDe(azi);
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Landscape(kMargine));
    pdf::Column pagina;
    pagina.add(pdf::Text(u"ORAR — "_s + clasa).size(18).bold().align(pdf::Align::Center));
    pagina.add(pdf::VSpace(4));
    pagina.add(pdf::Text(u"An școlar "_s + QString::number(an) + u'–' + QString::number(an + 1))
                   .size(10).color(kGriAn).align(pdf::Align::Center));
    pagina.add(pdf::VSpace(14));

    const QStringList intervale = condica::intervale(orar);
    if (intervale.isEmpty()) {
        // The message takes the grid's tag and place, so compune can measure and stretch it the
        // same way.
        pagina.add(pdf::Box(pdf::Text(u"Orarul nu conține nicio oră."_s).size(10))
                       .minHeight(inaltimeGol).alignContent(pdf::Align::Center, pdf::VAlign::Middle).tag(kTagGrila));
    } else {
        QList<pdf::TableColumn> coloane{pdf::TableColumn::fixed(kColoanaOra)};
        for (int i = 0; i < condica::zile().size(); ++i)
            coloane.append(pdf::TableColumn::flex());
        pdf::Table grila(coloane);
        grila.grid(pdf::GridStyle::Full, 0.6, kChenar).cellPadding(0).headingStyle(kFondAntet);
        // QList::value gives 0 for an index outside the list, so the trial pass can hand in an
        // empty list.
        const qreal h0 = inaltimi.value(0);
        QList<pdf::Cell> antet{celula(u"Ora"_s, true, false, h0, tagRand(0))};
        for (const QString &zi : condica::zile())
            antet.append(celula(condica::etichetaZi(zi), true, false, h0, tagRand(0)));
        grila.heading(antet);
        for (int r = 0; r < intervale.size(); ++r) {
            const QString &interval = intervale.at(r);
            const qreal h = inaltimi.value(r + 1);
            // An interval such as "8:00-8:50" is split over two lines to suit the narrow first
            // column. The replacement works on a copy, as the original text is still needed to
            // look up the subjects.
            QList<pdf::Cell> rand{celula(QString(interval).replace(u'-', u'\n'), true, true, h, tagRand(r + 1))};
            for (const QString &zi : condica::zile())
                rand.append(celula(condica::disciplinaLa(orar, interval, zi).value_or(QString()), false, false, h,
                                   tagRand(r + 1)));
            grila.row(rand);
        }
        pagina.add(pdf::Box(grila).tag(kTagGrila));
    }
    pagina.add(pdf::VSpace(8));
    pagina.add(pdf::Text(CondicaOrarPdfService::credit()).size(7).color(kChenar).tag(kTagCredit));
    flow.add(pagina);
}

} // namespace condica_pdf
} // namespace

QString CondicaOrarPdfService::credit()
{
    return QString::fromUtf8(VERIDAN_CREDIT_ORAR);
}

void CondicaOrarPdfService::compune(pdf::Document &doc, const CondicaOrar &orar, const QDate &azi)
{
    using namespace condica_pdf;
    // The layout cannot stretch a table: lay it out at its own height, then give every row
    // an equal share of what is left above the foot.
    const pdf::Fonts fonts = pdf::Fonts::robotoRegularOnly();
    pdf::Document proba;
    proba.setFonts(fonts);
    pagina(proba, orar, azi, {}, 0);
    const pdf::LayoutInfo info = proba.layout(pdf::Document::Record::Items);
    // The intervals plus the heading row, matching the numbers given by tagRand.
    const int randuri = int(condica::intervale(orar).size()) + 1;
    QList<qreal> inaltimi(randuri, 0);
    for (const pdf::PlacedItem &item : info.items)
        if (item.tag.startsWith(u"rand:"_s) && item.page == 1) {
            const int r = item.tag.mid(5).toInt();
            // The tallest cell sets the height of its row.
            inaltimi[r] = std::max(inaltimi.at(r), item.rect.height());
        }
    qreal liber = 0;
    qreal inaltimeGol = 0;
    const QList<pdf::PlacedItem> credit = info.tagged(kTagCredit);
    // Space is shared out only if the trial fits on one page; otherwise liber stays 0 and the rows
    // keep their measured heights. With a page height of 595, a margin of 28 and the credit ending
    // at 417, 150 is left, which gives 25 to each of 6 rows.
    if (info.pageCount == 1 && !credit.isEmpty())
        liber = std::max(0.0, info.pageSizes.value(0).height() - kMargine - credit.first().rect.bottom());
    // Only the heading is counted, so there are no intervals and the message box takes all the
    // free height.
    if (randuri == 1)
        inaltimeGol = info.tagged(kTagGrila).value(0).rect.height() + liber;
    else
        for (qreal &h : inaltimi)
            h += liber / randuri;

    doc.setTitle(u"Orar "_s + orar.numeClasa.value_or(u"Clasa"_s));
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(fonts);
    pagina(doc, orar, azi, inaltimi, inaltimeGol);
}

QByteArray CondicaOrarPdfService::genereaza(const CondicaOrar &orar, const QDate &azi)
{
    pdf::Document doc;
    compune(doc, orar, azi);
    return doc.toPdf();
}
