#pragma once

class QDialog;
class QWidget;

namespace kit {

// A modal dialog with only a progress indicator, named "progresSumar" and titled "Se încarcă…",
// which the user cannot dismiss; the code that opened it deletes it.
QDialog *dialogAsteptare(QWidget *parent);

} // namespace kit
