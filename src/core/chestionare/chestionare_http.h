#pragma once

#include "foundation/json_ordonat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace net {
class HttpClient;
struct HttpReply;
} // namespace net

// What the two questionnaire services share: their headers, one client per call, the body
// sent in its order, and the reading of "data".
namespace chestionare_http {

using Antete = QList<std::pair<QByteArray, QByteArray>>;

// "Content-Type", "X-Cnp" (empty without a CNP), "X-Judet", and "Authorization" only with a token.
Antete antete(const QString &judet, const std::optional<QString> &token, const std::optional<QString> &cnp);

using Campuri = QList<std::pair<QString, JsonOrdonat>>;
// The body: "action" first, then the fields in their order (a later key replaces an earlier one).
JsonOrdonat corp(const QString &action, Campuri campuri);

// A client of its own for one call: 15 s to connect, `timp` to send and to receive.
std::unique_ptr<net::HttpClient> client(const Antete &antete, std::chrono::milliseconds timp);

// POSTs `body` (its "action" first) as JSON to the full address `url` through a client of
// its own. Returns the reply as the client read it; a refused status whose reply is a JSON
// object becomes `ApiMesajError` with its "message" or "Eroare server (N)"; any other
// transport failure passes unchanged.
QCoro::Task<net::HttpReply> posteaza(QString url, Antete antete, std::chrono::milliseconds timp, JsonOrdonat body);

// A reply body declared JSON but empty (the client reads it as empty text).
bool jsonGol(const net::HttpReply &reply);

// "data" as an object; anything else throws `ApiRaspunsInvalid`.
QJsonObject dataObiect(const QJsonObject &body);
// The objects of a list under `cheie` of `data`; anything but a list of objects throws.
QList<QJsonObject> obiecteDin(const QJsonObject &data, const QString &cheie);
// An integer under `cheie` of `data`; anything but a JSON integer throws.
int intregDin(const QJsonObject &data, const QString &cheie);

// Tests see the action and the client options of every call.
using Observator = std::function<void(const QString &action, std::chrono::milliseconds timp)>;
void setObservatorPentruTeste(Observator observator);

} // namespace chestionare_http
