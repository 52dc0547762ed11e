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

// Every top bar (this one and VeridanAppBar) is one height, with the back arrow at its
// left and its text actions in one size, never larger than the title.
inline constexpr int kInaltimeBara = 56;
inline constexpr int kPuncteTitluBara = 15;
inline constexpr int kPunctePeBara = 11;

// A screen's own top bar, in the primary colour unless a Part names another: a back arrow
// that returns to the page below and the title; screens add their buttons to `layout`.
// (The school modules' common bar is VeridanAppBar.)
struct BaraEcran
{
    QFrame *bara;
    QHBoxLayout *layout;
    QLabel *titlu;
    QToolButton *inapoi;
};
BaraEcran baraEcran(const QString &titlu, QWidget *parent, const QColor &culoare = AppTheme::primary,
                    int puncte = kPuncteTitluBara, bool bold = true);

// The text colour on a bar of that colour: white, or dark on a pale one.
QColor textPeBara(const QColor &fond);
// The bars' look for `selector` (their object name) on `fond`.
QString stilBara(const QString &selector, const QColor &fond);
// The back arrow of a bar.
QToolButton *butonInapoi(const QColor &fond, const QString &tooltip, const QString &name, QWidget *parent);

// A flat white button of such a bar, with its tooltip as its accessible name.
QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent);

} // namespace kit
