#include "core/chestionare/chestionare_api_provider.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_http.h"
#include "foundation/json_util.h"
#include "platform/net/http_client.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

bool succesChestionare(const QJsonObject &body)
{
    const QJsonValue success = body.value(u"success"_s);
    return success.isBool() && success.toBool();
}

QList<QJsonObject> listaData(const QJsonObject &body)
{
    return chestionare_http::obiecteDin(body, u"data"_s);
}

// A question's or an option's image, under the record's own id key.
QList<std::pair<QString, JsonOrdonat>> campuriImagine(const QString &cheieId, int id, const QString &base64,
                                                      const QString &mime, const QString &nume)
{
    return {{cheieId, id}, {u"imagine_base64"_s, base64}, {u"imagine_mime"_s, mime}, {u"imagine_name"_s, nume}};
}

} // namespace

std::shared_ptr<ChestionareApiService> chestionareApiProvider()
{
    return clientSesiune<ChestionareApiService>();
}

std::chrono::milliseconds ChestionareApiService::timpPentru(const QString &action)
{
    static const QStringList lungi{u"genereaza"_s, u"salveaza"_s, u"export_chestionar"_s, u"import_chestionar"_s};
    return lungi.contains(action) ? 120s : 30s;
}

QCoro::Task<QJsonObject> ChestionareApiService::_post(QString action, Perechi campuri)
{
    co_return (co_await _postCuBrut(std::move(action), std::move(campuri))).first;
}

QCoro::Task<std::pair<QJsonObject, QByteArray>> ChestionareApiService::_postCuBrut(QString action, Perechi campuri)
{
    JsonOrdonat body = chestionare_http::corp(action, std::move(campuri));
    const QString url = ApiService::instance().baseUrl() + QString::fromUtf16(kScript);
    net::HttpReply reply =
        co_await chestionare_http::posteaza(url, authHeaders(), timpPentru(action), std::move(body));
    QJsonObject object;
    if (reply.kind == net::HttpReply::BodyKind::Json) {
        if (!reply.json.isObject())
            throw ApiRaspunsInvalid(u"răspunsul nu este un obiect"_s);
        object = reply.json.toObject();
    } else if (!chestionare_http::jsonGol(reply)) {
        throw ApiRaspunsInvalid(u"răspunsul nu este JSON"_s);
    }
    if (!succesChestionare(object)) {
        const QString message = json::text(object, u"message");
        throw ApiMesajError(message.trimmed().isEmpty() ? u"Eroare server"_s : message);
    }
    co_return std::pair{std::move(object), std::move(reply.raw)};
}

QCoro::Task<> ChestionareApiService::_postFaraRezultat(QString action, Perechi campuri)
{
    co_await _post(std::move(action), std::move(campuri));
}

QCoro::Task<QList<Chestionar>> ChestionareApiService::getBiblioteca()
{
    Perechi campuri{};
    co_return json::recordsFrom<Chestionar>(listaData(co_await _post(u"get_biblioteca"_s, std::move(campuri))));
}

QCoro::Task<QJsonObject> ChestionareApiService::getChestionarDetaliu(int chestionar_id)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id}};
    co_return chestionare_http::dataObiect(co_await _post(u"get_chestionar_detaliu"_s, std::move(campuri)));
}

QCoro::Task<QList<QJsonObject>> ChestionareApiService::getDiscipline()
{
    Perechi campuri{};
    const QJsonObject body = co_await _post(u"get_discipline"_s, std::move(campuri));
    co_return chestionare_http::obiecteDin(chestionare_http::dataObiect(body), u"discipline"_s);
}

QCoro::Task<QList<QJsonObject>> ChestionareApiService::getCapitole(int disciplina_id)
{
    Perechi campuri{{u"disciplina_id"_s, disciplina_id}};
    const QJsonObject body = co_await _post(u"get_capitole"_s, std::move(campuri));
    co_return chestionare_http::obiecteDin(chestionare_http::dataObiect(body), u"capitole"_s);
}

QCoro::Task<QList<Trimitere>> ChestionareApiService::getTrimiteri()
{
    Perechi campuri{};
    co_return json::recordsFrom<Trimitere>(listaData(co_await _post(u"get_trimiteri"_s, std::move(campuri))));
}

QCoro::Task<QList<ClasaLansare>> ChestionareApiService::getClaseLansare()
{
    Perechi campuri{};
    co_return json::recordsFrom<ClasaLansare>(listaData(co_await _post(u"get_clase_lansare"_s, std::move(campuri))));
}

QCoro::Task<QJsonObject> ChestionareApiService::getRezultateTrimmitere(int trimitere_id)
{
    Perechi campuri{{u"trimitere_id"_s, trimitere_id}};
    const QJsonObject body = co_await _post(u"get_rezultate_trimitere"_s, std::move(campuri));
    const QJsonValue data = body.value(u"data"_s);
    if (data.isObject())
        co_return data.toObject();
    co_return QJsonObject{{u"info"_s, QJsonValue::Null}, {u"rezultate"_s, QJsonArray()}};
}

QCoro::Task<QList<QJsonObject>> ChestionareApiService::getEleviClasa(int id_clasa, int anull, int id_unit_sc,
                                                                     int id_judet)
{
    Perechi campuri{{u"id_clasa"_s, id_clasa},
                                                               {u"anull"_s, anull},
                                                               {u"id_unit_sc"_s, id_unit_sc},
                                                               {u"id_judet"_s, id_judet}};
    co_return listaData(co_await _post(u"get_elevi_clasa"_s, std::move(campuri)));
}

QCoro::Task<QList<IntrebareAI>> ChestionareApiService::genereaza(QString tema, QString nivel, int nr_intrebari,
                                                                 QString disciplina, QString tip_intrebare)
{
    Perechi campuri{{u"tema"_s, tema},
                                                              {u"nivel"_s, nivel},
                                                              {u"nr_intrebari"_s, nr_intrebari},
                                                              {u"disciplina"_s, disciplina},
                                                              {u"tip_intrebare"_s, tip_intrebare}};
    const QJsonObject body = co_await _post(u"genereaza"_s, std::move(campuri));
    co_return json::recordsFrom<IntrebareAI>(chestionare_http::obiecteDin(chestionare_http::dataObiect(body), u"intrebari"_s));
}

namespace {

JsonOrdonat intrebariJson(const QList<IntrebareAI> &intrebari)
{
    JsonOrdonat lista = JsonOrdonat::lista();
    for (const IntrebareAI &q : intrebari)
        lista.append(q.toJson());
    return lista;
}

} // namespace

QCoro::Task<int> ChestionareApiService::salveaza(QString disciplina, QString capitol, QString titlu,
                                                 QList<IntrebareAI> intrebari)
{
    Perechi campuri{{u"disciplina"_s, disciplina},
                                                             {u"capitol"_s, capitol},
                                                             {u"titlu"_s, titlu},
                                                             {u"intrebari"_s, intrebariJson(intrebari)}};
    const QJsonObject body = co_await _post(u"salveaza"_s, std::move(campuri));
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"chestionar_id"_s);
}

QCoro::Task<QJsonObject> ChestionareApiService::lansareChestionar(int chestionar_id, QString titlu_afisat,
                                                                  QString nota_profesor, QString incepe_la,
                                                                  QString expira_la, bool randomizat, QString parola,
                                                                  QList<ClasaLansare> clase,
                                                                  QList<JsonOrdonat> elevi_selectati)
{
    JsonOrdonat claseJson = JsonOrdonat::lista();
    for (const ClasaLansare &c : clase)
        claseJson.append(c.toJson());
    Perechi campuri{{u"chestionar_id"_s, chestionar_id},
                                                                       {u"titlu_afisat"_s, titlu_afisat},
                                                                       {u"nota_profesor"_s, nota_profesor},
                                                                       {u"incepe_la"_s, incepe_la},
                                                                       {u"expira_la"_s, expira_la},
                                                                       {u"o_singura_incercare"_s, 1},
                                                                       {u"randomizat"_s, randomizat ? 1 : 0},
                                                                       {u"parola"_s, parola},
                                                                       {u"clase"_s, claseJson},
                                                                       {u"elevi_selectati"_s,
                                                                        JsonOrdonat::lista(elevi_selectati)}};
    const QJsonObject body = co_await _post(u"lansare_chestionar"_s, std::move(campuri));
    co_return chestionare_http::dataObiect(body);
}

QCoro::Task<int> ChestionareApiService::addDisciplina(QString denumire)
{
    Perechi campuri{{u"denumire"_s, denumire}};
    const QJsonObject body = co_await _post(u"add_disciplina"_s, std::move(campuri));
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"id"_s);
}

QCoro::Task<> ChestionareApiService::updateDisciplina(int disciplina_id, QString denumire)
{
    Perechi campuri{{u"disciplina_id"_s, disciplina_id}, {u"denumire"_s, denumire}};
    co_await _postFaraRezultat(u"update_disciplina"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteDisciplina(int disciplina_id)
{
    Perechi campuri{{u"disciplina_id"_s, disciplina_id}};
    co_await _postFaraRezultat(u"delete_disciplina"_s, std::move(campuri));
}

QCoro::Task<int> ChestionareApiService::addCapitol(int disciplina_id, QString denumire)
{
    Perechi campuri{{u"disciplina_id"_s, disciplina_id}, {u"denumire"_s, denumire}};
    const QJsonObject body = co_await _post(u"add_capitol"_s, std::move(campuri));
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"id"_s);
}

QCoro::Task<> ChestionareApiService::updateCapitol(int capitol_id, QString denumire)
{
    Perechi campuri{{u"capitol_id"_s, capitol_id}, {u"denumire"_s, denumire}};
    co_await _postFaraRezultat(u"update_capitol"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteCapitol(int capitol_id)
{
    Perechi campuri{{u"capitol_id"_s, capitol_id}};
    co_await _postFaraRezultat(u"delete_capitol"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::updateChestionar(int chestionar_id, QString titlu, QString descriere)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id},
                                                        {u"titlu"_s, titlu},
                                                        {u"descriere"_s, descriere}};
    co_await _postFaraRezultat(u"update_chestionar"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteChestionar(int chestionar_id)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id}};
    co_await _postFaraRezultat(u"delete_chestionar"_s, std::move(campuri));
}

QCoro::Task<int> ChestionareApiService::addIntrebare(int chestionar_id, QString enunt, QString tip_intrebare,
                                                     double punctaj)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id},
                                                                  {u"enunt"_s, enunt},
                                                                  {u"tip_intrebare"_s, tip_intrebare},
                                                                  {u"punctaj"_s, JsonOrdonat::real(punctaj)},
                                                                  {u"obligatorie"_s, 1}};
    const QJsonObject body = co_await _post(u"add_intrebare"_s, std::move(campuri));
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"intrebare_id"_s);
}

QCoro::Task<> ChestionareApiService::updateIntrebare(int intrebare_id, QString enunt, double punctaj,
                                                     QString tip_intrebare)
{
    Perechi campuri{{u"intrebare_id"_s, intrebare_id},
                                                       {u"enunt"_s, enunt},
                                                       {u"punctaj"_s, JsonOrdonat::real(punctaj)},
                                                       {u"tip_intrebare"_s, tip_intrebare},
                                                       {u"obligatorie"_s, 1}};
    co_await _postFaraRezultat(u"update_intrebare"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteIntrebare(int intrebare_id)
{
    Perechi campuri{{u"intrebare_id"_s, intrebare_id}};
    co_await _postFaraRezultat(u"delete_intrebare"_s, std::move(campuri));
}

namespace {

// An option's fields: flags as 1 or 0, the optional score and value only when given.
QList<std::pair<QString, JsonOrdonat>> campuriOptiune(const QString &idCheie, int id, const QString &eticheta,
                                                      bool corecta, bool text, const std::optional<double> &scor,
                                                      const std::optional<QString> &valoare)
{
    QList<std::pair<QString, JsonOrdonat>> out{{idCheie, id},
                                               {u"eticheta"_s, eticheta},
                                               {u"este_corecta"_s, corecta ? 1 : 0},
                                               {u"necesita_text"_s, text ? 1 : 0}};
    if (scor)
        out.emplaceBack(u"punctaj_satisfactie"_s, JsonOrdonat::real(*scor));
    if (valoare)
        out.emplaceBack(u"valoare"_s, *valoare);
    return out;
}

} // namespace

QCoro::Task<int> ChestionareApiService::addOptiune(int intrebare_id, QString eticheta, bool este_corecta,
                                                   bool necesita_text, std::optional<double> punctaj_satisfactie,
                                                   std::optional<QString> valoare)
{
    const QJsonObject body = co_await _post(u"add_optiune"_s,
                                            campuriOptiune(u"intrebare_id"_s, intrebare_id, eticheta, este_corecta,
                                                           necesita_text, punctaj_satisfactie, valoare));
    co_return chestionare_http::intregDin(chestionare_http::dataObiect(body), u"optiune_id"_s);
}

QCoro::Task<> ChestionareApiService::updateOptiune(int optiune_id, QString eticheta, bool este_corecta,
                                                   bool necesita_text, std::optional<double> punctaj_satisfactie,
                                                   std::optional<QString> valoare)
{
    co_await _postFaraRezultat(u"update_optiune"_s, campuriOptiune(u"optiune_id"_s, optiune_id, eticheta, este_corecta,
                                                                   necesita_text, punctaj_satisfactie, valoare));
}

QCoro::Task<> ChestionareApiService::deleteOptiune(int optiune_id)
{
    Perechi campuri{{u"optiune_id"_s, optiune_id}};
    co_await _postFaraRezultat(u"delete_optiune"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::uploadImagineIntrebare(int intrebare_id, QString imagine_base64,
                                                            QString imagine_mime, QString imagine_name)
{
    Perechi campuri = campuriImagine(u"intrebare_id"_s, intrebare_id, imagine_base64, imagine_mime, imagine_name);
    co_await _postFaraRezultat(u"upload_imagine_intrebare"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteImagineIntrebare(int intrebare_id)
{
    Perechi campuri{{u"intrebare_id"_s, intrebare_id}, {u"delete_imagine"_s, true}};
    co_await _postFaraRezultat(u"upload_imagine_intrebare"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::uploadImagineOptiune(int optiune_id, QString imagine_base64,
                                                          QString imagine_mime, QString imagine_name)
{
    Perechi campuri = campuriImagine(u"optiune_id"_s, optiune_id, imagine_base64, imagine_mime, imagine_name);
    co_await _postFaraRezultat(u"upload_imagine_optiune"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::deleteImagineOptiune(int optiune_id)
{
    Perechi campuri{{u"optiune_id"_s, optiune_id}, {u"delete_imagine"_s, true}};
    co_await _postFaraRezultat(u"upload_imagine_optiune"_s, std::move(campuri));
}

QCoro::Task<QJsonObject> ChestionareApiService::exportChestionar(int chestionar_id)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id}};
    co_return chestionare_http::dataObiect(co_await _post(u"export_chestionar"_s, std::move(campuri)));
}

QCoro::Task<JsonOrdonat> ChestionareApiService::exportChestionarOrdonat(int chestionar_id)
{
    Perechi campuri{{u"chestionar_id"_s, chestionar_id}};
    const auto [body, brut] = co_await _postCuBrut(u"export_chestionar"_s, std::move(campuri));
    chestionare_http::dataObiect(body);   // the shape check
    // Qt sorts an object's keys; the file keeps the server's order, so "data" is read again.
    const std::optional<JsonOrdonat> citit = JsonOrdonat::citeste(brut);
    const JsonOrdonat *data = citit ? citit->value(u"data"_s) : nullptr;
    if (!data || data->tip() != JsonOrdonat::Tip::Obiect)
        throw ApiRaspunsInvalid(u"\"data\" nu este un obiect"_s);
    co_return *data;
}

QCoro::Task<QJsonObject> ChestionareApiService::importChestionar(JsonOrdonat pachet, std::optional<int> disciplina_id,
                                                                 std::optional<QString> disciplina_noua,
                                                                 std::optional<int> capitol_id,
                                                                 std::optional<QString> capitol_noua,
                                                                 std::optional<QString> titlu)
{
    Perechi campuri{{u"pachet"_s, std::move(pachet)}};
    if (disciplina_id)
        campuri.emplaceBack(u"disciplina_id"_s, *disciplina_id);
    if (disciplina_noua && !disciplina_noua->isEmpty())
        campuri.emplaceBack(u"disciplina_noua"_s, *disciplina_noua);
    if (capitol_id)
        campuri.emplaceBack(u"capitol_id"_s, *capitol_id);
    if (capitol_noua && !capitol_noua->isEmpty())
        campuri.emplaceBack(u"capitol_noua"_s, *capitol_noua);
    if (titlu && !titlu->isEmpty())
        campuri.emplaceBack(u"titlu"_s, *titlu);
    co_return chestionare_http::dataObiect(co_await _post(u"import_chestionar"_s, std::move(campuri)));
}

QCoro::Task<> ChestionareApiService::deleteTriimitere(int trimitere_id)
{
    Perechi campuri{{u"trimitere_id"_s, trimitere_id}};
    co_await _postFaraRezultat(u"delete_trimitere"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::prelungesteTriimitere(int trimitere_id, QString expira_la)
{
    Perechi campuri{{u"trimitere_id"_s, trimitere_id}, {u"expira_la"_s, expira_la}};
    co_await _postFaraRezultat(u"prelungeste_trimitere"_s, std::move(campuri));
}

QCoro::Task<> ChestionareApiService::editTriimitere(int trimitere_id, JsonOrdonat campuri)
{
    Perechi perechi{{u"trimitere_id"_s, trimitere_id}};
    for (const QString &key : campuri.keys())
        perechi.emplaceBack(key, *campuri.value(key));
    co_await _postFaraRezultat(u"edit_trimitere"_s, std::move(perechi));
}

QString ChestionareApiService::imagineIntrebareUrl(int intrebare_id) const
{
    return ApiService::instance().baseUrl() + u"/cataloage/api_cadre/imagine_blob_v3.php?tip=enunt&id="_s
        + QString::number(intrebare_id);
}

QString ChestionareApiService::imagineOptiuneUrl(int optiune_id) const
{
    return ApiService::instance().baseUrl() + u"/cataloage/api_cadre/imagine_blob_v3.php?tip=optiune&id="_s
        + QString::number(optiune_id);
}
