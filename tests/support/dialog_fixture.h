#pragma once

#include "widgets/regula_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

namespace test_fixture {

// The button Enter presses in `dialog`, as QDialog finds it: its first visible default button.
inline QPushButton *butonEnter(QDialog *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->window() == dialog && b->isDefault() && b->isVisible())
            return b;
    return nullptr;
}

// The modal dialog on top, else any dialog shown.
inline QDialog *dialogActiv()
{
    if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return d;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The window's close button: the close event a person's click ends in.
inline void inchideFereastra(QDialog *dialog)
{
    dialog->close();
}

} // namespace test_fixture
