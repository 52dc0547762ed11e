#pragma once

#include "support/intrebare_plecare_fixture.h"

// What the transcript screens' tests read back: the snack bars on a host, the requests of one
// action that the stand-in received, and the question about unsaved changes.

#include "demo_server/demo_server.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QStringList>
#include <QWidget>

namespace fm_test {

inline QStringList snackuri(QWidget *host)
{
    QStringList out;
    for (QLabel *l : host->findChildren<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly))
        out.append(l->text());
    return out;
}

inline int cereri(const demo::DemoServer &server, const QString &action)
{
    int n = 0;
    for (const demo::RecordedRequest &r : server.requests())
        n += r.action == action ? 1 : 0;
    return n;
}

// The question about unsaved changes, while it is shown.
inline QDialog *intrebare()
{
    return test_fixture::intrebarePlecare();
}

// Waits for the question, presses `buton` ("ramaiPePagina", "iesiFaraSalvare",
// "salveazaSiPleaca") and waits for it to go.
inline void raspunde(const QString &buton)
{
    QTRY_VERIFY(intrebare());
    QTest::mouseClick(intrebare()->findChild<QPushButton *>(buton), Qt::LeftButton);
    QTRY_VERIFY(!intrebare());
}

} // namespace fm_test
