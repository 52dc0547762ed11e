#pragma once

#include "platform/net/http_types.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the two read-only tabs of catalogue administration: the log of the e-mails
// sent to parents and the use of the pupil application. Records are the server's; counts
// and state codes are read from numbers or numeric text, a real number truncated.
namespace admin_rapoarte {

// A count of a record: 0 when absent, null or not a number.
int _n(const QJsonObject &record, QStringView key);
// A server date-time (yyyy-MM-dd HH:mm:ss, or with "T"); nothing when it does not read.
std::optional<QDateTime> dataServer(const QJsonValue &value);
QString _dataOra(const QJsonValue &value);       // dd.MM.yyyy HH:mm, or empty
QString _data(const QJsonValue &value);          // dd.MM.yyyy, or empty
QString _acum(const QJsonValue &value, QDate azi); // "azi", "ieri", "acum N zile", or empty
QString _ymd(QDate zi);                          // yyyy-MM-dd
QString _ro(QDate zi);                           // dd.MM.yyyy
// The chosen path with ".xlsx" added unless it ends so in any letter case.
QString cuXlsx(const QString &cale);
// Whether the record's joined, folded fields hold the whole folded, trimmed query.
bool potriveste(const QJsonObject &record, const QStringList &chei, const QString &cautare);

// ---------------------------------------------------------------- e-mail log
namespace mail {

int _anScolarAzi(QDate azi);
// Today's school year and the records' "an" above 2000, without repeats, highest first.
QList<int> _aniScolari(QDate azi, const QList<QJsonObject> &ani);
QList<int> _aniCalendaristici(QDate azi, const QList<int> &aniScolari);

// "sc:Y", "cal:Y" or "int"; the interval's ends when one was picked.
struct Perioada
{
    QString valoare;
    std::optional<QDate> de;
    std::optional<QDate> pana;
};
// The first and the last day sent; an "int" without ends counts 30 days back from now.
std::pair<QDate, QDate> _interval(const Perioada &perioada, const QDateTime &acum);

struct Optiune
{
    QString text;
    QString valoare;
};
// The period drop-down's items, in order.
QList<Optiune> optiuniPerioada(const QList<int> &aniScolari, const QList<int> &aniCalendaristici,
                               const Perioada &perioada);

struct Filtru
{
    int idAn = 0;
    bool toataUnitatea = false;
    std::optional<int> idClasa;
    std::optional<QString> cnp;
    QString stare;   // "", "1", "netrimis", "returnat", "0"
    Perioada perioada;
};
net::Query _filtre(const Filtru &filtru, const QDateTime &acum);

// The state of an e-mail by its code.
QString etichetaStare(int cod);
QColor culoareStare(int cod);
int codStare(const QJsonObject &email);   // "trimis", 0 when absent

struct Sume
{
    int asteptare = 0, trimise = 0, netrimise = 0, returnate = 0, faraAdresaMail = 0;
    int elevi = 0, eleviFaraAdresa = 0;
};
Sume sume(const QList<QJsonObject> &elevi);
bool faraAdresa(const QJsonObject &elev);
int netrimiseElev(const QJsonObject &elev);   // t2 + t3 + t4 + t5

struct Eticheta
{
    QString text;
    QColor culoare;
};
// The small labels of the summary line, in order.
QList<Eticheta> _chip(const Sume &s);

// Sort keys of the per-pupil table.
extern const QString kSortNume, kSortClasa, kSortTrimise, kSortNetrimise, kSortUltima, kSortModificari;
// Whether `a` comes before `b` by the column, ascending.
bool inainte(const QJsonObject &a, const QJsonObject &b, const QString &coloana);
bool descrescatorLaPrimulClic(const QString &coloana);

// The rows of each view, by position in the loaded list.
QList<int> peElevi(const QList<QJsonObject> &elevi, const QString &cautare, bool doarFaraAdresa,
                   const QString &coloana, bool descrescator);
QList<int> emailuri(const QList<QJsonObject> &emailuri, const QString &cautare);
QList<int> modificari(const QList<QJsonObject> &modificari, const QString &cautare);

// "Returnat la …: motiv", or empty when the e-mail did not come back.
QString linieRetur(const QJsonObject &email);
// "Emailuri_parinti_20240901_20250831_clasa.xlsx"
QString numeFisier(QDate de, QDate pana, bool elevAles, bool toataUnitatea);

} // namespace mail

// ---------------------------------------------------------------- pupil-app use
namespace app {

extern const QStringList kCoduri;   // "activ", "inactiv", "cont", "neactivat", "fara_cont"
QColor _culoare(const QString &cod);
QString stare(const QJsonObject &elev);   // the code as text
// The server's label of a code, else the code itself.
QString _eticheta(const QHash<QString, QJsonObject> &stari, const QString &cod);
QHash<QString, QJsonObject> hartaStari(const QList<QJsonObject> &stari);
int pragZile(const QJsonObject &data);   // 30 when absent

int numar(const QList<QJsonObject> &elevi, const QString &cod);
int procentActivi(const QList<QJsonObject> &elevi);   // rounded, halves away from zero
// The class field split at ", " holds the name exactly.
bool inClasa(const QJsonObject &elev, const QString &clasa);

bool inainte(const QJsonObject &a, const QJsonObject &b, const QString &coloana);
QList<int> peElevi(const QList<QJsonObject> &elevi, const std::optional<QString> &clasa,
                   const QSet<QString> &stari, const QString &cautare, const QString &coloana, bool descrescator);

QString tooltipStare(const QJsonObject &elev, const QHash<QString, QJsonObject> &stari);
QString textUltima(const QJsonObject &elev, QDate azi);
QString tooltipUltima(const QJsonObject &elev, QDate azi);
QString numeFisier(bool toataUnitatea);

} // namespace app

} // namespace admin_rapoarte
