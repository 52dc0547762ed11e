#pragma once

#include <QJsonObject>
#include <QString>

namespace demo {

class DemoStore;

// The demo school's own identity, kept once (scoala.json): every handler that serves or
// prints the unit's name, its director, secretary or accountant reads it here.
struct ScoalaIdentitate
{
    int idUnitate = 0;
    QString denumire;
    QString adresa;
    QString cif;
    QString telefon;
    QString email;
    QString directorTitlu;   // "Prof."
    QString director;        // the name alone
    QString secretarSef;
    QString contabil;

    // "Prof. Marinescu Ioan", as a signature line reads.
    QString directorCuTitlu() const { return directorTitlu + QLatin1Char(' ') + director; }
};

ScoalaIdentitate identitateScoala(const DemoStore &store);
// The unit's document data ("director", "secretar", "antet", "minister", "cif"), as the
// transcripts' unit dialog saved it (foi_matricole.json "date_unitate"); what was never saved
// comes from the identity, so that every printout of the unit names the same people.
QJsonObject dateUnitateDocumente(const DemoStore &store);
// Whether the unit is the demo school (other units of the county keep their own records).
bool esteScoala(const DemoStore &store, int idUnitate);
// The label of the current school year ("2025-2026" as seeded), the one every module
// defaults to.
QString anScolarCurent(const DemoStore &store);

} // namespace demo
