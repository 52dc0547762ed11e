/*
 * Opens pages on the shared router and lets a caller learn of their closing, with or without a
 * result. A page is followed by its key, not by its widget. For the way back, marcheazaPagina()
 * stores the key and the router on the page, and a widget anywhere inside finds them by climbing
 * its parents.
 */
#include "widgets/deschide_pagina.h"

#include "core/router.h"

#include <QWidget>

#include <algorithm>
#include <memory>

namespace kit {

void deschide(std::function<QWidget *(QWidget *parent)> build)
{
    routerProvider().pushPage(std::move(build));
}

void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere)
{
    Router &router = routerProvider();
    router.pushPage(std::move(build));
    // Read right after the push, while the new page is still the last on the stack.
    const quint64 cheie = router.stack().last().key;
    // The lambda needs its own connection to end it, yet connect() returns that only after the
    // lambda is made; the shared pointer is filled in afterwards.
    auto conexiune = std::make_shared<QMetaObject::Connection>();
    *conexiune = QObject::connect(&router, &Router::changed, context,
                                  [conexiune, cheie, fn = std::move(dupaInchidere)](Router::Change change) {
        const QList<RouterPage> &stack = routerProvider().stack();
        // Changes to other pages arrive here too and are ignored while this key is on the stack.
        const bool inca = std::any_of(stack.cbegin(), stack.cend(), [cheie](const RouterPage &p) { return p.key == cheie; });
        if (inca)
            return;
        // Disconnects before the call, so `fn` runs at most once even if it changes the stack
        // itself. A page that left other than by a pop ends the watch without a call.
        QObject::disconnect(*conexiune);
        if (change == Router::Change::Popped)
            fn();
    });
}

void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context,
              std::function<void(const std::optional<QVariant> &rezultat)> cuRezultat)
{
    Router &router = routerProvider();
    const quint64 cheie = router.pushPage(std::move(build));
    router.whenClosed(cheie, context, [fn = std::move(cuRezultat)](const PageResult &r) { fn(r); });
}

namespace {
constexpr const char *kProprietateCheie = "veridanCheiePagina";
constexpr const char *kProprietateRouter = "veridanRouterPagina";

// The nearest marked widget wins, `inside` itself included; with none, the router is null and the
// key 0.
std::pair<Router *, quint64> paginaCare(const QWidget *inside)
{
    for (const QWidget *w = inside; w; w = w->parentWidget()) {
        const QVariant cheie = w->property(kProprietateCheie);
        if (cheie.isValid())
            return {qobject_cast<Router *>(w->property(kProprietateRouter).value<QObject *>()), cheie.toULongLong()};
    }
    return {nullptr, 0};
}
} // namespace

void marcheazaPagina(QWidget *pagina, Router *router, quint64 cheie)
{
    pagina->setProperty(kProprietateCheie, QVariant::fromValue(cheie));
    pagina->setProperty(kProprietateRouter, QVariant::fromValue(static_cast<QObject *>(router)));
}

quint64 cheiePagina(const QWidget *inside)
{
    return paginaCare(inside).second;
}

bool inchidePagina(const QWidget *inside, const QVariant &result)
{
    const auto [router, cheie] = paginaCare(inside);
    // Outside a marked page nothing is closed and the answer is false.
    return router && router->popWith(cheie, result);
}

} // namespace kit
