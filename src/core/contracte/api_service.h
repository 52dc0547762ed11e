#pragma once

#include "core/json_ordonat.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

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

} // namespace contracte
