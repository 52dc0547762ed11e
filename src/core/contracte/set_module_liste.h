#pragma once

#include "models/contracte_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The lists a document's attached modules are sent as ("set_module": {"modul_id", "ordine"}
// each). Contracts, letters and minutes keep their attached modules the same way.
namespace contracte {

// An attached entry's module: "modul_id", else "id"; 0 when neither is a number.
qint64 idModulAtasat(const QJsonObject &intrare);

// {"modul_id", "ordine"} for every entry, "ordine" being its position from 0.
QList<QJsonObject> listaNumerotata(const QList<QJsonObject> &atasate);

// Moves the entry dragged from `de` to before position `la` of the list as it was; the list
// to send in its new order.
QList<QJsonObject> listaReordonata(QList<QJsonObject> &atasate, int de, int la);
// The list without the entry at `pozitie`, renumbered.
QList<QJsonObject> listaFaraPozitie(const QList<QJsonObject> &atasate, int pozitie);
// Every attached entry, then `modulId`, renumbered by position, so the new one comes last
// even when the stored orders had gaps.
QList<QJsonObject> listaCuModul(const QList<QJsonObject> &atasate, qint64 modulId);

// The library's modules not attached yet, in the library's order.
QList<ModulContract> moduleNeatasate(const QList<QJsonObject> &atasate, const QList<ModulContract> &biblioteca);

inline constexpr int kLungimeCandidat = 60;
// A candidate's text in the add dialog: its first 60 characters and "..." when longer.
QString textCandidat(const QString &continut);

} // namespace contracte
