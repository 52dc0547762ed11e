#pragma once

#include "support/intrebare_plecare_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// What the registry's screen tests share: the question about unsaved changes and the
// registry's yes/no question.
namespace registru_fixture {

// The question about unsaved changes, when one is shown.
inline QDialog *intrebareNesalvate()
{
    return test_fixture::intrebarePlecare();
}

// Answers the open question with its button ("ramaiPePagina", "iesiFaraSalvare",
// "salveazaSiPleaca") and waits until it has gone.
inline void raspundeNesalvate(const QString &buton)
{
    QTRY_VERIFY(intrebareNesalvate());
    auto *b = intrebareNesalvate()->findChild<QPushButton *>(buton);
    QVERIFY2(b, qPrintable(buton));
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_VERIFY(!intrebareNesalvate());
}

// The text of the registry's yes/no question.
inline QString textIntrebare(const QDialog *intrebare)
{
    const auto *text = intrebare ? intrebare->findChild<QLabel *>(QStringLiteral("text")) : nullptr;
    return text ? text->text() : QString();
}

} // namespace registru_fixture
