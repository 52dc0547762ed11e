#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ArboreDiscipline;

// The curriculum inspector's chosen disciplines, kept per county and user in the settings.
namespace discipline_alese {

// "curriculum_discipline_" + county + "_" + user.
QString _cheiePref(const QString &judet, const QString &utilizator);
// The stored texts that are integers and disciplines of the tree, in stored order, once each.
QList<int> dinStocate(const QStringList &stocate, const ArboreDiscipline &arbore);
QStringList deStocat(const QList<int> &ids);
// Ascending, as the reports panel takes them; "12,15,30" names them in a viewer's identity.
QList<int> sortate(QList<int> ids);
QString unite(const QList<int> &ids);

} // namespace discipline_alese
