#pragma once

#include "foundation/json_ordonat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
struct XlsxCell;
struct XlsxSheetData;
}

// The readers of the two official workbooks, the BAC results and the SIIIR report 400:
// records out, nothing sent. A workbook that fails a check throws `AppError` with the
// message to show.
namespace import_stat {

// A cell's value as text: text as stored, whole numbers in plain digits (with ".0" when the
// workbook stored one as a real), other numbers in the shortest form with at least one
// decimal, a date or date-time as an ISO 8601 UTC stamp with milliseconds, a time as
// HH:mm:ss, a truth value as "true" or "false".
QString textCelula(const platform::XlsxCell &cell);
// Three parts split at "-", "/" or ".", the year of four characters first or last: the
// year-month-day, month and day left-filled to two characters; anything else gives nothing.
std::optional<QString> _toIso(const QString &text);
// The value under a date key: a date or date-time cell gives its day as yyyy-MM-dd, text
// goes through `_toIso`; an empty text gives null.
QJsonValue valoareData(const platform::XlsxCell &cell);

// The first of the first 10 rows whose cells, each through `normalizeaza`, include "CNP" and
// "NUME" as whole cells; the first row when none does.
int randAntet(const platform::XlsxSheetData &foaie, const std::function<QString(const QString &)> &normalizeaza);

struct Citire
{
    // The records whose CNP is valid, in the workbook's order; each keeps its keys in the
    // order the import states (the server reads them by position).
    QList<JsonOrdonat> valide;
    int sarite = 0;            // the rows left out for an invalid CNP
};

// Records keyed by the lower-cased header texts in column order; every key in every record.
Citire citesteBac(const QByteArray &continut);

// Upper case, the Romanian letters with diacritics (both cedilla and comma forms) as their
// base letters, runs of white space as one blank, trimmed.
QString _norm(const QString &text);

enum class ConversieColoana { Niciuna, Cnp, Data };
struct Coloana400
{
    const char16_t *cheie;
    const char16_t *antet;
    ConversieColoana conversie = ConversieColoana::Niciuna;
};
// The 92 columns of report 400, in order.
const QList<Coloana400> &coloane400();

// Records under the fixed keys in the table's order, then "limba_materna_formatiune"; a column
// the workbook lacks leaves its key out.
Citire citesteStat400(const QByteArray &continut);

} // namespace import_stat
