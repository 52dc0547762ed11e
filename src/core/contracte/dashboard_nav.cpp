/*
 * Describes the dashboard's navigation as positions in one fixed list of sections. Groups and
 * visible positions refer to sections by index, and a school unit gets a shorter choice of them.
 * The helpers then map a selected section to a start position and to a place in the bottom bar.
 */
#include "core/contracte/dashboard_nav.h"

using namespace Qt::StringLiterals;

namespace contracte::dashboard_nav {

const QList<SectiuneDashboard> &sectiuni()
{
    // The order is a contract: the `kPozitie` constants and the numbers in `grupuri` and
    // `pozitiiVizibile` index this list.
    static const QList<SectiuneDashboard> lista{
        {u"Contracte"_s, u"description"_s},      {u"Procese verbale"_s, u"checklist"_s},
        {u"Adrese"_s, u"mail"_s},                {u"Clienți"_s, u"people"_s},
        {u"Categorii"_s, u"category"_s},         {u"Servicii"_s, u"build"_s},
        {u"Module contracte"_s, u"view_module"_s}, {u"Module PV"_s, u"checklist_rtl"_s},
        {u"Module adrese"_s, u"drafts"_s},       {u"Bibliotecă"_s, u"library_books"_s},
        {u"Biblioteca mea"_s, u"folder_special"_s}, {u"Documentele mele"_s, u"folder"_s}};
    return lista;
}

QList<GrupDashboard> grupuri(bool eScoala)
{
    if (eScoala)
        return {{u"CADRE"_s, u"people"_s, {3}}, {u"BIBLIOTECĂ"_s, u"library_books"_s, {9, 10, 11}}};
    return {{u"CONTRACTE"_s, u"description"_s, {0, 1, 2}},
            {u"DATE BAZĂ"_s, u"storage"_s, {3, 4, 5}},
            {u"BLOCURI TEXT"_s, u"view_module"_s, {6, 7, 8}},
            {u"BIBLIOTECĂ"_s, u"library_books"_s, {9, 10, 11}}};
}

QList<int> pozitiiVizibile(bool eScoala)
{
    if (eScoala)
        return {3, 9, 10, 11};
    QList<int> toate;
    for (int i = 0; i < sectiuni().size(); ++i)
        toate.append(i);
    return toate;
}

int pozitieStart(bool eScoala, int selectata)
{
    return eScoala && selectata < kPozitieClienti ? kPozitieClienti : selectata;
}

int destinatie(bool eScoala, int selectata)
{
    // A section's position differs from its place in the bar: for a school, section 9 is
    // destination 1, and hidden section 2 gives -1, raised to 0.
    return std::max(0, static_cast<int>(pozitiiVizibile(eScoala).indexOf(selectata)));
}

bool cuRail(int latime)
{
    return latime > kLatimeRail;
}

} // namespace contracte::dashboard_nav
