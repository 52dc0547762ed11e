#pragma once

#include "core/overprint/overprint_layout.h"

#include <QJsonObject>
#include <QString>

// The competence certificates' placement editor: what a field holds for the record on a
// double click, and the style sliders' steps.
namespace cert_valori {

// The diplomas' derived fields that the certificate form shares ("nume", "titlu",
// "gen_absolvent", the issue date's parts, "cif"); "nr_certificat" is the register number;
// any other code the record's text under that key.
QString valoareCurenta(const QJsonObject &inregistrare, const QString &camp);

// An image of the competence certificates by file name: under ":/assets/cert_competente"
// (real scans are added there later), or under the folder tests give (empty restores it).
QString caleImagine(const QString &nume);
void setFolderImaginiPentruTeste(const QString &folder);

// Size in half points (stored whole, halves up), width in whole millimetres, pitch in tenths.
inline constexpr overprint::Glisor kGlisorMarime{6, 22, 32, 0};
inline constexpr overprint::Glisor kGlisorLatime{0, 150, 150, 0};
inline constexpr overprint::Glisor kGlisorPas{3, 12, 90, 1};

} // namespace cert_valori
