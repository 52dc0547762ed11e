#pragma once

#include <QJsonObject>
#include <QString>

// How the contracts back office's replies say yes or no.
namespace contracte {

// The back office took the request: "success" is true (not a text or a number).
bool acceptat(const QJsonObject &raspuns);
// A refusal's text: the reply's "message", or "Eroare" when it gives none.
QString textRefuz(const QJsonObject &raspuns);
// A refused reply thrown as the ApiMesajError that a save dialog shows; nothing once accepted.
void cereAcceptat(const QJsonObject &raspuns);

} // namespace contracte
