/*
 * Sends the teacher-side requests of the school catalogue and turns the replies into typed lists,
 * JSON objects or a text to show. Requests leave by two routes: _endpoint uses the application's
 * shared client with an "action" in the query, while _scriptCall builds a separate client for each
 * call to a named PHP script. The readers in cadre_raspuns then judge the reply, and the one a
 * method picks decides whether an unclear "success" means an empty result, a done write or an
 * error. County, token and CNP are set at construction and not changed by the methods here, so
 * calls do not depend on an earlier call.
 */
#include "core/cadre/cadre_api_provider.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/session_bound.h"
#include "platform/net/http_client.h"

#include <QSet>

using namespace Qt::StringLiterals;
using net::HttpReply;

namespace {

using Q = QList<std::pair<QString, QString>>;

// Last fallback for a refusal that brings no usable "message" of its own.
const QString kEroare = u"Eroare"_s;

// QString::number ignores the locale, so an id such as 12345 goes into the query as plain digits
// without group separators.
QString n(int value)
{
    return QString::number(value);
}

// Keeps the key in the body with a null when there is no value. Query builders such as _clasaQuery
// do the opposite and leave the key out.
QJsonValue opt(const std::optional<int> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The numbers must match the values of the Metoda enum, since callers cast it to int. An unlisted
// value falls to Get, so a new or reordered enumerator would change the verb without a compile
// error.
net::HttpRequest::Method metodaNet(int metoda)
{
    switch (metoda) {
    case 1: return net::HttpRequest::Method::Post;
    case 2: return net::HttpRequest::Method::Put;
    case 3: return net::HttpRequest::Method::Delete;
    default: return net::HttpRequest::Method::Get;
    }
}

// The body of a write whose "success" is not read: only a "success": false is taken as
// the server's refusal, so a write the server made is never shown as failed.
QJsonObject scriereNerefuzata(const HttpReply &reply)
{
    const QJsonObject body = cadre_raspuns::obiect(reply);
    // A missing "success", or one such as 0 or "false", passes here: refuzat reacts to the boolean
    // false alone.
    if (cadre_raspuns::refuzat(body))
        throw ApiMesajError(cadre_raspuns::mesajSau(body, kEroare));
    return body;
}

} // namespace

// ---- reading ways

namespace cadre_raspuns {

// Gate for the other readers: an array, plain text or an empty body throws ApiRaspunsInvalid, so
// code after it can look up keys without checking the kind of body again.
QJsonObject obiect(const HttpReply &reply)
{
    if (!reply.isObject())
        throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
    return reply.object();
}

// Separates two cases: an absent "data" is a valid reply with nothing to tell and gives an empty
// object, while a "data" of another kind, such as a list, is malformed and throws.
QJsonObject date(const QJsonObject &body)
{
    const QJsonValue data = body.value(u"data"_s);
    if (json::isAbsent(data))
        return {};
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    return data.toObject();
}

QList<QJsonObject> listaDin(const QJsonObject &data, const QString &cheie)
{
    return json::objects(data.value(cheie), cheie);
}

// Not the opposite of refuzat. For {"success": 1} or a body without the key both return false, so
// the choice of test decides whether an unclear reply counts as failed (this one) or as done
// (refuzat).
bool succes(const QJsonObject &body)
{
    const QJsonValue success = body.value(u"success"_s);
    return success.isBool() && success.toBool();
}

// Used for writes whose reply may say little: only an explicit boolean false counts as the
// server's no.
bool refuzat(const QJsonObject &body)
{
    const QJsonValue success = body.value(u"success"_s);
    return success.isBool() && !success.toBool();
}

// nullopt means the server did not report success; an empty object means it did but sent no
// "data". A caller that uses value_or with an empty object gives up that difference.
std::optional<QJsonObject> lenient(const HttpReply &reply)
{
    const QJsonObject body = obiect(reply);
    if (!succes(body))
        return std::nullopt;
    return date(body);
}

// A reply without "success": true becomes an empty list, so a refused read looks like "no rows" to
// the caller and its message is not passed on.
QList<QJsonObject> lenientLista(const HttpReply &reply, const QString &cheie)
{
    const QJsonObject body = obiect(reply);
    if (!succes(body))
        return {};
    // A reply that says it succeeded but brings no "data" is malformed, not an empty list.
    const QJsonValue data = body.value(u"data"_s);
    // date() would not do here, as it accepts an absent "data" and would let such a reply through
    // as an empty object.
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    return listaDin(data.toObject(), cheie);
}

QString mesajSau(const QJsonObject &body, const QString &implicit)
{
    return json::optionalText(body, u"message").value_or(implicit);
}

// Returns the whole body rather than its "data", because some callers need the "message" beside
// it: changePassword shows that text, while getProfile passes the result on to date().
QJsonObject strict(const HttpReply &reply, const QString &textFix)
{
    const QJsonObject body = obiect(reply);
    if (succes(body))
        return body;
    throw ApiMesajError(mesajSau(body, textFix));
}

// The kind is tested before strict() so that a non-object reply gives ApiMesajError with a text to
// show; strict() alone would throw ApiRaspunsInvalid for it.
QJsonObject script(const HttpReply &reply)
{
    if (!reply.isObject())
        throw ApiMesajError(kEroare);
    return strict(reply, kEroare);
}

// For callers that judge the reply themselves: "success" is not looked at. No body, or text of
// blanks only, gives an empty object; other non-object content still throws.
QJsonObject raw(const HttpReply &reply)
{
    if (reply.kind == HttpReply::BodyKind::None
        || (reply.kind == HttpReply::BodyKind::Text && reply.text.trimmed().isEmpty()))
        return {};
    return obiect(reply);
}

} // namespace cadre_raspuns

using namespace cadre_raspuns;

// ---- construction and requests

CadreApiService::CadreApiService(QString judet, std::optional<QString> token, std::optional<QString> cnp)
    : m_judet(judet.isEmpty() ? u"bc"_s : std::move(judet)),
      m_token(token && !token->isEmpty() ? std::move(token) : std::nullopt),
      m_cnp(cnp && !cnp->isEmpty() ? std::move(cnp) : std::nullopt)
{
}

// The returned pointer should be held until the tasks started on it finish: the methods are member
// coroutines, which keep a plain this and read the county and token after the call has been made.
std::shared_ptr<CadreApiService> cadreApiProvider()
{
    static SessionBound<CadreApiService> bound([](const UserSession *s) {
        // Without a session the service still works, for county "bc" and with neither token nor
        // CNP, so its requests go out without the Authorization and X-Cnp headers.
        if (!s)
            return std::make_shared<CadreApiService>(u"bc"_s, std::nullopt, std::nullopt);
        // The session's user name takes the CNP's place and is what _separateClient sends as
        // X-Cnp.
        return std::make_shared<CadreApiService>(s->judetCod, s->token, s->utilizator);
    });
    return bound.get();
}

// The pairs become text at once, because a QJsonObject sorts its keys and would lose the order in
// which they were put in. From here on the body no longer depends on the caller's list.
CadreApiService::Corp::Corp(const Perechi &perechi) : ordonat(json::obiectOrdonat(perechi)) {}

// Without a body the request stays untouched, which differs from sending an empty object.
void CadreApiService::_puneCorp(net::HttpRequest &request, const std::optional<Corp> &body)
{
    if (!body)
        return;
    // A plain object goes through the client's JSON field. Ordered pairs are already text, so they
    // go as raw bytes and need their content type stated beside them.
    if (body->obiect) {
        request.json = QJsonValue(*body->obiect);
    } else {
        request.rawBody = body->ordonat;
        request.rawContentType = "application/json";
    }
}

// Parameters are taken by value because the coroutine suspends while the request is under way;
// references could outlive the caller's variables.
QCoro::Task<HttpReply> CadreApiService::_endpoint(Metoda metoda, QString action, Q query,
                                                   std::optional<Corp> body)
{
    net::HttpRequest request;
    request.method = metodaNet(static_cast<int>(metoda));
    request.query.set({u"action"_s, std::move(action)});
    request.query.set({u"judet"_s, m_judet});
    for (auto &[key, value] : query)
        request.query.set({key, value});
    _puneCorp(request, body);
    co_return co_await ApiService::instance().activeDio().send(std::move(request));
}

// A name with a leading slash is taken from the server's root, any other from the teachers' script
// folder. So "observatii.php" becomes the base address plus /cataloage/api_cadre/observatii.php,
// while getCondicaOrar passes a full path to reach another folder.
QString CadreApiService::_scriptUrl(const QString &script) const
{
    if (script.startsWith(u'/'))
        return ApiService::instance().baseUrl() + script;
    return ApiService::instance().baseUrl() + u"/cataloage/api_cadre/"_s + script;
}

// Identity travels in the headers of this client, built from the members at the moment of the
// call.
std::unique_ptr<net::HttpClient> CadreApiService::_separateClient() const
{
    net::HttpClient::Options options;
    // At most 15 seconds to connect and 30 seconds to receive.
    options.connectTimeout = std::chrono::milliseconds(15000);
    options.receiveTimeout = std::chrono::milliseconds(30000);
    using Header = std::pair<QByteArray, QByteArray>;
    options.defaultHeaders.append(Header("Content-Type", "application/json"));
    options.defaultHeaders.append(Header("X-Judet", m_judet.toUtf8()));
    // The constructor turned empty values into nullopt, so a header is either sent with content or
    // not sent; an empty "Bearer " does not occur.
    if (m_cnp)
        options.defaultHeaders.append(Header("X-Cnp", m_cnp->toUtf8()));
    if (m_token)
        options.defaultHeaders.append(Header("Authorization", "Bearer " + m_token->toUtf8()));
    return std::make_unique<net::HttpClient>(std::move(options));
}

// A statusSub of 0 keeps the client's usual rule for which HTTP statuses fail. A positive value
// accepts every status below it, which lets the caller read the body of an error reply.
QCoro::Task<HttpReply> CadreApiService::_scriptCall(QString script, Metoda metoda, Q query,
                                                     std::optional<Corp> body, int statusSub)
{
    net::HttpRequest request;
    request.method = metodaNet(static_cast<int>(metoda));
    request.url = _scriptUrl(script);
    for (auto &[key, value] : query)
        request.query.set({key, value});
    _puneCorp(request, body);
    // With 600, a 403 or a 500 comes back as an ordinary reply instead of an exception, so its
    // "message" can be shown.
    if (statusSub > 0)
        request.statusRule = net::status::below(statusSub);
    // Held in the coroutine's frame, so the client outlives the suspended send and is destroyed
    // once the reply is in or the send has thrown.
    const std::unique_ptr<net::HttpClient> client = _separateClient();
    co_return co_await client->send(std::move(request));
}

// _scriptCall for scripts that explain a refusal in the body of an HTTP error. Transport errors
// come out as ApiMesajError with that explanation; other exceptions pass through unchanged.
QCoro::Task<HttpReply> CadreApiService::_scriptGv(QString script, Metoda metoda, Q query,
                                                   std::optional<Corp> body)
{
    try {
        // The call is awaited inside the try on purpose: handing the task back without awaiting it
        // would let its exception surface outside this handler.
        co_return co_await _scriptCall(std::move(script), metoda, std::move(query), std::move(body));
    } catch (const net::TransportError &error) {
        throw ApiMesajError(_gvMesaj(error));
    }
}

// Picks the most telling text available: the server's message with the reasons for rejected items,
// then the message alone, then the transport's own text, then a fixed one. With message "Refuzat"
// and reasons A, B, A the result is "Refuzat: A, B".
QString CadreApiService::_gvMesaj(const net::TransportError &error)
{
    const auto &reply = error.reply();
    // The error may come without a reply, for instance when no connection was made, so the reply
    // is tested before its body is read.
    if (reply && reply->isObject()) {
        const QJsonObject body = reply->object();
        const QJsonValue message = body.value(u"message"_s);
        // The reasons are only an addition to a message; without one, "respinse" is not looked at
        // and the transport's text is used.
        if (!json::isAbsent(message)) {
            const QString text = json::textForm(message);
            const QJsonValue data = body.value(u"data"_s);
            // "data" may be missing or a list on an error. The default value used then is no
            // array, so the test below simply skips the reasons.
            const QJsonValue respinse = data.isObject() ? data.toObject().value(u"respinse"_s) : QJsonValue();
            if (respinse.isArray() && !respinse.toArray().isEmpty()) {
                QStringList motive;
                for (const QJsonValue &item : respinse.toArray()) {
                    // Entries that are not objects and reasons without text are passed over, and a
                    // reason shared by several entries is named once, where it first occurs.
                    const QString motiv = item.isObject() ? json::textForm(item.toObject().value(u"motiv"_s)) : QString();
                    if (!motiv.isEmpty() && !motive.contains(motiv))
                        motive.append(motiv);
                }
                return text + u": "_s + motive.join(u", "_s);
            }
            return text;
        }
    }
    return error.message().isEmpty() ? u"Eroare de rețea"_s : error.message();
}

// Writes into the list it is given, for forms that may already hold these keys; _judetToken builds
// a separate list for bodies put together here.
void CadreApiService::_cuJudetToken(Perechi &date) const
{
    json::puneOrdonat(date, u"judet"_s, m_judet);
    if (m_token)
        json::puneOrdonat(date, u"token"_s, *m_token);
}

// Callers append this to a body, and append does not look for an existing key, so that body must
// not already hold "judet" or "token".
json::PerechiOrdonate CadreApiService::_judetToken() const
{
    json::PerechiOrdonate perechi{{u"judet"_s, m_judet}};
    if (m_token)
        perechi.append({u"token"_s, *m_token});
    return perechi;
}

// ---- teachers' endpoint: lists

QCoro::Task<QList<Subject>> CadreApiService::getSubjects()
{
    co_return citesteLista<Subject>(lenientLista(co_await _endpoint(Metoda::Get, u"subjects"_s, {}), u"subjects"_s));
}

QCoro::Task<QList<GradeValue>> CadreApiService::getGradeValues()
{
    co_return citesteLista<GradeValue>(
        lenientLista(co_await _endpoint(Metoda::Get, u"grade_values"_s, {}), u"grade_values"_s));
}

QCoro::Task<QList<Student>> CadreApiService::getStudents(int anull, int idUnitSc, int judetId, int numarClasa)
{
    Q query{{u"anull"_s, n(anull)}, {u"id_unit_sc"_s, n(idUnitSc)}, {u"judet_id"_s, n(judetId)},
            {u"numar_clasa"_s, n(numarClasa)}};
    co_return citesteLista<Student>(
        lenientLista(co_await _endpoint(Metoda::Get, u"students"_s, std::move(query)), u"students"_s));
}

// A missing part of the class is sent as 0 here, whereas the exam requests made with _clasaQuery
// leave it out.
QCoro::Task<QList<Student>> CadreApiService::getStudents(ClassRoom clasa)
{
    co_return co_await getStudents(clasa.anull.value_or(0), clasa.id_unit_sc.value_or(0), clasa.judet.value_or(0),
                                   clasa.numar_clasa.value_or(0));
}

QCoro::Task<QList<Grade>> CadreApiService::getGrades(int idElev)
{
    Q query{{u"id_elevi_siiir"_s, n(idElev)}};
    co_return citesteLista<Grade>(lenientLista(co_await _endpoint(Metoda::Get, u"grades"_s, std::move(query)),
                                               u"grades"_s));
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getDiscipline()
{
    co_return lenientLista(co_await _endpoint(Metoda::Get, u"discipline"_s, {}), u"discipline"_s);
}

// Does not look at "success": what counts is that "data" is there. A reply without it throws, so a
// failed fetch is not mistaken for a teacher with no classes.
QCoro::Task<QList<ClassRoom>> CadreApiService::getClasses(bool cuGrupe)
{
    const QJsonObject body = obiect(co_await _endpoint(Metoda::Get, u"classes"_s, {}));
    if (!body.value(u"data"_s).isObject())
        throw ApiRaspunsInvalid(u"răspuns fără \"data\""_s);
    QList<ClassRoom> clase = citesteLista<ClassRoom>(listaDin(date(body), u"classes"_s));
    // Work groups share the list with the classes and are told apart by a negative number. With
    // cuGrupe false, -12 is dropped while 9 stays; a missing number counts as 0 and stays too.
    if (!cuGrupe)
        clase.removeIf([](const ClassRoom &c) { return c.numar_clasa.value_or(0) < 0; });
    co_return clase;
}

QCoro::Task<AbsenteSumar> CadreApiService::getAbsences(int idElev)
{
    Q query{{u"id_elevi_siiir"_s, n(idElev)}};
    const QJsonObject body = obiect(co_await _endpoint(Metoda::Get, u"absences"_s, std::move(query)));
    AbsenteSumar sumar;
    // Without "success": true the caller gets the summary in its default state and no error, in
    // the same spirit as lenientLista.
    if (!succes(body))
        co_return sumar;
    if (!body.value(u"data"_s).isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    const QJsonObject data = body.value(u"data"_s).toObject();
    sumar.absences = citesteLista<Absence>(listaDin(data, u"absences"_s));
    // The totals keep the JSON form the server used, number or text; only an absent one is
    // replaced by 0.
    const auto sau0 = [&data](const QString &key) {
        return json::isAbsent(data.value(key)) ? QJsonValue(0) : data.value(key);
    };
    sumar.total = sau0(u"total"_s);
    sumar.motivate = sau0(u"motivate"_s);
    sumar.nemotivate = sau0(u"nemotivate"_s);
    const QJsonValue oricand = data.value(u"intro_absent_oricand"_s);
    // Only the number 1 switches this on. A true or a "1" in text leaves it off, since isDouble
    // accepts numbers alone.
    sumar.intro_absent_oricand = oricand.isDouble() && oricand.toDouble() == 1.0;
    co_return sumar;
}

QCoro::Task<QJsonObject> CadreApiService::getStudentAllGrades(int idElev)
{
    Q query{{u"id_elevi_siiir"_s, n(idElev)}};
    // A refusal and a success without "data" both end as an empty object here.
    co_return lenient(co_await _endpoint(Metoda::Get, u"student_all_grades"_s, std::move(query))).value_or(QJsonObject{});
}

// Unlike getStudentAllGrades, a reply without "success": true throws, with the server's message or
// the fixed text.
QCoro::Task<QJsonObject> CadreApiService::getStudentProgress(int idElev, int idDisciplina)
{
    Q query{{u"id_elevi_siiir"_s, n(idElev)}, {u"id_disciplina"_s, n(idDisciplina)}};
    co_return date(strict(co_await _endpoint(Metoda::Get, u"student_progress"_s, std::move(query)),
                          u"Eroare încărcare progres"_s));
}

QCoro::Task<QJsonObject> CadreApiService::getStatisticiClasa(int anull, int idDisciplina, int idUnitSc, int judetId,
                                                             int numarClasa)
{
    Q query{{u"anull"_s, n(anull)}, {u"id_unit_sc"_s, n(idUnitSc)}, {u"judet_id"_s, n(judetId)},
            {u"numar_clasa"_s, n(numarClasa)}, {u"id_disciplina"_s, n(idDisciplina)}};
    // "success" is not read: the object in "data" is handed over as it is, and a reply without
    // "data" gives an empty object.
    co_return date(obiect(co_await _endpoint(Metoda::Get, u"statistici_clasa"_s, std::move(query))));
}

QCoro::Task<QJsonObject> CadreApiService::getProfile()
{
    co_return date(strict(co_await _endpoint(Metoda::Get, u"profile"_s, {}), kEroare));
}

// ---- teachers' endpoint: writes

QCoro::Task<QJsonObject> CadreApiService::addGrade(QString data, int idDisciplina, int idElev, int idNota)
{
    // The semester is sent as 1 for every mark. Here idNota goes out as "nota", the mark being
    // given, not as the id of an existing entry.
    json::PerechiOrdonate body{{u"id_elevi_siiir"_s, idElev}, {u"disciplina"_s, idDisciplina}, {u"nota"_s, idNota},
                               {u"data"_s, data}, {u"semestrul"_s, 1}};
    body.append(_judetToken());
    co_return date(scriereNerefuzata(co_await _endpoint(Metoda::Post, u"grades"_s, {}, body)));
}

// idNota names the entry to change and goes into the query as "id"; the new mark is idValoare and
// travels in the body as "nota". Both are plain ints, so swapping them would compile.
QCoro::Task<> CadreApiService::updateGrade(int idNota, QString data, int idValoare)
{
    json::PerechiOrdonate body = _judetToken();
    body.append({{u"nota"_s, idValoare}, {u"data"_s, data}});
    Q query{{u"id"_s, n(idNota)}};
    scriereNerefuzata(co_await _endpoint(Metoda::Put, u"grades"_s, std::move(query), body));
}

QCoro::Task<> CadreApiService::deleteGrade(int idNota)
{
    Q query{{u"id"_s, n(idNota)}};
    // The returned body is dropped; the call is there to throw when the server refuses.
    scriereNerefuzata(co_await _endpoint(Metoda::Delete, u"grades"_s, std::move(query)));
}

QCoro::Task<QJsonObject> CadreApiService::addAbsence(QString data, int idDisciplina, int idElev)
{
    // "judet" is written here rather than through _judetToken so that the optional date falls
    // between it and the token.
    json::PerechiOrdonate body{{u"id_elevi_siiir"_s, idElev}, {u"disciplina"_s, idDisciplina}, {u"semestrul"_s, 1},
                               {u"judet"_s, m_judet}};
    // An empty date leaves the key out instead of sending an empty text.
    if (!data.isEmpty())
        body.append({u"data"_s, data});
    if (m_token)
        body.append({u"token"_s, *m_token});
    co_return date(scriereNerefuzata(co_await _endpoint(Metoda::Post, u"absences"_s, {}, body)));
}

QCoro::Task<> CadreApiService::deleteAbsence(int idAbsenta)
{
    Q query{{u"id"_s, n(idAbsenta)}};
    scriereNerefuzata(co_await _endpoint(Metoda::Delete, u"absences"_s, std::move(query)));
}

QCoro::Task<QJsonObject> CadreApiService::addDisciplina(QString denumire)
{
    json::PerechiOrdonate body{{u"denumire"_s, denumire}};
    body.append(_judetToken());
    // Stricter than the marks and absences: the reply must say "success": true, and one that
    // leaves it out is reported as an error.
    co_return date(strict(co_await _endpoint(Metoda::Post, u"discipline"_s, {}, body),
                          u"Eroare adăugare disciplină"_s));
}

// Only the fields given are sent, so nullopt means the field is not mentioned. A present but empty
// name is still sent as an empty text.
QCoro::Task<> CadreApiService::updateDisciplina(int idDisciplina, std::optional<QString> denumire,
                                                std::optional<int> valid)
{
    json::PerechiOrdonate body = _judetToken();
    if (denumire)
        body.append({u"denumire"_s, *denumire});
    if (valid)
        body.append({u"valid"_s, *valid});
    Q query{{u"id"_s, n(idDisciplina)}};
    strict(co_await _endpoint(Metoda::Put, u"discipline"_s, std::move(query), body),
           u"Eroare actualizare disciplină"_s);
}

QCoro::Task<> CadreApiService::deleteDisciplina(int idDisciplina)
{
    Q query{{u"id"_s, n(idDisciplina)}};
    strict(co_await _endpoint(Metoda::Delete, u"discipline"_s, std::move(query)), u"Eroare ștergere disciplină"_s);
}

QCoro::Task<QString> CadreApiService::changePassword(QString parolaVeche, QString parolaNoua)
{
    const json::PerechiOrdonate body{{u"parola_veche"_s, parolaVeche}, {u"parola_noua"_s, parolaNoua},
                                     {u"judet"_s, m_judet}};
    // The text to show comes from the server when it sends one; the fixed sentence stands in only
    // after strict() has accepted the reply.
    co_return mesajSau(strict(co_await _endpoint(Metoda::Post, u"change_password"_s, {}, body), kEroare),
                       u"Parola a fost schimbată"_s);
}

QCoro::Task<QString> CadreApiService::updateEmail(QString email)
{
    const json::PerechiOrdonate body{{u"email"_s, email}, {u"judet"_s, m_judet}};
    co_return mesajSau(strict(co_await _endpoint(Metoda::Put, u"profile"_s, {}, body), kEroare),
                       u"Email actualizat"_s);
}

// ---- observations and the banner

QCoro::Task<QList<Observatie>> CadreApiService::getObservatii(QString cnpElev)
{
    // This script takes its "action" in the body, not in the query, so even reading is a POST.
    const json::PerechiOrdonate body{{u"action"_s, u"get_observatii"_s}, {u"elev_cnp"_s, cnpElev}};
    const QJsonObject reply = obiect(co_await _scriptCall(u"observatii.php"_s, Metoda::Post, {}, body));
    if (!succes(reply))
        co_return QList<Observatie>{};
    // Here "data" is itself the list of observations, which is why date(), which demands an
    // object, is not used.
    if (!reply.value(u"data"_s).isArray())
        throw ApiRaspunsInvalid(u"\"data\" nu este o listă"_s);
    co_return citesteLista<Observatie>(json::objects(reply.value(u"data"_s), u"data"_s));
}

QCoro::Task<> CadreApiService::addObservatie(int anull, QString categorie, QString cnpElev, QString numeElev,
                                             int idClasa, int idUnitSc, ObservatieNoua extra)
{
    // A missing message still sends its key, with an empty text.
    const json::PerechiOrdonate body{{u"action"_s, u"add_observatie"_s}, {u"elev_cnp"_s, cnpElev},
                                     {u"elev_nume"_s, numeElev},         {u"id_clasa"_s, idClasa},
                                     {u"id_unit_sc"_s, idUnitSc},        {u"anull"_s, anull},
                                     {u"categorie"_s, categorie},        {u"emoji"_s, extra.emoji},
                                     {u"tip"_s, extra.tip},              {u"mesaj"_s, extra.mesaj.value_or(QString())}};
    const QJsonObject reply = obiect(co_await _scriptCall(u"observatii.php"_s, Metoda::Post, {}, body));
    if (!succes(reply))
        throw ApiMesajError(mesajSau(reply, u"Eroare server"_s));
}

QCoro::Task<> CadreApiService::deleteObservatie(int idObservatie)
{
    const json::PerechiOrdonate body{{u"action"_s, u"delete_observatie"_s}, {u"observatie_id"_s, idObservatie}};
    const QJsonObject reply = obiect(co_await _scriptCall(u"observatii.php"_s, Metoda::Post, {}, body));
    if (!succes(reply))
        throw ApiMesajError(mesajSau(reply, u"Eroare server"_s));
}

// The banner is an extra, so nothing that goes wrong here reaches the caller: a failed request, an
// odd reply, a banner switched off and a blank text all give nullopt.
QCoro::Task<std::optional<MesajCadre>> CadreApiService::getMesajCadre()
{
    try {
        const HttpReply reply = co_await _scriptCall(u"mesaj_cadre.php"_s, Metoda::Get, {});
        if (!reply.isObject())
            co_return std::nullopt;
        const QJsonValue data = reply.object().value(u"data"_s);
        if (!data.isObject())
            co_return std::nullopt;
        const QJsonObject mesaj = data.toObject();
        // Must be the boolean true; a missing flag or the number 1 keeps the banner hidden.
        const QJsonValue activ = mesaj.value(u"activ"_s);
        if (!activ.isBool() || !activ.toBool())
            co_return std::nullopt;
        const QString text = json::textForm(mesaj.value(u"text"_s)).trimmed();
        if (text.isEmpty())
            co_return std::nullopt;
        co_return MesajCadre{text, json::textForm(mesaj.value(u"link"_s)).trimmed()};
    } catch (...) {
        co_return std::nullopt;
    }
}

// ---- work groups

QCoro::Task<QJsonObject> CadreApiService::_gvData(QString action, Q query, std::optional<QJsonObject> body)
{
    // The common path of the work group calls: the request goes through _scriptGv for readable
    // HTTP errors, script() demands success, and date() hands back the content.
    Q full{{u"action"_s, std::move(action)}, {u"judet"_s, m_judet}};
    full.append(query);
    std::optional<Corp> corp;
    if (body)
        corp = Corp(std::move(*body));
    // The presence of a body decides the verb, so a write action must pass one and a read must
    // pass none.
    const Metoda metoda = corp ? Metoda::Post : Metoda::Get;
    co_return date(script(co_await _scriptGv(u"grupe_virtuale.php"_s, metoda, std::move(full), std::move(corp))));
}

QCoro::Task<QJsonObject> CadreApiService::getGrupeVirtualeRaw()
{
    co_return co_await _gvData(u"lista"_s, {});
}

QCoro::Task<QList<GrupaVirtuala>> CadreApiService::getGrupeVirtuale()
{
    co_return citesteLista<GrupaVirtuala>(listaDin(co_await getGrupeVirtualeRaw(), u"grupe"_s));
}

QCoro::Task<QList<GrupaMembru>> CadreApiService::getGrupaMembri(int idGrupa)
{
    Q query{{u"id"_s, n(idGrupa)}};
    co_return citesteLista<GrupaMembru>(listaDin(co_await _gvData(u"membri"_s, std::move(query)), u"elevi"_s));
}

// Returns the "id" from the reply, with 0 standing for one that cannot be read as a number.
QCoro::Task<int> CadreApiService::saveGrupaVirtuala(std::optional<int> idGrupa, std::optional<int> idDisciplina,
                                                    QString nume, std::optional<bool> simultan)
{
    // The optional values are treated differently: a missing discipline is sent as null, while a
    // missing group id or "simultan" leaves its key out. When given, "simultan" goes as the number
    // 1 or 0, not as a boolean.
    QJsonObject body{{u"nume"_s, nume}, {u"id_disciplina"_s, opt(idDisciplina)}};
    if (idGrupa)
        body.insert(u"id"_s, *idGrupa);
    if (simultan)
        body.insert(u"simultan"_s, *simultan ? 1 : 0);
    const QJsonObject data = co_await _gvData(u"save"_s, {}, std::move(body));
    co_return cadre_citire::intregSau0(data.value(u"id"_s));
}

QCoro::Task<> CadreApiService::deleteGrupaVirtuala(int idGrupa)
{
    QJsonObject body{{u"id"_s, idGrupa}};
    co_await _gvData(u"delete"_s, {}, std::move(body));
}

QCoro::Task<int> CadreApiService::setGrupaMembri(int idGrupa, QList<int> idElevi)
{
    // Sends all the ids in one array; an empty list goes out as [] and not as a missing key. The
    // result is the server's own count in "nr_elevi", not the length of this list.
    QJsonArray ids;
    for (int id : idElevi)
        ids.append(id);
    QJsonObject body{{u"id"_s, idGrupa}, {u"id_elevi_siiir"_s, ids}};
    const QJsonObject data = co_await _gvData(u"membri_set"_s, {}, std::move(body));
    co_return cadre_citire::intregSau0(data.value(u"nr_elevi"_s));
}

// ---- exam marks

Q CadreApiService::_clasaQuery(const ClassRoom &clasa, bool judetSiNumar) const
{
    Q query;
    const auto put = [&query](const QString &key, const std::optional<int> &value) {
        if (value)   // an absent value is left out of the query
            query.append({key, n(*value)});
    };
    put(u"anull"_s, clasa.anull);
    put(u"id_unit_sc"_s, clasa.id_unit_sc);
    // The scripts name the class differently. The term paper list wants "judet_id" and
    // "numar_clasa"; the others get the same number under "id_clasa" and no county id.
    if (judetSiNumar) {
        put(u"judet_id"_s, clasa.judet);
        put(u"numar_clasa"_s, clasa.numar_clasa);
    } else {
        put(u"id_clasa"_s, clasa.numar_clasa);
    }
    return query;
}

// Names the pupil and column that a save or a deletion is about. Missing class parts stay in the
// body as null, unlike in _clasaQuery.
json::PerechiOrdonate CadreApiService::_clasaBody(const ClassRoom &clasa, int idElev, int ordine) const
{
    return {{u"anull"_s, opt(clasa.anull)}, {u"id_unit_sc"_s, opt(clasa.id_unit_sc)},
            {u"id_clasa"_s, opt(clasa.numar_clasa)}, {u"ordine"_s, ordine}, {u"id_elevi_siiir"_s, idElev}};
}

namespace {

// Every such query begins with the action and the county; the rest follows in the order given and
// is not checked for repeated keys.
Q cuActiune(const QString &action, const QString &judet, const Q &rest = {})
{
    Q query{{u"action"_s, action}, {u"judet"_s, judet}};
    query.append(rest);
    return query;
}

} // namespace

// The exam reads go through here: no success or a non-object reply throws ApiMesajError, and a
// success without "data" gives an empty object.
QCoro::Task<QJsonObject> CadreApiService::_examDate(QString scriptName, Q query)
{
    co_return date(script(co_await _scriptCall(std::move(scriptName), Metoda::Get, std::move(query))));
}

// The action goes into the query and the values into the body. A caller must leave county and
// token out of its body, since they are added here. The returned text is the server's message or,
// without one, implicit.
QCoro::Task<QString> CadreApiService::_examScrie(QString scriptName, QString action, json::PerechiOrdonate body,
                                                 QString implicit)
{
    Q query = cuActiune(action, m_judet);
    body.append(_judetToken());   // a write's body ends with them
    co_return mesajSau(script(co_await _scriptCall(std::move(scriptName), Metoda::Post, std::move(query), body)),
                       implicit);
}

QCoro::Task<QList<QJsonObject>> CadreApiService::_examClase(QString scriptName, QString action, int anull, int idUnitSc)
{
    Q query = cuActiune(action, m_judet, {{u"anull"_s, n(anull)}, {u"id_unit_sc"_s, n(idUnitSc)}});
    co_return listaDin(co_await _examDate(std::move(scriptName), std::move(query)), u"clase"_s);
}

// Asks for the whole class, so no "ordine" is sent; _examLista adds it to pick one of the columns.
QCoro::Task<QJsonObject> CadreApiService::_examDiscipline(QString scriptName, ClassRoom clasa)
{
    co_return co_await _examDate(std::move(scriptName), cuActiune(u"discipline"_s, m_judet, _clasaQuery(clasa, false)));
}

QCoro::Task<QJsonObject> CadreApiService::_examLista(QString scriptName, ClassRoom clasa, int ordine)
{
    Q query = cuActiune(u"lista"_s, m_judet, _clasaQuery(clasa, false));
    query.append({u"ordine"_s, n(ordine)});
    co_return co_await _examDate(std::move(scriptName), std::move(query));
}

// A deletion sends the same identifying fields as a save, only without the value.
QCoro::Task<QString> CadreApiService::_examSterge(QString scriptName, ClassRoom clasa, int idElev, int ordine)
{
    co_return co_await _examScrie(std::move(scriptName), u"delete"_s, _clasaBody(clasa, idElev, ordine), u"Șters"_s);
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getCorigenteClase(int anull, int idUnitSc)
{
    co_return co_await _examClase(u"corigente.php"_s, u"clase"_s, anull, idUnitSc);
}

QCoro::Task<QJsonObject> CadreApiService::getCorigenteDiscipline(ClassRoom clasa)
{
    co_return co_await _examDiscipline(u"corigente.php"_s, std::move(clasa));
}

QCoro::Task<QJsonObject> CadreApiService::getCorigenteLista(ClassRoom clasa, int ordine)
{
    co_return co_await _examLista(u"corigente.php"_s, std::move(clasa), ordine);
}

QCoro::Task<QString> CadreApiService::saveCorigenta(ClassRoom clasa, int idElev, int ordine, QString valoare)
{
    // The value is added after the identifying fields and before the county and token that
    // _examScrie puts at the end.
    json::PerechiOrdonate body = _clasaBody(clasa, idElev, ordine);
    body.append({u"valoare"_s, valoare});
    co_return co_await _examScrie(u"corigente.php"_s, u"save"_s, std::move(body), u"Salvat"_s);
}

QCoro::Task<QString> CadreApiService::deleteCorigenta(ClassRoom clasa, int idElev, int ordine)
{
    co_return co_await _examSterge(u"corigente.php"_s, std::move(clasa), idElev, ordine);
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getMediePrimarClasePrimar(int anull, int idUnitSc)
{
    // The primary classes use the action "clase_primar"; the later steps share their actions with
    // the re-examinations and differ only in the script.
    co_return co_await _examClase(u"medie_primar.php"_s, u"clase_primar"_s, anull, idUnitSc);
}

QCoro::Task<QJsonObject> CadreApiService::getMediePrimarDiscipline(ClassRoom clasa)
{
    co_return co_await _examDiscipline(u"medie_primar.php"_s, std::move(clasa));
}

QCoro::Task<QJsonObject> CadreApiService::getMediePrimarLista(ClassRoom clasa, int ordine)
{
    co_return co_await _examLista(u"medie_primar.php"_s, std::move(clasa), ordine);
}

// calificativ comes before ordine here, while saveCorigenta takes ordine before its value. Both
// are ints, so a swapped call compiles and would save against the wrong column.
QCoro::Task<QString> CadreApiService::saveMediePrimar(ClassRoom clasa, int idElev, int calificativ, int ordine)
{
    json::PerechiOrdonate body = _clasaBody(clasa, idElev, ordine);
    body.append({u"medie_calificativ"_s, calificativ});
    co_return co_await _examScrie(u"medie_primar.php"_s, u"save"_s, std::move(body), u"Salvat"_s);
}

QCoro::Task<QString> CadreApiService::deleteMediePrimar(ClassRoom clasa, int idElev, int ordine)
{
    co_return co_await _examSterge(u"medie_primar.php"_s, std::move(clasa), idElev, ordine);
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getTezaLista(ClassRoom clasa, int idDisciplina)
{
    // true selects the "judet_id" and "numar_clasa" form of the class. The subject is given by its
    // id, not by an "ordine" as in the other exam lists.
    Q query = cuActiune(u"lista"_s, m_judet, _clasaQuery(clasa, true));
    query.append({u"disciplina"_s, n(idDisciplina)});
    co_return listaDin(co_await _examDate(u"nota_teza.php"_s, std::move(query)), u"elevi"_s);
}

QCoro::Task<QString> CadreApiService::saveTeza(QString data, int idDisciplina, int idElev, int idNota)
{
    json::PerechiOrdonate body{{u"id_elevi_siiir"_s, idElev}, {u"disciplina"_s, idDisciplina}, {u"nota"_s, idNota}};
    if (!data.isEmpty())
        body.append({u"data"_s, data});
    co_return co_await _examScrie(u"nota_teza.php"_s, u"save"_s, std::move(body), u"Salvat"_s);
}

// No id of the mark is needed: the pupil and the subject together name it, and the subject comes
// first in the parameters.
QCoro::Task<QString> CadreApiService::deleteTeza(int idDisciplina, int idElev)
{
    json::PerechiOrdonate body{{u"id_elevi_siiir"_s, idElev}, {u"disciplina"_s, idDisciplina}};
    co_return co_await _examScrie(u"nota_teza.php"_s, u"delete"_s, std::move(body), u"Șters"_s);
}

// ---- the form tutor

QCoro::Task<QJsonObject> CadreApiService::checkDiriginte()
{
    Q query{{u"judet"_s, m_judet}};
    // raw() leaves the judging to the caller, so a "success": false comes back as data here and
    // does not throw.
    co_return raw(co_await _scriptCall(u"diriginte.php"_s, Metoda::Get, std::move(query)));
}

QCoro::Task<QJsonObject> CadreApiService::getAbsenteNemotivate()
{
    Q query{{u"judet"_s, m_judet}};
    co_return raw(co_await _scriptCall(u"absente_nemotivate.php"_s, Metoda::Get, std::move(query)));
}

QCoro::Task<QJsonObject> CadreApiService::motiveazaAbsente(QList<int> idAbsente)
{
    // The ids travel as one array, so 3 and 7 give {"absente": [3, 7]} in a single request.
    QJsonArray ids;
    for (int id : idAbsente)
        ids.append(id);
    QJsonObject body{{u"absente"_s, ids}};
    Q query{{u"judet"_s, m_judet}};
    co_return raw(co_await _scriptCall(u"motiveaza_absenta.php"_s, Metoda::Put, std::move(query), body));
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getEleviClasa()
{
    Q query{{u"judet"_s, m_judet}, {u"all"_s, u"1"_s}};
    if (m_token)
        query.append({u"token"_s, *m_token});
    // This script puts "elevi" at the top level of the reply, so the list is read from the body
    // and not from "data".
    co_return listaDin(obiect(co_await _scriptCall(u"elevi_clasa.php"_s, Metoda::Get, std::move(query))),
                       u"elevi"_s);
}

QCoro::Task<QJsonObject> CadreApiService::getCarnetElev(int idElev)
{
    Q query{{u"judet"_s, m_judet}, {u"id_elevi_siiir"_s, n(idElev)}};
    if (m_token)
        query.append({u"token"_s, *m_token});
    co_return raw(co_await _scriptCall(u"carnet_elev.php"_s, Metoda::Get, std::move(query)));
}

// Shared by the three form tutor lists, which differ only in their action. "success" is not judged
// here; eleviDinDate reads the returned body.
QCoro::Task<QJsonObject> CadreApiService::_dirDateLista(QString action)
{
    Q query = cuActiune(action, m_judet);
    if (m_token)
        query.append({u"token"_s, *m_token});
    co_return obiect(co_await _scriptCall(u"diriginte_date.php"_s, Metoda::Get, std::move(query)));
}

namespace {

// Accepts two layouts: {"data": {"elevi": [...]}} and {"elevi": [...]}. The nested one wins when
// both are there, and a "data" without that key falls back to the top level.
QList<QJsonObject> eleviDinDate(const QJsonObject &body)
{
    const QJsonValue data = body.value(u"data"_s);
    if (data.isObject() && data.toObject().contains(u"elevi"_s))
        return json::objects(data.toObject().value(u"elevi"_s), u"elevi"_s);
    return json::objects(body.value(u"elevi"_s), u"elevi"_s);
}

} // namespace

QCoro::Task<QList<QJsonObject>> CadreApiService::getDiriginteAdrese()
{
    co_return eleviDinDate(co_await _dirDateLista(u"adrese"_s));
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getDiriginteRegistru()
{
    co_return eleviDinDate(co_await _dirDateLista(u"registru"_s));
}

QCoro::Task<QList<QJsonObject>> CadreApiService::getDiriginteContacte()
{
    co_return eleviDinDate(co_await _dirDateLista(u"contacte"_s));
}

QCoro::Task<QJsonObject> CadreApiService::getDiriginteObservatii()
{
    Q query = cuActiune(u"observatii"_s, m_judet);
    // 600 lets error statuses through as replies, so a refusal sent with, say, a 403 still shows
    // the server's own sentence below.
    const HttpReply reply = co_await _scriptCall(u"diriginte_date.php"_s, Metoda::Get, std::move(query), {}, 600);
    if (reply.isObject() && succes(reply.object()))
        co_return date(reply.object());
    // A non-object reply is replaced by an empty object, which makes mesajSau fall back to the
    // fixed text.
    throw ApiMesajError(mesajSau(reply.isObject() ? reply.object() : QJsonObject{},
                                 u"Situația nu a putut fi încărcată. Încercați din nou."_s));
}

// The saves below change the caller's object before the call leaves it: the coroutine works on
// its own copy, so nothing refers to the caller's object once the request is under way.

QCoro::Task<QString> CadreApiService::saveDiriginteAdresa(Perechi &date)
{
    // Runs during the call itself, so the caller's list holds the county and the token afterwards,
    // even if the request later fails.
    _cuJudetToken(date);
    return _dirDateScrie(u"adresa"_s, date);
}

QCoro::Task<QString> CadreApiService::saveDiriginteRegistru(Perechi &date)
{
    _cuJudetToken(date);
    return _dirDateScrie(u"registru_save"_s, date);
}

// The address and register saves do not judge their reply: only a "success": false and an
// HTTP failure fail; any other answer (an empty body, a "message" of another kind) is the
// server's done write.
QCoro::Task<QString> CadreApiService::_dirDateScrie(QString action, Perechi body)
{
    Q query = cuActiune(action, m_judet);
    const HttpReply reply = co_await _scriptCall(u"diriginte_date.php"_s, Metoda::Post, std::move(query), body);
    // An empty or non-object answer becomes an empty object, which is not refused and has no
    // message, so the result is "Salvat".
    const QJsonObject raspuns = reply.isObject() ? reply.object() : QJsonObject();
    if (refuzat(raspuns))
        throw ApiMesajError(mesajSau(raspuns, kEroare));
    const QJsonValue message = raspuns.value(u"message"_s);
    // textForm is used in place of mesajSau so that a "message" that is not a text is still turned
    // into one.
    co_return json::isAbsent(message) ? u"Salvat"_s : json::textForm(message);
}

QCoro::Task<QString> CadreApiService::saveDiriginteContact(Perechi &date)
{
    _cuJudetToken(date);
    return _dirContactScrie(date);
}

// Judged the other way round from _dirDateScrie: the save counts as done only with "success":
// true, and an empty answer is a failure.
QCoro::Task<QString> CadreApiService::_dirContactScrie(Perechi body)
{
    Q query = cuActiune(u"contact_save"_s, m_judet);
    // With 600 an HTTP error also arrives as a reply, so both kinds of failure end in the one
    // throw below.
    const HttpReply reply = co_await _scriptCall(u"diriginte_date.php"_s, Metoda::Post, std::move(query), body, 600);
    if (reply.isObject() && succes(reply.object()))
        co_return mesajSau(reply.object(), u"Salvat"_s);
    throw ApiMesajError(mesajSau(reply.isObject() ? reply.object() : QJsonObject{},
                                 u"Datele de contact nu au fost salvate. Încercați din nou."_s));
}

namespace {

Q catalogQuery(const QString &action, const QString &judet, std::optional<int> clasa)
{
    Q query = cuActiune(action, judet);
    if (clasa)
        query.append({u"clasa"_s, n(*clasa)});
    return query;
}

} // namespace

QCoro::Task<QJsonObject> CadreApiService::getCatalogOrdineLista()
{
    Q query = cuActiune(u"lista"_s, m_judet);
    const QJsonObject body = script(co_await _scriptCall(u"catalog_ordine.php"_s, Metoda::Get, std::move(query)));
    // date() would turn a missing "data" into an empty object; here it is an error, shown with the
    // server's message when there is one.
    if (!body.value(u"data"_s).isObject())
        throw ApiMesajError(mesajSau(body, kEroare));
    co_return body.value(u"data"_s).toObject();
}

QCoro::Task<QJsonObject> CadreApiService::getCatalogOrdine(std::optional<int> clasa)
{
    Q query = catalogQuery(u"get_catalog"_s, m_judet, clasa);
    const QJsonObject body = obiect(co_await _scriptCall(u"catalog_ordine.php"_s, Metoda::Get, std::move(query)));
    if (succes(body) && body.value(u"data"_s).isObject())
        co_return body.value(u"data"_s).toObject();
    // A refusal, or a success without an object in "data", reads as an empty catalogue; only a
    // reply that is no object throws.
    co_return QJsonObject{};
}

QCoro::Task<QJsonObject> CadreApiService::getCatalogOrdineLookups()
{
    Q query = cuActiune(u"lookups"_s, m_judet);
    const QJsonObject body = obiect(co_await _scriptCall(u"catalog_ordine.php"_s, Metoda::Get, std::move(query)));
    if (succes(body) && body.value(u"data"_s).isObject())
        co_return body.value(u"data"_s).toObject();
    // Falls back to the whole body, for lists that stand at the top level. The caller may then
    // also find "success" and "message" among the keys.
    co_return body;
}

QCoro::Task<QJsonArray> CadreApiService::getCatalogOrdineCadreDiscipline()
{
    Q query = cuActiune(u"cadre_discipline"_s, m_judet);
    const QJsonObject body = obiect(co_await _scriptCall(u"catalog_ordine.php"_s, Metoda::Get, std::move(query)));
    // The same two layouts as in getCatalogOrdineLookups: inside "data" after a success, else at
    // the top level. toArray below gives an empty array when the key is missing or holds something
    // else.
    const QJsonObject sursa = succes(body) && body.value(u"data"_s).isObject() ? body.value(u"data"_s).toObject() : body;
    co_return sursa.value(u"cadre_discipline"_s).toArray();
}

// The class goes into the query here; the callers also put it into the body when they have one, so
// both places must be kept in step.
QCoro::Task<QString> CadreApiService::_postCatalogOrdine(QString action, Corp date, std::optional<int> clasa,
                                                         QString implicit)
{
    Q query = catalogQuery(action, m_judet, clasa);
    const HttpReply reply = co_await _scriptGv(u"catalog_ordine.php"_s, Metoda::Post, std::move(query), std::move(date));
    // Only a reply that says "success": false refuses; any other answer (an empty body
    // included) is the server's done write.
    const QJsonObject body = reply.isObject() ? reply.object() : QJsonObject();
    if (refuzat(body))
        throw ApiMesajError(mesajSau(body, kEroare));
    co_return mesajSau(body, implicit);
}

// The county code replaces the form's "judet" where it stands; "clasa" goes last, and only
// when the caller names a class.
QCoro::Task<QString> CadreApiService::saveCatalogHeader(Perechi &date, std::optional<int> clasa)
{
    json::puneOrdonat(date, u"judet"_s, m_judet);
    if (clasa)
        json::puneOrdonat(date, u"clasa"_s, *clasa);
    // Corp turns the list into text before the task is created, so later changes to the caller's
    // object do not reach the request.
    return _postCatalogOrdine(u"save_header"_s, Corp(date), clasa, u"Salvat"_s);
}

QCoro::Task<QString> CadreApiService::saveCatalogProfesor(Perechi &date, std::optional<int> clasa)
{
    json::puneOrdonat(date, u"judet"_s, m_judet);
    if (clasa)
        json::puneOrdonat(date, u"clasa"_s, *clasa);
    return _postCatalogOrdine(u"save_profesor"_s, Corp(date), clasa, u"Salvat"_s);
}

QCoro::Task<QString> CadreApiService::deleteCatalogProfesor(int id, std::optional<int> clasa)
{
    // This body carries no county; it travels only in the query that catalogQuery builds.
    Perechi body{{u"id"_s, id}};
    if (clasa)
        body.append({u"clasa"_s, *clasa});
    co_return co_await _postCatalogOrdine(u"delete_profesor"_s, Corp(body), clasa, u"Șters"_s);
}

QCoro::Task<QString> CadreApiService::creeazaCatalogToate(Perechi date)
{
    // Works on its own copy, so the caller's list stays as it was, unlike in saveCatalogHeader.
    json::puneOrdonat(date, u"judet"_s, m_judet);
    Q query = cuActiune(u"creeaza_toate"_s, m_judet);
    const QJsonObject body =
        script(co_await _scriptGv(u"catalog_ordine.php"_s, Metoda::Post, std::move(query), Corp(date)));
    // script() requires "success": true here, whereas the other catalogue writes accept any answer
    // that is not a refusal.
    co_return mesajSau(body, u"Creat"_s);
}

// A refusal does not throw: it is handed over as success = false together with the message, so the
// caller has to test the flag. Transport errors and non-object replies still throw.
QCoro::Task<CatalogPdfInfo> CadreApiService::getCatalogOrdinePdf(std::optional<int> clasa)
{
    Q query = catalogQuery(u"get_pdf"_s, m_judet, clasa);
    const QJsonObject body = obiect(co_await _scriptCall(u"catalog_ordine.php"_s, Metoda::Get, std::move(query)));
    // toObject gives an empty object for a missing or wrong "data", so the lookups below find
    // nothing and leave the fields at their defaults.
    const QJsonObject data = body.value(u"data"_s).toObject();
    CatalogPdfInfo info;
    info.success = succes(body);
    if (!json::isAbsent(data.value(u"url"_s)))
        info.url = json::textForm(data.value(u"url"_s));
    info.exista_fisier = data.value(u"exista_fisier"_s).isBool() && data.value(u"exista_fisier"_s).toBool();
    if (!json::isAbsent(data.value(u"data_generare"_s)))
        info.data_generare = json::textForm(data.value(u"data_generare"_s));
    info.message = json::textForm(body.value(u"message"_s));
    co_return info;
}

QCoro::Task<QJsonArray> CadreApiService::getSpecCalif()
{
    Q query = cuActiune(u"spec_lista"_s, m_judet);
    const QJsonObject body = script(co_await _scriptCall(u"mentiuni_elev.php"_s, Metoda::Get, std::move(query)));
    // listaDin reads the entries as objects first; arrayOf then puts them back into the array form
    // the caller expects.
    co_return json::arrayOf(listaDin(date(body), u"specializari"_s));
}

QCoro::Task<QJsonArray> CadreApiService::getMentiuni()
{
    Q query = cuActiune(u"lista"_s, m_judet);
    const QJsonObject body = script(co_await _scriptCall(u"mentiuni_elev.php"_s, Metoda::Get, std::move(query)));
    co_return json::arrayOf(listaDin(date(body), u"elevi"_s));
}

QCoro::Task<QString> CadreApiService::saveMentiune(Perechi date)
{
    Q query = cuActiune(u"save"_s, m_judet);
    // date is a by-value parameter, so the county and token are added to this copy and the
    // caller's form is not changed.
    _cuJudetToken(date);
    co_return mesajSau(
        script(co_await _scriptCall(u"mentiuni_elev.php"_s, Metoda::Post, std::move(query), Corp(date))), u"Salvat"_s);
}

QCoro::Task<QJsonObject> CadreApiService::getCondicaOrar()
{
    Q query = cuActiune(u"lista"_s, m_judet);
    // The leading slash makes _scriptUrl start from the server's root, since this script lies
    // outside the teachers' folder.
    co_return date(script(co_await _scriptCall(u"/cataloage/api/veridan3/condica_electronica/condica_orar_api.php"_s,
                                               Metoda::Get, std::move(query))));
}

