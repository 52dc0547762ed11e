#pragma once

#include <QString>

#include <optional>

// The canteen's checks of what is typed: the issuer's bank account, and the figures of its
// documents. The IBAN checks read the text with every run of white space removed and in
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

    // Why a figure that goes onto an invoice, a receipt or a stock document reads as mistyped:
    // one word mixing digits and letters ("15x", "1O"). Any other text passes and is read as
    // the form reads it (an unreadable quantity counts as 0), so that "15x" never turns into 0
    // on a document.
    static QString cifra(const QString &text);
};
