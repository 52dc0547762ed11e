#pragma once

#include "support/intrebare_plecare_fixture.h"

#include "support/snack_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

// The question about unsaved changes, answered as a person does, and fields typed in as one
// does, for the diplomas' and the certificates' edit dialogs.
namespace garda_test {

// The question while it is open.
inline QWidget *intrebare()
{
    return test_fixture::intrebarePlecare();
}

// Clicks one of its buttons: "ramaiPePagina", "iesiFaraSalvare" or "salveazaSiPleaca".
inline void raspunde(const QString &buton)
{
    QWidget *q = intrebare();
    QVERIFY(q);
    auto *b = q->findChild<QPushButton *>(buton);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Scrolls a field into sight and clicks in it.
inline void clicInCamp(QLineEdit *camp)
{
    for (QWidget *p = camp->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(camp);
            break;
        }
    QTest::mouseClick(camp, Qt::LeftButton);
}

// Types `text` over what the field held.
inline void scrieInLoc(QLineEdit *camp, const QString &text)
{
    clicInCamp(camp);
    camp->selectAll();
    QTest::keyClicks(camp, text);
}

// The columns of a table of wrong values: the editor, its field, the text typed, the message
// that names it and a right value.
inline void coloaneGresit()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("camp");
    QTest::addColumn<QString>("scris");
    QTest::addColumn<QString>("motiv");
    QTest::addColumn<QString>("corect");
}

// Types a wrong value over the field's: its reason shows under it at once; each of `butoane`
// (the dialog's saves) names it, "<field>: <reason>", and puts the focus back in it.
inline void scrieGresit(QDialog *d, QLineEdit *camp, const QString &scris, const QString &motiv,
                        const QStringList &butoane)
{
    scrieInLoc(camp, scris);
    auto *mesaj = d->findChild<QLabel *>(camp->objectName() + u"_eroare");
    QVERIFY(mesaj && mesaj->isVisible());
    QVERIFY2(motiv.endsWith(mesaj->text()), qPrintable(mesaj->text()));
    QVERIFY(camp->property("error").toBool());
    for (const QString &b : butoane) {
        QTest::mouseClick(d->findChild<QPushButton *>(b), Qt::LeftButton);
        QTRY_COMPARE(test_fixture::ultimulSnack(d), motiv);
        QCOMPARE(d->focusWidget(), camp);
    }
    QVERIFY(d->isVisible());
}

} // namespace garda_test
