#pragma once

#include "core/diriginte/situatie_elevi_logic.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The pupils' situation table: "Nr.", "Elev", "Total", then one column per discipline
// column shown. The count cells give their three figures under `RolCifre` (a list of the
// positive, negative and message counts; empty when all are 0) for the view to colour; the
// "Elev" cell its name, and under `RolSubLinie` the class and "ieșit din clasă" line.
class SituatieEleviModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieEleviModel)
public:
    enum Coloana { ColNr, ColElev, ColTotal, NrColoaneFixe };
    static constexpr int RolCifre = Qt::UserRole + 1;
    static constexpr int RolSubLinie = Qt::UserRole + 2;

    explicit SituatieEleviModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void seteaza(QList<RandSituatie> randuri, QStringList coloane);
    const QList<RandSituatie> &randuri() const { return m_randuri; }
    const QStringList &coloane() const { return m_coloane; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "2 pozitive, 1 negative"; the figures that are not 0.
    static QString textCifre(const Numarare &n);
    static QVariantList cifre(const Numarare &n);
    // One figure's tooltip: the count and " pozitive", " negative" or " mesaje" (0, 1, 2).
    static QString textCifra(int fel, int numar);

private:
    QList<RandSituatie> m_randuri;
    QStringList m_coloane;
};
