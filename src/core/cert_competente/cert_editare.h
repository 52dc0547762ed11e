#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Editing one certificate and the common data, without a window.
namespace cert_editare {

struct CampEditare
{
    QString cheie;
    QString eticheta;
};

// The edit fields in their order; "limba" only for "strain", "punctaj_mediu" only for "digital".
QList<CampEditare> campuriEditare(const QString &subtip);
// The common-data label of a key; an unknown key is its own label.
QString etichetaComuna(const QString &cheie);

// yyyy-mm-dd at the start of the trimmed text gives dd-mm-yyyy, and back; anything else
// is the trimmed text itself.
QString isoToRo(const QString &text);
QString roToIso(const QString &text);

// competente_json as competence key → level: a JSON text of an object, or an object;
// anything else gives none.
using Competente = QList<std::pair<QString, QString>>;
Competente competente(const QJsonObject &rec);
// A competence key as a label: every "_" a blank.
QString etichetaCompetenta(const QString &cheie);

// The value a field starts with: an invalid CNP starts empty, the issue date as dd-mm-yyyy.
QString valoareInitiala(const QJsonObject &rec, const QString &cheie);

// The update of one certificate: its id, every edit field trimmed (the issue date back to
// yyyy-mm-dd) and, when there are competences, competente_json as an object.
QJsonObject payloadUpdate(int id, const QList<std::pair<QString, QString>> &campuri, const Competente &competente);

QString mesajAplicare(int randuri, const std::optional<QString> &sesiune);

// Why a typed number is a figure mistyped with letters ("1O", "9,5x"): the duration, the
// year, the form's numbers and the score. Empty otherwise, and for every other field: dates,
// names and words such as "-" are sent and printed as typed.
QString motivCamp(const QString &cheie, const QString &text);
bool areVerificare(const QString &cheie);
// The first edit field of the certificate whose value is wrong, as "<label>: <reason>"; empty
// when every one is right. Printing the certificate or its supplement stops on it.
QString gresealaCertificat(const QJsonObject &rec, const QString &subtip);
// The same, over the fields the supplement prints only.
QString gresealaSupliment(const QJsonObject &rec, const QString &subtip);

} // namespace cert_editare
