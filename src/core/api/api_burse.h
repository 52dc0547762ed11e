#pragma once

#include "core/api/api_core.h"

#include <chrono>
#include <optional>

// How long the scholarship requests wait for their reply. One table, so that tests can
// shorten a long operation's wait instead of waiting ten minutes for a time-out.
struct TimpiBurse
{
    std::chrono::milliseconds citire{std::chrono::seconds(120)};
    std::chrono::milliseconds scriere{std::chrono::seconds(180)};
    std::chrono::milliseconds lung{std::chrono::seconds(600)};
    std::chrono::milliseconds documente{std::chrono::seconds(300)};

    static TimpiBurse &curent();
};

// The optional keys of a scholarship read; months and scholar ids of 0 are left out.
struct ArgBurse
{
    std::optional<int> idUnitate;
    std::optional<int> idJudet;
    std::optional<int> idAnul;
    std::optional<int> idLunaAnul;
    QString dataStart;
    QString dataStop;
    QString cnp;
    std::optional<int> idElevBursier;
};

// The optional keys of a scholarship document; the lists go as the caller built them.
struct ArgBurseDocument
{
    std::optional<int> idLunaAnul;
    QString dataStart;
    QString dataStop;
    std::optional<QJsonValue> elevi;
    std::optional<QJsonValue> burse;
    std::optional<QJsonValue> stat;
};

// The scholarship scripts (burse/burse_api.php, its documents and the Treasury XML). All of
// them add the stored county as "judet" themselves and accept 200–299 only; other statuses,
// time-outs and lost connections reach the caller as the transport error.
class ApiBurse : public virtual ApiCore
{
public:
    // "data" of a success; fails unless "data" is a map.
    QCoro::Task<QJsonObject> getBurse(QString action, ArgBurse args = {});
    // "data" of a success, an empty map when it is not one. The map's keys win over "action".
    QCoro::Task<QJsonObject> bursePost(QString action, QJsonObject campuri,
                                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<> burseElevUpdate(QJsonObject campuri, int idElevBursier, int idJudet, int idUnitate);
    QCoro::Task<QByteArray> getBurseBytes(QString format, int idAnul, int idJudet, int idUnitate, QString raport,
                                          ArgBurseDocument args = {});
    QCoro::Task<QByteArray> getBurseXmlBytes(int idAnul, int idJudet, int idUnitate, int idLunaAnul);

protected:
    // The envelope's failure: the body's "message" when it has one, else the fixed text.
    [[noreturn]] static void _burseArunca(const net::HttpReply &reply, const QString &textFix);
};
