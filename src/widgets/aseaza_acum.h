// Lays a page out now, before a frame already pending paints it.
#pragma once

class QWidget;

namespace kit {

// The page's widgets take their final places now, innermost first, then `pagina` and `ecran`,
// and what was just shown marks itself for painting. Left to their posted requests, both may
// come after a frame already pending (a loading bar's), which then paints the page before they
// run and again after.
void aseazaAcum(QWidget *pagina, QWidget *ecran);

} // namespace kit
