#pragma once

#include "foundation/json_util.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// Rows built by the thousand read each key once: found by its Latin-1 name and its text taken
// from the object in place, without a QJsonValue copied out first (what `json::text` gives).
namespace json {

inline QString textCamp(const QJsonObject &object, QLatin1StringView key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return QString();
    return (*it).isString() ? (*it).toString() : textForm(QJsonValue(*it));
}

// A list record read key by key, for rows built by the thousand at every reply. The records
// of one reply mostly hold the same keys, and a parsed object keeps them sorted, so each key is
// first looked for where the last record had it, with one comparison on the object's data seen
// as a CBOR map (shared, not copied), and searched for only when it is not there.
class CampuriRand;

// The keys every row of a list is read by, named once for the whole list: each keeps the place
// the row read before had it at, without the search for a slot by the key's name that a key
// read by its name alone goes through. One list's rows are read with one at a time.
class CheiRand
{
public:
    explicit CheiRand(std::initializer_list<QLatin1StringView> chei);
    QLatin1StringView nume(qsizetype i) const { return m_chei.at(i).nume; }

private:
    friend class CampuriRand;
    struct Cheie
    {
        QLatin1StringView nume;
        QCborValue cbor;
        qsizetype loc = -1;
    };
    mutable QList<Cheie> m_chei;
};

class CampuriRand
{
public:
    explicit CampuriRand(const QJsonObject &inregistrare);
    // As `QJsonObject::value` gives it (undefined for a missing key).
    QJsonValue valoare(QLatin1StringView cheie) const;
    // As `json::text` gives it.
    QString text(QLatin1StringView cheie) const;
    // The text when the value is one, else nothing: a text read without the JSON value a
    // conversion would build around it.
    QString sir(QLatin1StringView cheie) const;

    // The member under the key `chei` names at `i`, read in place (valid while this reader
    // lives), or none when the row has no such key.
    std::optional<QJsonValueConstRef> membru(const CheiRand &chei, qsizetype i) const;
    // As `json::text` gives it.
    QString text(const CheiRand &chei, qsizetype i) const;
    // As `QJsonObject::value` gives it (undefined for a missing key).
    QJsonValue valoare(const CheiRand &chei, qsizetype i) const;
    // As `sir` above gives it.
    QString sir(const CheiRand &chei, qsizetype i) const;

private:
    // The key's place in the object, or -1.
    qsizetype _loc(QLatin1StringView cheie) const;
    // Whether the object's key at `loc` is `cheie`.
    bool _esteLa(qsizetype loc, const QCborValue &cheie) const;

    QJsonObject m_obiect;
    QCborMap m_campuri;
};

} // namespace json
