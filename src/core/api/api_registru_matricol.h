#pragma once

#include "core/api/api_core.h"

#include <QList>

#include <optional>

// The two matriculation registers (primary + lower secondary, upper secondary): years,
// entries, one entry, its save, delete, locks, the server's refresh from the catalogue,
// the yearly rows the client computed and the diploma ledger's import. Each twin sends the
// same request to its own script; one implementation serves both.
class ApiRegistruMatricol : public virtual ApiCore
{
public:
    QCoro::Task<QList<int>> registruGimnazialAni();
    QCoro::Task<QList<QJsonObject>> registruGimnazialLista(std::optional<int> anAbsolvire = std::nullopt,
                                                           std::optional<QString> q = std::nullopt);
    QCoro::Task<QJsonObject> registruGimnazialGet(int id);
    QCoro::Task<> registruGimnazialSave(QJsonObject campuri);
    QCoro::Task<> registruGimnazialSterge(int id);
    QCoro::Task<int> registruGimnazialBlocheaza(QList<int> ids, bool blocat);
    QCoro::Task<QJsonObject> registruGimnazialRefresh();
    QCoro::Task<bool> registruGimnazialNoteAuto(int id, QString noteAnualeJson);
    QCoro::Task<QJsonObject> registruGimnazialImportBorderou(int anAbsolvire, QString fisierBase64);

    QCoro::Task<QList<int>> registruLicealAni();
    QCoro::Task<QList<QJsonObject>> registruLicealLista(std::optional<int> anAbsolvire = std::nullopt,
                                                        std::optional<QString> q = std::nullopt);
    QCoro::Task<QJsonObject> registruLicealGet(int id);
    QCoro::Task<> registruLicealSave(QJsonObject campuri);
    QCoro::Task<> registruLicealSterge(int id);
    QCoro::Task<int> registruLicealBlocheaza(QList<int> ids, bool blocat);
    QCoro::Task<QJsonObject> registruLicealRefresh();
    QCoro::Task<bool> registruLicealNoteAuto(int id, QString noteAnualeJson);
    QCoro::Task<QJsonObject> registruLicealImportBorderou(int anAbsolvire, QString fisierBase64);

    // The same operations by script, for callers that hold a register's address.
    QCoro::Task<QList<int>> _rmAni(QString script);
    QCoro::Task<QList<QJsonObject>> _rmLista(QString script, std::optional<int> anAbsolvire,
                                             std::optional<QString> q);
    QCoro::Task<QJsonObject> _rmGet(QString script, int id);
    QCoro::Task<> _rmSave(QString script, QJsonObject campuri);
    QCoro::Task<> _rmSterge(QString script, int id);
    QCoro::Task<int> _rmBlocheaza(QString script, QList<int> ids, bool blocat);
    QCoro::Task<QJsonObject> _rmRefresh(QString script);
    QCoro::Task<bool> _rmNoteAuto(QString script, int id, QString noteAnualeJson);
    QCoro::Task<QJsonObject> _rmImportBorderou(QString script, int anAbsolvire, QString fisierBase64);

    QString registruGimnazialScript() const { return _registruGimnazialBase(); }
    QString registruLicealScript() const { return _registruLicealBase(); }

protected:
    QCoro::Task<net::HttpReply> _rmTrimite(net::HttpRequest request);
    // A plain read still refuses a body whose "success" is exactly false: an empty list
    // must never stand for a refusal.
    static QJsonObject _rmSimplu(const net::HttpReply &reply);
};
