#pragma once

#include <functional>

class QWidget;

namespace kit {

// Runs `fa` once, when `ecran` is first shown (a tab's or a panel's first load, not made while
// it stays hidden); later shows run nothing. It belongs to `ecran`.
void laPrimaAfisare(QWidget *ecran, std::function<void()> fa);

} // namespace kit
