/*
 * Writes dates, amounts, quantities and counted nouns in Romanian form, and reads the server's
 * date texts. The readers test the shape of the text by hand and leave it to QDate to say whether
 * the day exists. On the number side, bani, cantitate and plural build on numar, which alone does
 * the rounding, the grouping and the sign, so a change there shows in all of them.
 */
#include "core/format_ro.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace format_ro {

QString data(const QDate &zi, char16_t separator)
{
    if (!zi.isValid())
        return {};
    const int an = zi.year();
    // Such years do not fit the four digit places filled below.
    if (an < 1 || an > 9999) {
        const QString s(QChar{separator});
        return zi.toString(u"dd"_s + s + u"MM"_s + s + u"yyyy"_s);
    }
    // Written by hand: lists write thousands of days at each reload.
    const int luna = zi.month();
    const int z = zi.day();
    // Each digit is cut out by division: for 2026, 2026 / 1000 = 2, 2026 / 100 % 10 = 0, 2026 / 10
    // % 10 = 2 and 2026 % 10 = 6.
    const char16_t text[10] = {char16_t(u'0' + z / 10),       char16_t(u'0' + z % 10),        separator,
                               char16_t(u'0' + luna / 10),    char16_t(u'0' + luna % 10),     separator,
                               char16_t(u'0' + an / 1000),    char16_t(u'0' + an / 100 % 10),
                               char16_t(u'0' + an / 10 % 10), char16_t(u'0' + an % 10)};
    // The QString copies the ten characters, so the local array may go out of scope.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

namespace {

// The ASCII digits of text[de, de + n) as a number, or -1 when one is not a digit.
int cifreZi(QStringView text, qsizetype de, qsizetype n)
{
    // Does not check the bounds: callers test the length of the text first.
    int v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

bool incepeCuZiIso(QStringView text)
{
    return text.size() >= 10 && text[4] == u'-' && text[7] == u'-' && cifreZi(text, 0, 4) >= 0
           && cifreZi(text, 5, 2) >= 0 && cifreZi(text, 8, 2) >= 0;
}

QDate ziIso(QStringView text)
{
    if (!incepeCuZiIso(text))
        return {};
    // "2026-02-30" has the right shape and gets here, but QDate makes it an invalid day.
    return QDate(cifreZi(text, 0, 4), cifreZi(text, 5, 2), cifreZi(text, 8, 2));
}

QDate ziIsoCuOra(QStringView text)
{
    const qsizetype n = text.size();
    // The lengths stand for a day, a day with HH:mm and a day with HH:mm:ss, so a text with a zone
    // or fractions is refused here.
    if ((n != 10 && n != 16 && n != 19) || !incepeCuZiIso(text))
        return {};
    if (n > 10) {
        if (text[10] != u'T' || text[13] != u':' || (n == 19 && text[16] != u':'))
            return {};
        const int ora = cifreZi(text, 11, 2);
        const int minut = cifreZi(text, 14, 2);
        const int secunda = n == 19 ? cifreZi(text, 17, 2) : 0;
        if (ora < 0 || ora > 23 || minut < 0 || minut > 59 || secunda < 0 || secunda > 59)
            return {};
    }
    // The time was only checked; it is not part of the result.
    return ziIso(text);
}

QString dataOra(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(u"dd.MM.yyyy HH:mm"_s) : QString();
}

QString dataDinText(const QString &text)
{
    // Seconds, fractions and zone are matched but not captured, so they are dropped and no zone
    // conversion is made: "2026-01-26T08:05:09Z" gives "26.01.2026 08:05".
    static const QRegularExpression iso(uR"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?)?\s*$)"_s);
    static const QRegularExpression ro(uR"(^\s*(\d{2})[/.-](\d{2})[/.-](\d{4})\s*$)"_s);
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch()) {
        const QDate zi(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!zi.isValid())
            return text;
        if (m.capturedLength(4) == 0)
            return data(zi);
        return data(zi) + u' ' + m.captured(4) + u':' + m.captured(5);
    }
    m = ro.match(text);
    if (m.hasMatch()) {
        // The day comes first in this form, so the captures are passed in reverse. A day that does
        // not exist, such as "30/02/2026", comes back as typed.
        const QDate zi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        return zi.isValid() ? data(zi) : text;
    }
    return text;
}

QString numar(double valoare, int zecimale)
{
    if (!std::isfinite(valoare))
        return QString();
    zecimale = std::clamp(zecimale, 0, 6);
    // Rounded half up on the decimal value, as an amount is read (0,125 gives 0,13).
    const double scalat = std::round(std::abs(valoare) * std::pow(10.0, zecimale));
    QString cifre = QString::number(scalat, 'f', 0);
    // Pads so that at least one digit is left before the comma: 0.05 with two decimals scales to
    // "5", becomes "005" and splits into "0" and "05".
    if (cifre.size() <= zecimale)
        cifre = QString(zecimale + 1 - cifre.size(), u'0') + cifre;
    const QString intreg = cifre.left(cifre.size() - zecimale);
    QString text;
    for (qsizetype i = 0; i < intreg.size(); ++i) {
        // Puts the point where the digits left are a multiple of three: in "3050", at i = 1 three
        // are left, giving "3.050".
        if (i > 0 && (intreg.size() - i) % 3 == 0)
            text += u'.';
        text += intreg.at(i);
    }
    if (zecimale > 0)
        text += u',' + cifre.right(zecimale);
    // A value that rounds to zero is shown without a sign.
    if (valoare < 0 && scalat > 0)
        text.prepend(u'-');
    return text;
}

QString bani(double suma)
{
    return numar(suma, 2) + u" lei"_s;
}

QString cantitate(double valoare, const QString &unitate)
{
    QString text = numar(valoare, 3);
    // 0.5 goes from "0,500" to "0,5", and 2 from "2,000" through "2," to "2". Stripping stops at
    // the comma, so the zeros of 100 stay.
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u','))
            text.chop(1);
    }
    return unitate.isEmpty() ? text : text + u' ' + unitate;
}

QString plural(qint64 n, const QString &unu, const QString &multi)
{
    const qint64 a = n < 0 ? -n : n;
    if (a == 1)
        return numar(double(n), 0) + u' ' + unu;
    const qint64 rest = a % 100;
    // 119 leaves 19 and takes no "de", 120 leaves 20 and takes it, and 100 leaves 0 and takes it.
    // The test on `a` keeps 0 itself out, whose rest is 0 too.
    const bool cuDe = a >= 20 && (rest == 0 || rest >= 20);
    return numar(double(n), 0) + (cuDe ? u" de "_s : u" "_s) + multi;
}

} // namespace format_ro
