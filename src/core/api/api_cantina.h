#pragma once

#include "core/api/api_core.h"
#include "core/cantina/cantina_inregistrari.h"

#include <functional>

#include <optional>

// The canteen's operations: payers and their pupils, invoices and series, receipts and the
// cash register, suppliers, banks, products, stock and recipes, menus and their prices, the
// registers' header, settings and proposals. Each is one POST of the school endpoint's family
// (every status read by `_bibParse`); optional text filters travel only when not empty.
class ApiCantina : public virtual ApiCore
{
public:
    // Payers, pupils and banks.
    QCoro::Task<QJsonArray> cantinaClienti(QString q = {}, QString tip = {});
    // The same payers kept as their reply's text; `fiecare` sees each payer as it is parsed
    // (the payer, its place, the count), from the first again when the reply is read whole.
    using PeInregistrare = std::function<void(const QJsonObject &, qsizetype, qsizetype)>;
    QCoro::Task<cantina::Inregistrari> cantinaClientiText(QString q, QString tip, PeInregistrare fiecare);
    QCoro::Task<QJsonObject> cantinaClientGet(int idClient);
    QCoro::Task<int> cantinaClientSave(QJsonObject client);
    QCoro::Task<void> cantinaClientDel(int idClient);
    // "q" travels even when empty.
    QCoro::Task<QJsonArray> cantinaEleviCauta(QString q);
    QCoro::Task<QJsonArray> cantinaBanci();
    QCoro::Task<void> cantinaBancaCerere(QString banca);

    // Invoices.
    QCoro::Task<QJsonArray> cantinaFacturi(QString stare, QString deLa = {}, QString panaLa = {}, QString q = {},
                                           bool doarNeincasate = false);
    QCoro::Task<QJsonObject> cantinaFacturaGet(int idFactura);
    QCoro::Task<QJsonObject> cantinaFacturaSave(QJsonObject factura);
    QCoro::Task<QJsonObject> cantinaFacturaSterge(int idFactura);
    QCoro::Task<QJsonObject> cantinaFacturaStorno(int idFactura);
    QCoro::Task<QJsonObject> cantinaFacturaXml(int idFactura);
    QCoro::Task<QJsonArray> cantinaSerii();
    QCoro::Task<int> cantinaSerieSave(QJsonObject serie);

    // Receipts and the cash register.
    QCoro::Task<QJsonArray> cantinaIncasari(QString canal, QString deLa = {}, QString panaLa = {});
    QCoro::Task<QJsonObject> cantinaIncasareSave(QJsonObject incasare);
    QCoro::Task<void> cantinaIncasareSterge(int idIncasare);
    QCoro::Task<QJsonObject> cantinaRegistruCasa(QString deLa, QString panaLa);
    QCoro::Task<int> cantinaCasaPlataSave(QJsonObject plata);

    // Suppliers and products.
    QCoro::Task<QJsonArray> cantinaFurnizori(QString q, QString tip = {});
    QCoro::Task<int> cantinaFurnizorSave(QJsonObject furnizor);
    QCoro::Task<void> cantinaFurnizorDel(int idFurnizor);
    QCoro::Task<QJsonArray> cantinaProduse(QString q);
    QCoro::Task<QJsonObject> cantinaProdusSave(QJsonObject produs);
    QCoro::Task<void> cantinaProdusSterge(int idProdus);

    // Stock: ingredients, entries, recipes and production.
    QCoro::Task<QJsonArray> cantinaIngrediente(QString q = {});
    QCoro::Task<int> cantinaIngredientSave(QJsonObject ingredient);
    QCoro::Task<void> cantinaIngredientSterge(int idIngredient);
    QCoro::Task<QJsonArray> cantinaIntrari(QString deLa = {}, QString panaLa = {});
    QCoro::Task<QJsonObject> cantinaIntrareGet(int idIntrare);
    QCoro::Task<int> cantinaIntrareSave(QJsonObject intrare);
    QCoro::Task<void> cantinaIntrareSterge(int idIntrare);
    QCoro::Task<QJsonArray> cantinaRetete();
    QCoro::Task<QJsonObject> cantinaRetetaGet(int idReteta);
    QCoro::Task<int> cantinaRetetaSave(QJsonObject reteta);
    QCoro::Task<QJsonObject> cantinaRetetaProduce(int idReteta, int portii, QString data);

    // Menus, components and prices.
    QCoro::Task<QJsonArray> cantinaMeniuri(QString deLa = {}, QString panaLa = {});
    QCoro::Task<QJsonObject> cantinaMeniuGet(int idMeniu);
    QCoro::Task<int> cantinaMeniuSave(QJsonObject meniu);
    QCoro::Task<void> cantinaMeniuSterge(int idMeniu);
    QCoro::Task<QJsonObject> cantinaMeniuAct(int idMeniu);
    QCoro::Task<QJsonArray> cantinaComponente();
    QCoro::Task<int> cantinaComponentaSave(QJsonObject componenta);
    QCoro::Task<QJsonObject> cantinaComponentaPreturi(int idComponenta);
    QCoro::Task<int> cantinaComponentaPretSave(QJsonObject pret);
    QCoro::Task<void> cantinaComponentaPretSterge(int idCpret);

    // Registers' header, settings and proposals.
    QCoro::Task<QJsonObject> cantinaAntet();
    // "id_client" only above 0.
    QCoro::Task<QJsonObject> cantinaRaportClientiElevi(std::optional<int> idClient = std::nullopt);
    QCoro::Task<QJsonObject> cantinaSetari();
    QCoro::Task<void> cantinaSetariSet(QJsonObject setari);
    QCoro::Task<void> cantinaPropunere(QString subiect, QString mesaj);

    // The readings of "data": a list or a map under a key (empty when missing or of another
    // kind), a number under a key truncated to an integer (0 when missing or not a number).
    static QJsonArray _cantinaLista(const QJsonObject &data, const QString &cheie);
    static QJsonObject _cantinaMap(const QJsonObject &data, const QString &cheie);
    static int _cantinaId(const QJsonObject &data, const QString &cheie);

protected:
    QCoro::Task<QJsonArray> _cantinaListaDin(QString action, QJsonObject body, QString cheie);
    // The same list with its elements parsed one at a time from the reply's bytes, so that the
    // whole reply never stands parsed beside them; a reply that cannot be read so is read whole.
    QCoro::Task<QJsonArray> _cantinaListaPeElemente(QString action, QJsonObject body, QString cheie);
    // The reply's list split and each element parsed through `fiecare`; false when the reply
    // is not one the splitter reads or an element does not parse alone.
    static bool _cantinaSepara(net::HttpReply &reply, const QString &cheie, const PeInregistrare &fiecare,
                               QList<json::LocElement> *locuri);
    QCoro::Task<int> _cantinaIdDin(QString action, QJsonObject body, QString cheie);
    QCoro::Task<QJsonObject> _cantinaCuId(QString action, QString cheie, int id);
};
