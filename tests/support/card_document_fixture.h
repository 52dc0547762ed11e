#pragma once

#include "screens/contracte/contracte_ui.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QTest>
#include <QToolTip>

// The painted document cards (contracts, letters, minutes) worked as a person does: a click on
// the card's copy or delete icon, where the list paints it.
namespace card_document_fixture {

enum class Icon { duplica, sterge };

inline QRect zona(QListView *v, int rand, Icon icon)
{
    const auto *d = dynamic_cast<const contracte_ui::DelegatCardDocument *>(v->itemDelegate());
    const QModelIndex i = v->model()->index(rand, 0);
    if (!d || !i.isValid())
        return {};
    v->scrollTo(i);
    const contracte_ui::LocuriCardDocument l = d->locuriIn(v, i);
    return icon == Icon::duplica ? l.duplica : l.sterge;
}

// A left click on the icon of the card at `rand` (brought into view first); false when the
// card has no such icon.
inline bool apasa(QListView *v, int rand, Icon icon)
{
    const QRect z = zona(v, rand, icon);
    if (z.isEmpty())
        return false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, z.center());
    return true;
}

// The tooltip a person reads resting the pointer on the icon (empty: no icon, or no tooltip).
inline QString tooltip(QListView *v, int rand, Icon icon)
{
    const QRect z = zona(v, rand, icon);
    if (z.isEmpty())
        return {};
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, z.center(), v->viewport()->mapToGlobal(z.center()));
    QApplication::sendEvent(v->viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace card_document_fixture
