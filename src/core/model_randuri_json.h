#pragma once

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QList>

// A read-only table over a reply's rows: it holds them, counts them and resets its views
// when a new set comes. A subclass gives the columns, the cells and the headings.
class ModelRanduriJson : public QAbstractTableModel
{
public:
    void setRanduri(QList<QJsonObject> randuri);
    const QList<QJsonObject> &randuri() const { return m_randuri; }
    int rowCount(const QModelIndex &parent = {}) const override;

protected:
    using QAbstractTableModel::QAbstractTableModel;
    // The row an index stands on; none for an invalid index or one past the rows.
    const QJsonObject *randLa(const QModelIndex &index) const;

private:
    QList<QJsonObject> m_randuri;
};
