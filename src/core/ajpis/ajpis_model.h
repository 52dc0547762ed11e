#pragma once

#include "core/ajpis/ajpis_logica.h"

#include <QAbstractTableModel>
#include <QIcon>

// The month's list as a twelve-column table over the rows that the search lets through: the
// open rows' two counts are editable (digits only, at most three), locked rows are grey,
// modified ones amber, and a failing check marks both counts with `EroareRole`.
class AjpisModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Coloana { Nr, Stare, Total, Nemotivate, DataAbandon, Formatiune, Clasa, Nume, Prenume, Cnp, Titular,
                   CnpTitular, NumarColoane };
    // True on the count cells of an open row whose counts fail the check.
    static constexpr int EroareRole = Qt::UserRole + 1;
    // True on every cell of a locked row.
    static constexpr int BlocatRole = Qt::UserRole + 2;
    // The row's id on every cell.
    static constexpr int IdRole = Qt::UserRole + 3;

    explicit AjpisModel(QObject *parent = nullptr);

    void setRanduri(const QJsonArray &randuri);
    // Counts the fills, so that an answer meant for earlier rows can tell.
    quint64 umpleri() const { return m_umpleri; }
    void setCautare(const QString &cautare);
    void setPictogramaBlocat(const QIcon &icon) { m_lacat = icon; }
    const AjpisLista &lista() const { return m_lista; }
    const QList<QJsonObject> &afisate() const { return m_afisate; }
    // The catalogue's counts over the open rows it knows; gives how many were filled.
    int aplicaCatalog(const QJsonArray &randuriCatalog);
    void setDataAbandon(int id, const QString &data);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // Any edit of a count or a date (the "Salvează" count follows it).
    void editat();

private:
    void _filtreaza();
    void _randSchimbat(int id);

    AjpisLista m_lista;
    QString m_cautare;
    QList<QJsonObject> m_afisate;
    QIcon m_lacat;
    quint64 m_umpleri = 0;
};
