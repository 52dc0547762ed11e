/*
 * Serves two school registers, gimnazial and liceal, with one set of calls that differ only in the
 * script address. The public methods choose the address and forward to the _rm methods, which hold
 * all the behaviour, so a change in one of those affects both registers. Each _rm call builds a
 * request, sends it through _rmTrimite, has the reply checked for a refusal and only then reads
 * "data".
 */
#include "core/api/api_registru_matricol.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QJsonArray listaRm(const QJsonObject &data, const QString &cheie)
{
    return json::array(data.value(cheie), cheie);
}

// Reads a whole number by way of its text, so 2024, "2024" and " 2024 " all give 2024. Text that
// is not a whole number, or does not fit an int, gives 0, so callers can't tell 0 from unreadable.
int intRm(const QJsonValue &v)
{
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The one way out for the register requests: the sending is wrapped in a function and handed to
// _rmlReq. The lambda keeps its own copy of the request and passes a fresh copy on each call, so a
// call does not use it up. It also holds this, so the object must outlive the task.
QCoro::Task<net::HttpReply> ApiRegistruMatricol::_rmTrimite(net::HttpRequest request)
{
    // Built in its own statement: GCC 12 destroys a lambda written inside co_await twice.
    CerereFn cerere = [this, request]() { return _trimite(request); };
    co_return co_await _rmlReq(std::move(cerere));
}

// The refusal check comes before _date, so a refused reply fails with a message and is not read as
// empty data. Used by the years and the list; the other calls check with their own texts.
QJsonObject ApiRegistruMatricol::_rmSimplu(const net::HttpReply &reply)
{
    return _date(_corpNerefuzat(reply, u"Serverul a refuzat operația."_s));
}

QCoro::Task<QList<int>> ApiRegistruMatricol::_rmAni(QString script)
{
    net::HttpRequest request = _getCerere(u"ani"_s, {}, script);
    const QJsonObject data = _rmSimplu(co_await _rmTrimite(std::move(request)));
    QList<int> ani;
    // The test for > 0 also drops the 0 that intRm gives for unreadable items: "2023", "x" and 0
    // leave only 2023.
    for (const QJsonValue &v : listaRm(data, u"ani"_s))
        if (const int an = intRm(v); an > 0)
            ani.append(an);
    co_return ani;
}

QCoro::Task<QList<QJsonObject>> ApiRegistruMatricol::_rmLista(QString script, std::optional<int> anAbsolvire,
                                                              std::optional<QString> q)
{
    net::Query query;
    // A year of 0 or below means no filter, the same as none given; an empty search text is left
    // out too.
    if (anAbsolvire && *anAbsolvire > 0)
        query.set({u"an_absolvire"_s, *anAbsolvire});
    if (q && !q->isEmpty())
        query.set({u"q"_s, *q});
    net::HttpRequest request = _getCerere(u"lista"_s, std::move(query), script);
    const QJsonObject data = _rmSimplu(co_await _rmTrimite(std::move(request)));
    co_return json::objects(data.value(u"elevi"_s), u"elevi"_s);
}

QCoro::Task<QJsonObject> ApiRegistruMatricol::_rmGet(QString script, int id)
{
    net::Query query;
    // For an id of 0 or below the request goes out without an "id" key.
    if (id > 0)
        query.set({u"id"_s, id});
    net::HttpRequest request = _getCerere(u"get"_s, std::move(query), script);
    const QJsonObject data = _date(_verificat(co_await _rmTrimite(std::move(request)), u"Eroare la citire."_s));
    // The result is the inner "elev" map, not the whole of "data".
    co_return json::object(data.value(u"elev"_s), u"elev"_s);
}

QCoro::Task<> ApiRegistruMatricol::_rmSave(QString script, QJsonObject campuri)
{
    // The empty braces only hold the place of the argument that comes before the script.
    net::HttpRequest request = _postCerere(u"save"_s, std::move(campuri), {}, script);
    // The result is not needed, but the check is: it is what turns a refused save into a failure
    // for the caller.
    _verificat(co_await _rmTrimite(std::move(request)), u"Eroare la salvare."_s);
}

QCoro::Task<> ApiRegistruMatricol::_rmSterge(QString script, int id)
{
    QJsonObject body{{u"id"_s, id}};
    net::HttpRequest request = _postCerere(u"sterge"_s, std::move(body), {}, script);
    _verificat(co_await _rmTrimite(std::move(request)), u"Eroare la ștergere."_s);
}

QCoro::Task<int> ApiRegistruMatricol::_rmBlocheaza(QString script, QList<int> ids, bool blocat)
{
    QJsonArray lista;
    for (int id : ids)
        lista.append(id);
    // The flag is sent as a number: ids 4 and 9 with blocat true give [4,9] and 1. The same call
    // unlocks when blocat is false.
    QJsonObject body{{u"ids"_s, lista}, {u"blocat"_s, blocat ? 1 : 0}};
    net::HttpRequest request = _postCerere(u"blocheaza"_s, std::move(body), {}, script);
    const QJsonObject data = _date(_verificat(co_await _rmTrimite(std::move(request)), u"Eroare la blocare."_s));
    // The number of records the server says it changed, which need not equal the number of ids
    // sent.
    co_return intRm(data.value(u"afectati"_s));
}

QCoro::Task<QJsonObject> ApiRegistruMatricol::_rmRefresh(QString script)
{
    net::HttpRequest request = _postCerere(u"refresh"_s, QJsonObject{}, {}, script);
    // Both waits are raised to 180 s, although the body sent is empty.
    request.sendTimeout = 180s;
    request.receiveTimeout = 180s;
    co_return _date(_verificat(co_await _rmTrimite(std::move(request)), u"Eroare la împrospătare."_s));
}

QCoro::Task<bool> ApiRegistruMatricol::_rmNoteAuto(QString script, int id, QString noteAnualeJson)
{
    QJsonObject body{{u"id"_s, id}, {u"note_anuale_json"_s, noteAnualeJson}};
    net::HttpRequest request = _postCerere(u"note_auto"_s, std::move(body), {}, script);
    const QJsonObject data = _date(_verificat(co_await _rmTrimite(std::move(request)), u"Eroare."_s));
    const QJsonValue skip = data.value(u"skip"_s);
    // False only when "skip" is the boolean true. A missing "skip", or one sent as 1, gives true.
    co_return !(skip.isBool() && skip.toBool());
}

QCoro::Task<QJsonObject> ApiRegistruMatricol::_rmImportBorderou(QString script, int anAbsolvire,
                                                                QString fisierBase64)
{
    QJsonObject body{{u"an_absolvire"_s, anAbsolvire}, {u"fisier_base64"_s, fisierBase64}};
    net::HttpRequest request = _postCerere(u"import_borderou"_s, std::move(body), {}, script);
    // The file travels inside the JSON body as base64, which takes 4 characters for every 3 bytes,
    // so 3 MB become about 4 MB to send.
    request.sendTimeout = 120s;
    request.receiveTimeout = 120s;
    co_return _date(_verificat(co_await _rmTrimite(std::move(request)), u"Eroare la import borderou."_s));
}

// ---- the twins

QCoro::Task<QList<int>> ApiRegistruMatricol::registruGimnazialAni() { return _rmAni(_registruGimnazialBase()); }
// The forwarders are not coroutines: they return the task of the _rm method directly. This holds
// because the _rm methods take their arguments by value, so the task owns them after the forwarder
// has returned.
QCoro::Task<QList<QJsonObject>> ApiRegistruMatricol::registruGimnazialLista(std::optional<int> anAbsolvire,
                                                                            std::optional<QString> q)
{
    return _rmLista(_registruGimnazialBase(), anAbsolvire, std::move(q));
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruGimnazialGet(int id) { return _rmGet(_registruGimnazialBase(), id); }
QCoro::Task<> ApiRegistruMatricol::registruGimnazialSave(QJsonObject campuri)
{
    return _rmSave(_registruGimnazialBase(), std::move(campuri));
}
QCoro::Task<> ApiRegistruMatricol::registruGimnazialSterge(int id) { return _rmSterge(_registruGimnazialBase(), id); }
QCoro::Task<int> ApiRegistruMatricol::registruGimnazialBlocheaza(QList<int> ids, bool blocat)
{
    return _rmBlocheaza(_registruGimnazialBase(), std::move(ids), blocat);
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruGimnazialRefresh() { return _rmRefresh(_registruGimnazialBase()); }
QCoro::Task<bool> ApiRegistruMatricol::registruGimnazialNoteAuto(int id, QString noteAnualeJson)
{
    return _rmNoteAuto(_registruGimnazialBase(), id, std::move(noteAnualeJson));
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruGimnazialImportBorderou(int anAbsolvire, QString fisierBase64)
{
    return _rmImportBorderou(_registruGimnazialBase(), anAbsolvire, std::move(fisierBase64));
}

// From here on the same calls are made with the liceal address.
QCoro::Task<QList<int>> ApiRegistruMatricol::registruLicealAni() { return _rmAni(_registruLicealBase()); }
QCoro::Task<QList<QJsonObject>> ApiRegistruMatricol::registruLicealLista(std::optional<int> anAbsolvire,
                                                                         std::optional<QString> q)
{
    return _rmLista(_registruLicealBase(), anAbsolvire, std::move(q));
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruLicealGet(int id) { return _rmGet(_registruLicealBase(), id); }
QCoro::Task<> ApiRegistruMatricol::registruLicealSave(QJsonObject campuri)
{
    return _rmSave(_registruLicealBase(), std::move(campuri));
}
QCoro::Task<> ApiRegistruMatricol::registruLicealSterge(int id) { return _rmSterge(_registruLicealBase(), id); }
QCoro::Task<int> ApiRegistruMatricol::registruLicealBlocheaza(QList<int> ids, bool blocat)
{
    return _rmBlocheaza(_registruLicealBase(), std::move(ids), blocat);
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruLicealRefresh() { return _rmRefresh(_registruLicealBase()); }
QCoro::Task<bool> ApiRegistruMatricol::registruLicealNoteAuto(int id, QString noteAnualeJson)
{
    return _rmNoteAuto(_registruLicealBase(), id, std::move(noteAnualeJson));
}
QCoro::Task<QJsonObject> ApiRegistruMatricol::registruLicealImportBorderou(int anAbsolvire, QString fisierBase64)
{
    return _rmImportBorderou(_registruLicealBase(), anAbsolvire, std::move(fisierBase64));
}
