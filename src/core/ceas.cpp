#include "core/ceas.h"

namespace ceas {
namespace {

std::optional<QDateTime> &fixat()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDate azi()
{
    return acum().date();
}

QDateTime acum()
{
    return fixat() ? *fixat() : QDateTime::currentDateTime();
}

void setAcumPentruTeste(std::optional<QDateTime> moment)
{
    fixat() = std::move(moment);
}

} // namespace ceas
