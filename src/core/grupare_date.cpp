/*
 * Reads dates and words them in Romanian for group headings and card times. The overloads taking
 * instants convert both the date and `acum` to local time, then pass calendar days to etichetaZi
 * and the last oraSauData, which choose the wording. Comparing days before that conversion could
 * put a late evening under the wrong day.
 */
#include "core/grupare_date.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array kLuni{u"ianuarie", u"februarie", u"martie", u"aprilie", u"mai", u"iunie",
                           u"iulie", u"august", u"septembrie", u"octombrie", u"noiembrie", u"decembrie"};
constexpr std::array kZile{u"luni", u"marți", u"miercuri", u"joi", u"vineri", u"sâmbătă", u"duminică"};

// Needs a valid date: month() is 0 for an invalid one, which would index outside the table.
QString luna(const QDate &date)
{
    return QString::fromUtf16(kLuni[static_cast<size_t>(date.month() - 1)]);
}

QString _cap(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// "HH:mm", written by hand: the locale's formatter cost more than the rest of a card's texts.
QString ora(const QTime &timp)
{
    const int h = timp.hour();
    const int m = timp.minute();
    const char16_t cifre[5] = {char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':', char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10)};
    return QString(reinterpret_cast<const QChar *>(cifre), 5);
}

} // namespace

std::optional<QDateTime> parseazaData(const QVariant &valoare)
{
    if (valoare.isNull() || !valoare.isValid())
        return std::nullopt;
    if (valoare.typeId() == QMetaType::QDateTime)
        return valoare.toDateTime();
    const QString text = valoare.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A second try with the first blank turned into the ISO separator: "2026-03-18 08:15:00"
    // becomes "2026-03-18T08:15:00".
    if (!parsed.isValid()) {
        QString withT = text;
        const qsizetype blank = withT.indexOf(u' ');
        if (blank >= 0)
            withT[blank] = u'T';
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString etichetaGrupData(const std::optional<QDateTime> &data, const QDateTime &acum)
{
    if (!data)
        return u"Fără dată"_s;
    return etichetaZi(data->toLocalTime().date(), acum.toLocalTime().date());
}

QString etichetaZi(const QDate &d, const QDate &azi)
{
    // Year and month are tested before the day, so on 1 March 2026 the day before is "Februarie
    // 2026", not "Ieri", and on 1 January it is "2025".
    if (d.year() != azi.year())
        return QString::number(d.year());
    if (d.month() != azi.month())
        return _cap(luna(d)) + u' ' + QString::number(d.year());
    const qint64 zile = d.daysTo(azi);
    if (zile == 0)
        return u"Astăzi"_s;
    if (zile == 1)
        return u"Ieri"_s;
    // Other days of the current month, later ones included, are written in full: "Miercuri, 18
    // martie 2026".
    return _cap(QString::fromUtf16(kZile[static_cast<size_t>(d.dayOfWeek() - 1)])) + u", "_s
        + QString::number(d.day()) + u' ' + luna(d) + u' ' + QString::number(d.year());
}

QString oraSauData(const std::optional<QDateTime> &data)
{
    return oraSauData(data, QDateTime::currentDateTime());
}

QString oraSauData(const std::optional<QDateTime> &data, const QDateTime &acum)
{
    if (!data)
        return {};
    const QDateTime local = data->toLocalTime();
    return oraSauData(local.date(), local.time(), acum.toLocalTime().date());
}

QString oraSauData(const QDate &d, const QTime &timp, const QDate &azi)
{
    // Seen from March 2026, a date gives "08:15" in that month, "18 februarie, 08:15" in the same
    // year and "18 martie 2025, 08:15" in another.
    if (d.year() == azi.year() && d.month() == azi.month())
        return ora(timp);
    QString text = QString::number(d.day()) + u' ' + luna(d);
    if (d.year() != azi.year())
        text += u' ' + QString::number(d.year());
    return text + u", "_s + ora(timp);
}
