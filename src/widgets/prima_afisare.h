#pragma once

#include <functional>

class QWidget;

namespace kit {

// Runs `fa` once, when `ecran` is first shown (a tab's or a panel's first load, not made while
// it stays hidden); later shows run nothing. It belongs to `ecran`.
void laPrimaAfisare(QWidget *ecran, std::function<void()> fa);

// Runs `fa` each time `ecran` is shown again after its first showing (a panel that loads
// again whenever it comes back into view). It runs once the loop turns and only if `ecran` is
// still shown then: a tab put back for an instant while the user's switch is being asked
// about loads nothing. A window restored from the task bar is not a new showing. It belongs
// to `ecran`.
void laReafisare(QWidget *ecran, std::function<void()> fa);

} // namespace kit
