#pragma once

// The record-book tab's rules without a window: the pupil's id, the counts of the record
// book, and the names and folders of the PDF's copies.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QDateTime;

namespace carnet_elev {

// "id_elevi_siiir": an integer as it is, else its text read as one; 0 otherwise.
int elevId(const QJsonObject &elev);

// The reading of "motivat" the tab and the documents share: excused only for the boolean true
// or the number 1; the text "1", like any other value or none, is unexcused.
bool motivata(const QJsonValue &motivat);

struct Numaratoare
{
    int motivate = 0;
    int nemotivate = 0;
    int total = 0; // every absence listed
    bool operator==(const Numaratoare &) const = default;
};
Numaratoare numaraAbsente(const QJsonArray &absente);
// Over every discipline's "absente".
Numaratoare numara(const QJsonArray &discipline);
// The discipline's card subtitle: "3 note", then "  2 mot." and "  1 nemot." when there are.
QString subtitluDisciplina(const QJsonObject &disciplina);
// A mark's or an absence's date: "data_format", else "data".
QString dataRand(const QJsonObject &rand);

// "carnet_<name>_yyyyMMdd_HHmmss.pdf", blanks and characters a file name cannot hold as "_".
QString numeTemporar(const QString &numeElev, const QDateTime &cand);
// The title with each run of characters other than A–Z, a–z, digits, "_" and "-" as one "_",
// then "_yyyyMMdd_HHmmss.pdf".
QString numeSalvare(const QString &titlu, const QDateTime &cand);
// The copy in the program's own temporary sub-folder; throws AppError when it cannot be written.
QString scrieTemporar(const QString &numeElev, const QByteArray &pdf, const QDateTime &cand);
// The saved copy under Documents/Rapoarte, replacing one of the same name.
QString salveazaInRapoarte(const QString &titlu, const QByteArray &pdf, const QDateTime &cand);

} // namespace carnet_elev
