/*
 * Builds the section panels and returns them as plain QWidget pointers, so a caller needs none of
 * the panel classes. Each call creates a new panel under the given parent.
 */
#include "screens/mru/mru_sectiuni.h"

#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte.h"

using namespace Qt::StringLiterals;

namespace mru_sectiuni {

QWidget *panouIncadrari(const ParamIncadrari &p, QWidget *parent)
{
    return new MruIncadrariPanel(p.idAn, p.idUnitate, p.anterior, parent);
}

QWidget *panouBlocare(int idAn, bool anterior, QWidget *parent)
{
    return new MruBlocarePanel(idAn, anterior, parent);
}

QWidget *panouRapoarte(const ParamRapoarte &p, QWidget *parent)
{
    MruRapoartePanel::Intrari intrari{p.idAn, p.raportInitial, p.laRaportAles, p.anEticheta, p.deschideUnitatea};
    return new MruRapoartePanel(std::move(intrari), parent);
}

QWidget *panouLucrari(const ParamLucrari &p, QWidget *parent)
{
    // This initialiser is positional and must follow the member order of Intrari; p holds two
    // labels and two optional ids of matching types, which a swap could exchange unnoticed.
    MruLucrariPanel::Intrari intrari{p.idAn,           p.anEticheta,        p.doarCitire,     p.idAnCurent,
                                     p.anCurentEticheta, p.idLucrareInitiala, p.deschideInAltAn};
    return new MruLucrariPanel(std::move(intrari), parent);
}

} // namespace mru_sectiuni
