/*
 * Turns a stored invoice, its lines and the supplier's settings into the bytes of an A4 PDF. The
 * pieces (banner, the two parties, table, totals, foot) are built once at the start of
 * `genereaza`; the builder at its end only places them, because `cuBlocLaSubsol` runs it twice.
 * The amounts are printed from the stored fields and none is recalculated. Whether the total VAT
 * is above zero decides the columns, their widths and the totals together.
 */
#include "services/cantina_factura_pdf.h"

#include "core/cantina/cantina_comun.h"
#include "core/cantina/zecimal.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "services/cantina_pdf_cadru.h"

#include <QMarginsF>

using namespace Qt::StringLiterals;

namespace {

const QColor kNavyFactura = QColor::fromRgb(0xFF1B2150);
const QColor kRuleFactura = QColor::fromRgb(0xFFBDBDBD);
const QColor kEticheteFactura = QColor::fromRgb(0xFF616161);
const QColor kBoxFactura = QColor::fromRgb(0xFFEDEDF2);
constexpr qreal kMargineFactura = 28;

// Used for the fields whose place on the page is fixed, such as the series, the number and the two
// party names: a dash shows that the value is missing. Optional lines go through `daca` instead
// and disappear.
QString textSauLiniutaPdf(const QJsonObject &o, const QString &cheie)
{
    const QString t = json::text(o, cheie);
    return t.isEmpty() ? u"-"_s : t;
}

// A stored amount or quantity as a number (a text with a comma is none): 0 when it is not one.
Zecimal numarFacturaPdf(const QJsonValue &v)
{
    return Zecimal::dinJsonCuPunct(v).value_or(Zecimal());
}

// A missing or unreadable amount is printed as zero and does not stop the invoice.
QString sumaFacturaPdf(const QJsonValue &v)
{
    return _bani(numarFacturaPdf(v));
}

pdf::Node kv(const QString &eticheta, const QString &valoare)
{
    return pdf::Box(pdf::Text({pdf::Span(eticheta + u' ').color(kEticheteFactura), pdf::Span(valoare).bold()}).size(8.5))
        .padding(QMarginsF(0, 0, 0, 1.5));
}

pdf::Node totFacturaRow(const QString &total)
{
    return pdf::Box(pdf::Row({pdf::Text(u"Total factură"_s).bold().size(11), pdf::Expanded(),
                              pdf::Text(total + u" Lei"_s).bold().size(12)})
                        .crossAlign(pdf::CrossAlign::Center))
        .background(kBoxFactura)
        .padding(6, 8);
}

pdf::Node titluBlocPdf(const QString &text)
{
    return pdf::Text(text).bold().size(8.5).color(kNavyFactura);
}

} // namespace

QString CantinaFacturaPdf::_dataRo(const QJsonValue &value)
{
    // Only a JSON text is parsed; a number, a null or a missing key becomes an invalid date and so
    // an empty text.
    const QDate d = value.isString() ? cantina::dataIso(value.toString()) : QDate();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

QString CantinaFacturaPdf::_cota(const QJsonArray &linii)
{
    if (linii.isEmpty())
        return u"0"_s;
    return numarFacturaPdf(linii.first().toObject().value(u"cota_tva"_s)).textScurt();
}

QByteArray CantinaFacturaPdf::genereaza(const QJsonObject &factura, const QString &numeComplet, const QJsonArray &linii,
                                        const QJsonObject &setari)
{
    // A missing or unreadable VAT total counts as zero and so gives the layout without VAT.
    const Zecimal totalTva = numarFacturaPdf(factura.value(u"total_tva"_s));
    // Only a VAT above zero prints the VAT columns: a reversal's negative VAT does not.
    const bool cuTva = totalTva > Zecimal();

    QString stanga = u"Seria "_s + textSauLiniutaPdf(factura, u"serie"_s) + u" Nr. "_s
        + textSauLiniutaPdf(factura, u"numar"_s) + u" din "_s + _dataRo(factura.value(u"data_factura"_s));
    if (!json::text(factura, u"data_scadenta").isEmpty())
        stanga += u"   ·   Scadența: "_s + _dataRo(factura.value(u"data_scadenta"_s));
    const pdf::Node banner = pdf::Box(pdf::Row({pdf::Text(stanga).size(9).color(Qt::white), pdf::Expanded(),
                                                pdf::Text(u"Cota TVA "_s + _cota(linii) + u'%').size(9).color(Qt::white)}))
                                 .background(kNavyFactura)
                                 .padding(5, 10);

    pdf::Column furnizor;
    furnizor.add(titluBlocPdf(u"FURNIZOR"_s)).add(pdf::VSpace(3));
    furnizor.add(pdf::Text(textSauLiniutaPdf(setari, u"furnizor_denumire"_s)).bold().size(9.5));
    // Adds a labelled line only when there is a value, so no label is left standing alone.
    auto daca = [](pdf::Column &c, const QString &eticheta, const QString &valoare) {
        if (!valoare.isEmpty())
            c.add(kv(eticheta, valoare));
    };
    daca(furnizor, u"CIF:"_s, json::text(setari, u"furnizor_cui"));
    QString adresa = json::text(setari, u"furnizor_adresa");
    // The town is only a suffix to the address: "Str. Lungă 2" and "Brașov" give "Str. Lungă 2,
    // Brașov". Without an address the text stays empty and `daca` drops the line.
    if (!adresa.isEmpty() && !json::text(setari, u"furnizor_oras").isEmpty())
        adresa += u", "_s + json::text(setari, u"furnizor_oras");
    daca(furnizor, u"Adresa:"_s, adresa);
    daca(furnizor, u"Județ:"_s, json::text(setari, u"furnizor_judet"));
    daca(furnizor, u"IBAN:"_s, json::text(setari, u"furnizor_iban"));
    daca(furnizor, u"Banca:"_s, json::text(setari, u"furnizor_banca"));

    pdf::Column client;
    client.add(titluBlocPdf(u"CLIENT"_s)).add(pdf::VSpace(3));
    client.add(pdf::Text(textSauLiniutaPdf(factura, u"client_denumire"_s)).bold().size(9.5));
    // Only "PJ" selects the company fields; any other type, a missing one included, takes the
    // branch with the personal number.
    if (json::text(factura, u"client_tip") == u"PJ") {
        daca(client, u"CIF:"_s, json::text(factura, u"client_cui"));
        daca(client, u"Reg. com.:"_s, json::text(factura, u"client_reg_com"));
    } else {
        daca(client, u"CNP:"_s, json::text(factura, u"client_cnp"));
    }
    daca(client, u"Adresa:"_s, json::text(factura, u"client_adresa"));
    client.add(kv(u"Țara:"_s, u"România"_s));

    // The weights are shares of their sum. With VAT they add up to 9.4 and the name gets 3.6 of
    // it, about 38% of the width; without VAT they add up to 9.5 and the name gets 4.4, about 46%.
    QList<pdf::TableColumn> coloane{pdf::TableColumn::flex(0.5), pdf::TableColumn::flex(cuTva ? 3.6 : 4.4),
                                    pdf::TableColumn::flex(cuTva ? 0.8 : 0.9), pdf::TableColumn::flex(cuTva ? 0.8 : 0.9),
                                    pdf::TableColumn::flex(cuTva ? 1.3 : 1.4), pdf::TableColumn::flex(cuTva ? 1.2 : 1.4)};
    if (cuTva)
        coloane.append(pdf::TableColumn::flex(1.2));
    // Indexed by column for the heading as well as the rows, so it needs at least as many entries
    // as the widest layout, which has seven. Without VAT the last one is not used.
    const QList<pdf::Align> aliniere{pdf::Align::Center, pdf::Align::Start, pdf::Align::Center, pdf::Align::Center,
                                     pdf::Align::End,    pdf::Align::End,   pdf::Align::End};
    pdf::Table tabel(coloane);
    tabel.grid(pdf::GridStyle::None).cellPadding(QMarginsF(2, 4, 2, 4)).textStyle(8.5).repeatHeading(true);
    // The order here must match that of `coloane`, `aliniere` and `celule`. The VAT column is last
    // in all of them, so `cuTva` can append it without moving the others.
    QStringList antet{u"#"_s, u"Denumire"_s, u"U.M."_s, u"Cant."_s, cuTva ? u"Preț fără TVA"_s : u"Preț unitar"_s,
                      u"Valoare"_s};
    if (cuTva)
        antet.append(u"Valoare TVA"_s);
    QList<pdf::Cell> celuleAntet;
    // The table draws no grid, so the line under the heading is the border of a box inside each
    // cell. The cell's own padding is set to zero and moved into the box; otherwise the line would
    // stop short at the cell's edges and show gaps between columns.
    for (int i = 0; i < antet.size(); ++i)
        celuleAntet.append(pdf::Cell(pdf::Box(pdf::Text(antet[i]).bold().size(8.5).align(aliniere[i]))
                                         .padding(QMarginsF(2, 4, 2, 4))
                                         .border(pdf::Side::Bottom, 1, kNavyFactura))
                               .padding(QMarginsF()));
    tabel.heading(celuleAntet);
    for (int r = 0; r < linii.size(); ++r) {
        const QJsonObject l = linii.at(r).toObject();
        // The quantity goes through the same formatting as the money amounts, and the row number
        // is the position in the array plus one.
        QStringList celule{QString::number(r + 1), json::text(l, u"denumire"), json::text(l, u"um"),
                           sumaFacturaPdf(l.value(u"cantitate"_s)), sumaFacturaPdf(l.value(u"pret_unitar"_s)),
                           sumaFacturaPdf(l.value(u"valoare_fara_tva"_s))};
        if (cuTva)
            celule.append(sumaFacturaPdf(l.value(u"valoare_tva"_s)));
        QList<pdf::Cell> rand;
        // Built like the heading cells, with a thinner and lighter line, so the texts of the rows
        // stand exactly under their headings.
        for (int i = 0; i < celule.size(); ++i)
            rand.append(pdf::Cell(pdf::Box(pdf::Text(celule[i]).size(8.5).align(aliniere[i]))
                                      .padding(QMarginsF(2, 4, 2, 4))
                                      .border(pdf::Side::Bottom, 0.4, kRuleFactura))
                            .padding(QMarginsF()));
        tabel.row(rand);
    }

    pdf::Column totaluri;
    // Without VAT the net and VAT lines are left out and the block holds the grand total alone.
    if (cuTva) {
        auto linieTotal = [](const QString &eticheta, const QString &suma) {
            return pdf::Box(pdf::Row({pdf::Text(eticheta).size(9), pdf::Expanded(), pdf::Text(suma + u" Lei"_s).size(9)}))
                .padding(2, 8);
        };
        totaluri.add(linieTotal(u"Total fără TVA"_s, sumaFacturaPdf(factura.value(u"total_fara_tva"_s))));
        totaluri.add(linieTotal(u"Total TVA"_s, sumaFacturaPdf(factura.value(u"total_tva"_s))));
        totaluri.add(pdf::VSpace(2));
    }
    totaluri.add(totFacturaRow(sumaFacturaPdf(factura.value(u"total"_s))));

    // The part meant for the foot of the last page; it is kept apart from `totaluri` so that the
    // gap can be put between the two.
    pdf::Column jos;
    jos.add(pdf::VSpace(6)).add(pdf::Rule(0.5, kRuleFactura)).add(pdf::VSpace(6));
    jos.add(pdf::Text(json::text(setari, u"furnizor_denumire")).bold().size(8.5));
    if (!numeComplet.isEmpty())
        jos.add(pdf::Text(u"Întocmit de: "_s + numeComplet).size(8));
    jos.add(pdf::VSpace(3));
    jos.add(pdf::Text(u"Factura este valabilă fără semnătură și ștampilă, conform art. 319 alin. 29 din legea 227/2015"_s)
                .size(7.5)
                .color(kEticheteFactura));

    // The bottom block stands at the foot of the last page.
    return cantina_pdf::cuBlocLaSubsol([&](qreal gol, pdf::Document &doc) -> pdf::Flow & {
        doc.setTitle(u"Factura "_s + json::text(factura, u"serie") + u' ' + json::text(factura, u"numar"));
        doc.setFonts(pdf::Fonts::roboto());
        pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(kMargineFactura));
        // Only placing happens from here on. The nodes are captured by reference and read on both
        // runs, so the builder must not change them.
        flow.add(pdf::Text(u"FACTURA"_s).bold().size(26));
        flow.add(pdf::VSpace(4));
        flow.add(banner);
        flow.add(pdf::VSpace(12));
        flow.add(pdf::Row({pdf::Node(furnizor).flex(1), pdf::Node(client).flex(1)}).spacing(24).crossAlign(pdf::CrossAlign::Start));
        flow.add(pdf::VSpace(14));
        flow.add(titluBlocPdf(u"PRODUSE/SERVICII"_s));
        flow.add(pdf::VSpace(3));
        flow.add(tabel);
        flow.add(pdf::VSpace(4));
        // The gap stands between the totals and the foot, not at the top: the totals stay right
        // under the table while the foot is pushed down. `Expanded` moves the 260 pt totals box to
        // the right edge. The whole column is unbreakable, so when it does not fit under the table
        // it goes to the next page in one piece, totals included.
        flow.add(pdf::Column({pdf::Row({pdf::Expanded(), pdf::Box(totaluri).width(260)}), pdf::VSpace(gol), jos})
                     .unbreakable());
        return flow;
    }, kMargineFactura);
}
