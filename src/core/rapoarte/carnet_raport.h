#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The record-book report of a class without its window: reading the catalogue's rows, the
// per-pupil summary, the periods, the detail filters and the documents' input.
namespace carnet_raport {

// The row's day from the first 10 characters of "data" (yyyy-MM-dd); none otherwise.
std::optional<QDate> parseData(const QJsonObject &rand);
// dd.MM.yyyy, or the raw "data" text when it is not a date.
QString fmtData(const QJsonObject &rand);
// "prof_nume" and "prof_prenume", trimmed, the non-empty ones joined by one blank.
QString profNume(const QJsonObject &rand);
// none: empty; 0: "0"; another number with two decimals and a comma; a text as sent.
QString fmtMedie(const QJsonValue &valoare);

struct ElevSumar
{
    QString cnp;
    QString nume;
    QString clasa;
    int nrDiscipline = 0;
    int note = 0;
    int abs = 0;
    int mot = 0;
    int nem = 0;
    int corigente = 0;
};
// One entry per CNP of the rows, sorted by name; the failing rule rounds the mean half up.
QList<ElevSumar> studentSummary(const QList<QJsonObject> &randuri);

struct Modul
{
    int nr = 0;
    QDate start;
    QDate stop;
};
// The module list of a reply; an entry whose number or dates do not parse is skipped.
QList<Modul> module(const QList<QJsonObject> &intrari);
// The bounds of a period key ("luna_trecuta", "luna_aceasta", "modulN"); none for a key
// that cannot be computed (a module not loaded, "alta").
std::optional<std::pair<QDate, QDate>> perioada(const QString &cheie, const QList<Modul> &module, QDate azi);
// The key kept after the modules were replaced: a module key without its module falls back.
QString cheieDupaModule(const QString &cheie, const QList<Modul> &module);

struct Filtre
{
    QString nume;
    QString cnp;
    QString profesor;
    QString absMin;
    QString absMax;
    std::optional<QString> materie;
    std::optional<QDate> dataDe;
    std::optional<QDate> dataPana;
    QString tip = QStringLiteral("toate");
};
QMap<QString, int> absPerCnp(const QList<QJsonObject> &randuri);
QList<QJsonObject> filtered(const QList<QJsonObject> &randuri, const Filtre &f);
QStringList materiiDistinct(const QList<QJsonObject> &randuri);

// The record book's input of one pupil: groups by discipline, sorted by name.
QJsonArray grupeCarnet(const QList<QJsonObject> &randuri, const QString &cnp);
// The workbook "Note și absențe" of the given rows, with typed cells.
QByteArray exportExcel(const QList<QJsonObject> &randuri);

// Every character other than an ASCII letter, digit, "_" or "-" becomes "_", one for one.
QString parteNume(const QString &text);
// The class name without a leading "Clasa " (any case of its first letter).
QString clasaFaraPrefix(const QString &denumire);

} // namespace carnet_raport
