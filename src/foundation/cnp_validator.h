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

    // A CNP as a record holds it may be written in groups ("1 850101 123456", "1-850101-...").
    // It is missing only when it has no digit at all.
    static bool lipseste(const QString &text);
    // The CNP without the blanks and hyphens written between its groups, for the 13 boxes.
    static QString faraSeparatori(const QString &text);
};
