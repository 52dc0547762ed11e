#pragma once

#include <QJsonObject>
#include <QString>

// The values of a diploma or a professional certificate that are checked where they are
// typed, and again before the form is printed: the grades and averages of the exam, the form's
// number and the exam's year. Names, places and the other texts take any text.
namespace overprint {

// Why `text` is no value of the field `cheie` takes (a grade that reads as none from 1 to 10,
// a number or a year with something other than digits); empty when it is one, when it is
// empty, and for a field without a rule.
QString motivValoare(const QString &cheie, const QString &text);
bool areVerificare(const QString &cheie);

// The first checked value of the record that is wrong, as "<field>: <reason>"; empty when
// every one is right. Printing stops on it.
QString gresealaInregistrare(const QJsonObject &inregistrare);

} // namespace overprint
