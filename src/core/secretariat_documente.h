#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The rules of the secretariat's pupil papers (certificate and school-record statement)
// that need no window: what the dialogs return and what the screen sends.
namespace secretariat_documente {

// The registration number as typed: trimmed, read as a 64-bit whole number ("007" is 7);
// none when empty, not only digits, or too long for the range.
std::optional<qint64> nrInregistrare(const QString &text);

// The CNP sent for a pupil record: "cnp_elev", else "cnp", else 0; 0 also when it is not
// a number, which the server refuses rather than answering for another pupil.
qint64 cnpDeTrimis(const QJsonObject &elev);

// A class's "id_clasa_siiir" as a whole number; 0 when missing or not a number.
int idClasa(const QJsonObject &clasa);

// The record with "elev"."nume_clasa" set to the chosen class's name, trimmed, when that
// name is not empty and "elev" is a map; otherwise unchanged.
QJsonObject aplicaDenumireClasaCompleta(QJsonObject record, const QJsonObject &clasa);

} // namespace secretariat_documente
