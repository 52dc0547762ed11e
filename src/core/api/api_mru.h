#pragma once

#include "core/api/api_core.h"

// The inspectorate's HR service (mru): the county's templates, their drill-downs and
// downloads, and the HR reports with the workbook the server lays out from a table.
class ApiMru : public virtual ApiCore
{
public:
    // The workbook built by the server from "titlu", "subtitlu", "coloane" and "randuri".
    QCoro::Task<QByteArray> mruRaportXlsx(QJsonObject tabel);
};
