#pragma once

#include "widgets/pagini_stare.h"

#include <functional>

class QStackedWidget;

namespace kit {

// The loading page (0) and the error page (1) at the head of a screen's stack, in the order
// `incarcareSauEroare` switches between them; the screen adds its own pages after them.
PaginaEroare paginiIncarcareEroare(QStackedWidget *stiva, int marimeIcon, std::function<void()> laReincercare = {});

} // namespace kit
