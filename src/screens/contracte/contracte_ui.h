#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// What the contracts module's sections share on screen.
namespace contracte_ui {

inline const QColor kIndigo{0x3F, 0x51, 0xB5};
inline const QColor kVerde{0x4C, 0xAF, 0x50};
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kPortocaliu{0xFF, 0x98, 0x00};

// A filled, rounded search field with a search icon and a clear button while it holds text.
QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent);
// The round "+" at the bottom right of `gazda`; it keeps its place as `gazda` is resized.
QToolButton *butonPlus(const QString &nume, QWidget *gazda);
// A section's centred one-line message ("Niciun rezultat"); plain text.
QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent);

} // namespace contracte_ui
