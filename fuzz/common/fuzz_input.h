// Shared by the fuzz targets: splitting an input into parts and packing parts into the
// packages the readers expect. Random bytes rarely survive ZIP's checksums, so most targets
// take an input whose first byte is even as text parts packed into a well-formed package,
// which reaches the XML and the rules behind the archive.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/docs/zip_archive.h"

namespace fuzz_input {

using namespace Qt::StringLiterals;

// The input without its first byte, and whether that byte asks for the input as a whole file.
struct Input
{
    bool wholeFile = false;
    quint8 mode = 0; // the first byte, for targets that pick more than one path
    QByteArray rest;
};

inline Input split(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    return {(data[0] & 1) != 0, data[0],
            QByteArray(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1))};
}

// `count` parts of `text` separated by lines "--"; missing parts are empty.
inline QList<QByteArray> parts(const QByteArray &text, int count)
{
    QList<QByteArray> sections{QByteArray()};
    for (const QByteArray &line : text.split('\n')) {
        if (line == "--" && sections.size() < count)
            sections.append(QByteArray());
        else
            sections.last() += line + '\n';
    }
    while (sections.size() < count)
        sections.append(QByteArray());
    return sections;
}

// A workbook of one sheet "F" from a sheet's XML, the shared strings and the styles.
inline QByteArray workbook(const QByteArray &sheet, const QByteArray &sharedStrings, const QByteArray &styles)
{
    platform::ZipWriter zip;
    zip.add(u"_rels/.rels"_s,
            "<Relationships><Relationship Id=\"r1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
    zip.add(u"xl/workbook.xml"_s,
            "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"F\" r:id=\"r1\"/></sheets></workbook>");
    zip.add(u"xl/_rels/workbook.xml.rels"_s,
            "<Relationships><Relationship Id=\"r1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>");
    zip.add(u"xl/worksheets/sheet1.xml"_s, sheet);
    zip.add(u"xl/sharedStrings.xml"_s, sharedStrings);
    zip.add(u"xl/styles.xml"_s, styles);
    return zip.finish();
}

// The input as a workbook: the whole file, or its three parts packed.
inline QByteArray workbookFrom(const Input &input)
{
    if (input.wholeFile)
        return input.rest;
    const QList<QByteArray> p = parts(input.rest, 3);
    return workbook(p[0], p[1], p[2]);
}

// Stops the process on a broken invariant, so that libFuzzer keeps the input.
inline void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace fuzz_input
