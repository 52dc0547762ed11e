/*
 * Reads and changes the register of funded projects and fetches the financial situations, as data
 * or as a workbook. Saves and deletes build the action's name from the record kind and go through
 * _bibPost; the plain reads go through _bibGet. The register read sends its own request, because
 * it needs the raw reply text as well as the parsed data.
 */
#include "core/api/api_contabilitate.h"

#include "foundation/json_ordonat.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

QCoro::Task<RegistruProiecte> ApiContabilitate::contabilitateProiecte()
{
    net::HttpRequest request = _getCerere(u"contabilitate_proiecte"_s);
    request.statusRule = net::status::any();
    const net::HttpReply reply = co_await _trimite(std::move(request));
    RegistruProiecte registru{_bibParse(reply), {}};
    // The reply's own text keeps the keys as written; a text the ordered reader refuses
    // leaves Qt's order.
    const std::optional<JsonOrdonat> ordonat = JsonOrdonat::citeste(reply.raw);
    // Each step down may give null, and then ordineNomenclatoare stays empty while the parsed data
    // is still returned.
    const JsonOrdonat *data = ordonat ? ordonat->value(u"data"_s) : nullptr;
    const JsonOrdonat *nomenclatoare = data ? data->value(u"nomenclatoare"_s) : nullptr;
    // With "nomenclatoare" written as {"b": ..., "a": ...}, keys() gives b, a, where QJsonObject
    // would give a, b.
    if (nomenclatoare && nomenclatoare->tip() == JsonOrdonat::Tip::Obiect)
        registru.ordineNomenclatoare = nomenclatoare->keys();
    co_return registru;
}

QCoro::Task<int> ApiContabilitate::contabilitateProiecteSalveaza(QString tip, QJsonObject inregistrare)
{
    // A `tip` of "contract" makes the action contabilitate_proiecte_contract_salveaza.
    const QJsonObject data =
        co_await _bibPost(u"contabilitate_proiecte_"_s + tip + u"_salveaza"_s, std::move(inregistrare));
    // 12 and "12" alike; 12.5, text or nothing give 0.
    bool ok = false;
    // A number beyond int, such as 3000000000, also fails here and gives 0.
    const int valoare = json::text(data, u"id").toInt(&ok);
    co_return ok ? valoare : 0;
}

QCoro::Task<> ApiContabilitate::contabilitateProiecteSterge(QString tip, QJsonObject cheie)
{
    co_await _bibPost(u"contabilitate_proiecte_"_s + tip + u"_sterge"_s, std::move(cheie));
}

QCoro::Task<QJsonObject> ApiContabilitate::contabilitateProiectePerioade()
{
    co_return co_await _bibGet(u"contabilitate_proiecte_perioade"_s);
}

QCoro::Task<QJsonObject> ApiContabilitate::contabilitateProiecteSituatie(net::Query filtru)
{
    co_return co_await _bibGet(u"contabilitate_proiecte_situatie"_s, std::move(filtru));
}

QCoro::Task<QByteArray> ApiContabilitate::contabilitateProiecteSituatieXlsx(net::Query filtru)
{
    net::HttpRequest request = _getCerere(u"contabilitate_proiecte_situatie_xlsx"_s, std::move(filtru));
    request.receiveTimeout = limiteFisiere.situatieXlsx;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}
