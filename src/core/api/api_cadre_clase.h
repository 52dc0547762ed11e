#pragma once

#include "core/api/api_core.h"

// The teachers of the year's classes: associations with their access and form-tutor flags,
// the teachers' records, and the rows of the class-staff printout. Flags travel as 1 or 0.
class ApiCadreClase : public virtual ApiCore
{
public:
    QCoro::Task<QJsonArray> cadreCatLista(int idCadre, int idAnScolar);
    QCoro::Task<QJsonArray> cadreCatClase(int idAnScolar);
    QCoro::Task<QJsonArray> cadreCatCadreAsociate(int idAnScolar);
    // An empty text sends no "q" at all.
    QCoro::Task<QJsonArray> cadreCatCauta(QString text);
    QCoro::Task<QJsonObject> cadreCatGetCadru(int idCadre);
    QCoro::Task<QJsonArray> cadreCatRaportClase(int idAnScolar);
    QCoro::Task<QJsonObject> cadreCatAddCadru(QJsonObject cadru);
    QCoro::Task<void> cadreCatSaveCadru(QJsonObject cadru);
    QCoro::Task<void> cadreCatAsociaza(QJsonObject asociere);
    QCoro::Task<void> cadreCatSterge(int idCadreCat);
    QCoro::Task<void> cadreCatSetDenumire(int idCadreCat, QString clasa);
    QCoro::Task<void> cadreCatSetDiriginte(int idCadreCat, bool diriginte);
    QCoro::Task<void> cadreCatSetValid(int idCadreCat, bool valid);
    QCoro::Task<void> cadreCatResetParola(int idCadre);

private:
    QCoro::Task<QJsonArray> _cadreCatListaDin(QString action, net::Query query, QString cheie);
};
