#pragma once

#include "core/api/api_core.h"

// The inspectorate side of the data-collection works: the works of a year, their models,
// their lifecycle, their columns and value lists, the collected rows and the units' state.
// Envelope rows read through `_bibGet`/`_bibPost`; the two files through `_bibFisier`.
class ApiLucrari : public virtual ApiCore
{
public:
    // "lucrari" (the account's works of the year) and "total_unitati".
    QCoro::Task<QJsonObject> mruLucrari(int idAnScolar);
    // The works whose columns a new one may copy.
    QCoro::Task<QList<QJsonObject>> mruLucrariModele();
    // "id_lucrare" 0 creates; gives the work's id, 0 when the reply has none.
    QCoro::Task<int> mruLucrareSalveaza(QJsonObject lucrare);
    // `camp` is "vizibil" or "blocat"; sent as 1 or 0.
    QCoro::Task<> mruLucrareStare(int idLucrare, QString camp, bool valoare);
    QCoro::Task<> mruLucrareSterge(int idLucrare);
    // "randuri" and "unitati" written into the archive; waits up to `limiteFisiere.arhivare`.
    QCoro::Task<QJsonObject> mruLucrareArhiveaza(int idLucrare);
    // The archive's ZIP bytes.
    QCoro::Task<QByteArray> mruLucrareArhiva(int idLucrare);
    // The inspectorate view: "editabila", "motiv", "coloane".
    QCoro::Task<QJsonObject> mruLucrareStructura(int idLucrare);
    QCoro::Task<QJsonObject> mruLucrareStructuraSalveaza(int idLucrare, QJsonArray coloane);
    // "adaugate", "existau" and "structura".
    QCoro::Task<QJsonObject> mruLucrareListaAdauga(int idLucrare, int idBaza0, QStringList valori);
    // "coloane", "randuri", "total_randuri", "total_unitati", "limita".
    QCoro::Task<QJsonObject> mruLucrareDate(int idLucrare);
    // "unitati" and "lucrare".
    QCoro::Task<QJsonObject> mruLucrareUnitati(int idLucrare);
    // The workbook of every row sent for the work.
    QCoro::Task<QByteArray> mruLucrareXlsx(int idLucrare);
};
