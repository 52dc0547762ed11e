/*
 * Builds the requests for the school server, sends them through one of three HTTP clients and
 * turns each reply into JSON, file bytes or an exception. A request is put together by
 * `_getCerere` or `_postCerere`, given a status rule by its family, sent by `_trimite`, and read
 * by a shape that unwraps "data" or throws with the server's message. The three clients share the
 * token and county held here, read at the moment of sending, so credentials must be stored before
 * the request goes out. The families differ in strictness: some fail on a "success" that is
 * exactly false, others on whatever is not exactly true.
 */
#include "core/api/api_core.h"

#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"
#include "core/server_config.h"
#include "platform/system/document_names.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
using net::HttpReply;
using net::TransportError;

namespace {

// A text body decoded as JSON, or as the stretch from the first "{" to the last "}".
std::optional<QJsonValue> decodeText(const QString &text)
{
    // The brackets let a bare value parse too, since a JSON document must be an array or object:
    // 12 becomes [12] and gives 12. The size test then refuses an empty body ([] has 0 elements)
    // and a list such as 1,2 (2 elements).
    const auto parse = [](const QByteArray &bytes) -> std::optional<QJsonValue> {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &error);
        if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
            return std::nullopt;
        return doc.array().first();
    };
    if (auto value = parse(text.toUtf8()))
        return value;
    // Text printed around the envelope is cut away: `Notice: x {"success":true}` is parsed again
    // from its brace on. With no braces both positions are -1, and with "}{" first is above last,
    // so neither reaches the second parse.
    const qsizetype first = text.indexOf(u'{');
    const qsizetype last = text.lastIndexOf(u'}');
    if (first >= 0 && first < last)
        return parse(text.mid(first, last - first + 1).toUtf8());
    return std::nullopt;
}

// Strict on type: 1, "true" and a missing key all count as not true.
bool isTrue(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

QString statusText(const HttpReply &reply)
{
    return QString::number(reply.status);
}

// The values of a header: the network layer joins a repeated header with ", ", so every
// comma outside a quoted text starts one more.
int valoriAntet(const QByteArray &antet)
{
    // `attachment; filename="a,b.docx"` gives 1, because its comma is quoted; `a, b` gives 2.
    // `gol` stays true while the current value holds nothing but spaces and tabs.
    int valori = 0;
    bool ghilimele = false;
    bool gol = true;
    for (qsizetype i = 0; i < antet.size(); ++i) {
        const char c = antet.at(i);
        // A backslash inside quotes also consumes the next character, so an escaped quote does not
        // end the quoted text and expose its commas.
        if (ghilimele && c == '\\') {
            ++i;
        } else if (c == '"') {
            ghilimele = !ghilimele;
        } else if (c == ',' && !ghilimele) {
            // An empty stretch between commas is not a value: `a,,b` counts 2, not 3.
            valori += gol ? 0 : 1;
            gol = true;
            continue;
        }
        if (c != ' ' && c != '\t')
            gol = false;
    }
    // The last value has no comma after it, so it is added here; an empty header gives 0.
    return valori + (gol ? 0 : 1);
}

} // namespace

ApiCore::ApiCore() : ApiCore(server_config::baseUrl()) {}

// The clients differ only in the path added to the same base URL. Each one's hook keeps the
// address of this object, so the object must stay where it is for as long as they can send.
ApiCore::ApiCore(QString baseUrl) : m_baseUrl(std::move(baseUrl))
{
    m_scoala = _createDio(m_baseUrl + QString::fromUtf16(server_config::kScoalaPath));
    m_cadre = _createDio(m_baseUrl + QString::fromUtf16(server_config::kCadrePath));
    m_elev = _createDio(m_baseUrl + QString::fromUtf16(server_config::kElevPath));
}

ApiCore::~ApiCore() = default;

std::unique_ptr<net::HttpClient> ApiCore::_createDio(const QString &endpointUrl)
{
    net::HttpClient::Options options;
    options.baseUrl = endpointUrl;
    options.defaultHeaders = {{"Content-Type", "application/json"}};
    // Reads the credentials when each request leaves, so a request after setAuth or
    // clearAuth carries exactly the current ones.
    options.hook = [this](QNetworkRequest &request) {
        // An empty field sends no header at all. During a sign-in the county is stored while the
        // token may still be empty, so the request can carry "X-Judet" without "Authorization".
        if (!m_judet.isEmpty())
            request.setRawHeader("X-Judet", m_judet.toUtf8());
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    };
    return std::make_unique<net::HttpClient>(std::move(options));
}

// One call switches all three clients, because their hooks read the same fields; the account kind
// also decides what `activeDio` returns from then on.
void ApiCore::setAuth(const QString &token, const QString &judet, UserType tip)
{
    m_token = token;
    m_judet = judet;
    m_tip = tip;
}

// The county goes too, so a later sign-in has to store it again before sending.
void ApiCore::clearAuth()
{
    m_token.clear();
    m_judet.clear();
    m_tip.reset();
}

// An empty `m_tip` equals neither kind, so no signed-in account and every kind other than these
// two end at the school client.
net::HttpClient &ApiCore::activeDio()
{
    if (m_tip == UserType::cadre)
        return *m_cadre;
    if (m_tip == UserType::elev)
        return *m_elev;
    return *m_scoala;
}

QString ApiCore::scoalaUrl() const
{
    return m_scoala->baseUrl();
}

// Swaps the first "api.php" in the school URL for another script: `x/api.php` with
// `burse/burse_pdf.php` gives `x/burse/burse_pdf.php`. The 7 is the length of "api.php" and must
// change with it. A URL without that text comes back as it is.
QString ApiCore::_script(QStringView path) const
{
    QString url = scoalaUrl();
    const qsizetype at = url.indexOf(u"api.php"_s);
    if (at >= 0)
        url.replace(at, 7, path.toString());
    return url;
}

namespace {

// Each competence certificate kind has its own pair of scripts; any other kind is the
// Romanian language one.
struct ScripturiCertCompetente
{
    // Both views point at string literals, which last for the whole program, so the struct can be
    // returned by value and kept.
    QStringView api;
    QStringView pdf;
};

// The match is exact, case included, so a misspelt kind does not fail but silently selects the
// last pair.
ScripturiCertCompetente scripturiCertCompetente(const QString &tip)
{
    if (tip == u"strain")
        return {u"cert_limba_moderna/cert_limba_moderna_api.php", u"cert_limba_moderna/cert_limba_moderna_pdf.php"};
    if (tip == u"digital")
        return {u"cert_competente_digitale/cert_competente_digitale_api.php",
                u"cert_competente_digitale/cert_competente_digitale_pdf.php"};
    return {u"cert_lingvistic/cert_lingvistic_api.php", u"cert_lingvistic/cert_lingvistic_pdf.php"};
}

} // namespace

QString ApiCore::_clBase(const QString &tip) const
{
    return _script(scripturiCertCompetente(tip).api);
}

QString ApiCore::_clPdfBase(const QString &tip) const
{
    return _script(scripturiCertCompetente(tip).pdf);
}

// Statuses under 500 come back as ordinary replies, so the "message" in a 4xx body can be read;
// from 500 on the failure arrives as a `TransportError`, which `_incTrimite` catches.
net::StatusRule ApiCore::_incOptiuni()
{
    static const net::StatusRule rule = net::status::below(500);
    return rule;
}

// Lets through 5xx replies as well, leaving the judgement of the status to the code that reads the
// reply.
net::StatusRule ApiCore::_condicaOpt()
{
    static const net::StatusRule rule = net::status::below(600);
    return rule;
}

// Tests whether a unit is set, not its value. With none set the query is empty and merging it adds
// nothing.
net::Query ApiCore::_incUnit() const
{
    if (!idUnitateLucru)
        return {};
    return {{u"id_unit_sc"_s, *idUnitateLucru}};
}

// ---- requests

net::HttpRequest ApiCore::_getCerere(QString action, net::Query extra, QString url)
{
    // Both `_postCerere` overloads start from this request as well, so "action" travels in the
    // query string even when there is a JSON body.
    net::HttpRequest request;
    request.url = std::move(url);
    request.query.set({u"action"_s, std::move(action)});
    request.query.merge(extra);
    return request;
}

net::HttpRequest ApiCore::_postCerere(QString action, QJsonObject body, net::Query extra, QString url)
{
    net::HttpRequest request = _getCerere(std::move(action), std::move(extra), std::move(url));
    request.method = net::HttpRequest::Method::Post;
    request.json = QJsonValue(std::move(body));
    return request;
}

// Goes out as raw bytes because a QJsonObject keeps its keys sorted and would lose the order of
// `body`. `json` stays unset, so the request has a single body.
net::HttpRequest ApiCore::_postCerere(QString action, const JsonOrdonat &body, net::Query extra, QString url)
{
    net::HttpRequest request = _getCerere(std::move(action), std::move(extra), std::move(url));
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    return request;
}

// The request is taken by value so that it lives in the coroutine's frame across the suspension. A
// client passed by pointer is not owned and must outlive the call.
QCoro::Task<HttpReply> ApiCore::_trimite(net::HttpRequest request, net::HttpClient *client)
{
    co_return co_await (client ? *client : *m_scoala).send(std::move(request));
}

// ---- _bib

QCoro::Task<QJsonObject> ApiCore::_bibGet(QString action, net::Query extra)
{
    net::HttpRequest request = _getCerere(std::move(action), std::move(extra));
    // Every status is accepted, so an error status still reaches `_bibParse` and its message can
    // be shown instead of a transport failure.
    request.statusRule = net::status::any();
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiCore::_bibPost(QString action, QJsonObject body)
{
    net::HttpRequest request = _postCerere(std::move(action), std::move(body));
    request.statusRule = net::status::any();
    co_return _bibParse(co_await _trimite(std::move(request)));
}

// Without a `receiveTimeout` the request's own field stays empty; only this limit can be set here,
// so a caller that needs others builds the request and calls `_bibFisier`.
QCoro::Task<QByteArray> ApiCore::_bibOcteti(QString action, net::Query query, Utf8Eroare utf8,
                                            std::optional<std::chrono::milliseconds> receiveTimeout)
{
    net::HttpRequest request = _getCerere(std::move(action), std::move(query));
    request.receiveTimeout = receiveTimeout;
    co_return co_await _bibFisier(std::move(request), utf8);
}

QCoro::Task<QByteArray> ApiCore::_bibFisier(net::HttpRequest request, Utf8Eroare utf8, La200 la200)
{
    request.responseType = net::ResponseType::Bytes;
    request.statusRule = net::status::any();
    const net::HttpReply reply = co_await _trimite(std::move(request));
    // Exactly 200 means a file. Any other status, even another 2xx, is read as an error text.
    if (reply.status == 200) {
        if (la200 == La200::FaraRefuz)
            _refuzInOcteti(reply.raw);
        co_return reply.raw;
    }
    QString text;
    // Stateless decoding also reports a sequence cut off at the end of the body, which a stateful
    // decoder would hold back for more input.
    if (utf8 == Utf8Eroare::Strict) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(reply.raw);
        if (decoder.hasError())
            throw ApiRaspunsInvalid(u"Răspunsul serverului (HTTP "_s + QString::number(reply.status)
                                    + u") nu este text UTF-8 valid."_s);
    } else {
        text = QString::fromUtf8(reply.raw);
    }
    // Wrapping the text as a reply of kind Text gives it the full treatment of `_bibParse`,
    // including the search for an envelope inside other output.
    HttpReply envelopa;
    envelopa.status = reply.status;
    envelopa.kind = HttpReply::BodyKind::Text;
    envelopa.text = std::move(text);
    // Called for its exception; the result is dropped. The throw below is reached when the body is
    // an object that does not refuse, such as a 500 with `{"data":{}}`.
    _bibParse(envelopa);
    throw ApiMesajError(u"Eroare server (HTTP "_s + QString::number(reply.status) + u")."_s);
}

void ApiCore::_refuzInOcteti(const QByteArray &octeti)
{
    // A workbook, an archive or a PDF never starts with "{": only a reply that may be an
    // envelope is parsed.
    const QByteArray inceput = octeti.left(64).trimmed();
    // Only the first 64 bytes are examined, with leading blanks trimmed, so a large file is not
    // parsed just to learn that it is one. A body that starts with "{" but does not parse as an
    // object is still passed on as file bytes.
    if (!inceput.startsWith('{'))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(octeti);
    if (!doc.isObject())
        return;
    const QJsonObject body = doc.object();
    const QJsonValue success = body.value(u"success"_s);
    if (success.isBool() && !success.toBool())
        throw ApiMesajError(_mesajSau(body, u"Eroare server"_s));
}

// The status plays no part in the decision: an object without an exact false is a success even
// with status 500, and one with it fails even with 200. The status appears only in the last
// message, when there is no text to show.
QJsonObject ApiCore::_bibParse(const HttpReply &reply)
{
    std::optional<QJsonValue> decoded;
    if (reply.kind == HttpReply::BodyKind::Json)
        decoded = reply.json;
    else if (reply.kind == HttpReply::BodyKind::Text)
        decoded = decodeText(reply.text);

    if (decoded && decoded->isObject()) {
        const QJsonObject body = decoded->toObject();
        const QJsonValue success = body.value(u"success"_s);
        if (success.isBool() && !success.toBool()) {
            throw ApiMesajError(_mesajSau(body, u"Eroare server"_s));
        }
        // Only an exact false is a refusal: a reply without "success" (or with 1, "true",
        // null) is the server's answer, whatever its status.
        return _date(body);
    }
    // No object was found, so the raw text becomes the message, cut to 300 characters so that a
    // whole error page is not shown: "Not Found" gives "Eroare server: Not Found". An array or
    // number from a Json reply leaves `text` empty and falls to the HTTP status.
    QString text;
    if (reply.kind == HttpReply::BodyKind::Text)
        text = reply.text.trimmed();
    else if (reply.kind == HttpReply::BodyKind::Json && reply.json.isString())
        text = reply.json.toString().trimmed();
    if (!text.isEmpty())
        throw ApiMesajError(u"Eroare server: "_s + text.left(300));
    throw ApiMesajError(u"Eroare server (HTTP "_s + statusText(reply) + u")."_s);
}

// ---- _inc

QCoro::Task<HttpReply> ApiCore::_incTrimite(net::HttpRequest request)
{
    request.statusRule = _incOptiuni();
    HttpReply reply;
    try {
        reply = co_await _trimite(std::move(request));
    } catch (const TransportError &error) {
        // `_incArunca` does not return, so past the `try` block `reply` has been filled by the
        // send. The pointer to `error` is used only while the exception is alive.
        _incArunca(error.reply(), &error);
    }
    if (!reply.isObject() || !isTrue(reply.object().value(u"success"_s)))
        _incArunca(reply);
    co_return reply;
}

QCoro::Task<QJsonObject> ApiCore::_incGet(QString action, int idAnScolar, net::Query extra)
{
    net::HttpRequest request = _getCerere(std::move(action), {{u"id_an_scolar"_s, idAnScolar}}, _incadrareBase());
    // The unit is added to the query here and in both `_incPost` overloads, so an inspectorate
    // user's calls all name the unit they work for.
    request.query.merge(_incUnit()).merge(extra);
    const HttpReply reply = co_await _incTrimite(std::move(request));
    co_return _date(reply.object());
}

QCoro::Task<QJsonObject> ApiCore::_incPost(QString action, int idAnScolar, QJsonObject body)
{
    net::HttpRequest request =
        _postCerere(std::move(action), std::move(body), {{u"id_an_scolar"_s, idAnScolar}}, _incadrareBase());
    request.query.merge(_incUnit());
    const HttpReply reply = co_await _incTrimite(std::move(request));
    co_return _date(reply.object());
}

QCoro::Task<QJsonObject> ApiCore::_incPost(QString action, int idAnScolar, QJsonObject body, QStringList ordine)
{
    net::HttpRequest request = _postCerere(std::move(action), QJsonObject(), {{u"id_an_scolar"_s, idAnScolar}}, _incadrareBase());
    // `_postCerere` has set an empty object as the JSON body; it is removed so that the raw bytes,
    // with their keys in the requested order, are the only body.
    request.json.reset();
    request.rawBody = JsonOrdonat::inOrdinea(body, ordine).scrie();
    request.rawContentType = "application/json";
    request.query.merge(_incUnit());
    const HttpReply reply = co_await _incTrimite(std::move(request));
    co_return _date(reply.object());
}

namespace {

// The first match wins: the server's own non-blank message, then the texts for 401 and 404, then a
// connection failure, then the general text. A 401 that carries a message therefore shows that
// message.
QString mesajIncadrare(const std::optional<HttpReply> &reply, const TransportError *error)
{
    if (reply && reply->isObject()) {
        const QString message = json::textForm(reply->object().value(u"message"_s));
        if (!message.trimmed().isEmpty())
            return message;
    }
    // 0 stands for no reply at all, so it matches neither status below.
    const int status = reply ? reply->status : 0;
    if (status == 401)
        return u"Sesiune expirată. Reconectaţi-vă."_s;
    if (status == 404)
        return u"Serviciul de încadrare nu răspunde (404). Verificaţi că fişierele au fost urcate pe server."_s;
    if (error) {
        using Kind = TransportError::Kind;
        const Kind kind = error->kind();
        if (kind == Kind::ConnectionTimeout || kind == Kind::ReceiveTimeout || kind == Kind::ConnectionError)
            return u"Nu se poate contacta serverul. Verificaţi conexiunea."_s;
    }
    // A 503 without a message gives "Eroare la serverul de încadrare (503)."; without a status the
    // brackets are left out.
    QString message = u"Eroare la serverul de încadrare"_s;
    if (reply && reply->status != 0)
        message += u" ("_s + statusText(*reply) + u")"_s;
    return message + u"."_s;
}

} // namespace

void ApiCore::_incArunca(const std::optional<HttpReply> &reply, const TransportError *error)
{
    const QString message = mesajIncadrare(reply, error);
    // Only an ordinary answer that says "success": false is the server's own refusal;
    // callers offer a way past it (a forced delete) and nothing for the other failures.
    const bool refuz = !error && reply && reply->status >= 200 && reply->status <= 299 && reply->isObject()
        && reply->object().value(u"success"_s) == QJsonValue(false);
    // A 200 with `"success": false` raises `ApiRefuzServer`. The same body with 409, or a 200 with
    // `"success": 0`, raises `ApiMesajError`, so the type of the exception, not its text, tells
    // callers which case they have.
    if (refuz)
        throw ApiRefuzServer(message);
    throw ApiMesajError(message);
}

// ---- _genOrar

QCoro::Task<QJsonObject> ApiCore::_genOrarGet(QString action, int idAnScolar, net::Query extra)
{
    net::HttpRequest request = _getCerere(std::move(action), {{u"id_an_scolar"_s, idAnScolar}}, _genOrarBase());
    request.query.merge(extra);
    request.statusRule = net::status::any();
    co_return _genOrarRaspuns(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiCore::_genOrarPost(QString action, int idAnScolar, QJsonObject body)
{
    net::HttpRequest request =
        _postCerere(std::move(action), std::move(body), {{u"id_an_scolar"_s, idAnScolar}}, _genOrarBase());
    request.statusRule = net::status::any();
    co_return _genOrarRaspuns(co_await _trimite(std::move(request)));
}

// Stricter than `_bibParse`: "success" must be exactly true, so an object without it fails, and a
// text body is not searched for an envelope.
QJsonObject ApiCore::_genOrarRaspuns(const HttpReply &reply)
{
    if (!reply.isObject())
        throw ApiMesajError(u"Eroare server (HTTP "_s + statusText(reply) + u") la generatorul de orar."_s);
    const QJsonObject body = reply.object();
    if (isTrue(body.value(u"success"_s)))
        return _date(body);
    throw ApiMesajError(_mesajSau(body, u"Eroare generator orar (HTTP "_s + statusText(reply) + u")."_s));
}

// ---- _rmlReq

QCoro::Task<HttpReply> ApiCore::_rmlReq(CerereFn cerere)
{
    // The callable is run inside the `try`, so a failure while starting the request is translated
    // like one while waiting. `cerere` is held by value in this frame, which keeps its captures
    // alive until the reply arrives. The reply itself is returned without looking at "success".
    try {
        co_return co_await cerere();
    } catch (const TransportError &error) {
        const auto &reply = error.reply();
        if (reply && reply->isObject() && reply->object().contains(u"message"_s))
            throw ApiMesajError(json::textForm(reply->object().value(u"message"_s)));
        // A reply with a status shows the number, such as "Eroare de rețea (500)."; with no reply
        // or status 0 the kind of failure is named instead.
        const QString what = reply && reply->status != 0 ? statusText(*reply) : error.kindWord();
        throw ApiMesajError(u"Eroare de rețea ("_s + what + u")."_s);
    }
}

// ---- shapes

QJsonObject ApiCore::_verificat(const HttpReply &reply, const QString &textFix, DacaNuEObiect nuEObiect)
{
    // A reply that is no object has no message to read, so the caller chooses between its own text
    // and the exception for a malformed reply.
    if (!reply.isObject()) {
        if (nuEObiect == DacaNuEObiect::TextFix)
            throw ApiMesajError(textFix);
        throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
    }
    const QJsonObject body = reply.object();
    if (isTrue(body.value(u"success"_s)))
        return body;
    throw ApiMesajError(_mesajSau(body, textFix));
}

QString ApiCore::_mesajSau(const QJsonObject &body, const QString &altfel)
{
    return json::optionalText(body, u"message").value_or(altfel);
}

bool ApiCore::_succes(const QJsonObject &body)
{
    return isTrue(body.value(u"success"_s));
}

QJsonObject ApiCore::_date(const QJsonObject &body)
{
    return json::object(body.value(u"data"_s), u"data"_s);
}

// Tests for the key, not its value: `"data": null` passes and gives an empty map, while a body
// without the key is malformed. `_dataLista` and `_dataListaMapuri` inherit this rule.
QJsonObject ApiCore::_dataMap(const HttpReply &reply)
{
    if (!reply.isObject() || !reply.object().contains(u"data"_s))
        throw ApiRaspunsInvalid(u"răspuns fără \"data\""_s);
    return _date(reply.object());
}

QJsonArray ApiCore::_dataLista(const HttpReply &reply, const QString &cheie)
{
    return json::array(_dataMap(reply).value(cheie), cheie);
}

QList<QJsonObject> ApiCore::_dataListaMapuri(const HttpReply &reply, const QString &cheie)
{
    return json::objects(_dataMap(reply).value(cheie), cheie);
}

// With `golDacaNuEObiect` a caller cannot tell an empty object from a reply that was no object.
QJsonObject ApiCore::_raspunsIntreg(const HttpReply &reply, bool golDacaNuEObiect)
{
    if (reply.isObject())
        return reply.object();
    if (golDacaNuEObiect)
        return {};
    throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
}

QJsonObject ApiCore::_corpNerefuzat(const HttpReply &reply, const QString &textRefuz)
{
    if (!reply.isObject())
        throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
    const QJsonObject body = reply.object();
    const QJsonValue success = body.value(u"success"_s);
    // Only an exact false fails, so a body without "success" is returned whole, where `_verificat`
    // would throw.
    if (success.isBool() && !success.toBool()) {
        const QString mesaj = json::textForm(body.value(u"message"_s)).trimmed();
        throw ApiMesajError(mesaj.isEmpty() ? textRefuz : mesaj);
    }
    return body;
}

// ---- file checks

QByteArray ApiCore::_verificaPdf(const HttpReply &reply)
{
    // The content decides, not the status. The length test asks for at least one byte beyond the 4
    // of the signature.
    const QByteArray &bytes = reply.raw;
    if (bytes.size() > 4 && bytes.startsWith("%PDF"))
        return bytes;
    // One character per byte, as the server's plain-text errors are ASCII.
    const QString text = QString::fromLatin1(bytes.left(400)).trimmed();
    // Short plain text is shown as the server wrote it; a "<" suggests an HTML page, which would
    // be unreadable as a message, so the fixed text replaces it.
    if (!text.isEmpty() && !text.contains(u'<'))
        throw ApiMesajError(text);
    throw ApiMesajError(u"Răspuns invalid de la server (nu este PDF)."_s);
}

QByteArray ApiCore::_verificaPdfSauXlsx(const HttpReply &reply)
{
    const QByteArray &bytes = reply.raw;
    // A reply without a status is judged by its content alone, as if it were 200.
    const int status = reply.status == 0 ? 200 : reply.status;
    if (status < 400 && bytes.size() > 4 && (bytes.startsWith("%PDF") || bytes.startsWith("PK")))
        return bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject body = doc.object();
        // "error" is tried before "message", and a null or missing key passes to the next. With
        // `{"error":null,"message":"Lipsă date"}` the text shown is "Lipsă date".
        for (const QString &cheie : {u"error"_s, u"message"_s}) {
            const QJsonValue v = body.value(cheie);
            if (!v.isNull() && !v.isUndefined())
                throw ApiMesajError(json::textForm(v));
        }
    }
    throw ApiMesajError(u"Raportul nu a putut fi generat. Încercaţi din nou peste câteva secunde."_s);
}

ApiCore::FisierNumit ApiCore::_fisierNumit(const HttpReply &reply, int idTemplate)
{
    if (reply.status != 200 || reply.raw.isNull())
        throw ApiMesajError(u"Descărcare eșuată: status "_s + statusText(reply));
    // The quotes are optional and the name ends at a quote or semicolon: `attachment;
    // filename="fisa.docx"` captures fisa.docx. The form `filename*=` does not match, so a header
    // with that form alone gets the fallback name.
    static const QRegularExpression filename(uR"(filename="?([^";]+))"_s);
    const QByteArray antet = reply.header("content-disposition");
    // Two names for one file: neither can be trusted.
    if (valoriAntet(antet) > 1)
        throw ApiRaspunsInvalid(u"antetul Content-Disposition are mai multe valori"_s);
    const QString disposition = QString::fromUtf8(antet);
    const QRegularExpressionMatch match = filename.match(disposition);
    // Used when the header is missing or has no name, and also handed over as the second argument
    // below: template 7 gives template_7.docx.
    const QString implicit = u"template_"_s + QString::number(idTemplate) + u".docx"_s;
    // The server's name is made safe here, so no caller can save under a path it chose.
    const QString name = platform::serverFileNameAsSent(match.hasMatch() ? match.captured(1) : implicit, implicit);
    return {name, reply.raw};
}
