#pragma once

// What the generated-catalogue screens decide without a window: how the stored PDF's status
// reads, the outcome of an A4 + A3 generation, the A3 address and the saved names, and for a
// simultaneous group its preconditions, its order of calls and the lines of its card.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cataloage {

enum class Culoare { Rosu, Portocaliu, Verde };

// The status reply: yes only for the JSON value true; absent after a failed check.
struct StarePdf
{
    std::optional<bool> exista;
    std::optional<QString> url;
    std::optional<QString> data;
    std::optional<bool> necesitaActualizare;
};
StarePdf citesteStare(const QJsonObject &raspuns);

struct LiniaStare
{
    QString pictograma;
    QString text;
    Culoare culoare;
};
std::optional<LiniaStare> liniaStare(const StarePdf &stare);
// Asks before regenerating only a PDF that exists and is up to date.
bool cereConfirmare(const StarePdf &stare);

struct Mesaj
{
    QString text;
    Culoare culoare;
};
Mesaj mesajGenerare(bool a4, bool a3);

// The A3 file sits beside the A4 one: a final ".pdf" becomes "_bis.pdf".
QString urlA3(const QString &urlA4);
// "Catalog_" + the class name with every character but ASCII letters, digits, "_" and "-"
// turned into "_" (+ "_bis" for A3) + ".pdf".
QString numeFisierCatalog(const QString &clasa, bool a3);
// dd.MM.yyyy HH:mm, or the text unchanged when it does not parse.
QString formatData(const QString &text);

// ---- simultaneous groups
QList<QJsonObject> claseGrupa(const QJsonObject &grupa);
// The refusal before anything is sent, or nothing when the group can be generated.
std::optional<Mesaj> refuzGrupa(const QJsonObject &grupa);

// One server call of a group's run, in order: each class A4 then A3, then the combined A4
// then A3 (only when every class succeeded).
struct PasGenerare
{
    bool comun = false;
    QString idClasa;           // a class's call
    QStringList idClase;       // the combined call
    std::optional<QString> format;
    QString progres;
};
QList<PasGenerare> pasiClase(const QJsonObject &grupa);
QList<PasGenerare> pasiComun(const QJsonObject &grupa);
Mesaj mesajComun(bool a4, bool a3);

QString subtitluGrupa(const QJsonObject &grupa);
QString liniaClasei(const QJsonObject &clasa);
std::optional<QString> liniaComun(const QJsonObject &grupa);
QString numeFisierSimultan(const QJsonObject &grupa, bool a3);
QString textButonGenerare(const QJsonObject &grupa);

} // namespace cataloage
