#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The rules of the ministry templates view and its block tables: the number format, the
// block's rows, totals and heights, and which rows belong to which block.
namespace machete {

// Every figure's format: absent gives "", a value that reads as no number is returned as
// its text, a whole number without decimals, any other with two decimals and a comma.
QString nr(const QJsonValue &valoare);
// A number rounded to two decimals the way its fixed-point text reads (2.675 gives 2.67).
double rotunjit2(double x);
// A value that may come as a number or numeric text; 0 when it is neither.
double valoare(const QJsonValue &v);
// A value's text with tabs and line breaks made blanks, for one cell of a copied list.
QString celulaTsv(const QString &text);

// "rand" of a row or block read as an integer; 0 when it is not one.
int numar(const QJsonValue &v);

// A block table's rows.
double totalRand(const QJsonObject &rand);
int randuriCuDate(const QList<QJsonObject> &randuri);
double totalBloc(const QList<QJsonObject> &randuri);
// Every row with "cuZero" or for the totals card, else only the rows whose total is not 0.
QList<QJsonObject> randuriAfisate(const QList<QJsonObject> &randuri, bool cuZero, bool totaluri);
// The total shown for the totals card: of the last "final" row, else of the last row.
QJsonValue totalFinal(const QList<QJsonObject> &randuri);
// The height of the rows' area: 0.55 of the window clamped to 200..700, at most the rows.
int inaltimeZona(int inaltimeFereastra, int randuriAfisate);
inline constexpr int kInaltimeRand = 40;
// The shown text of one value cell ("urban"/"rural" at a category); a list that is short or
// missing gives an empty cell, a value formatted as exactly "0" shows as "·".
QString textValoare(const QJsonObject &rand, const QString &mediu, int indexCategorie);

// The rows of a matrix sheet that lie between the block's first and last row, inclusive.
QList<QJsonObject> randuriBloc(const QJsonArray &randuri, const QJsonObject &bloc);

// The block's header texts.
QString titluBloc(const QJsonObject &bloc);
QString subtitluBloc(const QList<QJsonObject> &randuri);
QString subtitluTotaluri(const QList<QJsonObject> &randuri);
QString etichetaCopiere(const QJsonObject &bloc);
QString locCopiere(const QJsonObject &bloc, const QString &foaie);

// The list of an object's key, as maps; a missing list, or non-map items, are left out.
QList<QJsonObject> mapuri(const QJsonValue &lista);

} // namespace machete
