#pragma once

#include "widgets/lista_carduri.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QTableView;

namespace kit {

// A table column whose cells hold the row's buttons, painted (no widget per row): with their
// texts, in the button's colour on a white face with a border of it, or as bare icons with a
// tooltip. A click on one, Enter (the row's first button) or the row's menu (the menu key,
// Shift+F10) presses it; Tab leaves the table instead of walking its cells.
class ButoaneTabel final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButoaneTabel)
public:
    // `butoane(rand)`: the row's buttons, left to right (their `text` the menu entry and tooltip).
    ButoaneTabel(QTableView *tabel, int coloana, std::function<QList<ActiuneRand>(int rand)> butoane,
                 bool cuText);

    QList<ActiuneRand> butoane(int rand) const { return m_butoane(rand); }
    // Off: the buttons grey, and nothing is pressed (a screen busy with a save).
    void setActive(bool active);
    bool active() const { return m_active; }
    // The button `i` of row `rand` within the cell `celula`.
    QRect zona(const QRect &celula, int rand, int i) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void apasat(int rand, const QString &cheie);

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override;

private:
    QList<QRect> _zone(const QRect &celula, const QList<ActiuneRand> &butoane) const;
    int _butonLa(const QRect &celula, int rand, const QPoint &pos) const;
    void _apasa(int rand, const QString &cheie);
    void _meniu();
    const QPixmap &_pixmap(const QString &icon, const QColor &culoare) const;
    // A button with its text as drawn once: every row shows the same few.
    const QPixmap &_buton(const ActiuneRand &b, const QColor &culoare, bool sub, const QSize &marime,
                          const QFont &font, qreal dpr) const;
    int _latimeText(const QString &text) const;

    QTableView *m_tabel;
    QWidget *m_viewport;
    int m_coloana;
    std::function<QList<ActiuneRand>(int)> m_butoane;
    bool m_cuText;
    bool m_active = true;
    int m_randSub = -1;     // the row of this column under the pointer
    mutable QHash<QString, QPixmap> m_pixmapuri;
    mutable QHash<QString, QPixmap> m_butoaneDesenate;
    mutable std::optional<QFont> m_fontButoane;
    mutable QString m_cheieFont;
    // The texts' widths in the table's font (`m_fontLatimi`), measured once rather than for
    // every row painted, hovered or clicked.
    mutable QHash<QString, int> m_latimi;
    mutable QFont m_fontLatimi;
};

} // namespace kit
