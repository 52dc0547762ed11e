#pragma once

#include <QJsonObject>
#include <QString>

// The values of a diploma or a professional certificate that are checked where they are
// typed, and again before the form is printed: the grades and averages of the exam, the form's
// number and the exam's year. Only a figure mistyped with letters is refused, since it would
// print a wrong official form; words such as "Absent" or "-" are sent and printed as typed.
namespace overprint {

// Why `text` is no value of the field `cheie` takes (a word of digits mixed with letters);
// empty otherwise, and for a field without a rule.
QString motivValoare(const QString &cheie, const QString &text);
bool areVerificare(const QString &cheie);
// The same rule for a number of another form (a certificate's number, year or score).
QString motivNumar(const QString &text);

// The first checked value of the record that is wrong, as "<field>: <reason>"; empty when
// every one is right. Printing stops on it.
QString gresealaInregistrare(const QJsonObject &inregistrare);

} // namespace overprint
