#include "demo_server/handlers/xlsx_demo.h"

using namespace Qt::StringLiterals;

namespace demo {
namespace {

quint32 crcDemo(const QByteArray &date)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : date) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void scrieDemo(QByteArray &out, quint32 v, int octeti)
{
    for (int k = 0; k < octeti; ++k)
        out.append(char((v >> (8 * k)) & 0xFF));
}

QString xmlDemo(QString t)
{
    return t.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s).replace(u'"', u"&quot;"_s);
}

} // namespace

QByteArray zipDemo(const QList<std::pair<QString, QByteArray>> &intrari)
{
    QByteArray out;
    QByteArray central;
    for (const auto &[nume, date] : intrari) {
        const QByteArray n = nume.toUtf8();
        const quint32 crc = crcDemo(date);
        const quint32 offset = quint32(out.size());
        const auto antet = [&](QByteArray &b, bool centralDir) {
            scrieDemo(b, centralDir ? 0x02014b50u : 0x04034b50u, 4);
            if (centralDir)
                scrieDemo(b, 20, 2);
            scrieDemo(b, 20, 2);      // version needed
            scrieDemo(b, 0x0800, 2);  // UTF-8 names
            scrieDemo(b, 0, 2);       // stored
            scrieDemo(b, 0, 4);       // time and date
            scrieDemo(b, crc, 4);
            scrieDemo(b, quint32(date.size()), 4);
            scrieDemo(b, quint32(date.size()), 4);
            scrieDemo(b, quint32(n.size()), 2);
            scrieDemo(b, 0, 2);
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
    const quint32 start = quint32(out.size());
    out.append(central);
    scrieDemo(out, 0x06054b50u, 4);
    scrieDemo(out, 0, 4);
    scrieDemo(out, quint32(intrari.size()), 2);
    scrieDemo(out, quint32(intrari.size()), 2);
    scrieDemo(out, quint32(central.size()), 4);
    scrieDemo(out, start, 4);
    scrieDemo(out, 0, 2);
    return out;
}

QByteArray xlsxRanduri(const QList<QStringList> &randuri)
{
    QString foaie = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"_s;
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        foaie += u"<row r=\""_s + QString::number(i + 1) + u"\">"_s;
        for (const QString &c : randuri.at(i))
            foaie += u"<c t=\"inlineStr\"><is><t>"_s + xmlDemo(c) + u"</t></is></c>"_s;
        foaie += u"</row>"_s;
    }
    foaie += u"</sheetData></worksheet>"_s;
    const QByteArray tipuri =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Date\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray wbRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "</Relationships>";
    return zipDemo({{u"[Content_Types].xml"_s, tipuri},
                   {u"_rels/.rels"_s, rels},
                   {u"xl/workbook.xml"_s, workbook},
                   {u"xl/_rels/workbook.xml.rels"_s, wbRels},
                   {u"xl/worksheets/sheet1.xml"_s, foaie.toUtf8()}});
}

const QByteArray kTipXlsxDemo = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

} // namespace demo
