#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace test_fixture {

// The question about unsaved changes while it is open, else null.
inline QDialog *intrebarePlecare()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"intrebareModificariNesalvate" && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Waits (5 s at most) for the question, then clicks its button `buton` ("ramaiPePagina",
// "iesiFaraSalvare", "salveazaSiPleaca") and waits for it to close; false when there was
// no question or no such button.
inline bool raspundeLaPlecare(const QString &buton)
{
    if (!QTest::qWaitFor([] { return intrebarePlecare() != nullptr; }, 5000))
        return false;
    auto *b = intrebarePlecare()->findChild<QAbstractButton *>(buton);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return QTest::qWaitFor([] { return intrebarePlecare() == nullptr; }, 5000);
}

} // namespace test_fixture
