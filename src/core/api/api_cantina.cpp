/*
 * Wraps the canteen's actions, all sent as JSON posts to the school endpoint. Most methods build a
 * body, pass it to `_bibPost`, directly or through a small helper, and return the whole answer,
 * one list, one map or one id. The payers' list takes another path: its reply is fetched as bytes
 * and `_cantinaSepara` parses it one record at a time, with decoding of the whole reply as the
 * fallback. Missing keys become empty lists, empty maps or 0, while refusals surface as exceptions
 * from the shared parsing.
 */
#include "core/api/api_cantina.h"

#include "foundation/json_lista.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// An optional text filter travels only when it is not empty.
void textCantinaDacaExista(QJsonObject &body, const QString &cheie, const QString &text)
{
    if (!text.isEmpty())
        body.insert(cheie, text);
}

// Each end of the period is independent: with only `deLa` given the body holds just "de_la", and
// with neither it is empty.
QJsonObject perioadaCantina(const QString &deLa, const QString &panaLa)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"de_la"_s, deLa);
    textCantinaDacaExista(body, u"pana_la"_s, panaLa);
    return body;
}

} // namespace

// A missing key or a value of another type gives an empty array, not an error.
QJsonArray ApiCantina::_cantinaLista(const QJsonObject &data, const QString &cheie)
{
    return data.value(cheie).toArray();
}

QJsonObject ApiCantina::_cantinaMap(const QJsonObject &data, const QString &cheie)
{
    return data.value(cheie).toObject();
}

// Reads an id that may come as a number or as text, and gives 0 for anything unusable. 12 and " 12
// " both give 12, "12.9" is cut to 12, and "abc", an empty text, null or true give 0.
int ApiCantina::_cantinaId(const QJsonObject &data, const QString &cheie)
{
    const QJsonValue v = data.value(cheie);
    double numar = 0;
    if (v.isDouble()) {
        numar = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        numar = v.toString().trimmed().toDouble(&ok);
        // Needed because a failed conversion must not be taken for a number that was read.
        if (!ok)
            return 0;
    } else {
        return 0;
    }
    // Checked before the cast, since converting a double outside the range of int is undefined
    // behaviour. Text such as "nan" can convert successfully, hence the test for finite values.
    if (!std::isfinite(numar) || std::fabs(numar) > 2147483647.0)
        return 0;
    return static_cast<int>(std::trunc(numar));
}

// The usual route for lists: the whole reply is parsed first, then the array under `cheie` is
// taken out.
QCoro::Task<QJsonArray> ApiCantina::_cantinaListaDin(QString action, QJsonObject body, QString cheie)
{
    const QJsonObject data = co_await _bibPost(std::move(action), std::move(body));
    co_return _cantinaLista(data, cheie);
}

// Walks the list in a reply's raw bytes and hands `fiecare` one parsed record at a time, with its
// index and the total. False means the reply could not be handled this way and the caller must
// decode it whole. That can happen after some records were already handed over, so whatever
// `fiecare` gathered is then incomplete. `locuri` is filled only on success.
bool ApiCantina::_cantinaSepara(net::HttpReply &reply, const QString &cheie, const PeInregistrare &fiecare,
                               QList<json::LocElement> *locuri)
{
    // Only an undecoded body that declares itself JSON can be split; anything else goes to the
    // caller's fallback with its bytes untouched.
    if (reply.kind != net::HttpReply::BodyKind::Bytes || !net::declaresJson(reply))
        return false;
    // The read grew its buffer by doubling; the body is kept while the list is built.
    reply.raw.squeeze();
    const QByteArray utf8Cheie = cheie.toUtf8();
    // Looks for the list under "data" and then under `cheie`. The places found are only meaningful
    // together with `reply.raw`, so the buffer must not change from here on.
    std::optional<json::ListaSeparata> lista = json::separaLista(reply.raw, {"data", utf8Cheie});
    if (!lista)
        return false;
    // The rest of the reply says whether it is a refusal, as the whole reply would.
    net::HttpReply plic;
    // The status is copied so that `_bibParse` judges this small envelope by the same status as
    // the full reply.
    plic.status = reply.status;
    plic.kind = net::HttpReply::BodyKind::Json;
    plic.json = std::move(lista->plic);
    // Called for its exception only; the result is dropped. It must come before the loop, so that
    // a refused reply never hands a record to `fiecare`.
    _bibParse(plic);
    const qsizetype numar = lista->elemente.size();
    for (qsizetype i = 0; i < numar; ++i) {
        // Each record is parsed when its turn comes and released after the call, so the list never
        // exists as one parsed tree.
        const std::optional<QJsonObject> element = json::obiectLa(reply.raw, lista->elemente.at(i));
        if (!element)
            return false;
        fiecare(*element, i, numar);
    }
    *locuri = std::move(lista->elemente);
    return true;
}

// Gives the same array as `_cantinaListaDin`, but builds it from the bytes record by record.
QCoro::Task<QJsonArray> ApiCantina::_cantinaListaPeElemente(QString action, QJsonObject body, QString cheie)
{
    net::HttpRequest request = _postCerere(std::move(action), std::move(body));
    // Any status is let through, because a refusal's body must still reach `_bibParse` to be read.
    request.statusRule = net::status::any();
    request.responseType = net::ResponseType::Bytes;
    net::HttpReply reply = co_await _trimite(std::move(request));
    QJsonArray out;
    QList<json::LocElement> locuri;
    // The lambda holds `out` by reference, which is sound because `_cantinaSepara` runs to its end
    // without suspending.
    if (_cantinaSepara(reply, cheie, [&out](const QJsonObject &element, qsizetype, qsizetype) { out.append(element); },
                       &locuri))
        co_return out;
    // A partly filled `out` is discarded and the list is built anew from the whole reply, so no
    // record appears twice.
    co_return _cantinaLista(_bibParse(net::decodedBytes(std::move(reply))), cheie);
}

// Streams the payers to `fiecare` and returns the records in a form that keeps the reply's bytes
// with the places found in them. `fiecare` is called after the wait for the network, so anything
// it refers to must live until the task ends. It must also accept a restart: when splitting stops
// midway, the fallback begins again at index 0.
QCoro::Task<cantina::Inregistrari> ApiCantina::cantinaClientiText(QString q, QString tip, PeInregistrare fiecare)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"q"_s, q);
    textCantinaDacaExista(body, u"tip"_s, tip);
    net::HttpRequest request = _postCerere(u"cantina_clienti"_s, std::move(body));
    request.statusRule = net::status::any();
    request.responseType = net::ResponseType::Bytes;
    net::HttpReply reply = co_await _trimite(std::move(request));
    QList<json::LocElement> locuri;
    // Bytes and places move out together, since a place means nothing without its own buffer.
    if (_cantinaSepara(reply, u"clienti"_s, fiecare, &locuri))
        co_return cantina::Inregistrari(std::move(reply.raw), std::move(locuri));
    const QJsonArray toate = _cantinaLista(_bibParse(net::decodedBytes(std::move(reply))), u"clienti"_s);
    // For a list of one map followed by 5, the split path hands over record 0 and then gives up at
    // index 1. This loop hands over record 0 again, then an empty map for index 1, as `toObject`
    // gives for a value that is not a map.
    for (qsizetype i = 0; i < toate.size(); ++i)
        fiecare(toate.at(i).toObject(), i, toate.size());
    co_return cantina::Inregistrari(toate);
}

// Used by the saves that return an id. A result of 0 means that the answer held no usable id, and
// no exception is raised for that here.
QCoro::Task<int> ApiCantina::_cantinaIdDin(QString action, QJsonObject body, QString cheie)
{
    const QJsonObject data = co_await _bibPost(std::move(action), std::move(body));
    co_return _cantinaId(data, cheie);
}

// Sends one id under the key the action expects and returns the whole answer; the deletions that
// return nothing simply ignore it. The id is not checked, so 0 is sent like any other.
QCoro::Task<QJsonObject> ApiCantina::_cantinaCuId(QString action, QString cheie, int id)
{
    QJsonObject body{{cheie, id}};
    co_return co_await _bibPost(std::move(action), std::move(body));
}

// Payers, pupils and banks.

QCoro::Task<QJsonArray> ApiCantina::cantinaClienti(QString q, QString tip)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"q"_s, q);
    textCantinaDacaExista(body, u"tip"_s, tip);
    // The same action and filters as `cantinaClientiText`, with the records gathered in an array
    // for callers that need them all at once.
    co_return co_await _cantinaListaPeElemente(u"cantina_clienti"_s, std::move(body), u"clienti"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaClientGet(int idClient)
{
    co_return co_await _cantinaCuId(u"cantina_client_get"_s, u"id_client"_s, idClient);
}

QCoro::Task<int> ApiCantina::cantinaClientSave(QJsonObject client)
{
    co_return co_await _cantinaIdDin(u"cantina_client_save"_s, std::move(client), u"id_client"_s);
}

QCoro::Task<void> ApiCantina::cantinaClientDel(int idClient)
{
    co_await _cantinaCuId(u"cantina_client_del"_s, u"id_client"_s, idClient);
}

// Unlike the other searches here, "q" is sent even when it is empty.
QCoro::Task<QJsonArray> ApiCantina::cantinaEleviCauta(QString q)
{
    QJsonObject body{{u"q"_s, q}};
    co_return co_await _cantinaListaDin(u"cantina_elevi_cauta"_s, std::move(body), u"elevi"_s);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaBanci()
{
    QJsonObject gol;
    co_return co_await _cantinaListaDin(u"cantina_banci"_s, std::move(gol), u"banci"_s);
}

QCoro::Task<void> ApiCantina::cantinaBancaCerere(QString banca)
{
    QJsonObject body{{u"banca"_s, banca}};
    co_await _bibPost(u"cantina_banca_cerere"_s, std::move(body));
}

// Invoices.

QCoro::Task<QJsonArray> ApiCantina::cantinaFacturi(QString stare, QString deLa, QString panaLa, QString q,
                                                   bool doarNeincasate)
{
    QJsonObject body = perioadaCantina(deLa, panaLa);
    textCantinaDacaExista(body, u"stare"_s, stare);
    textCantinaDacaExista(body, u"q"_s, q);
    // The key is present only for true, and as a JSON boolean; false is expressed by leaving it
    // out.
    if (doarNeincasate)
        body.insert(u"doar_neincasate"_s, true);
    co_return co_await _cantinaListaDin(u"cantina_facturi"_s, std::move(body), u"facturi"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaFacturaGet(int idFactura)
{
    co_return co_await _cantinaCuId(u"cantina_factura_get"_s, u"id_factura"_s, idFactura);
}

// Returns the server's whole answer, not just an id as `cantinaClientSave` does.
QCoro::Task<QJsonObject> ApiCantina::cantinaFacturaSave(QJsonObject factura)
{
    co_return co_await _bibPost(u"cantina_factura_save"_s, std::move(factura));
}

// Callers get the answer back here, while most deletions in this class return nothing.
QCoro::Task<QJsonObject> ApiCantina::cantinaFacturaSterge(int idFactura)
{
    co_return co_await _cantinaCuId(u"cantina_factura_sterge"_s, u"id_factura"_s, idFactura);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaFacturaStorno(int idFactura)
{
    co_return co_await _cantinaCuId(u"cantina_factura_storno"_s, u"id_factura"_s, idFactura);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaFacturaXml(int idFactura)
{
    co_return co_await _cantinaCuId(u"cantina_factura_xml"_s, u"id_factura"_s, idFactura);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaSerii()
{
    QJsonObject gol;
    co_return co_await _cantinaListaDin(u"cantina_serii"_s, std::move(gol), u"serii"_s);
}

QCoro::Task<int> ApiCantina::cantinaSerieSave(QJsonObject serie)
{
    co_return co_await _cantinaIdDin(u"cantina_serie_save"_s, std::move(serie), u"id_serie"_s);
}

// Receipts and the cash register.

QCoro::Task<QJsonArray> ApiCantina::cantinaIncasari(QString canal, QString deLa, QString panaLa)
{
    // The period comes first and the channel is added to it; with all three texts empty the body
    // is an empty map.
    QJsonObject body = perioadaCantina(deLa, panaLa);
    textCantinaDacaExista(body, u"canal"_s, canal);
    co_return co_await _cantinaListaDin(u"cantina_incasari"_s, std::move(body), u"incasari"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaIncasareSave(QJsonObject incasare)
{
    co_return co_await _bibPost(u"cantina_incasare_save"_s, std::move(incasare));
}

QCoro::Task<void> ApiCantina::cantinaIncasareSterge(int idIncasare)
{
    co_await _cantinaCuId(u"cantina_incasare_sterge"_s, u"id_incasare"_s, idIncasare);
}

// The answer is returned whole, not cut down to one list, so the caller picks its keys.
QCoro::Task<QJsonObject> ApiCantina::cantinaRegistruCasa(QString deLa, QString panaLa)
{
    QJsonObject body = perioadaCantina(deLa, panaLa);
    co_return co_await _bibPost(u"cantina_registru_casa"_s, std::move(body));
}

QCoro::Task<int> ApiCantina::cantinaCasaPlataSave(QJsonObject plata)
{
    co_return co_await _cantinaIdDin(u"cantina_casa_plata_save"_s, std::move(plata), u"id_plata"_s);
}

// Suppliers and products.

QCoro::Task<QJsonArray> ApiCantina::cantinaFurnizori(QString q, QString tip)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"q"_s, q);
    textCantinaDacaExista(body, u"tip"_s, tip);
    co_return co_await _cantinaListaDin(u"cantina_furnizori"_s, std::move(body), u"furnizori"_s);
}

QCoro::Task<int> ApiCantina::cantinaFurnizorSave(QJsonObject furnizor)
{
    co_return co_await _cantinaIdDin(u"cantina_furnizor_save"_s, std::move(furnizor), u"id_furnizor"_s);
}

QCoro::Task<void> ApiCantina::cantinaFurnizorDel(int idFurnizor)
{
    co_await _cantinaCuId(u"cantina_furnizor_del"_s, u"id_furnizor"_s, idFurnizor);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaProduse(QString q)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"q"_s, q);
    co_return co_await _cantinaListaDin(u"cantina_produse"_s, std::move(body), u"produse"_s);
}

// Gives back the whole answer, where the supplier and ingredient saves reduce it to an id.
QCoro::Task<QJsonObject> ApiCantina::cantinaProdusSave(QJsonObject produs)
{
    co_return co_await _bibPost(u"cantina_produs_save"_s, std::move(produs));
}

QCoro::Task<void> ApiCantina::cantinaProdusSterge(int idProdus)
{
    co_await _cantinaCuId(u"cantina_produs_sterge"_s, u"id_produs"_s, idProdus);
}

// Stock.

QCoro::Task<QJsonArray> ApiCantina::cantinaIngrediente(QString q)
{
    QJsonObject body;
    textCantinaDacaExista(body, u"q"_s, q);
    co_return co_await _cantinaListaDin(u"cantina_ingrediente"_s, std::move(body), u"ingrediente"_s);
}

QCoro::Task<int> ApiCantina::cantinaIngredientSave(QJsonObject ingredient)
{
    co_return co_await _cantinaIdDin(u"cantina_ingredient_save"_s, std::move(ingredient), u"id_ingredient"_s);
}

QCoro::Task<void> ApiCantina::cantinaIngredientSterge(int idIngredient)
{
    co_await _cantinaCuId(u"cantina_ingredient_sterge"_s, u"id_ingredient"_s, idIngredient);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaIntrari(QString deLa, QString panaLa)
{
    QJsonObject body = perioadaCantina(deLa, panaLa);
    co_return co_await _cantinaListaDin(u"cantina_intrari"_s, std::move(body), u"intrari"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaIntrareGet(int idIntrare)
{
    co_return co_await _cantinaCuId(u"cantina_intrare_get"_s, u"id_intrare"_s, idIntrare);
}

QCoro::Task<int> ApiCantina::cantinaIntrareSave(QJsonObject intrare)
{
    co_return co_await _cantinaIdDin(u"cantina_intrare_save"_s, std::move(intrare), u"id_intrare"_s);
}

QCoro::Task<void> ApiCantina::cantinaIntrareSterge(int idIntrare)
{
    co_await _cantinaCuId(u"cantina_intrare_sterge"_s, u"id_intrare"_s, idIntrare);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaRetete()
{
    QJsonObject gol;
    co_return co_await _cantinaListaDin(u"cantina_retete"_s, std::move(gol), u"retete"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaRetetaGet(int idReteta)
{
    co_return co_await _cantinaCuId(u"cantina_reteta_get"_s, u"id_reteta"_s, idReteta);
}

QCoro::Task<int> ApiCantina::cantinaRetetaSave(QJsonObject reteta)
{
    co_return co_await _cantinaIdDin(u"cantina_reteta_save"_s, std::move(reteta), u"id_reteta"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaRetetaProduce(int idReteta, int portii, QString data)
{
    // All three keys are always sent, the date too when its text is empty.
    QJsonObject body{{u"id_reteta"_s, idReteta}, {u"portii"_s, portii}, {u"data"_s, data}};
    co_return co_await _bibPost(u"cantina_reteta_produce"_s, std::move(body));
}

// Menus, components and prices.

QCoro::Task<QJsonArray> ApiCantina::cantinaMeniuri(QString deLa, QString panaLa)
{
    QJsonObject body = perioadaCantina(deLa, panaLa);
    co_return co_await _cantinaListaDin(u"cantina_meniuri"_s, std::move(body), u"meniuri"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaMeniuGet(int idMeniu)
{
    co_return co_await _cantinaCuId(u"cantina_meniu_get"_s, u"id_meniu"_s, idMeniu);
}

QCoro::Task<int> ApiCantina::cantinaMeniuSave(QJsonObject meniu)
{
    co_return co_await _cantinaIdDin(u"cantina_meniu_save"_s, std::move(meniu), u"id_meniu"_s);
}

QCoro::Task<void> ApiCantina::cantinaMeniuSterge(int idMeniu)
{
    co_await _cantinaCuId(u"cantina_meniu_sterge"_s, u"id_meniu"_s, idMeniu);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaMeniuAct(int idMeniu)
{
    co_return co_await _cantinaCuId(u"cantina_meniu_act"_s, u"id_meniu"_s, idMeniu);
}

QCoro::Task<QJsonArray> ApiCantina::cantinaComponente()
{
    QJsonObject gol;
    co_return co_await _cantinaListaDin(u"cantina_componente"_s, std::move(gol), u"componente"_s);
}

QCoro::Task<int> ApiCantina::cantinaComponentaSave(QJsonObject componenta)
{
    co_return co_await _cantinaIdDin(u"cantina_componenta_save"_s, std::move(componenta), u"id_componenta"_s);
}

// Takes the component's id and returns the whole answer. Saving and deleting a single price work
// with `id_cpret` instead, and both ids are plain ints.
QCoro::Task<QJsonObject> ApiCantina::cantinaComponentaPreturi(int idComponenta)
{
    co_return co_await _cantinaCuId(u"cantina_componenta_preturi"_s, u"id_componenta"_s, idComponenta);
}

QCoro::Task<int> ApiCantina::cantinaComponentaPretSave(QJsonObject pret)
{
    co_return co_await _cantinaIdDin(u"cantina_componenta_pret_save"_s, std::move(pret), u"id_cpret"_s);
}

QCoro::Task<void> ApiCantina::cantinaComponentaPretSterge(int idCpret)
{
    co_await _cantinaCuId(u"cantina_componenta_pret_sterge"_s, u"id_cpret"_s, idCpret);
}

// Registers' header, settings and proposals.

QCoro::Task<QJsonObject> ApiCantina::cantinaAntet()
{
    QJsonObject gol;
    const QJsonObject data = co_await _bibPost(u"cantina_antet"_s, std::move(gol));
    // An answer without "antet" gives an empty map, so a missing header does not raise an error
    // here.
    co_return _cantinaMap(data, u"antet"_s);
}

QCoro::Task<QJsonObject> ApiCantina::cantinaRaportClientiElevi(std::optional<int> idClient)
{
    QJsonObject body;
    // The filter needs an id above 0: 7 sends {"id_client": 7}, while no value, 0 and -1 all send
    // an empty body.
    if (idClient && *idClient > 0)
        body.insert(u"id_client"_s, *idClient);
    co_return co_await _bibPost(u"cantina_raport_clienti_elevi"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiCantina::cantinaSetari()
{
    QJsonObject gol;
    const QJsonObject data = co_await _bibPost(u"cantina_setari"_s, std::move(gol));
    co_return _cantinaMap(data, u"setari"_s);
}

// The settings become the body itself, at its top level, while `cantinaSetari` reads them from
// under "setari".
QCoro::Task<void> ApiCantina::cantinaSetariSet(QJsonObject setari)
{
    co_await _bibPost(u"cantina_setari_set"_s, std::move(setari));
}

QCoro::Task<void> ApiCantina::cantinaPropunere(QString subiect, QString mesaj)
{
    // Both texts are sent as given, including empty ones; nothing is checked on this side.
    QJsonObject body{{u"subiect"_s, subiect}, {u"mesaj"_s, mesaj}};
    co_await _bibPost(u"cantina_propunere"_s, std::move(body));
}
