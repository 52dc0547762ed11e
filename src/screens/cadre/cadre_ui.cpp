/*
 * Opens pages on the router's stack, optionally calling back when they close, and builds two small
 * shared widgets. The callbacks are tied to a page through its key, which still identifies it when
 * other pages are pushed above it.
 */
#include "screens/cadre/cadre_ui.h"

#include "core/router.h"
#include "widgets/pagina_in_lucru.h"

#include <QLabel>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace cadre_ui {

void deschide(std::function<QWidget *(QWidget *parent)> build)
{
    routerProvider().pushPage(std::move(build));
}

// Watches every change of the stack until the page's key is missing from it. If `context` is
// destroyed first, Qt drops the connection and the callback does not run.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere)
{
    Router &router = routerProvider();
    router.pushPage(std::move(build));
    const quint64 cheie = router.stack().last().key;
    // The slot must disconnect itself, but its connection is known only after connect returns, so
    // both share this holder.
    auto conexiune = std::make_shared<QMetaObject::Connection>();
    *conexiune = QObject::connect(&router, &Router::changed, context,
                                  [conexiune, cheie, fn = std::move(dupaInchidere)](Router::Change change) {
        const QList<RouterPage> &stack = routerProvider().stack();
        const bool inca = std::any_of(stack.cbegin(), stack.cend(), [cheie](const RouterPage &p) { return p.key == cheie; });
        if (inca)
            return;
        // Disconnecting before the callback keeps it to a single run, even if it changes the stack
        // itself.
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

QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!stil.isEmpty())
        label->setStyleSheet(stil);
    if (!nume.isEmpty())
        label->setObjectName(nume);
    return label;
}

QWidget *paginaInLucru(const QString &titlu, QWidget *parent)
{
    return new kit::PaginaInLucru(titlu, titlu + u"\n\nModulul va fi disponibil în curând."_s,
                                  kit::PaginaInLucru::Bara::Ecran, parent);
}

} // namespace cadre_ui
