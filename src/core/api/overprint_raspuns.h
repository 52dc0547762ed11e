#pragma once

#include "core/api/overprint_tipuri.h"
#include "platform/net/http_types.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// The reading rules that the overprinted-form scripts share (diplomas, professional and
// competence certificates): the reply's "data", its lists, the calibration and the verdict
// of a layout save; and the request for a PDF.
namespace overprint_raspuns {

// "data" of a reply read as a map: a body that is not an object is malformed; a missing
// or null "data" gives an empty map.
QJsonObject date(const net::HttpReply &reply);
QJsonArray lista(const QJsonObject &data, const QString &cheie);
// Every element copied as a map; an element of another kind is malformed.
QList<QJsonObject> mapuri(const QJsonObject &data, const QString &cheie);
// Every element in its text form; a null one reads "null".
QStringList texte(const QJsonObject &data, const QString &cheie);
// Each of the four shifts only when it is a JSON number, else 0.
CalibrareOverprint calibrare(const QJsonObject &data);

bool successAdevarat(const net::HttpReply &reply);
std::optional<QString> mesajServer(const net::HttpReply &reply);
QString textulRaspunsului(const net::HttpReply &reply);

// A layout save judged by its reply: done on "success" true, else the server's message,
// else `textFix`, or without one "Răspuns invalid (HTTP …): " and the reply's first 250 characters.
void judecaLayoutSave(const net::HttpReply &reply, const std::optional<QString> &textFix);

// A millimetre value as the PDF scripts read it: C locale, at least one decimal.
QString mmInCerere(double mm);

// The PDF script's request for one document: its id, its face or subtype (`felul`), the
// shifts in millimetres and the test print's wishes, each sent only when asked for; the
// page comes as bytes, any status below 500 is the caller's to judge, 30 s to send, 40 s to
// receive.
net::HttpRequest cererePdf(QString url, int id, net::QueryItem felul, double ox, double oy, bool fundal,
                           bool caroiaj, bool majuscule);

} // namespace overprint_raspuns
