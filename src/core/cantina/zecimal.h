#pragma once

#include <QJsonValue>
#include <QString>

#include <compare>
#include <optional>

// Room for a product of two 64-bit counts before it is rounded back (GCC and Clang).
__extension__ typedef __int128 ZecimalMare;

// An exact decimal for the canteen's money and quantities: an integer count of units of
// 10^-zecimale. Sums and products are exact (a product keeps at most kMaxZecimale places,
// rounded half away from zero); no binary floating point enters them.
class Zecimal
{
public:
    static constexpr int kMaxZecimale = 12;

    constexpr Zecimal() = default;
    // `unitati` × 10^-zecimale: Zecimal(525, 2) is 5.25.
    Zecimal(qint64 unitati, int zecimale);
    static Zecimal intreg(qint64 n) { return Zecimal(n, 0); }

    // Typed text: blanks around it trimmed, every "," read as "."; an optional sign, digits
    // with at most one point, an optional exponent. Unreadable or too large gives 0.
    static Zecimal citeste(const QString &text);
    // The same, with nothing for a text that does not read (so that a caller's default applies).
    static std::optional<Zecimal> citesteOptional(const QString &text);
    // A wire value through its text form: a number or a numeric text; anything else gives 0.
    static Zecimal dinJson(const QJsonValue &value);
    // A wire value as the printed reports read it: its trimmed text with a decimal point;
    // nothing for a comma or anything else that does not read.
    static std::optional<Zecimal> dinJsonCuPunct(const QJsonValue &value);

    // Rounded half away from zero to `zecimale` places, with a point and no grouping.
    QString text(int zecimale) const;
    // The shortest exact text (no trailing zeros): 2.5, 10, -0.125.
    QString textScurt() const;
    // The value as a JSON number for the wire (the nearest double of its exact text).
    QJsonValue json() const;

    // Rounded half away from zero to `zecimale` places.
    Zecimal rotunjit(int zecimale) const;
    // This many per cent of the value, exact: 25 at 21 gives 5.25.
    Zecimal procent(const Zecimal &cota) const;

    bool esteZero() const { return m_unitati == 0; }
    qint64 unitati() const { return m_unitati; }
    int zecimale() const { return m_zecimale; }

    friend Zecimal operator+(const Zecimal &a, const Zecimal &b);
    friend Zecimal operator-(const Zecimal &a, const Zecimal &b);
    friend Zecimal operator*(const Zecimal &a, const Zecimal &b);
    Zecimal operator-() const;
    Zecimal &operator+=(const Zecimal &b) { return *this = *this + b; }
    friend bool operator==(const Zecimal &a, const Zecimal &b) { return (a <=> b) == 0; }
    friend std::strong_ordering operator<=>(const Zecimal &a, const Zecimal &b);

private:
    static Zecimal _dinMare(ZecimalMare unitati, int zecimale);
    // The typed text without its surrounding blanks.
    static std::optional<Zecimal> _citeste(QStringView text);

    qint64 m_unitati = 0;
    int m_zecimale = 0;
};

// The canteen's amount text: two decimals, a point, no grouping; a missing or unreadable
// value gives "0.00".
QString _bani(const QJsonValue &value);
QString _bani(const Zecimal &value);
// The same rule under the reports' name.
inline QString _b(const QJsonValue &value) { return _bani(value); }
// A quantity or price in a field: its shortest exact text; empty when missing or null.
QString _num(const QJsonValue &value);
// A stock number shown with exactly `d` decimals (3 for quantities, 2 for prices); a
// missing or unreadable value is 0.
QString _num(const QJsonValue &value, int d);
