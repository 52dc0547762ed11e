/*
 * Prints orders of study documents as one bordered PDF table. The entry point that returns bytes
 * creates the document, passes it to the layout step and then serialises it. The layout step gets
 * each order's texts from the row helper and wraps them in cells. Nothing is kept between calls.
 */
#include "services/acte_comenzi_pdf.h"

#include "core/acte_comenzi/acte_comenzi_logic.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"

using namespace Qt::StringLiterals;

QString ActeComenziPdf::numeDocument()
{
    return u"Acte_de_studiu_comenzi"_s;
}

QStringList ActeComenziPdf::rand(const QJsonObject &comanda, int pozitie)
{
    // These five texts are paired with the widths and headings in compune by index alone, so a
    // change of order here must be made there too.
    return {QString::number(pozitie), json::text(comanda, u"promotia"), json::text(comanda, u"tip"),
            json::text(comanda, u"numarul"), acte_comenzi::blocat(comanda) ? u"da"_s : u"nu"_s};
}

void ActeComenziPdf::compune(pdf::Document &doc, const QString &unitate, const QList<QJsonObject> &comenzi)
{
    doc.setTitle(numeDocument());
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(32));
    // The unit's name is captured by value, so the header builder does not depend on the caller's
    // string once compune has returned.
    flow.setHeader([unitate](const pdf::PageInfo &) {
        return pdf::Column({pdf::Text(unitate).size(10).bold(), pdf::Text(u"Acte de studii — comenzi"_s).size(13).bold(),
                            pdf::VSpace(8)});
    });
    pdf::Table table({pdf::TableColumn::fixed(28), pdf::TableColumn::fixed(55), pdf::TableColumn::flex(),
                      pdf::TableColumn::fixed(50), pdf::TableColumn::fixed(42)});
    table.grid(pdf::GridStyle::Full, 1, Qt::black)
        .cellPadding(5)
        .textStyle(9)
        .textAlign(pdf::Align::Center)
        .headingStyle(QColor::fromRgb(0xFFE0E0E0), Qt::black, true, 9)
        .repeatHeading(true);
    QList<pdf::Cell> heading;
    for (const QString &t : {u"Nr."_s, u"Promoția"_s, u"Tipul actului de studii"_s, u"Numărul"_s, u"Blocat"_s})
        heading.append(pdf::Cell(t).align(pdf::Align::Center));
    table.heading(heading);
    for (int i = 0; i < comenzi.size(); ++i) {
        // Positions follow the list order and start at 1; they are not read from the order itself.
        const QStringList texte = rand(comenzi.at(i), i + 1);
        QList<pdf::Cell> celule;
        // Column 2, the kind of document, is the flexible one with the longest text, so it alone
        // is aligned to the start.
        for (int c = 0; c < texte.size(); ++c)
            celule.append(pdf::Cell(texte.at(c)).align(c == 2 ? pdf::Align::Start : pdf::Align::Center));
        table.row(celule);
    }
    flow.add(table);
}

QByteArray ActeComenziPdf::pdf(const QString &unitate, const QList<QJsonObject> &comenzi)
{
    pdf::Document doc;
    compune(doc, unitate, comenzi);
    return doc.toPdf();
}
