/*
 * Turns typed text and JSON values into an integer count of units plus a number of decimal places,
 * does arithmetic on that pair, and writes it back as text or JSON. Text goes through _citeste,
 * while plain JSON numbers take shorter ways in dinJson. Sums, products, percentages and roundings
 * are worked out in 128 bits and then handed to _dinMare, which brings them back to 64 bits and at
 * most 12 places. Comparison and text output work in 128 bits too, but build no new Zecimal.
 */
#include "core/cantina/zecimal.h"

#include "foundation/json_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Mare = ZecimalMare;

// The bound is applied to both signs, so _dinMare does not produce the lowest qint64, whose
// negation would overflow.
constexpr qint64 kZecimalMaxUnitati = std::numeric_limits<qint64>::max();

// 10^38 is the largest power of ten a signed 128-bit integer holds, so n must stay at 38 or below.
// Zero or a negative n gives 1.
Mare putereZece(int n)
{
    Mare p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Divides by 10^n rounding half away from zero.
Mare imparteRotunjit(Mare valoare, int n)
{
    if (n <= 0)
        return valoare;
    const Mare d = putereZece(n);
    const bool negativ = valoare < 0;
    // The sign is set aside because / and % truncate toward zero. For -125 and n = 1, 125 gives 12
    // remainder 5, 5 * 2 reaches 10, so the result is -13.
    Mare abs = negativ ? -valoare : valoare;
    Mare cat = abs / d;
    if ((abs % d) * 2 >= d)
        ++cat;
    return negativ ? -cat : cat;
}

// The digits of `abs` written backwards from `sfarsit`, the point before the last
// `zecimale` of them and at least one digit before the point; returns where they start.
template<typename Intreg>
char16_t *cifreInapoi(Intreg abs, int zecimale, char16_t *sfarsit)
{
    char16_t *p = sfarsit;
    int scrise = 0;
    // The loop runs until more digits than places are written, which supplies the leading zeros: 5
    // with two places comes out as "0.05", and 0 with none as "0".
    do {
        if (zecimale > 0 && scrise == zecimale)
            *--p = u'.';
        *--p = static_cast<char16_t>(u'0' + static_cast<int>(abs % 10));
        abs /= 10;
        ++scrise;
    } while (abs > 0 || scrise <= zecimale);
    return p;
}

} // namespace

// Between 0 and kMaxZecimale places the pair is stored as given. A negative count is multiplied
// out, so Zecimal(5, -2) is 500 with no places; a larger one is rounded to 12.
Zecimal::Zecimal(qint64 unitati, int zecimale) : m_unitati(unitati), m_zecimale(zecimale)
{
    if (m_zecimale < 0) {
        *this = _dinMare(static_cast<Mare>(unitati) * putereZece(-zecimale), 0);
    } else if (m_zecimale > kMaxZecimale) {
        *this = _dinMare(imparteRotunjit(unitati, zecimale - kMaxZecimale), kMaxZecimale);
    }
}

// The common exit of the wide calculations. 10^20 units at 12 places do not fit in 64 bits, so two
// places go and 10^18 units at 10 places remain, the same value.
Zecimal Zecimal::_dinMare(Mare unitati, int zecimale)
{
    if (zecimale > kMaxZecimale) {
        unitati = imparteRotunjit(unitati, zecimale - kMaxZecimale);
        zecimale = kMaxZecimale;
    }
    // Too many places for 64 bits: give up places before giving up the value.
    while ((unitati > kZecimalMaxUnitati || unitati < -kZecimalMaxUnitati) && zecimale > 0) {
        unitati = imparteRotunjit(unitati, 1);
        --zecimale;
    }
    Zecimal z;
    // No places are left to give up here, so a value whose whole part exceeds 64 bits becomes 0.
    if (unitati > kZecimalMaxUnitati || unitati < -kZecimalMaxUnitati)
        return z;
    z.m_unitati = static_cast<qint64>(unitati);
    z.m_zecimale = zecimale;
    return z;
}

std::optional<Zecimal> Zecimal::citesteOptional(const QString &text)
{
    return _citeste(QStringView(text).trimmed());
}

// Reads sign, digits and exponent in that order and requires the text to end there. "1,25e1"
// collects 125 with two places, the exponent takes one away, and the result is 12.5.
std::optional<Zecimal> Zecimal::_citeste(QStringView t)
{
    qsizetype i = 0;
    bool negativ = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negativ = t[i] == u'-';
        ++i;
    }
    Mare unitati = 0;
    int zecimale = 0;
    int cifre = 0;
    bool punct = false;
    bool preaMare = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (punct)
                return std::nullopt;
            punct = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        ++cifre;
        if (punct && zecimale >= kMaxZecimale + 1)
            continue;   // places past what is kept; the first one past still rounds
        unitati = unitati * 10 + (c.unicode() - u'0');
        if (punct)
            ++zecimale;
        // The limit covers whole and decimal digits together: with 13 places read, the whole part
        // can reach about 922 million. The flag stays set for the rest of the text.
        if (unitati > Mare(kZecimalMaxUnitati) * 1000)
            preaMare = true;
    }
    // Refuses an empty text, a lone sign or point, and an exponent with no digits before it.
    if (cifre == 0 || preaMare)
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegativ = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            expNegativ = t[i] == u'-';
            ++i;
        }
        int expCifre = 0;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            exponent = exponent * 10 + (t[i].unicode() - u'0');
            ++expCifre;
            // Checked after each digit, so the int cannot overflow however many digits the
            // exponent has.
            if (exponent > 40)
                return std::nullopt;
        }
        if (expCifre == 0)
            return std::nullopt;
        if (expNegativ)
            exponent = -exponent;
    }
    // Leftover characters refuse the whole text, so "12 lei" or "1 000" does not pass as its
    // leading number.
    if (i != t.size())
        return std::nullopt;
    if (negativ)
        unitati = -unitati;
    // A positive exponent takes places away and a negative one adds them: "5e3" has -3 places and
    // is multiplied out to 5000, while "125e-2" has 2 and stays 125 units.
    zecimale -= exponent;
    if (zecimale < 0) {
        if (-zecimale > 19)
            return std::nullopt;
        unitati *= putereZece(-zecimale);
        zecimale = 0;
        if (unitati > kZecimalMaxUnitati || unitati < -kZecimalMaxUnitati)
            return std::nullopt;
    }
    // Keeps the division in _dinMare at 10^28 or less, which fits in 128 bits.
    if (zecimale > 40)
        return std::nullopt;
    return _dinMare(unitati, zecimale);
}

Zecimal Zecimal::citeste(const QString &text)
{
    return citesteOptional(text).value_or(Zecimal());
}

Zecimal Zecimal::dinJson(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Read as its text form reads, without the text: a whole number as it is, another
        // one from its shortest digits. Lists read thousands of these at each reply.
        const double d = value.toDouble();
        // Below 9 × 10^15, under 2^53, a whole double is exact and converts to qint64 without
        // loss.
        if (std::floor(d) == d && std::abs(d) < 9.0e15)
            return _dinMare(static_cast<qint64>(d), 0);
        // Amounts mostly have one to three places: the n / 10^k that gives back the same
        // double is what its shortest digits spell, since below 10^12 two such decimals lie
        // farther apart than neighbouring doubles, and it is found without writing them.
        if (std::abs(d) < 1.0e12) {
            double putere = 10;
            for (int k = 1; k <= 3; ++k, putere *= 10) {
                const double n = std::nearbyint(d * putere);
                // For 19.99, k = 1 tries 200 / 10 and fails; k = 2 tries 1999 / 100, which is the
                // same double, so 1999 units with two places are stored.
                if (n / putere == d)
                    return _dinMare(static_cast<qint64>(n), k);
            }
        }
        if (std::isfinite(d) && std::abs(d) < 1.0e15) {
            char cifre[32];
            // The shortest form may be scientific, such as "1e-05", which _citeste reads through
            // its exponent. It holds only ASCII, so widening each char gives valid UTF-16.
            const std::to_chars_result r = std::to_chars(cifre, cifre + sizeof cifre, d);
            if (r.ec == std::errc()) {
                char16_t text[32];
                const qsizetype n = r.ptr - cifre;
                std::copy(cifre, r.ptr, text);
                return _citeste(QStringView(text, n)).value_or(Zecimal());
            }
        }
    }
    // Takes strings and the numbers the branches above left, such as whole ones from 9 × 10^15 up.
    if (value.isDouble() || value.isString())
        return citeste(json::textForm(value));
    return {};
}

std::optional<Zecimal> Zecimal::dinJsonCuPunct(const QJsonValue &value)
{
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    const QString text = json::textForm(value);
    // _citeste would read the comma as a point, so it has to be refused before the call.
    if (text.contains(u','))
        return std::nullopt;
    return citesteOptional(text);
}

// Places are only taken away: 2.5 asked for three stays 25 units with one place. The argument must
// not be negative, since _dinMare stores the count it is given.
Zecimal Zecimal::rotunjit(int zecimale) const
{
    if (zecimale >= m_zecimale)
        return *this;
    return _dinMare(imparteRotunjit(m_unitati, m_zecimale - zecimale), zecimale);
}

QString Zecimal::text(int zecimale) const
{
    zecimale = std::clamp(zecimale, 0, kMaxZecimale);
    const Mare scalat = zecimale >= m_zecimale
        ? static_cast<Mare>(m_unitati) * putereZece(zecimale - m_zecimale)
        : imparteRotunjit(m_unitati, m_zecimale - zecimale);
    // The sign is taken after rounding, so -0.001 at two places prints "0.00" without a minus.
    const bool negativ = scalat < 0;
    const Mare abs = negativ ? -scalat : scalat;
    // 39 digits at most, the point, the sign.
    char16_t text[48];
    char16_t *const sfarsit = text + std::size(text);
    char16_t *inceput = abs <= Mare(std::numeric_limits<quint64>::max())
        ? cifreInapoi(static_cast<quint64>(abs), zecimale, sfarsit)
        : cifreInapoi(abs, zecimale, sfarsit);
    if (negativ)
        *--inceput = u'-';
    return QString(reinterpret_cast<const QChar *>(inceput), sfarsit - inceput);
}

QString Zecimal::textScurt() const
{
    QString t = text(m_zecimale);
    // Zeros are cut only behind a point; otherwise 100 would shrink to "1".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

QJsonValue Zecimal::json() const
{
    if (m_zecimale == 0)
        return QJsonValue(static_cast<double>(m_unitati));
    // Parsing the decimal text gives the nearest double, where scaling the units by a binary
    // fraction could miss it in the last bit.
    return QJsonValue(textScurt().toDouble());
}

// The two extra places are the division by 100: 25 × 21 is 525 units, read with two places as
// 5.25. Beyond 12 places _dinMare rounds.
Zecimal Zecimal::procent(const Zecimal &cota) const
{
    return _dinMare(static_cast<Mare>(m_unitati) * cota.m_unitati, m_zecimale + cota.m_zecimale + 2);
}

Zecimal Zecimal::operator-() const
{
    Zecimal z = *this;
    z.m_unitati = -m_unitati;
    return z;
}

// Both counts are brought to the larger number of places: 1.5 + 0.25 is 150 + 25, or 175 units
// with two. With at most 12 places the scaling stays well inside 128 bits.
Zecimal operator+(const Zecimal &a, const Zecimal &b)
{
    const int z = std::max(a.m_zecimale, b.m_zecimale);
    const Mare sa = static_cast<Mare>(a.m_unitati) * putereZece(z - a.m_zecimale);
    const Mare sb = static_cast<Mare>(b.m_unitati) * putereZece(z - b.m_zecimale);
    return Zecimal::_dinMare(sa + sb, z);
}

Zecimal operator-(const Zecimal &a, const Zecimal &b)
{
    return a + (-b);
}

Zecimal operator*(const Zecimal &a, const Zecimal &b)
{
    return Zecimal::_dinMare(static_cast<Mare>(a.m_unitati) * b.m_unitati, a.m_zecimale + b.m_zecimale);
}

// Compares values, not representations: 2.5 and 2.50 are equal although their zecimale() differ.
// Nothing is rounded.
std::strong_ordering operator<=>(const Zecimal &a, const Zecimal &b)
{
    const int z = std::max(a.m_zecimale, b.m_zecimale);
    const Mare sa = static_cast<Mare>(a.m_unitati) * putereZece(z - a.m_zecimale);
    const Mare sb = static_cast<Mare>(b.m_unitati) * putereZece(z - b.m_zecimale);
    return sa <=> sb;
}

QString _bani(const Zecimal &value)
{
    return value.text(2);
}

QString _bani(const QJsonValue &value)
{
    return Zecimal::dinJson(value).text(2);
}

QString _num(const QJsonValue &value)
{
    if (json::isAbsent(value))
        return {};
    if (value.isDouble())
        return Zecimal::dinJson(value).textScurt();
    // Text from the wire is passed on without being parsed, so a non-numeric quantity stays
    // visible in its field.
    return json::textForm(value);
}

QString _num(const QJsonValue &value, int d)
{
    return Zecimal::dinJson(value).text(d);
}
