#pragma once

#include "support/intrebare_plecare_fixture.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

namespace test_fixture {

// Esc on a changed dialog, pressed in `camp` as a person does: the question comes and
// "Rămâi" keeps the dialog open; Esc again and "Ieși fără salvare" closes it. False at the
// first step that does not happen.
inline bool escIntreabaApoiRenunta(QDialog *dialog, QWidget *camp)
{
    const QPointer<QDialog> d(dialog);
    QTest::keyClick(camp, Qt::Key_Escape);
    if (!raspundeLaPlecare(u"ramaiPePagina"_s) || !d || !d->isVisible())
        return false;
    QTest::keyClick(camp, Qt::Key_Escape);
    if (!raspundeLaPlecare(u"iesiFaraSalvare"_s))
        return false;
    return QTest::qWaitFor([d] { return !d || !d->isVisible(); }, 5000);
}

} // namespace test_fixture
