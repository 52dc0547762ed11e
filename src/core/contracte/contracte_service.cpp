/*
 * Turns calls into GET and POST requests to the back office's scripts and reads the replies back.
 * The public operations name a script, an action and a body, then hand over to the helper
 * coroutines at the top, which build the address through `url` and await `ApiService`. Lists pass
 * through `_citesteLista`, which separates a refused reply (its reason kept in `Lista::eroare`)
 * from an accepted one of the wrong shape (an exception). Writes return the reply untouched, so a
 * caller has to test it for acceptance itself. No state is kept here between calls.
 */
#include "core/contracte/contracte_service.h"

#include "foundation/api_errors.h"
#include "core/contracte/api_service.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/raspuns_acceptat.h"
#include "foundation/json_util.h"

#include <QImage>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

// The reason shown for a refused reply. `toString` gives an empty string when "message" is missing
// or is not a string, so those cases end in the general text too, and `Lista::eroare` never
// carries an empty reason.
QString motivServiciu(const QJsonObject &reply)
{
    const QString m = reply.value(u"message"_s).toString();
    return m.isEmpty() ? u"Eroare la încărcare"_s : m;
}

// The parameters of these coroutines are values on purpose: they are kept in the coroutine's
// frame, while a reference could outlive the caller's argument once the request suspends.
QCoro::Task<QJsonObject> citesteServiciu(QString script, QMap<QString, QString> query)
{
    const QString adresa = ContracteService::url(script);
    co_return co_await ApiService::get(adresa, std::move(query));
}

QCoro::Task<QJsonObject> scrieServiciu(QString script, QString action, JsonOrdonat body)
{
    // The action of a write travels in the address and not in the body: script "clienti.php" with
    // action "add" posts to the base address followed by "/clienti.php?action=add". Neither part
    // is percent-encoded here, so both must be plain text that fits an address.
    const QString adresa = ContracteService::url(script) + u"?action="_s + action;
    co_return co_await ApiService::post(adresa, std::move(body));
}

template<typename T>
QCoro::Task<Lista<T>> listaServiciu(QString script, QMap<QString, QString> query)
{
    // Inserted last, so it replaces an "action" the caller may have put in `query`. For the
    // documents of contract 7 the final query holds contract_id=7 and action=list.
    query.insert(u"action"_s, u"list"_s);
    const ApiService::ListaBruta reply = co_await ApiService::getLista(ContracteService::url(script), std::move(query));
    co_return ContracteService::_citesteLista<T>(reply);
}

JsonOrdonat corpIdServiciu(qint64 id)
{
    JsonOrdonat o = JsonOrdonat::obiect();
    o.set(u"id"_s, contracte_json::valoare(id));
    return o;
}

JsonOrdonat listaJsonServiciu(const QList<QJsonObject> &items)
{
    return JsonOrdonat(json::arrayOf(items));
}

// Gives none both for a refused reply and for an accepted one without a string under "imagine";
// the caller cannot tell the two apart. A missing or non-object "data" falls in the second case,
// because `toObject` then gives an empty object.
QCoro::Task<std::optional<QByteArray>> imagineServiciu(QString action)
{
    QMap<QString, QString> query{{u"action"_s, action}};
    const QJsonObject reply = co_await citesteServiciu(u"auth.php"_s, std::move(query));
    if (!acceptat(reply))
        co_return std::nullopt;
    const QJsonValue imagine = reply.value(u"data"_s).toObject().value(u"imagine"_s);
    if (!imagine.isString())
        co_return std::nullopt;
    // The strict option matters: by default Qt skips characters outside the Base64 alphabet and
    // would return damaged bytes as if they were the image. `toLatin1` replaces what Latin-1 lacks
    // with a question mark, which is outside the alphabet as well, so such text also ends in the
    // exception below.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(imagine.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        throw ApiRaspunsInvalid(u"Imaginea primită nu este Base64 valid."_s);
    co_return *bytes;
}

QCoro::Task<QJsonObject> incarcaImagineServiciu(QString action, QByteArray imagine)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing. The text is about a third
    // longer than the image: 3 bytes become 4 characters.
    body.set(u"imagine"_s, QString::fromLatin1(imagine.toBase64()));
    co_return co_await scrieServiciu(u"auth.php"_s, action, std::move(body));
}

} // namespace

QString ContracteService::url(const QString &script)
{
    return ContracteAdminService::baseUrl() + u"/"_s + script;
}

QList<QJsonObject> ContracteService::_obiecte(const QJsonArray &lista)
{
    QList<QJsonObject> out;
    out.reserve(lista.size());
    for (const QJsonValue &item : lista) {
        // Checked before converting, since `toObject` on a number or a null gives an empty object,
        // which would go on as a blank record. One bad element rejects the whole list: an object
        // followed by 5 throws and returns nothing.
        if (!item.isObject())
            throw ApiRaspunsInvalid(u"Un element al listei nu este un obiect."_s);
        out.append(item.toObject());
    }
    return out;
}

template<typename T>
Lista<T> ContracteService::_citesteLista(const QJsonObject &reply)
{
    Lista<T> out;
    // Acceptance is tested before the shape, so a refusal without "data" becomes a reason to show
    // and not an exception. After an accepted reply `eroare` stays unset, which is how an empty
    // list differs from a failed read.
    if (!acceptat(reply)) {
        out.eroare = motivServiciu(reply);
        return out;
    }
    const QJsonValue data = reply.value(u"data"_s);
    // A missing or null "data" is not an array either, so an accepted reply must carry a list,
    // even an empty one.
    if (!data.isArray())
        throw ApiRaspunsInvalid(u"„data” nu este o listă."_s);
    out.items = json::recordsFrom<T>(_obiecte(data.toArray()));
    return out;
}

template<typename T>
Lista<T> ContracteService::_citesteLista(const ApiService::ListaBruta &reply)
{
    // With no separate elements, or with a refusal, the envelope `plic` is all that needs reading,
    // and the other overload settles both the reason and the shape checks.
    if (!reply.separat || !acceptat(reply.plic))
        return _citesteLista<T>(reply.plic);
    if (std::optional<QList<T>> inregistrari = reply.inregistrari<T>())
        return {*std::move(inregistrari), std::nullopt};
    // Reached when the elements gave no records. Reading the whole reply again sends it through
    // the same checks as any other, so bad data is reported with the same exceptions.
    return _citesteLista<T>(reply.intreg());
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new record type needs a line for each of the two overloads.
template Lista<CategorieContract> ContracteService::_citesteLista(const QJsonObject &);
template Lista<Client> ContracteService::_citesteLista(const QJsonObject &);
template Lista<Contract> ContracteService::_citesteLista(const QJsonObject &);
template Lista<Serviciu> ContracteService::_citesteLista(const QJsonObject &);
template Lista<ModulContract> ContracteService::_citesteLista(const QJsonObject &);
template Lista<DocumentConex> ContracteService::_citesteLista(const QJsonObject &);
template Lista<Adresa> ContracteService::_citesteLista(const QJsonObject &);
template Lista<ProcesVerbal> ContracteService::_citesteLista(const QJsonObject &);
template Lista<CategorieContract> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<Client> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<Contract> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<Serviciu> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<ModulContract> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<DocumentConex> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<Adresa> ContracteService::_citesteLista(const ApiService::ListaBruta &);
template Lista<ProcesVerbal> ContracteService::_citesteLista(const ApiService::ListaBruta &);

QCoro::Task<QJsonObject> ContracteService::_get(QString script, QMap<QString, QString> query)
{
    // Returns the inner task without awaiting it. This function is not a coroutine itself, so no
    // second frame is made and the arguments move straight on.
    return citesteServiciu(std::move(script), std::move(query));
}

QCoro::Task<QJsonObject> ContracteService::_post(QString script, QString action, JsonOrdonat body)
{
    return scrieServiciu(std::move(script), std::move(action), std::move(body));
}

template<typename T>
QCoro::Task<Lista<T>> ContracteService::_lista(QString script, QMap<QString, QString> query)
{
    return listaServiciu<T>(std::move(script), std::move(query));
}

// Only the record types read through `_lista` from other files are listed; another one used that
// way needs its own line, or linking fails.
template QCoro::Task<Lista<Adresa>> ContracteService::_lista(QString, QMap<QString, QString>);
template QCoro::Task<Lista<ProcesVerbal>> ContracteService::_lista(QString, QMap<QString, QString>);
template QCoro::Task<Lista<ModulContract>> ContracteService::_lista(QString, QMap<QString, QString>);

JsonOrdonat ContracteService::_listaJson(const QList<QJsonObject> &items) { return listaJsonServiciu(items); }
JsonOrdonat ContracteService::_corpId(qint64 id) { return corpIdServiciu(id); }

QCoro::Task<std::optional<QList<QJsonObject>>> ContracteService::_continut(QString script, QMap<QString, QString> query)
{
    const QJsonObject reply = co_await citesteServiciu(std::move(script), std::move(query));
    // Softer than `_citesteLista`: an accepted reply whose "data" is not a list gives none here
    // and does not throw, and the reason of a refusal is dropped.
    if (!acceptat(reply) || !reply.value(u"data"_s).isArray())
        co_return std::nullopt;
    co_return json::asObjects(reply.value(u"data"_s));
}

QCoro::Task<Lista<CategorieContract>> ContracteService::getCategorii() { return listaServiciu<CategorieContract>(u"categorii.php"_s, {}); }
QCoro::Task<Lista<Client>> ContracteService::getClienti() { return listaServiciu<Client>(u"clienti.php"_s, {}); }
QCoro::Task<Lista<Contract>> ContracteService::getContracte() { return listaServiciu<Contract>(u"contracte.php"_s, {}); }
QCoro::Task<Lista<Serviciu>> ContracteService::getServicii() { return listaServiciu<Serviciu>(u"servicii.php"_s, {}); }
QCoro::Task<Lista<ModulContract>> ContracteService::getModule() { return listaServiciu<ModulContract>(u"module.php"_s, {}); }

QCoro::Task<Lista<DocumentConex>> ContracteService::getDocumente(qint64 contractId)
{
    return listaServiciu<DocumentConex>(u"documente.php"_s, {{u"contract_id"_s, QString::number(contractId)}});
}

QCoro::Task<QJsonObject> ContracteService::getContractModule(qint64 contractId)
{
    // Handed back as the raw reply, not as records, so the caller checks acceptance and reads
    // "data" itself.
    return citesteServiciu(u"contracte.php"_s,
                           {{u"action"_s, u"get_module"_s}, {u"contract_id"_s, QString::number(contractId)}});
}

QCoro::Task<std::optional<QList<QJsonObject>>> ContracteService::getContractContent(qint64 contractId)
{
    return _continut(u"contracte.php"_s, {{u"action"_s, u"get_content"_s}, {u"contract_id"_s, QString::number(contractId)}});
}

QCoro::Task<std::optional<QByteArray>> ContracteService::getSemnatura() { return imagineServiciu(u"get_semnatura"_s); }
QCoro::Task<std::optional<QByteArray>> ContracteService::getStampila() { return imagineServiciu(u"get_stampila"_s); }

QCoro::Task<QJsonObject> ContracteService::uploadSemnatura(QByteArray imagine)
{
    return incarcaImagineServiciu(u"upload_semnatura"_s, std::move(imagine));
}
QCoro::Task<QJsonObject> ContracteService::uploadStampila(QByteArray imagine)
{
    return incarcaImagineServiciu(u"upload_stampila"_s, std::move(imagine));
}
// The body is an empty object because the action alone says what to remove; no id is sent.
QCoro::Task<QJsonObject> ContracteService::deleteSemnatura() { return scrieServiciu(u"auth.php"_s, u"delete_semnatura"_s, JsonOrdonat::obiect()); }
QCoro::Task<QJsonObject> ContracteService::deleteStampila() { return scrieServiciu(u"auth.php"_s, u"delete_stampila"_s, JsonOrdonat::obiect()); }

// Adding and updating send the same `toJson` of the whole record and differ only in the action.
// The deletes send just the id, in the body built by `corpIdServiciu`.
QCoro::Task<QJsonObject> ContracteService::addCategorie(CategorieContract c) { return scrieServiciu(u"categorii.php"_s, u"add"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::updateCategorie(CategorieContract c) { return scrieServiciu(u"categorii.php"_s, u"update"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::addClient(Client c) { return scrieServiciu(u"clienti.php"_s, u"add"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::updateClient(Client c) { return scrieServiciu(u"clienti.php"_s, u"update"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::deleteClient(qint64 id) { return scrieServiciu(u"clienti.php"_s, u"delete"_s, corpIdServiciu(id)); }
QCoro::Task<QJsonObject> ContracteService::addContract(Contract c) { return scrieServiciu(u"contracte.php"_s, u"add"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::updateContract(Contract c) { return scrieServiciu(u"contracte.php"_s, u"update"_s, c.toJson()); }
QCoro::Task<QJsonObject> ContracteService::deleteContract(qint64 id) { return scrieServiciu(u"contracte.php"_s, u"delete"_s, corpIdServiciu(id)); }

QCoro::Task<QJsonObject> ContracteService::saveContractContent(qint64 contractId, QList<QJsonObject> continut)
{
    // The contract's id goes in the body next to the content, whereas `getContractContent` sends
    // it in the query.
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"contract_id"_s, contracte_json::valoare(contractId));
    body.set(u"continut"_s, listaJsonServiciu(continut));
    return scrieServiciu(u"contracte.php"_s, u"save_content"_s, std::move(body));
}

QCoro::Task<QJsonObject> ContracteService::setContractModule(qint64 contractId, QList<QJsonObject> module)
{
    JsonOrdonat body = JsonOrdonat::obiect();
    body.set(u"contract_id"_s, contracte_json::valoare(contractId));
    // The list is sent exactly as given, in the caller's order; nothing here sorts it or fills in
    // "ordine".
    body.set(u"module"_s, listaJsonServiciu(module));
    return scrieServiciu(u"contracte.php"_s, u"set_module"_s, std::move(body));
}

QCoro::Task<QJsonObject> ContracteService::addModul(ModulContract m) { return scrieServiciu(u"module.php"_s, u"add"_s, m.toJson()); }
QCoro::Task<QJsonObject> ContracteService::updateModul(ModulContract m) { return scrieServiciu(u"module.php"_s, u"update"_s, m.toJson()); }
QCoro::Task<QJsonObject> ContracteService::deleteModul(qint64 id) { return scrieServiciu(u"module.php"_s, u"delete"_s, corpIdServiciu(id)); }
QCoro::Task<QJsonObject> ContracteService::addServiciu(Serviciu s) { return scrieServiciu(u"servicii.php"_s, u"add"_s, s.toJson()); }
QCoro::Task<QJsonObject> ContracteService::updateServiciu(Serviciu s) { return scrieServiciu(u"servicii.php"_s, u"update"_s, s.toJson()); }
QCoro::Task<QJsonObject> ContracteService::addDocument(DocumentConex d) { return scrieServiciu(u"documente.php"_s, u"add"_s, d.toJson()); }
QCoro::Task<QJsonObject> ContracteService::deleteDocument(qint64 id) { return scrieServiciu(u"documente.php"_s, u"delete"_s, corpIdServiciu(id)); }

} // namespace contracte
