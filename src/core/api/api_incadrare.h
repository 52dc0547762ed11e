#pragma once

#include "core/api/api_core.h"

#include <QList>

// The staff-allocation script (incadrare/incadrare_api.php): chairs, their holders and the
// county's list of persons. Every operation takes the school year's id first; while
// `idUnitateLucru` is set the family adds "id_unit_sc" to every request.
class ApiIncadrare : public virtual ApiCore
{
public:
    QCoro::Task<QJsonObject> incadrareLookups(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareCatedre(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareCatedraGet(int idAnScolar, int idCadreDid);
    QCoro::Task<QJsonObject> incadrareCatedraSalveaza(int idAnScolar, QJsonObject catedra);
    QCoro::Task<QJsonObject> incadrareCatedraSterge(int idAnScolar, int idCadreDid, bool forta = false);
    QCoro::Task<QJsonObject> incadrareNorme(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareFormatiuni(int idAnScolar, bool inclusivInactive = false);

    // The county's persons: "q" only when `cauta` is not empty, "posturi"=1 only when asked.
    QCoro::Task<QList<QJsonObject>> incadrareCadre(int idAnScolar, QString cauta = {}, bool posturi = false);
    QCoro::Task<QJsonObject> incadrareCadruGet(int idAnScolar, int idCadre);
    QCoro::Task<QJsonObject> incadrareCadruSalveaza(int idAnScolar, QJsonObject date);
    QCoro::Task<QJsonObject> incadrareCadruAdauga(int idAnScolar, QJsonObject cadru);
    QCoro::Task<QJsonObject> incadrareSpecSalveaza(int idAnScolar, QJsonObject specializare);
    QCoro::Task<QJsonObject> incadrareSpecSterge(int idAnScolar, int idSpecializari);
};
