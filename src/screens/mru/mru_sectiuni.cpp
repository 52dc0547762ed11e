#include "screens/mru/mru_sectiuni.h"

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

QWidget *panouIncadrari(const ParamIncadrari &, QWidget *parent)
{
    return sectiuneInLucru(u"Încadrările unităților"_s, u"panouIncadrari"_s, parent);
}

QWidget *panouBlocare(int, bool, QWidget *parent)
{
    return sectiuneInLucru(u"Blocare și verificare"_s, u"panouBlocare"_s, parent);
}

QWidget *panouRapoarte(const ParamRapoarte &, QWidget *parent)
{
    return sectiuneInLucru(u"Rapoarte diverse"_s, u"panouRapoarte"_s, parent);
}

QWidget *panouLucrari(const ParamLucrari &, QWidget *parent)
{
    return sectiuneInLucru(u"Lucrări personale"_s, u"panouLucrari"_s, parent);
}

} // namespace mru_sectiuni
