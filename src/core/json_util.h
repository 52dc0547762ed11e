#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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
// An integer read from a JSON number with no fraction; anything else gives the fallback.
int strictInt(const QJsonValue &value, int fallback = 0);
// An integer from a number or a decimal text ("12"); anything else gives the fallback.
int looseInt(const QJsonValue &value, int fallback = 0);

} // namespace json
