#pragma once

#include <QAbstractButton>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace chestionare_test {

// A left click with the mouse on the shown, enabled button of this object name below `root`,
// so that the button's own press and release run as they do for a person. A button just added
// to a shown page shows on the next turn of the loop: it is waited for (5 s at most).
inline void clic(QWidget *root, const QString &name)
{
    QAbstractButton *b = nullptr;
    [[maybe_unused]] const bool aratat = QTest::qWaitFor([&] {
        for (QAbstractButton *candidat : root->findChildren<QAbstractButton *>(name))
            if (candidat->isVisible())
                b = candidat;
        return b != nullptr;
    }, 5000);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isEnabled(), qPrintable(name));
    // The click lands where the button is on screen: one below the fold is scrolled to first.
    for (QWidget *w = b->parentWidget(); w; w = w->parentWidget())
        if (auto *derulare = qobject_cast<QScrollArea *>(w))
            derulare->ensureWidgetVisible(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

} // namespace chestionare_test
