#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the professional certificates screen reads of a certificate and of the common data.
namespace overprint {

// The 17 common-data keys shown when the server lists none, in order.
const QStringList &cheiComuneAtestat();
// A key's label; the key itself for one the table lacks.
QString etichetaComunaAtestat(const QString &cheie);
// The keys the dialog shows: the server's list when it has one, else the 17.
QStringList cheiDateComune(const QStringList &server);

// A row's line under the names: CNP, then session, specialisation, series and number
// when present ("  ·  " between them).
QString randAtestat(const QJsonObject &atestat);

// The apply button and the message after an apply, with the session filter when one is set.
QString etichetaAplica(const std::optional<QString> &sesiune);
QString mesajAplicare(int randuri, const std::optional<QString> &sesiune);

} // namespace overprint
