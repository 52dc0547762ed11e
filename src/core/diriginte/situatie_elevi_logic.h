#pragma once

// The records of the observations report, read once from the server's reply and never
// changed. A list key holding something other than a list, or a pupil or observation that
// is not an object, throws AppError; missing keys read as empty.
//
// Below them, the counting behind the report: the periods offered, the columns (one per
// discipline, or per teacher where an observation has none) and one row per pupil under a
// filter. Pure functions of their arguments: the moment is passed in, and every call
// returns new rows and counters.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct SituatieEleviPdfOptiuni
{
    QDate de;             // first day of the period
    QDate panaLa;         // last day of the period
    QString prezentataIn; // the council it is presented to; empty for none
    bool negative = true;
    bool pozitive = true;
    bool mesaje = true; // every type other than "negativ" and "pozitiv"
    std::optional<QString> coloana = std::nullopt; // `ObsSituatie::coloana()`; none for every column
    int minimNegative = 0;         // 0: every pupil with observations
    bool sortareNegative = true;
    bool detaliere = true;         // the detail per pupil and day
    bool paginaNouaPeElev = false; // in the detail, each pupil on a page of his own
};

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

    // The discipline, or "Prof. " and the teacher when there is none.
    QString coloana() const;
    // "Discipline · Teacher", or the teacher alone.
    QString autor() const;
};

struct SituatieDate
{
    QList<ObsElev> elevi;
    QList<ObsSituatie> observatii;
    QList<ModulPerioada> module; // only the complete ones

    // `json`: the reply's "data".
    static SituatieDate fromJson(const QJsonObject &json);
};

// One report period; both bounds are days that belong to it, and a missing bound does not
// limit it.
class Perioada
{
public:
    Perioada(QString cheie, QString eticheta, std::optional<QDate> start, std::optional<QDate> stop);

    // "saptamana", "luna", "modul" and the module's number, or "an".
    const QString &cheie() const { return m_cheie; }
    const QString &eticheta() const { return m_eticheta; }
    const std::optional<QDate> &start() const { return m_start; }
    const std::optional<QDate> &stop() const { return m_stop; }

    // By calendar day: the time of day never counts. An undated observation belongs only
    // to a period without bounds.
    bool contine(const std::optional<QDateTime> &data) const;

private:
    QString m_cheie;
    QString m_eticheta;
    std::optional<QDate> m_start;
    std::optional<QDate> m_stop;
};

struct Numarare
{
    int pozitive = 0;
    int negative = 0;
    int mesaje = 0; // every type other than "pozitiv" and "negativ"

    void adauga(const ObsSituatie &obs);
    int total() const { return pozitive + negative + mesaje; }
};

struct FiltruSituatie
{
    Perioada perioada;
    QString tip = QStringLiteral("toate"); // or "pozitiv", "negativ", "mesaj"
    std::optional<QString> coloana = std::nullopt; // none: every column
    int minimNegative = 0;        // within the period and the column, whatever `tip`
    bool sortareNegative = false; // most negatives first; else the data's order
};

struct RandSituatie
{
    ObsElev elev;
    Numarare total;
    // Per column, in the order the columns were first met.
    QList<std::pair<QString, Numarare>> peColoane;
    QList<ObsSituatie> observatii; // newest first; undated ones last
    int negative = 0;              // in the period and the column, whatever the filter's type

    // Zero counters for a column the pupil has nothing in.
    Numarare peColoana(const QString &coloana) const;
};

// This week and this month (both ending on the day of `acum`), one period per module, then
// the whole year.
QList<Perioada> perioadeSituatie(const QList<ModulPerioada> &module, const QDateTime &acum);
// The distinct columns of the observations in `perioada` (of all of them when none), in
// Romanian order.
QStringList coloaneSituatie(const SituatieDate &date, const std::optional<Perioada> &perioada);
// One row per pupil that passes the filter.
QList<RandSituatie> agregaSituatie(const SituatieDate &date, const FiltruSituatie &filtru);
