/*
 * Puts a page with its own vertical layout inside a scroll area and returns that inner layout, so
 * the caller's rows scroll instead of joining `in`.
 */
#include "widgets/coloana_derulata.h"

#include "widgets/zona_derulata.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace kit {

QVBoxLayout *coloanaDerulata(QVBoxLayout *in, QWidget *parent, const QMargins &margini, int intindere)
{
    QScrollArea *scroll = zonaDerulata(parent);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(margini);
    l->setSpacing(8);
    scroll->setWidget(pagina);
    in->addWidget(scroll, intindere);
    return l;
}

} // namespace kit
