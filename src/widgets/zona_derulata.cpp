/*
 * Makes a scroll area owned by `parent`, whose page is resized with the viewport and not scrolled
 * sideways.
 */
#include "widgets/zona_derulata.h"

#include <QFrame>
#include <QScrollArea>

namespace kit {

QScrollArea *zonaDerulata(QWidget *parent)
{
    auto *zona = new QScrollArea(parent);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return zona;
}

} // namespace kit
