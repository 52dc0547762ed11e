#pragma once

#include "core/api/api_core.h"
#include "core/api/api_mru.h"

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
    // The unit's formations of study, their sources and framework plans.
    QCoro::Task<QJsonObject> incadrareFormatiuniSurse(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareFormatiuneSalveaza(int idAnScolar, QJsonObject formatiune);
    QCoro::Task<QJsonObject> incadrareFormatiuneSterge(int idAnScolar, int idFormatiune);
    QCoro::Task<QJsonObject> incadrareFormatiunePlan(int idAnScolar, int idFormatiune);
    QCoro::Task<QJsonObject> incadrareFormatiuniLeaga(int idAnScolar);
    // "simulare"=1 only for the preview; the confirmed take-over sends "sursa" alone.
    QCoro::Task<QJsonObject> incadrareFormatiuniPreia(int idAnScolar, QString sursa, bool simulare = false);

    // The archive of allocation projects, one per school year.
    QCoro::Task<QJsonObject> incadrareArhivaVerifica(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareArhivaLista(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareArhivaPdf(int idAnScolar, int idAnScolarCerut, QString tip);
    QCoro::Task<QJsonObject> incadrareArhivaSterge(int idAnScolar, int id);

    // A document the server renders, read by its own rule (not the family's): "pdf" or "xlsx"
    // is asked for, and a PDF or a workbook is accepted either way.
    QCoro::Task<QByteArray> getIncadrarePdfBytes(int idAnScolar, int idUnitate, QString tip,
                                                 QString format = QStringLiteral("pdf"));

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

    // One unit's ministry templates, computed from its own allocation, with the same
    // drill-downs as the county's.
    QCoro::Task<QJsonObject> incadrareMachete(int idAnScolar);
    QCoro::Task<QJsonObject> incadrareMacheteCelula(int idAnScolar, CelulaMacheta celula);
    QCoro::Task<QJsonObject> incadrareMacheteT4(int idAnScolar, int rand);
};
