/*
 * Reads loosely typed Qt JSON values as text, numbers, lists and objects, and writes objects whose
 * keys keep a given order. Some readers answer a wrong kind with a fallback, nothing or an empty
 * result; `array`, `objects` and `object` throw on it, naming the key, and `truncatedInt` throws
 * only on a number out of range. For the ordered bodies, `puneOrdonat` fills a list of pairs that
 * `obiectOrdonat` then writes.
 */
#include "foundation/json_util.h"

#include "foundation/api_errors.h"

#include <QJsonDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace json {

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers go through `qint64` to come out as plain digits: 12.0 gives `12`. The
        // bound lies below 2^53, where a double still holds each integer exactly, and well inside
        // the range of the cast.
        if (std::floor(d) == d && std::abs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

int strictInt(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    // The range is checked before the cast, which is undefined outside it. 12.0 gives 12; 12.5 and
    // 3000000000 give the fallback.
    if (std::floor(d) != d || d < INT_MIN || d > INT_MAX)
        return fallback;
    return static_cast<int>(d);
}

int looseInt(const QJsonValue &value, int fallback)
{
    if (value.isString()) {
        bool ok = false;
        // Text is stricter than a number here: " 12 " gives 12, but "12.0" gives the fallback,
        // although the number 12.0 reads as 12.
        const int parsed = value.toString().trimmed().toInt(&ok);
        return ok ? parsed : fallback;
    }
    return strictInt(value, fallback);
}

int truncatedInt(const QJsonValue &value, const QString &key, int fallback)
{
    if (!value.isDouble())
        return fallback;
    // Truncating before the range check lets 2147483647.9 through as the largest int; -12.9
    // becomes -12, towards zero.
    const double d = std::trunc(value.toDouble());
    // Converting a double outside the range is undefined: a count no int holds is no count.
    if (!(d >= INT_MIN && d <= INT_MAX))
        throw ApiRaspunsInvalid(u"\""_s + key + u"\" nu încape într-un număr întreg"_s);
    return static_cast<int>(d);
}

std::optional<double> real(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QJsonArray array(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        throw ApiRaspunsInvalid(u"\""_s + key + u"\" nu este o listă"_s);
    return value.toArray();
}

QList<QJsonObject> objects(const QJsonValue &value, const QString &key)
{
    QList<QJsonObject> items;
    // A single element of another kind throws, so no partial list is returned.
    for (const QJsonValue &item : array(value, key)) {
        if (!item.isObject())
            throw ApiRaspunsInvalid(u"un element din \""_s + key + u"\" nu este un obiect"_s);
        items.append(item.toObject());
    }
    return items;
}

QList<QJsonObject> looseObjects(const QJsonValue &value)
{
    QList<QJsonObject> items;
    // `toArray` gives an empty array for any other kind, so nothing throws. Skipped elements shift
    // the later ones: do not match indexes with the source list.
    for (const QJsonValue &item : value.toArray())
        if (item.isObject())
            items.append(item.toObject());
    return items;
}

QList<QJsonObject> asObjects(const QJsonValue &value)
{
    QList<QJsonObject> items;
    // Keeps the count, so index i here is still element i of the source list.
    for (const QJsonValue &item : value.toArray())
        items.append(item.toObject());
    return items;
}

QJsonArray arrayOf(const QList<QJsonObject> &objects)
{
    QJsonArray array;
    for (const QJsonObject &item : objects)
        array.append(item);
    return array;
}

QJsonObject object(const QJsonValue &value, const QString &key)
{
    if (isAbsent(value))
        return {};
    if (!value.isObject())
        throw ApiRaspunsInvalid(u"\""_s + key + u"\" nu este un obiect"_s);
    return value.toObject();
}

QByteArray obiectOrdonat(const PerechiOrdonate &perechi)
{
    // Each member is written by Qt's own writer (escapes, number forms), one at a time.
    QByteArray out = "{";
    for (qsizetype i = 0; i < perechi.size(); ++i) {
        // One member at a time leaves Qt nothing to sort. `{"a":1}` loses its outer braces and
        // adds `"a":1`. A key repeated in the pairs would be written twice; adding members with
        // `puneOrdonat` prevents that.
        const QByteArray membru = QJsonDocument(QJsonObject{{perechi[i].first, perechi[i].second}})
                                      .toJson(QJsonDocument::Compact);
        if (i > 0)
            out += ',';
        out += membru.mid(1, membru.size() - 2);
    }
    return out + '}';
}

void puneOrdonat(PerechiOrdonate &perechi, const QString &cheie, const QJsonValue &valoare)
{
    for (auto &[k, v] : perechi) {
        if (k == cheie) {
            v = valoare;
            return;
        }
    }
    perechi.append({cheie, valoare});
}

} // namespace json
