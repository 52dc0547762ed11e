#include "widgets/antet_fix.h"

namespace kit {

AntetFix::AntetFix(int inaltime, QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // What QTableView gives its own heading.
    setSectionsClickable(true);
    setHighlightSections(true);
    setFixedHeight(inaltime);
}

QSize AntetFix::sizeHint() const
{
    return {length(), minimumHeight()};
}

} // namespace kit
