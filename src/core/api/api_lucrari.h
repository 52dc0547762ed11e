#pragma once

#include "core/api/api_core.h"

// The inspectorate side of the data-collection works: the works of a year, their models,
// their lifecycle, their columns and value lists, the collected rows and the units' state.
// Envelope rows read through `_bibGet`/`_bibPost`; the two files through `_bibFisier`.
// The school side (a unit filling a work) reads its replies itself: the default status
// rule, the reply's "data", and an explicit refusal ("success" false) as a failure.
class ApiLucrari : public virtual ApiCore
{
public:
    // The works opened to the signed-in unit in the year, as maps.
    QCoro::Task<QList<QJsonObject>> getLucrari(int idAnScolar);
    // The schools' view ("D", "G", "T" with the position); empty when the reply has no "data".
    QCoro::Task<QJsonObject> getLucrareStructura(int idLucrare);
    // A value list's texts, each item's "lista" as text, trimmed, in the server's order.
    QCoro::Task<QStringList> getListele(int idBaza0);
    // The unit's rows as the server sent them ("d" keys untouched).
    QCoro::Task<QList<QJsonObject>> getLucrareDate(int idLucrare, int idUnitate);
    // The unit's whole table; every status below 600 is read as an envelope.
    QCoro::Task<> saveLucrareDate(int idLucrare, int idUnitate, QList<QJsonObject> rows);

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

protected:
    // A school read: the reply's own refusal is a failure with its message, never an empty
    // list that would look like a work without rows.
    static const net::HttpReply &_refuzScoalaLucrari(const net::HttpReply &reply);
};
