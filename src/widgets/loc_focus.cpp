#include "widgets/loc_focus.h"

#include <algorithm>

#include <QMetaObject>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString cheieFocus(const QWidget *w)
{
    const QString proprie = w->property("locFocus").toString();
    return proprie.isEmpty() ? w->objectName() : proprie;
}

} // namespace

LocFocus::LocFocus(QWidget *zona, std::function<QWidget *()> primul) : m_zona(zona), m_primul(std::move(primul)) {}

void LocFocus::inainte()
{
    // A redraw right after another: the control noted first is still the one to give back.
    if (m_adancime++ > 0 || !m_zona || m_programat)
        return;
    QWidget *acum = m_zona->window()->focusWidget();
    if (acum == m_zona)
        return;
    m_notat = acum && m_zona->isAncestorOf(acum);
    m_vechi = m_notat ? acum : nullptr;
    m_cheie = m_notat ? cheieFocus(acum) : QString();
}

void LocFocus::dupa(bool inLucru)
{
    m_adancime = std::max(0, m_adancime - 1);
    m_inLucru = inLucru;
    if (m_adancime > 0 || !m_zona || !m_notat)
        return;
    m_programat = true;
    // After the rebuilt controls' own queued showing: a later redraw puts it after its own.
    const int generatie = ++m_generatie;
    QMetaObject::invokeMethod(
        m_zona,
        [this, generatie] {
            if (generatie == m_generatie)
                _reda();
        },
        Qt::QueuedConnection);
}

void LocFocus::_reda()
{
    m_programat = false;
    if (!m_zona || !m_zona->isVisible()) {
        m_notat = false;
        return;
    }
    QWidget *tinta = m_vechi && m_zona->isAncestorOf(m_vechi) && m_vechi->isVisible() ? m_vechi.data() : nullptr;
    if (!tinta && !m_cheie.isEmpty()) {
        for (QWidget *w : m_zona->findChildren<QWidget *>()) {
            if (w->isVisible() && cheieFocus(w) == m_cheie) {
                tinta = w;
                break;
            }
        }
    }
    if (tinta && !tinta->isEnabled() && m_inLucru && !distructiv(tinta)) {
        // Busy: wait on the zone for the control to come back.
        m_vechi = tinta;
        m_zona->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_notat = false;
    if (!tinta || !tinta->isEnabled() || distructiv(tinta))
        tinta = m_primul ? m_primul() : nullptr;
    if (tinta && tinta->isEnabled() && tinta->isVisible()) {
        if (m_zona->window()->focusWidget() != tinta)
            tinta->setFocus(Qt::OtherFocusReason);
    }
    else
        m_zona->setFocus(Qt::OtherFocusReason);
}

} // namespace kit
