#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace contracte_ui {

// A list model over a read's records and the positions among them shown, in order. A row reads
// as its record's title, and to screen readers as its status's label.
template<typename T>
class ModelAlese : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const T &element(int rand) const { return m_toate.at(m_alese.at(rand)); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_alese.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_alese.size())
            return {};
        if (role == Qt::DisplayRole)
            return titlu(index.row());
        if (role == Qt::AccessibleDescriptionRole)
            return eticheta(index.row());
        return {};
    }

protected:
    virtual QString titlu(int rand) const = 0;
    virtual QString eticheta(int rand) const = 0;

    QList<T> m_toate;
    QList<int> m_alese;
};

} // namespace contracte_ui
