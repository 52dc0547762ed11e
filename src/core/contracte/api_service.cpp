/*
 * Sends the contracts module's requests and turns replies and caught exceptions into one kind of
 * JSON envelope. `get` and `post` share a helper that makes a client for the call, reads the body
 * as bytes and hands it to `_parseResponse`. `getLista` sends its request itself, because it keeps
 * the body and the places of its elements, and uses `_parseResponse` only when the body cannot be
 * split. UTF-8 JSON is parsed straight from the bytes; other replies are first decoded by their
 * charset.
 */
#include "core/contracte/api_service.h"

#include "core/contracte/auth_service.h"
#include "foundation/json_lista.h"
#include "platform/net/http_client.h"
#include "platform/system/app_error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <exception>
#include <optional>
#include <memory>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

QJsonObject esecContracte(const QString &message)
{
    return {{u"success"_s, false}, {u"message"_s, message}, {u"data"_s, QJsonValue::Null}};
}

QString textEroareContracte(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->message();
    return QString::fromUtf8(e.what());
}

// A plain client that reads every status: the layer decides what a reply means.
std::unique_ptr<net::HttpClient> clientContracte()
{
    net::HttpClient::Options options;
    options.statusRule = net::status::any();
    // Read for each client, and a client serves one request, so changed headers take effect at the
    // next call.
    options.defaultHeaders = AuthService::authHeaders();
    return std::make_unique<net::HttpClient>(std::move(options));
}

QCoro::Task<QJsonObject> trimiteContracte(net::HttpRequest request)
{
    // Bytes leave the choice of charset to `_parseResponse`, which needs the body undecoded.
    request.responseType = net::ResponseType::Bytes;
    try {
        const std::unique_ptr<net::HttpClient> http = clientContracte();
        const net::HttpReply reply = co_await http->send(std::move(request));
        co_return ApiService::_parseResponse(reply);
    } catch (const std::exception &e) {
        co_return esecContracte(u"Eroare rețea: "_s + textEroareContracte(e));
    }
}

net::HttpRequest cerereGetContracte(const QString &url, const QMap<QString, QString> &query)
{
    QUrl adresa(url);
    QUrlQuery existent(adresa);
    net::HttpRequest request;
    // The address's own keys go in first so that the caller's can replace them: "page=1" in the
    // address and "page" = "2" in `query` send page 2.
    for (const auto &[k, v] : existent.queryItems(QUrl::FullyDecoded))
        request.query.set({k, v});
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        request.query.set({it.key(), it.value()});
    // Its keys are now in `request.query`; left in the address they would go out twice. A null
    // string removes the "?" too.
    adresa.setQuery(QString());
    request.url = adresa.toString();
    return request;
}

} // namespace

QCoro::Task<QJsonObject> ApiService::get(QString url, QMap<QString, QString> query)
{
    // The request is built in full before the first suspension, so the helper can take its
    // arguments by reference.
    co_return co_await trimiteContracte(cerereGetContracte(url, query));
}

QCoro::Task<ApiService::ListaBruta> ApiService::getLista(QString url, QMap<QString, QString> query)
{
    net::HttpRequest request = cerereGetContracte(url, query);
    request.responseType = net::ResponseType::Bytes;
    try {
        const std::unique_ptr<net::HttpClient> http = clientContracte();
        net::HttpReply reply = co_await http->send(std::move(request));
        // The read grew its buffer by doubling; the body is kept while the records are built.
        reply.raw.squeeze();
        co_return _listaDinRaspuns(reply);
    } catch (const std::exception &e) {
        // `separat` stays false, so `intreg` returns this envelope as it is.
        ListaBruta esec;
        esec.plic = esecContracte(u"Eroare rețea: "_s + textEroareContracte(e));
        co_return esec;
    }
}

QCoro::Task<QJsonObject> ApiService::post(QString url, JsonOrdonat body)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    // Unlike a GET, the address keeps its query in place.
    request.url = std::move(url);
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    co_return co_await trimiteContracte(std::move(request));
}

QString ApiService::_decodeaza(const QByteArray &bytes, const QByteArray &contentType)
{
    const QByteArray tip = contentType.toLower();
    static const QRegularExpression charsetRe(u"charset\\s*=\\s*\"?([^\";\\s]+)"_s);
    const QRegularExpressionMatch m = charsetRe.match(QString::fromLatin1(tip));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        // A charset Qt does not know ends at Latin-1 below, even for a JSON type, since the UTF-8
        // branch is only for a type that names none.
        if (decoder.isValid())
            return decoder.decode(bytes);
    } else if (tip.contains("json")) {
        return QString::fromUtf8(bytes);
    }
    return QString::fromLatin1(bytes);
}

namespace {

// A reply that is UTF-8 JSON as it came (the back office's own) is parsed from its bytes, not
// decoded to text and encoded back, which kept three more copies of a reply that carries
// every template's file. Anything else, or bytes the parser refuses, takes the text's way.
bool esteUtf8Contracte(const QByteArray &raw, const QByteArray &contentType)
{
    const QByteArray tip = contentType.toLower();
    const qsizetype charset = tip.indexOf("charset");
    if (charset >= 0) {
        // For `charset="UTF-8"` the lower-cased rest is `="utf-8"`; dropping the sign and the
        // opening quote and cutting at the closing one leaves `utf-8`.
        QByteArray nume = tip.mid(charset + 7).trimmed();
        if (!nume.startsWith('='))
            return false;
        nume = nume.mid(1).trimmed();
        if (nume.startsWith('"'))
            nume = nume.mid(1);
        qsizetype sfarsit = 0;
        const auto separator = [](char c) { return c == '"' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (sfarsit < nume.size() && !separator(nume.at(sfarsit)))
            ++sfarsit;
        nume.truncate(sfarsit);
        if (nume != "utf-8" && nume != "utf8")
            return false;
    } else if (!tip.contains("json")) {
        // `_decodeaza` reads such a reply as Latin-1, so its bytes must not be parsed as UTF-8
        // here.
        return false;
    }
    qsizetype i = 0;
    while (i < raw.size() && (raw.at(i) == ' ' || raw.at(i) == '\t' || raw.at(i) == '\n' || raw.at(i) == '\r'))
        ++i;
    // A type other than application/json passes only when the body opens like JSON, the same
    // condition `_parseResponse` puts on the decoded text.
    return tip.contains("application/json") || (i < raw.size() && (raw.at(i) == '{' || raw.at(i) == '['));
}

std::optional<QJsonObject> obiectDinUtf8(const QByteArray &raw, const QByteArray &contentType)
{
    if (!esteUtf8Contracte(raw, contentType))
        return std::nullopt;
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &eroare);
    // None is not yet a failure: `_parseResponse` parses again from the text and words the error,
    // for a top-level list as well.
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

ApiService::ListaBruta ApiService::_listaDinRaspuns(const net::HttpReply &reply)
{
    ListaBruta out;
    // The byte array is shared, not copied. The places in `elemente` refer to this body, so it
    // must stay unchanged while they are in use.
    out.corp = reply.raw;
    out.tipContinut = reply.header("content-type");
    out.status = reply.status;
    if (esteUtf8Contracte(out.corp, out.tipContinut)) {
        if (std::optional<json::ListaSeparata> lista = json::separaLista(out.corp, {"data"})) {
            out.plic = std::move(lista->plic);
            out.elemente = std::move(lista->elemente);
            out.separat = true;
            return out;
        }
    }
    out.plic = _parseResponse(reply);
    // `plic` now holds the outcome, and without `separat` the body is not read again.
    out.corp.clear();
    return out;
}

std::optional<QJsonObject> ApiService::ListaBruta::obiect(qsizetype i) const
{
    // `i` must be a valid index of `elemente`; `at` does not tolerate one outside it.
    return json::obiectLa(corp, elemente.at(i));
}

QJsonObject ApiService::ListaBruta::intreg() const
{
    if (!separat)
        return plic;
    // Status, body and content type are all that `_parseResponse` reads from a reply, so these
    // three are enough to repeat its result.
    net::HttpReply reply;
    reply.status = status;
    reply.raw = corp;
    reply.headers = {{"content-type", tipContinut}};
    return ApiService::_parseResponse(reply);
}

QJsonObject ApiService::_parseResponse(const net::HttpReply &reply)
{
    const QByteArray contentType = reply.header("content-type");
    // A parsed object is returned as the server wrote it, whatever the HTTP status; the status is
    // used only for replies that are not JSON.
    if (std::optional<QJsonObject> obiect = obiectDinUtf8(reply.raw, contentType))
        return *std::move(obiect);
    const QString text = _decodeaza(reply.raw, contentType);
    QStringView inceput(text);
    while (!inceput.isEmpty() && inceput.front().isSpace())
        inceput = inceput.mid(1);
    const bool pareJson = inceput.startsWith(u'{') || inceput.startsWith(u'[');
    if (!contentType.toLower().contains("application/json") && !pareJson) {
        const QString bucata = text.size() > 200 ? text.left(200) + u"..."_s : text;
        // The status is filled in first, so a "%1" inside the server's text is not taken for a
        // placeholder. A 502 with `<h1>Bad Gateway</h1>` reads "Server 502: Bad Gateway".
        QJsonObject out = esecContracte(u"Server %1: %2"_s.arg(reply.status).arg(_scurtExtract(bucata)));
        out.insert(u"_raw_status"_s, reply.status);
        return out;
    }
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &eroare);
    if (eroare.error != QJsonParseError::NoError)
        return esecContracte(u"Răspuns JSON invalid: "_s + eroare.errorString());
    if (!doc.isObject())
        return esecContracte(u"Răspuns JSON invalid: răspunsul nu este un obiect JSON"_s);
    return doc.object();
}

QString ApiService::_scurtExtract(const QString &text)
{
    static const QRegularExpression tag(u"<[^>]+>"_s);
    static const QRegularExpression spatii(u"\\s+"_s);
    QString t = text;
    // A tag becomes a blank so that words on either side stay apart: `<p>a</p><p>b</p>` gives "a
    // b". The next step then merges the extra blanks.
    t.replace(tag, u" "_s);
    t.replace(spatii, u" "_s);
    t = t.trimmed();
    if (t.size() <= 120)
        return t;
    return t.left(120) + u"..."_s;
}

} // namespace contracte
