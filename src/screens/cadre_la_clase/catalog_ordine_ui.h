#pragma once

#include "core/cataloage/catalog_ordine_logic.h"

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// What the secretariat's catalogue screens share: their colours, a snack bar in a message's
// tone, and the confirmation asked before an action.
namespace catalog_ordine_ui {

inline const QColor kRosuCo{0xF4, 0x43, 0x36};
inline const QColor kVerdeCo{0x4C, 0xAF, 0x50};
inline const QColor kPortocaliuCo{0xFF, 0x98, 0x00};
inline const QColor kPortocaliuAdancCo{0xFF, 0x57, 0x22};
inline const QColor kIndigoCo{0x3F, 0x51, 0xB5};
inline const QColor kIndigoDeschisCo{0xE8, 0xEA, 0xF6};
inline const QColor kPortocaliuAdancDeschisCo{0xFB, 0xE9, 0xE7};
inline const QColor kPortocaliuAdancInchisCo{0xD8, 0x43, 0x15};
inline const QColor kChihlimbarDeschisCo{0xFF, 0xF8, 0xE1};

QColor culoare(catalog_ordine::Mesaj::Ton ton);
void arata(QWidget *ecran, const catalog_ordine::Mesaj &mesaj);
// "Anulează" and the button that proceeds; true only for the latter.
QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da,
                           QColor culoareDa = {});

} // namespace catalog_ordine_ui
