#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The reports page's rules without a window: a payer's name in the picker, the picker's
// local filter and row subtitle and the names of the period's report files.
namespace cantina {

// A company ("PJ") by its "denumire"; anyone else by "nume", "initiala" and "prenume".
QString _numeClient(const QJsonObject &client);
// The payers whose name, or whose "cnp" and "cui" joined by a blank, hold the trimmed
// search text in any letter case; all of them, in their order, for an empty search.
QJsonArray filtreazaClientiRaport(const QJsonArray &clienti, const QString &cautare);
// "cnp" (else "cui", else nothing), " · ", "nr_elevi" (0 when missing) and " elevi".
QString subtitluClientRaport(const QJsonObject &client);
// A period's report file: prefix, the start, "_", the end and ".pdf".
QString numeFisierPerioada(const QString &prefix, const QString &deLa, const QString &panaLa);

} // namespace cantina
