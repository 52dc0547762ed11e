#pragma once

#include "core/api/api_core.h"

#include <chrono>

// The archives' wait; tests shorten it to see that it is the archives' own.
struct TimpiPortofoliuSec
{
    std::chrono::milliseconds zip{std::chrono::seconds(180)};
    static TimpiPortofoliuSec &curent();
};

// The secretariat's read-only views of the unit's staff portfolios and pupils' files, on the
// school endpoint. Each gives the reply's "data" (an empty map when it has none); a reply
// whose "success" is false is a refusal with its "message", never an empty result.
class ApiPortofoliu : public virtual ApiCore
{
public:
    static constexpr int kLimitaCadre = 200;
    static constexpr int kLimitaElevi = 100;

    QCoro::Task<QJsonObject> getCadreLista(QString q);
    QCoro::Task<QJsonObject> getDocsCadru(QString cnp);
    QCoro::Task<QJsonObject> getZipPortofoliuCadru(QString cnp);
    QCoro::Task<QJsonObject> searchEleviPortofoliuSec(QString q);
    QCoro::Task<QJsonObject> getDocsPortofoliuElev(QString cnp);
    QCoro::Task<QJsonObject> getZipPortofoliuElev(QString cnp);

private:
    enum class DataStraina { Refuz, Gol };
    QCoro::Task<QJsonObject> _portofoliuGet(QString action, net::Query query, DataStraina straina,
                                            std::optional<std::chrono::milliseconds> asteptare = std::nullopt);
};
