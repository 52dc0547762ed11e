#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The three tabs only the county's reply has: units with incomplete staff records, the
// private units left out, and the funder's sheet of every state unit.
namespace taburi_judet {

// A list of names starts unfolded only with 1 to 30 entries.
bool listaDeschisa(qsizetype intrari);
QStringList nume(const QJsonValue &lista);

struct GrupFinantator
{
    QString cod;
    QString eticheta;
    bool deschis = false;
    QStringList linii;
    QString titlu() const;
};
// CL, CJ and ME in this order, with their units in reply order; other groups are left out.
QList<GrupFinantator> grupuri(const QList<QJsonObject> &unitati);
// "unitate", "  ·  " and "subgrup" when not empty, "  ·  " and "mediu".
QString linieUnitate(const QJsonObject &unitate);

} // namespace taburi_judet
