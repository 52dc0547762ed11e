#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QLabel;
class QObject;
class QWidget;

// What the teacher screens share beyond the screen kit (src/widgets).
namespace cadre_ui {

inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x4C, 0xAF, 0x50};

// Pushes a page on top of the current one; back returns to it.
void deschide(std::function<QWidget *(QWidget *parent)> build);
// The same, and `dupaInchidere` runs once the page has been closed by going back while
// `context` still lives; a replaced stack (sign-out) runs nothing.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere);
// The same, handing `cuRezultat` what the page closed with (RouterView::closePage), or
// nullopt when it was closed by going back or the stack was replaced.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context,
              std::function<void(const std::optional<QVariant> &rezultat)> cuRezultat);

// A wrapping label that shows its text as it is (server and AI texts are never markup),
// with an optional style sheet and object name.
QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {});

// The page of a module whose screen is not part of this build yet.
QWidget *paginaInLucru(const QString &titlu, QWidget *parent);

} // namespace cadre_ui
