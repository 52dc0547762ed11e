#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// The observations that teachers sent to pupils (the school's records), shared by the form tutor's script and the secretary's report
// script so that both show a class alike.
namespace demo {

class DemoStore;

// The pupils of these classes (SIIIR id and the name to show) with their observations,
// the modules and the classes: "elevi", "observatii", "module" and "clase". A day counted
// back from the store's today keeps this week's and this month's periods filled.
QJsonObject situatieObservatiiDemo(const DemoStore &store, const QList<std::pair<int, QString>> &clase);

// The demo form tutor's classes: the first, and with "simultan" the simultaneous one too,
// each {clasa_siiir, clasa_denumire, id_unit_sc, anull}, the name the school's records give it.
QList<QJsonObject> claseDiriginteDemo(const DemoStore &store);

// The form tutor of a class, by name; empty when the demo tutor does not lead it.
QString diriginteleDemo(const DemoStore &store, int clasaSiiir);

} // namespace demo
