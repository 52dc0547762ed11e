#pragma once

#include "core/contracte/api_service.h"
#include "models/contracte_models.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace contracte {

// A list read: the records, and the reason when the read failed (a screen shows it with
// "Reîncearcă" instead of an empty list).
template<typename T>
struct Lista
{
    QList<T> items;
    std::optional<QString> eroare;
};

// One operation per back-office script and action. Reads give records; writes give the reply
// map as it came. Nothing throws for a failed request; a successful reply with data of the
// wrong shape (a list that is not one, a record that cannot be read, bad Base64) throws
// `ApiRaspunsInvalid`.
class ContracteService
{
public:
    // The address of a script of the back office ("clienti.php").
    static QString url(const QString &script);

    static QCoro::Task<Lista<CategorieContract>> getCategorii();
    static QCoro::Task<Lista<Client>> getClienti();
    static QCoro::Task<Lista<Contract>> getContracte();
    static QCoro::Task<Lista<Serviciu>> getServicii();
    static QCoro::Task<Lista<ModulContract>> getModule();
    static QCoro::Task<Lista<DocumentConex>> getDocumente(qint64 contractId);
    static QCoro::Task<QJsonObject> getContractModule(qint64 contractId);
    // None when the read failed or "data" is null.
    static QCoro::Task<std::optional<QList<QJsonObject>>> getContractContent(qint64 contractId);
    // None when the subscriber has no image or the read failed.
    static QCoro::Task<std::optional<QByteArray>> getSemnatura();
    static QCoro::Task<std::optional<QByteArray>> getStampila();

    // The bytes as the user picked them, as Base64: the back office decides what it accepts.
    static QCoro::Task<QJsonObject> uploadSemnatura(QByteArray imagine);
    static QCoro::Task<QJsonObject> uploadStampila(QByteArray imagine);
    static QCoro::Task<QJsonObject> deleteSemnatura();
    static QCoro::Task<QJsonObject> deleteStampila();

    static QCoro::Task<QJsonObject> addCategorie(CategorieContract categorie);
    static QCoro::Task<QJsonObject> updateCategorie(CategorieContract categorie);
    static QCoro::Task<QJsonObject> addClient(Client client);
    static QCoro::Task<QJsonObject> updateClient(Client client);
    static QCoro::Task<QJsonObject> deleteClient(qint64 id);
    static QCoro::Task<QJsonObject> addContract(Contract contract);
    static QCoro::Task<QJsonObject> updateContract(Contract contract);
    static QCoro::Task<QJsonObject> deleteContract(qint64 id);
    static QCoro::Task<QJsonObject> saveContractContent(qint64 contractId, QList<QJsonObject> continut);
    // `module`: the contract's whole list in its new order, {"modul_id", "ordine"} each.
    static QCoro::Task<QJsonObject> setContractModule(qint64 contractId, QList<QJsonObject> module);
    static QCoro::Task<QJsonObject> addModul(ModulContract modul);
    static QCoro::Task<QJsonObject> updateModul(ModulContract modul);
    static QCoro::Task<QJsonObject> deleteModul(qint64 id);
    static QCoro::Task<QJsonObject> addServiciu(Serviciu serviciu);
    static QCoro::Task<QJsonObject> updateServiciu(Serviciu serviciu);
    static QCoro::Task<QJsonObject> addDocument(DocumentConex document);
    static QCoro::Task<QJsonObject> deleteDocument(qint64 id);

    // The records of a successful list reply; throws when "data" is not a list of readable ones.
    template<typename T>
    static Lista<T> _citesteLista(const QJsonObject &reply);
    // The same read from a list kept as its body: each element parsed, then made a record and
    // dropped; a reply the elements do not read from is read whole, as above.
    template<typename T>
    static Lista<T> _citesteLista(const ApiService::ListaBruta &reply);
    // A list's elements as objects; one of another kind throws `ApiRaspunsInvalid`.
    static QList<QJsonObject> _obiecte(const QJsonArray &lista);

    // For the other scripts' facades: a GET with its query, a POST of `body` with the action.
    static QCoro::Task<QJsonObject> _get(QString script, QMap<QString, QString> query);
    static QCoro::Task<QJsonObject> _post(QString script, QString action, JsonOrdonat body);
    // A list read: "action" "list" with `query`.
    template<typename T>
    static QCoro::Task<Lista<T>> _lista(QString script, QMap<QString, QString> query);
    // None when the read failed or "data" is not a list.
    static QCoro::Task<std::optional<QList<QJsonObject>>> _continut(QString script, QMap<QString, QString> query);
    static JsonOrdonat _listaJson(const QList<QJsonObject> &items);
    static JsonOrdonat _corpId(qint64 id);
};

} // namespace contracte
