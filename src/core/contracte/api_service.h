#pragma once

#include "foundation/api_errors.h"
#include "foundation/json_lista.h"
#include "foundation/json_ordonat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace net {
struct HttpReply;
} // namespace net

namespace contracte {

// The contracts module's request layer over the back office (not the school server's
// ApiService). It never throws for a failed request: every outcome, a transport failure
// included, is the reply envelope {"success", "message", "data"}, and "_raw_status" when
// the reply was not JSON.
class ApiService
{
public:
    // A list reply kept as its body, its "data" elements parsed one at a time as the records
    // are built, so that the whole reply never stands as one parsed tree beside them. Only a
    // plain UTF-8 JSON object whose one "data" is a list is read so; any other reply (and a
    // failure) is `plic` whole, as `_parseResponse` gives it.
    struct ListaBruta
    {
        QJsonObject plic;   // the reply; with `separat`, its "data" an empty list
        bool separat = false;
        QByteArray corp;
        QByteArray tipContinut;
        int status = 0;
        QList<json::LocElement> elemente;   // each element's start and end in `corp`

        // The element as an object; none when its bytes are not one.
        std::optional<QJsonObject> obiect(qsizetype i) const;
        // The whole reply parsed as `_parseResponse` parses it.
        QJsonObject intreg() const;
        // With `separat`, the elements as records, each made as its element is parsed and
        // dropped; none when one is not an object, is broken or is not a readable record
        // (the whole reply then says which).
        template<typename T>
        std::optional<QList<T>> inregistrari() const;
    };
    static QCoro::Task<ListaBruta> getLista(QString url, QMap<QString, QString> query);
    static ListaBruta _listaDinRaspuns(const net::HttpReply &reply);

    // A GET with the address's own query and `query` over it (a given key wins).
    static QCoro::Task<QJsonObject> get(QString url, QMap<QString, QString> query);
    // A POST of `body` as JSON to the address (its query carries the action).
    static QCoro::Task<QJsonObject> post(QString url, JsonOrdonat body);

    static QJsonObject _parseResponse(const net::HttpReply &reply);
    // Tags and runs of white space out, at most 120 characters and "...".
    static QString _scurtExtract(const QString &text);
    // The reply body as text: a JSON type without a charset as UTF-8, a known charset as
    // itself, anything else as Latin-1.
    static QString _decodeaza(const QByteArray &bytes, const QByteArray &contentType);
};

template<typename T>
std::optional<QList<T>> ApiService::ListaBruta::inregistrari() const
{
    return json::inregistrari<T>(corp, elemente);
}

} // namespace contracte
