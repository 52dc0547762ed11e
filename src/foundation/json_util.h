#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Reading the wire's loosely typed values. Qt keeps true apart from 1 and text apart
// from numbers, but reads 12.0 as the integer 12.
namespace json {

// A value in its text form: text as it is, numbers in their shortest form, true/false,
// arrays and objects as compact JSON; null and missing give an empty text.
QString textForm(const QJsonValue &value);
// The text form of an object's key.
inline QString text(const QJsonObject &object, QStringView key) { return textForm(object.value(key)); }
// A value that is null or missing.
inline bool isAbsent(const QJsonValue &value) { return value.isNull() || value.isUndefined(); }
// A value's text form, or none when it is null or missing (an empty text stays a text).
inline std::optional<QString> optionalText(const QJsonValue &value)
{
    return isAbsent(value) ? std::nullopt : std::optional<QString>(textForm(value));
}
inline std::optional<QString> optionalText(const QJsonObject &object, QStringView key)
{
    return optionalText(object.value(key));
}
// An integer read from a JSON number with no fraction; anything else gives the fallback.
int strictInt(const QJsonValue &value, int fallback = 0);
// An integer from a number or a decimal text ("12"); anything else gives the fallback.
int looseInt(const QJsonValue &value, int fallback = 0);
// A reply's number truncated to an integer (12.9 gives 12); any other kind, null or missing
// gives the fallback. A number beyond the integer's range throws `ApiRaspunsInvalid`
// ("\"key\" nu încape într-un număr întreg").
int truncatedInt(const QJsonValue &value, const QString &key, int fallback = 0);
// A real from a number or a numeric text (" 12.5 "); none for anything else and for a text
// that reads as infinite or not a number.
std::optional<double> real(const QJsonValue &value);

// A reply's list: empty when the value is missing or null; any other kind than an array
// throws `ApiRaspunsInvalid` ("\"key\" nu este o listă"). `key` names the value in the message.
QJsonArray array(const QJsonValue &value, const QString &key);
// The same list's elements as objects; an element of another kind throws
// `ApiRaspunsInvalid` ("un element din \"key\" nu este un obiect").
QList<QJsonObject> objects(const QJsonValue &value, const QString &key);
// Objects read into records, each through `Record::fromJson`, in their order.
template<typename Record>
QList<Record> recordsFrom(const QList<QJsonObject> &elemente)
{
    // Records can be large: growing the list one at a time would hold two copies at its peak.
    QList<Record> out;
    out.reserve(elemente.size());
    for (const QJsonObject &item : elemente)
        out.append(Record::fromJson(item));
    return out;
}
// The same list read into records, each element through `Record::fromJson`.
template<typename Record>
QList<Record> records(const QJsonValue &value, const QString &key)
{
    return recordsFrom<Record>(objects(value, key));
}
// A list's objects read leniently: anything but a list gives none, and elements of another
// kind are left out.
QList<QJsonObject> looseObjects(const QJsonValue &value);
// Every element of a list as an object, one for one: one of another kind reads as an empty
// object; anything but a list gives none.
QList<QJsonObject> asObjects(const QJsonValue &value);
// The objects as one JSON list, in their order (a request body's list).
QJsonArray arrayOf(const QList<QJsonObject> &objects);
// A reply's map: empty when the value is missing or null; any other kind than an object
// throws `ApiRaspunsInvalid` ("\"key\" nu este un obiect").
QJsonObject object(const QJsonValue &value, const QString &key);

// A JSON object written with its keys in the order given (QJsonObject sorts them), for
// request bodies whose key order is part of the contract. Compact, UTF-8.
using PerechiOrdonate = QList<std::pair<QString, QJsonValue>>;
QByteArray obiectOrdonat(const PerechiOrdonate &perechi);
// A member set in an ordered body: a key already there keeps its place and takes the value,
// a new one goes last.
void puneOrdonat(PerechiOrdonate &perechi, const QString &cheie, const QJsonValue &valoare);

} // namespace json
