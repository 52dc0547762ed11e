#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QByteArray;
class QDate;
class QDateTime;
class QTime;
class QVariant;

namespace platform {

enum class XlsxCellType : quint8 { Empty, Text, Integer, Real, Boolean, Date, Time, DateTime };

// One cell as the workbook holds it. Dates and times are numbers whose style has a date or
// time format; the reader tells them apart and keeps the number as a serial day count.
struct XlsxCell
{
    XlsxCellType type = XlsxCellType::Empty;
    bool bold = false;
    QRgb fill = 0;     // 0xFFRRGGBB, 0 when the cell has no fill
    double number = 0; // numbers; booleans as 0 or 1; dates as days since 1899-12-30
    QString text;      // text cells (rich text flattened)
    bool italic = false; // last, so the positional forms above keep their meaning
    // A number written with a point or an exponent ("9.0", "5.0811E12"): whole ones still read
    // as integers, and the imports that must tell a real apart look here.
    bool scrisReal = false;

    bool isEmpty() const { return type == XlsxCellType::Empty; }
    bool isNumber() const { return type == XlsxCellType::Integer || type == XlsxCellType::Real; }
    // What a person reads in the cell: the text, an integer's digits, a real in its shortest
    // form ("0.1"), "ADEVĂRAT"/"FALS", dates as dd.MM.yyyy, times as HH:mm (HH:mm:ss with seconds).
    QString toString() const;
    qint64 toInteger() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const; // a wall-clock time with no zone, carried as UTC
    // QString, qint64, double, bool, QDate, QTime or QDateTime; invalid when empty.
    QVariant toVariant() const;
};

// Rows and columns count from 0 and are inclusive.
struct XlsxRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool operator==(const XlsxRange &) const = default;
};

struct XlsxSheetData
{
    QString name;
    QList<QList<XlsxCell>> rows; // rows[r][c]; rows and cells past the last filled one are absent
    QList<XlsxRange> merged;

    // An empty cell when (row, column) lies outside what the sheet holds.
    const XlsxCell &cell(int row, int column) const;
};

// What one workbook may make the reader hold. A small file can unpack to far more (a styled
// cell at the last column of every row, one huge value); past a limit the reader stops with a
// `DocumentError` that says which.
struct XlsxBudget
{
    qint64 partBytes = 256LL * 1024 * 1024; // one part (a sheet, the shared strings), unpacked
    qint64 cells = 2'000'000;               // cells `readSheet` holds, the empty ones before a filled one included
    qint64 valueLength = 32767;             // characters of one value, Excel's own limit for a cell
    qint64 sharedStrings = 1'000'000;       // entries of the shared-string table (an empty one costs memory too)
};

// Reads .xlsx workbooks, streaming each sheet's XML, so large sheets never sit in memory as
// text. Every failure (not a workbook, damaged, password protected) is a `DocumentError`
// with a message for the user.
class XlsxReader final
{
public:
    // `row` holds the cells from column 0 up to the row's last filled cell. Return false to stop.
    using RowVisitor = std::function<bool(int rowIndex, const QList<XlsxCell> &row)>;

    static XlsxReader fromFile(const QString &path, XlsxBudget budget = {});
    static XlsxReader fromBytes(const QByteArray &bytes, XlsxBudget budget = {});
    XlsxReader(XlsxReader &&) noexcept;
    XlsxReader &operator=(XlsxReader &&) noexcept;
    ~XlsxReader();

    // In the workbook's order, hidden sheets included.
    QStringList sheetNames() const;
    bool uses1904DateSystem() const;

    // The sheet by name (exact, then ignoring case); an empty name means the first sheet.
    XlsxSheetData readSheet(const QString &name = {}) const;
    // Streams the sheet's rows in file order and returns its merged ranges (read after the
    // rows, so only when the visitor did not stop early).
    QList<XlsxRange> forEachRow(const QString &name, const RowVisitor &visit) const;

private:
    struct Impl;
    explicit XlsxReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
