#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace contracte {

// The unit's eight header keys, in the form's order, with their labels and sections.
struct CampDateUnitate
{
    QString cheie;
    QString eticheta;
    QString sectiune;
};
const QList<CampDateUnitate> &campuriDateUnitate();

// The eight texts of a "date_unitate_raw" reply ("" for a missing or null key, a number as
// its digits).
QMap<QString, QString> valoriDateUnitate(const QJsonObject &data);
// The save's body: all eight keys, each trimmed, empty ones included.
QMap<QString, std::optional<QString>> corpDateUnitate(const QMap<QString, QString> &texte);

} // namespace contracte
