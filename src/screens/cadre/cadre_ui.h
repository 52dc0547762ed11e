#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QLayout;
class QObject;
class QPushButton;
class QWidget;

// Small pieces the teacher screens share.
namespace cadre_ui {

inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x4C, 0xAF, 0x50};

// A message along the bottom of `host` for a few seconds; no colour: the default look.
void snack(QWidget *host, const QString &text, const QColor &background = {}, int ms = 4000);

// Pushes a page on top of the current one; back returns to it.
void deschide(std::function<QWidget *(QWidget *parent)> build);
// The same, and `dupaInchidere` runs once the page has been closed by going back while
// `context` still lives; a replaced stack (sign-out) runs nothing.
void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere);

// The page of a module whose screen is not part of this build yet.
QWidget *paginaInLucru(const QString &titlu, QWidget *parent);

// Empties a layout and the layouts inside it. A card may be running its own click
// handler, so widgets go when that has finished.
void goleste(QLayout *layout);

// The error view of a screen: an error icon, the text and "Reîncearcă".
struct PaginaEroare
{
    QWidget *pagina;
    QLabel *text;
    QPushButton *reincearca;
};
PaginaEroare paginaEroare(QWidget *parent, int marimeIcon);

} // namespace cadre_ui
