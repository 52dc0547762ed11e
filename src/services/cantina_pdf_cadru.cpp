/*
 * Gives the canteen PDFs their common unit header and signature row, and runs a document's builder
 * twice so that its last block lands at the foot of the page. The header and signature functions
 * only return nodes for the caller to add to its flow. `cuBlocLaSubsol` owns both documents and
 * returns the bytes of the second.
 */
#include "services/cantina_pdf_cadru.h"

#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"

using namespace Qt::StringLiterals;

namespace cantina_pdf {

namespace {

// Must not be used as a tag by any builder: the measurement takes the last item that carries it.
const QString kTagSfarsitCadru = u"sfarsitDocumentCantina"_s;

pdf::Node coloanaSemnaturaCadru(const QString &titlu, const QString &nume, qreal marime)
{
    return pdf::Column({pdf::Text(titlu).size(marime).align(pdf::Align::Center), pdf::VSpace(18),
                        pdf::Text(nume.isEmpty() ? u"...................."_s : nume).size(marime).align(pdf::Align::Center)})
        .crossAlign(pdf::CrossAlign::Center);
}

} // namespace

QString linieAdresa(const QJsonObject &antet)
{
    const QString adresa = json::text(antet, u"adresa");
    if (adresa.isEmpty())
        return {};
    const QString cif = json::text(antet, u"cif");
    return cif.isEmpty() ? adresa : adresa + u" · CUI "_s + cif;
}

pdf::Node antetUnitate(const QJsonObject &antet, qreal marimeDenumire)
{
    pdf::Column c;
    c.crossAlign(pdf::CrossAlign::Stretch);
    c.add(pdf::Text(json::text(antet, u"denumire")).bold().size(marimeDenumire).align(pdf::Align::Center));
    const QString adresa = linieAdresa(antet);
    if (!adresa.isEmpty())
        c.add(pdf::Text(adresa).size(9).align(pdf::Align::Center));
    return c;
}

pdf::Node semnaturi(const QString &stanga, const QString &dreapta, const QString &numeDreapta, qreal marime)
{
    return pdf::Row({coloanaSemnaturaCadru(stanga, QString(), marime), pdf::Expanded(),
                     coloanaSemnaturaCadru(dreapta, numeDreapta, marime)})
        .crossAlign(pdf::CrossAlign::Start);
}

QByteArray cuBlocLaSubsol(const ConstructorCuGol &construieste, qreal margineJos)
{
    pdf::Document masura;
    // A node without height, added after everything else, marks where the content ends when the
    // gap is zero.
    construieste(0, masura).add(pdf::Node(pdf::VSpace(0)).tag(kTagSfarsitCadru));
    const QList<pdf::PlacedItem> sfarsit = masura.layout(pdf::Document::Record::Items).tagged(kTagSfarsitCadru);
    qreal gol = 0;
    // With an A4 height of about 841.89 pt, a margin of 56.69 and content ending at 500, the gap
    // is 841.89 - 56.69 - 500 - 1 = 284.2. The 1 pt held back keeps the grown block from spilling
    // onto another page, and the lower bound of 0 covers content that already reaches the margin.
    if (!sfarsit.isEmpty())
        gol = qMax<qreal>(0, pdf::kA4Height - margineJos - sfarsit.last().rect.bottom() - 1);
    // A fresh document, because the measured one already holds a flow with the marker in it.
    pdf::Document doc;
    construieste(gol, doc);
    return doc.toPdf();
}

} // namespace cantina_pdf
