#pragma once

#include "foundation/json_util.h"
#include "models/elev_models.h"
#include "platform/net/http_types.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace net {
struct HttpReply;
} // namespace net

// The pupil side's client of the pupils' endpoint, on the server client's connection of
// the signed-in kind. Built from the session and never changed: read it from
// `elevApiProvider()` at the moment of each call; it caches and retries nothing.
// The token travels in the bodies, where the endpoint reads it, besides the connection's
// header; nothing here logs a request.
// Failures: `ApiMesajError` (the reply's "message" or the operation's fixed text),
// `net::TransportError`, `ApiRaspunsInvalid` (a body or a "data" of another shape).
class ElevApiService final
{
public:
    ElevApiService(QString judet, std::optional<QString> token);

    const QString &judet() const { return m_judet; }
    const std::optional<QString> &token() const { return m_token; }

    // "note" and "absente" of the day; both empty lists when data is not an object.
    QCoro::Task<QJsonObject> getSituatieAzi();
    QCoro::Task<QList<AnScolar>> getAniScolari();
    QCoro::Task<DetaliiElev> getDetaliiElev(int idAnScolar);
    QCoro::Task<QList<CarnetEntry>> getCarnetElev(int idAnScolar);
    QCoro::Task<QList<NotaCatalog>> getNoteAbsente(int idAnScolar);

    QCoro::Task<QString> changePassword(QString parolaVeche, QString parolaNoua);
    QCoro::Task<QJsonObject> getProfile();
    QCoro::Task<QString> updateEmail(QString email);

    // "success" exactly true gives "data" as it stands; anything else fails with "message".
    QCoro::Task<QJsonValue> _post(QString action, QJsonObject extra = {});

private:
    QCoro::Task<net::HttpReply> _trimite(net::HttpRequest request);
    QCoro::Task<QString> _scrie(net::HttpRequest::Method metoda, QString action, json::PerechiOrdonate corp,
                                QString implicit);
    QJsonObject _verificat(const net::HttpReply &reply) const;

    QString m_judet;
    std::optional<QString> m_token;
};

// The service of the current session, rebuilt when the session changes.
std::shared_ptr<ElevApiService> elevApiProvider();
