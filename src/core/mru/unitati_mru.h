#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The units section's rules, without widgets: the folded search, the units each panel lists,
// the bulk question, the signatories' row and the printout's name.
namespace unitati_mru {

// Lower case with "ăâîșşțţ" folded to "aaisstt" (cedilla and comma forms alike).
QString fara(const QString &text);
// The rows whose folded "unitate" + " " + "siiir" holds every word of the query, in order;
// a query of blanks keeps every row.
QList<QJsonObject> cauta(const QList<QJsonObject> &unitati, const QString &query);
// Each unit's folded "unitate" + " " + "siiir", made once per read: a keystroke then folds only
// its query. The lists below take them beside the units; keys of another list are not used.
QStringList cheiCautare(const QList<QJsonObject> &unitati);
// Empty when valid (the empty text included), else "Email invalid".
QString emailValid(const QString &text);

// A unit flag ("valid", "blocat", "verificat") is set only when it is the integer 1.
bool flag(const QJsonObject &unitate, QStringView cheie);
int idUnitate(const QJsonObject &unitate);
int catedre(const QJsonObject &unitate);
// Listed when the inactive units are shown, or the unit is active, or it still has chairs.
bool vizibila(const QJsonObject &unitate, bool inactive);
// The allocations panel's list: visibility, then the search.
QList<QJsonObject> listaIncadrari(const QList<QJsonObject> &unitati, bool inactive, const QString &query);
QList<QJsonObject> listaIncadrari(const QList<QJsonObject> &unitati, const QStringList &chei, bool inactive,
                                  const QString &query);

enum class Filtru { toate, blocate, deblocate, verificate, neverificate };
inline constexpr Filtru kFiltre[] = {Filtru::toate, Filtru::blocate, Filtru::deblocate, Filtru::verificate,
                                     Filtru::neverificate};
QString eticheta(Filtru f);
bool pastreaza(Filtru f, const QJsonObject &unitate);
// The locking panel's list: visibility, the filter, then the search.
QList<QJsonObject> listaBlocare(const QList<QJsonObject> &unitati, bool inactive, Filtru f, const QString &query);
QList<QJsonObject> listaBlocare(const QList<QJsonObject> &unitati, const QStringList &chei, bool inactive, Filtru f,
                                const QString &query);
// "Blocate: n · Verificate: m · din t", over every loaded unit.
QString numaratori(const QList<QJsonObject> &unitati);
// The confirmation of a bulk change of `camp` to `valoare` on `numar` units.
QString intrebare(const QString &camp, bool valoare, qsizetype numar);

// The signatories' role keys, in their fixed order.
QStringList roluri();
QString iso(std::optional<QDate> data);
QString ro(QDate data);
// A server date ("2025-09-01", with or without a time); none when missing or unreadable.
std::optional<QDate> dataServer(const QJsonValue &v);
// A role's loaded value: trimmed text, numbers in text form, "" when missing.
QString textRol(const QJsonValue &v);
// The save's body: the year, the seven roles trimmed, the two dates.
QJsonObject corpSemnatari(int idAn, const QList<QString> &texte, std::optional<QDate> data1,
                          std::optional<QDate> data2);
QString subtitluSemnatari(bool incarcare, const QString &general, const QString &presedinte);

// kind_county_year_unit.pdf
QString numePrint(const QString &tip, const QString &judet, int idAn, int idUnitate);

} // namespace unitati_mru
