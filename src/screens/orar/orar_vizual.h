#pragma once

#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class QListWidget;
namespace kit {
struct RandCard;
}

// The timetable views' drawing and dragging pieces: the cell delegates, the grid view that
// hit-tests the chip under the pointer, the palette buttons, the delete strip, and the
// small dialogs of the builder.
namespace orar_ui {

// Where the chips of a grid cell lie (full chip, stacked compact chips, or one pack).
QList<QRect> chipuriCelula(const QRect &celula, qsizetype lectii);

class DelegatGrila final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {120, 62}; }
};

class DelegatAnsamblu final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool compact = true;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A table that drags and drops our payloads, hit-tests the chip under the pointer and
// reports right clicks and double clicks on a lesson.
class VedereOrar final : public QTableView
{
    Q_OBJECT
public:
    explicit VedereOrar(bool grila, QWidget *parent = nullptr);
    // The lesson under a point of the viewport, and its chip's position in the cell.
    std::optional<std::pair<QJsonObject, int>> lectieLa(const QPoint &punct) const;

Q_SIGNALS:
    void meniuLectie(const QPoint &global, const QJsonObject &lectie, const QModelIndex &index);
    void dubluClicLectie(const QJsonObject &lectie);
    void clicPachet(const QModelIndex &index, const QPoint &global);

protected:
    void startDrag(Qt::DropActions actions) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool m_grila;
    QPoint m_apasat;
};

// The class names left of an overview table: white, semi-bold, up to two lines; with `cuBifa`
// a ticked box before each name, whose click takes the class out of the overview (`scoate`).
// A click on the name is the header's ordinary section click.
class AntetClaseAnsamblu final : public QHeaderView
{
    Q_OBJECT
public:
    AntetClaseAnsamblu(bool cuBifa, QWidget *parent);
    QRect zonaBifa(int rand) const;

Q_SIGNALS:
    void scoate(int rand);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QRect _bifa(const QRect &sectiune) const;
    bool m_cuBifa;
};

// A palette button that carries its payload when dragged.
class ButonPaleta final : public QPushButton
{
    Q_OBJECT
public:
    ButonPaleta(QJsonObject payload, const QString &text, QWidget *parent);
    const QJsonObject &payload() const { return m_payload; }
    // A class discipline's two lines: the name, then the teacher and a pill with the hours; the
    // labels let the clicks and drags through to the button.
    void setDouaRanduri(const QString &titlu, const QString &profesor, const QString &ore);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicDreapta();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QJsonObject m_payload;
    QPoint m_start;
};

// The slot menu: an entry whose action carries the property "culoareText" is written in that
// colour (the menu's own actions have no colour of their own).
class MeniuSlot final : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

// The slot menu's header: the teacher in bold, the discipline, the day and hours, and the
// paid-by-the-hour line in bold teal; at least 48 high, never chosen. `text` stays the action's
// text, for screen readers.
QAction *antetMeniuSlot(QMenu *meniu, const QString &profesor, const QString &disciplina, const QString &cand, bool plata);

// Where a lesson is dropped to take it out of the timetable; takes only lessons.
class BandaStergere final : public QFrame
{
    Q_OBJECT
public:
    explicit BandaStergere(QWidget *parent);
    // What a drop of this payload does: true when it is a lesson (then `sterge` is sent).
    bool primeste(const QJsonObject &payload);

Q_SIGNALS:
    void sterge(const QJsonObject &lectie);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void _stil(bool activ);
};

// "Celula are deja o oră": "paralel", "bisaptamanal" or empty when cancelled.
class DialogSuprapunere final : public QDialog
{
    Q_OBJECT
public:
    DialogSuprapunere(const QList<QJsonObject> &altele, QWidget *parent);
    QString alegere;
};

// The screen's yes/no question.
class DialogConfirmare final : public QDialog
{
    Q_OBJECT
public:
    DialogConfirmare(const QString &titlu, const QString &corp, bool pericol, QWidget *parent);
};

// The lessons of a crowded cell, one card each; picking one closes the dialog with its row
// and, when the mouse picked it, the pointer's position (for the lesson's menu).
class DialogPachet final : public QDialog
{
    Q_OBJECT
public:
    DialogPachet(const QString &titlu, const QList<kit::RandCard> &randuri, QWidget *parent);
    int ales = -1;
    std::optional<QPoint> pozitie;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    std::optional<QPoint> m_apasat;
};

// The 16 teacher colours; `index` is -1 for the default colour.
class DialogCuloare final : public QDialog
{
    Q_OBJECT
public:
    DialogCuloare(const QString &nume, quint32 curenta, QWidget *parent);
    int index = -2;
};

// The candidates of "cadre_pentru_slot", filtered by name; `ales` is the chosen one.
class DialogAtribuire final : public kit::DialogSalvabil
{
    Q_OBJECT
public:
    DialogAtribuire(const QJsonObject &raspuns, QWidget *parent);
    std::optional<QJsonObject> ales;
    void filtreaza(const QString &text);
    int randuriAfisate() const;

private:
    QList<QJsonObject> m_cadre;
    QListWidget *m_lista = nullptr;
};

} // namespace orar_ui
