/*
 * Builds the HTTP requests for the catalogue reports, report files, pupil record and school
 * statistics, and turns the replies into maps, lists, counts or raw bytes. Most reports start from
 * _raport, add their own filters and waits, go out through _trimite and are unpacked from the top
 * level by rapLista or rapCorp, which turn an unexpected body into an empty result. The statistics
 * go to actions named through _getCerere or _postCerere, and their envelope passes an inherited
 * check before "data" is read. The methods keep nothing in the object: each request is complete
 * before it is moved into _trimite, so options must be set before that.
 */
#include "core/api/api_rapoarte.h"

#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using net::HttpReply;

namespace {

// An import's body written with its records' keys in the order they were read.
net::HttpRequest importOrdonat(net::HttpRequest request, const QString &cheie, const QString &valoare,
                               int idAnScolar, QList<JsonOrdonat> randuri)
{
    // JsonOrdonat is used down to the written bytes because a QJsonObject keeps its keys sorted
    // and would lose the order in which the rows were read. The body holds "anull", then the
    // caller's own key ("sesiunea" or "moment"), then "elevi".
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"anull"_s, idAnScolar);
    body.set(cheie, valoare);
    body.set(u"elevi"_s, JsonOrdonat::lista(std::move(randuri)));
    // The request arrives from _getCerere, which supplies the action, so the method has to be
    // switched here. The body is raw bytes, so its content type is set by hand as well.
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    // The send wait is raised along with the receive wait, since all the rows travel in this one
    // body.
    request.receiveTimeout = 300s;
    request.sendTimeout = 300s;
    return request;
}

// A top-level list of a report, its items copied as maps; empty when the body is not an
// object or the key is missing.
QList<QJsonObject> rapLista(const HttpReply &reply, const QString &cheie)
{
    if (!reply.isObject())
        return {};
    const QJsonValue value = reply.object().value(cheie);
    // An absent key reads as Undefined, so this one test covers a missing key, a null and a map
    // alike: {"clase": null} gives an empty list.
    if (!value.isArray())
        return {};
    return json::objects(value, cheie);
}

// Gives the top-level map, or an empty one for any other kind of body. The caller can't tell an
// unexpected body from a reply that is really {}.
QJsonObject rapCorp(const HttpReply &reply)
{
    return reply.isObject() ? reply.object() : QJsonObject{};
}

// Adds a filter only when it has text. A plain QString converts to the optional, so both kinds of
// argument can be passed: nullopt and "" leave the key out, while "2024-09-01" is sent.
void rapDacaNegol(net::Query &query, const QString &cheie, const std::optional<QString> &valoare)
{
    if (valoare && !valoare->isEmpty())
        query.set({cheie, *valoare});
}

// "data"."randuri" of a tested reply as a whole number; 0 when either is missing.
int rapRanduriSterse(const QJsonObject &body)
{
    // No step needs its own check: a missing key reads as Undefined, toObject() turns that into an
    // empty map, and the next lookup gives Undefined again.
    return json::truncatedInt(body.value(u"data"_s).toObject().value(u"randuri"_s), u"randuri"_s);
}

// The strict reading of "data": when it is missing, null or a list, the reply counts as malformed
// and throws. Use it where an empty map would pass for a real answer; _date and a plain toObject()
// are the milder ways used elsewhere here.
QJsonObject rapDataIndexat(const QJsonObject &body)
{
    const QJsonValue data = body.value(u"data"_s);
    if (!data.isObject())
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    return data.toObject();
}

} // namespace

// Sets the part shared by the reports of the script: address, report name, unit, school year and
// county. The response type and the waits stay at their defaults, so a caller that needs others
// sets them on the returned request before sending it.
net::HttpRequest ApiRapoarte::_raport(QString raport, std::optional<QString> format, int idAnScolar, int idJudet,
                                      int idUnitate) const
{
    net::HttpRequest request;
    request.url = _catalogPdfBase();
    request.query.set({u"raport"_s, std::move(raport)});
    // Only presence counts here: nullopt leaves "format" out, but an empty string that was given
    // is still set. This differs from rapDacaNegol.
    if (format)
        request.query.set({u"format"_s, *format});
    request.query.set({u"id_unitate"_s, idUnitate});
    request.query.set({u"id_an_scolar"_s, idAnScolar});
    request.query.set({u"id_judet"_s, idJudet});
    return request;
}

// ---- JSON reports

QCoro::Task<QList<QJsonObject>> ApiRapoarte::getCorigenteClase(int idAnScolar, int idJudet, int idUnitate)
{
    net::HttpRequest request = _raport(u"corigente_clase"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    request.receiveTimeout = 180s;
    // The reply is a temporary that lives until the end of this statement. That is enough, because
    // rapLista returns its own list and keeps no reference to the reply.
    co_return rapLista(co_await _trimite(std::move(request)), u"clase"_s);
}

QCoro::Task<QList<QJsonObject>> ApiRapoarte::getRapoarteCadre(int idAnScolar, int idJudet, int idUnitate)
{
    // Asked without a "format" key, unlike the other list reports, which name "json".
    net::HttpRequest request = _raport(u"lista_cadre"_s, std::nullopt, idAnScolar, idJudet, idUnitate);
    request.receiveTimeout = 120s;
    co_return rapLista(co_await _trimite(std::move(request)), u"cadre"_s);
}

QCoro::Task<QList<QJsonObject>> ApiRapoarte::getModulePerioade(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                               int idUnitate)
{
    net::HttpRequest request = _raport(u"module_perioade"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    // The class is set even when it is empty, because it is a required argument here;
    // getCarnetNote treats it as an optional filter.
    request.query.set({u"id_clasa_siiir"_s, idClasaSiiir});
    request.receiveTimeout = 30s;
    co_return rapLista(co_await _trimite(std::move(request)), u"module"_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getCarnetMedii(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                     int idUnitate)
{
    net::HttpRequest request = _raport(u"carnet_medii"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    request.query.set({u"id_clasa_siiir"_s, idClasaSiiir});
    request.receiveTimeout = 180s;
    // The whole top-level map is handed back, so picking the keys out of it is left to the caller.
    co_return rapCorp(co_await _trimite(std::move(request)));
}

QCoro::Task<QList<QJsonObject>> ApiRapoarte::getCarnetNote(int idAnScolar, std::optional<QString> idClasaSiiir,
                                                           int idJudet, int idUnitate)
{
    net::HttpRequest request = _raport(u"carnet_note"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    // With no class, or an empty one, the request carries only the unit, year and county.
    rapDacaNegol(request.query, u"id_clasa_siiir"_s, idClasaSiiir);
    request.receiveTimeout = 180s;
    co_return rapLista(co_await _trimite(std::move(request)), u"rows"_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getAbsenteScoala(std::optional<QString> dataStart,
                                                       std::optional<QString> dataStop, int idAnScolar, int idJudet,
                                                       int idUnitate)
{
    net::HttpRequest request = _raport(u"absente_scoala"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    // The two ends are independent: with only dataStart given, "data_start" is sent alone.
    rapDacaNegol(request.query, u"data_start"_s, dataStart);
    rapDacaNegol(request.query, u"data_stop"_s, dataStop);
    request.receiveTimeout = 180s;
    co_return rapCorp(co_await _trimite(std::move(request)));
}

QCoro::Task<QJsonObject> ApiRapoarte::getAbsenteZiIntreaga(QString dataStart, QString dataStop, int idAnScolar,
                                                           int idJudet, int idUnitate)
{
    net::HttpRequest request = _raport(u"absente_zi_intreaga"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    // The dates are plain strings here, yet an empty one is still left out, just as in
    // getAbsenteScoala.
    rapDacaNegol(request.query, u"data_start"_s, dataStart);
    rapDacaNegol(request.query, u"data_stop"_s, dataStop);
    request.receiveTimeout = 180s;
    co_return rapCorp(co_await _trimite(std::move(request)));
}

QCoro::Task<QList<QJsonObject>> ApiRapoarte::getRegistruElevi(int idAnScolar, int idJudet, int idUnitate)
{
    net::HttpRequest request = _raport(u"registru_elevi"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    request.receiveTimeout = 180s;
    co_return rapLista(co_await _trimite(std::move(request)), u"elevi"_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getSituatieObservatiiClasa(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                                 int idUnitate)
{
    net::HttpRequest request = _raport(u"observatii_clasa"_s, u"json"_s, idAnScolar, idJudet, idUnitate);
    request.query.set({u"id_clasa_siiir"_s, idClasaSiiir});
    request.receiveTimeout = 120s;
    // Must be set before the request is moved into _trimite. It lets an error status come back as
    // a reply, so that the checks below decide the outcome.
    request.statusRule = _condicaOpt();
    const HttpReply reply = co_await _trimite(std::move(request));
    // Every status is read, but only a 2xx reply can be the success; a 500 gets the text too.
    if (reply.isObject() && reply.status >= 200 && reply.status <= 299) {
        const QJsonObject body = reply.object();
        const QJsonValue success = body.value(u"success"_s);
        const QJsonValue data = body.value(u"data"_s);
        // "success" has to be the boolean true; 1 or "true" does not count. An empty "data" map is
        // a valid result, while a missing or null one falls through to the fixed text. A 500
        // carrying {"success": true, "data": {}} never gets this far.
        if (success.isBool() && success.toBool() && data.isObject())
            co_return data.toObject();
    }
    throw ApiMesajError(u"Situația nu a putut fi încărcată. Încercați din nou."_s);
}

// Reads the report as text and leaves it to _textSauFisier to tell data from a file. The report's
// name comes from the caller, and no "format" is sent.
QCoro::Task<QJsonObject> ApiRapoarte::getStatCap1(QStringList clase, QString formatiune, int idAnScolar, int idJudet,
                                                  int idUnitate, QString moment, QString raport)
{
    net::HttpRequest request = _raport(std::move(raport), std::nullopt, idAnScolar, idJudet, idUnitate);
    // The classes go as one value: "5A" and "5B" become "5A,5B". An empty list sends no key,
    // whereas "moment" below is set even when it is empty.
    if (!clase.isEmpty())
        request.query.set({u"clase"_s, clase.join(u',')});
    rapDacaNegol(request.query, u"formatiune"_s, formatiune);
    request.query.set({u"moment"_s, std::move(moment)});
    // Text is asked for so that _textSauFisier can look at the first characters before anything is
    // parsed as JSON.
    request.responseType = net::ResponseType::Text;
    request.receiveTimeout = 300s;
    co_return _textSauFisier(co_await _trimite(std::move(request)));
}

// Turns a reply of uncertain kind into a map. A body already parsed as an object is returned at
// once; otherwise the first characters decide between a file, JSON text and anything else, and
// only a JSON object gets through. The other cases throw, each with its own message.
QJsonObject ApiRapoarte::_textSauFisier(const HttpReply &reply)
{
    if (reply.isObject())
        return reply.object();
    // The body sits in a different field depending on its kind; whatever did not come as text is
    // decoded from the raw bytes as UTF-8.
    QString text = reply.kind == HttpReply::BodyKind::Text ? reply.text : QString::fromUtf8(reply.raw);
    // Leading white space is dropped because the tests below look at the very first character. For
    // a newline and two spaces before "{", start ends at 3. A body of white space only becomes
    // empty and reaches the last throw.
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    text.remove(0, start);
    // "PK" opens ZIP containers, which include .xlsx and .docx files, and "%PDF" opens a PDF.
    // Either one means the script produced a document where data was expected.
    if (text.startsWith(u"PK"_s) || text.startsWith(u"%PDF"_s)) {
        // The request goes to catalog_pdf.php, so the message names that script.
        throw ApiMesajError(u"Serverul a întors un fișier, nu date. Probabil „catalog_rapoarte.php\" nu e încă urcat pe server."_s);
    }
    // "[" is let in although a list is never accepted: [1,2] parses well, fails isObject() and is
    // reported as a malformed reply rather than as "not JSON".
    if (text.startsWith(u'{') || text.startsWith(u'[')) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw ApiRaspunsInvalid(u"răspunsul nu este un obiect JSON"_s);
        return doc.object();
    }
    // Reached by an empty body or by an HTML page, which starts with "<".
    throw ApiMesajError(u"Răspuns neașteptat de la server (nu e JSON)."_s);
}

// ---- files

QCoro::Task<QByteArray> ApiRapoarte::getRaportBytes(QString format, int idAnScolar, int idJudet, int idUnitate,
                                                    std::optional<int> pragAbs, std::optional<int> pragCorig,
                                                    QString raport, OptiuniRaport optiuni)
{
    net::HttpRequest request = _raport(std::move(raport), std::move(format), idAnScolar, idJudet, idUnitate);
    // "download" is asked for here, while the two catalogue files below ask for "inline".
    request.query.set({u"output"_s, u"download"_s});
    rapDacaNegol(request.query, u"id_clasa_siiir"_s, optiuni.idClasaSiiir);
    if (!optiuni.clase.isEmpty())
        request.query.set({u"clase"_s, optiuni.clase.join(u',')});
    rapDacaNegol(request.query, u"cnp"_s, optiuni.cnp);
    rapDacaNegol(request.query, u"momcor"_s, optiuni.momcor);
    // The thresholds are tested for presence, not for value, so a threshold of 0 is sent and
    // differs from one not given.
    if (pragCorig)
        request.query.set({u"prag_corig"_s, *pragCorig});
    if (pragAbs)
        request.query.set({u"prag_abs"_s, *pragAbs});
    // The flag is sent as "1" or not at all; there is no "0" form.
    if (optiuni.doarBursieri)
        request.query.set({u"doar_bursieri"_s, u"1"_s});
    request.responseType = net::ResponseType::Bytes;
    request.receiveTimeout = 300s;
    request.sendTimeout = 300s;
    co_return (co_await _trimite(std::move(request))).raw;
}

QCoro::Task<QByteArray> ApiRapoarte::getCatalogPdfBytes(std::optional<QString> format, int idAnScolar,
                                                        QString idClasaSiiir, int idJudet, int idUnitate)
{
    net::HttpRequest request;
    request.url = _catalogPdfBase();
    // This assignment replaces the whole query, so the optional "format" has to be added after it.
    request.query = {{u"id_clasa_siiir"_s, idClasaSiiir}, {u"id_unitate"_s, idUnitate},
                     {u"id_an_scolar"_s, idAnScolar}, {u"id_judet"_s, idJudet}, {u"output"_s, u"inline"}};
    rapDacaNegol(request.query, u"format"_s, format);
    // No wait is set here, so the default one applies, unlike the 300 s of the other two file
    // requests.
    request.responseType = net::ResponseType::Bytes;
    co_return (co_await _trimite(std::move(request))).raw;
}

QCoro::Task<QByteArray> ApiRapoarte::getCatalogSimultanPdfBytes(QStringList clase, std::optional<QString> format,
                                                                int idAnScolar, int idJudet, int idUnitate,
                                                                QString titlu)
{
    net::HttpRequest request;
    request.url = _catalogPdfBase();
    // The first class is repeated under "id_clasa_siiir": classes 101 and 102 send "101,102" and
    // "101". value(0) gives an empty string for an empty list, where at(0) would be out of range.
    request.query = {{u"simultan"_s, clase.join(u',')}, {u"id_clasa_siiir"_s, clase.value(0)},
                     {u"id_unitate"_s, idUnitate}, {u"id_an_scolar"_s, idAnScolar}, {u"id_judet"_s, idJudet},
                     {u"output"_s, u"inline"}};
    rapDacaNegol(request.query, u"titlu"_s, titlu);
    rapDacaNegol(request.query, u"format"_s, format);
    request.responseType = net::ResponseType::Bytes;
    request.receiveTimeout = 300s;
    co_return (co_await _trimite(std::move(request))).raw;
}

QCoro::Task<QJsonObject> ApiRapoarte::checkCatalogPdf(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                      int idUnitate)
{
    net::HttpRequest request;
    // Goes to the check address, not to the report script, and names only the class, unit, year
    // and county.
    request.url = _catalogPdfCheckBase();
    request.query = {{u"id_clasa_siiir"_s, idClasaSiiir}, {u"id_unitate"_s, idUnitate},
                     {u"id_an_scolar"_s, idAnScolar}, {u"id_judet"_s, idJudet}};
    co_return rapCorp(co_await _trimite(std::move(request)));
}

// ---- the secretariat's pupil record

QCoro::Task<QJsonObject> ApiRapoarte::getSecretariatDateElev(qint64 cnp, int idAnScolar, int idClasaSiiir)
{
    // cnp is 64-bit because a 13-digit number is far above the int limit of 2,147,483,647.
    net::HttpRequest request = _getCerere(
        u"sec_date_elev"_s, {{u"cnp"_s, cnp}, {u"id_an_scolar"_s, idAnScolar}, {u"id_clasa_siiir"_s, idClasaSiiir}});
    // A missing "data" is an empty record; a "data" that is not a map is malformed.
    co_return _date(_raspunsIntreg(co_await _trimite(std::move(request))));
}

// ---- statistics

QCoro::Task<QJsonObject> ApiRapoarte::statBacStatus(int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"stat_bac_status"_s, {{u"anull"_s, idAnScolar}});
    const HttpReply reply = co_await _trimite(std::move(request));
    // A mild reading, unlike rapDataIndexat: a "data" that is missing or not a map becomes an
    // empty map and does not throw.
    co_return _raspunsIntreg(reply).value(u"data"_s).toObject();
}

QCoro::Task<QJsonObject> ApiRapoarte::stat400Status(int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"stat400_status"_s, {{u"anull"_s, idAnScolar}});
    const HttpReply reply = co_await _trimite(std::move(request));
    co_return _raspunsIntreg(reply).value(u"data"_s).toObject();
}

QCoro::Task<QJsonObject> ApiRapoarte::statBacImport(int idAnScolar, QString sesiunea, QList<JsonOrdonat> randuri)
{
    // Starts from _getCerere because _postCerere is given a QJsonObject, which would sort the
    // records' keys; importOrdonat then makes it a POST with the ordered body.
    net::HttpRequest request =
        importOrdonat(_getCerere(u"stat_bac_import"_s), u"sesiunea"_s, sesiunea, idAnScolar, std::move(randuri));
    // The check runs first, so a refused import fails with its message before "data" is looked at.
    // After that "data" must be a map.
    co_return rapDataIndexat(_verificat(co_await _trimite(std::move(request)), u"Eroare la import bac."_s));
}

QCoro::Task<int> ApiRapoarte::statBacSterge(int idAnScolar, std::optional<QString> sesiunea)
{
    QJsonObject body{{u"anull"_s, idAnScolar}};
    // Only presence is tested: without a session the body names just the year.
    if (sesiunea)
        body.insert(u"sesiunea"_s, *sesiunea);
    net::HttpRequest request = _postCerere(u"stat_bac_sterge"_s, body);
    // The count comes from the reply, and 0 also stands for a reply that does not state one.
    co_return rapRanduriSterse(_verificat(co_await _trimite(std::move(request)), u"Eroare la ștergere."_s));
}

QCoro::Task<QJsonObject> ApiRapoarte::stat400Import(int idAnScolar, QList<JsonOrdonat> randuri, QString moment)
{
    net::HttpRequest request =
        importOrdonat(_getCerere(u"stat400_import"_s), u"moment"_s, moment, idAnScolar, std::move(randuri));
    // Read through _date, so here a missing "data" is an empty result, where statBacImport would
    // throw.
    co_return _date(_verificat(co_await _trimite(std::move(request)), u"Eroare la import."_s));
}

QCoro::Task<int> ApiRapoarte::stat400StergeAn(int idAnScolar, QString moment)
{
    QJsonObject body{{u"anull"_s, idAnScolar}};
    // An empty moment is left out, and the deletion then names only the year.
    if (!moment.isEmpty())
        body.insert(u"moment"_s, moment);
    net::HttpRequest request = _postCerere(u"stat400_sterge_an"_s, body);
    co_return rapRanduriSterse(_verificat(co_await _trimite(std::move(request)), u"Eroare la ștergere."_s));
}

QCoro::Task<QStringList> ApiRapoarte::getStatStructuri(int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"stat_structuri"_s, {{u"id_an_scolar"_s, idAnScolar}});
    const QJsonObject body = _raspunsIntreg(co_await _trimite(std::move(request)));
    QStringList structuri;
    // A missing "data" or "structuri" gives an empty array and so no turns of the loop. The chain
    // is sound in a range-for because toArray() returns by value: only that last temporary is kept
    // alive while the loop runs.
    for (const QJsonValue &item : body.value(u"data"_s).toObject().value(u"structuri"_s).toArray())
        structuri.append(json::textForm(item));
    co_return structuri;
}

QCoro::Task<QJsonObject> ApiRapoarte::getStatDim(QString dim, QString formatiune, int idAnScolar, QString moment,
                                                 QString nivel)
{
    net::HttpRequest request = _getCerere(u"stat_dim"_s, {{u"dim"_s, dim}, {u"nivel"_s, nivel},
                                                          {u"id_an_scolar"_s, idAnScolar}, {u"moment"_s, moment}});
    rapDacaNegol(request.query, u"formatiune"_s, formatiune);
    // The fixed text tells the user that nothing has been imported for this report.
    co_return _statCitire(co_await _trimite(std::move(request)), u"Nu există date importate (raport 400)."_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getStatVarsteNivel(QString formatiune, int idAnScolar, QString moment,
                                                         QString nivel)
{
    net::HttpRequest request = _getCerere(
        u"stat_varste_nivel"_s, {{u"nivel"_s, nivel}, {u"id_an_scolar"_s, idAnScolar}, {u"moment"_s, moment}});
    // Added after the request is built, since an empty value must leave the key out and the list
    // above would set it regardless.
    rapDacaNegol(request.query, u"formatiune"_s, formatiune);
    co_return _statCitire(co_await _trimite(std::move(request)), u"Nu există date importate (raport 400)."_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getStatBacDim(QString dim, QString formatiune, int idAnScolar)
{
    net::HttpRequest request = _getCerere(u"stat_bac_dim"_s, {{u"dim"_s, dim}, {u"id_an_scolar"_s, idAnScolar}});
    rapDacaNegol(request.query, u"formatiune"_s, formatiune);
    // The bac reads carry their own text, so the user learns which import is lacking.
    co_return _statCitire(co_await _trimite(std::move(request)), u"Nu există date bac importate."_s);
}

QCoro::Task<QJsonObject> ApiRapoarte::getStatBacCap5(int idAnScolar, QString formatiune)
{
    net::HttpRequest request = _getCerere(u"stat_bac_cap5"_s, {{u"id_an_scolar"_s, idAnScolar}});
    rapDacaNegol(request.query, u"formatiune"_s, formatiune);
    co_return _statCitire(co_await _trimite(std::move(request)), u"Nu există date bac importate."_s);
}

// The common end of the statistical reads. The envelope is tested first, and only then is "data"
// required to be a map; swapping the two would report a refusal as a malformed reply.
QJsonObject ApiRapoarte::_statCitire(const HttpReply &reply, const QString &textFix)
{
    return rapDataIndexat(_verificat(reply, textFix, DacaNuEObiect::TextFix));
}
