#pragma once

#include "core/app_theme.h"

#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace kit {

// A screen's own top bar, in the primary colour unless the screen has one of its own: a
// back arrow that returns to the page below and the title; screens add their buttons to
// `layout`. (The school modules' common bar is VeridanAppBar.)
struct BaraEcran
{
    QFrame *bara;
    QHBoxLayout *layout;
    QLabel *titlu;
    QToolButton *inapoi;
};
BaraEcran baraEcran(const QString &titlu, QWidget *parent, const QColor &culoare = AppTheme::primary,
                    int puncte = 14, bool bold = true);

// A flat white button of such a bar, with its tooltip as its accessible name.
QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent);

} // namespace kit
