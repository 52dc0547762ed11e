#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace platform {
class BackgroundWorker;
}

// One data row of the "Ore" sheet: a teaching load.
struct AscLectie
{
    QStringList profesori;
    QString disciplina;
    int ore = 1;
    QString saptamana = QStringLiteral("toate");
};

// One class in one timetable cell, with the kind of teaching the cell stands for:
// "simplu", "grupe", "comun", "ambiguu" or "fara_sarcina".
struct AscCelula
{
    QString clasa;
    QString ziua;
    int ora = 0;
    QString disciplina;
    QString tip;
    QStringList profesori;
    QMap<QString, int> oreCandidat;   // "ambiguu" only: the candidates' weekly hours
    QStringList claseComune;          // every class of the cell when it names two or more
    QString saptamana = QStringLiteral("toate");

    QString cheie() const;            // class|day|hour|discipline
    QJsonObject toJson() const;
};

struct AscOrar
{
    QStringList clase;
    QStringList profesori;
    QList<AscCelula> celule;
    QStringList avertismente;   // the summary line first

    // One {"clasa", "profesor", "disciplina"} per distinct triple the cells name.
    QList<QJsonObject> tripleteUnice() const;
};

// Reads the workbook aSc Timetables exports. Every failure is an `AppError` whose message
// the import shows as it is.
class AscImportService
{
public:
    static AscOrar parse(const QByteArray &bytes);
    // `parse` on the screen's worker; when the worker goes (the screen closed) the task fails
    // and the caller, which checks its screen first, drops it.
    static QCoro::Task<AscOrar> parseInIsolate(platform::BackgroundWorker &worker, QByteArray bytes);

    // The rules the reader is made of, open to the tests.
    static QString norm(const QString &text);
    static QString fixClasa(const QString &text);
    static QString saptamanaDin(const QString &ciclu);
    static QString foaieCatreDisciplina(const QString &foaie, const QStringList &discipline);
    static int nivelDin(const QString &clasa);
};
