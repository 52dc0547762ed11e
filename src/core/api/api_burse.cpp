/*
 * Builds the scholarship requests, sends them through `_trimite` and turns the replies into JSON
 * maps or raw bytes. For the calls that read a JSON envelope, `succesBurse` decides whether it is
 * a success and `_burseArunca` throws for the rest. The document calls don't look at an envelope
 * and hand back the body as bytes. Waits come from the shared `TimpiBurse` table, read as each
 * request is built, so a change there reaches later requests only; `bursePost` also lets its
 * caller choose the wait.
 */
#include "core/api/api_burse.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

// Strict on type: only a JSON `true` counts. A body that is not a map, a missing "success", 1 or
// "true" are all failures.
bool succesBurse(const net::HttpReply &reply)
{
    if (!reply.isObject())
        return false;
    const QJsonValue success = reply.object().value(u"success"_s);
    return success.isBool() && success.toBool();
}

// A JSON POST without a query, accepting 200–299 only.
net::HttpRequest cerereBursePost(QString url, QJsonObject corp)
{
    net::HttpRequest cerere;
    cerere.method = net::HttpRequest::Method::Post;
    cerere.url = std::move(url);
    cerere.json = QJsonValue(std::move(corp));
    cerere.statusRule = net::status::success();
    return cerere;
}

} // namespace

// One table for the whole process, created on first use. It is returned by reference, so a caller
// that changes a wait changes it for everyone until it is set back.
TimpiBurse &TimpiBurse::curent()
{
    static TimpiBurse timpi;
    return timpi;
}

// Never returns. The server's own "message" wins, in its text form even when it is not a string;
// `textFix` serves when the body is not a map or has no message.
void ApiBurse::_burseArunca(const net::HttpReply &reply, const QString &textFix)
{
    if (reply.isObject()) {
        const QJsonValue message = reply.object().value(u"message"_s);
        if (!json::isAbsent(message))
            throw ApiMesajError(json::textForm(message));
    }
    throw ApiMesajError(textFix);
}

QCoro::Task<QJsonObject> ApiBurse::getBurse(QString action, ArgBurse args)
{
    net::HttpRequest cerere = _getCerere(std::move(action), {}, _burseBase());
    if (!judet().isEmpty())
        cerere.query.set({u"judet"_s, judet()});
    // These three ids are sent whenever given, even as 0; the month and the scholar id below must
    // also be above 0.
    if (args.idUnitate)
        cerere.query.set({u"id_unitate"_s, *args.idUnitate});
    if (args.idJudet)
        cerere.query.set({u"id_judet"_s, *args.idJudet});
    if (args.idAnul)
        cerere.query.set({u"id_anul"_s, *args.idAnul});
    if (args.idLunaAnul && *args.idLunaAnul > 0)
        cerere.query.set({u"id_luna_anul"_s, *args.idLunaAnul});
    if (!args.dataStart.isEmpty())
        cerere.query.set({u"data_start"_s, args.dataStart});
    if (!args.dataStop.isEmpty())
        cerere.query.set({u"data_stop"_s, args.dataStop});
    if (!args.cnp.isEmpty())
        cerere.query.set({u"cnp"_s, args.cnp});
    if (args.idElevBursier && *args.idElevBursier > 0)
        cerere.query.set({u"id_elev_bursier"_s, *args.idElevBursier});
    cerere.statusRule = net::status::success();
    cerere.receiveTimeout = TimpiBurse::curent().citire;
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    // Both tests must pass. A reply such as {"success": true, "data": []} falls through to the
    // throw below, because a list is not a map.
    if (succesBurse(reply)) {
        const QJsonValue data = reply.object().value(u"data"_s);
        if (data.isObject())
            co_return data.toObject();
    }
    // `_burseArunca` is [[noreturn]], which is why the coroutine can end here without a
    // `co_return`.
    _burseArunca(reply, u"Eroare necunoscută"_s);
}

QCoro::Task<QJsonObject> ApiBurse::bursePost(QString action, QJsonObject campuri,
                                             std::optional<std::chrono::milliseconds> timeout)
{
    QJsonObject corp{{u"action"_s, action}};
    if (!judet().isEmpty())
        corp.insert(u"judet"_s, judet());
    // Inserted last, so a key in `campuri` replaces one set above: with "judet" in the map, the
    // caller's county is sent instead of the stored one.
    for (auto it = campuri.constBegin(); it != campuri.constEnd(); ++it)
        corp.insert(it.key(), it.value());
    net::HttpRequest cerere = cerereBursePost(_burseBase(), std::move(corp));
    // Without a wait from the caller the write wait applies, 180 seconds unless the table was
    // changed.
    cerere.receiveTimeout = timeout.value_or(TimpiBurse::curent().scriere);
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    if (!succesBurse(reply))
        _burseArunca(reply, u"Eroare necunoscută"_s);
    const QJsonValue data = reply.object().value(u"data"_s);
    // Missing or non-map data is still a success here, unlike in `getBurse`, so callers must
    // expect an empty map.
    co_return data.isObject() ? data.toObject() : QJsonObject{};
}

// Puts the three ids beside the changed fields in one flat body, and reports failure only by
// throwing. The fields go in last, so a field named like an id replaces it.
QCoro::Task<> ApiBurse::burseElevUpdate(QJsonObject campuri, int idElevBursier, int idJudet, int idUnitate)
{
    QJsonObject corp{{u"action"_s, u"elev_update"_s}};
    if (!judet().isEmpty())
        corp.insert(u"judet"_s, judet());
    corp.insert(u"id_unitate"_s, idUnitate);
    corp.insert(u"id_judet"_s, idJudet);
    corp.insert(u"id_elev_bursier"_s, idElevBursier);
    for (auto it = campuri.constBegin(); it != campuri.constEnd(); ++it)
        corp.insert(it.key(), it.value());
    net::HttpRequest cerere = cerereBursePost(_burseBase(), std::move(corp));
    // Uses the read wait, not the longer write wait of `bursePost`.
    cerere.receiveTimeout = TimpiBurse::curent().citire;
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    if (!succesBurse(reply))
        _burseArunca(reply, u"Eroare salvare"_s);
}

QCoro::Task<QByteArray> ApiBurse::getBurseBytes(QString format, int idAnul, int idJudet, int idUnitate,
                                                QString raport, ArgBurseDocument args)
{
    QJsonObject corp{{u"raport"_s, raport},       {u"format"_s, format},     {u"output"_s, u"download"_s},
                     {u"id_unitate"_s, idUnitate}, {u"id_judet"_s, idJudet}, {u"id_anul"_s, idAnul}};
    if (!judet().isEmpty())
        corp.insert(u"judet"_s, judet());
    if (args.idLunaAnul && *args.idLunaAnul > 0)
        corp.insert(u"id_luna_anul"_s, *args.idLunaAnul);
    if (!args.dataStart.isEmpty())
        corp.insert(u"data_start"_s, args.dataStart);
    if (!args.dataStop.isEmpty())
        corp.insert(u"data_stop"_s, args.dataStop);
    // What counts is whether a list was given, not what it holds: an empty list still travels as
    // [], while an unset one leaves its key out.
    if (args.elevi)
        corp.insert(u"elevi"_s, *args.elevi);
    if (args.burse)
        corp.insert(u"burse"_s, *args.burse);
    if (args.stat)
        corp.insert(u"stat"_s, *args.stat);
    net::HttpRequest cerere = cerereBursePost(_burseExportBase(), std::move(corp));
    cerere.responseType = net::ResponseType::Bytes;
    // The document wait bounds sending as well as receiving.
    cerere.sendTimeout = TimpiBurse::curent().documente;
    cerere.receiveTimeout = TimpiBurse::curent().documente;
    co_return (co_await _trimite(std::move(cerere))).raw;
}

// Every argument travels in the query and nothing in a body. The month is sent as given, even 0,
// where `getBurse` and `getBurseBytes` would leave it out.
QCoro::Task<QByteArray> ApiBurse::getBurseXmlBytes(int idAnul, int idJudet, int idUnitate, int idLunaAnul)
{
    net::HttpRequest cerere;
    cerere.url = _burseXmlBase();
    if (!judet().isEmpty())
        cerere.query.set({u"judet"_s, judet()});
    cerere.query.set({u"id_unitate"_s, idUnitate});
    cerere.query.set({u"id_judet"_s, idJudet});
    cerere.query.set({u"id_anul"_s, idAnul});
    cerere.query.set({u"id_luna_anul"_s, idLunaAnul});
    cerere.responseType = net::ResponseType::Bytes;
    cerere.statusRule = net::status::success();
    cerere.receiveTimeout = TimpiBurse::curent().citire;
    co_return (co_await _trimite(std::move(cerere))).raw;
}
