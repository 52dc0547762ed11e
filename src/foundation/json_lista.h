#pragma once

#include "foundation/api_errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>

#include <optional>
#include <utility>

// Reading one list of a large reply an element at a time, so that the whole reply never
// stands as one parsed tree beside the records built from it.
namespace json {

// An element's start and end (past its last byte) in the body.
using LocElement = std::pair<qsizetype, qsizetype>;

struct ListaSeparata
{
    QJsonObject plic;   // the body's object, the list emptied
    QList<LocElement> elemente;
};

// The list at `cale` (keys from the top object down: {"teme"}, {"data", "clienti"}) of a body
// that is a JSON object in UTF-8, its elements found by their bytes without parsing them, and
// the rest of the object parsed. None where the body is anything less plain (another shape, a
// byte-order mark, a key written with escapes or twice on the way, broken or trailing bytes):
// the caller then parses the body whole, which gives its reading and its errors as before.
// Each element is parsed on its own later; one that does not parse alone means the whole body
// would not parse either.
std::optional<ListaSeparata> separaLista(const QByteArray &corp, const QList<QByteArrayView> &cale);

// The element's bytes as an object; none when they are another kind or broken.
std::optional<QJsonObject> obiectLa(const QByteArray &corp, LocElement loc);

// The elements as records, each made through `Record::fromJson` as its element is parsed and
// dropped; none when one is not an object or not a readable record (`ApiRaspunsInvalid`): the
// whole body then says which.
template<typename Record>
std::optional<QList<Record>> inregistrari(const QByteArray &corp, const QList<LocElement> &elemente)
{
    QList<Record> out;
    out.reserve(elemente.size());
    try {
        for (const LocElement &loc : elemente) {
            const std::optional<QJsonObject> element = obiectLa(corp, loc);
            if (!element)
                return std::nullopt;
            out.append(Record::fromJson(*element));
        }
    } catch (const ApiRaspunsInvalid &) {
        return std::nullopt;
    }
    return out;
}

} // namespace json
