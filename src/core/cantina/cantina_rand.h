#pragma once

#include <QString>
#include <QVariant>

namespace cantina {

// A list row as the screens show it, each key of its record read once: the title, the
// subtitle and the record's id. Rows that show more extend it.
struct RandCuId
{
    QString titlu;
    QString subtitlu;
    QVariant id;
};

} // namespace cantina
