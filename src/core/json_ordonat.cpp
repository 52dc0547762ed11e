/*
 * Keeps a JSON value as a tree whose object members stay in the order they were set, since
 * QJsonObject would sort them by key. A tree is copied from a Qt value or built by hand with the
 * factories, set and append; scrie then walks it recursively into one byte array. toJsonValue
 * walks the same tree back into Qt's types and gives up that order.
 */
#include "core/json_ordonat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>

// Members copied from a QJsonObject come in that object's own order. A scalar leaves the kind at
// its default, and an undefined value changes nothing at all.
JsonOrdonat::JsonOrdonat(const QJsonValue &value)
{
    if (value.isObject()) {
        m_tip = Tip::Obiect;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            m_membri.emplaceBack(it.key(), JsonOrdonat(QJsonValue(it.value())));
    } else if (value.isArray()) {
        m_tip = Tip::Lista;
        for (const QJsonValue &item : value.toArray())
            m_elemente.append(JsonOrdonat(item));
    } else if (!value.isUndefined()) {
        m_scalar = value;
    }
}

JsonOrdonat::JsonOrdonat(const QJsonObject &object) : JsonOrdonat(QJsonValue(object)) {}

JsonOrdonat JsonOrdonat::real(double value)
{
    JsonOrdonat out;
    out.m_tip = Tip::Real;
    out.m_real = value;
    return out;
}

JsonOrdonat JsonOrdonat::obiect()
{
    JsonOrdonat out;
    out.m_tip = Tip::Obiect;
    return out;
}

JsonOrdonat JsonOrdonat::lista(QList<JsonOrdonat> items)
{
    JsonOrdonat out;
    out.m_tip = Tip::Lista;
    out.m_elemente = std::move(items);
    return out;
}

// A key already present gets the new value in its old place: setting a, b and then a again still
// writes a before b. The kind is not changed here and members are written only for an object, so
// start from obiect().
JsonOrdonat &JsonOrdonat::set(const QString &key, JsonOrdonat value)
{
    for (auto &[k, v] : m_membri) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    m_membri.emplaceBack(key, std::move(value));
    return *this;
}

// The pointer leads into the member list, so a later set that adds a key may leave it dangling.
const JsonOrdonat *JsonOrdonat::value(const QString &key) const
{
    for (const auto &[k, v] : m_membri)
        if (k == key)
            return &v;
    return nullptr;
}

QStringList JsonOrdonat::keys() const
{
    QStringList out;
    for (const auto &member : m_membri)
        out.append(member.first);
    return out;
}

JsonOrdonat &JsonOrdonat::append(JsonOrdonat value)
{
    m_elemente.append(std::move(value));
    return *this;
}

QByteArray JsonOrdonat::scrie() const
{
    QByteArray out;
    _scrie(out);
    return out;
}

void JsonOrdonat::_scrie(QByteArray &out) const
{
    switch (m_tip) {
    case Tip::Scalar: {
        // Qt's own writer for escapes and number forms: the value wrapped in an array.
        const QByteArray wrapped = QJsonDocument(QJsonArray{m_scalar}).toJson(QJsonDocument::Compact);
        // The array's two brackets are cut off: "[12]" gives "12".
        out += wrapped.mid(1, wrapped.size() - 2);
        return;
    }
    case Tip::Real: {
        if (!std::isfinite(m_real)) {   // JSON has no such numbers
            out += "null";
            return;
        }
        // The shortest form that reads back as the same double drops the fraction of a whole
        // number, so 12.0 comes out as "12" and needs ".0" added to stay a real; a form with an
        // exponent is left as it is.
        QByteArray number = QByteArray::number(m_real, 'g', QLocale::FloatingPointShortest);
        if (!number.contains('.') && !number.contains('e'))
            number += ".0";
        out += number;
        return;
    }
    case Tip::Obiect:
        out += '{';
        for (qsizetype i = 0; i < m_membri.size(); ++i) {
            if (i > 0)
                out += ',';
            JsonOrdonat(m_membri[i].first)._scrie(out);
            out += ':';
            m_membri[i].second._scrie(out);
        }
        out += '}';
        return;
    case Tip::Lista:
        out += '[';
        for (qsizetype i = 0; i < m_elemente.size(); ++i) {
            if (i > 0)
                out += ',';
            m_elemente[i]._scrie(out);
        }
        out += ']';
        return;
    }
}

// The mark of a real is lost on this way, so a whole 12.0 can later be written as 12.
QJsonValue JsonOrdonat::toJsonValue() const
{
    switch (m_tip) {
    case Tip::Scalar:
        return m_scalar;
    case Tip::Real:
        return std::isfinite(m_real) ? QJsonValue(m_real) : QJsonValue();
    case Tip::Obiect: {
        QJsonObject object;
        for (const auto &[k, v] : m_membri)
            object.insert(k, v.toJsonValue());
        return object;
    }
    case Tip::Lista: {
        QJsonArray array;
        for (const JsonOrdonat &item : m_elemente)
            array.append(item.toJsonValue());
        return array;
    }
    }
    return {};
}
