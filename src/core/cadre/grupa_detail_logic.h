#pragma once

#include "models/cadre_models.h"

#include <QList>
#include <QString>

#include <optional>

// The work-group detail's list, apart from its widgets.
namespace grupa_detail {

// A member who cannot be opened: blocked, or of a class the teacher no longer teaches.
bool dezactivat(const GrupaMembru &membru);

// One member of the list, numbered from 1 across the whole list, with the class heading
// that stands before it when its class differs from the previous member's.
struct Rand
{
    std::optional<QString> antet;
    int numar = 0;
    GrupaMembru membru;
};
QList<Rand> randuri(const QList<GrupaMembru> &membri);

// The grey line above the list.
QString linieSus(const GrupaVirtuala &grupa, qsizetype nrMembri);

} // namespace grupa_detail
