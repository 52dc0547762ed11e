#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "widgets/tema.h"

class QWidget;

namespace kit {

// The user's place in `zona` across a redraw that rebuilds its controls or disables the one in
// use (a save running), so that the focus never wanders onto a delete button: once the redraw
// is on screen it goes back to the control of the same key (its "locFocus" property, else its
// object name), or to `primul` (the zone's first field) when that control is gone, disabled or
// destructive. While a run holds the control disabled the zone keeps the focus and the control
// stays wanted for the redraw after it. A member of the zone's owner.
class LocFocus final
{
public:
    LocFocus(QWidget *zona, std::function<QWidget *()> primul);

    // Before the redraw: notes the control in use when the focus is in the zone. Pairs with
    // `dupa`; a pair inside another (a part redrawn within the whole) adds nothing.
    void inainte();
    // After it; `inLucru` while the run that disabled the control goes on.
    void dupa(bool inLucru = false);

private:
    void _reda();

    QPointer<QWidget> m_zona;
    std::function<QWidget *()> m_primul;
    QPointer<QWidget> m_vechi;
    QString m_cheie;
    bool m_notat = false;
    bool m_programat = false;
    bool m_inLucru = false;
    int m_adancime = 0;
    int m_generatie = 0;
};

} // namespace kit
