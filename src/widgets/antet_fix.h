#pragma once

#include <QHeaderView>
#include <QSize>

namespace kit {

// A table's column heading of a fixed height. The view asks its heading's size hint at every
// reset and resize and QHeaderView answers by measuring each section's title through the
// style; a fixed height never follows them, so the hint is that height. The rest is Qt's own
// heading: clickable and highlighting as the table sets it, resizing, sorting, painting.
class AntetFix : public QHeaderView
{
public:
    AntetFix(int inaltime, QWidget *parent);

    QSize sizeHint() const override;
};

} // namespace kit
