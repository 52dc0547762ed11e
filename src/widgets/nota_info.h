#pragma once

#include "widgets/tema.h"

#include <QColor>
#include <QFrame>
#include <QString>

namespace kit {

// A coloured note led by a drawn information icon (the UI font has no glyph for "ⓘ"): the icon
// at the top left in `culoareSemn`, the text beside it, wrapping, in a label named "text".
// `icon` names another Material icon for the lead (a warning's).
QFrame *notaInfo(const QString &text, QWidget *parent, Suprafata fel, const QColor &culoareSemn,
                 const QString &nume = {}, const QString &stilText = {}, const QString &icon = {});
// The same note on a fill of its own (a pale purple or amber band a screen names), without an edge.
QFrame *notaInfo(const QString &text, QWidget *parent, const QColor &fond, const QColor &culoareSemn,
                 const QString &nume = {}, const QString &stilText = {}, const QString &icon = {});

} // namespace kit
