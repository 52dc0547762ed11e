#pragma once

// Helpers of the matriculation registers: conduct and general average of the yearly rows,
// conduct per class from the raw archive record, the generation years of a selector.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Fills the empty "PURTAREA" and "MEDIA GENERALĂ" cells of the rows in place; cells that
// hold something are never changed. Classes I to IV get no general average.
void completeazaPurtareSiMediaGenerala(QList<QMap<QString, QString>> &randuri, const QStringList &coloaneClase,
                                       const QMap<int, QString> &purtarePerClasa);
// Class number to conduct mark (position 25 of the archive rows). Throws AppError when a
// list or a map of the record has another type.
QMap<int, QString> purtarePerClasaDinBrute(const QJsonObject &brut);
// The given years without repeats plus every year from the current one to 2035, latest first.
QList<int> generatiiDropdown(const QList<int> &ani, int anCurent = -1);
