/*
 * Holds the chosen year and builds the panel's identity from it. New years reset the choice to the
 * starting one but leave the counter and the work to select alone.
 */
#include "core/curriculum/alegere_an.h"

#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

void AlegereAn::seteazaAni(QList<QJsonObject> ani)
{
    m_ani = AniInspectorat(std::move(ani));
    m_idAles = m_ani.idStart();
}

void AlegereAn::alege(std::optional<int> id)
{
    m_idAles = id;
    m_lucrareInitiala.reset();
}

void AlegereAn::deschideInAltAn(int idAn, int idLucrare)
{
    m_idAles = idAn;
    m_lucrareInitiala = idLucrare;
    // Opening a work in the year already chosen must also rebuild the panel: "lucr-14-0" becomes
    // "lucr-14-1".
    ++m_contor;
}

QList<AlegereAn::Intrare> AlegereAn::intrari() const
{
    QList<Intrare> rezultat;
    for (const QJsonObject &an : m_ani.ani())
        rezultat.append({json::text(an, u"an_scolar"), AniInspectorat::id(an).value_or(0)});
    return rezultat;
}

QString AlegereAn::identitate(const QString &tip) const
{
    if (!m_idAles)
        return {};
    return tip + u'-' + QString::number(*m_idAles) + u'-' + QString::number(m_contor);
}
