#pragma once

#include <QtGlobal>

// Which replies still belong to the class and column (or discipline) that a screen shows.
// Every fetch takes a ticket; a newer choice retires the tickets handed out before it, so
// a late reply to an earlier choice is dropped instead of filling the list on show, and
// a mark is never entered against pupils of another class or column.
class AlegereExamen final
{
public:
    // A new class: its disciplines' fetch gets the ticket; the rows of the old one are stale.
    quint64 alegeClasa();
    // A new column or discipline: the rows of the earlier one are stale.
    quint64 alegeColoana();
    // Fetching the rows again for the same choice; an older fetch still under way is stale.
    quint64 reincarcaRanduri();

    bool disciplineCurente(quint64 bilet) const { return bilet == m_discipline; }
    bool randuriCurente(quint64 bilet) const { return bilet == m_randuri; }

private:
    quint64 m_urmator = 0;
    quint64 m_discipline = 0;
    quint64 m_randuri = 0;
};
