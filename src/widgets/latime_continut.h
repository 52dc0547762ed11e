#pragma once

class QComboBox;
class QTableView;

namespace kit {

// A drop-down as wide as its longest item, so that no item is cut mid-glyph; where its row
// has less room, it gives way down to a short width and the open list still shows items whole.
void comboCaContinutul(QComboBox *combo);

// Every column as wide as its heading and its widest cell; the width left over goes to
// `coloanaLarga`, or (-1) to the column with the widest text. Kept so as rows come and go
// and the table is resized; a table narrower than its content scrolls sideways.
void coloaneCaContinutul(QTableView *tabel, int coloanaLarga = -1);

} // namespace kit
