#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace kit {

// A control that destroys or takes out what the user made ("Șterge", "Invalidează"): a
// red "role" (the kit's danger variants).
bool distructiv(const QWidget *w);

// The user's place in `zona` across a redraw that rebuilds its controls or disables the one in
// use (a save running), so that the focus never wanders onto a delete button: once the redraw
// is on screen it goes back to the control of the same key (its "locFocus" property, else its
// object name), or to `primul` (the zone's first field) when that control is gone or is
// destructive. While the control is disabled the zone holds the focus and the control stays
// wanted. A member of the zone's owner.
class LocFocus final
{
public:
    LocFocus(QWidget *zona, std::function<QWidget *()> primul);

    // Before the redraw: notes the control in use when the focus is in the zone.
    void inainte();
    // After it.
    void dupa();

private:
    void _reda();

    QPointer<QWidget> m_zona;
    std::function<QWidget *()> m_primul;
    QPointer<QWidget> m_vechi;
    QString m_cheie;
    bool m_notat = false;
    bool m_programat = false;
};

} // namespace kit
