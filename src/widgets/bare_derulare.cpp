#include "widgets/bare_derulare.h"

#include <QAbstractScrollArea>

namespace kit {

void aseazaBareleDerulare(QAbstractScrollArea *zona)
{
    // Setting a policy lays the bars out at once when the area is shown; the same policy
    // changes nothing else, and the queued call that follows finds them in place.
    if (zona->isVisible())
        zona->setVerticalScrollBarPolicy(zona->verticalScrollBarPolicy());
}

} // namespace kit
