#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kit {

// The red and green of a state's text or icon (an error, a done step).
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x4C, 0xAF, 0x50};

// A wrapping label that shows its text as it is (server and AI texts are never markup),
// with an optional style sheet and object name.
QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {});

} // namespace kit
