#pragma once

// The form tutor's statistics tab: which class the record-book report is fixed to, and with
// which unit, school year and county ids, from the tutor check and the teacher's classes.

#include "models/cadre_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace statistici_diriginte {

struct ClasaRaport
{
    QList<QJsonObject> clase;        // the tutor's classes, for the selector
    std::optional<int> idClasaAleasa;
    std::optional<QString> siiirClasa;
    QString numeClasa;
    std::optional<int> idUnitate;
    std::optional<int> idAnScolar;
    std::optional<int> idJudet;
};

// From the reply of the tutor check: the class whose id is `aleasa`, else the first; nothing
// when the reply does not say the teacher is a form tutor.
std::optional<ClasaRaport> dinVerificare(const QJsonObject &raspuns, std::optional<int> aleasa);
// The county, and the unit and year still missing, from the teacher's class with the same
// number; with none, the county of the teacher's first class.
void completeaza(ClasaRaport &clasa, const QList<ClassRoom> &claseProfesor);

} // namespace statistici_diriginte
