/*
 * Builds a numbered document's PDF entirely in memory. Data goes one way: the caller fills a
 * `DocumentPdf`, `construiestePdf` turns it into one flow of nodes with a heading and a page
 * footer, and `genereazaPdf` writes that to bytes. The signature part is composed from the inside
 * out: the image box, then the box or blank space, then the two columns. Nothing is kept between
 * calls; the fonts are loaded separately and reach the document through its `fonturi` field.
 */
#include "core/contracte/contract_pdf.h"

#include "platform/system/app_error.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace contracte {

pdf::Node casetaSemnaturaStampila(const std::optional<QByteArray> &semnatura,
                                  const std::optional<QByteArray> &stampila)
{
    pdf::Stack stiva(pdf::Box().size(170, 85));
    if (stampila)
        stiva.place(0, 0, pdf::Box(pdf::Image(*stampila).size(85, 85)).size(85, 85).alignContent(pdf::Align::Start));
    // Placed after the stamp so that it lies on top. The two overlap where x runs from 30 to 85
    // and y from 18 to 68, so swapping the two steps would hide part of the signature.
    if (semnatura)
        stiva.place(30, 18, pdf::Box(pdf::Image(*semnatura).size(100, 50)).size(100, 50).alignContent(pdf::Align::Start));
    return pdf::Box(stiva).size(170, 85).clip().tag(u"casetaSemnatura"_s);
}

pdf::Node locSemnatura(const Semnatari &s, const std::optional<QByteArray> &semnatura,
                       const std::optional<QByteArray> &stampila)
{
    // A switch without its image counts as off, so the box is drawn only when it has something to
    // show.
    const std::optional<QByteArray> semn = s.aplicaSemnatura ? semnatura : std::nullopt;
    const std::optional<QByteArray> stamp = s.aplicaStampila ? stampila : std::nullopt;
    if (semn || stamp)
        return casetaSemnaturaStampila(semn, stamp);
    return pdf::VSpace(40);
}

pdf::Node coloaneSemnatari(const Semnatari &s, const std::optional<QByteArray> &semnatura,
                           const std::optional<QByteArray> &stampila, qreal subTitlu, qreal inainteLinie)
{
    pdf::Column stanga;
    stanga.crossAlign(pdf::CrossAlign::Start);
    stanga.add(pdf::Text(s.prestator).size(10).bold());
    stanga.add(pdf::VSpace(subTitlu));
    stanga.add(locSemnatura(s, semnatura, stampila));
    stanga.add(pdf::Rule(0.5).length(150).tag(u"linieStanga"_s));
    pdf::Column dreapta;
    dreapta.crossAlign(pdf::CrossAlign::End);
    dreapta.add(pdf::Text(u"BENEFICIAR,"_s).size(10).bold().align(pdf::Align::End));
    dreapta.add(pdf::VSpace(subTitlu));
    dreapta.add(pdf::Text(s.beneficiar + u'\n' + s.beneficiarFunctie).size(10).lineSpacing(4).align(pdf::Align::End));
    dreapta.add(pdf::VSpace(inainteLinie));
    dreapta.add(pdf::Rule(0.5).length(150).tag(u"linieDreapta"_s));
    pdf::Row coloane({pdf::Node(stanga).flex(), pdf::Node(dreapta).flex()});
    // Aligned at the top because the left column can be taller (an 85 pt box or 40 pt of space);
    // both headings stay level either way.
    coloane.crossAlign(pdf::CrossAlign::Start);
    return coloane.unbreakable();
}

void antetDinPagina2(pdf::Flow &flow, const QString &antet)
{
    // The text is captured by copy: the flow keeps the function and calls it for its pages, when
    // the caller's string may be gone.
    flow.setHeader(
        [antet](const pdf::PageInfo &) {
            return pdf::Column({pdf::Text(antet).size(9).align(pdf::Align::End), pdf::VSpace(10)});
        },
        pdf::Pages::FromSecond);
}

void subsolPagini(pdf::Flow &flow)
{
    // The number and the count come from the page's own information, as the count is not known
    // while the flow is being filled. Page 2 of 5 reads "Pagina 2 din 5".
    flow.setFooter([](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(10),
                            pdf::Text(u"Pagina %1 din %2"_s.arg(p.number).arg(p.count)).size(9).align(pdf::Align::End)});
    });
}

void incepePdf(pdf::Document &doc, const QString &titlu, const std::optional<pdf::Fonts> &fonturi)
{
    doc.setTitle(titlu);
    if (fonturi)
        doc.setFonts(*fonturi);
}

void construiestePdf(pdf::Document &doc, const DocumentPdf &d)
{
    incepePdf(doc, d.titlu + u' ' + d.numar, d.fonturi);
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(50));
    // Joined without a separator, so `antet` must end in its own space: "Contract nr. " and "12"
    // give "Contract nr. 12".
    antetDinPagina2(flow, d.antet + d.numar);
    subsolPagini(flow);
    flow.add(pdf::Text(d.titlu).size(18).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(6));
    flow.add(pdf::Text(u"NR: "_s + d.numar + u" din "_s + d.data).size(13).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(20));
    for (const QJsonObject &m : d.module) {
        // A missing or non-text "titlu" or "continut" becomes an empty text; the module still
        // takes its place and its spacing.
        flow.add(pdf::Text(m.value(u"titlu"_s).toString()).size(11).bold());
        flow.add(pdf::VSpace(4));
        flow.add(pdf::Text(m.value(u"continut"_s).toString()).size(10).lineSpacing(4));
        flow.add(pdf::VSpace(14));
    }
    flow.add(pdf::VSpace(30));
    flow.add(pdf::Rule(0.5, QColor(0x9E, 0x9E, 0x9E)));
    flow.add(pdf::VSpace(16));

    flow.add(coloaneSemnatari(d.semnatari, d.semnatura, d.stampila, 4, 16));
}

QByteArray genereazaPdf(const DocumentPdf &d)
{
    pdf::Document doc;
    construiestePdf(doc, d);
    return doc.toPdf();
}

namespace {

QByteArray citesteAssetPdfContract(const QString &cale)
{
    // An unreadable file and an empty one look the same to the caller: an empty array.
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

std::optional<pdf::Fonts> fonturiDocument()
{
    const QByteArray regular = citesteAssetPdfContract(u":/assets/fonts/Roboto-Regular.ttf"_s);
    if (regular.isEmpty())
        return std::nullopt;
    const QByteArray bold = citesteAssetPdfContract(u":/assets/fonts/Roboto-Bold.ttf"_s);
    try {
        // When the pair is refused, the regular face is tried alone; when that is refused too, the
        // result is none and the document is still made, with the layer's own faces.
        return pdf::Fonts::fromData(regular, bold);
    } catch (const AppError &) {
        try {
            return pdf::Fonts::fromData(regular);
        } catch (const AppError &) {
            return std::nullopt;
        }
    }
}

} // namespace contracte
