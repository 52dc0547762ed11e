#pragma once

#include <QList>
#include <QString>

namespace contracte {

// The contracts dashboard's sections and groups, and which of them a subscriber sees:
// a school unit works only with its staff and the three template libraries.
struct SectiuneDashboard
{
    QString label;
    QString icon;   // a Material icon name
};

struct GrupDashboard
{
    QString label;
    QString icon;
    QList<int> pozitii;
};

namespace dashboard_nav {

inline constexpr int kLatimeRail = 800;   // wider than this: the rail; else the bottom bar
inline constexpr int kPozitieContracte = 0;
inline constexpr int kPozitieProceseVerbale = 1;
inline constexpr int kPozitieAdrese = 2;
inline constexpr int kPozitieClienti = 3;
inline constexpr int kPozitieCategorii = 4;
inline constexpr int kPozitieServicii = 5;
inline constexpr int kPozitieModuleContracte = 6;
inline constexpr int kPozitieModulePv = 7;
inline constexpr int kPozitieModuleAdrese = 8;

// The global and personal libraries and the stored documents.
inline constexpr int kPozitieBiblioteca = 9;
inline constexpr int kPozitieBibliotecaMea = 10;
inline constexpr int kPozitieDocumenteMele = 11;

const QList<SectiuneDashboard> &sectiuni();
QList<GrupDashboard> grupuri(bool eScoala);
QList<int> pozitiiVizibile(bool eScoala);
// The section the dashboard starts on: a school unit never on one it cannot see.
int pozitieStart(bool eScoala, int selectata);
// The bottom bar's destination highlighted for a selection (the first when it is hidden).
int destinatie(bool eScoala, int selectata);
bool cuRail(int latime);

} // namespace dashboard_nav
} // namespace contracte
