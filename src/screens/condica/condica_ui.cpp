#include "screens/condica/condica_ui.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace condica_ui {

LimiteData limite()
{
    return LimiteData(QDate(2023, 1, 1), QDate(2030, 1, 1));
}

QVBoxLayout *paginaLista(QStackedWidget *stiva)
{
    auto *pagina = new QWidget(stiva);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    stiva->addWidget(pagina);
    return catalog_ordine_ui::paginaDerulata(l, pagina, 12);
}

} // namespace condica_ui
