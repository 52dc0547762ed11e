/*
 * Sends tables one after another: trimite fills the single waiting slot, and _ruleaza, started
 * only when no send is in flight, empties it until nothing waits. Each table carries the edit
 * number current when it was queued.
 */
#include "core/lucrari/coada_salvare.h"

#include "foundation/api_errors.h"

#include <QPointer>

namespace lucrari {

CoadaSalvare::CoadaSalvare(Trimitere trimite, QObject *parent) : QObject(parent), m_trimite(std::move(trimite)) {}

void CoadaSalvare::trimite(QList<QJsonObject> randuri)
{
    m_asteptare = std::move(randuri);
    m_versiuneAsteptare = m_versiune;
    if (m_inZbor)
        return;
    m_inZbor = true;
    Q_EMIT schimbat();
    _ruleaza();
}

QCoro::Task<> CoadaSalvare::_ruleaza()
{
    QPointer<CoadaSalvare> self(this);
    while (self && m_asteptare) {
        QList<QJsonObject> randuri = std::move(*m_asteptare);
        const int versiune = *m_versiuneAsteptare;
        m_asteptare.reset();
        m_versiuneAsteptare.reset();
        std::optional<QString> eroare;
        try {
            co_await m_trimite(std::move(randuri));
        } catch (...) {
            eroare = mesajEroare(std::current_exception());
        }
        // The queue may be destroyed during the wait, so no member is touched before this check.
        if (!self)
            co_return;
        if (eroare) {
            m_eroare = eroare;
        } else {
            m_eroare.reset();
            // confirmaTot may have acknowledged newer edits meanwhile; the maximum keeps that from
            // being undone.
            m_confirmata = std::max(m_confirmata, versiune);
        }
        Q_EMIT schimbat();
    }
    if (!self)
        co_return;
    m_inZbor = false;
    Q_EMIT schimbat();
}

} // namespace lucrari
