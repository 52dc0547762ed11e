#pragma once

#include "core/api/api_core.h"

// The catalogue headers and columns of the school year ("catord_" actions), read and written
// by the secretariat; each operation is one action of the `_bib` family.
class ApiCatalogOrdine : public virtual ApiCore
{
public:
    // "grupe", the unit's simultaneous study groups of the year, and "simultan_disponibil".
    QCoro::Task<QJsonObject> catOrdineSimultanLista(int idAnScolar);
};
