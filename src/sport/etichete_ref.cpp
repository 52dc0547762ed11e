#include "sport/etichete_ref.h"

#include "sport/etichete.h"

EticheteRef::EticheteRef(QObject *ecran, std::function<void()> redeseneaza)
    : m_ecran(ecran), m_redeseneaza(std::move(redeseneaza))
{
}

EticheteRef::~EticheteRef()
{
    // The reference may go before its screen (a member destroyed first).
    QObject::disconnect(m_abonare);
}

QString EticheteRef::t(const QString &cheie) const
{
    _aboneaza();
    return etichetePod().state().t(cheie);
}

QString EticheteRef::tc(const QString &cheie) const
{
    _aboneaza();
    return etichetePod().state().tc(cheie);
}

bool EticheteRef::eSportiv() const
{
    _aboneaza();
    return etichetePod().state().eSportiv();
}

void EticheteRef::_aboneaza() const
{
    if (m_abonare || !m_ecran || !m_redeseneaza)
        return;
    m_abonare = etichetePod().watch(m_ecran, [redeseneaza = m_redeseneaza](const Etichete &) { redeseneaza(); });
}
