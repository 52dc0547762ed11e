// Lays a page out now, before a frame already pending paints it.
#pragma once

class QTableView;
class QWidget;

namespace kit {

// The page's widgets take their final places now, innermost first, then `pagina` and `ecran`,
// and what was just shown marks itself for painting. Left to their posted requests, both may
// come after a frame already pending (a loading bar's), which then paints the page before they
// run and again after.
void aseazaAcum(QWidget *pagina, QWidget *ecran);

// The table's rows, after its model was reset, are laid out now and the scroll bar they need is
// shown now, so the viewport has its final width before a pending frame paints it; left to the
// view's timer and queued call, both come after that frame and the table is painted twice.
void randuriAsezateAcum(QTableView *tabel);

} // namespace kit
