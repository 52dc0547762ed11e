#pragma once

#include <QString>

#include <optional>

// The checks of the issuer's bank account. Both read the text with every run of white
// space removed and in capitals, so that an IBAN typed in groups and small letters counts.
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
};
