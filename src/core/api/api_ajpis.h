#pragma once

#include "core/api/api_core.h"

// The school side of the support-allowance (AJPIS) lists: reads through `_bibGet` with their
// keys in the query, the save through `_bibPost`; every status is read by `_bibParse`.
class ApiAjpis : public virtual ApiCore
{
public:
    // "ani" (the year records) and "unitate" (the unit's name).
    QCoro::Task<QJsonObject> ajpisAni();
    // The months of a year; an empty list when the reply has none.
    QCoro::Task<QJsonArray> ajpisLuni(int idAnull);
    // "elevi" (the month's rows) and "catalog".
    QCoro::Task<QJsonObject> ajpisElevi(int idAnull, int luna);
    // "randuri" of the catalogue's counts, "de_la" and "pana_la".
    QCoro::Task<QJsonObject> ajpisDinCatalog(int idAnull, int luna);
    // Rows of "id", "total", "nemotivate" and "data_abandon"; the reply counts the locked ones in "blocate".
    QCoro::Task<QJsonObject> ajpisSalveaza(QJsonArray randuri);
};
