#pragma once

#include <QComboBox>

class QTableView;

namespace kit {

// A compact drop-down that shares its row's width: the shown choice (or the hint) is cut
// with an ellipsis where it does not fit; the open list still shows every item whole.
class ComboTaiat : public QComboBox
{
public:
    explicit ComboTaiat(QWidget *parent = nullptr, int minimCaractere = 8);
    // Call after the items are in: the open list as wide as the longest.
    void listaCaContinutul();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A drop-down as wide as its longest item, so that no item is cut mid-glyph; where its row
// has less room, it gives way down to a short width and the open list still shows items whole.
void comboCaContinutul(QComboBox *combo);

// Every column as wide as its heading and its widest cell; the width left over goes to
// `coloanaLarga`, or (-1) to the column with the widest text. Kept so as rows come and go
// and the table is resized; a table narrower than its content scrolls sideways.
void coloaneCaContinutul(QTableView *tabel, int coloanaLarga = -1);

} // namespace kit
