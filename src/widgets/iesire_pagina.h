#pragma once

class QAbstractButton;

namespace kit {

// Leaves the page on top: back to the page below, or to the main menu when nothing lies
// below it (a page opened by its address).
void iesirePagina();
// A click on `buton` leaves its page (`iesirePagina`); the screen keeps the button's look.
void laIesire(QAbstractButton *buton);

} // namespace kit
