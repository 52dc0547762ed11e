#pragma once

#include "core/api/api_core.h"

// The timetable generator's script (gen_orar/gen_orar_api.php).
class ApiGenOrar : public virtual ApiCore
{
public:
    // The school programme and calendar that the bell keeps: "program", "module",
    // "zile_libere" and "interval_zile".
    QCoro::Task<QJsonObject> genOrarClopotelCalendar(int idAnScolar);
};
