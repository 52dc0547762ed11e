/*
 * Sends each forum action to one server script over HTTP and turns the JSON answers into typed
 * records or exceptions. Reads go through _get, or through _getLista for the topic list; writes go
 * through _post, wrapped by _postScriere or _postVerificat, which differ in how strictly they read
 * "success". All of these end in _raspuns, where the address, headers and timeouts are set, while
 * uploadFisier and imagine configure a client of their own. The only state is the base address and
 * the identity, both fixed at construction, so a changed session needs a new service from
 * forumApiProvider.
 */
#include "core/forum/forum_api_provider.h"

#include "core/adrese_web.h"
#include "foundation/api_errors.h"
#include "foundation/json_lista.h"
#include "foundation/json_util.h"
#include "core/server_config.h"
#include "core/sesiune/session_bound.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <type_traits>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Null, text and array answers stop here with ApiRaspunsInvalid, so callers can look up keys
// without checking the shape again.
QJsonObject obiectForum(const QJsonValue &raspuns)
{
    if (!raspuns.isObject())
        throw ApiRaspunsInvalid(u"răspunsul forumului nu este un obiect"_s);
    return raspuns.toObject();
}

template<typename Record>
QList<Record> listaForum(const QJsonObject &raspuns, const QString &cheie)
{
    // The choice is made at compile time, so json::records is not instantiated for QJsonObject.
    // Raw objects serve the lists that have no record type here, such as the pupils of a class.
    if constexpr (std::is_same_v<Record, QJsonObject>)
        return json::objects(raspuns.value(cheie), cheie);
    else
        return json::records<Record>(raspuns.value(cheie), cheie);
}

// "error", else "message", else the fallback.
QString textRefuzForum(const QJsonValue &raspuns, const QString &fallback)
{
    if (!raspuns.isObject())
        return fallback;
    const QJsonObject o = raspuns.toObject();
    // The order of the keys decides: {"error":"","message":"Tema este blocată"} skips the empty
    // first text and returns the second. The fallback is used when neither key holds any text.
    for (const QString &cheie : {u"error"_s, u"message"_s}) {
        const QJsonValue value = o.value(cheie);
        if (!json::isAbsent(value) && !json::textForm(value).isEmpty())
            return json::textForm(value);
    }
    return fallback;
}

// Body kinds other than Json and Text become a null value. _postScriere lets that null pass as
// done while obiectForum refuses it, so the caller's next step decides whether such a reply is an
// error.
QJsonValue corpForum(const net::HttpReply &reply)
{
    switch (reply.kind) {
    case net::HttpReply::BodyKind::Json: return reply.json;
    case net::HttpReply::BodyKind::Text: return reply.text;
    default: return QJsonValue();
    }
}

// Without a CNP, authHeaders supplies a null string, whose UTF-8 form is null as well; the
// replacement below keeps "X-Cnp" in the request with an empty value.
QList<std::pair<QByteArray, QByteArray>> anteteForum(const QMap<QString, QString> &antete)
{
    QList<std::pair<QByteArray, QByteArray>> out;
    for (auto it = antete.begin(); it != antete.end(); ++it) {
        // A non-null empty value: Qt drops a header whose value is null.
        QByteArray value = it.value().toUtf8();
        if (value.isNull())
            value = QByteArray("", 0);
        out.append({it.key().toUtf8(), value});
    }
    return out;
}

} // namespace

ForumApiService::ForumApiService(QString baseUrl, IdentitateForum identitate)
    : m_baseUrl(std::move(baseUrl)), m_id(std::move(identitate))
{
    // An empty token is reduced to no token, so authHeaders has to test only for presence and does
    // not send "Bearer " with nothing after it.
    if (m_id.token && m_id.token->isEmpty())
        m_id.token.reset();
}

// Starts from the defaults of IdentitateForum and replaces only what the session knows: an empty
// judetCod keeps the default and an empty token stays unset. Any user type other than elev goes
// out as "cadru".
IdentitateForum identitateForum(const UserSession *session)
{
    IdentitateForum id;
    if (!session)
        return id;
    if (!session->judetCod.isEmpty())
        id.judet = session->judetCod;
    id.cnp = session->utilizator;
    id.tip = session->userType == UserType::elev ? u"elev"_s : u"cadru"_s;
    if (!session->token.isEmpty())
        id.token = session->token;
    return id;
}

std::shared_ptr<ForumApiService> forumApiProvider()
{
    // The static holder is created once, on the first call. The base address and the identity are
    // read when the lambda builds a service, not when a request is sent. Callers receive a
    // shared_ptr, so a service they still hold outlives its replacement.
    static SessionBound<ForumApiService> bound([](const UserSession *s) {
        return std::make_shared<ForumApiService>(server_config::baseUrl(), identitateForum(s));
    });
    return bound.get();
}

QMap<QString, QString> ForumApiService::authHeaders() const
{
    QMap<QString, QString> out{{u"X-Cnp"_s, m_id.cnp.value_or(QString())},
                               {u"X-Judet"_s, m_id.judet},
                               {u"X-Tip"_s, m_id.tip}};
    if (m_id.token)
        out.insert(u"Authorization"_s, u"Bearer "_s + *m_id.token);
    return out;
}

// ---- the three request forms

QCoro::Task<QJsonValue> ForumApiService::_trimite(net::HttpRequest request)
{
    co_return corpForum(co_await _raspuns(std::move(request)));
}

// Fills in the address itself, so callers set only the method, query and body. The client is a
// local of the coroutine: it stays alive while send is suspended and is destroyed on return or
// exception. The request is taken by value because a reference could dangle across the suspension.
QCoro::Task<net::HttpReply> ForumApiService::_raspuns(net::HttpRequest request)
{
    net::HttpClient::Options options;
    options.connectTimeout = kConectare;
    options.sendTimeout = kPrimire;
    options.receiveTimeout = kPrimire;
    options.defaultHeaders = anteteForum(authHeaders());
    options.defaultHeaders.append({QByteArray("Content-Type"), QByteArray("application/json")});
    request.url = m_baseUrl + QString::fromUtf16(kScript);
    const std::unique_ptr<net::HttpClient> client = std::make_unique<net::HttpClient>(std::move(options));
    co_return co_await client->send(std::move(request));
}

// An ordinary function, not a coroutine, so it may take references: it has finished before _get or
// _getLista suspends.
net::HttpRequest ForumApiService::_cerereGet(const QString &action, const PerechiForum &perechi)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Get;
    request.query.set({u"action"_s, action});
    for (const auto &[key, value] : perechi)
        request.query.set({key, value});
    return request;
}

QCoro::Task<QJsonValue> ForumApiService::_get(QString action, PerechiForum perechi)
{
    co_return co_await _trimite(_cerereGet(action, perechi));
}

// Asks for raw bytes so that records can be built straight from the body. The direct path needs a
// Bytes reply that declares JSON and a result from both json steps; when any of these is missing,
// control falls to the last line, which decodes the whole body and refuses anything but an object.
template<typename Record>
QCoro::Task<QList<Record>> ForumApiService::_getLista(QString action, PerechiForum perechi, QString cheie)
{
    net::HttpRequest request = _cerereGet(action, perechi);
    request.responseType = net::ResponseType::Bytes;
    net::HttpReply reply;
    try {
        reply = co_await _raspuns(std::move(request));
    } catch (const net::TransportError &error) {
        // A refused status carries its reply decoded, as every other read gives it.
        if (!error.reply())
            throw;
        // The kind and cause are carried over so the caller sees the same failure; only the reply
        // is replaced.
        throw net::TransportError(error.kind(), error.cause(), net::decodedBytes(*error.reply()));
    }
    if (reply.kind == net::HttpReply::BodyKind::Bytes && net::declaresJson(reply)) {
        // The read grew its buffer by doubling; the body is kept while the records are built.
        reply.raw.squeeze();
        const QByteArray utf8Cheie = cheie.toUtf8();
        if (const std::optional<json::ListaSeparata> lista = json::separaLista(reply.raw, {utf8Cheie})) {
            if (std::optional<QList<Record>> out = json::inregistrari<Record>(reply.raw, lista->elemente))
                co_return *std::move(out);
        }
    }
    // The reply is moved from only here, once the direct path has given up, because both attempts
    // read the same body.
    co_return listaForum<Record>(obiectForum(corpForum(net::decodedBytes(std::move(reply)))), cheie);
}

QCoro::Task<QJsonValue> ForumApiService::_post(QString action, QJsonObject body)
{
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.query.set({u"action"_s, action});
    request.rawBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.rawContentType = "application/json";
    co_return co_await _trimite(std::move(request));
}

// The strict check: only an object whose "success" is the boolean true passes, so a missing key, 1
// or "true" is a refusal. Transport failures become ApiMesajError too, with the server's own text
// when the failed reply is an object, so the caller has a message to show in both cases.
QCoro::Task<QJsonObject> ForumApiService::_postVerificat(QString action, QJsonObject body, QString fallback)
{
    QJsonValue raspuns;
    try {
        raspuns = co_await _post(std::move(action), std::move(body));
    } catch (const net::TransportError &error) {
        const std::optional<net::HttpReply> &reply = error.reply();
        throw ApiMesajError(reply && reply->isObject() ? textRefuzForum(reply->json, fallback) : fallback);
    }
    if (raspuns.isObject() && raspuns.toObject().value(u"success"_s) == QJsonValue(true))
        co_return raspuns.toObject();
    throw ApiMesajError(textRefuzForum(raspuns, fallback));
}

QCoro::Task<QJsonValue> ForumApiService::_postScriere(QString action, QJsonObject body, QString fallback)
{
    QJsonValue raspuns = co_await _post(std::move(action), std::move(body));
    // An answer that says nothing of "success" is done; one that says anything else is refused.
    if (raspuns.isObject()) {
        // A missing key reads as undefined, which differs from null: {"id_tema":7} passes, while
        // {"success":null} and {"success":1} are refused.
        const QJsonValue success = raspuns.toObject().value(u"success"_s);
        if (!success.isUndefined() && success != QJsonValue(true))
            throw ApiRefuzServer(textRefuzForum(raspuns, fallback));
    }
    // Text, null and array answers also get this far unchecked; callers that need fields from the
    // answer pass it to obiectForum.
    co_return raspuns;
}

// ---- reads

QCoro::Task<QList<ForumCategorie>> ForumApiService::getCategorii()
{
    const QJsonValue raspuns = co_await _get(u"categorii"_s, PerechiForum());
    co_return listaForum<ForumCategorie>(obiectForum(raspuns), u"categorii"_s);
}

QCoro::Task<QList<ForumTema>> ForumApiService::getTeme(QString elev, std::optional<int> idCategorie)
{
    PerechiForum perechi;
    // A filter that selects nothing is left out of the query: a category of 0 and an `elev` of
    // blanks send the action alone.
    if (idCategorie && *idCategorie > 0)
        perechi.append({u"id_categorie"_s, QString::number(*idCategorie)});
    if (!elev.trimmed().isEmpty())
        perechi.append({u"elev"_s, elev.trimmed()});
    co_return co_await _getLista<ForumTema>(u"teme_lista"_s, std::move(perechi), u"teme"_s);
}

QCoro::Task<ForumTemaDetaliu> ForumApiService::getTemaDetaliu(int idTema)
{
    PerechiForum perechi;
    perechi.append({u"id"_s, QString::number(idTema)});
    const QJsonObject o = obiectForum(co_await _get(u"tema_detaliu"_s, std::move(perechi)));
    // toObject() would turn a missing or misshapen "tema" into an empty object, so without this
    // check the caller would get a blank topic instead of an error.
    if (!o.value(u"tema"_s).isObject())
        throw ApiRaspunsInvalid(u"\"tema\" nu este un obiect"_s);
    ForumTemaDetaliu d;
    d.tema = ForumTema::fromJson(o.value(u"tema"_s).toObject());
    cereInregistrarea(idTema, d.tema.idTema);
    d.raspunsuri = listaForum<ForumRaspuns>(o, u"raspunsuri"_s);
    d.fisiereTema = listaForum<ForumFisier>(o, u"fisiere_tema"_s);
    d.fisiereRaspunsuri = listaForum<ForumFisier>(o, u"fisiere_raspunsuri"_s);
    // Only the boolean true sets the flag; a missing key, null or 1 leaves it false.
    // "raportare_activa" is read the same way.
    d.poateEditaTema = o.value(u"poate_edita_tema"_s) == QJsonValue(true);
    d.raportari = listaForum<ForumRaportare>(o, u"raportari"_s);
    d.raportareActiva = o.value(u"raportare_activa"_s) == QJsonValue(true);
    for (const QJsonObject &motiv : listaForum<QJsonObject>(o, u"motive_raportare"_s))
        d.motiveRaportare.append({json::text(motiv, u"cod"), json::text(motiv, u"text")});
    co_return d;
}

QCoro::Task<QList<ForumParticipant>> ForumApiService::getParticipanti(int idTema)
{
    PerechiForum perechi;
    perechi.append({u"id_tema"_s, QString::number(idTema)});
    const QJsonValue raspuns = co_await _get(u"participanti_lista"_s, std::move(perechi));
    co_return listaForum<ForumParticipant>(obiectForum(raspuns), u"participanti"_s);
}

QCoro::Task<QList<QJsonObject>> ForumApiService::getEleviClasa(int idClasa, int anull)
{
    PerechiForum perechi;
    perechi.append({u"id_clasa"_s, QString::number(idClasa)});
    perechi.append({u"anull"_s, QString::number(anull)});
    const QJsonValue raspuns = co_await _get(u"elevi_clasa"_s, std::move(perechi));
    co_return listaForum<QJsonObject>(obiectForum(raspuns), u"elevi"_s);
}

// ---- writes: a refusal ("success" other than true) is never taken for done

QCoro::Task<TemaCreata> ForumApiService::creareTema(int idUnitSc, int anull, int idClasa, int idCategorie,
                                                     QString titlu, QString continut)
{
    const QJsonObject body{{u"id_unit_sc"_s, idUnitSc}, {u"anull"_s, anull},         {u"id_clasa"_s, idClasa},
                           {u"id_categorie"_s, idCategorie}, {u"titlu"_s, titlu}, {u"continut"_s, continut}};
    // A text or null answer passes _postScriere but not obiectForum, so ApiRaspunsInvalid from
    // this method does not prove that the topic was not created.
    const QJsonObject o = obiectForum(co_await _postScriere(u"tema_creare"_s, body, u"Tema nu a putut fi creată."_s));
    const QJsonValue mesaj = o.value(u"mesaj"_s);
    co_return TemaCreata{o.value(u"id_tema"_s), o.value(u"nr_participanti"_s),
                         json::isAbsent(mesaj) ? u"Tema creata"_s : json::textForm(mesaj)};
}

QCoro::Task<RaspunsPostat> ForumApiService::postareRaspuns(int idTema, QString continut)
{
    const QJsonObject body{{u"id_tema"_s, idTema}, {u"continut"_s, continut}};
    const QJsonObject o =
        obiectForum(co_await _postScriere(u"raspuns_postare"_s, body, u"Răspunsul nu a putut fi trimis."_s));
    const QJsonValue mesaj = o.value(u"mesaj"_s);
    // The id is handed on as received, since it may be a number or a text; idDin turns it into an
    // int.
    co_return RaspunsPostat{o.value(u"id_raspuns"_s), json::isAbsent(mesaj) ? u"Raspuns postat"_s : json::textForm(mesaj)};
}

QCoro::Task<> ForumApiService::editareRaspuns(int idRaspuns, QString continut)
{
    const QJsonObject body{{u"id_raspuns"_s, idRaspuns}, {u"continut"_s, continut}};
    co_await _postScriere(u"raspuns_editare"_s, body, u"Răspunsul nu a putut fi actualizat."_s);
}

QCoro::Task<> ForumApiService::editareTema(int idTema, QString titlu, QString continut)
{
    const QJsonObject body{{u"id_tema"_s, idTema}, {u"titlu"_s, titlu}, {u"continut"_s, continut}};
    co_await _postScriere(u"tema_editare"_s, body, u"Tema nu a putut fi actualizată."_s);
}

QCoro::Task<> ForumApiService::raporteazaRaspuns(int idRaspuns, QString motiv)
{
    const QJsonObject body{{u"id_raspuns"_s, idRaspuns}, {u"motiv"_s, motiv}};
    // Through _postVerificat an answer without "success" counts as refused, and a network failure
    // shows this text instead of surfacing as TransportError. decizieRaportare follows the same
    // path.
    co_await _postVerificat(u"raspuns_raporteaza"_s, body,
                            u"Raportarea nu a putut fi trimisă acum. Încearcă din nou peste câteva minute."_s);
}

QCoro::Task<> ForumApiService::decizieRaportare(int idRaspuns, QString actiune)
{
    const QJsonObject body{{u"id_raspuns"_s, idRaspuns}, {u"actiune"_s, actiune}};
    co_await _postVerificat(u"raportare_decizie"_s, body, u"Decizia nu a putut fi salvată acum. Încearcă din nou."_s);
}

QCoro::Task<QJsonObject> ForumApiService::stergeFisier(int idFisier)
{
    const QJsonObject body{{u"id_fisier"_s, idFisier}};
    co_return obiectForum(co_await _postScriere(u"fisier_sterge"_s, body, u"Fișierul nu a putut fi șters."_s));
}

QCoro::Task<> ForumApiService::temaControl(int idTema, QString actiune)
{
    const QJsonObject body{{u"id_tema"_s, idTema}, {u"actiune"_s, actiune}};
    co_await _postScriere(u"tema_control"_s, body, u"Comanda nu a putut fi aplicată temei."_s);
}

QCoro::Task<> ForumApiService::participantControl(int idTema, QString cnpElev, QString actiune)
{
    const QJsonObject body{{u"id_tema"_s, idTema}, {u"cnp_elev"_s, cnpElev}, {u"actiune"_s, actiune}};
    co_await _postScriere(u"participant_control"_s, body, u"Participantul nu a putut fi modificat."_s);
}

QCoro::Task<> ForumApiService::adaugaParticipant(int idTema, QString cnpElev, QString numeElev)
{
    const QJsonObject body{{u"id_tema"_s, idTema}, {u"cnp_elev"_s, cnpElev}, {u"nume_elev"_s, numeElev}};
    co_await _postScriere(u"participant_adauga"_s, body, u"Participantul nu a putut fi adăugat."_s);
}

// ---- the upload

QString ForumApiService::tipMedia(const QString &cale)
{
    // A path without a dot gives -1 and so an empty extension, which ends as octet-stream.
    // Lower-casing makes "Poza.JPG" match "jpg".
    const qsizetype punct = cale.lastIndexOf(u'.');
    const QString ext = punct < 0 ? QString() : cale.mid(punct + 1).toLower();
    if (ext == u"pdf")
        return u"application/pdf"_s;
    if (ext == u"jpg" || ext == u"jpeg")
        return u"image/jpeg"_s;
    if (ext == u"png")
        return u"image/png"_s;
    return u"application/octet-stream"_s;
}

QString ForumApiService::numeFisier(const QString &cale)
{
    // The later of the two separators wins, so "C:\poze/a.png" gives "a.png". With neither present
    // the maximum is -1, and mid(0) returns the whole text.
    const qsizetype separator = std::max(cale.lastIndexOf(u'/'), cale.lastIndexOf(u'\\'));
    return cale.mid(separator + 1);
}

std::optional<int> ForumApiService::idDin(const QJsonValue &value)
{
    if (value.isDouble()) {
        // The smallest int is the marker for an unusable number, so a value of exactly that size
        // also gives none.
        const int id = json::strictInt(value, std::numeric_limits<int>::min());
        return id == std::numeric_limits<int>::min() ? std::nullopt : std::optional<int>(id);
    }
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // " 42 " gives 42, while "42.0", an empty text or a number beyond the int range leaves `ok`
    // false and gives none.
    const int id = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(id) : std::nullopt;
}

QCoro::Task<QJsonObject> ForumApiService::uploadFisier(int idTema, QString cale, std::optional<int> idRaspuns)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        throw ApiMesajError(u"Fișierul nu poate fi citit: "_s + numeFisier(cale));
    net::FormPart parte;
    parte.name = u"file"_s;
    // The whole file is held in memory and the handle is closed before the first suspension, so
    // the file does not stay open during the transfer.
    parte.fileContent = fisier.readAll();
    parte.fileName = numeFisier(cale);
    parte.contentType = tipMedia(cale).toUtf8();
    fisier.close();

    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = m_baseUrl + QString::fromUtf16(kScript);
    request.query.set({u"action"_s, u"fisier_upload"_s});
    request.multipart.append({u"id_tema"_s, QString::number(idTema), {}, {}, {}});
    // This field ties the file to a reply; without it the request names only the topic.
    if (idRaspuns)
        request.multipart.append({u"id_raspuns"_s, QString::number(*idRaspuns), {}, {}, {}});
    request.multipart.append(std::move(parte));

    net::HttpClient::Options options;
    options.connectTimeout = kConectareUpload;
    options.sendTimeout = kTrimitereUpload;
    options.receiveTimeout = kPrimireUpload;
    // The JSON "Content-Type" that _raspuns adds is left out here, because a multipart body needs
    // its own type with the boundary between its parts.
    options.defaultHeaders = anteteForum(authHeaders());
    // Closed when the call ends, whichever way.
    const std::unique_ptr<net::HttpClient> client = std::make_unique<net::HttpClient>(std::move(options));
    net::HttpReply reply;
    try {
        reply = co_await client->send(std::move(request));
    } catch (const net::TransportError &error) {
        const std::optional<net::HttpReply> &r = error.reply();
        if (!r || !r->isObject())
            throw;
        // Only an object can explain the refusal; other failures were rethrown unchanged above.
        // For status 413 with no text from the server the message is "Eroare la upload (413)".
        throw ApiMesajError(textRefuzForum(r->json, u"Eroare la upload ("_s + QString::number(r->status) + u")"_s));
    }
    if (!reply.isObject())
        throw ApiMesajError(u"Răspuns neașteptat de la server la upload"_s);
    const QJsonObject o = reply.object();
    // A missing "success" is a refusal here, as in _postVerificat.
    if (o.value(u"success"_s) != QJsonValue(true))
        throw ApiMesajError(textRefuzForum(o, u"Eroare la upload"_s));
    co_return o;
}

QCoro::Task<QByteArray> ForumApiService::imagine(QString url)
{
    const std::optional<QUrl> adresa = adrese_web::adresaWeb(url);
    // The token and the identity go to the forum's own server only.
    if (!adresa || !adrese_web::esteAdresaServer(*adresa, m_baseUrl))
        throw ApiMesajError(u"Adresa imaginii nu este a serverului."_s);
    net::HttpClient::Options options;
    options.connectTimeout = kConectare;
    options.receiveTimeout = kPrimire;
    options.defaultHeaders = anteteForum(authHeaders());
    const std::unique_ptr<net::HttpClient> client = std::make_unique<net::HttpClient>(std::move(options));
    net::HttpRequest request;
    // The request uses the parsed address that passed the check, not the text the caller gave.
    request.url = adresa->toString();
    request.responseType = net::ResponseType::Bytes;
    const net::HttpReply reply = co_await client->send(std::move(request));
    co_return reply.raw;
}
