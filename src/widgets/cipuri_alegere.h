#pragma once

#include "widgets/lista_cipuri.h"

#include <QListView>
#include <QStyledItemDelegate>

namespace kit {

// Paints a choice chip: its text in the primary colour inside a rounded outline, which the
// keyboard's chip draws thicker.
class DelegatCipAlegere final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatCipAlegere)
public:
    explicit DelegatCipAlegere(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A wrapping run of chips to choose from, one painted item a record (no widget per chip): a
// click, Enter or Space on a chip picks it (`ales`), which leaves a dialog around it open; the
// arrows walk the chips. As tall as its lines of chips, up to `setRanduriMaxime`, then it scrolls.
class CipuriAlegere final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CipuriAlegere)
public:
    explicit CipuriAlegere(QWidget *parent = nullptr);

    ModelCipuri *modelCipuri() const { return m_model; }
    void setCipuri(QList<Cip> cipuri);
    void setRanduriMaxime(int n);
    // A chip's place in the viewport, brought into view first (tests click there).
    QRect zona(int rand);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ales(int rand);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The height of the chips' lines laid out in `latime`, at most `m_randuriMaxime` lines.
    int _inaltime(int latime) const;

    ModelCipuri *m_model;
    int m_randuriMaxime = 6;
};

} // namespace kit
