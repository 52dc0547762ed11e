/*
 * Builds a sheet of barcode labels by filling rows with a fixed number of equal boxes. Each copy's
 * code is looked up first, then drawn as a label and added to the row being filled; a full row is
 * moved into the page flow and a new one started. A code that cannot be encoded stops the whole
 * job with an error.
 */
#include "services/biblio_etichete_pdf_service.h"

#include "core/biblioteca/rapoarte_biblio.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

namespace {

// Points per millimetre: 72 points to an inch of 25.4 mm, about 2.83.
constexpr double kMmEt = 72.0 / 25.4;
constexpr double kSpatiuEt = 2.5 * kMmEt;

pdf::Node etichetaEt(const QString &cod, const QString &titlu, double latime, double inaltimeMm, bool cuTitlu,
                     const QJsonObject &exemplar)
{
    // The bars get the label's height less 8 mm with a title or 4 mm without, which leaves room
    // for the texts and padding. A 30 mm label with a title has bars of 22 mm, about 62 points.
    const double inaltimeBare = (inaltimeMm - (cuTitlu ? 8 : 4)) * kMmEt;
    pdf::Barcode bare(cod, latime - 6 * kMmEt, inaltimeBare);
    // Checked before anything is drawn, so the error can name both the code and the copy.
    if (!bare.isValid())
        throw AppError(u"Codul „"_s + cod + u"” al exemplarului cu nr. de inventar "_s
                       + json::text(exemplar, u"inventar") + u" nu poate fi scris în Code 128."_s);
    pdf::Column col;
    col.crossAlign(pdf::CrossAlign::Center);
    if (cuTitlu) {
        col.add(pdf::Text(titlu).size(5.5).align(pdf::Align::Center).clipLines(1).tag(u"titluEticheta"_s));
        col.add(pdf::VSpace(1.5));
    }
    col.add(pdf::Node(bare).tag(u"bareEticheta"_s));
    col.add(pdf::Text(cod).size(6.5).align(pdf::Align::Center));
    return pdf::Box(col)
        .size(latime, inaltimeMm * kMmEt)
        .border(0.5, QColor(189, 189, 189))
        .padding(QMarginsF(3, 2, 3, 2))
        .alignContent(pdf::Align::Center, pdf::VAlign::Middle)
        .tag(u"eticheta"_s);
}

} // namespace

void BiblioEtichetePdfService::construieste(pdf::Document &doc, const QList<QJsonObject> &exemplare, int coloane,
                                            bool cuTitlu, double inaltimeMm)
{
    // At least one column, since a count of 0 would never equal inRand and no row would be closed
    // by the loop.
    const int c = std::max(1, coloane);
    const double latime = biblioteca::latimeEticheta(c) * kMmEt;
    doc.setTitle(u"Etichete cod de bare"_s);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::robotoRegularOnly());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(8 * kMmEt));
    // Rows of exactly c fixed boxes: no wrapping, so rounding never moves a label down.
    pdf::Row rand;
    int inRand = 0;
    bool primul = true;
    // Moves the current row into the flow and resets it. The gap goes before each row except the
    // first, so none is left at the end; an empty row adds nothing.
    const auto inchide = [&] {
        if (inRand == 0)
            return;
        if (!primul)
            flow.add(pdf::VSpace(kSpatiuEt));
        flow.add(rand);
        primul = false;
        rand = pdf::Row();
        inRand = 0;
    };
    for (const QJsonObject &e : exemplare) {
        const QString cod = biblioteca::codEticheta(e);
        // A copy without a code takes no place in the row, so the next label moves up into it.
        if (cod.isEmpty())
            continue;
        if (inRand == 0)
            rand.spacing(kSpatiuEt).crossAlign(pdf::CrossAlign::Start);
        rand.add(etichetaEt(cod, biblioteca::titluEticheta(json::text(e, u"titlu")), latime, inaltimeMm, cuTitlu, e));
        if (++inRand == c)
            inchide();
    }
    // Adds the last, partly filled row. Seven labels at three to a row give rows of 3, 3 and 1;
    // with six, this call does nothing.
    inchide();
}

QByteArray BiblioEtichetePdfService::genereaza(const QList<QJsonObject> &exemplare, int coloane, bool cuTitlu,
                                               double inaltimeMm)
{
    pdf::Document doc;
    construieste(doc, exemplare, coloane, cuTitlu, inaltimeMm);
    return doc.toPdf();
}
