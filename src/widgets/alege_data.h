#pragma once

#include "core/limite_data.h"

#include <QDate>
#include <QTime>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QWidget;

namespace kit {

// The day or range pickers awaited: the choice confirmed inside the limits, nothing when
// cancelled (or when the parent goes away first).
QCoro::Task<std::optional<QDate>> alegeZi(QWidget *parinte, QString titlu, LimiteData limite, QDate start);
QCoro::Task<std::optional<std::pair<QDate, QDate>>>
alegeInterval(QWidget *parinte, QString titlu, LimiteData limite, std::optional<std::pair<QDate, QDate>> start);
// The 24-hour time picker ("alegeOra" dialog, its "ora" field and "ok"); cancelled gives nothing.
QCoro::Task<std::optional<QTime>> alegeOra(QWidget *parinte, QString titlu, QTime start);

} // namespace kit
