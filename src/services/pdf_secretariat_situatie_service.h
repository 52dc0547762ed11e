#pragma once

// The school-record statement ("Situație școlară") of one pupil for one school year,
// saved in "veridan3_secretariat" beside the program, or under the user's documents when that
// cannot be written. Opening it is the screen's part. A value of the wrong kind in the data, an
// unreadable font asset or a file that cannot be written throws AppError.

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pdf {
class Document;
}

class PdfSecretariatSituatieService
{
public:
    // Writes the statement and returns the file's path.
    static QString genereazaSiSalveaza(const std::optional<QDate> &dataEmitere, const QJsonObject &date,
                                       const QString &mentiuni, const std::optional<qint64> &nrInregistrare);
    static QByteArray genereaza(const std::optional<QDate> &dataEmitere, const QJsonObject &date,
                                const QString &mentiuni, const std::optional<qint64> &nrInregistrare);
    // The same document laid into `doc` (tests read its layout).
    static void compune(pdf::Document &doc, const std::optional<QDate> &dataEmitere, const QJsonObject &date,
                        const QString &mentiuni, const std::optional<qint64> &nrInregistrare);
    static QString folderTemporar();

    // "9/05-III, 10/12-III"; an entry that is not a map throws AppError, as in formatAbsente.
    static QString formatNote(const QJsonArray &note);
    // "12-X, (13-X)": excused days in parentheses.
    static QString formatAbsente(const QJsonArray &absente);
    // 2026-01-07 (a time may follow) → "07-I"; other text unchanged.
    static QString formatDdMm(const QString &data);
};
