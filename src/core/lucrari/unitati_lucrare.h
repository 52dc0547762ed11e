#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

// The units' state towards a work: who has filled it and who has not, by funding, with the
// copied list and the workbook description the units tab sends.
namespace lucrari {

enum class SegmentUnitati { NuAu, Au };

struct CategorieUnitate
{
    QString cheie;
    QString chip;
    QString eticheta; // in the rows, the copied list and the workbook
};
// "stat", "me", "privat", in the chips' order.
const QList<CategorieUnitate> &categoriiUnitati();
// The row label of a unit's category; the empty text for any other.
QString etichetaCategorie(const QJsonValue &categorie);

bool aCompletat(const QJsonObject &unitate);
QList<QJsonObject> _segment(const QList<QJsonObject> &unitati, SegmentUnitati segment);
// The segment's units whose category is shown and that match the search. A unit whose
// category is none of the three keys is always shown, so that the list adds up to the count.
QList<QJsonObject> _vizibile(const QList<QJsonObject> &unitati, SegmentUnitati segment,
                             const QSet<QString> &categorii, const QString &cautare);
// The segment's units of a category.
int nrCat(const QList<QJsonObject> &unitati, SegmentUnitati segment, const QString &categorie);
// The loaded units that have not filled the work.
int nrNuAu(const QList<QJsonObject> &unitati);

// dd.MM.yyyy, ora HH:mm
QString _acum(const QDateTime &acum);
QString titluSegment(SegmentUnitati segment);
// The numbered list for a chat group: title, heading with the count and the time, the units.
QString textCopiat(const QString &titlu, SegmentUnitati segment, const QList<QJsonObject> &vizibile,
                   const QDateTime &acum);
QString mesajCopiat(qsizetype nr);
// What `mruRaportXlsx` lays out: five columns, seven on the filled segment; every row holds all seven keys.
QJsonObject descriereRaport(const QString &titlu, SegmentUnitati segment, const QList<QJsonObject> &vizibile,
                            const QDateTime &acum);
QString numeFisierUnitati(SegmentUnitati segment, const QString &titlu);

} // namespace lucrari
