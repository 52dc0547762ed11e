#pragma once

#include <QString>

class QButtonGroup;
class QWidget;

namespace kit {

// What a screen reader reads, given by one application-wide filter when a control is shown
// (a name a screen set itself is always kept):
// - a button that shows only an icon or a glyph ("←") is named by its tooltip, a check box or
//   toggle without text by its tooltip or the label before it; a search field's magnifier and
//   clear icons read "Caută" and "Golește";
// - a field (line, drop-down, spin box, date, multi-line text) is named by the label that names
//   it: its buddy, else the QLabel just before it in its layout (a form layout's label, the one
//   above it in a column, to its left in a row), which becomes its buddy; a field with no such
//   label by its placeholder;
// - a list or table by the label or title above it; a table's cell of buttons by its buttons;
// - a checkable push or tool button reads as a toggle, or as a radio button in an exclusive
//   group, or as a page tab when its group is a row of tabs (`caTaburi`); Qt reads them all as
//   check boxes.
// Installed at start-up and, for tests, as soon as the application object exists.
void instaleazaNumeAccesibile();

// The group's buttons are the tabs of a page: each is announced as a page tab.
void caTaburi(QButtonGroup *grup);

// An editable cell of a grid whose headers stand in another row and column: named as a
// sighted user reads it, the row's header then the column's ("Matematică, a IX-a"), and named
// again as the row's header (a label or a field) is edited. While the row's header shows no
// text, `randGol` ("Rândul 3") stands for it. A later call replaces the earlier one.
void numeCelula(QWidget *celula, QWidget *antetRand, const QString &antetColoana, const QString &randGol = {});
// The same for a row whose header is a fixed text.
void numeCelula(QWidget *celula, const QString &antetRand, const QString &antetColoana);

} // namespace kit
