/*
 * Sends each portfolio operation as a POST with a JSON body to one script, the operation being
 * named by the "action" field. One-shot calls build an ordered list of pairs and pass through
 * _post and _postCorp, which turn transport failures, unreadable replies and refusals into an
 * ApiMesajError with a text for the user. Adding a syllabus takes longer than one request may
 * last: its main request runs on the side while a loop polls the server, and the two meet in a
 * shared state. The instance handed to the screens is tied to the current session and carries its
 * county, token and user.
 */
#include "core/portofoliu/portofoliu_api_service.h"

#include "foundation/api_errors.h"
#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"
#include "core/server_config.h"
#include "core/sesiune/session_bound.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

const QString kProgramaNeadaugata = u"Programa nu a putut fi adăugată."_s;

// The first 300 characters, with "…" when there were more.
QString primele300(const QString &text)
{
    return text.size() > 300 ? text.left(300) + u"…"_s : text;
}

// Gives any reply body as text for an error message; a JSON body that is not an object is written
// back as text.
QString corpText(const net::HttpReply &reply)
{
    switch (reply.kind) {
    case net::HttpReply::BodyKind::None: return {};
    case net::HttpReply::BodyKind::Text: return reply.text;
    case net::HttpReply::BodyKind::Bytes: return QString::fromUtf8(reply.raw);
    case net::HttpReply::BodyKind::Json: break;
    }
    return json::textForm(reply.json);
}

// An absent "data" is a valid answer with nothing in it and gives an empty object. A "data" of
// another type is an error, so a caller does not mistake a malformed reply for an empty one.
QJsonObject dateObiect(const QJsonObject &raspuns)
{
    const QJsonValue data = raspuns.value(u"data"_s);
    if (json::isAbsent(data))
        return {};
    if (!data.isObject())
        throw ApiMesajError(u"Răspuns server invalid: \"data\" nu este un obiect."_s);
    return data.toObject();
}

QList<QJsonObject> dateLista(const QJsonObject &raspuns)
{
    const QJsonValue data = raspuns.value(u"data"_s);
    if (json::isAbsent(data))
        return {};
    if (!data.isArray())
        throw ApiMesajError(u"Răspuns server invalid: \"data\" nu este o listă."_s);
    QList<QJsonObject> lista;
    for (const QJsonValue &element : data.toArray()) {
        // One bad element fails the whole list, so the caller does not get a shortened list that
        // looks complete.
        if (!element.isObject())
            throw ApiMesajError(u"Răspuns server invalid: un element din \"data\" nu este un obiect."_s);
        lista.append(element.toObject());
    }
    return lista;
}

// One job's state, shared by the loop and the main request that runs beside it.
struct StareJobPrograme
{
    // At most one of this and esec is set. Both stay empty when the main request failed on the way
    // or its reply was not an object, and then the polls decide.
    std::optional<QJsonObject> rezultat;
    std::optional<QString> esec;   // the server refused the job
    // The main request is over, with or without an answer. The loop counts "necunoscut" replies
    // only from then on.
    bool terminat = false;
};

} // namespace

void AnulareJob::anuleaza() const
{
    // A second stop does nothing.
    if (m_stare->anulat)
        return;
    // The flag is set before the waiter is woken, because the waiter checks it as soon as it runs
    // again.
    m_stare->anulat = true;
    // The callback is taken out before it is called, so it runs once and a new one set during the
    // call is not overwritten.
    if (const auto trezeste = std::exchange(m_stare->trezeste, {}))
        trezeste();
}

// The identity and limits a call needs, copied so that a call outlives nothing it borrows.
struct PortofoliuApiService::Identitate
{
    QString url;
    QList<std::pair<QByteArray, QByteArray>> antete;
    milliseconds conectare;

    // The limit applies to sending and to receiving separately, with connecting timed on its own,
    // so a whole call can last longer than the limit.
    std::unique_ptr<net::HttpClient> client(milliseconds limita) const
    {
        net::HttpClient::Options options;
        options.baseUrl = url;
        options.connectTimeout = conectare;
        options.sendTimeout = limita;
        options.receiveTimeout = limita;
        options.defaultHeaders = antete;
        return std::make_unique<net::HttpClient>(std::move(options));
    }

    // The body goes as finished bytes, which keeps the field order it was written in.
    static net::HttpRequest cerere(QByteArray corp)
    {
        net::HttpRequest request;
        request.method = net::HttpRequest::Method::Post;
        request.rawBody = std::move(corp);
        request.rawContentType = "application/json";
        return request;
    }
};

// An empty county becomes "bc", and an empty token or CNP becomes no value, so _identitate has to
// test for presence alone.
PortofoliuApiService::PortofoliuApiService(QString baseUrl, QString judetCod, std::optional<QString> token,
                                           std::optional<QString> cnp, TimpiJobPrograme timpi)
    : m_baseUrl(std::move(baseUrl)), m_judet(judetCod.isEmpty() ? u"bc"_s : std::move(judetCod)),
      m_token(token && !token->isEmpty() ? std::move(token) : std::nullopt),
      m_cnp(cnp && !cnp->isEmpty() ? std::move(cnp) : std::nullopt), m_timpi(timpi)
{
}

PortofoliuApiService::~PortofoliuApiService() = default;

namespace {

// No value means the default timings of TimpiJobPrograme.
std::optional<TimpiJobPrograme> &timpiProvider()
{
    static std::optional<TimpiJobPrograme> timpi;
    return timpi;
}

SessionBound<PortofoliuApiService> &portofoliuLegat()
{
    static SessionBound<PortofoliuApiService> bound([](const UserSession *s) {
        const TimpiJobPrograme timpi = timpiProvider().value_or(TimpiJobPrograme{});
        // Without a session the empty county turns into "bc" in the constructor, and requests go
        // out with no Authorization header.
        if (!s)
            return std::make_shared<PortofoliuApiService>(server_config::baseUrl(), QString(), std::nullopt,
                                                          std::nullopt, timpi);
        // The session's user name takes the place of the CNP and ends up in the X-Cnp header.
        return std::make_shared<PortofoliuApiService>(server_config::baseUrl(), s->judetCod, s->token, s->utilizator,
                                                      timpi);
    });
    return bound;
}

} // namespace

std::shared_ptr<PortofoliuApiService> portofoliuApiProvider()
{
    return portofoliuLegat().get();
}

void setTimpiPortofoliuPentruTeste(std::optional<TimpiJobPrograme> timpi)
{
    // The new timings are stored before the reset, because the service already built keeps the old
    // ones and the next one reads them from here.
    timpiProvider() = timpi;
    portofoliuLegat().reset();
}

PortofoliuApiService::Identitate PortofoliuApiService::_identitate() const
{
    // The headers differ when something is missing: X-Cnp is still sent, but empty, while
    // Authorization is left out.
    Identitate identitate{m_baseUrl + QString::fromUtf16(kScript),
                          {{"Content-Type", "application/json"},
                           {"X-Cnp", m_cnp ? m_cnp->toUtf8() : QByteArray("")},
                           {"X-Judet", m_judet.toUtf8()}},
                          m_timpi.conectare};
    if (m_token)
        identitate.antete.append({"Authorization", "Bearer " + m_token->toUtf8()});
    return identitate;
}

// ---- failure texts

QString PortofoliuApiService::textRaspunsInvalid(const net::HttpReply &reply)
{
    return u"Răspuns server invalid (NU e JSON). Cod HTTP: "_s + QString::number(reply.status)
        + u". Primele caractere: "_s + primele300(corpText(reply))
        + u". Cauze posibile: PHP NU e actualizat pe server / eroare fatală PHP / endpoint inexistent."_s;
}

QString PortofoliuApiService::textEsec(const net::TransportError &error)
{
    using Kind = net::TransportError::Kind;
    // What the server said comes before what the transport says: first its "message", then the
    // status of an object without one, then the start of a text reply. Any other body falls
    // through to the texts by kind below.
    if (const auto &reply = error.reply()) {
        if (reply->isObject()) {
            const QJsonValue message = reply->object().value(u"message"_s);
            if (!json::isAbsent(message))
                return json::textForm(message);
            return u"Eroare server ("_s + QString::number(reply->status) + u") ["_s + error.kindWord() + u"]"_s;
        }
        if (reply->kind == net::HttpReply::BodyKind::Text)
            return u"Eroare HTTP "_s + QString::number(reply->status) + u": "_s + primele300(reply->text);
    }
    switch (error.kind()) {
    case Kind::ConnectionTimeout: return u"Connexiune eșuată (timeout). Verifică internet."_s;
    case Kind::SendTimeout: return u"Trimitere eșuată (timeout). Fișier prea mare sau conexiune slabă."_s;
    case Kind::ReceiveTimeout:
        return u"Răspuns server întârziat. Serverul procesează încă (AI cu PDF poate dura 2-3 min). Reîncearcă."_s;
    case Kind::ConnectionError: return u"Conexiune întreruptă cu serverul."_s;
    default: break;
    }
    // The cause is more precise than the word for the kind, so it is used when there is one.
    return u"Eroare rețea: "_s + (error.cause().isEmpty() ? error.kindWord() : error.cause());
}

// ---- the request

QCoro::Task<QJsonObject> PortofoliuApiService::_post(Perechi corp, std::optional<milliseconds> limita)
{
    // The pairs are written out in the order given, which a QJsonObject would replace with key
    // order.
    co_return co_await _postCorp(json::obiectOrdonat(corp), limita);
}

QCoro::Task<QJsonObject> PortofoliuApiService::_postCorp(QByteArray corp, std::optional<milliseconds> limita)
{
    // Closed when the call ends, whichever way.
    const std::unique_ptr<net::HttpClient> client = _identitate().client(limita.value_or(m_timpi.implicit));
    net::HttpReply reply;
    // Transport failures change type here, so callers of one-shot operations meet them as
    // ApiMesajError, with the text ready to show.
    try {
        reply = co_await client->send(Identitate::cerere(std::move(corp)));
    } catch (const net::TransportError &error) {
        throw ApiMesajError(textEsec(error));
    }
    // Reached when the exchange worked but the body is not a JSON object, for example an HTML
    // page.
    if (!reply.isObject())
        throw ApiMesajError(textRaspunsInvalid(reply));
    const QJsonObject raspuns = reply.object();
    const QJsonValue success = raspuns.value(u"success"_s);
    // Only a JSON true is success; a 1, a "true" in quotes or a missing field is a refusal,
    // reported with the server's message if it has one.
    if (!(success.isBool() && success.toBool())) {
        const QJsonValue message = raspuns.value(u"message"_s);
        throw ApiMesajError(json::isAbsent(message) ? u"Eroare server"_s : json::textForm(message));
    }
    co_return raspuns;
}

// ---- one-shot operations

QCoro::Task<QList<QJsonObject>> PortofoliuApiService::docsList()
{
    Perechi corp{{u"action"_s, u"docs_list"_s}, {u"include_sterse"_s, false}};
    co_return dateLista(co_await _post(std::move(corp)));
}

QCoro::Task<QList<QJsonObject>> PortofoliuApiService::templatesList()
{
    Perechi corp{{u"action"_s, u"templates_list"_s}};
    co_return dateLista(co_await _post(std::move(corp)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::templateGet(QString tipDocument)
{
    Perechi corp{{u"action"_s, u"template_get"_s}, {u"tip_document"_s, tipDocument}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::portofoliuStadiu()
{
    Perechi corp{{u"action"_s, u"portofoliu_stadiu"_s}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::portofoliuStadiuPdf()
{
    Perechi corp{{u"action"_s, u"portofoliu_stadiu_pdf"_s}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::docUpload(QString tip, QString titlu, std::optional<QString> descriere,
                                                         QString fisierBase64, QString mime, QString nrInregistrare,
                                                         QString dataInregistrare)
{
    // The optional description, number and date are left out of the body when they are not given,
    // rather than sent empty.
    Perechi corp{{u"action"_s, u"doc_upload"_s}, {u"tip"_s, tip}, {u"titlu"_s, titlu}};
    if (descriere)
        corp.append({u"descriere"_s, *descriere});
    corp.append({u"fisier_base64"_s, fisierBase64});
    corp.append({u"mime"_s, mime});
    if (!nrInregistrare.isEmpty())
        corp.append({u"nr_inregistrare"_s, nrInregistrare});
    if (!dataInregistrare.isEmpty())
        corp.append({u"data_inregistrare"_s, dataInregistrare});
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::docUpdateMeta(int idDoc, QString nrInregistrare,
                                                             QString dataInregistrare)
{
    // Both registration fields are sent even when empty, unlike in docUpload, so an empty value
    // reaches the server as such.
    Perechi corp{{u"action"_s, u"portofoliu_doc_update_meta"_s},
                 {u"id_doc"_s, idDoc},
                 {u"nr_inregistrare"_s, nrInregistrare},
                 {u"data_inregistrare"_s, dataInregistrare}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<> PortofoliuApiService::docDelete(int idDoc)
{
    Perechi corp{{u"action"_s, u"doc_delete"_s}, {u"id_doc"_s, idDoc}};
    // The reply's data is not used, but a refusal still throws from _post.
    co_await _post(std::move(corp));
}

QCoro::Task<QJsonObject> PortofoliuApiService::opisGenereaza()
{
    Perechi corp{{u"action"_s, u"portofoliu_opis_genereaza"_s}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

// Picks the time limit for generating a document: 300 seconds for the listed types and for
// requests that carry a file, 180 for the rest.
std::chrono::seconds PortofoliuApiService::timeoutDocument(const QString &tipDocument,
                                                           const QJsonObject &campuriSpecifice)
{
    static const QStringList lungi{u"proiect_lectie"_s, u"planificare_calendaristica"_s, u"plan_absenteism"_s,
                                   u"plan_consiliere_abandon"_s, u"centralizator_examene"_s};
    if (lungi.contains(tipDocument))
        return std::chrono::seconds(300);
    // A file counts when a field ending in "_base64" has more than 1000 characters of text; an
    // empty or very short one, up to 1000, leaves the shorter limit.
    for (auto it = campuriSpecifice.begin(); it != campuriSpecifice.end(); ++it)
        if (it.key().endsWith(u"_base64"_s) && json::textForm(it.value()).size() > 1000)
            return std::chrono::seconds(300);
    return std::chrono::seconds(180);
}

QCoro::Task<QJsonObject> PortofoliuApiService::documentGenereaza(CerereDocument c)
{
    // The order of the appends is the order of the fields in the body. Optional values that are
    // not set are omitted, not sent as null.
    Perechi corp{{u"action"_s, u"document_genereaza"_s}, {u"tip_document"_s, c.tipDocument}};
    if (c.cnpElev)
        corp.append({u"cnp_elev"_s, *c.cnpElev});
    if (c.idEleviSiiir)
        corp.append({u"id_elevi_siiir"_s, *c.idEleviSiiir});
    corp.append({u"nume_elev"_s, c.numeElev});
    corp.append({u"clasa"_s, c.clasa});
    if (c.numarClasa)
        corp.append({u"numar_clasa"_s, *c.numarClasa});
    corp.append({u"anul_scolar"_s, c.anulScolar});
    corp.append({u"judet_cod_elev"_s, c.judetCodElev});
    corp.append({u"id_unit_sc_elev"_s, c.idUnitScElev});
    if (c.idDisciplina)
        corp.append({u"id_disciplina"_s, *c.idDisciplina});
    if (c.disciplina)
        corp.append({u"disciplina"_s, *c.disciplina});
    corp.append({u"perioada"_s, c.perioada});
    // A null holds the place of the type's own fields in the order; the ordered object replaces it
    // when the body is written below.
    corp.append({u"campuri_specifice"_s, QJsonValue()});
    if (c.contextExtra)
        corp.append({u"context_extra"_s, *c.contextExtra});
    // The type's own fields go out in their stated order, which QJsonObject would sort.
    JsonOrdonat campuri = JsonOrdonat::inOrdinea(c.campuriSpecifice, c.ordineCampuri);
    // Nested objects get their own order too. A key that is missing from the fields, or whose
    // value is not an object, is skipped, so the order list may name more than the form holds.
    for (const auto &[cheie, ordine] : std::as_const(c.ordineInterioara))
        if (c.campuriSpecifice.value(cheie).isObject())
            campuri.set(cheie, JsonOrdonat::inOrdinea(c.campuriSpecifice.value(cheie).toObject(), ordine));
    JsonOrdonat scris = JsonOrdonat::obiect();
    // Copies the pairs over and swaps the null placeholder for the ordered fields.
    for (const auto &[cheie, valoare] : std::as_const(corp))
        scris.set(cheie, cheie == u"campuri_specifice" ? campuri : JsonOrdonat(valoare));
    const milliseconds limita = timeoutDocument(c.tipDocument, c.campuriSpecifice);
    // Goes straight to _postCorp because _post takes plain JSON values, in which the ordered
    // fields would be sorted again.
    co_return dateObiect(co_await _postCorp(scris.scrie(), limita));
}

QCoro::Task<QJsonObject> PortofoliuApiService::saptamaniGet(int idUnitSc, QString anScolar)
{
    Perechi corp{{u"action"_s, u"saptamani_get"_s}, {u"id_unit_sc"_s, idUnitSc}, {u"an_scolar"_s, anScolar}};
    co_return dateObiect(co_await _post(std::move(corp)));
}

QCoro::Task<> PortofoliuApiService::saptamaniSet(int idUnitSc, QString anScolar, QJsonObject date)
{
    Perechi corp{{u"action"_s, u"saptamani_set"_s}, {u"id_unit_sc"_s, idUnitSc}, {u"an_scolar"_s, anScolar}};
    // Merges the caller's keys into the body. A key already there, such as "an_scolar", is
    // overwritten in place, a new one is appended, and "action", being the first pair, is left
    // alone so that the data cannot change the operation.
    for (auto it = date.begin(); it != date.end(); ++it) {
        const auto same = std::find_if(corp.begin(), corp.end(), [&](const auto &p) { return p.first == it.key(); });
        if (same != corp.end() && same != corp.begin())
            same->second = it.value();
        else if (same == corp.end())
            corp.append({it.key(), it.value()});
    }
    co_await _post(std::move(corp));
}

QCoro::Task<QJsonObject> PortofoliuApiService::programeCauta(QString clasa, QString disciplina)
{
    Perechi corp{{u"action"_s, u"programe_cauta"_s}, {u"clasa"_s, clasa}, {u"disciplina"_s, disciplina}};
    // A limit of its own replaces the default one of the other short calls.
    co_return dateObiect(co_await _post(std::move(corp), std::chrono::seconds(180)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::programePdf(int id)
{
    Perechi corp{{u"action"_s, u"programe_pdf"_s}, {u"id"_s, id}};
    co_return dateObiect(co_await _post(std::move(corp), std::chrono::seconds(120)));
}

QCoro::Task<QJsonObject> PortofoliuApiService::programeAdauga(QString idCatalog, QString clasa, Pas pas,
                                                              AnulareJob anulare)
{
    Perechi corp{{u"action"_s, u"programe_adauga"_s}, {u"id_catalog"_s, idCatalog}, {u"clasa"_s, clasa}};
    // Both ways of adding a syllabus share the same job; they differ in the action and in what
    // they send.
    co_return co_await _programeLung(std::move(corp), std::move(pas), std::move(anulare));
}

QCoro::Task<QJsonObject> PortofoliuApiService::programeIncarca(QString base64, QString clasa, QString nume, Pas pas,
                                                               AnulareJob anulare)
{
    Perechi corp{{u"action"_s, u"programe_incarca"_s},
                 {u"base64"_s, std::move(base64)},
                 {u"nume"_s, nume},
                 {u"clasa"_s, clasa}};
    co_return co_await _programeLung(std::move(corp), std::move(pas), std::move(anulare));
}

QCoro::Task<QJsonObject> PortofoliuApiService::trimiteContact(QString nume, QString prenume, QString scoala,
                                                              QString email, QString mesaj,
                                                              std::optional<QString> atasamentNume,
                                                              std::optional<QString> atasamentBase64)
{
    Perechi corp{{u"action"_s, u"trimite_contact"_s}, {u"nume"_s, nume},   {u"prenume"_s, prenume},
                 {u"scoala"_s, scoala},                {u"email"_s, email}, {u"mesaj"_s, mesaj}};
    // The attachment goes out only with both its name and its content; one without the other is
    // dropped and the message is sent alone.
    if (atasamentNume && atasamentBase64) {
        corp.append({u"atasament_nume"_s, *atasamentNume});
        corp.append({u"atasament_base64"_s, *atasamentBase64});
    }
    // Gives the whole reply, not its "data" as the other operations do.
    co_return co_await _post(std::move(corp));
}

// ---- the long job

namespace {

// The main request of a job: nobody waits for it; it only writes the job's state.
QCoro::Task<> cerereaPrincipalaPrograme(std::unique_ptr<net::HttpClient> client, net::HttpRequest request,
                                        std::shared_ptr<StareJobPrograme> stare)
{
    // The client, the request and the state belong to this coroutine, so it can run on after the
    // loop, and even the service, is gone.
    try {
        const net::HttpReply reply = co_await client->send(std::move(request));
        if (reply.isObject()) {
            const QJsonObject raspuns = reply.object();
            const QJsonValue success = raspuns.value(u"success"_s);
            if (success.isBool() && success.toBool()) {
                // A success whose "data" is not an object still counts as a result, as an empty
                // object. A reply that is no object at all sets nothing and leaves the outcome to
                // the polls.
                stare->rezultat = raspuns.value(u"data"_s).toObject();
            } else {
                const QJsonValue message = raspuns.value(u"message"_s);
                stare->esec = json::isAbsent(message) ? kProgramaNeadaugata : json::textForm(message);
            }
        }
    } catch (...) {
        // The polls carry on: the server may still finish the job it was given.
    }
    // Set last and on every path, a failed request included, so that a reader who sees it finds
    // the result or refusal already written.
    stare->terminat = true;
}

// Waits, or less when the job is stopped meanwhile.
QCoro::Task<> asteaptaJobPrograme(milliseconds cat, const AnulareJob &anulare,
                                  std::function<void(std::function<void()>)> laAnulare)
{
    // A job stopped before the wait began does not wait at all. The reference to anulare must
    // outlive this coroutine, which holds because _programeLung awaits it and keeps its own copy.
    if (anulare.anulat())
        co_return;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // Stopping the job restarts the timer at zero, so the wait ends on the next turn of the event
    // loop rather than inside the call that stopped it. The QPointer makes the callback harmless
    // if the timer is already gone.
    laAnulare([t = QPointer<QTimer>(timer.get())] {
        if (t)
            t->start(0);
    });
    timer->start(cat);
    co_await qCoro(*timer).waitForTimeout();
    // The callback is removed once the wait is over, so a later stop does not reach for a finished
    // timer.
    laAnulare({});
}

} // namespace

QCoro::Task<QJsonObject> PortofoliuApiService::_programeLung(Perechi corp, Pas pas, AnulareJob anulare)
{
    // The time in microseconds, after a "p", is the job's reference. The main request and the
    // polls carry the same one, which is how a poll finds the job.
    const auto acum = std::chrono::system_clock::now().time_since_epoch();
    const QString referinta =
        u"p"_s + QString::number(std::chrono::duration_cast<std::chrono::microseconds>(acum).count());
    auto stare = std::make_shared<StareJobPrograme>();
    // Captures the shared stop state itself, so the callback can be set as long as the job runs.
    // There is room for one callback, and an empty function clears it.
    const auto laAnulare = [st = anulare.m_stare](std::function<void()> trezeste) {
        st->trezeste = std::move(trezeste);
    };

    corp.append({u"ref"_s, referinta});
    // Started, not awaited: it goes on by itself when the job ends first.
    cerereaPrincipalaPrograme(_identitate().client(m_timpi.limitaCerere), Identitate::cerere(json::obiectOrdonat(corp)),
                              stare);

    // One deadline for the whole job, checked before each round; a wait or poll already begun is
    // allowed to finish.
    const QDeadlineTimer termen(m_timpi.termen);
    int necunoscute = 0;
    bool primul = true;
    while (!termen.hasExpired()) {
        // The first wait has its own length, the later ones share another.
        co_await asteaptaJobPrograme(primul ? m_timpi.primaAsteptare : m_timpi.asteptare, anulare, laAnulare);
        primul = false;
        // Tested before the result, so a stopped job ends as stopped even if its answer arrived
        // during the same wait.
        if (anulare.anulat())
            throw JobAnulat();
        // The main request's answer comes first, and once it is there no further poll is sent.
        if (stare->rezultat)
            co_return *stare->rezultat;
        if (stare->esec)
            throw ApiMesajError(*stare->esec);

        QJsonObject data;
        // A failed poll costs one round and not the job. The try covers the poll alone, so the
        // errors thrown further down for the job itself are not swallowed.
        try {
            Perechi sondaj{{u"action"_s, u"programe_stare"_s}, {u"ref"_s, referinta}};
            data = dateObiect(co_await _post(std::move(sondaj)));
        } catch (const std::exception &) {
            if (anulare.anulat())
                throw JobAnulat();
            continue;
        }
        // The poll took time as well, so a stop made during it is seen before its reply is acted
        // on or a step is reported.
        if (anulare.anulat())
            throw JobAnulat();
        const QString stareJob = json::textForm(data.value(u"stare"_s));
        if (stareJob == u"gata"_s) {
            // A "gata" without a syllabus object is not taken as the end: the loop goes on, and
            // the main reply can still bring it.
            const QJsonValue programa = data.value(u"programa"_s);
            // Only the main reply tells whether the syllabus misses the class; the poll's word
            // on it is not read.
            if (programa.isObject())
                co_return QJsonObject{{u"programa"_s, programa}, {u"acopera_clasa"_s, true}};
        } else if (stareJob == u"eroare"_s) {
            // The server says that the job failed; an empty reason is replaced with a general
            // text.
            const QString mesaj = json::textForm(data.value(u"mesaj"_s));
            throw ApiMesajError(mesaj.isEmpty() ? u"Programa nu a putut fi adăugată. Reîncearcă."_s : mesaj);
        } else if (stareJob == u"in_lucru"_s) {
            // Progress is passed on only when there is a text and the caller gave a function to
            // receive it.
            const QString text = json::textForm(data.value(u"pas"_s));
            if (!text.isEmpty() && pas)
                pas(text);
        } else if (stareJob == u"necunoscut"_s && stare->terminat && ++necunoscute >= 3) {
            // The third "necunoscut" after the main request ended gives up before the deadline.
            // The count is not reset by other replies, so the three need not follow one another.
            break;
        }
    }
    // The main reply may have arrived during the last poll, after the loop last looked, so the
    // state is read once more before the job is reported as too slow.
    if (stare->rezultat)
        co_return *stare->rezultat;
    if (stare->esec)
        throw ApiMesajError(*stare->esec);
    throw ApiMesajError(u"Adăugarea programei durează neobișnuit de mult. Reîncearcă peste câteva minute."_s);
}
