#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Reading what a user typed into a value, with the reason when it reads as none: a form shows
// the reason beside its field and issues nothing while one stands.
namespace valori_tastate {

struct Numar
{
    std::optional<double> valoare;   // empty for an empty text
    QString motiv;                   // why the text is no number; empty when it is one
    bool ok() const { return motiv.isEmpty(); }
};

// A number as users type it: digits, one "," or "." before the decimals (the canteen's forms
// turn a comma into a point), an optional leading "-" when `negativ`, spaces around. An empty
// text is no value and no fault.
Numar numar(const QString &text, bool zecimale = true, bool negativ = false);

struct Zi
{
    QDate zi;        // invalid for an empty text
    QString motiv;
    bool ok() const { return motiv.isEmpty(); }
};

// A day typed "zz.ll.aaaa" (one-digit day and month taken, "/" and "-" too): a day that does
// not exist ("31.02.2026") or another text has its reason.
Zi zi(const QString &text);

// Why a number field's text reads as a mistyped figure: one word mixing digits and letters
// ("1O", "12a"). Any other text, a word or a decimal included, is no such fault.
// Some word of the text mixes digits with letters ("1O", "9,5x"): a figure mistyped. Words
// alone ("Scutit", "abs.") and figures alone pass.
bool cifreCuLitere(const QString &text);
QString cifraGresita(const QString &text);

} // namespace valori_tastate
