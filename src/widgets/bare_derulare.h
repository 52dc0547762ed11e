#pragma once

class QAbstractScrollArea;

namespace kit {

// Shows or hides a shown scroll area's bars for its content now. Qt does it from a queued call
// once a bar's range changes, so a list filled and laid out just before a paint is drawn once
// without its bars and again with them; a screen calls this after it has put the rows in place.
void aseazaBareleDerulare(QAbstractScrollArea *zona);

} // namespace kit
