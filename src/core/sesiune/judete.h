#pragma once

#include <QList>
#include <QString>

// The counties of the service with their codes and ids, plus two tenants that are not
// counties ("dd" for demonstrations and tests, "ss" for sports schools), in code order.
struct Judet
{
    QString cod;
    QString denumire;
    int id = 0;
};

const QList<Judet> &judete();
// The name of the row whose code is exactly `cod`; the code in capitals when none is.
QString judetDenumire(const QString &cod);
