#pragma once

#include <QDate>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

// The numbered documents' lists (contracts, letters, minutes) share these rules: the real
// status, the month badge, the dates as dd/MM/yyyy, the filter and order, the number order
// and the next-number suggestion, and the dates a duplicate proposes.
namespace contracte {

// "Ianuarie" … "Decembrie"; empty outside 1–12.
QString numeLuna(int luna);
// "Februarie 2026".
QString lunaSiAn(QDate data);

// A "yyyy-MM-dd" date (a time after it is ignored); none when it is not one.
std::optional<QDate> citesteDataIso(const QString &text);

// An "activ" document whose end day has passed is "expirat"; it is still active on its last day.
QString _statusReal(const QString &status, const std::optional<QString> &dataSfarsit, QDate azi);
QString _statusLabelReal(const QString &statusReal);
QRgb _statusColor(const QString &statusReal);

// "Martie 2026" for a start on 2026-03-10; empty when the start is not a date.
QString _lunaContract(const QString &dataInceput);
// "yyyy-MM-dd" as "dd/MM/yyyy"; any other text as it is.
QString _formatData(const QString &data);

// Negative when `a` is listed before `b`: two whole numbers the greater first, else the
// greater text first (12 before 9, A-9 before A-12).
int _compareNumar(const QString &a, const QString &b);
// The trailing digits plus one ("CTR-15" → "CTR-16", "007" → "8"), else "-copie" appended.
QString _sugestNumarUrmator(const QString &numar);

// What the filter and the order read of one row.
struct RandListaDocumente
{
    QString statusReal;
    bool lunar = false;
    QStringList texteCautare;   // title, number, client, …; lower-cased here
    QString cheieData;          // registration date, else start date
    QString numar;
};

// The chips' keys: "toate", "lunare", or a real status.
inline constexpr char16_t kFiltruToate[] = u"toate";
inline constexpr char16_t kFiltruLunare[] = u"lunare";

// The positions of the rows to show, in the order shown: the newest date first, equal dates
// by `_compareNumar`.
QList<int> filtreazaSiOrdoneaza(const QList<RandListaDocumente> &randuri, const QString &filtru,
                                const QString &cautare);

// A list's rows and the order of all of them, made once per read: a keystroke then only
// filters, in that order, and sorts nothing.
struct IndexListaDocumente
{
    IndexListaDocumente() = default;
    explicit IndexListaDocumente(QList<RandListaDocumente> randuri);
    // What `filtreazaSiOrdoneaza` gives for the same rows.
    QList<int> alese(const QString &filtru, const QString &cautare) const;

    QList<RandListaDocumente> randuri;
    QList<int> ordine;
};

// The dates a duplicate's dialog starts with. A monthly source moves one month on, a day the
// next month lacks carrying into the month after; another source starts today and keeps its end.
// None when the source's start, or its end when it has one, is not a date.
struct DateDuplicat
{
    QDate inregistrare;
    QDate inceput;
    std::optional<QDate> sfarsit;
};
std::optional<DateDuplicat> propuneDateDuplicat(bool lunar, const QString &inceput,
                                                const std::optional<QString> &sfarsit, QDate azi);

} // namespace contracte
