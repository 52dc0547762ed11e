#pragma once

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// The rows of one block: three frozen columns (row, label, total), then per category its
// urban and rural values. Both views of the block read it; the row under the pointer is
// tinted in both.
class MruBlocModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColRand, ColEticheta, ColTotal, NB_FIXE };

    MruBlocModel(QStringList categorii, QObject *parent = nullptr);

    void setRanduri(QList<QJsonObject> randuri);
    const QJsonObject &rand(int pozitie) const { return m_randuri.at(pozitie); }
    void setActiv(std::optional<int> pozitie);
    std::optional<int> activ() const { return m_activ; }
    // A value column's category (from 1) and area (1 urban, 2 rural); none for the fixed ones.
    static std::optional<std::pair<int, int>> categorieColoana(int coloana);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_categorii;
    QList<QJsonObject> m_randuri;
    std::optional<int> m_activ;
};
