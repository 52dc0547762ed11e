/*
 * Lays out one month's absence list twice, as a PDF table and as a workbook, from the same plain
 * data structure. Both outputs take their row texts from one shared helper, so names, dates and
 * CNPs read the same in each. The PDF prints every value as text, while the workbook writes the
 * position and the two counts as numbers. The month's name feeds both the printed title and the
 * document's name.
 */
#include "services/ajpis_documente.h"

#include "core/ajpis/ajpis_logica.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"

using namespace Qt::StringLiterals;

QString AjpisDocumente::numeLuna(int luna)
{
    // The empty entry at index 0 lines the list up with month numbers, so 10 gives "octombrie".
    // value() returns an empty string for an index outside the list, so a wrong month does not
    // fail.
    static const QStringList luni{QString(),      u"ianuarie"_s, u"februarie"_s, u"martie"_s,
                                  u"aprilie"_s,   u"mai"_s,      u"iunie"_s,     u"iulie"_s,
                                  u"august"_s,    u"septembrie"_s, u"octombrie"_s, u"noiembrie"_s,
                                  u"decembrie"_s};
    return luni.value(luna);
}

QString AjpisDocumente::titluLuna(const Date &date)
{
    return numeLuna(date.luna) + u" — anul școlar "_s + date.anul;
}

QStringList AjpisDocumente::rand(const QJsonObject &r)
{
    // Both counts go through the same number reader that the workbook uses, so the two outputs
    // cannot disagree.
    const auto numar = [&r](const QString &cheie) { return QString::number(AjpisLista::numar(r, cheie)); };
    // Both outputs rely on these indexes: 0 and 1 are the counts, 2 is the date and 3 to 10 are
    // the texts appended below. The row's position is not included; each caller adds its own.
    QStringList texte{numar(u"total"_s), numar(u"nemotivate"_s), ajpisDataRo(AjpisLista::dataStocata(r))};
    for (const char16_t *cheie : {u"formatiune", u"clasa", u"nume", u"prenume", u"cnp", u"nume_titular",
                                  u"prenume_titular", u"cnp_titular"})
        texte.append(json::text(r, cheie));
    return texte;
}

QString AjpisDocumente::numeDocument(const Date &date)
{
    // The year's id is used, not its label, because the label may be empty.
    return u"AJPIS_"_s + numeLuna(date.luna) + u'_' + QString::number(date.idAnull);
}

void AjpisDocumente::compunePdf(pdf::Document &doc, const Date &date)
{
    doc.setTitle(numeDocument(date));
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Landscape(24));
    // The header builder captures these two strings by value and so keeps no reference to the
    // caller's data.
    const QString unitate = date.unitate;
    const QString titlu = u"Alocații de sprijin — situația absențelor pentru AJPIS: "_s + titluLuna(date);
    flow.setHeader([unitate, titlu](const pdf::PageInfo &) {
        return pdf::Column({pdf::Text(unitate).size(10).bold(), pdf::Text(titlu).size(12).bold(), pdf::VSpace(6)});
    });
    flow.setFooter([](const pdf::PageInfo &page) {
        return pdf::Text(u"Pagina %1 din %2"_s.arg(page.number).arg(page.count)).size(8).align(pdf::Align::End);
    });

    // A CNP and the short headings stay on one line.
    pdf::Table table({pdf::TableColumn::fixed(24), pdf::TableColumn::fixed(30), pdf::TableColumn::fixed(36),
                      pdf::TableColumn::fixed(50), pdf::TableColumn::flex(), pdf::TableColumn::fixed(40),
                      pdf::TableColumn::flex(), pdf::TableColumn::flex(), pdf::TableColumn::fixed(72),
                      pdf::TableColumn::flex(), pdf::TableColumn::flex(), pdf::TableColumn::fixed(72)});
    table.grid(pdf::GridStyle::Full, 0.4)
        .cellPadding(QMarginsF(3, 2, 3, 2))
        .textStyle(7.5)
        .headingStyle(QColor(224, 224, 224), Qt::black, true, 7.5)
        .repeatHeading(true);
    const QStringList titluri{u"Nr."_s,        u"Total"_s,     u"Nemot."_s,    u"Data aband."_s,
                              u"Formațiune"_s, u"Clasa"_s,     u"Numele"_s,    u"Prenumele"_s,
                              u"CNP copil"_s,  u"Nume titular"_s, u"Prenume titular"_s, u"CNP titular"_s};
    QList<pdf::Cell> heading;
    // The first four headings are centred and the rest start-aligned, by the same test as the
    // cells below.
    for (int c = 0; c < titluri.size(); ++c)
        heading.append(pdf::Cell(titluri.at(c)).align(c < 4 ? pdf::Align::Center : pdf::Align::Start));
    table.heading(heading);
    for (int i = 0; i < date.randuri.size(); ++i) {
        // Putting the position in front makes twelve texts, one for each column. The c < 4 test
        // below therefore covers the position, both counts and the date.
        const QStringList texte = QStringList{QString::number(i + 1)} + rand(date.randuri.at(i));
        QList<pdf::Cell> celule;
        for (int c = 0; c < texte.size(); ++c)
            celule.append(pdf::Cell(texte.at(c)).align(c < 4 ? pdf::Align::Center : pdf::Align::Start));
        table.row(celule);
    }
    flow.add(table);
}

QByteArray AjpisDocumente::pdf(const Date &date)
{
    pdf::Document doc;
    compunePdf(doc, date);
    return doc.toPdf();
}

QByteArray AjpisDocumente::xlsx(const Date &date)
{
    platform::XlsxWriter writer;
    platform::XlsxSheet sheet = writer.addSheet(u"AJPIS"_s);
    // The wording is longer than in the PDF, but the column order is the same, as both follow the
    // order of the row helper.
    const QStringList titluri{u"Nr."_s,
                              u"Total absențe în lună"_s,
                              u"Absențe nemotivate în lună"_s,
                              u"Data abandonării"_s,
                              u"Formațiune"_s,
                              u"Clasa"_s,
                              u"Numele copilului"_s,
                              u"Prenumele copilului"_s,
                              u"CNP copil"_s,
                              u"Numele titularului"_s,
                              u"Prenumele titularului"_s,
                              u"CNP titular"_s};
    for (int c = 0; c < titluri.size(); ++c)
        sheet.writeText(0, c, titluri.at(c));
    for (int i = 0; i < date.randuri.size(); ++i) {
        const QJsonObject &r = date.randuri.at(i);
        // One number serves as both sheet row and printed position: row 0 holds the headings, so
        // the first record (i = 0) goes to row 1 and is numbered 1.
        const int row = i + 1;
        sheet.writeInteger(row, 0, row);
        // The counts are written as integers, not as the helper's texts, so that they can be
        // summed and sorted in the workbook.
        sheet.writeInteger(row, 1, AjpisLista::numar(r, u"total"_s));
        sheet.writeInteger(row, 2, AjpisLista::numar(r, u"nemotivate"_s));
        const QStringList texte = rand(r);
        // Starts at 2 because the counts are already written, and shifts by one because the
        // helper's list has no position: the date, texte[2], goes to column 3 and the last text,
        // texte[10], to column 11. Written as text, a CNP keeps all its digits.
        for (int c = 2; c < texte.size(); ++c)
            sheet.writeText(row, c + 1, texte.at(c));
    }
    return writer.toBytes();
}
