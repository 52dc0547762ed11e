/*
 * Puts the loading page and then the error page into the given stack, and returns the error page's
 * widgets.
 */
#include "widgets/pagini_incarcare_eroare.h"

#include <QStackedWidget>

namespace kit {

PaginaEroare paginiIncarcareEroare(QStackedWidget *stiva, int marimeIcon, std::function<void()> laReincercare)
{
    stiva->addWidget(paginaIncarcare(stiva));
    PaginaEroare eroare = paginaEroare(stiva, marimeIcon, std::move(laReincercare));
    stiva->addWidget(eroare.pagina);
    return eroare;
}

} // namespace kit
