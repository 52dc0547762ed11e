#pragma once

#include <QString>

#include <optional>

// The canteen's checks of what is typed: the issuer's bank account, and the numbers and days
// of its forms. The IBAN checks read the text with every run of white space removed and in
// capitals, so that an IBAN typed in groups and small letters counts.
class CantinaValidators
{
public:
    // The Romanian message of the first rule the IBAN breaks; nothing when it is valid or
    // empty (the account is optional).
    static std::optional<QString> iban(const QString &text);
    // A State Treasury account: "TREZ" anywhere in the compacted text.
    static bool esteTrezorerie(const QString &text);
    // The text as both checks read it.
    static QString compact(const QString &text);

    // Why a typed amount, quantity, price or rate reads as no number (a "15x"), as the forms
    // read it: a comma is a decimal point, blanks around it do not count. Empty when it reads,
    // and for an empty text, which the forms take as nothing typed.
    static QString numar(const QString &text);
    // The same for a whole number (portions, a series' next number): "12,5" is none.
    static QString intreg(const QString &text);
    // Why a day typed as yyyy-MM-dd is none: another form, or a day the calendar does not
    // have ("2026-02-31"). Empty for a day and for an empty text.
    static QString zi(const QString &text);
};
