#pragma once

// The class absences statement: each pupil's absences over a period, with the unexcused
// ones, a total row, the date and the form tutor's signature place. Bytes out, no file.

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class QDate;

namespace pdf {
class Document;
}

struct RandAbsente
{
    QString nume;
    int total = 0;
    int nemotivate = 0;

    bool operator==(const RandAbsente &) const = default;
};

// 05.03.2026
QString dataRo(const QDate &data);
// "aprilie 2026" for a whole calendar month, else "01.04.2026 – 29.04.2026".
QString etichetaPerioada(const QDate &start, const QDate &stop);
// Counts the "absenta" entries of the record book ("cnp", "nume", "tip", "data", "motivat")
// dated within [start, stop], per pupil; every pupil of `elevi` (CNP → name) gets a row.
// Rows are sorted by name.
QList<RandAbsente> situatieAbsente(const QJsonArray &intrari, const QMap<QString, QString> &elevi,
                                   const QDate &start, const QDate &stop);

class PdfSituatieAbsenteService
{
public:
    // Throws AppError when the font assets cannot be read.
    static QByteArray genereaza(const QString &clasa, const QString &diriginte,
                                const std::optional<QString> &perioada, const QList<RandAbsente> &randuri,
                                const QDate &start, const QDate &stop, const QString &unitate);
    // The same document laid into `doc`, dated `azi` (tests read its layout).
    static void compune(pdf::Document &doc, const QString &clasa, const QString &diriginte,
                        const std::optional<QString> &perioada, const QList<RandAbsente> &randuri,
                        const QDate &start, const QDate &stop, const QString &unitate, const QDate &azi);
};
