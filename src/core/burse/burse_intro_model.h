#pragma once

#include "core/burse/burse_logica.h"

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QList>
#include <QSet>

// The data-entry month's rows as a table: the rows the filters let through, each with a tick
// kept by the row's id, so that a tick survives a filter that hides its row and the bulk
// changes act on every ticked row.
class BurseIntroModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Coloana { Nr, Nume, Cnp, Clasa, Tip, Zile, Valoare, NumarColoane };

    explicit BurseIntroModel(QObject *parent = nullptr);

    // New rows empty the ticks (every load of the month does).
    void setRanduri(QList<QJsonObject> randuri);
    void setFiltre(burse::FiltreIntro filtre);
    const QList<QJsonObject> &randuri() const { return m_randuri; }
    const burse::FiltreIntro &filtre() const { return m_filtre; }
    const QList<QJsonObject> &afisate() const { return m_afisate; }
    double totalAfisat() const;

    const QSet<int> &bifate() const { return m_bifate; }
    // The ticked ids in the rows' order (what the bulk changes send).
    QList<int> idsBifate() const;
    void golesteBifate();
    void comuta(int rand);
    // Every shown row ticked: unticks the shown rows; otherwise ticks them all.
    void comutaAfisate();
    // The shown rows' ticks together: none, some or all (the heading's box).
    Qt::CheckState stareAfisate() const;
    static int idRand(const QJsonObject &rand);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void bifateSchimbate();

private:
    void _filtreaza();

    QList<QJsonObject> m_randuri;
    QList<QJsonObject> m_afisate;
    burse::FiltreIntro m_filtre;
    QSet<int> m_bifate;
};
