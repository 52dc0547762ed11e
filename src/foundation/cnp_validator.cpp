/*
 * Checks a personal code from its length to its control digit, stopping at the first broken rule,
 * and offers two helpers for codes written in groups. Validation expects bare digits, so a grouped
 * text has to go through `faraSeparatori` first.
 */
#include "foundation/cnp_validator.h"

#include <QDate>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

std::optional<QString> CnpValidator::valideaza(const QString &cnp)
{
    if (cnp.size() != 13)
        return u"CNP nu are exact 13 cifre"_s;
    std::array<int, 13> d{};
    for (int i = 0; i < 13; ++i) {
        // Compares with ASCII digits only; the subtraction below relies on that to give 0 to 9.
        const char16_t c = cnp[i].unicode();
        if (c < u'0' || c > u'9')
            return u"CNP conține caractere ne-numerice"_s;
        d[static_cast<size_t>(i)] = c - u'0';
    }
    int secol = 0;
    switch (d[0]) {
    case 1: case 2: case 7: case 8: case 9: secol = 1900; break;
    case 3: case 4: secol = 1800; break;
    case 5: case 6: secol = 2000; break;
    default: return u"Prima cifră CNP trebuie 1-9"_s;
    }
    // The first digit gives the century and the next two the year: 1, 8, 5 is 1985 and 5, 0, 4 is
    // 2004.
    const int an = secol + d[1] * 10 + d[2];
    const int luna = d[3] * 10 + d[4];
    const int zi = d[5] * 10 + d[6];
    if (luna < 1 || luna > 12)
        return u"Lună invalidă: "_s + QString::number(luna);
    if (zi < 1 || zi > 31)
        return u"Zi invalidă: "_s + QString::number(zi);
    // Catches days the range checks let through, such as 31 April or 29 February outside a leap
    // year.
    if (!QDate::isValid(an, luna, zi))
        return u"Data nașterii invalidă: "_s + u"%1-%2-%3"_s.arg(zi, 2, 10, QChar(u'0')).arg(luna, 2, 10, QChar(u'0')).arg(an);
    const int judet = d[7] * 10 + d[8];
    if (judet < 1)
        return u"Cod județ CNP invalid: "_s + QString::number(judet) + u" (minim 01)"_s;
    if (d[9] == 0 && d[10] == 0 && d[11] == 0)
        return u"Număr ordine CNP = 000"_s;
    static constexpr std::array<int, 12> ponderi{2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (size_t i = 0; i < ponderi.size(); ++i)
        suma += d[i] * ponderi[i];
    // The control digit is the weighted sum modulo 11, with 10 written as 1 to stay a single
    // digit: 120 leaves 10 and gives 1, and 122 leaves 1 and gives 1 as well.
    const int rest = suma % 11;
    const int control = rest == 10 ? 1 : rest;
    if (control != d[12])
        return u"Cifră de control CNP invalidă (calculată "_s + QString::number(control) + u", primită "_s
            + QString::number(d[12]) + u")"_s;
    return std::nullopt;
}

bool CnpValidator::lipseste(const QString &text)
{
    // An empty text counts as missing, and so does a lone hyphen.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString CnpValidator::faraSeparatori(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace() && c != u'-')
            out += c;
    return out;
}
