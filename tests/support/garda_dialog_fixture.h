#pragma once

#include "support/intrebare_plecare_fixture.h"
#include "widgets/garda_modificari.h"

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

// What a test left unsaved under `radacina` is given up, as a user would answer the question,
// so that the pages can be taken off the stack between cases.
inline void renuntaLaModificari(QWidget *radacina)
{
    for (kit::GardaModificari *garda : radacina->findChildren<kit::GardaModificari *>())
        garda->elibereaza();
}

} // namespace test_fixture
