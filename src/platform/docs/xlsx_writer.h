#pragma once

#include <QColor>
#include <QString>

#include <memory>

class QByteArray;
class QDate;
class QVariant;

namespace platform {

// How a written cell looks. The default is the workbook's plain style.
struct XlsxFormat
{
    bool bold = false;
    bool italic = false;
    bool wrap = false;
    bool border = false;          // thin border on all four sides
    QColor fill;                  // invalid: no fill
    QColor fontColor;             // invalid: automatic
    double fontSize = 0;          // 0: the workbook's default size
    Qt::Alignment alignment = {}; // horizontal and vertical flags
    QString numberFormat;         // e.g. "0.00"; empty: General

    bool operator==(const XlsxFormat &) const = default;
};

class XlsxWriter;

// One sheet of an `XlsxWriter`. Rows and columns count from 0. Every write throws a
// `DocumentError` when the cell is outside the sheet, the text does not fit in a cell or the
// date lies outside what a workbook counts (1 January 1900 to 31 December 9999).
class XlsxSheet
{
public:
    // Text stays text, even when it looks like a number (a CNP, a phone number, "007").
    void writeText(int row, int column, const QString &text, const XlsxFormat &format = {});
    void writeInteger(int row, int column, qint64 value, const XlsxFormat &format = {});
    void writeReal(int row, int column, double value, const XlsxFormat &format = {});
    // A date cell: a day count shown through the format's number format, "dd.mm.yyyy" when it
    // names none, so that it sorts and counts as a date. An invalid date is an empty cell.
    void writeDate(int row, int column, QDate date, const XlsxFormat &format = {});
    // An empty cell; with a format it still carries its fill and borders.
    void writeEmpty(int row, int column, const XlsxFormat &format = {});
    // Dispatches on the value's type: strings as text, integers, reals, booleans, dates,
    // null or invalid as empty, anything else as its text.
    void write(int row, int column, const QVariant &value, const XlsxFormat &format = {});

    // Merges the range and writes the text into its first cell.
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
               const XlsxFormat &format = {});
    // Width in characters of the default font, as Excel counts it.
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    // Keeps the first `rows` rows in view while scrolling.
    void freezeRows(int rows);

private:
    friend class XlsxWriter;
    XlsxSheet(XlsxWriter *writer, void *sheet) : m_writer(writer), m_sheet(sheet) {}
    XlsxWriter *m_writer;
    void *m_sheet;
};

// Writes one .xlsx workbook. Add the sheets in order, fill them, then save once.
class XlsxWriter final
{
public:
    XlsxWriter();
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // Characters Excel refuses in a sheet name become "_", names are cut to 31 characters and
    // a repeated name gets " (2)", " (3)"... The name actually used is `sheetName(index)`.
    XlsxSheet addSheet(const QString &name);
    QString sheetName(int index) const;

    // Both finish the workbook; the writer accepts no more cells afterwards.
    void save(const QString &path);
    QByteArray toBytes();

private:
    friend class XlsxSheet;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
