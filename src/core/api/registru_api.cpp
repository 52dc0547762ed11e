/*
 * Sends registry actions as POST requests and turns transport failures, refusals and unreadable
 * replies into `RegistruException`. The client layer owns the HTTP client, the token and the time
 * limits: `cerereRegistru` starts a request, `_trimite` sends it, and `_verifica` or `_document`
 * judges the reply. The API layer holds only a reference to that client, so the client must
 * outlive it; its methods name an action, assemble the body and shape the returned "data" into
 * models. The token is read while a request is built, so it has to be set before the calls that
 * need it.
 */
#include "core/api/registru_api.h"

#include "core/server_config.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "models/registru_modele.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Used by `_verifica` when the body is not a JSON object, whereas the next text covers a readable
// refusal that carries no message.
const QString kTextNuPoateRaspunde = u"Serverul nu poate răspunde acum. Încercați din nou peste câteva minute."_s;
const QString kTextNereusit = u"Operația nu a reușit. Încercați din nou."_s;
const QString kTextTimp = u"Serverul nu a răspuns la timp. Încercați din nou."_s;
const QString kTextFaraConexiune = u"Nu există conexiune la internet. Verificați conexiunea și încercați din nou."_s;

// For a download answered by a successful envelope instead of a file.
const QString kTextNedescarcat = u"Documentul nu a putut fi descărcat. Încercați din nou."_s;

// Serves both as the client's limit for each phase and as the starting value of the whole-exchange
// limit; `setLimitaPentruTeste` changes only the latter.
constexpr auto kTimpJson = 60s;
constexpr auto kTimpFisiere = 180s;

} // namespace

// The endpoint is fixed here and becomes the HTTP client's base address; requests add only their
// "action" query to it.
RegistruClient::RegistruClient(QString baseUrl)
    : m_endpoint((baseUrl.isEmpty() ? server_config::baseUrl() : baseUrl) + QString::fromUtf16(server_config::kScoalaPath)),
      m_limitaJson(kTimpJson), m_limitaFisiere(kTimpFisiere)
{
    net::HttpClient::Options options;
    options.baseUrl = m_endpoint;
    // The phases get the same limit; the whole exchange has its own (a trickling server must
    // not hold a request for ever). The reply counts by its body, whatever its status.
    options.connectTimeout = kTimpJson;
    options.receiveTimeout = kTimpJson;
    options.sendTimeout = kTimpJson;
    options.statusRule = net::status::any();
    m_http = std::make_unique<net::HttpClient>(std::move(options));
}

// Defined here because `net::HttpClient` is only forward-declared in the header, and `unique_ptr`
// needs the complete type to delete it.
RegistruClient::~RegistruClient() = default;

QString RegistruClient::endpoint() const
{
    return m_endpoint;
}

// Headers for the actions with a JSON body. Without a token there is no Authorization header at
// all. The upload does not use this list, because a multipart body needs a content type with its
// own boundary.
QList<std::pair<QByteArray, QByteArray>> RegistruClient::_antet() const
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"},
                                                     {"Accept", "application/json"}};
    if (m_token)
        headers.append({"Authorization", "Bearer " + m_token->toUtf8()});
    return headers;
}

// Judges a reply by its envelope and not by its HTTP status: status 200 with "success" false
// throws, and status 500 with "success" true passes. The status only travels along in the
// exception.
QJsonObject RegistruClient::_verifica(const net::HttpReply &reply)
{
    // The body's own bytes: a text decoded for show would have mended bad UTF-8 unnoticed.
    const QByteArray bytes = reply.raw.isEmpty() && reply.kind == net::HttpReply::BodyKind::Text ? reply.text.toUtf8()
                                                                                                   : reply.raw;
    // An empty body is a parse error too, so it ends in the same exception as an HTML error page.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RegistruException(kTextNuPoateRaspunde, reply.status);
    const QJsonObject body = doc.object();
    const QJsonValue success = body.value(u"success"_s);
    // Only a JSON true passes; 1, "true" or a missing key is treated as a refusal.
    if (success.isBool() && success.toBool())
        return body;
    const QJsonValue message = body.value(u"message"_s);
    const QString text = (message.isNull() || message.isUndefined()) ? kTextNereusit : registru::_text(message);
    // Details of a refusal reach the caller through the exception, but only as an object; a list
    // or a plain value under "data" is dropped.
    const QJsonValue data = body.value(u"data"_s);
    throw RegistruException(text, reply.status, data.isObject() ? std::optional(data.toObject()) : std::nullopt);
}

// A successful envelope without "data" gives an undefined value here, not an error. Callers that
// need an object pass it through `_m`, which rejects it.
QJsonValue RegistruClient::_raspuns(const net::HttpReply &reply)
{
    return _verifica(reply).value(u"data"_s);
}

QByteArray RegistruClient::_document(const net::HttpReply &reply, const QString &tip)
{
    // A prefix match, because the header may carry parameters: "application/pdf; charset=binary"
    // satisfies "application/pdf". The comparison is case-sensitive.
    if (reply.status == 200 && QString::fromLatin1(reply.header("Content-Type")).startsWith(tip))
        return reply.raw;
    // Called for its exception: a refusal thus surfaces with the server's own message. The line
    // below is reached only when the envelope reports success but no file came.
    _verifica(reply);
    throw RegistruException(kTextNedescarcat, 0);
}

// Sends the request and maps transport errors to the two connection texts. It uses `m_http`
// through `this`, so the client must stay alive until the task ends.
QCoro::Task<net::HttpReply> RegistruClient::_trimite(net::HttpRequest request, std::chrono::milliseconds limita)
{
    // The limit on the whole exchange is set here for each request, so a shortened test limit
    // applies from the next call.
    request.totalTimeout = limita;
    try {
        co_return co_await m_http->send(std::move(request));
    } catch (const RegistruException &) {
        // Rethrown unchanged; otherwise the catch-all below would replace its text and status with
        // the connection error.
        throw;
    } catch (const net::TransportError &error) {
        using K = net::TransportError::Kind;
        // The three phase timeouts share one text; every other transport kind is reported as a
        // missing connection.
        const bool timp = error.kind() == K::ConnectionTimeout || error.kind() == K::SendTimeout
                          || error.kind() == K::ReceiveTimeout;
        // Status 0 says that no HTTP status goes with this failure.
        throw RegistruException(timp ? kTextTimp : kTextFaraConexiune, 0);
    } catch (...) {
        // Keeps callers to one exception type, whatever else the send throws.
        throw RegistruException(kTextFaraConexiune, 0);
    }
}

namespace {

// A POST of one action; with `limita`, every phase gets the whole exchange's limit.
net::HttpRequest cerereRegistru(const QString &action, net::ResponseType raspuns,
                                std::optional<std::chrono::milliseconds> limita = std::nullopt)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.query = net::Query{{u"action"_s, action}};
    request.responseType = raspuns;
    // Downloads and uploads pass their longer limit here, since the client's own phase limits are
    // 60 s; JSON actions leave all three empty.
    request.connectTimeout = limita;
    request.sendTimeout = limita;
    request.receiveTimeout = limita;
    return request;
}

} // namespace

// The base of the JSON actions: `post` calls it and drops the message, while `salveazaCont` needs
// both parts. The pair is built only after `_verifica` has accepted the envelope.
QCoro::Task<std::pair<QString, QJsonValue>> RegistruClient::postCuMesaj(QString action, QJsonObject body)
{
    // Asked for as text so that parsing is left to `_verifica`, which gives a malformed body the
    // registry's own error.
    net::HttpRequest request = cerereRegistru(action, net::ResponseType::Text);
    request.json = QJsonValue(body);
    // The token is copied into the request here, so a `setToken` made while the reply is awaited
    // does not affect this call.
    request.headers = _antet();
    const net::HttpReply reply = co_await _trimite(std::move(request), m_limitaJson);
    const QJsonObject checked = _verifica(reply);
    co_return std::pair(registru::_text(checked.value(u"message"_s)), checked.value(u"data"_s));
}

QCoro::Task<QByteArray> RegistruClient::descarca(QString action, QJsonObject body, QString tip)
{
    // Bytes are asked for even though a refusal comes as JSON; `_verifica` parses that from the
    // same raw bytes.
    net::HttpRequest request = cerereRegistru(action, net::ResponseType::Bytes, m_limitaFisiere);
    request.json = QJsonValue(body);
    request.headers = _antet();
    const net::HttpReply reply = co_await _trimite(std::move(request), m_limitaFisiere);
    co_return _document(reply, tip);
}

QCoro::Task<QJsonValue> RegistruClient::incarcaPdf(QList<std::pair<QString, QString>> campuri, QByteArray octeti,
                                                   QString numeFisier)
{
    net::HttpRequest request = cerereRegistru(u"registru_incarca"_s, net::ResponseType::Text, m_limitaFisiere);
    for (const auto &[nume, valoare] : campuri)
        request.multipart.append(net::FormPart{nume, valoare, {}, {}, {}});
    // The file goes last, after the plain fields, and is declared as generic binary whatever its
    // content.
    request.multipart.append(net::FormPart{u"fisier"_s, {}, octeti, numeFisier, "application/octet-stream"});
    // Only the token: the form sets its own content type.
    if (m_token)
        request.headers.append({"Authorization", "Bearer " + m_token->toUtf8()});
    const net::HttpReply reply = co_await _trimite(std::move(request), m_limitaFisiere);
    // Uploads are answered with an ordinary envelope, so a refusal throws here and the message of
    // a success is dropped.
    co_return _raspuns(reply);
}

QCoro::Task<QJsonValue> RegistruClient::post(QString action, QJsonObject body)
{
    auto [mesaj, data] = co_await postCuMesaj(std::move(action), std::move(body));
    Q_UNUSED(mesaj)
    co_return data;
}

// Null and missing "data" fail as well, so an action that may answer without data must not go
// through here; the methods that return nothing skip it.
QJsonObject RegistruApi::_m(const QJsonValue &data)
{
    if (!data.isObject())
        throw RegistruException(u"Răspuns neașteptat de la server."_s, 0);
    return data.toObject();
}

// Returns the reply's data as it came. The token is not stored here, so the caller has to hand it
// to `setToken`.
QCoro::Task<QJsonObject> RegistruApi::login(QString email, QString parola)
{
    const QJsonObject body{{u"email"_s, email}, {u"parola"_s, parola}, {u"aplicatie"_s, u"veridan3"_s}};
    co_return _m(co_await m_client.post(u"registru_login"_s, body));
}

QCoro::Task<std::pair<QList<AnRegistru>, std::optional<int>>> RegistruApi::ani()
{
    const QJsonObject data = _m(co_await m_client.post(u"registru_ani"_s));
    QList<AnRegistru> ani;
    const QJsonValue lista = data.value(u"ani"_s);
    // A missing or null list means no years; any other value that is not an array is an error.
    if (!(lista.isNull() || lista.isUndefined())) {
        if (!lista.isArray())
            throw RegistruException(u"Răspuns neașteptat de la server (ani)."_s, 0);
        for (const QJsonValue &an : lista.toArray()) {
            // One bad element rejects the whole reply, so a caller does not get a partial list of
            // years.
            if (!an.isObject())
                throw RegistruException(u"Răspuns neașteptat de la server (ani)."_s, 0);
            ani.append(AnRegistru::fromJson(an.toObject()));
        }
    }
    std::optional<int> deDeschis;
    const QJsonValue an = data.value(u"an_de_deschis"_s);
    // Accepts whole numbers only: 7 passes, while for 7.5 `toInteger` gives its default 0, which
    // differs from 7.5. Such a value leaves the optional empty instead of failing, since the list
    // of years is still usable.
    if (an.isDouble() && static_cast<double>(an.toInteger()) == an.toDouble())
        deDeschis = static_cast<int>(an.toInteger());
    co_return std::pair(ani, deDeschis);
}

QCoro::Task<Liste> RegistruApi::liste()
{
    co_return Liste::fromJson(_m(co_await m_client.post(u"registru_liste"_s)));
}

QCoro::Task<QJsonObject> RegistruApi::schimbaParola(QString parolaVeche, QString parolaNoua)
{
    const QJsonObject body{{u"parola_veche"_s, parolaVeche}, {u"parola_noua"_s, parolaNoua}};
    co_return _m(co_await m_client.post(u"registru_parola_schimba"_s, body));
}

QCoro::Task<void> RegistruApi::cereCodResetare(QString email)
{
    const QJsonObject body{{u"email"_s, email}};
    // The returned data is ignored, but the await still matters: a refusal or a lost connection
    // throws from `post`.
    co_await m_client.post(u"registru_parola_recuperare"_s, body);
}

QCoro::Task<void> RegistruApi::reseteazaParola(QString email, QString cod, QString parolaNoua)
{
    const QJsonObject body{{u"email"_s, email}, {u"cod"_s, cod}, {u"parola_noua"_s, parolaNoua}};
    co_await m_client.post(u"registru_parola_reset"_s, body);
}

QCoro::Task<PaginaDocumente> RegistruApi::documente(QString cauta, int idAnul, int pagina, QString stare)
{
    // The page size is fixed at 100, so page 3 asks for entries 201 to 300 of the filtered list.
    const QJsonObject body{{u"id_anul"_s, idAnul}, {u"cauta"_s, cauta}, {u"stare"_s, stare},
                           {u"pagina"_s, pagina}, {u"pe_pagina"_s, 100}};
    co_return PaginaDocumente::fromJson(_m(co_await m_client.post(u"registru_documente"_s, body)));
}

QCoro::Task<DocumentRegistru> RegistruApi::adauga(QJsonObject intrare)
{
    co_return DocumentRegistru::fromJson(_m(co_await m_client.post(u"registru_adauga"_s, intrare)));
}

QCoro::Task<DocumentRegistru> RegistruApi::modifica(int idDocument, QJsonObject intrare)
{
    QJsonObject body = intrare;
    // `insert` replaces an "id_document" already present in the entry, so the argument decides
    // which document is changed.
    body.insert(u"id_document"_s, idDocument);
    co_return DocumentRegistru::fromJson(_m(co_await m_client.post(u"registru_modifica"_s, body)));
}

QCoro::Task<QList<int>> RegistruApi::rezerva(int idAnul, int cate)
{
    const QJsonObject body{{u"id_anul"_s, idAnul}, {u"cate"_s, cate}};
    const QJsonObject data = _m(co_await m_client.post(u"registru_rezerva"_s, body));
    QList<int> numere;
    const QJsonValue lista = data.value(u"numere"_s);
    // No list gives an empty result without an error, and the count is not compared with `cate`;
    // callers must go by the numbers returned.
    if (lista.isNull() || lista.isUndefined())
        co_return numere;
    if (!lista.isArray())
        throw RegistruException(u"Răspuns neașteptat de la server (numere)."_s, 0);
    for (const QJsonValue &n : lista.toArray()) {
        // Stricter than the year to open in `ani`: a fractional or non-numeric entry fails the
        // whole call, because a skipped one would hide a reserved number.
        if (!n.isDouble() || static_cast<double>(n.toInteger()) != n.toDouble())
            throw RegistruException(u"Răspuns neașteptat de la server (numere)."_s, 0);
        numere.append(static_cast<int>(n.toInteger()));
    }
    co_return numere;
}

QCoro::Task<DocumentRegistru> RegistruApi::document(int idDocument)
{
    const QJsonObject body{{u"id_document"_s, idDocument}};
    co_return DocumentRegistru::fromJson(_m(co_await m_client.post(u"registru_document"_s, body)));
}

QCoro::Task<DocumentRegistru> RegistruApi::anuleaza(int idDocument, QString motiv)
{
    const QJsonObject body{{u"id_document"_s, idDocument}, {u"motiv"_s, motiv}};
    co_return DocumentRegistru::fromJson(_m(co_await m_client.post(u"registru_anuleaza"_s, body)));
}

QCoro::Task<DocumentRegistru> RegistruApi::incarca(int idDocument, QByteArray pdf)
{
    // Form fields carry text, hence the id as a string; for id 42 the file is named
    // "document_42.pdf".
    const QList<std::pair<QString, QString>> campuri{{u"id_document"_s, QString::number(idDocument)}};
    const QString nume = u"document_"_s + QString::number(idDocument) + u".pdf"_s;
    co_return DocumentRegistru::fromJson(_m(co_await m_client.incarcaPdf(campuri, pdf, nume)));
}

QCoro::Task<QByteArray> RegistruApi::fisier(int idDocument)
{
    const QJsonObject body{{u"id_document"_s, idDocument}};
    // No type is given, so the default of `descarca` applies and the reply must be a PDF.
    co_return co_await m_client.descarca(u"registru_fisier"_s, body);
}

QCoro::Task<DocumentRegistru> RegistruApi::stergeFisier(int idDocument)
{
    const QJsonObject body{{u"id_document"_s, idDocument}};
    co_return DocumentRegistru::fromJson(_m(co_await m_client.post(u"registru_fisier_sterge"_s, body)));
}

QCoro::Task<QByteArray> RegistruApi::pdf(QJsonObject filtre)
{
    co_return co_await m_client.descarca(u"registru_pdf"_s, filtre);
}

QCoro::Task<QByteArray> RegistruApi::excel(QJsonObject filtre)
{
    // Has to be passed explicitly, since the default type would reject a spreadsheet.
    const QString tip = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s;
    co_return co_await m_client.descarca(u"registru_excel"_s, filtre, tip);
}

QCoro::Task<ConturiRegistru> RegistruApi::conturi()
{
    co_return ConturiRegistru::fromJson(_m(co_await m_client.post(u"registru_conturi"_s)));
}

QCoro::Task<ContSalvat> RegistruApi::salveazaCont(QJsonObject cont)
{
    const QString actiune = u"registru_cont_salveaza"_s;
    // Goes through `postCuMesaj` because `post` would lose the message that the result keeps.
    const std::pair<QString, QJsonValue> raspuns = co_await m_client.postCuMesaj(actiune, cont);
    ContSalvat salvat{raspuns.first, std::nullopt};
    // The data is optional here, so `_m` is not used: a save that brings no object still succeeds,
    // with no temporary password.
    if (raspuns.second.isObject()) {
        const QJsonValue parola = raspuns.second.toObject().value(u"parola_temporara"_s);
        // An empty string is treated like a missing one, so a set optional always holds a password
        // to show.
        if (parola.isString() && !parola.toString().isEmpty())
            salvat.parolaTemporara = parola.toString();
    }
    co_return salvat;
}

// Unlike `salveazaCont`, this fails when the reply brings no usable password, since the password
// is its only result.
QCoro::Task<QString> RegistruApi::reseteazaParolaUtilizator(int idUsers)
{
    const QJsonObject body{{u"id_users"_s, idUsers}};
    const QString actiune = u"registru_utilizator_parola"_s;
    const QJsonValue raspuns = co_await m_client.post(actiune, body);
    const QJsonObject data = _m(raspuns);
    const QString parola = data.value(u"parola_temporara"_s).toString();
    // A reset that brings no password would leave the account with one nobody knows.
    if (!data.value(u"parola_temporara"_s).isString() || parola.isEmpty())
        throw RegistruException(u"Răspuns neașteptat de la server (parolă temporară)."_s, 0);
    co_return parola;
}

QCoro::Task<void> RegistruApi::stergeDinLista(QString tip, int id)
{
    const QJsonObject body{{u"tip"_s, tip}, {u"id"_s, id}};
    // Deletions and saves in the lists return nothing; completing without an exception is their
    // only sign of success.
    co_await m_client.post(u"registru_lista_sterge"_s, body);
}

QCoro::Task<void> RegistruApi::salveazaInLista(QString tip, QString denumire, int id)
{
    // The id is sent even when it is 0, so adding and renaming share this one request.
    const QJsonObject body{{u"tip"_s, tip}, {u"id"_s, id}, {u"denumire"_s, denumire}};
    co_await m_client.post(u"registru_lista_salveaza"_s, body);
}

QCoro::Task<void> RegistruApi::salveazaAn(int idAnul, bool valid)
{
    const QJsonObject body{{u"id_anul"_s, idAnul}, {u"valid"_s, valid}};
    co_await m_client.post(u"registru_an_salveaza"_s, body);
}

QCoro::Task<void> RegistruApi::deschideAn(int anul, int nrStart)
{
    const QJsonObject body{{u"anul"_s, anul}, {u"nr_start"_s, nrStart}};
    co_await m_client.post(u"registru_an_deschide"_s, body);
}
