#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The two drill-downs of a template figure: the TOTAL 4 check of a row (units' template
// figure against the allocation recalculated now) and the sources of a cell.
namespace detalii {

// Differences up to 0.005 norms are roundings, not differences.
inline constexpr double kToleranta = 0.005;
bool difera(double macheta, double incadrare);
// A unit or a chair whose "macheta" and "incadrare" differ beyond the tolerance.
bool diferaT4(const QJsonObject &elem);
// A unit that differs although each of its chairs matches: the difference is only roundings.
bool doarRotunjiri(const QJsonObject &unitate);
// The difference's text: "+" for a rise, the sign of a fall, "" when within the tolerance.
QString textDiferenta(double macheta, double incadrare);

struct SumeT4
{
    double macheta = 0;
    double incadrare = 0;
};
SumeT4 sumeT4(const QList<QJsonObject> &unitati);
int unitatiCuDiferente(const QList<QJsonObject> &unitati);

// One category's sums over all units; the label read last wins.
struct CategorieT4
{
    int cat = 0;
    QString eticheta;
    SumeT4 sume;
};
QList<CategorieT4> categoriiT4(const QList<QJsonObject> &unitati);

// The listed units: those with differences when asked, and whose name holds the search
// (case ignored, diacritics kept).
QList<QJsonObject> filtreazaT4(const QList<QJsonObject> &unitati, bool doarDiferente, const QString &cautare);
QString tsvT4(const QList<QJsonObject> &listate);

// Cell sources: a unit listed for a search by its name or by one of its people's.
bool potrivireSursa(const QJsonObject &unitate, const QString &cautare);
// A person's row tinted for an active search.
bool numePotrivit(const QJsonObject &rand, const QString &cautare);
// The unit's line starts expanded when it is the only one, or is listed only for a person.
bool deschisLaStart(const QJsonObject &unitate, const QString &cautare, bool singura);
int randuriTotale(const QList<QJsonObject> &unitati);
// A person's cell: the format for numeric columns, else the value's text.
QString celulaSursa(const QJsonObject &rand, const QJsonObject &coloana);
QString tsvSursa(const QList<QJsonObject> &listate, const QList<QJsonObject> &coloane);

} // namespace detalii
