/*
 * Builds a horizontal line frame, owned by its parent and toned through the theme.
 */
#include "widgets/linie_separare.h"

#include "widgets/tema.h"

#include <QFrame>

namespace kit {

QFrame *linieSeparare(QWidget *parent)
{
    auto *linie = new QFrame(parent);
    linie->setFrameShape(QFrame::HLine);
    ton(linie, Ton::linie);
    return linie;
}

} // namespace kit
