#pragma once

#include "models/contracte_models.h"

#include <QList>
#include <QString>

#include <optional>

namespace contracte {

// The categories kept whose type, object or description holds the trimmed query, any case.
QList<CategorieContract> filtreazaCategorii(const QList<CategorieContract> &toate, const QString &cautare);

// The category the form sends: the three texts trimmed (an empty one as ""), the edited
// category's id and sharing (a new one is not shared).
CategorieContract corpCategorie(const std::optional<CategorieContract> &editata, const QString &tip,
                                const QString &obiect, const QString &descriere);

} // namespace contracte
