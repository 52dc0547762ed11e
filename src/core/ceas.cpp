/*
 * Gives the current date and time, both from one shared optional moment that, once set, replaces
 * the system clock.
 */
#include "core/ceas.h"

namespace ceas {
namespace {

std::optional<QDateTime> &ceasFixat()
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
    return ceasFixat() ? *ceasFixat() : QDateTime::currentDateTime();
}

void setAcumPentruTeste(std::optional<QDateTime> moment)
{
    ceasFixat() = std::move(moment);
}

} // namespace ceas
