#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// What the BAC diplomas list reads of a record, and its local filters.
namespace overprint {

bool promovat(const QJsonObject &diploma);  // "status_final" is "promovat", any case
bool eliberat(const QJsonObject &diploma);  // a registration number that is not blank
bool cnpValid(const QJsonObject &diploma);  // exactly 13 characters and a valid CNP

struct FiltruDiplome
{
    QString cautare;   // matched as typed, lower-cased, against names and CNP
    int promovare = 0; // 0 all, 1 promoted, 2 not promoted
    int eliberare = 0; // 0 all, 1 issued, 2 not issued

    bool pastreaza(const QJsonObject &diploma) const;
    QList<QJsonObject> aplica(const QList<QJsonObject> &diplome) const;
};

} // namespace overprint
