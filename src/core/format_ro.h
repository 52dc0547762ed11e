#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The Romanian forms of what screens and documents show, wherever their own format is
// not given: dates "12.03.2026", amounts "3.050,00 lei", quantities "0,5 kg" and counted
// nouns "1 elev" / "2 elevi" / "20 de elevi".
namespace format_ro {

// `separator` between day, month and year (the documents of some screens write "12/03/2026").
QString data(const QDate &zi, char16_t separator = u'.');
// Whether a text begins with a day in the server's form "2026-01-20" (four, two and two ASCII
// digits between dashes); whether that day exists is not looked at.
bool incepeCuZiIso(QStringView text);
// The day a text begins with in the server's form, read by hand (a list reads thousands at
// each reload, and QDate's parser costs more than a row); invalid when the text does not
// begin so or the day does not exist.
QDate ziIso(QStringView text);
// The day of a text that is exactly a server day ("2026-01-20") or a day and a time of the
// hours 0-23 after a "T" ("2026-01-20T08:05", "2026-01-20T08:05:09"), read by hand as ziIso
// reads it; invalid for any other text, which is the clock's to read ("24:00" is the next day).
QDate ziIsoCuOra(QStringView text);
QString dataOra(const QDateTime &moment);
// A server's date text (ISO "2026-01-26", with or without a time, "26/01/2026",
// "26-01-2026") in the Romanian form, its time kept as "HH:mm"; any other text as it came.
QString dataDinText(const QString &text);

// A number with "." between thousands and "," before its `zecimale` decimals.
QString numar(double valoare, int zecimale);
QString bani(double suma);
// A quantity with at most three decimals and no trailing zeros, then its unit if any.
QString cantitate(double valoare, const QString &unitate = {});

// "1 elev", "2 elevi", "20 de elevi", "101 elevi": Romanian puts "de" before the plural
// when the number's last two digits are 00 or from 20 up (and never after 0 or 1 alone).
QString plural(qint64 n, const QString &unu, const QString &multi);

} // namespace format_ro
