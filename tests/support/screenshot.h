#pragma once

class QWidget;
class QString;

// Saves a grab of the widget as <name>.png in $VERIDAN_SCREENSHOTS when that is set,
// so that any screen can be looked at from a test run. Does nothing otherwise.
void saveScreenshot(QWidget *widget, const QString &name);
