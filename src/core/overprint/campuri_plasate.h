#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The fields placed on a form's layout, as the server lists them for one record, grouped
// for the fields dialog of diplomas and professional certificates.
namespace overprint {

struct CampPlasat
{
    QString col;      // the record's key, sent back on saving
    QString eticheta; // "eticheta", else the key
    QString valoare;
};

struct GrupCampuri
{
    QString nume;
    QList<CampPlasat> campuri;
};

// "gol" counts only as the boolean true: 1 or "1" are not empty.
bool campGol(const QJsonObject &camp);

// The groups of the diplomas' dialog, in this order when present.
const QStringList &ordineGrupeDiploma();

// One field per distinct "col" (placed where it first appears, with the later value),
// grouped by "grup" ("Alte câmpuri" when missing): the groups of `ordineFixa` first in that
// order, then the others in the order of their first field. With `doarGoale` only the
// fields whose "gol" is true are kept.
QList<GrupCampuri> grupeazaCampuri(const QList<QJsonObject> &campuri, bool doarGoale,
                                   const QStringList &ordineFixa = {});

} // namespace overprint
