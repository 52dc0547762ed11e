#include "core/contracte/api_service.h"

#include "core/contracte/auth_service.h"
#include "platform/net/http_client.h"
#include "platform/system/app_error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <cstring>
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
    options.defaultHeaders = AuthService::authHeaders();
    return std::make_unique<net::HttpClient>(std::move(options));
}

QCoro::Task<QJsonObject> trimiteContracte(net::HttpRequest request)
{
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
    for (const auto &[k, v] : existent.queryItems(QUrl::FullyDecoded))
        request.query.set({k, v});
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        request.query.set({it.key(), it.value()});
    adresa.setQuery(QString());
    request.url = adresa.toString();
    return request;
}

} // namespace

QCoro::Task<QJsonObject> ApiService::get(QString url, QMap<QString, QString> query)
{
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
        ListaBruta esec;
        esec.plic = esecContracte(u"Eroare rețea: "_s + textEroareContracte(e));
        co_return esec;
    }
}

QCoro::Task<QJsonObject> ApiService::post(QString url, JsonOrdonat body)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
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
        if (decoder.isValid())
            return decoder.decode(bytes);
    } else if (tip.contains("json")) {
        return QString::fromUtf8(bytes);
    }
    return QString::fromLatin1(bytes);
}

namespace {

// A reply that is UTF-8 JSON as it came (the back office's own): parsed from its bytes, not
// decoded to text and encoded back, which kept three more copies of a reply that carries
// every template's file. Anything else, or bytes the parser refuses, takes the text's way.
std::optional<QJsonObject> obiectDinUtf8(const QByteArray &raw, const QByteArray &contentType)
{
    const QByteArray tip = contentType.toLower();
    const qsizetype charset = tip.indexOf("charset");
    if (charset >= 0) {
        QByteArray nume = tip.mid(charset + 7).trimmed();
        if (!nume.startsWith('='))
            return std::nullopt;
        nume = nume.mid(1).trimmed();
        if (nume.startsWith('"'))
            nume = nume.mid(1);
        qsizetype sfarsit = 0;
        const auto separator = [](char c) { return c == '"' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (sfarsit < nume.size() && !separator(nume.at(sfarsit)))
            ++sfarsit;
        nume.truncate(sfarsit);
        if (nume != "utf-8" && nume != "utf8")
            return std::nullopt;
    } else if (!tip.contains("json")) {
        return std::nullopt;
    }
    qsizetype i = 0;
    while (i < raw.size() && (raw.at(i) == ' ' || raw.at(i) == '\t' || raw.at(i) == '\n' || raw.at(i) == '\r'))
        ++i;
    if (!tip.contains("application/json") && (i == raw.size() || (raw.at(i) != '{' && raw.at(i) != '[')))
        return std::nullopt;
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The places of a JSON object's top-level "data" list and of its elements, found without
// parsing them: strings are skipped whole and containers by their brackets. Each element is
// parsed on its own later, and the object with that list emptied checks all the rest. None
// where the bytes are anything less plain (another shape, a key written with escapes, two
// "data" keys): the reply is then parsed whole.
struct LocuriListaContracte
{
    qsizetype deschidere = 0;   // the list's "["
    qsizetype inchidere = 0;    // its "]"
    QList<std::pair<qsizetype, qsizetype>> elemente;
};

char laContracte(const QByteArray &b, qsizetype i)
{
    return i < b.size() ? b.at(i) : '\0';
}

qsizetype spatiuContracte(const QByteArray &b, qsizetype i)
{
    while (i < b.size() && (b.at(i) == ' ' || b.at(i) == '\t' || b.at(i) == '\n' || b.at(i) == '\r'))
        ++i;
    return i;
}

// Past the closing quote of the string opening at `i`; -1 when it never closes.
qsizetype sfarsitTextContracte(const QByteArray &b, qsizetype i)
{
    for (++i; i < b.size(); ++i) {
        if (b.at(i) == '\\')
            ++i;
        else if (b.at(i) == '"')
            return i + 1;
    }
    return -1;
}

// Past the value starting at `i`; -1 when it does not end.
qsizetype sfarsitValoareContracte(const QByteArray &b, qsizetype i)
{
    const char c = laContracte(b, i);
    if (c == '"')
        return sfarsitTextContracte(b, i);
    if (c == '{' || c == '[') {
        int adancime = 0;
        while (i < b.size()) {
            const char x = b.at(i);
            if (x == '"') {
                i = sfarsitTextContracte(b, i);
                if (i < 0)
                    return -1;
                continue;
            }
            if (x == '{' || x == '[')
                ++adancime;
            else if ((x == '}' || x == ']') && --adancime == 0)
                return i + 1;
            ++i;
        }
        return -1;
    }
    const qsizetype inceput = i;
    while (i < b.size() && !std::strchr(",]} \t\r\n", b.at(i)))
        ++i;
    return i > inceput ? i : -1;
}

std::optional<LocuriListaContracte> locuriListaContracte(const QByteArray &b)
{
    qsizetype i = spatiuContracte(b, 0);
    if (laContracte(b, i) != '{')
        return std::nullopt;
    i = spatiuContracte(b, i + 1);
    std::optional<LocuriListaContracte> gasit;
    while (laContracte(b, i) == '"') {
        const qsizetype sfarsitCheie = sfarsitTextContracte(b, i);
        if (sfarsitCheie < 0)
            return std::nullopt;
        const QByteArrayView cheie(b.constData() + i + 1, sfarsitCheie - i - 2);
        if (cheie.contains('\\'))
            return std::nullopt;
        i = spatiuContracte(b, sfarsitCheie);
        if (laContracte(b, i) != ':')
            return std::nullopt;
        i = spatiuContracte(b, i + 1);
        if (cheie == "data") {
            if (gasit || laContracte(b, i) != '[')
                return std::nullopt;
            LocuriListaContracte l;
            l.deschidere = i;
            i = spatiuContracte(b, i + 1);
            while (laContracte(b, i) != ']') {
                const qsizetype sfarsit = sfarsitValoareContracte(b, i);
                if (sfarsit < 0)
                    return std::nullopt;
                l.elemente.append({i, sfarsit});
                i = spatiuContracte(b, sfarsit);
                if (laContracte(b, i) == ',')
                    i = spatiuContracte(b, i + 1);
                else if (laContracte(b, i) != ']')
                    return std::nullopt;
            }
            l.inchidere = i;
            gasit = std::move(l);
            ++i;
        } else {
            i = sfarsitValoareContracte(b, i);
            if (i < 0)
                return std::nullopt;
        }
        i = spatiuContracte(b, i);
        if (laContracte(b, i) == ',')
            i = spatiuContracte(b, i + 1);
        else if (laContracte(b, i) != '}')
            return std::nullopt;
    }
    if (laContracte(b, i) != '}')
        return std::nullopt;
    return gasit;
}

} // namespace

ApiService::ListaBruta ApiService::_listaDinRaspuns(const net::HttpReply &reply)
{
    ListaBruta out;
    out.corp = reply.raw;
    out.tipContinut = reply.header("content-type");
    out.status = reply.status;
    if (std::optional<LocuriListaContracte> locuri = locuriListaContracte(out.corp)) {
        const QByteArray plic = out.corp.left(locuri->deschidere + 1) + out.corp.mid(locuri->inchidere);
        if (std::optional<QJsonObject> obiect = obiectDinUtf8(plic, out.tipContinut)) {
            out.plic = *std::move(obiect);
            out.elemente = std::move(locuri->elemente);
            out.separat = true;
            return out;
        }
    }
    out.plic = _parseResponse(reply);
    out.corp.clear();
    return out;
}

std::optional<QJsonObject> ApiService::ListaBruta::obiect(qsizetype i) const
{
    const auto [inceput, sfarsit] = elemente.at(i);
    if (corp.at(inceput) != '{')
        return std::nullopt;
    QJsonParseError eroare;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(corp.constData() + inceput, sfarsit - inceput), &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QJsonObject ApiService::ListaBruta::intreg() const
{
    if (!separat)
        return plic;
    net::HttpReply reply;
    reply.status = status;
    reply.raw = corp;
    reply.headers = {{"content-type", tipContinut}};
    return ApiService::_parseResponse(reply);
}

QJsonObject ApiService::_parseResponse(const net::HttpReply &reply)
{
    const QByteArray contentType = reply.header("content-type");
    if (std::optional<QJsonObject> obiect = obiectDinUtf8(reply.raw, contentType))
        return *std::move(obiect);
    const QString text = _decodeaza(reply.raw, contentType);
    QStringView inceput(text);
    while (!inceput.isEmpty() && inceput.front().isSpace())
        inceput = inceput.mid(1);
    const bool pareJson = inceput.startsWith(u'{') || inceput.startsWith(u'[');
    if (!contentType.toLower().contains("application/json") && !pareJson) {
        const QString bucata = text.size() > 200 ? text.left(200) + u"..."_s : text;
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
    t.replace(tag, u" "_s);
    t.replace(spatii, u" "_s);
    t = t.trimmed();
    if (t.size() <= 120)
        return t;
    return t.left(120) + u"..."_s;
}

} // namespace contracte
