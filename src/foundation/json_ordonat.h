#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// A JSON value for request bodies whose key order and number forms are part of the
// contract: objects keep their keys in insertion order (QJsonObject sorts them) and reals
// are written with a decimal point, so a score of 1 goes out as 1.0 (Qt writes 1).
class JsonOrdonat
{
public:
    enum class Tip { Scalar, Real, Obiect, Lista };

    JsonOrdonat() = default;   // null
    JsonOrdonat(const QJsonValue &value);   // objects and arrays keep Qt's (sorted) order
    JsonOrdonat(const QJsonObject &object);
    JsonOrdonat(const QString &text) : m_scalar(text) {}
    JsonOrdonat(const char16_t *text) : m_scalar(QString::fromUtf16(text)) {}
    JsonOrdonat(int value) : m_scalar(value) {}
    JsonOrdonat(bool value) : m_scalar(value) {}

    static JsonOrdonat real(double value);
    static JsonOrdonat obiect();
    // A Qt object written with the keys of `ordine` first, in that order, then the others.
    static JsonOrdonat inOrdinea(const QJsonObject &object, const QStringList &ordine);
    static JsonOrdonat lista(QList<JsonOrdonat> items = {});

    Tip tip() const { return m_tip; }
    // An object's member: a key already there keeps its place and takes the new value.
    JsonOrdonat &set(const QString &key, JsonOrdonat value);
    const JsonOrdonat *value(const QString &key) const;
    QStringList keys() const;
    JsonOrdonat &append(JsonOrdonat value);
    const QList<JsonOrdonat> &elemente() const { return m_elemente; }

    // Compact UTF-8 JSON.
    QByteArray scrie() const;
    // The readable form of a file: two blanks a level, "key": value, {} and [] when empty,
    // letters beyond ASCII as they are, no line break after the last one.
    QByteArray scrieIndentat() const;
    // A JSON text (UTF-8) read with its objects' keys in the order written, and reals with a
    // fraction or exponent kept as reals; nothing when it is not valid JSON or UTF-8.
    static std::optional<JsonOrdonat> citeste(const QByteArray &utf8);
    // The same value as Qt holds it (key order and the real/integer difference lost).
    QJsonValue toJsonValue() const;

private:
    void _scrie(QByteArray &out) const;
    void _scrieIndentat(QByteArray &out, int nivel) const;
    friend struct CititorJsonOrdonat;

    Tip m_tip = Tip::Scalar;
    QJsonValue m_scalar;
    double m_real = 0;
    QList<std::pair<QString, JsonOrdonat>> m_membri;
    QList<JsonOrdonat> m_elemente;
};
