#pragma once

#include "core/cantina/cantina_rand.h"
#include "core/cantina/zecimal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The suppliers', ingredients', stock entries' and recipes' rules without a window: the
// rows' texts, the forms' starting values from a reply, the kept lines, the totals and the
// saved bodies.
namespace cantina {

// ---- Suppliers

// The eleven text keys of a supplier, in the form's order.
const QStringList &cheiFurnizor();
// "PF" for a person; any other value, or none, is a company ("PJ").
QString tipFurnizor(const QJsonObject &furnizor);
// "CUI …[ · reg. com.]" for a company, "CNP …" for a person ("—" for a missing code).
QString subtitluFurnizor(const QJsonObject &furnizor);
// The picker's shorter line: "CUI …" or "CNP …".
QString subtitluFurnizorPicker(const QJsonObject &furnizor);
QString textStergereFurnizor(const QJsonObject &furnizor);
// The form's texts from a record: each key's value as text (a number as its text).
QHash<QString, QString> campuriFurnizor(const QJsonObject &furnizor);
// "id_furnizor" when the record had one, "tip", then the eleven keys trimmed, whatever the kind.
QJsonObject corpFurnizor(const QString &tip, const QJsonObject &inregistrare, const QHash<QString, QString> &campuri);

// ---- Ingredients

// An ingredient's row, each key read once (a list of thousands reads them at every reply): the
// title "name (unit)", the subtitle "Stoc: 12.500 kg · preț ref. 4.50 lei/kg" ("UM" after the
// price without a unit), or the picker's "Stoc 12.500 · preț 4.50" when `picker`, whether the
// stock is below 0, and its "id_ingredient".
struct RandIngredient : RandCuId
{
    bool stocNegativ = false;
};
RandIngredient randIngredient(const QJsonObject &ingredient, bool picker = false);
// "id_ingredient" of an existing one, the trimmed name and unit, the price read, and the
// initial stock only for a new ingredient.
QJsonObject corpIngredient(const QJsonObject &inregistrare, const QString &denumire, const QString &um,
                           const QString &pret, const QString &stocInitial);

// A line's button: "name (unit)", or "Alege ingredient" before one is chosen.
QString etichetaIngredient(const QString &denumire, const QString &um);

// ---- Stock entries

struct _LinieIntrare
{
    std::optional<int> idIngredient;
    QString denumire;
    QString um;
    QString cantitate;
    QString pretUnitar;
};

struct IntrareForm
{
    QString data;
    std::optional<int> idFurnizor;
    QString furnizorNume;
    QString document;
    QList<_LinieIntrare> linii;
};

// The form of an existing entry from "cantina_intrare_get": a missing date is today's, the
// supplier's name "furnizor_nume" else "furnizor"; one blank line when the reply has none.
IntrareForm intrareDinRaspuns(const QJsonObject &raspuns, const QString &azi);
// The ingredient chosen for a line; its reference price fills only an empty price.
void alegeIngredient(_LinieIntrare &linie, const QJsonObject &ingredient);

// Σ quantity × price over every line, those without an ingredient too.
Zecimal _total(const QList<_LinieIntrare> &linii);
// The lines with an ingredient and a quantity above 0.
QList<_LinieIntrare> liniiPastrate(const QList<_LinieIntrare> &linii);
// The saved body; nothing when no line is kept.
std::optional<QJsonObject> corpIntrare(std::optional<int> idIntrare, const IntrareForm &form);
// "2026-03-02 · 10.00 RON".
QString titluIntrare(const QJsonObject &intrare);
// The supplier ("—" when missing), then " · " and the document when there is one.
QString subtitluIntrare(const QJsonObject &intrare);
// An entry's row: the two texts above and its "id_intrare".
RandCuId randIntrare(const QJsonObject &intrare);

// ---- Recipes

struct _LinieReteta
{
    std::optional<int> idIngredient;
    QString denumire;
    QString um;
    QString cantitate;
};

struct RetetaForm
{
    QString denumire;
    QString portiiBaza = QStringLiteral("1");
    QString observatii;
    Zecimal costTotal;
    Zecimal costPortie;
    QList<_LinieReteta> linii;
};

RetetaForm retetaDinRaspuns(const QJsonObject &raspuns);
void alegeIngredient(_LinieReteta &linie, const QJsonObject &ingredient);
// The trimmed text as a whole number, else `altfel` (12,5 and an empty field are not whole).
int intregSau(const QString &text, int altfel);
// The saved body; the lines with an ingredient and a quantity above 0 (possibly none).
QJsonObject corpReteta(std::optional<int> idReteta, const QString &denumire, const QString &portiiBaza,
                       const QString &observatii, const QList<_LinieReteta> &linii);
// A recipe's row: "Supă (10 porții)", "Cost/porție: 3.25 RON · total 32.50" and its "id_reteta".
RandCuId randReteta(const QJsonObject &reteta);
// "Food cost: 3.25 RON/porție · total 32.50 RON".
QString linieFoodCost(const Zecimal &costPortie, const Zecimal &costTotal);
// "Producție: 20 porții, cost 65.00 RON. Stoc consumat."
QString mesajProductie(const QJsonObject &raspuns);

} // namespace cantina
