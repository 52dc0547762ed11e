#pragma once

#include <qcoro/qcorotask.h>

namespace kit {

// Runs a screen's step to its end without waiting for it; what it throws is dropped, so the
// step reports its own failures (an exception left in a discarded task is lost silently).
inline void ruleazaFundal(QCoro::Task<> pas)
{
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(pas));
}

} // namespace kit
