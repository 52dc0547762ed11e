#pragma once

#include <QHash>
#include <QHeaderView>
#include <QSize>

namespace kit {

// A table's column heading that measures each section's title once: every reset of the model
// resets the header and the view asks its size several times after, each a trip through the
// style sheet for every section. The titles are measured again when the model's header data or
// columns change, or the font or style does. Clickable and highlighting its sections, as the
// table's own heading.
class AntetMasurat final : public QHeaderView
{
public:
    explicit AntetMasurat(QWidget *parent);

    void setModel(QAbstractItemModel *model) override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    mutable QHash<int, QSize> m_marimi;
};

} // namespace kit
