#pragma once

// The records of the observations report, read once from the server's reply and never
// changed. A list key holding something other than a list, or a pupil or observation that
// is not an object, throws AppError; missing keys read as empty.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

struct ModulPerioada
{
    int nr = 0;
    QDate start;
    QDate stop;
};

struct ObsElev
{
    QString cnp;
    QString nume;
    QString clasa;
    bool activ = true; // false: the pupil has left the class

    static ObsElev fromJson(const QJsonObject &json);
};

struct ObsSituatie
{
    QString cnpDestinatar;
    QString tip; // "pozitiv", "negativ" or "mesaj"
    QString emoji;
    QString categorie;
    QString mesaj;
    QString profesor;
    QString disciplina;
    std::optional<QDateTime> data;

    static ObsSituatie fromJson(const QJsonObject &json);
};

struct SituatieDate
{
    QList<ObsElev> elevi;
    QList<ObsSituatie> observatii;
    QList<ModulPerioada> module; // only the complete ones

    // `json`: the reply's "data".
    static SituatieDate fromJson(const QJsonObject &json);
};
