#pragma once

#include <QString>

#include <optional>

// The coordinates of a signing location as pasted from a web map: a plain "lat, lng" pair
// or a map link. Only reading and range checks; the distance is the server's.
namespace condica_locatii {

struct Coordonate
{
    double lat = 0;
    double lng = 0;
};

struct CoordonateCitite
{
    std::optional<Coordonate> coordonate;
    std::optional<QString> eroare;   // none for an empty text
};

CoordonateCitite _parseaza(const QString &text);
// Six decimals, as the form and the cards show them.
QString grade(double valoare);

} // namespace condica_locatii
