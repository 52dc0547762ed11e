#pragma once

// What the two matriculation registers share and where they differ: the study year of a
// class name, the yearly situation rows (built from the archive, stored as JSON), the
// list's filters, the editor's changed fields, the diploma ledger and the file names.

#include "core/api/api_registru_matricol.h"
#include "models/transcript_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One row of a yearly situation: "disc", the class-year keys and "dif", all texts.
using RandSituatieAnuala = QMap<QString, QString>;

// -1 when the class belongs to no study year of the register.
int nivelClasaGimnazial(const QString &clasa);
int nivelClasaLiceal(const QString &clasa);
// "Pregătitoare", "Clasa I", "a II-a" … "a XIII-a"; any other number as its digits.
QString etichetaAnStudiu(int an);

QList<RandSituatieAnuala> construiesteRanduriMediiGimnazial(const QJsonObject &procesat);
QList<RandSituatieAnuala> construiesteRanduriMediiLiceal(const QJsonObject &procesat);

struct NivelRegistru
{
    bool liceal = false;
    NivelFM nivelFm;
    QStringList chei; // class-year keys of a row, ascending
    int primulAn = 0;
    int ultimulAn = 8;
    int (*nivelClasa)(const QString &) = nullptr;
    QList<RandSituatieAnuala> (*construiesteRanduri)(const QJsonObject &) = nullptr;

    // The register's operations (Part of the api mixin), one per twin.
    QCoro::Task<QList<int>> (ApiRegistruMatricol::*ani)() = nullptr;
    QCoro::Task<QList<QJsonObject>> (ApiRegistruMatricol::*lista)(std::optional<int>, std::optional<QString>) = nullptr;
    QCoro::Task<QJsonObject> (ApiRegistruMatricol::*get)(int) = nullptr;
    QCoro::Task<> (ApiRegistruMatricol::*save)(QJsonObject) = nullptr;
    QCoro::Task<> (ApiRegistruMatricol::*sterge)(int) = nullptr;
    QCoro::Task<int> (ApiRegistruMatricol::*blocheaza)(QList<int>, bool) = nullptr;
    QCoro::Task<QJsonObject> (ApiRegistruMatricol::*refresh)() = nullptr;
    QCoro::Task<bool> (ApiRegistruMatricol::*noteAuto)(int, QString) = nullptr;
    QCoro::Task<QJsonObject> (ApiRegistruMatricol::*importBorderou)(int, QString) = nullptr;

    static const NivelRegistru &pentruGimnazial();
    static const NivelRegistru &pentruLiceal();
};

// The rows of a raw archive record: processed, built, conduct and general average
// completed. Empty when the archive yields no discipline. Throws AppError on a malformed
// record.
QList<RandSituatieAnuala> randuriDinBrute(const QJsonObject &brut, const NivelRegistru &nivel);

// The stored text of rows: blanks trimmed, empty rows dropped, compact JSON with the keys
// in their order ("disc", the class years, "dif"); empty text when nothing is left.
QString sitJson(const QList<RandSituatieAnuala> &randuri, const QStringList &chei);

// Why a mark or number cell's text is a figure mistyped: a word mixing digits with letters
// ("1O", "9,5x"); empty for every other text, the archive's words included.
QString motivCifraGresita(const QString &text);

// The first class-year value that is a figure mistyped, in table order: its row, its key and
// "<discipline>, clasa <heading>: <why>" (`antete` head the keys, in their order).
struct GresealaSituatie
{
    int rand = -1;
    QString cheie;
    QString mesaj;
};
std::optional<GresealaSituatie> primaGresealaSituatie(const QList<RandSituatieAnuala> &randuri,
                                                      const QStringList &chei, const QStringList &antete);
// Why an entry field's text is a figure mistyped, for the exams' marks and averages, the
// digital points, the page and the generation's year; empty for every other field.
QString motivCampRegistru(const QString &cheie, const QString &text);

struct SituatieCitita
{
    QList<RandSituatieAnuala> randuri;
    bool completa = true; // false: the text could not be read whole; the rows read so far
};
SituatieCitita citesteSituatie(const QString &text, const QStringList &chei);

// Entry readings of the list.
int idIntrare(const QJsonObject &e);
bool intrareBlocata(const QJsonObject &e);
// The same, of the "id" and "blocat" values (undefined when missing).
int idIntrare(const QJsonValue &id);
bool intrareBlocata(const QJsonValue &blocat);
QString textIntrare(const QJsonObject &e, const QString &cheie);

struct FiltreRegistru
{
    std::optional<QString> clasa;
    std::optional<int> anStudiu;
    std::optional<QString> status;
};
QList<QJsonObject> listaFiltrata(const QList<QJsonObject> &intrari, const FiltreRegistru &filtre,
                                 const NivelRegistru &nivel);
// The distinct study years of the entries' classes (none of -1), ascending.
QList<int> aniStudiuPrezenti(const QList<QJsonObject> &intrari, const NivelRegistru &nivel);
// The distinct non-empty classes in the order of their first occurrence.
QStringList clasePrezente(const QList<QJsonObject> &intrari);

// The editor's record to send: "id", then each field whose text differs from its text at
// load (as typed), then "note_anuale_json" when the rows' text changed.
QJsonObject campuriSchimbate(int id, const QList<std::pair<QString, QString>> &campuriActuale,
                             const QMap<QString, QString> &campuriIncarcate, const QString &sitActual,
                             const QString &sitIncarcat);

// The volume's print order: "nume", then "prenume", by character code and case (stable).
void sorteazaPentruVolum(QList<QJsonObject> &intrari);
// The volume's header from a raw archive record.
QMap<QString, QString> antetVolum(const QJsonObject &brut);

// The diploma ledger template ("Borderou": CNP, name, three empty columns to fill).
QByteArray borderouXlsx(const QList<QJsonObject> &intrari);

QString numeFisierBorderou(const NivelRegistru &nivel, std::optional<int> generatie);
QString numeFisierVolum(const NivelRegistru &nivel, std::optional<int> generatie, const QDateTime &moment);
// The bulk register: "Registru_matricol_" + scope word + "_yyyyMMdd_HHmm.pdf".
QString cuvantDomeniu(const std::optional<QString> &clasa, const QString &cautare);
QString numeFisierRegistruMatricol(const std::optional<QString> &clasa, const QString &cautare,
                                   const QDateTime &moment);
