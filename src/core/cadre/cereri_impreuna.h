#pragma once

#include "foundation/api_errors.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace cadre {

// The requests of one load, started together and awaited one after the other: each one's
// value, or an empty value when it failed; the load tells only the first failure. Lives in
// the awaiting coroutine, as a local.
class CereriImpreuna
{
public:
    template<typename T>
    QCoro::Task<T> valoare(QCoro::Task<T> cerere)
    {
        try {
            co_return co_await std::move(cerere);
        } catch (const std::exception &x) {
            if (!m_eroare)
                m_eroare = mesajEroare(x);
        }
        co_return T{};
    }

    const std::optional<QString> &eroare() const { return m_eroare; }

private:
    std::optional<QString> m_eroare;
};

} // namespace cadre
