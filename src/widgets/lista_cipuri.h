#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

namespace kit {

// A chip of a run: its record's id and its text.
struct Cip
{
    QVariant id;
    QString text;
};

class ModelCipuri final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelCipuri)
public:
    enum Rol { RolId = Qt::UserRole + 1 };

    explicit ModelCipuri(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setCipuri(QList<Cip> cipuri);
    const QList<Cip> &cipuri() const { return m_cipuri; }

private:
    QList<Cip> m_cipuri;
};

// Paints a chip: a white rounded frame in a light green border with its text and a cross.
class DelegatCip final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatCip)
public:
    explicit DelegatCip(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The cross of a chip whose rectangle is `rect`.
    static QRect zonaSterge(const QRect &rect);
};

// Lays a list view out as a wrapping run of chips: no frame, no sideways scrolling, the
// pointer's chip lit, the keyboard's chip taken by Tab.
void rulareCipuri(QListView *vedere);

// A wrapping run of chips, one painted item a record (no widget per chip): a click on a
// chip's cross, or Delete or Backspace on the keyboard's chip, asks to drop it (`scoate`);
// the arrows walk the chips. A refill keeps the keyboard's chip, or takes the one after a
// chip dropped.
class ListaCipuri final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListaCipuri)
public:
    explicit ListaCipuri(QWidget *parent = nullptr);

    ModelCipuri *modelCipuri() const { return m_model; }
    void setCipuri(QList<Cip> cipuri);
    // The cross of a chip, in the viewport (tests click there).
    QRect zonaSterge(int rand);

Q_SIGNALS:
    void scoate(int rand);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelCipuri *m_model;
};

} // namespace kit
