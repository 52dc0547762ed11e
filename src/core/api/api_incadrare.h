#pragma once

#include "core/api/api_core.h"

#include <QList>

#include <optional>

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

    // A chair's disciplines, classes and post remarks; each write answers the chair's new detail.
    QCoro::Task<QJsonObject> incadrareCursSalveaza(int idAnScolar, QJsonObject curs);
    QCoro::Task<QJsonObject> incadrareCursSterge(int idAnScolar, int idCurs);
    QCoro::Task<QJsonObject> incadrareCdsSalveaza(int idAnScolar, QJsonObject cds);
    QCoro::Task<QJsonObject> incadrareCdsSterge(int idAnScolar, int idCds);
    QCoro::Task<QJsonObject> incadrareClasaSalveaza(int idAnScolar, QJsonObject clasa);
    QCoro::Task<QJsonObject> incadrareClasaSterge(int idAnScolar, int idClase);
    // "cod_clasa" only above 0, "an_studiu" only when given.
    QCoro::Task<QJsonObject> incadrarePlanCadru(int idAnScolar, QString clasa, std::optional<int> anStudiu,
                                                int codClasa);
    QCoro::Task<QJsonObject> incadrareComparaClasa(int idAnScolar, QString clasa, int codClasa);
    QCoro::Task<QJsonObject> incadrareObsPostSalveaza(int idAnScolar, QJsonObject obs);
    QCoro::Task<QJsonObject> incadrareObsPostSterge(int idAnScolar, int idCadreDid);
};
