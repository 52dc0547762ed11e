#include "widgets/coloana_derulata.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kit {

QVBoxLayout *coloanaDerulata(QVBoxLayout *in, QWidget *parent, const QMargins &margini, int intindere)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(margini);
    l->setSpacing(8);
    scroll->setWidget(pagina);
    in->addWidget(scroll, intindere);
    return l;
}

} // namespace kit
