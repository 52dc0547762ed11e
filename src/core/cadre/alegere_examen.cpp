#include "core/cadre/alegere_examen.h"

quint64 AlegereExamen::alegeClasa()
{
    m_randuri = ++m_urmator;   // no rows belong to the new class yet
    m_discipline = ++m_urmator;
    return m_discipline;
}

quint64 AlegereExamen::alegeColoana()
{
    m_randuri = ++m_urmator;
    return m_randuri;
}

quint64 AlegereExamen::reincarcaRanduri()
{
    return alegeColoana();
}
