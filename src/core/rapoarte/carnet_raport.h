#pragma once

#include "core/model_randuri_json.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct CarnetMediiPdf
{
    struct Elev
    {
        QString nume;
        QStringList medii;   // one text for each of `discipline`
        QString mediaGenerala;
        QString cnp;
    };
    QString clasa;
    QString anScolar;
    QStringList discipline;   // the headings of the named disciplines, in column order
    QList<Elev> elevi;
};
struct CarnetSumarPdf
{
    struct Elev
    {
        QString nume;
        int nrDiscipline = 0;
        int note = 0;
        int abs = 0;
        int mot = 0;
        int nem = 0;
        int corigente = 0;
        QString mediaGenerala;
        QString cnp;
    };
    QString clasa;
    QString anScolar;
    QList<Elev> elevi;
};

// The record-book report of a class without its window: reading the catalogue's rows, the
// per-pupil summary, the periods, the detail filters and the documents' input.
namespace carnet_raport {

// The row's day from the first 10 characters of "data" (yyyy-MM-dd); none otherwise.
std::optional<QDate> parseData(const QJsonObject &rand);
// An absence row is excused only when "motivat" is the boolean true; 1, "1" and the rest are not.
bool motivata(const QJsonObject &rand);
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

// The averages document of the summary's pupils: the named disciplines only (trimmed),
// each value as `fmtMedie` writes it.
CarnetMediiPdf mediiPdf(const QList<ElevSumar> &sumar, const QHash<QString, QJsonObject> &elevi,
                        const QMap<int, QString> &discipline, const QString &clasa, const QString &anScolar);
// The summary document: the counts of `sumar` and each pupil's general average.
CarnetSumarPdf sumarPdf(const QList<ElevSumar> &sumar, const QHash<QString, QJsonObject> &elevi,
                        const QString &clasa, const QString &anScolar);

// Every character other than an ASCII letter, digit, "_" or "-" becomes "_", one for one.
QString parteNume(const QString &text);
// The class name without a leading "Clasa " (any case of its first letter).
QString clasaFaraPrefix(const QString &denumire);

// The detail table: one row a filtered row, in the server's order. A new selection resets
// the model; nothing here reads every row to size a column.
class CarnetDetaliuModel final : public ModelRanduriJson
{
    Q_OBJECT
public:
    enum Column { Clasa, Elev, Cnp, Disciplina, Tip, Nota, Data, Motivat, Profesor, CnpProfesor, NB_COLUMNS };

    explicit CarnetDetaliuModel(QObject *parent = nullptr) : ModelRanduriJson(parent) {}

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QJsonObject> m_randuri;
};

} // namespace carnet_raport
