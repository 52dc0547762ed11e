#pragma once

#include "widgets/butoane_tabel.h"
#include "widgets/lista_carduri.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

// Card lists read and worked as a person does: rows through the model, clicks at the row's
// place, the row's menu by the menu key.
namespace lista_fixture {

inline kit::ListaCarduri *lista(QWidget *root, const QString &nume)
{
    return root->findChild<kit::ListaCarduri *>(nume);
}

inline QStringList titluri(const kit::ListaCarduri *l)
{
    QStringList out;
    for (const kit::RandCard &r : l->model()->randuri())
        out.append(r.titlu);
    return out;
}

inline QStringList subtitluri(const kit::ListaCarduri *l)
{
    QStringList out;
    for (const kit::RandCard &r : l->model()->randuri())
        if (!r.subtitlu.isEmpty())
            out.append(r.subtitlu);
    return out;
}

// The first row whose title is `titlu`, or -1.
inline int rand(const kit::ListaCarduri *l, const QString &titlu)
{
    return static_cast<int>(titluri(l).indexOf(titlu));
}

// Tab from `de` until `tinta` has the focus (at most `pasi` presses); false when it never does.
inline bool tabPana(QWidget *de, QWidget *tinta, int pasi = 12)
{
    de->setFocus();
    for (int i = 0; i < pasi && !tinta->hasFocus() && QApplication::focusWidget(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return tinta->hasFocus();
}

// A left click in the middle of the row (brought into view first).
inline void clic(kit::ListaCarduri *l, int rand)
{
    QListView *v = l->vedere();
    const QModelIndex i = l->model()->index(rand);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// A point of the viewport on the row's badge `insigna` (of wrapping badges), where it is
// painted; (-1, -1) when it is not drawn.
inline QPoint punctPeInsigna(kit::ListaCarduri *l, int rand, int insigna)
{
    QListView *v = l->vedere();
    const auto *d = qobject_cast<const kit::DelegatCard *>(v->itemDelegate());
    const QModelIndex i = l->model()->index(rand);
    if (!d || !i.isValid())
        return {-1, -1};
    v->scrollTo(i);
    v->viewport()->repaint();
    const QRect r = v->visualRect(i);
    for (int y = 0; y < r.height(); y += 2)
        for (int x = 0; x < r.width(); x += 4)
            if (d->insignaLa(rand, QPoint(x, y)) == insigna)
                return r.topLeft() + QPoint(x + 2, y + 1);
    return {-1, -1};
}

// A left click on the row's badge `insigna` (of wrapping badges), where it is painted; false
// when it is not drawn.
inline bool clicPeInsigna(kit::ListaCarduri *l, int rand, int insigna)
{
    const QPoint p = punctPeInsigna(l, rand, insigna);
    if (p.x() < 0)
        return false;
    QTest::mouseClick(l->vedere()->viewport(), Qt::LeftButton, {}, p);
    return true;
}

// The tooltip a person reads resting the pointer at `pos` of the list's viewport (empty: none shows).
inline QString tooltipLa(kit::ListaCarduri *l, const QPoint &pos)
{
    QListView *v = l->vedere();
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, pos, v->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(v->viewport(), &e);
    if (!QToolTip::isVisible())
        return {};
    QTextDocument afisat;
    afisat.setHtml(QToolTip::text());
    return afisat.toPlainText();
}

// The tooltip a person reads resting the pointer on the chip of `rand` (empty: none shows).
inline QString tooltipChip(kit::ListaCarduri *l, int rand)
{
    QListView *v = l->vedere();
    const QModelIndex i = l->model()->index(rand);
    v->scrollTo(i);
    return tooltipLa(l, kit::DelegatCard::zonaChip(l->model()->rand(rand), v->visualRect(i), v->font()).center());
}

// A left click on the chip of `rand` (brought into view first); false when the row has none.
inline bool apasaChip(kit::ListaCarduri *l, int rand)
{
    if (rand < 0 || rand >= l->model()->rowCount())
        return false;
    QListView *v = l->vedere();
    const QModelIndex i = l->model()->index(rand);
    v->scrollTo(i);
    const QRect zona = kit::DelegatCard::zonaChip(l->model()->rand(rand), v->visualRect(i), v->font());
    if (zona.isEmpty())
        return false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, zona.center());
    return true;
}

// Waits (at most `ms`) for a shown row titled `titlu`, then clicks it; false when none shows.
inline bool clicPeTitlu(kit::ListaCarduri *l, const QString &titlu, int ms = 5000)
{
    if (!l || !QTest::qWaitFor([&] { return rand(l, titlu) >= 0 && l->vedere()->isVisible(); }, ms))
        return false;
    clic(l, rand(l, titlu));
    return true;
}

// A left click on the row's button of this key (brought into view first); false when the row
// has no such button.
inline bool apasaActiune(kit::ListaCarduri *l, int rand, const QString &cheie)
{
    if (rand < 0 || rand >= l->model()->rowCount())
        return false;
    const QList<kit::ActiuneRand> &actiuni = l->model()->rand(rand).actiuni;
    qsizetype pozitie = -1;
    for (qsizetype i = 0; i < actiuni.size(); ++i)
        if (actiuni.at(i).cheie == cheie)
            pozitie = i;
    if (pozitie < 0)
        return false;
    QListView *v = l->vedere();
    const QModelIndex i = l->model()->index(rand);
    v->scrollTo(i);
    // The "⋮" button of a row with menu entries takes a place after the row's own buttons.
    const QRect zona = kit::DelegatCard::zonaActiune(l->model()->rand(rand), v->visualRect(i), static_cast<int>(pozitie));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, zona.center());
    return true;
}

// A left click on the row's check box (brought into view first); false when it has none.
inline bool bifeaza(kit::ListaCarduri *l, int rand)
{
    if (rand < 0 || rand >= l->model()->rowCount() || !l->model()->rand(rand).bifa)
        return false;
    QListView *v = l->vedere();
    const QModelIndex i = l->model()->index(rand);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      kit::DelegatCard::zonaBifa(l->model()->rand(rand), v->visualRect(i)).center());
    return true;
}

// The keys of the row's buttons.
inline QStringList actiuni(const kit::ListaCarduri *l, int rand)
{
    QStringList out;
    for (const kit::ActiuneRand &a : l->model()->rand(rand).actiuni)
        out.append(a.cheie);
    return out;
}

// Chooses the open menu's entry with this text by the arrows and Enter; false (the menu
// closed) when there is none.
inline bool alegeInMeniu(QMenu *m, const QString &text)
{
    const QList<QAction *> actiuni = m->actions();
    qsizetype pozitie = -1;
    for (qsizetype i = 0; i < actiuni.size(); ++i)
        if (actiuni.at(i)->text() == text)
            pozitie = i;
    if (pozitie < 0) {
        m->close();
        return false;
    }
    for (qsizetype i = 0; i <= pozitie; ++i)
        QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
    return true;
}

// Makes `rand` the keyboard's row, opens its menu by the menu key and chooses the entry with
// this text by the arrows and Enter; false when the menu or the entry is missing.
inline bool dinMeniu(kit::ListaCarduri *l, int rand, const QString &text)
{
    QListView *v = l->vedere();
    v->setFocus();
    l->setRandCurent(rand);
    QTest::keyClick(v, Qt::Key_Menu);
    QMenu *m = nullptr;
    if (!QTest::qWaitFor([&] { return (m = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 3000))
        return false;
    return alegeInMeniu(m, text);
}

// The menu the menu key opens on `w` (waited for) and its entries' texts; null when none opens.
inline std::pair<QMenu *, QStringList> meniuLaTasta(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Menu);
    QMenu *m = nullptr;
    if (!QTest::qWaitFor([&m] { return (m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; },
                         3000))
        return {nullptr, {}};
    QStringList texte;
    for (QAction *a : m->actions())
        texte.append(a->text());
    return {m, texte};
}

// The keys of a table row's painted buttons (`kit::ButoaneTabel` in column `coloana`).
inline QStringList butoaneTabel(const QTableView *t, int rand, int coloana = 0)
{
    QStringList out;
    if (const auto *d = qobject_cast<const kit::ButoaneTabel *>(t->itemDelegateForColumn(coloana)))
        for (const kit::ActiuneRand &a : d->butoane(rand))
            out.append(a.cheie);
    return out;
}

// A left click on the table row's painted button of this key (brought into view first);
// false when the row has no such button.
inline bool apasaInTabel(QTableView *t, int rand, const QString &cheie, int coloana = 0)
{
    const auto *d = qobject_cast<const kit::ButoaneTabel *>(t->itemDelegateForColumn(coloana));
    if (!d || rand < 0 || rand >= t->model()->rowCount())
        return false;
    const auto pozitie = static_cast<int>(butoaneTabel(t, rand, coloana).indexOf(cheie));
    if (pozitie < 0)
        return false;
    const QModelIndex i = t->model()->index(rand, coloana);
    t->scrollTo(i);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, d->zona(t->visualRect(i), rand, pozitie).center());
    return true;
}

// A left click on the check box that the item delegate paints in the cell `i` of a table, a
// list or a tree (brought into view first), where a person clicks it.
inline void apasaBifaInTabel(QAbstractItemView *t, const QModelIndex &i)
{
    t->scrollTo(i);
    QStyleOptionViewItem o;
    o.initFrom(t->viewport());
    o.rect = t->visualRect(i);
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
                 | QStyleOptionViewItem::HasDecoration;
    o.decorationSize = t->iconSize();
    const QRect bifa = t->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, t);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, bifa.center());
}

} // namespace lista_fixture
