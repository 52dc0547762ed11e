/*
 * Builds the questionnaire scripts' requests, sends them and reads their replies. A caller makes
 * the headers with `antete` and the body with `corp`, hands both to `posteaza`, then rules out an
 * empty reply with `jsonGol` and takes values from "data" with the readers at the end. Those
 * readers throw instead of returning a default, so a wrong shape can't pass for real data. The
 * only state kept between calls is the test observer.
 */
#include "core/chestionare/chestionare_http.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "platform/net/http_client.h"

#include <QJsonArray>

#include <limits>

using namespace Qt::StringLiterals;

namespace chestionare_http {
namespace {

// Created empty on first use and returned by reference, so the setter below can assign to it.
Observator &observatorChestionare()
{
    static Observator observator;
    return observator;
}

} // namespace

Antete antete(const QString &judet, const std::optional<QString> &token, const std::optional<QString> &cnp)
{
    Antete out;
    out.emplaceBack("Content-Type", "application/json");
    // A non-null empty value: Qt drops a header whose value is null.
    QByteArray cnpBytes = cnp ? cnp->toUtf8() : QByteArray();
    // Reached both without a CNP and with one that holds a null string, whose UTF-8 form is null
    // too.
    if (cnpBytes.isNull())
        cnpBytes = QByteArray("", 0);
    out.emplaceBack("X-Cnp", cnpBytes);
    out.emplaceBack("X-Judet", judet.toUtf8());
    // Only an absent token leaves the header out; an empty one would still send "Bearer ".
    if (token)
        out.emplaceBack("Authorization", QByteArray("Bearer " + token->toUtf8()));
    return out;
}

JsonOrdonat corp(const QString &action, Campuri campuri)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"action"_s, action);
    for (auto &[key, value] : campuri)
        body.set(key, std::move(value));
    return body;
}

std::unique_ptr<net::HttpClient> client(const Antete &antete, std::chrono::milliseconds timp)
{
    net::HttpClient::Options options;
    options.connectTimeout = std::chrono::milliseconds(15000);
    options.sendTimeout = timp;
    options.receiveTimeout = timp;
    options.defaultHeaders = antete;
    return std::make_unique<net::HttpClient>(std::move(options));
}

// The parameters are values because the coroutine may still need them after the caller's own
// arguments are gone.
QCoro::Task<net::HttpReply> posteaza(QString url, Antete antete, std::chrono::milliseconds timp, JsonOrdonat body)
{
    if (const Observator &observator = observatorChestionare()) {
        const JsonOrdonat *action = body.value(u"action"_s);
        observator(action ? action->toJsonValue().toString() : QString(), timp);
    }
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = std::move(url);
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    // The client is closed when the call ends, whichever way it ends.
    const std::unique_ptr<net::HttpClient> http = client(antete, timp);
    try {
        co_return co_await http->send(std::move(request));
    } catch (const net::TransportError &error) {
        if (!error.reply() || !error.reply()->isObject())
            throw;
        // A blank message counts as missing: status 500 with "message": " " gives "Eroare server
        // (500)". Any other message is passed on untrimmed.
        const QString message = json::text(error.reply()->object(), u"message");
        throw ApiMesajError(message.trimmed().isEmpty() ? u"Eroare server (%1)"_s.arg(error.status()) : message);
    }
}

bool jsonGol(const net::HttpReply &reply)
{
    if (reply.kind == net::HttpReply::BodyKind::None)
        return true;
    const QByteArray tip = reply.header("Content-Type").toLower();
    return reply.kind == net::HttpReply::BodyKind::Text && tip.contains("json") && reply.raw.trimmed().isEmpty();
}

QJsonObject dataObiect(const QJsonObject &body)
{
    const QJsonValue data = body.value(u"data"_s);
    // A missing key reads as undefined, so it fails like null or a list; an empty object passes.
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    return data.toObject();
}

QList<QJsonObject> obiecteDin(const QJsonObject &data, const QString &cheie)
{
    const QJsonValue value = data.value(cheie);
    // Unlike `json::objects`, a missing list is malformed here.
    if (!value.isArray())
        throw ApiRaspunsInvalid(u"\""_s + cheie + u"\" nu este o listă"_s);
    return json::objects(value, cheie);
}

int intregDin(const QJsonObject &data, const QString &cheie)
{
    const QJsonValue value = data.value(cheie);
    // The fallback marks a failed read, so a real -2147483648 is refused too, while 0 is accepted.
    constexpr int kNuEsteIntreg = std::numeric_limits<int>::min();
    const int id = json::strictInt(value, kNuEsteIntreg);
    if (id == kNuEsteIntreg)
        throw ApiRaspunsInvalid(u"\""_s + cheie + u"\" nu este un număr întreg"_s);
    return id;
}

// An empty function switches observing off, since `posteaza` tests it before calling.
void setObservatorPentruTeste(Observator observator)
{
    observatorChestionare() = std::move(observator);
}

} // namespace chestionare_http
