/*
 * Opens .xlsx workbooks and turns a sheet's XML into typed cells. Opening follows the package's
 * relationship files to the workbook, then loads the theme, shared strings and styles, because
 * cells point to strings and styles by index and fills can point to theme colours. Sheets are
 * parsed only on request: rows go one at a time to a visitor, and readSheet is the visitor that
 * gathers them in memory under a cell budget. Small parts go through QXmlStreamReader, while
 * shared strings and sheets go through expat with inflating in a second thread. Damaged, encrypted
 * or oversized content ends in a DocumentError. The parts share one ZIP handle, so one is read at
 * a time.
 */
#include "platform/docs/xlsx_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QVariant>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <cmath>
#include <exception>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/docs/document_error.h"
#include "platform/docs/xlsx_limits.h"

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// Serials count days, so multiplying by this gives the whole milliseconds that the date helpers
// work in.
constexpr qint64 kMsPerDay = 86400000;
// Serial 2958466 is 10000-01-01, past the last day a workbook can show.
constexpr double kMaxSerial = 2958466;

const QString &notWorkbookMessage()
{
    static const QString message = u"Fișierul nu este un registru de calcul .xlsx valid."_s;
    return message;
}

// Groups digits the Romanian way for the messages below: 1048576 reads "1.048.576".
QString xlsxNumber(qint64 n)
{
    return QLocale(QLocale::Romanian, QLocale::Romania).toString(n);
}

// Marked noreturn, like the other fail helpers, so callers such as openPart can end a branch with
// the call alone.
[[noreturn]] void failPartTooBig(const XlsxBudget &budget)
{
    constexpr qint64 mb = 1024 * 1024;
    // Whole units, rounded down: a limit of 1572864 bytes shows as "1 MB" and one of 524288 as
    // "512 KB".
    const QString marime = budget.partBytes >= mb ? xlsxNumber(budget.partBytes / mb) + u" MB"_s
                                                  : xlsxNumber(budget.partBytes / 1024) + u" KB"_s;
    throw DocumentError(u"Registrul de calcul este prea mare pentru a fi citit: o parte a lui are peste %1 "
                        u"după dezarhivare."_s.arg(marime));
}

[[noreturn]] void failTooManyCells(const QString &sheet, const XlsxBudget &budget)
{
    throw DocumentError(u"Foaia „%1” are prea multe celule pentru a fi citită (peste %2). Ștergeți rândurile și "
                        u"coloanele goale de după date sau împărțiți foaia și încercați din nou."_s
                            .arg(sheet, xlsxNumber(budget.cells)));
}

[[noreturn]] void failTooManySharedStrings(const XlsxBudget &budget)
{
    throw DocumentError(u"Registrul de calcul are prea multe texte distincte pentru a fi citit (peste %1). "
                        u"Împărțiți-l în mai multe fișiere și încercați din nou."_s
                            .arg(xlsxNumber(budget.sharedStrings)));
}

// A value exactly at the limit passes. The length is in UTF-16 units; the byte path may pass a
// byte count instead, because for ASCII the two are equal.
void checkValueLength(qsizetype length, const XlsxBudget &budget)
{
    if (length > budget.valueLength)
        throw DocumentError(u"Registrul de calcul conține o valoare prea lungă (peste %1 de caractere) și nu poate "
                            u"fi citit."_s.arg(xlsxNumber(budget.valueLength)));
}

void checkValue(const QString &value, const XlsxBudget &budget)
{
    checkValueLength(value.size(), budget);
}

[[noreturn]] void failDamaged()
{
    throw DocumentError(u"Registrul de calcul este deteriorat și nu poate fi citit."_s);
}

// What a number format makes of a stored number. The sheet keeps dates and times as plain numbers,
// so the style alone tells them apart from quantities.
enum class NumberKind : quint8 { Number, Date, Time, DateTime };

// One cell format resolved to what a cell needs. The list of these is indexed by the cell's "s"
// attribute, so its order must be that of the file.
struct CellStyle
{
    NumberKind kind = NumberKind::Number;
    bool bold = false;
    bool italic = false;
    // 0 means no fill. Real colours pass through opaque(), so a black fill is 0xFF000000 and
    // cannot be mistaken for none.
    QRgb fill = 0;
};

// Formats known by number alone, which a workbook need not describe. Id 14 gives Date, 22 DateTime
// and 46 Time, while 9 stays a Number. readStyles asks here only when the workbook does not define
// the id itself.
NumberKind builtInKind(int id)
{
    if (id >= 14 && id <= 17)
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    if (id == 22)
        return NumberKind::DateTime;
    return NumberKind::Number;
}

// Reads a custom number format the way Excel decides whether it shows a date or a time:
// d, y (and m on its own) are date parts, h, s and AM/PM time parts; quoted text, escaped
// characters, colours and locale tags do not count, but [h], [mm], [ss] are elapsed time.
NumberKind customKind(QStringView code)
{
    if (code.compare(u"General", Qt::CaseInsensitive) == 0)
        return NumberKind::Number;
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u';')
            break; // the first section decides
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote ends the scan, and the parts found before it decide.
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three take the next character as their argument: a literal, a space of its
            // width, or a fill character. Skipping it keeps the d of "0\d" from counting as a day.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QStringView inside = code.mid(i + 1, end - i - 1);
            // Starts false for "[]", otherwise stays true only while each character is h, m or s.
            // So "[hh]" marks a time and "[Red]" does not, despite its d.
            bool elapsed = !inside.isEmpty();
            for (QChar e : inside)
                elapsed = elapsed && (e.toLower() == u'h' || e.toLower() == u'm' || e.toLower() == u's');
            time = time || elapsed;
            i = end;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'a' && (code.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)
                                 || code.mid(i).startsWith(u"a/p", Qt::CaseInsensitive))) {
            time = true;
            // With the loop's own step this passes the whole of "a/p". For "am/pm" the last m is
            // still seen, but time is already set, so it cannot become a month.
            i += 2;
        }
    }
    // m beside h or s is minutes; on its own ("mmm yyyy", "mmmm") it is a month.
    date = date || (month && !time);
    // Traced: "dd.mm.yyyy hh:mm" sets both flags and gives DateTime; "mm:ss" gives Time, because s
    // made the m minutes; "mmm yyyy" gives Date; "0.00" sets neither and stays a Number.
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    return time ? NumberKind::Time : NumberKind::Number;
}

// The 64 colours of the legacy indexed palette.
constexpr QRgb kIndexedColours[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Drops whatever alpha the file wrote and sets it to full, which keeps 0 free to mean "no colour".
QRgb opaque(QRgb rgb)
{
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

// Excel's tint: towards black when negative, towards white when positive, in HSL lightness.
QRgb applyTint(QRgb rgb, double tint)
{
    // NaN and infinity are turned away before the clamp, since std::clamp cannot bring a NaN into
    // range and it would spread into the lightness.
    if (tint == 0 || !std::isfinite(tint))
        return rgb;
    tint = std::clamp(tint, -1.0, 1.0);
    QColor colour = QColor::fromRgb(rgb).toHsl();
    double lightness = colour.lightnessF();
    // Lightness 0.8 with tint -0.25 becomes 0.8 * 0.75 = 0.6; with tint 0.4 it becomes 0.8 * 0.6 +
    // 0.4 = 0.88.
    lightness = tint < 0 ? lightness * (1 + tint) : lightness * (1 - tint) + tint;
    colour.setHslF(colour.hslHueF(), colour.hslSaturationF(), std::clamp(lightness, 0.0, 1.0));
    return opaque(colour.rgb());
}

// A null view is an absent attribute and counts as true, because a bare <b/> means bold. Where
// absence means false, the caller must test for null first, as readWorkbook does for date1904.
bool isTrue(QStringView value)
{
    return value.isNull() || value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Excel writes characters XML cannot carry as _xHHHH_.
QString decodeEscapes(QString text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The escape is seven characters long, so i + 6 must still be inside the text; it is the
        // closing underscore.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                // One UTF-16 unit is added at a time, so a surrogate pair written as two escapes
                // joins up again. Scanning goes on after the escape: "_x005F_x000D_" yields the
                // literal text "_x000D_", not a carriage return. Decoding the same text twice
                // would therefore change it.
                out.append(QChar(static_cast<char16_t>(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// These overloads for QChar and char let parseReference be written once for both kinds of text.
char16_t referenceUpper(QChar c)
{
    return c.toUpper().unicode();
}

char16_t referenceUpper(char c)
{
    return static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c));
}

char16_t referenceUnit(QChar c)
{
    return c.unicode();
}

char16_t referenceUnit(char c)
{
    return static_cast<unsigned char>(c);
}

// "BC12" into column 54, row 11; false when it is not a cell reference inside the sheet.
// Read from UTF-16 or from ASCII bytes alike.
template<typename View>
bool parseReference(View ref, int &row, int &column)
{
    qsizetype i = 0;
    int c = 0;
    const qsizetype size = static_cast<qsizetype>(ref.size());
    for (; i < size; ++i) {
        const char16_t ch = referenceUpper(ref[i]);
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
        // Letters count in base 26 with A as 1: "BC" is 2 * 26 + 3 = 55, hence index 54. Testing
        // inside the loop stops a long run of letters before c can overflow; the last column
        // accepted is XFD, number 16384.
        if (c > kXlsxMaxColumns)
            return false;
    }
    if (c == 0)
        return false;
    int r = 0;
    const qsizetype digitsFrom = i;
    for (; i < size; ++i) {
        const char16_t ch = referenceUnit(ref[i]);
        // Characters after the letters must be digits to the end, so "A1B" is refused. An absolute
        // "$A$1" already failed above for want of a leading letter.
        if (ch < u'0' || ch > u'9')
            return false;
        r = r * 10 + (ch - u'0');
        if (r > kXlsxMaxRows)
            return false;
    }
    // Turns away "BC", which has no digits, and "A0", since rows count from 1 in the file.
    if (i == digitsFrom || r == 0)
        return false;
    // The outputs are written only on success, as zero-based indexes.
    column = c - 1;
    row = r - 1;
    return true;
}

// A lone "B2" is a range of one cell. A reversed range such as "C3:A1" gives false, and range may
// then be partly filled, so callers must use it only after true.
bool parseRange(QStringView ref, XlsxRange &range)
{
    const qsizetype colon = ref.indexOf(u':');
    const QStringView first = colon < 0 ? ref : ref.left(colon);
    const QStringView last = colon < 0 ? ref : ref.mid(colon + 1);
    return parseReference(first, range.firstRow, range.firstColumn)
        && parseReference(last, range.lastRow, range.lastColumn) && range.firstRow <= range.lastRow
        && range.firstColumn <= range.lastColumn;
}

QString resolvePart(const QString &baseDir, QStringView target)
{
    // ZIP entries have no leading slash, so "/xl/styles.xml" becomes "xl/styles.xml". A relative
    // "worksheets/sheet1.xml" in base "xl" becomes "xl/worksheets/sheet1.xml", and cleanPath folds
    // "..".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1).toString());
    return QDir::cleanPath(baseDir.isEmpty() ? target.toString() : baseDir + u'/' + target);
}

// Expat reports a namespaced name as "uri\x01local".
constexpr XML_Char kXlsxNsSeparator = '\x01';

// Taken only where an event needs it: the namespace makes every name long.
std::string_view xmlLocalName(const XML_Char *name)
{
    const XML_Char *separator = std::strrchr(name, kXlsxNsSeparator);
    return separator ? separator + 1 : name;
}

// Collects the text of an <si> or <is> element: its <t> runs joined, phonetic hints left out.
// It is fed the events inside the element; `depth` 0 means the element itself is open.
struct XlsxRichText
{
    int depth = 0;
    int textDepth = 0;     // depth of the <t> being read, 0 outside one
    int phoneticDepth = 0; // depth of an <rPh> being skipped
    std::string text;

    void start(std::string_view name)
    {
        // Depth is counted even inside skipped elements, so that end() recognises the one that
        // opened them. In <si><r><t> the <t> sits at depth 2 and textDepth becomes 2.
        ++depth;
        if (textDepth || phoneticDepth)
            return;
        if (name == "t")
            textDepth = depth;
        else if (name == "rPh")
            phoneticDepth = depth;
    }
    void end()
    {
        // Compared before the decrement, while depth is still that of the element being closed.
        // The caller must not pass the end of the <si> or <is> itself, which would take depth
        // below 0.
        if (depth == textDepth)
            textDepth = 0;
        if (depth == phoneticDepth)
            phoneticDepth = 0;
        --depth;
    }
    void characters(const XML_Char *s, int length)
    {
        if (textDepth && depth == textDepth)
            text.append(s, static_cast<std::size_t>(length));
    }
};

bool isAsciiText(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The ASCII whitespace QString::trimmed takes away.
std::string_view trimAscii(std::string_view s)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed. The
    // result is a view into the caller's text and lives no longer than it.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Plain digits as writers put them; anything else (signs, spaces, huge values) is left to the
// slower QString reading so the rules stay Qt's.
std::optional<int> plainDigits(std::string_view s)
{
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow test.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// ok is set on both ways out. A ten-digit number, for instance, goes to Qt, which reports overflow
// through ok instead of wrapping.
int readInt(std::string_view s, bool &ok)
{
    if (const std::optional<int> digits = plainDigits(s)) {
        ok = true;
        return *digits;
    }
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toInt(&ok);
}

// Hands a ZIP entry to QXmlStreamReader. When inflating fails the stream reader would wait
// forever for more data from a device that is not at its end, so a failure reads as the end
// and is remembered.
class PartDevice final : public QIODevice
{
public:
    // Opens itself at once, so it can be read straight away. The source is borrowed: it must
    // already be open and must outlive this device.
    PartDevice(QIODevice *source, qint64 limit) : m_source(source), m_left(limit) { open(QIODevice::ReadOnly); }
    bool failed() const { return m_failed; }
    // The part unpacked to more than its limit (whatever size its header declared).
    bool tooBig() const { return m_tooBig; }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_failed || m_ended || m_tooBig || m_source->atEnd(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once ended, nothing more is asked of the source, and atEnd() gives the same answer,
        // which is what lets the XML reader finish.
        if (m_failed || m_ended || m_tooBig)
            return 0;
        const qint64 read = m_source->read(data, maxSize);
        if (read < 0)
            m_failed = true;
        else if ((m_left -= read) < 0)
            m_tooBig = true;
        // An entry cut short gives nothing more without ever saying it has ended.
        else if (read == 0 && maxSize > 0)
            m_ended = true;
        // A failure reads as zero bytes, so whoever parses must ask failed() and tooBig()
        // afterwards, as withPart does.
        return std::max<qint64>(read, 0);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    // Bytes still allowed. Only a negative value means too big, so a part of exactly the limit is
    // accepted.
    qint64 m_left;
    bool m_failed = false;
    bool m_ended = false;
    bool m_tooBig = false;
};

// Reads a ZIP entry ahead in a thread of its own, a few pieces at most, so inflating and
// parsing overlap. The entry belongs to that thread until this object is gone.
class PartReadAhead final
{
public:
    explicit PartReadAhead(QIODevice &source) : m_source(source), m_worker([this] { run(); }) {}
    ~PartReadAhead()
    {
        {
            // The flag is set under the lock so the worker cannot miss it between testing its
            // condition and going to sleep.
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_changed.notify_all();
        // The worker uses the source and the members here, so they must stay until it has left. A
        // read in progress is finished first.
        m_worker.join();
    }
    PartReadAhead(const PartReadAhead &) = delete;
    PartReadAhead &operator=(const PartReadAhead &) = delete;

    // The next piece; empty at the end or after a failure.
    QByteArray next()
    {
        std::unique_lock lock(m_mutex);
        // Pieces already queued are handed out before the end is reported, so nothing read is lost
        // when the worker finishes early.
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_finished; });
        if (m_pieces.empty())
            return {};
        QByteArray piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_changed.notify_all();
        return piece;
    }
    bool failed() const
    {
        const std::lock_guard lock(m_mutex);
        // Reported only once the queue is empty: what was inflated before the break is parsed
        // first, and the failure shows after the next() that returns nothing.
        return m_failed && m_pieces.empty();
    }

private:
    // Up to four pieces wait, one may be in the worker's hands and one with the parser, so a part
    // of whatever size holds about 6 * 256 KB = 1.5 MB here.
    static constexpr qint64 kPiece = 256 * 1024;
    static constexpr std::size_t kAhead = 4;

    void run()
    {
        for (;;) {
            QByteArray piece(kPiece, Qt::Uninitialized);
            // Read without the lock, so the parser can take queued pieces while this one is being
            // inflated.
            const qint64 read = m_source.read(piece.data(), kPiece);
            std::unique_lock lock(m_mutex);
            if (read <= 0) {
                m_failed = read < 0;
                m_finished = true;
                m_changed.notify_all();
                return;
            }
            piece.truncate(read);
            // Holds the worker back when the parser is slower. The cancel test is needed too:
            // after an early stop nobody empties the queue, and join() would wait forever.
            m_changed.wait(lock, [this] { return m_pieces.size() < kAhead || m_cancelled; });
            if (m_cancelled)
                return;
            m_pieces.push_back(std::move(piece));
            m_changed.notify_all();
        }
    }

    QIODevice &m_source;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    bool m_finished = false;
    bool m_failed = false;
    bool m_cancelled = false;
    std::thread m_worker; // last: starts once the rest is ready
};

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds towards zero; this rounds down. For a = -1 and b = 86400000 the quotient
    // 0 is corrected to -1, so a moment just before midnight belongs to the previous day and
    // serialTime gets 86399999, never a negative.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

QDate serialDate(qint64 ms)
{
    // Day 0 is 1899-12-30, which makes serial 61 fall on 1900-03-01 and 45292 on 2024-01-01.
    return QDate(1899, 12, 30).addDays(floorDiv(ms, kMsPerDay));
}

QTime serialTime(qint64 ms)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - floorDiv(ms, kMsPerDay) * kMsPerDay));
}

qint64 serialMs(double number)
{
    // Rounded, not cut: 08:00 stored as 0.333333333 gives 28799999.97 ms, which must become
    // 28800000 or the cell would show 07:59:59.
    return std::llround(number * static_cast<double>(kMsPerDay));
}

bool isDateKind(XlsxCellType type)
{
    return type == XlsxCellType::Date || type == XlsxCellType::Time || type == XlsxCellType::DateTime;
}

} // namespace

// ---- XlsxCell ----------------------------------------------------------------------------

QString XlsxCell::toString() const
{
    switch (type) {
    case XlsxCellType::Empty:
        return {};
    case XlsxCellType::Text:
        return text;
    case XlsxCellType::Integer:
        return QString::number(toInteger());
    case XlsxCellType::Real:
        // The shortest text that reads back as the same double, so 0.1 shows as "0.1" without
        // binary noise.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    case XlsxCellType::Boolean:
        return number != 0 ? u"ADEVĂRAT"_s : u"FALS"_s;
    case XlsxCellType::Date:
        return toDate().toString(u"dd.MM.yyyy"_s);
    case XlsxCellType::Time: {
        const QTime t = toTime();
        // Seconds are shown only when there are some: "08:30", but "08:30:15".
        return t.toString(t.second() ? u"HH:mm:ss"_s : u"HH:mm"_s);
    }
    case XlsxCellType::DateTime: {
        const QDateTime dt = toDateTime();
        return dt.toString(dt.time().second() ? u"dd.MM.yyyy HH:mm:ss"_s : u"dd.MM.yyyy HH:mm"_s);
    }
    }
    return {};
}

qint64 XlsxCell::toInteger() const
{
    // Text that is not a whole number gives 0, which the result alone cannot tell from a real "0".
    if (type == XlsxCellType::Text) {
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        return ok ? value : 0;
    }
    // Converting a double outside the range of qint64 is undefined, so such values give 0; the
    // bound lies just under 2^63. Fractions are cut towards zero: 3.7 gives 3 and -3.7 gives -3.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return 0;
    return static_cast<qint64>(number);
}

QDate XlsxCell::toDate() const
{
    if (type != XlsxCellType::Date && type != XlsxCellType::DateTime)
        return {};
    return serialDate(serialMs(number));
}

QTime XlsxCell::toTime() const
{
    if (type != XlsxCellType::Time && type != XlsxCellType::DateTime)
        return {};
    return serialTime(serialMs(number));
}

QDateTime XlsxCell::toDateTime() const
{
    if (!isDateKind(type))
        return {};
    // Day and time come from the same rounded count, so a value rounded up to midnight moves both.
    // A pure time of 0.5 gives noon on 1899-12-30. UTC avoids clock readings that daylight saving
    // skips.
    const qint64 ms = serialMs(number);
    return QDateTime(serialDate(ms), serialTime(ms), Qt::UTC);
}

QVariant XlsxCell::toVariant() const
{
    switch (type) {
    case XlsxCellType::Empty:
        return {};
    case XlsxCellType::Text:
        return text;
    case XlsxCellType::Integer:
        return toInteger();
    case XlsxCellType::Real:
        return number;
    case XlsxCellType::Boolean:
        return number != 0;
    case XlsxCellType::Date:
        return toDate();
    case XlsxCellType::Time:
        return toTime();
    case XlsxCellType::DateTime:
        return toDateTime();
    }
    return {};
}

const XlsxCell &XlsxSheetData::cell(int row, int column) const
{
    // One shared blank cell answers positions outside the data, so callers may ask for a column
    // past a short row's end without testing sizes. References to real cells last only as long as
    // rows stays unchanged.
    static const XlsxCell empty;
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return empty;
    return rows[row][column];
}

// ---- XlsxReader --------------------------------------------------------------------------

struct XlsxReader::Impl
{
    struct Sheet
    {
        QString name;
        QString part;
    };
    struct Relationship
    {
        QString id;
        QString type;
        QString target;
    };

    // The buffer points at this copy, so it must stay in place and unchanged while the workbook is
    // open.
    QByteArray bytes;
    QBuffer buffer;
    QFile file;
    // Declared after the file and the buffer, so it is destroyed before the device it reads from.
    std::unique_ptr<QuaZip> zip;
    QHash<QString, QString> entries; // lower-case name -> name as stored
    QList<Sheet> sheets;
    QStringList sharedStrings;
    QList<CellStyle> styles;
    // Kept in the order in which cells number the theme colours, which is not the order of the
    // file; readTheme rearranges it.
    QList<QRgb> theme;
    bool date1904 = false;
    XlsxBudget budget;

    void open(QIODevice *device)
    {
        // Peeking leaves the position at the start, where QuaZip needs it.
        const QByteArray head = device->peek(8);
        if (head.startsWith("\xD0\xCF\x11\xE0"))
            throw DocumentError(u"Fișierul este în formatul vechi .xls sau este protejat cu parolă. "
                                u"Salvați-l din Excel ca .xlsx, fără parolă, și încercați din nou."_s);
        if (!head.startsWith("PK"))
            throw DocumentError(notWorkbookMessage());
        zip = std::make_unique<QuaZip>(device);
        if (!zip->open(QuaZip::mdUnzip))
            throw DocumentError(notWorkbookMessage());
        // Part names are matched without regard to case, while the ZIP lookup wants the stored
        // spelling, hence the map from one to the other. Of two names differing only in case, the
        // later wins.
        for (bool more = zip->goToFirstFile(); more; more = zip->goToNextFile()) {
            const QString name = zip->getCurrentFileName();
            entries.insert(name.toLower(), name);
        }
        // The loop above ends alike after the last entry and on a broken directory; only the error
        // code tells them apart.
        if (zip->getZipError() != UNZ_OK)
            throw DocumentError(notWorkbookMessage());

        // The usual place, used when the package's relationships name no main document. Types are
        // compared by their ending because the strict and transitional variants of the format use
        // different prefixes.
        QString workbookPart = u"xl/workbook.xml"_s;
        for (const Relationship &rel : relationships(QString(), u"_rels/.rels"_s)) {
            if (rel.type.endsWith(u"/officeDocument"))
                workbookPart = rel.target;
        }
        if (!entries.contains(workbookPart.toLower()))
            throw DocumentError(notWorkbookMessage());
        readWorkbook(workbookPart);
    }

    // Opens a stored part for reading; false when it does not exist. Encrypted, oversized or
    // broken entries stop the reading with their message.
    bool openPart(const QString &part, QuaZipFile &entry)
    {
        // An unknown part gives an empty name and false, not an error: the caller decides whether
        // it is optional, like styles, or required, like a sheet.
        const QString stored = entries.value(part.toLower());
        if (stored.isEmpty())
            return false;
        if (!zip->setCurrentFile(stored, QuaZip::csSensitive))
            failDamaged();
        QuaZipFileInfo64 info;
        if (!zip->getCurrentFileInfo(&info))
            failDamaged();
        if (info.isEncrypted())
            throw DocumentError(u"Registrul de calcul este protejat cu parolă; salvați-l fără parolă și "
                                u"încercați din nou."_s);
        // Refuses a part by its declared size before inflating anything. The declaration may be
        // wrong, so both reading paths also count the real bytes.
        if (info.uncompressedSize > static_cast<quint64>(budget.partBytes))
            failPartTooBig(budget);
        if (!entry.open(QIODevice::ReadOnly))
            failDamaged();
        return true;
    }

    // Ends the reading of a part; a checksum that does not match is damage.
    static void closePart(QuaZipFile &entry)
    {
        // The checksum result is known only at closing, so the error code must be read after this
        // call.
        entry.close();
        if (entry.getZipError() != UNZ_OK)
            failDamaged();
    }

    // Opens a stored part and hands an XML reader over it to `parse`. Returns false when the
    // part does not exist. A broken ZIP entry or malformed XML is reported as damage.
    template<typename Parse>
    bool withPart(const QString &part, Parse &&parse)
    {
        QuaZipFile entry(zip.get());
        if (!openPart(part, entry))
            return false;
        // Each object reads from the one declared before it, so the order of these three also
        // makes them go away in the right order.
        PartDevice device(&entry, budget.partBytes);
        QXmlStreamReader xml(&device);
        parse(xml);
        // Asked before the XML error: a part cut off at the limit is also malformed, and the user
        // should be told about its size, not about damage.
        if (device.tooBig())
            failPartTooBig(budget);
        if (xml.hasError() || device.failed())
            failDamaged();
        closePart(entry);
        return true;
    }

    // The same as `withPart` for the large parts, read with expat's streaming parser: `events`
    // has start(name, attributes), end(name) and characters(text, length), and sets `stopped`
    // to end the reading early. An exception thrown by a handler ends the parse and is rethrown.
    template<typename Events>
    bool withStreamedPart(const QString &part, Events &events)
    {
        QuaZipFile entry(zip.get());
        if (!openPart(part, entry))
            return false;

        // Expat takes plain C functions, which cannot capture, so the handlers reach the events,
        // the parser and a caught exception through this struct as user data.
        struct Glue
        {
            Events *events;
            XML_Parser parser;
            std::exception_ptr error;
            bool done() const { return error || events->stopped; }
            void halt()
            {
                // Expat may still deliver some callbacks after being stopped, which is why the
                // handlers also test done() first.
                if (done())
                    XML_StopParser(parser, XML_FALSE);
            }
        };
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
            XML_ParserCreateNS(nullptr, kXlsxNsSeparator), &XML_ParserFree);
        if (!parser)
            throw std::bad_alloc();
        Glue glue{&events, parser.get(), {}};
        XML_SetUserData(parser.get(), &glue);
        XML_SetElementHandler(
            parser.get(),
            [](void *data, const XML_Char *name, const XML_Char **attributes) {
                auto &g = *static_cast<Glue *>(data);
                if (g.done())
                    return;
                // An exception must not unwind through expat's C frames. It is kept here and
                // thrown again once XML_Parse has returned.
                try {
                    g.events->start(name, attributes);
                } catch (...) {
                    g.error = std::current_exception();
                }
                g.halt();
            },
            [](void *data, const XML_Char *name) {
                auto &g = *static_cast<Glue *>(data);
                if (g.done())
                    return;
                try {
                    g.events->end(name);
                } catch (...) {
                    g.error = std::current_exception();
                }
                g.halt();
            });
        XML_SetCharacterDataHandler(parser.get(), [](void *data, const XML_Char *text, int length) {
            auto &g = *static_cast<Glue *>(data);
            if (!g.done())
                g.events->characters(text, length);
        });

        {
            // Inflating goes on in another thread while expat parses what came before.
            PartReadAhead readAhead(entry);
            // Counts the bytes really unpacked, whatever the entry's header declared.
            qint64 left = budget.partBytes;
            for (;;) {
                const QByteArray piece = readAhead.next();
                // Must come before parsing: the empty piece after a failure would otherwise pass
                // for the normal end of the part.
                if (readAhead.failed())
                    failDamaged();
                left -= piece.size();
                // An entry cut short gives nothing more without ever saying it has ended.
                const bool last = piece.isEmpty();
                // The final call has no data and tells expat that the document is over, so a part
                // cut off in the middle of an element is reported as an error.
                const XML_Status status = XML_Parse(parser.get(), piece.constData(), static_cast<int>(piece.size()), last);
                // A stop asked for by a handler also makes XML_Parse return an error, so the kept
                // exception and the early stop are looked at before the status; otherwise both
                // would be reported as damage.
                if (glue.error)
                    std::rethrow_exception(glue.error);
                if (events.stopped)
                    break;
                if (left < 0)
                    failPartTooBig(budget);
                if (status != XML_STATUS_OK)
                    failDamaged();
                if (last)
                    break;
            }
        }
        // Reached only after the block above has joined the read-ahead thread, which uses the
        // entry until then.
        closePart(entry);
        return true;
    }

    QList<Relationship> relationships(const QString &baseDir, const QString &relsPart)
    {
        // Stays empty when the relationships part is missing, and the callers then fall back on
        // the usual part names.
        QList<Relationship> found;
        withPart(relsPart, [&](QXmlStreamReader &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                    continue;
                const QXmlStreamAttributes attrs = xml.attributes();
                // External targets lie outside the package and must not be resolved as part names.
                if (attrs.value("TargetMode"_L1) == u"External")
                    continue;
                found.append({attrs.value("Id"_L1).toString(), attrs.value("Type"_L1).toString(),
                              resolvePart(baseDir, attrs.value("Target"_L1))});
            }
        });
        return found;
    }

    void readWorkbook(const QString &part)
    {
        // For "xl/workbook.xml" the directory is "xl", the file "workbook.xml" and the
        // relationships part "xl/_rels/workbook.xml.rels". Without a slash, mid(0) takes the whole
        // name and the prefix stays empty.
        const qsizetype slash = part.lastIndexOf(u'/');
        const QString dir = slash < 0 ? QString() : part.left(slash);
        const QString file = part.mid(slash + 1);
        const QString prefix = dir.isEmpty() ? QString() : dir + u'/';
        QHash<QString, QString> targetById;
        QString stringsPart, stylesPart, themePart;
        for (const Relationship &rel : relationships(dir, prefix + u"_rels/" + file + u".rels")) {
            targetById.insert(rel.id, rel.target);
            if (rel.type.endsWith(u"/sharedStrings"))
                stringsPart = rel.target;
            else if (rel.type.endsWith(u"/styles"))
                stylesPart = rel.target;
            else if (rel.type.endsWith(u"/theme"))
                themePart = rel.target;
        }
        withPart(part, [&](QXmlStreamReader &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"workbookPr") {
                    // Absence means the 1900 system, but isTrue takes a null view as true, hence
                    // the separate test.
                    const QStringView flag = xml.attributes().value("date1904"_L1);
                    date1904 = !flag.isNull() && isTrue(flag);
                } else if (xml.name() == u"sheet") {
                    QString id;
                    // The relationship id is recognised by its local name and by having a
                    // namespace at all, so the prefix and the exact namespace do not matter.
                    for (const QXmlStreamAttribute &attr : xml.attributes()) {
                        if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                            id = attr.value().toString();
                    }
                    const QString target = targetById.value(id);
                    // A sheet whose id leads to no part of the package is left out, so it neither
                    // shows in sheetNames nor can be asked for.
                    if (!target.isEmpty())
                        sheets.append({xml.attributes().value("name"_L1).toString(), target});
                }
            }
        });
        if (sheets.isEmpty())
            throw DocumentError(u"Registrul de calcul nu conține nicio foaie."_s);
        // Must precede readStyles, which resolves theme colours at once through colour().
        if (!themePart.isEmpty())
            readTheme(themePart);
        // Without a relationship the usual name is tried. If that part is missing too, the list
        // stays empty, as in a workbook that holds only numbers.
        readSharedStrings(stringsPart.isEmpty() ? prefix + u"sharedStrings.xml"_s : stringsPart);
        readStyles(stylesPart.isEmpty() ? prefix + u"styles.xml"_s : stylesPart);
    }

    struct SharedStringEvents
    {
        Impl &book;
        bool stopped = false;
        bool inItem = false;
        XlsxRichText item;

        void start(const XML_Char *qualified, const XML_Char **attributes)
        {
            const std::string_view name = xmlLocalName(qualified);
            if (inItem) {
                item.start(name);
            } else if (name == "sst") {
                for (; *attributes; attributes += 2) {
                    if (std::string_view(*attributes) == "uniqueCount") {
                        const qsizetype count = QString::fromUtf8(attributes[1]).toInt();
                        // The count is only the file's claim, so the memory set aside in advance
                        // is capped at 1048576 entries or the budget, whichever is less. A wrong
                        // or negative count costs speed at most.
                        book.sharedStrings.reserve(std::clamp<qsizetype>(count, 0, std::min<qint64>(1 << 20, book.budget.sharedStrings)));
                    }
                }
            } else if (name == "si") {
                inItem = true;
                item = {};
            }
        }
        void end(const XML_Char *)
        {
            if (!inItem)
                return;
            // A positive depth means an element inside the item is closing; at 0 it is the <si>
            // itself, and the text is complete.
            if (item.depth > 0) {
                item.end();
                return;
            }
            inItem = false;
            // Tested before adding, so the list never grows beyond the budget.
            if (book.sharedStrings.size() >= book.budget.sharedStrings)
                failTooManySharedStrings(book.budget);
            // Empty items are added too, since cells refer to strings by position and a skipped
            // one would shift those after it.
            book.sharedStrings.append(decodeEscapes(QString::fromStdString(item.text)));
            checkValue(book.sharedStrings.last(), book.budget);
        }
        void characters(const XML_Char *text, int length)
        {
            if (inItem)
                item.characters(text, length);
        }
    };

    void readSharedStrings(const QString &part)
    {
        SharedStringEvents events{*this};
        withStreamedPart(part, events);
    }

    void readTheme(const QString &part)
    {
        withPart(part, [&](QXmlStreamReader &xml) {
            // Only colours inside clrScheme count; others in the theme part would shift the
            // indexes.
            bool inScheme = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"clrScheme")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"clrScheme")
                    inScheme = true;
                else if (inScheme && xml.name() == u"srgbClr")
                    theme.append(opaque(xml.attributes().value("val"_L1).toUInt(nullptr, 16)));
                else if (inScheme && xml.name() == u"sysClr")
                    theme.append(opaque(xml.attributes().value("lastClr"_L1).toUInt(nullptr, 16)));
            }
        });
        // The file lists dk1, lt1, dk2, lt2; cells count lt1, dk1, lt2, dk2.
        if (theme.size() >= 4) {
            theme.swapItemsAt(0, 1);
            theme.swapItemsAt(2, 3);
        }
    }

    QRgb colour(const QXmlStreamAttributes &attrs) const
    {
        // Sources are tried in the order rgb, indexed, theme, and the first one present decides,
        // even if it is unreadable. A result of 0 means no colour.
        QRgb rgb = 0;
        bool ok = false;
        if (attrs.hasAttribute("rgb"_L1)) {
            rgb = attrs.value("rgb"_L1).toUInt(&ok, 16);
            if (!ok)
                return 0;
        } else if (attrs.hasAttribute("indexed"_L1)) {
            const uint index = attrs.value("indexed"_L1).toUInt(&ok);
            if (!ok || index >= std::size(kIndexedColours))
                return 0; // 64 and 65 are the system colours: no fill of their own
            rgb = kIndexedColours[index];
        } else if (attrs.hasAttribute("theme"_L1)) {
            const qsizetype index = attrs.value("theme"_L1).toInt(&ok);
            if (!ok || index < 0 || index >= theme.size())
                return 0;
            rgb = theme[index];
        } else {
            return 0;
        }
        // A missing tint reads as 0 and leaves the colour as it is.
        return applyTint(opaque(rgb), attrs.value("tint"_L1).toDouble());
    }

    void readStyles(const QString &part)
    {
        QHash<int, NumberKind> customFormats;
        // Fonts and fills are looked up by position, so each <font> or <fill> must add an entry
        // even when it says nothing of interest here.
        QList<bool> fontBold;
        QList<bool> fontItalic;
        struct Fill
        {
            bool patterned = false;
            QRgb colour = 0;
        };
        QList<Fill> fills;
        withPart(
            part,
            [&](QXmlStreamReader &xml) {
                // The child of the root element being read, at depth 2. It keeps apart elements of
                // the same name: fonts and fills inside conditional formats, under dxfs, must not
                // enter the lists, or the ids would point to the wrong entries.
                QString sectionName;
                int depth = 0;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement()) {
                        // Back at depth 1, the section itself has just closed.
                        if (--depth == 1)
                            sectionName.clear();
                        continue;
                    }
                    if (!xml.isStartElement())
                        continue;
                    ++depth;
                    if (depth == 2) {
                        sectionName = xml.name().toString();
                        continue;
                    }
                    const QStringView name = xml.name();
                    const QXmlStreamAttributes attrs = xml.attributes();
                    if (sectionName == u"numFmts" && name == u"numFmt") {
                        customFormats.insert(attrs.value("numFmtId"_L1).toInt(), customKind(attrs.value("formatCode"_L1)));
                    } else if (sectionName == u"fonts" && depth == 3 && name == u"font") {
                        fontBold.append(false);
                        fontItalic.append(false);
                    } else if (sectionName == u"fonts" && depth == 4 && name == u"b" && !fontBold.isEmpty()) {
                        fontBold.last() = isTrue(attrs.value("val"_L1));
                    } else if (sectionName == u"fonts" && depth == 4 && name == u"i" && !fontItalic.isEmpty()) {
                        fontItalic.last() = isTrue(attrs.value("val"_L1));
                    } else if (sectionName == u"fills" && depth == 3 && name == u"fill") {
                        fills.append(Fill{});
                    } else if (sectionName == u"fills" && name == u"patternFill" && !fills.isEmpty()) {
                        // "gray125" is the built-in second fill that no cell shows as coloured.
                        const QStringView pattern = attrs.value("patternType"_L1);
                        fills.last().patterned = !pattern.isEmpty() && pattern != u"none" && pattern != u"gray125";
                    } else if (sectionName == u"fills" && name == u"fgColor" && !fills.isEmpty()) {
                        fills.last().colour = colour(attrs);
                    } else if (sectionName == u"cellXfs" && depth == 3 && name == u"xf") {
                        CellStyle style;
                        const int formatId = attrs.value("numFmtId"_L1).toInt();
                        // A format defined in the workbook wins over the built-in meaning of its
                        // id. The lookup works in one pass because the format puts numFmts, fonts
                        // and fills before cellXfs.
                        style.kind = customFormats.contains(formatId) ? customFormats.value(formatId)
                                                                      : builtInKind(formatId);
                        style.bold = fontBold.value(attrs.value("fontId"_L1).toInt(), false);
                        style.italic = fontItalic.value(attrs.value("fontId"_L1).toInt(), false);
                        // An id out of range gives a default Fill, which is not patterned and so
                        // leaves no colour. The font lookups fall back to false in the same way.
                        const Fill fill = fills.value(attrs.value("fillId"_L1).toInt());
                        style.fill = fill.patterned ? fill.colour : 0;
                        styles.append(style);
                    }
                }
            });
    }

    const Sheet &sheet(const QString &name) const
    {
        // There is a first sheet to return, because readWorkbook refuses a workbook with none.
        if (name.isEmpty())
            return sheets.first();
        for (const Sheet &s : sheets) {
            if (s.name == name)
                return s;
        }
        // Tried only after the exact pass, so a name differing merely in case never hides an exact
        // match further down.
        for (const Sheet &s : sheets) {
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return s;
        }
        throw DocumentError(u"Foaia „%1” nu există în registrul de calcul."_s.arg(name));
    }

    void fillCell(XlsxCell &cell, QStringView type, const CellStyle &style, QString &value, bool hasValue)
    {
        // The format is set before the early returns below, so an empty cell still carries its
        // fill and bold.
        cell.bold = style.bold;
        cell.italic = style.italic;
        cell.fill = style.fill;
        if (type == u"s") {
            if (!hasValue)
                return;
            // A string index that is unreadable or out of range means damage, since showing the
            // cell as empty would silently lose its text.
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= sharedStrings.size())
                failDamaged();
            cell.type = XlsxCellType::Text;
            cell.text = sharedStrings[index];
        } else if (type == u"inlineStr" || type == u"str" || type == u"e") {
            if (!hasValue)
                return;
            cell.type = XlsxCellType::Text;
            // Rich text was already decoded by fillCellFromBytes, and a second pass would turn a
            // literal "_x000D_" into a carriage return. The value is moved from here, so the
            // caller must not use it afterwards.
            cell.text = type == u"inlineStr" ? std::move(value) : decodeEscapes(std::move(value));
        } else if (type == u"b") {
            if (!hasValue)
                return;
            cell.type = XlsxCellType::Boolean;
            cell.number = value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (type == u"d") {
            fillIsoDate(cell, value.trimmed());
        } else {
            if (!hasValue || value.trimmed().isEmpty())
                return;
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number))
                failDamaged();
            fillNumber(cell, number, style.kind, value.contains(u'.') || value.contains(u'e', Qt::CaseInsensitive));
        }
    }

    void fillNumber(XlsxCell &cell, double number, NumberKind kind, bool scrisReal) const
    {
        if (kind != NumberKind::Number) {
            // The 1900 system counts a 29 February 1900 that never was; serials before it are
            // one day off from a plain count since 1899-12-30.
            double serial = date1904 ? number + 1462 : (number < 60 && number >= 1 ? number + 1 : number);
            // A time without a day must not be moved by the 1904 shift: 0.5 stays noon of day 0
            // instead of becoming 1462.5. With a day part, 1904 serial 0 becomes 1462, which is
            // 1904-01-01.
            if (kind == NumberKind::Time && number >= 0 && number < 1)
                serial = number;
            // Serials outside the range that can be shown, such as a negative one in a date
            // format, fall through and are kept as plain numbers.
            if (serial >= 0 && serial < kMaxSerial) {
                cell.number = serial;
                cell.type = kind == NumberKind::Date       ? XlsxCellType::Date
                            : kind == NumberKind::Time     ? XlsxCellType::Time
                                                           : XlsxCellType::DateTime;
                return;
            }
        }
        cell.number = number;
        // 9007199254740992 is 2^53, from which a double can no longer tell neighbouring whole
        // numbers apart; larger values therefore stay Real. A stored "5.0" becomes Integer, with
        // scrisReal telling that it was written with a point.
        cell.type = (number == std::trunc(number) && std::fabs(number) < 9007199254740992.0) ? XlsxCellType::Integer
                                                                                          : XlsxCellType::Real;
        cell.scrisReal = scrisReal;
    }

    // Cells of type "d" carry an ISO 8601 date, time or both.
    void fillIsoDate(XlsxCell &cell, const QString &value) const
    {
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        // The colon test keeps a date with a time from being taken for a bare date and losing its
        // hours.
        if (const QDate date = QDate::fromString(value, Qt::ISODate); date.isValid() && !value.contains(u':')) {
            cell.type = XlsxCellType::Date;
            cell.number = static_cast<double>(base.date().daysTo(date));
            return;
        }
        // Accepts "T08:30:00" as well as "08:30:00". The test for a dash below leaves full
        // date-times to the last branch.
        QString timeText = value.startsWith(u'T') ? value.mid(1) : value;
        if (const QTime time = QTime::fromString(timeText, Qt::ISODateWithMs); time.isValid() && !value.contains(u'-')) {
            cell.type = XlsxCellType::Time;
            // Stored as a fraction of a day, like numeric times: 12:00 is 43200000 / 86400000 =
            // 0.5.
            cell.number = time.msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
            return;
        }
        QDateTime dateTime = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!dateTime.isValid())
            failDamaged();
        // Relabels the same clock reading as UTC, matching base, so neither the computer's time
        // zone nor an offset in the text shifts the hour.
        dateTime.setTimeSpec(Qt::UTC);
        cell.type = XlsxCellType::DateTime;
        cell.number = static_cast<double>(base.msecsTo(dateTime)) / static_cast<double>(kMsPerDay);
    }

    // A cell's "t" attribute.
    enum class CellTypeAttr : quint8 { Number, Shared, Inline, Formula, Error, Boolean, IsoDate };

    // Each name is kept in both encodings: bytes to compare with expat's text, UTF-16 for
    // fillCell. Number has no row here.
    struct CellTypeName
    {
        CellTypeAttr type;
        std::string_view name;
        std::u16string_view text;
    };
    static constexpr CellTypeName kCellTypeNames[] = {
        {CellTypeAttr::Shared, "s", u"s"},           {CellTypeAttr::Inline, "inlineStr", u"inlineStr"},
        {CellTypeAttr::Formula, "str", u"str"},      {CellTypeAttr::Error, "e", u"e"},
        {CellTypeAttr::Boolean, "b", u"b"},          {CellTypeAttr::IsoDate, "d", u"d"},
    };

    static CellTypeAttr cellTypeAttr(std::string_view t)
    {
        for (const CellTypeName &known : kCellTypeNames) {
            if (known.name == t)
                return known.type;
        }
        return CellTypeAttr::Number; // "n", absent or unknown
    }

    static QStringView cellTypeText(CellTypeAttr type)
    {
        for (const CellTypeName &known : kCellTypeNames) {
            if (known.type == type)
                return QStringView(known.text.data(), static_cast<qsizetype>(known.text.size()));
        }
        // Number ends up here with a null view, which matches none of fillCell's names and so
        // reaches its numeric branch.
        return {};
    }

    // Fills a cell from its value as the file's bytes. Shared-string indexes, numbers and
    // booleans in plain ASCII are read straight from the bytes; everything else goes through
    // `fillCell`, so both ways follow the same rules.
    void fillCellFromBytes(XlsxCell &cell, CellTypeAttr type, const CellStyle &style, const std::string &raw,
                           bool rich, bool hasValue)
    {
        // Rich text is kept out because its escapes must be decoded, and types outside these three
        // because their rules live in fillCell alone.
        const bool fast = !rich && (type == CellTypeAttr::Number || type == CellTypeAttr::Shared
                                    || type == CellTypeAttr::Boolean) && isAsciiText(raw);
        if (!fast) {
            QString value = QString::fromStdString(raw);
            if (rich)
                value = decodeEscapes(std::move(value));
            checkValue(value, budget);
            fillCell(cell, cellTypeText(type), style, value, hasValue);
            return;
        }
        checkValueLength(static_cast<qsizetype>(raw.size()), budget);
        cell.bold = style.bold;
        cell.italic = style.italic;
        cell.fill = style.fill;
        if (!hasValue)
            return;
        const std::string_view trimmed = trimAscii(raw);
        if (type == CellTypeAttr::Shared) {
            // Only bare digits are taken here, which cannot be negative, so one bound is enough.
            // Anything else falls out of the branch to the slower reading at the end.
            if (const std::optional<int> index = plainDigits(raw)) {
                if (*index >= sharedStrings.size())
                    failDamaged();
                cell.type = XlsxCellType::Text;
                cell.text = sharedStrings[*index];
                return;
            }
        } else if (type == CellTypeAttr::Boolean) {
            cell.type = XlsxCellType::Boolean;
            cell.number = trimmed == "1"
                       || (trimmed.size() == 4 && QLatin1StringView(trimmed.data(), 4).compare("true"_L1, Qt::CaseInsensitive) == 0);
            return;
        } else {
            if (trimmed.empty())
                return;
            double number = 0;
            const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
            // The whole text must be consumed. What from_chars does not accept, such as a leading
            // plus sign, is not yet an error: it goes on to fillCell, which lets Qt read it or
            // reports damage.
            if (error == std::errc() && end == trimmed.data() + trimmed.size() && std::isfinite(number)) {
                fillNumber(cell, number, style.kind, trimmed.find_first_of(".eE") != std::string_view::npos);
                return;
            }
        }
        // Reached only by indexes and numbers the direct reading could not take; fillCell has the
        // last word on them.
        QString value = QString::fromStdString(raw);
        fillCell(cell, cellTypeText(type), style, value, hasValue);
    }

    // The events of a sheet's XML. A <c> element is gathered whole (its value, inline text
    // and style) and becomes a cell at its end; a row goes to the visitor at its end.
    struct SheetEvents
    {
        Impl &book;
        const RowVisitor &visit;
        QList<XlsxRange> &merged;
        bool stopped = false;

        // Cells by column, up to the last one worth keeping; gaps are empty cells. The list is
        // reused, so the visitor must copy what it wants to keep beyond its call.
        QList<XlsxCell> row;
        // Zero-based. It starts at -1 so that a first row without a number becomes row 0.
        int rowIndex = -1;
        bool inRow = false;
        // Where a cell without a reference goes: just after the previous cell, or at column 0 in a
        // new row.
        int nextColumn = 0;

        // The open <c>; `depth` counts the elements open inside it.
        bool inCell = false;
        int depth = 0;
        int column = 0;
        CellTypeAttr type = CellTypeAttr::Number;
        CellStyle style;
        std::string value;
        bool hasValue = false;
        bool inValue = false;   // a <v> directly in the cell is open
        bool inInline = false;  // an <is> directly in the cell is open
        bool valueIsRich = false;
        XlsxRichText inlineText;

        void start(const XML_Char *qualified, const XML_Char **attributes)
        {
            if (inCell) {
                if (inInline) {
                    inlineText.start(xmlLocalName(qualified));
                    return;
                }
                if (++depth != 1)
                    return; // inside a child that is skipped with all it holds
                const std::string_view name = xmlLocalName(qualified);
                if (name == "v") {
                    // Should a cell hold a second <v>, it replaces the first instead of being
                    // joined to it.
                    value.clear();
                    hasValue = true;
                    valueIsRich = false;
                    inValue = true;
                } else if (name == "is") {
                    hasValue = true;
                    inInline = true;
                    inlineText = {};
                }
                return; // any other child is skipped with all it holds
            }
            const std::string_view name = xmlLocalName(qualified);
            if (name == "c" && inRow) {
                startCell(attributes);
            } else if (name == "row") {
                std::string_view r;
                for (; *attributes; attributes += 2) {
                    if (std::string_view(*attributes) == "r")
                        r = attributes[1];
                }
                // The row number is optional in the file: a row without one follows the previous
                // row. When present it counts from 1, hence the subtraction.
                if (r.empty()) {
                    ++rowIndex;
                } else {
                    bool ok = false;
                    rowIndex = readInt(r, ok) - 1;
                    if (!ok || rowIndex < 0 || rowIndex >= kXlsxMaxRows)
                        failDamaged();
                }
                // Needed for rows without a number, which could step past the last row one by one.
                if (rowIndex >= kXlsxMaxRows)
                    failDamaged();
                inRow = true;
                nextColumn = 0;
                row.clear();
            } else if (name == "mergeCell") {
                for (; *attributes; attributes += 2) {
                    if (std::string_view(*attributes) == "ref") {
                        XlsxRange range;
                        if (parseRange(QString::fromUtf8(attributes[1]), range))
                            merged.append(range);
                    }
                }
            }
        }

        void startCell(const XML_Char **attributes)
        {
            std::string_view ref, t, s;
            for (; *attributes; attributes += 2) {
                const std::string_view attribute(*attributes);
                if (attribute == "r")
                    ref = attributes[1];
                else if (attribute == "t")
                    t = attributes[1];
                else if (attribute == "s")
                    s = attributes[1];
            }
            // The row part of a reference is only checked for form: it lands in this local, and
            // the cell stays in the row that is open.
            int r = rowIndex;
            column = nextColumn;
            if (!ref.empty()) {
                const bool parsed = isAsciiText(ref)
                                      ? parseReference(ref, r, column)
                                      : parseReference(QStringView(QString::fromUtf8(ref.data(), static_cast<qsizetype>(ref.size()))), r, column);
                if (!parsed)
                    failDamaged();
            }
            // parseReference has already bounded explicit references; this catches a cell without
            // one that follows column XFD.
            if (column >= kXlsxMaxColumns)
                failDamaged();
            type = cellTypeAttr(t);
            style = {};
            if (!s.empty()) {
                bool ok = false;
                const int index = readInt(s, ok);
                // An unknown style index leaves the default format rather than failing, since the
                // value can still be read.
                if (ok && index >= 0 && index < book.styles.size())
                    style = book.styles[index];
            }
            inCell = true;
            depth = 0;
            value.clear();
            hasValue = inValue = inInline = valueIsRich = false;
        }

        void end(const XML_Char *qualified)
        {
            if (inCell) {
                if (inInline) {
                    // While elements inside the <is> are open, their ends belong to the inline
                    // text. At depth 0 the <is> itself closes, its text becomes the value, and the
                    // code goes on to close it as a child of the cell.
                    if (inlineText.depth > 0) {
                        inlineText.end();
                        return;
                    }
                    inInline = false;
                    value = std::move(inlineText.text);
                    valueIsRich = true;
                }
                if (depth == 1)
                    inValue = false;
                // Depth above 0 means a child has closed. At 0 it is the </c>; the decrement then
                // leaves -1, which startCell resets.
                if (depth-- > 0)
                    return;
                finishCell();
                return;
            }
            if (inRow && xmlLocalName(qualified) == "row") {
                inRow = false;
                if (!visit(rowIndex, row))
                    stopped = true;
            }
        }

        void finishCell()
        {
            inCell = false;
            XlsxCell cell;
            book.fillCellFromBytes(cell, type, style, value, valueIsRich, hasValue);
            // Set before the early return, so a cell that is not stored still takes up its column.
            nextColumn = column + 1;
            // Cells with neither value, fill nor bold are not stored, so trailing ones do not
            // lengthen the row. Italic alone does not keep a cell.
            if (cell.isEmpty() && cell.fill == 0 && !cell.bold)
                return;
            // Grows the row only when needed, so cells listed out of column order still land in
            // their places.
            if (column >= row.size())
                row.resize(column + 1);
            row[column] = std::move(cell);
        }

        // Expat may deliver one text in several pieces, so they are appended. The depth test
        // leaves out text of elements nested inside the <v>.
        void characters(const XML_Char *text, int length)
        {
            if (inInline)
                inlineText.characters(text, length);
            else if (inValue && depth == 1)
                value.append(text, static_cast<std::size_t>(length));
        }
    };

    QList<XlsxRange> forEachRow(const QString &name, const RowVisitor &visit)
    {
        const Sheet &target = sheet(name);
        QList<XlsxRange> merged;
        SheetEvents events{*this, visit, merged};
        // The workbook lists this sheet, so a missing part is damage here, unlike for strings or
        // styles.
        if (!withStreamedPart(target.part, events))
            failDamaged();
        // Merged ranges follow the rows in the file, so after an early stop they were not fully
        // read; an empty list is returned instead of a partial one.
        if (events.stopped)
            merged.clear();
        return merged;
    }
};

// Moving a reader moves only this pointer. Impl stays at its address, so the links from the ZIP to
// its device and from the buffer to its bytes hold.
XlsxReader::XlsxReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
XlsxReader::XlsxReader(XlsxReader &&) noexcept = default;
XlsxReader &XlsxReader::operator=(XlsxReader &&) noexcept = default;
XlsxReader::~XlsxReader() = default;

XlsxReader XlsxReader::fromFile(const QString &path, XlsxBudget budget)
{
    auto impl = std::make_unique<Impl>();
    // Must be set before open(), which already checks the parts it reads against it.
    impl->budget = budget;
    impl->file.setFileName(path);
    if (!impl->file.open(QIODevice::ReadOnly))
        throw DocumentError(u"Fișierul „%1” nu poate fi deschis."_s.arg(QDir::toNativeSeparators(path)));
    impl->open(&impl->file);
    return XlsxReader(std::move(impl));
}

XlsxReader XlsxReader::fromBytes(const QByteArray &bytes, XlsxBudget budget)
{
    auto impl = std::make_unique<Impl>();
    impl->budget = budget;
    impl->bytes = bytes;
    // QBuffer keeps a pointer to the array, so it is given the member, not the caller's argument.
    impl->buffer.setBuffer(&impl->bytes);
    impl->buffer.open(QIODevice::ReadOnly);
    impl->open(&impl->buffer);
    return XlsxReader(std::move(impl));
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Impl::Sheet &sheet : d->sheets)
        names.append(sheet.name);
    return names;
}

bool XlsxReader::uses1904DateSystem() const
{
    return d->date1904;
}

XlsxSheetData XlsxReader::readSheet(const QString &name) const
{
    XlsxSheetData data;
    // The name as stored, since the one asked for may be empty or differ in case.
    data.name = d->sheet(name).name;
    // Every row and every cell up to a row's last filled one costs memory, empty or not.
    qint64 held = 0;
    // Called before memory is taken, so a sheet over the budget stops here. The exception passes
    // through the expat handlers and out of forEachRow.
    const auto hold = [&](qint64 more) {
        held += more;
        if (held > d->budget.cells)
            failTooManyCells(data.name, d->budget);
    };
    data.merged = d->forEachRow(name, [&](int rowIndex, const QList<XlsxCell> &row) {
        if (rowIndex >= data.rows.size()) {
            if (row.isEmpty())
                return true; // no trailing empty rows
            // Counts the new rows, gaps included, plus this row's cells: with 3 rows held, index 9
            // and 4 cells it adds 10 - 3 + 4 = 11. A single cell far down the sheet is thus
            // charged for the rows above it.
            hold(rowIndex + 1 - data.rows.size() + row.size());
            data.rows.resize(rowIndex + 1);
            data.rows[rowIndex] = row;
            return true;
        }
        // A row listed twice: later cells fill in, never shorten.
        QList<XlsxCell> &existing = data.rows[rowIndex];
        if (row.size() > existing.size()) {
            // Only the growth is counted, as the cells already there were charged earlier.
            hold(row.size() - existing.size());
            existing.resize(row.size());
        }
        for (qsizetype c = 0; c < row.size(); ++c) {
            // A blank in the later listing leaves the earlier cell as it was.
            if (!row[c].isEmpty() || row[c].fill || row[c].bold)
                existing[c] = row[c];
        }
        return true;
    });
    return data;
}

QList<XlsxRange> XlsxReader::forEachRow(const QString &name, const RowVisitor &visit) const
{
    // Rows are passed on without being kept, so the cell budget does not apply here. The ZIP
    // handle has one current entry, so the visitor must not start another reading on the same
    // reader.
    return d->forEachRow(name, visit);
}

} // namespace platform
