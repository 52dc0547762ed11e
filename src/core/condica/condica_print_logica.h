#pragma once

#include "core/api/api_condica.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What the paper-print options compute from the server's offer: section keys, the
// structures that have book staff (and their order, which is also the order sent), the
// structures' names and the query of one print.
namespace condica_print {

// category → (structure code → persons), each in the order first met.
using NumarePersonal = QList<std::pair<QString, QList<std::pair<QString, int>>>>;

struct OptiuniPrint
{
    QList<QJsonObject> structuri;
    QList<QJsonObject> combinatii;
    QStringList neincadrate;
    bool arePersonal = false;
    bool directorCunoscut = false;
    QString director;   // the reply's name, "" when absent or null
    NumarePersonal numar;
};

// The reply's number as text parsed, 0 when absent or not a number.
int _int(const QJsonValue &valoare);
// "cod_structura:nivel".
QString _cheieSectiune(const QJsonObject &sectiune);
OptiuniPrint citesteOptiuni(const QJsonObject &data);
// A later row for the same category and code replaces the earlier count in place.
NumarePersonal numarePersonal(const QJsonArray &randuri);
int _nrLa(const NumarePersonal &numar, const QStringList &categorii, const QString &cod);
// The structure list's codes first, then codes only the counts know, the empty one included.
QStringList _coduriCu(const OptiuniPrint &optiuni, const QStringList &categorii);
// "PJ · name" / "Structură · name"; an unknown code as itself, the empty one "(fără structură)".
QString _numeStructura(const QList<QJsonObject> &structuri, const QString &cod);
// The sections selected after a load: those with a timetable.
QStringList sectiuniCuOrar(const QList<QJsonObject> &combinatii);

// The choices on screen that every print reads.
struct Comutatoare
{
    bool pix = true;
    bool vacantaText = true;
    bool peOre = false;
    bool alfabetic = true;
    bool fataVerso = true;
    int legare = 30;
    bool directorCunoscut = false;
    QString director;   // as typed
};

struct CererePrint
{
    bool pix = true;
    OptiuniPdfCondica optiuni;
};
// `tip` is "cadre", "educatori" or "auxiliar". One row per hour goes only with the
// educators' book, whose card holds its switch.
CererePrint cererePrint(const QString &tip, const Comutatoare &c, const QStringList &sectiuni,
                        const QStringList &structuri);

// "3 clase • 2 cu orar în condică", with the warning when none has a timetable.
QString subtitluSectiune(const QJsonObject &sectiune);
QString titluSectiune(const QJsonObject &sectiune);
QString avertismentNeincadrate(const QStringList &neincadrate);

} // namespace condica_print

namespace condica_nivel {

// "condica_<tip>_<an>-<an+1>_<judet>.pdf", whatever the period, level or structure.
QString numeFisier(const QString &tip, int an, const QString &judet);
// The server's answer is a book only when it is a PDF of at least 5 bytes.
bool estePdf(const QByteArray &octeti);
// "PDF generat (2 KB). Deschideți manual: <path>".
QString textNedeschis(qint64 octeti, const QString &cale);

} // namespace condica_nivel
