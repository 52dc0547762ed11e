/*
 * Keeps a JSON value as a tree whose objects are lists of key and value pairs, so members come out
 * in the order they went in. Trees are built from Qt values, through the static makers with `set`
 * and `append`, or by `citeste`, which lets Qt's parser judge the text and then walks the same
 * bytes again to recover the order Qt drops. The tag `m_tip` decides which storage member the
 * writers and `toJsonValue` read. Both writers recurse into one shared buffer, the indented one
 * leaving scalars and reals to the compact one.
 */
#include "foundation/json_ordonat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>

JsonOrdonat::JsonOrdonat(const QJsonValue &value)
{
    if (value.isObject()) {
        m_tip = Tip::Obiect;
        const QJsonObject object = value.toObject();
        // Qt's keys are already unique, so members are appended without the search `set` makes.
        for (auto it = object.begin(); it != object.end(); ++it)
            m_membri.emplaceBack(it.key(), JsonOrdonat(QJsonValue(it.value())));
    } else if (value.isArray()) {
        m_tip = Tip::Lista;
        for (const QJsonValue &item : value.toArray())
            m_elemente.append(JsonOrdonat(item));
    } else if (!value.isUndefined()) {
        // A number stays a scalar here, even 1.5: only `real` and `citeste` give `Tip::Real`. An
        // undefined value sets nothing and so stays null.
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

JsonOrdonat JsonOrdonat::inOrdinea(const QJsonObject &object, const QStringList &ordine)
{
    JsonOrdonat out = obiect();
    // Keys of `ordine` that the object lacks are skipped. For members a, b, c and an order of c, x
    // the result is c, a, b: the second loop adds the rest in Qt's sorted order.
    for (const QString &cheie : ordine)
        if (object.contains(cheie))
            out.set(cheie, JsonOrdonat(object.value(cheie)));
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!ordine.contains(it.key()))
            out.set(it.key(), JsonOrdonat(it.value()));
    return out;
}

JsonOrdonat JsonOrdonat::lista(QList<JsonOrdonat> items)
{
    JsonOrdonat out;
    out.m_tip = Tip::Lista;
    out.m_elemente = std::move(items);
    return out;
}

// The tag is not changed here, so call it on an object: on another kind the member would be stored
// but not written.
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

// The pointer leads into the member list, so use it before the object is changed. A missing key
// gives `nullptr`, while a key holding null gives a pointer to a null scalar.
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
        // Cuts off the wrapping brackets: `[true]` is 6 bytes, and the 4 from index 1 are the
        // value.
        out += wrapped.mid(1, wrapped.size() - 2);
        return;
    }
    case Tip::Real: {
        if (!std::isfinite(m_real)) {   // JSON has no such numbers
            out += "null";
            return;
        }
        // The shortest form of 1 is `1`, which gets `.0` added; 0.5 and 1e+30 already show a point
        // or an exponent. `citeste` looks for the same marks, so a real written here is read back
        // as a real.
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
            // The key goes through the scalar branch to get its quotes and escapes from Qt.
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

QJsonValue JsonOrdonat::toJsonValue() const
{
    switch (m_tip) {
    case Tip::Scalar:
        return m_scalar;
    case Tip::Real:
        // Gives null for infinities and NaN, matching what `_scrie` writes.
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

QByteArray JsonOrdonat::scrieIndentat() const
{
    QByteArray out;
    _scrieIndentat(out, 0);
    return out;
}

void JsonOrdonat::_scrieIndentat(QByteArray &out, int nivel) const
{
    // The caller has already indented the line the opening bracket stands on, so only members and
    // the closing bracket are indented here. At `nivel` 1 members get 4 blanks and the closing
    // bracket 2.
    const QByteArray interior(2 * (nivel + 1), ' ');
    const QByteArray exterior(2 * nivel, ' ');
    if (m_tip == Tip::Obiect) {
        if (m_membri.isEmpty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (qsizetype i = 0; i < m_membri.size(); ++i) {
            out += interior;
            JsonOrdonat(m_membri[i].first)._scrie(out);
            out += ": ";
            m_membri[i].second._scrieIndentat(out, nivel + 1);
            out += i + 1 < m_membri.size() ? ",\n" : "\n";
        }
        out += exterior + '}';
        return;
    }
    if (m_tip == Tip::Lista) {
        if (m_elemente.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < m_elemente.size(); ++i) {
            out += interior;
            m_elemente[i]._scrieIndentat(out, nivel + 1);
            out += i + 1 < m_elemente.size() ? ",\n" : "\n";
        }
        out += exterior + ']';
        return;
    }
    _scrie(out);
}

// A reader over text that Qt's parser has already accepted, so it only has to keep the order.
struct CititorJsonOrdonat
{
    // Held by reference: the bytes must outlive the reader.
    const QByteArray &text;
    qsizetype pos = 0;

    void spatii()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    }

    // A string literal or a number: Qt decodes the token itself.
    QJsonValue scalarQt(qsizetype start)
    {
        // `pos` must already be past the token, since the slice runs from `start` up to it.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + text.mid(start, pos - start) + "]");
        return doc.array().at(0);
    }

    QString sir()
    {
        const qsizetype start = pos++;
        while (pos < text.size() && text[pos] != '"')
            pos += text[pos] == '\\' ? 2 : 1;
        ++pos;
        return scalarQt(start).toString();
    }

    JsonOrdonat valoare()
    {
        spatii();
        const char c = pos < text.size() ? text[pos] : '\0';
        if (c == '{') {
            ++pos;
            JsonOrdonat o = JsonOrdonat::obiect();
            spatii();
            // Indexing without an end check relies on `citeste` having had the text accepted
            // first: every open bracket has its closing one ahead.
            if (text[pos] == '}') {
                ++pos;
                return o;
            }
            while (true) {
                spatii();
                const QString cheie = sir();
                spatii();
                ++pos;   // ':'
                // A repeated key keeps its first place and its last value, as Qt does.
                o.set(cheie, valoare());
                spatii();
                // Steps over the separator in either case: a closing brace ends the object, a
                // comma leads to the next key.
                if (text[pos++] == '}')
                    return o;
            }
        }
        if (c == '[') {
            ++pos;
            JsonOrdonat l = JsonOrdonat::lista();
            spatii();
            if (text[pos] == ']') {
                ++pos;
                return l;
            }
            while (true) {
                l.append(valoare());
                spatii();
                if (text[pos++] == ']')
                    return l;
            }
        }
        if (c == '"')
            return JsonOrdonat(sir());
        const qsizetype start = pos;
        // A number, `true`, `false` or `null` ends at a comma, a closing bracket, a blank or, when
        // it is the whole text, at the end.
        while (pos < text.size() && QByteArrayView(",]} \t\r\n").indexOf(text[pos]) < 0)
            ++pos;
        const QByteArray token = text.mid(start, pos - start);
        const QJsonValue v = scalarQt(start);
        // The kind is checked as well as the letters because `true` and `false` also contain an
        // `e`. So 1.0 and 1e3 become reals, while 1 stays a scalar.
        if (v.isDouble() && (token.contains('.') || token.contains('e') || token.contains('E')))
            return JsonOrdonat::real(v.toDouble());
        return JsonOrdonat(v);
    }
};

std::optional<JsonOrdonat> JsonOrdonat::citeste(const QByteArray &utf8)
{
    QJsonParseError error{};
    // Wrapped so that a lone scalar reads too; "1,2" would read as two values.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + utf8 + "]", &error);
    // Empty or blank text wraps to an empty array and is refused by the count.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    // Qt's parser lets a few malformed sequences through; the file must be UTF-8 throughout.
    if (!QUtf8StringView(utf8).isValidUtf8())
        return std::nullopt;
    // Reads the unwrapped text from its start. Only blanks can follow the value by now, so the
    // rest is not looked at, and Qt's nesting limit has already bounded how deep `valoare`
    // recurses.
    CititorJsonOrdonat cititor{utf8};
    return cititor.valoare();
}
