#pragma once

#include "foundation/api_errors.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace kit {

// A screen's requests of one kind (a list's loads, a search as it is typed), of which only the
// newest counts: a reply or a failure that comes back after a newer request started, or after
// the screen is gone, is dropped. The screen holds one as a member.
class CereriNoi
{
public:
    // A new request; every one before it is stale from now.
    int urmatoarea() { return ++m_ultima; }
    bool eUltima(int cerere) const { return cerere == m_ultima; }

    // Awaits `cerere` as a new request of `ecran`: its reply goes to `gata`, the text of its
    // failure to `esec`, each only while `ecran` lives and no newer request was started.
    // Answers whether one of them ran, so the caller goes on (its redraw, its signal) only then.
    // Build the task in its own statement and await it (GCC and the lambdas: see architecture).
    template<typename T, typename Gata, typename Esec>
    QCoro::Task<bool> asteapta(QObject *ecran, QCoro::Task<T> cerere, Gata gata, Esec esec)
    {
        const QPointer<QObject> self(ecran);
        const int nr = urmatoarea();
        std::exception_ptr eroare;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(cerere);
            } catch (...) {
                eroare = std::current_exception();
            }
            // `this` lives in the screen: ask it only while the screen does.
            if (!self || !eUltima(nr))
                co_return false;
            if (eroare)
                esec(mesajEroare(eroare));
            else
                gata();
        } else {
            std::optional<T> raspuns;
            try {
                T primit = co_await std::move(cerere);
                raspuns.emplace(std::move(primit));
            } catch (...) {
                eroare = std::current_exception();
            }
            if (!self || !eUltima(nr))
                co_return false;
            if (eroare)
                esec(mesajEroare(eroare));
            else
                gata(std::move(*raspuns));
        }
        co_return true;
    }

private:
    int m_ultima = 0;
};

} // namespace kit
