#pragma once

#include "widgets/snack_bar.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// The message bars a screen shows, read as a person reads them.
namespace test_fixture {

enum class Snackuri { Toate, Vizibile };

// The texts of the message bars below `root`, oldest first (pass a screen's window for the
// bars shown over it); `Vizibile`: only those still on screen.
inline QStringList snackuri(QWidget *root, Snackuri care = Snackuri::Toate)
{
    QStringList out;
    for (kit::SnackBar *s : root->findChildren<kit::SnackBar *>())
        if (care == Snackuri::Toate || s->isVisible())
            out.append(s->text());
    return out;
}

// The newest message bar's text below `root`, empty when there is none.
inline QString ultimulSnack(QWidget *root)
{
    const QList<kit::SnackBar *> bare = root->findChildren<kit::SnackBar *>();
    return bare.isEmpty() ? QString() : bare.constLast()->text();
}

} // namespace test_fixture
