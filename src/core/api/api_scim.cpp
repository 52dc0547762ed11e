/*
 * Builds one request per SCIM operation, awaits it and turns the reply into an array, an object, a
 * file or a save verdict. The JSON reads pass their reply through `_scimData`, which raises the
 * server's refusal, and then through `listaScim` or `mapScim`, which settle the kind of "data".
 * The DOCX download and the settings save leave that path: one expects bytes, the other hands a
 * refusal back to its caller.
 */
#include "core/api/api_scim.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

QJsonArray listaScim(const QJsonValue &data)
{
    return json::array(data, u"data"_s);
}

QJsonObject mapScim(const QJsonValue &data)
{
    return json::object(data, u"data"_s);
}

} // namespace

QJsonValue ApiScim::_scimData(const net::HttpReply &reply)
{
    const QJsonObject body = _raspunsIntreg(reply);
    const QJsonValue success = body.value(u"success"_s);
    const QString mesaj = json::textForm(body.value(u"message"_s)).trimmed();
    // Both conditions must hold: with "success" false but a message that is blank after trimming,
    // there is no text to raise and the reply goes on to its "data".
    if (success.isBool() && !success.toBool() && !mesaj.isEmpty())
        throw ApiMesajError(mesaj);
    return body.value(u"data"_s);
}

QCoro::Task<QJsonArray> ApiScim::getScimCompartimente()
{
    net::HttpRequest request = _getCerere(u"scim_compartimente"_s);
    co_return listaScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<QJsonArray> ApiScim::getScimCategorii(int compartimentId)
{
    net::HttpRequest request = _getCerere(u"scim_categorii"_s, {{u"compartiment_id"_s, compartimentId}});
    co_return listaScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<QJsonArray> ApiScim::getScimTemplateLista(int categorieId)
{
    net::HttpRequest request = _getCerere(u"scim_template_lista"_s, {{u"categorie_id"_s, categorieId}});
    co_return listaScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<QJsonArray> ApiScim::getScimTemplateSearch(QString q)
{
    net::HttpRequest request =
        _getCerere(u"scim_template_search"_s, {{u"q"_s, q}, {u"status"_s, u"gata_utilizare"_s}});
    co_return listaScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<QJsonObject> ApiScim::getScimTemplateDetaliu(int templateId)
{
    net::HttpRequest request = _getCerere(u"scim_template_detaliu"_s, {{u"template_id"_s, templateId}});
    co_return mapScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<QJsonObject> ApiScim::getScimSetariUnitate()
{
    net::HttpRequest request = _getCerere(u"scim_unitate_setari"_s);
    co_return mapScim(_scimData(co_await _trimite(std::move(request))));
}

QCoro::Task<ApiScim::ScimDocx> ApiScim::getScimTemplateDocx(int templateId)
{
    net::HttpRequest request = _getCerere(u"scim_template_descarca"_s, {{u"template_id"_s, templateId}});
    // Must be set before the request is moved into `_trimite`; a DOCX is a ZIP container and would
    // not survive decoding as text.
    request.responseType = net::ResponseType::Bytes;
    const FisierNumit fisier = _fisierNumit(co_await _trimite(std::move(request)), templateId);
    co_return ScimDocx{fisier.continut, fisier.nume};
}

QCoro::Task<ApiScim::ScimSalvare> ApiScim::saveScimSetariUnitate(QJsonObject setari)
{
    net::HttpRequest request = _postCerere(u"scim_unitate_setari_salveaza"_s, std::move(setari));
    request.statusRule = net::status::allBut(401);
    const QJsonObject body = _raspunsIntreg(co_await _trimite(std::move(request)), true);
    // The comparison is with a JSON boolean, so 1, "true" or a missing "success" leaves `ok`
    // false.
    co_return ScimSalvare{json::textForm(body.value(u"message"_s)), body.value(u"success"_s) == QJsonValue(true)};
}
