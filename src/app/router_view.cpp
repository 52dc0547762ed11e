#include "app/router_view.h"

#include "app/placeholder_page.h"
#include "core/router.h"

using namespace Qt::StringLiterals;

RouterView::RouterView(Router &router, QWidget *parent) : QStackedWidget(parent), m_router(router)
{
    setObjectName(u"routerFace"_s);
    connect(&m_router, &Router::changed, this, [this] { _sincronizeaza(); });
    _sincronizeaza();
}

QWidget *RouterView::buildPage(const RouterPage &page, QWidget *parent)
{
    if (page.direct) {
        if (QWidget *widget = page.direct(parent))
            return widget;
    }
    if (!page.match.isValid())
        return new PlaceholderPage(u"Pagină inexistentă"_s, page.location, parent);
    // Each module's screen takes its path's place here as the module lands.
    return new PlaceholderPage(routeTable()[page.match.index].screen, page.match.pattern, parent);
}

// Keeps the pages that are still on the router's stack, drops the others, builds the new ones.
void RouterView::_sincronizeaza()
{
    const QList<RouterPage> &stack = m_router.stack();
    qsizetype common = 0;
    while (common < m_keys.size() && common < stack.size() && m_keys[common] == stack[common].key)
        ++common;
    while (m_keys.size() > common) {
        QWidget *page = widget(static_cast<int>(m_keys.size() - 1));
        removeWidget(page);
        page->deleteLater();
        m_keys.removeLast();
    }
    for (qsizetype i = common; i < stack.size(); ++i) {
        addWidget(buildPage(stack[i], this));
        m_keys.append(stack[i].key);
    }
    if (count() > 0)
        setCurrentIndex(count() - 1);
}
