#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// "Today" as the screens read it, for the dates they offer and send. Tests fix the moment,
// so that a run across midnight cannot fail and a case can stand on any day it needs.
namespace ceas {

QDate azi();
QDateTime acum();
// Tests: from now on the clock shows this moment; std::nullopt gives the real time again.
void setAcumPentruTeste(std::optional<QDateTime> moment);

} // namespace ceas
