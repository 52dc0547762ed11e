#include "core/api/api_gen_orar.h"

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ApiGenOrar::genOrarClopotelCalendar(int idAnScolar)
{
    co_return co_await _genOrarGet(u"clopotel_calendar"_s, idAnScolar);
}
