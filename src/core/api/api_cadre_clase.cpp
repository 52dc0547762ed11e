/*
 * Wraps the class-staff actions of the school endpoint, one method for each action. Reads pass
 * their arguments as a query to `_bibGet` and pick one key out of the answer, the lists through
 * `_cadreCatListaDin`. Writes send a JSON body through `_bibPost`, and all but `cadreCatAddCadru`
 * drop the answer, so their callers learn of a failure only by an exception. No state is kept
 * between calls.
 */
#include "core/api/api_cadre_clase.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

// Returns the array under `cheie`, or an empty one when the key is missing or holds something
// else. A caller therefore can't tell an absent list from an empty one.
QCoro::Task<QJsonArray> ApiCadreClase::_cadreCatListaDin(QString action, net::Query query, QString cheie)
{
    const QJsonValue lista = (co_await _bibGet(std::move(action), std::move(query))).value(cheie);
    co_return lista.isArray() ? lista.toArray() : QJsonArray();
}

QCoro::Task<QJsonArray> ApiCadreClase::cadreCatLista(int idCadre, int idAnScolar)
{
    net::Query query{{u"id_cadre"_s, idCadre}, {u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _cadreCatListaDin(u"cadrecat_lista"_s, std::move(query), u"asocieri"_s);
}

QCoro::Task<QJsonArray> ApiCadreClase::cadreCatClase(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _cadreCatListaDin(u"cadrecat_clase"_s, std::move(query), u"clase"_s);
}

QCoro::Task<QJsonArray> ApiCadreClase::cadreCatCadreAsociate(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _cadreCatListaDin(u"cadrecat_cadre_asociate"_s, std::move(query), u"cadre"_s);
}

QCoro::Task<QJsonArray> ApiCadreClase::cadreCatCauta(QString text)
{
    net::Query query;
    if (!text.isEmpty())
        query.set({u"q"_s, text});
    co_return co_await _cadreCatListaDin(u"cadrecat_cauta_cadru"_s, std::move(query), u"cadre"_s);
}

QCoro::Task<QJsonObject> ApiCadreClase::cadreCatGetCadru(int idCadre)
{
    net::Query query{{u"id_cadre"_s, idCadre}};
    const QJsonValue cadru = (co_await _bibGet(u"cadrecat_get_cadru"_s, std::move(query))).value(u"cadru"_s);
    // `toObject` gives an empty map when "cadru" is missing or not a map, so callers should test
    // for emptiness.
    co_return cadru.toObject();
}

QCoro::Task<QJsonArray> ApiCadreClase::cadreCatRaportClase(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _cadreCatListaDin(u"cadrecat_raport_clase"_s, std::move(query), u"randuri"_s);
}

// The one write whose answer goes back to the caller, whole and not reduced to a key.
QCoro::Task<QJsonObject> ApiCadreClase::cadreCatAddCadru(QJsonObject cadru)
{
    co_return co_await _bibPost(u"cadrecat_add_cadru"_s, std::move(cadru));
}

QCoro::Task<void> ApiCadreClase::cadreCatSaveCadru(QJsonObject cadru)
{
    co_await _bibPost(u"cadrecat_save_cadru"_s, std::move(cadru));
}

QCoro::Task<void> ApiCadreClase::cadreCatAsociaza(QJsonObject asociere)
{
    co_await _bibPost(u"cadrecat_asociaza"_s, std::move(asociere));
}

// Takes the id of the association (`id_cadre_cat`), not the `id_cadre` used by the reads; the
// three setters below do the same.
QCoro::Task<void> ApiCadreClase::cadreCatSterge(int idCadreCat)
{
    const QJsonObject body{{u"id_cadre_cat"_s, idCadreCat}};
    co_await _bibPost(u"cadrecat_sterge"_s, body);
}

QCoro::Task<void> ApiCadreClase::cadreCatSetDenumire(int idCadreCat, QString clasa)
{
    const QJsonObject body{{u"id_cadre_cat"_s, idCadreCat}, {u"clasa"_s, clasa}};
    co_await _bibPost(u"cadrecat_set_denumire"_s, body);
}

QCoro::Task<void> ApiCadreClase::cadreCatSetDiriginte(int idCadreCat, bool diriginte)
{
    // Sent as the number 1 or 0, not as a JSON boolean.
    const QJsonObject body{{u"id_cadre_cat"_s, idCadreCat}, {u"diriginte"_s, diriginte ? 1 : 0}};
    co_await _bibPost(u"cadrecat_set_diriginte"_s, body);
}

QCoro::Task<void> ApiCadreClase::cadreCatSetValid(int idCadreCat, bool valid)
{
    const QJsonObject body{{u"id_cadre_cat"_s, idCadreCat}, {u"valid"_s, valid ? 1 : 0}};
    co_await _bibPost(u"cadrecat_set_valid"_s, body);
}

// Works on `id_cadre`, unlike the association calls above; the two ids are both plain ints, so the
// compiler won't catch a mix-up.
QCoro::Task<void> ApiCadreClase::cadreCatResetParola(int idCadre)
{
    const QJsonObject body{{u"id_cadre"_s, idCadre}};
    co_await _bibPost(u"cadrecat_reset_parola"_s, body);
}
