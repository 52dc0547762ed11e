/*
 * Turns one pupil's marks and absences, passed as JSON arrays, into a PDF progress sheet returned
 * as Base64 text. genereazaFisaProgres owns the document and encodes it, while compune lays out
 * the header, counts, chart and tables from top to bottom in a single flow. The chart asks
 * valoareGrafic for bar heights and colours, whereas the tables print the JSON texts unchanged.
 * Colours and several building blocks come from PdfCarnetService, so a change there also shows
 * here. The code keeps no state between calls.
 */
#include "services/pdf_progres_service.h"

#include "platform/pdf/pdf_chart.h"
#include "platform/pdf/pdf_document.h"
#include "services/pdf_carnet_service.h"

#include <QColor>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// fromRgba takes the alpha from the top byte, so the shared constants must be written as
// 0xAARRGGBB; a bare 0xRRGGBB would give a fully transparent colour.
const QColor kProgresTitlu = QColor::fromRgba(culoriCarnet::kTitlu);
const QColor kProgresAlbastru = QColor::fromRgba(culoriCarnet::kAlbastru);
const QColor kProgresRosu = QColor::fromRgba(culoriCarnet::kRosu);

// Beyond this many bars the chart continues on a further row instead of running off the page.
constexpr int kProgresBarePeRand = 24;

// The progress reply marks an excused absence with the number 1 alone; true or the text "1"
// are not its form and stay unexcused.
bool motivataProgres(const QJsonValue &motivat)
{
    return motivat.isDouble() && motivat.toDouble() == 1;
}

QString textValoare(const QJsonObject &o, QStringView cheie)
{
    // Going through QVariant lets a number and a text both print: 9 and "9" each give "9". A
    // missing key or a null gives an empty string, so an incomplete record still gets its row.
    return o.value(cheie).toVariant().toString();
}

pdf::Node sumarItem(const QString &eticheta, qsizetype valoare, const QColor &culoare)
{
    return PdfCarnetService::sumarItem(eticheta, valoare, culoare, 8, 18);
}

pdf::Table tabel(const QString &coloana, const QColor &fond)
{
    return PdfCarnetService::tabel({35, 120, 120}, {u"Nr."_s, u"Data"_s, coloana}, fond, 9, 5);
}

// Needs at least one mark, since the widths divide by the count; compune calls it only from two
// marks up.
pdf::Node grafic(const QJsonArray &note, bool calificative)
{
    const qreal n = qreal(note.size());
    pdf::BarChartStyle stil;
    // Must stay equal to the top of the scale valoareGrafic uses: 5 for FB, 10 for numeric marks.
    stil.maxValue = calificative ? 5 : 10;
    stil.maxBarHeight = 100;
    stil.minBarHeight = 8;
    // Widths come from the count of all marks, not of one row. Ten marks give columns of 36 and
    // bars of 30; from 17 marks on the minimums of 20 and 14 hold, so a full row of 24 columns
    // takes 480.
    stil.columnWidth = std::max(400.0 / n - 4, 20.0);
    stil.barWidth = std::max(400.0 / n - 10, 14.0);
    stil.labelSize = 7;
    stil.captionSize = 5;
    stil.gap = 2;
    stil.radius = 2;
    QList<pdf::Bar> bare;
    for (const QJsonValue &v : note) {
        const QJsonObject o = v.toObject();
        const PdfProgresService::Valoare val = PdfProgresService::valoareGrafic(textValoare(o, u"nota"), calificative);
        pdf::Bar bar;
        bar.value = val.valoare;
        bar.label = textValoare(o, u"nota");
        // Keeps the first five characters, so a date such as "12.03.2024" is captioned "12.03";
        // the table below shows it whole.
        bar.caption = textValoare(o, u"data_format").left(5);
        bar.color = val.trece ? QColor::fromRgba(culoriCarnet::kBaraTrece) : QColor::fromRgba(culoriCarnet::kBaraPica);
        bare.append(bar);
    }
    pdf::Column randuri;
    // Thirty marks make rows of 24 and 6. mid() stops at the end of the list, so the last row may
    // be short, and the shared style keeps bar heights comparable between rows.
    for (qsizetype i = 0; i < bare.size(); i += kProgresBarePeRand) {
        if (i > 0)
            randuri.add(pdf::VSpace(8));
        randuri.add(pdf::barChart(bare.mid(i, kProgresBarePeRand), stil));
    }
    return pdf::Box(randuri).border(1, QColor::fromRgba(culoriCarnet::kGrila)).radius(4).padding(8).tag(u"grafic"_s);
}

} // namespace

PdfProgresService::Valoare PdfProgresService::valoareGrafic(const QString &nota, bool calificative)
{
    if (calificative) {
        // The lookup is exact and case-sensitive: "fb" is not "FB" and falls to the default 3.
        static const QHash<QString, int> scala{{u"FB"_s, 5}, {u"B"_s, 4}, {u"S"_s, 3}, {u"I"_s, 2}, {u"Ins"_s, 1}};
        const int v = scala.value(nota, 3);
        // Only "FB" and "B" draw a passing bar; an unknown text sits with "S".
        return {qreal(v), v >= 4};
    }
    bool ok = false;
    const double v = nota.toDouble(&ok);
    const qreal valoare = ok ? v : 5.0;
    return {valoare, valoare >= 5};
}

// Both arrays share one type, as do the four texts, so arguments given in the wrong order still
// compile.
void PdfProgresService::compune(pdf::Document &doc, const QJsonArray &absente, const QString &clasa,
                                const QString &disciplina, const QString &numeElev, bool calificative,
                                const QJsonArray &note, const QString &profesor)
{
    doc.setTitle(u"Fișa de progres — "_s + numeElev + u" — "_s + disciplina);
    doc.setAuthor(profesor);
    doc.setFonts(pdf::Fonts::robotoRegularOnly());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(40));
    // The texts are captured by copy, so the callback stays valid however late the document calls
    // it.
    flow.setHeader([clasa, disciplina, numeElev, profesor](const pdf::PageInfo &) {
        pdf::Column stanga({pdf::Text(u"Elev: "_s + numeElev).size(11).bold(),
                            pdf::Text(u"Clasa: "_s + clasa).size(10),
                            pdf::Text(u"Disciplina: "_s + disciplina).size(10).bold().color(kProgresAlbastru)});
        pdf::Row rand({stanga, pdf::Text(u"Profesor: "_s + profesor).size(9)});
        rand.mainAlign(pdf::MainAlign::SpaceBetween);
        return pdf::Column({pdf::Text(u"FIȘA DE PROGRES"_s).size(16).bold().color(kProgresTitlu), pdf::VSpace(4), rand,
                            pdf::VSpace(8), pdf::Rule(2, kProgresAlbastru), pdf::VSpace(12)});
    });
    flow.setFooter(&PdfCarnetService::subsol);

    // Each true adds one: five absences with two excused give 2 and, by subtraction below, 3
    // unexcused. The absence table uses the same test, so its statuses agree with these counts.
    qsizetype motivate = 0;
    for (const QJsonValue &a : absente)
        motivate += motivataProgres(a.toObject().value(u"motivat"));
    const QString noteTitlu = calificative ? u"CALIFICATIVE"_s : u"NOTE"_s;

    pdf::Row sumar({sumarItem(calificative ? u"Calificative"_s : u"Note"_s, note.size(), kProgresAlbastru),
                    sumarItem(u"Absențe"_s, absente.size(), kProgresRosu),
                    sumarItem(u"Motivate"_s, motivate, QColor::fromRgba(culoriCarnet::kVerdeSumar)),
                    sumarItem(u"Nemotivate"_s, absente.size() - motivate, QColor::fromRgba(culoriCarnet::kRosuSumar))});
    sumar.mainAlign(pdf::MainAlign::SpaceAround);
    flow.add(pdf::Box(sumar)
                 .background(QColor::fromRgba(culoriCarnet::kSumarFond))
                 .border(1, QColor::fromRgba(culoriCarnet::kSumarChenar))
                 .radius(6)
                 .padding(12)
                 .tag(u"sumar"_s));
    flow.add(pdf::VSpace(16));
    const auto titlu = [](const QString &t) { return pdf::Text(t).size(12).bold().color(kProgresTitlu); };
    // A single mark shows no evolution, so the chart and its heading appear only from two marks
    // on.
    if (note.size() >= 2) {
        flow.add(titlu(u"EVOLUȚIE "_s + noteTitlu));
        flow.add(pdf::VSpace(8));
        flow.add(grafic(note, calificative));
        flow.add(pdf::VSpace(16));
    }
    flow.add(titlu(noteTitlu + u" CRONOLOGIC"_s));
    flow.add(pdf::VSpace(8));
    // The marks section keeps its heading even when empty, with a line of text in place of the
    // table.
    if (note.isEmpty()) {
        flow.add(pdf::Text(u"Nicio notă"_s).size(10).color(QColor::fromRgba(culoriCarnet::kSubsol)));
    } else {
        pdf::Table t = tabel(calificative ? u"Calificativ"_s : u"Nota"_s, kProgresAlbastru);
        // Rows follow the array as received; nothing is sorted here, so the caller must supply the
        // marks in chronological order. Numbering starts at 1.
        for (int i = 0; i < note.size(); ++i) {
            const QJsonObject o = note[i].toObject();
            t.row({QString::number(i + 1), textValoare(o, u"data_format"), pdf::Cell(textValoare(o, u"nota")).bold()});
        }
        flow.add(t.tag(u"tabel_note"_s));
    }
    flow.add(pdf::VSpace(16));
    // Unlike the marks, an empty absence list leaves out the whole section, heading included; the
    // summary still shows its zero.
    if (!absente.isEmpty()) {
        flow.add(titlu(u"ABSENȚE"_s));
        flow.add(pdf::VSpace(8));
        pdf::Table t = tabel(u"Status"_s, kProgresRosu);
        for (int i = 0; i < absente.size(); ++i) {
            const QJsonObject o = absente[i].toObject();
            const bool m = motivataProgres(o.value(u"motivat"));
            t.row({QString::number(i + 1), textValoare(o, u"data_format"),
                   pdf::Cell(m ? u"Motivată"_s : u"Nemotivată"_s).bold().color(m ? QColor::fromRgba(culoriCarnet::kVerdeStatus) : kProgresRosu)});
        }
        flow.add(t.tag(u"tabel_absente"_s));
    }
}

QString PdfProgresService::genereazaFisaProgres(const QJsonArray &absente, const QString &clasa,
                                                const QString &disciplina, const QString &numeElev,
                                                bool calificative, const QJsonArray &note, const QString &profesor)
{
    pdf::Document doc;
    compune(doc, absente, clasa, disciplina, numeElev, calificative, note, profesor);
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(doc.toPdf().toBase64());
}
