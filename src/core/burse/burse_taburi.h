#pragma once

#include "core/burse/burse_logica.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The rules of the scholarships screen's read-only tabs without widgets: their filters and
// option lists, their summaries, the rows and names of their exports and the checks of the
// bytes a document request brings back.
namespace burse {

// ---- granted list

struct FiltreAcordate
{
    QString cautare;
    std::optional<int> tip;
    std::optional<QString> clasa;
};
QList<QJsonObject> burseFiltrate(const QList<QJsonObject> &randuri, const FiltreAcordate &filtre);
// One option per type id in the order the ids first occur, named after the last row of that id.
QList<AlegereTip> alegeriTipAcordate(const QList<QJsonObject> &randuri);
QString rezumatAcordate(int afisate, int incarcate, double totalFiltrat, double totalAn);
QString subtitluAcordat(const QJsonObject &rand);

// ---- catalogue absences

// A number read as a whole number, any fraction dropped; 0 when missing.
int intreg(const QJsonValue &valoare);
struct FiltreAbsente
{
    QString cautare;
    std::optional<QString> clasa;
    int minimNemotivate = 0;
    bool doarNemotivate = false;
};
QList<QJsonObject> absenteFiltrate(const QList<QJsonObject> &randuri, const FiltreAbsente &filtre);
struct TotaluriAbsente
{
    int total = 0;
    int motivate = 0;
    int nemotivate = 0;
};
TotaluriAbsente totaluriAbsente(const QJsonObject &totaluri);
QString rezumatAbsente(int afisate, const TotaluriAbsente &totaluri, QDate de, QDate pana);
// The minimum's options: "orice" (0) and the fixed counts.
QList<std::pair<QString, int>> optiuniMinimNemotivate();

// ---- personal data

// "prenumele1".."prenumele3", missing and blank ones left out, joined by one blank.
QString prenume(const QJsonObject &rand);
struct FiltreElevi
{
    QString nume;
    QString prenume;
    QString cnp;
    std::optional<QString> clasa;
};
QList<QJsonObject> eleviFiltrate(const QList<QJsonObject> &randuri, const FiltreElevi &filtre);
// The record dialog's title: "nume_complet", else surname and given names, else "Bursier".
QString titluFisa(const QJsonObject &elev);
// The month of a record line: its name for 1 to 12, else its number.
QString lunaFisa(const QJsonValue &luna);

// ---- payroll

struct FiltreStat
{
    QString cautare;
    std::optional<QString> clasa;
};
QList<QJsonObject> statFiltrat(const QList<QJsonObject> &randuri, const FiltreStat &filtre);
// Distinct non-empty values of a key, in plain character order.
QStringList valoriDistincte(const QList<QJsonObject> &randuri, const QString &cheie);
double totalReal(const QList<QJsonObject> &randuri, const QString &cheie);

// ---- exports

// The rows a document request carries: those keys of each row, copied as received (null
// when missing), in the given order.
QJsonArray randuriExport(const QList<QJsonObject> &randuri, const QStringList &chei);
// "absente": the absences' keys; "burse": the granted list's, with "nume" the display name.
QJsonArray randuriExportAbsente(const QList<QJsonObject> &randuri);
QJsonArray randuriExportBurse(const QList<QJsonObject> &randuri);
QJsonArray randuriExportStat(const QList<QJsonObject> &randuri);

QString extensie(const QString &format);
QString numeExportAbsente(int an, QDate de, QDate pana, const QString &format);
// "_luna" and the month only for a month 1 to 12.
QString numeExportBurse(int an, int luna, const QString &format);
QString numeExportLuna(const QString &prefix, int an, int luna, const QString &format);
QString numeExportVerificare(int an, const QString &format);
// The Treasury file's proposed name: the server's, made safe, else burse_YYYY_MM.xml.
QString numeXmlPropus(const QJsonValue &denumire, int an, int luna);
// The chosen path, with "." and the extension added unless it already ends so (any case).
QString cuExtensie(const QString &cale, const QString &ext);

// What a document request brought back, before anything is written or opened.
enum class FelDocument { Pdf, Xlsx, Xml };
FelDocument felFormat(const QString &format);
struct VerificareDocument
{
    bool gol = false;
    std::optional<QString> eroare;   // the server's "message", else a fixed text
    bool bun() const { return !gol && !eroare; }
};
VerificareDocument verificaDocument(const QByteArray &bytes, FelDocument fel);
inline constexpr char16_t kTextNuEDocument[] = u"Serverul nu a trimis documentul cerut.";

// ---- Treasury configuration

struct CampTrezorerie
{
    QString cheie;
    QString eticheta;
};
const QList<CampTrezorerie> &campuriTrezorerie();
inline constexpr int kMaxExplicatii = 45;

} // namespace burse
