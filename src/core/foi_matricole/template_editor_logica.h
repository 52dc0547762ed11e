#pragma once

// The template editor's checks and texts, without widgets.

#include "models/template_discipline_model.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

namespace template_fm {

// The template to save from the dialog's fields, or the message of the first failed check:
// the name before the disciplines; blank rows are left out.
std::variant<TemplateDiscipline, QString> deSalvat(int idTemplate, const QString &denumire, NivelFM nivel,
                                                   const QStringList &randuri);
// "data_modificare" as dd.MM.yyyy HH:mm; empty when absent or not a date.
QString textModificat(const std::optional<QString> &dataModificare);
// The server's "message" when the failure carries a reply that has one, else the error's text.
QString mesajSalvare(const std::exception &error);

} // namespace template_fm
