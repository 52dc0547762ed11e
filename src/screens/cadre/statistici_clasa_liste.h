#pragma once

#include "core/cadre/statistici_clasa_logic.h"
#include "models/cadre_models.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>

class QIcon;
class QListView;

// The two lists of the class statistics: the disciplines to choose from and the pupils'
// cards. Both are painted by delegates, so cards are drawn only as they scroll into view.

class DisciplineStatisticiModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    void seteaza(QList<Subject> discipline);
    const Subject &disciplina(int row) const { return m_discipline.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Subject> m_discipline;
};

class ElevStatisticiModel final : public QAbstractListModel
{
public:
    enum Rol {
        RolPozitie = Qt::UserRole + 1,   // number shown in the circle, from 1
        RolMedie,                        // "Media: 9.50", or invalid without an average
        RolCuloareMedie,
        RolTitluNote,                    // "Note (2): "
        RolNote,                         // the marks' texts
        RolAbsente,                      // the absences line
        RolCuloareAbsente,
        RolIconAbsenteRosu,              // the calendar icon is red
    };

    using QAbstractListModel::QAbstractListModel;
    void seteaza(QList<ElevStatistica> elevi);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ElevStatistica> m_elevi;
};

class DisciplinaCardDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Marks wrap onto more lines when the view is narrow; the height follows the view's width.
class ElevCardDelegate final : public QStyledItemDelegate
{
public:
    explicit ElevCardDelegate(QListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Asezare;
    Asezare _aseaza(const QModelIndex &index, const QRect &card, const QFont &baza) const;

    QPointer<QListView> m_view;
};

namespace statistici_icons {
// A funnel, with a dot when a filter is set.
QIcon filtru(bool punct, const QColor &culoare);
} // namespace statistici_icons
