#pragma once

#include "foundation/api_errors.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

// The official statistical forms of a school year, their chapters and the sources that
// feed them. The server counts; the client asks by data key, shows and exports.
namespace statistici {

enum class _Sursa { catalogCorigente, import400, bacDiplome, manual };

struct InfoSursa
{
    QColor culoare;
    QString legenda; // the legend's and the chips' text
    QString indiciu; // the hint of a chapter without a table
};
const InfoSursa &infoSursa(_Sursa sursa);
// In the legend's order.
QList<_Sursa> toateSursele();

// The five kinds of chapter table; `Niciunul` for a chapter filled in by hand.
enum class TipTabel { Niciunul, Cap1, BacCap5, BacDim, VarsteNivel, Dim };

struct _Cap
{
    QString cod;
    QString titlu;
    QList<_Sursa> surse;
    QString descriere;
    QString raport; // "sc42_cap1", "sc22_cap1"
    QString dim;
    QString bacCap5;
    QString bacDim;
    QString varste;
};

struct _Form
{
    QString cod;
    QString nivel;
    QString moment; // "începutul anului" or "sfârșitul anului"
    QString isced;
    QList<_Cap> capitole;

    // The tab's label: the code over the first word of the ISCED label.
    QString eticheta() const;
};

// Sc.4.2, Sc.4.1, Sc.2.2, Sc.2.1, in the order of the tabs.
const QList<_Form> &formulare();

// "liceal" or "primargimn".
QString codNivel(const _Form &form);
// "inceput" or "sfarsit".
QString _momentForm(const _Form &form);
// The first rule that holds, in the chapter card's order.
TipTabel tipTabel(const _Cap &cap);
// The table's data key; empty for a chapter without a table.
QString cheieDate(const _Form &form, const _Cap &cap);

// A count: a JSON number truncated toward zero; a missing key, null or any other value reads 0.
int _v(const QJsonObject &obj, QStringView key);


} // namespace statistici
