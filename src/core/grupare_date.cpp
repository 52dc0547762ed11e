#include "core/grupare_date.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr std::array kLuni{u"ianuarie", u"februarie", u"martie", u"aprilie", u"mai", u"iunie",
                           u"iulie", u"august", u"septembrie", u"octombrie", u"noiembrie", u"decembrie"};
constexpr std::array kZile{u"luni", u"marți", u"miercuri", u"joi", u"vineri", u"sâmbătă", u"duminică"};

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

QString ora(const QDateTime &data)
{
    return data.toString(u"HH:mm"_s);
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
    const QDate d = data->toLocalTime().date();
    const QDate azi = acum.toLocalTime().date();
    if (d.year() != azi.year())
        return QString::number(d.year());
    if (d.month() != azi.month())
        return _cap(luna(d)) + u' ' + QString::number(d.year());
    const qint64 zile = d.daysTo(azi);
    if (zile == 0)
        return u"Astăzi"_s;
    if (zile == 1)
        return u"Ieri"_s;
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
    const QDate d = local.date();
    const QDate azi = acum.toLocalTime().date();
    if (d.year() == azi.year() && d.month() == azi.month())
        return ora(local);
    QString text = QString::number(d.day()) + u' ' + luna(d);
    if (d.year() != azi.year())
        text += u' ' + QString::number(d.year());
    return text + u", "_s + ora(local);
}
