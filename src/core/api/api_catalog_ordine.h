#pragma once

#include "core/api/api_core.h"

// The catalogue headers and columns of the school year ("catord_" actions), read and written
// by the secretariat; each operation is one action of the `_bib` family. Flags travel as 1 or 0.
class ApiCatalogOrdine : public virtual ApiCore
{
public:
    // "clase" (one row a class of the year), "has_nivel", "has_blocare".
    QCoro::Task<QJsonObject> catOrdineLista(int idAnScolar);
    // "grupe", the unit's simultaneous study groups of the year, and "simultan_disponibil".
    QCoro::Task<QJsonObject> catOrdineSimultanLista(int idAnScolar);
    QCoro::Task<QJsonObject> catOrdineLookups();
    // "header" and "profesori" of one catalogue.
    QCoro::Task<QJsonObject> catOrdineGet(int id);
    QCoro::Task<QJsonObject> catOrdinePropuneColoane(int id);
    QCoro::Task<QJsonObject> catOrdineAntetValori(int idAnScolar);
    QCoro::Task<void> catOrdineSaveHeader(QJsonObject header);
    // A column is written by its catalogue and its number.
    QCoro::Task<void> catOrdineSaveProfesor(QJsonObject coloana);
    QCoro::Task<void> catOrdineDelProfesor(int idColoana);
    QCoro::Task<QJsonObject> catOrdineSetBlocare(int id, bool blocat);
    // The level goes as given, null included.
    QCoro::Task<void> catOrdineSetNivel(int id, QJsonValue nivelStudiu);
    QCoro::Task<QJsonObject> catOrdineCreaza(int idAnScolar, int codClasaSiiir);
    QCoro::Task<QJsonObject> catOrdineBlocareToate(int idAnScolar, bool blocat);
    QCoro::Task<QJsonObject> catOrdineAuto(int idAnScolar);
    QCoro::Task<QJsonObject> catOrdineAntetUniformizeaza(int idAnScolar, QJsonObject valori);

private:
    QCoro::Task<void> _bibPostInOrdine(QString action, QJsonObject body, const QStringList &ordine);
};
