#pragma once

#include <QJsonObject>
#include <QString>

// What a field of an overprinted form holds for one record, as the layout editor shows it
// on a double click (the server composes the printed page itself).
namespace overprint {

QString valoareCurenta(const QJsonObject &inregistrare, const QString &camp);
// The holder is female: "sex" beginning with F, else a CNP beginning with 2, 4, 6 or 8.
bool femeie(const QJsonObject &inregistrare);

} // namespace overprint
