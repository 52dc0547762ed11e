#pragma once

#include <QString>

#include <optional>

// Checks a CNP (the 13-digit personal numeric code) rule by rule.
class CnpValidator
{
public:
    // The Romanian message of the first rule the text breaks; nothing when it is valid.
    // The text is not trimmed.
    static std::optional<QString> valideaza(const QString &cnp);
    static bool esteValid(const QString &cnp) { return !valideaza(cnp).has_value(); }
};
