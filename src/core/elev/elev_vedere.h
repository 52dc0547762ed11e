#pragma once

#include "models/elev_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the pupil's screens show, worked out without a window.
namespace elev_vedere {

// ---- the day's marks and absences

struct ElementZi
{
    bool esteNota = false;   // a "nota" that is not null
    QString nota;            // the mark's text form
    QString data;            // "data" as the server sent it
};

struct GrupZi
{
    QString disciplina;
    QList<ElementZi> elemente;
};

struct Ziua
{
    int note = 0;
    int absente = 0;
    QList<GrupZi> grupuri;

    bool goala() const { return note == 0 && absente == 0; }
    // "2 note, 1 absențe".
    QString antet() const;
};

// The marks, then the absences, grouped by discipline ("Altele" without one), the groups
// in the order their first item is met. A missing, null or non-list key counts as empty.
Ziua grupeazaZiua(const QJsonObject &zi);

// ---- the school years

// The badge of a year: the year's text from its third character on ("24" for 2024), or the
// whole text when it is shorter.
QString insignaAn(const AnScolar &an);

// ---- a school year's situation

struct GrupSituatie
{
    QString nume;
    QList<NotaCatalog> note;
    QList<NotaCatalog> absente;
    int motivate = 0;

    int nemotivate() const { return int(absente.size()) - motivate; }
    // "2 note • 1 absențe".
    QString subtitlu() const;
};

// The events by discipline ("Necunoscut" without one), the groups by the plain order of
// their character codes (Ș after z), the events in the server's order inside a group.
QList<GrupSituatie> grupeazaSituatie(const QList<NotaCatalog> &evenimente);

// A mark's chip: "9 (07.10.2024)", " T" after a thesis mark.
QString textChipNota(const NotaCatalog &nota);

// An ISO date (with or without a time) as dd.MM.yyyy; any other text as it stands.
QString dataAfisata(const QString &text);

// ---- the record book

// The first character in upper case, "?" for an empty text.
QString initiala(const QString &text);
// The name the record book is made for: the last and first names, without the initial.
QString numeCarnet(const DetaliiElev &detalii);
// "carnet_" + the name (ASCII letters, digits, "_" and "-"; every other run one "_") + "_"
// + yyyyMMdd_HHmmss + ".pdf".
QString numeFisierCarnet(const QString &nume, const QDateTime &cand);

} // namespace elev_vedere
