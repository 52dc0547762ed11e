#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace kit {

// A multi-line field with this property set true keeps Tab for a tab character; every other
// one gives Tab to the next control.
inline constexpr const char *kTabInText = "veridanTabInText";

// The keyboard's rules for every window, applied by one application-wide filter:
// - scroll areas that only hold a page's controls are no Tab stop (their controls are);
// - a multi-line field leaves on Tab (unless `kTabInText`);
// - Enter on a focused push or tool button of a page presses it (a dialog keeps its own rule,
//   a field keeps its own Enter);
// - a button whose own sheet paints its background (a menu tile) shows the focus as a ring.
// Installed at start-up and, for tests, as soon as the application object exists.
void instaleazaReguliTastatura();

// Where the focus goes when `pagina` opens: its first field in Tab order, else its first list
// or table, else its first button that neither goes back nor destroys, else its first other
// stop (a menu's tile); null when none.
QWidget *primulDeFocus(QWidget *pagina);

// Once `pagina` is on screen, gives the focus to `ales` (the control a page left had), else to
// the one the page chose while it was built, else to `primulDeFocus` unless the page put it on
// a field or list of its own as it opened. A page already on screen (one gone back to) takes
// it at once, so that the focus never stays on the closed page's control.
void focusLaDeschidere(QWidget *pagina, QWidget *ales = nullptr);

// Held while a shown page rebuilds its controls (its data came, a reload): when the focus
// went with the old ones, it comes to the new control of the same name, else to the page's
// first; a focus the user has elsewhere stays.
class FocusPastrat final
{
public:
    explicit FocusPastrat(QWidget *pagina);
    ~FocusPastrat();
    FocusPastrat(const FocusPastrat &) = delete;
    FocusPastrat &operator=(const FocusPastrat &) = delete;

private:
    QPointer<QWidget> m_pagina;
    QString m_nume;
};

} // namespace kit
