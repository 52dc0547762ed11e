/*
 * Builds one workbook with libxlsxwriter as a file in a temporary folder, then gives it back as
 * bytes or writes those bytes to the caller's path. A sheet handle passes a cell on in a fixed
 * order: the workbook must still be open, the position must be in range, the look is turned into a
 * shared library format, and the library's error code becomes a `DocumentError`. The handles share
 * the writer's state, so the writer has to outlive them. Saving closes the workbook, after which
 * neither the writer nor its handles accept more. On Unix other than macOS, a process-wide table
 * also keeps the files behind open zips alive until the close is done.
 */
#include "platform/docs/xlsx_writer.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariant>

#include <QMutex>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_limits.h"

using namespace Qt::StringLiterals;

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// libxlsxwriter and QuaZip both carry minizip, and QuaZip's copy exports the same function
// names with a changed meaning: its zipOpen() takes a QIODevice, not a file name. In one ELF
// process the first definition loaded wins, so libxlsxwriter's zipOpen(path) lands in
// QuaZip and crashes. This definition, in the program itself, comes first: it opens the path
// as a QFile and hands it to QuaZip's minizip, whose other functions libxlsxwriter then uses
// as the plain minizip calls they are. (Windows and macOS bind each library to its own.)
#include <zip.h>

namespace {

// Guards `openedZips()`, which writers on different threads share. As a function-local static it
// is created on first use, without depending on start-up order.
QMutex &openedZipsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Open zip files by decoded path. The table owns the `QFile` objects, and callers hold
// `openedZipsMutex()` for as long as they use the returned reference.
QHash<QString, QFile *> &openedZips()
{
    static QHash<QString, QFile *> files;
    return files;
}

// The QFile outlives zipClose(), which only closes it; the writer deletes it afterwards.
void releaseZipFile(const QString &path)
{
    QMutexLocker lock(&openedZipsMutex());
    // `take()` gives null for a path that was never opened, and deleting null does nothing, so a
    // close that failed before opening the zip is harmless here.
    delete openedZips().take(path);
}

} // namespace

// C linkage and default visibility let the dynamic linker match this symbol to libxlsxwriter's
// call by name. With a mangled or hidden name the call would go to a library's copy instead.
extern "C" __attribute__((visibility("default"))) zipFile zipOpen(voidpf pathname, int append)
{
    const QString path = QFile::decodeName(static_cast<const char *>(pathname));
    auto file = std::make_unique<QFile>(path);
    if (!file->open(append ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    // Until the zip is open the `unique_ptr` owns the file, so a failure here deletes it and the
    // null result tells the caller.
    zipFile zip = zipOpen2(file.get(), append, nullptr, nullptr);
    if (!zip)
        return nullptr;
    QMutexLocker lock(&openedZipsMutex());
    // Drops an earlier file registered under the same path, since `insert()` would overwrite the
    // pointer and leak it. From `release()` on, the table owns the new one.
    delete openedZips().take(path);
    openedZips().insert(path, file.release());
    return zip;
}
#else
namespace {
// Here libxlsxwriter uses its own `zipOpen()`, so there is no file to release; the empty function
// lets `finish()` stay the same on each platform.
void releaseZipFile(const QString &) {}
} // namespace
#endif

namespace platform {
namespace {

// Counted in `QString` units (UTF-16), on the text before `cellText()` escapes it.
constexpr int kMaxCellText = 32767;

lxw_worksheet *ws(void *sheet)
{
    return static_cast<lxw_worksheet *>(sheet);
}

lxw_color_t lxwColor(const QColor &color)
{
    // Drops the alpha byte, as the library takes plain RGB: 0xFF336699 becomes 0x336699.
    return static_cast<lxw_color_t>(color.rgb() & 0xFFFFFFu);
}

// Name for error messages, from zero-based indexes. Letters count in base 26 without a zero digit,
// hence the `c - 1`: column 27 starts with c = 28, gives B, then c = 1 gives A, so row 0 reads
// "AB1".
QString cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// A workbook reads "_x000D_" as a carriage return; text that holds such a sequence literally
// gets its underscore escaped as "_x005F_".
QByteArray cellText(const QString &text)
{
    if (!text.contains(u"_x"))
        return text.toUtf8();
    // The lookahead consumes only the underscore, so sequences that share one are both escaped:
    // "_x000D_x000A_" becomes "_x005F_x000D_x005F_x000A_".
    static const QRegularExpression escape(u"_(?=x[0-9A-Fa-f]{4}_)"_s);
    return QString(text).replace(escape, u"_x005F_"_s).toUtf8();
}

void checkCell(int row, int column)
{
    if (row < 0 || row >= kXlsxMaxRows || column < 0 || column >= kXlsxMaxColumns)
        throw DocumentError(u"Celula de pe rândul %1, coloana %2 este în afara foii de calcul."_s
                                .arg(row + 1)
                                .arg(column + 1));
}

void checkText(int row, int column, const QString &text)
{
    if (text.size() > kMaxCellText)
        throw DocumentError(u"Textul din celula %1 are peste %2 de caractere, cât încape într-o celulă."_s
                                .arg(cellName(row, column))
                                .arg(kMaxCellText));
}

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw DocumentError(u"Registrul de calcul nu a putut fi scris (%1)."_s.arg(
            QString::fromUtf8(lxw_strerror(error))));
}

// libxlsxwriter takes UTF-8 paths on Windows and native ones elsewhere.
QByteArray pathForC(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

} // namespace

// Found by argument lookup, so it lives beside XlsxFormat.
static size_t qHash(const XlsxFormat &f, size_t seed = 0)
{
    // Invalid colours hash as 0. A valid colour whose rgba is 0 then collides with them, which is
    // harmless because `operator==` still tells the two apart.
    return qHashMulti(seed, f.bold, f.italic, f.wrap, f.border, f.fill.isValid() ? f.fill.rgba() : 0u,
                      f.fontColor.isValid() ? f.fontColor.rgba() : 0u, f.fontSize,
                      static_cast<int>(f.alignment), f.numberFormat);
}

// State behind the writer and its sheets. A non-null `workbook` means it is still open; the
// pointers in `formats` and in the sheet handles belong to it and die with it.
struct XlsxWriter::Impl
{
    QTemporaryDir dir;
    QByteArray tmpDir;
    QString path;
    lxw_workbook *workbook = nullptr;
    QList<QString> names;
    QHash<XlsxFormat, lxw_format *> formats;

    // Returns one library format per distinct look, made on first use and then reused, so a
    // thousand cells in the same style share one. The plain look gives null, the library's
    // default. Call `requireOpen()` first, because after the close the cached pointers no longer
    // point to live formats.
    lxw_format *format(const XlsxFormat &f)
    {
        if (f == XlsxFormat{})
            return nullptr;
        if (lxw_format *found = formats.value(f))
            return found;
        lxw_format *made = workbook_add_format(workbook);
        if (f.bold)
            format_set_bold(made);
        if (f.italic)
            format_set_italic(made);
        if (f.wrap)
            format_set_text_wrap(made);
        if (f.border)
            format_set_border(made, LXW_BORDER_THIN);
        if (f.fill.isValid()) {
            format_set_pattern(made, LXW_PATTERN_SOLID);
            format_set_bg_color(made, lxwColor(f.fill));
        }
        if (f.fontColor.isValid())
            format_set_font_color(made, lxwColor(f.fontColor));
        if (f.fontSize > 0)
            format_set_font_size(made, f.fontSize);
        // Horizontal and vertical alignment are separate settings in the library, so the two
        // chains can each set one. Within a chain the first matching flag wins.
        if (f.alignment & Qt::AlignLeft)
            format_set_align(made, LXW_ALIGN_LEFT);
        else if (f.alignment & Qt::AlignHCenter)
            format_set_align(made, LXW_ALIGN_CENTER);
        else if (f.alignment & Qt::AlignRight)
            format_set_align(made, LXW_ALIGN_RIGHT);
        if (f.alignment & Qt::AlignTop)
            format_set_align(made, LXW_ALIGN_VERTICAL_TOP);
        else if (f.alignment & Qt::AlignVCenter)
            format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
        else if (f.alignment & Qt::AlignBottom)
            format_set_align(made, LXW_ALIGN_VERTICAL_BOTTOM);
        if (!f.numberFormat.isEmpty())
            format_set_num_format(made, f.numberFormat.toUtf8().constData());
        formats.insert(f, made);
        return made;
    }

    // Comes before each use of a sheet pointer or a cached format, both of which are freed when
    // the workbook closes.
    void requireOpen() const
    {
        if (!workbook)
            throw DocumentError(u"Registrul de calcul a fost deja salvat."_s);
    }

    // Closes the workbook into the temporary file.
    void finish()
    {
        requireOpen();
        // A workbook needs at least one sheet to be valid.
        if (names.isEmpty())
            addSheet(u"Foaie1"_s);
        lxw_error error = workbook_close(workbook);
        // `workbook_close()` frees the workbook even when it fails. The pointer is cleared and the
        // zip file released before `check()` may throw; otherwise the destructor would free the
        // workbook a second time.
        workbook = nullptr;
        releaseZipFile(path);
        check(error);
    }

    // Turns the wanted name into one Excel accepts. Cleaning comes first, then the fallback for an
    // empty result, then the cut to length, and last the search for a free name, which must see
    // the final form.
    lxw_worksheet *addSheet(const QString &wanted)
    {
        QString name = wanted.trimmed();
        for (QChar &c : name) {
            if (u"[]:*?/\\"_s.contains(c) || c.unicode() < 0x20)
                c = u'_';
        }
        // Excel also refuses a leading or trailing apostrophe.
        while (name.startsWith(u'\''))
            name.remove(0, 1);
        while (name.endsWith(u'\''))
            name.chop(1);
        // Numbered by position: an unnamed third sheet becomes "Foaie3".
        if (name.isEmpty())
            name = u"Foaie%1"_s.arg(names.size() + 1);
        name.truncate(31);
        QString unique = name;
        // Excel treats names that differ only in case as the same. The base is shortened to make
        // room for the suffix: a repeated 31-character name keeps 27 characters before " (2)".
        for (int n = 2; names.contains(unique, Qt::CaseInsensitive); ++n) {
            const QString suffix = u" (%1)"_s.arg(n);
            unique = name.left(31 - suffix.size()) + suffix;
        }
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, unique.toUtf8().constData());
        if (!sheet)
            throw DocumentError(u"Foaia „%1” nu a putut fi adăugată în registrul de calcul."_s.arg(unique));
        // Text that looks like a number (a CNP) is text on purpose: no green warning triangles.
        worksheet_ignore_errors(sheet, LXW_IGNORE_NUMBER_STORED_AS_TEXT, "A1:XFD1048576");
        names.append(unique);
        return sheet;
    }
};

// A throw here skips the destructor, but both throws happen while `workbook` is null, so only the
// temporary folder is left, and `Impl` removes it.
XlsxWriter::XlsxWriter() : d(std::make_unique<Impl>())
{
    if (!d->dir.isValid())
        throw DocumentError(u"Nu s-a putut crea un dosar temporar pentru registrul de calcul."_s);
    d->tmpDir = pathForC(d->dir.path());
    d->path = d->dir.filePath(u"registru.xlsx"_s);
    lxw_workbook_options options{};
    options.tmpdir = d->tmpDir.data();
    d->workbook = workbook_new_opt(pathForC(d->path).constData(), &options);
    if (!d->workbook)
        throw DocumentError(u"Registrul de calcul nu a putut fi creat."_s);
}

XlsxWriter::~XlsxWriter()
{
    // Still set only if the workbook was never closed; it is then freed without writing a file,
    // before `Impl` deletes the temporary folder.
    if (d->workbook)
        lxw_workbook_free(d->workbook);
}

XlsxSheet XlsxWriter::addSheet(const QString &name)
{
    d->requireOpen();
    return XlsxSheet(this, d->addSheet(name));
}

// An index outside the list gives an empty string.
QString XlsxWriter::sheetName(int index) const
{
    return d->names.value(index);
}

// `QSaveFile` replaces the target only at `commit()`, so a failed write leaves an existing file as
// it was. The workbook is already closed by then, so a failed save cannot be repeated on the same
// writer.
void XlsxWriter::save(const QString &path)
{
    const QByteArray bytes = toBytes();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw DocumentError(u"Fișierul „%1” nu a putut fi salvat: %2"_s.arg(QDir::toNativeSeparators(path),
                                                                          out.errorString()));
}

QByteArray XlsxWriter::toBytes()
{
    d->finish();
    QFile file(d->path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(u"Registrul de calcul scris nu a putut fi citit înapoi."_s);
    return file.readAll();
}

void XlsxSheet::writeText(int row, int column, const QString &text, const XlsxFormat &format)
{
    m_writer->d->requireOpen();
    checkCell(row, column);
    checkText(row, column, text);
    lxw_format *f = m_writer->d->format(format);
    // Empty text is stored as a blank cell, so it keeps a format but leaves nothing behind in the
    // plain style.
    if (text.isEmpty()) {
        check(worksheet_write_blank(ws(m_sheet), row, static_cast<lxw_col_t>(column), f));
        return;
    }
    check(worksheet_write_string(ws(m_sheet), row, static_cast<lxw_col_t>(column), cellText(text).constData(), f));
}

void XlsxSheet::writeInteger(int row, int column, qint64 value, const XlsxFormat &format)
{
    // Cells hold numbers as doubles, so whole numbers are exact up to 2^53 in size.
    writeReal(row, column, static_cast<double>(value), format);
}

void XlsxSheet::writeReal(int row, int column, double value, const XlsxFormat &format)
{
    m_writer->d->requireOpen();
    checkCell(row, column);
    check(worksheet_write_number(ws(m_sheet), row, static_cast<lxw_col_t>(column), value,
                                 m_writer->d->format(format)));
}

void XlsxSheet::writeDate(int row, int column, QDate date, const XlsxFormat &format)
{
    // Handled before the range test, and `writeEmpty()` makes the open and position checks itself.
    if (!date.isValid()) {
        writeEmpty(row, column, format);
        return;
    }
    m_writer->d->requireOpen();
    checkCell(row, column);
    // Before 1900 a workbook has no day number; past 9999 it shows hashes.
    if (date < QDate(1900, 1, 1) || date > QDate(9999, 12, 31))
        throw DocumentError(u"Data %1 din celula %2 nu poate fi scrisă într-un registru de calcul."_s.arg(
            date.toString(u"dd.MM.yyyy"_s), cellName(row, column)));
    // Works on a copy so the caller's format stays untouched. Without a date number format the
    // cell would show the bare day count, such as 61 for 1 March 1900.
    XlsxFormat dated = format;
    if (dated.numberFormat.isEmpty())
        dated.numberFormat = u"dd.mm.yyyy"_s;
    // libxlsxwriter counts in the 1900 system, leap-day error included, as Excel does.
    lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
    check(worksheet_write_datetime(ws(m_sheet), row, static_cast<lxw_col_t>(column), &day,
                                   m_writer->d->format(dated)));
}

void XlsxSheet::writeEmpty(int row, int column, const XlsxFormat &format)
{
    m_writer->d->requireOpen();
    checkCell(row, column);
    // Without a format libxlsxwriter leaves the cell out, which is what empty means.
    check(worksheet_write_blank(ws(m_sheet), row, static_cast<lxw_col_t>(column), m_writer->d->format(format)));
}

// Types without a case, `QDateTime` and `QTime` among them, end up as text rather than as date
// cells.
void XlsxSheet::write(int row, int column, const QVariant &value, const XlsxFormat &format)
{
    if (value.isNull() || !value.isValid()) {
        writeEmpty(row, column, format);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        writeInteger(row, column, value.toLongLong(), format);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writeReal(row, column, value.toDouble(), format);
        return;
    case QMetaType::QDate:
        writeDate(row, column, value.toDate(), format);
        return;
    case QMetaType::Bool:
        // Booleans have no method of their own, so the checks the other writers make are repeated
        // here.
        m_writer->d->requireOpen();
        checkCell(row, column);
        check(worksheet_write_boolean(ws(m_sheet), row, static_cast<lxw_col_t>(column), value.toBool(),
                                      m_writer->d->format(format)));
        return;
    default:
        writeText(row, column, value.toString(), format);
    }
}

void XlsxSheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
                      const XlsxFormat &format)
{
    m_writer->d->requireOpen();
    // With both corners inside the sheet and in order, the whole range is inside too.
    checkCell(firstRow, firstColumn);
    checkCell(lastRow, lastColumn);
    if (lastRow < firstRow || lastColumn < firstColumn)
        throw DocumentError(u"Zona de celule unite %1:%2 nu este validă."_s.arg(cellName(firstRow, firstColumn),
                                                                                 cellName(lastRow, lastColumn)));
    checkText(firstRow, firstColumn, text);
    // The library refuses to merge a single cell, so that case becomes an ordinary text cell.
    if (firstRow == lastRow && firstColumn == lastColumn) {
        writeText(firstRow, firstColumn, text, format);
        return;
    }
    check(worksheet_merge_range(ws(m_sheet), firstRow, static_cast<lxw_col_t>(firstColumn), lastRow,
                                static_cast<lxw_col_t>(lastColumn), cellText(text).constData(),
                                m_writer->d->format(format)));
}

void XlsxSheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    m_writer->d->requireOpen();
    // Row 0 is in range, so `checkCell()` tests only the column here. Both ends are included in
    // the range.
    checkCell(0, firstColumn);
    checkCell(0, lastColumn);
    check(worksheet_set_column(ws(m_sheet), static_cast<lxw_col_t>(firstColumn), static_cast<lxw_col_t>(lastColumn),
                               width, nullptr));
}

void XlsxSheet::freezeRows(int rows)
{
    m_writer->d->requireOpen();
    // Zero or less leaves the sheet unfrozen. The upper limit keeps at least one row below the
    // split.
    if (rows > 0)
        worksheet_freeze_panes(ws(m_sheet), static_cast<lxw_row_t>(qMin(rows, kXlsxMaxRows - 1)), 0);
}

} // namespace platform
