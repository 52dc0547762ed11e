/*
 * Fetches portfolio lists, documents and archives for staff and pupils. Each public method only
 * fills a query and passes it to `_portofoliuGet`, which sends it, turns a refusal into an
 * exception and extracts "data". The archive calls also pass a receive limit, read from the shared
 * `TimpiPortofoliuSec` when they start.
 */
#include "core/api/api_portofoliu.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

// One object for the whole program, created at the first call. It is returned by reference, so a
// changed limit applies to later archive calls, while those already started keep the value they
// copied.
TimpiPortofoliuSec &TimpiPortofoliuSec::curent()
{
    static TimpiPortofoliuSec timpi;
    return timpi;
}

QCoro::Task<QJsonObject> ApiPortofoliu::_portofoliuGet(QString action, net::Query query, DataStraina straina,
                                                       std::optional<std::chrono::milliseconds> asteptare)
{
    net::HttpRequest cerere = _getCerere(std::move(action), std::move(query));
    // Without a given wait this stays empty, and the request carries no limit of its own.
    cerere.receiveTimeout = asteptare;
    const net::HttpReply reply = co_await _trimite(std::move(cerere));
    const QJsonObject corp = _raspunsIntreg(reply);
    // A refusal keeps its reason: it must not read as an empty list or an empty archive.
    const QJsonValue success = corp.value(u"success"_s);
    if (success.isBool() && !success.toBool()) {
        const QString mesaj = json::text(corp, u"message");
        throw ApiMesajError(mesaj.isEmpty() ? u"Cererea a fost refuzată de server."_s : mesaj);
    }
    // Must come after the refusal check, or a refused reply without "data" would read as empty.
    // With `Refuz`, the same shape goes on to `_date`.
    if (straina == DataStraina::Gol && !corp.value(u"data"_s).isObject())
        co_return QJsonObject{};
    co_return _date(corp);
}

QCoro::Task<QJsonObject> ApiPortofoliu::getCadreLista(QString q)
{
    net::Query query;
    query.set({u"q"_s, std::move(q)});
    query.set({u"limit"_s, kLimitaCadre});
    co_return co_await _portofoliuGet(u"portofoliu_cadre_lista"_s, std::move(query), DataStraina::Refuz);
}

QCoro::Task<QJsonObject> ApiPortofoliu::getDocsCadru(QString cnp)
{
    net::Query query;
    query.set({u"cnp_cadru"_s, std::move(cnp)});
    co_return co_await _portofoliuGet(u"portofoliu_cadre_docs"_s, std::move(query), DataStraina::Refuz);
}

QCoro::Task<QJsonObject> ApiPortofoliu::getZipPortofoliuCadru(QString cnp)
{
    net::Query query;
    query.set({u"cnp_cadru"_s, std::move(cnp)});
    const std::chrono::milliseconds asteptare = TimpiPortofoliuSec::curent().zip;
    co_return co_await _portofoliuGet(u"portofoliu_cadre_zip"_s, std::move(query), DataStraina::Refuz, asteptare);
}

QCoro::Task<QJsonObject> ApiPortofoliu::searchEleviPortofoliuSec(QString q)
{
    net::Query query;
    query.set({u"q"_s, std::move(q)});
    query.set({u"limit"_s, kLimitaElevi});
    co_return co_await _portofoliuGet(u"portofoliu_sec_search_elevi"_s, std::move(query), DataStraina::Refuz);
}

QCoro::Task<QJsonObject> ApiPortofoliu::getDocsPortofoliuElev(QString cnp)
{
    net::Query query;
    query.set({u"cnp_elev"_s, std::move(cnp)});
    // The one call that uses `Gol`: a "data" that is null, missing or [] gives an empty object
    // here.
    co_return co_await _portofoliuGet(u"portofoliu_sec_docs_elev"_s, std::move(query), DataStraina::Gol);
}

QCoro::Task<QJsonObject> ApiPortofoliu::getZipPortofoliuElev(QString cnp)
{
    net::Query query;
    query.set({u"cnp_elev"_s, std::move(cnp)});
    const std::chrono::milliseconds asteptare = TimpiPortofoliuSec::curent().zip;
    co_return co_await _portofoliuGet(u"portofoliu_sec_zip_elev"_s, std::move(query), DataStraina::Refuz, asteptare);
}
