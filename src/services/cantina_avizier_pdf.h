#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The canteen's notice board of one day on A4: the unit, "AVIZIER CANTINĂ" and the date,
// one block per menu with its components, prices and total as the server sent them, and
// the signatures at the foot of the last page. Menus that do not fit one page go on to the
// next ones; a menu's block is not split unless it is longer than a page.
class CantinaAvizierPdf
{
public:
    // `azi` as yyyy-MM-dd; `meniuri` the replies of "cantina_meniu_get" in the day's order;
    // `antet` the unit header after its fallback to the settings. Throws AppError when the
    // fonts cannot be loaded or the document cannot be written.
    static QByteArray genereaza(const QString &azi, const QList<QJsonObject> &meniuri, const QJsonObject &antet);
};
