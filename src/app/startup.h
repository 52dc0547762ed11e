#pragma once

class QApplication;

// The start-up steps before the window, in order: trust roots, version metadata,
// Romanian wording, fonts and the theme.
namespace startup {

void prepareProcess(QApplication &app);
// The fonts, palette and style sheet of the one light theme.
void applyTheme(QApplication &app);
// Services that run beside the window for the whole process; started without waiting.
void startBackgroundServices();

} // namespace startup
