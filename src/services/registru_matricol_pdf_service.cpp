/*
 * Lays the register out as one flowing document, taking the cycles in a fixed order and asking
 * FoaieMatricolaPdfService for each pupil's entry. The title block stands on the first page only,
 * while the footer counts the pages. genereaza renders the bytes and leaves the writing to
 * registru_volum::scrie.
 */
#include "services/registru_matricol_pdf_service.h"

#include "platform/pdf/pdf_document.h"
#include "services/foaie_matricola_pdf_service.h"
#include "services/registru_volum.h"

using namespace Qt::StringLiterals;
using namespace pdf;

QByteArray RegistruMatricolPdfService::documentPdf(const QString &anScolar, const QList<RegistruElevPdf> &elevi,
                                                   const QString &numeUnitate, int *pagini)
{
    Document doc;
    doc.setTitle(u"Registru matricol"_s);
    doc.setFonts(Fonts::roboto());
    // Height and width change places to turn A4 to landscape.
    Flow &flow = doc.addFlow(PageSetup{QSizeF(kA4Height, kA4Width), QMarginsF(20, 18, 20, 22)});
    flow.setHeader(
        [anScolar, numeUnitate](const PageInfo &) {
            return Column({Text(u"REGISTRU MATRICOL"_s).size(14).bold().align(Align::Center), VSpace(2),
                           Text(numeUnitate).size(11).bold().align(Align::Center),
                           Text(u"Anul școlar "_s + anScolar).size(10).align(Align::Center), VSpace(8)});
        },
        Pages::FirstOnly);
    flow.setFooter([](const PageInfo &p) {
        return Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count))
            .size(8)
            .color(QColor::fromRgba(0xFF757575))
            .align(Align::End);
    });
    const QList<std::pair<QString, QString>> cicluri{{u"primar"_s, u"ÎNVĂȚĂMÂNT PRIMAR"_s},
                                                     {u"gim"_s, u"ÎNVĂȚĂMÂNT GIMNAZIAL"_s},
                                                     {u"lic"_s, u"ÎNVĂȚĂMÂNT LICEAL"_s}};
    int puse = 0;
    for (const auto &[cheie, titlu] : cicluri) {
        // The whole list is walked once per cycle, so pupils keep the caller's order within it;
        // one whose ciclu matches none of the three keys is not printed.
        for (const RegistruElevPdf &e : elevi) {
            if (e.ciclu != cheie)
                continue;
            // The break goes before each entry but the first: three pupils get two breaks, and no
            // blank page opens or closes the register.
            if (puse++ > 0)
                flow.add(PageBreak());
            flow.add(FoaieMatricolaPdfService::registruIntrare(e.document, titlu, e.cuXIII));
        }
    }
    if (puse == 0)
        flow.add(Text(u"Niciun elev în domeniul selectat."_s).size(11));
    // Counting needs a layout pass of its own, so it is done only when the caller asks.
    if (pagini)
        *pagini = doc.layout().pageCount;
    return doc.toPdf();
}

QString RegistruMatricolPdfService::genereaza(const QString &anScolar, const QList<RegistruElevPdf> &elevi,
                                              const QString &numeFisier, const QString &numeUnitate)
{
    return registru_volum::scrie(documentPdf(anScolar, elevi, numeUnitate), numeFisier);
}
