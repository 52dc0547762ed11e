/*
 * Talks to three back-office scripts that hold document templates and stored documents, and turns
 * their JSON into typed records. Lists go out through ApiService::getLista and come back through
 * citesteListaTpl, which builds each record with its fromJson. Writes fill an ordered JSON body
 * and hand it to ContracteService::_post with an action name, returning the reply untouched.
 * Downloads bypass both routes and issue their own GET with the token from AuthService. The size
 * and extension helpers serve the records' display methods.
 */
#include "core/documente_word/templates_service.h"

#include "foundation/api_errors.h"
#include "core/contracte/auth_service.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/raspuns_acceptat.h"
#include "foundation/json_camp.h"
#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"
#include "models/contracte_models.h"
#include "platform/net/http_client.h"

#include <QJsonArray>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

const QString kScriptTemplateuri = u"templateuri.php"_s;
const QString kScriptGlobal = u"templates_global.php"_s;
const QString kScriptDocumente = u"documente_mele.php"_s;

// An integer, or text that parses as one; the whole record fails otherwise.
qint64 idObligatoriuTpl(const QJsonValue &valoare, QAnyStringView key)
{
    // Takes the key only for the error text, so the caller that already fetched the value by
    // position, TemplateGlobal::fromJson, can share this check with the callers that look it up by
    // name.
    const std::optional<qint64> n = contracte_json::intreg(valoare);
    if (!n)
        throw ApiRaspunsInvalid(u"Câmpul „%1” nu este un număr întreg."_s.arg(key.toString()));
    return *n;
}

qint64 idObligatoriuTpl(const QJsonObject &json, const QString &key)
{
    return idObligatoriuTpl(json.value(key), key);
}

// An integer, or text that parses as one; 0 otherwise.
qint64 numarSauZeroTpl(const QJsonValue &value)
{
    // Used for file sizes and download counts, where an unreadable value must not cost the whole
    // record: a bad size ends up shown as "0 B". Ids go through idObligatoriuTpl instead.
    return contracte_json::intreg(value).value_or(0);
}

// A failed reply or one without a list reads as an empty list.
template<typename T>
QList<T> citesteListaTpl(const QJsonObject &reply)
{
    // Both tests are needed: an accepted reply may still carry "data" as null or an object, and
    // that too gives an empty list rather than an error.
    if (!acceptat(reply) || !reply.value(u"data"_s).isArray())
        return {};
    return json::recordsFrom<T>(ContracteService::_obiecte(reply.value(u"data"_s).toArray()));
}

// Reads a reply whose rows may have been kept apart from the envelope. The rows are read directly
// only when they were separated and the envelope was accepted; every other case goes through the
// QJsonObject overload, so both routes apply the same acceptance rule.
template<typename T>
QList<T> citesteListaTpl(const ApiService::ListaBruta &reply)
{
    if (!reply.separat || !acceptat(reply.plic))
        return citesteListaTpl<T>(reply.plic);
    // No value here means the direct reading was not possible, which differs from an empty list.
    // The whole reply is then rebuilt with intreg() and read the ordinary way.
    std::optional<QList<T>> inregistrari = reply.inregistrari<T>();
    return inregistrari ? *std::move(inregistrari) : citesteListaTpl<T>(reply.intreg());
}

// A missing value becomes an explicit JSON null, so the key is still present in the body. A given
// but empty string stays an empty string.
JsonOrdonat textSauNullTpl(const std::optional<QString> &value)
{
    return value ? JsonOrdonat(*value) : JsonOrdonat();
}

QString base64Tpl(const QByteArray &bytes)
{
    // Base64 output is plain ASCII, so the Latin-1 conversion loses nothing. The text is a third
    // longer than the data, rounded up to groups of four: 3 bytes give 4 characters and 4 bytes
    // give 8.
    return QString::fromLatin1(bytes.toBase64());
}

// The back office serves files on a plain GET with its token in the query. The address
// stays in here: it is never logged, shown or written anywhere.
QCoro::Task<std::optional<QByteArray>> descarcaTpl(QString script, qint64 id)
{
    // Checked before anything is built, so without a token no request leaves the program.
    const std::optional<QString> token = AuthService::token();
    if (!token)
        co_return std::nullopt;
    net::HttpClient::Options options;
    // Accepts any status as a normal reply, which leaves the decision to the comparison with 200
    // below. Errors of the transport itself still surface as exceptions from send.
    options.statusRule = net::status::any();
    // Held by the coroutine frame, so the client stays alive while the send is suspended.
    const auto http = std::make_unique<net::HttpClient>(std::move(options));
    net::HttpRequest request;
    request.url = ContracteService::url(script);
    request.query = net::Query{{u"action"_s, u"download"_s}, {u"id"_s, id}, {u"token"_s, *token}};
    request.responseType = net::ResponseType::Bytes;
    const net::HttpReply reply = co_await http->send(std::move(request));
    if (reply.status != 200)
        co_return std::nullopt;
    // An empty body with status 200 still gives a value, an empty byte array; callers must not
    // take it for a failed download.
    co_return reply.raw;
}

// Wraps descarcaTpl for callers that want one kind of failure: no token, another status and a
// thrown std::exception all come out as no value.
QCoro::Task<std::optional<QByteArray>> descarcaFaraEroareTpl(QString script, qint64 id)
{
    try {
        // The co_await has to stand inside the try. Handing back the inner task unawaited would
        // let its exception surface in the caller, past this handler.
        co_return co_await descarcaTpl(std::move(script), id);
    } catch (const std::exception &) {
        co_return std::nullopt;   // a failed transport is a download that gave nothing
    }
}

// Shared by the personal templates and the stored documents, which differ only in the script. The
// parameters are taken by value because a coroutine may outlive its caller's arguments; references
// could dangle after the first suspension.
QCoro::Task<QJsonObject> uploadBlobTpl(QString script, QByteArray bytes, QString fisierNume, qint64 id)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    body.set(u"fisier_nume"_s, fisierNume);
    body.set(u"fisier_base64"_s, base64Tpl(bytes));
    co_return co_await ContracteService::_post(std::move(script), u"upload_blob"_s, std::move(body));
}

// Treats a missing filter and an empty one alike: neither reaches the query, so a cleared search
// box asks for the unfiltered list.
void adaugaDacaNegolTpl(QMap<QString, QString> &query, const QString &key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.insert(key, *value);
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its "alt_document" key is also the fallback the fromJson methods use for a missing
// kind.
const QList<std::pair<QString, QString>> &tipuriDocument()
{
    static const QList<std::pair<QString, QString>> tipuri{
        {u"contract"_s, u"Contract"_s},          {u"adeverinta"_s, u"Adeverință"_s},
        {u"cerere"_s, u"Cerere"_s},              {u"decizie"_s, u"Decizie"_s},
        {u"proces_verbal"_s, u"Proces-verbal"_s}, {u"act_aditional"_s, u"Act adițional"_s},
        {u"declaratie"_s, u"Declarație"_s},      {u"anexa"_s, u"Anexă"_s},
        {u"fisa_post"_s, u"Fișă post"_s},        {u"conventie"_s, u"Convenție"_s},
        {u"nota_interna"_s, u"Notă internă"_s},  {u"raport"_s, u"Raport"_s},
        {u"adresa"_s, u"Adresă"_s},              {u"instiintare"_s, u"Înștiințare"_s},
        {u"borderou"_s, u"Borderou"_s},          {u"catalog"_s, u"Catalog"_s},
        {u"regulament"_s, u"Regulament"_s},      {u"alt_document"_s, u"Alt document"_s}};
    return tipuri;
}

// Compares keys exactly, case included: "proces_verbal" gives "Proces-verbal", while "Contract" is
// not found as a key and comes back unchanged.
QString labelTipDocument(const QString &key)
{
    for (const auto &[k, label] : tipuriDocument())
        if (k == key)
            return label;
    return key;
}

namespace {

// `bytes` over 2^`putere` with one decimal, as QString::number(…, 'f', 1) writes the exact
// quotient (a tie rounds up), worked out in integers: a list of thousands of templates
// formatted every size through the double printer.
QString oZecimalaTpl(qint64 bytes, int putere, QStringView unitate)
{
    // Shift and mask split the size into whole units and a remainder. For 1536 bytes and putere 10
    // the whole part is 1 and the remainder 512; 512 * 10 >> 10 gives the decimal 5, hence "1.5
    // KB".
    const qint64 unu = qint64(1) << putere;
    qint64 intreg = bytes >> putere;
    const qint64 zeci = (bytes & (unu - 1)) * 10;
    qint64 zecimala = zeci >> putere;
    // Rounds on what is left after the first decimal, and carries when 9 becomes 10. For 2047
    // bytes the scaled remainder is 10230, giving decimal 9 with 1014 left over; this rounds up to
    // 10, so the result is "2.0 KB" and not "1.10 KB".
    if (2 * (zeci & (unu - 1)) >= unu && ++zecimala == 10) {
        zecimala = 0;
        ++intreg;
    }
    return QString::number(intreg) + u'.' + QChar(u'0' + int(zecimala)) + unitate;
}

} // namespace

// The unit is chosen before rounding, so 1048575 bytes reads "1024.0 KB" and one byte more reads
// "1.0 MB". MB is the largest unit: 1 GB shows as "1024.0 MB". A negative size falls into the
// first branch and is printed as bytes.
QString dimensiuneText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    if (bytes < 1024 * 1024)
        return oZecimalaTpl(bytes, 10, u" KB");
    // Beyond 2^53 the double the printer was given is no longer the size itself.
    if (bytes < (qint64(1) << 53))
        return oZecimalaTpl(bytes, 20, u" MB");
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

// Only the last point counts: "raport.v2.DOCX" gives "docx". A name that ends in a point gives an
// empty text, just like a name without one.
QString extensieFisier(const QString &name)
{
    const qsizetype punct = name.lastIndexOf(u'.');
    if (punct < 0)
        return QString();
    return name.mid(punct + 1).toLower();
}

TemplatePersonal TemplatePersonal::fromJson(const QJsonObject &json)
{
    TemplatePersonal t;
    t.id = idObligatoriuTpl(json, u"id"_s);
    // The subscriber id may be absent here, but when present it must be an integer. The value is
    // not stored; the call is made for its check alone.
    if (json.contains(u"abonat_id"_s))
        idObligatoriuTpl(json, u"abonat_id"_s);
    t.templateGlobalDenumire = contracte_json::textStrict(json, u"template_global_denumire"_s);
    t.tip = contracte_json::textStrict(json, u"tip"_s).value_or(u"alt_document"_s);
    t.denumire = contracte_json::textStrict(json, u"denumire"_s).value_or(QString());
    t.descriere = contracte_json::textStrict(json, u"descriere"_s);
    t.fisierNume = contracte_json::textStrict(json, u"fisier_nume"_s);
    t.fisierDimensiune = numarSauZeroTpl(json.value(u"fisier_dimensiune"_s));
    // Null or missing keeps the default "propriu" from the struct. Other types are turned into
    // text, so true becomes "true" and the number 3 becomes "3"; neither then counts as
    // estePropriu or estePartajat.
    const QJsonValue sursa = json.value(u"sursa"_s);
    if (sursa.isString())
        t.sursa = sursa.toString();
    else if (!sursa.isNull() && !sursa.isUndefined())
        t.sursa = sursa.isDouble() ? QString::number(sursa.toDouble()) : sursa.toVariant().toString();
    t.sursaDenumire = contracte_json::textStrict(json, u"sursa_denumire"_s);
    t.partajatUnitatiScolare = contracte_json::flag(json.value(u"partajat_unitati_scolare"_s));
    // These fields have no member to go to; they are read only so that the strict text check
    // covers them too.
    for (const QString &key : {u"fisier_mime"_s, u"created_at"_s, u"updated_at"_s})
        contracte_json::textStrict(json, key);
    return t;
}

TemplateGlobal TemplateGlobal::fromJson(const QJsonObject &json)
{
    // The library lists thousands: each key looked for first where the last template had it.
    enum { Id, Categorie, Denumire, Descriere, SursaOficiala, FisierNume, FisierDimensiune, Tags, Downloads,
           // The enumerators index the key list below, so both must keep the same order and
           // length. Tags is 7 and "tags" is the eighth name; inserting a key in one list alone
           // would shift each later field onto the wrong value.
           DejaClonat, FisierMime, CreatedAt };
    // The remembered positions belong to one thread, so lists parsed on different threads do not
    // share them.
    thread_local const json::CheiRand chei{"id"_L1, "categorie"_L1, "denumire"_L1, "descriere"_L1,
                                           "sursa_oficiala"_L1, "fisier_nume"_L1, "fisier_dimensiune"_L1, "tags"_L1,
                                           "downloads"_L1, "deja_clonat"_L1, "fisier_mime"_L1, "created_at"_L1};
    const json::CampuriRand campuri(json);
    const auto valoare = [&](qsizetype i) { return campuri.valoare(chei, i); };
    // Passes the key's name along with its value, so the check has the name although the lookup
    // went by index.
    const auto text = [&](qsizetype i) { return contracte_json::textStrictDin(valoare(i), chei.nume(i)); };
    TemplateGlobal t;
    t.id = idObligatoriuTpl(valoare(Id), u"id");
    t.categorie = text(Categorie).value_or(u"alt_document"_s);
    t.denumire = text(Denumire).value_or(QString());
    t.descriere = text(Descriere);
    t.sursaOficiala = text(SursaOficiala);
    t.fisierNume = text(FisierNume).value_or(QString());
    t.fisierDimensiune = numarSauZeroTpl(valoare(FisierDimensiune));
    t.tags = text(Tags);
    t.downloads = numarSauZeroTpl(valoare(Downloads));
    // Only a JSON true counts as cloned; the number 1, the text "1" or a missing key all read as
    // false. This is narrower than a call to contracte_json::flag.
    t.dejaClonat = valoare(DejaClonat) == QJsonValue(true);
    text(FisierMime);
    text(CreatedAt);
    return t;
}

DocumentMeu DocumentMeu::fromJson(const QJsonObject &json)
{
    DocumentMeu d;
    d.id = idObligatoriuTpl(json, u"id"_s);
    // Unlike in TemplatePersonal, the subscriber id must be present here; a document without it
    // fails the whole record, though the value is not kept.
    idObligatoriuTpl(json, u"abonat_id"_s);
    d.templateDenumire = contracte_json::textStrict(json, u"template_denumire"_s);
    d.tip = contracte_json::textStrict(json, u"tip"_s).value_or(u"alt_document"_s);
    d.titlu = contracte_json::textStrict(json, u"titlu"_s).value_or(QString());
    d.numarDocument = contracte_json::textStrict(json, u"numar_document"_s);
    d.dataDocument = contracte_json::textStrict(json, u"data_document"_s);
    d.fisierNume = contracte_json::textStrict(json, u"fisier_nume"_s).value_or(QString());
    d.fisierDimensiune = numarSauZeroTpl(json.value(u"fisier_dimensiune"_s));
    d.observatii = contracte_json::textStrict(json, u"observatii"_s);
    d.status = contracte_json::textStrict(json, u"status"_s).value_or(u"draft"_s);
    for (const QString &key : {u"fisier_mime"_s, u"created_at"_s, u"updated_at"_s})
        contracte_json::textStrict(json, key);
    return d;
}

// --- templateuri.php

QCoro::Task<QList<TemplatePersonal>> TemplateUriService::list()
{
    QMap<QString, QString> query{{u"action"_s, u"list"_s}};
    const ApiService::ListaBruta reply =
        co_await ApiService::getLista(ContracteService::url(kScriptTemplateuri), std::move(query));
    co_return citesteListaTpl<TemplatePersonal>(reply);
}

QCoro::Task<QJsonObject> TemplateUriService::update(qint64 id, QString tip, QString denumire, QString descriere,
                                                    std::optional<bool> partajat)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    body.set(u"tip"_s, tip);
    body.set(u"denumire"_s, denumire);
    body.set(u"descriere"_s, descriere);
    // Tests whether a flag was given, not its value: an explicit false is still sent, and that is
    // how a caller asks to stop sharing.
    if (partajat)
        body.set(u"partajat_unitati_scolare"_s, *partajat);
    co_return co_await ContracteService::_post(kScriptTemplateuri, u"update"_s, std::move(body));
}

QCoro::Task<QJsonObject> TemplateUriService::deleteTemplate(qint64 id)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    co_return co_await ContracteService::_post(kScriptTemplateuri, u"delete"_s, std::move(body));
}

QCoro::Task<QJsonObject> TemplateUriService::uploadBlob(QByteArray bytes, QString fisierNume, qint64 id)
{
    co_return co_await uploadBlobTpl(kScriptTemplateuri, std::move(bytes), std::move(fisierNume), id);
}

QCoro::Task<QJsonObject> TemplateUriService::cloneShared(qint64 id)
{
    // Starts from an empty object because a default JsonOrdonat is null. The id travels under its
    // own key here, so _corpId is not used.
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"id_template_partajat"_s, contracte_json::valoare(id));
    co_return co_await ContracteService::_post(kScriptTemplateuri, u"clone_shared"_s, std::move(body));
}

QCoro::Task<std::optional<QByteArray>> TemplateUriService::download(qint64 id)
{
    // Calls the throwing variant, so callers must be ready for transport exceptions; the download
    // methods of the other two services absorb them.
    co_return co_await descarcaTpl(kScriptTemplateuri, id);
}

// --- templates_global.php

QCoro::Task<QList<TemplateGlobal>> TemplatesService::list(std::optional<QString> q)
{
    QMap<QString, QString> query{{u"action"_s, u"list"_s}};
    adaugaDacaNegolTpl(query, u"q"_s, q);
    const ApiService::ListaBruta reply =
        co_await ApiService::getLista(ContracteService::url(kScriptGlobal), std::move(query));
    co_return citesteListaTpl<TemplateGlobal>(reply);
}

QCoro::Task<QJsonObject> TemplatesService::upload(QString categorie, QString denumire, QString descriere,
                                                  QByteArray bytes, QString fisierNume,
                                                  std::optional<QString> sursaOficiala, std::optional<QString> tags)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"categorie"_s, categorie);
    body.set(u"denumire"_s, denumire);
    body.set(u"descriere"_s, descriere);
    // Source and tags always appear in the body on upload, as null when not given, whereas update
    // leaves out the ones it was not given.
    body.set(u"sursa_oficiala"_s, textSauNullTpl(sursaOficiala));
    body.set(u"tags"_s, textSauNullTpl(tags));
    body.set(u"fisier_nume"_s, fisierNume);
    body.set(u"fisier_base64"_s, base64Tpl(bytes));
    co_return co_await ContracteService::_post(kScriptGlobal, u"upload"_s, std::move(body));
}

QCoro::Task<QJsonObject> TemplatesService::update(qint64 id, QString categorie, QString denumire, QString descriere,
                                                  std::optional<QByteArray> bytes, std::optional<QString> fisierNume,
                                                  std::optional<QString> sursaOficiala, std::optional<QString> tags)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    body.set(u"categorie"_s, categorie);
    body.set(u"denumire"_s, denumire);
    body.set(u"descriere"_s, descriere);
    // An absent value leaves the key out of the body, while an empty string is sent as such.
    // Callers must keep the two apart.
    if (sursaOficiala)
        body.set(u"sursa_oficiala"_s, *sursaOficiala);
    if (tags)
        body.set(u"tags"_s, *tags);
    // Bytes without a name, or a name without bytes, are dropped silently and the rest of the
    // update still goes out.
    if (bytes && fisierNume) {
        body.set(u"fisier_nume"_s, *fisierNume);
        body.set(u"fisier_base64"_s, base64Tpl(*bytes));
    }
    co_return co_await ContracteService::_post(kScriptGlobal, u"update"_s, std::move(body));
}

QCoro::Task<QJsonObject> TemplatesService::deleteTemplate(qint64 id)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    co_return co_await ContracteService::_post(kScriptGlobal, u"delete"_s, std::move(body));
}

QCoro::Task<QJsonObject> TemplatesService::clone(qint64 id)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    co_return co_await ContracteService::_post(kScriptGlobal, u"clone"_s, std::move(body));
}

QCoro::Task<std::optional<QByteArray>> TemplatesService::download(qint64 id)
{
    co_return co_await descarcaFaraEroareTpl(kScriptGlobal, id);
}

// --- documente_mele.php

QCoro::Task<QList<DocumentMeu>> DocumenteService::list(std::optional<QString> tip, std::optional<QString> q,
                                                       std::optional<QString> dataStart,
                                                       std::optional<QString> dataEnd)
{
    QMap<QString, QString> query{{u"action"_s, u"list"_s}};
    // The filters are independent: with only a start date given, the query holds "action" and
    // "data_start". The dates are passed on as received, with no check of format or order.
    adaugaDacaNegolTpl(query, u"tip"_s, tip);
    adaugaDacaNegolTpl(query, u"q"_s, q);
    adaugaDacaNegolTpl(query, u"data_start"_s, dataStart);
    adaugaDacaNegolTpl(query, u"data_end"_s, dataEnd);
    const ApiService::ListaBruta reply =
        co_await ApiService::getLista(ContracteService::url(kScriptDocumente), std::move(query));
    co_return citesteListaTpl<DocumentMeu>(reply);
}

QCoro::Task<QJsonObject> DocumenteService::upload(QString tip, QString titlu, QString fisierNume, QByteArray bytes,
                                                  std::optional<QString> numar, std::optional<QString> data,
                                                  std::optional<QString> observatii, QString status)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"tip"_s, tip);
    body.set(u"titlu"_s, titlu);
    body.set(u"fisier_nume"_s, fisierNume);
    body.set(u"fisier_base64"_s, base64Tpl(bytes));
    body.set(u"numar_document"_s, textSauNullTpl(numar));
    body.set(u"data_document"_s, textSauNullTpl(data));
    body.set(u"observatii"_s, textSauNullTpl(observatii));
    body.set(u"status"_s, status);
    co_return co_await ContracteService::_post(kScriptDocumente, u"upload"_s, std::move(body));
}

QCoro::Task<QJsonObject> DocumenteService::update(qint64 id, QString status, ModificareDocument m)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    // Pairs each key with a pointer into m. The pointers stay valid because m is a by-value
    // parameter kept in the coroutine frame, and they are used before the co_await.
    const std::pair<QString, const std::optional<QString> *> campuri[] = {
        {u"tip"_s, &m.tip},
        {u"titlu"_s, &m.titlu},
        {u"numar_document"_s, &m.numarDocument},
        {u"data_document"_s, &m.dataDocument},
        {u"observatii"_s, &m.observatii}};
    // The first dereference reaches the optional, the second its text; a field without a value is
    // skipped, while an empty text is sent.
    for (const auto &[key, value] : campuri)
        if (*value)
            body.set(key, **value);
    // The status is sent on each update, even when no other field is given, so the caller must
    // pass the one the document should have afterwards.
    body.set(u"status"_s, status);
    if (m.fisierBytes && m.fisierNume) {
        body.set(u"fisier_nume"_s, *m.fisierNume);
        body.set(u"fisier_base64"_s, base64Tpl(*m.fisierBytes));
    }
    co_return co_await ContracteService::_post(kScriptDocumente, u"update"_s, std::move(body));
}

QCoro::Task<QJsonObject> DocumenteService::uploadBlob(QByteArray bytes, QString fisierNume, qint64 id)
{
    co_return co_await uploadBlobTpl(kScriptDocumente, std::move(bytes), std::move(fisierNume), id);
}

QCoro::Task<QJsonObject> DocumenteService::deleteDocument(qint64 id)
{
    JsonOrdonat body = ContracteService::_corpId(id);
    co_return co_await ContracteService::_post(kScriptDocumente, u"delete"_s, std::move(body));
}

QCoro::Task<std::optional<QByteArray>> DocumenteService::download(qint64 id)
{
    co_return co_await descarcaFaraEroareTpl(kScriptDocumente, id);
}

} // namespace contracte
