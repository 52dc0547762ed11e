// Renders a document that uses every feature of the layout engine. The file stays in the
// temporary folder as veridan_pdf_gallery.pdf, to be looked at page by page (pdftoppm -png).

#include "platform/pdf/pdf_chart.h"
#include "platform/pdf/pdf_document.h"

#include <QStandardPaths>
#include <QTest>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "support/outside_tool.h"

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

const QColor kBlue = QColor::fromRgba(0xFF0D47A1);
const QColor kPrimary = QColor::fromRgba(0xFF1565C0);
const QColor kRed = QColor::fromRgba(0xFFC62828);
const QColor kGrid = QColor::fromRgba(0xFFE0E0E0);
const QColor kZebra = QColor::fromRgba(0xFFFAFAFA);
const QColor kGrey = QColor::fromRgba(0xFF757575);
// Comma-below and cedilla forms both occur in the data the documents print.
const QStringList kDiacriticWords{u"ăâîșț"_s, u"ĂÂÎȘȚ"_s, u"şţŞŢ"_s, u"învățământ"_s, u"Ştefan"_s, u"Ţară"_s};

QByteArray pictureBytes(const char *format)
{
    QImage img(160, 100, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 160, 100);
    g.setColorAt(0, QColor(0x15, 0x65, 0xC0));
    g.setColorAt(1, QColor(0xFF, 0xC1, 0x07));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::white, 6));
    p.drawEllipse(QRect(50, 20, 60, 60));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

const QByteArray kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" height=\"100\">"
    "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"none\" stroke=\"#C62828\" stroke-width=\"6\"/>"
    "<text x=\"50\" y=\"58\" font-size=\"22\" text-anchor=\"middle\" fill=\"#C62828\">L.S.</text></svg>";

Node heading(const QString &text)
{
    return Column({VSpace(10), Text(text).size(13).bold().color(kBlue), VSpace(6)});
}

Node summaryItem(const QString &label, int value, const QColor &color)
{
    return Column({Text(label).size(7).color(kGrey).align(Align::Center),
                   Text(QString::number(value)).size(16).bold().color(color).align(Align::Center)})
        .crossAlign(CrossAlign::Center);
}

Table marksTable(int rows)
{
    Table t({TableColumn::fixed(25), TableColumn::fixed(140), TableColumn::flex(), TableColumn::fixed(40)});
    t.grid(GridStyle::Full, 0.5, kGrid).zebra(kZebra).headingStyle(kPrimary, Qt::white).textStyle(8).cellPadding(4);
    t.heading({u"Nr."_s, u"Disciplina"_s, u"Note"_s, Cell(u"Total"_s).align(Align::End)});
    const QStringList subjects{u"Limba și literatura română"_s, u"Matematică"_s, u"Istorie"_s, u"Educație fizică"_s,
                               u"Științe ale naturii"_s};
    for (int i = 0; i < rows; ++i)
        t.row({QString::number(i + 1), Cell(subjects[i % subjects.size()]).bold(),
               u"9, 10, 8, 7, 10, 9, 9, 10"_s.left(3 + (i * 7) % 22), Cell(QString::number(i % 9)).align(Align::End)});
    return t;
}

void buildGallery(Document &doc)
{
    doc.setTitle(u"Galerie — ș ț"_s);
    doc.setAuthor(u"Secretariat Școală"_s);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(Fonts::roboto());

    Flow &flow = doc.addFlow(PageSetup::a4Portrait(32));
    flow.setHeader([](const PageInfo &) {
        return Column({Row({Column({Text(u"GALERIE DOCUMENT"_s).size(16).bold().color(kBlue), VSpace(2),
                                    Text({Span(u"Elev: "_s), Span(u"Țepeș Ștefan-Ăurel"_s).bold()}).size(11)}),
                            Expanded(),
                            Column({Text(u"Lumora"_s).size(9).bold().color(kPrimary).align(Align::End),
                                    Text(u"Generat: 15.12.2026 10:30"_s).size(8).color(kGrey).align(Align::End)})})
                           .crossAlign(CrossAlign::Center),
                       VSpace(6), Rule(2, kPrimary), VSpace(10)});
    });
    flow.setFooter([](const PageInfo &p) {
        return Column({VSpace(8), Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count)).size(8).color(QColor(0x9E, 0x9E, 0x9E)).align(Align::End)});
    });

    // Text
    const QString diacritics = kDiacriticWords.join(u' ');
    flow.add(Text(diacritics).size(14).tag(u"diacritice"_s));
    flow.add(Text(diacritics).size(14).bold());
    flow.add(Text({Span(u"Rich text: "_s), Span(u"mare "_s).size(16), Span(u"bold "_s).bold(),
                   Span(u"roșu "_s).color(kRed), Span(u"italic (regular) "_s).italic(), Span(u"suprafață 20 m"_s),
                   Span(u"2"_s).superscript(), Span(u", H"_s), Span(u"2"_s).subscript(), Span(u"O"_s)})
                 .size(10));
    flow.add(Row({Text(u"stânga"_s).flex(), Text(u"centru"_s).align(Align::Center).flex(),
                  Text(u"dreapta"_s).align(Align::End).flex()}));
    flow.add(Box(Text(u"Un text lung care nu are loc pe două rânduri și este tăiat la final cu puncte de suspensie, "
                      u"așa cum cer etichetele înguste din rapoarte și fișe."_s)
                     .maxLines(2))
                 .width(260));

    // Boxes
    flow.add(VSpace(8));
    flow.add(Box(Row({summaryItem(u"Discipline"_s, 12, kPrimary), summaryItem(u"Note"_s, 87, kPrimary),
                      summaryItem(u"Absențe"_s, 14, kRed), summaryItem(u"Motivate"_s, 9, QColor::fromRgba(0xFF388E3C)),
                      summaryItem(u"Nemotivate"_s, 5, QColor::fromRgba(0xFFE53935))})
                     .mainAlign(MainAlign::SpaceAround))
                 .background(QColor::fromRgba(0xFFE3F2FD)).border(1, QColor::fromRgba(0xFF90CAF9)).radius(4).padding(10)
                 .tag(u"sumar"_s));
    flow.add(VSpace(10));
    flow.add(Row({Box(Text(u"Gradient"_s).color(Qt::white).bold()).gradient(kPrimary, kBlue).radius(6).padding(10).flex(),
                  Box(Text(u"Umbră"_s)).background(Qt::white).shadow(QColor(0, 0, 0, 90), 4).radius(6).padding(10).flex(),
                  Box(Text(u"Chenar punctat"_s))
                      .border(Side::Bottom, 0.6, Qt::black, LineStyle::Dashed)
                      .border(Side::Left, 3, kRed)
                      .padding(10)
                      .flex(),
                  Box(Text(u"Tăiat: semnătura nu iese din caseta ei fixă oricât de lungă ar fi."_s).size(14))
                      .size(90, 34).border(0.5, Qt::black).clip().tag(u"clip"_s)})
                 .spacing(10).crossAlign(CrossAlign::Stretch));
    flow.add(VSpace(10));
    Wrap chips;
    for (const QString &c : {u"Matematică"_s, u"Română"_s, u"Fizică"_s, u"Chimie"_s, u"Biologie"_s, u"Geografie"_s,
                             u"Istorie"_s, u"Educație plastică"_s, u"Informatică și TIC"_s, u"Religie"_s, u"Sport"_s})
        chips.add(Box(Text(c).size(9).color(kBlue)).background(QColor::fromRgba(0xFFE3F2FD)).radius(9).padding(3, 8));
    flow.add(Box(chips.spacing(6).runSpacing(6)).width(330).tag(u"chips"_s));

    // Codes, pictures
    flow.add(VSpace(10));
    flow.add(Row({Text(u"Cod numeric personal ;  "_s).size(11), LetterBoxes(u"5010203123456"_s, 13, 18).tag(u"cnp"_s),
                  HSpace(20), Text(u"C.I.F. "_s).size(11).bold(), LetterBoxes(u"   12345"_s, 8, 16)})
                 .crossAlign(CrossAlign::Center));
    flow.add(VSpace(10));
    flow.add(Row({Column({Barcode(u"VRD-2026-000123"_s, 160, 36).tag(u"cod"_s), Text(u"VRD-2026-000123"_s).size(7)}),
                  Image(pictureBytes("PNG")).size(96, 60).tag(u"png"_s), Image(pictureBytes("JPG")).width(96),
                  Svg(kSvg).size(60, 60).tag(u"svg"_s), Svg(kSvg).size(60, 60).rasterize(150)})
                 .mainAlign(MainAlign::SpaceBetween).crossAlign(CrossAlign::Center));

    // Chart
    flow.add(heading(u"EVOLUȚIE NOTE"_s));
    QList<Bar> bars;
    const QList<qreal> values{9, 4, 10, 7, 5, 3, 8};
    for (int i = 0; i < values.size(); ++i)
        bars.append(Bar{values[i], QString::number(values[i]), u"%1.03.2026"_s.arg(10 + i),
                        values[i] >= 5 ? QColor::fromRgba(0xFF42A5F5) : QColor::fromRgba(0xFFE57373)});
    BarChartStyle chart;
    chart.columnWidth = std::max(380.0 / bars.size() - 4, 16.0);
    chart.barWidth = std::max(380.0 / bars.size() - 10, 10.0);
    flow.add(Box(barChart(bars, chart)).border(1, kGrid).radius(4).padding(8).tag(u"grafic"_s).unbreakable());

    // Tables
    flow.add(heading(u"CENTRALIZATOR NOTE"_s));
    flow.add(Node(marksTable(40)).tag(u"note"_s));

    flow.add(heading(u"Stiluri de tabel"_s));
    Table inner({TableColumn::intrinsic(), TableColumn::flex(), TableColumn::intrinsic()});
    inner.grid(GridStyle::InnerOnly, 0.5, Qt::black).cellPadding(5);
    inner.row({u"Numai"_s, u"liniile dintre celule"_s, u"1"_s});
    inner.row({u"InnerOnly"_s, u"fără chenar exterior"_s, u"22"_s});
    Table none({TableColumn::flex(), TableColumn::flex()});
    none.grid(GridStyle::None).cellPadding(3);
    none.row({u"Fără linii"_s, Cell(u"aliniat dreapta"_s).align(Align::End)});
    none.row({Cell(u"celulă colorată"_s).fill(QColor::fromRgba(0xFFEEEEEE)), Cell(u"bold"_s).bold()});
    flow.add(Row({Node(inner).flex(), Node(none).flex()}).spacing(16));
    flow.add(VSpace(10));
    Table spans({TableColumn::flex(2), TableColumn::flex(1), TableColumn::flex(2)});
    spans.grid(GridStyle::Full, 0.5, Qt::black).cellPadding(6).headingStyle(QColor::fromRgba(0xFFEEEEEE));
    spans.heading({Cell(u"Disciplina de studiu"_s).align(Align::Center), Cell(u"Note"_s).align(Align::Center),
                   Cell(u"Absențe"_s).align(Align::Center)});
    spans.row({Cell(u"Numele și prenumele"_s).span(1, 2).valign(VAlign::Middle), Cell(u"tatălui"_s).align(Align::Center),
               u"Popescu Ion"_s});
    spans.row({Cell(u"mamei"_s).align(Align::Center), u"Popescu Ana"_s});
    spans.row({Cell(u"Rând unit pe trei coloane"_s).span(3).align(Align::Center).fill(QColor::fromRgba(0xFFE3F2FD))});
    flow.add(Node(spans).tag(u"spans"_s));

    // Signatures
    flow.add(VSpace(20));
    flow.add(Row({Column({Text(u"Data: 15.12.2026"_s)}).flex(),
                  Column({Text(u"Diriginte,"_s).align(Align::Center), VSpace(3),
                          Text(u"Prof. Ionescu Maria"_s).bold().align(Align::Center), VSpace(26),
                          Center(Rule(0.6).length(170)), VSpace(2),
                          Text(u"(semnătura)"_s).size(8).color(QColor::fromRgba(0xFF616161)).align(Align::Center)})
                      .flex()})
                 .unbreakable());

    // Landscape section
    Flow &wide = doc.addFlow(PageSetup::a4Landscape(20));
    wide.setFooter([](const PageInfo &p) {
        return Text(u"Pagina %1 din %2"_s.arg(p.number).arg(p.count)).size(8).align(Align::Center);
    }, Pages::All);
    wide.add(Text(u"REGISTRU MATRICOL — pagină în format peisaj"_s).size(14).bold().tag(u"peisaj"_s));
    wide.add(VSpace(8));
    QList<TableColumn> cols{TableColumn::fixed(24), TableColumn::fixed(150)};
    QList<Cell> head{u"Nr."_s, u"Numele și prenumele"_s};
    for (int i = 1; i <= 12; ++i) {
        cols.append(TableColumn::flex());
        head.append(Cell(u"D%1"_s.arg(i)).align(Align::Center));
    }
    Table reg(cols);
    reg.grid(GridStyle::Full, 0.6, Qt::black).textStyle(8).cellPadding(3).headingStyle(kBlue, Qt::white).heading(head);
    for (int r = 0; r < 8; ++r) {
        QList<Cell> row{QString(QString::number(r + 1) + u'.'), u"Elev Școlar Țurcanu %1"_s.arg(r + 1)};
        for (int i = 1; i <= 12; ++i)
            row.append(Cell(QString::number(5 + (r + i) % 6)).align(Align::Center));
        reg.row(row);
    }
    wide.add(reg);
    wide.add(PageBreak());
    wide.add(Text(u"După un salt de pagină forțat."_s).tag(u"dupa_salt"_s));

    // Overprinting a pre-printed form
    FixedPage &form = doc.addFixedPage(PageSetup::a4Portrait(0));
    form.setOffsetMm(2, -1.5);
    form.place(0, 0, Box().size(kA4Width, kA4Height).border(Side::Top, 0.3, QColor(200, 200, 200)));
    form.place(30, 40, Text(u"POPESCU ȘTEFANIA"_s).size(12).bold().tag(u"formular"_s));
    form.place(30, 50, LetterBoxes(u"6020304123456"_s, 13, 14));
    form.place(120, 260, Stack(Box().size(120, 60).border(0.5, Qt::black, LineStyle::Dashed))
                              .place(30, 0, Svg(kSvg).size(60, 60)), 45);
}

QString infoField(const QString &pdfinfo, const QString &name)
{
    for (const QString &line : pdfinfo.split(u'\n'))
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

} // namespace

class TestPdfGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void layoutOfTheGallery()
    {
        Document doc;
        buildGallery(doc);
        const LayoutInfo info = doc.layout(Document::Record::Items);
        QCOMPARE(info.pageCount, 6);
        QCOMPARE(info.pageSizes[3], QSizeF(kA4Height, kA4Width));
        // The marks table runs onto page 2 and its heading repeats there.
        const QList<PlacedItem> marks = info.tagged(u"note"_s);
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[1].page, 2);
        QVERIFY(info.pageText(2).contains(u"Nr.\nDisciplina\nNote\nTotal"_s));
        QCOMPARE(info.tagged(u"grafic"_s).size(), 1);
        QCOMPARE(info.tagged(u"peisaj"_s).first().page, 4);
        QCOMPARE(info.tagged(u"dupa_salt"_s).first().page, 5);
        QCOMPARE(info.tagged(u"formular"_s).first().page, 6);
        QCOMPARE(info.tagged(u"clip"_s).first().rect.size(), QSizeF(90, 34));
        for (int p = 1; p <= 3; ++p)
            QVERIFY(info.pageText(p).contains(u"Pagina %1 / 6"_s.arg(p)));
        QVERIFY(info.pageText(4).contains(u"Pagina 4 din 6"_s));
        QVERIFY(info.pageText(6).isEmpty() == false);
        QVERIFY(!info.pageText(6).contains(u"Pagina"_s));
    }

    void writesSearchableText()
    {
        Document doc;
        buildGallery(doc);
        const QByteArray bytes = doc.toPdf();
        QVERIFY(bytes.startsWith("%PDF-"));
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"veridan_pdf_gallery.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        VERIDAN_TOOL_TEXT(text, u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        for (const QString &word : kDiacriticWords)
            QVERIFY2(text.contains(word), qPrintable(word));
        QVERIFY(text.contains(u"final cu puncte"_s)); // no "fi" ligature in the text layer
        QVERIFY(text.contains(u"Pagina 2 / 6"_s));
        QVERIFY(text.contains(u"POPESCU ȘTEFANIA"_s));
        VERIDAN_TOOL_TEXT(meta, u"pdfinfo"_s, {path});
        QCOMPARE(infoField(meta, u"Title"_s), u"Galerie — ș ț"_s);
        QCOMPARE(infoField(meta, u"Author"_s), u"Secretariat Școală"_s);
        QCOMPARE(infoField(meta, u"Creator"_s), u"VERIDAN III"_s);
        QCOMPARE(infoField(meta, u"Pages"_s), u"6"_s);
        VERIDAN_TOOL_TEXT(fonts, u"pdffonts"_s, {path});
        QVERIFY(fonts.contains(u"Roboto"_s));
        QVERIFY(fonts.contains(u"Roboto-Bold"_s) || fonts.contains(u"Roboto Bold"_s));
    }

    void boldInTheRegularFace()
    {
        Document doc;
        doc.setFonts(Fonts::robotoRegularOnly());
        doc.addFlow().add(Column({Text(u"CARNET ELEV"_s).bold(), Text({Span(u"Elev: "_s), Span(u"Ana"_s).bold()})}));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"regular.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(doc.toPdf());
        file.close();
        VERIDAN_TOOL_TEXT(fonts, u"pdffonts"_s, {path});
        QVERIFY(fonts.contains(u"Roboto-Regular"_s));
        QVERIFY(!fonts.contains(u"Bold"_s));
        VERIDAN_TOOL_TEXT(text, u"pdftotext"_s, {path, u"-"_s});
        QVERIFY(text.contains(u"Elev: Ana"_s));
    }
};

QTEST_MAIN(TestPdfGallery)
#include "tst_pdf_gallery.moc"
