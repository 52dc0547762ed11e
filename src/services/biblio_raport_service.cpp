/*
 * Renders any library report from a description of its columns, either as a PDF table or as a
 * workbook sheet. Both walk the column list once to collect headings and keys, then use the keys
 * to pick each row's values, so cells follow the column order and not the row's own. The PDF
 * prints plain text and uses the relative widths. The workbook ignores widths and turns values
 * that look like numbers into real numbers, except under keys that hold codes.
 */
#include "services/biblio_raport_service.h"

#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QColor kGriSubtitluRap = QColor::fromRgb(0x616161);
const QColor kGriSubsolRap = QColor::fromRgb(0x9E9E9E);
const QColor kChenarRap = QColor::fromRgb(0xBDBDBD);
const QColor kFondAntetRap = QColor::fromRgb(0xEEEEEE);

// Digits that must stay as typed: leading zeros and long numbers survive.
bool cheieText(const QString &cheie)
{
    // The match is on the exact column key, so a new column holding codes or phone numbers must be
    // added here to stay text in the workbook.
    static const QStringList chei{u"cnp"_s, u"telefon"_s, u"inventar"_s, u"cota"_s, u"isbn"_s, u"issn"_s,
                                  u"cod_bare"_s};
    return chei.contains(cheie);
}

// Returns a relative share, not a size in points. A column without "w" counts as 1, so beside a
// column of 3 it gets a quarter of the width.
qreal latimeColoana(const QJsonObject &c)
{
    const QJsonValue w = c.value(u"w");
    if (json::isAbsent(w))
        return 1;
    if (!w.isDouble())
        throw AppError(u"Coloana „"_s + json::text(c, u"e") + u"” are o lățime nevalidă."_s);
    // A column given no room (0 or less) would wrap its values letter by letter, or hide
    // them: it keeps the width of a column without "w".
    return w.toDouble() > 0 ? w.toDouble() : 1;
}

} // namespace

void BiblioRaportPdfService::construieste(pdf::Document &doc, const QList<QJsonObject> &coloane,
                                          const QList<QJsonObject> &randuri, const QString &subtitlu,
                                          const QString &titlu)
{
    doc.setTitle(titlu);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Landscape().withMargins(QMarginsF(20, 22, 20, 26)));
    // The title and subtitle are captured by value because the builder is handed to the flow. The
    // header is for the first page only; later pages rely on the repeated table heading.
    flow.setHeader(
        [titlu, subtitlu](const pdf::PageInfo &) {
            pdf::Column antet;
            antet.add(pdf::Text(titlu).size(13).bold().tag(u"titluRaport"_s));
            if (!subtitlu.isEmpty())
                antet.add(pdf::Text(subtitlu).size(8).color(kGriSubtitluRap));
            antet.add(pdf::VSpace(6));
            return antet;
        },
        pdf::Pages::FirstOnly);
    // The count is turned into text here so that the footer builder does not hold on to the rows.
    const QString numar = QString::number(randuri.size());
    flow.setFooter([numar](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(6), pdf::Text(u"Pagina "_s + QString::number(p.number) + u" / "_s
                                                      + QString::number(p.count) + u"   ·   "_s + numar
                                                      + u" înregistrări"_s)
                                                .size(7)
                                                .color(kGriSubsolRap)
                                                .align(pdf::Align::End)});
    });
    // Returns before the columns are read, so an empty report shows only this message and a bad
    // width raises no error. The header and footer are already set and still apply.
    if (randuri.isEmpty()) {
        flow.add(pdf::Box(pdf::Text(u"Nicio înregistrare pentru filtrele alese."_s).size(10).color(kGriSubsolRap))
                     .padding(20)
                     .tag(u"faraRanduri"_s));
        return;
    }
    QList<pdf::TableColumn> latimi;
    QList<pdf::Cell> antet;
    QStringList chei;
    // Widths, headings and keys are filled in the same pass, so index n means the same column in
    // all three lists.
    for (const QJsonObject &c : coloane) {
        latimi.append(pdf::TableColumn::flex(latimeColoana(c)));
        antet.append(pdf::Cell(json::text(c, u"e")));
        chei.append(json::text(c, u"k"));
    }
    pdf::Table tabel(latimi);
    tabel.grid(pdf::GridStyle::Full, 0.4, kChenarRap)
        .cellPadding(QMarginsF(3, 2.2, 3, 2.2))
        .textStyle(7.5)
        .textAlign(pdf::Align::Start)
        .verticalAlign(pdf::VAlign::Middle)
        .headingStyle(kFondAntetRap, Qt::black, true, 8)
        .repeatHeading(true);
    tabel.heading(antet);
    for (const QJsonObject &r : randuri) {
        QList<pdf::Cell> celule;
        celule.reserve(chei.size());
        // Cells are looked up by key in column order; fields of the row that no column names are
        // not printed.
        for (const QString &k : std::as_const(chei))
            celule.append(pdf::Cell(json::text(r, k)));
        tabel.row(celule);
    }
    flow.add(tabel);
}

QByteArray BiblioRaportPdfService::genereaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                                             const QString &subtitlu, const QString &titlu)
{
    pdf::Document doc;
    construieste(doc, coloane, randuri, subtitlu, titlu);
    return doc.toPdf();
}

QString BiblioRaportExcelService::numeFoaie(const QString &titlu)
{
    QString nume = titlu;
    // Forbidden characters become blanks before the trim, so a title made only of them ends up
    // empty and gets the fallback name. "Cărți: 2024/2025" becomes "Cărți  2024 2025".
    for (const QChar c : u"\\/*?:[]")
        nume.replace(c, u' ');
    nume = nume.trimmed();
    if (nume.isEmpty())
        return u"Raport"_s;
    return nume.left(31);
}

// Decides the cell's type in steps: empty values and code columns stay text, then whole numbers
// are tried, then decimals, and whatever is left stays text.
QVariant BiblioRaportExcelService::_cell(const QString &cheie, const QJsonValue &valoare)
{
    const QString text = json::textForm(valoare).trimmed();
    if (text.isEmpty() || cheieText(cheie))
        return text;
    // Both patterns are anchored at each end, so a value with other characters in it, such as "12
    // lei" or "2024-05-01", is not taken for a number.
    static const QRegularExpression intreg(u"^[+-]?(\\d+)$"_s);
    static const QRegularExpression zecimal(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    // The captured group leaves out the sign, so only digits count towards the limit. Under a key
    // not listed in cheieText, "007" becomes 7.
    if (const QRegularExpressionMatch m = intreg.match(text); m.hasMatch()) {
        // A workbook keeps 15 significant digits: longer numbers stay text, whole.
        if (m.captured(1).size() > 15)
            return text;
        return text.toLongLong();
    }
    // A decimal comma is accepted: "12,50" is read as 12.5. A value with two separators, such as
    // "1.234,50", becomes "1.234.50", fails the pattern and is returned as typed.
    QString cuPunct = text;
    cuPunct.replace(u',', u'.');
    if (zecimal.match(cuPunct).hasMatch())
        return cuPunct.toDouble();
    return text;
}

QByteArray BiblioRaportExcelService::genereaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                                               const QString &titlu)
{
    platform::XlsxWriter carte;
    platform::XlsxSheet foaie = carte.addSheet(numeFoaie(titlu));
    // Row 0 takes the headings, and the keys are gathered in the same order, so data row r goes to
    // sheet row r + 1 under the matching heading.
    QStringList chei;
    for (int c = 0; c < coloane.size(); ++c) {
        foaie.writeText(0, c, json::text(coloane.at(c), u"e"));
        chei.append(json::text(coloane.at(c), u"k"));
    }
    for (int r = 0; r < randuri.size(); ++r)
        for (int c = 0; c < chei.size(); ++c)
            foaie.write(r + 1, c, _cell(chei.at(c), randuri.at(r).value(chei.at(c))));
    return carte.toBytes();
}
