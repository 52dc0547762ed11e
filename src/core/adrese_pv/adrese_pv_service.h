#pragma once

#include "core/contracte/contracte_service.h"
#include "models/contracte_models.h"

#include <QJsonObject>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

namespace contracte {

// The letters' back-office scripts: "adrese.php" (documents, keyed "adresa_id") and
// "module_adresa.php" (their module library). Nothing throws for a failed request.
class AdreseService
{
public:
    static QCoro::Task<Lista<Adresa>> getAdrese();
    static QCoro::Task<QJsonObject> addAdresa(Adresa adresa);
    static QCoro::Task<QJsonObject> updateAdresa(Adresa adresa);
    static QCoro::Task<QJsonObject> deleteAdresa(qint64 id);
    static QCoro::Task<QJsonObject> getAdresaModule(qint64 id);
    // `module`: the whole attachment, {"modul_id", "ordine"} each.
    static QCoro::Task<QJsonObject> setAdresaModule(qint64 id, QList<QJsonObject> module);
    // None when the read failed or "data" is null.
    static QCoro::Task<std::optional<QList<QJsonObject>>> getAdresaContent(qint64 id);
    static QCoro::Task<QJsonObject> saveAdresaContent(qint64 id, QList<QJsonObject> continut);

    static QCoro::Task<Lista<ModulContract>> getModule();
    static QCoro::Task<QJsonObject> addModul(ModulContract modul);
    static QCoro::Task<QJsonObject> updateModul(ModulContract modul);
    static QCoro::Task<QJsonObject> deleteModul(qint64 id);
};

// The minutes' twins: "procese_verbale.php" (keyed "pv_id") and "module_pv.php".
class ProceseVerbaleService
{
public:
    static QCoro::Task<Lista<ProcesVerbal>> getProceseVerbale();
    static QCoro::Task<QJsonObject> addProcesVerbal(ProcesVerbal pv);
    static QCoro::Task<QJsonObject> updateProcesVerbal(ProcesVerbal pv);
    static QCoro::Task<QJsonObject> deleteProcesVerbal(qint64 id);
    static QCoro::Task<QJsonObject> getPvModule(qint64 id);
    static QCoro::Task<QJsonObject> setPvModule(qint64 id, QList<QJsonObject> module);
    static QCoro::Task<std::optional<QList<QJsonObject>>> getPvContent(qint64 id);
    static QCoro::Task<QJsonObject> savePvContent(qint64 id, QList<QJsonObject> continut);

    static QCoro::Task<Lista<ModulContract>> getModule();
    static QCoro::Task<QJsonObject> addModul(ModulContract modul);
    static QCoro::Task<QJsonObject> updateModul(ModulContract modul);
    static QCoro::Task<QJsonObject> deleteModul(qint64 id);
};

} // namespace contracte
