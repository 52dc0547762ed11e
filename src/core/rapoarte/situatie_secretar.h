#pragma once

#include "core/diriginte/situatie_raport.h"

#include <QJsonObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// The school side of the pupils' situation view, as the secretary's observations screen
// hands it to the view: the class's id, the data loader and the report's header.
namespace situatie_secretar {

// The chosen class's "id_clasa_siiir" as text; empty without a class or without the key.
QString idClasa(const std::optional<QJsonObject> &clasa);

// The observations of one class for the selected year and the session's unit and county.
// The id is taken by value: a reply always belongs to the class it was asked for.
// Without a session it fails with "Sesiunea a expirat. Reconectați-vă.".
QCoro::Task<QJsonObject> incarca(QString idClasa);

// The header from the data's "unitate", "diriginte" and "an_scolar" (the server's own
// text of the year) and the class's "denumire_clasa".
SituatieAntet antet(const QJsonObject &date, const QJsonObject &clasa);

} // namespace situatie_secretar
