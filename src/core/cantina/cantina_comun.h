#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/limite_data.h"

// What every canteen page shares: its dates, the unit header of its documents and where
// its files go. Dates travel and are typed as yyyy-MM-dd and are shown as dd.MM.yyyy.
namespace cantina {

// Today's local date as yyyy-MM-dd (the program's clock, which tests fix).
QString _azi();
// The first day of the current local month, yyyy-MM-01.
QString _primaZiLuna();
// A date as yyyy-MM-dd, the year on four digits.
QString _iso(const QDate &date);
// A date text (yyyy-MM-dd, possibly with a time after it) or a wire value as dd.MM.yyyy;
// an empty text when it is missing or not a date.
QString _ro(const QJsonValue &value);
// The same for a text (empty when it is not a date).
QString dataRo(const QString &text);
inline QString _fmtRo(const QJsonValue &value) { return _ro(value); }
// The canteen's date pickers: 1 January 2020 to 1 January 2100.
LimiteData limiteDate();
// The date of a yyyy-MM-dd text (a time after it ignored); invalid when it is not one.
QDate dataIso(const QString &text);

// The header of the canteen's documents: the unit header's "denumire", "adresa" and "cif"
// fall back to the settings' "furnizor_denumire", "furnizor_adresa" and "furnizor_cui" when
// missing or empty; "telefon", "email" and "director" never fall back. All values as text.
QJsonObject antetCuSetari(const QJsonObject &antet, const QJsonObject &setari);

// A file name with every character other than an ASCII letter, digit, "_", "-" (and "."
// when kept) turned into "_"; a name left empty or made of dots only becomes "_".
enum class PunctInNume { Pastrat, Inlocuit };
QString numeCurat(const QString &nume, PunctInNume punct = PunctInNume::Pastrat);
// Writes the bytes under the cleaned name into Downloads (else the temporary folder),
// replacing a file of that name, flushed whole or not at all; gives the path. A failure
// throws with the path named. Callers show their messages and open the file themselves.
QString salveazaInDescarcari(const QByteArray &bytes, const QString &nume, PunctInNume punct = PunctInNume::Pastrat);

} // namespace cantina
