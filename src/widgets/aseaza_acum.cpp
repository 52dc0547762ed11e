/*
 * Runs pending layout work synchronously: activates layouts and delivers the posted events that
 * would otherwise wait for the event loop.
 */
#include "widgets/aseaza_acum.h"

#include "widgets/bare_derulare.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QList>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kit {

void aseazaAcum(QWidget *pagina, QWidget *ecran)
{
    QList<std::pair<int, QWidget *>> widgeturi;
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        // Counts the steps up to `pagina`: a direct child has depth 1, its own child 2.
        int adancime = 0;
        for (const QWidget *p = w; p != pagina; p = p->parentWidget())
            ++adancime;
        widgeturi.append({adancime, w});
    }
    // Deepest first, so a parent's layout works with children whose size hints are already
    // settled.
    std::stable_sort(widgeturi.begin(), widgeturi.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    widgeturi.append({0, pagina});
    widgeturi.append({0, ecran});
    for (const auto &[adancime, w] : std::as_const(widgeturi)) {
        if (w->layout() && !w->isHidden())
            w->layout()->activate();
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    }
    // A second pass, because any layout above may still move or resize widgets handled earlier.
    for (const auto &[adancime, w] : std::as_const(widgeturi))
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateLater);
}

void randuriAsezateAcum(QTableView *tabel)
{
    if (!tabel->isVisible())
        return;
    // Rows come first: whether a scroll bar is needed depends on their total height.
    tabel->doItemsLayout();
    aseazaBareleDerulare(tabel);
}

} // namespace kit
