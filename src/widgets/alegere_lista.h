#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace kit {

// A simple choice among texts (a list named "alegeri" in a dialog named `nume`): a click on an
// entry, or Enter on it, closes it with that entry's position; closing it otherwise gives nothing.
QCoro::Task<std::optional<int>> alegeDinLista(QWidget *parinte, QString nume, QString titlu, QStringList intrari);

} // namespace kit
