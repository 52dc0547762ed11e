#pragma once

#include "foundation/json_ordonat.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Chapter III of the supplement: the descriptors of each level per competence. The client
// never changes its shape; reading is lenient.
struct GrilaCap3
{
    struct Rand
    {
        QString nivel;
        QStringList celule;
    };
    QString titlu;
    QStringList coloane; // the first heads the level column
    QList<Rand> randuri;

    static GrilaCap3 citeste(const QJsonObject &grila);
    // Every text trimmed; line breaks inside a text stay. Keys go out as the server reads
    // them: titlu, coloane, randuri; in a row nivel, celule.
    JsonOrdonat json() const;
    // The label of cell i of a row: the heading of the competence above it, or "Descriptor n".
    QString etichetaCelula(int i) const;
};
