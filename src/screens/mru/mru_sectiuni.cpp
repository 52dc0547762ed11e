#include "screens/mru/mru_sectiuni.h"

#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "widgets/pagina_in_lucru.h"

using namespace Qt::StringLiterals;

namespace mru_sectiuni {

namespace {

QWidget *sectiuneInLucru(const QString &titlu, const QString &nume, QWidget *parent)
{
    auto *p = new kit::PaginaInLucru(titlu, kit::PaginaInLucru::mesajModul(titlu), kit::PaginaInLucru::Bara::Niciuna,
                                     parent);
    p->setObjectName(nume);
    return p;
}

} // namespace

QWidget *panouIncadrari(const ParamIncadrari &p, QWidget *parent)
{
    return new MruIncadrariPanel(p.idAn, p.idUnitate, p.anterior, parent);
}

QWidget *panouBlocare(int idAn, bool anterior, QWidget *parent)
{
    return new MruBlocarePanel(idAn, anterior, parent);
}

QWidget *panouRapoarte(const ParamRapoarte &, QWidget *parent)
{
    return sectiuneInLucru(u"Rapoarte diverse"_s, u"panouRapoarte"_s, parent);
}

QWidget *panouLucrari(const ParamLucrari &p, QWidget *parent)
{
    MruLucrariPanel::Intrari intrari{p.idAn,           p.anEticheta,        p.doarCitire,     p.idAnCurent,
                                     p.anCurentEticheta, p.idLucrareInitiala, p.deschideInAltAn};
    return new MruLucrariPanel(std::move(intrari), parent);
}

} // namespace mru_sectiuni
