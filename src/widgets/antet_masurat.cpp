#include "widgets/antet_masurat.h"

#include <QEvent>

namespace kit {

AntetMasurat::AntetMasurat(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void AntetMasurat::setModel(QAbstractItemModel *model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    m_marimi.clear();
    if (!model)
        return;
    const auto uita = [this] { m_marimi.clear(); };
    connect(model, &QAbstractItemModel::headerDataChanged, this, uita);
    connect(model, &QAbstractItemModel::columnsInserted, this, uita);
    connect(model, &QAbstractItemModel::columnsRemoved, this, uita);
    connect(model, &QAbstractItemModel::columnsMoved, this, uita);
}

QSize AntetMasurat::sectionSizeFromContents(int logicalIndex) const
{
    if (const auto it = m_marimi.constFind(logicalIndex); it != m_marimi.cend())
        return *it;
    const QSize marime = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_marimi.insert(logicalIndex, marime);
    return marime;
}

// Before QHeaderView's own handling, which measures the heading again at once; its kept size
// of the whole heading is then dropped as a change of the titles drops it.
bool AntetMasurat::event(QEvent *event)
{
    const bool masoaraIar = event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
    if (masoaraIar)
        m_marimi.clear();
    const bool tratat = QHeaderView::event(event);
    if (masoaraIar && count() > 0)
        headerDataChanged(orientation(), 0, count() - 1);
    return tratat;
}

} // namespace kit
