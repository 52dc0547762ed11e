#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kit {

// A wrapping plain-text line in the error tone, named for tests: a dialog's or form's refusal
// under its fields (a server's text is never read as markup).
QLabel *textEroare(const QString &nume, QWidget *parent, const QString &text = {});
// The same centred: a page's or list's failure shown in place of its content.
QLabel *textEroareCentrat(const QString &nume, QWidget *parent, const QString &text = {});

} // namespace kit
