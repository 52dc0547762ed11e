#pragma once

#include "core/api/api_core.h"

#include <QJsonArray>
#include <QList>

#include <optional>

// The inspectorate administrator's operations: the inspectorate's accounts, the units'
// monthly support-allowance absence lists with their locks, and the allowance modules.
class ApiIsjAdmin : public virtual ApiCore
{
public:
    // The inspectorate's accounts ("utilizatori"), each as the server sent it.
    QCoro::Task<QList<QJsonObject>> isjAdminUtilizatori();
    // Creates ("id_users2" 0) or changes one account; the id the server gives back, 0 when
    // it is not a whole number. An empty "parola" keeps the password.
    QCoro::Task<int> isjAdminSalveaza(QJsonObject cont);

    // The months with lists, a month's units, and children: of one unit, or with `anexa2`
    // and no unit, the whole month for the annex.
    QCoro::Task<QJsonArray> isjAdminAjpisLuni();
    QCoro::Task<QJsonArray> isjAdminAjpisUnitati(int idAnull, int luna);
    QCoro::Task<QJsonArray> isjAdminAjpisElevi(int idAnull, int luna, int idUnitSc = -1, QString cod = {},
                                               bool anexa2 = false);
    // Locks or unlocks a month, or one unit of it; the number of rows changed.
    QCoro::Task<int> isjAdminAjpisBlocheaza(int idAnull, int luna, bool blocat, std::optional<int> idUnitSc = {});

    // The allowance modules: "ani", "module" and "randuri"; an entry saved or deleted.
    QCoro::Task<QJsonObject> isjAdminAlocLista();
    QCoro::Task<QJsonObject> isjAdminAlocSalveaza(QJsonObject intrare);
    QCoro::Task<QJsonObject> isjAdminAlocSterge(int id);

    // A school unit's orders of study documents: "comenzi", "promotii" and "tipuri"; the
    // server knows the unit from the account, so no call names it.
    QCoro::Task<QJsonObject> acteComenziLista();
    // Creates (id 0) or changes an order; the id the server gives back, 0 when not a number.
    QCoro::Task<int> acteComenziSalveaza(int id, int promotia, int tip, int numarul);
    QCoro::Task<QJsonObject> acteComenziSterge(int id);
    // The unit's "Blocat" (the order is sent), as a JSON boolean.
    QCoro::Task<QJsonObject> acteComenziBlocat(int id, bool blocat);

    // The county's orders ("comenzi") and whether the inspectorate may lock them ("blocare_isj").
    QCoro::Task<QJsonObject> isjAdminActeComenzi();
    // Locks or unlocks the orders; the number the server really changed.
    QCoro::Task<int> isjAdminActeComenziBlocheaza(QList<int> ids, bool blocatIsj);
};
