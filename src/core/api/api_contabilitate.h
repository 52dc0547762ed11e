#pragma once

#include "core/api/api_core.h"

// The inspectorate's accounting service: the register of the units' funded projects (units,
// projects, contracts, nomenclatures), its changes by record kind, and the financial
// situations the units send, with the workbook the server builds of one.
// The register as the server sent it: "unitati", "unitati_de_ales", "coordonatori",
// "nomenclatoare"; and the nomenclatures' keys in the order the server wrote them, which
// QJsonObject loses (it sorts its keys).
struct RegistruProiecte
{
    QJsonObject date;
    QStringList ordineNomenclatoare;
};

class ApiContabilitate : public virtual ApiCore
{
public:
    QCoro::Task<RegistruProiecte> contabilitateProiecte();
    // `tip` is "unitate", "proiect", "contract" or "nomenclator"; the record's id as the
    // server gives it, 0 when its text form is not a whole number.
    QCoro::Task<int> contabilitateProiecteSalveaza(QString tip, QJsonObject inregistrare);
    QCoro::Task<> contabilitateProiecteSterge(QString tip, QJsonObject cheie);
    // "trimestre", "luni", "ani_executii".
    QCoro::Task<QJsonObject> contabilitateProiectePerioade();
    // `filtru`: "tip" and the period's keys, added to the query as they are.
    QCoro::Task<QJsonObject> contabilitateProiecteSituatie(net::Query filtru);
    // A 200 reply is the workbook, unless it is the server's refusal.
    QCoro::Task<QByteArray> contabilitateProiecteSituatieXlsx(net::Query filtru);
};
