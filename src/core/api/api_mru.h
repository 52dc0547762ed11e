#pragma once

#include "core/api/api_core.h"
#include "foundation/json_util.h"

#include <QList>

#include <optional>

// One figure of a template: the template's key, the sheet, the row and, narrowing it to one
// cell, a row sheet's column or a matrix sheet's category (from 1) and area (1 urban, 2 rural).
struct CelulaMacheta
{
    QString macheta;
    QString foaie;
    int rand = 0;
    std::optional<int> cat;
    std::optional<QString> col;
    std::optional<int> mediu;
};

// The keys of a cell's query: "col", "cat" and "mediu" only when given.
net::Query interogareCelula(const CelulaMacheta &celula);

// The inspectorate's HR service (mru): the county's templates, their drill-downs and
// downloads, and the HR reports with the workbook the server lays out from a table.
class ApiMru : public virtual ApiCore
{
public:
    // The inspectorate's school years ("ani"), each row as the server sent it.
    QCoro::Task<QList<QJsonObject>> mruAni();
    // The county's templates, computed by the server at every call.
    QCoro::Task<QJsonObject> mruRezultate(int idAnScolar);
    // One filled workbook ("fisier" = the template's key), or the zip of all with an empty key.
    QCoro::Task<QByteArray> mruDescarca(int idAnScolar, QString fisier);
    // The sources of one figure; "col", "cat" and "mediu" travel only when given.
    QCoro::Task<QJsonObject> mruCelulaDetaliu(int idAnScolar, CelulaMacheta celula);
    QCoro::Task<QJsonObject> mruT4Detaliu(int idAnScolar, int rand);

    // The HR reports: the catalogue, one report (the county framework plan comes from the
    // staff-allocation script), a teacher's chairs.
    QCoro::Task<QList<QJsonObject>> mruRapoarte();
    QCoro::Task<QJsonObject> mruRaport(int idAnScolar, QString cheie);
    QCoro::Task<QList<QJsonObject>> mruRaportDetaliu(int idAnScolar, QString cnp);
    // The workbook built by the server from "titlu", "subtitlu", "coloane" and "randuri".
    QCoro::Task<QByteArray> mruRaportXlsx(QJsonObject tabel);

    // The county's units of a year with their chairs, locks and verifications.
    QCoro::Task<QList<QJsonObject>> mruUnitati(int idAnScolar);
    // One flag ("blocat" or "verificat") of the units, sent as the integer 1 or 0.
    QCoro::Task<QJsonObject> mruBlocareSeteaza(int idAnScolar, QString camp, bool valoare, QList<int> unitati);
    // The year's row of the service (its signatories under "date", when it has one).
    QCoro::Task<QJsonObject> mruDateAn(int idAnScolar);
    QCoro::Task<> mruDateAnSalveaza(QJsonObject date);

    // The unit register: one unit with its counts and choice lists (0: only the lists), its
    // save (0 creates the unit and its school account), its validity with or without its
    // structures; flags travel as 1 or 0, bodies keep the order they are given in.
    QCoro::Task<QJsonObject> mruUnitateGet(int idUnitSc);
    QCoro::Task<QJsonObject> mruUnitateSalveaza(json::PerechiOrdonate corp);
    QCoro::Task<QJsonObject> mruUnitateValid(int idUnitSc, bool valid, bool structuri);
    // The unit's SIIIR structures with their four choice lists.
    QCoro::Task<QJsonObject> mruStructuri(int idUnitSc);
    QCoro::Task<> mruStructuraSalveaza(json::PerechiOrdonate corp);
    QCoro::Task<QJsonObject> mruStructuraValid(int idUnitSc, int isStructuri, bool valid);
    // The unit's school account ("user", absent without one) and the UAT list.
    QCoro::Task<QJsonObject> mruUserGet(int idUnitSc);
    QCoro::Task<> mruUserSalveaza(json::PerechiOrdonate corp);

private:
    QCoro::Task<QJsonObject> _mruPostOrdonat(QString action, json::PerechiOrdonate corp);
};
