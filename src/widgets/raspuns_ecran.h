#pragma once

#include <QPointer>

#include <exception>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace kit {

// A request's reply for a screen that may close meanwhile: nothing when the screen is gone,
// or when the request failed, the failure then handed to `eroare` while the screen lives.
template<typename T, typename Ecran, typename Eroare>
QCoro::Task<std::optional<T>> raspunsPentru(Ecran *ecran, QCoro::Task<T> cerere, Eroare eroare)
{
    QPointer<Ecran> self(ecran);
    std::optional<T> raspuns;
    try {
        raspuns = co_await std::move(cerere);
    } catch (const std::exception &e) {
        if (self)
            eroare(e);
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    co_return raspuns;
}

} // namespace kit
