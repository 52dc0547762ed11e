/*
 * Builds an .xlsx workbook in memory: a table's columns and records become rows of JSON values,
 * the rows become the sheet's XML, and the XML parts are packed into a zip. The heading, the
 * record cells and the set of decimal columns all follow the order of the same column list, so a
 * column's number means the same in each. Nothing is kept between calls.
 */
#include "demo_server/handlers/xlsx_demo.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace demo {
namespace {

// The CRC-32 that zip readers check, worked out bit by bit without a table: it starts from all
// ones and is inverted at the end, so empty data gives 0.
quint32 crcDemo(const QByteArray &date)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : date) {
        crc ^= quint8(c);
        // The mask 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the lowest `octeti` bytes of `v`, least significant first as zip wants, whatever the
// machine's byte order: 0x0800 in two bytes is 00 08. The value must fit, as higher bytes are
// dropped.
void scrieDemo(QByteArray &out, quint32 v, int octeti)
{
    for (int k = 0; k < octeti; ++k)
        out.append(char((v >> (8 * k)) & 0xFF));
}

QString xmlDemo(QString t)
{
    // The ampersand goes first: done later, it would escape the "&" of a fresh "&lt;" again and
    // the cell would show "&lt;" instead of "<".
    return t.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s).replace(u'"', u"&quot;"_s);
}

QString textDemo(const QString &text)
{
    // An inline string keeps the text in the cell itself, so the package needs no shared strings
    // part.
    return u"<c t=\"inlineStr\"><is><t>"_s + xmlDemo(text) + u"</t></is></c>"_s;
}

// A typed cell of the sheet; `s` is its style's index in the styles part below.
QString celulaDemo(const QJsonValue &v, bool zecimale)
{
    if (v.isDouble()) {
        const double n = v.toDouble();
        // 5.0 counts as whole and takes style 1, 5.25 takes style 2; in a decimal column 5 takes
        // style 2 as well.
        const bool intreg = !zecimale && n == double(qint64(n));
        // Fifteen digits: sums of amounts keep no binary noise (9259334.180000002) in the cell.
        return u"<c s=\""_s + (intreg ? u"1"_s : u"2"_s) + u"\"><v>"_s + QString::number(n, 'g', 15) + u"</v></c>"_s;
    }
    if (!v.isString())
        return u"<c/>"_s; // a figure left to be typed: an empty cell, not an empty text
    const QString text = v.toString();
    // The length is tested first so that a longer text which merely begins with a day stays text.
    // A ten-character text that is no real day, such as "2024-13-40", stays text too.
    const QDate zi = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    // A sheet keeps a day as a count of days, and only the style shows it as a date. Counting from
    // 1899-12-30 agrees with Excel from March 1900 on: 1900-03-01 gives 61.
    if (zi.isValid())
        return u"<c s=\"3\"><v>"_s + QString::number(QDate(1899, 12, 30).daysTo(zi)) + u"</v></c>"_s;
    return textDemo(text);
}

} // namespace

// The cells carry no reference of their own, so a reader places them by their order in the row.
// That is why each value must yield a cell, even an empty one: a skipped null would move the rest
// of the row to the left.
QByteArray xlsxCelule(const QList<QJsonArray> &randuri, const QSet<int> &cuZecimale)
{
    QString foaie = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"_s;
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        foaie += u"<row r=\""_s + QString::number(i + 1) + u"\">"_s;
        for (qsizetype c = 0; c < randuri.at(i).size(); ++c)
            foaie += celulaDemo(randuri.at(i).at(c), cuZecimale.contains(int(c)));
        foaie += u"</row>"_s;
    }
    foaie += u"</sheetData></worksheet>"_s;
    // Gives each part's content type. The Override names are the zip's entry names with a leading
    // slash, so a renamed part must change here, in the relationships and in the list given to
    // zipDemo.
    const QByteArray tipuri =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "</Types>";
    // A reader starts here to find the workbook, then follows the workbook's own relationships to
    // the sheet and the styles.
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Date\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    // The rId1 here is the one that the workbook's <sheet> names, and the targets are relative to
    // the xl folder.
    const QByteArray wbRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "</Relationships>";
    // Styles 1 and 2: whole and decimal numbers; 3: a day.
    const QByteArray stiluri =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/></numFmts>"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>";
    return zipDemo({{u"[Content_Types].xml"_s, tipuri},
                   {u"_rels/.rels"_s, rels},
                   {u"xl/workbook.xml"_s, workbook},
                   {u"xl/_rels/workbook.xml.rels"_s, wbRels},
                   {u"xl/worksheets/sheet1.xml"_s, foaie.toUtf8()},
                   {u"xl/styles.xml"_s, stiluri}});
}


// Writes each entry's header and data in turn, gathers the central directory beside them and
// appends it at the end with the closing record. An empty list gives just that 22-byte record.
QByteArray zipDemo(const QList<std::pair<QString, QByteArray>> &intrari)
{
    QByteArray out;
    QByteArray central;
    for (const auto &[nume, date] : intrari) {
        const QByteArray n = nume.toUtf8();
        const quint32 crc = crcDemo(date);
        // Taken before the header is appended, because the central record must point at the start
        // of the entry's local header; the first entry has 0.
        const quint32 offset = quint32(out.size());
        // The local and the central header share most of their fields in the same order, so one
        // function writes both and the flag adds what only the central one has.
        const auto antet = [&](QByteArray &b, bool centralDir) {
            scrieDemo(b, centralDir ? 0x02014b50u : 0x04034b50u, 4);
            if (centralDir)
                scrieDemo(b, 20, 2);
            scrieDemo(b, 20, 2);      // version needed
            scrieDemo(b, 0x0800, 2);  // UTF-8 names
            scrieDemo(b, 0, 2);       // stored
            scrieDemo(b, 0, 4);       // time and date
            scrieDemo(b, crc, 4);
            // The compressed and the full size, equal because the data is stored as it is.
            scrieDemo(b, quint32(date.size()), 4);
            scrieDemo(b, quint32(date.size()), 4);
            scrieDemo(b, quint32(n.size()), 2);
            scrieDemo(b, 0, 2);
            // Only in the central record: comment length, disk number, internal and external
            // attributes, then the local header's offset.
            if (centralDir) {
                scrieDemo(b, 0, 2);
                scrieDemo(b, 0, 2);
                scrieDemo(b, 0, 2);
                scrieDemo(b, 0, 4);
                scrieDemo(b, offset, 4);
            }
            b.append(n);
        };
        antet(out, false);
        out.append(date);
        antet(central, true);
    }
    // Must be read before the directory is appended: the closing record tells where the directory
    // begins.
    const quint32 start = quint32(out.size());
    out.append(central);
    // The closing record: disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and no comment.
    scrieDemo(out, 0x06054b50u, 4);
    scrieDemo(out, 0, 4);
    scrieDemo(out, quint32(intrari.size()), 2);
    scrieDemo(out, quint32(intrari.size()), 2);
    scrieDemo(out, quint32(central.size()), 4);
    scrieDemo(out, start, 4);
    scrieDemo(out, 0, 2);
    return out;
}

// The numbers count from 0 in the order of `coloane`, the way xlsxCelule counts the cells of a
// row.
QSet<int> coloaneCuZecimale(const QJsonArray &coloane)
{
    QSet<int> nr;
    for (qsizetype c = 0; c < coloane.size(); ++c)
        if (coloane.at(c).toObject().value(u"tip"_s).toString() == u"nr")
            nr.insert(int(c));
    return nr;
}

QList<QJsonArray> randuriTabel(const QJsonArray &coloane, const QJsonArray &inregistrari)
{
    QJsonArray cap;
    for (const QJsonValue &c : coloane)
        cap.append(c.toObject().value(u"t"_s).toString());
    QList<QJsonArray> randuri{cap};
    // A record without a column's key still gets a null in that place, so each row is as wide as
    // the heading. No records leave the heading alone.
    for (const QJsonValue &v : inregistrari) {
        QJsonArray rand;
        for (const QJsonValue &c : coloane)
            rand.append(v.toObject().value(c.toObject().value(u"k"_s).toString()));
        randuri.append(rand);
    }
    return randuri;
}

const QByteArray kTipXlsxDemo = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

} // namespace demo
