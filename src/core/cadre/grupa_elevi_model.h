#pragma once

#include <QAbstractListModel>

#include "models/cadre_models.h"

class AlegereMembri;

// The pupils of the members editor's selected class, one checkable row each, in the
// server's order; a blocked pupil's box shows its state but cannot be changed.
class GrupaEleviModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrupaEleviModel)
public:
    enum Rol { BlocatRole = Qt::UserRole + 1, IdRole, NumeRole };

    explicit GrupaEleviModel(AlegereMembri &alegere, QObject *parent = nullptr);

    // The selected class's pupils again.
    void reincarca();
    // The boxes again, after the set changed elsewhere.
    void actualizeazaBife();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void alegereSchimbata();

private:
    AlegereMembri &m_alegere;
    QList<Student> m_elevi;
};
