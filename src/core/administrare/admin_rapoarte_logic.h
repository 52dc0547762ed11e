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

#include <functional>
#include <optional>

// The rules of the two read-only tabs of catalogue administration: the log of the e-mails
// sent to parents and the use of the pupil application. Records are the server's; counts
// and state codes are read from numbers or numeric text, a real number truncated.
namespace admin_rapoarte {

// A count of a record: 0 when absent, null or not a number.
int _n(const QJsonObject &record, QStringView key);
// A server date-time (yyyy-MM-dd HH:mm:ss, or with "T"); nothing when it does not read.
std::optional<QDateTime> dataServer(const QJsonValue &value);
// The day of dataServer(value), without making the moment.
std::optional<QDate> ziServer(const QJsonValue &value);
QString _dataOra(const QJsonValue &value);       // dd.MM.yyyy HH:mm, or empty
QString _data(const QJsonValue &value);          // dd.MM.yyyy, or empty
QString _acum(const QJsonValue &value, QDate azi); // "azi", "ieri", "acum N zile", or empty
QString _ymd(QDate zi);                          // yyyy-MM-dd
QString _ro(QDate zi);                           // dd.MM.yyyy
// The chosen path with ".xlsx" added unless it ends so in any letter case.
QString cuXlsx(const QString &cale);
// Whether the record's joined, folded fields hold the whole folded, trimmed query.
bool potriveste(const QJsonObject &record, const QStringList &chei, const QString &cautare);

// A row's place in a column's order: a figure, then a text.
struct CheieRand
{
    int numar = 0;
    QString text;
    bool operator<(const CheieRand &o) const { return numar != o.numar ? numar < o.numar : text < o.text; }
};

// What a search and the orders read of each loaded row, made once a load: the searched fields
// joined and folded, and an order's keys the first time that order is asked for. A keystroke
// then folds nothing but the query.
class IndexRanduri
{
public:
    // Every row's key for a column, in the rows' order.
    using Chei = std::function<QList<CheieRand>(const QList<QJsonObject> &randuri, const QString &coloana)>;
    IndexRanduri() = default;
    IndexRanduri(const QList<QJsonObject> &randuri, const QStringList &cautate, Chei chei);

    const QJsonObject &record(int pozitie) const { return m_randuri[pozitie]; }
    // The positions whose fields hold the query (folded and trimmed here), in their order.
    QList<int> cauta(const QString &cautare) const;
    // `pozitii` stably sorted by the column, reversed when descending.
    QList<int> sorteaza(const QList<int> &pozitii, const QString &coloana, bool descrescator) const;

private:
    QList<QJsonObject> m_randuri;
    QStringList m_cautate;
    Chei m_faChei;
    mutable QStringList m_pliate;
    mutable QHash<QString, QList<CheieRand>> m_chei;
};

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
// The pupils' search, orders and sums, made once a load.
struct IndexElevi
{
    IndexRanduri randuri;
    QList<bool> faraAdresa;
    Sume sume;
};
IndexElevi indexElevi(const QList<QJsonObject> &elevi);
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
QList<int> peElevi(const IndexElevi &index, const QString &cautare, bool doarFaraAdresa, const QString &coloana,
                   bool descrescator);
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
// The pupils' search, orders, states and their counts, made once a load.
struct IndexElevi
{
    IndexRanduri randuri;
    QStringList stari;            // each pupil's code
    QHash<QString, int> numere;   // pupils per code
    int numar(const QString &cod) const { return numere.value(cod); }
    int procentActivi() const;
};
IndexElevi indexElevi(const QList<QJsonObject> &elevi);
// The class field split at ", " holds the name exactly.
bool inClasa(const QJsonObject &elev, const QString &clasa);

bool inainte(const QJsonObject &a, const QJsonObject &b, const QString &coloana);
QList<int> peElevi(const QList<QJsonObject> &elevi, const std::optional<QString> &clasa,
                   const QSet<QString> &stari, const QString &cautare, const QString &coloana, bool descrescator);
QList<int> peElevi(const IndexElevi &index, const std::optional<QString> &clasa, const QSet<QString> &stari,
                   const QString &cautare, const QString &coloana, bool descrescator);

QString tooltipStare(const QJsonObject &elev, const QHash<QString, QJsonObject> &stari);
QString textUltima(const QJsonObject &elev, QDate azi);
QString tooltipUltima(const QJsonObject &elev, QDate azi);
QString numeFisier(bool toataUnitatea);

} // namespace app

} // namespace admin_rapoarte
